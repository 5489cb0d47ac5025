// The interest-on-equity screen driven as a person would: the rate from the
// register, from the revenue service's page (a local server) or missing,
// a share refused, and the confirm path with its question.
//
// The partners company of SociosFixture (company 1; from 202601 Ana 40 %,
// Bruno 40 %, Carla S.A. 20 %); today is 15/01/2026, so the receipt date
// opens on it and the 17,5 % rate of 2026 applies (15 % for nobody).
// Index 7 "TJLP" holds 0,5000 for 202601; index 8 "TJLP vazia" holds nothing.

#include "tests/platform/socios/SociosFixture.h"

#include "period_end/uControlaChromiumJurosSobCap.h"
#include "period_end/uProcessoJurosSobCap.h"
#include "platform/db/ClientDataSet.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/FrameworkCadastros.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TResourceCountQZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/ServidorHttpTeste.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace zorv::test {
namespace {

// Indexed by month number, so element 1 is January and element 12 is December. Element 0 holds the
// header caption just to keep that offset; the page builder writes its header cell itself.
const char *const kJurosSobCapTelaMeses[13] = {"Mês/Ano", "Janeiro", "Fevereiro", "Março",    "Abril",
                                               "Maio",    "Junho",   "Julho",     "Agosto",   "Setembro",
                                               "Outubro", "Novembro", "Dezembro"};

// The rate page as published (only its first table, 2017-2027): January
// 2026 is row 1, cell 10 and reads celulaJan2026; every other cell "0,5000%".
QByteArray jurosSobCapTelaPagina(const QString &celulaJan2026)
{
    // The container's id is what the "page changed" case renames later, so the table has to sit
    // inside this div for that case to differ from the others.
    QString h = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><div id=\"parent-fieldname-text\">"
                               "<table><tbody><tr><td>Mês/Ano</td>");
    for (int ano = 2017; ano <= 2027; ++ano)
        h += QStringLiteral("<td>%1</td>").arg(ano);
    h += QStringLiteral("</tr>");
    // The month name takes cell 0 of each row, which puts a year in cell ano - 2016: 2017 is cell
    // 1 and 2026 is cell 10. The header row is row 0, so the row index equals the month.
    for (int mes = 1; mes <= 12; ++mes) {
        h += QStringLiteral("<tr><td>%1</td>").arg(QString::fromUtf8(kJurosSobCapTelaMeses[mes]));
        for (int ano = 2017; ano <= 2027; ++ano)
            h += QStringLiteral("<td>%1</td>").arg(ano == 2026 && mes == 1 ? celulaJan2026 : QStringLiteral("0,5000%"));
        h += QStringLiteral("</tr>");
    }
    h += QStringLiteral("</tbody></table></div></body></html>");
    // The bytes have to match the utf-8 charset declared in the head, because "Mês/Ano" and
    // "Março" carry accents.
    return h.toUtf8();
}

// Opens the screen once per test with its surroundings already fixed, and offers helpers that fill
// it and read it back. Tests queue their dialog answers before the step that raises the question,
// then collect the messages shown.
class JurosSobCapTela : public SociosFixture {
protected:
    void SetUp() override
    {
        SociosFixture::SetUp();
        ASSERT_TRUE(m_config.isValid());
        // Redirects user-scope ini files to the temporary directory, so what configura writes
        // stays out of the real user's settings. setPath does not reach QSettings objects that
        // already exist, so it runs before the screen is opened.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
        // The screen is opened by class name further down, so its unit is initialized first;
        // TearDown runs the matching finalization.
        uProcessoJurosSobCap_Initialization();
        TfrStatusProcesso::SetVisivel(false);
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2026, 1, 15));
        // WP_EMPRESA is process-wide. Its value is kept here and put back in TearDown, otherwise
        // later tests would start on company 1.
        m_empresaHost = hostGlobals().WP_EMPRESA;
        hostGlobals().WP_EMPRESA = 1;
        Sql::exec(conn(), QStringLiteral("INSERT INTO TINDICES (BDCODIND, BDNOMIND, BDSIGLAIND) VALUES (7, 'TJLP', 'TJLP')"));
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO TINDICES (BDCODIND, BDNOMIND, BDSIGLAIND) VALUES (8, 'TJLP vazia', 'TJLPV')"));
        // The value is bound as the raw integer behind the currency, not as decimal text. BDREFIND
        // is year times 100 plus month, so January 2026 is 202601.
        Sql::exec(conn(), QStringLiteral("INSERT INTO TINDVAL (BDCODIND, BDREFIND, BDVALIND) VALUES (7, 202601, ?)"),
                  {sociosR("0.5").raw()});
        // Opening comes last because the screen loads its partners on show, for the company, the
        // day and the indices prepared above.
        d = std::make_unique<ScreenDriver>();
        tela = d->open<TfrProcessoJurosSobCap>(QStringLiteral("TfrProcessoJurosSobCap"));
    }
    void TearDown() override
    {
        // Destroying the driver first means the screen's unit, the fixed day and the host company
        // are still in place while it goes.
        d.reset();
        uProcessoJurosSobCap_Finalization();
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        hostGlobals().WP_EMPRESA = m_empresaHost;
        // QSettings has no call that returns the path in force, so the user scope is pointed at
        // the generic configuration location instead of a saved value. Left alone, it would keep
        // naming a directory that is removed together with the fixture.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        SociosFixture::TearDown();
    }

    static void configura(const char *chave, const QString &valor)
    {
        // Format and scope must be the pair given to setPath in SetUp; another pair would write
        // outside the temporary directory.
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zorvanta"),
                    QStringLiteral("ZorvantaContabil"));
        s.setValue(QString::fromLatin1(chave), valor);
        // Writes the value to the ini file at once instead of leaving it to the destructor.
        s.sync();
    }

    // January 2026, 100.000,00 typed, the expense and IRRF accounts.
    void preenche()
    {
        // Each field is typed and then left with Tab, as a person would, so that its exit handling
        // runs before the next field is touched.
        d->type(QStringLiteral("edDatIni"), QStringLiteral("01/01/2026"));
        d->tab();
        d->type(QStringLiteral("edDatFin"), QStringLiteral("31/01/2026"));
        d->tab();
        d->type(QStringLiteral("edCODCTAPL"), QString::number(SociosContas::LucrosAcumulados));
        d->tab();
        // A typed amount is accepted only in this mode. The choice is made and its events
        // processed first, since the next step needs edValor enabled.
        tela->cbSaldo->setCurrentIndex(tsjValorInformado);
        d->processEvents();
        // A failed ASSERT leaves just this helper; the calling test carries on with a half-filled
        // screen, so later failures in the same test may stem from here.
        ASSERT_TRUE(tela->edValor->isEnabled());
        d->type(QStringLiteral("edValor"), QStringLiteral("100000,00"));
        d->tab();
        d->type(QStringLiteral("edCodCtaJCP"), QString::number(SociosContas::DespesaJcp));
        d->tab();
        d->type(QStringLiteral("edCodCtaIRRF"), QString::number(SociosContas::Irrf));
        d->tab();
    }
    void taxa(int indice)
    {
        // Leaving the field starts the rate lookup for the dates already typed, so preenche comes
        // first. When the rate is missing the questions appear during the Tab, and their answers
        // must already be queued.
        d->type(QStringLiteral("edCodTaxa"), QString::number(indice));
        d->tab();
    }
    QString total(const char *nome) { return d->find<QLabel>(QString::fromLatin1(nome))->text(); }
    // "BDTAXA BDBRUTO BDIRRF" of a partner's row.
    QString linha(int socio)
    {
        // Locate moves the grid's cursor, so a call to linha changes the current row. Code that
        // edits a cell afterwards has to locate its partner again.
        ClientDataSet *ds = tela->DataSetGrid();
        // With no dataset or no such partner the text returned matches no expected row, and the
        // comparison fails with a readable message instead of reading another partner's values.
        if (!ds || !ds->Locate(QStringLiteral("BDCODSOC"), socio))
            return QStringLiteral("(sem linha)");
        // Database format: a point for the decimals and no thousands separator, with four decimals
        // for the rate and two for the amounts. The total labels read by total() use the comma
        // instead.
        return QStringLiteral("%1 %2 %3")
            .arg(ds->FN("BDTAXA").AsCurrency().toDbString(4), ds->FN("BDBRUTO").AsCurrency().toDbString(2),
                 ds->FN("BDIRRF").AsCurrency().toDbString(2));
    }

    std::unique_ptr<ScreenDriver> d;
    // Obtained from d->open and not deleted by the fixture; not to be used once d has been reset.
    TfrProcessoJurosSobCap *tela = nullptr;
    // A member rather than a local, so that the directory outlives every settings access of the
    // test; it is removed when the fixture is destroyed.
    QTemporaryDir m_config;
    int m_empresaHost = 0;
};

// First of the two questions on a missing rate. Yes leads to the page; No leads to the second
// question.
const QString kJurosSobCapTelaBuscar =
    QStringLiteral("A taxa TJLP não está cadastrada para o período em que o processo está sendo executado.\n"
                   "Deseja buscar os dados da taxa no site da Receita Federal?");
// Asked after No to the page. In the page test, where the first answer is Yes, this text is not
// among the expected messages, even when the search brings no rate.
const QString kJurosSobCapTelaCadastrar =
    QStringLiteral("A taxa TJLP não está cadastrada para o período informado, impossibilitando a execução do processo.\n"
                   "Deseja cadastrar a taxa para prosseguir?");

// Gross is base x share x rate, and the tax is 17,5 % of the gross. For partner 1: 100.000,00 x 40
// % x 0,5 % = 200,00, with 35,00 withheld. Partner 3, with 20 %, gets 100,00 and 17,50. The totals
// follow: 500,00 gross less 87,50 leaves 412,50.
TEST_P(JurosSobCapTela, TheRegisterRateFillsTheGridAndItsTotals)
{
    // Loaded on show, for the host's company.
    ASSERT_NE(tela->DataSetGrid(), nullptr);
    EXPECT_EQ(tela->DataSetGrid()->RecordCount(), 5) << "Eva left on 10/01/2026, after the initial date";
    preenche();
    taxa(7);
    // Index 7 has a value for 202601, so neither question about a missing rate may appear.
    EXPECT_TRUE(d->messages().isEmpty()) << d->messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linha(1), QStringLiteral("0.5000 200.00 35.00"));
    EXPECT_EQ(linha(3), QStringLiteral("0.5000 100.00 17.50"));
    EXPECT_EQ(total("lbTotalPart"), QStringLiteral("100,00"));
    EXPECT_EQ(total("lbTotalBruto"), QStringLiteral("500,00"));
    EXPECT_EQ(total("lbTotalIRRF"), QStringLiteral("87,50"));
    EXPECT_EQ(total("lbTotalLiq"), QStringLiteral("412,50"));
    ScreenDriver::saveScreenshot(tela, QStringLiteral("JurosSobCapTela_grade"));

    // A share out of 0..100 is refused in the cell; an accepted one
    // recomputes its row and the totals.
    ASSERT_TRUE(tela->DataSetGrid()->Locate(QStringLiteral("BDCODSOC"), 2));
    // 100.01 is the smallest two-decimal share above the upper limit.
    EXPECT_FALSE(tela->AlteraCelula(QStringLiteral("BDPERSOC"), QVariant::fromValue(sociosR("100.01"))));
    EXPECT_EQ(d->takeMessages(), QStringList{QStringLiteral("Valor inválido!")});
    // Located again so that the second edit is sure to land on partner 2, whatever the refused
    // edit did to the cursor.
    ASSERT_TRUE(tela->DataSetGrid()->Locate(QStringLiteral("BDCODSOC"), 2));
    EXPECT_TRUE(tela->AlteraCelula(QStringLiteral("BDPERSOC"), QVariant::fromValue(sociosR("10"))));
    // 100.000,00 x 10 % x 0,5 % = 50,00, and 17,5 % of that is 8,75.
    EXPECT_EQ(linha(2), QStringLiteral("0.5000 50.00 8.75"));
    // Partner 2 drops from 200,00 to 50,00 and the others keep their amounts: 500,00 - 150,00 =
    // 350,00. The shares no longer add up to 100 %, and the edit is accepted all the same.
    EXPECT_EQ(total("lbTotalBruto"), QStringLiteral("350,00"));

    // January's rate is not February's: the register has none for it.
    d->type(QStringLiteral("edDatFin"), QStringLiteral("28/02/2026"));
    // The initial date is still 01/01/2026, so this shows that the final date decides the month
    // looked up: 202602, for which index 7 has no value.
    d->tab();
    // Changing the date clears the rate without a question, unlike entering a rate code that has
    // no value.
    EXPECT_TRUE(d->takeMessages().isEmpty());
    EXPECT_EQ(linha(1), QStringLiteral("0.0000 0.00 0.00"));
    EXPECT_EQ(total("lbTotalBruto"), QStringLiteral("0,00"));
}

TEST_P(JurosSobCapTela, AMissingRateOffersThePageAndThenTheRegister)
{
    preenche();
    // No to the page, yes to the register: the launcher is asked for it.
    d->answer(mrNo);
    // Answers are used in the order they are queued: No goes to the page question and this Yes to
    // the register question.
    d->answer(mrYes);
    // The register screens must be known to the launcher before taxa runs, because the Yes opens
    // one of them during the Tab.
    RegistraCadastrosFramework();
    taxa(8);
    EXPECT_EQ(d->takeMessages(), (QStringList{kJurosSobCapTelaBuscar, kJurosSobCapTelaCadastrar}));
    // From here the driver acts on the register window, until the switch back to the interest
    // screen below.
    QWidget *cadastro = d->switchTo(QStringLiteral("TfrCadIndicesValores"));
    RemoveCadastrosFramework();
    ASSERT_NE(cadastro, nullptr);
    // metaObject reports the class name with its namespace, unlike the bare name the launcher is
    // given.
    EXPECT_EQ(QString::fromLatin1(cadastro->metaObject()->className()), QStringLiteral("zorv::TfrCadIndicesValores"));
    d->switchTo(QStringLiteral("frProcessoJurosSobCap"));
    // The register was opened but no value was entered in it, so the rows stay without a rate.
    EXPECT_EQ(linha(1), QStringLiteral("0.0000 0.00 0.00"));

    // No to both: nothing opens.
    d->answer(mrNo);
    // Entering the same code a second time repeats the lookup, so both questions come back and
    // need two fresh answers.
    d->answer(mrNo);
    taxa(8);
    EXPECT_EQ(d->takeMessages(), (QStringList{kJurosSobCapTelaBuscar, kJurosSobCapTelaCadastrar}));

    // The start is refused while the rows have no rate.
    d->click(QStringLiteral("spOK"));
    EXPECT_EQ(d->takeMessages(),
              QStringList{QStringLiteral("Não há taxa informada para realizar o cálculo de Juros sobre o Capital Próprio.")});
    // The refusal comes before anything is written: no process row exists afterwards.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_TJUROS_SOB_CAP")), 0);
}

TEST_P(JurosSobCapTela, TheRateReadFromThePageIsAppliedButNotRegistered)
{
    ServidorHttpTeste servidor;
    // The screen has been open since SetUp, so the address set here takes effect only because it
    // is read when a search runs. It has to be in place before the first taxa(8).
    configura(kChaveEnderecoTjlp, servidor.url(QStringLiteral("/tjlp")).toString());
    preenche();

    struct Caso {
        const char *nome;
        QString celula;
        QStringList mensagens;   // after the question
        const char *linha;
    };
    // The first case applies 0,6000 %: 100.000,00 x 40 % x 0,6 % = 240,00, of which 17,5 % is
    // 42,00. The order matters, since the two cases without a rate run after one that filled the
    // grid.
    const Caso casos[] = {
        {"a rate", QStringLiteral("0,6000%"), {}, "0.6000 240.00 42.00"},
        {"not published yet", QStringLiteral("*"),
         {QStringLiteral("A taxa TJLP do período está indisponível. Por favor, verifique o prazo de divulgação no site da "
                         "Receita Federal.")},
         "0.0000 0.00 0.00"},
        {"the page changed", QStringLiteral("0,6000%"), {}, "0.0000 0.00 0.00"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        QByteArray pagina = jurosSobCapTelaPagina(k.celula);
        QStringList esperadas = k.mensagens;
        if (QByteArray(k.nome) == "the page changed") {
            // The cell still holds a valid 0,6000%; only the container's id differs. The rate must
            // therefore stay unread because the container is not found, not because the value is
            // bad.
            pagina.replace("parent-fieldname-text", "outro-conteudo");
            // Just the beginning of the message is listed, as the real one may go on with a
            // detail; hence startsWith in the comparison below.
            esperadas << QStringLiteral("A página da taxa TJLP mudou e não pôde ser lida: ");
        }
        servidor.defineCorpo(QStringLiteral("/tjlp"), pagina);
        // One answer is enough: after Yes, no further question is asked in these cases.
        d->answer(mrYes);
        taxa(8);
        QStringList m = d->takeMessages();
        ASSERT_FALSE(m.isEmpty());
        // Taking the question out lines the remaining messages up with esperadas, index by index.
        EXPECT_EQ(m.takeFirst(), kJurosSobCapTelaBuscar);
        // Fatal on purpose: the loop below indexes both lists with the same i and would run past
        // the shorter one.
        ASSERT_EQ(m.size(), esperadas.size()) << m.join(QLatin1Char('\n')).toStdString();
        for (int i = 0; i < m.size(); ++i)
            EXPECT_TRUE(m[i].startsWith(esperadas[i])) << m[i].toStdString();
        // For the second and third cases this also proves that a failed search clears the 0,6000
        // left by the first case instead of keeping it.
        EXPECT_EQ(linha(1), QString::fromLatin1(k.linha));
        EXPECT_TRUE(tela->isEnabled()) << "the screen comes back in every case";
        EXPECT_EQ(tela->StatusBusca(), nullptr) << "the progress window is closed";
    }
    // One request per case: the page is fetched again for each search and no earlier copy is
    // reused.
    EXPECT_EQ(servidor.quantidadePedidos(QStringLiteral("/tjlp")), 3);
    // This is also why each case gets the question again: index 8 stays empty in the register
    // after a rate was applied.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TINDVAL WHERE BDCODIND = 8")), 0) << "the page's rate is not kept";
}

TEST_P(JurosSobCapTela, ConfirmingAsksWhetherToPostAndRuns)
{
    preenche();
    taxa(7);
    // Empties the message list, so that the comparisons below see what the confirm button produced
    // and nothing older.
    d->takeMessages();

    // Cancel: nothing.
    d->answer(mrCancel);
    d->click(QStringLiteral("spOK"));
    EXPECT_EQ(d->takeMessages(), QStringList{QStringLiteral("Deseja contabilizar os juros sobre capital próprio?")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_TJUROS_SOB_CAP")), 0);

    // Yes: posted.
    d->answer(mrYes);
    d->click(QStringLiteral("spOK"));
    EXPECT_EQ(d->takeMessages(), (QStringList{QStringLiteral("Deseja contabilizar os juros sobre capital próprio?"),
                                              QStringLiteral("Processo executado com sucesso!")}));
    // Reads the flag itself rather than a count; the table was empty before this run, so a single
    // row answers.
    EXPECT_EQ(contar(QStringLiteral("SELECT BDCONTABILIZADO FROM ZORV_TJUROS_SOB_CAP WHERE BDCODEMP = 1")), 1);
    // The six ledger rows are the baseline for the final check, which must find the same number.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1")), 6);
    EXPECT_EQ(TResourceCountQZM::Quantidade(conn(), 19, 4), 1);

    // No, over the same period: the overlap question, then recorded only.
    d->answer(mrNo);
    // Answers the overlap question, which appears because the previous step left a process for the
    // same month. The No queued before it answers the posting question.
    d->answer(mrYes);
    d->click(QStringLiteral("spOK"));
    EXPECT_EQ(d->takeMessages(),
              (QStringList{QStringLiteral("Deseja contabilizar os juros sobre capital próprio?"),
                           QStringLiteral("Já existe processo de juros sobre capital próprio neste período para a empresa. "
                                          "Deseja continuar?"),
                           QStringLiteral("Processo executado com sucesso!")}));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_TJUROS_SOB_CAP WHERE BDCONTABILIZADO = 0")), 1);
    // The second run adds a process row with flag 0 and no ledger entry, so the count is still
    // six.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1")), 6);
}

TEST_P(JurosSobCapTela, ACompanyWithoutPartnersAndTheQueryScreen)
{
    d->type(QStringLiteral("edCODEMP"), QStringLiteral("2"));
    d->tab();
    EXPECT_EQ(d->takeMessages(), QStringList{QStringLiteral("A empresa não possui sócios com cotas cadastrados, portando não "
                                                            "é possível gerar os recibos.")});
    // The focus returns to the company field, so the user cannot move on with a company that has
    // no partners.
    EXPECT_EQ(QApplication::focusWidget(), tela->edCODEMP);

    // The query comes with a later release: the launcher says so.
    d->click(QStringLiteral("spConsulta"));
    const QStringList m = d->takeMessages();
    // Fatal, because m[0] is read on the next line.
    ASSERT_EQ(m.size(), 1) << m.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(m[0].contains(QStringLiteral("TfrConsultaJurosSobCap"))) << m[0].toStdString();
    // F9 in the initial date asks for it too (back on a company with
    // partners: the one without keeps the focus).
    d->type(QStringLiteral("edCODEMP"), QStringLiteral("1"));
    d->tab();
    EXPECT_TRUE(d->takeMessages().isEmpty());
    d->focus(QStringLiteral("edDatIni"));
    // The key goes to whichever control has the focus, so the initial date is focused first.
    d->key(Qt::Key_F9);
    const QStringList f9 = d->takeMessages();
    ASSERT_EQ(f9.size(), 1) << f9.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(f9[0].contains(QStringLiteral("TfrConsultaJurosSobCap")));
}

} // namespace

// A TEST_P body runs only when its suite is instantiated; without this line none of the tests
// above would run.
ZORV_ON_EACH_BACKEND(JurosSobCapTela);

} // namespace zorv::test
