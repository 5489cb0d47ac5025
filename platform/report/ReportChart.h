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

#include <utility>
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
    // Marks: the values written at the points ("#,##0.00"). marksVisible
    // shows them for the whole series; pointMarks (pie slices), when given,
    // decides point by point.
    bool marksVisible = false;
    std::vector<bool> pointMarks;
    int penWidth = -1;            // lines and slice borders; -1: the theme's
    bool pointMarkVisible(std::size_t i) const { return i < pointMarks.size() ? pointMarks[i] : marksVisible; }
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
    // The legend names each pie slice with its share ("Caixa 25,00 %").
    bool legendPercent = false;
    // Fixed left-axis range (the nice-number widening is then not applied).
    bool axisYFixed = false;
    double axisYMin = 0, axisYMax = 0;
    int titlePointSize = 0;       // 0: the theme's
    int axisTitlePointSize = 0;
    bool axisTitleBold = false;

    // The left-axis rule of the evolution charts: the lowest value is
    // raised to 0 when positive, the highest lowered to 0 when negative,
    // and 5 % of (|highest| + |lowest|) is added above and below; a lowest
    // of 0 stays 0 and a highest of 0 stays 0 (all-positive values start
    // the axis at 0, all-negative ones end it there). Nothing to draw
    // (lowest above highest) or only zeros: 0 to 1.
    static std::pair<double, double> leftAxisRange(double lowest, double highest);
    // A mark as the charts write it: "#,##0.00" in the Brazilian form.
    static QString markText(double value);
    // The legend text of slice i of a pie series with the share.
    QString pieLegendText(const ChartSeries &s, std::size_t i) const;

    ChartSeries &addSeries(const QString &name, std::vector<double> values = {})
    {
        ChartSeries s;
        s.name = name;
        s.values = std::move(values);
        series.push_back(std::move(s));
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
