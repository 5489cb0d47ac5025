// The bulk alteration of entries: what changes, what is left out, the kept
// balances against a rebuild, the audit record, the refusals, and a failure
// in the middle of the run leaving every entry as it was.

#include "EntriesFixture.h"

#include "platform/accounting/PermissoesUsuario.h"
#include "platform/rtl/HostGlobals.h"

using namespace zorv;
using namespace zorv::test;

namespace {

class AlteracaoLoteTest : public EntriesTest {
protected:
    static constexpr int kUsuario = 5;
    void SetUp() override
    {
        EntriesTest::SetUp();
        Sql::exec(conn(), QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU) VALUES (?, 'rui')"), {kUsuario});
        hostGlobals().WP_CODIGOUSUARIO = kUsuario;
    }
    void TearDown() override
    {
        hostGlobals().WP_CODIGOUSUARIO = 0;
        EntriesTest::TearDown();
    }
    qint64 posta(int emp, const QDate &d, int deb, int cred, const char *v, std::vector<RateioCentroCusto> rat = {})
    {
        Lancamento l = entry(emp, d, deb, cred, v);
        l.rateios = std::move(rat);
        l.historico = 1;
        l.loteTexto = QStringLiteral("L1");
        return mgr->Lancar(l);
    }
    QVariant col(qint64 chave, const char *coluna, int emp = 1)
    {
        return Sql::scalar(conn(),
                           QStringLiteral("SELECT %1 FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?")
                               .arg(QString::fromLatin1(coluna)),
                           {emp, chave});
    }
    QString linhas()
    {
        return snapshot() + Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT")).toString();
    }
    static zorv::AlteracaoLote debitoPor(int de, int para)
    {
        zorv::AlteracaoLote a;
        a.debito = TrocaLote<int>{de, para};
        return a;
    }
};

TEST_P(AlteracaoLoteTest, ChangesTheAccountsMovesBalancesAndSplitsAndStampsTheRows)
{
    const qint64 a = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "100,00", {{0, 0, 10, R("60,00"), 0}});
    const qint64 b = posta(1, QDate(2024, 3, 9), kAluguel, kCaixa, "40,00");
    const qint64 outra = posta(1, QDate(2024, 3, 9), kSalarios, kCaixa, "7,00");
    zorv::AlteracaoLote alt;
    alt.debito = TrocaLote<int>{kAluguel, kSalarios};
    const ResultadoAlteracaoLote r = mgr->AlterarLote({{1, a}, {1, b}}, alt);
    EXPECT_EQ(r.alterados, 2);
    EXPECT_EQ(r.foraDoLote(), 0);
    EXPECT_EQ(col(a, "BDDEBITO").toInt(), kSalarios);
    EXPECT_EQ(col(b, "BDDEBITO").toInt(), kSalarios);
    EXPECT_EQ(col(outra, "BDDEBITO").toInt(), kSalarios);
    EXPECT_EQ(col(a, "BDCODUSUALTERACAO").toInt(), kUsuario);
    EXPECT_FALSE(col(a, "BDDATALANALT").isNull());
    EXPECT_EQ(col(a, "BDHORALANALT").toString().size(), 8);
    // The type stays unless the caller names one.
    EXPECT_EQ(col(a, "BDTIPOLAN").toInt(), 1);
    // The cost-centre split went with the debit side to the new account.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_SALDOS_CC WHERE BDCODTPLA = ?"), {kAluguel})
                  .toInt(),
              0);
    expectBalancesMatchEntries(1);
}

TEST_P(AlteracaoLoteTest, ChangesDateHistoryAndBatchTogetherAndCanStampTheType)
{
    const qint64 a = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00");
    zorv::AlteracaoLote alt;
    alt.data = TrocaLote<QDate>{QDate(2024, 3, 5), QDate(2024, 5, 2)};
    alt.historico = TrocaLote<int>{1, 9};
    alt.lote = TrocaLote<QString>{QStringLiteral("L1"), QString()};
    OpcoesAlteracaoLote op;
    op.tipoLancamento = 2000;
    EXPECT_EQ(mgr->AlterarLote({{1, a}}, alt, op).alterados, 1);
    EXPECT_EQ(Dialect::toDate(col(a, "BDDATA")), QDate(2024, 5, 2));
    EXPECT_EQ(col(a, "BDCODTPHI").toInt(), 9);
    EXPECT_TRUE(col(a, "BDLOTE").isNull());
    EXPECT_EQ(col(a, "BDTIPOLAN").toInt(), 2000);
    expectBalancesMatchEntries(1);
}

TEST_P(AlteracaoLoteTest, EitherSideTakesTheNewAccountWhereItHoldsTheOld)
{
    const qint64 deb = posta(1, QDate(2024, 3, 5), kCaixa, kVendas, "10,00");
    const qint64 cred = posta(1, QDate(2024, 3, 5), kAluguel, kCaixa, "20,00");
    zorv::AlteracaoLote alt;
    alt.debito = TrocaLote<int>{kCaixa, kBanco};
    alt.credito = TrocaLote<int>{kCaixa, kBanco};
    alt.contaEmQualquerLado = true;
    EXPECT_EQ(mgr->AlterarLote({{1, deb}, {1, cred}}, alt).alterados, 2);
    EXPECT_EQ(col(deb, "BDDEBITO").toInt(), kBanco);
    EXPECT_EQ(col(deb, "BDCREDITO").toInt(), kVendas);
    EXPECT_EQ(col(cred, "BDDEBITO").toInt(), kAluguel);
    EXPECT_EQ(col(cred, "BDCREDITO").toInt(), kBanco);
    expectBalancesMatchEntries(1);
}

TEST_P(AlteracaoLoteTest, LeavesOutLateDatedGeneratedAndBranchEntriesAndCountsThem)
{
    const qint64 normal = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00");
    const qint64 extemp = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "11,00");
    const qint64 gerado = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "12,00");
    const qint64 filial = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "13,00");
    // Columns the balances do not depend on, set as the routines that own them do.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDDATAEXTEMPORANEO = '2024-03-31' WHERE BDCHAVE = ?"),
              {extemp});
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTIPOLAN = 10 WHERE BDCHAVE = ?"), {gerado});
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTIPOLANCFILIAL = 1, BDFILIAL = 2 WHERE BDCHAVE = ?"),
              {filial});
    const ResultadoAlteracaoLote r =
        mgr->AlterarLote({{1, normal}, {1, extemp}, {1, gerado}, {1, filial}}, debitoPor(kAluguel, kSalarios));
    EXPECT_EQ(r.alterados, 1);
    EXPECT_EQ(r.extemporaneos, 1);
    EXPECT_EQ(r.tiposGerados, 1);
    EXPECT_EQ(r.filiais, 1);
    for (qint64 k : {extemp, gerado, filial})
        EXPECT_EQ(col(k, "BDDEBITO").toInt(), kAluguel) << k;
    expectBalancesMatchEntries(1);
}

TEST_P(AlteracaoLoteTest, WritesOneAuditRecordWithTheFieldsAndTheCount)
{
    std::vector<std::pair<int, qint64>> chaves;
    for (int i = 0; i < 3; ++i)
        chaves.emplace_back(1, posta(1, QDate(2024, 3, 5 + i), kAluguel, kBanco, "10,00"));
    const qint64 antes = Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT")).toLongLong();
    OpcoesAlteracaoLote op;
    op.processo = QStringLiteral("Substituição de dados");
    mgr->AlterarLote(chaves, debitoPor(kAluguel, kSalarios), op);
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDACAO, BDTABELA, BDCODEMP, BDCODUSUARIO, BDTEXTO FROM "
                                                    "ZORV_LOG_EVENT ORDER BY BDCODIGO"));
    int n = 0;
    QString texto;
    while (q.next())
        if (++n > antes) {
            EXPECT_EQ(q.value(0).toInt(), int(TAcaoLog::Alteracao));
            EXPECT_EQ(q.value(1).toString(), QStringLiteral("ZORV_EMPRESAS_TLAN"));
            EXPECT_EQ(q.value(2).toInt(), 1);
            EXPECT_EQ(q.value(3).toInt(), kUsuario);
            texto = q.value(4).toString();
        }
    EXPECT_EQ(n - antes, 1);
    EXPECT_TRUE(texto.contains(QStringLiteral("Processo: Substituição de dados"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Lançamentos alterados: 3"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(TLogEvent::LinhaAlteracao(QStringLiteral("Débito"), QString::number(kAluguel),
                                                         QString::number(kSalarios))))
        << texto.toStdString();
}

TEST_P(AlteracaoLoteTest, RefusalsWriteNothing)
{
    const qint64 a = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00");
    const qint64 b = posta(1, QDate(2024, 4, 5), kAluguel, kBanco, "10,00");
    const QString antes = linhas();
    struct Caso {
        const char *nome;
        std::function<void(zorv::AlteracaoLote &)> prepara;
        const char *trecho;
    } casos[] = {
        {"nada", [](zorv::AlteracaoLote &) {}, "Nenhuma alteração"},
        {"sem conta nova", [](zorv::AlteracaoLote &x) { x.debito = TrocaLote<int>{kAluguel, 0}; }, "nova conta a débito"},
        {"conta inexistente", [](zorv::AlteracaoLote &x) { x.debito = TrocaLote<int>{kAluguel, 999}; }, "não existe"},
        {"conta sintética", [](zorv::AlteracaoLote &x) { x.debito = TrocaLote<int>{kAluguel, kAtivo}; }, "sintética"},
        {"mesma conta", [](zorv::AlteracaoLote &x) { x.debito = TrocaLote<int>{kAluguel, kBanco}; }, "são a mesma"},
        {"lote longo", [](zorv::AlteracaoLote &x) { x.lote = TrocaLote<QString>{std::nullopt, QString(21, 'x')}; },
         "20 caracteres"},
        {"alterado por outro", [](zorv::AlteracaoLote &x) { x.debito = TrocaLote<int>{kSalarios, kCaixa}; },
         "alterado ou excluído por outro usuário"},
    };
    for (const Caso &c : casos) {
        zorv::AlteracaoLote alt;
        c.prepara(alt);
        try {
            mgr->AlterarLote({{1, a}, {1, b}}, alt);
            ADD_FAILURE() << c.nome << ": not refused";
        } catch (const ELancamento &e) {
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(c.trecho))) << c.nome << ": " << e.mensagem().toStdString();
        }
        EXPECT_EQ(linhas(), antes) << c.nome;
    }
    // A deleted entry among the keys.
    EXPECT_THROW(mgr->AlterarLote({{1, a}, {1, 424242}}, debitoPor(kAluguel, kSalarios)), ELancamento);
    // A closed month, of the old images or of the new date.
    mgr->SetVerificaPeriodo([](Connection &, const VerificacaoPeriodo &v) {
        return v.dataInicial <= QDate(2024, 6, 30) && v.dataFinal >= QDate(2024, 6, 1) ? QStringLiteral("Período bloqueado.")
                                                                                        : QString();
    });
    zorv::AlteracaoLote alt;
    alt.data = TrocaLote<QDate>{std::nullopt, QDate(2024, 6, 10)};
    EXPECT_THROW(mgr->AlterarLote({{1, a}}, alt), ELancamento);
    EXPECT_EQ(linhas(), antes);
    // No right to change entries.
    mgr->SetVerificaPeriodo({});
    PermissoesUsuario::GravaUsuario(conn(), kUsuario, QStringLiteral("TfrLancamento"), pmAcessar);
    try {
        mgr->AlterarLote({{1, a}}, debitoPor(kAluguel, kSalarios));
        ADD_FAILURE() << "no right: not refused";
    } catch (const ELancamento &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Você não tem permissão para alterar lançamentos."));
    }
    EXPECT_EQ(col(a, "BDDEBITO").toInt(), kAluguel);
}

TEST_P(AlteracaoLoteTest, AFailureInTheMiddleLeavesEveryEntryAsItWas)
{
    std::vector<std::pair<int, qint64>> chaves;
    std::vector<Lancamento> lote;
    for (int i = 0; i < 2500; ++i) {
        Lancamento l = entry(1, QDate(2024, 1 + i % 12, 1 + i % 28), kAluguel, i % 2 ? kBanco : kCaixa, "3,00");
        if (i % 5 == 0)
            l.rateios = {{0, 0, 10, R("1,00"), 0}};
        lote.push_back(l);
    }
    mgr->LancarLote(lote);
    for (const Lancamento &l : lote)
        chaves.emplace_back(1, l.chave);
    const QString antes = linhas();
    const QVariant somaAntes =
        Sql::scalar(conn(), QStringLiteral("SELECT SUM(BDDEBITO) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1"));
    OpcoesAlteracaoLote op;
    int avisos = 0;
    op.progresso = [&](int feitos, int) {
        ++avisos;
        if (feitos >= 2000)
            throw EZorvanta(QStringLiteral("interrompido"));
    };
    EXPECT_THROW(mgr->AlterarLote(chaves, debitoPor(kAluguel, kSalarios), op), EZorvanta);
    EXPECT_EQ(avisos, 2);
    EXPECT_EQ(linhas(), antes);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT SUM(BDDEBITO) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1")),
              somaAntes);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODUSUALTERACAO IS NOT "
                                                 "NULL"))
                  .toInt(),
              0);
    // And the same run without the failure goes through.
    EXPECT_EQ(mgr->AlterarLote(chaves, debitoPor(kAluguel, kSalarios)).alterados, 2500);
    expectBalancesMatchEntries(1);
}

ZORV_ON_EACH_BACKEND(AlteracaoLoteTest);

} // namespace
