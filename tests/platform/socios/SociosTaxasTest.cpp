// Withholding on payments to partners: the partner's kind, the dated rate
// rows, the monthly threshold, and the quota competence window.

#include "tests/platform/socios/SociosFixture.h"

#include "platform/accounting/TEmpresas_TSoc_CotasMGR.h"

namespace zorv {
namespace {

// Parameterised on the database backend, so each TEST_P here runs once for every backend named by
// the registration at the end. Those tests share the rows written in SetUp and may add their own
// on top.
class SociosTaxasTest : public SociosFixture {
protected:
    // Partners 1, 3 and 4 used below are not created here; only 6 and 7 are added.
    void SetUp() override
    {
        // The base goes first because the statements below already use its connection and tables.
        SociosFixture::SetUp();
        // The rule is tested on rows of its own, not on the seeded law.
        Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_ALIQUOTA_IRRF_SOCIO WHERE BDTIPO = 0"));
        // Rates are stored as percentages, while RetornaTaxaIrrfSocioEmp answers with a fraction:
        // the 10 written here comes back as 0.1. A row has a start date and no end date, so it
        // stays in force until a later row of the same kind and partner type begins.
        insereAliquota(0, tsPessoaFisica, QDate(2026, 1, 1), sociosR("50000.00"), Currency(10));
        insereAliquota(0, tsPessoaFisica, QDate(2027, 1, 1), sociosR("60000.00"), Currency(12));
        // With a threshold of zero the smallest positive amount is already above it, so 0.01 paid
        // abroad yields the full 0.25.
        insereAliquota(0, tsExterior, QDate(2026, 1, 1), Currency(), Currency(25));
        // A partner abroad by city only, and a legal entity abroad.
        Sql::exec(conn(), QStringLiteral("INSERT INTO EMPRESAS_TSOC (BDCODEMP, BDCODSOC, BDCGCCEISOC, BDEXTERIORSOC, BDCODCID) "
                                         "VALUES (1, 6, '222.333.444-55', 'FALSE', 999999)"));
        // The two partners isolate the two signs of being abroad. Partner 6 has the flag off and
        // city 999999; partner 7 has the flag on and the same city, 3550308, that the domestic
        // cases use. The flag text also differs in letter case between the rows.
        Sql::exec(conn(), QStringLiteral("INSERT INTO EMPRESAS_TSOC (BDCODEMP, BDCODSOC, BDCGCCEISOC, BDEXTERIORSOC, BDCODCID) "
                                         "VALUES (1, 7, '12.345.678/0001-90', 'true', 3550308)"));
    }
};

// Zero is the answer for several unrelated situations, among them a missing partner, an invalid
// date and an amount at the threshold. A caller therefore cannot tell from the rate alone why
// nothing is withheld.
TEST_P(SociosTaxasTest, TaxaDoReciboPorTipoDeSocioDataELimite)
{
    TSociosMGR *m = novoSociosMgr();
    // Amounts and rates are kept as text and converted by sociosR, so the one-cent step across the
    // threshold is never written as a floating-point literal.
    struct Caso {
        int cidadeEmpresa, socio;
        const char *valor;
        QDate recibo;
        const char *taxa;
    } casos[] = {
        {3550308, 1, "60000.00", QDate(2025, 12, 31), "0"},         // resident individual: no row in force yet
        {3550308, 1, "50000.00", QDate(2026, 1, 1), "0"},           // at the threshold: nothing
        {3550308, 1, "50000.01", QDate(2026, 1, 1), "0.1"},         // above it
        {3550308, 1, "55000.00", QDate(2026, 12, 31), "0.1"},
        {3550308, 1, "55000.00", QDate(2027, 1, 1), "0"},           // the next row raised the threshold
        {3550308, 1, "60000.01", QDate(2027, 1, 1), "0.12"},
        {3550308, 3, "900000.00", QDate(2026, 3, 1), "0"},          // legal entity: no row
        {3550308, 4, "0.01", QDate(2026, 3, 1), "0.25"},            // abroad by the register's flag
        {3550308, 4, "0.01", QDate(2025, 12, 31), "0"},
        {3550308, 6, "100.00", QDate(2026, 3, 1), "0.25"},          // abroad by the city
        {3550308, 7, "100.00", QDate(2026, 3, 1), "0.25"},          // abroad first, whatever the document
        {999999, 1, "60000.00", QDate(2026, 3, 1), "0"},            // company abroad: nothing withheld
        {999999, 4, "60000.00", QDate(2026, 3, 1), "0"},
        {3550308, 99, "60000.00", QDate(2026, 3, 1), "0"},          // no such partner
        {3550308, 1, "60000.00", QDate(), "0"},                     // no receipt date
    };
    // All cases share one assertion, so the streamed city, partner, amount and date are what
    // identify a failing row.
    for (const Caso &k : casos)
        EXPECT_EQ(m->RetornaTaxaIrrfSocioEmp(k.cidadeEmpresa, 1, k.socio, sociosR(k.valor), k.recibo), sociosR(k.taxa))
            << "cidade " << k.cidadeEmpresa << " sócio " << k.socio << " " << k.valor << " "
            << k.recibo.toString(Qt::ISODate).toStdString();
}

// A row whose rate is zero must count as the row in force, and must not be skipped in favour of an
// older one with a positive rate.
TEST_P(SociosTaxasTest, TaxaZeroNaTabelaNaoRetem)
{
    insereAliquota(0, tsPessoaJuridica, QDate(2026, 1, 1), Currency(), Currency());
    // From 1 June this row replaces the 10 per cent row of January. One million is above its zero
    // threshold, yet zero per cent of it is nothing; on 31 May the January row still gives 0.1.
    insereAliquota(0, tsPessoaFisica, QDate(2026, 6, 1), Currency(), Currency());
    TSociosMGR *m = novoSociosMgr();
    EXPECT_EQ(m->RetornaTaxaIrrfSocioEmp(3550308, 1, 3, Currency(1000000), QDate(2026, 3, 1)), Currency());
    EXPECT_EQ(m->RetornaTaxaIrrfSocioEmp(3550308, 1, 1, Currency(1000000), QDate(2026, 6, 1)), Currency());
    EXPECT_EQ(m->RetornaTaxaIrrfSocioEmp(3550308, 1, 1, Currency(1000000), QDate(2026, 5, 31)), sociosR("0.1"));
}

// AliquotaIrrf takes no amount, so the threshold plays no part, and it returns the stored
// percentage: 10 here where the rate for a receipt is 0.1. The start date is inclusive, and a date
// before the first row or an invalid date gives zero.
TEST_P(SociosTaxasTest, AliquotaEmVigorPorTipoEData)
{
    // The interest-on-equity rows are the seeded ones (15 % then 17,5 %).
    struct Caso {
        // Kind 0 reads the rows written by SetUp, kind 1 the seeded ones.
        int tipo, tipoSocio;
        QDate data;
        const char *aliquota;
    } casos[] = {
        {1, tsPessoaFisica, QDate(2025, 12, 31), "15"},   {1, tsPessoaFisica, QDate(2026, 1, 1), "17.5"},
        {1, tsPessoaJuridica, QDate(2025, 12, 31), "15"}, {1, tsExterior, QDate(2026, 1, 1), "17.5"},
        {1, tsPessoaFisica, QDate(1995, 12, 31), "0"},    {0, tsPessoaFisica, QDate(2026, 12, 31), "10"},
        {0, tsPessoaFisica, QDate(2027, 1, 1), "12"},     {0, tsPessoaJuridica, QDate(2026, 1, 1), "0"},
        {1, tsPessoaFisica, QDate(), "0"},
    };
    for (const Caso &k : casos)
        EXPECT_EQ(TSociosMGR::AliquotaIrrf(conn(), k.tipo, k.tipoSocio, k.data), sociosR(k.aliquota))
            << k.tipo << "/" << k.tipoSocio << " " << k.data.toString(Qt::ISODate).toStdString();
}

// Being abroad, by flag or by city, is decided ahead of the document. After that the punctuated
// form of the document matters: 12.345.678/0001-90 is a legal entity even with spaces around it,
// while the same digits without punctuation, or an empty text, give an individual. City 0 does not
// count as abroad.
TEST(SociosRegras, TipoDoSocio)
{
    struct Caso {
        const char *documento;
        bool exterior;
        int cidade;
        TTipoSocio tipo;
    } casos[] = {
        {"123.456.789-09", false, 3550308, tsPessoaFisica},    {"12.345.678/0001-90", false, 3550308, tsPessoaJuridica},
        {" 12.345.678/0001-90 ", false, 0, tsPessoaJuridica},  {"12.345.678/0001-90", true, 3550308, tsExterior},
        {"123.456.789-09", false, 999999, tsExterior},         {"", false, 0, tsPessoaFisica},
        {"12345678000190", false, 3550308, tsPessoaFisica},
    };
    for (const Caso &k : casos)
        EXPECT_EQ(TSociosMGR::TipoSocio(QString::fromLatin1(k.documento), k.exterior, k.cidade), k.tipo) << k.documento;
}

// The result is text in every case. When both values are null the third argument is returned, and
// if that is omitted the word "null".
TEST(SociosRegras, FirstOrDefaultDaOPrimeiroPreenchido)
{
    EXPECT_EQ(TSociosMGR::FirstOrDefault(QVariant(11), QVariant(12)), QStringLiteral("11"));
    EXPECT_EQ(TSociosMGR::FirstOrDefault(QVariant(), QVariant(12)), QStringLiteral("12"));
    // A QVariant made from a type alone is valid but null, so a test for validity would wrongly
    // pick it over the 12.
    EXPECT_EQ(TSociosMGR::FirstOrDefault(QVariant(QMetaType::fromType<int>()), QVariant(12)), QStringLiteral("12"));
    EXPECT_EQ(TSociosMGR::FirstOrDefault(QVariant(0), QVariant(12)), QStringLiteral("0")); // 0 is a value
    EXPECT_EQ(TSociosMGR::FirstOrDefault(QVariant(), QVariant()), QStringLiteral("null"));
    EXPECT_EQ(TSociosMGR::FirstOrDefault(QVariant(), QVariant(), QStringLiteral("0")), QStringLiteral("0"));
    // A Currency is written with two decimals, hence 12.50 from 12.5.
    EXPECT_EQ(TSociosMGR::FirstOrDefault(QVariant::fromValue(sociosR("12.5")), QVariant()), QStringLiteral("12.50"));
}

// The function answers true when the competence lies outside the window. For a receipt on 15
// February 2026 the quarter ends in March, so 202602 to 202604 are accepted and 202601 and 202605
// are not. For December the upper end crosses into the next year, 202701.
TEST(SociosRegras, CompetenciaDeEnvioValeDoMesDoReciboAteOMesSeguinteAoTrimestre)
{
    struct Caso {
        QDate recibo;
        // Written as year times 100 plus month. Zero stands for a competence not given and is
        // never reported as outside.
        int competencia;
        bool fora;
    } casos[] = {
        {QDate(2026, 2, 15), 0, false},      {QDate(2026, 2, 15), 202601, true},  {QDate(2026, 2, 15), 202602, false},
        {QDate(2026, 2, 15), 202604, false}, {QDate(2026, 2, 15), 202605, true},  {QDate(2026, 1, 1), 202604, false},
        {QDate(2026, 3, 31), 202604, false}, {QDate(2026, 4, 1), 202604, false},  {QDate(2026, 4, 1), 202607, false},
        {QDate(2026, 4, 1), 202608, true},   {QDate(2026, 12, 10), 202701, false}, {QDate(2026, 12, 10), 202702, true},
        {QDate(2026, 11, 10), 202612, false}, {QDate(2026, 11, 10), 202610, true}, {QDate(2026, 2, 15), 202613, true},
        {QDate(), 202602, false},
    };
    for (const Caso &k : casos)
        EXPECT_EQ(TEmpresas_TSoc_CotasMGR::fControlaCompEnvio(k.recibo, k.competencia), k.fora)
            << k.recibo.toString(Qt::ISODate).toStdString() << " " << k.competencia;

    // From the screen's edits, through their texts.
    QObject recibo, competencia;
    // Plain QObjects are enough because the overload works from the "text" property, which
    // setProperty creates on the fly. The screen writes month before year, so 05/2026 matches
    // 202605 in the table above.
    auto testa = [&](const char *r, const char *c) {
        recibo.setProperty("text", QString::fromLatin1(r));
        competencia.setProperty("text", QString::fromLatin1(c));
        return TEmpresas_TSoc_CotasMGR::fControlaCompEnvio(&recibo, &competencia);
    };
    EXPECT_TRUE(testa("15/02/2026", "05/2026"));
    EXPECT_FALSE(testa("15/02/2026", "04/2026"));
    EXPECT_FALSE(testa("15/02/2026", "/"));       // competence left empty
    EXPECT_FALSE(testa("__/__/____", "05/2026")); // no receipt date
    // The competence edit still holds 05/2026 from the previous call, so the absent receipt edit
    // alone decides the result.
    EXPECT_FALSE(TEmpresas_TSoc_CotasMGR::fControlaCompEnvio(nullptr, &competencia));
}

// Only the TEST_P cases need this registration; the SociosRegras tests call static functions
// without a connection and run once.
ZORV_ON_EACH_BACKEND(SociosTaxasTest);

} // namespace
} // namespace zorv
