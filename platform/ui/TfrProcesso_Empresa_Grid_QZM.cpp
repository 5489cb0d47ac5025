/*
 * Adds to a company process screen a grid with cell editing, incremental search, sorting, a menu
 * that zeroes rows and a line of totals. The grid works on the dataset of the manager given to
 * SetGrid, and most operations do nothing until that dataset is active. Keys reach the search and
 * the cell editors through eventFilter, which decides between them by the key, the column and the
 * last clicked search column. A cell edit runs from EditaCelula to ConfirmaCelula or
 * CancelaCelula, with m_campoEdicao naming the open field and empty when there is none.
 */
#include "platform/ui/TfrProcesso_Empresa_Grid_QZM.h"

#include "platform/accounting/PermissoesUsuario.h"
#include "platform/db/TDAOFactory.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TFieldsContainer.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Field of the dataset behind a grid column ("" when none).
QString processoGridCampoDaColuna(const TDBGrid_Padrao_QZM *grid, int coluna)
{
    if (!grid || coluna < 0 || coluna >= grid->ColunaCount())
        return QString();
    return grid->Coluna(coluna).FieldName.toUpper();
}

} // namespace

TfrProcesso_Empresa_Grid_QZM::TfrProcesso_Empresa_Grid_QZM(QWidget *parent) : TfrProcesso_Empresa_Padrao_QZM(parent)
{
    // The field panel never grows beyond its natural height, which leaves the spare space to the
    // grid, added below with stretch 1.
    pnCadastro_Padrao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    LayoutTela()->setStretchFactor(pnCadastro_Padrao, 0);

    gbGrid = new QGroupBox(QStringLiteral("Selecione a divisão dos sócios"), this);
    gbGrid->setObjectName(QStringLiteral("gbGrid"));
    auto *lyGrid = new QVBoxLayout(gbGrid);
    lyGrid->setContentsMargins(4, 4, 4, 4);
    lyGrid->setSpacing(2);

    pnSearch = new QFrame(gbGrid);
    pnSearch->setObjectName(QStringLiteral("pnSearch"));
    auto *lySearch = new QHBoxLayout(pnSearch);
    lySearch->setContentsMargins(0, 0, 0, 0);
    auto *lbSearch = new QLabel(QStringLiteral("Pesquisa:"), pnSearch);
    lbSearch->setObjectName(QStringLiteral("lbSearch"));
    edSearch = new QLineEdit(pnSearch);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    // The box only displays the search text. Typing happens in the grid and arrives through
    // eventFilter, so the box must not take the focus.
    edSearch->setReadOnly(true);
    edSearch->setFocusPolicy(Qt::NoFocus);
    imgFecharSearch = new QToolButton(pnSearch);
    imgFecharSearch->setObjectName(QStringLiteral("imgFecharSearch"));
    imgFecharSearch->setText(QStringLiteral("✕"));
    imgFecharSearch->setToolTip(QStringLiteral("Limpar pesquisa"));
    imgFecharSearch->setAutoRaise(true);
    imgFecharSearch->setFocusPolicy(Qt::NoFocus);
    lySearch->addWidget(lbSearch);
    lySearch->addWidget(edSearch, 1);
    lySearch->addWidget(imgFecharSearch);
    pnSearch->setVisible(false);
    connect(imgFecharSearch, &QToolButton::clicked, this, [this] { LimpaPesquisa(); });
    lyGrid->addWidget(pnSearch);

    grGrid = new TDBGrid_Padrao_QZM(gbGrid);
    grGrid->setObjectName(QStringLiteral("grGrid"));
    grGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    lyGrid->addWidget(grGrid, 1);
    // eventFilter depends on this to see the keys before the grid handles them.
    grGrid->installEventFilter(this);
    grGrid->viewport()->installEventFilter(this);
    // The screen keeps its own sort state (FIndice), so the grid's title sort is off.
    grGrid->SetOrdenaTitulo(false);
    connect(grGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) { OrdenaColuna(s); });
    connect(grGrid, &TDBGrid_Padrao_QZM::CellClick, this, [this](int c) { SelecionaColunaPesquisa(c); });
    connect(grGrid, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &idx) { SelecionaColunaPesquisa(idx.column()); });
    connect(grGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &idx) {
        EditaCelula(processoGridCampoDaColuna(grGrid, idx.column()));
    });

    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    miZerarTodos = pmGrid->addAction(QStringLiteral("Zerar todos os sócios"));
    miZerarTodos->setObjectName(QStringLiteral("miZerarTodos"));
    miZerarAcima = pmGrid->addAction(QStringLiteral("Zerar sócios acima"));
    miZerarAcima->setObjectName(QStringLiteral("miZerarAcima"));
    miZerarAbaixo = pmGrid->addAction(QStringLiteral("Zerar sócios abaixo"));
    miZerarAbaixo->setObjectName(QStringLiteral("miZerarAbaixo"));
    connect(miZerarTodos, &QAction::triggered, this, [this] { ZeraSocios(zrTodos); });
    connect(miZerarAcima, &QAction::triggered, this, [this] { ZeraSocios(zrAcima); });
    connect(miZerarAbaixo, &QAction::triggered, this, [this] { ZeraSocios(zrAbaixo); });
    connect(grGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmGrid->popup(grGrid->viewport()->mapToGlobal(p)); });

    // Both editors are children of the viewport, so the rectangle of a cell can be used as their
    // geometry without conversion. One serves integer fields and the other the amounts.
    edCelulaValor = new TEdit_Numerico_Padrao_QZM(grGrid->viewport());
    edCelulaValor->setObjectName(QStringLiteral("edCelulaValor"));
    edCelulaValor->SetDigitosDecimais(2);
    edCelulaValor->hide();
    edCelulaValor->installEventFilter(this);
    edCelulaCodigo = new TEdit_Codigo_Search_ZorvantA(grGrid->viewport());
    edCelulaCodigo->setObjectName(QStringLiteral("edCelulaCodigo"));
    edCelulaCodigo->hide();
    edCelulaCodigo->installEventFilter(this);

    LayoutTela()->addWidget(gbGrid, 1);

    gbTotais = new QGroupBox(QStringLiteral(" Totais"), this);
    gbTotais->setObjectName(QStringLiteral("gbTotais"));
    m_layoutTotais = new QGridLayout(gbTotais);
    m_layoutTotais->setContentsMargins(6, 4, 6, 4);
    m_layoutTotais->setHorizontalSpacing(8);
    LayoutTela()->addWidget(gbTotais, 0);

    // A default container; SetGrid replaces the pointer when a subclass brings its own.
    FieldsContainer = new TFieldsContainer(this);
    FieldsContainer->setObjectName(QStringLiteral("FieldsContainer"));
}

TfrProcesso_Empresa_Grid_QZM::~TfrProcesso_Empresa_Grid_QZM() = default;

ClientDataSet *TfrProcesso_Empresa_Grid_QZM::DataSetGrid() const
{
    return m_manager ? &m_manager->DataSet() : nullptr;
}

// The inherited step runs first, then SetDadosGrid, and the tab order is fixed last, when the
// fields exist.
void TfrProcesso_Empresa_Grid_QZM::CreateDAO()
{
    TfrProcesso_Empresa_Padrao_QZM::CreateDAO();
    SetDadosGrid();
    // The grid was built before the subclass's fields: in the Tab order it
    // comes after them, so that leaving a field forwards never jumps into it.
    QWidget *ultimo = edCODEMP;
    // Keeps the last child of the panel that accepts Tab. With none, the company edit stays as the
    // predecessor of the grid.
    for (QWidget *w : pnCadastro_Padrao->findChildren<QWidget *>()) {
        if (w->focusPolicy() & Qt::TabFocus)
            ultimo = w;
    }
    if (ultimo != grGrid)
        QWidget::setTabOrder(ultimo, grGrid);
}

// Connects the dataset source to the grid. A null container keeps the current one.
void TfrProcesso_Empresa_Grid_QZM::SetGrid(TDAOFactory *manager, TFieldsContainer *container)
{
    m_manager = manager;
    if (container && container != FieldsContainer)
        FieldsContainer = container;
    grGrid->SetDAOFactory(manager);
}

QLabel *TfrProcesso_Empresa_Grid_QZM::AddTotal(const QString &caption, const QString &nome)
{
    auto *lb = new QLabel(caption, gbTotais);
    lb->setObjectName(nome + QStringLiteral("Caption"));
    auto *valor = new QLabel(QStringLiteral("0,00"), gbTotais);
    valor->setObjectName(nome);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valor->setMinimumWidth(90);
    QFont f = valor->font();
    f.setBold(true);
    valor->setFont(f);
    // Each total takes two columns of the single row: the third one, with m_totais at 2, puts its
    // caption in column 4 and its value in column 5.
    m_layoutTotais->addWidget(lb, 0, m_totais * 2, Qt::AlignRight);
    m_layoutTotais->addWidget(valor, 0, m_totais * 2 + 1);
    ++m_totais;
    return valor;
}

QString TfrProcesso_Empresa_Grid_QZM::FormataTotal(const QVariant &valor)
{
    // A sum over no rows can be null and is shown as zero.
    if (!valor.isValid() || valor.isNull())
        return QStringLiteral("0,00");
    Currency c;
    // A Currency is used as it is; only other types go through a double.
    if (valor.canConvert<Currency>() && valor.metaType() == QMetaType::fromType<Currency>())
        c = valor.value<Currency>();
    else
        c = Currency::fromDouble(valor.toDouble());
    return c.toString();
}

// --- sorting --------------------------------------------------------------------------

void TfrProcesso_Empresa_Grid_QZM::OrdenaColuna(int coluna)
{
    ClientDataSet *ds = DataSetGrid();
    const QString campo = processoGridCampoDaColuna(grGrid, coluna);
    if (!ds || !ds->Active() || campo.isEmpty() || ds->FieldIndex(campo) < 0)
        return;
    // Clicking the sorted column again reverses it, and another column starts ascending: clicks on
    // 2, 2 and 3 give ascending, descending, ascending.
    m_descendente = FIndice == coluna ? !m_descendente : false;
    FIndice = coluna;
    const QString nome = QStringLiteral("IX_GRID_PROCESSO");
    // The index is rebuilt under one fixed name, so it is deselected before being deleted and
    // created again with the new field and direction.
    if (ds->IndexName() == nome)
        ds->SetIndexName(QString());
    try {
        ds->DeleteIndex(nome);
    } catch (const std::exception &) {
        // no such index yet
    }
    IndexOptions op;
    op.descending = m_descendente;
    ds->AddIndex(nome, campo, op);
    ds->SetIndexName(nome);
}

// --- incremental search ---------------------------------------------------------------

void TfrProcesso_Empresa_Grid_QZM::SelecionaColunaPesquisa(int coluna)
{
    const QString campo = processoGridCampoDaColuna(grGrid, coluna);
    if (campo.isEmpty())
        return;
    // The partner code is searched through the field ColunaCodigoFiltro names. A filter already
    // applied is not rebuilt here; the next accepted key uses the new column.
    FColunaFilter = campo == QLatin1String("BDCODSOC") ? ColunaCodigoFiltro() : campo;
}

// Accepts printable ASCII and, from Latin-1, the vowels with common accents and the cedilla. For
// example Ç (199) and ã (227) pass, while control characters do not.
bool TfrProcesso_Empresa_Grid_QZM::CaracterePesquisaAceito(QChar c)
{
    const ushort u = c.unicode();
    if (u >= 32 && u <= 126)
        return true;
    return (u >= 192 && u <= 196) || (u >= 199 && u <= 207) || (u >= 210 && u <= 214) || (u >= 217 && u <= 220)
        || (u >= 224 && u <= 228) || (u >= 231 && u <= 239) || (u >= 242 && u <= 246) || (u >= 249 && u <= 252);
}

// Returns true when the key was consumed. Only the code and name columns search; Backspace on an
// empty text is consumed without effect, so it does not travel on to the grid.
bool TfrProcesso_Empresa_Grid_QZM::TeclaPesquisa(int key, const QString &texto)
{
    if (FColunaFilter != ColunaCodigoFiltro() && FColunaFilter != ColunaNomeFiltro())
        return false;
    if (key == Qt::Key_Backspace) {
        if (FSearchSpell.isEmpty())
            return true;
        FSearchSpell.chop(1);
    } else {
        if (texto.size() != 1 || !CaracterePesquisaAceito(texto.at(0)))
            return false;
        FSearchSpell += texto;
    }
    aplicaFiltroPesquisa();
    return true;
}

void TfrProcesso_Empresa_Grid_QZM::aplicaFiltroPesquisa()
{
    edSearch->setText(FSearchSpell);
    ClientDataSet *ds = DataSetGrid();
    if (FSearchSpell.isEmpty()) {
        pnSearch->setVisible(false);
        // Switches the filter off as well as clearing its text, so all rows come back.
        if (ds) {
            ds->SetFiltered(false);
            ds->SetFilter(QString());
        }
        return;
    }
    pnSearch->setVisible(true);
    if (!ds || !ds->Active())
        return;
    // The typed text is a literal: quotes are doubled so it never ends the string.
    QString literal = FSearchSpell.toUpper();
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    // Matches from the start of the field, ignoring case: typing d'a gives LIKE 'D''A%'. Both
    // sides are in upper case for that reason.
    ds->SetFilter(QStringLiteral(" UPPER(") + FColunaFilter + QStringLiteral(") LIKE '") + literal
                  + QStringLiteral("%' "));
    ds->SetFiltered(true);
    ds->First();
    AtualizaTotalizador();
}

void TfrProcesso_Empresa_Grid_QZM::LimpaPesquisa()
{
    FSearchSpell.clear();
    aplicaFiltroPesquisa();
    // Needed here because aplicaFiltroPesquisa returns before its own refresh when the text is
    // empty.
    AtualizaTotalizador();
}

// --- zero menu -----------------------------------------------------------------------

void TfrProcesso_Empresa_Grid_QZM::ZeraSocios(TFaixaZerar faixa)
{
    ClientDataSet *ds = DataSetGrid();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    const int atual = std::max(1, ds->GetRecNo());
    const int total = ds->RecordCount();
    int primeira = 0;
    int ultima = total - 1;
    // Record numbers start at one and the row range at zero, and both directions include the
    // current row. With 10 rows and record 4 current, above is 0 to 3 and below is 3 to 9.
    if (faixa == zrAcima)
        ultima = atual - 1;
    else if (faixa == zrAbaixo)
        primeira = atual - 1;
    ds->DisableControls();
    try {
        ZeraLinhas(primeira, ultima);
    } catch (...) {
        // An error while zeroing must not leave the controls disabled, so they are enabled before
        // it is passed on.
        ds->EnableControls();
        throw;
    }
    ds->SetRecNo(atual);
    ds->EnableControls();
    AtualizaTotalizador();
}

// --- cell editing ----------------------------------------------------------------------

QWidget *TfrProcesso_Empresa_Grid_QZM::EditorCelula() const
{
    if (m_campoEdicao.isEmpty())
        return nullptr;
    ClientDataSet *ds = DataSetGrid();
    if (ds && ds->FieldIndex(m_campoEdicao) >= 0 && ds->FN(m_campoEdicao).DataType() == FieldType::Integer)
        return edCelulaCodigo;
    return edCelulaValor;
}

bool TfrProcesso_Empresa_Grid_QZM::EditaCelula(const QString &campoInformado)
{
    const QString campo = campoInformado.toUpper();
    // Only one cell is edited at a time; a value typed in another cell and not confirmed is
    // dropped, even when the new edit is then refused.
    if (!m_campoEdicao.isEmpty())
        CancelaCelula();
    ClientDataSet *ds = DataSetGrid();
    if (campo.isEmpty() || !ds || !ds->Active() || ds->IsEmpty() || ds->FieldIndex(campo) < 0
        || !ColunaEditavel(campo))
        return false;
    // Checked after the column, so a cell that cannot be edited anyway raises no permission
    // message.
    if (!TemPermissao(pmAlterar)) {
        RecusaPermissao(pmAlterar);
        return false;
    }
    bool aceita = true;
    // The hook may still refuse by clearing aceita. m_campoEdicao is set only afterwards, so a
    // refusal leaves no edit open.
    FieldsContainerBeforeEditField(campo, aceita);
    if (!aceita)
        return false;
    m_campoEdicao = campo;
    const Field f = ds->FN(campo);
    if (f.DataType() == FieldType::Integer) {
        // Zero means no code and is shown blank; ConfirmaCelula turns a blank back into zero.
        edCelulaCodigo->SetCodigo(f.AsInteger() > 0 ? QString::number(f.AsInteger()) : QString());
        posicionaEditor(edCelulaCodigo);
    } else {
        edCelulaValor->SetValor(f.AsCurrency());
        posicionaEditor(edCelulaValor);
    }
    return true;
}

// Returns true only when the value was written. Invalid input keeps the editor open with the typed
// text, while a dataset that is closed or empty closes it.
bool TfrProcesso_Empresa_Grid_QZM::ConfirmaCelula()
{
    if (m_campoEdicao.isEmpty())
        return false;
    ClientDataSet *ds = DataSetGrid();
    if (!ds || !ds->Active() || ds->IsEmpty()) {
        fechaEditor();
        return false;
    }
    // A copy is needed because fechaEditor clears the member before the last hook receives the
    // name.
    const QString campo = m_campoEdicao;
    QVariant valor;
    if (ds->FN(campo).DataType() == FieldType::Integer) {
        bool ok = false;
        const QString t = edCelulaCodigo->Codigo().trimmed();
        const qint64 v = t.isEmpty() ? 0 : t.toLongLong(&ok);
        // ok also stays false for a blank text, which is valid, so the two cases are tested
        // separately. Text such as 12a is refused.
        if (!t.isEmpty() && !ok) {
            DlgWarOk(QStringLiteral("Valor inválido!"));
            return false;
        }
        valor = v;
    } else {
        valor = QVariant::fromValue(edCelulaValor->GetValor());
    }
    const QString msg = ValidaCelula(campo, valor);
    if (!msg.isEmpty()) {
        // The cell stays inconsistent: the editor keeps the typed value and the row its old one.
        DlgWarOk(msg);
        if (QWidget *ed = EditorCelula(); ed && ed->isVisible())
            ed->setFocus(Qt::OtherFocusReason);
        return false;
    }
    ds->Edit();
    ds->FN(campo).SetValue(valor);
    ds->Post();
    // The editor closes before the hook runs, so the hook finds the row posted and no edit open.
    fechaEditor();
    FieldsContainerAfterEditField(campo);
    return true;
}

void TfrProcesso_Empresa_Grid_QZM::CancelaCelula()
{
    if (m_campoEdicao.isEmpty())
        return;
    fechaEditor();
}

// Sets a cell from code along the same path as the user, so permission, the hooks and validation
// all apply. Unlike a refused entry by hand, a failure here closes the editor and leaves the row
// with its old value.
bool TfrProcesso_Empresa_Grid_QZM::AlteraCelula(const QString &campo, const QVariant &valor)
{
    if (!EditaCelula(campo))
        return false;
    if (EditorCelula() == edCelulaCodigo) {
        const qint64 v = valor.toLongLong();
        edCelulaCodigo->SetCodigo(v > 0 ? QString::number(v) : QString());
    } else {
        edCelulaValor->SetValor(valor.metaType() == QMetaType::fromType<Currency>() ? valor.value<Currency>()
                                                                                     : Currency::fromDouble(valor.toDouble()));
    }
    if (ConfirmaCelula())
        return true;
    CancelaCelula();
    return false;
}

void TfrProcesso_Empresa_Grid_QZM::posicionaEditor(QWidget *editor)
{
    const int col = grGrid->GetColunaPorNome(m_campoEdicao);
    const QModelIndex idx = grGrid->model() ? grGrid->model()->index(grGrid->LinhaAtual(), col) : QModelIndex();
    const QRect r = grGrid->visualRect(idx);
    // An invalid rectangle, as for a column that is not found, leaves the editor's geometry as it
    // was.
    if (r.isValid())
        editor->setGeometry(r);
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    // With the text selected, the first key typed replaces the old value.
    if (auto *le = qobject_cast<QLineEdit *>(editor))
        le->selectAll();
}

void TfrProcesso_Empresa_Grid_QZM::fechaEditor()
{
    // Cleared first, so a confirm or cancel triggered by the focus change below finds no open edit
    // and returns.
    m_campoEdicao.clear();
    // The grid takes the focus before the editor hides: a focused widget
    // that hides hands the focus to the next field, whose exit would run.
    if (edCelulaValor->hasFocus() || edCelulaCodigo->hasFocus())
        grGrid->setFocus(Qt::OtherFocusReason);
    edCelulaValor->hide();
    edCelulaCodigo->hide();
}

bool TfrProcesso_Empresa_Grid_QZM::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (watched == edCelulaValor || watched == edCelulaCodigo) {
            switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
                // The key is consumed even when the value is refused, so Tab cannot leave an
                // inconsistent cell.
                ConfirmaCelula();
                return true;
            case Qt::Key_Escape:
                CancelaCelula();
                return true;
            default:
                break;
            }
            return TfrProcesso_Empresa_Padrao_QZM::eventFilter(watched, event);
        }
        if (watched == grGrid) {
            const QString campo = grGrid->GetSelectedField().toUpper();
            // Enter opens the editor only in an editable column; elsewhere it goes on to the
            // inherited handling.
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && ColunaEditavel(campo)) {
                EditaCelula(campo);
                return true;
            }
            if (k->key() == Qt::Key_Backspace || (!k->text().isEmpty() && !(k->modifiers() & Qt::ControlModifier))) {
                // Typing a number in an editable column starts its editor with that digit.
                if (k->text().size() == 1 && k->text().at(0).isDigit() && ColunaEditavel(campo)
                    && FColunaFilter != ColunaCodigoFiltro() && FColunaFilter != ColunaNomeFiltro()) {
                    // The editor opens with the old value selected, so it is cleared and the digit
                    // inserted: pressing 7 over 150,00 starts a new entry at 7. When the clicked
                    // column is a search column, digits go to the search instead.
                    if (EditaCelula(campo)) {
                        if (auto *le = qobject_cast<QLineEdit *>(EditorCelula())) {
                            le->clear();
                            le->insert(k->text());
                        }
                    }
                    return true;
                }
                if (TeclaPesquisa(k->key(), k->text()))
                    return true;
                // Nothing else searches: the grid's own search would move the row behind the user's back.
                if (k->key() != Qt::Key_Backspace && k->text().at(0).isPrint())
                    return true;
            }
        }
    }
    return TfrProcesso_Empresa_Padrao_QZM::eventFilter(watched, event);
}

} // namespace zorv
