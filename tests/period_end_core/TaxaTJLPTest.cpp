// The TJLP rate read from the revenue service's page: pages shaped like the
// published one, written here and served on 127.0.0.1.
#include "period_end/uControlaChromiumJurosSobCap.h"

#include "tests/support/ServidorHttpTeste.h"

#include <QHash>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using zorv::Currency;
using zorv::TControlaChromiumJurosSobCap;
using zorv::test::ServidorHttpTeste;

namespace {

// Indexed by month number, so entry 3 is Março; entry 0 is the corner cell of the header row. The
// names are UTF-8 bytes and must go through QString::fromUtf8 before they are put in a page.
const char *const kTaxaTjlpTestMeses[13] = {"Mês/Ano", "Janeiro", "Fevereiro", "Março",    "Abril",
                                            "Maio",    "Junho",   "Julho",     "Agosto",   "Setembro",
                                            "Outubro", "Novembro", "Dezembro"};

// The rate page as published: under the element "parent-fieldname-text", the
// table of 2017-2027 (rows straight in its body), the one of 2006-2016 with a
// caption before its rows, and the one of 1995-2005 with column widths before
// its body. Row 0 names the years, cell 0 of the other rows the months.
// Unless told otherwise, the cell of (year, month) reads "YY,MM00%", so
// every cell is told apart by its value.
struct TaxaTjlpPagina {
    // March 2024 has the key 202403. The text goes into the page as it stands, so an entity such
    // as &nbsp; reaches the parser still encoded. The override applies to that one cell; the
    // others keep their default value.
    QHash<int, QString> celulas;           // ano * 100 + mes -> cell text
    QString id = QStringLiteral("parent-fieldname-text");
    // Tables are dropped from the end: 2 leaves out 1995-2005, 1 leaves only 2017-2027. The value
    // -1 is a mark that the changed-page test uses to send something that is not HTML at all.
    int tabelas = 3;                       // how many of the three tables are there
    // With 1, row 3 is labelled Fevereiro and row 1 has an empty label, while the rates stay in
    // their proper rows.
    int deslocaMeses = 0;                  // month names written this many rows late
    // Only the header text moves. With -1 the column of 2024 is headed 2023 but still holds the
    // rates of 2024.
    int deslocaAnos = 0;                   // year headers written this many columns off
    int ultimoAnoPrimeira = 2027;          // the first table's last column
    int ultimoMes = 12;                    // rows of months written
    bool rodape = true;                    // the source's paragraph after the tables

    // Raw amounts count ten-thousandths, so March 2024 gives 24 * 10000 + 300 = 240300, which is
    // 24,0300. It must stay in step with the text built by celula(). The last two digits of the
    // year are enough, because 1995 to 2027 never repeats them.
    static Currency valorPadrao(int ano, int mes) { return Currency::fromRaw((ano % 100) * 10000 + mes * 100); }

    QString celula(int ano, int mes) const
    {
        const auto it = celulas.constFind(ano * 100 + mes);
        if (it != celulas.constEnd())
            return *it;
        // The zero padding carries the value: month 3 must be written 0300, giving "24,0300%".
        // Without it the text would be "24,300%", a different rate.
        return QStringLiteral("%1,%2%").arg(ano % 100, 2, 10, QLatin1Char('0')).arg(mes * 100, 4, 10, QLatin1Char('0'));
    }

    // The column of a year is its distance from primeiroAno plus one, since cell 0 holds the
    // month: 2024 in the first table is 2024 - 2017 + 1 = 8. With comParagrafo the rate sits
    // inside a paragraph surrounded by line breaks, so the reader has to cope with nested text and
    // white space as well as with a bare cell.
    QString linhas(int primeiroAno, int ultimoAno, bool comParagrafo) const
    {
        QString h = QStringLiteral("<tr><td><strong>%1</strong></td>").arg(QString::fromUtf8(kTaxaTjlpTestMeses[0]));
        for (int ano = primeiroAno; ano <= ultimoAno; ++ano)
            h += QStringLiteral("<td><strong>%1</strong></td>").arg(ano + deslocaAnos);
        h += QStringLiteral("</tr>\n");
        for (int mes = 1; mes <= ultimoMes; ++mes) {
            // A shifted index outside 1 to 12 gives an empty label. Without that check, a shift of
            // 1 would write the corner text "Mês/Ano" in the first row, and larger shifts would
            // read outside the array.
            const int nome = mes - deslocaMeses;
            h += QStringLiteral("<tr>\n  <td>%1</td>")
                     .arg(nome >= 1 && nome <= 12 ? QString::fromUtf8(kTaxaTjlpTestMeses[nome]) : QString());
            for (int ano = primeiroAno; ano <= ultimoAno; ++ano)
                h += comParagrafo ? QStringLiteral("<td>\n    <p>%1</p>\n  </td>").arg(celula(ano, mes))
                                  : QStringLiteral("<td>%1</td>").arg(celula(ano, mes));
            h += QStringLiteral("</tr>\n");
        }
        return h;
    }

    // The tables are written newest first, and their positions under the element are what the
    // reader's messages quote, as in "tabela [1][1]". Changing the order or adding a sibling
    // before them changes the expected messages.
    QByteArray html() const
    {
        QString h = QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-br\"><head><meta charset=\"utf-8\">"
                                   "<title>Taxa de Juros de Longo Prazo - TJLP</title></head>\n<body>"
                                   "<div id=\"portal-column-content\"><h1>TJLP</h1>\n<div id=\"%1\">\n")
                        .arg(id);
        if (tabelas >= 1)
            h += QStringLiteral("<table class=\"plain\">\n") + linhas(2017, ultimoAnoPrimeira, true)
                 + QStringLiteral("</table>\n");
        if (tabelas >= 2)
            h += QStringLiteral("<table><caption>2006 a 2016</caption>\n<tbody>") + linhas(2006, 2016, false)
                 + QStringLiteral("</tbody></table>\n");
        if (tabelas >= 3)
            h += QStringLiteral("<table><colgroup><col></colgroup>\n<tbody>") + linhas(1995, 2005, false)
                 + QStringLiteral("</tbody></table>\n");
        // This paragraph is a sibling of the tables, so when one of them is left out it moves up
        // into that position. The reader then finds an element there, but not the rows it needs.
        if (rodape)
            h += QStringLiteral("<p>Fonte: Banco Central do Brasil</p>\n");
        h += QStringLiteral("</div></div></body></html>");
        return h.toUtf8();
    }
};

struct TaxaTjlpLeitura {
    Currency taxa;
    QString erro;
};

TaxaTjlpLeitura taxaTjlpLe(const TaxaTjlpPagina &pagina, int ano, int mes)
{
    TaxaTjlpLeitura r;
    // The message starts out dirty on purpose: a test that expects an empty one also proves that
    // LeTaxa clears it on success.
    r.erro = QStringLiteral("não limpo");
    r.taxa = TControlaChromiumJurosSobCap::LeTaxa(pagina.html(), ano, mes, &r.erro);
    return r;
}

} // namespace

// As every cell has its own value, a reading from the wrong table, row or column shows up as a
// different rate. December 2016 must give 16,1200; one column to the left would give 15,1200.
TEST(TaxaTJLPTest, EachYearIsReadFromItsTableAndColumn)
{
    const TaxaTjlpPagina pagina;
    struct Caso {
        int ano, mes;
    };
    // March 2024 is row 3, cell 8 of the first table; December 2016 row 12,
    // cell 11 of the second; the ends of each table.
    for (const Caso c : {Caso{2024, 3}, Caso{2016, 12}, Caso{2017, 1}, Caso{2027, 12}, Caso{2006, 1}, Caso{2005, 12},
                         Caso{1995, 1}, Caso{2000, 7}}) {
        const TaxaTjlpLeitura r = taxaTjlpLe(pagina, c.ano, c.mes);
        EXPECT_EQ(r.taxa, TaxaTjlpPagina::valorPadrao(c.ano, c.mes)) << c.ano << "/" << c.mes;
        EXPECT_EQ(r.erro, QString()) << c.ano << "/" << c.mes;
    }
}

TEST(TaxaTJLPTest, CellTextBecomesAFourPlaceRateWhateverTheLocale)
{
    struct Caso {
        const char *texto;
        qint64 raw;
    };
    // Comma and point are both accepted as the decimal mark. When both appear the last one is the
    // decimal and the other groups thousands, so "1.234,5000%" and "1,234.5000%" both give
    // 1234,5000. A fifth decimal is rounded: 0,55555 becomes 0,5556. A whole "7%" is 7,0000, raw
    // 70000.
    const Caso casos[] = {
        {"0,6000%", 6000},   {"0.6000%", 6000},   {" 0,6 % ", 6000}, {"0,6000&nbsp;%", 6000},
        {"1,2345%", 12345},  {"0,55555%", 5556},  {"7%", 70000},     {"1.234,5000%", 12345000},
        {"1,234.5000%", 12345000},
    };
    // A default-constructed QLocale holds the current default. That default belongs to the whole
    // process, so it is put back at the end for the tests that run later.
    const QLocale antes;
    for (const char *local : {"pt_BR", "en_US", "C"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(local)));
        for (const Caso &c : casos) {
            TaxaTjlpPagina pagina;
            pagina.celulas[202403] = QString::fromUtf8(c.texto);
            const TaxaTjlpLeitura r = taxaTjlpLe(pagina, 2024, 3);
            EXPECT_EQ(r.taxa, Currency::fromRaw(c.raw)) << local << " " << c.texto;
            EXPECT_EQ(r.erro, QString()) << c.texto;
        }
    }
    QLocale::setDefault(antes);
}

TEST(TaxaTJLPTest, NothingPublishedGivesZeroWithoutError)
{
    // The text is used only by the 2024 cases; for the other years the year alone decides. "0,5*"
    // shows that a cell with digits in it still counts as unpublished when the rest is not a
    // number.
    struct Caso {
        const char *texto;
        int ano;
    };
    // "*" marks a month not yet published; after 2027 the reader falls on the
    // month's name; before 1995 nothing is read at all.
    for (const Caso c : {Caso{"*", 2024}, Caso{"", 2024}, Caso{"   ", 2024}, Caso{"0,5*", 2024},
                         Caso{"a divulgar", 2024}, Caso{"", 2028}, Caso{"", 2099}, Caso{"", 1994}}) {
        TaxaTjlpPagina pagina;
        if (c.ano == 2024)
            pagina.celulas[202403] = QString::fromUtf8(c.texto);
        const TaxaTjlpLeitura r = taxaTjlpLe(pagina, c.ano, 3);
        EXPECT_EQ(r.taxa, Currency()) << c.ano << " '" << c.texto << "'";
        EXPECT_EQ(r.erro, QString()) << c.ano << " '" << c.texto << "'";
    }
    // Before 1995 the page is not even looked at: an empty one is no error.
    QString erro;
    EXPECT_EQ(TControlaChromiumJurosSobCap::LeTaxa(QByteArray(), 1994, 3, &erro), Currency());
    EXPECT_EQ(erro, QString());
    // The same empty page is an error as soon as the year is one the page should hold, which shows
    // that the 1994 result comes from the year and not from leniency about the content.
    EXPECT_EQ(TControlaChromiumJurosSobCap::LeTaxa(QByteArray(), 2024, 3, &erro), Currency());
    EXPECT_FALSE(erro.isEmpty());
}

TEST(TaxaTJLPTest, MonthNamesAreMatchedWithoutCaseOrAccents)
{
    for (const char *nome : {"MARCO", "março", "Mar", "mar/2024", " Março* "}) {
        TaxaTjlpPagina pagina;
        QByteArray html = pagina.html();
        // The label appears once in each of the three tables and all three are replaced, but only
        // the first is read for 2024. The rates are untouched, so the expected value is still the
        // default one.
        html.replace(QByteArray("<td>Março</td>"), QByteArray("<td>") + nome + "</td>");
        QString erro;
        EXPECT_EQ(TControlaChromiumJurosSobCap::LeTaxa(html, 2024, 3, &erro), TaxaTjlpPagina::valorPadrao(2024, 3))
            << nome;
        EXPECT_EQ(erro, QString()) << nome;
    }
}

TEST(TaxaTJLPTest, AChangedPageSaysWhatWasNotFound)
{
    // Each case takes a sound page, lets muda spoil one thing in it, and names the part of the
    // message between the fixed prefix and the final full stop.
    struct Caso {
        const char *nome;
        std::function<void(TaxaTjlpPagina &)> muda;
        int ano, mes;
        QString falta;
    };
    const QString prefixo = QStringLiteral("A página da taxa TJLP mudou e não pôde ser lida: ");
    // The numbers in brackets are positions among child elements. The rows of 2006-2016 are in
    // [1][1] because the caption is child 0 of that table. With one table left, the paragraph is
    // child 1 but has no children, so [1][1] is missing; with two tables and no paragraph, child 2
    // itself is missing. A first table ending in 2023 has cells 0 to 7, so cell 8 for 2024 is not
    // there.
    const Caso casos[] = {
        {"no element", [](TaxaTjlpPagina &p) { p.id = QStringLiteral("conteudo"); }, 2024, 3,
         QStringLiteral("o elemento \"parent-fieldname-text\" não foi encontrado")},
        // The source's paragraph takes the missing table's place.
        {"a table missing", [](TaxaTjlpPagina &p) { p.tabelas = 1; }, 2010, 5,
         QStringLiteral("a tabela [1][1] não foi encontrada")},
        {"a table missing, nothing after", [](TaxaTjlpPagina &p) { p.tabelas = 2; p.rodape = false; }, 1999, 5,
         QStringLiteral("a tabela [2] não foi encontrada")},
        {"no table at all", [](TaxaTjlpPagina &p) { p.tabelas = 0; p.rodape = false; }, 2024, 3,
         QStringLiteral("a tabela [0] não foi encontrada")},
        {"month names one row late", [](TaxaTjlpPagina &p) { p.deslocaMeses = 1; }, 2024, 3,
         QStringLiteral("a linha 3 da tabela [0][0] não traz o mês Março (traz \"Fevereiro\")")},
        {"month names one row late, second table", [](TaxaTjlpPagina &p) { p.deslocaMeses = 1; }, 2016, 12,
         QStringLiteral("a linha 12 da tabela [1][1] não traz o mês Dezembro (traz \"Novembro\")")},
        {"year columns shifted", [](TaxaTjlpPagina &p) { p.deslocaAnos = -1; }, 2024, 3,
         QStringLiteral("a coluna 8 da tabela [0][0] não traz o ano 2024 (traz \"2023\")")},
        {"fewer year columns", [](TaxaTjlpPagina &p) { p.ultimoAnoPrimeira = 2023; }, 2024, 3,
         QStringLiteral("a coluna 8 não foi encontrada na linha do mês 3 da tabela [0][0]")},
        {"rows missing", [](TaxaTjlpPagina &p) { p.ultimoMes = 6; }, 2024, 12,
         QStringLiteral("a linha do mês 12 não foi encontrada na tabela [0][0]")},
        {"not a page", [](TaxaTjlpPagina &p) { p.tabelas = -1; }, 2024, 3,
         QStringLiteral("o elemento \"parent-fieldname-text\" não foi encontrado")},
    };
    for (const Caso &c : casos) {
        TaxaTjlpPagina pagina;
        c.muda(pagina);
        // This must come after muda, which is what sets the mark. The JSON text stands for a
        // server that answers with something other than the page, and the reader reports it as the
        // missing element.
        const QByteArray html = pagina.tabelas < 0 ? QByteArray("{\"erro\": \"manutenção\"}") : pagina.html();
        QString erro;
        EXPECT_EQ(TControlaChromiumJurosSobCap::LeTaxa(html, c.ano, c.mes, &erro), Currency()) << c.nome;
        EXPECT_EQ(erro, prefixo + c.falta + QLatin1Char('.')) << c.nome;
    }
}

// --- Carrega: settings, fetch, one answer ------------------------------------

namespace {

// Gives each test its own settings folder and its own local server, so request counts and
// configured values do not leak from one test to another.
class TaxaTJLPCarregaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An assertion and not an expectation: without a valid temporary folder the test must stop
        // before the settings path is redirected.
        ASSERT_TRUE(m_config.isValid());
        // The application's settings go to a folder of this test's own.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
    }
    void TearDown() override
    {
        // The path is global to the process and the temporary folder is removed with the fixture,
        // so later tests must not be left pointing at it.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

    static void configura(const char *chave, const QString &valor)
    {
        // The organization and application names select the settings file, so they have to be the
        // ones the reader uses; with others the value would be written where it is never looked
        // up.
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zorvanta"),
                    QStringLiteral("ZorvantaContabil"));
        s.setValue(QString::fromLatin1(chave), valor);
        s.sync();
    }

    struct Respostas {
        int vezes = 0;
        // Starts at a rate no test expects, so that a callback that never ran cannot be mistaken
        // for an answer of zero.
        Currency taxa = Currency::fromRaw(-1);
        QString erro;
    };

    // Carrega on a reader of (ano, mes); the answers it got.
    static Respostas carrega(int ano, int mes, int vezes = 1)
    {
        Respostas r;
        // The callback captures r by reference. That holds because leitor is declared after r and
        // is destroyed before it.
        TControlaChromiumJurosSobCap leitor(
            nullptr,
            [&r](Currency taxa, const QString &erro) {
                ++r.vezes;
                r.taxa = taxa;
                r.erro = erro;
            },
            7, ano, mes);
        for (int i = 0; i < vezes; ++i)
            leitor.Carrega();
        // No event loop is run here, so the answer must have arrived by the time Carrega returns.
        // The rate kept in FTaxa has to be the one handed to the callback.
        EXPECT_EQ(leitor.FTaxa, r.vezes ? r.taxa : Currency());
        return r;
    }

    QTemporaryDir m_config;
    ServidorHttpTeste m_servidor;
};

} // namespace

TEST_F(TaxaTJLPCarregaTest, AnswersOnceWithTheRateOfThePage)
{
    TaxaTjlpPagina pagina;
    pagina.celulas[202403] = QStringLiteral("0,5500%");
    m_servidor.defineCorpo(QStringLiteral("/tjlp"), pagina.html());
    configura(zorv::kChaveEnderecoTjlp, m_servidor.url(QStringLiteral("/tjlp")).toString());

    const Respostas r = carrega(2024, 3, 2); // a second call does nothing
    EXPECT_EQ(r.vezes, 1);
    EXPECT_EQ(r.taxa, Currency::fromRaw(5500));
    EXPECT_EQ(r.erro, QString());
    EXPECT_EQ(m_servidor.quantidadePedidos(QStringLiteral("/tjlp")), 1);

    // Before 1995 there is nothing to ask the site.
    const Respostas antigo = carrega(1994, 3);
    EXPECT_EQ(antigo.vezes, 1);
    EXPECT_EQ(antigo.taxa, Currency());
    EXPECT_EQ(antigo.erro, QString());
    // Counts the requests on every path, not just the page's, so it is still the single request of
    // the first reading.
    EXPECT_EQ(m_servidor.pedidos().size(), 1);
}

TEST_F(TaxaTJLPCarregaTest, FailuresAnswerOnceWithZeroAndTheReason)
{
    ServidorHttpTeste::Resposta muda;
    muda.semResposta = true;
    m_servidor.define(QStringLiteral("/muda"), muda);
    TaxaTjlpPagina mudou;
    mudou.deslocaMeses = 1;
    m_servidor.defineCorpo(QStringLiteral("/mudou"), mudou.html());
    // A third of a second keeps the unanswered case short. The message speaks in whole seconds and
    // rounds up, hence "1 segundo" for 0.3.
    configura(zorv::kChaveTempoLimiteTjlp, QStringLiteral("0.3"));

    struct Caso {
        const char *caminho;
        QString erro;
    };
    // The path "/sumiu" is never defined on the server, which is what produces the 404. A page
    // that arrives but cannot be read passes on the full message of LeTaxa.
    const Caso casos[] = {
        {"/muda", QStringLiteral("O site não respondeu em 1 segundo.")},
        {"/sumiu", QStringLiteral("O site respondeu com o erro 404.")},
        {"/mudou", QStringLiteral("A página da taxa TJLP mudou e não pôde ser lida: a linha 3 da tabela [0][0] não "
                                  "traz o mês Março (traz \"Fevereiro\").")},
    };
    for (const Caso &c : casos) {
        // Only the address changes between cases; the short time limit set above stays in the
        // settings folder for all of them.
        configura(zorv::kChaveEnderecoTjlp, m_servidor.url(QString::fromLatin1(c.caminho)).toString());
        const Respostas r = carrega(2024, 3);
        EXPECT_EQ(r.vezes, 1) << c.caminho;
        EXPECT_EQ(r.taxa, Currency()) << c.caminho;
        EXPECT_EQ(r.erro, c.erro) << c.caminho;
    }

    // An address that is not a web address is refused, not opened.
    configura(zorv::kChaveEnderecoTjlp, QStringLiteral("file:///etc/passwd"));
    const Respostas arquivo = carrega(2024, 3);
    EXPECT_EQ(arquivo.vezes, 1);
    EXPECT_EQ(arquivo.taxa, Currency());
    EXPECT_EQ(arquivo.erro, QStringLiteral("O endereço do site não é válido: file:///etc/passwd."));
}

TEST_F(TaxaTJLPCarregaTest, SettingsFallBackToThePublicPageAndThirtySeconds)
{
    // Nothing has been configured yet in the new folder, so both calls must give their defaults.
    // These checks have to come before the loop below writes a value.
    EXPECT_EQ(TControlaChromiumJurosSobCap::EnderecoPagina(), QString::fromLatin1(zorv::kEnderecoTjlpPadrao));
    EXPECT_EQ(TControlaChromiumJurosSobCap::TempoLimiteMs(), 30000);
    struct Caso {
        const char *valor;
        int ms;
    };
    // The setting is in seconds with a point as decimal mark, and the result is in milliseconds:
    // "0.5" gives 500. Zero, negative, non-numeric and blank values all fall back to 30000.
    for (const Caso c : {Caso{"10", 10000}, Caso{"0.5", 500}, Caso{"0", 30000}, Caso{"-3", 30000},
                         Caso{"trinta", 30000}, Caso{" ", 30000}}) {
        configura(zorv::kChaveTempoLimiteTjlp, QString::fromLatin1(c.valor));
        EXPECT_EQ(TControlaChromiumJurosSobCap::TempoLimiteMs(), c.ms) << c.valor;
    }
}

TEST(TaxaTJLPTest, PageTextQuotedInAMessageIsShortAndUnmarked)
{
    QByteArray html = TaxaTjlpPagina().html();
    // The marks ~ and ^ must be gone from the quoted text, and they are dropped before it is
    // shortened: the message shows exactly 40 characters and an ellipsis. Cutting first would
    // leave only 37, as three marks fall in that stretch.
    html.replace(QByteArray("<td>Março</td>"),
                 QByteArray("<td>~Fev^ereiro~ e um texto muito longo que passa de quarenta letras</td>"));
    QString erro;
    EXPECT_EQ(TControlaChromiumJurosSobCap::LeTaxa(html, 2024, 3, &erro), Currency());
    EXPECT_EQ(erro, QStringLiteral("A página da taxa TJLP mudou e não pôde ser lida: a linha 3 da tabela [0][0] "
                                   "não traz o mês Março (traz \"Fevereiro e um texto muito longo que pas…\")."));
}
