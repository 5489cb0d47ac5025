/*
 * Declares the screen on which the rows of an entry template are typed, checked and apportioned.
 * Work runs from the template code through the accounts and cost centres to the formula, the value
 * and the history, and the exit handlers decide which later edits are enabled and where the focus
 * goes. Enabled state therefore doubles as data: validation asks for a participant just where its
 * edit is enabled. The value edit carries a small calculator whose total and operator live in two
 * fields between key presses. Toolbar toggles keep their state in a button property, read and
 * written through one pair of helpers.
 */
#pragma once
// TfrCadLancPlanilhas: typing the entries of an entry template. It looks
// and works like the journal-entry screen, but its rows are template rows
// (ZORV_PLANILHAS_TLAN with their splits): the chart, histories plan and
// cost-centre plan come from the template in the header, and there is no
// company, period, balance or transaction. A direct cost centre on a side
// is recorded as one split of the whole value, posted with the entry.

#include "platform/accounting/TRateio.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/IRecebeRateios.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"

#include <QPointer>

#include <memory>

class QCheckBox;
class QGridLayout;
class QPlainTextEdit;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QToolButton;

namespace zorv {

class TCheckBox_Padrao_QZM;
class TComboBox_Padrao_QZM;
class TConsultaGrupoDAO;
class TEdit_Codigo_Search_QZM;
class TEdit_Date_Padrao_QZM;
class TEdit_Memo_Complemento_QZM;
class TEdit_Numerico_Padrao_QZM;
class TEdit_String_Padrao;
class TLabel_Padrao_QZM;
class TLancamentoCCPlanilhaMGR;
class TLancamentoPlanilhaMGR;
class TParserPlanilhaZorvanta;
class TEditComplementoItem;

// The interface lets the apportionment viewer hand splits back without knowing this class. Keep
// the Qt base first in the list, since moc needs the QObject side to come before other bases.
class TfrCadLancPlanilhas : public TfrDigitacao_Padrao_QZM, public IRecebeRateios {
    Q_OBJECT
public:
    explicit TfrCadLancPlanilhas(QWidget *parent = nullptr);
    ~TfrCadLancPlanilhas() override;

    void SetListaObj(const TListaObj &prListaObj) override;
    // The apportionment viewer hands back a side's split; the screen keeps a copy.
    void setRateiosD(const TRateio &rateio) override;
    void setRateiosC(const TRateio &rateio) override;
    // The screen keeps ownership. The pointer is null while the side has no split and dangles once
    // FRateiosD is replaced, so callers should not hold on to it.
    const TRateio *GetRateiosD() const { return FRateiosD.get(); }
    const TRateio *GetRateiosC() const { return FRateiosC.get(); }

    // Validation (the rule list); validaTudo adds the history rule.
    bool fValidaDadosLancamento(QWidget *focusControl, bool validaTudo);

    // --- handlers ------------------------------------------------------------------
    void dtDATAEnter();
    void edCODPLANILHAExit();
    void edDEBITOChange();
    void edCREDITOChange();
    void edDEBITOExit();
    void edCREDITOExit();
    void edCCCExit();
    QString edCODTPHIGetReferencia();
    void edCODTPHIAfterSearch();
    QString OnAlterandoM(const TEditComplementoItem &item) const;
    QString OnAlterandoN(const TEditComplementoItem &item) const;
    QString OnAlterandoConta(const TEditComplementoItem &item) const;
    void edFormulaChange();
    // False means the formula could not be evaluated and the focus went back to it. An empty
    // formula or an absent parser counts as success.
    bool edFormulaExit();
    void edVALOREnter();
    // True means the key was taken as a calculator operator; false leaves it to the edit's usual
    // handling.
    bool edVALORKeyDown(QKeyEvent *event);
    void edVALORExit();
    void spCC100Click();
    void spRateioDebitoClick();
    void spRateioCreditoClick();
    void spLoteClick();
    void spFormulasRelatorioClick();
    void spNeClick();
    void SetLastEdit();
    // The apportionment buttons' enabled state (after keys and spCC100).
    void HabilitaRateios();

    // --- state ---------------------------------------------------------------------
    TLancamentoPlanilhaMGR *FLancPlaDAO = nullptr;
    TLancamentoCCPlanilhaMGR *FCCDEBDAO = nullptr;
    TLancamentoCCPlanilhaMGR *FCCCREDAO = nullptr;
    TLancamentoCCPlanilhaMGR *FLancCCDAO = nullptr;
    TLancamentoCCPlanilhaMGR *FConsultaCCDAO = nullptr;
    // Each side's split is owned separately, so replacing one deletes its previous copy and leaves
    // the other side alone.
    std::unique_ptr<TRateio> FRateiosD;
    std::unique_ptr<TRateio> FRateiosC;
    TListaObj FListaObj;
    // The operator waits here from the key press until edVALOR is left, when AplicaOperacao uses
    // it.
    int FTipoOperacaoLancamento = 0;   // 0 none, 1 add, 2 subtract, 3 multiply, 4 divide
    // Running total of the calculator. Zero means nothing is pending: edVALORExit tests this
    // field, not the operator, before it calculates.
    Currency FValorOperacoesLancamento;
    // May be null, so the handlers test it before use; without it a formula is accepted
    // unevaluated.
    TParserPlanilhaZorvanta *ParserPlanilhaZorvanta = nullptr;

    // --- controls ------------------------------------------------------------------
    QToolButton *spCC100 = nullptr;
    // HabilitaRateios keeps both apportionment buttons off while spCC100 is down, because a direct
    // cost centre and a split are alternatives.
    QToolButton *spRateioDebito = nullptr;
    QToolButton *spRateioCredito = nullptr;
    QToolButton *spLote = nullptr;
    QToolButton *spFormulasRelatorio = nullptr;
    QToolButton *spNe = nullptr;

    TEdit_Codigo_Search_QZM *edCODPLANILHA = nullptr;
    QLabel *pnPlanilha = nullptr;
    TLabel_Padrao_QZM *lbCODPLANILHA = nullptr;
    TEdit_Codigo_Search_QZM *edCHAVE = nullptr;
    TLabel_Padrao_QZM *lbCHAVE = nullptr;
    TEdit_String_Padrao *edLOTE = nullptr;
    TLabel_Padrao_QZM *lbLOTE = nullptr;
    TEdit_Date_Padrao_QZM *dtDATA = nullptr;
    TLabel_Padrao_QZM *lbDATA = nullptr;
    TEdit_Codigo_Search_QZM *edDEBITO = nullptr;
    QLabel *pnDebito = nullptr;
    TLabel_Padrao_QZM *lbDEBITO = nullptr;
    // DecideParticipantes enables this edit when the debit account's BDPARTICIPANTE is 1, and
    // validation then requires a code in it.
    TEdit_Codigo_Search_QZM *edCODTERCEIROD = nullptr;
    QLabel *pnCODTERCEIROD = nullptr;
    TLabel_Padrao_QZM *lbCODTERCEIROD = nullptr;
    TEdit_Codigo_Search_QZM *edCREDITO = nullptr;
    QLabel *pnCredito = nullptr;
    TLabel_Padrao_QZM *lbCREDITO = nullptr;
    TEdit_Codigo_Search_QZM *edCODTERCEIROC = nullptr;
    QLabel *pnCODTERCEIROC = nullptr;
    TLabel_Padrao_QZM *lbCODTERCEIROC = nullptr;
    TEdit_Codigo_Search_QZM *edCCD = nullptr;
    QToolButton *spCCD = nullptr;
    QLabel *pnCCD = nullptr;
    TLabel_Padrao_QZM *lbCCD = nullptr;
    TEdit_Codigo_Search_QZM *edCCC = nullptr;
    QToolButton *spCCC = nullptr;
    QLabel *pnCCC = nullptr;
    TLabel_Padrao_QZM *lbCCC = nullptr;
    // Text other than blanks here disables edVALOR, whose value is then filled from the evaluated
    // formula.
    TEdit_String_Padrao *edFormula = nullptr;
    TLabel_Padrao_QZM *lbFormula = nullptr;
    TEdit_Numerico_Padrao_QZM *edVALOR = nullptr;
    TLabel_Padrao_QZM *lbVALOR = nullptr;
    TComboBox_Padrao_QZM *cbCONTABILIZACAO = nullptr;
    TLabel_Padrao_QZM *lbCONTABILIZACAO = nullptr;
    TEdit_Codigo_Search_QZM *edCODTPHI = nullptr;
    QLabel *pnHist = nullptr;
    TLabel_Padrao_QZM *lbCODTPHI = nullptr;
    TEdit_String_Padrao *edDCTO = nullptr;
    TLabel_Padrao_QZM *lbDCTO = nullptr;
    TEdit_Memo_Complemento_QZM *edCOMPL = nullptr;
    TLabel_Padrao_QZM *lbCOMPL = nullptr;
    QLabel *lbConstarNa = nullptr;
    QGroupBox *gbConstar = nullptr;
    TCheckBox_Padrao_QZM *ckDLPA = nullptr;
    TCheckBox_Padrao_QZM *ckDMPL = nullptr;
    TCheckBox_Padrao_QZM *CKDOAR = nullptr;
    TCheckBox_Padrao_QZM *CKDFC = nullptr;
    TCheckBox_Padrao_QZM *CKDVA = nullptr;
    TCheckBox_Padrao_QZM *CKBE = nullptr;
    TCheckBox_Padrao_QZM *ckLalur = nullptr;
    QPlainTextEdit *edDESCRICAO = nullptr;
    TLabel_Padrao_QZM *lbDESCRICAO = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void AfterAddButtons() override;
    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Layout, one builder per panel.
    void montaToolbar();
    void montaTela();
    void montaPainelCabecalho(QGridLayout *g);
    void montaPainelLados(QGridLayout *g);
    void montaPainelValor(QGridLayout *g);
    void montaPainelFormulas(QGridLayout *g);
    void ligaEventos();

    // Container events.
    void FieldsContainerBeforeLoadFields(TFieldsContainer &sender);
    void FieldsContainerAfterLoadFields(TFieldsContainer &sender);
    void FieldsContainerClearFields(TFieldsContainer &sender);
    void FieldsContainerBeforeConfirmation(TFieldsContainer &sender);
    void FieldsContainerBeforePost(TFieldsContainer &sender, bool &abort);
    void FieldsContainerAfterConfirmation(TFieldsContainer &sender);

    // The template's plans (0 when none).
    int PlanoContas() const;
    int PlanoHistoricos() const;
    int PlanoCentroCustos() const;
    // Without a cost-centre plan both spCC100 and the apportionment buttons stay disabled.
    bool PossuiPlanoCentros() const { return PlanoCentroCustos() > 0; }
    bool AbertaPelaImportacao() const;
    QDate DataImportacao() const;
    void EsvaziaCentrosDiretos();
    void HabilitaCentroDireto(bool debito);
    void DecideParticipantes();
    void HabilitaFlags(bool ligado);
    void HabilitaNota(bool ligado);
    // Reads the tag property, not the checked state, so a toggle must be changed through Liga to
    // be seen here.
    bool Ligado(const QToolButton *b) const;
    void Liga(QToolButton *b, bool on);
    // lado is 0 for debit and 1 for credit, the same numbering that edVALORExit passes to
    // getRateios.
    void AbreRateio(int lado);
    // Combines v with the running total and changes no field; rounding and negative results are
    // left to the caller.
    Currency AplicaOperacao(Currency v) const;

    bool m_abertaPelaImportacao = false;
    bool m_saidaAdiante = false;   // the account edit was left forwards
    // QPointer becomes null by itself when its object is destroyed, so test it before each use.
    QPointer<TConsultaGrupoDAO> m_consultaImportacao;
};

void uCadLancPlanilhas_Initialization();
void uCadLancPlanilhas_Finalization();

} // namespace zorv
