#pragma once
// TEmpresas_TSoc_CotasMGR: the partners' quotas per month (EMPRESAS_TSOCCOTAS)
// and the rules on the months a payment may be reported in.

#include "platform/db/TDAOFactory.h"

#include <QDate>

namespace zorv {

class TEmpresas_TSoc_CotasMGR : public TDAOFactory {
    Q_OBJECT
public:
    TEmpresas_TSoc_CotasMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                            const QString &tableName = QStringLiteral("EMPRESAS_TSOCCOTAS"),
                            TDataBaseType dbType = dtFireBird, TTypePost typePost = tpTable,
                            const QString &keyField = QString());
    static TEmpresas_TSoc_CotasMGR *CreateMgr(QObject *owner, bool editing = false);

    // True when the sending competence (yyyymm; 0 = none given: false) is out
    // of its validity for the receipt date: before the receipt's month, or
    // after the month that follows the end of the receipt's quarter (a
    // receipt of February may be reported from February to April).
    // A null receipt date gives false (nothing to compare with).
    static bool fControlaCompEnvio(const QDate &dataRecibo, int competencia);
    // The same read from the screen's two edits: the receipt date's edit
    // ("dd/mm/yyyy") and the competence's month edit ("mm/yyyy"), through
    // their "text" property. Blank or impossible texts count as not given.
    static bool fControlaCompEnvio(const QObject *edDataRecibo, const QObject *edCompetencia);
};

} // namespace zorv
