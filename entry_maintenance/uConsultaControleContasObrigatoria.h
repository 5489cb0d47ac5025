#pragma once
// TfrConsultaControleContasObrigatoria ("Consulta controle de contas
// obrigatórias"): opened by TfrControleContasObrigatoria with [company
// edit, initial-account edit, final-account edit]. At the left a tree of
// the synthetic accounts of the range under the root "Contas" (children
// are read when a node is first selected); at the right the analytic
// accounts under the selected node, each with an icon for its state:
// image 0 follows the chart, 1 mandatory in the company, 2 not mandatory
// in the company. A click on the icon, or Space while its column is
// selected, moves the account to the next state (chart → 1 → 2 → chart);
// the pop-up menu of the grid converts every account listed at once.
// Every change is written at once, in a transaction of its own
// (TControleContasMGR); a failed one changes nothing and is shown.

#include "platform/accounting/TControleContasMGR.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/TfrConsulta_Padrao_TreeView_QZM.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;

namespace zorv {

class TConsultaGrupoDAO;
class TEdit_Codigo_Search_QZM;

class TfrConsultaControleContasObrigatoria : public TfrConsulta_Padrao_TreeView_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaControleContasObrigatoria(QWidget *parent = nullptr);
    ~TfrConsultaControleContasObrigatoria() override;

    void SetListaObj(const TListaObj &lista) override;
    // Reads the tree, the grid and the saved choices again.
    void spAtualizarClick() override;

    // One account of the grid's current row to its next state.
    void setContasObrigatoria();
    // The pop-up menu's item at that position (separators at 2, 5 and 8).
    void pSetMenuControleContas(int posicao);
    void setInversaoControleContas(TContasObrigatoria prDe, TContasObrigatoria prPara);
    // Reloads the two state datasets.
    void setCommandTextCtaControladas();
    // Space on the icon column toggles instead of searching; answers true
    // when the key was used.
    bool FormKeyPress(QKeyEvent *event);
    // The bold mark of a node (an account with a choice under it).
    bool tvGruposCustomDrawItem(QTreeWidgetItem *node);

    // The icon of an account (0, 1, 2).
    int ImagemConta(int conta) const;
    int CodigoEmpresa() const;
    int CodigoPlano() const;

    QPointer<TEdit_Codigo_Search_QZM> FCodEmp;
    QPointer<TEdit_Codigo_Search_QZM> FCtaIni;
    QPointer<TEdit_Codigo_Search_QZM> FCtaFim;
    TConsultaGrupoDAO *FContasDAO = nullptr;
    TDAOFactory *FDAOAux = nullptr;
    TControleContasMGR *FDAOContasObrig = nullptr;
    TControleContasMGR *FDAOCtaObrigSalva = nullptr;
    bool wCarregouColunas = false;

    QList<QIcon> imCheck;
    QMenu *pmControleContas = nullptr;
    QAction *mmPlaContas_Controlada = nullptr;
    QAction *mmPlaContas_NaoControlada = nullptr;
    QAction *mmControlada_NaoControlada = nullptr;
    QAction *mmControlada_PlaContas = nullptr;
    QAction *mmNaoControlada_Controlada = nullptr;
    QAction *mmNaoControlada_PlaContas = nullptr;
    QAction *mmTirarSelecao = nullptr;
    QStatusBar *sbProcesso = nullptr;
    QLabel *imPlanoContas = nullptr;
    QLabel *lbPlanoContas = nullptr;
    QLabel *imContaObrigatoria = nullptr;
    QLabel *lbContaObrigatoria = nullptr;
    QLabel *imContaNaoObrigatoria = nullptr;
    QLabel *lbContaNaoObrigatoria = nullptr;

protected:
    TDAOFactory *setDaoFactory() override;
    void setGroups(TGroups &groups, QString &groupSQL) override;
    void setGroupSQL(TGroups &groups) override;
    bool MontaNivelInicial() override;
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    bool PodeDeletarRegistro() override { return false; }
    void grGridMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                                const TColunaGrid &coluna, int &indice) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaMenu();
    void montaLegenda();
    void adicionaFilhos(QTreeWidgetItem *pai, const QString &cls1, const QString &cls2, bool primeiroNivel);
    void carregaGrid(const QString &classificacao);
    QString classificacaoConta(int conta);
    void atualizaNegrito();

    // Account → stored value, from FDAOContasObrig.
    QHash<int, int> m_estados;
    // Classifications with a saved choice, sorted as text.
    QStringList m_classificacoesSalvas;
};

void uConsultaControleContasObrigatoria_Initialization();
void uConsultaControleContasObrigatoria_Finalization();

} // namespace zorv
