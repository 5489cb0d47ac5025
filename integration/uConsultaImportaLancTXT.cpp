/*
 * Reviews entries read from a text layout or spreadsheet and starts their posting, and also
 * provides the parameter reader used by the fiscal-books review. SetListaObj passes the caller's
 * list to the worker and the helper before the base sees it. The helper sets the columns and the
 * legend, and the worker holds the data. An import runs only after the balance test passes, and
 * FimImportacao returns the worker's result to the import.
 */
#include "integration/uConsultaImportaLancTXT.h"

#include "integration/RevisaoLancamentosTela.h"
#include "integration/UtilImportacao_Lanc_TXT_Treeview.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/importacao/RevisaoLancamentos.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

QDate revisaoDataParametro(const TListaObj &lista, int i)
{
    // The date may come from an edit or from a plain date object. Any other type gives an invalid
    // QDate, meaning no date.
    if (auto *e = lista.As<TEdit_Date_Padrao_QZM>(i))
        return e->GetData();
    if (auto *d = lista.As<TDateTime_QZM>(i))
        return d->GetData();
    return QDate();
}

} // namespace

void LeParametrosRevisaoLancamentos(const TListaObj &lista, TUtilImportacao_Lanc_TXT_Treeview &worker,
                                    TRevisaoLancamentosTela &revisao)
{
    // The import is set first because the fallback for the transaction flag below asks the worker
    // for it.
    worker.SetImportacao(lista.Obj(0));
    // An edit also goes to the review helper, while a plain integer supplies only the number. With
    // neither, the worker's company is left as it was.
    if (auto *e = lista.As<TEdit_Codigo_Search_QZM>(2)) {
        revisao.SetEditEmpresa(e);
        worker.SetCodEmp(e->ValorInteger());
    } else if (auto *i = lista.As<TInteger_QZM>(2)) {
        worker.SetCodEmp(int(i->GetValor()));
    }
    // An explicit flag wins; without one, the import's own recording options decide, and the
    // result is false if the import has none.
    if (auto *b = lista.As<TBoolean_QZM>(4))
        worker.SetTransacaoAuto(b->GetValor());
    else
        worker.SetTransacaoAuto(worker.ImportacaoRevisada() && worker.ImportacaoRevisada()->OpcoesGravacao().transacaoAutomatica);
    worker.SetDtIni(revisaoDataParametro(lista, 5));
    worker.SetDtFim(revisaoDataParametro(lista, 6));
}

TfrConsultaImportaLancTXT::TfrConsultaImportaLancTXT(QWidget *parent) : TfrImportacao_Padrao_TreeView_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaImportaLancTXT"));
    setWindowTitle(QStringLiteral("Consulta importação dos lançamentos"));
    m_revisao = new TRevisaoLancamentosTela(this, grGrid, false);
    // The legend under the grid, on the right of the tree.
    auto *direita = new QWidget(spDivisao);
    auto *v = new QVBoxLayout(direita);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    // Grid and legend move into one container so that they stay together when the splitter is
    // dragged. The container has to be the splitter's second widget, as the stretch factor and the
    // width of 900 below are given by position.
    grGrid->setParent(direita);
    v->addWidget(grGrid, 1);
    m_revisao->pnLegenda->setParent(direita);
    v->addWidget(m_revisao->pnLegenda);
    spDivisao->addWidget(direita);
    spDivisao->setStretchFactor(1, 1);
    spDivisao->setSizes({160, 900});
    resize(1100, 600);
}

TfrConsultaImportaLancTXT::~TfrConsultaImportaLancTXT() = default;

TUtilImportacao_Padrao_Treeview *TfrConsultaImportaLancTXT::CreateUtilImportacao()
{
    auto *w = new TUtilImportacao_Lanc_TXT_Treeview(this);
    // The helper and the screen share this one worker, so edits made through the helper act on the
    // data that is later posted.
    m_revisao->SetWorker(w);
    return w;
}

TUtilImportacao_Lanc_TXT_Treeview *TfrConsultaImportaLancTXT::Worker() const
{
    return static_cast<TUtilImportacao_Lanc_TXT_Treeview *>(FUtilImportacao);
}

void TfrConsultaImportaLancTXT::SetListaObj(const TListaObj &lista)
{
    if (Worker())
        LeParametrosRevisaoLancamentos(lista, *Worker(), *m_revisao);
    btSalvarComo->setVisible(lista.Count() > 7);
    TfrImportacao_Padrao_TreeView_QZM::SetListaObj(lista);
}

void TfrConsultaImportaLancTXT::AfterListaObj()
{
    TfrImportacao_Padrao_TreeView_QZM::AfterListaObj();
    // Done after the base has finished with the list; AtualizaDados repeats it at each refresh.
    m_revisao->AtualizaLegenda();
}

void TfrConsultaImportaLancTXT::AtualizaDados()
{
    TfrImportacao_Padrao_TreeView_QZM::AtualizaDados();
    m_revisao->AtualizaLegenda();
}

void TfrConsultaImportaLancTXT::SetFieldsContainerGrid(const QString &grupo)
{
    TfrImportacao_Padrao_TreeView_QZM::SetFieldsContainerGrid(grupo);
    if (grupo.compare(C_GRUPO_LANCAMENTOS, Qt::CaseInsensitive) == 0)
        m_revisao->ColunasLancamentos();
}

QList<ClientDataSet *> TfrConsultaImportaLancTXT::GetArrayOfCDS()
{
    return TfrImportacao_Padrao_TreeView_QZM::GetArrayOfCDS();
}

void TfrConsultaImportaLancTXT::spImportacaoClick()
{
    if (!spImportar->isEnabled())
        return;
    // The balance test stands before the base call, which starts the import; returning here leaves
    // the entries on screen to be corrected.
    if (DiferencaImpedeImportacao(this, FUtilImportacao))
        return;
    TfrImportacao_Padrao_TreeView_QZM::spImportacaoClick();
}

void TfrConsultaImportaLancTXT::FimImportacao()
{
    // Both the worker and the interface are tested, since the import may be a plain object that
    // only holds datasets.
    if (TUtilImportacao_Lanc_TXT_Treeview *w = Worker())
        if (IImportacaoRevisada *r = w->ImportacaoRevisada())
            r->AposGravar(w->Resultado());
    TfrImportacao_Padrao_TreeView_QZM::FimImportacao();
}

void uConsultaImportaLancTXT_Initialization()
{
    RegisterClass<TfrConsultaImportaLancTXT>(QStringLiteral("TfrConsultaImportaLancTXT"));
}

void uConsultaImportaLancTXT_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaImportaLancTXT")); }

} // namespace zorv
