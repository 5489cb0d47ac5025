#pragma once
// TfrPlanilhaLancTrocaDatas ("Alterar datas planilha de lançamentos"): the
// dialog in which the user chooses how the dates of the template entries
// listed on the import screen change: a full date, a month ("mm/yyyy") or a
// year ("yyyy"). Confirming hands the text to the opener (signal
// DataAlteracaoConfirmada, "" when the edit is blank); cancelling hands it
// an empty text (DataAlteracaoCancelada): the stored dates stand.

#include "platform/ui/TfrDadosComplementaresPadrao.h"

class QLabel;
class QRadioButton;
class QGroupBox;
class QButtonGroup;

namespace zorv {

class TEdit_Date_Padrao_QZM;

class TfrPlanilhaLancTrocaDatas : public TfrDadosComplementaresPadrao {
    Q_OBJECT
public:
    explicit TfrPlanilhaLancTrocaDatas(QWidget *parent = nullptr);
    ~TfrPlanilhaLancTrocaDatas() override;

    void spConfirmarClick() override;
    void spCancelarClick() override;
    // 0 "Data", 1 "Referência", 2 "Ano".
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The kind and label of the date edit follow the item chosen.
    void rgDatasClick();

    QGroupBox *rgDatas = nullptr;
    QButtonGroup *rgDatasGrupo = nullptr;
    QRadioButton *rbData = nullptr;
    QRadioButton *rbReferencia = nullptr;
    QRadioButton *rbAno = nullptr;
    QLabel *lbDATA = nullptr;
    TEdit_Date_Padrao_QZM *dtDATA = nullptr;

Q_SIGNALS:
    void DataAlteracaoConfirmada(const QString &alteracao);
    void DataAlteracaoCancelada();

protected:
    // An empty or impossible date is refused: "Informe uma data válida."
    bool ExecutarProcesso() override;
    void FormShow() override;
};

void uPlanilhaLancTrocaDatas_Initialization();
void uPlanilhaLancTrocaDatas_Finalization();

} // namespace zorv
