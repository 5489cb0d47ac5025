#pragma once
// TfrConferenciaSaldosTreeview: the analytic balance conference's result.
// Opened by the parameter screen with [chart manager holding the rows
// (FSelectConferencia), company edit, TFiltroConsulta, branch selector].
// The tree holds the chart's synthetic accounts present in the rows under
// a root "Contas"; the grid lists the analytic rows under the selected
// node whose chosen balance columns are not all zero. Enter or a double
// click on an analytic row with movement opens the entry query on that
// account and period; returning from it offers the refresh (FNaConsulta,
// set by the entry query when it closes). F5 / spAtualizar computes the
// balances again with the filter and the company edit's current plans and
// branches. The parameter screen is disabled while this one is open.

#include "platform/accounting/TFiltroConsulta.h"
#include "platform/ui/TfrConsulta_Padrao_TreeView_QZM.h"

#include <QPointer>

namespace zorv {

class TConsultaGrupoDAO;
class TContasPlanosMGR;
class TEdit_Codigo_Search_QZM;
class TSelecionaFiliais_QZM;

class TfrConferenciaSaldosTreeview : public TfrConsulta_Padrao_TreeView_QZM {
    Q_OBJECT
    Q_PROPERTY(bool FNaConsulta MEMBER FNaConsulta)
public:
    explicit TfrConferenciaSaldosTreeview(QWidget *parent = nullptr);
    ~TfrConferenciaSaldosTreeview() override;

    void SetListaObj(const TListaObj &lista) override;
    void spAtualizarClick() override;
    void spImpressoraClick() override;
    void spRetirarFiltroClick(QObject *sender = nullptr) override;
    void EscolheRegistro() override;
    bool ForcaFiltro() override { return true; }

    // The entry query of the current row (Enter, double click).
    void AbreConsultaLancamentos();
    // The grid's client filter and visible columns from the filter's columns.
    void AplicaFiltroZeros();

    const TFiltroConsulta &Filtro() const { return FFiltro; }
    TConsultaGrupoDAO *ConferenciaDAO() const { return FConferenciaDAO; }

    TContasPlanosMGR *FSelectConferencia = nullptr;
    TConsultaGrupoDAO *FConferenciaDAO = nullptr;
    QPointer<TEdit_Codigo_Search_QZM> FCodEmp;
    TFiltroConsulta FFiltro;
    QPointer<TSelecionaFiliais_QZM> SelecionaFiliais;
    bool FNaConsulta = false;

protected:
    TDAOFactory *setDaoFactory() override;
    void setGroups(TGroups &groups, QString &groupSQL) override;
    void setGroupSQL(TGroups &groups) override;
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(QKeyEvent *event) override;
    void OnActivate() override;
    bool PodeDeletarRegistro() override { return false; }
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;

private:
    void clonaLinhas();
    void montaArvore();
    // The parameter screen's options and buttons (the owner).
    void habilitaDono(bool on);
    int m_empresaMatriz = 0;
    bool m_carregando = false;
};

void uConferenciaSaldosTreeview_Initialization();
void uConferenciaSaldosTreeview_Finalization();

} // namespace zorv
