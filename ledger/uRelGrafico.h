#pragma once
// TfrRelGrafico ("Grafico"): the print of the chart shown by the
// comparative trial balance (TfrConsultaBalanceteMensal). Its template is
// one chart object on the summary of a page; the query screen fills that
// object with fixed data (labels and values, each followed by ";") series
// by series, configures it as its own chart and previews the report.

#include "platform/report/ReportChart.h"
#include "platform/report/TfrRelatorio_Empresa_Padrao_QZM.h"

namespace zorv {

class ClientDataSet;

class TfrRelGrafico : public TfrRelatorio_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrRelGrafico(QWidget *parent = nullptr);
    ~TfrRelGrafico() override;

    // The first chart object of the template; null when it has none.
    ReportChart *GetChartObject() { return FTemGrafico ? &frxChartView : nullptr; }
    // Without a chart object the print does nothing (templates may lack it).
    void SetTemGrafico(bool tem) { FTemGrafico = tem; }
    // The rows the report runs over (the query screen's).
    void SetDadosGrafico(ClientDataSet *dados) { frxDBDados = dados; }
    // A series of fixed data: "a;b;c;" labels and "1;2.5;3;" values (read
    // back with the C locale). Values that do not read as numbers count 0.
    void AddSerieFixa(const QString &titulo, const QString &rotulos, const QString &valores);
    // The chart as the report draws it.
    QImage ImagemGrafico(const QSize &tamanho = QSize(1520, 960)) const;

    QString getTituloRelatorio() override;
    ReportDefinition GetDefinicaoRelatorio() override;

protected:
    void FormCreate() override;
    void FormKeyDown(QKeyEvent *event) override;

private:
    ReportChart frxChartView;
    bool FTemGrafico = true;
};

void uRelGrafico_Initialization();
void uRelGrafico_Finalization();

} // namespace zorv
