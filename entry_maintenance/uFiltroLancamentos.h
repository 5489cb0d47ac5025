#pragma once
// TfrFiltroLancamentos ("Filtro de lançamentos"): the window in which the
// user narrows a list of journal entries by some fifty criteria (keys,
// transactions, batches, dates and hours, accounts with their participants,
// developments and units, history, values, complement, entry type, user,
// documents, reconciliation, apportionment, book, FCont type, statement
// flags, rural properties, cost centres, trash data and the order).
//
// It serves four lists (TTypeConsultas): the entry query and its trash
// subclass (kinds 0 and 3, owner a TfrConsultaLancamento), the template-entry
// query (kind 1) and the entry export to a text file (kind 2). Openers create
// it directly and show it:
//
//     FLancamentoDAO->FFiltroLancamento.SetEmpresas(empresas);   // the opener's job
//     TfrFiltroLancamentos::Abrir(this, FEditEmp, SelecionaFiliais, GetTipoConsulta());
//
// Any owner that is not a TfrConsultaLancamento talks to the builder through
// IDonoFiltroLancamentos (below); the entry query needs nothing more than
// its public members.
//
// "Aplicar" (spOk, Page Down) writes every criterion into the filter
// description of an entry manager (TLancamentoMGR::FFiltroLancamento), asks
// that manager for the statement (getFiltroLancamentoFast: every typed value
// bound, never pasted) and runs it on the owner's list, or hands it to the
// export. A filter that finds nothing is told to the user
// ("Nenhum registro encontrado de acordo com os parâmetros definidos.") and
// the owner drops it. pMontaFiltro is the direct road: the same criteria
// gathered the same way, the statement asked of MontaFiltroLancamentoDireto
// (its scope is the branch selector's choice and its order always applies);
// "Aplicar" does not use it. The screen writes no SQL of its own.
//
// Order of events:
//   constructor (owner, master edit, branch selector and kind stored first)
//   -> FormCreate: the owner is disabled, masters bound, kind rules, cost
//      centres unticked, entry types and orders filled, owner rules;
//   -> FormShow: the user's last criteria come back (TScreenUserConfig,
//      screen "frFiltroLancamentos", kept per user), owner rules again, the
//      export's period, the owner's rural properties, the different-keys rule;
//   -> Aplicar / Cancelar / closing: FormClose saves the criteria for the
//      user and enables the owner again.
// An error raised while applying (a database error) leaves the screen open.
//
// The window is a top-level window of its own (not a Qt child of its
// owner, which it disables while it is open); it is deleted with its owner.

#include "platform/accounting/TFiltroLancamentoMGR.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QPointer>
#include <QString>

class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace zorv {

struct TEscopoFiltroDireto;
class TCheckBox_Padrao_QZM;
class TComboBox_Padrao_QZM;
class TEdit_Codigo_Search_QZM;
class TEdit_Date_Padrao_QZM;
class TEdit_Numerico_Padrao_QZM;
class TEdit_String_Padrao;
class TLancamentoMGR;
class TRadioGroup_Padrao_QZM;
class TScreenUserConfig;
class TSelecionaCentroCustos_QZM;
class TSelecionaFiliais_QZM;
class TfrFiltroLancamentos;
class Toolbar;

// Entry side of the account rules (tlcDebito 0, tlcCredito 1; entries/uLancamento.h).
enum TTipoLancContabil : int;

// What the builder needs of an owner that is not the entry query: the
// template-entry query (kind 1) and the entry export (kind 2) implement it
// (as a base class of the owner widget).
class IDonoFiltroLancamentos {
public:
    virtual ~IDonoFiltroLancamentos();
    // The entry manager whose filter description the builder writes. Kind 2:
    // the export's manager; kind 1: null (the builder makes its own).
    virtual TLancamentoMGR *FiltroLancamentoDAO() { return nullptr; }
    // The company (kinds 0, 2, 3) or template (kind 1) whose cost-centre
    // plan and FCont status rule the controls; 0: the master edit's code.
    virtual int FiltroCodigoMaster() { return 0; }
    // Kind 2: the entry period the owner fixes (its date edits' texts); the
    // builder shows it and cannot change it. False: no fixed period.
    virtual bool FiltroPeriodoFixo(QString &dataInicial, QString &dataFinal)
    {
        Q_UNUSED(dataInicial);
        Q_UNUSED(dataFinal);
        return false;
    }
    // Kinds 0, 1, 3: runs the statement on the owner's list and marks it
    // filtered; answers whether the list has records. Kind 2: stores the
    // statement for the export (the answer is not read).
    virtual bool FiltroAplicar(const TComandoSql &comando) = 0;
    // The filter found nothing: the owner drops it and shows its full list.
    virtual void FiltroRetirar(QObject *sender) { Q_UNUSED(sender); }
};

class TfrFiltroLancamentos : public TfrSimples_QZM {
    Q_OBJECT
public:
    // editMaster: the opener's company edit (template-code edit for kind 1);
    // filiais: its branch selector (null for kind 1). Neither is owned.
    explicit TfrFiltroLancamentos(QWidget *owner = nullptr, TEdit_Codigo_Search_QZM *editMaster = nullptr,
                                  TSelecionaFiliais_QZM *filiais = nullptr, TTypeConsultas tipo = tcLancamentos);
    ~TfrFiltroLancamentos() override;

    // Creates the builder and shows it as the launcher shows every screen
    // (non-modal; it frees itself when it closes). Null when it could not be
    // opened (the launcher has told the user why).
    static TfrFiltroLancamentos *Abrir(QWidget *owner, TEdit_Codigo_Search_QZM *editMaster,
                                       TSelecionaFiliais_QZM *filiais, TTypeConsultas tipo);

    QWidget *Dono() const;
    TTypeConsultas GetTipoConsulta() const { return FTipoConsulta; }
    QString GetFiltroImoveis() const { return FFiltroImoveis; }
    void SetFiltroImoveis(const QString &imoveis) { FFiltroImoveis = imoveis; }

    // --- operations ----------------------------------------------------------------------
    void spOkClick();
    void spCancelarClick();
    void spLimpaCamposClick();
    void spCCClick();
    void spVINCBEMClick();
    // Applies the filter through the entry manager's statement. Raises what
    // running the statement raised (the owner has then already dropped the
    // filter when the list came out empty).
    void pMontaFiltro_X();
    // The direct composition of the whole statement, applied to the owner
    // (kind 2: the conditions and order alone, without the head).
    void pMontaFiltro();
    // The statement pMontaFiltro applies (nothing is run).
    TComandoSql MontaFiltroDireto();
    // Its parts as the entry manager's direct composition writes them: the
    // entries table of the kind, the joins, and the base condition
    // (company, branches or template; values bound).
    QString getNomeTabelasLancamentos() const;
    QString getJoinTabelas() const;
    TComandoSql getWhereTabelas();

    // The account type (BDTIPCTA) of an account of a chart; 0 when not found.
    int GetRetornaTipoConta(int conta, int plano);

    // --- control rules --------------------------------------------------------------------
    void setControles();
    void setControleParticipanteDeb();
    void setControleParticipanteCre();
    void setControleEmpreedimento(TTipoLancContabil lado, TEdit_Codigo_Search_QZM *conta);
    void setControleUnidadeImobiliaria(TTipoLancContabil lado, TEdit_Codigo_Search_QZM *conta,
                                       TEdit_Codigo_Search_QZM *empreendimento);
    void pVerificaOrdenacaoCC();
    void setControleCampoInicialFinal(QLineEdit *inicial, QLineEdit *final_);
    void EnabledGroupBox(QGroupBox *grupo, bool habilitar);
    bool ItemCheckedGroupBox(QGroupBox *grupo) const;
    void MontaOrdemPor();
    void setControleChavesDiferentes();
    void setControleObservacao();
    void setControleMEP();
    void setControleExtemporaneo();

    // --- handlers -------------------------------------------------------------------------
    void edDebitoExit();
    void edCreditoExit();
    void edCodEmpreendimentoDebExit();
    void edCodEmpreendimentoCreExit();
    void edLoteFinalExit();

    // --- fields ---------------------------------------------------------------------------
    QPointer<TEdit_Codigo_Search_QZM> FEditMaster;
    TTypeConsultas FTipoConsulta = tcLancamentos;
    QPointer<TSelecionaFiliais_QZM> FSeleceionaFiliais;
    QString FFiltroImoveis;

    // --- controls -------------------------------------------------------------------------
    Toolbar *tlbFiltro = nullptr;
    QToolButton *spOk = nullptr;
    QToolButton *spLimpaCampos = nullptr;
    QToolButton *spCancelar = nullptr;
    QToolButton *spCC = nullptr;
    QToolButton *spVINCBEM = nullptr;
    QFrame *pnCadastro_Padrao_Filho = nullptr;

    QGroupBox *gbLancamento = nullptr;
    QLabel *lbTransacaoInicial = nullptr;
    TEdit_Codigo_Search_QZM *edTransacaoInicial = nullptr;
    QLabel *lbTransacaoFinal = nullptr;
    TEdit_Codigo_Search_QZM *edTransacaoFinal = nullptr;
    QLabel *lbChaveInicial = nullptr;
    TEdit_Codigo_Search_QZM *edChaveInicial = nullptr;
    QLabel *lbChaveFinal = nullptr;
    TEdit_Codigo_Search_QZM *edChaveFinal = nullptr;
    QLabel *lbDataLanInicial = nullptr;
    TEdit_Date_Padrao_QZM *edDataLanInicial = nullptr;
    QLabel *lbDataLanFinal = nullptr;
    TEdit_Date_Padrao_QZM *edDataLanFinal = nullptr;
    QLabel *lbLoteInicial = nullptr;
    TEdit_String_Padrao *edLoteInicial = nullptr;
    QLabel *lbLoteFinal = nullptr;
    TEdit_String_Padrao *edLoteFinal = nullptr;
    TRadioGroup_Padrao_QZM *rgTipoRateio = nullptr;

    QGroupBox *gbTipoConciliacao = nullptr;
    TRadioGroup_Padrao_QZM *rgTipoConciliacao = nullptr;
    QLabel *lbObservacao = nullptr;
    TEdit_String_Padrao *edObservacao = nullptr;

    QGroupBox *gbContabilizacao = nullptr;
    TCheckBox_Padrao_QZM *ckAmbas = nullptr;
    TCheckBox_Padrao_QZM *ckFiscal = nullptr;
    TCheckBox_Padrao_QZM *ckSocietaria = nullptr;

    QGroupBox *gbContas = nullptr;
    QLabel *lbDebito = nullptr;
    TEdit_Codigo_Search_QZM *edDebito = nullptr;
    QToolButton *spDebito = nullptr;
    QLabel *pnDebito = nullptr;
    QLabel *lbCredito = nullptr;
    TEdit_Codigo_Search_QZM *edCredito = nullptr;
    QToolButton *spCredito = nullptr;
    QLabel *pnCredito = nullptr;
    // Participants of each side: the labels, edits, search buttons and
    // description panels that the participant rule switches together.
    QLabel *lbPartIniDeb = nullptr;
    TEdit_Codigo_Search_QZM *edPartIniDeb = nullptr;
    QToolButton *spPartIniDeb = nullptr;
    QLabel *pnPartIniDeb = nullptr;
    QLabel *lbPartFinDeb = nullptr;
    TEdit_Codigo_Search_QZM *edPartFinDeb = nullptr;
    QToolButton *spPartFinDeb = nullptr;
    QLabel *pnPartFinDeb = nullptr;
    QLabel *lbPartIniCre = nullptr;
    TEdit_Codigo_Search_QZM *edPartIniCre = nullptr;
    QToolButton *spPartIniCre = nullptr;
    QLabel *pnPartIniCre = nullptr;
    QLabel *lbPartFinCre = nullptr;
    TEdit_Codigo_Search_QZM *edPartFinCre = nullptr;
    QToolButton *spPartFinCre = nullptr;
    QLabel *pnPartFinCre = nullptr;
    QLabel *lbEmpreendimentoDeb = nullptr;
    TEdit_Codigo_Search_QZM *edCodEmpreendimentoDeb = nullptr;
    QToolButton *spEmpreendimentoDeb = nullptr;
    QLabel *pnEmpreendimentoDeb = nullptr;
    QLabel *lbEmpreendimentoCre = nullptr;
    TEdit_Codigo_Search_QZM *edCodEmpreendimentoCre = nullptr;
    QToolButton *spEmpreendimentoCre = nullptr;
    QLabel *pnEmpreendimentoCre = nullptr;
    QLabel *lbUniImobDeb = nullptr;
    TEdit_Codigo_Search_QZM *edCodigoUniImobDeb = nullptr;
    QToolButton *spUniImobDeb = nullptr;
    QLabel *pnUniImobDeb = nullptr;
    QLabel *lbUniImobCre = nullptr;
    TEdit_Codigo_Search_QZM *edCodigoUniImobCre = nullptr;
    QToolButton *spUniImobCre = nullptr;
    QLabel *pnUniImobCre = nullptr;
    QLabel *lbCodTPHI = nullptr;
    TEdit_Codigo_Search_QZM *edCodTPHI = nullptr;
    QToolButton *spCodTPHI = nullptr;
    QLabel *pnCodTPHI = nullptr;

    QGroupBox *gbInverterFiltro = nullptr;
    TCheckBox_Padrao_QZM *ckInverteFiltroContas = nullptr;
    TCheckBox_Padrao_QZM *ckInverteFiltroHistoricos = nullptr;

    QGroupBox *gbOutros = nullptr;
    QLabel *lbValorIgual = nullptr;
    TEdit_Numerico_Padrao_QZM *edValorIgual = nullptr;
    QLabel *lbValorMaior = nullptr;
    TEdit_Numerico_Padrao_QZM *edValorMaior = nullptr;
    QLabel *lbValorMenor = nullptr;
    TEdit_Numerico_Padrao_QZM *edValorMenor = nullptr;
    QLabel *lbComplemento = nullptr;
    TEdit_String_Padrao *edComplemento = nullptr;
    QLabel *lbTipoLanc = nullptr;
    TComboBox_Padrao_QZM *cbTipoLanc = nullptr;
    QLabel *lbCodUsu = nullptr;
    TEdit_Codigo_Search_QZM *edCodUsu = nullptr;
    QLabel *pnCodUsu = nullptr;
    QLabel *lbDCTO = nullptr;
    TEdit_String_Padrao *edDCTO = nullptr;
    QLabel *lbDCTOAte = nullptr;
    TEdit_String_Padrao *edDCTOAte = nullptr;
    QLabel *lbTipoFCont = nullptr;
    TComboBox_Padrao_QZM *cbTipoFCont = nullptr;
    QLabel *lbDataDigInicial = nullptr;
    TEdit_Date_Padrao_QZM *edDataDigInicial = nullptr;
    QLabel *lbDataDigFinal = nullptr;
    TEdit_Date_Padrao_QZM *edDataDigFinal = nullptr;
    QLabel *lbHoraInicial = nullptr;
    QLineEdit *edHoraInicial = nullptr;
    QLabel *lbHoraFinal = nullptr;
    QLineEdit *edHoraFinal = nullptr;
    TCheckBox_Padrao_QZM *ckApenasLancExtemporaneo = nullptr;
    QLabel *lbDataExtemporaneo = nullptr;
    TEdit_Date_Padrao_QZM *dtDataExtemporaneo = nullptr;
    TCheckBox_Padrao_QZM *ckMetodoEquiPatrimonial = nullptr;
    TCheckBox_Padrao_QZM *ckFiltroChavesDiferentes = nullptr;
    TCheckBox_Padrao_QZM *ckOrdenarPor = nullptr;
    TRadioGroup_Padrao_QZM *rgOrdem = nullptr;
    TCheckBox_Padrao_QZM *ckSomenteLixeira = nullptr;

    QGroupBox *gbFormulas = nullptr;
    TCheckBox_Padrao_QZM *ckDLPA = nullptr;
    TCheckBox_Padrao_QZM *ckDMPL = nullptr;
    TCheckBox_Padrao_QZM *CKDOAR = nullptr;
    TCheckBox_Padrao_QZM *CKDFC = nullptr;
    TCheckBox_Padrao_QZM *CKDVA = nullptr;
    TCheckBox_Padrao_QZM *CKBE = nullptr;
    TCheckBox_Padrao_QZM *ckLalur = nullptr;
    TCheckBox_Padrao_QZM *ckLancSemFormula = nullptr;

    QGroupBox *gbExclusao = nullptr;
    QLabel *lbUsuarioExclusao = nullptr;
    TEdit_Codigo_Search_QZM *edUsuarioExclusao = nullptr;
    QLabel *pnUsuarioExclusao = nullptr;
    QLabel *lbDataExclusao = nullptr;
    TEdit_Date_Padrao_QZM *edDataExclusao = nullptr;
    QLabel *lbHoraExclusao = nullptr;
    QLineEdit *edHoraExclusao = nullptr;

    TSelecionaCentroCustos_QZM *SCC = nullptr;
    TScreenUserConfig *ScreenUserConfig = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Impl;
    Impl *d = nullptr;

    // One builder per panel, in the order the controls are created (that
    // order is the tab order).
    void montaTela();
    void montaToolbar();
    void montaPainelLancamento();
    void montaPainelConciliacao();
    void montaPainelContas();
    int montaPainelLadoConta(QGridLayout *l, int r, bool deb);
    void montaPainelOutros();
    void montaPainelOutrosDatas(QGridLayout *l);
    void montaPainelFormulas();
    void montaPainelExclusao();
    void montaComponentes();
    void conecta();
    void setControleParticipante(TTipoLancContabil lado);
    TLancamentoMGR *managerDoFiltro();
    TEscopoFiltroDireto escopoDireto() const;
    void escreveFiltro(TFiltroLancamentoMGR &f);
    void entregaComando(const TComandoSql &cmd, bool doManager);
    int codigoMaster() const;
    bool planoCentroCustos(int &plano);
    bool empresaFCont();
};

// Unit registration (the module's unit table calls these). The first
// initialization also clears the entry manager's keep-filter flag.
void uFiltroLancamentos_Initialization();
void uFiltroLancamentos_Finalization();

} // namespace zorv
