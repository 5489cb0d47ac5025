#pragma once
// The preview window of reports: the standard print preview (zoom, page
// navigation, page setup, print) over the report engine, which also tells
// the screen what the user clicks. Objects that carry a tag (ReportObject::tag)
// are clickable: a click, a double-click or the mouse passing over one
// reports the page, the object's name, its evaluated tag and the row it
// was printed with. Needs a display (the tests use the PDF and PNG outputs).

#include "platform/report/ReportEngine.h"

#include <QPrintPreviewDialog>

#include <optional>

class QGraphicsView;
class QPrintPreviewWidget;

namespace zorv {

class ReportPreviewDialog : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // The engine must outlive the dialog; its data source too.
    explicit ReportPreviewDialog(ReportEngine &engine, QWidget *parent = nullptr);
    ~ReportPreviewDialog() override;

    // The tagged object under a point of the page view's viewport, if any.
    std::optional<ReportClick> clickAt(const QPoint &viewportPos) const;
    // The point of the viewport that shows `pointMm` of `page` (for tests
    // and tooltips); nullopt when that page is not laid out.
    std::optional<QPoint> viewportPointOf(int page, QPointF pointMm) const;
    QPrintPreviewWidget *previewWidget() const { return m_preview; }
    QGraphicsView *pageView() const { return m_view; }
    // The message of the last failed rendering ("" when it went well).
    QString lastError() const { return m_lastError; }

signals:
    void objectClicked(const zorv::ReportClick &click);
    void objectDoubleClicked(const zorv::ReportClick &click);
    // The mouse moved onto a tagged object (or off one: an empty click).
    void objectHovered(const zorv::ReportClick &click);
    void renderFailed(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintPages(QPrinter *printer);
    // page (1-based) and point in mm under a viewport point
    std::optional<std::pair<int, QPointF>> pagePointAt(const QPoint &viewportPos) const;

    ReportEngine &m_engine;
    QPrintPreviewWidget *m_preview = nullptr;
    QGraphicsView *m_view = nullptr;
    double m_resolution = 0;
    QString m_lastError;
    QString m_hoverKey;
};

// Prints the report on a printer as it is set up: the whole paper is the
// page (the report's margins are its own), page size and orientation are
// the report's, and the document is named after the report's title unless
// it has a name. Returns the number of pages.
int ImprimeRelatorio(ReportEngine &engine, QPrinter &printer);

} // namespace zorv
