#pragma once
// TfrLancamentoOrcamento ("Orçamentos"): the budget of a company typed one
// account at a time: for a year, an analytic account and optionally a cost
// centre, twelve monthly amounts for the fiscal book, the corporate book or
// both ("Ambas").
//
// While a new row is typed, leaving a month copies its amount into every
// later month (January to November), and saving checks the duplicate rule:
// for one company, year, account and cost centre either one row for both
// books or at most one row per book. Editing a stored row does neither.
//
// Its search is the budget query (TfrConsultaLancOrcamento), which may hand
// back a cost centre and a book (FCODTPCCLanc, FContabilizacaoLanc,
// FBuscaCCLanc); they are applied each time this screen becomes active.

#include "platform/ui/ControlExit.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"

#include <QPointer>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;

namespace zorv {

class TComboBox_Padrao_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;
class TEdit_Numerico_Padrao_QZM;
class TZORV_EMPRESAS_TORCMGR;

class TfrLancamentoOrcamento : public TfrDigitacao_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrLancamentoOrcamento(QWidget *parent = nullptr);
    ~TfrLancamentoOrcamento() override;

    // The month captions, January first.
    static const QStringList &NomesMeses();

    // Handlers (public so tests can name them).
    void ContainerOrcamentoValidateOK(TFieldsContainer &sender, bool &inconsistente);
    void ContainerOrcamentoBeforePost(TFieldsContainer &sender, bool &abortar);
    void ContainerOrcamentoAfterConfirmation(TFieldsContainer &sender);
    // The exit of the months January to November.
    void pPreencheValor(TEdit_Numerico_Padrao_QZM *mes);
    void pControlaComponentesCC();
    void edCODEMPExit(TExitKind how);
    void edANOExit(TExitKind how);
    void cbCONTABILIZACAOExit(TExitKind how);

    // The company's cost-centre plan (0: none) and chart.
    int PlanoCentros() const;
    int PlanoContas() const;

    QLabel *lbCODEMP = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODEMP = nullptr;
    QLabel *pnDESCEMP = nullptr;
    QLabel *lbANO = nullptr;
    TEdit_Date_Padrao_QZM *edANO = nullptr;
    QLabel *lbCONTABILIZACAO = nullptr;
    TComboBox_Padrao_QZM *cbCONTABILIZACAO = nullptr;
    QLabel *lbCODTPCC = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPCC = nullptr;
    QLabel *pnCCD = nullptr;
    QGroupBox *gbDetalhe = nullptr;
    QLabel *lbCODTPLA = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPLA = nullptr;
    QLabel *pnDebito = nullptr;
    QLabel *lbContaRedutora = nullptr;
    QCheckBox *ckContaRedutora = nullptr;
    QLabel *imInfoContaRedutora = nullptr;
    std::array<QLabel *, 12> lbMES{};
    std::array<TEdit_Numerico_Padrao_QZM *, 12> edMES{};
    TEdit_Numerico_Padrao_QZM *edMES01 = nullptr;
    TEdit_Numerico_Padrao_QZM *edMES12 = nullptr;
    // The fields container under the name the handlers use.
    TFieldsContainer *ContainerOrcamento = nullptr;

    QPointer<TZORV_EMPRESAS_TORCMGR> FOrcamentoDAO;

    // Handed over by the budget query.
    int FCODTPCCLanc = 0;
    bool FBuscaCCLanc = false;
    int FContabilizacaoLanc = 0;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void FormKeyDown(QKeyEvent *event) override;
    void OnActivate() override;

private:
    void montaCabecalho();
    void montaDetalhe();
    void focaCentroCusto();
};

void uLancamentoOrcamento_Initialization();
void uLancamentoOrcamento_Finalization();

} // namespace zorv
