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
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace zorv {

QChart *ReportChart::createChart() const
{
    auto *chart = new QChart();
    chart->setTitle(title);
    chart->legend()->setVisible(legendVisible);
    chart->setAnimationOptions(animated ? QChart::SeriesAnimations : QChart::NoAnimation);

    if (kind == ChartKind::Pie) {
        for (const ChartSeries &s : series) {
            auto *pie = new QPieSeries();
            pie->setName(s.name);
            for (std::size_t i = 0; i < s.values.size(); ++i) {
                const QString label = qsizetype(i) < categories.size() ? categories.at(qsizetype(i)) : QString::number(i + 1);
                pie->append(label, s.values[i]);
            }
            chart->addSeries(pie);
        }
        return chart;
    }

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
    } else {
        const bool numericX = std::any_of(series.begin(), series.end(), [](const ChartSeries &s) { return !s.points.empty(); });
        QAbstractAxis *axisX = nullptr;
        if (numericX) {
            auto *x = new QValueAxis();
            double minX = 0, maxX = 0;
            bool first = true;
            for (const ChartSeries &s : series)
                for (const QPointF &p : s.points) {
                    minX = first ? p.x() : std::min(minX, p.x());
                    maxX = first ? p.x() : std::max(maxX, p.x());
                    first = false;
                }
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
            chart->addSeries(line);
            line->attachAxis(axisX);
            line->attachAxis(axisY);
        }
    }
    const double span = maxY - minY;
    axisY->setRange(minY, maxY + (span > 0 ? span * 0.05 : 1));
    axisY->applyNiceNumbers();
    return chart;
}

QChartView *ReportChart::createView(QWidget *parent) const
{
    auto *view = new QChartView(createChart(), parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

QImage ReportChart::renderImage(const QSize &size) const
{
    QChartView view(createChart());
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(size);
    return view.grab().toImage();
}

void ReportChart::savePng(const QString &fileName, const QSize &size) const
{
    const QImage image = renderImage(size);
    if (image.isNull() || !image.save(fileName, "PNG"))
        throw EReport(QStringLiteral("Não foi possível gravar o gráfico \"%1\".").arg(fileName));
}

} // namespace zorv
