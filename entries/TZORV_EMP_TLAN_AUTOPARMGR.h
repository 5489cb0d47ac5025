#pragma once
// TZORV_EMP_TLAN_AUTOPARMGR: the instalments of an automatic entry
// (ZORV_EMP_TLAN_AUTOPAR, key BDCODEMP + BDCHAVE + BDORDEMPAR). They are
// written only by RegeneraParcelas after a save of the automatic entry.

#include "entries/LancamentoAutomatico.h"
#include "platform/db/TDAOFactory.h"

namespace zorv {

class Connection;

// The row class of ZORV_EMP_TLAN_AUTOPAR.
using TZORV_EMP_TLAN_AUTOPAR = TParcelaAutomatica;

class TZORV_EMP_TLAN_AUTOPARMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_EMP_TLAN_AUTOPAR"

    TZORV_EMP_TLAN_AUTOPARMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                              TTypePost typePost = tpTable);

    static TZORV_EMP_TLAN_AUTOPARMGR *CreateMgr(QObject *owner, bool editing, bool memoria);
    static TZORV_EMP_TLAN_AUTOPARMGR *CreateMgrFirst0(QObject *owner, bool editing);

    // The instalments of an automatic entry, in order, with the automatic
    // entry's instalment data (the grid's columns) and, when paid, the
    // payment (BDDATAPGTO, BDVALORPGTO and the extra amounts); ordem > 0:
    // that instalment only. (0, 0, 0) opens empty.
    void SelectParcelas(int empresa, qint64 chave, int ordem);
    // The stored instalment rows of an automatic entry, in order.
    void SelectCadastro(int empresa, qint64 chave);

    // Regenerates the stored instalments after a save (see the screen):
    // unchanged when the first value and date and the count match, else
    // rewritten in place, extra rows deleted from the end, missing ones
    // appended. Joins the caller's transaction. Refuses (ELancamento-like
    // exception with lancauto::msg::UltimaParcelaInvalida) when the last
    // instalment would be zero or negative.
    static void RegeneraParcelas(Connection &c, int empresa, qint64 chave);

    TParcelaAutomatica GetLinha() const;
};

} // namespace zorv
