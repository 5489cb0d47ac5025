// The sample's partners and what paying them needs: quotas that make up
// the capital, register accounts that exist and fit their side, a TJLP
// series, a health-plan entry, and a base account whose formula gives the
// year's profit, with or without the year-end closing.

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/DemoSocios.h"
#include "platform/accounting/TParserZorvanta.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/Documentos.h"
#include "platform/rtl/Periods.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/TestDatabase.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Ending in December makes the sample cover January to December 2026. The fixed 2026 dates, the
// first quota month and the 24 index months below all depend on this value.
constexpr int kDemoSociosUltimoMes = 202612;

// A classification compared level by level as numbers ("4.10" after "4.9").
bool demoSociosAntes(const QString &a, const QString &b)
{
    // As text "4.10" would sort before "4.9", because "1" comes before "9". Split into levels, 10
    // is compared with 9 and comes after it.
    const QStringList x = a.split(QLatin1Char('.')), y = b.split(QLatin1Char('.'));
    // The first level that differs decides, and deeper levels are not looked at.
    for (qsizetype i = 0; i < std::min(x.size(), y.size()); ++i)
        if (x[i].toInt() != y[i].toInt())
            return x[i].toInt() < y[i].toInt();
    // With all shared levels equal, the shorter one comes first, so "4.1" precedes "4.1.1". Two
    // equal classifications give false, which makes a repeated neighbour in the chart fail too.
    return x.size() < y.size();
}

TEST(DemoSociosChart, AddedAccountsKeepOlderCodesAndSitInClassificationOrder)
{
    const auto chart = DemoDatabase::chart();
    const demoSocios::ContasSocios k = demoSocios::contas();
    QHash<int, DemoAccount> porCodigo;
    for (std::size_t i = 0; i < chart.size(); ++i) {
        porCodigo.insert(chart[i].code, chart[i]);
        if (i > 0) {
            EXPECT_TRUE(demoSociosAntes(chart[i - 1].classification, chart[i].classification))
                << chart[i - 1].classification.toStdString() << " before " << chart[i].classification.toStdString();
        }
    }
    // The accounts the sample had before keep their codes: the added ones
    // come after the last of them ("Bens em Comodato").
    const int ultimaAntiga = [&] {
        for (const DemoAccount &a : chart)
            if (a.classification == QLatin1String("5.1.1.01.002"))
                return a.code;
        return 0;
    }();
    // The search gives 0 when the account is not found. Stopping here keeps that 0 from making
    // every account below look newly added.
    ASSERT_GT(ultimaAntiga, 280);
    // What one role must be: its account code, the account group it belongs to, and whether it was
    // added after the older accounts.
    struct Caso {
        int conta;
        int grupo;
        bool nova;
    };
    // Groups are 0 asset, 1 liability, 2 equity and 4 expense. The last column is true where the
    // code must be greater than that of the last older account.
    const Caso casos[] = {
        {k.lucrosAcumulados, 2, false}, {k.resultadoExercicio, 2, false}, {k.baseLucro, 2, true},
        {k.lucrosADistribuir, 1, false}, {k.dividendosAPagar, 1, true},  {k.convenios, 1, true},
        {k.irrfDistribuicao, 1, true},   {k.irACompensar, 0, true},      {k.capital, 2, false},
        {k.despesaJcp, 4, true},         {k.jcpAPagar, 1, false},        {k.irrfJcp, 1, true},
    };
    QSet<int> vistas;
    for (const Caso &c : casos) {
        // Checked first because the lookup on the next line would quietly insert an empty account
        // for an unknown code.
        ASSERT_TRUE(porCodigo.contains(c.conta));
        const DemoAccount &a = porCodigo[c.conta];
        EXPECT_EQ(a.kind, 1) << a.classification.toStdString();
        EXPECT_EQ(a.group, c.grupo) << a.classification.toStdString();
        // Compares in both directions: an older account must not have been renumbered past the
        // limit, and an added one must not have taken a code below it.
        EXPECT_EQ(a.code > ultimaAntiga, c.nova) << a.classification.toStdString();
        EXPECT_FALSE(vistas.contains(c.conta)) << "each role has its own account";
        vistas.insert(c.conta);
    }
}

// The rate may change only in January, April, July and October, and it has to stay within a narrow
// band over four years.
TEST(DemoSociosTJLP, MonthlyRatesConstantWithinAQuarter)
{
    // The month is a yyyymm number, so plain addition would run from 202412 to 202413. incMonth
    // goes on to 202501.
    for (int m = 202401; m <= 202712; m = incMonth(m, 1)) {
        const Currency t = demoSocios::taxaTJLP(m);
        EXPECT_GE(t, Currency::fromRaw(5500)) << m;
        EXPECT_LE(t, Currency::fromRaw(6000)) << m;
        // Skips the first month of each quarter: for 202404 (4 - 1) % 3 is 0, while 202405 gives 1
        // and is compared with 202404. January is always skipped, so m - 1 never crosses a year.
        if ((m % 100 - 1) % 3 != 0) {
            EXPECT_EQ(t, demoSocios::taxaTJLP(m - 1)) << m;
        }
    }
    // A series with one fixed rate would pass the whole loop, so one change between quarters is
    // required as well.
    EXPECT_NE(demoSocios::taxaTJLP(202601), demoSocios::taxaTJLP(202604)) << "the rate moves between quarters";
}

// Creates the full 2026 sample for each test and offers two independent ways to the year's profit:
// summing the entries in SQL, and running the base account's formula. The last test compares them.
class DemoSociosBanco : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        DemoDatabase::create(conn(), kDemoSociosUltimoMes);
    }
    void TearDown() override
    {
        ConfereSaldos(conn());
        DbBackendTest::TearDown();
    }
    int inteiro(const QString &sql, const QVariantList &p = {}) { return Sql::scalar(conn(), sql, p).toInt(); }
    Currency moeda(const QString &sql, const QVariantList &p = {}) { return moedaDaColuna(Sql::scalar(conn(), sql, p)); }

    // The year's profit of the head office from its entries, closings left out.
    Currency lucroPelosLancamentos()
    {
        // The closing entries bring the result accounts to zero. Counted in, they would cancel the
        // very profit being measured.
        const int zeramento = TTiposLancamentos::getCodigoTipoLancamento(tlZeramento);
        Currency lucro;
        // Two passes over the same entries, one by the credited account and one by the debited
        // account. With 100 credited to a result account and 30 debited to another, the passes
        // give +100 and -30, so the profit is 70. An entry with result accounts on both sides
        // cancels itself out.
        for (const auto &[coluna, sinal] : {std::pair{QStringLiteral("BDCREDITO"), 1}, std::pair{QStringLiteral("BDDEBITO"), -1}}) {
            // coluna comes from the two names above.
            const Currency v = moeda(QStringLiteral("SELECT COALESCE(SUM(L.BDVALOR), 0) FROM ZORV_EMPRESAS_TLAN L "
                                                    "JOIN PLANOS_TPLA P ON P.BDCODPLAPADRAO = ? AND P.BDCODTPLA = L.%1 "
                                                    "WHERE L.BDCODEMP = ? AND L.BDTIPOLAN <> ? AND P.BDGRUPOCTA IN (3, 4) "
                                                    "AND L.BDDATA BETWEEN ? AND ?")
                                         .arg(coluna),
                                     {DemoDatabase::kChart, demoSocios::kEmpresa, zeramento,
                                      Dialect::dateValue(QDate(2026, 1, 1)), Dialect::dateValue(QDate(2026, 12, 31))});
            lucro += sinal > 0 ? v : -v;
        }
        return lucro;
    }

    // The base account's formula as the distribution reads it: credits
    // minus debits of the period (an equity account).
    Currency lucroPelaFormula(bool ignoraZeramento)
    {
        const QString formula =
            Sql::scalar(conn(), QStringLiteral("SELECT BDFORMULA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                        {DemoDatabase::kChart, demoSocios::contas().baseLucro})
                .toString();
        // The parser gets the test's connection directly, so this helper does not need a default
        // connection to be set.
        TParserZorvanta p(nullptr, nullptr, &conn());
        p.DREFields.bdCODEMP = QString::number(demoSocios::kEmpresa);
        p.DREFields.bdDATINI = QDate(2026, 1, 1);
        p.DREFields.bdDATFIN = QDate(2026, 12, 31);
        p.CalcParams.Contabilizacao = 1;
        // Company and period are the same as in lucroPelosLancamentos, otherwise the two results
        // could not be compared. The last argument decides whether closing entries are left out.
        p.setSaldo(nullptr, p.DREFields.bdCODEMP, QString(), p.DREFields.bdDATINI, p.DREFields.bdDATFIN, 1, ignoraZeramento);
        p.SetSource(formula);
        // The same formula is run twice, and only the calculation type changes: first the credits
        // of the period, then the debits.
        p.CalcParams.Tipo_Calculo = psCreAtu;
        const Currency creditos = p.Run();
        p.CalcParams.Tipo_Calculo = psDebAtu;
        const Currency debitos = p.Run();
        // Absolute values make the result independent of the sign each run returns: credits of 900
        // and debits of 650 give 250, even if the debits come back as -650.
        return creditos.abs() - debitos.abs();
    }
};

TEST_P(DemoSociosBanco, PartnersHoldTheWholeCapitalWithTheirAccounts)
{
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDNOMCID FROM TCIDADE WHERE BDCODCID = 999999")).toString(),
              QStringLiteral("EXTERIOR"));

    // Eleven months before 202612 is 202601, the month under which the quotas must be registered.
    const int primeiroMes = incMonth(kDemoSociosUltimoMes, -11);
    EXPECT_EQ(moeda(QStringLiteral("SELECT SUM(BDPERCCOTA) FROM EMPRESAS_TSOCCOTAS WHERE BDCODEMP = ? AND BDREFCOTA = ?"),
                    {demoSocios::kEmpresa, primeiroMes}),
              Currency(100));
    // There is no month filter here, so a second set of quotas in a later month would be added in
    // and break the total.
    EXPECT_EQ(moeda(QStringLiteral("SELECT SUM(BDVALORCOTA) FROM EMPRESAS_TSOCCOTAS WHERE BDCODEMP = ?"), {demoSocios::kEmpresa}),
              Currency(500000))
        << "the quotas are the capital the opening entry pays in";

    // Every partner as the grids read it: the name in force, a valid
    // document, a participant, and register accounts that are analytic
    // accounts of the chart, on the side their role needs.
    const demoSocios::ContasSocios k = demoSocios::contas();
    // The inner join drops a partner without a name in force, which the count of three at the end
    // notices. The left join keeps a partner without a participant, whose document then comes back
    // empty and fails. The checks below use column positions, so the order of this list matters.
    QSqlQuery q = Sql::query(conn(),
                             QStringLiteral("SELECT S.BDCODSOC, R.BDNOMSOC, S.BDCGCCEISOC, S.BDCODCTA, S.BDCODTER, S.BDCODCTACONV, "
                                            "S.BDIRRETIDO, S.BDIRACOMPENSAR, S.BDJUROSSOBCAP, S.BDTERJUROSSOBCAP, T.BDCGCTER "
                                            "FROM EMPRESAS_TSOC S JOIN VW_EMPRESAS_TSOC_REF R "
                                            "ON R.BDCODEMP = S.BDCODEMP AND R.BDCODSOC = S.BDCODSOC "
                                            "LEFT JOIN TTERCEIRO T ON T.BDCODTER = S.BDCODTER "
                                            "WHERE S.BDCODEMP = ? ORDER BY S.BDCODSOC"),
                             {demoSocios::kEmpresa});
    int socios = 0, cpfs = 0, cnpjs = 0;
    // Gives type, group and participant flag of a chart account. An unknown account gives -1 for
    // each, because zeros could pass for a valid asset account with no participant.
    auto grupoAnalitica = [&](int conta) {
        QSqlQuery a = Sql::query(conn(), QStringLiteral("SELECT BDTIPCTA, BDGRUPOCTA, BDPARTICIPANTE FROM PLANOS_TPLA "
                                                        "WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                                 {DemoDatabase::kChart, conta});
        if (!a.next())
            return std::tuple{-1, -1, -1};
        return std::tuple{a.value(0).toInt(), a.value(1).toInt(), a.value(2).toInt()};
    };
    // Read whole before the accounts are looked up (one statement at a time).
    std::vector<QVariantList> linhas;
    while (q.next()) {
        QVariantList l;
        for (int i = 0; i < 11; ++i)
            l << q.value(i);
        linhas.push_back(l);
    }
    for (const QVariantList &l : linhas) {
        ++socios;
        const QString nome = l[1].toString();
        const QString documento = l[2].toString();
        SCOPED_TRACE(nome.toStdString());
        EXPECT_FALSE(nome.isEmpty());
        // A formatted CNPJ has 18 characters and a formatted CPF 14, so the length tells companies
        // from people.
        if (documento.size() == 18) {
            EXPECT_TRUE(cnpjValido(documento));
            ++cnpjs;
        } else {
            EXPECT_TRUE(cpfValido(documento));
            ++cpfs;
        }
        EXPECT_EQ(l[10].toString(), documento) << "the partner is its own participant";
        // Interest on equity is tied to the same participant as the partner itself.
        EXPECT_EQ(l[9].toInt(), l[4].toInt());
        // column -> group (0 asset, 1 liability, 4 expense), participant required
        const struct {
            // Columns 3 and 5 to 8 of the query above hold the partner's accounts. Only 3 and 8
            // must require a participant.
            int coluna, grupo, participante;
        } papeis[] = {{3, 1, 1}, {5, 1, 0}, {6, 1, 0}, {7, 0, 0}, {8, 1, 1}};
        for (const auto &p : papeis) {
            const auto [tipo, grupo, participante] = grupoAnalitica(l[p.coluna].toInt());
            EXPECT_EQ(tipo, 1) << "column " << p.coluna;
            EXPECT_EQ(grupo, p.grupo) << "column " << p.coluna;
            EXPECT_EQ(participante, p.participante) << "column " << p.coluna;
        }
        // The group alone would accept another liability or asset account, so the two tax columns
        // must also name the exact account.
        EXPECT_EQ(l[6].toInt(), k.irrfDistribuicao);
        EXPECT_EQ(l[7].toInt(), k.irACompensar);
    }
    // Also guards the loop: with no partners read, none of its checks would have run.
    EXPECT_EQ(socios, 3);
    EXPECT_EQ(cpfs, 2);
    EXPECT_EQ(cnpjs, 1);
    // These two roles are not compared with any partner column above, so their groups are looked
    // up directly.
    EXPECT_EQ(std::get<1>(grupoAnalitica(k.despesaJcp)), 4);
    EXPECT_EQ(std::get<1>(grupoAnalitica(k.irrfJcp)), 1);
}

TEST_P(DemoSociosBanco, HealthPlanTJLPAndTheTaxOfInterestOnEquity)
{
    // A missing entry would read as 0, so this also proves that the health-plan entry exists under
    // its fixed key.
    EXPECT_EQ(inteiro(QStringLiteral("SELECT BDCODSOC FROM QJF_EMP_TLAN_PLASAUDE WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                      {demoSocios::kEmpresa, demoSocios::kLancamentoPlanoSaude}),
              demoSocios::kSocioPessoaFisica);
    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(*) FROM QJF_EMP_TLAN_PLASAUDE_DEP WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                      {demoSocios::kEmpresa, demoSocios::kLancamentoPlanoSaude}),
              2);
    // 119830 cents are 1,198.30, added up over the dependants' rows of the whole company.
    EXPECT_EQ(moeda(QStringLiteral("SELECT SUM(BDVALORPLANO) FROM QJF_EMP_TLAN_PLASAUDE_DEP WHERE BDCODEMP = ?"),
                    {demoSocios::kEmpresa}),
              Currency::fromCents(119830));

    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDSIGLAIND FROM TINDICES WHERE BDCODIND = ?"), {demoSocios::kIndiceTJLP})
                  .toString(),
              QStringLiteral("TJLP"));
    // A value for every month of the sample year and the year before, as registered.
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDREFIND, BDVALIND FROM TINDVAL WHERE BDCODIND = ? ORDER BY BDREFIND"),
                             {demoSocios::kIndiceTJLP});
    // The expected month moves on by one for each row read in order, so a gap or a repeated month
    // shows up at the first row out of step.
    int esperado = 202501, meses = 0;
    while (q.next()) {
        EXPECT_EQ(q.value(0).toInt(), esperado);
        EXPECT_EQ(moedaDaColuna(q.value(1)), demoSocios::taxaTJLP(esperado)) << esperado;
        esperado = incMonth(esperado, 1);
        ++meses;
    }
    // January 2025 to December 2026 is 24 months. Without this count, a series that stops early or
    // is empty would pass.
    EXPECT_EQ(meses, 24);

    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(*) FROM TIMPOSTO WHERE BDCODIMP = 1")), 1);
}

// The formula must agree with the entries whether or not it sees the closing.
TEST_P(DemoSociosBanco, BaseAccountGivesTheYearsProfitWithOrWithoutTheClosing)
{
    // The sample's year is closed on 31/12: its result accounts end at
    // zero and "Resultado do Exercício" holds the profit.
    const Currency lucro = lucroPelosLancamentos();
    // With a profit of zero, a formula that finds nothing would match as well and the comparisons
    // would prove little.
    ASSERT_TRUE(lucro.isPositive()) << lucro;
    EXPECT_EQ(lucroPelaFormula(false), lucro);
    EXPECT_EQ(lucroPelaFormula(true), lucro);
    // The stored formula must also pass the parser's own validation against the chart, besides
    // giving the right number.
    EXPECT_TRUE(TParserZorvanta(nullptr, nullptr, &conn())
                    .ValidaFormula(Sql::scalar(conn(), QStringLiteral("SELECT BDFORMULA FROM PLANOS_TPLA WHERE BDCODTPLA = ?"),
                                               {demoSocios::contas().baseLucro})
                                       .toString(),
                                   DemoDatabase::kChart)
                    .valido());
}

ZORV_ON_EACH_BACKEND(DemoSociosBanco);

} // namespace
