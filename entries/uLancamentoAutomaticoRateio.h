#pragma once
// TfrLancamentoAutomaticoRateio ("Lançamentos de rateio"): splits one side
// (debit or credit) of one part (provision or instalments) of an automatic
// entry into cost-centre shares. Rows are typed in the upper edits and
// listed in the insert grid.
//
// It never writes to the database: the shares are the rows of the side's
// in-memory manager that the automatic entry screen passes, and they reach
// the table when the automatic entry is saved (the managers are its
// aggregates).
//
// Parameters (by position): [0] the automatic-entry manager, [1] the side's
// apportionment manager, whose FDados says company, key, account, side,
// part, the value V on the opener's screen (FValor) and the stored one
// (FValorOriginal).
//
// Cents follow the split rule (platform/accounting/RegraRateio.h) that
// posting uses too. When V differs from the stored value, the shares are
// redone from their percentages on opening. Closing has no tolerance: it is
// allowed when the values reach V exactly or the percentages reach exactly
// 100 (the last share then takes the whole difference); an empty side closes
// unless the company requires apportionment for a non-participant account.

#include "entries/TZORV_EMP_TLAN_AUTOCCMGR.h"
#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"
#include "entries/LancamentoAutomatico.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/TfrCadastro_Padrao_Grid.h"

#include <QHash>
#include <QPointer>

class QLabel;

namespace zorv {

class TCentros_TPCCMGR;
class TComboBox_Padrao_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TEdit_Numerico_Padrao_QZM;

class TfrLancamentoAutomaticoRateio : public TfrCadastro_Padrao_Grid {
    Q_OBJECT
public:
    explicit TfrLancamentoAutomaticoRateio(QWidget *parent = nullptr);
    ~TfrLancamentoAutomaticoRateio() override;

    // Refuses (EZorvanta: the launcher shows it and drops the screen) a
    // missing manager or a value of 0, before anything is bound.
    void SetListaObj(const TListaObj &lista) override;

    // The header edits from the side's data.
    void setDadosRateio();
    // Sum of BDPERCENTUAL (prPercent) or BDVALOR of the side's rows.
    Currency getValTotCC(bool prPercent) const;
    // The greatest BDORDEM plus 1 (1 when there is no row).
    int getNovaOrdem() const;
    // What the percentage edit proposes: a new row's own value's percentage
    // while the value edit has the focus, else what is still free; a loaded
    // row's own percentage.
    Currency getPercentual() const;
    // The value of the percentage typed (0 for 0 %).
    Currency getValorCalculado() const;
    // Totals, and first (prRecalcula) the shares redone from their
    // percentages when V differs from the stored value.
    void setConsulta(bool prRecalcula);
    // The current row into the edits.
    void SetRegistro();

    // The value V the shares must reach.
    Currency Valor() const { return FDadosCC.FValor; }
    // Percentage points missing from 100 after rounding.
    Currency DifArred() const { return FDifArred; }
    TZORV_EMP_TLAN_AUTOCCMGR *Rateios() const { return FLancamentoCCDAO.data(); }
    // The cost centre's name (the grid's name column).
    QString NomeCentro(int tpcc);

    // --- controls ----------------------------------------------------------------
    QLabel *lbCODEMP = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODEMP = nullptr;
    QLabel *pnDESCEMP = nullptr;
    QLabel *lbCHAVE = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCHAVE = nullptr;
    QLabel *lbDEBCRE = nullptr;
    TComboBox_Padrao_QZM *cbDEBCRE = nullptr;
    QLabel *lbProvPag = nullptr;
    TComboBox_Padrao_QZM *cbProvPag = nullptr;
    QLabel *lbCODTPLA = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPLA = nullptr;
    QLabel *pnCODTPLA = nullptr;
    QLabel *lbCODCENTRO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCENTRO = nullptr;
    QLabel *lbORDEMCC = nullptr;
    TEdit_Numerico_Padrao_QZM *edORDEMCC = nullptr;
    QLabel *lbCODTPCC = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPCC = nullptr;
    QLabel *pnCODTPCC = nullptr;
    QLabel *lbVALOR = nullptr;
    TEdit_Numerico_Padrao_QZM *edVALOR = nullptr;
    QLabel *lbPERCENTUAL = nullptr;
    TEdit_Numerico_Padrao_QZM *edPERCENTUAL = nullptr;
    QLabel *lbTotal = nullptr;
    TEdit_Numerico_Padrao_QZM *edTotalVlr = nullptr;
    TEdit_Numerico_Padrao_QZM *edTotalPerc = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void FormCloseQuery(bool &canClose) override;
    void FormClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edORDEMCCEnter();
    void edORDEMCCExit();
    void edCODTPCCEnter();
    void edCODTPCCExit();
    void edPERCENTUALEnter();
    void edPERCENTUALExit();
    void FieldsContainerAfterLoadFields();
    bool ehUltimaLinha() const;
    bool ordemExiste(int ordem) const;
    void liberaRateios();

    QPointer<TZORV_EMP_TLAN_AUTOMGR> FLancamentoDAO;
    QPointer<TZORV_EMP_TLAN_AUTOCCMGR> FLancamentoCCDAO;
    TDadosLancAutoCC FDadosCC;
    TCentros_TPCCMGR *FCentrosDAO = nullptr;
    int FPlanoCentros = 0;
    Currency FDifArred;
    QHash<int, QString> FNomesCentros;
    bool FLiberado = false;
    bool FDestruindo = false;
};

// Unit registration (the module's unit table calls these).
void uLancamentoAutomaticoRateio_Initialization();
void uLancamentoAutomaticoRateio_Finalization();

} // namespace zorv
