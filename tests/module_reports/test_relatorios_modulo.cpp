// The company-parameter screens and the test report of the module frame,
// opened by class name as the host's menu opens them: the test report prints
// the company's register row with its header and footer switched by the
// screen's boxes and exports it; the register shows its seven controls and
// stores nothing.
//
// The host's window unit is compiled into this test (the host has no library).

#include "host/MainWindow.cpp"
#include "host/moc_MainWindow.cpp"

#include "module/Subsystems.h"
#include "module/UnitTable.h"
#include "module/uCadParamEmp.h"
#include "module/uConsultaParamEmp.h"
#include "module/uRelTeste.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Sql.h"
#include "platform/ui/TFieldsContainer.h"
#include "platform/db/TSQLMGR.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportOutputService.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Each test starts from the same small world: company 7 with its branch 8 in the test database,
// the module's units initialized, and a recording output installed where the report service
// normally sits. The tests open a screen through ScreenDriver, press its buttons, and then read
// either what the recorder kept or the files written to a temporary folder. The default
// connection, the output service and the host globals are process-wide, so SetUp saves or replaces
// them and TearDown puts them back. A test that needs a current company sets it in the globals
// before opening the screen.
class RelatoriosModulo : public DbBackendTest {
protected:
    void SetUp() override
    {
        // The base comes first because conn(), used from here on, belongs to it.
        DbBackendTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        Connection::setDefaultConnection(&conn());
        m_dmOwner = std::make_unique<QObject>();
        createFrameworkDataModules(m_dmOwner.get());
        moduleUnits().Initialize();
        auto r = std::make_unique<RecordingReportOutput>();
        // The raw pointer is kept because ownership moves to the output service a few lines below;
        // through it the tests read what was recorded.
        saida = r.get();
        saida->setPastaPdf(pasta.filePath(QStringLiteral("saidas")));
        m_previousOutput = setReportOutputService(std::move(r));
        // The whole record is copied before any field changes, so TearDown can restore it whatever
        // a test sets afterwards.
        m_globais = hostGlobals();
        hostGlobals().WP_CODIGOUSUARIO = 3;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("MARIA");
        // Zero leaves no company chosen. Tests that want company 7 on the screen from the start
        // set it themselves.
        hostGlobals().WP_EMPRESA = 0;
        hostGlobals().WP_REFERENCIA = 202401;
        // The accented texts are deliberate test data: they must come through the database, the
        // PDF, the CSV and the XLSX unchanged. The date, 2 March 2015, has day and month
        // different, so a swapped format would show up against the expected 02/03/2015.
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDAPEEMP, BDNOMFANEMP, BDCNPJEMP, BDENDEMP, "
                                 "BDNOMCID, BDSIGLAUF, BDDATAINIATIVEMP, BDCODPLAPADRAO, BDCODCENTROS, BDCODHIST) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {7, QStringLiteral("Comércio de Alimentos Paraná Ltda"), QStringLiteral("PARANÁ"),
                   QStringLiteral("Mercado Paraná"), QStringLiteral("12.345.678/0001-95"),
                   QStringLiteral("Rua XV de Novembro, 1000"), QStringLiteral("Curitiba"), QStringLiteral("PR"),
                   QDate(2015, 3, 2), 1, 1, 1});
        // Only this row fills BDCODMATRIZ. The report prints "Matriz: 7" for it, while company 7,
        // whose column is left out above, prints "Matriz: própria".
        Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODMATRIZ) VALUES (?, ?, ?)"),
                  {8, QStringLiteral("Comércio de Alimentos Paraná Ltda - Filial Londrina"), 7});
    }
    void TearDown() override
    {
        hostGlobals() = m_globais;
        // The service handed back here is the recorder, which is dropped at once, so saida must
        // not be read after this line.
        setReportOutputService(std::move(m_previousOutput));
        moduleUnits().Finalize();
        m_dmOwner.reset();
        // Cleared before the base teardown, so that no default pointer to this test's connection
        // stays behind.
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    QString arquivo(const QString &nome) const { return pasta.filePath(nome); }
    // Outputs are counted from 1: textoSaida(1) reads saidas()[0]. An output that was not recorded
    // gives an empty string, so a text check fails instead of reading past the end.
    QString textoSaida(std::size_t n) const
    {
        return saida->saidas().size() >= n ? test::pdfText(saida->saidas()[n - 1].pdf) : QString();
    }

    // The folder and the files exported into it are deleted when the fixture is destroyed.
    QTemporaryDir pasta;
    // Not owned; valid from SetUp until TearDown restores the earlier service.
    RecordingReportOutput *saida = nullptr;

private:
    std::unique_ptr<QObject> m_dmOwner;
    std::unique_ptr<ReportOutputService> m_previousOutput;
    HostGlobals m_globais;
};

TEST_P(RelatoriosModulo, TheTestReportOpensFromTheHostsMenuPreviewsAndExports)
{
    // Set before the screen opens, since the company field is expected to show 7 without anybody
    // typing it.
    hostGlobals().WP_EMPRESA = 7;
    ScreenDriver d;
    auto *w = d.adopt(new MainWindow);
    // The menu item is found by object name, the screen's class name after "mi". Its parent is the
    // menu, whose title is checked against the module's group.
    QAction *item = w->findChild<QAction *>(QStringLiteral("miTfrRelTeste"));
    ASSERT_NE(item, nullptr) << "the module's screens are in the host's menu";
    EXPECT_EQ(qobject_cast<QMenu *>(item->parent())->title(), QString::fromUtf8(grupo::Modulo));
    item->trigger();
    auto *tela = qobject_cast<TfrRelTeste *>(d.switchTo(QStringLiteral("frRelTeste")));
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Relatório testes"));
    EXPECT_EQ(d.find<QCheckBox>(QStringLiteral("ckPrintHeader"))->text(), QStringLiteral("Imprimir cabeçalho"));
    EXPECT_EQ(d.find<QCheckBox>(QStringLiteral("ckPrintFooter"))->text(), QStringLiteral("Imprimir rodapé"));
    EXPECT_EQ(tela->FSQLMGR->parent(), tela) << "the screen owns its SQL manager";
    EXPECT_EQ(tela->getReportDll(), QString::fromLatin1(kBibliotecaRelatoriosZorvanta));
    EXPECT_EQ(tela->edCODEMP->ValorInteger(), 7);
    // Fixes the clock of the run before the preview. Both the "Data:" of the header and the
    // "Emitido em" of the footer come from it, so the expected texts do not depend on the day the
    // test runs.
    tela->FReport->Engine().setRunDateTime(QDateTime(QDate(2024, 2, 10), QTime(8, 15, 0)));

    d.click(QStringLiteral("spPreviaImpressao"));
    ASSERT_EQ(saida->saidas().size(), 1u) << d.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(saida->saidas()[0].relatorio, QStringLiteral("frRelTeste"));
    const QString texto = textoSaida(1);
    for (const char *esperado :
         {"Comércio de Alimentos Paraná Ltda", "CNPJ: 12.345.678/0001-95", "Data: 10/02/2024", "Relatório testes",
          "Página 1 de 1", "Código", "Razão social", "Curitiba", "PR", "02/03/2015", "Mercado Paraná",
          "Rua XV de Novembro, 1000", "Matriz: própria", "Zorvanta Contábil", "Emitido em 10/02/2024 às 08:15:00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();

    // An aid for looking at the page: with the variable set, the recorded PDF is also turned into
    // PNG images at 60 dpi in that folder. The result of the conversion is not checked, so a
    // machine without pdftoppm does not fail the test.
    const QString folder = qEnvironmentVariable("ZORV_RELATORIOS_PNG");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                       saida->saidas()[0].pdf, QDir(folder).filePath(QStringLiteral("relteste"))});
    }

    // PDF, CSV and XLSX, each file asked for by name.
    const QString pdf = arquivo(QStringLiteral("empresa.pdf"));
    // The answer is queued before the click, because the file is asked for while the click is
    // being handled.
    d.dialogs().answerFile(pdf);
    d.click(QStringLiteral("spPDF"));
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("Rua XV de Novembro")));
    // The name proposed in the file picker starts with the report's title.
    EXPECT_TRUE(d.dialogs().pickers().back().inicial.startsWith(QStringLiteral("Relatório testes")));

    const QString csv = arquivo(QStringLiteral("empresa.csv"));
    d.dialogs().answerFile(csv);
    tela->spExportaCSV->trigger();
    QStringList linhas = test::readLines(csv);
    // One line of titles and one of data, as the query brings a single company.
    ASSERT_EQ(linhas.size(), 2);
    // A byte order mark at the start would make the startsWith below fail, so it is taken out
    // first.
    linhas[0].remove(QChar(0xFEFF));
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("Código;Razão social;Apelido;Nome fantasia;CNPJ;Endereço;Cidade;UF;")));
    // The comma in the address stays as it is, since the fields are separated by semicolons.
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("7;Comércio de Alimentos Paraná Ltda;PARANÁ;Mercado Paraná;"
                                                    "12.345.678/0001-95;Rua XV de Novembro, 1000;Curitiba;PR;02/03/2015;")))
        << linhas[1].toStdString();

    const QString xlsx = arquivo(QStringLiteral("empresa.xlsx"));
    d.dialogs().answerFile(xlsx);
    tela->spExportaExcelXLSXSemQuebraPag->trigger();
    // An XLSX file is a zip archive, and the cells are in the XML of its first sheet.
    const QString sheet = test::zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>Comércio de Alimentos Paraná Ltda</t>"))) << sheet.toStdString();
    // Row 1 holds the titles, so the data starts at A2. The code is looked for in a value element,
    // as a number, while the name above is looked for as text.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"A2\"")) && sheet.contains(QStringLiteral("<v>7</v>")));
    // Exactly three for PDF, CSV and XLSX also means that the preview before them left no message.
    EXPECT_EQ(d.takeMessages().size(), 3) << "each file announced where it went";
}

TEST_P(RelatoriosModulo, HeaderAndFooterFollowTheScreensBoxes)
{
    hostGlobals().WP_EMPRESA = 7;
    ScreenDriver d;
    ASSERT_NE(d.open<TfrRelTeste>(QStringLiteral("TfrRelTeste")), nullptr);
    // All four combinations run on the same open screen, so the boxes have to be read again at
    // each preview. Switching a box back on, as the third case does with the header, must work as
    // well as switching it off.
    const struct {
        bool cabecalho, rodape;
    } casos[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    // The recorder keeps adding outputs, so n is both the number expected so far and the position
    // of the newest one.
    std::size_t n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << "cabeçalho " << c.cabecalho << ", rodapé " << c.rodape);
        d.find<QCheckBox>(QStringLiteral("ckPrintHeader"))->setChecked(c.cabecalho);
        d.find<QCheckBox>(QStringLiteral("ckPrintFooter"))->setChecked(c.rodape);
        d.click(QStringLiteral("spPreviaImpressao"));
        ASSERT_EQ(saida->saidas().size(), ++n);
        const QString texto = textoSaida(n);
        EXPECT_EQ(texto.contains(QStringLiteral("Relatório testes")), c.cabecalho);
        // The page number and the CNPJ are part of the header, so they go away with the title.
        EXPECT_EQ(texto.contains(QStringLiteral("Página 1 de 1")), c.cabecalho);
        EXPECT_EQ(texto.contains(QStringLiteral("CNPJ: ")), c.cabecalho);
        // The product name and the time of issue are the footer's.
        EXPECT_EQ(texto.contains(QStringLiteral("Zorvanta Contábil")), c.rodape);
        EXPECT_EQ(texto.contains(QStringLiteral("Emitido em")), c.rodape);
        EXPECT_TRUE(texto.contains(QStringLiteral("Razão social"))) << "the column titles always print";
        EXPECT_TRUE(texto.contains(QStringLiteral("Rua XV de Novembro")));
    }
    EXPECT_TRUE(d.messages().isEmpty());
}

TEST_P(RelatoriosModulo, AnUnknownCompanyGivesNoRowsAndNothingIsPrinted)
{
    ScreenDriver d;
    auto *tela = d.open<TfrRelTeste>(QStringLiteral("TfrRelTeste"));
    tela->edCODEMP->SetValorInteger(99);
    d.click(QStringLiteral("spPreviaImpressao"));
    // An active data set with no rows shows that the query did run and found nothing, as opposed
    // to being refused before it.
    EXPECT_TRUE(tela->FSQLMGR->DataSet().Active());
    EXPECT_EQ(tela->FSQLMGR->RecordCount(), 0);
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Não há dados a serem impressos.")});
    EXPECT_TRUE(saida->saidas().empty());

    // The branch is a company of its own: its row, not its head office's.
    tela->edCODEMP->SetValorInteger(8);
    tela->edCODEMP->Validar();
    d.click(QStringLiteral("spPreviaImpressao"));
    // One output in all: the attempt with company 99 added none.
    ASSERT_EQ(saida->saidas().size(), 1u);
    const QString texto = textoSaida(1);
    EXPECT_TRUE(texto.contains(QStringLiteral("Filial Londrina")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Matriz: 7")));
}

TEST_P(RelatoriosModulo, TheParameterRegisterShowsItsSevenControlsAndStoresNothing)
{
    ScreenDriver d;
    auto *tela = d.open<TfrCadParamEmp>(QStringLiteral("TfrCadParamEmp"));
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Parâmetros das empresas"));
    ASSERT_EQ(tela->ContainerCampos, tela->FieldsContainer);
    EXPECT_TRUE(tela->ContainerCampos->GetExitLastEdit());
    EXPECT_TRUE(tela->ContainerCampos->GetGeraNovoCodigo());

    // The rows are in the container's order, since item i is compared with row i below.
    const struct {
        const char *controle;
        const char *coluna;
        const char *caption;
    } esperados[] = {
        {"edCODEMP", "BDCODEMP", "Empresa"},
        {"ckBLOQLANRAT", "BDBLOQLANRAT", "Bloquear lançamentos com rateio em contas do ativo e passivo"},
        {"ckCONTROBRA", "BDCONTROBRA", "Controle de contratos de obras(somente construtora)"},
        {"ckEMILIVCX", "BDEMILIVCX", "Emitir somente livro caixa"},
        {"ckLANCLOTE", "BDLANCLOTE", "Lançamento em lote"},
        {"ckNRODOCLAN", "BDNRODOCLAN", "Usar número do documento nos lançamentos"},
        {"edREFBLOQLANLIM", "BDREFBLOQLANLIM", "Bloquear lançamentos fora dos limites"},
    };
    const auto &itens = tela->ContainerCampos->Items();
    // An ASSERT, because the loop runs over the container's items and would index past the table
    // if there were more of them.
    ASSERT_EQ(itens.size(), std::size(esperados));
    for (std::size_t i = 0; i < itens.size(); ++i) {
        SCOPED_TRACE(esperados[i].controle);
        QWidget *controle = d.find(QString::fromLatin1(esperados[i].controle));
        // Compares the widget itself, so the item must point to the very control found by that
        // name on the screen.
        EXPECT_EQ(itens[i].Control, controle) << "in the register's order";
        EXPECT_EQ(itens[i].Column, QString::fromLatin1(esperados[i].coluna));
        EXPECT_TRUE(itens[i].ReadOnly);
        EXPECT_FALSE(itens[i].Key);
        EXPECT_TRUE(controle->isVisible());
        EXPECT_EQ(TFieldsContainer::Caption(controle), QString::fromUtf8(esperados[i].caption));
    }
    EXPECT_EQ(d.find<QGroupBox>(QStringLiteral("gbLimites"))->title(), QStringLiteral("Limites para lançamentos"));
    EXPECT_EQ(tela->edREFBLOQLANLIM->TipoData(), tdReferencia);
    EXPECT_EQ(tela->edCODEMP->TipoCodigo(), tcEmpresas);
    EXPECT_EQ(tela->edCODEMP->Digitos(), 9);
    EXPECT_EQ(tela->edCODEMP->PainelDescricao(), tela->pnNomEmp);

    // No manager: nothing is loaded, and confirming stores nothing.
    EXPECT_EQ(tela->GetDAOFactory(), nullptr);
    EXPECT_EQ(tela->ContainerCampos->GetDAOFactory(), nullptr);
    // Counted before confirming and compared after it, so the check does not depend on how many
    // companies the test database starts with.
    const int empresas = Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS")).toInt();
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Nenhum gerenciador de dados está ligado a este formulário.")});
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS")).toInt(), empresas);
    EXPECT_FALSE(tela->ckBLOQLANRAT->isChecked());
}

TEST_P(RelatoriosModulo, TheParameterQueryOpensWithoutAList)
{
    ScreenDriver d;
    auto *tela = d.open<TfrConsultaParamEmp>(QStringLiteral("TfrConsultaParamEmp"));
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Consulta parâmetros das empresas"));
    EXPECT_EQ(tela->GetDAOFactory(), nullptr);
    // The grid has a model even without a manager; it just has no rows.
    EXPECT_EQ(tela->grGrid->model()->rowCount(), 0);
    EXPECT_TRUE(d.messages().isEmpty());
    EXPECT_TRUE(d.closeScreen());
}

TEST_P(RelatoriosModulo, TheTestTemplateGoesWithTheModule)
{
    const QString biblioteca = QString::fromLatin1(kBibliotecaRelatoriosZorvanta);
    // Asked for in capitals here and in mixed case below: the lookup ignores case.
    EXPECT_TRUE(ReportLibrary::instance().hasTemplate(biblioteca, QStringLiteral("FRRELTESTE")));
    // Finalizing takes away both the template and the screen's class name, so neither can be found
    // until the units are initialized again.
    moduleUnits().Finalize();
    EXPECT_FALSE(ReportLibrary::instance().hasTemplate(biblioteca, QStringLiteral("frRelTeste")));
    EXPECT_FALSE(ClassRegistry::instance().isRegistered(QStringLiteral("TfrRelTeste")));
    // Initialized again to show that the template comes back, and to leave the units as TearDown
    // expects them for its own Finalize.
    moduleUnits().Initialize();
    EXPECT_TRUE(ReportLibrary::instance().hasTemplate(biblioteca, QStringLiteral("frRelTeste")));
}

ZORV_ON_EACH_BACKEND(RelatoriosModulo);

} // namespace
