// The trial balance's report functions: their declarations, the account and
// group balances read from the balance clone, amounts in words, dates, the
// user variables and the cost-centre levels read from the database.

#include "statements/BalanceteFuncoes.h"
#include "statements/RelatoriosBalancete.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/Sql.h"
#include "platform/report/FuncoesReportGerador.h"
#include "platform/report/ReportEngine.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

// --- declarations ----------------------------------------------------------------------------------------------------

TEST(BalanceteFuncoesDeclaracoes, TheSeventeenFunctionsInOrderWithTheirCategories)
{
    // The size is asserted before anything is indexed, because the loop and the checks on f[13]
    // and f[14] below read fixed positions.
    const QList<DeclaracaoFuncaoBalancete> f = TBalanceteFuncoes::FuncoesBalancete();
    ASSERT_EQ(f.size(), 17);
    // Position is part of the contract here. A function inserted in the middle shifts the category
    // range tested in the loop and the single entries f[0], f[4], f[6], f[13] and f[14] checked
    // after it.
    const char *nomes[] = {"getNiveisCC", "GetTributacao", "ValorAtivo",  "ValorPassivo", "ResultadoExercicio",
                           "SALANT_CTA",  "SALATU_CTA",    "SALMOV_CTA",  "SALDEB_CTA",   "SALCRE_CTA",
                           "SALANT_FOR",  "SALATU_FOR",    "SALMOV_FOR",  "GER_EXTENSO",  "NumeroLivroDiario",
                           "DataInicial", "DataFinal"};
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(nomes[i]);
        // The name is parsed out of the declaration text and compared with its case, so
        // getNiveisCC has to keep its small initial letter.
        EXPECT_EQ(parseFunctionDeclaration(f[i].declaracao).name, QString::fromLatin1(nomes[i]));
        // Positions 5 to 12 run from SALANT_CTA to SALMOV_FOR. GER_EXTENSO at 13 falls outside and
        // goes back to the QZM category.
        const bool contabilidade = i >= 5 && i <= 12;
        EXPECT_EQ(f[i].categoria, contabilidade ? QStringLiteral("Contabilidade") : QStringLiteral("QZM"));
        EXPECT_FALSE(f[i].descricao.isEmpty());
    }
    EXPECT_EQ(f[0].declaracao, QStringLiteral("function getNiveisCC(prCODPLAPADRAO: integer; prContaCC: string): string;"));
    // Declarations are compared as literal text: this one has no closing semicolon, while the one
    // at position 0 has it.
    EXPECT_EQ(f[6].declaracao, QStringLiteral("function SALATU_CTA(Conta: Variant): String"));
    EXPECT_EQ(f[14].descricao, QStringLiteral("Retorna o número preenchido no campo \"Número livro diário\"."));
    // The amount in words is described as what it is, not as a group balance.
    EXPECT_EQ(f[13].declaracao, QStringLiteral("function GER_EXTENSO(Value: Variant): String"));
    EXPECT_NE(f[13].descricao, f[4].descricao);
    EXPECT_TRUE(f[13].descricao.contains(QStringLiteral("extenso")));
}

TEST(BalanceteFuncoesDeclaracoes, TextGeneratorEntriesWithADeclarationUnderTheirAlternativeTexts)
{
    const QList<DeclaracaoFuncaoBalancete> ext = TBalanceteFuncoes::FuncoesExtenso();
    // The expected size is counted from the table itself, so adding an entry there needs no change
    // here. A null or an empty declaration does not count.
    int comDeclaracao = 0;
    for (const FuncaoReportGerador &g : WP_FUNCOES_REPORT_GERADOR_ZORV)
        comDeclaracao += (g.declaracao && *g.declaracao) ? 1 : 0;
    ASSERT_EQ(ext.size(), comDeclaracao);
    for (int i = 0; i < ext.size(); ++i) {
        // The same index reads both lists, which pairs them correctly as long as no table entry
        // without a declaration stands before one that has it.
        const FuncaoReportGerador &g = WP_FUNCOES_REPORT_GERADOR_ZORV[std::size_t(i)];
        SCOPED_TRACE(g.nome);
        EXPECT_EQ(ext[i].declaracao, QString::fromUtf8(g.declaracao));
        // A null or empty alternative category becomes an empty QString, and the entry then keeps
        // its normal category.
        const QString alt = QString::fromUtf8(g.categoriaAlternativa);
        EXPECT_EQ(ext[i].categoria, alt.isEmpty() ? QString::fromUtf8(g.categoria) : alt);
        // Every declaration is one the report engine reads.
        EXPECT_NO_THROW(parseFunctionDeclaration(ext[i].declaracao));
    }
    // Everything registers in one engine without a name clash.
    ReportEngine e;
    // The callback is a dummy that returns an invalid QVariant. Registration alone is under test,
    // so no function is called.
    for (const DeclaracaoFuncaoBalancete &d : TBalanceteFuncoes::Funcoes())
        e.addFunction(d.declaracao, d.categoria, [](const QString &, const QVariantList &) { return QVariant(); },
                      d.descricao);
    // Equal counts show that the engine kept one entry per declaration and merged or dropped none.
    EXPECT_EQ(int(e.functions().size()), TBalanceteFuncoes::Funcoes().size());
}

// --- balances from the clone ------------------------------------------------------------------------------------

// A report row: company, branch, cost centre.
ClientDataSet *principal(QObject *dono, int empresa, int filial, int cc)
{
    // The data set is created with dono as its owner, so the tests pass the raw pointer on and do
    // not delete it.
    auto *ds = new ClientDataSet(dono);
    ds->AddFieldDef(QStringLiteral("BDCODEMP"), FieldType::Integer);
    ds->AddFieldDef(QStringLiteral("BDCODEMPFILIAL"), FieldType::Integer);
    ds->AddFieldDef(QStringLiteral("BDCODTPCC"), FieldType::Integer);
    ds->CreateDataSet();
    // Values are matched to fields by position, in the order of the AddFieldDef calls above.
    ds->AppendRecord({empresa, filial, cc});
    ds->First();
    return ds;
}

// The balance clone as the data assembly builds it.
ClientDataSet *clone(QObject *dono)
{
    auto *ds = new ClientDataSet(dono);
    // The clone has no branch column. BDCODEMP holds either the company or the branch, depending
    // on the branch detail option, and the lookups have to pick the matching value from the report
    // row.
    ds->AddFieldDef(QStringLiteral("BDCODEMP"), FieldType::Integer);
    ds->AddFieldDef(QStringLiteral("BDCODTPCC"), FieldType::Integer);
    ds->AddFieldDef(QStringLiteral("BDCODCTA"), FieldType::Integer);
    ds->AddFieldDef(QStringLiteral("BDCTALON"), FieldType::String, 100);
    ds->AddFieldDef(QStringLiteral("BDGRPCTA"), FieldType::Integer);
    for (const char *c : {"BDSALDO_ATUAL", "BDMOVIMENTO", "BDSALDO_ANTERIOR", "BDSALDO_DEB", "BDSALDO_CRE"})
        ds->AddFieldDef(QString::fromLatin1(c), FieldType::Currency);
    ds->CreateDataSet();
    // Amounts are parsed from Brazilian text with a decimal comma, which keeps them exact instead
    // of passing through a double.
    auto c = [](const char *t) { return QVariant::fromValue(Currency::parse(QString::fromLatin1(t))); };
    // company 1 (no branch detail) and branch 2, cost centres 0 and 10.
    //        emp cc  cta  classif.   grp  atual        mov        anterior    deb         cre
    ds->AppendRecord({1, 0, 1, "1", 0, c("1300,00"), c("300,00"), c("1000,00"), c("500,00"), c("200,00")});
    // Account 11 repeats the figures of its title, account 1, in the same group 0. Adding up the
    // group would give 2.600,00, which is how the group test tells a sum from the first account.
    ds->AppendRecord({1, 0, 11, "1.1", 0, c("1300,00"), c("300,00"), c("1000,00"), c("500,00"), c("200,00")});
    // The columns agree with each other: -1000,00 before, plus 100,00 debit, minus 400,00 credit
    // gives -1300,00, and the movement is 100,00 - 400,00 = -300,00. Credit balances are negative.
    ds->AppendRecord({1, 0, 2, "2", 1, c("-1300,00"), c("-300,00"), c("-1000,00"), c("100,00"), c("400,00")});
    ds->AppendRecord({1, 0, 3, "3", 3, c("-2500,00"), c("-2500,00"), c("0"), c("0"), c("2500,00")});
    ds->AppendRecord({1, 0, 4, "4", 4, c("1800,50"), c("1800,50"), c("0"), c("1800,50"), c("0")});
    // the same account twice in a block (a participant split) adds up
    ds->AppendRecord({1, 10, 11, "1.1", 0, c("70,00"), c("70,00"), c("0"), c("70,00"), c("0")});
    ds->AppendRecord({1, 10, 11, "1.1", 0, c("30,00"), c("30,00"), c("0"), c("30,00"), c("0")});
    // branch 2: only revenue (no expense account)
    ds->AppendRecord({2, 0, 11, "1.1", 0, c("5,00"), c("5,00"), c("0"), c("5,00"), c("0")});
    ds->AppendRecord({2, 0, 3, "3", 3, c("-5,00"), c("-5,00"), c("0"), c("0"), c("5,00")});
    // Company, cost centre and account form the key of a balance lookup. The key is not unique, as
    // account 11 appears twice under company 1 and centre 10.
    ds->AddIndex(QStringLiteral("iPADRAO"), QStringLiteral("BDCODEMP;BDCODTPCC;BDCODCTA"));
    ds->SetIndexName(QStringLiteral("iPADRAO"));
    return ds;
}

class BalanceteFuncoesTest : public ::testing::Test {
protected:
    QString chama(const QString &nome, const QVariantList &params = {})
    {
        // A name that Responde does not answer fails the expectation but does not stop the test; r
        // stays invalid and the caller gets an empty string.
        QVariant r;
        EXPECT_TRUE(f.Responde(nome, params, r)) << nome.toStdString();
        return r.toString();
    }
    // Declared before f so that it is destroyed after it: members go in reverse order, and f holds
    // pointers to data sets owned by dono.
    QObject dono;
    TBalanceteFuncoes f;
};

TEST_F(BalanceteFuncoesTest, AccountBalancesOfTheCurrentRowsBlock)
{
    // Without branch detail the clone holds the row's company (1), not its
    // branch (2): the lookup compares the same column.
    f.setDados(principal(&dono, 1, 2, 0), clone(&dono));
    struct Caso {
        const char *funcao;
        int conta;
        const char *esperado;
    };
    // The lower-case salatu_cta shows that names are matched without regard to case, and account
    // 999, which has no row, shows that a missing account prints 0,00 and not an empty text.
    // Results carry the thousands point, so 1300,00 in the clone comes back as 1.300,00.
    const Caso casos[] = {
        {"SALATU_CTA", 11, "1.300,00"}, {"SALANT_CTA", 11, "1.000,00"}, {"SALMOV_CTA", 11, "300,00"},
        {"SALDEB_CTA", 11, "500,00"},   {"SALCRE_CTA", 11, "200,00"},   {"SALATU_CTA", 2, "-1.300,00"},
        {"salatu_cta", 4, "1.800,50"},  {"SALATU_CTA", 999, "0,00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.funcao) + " " + std::to_string(c.conta));
        EXPECT_EQ(chama(QString::fromLatin1(c.funcao), {c.conta}), QString::fromLatin1(c.esperado));
    }
    // The account is given as text by some templates.
    EXPECT_EQ(chama(QStringLiteral("SALDEB_CTA"), {QStringLiteral("11")}), QStringLiteral("500,00"));
}

TEST_F(BalanceteFuncoesTest, BranchDetailLooksUpTheBranchAndCostCentresSumTheirRows)
{
    OpcoesBalancete op;
    op.ckFilial = true;
    f.setOpcoes(op);
    // The same report row as in the previous test, company 1 and branch 2. With ckFilial set the
    // lookup uses the branch, so it finds the 5,00 of block 2 and not the 1.300,00 of block 1.
    f.setDados(principal(&dono, 1, 2, 0), clone(&dono));
    EXPECT_EQ(chama(QStringLiteral("SALATU_CTA"), {11}), QStringLiteral("5,00"));

    // Default options clear ckFilial again; otherwise the second half would still look up by
    // branch.
    f.setOpcoes(OpcoesBalancete());
    f.setDados(principal(&dono, 1, 1, 10), clone(&dono));
    // Cost centre 10 holds account 11 in two rows, and the lookup adds them: 70,00 + 30,00 =
    // 100,00.
    EXPECT_EQ(chama(QStringLiteral("SALATU_CTA"), {11}), QStringLiteral("100,00"));
}

TEST_F(BalanceteFuncoesTest, GroupValuesTakeTheFirstAccountOfTheGroup)
{
    f.setDados(principal(&dono, 1, 1, 0), clone(&dono));
    // The first account of group 0 in classification order is "1", not the sum.
    EXPECT_EQ(chama(QStringLiteral("ValorAtivo")), QStringLiteral("1.300,00"));
    // Group 1 has the single account 2, and its credit balance keeps the minus sign. The name in
    // capitals is accepted as well.
    EXPECT_EQ(chama(QStringLiteral("VALORPASSIVO")), QStringLiteral("-1.300,00"));
    // revenue (-2.500,00) minus expense (1.800,50)
    EXPECT_EQ(chama(QStringLiteral("ResultadoExercicio")), QStringLiteral("-4.300,50"));

    OpcoesBalancete op;
    op.ckFilial = true;
    f.setOpcoes(op);
    f.setDados(principal(&dono, 1, 2, 0), clone(&dono));
    // No expense account: the first revenue balance alone.
    EXPECT_EQ(chama(QStringLiteral("ResultadoExercicio")), QStringLiteral("-5,00"));
    // Block 2 has rows of groups 0 and 3 only, so the liabilities group finds nothing and prints
    // zero.
    EXPECT_EQ(chama(QStringLiteral("ValorPassivo")), QStringLiteral("0,00"));
}

TEST_F(BalanceteFuncoesTest, TheCloneIsLeftAsItWas)
{
    // The pointer is kept so that the state of the clone can be examined after the functions have
    // used it.
    ClientDataSet *c = clone(&dono);
    f.setDados(principal(&dono, 1, 1, 0), c);
    // One group lookup and one account lookup are run, so that both ways of reading the clone are
    // covered by the state checks below.
    chama(QStringLiteral("ValorAtivo"));
    chama(QStringLiteral("SALATU_CTA"), {11});
    EXPECT_FALSE(c->Filtered());
    EXPECT_FALSE(c->RangeActive());
    EXPECT_EQ(c->IndexName(), QStringLiteral("iPADRAO"));
    // Five rows of company 1 without centre, two of centre 10 and two of branch 2. A filter or
    // range left behind could hide some of them.
    EXPECT_EQ(c->RecordCount(), 9);
}

TEST_F(BalanceteFuncoesTest, WithoutACloneOrRowsTheBalancesAreZero)
{
    // Before any preview with amounts in words: no clone at all.
    EXPECT_EQ(chama(QStringLiteral("SALATU_CTA"), {11}), QStringLiteral("0,00"));
    // The fixture's f is new and setDados has not been called, so the group functions must cope
    // with having no data set at all.
    EXPECT_EQ(chama(QStringLiteral("ValorAtivo")), QStringLiteral("0,00"));
    EXPECT_EQ(chama(QStringLiteral("ResultadoExercicio")), QStringLiteral("0,00"));
    // A clone but an empty report.
    auto *vazio = principal(&dono, 1, 1, 0);
    // Emptying removes the row but keeps the fields. The clone still holds 1300,00 for account 11,
    // so the zero below comes from the lack of a current report row.
    vazio->EmptyDataSet();
    f.setDados(vazio, clone(&dono));
    EXPECT_EQ(chama(QStringLiteral("SALATU_CTA"), {11}), QStringLiteral("0,00"));
    // No cost-centre detail was set either. This function answers with an empty text, not with
    // 0,00 like the balances.
    EXPECT_EQ(chama(QStringLiteral("LinhasCentroCusto"), {1, 11, QStringLiteral("BDNOMTPCC")}), QString());
}

TEST_F(BalanceteFuncoesTest, FormulaBalancesAreAlwaysZero)
{
    // The clone is filled on purpose: account 11 has balances in it, so the zeros do not come from
    // missing data.
    f.setDados(principal(&dono, 1, 1, 0), clone(&dono));
    // The argument does not matter: an existing account code, a text that is no number and an
    // invalid QVariant give the same result.
    for (const char *n : {"SALANT_FOR", "SALATU_FOR", "SALMOV_FOR"})
        for (const QVariant &arg : {QVariant(11), QVariant(QStringLiteral("x")), QVariant()})
            EXPECT_EQ(chama(QString::fromLatin1(n), {arg}), QStringLiteral("0,00")) << n;
}

TEST_F(BalanceteFuncoesTest, AmountsInWords)
{
    struct Caso {
        QVariant valor;
        const char *esperado;
    };
    // The value may be formatted text, with blanks around it, or a Currency. Zero, unreadable text
    // and an invalid value give an empty text rather than words for zero. The wording also varies:
    // 1.234 has a comma after the thousands, while the round 1.300 is joined with "e".
    const Caso casos[] = {
        {QStringLiteral("1.234,56"), "um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"},
        {QStringLiteral(" 1.300,00 "), "um mil e trezentos reais"},
        {QStringLiteral("-10,00"), "dez reais"},      // the absolute value
        {QStringLiteral("0,00"), ""},
        {QStringLiteral("abc"), ""},
        {QVariant(), ""},
        {QVariant::fromValue(Currency::parse(QStringLiteral("-2,50"))), "dois reais e cinquenta centavos"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        EXPECT_EQ(chama(QStringLiteral("GER_EXTENSO"), {c.valor}), QString::fromUtf8(c.esperado));
    }
    // Chained with a balance, as an amount-in-words template writes it.
    f.setDados(principal(&dono, 1, 1, 0), clone(&dono));
    // SALATU_CTA gives "-1.300,00" for account 2. GER_EXTENSO has to read that formatted text
    // back, thousands point included, and drops the sign.
    EXPECT_EQ(chama(QStringLiteral("GER_EXTENSO"), {chama(QStringLiteral("SALATU_CTA"), {2})}),
              QStringLiteral("um mil e trezentos reais"));
}

TEST_F(BalanceteFuncoesTest, DatesTaxationAndWhatGoesToTheBases)
{
    OpcoesBalancete op;
    op.edDatIni = QDate(2024, 1, 1);
    op.edDatFin = QDate(2024, 3, 31);
    op.formaTributacao = 2;
    f.setOpcoes(op);
    EXPECT_EQ(chama(QStringLiteral("DataInicial")), QStringLiteral("01/01/2024"));
    EXPECT_EQ(chama(QStringLiteral("DATAFINAL")), QStringLiteral("31/03/2024"));
    QVariant r;
    // Responde is called directly, not through chama, because the result is read as an integer and
    // chama would turn it into text.
    ASSERT_TRUE(f.Responde(QStringLiteral("GETTRIBUTACAO"), {}, r));
    EXPECT_EQ(r.toInt(), 2);
    // The bases answer these.
    EXPECT_FALSE(f.Responde(QStringLiteral("NumeroLivroDiario"), {}, r));
    // False means that the name is left to someone else to answer, not that it is unknown:
    // NumeroLivroDiario is among the functions declared by this same class.
    EXPECT_FALSE(f.Responde(QStringLiteral("getNegritarNivel"), {QStringLiteral("1"), 0}, r));
}

TEST_F(BalanceteFuncoesTest, UserVariables)
{
    OpcoesBalancete op;
    op.grupoEconomico = 7;
    op.ckExtenso = true;
    f.setOpcoes(op);
    QVariant v;
    // The user variable is found by its accented name in capitals, and the value keeps its type
    // instead of being turned into text.
    ASSERT_TRUE(f.frxUserDataSetGetValue(QStringLiteral("GRUPO ECONÔMICO"), v));
    EXPECT_EQ(v.toInt(), 7);
    ASSERT_TRUE(f.frxUserDataSetGetValue(QStringLiteral("Extenso"), v));
    EXPECT_TRUE(v.toBool());
    // A variable not handled here is reported by the return value, so a caller must test it before
    // using v.
    EXPECT_FALSE(f.frxUserDataSetGetValue(QStringLiteral("Titulo"), v));
}

TEST_F(BalanceteFuncoesTest, CostCentreLinesOfAnAccount)
{
    auto *det = new ClientDataSet(&dono);
    det->AddFieldDef(QStringLiteral("BDCODEMPFILIAL"), FieldType::Integer);
    det->AddFieldDef(QStringLiteral("BDCODCTA"), FieldType::Integer);
    det->AddFieldDef(QStringLiteral("BDTIPCTA"), FieldType::Integer);
    det->AddFieldDef(QStringLiteral("BDCODTPCC"), FieldType::Integer);
    det->AddFieldDef(QStringLiteral("BDTPCCLON"), FieldType::String, 20);
    det->AddFieldDef(QStringLiteral("BDNOMTPCC"), FieldType::String, 40);
    det->AddFieldDef(QStringLiteral("BDSALDO_ATUAL"), FieldType::Currency);
    det->AddFieldDef(QStringLiteral("BDSALDO_DEB"), FieldType::Currency);
    det->CreateDataSet();
    auto c = [](const char *t) { return QVariant::fromValue(Currency::parse(QString::fromLatin1(t))); };
    // Branch 1 and account 11 own the first two rows. The row of account 12 and the row of branch
    // 2 are there to show that both arguments restrict the lines.
    det->AppendRecord({1, 11, 1, 10, "1.01", "Vendas", c("700,00"), c("700,00")});
    det->AppendRecord({1, 11, 1, 20, "1.02", "Obras", c("-50,00"), c("0")});
    det->AppendRecord({1, 12, 1, 10, "1.01", "Vendas", c("9,00"), c("9,00")});
    det->AppendRecord({2, 11, 1, 0, "", "", c("1,00"), c("1,00")});
    f.setDetalheCC(det);
    OpcoesBalancete op;
    // With choice 2 each line shows both the code and the classification before the name.
    op.rgImpContaCC = 2;
    f.setOpcoes(op);
    EXPECT_EQ(chama(QStringLiteral("LinhasCentroCusto"), {1, 11, QStringLiteral("BDNOMTPCC")}),
              QStringLiteral("10 - 1.01 - Vendas\n20 - 1.02 - Obras"));
    // The balance of Obras is -50,00 but prints without its sign; the side is obtained separately
    // with the DC: prefix.
    EXPECT_EQ(chama(QStringLiteral("LinhasCentroCusto"), {1, 11, QStringLiteral("BDSALDO_ATUAL")}),
              QStringLiteral("700,00\n50,00"));
    // The prefix turns each balance into its side: 700,00 gives D and -50,00 gives C, in the same
    // line order as the names.
    EXPECT_EQ(chama(QStringLiteral("LinhasCentroCusto"), {1, 11, QStringLiteral("DC:BDSALDO_ATUAL")}),
              QStringLiteral("D\nC"));
    // A zero amount prints as an empty line. The line break stays, so the amounts remain level
    // with the names of their centres.
    EXPECT_EQ(chama(QStringLiteral("LinhasCentroCusto"), {1, 11, QStringLiteral("BDSALDO_DEB")}),
              QStringLiteral("700,00\n"));
    // Centre 0, with empty classification and name, stands for entries without a cost centre and
    // gets a fixed text.
    EXPECT_EQ(chama(QStringLiteral("LinhasCentroCusto"), {2, 11, QStringLiteral("BDNOMTPCC")}),
              QStringLiteral("Sem centro de custo"));
    EXPECT_EQ(chama(QStringLiteral("LinhasCentroCusto"), {1, 11, QStringLiteral("CAMPO_INEXISTENTE")}), QString());
}

// --- cost-centre levels (database) ----------------------------------------------------------------------------

class BalanceteNiveisCCTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the inserts below need the connection it provides.
        DbBackendTest::SetUp();
        const QString ins =
            QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA) VALUES (?, ?, ?, ?, ?)");
        // The hierarchy lies in the classification, not in the codes: 1, then 1.01, then 1.01.001
        // carry the codes 1, 5 and 9, and code 7 is a sibling under 1.02.
        Sql::exec(conn(), ins, {1, 1, QStringLiteral("1"), QStringLiteral("Administração"), 0});
        Sql::exec(conn(), ins, {1, 5, QStringLiteral("1.01"), QStringLiteral("Financeiro"), 0});
        Sql::exec(conn(), ins, {1, 9, QStringLiteral("1.01.001"), QStringLiteral("Tesouraria"), 1});
        Sql::exec(conn(), ins, {1, 7, QStringLiteral("1.02"), QStringLiteral("Pessoal"), 1});
        // Another plan with the same classifications stays out.
        Sql::exec(conn(), ins, {2, 1, QStringLiteral("1"), QStringLiteral("Outro plano"), 0});
        // f receives a pointer to the connection, and getNiveisCC reads the levels from the
        // database through it.
        f.setConexao(&conn());
    }
    TBalanceteFuncoes f;
};

TEST_P(BalanceteNiveisCCTest, LinesFollowTheAccountPrintChoice)
{
    struct Caso {
        bool ckCC;
        int modelo;
        int impConta;
        bool mensal;
        const char *esperado;
    };
    // Each case asks for centre 9, classified 1.01.001, and expects its ancestors 1 and 1.01 first
    // and then itself. Names are printed in capitals, accented letters included.
    const Caso casos[] = {
        // "Ambas"
        {true, 0, 2, false, "1 - 1 - ADMINISTRAÇÃO\n5 - 1.01 - FINANCEIRO\n9 - 1.01.001 - TESOURARIA"},
        // "Curta", "Longa", "Nenhuma"
        {true, 0, 0, false, "1 - ADMINISTRAÇÃO\n5 - FINANCEIRO\n9 - TESOURARIA"},
        {true, 0, 1, false, "1 - ADMINISTRAÇÃO\n1.01 - FINANCEIRO\n1.01.001 - TESOURARIA"},
        {true, 0, 3, false, "ADMINISTRAÇÃO\nFINANCEIRO\nTESOURARIA"},
        // the choice disabled (model "Conta/Centro de custo"): code and classification
        {true, 1, 3, false, "1 - 1 - ADMINISTRAÇÃO\n5 - 1.01 - FINANCEIRO\n9 - 1.01.001 - TESOURARIA"},
        // the monthly trial balance always prints both
        {true, 0, 3, true, "1 - 1 - ADMINISTRAÇÃO\n5 - 1.01 - FINANCEIRO\n9 - 1.01.001 - TESOURARIA"},
    };
    for (const Caso &c : casos) {
        OpcoesBalancete op;
        op.ckCC = c.ckCC;
        op.rgModeloCC = c.modelo;
        op.rgImpContaCC = c.impConta;
        op.ckBalanceteMensal = c.mensal;
        f.setOpcoes(op);
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(f.getNiveisCC(1, QStringLiteral("9")), QString::fromUtf8(c.esperado));
    }
}

TEST_P(BalanceteNiveisCCTest, CsvJoinsWithBlanksAndUnknownCentresGiveNothing)
{
    OpcoesBalancete op;
    op.ckCC = true;
    op.rgImpContaCC = 0;
    f.setOpcoes(op);
    f.setTipoImpressao(ptCSV);
    // For CSV each level is followed by a blank instead of being separated by a line break, so the
    // text also ends with a blank.
    EXPECT_EQ(f.getNiveisCC(1, QStringLiteral("9")), QStringLiteral("1 - ADMINISTRAÇÃO 5 - FINANCEIRO 9 - TESOURARIA "));
    f.setTipoImpressao(ptPDF);
    // Centre 7 is 1.02, so its only ancestor is 1. The sibling 1.01 must not appear.
    EXPECT_EQ(f.getNiveisCC(1, QStringLiteral("7")), QStringLiteral("1 - ADMINISTRAÇÃO\n7 - PESSOAL"));
    EXPECT_EQ(f.getNiveisCC(1, QStringLiteral("1")), QStringLiteral("1 - ADMINISTRAÇÃO"));
    // An unknown code, an unknown plan and a text that is no number end alike in an empty text,
    // without an exception.
    EXPECT_EQ(f.getNiveisCC(1, QStringLiteral("404")), QString());
    EXPECT_EQ(f.getNiveisCC(3, QStringLiteral("9")), QString());
    EXPECT_EQ(f.getNiveisCC(1, QStringLiteral("x")), QString());
    // Through the dispatcher, with the arguments a template passes.
    QVariant r;
    // The centre arrives as an integer although the function is declared with a string, so the
    // dispatcher has to convert it.
    ASSERT_TRUE(f.Responde(QStringLiteral("GETNIVEISCC"), {1, 9}, r));
    EXPECT_EQ(r.toString(), QStringLiteral("1 - ADMINISTRAÇÃO\n5 - FINANCEIRO\n9 - TESOURARIA"));
}

// TEST_P only defines the tests. This line instantiates them, once for each database backend.
ZORV_ON_EACH_BACKEND(BalanceteNiveisCCTest);

} // namespace
} // namespace zorv::test
