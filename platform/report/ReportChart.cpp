/*
 * Builds a QtCharts chart from the fields of a ReportChart and turns it into a widget, an image or
 * a PNG file. savePng goes through renderImage, and both renderImage and createView have
 * createChart build a fresh chart, so later changes to the description do not reach charts already
 * made. In createChart pies return early, while bars and lines share the axis code at the end.
 * Series and axes must be in the chart before they are attached to each other, and a series'
 * legend markers exist only once it has been added.
 */
#include "platform/report/ReportChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPixmap>
#include <QLegend>
#include <QLegendMarker>
#include <QLocale>
#include <QPieSlice>
#include <QGraphicsSimpleTextItem>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace zorv {

std::pair<double, double> ReportChart::leftAxisRange(double lowest, double highest)
{
    if (lowest > highest)
        return {0, 1};
    if (lowest > 0)
        lowest = 0;
    if (highest < 0)
        highest = 0;
    // Taken after the clamping above, so 20 to 100 counts as 0 to 100: the margin is 5 and the
    // result 0 to 105. For -50 to 100 it is 7.5, giving -57.5 to 107.5.
    const double margem = (std::abs(highest) + std::abs(lowest)) * 0.05;
    const double minimo = lowest == 0 ? 0 : lowest - margem;
    // Symmetric to the minimum: an axis of negative values ends at 0.
    double maximo = highest == 0 ? 0 : highest + margem;
    // Two zeros would leave an axis of no height; this makes it 0 to 1.
    if (maximo <= minimo)
        maximo = minimo + 1;
    return {minimo, maximo};
}

QString ReportChart::markText(double value)
{
    // A fixed locale keeps the marks the same whatever the application's default is: 1234.5 gives
    // "1.234,50".
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return brasil.toString(value, 'f', 2);
}

QString ReportChart::pieLegendText(const ChartSeries &s, std::size_t i) const
{
    // A slice beyond the categories is named by its position, counted from 1.
    const QString label = qsizetype(i) < categories.size() ? categories.at(qsizetype(i)) : QString::number(i + 1);
    if (!legendPercent)
        return label;
    double total = 0;
    for (double v : s.values)
        total += std::abs(v);
    // Shares are of the absolute values, matching the slice sizes in createChart: 30 and -10 total
    // 40 and give 75,00 % and 25,00 %. A total of zero or an index past the values gives 0 instead
    // of a division by zero.
    const double share = total > 0 && i < s.values.size() ? std::abs(s.values[i]) * 100.0 / total : 0;
    return label + QLatin1Char(' ') + markText(share) + QStringLiteral(" %");
}

namespace {

// Marks written in the Brazilian form above points of the plot (QtCharts'
// own point labels know no thousands separator). A hidden series on the
// same axes maps the points; the texts follow every new layout.
void poeMarcas(QChart *chart, QAbstractAxis *axisX, QAbstractAxis *axisY, const std::vector<QPointF> &pontos)
{
    auto *mapa = new QLineSeries();
    for (const QPointF &p : pontos)
        mapa->append(p);
    // Transparent rather than hidden with setVisible: the series only has to take part in the
    // coordinate mapping.
    mapa->setPen(QPen(Qt::transparent));
    chart->addSeries(mapa);
    mapa->attachAxis(axisX);
    mapa->attachAxis(axisY);
    // Adding the series also gave it a legend entry, which would show up as an extra nameless
    // item.
    for (QLegendMarker *m : chart->legend()->markers(mapa))
        m->setVisible(false);
    std::vector<QGraphicsSimpleTextItem *> textos;
    for (const QPointF &p : pontos) {
        // The chart as parent item owns the text and deletes it with itself.
        auto *t = new QGraphicsSimpleTextItem(ReportChart::markText(p.y()), chart);
        t->setZValue(100);
        textos.push_back(t);
    }
    // Captured by value because the lambda outlives this call; points and texts are matched by
    // index.
    auto reposiciona = [chart, mapa, pontos, textos] {
        for (std::size_t i = 0; i < pontos.size(); ++i) {
            const QPointF pos = chart->mapToPosition(pontos[i], mapa);
            const QRectF r = textos[i]->boundingRect();
            // Centred over the point, with the text's bottom edge 3 units above it.
            textos[i]->setPos(pos.x() - r.width() / 2, pos.y() - r.height() - 3);
        }
    };
    // With the helper series as context, the connection ends when that series is destroyed.
    QObject::connect(chart, &QChart::plotAreaChanged, mapa, reposiciona);
    reposiciona();
}

} // namespace

QChart *ReportChart::createChart() const
{
    auto *chart = new QChart();
    chart->setTitle(title);
    if (titlePointSize > 0) {
        QFont f = chart->titleFont();
        f.setPointSize(titlePointSize);
        chart->setTitleFont(f);
    }
    // Leaves the theme's font alone when neither size nor bold is asked for.
    auto estiloEixo = [&](QAbstractAxis *a) {
        if (axisTitlePointSize <= 0 && !axisTitleBold)
            return;
        QFont f = a->titleFont();
        if (axisTitlePointSize > 0)
            f.setPointSize(axisTitlePointSize);
        f.setBold(axisTitleBold);
        a->setTitleFont(f);
    };
    chart->legend()->setVisible(legendVisible);
    chart->setAnimationOptions(animated ? QChart::SeriesAnimations : QChart::NoAnimation);

    if (kind == ChartKind::Pie) {
        for (const ChartSeries &s : series) {
            auto *pie = new QPieSeries();
            pie->setName(s.name);
            // A slice cannot have a negative size, so it is drawn from the absolute value while
            // its label keeps the sign: -10 is as large as 10 but reads "-10,00".
            for (std::size_t i = 0; i < s.values.size(); ++i) {
                // The slice writes its value; the legend names it.
                QPieSlice *slice = pie->append(markText(s.values[i]), std::abs(s.values[i]));
                slice->setLabelVisible(s.pointMarkVisible(i));
                slice->setLabelPosition(QPieSlice::LabelOutside);
                if (s.penWidth >= 0) {
                    QPen pen = slice->pen();
                    pen.setWidth(s.penWidth);
                    slice->setPen(pen);
                }
            }
            chart->addSeries(pie);
            // A pie has one legend marker per slice, in slice order, so the marker index also
            // serves as the value index.
            const QList<QLegendMarker *> marcadores = chart->legend()->markers(pie);
            for (qsizetype i = 0; i < marcadores.size(); ++i)
                marcadores[i]->setLabel(pieLegendText(s, std::size_t(i)));
        }
        return chart;
    }

    // Starting both at 0 keeps the zero line on the automatic axis even when all values lie on one
    // side of it.
    double minY = 0, maxY = 0;
    auto widen = [&](double v) {
        minY = std::min(minY, v);
        maxY = std::max(maxY, v);
    };

    auto *axisY = new QValueAxis();
    axisY->setTitleText(axisYTitle);
    axisY->setLabelFormat(QStringLiteral("%.0f"));

    if (kind == ChartKind::Bar) {
        auto *bars = new QBarSeries();
        for (const ChartSeries &s : series) {
            auto *set = new QBarSet(s.name);
            for (double v : s.values) {
                set->append(v);
                widen(v);
            }
            if (s.color.isValid())
                set->setColor(s.color);
            bars->append(set);
        }
        chart->addSeries(bars);
        auto *axisX = new QBarCategoryAxis();
        axisX->append(categories);
        axisX->setTitleText(axisXTitle);
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        bars->attachAxis(axisX);
        bars->attachAxis(axisY);
        // The marks of the bars, over each bar's top.
        const double largura = bars->barWidth();
        const std::size_t n = series.size();
        for (std::size_t j = 0; j < n; ++j) {
            const ChartSeries &s = series[j];
            if (!s.marksVisible)
                continue;
            // Centre of bar j relative to its category, the group of n bars sharing the width
            // evenly. With width 0.5 and two series the offsets are -0.125 and 0.125, so the
            // second bar of category 3 is marked at x = 3.125.
            const double x0 = -largura / 2 + (double(j) + 0.5) * largura / double(n);
            std::vector<QPointF> pontos;
            for (std::size_t i = 0; i < s.values.size(); ++i)
                pontos.emplace_back(double(i) + x0, s.values[i]);
            poeMarcas(chart, axisX, axisY, pontos);
        }
    } else {
        // One series with x/y points switches the whole chart to a numeric x axis; a series with
        // only values is then drawn at x = 0, 1, 2 and so on.
        const bool numericX = std::any_of(series.begin(), series.end(), [](const ChartSeries &s) { return !s.points.empty(); });
        QAbstractAxis *axisX = nullptr;
        if (numericX) {
            auto *x = new QValueAxis();
            double minX = 0, maxX = 0;
            bool first = true;
            for (const ChartSeries &s : series)
                for (const QPointF &p : s.points) {
                    // The first point seeds both limits; otherwise the initial 0 would stretch an
                    // axis of, say, 2020 to 2024 down to 0.
                    minX = first ? p.x() : std::min(minX, p.x());
                    maxX = first ? p.x() : std::max(maxX, p.x());
                    first = false;
                }
            // A single x value gets a range one unit wide: only 5 gives 5 to 6.
            x->setRange(minX, maxX > minX ? maxX : minX + 1);
            axisX = x;
        } else {
            auto *x = new QBarCategoryAxis();
            x->append(categories);
            axisX = x;
        }
        axisX->setTitleText(axisXTitle);
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        for (const ChartSeries &s : series) {
            auto *line = new QLineSeries();
            line->setName(s.name);
            if (!s.points.empty()) {
                for (const QPointF &p : s.points) {
                    line->append(p);
                    widen(p.y());
                }
            } else {
                // over categories: a category axis places point i at x = i
                for (std::size_t i = 0; i < s.values.size(); ++i) {
                    line->append(double(i), s.values[i]);
                    widen(s.values[i]);
                }
            }
            if (s.color.isValid())
                line->setColor(s.color);
            if (s.penWidth >= 0) {
                // The pen is read after the colour was set, so changing its width keeps that
                // colour.
                QPen pen = line->pen();
                pen.setWidth(s.penWidth);
                line->setPen(pen);
            }
            chart->addSeries(line);
            line->attachAxis(axisX);
            line->attachAxis(axisY);
            if (s.marksVisible) {
                std::vector<QPointF> pontos;
                // Read back from the line, so the marks fit both x/y points and values over
                // categories.
                for (qsizetype i = 0; i < line->count(); ++i)
                    pontos.push_back(line->at(i));
                poeMarcas(chart, axisX, axisY, pontos);
            }
        }
    }
    // Done here once for both chart kinds, when both axes are in the chart.
    for (QAbstractAxis *a : chart->axes())
        estiloEixo(a);
    // Returning here keeps the given limits exact, as applyNiceNumbers would move them; the labels
    // get two decimals since such limits need not be round.
    if (axisYFixed) {
        axisY->setRange(axisYMin, axisYMax);
        axisY->setLabelFormat(QStringLiteral("%.2f"));
        return chart;
    }
    const double span = maxY - minY;
    // Headroom goes on top only: -10 to 90 becomes -10 to 95, and all zeros become 0 to 1.
    // applyNiceNumbers then widens the range to round tick values.
    axisY->setRange(minY, maxY + (span > 0 ? span * 0.05 : 1));
    axisY->applyNiceNumbers();
    return chart;
}

QChartView *ReportChart::createView(QWidget *parent) const
{
    // The view takes ownership of the chart; without a parent the caller must delete the view.
    auto *view = new QChartView(createChart(), parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

QImage ReportChart::renderImage(const QSize &size) const
{
    // The view on the stack owns the chart and frees it on return. grab() paints the widget
    // without showing it, but as a widget it still needs a QApplication.
    QChartView view(createChart());
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(size);
    return view.grab().toImage();
}

void ReportChart::savePng(const QString &fileName, const QSize &size) const
{
    const QImage image = renderImage(size);
    // The format is fixed to PNG whatever the extension of the file name.
    if (image.isNull() || !image.save(fileName, "PNG"))
        throw EReport(QStringLiteral("Não foi possível gravar o gráfico \"%1\".").arg(fileName));
}

} // namespace zorv
