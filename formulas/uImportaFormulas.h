#pragma once
// TfrImportaFormulas: "Importa contas do plano de contas e transforma em
// fórmulas". Created directly as a child of the line editor (quadro 0) or of
// a monthly-statement editor (its quadro) with the chart, the plan and the
// quadro; the accounts between the initial and the final one, of the levels
// chosen, become lines of the plan through ZORV_SP_IMPORTAFORMULA, in one
// transaction. Its unit registers nothing.

#include "platform/ui/TfrProcesso_Padrao_QZM.h"

class QGroupBox;
class QLabel;
class QSpinBox;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;

class TfrImportaFormulas : public TfrProcesso_Padrao_QZM {
    Q_OBJECT
public:
    TfrImportaFormulas(QWidget *owner, int planoContas, int plano, int quadro);
    ~TfrImportaFormulas() override;

    int PlanoContas() const { return FPlanoContas; }
    int Plano() const { return FPlano; }
    int Quadro() const { return FQuadro; }
    // Lines made by the last run.
    int LinhasImportadas() const { return FLinhasImportadas; }

    QLabel *lbCODPLAPADRAO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPLAPADRAO = nullptr;
    QLabel *pnNomPlano = nullptr;
    QLabel *lbContaInicial = nullptr;
    TEdit_Codigo_Search_ZorvantA *edContaInicial = nullptr;
    QLabel *pnNomContaInicial = nullptr;
    QLabel *lbContaFinal = nullptr;
    TEdit_Codigo_Search_ZorvantA *edContaFinal = nullptr;
    QLabel *pnNomContaFinal = nullptr;
    QGroupBox *gbNiveis = nullptr;
    QSpinBox *edNivelIni = nullptr;
    QSpinBox *edNivelFim = nullptr;

    void edContaInicialExit();
    void edContaFinalExit();

protected:
    void SelectProcesso() override;
    void FimProcesso() override;
    bool GetPerguntaConfirmaProcesso() override { return false; }
    bool CloseAfterExecute() override { return true; }
    bool ExecutaBaixaTarefa() override { return true; }

private:
    void montaPainelPlano();
    void montaPainelContas();
    void montaPainelNiveis();
    QString classificacao(TEdit_Codigo_Search_ZorvantA *edit) const;
    // The classification of an account of the chart, through an account row.
    QString classificacaoDaConta(int conta);

    int FPlanoContas = 0;
    int FPlano = 0;
    int FQuadro = 0;
    int FLinhasImportadas = 0;
};

// Created directly from the class: the unit registers nothing.
void uImportaFormulas_Initialization();
void uImportaFormulas_Finalization();

} // namespace zorv
