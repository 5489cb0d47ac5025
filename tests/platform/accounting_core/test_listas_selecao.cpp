// What the account, cost-centre and branch choosers read and keep.

#include "AccountingFixture.h"

#include "platform/accounting/ListasSelecao.h"
#include "platform/accounting/SaldosMGR.h"
#include "platform/db/UserCompetence.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <set>

namespace zorv {
namespace {

// Tests the data side of the account, cost-centre and branch choosers: what they list and how a
// choice is kept. Chosen accounts are stored by user, screen and company and read back for one
// chart; chosen cost centres go to a work table that is read through the query Subconsulta()
// gives; branch names depend on the competence month of the session user. The fixture writes cost
// centres and split entries with plain SQL, so the listings are checked against rows the choosers
// did not write. contasDaSelecao reduces a selection to its codes, in the order read.
QList<int> contasDaSelecao(const std::vector<TContaSelecionada> &contas)
{
    QList<int> out;
    for (const TContaSelecionada &c : contas)
        out << c.conta;
    return out;
}

class ListasSelecaoCore : public AccountingCore {
protected:
    // BDCODCENTRO takes the plan and BDCODTPCC the code of the centre, the opposite of what the
    // column names suggest. The type is a QVariant so that a test can store NULL by passing an
    // empty one.
    void centro(int plano, int codigo, const char *classificacao, const char *nome, QVariant tipo)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {plano, codigo, QString::fromLatin1(classificacao), QString::fromLatin1(nome), tipo});
    }
    // An entry of the company split over one cost centre of plan 1, written
    // by hand with the kept balances rebuilt after it, as an import leaves them.
    void rateio(int empresa, int chave, int centroCusto)
    {
        // Keys are numbered per company: the tests use key 1 for companies 1, 2 and 4 alike.
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN (BDCODEMP, BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, BDVALOR) "
                                 "VALUES (?, ?, '2024-03-15', 3, 22, 100000)"),
                  {empresa, chave});
        // The split carries the same key and the full 100000 of the entry, so one centre accounts
        // for all of it. The plan is fixed at 1 in the statement.
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLCC (BDCODEMP, BDCODCENTRO, BDCHAVE, BDDEBCRE, BDCODTPCC, BDVALOR) "
                                 "VALUES (?, 1, ?, 0, ?, 100000)"),
                  {empresa, chave, centroCusto});
        // Has to follow both inserts, since the balances are rebuilt from what the company has at
        // that moment.
        TSaldosContabeis::Reconstruir(conn(), empresa);
    }
    std::set<int> tabelaTrabalho()
    {
        std::set<int> out;
        // The subquery is run as a statement of its own, with the centre code in its first column.
        // Collecting into a set leaves row order out of the comparison.
        QSqlQuery q = Sql::query(conn(), selecaoCentros::Subconsulta());
        while (q.next())
            out.insert(q.value(0).toInt());
        return out;
    }
};

TEST_P(ListasSelecaoCore, AccountsOfAChartAndTheKeptSelection)
{
    // By classification as text: "3.1.01" before "3.10".
    const std::vector<TContaArvoreSelecao> plano = selecaoContas::ContasDoPlano(conn(), 1);
    QStringList classificacoes;
    for (const TContaArvoreSelecao &c : plano)
        classificacoes << c.classificacao;
    EXPECT_EQ(classificacoes, QStringList({"1", "1.1", "1.1.01", "1.1.02", "1.1.02.001", "1.1.03", "2", "2.1.01", "3",
                                           "3.1", "3.1.01", "3.10", "3.10.01"}));
    // Stops the test before the indexed reads below if the chart came back short. Index 5 is
    // "1.1.03", account 6.
    ASSERT_EQ(plano.size(), 13u);
    EXPECT_EQ(plano[5].codigo, 6);
    EXPECT_EQ(plano[5].nome, QStringLiteral("Clientes"));
    EXPECT_TRUE(plano[5].participante);
    EXPECT_FALSE(plano[2].participante);
    EXPECT_TRUE(selecaoContas::ContasDoPlano(conn(), 99).empty());

    // Kept per user, screen and company; repeated accounts once, read back by classification.
    const QString tela = QStringLiteral("TfrRelRazao");
    // After the connection come user, screen, company, chart and accounts. Account 3 is given
    // twice and out of order; the reading gives 3, 6, 11, following "1.1.01", "1.1.03", "2.1.01".
    selecaoContas::Grava(conn(), 5, tela, 2, 1, {11, 3, 6, 3});
    // This save and the next two each change one part of the key: the user, the screen, then the
    // company. None may disturb the first selection. User 0 is a key like the others.
    selecaoContas::Grava(conn(), 0, tela, 2, 1, {22});
    selecaoContas::Grava(conn(), 5, QStringLiteral("TfrRelBalancete"), 2, 1, {24});
    selecaoContas::Grava(conn(), 5, tela, 4, 1, {24});
    EXPECT_EQ(selecaoContas::Gravada(conn(), 5, tela, 2, 1),
              (std::vector<TContaSelecionada>{{1, 3, QStringLiteral("1.1.01"), false},
                                              {1, 6, QStringLiteral("1.1.03"), true},
                                              {1, 11, QStringLiteral("2.1.01"), true}}));
    EXPECT_EQ(contasDaSelecao(selecaoContas::Gravada(conn(), 0, tela, 2, 1)), QList<int>{22});
    // The chart filters the reading: the selection was saved for chart 1, so asking for chart 2
    // finds nothing.
    EXPECT_TRUE(selecaoContas::Gravada(conn(), 5, tela, 2, 2).empty());

    // Saving again replaces the company's selection whatever its chart; the
    // other users, screens and companies keep theirs.
    selecaoContas::Grava(conn(), 5, tela, 2, 2, {3});
    EXPECT_TRUE(selecaoContas::Gravada(conn(), 5, tela, 2, 1).empty());
    EXPECT_EQ(contasDaSelecao(selecaoContas::Gravada(conn(), 5, tela, 2, 2)), QList<int>{3});
    // Saving an empty list is how a selection is cleared.
    selecaoContas::Grava(conn(), 5, tela, 2, 2, {});
    EXPECT_TRUE(selecaoContas::Gravada(conn(), 5, tela, 2, 2).empty());
    // What remains is one row each from the saves for user 0, for the other screen and for company
    // 4.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_SELECAO_CONTAS")), 3);
    // An account that left the chart drops out of the kept selection.
    selecaoContas::Grava(conn(), 5, tela, 2, 1, {3, 4});
    // The account is removed with plain SQL after the save, so no selection call is told about it;
    // the next reading must still leave it out.
    Sql::exec(conn(), QStringLiteral("DELETE FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = 1 AND BDCODTPLA = 4"));
    EXPECT_EQ(contasDaSelecao(selecaoContas::Gravada(conn(), 5, tela, 2, 1)), QList<int>{3});
}

TEST_P(ListasSelecaoCore, AccountsAcrossChartsAndOneAccount)
{
    // Chart 2 has "1" (1) and "1.9" (3), not "1.1.01": left out, order kept.
    EXPECT_EQ(selecaoContas::ContasPorClassificacao(conn(), 2, {"1.9", "1.1.01", "1"}), QList<int>({3, 1}));
    // No classifications means no accounts, not the whole chart.
    EXPECT_TRUE(selecaoContas::ContasPorClassificacao(conn(), 2, {}).isEmpty());

    const std::optional<TContaSelecionada> clientes = selecaoContas::Conta(conn(), 1, 6);
    // Guards the dereference on the next line.
    ASSERT_TRUE(clientes.has_value());
    EXPECT_EQ(*clientes, (TContaSelecionada{1, 6, QStringLiteral("1.1.03"), true}));
    // Account 6 exists in chart 1 only; a miss is an empty optional.
    EXPECT_FALSE(selecaoContas::Conta(conn(), 2, 6).has_value());
}

TEST_P(ListasSelecaoCore, CostCentresOfAPlanTheWorkTableAndTheOnesPosted)
{
    centro(1, 1, "1", "ADMINISTRATIVO", 0);
    // Centre 3 goes in before centre 2 although "1.02" sorts after "1.01", so the order checked
    // below can come only from the classification, not from insertion.
    centro(1, 3, "1.02", "Compras", 1);
    centro(1, 2, "1.01", "Diretoria", QVariant());
    // Same classification as centre 1 but in plan 2; it must stay out of the listings of plan 1.
    centro(2, 9, "1", "OUTRO PLANO", 1);

    std::vector<TCentroSelecao> centros = selecaoCentros::CentrosDoPlano(conn(), 1);
    ASSERT_EQ(centros.size(), 3u);
    EXPECT_EQ(centros[0].codigo, 1);
    EXPECT_EQ(centros[0].tipo, 0);
    EXPECT_EQ(centros[1].codigo, 2);
    EXPECT_EQ(centros[1].nome, QStringLiteral("Diretoria"));
    EXPECT_EQ(centros[1].tipo, 1); // no type: a cost centre
    EXPECT_EQ(centros[2].classificacao, QStringLiteral("1.02"));
    EXPECT_TRUE(selecaoCentros::PlanoTemCentros(conn(), 2));
    EXPECT_FALSE(selecaoCentros::PlanoTemCentros(conn(), 3));

    // The program's own source: each code once, the plan still bound.
    centros = selecaoCentros::CentrosDoPlano(
        conn(), 1,
        QStringLiteral("SELECT * FROM CENTROS_TPCC WHERE BDTIPCTA = 1 UNION ALL SELECT * FROM CENTROS_TPCC WHERE BDTIPCTA = 1"));
    // The source yields centres 3 and 9, each twice. Centre 9 falls to the plan filter and the
    // repeat of 3 is dropped, leaving one. Centre 2 never enters: its type is NULL, which BDTIPCTA
    // = 1 does not match.
    ASSERT_EQ(centros.size(), 1u);
    EXPECT_EQ(centros[0].codigo, 3);
    // A source of only spaces counts as none, so the three centres of the plan return.
    EXPECT_EQ(selecaoCentros::CentrosDoPlano(conn(), 1, QStringLiteral("   ")).size(), 3u);

    selecaoCentros::GravaTabelaTrabalho(conn(), {3, 1});
    EXPECT_EQ(tabelaTrabalho(), (std::set<int>{1, 3}));
    // Each write replaces the whole content: after {3, 1}, writing {2} leaves only 2.
    selecaoCentros::GravaTabelaTrabalho(conn(), {2});
    EXPECT_EQ(tabelaTrabalho(), (std::set<int>{2}));
    selecaoCentros::PreparaTabelaTrabalho(conn()); // already there: kept as it is
    EXPECT_EQ(tabelaTrabalho(), (std::set<int>{2}));
    // An empty choice empties the table instead of leaving the previous one in force.
    selecaoCentros::GravaTabelaTrabalho(conn(), {});
    EXPECT_TRUE(tabelaTrabalho().empty());

    // Two entries on the same centre, so the check for company 1 also shows that a posted centre
    // is listed once.
    rateio(1, 1, 2);
    rateio(1, 2, 2);
    rateio(2, 1, 3);
    rateio(4, 1, 1);
    // Sorting keeps the checks independent of the order returned, while a list, unlike a set,
    // would still show a repeated centre.
    const auto lancados = [&](int plano, QList<int> empresas) {
        QList<int> l = selecaoCentros::CentrosLancados(conn(), plano, empresas);
        std::sort(l.begin(), l.end());
        return l;
    };
    EXPECT_EQ(lancados(1, {1}), QList<int>{2});
    EXPECT_EQ(lancados(1, {1, 2}), QList<int>({2, 3}));
    // Company 3 has no entries. Those of its head office, company 1, do not count for it: only the
    // companies listed are looked at.
    EXPECT_EQ(lancados(1, {3}), QList<int>{});
    // All the splits are in plan 1, so plan 2 has none whatever the companies.
    EXPECT_EQ(lancados(2, {1, 2, 4}), QList<int>{});
    // An empty company list means no company, not all of them.
    EXPECT_EQ(lancados(1, {}), QList<int>{});
}

TEST_P(ListasSelecaoCore, CompanyThenItsBranchesWithDatedNames)
{
    const auto empresas = [&](int empresa) {
        QStringList out;
        for (const TFilialSelecao &f : selecaoFiliais::EmpresaEFiliais(conn(), empresa))
            out << QStringLiteral("%1 %2").arg(f.codigo).arg(f.nome);
        return out;
    };
    // No competence month: the latest name.
    EXPECT_EQ(empresas(1), QStringList({"1 Matriz Nova Ltda", "2 Filial Norte", "3 Filial Sul"}));
    // The names follow the month kept for the session user, so both calls are needed: one says who
    // is working, the other sets that user's month.
    UserCompetence::setSessionUser(conn(), 5);
    UserCompetence::setMonth(conn(), 5, 202406);
    EXPECT_EQ(empresas(1), QStringList({"1 Matriz Ltda", "2 Filial Norte", "3 Filial Sul"}));
    // A branch lists itself alone; its head office and siblings are not added.
    EXPECT_EQ(empresas(2), QStringList({"2 Filial Norte"}));
    EXPECT_TRUE(empresas(99).isEmpty());

    EXPECT_TRUE(selecaoFiliais::PossuiFiliais(conn(), 1));
    EXPECT_FALSE(selecaoFiliais::PossuiFiliais(conn(), 2));
    EXPECT_FALSE(selecaoFiliais::PossuiFiliais(conn(), 99));
    // A company recorded as its own head office is no branch of itself.
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDCODMATRIZ = 4 WHERE BDCODEMP = 4"));
    EXPECT_FALSE(selecaoFiliais::PossuiFiliais(conn(), 4));
    // Company 4 now matches both as the company and as its own branch, and must still appear once.
    EXPECT_EQ(empresas(4), QStringList({"4 Outra S.A."}));
    // Takes user 5 off the session, so that nothing run later on this connection picks up that
    // user's month.
    UserCompetence::setSessionUser(conn(), 0);
}

ZORV_ON_EACH_BACKEND(ListasSelecaoCore);

} // namespace
} // namespace zorv
