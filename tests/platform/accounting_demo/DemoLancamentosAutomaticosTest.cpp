// The sample's automatic entries and budget: the loan and its 12 instalments
// as the screen's save leaves them (the last one closing on the total), the
// split of the instalment debit side closing on the instalment value, the
// insurance marked for the scheduler, the budget rows on accounts (and the
// cost centre) the sample year moves, and no entry posted from any of them.

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/DemoLancamentosAutomaticos.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>

#include <array>
#include <vector>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// January: the sample year runs from February of the year before, so the
// budget covers two calendar years.
constexpr int kDemoLancAutoUltimoMes = 202601;

class DemoLancamentosAutomaticosBanco : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        DemoDatabase::create(conn(), kDemoLancAutoUltimoMes);
    }
    void TearDown() override
    {
        ConfereSaldos(conn());
        DbBackendTest::TearDown();
    }
    qint64 n(const QString &sql, const QVariantList &p = {}) { return Sql::scalar(conn(), sql, p).toLongLong(); }
    int conta(const char *classificacao)
    {
        for (const DemoAccount &a : DemoDatabase::chart())
            if (a.classification == QLatin1String(classificacao))
                return a.code;
        return 0;
    }
};

Currency demoLancAutoTesteValor(const char *t) { return Currency::parseDb(QString::fromLatin1(t)); }

TEST_P(DemoLancamentosAutomaticosBanco, EmprestimoComDozeParcelasERateioDaParcela)
{
    using namespace demoLancamentosAutomaticos;
    const qint64 chave = n(QStringLiteral("SELECT BDCHAVE FROM ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? AND BDDESCRICAO = ?"),
                           {kEmpresa, QString::fromUtf8(kDescricaoEmprestimo)});
    ASSERT_GT(chave, 0);
    // The screen's keys come after the demo's.
    EXPECT_GE(KeyService::last(conn(), kEmpresa, QStringLiteral("ZORV_EMP_TLAN_AUTO")), chave);

    QSqlQuery h = Sql::query(conn(),
                             QStringLiteral("SELECT BDTIPO, BDOPERACAO, BDDEBITOPROV, BDCREDITOPROV, BDDEBITOPAR, BDCREDITOPAR, "
                                            "BDVALORPROV, BDVALORPAR, BDQTDPAR, BDGLUVOPROV, BDGLUVOPAR, BDDATAPROV, BDDATAPAR "
                                            "FROM ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                             {kEmpresa, chave});
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 1);  // "Parcelamento"
    EXPECT_EQ(h.value(1).toInt(), 0);  // "Pagamento"
    EXPECT_EQ(h.value(2).toInt(), conta(kContaBanco));
    EXPECT_EQ(h.value(3).toInt(), conta(kContaEmprestimos));
    EXPECT_EQ(h.value(4).toInt(), conta(kContaEmprestimos));
    EXPECT_EQ(h.value(5).toInt(), conta(kContaBanco));
    EXPECT_EQ(h.value(6).toLongLong(), demoLancAutoTesteValor("50000.00").raw());
    EXPECT_EQ(h.value(7).toLongLong(), demoLancAutoTesteValor("4166.66").raw());
    EXPECT_EQ(h.value(8).toInt(), 12);
    EXPECT_EQ(h.value(9).toString(), QStringLiteral("FALSE"));
    EXPECT_EQ(h.value(10).toString(), QStringLiteral("FALSE"));
    EXPECT_EQ(h.value(11).toDate(), QDate(2026, 1, 1));
    EXPECT_EQ(h.value(12).toDate(), QDate(2026, 2, 15));

    QSqlQuery p = Sql::query(conn(),
                             QStringLiteral("SELECT BDORDEMPAR, BDDATA, BDVALOR FROM ZORV_EMP_TLAN_AUTOPAR WHERE BDCODEMP = ? "
                                            "AND BDCHAVE = ? ORDER BY BDORDEMPAR"),
                             {kEmpresa, chave});
    int linhas = 0;
    qint64 soma = 0;
    while (p.next()) {
        ++linhas;
        EXPECT_EQ(p.value(0).toInt(), linhas);
        EXPECT_EQ(p.value(1).toDate(), QDate(2026, 2, 15).addMonths(linhas - 1));
        EXPECT_EQ(p.value(2).toLongLong(), demoLancAutoTesteValor(linhas == 12 ? "4166.74" : "4166.66").raw()) << linhas;
        soma += p.value(2).toLongLong();
    }
    EXPECT_EQ(linhas, 12);
    EXPECT_EQ(soma, demoLancAutoTesteValor("50000.00").raw());

    // Only the instalment debit side is split: 2,500.00 + 1,666.66.
    QSqlQuery cc = Sql::query(conn(),
                              QStringLiteral("SELECT BDDEBCRE, BDPROVPAR, BDCODTPCC, BDVALOR, BDCODCENTROS FROM ZORV_EMP_TLAN_AUTOCC "
                                             "WHERE BDCODEMP = ? AND BDCHAVE = ? ORDER BY BDORDEM"),
                              {kEmpresa, chave});
    const std::pair<int, const char *> esperado[] = {{2, "2500.00"}, {3, "1666.66"}};
    int i = 0;
    while (cc.next()) {
        ASSERT_LT(i, 2);
        EXPECT_EQ(cc.value(0).toInt(), 0);
        EXPECT_EQ(cc.value(1).toInt(), 1);
        EXPECT_EQ(cc.value(2).toInt(), esperado[i].first);
        EXPECT_EQ(cc.value(3).toLongLong(), demoLancAutoTesteValor(esperado[i].second).raw());
        EXPECT_EQ(cc.value(4).toInt(), DemoDatabase::kCostCentrePlan);
        ++i;
    }
    EXPECT_EQ(i, 2);
}

TEST_P(DemoLancamentosAutomaticosBanco, SeguroMarcadoParaOAgendadorOrcamentoENenhumLancamento)
{
    using namespace demoLancamentosAutomaticos;
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? AND BDTIPO = 0 AND "
                               "BDGLUVOPROV = 'TRUE' AND BDGLUVOPAR = 'TRUE' AND BDDEBITOPAR = ? AND BDCREDITOPAR = ?"),
                {kEmpresa, conta(kContaSeguros), conta(kContaSegurosAApropriar)}),
              1);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTOPAR P JOIN ZORV_EMP_TLAN_AUTO A ON A.BDCODEMP = "
                               "P.BDCODEMP AND A.BDCHAVE = P.BDCHAVE WHERE A.BDTIPO = 0 AND P.BDVALOR = ?"),
                {demoLancAutoTesteValor("600.00").raw()}),
              12);

    // Stored rows only: nothing linked, no entry of types 27 or 29.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTO")), 0);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTOPARPGTO")), 0);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDTIPOLAN IN (27, 29)")), 0);

    // Every budgeted account moves in the sample year, in both of its years.
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDANO, BDCODTPLA, BDCODTPCC FROM ZORV_EMPRESAS_TORC WHERE BDCODEMP = ?"),
                             {kEmpresa});
    // Read whole first: one connection runs one statement at a time.
    std::vector<std::array<QVariant, 3>> orcados;
    while (q.next())
        orcados.push_back({q.value(0), q.value(1), q.value(2)});
    q.finish();
    int linhas = 0;
    for (const auto &o : orcados) {
        ++linhas;
        const int ano = o[0].toInt();
        EXPECT_TRUE(ano == 2025 || ano == 2026);
        const QString de = QStringLiteral("%1-01-01").arg(ano), ate = QStringLiteral("%1-12-31").arg(ano);
        const qint64 movimentos =
            o[2].toLongLong() > 0
                ? n(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLCC R JOIN ZORV_EMPRESAS_TLAN L ON L.BDCODEMP = R.BDCODEMP "
                                   "AND L.BDCHAVE = R.BDCHAVE WHERE L.BDCODEMP = ? AND L.BDDEBITO = ? AND R.BDCODTPCC = ? "
                                   "AND L.BDDATA BETWEEN ? AND ?"),
                    {kEmpresa, o[1], o[2], de, ate})
                : n(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDDEBITO = ? AND BDDATA "
                                   "BETWEEN ? AND ?"),
                    {kEmpresa, o[1], de, ate});
        EXPECT_GT(movimentos, 0) << "conta " << o[1].toInt() << " ano " << ano;
    }
    EXPECT_EQ(linhas, 7);  // three accounts in two years, one by cost centre
}

} // namespace

ZORV_ON_EACH_BACKEND(DemoLancamentosAutomaticosBanco);
