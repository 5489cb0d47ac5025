// The trial balance's templates rendered over a hand-worked company: the
// figures and totals read back from the PDF text and the CSV export, the
// branch and cost-centre layouts, the summary, the mandatory accounts, the
// amount in words and the library registration.
//
// ZORV_RELATORIOS_PNG=<dir> also writes every page rendered as PNG there.

#include "statements/BalanceteFuncoes.h"
#include "statements/RelatoriosBalancete.h"
#include "statements/RelatoriosBalanceteNomes.h"

#include "tests/statements/BalanceteFixture.h"

#include "statements/BalanceteMontagem.h"

#include "module/RelatoriosZorvanta.h"
#include "platform/db/ClientDataSet.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

// Turns a Brazilian-format amount into the QVariant that AppendRecord takes. Latin-1 is enough
// here because the literals hold only digits, signs, dots and commas; descriptions, which may
// carry accents, go through fromUtf8 instead.
QVariant m(const char *t) { return QVariant::fromValue(Currency::parse(QString::fromLatin1(t))); }

// The engine's trial-balance rows (the columns the templates read).
class Balancete {
public:
    // The columns have to exist before conta() appends to them, so they are created once here. A
    // test can then call empresa() several times on the same object to pile up rows.
    Balancete()
    {
        criaLinhasBalancete(ds);
    }
    // One account row of a branch / cost centre.
    void conta(int filial, const char *nomeFilial, int cc, const char *nomeCC, int codigo, const char *cls,
               const char *nome, int tipo, int grupo, const char *ant, const char *deb, const char *cre,
               int tipoLinha = 0)
    {
        // The three amounts are signed, with a credit balance negative. Movement and current
        // balance are derived from them, so a row can't contradict itself: Fornecedores has
        // -1000,00, 100,00 and 400,00, which gives a movement of -300,00 and a balance of
        // -1300,00, printed as 300,00 C and 1.300,00 C.
        const Currency a = Currency::parse(QString::fromLatin1(ant));
        const Currency d = Currency::parse(QString::fromLatin1(deb));
        const Currency c = Currency::parse(QString::fromLatin1(cre));
        // The values are positional and must follow the column order that criaLinhasBalancete sets
        // up. The first value, the company, is fixed at 1; the tax number depends on the branch,
        // and the centre's classification is built from its code (10 gives "1.10") or left empty
        // when cc is 0. The closing date is the one the last-entry test looks for.
        ds.AppendRecord({1, filial, nomeFilial, filial == 1 ? "11.111.111/0001-11" : "11.111.111/0002-00", cc, nomeCC,
                         cc ? QStringLiteral("1.%1").arg(cc) : QString(), codigo, cls, QString(), nome, tipo, tipoLinha,
                         grupo, 0, QString(), QVariant::fromValue(a), QVariant::fromValue(d), QVariant::fromValue(c),
                         QVariant::fromValue(d - c), QVariant::fromValue(a + d - c), QDate(2024, 1, 20)});
    }
    // The hand-worked company: one branch (or two), debits equal credits.
    //   1    ATIVO           1.000,00 D   500,00   200,00   300,00 D   1.300,00 D
    //   1.1  Caixa           1.000,00 D   500,00   200,00   300,00 D   1.300,00 D
    //   1.2  Bancos          (no movement)
    //   2    PASSIVO         1.000,00 C   100,00   400,00   300,00 C   1.300,00 C
    //   2.1  Fornecedores    1.000,00 C   100,00   400,00   300,00 C   1.300,00 C
    // branch 2: Caixa 80,00 against Fornecedores 80,00.
    void empresa(bool duasFiliais = false, int cc = 0, const char *nomeCC = "")
    {
        // ATIVO and PASSIVO (tipo 0) repeat the figures of the accounts below them. Totals must
        // therefore add only the tipo 1 rows: debits are 500,00 + 100,00 = 600,00, whereas
        // counting the parents as well would give 1.200,00.
        conta(1, "Matriz", cc, nomeCC, 1, "1", "ATIVO", 0, 0, "1000,00", "500,00", "200,00");
        conta(1, "Matriz", cc, nomeCC, 11, "1.1", "Caixa", 1, 0, "1000,00", "500,00", "200,00");
        // All zeros on purpose: this is the row that shows how an account without balance or
        // movement prints.
        conta(1, "Matriz", cc, nomeCC, 12, "1.2", "Bancos", 1, 0, "0", "0", "0");
        conta(1, "Matriz", cc, nomeCC, 2, "2", "PASSIVO", 0, 1, "-1000,00", "100,00", "400,00");
        conta(1, "Matriz", cc, nomeCC, 21, "2.1", "Fornecedores", 1, 1, "-1000,00", "100,00", "400,00");
        // The second branch has no opening balance and no cost centre, even when cc is given for
        // the first. Its 80,00 on each side makes the grand total 600,00 + 80,00 = 680,00.
        if (duasFiliais) {
            conta(2, "Filial Norte", 0, "", 1, "1", "ATIVO", 0, 0, "0", "80,00", "0");
            conta(2, "Filial Norte", 0, "", 11, "1.1", "Caixa", 1, 0, "0", "80,00", "0");
            conta(2, "Filial Norte", 0, "", 2, "2", "PASSIVO", 0, 1, "0", "0", "80,00");
            conta(2, "Filial Norte", 0, "", 21, "2.1", "Fornecedores", 1, 1, "0", "0", "80,00");
        }
        ds.First();
    }
    ClientDataSet ds;
};

// The balance clone of the rows (as the data assembly builds it).
void preencheClone(ClientDataSet &origem, ClientDataSet &clone)
{
    // The order of these definitions is also the order of the values in each record appended
    // below. A field added here needs its value at the same position there.
    clone.AddFieldDef(QStringLiteral("BDCODEMP"), FieldType::Integer);
    clone.AddFieldDef(QStringLiteral("BDCODTPCC"), FieldType::Integer);
    clone.AddFieldDef(QStringLiteral("BDCODCTA"), FieldType::Integer);
    clone.AddFieldDef(QStringLiteral("BDCTALON"), FieldType::String, 100);
    clone.AddFieldDef(QStringLiteral("BDGRPCTA"), FieldType::Integer);
    // One list drives both the field definitions and the copying of the values, which keeps the
    // two in the same order.
    const char *valores[] = {"BDSALDO_ATUAL", "BDMOVIMENTO", "BDSALDO_ANTERIOR", "BDSALDO_DEB", "BDSALDO_CRE"};
    for (const char *c : valores)
        clone.AddFieldDef(QString::fromLatin1(c), FieldType::Currency);
    clone.CreateDataSet();
    // Walks the source with its own cursor, so the source is moved by the copy and has to be
    // rewound afterwards.
    for (origem.First(); !origem.EOF(); origem.Next()) {
        QVariantList r{origem.FN("BDCODEMP").Value(), origem.FN("BDCODTPCC").Value(), origem.FN("BDCODCTA").Value(),
                       origem.FN("BDCTALON").Value(), origem.FN("BDGRPCTA").Value()};
        for (const char *c : valores)
            r << origem.FN(c).Value();
        clone.AppendRecord(r);
    }
    // The loop leaves the source at its end; the same dataset is printed next, so it goes back to
    // the first row.
    origem.First();
    // The index orders the clone by company, cost centre and account, the key that identifies a
    // row within one branch. It is created and selected after the rows are in.
    clone.AddIndex(QStringLiteral("iPADRAO"), QStringLiteral("BDCODEMP;BDCODTPCC;BDCODCTA"));
    clone.SetIndexName(QStringLiteral("iPADRAO"));
}

// Builds one summary dataset from rows of description, previous balance, debits, credits and
// current balance, in that order. There is no movement column: the 300,00 D expected on the
// printed Ativo line has to come from 500,00 - 200,00. The result is created with dono as its
// parent, and callers don't delete it.
ClientDataSet *resumo(QObject *dono, const std::vector<std::tuple<const char *, const char *, const char *,
                                                                   const char *, const char *>> &linhas)
{
    auto *ds = new ClientDataSet(dono);
    ds->AddFieldDef(QStringLiteral("BDDESCRICAO"), FieldType::String);
    for (const char *c : {"BDSALDO_ANTERIOR", "BDSALDO_DEB", "BDSALDO_CRE", "BDSALDO_ATUAL"})
        ds->AddFieldDef(QString::fromLatin1(c), FieldType::Currency);
    ds->CreateDataSet();
    // The bindings follow the tuple's order, which matches the field order above. The descriptions
    // are read as UTF-8 so that accented names survive.
    for (const auto &[d, a, db, cr, at] : linhas)
        ds->AppendRecord({QString::fromUtf8(d), m(a), m(db), m(cr), m(at)});
    return ds;
}

// Shared printing path of the template tests. A test fills the rows, options and sources, builds a
// definition with ModeloBalancete and passes it to imprime(), which returns the PDF's text and
// leaves the page count in paginas and the CSV's path in csv. Those two describe the latest call
// only, and grupoEconomico and funcoes must be set up before it.
class RelatoriosBalanceteTest : public ::testing::Test {
protected:
    // Renders the definition over the rows; answers the PDF's text.
    QString imprime(const ReportDefinition &def, ClientDataSet &dados, const QString &nome)
    {
        // The engine lives only for this call, so data, variables and functions are all registered
        // again for each rendering, and before the first export, which evaluates them.
        ReportEngine e(def);
        e.setDataSet(&dados);
        // A fixed run time keeps the emission date and the "Emitido em" line predictable, whatever
        // day the test runs.
        e.setRunDateTime(QDateTime(QDate(2024, 2, 15), QTime(9, 30)));
        e.setVariable(QStringLiteral("Titulo"), QStringLiteral("Balancete de 01/01/2024 a 31/01/2024"));
        e.setVariable(QStringLiteral("Periodo"), QStringLiteral("01/01/2024 a 31/01/2024"));
        e.setVariable(QStringLiteral("CNPJ"), QStringLiteral("11.111.111/0001-11"));
        // Empty unless the test assigned it beforehand.
        e.setVariable(QStringLiteral("NomeEmpresa"), grupoEconomico);
        // The account-range base's bold rule: synthetic accounts.
        e.addFunction(QStringLiteral("function getNegritarNivel(CtaLon: String; TipCta: Integer): Boolean"),
                      QStringLiteral("Zorvanta"),
                      [](const QString &, const QVariantList &p) { return QVariant(p.value(1).toInt() == 0); });
        // Registers every function the trial balance declares and sends each call to the fixture's
        // funcoes object. Whatever a test sets on funcoes before calling imprime() is what the
        // template's expressions see.
        for (const DeclaracaoFuncaoBalancete &d : TBalanceteFuncoes::Funcoes())
            e.addFunction(d.declaracao, d.categoria, [this](const QString &n, const QVariantList &p) {
                // Responde hands its answer back through the reference argument, while the engine
                // expects it as the return value.
                QVariant r;
                funcoes.Responde(n, p, r);
                return r;
            });
        // The name given by the test becomes the file name inside the temporary directory, so two
        // renderings in one test need different names to keep both files.
        const QString pdf = dir.filePath(nome + QStringLiteral(".pdf"));
        paginas = e.exportPdf(pdf);
        if (qEnvironmentVariableIsSet("ZORV_RELATORIOS_PNG"))
            e.exportPng(QDir(qEnvironmentVariable("ZORV_RELATORIOS_PNG")).filePath(QStringLiteral("balancete_") + nome),
                        60);
        csv = dir.filePath(nome + QStringLiteral(".csv"));
        // The CSV comes from the same engine and rows as the PDF, so a test can compare both
        // outputs of a single rendering.
        e.exportCsv(csv);
        QProcess p;
        // Needs the pdftotext tool on the search path. The -layout option keeps the columns of one
        // printed line on one text line, which the line-by-line checks depend on, and the final
        // "-" sends the text to standard output. If the tool can't start, the returned text is
        // empty.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Reads the file written by the latest imprime(), so it has to be called after it and before
    // the next rendering.
    QString csvTexto() const
    {
        QFile f(csv);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    // Returns the first line containing the text, or a null string when there is none. Where a
    // label repeats, the first one wins: "Total da filial" gives branch 1's total, and branch 2's
    // has to be searched for in the whole text.
    static QString linha(const QString &texto, const QString &contem)
    {
        for (const QString &l : texto.split(u'\n'))
            if (l.contains(contem))
                return l;
        return QString();
    }
    // Where a figure ends on its line (right-aligned columns end together).
    static qsizetype fim(const QString &linha, const QString &valor, int ocorrencia = 0)
    {
        qsizetype i = -1;
        for (int k = 0; k <= ocorrencia; ++k) {
            // Starting at -1 makes the first search begin at position 0; each later one begins one
            // character past the previous match.
            i = linha.indexOf(valor, i + 1);
            if (i < 0)
                return -1;
        }
        return i + valor.size();
    }

    QTemporaryDir dir;
    // Parent of the datasets that tests create with new. It is declared before funcoes, so it is
    // destroyed after it, and a dataset passed to funcoes, such as the cost-centre detail,
    // outlives the object pointing at it.
    QObject dono;
    TBalanceteFuncoes funcoes;
    QString csv;
    QString grupoEconomico;   // the trial balance's NomeEmpresa: the economic group's line
    int paginas = 0;
};

TEST_F(RelatoriosBalanceteTest, OneCompanyFiguresSidesAndTotals)
{
    Balancete b;
    b.empresa();
    OpcoesBalancete op;
    // Accounts without a balance are asked for, which is what brings the Bancos line onto the
    // page.
    op.ckCtaSemSaldo = true;
    FontesModeloBalancete f;
    f.nomeEmpresa = QStringLiteral("Comercial Exemplo Ltda");
    grupoEconomico = QStringLiteral("GRUPO ECONÔMICO: 1 - Grupo Sul");
    const QString t = imprime(ModeloBalancete(op, f), b.ds, QStringLiteral("normal"));
    ASSERT_EQ(paginas, 1);
    EXPECT_TRUE(t.contains(QStringLiteral("Comercial Exemplo Ltda")));
    EXPECT_TRUE(t.contains(QStringLiteral("GRUPO ECONÔMICO: 1 - Grupo Sul")));
    EXPECT_TRUE(t.contains(QStringLiteral("CNPJ: 11.111.111/0001-11")));
    EXPECT_TRUE(t.contains(QStringLiteral("Balancete de 01/01/2024 a 31/01/2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("Período: 01/01/2024 a 31/01/2024")));
    // The emission date is the run's.
    EXPECT_TRUE(t.contains(QStringLiteral("Emissão: 15/02/2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("Emitido em 15/02/2024 às 09:30")));
    EXPECT_TRUE(t.contains(QStringLiteral("Página 1")));

    const QString caixa = linha(t, QStringLiteral("1.1 - Caixa"));
    // Balances and movement carry a side letter, while debits and credits print bare. The movement
    // is 500,00 - 200,00 = 300,00 D, and 1.000,00 D plus that gives 1.300,00 D.
    EXPECT_TRUE(caixa.contains(QRegularExpression(
        QStringLiteral("1\\.000,00 D\\s+500,00\\s+200,00\\s+300,00 D\\s+1\\.300,00 D"))))
        << caixa.toStdString();
    const QString forn = linha(t, QStringLiteral("2.1 - Fornecedores"));
    EXPECT_TRUE(forn.contains(QRegularExpression(
        QStringLiteral("1\\.000,00 C\\s+100,00\\s+400,00\\s+300,00 C\\s+1\\.300,00 C"))))
        << forn.toStdString();
    // An account without movement prints with blank amounts.
    const QString bancos = linha(t, QStringLiteral("1.2 - Bancos"));
    // Without this stop, a missing Bancos line would come back empty and satisfy the next check
    // without proving anything.
    ASSERT_FALSE(bancos.isEmpty());
    EXPECT_FALSE(bancos.contains(QStringLiteral(",00")));
    // Totals: debits equal credits, the balances cancel out; the figures stand
    // under their columns.
    const QString total = linha(t, QStringLiteral("Total geral"));
    // The pattern is anchored at the end of the line, so nothing may follow the credits: the
    // balance totals, 1000,00 - 1000,00 before and 1300,00 - 1300,00 after, are zero and print
    // blank.
    EXPECT_TRUE(total.contains(QRegularExpression(QStringLiteral("Total geral\\s+600,00\\s+600,00\\s*$"))))
        << total.toStdString();
    const QString cab = linha(t, QStringLiteral("Saldo anterior"));
    // Compares where the figures end, not where they start, because right-aligned numbers of
    // different lengths share only their right edge. One character of slack absorbs the rounding
    // of page positions to text columns.
    EXPECT_NEAR(double(fim(total, QStringLiteral("600,00"))), double(fim(caixa, QStringLiteral("500,00"))), 1.0);
    EXPECT_NEAR(double(fim(total, QStringLiteral("600,00"), 1)), double(fim(caixa, QStringLiteral("200,00"))), 1.0);
    EXPECT_NEAR(double(fim(cab, QStringLiteral("Débito"))), double(fim(caixa, QStringLiteral("500,00"))), 1.0);
    // The heading lines up with the end of the number itself; the side letter stands to the right
    // of it.
    EXPECT_NEAR(double(fim(cab, QStringLiteral("Saldo atual"))), double(fim(caixa, QStringLiteral("1.300,00"))), 1.0);

    // The spreadsheet columns: plain numbers (no thousands dots) and their sides.
    const QString c = csvTexto();
    // Each balance and the movement are followed by a D/C column of their own, so the amounts are
    // written unsigned and the side is kept apart from the number.
    EXPECT_TRUE(c.startsWith(QStringLiteral("Conta;Classificação;Nome da conta;Saldo anterior;D/C;Débito;Crédito;"
                                            "Movimento;D/C;Saldo atual;D/C")))
        << c.left(200).toStdString();
    EXPECT_TRUE(c.contains(QStringLiteral("11;1.1;Caixa;1000,00;D;500,00;200,00;300,00;D;1300,00;D"))) << c.toStdString();
    EXPECT_TRUE(c.contains(QStringLiteral("21;2.1;Fornecedores;1000,00;C;100,00;400,00;300,00;C;1300,00;C")));
}

TEST_F(RelatoriosBalanceteTest, AccountTextFollowsImprimirConta)
{
    // Each case pairs the flags with the account text expected for Caixa. Position 0 adds the code
    // 11, position 2 the classification 1.1 and position 3 the letter A; position 1 stays off in
    // all the cases. With an empty list the text falls back to classification and name.
    struct Caso {
        QList<bool> impCta;
        const char *esperado;
    };
    const Caso casos[] = {
        {{true, false, false, false}, "11 - Caixa"},
        {{true, false, true, false}, "11 - 1.1 - Caixa"},
        {{false, false, true, true}, "1.1 - A - Caixa"},
        {{}, "1.1 - Caixa"},
    };
    int n = 0;
    for (const Caso &c : casos) {
        Balancete b;
        b.empresa();
        OpcoesBalancete op;
        op.clImpCta = c.impCta;
        // The counter gives each case its own output files, conta0 to conta3.
        const QString t = imprime(ModeloBalancete(op), b.ds, QStringLiteral("conta%1").arg(n++));
        EXPECT_TRUE(t.contains(QString::fromLatin1(c.esperado))) << c.esperado;
    }
}

TEST_F(RelatoriosBalanceteTest, BranchesGroupedWithTheirTotalsAndTheGrandTotal)
{
    Balancete b;
    b.empresa(true);
    OpcoesBalancete op;
    op.ckFilial = true;
    op.ckCNPJFil = true;
    const QString t = imprime(ModeloBalancete(op), b.ds, QStringLiteral("filiais"));
    EXPECT_TRUE(t.contains(QStringLiteral("Filial: 1 - Matriz")));
    // This number can only come from the rows of branch 2, since the CNPJ variable set by
    // imprime() holds branch 1's.
    EXPECT_TRUE(t.contains(QStringLiteral("CNPJ: 11.111.111/0002-00")));
    EXPECT_TRUE(t.contains(QStringLiteral("Filial: 2 - Filial Norte")));
    EXPECT_EQ(t.count(QStringLiteral("Total da filial")), 2);
    EXPECT_TRUE(linha(t, QStringLiteral("Total da filial")).contains(QRegularExpression(QStringLiteral("600,00\\s+600,00"))));
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Total da filial\\s+80,00\\s+80,00"))));
    // The grand total adds up the branches: 600,00 + 80,00 on each side.
    EXPECT_TRUE(linha(t, QStringLiteral("Total geral")).contains(QRegularExpression(QStringLiteral("680,00\\s+680,00"))));
    // Branch columns lead the spreadsheet.
    EXPECT_TRUE(csvTexto().startsWith(QStringLiteral("Filial;Nome da filial;Conta;")));
}

TEST_F(RelatoriosBalanceteTest, CostCentreGroupsAndAPagePerCentre)
{
    Balancete b;
    // The same company is entered twice, once per centre, so every account appears under both and
    // the grand total doubles to 1.200,00 on each side.
    b.empresa(false, 10, "Vendas");
    b.empresa(false, 20, "Obras");
    OpcoesBalancete op;
    op.ckCC = true;
    op.rgModeloCC = 0;
    // With this choice the centre's heading shows code, classification and name, as in "10 - 1.10
    // - Vendas".
    op.rgImpContaCC = 2;
    op.ckPularPaginaCC = true;
    const QString t = imprime(ModeloBalancete(op), b.ds, QStringLiteral("centros"));
    // Each centre's few lines would fit together on one page, so the second page comes from the
    // page break between centres.
    EXPECT_EQ(paginas, 2);
    EXPECT_TRUE(t.contains(QStringLiteral("Centro de custo: 10 - 1.10 - Vendas")));
    EXPECT_TRUE(t.contains(QStringLiteral("Centro de custo: 20 - 1.20 - Obras")));
    EXPECT_EQ(t.count(QStringLiteral("Total do centro de custo")), 2);
    EXPECT_TRUE(linha(t, QStringLiteral("Total geral")).contains(QRegularExpression(QStringLiteral("1\\.200,00\\s+1\\.200,00"))));
}

TEST_F(RelatoriosBalanceteTest, SummaryMandatoryAccountsAndAmountInWords)
{
    Balancete b;
    b.empresa();
    ClientDataSet clone;
    preencheClone(b.ds, clone);
    // The functions need the rows and their clone before printing, because the SALATU_CTA(11) in
    // the closing text is evaluated during the export.
    funcoes.setDados(&b.ds, &clone);

    OpcoesBalancete op;
    op.ckResumo = true;
    op.ckControlaCtaObrig = true;
    op.ckExtenso = true;
    FontesModeloBalancete f;
    f.resumo = resumo(&dono, {{"Ativo", "1000,00", "500,00", "200,00", "1300,00"},
                              {"Passivo", "-1000,00", "100,00", "400,00", "-1300,00"},
                              {"Total", "0", "600,00", "600,00", "0"}});
    f.resumoDebitos = resumo(&dono, {{"Ativo", "0", "0", "0", "1300,00"}});
    f.resumoCreditos = resumo(&dono, {{"Passivo", "0", "0", "0", "1300,00"}});
    // Lists an account, 31, that the company's rows don't contain, so its line in the output can
    // only come from this dataset.
    auto *obrig = new ClientDataSet(&dono);
    obrig->AddFieldDef(QStringLiteral("BDCODTPLA"), FieldType::Integer);
    obrig->AddFieldDef(QStringLiteral("BDCTALON"), FieldType::String);
    obrig->AddFieldDef(QStringLiteral("BDNOMCTA"), FieldType::String);
    obrig->CreateDataSet();
    obrig->AppendRecord({31, QStringLiteral("3.1"), QStringLiteral("Capital social")});
    f.contasObrigatorias = obrig;
    // Expressions in square brackets are replaced by their values and the rest is printed as it
    // stands. The second one nests two calls: the balance of account 11, 1300,00, is passed on to
    // be written in words.
    f.textoExtenso = QStringLiteral("Declaramos o saldo de caixa de R$ [SALATU_CTA(11)] ([GER_EXTENSO(SALATU_CTA(11))]).");
    const QString t = imprime(ModeloBalancete(op, f), b.ds, QStringLiteral("resumo"));

    EXPECT_TRUE(t.contains(QStringLiteral("Resumo")));
    // The search is case-sensitive and includes the trailing space, so it passes over the ATIVO
    // account line and finds the summary's row first.
    EXPECT_TRUE(linha(t, QStringLiteral("Ativo ")).contains(QRegularExpression(
        QStringLiteral("Ativo\\s+1\\.000,00 D\\s+500,00\\s+200,00\\s+300,00 D\\s+1\\.300,00 D"))));
    // Two spaces after the word keep "Total geral" from matching.
    EXPECT_TRUE(linha(t, QStringLiteral("Total  ")).contains(QRegularExpression(QStringLiteral("600,00\\s+600,00"))));
    EXPECT_TRUE(t.contains(QStringLiteral("Saldos devedores")));
    EXPECT_TRUE(t.contains(QStringLiteral("Saldos credores")));
    EXPECT_TRUE(t.contains(QStringLiteral("Contas obrigatórias sem movimento")));
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("31\\s+3\\.1\\s+Capital social"))));
    // The paragraph may wrap on the page. Collapsing line breaks and runs of spaces lets the
    // sentence be compared as one string.
    const QString extenso = QString(t).simplified();
    EXPECT_TRUE(extenso.contains(QStringLiteral("Declaramos o saldo de caixa de R$ 1.300,00 (um mil e trezentos reais).")))
        << t.toStdString();
}

// The per-branch lists of debit and credit balances: each branch under its
// heading, its two lists starting on the heading's next line, the next
// branch below the longer list (branch 1 has two debit groups and one
// credit group; branch 2 one of each).
TEST_F(RelatoriosBalanceteTest, BranchSummaryListsKeepTheirRowsInStep)
{
    Balancete b;
    b.empresa(true);
    OpcoesBalancete op;
    op.ckFilial = true;
    op.ckResumo = true;
    // Same shape as resumo() but with the branch in front, which is what ties each row to its
    // heading. Only the current balance is given; the other amounts are zero because the two lists
    // don't show them.
    auto porFilial = [this](const std::vector<std::tuple<int, const char *, const char *>> &linhas) {
        auto *ds = new ClientDataSet(&dono);
        ds->AddFieldDef(QStringLiteral("BDCODEMPFILIAL"), FieldType::Integer);
        ds->AddFieldDef(QStringLiteral("BDDESCRICAO"), FieldType::String);
        for (const char *c : {"BDSALDO_ANTERIOR", "BDSALDO_DEB", "BDSALDO_CRE", "BDSALDO_ATUAL"})
            ds->AddFieldDef(QString::fromLatin1(c), FieldType::Currency);
        ds->CreateDataSet();
        for (const auto &[filial, descricao, valor] : linhas)
            ds->AppendRecord({filial, QString::fromUtf8(descricao), m("0"), m("0"), m("0"), m(valor)});
        return ds;
    };
    FontesModeloBalancete f;
    f.resumo = porFilial({{1, "Total", "0"}, {2, "Total", "0"}});
    // Branch 1 gets two debit rows against one credit row, so its lists differ in length; both
    // sides still add up to 1.000,00.
    f.resumoDebitos = porFilial({{1, "Ativo", "900,00"}, {1, "Despesas", "100,00"}, {2, "Ativo", "70,00"}});
    f.resumoCreditos = porFilial({{1, "Passivo", "1.000,00"}, {2, "Receitas", "70,00"}});
    const QString t = imprime(ModeloBalancete(op, f), b.ds, QStringLiteral("resumo_filiais"));

    const QStringList linhas = t.split(u'\n');
    // Returns the index of the first line that matches, starting at de, or -1. Starting later
    // searches at the header keeps them inside the summary lists.
    auto indice = [&](const QRegularExpression &re, int de = 0) {
        for (int i = de; i < linhas.size(); ++i)
            if (linhas[i].contains(re))
                return i;
        return -1;
    };
    const int cabecalho = indice(QRegularExpression(QStringLiteral("Saldos devedores\\s+Saldos credores")));
    ASSERT_GE(cabecalho, 0) << t.toStdString();
    // The pattern must cover the whole line, so only a heading that stands alone matches, not
    // "Filial: 1 - Matriz" from the account listing.
    const int filial1 = indice(QRegularExpression(QStringLiteral("^\\s*Filial 1\\s*$")), cabecalho);
    const int filial2 = indice(QRegularExpression(QStringLiteral("^\\s*Filial 2\\s*$")), cabecalho);
    // These order checks stop the test before the indices are used, since a search that failed
    // would leave -1 to index the list with.
    ASSERT_GT(filial1, cabecalho) << t.toStdString();
    ASSERT_GT(filial2, filial1) << t.toStdString();
    // Branch 1: its first debit and first credit on one line, its second
    // debit alone on the next; branch 2 only after both.
    EXPECT_TRUE(linhas[filial1 + 1].contains(QRegularExpression(QStringLiteral("Ativo\\s+900,00\\s+Passivo\\s+1\\.000,00"))))
        << t.toStdString();
    EXPECT_TRUE(linhas[filial1 + 2].contains(QRegularExpression(QStringLiteral("Despesas\\s+100,00\\s*$"))))
        << t.toStdString();
    // The heading, then two lines for the longer debit list, put branch 2 exactly three lines
    // below branch 1. A larger gap would mean the two lists were stacked one after the other.
    EXPECT_EQ(filial2, filial1 + 3) << t.toStdString();
    EXPECT_TRUE(linhas[filial2 + 1].contains(QRegularExpression(QStringLiteral("Ativo\\s+70,00\\s+Receitas\\s+70,00"))))
        << t.toStdString();
}

TEST_F(RelatoriosBalanceteTest, AccountThenCostCentreLinesUnderEachAccount)
{
    Balancete b;
    b.empresa();
    // One row per account and cost centre. The type comes with each column because the rows mix
    // numbers, text and amounts; the values appended below follow this order.
    auto *det = new ClientDataSet(&dono);
    for (const auto &[n, tp] : {std::pair{"BDCODEMPFILIAL", FieldType::Integer}, {"BDCODCTA", FieldType::Integer},
                                {"BDTIPCTA", FieldType::Integer}, {"BDCODTPCC", FieldType::Integer},
                                {"BDTPCCLON", FieldType::String}, {"BDNOMTPCC", FieldType::String},
                                {"BDSALDO_ANTERIOR", FieldType::Currency}, {"BDSALDO_DEB", FieldType::Currency},
                                {"BDSALDO_CRE", FieldType::Currency}, {"BDMOVIMENTO", FieldType::Currency},
                                {"BDSALDO_ATUAL", FieldType::Currency}})
        det->AddFieldDef(QString::fromLatin1(n), tp);
    det->CreateDataSet();
    // The two centres add up to Caixa's own line: 600,00 + 400,00 = 1.000,00 before, 450,00 +
    // 50,00 = 500,00 in debits, 50,00 + 150,00 = 200,00 in credits and 1.000,00 + 300,00 =
    // 1.300,00 after.
    det->AppendRecord({1, 11, 1, 10, "1.10", "Vendas", m("600,00"), m("450,00"), m("50,00"), m("400,00"), m("1000,00")});
    det->AppendRecord({1, 11, 1, 20, "1.20", "Obras", m("400,00"), m("50,00"), m("150,00"), m("-100,00"), m("300,00")});
    // The detail reaches the template through funcoes, not through the sources, so both it and the
    // options must be set before imprime().
    funcoes.setDetalheCC(det);
    OpcoesBalancete op;
    op.ckCC = true;
    op.rgModeloCC = 1;
    funcoes.setOpcoes(op);
    const QString t = imprime(ModeloBalancete(op), b.ds, QStringLiteral("contacc"));
    EXPECT_TRUE(linha(t, QStringLiteral("10 - Vendas")).contains(QRegularExpression(
        QStringLiteral("600,00 D\\s+450,00\\s+50,00\\s+400,00 D\\s+1\\.000,00 D"))))
        << t.toStdString();
    // Obras moves 50,00 - 150,00 = -100,00, so its movement prints on the credit side while its
    // balance stays a debit.
    EXPECT_TRUE(linha(t, QStringLiteral("20 - Obras")).contains(QRegularExpression(
        QStringLiteral("400,00 D\\s+50,00\\s+150,00\\s+100,00 C\\s+300,00 D"))));
    // The detail lines come right under their account.
    const QStringList linhas = t.split(u'\n');
    qsizetype caixa = -1, vendas = -1;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (linhas[i].contains(QStringLiteral("1.1 - Caixa")))
            caixa = i;
        if (linhas[i].contains(QStringLiteral("10 - Vendas")))
            vendas = i;
    }
    // Also fails when neither line was found, since both indices then stay at -1 and -1 isn't 0.
    EXPECT_EQ(vendas, caixa + 1);
    // Totals still count each account once.
    EXPECT_TRUE(linha(t, QStringLiteral("Total geral")).contains(QRegularExpression(QStringLiteral("600,00\\s+600,00"))));
}

// The pivot of the column model: one balance column per cost centre.
ClientDataSet *pivo(QObject *dono, int centros)
{
    // Builds as many balance columns as there are centres, named after the centre's code
    // (bdSALATU_10, bdSALATU_20 and so on). The display names exist only in QTDECC, a
    // comma-separated list such as "10 - Centro 1,20 - Centro 2" that is repeated on each row.
    auto *ds = new ClientDataSet(dono);
    ds->AddFieldDef(QStringLiteral("BDCODTPCC_FILTRO"), FieldType::Integer);
    ds->AddFieldDef(QStringLiteral("BDCODCTA"), FieldType::Integer);
    ds->AddFieldDef(QStringLiteral("BDCTALON"), FieldType::String, 60);
    ds->AddFieldDef(QStringLiteral("BDNOMCTA"), FieldType::String, 300);
    ds->AddFieldDef(QStringLiteral("BDTIPCTA"), FieldType::Integer);
    ds->AddFieldDef(QStringLiteral("QTDECC"), FieldType::String, 32000);
    QStringList qtde;
    for (int i = 1; i <= centros; ++i) {
        ds->AddFieldDef(QStringLiteral("bdSALATU_%1").arg(i * 10), FieldType::Currency);
        qtde << QStringLiteral("%1 - Centro %2").arg(i * 10).arg(i);
    }
    ds->CreateDataSet();
    // Captures the name list by reference and appends the row in field order. Centres without a
    // given value get zero, so a pivot of twelve centres has amounts only in the first two and
    // each account's total stays the same.
    auto linha = [&](int cta, const char *cls, const char *nome, int tipo, const QList<const char *> &v) {
        QVariantList r{10, cta, cls, nome, tipo, qtde.join(u',')};
        for (int i = 0; i < centros; ++i)
            r << m(i < v.size() ? v[i] : "0");
        ds->AppendRecord(r);
    };
    linha(1, "1", "ATIVO", 0, {"1000,00", "300,00"});
    linha(11, "1.1", "Caixa", 1, {"1000,00", "300,00"});
    linha(2, "2", "PASSIVO", 0, {"-1000,00", "-300,00"});
    linha(21, "2.1", "Fornecedores", 1, {"-1000,00", "-300,00"});
    ds->First();
    return ds;
}

TEST_F(RelatoriosBalanceteTest, CostCentresInColumnsLandscape)
{
    ClientDataSet *p = pivo(&dono, 2);
    // The column list is recovered from the pivot alone, as pairs of code and label in the order
    // of the columns.
    const auto centros = CentrosCustoDoPivo(*p);
    ASSERT_EQ(centros.size(), 2);
    EXPECT_EQ(centros[0], qMakePair(10, QStringLiteral("10 - Centro 1")));
    EXPECT_EQ(centros[1], qMakePair(20, QStringLiteral("20 - Centro 2")));

    OpcoesBalancete op;
    op.ckCC = true;
    op.rgModeloCC = 2;
    FontesModeloBalancete f;
    // The pivot serves twice: here the definition takes its columns from it, and below imprime()
    // takes its rows from it.
    f.pivo = p;
    const ReportDefinition def = ModeloBalancete(op, f);
    EXPECT_EQ(def.orientation, QPageLayout::Landscape);
    EXPECT_EQ(def.name, QString::fromLatin1(kRelBalanceteCCColuna));
    const QString t = imprime(def, *p, QStringLiteral("colunas"));
    EXPECT_TRUE(t.contains(QStringLiteral("10 - Centro 1")));
    EXPECT_TRUE(t.contains(QStringLiteral("20 - Centro 2")));
    // The last figure is the row's own total across the centres, 1.000,00 + 300,00.
    EXPECT_TRUE(linha(t, QStringLiteral("1.1 - Caixa")).contains(
        QRegularExpression(QStringLiteral("1\\.000,00 D\\s+300,00 D\\s+1\\.300,00 D"))))
        << t.toStdString();
    EXPECT_TRUE(linha(t, QStringLiteral("2.1 - Fornecedores")).contains(
        QRegularExpression(QStringLiteral("1\\.000,00 C\\s+300,00 C\\s+1\\.300,00 C"))));
    // The analytic accounts cancel out per centre.
    EXPECT_FALSE(linha(t, QStringLiteral("Total geral")).contains(QStringLiteral(",00")));
    EXPECT_TRUE(csvTexto().startsWith(QStringLiteral("Conta;Classificação;Nome da conta;10 - Centro 1;20 - Centro 2;Total")));
    EXPECT_TRUE(csvTexto().contains(QStringLiteral("11;1.1;Caixa;1000,00;300,00;1300,00")));
}

TEST_F(RelatoriosBalanceteTest, MoreCentresThanThePageHoldsGoWholeToTheSpreadsheet)
{
    // Twelve centres are more than the landscape page has room for, so the columns at the end are
    // left out of the print and a note points to the spreadsheet.
    ClientDataSet *p = pivo(&dono, 12);
    OpcoesBalancete op;
    op.ckCC = true;
    op.rgModeloCC = 2;
    FontesModeloBalancete f;
    f.pivo = p;
    const QString t = imprime(ModeloBalancete(op, f), *p, QStringLiteral("muitas"));
    EXPECT_TRUE(t.contains(QStringLiteral("10 - Centro 1")));
    EXPECT_FALSE(t.contains(QStringLiteral("120 - Centro 12")));
    EXPECT_TRUE(t.contains(QStringLiteral("constam apenas na")));
    // Takes the CSV's first record, the header, and counts the centre columns there, so the data
    // rows can't affect the number.
    const QString cab = csvTexto().section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_EQ(cab.count(QStringLiteral(" - Centro ")), 12);
    // The printed total still counts every centre.
    EXPECT_TRUE(linha(t, QStringLiteral("1.1 - Caixa")).contains(QStringLiteral("1.300,00 D")));
}

TEST_F(RelatoriosBalanceteTest, LandscapeWithLastEntryDateAndMonthlyLayout)
{
    Balancete b;
    b.empresa();
    OpcoesBalancete op;
    op.ckDataUltLancamento = true;
    const ReportDefinition def = ModeloBalancete(op);
    // The extra date column turns the page sideways; the date itself is the one conta() writes
    // into each row.
    EXPECT_EQ(def.orientation, QPageLayout::Landscape);
    const QString t = imprime(def, b.ds, QStringLiteral("ultlan"));
    EXPECT_TRUE(linha(t, QStringLiteral("1.1 - Caixa")).contains(QStringLiteral("20/01/2024")));

    OpcoesBalancete mensal;
    mensal.ckBalanceteMensal = true;
    // Only the choice of template is checked here, through the definition's name; nothing is
    // rendered.
    EXPECT_EQ(ModeloBalancete(mensal).name, QString::fromLatin1(kRelBalanceteMensal));
    EXPECT_EQ(ModeloBalancete(OpcoesBalancete()).name, QString::fromLatin1(kRelBalanceteNormal));
}

TEST(RelatoriosBalanceteBiblioteca, RegisteredAndRemoved)
{
    // Registering twice must leave the library usable. The checks that follow also load each
    // template, so a name registered with an empty body fails too.
    registraRelatoriosBalancete();
    registraRelatoriosBalancete();   // again: replaced
    const QString lib = QString::fromLatin1(kBibliotecaRelatoriosZorvanta);
    for (const char *n : {kRelBalanceteNormal, kRelBalanceteCCColuna, kRelBalanceteMensal}) {
        ASSERT_TRUE(ReportLibrary::instance().hasTemplate(lib, QString::fromLatin1(n))) << n;
        EXPECT_FALSE(ReportLibrary::instance().load(lib, QString::fromLatin1(n)).detail.isEmpty()) << n;
    }
    EXPECT_TRUE(ReportLibrary::instance().hasTemplate(lib, QStringLiteral("FRRELBALANCETE")));
    // The template name follows from the cost-centre model number: model 2 has its own column
    // template, while model 1 uses the normal one.
    EXPECT_EQ(QString::fromLatin1(NomeModeloBalancete(2)), QString::fromLatin1(kRelBalanceteCCColuna));
    EXPECT_EQ(QString::fromLatin1(NomeModeloBalancete(1)), QString::fromLatin1(kRelBalanceteNormal));
    // The library is a single shared instance, so the templates are taken out again instead of
    // staying behind for other tests in the same run.
    removeRelatoriosBalancete();
    for (const char *n : {kRelBalanceteNormal, kRelBalanceteCCColuna, kRelBalanceteMensal})
        EXPECT_FALSE(ReportLibrary::instance().hasTemplate(lib, QString::fromLatin1(n))) << n;
}


// --- the whole road: the data assembly of the hand-worked company, printed --------------------------------------

class RelatoriosBalanceteDadosTest : public BalanceteFixture {
protected:
    void SetUp() override
    {
        BalanceteFixture::SetUp();
        auto d = std::make_unique<ScriptedDialogs>();
        // The plain pointer is taken before ownership moves to the dialog service; it stays valid
        // only while the scripted service is installed.
        dialogos = d.get();
        anterior = setDialogService(std::move(d));
    }
    void TearDown() override
    {
        // The failures must be read first: putting the previous service back releases the scripted
        // one and leaves dialogos pointing at nothing.
        EXPECT_TRUE(dialogos->failures().isEmpty()) << dialogos->failures().join(QLatin1Char('\n')).toStdString();
        setDialogService(std::move(anterior));
        BalanceteFixture::TearDown();
    }
    ScriptedDialogs *dialogos = nullptr;
    std::unique_ptr<DialogService> anterior;
    QTemporaryDir dir;
};

TEST_P(RelatoriosBalanceteDadosTest, PrintedFiguresAgreeWithTheAssembledBalance)
{
    OpcoesBalancete o;
    o.edCODEMP = 1;
    o.edDatIni = QDate(2024, 1, 1);
    o.edDatFin = QDate(2024, 3, 31);
    o.niveis = QStringLiteral("9999");
    o.ckResumo = true;
    o.ckExtenso = true;
    o.edExtenso = 1;
    o.ckCtaSemSaldo = true;   // Salários (30,00 each way, balance zero) prints too
    TBalanceteMontagem m(conn(), o);
    // The assembly has to succeed before the clone is built, and both come before printing; going
    // on without them would only produce misleading failures in the text checks.
    ASSERT_TRUE(m.Executar());
    ASSERT_NE(m.CreateCloneDAO(), nullptr);
    TBalanceteFuncoes f;
    // The options are taken back from the assembly, not from the local copy, so the functions and
    // the template work with the same settings as the data.
    f.setOpcoes(m.opcoes());
    f.setMontagem(&m);
    f.setConexao(&conn());

    FontesModeloBalancete fontes;
    fontes.nomeEmpresa = QStringLiteral("Empresa 1");
    // The sources only point at datasets owned by the assembly, which must therefore outlive the
    // rendering.
    fontes.resumo = &m.cdsResumoTotais();
    fontes.resumoDebitos = &m.cdsResumoDebitos();
    fontes.resumoCreditos = &m.cdsResumoCreditos();
    fontes.textoExtenso = QStringLiteral("Caixa: [SALATU_CTA(%1)] - [GER_EXTENSO(SALATU_CTA(%1))]. Ativo: [ValorAtivo]. "
                                         "Resultado: [ResultadoExercicio].")
                              .arg(int(kCaixa));
    // The engine is declared after the assembly and the functions object, so it is destroyed
    // first. The callbacks registered below hold a reference to f and depend on that order.
    ReportEngine e(ModeloBalancete(m.opcoes(), fontes));
    e.setDataSet(&m.Dados());
    e.setVariable(QStringLiteral("Titulo"), QStringLiteral("Balancete"));
    // Bold type makes no difference to the extracted text, so the rule simply answers no.
    e.addFunction(QStringLiteral("function getNegritarNivel(CtaLon: String; TipCta: Integer): Boolean"),
                  QStringLiteral("Zorvanta"), [](const QString &, const QVariantList &) { return QVariant(false); });
    for (const DeclaracaoFuncaoBalancete &d : TBalanceteFuncoes::Funcoes())
        e.addFunction(d.declaracao, d.categoria, [&f](const QString &n, const QVariantList &p) {
            QVariant r;
            f.Responde(n, p, r);
            return r;
        });
    const QString pdf = dir.filePath(QStringLiteral("balancete.pdf"));
    ASSERT_GE(e.exportPdf(pdf), 1);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished();
    const QString t = QString::fromUtf8(p.readAllStandardOutput());

    // The hand-worked quarter: Caixa 1.000,00 D + 570,00 - 230,00.
    EXPECT_TRUE(t.contains(QRegularExpression(
        QStringLiteral("Caixa\\s+1\\.000,00 D\\s+570,00\\s+230,00\\s+340,00 D\\s+1\\.340,00 D"))))
        << t.toStdString();
    // Debits equal credits in the grand total, and agree with the summary's.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Total geral\\s+1\\.320,00\\s+1\\.320,00"))))
        << t.toStdString();
    // The line break and the spaces after "Total" restrict the match to the summary's own total
    // line, leaving out "Total geral".
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("\\n\\s*Total\\s+1\\.320,00\\s+1\\.320,00"))));
    const QString texto = QString(t).simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("Caixa: 1.340,00 - um mil, trezentos e quarenta reais.")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Ativo: 1.600,00.")));
    // Revenue (700,00 C) minus expenses (100,00 D).
    EXPECT_TRUE(texto.contains(QStringLiteral("Resultado: -800,00.")));
    // The assembly and the printing have to run through without showing a single dialog.
    EXPECT_TRUE(dialogos->shown().empty());
}

// A TEST_P body runs only for the parameters its suite is instantiated with; this line supplies
// them, one per database backend.
ZORV_ON_EACH_BACKEND(RelatoriosBalanceteDadosTest);

} // namespace
} // namespace zorv::test
