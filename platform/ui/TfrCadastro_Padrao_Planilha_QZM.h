#pragma once
// TfrCadastro_Padrao_Planilha_QZM: the base of the screens that keep a
// spreadsheet layout, i.e. which field of a list each column of a file
// feeds. The user loads a sample file, sees its first ten lines in grGridCad
// (one column per file column, titled with its letters until a field is
// chosen for it) and, by clicking a column's title, picks from pmGrid the
// field that column feeds.
//
// The field list (setDAOS) is a list of captions; a caption may be a menu
// path whose levels are separated by "|" (nested submenus, the last level
// the item). One entry of the list frees a column ("Nenhum" or "Limpar"):
// it is always in the menu. Every other field belongs to one column at a
// time: while a column holds it, it is out of the menu; freeing the column
// (or choosing another field for it) puts it back. Submenus left empty go.
//
// A column's field is kept as a value in a hidden integer control per
// column (seColunas), bound by the subclass to a field of the layout's row
// through the FieldsContainer (CampoDaColuna), so that loading, saving and
// the "unsaved changes" question treat the assignments as any other field.
// The value of a field is its position in the list plus the first value
// given to setDAOS; the freeing entry and an unassigned column are 0. A
// column's field can be chosen only while a layout is on screen (loaded, or
// new with its code typed).
//
// The preview lists a screen-only dataset (never saved) with one text column
// per file column (the first 100 characters of each cell) and the line
// number BDNUMERO. It is filled when the file edit is left and after a
// layout is loaded, when the file exists; the file is read through the
// import's readers (xlsx, xls, and ";" separated .csv or .txt); a file that
// cannot be read is reported with the system's reason and the layout stays.
//
// Subclasses: build their edits in pnCadastro_Padrao, call setNumeroColunas
// in their constructor, give the code and file edits to setEditsPlanilha,
// and in SetDAOFactory create the managers, call setDAOS, add their own
// fields to the FieldsContainer and call LigaColunasPlanilha.

#include "platform/ui/TfrCadastro_Padrao_Grid.h"

#include <QList>
#include <QPoint>
#include <QStringList>

class QAction;
class QMenu;
class QSpinBox;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TEdit_Diretorio_Padrao_QZM;

class TfrCadastro_Padrao_Planilha_QZM : public TfrCadastro_Padrao_Grid {
    Q_OBJECT
public:
    // The text between the cells of a converted spreadsheet line.
    static const QString &SeparadorCelulas(); // "ç|ç@ç"
    // Lines of the file shown in the preview; characters kept per cell.
    static constexpr int C_LINHAS_PREVIA = 10;
    static constexpr int C_TAMANHO_CELULA = 100;
    // The captions that free a column.
    static bool CampoLivre(const QString &caption);

    explicit TfrCadastro_Padrao_Planilha_QZM(QWidget *parent = nullptr);
    ~TfrCadastro_Padrao_Planilha_QZM() override;

    // The columns offered (creates the hidden controls); before FormCreate.
    void setNumeroColunas(int colunas);
    int NumeroColunas() const { return int(seColunas.size()); }
    // The layout manager, the manager of its column rows (may be null when
    // the columns live in the layout's row) and the field list.
    void setDAOS(TDAOFactory *layout, TDAOFactory *colunas, const QStringList &campos, int primeiroValor = 1);
    TDAOFactory *LayoutDAO() const { return FLayoutDAO; }
    TDAOFactory *ColunasDAO() const { return FColunasDAO; }
    const QStringList &Campos() const { return FCampos; }

    // --- handlers (public so that tests can name them) -------------------------
    void edARQUIVOExit();
    // A click on the title of grid column `coluna` (0-based): remembers it
    // and pops the menu up at `posicao`.
    void grGridCadBeforeTitleClick(int coluna, const QPoint &posicao);
    // A menu item was chosen for the remembered column.
    void ClickGrid(QAction *acao);
    void FieldsContainerAfterLoadFields();
    void FieldsContainerClearFields();

    // --- internal operations ----------------------------------------------------
    void AdicionaCamposGrid();
    // Puts the field of value `valor` back into the menu, at its place.
    void AdicionaMenuGrid(int valor);
    // Takes the field's item out of the menu.
    void RemoveMenuItem(int valor);
    // Removes every submenu left without items.
    void RemoveSingleSubmenuItems();
    void LoadPopup();
    // Empties the preview and titles every column with its letters.
    void ClearGrid();
    // The statement of the (empty) preview dataset.
    QString getSQLConsulta() const;
    // Fills the preview from a file; false when it could not be read.
    bool CarregaPrevia(const QString &arquivo);

    // --- state read by tests and by the handlers ---------------------------------
    // The menu item of a field (by value; 0 the freeing item), or null when
    // the field is not in the menu.
    QAction *AcaoDaOpcao(int valor) const;
    // The captions the menu offers, in list order (the freeing one included).
    QStringList CamposOferecidos() const;
    // The value a column holds (0: none).
    int OpcaoDaColuna(int coluna) const;
    // The caption of the field a column holds, empty when none.
    QString CampoDaColunaAtribuido(int coluna) const;
    // The column's title in the grid.
    QString TituloColuna(int coluna) const;
    // Whether a menu choice would be taken now (a layout on screen).
    bool PodeEscolherOpcao() const;
    int ColunaClicada() const { return FColunaClicada; }
    TDAOFactory *PreviaDAO() const { return FPreviaDAO; }
    // The value of a field of the list (by its whole caption), -1 when none.
    int ValorDoCampo(const QString &caption) const;

    QMenu *pmGrid = nullptr;
    // The field of each column as the FieldsContainer binds it.
    QList<QSpinBox *> seColunas;

protected:
    // The field of the layout's row that holds column `coluna` (0-based).
    virtual QString CampoDaColuna(int coluna) const = 0;
    // The code edit (a choice needs a code typed) and the sample file edit.
    void setEditsPlanilha(TEdit_Codigo_Search_ZorvantA *codigo, TEdit_Diretorio_Padrao_QZM *arquivo);
    // Binds the column controls and the container events the base needs.
    void LigaColunasPlanilha();

    void FormCreate() override;
    // The grid lists the preview, not the layouts: the insert-grid behaviour
    // of the base (rows loaded from the grid, keys looked up among its rows,
    // Insert/Delete keys) does not apply here.
    void LigaDAOFactory(TDAOFactory *manager) override;
    bool BuscaChave() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    bool Navega(TNavegacao direcao) override;
    void spExcluirClick() override;

private:
    void criaPrevia();
    QMenu *menuDoCaminho(const QStringList &niveis, bool criar);
    void tituloOpcao(int coluna, int valor);
    // Position in the list of a value, -1 when none.
    int posicaoDoValor(int valor) const;
    int valorDaPosicao(int posicao) const;
    QStringList niveis(int posicao) const;

    TDAOFactory *FPreviaDAO = nullptr;
    TDAOFactory *FLayoutDAO = nullptr;
    TDAOFactory *FColunasDAO = nullptr;
    TEdit_Codigo_Search_ZorvantA *FEditCodigo = nullptr;
    TEdit_Diretorio_Padrao_QZM *FEditArquivo = nullptr;
    QStringList FCampos;
    int FPrimeiroValor = 1;
    int FColunaClicada = -1;
};

} // namespace zorv
