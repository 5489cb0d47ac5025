/*
 * Keeps the grid's cursor and the edits above it on the same record. One manager is bound to both,
 * so moving its cursor changes the grid's row, and LoadFields then copies that row into the edits.
 * Before a move by key, click, Navega or typed key, liberaRegistro lets the record on screen go,
 * and it may refuse. Handlers that move the cursor themselves hold a SemCarga, so linhaAlterada
 * does not reload the edits halfway through.
 */
#include "platform/ui/TfrCadastro_Padrao_Grid.h"

#include "platform/db/TDAOFactory.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace zorv {

// Raises m_semCarga while a local object lives, so each return path lowers it again. It is a count
// because guards nest: BuscaChave holds one while liberaRegistro and NovaLinha take their own. The
// QPointer covers a screen destroyed while a handler still runs.
class TfrCadastro_Padrao_Grid::SemCarga {
public:
    explicit SemCarga(TfrCadastro_Padrao_Grid *tela) : m_tela(tela) { ++m_tela->m_semCarga; }
    ~SemCarga()
    {
        if (m_tela)
            --m_tela->m_semCarga;
    }
    SemCarga(const SemCarga &) = delete;
    SemCarga &operator=(const SemCarga &) = delete;

private:
    QPointer<TfrCadastro_Padrao_Grid> m_tela;
};

TfrCadastro_Padrao_Grid::TfrCadastro_Padrao_Grid(QWidget *parent) : TfrCadastro_Padrao_QZM(parent)
{
    pnCadastro_Padrao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    LayoutTela()->setStretchFactor(pnCadastro_Padrao, 0);
    grGridCad = new TDBGrid_Padrao_QZM(this);
    grGridCad->setObjectName(QStringLiteral("grGridCad"));
    LayoutTela()->addWidget(grGridCad, 1);
    // Key presses reach the grid itself but mouse presses reach its viewport, so both are
    // filtered.
    grGridCad->installEventFilter(this);
    grGridCad->viewport()->installEventFilter(this);
    connect(grGridCad, &TDBGrid_Padrao_QZM::LinhaAlterada, this, [this] { linhaAlterada(); });
    connect(grGridCad, &TDBGrid_Padrao_QZM::Escolher, this, [this] { FieldsContainer->FocusFirstEdit(); });
    // A click on the row that is already current loads it too when the
    // edits show a new row.
    connect(grGridCad, &QAbstractItemView::clicked, this, [this] {
        if (FieldsContainer->IsNovo())
            linhaAlterada();
    });

    spNovoCodigo->setChecked(true);
    FieldsContainer->SetExitLastEdit(true);
}

TfrCadastro_Padrao_Grid::~TfrCadastro_Padrao_Grid() = default;

void TfrCadastro_Padrao_Grid::LigaDAOFactory(TDAOFactory *manager)
{
    TfrCadastro_Padrao_QZM::LigaDAOFactory(manager);
    grGridCad->SetDAOFactory(manager);
}

bool TfrCadastro_Padrao_Grid::NovaLinha()
{
    if (!FieldsContainer->GetDAOFactory() || !TemPermissao(pmIncluir))
        return false;
    SemCarga guarda(this);
    return FieldsContainer->Insert();
}

void TfrCadastro_Padrao_Grid::spNovoCodigoClick()
{
    SemCarga guarda(this);
    TfrCadastro_Padrao_QZM::spNovoCodigoClick();
}

void TfrCadastro_Padrao_Grid::spOKClick()
{
    SemCarga guarda(this);
    TfrCadastro_Padrao_QZM::spOKClick();
}

void TfrCadastro_Padrao_Grid::spUltimoRegistroClick()
{
    SemCarga guarda(this);
    TfrCadastro_Padrao_QZM::spUltimoRegistroClick();
}

// Asking comes before cancelling: a No must leave the pending row as it is. With no manager there
// is nothing to release and the answer is true.
bool TfrCadastro_Padrao_Grid::liberaRegistro()
{
    TDAOFactory *m = FieldsContainer->GetDAOFactory();
    if (!m)
        return true;
    SemCarga guarda(this);
    if (FieldsContainer->Alterado(false) && !FieldsContainer->AbandonarAlteracoes())
        return false;
    // An unposted row (a new one nobody typed in) must not be posted by
    // the cursor moving away from it.
    if (m->Active() && (m->DataSet().State() == dsInsert || m->DataSet().State() == dsEdit))
        m->DataSet().Cancel();
    return true;
}

void TfrCadastro_Padrao_Grid::linhaAlterada()
{
    // Only the user's moves in the grid; the cursor also moves while the
    // container posts, and that must not reload the edits.
    if (!grGridCad->hasFocus() || m_semCarga)
        return;
    TDAOFactory *m = FieldsContainer->GetDAOFactory();
    if (!m || !m->Active() || m->IsEmpty() || m->DataSet().State() != dsBrowse)
        return;
    FieldsContainer->LoadFields();
}

// Scans the visible rows and returns the zero-based position of the first whose columns all equal
// valores, or -1 when none does or a column is unknown. With no columns the first row would match,
// so BuscaChave leaves before calling with an empty key.
int TfrCadastro_Padrao_Grid::linhaDaChave(const QVariantList &valores, const QStringList &colunas) const
{
    TDAOFactory *m = FieldsContainer->GetDAOFactory();
    const ClientDataSet &ds = m->DataSet();
    std::vector<int> campos;
    std::vector<FieldType> tipos;
    for (const QString &c : colunas) {
        const int idx = ds.FieldIndex(c);
        if (idx < 0)
            return -1;
        campos.push_back(idx);
        tipos.push_back(ds.FieldDefs().at(std::size_t(idx)).type);
    }
    for (int row = 0; row < ds.VisibleCount(); ++row) {
        bool igual = true;
        for (std::size_t i = 0; i < campos.size() && igual; ++i)
            igual = compareFieldValues(tipos[i], ds.ValueAt(row, campos[i]), valores[int(i)]) == 0;
        if (igual)
            return row;
    }
    return -1;
}

// Builds the key from the key controls, then stays on the row, loads the row that has the key, or
// starts a new row with it. False means the key could not be looked up, the unsaved changes were
// kept or no new row could start.
bool TfrCadastro_Padrao_Grid::BuscaChave()
{
    TDAOFactory *m = FieldsContainer->GetDAOFactory();
    if (!m || !m->Active())
        return false;
    ClientDataSet &ds = m->DataSet();
    // Rows still waiting in later packets would look like missing keys, so they are brought in
    // before the search.
    if (ds.State() == dsBrowse && ds.HasMorePackets())
        ds.FetchAll();
    QStringList colunas;
    QVariantList valores;
    std::vector<const TFieldsContainer::TFieldItem *> itens;
    for (const auto &it : FieldsContainer->Items()) {
        if (!it.Key || !it.Control)
            continue;
        const int idx = ds.FieldIndex(it.Column);
        if (idx < 0)
            return false;
        QVariant v;
        QString motivo;
        if (!coerceFieldValue(ds.FieldDefs().at(std::size_t(idx)), ValorControle(it.Control, it.Link), &v, &motivo,
                              false)
            || !v.isValid())
            return true;   // the key is not complete: the row on screen is a new one
        colunas << it.Column;
        valores << v;
        itens.push_back(&it);
    }
    if (itens.empty())
        return false;

    SemCarga guarda(this);
    const bool novo = FieldsContainer->IsNovo();
    const int linha = linhaDaChave(valores, colunas);
    if (linha >= 0) {
        // linha counts from 0 and GetRecNo from 1: position 3 is record 4. When the loaded row is
        // found again it is not reloaded, so other edits already typed are not overwritten.
        if (!novo && ds.State() == dsBrowse && ds.GetRecNo() - 1 == linha)
            return true;
        if (!liberaRegistro())
            return false;
        ds.SetRecNo(linha + 1);
        FieldsContainer->LoadFields();
        return true;
    }
    if (novo)
        return true;
    // The key of the loaded row was changed to one no row has: a new row
    // with the key typed.
    QVariantList digitados;
    // The raw control contents are kept before NovaLinha, since starting a row may replace what
    // the edits show.
    for (const auto *it : itens)
        digitados << ValorControle(it->Control, it->Link);
    QPointer<QWidget> foco = QApplication::focusWidget();
    if (!NovaLinha())
        return false;
    for (std::size_t i = 0; i < itens.size(); ++i)
        SetValorControle(itens[i]->Control, digitados[int(i)], itens[i]->Link);
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TfrCadastro_Padrao_Grid::Navega(TNavegacao direcao)
{
    TDAOFactory *m = FieldsContainer->GetDAOFactory();
    if (!m || !m->Active() || !liberaRegistro())
        return false;
    SemCarga guarda(this);
    ClientDataSet &ds = m->DataSet();
    if (ds.IsEmpty())
        return false;
    const int antes = ds.GetRecNo();
    switch (direcao) {
    case nvPrimeiro:
        ds.First();
        break;
    case nvAnterior:
        ds.Prior();
        break;
    case nvProximo:
        ds.Next();
        break;
    case nvUltimo:
        ds.Last();
        break;
    }
    // An unchanged record number means there was no row to move to, so it beeps and loads nothing.
    // From a new row even an unmoved cursor counts, because the row under it is not yet in the
    // edits.
    if ((direcao == nvAnterior || direcao == nvProximo) && ds.GetRecNo() == antes && !FieldsContainer->IsNovo()) {
        QApplication::beep();
        return false;
    }
    FieldsContainer->LoadFields();
    return true;
}

void TfrCadastro_Padrao_Grid::spExcluirClick()
{
    // The grid's current row is the one to delete when no saved row is on screen.
    TDAOFactory *m = FieldsContainer->GetDAOFactory();
    SemCarga guarda(this);
    // With a new row in the edits, the grid's row is loaded first so that the base deletes that
    // one; keeping the unsaved changes stops the deletion.
    if (m && m->Active() && FieldsContainer->IsNovo() && !m->IsEmpty() && grGridCad->LinhaAtual() >= 0) {
        if (!liberaRegistro())
            return;
        FieldsContainer->LoadFields();
    }
    TfrCadastro_Padrao_QZM::spExcluirClick();
}

// Returning true swallows the event before the grid handles it, which is what keeps the cursor in
// place when liberaRegistro refuses.
bool TfrCadastro_Padrao_Grid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grGridCad && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Numeric pad keys carry KeypadModifier; it is masked out so that they act like the
        // others.
        const auto mods = ke->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier) {
            const int linhas = grGridCad->model() ? grGridCad->model()->rowCount() : 0;
            switch (ke->key()) {
            case Qt::Key_Insert:
                if (!TemPermissao(pmIncluir))
                    RecusaPermissao(pmIncluir);
                else
                    NovaLinha();
                return true;
            case Qt::Key_Down:
                // LinhaAtual counts from 0, so with 5 rows the last is 4. The key is swallowed
                // even if NovaLinha fails.
                if (linhas == 0 || grGridCad->LinhaAtual() >= linhas - 1) {
                    NovaLinha();
                    return true;
                }
                if (!liberaRegistro())
                    return true;
                break;
            case Qt::Key_Up:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                if (!liberaRegistro())
                    return true;
                break;
            case Qt::Key_Delete:
                spExcluirClick();
                return true;
            default:
                break;
            }
        }
    } else if (watched == grGridCad->viewport() && event->type() == QEvent::MouseButtonPress) {
        if (!liberaRegistro())
            return true;
    }
    return TfrCadastro_Padrao_QZM::eventFilter(watched, event);
}

} // namespace zorv
