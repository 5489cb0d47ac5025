#pragma once
// TfrRelConsultaSaldo ("Consulta Saldos do Período"): the previous balance,
// debits, credits, movement and current balance of one account over a date
// range, in five fields, through the product's balance procedure
// (TSP_Retorna_Saldo): balances in the account's own sign, the movement the
// current balance less the previous one. Nothing is printed.

#include "platform/report/TfrRelConsulta_Empresa_Conta_Padrao.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace zorv {

class TEdit_Date_Padrao_QZM;
class TSP_Retorna_Saldo;

class TfrRelConsultaSaldo : public TfrRelConsulta_Empresa_Conta_Padrao {
    Q_OBJECT
public:
    explicit TfrRelConsultaSaldo(QWidget *parent = nullptr);
    ~TfrRelConsultaSaldo() override;

    void AfterAddButtons() override;

    // --- handlers ---------------------------------------------------------------------------
    void edCODEMPExit() override;
    void edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos) override;
    void edCODCTAExit() override;
    void edCODCTAAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos) override;
    void edCODCTAChange();
    void edCODCTABeforeSearch() {}
    void pHabilitaParticipante(bool limpar);
    // Runs the query (leaving "Ignora zeramento:").
    void ckIgnZeroExit();
    void spConsultarClick();

    // --- controls ---------------------------------------------------------------------------
    QLabel *lbPartIni = nullptr;
    TEdit_Codigo_Search_ZorvantA *edParticipante = nullptr;
    QLabel *pnPartIni = nullptr;
    QToolButton *spPartIni = nullptr;
    QGroupBox *rgContabilizacao = nullptr;
    QRadioButton *rbFiscal = nullptr;
    QRadioButton *rbSocietaria = nullptr;
    TEdit_Date_Padrao_QZM *edDataInicial = nullptr;
    TEdit_Date_Padrao_QZM *eddataFinal = nullptr;
    QCheckBox *ckIgnZero = nullptr;
    QLabel *edSaldoAnt = nullptr;
    QLabel *edDebito = nullptr;
    QLabel *edCredito = nullptr;
    QLabel *edMovimento = nullptr;
    QLabel *edSaldoAtu = nullptr;
    QToolButton *spConsultar = nullptr;

protected:
    void FormShow() override;

private:
    void montaPainel();

    std::unique_ptr<TSP_Retorna_Saldo> FRetornaSaldo;
};

void uRelConsultaSaldo_Initialization();
void uRelConsultaSaldo_Finalization();

} // namespace zorv
