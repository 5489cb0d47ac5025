#pragma once
// TZORV_PREPARACAO_TPLA_SECUNDARIOMGR: how a company maps the accounts of its
// chart onto a secondary chart (ZORV_PREPARACAO_TPLA_SECUNDARIO). Each
// account of the company's chart goes to at most one account of the
// secondary chart; several company accounts may go to the same one. An
// account without a mapping is left out of the reports over the secondary
// chart, which is why the screens ask to map the accounts with movement or
// balance before they print.

#include "platform/db/TDAOFactory.h"

#include <QHash>

#include <vector>

namespace zorv {

class Connection;

class TZORV_PREPARACAO_TPLA_SECUNDARIOMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_PREPARACAO_TPLA_SECUNDARIO"

    TZORV_PREPARACAO_TPLA_SECUNDARIOMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TZORV_PREPARACAO_TPLA_SECUNDARIOMGR *CreateMgr(QObject *owner, bool editing = false);

    // Opens the mapping of the company's analytic accounts of the chart onto
    // the secondary chart, one row per account by classification: BDCODEMP,
    // BDCODPLAPADRAO, BDCODPLAPADRAO_SEC, BDCODTPLA, BDCTALON, BDNOMCTA (the
    // company's account), BDCODTPLA_SEC, BDCTALON_SEC, BDNOMCTA_SEC (its
    // secondary account, null when it has none). somenteNaoConfiguradas keeps
    // the accounts without a secondary account that have movement or balance
    // (kept balances of the company). anoBase > 0 counts a secondary account
    // not valid in that year as no account. Answers whether rows came back.
    bool SelectConfiguracao(int empresa, int plano, int planoSecundario, bool somenteNaoConfiguradas, int anoBase);

    // Asks the user whether to map now the company's accounts that have
    // movement or balance but no secondary account. On Yes opens the mapping
    // screen "TfrConfiguraPreparacaoContasSecundario" ([0] company, [1] chart,
    // [2] secondary chart, [3] 1: its filter of unmapped accounts pressed,
    // [4] the date edit it takes the base year from, or nil) and answers
    // true: whoever asked stops there.
    static bool PerguntaPrepararContas(QObject *owner, int empresa, int plano, int planoSecundario,
                                       QObject *editData = nullptr);

    // Maps the company's account onto the secondary account (replacing the
    // mapping it had); contaSecundaria 0 removes the mapping.
    void Save(int empresa, int plano, int planoSecundario, int conta, int contaSecundaria);

    // The secondary account of a company account; 0 when it has none.
    static int GetContaSecundaria(QObject *owner, int empresa, int plano, int planoSecundario, int conta);

    // The mapping of the company's chart onto the secondary chart: company
    // account → secondary account.
    static QHash<int, int> Mapeamento(Connection &c, int empresa, int plano, int planoSecundario);

    // A company account as a ledger over the secondary chart reads it: its
    // entries go to the ledger of the secondary account.
    struct ContaRazao {
        int conta = 0;             // the company's account
        int contaSecundaria = 0;   // the secondary account it is mapped to
        QString classificacao;     // of the secondary account
        QString nome;              // of the secondary account
        int grupo = 0;             // nature: the group of the first company account mapped onto it
    };
    // The company's analytic accounts mapped onto the secondary accounts of
    // the range (codes of the secondary chart; the range runs by
    // classification, the final account's descendants included; 0 leaves an
    // end open), ordered by secondary classification. Unmapped accounts are
    // not listed. Empty when either end of the range is not in the chart.
    static std::vector<ContaRazao> ContasRazao(Connection &c, int empresa, int plano, int planoSecundario,
                                               int contaInicial, int contaFinal);
};

} // namespace zorv
