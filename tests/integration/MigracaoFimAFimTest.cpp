// From the sample database to a conferred migration: the mapping engines
// read the other system's chart and cost-centre files into new
// preparations; the cost-centre linking screen links every analytic cost
// centre automatically; the chart is linked automatically (every account
// whose classification key and name meet one of ours), the one left is
// linked by hand; the two companies of the sample's definition are
// migrated from its spreadsheet; the conference centre lists both runs,
// their entries and the line of the account kept unmapped on purpose;
// marking a run reviewed leaves its audit record, and the kept balances
// still agree with the entries.

#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include "integration/ImportacaoMigracaoLancContabeis.h"
#include "integration/IntegracaoDeParaCentroCusto.h"
#include "integration/IntegracaoDeParaPlanoContas.h"
#include "integration/uFiltroCentralConferenciaMigracao.h"
#include "integration/uMigracaoLancamentosContabeis.h"
#include "platform/ui/TfrLista_Selecao_Empresas_QZM.h"
#include "integration/uMigracaoCentralConferiencia.h"
#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/DemoEncerramento.h"
#include "platform/accounting/DemoMigracao.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TUsuarioMGR.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/migracao/VinculoAutomaticoDePara.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/FrameworkCadastros.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/services/Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zorv::test {
namespace {

// SetUp hands this to DemoDatabase::create, so both tests of the fixture start from a sample built
// with the same value.
constexpr int kMigFimAFimUltimoMes = 202612;

// Gives each test its own sample database, data modules, logged user and registered screens. The
// tests then work on conn() directly and through screens that get no connection from them, which
// is why the same connection is also made the default one. GoogleTest builds a new fixture object
// for each test, so the members carry nothing from one test to the next; process-wide state, such
// as the class registry and the default connection, is put back in TearDown.
class MigracaoFimAFim : public DbBackendTest {
protected:
    // The base set-up comes first because the steps below already use conn(). The sample is
    // created before the user, and the screens are registered last, once the modules and data they
    // work on are there.
    void SetUp() override
    {
        DbBackendTest::SetUp();
        // CriaUsuario below and the screens opened later are given no connection, so the default
        // has to be set before them.
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        RegistraCadastrosFramework();
        DemoDatabase::create(conn(), kMigFimAFimUltimoMes);
        // The code answered here is used twice: as the logged user of the host globals and, in the
        // first test, as the CodUsuario of the migration's parameters.
        m_contador = TUsuarioMGR::CriaUsuario(QStringLiteral("Contador"), QStringLiteral("Senha-Contador-1"), true);
        hostGlobals().WP_CODIGOUSUARIO = m_contador;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("Contador");
        // The strings are the names by which the tests ask ScreenDriver for these screens, so they
        // must be spelled exactly as in its open and switchTo calls.
        registra("TfrMigracaoCentralConferiencia", &uMigracaoCentralConferiencia_Initialization,
                 &uMigracaoCentralConferiencia_Finalization);
        registra("TfrFiltroCentralConferenciaMigracao", &uFiltroCentralConferenciaMigracao_Initialization,
                 &uFiltroCentralConferenciaMigracao_Finalization);
        registra("TfrMigracaoLancamentosContabeis", &uMigracaoLancamentosContabeis_Initialization,
                 &uMigracaoLancamentosContabeis_Finalization);
        // The setter belongs to the class and not to one screen, so it is set back to empty before
        // each test instead of relying on whatever ran earlier.
        TfrMigracaoLancamentosContabeis::SetExecutor({});
    }
    // The next company selection: ticks the companies and confirms.
    static void marcaEmpresas(const QList<int> &marcar)
    {
        // Has to be called before the click that leads to the selection. That click goes through
        // the whole migration before the test gets control back, so the selection can only be
        // answered from a timer that fires in the event loop meanwhile.
        auto *timer = new QTimer(qApp);
        timer->setInterval(5);
        // The lambda is not mutable and outlives this function, so the count lives behind a shared
        // pointer that the lambda keeps alive.
        auto tentativas = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, qApp, [timer, tentativas, marcar] {
            // Gives up on the 401st tick, which at 5 ms a tick is about two seconds. A selection
            // that never appears then leaves no timer behind to answer the selection of a later
            // test.
            if (++*tentativas > 400) {
                timer->stop();
                timer->deleteLater();
                return;
            }
            // The code under test creates the selection and hands out no pointer to it, so it is
            // looked for among the top-level windows on each tick.
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *l = qobject_cast<TfrLista_Selecao_Empresas_QZM *>(w);
                // A selection that exists but is not active yet is passed over and tried again on
                // the next tick.
                if (!l || !l->Ativo())
                    continue;
                // Stopped before the confirmation, because confirming can process events, and a
                // timer still running could then answer a second time. The timer is deleted later
                // and not at once, since this code runs inside its own timeout signal.
                timer->stop();
                timer->deleteLater();
                l->MarcaEmpresas(marcar);
                l->spOKClick();
                return;
            }
        });
        timer->start();
    }
    // Undoes SetUp from the end backwards: the screens go first, then the data modules while the
    // default connection is still set, then the default connection, and last the base, which
    // conn() comes from.
    void TearDown() override
    {
        // The finalizers run in the reverse order of the registrations, so a class registered
        // later is removed before the ones that were there ahead of it.
        for (auto it = m_finais.rbegin(); it != m_finais.rend(); ++it)
            (*it)();
        m_finais.clear();
        RemoveCadastrosFramework();
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }
    // Answers one number from a query. A null value becomes 0, so a query that can give null must
    // not be compared with 0 as if that proved a count.
    qint64 n(const QString &sql, const QVariantList &p = {}) { return Sql::scalar(conn(), sql, p).toLongLong(); }
    // Looks the account's code up by its classification on the sample's chart, so that the tests
    // don't depend on how the sample numbers its accounts.
    int conta(const QString &classificacao)
    {
        return int(n(QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCTALON = ?"),
                     {DemoDatabase::kChart, classificacao}));
    }

    int m_contador = 0;

private:
    // Keeps the finalizer only when this call did the registration. If the name was already
    // registered, neither function runs, and TearDown leaves that registration to whoever made it.
    void registra(const char *nome, void (*ini)(), void (*fim)())
    {
        if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome))) {
            ini();
            m_finais.push_back(fim);
        }
    }
    std::unique_ptr<QObject> m_modulos;
    // Finalizers of the registrations made by this test, in the order they were made.
    std::vector<void (*)()> m_finais;
};

// The stages feed one another and can't be reordered: the numbers in prep and prepCC name the
// mapping lines that the engines write, the linking fills and the migration reads. Its runs are
// then what the conference centre shows. The account left unlinked is followed to the end, as one
// line with status 2 in each company and as a message in the centre.
TEST_P(MigracaoFimAFim, DaDemonstracaoAosLivrosConferidos)
{
    Connection &c = conn();
    // The join has no condition, so it gives a single row only while the sample holds one header
    // of each kind. Two column names appear twice in the result, which is why the values are read
    // by position.
    QSqlQuery dem = Sql::query(c, QStringLiteral("SELECT P.BDCODGERADOR, P.BDARQUIVOGER, C.BDCODGERADOR, C.BDARQUIVOGER "
                                                 "FROM ZORV_INT_PREPARACAO_PLANO_CONTAS P, ZORV_INT_PREPARACAO_CENTRO_CUSTO C"));
    ASSERT_TRUE(dem.next());
    const int layoutPlano = dem.value(0).toInt();
    const QString arqPlano = dem.value(1).toString();
    const int layoutCentro = dem.value(2).toInt();
    const QString arqCentro = dem.value(3).toString();
    // Ends the SELECT before the same connection goes on to write.
    dem.finish();

    // --- the mapping engines read the other system's files into new preparations ---
    const int prep = int(KeyService::reserve(c, DemoDatabase::kChart, QStringLiteral("ZORV_INT_PREPARACAO_PLANO_CONTAS")));
    // Each number is reserved under its own plan, the chart for one and the cost-centre plan for
    // the other. The test inserts no header row for them; it only needs numbers that the sample's
    // own preparations don't use.
    const int prepCC =
        int(KeyService::reserve(c, DemoDatabase::kCostCentrePlan, QStringLiteral("ZORV_INT_PREPARACAO_CENTRO_CUSTO")));
    {
        // Lives for this block only. The migration and the conference centre get drivers of their
        // own, so the messages of one stage are not counted in another.
        ScreenDriver drv;
        // Owns the edits whose plain pointers the engines keep. Each edit is allocated on its own,
        // so growing the vector does not move it, and the vector is declared before the engines so
        // that it is destroyed after them.
        std::vector<std::unique_ptr<QLineEdit>> edits;
        auto edit = [&](const QVariant &v) {
            edits.push_back(std::make_unique<QLineEdit>(v.toString()));
            return edits.back().get();
        };
        TIntegracaoDeParaPlanoContasMgr plano;
        plano.Inicializa();
        plano.SetConexao(&c);
        // The chart's linking screen stays closed because the chart is linked further down by
        // calling the automatic linking directly. The cost-centre engine below does open its
        // screen.
        plano.SetAbreVinculo(false);
        plano.setPlaPadrao(edit(DemoDatabase::kChart));
        plano.setPreparacao(edit(prep));
        plano.setTipo(tiGerador);
        plano.setGerador(edit(layoutPlano));
        plano.SetArquivo(edit(arqPlano));
        plano.Execute();
        EXPECT_TRUE(drv.messages().isEmpty()) << drv.messages().join(QLatin1Char('|')).toStdString();

        // The cost-centre engine opens its linking screen; its automatic
        // run links every analytic cost centre.
        TIntegracaoDeParaCentroCustoMgr centros;
        centros.Inicializa();
        centros.SetConexao(&c);
        centros.FedCentroCusto = edit(DemoDatabase::kCostCentrePlan);
        centros.FedPreparacao = edit(prepCC);
        centros.FTipo = tiGerador;
        centros.FedGerador = edit(layoutCentro);
        centros.FedArquivo = edit(arqCentro);
        centros.Execute();
        // Takes the messages instead of only reading them, so that the comparison after the
        // automatic run sees that run's message alone.
        ASSERT_TRUE(drv.takeMessages().isEmpty());
        QWidget *vinculoCC = drv.switchTo(QStringLiteral("TfrPreparacaoDeParaCentroCustoTreeView"));
        ASSERT_NE(vinculoCC, nullptr);
        drv.click(QStringLiteral("spPreparacaoAutomatica"));
        // Counted from the sample's own table and put into the expected message, so the check
        // still holds when cost centres are added to the sample.
        const qint64 analiticosCC =
            n(QStringLiteral("SELECT COUNT(*) FROM CENTROS_TPCC WHERE BDCODCENTRO = ? AND BDTIPCTA = 1"),
              {DemoDatabase::kCostCentrePlan});
        EXPECT_EQ(drv.takeMessages(),
                  QStringList{QStringLiteral("Preparação automática realizada com sucesso! %1 conta(s) preparada(s).")
                                  .arg(analiticosCC)});
        drv.screenshot(QStringLiteral("migracao_fim_a_fim_vinculo_centros"), vinculoCC);
        // The Yes is set before the screen is closed, because a question asked while closing needs
        // its answer ready. The messages are then dropped, as the closing is not what is tested
        // here.
        drv.answer(mrYes);
        drv.closeScreen();
        drv.takeMessages();
    }
    // Reads the links back from the table after the screen is gone, which shows that they were
    // stored and not only announced.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_CONF_DE_PARA_CENTRO_CUSTO WHERE BDCODPREP = ? AND "
                               "BDCODTPCC_PARA IS NOT NULL"),
                {prepCC}),
              n(QStringLiteral("SELECT COUNT(*) FROM CENTROS_TPCC WHERE BDCODCENTRO = ? AND BDTIPCTA = 1"),
                {DemoDatabase::kCostCentrePlan}));
    // The other system's chart is the sample's chart plus two accounts of its own,
    // kContaSemVinculo and kContaCaixaAntigo. A chart of 50 accounts would therefore give 52
    // mapping lines.
    const qint64 contasOrigem = qint64(DemoDatabase::chart().size()) + 2;
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_CONF_DE_PARA_PLANO_CONTAS WHERE BDCODPREP = ?"), {prep}),
              contasOrigem);
    // Counts every cost centre of the plan and not just the analytic ones, since the engine writes
    // a line for each cost centre it reads even when that line gets no link.
    const qint64 centrosOrigem =
        n(QStringLiteral("SELECT COUNT(*) FROM CENTROS_TPCC WHERE BDCODCENTRO = ?"), {DemoDatabase::kCostCentrePlan});
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_CONF_DE_PARA_CENTRO_CUSTO WHERE BDCODPREP = ?"), {prepCC}),
              centrosOrigem);

    // --- automatic linking of both -------------------------------------------------------
    auto leLinhas = [&](const QString &sql, int plano, int preparacao) {
        // The columns are read by position, so the SQL must select code, name, short name,
        // classification, key and type in this order and take the plan and the preparation as its
        // two parameters. The rows are collected before any linking starts, because the linking
        // updates the same table.
        std::vector<TLinhaVinculoDePara> linhas;
        QSqlQuery q = Sql::query(c, sql, {plano, preparacao});
        while (q.next()) {
            TLinhaVinculoDePara l;
            l.codigo = q.value(0).toInt();
            l.nome = q.value(1).toString();
            l.apelido = q.value(2).toString();
            l.classificacao = q.value(3).toString();
            l.chave = q.value(4).toString();
            l.tipo = q.value(5).toInt();
            linhas.push_back(l);
        }
        return linhas;
    };
    const std::vector<TLinhaVinculoDePara> linhas =
        leLinhas(QStringLiteral("SELECT BDCODTPLADE, BDNOMCTADE, BDAPECTADE, BDCTALONDE, BDCTALONNIVEL1, BDTIPCTADE FROM "
                                "ZORV_CONF_DE_PARA_PLANO_CONTAS WHERE BDCODPLAPADRAO = ? AND BDCODPREP = ? ORDER BY BDCODTPLADE"),
                 DemoDatabase::kChart, prep);
    TVinculoAutomaticoDePara vinculo;
    vinculo.CarregaDestinos(TVinculoAutomaticoDePara::LeContasPlano(c, DemoDatabase::kChart));
    // Stores one link, found by chart, preparation and source account together. Both the automatic
    // run and the link made by hand go through here.
    auto grava = [&](int de, int para) {
        Sql::exec(c, QStringLiteral("UPDATE ZORV_CONF_DE_PARA_PLANO_CONTAS SET BDCODTPLAPARA = ? WHERE BDCODPLAPADRAO = ? "
                                    "AND BDCODPREP = ? AND BDCODTPLADE = ?"),
                  {para, DemoDatabase::kChart, prep, de});
    };
    // The second argument answers No to whatever the linking asks, so no link depends on a
    // confirmation. The third is called with a source line and the account chosen for it, and
    // writes that link at once.
    const TResultadoVinculoDePara r = vinculo.Executa(
        linhas, [](const QString &) { return int(mrNo); },
        [&](const TLinhaVinculoDePara &l, int destino) { grava(l.codigo, destino); });
    qint64 analiticas = 0;
    for (const DemoAccount &a : DemoDatabase::chart())
        analiticas += a.kind == 1 ? 1 : 0;
    qint64 formulas = 0;
    // The text is trimmed first, so a formula made of blanks counts as none.
    for (const TDestinoVinculoDePara &t : TVinculoAutomaticoDePara::LeContasPlano(c, DemoDatabase::kChart))
        formulas += t.formula.trimmed().isEmpty() ? 0 : 1;
    // Every analytic account of the sample met its twin but those holding a
    // formula (they receive no entries); the other system's two own accounts
    // did not.
    EXPECT_EQ(formulas, 1);
    // With one formula account, N analytic accounts must give N - 1 links. The count of 1 is
    // checked just above, so that a sample without such an account could not leave the rule
    // untested.
    EXPECT_EQ(r.vinculadas, analiticas - formulas);
    // Must stay ahead of the link made by hand, which gives one of these two accounts its target.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_CONF_DE_PARA_PLANO_CONTAS WHERE BDCODPREP = ? AND "
                               "BDCODTPLADE IN (?, ?) AND BDCODTPLAPARA IS NULL"),
                {prep, demoMigracao::kContaSemVinculo, demoMigracao::kContaCaixaAntigo}),
          2);

    // The old shop's cash goes, by hand, to our cash account; the other stays
    // unmapped on purpose.
    const int caixa = conta(QStringLiteral("1.1.1.01.001"));
    // From here on only kContaSemVinculo is without a target among the two, and it is the cause of
    // the status 2 lines and of the message looked for in the centre.
    grava(demoMigracao::kContaCaixaAntigo, caixa);

    // --- the migration of the sample definition's two companies ---------------------
    QSqlQuery d = Sql::query(c, QStringLiteral("SELECT BDCODIGO, BDMIGRARDE, BDDEPARA_PLANCONTAS, BDDEPARA_CC, BDCODCENTRO, "
                                               "BDCODGERADOR, BDARQUIVO FROM ZORV_TMIGRACAO_LANCAMENTOS"));
    ASSERT_TRUE(d.next());
    // The stored definition supplies the code, the first date, the cost-centre plan, the layout
    // and the file. The preparations, the comparison and the user are set by the test.
    TParametrosTela p;
    p.CodPlanoOnline = demoEncerramento::kPlanoOnline;
    p.CodPlanoContas = DemoDatabase::kChart;
    p.CodMigracao = d.value(0).toInt();
    p.Migracao = tiGerador;
    p.MigrarPartirDe = d.value(1).toDate();
    p.DeParaPlanoContas = prep;   // the preparations made above, not the sample's
    p.UtilizarCC = true;
    p.DeParaCC = prepCC;
    p.PlanoCentro = d.value(4).toInt();
    p.CodGerador = d.value(5).toInt();
    p.Arquivo = d.value(6).toString();
    // Nothing has been migrated yet, so the comparison finds nothing to leave out and the lines
    // are still posted.
    p.CompararLancamentos = true;
    p.CodUsuario = m_contador;
    d.finish();
    {
        ScreenDriver drv;
        QObject tela;
        TInconsistencias_QZM lista;
        lista.SetSilencioso(true);
        // Declared before the runner, which keeps plain pointers to these edits and so has to be
        // destroyed first.
        std::vector<std::unique_ptr<QLineEdit>> edits;
        TImportacaoMigracaoLancContabeis runner(&tela);
        for (int e : {demoMigracao::kEmpresaMatriz, demoMigracao::kEmpresaSegunda}) {
            edits.push_back(std::make_unique<QLineEdit>(QString::number(e)));
            runner.FEmpresas.append(edits.back().get());
        }
        runner.SetConexao(&c);
        runner.SetParametrosTela(p);
        runner.SetInconsistencias_QZM(&lista);
        runner.Execute();
        // One message for the whole run and not one per company. It is shown although both
        // companies end with an inconsistency.
        EXPECT_EQ(drv.messages(), QStringList{QStringLiteral("Migração de dados realizada com sucesso!")});
    }
    // Both companies ran once; the unmapped line leaves each with status 2.
    {
        // Each text is company/order:status, so "4/1:2" is the first run of company 4, ended with
        // status 2. Sorting by company makes the list independent of the order in which they ran.
        QStringList corridas;
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODEMP, BDORDEM, BDCODSTATUS FROM ZORV_EMP_TCONF_TLAN_MIGRACAO "
                                                   "ORDER BY BDCODEMP"));
        while (q.next())
            corridas << QStringLiteral("%1/%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt());
        EXPECT_EQ(corridas, (QStringList{QStringLiteral("1/1:2"), QStringLiteral("4/1:2")}));
    }
    // Nine of the ten lines posted in each company, through the mapping.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_TLAN_MIGRACAO WHERE BDCODEMP = 1 AND BDSTATUS <> 2")), 9);
    // The tenth line of the spreadsheet is kept with status 2 instead of being dropped, so nine
    // posted lines and this one make up the ten.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_TLAN_MIGRACAO WHERE BDCODEMP = 4 AND BDSTATUS = 2")), 1);
    // BDDEBITO holds our account after the mapping, hence the comparison with caixa and not with
    // the other system's code.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_TLAN_MIGRACAO WHERE BDCODEMP = 4 AND BDSTATUS <> 2 "
                               "AND BDDEBITO = ?"),
                {caixa}),
              3);

    // --- the conference centre ---------------------------------------------------------
    ScreenDriver drv;
    auto *filtro =
        drv.open<TfrFiltroCentralConferenciaMigracao>(QStringLiteral("TfrFiltroCentralConferenciaMigracao"));
    ASSERT_NE(filtro, nullptr);
    // The filter is confirmed as it opens, with nothing typed, and must then let both companies
    // through.
    drv.click(QStringLiteral("spOK"));
    auto *central =
        qobject_cast<TfrMigracaoCentralConferiencia *>(drv.switchTo(QStringLiteral("TfrMigracaoCentralConferiencia")));
    // When the filter refuses, it does so with a message, so the messages are printed to tell why
    // no centre was opened.
    ASSERT_NE(central, nullptr) << drv.messages().join(QLatin1Char('|')).toStdString();
    QTreeWidgetItem *empresas = central->tvGrupos->topLevelItem(0);
    ASSERT_NE(empresas, nullptr);
    EXPECT_EQ(empresas->text(0), QStringLiteral("Empresas"));
    // An assertion and not an expectation, because the two children are taken by index right after
    // it.
    ASSERT_EQ(empresas->childCount(), 2);
    // The separator is part of the comparison: "1" alone would also match a company 10.
    EXPECT_TRUE(empresas->child(0)->text(0).startsWith(QStringLiteral("1 - ")));
    EXPECT_TRUE(empresas->child(1)->text(0).startsWith(QStringLiteral("4 - ")));
    // Selecting the company's node puts its single run in the grid, and the checks below read that
    // run.
    central->SelecionaNodo(empresas->child(1));
    ASSERT_EQ(central->GetDAOFactory()->RecordCount(), 1);
    EXPECT_EQ(central->grGrid->ImagemCelula(0, central->grGrid->GetColunaPorNome(QStringLiteral("BDCODSTATUS"))),
              int(TfrMigracaoCentralConferiencia::iPendente14));
    // The nine posted lines and the unmapped one are listed together.
    EXPECT_EQ(central->grGridAggregate->model()->rowCount(), 10);
    bool achou = false;
    // Looks through all the rows, since the place of the message in the list is not part of what
    // is tested.
    for (int i = 0; i < central->grIncon->model()->rowCount(); ++i)
        achou = achou || central->grIncon->TextoCelula(i, 0).contains(
                             QStringLiteral("Conta %1 sem vínculo no de/para do plano de contas.").arg(demoMigracao::kContaSemVinculo));
    EXPECT_TRUE(achou);
    drv.screenshot(QStringLiteral("migracao_fim_a_fim_central"), central);

    // The accountant marks the run reviewed.
    const QModelIndex idx = central->grGrid->model()->index(0, central->grGrid->GetColunaPorNome(QStringLiteral("BDCONFERIDO")));
    // Item views receive mouse events on their viewport, and visualRect answers in the viewport's
    // coordinates, so the click goes there and not to the grid itself.
    QTest::mouseClick(central->grGrid->viewport(), Qt::LeftButton, {}, central->grGrid->visualRect(idx).center());
    // Lets work queued by the click finish before the database is read.
    ScreenDriver::processEvents();
    EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT BDCONFERIDO FROM ZORV_EMP_TCONF_TLAN_MIGRACAO WHERE BDCODEMP = 4"))
                  .toString(),
              QStringLiteral("TRUE"));
    // The pattern fixes only the first sentence of the record and leaves the rest free. One record
    // is expected for the run, not one for each of its ten lines.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDTABELA = 'ZORV_TLAN_MIGRACAO' AND BDTEXTO LIKE ?"),
                {QStringLiteral("Inclusão no status \"Conferido\".%")}),
              1);

    // Placed last, so that the balances are checked after the review step has written as well.
    ConfereSaldos(c);
}

// The sample's definition confirmed on its own screen: Yes runs both
// companies through the sample's preparations and opens the conference
// filter, whose confirmation lists both runs in the centre.
TEST_P(MigracaoFimAFim, DefinicaoDaDemonstracaoPelaTela)
{
    Connection &c = conn();
    // Read from the sample and not written as a number. It counts on the sample having a single
    // definition.
    const int codigo = int(n(QStringLiteral("SELECT BDCODIGO FROM ZORV_TMIGRACAO_LANCAMENTOS")));
    ScreenDriver drv;
    drv.open<TfrMigracaoLancamentosContabeis>(QStringLiteral("TfrMigracaoLancamentosContabeis"));
    drv.click(QStringLiteral("spNovoCodigo"));
    drv.fill(QStringLiteral("edCODPLANOONLINE"), QString::number(demoEncerramento::kPlanoOnline));
    // Only the two key fields are typed. The file, the layout and the preparations come from the
    // stored definition.
    drv.fill(QStringLiteral("edCODIGO"), QString::number(codigo));
    ASSERT_TRUE(drv.takeMessages().isEmpty());
    // Both the selection's timer and the Yes have to be in place before the click on spOK, which
    // returns only when the migration is over.
    marcaEmpresas({demoMigracao::kEmpresaMatriz, demoMigracao::kEmpresaSegunda});
    drv.answer(mrYes);
    drv.click(QStringLiteral("spOK"));
    const QStringList m = drv.takeMessages();
    // Looks for the message among the others, because the confirmation question is in the same
    // list.
    EXPECT_TRUE(m.contains(QStringLiteral("Migração de dados realizada com sucesso!"))) << m.join(QLatin1Char('|')).toStdString();
    {
        QStringList corridas;
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODEMP, BDCODSTATUS FROM ZORV_EMP_TCONF_TLAN_MIGRACAO "
                                                   "ORDER BY BDCODEMP"));
        while (q.next())
            corridas << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
        // The sample leaves one account unmapped on purpose: status 2.
        EXPECT_EQ(corridas, (QStringList{QStringLiteral("1:2"), QStringLiteral("4:2")}));
    }
    // The run itself opens the filter, so the test switches to it instead of opening one.
    ASSERT_NE(drv.switchTo(QStringLiteral("TfrFiltroCentralConferenciaMigracao")), nullptr);
    drv.click(QStringLiteral("spOK"));
    auto *central =
        qobject_cast<TfrMigracaoCentralConferiencia *>(drv.switchTo(QStringLiteral("TfrMigracaoCentralConferiencia")));
    ASSERT_NE(central, nullptr) << drv.messages().join(QLatin1Char('|')).toStdString();
    QTreeWidgetItem *empresas = central->tvGrupos->topLevelItem(0);
    ASSERT_NE(empresas, nullptr);
    EXPECT_EQ(empresas->childCount(), 2);
    ConfereSaldos(c);
}

// The TEST_P bodies above run only once they are instantiated, here for each backend.
ZORV_ON_EACH_BACKEND(MigracaoFimAFim);

} // namespace
} // namespace zorv::test
