/*
 * Adds one code edit to the base formula-configuration screen and turns what is picked there, plus
 * an optional period, into the formula's parameter list. The current mode decides whether the edit
 * searches formula lines or chart accounts. In formula mode the line being edited may not refer to
 * itself, which is checked on leaving the edit and again before the formula is added.
 */
#include "formulas/uConfiguracaoFormulasContabilFormulasSaldo.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace zorv {

TfrConfiguracaoFormulasContabilFormulasSaldo::TfrConfiguracaoFormulasContabilFormulasSaldo(QWidget *parent)
    : TfrConfiguracaoFormulas_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConfiguracaoFormulasContabilFormulasSaldo"));
    auto *linha = new QHBoxLayout(pnParametros);
    linha->setContentsMargins(0, 0, 0, 0);
    edCODTPLA = new TEdit_Codigo_Search_ZorvantA(pnParametros);
    edCODTPLA->setObjectName(QStringLiteral("edCODTPLA"));
    edCODTPLA->SetMultiSelecao(true);
    edCODTPLA->SetAceitaRetornoNulo(true);
    lbCODTPLA = new QLabel(QStringLiteral("Fórmula:"), pnParametros);
    lbCODTPLA->setObjectName(QStringLiteral("lbCODTPLA"));
    lbCODTPLA->setBuddy(edCODTPLA);
    linha->addWidget(lbCODTPLA);
    linha->addWidget(edCODTPLA);
    linha->addStretch(1);
    // Without a formula edit there is no plan or chart to narrow the search, and the
    // self-reference check answers false.
    if (FEditFormula) {
        edCODTPLA->SetEditMaster(qobject_cast<TEdit_Codigo_Search_QZM *>(FEditFormula->EditMaster(0)));
        edCODTPLA->SetCodigoPlanoContas(FEditFormula->PlanoContas());
    }
    connect(edCODTPLA, &TEdit_Codigo_Search_QZM::OnExit, this,
            [this](TExitKind k) { edCODTPLAExit(k == TExitKind::BackTab || k == TExitKind::Up); });
    SelecionaFuncao(kFuncaoConta);
    // Called directly so that the search type and label are set even if selecting the function
    // raised no change.
    cbTipoFormulaChange();
}

TfrConfiguracaoFormulasContabilFormulasSaldo::~TfrConfiguracaoFormulasContabilFormulasSaldo() = default;

void TfrConfiguracaoFormulasContabilFormulasSaldo::cbTipoFormulaChange()
{
    TfrConfiguracaoFormulas_Padrao_QZM::cbTipoFormulaChange();
    if (!edCODTPLA)
        return;
    if (modoFormula()) {
        edCODTPLA->SetTipoCodigo(tcFormulaPlanoFormula);
        edCODTPLA->SetCampoRetorno(QStringLiteral("BDCODFOR"));
        lbCODTPLA->setText(QStringLiteral("Fórmula:"));
    } else {
        edCODTPLA->SetTipoCodigo(tcContasPlanoContas);
        edCODTPLA->SetCampoRetorno(QStringLiteral("BDCODTPLA"));
        lbCODTPLA->setText(QStringLiteral("Conta:"));
    }
}

bool TfrConfiguracaoFormulasContabilFormulasSaldo::escolheuPropriaFormula() const
{
    if (!modoFormula() || !FEditFormula)
        return false;
    const int linha = FEditFormula->ValorMaster(1);
    return linha > 0 && edCODTPLA->ValorInteger() == linha;
}

// Leaving backwards gives no warning, so the user can go back freely; PodeAdicionarFormula still
// refuses the choice later.
void TfrConfiguracaoFormulasContabilFormulasSaldo::edCODTPLAExit(bool paraCima)
{
    if (paraCima || edCODTPLA->ValorInteger() <= 0 || !escolheuPropriaFormula())
        return;
    DlgWarOk(QStringLiteral("Não é permitido a seleção da própria fórmula!"));
    edCODTPLA->setFocus();
}

bool TfrConfiguracaoFormulasContabilFormulasSaldo::PodeAdicionarFormula()
{
    if (!escolheuPropriaFormula())
        return true;
    DlgWarOk(QStringLiteral("Não é permitido a seleção da própria fórmula!"));
    edCODTPLA->setFocus();
    return false;
}

// A single code wins over the multiple selection. Otherwise "3,7" becomes two items, and skipping
// empty parts makes no selection an empty list instead of one blank item.
QStringList TfrConfiguracaoFormulasContabilFormulasSaldo::CodigosEscolhidos() const
{
    if (edCODTPLA->ValorInteger() > 0)
        return {QString::number(edCODTPLA->ValorInteger())};
    return edCODTPLA->GetSQLMultiSelectInteger().split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Codes come first and the dates last: codes 3 and 7 with a period give 3, 7, start, end.
QStringList TfrConfiguracaoFormulasContabilFormulasSaldo::CalcularParametrosFormula()
{
    QStringList p = CodigosEscolhidos();
    if (PeriodoDefinido())
        p << DataFormula(edDataInicial->GetData()) << DataFormula(edDataFinal->GetData());
    return p;
}

void uConfiguracaoFormulasContabilFormulasSaldo_Initialization()
{
    RegisterClass<TfrConfiguracaoFormulasContabilFormulasSaldo>(
        QStringLiteral("TfrConfiguracaoFormulasContabilFormulasSaldo"));
}

void uConfiguracaoFormulasContabilFormulasSaldo_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrConfiguracaoFormulasContabilFormulasSaldo"));
}

} // namespace zorv
