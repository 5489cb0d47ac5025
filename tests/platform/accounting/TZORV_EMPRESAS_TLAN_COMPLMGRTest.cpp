// Long complements kept apart from the entry row.

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/accounting/TZORV_EMPRESAS_TLAN_COMPLMGR.h"

namespace zorv::test {
namespace {

// Covers complements too long for the entry row, which live in a table of their own keyed by
// company and entry. CriarRegistro writes or replaces the long row, GetComplemento reads that row
// alone, and ComplementoCompleto gives whichever text the entry has. GetComplementoCampoSelect
// builds the same choice as an SQL expression, checked first as text and then inside a real joined
// statement. The long row depends on its entry and goes when the entry is deleted.
class ComplTest : public ServicosTest {};

TEST(ComplementoCampoSelect, GivesTheFullComplementAndRefusesAnythingButNames)
{
    // NULLIF turns an empty text into NULL, so COALESCE falls through to the long row for an empty
    // complement as well as for a missing one. The last argument adds the alias.
    EXPECT_EQ(TZORV_EMPRESAS_TLAN_COMPLMGR::GetComplementoCampoSelect(QStringLiteral("LAN"), QStringLiteral("COMPL"),
                                                                      QStringLiteral("BDCOMPL"), true),
              QStringLiteral("COALESCE(NULLIF(LAN.BDCOMPL, ''), COMPL.BDCOMPL) AS BDCOMPL"));
    EXPECT_EQ(TZORV_EMPRESAS_TLAN_COMPLMGR::GetComplementoCampoSelect(QStringLiteral("l"), QStringLiteral("c"),
                                                                      QStringLiteral("BDCOMPL"), false),
              QStringLiteral("COALESCE(NULLIF(l.BDCOMPL, ''), c.BDCOMPL)"));
    // The names are pasted into the SQL text and cannot be bound as parameters, so each must be a
    // plain identifier. These fail for a semicolon and spaces, for being empty, for a leading
    // digit and for a dot.
    for (const char *mau : {"LAN; DROP TABLE X", "", "1LAN", "L.A"})
        EXPECT_THROW(TZORV_EMPRESAS_TLAN_COMPLMGR::GetComplementoCampoSelect(QString::fromLatin1(mau), QStringLiteral("C"),
                                                                             QStringLiteral("BDCOMPL"), true),
                     EDatabase)
            << mau;
    EXPECT_EQ(C_TAMANHO_COMPL_LANCAMENTO, 200);
}

TEST_P(ComplTest, TheLongRowIsWrittenReplacedReadAndRemoved)
{
    std::unique_ptr<TZORV_EMPRESAS_TLAN_COMPLMGR> compl_(TZORV_EMPRESAS_TLAN_COMPLMGR::CreateMgr(nullptr, true, false, false));
    compl_->SetConnection(&conn());
    Lancamento l = entry(1, QDate(2024, 3, 1), kCaixa, kVendas, "1,00");
    // The entry's own complement must be empty: the expression prefers a filled one and would
    // never reach the long text.
    l.complemento.clear();
    const qint64 longa = mgr->Lancar(l);
    const qint64 curta = lanca(1, QDate(2024, 3, 1), kCaixa, kVendas, "1,00");
    // 32700 characters, far above the 200 of C_TAMANHO_COMPL_LANCAMENTO, must come back uncut.
    const QString texto(32700, QLatin1Char('z'));

    compl_->CriarRegistro(nullptr, 1, longa, QStringLiteral("primeiro"));
    // The second write for the same entry replaces "primeiro"; the count of 1 shows that no row
    // was added.
    compl_->CriarRegistro(nullptr, 1, longa, texto);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN_COMPL")), 1);
    EXPECT_EQ(compl_->GetComplemento(1, longa), texto);
    EXPECT_EQ(TZORV_EMPRESAS_TLAN_COMPLMGR::ComplementoCompleto(conn(), 1, longa), texto);
    EXPECT_EQ(TZORV_EMPRESAS_TLAN_COMPLMGR::ComplementoCompleto(conn(), 1, curta), QStringLiteral("Teste"));
    // GetComplemento does not fall back to the entry row, so a short complement gives an empty
    // text here, while ComplementoCompleto gives "Teste" for the same entry.
    EXPECT_EQ(compl_->GetComplemento(1, curta), QString());

    // The expression in a statement of the last entries.
    QSqlQuery q = Sql::query(conn(),
                             QStringLiteral("SELECT LAN.BDCHAVE, ") +
                                 TZORV_EMPRESAS_TLAN_COMPLMGR::GetComplementoCampoSelect(QStringLiteral("LAN"), QStringLiteral("COMPL"),
                                                                                        QStringLiteral("BDCOMPL"), true) +
                                 QStringLiteral(" FROM ZORV_EMPRESAS_TLAN LAN LEFT OUTER JOIN ZORV_EMPRESAS_TLAN_COMPL COMPL ON "
                                                "(LAN.BDCODEMP = COMPL.BDCODEMP AND LAN.BDCHAVE = COMPL.BDCHAVE) "
                                                "WHERE LAN.BDCODEMP = 1 ORDER BY LAN.BDCHAVE"));
    // Ordered by key, so the entry posted first, the long one, comes first. The outer join keeps
    // the short entry, which has no long row.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), texto);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Teste"));

    compl_->DeleteRegistro(nullptr, 1, longa);
    // Removing a row that is already gone must do no harm.
    compl_->DeleteRegistro(nullptr, 1, longa);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN_COMPL")), 0);
    // Deleting the entry takes its long row along.
    compl_->CriarRegistro(mgr.get(), 1, longa, texto);
    mgr->Excluir(1, longa);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN_COMPL")), 0);
}

ZORV_ON_EACH_BACKEND(ComplTest);

} // namespace
} // namespace zorv::test
