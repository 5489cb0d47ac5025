#pragma once
// TfrConsultaSaldosPadrao ("Consulta Saldos Padrão"): the parent of the
// balance inquiries of one account of one company. It holds the balance
// calculator (FSaldos, TSaldosDAO), the account edit, the balance options and
// the selections menu ("Seleções": cost centres, currencies, formulas), and
// BuscaSaldos, which hands the common options to the calculator and runs
// it. Its children add the period and show the result.
//
// "» Centro Custos" opens the company's cost-centre chooser; the choice is
// marked (and honoured by the calculator) while some but not every centre is
// ticked. "» Moedas" opens the host's currency selection; this system keeps
// no currency selection of its own, so none is ever marked and amounts stay
// in the books' currency. "» Fórmulas" has no effect.

#include "platform/report/TfrRelatorio_Empresa_Padrao_QZM.h"

#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QMenu;

namespace zorv {

class TSaldosDAO;
class TfrConsultaSaldosPadrao;

// Whether the user has a currency selection marked: this system keeps none
// (amounts stay in the books' currency), so never.
struct TUtilMoedas {
    static bool GetExisteSelecaoMoedas() { return false; }
};

// Whether a balance screen has a cost-centre selection marked ("» Centro
// Custos" with some but not every centre ticked). The two numbers are kept
// for the callers that pass them (0, 0).
struct TUtilCentrosCusto {
    static bool GetExisteSelecaoCentros(const TfrConsultaSaldosPadrao *tela, int, int);
};

class TfrConsultaSaldosPadrao : public TfrRelatorio_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaSaldosPadrao(QWidget *parent = nullptr);
    ~TfrConsultaSaldosPadrao() override;

    // Hands the company, the account and the options to the calculator, in
    // that order, and runs CalculaSaldos.
    virtual void BuscaSaldos();

    // Whether a cost-centre selection is marked.
    bool GetExisteSelecaoCentros() const;

    void spSelecoesClick();
    void Moedas1Click();
    void CentroCustos1Click();
    void Frmulas1Click() {}
    // Red while a selection is marked, black otherwise.
    void AtualizaSelecoes();

    TSaldosDAO *Saldos() const { return FSaldos.get(); }

    // --- controls ---------------------------------------------------------------------------
    QLabel *lbConta = nullptr;
    TEdit_Codigo_Search_ZorvantA *edConta = nullptr;
    QLabel *pnConta = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QCheckBox *ckIgnoraZera = nullptr;
    QCheckBox *ckSomaFormulas = nullptr;
    QToolButton *spSelecoes = nullptr;
    QMenu *pmSelecoes = nullptr;
    QAction *CentroCustos1 = nullptr;
    QAction *Moedas1 = nullptr;
    QAction *Frmulas1 = nullptr;

protected:
    void FormCreate() override;
    void FormClose() override;
    // The common options into the calculator (what BuscaSaldos hands it).
    void PassaOpcoes();
    // The row of the period's edits, under the account.
    QFrame *PainelPeriodo() const { return m_periodo; }

    std::unique_ptr<TSaldosDAO> FSaldos;

private:
    QFrame *m_periodo = nullptr;
};

void uConsultaSaldosPadrao_Initialization();
void uConsultaSaldosPadrao_Finalization();

} // namespace zorv
