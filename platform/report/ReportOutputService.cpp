#include "platform/report/ReportOutputService.h"

#include "platform/report/ReportPreview.h"

#include <QDir>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace zorv {

namespace {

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
    if (!s)
        s = std::make_unique<DesktopReportOutput>();
    return *s;
}

std::unique_ptr<ReportOutputService> setReportOutputService(std::unique_ptr<ReportOutputService> service)
{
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
    if (pedido.onClick)
        QObject::connect(&dialog, &ReportPreviewDialog::objectClicked, &dialog, pedido.onClick);
    if (pedido.onDoubleClick)
        QObject::connect(&dialog, &ReportPreviewDialog::objectDoubleClicked, &dialog, pedido.onDoubleClick);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
    if (!dialog.lastError().isEmpty())
        throw EReport(dialog.lastError());
}

bool DesktopReportOutput::print(ReportEngine &engine, const TPedidoSaidaRelatorio &pedido)
{
    exigeTela();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(pedido.titulo);
    printer.setPageSize(engine.definition().pageSize);
    printer.setPageOrientation(engine.definition().orientation);
    QPrintDialog dialog(&printer, pedido.parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir relatório"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    engine.print(printer);
    return true;
}

// --- recording ----------------------------------------------------------------------------------

void RecordingReportOutput::registra(TPrintType tipo, ReportEngine &engine, const TPedidoSaidaRelatorio &pedido)
{
    Saida s;
    s.tipo = tipo;
    s.titulo = pedido.titulo;
    s.relatorio = engine.definition().name;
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
    if (!m_imprimir)
        return false;
    registra(ptImpressora, engine, pedido);
    return true;
}

} // namespace zorv
