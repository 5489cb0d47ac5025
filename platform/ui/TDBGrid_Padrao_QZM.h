#pragma once
// TDBGrid_Padrao_QZM: the grid of the query screens, a QTableView over a
// ClientDataSet (usually a manager's). It shows the columns it is given
// (field, caption, width, alignment, format), or every field when none was
// given, and keeps its current row in step with the dataset's cursor both
// ways: moving in the grid moves the cursor (SetRecNo), moving the cursor
// (First/Next/Locate, a reload) moves the grid.
//
// Cell painting. Every cell goes through the same steps, for the screen and
// for TextoCelula (which tests and the quick search read):
//   1. pMostraDadosPadrao_QZM: the default text in the Brazilian form
//      (money "1.234,56", dates dd/mm/yyyy, codes as plain digits; a column
//      with Formato "#,##0.00" shows any number as money) and the default
//      canvas: the grid's font, numbers to the right, the striping colour on
//      odd rows, highlight colours on the selected row;
//   2. MostraDado (field, focused, rect, canvas, column, var text): the
//      screen changes the text, the font and the colours of the cell;
//   3. DrawColumnCell (the same arguments without the text): colours only;
//   4. MostraDadoImagem (…, var image index): an index into Imagens() draws
//      that picture centred in place of the text.
// Hooks read the other columns of the painted row through campo.FN(name);
// painting never moves the dataset's cursor. The canvas's Painter is null
// when only the text is asked for.
//
// The check column (SetCampoCheck): the column of that field shows a tick
// box; a click on it or Space on its row edits the row (Edit, value, Post)
// between the checked and unchecked values.
//
// Keys: Enter/Return and a double click emit Escolher (edit or choose);
// Delete emits PedidoExclusao; a printable character emits TextoPesquisa
// (the query screen feeds its search edit) or, when nothing listens, runs
// the grid's own incremental search on the current column. A click on a
// title sorts by that column when SetOrdenaTitulo is on (a second click
// sorts descending); the current row is kept.

#include "platform/db/ClientDataSet.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QTableView>
#include <QTreeWidget>

#include <functional>
#include <vector>

class QPainter;

namespace zorv {

class DataSetModel;
class TDAOFactory;
class TDBGrid_Padrao_QZM;

// One cell's value as the painters see it; FN reads another column of the
// same row. Reading never moves the dataset's cursor.
class TCampoGrid {
public:
    TCampoGrid() = default;
    TCampoGrid(const ClientDataSet *dataSet, int row, int field) : m_ds(dataSet), m_row(row), m_field(field) {}

    bool Valido() const { return m_ds && m_field >= 0; }
    int Row() const { return m_row; }   // 0-based visible row
    QString FieldName() const;
    FieldType DataType() const;
    QVariant Value() const;             // the stored form; null when the field does not exist
    bool IsNull() const { return !Value().isValid(); }
    QString AsString() const;           // the machine text (Field::AsString)
    qint64 AsInteger() const;           // 0 when null or not a number
    double AsFloat() const;
    Currency AsCurrency() const;
    QDate AsDate() const;
    bool AsBoolean() const;             // true, non-zero, 'TRUE', 'T', 'S', 'SIM'
    QString DisplayText() const;        // the pt-BR text of the value
    // Another column of the same row; throws EDataSet when it does not exist.
    TCampoGrid FN(const QString &name) const;
    bool Existe(const QString &name) const;

private:
    const ClientDataSet *m_ds = nullptr;
    int m_row = -1;
    int m_field = -1;
};

// What a painter may change in a cell.
struct TCanvasGrid {
    QFont Font;
    QColor FontColor;
    QColor BrushColor;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QPainter *Painter = nullptr;   // null when only the text is wanted
    bool DefaultDrawing = true;    // false: the hook drew the cell itself
};

struct TColunaGrid {
    QString FieldName;
    QString Caption;
    int Width = -1;                // -1: fitted to the caption and the type
    Qt::Alignment Alignment = {};  // empty: by type (numbers right, others left)
    bool Visible = true;
    QString Formato;               // "#,##0.00": numbers as money; empty: by type
};

class TDBGrid_Padrao_QZM : public QTableView {
    Q_OBJECT
public:
    using TMostraDado = std::function<void(TDBGrid_Padrao_QZM &grid, const TCampoGrid &campo, bool focado,
                                           const QRect &rect, TCanvasGrid &canvas, const TColunaGrid &coluna,
                                           QString &texto)>;
    using TMostraDadoImagem = std::function<void(TDBGrid_Padrao_QZM &grid, const TCampoGrid &campo, bool focado,
                                                 const QRect &rect, TCanvasGrid &canvas, const TColunaGrid &coluna,
                                                 int &indiceImagem)>;
    using TDrawColumnCell = std::function<void(TDBGrid_Padrao_QZM &grid, const TCampoGrid &campo, bool focado,
                                               const QRect &rect, TCanvasGrid &canvas, const TColunaGrid &coluna)>;

    explicit TDBGrid_Padrao_QZM(QWidget *parent = nullptr);
    ~TDBGrid_Padrao_QZM() override;

    // --- data ------------------------------------------------------------------
    void SetDataSet(ClientDataSet *dataSet);
    void SetDAOFactory(TDAOFactory *manager);   // its dataset; null detaches
    ClientDataSet *DataSet() const { return m_ds.data(); }
    TDAOFactory *DAOFactory() const;
    DataSetModel *SourceModel() const { return m_source; }

    // --- columns -----------------------------------------------------------------
    // With no column added the grid shows every field of the dataset.
    TColunaGrid &AddColuna(const QString &fieldName, const QString &caption = QString(), int width = -1,
                           Qt::Alignment alignment = {});
    void ClearColunas();
    int ColunaCount() const { return int(m_cols.size()); }
    const TColunaGrid &Coluna(int index) const { return m_cols.at(size_t(index)); }
    // Index of the column of that field (case-insensitive), -1 when none.
    int GetColunaPorNome(const QString &fieldName) const;
    void SetColunaVisivel(int index, bool visible);
    void SetColunaLargura(int index, int width);
    void SetColunaCaption(int index, const QString &caption);
    void SetColunaFormato(int index, const QString &formato);
    // The current column (SelectedIndex) and its field; -1 / "" when none.
    int GetSelectedIndex() const;
    void SetSelectedIndex(int index);
    QString GetSelectedField() const;

    // --- painting ---------------------------------------------------------------
    TMostraDado MostraDado;
    TMostraDadoImagem MostraDadoImagem;
    TDrawColumnCell DrawColumnCell;
    void SetImagens(const QList<QIcon> &imagens) { m_imagens = imagens; viewport()->update(); }
    const QList<QIcon> &Imagens() const { return m_imagens; }
    bool Zebrado() const { return m_zebrado; }
    void SetZebrado(bool on);
    QColor CorZebrado() const { return m_corZebrado; }
    void SetCorZebrado(const QColor &color);

    // The default painter: the text of a cell by its type and the column's
    // format. Usable by screens for other grids and lists.
    static QString pMostraDadosPadrao_QZM(const TCampoGrid &campo, const TColunaGrid &coluna);
    // The same when the value is already at hand (in-memory lists).
    static QString pMostraDadosPadraoMemoria_QZM(const QVariant &valor, FieldType tipo, const QString &formato);

    // The text of a cell after every painter (steps 1-3), and its canvas.
    QString TextoCelula(int row, int column, TCanvasGrid *canvas = nullptr) const;
    // The picture index step 4 gives for a cell (-1: none).
    int ImagemCelula(int row, int column) const;

    // --- check column ----------------------------------------------------------
    void SetCampoCheck(const QString &fieldName, const QVariant &marcado = true, const QVariant &desmarcado = false);
    QString CampoCheck() const { return m_campoCheck; }
    bool Marcado(int row) const;
    // Edits the row to the other value; false when it cannot be edited.
    bool AlternaCheck(int row);

    // --- selection and search --------------------------------------------------------
    void SetMultiSelecao(bool on);
    bool MultiSelecao() const { return m_multi; }
    // The selected rows (0-based, ascending); the current row when none.
    QList<int> GetLinhasSelecionadas() const;
    int LinhaAtual() const;   // 0-based; -1 when empty

    // Moves to the first row (from the start, or after the current one) whose
    // field's text starts with (or contains) texto, ignoring case and
    // accents; fetches further packets while searching. False: not found,
    // cursor unmoved.
    bool Localizar(const QString &fieldName, const QString &texto, bool inicioCampo = true, bool aPartirDoProximo = false);

    void SetOrdenaTitulo(bool on) { m_ordenaTitulo = on; }
    bool OrdenaTitulo() const { return m_ordenaTitulo; }

    // Text compared by the searches: upper case, without accents.
    static QString NormalizaPesquisa(const QString &texto);

signals:
    void Escolher();
    void PedidoExclusao();
    void TextoPesquisa(const QString &texto);
    void CellClick(int coluna);
    void KeyUp(int key, Qt::KeyboardModifiers modifiers);
    void CheckAlterado(int row);
    void LinhaAlterada(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    class Model;
    class Delegate;
    friend class Model;
    friend class Delegate;

    void rebuildColumns();
    void applyWidths();
    void syncFromDataSet();
    void onHeaderClicked(int section);
    bool aplicaOrdem(const QString &field, bool desc);
    void reaplicaOrdem();
    int fieldOf(int column) const;
    TCanvasGrid defaultCanvas(int row, int column, bool selected) const;
    QString paintText(int row, int column, bool focado, const QRect &rect, TCanvasGrid &canvas, int *imagem) const;
    bool isCheckColumn(int column) const;

    QPointer<ClientDataSet> m_ds;
    QPointer<QObject> m_dao;   // the TDAOFactory
    DataSetModel *m_source = nullptr;
    Model *m_model = nullptr;
    Delegate *m_delegate = nullptr;
    std::vector<TColunaGrid> m_cols;
    std::vector<int> m_fieldOf;         // field index per column (-1: missing)
    bool m_userColumns = false;
    QList<QMetaObject::Connection> m_dsConnections;

    QList<QIcon> m_imagens;
    bool m_zebrado = true;
    QColor m_corZebrado;
    QString m_campoCheck;
    QVariant m_checkOn = true;
    QVariant m_checkOff = false;
    bool m_multi = false;
    bool m_ordenaTitulo = false;
    QString m_ordemCampo;
    bool m_ordemDesc = false;
    bool m_syncing = false;
    int m_ultimaColuna = -1;            // the current column, kept across resets
    QString m_pesquisa;                 // own incremental search buffer
    qint64 m_pesquisaEm = 0;
};

// A list of rows with columns (report style) whose sub-items a hook may
// draw: text, colours and font per cell, as the grid's painters do.
class TListView_Padrao_QZM : public QTreeWidget {
    Q_OBJECT
public:
    using TCustomDrawSubItem = std::function<void(TListView_Padrao_QZM &lista, QTreeWidgetItem *item, int subItem,
                                                  TCanvasGrid &canvas, QString &texto)>;

    explicit TListView_Padrao_QZM(QWidget *parent = nullptr);

    void AddColuna(const QString &caption, int width = -1, Qt::Alignment alignment = Qt::AlignLeft);
    void ClearColunas();
    QTreeWidgetItem *AddItem(const QStringList &textos, const QVariant &dado = QVariant());
    // The text of a sub-item after the hook.
    QString TextoItem(QTreeWidgetItem *item, int subItem, TCanvasGrid *canvas = nullptr);

    TCustomDrawSubItem CustomDrawSubItem;

private:
    class Delegate;
    QList<Qt::Alignment> m_align;
};

} // namespace zorv
