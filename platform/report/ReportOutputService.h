#pragma once
// Where the two outputs of a report screen that talk to a person go: the
// preview window and the printer. Like the dialog service (platform/ui/
// Dialogs.h), screens never open them themselves, so the same report runs
// on the desktop and under the tests:
//
//   DesktopReportOutput    the preview window (ReportPreviewDialog, with
//                          clicks on tagged objects passed to the screen)
//                          and the system's printer dialog. Without a
//                          display ("offscreen", "minimal") nobody could
//                          look at them: both raise EReport.
//   RecordingReportOutput  for tests: records what would have been shown or
//                          printed (kind, title, report, pages) and, when a
//                          folder is given, writes each one there as a PDF
//                          so its text can be read back.
//
// The file outputs (PDF, spreadsheets, CSV, text, HTML) need no person and
// are written by the report bases themselves.

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportTypes.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPrintPreviewDialog;
class QWidget;

namespace zorv {

struct TPedidoSaidaRelatorio {
    QString titulo;              // the window's and the print job's title
    QWidget *parent = nullptr;   // the report screen
    // Whether the user may print the report (the screen's pmImprimir): a
    // preview without it offers no printing, and print() refuses.
    bool podeImprimir = true;
    // Clicks on tagged objects of the preview (ReportObject::tag).
    std::function<void(const ReportClick &)> onClick;
    std::function<void(const ReportClick &)> onDoubleClick;
};

class ReportOutputService {
public:
    virtual ~ReportOutputService();
    // Shows the report; returns when the preview is closed.
    virtual void preview(ReportEngine &engine, const TPedidoSaidaRelatorio &pedido) = 0;
    // Prints the report; false when the person cancelled the printer choice.
    virtual bool print(ReportEngine &engine, const TPedidoSaidaRelatorio &pedido) = 0;
};

// The service in use (the desktop one unless another was installed).
ReportOutputService &reportOutputService();
// Installs a service (null restores the desktop one); returns the previous one.
std::unique_ptr<ReportOutputService> setReportOutputService(std::unique_ptr<ReportOutputService> service);

class DesktopReportOutput : public ReportOutputService {
public:
    void preview(ReportEngine &engine, const TPedidoSaidaRelatorio &pedido) override;
    bool print(ReportEngine &engine, const TPedidoSaidaRelatorio &pedido) override;

    // Takes the printing (print and page set-up) out of a preview window.
    static void RetiraImpressao(QPrintPreviewDialog &dialog);

private:
    static void exigeTela();
};

class RecordingReportOutput : public ReportOutputService {
public:
    struct Saida {
        TPrintType tipo = ptVideo;   // ptVideo or ptImpressora
        QString titulo;
        QString relatorio;           // the definition's name (the template)
        int paginas = 0;
        QString pdf;                 // the PDF written, when a folder was given
        bool podeImprimir = true;    // the preview offered printing
    };

    // Each output is also written as "<pasta>/saida_<n>.pdf" (n from 1).
    void setPastaPdf(const QString &pasta) { m_pasta = pasta; }
    // The answer of the printer choice (default: print).
    void setImprimir(bool imprimir) { m_imprimir = imprimir; }

    void preview(ReportEngine &engine, const TPedidoSaidaRelatorio &pedido) override;
    bool print(ReportEngine &engine, const TPedidoSaidaRelatorio &pedido) override;

    const std::vector<Saida> &saidas() const { return m_saidas; }
    void clear() { m_saidas.clear(); }

private:
    void registra(TPrintType tipo, ReportEngine &engine, const TPedidoSaidaRelatorio &pedido);

    QString m_pasta;
    bool m_imprimir = true;
    std::vector<Saida> m_saidas;
};

} // namespace zorv
