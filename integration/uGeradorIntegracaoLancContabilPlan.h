#pragma once
// TfrGeradorIntegracaoLancContabilPlan ("Gerador de integração de
// lançamentos contábeis por planilha"): the spreadsheet layouts. The user
// loads a sample spreadsheet, sees its first ten lines in grGridCad (one
// column per spreadsheet column A … BZ) and, by clicking a column's title,
// chooses from a menu which entry field that column feeds.
//
// The menu (pmGrid) is built from C_OPCOES: each option's "|"-separated path
// becomes nested submenus, its last level the item that carries the
// option's index. An option belongs to one column at a time: while a column
// holds it, it is out of the menu; setting the column back to "Nenhum" (or
// to another option) puts it back. Submenus left empty go away.
//
// The options of the 78 columns travel with the layout's row through the
// FieldsContainer (one hidden integer control per column, seA … seBZ), so
// loading, saving and the "unsaved changes" question treat them as any
// other field. A column's option can be chosen only while a layout is on
// screen (loaded, or new with its code typed).
//
// The preview grid lists a screen-only dataset (never saved) with the 78
// text columns BDA … BDBZ (the first 100 characters of each cell) and the
// line number BDNUMERO. It is filled when the file edit is left and after a
// layout is loaded, when the file exists; a file that cannot be read is
// reported with the system's reason and the layout stays on screen.

#include "platform/ui/IFormComSetaTamanhoTelaCheia.h"
#include "platform/ui/TfrCadastro_Padrao_Grid.h"

#include <QPoint>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TEdit_Diretorio_Padrao_QZM;
class TZORV_TCONFIG_IMP_LANC_PLANMGR;

class TfrGeradorIntegracaoLancContabilPlan : public TfrCadastro_Padrao_Grid, public IFormComSetaTamanhoTelaCheia {
    Q_OBJECT
public:
    // The text between the cells of a converted spreadsheet line.
    static const QString &SeparadorCelulas(); // "ç|ç@ç"
    // Lines of the spreadsheet shown in the preview; characters kept per cell.
    static constexpr int C_LINHAS_PREVIA = 10;
    static constexpr int C_TAMANHO_CELULA = 100;

    explicit TfrGeradorIntegracaoLancContabilPlan(QWidget *parent = nullptr);
    ~TfrGeradorIntegracaoLancContabilPlan() override;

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
    // Puts the option back into the menu, at its place in the list order.
    void AdicionaMenuGrid(int indice);
    // Takes the option's item out of the menu.
    void RemoveMenuItem(int indice);
    // Removes every submenu left without items.
    void RemoveSingleSubmenuItems();
    void LoadPopup();
    // Empties the preview and titles every column with its letters.
    void ClearGrid();
    // The statement of the (empty) preview dataset.
    QString getSQLConsulta() const;
    void setaTamanhoTelaCheia(QWidget *form) override;

    // --- state read by tests and by the handlers -----------------------------------
    // The menu item of an option, or null when the option is not in the menu.
    QAction *AcaoDaOpcao(int indice) const;
    // The option a column holds (0: none).
    int OpcaoDaColuna(int coluna) const;
    // The column's title in the grid.
    QString TituloColuna(int coluna) const;
    // Whether a menu choice would be taken now (a layout on screen).
    bool PodeEscolherOpcao() const;
    int ColunaClicada() const { return FColunaClicada; }
    TDAOFactory *PreviaDAO() const { return FPreviaDAO; }

    // --- controls ------------------------------------------------------------------
    QLabel *lbCodImportacao = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodImportacao = nullptr;
    QLabel *lbModelo = nullptr;
    QLineEdit *edModelo = nullptr;
    QLabel *lbLinha_Inicial = nullptr;
    QSpinBox *edLinha_Inicial = nullptr;
    QLabel *lbDescartar_Linhas = nullptr;
    QSpinBox *edDescartar_Linhas = nullptr;
    QLabel *lbARQUIVO = nullptr;
    TEdit_Diretorio_Padrao_QZM *edARQUIVO = nullptr;
    QMenu *pmGrid = nullptr;
    // The options of the columns A … BZ as the FieldsContainer binds them.
    std::array<QSpinBox *, 78> seColunas{};

    TZORV_TCONFIG_IMP_LANC_PLANMGR *FCadastroDAO = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void FormShow() override;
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
    void montaPainelCampos();
    void montaColunasOpcao();
    void criaPrevia();
    // Converts the file and fills the preview; false when it could not be read.
    bool carregaPrevia(const QString &arquivo);
    // The menu that holds (or would hold) the option's item; null when a
    // level is missing and criar is false.
    QMenu *menuDoCaminho(const QStringList &niveis, bool criar);
    void tituloOpcao(int coluna, int indice);

    TDAOFactory *FPreviaDAO = nullptr;
    int FColunaClicada = -1;
};

void uGeradorIntegracaoLancContabilPlan_Initialization();
void uGeradorIntegracaoLancContabilPlan_Finalization();

} // namespace zorv
