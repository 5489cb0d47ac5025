/*
 * Draws a chart from series held in memory and prints it as one picture on a landscape page. The
 * caller first fills frxChartView through AddSerieFixa; GetDefinicaoRelatorio then renders it with
 * ImagemGrafico and puts the picture on the summary band. The picture is taken at that moment, so
 * series added later need a new definition.
 */
#include "ledger/uRelGrafico.h"

#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TfrRelGrafico::TfrRelGrafico(QWidget *parent) : TfrRelatorio_Empresa_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frRelGrafico"));
    setWindowTitle(QStringLiteral("Grafico"));
}

TfrRelGrafico::~TfrRelGrafico() = default;

void TfrRelGrafico::FormCreate()
{
    TfrRelatorio_Empresa_Padrao_QZM::FormCreate();
    setReportDll(FDllReportZrv);
}

void TfrRelGrafico::FormKeyDown(QKeyEvent *event) { TfrRelatorio_Empresa_Padrao_QZM::FormKeyDown(event); }

QString TfrRelGrafico::getTituloRelatorio() { return QStringLiteral("Gráfico"); }

void TfrRelGrafico::AddSerieFixa(const QString &titulo, const QString &rotulos, const QString &valores)
{
    ChartSeries &s = frxChartView.addSeries(titulo);
    const QStringList r = rotulos.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // The first labels given become the categories of the whole chart; later series keep them and
    // must list their values in the same order.
    if (frxChartView.categories.isEmpty())
        frxChartView.categories = r;
    for (const QString &v : valores.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        s.values.push_back(ok ? d : 0.0);
    }
}

QImage TfrRelGrafico::ImagemGrafico(const QSize &tamanho) const { return frxChartView.renderImage(tamanho); }

ReportDefinition TfrRelGrafico::GetDefinicaoRelatorio()
{
    ReportDefinition d;
    d.name = QStringLiteral("Gráfico");
    d.title = getTituloRelatorio();
    d.orientation = QPageLayout::Landscape;
    const qreal largura = d.bodyWidthMm();
    // The band is 2 mm taller than the picture, which is drawn at 8 pixels per millimetre: a body
    // 250 mm wide gives a chart of 250 x 150 mm, 2000 x 1200 pixels, on a band of 152 mm.
    const qreal altura = largura * 0.6;
    d.summary.height = altura + 2;
    d.summary.add(ReportObject::imageObject(QRectF(0, 0, largura, altura),
                                            ImagemGrafico(QSize(int(largura * 8), int(altura * 8)))));
    return d;
}

void uRelGrafico_Initialization() { RegisterClass<TfrRelGrafico>(QStringLiteral("TfrRelGrafico")); }

void uRelGrafico_Finalization() { UnRegisterClass(QStringLiteral("TfrRelGrafico")); }

} // namespace zorv
