#pragma once
// TfrConsultaBalanceteMensal ("Consulta balancete comparativo"): the
// comparative trial balance computed by TfrFiltroConsultaBalanceteMensal.
// A tree of companies and accounts at the left narrows a fixed grid (code,
// classification, name, company) and the grid of amounts (previous balance
// and one column per period); up to 100 accounts can be checked to compare
// them side by side. Instead of the grids, an evolution chart (lines or
// bars of the accounts across the periods) or a comparison pie (the
// accounts or companies under the node) can be shown; the print button
// prints the chart shown (TfrRelGrafico) or opens the comparative report.
//
// Parameters: [0] TDadosConsultaBalanceteMensal (taken over), [1] the
// parameter screen's branch selector, [2] the TContasPlanosMGR holding the
// computed rows (taken over).
//
// F2, spEditar and a double click open the entry query of the analytic
// account of the row for the period of the focused amount column ("Saldo
// anterior" and the fixed grid: the whole period); the entry query reads
// FiltroLancamentos ([0] companies, [1] first month, [2] last month,
// [3] account), EditEmpresa and SelecionaFilial of this screen.

#include "platform/ui/TfrConsulta_Padrao_TreeView_QZM.h"

#include "platform/accounting/TDadosConsultaBalanceteMensal.h"
#include "platform/report/ReportChart.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QVariant>

#include <memory>

class QAction;
class QChartView;
class QMenu;
class QToolButton;

namespace zorv {

class TConsultaGrupoDAO;
class TContasPlanosMGR;
class TEdit_Codigo_Search_QZM;
class TFieldsContainer;
class TScreenUserConfig;
class TSelecionaFiliais_QZM;

enum TModeloGrafico { tgEvolutivoLinhas = 0, tgEvolutivoBarras = 1, tgComparativoPizza = 2 };

// One value of a chart point.
struct TFloatStore {
    double Valor = 0;
};

class TfrConsultaBalanceteMensal : public TfrConsulta_Padrao_TreeView_QZM {
    Q_OBJECT
    Q_PROPERTY(QVariant FiltroLancamentos READ getFiltroLancamentos)
    Q_PROPERTY(QObject *EditEmpresa READ getEditEmpresa)
    Q_PROPERTY(QObject *SelecionaFilial READ getSelecionaFilial)
    Q_PROPERTY(bool FNaConsulta MEMBER FNaConsulta)
public:
    explicit TfrConsultaBalanceteMensal(QWidget *parent = nullptr);
    ~TfrConsultaBalanceteMensal() override;

    static constexpr int C_TAMANHOS_SALDOS = 15;
    static constexpr int kLimiteContasMarcadas = 100;

    // --- read by other screens ------------------------------------------------------
    QVariantList FiltroLancamentos;
    QPointer<TSelecionaFiliais_QZM> SelecionaFilial;
    QPointer<TEdit_Codigo_Search_QZM> EditEmpresa;
    QVariant getFiltroLancamentos() const { return FiltroLancamentos; }
    QObject *getEditEmpresa() const { return EditEmpresa.data(); }
    QObject *getSelecionaFilial() const { return SelecionaFilial.data(); }

    void SetListaObj(const TListaObj &lista) override;

    // --- what the tests and the chart print read --------------------------------------
    const TDadosConsultaBalanceteMensal *Filtros() const { return FFiltros.get(); }
    TConsultaGrupoDAO *BalanceteDAO() const { return FBalanteceDAO; }
    // The checked accounts: key and the node's data.
    const QList<QPair<QString, TObjItem>> &ListCheck() const { return FListCheck; }
    // The chart model last drawn (what chGrafico shows).
    const ReportChart &Grafico() const { return FGrafico; }
    TModeloGrafico ModeloGrafico() const { return FModeloG; }
    bool GraficoVisivel() const;
    const QList<QPair<QString, TFloatStore>> &ListValue() const { return FListValue; }
    QString Conta() const { return FConta; }

    // --- handlers ---------------------------------------------------------------------
    void spAtualizarClick() override;
    void spEditarClick() override;
    void spFiliaisClick();
    void spPreviaImpressaoClick();
    void btCenterAlignClick();
    void tvGruposChanging();
    void tvGruposExpanded();
    void AbreConsultaLancamento();
    // Charts (uConsultaBalanceteMensal_Grafico.cpp).
    void btGridClick();
    void btGraficoClick();
    void btGraficoComparativoClick();
    void miGraficoEvolutivoBarrasClick();
    void miGraficoEvolutivoLinhasClick();
    void spReembolsoClick();
    void showGraphic();
    bool DrawGraphic();
    void setSeriesConfigurationGraphic(ReportChart &chart, const QString &titulo);
    // A left click on a pie slice or a series point (index of the slice or point).
    void chGraficoClickSeries(int serie, int indice);
    void chGraficoZoom();
    // Prints the chart shown through TfrRelGrafico (false: nothing printed).
    bool ImprimeGrafico();

    // --- controls ---------------------------------------------------------------------
    TDBGrid_Padrao_QZM *grGridFixo = nullptr;
    TFieldsContainer *FieldsContainerFixo = nullptr;
    QToolButton *btCenterAlign = nullptr;
    QToolButton *btGrid = nullptr;
    QToolButton *btGraficoEvolutivo = nullptr;
    QMenu *pmGraficoEvolutivo = nullptr;
    QAction *miGraficoEvolutivoBarras = nullptr;
    QAction *miGraficoEvolutivoLinhas = nullptr;
    QToolButton *btGraficoComparativo = nullptr;
    QToolButton *spReembolso = nullptr;
    QToolButton *spFiliais = nullptr;
    QToolButton *spPreviaImpressao = nullptr;
    TSelecionaFiliais_QZM *SelecionaFiliais = nullptr;
    QWidget *pnGrids = nullptr;
    QWidget *pnDados = nullptr;
    QChartView *chGrafico = nullptr;
    TScreenUserConfig *ScreenUserConfig1 = nullptr;

protected:
    TDAOFactory *setDaoFactory() override;
    void setGroups(TGroups &groups, QString &groupSQL) override;
    void setGroupSQL(TGroups &groups) override;
    void SetRegistrosFiltrados(bool filtrado, const QString &texto = QString()) override;
    bool ForcaFiltro() override;
    QString GetCampoAtual() override;
    void SearchFilter(const QString &campo, const QString &texto) override;
    void spRetirarFiltroClick(QObject *sender = nullptr) override;
    void AfterAddButtons() override;
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void FormDestroy() override;
    void FormKeyDown(QKeyEvent *event) override;
    void OnActivate() override;

private:
    void montaBotoes();
    void montaGrids();
    void montaGrafico();
    void montaColunas();
    void SelectBalanceteMensal();
    void abrePlano();
    void ChangeEmpresas(const QString &lista);
    void AddContas(QTreeWidgetItem *empresa);
    // Narrows the rows to the range (or to the checked accounts).
    void SetRange(const QString &de, const QString &ate, bool soFaixa);
    QString getFiltroEmpresaFilial() const;
    void reposiciona(int linha);
    void ajustaGridFixo();
    bool porFilialEmpresaConta() const;
    void tvGruposCanUpdateCheck(QTreeWidgetItem *node, bool checked, TOrigemCheck origem, bool &allow);
    void tvGruposCheckClick(QTreeWidgetItem *node);
    void pintaValor(const TCampoGrid &campo, bool focado, TCanvasGrid &canvas, QString &texto);
    void pintaFixo(const TCampoGrid &campo, bool focado, TCanvasGrid &canvas, QString &texto);
    // Charts.
    void GetEvolucao(const QString &titulo);
    void addSerie(const QString &titulo);
    QString tituloSerie() const;
    void mostraGrafico();

    std::unique_ptr<TDadosConsultaBalanceteMensal> FFiltros;
    std::unique_ptr<TContasPlanosMGR> FSelectBalancetePai;
    TContasPlanosMGR *FSelectBalancete = nullptr;
    std::unique_ptr<TContasPlanosMGR> FSelectBalanceteProprio;
    TConsultaGrupoDAO *FBalanteceDAO = nullptr;
    TContasPlanosMGR *FPlanoContasMgr = nullptr;
    QList<QPair<QString, TObjItem>> FListCheck;
    QTreeWidgetItem *FLastNode = nullptr;
    QString FEmpresasLoaded;
    bool FChangingEmpresa = false;
    bool FNaConsulta = false;
    bool FirstTime = true;
    int m_linhaLembrada = 0;
    int m_empresaSelecionada = 0;
    QString m_faixaDe, m_faixaAte;

    TModeloGrafico FModeloG = tgEvolutivoLinhas;
    QList<QPair<QString, TFloatStore>> FListValue;
    QString FConta;
    double FMinGrafico = 0;
    double FMaxGrafico = 0;
    ReportChart FGrafico;
};

void uConsultaBalanceteMensal_Initialization();
void uConsultaBalanceteMensal_Finalization();

} // namespace zorv
