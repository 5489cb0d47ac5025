// The managers of the closing preparations over a database: what counts as
// a complete preparation for each periodicity, the rows the closing reads,
// saving a political-parties preparation with its accounts (keys handed out
// by the server before the insert, the list of one preparation replaced
// alone) and two sessions saving at once.

#include "tests/period_end_core/PreparacaoEncFixture.h"
#include "tests/support/TestDatabase.h"

#include "period_end/ZORV_EMPRESAS_TENCEXE_PREPDBMGR.h"
#include "period_end/ZORV_EMPRESAS_TENCEXE_PREP_PPLTDBMGR.h"
#include "period_end/ZORV_TENCEXE_PREP_CONTAS_PPLTDBMGR.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <QSet>

#include <mutex>
#include <thread>

namespace zorv::test {
namespace {

class PreparacaoEncManagers : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        criaEmpresaPreparacao(conn());
    }
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }

    using PPLT = TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR;
    PPLT::Dados dados(int tipo, int chave = 0)
    {
        PPLT::Dados d;
        d.PlanoOnline = 7;
        d.Tipo = tipo;
        d.Chave = chave;
        d.PlanoContas = 10;
        d.PlanoHistorico = 20;
        d.Opcoes.Conta = 404;
        d.Opcoes.Historico = 1;
        return d;
    }
    QList<int> contasDe(int chave)
    {
        QList<int> r;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCTAENC FROM ZORV_TENCEXE_PREP_CONTAS_PPLT WHERE BDCHAVEZER = ? "
                                                "ORDER BY BDCTAENC"),
                                 {chave});
        while (q.next())
            r << q.value(0).toInt();
        return r;
    }
};

TEST_P(PreparacaoEncManagers, PreparacaoOrdinariaCompletaPorPeriodicidade)
{
    using M = TZORV_EMPRESAS_TENCEXE_PREPMGR;
    struct Caso {
        const char *descricao;
        QList<std::tuple<int, int, int>> linhas; // kind, account, history
        bool anual, trimestral, mensal;
    };
    const QList<Caso> casos = {
        {"sem preparação", {}, false, false, false},
        {"anual preenchida", {{0, 404, 1}}, true, false, false},
        {"anual sem histórico", {{0, 404, 0}}, false, false, false},
        {"três trimestres", {{1, 404, 1}, {2, 404, 1}, {3, 404, 1}}, false, false, false},
        {"quatro trimestres, um vazio", {{1, 404, 1}, {2, 404, 1}, {3, 404, 1}, {4, 0, 0}}, false, false, false},
        {"quatro trimestres", {{1, 404, 1}, {2, 404, 1}, {3, 404, 1}, {4, 404, 2}}, false, true, false},
        {"mensal", {{5, 404, 1}}, false, false, true},
        {"seis períodos", {{0, 404, 1}, {1, 404, 1}, {2, 404, 1}, {3, 404, 1}, {4, 404, 1}, {5, 404, 1}}, true, true,
         true},
    };
    for (const Caso &c : casos) {
        Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_EMPRESAS_TENCEXE_PREP"));
        for (const auto &[tipo, conta, hist] : c.linhas)
            linhaPreparacaoOrdinaria(conn(), 7, tipo, conta, hist);
        EXPECT_EQ(M::TemPreparacaoCompleta(conn(), 7, 1), c.anual) << c.descricao;
        EXPECT_EQ(M::TemPreparacaoCompleta(conn(), 7, 2), c.trimestral) << c.descricao;
        EXPECT_EQ(M::TemPreparacaoCompleta(conn(), 7, 3), c.mensal) << c.descricao;
        // Another plan's preparation never counts, nor an unknown periodicity.
        EXPECT_FALSE(M::TemPreparacaoCompleta(conn(), 8, 1)) << c.descricao;
        EXPECT_FALSE(M::TemPreparacaoCompleta(conn(), 7, 4)) << c.descricao;
    }
}

TEST_P(PreparacaoEncManagers, GetPreparacaoPosicionaNoPeriodo)
{
    linhaPreparacaoOrdinaria(conn(), 7, 0, 404, 1);
    linhaPreparacaoOrdinaria(conn(), 7, 2, 402, 2);
    TZORV_EMPRESAS_TENCEXE_PREPMGR m(nullptr);
    m.SetConnection(&conn());
    ASSERT_TRUE(m.GetPreparacao(7, 2));
    EXPECT_EQ(m.FN("BDCODTPLA").AsInteger(), 402);
    EXPECT_EQ(m.FN("BDCODTPHI").AsInteger(), 2);
    EXPECT_EQ(m.FN("BDCHAVEZER").AsInteger(), 3);
    EXPECT_FALSE(m.GetPreparacao(7, 5));
    EXPECT_FALSE(m.GetPreparacao(8, 0));

    int plano = -1, hist = -1;
    EXPECT_TRUE(TZORV_EMPRESAS_TENCEXE_PREPMGR::PlanosDoPlanoOnline(conn(), 7, &plano, &hist));
    EXPECT_EQ(plano, 10);
    EXPECT_EQ(hist, 20);
    EXPECT_FALSE(TZORV_EMPRESAS_TENCEXE_PREPMGR::PlanosDoPlanoOnline(conn(), 99, &plano, &hist));
    EXPECT_EQ(plano, 0);
}

TEST_P(PreparacaoEncManagers, PreparacaoDePartidoCompletaPorPeriodicidade)
{
    // Annual with accounts; the first three quarters with accounts, the
    // fourth only as a row without accounts.
    const int anual = PPLT::SalvaPreparacao(conn(), dados(0), {101});
    for (int t = 1; t <= 3; ++t)
        PPLT::SalvaPreparacao(conn(), dados(t), {201});
    const int vazio = PPLT::SalvaPreparacao(conn(), dados(4), {301});
    Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_TENCEXE_PREP_CONTAS_PPLT WHERE BDCHAVEZER = ?"), {vazio});

    EXPECT_TRUE(PPLT::TemPreparacaoCompleta(conn(), 7, 1));
    EXPECT_FALSE(PPLT::TemPreparacaoCompleta(conn(), 7, 2));
    PPLT::SalvaPreparacao(conn(), dados(4), {301});
    EXPECT_TRUE(PPLT::TemPreparacaoCompleta(conn(), 7, 2));
    // No monthly political-parties preparation exists: monthly is never complete.
    EXPECT_FALSE(PPLT::TemPreparacaoCompleta(conn(), 7, 3));
    EXPECT_FALSE(PPLT::TemPreparacaoCompleta(conn(), 8, 1));

    // What the closing reads: the preparations of the kind for the chart,
    // then the accounts of one of them.
    PPLT m(nullptr);
    m.SetConnection(&conn());
    m.carregaPreparacoes(7, 10, 0);
    ASSERT_EQ(m.RecordCount(), 1);
    EXPECT_EQ(m.GetCHAVEZER(), anual);
    EXPECT_EQ(m.GetTIPO(), 0);
    EXPECT_EQ(m.GetCODPLANOONLINE(), 7);
    EXPECT_EQ(m.FN("BDCODTPLA").AsInteger(), 404);
    m.carregaPreparacoes(7, 11, 0);
    EXPECT_TRUE(m.IsEmpty());

    TZORV_TENCEXE_PREP_CONTAS_PPLTMGR contas(nullptr);
    contas.SetConnection(&conn());
    contas.carregaContasPreparadas(7, 10, 0, anual);
    ASSERT_EQ(contas.RecordCount(), 1);
    EXPECT_EQ(contas.FN("BDCTAENC").AsInteger(), 101);
}

TEST_P(PreparacaoEncManagers, SalvarReservaChaveESubstituiSoAsProprias)
{
    const int a = PPLT::SalvaPreparacao(conn(), dados(0), {101, 201});
    const int b = PPLT::SalvaPreparacao(conn(), dados(0), {301});
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);

    // Editing a replaces its list only: b keeps its account.
    PPLT::Dados d = dados(0, a);
    d.Opcoes.Complemento = QStringLiteral("novo");
    EXPECT_EQ(PPLT::SalvaPreparacao(conn(), d, {102, 203, 102}), a);
    EXPECT_EQ(contasDe(a), (QList<int>{102, 203}));
    EXPECT_EQ(contasDe(b), QList<int>{301});
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCOMPL FROM ZORV_EMPRESAS_TENCEXE_PREP_PPLT WHERE BDCHAVEZER = ?"),
                          {a})
                  .toString(),
              QStringLiteral("novo"));

    // Prepared accounts of the kind, with their owners and classifications.
    const QList<ContaPreparadaPartido> prep = TZORV_TENCEXE_PREP_CONTAS_PPLTMGR::ContasPreparadasDoTipo(conn(), 7, 0);
    ASSERT_EQ(prep.size(), 3);
    EXPECT_EQ(prep[0].conta, 102);
    EXPECT_EQ(prep[0].chave, a);
    EXPECT_EQ(prep[0].classificacao, QStringLiteral("3.1"));
    EXPECT_TRUE(TZORV_TENCEXE_PREP_CONTAS_PPLTMGR::ContasPreparadasDoTipo(conn(), 7, 1).isEmpty());

    // A preparation another session removed is not silently written again.
    PPLT::ExcluiPreparacao(conn(), 7, 0, b);
    EXPECT_TRUE(contasDe(b).isEmpty());
    EXPECT_THROW(PPLT::SalvaPreparacao(conn(), dados(0, b), {301}), EDatabase);
    EXPECT_TRUE(contasDe(b).isEmpty());
}

TEST_P(PreparacaoEncManagers, SalvarFalhoNaoDeixaMetade)
{
    const int a = PPLT::SalvaPreparacao(conn(), dados(1), {101});
    // An account list that breaks in the middle (the same account twice
    // under a key, forced past the duplicate filter by a second call inside
    // one transaction) leaves the preparation as it was.
    try {
        Transaction tx(conn());
        PPLT::SalvaPreparacao(conn(), dados(1, a), {102});
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TENCEXE_PREP_CONTAS_PPLT (BDCODPLANOONLINE, BDCHAVEZER, "
                                         "BDTIPO, BDCODPLAPADRAO, BDCTAENC) VALUES (7, ?, 1, 10, 102)"),
                  {a});
        tx.commit();
        FAIL() << "duplicate account accepted";
    } catch (const EDatabase &) {
    }
    EXPECT_EQ(contasDe(a), QList<int>{101});
}

TEST_P(PreparacaoEncManagers, DuasSessoesNuncaRepetemChave)
{
    constexpr int kSessoes = 2, kPorSessao = 15;
    std::mutex m;
    QList<int> chaves;
    std::vector<std::string> erros;
    std::vector<std::thread> sessoes;
    for (int s = 0; s < kSessoes; ++s)
        sessoes.emplace_back([&, s] {
            try {
                auto c = db().connect();
                for (int i = 0; i < kPorSessao; ++i) {
                    PPLT::Dados d = dados(i % 5);
                    const int k = PPLT::SalvaPreparacao(*c, d, {s == 0 ? 101 : 201});
                    std::lock_guard<std::mutex> g(m);
                    chaves << k;
                }
            } catch (const std::exception &e) {
                std::lock_guard<std::mutex> g(m);
                erros.push_back(e.what());
            }
        });
    for (auto &t : sessoes)
        t.join();
    ASSERT_TRUE(erros.empty()) << erros.front();
    EXPECT_EQ(chaves.size(), kSessoes * kPorSessao);
    EXPECT_EQ(QSet<int>(chaves.begin(), chaves.end()).size(), kSessoes * kPorSessao);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(DISTINCT BDCHAVEZER) FROM ZORV_EMPRESAS_TENCEXE_PREP_PPLT"))
                  .toInt(),
              kSessoes * kPorSessao);
}

ZORV_ON_EACH_BACKEND(PreparacaoEncManagers);

} // namespace
} // namespace zorv::test
