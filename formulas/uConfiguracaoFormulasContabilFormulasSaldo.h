#pragma once
// TfrConfiguracaoFormulasContabilFormulasSaldo: the function dialog of the
// line editor's formula edit (kind tfsContabilFormulasSaldo, masters: the
// plan edit and the line-code edit). The account function (code 156) picks
// chart accounts ("Conta:"); every other function picks lines of the plan
// ("Fórmula:"), never the line being written. Several codes may be chosen
// (F11 adds, Ctrl+F11 clears).

#include "platform/ui/TfrConfiguracaoFormulas_Padrao_QZM.h"

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;

class TfrConfiguracaoFormulasContabilFormulasSaldo : public TfrConfiguracaoFormulas_Padrao_QZM {
    Q_OBJECT
public:
    static constexpr int kFuncaoConta = 156;

    explicit TfrConfiguracaoFormulasContabilFormulasSaldo(QWidget *parent = nullptr);
    ~TfrConfiguracaoFormulasContabilFormulasSaldo() override;

    void cbTipoFormulaChange() override;
    void edCODTPLAExit(bool paraCima);
    // The codes the call will name (the parameter list without the dates).
    QStringList CodigosEscolhidos() const;
    QStringList Parametros() { return CalcularParametrosFormula(); }

    QLabel *lbCODTPLA = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPLA = nullptr;

protected:
    bool PodeAdicionarFormula() override;
    QStringList CalcularParametrosFormula() override;

private:
    bool modoFormula() const { return CodigoFuncao() != kFuncaoConta; }
    bool escolheuPropriaFormula() const;
};

void uConfiguracaoFormulasContabilFormulasSaldo_Initialization();
void uConfiguracaoFormulasContabilFormulasSaldo_Finalization();

} // namespace zorv
