#pragma once
// TEditorLookupGrid: in-place editing of some columns of a query grid
// through drop-down lookup lists, for the preparation grids whose rows are
// edited cell by cell.
//
//     auto *ed = new TEditorLookupGrid(grGrid);
//     ed->AddColunaLookup("BDNOME", grupos);              // an empty item first
//     ed->OnSalvar = [this](const QString &campo, const QString &texto) { … };
//
// A lookup column's cell of the current row is opened for editing by F2,
// Enter or a double click (these keys then do not reach the grid). The
// editor is a non-editable combo over the cell: only the listed items (and
// the empty one, when allowed) can be chosen; typing jumps to an item. On
// opening it shows the text OnEntrar gives (by default the cell's stored
// value). Choosing an item, Enter or leaving the editor saves: the editor
// closes first, then OnSalvar(field, text) runs (it usually writes the value
// and reloads the grid). A choice equal to what was shown saves nothing.
// Escape closes without saving. An exception of OnSalvar goes to OnErro
// when set (the screen shows it), else it is let through.

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

#include <QComboBox>

namespace zorv {

class TDBGrid_Padrao_QZM;

class TEditorLookupGrid : public QObject {
    Q_OBJECT
public:
    explicit TEditorLookupGrid(TDBGrid_Padrao_QZM *grid);
    ~TEditorLookupGrid() override;

    void AddColunaLookup(const QString &fieldName, const QStringList &itens, bool permiteVazio = true);
    void SetItens(const QString &fieldName, const QStringList &itens);
    QStringList Itens(const QString &fieldName) const;
    bool EhColunaLookup(const QString &fieldName) const;

    // Opens the editor on the current row's cell of the field; false when the
    // field is not a lookup column, the grid has no column of it or no row.
    bool Editar(const QString &fieldName);
    // The open editor, or null; the field it edits.
    QComboBox *Editor() const { return m_editor.data(); }
    QString CampoEditado() const { return m_campo; }
    // Saves the editor's current item (as a choice would); false when no
    // editor is open or nothing changed.
    bool Confirmar();
    void Cancelar();

    std::function<QString(const QString &fieldName)> OnEntrar;
    std::function<void(const QString &fieldName, const QString &texto)> OnSalvar;
    std::function<void(const QString &mensagem)> OnErro;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Coluna {
        QString campo;
        QStringList itens;
        bool permiteVazio = true;
    };
    const Coluna *coluna(const QString &fieldName) const;
    QString campoAtual() const;
    void fecha();

    TDBGrid_Padrao_QZM *m_grid;
    QList<Coluna> m_colunas;
    QPointer<QComboBox> m_editor;
    QString m_campo;
    QString m_textoInicial;
    bool m_salvando = false;
};

} // namespace zorv
