// The alteration stamp of entries whose satellite rows a bulk process
// changed: only the stamp moves, under the bulk alteration's rules.

#include "EntriesFixture.h"

#include "platform/accounting/PermissoesUsuario.h"
#include "platform/rtl/HostGlobals.h"

using namespace zorv;
using namespace zorv::test;

namespace {

// Posts entries as a known user, stamps them with CarimbarAlteracao and compares the database
// before and after. One test reads the stamped columns and the log text and expects the balances
// unmoved; the other has the call refused for three reasons and expects the same rows each time.
// The user set in SetUp is global state, which TearDown puts back to 0.
class CarimboAlteracaoTest : public EntriesTest {
protected:
    static constexpr int kUsuario = 6;
    void SetUp() override
    {
        EntriesTest::SetUp();
        Sql::exec(conn(), QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU) VALUES (?, 'ana')"), {kUsuario});
        hostGlobals().WP_CODIGOUSUARIO = kUsuario;
    }
    void TearDown() override
    {
        hostGlobals().WP_CODIGOUSUARIO = 0;
        EntriesTest::TearDown();
    }
    qint64 posta(const QDate &d)
    {
        Lancamento l = entry(1, d, kAluguel, kCaixa, "12,00");
        return mgr->Lancar(l);
    }
    // Joins the snapshot, the number of log events and five columns of each entry in key order, so
    // one string comparison shows whether a refused call left a stamp, a moved balance or a log
    // line behind.
    QString linhas()
    {
        QStringList out{snapshot(), Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT")).toString()};
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCHAVE, BDTIPOLAN, BDCODUSUALTERACAO, BDDATA, BDDEBITO "
                                                        "FROM ZORV_EMPRESAS_TLAN ORDER BY BDCHAVE"));
        while (q.next())
            out << QStringLiteral("%1;%2;%3;%4;%5")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString());
        return out.join(QLatin1Char('\n'));
    }
};

TEST_P(CarimboAlteracaoTest, StampsTheEntriesAndMovesNothingElse)
{
    const qint64 a = posta(QDate(2024, 3, 5));
    const qint64 b = posta(QDate(2024, 4, 9));
    const QString saldos = snapshot();
    OpcoesAlteracaoLote op;
    op.tipoLancamento = 2000;
    op.processo = QStringLiteral("Troca global do produtor rural");
    // Key a is given twice but counts once: three pairs, two distinct entries, so the call returns
    // 2 and the log text below says 2 as well.
    EXPECT_EQ(mgr->CarimbarAlteracao({{1, a}, {1, b}, {1, a}}, op), 2);
    for (qint64 k : {a, b}) {
        EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDTIPOLAN FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVE = ?"), {k})
                      .toInt(),
                  2000);
        EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODUSUALTERACAO FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVE = ?"),
                              {k})
                      .toInt(),
                  kUsuario);
        // The time depends on the clock, so only its length is checked.
        EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDHORALANALT FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVE = ?"), {k})
                      .toString()
                      .size(),
                  8);
    }
    EXPECT_EQ(snapshot(), saldos);
    // The highest BDCODIGO is taken as the event this call has just logged.
    const QString texto =
        Sql::scalar(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT ORDER BY BDCODIGO DESC LIMIT 1")).toString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Troca global do produtor rural"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Lançamentos alterados: 2"))) << texto.toStdString();
    expectBalancesMatchEntries(1);
}

TEST_P(CarimboAlteracaoTest, RefusalsWriteNothing)
{
    const qint64 a = posta(QDate(2024, 3, 5));
    const qint64 junho = posta(QDate(2024, 6, 5));
    const QString antes = linhas();
    OpcoesAlteracaoLote op;
    op.tipoLancamento = 2000;
    // Gone meanwhile.
    EXPECT_THROW(mgr->CarimbarAlteracao({{1, a}, {1, 424242}}, op), ELancamento);
    // Entry a exists and comes first in the list, so equal rows show that a missing key later on
    // leaves no earlier entry stamped.
    EXPECT_EQ(linhas(), antes);
    // A closed month among the entries.
    mgr->SetVerificaPeriodo([](Connection &, const VerificacaoPeriodo &v) {
        // A non-empty text refuses the period and becomes the exception's message; an empty one
        // lets it pass. Only June is refused, so the March entry alone would go through.
        return v.dataInicial.month() == 6 ? QStringLiteral("Período bloqueado.") : QString();
    });
    try {
        mgr->CarimbarAlteracao({{1, a}, {1, junho}}, op);
        ADD_FAILURE() << "locked month: not refused";
    } catch (const ELancamento &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Período bloqueado."));
    }
    EXPECT_EQ(linhas(), antes);
    // No right to change entries.
    mgr->SetVerificaPeriodo({});
    // With the period check removed and entry a known to exist, the user's right on TfrLancamento
    // is what decides the refusal below.
    PermissoesUsuario::GravaUsuario(conn(), kUsuario, QStringLiteral("TfrLancamento"), pmAcessar);
    EXPECT_THROW(mgr->CarimbarAlteracao({{1, a}}, op), ELancamento);
    EXPECT_EQ(linhas(), antes);
}

ZORV_ON_EACH_BACKEND(CarimboAlteracaoTest);

} // namespace
