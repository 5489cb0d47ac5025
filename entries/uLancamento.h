#pragma once
// TfrLancamento ("Lançamentos contábeis"): the screen on which journal
// entries are typed, corrected, navigated and deleted one at a time. One
// entry is one row of ZORV_EMPRESAS_TLAN with its satellite rows (cost-centre
// splits, subaccounts, equity method, real estate, Carnê-Leão, rural
// producer, DES-IF, Y570), posted and deleted with it as aggregates of the
// entry manager.
//
// The screen stands on the typing base (TfrDigitacao_Padrao_QZM): its
// FieldsContainer binds the controls to the columns of the entry, loads an
// entry when the key is left, starts a new one when the key is empty or
// unknown, validates, posts and deletes through the events handled below.
//
// Order of events the members rely on:
//   FormCreate: managers, aggregates, bindings, saved toolbar states.
//   SetListaObj (after FormCreate): fills company and key from the opener's
//     parameters and moves the focus; loading is the container's work, as
//     when the user types the key and leaves it.
//   Leaving the key: edCHAVEExit, then the container's FindKeyLoadFields
//     (BeforeLoadFields, AfterLoadFields, AfterPermissions; or AfterInsert).
//   Confirming (OK, Page Down, leaving the last edit forwards):
//     ValidateOK, BeforeConfirmation, BeforePost, post and commit,
//     AfterApplyUpdates, AfterConfirmationAggregates, AfterConfirmation,
//     AfterPostClick.
//   Deleting: BeforeDelete, delete and commit, AfterDelete, ClearFields.
//   Closing: FormClose (refreshes the opener), FormDestroy.
//
// The implementation is split by concern, one class and this one header:
//   uLancamento.cpp            layout, managers, opening, key and grid, loading
//   uLancamento_Campos.cpp     company, period, date, branch, accounts,
//                              participants, history, complement, value,
//                              direct cost centres
//   uLancamento_Complementos.cpp the complement buttons, the complement
//                              screens they open and the opening chain
//   uLancamento_Validacao.cpp  validation, duplicates, locks, day differences
//   uLancamento_Gravacao.cpp   posting and the SPED transaction
//   uLancamento_Saldos.cpp     balance panel and account inquiries
//   uLancamento_Exclusao.cpp   deleting, closing and refreshing the opener

#include "platform/accounting/ComplementosLancamento.h"
#include "platform/accounting/ComplementosLancamentoMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TQJF_EMP_TCADEMPREENDIMENTOMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/ui/BloqueioConteudo.h"
#include "platform/ui/IRecebeRateios.h"
#include "platform/ui/TFieldsContainer.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"

#include <QDate>
#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace zorv {

class ClientDataSet;
class TBloqueioLancamento_QZM;
class TCamposProcurar;
class TCheckBox_Padrao_QZM;
class TPackages_Padrao_QZM;
class TComboBox_Padrao_QZM;
class TDBGrid_Padrao_QZM;
class TEdit_Codigo_Search_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;
class TEdit_Memo_Complemento_QZM;
class TEdit_Numerico_Padrao_QZM;
class TEdit_String_Padrao;
class TEditComplementoItem;
class TLabel_Padrao_QZM;
class TLancamentoCentroCustoMGR;
class TPlanosHistoricoMGR;
class TSQLMGR;
class TScreenUserConfig;
class TSelecionaFiliais_QZM;
class TTransacaoContabil;
class TZORV_BASE_LINK_CONT_ONLINEMGR;
class TZORV_CONTAS_EMPRESAMGR;
class TZORV_EMPRESAS_TLANCARAMGR;
class TZORV_EMPRESAS_TLAN_COMPLMGR;
class TZORV_EMPRESAS_TVINCTRANSACAOMGR;
class TZORV_EMPRESA_TTRANSLANMGR;

// The field an F3/F5 search of the entry screen looks entries up by.
enum TBuscaLancTecla : int {
    blNenhum = 0,
    blDebito = 1,
    blCredito = 2,
    blComplemento = 3,
    blData = 4,
    blHistorico = 5,
    blLote = 6,
    blCCDeb = 7,
    blCCCre = 8,
    blValor = 9,
    blParticipanteDebito = 10,
    blParticipanteCredito = 11,
    blDcto = 12,
};

// The second parameter the entry screen hands to the entry query on F3/F5:
// the key pressed (114 F3, 116 F5), the field searched and the company edit.
class tParametrosBuscaLancTecla : public QObject {
    Q_OBJECT
public:
    explicit tParametrosBuscaLancTecla(QObject *parent = nullptr) : QObject(parent) {}
    int FTecla = 0;
    TBuscaLancTecla FBuscaLancTecla = blNenhum;
    QPointer<TEdit_Codigo_Search_QZM> FCodEmp;
};

// A side of an entry.
enum TTipoLancContabil : int { tlcDebito = 0, tlcCredito = 1 };

// The level at which the rule list of the entry runs: when the value, the
// complement or the branch-entry combo is left, and at confirmation. A rule
// reserved to a level runs at that level and above.
enum TFieldValidacao : int { tfvValor = 16, tfvComplemento = 32, tfvLancarA = 64, tfvValidateOk = 128 };

// The direction in which the configured histories are walked.
enum TNavegacaoHistorico : int { ntNext, ntPrior };

class TfrLancamento : public TfrDigitacao_Padrao_QZM, public IRecebeRateios, public IRecebeComplementos {
    Q_OBJECT
    Q_PROPERTY(int Empreendimento READ getEmpreendimento WRITE setEmpreendimento)
    Q_PROPERTY(int UnidImobiliaria READ getUnidImobiliaria WRITE setUnidImobiliaria)
    Q_PROPERTY(QString Adquirente READ getAdquirente WRITE setAdquirente)
    Q_PROPERTY(QString Contrato READ getContrato WRITE setContrato)
public:
    explicit TfrLancamento(QWidget *parent = nullptr);
    ~TfrLancamento() override;

    // =====================================================================
    // Managers, opening and key navigation — uLancamento.cpp
    // =====================================================================

    // Opening protocol: fills company and key from the opener's parameters
    // and moves the focus (see the .cpp for the six cases).
    void SetListaObj(const TListaObj &prListaObj) override;
    // (Re)builds FListaObj, the parameter array handed to sub-screens:
    // [0] entry manager, [1] company edit, [2] debit, [3] credit, [4] value,
    // [5] key, then the participant edits that are filled.
    void setCamposListaObj();
    // Reloads the grid of the last entries (or of the current transaction).
    void GetSelectConsultaLancamento();

    void edCHAVEEnter();
    // The transaction this user left open in the company (0 when none), put
    // into the transaction edit; when it is not already the current one it
    // is announced and made current.
    qint64 PegaTransacaoAbertaUsuario(int empresa);
    void DesabilitaConsultaDona();
    void edCHAVEExit();
    void edCHAVEChange();
    // True when the key was handled.
    bool edCHAVEKeyDown(int key, Qt::KeyboardModifiers shift);
    void grLancamentosEnter();
    void grLancamentosDblClick();
    // Painting hooks of the grid (the closed-transaction picture).
    void grLancamentosMostraDado();
    void grLancamentosMostraDadoImagem();
    // Enter (or a double click) on the grid: loads the entry of the row.
    void grLancamentosEscolher();
    // F3/F5 search into the entry query; true when the key opened it.
    bool pBuscaLancTecla(QWidget *sender, int key);
    // Whether the last F3/F5 search was opened (reset on every key).
    bool FBuscaLancTecla = false;

    // --- managers (created in FormCreate, owned by the screen) ---------------
    TLancamentoMGR *FLancamentoDAO = nullptr;
    TLancamentoMGR *FDAOConsultaLanc = nullptr;
    TLancamentoCentroCustoMGR *FConsultaCCDebDAO = nullptr;
    TLancamentoCentroCustoMGR *FConsultaCCCreDAO = nullptr;
    TLancamentoCentroCustoMGR *FLanCC_DEBDAO = nullptr;   // aggregates (memory)
    TLancamentoCentroCustoMGR *FLanCC_CREDAO = nullptr;
    TZORV_EMPRESAS_TLY620MGR *FZORV_EMPRESAS_TLY620DAO = nullptr;      // equity method (Y620)
    TZORV_EMPRESAS_TLSUBCTAMGR *FRASDAODEB = nullptr;                    // subaccounts, debit
    TZORV_EMPRESAS_TLSUBCTAMGR *FRASDAOCRE = nullptr;                    // subaccounts, credit
    TZORV_EMPRESAS_TLINCORPMGR *FLanIncorpDAO = nullptr;  // real estate
    TZORV_EMPRESAS_TLPRMGR *FZORV_EMPRESAS_TLPR = nullptr;           // rural producer
    TLancamentoCarneLeaoMGR *FCarneLeaoDAODeb = nullptr;              // Carnê-Leão, debit
    TLancamentoCarneLeaoMGR *FCarneLeaoDAOCre = nullptr;              // Carnê-Leão, credit
    TZORV_EMPRESAS_TLDESIFMGR *FLanDESIFDAO = nullptr;                  // DES-IF
    TZORV_EMPRESAS_TLAN_Y570MGR *FLanY570DAO = nullptr;                   // Y570
    TZORV_EMPRESAS_TLAN_COMPLMGR *FZORV_EMPRESAS_COMPLMGRDAO = nullptr;
    TZORV_EMPRESA_TTRANSLANMGR *FZORV_EMPRESA_TTRANSLANDAO = nullptr;
    TZORV_EMPRESAS_TLANCARAMGR *FZORV_EMPRESAS_TLANCARADAO = nullptr;
    TZORV_BASE_LINK_CONT_ONLINEMGR *FZORV_BASE_LINK_CONT_ONLINEMGR = nullptr;
    TZORV_CONTAS_EMPRESAMGR *FZORV_CONTAS_EMPRESAMGR = nullptr;
    TSQLMGR *FConsultaContaDAO = nullptr;
    TPlanosHistoricoMGR *FPlanosHistoricoDAO = nullptr;
    TPlanosHistoricoMGR *FValidaHistoricoDAO = nullptr;
    TTransacaoContabil *FTransacao = nullptr;
    TZORV_EMPRESAS_TVINCTRANSACAOMGR *FDAOTran = nullptr;  // on demand
    TQJF_EMP_TCADEMPREENDIMENTOMGR *FQJF_EMP_TCADEMPREENDIMENTO = nullptr; // on demand

    // --- screen state ------------------------------------------------------------
    TListaObj FListaObj;
    bool wShowMessageTran = false;     // next key enter/exit looks for an open transaction
    bool wShowMessageEscEdit = false;  // ... after Escape abandoned the record
    bool FPodeDescongelarData = true;
    bool FCongelarExtemporaneo = false;
    bool FHabilitaFCont = true;
    bool Conciliacao = false;
    int FChaveCP = 0;                  // inter-company counterpart (key, company)
    int FEmpresaCP = 0;
    bool FDownNovoCodigo = false;
    bool FDownLimpaCampos = false;
    int FHeightGrid = 0;
    int FHeightPTran = 0;
    bool CopiarProdutorRural = false;
    Currency ValorCopiarProdutorRural;
    int FDebAnt = 0;                   // account of each side as last searched
    int FCreAnt = 0;

    // =====================================================================
    // Loading an entry and screen state — uLancamento.cpp
    // =====================================================================

    void FieldsContainerBeforeLoadFields(TFieldsContainer &sender);
    void FieldsContainerAfterLoadFields(TFieldsContainer &sender);
    void FieldsContainerClearFields(TFieldsContainer &sender);
    void FieldsContainerAfterInsert(TFieldsContainer &sender);
    // Also run on every change of the history and the complement.
    void FieldsContainerAfterPermissions(TFieldsContainer &sender);
    void FieldsContainerAfterPermissions();
    void FieldsContainerMensagemAbandonarAlteracoes(TFieldsContainer &sender);

    // True for the stored types of entries generated by other routines.
    bool getTipoLancamentoOnline(int tipo) const;
    // True for the stored types this screen may change.
    static bool getTipoLancamentoEditavel(int tipo);
    QString getDescricaoAlterado() const;
    void getTransferencia();
    void setTranferenciaLancamento();
    void SetControlesTransferenciaLancamento();
    void LoadLinkOnlineReverso();
    void ControlLinkOnlineReverso();
    // Called when the screen opened through the reverse link closes.
    void AlertaCloseFormProcLinkReverso(QObject *form);
    void SetEnableComponentes(bool enabled);
    void SetLastEdit();
    // Discards every row of the side held by manager when the side's account
    // changed since it was last searched.
    void limpaDAOMemory(TDAOFactory *manager, TTipoLancContabil side);
    // The entry type the manager holds (0 when none).
    int TipoLancamentoCarregado() const;
    // The key the key edit holds (0 when empty).
    int ChaveDigitada() const;
    // The company code of the company edit (0 when empty).
    int EmpresaDigitada() const;
    // The chart of accounts / history plan / cost-centre plan of the company.
    int PlanoContas();
    int PlanoHistoricos();
    int PlanoCentroCustos();

    QString FTelaDestino;
    QDateTime FDataHoraLanInicial;
    bool FMontaListCompl = false;
    int FDebCreCP = 0;
    // The inter-company caption of the loaded entry ("" when none).
    QString FCaptionContraPartida;
    // The style of the entry-type caption: link (blue, bold, hand cursor) or not.
    bool FLinkTipoLan = false;
    // The loaded entry was generated in this company by an entry of another
    // company ("Lançar a"): read once when it is loaded.
    bool FLancadoDestino = false;

    // =====================================================================
    // Validation, duplicates, locks, day differences
    // — uLancamento_Validacao.cpp
    // =====================================================================

    // Whether the entry may be saved: duplicates, complement size, locks,
    // the rule list at confirmation, the questions about the SPED
    // transaction, the activity start and an incomplete apportionment, and
    // the complements some accounts require. Nothing is written here.
    void FieldsContainerValidateOK(TFieldsContainer &sender, bool &prInconsistencia);
    // The rule list of the entry at a level (value, complement, branch
    // entry, confirmation): every failing rule adds a line, all lines go in
    // one warning and the focus goes to the control to fix. True when valid.
    bool fValidaDadosLancamento(QWidget *controle, TFieldValidacao nivel);
    // True when entries with the same date, value, history, document and
    // complement exist (in the company, the branch the entry is posted to,
    // or the head office for this branch) and the user declines to go on.
    bool getLancamentosIguais();
    // True when a period lock stops the entry (the lock component tells the
    // user); the branch of "Lançar a" is tested as well.
    bool LancamentoBloqueado(bool verificaContas);
    void pExecutaBloqueio(QWidget *edit);
    // Refreshes the debit/credit difference of the entry's day and of its
    // SPED transaction.
    void pConsultaDiferencas();
    // The type of the latest entry of a generated (online) type in the
    // transaction of the company; 0 when it has none.
    static int TipoOnlineTransacao(Connection &c, int empresa, qint64 transacao);
    // The extemporaneous date of the entry: invalid unless the box is ticked.
    QDate DataExtemporanea() const;

    bool wGetAlter = false;
    // The key the key edit held when the confirmation began: 0 for a new
    // entry that still needs a key.
    int FChaveInformada = 0;
    // While the rule list moves the focus to the control to fix, the exits
    // that focus move causes do not run the rules (and warn) again.
    bool FFocandoInconsistencia = false;

    // =====================================================================
    // Posting and the SPED transaction — uLancamento_Gravacao.cpp
    // =====================================================================

    void FieldsContainerBeforeConfirmation(TFieldsContainer &sender);
    void FieldsContainerBeforePost(TFieldsContainer &sender, bool &abort);
    void FieldsContainerAfterApplyUpdates(TFieldsContainer &sender);
    void FieldsContainerAfterConfirmationAggregates(TFieldsContainer &sender);
    void FieldsContainerAfterConfirmation(TFieldsContainer &sender);
    void FieldsContainerAfterPostClick(TFieldsContainer &sender);

    void edTransacaoExit();
    void lbTransacaoClick();
    void pMostraTransacaoDC();
    void spConsultaTransacaoClick();
    void spTransacaoAbertaClick();
    void spGerarTransacaoClick();
    void spTransLanClick();

    int FTipoAux = 0;   // 2 editing, 3 inserting when the post began

    // One post is one database transaction: BeforePost opens it (keys,
    // transaction number, long complement, note, audit lines), the field
    // container's commit of the entry and its aggregates joins it, and
    // AfterApplyUpdates commits it once the SPED transaction, the branch
    // link and the transfer are written. A failure anywhere rolls all of it
    // back (reserved key and number included) and puts the SPED
    // transaction record back as it was.
    std::shared_ptr<struct TGravacaoLancamento> FGravacao;
    // The last post was undone after the container had committed it (the
    // remaining After* handlers do nothing).
    bool FGravacaoDesfeita = false;
    bool FOnErroEncadeado = false;
    void AbreGravacao();
    // Rolls the open post back; nothing when none is open.
    void DescartaGravacao() noexcept;
    // Writes what follows the entry and commits; false when it was undone.
    bool ConcluiGravacao();

    // =====================================================================
    // Deleting, closing, refreshing the opener — uLancamento_Exclusao.cpp
    // =====================================================================

    // Before the deletion: audit on for the company; a period lock or an
    // entry type this screen may not delete refuses it (message shown).
    void FieldsContainerBeforeDelete(TFieldsContainer &sender, bool &refuse);
    // After the deletion: the deleted entry leaves its SPED transaction,
    // whose stored closed mark is brought in line with what is left; an
    // unbalanced transaction stays current (its number, date, book and
    // extemporaneous date kept for the next entry), a balanced or empty one
    // is let go.
    void FieldsContainerAfterDelete(TFieldsContainer &sender);
    // The screen waits (disabled) while a Carnê-Leão data screen of either
    // side is open (the managers' "FFormAberto" property).
    void AgregadosChangeFormAberto(QObject *sender);
    void spRecuperacaoLancamentosClick();
    void spConsultaDiferencaClick();
    void spTotLanClick();
    // The automatic reconciliation is on exactly while spConciliacaoAut is
    // down; its tag mirrors that state (1 on, 0 off).
    void spConciliacaoAutClick();

    // Openers that the screen refreshes when it closes. FormClose recognises
    // them by class name (TfrConsultaRazao, a report screen, TfrCentralConciliacoes,
    // TfrConsultaLancamento, TfrConsultaRazaoVideo, TfrRelRazao,
    // TfrSelecionaEmpresaCopiaLanc); one that can be refreshed also derives
    // from this interface, and one that does not is left as it is:
    //   the embedded ledger query      ReFiltrar()
    //   the reconciliation centre      SetSaldo(nullptr), then ReloadGroups()
    //   the ledger screens' grouped manager handed as parameter [0]
    //                                  Reload(opened from the on-screen ledger)
    // A report screen is refreshed by a click on its preview button; the
    // entry query by re-running its manager (its Qt property or child named
    // "FLancamentoDAO") and returning to the same row number.
    class IAtualizaAbridor {
    public:
        virtual ~IAtualizaAbridor() = default;
        virtual void ReFiltrar() {}
        // progresso: the progress window to use; null: the centre shows its own.
        virtual void SetSaldo(QObject *progresso) { Q_UNUSED(progresso); }
        virtual void ReloadGroups() {}
        virtual void Reload(bool razaoVideo) { Q_UNUSED(razaoVideo); }
    };

    // Shows the current SPED transaction when it is open: its number in the
    // disabled transaction edit, its date frozen, its extemporaneous date
    // and its book.
    void pMostraTransacaoAberta();

    // The object the screen was created with: the screen that opened it.
    // Kept from construction, because the host moves an opened screen into
    // a window of its main area, which changes its parent.
    QPointer<QObject> FDono = parent();

    QPointer<QObject> FEmpreend;
    QPointer<QObject> FUnidImob;

    // =====================================================================
    // Company, reference period, date, batch and branch
    // — uLancamento_Campos.cpp
    // =====================================================================

    void edCODEMPAfterSearch();
    bool edCODEMPKeyDown(int key, Qt::KeyboardModifiers shift);
    void dtMesExit();
    void dtAnoExit();
    void dtDATAEnter();
    void dtDATAExit(QWidget *sender);
    void lbDATAMouseUp();
    void ckLancaExtemporaneoClick();
    void edLOTEEnter();
    bool edLOTEKeyDown(int key, Qt::KeyboardModifiers shift);
    void cbTipoFContCloseUp();
    void cbTipoFContEnter();
    void cbTipoFContExit();
    void cbTipoLancFilialChange();
    void cbTipoLancFilialEnter();
    void cbTipoLancFilialExit();
    void edFILIALEnter();
    void edFILIALExit();
    void ckLalurEnter();
    void ckLalurExit();
    void lbTipoLanClick();
    void lbTipoLanMouseEnter();
    void lbTipoLanMouseLeave();
    void spLimpaCamposClick() override;

    void pCarregaLabelPlanos();
    void pHabilitaExtemporaneo();
    void SetEnabledTipoLancFilial();
    void controlaLancFilial();
    void setLancarA();
    QString fHintFCont(int index) const;
    // The month ("00" open) and year ("0000" open) of the reference fields.
    int MesReferencia() const;
    int AnoReferencia() const;

    QString FEmpresas;   // companies of the balance panel: "1,2,3"

    // =====================================================================
    // Accounts and participants — uLancamento_Campos.cpp
    // =====================================================================

    // The shared exit handler of edCODEMP, edDebito and edCredito.
    void edCODEMPExit(QObject *sender);
    void edDebitoEnter();
    void edCreditoEnter();
    void edDebitoBeforeSearch(TCamposProcurar &campos);
    void edCreditoBeforeSearch(TCamposProcurar &campos);
    QString edDebitoGetReferencia();
    QString edCreditoGetReferencia();
    void edDebitoAfterSearch();
    void edCreditoAfterSearch();
    bool edDebitoKeyDown(int key, Qt::KeyboardModifiers shift);
    bool edCreditoKeyDown(int key, Qt::KeyboardModifiers shift);
    void OnChangeContas();
    void edCODTERCEIRODExit();
    void edCODTERCEIROCExit();

    void pHabilitaParticipante(bool clear);
    int GetTipoConta(int plano, int conta);
    void setHintConciliacaoAutomatica();

    int FDebAntLog = 0;   // account held when the field was entered
    int FCreAntLog = 0;
    int wContaFlutuante = 0;   // floating counterpart account, 0 none

    // =====================================================================
    // History, complement and value — uLancamento_Campos.cpp
    // =====================================================================

    void edCODTPHIEnter();
    void edCODTPHIExit();
    bool edCODTPHIKeyDown(int key, Qt::KeyboardModifiers shift);
    void edCODTPHIBeforeSearch(TCamposProcurar &campos);
    void edCODTPHIAfterSearch();
    void OnEnterComplemento();
    void edCOMPLExit();
    bool edCOMPLKeyDown(int key, Qt::KeyboardModifiers shift);
    void OnClickAtalho(QAction *item);
    QString OnAlterandoM(const TEditComplementoItem &item) const;
    QString OnAlterandoN(const TEditComplementoItem &item) const;
    QString OnAlterandoDebito(const TEditComplementoItem &item);
    QString OnAlterandoEmpreendD(const TEditComplementoItem &item) const;
    QString OnAlterandoEmpreendC(const TEditComplementoItem &item) const;
    QString OnAlterandoUnidImobD(const TEditComplementoItem &item) const;
    QString OnAlterandoUnidImobC(const TEditComplementoItem &item) const;
    QString OnAlterandoAdquirenteD(const TEditComplementoItem &item) const;
    QString OnAlterandoAdquirenteC(const TEditComplementoItem &item) const;
    QString OnAlterandoNrContratoD(const TEditComplementoItem &item) const;
    QString OnAlterandoNrContratoC(const TEditComplementoItem &item) const;
    // A click on a freezable label: false refuses the freeze (message shown).
    bool lbVALORClick();
    bool lbCODTPHIClick();
    bool lbCOMPLClick();
    void lbVALORAfterClickCongela();
    void edVALOREnter();
    void edVALORExit();
    void edVALORChange();
    bool edVALORKeyDown(int key, Qt::KeyboardModifiers shift);
    void spFormulasRelatorioClick();
    void spNeClick();

    void SetValorHistoricoConfig();
    void MoveHistorico(TNavegacaoHistorico direcao);
    QString SetComplemento(int index);
    // Run first on every key down in the complement; true when it clicked an item.
    bool KeyUpComplemento(QObject *sender, int key, Qt::KeyboardModifiers shift);
    QString getComplemento();
    void pHabilitaAtalhosCC();
    void ShowMsgValorCongelado();
    void pHabilitaFormulasRel();
    void pHabilitaNE();

    QString FEmpreendimentoD, FEmpreendimentoC;
    QString FUnidImobiliariaD, FUnidImobiliariaC;
    QString FAdquirenteD, FAdquirenteC;
    QString FNrContratoD, FNrContratoC;

    // =====================================================================
    // Balance panel and account inquiries — uLancamento_Saldos.cpp
    // =====================================================================

    // Resets a row of the panel to zeros, enabled or not; any load of that
    // side still running will not fill it. The debit reset also enables the
    // headings exactly while spTotLan is down.
    void InicializaSaldoDebito(bool enabled);
    void InicializaSaldoCredito(bool enabled);
    // Starts the load of a row (only while spTotLan is down; a side without
    // account, value or date is reset disabled).
    void PuxaSaldosDebito();
    void PuxaSaldosCredito();
    // After-open handlers of FSalDebito / FSalCredito: fill the row from the
    // grouped rows (BDCODEMP, BDFILIAL, BDTIPOLANCFILIAL, BDDATA, BDTIPO,
    // SOMA).
    void SaldoDebito(ClientDataSet &dataSet);
    void SaldoCredito(ClientDataSet &dataSet);
    void spFiliaisClick();
    void spFiliaisMouseEnter();
    // F8 in an account field: the account's monthly movement.
    void pGetMovimentoMensal(TEdit_Codigo_Search_QZM *conta, TEdit_Codigo_Search_QZM *participante,
                             TEdit_Codigo_Search_QZM *centroCusto);
    // Ctrl+R in an account field: the ledger on screen of the focused account.
    void spRazaoVideoClick();

    // How the balance queries run. By default on a worker thread of the
    // screen with a database connection of its own, the rows handed back to
    // the screen's thread, so typing never waits; only the latest load of a
    // side fills its row (an older answer arriving later is dropped). With
    // SetSaldosSincronos(true), or on a private in-memory database that no
    // other connection can reach, they run at once on the screen's
    // connection.
    void SetSaldosSincronos(bool sincronos) { FSaldosSincronos = sincronos; }
    bool GetSaldosSincronos() const { return FSaldosSincronos; }
    // Loads asked for whose answer has not reached the panel yet (0 to 2).
    int SaldosPendentes() const;
    // Runs the screen's events until no load is pending or ms pass; true
    // when none is pending.
    bool AguardaSaldos(int ms = 30000);
    // Groups 1 (Passivo), 2 (Patrimônio Líquido) and 3 (Receita) are read
    // as credit minus debit; the others as debit minus credit.
    static bool NaturezaCredora(int grupoConta);
    // Called on the worker thread after a balance query ran and before its
    // answer is handed back (tests hold an answer back with it).
    static std::function<void(int lado)> FAntesRespostaSaldos;

    // The loads of the panel (defined in uLancamento_Saldos.cpp), created
    // on first use.
    class TCargaSaldos;
    TCargaSaldos *FCargaSaldos = nullptr;
    bool FSaldosSincronos = false;
    // The dataset of a side (0 debit, 1 credit), created on first use with
    // its after-open handler.
    ClientDataSet *datasetSaldo(int lado);
    void pPuxaSaldos(int lado);
    void pPreencheSaldos(int lado, ClientDataSet &dataSet);

    ClientDataSet *FSalDebito = nullptr;
    ClientDataSet *FSalCredito = nullptr;

    // =====================================================================
    // Cost centres, apportionment, floating counterpart, templates
    // (what the fields need) — uLancamento_Campos.cpp
    // =====================================================================

    void spCC100Click();
    void spRateioDebitoClick();
    void spRateioCreditoClick();
    void spContraPartidaFlutuanteClick();
    void spPlaLancClick();
    void pHabilitaLancamentoCC(bool enabled);
    // The cost-centre lookups list the company's cost-centre plan.
    QString edCCDGetReferencia();
    QString edCCCGetReferencia();
    void pHabilitaContasCC();
    // The split step of leaving the value: the apportionment editors the
    // prepared splits, the company or the accounts ask for, one side at a
    // time (queued on the opening chain below).
    void pAbreRateioAutomatico();
    void pHabilitaCCDebCred() {}
    void pLimpaRateioMemoria(int side);
    // Gives the direct cost centres to the split managers before the post.
    void pLancamentoCC();
    void setRateiosD(const TRateio &rateios) override { FRateiosD.Assign(rateios); }
    void setRateiosC(const TRateio &rateios) override { FRateiosC.Assign(rateios); }
    void pMostraContaFlutuante();
    // The rows the split manager of a side holds (0 debit, 1 credit).
    int QtdRateios(int side) const;

    // Copies of the last apportionment the viewer handed back; emptied when
    // the date field is entered.
    TRateio FRateiosD;
    TRateio FRateiosC;
    // The split step of one side (0 debit, 1 credit) of leaving the value:
    // true when it opened the side's editor.
    bool pAbreRateioAutomaticoLado(int side);
    // Opens the apportionment editor of a side; true when a screen opened.
    bool pAbreRateio(int side);

    // =====================================================================
    // Opening chain of complement and split screens — uLancamento_Complementos.cpp
    // =====================================================================

    // Opens a complement or split screen by class name without waiting for
    // it: this screen is disabled while it is open; when it closes this
    // screen is enabled again, reads what the screen wrote back, and the
    // next queued automatic opening runs. daos null: parameters only. The
    // package, when given, is the one created for the purpose by the caller.
    TfrSimples_QZM *AbreTelaComplemento(const QString &classe, const QList<TDAOFactory *> *daos,
                                        const TListaObj &params, TPackages_Padrao_QZM *pacote = nullptr);
    // A step of the automatic openings: true when it opened a screen (the
    // chain then waits for that screen to close).
    using PassoAbertura = std::function<bool()>;
    // Queues steps; runs them at once when no complement screen is open.
    void EnfileiraAberturas(std::vector<PassoAbertura> passos);
    // Whether a complement or split screen opened by this screen is open, or
    // automatic openings are still queued (nothing posts meanwhile).
    bool ComplementoAberto() const;
    // What a complement wrote back is read when it closes (real estate:
    // the side's texts; rural producer: the permissions again).
    void ComplementoFechado(TfrSimples_QZM &tela);
    std::deque<PassoAbertura> FAberturas;
    QPointer<TfrSimples_QZM> FTelaComplemento;
    QString FClasseComplemento;                  // class of the open complement
    TBloqueioConteudo FBloqueioConteudo;         // controls disabled meanwhile
    void pProximaAbertura();
    // Disables this screen's controls while a complement is open (true) and
    // enables again those it disabled (false).
    void pBloqueiaConteudo(bool bloqueia);
    // Page Down / OK: nothing posts while ComplementoAberto().
    void spOKClick() override;

    // =====================================================================
    // Entry complements (the buttons) — uLancamento_Complementos.cpp
    // =====================================================================

    // What the real-estate and rural-producer screens write back; read when
    // the complement closes (ComplementoFechado).
    void setEmpreendimento(int codigo) override { FCodEmpreend = codigo; }
    void setUnidImobiliaria(int codigo) override { FCodUnidImob = codigo; }
    void setAdquirente(const QString &adquirente) override { FAdquirente = adquirente; }
    void setContrato(const QString &contrato) override { FNrContrato = contrato; }
    void setCopiarProdutorRural(bool copiar) override { CopiarProdutorRural = copiar; }
    void setValorCopiarProdutorRural(const Currency &valor) override { ValorCopiarProdutorRural = valor; }
    void ComplementoProdutorRuralFechado() override;
    int getEmpreendimento() const { return FCodEmpreend; }
    int getUnidImobiliaria() const { return FCodUnidImob; }
    QString getAdquirente() const { return FAdquirente; }
    QString getContrato() const { return FNrContrato; }
    int FCodEmpreend = 0;
    int FCodUnidImob = 0;
    QString FAdquirente;
    QString FNrContrato;

    // The shared openers of the side-bound complements (0 debit, 1 credit).
    void ChamaLancamentosIncorp(int lado, TEdit_Codigo_Search_QZM *conta);
    void ChamaLancamentosCarneLeao(TLancamentoCarneLeaoMGR *mgr, int lado, TEdit_Codigo_Search_QZM *participante,
                                   TEdit_Codigo_Search_QZM *conta);
    void ChamaLancamentosDESIF(int lado, TEdit_Codigo_Search_QZM *conta);
    // Fills the side's real-estate texts from the development and unit the
    // real-estate screen chose (the side is IncorpValues.FDebCre).
    void pSetaDadosEmpreendimento(int empreendimento, int unidade);
    // The account is mapped, in the company's preparation of secondary
    // chart 1, to a group-7 secondary account valid in the entry's year.
    bool ContaCOSIFGrpSete(TEdit_Codigo_Search_QZM *conta);
    // The automatic openings on leaving the value, queued one at a time.
    void pAbreComplementosAutomaticos();

    void spY620Click();
    void spY570Click();
    void spRASdClick();
    void spRAScClick();
    void miLancIncDClick();
    void miLancIncCClick();
    void miCarneLeaoDClick();
    void miCarneLeaoCClick();
    void miLanDESIFDClick();
    void miLanDESIFCClick();
    void spProdutorRuralClick();
    // Enables the complement buttons the accounts call for (value entered)
    // and disables them all (value left).
    void pHabilitaComplementos();
    void pDesabilitaComplementos();
    bool UsaIncorporadoras(TEdit_Codigo_Search_QZM *conta);
    bool IsCarneLeao(TEdit_Codigo_Search_QZM *conta);
    bool IsProdutorRural(TEdit_Codigo_Search_QZM *conta);
    bool GetProdutorRural();
    bool IsAbrirProdutorRural(TEdit_Codigo_Search_QZM *conta);
    bool AbrirProdutorRural();
    bool getPossuiEmpreendimento();

    // =====================================================================
    // Controls (object names are the member names)
    // =====================================================================

    // Head: company, reference, key, transaction, date.
    QLabel *lbCODEMP = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODEMP = nullptr;
    QLabel *pnDESCEMP = nullptr;
    QLabel *lbReferencia = nullptr;
    TEdit_String_Padrao *dtMes = nullptr;
    TEdit_String_Padrao *dtAno = nullptr;
    QLabel *lbCHAVE = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCHAVE = nullptr;
    TLabel_Padrao_QZM *lbTransacao = nullptr;
    TEdit_Codigo_Search_ZorvantA *edTransacao = nullptr;
    TLabel_Padrao_QZM *lbDATA = nullptr;
    TEdit_Date_Padrao_QZM *dtDATA = nullptr;
    QLabel *lbTipoLan = nullptr;
    QLabel *lbDiferencaData = nullptr;
    QLabel *lbDiferencaDt = nullptr;
    TCheckBox_Padrao_QZM *ckLancaExtemporaneo = nullptr;
    TEdit_Date_Padrao_QZM *dtDataExtemporaneo = nullptr;
    QLabel *imExtemporaneo = nullptr;

    // Debit and credit sides.
    TLabel_Padrao_QZM *lbDebito = nullptr;
    TEdit_Codigo_Search_ZorvantA *edDebito = nullptr;
    QLabel *pnDebito = nullptr;
    TLabel_Padrao_QZM *lbCODTERCEIROD = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTERCEIROD = nullptr;
    QLabel *pnCODTERCEIROD = nullptr;
    TLabel_Padrao_QZM *lbCCD = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCCD = nullptr;
    QLabel *pnCCD = nullptr;
    TLabel_Padrao_QZM *lbCredito = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCredito = nullptr;
    QLabel *pnCredito = nullptr;
    TLabel_Padrao_QZM *lbCODTERCEIROC = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTERCEIROC = nullptr;
    QLabel *pnCODTERCEIROC = nullptr;
    TLabel_Padrao_QZM *lbCCC = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCCC = nullptr;
    QLabel *pnCCC = nullptr;

    // Value, book, history, document, complement.
    TLabel_Padrao_QZM *lbVALOR = nullptr;
    TEdit_Numerico_Padrao_QZM *edVALOR = nullptr;
    TLabel_Padrao_QZM *lbCONTABILIZACAO = nullptr;
    TComboBox_Padrao_QZM *cbCONTABILIZACAO = nullptr;
    TLabel_Padrao_QZM *lbCODTPHI = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPHI = nullptr;
    QLabel *pnHist = nullptr;
    TLabel_Padrao_QZM *lbDcto = nullptr;
    TEdit_String_Padrao *edDCTO = nullptr;
    TLabel_Padrao_QZM *lbCOMPL = nullptr;
    TEdit_Memo_Complemento_QZM *edCOMPL = nullptr;

    // Batch, FCont, branch entry, transfer.
    TLabel_Padrao_QZM *lbLOTE = nullptr;
    TEdit_String_Padrao *edLOTE = nullptr;
    TLabel_Padrao_QZM *lbTipoFCont = nullptr;
    TComboBox_Padrao_QZM *cbTipoFCont = nullptr;
    TLabel_Padrao_QZM *lbTIPOLANCFILIAL = nullptr;
    TComboBox_Padrao_QZM *cbTipoLancFilial = nullptr;
    TLabel_Padrao_QZM *lbFILIAL = nullptr;
    TEdit_Codigo_Search_ZorvantA *edFILIAL = nullptr;
    QToolButton *spFILIAL = nullptr;
    QLabel *pnFILIAL = nullptr;
    QFrame *pnCODTRANSLAN = nullptr;
    TLabel_Padrao_QZM *lbCODEMPTRANS = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODEMPTRANS = nullptr;
    QToolButton *spConsultaTRansLan = nullptr;
    QLabel *pnCODEMPTRANS = nullptr;

    // Report formulas and explanatory note.
    QLabel *lbConstarNa = nullptr;
    QGroupBox *gbConstar = nullptr;
    TCheckBox_Padrao_QZM *ckDLPA = nullptr;
    TCheckBox_Padrao_QZM *ckDMPL = nullptr;
    TCheckBox_Padrao_QZM *CKDOAR = nullptr;
    TCheckBox_Padrao_QZM *CKDFC = nullptr;
    TCheckBox_Padrao_QZM *CKDVA = nullptr;
    TCheckBox_Padrao_QZM *CKBE = nullptr;
    TCheckBox_Padrao_QZM *ckLalur = nullptr;
    TLabel_Padrao_QZM *lbDESCRICAO = nullptr;
    QPlainTextEdit *edDESCRICAO = nullptr;

    // SPED transaction totals (under the grid).
    QFrame *pnTransacao = nullptr;
    QLabel *lbTransDeb = nullptr;
    QLabel *lbTransDebVal = nullptr;
    QLabel *lbTransCred = nullptr;
    QLabel *lbTransCredVal = nullptr;
    QLabel *lbDiferencaTransacao = nullptr;
    QLabel *lbDiferencaTran = nullptr;

    // Last entries.
    TDBGrid_Padrao_QZM *grLancamentos = nullptr;
    TFieldsContainer *fieldsContainerConsulta = nullptr;
    QList<QIcon> imTranFechada;   // 0 "iChecked_X_sb" open, 1 "iChecked_sb" closed

    // Balance panel.
    QFrame *pnSaldos = nullptr;
    QLabel *lbContas = nullptr;
    QLabel *lbSaldosDoDia = nullptr;
    QLabel *lbSaldosDoMes = nullptr;
    QLabel *lbDiaAnterior = nullptr;
    QLabel *lbDiaDebito = nullptr;
    QLabel *lbDiaCredito = nullptr;
    QLabel *lbDiaAtual = nullptr;
    QLabel *lbMesAnterior = nullptr;
    QLabel *lbMesDebito = nullptr;
    QLabel *lbMesCredito = nullptr;
    QLabel *lbMesMovimento = nullptr;
    QLabel *lbMesAtual = nullptr;
    QLabel *lbCaptionDeb = nullptr;
    QLabel *lbANT_DO_DIA_D = nullptr;
    QLabel *lbDEB_DO_DIA_D = nullptr;
    QLabel *lbCRED_DO_DIA_D = nullptr;
    QLabel *lbATUAL_DO_DIA_D = nullptr;
    QLabel *lbANT_AO_MES_D = nullptr;
    QLabel *lbDEB_DO_MES_D = nullptr;
    QLabel *lbCRED_DO_MES_D = nullptr;
    QLabel *lbMOV_DO_MES_D = nullptr;
    QLabel *lbATUAL_DO_MES_D = nullptr;
    QLabel *lbCaptionCre = nullptr;
    QLabel *lbANT_DO_DIA_C = nullptr;
    QLabel *lbDEB_DO_DIA_C = nullptr;
    QLabel *lbCRED_DO_DIA_C = nullptr;
    QLabel *lbATUAL_DO_DIA_C = nullptr;
    QLabel *lbANT_AO_MES_C = nullptr;
    QLabel *lbDEB_DO_MES_C = nullptr;
    QLabel *lbCRED_DO_MES_C = nullptr;
    QLabel *lbMOV_DO_MES_C = nullptr;
    QLabel *lbATUAL_DO_MES_C = nullptr;

    // Status bar: the plans of the company.
    QFrame *stbStatus = nullptr;
    QLabel *lbPC = nullptr;
    QLabel *edPC = nullptr;
    QLabel *lbPH = nullptr;
    QLabel *edPH = nullptr;
    QLabel *lbPCC = nullptr;
    QLabel *edPCC = nullptr;
    QLabel *edDadosEmpresa = nullptr;

    // Toolbar of the screen.
    QToolButton *spConsultaDiferenca = nullptr;
    QToolButton *spCC100 = nullptr;
    QToolButton *spRateioDebito = nullptr;
    QToolButton *spRateioCredito = nullptr;
    QToolButton *spContraPartidaFlutuante = nullptr;
    QToolButton *spTransLan = nullptr;
    QToolButton *spPlaLanc = nullptr;
    QToolButton *spFormulasRelatorio = nullptr;
    QToolButton *spNe = nullptr;
    QToolButton *spConciliacaoAut = nullptr;
    QToolButton *spAtalho = nullptr;
    QToolButton *spTotLan = nullptr;
    QToolButton *spFiliais = nullptr;
    QToolButton *spRazaoVideo = nullptr;
    QToolButton *spY620 = nullptr;
    QToolButton *spY570 = nullptr;
    QToolButton *spRAS = nullptr;
    QToolButton *spLanIncorporadoras = nullptr;
    QToolButton *spCarneLeao = nullptr;
    QToolButton *spTarifaBanDESIF = nullptr;
    QToolButton *spProdutorRural = nullptr;
    QToolButton *spConsultaTransacao = nullptr;
    QToolButton *spFiltroRapido = nullptr;

    // Menus.
    QMenu *pmGerencial = nullptr;
    QAction *miConsultarDiferencas = nullptr;
    QAction *miTransacoesAbertas = nullptr;
    QAction *miGerarTransacao = nullptr;
    QAction *spRecuperacaoLancamentos = nullptr;
    QMenu *pmAtalho = nullptr;
    QList<QAction *> FAtalhos;   // the items of pmAtalho by tag (0 to 24)
    QMenu *pmRAS = nullptr;
    QAction *miRASD = nullptr;
    QAction *miRASC = nullptr;
    QMenu *pmLanIncorporadoras = nullptr;
    QAction *miLancIncD = nullptr;
    QAction *miLancIncC = nullptr;
    QMenu *pmCarneLeao = nullptr;
    QAction *miCarneLeaoD = nullptr;
    QAction *miCarneLeaoC = nullptr;
    QMenu *pmLanDESIF = nullptr;
    QAction *miLanDESIFD = nullptr;
    QAction *miLanDESIFC = nullptr;

    // Components of the form.
    TSelecionaFiliais_QZM *SelecionaFiliais = nullptr;
    TBloqueioLancamento_QZM *BloqueioLancamento_QZM = nullptr;
    TScreenUserConfig *ScreenUserConfig = nullptr;
    // Created on first use by setCamposListaObj (copy source of splits).
    TEdit_Codigo_Search_ZorvantA *edCODEMPCP = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    // Leaving the key with a key typed opens that entry (or asks to start
    // it), whether or not spNovoCodigo is down.
    bool BuscaChave() override;
    void FormCreate() override;
    void AfterAddButtons() override;
    void FormShow() override;
    // Closing: refreshes the opener (uLancamento_Exclusao.cpp).
    void FormClose() override;
    void FormDestroy() override;
    void FormKeyDown(QKeyEvent *event) override;
    void OnActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One builder per panel, in the order the controls are created.
    void montaTela();
    QGridLayout *montaPainelCabecalho(QWidget *p);
    void montaPainelData(QWidget *p, QGridLayout *cab);
    QFrame *montaPainelLados(QWidget *p);
    QGridLayout *montaPainelValor(QWidget *p);
    void montaPainelDocumento(QWidget *p, QGridLayout *corpo);
    void montaPainelFormulas(QWidget *p, QGridLayout *corpo);
    void montaPainelTransacao(QWidget *p, QVBoxLayout *raiz);
    void montaPainelSaldos(QWidget *p);
    void montaBarraStatus();
    void montaOrdemEComponentes();
    void montaToolbar();
    void montaMenusToolbar();
    void montaAtalhos();
    void ligaEventos();
    void criaGerenciadores();
    // Runs work with the screen's own handlers silenced (programmatic changes).
    bool m_carregando = false;
    // Where the opener's parameters put the focus (kept across the show).
    QPointer<QWidget> m_focoAbertura;
    bool m_destruindo = false;
};

// Registration of the unit (called from the module's unit table).
void uLancamento_Initialization();
void uLancamento_Finalization();

} // namespace zorv
