#pragma once
// The company process with a grid of rows the user adjusts before running
// (the partners of a profit distribution or of interest on equity). It is a
// TfrProcesso_Empresa_Padrao_QZM whose pnCadastro_Padrao holds, under the
// subclass's own controls:
//
//   gbGrid "Selecione a divisão dos sócios"   grGrid over the manager's
//                                             dataset, with the search panel
//                                             pnSearch (edSearch and the
//                                             close image imgFecharSearch)
//                                             hidden above it;
//   gbTotais " Totais"                        where the subclass puts its
//                                             total labels (AddTotal).
//
// Creation: the controls exist after the constructor; CreateDAO (FormCreate)
// calls SetDadosGrid, where the subclass creates its managers and hands the
// grid's manager and the screen's FieldsContainer to the base (SetGrid), and
// then declares the grid's columns (grGrid->AddColuna).
//
// Editing a cell. A column is editable when ColunaEditavel says so. Enter or
// a double click on such a cell, or a digit typed in it, opens the cell's
// editor over it (EditaCelula): FieldsContainerBeforeEditField may refuse
// (aceita = false: the editor does not open) and sets up the editor (the
// code edit's kind and master, say). Enter or Tab in the editor confirms
// (ConfirmaCelula): ValidaCelula gives the validator's message, shown as a
// warning, and the cell stays inconsistent - the editor stays open and the
// row keeps its old value; with no message the value is written into the
// row (Edit, value, Post) and FieldsContainerAfterEditField recomputes it.
// Esc abandons the edit (CancelaCelula). Integer columns edit through
// edCelulaCodigo (a code-search edit; empty is 0), the others through
// edCelulaValor (a numeric edit, two decimals, no negatives).
//
// Sorting: a click on a column title orders the rows by that column
// ascending; a second click on the same column descending, the next
// ascending again (FIndice holds the column, -1 none). The current row is
// kept.
//
// Incremental search: a cell click makes its column the search column
// (FColunaFilter; the code column searches its text copy ColunaCodigoFiltro,
// "BDCODSOCFILTRO"). Typing in the grid works only while the search column
// is ColunaCodigoFiltro or ColunaNomeFiltro ("BDNOMSOC"): Backspace removes
// the last character; the printable characters 32-126 and the accented
// Latin letters (CaracterePesquisaAceito) are appended. The text (FSearchSpell)
// shows in edSearch, pnSearch becomes visible and the dataset's filter is
// " UPPER(<column>) LIKE '<TEXT>%' ". The close image clears both.
//
// The pop-up menu pmGrid: "Zerar todos os sócios" (every row), "Zerar sócios
// acima" (the current row and those above it), "Zerar sócios abaixo" (the
// current row and those below it). The base disables the dataset's controls,
// calls ZeraLinhas with the 0-based inclusive range of visible rows, puts
// the current row back and refreshes the totals (AtualizaTotalizador).

#include "platform/db/ClientDataSet.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"

#include <QString>
#include <QVariant>

class QAction;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;

namespace zorv {

class TDAOFactory;
class TDBGrid_Padrao_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TEdit_Numerico_Padrao_QZM;
class TFieldsContainer;

class TfrProcesso_Empresa_Grid_QZM : public TfrProcesso_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    enum TFaixaZerar { zrTodos, zrAcima, zrAbaixo };

    explicit TfrProcesso_Empresa_Grid_QZM(QWidget *parent = nullptr);
    ~TfrProcesso_Empresa_Grid_QZM() override;

    // --- controls ----------------------------------------------------------------
    QGroupBox *gbGrid = nullptr;
    TDBGrid_Padrao_QZM *grGrid = nullptr;
    QFrame *pnSearch = nullptr;
    QLineEdit *edSearch = nullptr;
    QToolButton *imgFecharSearch = nullptr;
    QGroupBox *gbTotais = nullptr;
    QMenu *pmGrid = nullptr;
    QAction *miZerarTodos = nullptr;
    QAction *miZerarAcima = nullptr;
    QAction *miZerarAbaixo = nullptr;
    // The cell editors (hidden until a cell is edited).
    TEdit_Numerico_Padrao_QZM *edCelulaValor = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCelulaCodigo = nullptr;
    TFieldsContainer *FieldsContainer = nullptr;

    // --- the grid's data -----------------------------------------------------------
    TDAOFactory *ManagerGrid() const { return m_manager; }
    ClientDataSet *DataSetGrid() const;

    // --- sorting -------------------------------------------------------------------
    // As a click on the title of that column (index of grGrid's columns).
    void OrdenaColuna(int coluna);
    int GetIndice() const { return FIndice; }
    bool OrdemDescendente() const { return m_descendente; }

    // --- incremental search --------------------------------------------------------
    // As a cell click on that column: it becomes the search column.
    void SelecionaColunaPesquisa(int coluna);
    // One key typed in the grid (Qt::Key_Backspace, or the character);
    // true when the search took it.
    bool TeclaPesquisa(int key, const QString &texto);
    // The close image: text and filter cleared, the panel hidden.
    void LimpaPesquisa();
    static bool CaracterePesquisaAceito(QChar c);
    QString GetSearchSpell() const { return FSearchSpell; }
    QString GetColunaFilter() const { return FColunaFilter; }
    static QString ColunaCodigoFiltro() { return QStringLiteral("BDCODSOCFILTRO"); }
    static QString ColunaNomeFiltro() { return QStringLiteral("BDNOMSOC"); }

    // --- zero menu ------------------------------------------------------------------
    void ZeraSocios(TFaixaZerar faixa);

    // --- cell editing ---------------------------------------------------------------
    // Opens the editor of that column on the current row; false when the
    // column is not editable, the grid is empty or the subclass refused.
    bool EditaCelula(const QString &campo);
    // Confirms the open editor; false when the validator refused (the
    // message was shown) or no editor is open.
    bool ConfirmaCelula();
    void CancelaCelula();
    // The column being edited ("" none) and its editor.
    QString CampoEmEdicao() const { return m_campoEdicao; }
    QWidget *EditorCelula() const;
    // Edit, type and confirm in one call (the editor's text is set from the
    // value); false when refused at either step (the editor is then closed).
    bool AlteraCelula(const QString &campo, const QVariant &valor);

    // "#,##0.00" of an aggregate's value; "0,00" when empty.
    static QString FormataTotal(const QVariant &valor);

protected:
    // The subclass creates its managers and calls SetGrid; then declares
    // the grid's columns.
    virtual void SetDadosGrid() {}
    void SetGrid(TDAOFactory *manager, TFieldsContainer *container = nullptr);

    virtual bool ColunaEditavel(const QString &campo) const
    {
        Q_UNUSED(campo);
        return false;
    }
    // Before the editor opens on the current row (column in upper case).
    virtual void FieldsContainerBeforeEditField(const QString &campo, bool &aceita)
    {
        Q_UNUSED(campo);
        Q_UNUSED(aceita);
    }
    // The validator of the value typed: a message refuses it.
    virtual QString ValidaCelula(const QString &campo, const QVariant &valor)
    {
        Q_UNUSED(campo);
        Q_UNUSED(valor);
        return QString();
    }
    // After the value was posted into the current row.
    virtual void FieldsContainerAfterEditField(const QString &campo) { Q_UNUSED(campo); }
    // Zeroes the subclass's columns of the visible rows primeira..ultima.
    virtual void ZeraLinhas(int primeira, int ultima)
    {
        Q_UNUSED(primeira);
        Q_UNUSED(ultima);
    }
    // Refreshes the total labels.
    virtual void AtualizaTotalizador() {}

    // A total label in gbTotais: the caption at the left, the value label
    // (named nome, showing "0,00") at its right, in the next column.
    QLabel *AddTotal(const QString &caption, const QString &nome);

    void CreateDAO() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    int FIndice = -1;
    QString FSearchSpell;
    QString FColunaFilter;

private:
    void aplicaFiltroPesquisa();
    void posicionaEditor(QWidget *editor);
    void fechaEditor();

    TDAOFactory *m_manager = nullptr;
    bool m_descendente = false;
    QString m_campoEdicao;
    QGridLayout *m_layoutTotais = nullptr;
    int m_totais = 0;
};

} // namespace zorv
