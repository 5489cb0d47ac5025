#pragma once
// The political-parties year-end closing preparations of an online plan
// (ZORV_EMPRESAS_TENCEXE_PREP_PPLT): any number per kind (BDTIPO 0 annual,
// 1-4 the quarters), each with its own key (BDCHAVEZER, handed out by the
// server before the row is inserted), its options (the columns of the
// ordinary preparation) and its own list of accounts to close
// (ZORV_TENCEXE_PREP_CONTAS_PPLT).

#include "platform/db/TDAOFactory.h"
#include "period_end/PreparacaoEncerramentoRegras.h"

namespace zorv {

class Connection;

class TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_EMPRESAS_TENCEXE_PREP_PPLT"

    explicit TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR(QObject *owner, TTypePost typePost = tpTable);
    static TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR *CreateMgr(QObject *owner, bool editing = false);

    // The plan's preparations of the kind made for the chart, one row each
    // by key, with the option columns and BDTIPO, BDCHAVEZER,
    // BDCODPLAPADRAO, BDCODPLANOONLINE.
    void carregaPreparacoes(int planoOnline, int plano, int tipo);
    // Opens one preparation (empty when it does not exist).
    bool AbrePreparacao(int planoOnline, int tipo, int chave);

    // Getters of the current row.
    int GetCHAVEZER() const;
    int GetTIPO() const;
    int GetCODPLANOONLINE() const;

    // Reserves the key of a new preparation (unique among all plans and
    // kinds), joining the caller's transaction when there is one.
    static int ReservaChave(Connection &c);

    // Whether the plan has, for each kind the periodicity needs (annual: 0;
    // quarterly: 1-4), at least one preparation with accounts to close.
    // Monthly (kind 5) is never complete: the political-parties screen
    // offers no monthly kind, so there is no such preparation to use.
    static bool TemPreparacaoCompleta(int planoOnline, int periodicidade);
    static bool TemPreparacaoCompleta(Connection &c, int planoOnline, int periodicidade);

    // Saves one preparation and its account list in one transaction (joining
    // the caller's): a new one (chave 0) gets its key reserved before the
    // insert; an existing one is updated and only its own account list is
    // replaced. Returns the key.
    struct Dados {
        int PlanoOnline = 0, Tipo = 0, Chave = 0;
        int PlanoContas = 0, PlanoHistorico = 0;
        OpcoesPreparacaoEnc Opcoes;
    };
    static int SalvaPreparacao(Connection &c, const Dados &dados, const QList<int> &contas);
    // Removes a preparation with its accounts (one transaction).
    static void ExcluiPreparacao(Connection &c, int planoOnline, int tipo, int chave);
};

} // namespace zorv
