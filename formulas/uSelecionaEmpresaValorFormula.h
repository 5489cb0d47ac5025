#pragma once
// TfrSelecionaEmpresaValorFormula ("Seleciona empresa para visualizar o
// valor da fórmula"): company, branches and period for evaluating a formula
// plan; fills the opener's TFiltroConsulta on confirmation (on cancel its
// companies are emptied).
//
// SetListaObj: [0] the filter; [1] a code-search edit whose text is the
// caption (remembered as the screen-name holder) or a TString_QZM; [2]
// (optional) the chart the company must be on (TInteger_QZM, 0: any) or,
// for the incorporation preparation, a company edit whose company is taken
// and locked.

#include "platform/accounting/TFiltroConsulta.h"
#include "platform/ui/TfrDadosComplementaresPadrao.h"

#include <QPointer>

class QLabel;
class QToolButton;

namespace zorv {

class TEdit_Codigo_Search_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;
class TFiltroConsulta;
class TSelecionaFiliais_QZM;

class TfrSelecionaEmpresaValorFormula : public TfrDadosComplementaresPadrao {
    Q_OBJECT
public:
    explicit TfrSelecionaEmpresaValorFormula(QWidget *parent = nullptr);
    ~TfrSelecionaEmpresaValorFormula() override;

    void SetListaObj(const TListaObj &lista) override;
    void spCancelarClick() override;

    int PlanoContasAceito() const { return FPlanoContas; }
    TFiltroConsulta *Filtro() const { return FFiltro.data(); }

    void edCODEMPExit();
    void spFiliaisClick();

    TEdit_Codigo_Search_ZorvantA *edCODEMP = nullptr;
    QLabel *pnNOMEMP = nullptr;
    QToolButton *spFiliais = nullptr;
    TEdit_Date_Padrao_QZM *edDataInicial = nullptr;
    TEdit_Date_Padrao_QZM *edDataFinal = nullptr;
    TSelecionaFiliais_QZM *SelecionaFiliais = nullptr;

protected:
    bool ExecutarProcesso() override;
    void ProcessoConfirma() override;

private:
    // The company is on the accepted chart (any when none is set).
    bool planoAceito();

    QPointer<TFiltroConsulta> FFiltro;
    QPointer<TEdit_Codigo_Search_QZM> FEditNomeTela;
    int FPlanoContas = 0;
};

void uSelecionaEmpresaValorFormula_Initialization();
void uSelecionaEmpresaValorFormula_Finalization();

} // namespace zorv
