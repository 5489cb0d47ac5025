#pragma once
// TfrConsultaLancPlanilhas ("Lançamentos de planilha"): the entries of one
// entry template (ZORV_PLANILHAS_TLAN), newest key first.
//
// It is the search screen of the template-entry screen's key edit: the
// template-entry manager names it (SetSearch), so the code search opens it
// by class name with the key edit `edCHAVE` as owner, whose master edit is
// the template code `edCODPLANILHA`. Enter (or a double click, or
// "Escolher") hands the entry's key back to that edit and closes the
// query. Opened with any other owner (the host), it lists template 1 and
// keeps a hidden template-code edit of its own, so that the filter builder,
// the bulk alteration and the apportionment viewer still know the template.
//
// From the list the user narrows it with the filter builder (kind
// tcLancamentosPlanilha; "Retirar filtro" lists the whole template again),
// opens the bulk alteration (button "Alteração por filtro", or F4 on the
// column to change) and, when the template has a cost-centre plan, sees the
// apportionment of the current entry and paints in blue the entries that
// have one ("Lançamentos com Rateio").
//
// Order: constructor (toolbar additions, grid columns) -> FormCreate (the
// manager by SetDAOFactory, the template from the owner, the list, the
// caption) -> shown. The query writes nothing itself: the template entries
// are changed by the template-entry screen and by the bulk alteration, which
// calls spRepetePesquisaClick afterwards to refresh this list.

#include "entry_maintenance/uFiltroLancamentos.h"
#include "platform/accounting/TFiltroLancamentoMGR.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"

#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QToolButton;

namespace zorv {

class TEdit_Codigo_Search_QZM;
class TLancamentoPlanilhaMGR;

class TfrConsultaLancPlanilhas : public TfrConsulta_Padrao_QZM, public IDonoFiltroLancamentos {
    Q_OBJECT
    // Read by name by the screens this query opens (the bulk alteration).
    Q_PROPERTY(QObject *FConsLancDAO READ GetConsLancDAOObj)
public:
    explicit TfrConsultaLancPlanilhas(QWidget *parent = nullptr);
    ~TfrConsultaLancPlanilhas() override;

    // --- the list ---------------------------------------------------------------------
    // The statement of the template's entries; with the apportionment, each
    // entry once with the key of its cost-centre rows beside it (BDCHAVE_1,
    // null when it has none).
    TComandoSql getSelectLancamentos(bool comRateio) const;
    // Runs it on FConsLancDAO (also as the base query of the search line).
    void carregaLancamentos(bool comRateio);
    // The template-code edit the filter builder, the bulk alteration and the
    // apportionment viewer are given: the opener's, else the hidden one.
    TEdit_Codigo_Search_QZM *EditPlanilha() const;
    QObject *GetConsLancDAOObj() const;

    // --- handlers ---------------------------------------------------------------------
    void spFiltrarClick() override;
    void spRetirarFiltroClick(QObject *sender = nullptr) override;
    // A bulk alteration (any sender but the search line's button) runs the
    // current statement again; the search line's button finds the next match.
    void spRepetePesquisaClick(QObject *sender = nullptr) override;
    void spTrocaGlobalFiltroClick();
    void spRateioClick();
    void mmLancRateiosClick();
    void grGrid_Padrao_QZMKeyUp(int key, Qt::KeyboardModifiers modifiers);
    // Closes this query's open child windows whose name is nome (any case).
    void pDestroyFormsChild(const QString &nome);

    // --- IDonoFiltroLancamentos -------------------------------------------------------------
    int FiltroCodigoMaster() override { return FCodPlanilha; }
    bool FiltroAplicar(const TComandoSql &comando) override;
    void FiltroRetirar(QObject *sender) override { spRetirarFiltroClick(sender); }

    // --- state ------------------------------------------------------------------------
    int FCodPlanilha = 0;
    TLancamentoPlanilhaMGR *FConsLancDAO = nullptr;
    bool FUsaCC = false;
    bool FPintaLCC = false;

    // --- controls ---------------------------------------------------------------------
    QToolButton *spRateio = nullptr;
    QToolButton *spDestacar = nullptr;
    QMenu *pmDestacaLanc = nullptr;
    QAction *mmLancRateios = nullptr;
    QToolButton *spTrocaGlobalFiltro = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    bool PodeDeletarRegistro() override { return false; }
    void grGrid_Padrao_QZMMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                                     const TColunaGrid &coluna, QString &texto) override;
    void grGrid_Padrao_QZMDrawColumnCell(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                                         const TColunaGrid &coluna) override;

private:
    void montaBotoes();
    void montaGrade();
    void escondeChaveRateio();

    // The opener's template-code edit (the master of the owner edit).
    QPointer<TEdit_Codigo_Search_QZM> m_editPlanilha;
    // Made by the query when it was not opened by a template-code search.
    TEdit_Codigo_Search_QZM *m_editProprio = nullptr;
};

void uConsultaLancPlanilhas_Initialization();
void uConsultaLancPlanilhas_Finalization();

} // namespace zorv
