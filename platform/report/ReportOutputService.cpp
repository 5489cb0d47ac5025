/*
 * Sends a report to a preview window or printer dialog, or to a list of records, behind one
 * replaceable service. reportOutputService() hands out the installed service and builds the
 * desktop one when the slot is empty. The desktop service blocks in modal dialogs and turns a
 * failed preview painting into an EReport once the window closes. The recording service runs the
 * same engine without a window and keeps one entry per output.
 */
#include "platform/report/ReportOutputService.h"

#include "platform/report/ReportPreview.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace zorv {

namespace {

// The slot shared by the getter and the setter. Being a function-local static, it is built on
// first use, so it does not depend on the order of static initialization.
std::unique_ptr<ReportOutputService> &installed()
{
    static std::unique_ptr<ReportOutputService> service;
    return service;
}

} // namespace

ReportOutputService::~ReportOutputService() = default;

ReportOutputService &reportOutputService()
{
    std::unique_ptr<ReportOutputService> &s = installed();
    // Also reached after setReportOutputService(nullptr). The returned reference lasts only as
    // long as that service, so fetch it again after another one is installed.
    if (!s)
        s = std::make_unique<DesktopReportOutput>();
    return *s;
}

std::unique_ptr<ReportOutputService> setReportOutputService(std::unique_ptr<ReportOutputService> service)
{
    // Moved out first, because assigning over the slot would destroy the old service. The caller
    // now owns it; the result is null when the slot was empty, and installing that null again
    // brings back the desktop default.
    std::unique_ptr<ReportOutputService> previous = std::move(installed());
    installed() = std::move(service);
    return previous;
}

// --- desktop ------------------------------------------------------------------------------------

void DesktopReportOutput::exigeTela()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        throw EReport(QStringLiteral("Não há tela para mostrar ou imprimir o relatório; exporte-o para um arquivo."));
}

void DesktopReportOutput::preview(ReportEngine &engine, const TPedidoSaidaRelatorio &pedido)
{
    exigeTela();
    ReportPreviewDialog dialog(engine, pedido.parent);
    if (!pedido.titulo.isEmpty())
        dialog.setWindowTitle(pedido.titulo);
    // Only a filled callback is connected, since calling an empty std::function throws. The dialog
    // is the context object, so the connection ends with it.
    if (pedido.onClick)
        QObject::connect(&dialog, &ReportPreviewDialog::objectClicked, &dialog, pedido.onClick);
    if (pedido.onDoubleClick)
        QObject::connect(&dialog, &ReportPreviewDialog::objectDoubleClicked, &dialog, pedido.onDoubleClick);
    if (!pedido.podeImprimir)
        RetiraImpressao(dialog);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
    // paintPages() keeps its failure as text because it runs in a slot; here, with the event loop
    // of the dialog over, it can be thrown. Each repaint clears the text, so only the last
    // painting counts.
    if (!dialog.lastError().isEmpty())
        throw EReport(dialog.lastError());
}

void DesktopReportOutput::RetiraImpressao(QPrintPreviewDialog &dialog)
{
    // The standard preview puts its printer group (page set-up, print) last
    // on its toolbar; its actions carry no names to find them by.
    for (QToolBar *barra : dialog.findChildren<QToolBar *>()) {
        const QList<QAction *> acoes = barra->actions();
        if (acoes.isEmpty())
            continue;
        QAction *imprimir = acoes.last();
        // An action outside a group stands alone, so just that one is hidden.
        const QList<QAction *> grupo =
            imprimir->actionGroup() ? imprimir->actionGroup()->actions() : QList<QAction *>{imprimir};
        for (QAction *a : grupo) {
            a->setEnabled(false);
            a->setVisible(false);
        }
    }
}

bool DesktopReportOutput::print(ReportEngine &engine, const TPedidoSaidaRelatorio &pedido)
{
    if (!pedido.podeImprimir)
        throw EReport(QStringLiteral("O usuário não tem permissão para imprimir este relatório."));
    exigeTela();
    QPrinter printer(QPrinter::HighResolution);
    // An empty title stays empty here, and ImprimeRelatorio() then fills in the one the engine
    // gives it.
    printer.setDocName(pedido.titulo);
    // Set before the dialog opens, so that it starts from the report's own paper. The dialog works
    // on this same printer, which is then printed to.
    printer.setPageSize(engine.definition().pageSize);
    printer.setPageOrientation(engine.definition().orientation);
    QPrintDialog dialog(&printer, pedido.parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir relatório"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ImprimeRelatorio(engine, printer);
    return true;
}

// --- recording ----------------------------------------------------------------------------------

void RecordingReportOutput::registra(TPrintType tipo, ReportEngine &engine, const TPedidoSaidaRelatorio &pedido)
{
    Saida s;
    s.tipo = tipo;
    s.titulo = pedido.titulo;
    s.relatorio = engine.definition().name;
    s.podeImprimir = pedido.podeImprimir;
    // The entry is stored only after the engine has run, so an export that throws leaves no
    // record. The number comes from the list: with two outputs recorded the next file is
    // saida_3.pdf, and after clear() the count starts again at 1.
    if (!m_pasta.isEmpty()) {
        QDir().mkpath(m_pasta);
        s.pdf = QDir(m_pasta).filePath(QStringLiteral("saida_%1.pdf").arg(m_saidas.size() + 1));
        s.paginas = engine.exportPdf(s.pdf);
    } else {
        s.paginas = engine.countPages();
    }
    m_saidas.push_back(std::move(s));
}

void RecordingReportOutput::preview(ReportEngine &engine, const TPedidoSaidaRelatorio &pedido)
{
    registra(ptVideo, engine, pedido);
}

bool RecordingReportOutput::print(ReportEngine &engine, const TPedidoSaidaRelatorio &pedido)
{
    if (!pedido.podeImprimir)
        throw EReport(QStringLiteral("O usuário não tem permissão para imprimir este relatório."));
    // Plays the cancelled printer dialog: nothing is recorded. The permission check comes first,
    // as in the desktop service.
    if (!m_imprimir)
        return false;
    registra(ptImpressora, engine, pedido);
    return true;
}

} // namespace zorv
