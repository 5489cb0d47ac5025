// Pictures of the entry query, the filter builder, the trash query and the
// recovery screen over the demo company, for a person to look at: layout,
// captions, readable columns. Runs only when ZORV_SCREENSHOTS names a folder.
//
//     ZORV_SCREENSHOTS=/tmp/telas QT_QPA_PLATFORM=offscreen
//         test_entry_maintenance --gtest_filter='*TelasImagens*'

#include "entry_maintenance/uConsultaLancamento.h"
#include "entry_maintenance/uConsultaLixeiraLancamento.h"
#include "entry_maintenance/uFiltroLancamentos.h"
#include "entry_maintenance/uRecuperarLancamentos.h"

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace zorv::test {
namespace {

// Opens the entry query, its filter window, the trash query and the recovery screen one after
// another and saves a picture of each. SetUp fixes what the screens share in the process: default
// connection, current date, host globals and class registrations; TearDown puts the first three
// back before the base fixture goes. The single test depends on its order: the fiscal entries are
// marked before the query opens, the filter window is opened from that query, and the deletions
// come before the trash and the recovery screen. The assertions only make sure that the windows
// exist and that each picture was produced.
class TelasImagensTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        // Leaves before the base set-up, so nothing is prepared when the variable is unset or
        // empty. TearDown still runs after a skip and repeats this test.
        if (qEnvironmentVariableIsEmpty("ZORV_SCREENSHOTS"))
            GTEST_SKIP() << "ZORV_SCREENSHOTS não informado";
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        // Both sources of today's date are fixed inside the demo month, 202403, so the pictures do
        // not change with the day they are taken.
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 3, 20));
        TfrConsultaLancamento::SetDataAtual([] { return QDate(2024, 3, 20); });
        DemoDatabase::create(conn(), 202403);
        HostGlobals &g = hostGlobals();
        g.WP_CODIGOUSUARIO = 1;
        g.WP_NOMEUSUARIO = QStringLiteral("demo");
        g.WP_EMPRESA = 1;
        // Read from the company table, so it has to come after DemoDatabase::create.
        g.WP_NOMEEMPRESA = Sql::scalar(conn(), QStringLiteral("SELECT BDNOMEMP FROM TEMPRESAS WHERE BDCODEMP = 1")).toString();
        g.WP_REFERENCIA = 202403;
        // An office with the fiscal books: the query groups their entries.
        g.WP_SISTEMAS = TSistemas{TTypeSistema::Zorvanta, TTypeSistema::Fiscal};
        // The test runs once for each backend in the same process, and this fixture does not undo
        // the registrations, so a class already registered by an earlier run is left alone.
        for (const auto &[classe, inicia] :
             {std::pair{"TfrConsultaLancamento", &uConsultaLancamento_Initialization},
              std::pair{"TfrConsultaLixeiraLancamento", &uConsultaLixeiraLancamento_Initialization},
              std::pair{"TfrRecuperarLancamentos", &uRecuperarLancamentos_Initialization}})
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(classe)))
                inicia();
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp skipped. Without this return the lines below
        // would work on a connection that was never set up.
        if (qEnvironmentVariableIsEmpty("ZORV_SCREENSHOTS"))
            return;
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        TfrConsultaLancamento::SetDataAtual({});
        hostGlobals() = HostGlobals();
        // The modules go while the default connection is still set; the pointer is cleared on the
        // next line.
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        // Needs the data as the test left it, deletions included, so it runs before the base
        // fixture tears the database down.
        ConfereSaldos(conn());
        DbBackendTest::TearDown();
    }
    // A few March entries posted as the fiscal integration's, in two
    // transactions, so that the grouping has something to fold.
    void integracaoFiscal()
    {
        // Takes the seven highest keys among the company's March entries.
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCHAVE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND "
                                                        "BDDATA BETWEEN '2024-03-01' AND '2024-03-31' ORDER BY BDCHAVE DESC "
                                                        "LIMIT 7"));
        int i = 0;
        // With seven rows, i runs from 0 to 6: the first four go to transaction 9001 and the other
        // three to 9002. They share one date, 28 March, and type 100, the type that the search for
        // a split entry in the test leaves out.
        while (q.next())
            Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTIPOLAN = 100, BDTRANSACAO = ?, BDDATA = "
                                             "'2024-03-28' WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                      {i++ < 4 ? 9001 : 9002, q.value(0)});
    }
    // Parent object handed to createFrameworkDataModules; resetting it in TearDown destroys its
    // child objects.
    std::unique_ptr<QObject> m_modulos;
};

TEST_P(TelasImagensTest, ConsultaFiltroLixeiraERecuperacao)
{
    integracaoFiscal();
    ScreenDriver d;
    auto *q = d.open<TfrConsultaLancamento>(QStringLiteral("TfrConsultaLancamento"));
    // A fixed size keeps the layout comparable from one picture to the next.
    q->window()->resize(1366, 768);
    // March only, grouped, with the long complement and the cost centres.
    q->FLancamentoDAO->FFiltroLancamento.FDataLanInicial = QDate(2024, 3, 1);
    q->FLancamentoDAO->FFiltroLancamento.FDataLanFinal = QDate(2024, 3, 31);
    q->findChild<QAction *>(QStringLiteral("mmIntEscFis"))->trigger();
    // Stops here if the action did not switch the grouping on, since the picture would then show a
    // plain list under the wrong name.
    ASSERT_FALSE(q->FAgrupar.isEmpty());
    q->spDestacar->setChecked(true);
    q->mmLancRateios->setChecked(true);
    q->mmLancPlanilhas->setChecked(true);
    // An entry with a split, so the cost-centre grids show rows.
    const QVariant comRateio = Sql::scalar(
        conn(), QStringLiteral("SELECT MAX(BDCHAVE) FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = 1 AND BDCHAVE IN (SELECT "
                               "BDCHAVE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDTIPOLAN <> 100 AND BDDATA "
                               "BETWEEN '2024-03-01' AND '2024-03-31')"));
    q->SetRegistrosFiltrados(true, QStringLiteral("lançamentos de 01/03/2024 a 31/03/2024"));
    // The key is that of a March entry with cost-centre rows whose type is not 100, so it is not
    // one of the entries folded into a fiscal group.
    q->FLancamentoDAO->DataSet().Locate(QStringLiteral("BDCODEMP;BDCHAVE"), {1, comRateio});
    // Called directly so that the detail grids belong to the row just located when the picture is
    // taken.
    q->AtualizaDetalhes();
    q->grGrid->scrollTo(q->grGrid->currentIndex(), QAbstractItemView::PositionAtCenter);
    // Lets pending layout and paint events run; otherwise the picture could show the window half
    // updated.
    ScreenDriver::processEvents();
    EXPECT_FALSE(d.screenshot(QStringLiteral("consulta-lancamentos-agrupada"), q->window()).isEmpty());

    // The filter builder with criteria typed in.
    q->findChild<QAction *>(QStringLiteral("mmIntEscFis"))->trigger();   // grouping off: "Filtrar" works
    q->spFiltrarClick();
    ScreenDriver::processEvents();
    TfrFiltroLancamentos *f = nullptr;
    // spFiltrarClick gives no window back, so it is looked up among the top-level widgets: right
    // class, owned by this query, and visible.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<TfrFiltroLancamentos *>(w); c && c->Dono() == q && c->isVisible())
            f = c;
    ASSERT_TRUE(f);
    f->edDataLanInicial->SetData(QDate(2024, 3, 1));
    f->edDataLanFinal->SetData(QDate(2024, 3, 31));
    // Percent sign and apostrophe both have a meaning in SQL. Here they are only shown, because
    // the window is left with Cancel.
    f->edComplemento->setText(QStringLiteral("50% de O'Brien"));
    ScreenDriver::processEvents();
    EXPECT_FALSE(d.screenshot(QStringLiteral("filtro-lancamentos"), f).isEmpty());
    f->spCancelarClick();
    ScreenDriver::processEvents();

    // The trash, after a few deletions, and the recovery screen.
    {
        TLancamentoMGR mgr(nullptr);
        QSqlQuery k = Sql::query(conn(), QStringLiteral("SELECT BDCHAVE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND "
                                                        "BDDATA BETWEEN '2024-03-01' AND '2024-03-15' ORDER BY BDCHAVE "
                                                        "LIMIT 12"));
        // The keys are collected first, so that Excluir does not change the table while a query is
        // still stepping through it.
        QList<qint64> chaves;
        while (k.next())
            chaves << k.value(0).toLongLong();
        for (qint64 c : chaves)
            mgr.Excluir(1, c);
    }
    ScreenDriver d2;
    auto *lx = d2.open<TfrConsultaLixeiraLancamento>(QStringLiteral("TfrConsultaLixeiraLancamento"));
    lx->window()->resize(1366, 700);
    ScreenDriver::processEvents();
    EXPECT_FALSE(d2.screenshot(QStringLiteral("lixeira-lancamentos"), lx->window()).isEmpty());

    ScreenDriver d3;
    auto *r = d3.open<TfrRecuperarLancamentos>(QStringLiteral("TfrRecuperarLancamentos"));
    ScreenDriver::processEvents();
    EXPECT_FALSE(d3.screenshot(QStringLiteral("recuperar-lancamentos"), r->window()).isEmpty());
}

ZORV_ON_EACH_BACKEND(TelasImagensTest);

} // namespace
} // namespace zorv::test
