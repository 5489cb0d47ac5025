// The templates of the printed general ledger, printed over the rows that
// getRazao gives for a hand-worked company (chart 10 of the entry-store
// fixture, company 1, fiscal book, period January and February 2024):
//
//   key date        debit            credit              value     document
//   E0  2023-12-15  Caixa 11         Vendas 41         5.000,00    (before the period)
//   E1  2024-01-10  Caixa 11         Vendas 41         1.000,00    NF 101
//   E2  2024-01-25  Aluguel 51       Caixa 11          1.500,00    REC 7
//   E3  2024-02-05  Caixa 11         Clientes 13/100     250,50    DUP 33
//   E4  2024-02-20  Aluguel 51       Caixa 11          4.800,00    REC 8
//
//   Caixa     opening 5.000,00 D; 6.000,00 D; 4.500,00 D (January D 1.000,00
//             C 1.500,00); 4.750,50 D; 49,50 C (February D 250,50 C 4.800,00);
//             account D 1.250,50 C 6.300,00, final 49,50 C
//   Clientes  250,50 C (participant 100 "Alfa")
//   Vendas    opening 5.000,00 C; 6.000,00 C
//   Aluguel   1.500,00 D; 6.300,00 D
//   Whole report: debits 7.550,50, credits 7.550,50.
//
// ZORV_RELATORIOS_PNG=<folder> also renders every printed page there as PNG.

#include "tests/platform/accounting_entries/EntriesFixture.h"
#include "tests/platform/report/ReportTestSupport.h"

#include "ledger/RelatoriosRazao.h"
#include "ledger/RelatoriosRazaoNomes.h"
#include "ledger/uRelRazao.h"
#include "module/RelatoriosZorvanta.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/report/ReportLibrary.h"

#include <QCheckBox>
#include <QDir>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>

namespace zorv::test {
namespace {

// What the screen answers the templates, standing in for TfrRelRazao.
struct Tela {
    // instala copies these into the engine before each print, so a test changes a box between two
    // prints by writing here and calling imprime again. Values stay until overwritten.
    QVariantMap variaveis;
    // Holds the last page number the template passed, not a running sum; getPagImp builds on it.
    int paginasContadas = 0;                 // AddNrPagImp
    // Appended on each call, repeats included, so the order and the number of questions can both
    // be checked.
    QList<int> titulosPedidos;               // GetTituloConta
    QMap<int, QString> titulos;
    QMap<qint64, QString> centros;           // key -> single cost centre

    // To be called on each engine before its export. The functions registered here capture this
    // object by pointer, so it must outlive the engine; the fixture's member tela does, since the
    // engines are locals of a test or of imprime.
    void instala(ReportEngine &e)
    {
        for (auto it = variaveis.cbegin(); it != variaveis.cend(); ++it)
            e.setVariable(it.key(), it.value());
        e.addFunction(QStringLiteral("procedure AddNrPagImp(ActualPage: Integer);"), QStringLiteral("Zorvanta"),
                      [this](const QString &, const QVariantList &p) {
                          // Assigned rather than incremented: after page 3 the value is 3, even if
                          // the template reports that page twice.
                          paginasContadas = p.value(0).toInt();
                          return QVariant();
                      });
        // Depends on AddNrPagImp having run for the page. With page 1 reported it answers 101; a
        // template asking before reporting would get 100 on the first page.
        e.addFunction(QStringLiteral("function getPagImp: Integer"), QStringLiteral("Zorvanta"),
                      [this](const QString &, const QVariantList &) { return QVariant(qlonglong(100 + paginasContadas)); });
        // Total is ignored, so the header reads "Página 1" whatever the length of the report.
        e.addFunction(QStringLiteral("function getTextoPagina(Pagina: Integer; Total: Integer = 0): String"),
                      QStringLiteral("QZM"), [](const QString &, const QVariantList &p) {
                          return QVariant(QStringLiteral("Página %1").arg(p.value(0).toInt()));
                      });
        e.addFunction(QStringLiteral("function GetTituloConta(prConta: Integer) : String"), QStringLiteral("Zorvanta"),
                      [this](const QString &, const QVariantList &p) {
                          // The question is recorded before the answer is looked up, so accounts
                          // without titles, which get an empty text, are listed too.
                          titulosPedidos << p.value(0).toInt();
                          return QVariant(titulos.value(p.value(0).toInt()));
                      });
        // The lookup uses the entry key, the second argument. The side in prDebCre is not looked
        // at, so the debit and the credit line of an entry get the same centre; a key that is not
        // in centros gets "0".
        e.addFunction(QStringLiteral("function GetImpCC100(prCodEmp, prChaveLan, prCodCentro, prDebCre : Integer) : String;"),
                      QStringLiteral("QZM"), [this](const QString &, const QVariantList &p) {
                          return QVariant(centros.value(p.value(1).toLongLong(), QStringLiteral("0")));
                      });
        // A fixed run time lets the tests match "Emissão: 04/03/2024" and "às 09:30:00" literally,
        // whatever the day they run.
        e.setRunDateTime(QDateTime(QDate(2024, 3, 4), QTime(9, 30, 0)));
    }
};

// Fixture that posts the worked entries anew for each test. The order in a test is: post extra
// entries with lanca, query with consulta, adjust tela, then imprime. An entry posted after the
// query is not part of the rows it filled.
class RelatoriosRazaoTest : public EntriesTest {
protected:
    // The base runs first because conn() and mgr, used just below, come from it.
    void SetUp() override
    {
        EntriesTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // Participant 100, credited by E3. Its name and CNPJ are what the participant ledgers are
        // expected to print.
        Sql::exec(conn(), QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCGCTER) VALUES (?, ?, ?)"),
                  {100, QStringLiteral("Alfa"), QStringLiteral("11.222.333/0001-81")});
        // The key is not kept: this entry lies before the period and shows up only inside the
        // opening balances, 5.000,00 D for Caixa and 5.000,00 C for Vendas.
        lanca(QDate(2023, 12, 15), kCaixa, kVendas, "5000.00", "");
        e1 = lanca(QDate(2024, 1, 10), kCaixa, kVendas, "1000.00", "NF 101");
        e2 = lanca(QDate(2024, 1, 25), kAluguel, kCaixa, "1500.00", "REC 7");
        // The trailing 0 and 100 put the participant on the credit side, the Clientes side of the
        // entry.
        e3 = lanca(QDate(2024, 2, 5), kCaixa, kClientes, "250.50", "DUP 33", 0, 100);
        e4 = lanca(QDate(2024, 2, 20), kAluguel, kCaixa, "4800.00", "REC 8");
        razao = std::make_unique<TContasPlanosMGR>(nullptr, QString(), QString());
        razao->SetConnection(&conn());
        // Replaces the whole map, so a test starts with the header texts alone and adds the boxes
        // it needs afterwards.
        tela.variaveis = {{QStringLiteral("NomeEmpresa"), QStringLiteral("Empresa 1 Comércio Ltda")},
                          {QStringLiteral("CNPJ"), QStringLiteral("12.345.678/0001-95")},
                          {QStringLiteral("Titulo"), QStringLiteral("Razão Nº 3 de 01/01/2024 até 29/02/2024")},
                          {QStringLiteral("Periodo"), QStringLiteral("01/01/2024 a 29/02/2024")}};
    }
    void TearDown() override
    {
        // razao was given a pointer to the base's connection, so it goes before the base tears
        // down.
        razao.reset();
        EntriesTest::TearDown();
    }

    // Posts one entry for company 1 and returns its key, which the expectations print through k().
    // The amount v is written in database form with a dot, "250.50", and must parse, as the result
    // is dereferenced at once; partD and partC of 0 mean no participant.
    qint64 lanca(const QDate &d, int deb, int cre, const char *v, const char *doc, int partD = 0, int partC = 0)
    {
        // The "1,00" merely satisfies entry(); the real amount replaces it on the next line.
        Lancamento l = entry(1, d, deb, cre, "1,00", 0);
        l.valor = *Currency::tryParseDb(QString::fromLatin1(v));
        l.documento = QString::fromUtf8(doc);
        // The history is made from the date, so 10/01 gives "Compl 10/01", a text that identifies
        // a line of the worked entries. Entries posted on the same day share it.
        l.complemento = QStringLiteral("Compl %1").arg(d.toString(QStringLiteral("dd/MM")));
        l.terceiroDebito = partD;
        l.terceiroCredito = partC;
        return mgr->Lancar(l);
    }

    // The ledger of accounts 11 (Caixa) to 52 (Salários) for the period.
    void consulta(bool detalharParticipante = false)
    {
        RazaoParametros p;
        p.empresas = QStringLiteral("1");
        p.empresa = 1;
        // The range is by account, and Clientes, Vendas and Aluguel fall between these two ends,
        // so the report holds both sides of every worked entry and its debits equal its credits.
        p.contaInicial = kCaixa;
        p.contaFinal = kSalarios;
        p.dataInicial = QDate(2024, 1, 1);
        p.dataFinal = QDate(2024, 2, 29);
        p.contabilizacao = 1;
        p.detalharParticipante = detalharParticipante;
        // A fatal gtest assertion needs a function returning void, and it leaves this helper, not
        // the calling test.
        ASSERT_TRUE(razao->getRazao(nullptr, p));
    }

    // Prints a template over the ledger rows; the text of its pages (one
    // string per page, pdftotext's layout).
    QStringList imprime(ReportDefinition def, const QString &nome)
    {
        // The definition is taken by value and moved into the engine, so a caller can print the
        // same definition several times with other variables.
        ReportEngine e(std::move(def));
        // The engine works on razao's own data set, so consulta must have filled it first.
        e.setDataSet(&razao->DataSet());
        tela.instala(e);
        const QString pdf = pasta.filePath(nome + QStringLiteral(".pdf"));
        // The page count reported by the engine is kept apart from the list returned, which is cut
        // down below.
        paginas = e.exportPdf(pdf);
        const QString png = qEnvironmentVariable("ZORV_RELATORIOS_PNG");
        if (!png.isEmpty()) {
            QDir().mkpath(png);
            // The exit code is ignored: the pictures are for looking at, and a failed pdftoppm
            // does not fail a test.
            QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                          pdf, QDir(png).filePath(nome)});
        }
        // pdftotext ends each page with a form feed, so a split of two pages gives three strings,
        // the last one empty. Only blank strings at the end are dropped; a blank page in the
        // middle stays, so out[i] remains page i + 1.
        QStringList out = pdfText(pdf).split(QLatin1Char('\f'));
        while (!out.isEmpty() && out.last().trimmed().isEmpty())
            out.removeLast();
        return out;
    }

    QTemporaryDir pasta;
    std::unique_ptr<TContasPlanosMGR> razao;
    Tela tela;
    int paginas = 0;
    // Keys of E1 to E4 as the manager returned them. Expectations use these instead of fixed
    // numbers.
    qint64 e1 = 0, e2 = 0, e3 = 0, e4 = 0;
};

// A printed line holding these texts in this order, each standing apart
// (pdftotext keeps the columns of a line on one line).
bool temLinha(const QString &texto, const QStringList &partes)
{
    // The parts are escaped because amounts and histories contain dots and slashes with a literal
    // meaning. "Caixa" and "49,50" become: start or blank, Caixa, a blank, optionally more text
    // ending in a blank, 49,50, blank or end. So "250,50" is not found inside "1.250,50", while a
    // single blank between two parts is enough.
    QStringList escapadas;
    for (const QString &p : partes)
        escapadas << QRegularExpression::escape(p);
    const QRegularExpression re(QStringLiteral("(^|\\s)") + escapadas.join(QStringLiteral("\\s(.*\\s)?")) +
                                QStringLiteral("(\\s|$)"));
    // Matched line by line, so parts scattered over two printed lines do not add up to a hit.
    for (const QString &linha : texto.split(QLatin1Char('\n')))
        if (re.match(linha).hasMatch())
            return true;
    return false;
}

// Variadic because the parts are separated by commas. On a failure the text argument is evaluated
// a second time for the message, so an imprime call passed directly prints again then.
#define EXPECT_LINHA(texto, ...)                                                                                       \
    EXPECT_TRUE(temLinha(texto, QStringList{__VA_ARGS__}))                                                             \
        << QStringList{__VA_ARGS__}.join(QStringLiteral(" | ")).toStdString() << "\n--- em ---\n" << (texto).toStdString()

QString k(qint64 chave) { return QString::number(chave); }

// Every column and total that a model can show, switched on.
OpcoesModeloRazao completo()
{
    OpcoesModeloRazao o;
    o.chave = o.documento = o.contrapartida = o.debitoCredito = true;
    // These stay off here; a test that studies one of them, such as transporte or
    // quebrarComplemento, switches it on in its own copy.
    o.transacao = o.lote = o.filial = o.centroCusto = o.documentoParticipante = o.contaTitulo = false;
    o.quebrarComplemento = o.zebrado = o.transporte = false;
    o.totalDia = o.totalAno = false;
    o.totalMes = o.totalConta = true;
    return o;
}

// Prints each model over the same rows and derives the expected columns from the model number:
// which columns it has, where the date and account stand, and on which side the amounts fall.
TEST_P(RelatoriosRazaoTest, EveryModelPrintsTheHandWorkedFigures)
{
    consulta();
    const QString ab = QStringLiteral("Saldo anterior");
    for (int m = 0; m < kRelRazaoQuantidadeModelos; ++m) {
        SCOPED_TRACE(testing::Message() << "modelo " << m);
        const ReportDefinition def = ModeloRazao(m, completo());
        EXPECT_EQ(def.name, QString::fromLatin1(NomeModeloRazao(m)));
        EXPECT_EQ(def.orientation, m == mrConta ? QPageLayout::Landscape : QPageLayout::Portrait)
            << "the model with the account on every line is the wide one";
        const QString t = imprime(def, QStringLiteral("modelo%1").arg(m)).join(QLatin1Char('\n'));
        // With a single page, the joined text can be searched as a whole, and "Página 1" is the
        // one header to expect.
        ASSERT_EQ(paginas, 1);

        // The page header of every model.
        EXPECT_LINHA(t, "Empresa 1 Comércio Ltda", "Página 1");
        EXPECT_LINHA(t, "CNPJ: 12.345.678/0001-95", "Emissão: 04/03/2024");
        EXPECT_LINHA(t, "Razão Nº 3 de 01/01/2024 até 29/02/2024");
        EXPECT_LINHA(t, "Período: 01/01/2024 a 29/02/2024");
        EXPECT_LINHA(t, "Zorvanta Contábil", "Emitido em 04/03/2024 às 09:30:00");
        // 1.000,00 + 1.500,00 + 250,50 + 4.800,00 = 7.550,50. Opening balances are not counted,
        // and since both sides are equal the figure also holds for the inverted cash book.
        EXPECT_LINHA(t, "Total geral", "7.550,50", "7.550,50");

        // The three cash books head their amount columns Entradas and Saídas instead of Débito and
        // Crédito; the checks on the headings follow from this flag.
        const bool caixa = m == mrLivroCaixa || m == mrLivroCaixaInvertido || m == mrLivroCaixaRural;
        const bool invertido = m == mrLivroCaixaInvertido;
        // d and c are the letters expected where the ledger stands on its debit or credit side. In
        // the inverted book Caixa's opening of 5.000,00 therefore reads C, and Vendas' reads D.
        const QString d = invertido ? QStringLiteral("C") : QStringLiteral("D");
        const QString c = invertido ? QStringLiteral("D") : QStringLiteral("C");
        EXPECT_EQ(t.contains(QStringLiteral("Entradas")), caixa);
        EXPECT_EQ(t.contains(QStringLiteral("Saídas")), caixa);
        EXPECT_EQ(t.contains(QStringLiteral("Débito")), !caixa);

        // Caixa: the opening balance, each entry with its running balance,
        // the months and the account. The inverted cash book reads the same
        // movement from the other side.
        if (m == mrConta) {
            // This model has no inverted variant, so d is D here. The account's code,
            // classification and name are expected at the start of the opening line as well.
            EXPECT_LINHA(t, "11", "1.1.01.001", "Caixa", ab, "5.000,00", d);
            EXPECT_LINHA(t, "11", "1.1.01.001", "Caixa", "10/01/2024", k(e1), "NF 101", "41", "Compl 10/01", "1.000,00",
                         "6.000,00", d);
            // Aluguel after both rents: 1.500,00 + 4.800,00 = 6.300,00 D, with Caixa (11) as the
            // contra account.
            EXPECT_LINHA(t, "51", "5.1", "Aluguel", "20/02/2024", k(e4), "REC 8", "11", "Compl 20/02", "4.800,00",
                         "6.300,00", "D");
            EXPECT_FALSE(t.contains(QStringLiteral("Conta: 11"))) << "no ledger header: the account is on every line";
        } else {
            EXPECT_LINHA(t, "Conta: 11 - Caixa");
            EXPECT_LINHA(t, ab, "5.000,00", d);
            EXPECT_LINHA(t, "Conta: 41 - Vendas");
            EXPECT_LINHA(t, ab, "5.000,00", c);
        }
        // In mrDiario the date stands in a heading above the day's lines, checked further down. An
        // empty string here makes linha leave the date out of the expected line.
        const QString data1 = m == mrDiario ? QString() : QStringLiteral("10/01/2024");
        const QString data4 = m == mrDiario ? QString() : QStringLiteral("20/02/2024");
        const bool comDoc = m != mrSimplificado && m != mrAuditoria;
        const bool comChave = m != mrAuditoria;
        const bool comContra = m != mrSimplificado && m != mrLivroCaixaRural;
        // Builds the expected parts from left to right as the model prints them. The order
        // matters, since temLinha finds parts only in sequence; a column the model lacks must be
        // skipped, not passed as an empty text.
        auto linha = [&](const QString &data, qint64 chave, const char *doc, const char *contra, const char *hist,
                         const char *valor, const char *saldo, const QString &dc) {
            QStringList l;
            if (m == mrConta)
                l << QStringLiteral("Caixa");
            if (!data.isEmpty())
                l << data;
            if (comChave)
                l << k(chave);
            if (comDoc)
                l << QString::fromUtf8(doc);
            if (comContra)
                l << QString::fromUtf8(contra);
            l << QString::fromUtf8(hist) << QString::fromUtf8(valor) << QString::fromUtf8(saldo) << dc;
            EXPECT_TRUE(temLinha(t, l)) << l.join(QStringLiteral(" | ")).toStdString() << "\n" << t.toStdString();
        };
        // Caixa goes from 5.000,00 D to 6.000,00 D with E1. With E4 it goes from 4.750,50 D to
        // 49,50 C, so the second line also checks that the side letter changes when the balance
        // crosses zero.
        linha(data1, e1, "NF 101", "41", "Compl 10/01", "1.000,00", "6.000,00", d);
        linha(data4, e4, "REC 8", "51", "Compl 20/02", "4.800,00", "49,50", c);
        if (m != mrConta) {
            // January: 5.000,00 + 1.000,00 - 1.500,00 = 4.500,00 on the debit side. The inverted
            // book swaps the two total columns and the letter, while the balance amount stays.
            EXPECT_LINHA(t, QStringLiteral("Total do mês 01/2024"), invertido ? QStringLiteral("1.500,00") : QStringLiteral("1.000,00"),
                         invertido ? QStringLiteral("1.000,00") : QStringLiteral("1.500,00"), QStringLiteral("4.500,00"), d);
            // February: 4.500,00 + 250,50 - 4.800,00 = -49,50, printed as 49,50 with the credit
            // letter rather than a minus sign.
            EXPECT_LINHA(t, QStringLiteral("Total do mês 02/2024"), invertido ? QStringLiteral("4.800,00") : QStringLiteral("250,50"),
                         invertido ? QStringLiteral("250,50") : QStringLiteral("4.800,00"), QStringLiteral("49,50"), c);
        }
        // The account total adds both months, 1.000,00 + 250,50 and 1.500,00 + 4.800,00, and
        // closes on February's balance. In mrConta the classification follows the words, because
        // no ledger header names the account.
        EXPECT_LINHA(t, m == mrConta ? QStringLiteral("Total da conta 1.1.01.001") : QStringLiteral("Total da conta"),
                     invertido ? QStringLiteral("6.300,00") : QStringLiteral("1.250,50"),
                     invertido ? QStringLiteral("1.250,50") : QStringLiteral("6.300,00"), QStringLiteral("49,50"), c);
        // A credit-natured account: Vendas stands on the credit side.
        EXPECT_LINHA(t, "Total da conta" + QString(m == mrConta ? QStringLiteral(" 4.1") : QString()),
                     invertido ? QStringLiteral("1.000,00") : QStringLiteral("0,00"),
                     invertido ? QStringLiteral("0,00") : QStringLiteral("1.000,00"), QStringLiteral("6.000,00"), c);
        // The daily total is expected although completo() leaves totalDia off: it belongs to this
        // model. The opening row is dated on the first day of the period, so it could be taken for
        // a day with movement.
        if (m == mrDiario) {
            EXPECT_LINHA(t, "10/01/2024 - quarta-feira");
            EXPECT_LINHA(t, "Total do dia 10/01/2024", "1.000,00", "0,00", "6.000,00", "D");
            EXPECT_FALSE(t.contains(QStringLiteral("Total do dia 01/01/2024"))) << "the opening alone is no day";
        }
        // The cost centre heading appears in the audit model even with centroCusto off, and stays
        // out of the normal one.
        if (m == mrAuditoria || m == mrNormal) {
            EXPECT_EQ(t.contains(QStringLiteral("C. custo")), m == mrAuditoria);
        }
    }
}

TEST_P(RelatoriosRazaoTest, TheAuditModelShowsTheSingleCostCentreOfEachSide)
{
    consulta();
    // Only E2 gets a centre. Its line in Caixa is told from the one in Aluguel by the contra
    // account 51 and the balance, 6.000,00 - 1.500,00 = 4.500,00 D.
    tela.centros[e2] = QStringLiteral("1.02");
    const QString t = imprime(ModeloRazao(mrAuditoria), QStringLiteral("auditoria")).join(QLatin1Char('\n'));
    EXPECT_LINHA(t, "25/01/2024", "51", "Compl 25/01", "1.02", "1.500,00", "4.500,00", "D");
    EXPECT_LINHA(t, "10/01/2024", "41", "Compl 10/01", "1.000,00", "6.000,00", "D");
    EXPECT_FALSE(t.contains(QStringLiteral("NF 101"))) << "no document in the audit layout";
    EXPECT_FALSE(temLinha(t, {QStringLiteral("10/01/2024"), k(e1)})) << "nor the key";
}

// The library's templates follow the screen's boxes while printing.
TEST_P(RelatoriosRazaoTest, TheLibraryTemplateShowsTheColumnsOfTheCheckedBoxes)
{
    // load() below finds the template by library and name, so the registration comes first. The
    // library is reached through a shared instance, which is why the test takes its templates out
    // again at the end.
    registraRelatoriosRazao();
    consulta();
    // Loaded once and printed for each case: what changes between the prints is the variables
    // alone, so the columns have to be decided while printing.
    const ReportDefinition def = ReportLibrary::instance().load(QString::fromLatin1(kBibliotecaRelatoriosZorvanta),
                                                                QStringLiteral("FRRELRAZAO"));
    // The cases are: nothing checked, the usual columns, and key together with transaction. The
    // last one shows that the transaction takes precedence, as the key column then disappears.
    const struct {
        bool chave, doc, contra, debCre, transacao;
    } casos[] = {{false, false, false, false, false}, {true, true, true, true, false}, {true, false, false, true, true}};
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << "chave " << c.chave << " doc " << c.doc << " contra " << c.contra << " d/c "
                                        << c.debCre << " transação " << c.transacao);
        // Each case sets all five boxes, because tela.variaveis keeps the values of the case
        // before.
        tela.variaveis[QStringLiteral("ckChave")] = c.chave;
        tela.variaveis[QStringLiteral("ckNumDoc")] = c.doc;
        tela.variaveis[QStringLiteral("ckContra")] = c.contra;
        tela.variaveis[QStringLiteral("ckColDebCre")] = c.debCre;
        tela.variaveis[QStringLiteral("ckTransacao")] = c.transacao;
        // Needed by the "Total da conta" lines expected in both branches below.
        tela.variaveis[QStringLiteral("cktotcta")] = true;
        const QString t = imprime(def, QStringLiteral("biblioteca%1").arg(++n)).join(QLatin1Char('\n'));
        EXPECT_EQ(t.contains(QStringLiteral("NF 101")), c.doc);
        // A column left empty has no title either.
        EXPECT_EQ(t.contains(QStringLiteral("Nº doc.")), c.doc);
        EXPECT_EQ(t.contains(QStringLiteral("Contrap.")), c.contra);
        EXPECT_EQ(t.contains(QStringLiteral("Chave")), c.chave && !c.transacao);
        EXPECT_EQ(temLinha(t, {QStringLiteral("10/01/2024"), k(e1)}), c.chave && !c.transacao);
        EXPECT_EQ(t.contains(QStringLiteral("Transação")), c.transacao);
        // The contra account of E1 is 41. It has to stand apart on the dated line, so digits
        // inside another number do not count.
        EXPECT_EQ(temLinha(t, {QStringLiteral("10/01/2024"), QStringLiteral("41")}), c.contra);
        EXPECT_EQ(t.contains(QStringLiteral("Débito")), c.debCre);
        EXPECT_EQ(t.contains(QStringLiteral("Valor")), !c.debCre);
        if (c.debCre) {
            // With separate columns the position of 1.500,00 tells its side, so the balance
            // follows directly.
            EXPECT_LINHA(t, "Compl 25/01", "1.500,00", "4.500,00", "D");
            EXPECT_LINHA(t, "Total da conta", "1.250,50", "6.300,00", "49,50", "C");
        } else {
            // One amount column with the side of the entry, the totals tell theirs.
            EXPECT_LINHA(t, "Compl 25/01", "1.500,00", "C", "4.500,00", "D");
            // Here amount and letter form one part, "1.250,50 D", with exactly one blank between
            // them, while the balance and its letter are separate parts.
            EXPECT_LINHA(t, "Total da conta", "1.250,50 D", "6.300,00 C", "49,50", "C");
        }
        EXPECT_LINHA(t, "Conta: 11 - Caixa");
    }
    // rgImpCta: the classification, or code and classification.
    tela.variaveis[QStringLiteral("rgImpCta")] = 1;
    // The boxes of the last case are still set here; they do not touch the ledger header being
    // checked.
    EXPECT_LINHA(imprime(def, QStringLiteral("longa")).join(QLatin1Char('\n')), "Conta: 1.1.01.001 - Caixa");
    tela.variaveis[QStringLiteral("rgImpCta")] = 2;
    EXPECT_LINHA(imprime(def, QStringLiteral("ambas")).join(QLatin1Char('\n')), "Conta: 11 - 1.1.01.001 - Caixa");
    removeRelatoriosRazao();
}

// Laid out for the options, the history takes the room of the columns left out.
TEST_P(RelatoriosRazaoTest, ColumnsLeftOutGiveTheirWidthToTheHistory)
{
    // The column is recognised by its field expression, as the detail objects of these columns
    // carry no name unless they are clickable. A definition without the field gives 0.
    auto larguraHistorico = [](const ReportDefinition &def) {
        for (const ReportObject &o : def.detail.objects)
            if (o.text == QLatin1String("[BDHISTCOMPL]"))
                return o.rect.width();
        return 0.0;
    };
    // With these options the names found are the key and document columns, so the list tells
    // whether those two were laid out, and in which order.
    auto nomes = [](const ReportDefinition &def) {
        QStringList out;
        for (const ReportObject &o : def.detail.objects)
            if (!o.name.isEmpty())
                out << o.name;
        return out;
    };
    // The amounts first take back their own width, the history the rest.
    auto larguraValores = [](const ReportDefinition &def) {
        // Debit, credit and balance together. The balance is matched by the beginning of its
        // expression, since a longer formula follows.
        qreal w = 0;
        for (const ReportObject &o : def.detail.objects)
            if (o.text == QLatin1String("[BDDEBITO]") || o.text == QLatin1String("[BDCREDITO]") ||
                o.text.startsWith(QLatin1String("[IIF(BDSALDO < 0")))
                w += o.rect.width();
        return w;
    };
    OpcoesModeloRazao sem = completo();
    sem.chave = sem.documento = sem.contrapartida = false;
    const ReportDefinition estreito = ModeloRazao(mrNormal, completo());
    const ReportDefinition largo = ModeloRazao(mrNormal, sem);
    // The three columns left out free 14 + 16 + 13 = 43 mm. Neither history nor amounts need to
    // gain all of it, but together they must, otherwise the line would have a gap or run too wide.
    EXPECT_NEAR(larguraHistorico(largo) + larguraValores(largo) - larguraHistorico(estreito) - larguraValores(estreito),
                14 + 16 + 13, 0.01);
    // The sum alone would also hold if the amounts grew at the cost of the history; this rules
    // that out.
    EXPECT_GE(larguraHistorico(largo), larguraHistorico(estreito));
    EXPECT_EQ(nomes(estreito), (QStringList{QStringLiteral("mmColChave"), QStringLiteral("mmColDoc")}));
    EXPECT_TRUE(nomes(largo).isEmpty());
    // Every column ends inside the page, in the wide model too.
    for (int m = 0; m < kRelRazaoQuantidadeModelos; ++m) {
        // Laid out with the default options, unlike the two definitions above.
        const ReportDefinition def = ModeloRazao(m);
        for (const ReportObject &o : def.detail.objects)
            EXPECT_LE(o.rect.right(), def.bodyWidthMm() + 0.01) << "modelo " << m << " " << o.text.toStdString();
    }

    consulta();
    const QString t = imprime(largo, QStringLiteral("largo")).join(QLatin1Char('\n'));
    EXPECT_LINHA(t, "10/01/2024", "Compl 10/01", "1.000,00", "6.000,00", "D");
}

// A ledger of the largest amounts a company posts, 9.999.999.999.999,99,
// with every column laid out: on every printed line of every model no text
// runs over another and none is cut; the bold totals print whole.
TEST_P(RelatoriosRazaoTest, TheLargestAmountsFitTheirColumnsInEveryModel)
{
    // Dated 2025, outside the period consulta asks for. From Caixa's 49,50 C the first entry leads
    // to 9.999.999.999.950,49 D and the second back to 49,50 C, so the running balance, both
    // column totals and the day totals all reach full width.
    lanca(QDate(2025, 1, 10), kCaixa, kVendas, "9999999999999.99", "NF 999999");
    lanca(QDate(2025, 1, 11), kAluguel, kCaixa, "9999999999999.99", "REC 999999");
    RazaoParametros p;
    p.empresas = QStringLiteral("1");
    p.empresa = 1;
    p.contaInicial = kCaixa;
    // Caixa alone is enough, as it receives one of the amounts on each side.
    p.contaFinal = kCaixa;
    p.dataInicial = QDate(2025, 1, 1);
    p.dataFinal = QDate(2025, 1, 31);
    p.contabilizacao = 1;
    ASSERT_TRUE(razao->getRazao(nullptr, p));

    OpcoesModeloRazao todas = completo();
    // More columns leave less width for each, and the extra day, year and carried-over totals add
    // further lines with wide figures.
    todas.lote = todas.filial = todas.centroCusto = todas.transporte = true;
    todas.totalDia = todas.totalAno = true;
    for (int m = 0; m < kRelRazaoQuantidadeModelos; ++m) {
        SCOPED_TRACE(m);
        // Built here instead of through imprime, because the recording must be switched on before
        // the export and the boxes are read from the engine afterwards.
        ReportEngine e(ModeloRazao(m, todas));
        e.setDataSet(&razao->DataSet());
        tela.instala(e);
        e.setRecordTextBoxes(true);
        const QString pdf = pasta.filePath(QStringLiteral("maiores_%1.pdf").arg(m));
        ASSERT_GT(e.exportPdf(pdf), 0);
        std::vector<ReportTextBox> caixas;
        // Empty texts leave nothing on the paper that could collide.
        for (const ReportTextBox &b : e.textBoxes())
            if (!b.text.trimmed().isEmpty())
                caixas.push_back(b);
        bool totalInteiro = false;
        for (std::size_t i = 0; i < caixas.size(); ++i) {
            const ReportTextBox &a = caixas[i];
            EXPECT_FALSE(a.cut) << a.objectName.toStdString() << " '" << a.text.toStdString() << "'"
                                << " (histories excepted: their cut mark is the point)";
            // Guards against a pass without evidence: at least one uncut text must contain the
            // full amount.
            totalInteiro = totalInteiro || (a.text.contains(QStringLiteral("9.999.999.999.999,99")) && !a.cut);
            // Starting at i + 1 compares each pair once. Boxes of different pages or bands are
            // skipped, as their positions say nothing about a collision on one line.
            for (std::size_t j = i + 1; j < caixas.size(); ++j) {
                const ReportTextBox &b = caixas[j];
                if (a.page != b.page || a.band != b.band)
                    continue;
                // Compares the ink, not the column rectangles, so neighbouring columns may touch.
                // Both width and height must exceed 0.05 for an overlap; boxes that merely share
                // an edge stay below that.
                const QRectF sobra = a.ink.intersected(b.ink);
                EXPECT_FALSE(sobra.width() > 0.05 && sobra.height() > 0.05)
                    << "'" << a.text.toStdString() << "' runs over '" << b.text.toStdString() << "'";
            }
        }
        EXPECT_TRUE(totalInteiro);
    }
}

// A history longer than its column ends with a visible cut mark on one
// line, and wraps whole when asked.
TEST_P(RelatoriosRazaoTest, ALongHistoryEndsInACutMarkOrWraps)
{
    Lancamento l = entry(1, QDate(2024, 2, 21), kCaixa, kVendas, "1,00", 0);
    l.complemento = QStringLiteral("Um complemento bem mais longo do que cabe na coluna do histórico de uma linha só, e "
                                   "que continua por mais algumas palavras para passar da largura de qualquer modelo");
    // Posted before the query, so the rows contain it. It appears in two ledgers, Caixa and
    // Vendas, and the loop below checks each box where it begins.
    mgr->Lancar(l);
    consulta();
    for (const bool quebra : {false, true}) {
        OpcoesModeloRazao o = completo();
        o.quebrarComplemento = quebra;
        ReportEngine e(ModeloRazao(mrNormal, o));
        e.setDataSet(&razao->DataSet());
        tela.instala(e);
        e.setRecordTextBoxes(true);
        ASSERT_GT(e.exportPdf(pasta.filePath(QStringLiteral("historico.pdf"))), 0);
        // Without this flag the test would pass if the history were not printed at all, as the
        // checks sit behind a continue.
        bool achou = false;
        for (const ReportTextBox &b : e.textBoxes()) {
            if (!b.text.contains(QStringLiteral("Um complemento")))
                continue;
            achou = true;
            if (quebra) {
                EXPECT_FALSE(b.cut);
                // These are the last words of the history, so finding them shows that the wrapped
                // text reached its end.
                EXPECT_TRUE(b.text.contains(QStringLiteral("qualquer modelo"))) << b.text.toStdString();
            } else {
                EXPECT_TRUE(b.cut);
                // U+2026 is the ellipsis character. It is looked for in the recorded text, so the
                // box must hold what was printed, mark included, and not the original history.
                EXPECT_TRUE(b.text.endsWith(QChar(0x2026))) << b.text.toStdString();
            }
        }
        EXPECT_TRUE(achou) << quebra;
    }
}

TEST_P(RelatoriosRazaoTest, APageBreakPerMonthRepeatsTheAccountWithTheBalanceBroughtForward)
{
    consulta();
    OpcoesModeloRazao o = completo();
    o.quebraPaginaMes = true;
    const QStringList p = imprime(ModeloRazao(mrNormal, o), QStringLiteral("quebrames"));
    // Caixa January and February, Clientes January (its opening balance: the
    // period starts in January) and February, Vendas January, Aluguel
    // January and February.
    ASSERT_EQ(p.size(), 7);
    // Page indexes are reliable here because imprime keeps the pages in order and drops blank ones
    // only at the end.
    EXPECT_LINHA(p[0], "Conta: 11 - Caixa");
    EXPECT_LINHA(p[0], "Saldo anterior", "5.000,00", "D");
    EXPECT_LINHA(p[0], "Total do mês 01/2024", "1.000,00", "1.500,00", "4.500,00", "D");
    EXPECT_FALSE(p[0].contains(QStringLiteral("05/02/2024")));
    // The second page repeats the account and brings January's closing balance, 4.500,00 D, into
    // the header line. On the first page of an account the opening stands on a line of its own
    // instead.
    EXPECT_LINHA(p[1], "Conta: 11 - Caixa", "Saldo anterior: 4.500,00 D");
    // The account total still covers both months: the page break does not restart it.
    EXPECT_LINHA(p[1], "Total da conta", "1.250,50", "6.300,00", "49,50", "C");
    EXPECT_LINHA(p[2], "Conta: 13 - Clientes");
    // Clientes has no movement in January, yet its zero opening belongs to that month and so takes
    // a page of its own.
    EXPECT_LINHA(p[2], "Saldo anterior", "0,00");
    EXPECT_FALSE(p[2].contains(QStringLiteral("05/02/2024")));
    EXPECT_LINHA(p[3], "Conta: 13 - Clientes", "Saldo anterior: 0,00");
    EXPECT_LINHA(p[3], "05/02/2024", k(e3), "250,50", "250,50", "C");
    EXPECT_LINHA(p[4], "Conta: 41 - Vendas");
    // p[5] is Aluguel in January, with E2; its 1.500,00 D is what this page brings forward. The
    // grand total closes the last page.
    EXPECT_LINHA(p[6], "Conta: 51 - Aluguel", "Saldo anterior: 1.500,00 D");
    EXPECT_LINHA(p[6], "Total geral", "7.550,50", "7.550,50");
}

TEST_P(RelatoriosRazaoTest, ALongLedgerCarriesItsTotalsAndBalanceOverThePages)
{
    // 1 + i % 28 stays between 1 and 28, so each date is valid and lies in January: i = 27 gives
    // the 28th, i = 28 the 1st. The entries add 120 x 10,00 = 1.200,00 to each side.
    for (int i = 1; i <= 120; ++i)
        lanca(QDate(2024, 1, 1 + i % 28), kCaixa, kVendas, "10.00", "");
    consulta();
    OpcoesModeloRazao o = completo();
    o.transporte = true;
    o.totalMes = false;
    const QStringList p = imprime(ModeloRazao(mrNormal, o), QStringLiteral("transporte"));
    ASSERT_GE(p.size(), 3);
    const QRegularExpression aTransportar(QStringLiteral("A transportar - Débito: ([\\d.,]+)\\s+Crédito: ([\\d.,]+)"));
    // "A transportar" does not contain "Transporte", so this expression finds the line at the top
    // of a page without also hitting the one at the foot.
    const QRegularExpression transporte(QStringLiteral("Transporte - Débito: ([\\d.,]+)\\s+Crédito: ([\\d.,]+)"));
    EXPECT_FALSE(transporte.match(p[0]).hasMatch()) << "nothing brought to the first page";
    // Stops one page early, since the last page has no successor to carry its totals to.
    for (int i = 0; i + 1 < p.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "página " << i + 1);
        const auto fim = aTransportar.match(p[i]);
        const auto inicio = transporte.match(p[i + 1]);
        ASSERT_TRUE(fim.hasMatch() && inicio.hasMatch()) << p[i].toStdString();
        // The captured amounts are compared as text. What is checked is that the foot of a page
        // and the head of the next agree, not the value itself.
        EXPECT_EQ(fim.captured(1), inicio.captured(1));
        EXPECT_EQ(fim.captured(2), inicio.captured(2));
    }
    // The first page ends inside Caixa; the next starts with its header and
    // the balance of the last line printed.
    const QRegularExpression saldo(QStringLiteral("([\\d.]+,\\d\\d)\\s+([DC])\\s*$"));
    QString ultimo;
    for (const QString &l : p[0].split(QLatin1Char('\n')))
        if (l.contains(QStringLiteral("/01/2024")) || l.contains(QStringLiteral("/02/2024"))) {
            // The period in the page header also contains these dates, but that line does not end
            // in an amount and a side, so it gives no match. Each hit overwrites the one before,
            // which leaves the last entry of the page.
            const auto mm = saldo.match(l);
            if (mm.hasMatch())
                ultimo = mm.captured(1) + QLatin1Char(' ') + mm.captured(2);
        }
    ASSERT_FALSE(ultimo.isEmpty()) << p[0].toStdString();
    // Both sides are written as amount, blank, letter, so the captured balance can be joined to
    // the header text unchanged.
    EXPECT_LINHA(p[1], "Conta: 11 - Caixa", "Saldo anterior: " + ultimo);
    // 121 entries of Caixa and Vendas over January and February: 7.550,50 + 1.200,00.
    EXPECT_LINHA(p.last(), "Total geral", "8.750,50", "8.750,50");
}

TEST_P(RelatoriosRazaoTest, ParticipantLedgersNameTheirParticipant)
{
    // Asks for ledgers split by participant, so Clientes has one for participant 100.
    consulta(true);
    OpcoesModeloRazao o = completo();
    o.documentoParticipante = true;
    const QString t = imprime(ModeloRazao(mrNormal, o), QStringLiteral("participante")).join(QLatin1Char('\n'));
    EXPECT_LINHA(t, "Conta: 13 - Clientes");
    EXPECT_LINHA(t, "Participante: 100 - Alfa - CNPJ/CPF: 11.222.333/0001-81");
    EXPECT_LINHA(t, "05/02/2024", k(e3), "DUP 33", "11", "Compl 05/02", "250,50", "250,50", "C");
    // The same rows are printed again with the option off, so the missing CNPJ comes from the
    // model and not from the query.
    o.documentoParticipante = false;
    const QString sem = imprime(ModeloRazao(mrNormal, o), QStringLiteral("participante2")).join(QLatin1Char('\n'));
    EXPECT_LINHA(sem, "Participante: 100 - Alfa");
    EXPECT_FALSE(sem.contains(QStringLiteral("11.222.333/0001-81")));
}

TEST_P(RelatoriosRazaoTest, TitleAccountsPrintAboveTheAccountOncePerLedger)
{
    consulta();
    // Three title levels in one answer, separated by line breaks. The other accounts get an empty
    // text, so the single "1 - Ativo" counted below belongs to Caixa.
    tela.titulos[kCaixa] = QStringLiteral("1 - Ativo\r\n1.1 - Circulante\r\n1.1.01 - Caixa e bancos");
    OpcoesModeloRazao o = completo();
    o.contaTitulo = true;
    const QString t = imprime(ModeloRazao(mrNormal, o), QStringLiteral("titulos")).join(QLatin1Char('\n'));
    // The positions in the joined text stand for the order on paper: titles from the highest level
    // down, then the account. A missing text gives -1, which the comparison with 0 and the rising
    // order rule out.
    const qsizetype ativo = t.indexOf(QStringLiteral("1 - Ativo")), circulante = t.indexOf(QStringLiteral("1.1 - Circulante")),
                    bancos = t.indexOf(QStringLiteral("1.1.01 - Caixa e bancos")),
                    conta = t.indexOf(QStringLiteral("Conta: 11 - Caixa"));
    EXPECT_TRUE(ativo >= 0 && ativo < circulante && circulante < bancos && bancos < conta) << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("1 - Ativo")), 1);
    // Asked for each ledger in turn (the screen keeps its last answer).
    QList<int> pedidos = tela.titulosPedidos;
    // std::unique merges neighbouring repeats only: 11, 11, 13 becomes 11, 13, but 11, 13, 11
    // stays as it is. Repeated questions for one ledger are thus allowed, going back to an earlier
    // account is not.
    pedidos.erase(std::unique(pedidos.begin(), pedidos.end()), pedidos.end());
    EXPECT_EQ(pedidos, (QList<int>{kCaixa, kClientes, kVendas, kAluguel}));
}

TEST_P(RelatoriosRazaoTest, ANumberedBookPrintsItsSheetNumbers)
{
    // Enough entries to fill more than one page, so that the numbers can be seen to advance.
    for (int i = 1; i <= 120; ++i)
        lanca(QDate(2024, 1, 1 + i % 28), kCaixa, kVendas, "10.00", "");
    consulta();
    // Switches the page header from "Página" to the numbering of the book, taken from getPagImp.
    tela.variaveis[QStringLiteral("Folha")] = true;
    const QStringList p = imprime(ModeloRazao(mrNormal, completo()), QStringLiteral("folhas"));
    ASSERT_GE(p.size(), 2);
    // Page i + 1 is reported first and then asked for, so the number is 100 + (i + 1) = 101 + i.
    for (int i = 0; i < p.size(); ++i)
        EXPECT_LINHA(p[i], "Empresa 1 Comércio Ltda", QStringLiteral("Folha %1").arg(101 + i));
    EXPECT_EQ(tela.paginasContadas, p.size()) << "the screen counted every page of the book";
}

TEST_P(RelatoriosRazaoTest, TheExportsAreOneFlatLinePerRow)
{
    consulta(true);
    // One model with the usual sides and one with them swapped; the headings, the amount columns
    // and the letter must all follow.
    for (int m : {int(mrNormal), int(mrLivroCaixaInvertido)}) {
        SCOPED_TRACE(testing::Message() << "modelo " << m);
        ReportEngine e(ModeloRazao(m));
        e.setDataSet(&razao->DataSet());
        tela.instala(e);
        const QString csv = pasta.filePath(QStringLiteral("razao%1.csv").arg(m));
        e.exportCsv(csv);
        const QStringList l = readLines(csv);
        // One heading plus one line per row of the data set, opening rows included; group headers
        // and totals add no lines.
        ASSERT_EQ(l.size(), 1 + razao->RecordCount());
        const bool inv = m == mrLivroCaixaInvertido;
        EXPECT_EQ(l[0], inv ? QStringLiteral("Conta;Classificação;Nome da conta;Participante;Nome do participante;Data;"
                                             "Chave;Lote;Documento;Contrapartida;Histórico;Entradas;Saídas;Saldo;D/C")
                            : QStringLiteral("Conta;Classificação;Nome da conta;Participante;Nome do participante;Data;"
                                             "Chave;Lote;Documento;Contrapartida;Histórico;Débito;Crédito;Saldo;D/C"));
        // The opening row carries the first day of the period and has neither key nor amounts,
        // just the balance. Amounts in this export have no thousands separator: 5000,00.
        EXPECT_TRUE(l.contains(QStringLiteral("11;1.1.01.001;Caixa;;;01/01/2024;;;;;Saldo anterior;;;5000,00;") +
                               (inv ? QStringLiteral("C") : QStringLiteral("D"))))
            << l.join(QLatin1Char('\n')).toStdString();
        // The piece put in for %2 spans two columns. ";4800,00" leaves the first amount empty and
        // fills the second, "4800,00;" does the reverse, so the number of separators is the same
        // for both models.
        EXPECT_TRUE(l.contains(QStringLiteral("11;1.1.01.001;Caixa;;;20/02/2024;%1;;REC 8;51;Compl 20/02;%2;49,50;%3")
                                   .arg(e4)
                                   .arg(inv ? QStringLiteral("4800,00;") : QStringLiteral(";4800,00"))
                                   .arg(inv ? QStringLiteral("D") : QStringLiteral("C"))))
            << l.join(QLatin1Char('\n')).toStdString();
        // With the query split by participant, code and name fill their two columns; in the Caixa
        // lines above they are empty.
        EXPECT_TRUE(l.contains(QStringLiteral("13;1.1.02;Clientes;100;Alfa;05/02/2024;%1;;DUP 33;11;Compl 05/02;%2;250,50;%3")
                                   .arg(e3)
                                   .arg(inv ? QStringLiteral("250,50;") : QStringLiteral(";250,50"))
                                   .arg(inv ? QStringLiteral("D") : QStringLiteral("C"))))
            << l.join(QLatin1Char('\n')).toStdString();

        const QString xlsx = pasta.filePath(QStringLiteral("razao%1.xlsx").arg(m));
        // The same engine exports a second time, so the first export must leave it and the data
        // set usable.
        e.exportXlsx(xlsx);
        const QString sheet = zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
        EXPECT_TRUE(sheet.contains(QStringLiteral("<v>4800</v>"))) << "amounts stay numbers";
    }
}

TEST_P(RelatoriosRazaoTest, TheKeyAndTheDocumentAreClickable)
{
    consulta();
    ReportEngine e(ModeloRazao(mrNormal, completo()));
    e.setDataSet(&razao->DataSet());
    tela.instala(e);
    // Has to be on before the export, as hitTest below answers from the areas recorded while
    // printing.
    e.setRecordClickAreas(true);
    e.exportPdf(pasta.filePath(QStringLiteral("cliques.pdf")));
    QMap<QString, QStringList> achados;
    // Scans the first page on a grid, half a unit down and one unit across, and keeps each
    // distinct tag once per object name. An object never hit gives an empty list, so the checks
    // below fail instead of passing unnoticed.
    for (qreal y = 10; y < 287; y += 0.5)
        for (qreal x = 10; x < 200; x += 1.0)
            if (const auto c = e.hitTest(1, QPointF(x, y)); c && !achados[c->objectName].contains(c->tag))
                achados[c->objectName] << c->tag;
    // The tag's fields are separated by bars and the entry key is the fourth, which the loop at
    // the end relies on.
    EXPECT_TRUE(achados[QStringLiteral("mmColChave")].contains(QStringLiteral("1|1|0|%1|").arg(e1)))
        << achados[QStringLiteral("mmColChave")].join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(achados[QStringLiteral("mmColDoc")].contains(QStringLiteral("1|%1|10/01/2024|0").arg(e1)))
        << achados[QStringLiteral("mmColDoc")].join(QLatin1Char(' ')).toStdString();
    // split(...).value(3) is that key. An opening row has none, so a clickable one would show up
    // as an empty field.
    for (const QString &tag : achados[QStringLiteral("mmColChave")])
        EXPECT_FALSE(tag.split(QLatin1Char('|')).value(3).isEmpty()) << "no click area on an opening line: " << tag.toStdString();
}

TEST_P(RelatoriosRazaoTest, TheOptionsAreReadFromTheScreensBoxes)
{
    // A local widget that hides the fixture's member of the same name. It owns the boxes created
    // below, which go with it at the end of the test.
    QWidget tela;
    for (const char *nome : {"ckChave", "ckNumDoc", "ckQuebraPaginaPorMes", "cktotcta", "ckColDebCre", "ckLinha"}) {
        auto *b = new QCheckBox(&tela);
        b->setObjectName(QString::fromLatin1(nome));
        // qstrcmp gives 0 for equal texts, so ckLinha is the one box present but unchecked; the
        // others are checked.
        b->setChecked(qstrcmp(nome, "ckLinha") != 0);
    }
    // The boxes are looked up by object name, so the names above must match the screen's exactly.
    const OpcoesModeloRazao o = OpcoesModeloRazaoDaTela(tela);
    EXPECT_EQ(o.chave, true);
    EXPECT_EQ(o.documento, true);
    EXPECT_EQ(o.totalConta, true);
    EXPECT_EQ(o.debitoCredito, true);
    EXPECT_EQ(o.transporte, false);
    EXPECT_EQ(o.contrapartida, false) << "a box the screen lacks counts as unchecked";
    EXPECT_TRUE(o.quebraPaginaMes);
    EXPECT_FALSE(o.quebraPaginaDia);
}

TEST_P(RelatoriosRazaoTest, TheEightTemplatesJoinAndLeaveTheLibrary)
{
    const QString lib = QString::fromLatin1(kBibliotecaRelatoriosZorvanta);
    registraRelatoriosRazao();
    // Registering twice in a row must be harmless, and so must removing twice: one removal has to
    // undo both registrations, otherwise the templates would still be found at the end.
    registraRelatoriosRazao();
    for (int m = 0; m < kRelRazaoQuantidadeModelos; ++m) {
        // Fatal, because loading a template that is not there would make the next check
        // meaningless.
        ASSERT_TRUE(ReportLibrary::instance().hasTemplate(lib, QString::fromLatin1(NomeModeloRazao(m))));
        EXPECT_EQ(ReportLibrary::instance().load(lib, QString::fromLatin1(NomeModeloRazao(m))).orientation,
                  m == mrConta ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    removeRelatoriosRazao();
    removeRelatoriosRazao();
    for (int m = 0; m < kRelRazaoQuantidadeModelos; ++m)
        EXPECT_FALSE(ReportLibrary::instance().hasTemplate(lib, QString::fromLatin1(NomeModeloRazao(m))));
}

// The tests above are parameterised, and gtest runs such tests only for a suite that is
// instantiated. A new test needs no entry here as long as it uses this fixture.
ZORV_ON_EACH_BACKEND(RelatoriosRazaoTest);

} // namespace
} // namespace zorv::test
