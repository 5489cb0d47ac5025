#pragma once
// TfrLanPlanilhaRateios ("Rateio de contas"): splits one side of the
// template entry being typed into cost-centre shares, one share at a time,
// with the list of the side's shares, their values and percentages.
//
// It never writes to the database: the shares are rows of the template
// entry manager's split manager for the side the opener selected
// (TLancamentoPlanilhaMGR::getCentroCusto) and reach the table when the
// template entry is confirmed.
//
// Parameters (by position): [0] the template entry manager, [1] the
// template code edit (its cost-centre plan), [2] the debit account edit,
// [3] the credit account edit, [4] the value edit (the value V the shares
// must reach), [5] the key edit.
//
// Values follow the split rule (platform/accounting/RegraRateio.h) with the
// template tolerance of 0.01: after the entry's value changed, the shares
// are redone from their percentages in cents; closing within 0.01 of V
// lets the last share absorb the difference; outside it the user is asked
// whether to keep the shares as they are. With V = 0 there is nothing to
// split and the screen does not open.

#include "entries/TLancamentoCCPlanilhaMGR.h"
#include "entries/TLancamentoPlanilhaMGR.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"

#include <QPointer>

class QLabel;
class QTreeWidget;

namespace zorv {

class TComboBox_Padrao_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TEdit_Numerico_Padrao_QZM;

class TfrLanPlanilhaRateios : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrLanPlanilhaRateios(QWidget *parent = nullptr);
    ~TfrLanPlanilhaRateios() override;

    // Refuses (EZorvanta, the launcher shows it and drops the screen) when
    // the value is 0, before anything is bound or divided.
    void SetListaObj(const TListaObj &lista) override;

    void setDadosRateio();
    // Rebuilds the list and the totals (redoing the shares when the entry's
    // value differs from the stored one).
    void setConsulta();
    // The current share into the edits.
    void SetRegistro();
    // Sum of the shares' values.
    Currency getValTotCC() const;
    // What the percentage edit proposes: the rest up to 100 % for a new
    // share, the share's own percentage otherwise.
    Currency getPercentual() const;
    // The value of the percentage typed (0 for 0 %).
    Currency getValorCalculado() const;
    // The value V the shares must reach.
    Currency Valor() const { return FValor; }
    // Percentage points missing from 100 after rounding (0 until the list is built).
    Currency DifArred() const { return FDifArred; }
    TLancamentoCCPlanilhaMGR *Rateios() const { return FRateioDAO.data(); }

    void edCODTPCCEnter();
    void edPERCENTUALEnter();
    void edPERCENTUALExit();
    void FieldsContainerAfterLoadFields();

    // --- controls ----------------------------------------------------------------
    QLabel *lbCODPLANILHA = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPLANILHA = nullptr;
    QLabel *lbCODCENTRO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCENTRO = nullptr;
    QLabel *lbCHAVE = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCHAVE = nullptr;
    QLabel *lbDEBCRE = nullptr;
    TComboBox_Padrao_QZM *cbDEBCRE = nullptr;
    QLabel *lbCODTPLA = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPLA = nullptr;
    QLabel *lbCODTPCC = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPCC = nullptr;
    QLabel *pnCODTPCC = nullptr;
    QLabel *lbPERCENTUAL = nullptr;
    TEdit_Numerico_Padrao_QZM *edPERCENTUAL = nullptr;
    QLabel *lbVALOR = nullptr;
    TEdit_Numerico_Padrao_QZM *edVALOR = nullptr;
    QTreeWidget *lvRateios = nullptr;
    QLabel *lbTotal = nullptr;
    TEdit_Numerico_Padrao_QZM *edTotalVlr = nullptr;
    TEdit_Numerico_Padrao_QZM *edTotalPerc = nullptr;

protected:
    void FormCloseQuery(bool &canClose) override;
    void FormClose() override;

private:
    Currency valorDaTela() const;
    bool ehUltimaParcela() const;
    void recalculaSeValorMudou();
    void liberaRateios();

    TListaObj FListaObj;
    QPointer<TLancamentoPlanilhaMGR> FLancamentoDAO;
    QPointer<TLancamentoCCPlanilhaMGR> FRateioDAO;
    int FLado = 0;
    int FPlanoCentros = 0;
    Currency FValor;
    Currency FDifArred;
};

// Unit registration (the module's unit table calls these).
void uLanPlanilhaRate_Initialization();
void uLanPlanilhaRate_Finalization();

} // namespace zorv
