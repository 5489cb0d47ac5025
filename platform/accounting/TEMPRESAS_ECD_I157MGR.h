#pragma once
// The I157 preparations of real-estate developers, kept per company
// (EMPRESAS_ECD_I157). Only what the export's I157 screen asks of them is
// here: whether a company has a preparation, its file, and the balance load
// into the developer accounts manager. Developer preparations are not
// created yet by any screen, so a company has none and the load refuses.

#include "platform/accounting/TPLANOS_TPLA_ECD_I157MGR.h"
#include "platform/db/TDAOFactory.h"

#include <QString>

namespace zorv {

// The old accounts of a developer's preparation, with the balance items and
// the export's period the export carries.
class TEMPRESAS_CONTAS_ECD_I157MGR : public TDAOFactory, public TItensSaldoI157 {
    Q_OBJECT
public:
    TEMPRESAS_CONTAS_ECD_I157MGR(QObject *owner, const QString &dataModuleName = QString(),
                                 const QString &dataSetName = QString());
    static TEMPRESAS_CONTAS_ECD_I157MGR *CreateMgr(QObject *owner, bool editing = false);
};

class TEMPRESAS_ECD_I157MGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "EMPRESAS_ECD_I157"

    TEMPRESAS_ECD_I157MGR(QObject *owner, const QString &dataModuleName = QString(),
                          const QString &dataSetName = QString());
    static TEMPRESAS_ECD_I157MGR *CreateMgr(QObject *owner, bool editing = false);

    bool getExistePlano(int empresa, int preparacao);
    static QString getArquivo(QObject *owner, int empresa, int preparacao);

    // The developer variant of the balance load: the items of the file, as
    // the standard load reads them, into the developer accounts manager.
    // Without that preparation for the company it shows "Nenhum plano
    // cadastrado pra empresa informada" and answers false.
    static bool GetImportacaoSaldosTransferencia(const QString &formaEscrituracao, int preparacao,
                                                 const QString &filiais, int empresa, const QString &arquivo,
                                                 QObject *owner, TEMPRESAS_CONTAS_ECD_I157MGR &contas,
                                                 int contabilizacao);
};

} // namespace zorv
