// Confirming the ECD export: the stops that send the user to the field to
// correct, the unattended answers, and what an export leaves behind — all of
// it only when the file was written, none of it when the writer failed.

#include "tests/platform/accounting/ServicosFixture.h"
#include "tests/support/ScreenDriver.h"

#include "platform/accounting/ChecagemExportacaoECD.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/legal/TExportacaoSpedZorvDBMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/tasks/TAutoThreadPadrao.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "sped_ecd/uExportacaoSpedZorv.h"

#include <QCheckBox>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>

namespace zorv::test {
namespace {

// The export question in the screen's own words. The tests search the collected messages for it to
// tell whether a confirmation got as far as asking, so the text must match the screen's exactly.
const QString kPerguntaExportar = QStringLiteral("Deseja exportar o arquivo?");

// Gives each test a company that can be exported as it stands: its registration data, the accounts
// prepared for 2023 and one entry in March of that year. A test then spoils or changes something,
// confirms, and looks at the messages, the destination folder and the rows left in the tables.
class ConfirmarExportacaoEcdTest : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        // These globals are shared by the whole process. The old values are kept here and put back
        // in TearDown; otherwise tests that run later would see this fixture's user and company.
        m_nomeAnterior = hostGlobals().WP_NOMEUSUARIO;
        m_empresaAnterior = hostGlobals().WP_EMPRESA;
        m_nomeCompletoAnterior = hostGlobals().WP_NOMECOMPLETOUSUARIO;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("Ana");
        hostGlobals().WP_EMPRESA = 0;
        // Another fixture in the same process may have registered the screen already. The flag
        // records that the registration was made here, so that TearDown removes nothing it did not
        // add.
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrExportacaoSpedZorv"))) {
            uExportacaoSpedZorv_Initialization();
            m_registrou = true;
        }
        Connection &c = conn();
        // The CNPJ stored here is the one the SCP cases type into edCNPJSCP, which is what makes
        // those cases collide with the company's own number.
        Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCNPJEMP = '11.222.333/0001-81', BDNOMCID = 'Curitiba', BDSIGLAUF = 'PR', "
                                    "BDDATAINIATIVEMP = ?, BDCODPLAPADRAOREF = 1, BDDESCCARTEMP = '41200000001', BDORGAOEMP = 'JUNTA' "
                                    "WHERE BDCODEMP = 1"),
                  {Dialect::dateValue(QDate(2010, 2, 1))});
        // Every analytic account prepared, so that the export is not stopped for it.
        for (int conta : {kCaixa, kBanco, kClientes, kFornecedores, kVendas, kAluguel, kSalarios})
            Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA_ECF (BDANO, BDCODPLAPADRAO, BDCODTPLA, BDCODPLAPADRAOREF, "
                                        "BDCODGRUPOCTA) VALUES (2023, 10, ?, 1, 6)"),
                      {conta});
        // This entry moves kCaixa and kVendas, the same two accounts that the unattended test
        // later leaves unprepared and expects to see counted.
        lanca(1, QDate(2023, 3, 10), kCaixa, kVendas, "100,00", 1);
    }
    void TearDown() override
    {
        if (m_registrou)
            UnRegisterClass(QStringLiteral("TfrExportacaoSpedZorv"));
        hostGlobals().WP_NOMEUSUARIO = m_nomeAnterior;
        hostGlobals().WP_EMPRESA = m_empresaAnterior;
        hostGlobals().WP_NOMECOMPLETOUSUARIO = m_nomeCompletoAnterior;
        // The data modules are destroyed before the base fixture is torn down, the reverse of the
        // order in which SetUp built them.
        m_modulos.reset();
        ServicosTest::TearDown();
    }

    // The screen with company 1, the year 2023 and the destination folder.
    TfrExportacaoSpedZorv *abreAno(ScreenDriver &d)
    {
        auto *t = d.open<TfrExportacaoSpedZorv>(QStringLiteral("TfrExportacaoSpedZorv"));
        d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
        d.fill(QStringLiteral("edDataIni"), QStringLiteral("01/01/2023"));
        // The end date has to follow the start date, because leaving the start date proposes an
        // end of its own: 31/12 of the same year.
        d.fill(QStringLiteral("edDataFim"), QStringLiteral("31/12/2023"));
        t->edArquivo->SetDiretorio(m_dir.path());
        // Whatever the filling of the fields reported is dropped here, so a test reads just the
        // messages its own steps cause.
        d.takeMessages();
        return t;
    }

    qint64 registros()
    {
        // Counts cannot be negative, so a sum of 0 proves that history, books and saved values are
        // all empty. A sum above 0 does not tell which table was written.
        return count(QStringLiteral("TEXPORTACAO_HISTORICO")) + count(QStringLiteral("TLIVRO")) +
               count(QStringLiteral("TEXPORTACAO_ITEMSTELA_CONFIG"));
    }
    // Folders are listed along with files: the failed export puts a folder in the writer's way and
    // expects to find that folder and nothing else.
    QStringList arquivos() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    std::unique_ptr<QObject> m_modulos;
    QString m_nomeAnterior;
    QString m_nomeCompletoAnterior;
    int m_empresaAnterior = 0;
    bool m_registrou = false;
    QTemporaryDir m_dir;
};

// One stop of the confirmation: how to bring the screen into the refused state, the message
// expected, and the tab title and object name of the control the user should land on.
struct CasoParadaTela {
    const char *nome;
    std::function<void(TfrExportacaoSpedZorv *)> ajusta;
    const char *mensagem;
    const char *aba;
    const char *controle;
    // The start date's own rule answers the same form when the focus leaves
    // it, and keeps the focus there: the focus is checked where no field
    // rule competes for it.
    bool conferirFoco = true;
};

TEST_P(ConfirmarExportacaoEcdTest, AStopShowsItsMessageAndSendsTheUserToTheFieldToCorrect)
{
    // The cases share one database, since the fixture is set up once for the whole test. The
    // closing entry posted by the second case is still there in the third, which works on a newly
    // opened screen where the test sets no closing date.
    const CasoParadaTela casos[] = {
        {"SCP form outside 2014",
         [](TfrExportacaoSpedZorv *t) { t->cbEscrituracao->setCurrentIndex(4); },
         "Esta forma de escrituração é válida apenas para o ano-calendário de 2014", "Abertura", "cbEscrituracao", false},
        {"J210 none after a social closing with a closing entry",
         [this](TfrExportacaoSpedZorv *t) {
             Lancamento l = entry(1, QDate(2023, 12, 31), kVendas, kFornecedores, "100,00");
             l.tipoLancamento = 10;
             l.transacao = 2;
             mgr->Lancar(l);
             t->edDataEncerramentoSoc->SetData(QDate(2023, 12, 31));
         },
         "O registro J210 deve ser diferente de \"Nenhum\" no caso de a empresa ter tido encerramento de exercício social",
         "Demonstrações contábeis", "cbTipoDemons"},
        {"ECD of the SCP with the company's own CNPJ",
         [](TfrExportacaoSpedZorv *t) {
             t->cbTipoECD->setCurrentIndex(2);
             t->edCNPJSCP->setEnabled(true);
             t->edCNPJSCP->setText(QStringLiteral("11.222.333/0001-81"));
         },
         "O CNPJ da Sócia Ostensiva não poderá ser o mesmo da empresa que está sendo exportada.", "Adicionais", "edCNPJSCP"},
    };
    for (const CasoParadaTela &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ScreenDriver d;
        auto *t = abreAno(d);
        caso.ajusta(t);
        // Starts from the last tab, "Assinatura", which no case expects, so reaching the expected
        // tab proves that the confirmation moved there.
        t->pgRegistros->setCurrentIndex(3);
        d.takeMessages();
        t->spConfirmarClick();
        d.processEvents();
        const QStringList msgs = d.takeMessages();
        ASSERT_FALSE(msgs.isEmpty());
        // Earlier messages are tolerated: the stop has to be the last one, and the export question
        // must not be among them.
        EXPECT_EQ(msgs.last(), QString::fromUtf8(caso.mensagem));
        EXPECT_FALSE(msgs.contains(kPerguntaExportar));
        EXPECT_EQ(t->pgRegistros->tabText(t->pgRegistros->currentIndex()), QString::fromUtf8(caso.aba));
        // The focus is compared only if the control is found and enabled. A wrong object name in
        // the table would therefore skip this check instead of failing it.
        if (QWidget *w = t->findChild<QWidget *>(QString::fromUtf8(caso.controle)); caso.conferirFoco && w && w->isEnabled()) {
            EXPECT_EQ(d.focusedName(), QString::fromUtf8(caso.controle));
        }
        EXPECT_TRUE(arquivos().isEmpty());
        EXPECT_EQ(registros(), 0);
    }
}

TEST_P(ConfirmarExportacaoEcdTest, UnattendedStopsRaiseWithTheirPlainText)
{
    ScreenDriver d;
    auto *t = abreAno(d);
    // With this flag set the screen works unattended: a stop is thrown as TErroException instead
    // of being shown, and its plain text can be read from the exception.
    t->FIsGLUVO = true;
    t->cbTipoECD->setCurrentIndex(2);
    t->edCNPJSCP->setEnabled(true);
    t->edCNPJSCP->setText(QStringLiteral("11.222.333/0001-81"));
    d.takeMessages();
    try {
        t->spConfirmarClick();
        // Reached only if the click returned normally. Without this line a run that did not stop
        // would pass unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const TErroException &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("O CNPJ da Sócia Ostensiva não poderá ser o mesmo da empresa que está sendo exportada."));
    }

    // Past the checks the export question is not asked: the accounts left
    // unprepared stop the run with the count.
    t->cbTipoECD->setCurrentIndex(0);
    // Two of the seven prepared accounts lose their preparation, which gives the "2 conta(s)" of
    // the message below.
    Sql::exec(conn(), QStringLiteral("DELETE FROM PLANOS_TPLA_ECF WHERE BDCODTPLA IN (?, ?)"), {kCaixa, kVendas});
    d.takeMessages();
    try {
        t->spConfirmarClick();
        ADD_FAILURE() << "no exception";
    } catch (const TErroException &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Faltou preparar 2 conta(s) para exportação."));
    }
    EXPECT_FALSE(d.takeMessages().contains(kPerguntaExportar));
    EXPECT_EQ(registros(), 0);

    // A consolidating book without an economic group stops the run with the question's text.
    Sql::exec(conn(), QStringLiteral("INSERT INTO PLANOS_TPLA_ECF (BDANO, BDCODPLAPADRAO, BDCODTPLA, BDCODPLAPADRAOREF, BDCODGRUPOCTA) "
                                     "VALUES (2023, 10, ?, 1, 6)"),
              {kCaixa});
    // With both accounts prepared again the count no longer stops the run, and the next check can
    // be reached.
    Sql::exec(conn(), QStringLiteral("INSERT INTO PLANOS_TPLA_ECF (BDANO, BDCODPLAPADRAO, BDCODTPLA, BDCODPLAPADRAOREF, BDCODGRUPOCTA) "
                                     "VALUES (2023, 10, ?, 1, 6)"),
              {kVendas});
    t->ckEscrituracaoConsolidadora->setEnabled(true);
    t->ckEscrituracaoConsolidadora->setChecked(true);
    t->edCODGRPECO->clear();
    try {
        t->spConfirmarClick();
        ADD_FAILURE() << "no exception";
    } catch (const TErroException &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("A exportação é Consolidadora e não foram localizadas informações no cadastro de "
                                               "grupo econômico, deseja continuar?"));
    }
    d.takeMessages();
}

TEST_P(ConfirmarExportacaoEcdTest, AFailedExportLeavesNoFileNoHistoryNoBookAndNoSavedValues)
{
    ScreenDriver d;
    auto *t = abreAno(d);
    // A definitive ECD needs a book number other than zero. Book 5 is also the one a successful
    // run stores in TLIVRO, so its absence after the failure means something.
    t->ckECDDefinitiva->setChecked(true);
    t->edNumeroLivroDiario->setText(QStringLiteral("5"));
    // The file's own name taken by a folder: the writer cannot put it there.
    OpcoesExportacaoECD op;
    // The options are copied after the fields are filled, so the name worked out from them is the
    // one this export will use. The successful run below ends with exactly that name in the
    // folder.
    t->CopiaOpcoes(op);
    const QString nome = TExportacaoSpedZorvDBMGR::NomeArquivo(op);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(nome));
    d.takeMessages();
    // The answer is queued before the click because the question is asked, and must be answered,
    // while the click is still running.
    d.answer(mrYes);
    t->spConfirmarClick();
    d.processEvents();
    d.takeMessages();
    EXPECT_FALSE(t->Exportou());
    // The blocking folder is the sole entry left, so the failed run left no partial or temporary
    // file beside it either.
    EXPECT_EQ(arquivos(), QStringList{nome});
    EXPECT_EQ(count(QStringLiteral("TEXPORTACAO_HISTORICO")), 0);
    EXPECT_EQ(count(QStringLiteral("TLIVRO")), 0);
    EXPECT_EQ(count(QStringLiteral("TEXPORTACAO_ITEMSTELA_CONFIG")), 0);

    // Once the way is free the same confirmation writes all of it, once.
    ASSERT_TRUE(QDir(m_dir.path()).rmdir(nome));
    d.answer(mrYes);
    t->spConfirmarClick();
    d.processEvents();
    const QStringList msgs = d.takeMessages();
    EXPECT_TRUE(t->Exportou()) << msgs.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(arquivos(), QStringList{nome});
    EXPECT_EQ(count(QStringLiteral("TEXPORTACAO_HISTORICO")), 1);
    // The test does not tick the cost centres. "Detalhado por CC" appears because a period from
    // 2019 on ticks them for a company that has a cost-centre plan.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDDESCRICAO FROM TEXPORTACAO_HISTORICO")).toString(),
              t->cbEscrituracao->currentText() + QStringLiteral(" - De: 01/01/2023 a 31/12/2023 - Apuração: Anual - Detalhado por CC"));
    // The book is stored under the year and month of the period's end: 31/12/2023 gives 2023 * 100
    // + 12 = 202312.
    EXPECT_EQ(count(QStringLiteral("TLIVRO"), QStringLiteral("BDCODEMP = 1 AND BDCODREL = 9 AND BDCODLIVRO = 5 AND BDREFERENCIA = 202312")), 1);
    EXPECT_EQ(count(QStringLiteral("TEXPORTACAO_ITEMSTELA_CONFIG"), QStringLiteral("BDCOMPNAME = 'edPlanoI157'")), 1);
    EXPECT_EQ(count(QStringLiteral("TEXPORTACAO_ITEMSTELA_CONFIG"), QStringLiteral("BDCOMPNAME = 'edArquivo'")), 1);
    // Two rows are the I157 plan and file checked above. More than two means that values of the
    // screen's other controls were kept as well.
    EXPECT_GT(count(QStringLiteral("TEXPORTACAO_ITEMSTELA_CONFIG")), 2);
    // The year has no closing entry: the statements were left out.
    EXPECT_TRUE(msgs.join(QLatin1Char('\n')).contains(
        QStringLiteral("Não há encerramento de exercício, não foram exportados os registros J005, J100, J150, J210 e J215.")));
}

TEST_P(ConfirmarExportacaoEcdTest, UnattendedExportKeepsTheAdjustmentQuestionAsAWarningAndHandsAFindingToTheRun)
{
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDFORMATRIBUTACAO = 1 WHERE BDCODEMP = 1"));
    hostGlobals().WP_NOMECOMPLETOUSUARIO = QStringLiteral("Ana Souza");
    ScreenDriver d;
    auto *t = abreAno(d);
    t->FIsGLUVO = true;
    t->FEncerramentoAnual = true;
    TProcessoInfo info;
    // The screen gets the address of a local object and writes the finding into it, so the object
    // has to stay alive until the confirmation has ended.
    t->FProcessoInfo = &info;
    t->spConfirmarClick();
    d.processEvents();
    const QStringList msgs = d.takeMessages();
    EXPECT_TRUE(t->Exportou()) << msgs.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(msgs.contains(kPerguntaExportar));
    QStringList atencao;
    // Filtering by tiAtencao makes the type part of the check: the question's text filed as
    // another kind of finding would not be accepted.
    for (const TItemInconsistencia &i : t->inInconsistencias_QZM->Itens())
        if (i.tipo == tiAtencao)
            atencao << i.texto;
    // The expected text comes from the checker's own function with the full user name set above,
    // so this proves that the question was kept, not how it is worded.
    EXPECT_TRUE(atencao.contains(ChecagemExportacaoECD::TextoPerguntaContaAjuste(QStringLiteral("Ana Souza"))));
    // The first finding of the list (the accountant's register is empty).
    EXPECT_EQ(info.FMensagemInconsistencia, QStringLiteral("No cadastro do contador não foi informado a qualificação Sped."));
    EXPECT_EQ(t->FMensagemInconsistencia, info.FMensagemInconsistencia);
    EXPECT_EQ(count(QStringLiteral("TEXPORTACAO_HISTORICO")), 1);
}

} // namespace

// A TEST_P body runs only once its suite is instantiated, so without this line none of the tests
// above would run.
ZORV_ON_EACH_BACKEND(ConfirmarExportacaoEcdTest);

} // namespace zorv::test
