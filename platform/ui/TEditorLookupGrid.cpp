/*
 * Lays a temporary combo box over one grid cell and hands the chosen text to a callback. The event
 * filter catches keys and double clicks on the grid and calls Editar, which builds the combo and
 * remembers the field and the starting text. Confirmar and Cancelar both end the edit through
 * fecha. A choice and the loss of focus can each queue a save for the same edit; once the editor
 * is closed, the later one finds m_editor null and does nothing.
 */
#include "platform/ui/TEditorLookupGrid.h"

#include "platform/ui/TDBGrid_Padrao_QZM.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace zorv {

TEditorLookupGrid::TEditorLookupGrid(TDBGrid_Padrao_QZM *grid) : QObject(grid), m_grid(grid)
{
    // Key events go to the grid itself but mouse events to its viewport, so both need the filter.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
}

TEditorLookupGrid::~TEditorLookupGrid() = default;

void TEditorLookupGrid::AddColunaLookup(const QString &fieldName, const QStringList &itens, bool permiteVazio)
{
    // Registering a field again replaces its list, which keeps one entry per field whatever the
    // letter case.
    for (Coluna &c : m_colunas)
        if (c.campo.compare(fieldName, Qt::CaseInsensitive) == 0) {
            c.itens = itens;
            c.permiteVazio = permiteVazio;
            return;
        }
    m_colunas.append(Coluna{fieldName, itens, permiteVazio});
}

void TEditorLookupGrid::SetItens(const QString &fieldName, const QStringList &itens)
{
    // An editor already open keeps the items it was built with.
    for (Coluna &c : m_colunas)
        if (c.campo.compare(fieldName, Qt::CaseInsensitive) == 0)
            c.itens = itens;
}

QStringList TEditorLookupGrid::Itens(const QString &fieldName) const
{
    const Coluna *c = coluna(fieldName);
    return c ? c->itens : QStringList();
}

bool TEditorLookupGrid::EhColunaLookup(const QString &fieldName) const { return coluna(fieldName) != nullptr; }

const TEditorLookupGrid::Coluna *TEditorLookupGrid::coluna(const QString &fieldName) const
{
    // The pointer leads into m_colunas, so it must not be kept across a change of that list.
    for (const Coluna &c : m_colunas)
        if (c.campo.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString TEditorLookupGrid::campoAtual() const { return m_grid->GetSelectedField(); }

bool TEditorLookupGrid::Editar(const QString &fieldName)
{
    const Coluna *c = coluna(fieldName);
    const int col = m_grid->GetColunaPorNome(fieldName);
    const int row = m_grid->LinhaAtual();
    if (!c || col < 0 || row < 0 || !m_grid->DataSet())
        return false;
    fecha();
    m_grid->SetSelectedIndex(col);
    m_campo = c->campo;
    QString atual;
    if (OnEntrar) {
        atual = OnEntrar(m_campo);
    } else {
        const QVariant v = m_grid->model()->data(m_grid->model()->index(row, col), Qt::EditRole);
        atual = v.isNull() ? QString() : v.toString();
    }
    auto *cb = new QComboBox(m_grid->viewport());
    cb->setObjectName(QStringLiteral("cbEditorLookup"));
    cb->setEditable(false);
    if (c->permiteVazio)
        cb->addItem(QString());
    cb->addItems(c->itens);
    const int i = cb->findText(atual.trimmed());
    // A stored text that is not listed selects the empty item when there is one, else nothing. The
    // starting text is then empty, so picking a listed item counts as a change.
    cb->setCurrentIndex(i >= 0 ? i : (c->permiteVazio ? 0 : -1));
    m_textoInicial = cb->currentText();
    cb->setGeometry(m_grid->visualRect(m_grid->model()->index(row, col)));
    cb->installEventFilter(this);
    connect(cb, &QComboBox::activated, this, [this] {
        // Saving reloads the grid: run it after the combo's own signal.
        QTimer::singleShot(0, this, [this] { Confirmar(); });
    });
    m_editor = cb;
    cb->show();
    cb->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TEditorLookupGrid::Confirmar()
{
    if (!m_editor || m_salvando)
        return false;
    // Both texts are copied before fecha drops the combo and before OnSalvar runs, since a handler
    // may open another editor.
    const QString campo = m_campo;
    const QString texto = m_editor->currentText();
    const bool mudou = texto != m_textoInicial;
    fecha();
    m_grid->setFocus(Qt::OtherFocusReason);
    if (!mudou || !OnSalvar)
        return false;
    m_salvando = true;
    try {
        OnSalvar(campo, texto);
    } catch (const std::exception &e) {
        // The flag is reset before the error goes anywhere, or later saves would stay blocked.
        m_salvando = false;
        if (!OnErro)
            throw;
        OnErro(QString::fromUtf8(e.what()));
        return false;
    }
    m_salvando = false;
    return true;
}

void TEditorLookupGrid::Cancelar()
{
    fecha();
    m_grid->setFocus(Qt::OtherFocusReason);
}

void TEditorLookupGrid::fecha()
{
    if (QComboBox *cb = m_editor.data()) {
        // The pointer is cleared and the filter removed before hiding, because hiding can take the
        // focus away and would queue another save.
        m_editor.clear();
        cb->removeEventFilter(this);
        cb->hide();
        // Deletion is deferred because the call may come from inside the combo's own event.
        cb->deleteLater();
    }
}

bool TEditorLookupGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (m_editor && watched == m_editor.data()) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Confirmar();
                return true;
            }
            if (key == Qt::Key_Escape) {
                Cancelar();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && !m_editor->view()->isVisible()) {
            // Leaving the cell saves, once the focus has settled.
            QTimer::singleShot(0, this, [this] { Confirmar(); });
        }
        return false;
    }
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // When Editar returns false the key goes on to the grid as usual.
        if ((key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter) && EhColunaLookup(campoAtual()))
            return Editar(campoAtual());
    }
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex idx = m_grid->indexAt(static_cast<QMouseEvent *>(event)->pos());
        if (idx.isValid() && idx.column() < m_grid->ColunaCount()) {
            const QString campo = m_grid->Coluna(idx.column()).FieldName;
            if (EhColunaLookup(campo)) {
                // Editar works on the current row, so the clicked cell must become current first.
                m_grid->setCurrentIndex(idx);
                return Editar(campo);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zorv
