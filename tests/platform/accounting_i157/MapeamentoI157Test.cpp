// The mapping of an I157 preparation: the routine the grids read, the
// account and cost-centre writes, and the preparation search kinds.

#include "tests/platform/accounting_i157/I157Fixture.h"

#include "platform/accounting/LookupKinds.h"
#include "platform/accounting/TPLANOS_TPLA_I157MGR.h"
#include "platform/db/StoredProcedures.h"

using namespace zorv;
using namespace zorv::test;

namespace {

// Works on a small old chart inserted directly, without a file. Every test changes the mapping
// through the manager and reads it back from the table, the routine or the grid's query.
class MapeamentoI157 : public I157Test {
protected:
    // The physical classification is what places an account under a title. Account 6 has "11" on
    // purpose: it begins with "1" but is not under "1.".
    void SetUp() override
    {
        I157Test::SetUp();
        // 1 title over 2 and 3 (3 a title over 4), 5 outside it.
        preparacao(10, 1,
                   {{1, "A", "1", 0, 1, "0,00", "D"},
                    {2, "A.1", "1.1", 1, 1, "10,00", "D"},
                    {3, "A.2", "1.2", 0, 1, "0,00", "D"},
                    {4, "A.2.1", "1.2.1", 1, 1, "5,00", "C"},
                    {5, "B", "2", 1, 2, "7,00", "C"},
                    {6, "C", "11", 1, 2, "1,00", "C"}});
        // The routine is called by name, so it must be registered before the first call.
        TPLANOS_TPLA_I157MGR::RegistraProcedimento();
    }
};

TEST_P(MapeamentoI157, TheRoutineAnswersEveryOldAccountWithItsMappingInTheGridsColumns)
{
    // The arguments are preparation, old account, chart, new account, participant, whether to
    // carry the account downwards, and the old account's physical classification.
    TPLANOS_TPLA_I157MGR::updateContaPreparacao(nullptr, 1, 2, 10, kClientes, kSete, false, QStringLiteral("1.1"));
    const ResultRows r = StoredProcedures::call(QStringLiteral("zorv_sp_retorna_contas_i157"), conn(), {10, 1});
    // The grids depend on these names and on their order, so a new column has to be added here as
    // well.
    EXPECT_EQ(r.columns, (QStringList{"BDCODTPLAI157", "BDCTALONI157", "BDNOMCTAI157", "BDTIPCTA", "BDCODGRUPOCTA",
                                      "BDVALOR_ORIGINAL", "BDDEBCRE_ORIGINAL", "BDCTALON_FISICO", "BDPARTICIPANTE",
                                      "BDCODTPLA", "BDCTALON", "BDNOMCTA", "BDCODTER", "BDNOMETER"}));
    ASSERT_EQ(r.size(), 6);
    // Row 1 is the second row, old account 2. Row 0 is account 1, which has no mapping and must
    // still appear, with nulls in the columns of the new account.
    EXPECT_EQ(r.value(1, "BDCTALONI157").toString(), QStringLiteral("A.1"));
    EXPECT_EQ(r.value(1, "BDCTALON").toString(), QStringLiteral("1.1.02"));
    EXPECT_EQ(r.value(1, "BDNOMETER").toString(), QStringLiteral("Cliente 7"));
    EXPECT_EQ(Currency::fromRaw(r.value(1, "BDVALOR_ORIGINAL").toLongLong()), R("10,00"));
    EXPECT_TRUE(r.value(0, "BDCODTPLA").isNull());
    EXPECT_TRUE(r.value(0, "BDNOMCTA").isNull());
    // Another preparation or chart sees none of these rows.
    EXPECT_EQ(StoredProcedures::call(TPLANOS_TPLA_I157MGR::Procedimento(), conn(), {10, 2}).size(), 0);
    // The routine takes chart and preparation; a call with one argument must fail instead of
    // answering for every preparation.
    EXPECT_THROW(StoredProcedures::call(TPLANOS_TPLA_I157MGR::Procedimento(), conn(), {10}), EDatabase);
}

TEST_P(MapeamentoI157, TheGridsRowsAreOrderedOnlyByOneOfTheirColumns)
{
    // One mapping is written so that the count at the end has a row to protect.
    TPLANOS_TPLA_I157MGR::updateContaPreparacao(nullptr, 1, 6, 10, kCaixa, 0, false, QStringLiteral("11"));
    auto ordem = [&](const QString &coluna) {
        const TConsultaI157 q = TPLANOS_TPLA_I157MGR::GetSQLGrade(conn(), 10, 1, coluna);
        QSqlQuery rows = Sql::query(conn(), q.sql, q.params);
        QStringList out;
        while (rows.next())
            out << rows.value("BDCODTPLAI157").toString();
        // Checked for every order, since changing the sort must not change the columns the grid
        // expects.
        EXPECT_EQ(rows.record().count(), TPLANOS_TPLA_I157MGR::ColunasGrade().size());
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(ordem(QStringLiteral("BDCTALONI157")), QStringLiteral("1 2 3 4 5 6"));
    // The name is accepted in lower case. The order is by amount without the side: 0, 0, 1, 5, 7
    // and 10, so 5,00 C comes before 7,00 C and 10,00 D comes last.
    EXPECT_EQ(ordem(QStringLiteral("bdsaldo")), QStringLiteral("1 3 6 4 5 2"));
    // Classifications are sorted as text, which puts "11" (account 6) before "2" (account 5).
    EXPECT_EQ(ordem(QStringLiteral("BDCTALON_FISICO")), QStringLiteral("1 2 3 4 6 5"));
    // Anything else is not a column of the grid: the default order.
    EXPECT_EQ(ordem(QStringLiteral("BDSALDO; DELETE FROM PLANOS_TPLA_I157")), QStringLiteral("1 2 3 4 5 6"));
    EXPECT_EQ(count(QStringLiteral("PLANOS_TPLA_I157")), 1);
}

TEST_P(MapeamentoI157, SavingAnAccountReplacesTheRowAndAnEmptyAccountLeavesTheOldAccountUnprepared)
{
    TPLANOS_TPLA_I157MGR::updateContaPreparacao(nullptr, 1, 5, 10, kClientes, kSete, false, QStringLiteral("2"));
    EXPECT_EQ(mapeamento(10, 1), QStringList{"5>13/7"});
    // The grid saves a new account with no participant: the participant goes.
    TPLANOS_TPLA_I157MGR::updateContaPreparacao(nullptr, 1, 5, 10, kFornecedores, 0, false, QStringLiteral("2"));
    EXPECT_EQ(mapeamento(10, 1), QStringList{"5>21/-"});
    // A participant has no meaning without an account, so kSete is dropped too. The row itself
    // stays, with both columns null.
    TPLANOS_TPLA_I157MGR::updateContaPreparacao(nullptr, 1, 5, 10, 0, kSete, false, QStringLiteral("2"));
    EXPECT_EQ(mapeamento(10, 1), QStringList{"5>-/-"});
}

TEST_P(MapeamentoI157, ATitleCarriesItsAccountToTheAccountsUnderItThatHaveNone)
{
    // Account 4 gets its own account before the title is saved; it is the one that must not be
    // overwritten.
    TPLANOS_TPLA_I157MGR::updateContaPreparacao(nullptr, 1, 4, 10, kBanco, 0, false, QStringLiteral("1.2.1"));
    // The flag is on and the classification is "1", so the accounts whose classification begins
    // with "1." are reached, at whatever depth, titles included.
    TPLANOS_TPLA_I157MGR::updateContaPreparacao(nullptr, 1, 1, 10, kCaixa, 0, true, QStringLiteral("1"));
    // 2 and 3 take it, 4 keeps its own, 5 and "11" (not under "1.") stay out.
    EXPECT_EQ(mapeamento(10, 1), (QStringList{"1>11/-", "2>11/-", "3>11/-", "4>12/-"}));
    // Clearing the title clears only the title.
    TPLANOS_TPLA_I157MGR::updateContaPreparacao(nullptr, 1, 1, 10, 0, 0, true, QStringLiteral("1"));
    EXPECT_EQ(mapeamento(10, 1), (QStringList{"1>-/-", "2>11/-", "3>11/-", "4>12/-"}));
}

TEST_P(MapeamentoI157, CostCentresAreMappedOntoThePreparationsPlan)
{
    // The set-up stores no cost-centre plan. The query is expected to return this 5 in each row,
    // mapped or not.
    Sql::exec(conn(), QStringLiteral("UPDATE TPLANO_PADRAO_ECD_I157 SET BDCODCENTRO = 5"));
    for (const auto &[cod, cl] : {std::pair{1, "CC1"}, std::pair{2, "CC2"}})
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO CENTROS_TPCC_ECD_I157 (BDCODPLAPADRAO, BDCODPLAPADRAOI157, BDCODTPCC, "
                                 "BDCTALON, BDNOMCTA) VALUES (10, 1, ?, ?, 'Velho')"),
                  {cod, QString::fromLatin1(cl)});
    TCENTROS_TPCC_I157MGR::updatePreparacao(nullptr, 1, 10, kPlanoCC, 2, 11);
    // Saves old centre 2 a second time. The row must be replaced, not added to: centre 10 remains
    // and the table holds one row.
    TCENTROS_TPCC_I157MGR::updatePreparacao(nullptr, 1, 10, kPlanoCC, 2, 10);
    const TConsultaI157 q = TCENTROS_TPCC_I157MGR::GetSQLConsulta(10, 1);
    // Every marker in the statement needs its parameter; a mismatch is easier to understand here
    // than as a failed query below.
    EXPECT_EQ(Sql::positionalPlaceholders(q.sql), q.params.size());
    QSqlQuery rows = Sql::query(conn(), q.sql, q.params);
    QStringList got;
    auto t = [&](const char *col) {
        const QVariant v = rows.value(QString::fromLatin1(col));
        return v.isNull() ? QStringLiteral("-") : v.toString();
    };
    while (rows.next())
        got << QStringLiteral("%1 %2 %3 %4").arg(t("BDCTALONI157"), t("BDCODTPCC"), t("BDCTALON"), t("BDCODCENTRO"));
    // CC1 was never mapped and is still listed, with dashes for the missing centre, so the user
    // can see what is left to do.
    EXPECT_EQ(got, (QStringList{"CC1 - - 5", "CC2 10 1.01 5"}));
    EXPECT_EQ(count(QStringLiteral("CENTROS_TPCC_I157")), 1);
}

TEST_P(MapeamentoI157, SearchKindsListThePreparationsOfTheMastersChartOrCompany)
{
    // A header without accounts in another chart, to show that the master value really filters.
    preparacao(20, 4, {});
    Sql::exec(conn(), QStringLiteral("INSERT INTO EMPRESAS_ECD_I157 (BDCODEMP, BDCODPLAPADRAOI157, BDNOME) "
                                     "VALUES (1, 3, 'Incorporadora')"));
    // Builds the statement the way a search does, from kind and master value, and lists code and
    // name of what it finds.
    auto codigos = [&](TTipoCodigo kind, const QVariant &master) {
        const LookupStatement st = lookupStatement(lookupKind(kind), master);
        QSqlQuery q = Sql::query(conn(), st.sql, st.params);
        QStringList out;
        while (q.next())
            out << q.value("BDCODPLAPADRAOI157").toString() + QLatin1Char(' ') + q.value("BDNOME").toString();
        return out;
    };
    EXPECT_EQ(codigos(tcPreparacaoECDI157, 10), QStringList{"1 Prep 1"});
    EXPECT_EQ(codigos(tcPreparacaoECDI157, 20), QStringList{"4 Prep 4"});
    EXPECT_EQ(codigos(tcPrepIncorporadora, 1), QStringList{"3 Incorporadora"});
    // Company 2 has no preparation, so the one of company 1 must not appear.
    EXPECT_TRUE(codigos(tcPrepIncorporadora, 2).isEmpty());
}

ZORV_ON_EACH_BACKEND(MapeamentoI157);

} // namespace
