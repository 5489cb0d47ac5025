// The charts of the comparative trial balance: the evolution of accounts
// across the periods (lines or bars) and the comparison pie of the
// accounts or companies under the selected node, with their print.

#include "ledger/uConsultaBalanceteMensal.h"

#include "ledger/BalanceteMensalDados.h"
#include "ledger/uRelGrafico.h"

#include "platform/db/ClientDataSet.h"
#include "platform/rtl/Guarda.h"
#include "platform/rtl/ListaObj.h"
#include "platform/rtl/TPeriodicidade_QZM.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QToolButton>

#include <cfloat>
#include <cmath>

namespace zorv {

// isHidden tests the panel's own hide flag, so the answer follows the last show or hide done here
// even while the screen itself is not on display, where isVisible would give false.
bool TfrConsultaBalanceteMensal::GraficoVisivel() const { return pnDados && !pnDados->isHidden(); }

// Goes back to the grids without touching FModeloG or FGrafico, so btGraficoClick can later bring
// back the last chart drawn.
void TfrConsultaBalanceteMensal::btGridClick()
{
    btGrid->setChecked(true);
    btGraficoEvolutivo->setChecked(false);
    btGraficoComparativo->setChecked(false);
    pnGrids->show();
    pnDados->hide();
    miGraficoEvolutivoBarras->setChecked(false);
    miGraficoEvolutivoLinhas->setChecked(false);
}

// Swaps the grids for the chart panel and renders FGrafico as it stands. Nothing is recomputed
// here, so a caller that changes the model has to run DrawGraphic first. FModeloG decides which of
// the two buttons looks pressed.
void TfrConsultaBalanceteMensal::btGraficoClick()
{
    btGrid->setChecked(false);
    const bool pizza = FModeloG == tgComparativoPizza;
    btGraficoComparativo->setChecked(pizza);
    btGraficoEvolutivo->setChecked(!pizza);
    pnGrids->hide();
    pnDados->show();
    mostraGrafico();
}

void TfrConsultaBalanceteMensal::miGraficoEvolutivoBarrasClick()
{
    miGraficoEvolutivoBarras->setChecked(true);
    miGraficoEvolutivoLinhas->setChecked(false);
    // Must be set before DrawGraphic, which picks its rows by the model and passes it on to
    // addSerie as the chart kind.
    FModeloG = tgEvolutivoBarras;
    DrawGraphic();
    btGraficoClick();
}

void TfrConsultaBalanceteMensal::miGraficoEvolutivoLinhasClick()
{
    miGraficoEvolutivoLinhas->setChecked(true);
    miGraficoEvolutivoBarras->setChecked(false);
    FModeloG = tgEvolutivoLinhas;
    DrawGraphic();
    btGraficoClick();
}

void TfrConsultaBalanceteMensal::btGraficoComparativoClick()
{
    miGraficoEvolutivoBarras->setChecked(false);
    miGraficoEvolutivoLinhas->setChecked(false);
    FModeloG = tgComparativoPizza;
    // A pie without slices returns to the grids, unlike the two evolution handlers, which ignore
    // the result and show the chart panel regardless.
    if (DrawGraphic())
        btGraficoClick();
    else
        btGridClick();
}

void TfrConsultaBalanceteMensal::spReembolsoClick() { showGraphic(); }

// Rebuilds the chart on display so that it picks up the current rows and the state of spReembolso,
// which setSeriesConfigurationGraphic turns into value marks. With the grids showing, neither
// chart button is checked and there is nothing to do.
void TfrConsultaBalanceteMensal::showGraphic()
{
    if (!btGraficoEvolutivo->isChecked() && !btGraficoComparativo->isChecked())
        return;
    if (miGraficoEvolutivoBarras->isChecked()) {
        FModeloG = tgEvolutivoBarras;
        DrawGraphic();
    } else if (miGraficoEvolutivoLinhas->isChecked()) {
        FModeloG = tgEvolutivoLinhas;
        DrawGraphic();
    } else if (btGraficoComparativo->isChecked()) {
        FModeloG = tgComparativoPizza;
        if (!DrawGraphic()) {
            btGridClick();
            return;
        }
    }
    mostraGrafico();
}

// Names a series or slice from the dataset's current row, so the caller must already stand on the
// right record. By company it is the company's name; with branch detail and checked accounts the
// branch code goes in front, as in "3 - Caixa", because the same account can appear once per
// branch.
QString TfrConsultaBalanceteMensal::tituloSerie() const
{
    const ClientDataSet &ds = FBalanteceDAO->DataSet();
    if (FFiltros->EmpresaConta == 1)
        return ds.FN("BDAPEEMP").AsString();
    if (FFiltros->DetalharFilial && !FListCheck.isEmpty())
        return QString::number(ds.FN("BDCODEMPFILIAL").AsInteger()) + QStringLiteral(" - ") + ds.FN("BDNOMCTA").AsString();
    return ds.FN("BDNOMCTA").AsString();
}

// Rebuilds FGrafico from the dataset rows, in one of three ways: a pie, the evolution of a single
// account, or one series per row when accounts are checked. It fills the model only; mostraGrafico
// puts it on screen. The result is false when no value was collected or the query is not open.
bool TfrConsultaBalanceteMensal::DrawGraphic()
{
    FMinGrafico = DBL_MAX;
    FMaxGrafico = -DBL_MAX;
    FConta.clear();
    FGrafico = ReportChart();
    FListValue.clear();
    if (!FFiltros || !FBalanteceDAO->Active())
        return false;
    ClientDataSet &ds = FBalanteceDAO->DataSet();
    const int linhaAtual = ds.GetRecNo();
    // The loops below move the cursor of the dataset the grids use. Controls stay disabled until
    // the end of this block, and the guard enables them again even if a field read throws.
    ds.DisableControls();
    {
        auto habilita = aoSair([&] { ds.EnableControls(); });
        QTreeWidgetItem *no = NodoSelecionado();
        const int nivel = no ? NivelNodo(no) : 0;
        const QString classificacaoNo = no && nivel > 0 ? GetObjItem(no).FClassificacao : QString();
        const bool marcadas = !FListCheck.isEmpty();
        if (FModeloG == tgComparativoPizza) {
            for (ds.First(); !ds.EOF(); ds.Next()) {
                const QString cl = ds.FN("BDCTALON").AsString();
                // By account, the slices are the rows whose classification has as many dots as the
                // node's level, leaving out type 1: at level 1, "1.1" passes while "1" and
                // "1.1.01" do not. By company, the node's own classification is matched, giving a
                // slice per company row. Checked accounts skip both tests.
                const bool toma = FFiltros->EmpresaConta == 0
                                      ? (marcadas || (int(cl.count(QLatin1Char('.'))) == nivel && ds.FN("BDTIPCTA").AsInteger() != 1))
                                      : (marcadas || cl == classificacaoNo);
                if (!toma)
                    continue;
                FConta = ds.FN("BDNOMCTA").AsString();
                FListValue.append({tituloSerie(), TFloatStore{ds.FN("BDTOTALSALDO").AsCurrency().toDouble()}});
            }
            // The whole pie is a single series, with one category and one value per row taken
            // above.
            addSerie(QStringLiteral("Comparativo"));
            ds.First();
        } else if (!marcadas) {
            if (FFiltros->EmpresaConta == 1) {
                // By company, the same account occurs in several rows, and each match becomes a
                // series of its own titled with the company.
                for (ds.First(); !ds.EOF(); ds.Next())
                    if (ds.FN("BDCTALON").AsString() == classificacaoNo) {
                        FConta = ds.FN("BDNOMCTA").AsString();
                        GetEvolucao(tituloSerie());
                    }
            } else {
                // By account, the evolution is that of the row under the cursor. The lower bound
                // of 1 covers a record number of 0, when there is no current row.
                ds.SetRecNo(std::max(1, linhaAtual));
                if (!ds.IsEmpty()) {
                    FConta = ds.FN("BDNOMCTA").AsString();
                    GetEvolucao(tituloSerie());
                }
            }
        } else {
            for (ds.First(); !ds.EOF(); ds.Next()) {
                FConta = ds.FN("BDNOMCTA").AsString();
                GetEvolucao(tituloSerie());
            }
        }
        // Puts the user back on the row they were on, before the guard enables the controls.
        if (linhaAtual > 0 && !ds.IsEmpty())
            ds.SetRecNo(linhaAtual);
    }
    const bool desenhou = !FListValue.isEmpty();
    // Runs after the series are in place, because the legend, the axis range and the marks are
    // worked out from them.
    setSeriesConfigurationGraphic(FGrafico, FConta);
    return desenhou;
}

// Turns the current row into one series, with a point per period from the first day of RefIni to
// the last day of RefFin. The list is cleared on entry, so after several accounts FListValue holds
// just the last one, while FGrafico keeps them all.
void TfrConsultaBalanceteMensal::GetEvolucao(const QString &titulo)
{
    FListValue.clear();
    const ClientDataSet &ds = FBalanteceDAO->DataSet();
    TPeriodicidade_QZM p(nullptr, TTipoPeriodicidade(FFiltros->Modelo), TDateTime_QZM::GetDataPrimeiroDia(FFiltros->RefIni),
                         TDateTime_QZM::GetUltimoDiaData(FFiltros->RefFin));
    for (p.Start(); p.GetNext();) {
        // The amount column is named after the period's first month: if GetAnoMesInicial gives
        // 202401, the field read is BDSALDO202401, also for a quarter or a year.
        const double v = ds.FN(QStringLiteral("BDSALDO%1").arg(p.GetAnoMesInicial())).AsCurrency().toDouble();
        FListValue.append({tituloColunaBalancete(FFiltros->Modelo, p.GetAnoMesInicial(), p.GetAnoMesFinal()), TFloatStore{v}});
        FMaxGrafico = std::max(FMaxGrafico, v);
        FMinGrafico = std::min(FMinGrafico, v);
    }
    addSerie(titulo);
}

void TfrConsultaBalanceteMensal::addSerie(const QString &titulo)
{
    FGrafico.kind = FModeloG == tgComparativoPizza ? ChartKind::Pie
                    : FModeloG == tgEvolutivoBarras ? ChartKind::Bar
                                                    : ChartKind::Line;
    // Series share one set of labels, so it is refilled for each series. Without the clear, three
    // accounts over 12 periods would leave 36 labels for 12 points.
    FGrafico.categories.clear();
    ChartSeries &s = FGrafico.addSeries(titulo);
    for (const auto &[rotulo, valor] : FListValue) {
        FGrafico.categories << rotulo;
        s.values.push_back(valor.Valor);
    }
}

// Sets titles, legend, axes and marks for both the screen chart and the report's copy. It reads
// the chart's kind and series, so both must be filled in beforehand.
void TfrConsultaBalanceteMensal::setSeriesConfigurationGraphic(ReportChart &chart, const QString &titulo)
{
    const QString palavra = FFiltros->Modelo == tpsTrimestral ? QStringLiteral("Trimestre")
                            : FFiltros->Modelo == tpsAnual    ? QStringLiteral("Ano")
                                                              : QStringLiteral("Mês");
    chart.titlePointSize = 16;
    chart.axisTitlePointSize = 12;
    chart.axisTitleBold = true;
    chart.legendVisible = false;
    chart.axisXTitle = QStringLiteral("Referência (") + palavra + QLatin1Char(')');
    chart.axisYTitle = FFiltros->TipoSaldo == 0 ? QStringLiteral("Movimento (R$)") : QStringLiteral("Saldo (R$)");
    const bool valores = spReembolso->isChecked();
    if (chart.kind == ChartKind::Pie) {
        chart.title = QStringLiteral("Comparativo de ") + TDateTime_QZM::GetRefComBarras(FFiltros->RefIni) +
                      QStringLiteral(" até ") + TDateTime_QZM::GetRefComBarras(FFiltros->RefFin);
        if (FFiltros->EmpresaConta == 1)
            chart.title += QStringLiteral(" - ") + titulo;
        chart.legendVisible = true;
        chart.legendPercent = true;
    } else {
        const bool varias = chart.series.size() > 1;
        if (!FListCheck.isEmpty()) {
            chart.title = QStringLiteral("Evolução das contas");
            chart.legendVisible = varias;
        } else {
            chart.title = QStringLiteral("Evolução da conta - ") + titulo;
            // Without checked accounts, several series arise only by company, and the legend then
            // tells the companies apart.
            chart.legendVisible = FFiltros->EmpresaConta == 1 && varias;
        }
        double lo = DBL_MAX, hi = -DBL_MAX;
        for (const ChartSeries &s : chart.series)
            for (double v : s.values) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        const auto [minimo, maximo] = ReportChart::leftAxisRange(lo, hi);
        chart.axisYFixed = true;
        chart.axisYMin = minimo;
        chart.axisYMax = maximo;
    }
    for (ChartSeries &s : chart.series) {
        s.marksVisible = valores;
        // One flag per value, which lets a click on a slice switch its mark by index.
        s.pointMarks.assign(s.values.size(), valores);
        s.penWidth = chart.kind == ChartKind::Line ? 3 : 0;
    }
}

void TfrConsultaBalanceteMensal::mostraGrafico()
{
    QChart *antigo = chGrafico->chart();
    QChart *novo = FGrafico.createChart();
    // setChart gives the view ownership of the new chart and releases the old one to the caller,
    // hence the delete that follows.
    chGrafico->setChart(novo);
    delete antigo;
    const QList<QAbstractSeries *> series = novo->series();
    for (int i = 0; i < series.size(); ++i) {
        if (auto *pie = qobject_cast<QPieSeries *>(series[i]))
            connect(pie, &QPieSeries::clicked, this, [this, pie, i](QPieSlice *slice) {
                chGraficoClickSeries(i, int(pie->slices().indexOf(slice)));
            });
        else if (auto *linha = qobject_cast<QLineSeries *>(series[i]))
            connect(linha, &QLineSeries::clicked, this, [this, i](const QPointF &p) {
                // The signal carries chart coordinates, so the x is rounded to the nearest point:
                // 2.1 gives index 2.
                chGraficoClickSeries(i, int(std::lround(p.x())));
            });
        else if (auto *barras = qobject_cast<QBarSeries *>(series[i]))
            connect(barras, &QBarSeries::clicked, this, [this, barras](int indice, QBarSet *set) {
                // One QBarSeries holds a set for each account, so the series index comes from the
                // set's position and not from i.
                chGraficoClickSeries(int(barras->barSets().indexOf(set)), indice);
            });
    }
}

void TfrConsultaBalanceteMensal::chGraficoClickSeries(int serie, int indice)
{
    if (serie < 0 || std::size_t(serie) >= FGrafico.series.size())
        return;
    ChartSeries &s = FGrafico.series[std::size_t(serie)];
    if (FGrafico.kind == ChartKind::Pie) {
        QTreeWidgetItem *no = NodoSelecionado();
        if (FFiltros->EmpresaConta == 0 && FListCheck.isEmpty()) {
            // One level down: the k-th child of the node.
            if (no && indice >= 0 && indice < no->childCount())
                SelecionaNodo(no->child(indice));
            return;
        }
        if (!spReembolso->isChecked() && indice >= 0 && std::size_t(indice) < s.pointMarks.size()) {
            s.pointMarks[std::size_t(indice)] = !s.pointMarks[std::size_t(indice)];
            // Renders the changed model directly. Going through DrawGraphic would rebuild it and
            // lose the mark just switched.
            mostraGrafico();
        }
        return;
    }
    // On lines and bars a click switches the marks of the whole series, whichever point was hit.
    // While spReembolso is pressed the marks are already on and clicks leave them alone.
    if (!spReembolso->isChecked()) {
        s.marksVisible = !s.marksVisible;
        s.pointMarks.assign(s.values.size(), s.marksVisible);
        mostraGrafico();
    }
}

void TfrConsultaBalanceteMensal::chGraficoZoom()
{
    if (QChart *c = chGrafico->chart())
        c->zoomReset();
}

// Copies the chart model into a report form, then opens its preview. Marks switched by clicks are
// not carried over, since the configuration is applied afresh from spReembolso.
bool TfrConsultaBalanceteMensal::ImprimeGrafico()
{
    auto *rel = new TfrRelGrafico(this);
    rel->setAttribute(Qt::WA_DeleteOnClose);
    rel->hide();
    rel->Inicializar();
    if (EditEmpresa && EditEmpresa->ValorInteger() > 0) {
        rel->edCODEMP->SetValorInteger(EditEmpresa->ValorInteger());
        rel->edCODEMP->Validar();
    }
    rel->SetDadosGrafico(&FBalanteceDAO->DataSet());
    ReportChart *alvo = rel->GetChartObject();
    if (!alvo)
        return false;
    *alvo = ReportChart();
    alvo->kind = FGrafico.kind;
    alvo->categories = FGrafico.categories;
    // The report's chart takes fixed data: each label and each value
    // followed by ";", read back as the report's own series.
    for (const ChartSeries &s : FGrafico.series) {
        QString rotulos, valores;
        for (qsizetype i = 0; i < FGrafico.categories.size(); ++i)
            rotulos += FGrafico.categories.at(i) + QLatin1Char(';');
        // Fifteen significant digits keep large amounts in plain notation: 1234567.89 stays as it
        // is, where the default of six would give 1.23457e+06. Values 10.5 and -3 become
        // "10.5;-3;".
        for (double v : s.values)
            valores += QString::number(v, 'g', 15) + QLatin1Char(';');
        rel->AddSerieFixa(s.name, rotulos, valores);
    }
    setSeriesConfigurationGraphic(*alvo, FConta);
    rel->spPreviaImpressaoClick(rel->spPreviaImpressao);
    return true;
}

} // namespace zorv
