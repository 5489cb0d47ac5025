#pragma once
// The editing bases: a register screen (TfrCadastro_Padrao_QZM) edits one
// record of a table at a time through its FieldsContainer; the typing screen
// (TfrDigitacao_Padrao_QZM) is the same screen set up for typing record
// after record (journal entries, budgets, preparations).
//
// Layout: the toolbar on top, then the panel pnCadastro_Padrao, where the
// subclass puts its controls. Build the controls in the subclass's
// constructor (the panel exists by then), bind them in SetDAOFactory or in
// FormCreate after the inherited call.
//
// Order of events (after TfrSimples_QZM's):
//   constructor: toolbar, panel, FieldsContainer (its Perguntar asks through
//     the dialog service, its OnErro shows the error there)
//   FormCreate: ExecutaSetDAOFActory -> SetDAOFactory (virtual): the
//     subclass creates its main manager, binds its controls and returns the
//     manager, which the base hands to the FieldsContainer. Calling
//     ExecutaSetDAOFActory again runs SetDAOFactory again.
//   FormShow: the key controls are watched; with spNovoCodigo down a new
//     record starts (FieldsContainer->Insert); the focus goes to the first
//     edit unless the subclass already put it somewhere.
//   close (spCancelar, Esc, the window's close): the FieldsContainer asks to
//     abandon unsaved changes; No keeps the screen open.
//
// The buttons (each handler is public and virtual: a subclass's override
// calls the inherited one first):
//   spNovoCodigo   toggle "new code": while down, a new record starts when
//                  the button is pressed and after each saved record, and
//                  leaving a key control does not look the key up (raise
//                  it to open an existing record by its key).
//   spLimpaCampos  toggle: while down the controls are cleared after each
//                  saved record (when no new record starts); while up the
//                  saved record stays on screen.
//   spOK (spOk)    saves: FieldsContainer->Confirmar.
//   spExcluir      asks "Confirma a exclusão do registro?" and deletes the
//                  record on screen (FieldsContainer->Excluir).
//   spUltimoRegistro  ends the typing: saves the record being typed when it
//                  has changes, then drops an untouched new record, so the
//                  manager holds exactly the rows typed.
//   spPrimeiro_Digitacao, spAnterior_Digitacao, spProximo_Digitacao,
//   spUltimo_Digitacao  load the first / previous / next / last record of
//                  the table in key order. The last key item moves; the key
//                  items before it that are filled stay fixed (the records
//                  of the same company). Unsaved changes are asked first.
//   spConsulta_Digitacao  opens the manager's search screen (SetSearch) by
//                  class name, or its master search (SetSearchMaster) when
//                  the focus is on the first of several key controls; the
//                  focused key control is the search's owner.
//   spCancelar     closes the screen.
// A register screen opens with spNovoCodigo up and spLimpaCampos down
// (save, the form clears, type the next key); the typing screen opens with
// both down.
//
// Permissions (TfrSimples_QZM): spNovoCodigo needs pmIncluir (without it
// the button is also raised, so no new record starts by itself), spOK and
// spUltimoRegistro pmIncluir or pmAlterar, spExcluir pmExcluir. Saving a
// new record without pmIncluir or a loaded one without pmAlterar is refused
// by the FieldsContainer whatever asks for it. The screen's permissions are
// those of the FieldsContainer's privilege name when it has one.
//
// Keys (acted on when the focused control does not use them):
//   Enter          next control (a multi-line edit keeps Enter for its lines)
//   Esc            spCancelar          Page Down      spOK
//   Ctrl+N         spNovoCodigo        Ctrl+L         spLimpaCampos
//   Ctrl+Del       spExcluir (outside text fields, which erase a word with it)
//   Ctrl+Home, Ctrl+Page Up, Ctrl+Page Down, Ctrl+End   first/previous/next/last
//   F9             spConsulta_Digitacao
// F2, F3, F5, F8 and the other function keys are left to the screens and
// their controls.
//
// Leaving a key control forwards (Tab, Enter, a click on another control)
// looks the key up (FieldsContainer->FindKeyLoadFields), from the event loop
// right after the focus moved, unless the focus went to another key control
// (the key is still being typed) or spNovoCodigo is down.

#include "platform/ui/TFieldsContainer.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QList>
#include <QPointer>

class QFrame;
class QToolButton;
class QVBoxLayout;

namespace zorv {

class TDAOFactory;
class Toolbar;

class TfrCadastro_Padrao_QZM : public TfrSimples_QZM {
    Q_OBJECT
public:
    enum TNavegacao { nvPrimeiro, nvAnterior, nvProximo, nvUltimo };

    explicit TfrCadastro_Padrao_QZM(QWidget *parent = nullptr);
    ~TfrCadastro_Padrao_QZM() override;

    // Runs SetDAOFactory and hands the manager it returns (when not null)
    // to the FieldsContainer.
    void ExecutaSetDAOFActory();
    // The manager SetDAOFactory returned (null before, or when it returned none).
    TDAOFactory *GetDAOFactory() const { return FDAOFactory.data(); }
    // The FieldsContainer's privilege name when it has one.
    QString NomePermissao() const override;

    // Whether spNovoCodigo / spLimpaCampos are down.
    bool GetNovoCodigo() const;
    bool GetLimpaCampos() const;

    // Loads another record in key order; false when there is none (the
    // record on screen stays), the user kept unsaved changes, or no table
    // or key is bound.
    virtual bool Navega(TNavegacao direcao);

    // The button handlers.
    virtual void spNovoCodigoClick();
    virtual void spLimpaCamposClick();
    virtual void spOKClick();
    virtual void spExcluirClick();
    virtual void spUltimoRegistroClick();
    virtual void spCancelarClick();
    virtual void spPrimeiro_DigitacaoClick();
    virtual void spAnterior_DigitacaoClick();
    virtual void spProximo_DigitacaoClick();
    virtual void spUltimo_DigitacaoClick();
    virtual void spConsulta_DigitacaoClick();

    // --- controls ------------------------------------------------------------
    Toolbar *tlbCadastro_Padrao = nullptr;
    QToolButton *spNovoCodigo = nullptr;
    QToolButton *spLimpaCampos = nullptr;
    QToolButton *spOK = nullptr;
    QToolButton *spOk = nullptr;   // the same button as spOK
    QToolButton *spExcluir = nullptr;
    QToolButton *spUltimoRegistro = nullptr;
    QToolButton *spPrimeiro_Digitacao = nullptr;
    QToolButton *spAnterior_Digitacao = nullptr;
    QToolButton *spProximo_Digitacao = nullptr;
    QToolButton *spUltimo_Digitacao = nullptr;
    QToolButton *spConsulta_Digitacao = nullptr;
    QToolButton *spCancelar = nullptr;
    // Where the subclass's controls go.
    QFrame *pnCadastro_Padrao = nullptr;

    TFieldsContainer *FieldsContainer = nullptr;

protected:
    // Creates the screen's main manager, binds the controls and returns the
    // manager (owned by the screen); null when the subclass binds the
    // FieldsContainer itself.
    virtual TDAOFactory *SetDAOFactory() { return nullptr; }
    // Called by ExecutaSetDAOFActory with the manager SetDAOFactory gave
    // (not null); the register base binds it to the FieldsContainer.
    virtual void LigaDAOFactory(TDAOFactory *manager);

    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool &canClose) override;
    void FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void AplicaPermissoes() override;

    // The screen's outer layout: toolbar, pnCadastro_Padrao, then whatever a
    // base below adds.
    QVBoxLayout *LayoutTela() const { return m_layout; }
    // A key control was left forwards: looks the key up. The register base
    // runs FieldsContainer->FindKeyLoadFields, except while spNovoCodigo is
    // down. True when a record (loaded or new) is on screen.
    virtual bool BuscaChave();
    // Watches the key controls of the FieldsContainer (new ones too).
    void ObservaChaves();
    // The key control that has the focus, or null.
    QWidget *ChaveComFoco() const;
    // What a control holds as a plain value (text, index, number, date,
    // state); invalid when it is empty. And the way back into the control.
    static QVariant ValorControle(const QWidget *control, TipoLink link);
    static void SetValorControle(QWidget *control, const QVariant &value, TipoLink link);

    QPointer<TDAOFactory> FDAOFactory;

private:
    void buscaChave(QPointer<QWidget> deixado);
    void mostraErro(const QString &message);

    QVBoxLayout *m_layout = nullptr;
    QList<QPointer<QWidget>> m_chavesObservadas;
};

// The typing screen: spNovoCodigo starts down (a new record after each
// saved one, ready for the next), the FieldsContainer generates the code of
// a new record whose key was left empty (GeraNovoCodigo) and saves when the
// last edit is left forwards (ExitLastEdit, once setLastEdit names it).
class TfrDigitacao_Padrao_QZM : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrDigitacao_Padrao_QZM(QWidget *parent = nullptr);
};

} // namespace zorv
