// The framework's generic query report: a query screen's print button opens
// it by class name with [grid, manager, fields container], and it prints the
// rows the query shows in the grid's columns under the query's caption,
// over as many pages as they take, with page numbers and totals.

#include "RelatorioFixture.h"

#include "platform/db/TDAOFactory.h"
#include "platform/report/FrameworkReports.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/TfrRelatorio_Consulta_Padrao_QZM.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"

#include <QCheckBox>
#include <QListWidget>
#include <QToolButton>

using namespace zorv;
using namespace zorv::testes;

namespace {

// The bank query as a module would write it.
class TfrConsultaBancosRelTeste : public TfrConsulta_Padrao_QZM {
public:
    explicit TfrConsultaBancosRelTeste(QWidget *parent = nullptr) : TfrConsulta_Padrao_QZM(parent)
    {
        // The caption matters here: the report takes it as its title.
        setWindowTitle(QStringLiteral("Consulta de bancos"));
    }

protected:
    TDAOFactory *SetDAOFactory() override
    {
        auto *m = new TDAOFactory(this, QStringLiteral("dmQZMConsulta"), QStringLiteral("tbBancos"),
                                  QStringLiteral("TBANCOS"));
        // The one-argument form sets the base query; the filter test later adds a condition with
        // the three-argument form. The order by code keeps the printed rows predictable.
        SetFilterSearch(QStringLiteral("SELECT BDCODBAN, BDNOMBAN FROM TBANCOS ORDER BY BDCODBAN"));
        return m;
    }
    void FormCreate() override
    {
        // The base runs first and the columns are added to its grid afterwards. These two columns
        // are also the ones the report offers for printing.
        TfrConsulta_Padrao_QZM::FormCreate();
        grGrid->AddColuna(QStringLiteral("BDCODBAN"), QStringLiteral("Código"), 80);
        grGrid->AddColuna(QStringLiteral("BDNOMBAN"), QStringLiteral("Nome do banco"), 320);
    }
};

class ConsultaRelatorio : public RelatorioFixture {
protected:
    void SetUp() override
    {
        RelatorioFixture::SetUp();
        // Makes the report known by class name, which is how the print button finds it.
        RegistraRelatoriosFramework();
        // Takes over how opened screens are shown, so that a test can reach the report behind a
        // button click. The callback holds this fixture and must be cleared in TearDown.
        TPackagesUtil::SetShowScreen([this](TfrSimples_QZM *s) {
            abertas.push_back(s);
            s->show();
        });
    }
    void TearDown() override
    {
        // A screen that is already gone reads as null here, and deleting null does nothing. The
        // rest are deleted before the base TearDown, while connection, data modules and services
        // still exist.
        for (QPointer<TfrSimples_QZM> &s : abertas)
            delete s.data();
        TPackagesUtil::SetShowScreen({});
        RemoveRelatoriosFramework();
        RelatorioFixture::TearDown();
    }
    void bancos(int quantos)
    {
        // Codes run from 1 to quantos and the name carries the code, so a row can be recognised in
        // the printed text.
        for (int i = 1; i <= quantos; ++i)
            Sql::exec(conn(), QStringLiteral("INSERT INTO TBANCOS (BDCODBAN, BDNOMBAN) VALUES (?, ?)"),
                      {i, QStringLiteral("Banco número %1 de teste").arg(i)});
    }
    TfrRelatorio_Consulta_Padrao_QZM *relatorioAberto() const
    {
        // Gives the first report in opening order; other kinds of screen and destroyed ones fail
        // the cast and are skipped. With none open the answer is null, so callers check it first.
        for (const QPointer<TfrSimples_QZM> &s : abertas)
            if (auto *r = qobject_cast<TfrRelatorio_Consulta_Padrao_QZM *>(s.data()))
                return r;
        return nullptr;
    }

    // Weak pointers, because a screen may be destroyed before the test ends.
    std::vector<QPointer<TfrSimples_QZM>> abertas;
};

TEST_P(ConsultaRelatorio, ThePrintButtonOfAQueryOpensTheReportOnItsRowsAndColumns)
{
    // The rows must be there before the query screen is opened and reads them.
    bancos(3);
    TfrConsultaBancosRelTeste consulta;
    consulta.Inicializar();
    consulta.SetListaObj(TListaObj());
    consulta.show();
    processa();

    consulta.spImpressora->click();
    TfrRelatorio_Consulta_Padrao_QZM *rel = relatorioAberto();
    // If the report did not open, the dialog texts shown here usually tell why.
    ASSERT_NE(rel, nullptr) << mensagens().join(QLatin1Char('\n')).toStdString();
    // The report works on the query's own grid and manager, not on copies, so it prints what the
    // query holds.
    EXPECT_EQ(rel->GetGrid(), consulta.grGrid);
    EXPECT_EQ(rel->GetDAO(), consulta.GetDAOFactory());
    EXPECT_EQ(rel->getTituloRelatorio(), QStringLiteral("Consulta de bancos"));
    EXPECT_EQ(rel->windowTitle(), QStringLiteral("Impressão da consulta: Consulta de bancos"));
    // One entry for each grid column, in the same order: item 0 is the code and item 1 the name.
    ASSERT_EQ(rel->clColunas->count(), 2);
    EXPECT_EQ(rel->clColunas->item(1)->text(), QStringLiteral("Nome do banco"));

    rel->spPreviaImpressao->click();
    // Fatal on failure, because the first output is read right after.
    ASSERT_EQ(saida->saidas().size(), 1u);
    EXPECT_EQ(saida->saidas()[0].titulo, QStringLiteral("Consulta de bancos"));
    const QString texto = textoSaida(1);
    for (const char *esperado : {"Consulta de bancos", "Código", "Nome do banco", "Banco número 2 de teste",
                                 "Total de registros: 3", "Página 1 de 1", "Zorvanta Contábil"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();

    // A column left out is not printed; none at all is refused.
    rel->clColunas->item(0)->setCheckState(Qt::Unchecked);
    const QString csv = arquivo(QStringLiteral("bancos.csv"));
    // The name is given before the export starts, so the file lands in the test's temporary
    // folder.
    rel->setExportFileName(csv);
    rel->spExportaCSV->trigger();
    QStringList linhas = test::readLines(csv);
    // The byte order mark at the start of the file would otherwise make the first line differ from
    // the column title.
    linhas[0].remove(QChar(0xFEFF));
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("Nome do banco"), QStringLiteral("Banco número 1 de teste"),
                                   QStringLiteral("Banco número 2 de teste"), QStringLiteral("Banco número 3 de teste")}));
    // Item 0 is still unchecked, so now no column is left.
    rel->clColunas->item(1)->setCheckState(Qt::Unchecked);
    rel->spPreviaImpressao->click();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Marque ao menos uma coluna para imprimir.")});
    // Still the one output of the first preview: the refused preview adds none.
    EXPECT_EQ(saida->saidas().size(), 1u);
}

TEST_P(ConsultaRelatorio, AQueryFilteredPrintsOnlyWhatItShows)
{
    bancos(12);
    TfrConsultaBancosRelTeste consulta;
    consulta.Inicializar();
    consulta.SetListaObj(TListaObj());
    // The three-argument form takes a condition, the values for its placeholders and a
    // description. Of the 12 banks, codes 11 and 12 pass, hence the total of 2 below.
    consulta.SetFilterSearch(QStringLiteral("BDCODBAN > ?"), {10}, QStringLiteral("acima de 10"));
    // Applied before the button is clicked, because the report prints the rows the query holds at
    // that moment.
    consulta.AplicaCondicoesSQL();
    consulta.spImpressora->click();
    TfrRelatorio_Consulta_Padrao_QZM *rel = relatorioAberto();
    ASSERT_NE(rel, nullptr);
    rel->spPreviaImpressao->click();
    const QString texto = textoSaida(1);
    EXPECT_TRUE(texto.contains(QStringLiteral("Total de registros: 2"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Banco número 3 de teste")));
}

TEST_P(ConsultaRelatorio, AGridOfManyRowsPrintsOverPagesWithTotals)
{
    // A grid over an in-memory result with a money column and no manager.
    ClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("BDCODCTA"), FieldType::Integer);
    ds.AddFieldDef(QStringLiteral("BDCTALON"), FieldType::String, 20);
    ds.AddFieldDef(QStringLiteral("BDNOMCTA"), FieldType::String, 80);
    ds.AddFieldDef(QStringLiteral("BDDATA"), FieldType::Date);
    ds.AddFieldDef(QStringLiteral("BDSALDO"), FieldType::Currency);
    ds.CreateDataSet();
    Currency total;
    for (int i = 1; i <= 150; ++i) {
        // Each row is its number times 1,234.57, negative on every seventh: row 7 is 7 x 123457 =
        // 864199 cents, printed as -8.641,99.
        const Currency valor = Currency::fromCents(qint64(i) * 123457 * (i % 7 == 0 ? -1 : 1));
        // The same values are summed here apart from the report, to be compared with the total it
        // prints.
        total = total + valor;
        // The account number is padded to three digits, so row 7 is 1.1.007; the dates start on 2
        // January, one day on for each row.
        ds.AppendRecord({i, QStringLiteral("1.1.%1").arg(i, 3, 10, QLatin1Char('0')),
                         QStringLiteral("Conta de movimento número %1").arg(i), QDate(2024, 1, 1).addDays(i),
                         QVariant::fromValue(valor)});
    }
    TfrConsultaBancosRelTeste dona;   // the query screen whose caption titles the report
    dona.setWindowTitle(QStringLiteral("Saldos das contas"));
    auto *grid = new TDBGrid_Padrao_QZM(&dona);
    grid->SetDataSet(&ds);
    // The four widths add up to 760, too wide for a portrait page; the orientation check below
    // depends on that. BDCODCTA is in the data but gets no column.
    grid->AddColuna(QStringLiteral("BDCTALON"), QStringLiteral("Classificação"), 110);
    grid->AddColuna(QStringLiteral("BDNOMCTA"), QStringLiteral("Nome da conta"), 440);
    grid->AddColuna(QStringLiteral("BDDATA"), QStringLiteral("Data"), 90);
    grid->AddColuna(QStringLiteral("BDSALDO"), QStringLiteral("Saldo"), 120).Formato = QStringLiteral("#,##0.00");
    TListaObj params;
    // The parameters are read by position: grid, manager, fields container. The nils keep the last
    // two places, since this grid has neither.
    params.AddRef(grid).AddNil().AddNil();
    ASSERT_NE(TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrRelatorio_Consulta_Padrao_QZM"), &dona, params),
              nullptr);
    TfrRelatorio_Consulta_Padrao_QZM *rel = relatorioAberto();
    ASSERT_NE(rel, nullptr);
    // Fixes the clock before the preview, so the "Emitido em" line can be compared exactly.
    rel->FReport->Engine().setRunDateTime(QDateTime(QDate(2024, 2, 10), QTime(14, 5, 9)));
    rel->spPreviaImpressao->click();
    ASSERT_EQ(saida->saidas().size(), 1u);
    // The exact number of pages is not fixed in the test; the checks below use the recorded one.
    const int paginas = saida->saidas()[0].paginas;
    EXPECT_GE(paginas, 3);
    EXPECT_EQ(rel->FReport->Engine().definition().orientation, QPageLayout::Landscape)
        << "the columns do not fit a portrait page";
    const QString texto = textoSaida(1);
    EXPECT_TRUE(texto.contains(QStringLiteral("Página 1 de %1").arg(paginas)));
    // One arg() call fills both places, so with 5 pages this looks for "Página 5 de 5".
    EXPECT_TRUE(texto.contains(QStringLiteral("Página %1 de %1").arg(paginas)));
    // Equality works because the title appears once on a page and nowhere else in the text.
    EXPECT_EQ(texto.count(QStringLiteral("Classificação")), paginas) << "the column titles on every page";
    EXPECT_TRUE(texto.contains(QStringLiteral("Total de registros: 150")));
    EXPECT_TRUE(texto.contains(formatAmountBr(total))) << formatAmountBr(total).toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("-8.641,99"))) << "row 7, negative";
    EXPECT_TRUE(texto.contains(QStringLiteral("Emitido em 10/02/2024 às 14:05:09")));

    // Pages to look at, when a folder is named for them.
    const QString folder = qEnvironmentVariable("ZORV_RELATORIOS_PNG");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        // Writes one image per page at 60 dpi and waits for the tool to finish. Its result is not
        // checked, so the test does not depend on pdftoppm being installed.
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                       saida->saidas()[0].pdf, QDir(folder).filePath(QStringLiteral("consulta"))});
    }
}

TEST_P(ConsultaRelatorio, RegistrationIsCountedAndOpeningWithoutAGridPrintsNothing)
{
    // A second registration registers nothing twice; the first removal keeps it.
    RegistraRelatoriosFramework();
    // SetUp registered once and the line above a second time, so one registration is left after
    // this and the removal in TearDown takes the last.
    RemoveRelatoriosFramework();
    ASSERT_TRUE(ClassRegistry::instance().isRegistered(QStringLiteral("TfrRelatorio_Consulta_Padrao_QZM")));
    EXPECT_EQ(ClassRegistry::instance().find(QStringLiteral("TfrRelatorio_Consulta_Padrao_QZM"))->module,
              QStringLiteral("zplatform"));
    // The repeated registration must not have been recorded as an error either.
    EXPECT_TRUE(ClassRegistry::instance().takeErrors().isEmpty());

    // Opened with no owner and no parameters, so the screen exists but has no grid to take rows
    // from.
    ASSERT_NE(TPackagesUtil::CarregaForm(nullptr, QStringLiteral("TfrRelatorio_Consulta_Padrao_QZM")), nullptr);
    TfrRelatorio_Consulta_Padrao_QZM *rel = relatorioAberto();
    ASSERT_NE(rel, nullptr);
    rel->spPreviaImpressao->click();
    // The preview ends in a message to the user instead of an empty report.
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Não há dados a serem impressos.")});
}

// Gives the suite its backends, so each case runs once on each of them.
ZORV_ON_EACH_BACKEND(ConsultaRelatorio);

} // namespace
