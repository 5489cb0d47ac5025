// The company export base: the worker made in SetCriaDao runs on confirm
// with the company and the destination, findings and audit as a user sees them.
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TIntegracao_Padrao_MGR.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TfrIntegracao_Empresa_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Writes "empresa;linhas" into <pasta>/exportacao.txt, or reports a finding.
class TExportacaoTeste : public TIntegracao_Padrao_MGR {
public:
    using TIntegracao_Padrao_MGR::TIntegracao_Padrao_MGR;
    // Set by the screen before each run, or directly by a test. A negative number is the value
    // ConsisteOpcoes refuses.
    int linhas = 0;
    QString achado;       // an error the run finds
    QString aviso;        // a warning the run finds
    // Counts entries into Exporta, including those that end in a finding. A value of 0 therefore
    // proves that a run was stopped before the export began.
    int exportacoes = 0;

protected:
    // Adds a finding instead of throwing, so it can be reported together with others. With linhas
    // at -1 and a reversed period, one run yields two findings and Exporta is not entered.
    void ConsisteOpcoes() override
    {
        if (linhas < 0)
            Inconsistencias()->Add_Erro(QStringLiteral("Quantidade de linhas inválida."));
    }
    void Exporta() override
    {
        ++exportacoes;
        // An error returns before the file is opened, so no file is left behind. A warning is
        // noted further down and the writing goes on.
        if (!achado.isEmpty()) {
            Inconsistencias()->Add_Erro(achado);
            return;
        }
        if (!aviso.isEmpty())
            Inconsistencias()->Add_Atencao(aviso);
        // Arquivo() is taken as a folder here and the file name is fixed, so a second run into the
        // same folder overwrites the first.
        QFile f(QDir(Arquivo()).filePath(QStringLiteral("exportacao.txt")));
        if (!f.open(QIODevice::WriteOnly))
            throw EZorvanta(QStringLiteral("Não foi possível gravar ~%1~.").arg(f.fileName()));
        // Company 7 with two lines gives 7;2. The file is closed when f goes out of scope, so the
        // tests can read it once the run is over.
        f.write(QStringLiteral("%1;%2").arg(CodEmp()).arg(linhas).toUtf8());
    }
};

class TfrExportacaoTeste : public TfrIntegracao_Empresa_Padrao_QZM {
public:
    // The flag comes before the parent so that a test can write TfrExportacaoTeste(false) to get a
    // screen that has no worker.
    explicit TfrExportacaoTeste(bool criaWorker = true, QWidget *parent = nullptr)
        : TfrIntegracao_Empresa_Padrao_QZM(parent), m_criaWorker(criaWorker)
    {
        setWindowTitle(QStringLiteral("Exportação de teste"));
        auto *l = new QVBoxLayout(pnCadastro_Padrao);
        ckDuasLinhas = novaCaixa(pnCadastro_Padrao, "ckDuasLinhas", QStringLiteral("Duas linhas"), l);
    }
    QCheckBox *ckDuasLinhas = nullptr;
    TExportacaoTeste *worker = nullptr;
    // Filled by the two hooks below in the order they run, so a test can check both that they ran
    // and which came first.
    QStringList passos;
    bool recusar = false;

    // The order matters: the refusal returns before anything else, the check box is copied into
    // the worker next, and the base starts the run last, when the option is already in place.
    void spConfirmarClick() override
    {
        if (recusar) {
            DlgWarOk(QStringLiteral("Opção recusada."));
            return;
        }
        // A screen built without a worker must still reach the base, whose complaint about the
        // missing worker is what one test looks for.
        if (worker)
            worker->linhas = ckDuasLinhas->isChecked() ? 2 : 1;
        TfrIntegracao_Empresa_Padrao_QZM::spConfirmarClick();
    }

protected:
    void SetCriaDao() override
    {
        TfrIntegracao_Empresa_Padrao_QZM::SetCriaDao();
        // m_criaWorker gets its value after the base constructor has finished, so SetCriaDao has
        // to be called later than that, while the screen is being created. The chained assignment
        // gives the base its worker and keeps the concrete type for the tests.
        if (m_criaWorker)
            FExportacao = worker = new TExportacaoTeste(this);
    }
    void ExportaToValidador() override { passos << QStringLiteral("validador"); }
    void ExecuteFimProcesso() override { passos << QStringLiteral("fim"); }

private:
    bool m_criaWorker;
};

class IntegracaoEmpresaTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        TfrStatusProcesso::SetVisivel(false);
        Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP) VALUES (7, 'Comércio Sete Ltda')"));
        // Without a usable folder the exported file could be neither written nor read back, so the
        // test stops here.
        ASSERT_TRUE(m_pasta.isValid());
    }
    void TearDown() override
    {
        // The company global is put back to 0 so that one left set by a screen does not reach the
        // next test.
        hostGlobals().WP_EMPRESA = 0;
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }
    QString pasta() const { return m_pasta.path(); }
    // A missing file and an empty one both give an empty string; the tests read that as nothing
    // exported.
    QString exportado() const
    {
        QFile f(QDir(pasta()).filePath(QStringLiteral("exportacao.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Counts the log rows with BDACAO 5, the ones a completed export adds; runs stopped by an
    // error leave the count unchanged.
    int registrosExportacao()
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDACAO = 5")).toInt();
    }

private:
    // Googletest builds a new fixture object for each test, so each has its own folder, removed
    // together with the object.
    QTemporaryDir m_pasta;
};

TEST_P(IntegracaoEmpresaTest, ConfirmRunsTheWorkerWithTheScreensOptionsAndRecordsTheExport)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrExportacaoTeste);
    ASSERT_NE(tela->worker, nullptr) << "SetCriaDao runs while the screen is created";
    EXPECT_EQ(tela->Exportacao(), tela->worker);
    EXPECT_EQ(tela->inInconsistencias_QZM, tela->Inconsistencias_QZM);
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("7"));
    d.fill(QStringLiteral("edArquivo"), pasta());
    // Ticking the box makes linhas 2, which is the second number in the exported text.
    d.click(QStringLiteral("ckDuasLinhas"));
    d.click(QStringLiteral("spConfirmar"));

    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Arquivo gerado com sucesso.")}) << "no question before an export";
    EXPECT_EQ(exportado(), QStringLiteral("7;2"));
    EXPECT_TRUE(tela->Exportou());
    // The validator hook runs before the end step.
    EXPECT_EQ(tela->passos, (QStringList{QStringLiteral("validador"), QStringLiteral("fim")}));
    ASSERT_EQ(registrosExportacao(), 1);
    // The query has no WHERE clause; the assertion just above, that there is exactly one row, is
    // what makes its result definite.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODEMP FROM ZORV_LOG_EVENT")).toInt(), 7);
    EXPECT_TRUE(Sql::scalar(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT")).toString().contains(QDir::toNativeSeparators(pasta())));

    // Page Down confirms as well; the second run starts with an empty list.
    d.focus(QStringLiteral("edArquivo"));
    d.key(Qt::Key_PageDown);
    // The screen keeps one worker across confirmations, so its counter goes on from the first run.
    EXPECT_EQ(tela->worker->exportacoes, 2);
    EXPECT_EQ(registrosExportacao(), 2);
}

TEST_P(IntegracaoEmpresaTest, MissingOptionsStopBeforeTheWorker)
{
    // Each case leaves out a single option, so message and focus can be tied to it. The foco
    // column names the field the user is taken back to.
    struct Caso {
        const char *nome;
        const char *empresa;
        bool comPasta;
        const char *mensagem;
        const char *foco;
    } casos[] = {
        {"no company", "", true, "Informe a empresa.", "edCODEMP"},
        {"no folder", "7", false, "Informe a pasta de destino.", "edArquivo"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ScreenDriver d;
        auto *tela = d.exibe(new TfrExportacaoTeste);
        d.fill(QStringLiteral("edCODEMP"), QString::fromLatin1(c.empresa));
        if (c.comPasta)
            d.fill(QStringLiteral("edArquivo"), pasta());
        // Drops whatever was raised while filling the fields, so the next check sees the messages
        // of the confirmation alone.
        d.takeMessages();
        d.click(QStringLiteral("spConfirmar"));
        EXPECT_EQ(d.takeMessages(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco));
        EXPECT_EQ(tela->worker->exportacoes, 0);
    }
    EXPECT_EQ(registrosExportacao(), 0);
}

TEST_P(IntegracaoEmpresaTest, FindingsAreShownAndAnErrorMeansNoFileNoAuditNoEndStep)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrExportacaoTeste);
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("7"));
    d.fill(QStringLiteral("edArquivo"), pasta());
    d.takeMessages();

    tela->worker->achado = QStringLiteral("Conta 15 sem natureza.");
    d.click(QStringLiteral("spConfirmar"));
    QStringList m = d.takeMessages();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m.front().contains(QStringLiteral("Conta 15 sem natureza."))) << m.front().toStdString();
    EXPECT_FALSE(tela->Exportou());
    EXPECT_TRUE(exportado().isEmpty());
    EXPECT_TRUE(tela->passos.isEmpty());
    EXPECT_EQ(registrosExportacao(), 0);

    // A warning does not stop the file; the list replaces the success message
    // and holds only this run's findings.
    tela->worker->achado.clear();
    tela->worker->aviso = QStringLiteral("Empresa sem contador.");
    d.click(QStringLiteral("spConfirmar"));
    m = d.takeMessages();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m.front().contains(QStringLiteral("Empresa sem contador.")));
    EXPECT_FALSE(m.front().contains(QStringLiteral("Conta 15"))) << "the list starts empty on each confirmation";
    // The box was not ticked on this screen, so linhas is 1.
    EXPECT_EQ(exportado(), QStringLiteral("7;1"));
    EXPECT_EQ(registrosExportacao(), 1);

    // The subclass's own check stops before anything of the base.
    tela->recusar = true;
    d.click(QStringLiteral("spConfirmar"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Opção recusada.")});
    // The run with the error and the run with the warning; the refused confirmation adds none.
    EXPECT_EQ(tela->worker->exportacoes, 2);
}

TEST_P(IntegracaoEmpresaTest, AScreenWithoutWorkerFailsItsConfirmationAndAWorkerFailureIsShown)
{
    ScreenDriver d;
    auto *sem = d.exibe(new TfrExportacaoTeste(false));
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("7"));
    d.fill(QStringLiteral("edArquivo"), pasta());
    d.takeMessages();
    d.click(QStringLiteral("spConfirmar"));
    QStringList m = d.takeMessages();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m.front().contains(QStringLiteral("Nenhum gerador de arquivo foi criado para esta tela."))) << m.front().toStdString();
    EXPECT_FALSE(sem->Exportou());

    // A destination folder that does not exist is the worker's finding.
    auto *tela = d.exibe(new TfrExportacaoTeste);
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("7"));
    // The field's own check is switched off so that the missing folder gets past the screen and
    // the worker is the one to report it.
    tela->edArquivo->setValidar(false);
    d.fill(QStringLiteral("edArquivo"), QDir(pasta()).filePath(QStringLiteral("nao/existe")));
    d.takeMessages();
    d.click(QStringLiteral("spConfirmar"));
    m = d.takeMessages();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m.front().contains(QStringLiteral("não existe"))) << m.front().toStdString();
    EXPECT_EQ(tela->worker->exportacoes, 0);
    EXPECT_EQ(registrosExportacao(), 0);
}

TEST_P(IntegracaoEmpresaTest, TheWorkerChecksItsOptionsWithoutAScreen)
{
    // The worker stands alone here: the options a screen would pass are set by hand and the
    // findings go to a local list.
    TExportacaoTeste w;
    TInconsistencias_QZM lista;
    w.SetInconsistencias(&lista);
    w.SetDestinoPasta(true);
    EXPECT_FALSE(w.Executa());
    EXPECT_EQ(lista.CountErros(), 2) << "company and folder";
    // Cleared by hand between runs so that each count covers a single run.
    lista.Clear();
    w.SetCodEmp(7);
    w.SetArquivo(pasta());
    // The period starts on 31 December and ends on 1 January of the same year, so it is reversed.
    w.SetDataIni(QDate(2024, 12, 31));
    w.SetDataFim(QDate(2024, 1, 1));
    w.linhas = -1;
    EXPECT_FALSE(w.Executa());
    EXPECT_EQ(lista.CountErros(), 2) << "period and the subclass's own check";
    EXPECT_EQ(w.exportacoes, 0);
    lista.Clear();
    w.SetDataIni(QDate(2024, 1, 1));
    w.SetDataFim(QDate(2024, 12, 31));
    w.linhas = 3;
    EXPECT_TRUE(w.Executa());
    // Executa was called three times, but the two calls refused for their options are not counted.
    EXPECT_EQ(w.Execucoes(), 1);
    EXPECT_EQ(exportado(), QStringLiteral("7;3"));
}

ZORV_ON_EACH_BACKEND(IntegracaoEmpresaTest);

} // namespace
