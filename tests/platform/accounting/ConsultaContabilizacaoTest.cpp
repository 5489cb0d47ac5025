// The posting inquiry's statement (which entries came from an origin, the
// origin given as values) and the result cache the posting screens ask
// "was this posted?" through.

#include "platform/accounting/TContabilizacaoMGR.h"
#include "platform/db/Field.h"
#include "platform/db/TCachedSQLMGR.h"
#include "platform/db/TSQLMGR.h"
#include "tests/platform/accounting_entries/EntriesFixture.h"

#include <QSet>

namespace zorv::test {

class ConsultaContabilizacao : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        // Entries of company 1: the provision and instalment 1 of automatic
        // entry 7, the payment of its instalment 2 (main and interest), the
        // provision of automatic entry 8, and one nothing links to.
        for (qint64 *k : {&kProv7, &kPar7, &kPgto7, &kJuros7, &kProv8, &kSolto}) {
            Lancamento l = entry(1, QDate(2025, 3, 10), kAluguel, kCaixa, "10,00");
            *k = mgr->Lancar(l);
        }
        Lancamento outra = entry(2, QDate(2025, 3, 10), kAluguel, kCaixa, "10,00");
        kEmp2 = mgr->Lancar(outra);

        liga("TOL_ZORV_EMP_TLAN_AUTO", 1, 7, 0, 0, kProv7);
        liga("TOL_ZORV_EMP_TLAN_AUTO", 1, 7, 1, 0, kPar7);
        liga("TOL_ZORV_EMP_TLAN_AUTOPARPGTO", 1, 7, 2, 0, kPgto7);
        liga("TOL_ZORV_EMP_TLAN_AUTOPARPGTO", 1, 7, 2, 1, kJuros7);
        liga("TOL_ZORV_EMP_TLAN_AUTO", 1, 8, 0, 0, kProv8);
        // A claim still being written (no entry key yet) lists nothing.
        liga("TOL_ZORV_EMP_TLAN_AUTO", 1, 7, 3, 0, QVariant());
        // Company 2's automatic entry 7 links its own entry, whose key may
        // well be one of company 1's numbers.
        liga("TOL_ZORV_EMP_TLAN_AUTO", 2, 7, 0, 0, kEmp2);
        liga("TOL_ZORV_EMP_TLAN_AUTO", 2, 9, 0, 0, kSolto);
    }

    void liga(const char *tabela, int emp, int chaveLan, int ordem, int seq, const QVariant &chave)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO %1 (BDCODEMP, BDCHAVELAN, BDORDEMPAR, BDSEQ, BDCHAVE) VALUES (?, ?, ?, ?, ?)")
                      .arg(QString::fromLatin1(tabela)),
                  {emp, chaveLan, ordem, seq, chave});
    }

    QList<qint64> lista(const QList<TOrigemContabilizacao> &origens, int empresa)
    {
        const TSqlContabilizacao s = TContabilizacaoMGR::GetSqlConsultaContabilizacao(origens, empresa);
        QSqlQuery q = Sql::query(conn(), s.sql, s.params);
        QList<qint64> out;
        while (q.next()) {
            EXPECT_EQ(q.value(QStringLiteral("BDCODEMP")).toInt(), empresa);
            out << q.value(QStringLiteral("BDCHAVE")).toLongLong();
        }
        return out;
    }

    static TOrigemContabilizacao pgto(int emp, int chaveLan)
    {
        return {QStringLiteral("TOL_ZORV_EMP_TLAN_AUTOPARPGTO"), QStringLiteral("PGTO"),
                {{QStringLiteral("PGTO.BDCODEMP"), emp}, {QStringLiteral("PGTO.BDCHAVELAN"), chaveLan}}};
    }
    static TOrigemContabilizacao autoLan(int emp, int chaveLan)
    {
        return {QStringLiteral("TOL_ZORV_EMP_TLAN_AUTO"), QStringLiteral("PGTO"),
                {{QStringLiteral("BDCODEMP"), emp}, {QStringLiteral("BDCHAVELAN"), chaveLan}}};
    }

    qint64 kProv7 = 0, kPar7 = 0, kPgto7 = 0, kJuros7 = 0, kProv8 = 0, kSolto = 0, kEmp2 = 0;
};

TEST_P(ConsultaContabilizacao, ListsExactlyTheEntriesLinkedToTheOrigins)
{
    // Both tables of automatic entry 7, in date and key order; the claim
    // without a key, entry 8 and the unlinked entry stay out.
    EXPECT_EQ(lista({pgto(1, 7), autoLan(1, 7)}, 1), (QList<qint64>{kProv7, kPar7, kPgto7, kJuros7}));
    // One instalment's payment.
    TOrigemContabilizacao parcela = pgto(1, 7);
    parcela.filtros << qMakePair(QStringLiteral("PGTO.BDORDEMPAR"), QVariant(2));
    EXPECT_EQ(lista({parcela}, 1), (QList<qint64>{kPgto7, kJuros7}));
    parcela.filtros.last().second = 1;
    EXPECT_TRUE(lista({parcela}, 1).isEmpty());
    EXPECT_EQ(lista({autoLan(1, 8)}, 1), QList<qint64>{kProv8});
    // Company 2's links reach company 2's entries only, even when the
    // caller forgets to name the company in the conditions.
    EXPECT_EQ(lista({autoLan(2, 7)}, 2), QList<qint64>{kEmp2});
    EXPECT_EQ(lista({TOrigemContabilizacao{QStringLiteral("TOL_ZORV_EMP_TLAN_AUTO"), QStringLiteral("TOL"),
                                           {{QStringLiteral("BDCHAVELAN"), 9}}}},
                    1),
              QList<qint64>{});

    EXPECT_TRUE(TContabilizacaoMGR::TemContabilizacao(conn(), {pgto(1, 7)}, 1));
    EXPECT_FALSE(TContabilizacaoMGR::TemContabilizacao(conn(), {pgto(1, 8)}, 1));
}

TEST_P(ConsultaContabilizacao, RefusesNamesOutsideTheLists)
{
    const struct {
        const char *caso;
        TOrigemContabilizacao origem;
    } casos[] = {
        {"entry table", {QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("L"), {}}},
        {"statement in the table", {QStringLiteral("TOL_ZORV_EMP_TLAN_AUTO T; DELETE FROM ZORV_EMPRESAS_TLAN"), QStringLiteral("T"), {}}},
        {"condition as a column", {QStringLiteral("TOL_ZORV_EMP_TLAN_AUTO"), QStringLiteral("T"), {{QStringLiteral("1 = 1 OR BDCODEMP"), 1}}}},
        {"column outside the list", {QStringLiteral("TOL_ZORV_EMP_TLAN_AUTO"), QStringLiteral("T"), {{QStringLiteral("BDCODUSU"), 1}}}},
        {"other alias", {QStringLiteral("TOL_ZORV_EMP_TLAN_AUTO"), QStringLiteral("T"), {{QStringLiteral("X.BDCHAVELAN"), 1}}}},
        {"alias with a statement", {QStringLiteral("TOL_ZORV_EMP_TLAN_AUTO"), QStringLiteral("T WHERE 1=1 --"), {}}},
    };
    for (const auto &c : casos)
        EXPECT_THROW(TContabilizacaoMGR::GetSqlConsultaContabilizacao({c.origem}, 1), EDataSet) << c.caso;
    EXPECT_THROW(TContabilizacaoMGR::GetSqlConsultaContabilizacao({}, 1), EDataSet);
    // Nothing ran: every entry is still there.
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 7);
}

TEST_P(ConsultaContabilizacao, CacheRunsEachStatementAndValuesOnce)
{
    auto *cache = TCachedSQLMGR<bool>::Create(nullptr, [](TSQLMGR &m) { return !m.IsEmpty(); });
    std::unique_ptr<TCachedSQLMGR<bool>> dono(cache);
    cache->SetConnection(&conn());
    const QString sql = QStringLiteral("SELECT 1 FROM TOL_ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? AND BDCHAVELAN = ? "
                                       "AND BDORDEMPAR = ?");

    EXPECT_TRUE(cache->CommandText(sql, {1, 7, 0}));
    EXPECT_EQ(cache->QuantidadeConsultas(), 1);
    // The same text and values answer from memory: the link deleted behind
    // the cache's back is not seen.
    Sql::exec(conn(), QStringLiteral("DELETE FROM TOL_ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = 1 AND BDCHAVELAN = 7 AND "
                                     "BDORDEMPAR = 0"));
    EXPECT_TRUE(cache->CommandText(sql, {1, 7, 0}));
    EXPECT_EQ(cache->QuantidadeConsultas(), 1);
    // Other values, or the same ones in another order, run.
    EXPECT_TRUE(cache->CommandText(sql, {1, 7, 1}));
    EXPECT_FALSE(cache->CommandText(sql, {1, 0, 7}));
    EXPECT_FALSE(cache->CommandText(sql, {2, 8, 0}));
    EXPECT_EQ(cache->QuantidadeConsultas(), 4);
    EXPECT_EQ(cache->Tamanho(), 4);
    // A value never runs into its neighbour: ("1,7", 0) is not (1, 7, 0).
    const QString dois = QStringLiteral("SELECT 1 FROM TOL_ZORV_EMP_TLAN_AUTO WHERE ? = '' AND BDORDEMPAR = ?");
    EXPECT_FALSE(cache->Contem(dois, {QStringLiteral("1,7"), 0}));
    cache->CommandText(dois, {QStringLiteral("1,7"), 0});
    EXPECT_FALSE(cache->Contem(dois, {QStringLiteral("1"), QStringLiteral("7,0")}));
    EXPECT_FALSE(cache->Contem(sql, {QStringLiteral("1"), 7, 0}));
    // Forgetting makes the next question run.
    cache->Limpa();
    EXPECT_FALSE(cache->CommandText(sql, {1, 7, 0}));
    EXPECT_EQ(cache->QuantidadeConsultas(), 6);
}

ZORV_ON_EACH_BACKEND(ConsultaContabilizacao);

} // namespace zorv::test
