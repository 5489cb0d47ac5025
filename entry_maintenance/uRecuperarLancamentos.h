#pragma once
// TfrRecuperarLancamentos: "Recuperação de lançamentos". Asks for a company,
// a period and whether the period is of the entry date or of the deletion
// date, and opens the trash query (TfrConsultaLixeiraLancamento) on them,
// with this screen as owner. It stays open afterwards, so the user can open
// the trash again for another period.
//
// Confirming runs the process steps of TfrProcesso_Padrao_QZM:
// PodeIniciarProcesso refuses an empty or unknown company and a final date
// before the initial one ("Referencia inicial não pode ser maior que a
// final", information); Processo opens the trash query with
//   [0] TString_Padrao_QZM  the company code (owned by the list)
//   [1] TDateTime_QZM       the initial date (owned by the list)
//   [2] TDateTime_QZM       the final date (owned by the list)
//   [3] integer             rgFiltrar's index: 0 entry dates, 1 deletion dates
// The list owns the three boxes, so whichever side lets go of them last
// frees them, once. Opened from the entry screen's menu without parameters.

#include "platform/ui/TfrProcesso_Padrao_QZM.h"

class QLabel;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;
class TRadioGroup_Padrao_QZM;

class TfrRecuperarLancamentos : public TfrProcesso_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrRecuperarLancamentos(QWidget *parent = nullptr);
    ~TfrRecuperarLancamentos() override;

    QLabel *lbCODEMP = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODEMP = nullptr;
    QLabel *pnNOMEMP = nullptr;
    QLabel *lbDATINI = nullptr;
    TEdit_Date_Padrao_QZM *edDATINI = nullptr;
    QLabel *lbDATFIN = nullptr;
    TEdit_Date_Padrao_QZM *edDATFIN = nullptr;
    TRadioGroup_Padrao_QZM *rgFiltrar = nullptr;

protected:
    void CreateDAO() override {}
    void SelectProcesso() override {}
    bool PodeIniciarProcesso() override;
    bool GetPerguntaConfirmaProcesso() override { return false; }
    void Processo() override;
    void FormShow() override;
};

void uRecuperarLancamentos_Initialization();
void uRecuperarLancamentos_Finalization();

} // namespace zorv
