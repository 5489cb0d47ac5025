#pragma once
// TPlanosHistoricoMGR: the standard histories of a history plan (HIST_TPHI:
// BDCODHIST the plan, BDCODTPHI the history, BDNOME, BDPULACOMPL 'TRUE' when
// the history needs no complement).
//
// Histories configured per account: this database keeps no table of them,
// so Select_Consulta answers with the plain list of the history plan (in
// code order) whatever the accounts; the entry screen then proposes the
// plan's first history and walks the plan with Ctrl+Left/Right.
//
// The manager is opened on rows of HIST_TPHI and walked with First/Next/
// Prior/Last; the getters read the current row (0 or empty when none).

#include "platform/db/TDAOFactory.h"

#include <QString>
#include <QVariant>

namespace zorv {

class TPlanosHistoricoMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "HIST_TPHI"

    TPlanosHistoricoMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TPlanosHistoricoMGR *CreateMgr(QObject *owner, bool editing = false);

    // The histories configured for the accounts (debit and credit, null or 0
    // when the side is empty) in the plan; see above. Positioned on the
    // first row; false when the plan has no history.
    bool Select_Consulta(int planoHistorico, int planoConfOnline, int planoContas, const QVariant &debito,
                         const QVariant &credito);
    // The history of the plan with that code; false when there is none.
    // filtro: kept for the callers that pass it (an empty text).
    bool Select_Edit(int planoHistorico, int codigo, const QString &filtro = QString());

    int GetCODHIST() const;
    int GetCODTPHI() const;
    QString GetNOME() const;
    bool GetPULACOMPL() const;
};

} // namespace zorv
