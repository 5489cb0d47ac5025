#pragma once
// TFieldsContainer: binds the edit controls of an editing screen to the
// fields of its manager (TDAOFactory) and drives loading, inserting,
// validating, posting and deleting the manager's record through events that
// the screen handles.
//
//     FieldsContainer->Add(edCODEMP, ltInteger, /*key*/ true);     // column BDCODEMP
//     FieldsContainer->Add(edNOME, ltString);                       // column BDNOME
//     FieldsContainer->Add(edVALOR, QStringLiteral("BDVALOR"), ltCurrency);
//     FieldsContainer->SetDAOFactory(FCadastroDAO);
//     FieldsContainer->OnValidateOK = [this](TFieldsContainer &, bool &inc) { inc = !valida(); };
//     FieldsContainer->setLastEdit(edVALOR);                        // leaving it confirms
//
// Items. Each item binds one control to one column. The default column is
// "BD" followed by the control's objectName without its two-letter kind
// prefix, in upper case (edCODEMP -> BDCODEMP, ckBLOQLANRAT -> BDBLOQLANRAT).
// Controls are recognised by their Qt base class, so the framework's own
// controls (code-search edits, date edits) bind as what they derive from:
//
//   control                       reads / shows
//   QLineEdit                     by link: ltInteger digits; ltFloat "1234,5";
//                                 ltCurrency "#,##0.00" ("1.234,56");
//                                 ltDate "dd/MM/yyyy"; ltString/ltMemo the text
//   QPlainTextEdit, QTextEdit     the plain text (memo)
//   QCheckBox (any checkable      the state: 'TRUE'/'FALSE' into a text column,
//     QAbstractButton)            1/0 into an integer one, a bool into a boolean
//   QComboBox                     ltString/ltMemo: the text; any other link: the
//                                 index (-1, nothing chosen, is null)
//   QDateEdit (QDateTimeEdit)     the date
//   QSpinBox, QDoubleSpinBox      the value
//   QLabel                        shown only, never read (always read-only)
//
// A date edit or spin box with a specialValueText that shows its minimum
// reads as null there (the usual Qt idiom for an empty value) and is set
// to its minimum when cleared or loaded with a null. A combo bound by index
// is cleared to its first item.
//
// Reading a control converts to the stored form of its field (Field.h).
// Bad input (letters in an integer edit, an impossible date, a text longer
// than the column) is an inconsistency: a line "> <caption>: <reason>"
// naming the control's caption, never an exception. The caption is the
// control's dynamic property "caption" when set, else the text of the
// QLabel whose buddy it is, else a button's text, its accessibleName or
// its objectName ('&' and a trailing ':' removed).
//
// Key items identify the record (FindKeyLoadFields) and are written only
// into a new record. Read-only items are loaded but never written back;
// their controls are disabled unless EditarReadOnlyMaster is on.
//
// ---------------------------------------------------------------------------
// The framework's fixed event order
// ---------------------------------------------------------------------------
//
// LoadFields():
//   BeforeLoadFields, controls := fields of the manager's current row,
//   AfterLoadFields, AfterPermissions.
//
// FindKeyLoadFields() (a key edit was left):
//   reads the key controls. When they name the record already on screen,
//   nothing happens. Otherwise unsaved changes are abandoned first (see
//   below; a refusal keeps everything). With every key filled it opens the
//   manager on "SELECT * FROM <table> WHERE K1 = ? AND ..." (bound values;
//   an in-memory manager is searched instead, see below): a row found is
//   loaded (LoadFields, with its events). When there is no
//   such row, or a key is empty, it starts a new record: the manager
//   Appends, the key fields take the key controls' values, the non-key
//   controls are emptied when they held another record (without the
//   OnClearFields event), then AfterInsert, AfterPermissions.
//
// Insert():
//   abandon check, OnClearFields (all controls emptied), manager Append,
//   AfterInsert, AfterPermissions, focus on the first edit.
//
// Edit():  manager Edit on the loaded row, AfterEdit.
//
// ClearFields(all):  controls emptied (frozen ones kept), OnClearFields.
//   Clearing all also discards the record: the manager is rolled back (an
//   in-memory manager drops only the record on screen, see below) and the
//   next confirmation inserts.
//
// Confirmar():
//   0. the controls are read and checked; bad input refuses (inconsistency
//      lines, focus on the first bad control) and no event runs;
//   1. OnValidateOK(container, inconsistent): true refuses; nothing is written;
//   2. BeforeConfirmation;
//   3. the controls are written into the manager's row: Edit of the loaded
//      row, or Append of a new one (key items too). With GeraNovoCodigo, a
//      new record whose one empty key item is an integer gets
//      MAX(key)+1 among the rows with the other keys' values (1 when none),
//      shown in its control as well;
//   4. BeforePost(container, abort): a handler aborts by setting abort, by
//      throwing, or by rolling the manager back itself;
//   5. manager Post;
//   6. manager Commit (the record and its aggregates in one transaction;
//      not for an in-memory manager, whose master applies it);
//   --- the record is saved from here on ---
//   7. the focus goes to the first edit (when SetCanFocusFirstEdit allows);
//   8. AfterApplyUpdates, AfterConfirmationAggregates, AfterConfirmation,
//      AfterPostClick;
//   9. with NovoCodigoAposConfirmar a new record starts (Insert); otherwise
//      with LimparAposConfirmar all controls are cleared (ClearFields).
//      Either way the master keys (every key item but the last, e.g. the
//      company of a company + entry key) keep their values and the focus
//      goes to the first edit after them: the next record is typed for the
//      same master, as the user expects.
//   Returns true when the record was saved.
//
//   A failure in steps 3 to 6 (abort, a handler's exception, bad input
//   written by a handler, a refused Post, a database error) rolls the
//   manager back: its pending changes and those of its aggregates are
//   discarded (TDAOFactory::RollBack), so neither a half-written record nor
//   a merged change log remains (an in-memory manager: only the record on
//   screen goes back, the other rows keep their changes). A loaded record
//   is back to its loaded values; a new record is re-opened for insertion
//   with its key fields. The controls keep what the user typed (a generated code is taken back
//   out of its control). Errors are returned, not thrown: Confirmar gives
//   false, LastError() holds the Portuguese text and OnErro is raised with
//   it (the screen shows it through the dialog service). An abort by a
//   handler leaves LastError() empty and raises nothing. An exception from
//   an After* handler stops the remaining After* events and is reported the
//   same way, but the record stays saved and Confirmar gives true.
//
// Excluir():
//   BeforeDelete(container, refuse): a handler refuses by setting refuse,
//   by throwing, or by rolling the manager back (the manager is in its edit
//   state on the record while the event runs); then manager Delete (with
//   the aggregates' rows), Commit (tpTable only), AfterDelete, ClearFields
//   (all, with OnClearFields). A database error rolls the manager back (the record
//   stays on screen) and is reported as in Confirmar.
//
// Abandoning. AbandonarAlteracoes() is asked before the record on screen is
// replaced (Insert, FindKeyLoadFields on another key) and may be asked by the
// screen (closing, the clear button). When non-key controls differ from
// what was loaded, the Perguntar hook (the dialog service's Yes/No) is
// asked "Existem alterações não gravadas. Deseja abandoná-las?"; No keeps
// the record; Yes (or no hook) raises OnMensagemAbandonarAlteracoes and
// rolls the manager back (an in-memory manager: only the record on screen).
//
// The last edit. With ExitLastEdit on, leaving the control given to
// setLastEdit forwards (Tab, Enter/Return; Enter inside a memo is a new
// line) confirms the record; leaving it backwards (Shift+Tab, the up arrow
// of the framework controls), with Escape or with the mouse does not. The
// confirmation runs from the event loop just after the key (never inside
// the focus change). When OnValidateOK refuses such a confirmation, the
// focus returns to the last edit while SetValidateOKLastEdit is on (the
// default); switched off, the general rule applies as for the OK button:
// the first edit when SetCanFocusFirstEdit allows, else wherever the
// handlers put it. The container also records how the controls it watches
// were left: GetEscapeVisto() and GetPageDownVisto() tell whether the last
// key pressed in a watched control (the items and the last edit) was Escape
// or Page Down; a control taking the focus clears both.
//
// While a confirmation, deletion, insertion or key search runs (its
// handlers included), the container starts no other one: those calls give
// false at once. All work runs on the GUI thread. With a tpTable manager the
// container commits after each confirmation and deletion; it expects the
// manager to hold no other unapplied change.
//
// Managers that keep their rows in memory (tpMemory: the cost-centre splits
// of an entry, the lines of an insert grid) hold rows typed earlier that
// nobody has applied yet, and only their master applies them. With such a
// manager the container works on the record on screen alone:
//   - abandoning or clearing it (ClearFields(true), Insert, Cancel,
//     AbandonarAlteracoes, the clear after a confirmation or deletion)
//     cancels its edit or insertion and puts a loaded row back to the
//     values it had when loaded or last confirmed; the other rows and
//     their pending changes stay;
//   - FindKeyLoadFields looks the key up among the manager's rows (Locate
//     on the key columns), never in the table: a row typed earlier is
//     loaded, a row deleted in memory is gone even though the table still
//     has it;
//   - Confirmar posts the record into memory and Excluir deletes it there
//     (with its aggregates' rows); neither commits, so nothing reaches the
//     table until the master applies. A failed confirmation puts back only
//     the record on screen;
//   - GeraNovoCodigo counts the rows in memory as well as the table's.
//
// LoadFields and ClearFields let exceptions through (a handler's, or
// EDataSet for a bound column the manager's row lacks); FindKeyLoadFields,
// Insert, Confirmar and Excluir report them (LastError, OnErro) instead.

#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace zorv {

class TDAOFactory;

enum TipoLink { ltInteger, ltDate, ltFloat, ltComboBox_Index, ltString, ltBoolean, ltMemo, ltCurrency };

class TFieldsContainer : public QObject {
    Q_OBJECT
    // The search-for-editing flag (GetAlterSearch below) as a property.
    Q_PROPERTY(bool AlterSearch READ GetAlterSearch WRITE SetAlterSearch)
public:
    struct TFieldItem {
        QPointer<QWidget> Control;
        QString Column;       // upper case
        TipoLink Link = ltString;
        bool Key = false;
        bool ReadOnly = false;
    };

    using TNotifyEvent = std::function<void(TFieldsContainer &)>;
    // The flag starts false; a handler sets it to refuse / abort.
    using TFlagEvent = std::function<void(TFieldsContainer &, bool &)>;
    using TErrorEvent = std::function<void(TFieldsContainer &, const QString &message)>;
    using TQuestionHook = std::function<bool(const QString &question)>;

    explicit TFieldsContainer(QObject *owner = nullptr);
    ~TFieldsContainer() override;

    // --- items -------------------------------------------------------------------
    // Binds a control. An empty column is the default column (see above).
    // Throws EDataSet for a control of an unsupported kind, a control bound
    // twice, or a name that gives no valid column.
    void Add(QWidget *control, const QString &column, TipoLink link, bool key = false, bool readOnly = false);
    void Add(QWidget *control, TipoLink link, bool key = false, bool readOnly = false)
    {
        Add(control, QString(), link, key, readOnly);
    }
    // "BD" + objectName without its two-letter prefix, upper case; empty when
    // that is not a valid column name.
    static QString DefaultColumn(const QString &objectName);
    const std::vector<TFieldItem> &Items() const { return m_items; }
    const TFieldItem *FindItem(const QWidget *control) const;
    const TFieldItem *FindItemByColumn(const QString &column) const;
    // The caption that messages name the control by.
    static QString Caption(const QWidget *control);

    // --- manager -----------------------------------------------------------------
    // Also tells the manager its container (SetFieldsContainer).
    void SetDAOFactory(TDAOFactory *mgr);
    TDAOFactory *GetDAOFactory() const { return m_mgr.data(); }

    // --- properties ----------------------------------------------------------------
    bool GetExitLastEdit() const { return m_exitLastEdit; }
    void SetExitLastEdit(bool on) { m_exitLastEdit = on; }
    bool GetGeraNovoCodigo() const { return m_geraNovoCodigo; }
    void SetGeraNovoCodigo(bool on) { m_geraNovoCodigo = on; }
    // The first edit the container focuses skips the key items.
    bool GetPularCodigo() const { return m_pularCodigo; }
    void SetPularCodigo(bool on) { m_pularCodigo = on; }
    // Kept for the search buttons of the screens (search opened for editing).
    bool GetAlterSearch() const { return m_alterSearch; }
    void SetAlterSearch(bool on) { m_alterSearch = on; }
    // Read-only items' controls stay enabled (still never written back).
    bool GetEditarReadOnlyMaster() const { return m_editarReadOnlyMaster; }
    void SetEditarReadOnlyMaster(bool on);
    // Kept for the code-search controls (search on their key-down).
    bool GetHabilitaKeyDownSearch() const { return m_habilitaKeyDownSearch; }
    void SetHabilitaKeyDownSearch(bool on) { m_habilitaKeyDownSearch = on; }
    // The screen class whose privileges govern this container.
    QString GetPrivilegioForm() const { return m_privilegioForm; }
    void SetPrivilegioForm(const QString &form) { m_privilegioForm = form; }
    // Whether the container may put the focus on its first edit (after a
    // refused validation and after a saved record). Default true.
    bool GetCanFocusFirstEdit() const { return m_canFocusFirstEdit; }
    void SetCanFocusFirstEdit(bool on) { m_canFocusFirstEdit = on; }
    // See "The last edit". Default true.
    bool GetValidateOKLastEdit() const { return m_validateOKLastEdit; }
    void SetValidateOKLastEdit(bool on) { m_validateOKLastEdit = on; }
    // After a saved record: start a new one / clear every control. Default off.
    bool GetNovoCodigoAposConfirmar() const { return m_novoAposConfirmar; }
    void SetNovoCodigoAposConfirmar(bool on) { m_novoAposConfirmar = on; }
    bool GetLimparAposConfirmar() const { return m_limparAposConfirmar; }
    void SetLimparAposConfirmar(bool on) { m_limparAposConfirmar = on; }
    // A frozen control keeps its value when the controls are cleared.
    void SetCongelado(QWidget *control, bool frozen);
    bool GetCongelado(const QWidget *control) const;

    // --- the last edit -------------------------------------------------------------
    void setLastEdit(QWidget *control);
    QWidget *getLastEdit() const { return m_lastEdit.data(); }
    bool GetEscapeVisto() const { return m_escapeVisto; }
    bool GetPageDownVisto() const { return m_pageDownVisto; }

    // --- operations ------------------------------------------------------------------
    void LoadFields();
    // True when a record is on screen (loaded or new); false when refused
    // (abandon declined) or failed (LastError).
    bool FindKeyLoadFields();
    void ClearFields(bool all = true);
    bool Insert();
    bool Edit();
    bool Confirmar();
    bool Excluir();
    // Discards the record being inserted or edited: the manager is rolled
    // back (in memory: that record only) and a loaded record's values
    // return to its controls (no events).
    void Cancel();
    // See "Abandoning". True when there was nothing to keep or the user let go.
    bool AbandonarAlteracoes();
    // Whether the controls differ from what was loaded (keys included or not).
    bool Alterado(bool withKeys = false) const;
    // The controls describe a new record (not one loaded from the table).
    bool IsNovo() const { return m_novo; }
    // Focuses the first enabled, visible item control (skipping keys with PularCodigo).
    void FocusFirstEdit();

    // The error of the last operation that failed, or empty; and the
    // inconsistency lines of bad input.
    QString LastError() const { return m_lastError; }
    QStringList Inconsistencias() const { return m_inconsistencias; }

    // --- events (each optional) --------------------------------------------------------
    TNotifyEvent BeforeLoadFields, AfterLoadFields, OnClearFields, AfterInsert, AfterEdit, AfterPermissions;
    TNotifyEvent OnMensagemAbandonarAlteracoes;
    TFlagEvent OnValidateOK;   // flag: inconsistent
    TNotifyEvent BeforeConfirmation;
    TFlagEvent BeforePost;     // flag: abort
    TNotifyEvent AfterApplyUpdates, AfterConfirmationAggregates, AfterConfirmation, AfterPostClick;
    TFlagEvent BeforeDelete;   // flag: refuse
    TNotifyEvent AfterDelete;
    TErrorEvent OnErro;
    // Asks the user a Yes/No question (the dialog service); none: Yes.
    TQuestionHook Perguntar;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Leitura {
        const TFieldItem *item = nullptr;
        QVariant value;        // stored form of the field
    };

    TDAOFactory &manager() const;
    ClientDataSet &dataSet() const;
    void ensureOpen();
    const FieldDef *fieldDef(const QString &column) const;
    FieldType columnType(const QString &column) const;

    bool readItem(const TFieldItem &item, const FieldDef *def, QVariant *out, QString *reason) const;
    bool readAll(std::vector<Leitura> &out, bool keysToo);
    void showValue(const TFieldItem &item, const Field &field);
    void clearControl(const TFieldItem &item);
    // keepMasters: key items other than the last keep their values.
    void clearControls(bool keysToo, bool keepMasters = false);
    void clearAfterConfirmation();
    void limpa(bool all, bool keepMasters);
    // pulaMestres: the master keys (kept after a save) are passed over.
    void focaPrimeiroEdit(bool pulaMestres);
    void loadControls();
    QString fingerprint(const TFieldItem &item) const;
    void takeBaseline();
    void applyReadOnly(const TFieldItem &item);
    bool keyValues(QVariantList &values, bool *allFilled);

    // The manager keeps its rows in memory until its master applies them.
    bool inMemory() const;
    // Replaces the manager's RollBack for such a manager: only the record on
    // screen is abandoned.
    void discardRecord();
    void keepOriginal();
    bool loadedRowChanged() const;
    void revertLoadedRow();
    ClientDataSet::Bookmark newRowPostedByHandler() const;
    QVariant maxInMemory(const Leitura &empty, const std::vector<Leitura> &values) const;

    bool confirmar(bool fromLastEdit);
    bool writeRecord(std::vector<Leitura> &values);
    void generateCode(std::vector<Leitura> &values);
    void restoreAfterFailure();
    void reopenInsert();
    void startInsert(bool clearOthers);
    void fail(const QString &message);
    void reportInconsistencias(const QStringList &lines, QWidget *focus);
    bool runFlag(const TFlagEvent &event, bool *flag);
    void raise(const TNotifyEvent &event);
    void watch(QWidget *control);
    void scheduleLastEditConfirm();
    void confirmFromLastEdit();

    std::vector<TFieldItem> m_items;
    QPointer<TDAOFactory> m_mgr;

    bool m_exitLastEdit = false;
    bool m_geraNovoCodigo = false;
    bool m_pularCodigo = false;
    bool m_alterSearch = false;
    bool m_editarReadOnlyMaster = false;
    bool m_habilitaKeyDownSearch = false;
    QString m_privilegioForm;
    bool m_canFocusFirstEdit = true;
    bool m_validateOKLastEdit = true;
    bool m_novoAposConfirmar = false;
    bool m_limparAposConfirmar = false;
    QList<QPointer<QWidget>> m_congelados;

    QPointer<QWidget> m_lastEdit;
    bool m_escapeVisto = false;
    bool m_pageDownVisto = false;
    bool m_confirmScheduled = false;
    bool m_busy = false;

    // The record on screen.
    bool m_novo = true;
    ClientDataSet::Bookmark m_linha = 0;   // the loaded row
    bool m_keysKnown = false;              // m_keys names the record on screen
    QVariantList m_keys;
    QHash<const QWidget *, QString> m_baseline;
    // A code the confirmation put into a control, taken back on failure.
    QPointer<QWidget> m_generatedControl;
    // In-memory managers: the loaded row as it was loaded or last confirmed
    // (values by field position), and the size of the change log when a
    // confirmation started, to tell a new row a handler posted itself.
    ClientDataSet::Bookmark m_originalRow = 0;
    std::vector<QVariant> m_originalValues;
    int m_changesBeforePost = -1;
    std::vector<std::pair<QString, QVariant>> m_writtenKeys;

    QString m_lastError;
    QStringList m_inconsistencias;
};

} // namespace zorv
