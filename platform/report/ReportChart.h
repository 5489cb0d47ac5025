#pragma once
// A small chart description over QtCharts: bar, line or pie series over
// categories (or x/y points for lines), with titles and axes. It builds a
// QChart for a screen's widget, renders to an image (a report's image
// object, a PNG file) and works offscreen.

#include "platform/report/ReportTypes.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

class QChart;
class QChartView;
class QWidget;

namespace zorv {

enum class ChartKind { Bar, Line, Pie };

struct ChartSeries {
    QString name;
    std::vector<double> values;   // one per category (bar, pie, line over categories)
    std::vector<QPointF> points;  // line over numbers: x/y points (used when not empty)
    QColor color;                 // invalid: the theme's
};

class ReportChart {
public:
    ChartKind kind = ChartKind::Bar;
    QString title;
    QStringList categories;       // bar and pie labels, line x labels
    QString axisXTitle;
    QString axisYTitle;
    std::vector<ChartSeries> series;
    bool legendVisible = true;
    bool animated = false;

    ChartSeries &addSeries(const QString &name, std::vector<double> values = {})
    {
        series.push_back({name, std::move(values), {}, QColor()});
        return series.back();
    }

    // A new chart; the caller (or the view it is given to) owns it.
    QChart *createChart() const;
    // A view owning its chart, antialiased.
    QChartView *createView(QWidget *parent = nullptr) const;
    // Rendered offscreen at `size` pixels.
    QImage renderImage(const QSize &size = QSize(800, 600)) const;
    // Throws EReport when the file cannot be written.
    void savePng(const QString &fileName, const QSize &size = QSize(800, 600)) const;
};

} // namespace zorv
