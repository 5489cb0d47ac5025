/*
 * Builds the option screen for reports driven by a formula plan and turns its year edits into the
 * period that the report base works with. The constructor lays the controls into panels the base
 * has already created, so the base constructor has to run first. FormCreate then hooks the company
 * and year edits to the restoring of the user's saved values. From there the base classes drive
 * the output and call back into the overrides here: GetPeriodoRelatorio supplies the dates, and
 * OnClickPopupMenu empties the list of findings when the economic group changes.
 */
#include "platform/report/TfrRelatorio_Padrao_Formulas_Zorvanta.h"

#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TScreenUserConfig.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorv {

// Only creates and places controls; the callbacks are attached in FormCreate, because
// ScreenUserConfig does not exist yet at this point. Each control gets an object name, which the
// report base can use to answer a template variable of the same name with the control's current
// value.
TfrRelatorio_Padrao_Formulas_Zorvanta::TfrRelatorio_Padrao_Formulas_Zorvanta(QWidget *parent)
    : TfrRelatorio_Padrao_Empresa_Zorvanta(parent)
{
    pnFormula = new QFrame(pnRelatorio_Padrao);
    pnFormula->setObjectName(QStringLiteral("pnFormula"));
    auto *barra = new QHBoxLayout(pnFormula);
    barra->setContentsMargins(0, 0, 0, 0);
    lbCODPFOR = new QLabel(QStringLiteral("Plano de fórmulas:"), pnFormula);
    lbCODPFOR->setObjectName(QStringLiteral("lbCODPFOR"));
    edCODPFOR = new TEdit_Codigo_Search_ZorvantA(pnFormula);
    edCODPFOR->setObjectName(QStringLiteral("edCODPFOR"));
    edCODPFOR->SetTypeCodeZorvantA(tcPlanoFormula);
    edCODPFOR->SetDigitos(6);
    edCODPFOR->setFixedWidth(70);
    lbCODPFOR->setBuddy(edCODPFOR);
    pnNOMPFOR = new QLabel(pnFormula);
    pnNOMPFOR->setObjectName(QStringLiteral("pnNOMPFOR"));
    pnNOMPFOR->setFrameShape(QFrame::StyledPanel);
    pnNOMPFOR->setFrameShadow(QFrame::Sunken);
    pnNOMPFOR->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    edCODPFOR->SetPainelDescricao(pnNOMPFOR);
    barra->addWidget(lbCODPFOR);
    barra->addWidget(edCODPFOR);
    barra->addWidget(pnNOMPFOR, 1);

    // The day-based period gives way to whole years. The base's date edits are only hidden, not
    // deleted, so base code that reaches them still finds valid pointers.
    gbData->hide();
    // The host's reference is a yyyymm number, so the division keeps the year: 202403 / 100 gives
    // 2024. With no reference set (0 or less) the current year is used.
    const int ano = hostGlobals().WP_REFERENCIA > 0 ? hostGlobals().WP_REFERENCIA / 100 : QDate::currentDate().year();
    gbAno = new QGroupBox(QStringLiteral(" Exercício "), pnTopo);
    gbAno->setObjectName(QStringLiteral("gbAno"));
    auto *anos = new QHBoxLayout(gbAno);
    auto *lbAnoIni = new QLabel(QStringLiteral("Inicial:"), gbAno);
    lbAnoIni->setObjectName(QStringLiteral("lbAnoIni"));
    edAnoIni = new TEdit_Date_Padrao_QZM(tdAno, gbAno);
    edAnoIni->setObjectName(QStringLiteral("edAnoIni"));
    edAnoIni->setFixedWidth(60);
    edAnoIni->SetData(QDate(ano, 1, 1));
    auto *lbAnoFin = new QLabel(QStringLiteral("Final:"), gbAno);
    lbAnoFin->setObjectName(QStringLiteral("lbAnoFin"));
    edAnoFin = new TEdit_Date_Padrao_QZM(tdAno, gbAno);
    edAnoFin->setObjectName(QStringLiteral("edAnoFin"));
    edAnoFin->setFixedWidth(60);
    // Ties the final year to the initial one, and the next line makes this edit stand for the last
    // day of its year, matching the 31 December that GetPeriodoRelatorio returns.
    edAnoFin->setEditInicial(edAnoIni);
    edAnoFin->SetUltimoDiaAno(true);
    edAnoFin->SetData(QDate(ano, 12, 31));
    anos->addWidget(lbAnoIni);
    anos->addWidget(edAnoIni);
    anos->addWidget(lbAnoFin);
    anos->addWidget(edAnoFin);
    // Position 0 puts the years ahead of whatever the base already laid in pnTopo. The cast counts
    // on the base giving that panel a QHBoxLayout; keep the two in step if the base's layout
    // changes.
    qobject_cast<QHBoxLayout *>(pnTopo->layout())->insertWidget(0, gbAno);

    gbPeriodoAnterior = new QGroupBox(QStringLiteral(" Período anterior "), pnRelatorio_Padrao);
    gbPeriodoAnterior->setObjectName(QStringLiteral("gbPeriodoAnterior"));
    auto *anterior = new QHBoxLayout(gbPeriodoAnterior);
    edPerAntIni = new TEdit_Date_Padrao_QZM(tdData, gbPeriodoAnterior);
    edPerAntIni->setObjectName(QStringLiteral("edPerAntIni"));
    edPerAntIni->setFixedWidth(95);
    edPerAntFin = new TEdit_Date_Padrao_QZM(tdData, gbPeriodoAnterior);
    edPerAntFin->setObjectName(QStringLiteral("edPerAntFin"));
    edPerAntFin->setFixedWidth(95);
    edPerAntFin->setEditInicial(edPerAntIni);
    anterior->addWidget(new QLabel(QStringLiteral("Inicial:"), gbPeriodoAnterior));
    anterior->addWidget(edPerAntIni);
    anterior->addWidget(new QLabel(QStringLiteral("Final:"), gbPeriodoAnterior));
    anterior->addWidget(edPerAntFin);
    anterior->addStretch(1);

    gbNotasExplicativas = new QGroupBox(QStringLiteral(" Notas explicativas "), pnRelatorio_Padrao);
    gbNotasExplicativas->setObjectName(QStringLiteral("gbNotasExplicativas"));
    auto *notas = new QVBoxLayout(gbNotasExplicativas);
    ckNotasExplicativas = new QCheckBox(QStringLiteral("Imprimir notas explicativas"), gbNotasExplicativas);
    ckNotasExplicativas->setObjectName(QStringLiteral("ckNotasExplicativas"));
    notas->addWidget(ckNotasExplicativas);

    // Plan first, then the year and book, then the rest of the options.
    LayoutRelatorio()->insertWidget(1, pnFormula);
    LayoutRelatorio()->addWidget(gbPeriodoAnterior);
    LayoutRelatorio()->addWidget(gbNotasExplicativas);

    // OnClickPopupMenu uses this object without a null test, so it has to exist before a group
    // choice can reach the override.
    inInconsistencias = new TInconsistencias_QZM(this);
    inInconsistencias->setObjectName(QStringLiteral("inInconsistencias"));
}

TfrRelatorio_Padrao_Formulas_Zorvanta::~TfrRelatorio_Padrao_Formulas_Zorvanta() = default;

void TfrRelatorio_Padrao_Formulas_Zorvanta::FormCreate()
{
    // The inherited FormCreate creates ScreenUserConfig, so it must run before the callbacks are
    // registered. Each lambda calls a virtual method, so a screen changes the reaction by
    // overriding it, without registering again.
    TfrRelatorio_Padrao_Empresa_Zorvanta::FormCreate();
    if (ScreenUserConfig) {
        ScreenUserConfig->SetOnAfterAllConfigScreen(edCODEMP, [this](QObject *) { edCODEMPAfterAllConfigScreen(); });
        ScreenUserConfig->SetOnAfterAllConfigScreen(edAnoIni, [this](QObject *) { edAnoIniAfterAllConfigScreen(); });
        ScreenUserConfig->SetOnAfterAllConfigScreen(edAnoFin, [this](QObject *) { edAnoFinAfterAllConfigScreen(); });
    }
}

void TfrRelatorio_Padrao_Formulas_Zorvanta::OnClickPopupMenu(QObject *sender)
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::OnClickPopupMenu(sender);
    inInconsistencias->Clear();
}

bool TfrRelatorio_Padrao_Formulas_Zorvanta::getDetalharParticipante()
{
    // Looks the box up by name because this class does not own one. A screen without such a
    // button, or with it unchecked, gets false.
    auto *box = findChild<QAbstractButton *>(QStringLiteral("ckDetalharParticipante"));
    return box && box->isChecked();
}

void TfrRelatorio_Padrao_Formulas_Zorvanta::edCODEMPAfterAllConfigScreen()
{
    // A blank code is left alone, so no lookup runs when no company was restored.
    if (!edCODEMP->IsBlank())
        edCODEMP->Validar();
}

// Empty on purpose of the base: FormCreate still registers it, and a screen that depends on the
// year overrides it.
void TfrRelatorio_Padrao_Formulas_Zorvanta::edAnoIniAfterAllConfigScreen() {}

void TfrRelatorio_Padrao_Formulas_Zorvanta::edAnoFinAfterAllConfigScreen() {}

int TfrRelatorio_Padrao_Formulas_Zorvanta::GetPlanoFormula() const { return edCODPFOR->ValorInteger(); }

// Years 2023 and 2024 give 01/01/2023 to 31/12/2024, and the report base's GetRefRelatorio then
// yields 202412. The order of the two years is not checked here. When either year is missing the
// result is false and both output arguments keep their old values.
bool TfrRelatorio_Padrao_Formulas_Zorvanta::GetPeriodoRelatorio(QDate &inicial, QDate &final)
{
    const int anoIni = edAnoIni->GetData_Ano();
    const int anoFin = edAnoFin->GetData_Ano();
    if (anoIni <= 0 || anoFin <= 0)
        return false;
    inicial = QDate(anoIni, 1, 1);
    final = QDate(anoFin, 12, 31);
    return true;
}

} // namespace zorv
