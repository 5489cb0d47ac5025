/*
 * Shows a report in Qt's standard print preview and finds the report object under the mouse. Each
 * paintRequested signal runs the engine through paintPages(), which has click areas recorded and
 * keeps the printer's resolution. The event filter on the viewport then turns a mouse position
 * into a page number and a point in millimetres, and asks the engine's hitTest() what lies there.
 * Painting has to come first, as both the page items and the resolution come from it.
 */
#include "platform/report/ReportPreview.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <algorithm>

namespace zorv {

namespace {

// The page items of the preview's scene, in page order (top to bottom,
// then left to right when pages sit side by side).
std::vector<QGraphicsItem *> pageItems(const QGraphicsView *view)
{
    std::vector<QGraphicsItem *> items;
    if (!view || !view->scene())
        return items;
    // The scene lists items in stacking order, hence the sort below. Child items are left out
    // because they would shift the page numbers, which are positions in this list.
    for (QGraphicsItem *item : view->scene()->items())
        if (!item->parentItem())
            items.push_back(item);
    std::sort(items.begin(), items.end(), [](const QGraphicsItem *a, const QGraphicsItem *b) {
        const QPointF pa = a->scenePos(), pb = b->scenePos();
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return items;
}

} // namespace

ReportPreviewDialog::ReportPreviewDialog(ReportEngine &engine, QWidget *parent)
    : QPrintPreviewDialog(parent), m_engine(engine)
{
    setWindowTitle(engine.titleText().isEmpty() ? QStringLiteral("Visualização do relatório") : engine.titleText());
    // The inner widgets are looked up by type. If the view is not found, the preview still opens,
    // but without clicks or hovering.
    m_preview = findChild<QPrintPreviewWidget *>();
    m_view = m_preview ? m_preview->findChild<QGraphicsView *>() : nullptr;
    if (m_view) {
        // Mouse events of a scroll area arrive at its viewport, not at the view. Tracking makes
        // moves arrive with no button held, which hovering needs.
        m_view->viewport()->installEventFilter(this);
        m_view->viewport()->setMouseTracking(true);
    }
    connect(this, &QPrintPreviewDialog::paintRequested, this, &ReportPreviewDialog::paintPages);
}

ReportPreviewDialog::~ReportPreviewDialog()
{
    // The engine is held by reference and must outlive the dialog; recording is switched off so
    // that its later runs do not collect click areas.
    m_engine.setRecordClickAreas(false);
}

int ImprimeRelatorio(ReportEngine &engine, QPrinter &printer)
{
    // Full page puts the origin at the paper's corner instead of the printable area's, the same
    // corner pagePointAt() measures from.
    printer.setFullPage(true);
    return engine.print(printer, printer.resolution(), [&printer](const QString &titulo) {
        if (printer.docName().isEmpty())
            printer.setDocName(titulo);
    });
}

void ReportPreviewDialog::paintPages(QPrinter *printer)
{
    m_lastError.clear();
    m_engine.setRecordClickAreas(true);
    try {
        ImprimeRelatorio(m_engine, *printer);
        // Kept only after a complete run, as it converts between the painted pixels and
        // millimetres.
        m_resolution = printer->resolution();
    } catch (const std::exception &e) {
        // nothing may leave a Qt slot: the screen hears of it
        m_lastError = QString::fromUtf8(e.what());
        emit renderFailed(m_lastError);
    }
}

std::optional<std::pair<int, QPointF>> ReportPreviewDialog::pagePointAt(const QPoint &viewportPos) const
{
    if (!m_view || m_resolution <= 0)
        return std::nullopt;
    const QPointF scenePos = m_view->mapToScene(viewportPos);
    const std::vector<QGraphicsItem *> items = pageItems(m_view);
    const QSizeF paperMm = m_engine.definition().paperSizeMm();
    // A page item's coordinates are printer pixels. At 300 dpi an A4 sheet is about 2480 x 3508,
    // and a point 600 pixels in lies at 600 * 25.4 / 300 = 50.8 mm.
    const QRectF paperPx(0, 0, paperMm.width() * m_resolution / 25.4, paperMm.height() * m_resolution / 25.4);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QPointF local = items[i]->mapFromScene(scenePos);
        // Pages count from 1. A point between sheets falls in no paper rectangle and gives no
        // result.
        if (paperPx.contains(local))
            return std::make_pair(int(i) + 1, local * (25.4 / m_resolution));
    }
    return std::nullopt;
}

std::optional<QPoint> ReportPreviewDialog::viewportPointOf(int page, QPointF pointMm) const
{
    // The inverse of pagePointAt(). Without a view the list is empty, so the range check below
    // returns before m_view is used.
    const std::vector<QGraphicsItem *> items = pageItems(m_view);
    if (page < 1 || std::size_t(page) > items.size() || m_resolution <= 0)
        return std::nullopt;
    const QPointF scenePos = items[std::size_t(page) - 1]->mapToScene(pointMm * (m_resolution / 25.4));
    return m_view->mapFromScene(scenePos);
}

std::optional<ReportClick> ReportPreviewDialog::clickAt(const QPoint &viewportPos) const
{
    const auto hit = pagePointAt(viewportPos);
    if (!hit)
        return std::nullopt;
    return m_engine.hitTest(hit->first, hit->second);
}

bool ReportPreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (m_view && watched == m_view->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() != Qt::LeftButton)
                break;
            if (const auto click = clickAt(me->position().toPoint())) {
                if (event->type() == QEvent::MouseButtonDblClick)
                    emit objectDoubleClicked(*click);
                else
                    emit objectClicked(*click);
            }
            break;
        }
        case QEvent::MouseMove: {
            const auto *me = static_cast<QMouseEvent *>(event);
            const auto click = clickAt(me->position().toPoint());
            // Identifies the object under the mouse by page, name and tag, and is empty over none.
            // Moves inside one object leave it unchanged, so the cursor and signal change only on
            // entering or leaving; leaving for blank paper emits a default ReportClick.
            const QString key = click ? QString::number(click->page) + u'|' + click->objectName + u'|' + click->tag : QString();
            if (key != m_hoverKey) {
                m_hoverKey = key;
                m_view->viewport()->setCursor(click ? Qt::PointingHandCursor : Qt::ArrowCursor);
                emit objectHovered(click.value_or(ReportClick()));
            }
            break;
        }
        default: break;
        }
    }
    // The event goes on to the base class even after a click was reported, so the preview's own
    // mouse handling keeps working.
    return QPrintPreviewDialog::eventFilter(watched, event);
}

} // namespace zorv
