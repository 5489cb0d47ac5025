#pragma once
// TEdit_Codigo_Search_QZM: the code edit of the framework. The user types a
// code of a kind (TipoCodigo: a company, an account of the company's chart,
// a cost centre, a history, ...); the edit looks it up, shows the found
// row's description in its description panel, keeps the found row
// (Registro(), columns by FN) and tells whether the code is valid (Vale()).
// It derives from QLineEdit so that TFieldsContainer binds it as a line edit.
//
//     edCODEMP->SetTipoCodigo(tcEmpresas);
//     edCODEMP->SetDigitos(9);
//     edCODEMP->SetPainelDescricao(pnNomEmp);
//     edCODCTA->SetTipoCodigo(tcContasPlanoContas);
//     edCODCTA->SetEditMaster(edCODEMP);         // the company gives the chart
//     edCODCTA->AfterSearch = [this](auto &ed, TDAOFactory *row, bool &inc) { ... };
//
// Looking up. Validar() looks the code up now: an empty code is valid only
// with AceitaRetornoNulo; otherwise the row of the kind with that code (in
// the master's chart/plan when the kind needs one, and within the reference
// filter when a GetReferencia handler gives one) must exist. Codigo setters
// and typing mark the edit as not yet looked up; Vale() looks up when needed.
//
// Order of events when the edit is left (and on Validar()):
//   1. BeforeSearch(edit, fields) — a handler may add columns the found row
//      must carry (TCamposProcurar::AdicionarCampo); every column of the
//      kind's statement is there anyway;
//   2. the look-up; the description panel is filled (cleared when nothing);
//   3. AfterSearch(edit, found row or null, inconsistent) — a handler may
//      mark the code inconsistent;
//   4. on a forward exit (Tab, Enter, down arrow) only: when the code is not
//      valid, the message (GetMensagemInconsistencia(), e.g. "Código 999 não
//      cadastrado.") goes through the dialog service and the focus returns to
//      the edit; when valid, OnValidar(edit, valid) may refuse it (the handler
//      shows its own message) and the focus returns as well. Leaving
//      backwards, with Escape or with the mouse never complains;
//   5. signal validated(ok), then OnExit(kind).
// The lookup does not run again while the code has not changed.
//
// The reference filter. GetReferencia gives an extra condition written as
// "BDCODPLAPADRAO = 5" (or any condition of the dataset filter language,
// FilterExpression.h, over the kind's columns). It never reaches the SQL:
// it filters the rows read, so no text typed anywhere is run as a statement.
//
// Search() (F3, or the search button) offers a list of the kind's rows to
// choose from. The chooser is a hook (SetChooser) that tests replace; the
// default shows a non-modal lookup window with an incremental filter. When a
// search screen class is set (SetSearchClass, or a manager's SetSearch), that
// screen is opened by class name through TPackagesUtil with the edit as owner
// instead; it hands the chosen code back with SetCodigo + Validar.
//
// Multi-selection (SetMultiSelecao(true)): F11 adds the current code to the
// list, Ctrl+F11 clears it; GetSQLMultiSelectInteger() gives "1,2,3".
//
// Company edits (kind tcEmpresas and its variants) also answer the company's
// chart / cost-centre plan / history plan codes from TEMPRESAS.

#include "platform/ui/ControlExit.h"
#include "platform/ui/LookupKinds.h"

#include "platform/db/TDAOFactory.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QValidator>
#include <QVariant>

#include <functional>

namespace zorv {

// The columns a search must bring besides the kind's own.
class TCamposProcurar {
public:
    void AdicionarCampo(const QString &column);
    const QStringList &Campos() const { return m_campos; }
    void Clear() { m_campos.clear(); }

private:
    QStringList m_campos;
};

class TEdit_Codigo_Search_QZM : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit_Codigo_Search_QZM(QWidget *parent = nullptr);
    ~TEdit_Codigo_Search_QZM() override;

    // --- kind and shape ---------------------------------------------------------
    TTipoCodigo TipoCodigo() const { return m_tipo; }
    // Changing the kind clears the found row (not the code).
    void SetTipoCodigo(TTipoCodigo kind);
    void SetTypeCodeQZM(TTipoCodigo kind) { SetTipoCodigo(kind); }
    const LookupKind &Kind() const { return lookupKind(m_tipo); }
    // Maximum number of digits of the code (0: the kind decides, no limit).
    int Digitos() const { return m_digitos; }
    void SetDigitos(int digits);

    // The master edit: the company edit of an account/cost-centre/history
    // edit, or the edit whose code the kind needs. Not owned.
    TEdit_Codigo_Search_QZM *EditMaster() const { return m_master.data(); }
    void SetEditMaster(TEdit_Codigo_Search_QZM *master);

    // The label that shows the found row's description. Not owned.
    QLabel *PainelDescricao() const { return m_painel.data(); }
    void SetPainelDescricao(QLabel *painel);
    // The button that opens the search. Not owned; its click runs Search().
    QAbstractButton *BotaoSearch() const { return m_botao.data(); }
    void SetBotaoSearch(QAbstractButton *button);

    bool AceitaRetornoNulo() const { return m_aceitaNulo; }
    void SetAceitaRetornoNulo(bool on);
    // A code the kind does not have is valid all the same: nothing is found,
    // the description panel stays empty and no message is shown. For codes
    // typed before their row exists (a mapping to a company not registered
    // yet). A code that is not a number stays invalid.
    bool AceitaNaoCadastrado() const { return m_aceitaNaoCadastrado; }
    void SetAceitaNaoCadastrado(bool on);
    // A company-and-branches edit (kind tcEmpresas_Filiais): whether the
    // master company itself is a valid code besides its branches (default:
    // it is).
    bool GetAceitaEmpresaMaster() const { return m_aceitaEmpresaMaster; }
    void AceitaEmpresaMaster(bool on = true);
    // The column Valor()/the search return (default: the kind's key column),
    // e.g. "bdCODTPCC".
    QString CampoRetorno() const;
    void SetCampoRetorno(const QString &column) { m_campoRetorno = column.toUpper(); }
    // The search screen opened by Search() instead of the lookup list.
    QString SearchClass() const { return m_searchClass; }
    void SetSearchClass(const QString &className) { m_searchClass = className; }
    // A manager whose SetSearch names the search screen (used when no class
    // is set on the edit itself). Not owned.
    void SetSearchManager(TDAOFactory *mgr);

    // --- value ------------------------------------------------------------------
    QString Codigo() const;
    void SetCodigo(const QString &code);
    // 0 when blank or not a number.
    int ValorInteger() const;
    void SetValorInteger(int value);   // 0 clears
    // The returned column of the found row; null when blank or not found.
    // A plain code edit (tcNenhum) gives the code itself.
    QVariant Valor();
    bool IsBlank() const { return Codigo().isEmpty(); }

    // --- validity ---------------------------------------------------------------
    // Valid: the code exists (looked up now when needed); a blank code only
    // with AceitaRetornoNulo.
    bool Vale();
    // Looks the code up now (events 1-3 above) and returns Vale().
    bool Validar();
    // The last look-up found the code invalid (or a handler marked it).
    bool GetInconsistencia() const { return m_inconsistente; }
    // Portuguese text of what is wrong with the code, empty when valid.
    QString GetMensagemInconsistencia() const { return m_mensagem; }
    // The kind has a statement (its table exists).
    bool Disponivel() const { return Kind().available(); }

    // The found row (a manager over the row read, columns by FN), null when
    // nothing was found. Owned by the edit; replaced by the next look-up.
    TDAOFactory *Registro() const;
    TDAOFactory *GetDAO() const { return Registro(); }
    bool Encontrado() const { return Registro() != nullptr; }
    // The found row's column, or null.
    QVariant Campo(const QString &column) const;
    QString Descricao() const;

    // --- reference filter --------------------------------------------------------
    using TGetReferencia = std::function<QString(TEdit_Codigo_Search_QZM &)>;
    void SetOnGetReferencia(TGetReferencia handler);
    QString GetReferencia();

    // --- searching ----------------------------------------------------------------
    // Opens the choice of a row (see above). True when a code was chosen
    // (it is then in the edit and looked up).
    virtual bool Search();
    // The rows of the kind as the search offers them (master and reference
    // applied), in a manager owned by the caller's owner; null when the
    // kind is unavailable.
    TDAOFactory *AbrirConsulta(QObject *owner);

    // The chooser: given the edit and its rows, returns the chosen row's
    // code (null: none chosen). Tests install one; an empty function restores
    // the default lookup window.
    using Chooser = std::function<QVariant(TEdit_Codigo_Search_QZM &, TDAOFactory &rows)>;
    static void SetChooser(Chooser chooser);

    // --- multi-selection ------------------------------------------------------------
    bool MultiSelecao() const { return m_multi; }
    void SetMultiSelecao(bool on) { m_multi = on; }
    // F11: adds the current code (valid, not yet in the list).
    bool AdicionarMultiSelecao();
    // Ctrl+F11.
    void LimparMultiSelecao();
    QList<int> GetMultiSelecao() const { return m_multiList; }
    // The list plus the current code when it is valid and not in it yet
    // (so "1 F11 2 F11 3 Tab" selects 1, 2 and 3).
    QList<int> codigosSelecionados() const;
    // "1,2,3" (empty when nothing is selected).
    QString GetSQLMultiSelectInteger() const;
    // "'A','B'": the same as quoted texts.
    QString GetSQLMultiSelectString() const;

    // --- company answers (kind tcEmpresas and its variants) --------------------------
    // The company's chart of accounts / cost-centre plan / history plan /
    // online configuration; 0 when none or the code is not valid. An edit of
    // another kind answers from its master edit. The Set* override what the
    // row says (a template or an online configuration edit gives its own).
    int GetCodigoPlanoContas();
    int GetCodigoPlanoCentroCustos();
    int GetCodigoPlanoHistoricos();
    int GetCodigoPlanoOnline();
    // The company's referential chart (BDCODPLAPADRAOREF), 0 when none.
    int GetCodigoContaReferencial();
    void SetCodigoPlanoContas(int code) { m_planoContas = code; }
    void SetCodigoPlanoCentroCustos(int code) { m_planoCentros = code; }
    void SetCodigoPlanoHistoricos(int code) { m_planoHistoricos = code; }
    // tcPlanoContas, tcPlanoCentroCustos, tcPlanoHistorico, tcConfOnline.
    int GetCodPlanoEmpresa(TTipoCodigo planKind);
    // Company flags (the 'TRUE'/'FALSE' columns of TEMPRESAS).
    bool GetIncorporadoras();
    bool getProdutorRural();
    bool getCarneLeao();
    // Account edits: the account's flags and classification.
    bool GetContaEmpreendimentosImob();
    bool GetContaUnidadeImob();
    QString GetClassificacao();

    // --- entering and leaving ----------------------------------------------------------
    ControlExit *Exit() const { return m_exit; }
    bool GetExitAcima() const { return m_exit->GetExitAcima(); }
    bool GetExitEscape() const { return m_exit->GetExitEscape(); }
    bool TeclouEsc() const { return m_exit->TeclouEsc(); }
    bool TeclouSetaParaCima() const { return m_exit->TeclouSetaParaCima(); }

    // The connection of the look-ups (default: the host's).
    void SetConnection(Connection *c) { m_connection = c; }
    Connection &GetConnection() const;

    // --- events ----------------------------------------------------------------
    std::function<void(TEdit_Codigo_Search_QZM &, TCamposProcurar &)> BeforeSearch;
    std::function<void(TEdit_Codigo_Search_QZM &, TDAOFactory *found, bool &inconsistente)> AfterSearch;
    std::function<void(TEdit_Codigo_Search_QZM &, bool &valido)> OnValidar;

signals:
    // The code changed (typing or a setter).
    void OnChange();
    void OnEnter(zorv::TExitKind how);
    // After the look-up and its message (see the order above).
    void OnExit(zorv::TExitKind how);
    // A look-up ran: ok is Vale().
    void validated(bool ok);
    // The multi-selection list changed.
    void multiSelecaoChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The message for a code that is not valid (subclasses may word it).
    virtual QString mensagemNaoCadastrado() const;
    // Whether the kind's master value is known; fills value.
    bool masterValue(QVariant *value);

private:
    void onTextChanged();
    void onLeaving(TExitKind kind);
    void lookup();
    void clearFound();
    void updatePainel();
    int companyInt(const char *column);
    bool companyFlag(const char *column);
    int planoDoMaster(TMasterLookup which);

    ControlExit *m_exit = nullptr;
    QValidator *m_digitsOnly = nullptr;
    TTipoCodigo m_tipo = tcNenhum;
    int m_digitos = 0;
    QPointer<TEdit_Codigo_Search_QZM> m_master;
    QPointer<QLabel> m_painel;
    QPointer<QAbstractButton> m_botao;
    bool m_aceitaNulo = false;
    bool m_aceitaNaoCadastrado = false;
    bool m_aceitaEmpresaMaster = true;
    QString m_campoRetorno;
    QString m_searchClass;
    QPointer<TDAOFactory> m_searchMgr;
    Connection *m_connection = nullptr;
    TGetReferencia m_getReferencia;

    bool m_looked = false;        // m_lookedCode was looked up
    QString m_lookedCode;
    QVariant m_lookedMaster;
    QString m_lookedReferencia;
    bool m_inconsistente = false;
    QString m_mensagem;
    TDAOFactory *m_found = nullptr;
    bool m_inLookup = false;

    bool m_multi = false;
    QList<int> m_multiList;

    int m_planoContas = -1;       // -1: from the row
    int m_planoCentros = -1;
    int m_planoHistoricos = -1;
};

// The module's edit: the same control with the module's own kinds.
class TEdit_Codigo_Search_ZorvantA : public TEdit_Codigo_Search_QZM {
    Q_OBJECT
public:
    explicit TEdit_Codigo_Search_ZorvantA(QWidget *parent = nullptr);
    void SetTypeCodeZorvantA(TTipoCodigo kind) { SetTipoCodigo(kind); }
    TTipoCodigo GetTypeCodeZorvantA() const { return TipoCodigo(); }
    // Whether the reports opened from this edit's screen are called by it.
    bool GetChamaRelatorio() const { return m_chamaRelatorio; }
    void SetChamaRelatorio(bool on) { m_chamaRelatorio = on; }
    // The class name of the report screen that prints formula plans of a
    // plan code kind (tcPlanoFormulaDRE: "TfrRelDRE", ...); empty for a kind
    // no report prints.
    static QString GetChamaRelatorio(TTipoCodigo tipoPlano);

private:
    bool m_chamaRelatorio = false;
};

// The older names of the same control.
using TEdit_Codigo_Search = TEdit_Codigo_Search_QZM;
using TEdit_Codigo_Padrao = TEdit_Codigo_Search_QZM;

} // namespace zorv
