#pragma once
// TfrCadFormulasPlanoFormulas ("Cadastro de fórmulas"): types the lines of a
// formula plan (ZORV_BASE_TFORMULA_TPFO) one by one.
//
// Parameters (SetListaObj, by length): 1 = [plan]; 2 = [plan, line] (the
// owner is the line query, refreshed after the save); 5 = [the query, plan,
// classification, type, nature] for a new line beside the query's row.
//
// Saving (spOK, Page Down, or leaving the last edit forwards) checks the line's rules (formulas/
// uCadFormulasPlanoFormulas_Gravacao.h), both formula texts through the
// evaluator (the first mistake is shown with its position) and inactive
// participants, then writes the line, its participants and, for a title
// whose classification or nature changed, its subordinate lines, in one
// transaction.

#include "formulas/uCadFormulasPlanoFormulas_Gravacao.h"
#include "platform/db/TDAOFactory.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TEdit_Formula_QZM;
class TFormulaMGR;
class TfrConsulta_Padrao_QZM;

class TfrCadFormulasPlanoFormulas : public TfrDigitacao_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrCadFormulasPlanoFormulas(QWidget *parent = nullptr);
    ~TfrCadFormulasPlanoFormulas() override;

    void SetListaObj(const TListaObj &lista) override;
    void spOKClick() override;

    // The line as the controls describe it.
    TLinhaEdicaoFormula LinhaDosControles();
    // The control whose forward exit saves the line, as the OK button: the
    // participant edit when enabled, else the participant account when
    // enabled, else the participant box when enabled, else "Linha sem valor".
    QWidget *UltimoEdit() const;
    // Saves the line (see above); true when it was written.
    bool ConfirmaLinha();

    void edCODPFORExit();
    void cbTIPFORChange();
    void ckTerceiroClick();
    void edCODTPLAExit();
    // The inactive-participant check on leaving the participant edit; false
    // when it stopped the operation (refused, or the user kept the edit).
    bool edParticipanteExit();
    void spImportaPlanLanClick();

    TEdit_Codigo_Search_ZorvantA *edCODPFOR = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODFOR = nullptr;
    QLineEdit *edCLAFOR = nullptr;
    QComboBox *cbTIPFOR = nullptr;
    QLineEdit *edNOMFOR = nullptr;
    QLineEdit *edAPEFOR = nullptr;
    TEdit_Formula_QZM *mmDESCFOR = nullptr;
    QToolButton *spEditarFormula = nullptr;
    TEdit_Formula_QZM *edCondicao = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPLA = nullptr;
    QLabel *lbCODTPLA = nullptr;
    QCheckBox *ckNEGFOR = nullptr;
    QCheckBox *ckSUBLFOR = nullptr;
    QCheckBox *ckLINSEMVALFOR = nullptr;
    QComboBox *cbGRUPOFOR = nullptr;
    QCheckBox *ckAPURAFOR = nullptr;
    QCheckBox *ckCTALUCROPREJ = nullptr;
    QLineEdit *edNotaExp = nullptr;
    QCheckBox *ckTerceiro = nullptr;
    QComboBox *cbTIPFOR_TERC = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPLA_TERC = nullptr;
    TEdit_Codigo_Search_ZorvantA *edParticipante = nullptr;
    QComboBox *cbDLPAECD = nullptr;
    QLabel *lbDLPAECD = nullptr;
    QToolButton *spImportaPlanLan = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaPainelLinha();
    void montaPainelOpcoes();
    void montaPainelParticipante();
    void aposCarregar();
    void aplicaRegrasDoPlano();
    void aplicaRegraParticipante();
    void aplicaRegraReferencia();
    QList<int> participantesDigitados() const;
    // Leaving the last edit forwards: the save runs from the event loop,
    // once the focus has moved.
    void saiuDoEdit(QWidget *edit);
    // Asks about the inactive participants (see edParticipanteExit); false
    // when the operation stops.
    bool confirmaParticipantesInativos(const QList<int> &participantes);
    Connection &conexao() const;

    TFormulaMGR *FFormulaMGR = nullptr;
    std::optional<TPlanoDaLinha> FPlano;
    QPointer<TfrConsulta_Padrao_QZM> FConsultaOrigem;
    QString FClassificacaoAntiga;
    int FNaturezaAntiga = -1;
    bool FConfirmacaoAgendada = false;
    // The inactive participants the user chose to keep on leaving the
    // participant edit: the save that leaving starts does not ask again.
    QList<int> FInativosAceitos;
};

void uCadFormulasPlanoFormulas_Initialization();
void uCadFormulasPlanoFormulas_Finalization();

} // namespace zorv
