#pragma once
// TZORV_EMP_TLAN_AUTOPARPGTOMGR: the payments of the instalments of an
// automatic entry of the "Parcelamento" type (ZORV_EMP_TLAN_AUTOPARPGTO, one
// row per instalment). RealizaContabilizacao posts a stored payment through
// the automatic-entry manager (FProvisaoDAO).

#include "entries/LancamentoAutomatico.h"
#include "platform/db/TDAOFactory.h"

namespace zorv {

class TZORV_EMP_TLAN_AUTOMGR;

class TZORV_EMP_TLAN_AUTOPARPGTOMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_EMP_TLAN_AUTOPARPGTO"

    TZORV_EMP_TLAN_AUTOPARPGTOMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TZORV_EMP_TLAN_AUTOPARPGTOMGR *CreateMgr(QObject *owner, bool editing);

    // Opens one payment (company, key, instalment); false when none.
    bool SelectCadastro(int empresa, qint64 chave, int ordem);
    // The instalments of an automatic entry with their payment columns (the
    // instalment lookup: unpaid ones have a null BDDATAPGTO).
    void SelectConsulta(int empresa, qint64 chave);
    // The payments of an automatic entry (the payment lookup).
    void SelectParcelas(int empresa, qint64 chave);

    // Posts the shown stored payment; true when entries were posted.
    bool RealizaContabilizacao(bool mostraMensagem);

    TPagamentoParcela GetLinha() const { return TPagamentoParcela::Le(*this); }

    TZORV_EMP_TLAN_AUTOMGR *FProvisaoDAO = nullptr;
};

} // namespace zorv
