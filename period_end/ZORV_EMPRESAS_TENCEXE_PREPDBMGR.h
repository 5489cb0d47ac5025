#pragma once
// The ordinary year-end closing preparation of an online plan
// (ZORV_EMPRESAS_TENCEXE_PREP): six rows, keys 1 (annual) to 6 (monthly),
// BDTIPO the period (0 annual, 1-4 the quarters, 5 monthly), the five later
// rows marked BDPRINCIPAL = 1. The preparation screen edits the six rows
// with six managers, the later five aggregates of the annual one.
//
// The closing reads a period's options by column name after GetPreparacao:
// BDCODTPLA, BDCODTPHI, BDCOMPL, BDLOTE, BDCP, BDTRANSPL, BDPLCTALUCRO,
// BDPLCTAPREJUIZO, BDPLHIST, BDPLCOMPL, BDPLLOTE ('TRUE'/'FALSE' flags).

#include "platform/db/TDAOFactory.h"

namespace zorv {

class Connection;

class TZORV_EMPRESAS_TENCEXE_PREPMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_EMPRESAS_TENCEXE_PREP"

    // tpMemory: the rows wait for the master manager to apply them (the
    // later periods of the screen, aggregates of the annual one).
    explicit TZORV_EMPRESAS_TENCEXE_PREPMGR(QObject *owner, TTypePost typePost = tpTable);
    static TZORV_EMPRESAS_TENCEXE_PREPMGR *CreateMgr(QObject *owner, bool editing = false);

    // The key (bdchavezer) of a period's row: kind + 1.
    static int ChaveDoTipo(int tipo) { return tipo + 1; }

    // Opens the row of the plan's period (kind 0-5) and positions on it;
    // false when the plan has no such row (the result is then empty).
    bool GetPreparacao(int planoOnline, int tipo);

    // Opens the row of the plan with the key (1-6), for the screen's period
    // managers; empty when there is none yet.
    void AbrePeriodo(int planoOnline, int chave);

    // Whether the plan has a usable preparation for the periodicity (1
    // annual, 2 quarterly, 3 monthly): every period it needs (annual; the
    // four quarters; monthly) has a row with both the counterpart account
    // and the history filled. Any other periodicity: false.
    static bool TemPreparacaoCompleta(int planoOnline, int periodicidade);
    static bool TemPreparacaoCompleta(Connection &c, int planoOnline, int periodicidade);

    // The chart and history plan a preparation of the online plan is made
    // for: the plan's chart, and the history plan of the companies that use
    // the plan (the lowest company code first); 0 where there is none.
    // False when the plan does not exist.
    static bool PlanosDoPlanoOnline(Connection &c, int planoOnline, int *planoContas, int *planoHistorico);

    // Removes the plan's six rows in one transaction (joining the caller's);
    // the rows removed.
    static int ExcluiPreparacao(Connection &c, int planoOnline);
};

} // namespace zorv
