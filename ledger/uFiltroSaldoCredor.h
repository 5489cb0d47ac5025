#pragma once
// TfrFiltroSaldoCredor ("Saldo devedor ou credor de contas"): the company,
// the period, one analytic account, the book and the sign presentation of
// the query of the days on which the account's balance runs against its
// nature. Its process does nothing: the end step opens
// "TfrConsultaSaldoCredor" with [company edit, initial date edit, final
// date edit, account edit, sign presentation, book] (the controls
// themselves, read again at every reload). Leaving the sign presentation
// runs it. The filter checks nothing of its own: an empty account lists
// no day.

#include "platform/ui/ControlExit.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"

class QLabel;

namespace zorv {

class TContasPlanosMGR;
class TEdit_Date_Padrao_QZM;
class TRadioGroup_Padrao_QZM;

class TfrFiltroSaldoCredor : public TfrProcesso_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrFiltroSaldoCredor(QWidget *parent = nullptr);
    ~TfrFiltroSaldoCredor() override;

    void rgSinaisExit();
    void SetFocus();

    QLabel *lbDATINI = nullptr;
    TEdit_Date_Padrao_QZM *edDATINI = nullptr;
    QLabel *lbDATFIN = nullptr;
    TEdit_Date_Padrao_QZM *edDATFIN = nullptr;
    QLabel *lbCODCTAINI = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCTAINI = nullptr;
    QLabel *pnCODCTAINI = nullptr;
    TRadioGroup_Padrao_QZM *rgContabilizacao = nullptr;
    TRadioGroup_Padrao_QZM *rgSinais = nullptr;

    TContasPlanosMGR *FContasPlanosDAO = nullptr;

protected:
    void CreateDAO() override;
    bool GetPerguntaConfirmaProcesso() override { return false; }
    void ChamaProcesso() override { TfrProcesso_Empresa_Padrao_QZM::ChamaProcesso(); }
    void SelectProcesso() override { TfrProcesso_Empresa_Padrao_QZM::SelectProcesso(); }
    void Processo() override {}
    void FimProcesso() override;
    void PosicionaFocus() override;
};

void uFiltroSaldoCredor_Initialization();
void uFiltroSaldoCredor_Finalization();

} // namespace zorv
