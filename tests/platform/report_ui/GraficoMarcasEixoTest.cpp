// The report chart's rules the comparative balance relies on: the left
// axis of the evolution charts, the marks written in the Brazilian form,
// the pie legend with shares, and marks drawn only where asked.

#include "platform/report/ReportChart.h"

#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>

#include <gtest/gtest.h>

#include <memory>

namespace zorv {
namespace {

TEST(GraficoEixoEsquerdo, KeepsZeroAndAddsFivePercentOfTheSpan)
{
    const struct {
        double lo, hi, min, max;
    } casos[] = {
        {10, 50, 0, 52.5},       // all positive: starts at 0, 5 % of 50 above
        {-50, -10, -52.5, 0},    // all negative: ends at 0, 5 % of 50 below
        {-10, 30, -12, 32},      // mixed: 5 % of 40 either side
        {0, 40, 0, 42},          // a lowest of 0 stays 0
        {0, 0, 0, 1},            // nothing but zeros: a unit axis
        {1, -1, 0, 1},           // nothing drawn
    };
    for (const auto &c : casos) {
        const auto [min, max] = ReportChart::leftAxisRange(c.lo, c.hi);
        EXPECT_DOUBLE_EQ(min, c.min) << c.lo << " " << c.hi;
        EXPECT_DOUBLE_EQ(max, c.max) << c.lo << " " << c.hi;
    }
}

TEST(GraficoMarcas, BrazilianFormAndPieShares)
{
    EXPECT_EQ(ReportChart::markText(1234567.891), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(ReportChart::markText(-0.5), QStringLiteral("-0,50"));
    ReportChart g;
    g.kind = ChartKind::Pie;
    g.categories = {QStringLiteral("Caixa"), QStringLiteral("Banco")};
    ChartSeries &s = g.addSeries(QStringLiteral("Comparativo"), {300, -100});
    s.pointMarks = {true, false};
    g.legendPercent = true;
    EXPECT_EQ(g.pieLegendText(s, 0), QStringLiteral("Caixa 75,00 %"));
    EXPECT_EQ(g.pieLegendText(s, 1), QStringLiteral("Banco 25,00 %"));
    std::unique_ptr<QChart> chart(g.createChart());
    auto *pie = qobject_cast<QPieSeries *>(chart->series().value(0));
    ASSERT_TRUE(pie);
    ASSERT_EQ(pie->count(), 2);
    EXPECT_TRUE(pie->slices()[0]->isLabelVisible());
    EXPECT_FALSE(pie->slices()[1]->isLabelVisible()) << "only the slices asked show their value";
    EXPECT_EQ(pie->slices()[0]->label(), QStringLiteral("300,00"));
    EXPECT_EQ(chart->legend()->markers(pie).value(1)->label(), QStringLiteral("Banco 25,00 %"));
}

TEST(GraficoMarcas, LinesAndBarsWriteTheirMarksOnlyWhenShown)
{
    for (ChartKind kind : {ChartKind::Line, ChartKind::Bar}) {
        ReportChart g;
        g.kind = kind;
        g.categories = {QStringLiteral("01/2024"), QStringLiteral("02/2024")};
        g.addSeries(QStringLiteral("Caixa"), {1500, -200});
        auto marcas = [&] {
            std::unique_ptr<QChart> chart(g.createChart());
            QStringList textos;
            for (QGraphicsItem *i : chart->childItems())
                if (auto *t = dynamic_cast<QGraphicsSimpleTextItem *>(i))
                    textos << t->text();
            return textos;
        };
        EXPECT_TRUE(marcas().isEmpty());
        g.series[0].marksVisible = true;
        EXPECT_EQ(marcas(), (QStringList{"1.500,00", "-200,00"}));
    }
}

} // namespace
} // namespace zorv
