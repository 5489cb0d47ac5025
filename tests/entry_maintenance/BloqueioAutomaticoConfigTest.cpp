// The screens of the automatic period locks: the configuration record with
// its question and company selection, its query with the companies below,
// and the lock report's options.

#include "entry_maintenance/uConfigBloqueioAutomatico.h"
#include "entry_maintenance/uConfigBloqueioAutomaticoMGR.h"
#include "entry_maintenance/uConsultaBloqueioAutomatico.h"
#include "entry_maintenance/uRelBloqLan.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TBloqLanMGR.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QFile>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace zorv::test {
namespace {

// Sets up what the screens take from their surroundings instead of from arguments: a default
// connection, the framework's data modules, the current user and company, a fixed date, and the
// class registrations under the names ScreenDriver opens.
class BloqueioAutomaticoTelas : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP) VALUES (1, 'Alfa Comércio'), "
                                         "(2, 'Beta Serviços'), (3, 'Gama Indústria')"));
        // The screens are opened without being handed a connection, so the default one has to be
        // in place before the data modules and the screens are made.
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        hostGlobals().WP_CODIGOUSUARIO = 7;
        hostGlobals().WP_EMPRESA = 1;
        // With today fixed, the lock report opens with the period 01/03/2024 to 31/03/2024, the
        // month of this date, and its test compares those texts.
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 3, 20));
        registra("TfrConfigBloqueioAutomatico", &uConfigBloqueioAutomatico_Initialization,
                 &uConfigBloqueioAutomatico_Finalization);
        registra("TfrConsultaBloqueioAutomatico", &uConsultaBloqueioAutomatico_Initialization,
                 &uConsultaBloqueioAutomatico_Finalization);
        registra("TfrRelBloqLan", &uRelBloqLan_Initialization, &uRelBloqLan_Finalization);
    }
    void TearDown() override
    {
        // Finalizers run in the reverse order of registration. The default connection is cleared
        // after the modules are gone and before the base class tears down, so no default pointer
        // to the fixture's connection stays behind.
        for (auto it = m_finais.rbegin(); it != m_finais.rend(); ++it)
            (*it)();
        m_finais.clear();
        m_modulos.reset();
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // Log rows are counted for the configuration's own table name, the configuration tables as a
    // whole. The name goes into the SQL as text, hence the prefix check, which reports a wrong
    // name but does not stop the query.
    int conta(const char *tabela)
    {
        const QString t = QString::fromLatin1(tabela);
        if (t == QLatin1String("ZORV_LOG_EVENT"))
            return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDTABELA = ?"),
                               {TZORV_CONFIG_BLOQUEIO_AUTOMGR::Tabela()})
                .toInt();
        EXPECT_TRUE(t.startsWith(QLatin1String("ZORV_CONFIG_BLOQUEIO_AUTO")));
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt();
    }
    // The newest log row is the one with the highest BDCODIGO. Its text has one item to a line,
    // and splitting it lets a test compare the whole record or look for a single line.
    QStringList ultimoRegistro()
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDTABELA = ? ORDER BY "
                                                  "BDCODIGO DESC LIMIT 1"),
                           {TZORV_CONFIG_BLOQUEIO_AUTOMGR::Tabela()})
            .toString()
            .split(QLatin1Char('\n'));
    }

    // The next company selection: ticks `marcar` and confirms; `vista`
    // receives what it had ticked when it opened.
    static void respondeSelecao(QList<int> marcar, std::shared_ptr<std::optional<QList<int>>> vista = {})
    {
        // Call this before the click that opens the selection, because the answer comes from a
        // timer while that click is still being handled. The timer belongs to qApp and outlives
        // this function, so the lambda captures the list and the shared pointers by value.
        auto *timer = new QTimer(qApp);
        timer->setInterval(5);
        auto tentativas = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, qApp, [timer, tentativas, marcar, vista] {
            // 400 ticks of 5 ms are about two seconds. After that the timer gives up and leaves
            // vista as it was, so the caller can tell that the selection did not open. deleteLater
            // is used because the timer is still inside its own signal.
            if (++*tentativas > 400) {
                timer->stop();
                timer->deleteLater();
                return;
            }
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *l = qobject_cast<TfrSelecionaEmpresasBloqueio *>(w);
                if (!l || !l->Ativo())
                    continue;
                // Stopped before the selection is answered, so that a further tick cannot answer
                // it a second time.
                timer->stop();
                timer->deleteLater();
                // Read before MarcaEmpresas, which replaces the ticks the screen opened with.
                if (vista)
                    *vista = l->EmpresasMarcadas();
                l->MarcaEmpresas(marcar);
                l->spOKClick();
                return;
            }
        });
        timer->start();
    }

private:
    void registra(const char *nome, void (*ini)(), void (*fim)())
    {
        // A finalizer is kept just for a class registered here. One that was registered already is
        // left alone in TearDown, since this fixture did not bring it in.
        if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome))) {
            ini();
            m_finais.push_back(fim);
        }
    }
    std::unique_ptr<QObject> m_modulos;
    std::vector<void (*)()> m_finais;
};

// The steps build on each other: a declined save, a confirmed one that creates the record, an edit
// of its day, and a new choice of companies. The later steps use the key created by the second.
TEST_P(BloqueioAutomaticoTelas, DeclinedConfigurationWritesNothingAndAConfirmedOneGoesWithItsCompanies)
{
    ScreenDriver d;
    auto *t = d.open<TfrConfigBloqueioAutomatico>(QStringLiteral("TfrConfigBloqueioAutomatico"));
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Configuração de bloqueio automático"));
    EXPECT_EQ(t->spEmpresa->text(), QStringLiteral("Seleção de Empresas"));
    EXPECT_EQ(t->FConfiguracaoDAO->GetSearch(), QStringLiteral("TfrConsultaBloqueioAutomatico"));
    EXPECT_EQ(t->edChave->SearchClass(), QStringLiteral("TfrConsultaBloqueioAutomatico"));

    d.click(QStringLiteral("spNovoCodigo"));
    d.fill(QStringLiteral("edReferencia"), QStringLiteral("01/2024"));
    d.fill(QStringLiteral("edDia"), QStringLiteral("31"));
    d.focus(QStringLiteral("edDia"));
    EXPECT_TRUE(t->spEmpresa->isEnabled());
    d.screenshot(QStringLiteral("bloqueio_automatico_configuracao"));
    // Reference 01/2024 with day 31 gives a date in the following month. February 2024 has 29
    // days, so the question says the 29th, while the stored day stays 31.
    const QString pergunta = TZORV_CONFIG_BLOQUEIO_AUTOMGR::MensagemConfirmacao(202401, 31);
    ASSERT_TRUE(pergunta.contains(QStringLiteral("no dia 29/02/2024")));

    // The answer is queued before the click that raises the question. After a No there may be no
    // row at all, the log included.
    d.answer(mrNo);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{pergunta});
    EXPECT_FALSE(t->ConfirmouMensagem());
    for (const char *tabela : {"ZORV_CONFIG_BLOQUEIO_AUTO", "ZORV_CONFIG_BLOQUEIO_AUTO_EMP", "ZORV_LOG_EVENT"})
        EXPECT_EQ(conta(tabela), 0) << tabela;

    // Yes: no company chosen yet, so the selection opens first.
    auto vista = std::make_shared<std::optional<QList<int>>>();
    // vista records the ticks at opening: an empty list, as a new record has no companies yet. An
    // unset optional would mean that the selection did not open.
    respondeSelecao({1, 3}, vista);
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{pergunta});
    ASSERT_TRUE(vista->has_value()) << "the company selection did not open";
    EXPECT_TRUE((*vista)->isEmpty());
    EXPECT_EQ(conta("ZORV_CONFIG_BLOQUEIO_AUTO"), 1);
    const int chave = Sql::scalar(conn(), QStringLiteral("SELECT BDCHAVE FROM ZORV_CONFIG_BLOQUEIO_AUTO")).toInt();
    const auto c = TZORV_CONFIG_BLOQUEIO_AUTOMGR::Carrega(conn(), chave);
    ASSERT_TRUE(c.has_value());
    // The reference is a number made of the year times 100 plus the month: 2024 * 100 + 1.
    EXPECT_EQ(c->BDREFERENCIA, 202401);
    EXPECT_EQ(c->BDDIA, 31);
    EXPECT_EQ(TZORV_CONFIG_BLOQUEIO_AUTOMGR::Empresas(conn(), chave), (QList<int>{1, 3}));
    EXPECT_EQ(conta("ZORV_LOG_EVENT"), 1);
    EXPECT_EQ(ultimoRegistro(),
              (QStringList{QStringLiteral("Tela: frConfigBloqueioAutomatico"), QStringLiteral("Código: %1").arg(chave),
                           QStringLiteral("Referência: 01/2024"), QStringLiteral("Dia: 31"),
                           QStringLiteral("Empresas selecionadas: 1, 3"),
                           QStringLiteral("Resposta da mensagem de confirmação: Sim")}));

    // Edited without opening the selection: its companies stay. (With "new
    // code" raised, leaving the key looks the record up.)
    d.click(QStringLiteral("spNovoCodigo"));
    // The second click on the button lowers the flag raised by the first. With it down, typing an
    // existing key brings back the stored reference and day.
    ASSERT_FALSE(t->GetNovoCodigo());
    d.fill(QStringLiteral("edChave"), QString::number(chave));
    EXPECT_EQ(t->edReferencia->text(), QStringLiteral("01/2024"));
    EXPECT_EQ(t->edDia->text(), QStringLiteral("31"));
    d.fill(QStringLiteral("edDia"), QStringLiteral("10"));
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{TZORV_CONFIG_BLOQUEIO_AUTOMGR::MensagemConfirmacao(202401, 10)});
    EXPECT_EQ(TZORV_CONFIG_BLOQUEIO_AUTOMGR::Carrega(conn(), chave)->BDDIA, 10);
    EXPECT_EQ(TZORV_CONFIG_BLOQUEIO_AUTOMGR::Empresas(conn(), chave), (QList<int>{1, 3}));
    EXPECT_FALSE(ultimoRegistro().join(QLatin1Char('|')).contains(QStringLiteral("Empresas selecionadas")));

    // A new choice replaces them; the selection shows the stored ones ticked.
    d.fill(QStringLiteral("edChave"), QString::number(chave));
    respondeSelecao({2}, vista);
    d.click(QStringLiteral("spEmpresa"));
    // vista still holds the empty list of its first use, so a selection that failed to open would
    // show up here as a mismatch.
    EXPECT_EQ(**vista, (QList<int>{1, 3}));
    EXPECT_EQ(t->EmpresasEscolhidas(), std::optional<QList<int>>(QList<int>{2})) << d.focusedName().toStdString();
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    d.takeMessages();
    EXPECT_EQ(TZORV_CONFIG_BLOQUEIO_AUTOMGR::Empresas(conn(), chave), (QList<int>{2}));
    EXPECT_TRUE(ultimoRegistro().contains(QStringLiteral("Empresas selecionadas: 2")));
}

// spEmpresa is off while the key edit has the focus and comes back on as the focus leaves it. Day
// 0 then falls below the range 1 to 31: the refusal is the one message taken, so the question was
// not asked, and no row is written.
TEST_P(BloqueioAutomaticoTelas, TheSelectionButtonWaitsWhileTheKeyIsTypedAndABadDayIsRefused)
{
    ScreenDriver d;
    auto *t = d.open<TfrConfigBloqueioAutomatico>(QStringLiteral("TfrConfigBloqueioAutomatico"));
    d.focus(QStringLiteral("edChave"));
    EXPECT_FALSE(t->spEmpresa->isEnabled());
    d.tab();
    EXPECT_TRUE(t->spEmpresa->isEnabled());

    d.click(QStringLiteral("spNovoCodigo"));
    d.fill(QStringLiteral("edReferencia"), QStringLiteral("01/2024"));
    d.fill(QStringLiteral("edDia"), QStringLiteral("0"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Informe um dia entre 1 e 31.")});
    EXPECT_EQ(conta("ZORV_CONFIG_BLOQUEIO_AUTO"), 0);
}

// The two datasets work as master and detail: moving FConfiguracaoDAO makes FEmpresasDAO hold the
// companies of the new current row.
TEST_P(BloqueioAutomaticoTelas, QueryListsConfigurationsWithTheCompaniesOfTheCurrentOne)
{
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_CONFIG_BLOQUEIO_AUTO (BDCHAVE, BDREFERENCIA, BDDIA) VALUES "
                                     "(1, 202401, 10), (2, 202405, 31)"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_CONFIG_BLOQUEIO_AUTO_EMP (BDCHAVE, BDCODEMP) VALUES "
                                     "(1, 1), (1, 2), (2, 3)"));
    ScreenDriver d;
    auto *q = d.open<TfrConsultaBloqueioAutomatico>(QStringLiteral("TfrConsultaBloqueioAutomatico"));
    EXPECT_EQ(q->windowTitle(), QStringLiteral("Consulta de bloqueio automático"));
    EXPECT_EQ(q->NomePermissao(), QStringLiteral("TfrConfigBloqueioAutomatico"));
    EXPECT_EQ(q->GetTelaCadastro(), QStringLiteral("TfrConfigBloqueioAutomatico"));
    ASSERT_EQ(q->FConfiguracaoDAO->RecordCount(), 2);
    // Walks the detail from its first row on each call, because its contents change with the
    // current configuration.
    auto nomes = [&] {
        QStringList out;
        for (q->FEmpresasDAO->First(); !q->FEmpresasDAO->EOF(); q->FEmpresasDAO->Next())
            out << q->FEmpresasDAO->FN("BDNOMEMP").AsString();
        return out;
    };
    q->FConfiguracaoDAO->First();
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("Alfa Comércio"), QStringLiteral("Beta Serviços")}));
    q->FConfiguracaoDAO->Next();
    EXPECT_EQ(nomes(), QStringList{QStringLiteral("Gama Indústria")});
    d.screenshot(QStringLiteral("bloqueio_automatico_consulta"));
}

TEST_P(BloqueioAutomaticoTelas, LockReportScreensFollowTheSystemAndThePreviewReadsTheOptions)
{
    Sql::exec(conn(), QStringLiteral("INSERT INTO TBLOQLAN (BDCODBLQ, BDCODSIS, BDRECURSO, BDDESCRICAO) VALUES "
                                     "(101, 2, 'frCalculoFolha', 'Cálculo da folha')"));
    hostGlobals().WP_CODIGOUSUARIO = 1;
    // One record serves for both locks, with company and resource replaced between the calls. That
    // leaves a lock for each filter to find: payroll resource 101 in company 2 and resource 1 in
    // company 1, both for March.
    TNovoBloqueio b;
    b.empresa = 2;
    b.dataInicial = QDate(2024, 3, 1);
    b.dataFinal = QDate(2024, 3, 31);
    b.recursos = {101};
    TBloqLanMGR::Bloquear(conn(), b);
    b.empresa = 1;
    b.recursos = {1};
    TBloqLanMGR::Bloquear(conn(), b);

    ScreenDriver d;
    auto *r = d.open<TfrRelBloqLan>(QStringLiteral("TfrRelBloqLan"));
    EXPECT_EQ(r->windowTitle(), QStringLiteral("Relatório de bloqueios no sistema"));
    EXPECT_EQ(r->edDatIni->text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(r->edDatFin->text(), QStringLiteral("31/03/2024"));
    EXPECT_EQ(r->ckGrupoUsuario->text(), QStringLiteral("Visualizar usuários e grupo de usuários bloqueados"));
    EXPECT_FALSE(r->spProtocolar->isVisible());
    EXPECT_FALSE(r->spFiliais->isVisible());
    EXPECT_EQ(r->cbSistema->itemText(0), QStringLiteral("Todos"));
    auto telas = [&] {
        QStringList out;
        for (int i = 0; i < r->cbTela->count(); ++i)
            out << r->cbTela->itemText(i);
        return out;
    };
    const QStringList todas = telas();
    EXPECT_EQ(todas.first(), QStringLiteral("Todas"));
    EXPECT_TRUE(todas.contains(QStringLiteral("Cálculo da folha")));
    EXPECT_TRUE(todas.contains(QStringLiteral("Lançamentos contábeis")));

    const int folha = r->cbSistema->findText(QStringLiteral("Folha de pagamento"));
    ASSERT_GT(folha, 0);
    r->cbSistema->setCurrentIndex(folha);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it to have the list of screens refilled.
    emit r->cbSistema->activated(folha);
    EXPECT_EQ(telas(), (QStringList{QStringLiteral("Todas"), QStringLiteral("Cálculo da folha")}));
    r->cbSistema->setCurrentIndex(0);
    emit r->cbSistema->activated(0);
    EXPECT_EQ(telas(), todas);

    // Every company (an empty company edit), the payroll: the lock of company 2.
    r->edCODEMP->SetCodigo(QString());
    r->cbSistema->setCurrentIndex(folha);
    emit r->cbSistema->activated(folha);
    r->spPreviaImpressaoClick(nullptr);
    TBloqLanMGR *mgr = r->GetBloqLanMGR();
    // The company edit is empty, so the system filter does the choosing: of the two locks it drops
    // the one of company 1.
    ASSERT_EQ(mgr->RecordCount(), 1);
    EXPECT_EQ(mgr->FN("BDCODEMP").AsInteger(), 2);
    EXPECT_EQ(mgr->FN("BDTELA").AsString(), QStringLiteral("Cálculo da folha"));
    // Company 1 alone, every system.
    r->edCODEMP->SetCodigo(QStringLiteral("1"));
    r->cbSistema->setCurrentIndex(0);
    emit r->cbSistema->activated(0);
    r->spPreviaImpressaoClick(nullptr);
    // Here the company filter does the choosing, and the payroll lock of company 2 is gone.
    ASSERT_EQ(mgr->RecordCount(), 1);
    EXPECT_EQ(mgr->FN("BDCODEMP").AsInteger(), 1);
    d.screenshot(QStringLiteral("relatorio_bloqueios"));

    // The rows reach the report: the payroll lock of company 2 as printed.
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("bloqueios.csv"));
    r->edCODEMP->SetCodigo(QString());
    r->cbSistema->setCurrentIndex(folha);
    emit r->cbSistema->activated(folha);
    // The file name has to be set before the call. The argument decides where the report goes:
    // nullptr gave the previews above, and the CSV button writes the file.
    r->setExportFileName(csv);
    r->spPreviaImpressaoClick(r->spExportaCSVSemQuebraPag);
    d.takeMessages();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("Cálculo da folha"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("01/03/2024 a 31/03/2024"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Lançamentos contábeis"))) << texto.toStdString();
}

ZORV_ON_EACH_BACKEND(BloqueioAutomaticoTelas);

} // namespace
} // namespace zorv::test
