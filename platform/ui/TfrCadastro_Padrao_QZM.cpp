/*
 * Drives a screen that edits one record at a time, turning toolbar clicks, key presses and focus
 * changes into calls on a single FieldsContainer that holds the bound controls. The constructor
 * builds the widgets and the container; the manager arrives later, in FormCreate, so code that
 * uses the manager directly tests for null first. A record reaches the controls by an insert, by a
 * key lookup queued when a key control loses the focus, or by navigation, which finds the
 * neighbouring key and then reads that row. Navigation and closing both ask about unsaved changes
 * before going on. The typing screen at the end is the same machinery with other starting states.
 */
#include "platform/ui/TfrCadastro_Padrao_QZM.h"

#include "platform/db/ConsultaPorChaves.h"
#include "platform/db/Dialect.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/SqlProvider.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/Toolbar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace zorv {

namespace {

// A table or column name the navigation asks about: declared by the
// descendant screen, in any case.
bool identificadorValido(const QString &name) { return Dialect::isIdentifier(name.toUpper()); }

} // namespace

// The order inside matters: the container must exist before the toggle buttons are connected to
// it, and those connections must exist before a button is first checked. Subclass code is not
// called from here, because a virtual call made in a base constructor does not reach the subclass;
// the manager therefore waits for FormCreate.
TfrCadastro_Padrao_QZM::TfrCadastro_Padrao_QZM(QWidget *parent) : TfrSimples_QZM(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    auto *tb = new Toolbar(this);
    tlbCadastro_Padrao = tb;
    tb->setObjectName(QStringLiteral("tlbCadastro_Padrao"));
    spNovoCodigo = tb->AddButton(QStringLiteral("spNovoCodigo"), QStringLiteral("Novo"),
                                 QStringLiteral("Novo código: inicia um registro novo agora e após cada gravação"),
                                 QStyle::SP_FileIcon, QKeySequence(Qt::CTRL | Qt::Key_N), true);
    spLimpaCampos = tb->AddButton(QStringLiteral("spLimpaCampos"), QStringLiteral("Limpar"),
                                  QStringLiteral("Limpar os campos após cada gravação"), QStyle::SP_DialogResetButton,
                                  QKeySequence(Qt::CTRL | Qt::Key_L), true);
    tb->AddSeparator();
    spOK = tb->AddButton(QStringLiteral("spOK"), QStringLiteral("Gravar"), QStringLiteral("Gravar o registro"),
                         QStyle::SP_DialogSaveButton, QKeySequence(Qt::Key_PageDown));
    spOk = spOK;
    spExcluir = tb->AddButton(QStringLiteral("spExcluir"), QStringLiteral("Excluir"),
                              QStringLiteral("Excluir o registro"), QStyle::SP_TrashIcon,
                              QKeySequence(Qt::CTRL | Qt::Key_Delete));
    spUltimoRegistro = tb->AddButton(QStringLiteral("spUltimoRegistro"), QStringLiteral("Concluir"),
                                     QStringLiteral("Último registro: grava o registro em digitação sem iniciar outro"),
                                     QStyle::SP_DialogApplyButton);
    tb->AddSeparator();
    spPrimeiro_Digitacao = tb->AddButton(QStringLiteral("spPrimeiro_Digitacao"), QStringLiteral("Primeiro"),
                                         QStringLiteral("Primeiro registro"), QStyle::SP_MediaSkipBackward,
                                         QKeySequence(Qt::CTRL | Qt::Key_Home));
    spAnterior_Digitacao = tb->AddButton(QStringLiteral("spAnterior_Digitacao"), QStringLiteral("Anterior"),
                                         QStringLiteral("Registro anterior"), QStyle::SP_MediaSeekBackward,
                                         QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    spProximo_Digitacao = tb->AddButton(QStringLiteral("spProximo_Digitacao"), QStringLiteral("Próximo"),
                                        QStringLiteral("Próximo registro"), QStyle::SP_MediaSeekForward,
                                        QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    spUltimo_Digitacao = tb->AddButton(QStringLiteral("spUltimo_Digitacao"), QStringLiteral("Último"),
                                       QStringLiteral("Último registro"), QStyle::SP_MediaSkipForward,
                                       QKeySequence(Qt::CTRL | Qt::Key_End));
    tb->AddSeparator();
    spConsulta_Digitacao = tb->AddButton(QStringLiteral("spConsulta_Digitacao"), QStringLiteral("Consultar"),
                                         QStringLiteral("Consultar os registros"),
                                         QStyle::SP_FileDialogContentsView, QKeySequence(Qt::Key_F9));
    tb->AddSeparator();
    spCancelar = tb->AddButton(QStringLiteral("spCancelar"), QStringLiteral("Cancelar"), QStringLiteral("Sair da tela"),
                               QStyle::SP_DialogCancelButton, QKeySequence(Qt::Key_Escape));
    // The right to insert or to change is enough for both saving buttons, since at this level it
    // is not known whether the record is new or loaded. Clearing, navigation, search and cancel
    // get no permission here.
    tb->SetPermissao(spNovoCodigo, pmIncluir);
    tb->SetPermissao(spOK, pmIncluir | pmAlterar);
    tb->SetPermissao(spUltimoRegistro, pmIncluir | pmAlterar);
    tb->SetPermissao(spExcluir, pmExcluir);
    m_layout->addWidget(tb);

    pnCadastro_Padrao = new QFrame(this);
    pnCadastro_Padrao->setObjectName(QStringLiteral("pnCadastro_Padrao"));
    pnCadastro_Padrao->setFrameShape(QFrame::NoFrame);
    pnCadastro_Padrao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The stretch factor of 1 hands the spare height to the panel, so the toolbar keeps its own
    // height when the window grows.
    m_layout->addWidget(pnCadastro_Padrao, 1);

    FieldsContainer = new TFieldsContainer(this);
    FieldsContainer->setObjectName(QStringLiteral("FieldsContainer"));
    // Any answer other than mrYes counts as a refusal, including a dialog dismissed without
    // choosing.
    FieldsContainer->Perguntar = [](const QString &question) { return DlgConfSimNao(question) == mrYes; };
    FieldsContainer->OnErro = [this](TFieldsContainer &, const QString &message) { mostraErro(message); };

    // The flags follow toggled, not clicked, because toggled is also emitted when code calls
    // setChecked. The container thus stays in step when the button is raised by a missing
    // permission or a refused insert.
    connect(spNovoCodigo, &QToolButton::toggled, this,
            [this](bool on) { FieldsContainer->SetNovoCodigoAposConfirmar(on); });
    connect(spLimpaCampos, &QToolButton::toggled, this,
            [this](bool on) { FieldsContainer->SetLimparAposConfirmar(on); });
    // Must stay below the toggled connection: setChecked emits the signal that gives the container
    // its initial value.
    spLimpaCampos->setChecked(true);

    // The lambdas call virtual handlers, so a subclass override runs without connecting anything
    // again. For the two toggle buttons, clicked arrives after the state has changed, so a handler
    // reads the new state.
    connect(spNovoCodigo, &QToolButton::clicked, this, [this] { spNovoCodigoClick(); });
    connect(spLimpaCampos, &QToolButton::clicked, this, [this] { spLimpaCamposClick(); });
    connect(spOK, &QToolButton::clicked, this, [this] { spOKClick(); });
    connect(spExcluir, &QToolButton::clicked, this, [this] { spExcluirClick(); });
    connect(spUltimoRegistro, &QToolButton::clicked, this, [this] { spUltimoRegistroClick(); });
    connect(spCancelar, &QToolButton::clicked, this, [this] { spCancelarClick(); });
    connect(spPrimeiro_Digitacao, &QToolButton::clicked, this, [this] { spPrimeiro_DigitacaoClick(); });
    connect(spAnterior_Digitacao, &QToolButton::clicked, this, [this] { spAnterior_DigitacaoClick(); });
    connect(spProximo_Digitacao, &QToolButton::clicked, this, [this] { spProximo_DigitacaoClick(); });
    connect(spUltimo_Digitacao, &QToolButton::clicked, this, [this] { spUltimo_DigitacaoClick(); });
    connect(spConsulta_Digitacao, &QToolButton::clicked, this, [this] { spConsulta_DigitacaoClick(); });
}

TfrCadastro_Padrao_QZM::~TfrCadastro_Padrao_QZM() = default;

// --- manager ---------------------------------------------------------------------------------------

void TfrCadastro_Padrao_QZM::ExecutaSetDAOFActory()
{
    // When SetDAOFactory returns null, FDAOFactory keeps its earlier value and nothing is bound
    // here.
    if (TDAOFactory *m = SetDAOFactory()) {
        FDAOFactory = m;
        LigaDAOFactory(m);
    }
    // Runs even without a manager, since a subclass may have bound the container itself.
    ObservaChaves();
}

void TfrCadastro_Padrao_QZM::LigaDAOFactory(TDAOFactory *manager) { FieldsContainer->SetDAOFactory(manager); }

bool TfrCadastro_Padrao_QZM::GetNovoCodigo() const { return spNovoCodigo->isChecked(); }

bool TfrCadastro_Padrao_QZM::GetLimpaCampos() const { return spLimpaCampos->isChecked(); }

// --- form events -----------------------------------------------------------------------------------

void TfrCadastro_Padrao_QZM::FormCreate()
{
    TfrSimples_QZM::FormCreate();
    ExecutaSetDAOFActory();
}

QString TfrCadastro_Padrao_QZM::NomePermissao() const
{
    // The container is null until the constructor has created it, hence the test. A privilege name
    // made of blanks counts as none and falls back to the inherited name.
    const QString privilegio = FieldsContainer ? FieldsContainer->GetPrivilegioForm().trimmed() : QString();
    return privilegio.isEmpty() ? TfrSimples_QZM::NomePermissao() : TControleUsuario::NomeTela(privilegio);
}

void TfrCadastro_Padrao_QZM::AplicaPermissoes()
{
    // Raising the button below emits toggled, so the container's flag drops too; the click handler
    // does not run.
    TfrSimples_QZM::AplicaPermissoes();
    // Without the right to insert, no new record starts by itself.
    if (!TemPermissao(pmIncluir))
        spNovoCodigo->setChecked(false);
}

void TfrCadastro_Padrao_QZM::FormShow()
{
    TfrSimples_QZM::FormShow();
    // Second pass over the keys: a subclass may bind controls in its FormCreate after the
    // inherited call, too late for the pass made there.
    ObservaChaves();
    // Both flags are sent again before a possible Insert, so the container starts from what the
    // buttons show.
    FieldsContainer->SetNovoCodigoAposConfirmar(GetNovoCodigo());
    FieldsContainer->SetLimparAposConfirmar(GetLimpaCampos());
    // The IsNovo test keeps a record that was loaded before the screen was shown from being
    // replaced by a blank one.
    if (GetNovoCodigo() && FieldsContainer->GetDAOFactory() && FieldsContainer->IsNovo()) {
        FieldsContainer->Insert();
        return;
    }
    // This is the widget's own focusWidget, which remembers a child given the focus even while the
    // window is not yet active. QApplication::focusWidget could still be null here, and the
    // subclass's choice would be overridden.
    QWidget *fw = focusWidget();
    if (!fw || fw == this)
        FieldsContainer->FocusFirstEdit();
}

void TfrCadastro_Padrao_QZM::FormCloseQuery(bool &canClose)
{
    // The inherited answer comes first, so the user is not asked about unsaved changes for a close
    // that is already refused. The container can turn a yes into a no, not the reverse.
    TfrSimples_QZM::FormCloseQuery(canClose);
    if (canClose && !FieldsContainer->AbandonarAlteracoes())
        canClose = false;
}

void TfrCadastro_Padrao_QZM::FormKeyDown(QKeyEvent *event)
{
    TfrSimples_QZM::FormKeyDown(event);
    // The short circuit gives toolbar shortcuts precedence: Enter moves the focus only if the
    // toolbar did not take the key, so one key press has one effect.
    if (tlbCadastro_Padrao->HandleKey(event) || Toolbar::MoveOnEnter(this, event))
        TeclaTratada();
}

// --- key controls ----------------------------------------------------------------------------------

void TfrCadastro_Padrao_QZM::ObservaChaves()
{
    // Can be called repeatedly. Controls already listed are skipped, because installing the same
    // filter again would move it ahead of filters added later. The list holds QPointers, so the
    // entry of a deleted control turns null and cannot match a new control created at the same
    // address.
    for (const auto &it : FieldsContainer->Items()) {
        if (!it.Key || !it.Control)
            continue;
        bool seen = false;
        for (const auto &p : m_chavesObservadas)
            seen = seen || p == it.Control;
        if (!seen) {
            it.Control->installEventFilter(this);
            m_chavesObservadas << it.Control;
        }
    }
}

QWidget *TfrCadastro_Padrao_QZM::ChaveComFoco() const
{
    QWidget *fw = QApplication::focusWidget();
    if (!fw)
        return nullptr;
    // A key control can be a composite whose inner editor has the real focus, so descendants count
    // as well. The bound control is returned, not the inner one, which lets callers compare it
    // with the container's items.
    for (const auto &it : FieldsContainer->Items())
        if (it.Key && it.Control && (it.Control == fw || it.Control->isAncestorOf(fw)))
            return it.Control;
    return nullptr;
}

bool TfrCadastro_Padrao_QZM::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        auto *w = qobject_cast<QWidget *>(watched);
        // Other reasons, such as Shift+Tab, a popup or switching windows, do not mean that the key
        // is complete, so they start no lookup.
        if (w && (reason == Qt::TabFocusReason || reason == Qt::MouseFocusReason)) {
            QPointer<QWidget> deixado(w);
            // Queued because the focus change is still under way: ChaveComFoco can tell where the
            // focus went only once it has settled. The control may be destroyed before the call
            // runs, which is why it travels as a QPointer. The event itself is not consumed.
            QMetaObject::invokeMethod(this, [this, deixado] { buscaChave(deixado); }, Qt::QueuedConnection);
        }
    }
    return TfrSimples_QZM::eventFilter(watched, event);
}

void TfrCadastro_Padrao_QZM::buscaChave(QPointer<QWidget> deixado)
{
    // The screen may have been closed, or the control deleted, while the call waited in the queue.
    // The control is used for this test alone; the lookup takes the key from the container.
    if (!deixado || !FieldsContainer->GetDAOFactory() || !isVisible())
        return;
    // The focus went on to another key control: the key is still being typed.
    if (ChaveComFoco())
        return;
    // With two keys, company and account, tabbing from company to account stops at the test above;
    // leaving account for an ordinary field gets here and looks up both together.
    BuscaChave();
}

bool TfrCadastro_Padrao_QZM::BuscaChave()
{
    if (GetNovoCodigo())
        return false;
    return FieldsContainer->FindKeyLoadFields();
}

void TfrCadastro_Padrao_QZM::mostraErro(const QString &message)
{
    // The container's list of inconsistencies picks the dialog: a warning when it has entries, an
    // error when it is empty.
    if (!FieldsContainer->Inconsistencias().isEmpty())
        DlgWarOk(message);
    else
        DlgErrOk(message);
}

// --- buttons ---------------------------------------------------------------------------------------

void TfrCadastro_Padrao_QZM::spNovoCodigoClick()
{
    // Reached with the button already down. Raising it again emits toggled but not clicked, so the
    // container's flag is reset without entering this handler a second time.
    if (spNovoCodigo->isChecked() && !TemPermissao(pmIncluir)) {
        spNovoCodigo->setChecked(false);
        RecusaPermissao(pmIncluir);
        return;
    }
    // Raising the button starts nothing. Without a manager no record can be started, but the
    // button stays down and the flag stays set.
    if (!spNovoCodigo->isChecked() || !FieldsContainer->GetDAOFactory())
        return;
    // Refused (unsaved changes kept) or failed: the button goes back up.
    if (!FieldsContainer->Insert())
        spNovoCodigo->setChecked(false);
}

// A click has nothing left to do, as the toggled connection has already passed the new state to
// the container. It remains as a point for subclasses to override.
void TfrCadastro_Padrao_QZM::spLimpaCamposClick() {}

void TfrCadastro_Padrao_QZM::spOKClick() { FieldsContainer->Confirmar(); }

void TfrCadastro_Padrao_QZM::spExcluirClick()
{
    if (!FieldsContainer->GetDAOFactory())
        return;
    // Tested here as well as on the button, because the handler is public and can be called
    // without a click.
    if (!TemPermissao(pmExcluir)) {
        RecusaPermissao(pmExcluir);
        return;
    }
    // A new record has no stored row to delete. This test comes before the question, so the user
    // is not asked to confirm a deletion that cannot happen.
    if (FieldsContainer->IsNovo()) {
        DlgWarOk(QStringLiteral("Nenhum registro gravado está carregado para ser excluído."));
        return;
    }
    if (DlgConfSimNao(QStringLiteral("Confirma a exclusão do registro?")) != mrYes)
        return;
    // The focus returns to the first edit only after a successful deletion; otherwise the user
    // stays where they were.
    if (FieldsContainer->Excluir())
        FieldsContainer->FocusFirstEdit();
}

void TfrCadastro_Padrao_QZM::spUltimoRegistroClick()
{
    // A failed save returns before the cancel below, so what was typed stays on screen.
    if (FieldsContainer->Alterado(false) && !FieldsContainer->Confirmar())
        return;
    // A new record nobody typed in stays out of the manager.
    TDAOFactory *m = FieldsContainer->GetDAOFactory();
    // Alterado is asked again because a successful save may have started another record. With
    // spNovoCodigo down, saving the third record can open a blank fourth; cancelling that insert
    // leaves three.
    if (m && m->Active() && m->DataSet().State() == dsInsert && !FieldsContainer->Alterado(false))
        m->DataSet().Cancel();
}

void TfrCadastro_Padrao_QZM::spCancelarClick() { close(); }

void TfrCadastro_Padrao_QZM::spPrimeiro_DigitacaoClick() { Navega(nvPrimeiro); }
void TfrCadastro_Padrao_QZM::spAnterior_DigitacaoClick() { Navega(nvAnterior); }
void TfrCadastro_Padrao_QZM::spProximo_DigitacaoClick() { Navega(nvProximo); }
void TfrCadastro_Padrao_QZM::spUltimo_DigitacaoClick() { Navega(nvUltimo); }

void TfrCadastro_Padrao_QZM::spConsulta_DigitacaoClick()
{
    TDAOFactory *m = FieldsContainer->GetDAOFactory();
    QList<QWidget *> chaves;
    for (const auto &it : FieldsContainer->Items())
        if (it.Key && it.Control)
            chaves << it.Control.data();
    QWidget *chave = ChaveComFoco();
    QString classe;
    if (m) {
        // The master search needs several keys, the focus on the first of them and a master class
        // to open; failing any of these, the ordinary search is used. With company and account as
        // keys, focus on company opens the master search and focus on account the ordinary one.
        if (chave && chaves.size() > 1 && chave == chaves.first() && !m->GetSearchMaster().isEmpty())
            classe = m->GetSearchMaster();
        else
            classe = m->GetSearch();
    }
    if (classe.isEmpty()) {
        DlgInfOk(QStringLiteral("Não há consulta disponível para este cadastro."));
        return;
    }
    // Without a focused key the last key becomes the owner, and without any key the screen itself
    // does.
    QObject *owner = chave ? chave : (chaves.isEmpty() ? static_cast<QObject *>(this) : chaves.last());
    TPackagesUtil::CarregaFormParamsObj(classe, owner, TListaObj());
}

// --- control values ------------------------------------------------------------------------------

// What a control holds, before conversion to its column's type; invalid
// when the control is empty.
QVariant TfrCadastro_Padrao_QZM::ValorControle(const QWidget *w, TipoLink link)
{
    // The link type decides what a combo box means: its text for string and memo columns,
    // otherwise its index. Index 0 is a real value; only a negative index is empty.
    if (auto *cb = qobject_cast<const QComboBox *>(w)) {
        if (link == ltString || link == ltMemo)
            return cb->currentText().trimmed().isEmpty() ? QVariant() : QVariant(cb->currentText());
        return cb->currentIndex() < 0 ? QVariant() : QVariant(cb->currentIndex());
    }
    if (auto *de = qobject_cast<const QDateTimeEdit *>(w)) {
        // A Qt date edit cannot be blank, so the minimum date stands for empty, provided the
        // control has a special text to show for it. Without that text the minimum date is an
        // ordinary value.
        if (!de->specialValueText().isEmpty() && de->date() == de->minimumDate())
            return QVariant();
        return de->date();
    }
    // Numeric spin boxes have no empty state here: 0 comes back as a valid value.
    if (auto *ds = qobject_cast<const QDoubleSpinBox *>(w))
        return ds->value();
    if (auto *sb = qobject_cast<const QSpinBox *>(w))
        return sb->value();
    // Trimming serves only the emptiness test for multi-line text, which is returned with its
    // spaces and line breaks. A line edit, further down, returns the trimmed text.
    if (auto *pt = qobject_cast<const QPlainTextEdit *>(w))
        return pt->toPlainText().trimmed().isEmpty() ? QVariant() : QVariant(pt->toPlainText());
    if (auto *te = qobject_cast<const QTextEdit *>(w))
        return te->toPlainText().trimmed().isEmpty() ? QVariant() : QVariant(te->toPlainText());
    if (auto *le = qobject_cast<const QLineEdit *>(w))
        return le->text().trimmed().isEmpty() ? QVariant() : QVariant(le->text().trimmed());
    if (auto *bt = qobject_cast<const QAbstractButton *>(w))
        return bt->isChecked();
    // A control of an unrecognised type reads as empty.
    return QVariant();
}

// An invalid value clears the control in its own way: index -1, the minimum date, zero, empty text
// or unchecked.
void TfrCadastro_Padrao_QZM::SetValorControle(QWidget *w, const QVariant &value, TipoLink link)
{
    if (auto *cb = qobject_cast<QComboBox *>(w)) {
        if (link == ltString || link == ltMemo)
            cb->setCurrentText(value.toString());
        else
            cb->setCurrentIndex(value.isValid() ? value.toInt() : -1);
    } else if (auto *de = qobject_cast<QDateTimeEdit *>(w)) {
        // ValorControle reads the minimum date back as empty when the control has a special value
        // text.
        de->setDate(value.isValid() ? value.toDate() : de->minimumDate());
    } else if (auto *ds = qobject_cast<QDoubleSpinBox *>(w)) {
        ds->setValue(value.toDouble());
    } else if (auto *sb = qobject_cast<QSpinBox *>(w)) {
        sb->setValue(value.toInt());
    } else if (auto *pt = qobject_cast<QPlainTextEdit *>(w)) {
        pt->setPlainText(value.toString());
    } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
        te->setPlainText(value.toString());
    } else if (auto *le = qobject_cast<QLineEdit *>(w)) {
        le->setText(value.toString());
    } else if (auto *bt = qobject_cast<QAbstractButton *>(w)) {
        bt->setChecked(value.toBool());
    }
}

// --- navigation ------------------------------------------------------------------------------------

// Rows kept in memory until a master applies them are not in the table yet:
// moving among them must neither re-read the table nor roll the manager back.
static bool navegaEmMemoria(TFieldsContainer &container, TDAOFactory &m, TfrCadastro_Padrao_QZM::TNavegacao direcao)
{
    ClientDataSet &ds = m.GetInstanceFactory();
    if (!ds.Active() || ds.IsEmpty()) {
        QApplication::beep();
        return false;
    }
    const bool novo = container.IsNovo();
    // Taken before the question below, since abandoning changes may move the cursor. An unsaved
    // new record has no position to return to, so 0 is a mere placeholder that the code below does
    // not use.
    const ClientDataSet::Bookmark atual = novo ? 0 : ds.GetBookmark();
    if (!container.AbandonarAlteracoes())
        return false;
    // Tested a second time because abandoning a new record can leave the dataset without rows.
    if (ds.IsEmpty())
        return false;
    bool moveu = true;
    switch (direcao) {
    case TfrCadastro_Padrao_QZM::nvPrimeiro:
        ds.First();
        break;
    case TfrCadastro_Padrao_QZM::nvUltimo:
        ds.Last();
        break;
    case TfrCadastro_Padrao_QZM::nvProximo:
        // Nothing follows a new record, so Next fails from there, as it does when the starting row
        // no longer exists.
        if (novo || !ds.GotoBookmark(atual)) {
            moveu = false;
        } else {
            ds.Next();
            moveu = !ds.EOF();
        }
        break;
    case TfrCadastro_Padrao_QZM::nvAnterior:
        // From a new record, Previous means the last stored row, as if the new one stood after it.
        if (novo || !ds.GotoBookmark(atual)) {
            ds.Last();
        } else {
            ds.Prior();
            moveu = !ds.BOF();
        }
        break;
    }
    if (!moveu) {
        // Stepping past an end must not lose the place: on row 3 of 3, Next sets EOF, moveu
        // becomes false and the cursor goes back to row 3 before the beep.
        if (!novo && ds.BookmarkValid(atual))
            ds.GotoBookmark(atual);
        QApplication::beep();
        return false;
    }
    container.LoadFields();
    return true;
}

bool TfrCadastro_Padrao_QZM::Navega(TNavegacao direcao)
{
    TDAOFactory *m = FieldsContainer->GetDAOFactory();
    // Exceptions are turned into a dialog, here and below, because Qt does not support exceptions
    // leaving a slot.
    if (m && m->TypePost() == tpMemory) {
        try {
            return navegaEmMemoria(*FieldsContainer, *m, direcao);
        } catch (const std::exception &e) {
            DlgErrOk(QString::fromUtf8(e.what()));
            return false;
        }
    }
    // Names cannot be bound as SQL parameters the way values can, so the table name is checked
    // here and each key column's name further down.
    if (!m || !identificadorValido(m->TableName()))
        return false;
    try {
        Connection &c = m->GetConnection();
        struct Chave {
            QString coluna;
            FieldType tipo;
            QVariant valor;   // stored form; invalid when the control is empty
        };
        std::vector<Chave> chaves;
        for (const auto &it : FieldsContainer->Items()) {
            if (!it.Key || !it.Control)
                continue;
            // One key column that cannot be resolved stops the navigation. Leaving it out would
            // search on a partial key and could land on an unrelated record.
            const auto info = SchemaInfo::column(c, m->TableName(), it.Column);
            if (!info || !identificadorValido(info->name))
                return false;
            FieldDef def(info->name, info->type);
            QVariant valor;
            QString motivo;
            // Text that does not convert to the column's type counts as an empty key instead of
            // raising an error.
            if (!coerceFieldValue(def, ValorControle(it.Control, it.Link), &valor, &motivo, false))
                valor = QVariant();
            chaves.push_back({info->name, info->type, valor});
        }
        if (chaves.empty())
            return false;

        // Keeps the order of the container's items, which matters because the last key is the one
        // that moves. For company 2 and account 15, Next asks for the account after 15 within
        // company 2; if that is 18, the answer is the pair 2 and 18.
        std::vector<TChaveConsulta> pedido;
        for (const auto &k : chaves)
            pedido.push_back({k.coluna, k.valor.isValid() ? SqlProvider::toDatabase(k.tipo, k.valor) : QVariant()});
        const TSentidoNavegacao sentido = direcao == nvPrimeiro ? TSentidoNavegacao::Primeiro
                                          : direcao == nvAnterior ? TSentidoNavegacao::Anterior
                                          : direcao == nvProximo  ? TSentidoNavegacao::Proximo
                                                                  : TSentidoNavegacao::Ultimo;
        // The neighbour is searched before the user is asked about unsaved changes, so at either
        // end of the table there is a beep and no pointless question.
        const std::optional<QVariantList> achada = ConsultaPorChaves::ChavesVizinhas(c, m->TableName(), pedido, sentido);
        if (!achada) {
            QApplication::beep();
            return false;
        }
        if (!FieldsContainer->AbandonarAlteracoes())
            return false;
        QStringList colunas;
        for (const auto &k : chaves)
            colunas << k.coluna;
        // Must come after the user has agreed to abandon the changes, because it discards the
        // manager's pending work.
        m->RollBack();
        // The column names and the values in achada are matched by position; both follow the order
        // of chaves.
        m->CommandText(ConsultaPorChaves::Registro(m->TableName(), colunas), eaNone, false, *achada);
        // Another user may delete the row between the search and this read.
        if (m->IsEmpty())
            return false;
        m->First();
        FieldsContainer->LoadFields();
        return true;
    } catch (const std::exception &e) {
        DlgErrOk(QString::fromUtf8(e.what()));
    }
    return false;
}

// --- typing screen ---------------------------------------------------------------------------------

TfrDigitacao_Padrao_QZM::TfrDigitacao_Padrao_QZM(QWidget *parent) : TfrCadastro_Padrao_QZM(parent)
{
    // The base constructor has already connected toggled, so the container learns of this at once.
    // No click is emitted and no manager exists yet, so the first record is started later, by
    // FormShow.
    spNovoCodigo->setChecked(true);
    FieldsContainer->SetGeraNovoCodigo(true);
    FieldsContainer->SetExitLastEdit(true);
}

} // namespace zorv
