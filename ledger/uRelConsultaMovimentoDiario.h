#pragma once
// TfrRelConsultaMovimentoDiario ("Consulta do Movimento Diário"): the
// debits, credits, movement and balance of one account, day by day over a
// date range, after an "Anterior" line with everything before the first
// date. Movement is debits minus credits and balances are signed as the kept
// balances (debit minus credit); "Saldo negativo em vermelho" draws negative
// balances in red. The list can be printed.

#include "platform/report/TfrRelConsulta_Empresa_Conta_Padrao.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QTreeWidgetItem;

namespace zorv {

class TContasPlanosMGR;
class TEdit_Date_Padrao_QZM;
class TListView_Padrao_QZM;
class TfrStatusProcesso;
struct TCanvasGrid;

class TfrRelConsultaMovimentoDiario : public TfrRelConsulta_Empresa_Conta_Padrao {
    Q_OBJECT
public:
    explicit TfrRelConsultaMovimentoDiario(QWidget *parent = nullptr);
    ~TfrRelConsultaMovimentoDiario() override;

    // --- virtual slots ------------------------------------------------------------------
    void AfterAddButtons() override;
    QString getTituloRelatorio() override;
    ReportDefinition GetDefinicaoRelatorio() override;

    // --- handlers ---------------------------------------------------------------------------
    void edCODEMPEnter() override;
    void edCODEMPExit() override;
    void edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos) override;
    void edCODCTAExit() override;
    void edCODCTAAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos) override;
    void edCODCTABeforeSearch() {}
    void spConsultaClick();
    void spPreviaImpressaoClick(QObject *sender) override;
    void frxUserDataSetGetValue(const QString &name, QVariant &value) override;
    void spFiliaisClick() override;
    void spFiliaisMouseEnter();
    void lvMovDiarioCustomDrawSubItem(TListView_Padrao_QZM &lista, QTreeWidgetItem *item, int subItem,
                                      TCanvasGrid &canvas, QString &texto);
    void SetExecutar(bool executar) { FExecutar = executar; }
    // Enables (or disables) the outputs.
    void HabilitarImpressao(bool habilita);

    TContasPlanosMGR *ContasPlanosDAO() const { return FContasPlanosDAO.get(); }

    // --- controls ---------------------------------------------------------------------------
    QLabel *lbCODTER = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTER = nullptr;
    QLabel *pnNomeTer = nullptr;
    QToolButton *spConsultaCodTer = nullptr;
    QGroupBox *rgContabilizacao = nullptr;
    QRadioButton *rbFiscal = nullptr;
    QRadioButton *rbSocietaria = nullptr;
    QLabel *lbDATINI = nullptr;
    TEdit_Date_Padrao_QZM *edDATINI = nullptr;
    QLabel *lbDATFIN = nullptr;
    TEdit_Date_Padrao_QZM *edDATFIN = nullptr;
    QCheckBox *ckMovimento = nullptr;
    QCheckBox *ckSaldoNegativo = nullptr;
    TListView_Padrao_QZM *lvMovDiario = nullptr;
    QToolButton *spConsulta = nullptr;
    // The company's search button of the base (it opens the company lookup).
    QToolButton *spConsulta_Empresas = nullptr;
    QToolButton *spConsulta_Conta = nullptr;      // the account search button of the base

    bool FExecutar = false;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormKeyDown(QKeyEvent *event) override;

private:
    void montaPainelOpcoes();
    void SetValues();
    bool eventFilter(QObject *watched, QEvent *event) override;

    std::unique_ptr<TContasPlanosMGR> FContasPlanosDAO;
    TfrStatusProcesso *FProc = nullptr;
};

void uRelConsultaMovimentoDiario_Initialization();
void uRelConsultaMovimentoDiario_Finalization();

} // namespace zorv
