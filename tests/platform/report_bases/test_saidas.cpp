// The outputs of the report bases: preview and printer through the report
// output service, and every file kind written and read back by a real reader
// (pdftotext, the sheet XML of the XLSX, the CSV lines).

#include "RelatorioFixture.h"

#include "platform/report/ReportDataSource.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QToolButton>

using namespace zorv;
using namespace zorv::testes;

namespace {

// Opens the entries report for company 1, whose name the header checks look for.
class SaidasRelatorio : public RelatorioFixture {
protected:
    std::unique_ptr<TfrRelLancamentosTeste> abreComEmpresa()
    {
        hostGlobals().WP_EMPRESA = 1;
        auto tela = abre();
        // A fixed run time keeps the printed text from depending on the day the tests run.
        tela->FReport->Engine().setRunDateTime(QDateTime(QDate(2024, 2, 10), QTime(9, 30)));
        return tela;
    }
};

TEST_P(SaidasRelatorio, PreviewAndPrinterGoThroughTheOutputService)
{
    auto tela = abreComEmpresa();
    tela->spPreviaImpressao->click();
    ASSERT_EQ(saida->saidas().size(), 1u);
    // This reference points into the service's own list, so it is used only before the next click
    // adds an entry, which could move it.
    const auto &previa = saida->saidas()[0];
    EXPECT_EQ(previa.tipo, ptVideo);
    EXPECT_EQ(previa.titulo, QStringLiteral("Lançamentos de teste"));
    EXPECT_EQ(previa.relatorio, QStringLiteral("frRelLancamentosTeste"));
    EXPECT_EQ(previa.paginas, 1);
    const QString texto = textoSaida(1);
    // The figures are checked as printed, with a dot for thousands and a comma for decimals, and
    // they cover header, title, period, detail, total and footer in one pass.
    for (const char *esperado : {"Comércio Silva Ltda", "Página 1 de 1", "Lançamentos de teste",
                                 "Período: 01/01/2024 a 31/01/2024", "Venda à vista", "1.234,56", "-50,25",
                                 "13.284,41", "Rodapé do teste: MARIA"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();

    // The printer: printed when the choice is confirmed, nothing when cancelled.
    tela->spImpressora->click();
    ASSERT_EQ(saida->saidas().size(), 2u);
    EXPECT_EQ(saida->saidas()[1].tipo, ptImpressora);
    // From here the service behaves as if the user cancelled the printer choice. The count stays
    // at 2 and no message appears, so cancelling is not treated as a failure.
    saida->setImprimir(false);
    tela->spImpressora->click();
    EXPECT_EQ(saida->saidas().size(), 2u);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QLatin1Char('\n')).toStdString();
}

TEST_P(SaidasRelatorio, AnEmptyReportSaysSoAndProducesNothing)
{
    auto tela = abreComEmpresa();
    tela->dados.EmptyDataSet();
    // An answer is queued although none should be needed. It is still pending at the end, which
    // proves that the data is checked before the file name is asked for.
    dialogs->answerFile(arquivo(QStringLiteral("vazio.pdf")));
    // One handler serves every output and tells the kind from the control it receives, so a
    // preview and a file export can be tried in the same loop.
    for (QObject *controle : std::initializer_list<QObject *>{tela->spPreviaImpressao, tela->spExportaPDF})
        tela->spPreviaImpressaoClick(controle);
    EXPECT_EQ(mensagens(), QStringList(2, QStringLiteral("Não há dados a serem impressos.")));
    EXPECT_TRUE(saida->saidas().empty());
    EXPECT_TRUE(dialogs->pickers().empty()) << "no file is asked for";
    EXPECT_EQ(dialogs->pendingAnswers(), 1);
    // Removes the answer left unused on purpose, so it does not stay queued after the test.
    dialogs->clear();
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("vazio.pdf"))));
}

TEST_P(SaidasRelatorio, PdfAsksTheFileNameSuggestingCaptionAndPeriod)
{
    auto tela = abreComEmpresa();
    const QString pdf = arquivo(QStringLiteral("lancamentos"));
    dialogs->answerFile(pdf);   // no extension: the kind's is added
    tela->spPDF->click();
    ASSERT_EQ(dialogs->pickers().size(), 1u);
    const auto &picker = dialogs->pickers()[0];
    EXPECT_EQ(picker.tipo, TTipoArquivoDlg::Salvar);
    // The suggestion is the caption, the period and the extension. The dates use dashes because a
    // slash cannot be part of a file name.
    EXPECT_EQ(picker.inicial, QStringLiteral("Lançamentos de teste de 01-01-2024 até 31-01-2024.pdf"));
    EXPECT_TRUE(picker.filtros.contains(QStringLiteral("*.pdf")));
    EXPECT_EQ(tela->ArquivosGerados(), QStringList{pdf + QStringLiteral(".pdf")});
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Relatório gerado no arquivo %1.pdf.").arg(pdf)});
    // The text is read back from the finished PDF, so a file that exists but holds no report would
    // fail here.
    const QString texto = test::pdfText(pdf + QStringLiteral(".pdf"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Empréstimo")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Lançamentos de teste")));

    // Cancelling the question writes nothing and says nothing.
    dialogs->clear();
    dialogs->answerFile(QString());
    tela->spPDF->click();
    // The list describes the latest run only: the file made by the first click is no longer in it
    // after the cancelled one.
    EXPECT_TRUE(tela->ArquivosGerados().isEmpty());
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_P(SaidasRelatorio, HeaderAndFooterSwitchedOffAreNotPrinted)
{
    auto tela = abreComEmpresa();
    // Both switches are set before the click, since the report is generated when the preview is
    // asked for.
    tela->FReport->FCabecalho.FImprimir = false;
    tela->FReport->SetImprimirRodape(false);
    tela->spPreviaImpressao->click();
    const QString texto = textoSaida(1);
    for (const char *ausente : {"Comércio Silva Ltda", "Página 1", "Período:", "Rodapé do teste"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(ausente))) << ausente;
    EXPECT_TRUE(texto.contains(QStringLiteral("Venda à vista"))) << "the report's own bands stay";
    EXPECT_TRUE(texto.contains(QStringLiteral("13.284,41")));
}

TEST_P(SaidasRelatorio, SignsAndOrientationFollowTheConfigurationMenu)
{
    auto tela = abreComEmpresa();
    // The preview test above shows the same entry as -50,25 by default; here it must appear as
    // (50,25), and the old form must be gone from the page altogether.
    tela->findChild<QAction *>(QStringLiteral("miSinaisParenteses"))->trigger();
    tela->miPaisagem->trigger();
    tela->spPreviaImpressao->click();
    // Read from the engine after the preview, which shows that the menu's choice reached the
    // report that was generated and not only the menu.
    EXPECT_EQ(tela->FReport->Engine().definition().orientation, QPageLayout::Landscape);
    const QString texto = textoSaida(1);
    EXPECT_TRUE(texto.contains(QStringLiteral("(50,25)"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("-50,25")));
}

TEST_P(SaidasRelatorio, SpreadsheetTextAndPageExportsReadBack)
{
    auto tela = abreComEmpresa();

    const QString xlsx = arquivo(QStringLiteral("lancamentos.xlsx"));
    dialogs->answerFile(xlsx);
    tela->spExportaExcelXLSXSemQuebraPag->trigger();
    EXPECT_EQ(tela->frxXLSXExport.FileName, xlsx);
    const QString sheet = test::zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>Histórico</t>"))) << sheet.toStdString();
    // The amount is a numeric cell with a decimal point, so the spreadsheet can calculate with it;
    // the CSV further down carries the printed form, -50,25, instead.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>1234.56</v>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>Empréstimo</t>")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("Rodapé do teste"))) << "no page bands in a sheet";

    const QString csv = arquivo(QStringLiteral("lancamentos.csv"));
    dialogs->answerFile(csv);
    tela->spExportaCSV->trigger();
    QStringList linhas = test::readLines(csv);
    ASSERT_EQ(linhas.size(), 7);
    // The file may open with a byte order mark, which would otherwise stick to the first column
    // title and break the comparison.
    linhas[0].remove(QChar(0xFEFF));
    EXPECT_EQ(linhas[0], QStringLiteral("Conta;Histórico;Data;Valor"));
    EXPECT_EQ(linhas[3], QStringLiteral("1.1.02;Estorno de tarifa;10/01/2024;-50,25"));
    EXPECT_EQ(tela->frxCSVExport.FileName, csv);

    const QString txt = arquivo(QStringLiteral("lancamentos.txt"));
    dialogs->answerFile(txt);
    tela->spExportaTXT->trigger();
    EXPECT_TRUE(test::readLines(txt).join(QLatin1Char('\n')).contains(QStringLiteral("Depósito")));

    const QString html = arquivo(QStringLiteral("lancamentos.html"));
    dialogs->answerFile(html);
    tela->spExportaHTML->trigger();
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(pagina.contains(QStringLiteral("<h1>Lançamentos de teste</h1>")) ||
                pagina.contains(QStringLiteral("Lançamentos de teste")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("2.000,00")));
    // One message for each of the four files; the list was not cleared between the exports.
    EXPECT_EQ(mensagens().size(), 4);
}

// Checks the split at its exact edge: as many data rows as a sheet has lines, so that the title
// line pushes just one row into a second file.
TEST_P(SaidasRelatorio, CsvWithoutPageBreaksSplitsAtTheSpreadsheetLimit)
{
    auto tela = abreComEmpresa();
    // A streamed source of one row more than a sheet holds with its title line.
    const qint64 total = kSpreadsheetMaxLines;
    // Shared by reference between the two callbacks: the first sets it back to 0 so the source can
    // be read again from the start, the second counts the rows handed out.
    qint64 n = 0;
    RowCallbackSource fonte(
        {{QStringLiteral("BDCONTA"), FieldType::String}, {QStringLiteral("BDHIST"), FieldType::String},
         {QStringLiteral("BDDATA"), FieldType::Date}, {QStringLiteral("BDVALOR"), FieldType::Currency},
         {QStringLiteral("BDSEQ"), FieldType::Integer}},
        [&n] { n = 0; },
        [&n, total](std::vector<QVariant> &row) {
            // Returning false ends the data. The counter goes up before the row is filled, so rows
            // are numbered from 1 to total and the last one carries total itself.
            if (n >= total)
                return false;
            ++n;
            // The values follow the order of the fields declared above, as a row is filled by
            // position and not by name.
            row[0] = QStringLiteral("1.1.01");
            row[1] = QStringLiteral("Linha %1").arg(n);
            row[2] = QDate(2024, 1, 1);
            row[3] = QVariant::fromValue(Currency::fromCents(n));
            row[4] = n;
            return true;
        });
    // The screen receives the address of a local object, so the source must stay alive while the
    // export runs, which it does inside the trigger call below.
    tela->frxFonteDados = &fonte;
    const QString csv = arquivo(QStringLiteral("grande.csv"));
    // With the name already given, no file picker has to be answered, and the closing message is
    // left out too.
    tela->setExportFileName(csv);
    tela->spExportaCSVSemQuebraPag->trigger();
    // The part number goes between the given name and its extension, starting at 1.
    const QStringList partes{arquivo(QStringLiteral("grande_1.csv")), arquivo(QStringLiteral("grande_2.csv"))};
    EXPECT_EQ(tela->frxCSVExport.Arquivos, partes);
    EXPECT_TRUE(mensagens().isEmpty()) << "a file name given by the screen is not announced";
    QFile segunda(partes[1]);
    ASSERT_TRUE(segunda.open(QIODevice::ReadOnly));
    // Skipping empty parts drops the piece after the last line break, so the size below counts
    // real lines.
    const QStringList fim = QString::fromUtf8(segunda.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(fim.size(), 2) << "the title line and the last row";
    // Row n is worth n cents. The limit is 1048576 lines, so the last row has 1048576 cents,
    // printed as 10485,76, and it is the only one not to fit after the title in the first file.
    EXPECT_EQ(fim[1], QStringLiteral("1.1.01;Linha %1;01/01/2024;%2").arg(total).arg(QStringLiteral("10485,76")));
    EXPECT_EQ(QFileInfo(partes[0]).size() > 0, true);
}

// Three failures follow each other on one screen, with the messages cleared in between, so each
// must leave the screen able to try again.
TEST_P(SaidasRelatorio, FailuresAreShownAndLeaveNoFile)
{
    auto tela = abreComEmpresa();
    // An output no writer can produce.
    tela->spExportaODS->trigger();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("A saída em ODS não está disponível.")});

    // A template that is not in the library.
    dialogs->clear();
    tela->setReportDll(QStringLiteral("OutraBiblioteca"));
    tela->spPreviaImpressao->click();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral(
                               "Não foi possível gerar o relatório.\nA biblioteca de relatórios \"OutraBiblioteca\" "
                               "não está carregada: o relatório \"frRelLancamentosTeste\" não pode ser gerado.")});

    // A template with an error, exported to a file.
    dialogs->clear();
    // Registers a template under the name the screen already uses, adding a field that calls an
    // unknown function. The library lookup now succeeds and the failure comes from the report
    // itself.
    ReportLibrary::instance().registerTemplate(kBibliotecaTeste, QStringLiteral("frRelLancamentosTeste"), [] {
        ReportDefinition def = modeloLancamentos();
        def.detail.addText(QRectF(0, 0, 10, 5), QStringLiteral("[FuncaoQueNaoExiste(1)]"));
        return def;
    });
    tela->setReportDll(kBibliotecaTeste);
    const QString pdf = arquivo(QStringLiteral("erro.pdf"));
    dialogs->answerFile(pdf);
    tela->spPDF->click();
    ASSERT_EQ(mensagens().size(), 1);
    // The message has two parts: a general sentence, then the engine's own reason, which must name
    // the function so the faulty template can be found.
    EXPECT_TRUE(mensagens()[0].startsWith(QStringLiteral("Não foi possível gerar o relatório.\n")));
    EXPECT_TRUE(mensagens()[0].contains(QStringLiteral("FuncaoQueNaoExiste"))) << mensagens()[0].toStdString();
    // A report that fails must not leave a partly written file under the name the user chose.
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(saida->saidas().empty());
}

TEST_P(SaidasRelatorio, ASequenceExportsWithoutQuestionsAndAWideReportAsksToExport)
{
    auto tela = abreComEmpresa();
    const QString pdf = arquivo(QStringLiteral("sequencia.pdf"));
    TDadosSequenciaRelatorio dados;
    dados.DataInicial = QDate(2024, 1, 1);
    dados.DataFinal = QDate(2024, 1, 31);
    // The caller supplies kind, file and period, so nothing is asked or announced; the returned
    // value is the only sign of success or refusal.
    EXPECT_TRUE(tela->ExecutarSequencia(ptPDF, pdf, dados));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(dialogs->pickers().empty());
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_FALSE(tela->ExecutarSequencia(ptVideo, pdf, dados)) << "only files in a sequence";

    // The wide-report question: skipped for a spreadsheet, Yes switches to Excel.
    const QString pergunta = QStringLiteral("Máximo de meses para comparativo é 2, para imprimir mais que essa quantidade "
                                            "é necessário exportar para planilha eletrônica, deseja continuar e exportar?");
    // ResetPrintType takes the output kind from the control, as a click would. CSV already suits a
    // spreadsheet, so the method agrees without asking.
    tela->ResetPrintType(tela->spExportaCSV);
    EXPECT_TRUE(tela->ConfirmaExportacaoPlanilha(QStringLiteral("Máximo de meses para comparativo é 2")));
    EXPECT_TRUE(mensagens().isEmpty());
    tela->ResetPrintType(tela->spPreviaImpressao);
    // No gives false and leaves the kind as preview; Yes gives true and changes it to Excel, so a
    // caller must read the kind again after a positive answer.
    dialogs->answer(mrNo);
    EXPECT_FALSE(tela->ConfirmaExportacaoPlanilha(QStringLiteral("Máximo de meses para comparativo é 2")));
    EXPECT_EQ(tela->GetPrintType(), ptVideo);
    dialogs->answer(mrYes);
    EXPECT_TRUE(tela->ConfirmaExportacaoPlanilha(QStringLiteral("Máximo de meses para comparativo é 2")));
    EXPECT_EQ(tela->GetPrintType(), ptXLS);
    // Callers pass only the start of the sentence and the method adds the rest of the question. It
    // was asked twice in three calls, as the CSV case skipped it.
    EXPECT_EQ(mensagens(), QStringList(2, pergunta));
}

ZORV_ON_EACH_BACKEND(SaidasRelatorio);

} // namespace
