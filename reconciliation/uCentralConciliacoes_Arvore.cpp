// The tree of the reconciliation centre (month, day and the stored states of
// a day) and the reload of the grid and the balances for the selected node.

#include "reconciliation/uCentralConciliacoes.h"

#include "platform/accounting/TBloqLanMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/Guarda.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "reconciliation/uSaldosCentralConciliacao.h"
#include "reconciliation/uZORV_EMPRESAS_TOBSMGR.h"

namespace zorv {

// Rebuilds the tree from the months and days FSaldos returns, then selects the root. m_carregando
// is held only for the inner block: setGroupSQL ignores node changes while it is set, so it must
// be down again before the final selection, or that selection would load nothing.
void TfrCentralConciliacoes::SetNodes()
{
    tvGrupos->setEnabled(false);
    auto fim = aoSair([this] { tvGrupos->setEnabled(true); });
    {
        m_carregando = true;
        auto fimCarga = aoSair([this] { m_carregando = false; });
        tvGrupos->clear();
        QTreeWidgetItem *raiz = AddNodo(nullptr, QStringLiteral("%1 - %2").arg(m_parametros->Conta).arg(FNomeConta),
                                        QVariant());
        raiz->setExpanded(true);
        for (const TNoMesConciliacao &m : FSaldos->SetNodes()) {
            QTreeWidgetItem *mes = AddNodo(raiz, m.Texto, m.Mes);
            // A day without a text of its own at the same index is shown as its date, for example
            // 05/03/2024.
            for (int i = 0; i < m.Dias.size(); ++i)
                AddNodo(mes, m.TextosDias.value(i, m.Dias.at(i).toString(QStringLiteral("dd/MM/yyyy"))), m.Dias.at(i));
        }
        raiz->setExpanded(true);
    }
    SelecionaNodo(tvGrupos->topLevelItem(0));
}

void TfrCentralConciliacoes::AddNode(QTreeWidgetItem *dia, int estado)
{
    // Only stored states 0 to 2 that are also switched on in ExibirLancamentos get a node. The
    // name check below matters because CalcularNodes runs again on each reload of the day and
    // would otherwise add the same state twice.
    if (estado < 0 || estado > 2 || !m_parametros->ExibirLancamentos.contains(estado))
        return;
    const QString nome = TSaldosCentralConciliacao::NomeNoStatus(estado);
    for (int i = 0; i < dia->childCount(); ++i)
        if (dia->child(i)->text(0) == nome)
            return;
    AddNodo(dia, nome, estado);
}

void TfrCentralConciliacoes::CalcularNodes(QTreeWidgetItem *dia)
{
    if (!dia)
        return;
    // The earlier value is restored rather than false, so a call made while the tree is loading
    // does not end that loading early.
    const bool antes = m_carregando;
    m_carregando = true;
    auto fim = aoSair([&] { m_carregando = antes; });
    for (int estado : FSaldos->CalcularNodes(ValorNodo(dia).toDate()))
        AddNode(dia, estado);
    dia->setExpanded(true);
}

void TfrCentralConciliacoes::ReloadGroups()
{
    recarregaGrade();
    EnableSaveButton();
}

void TfrCentralConciliacoes::setGroupSQL(TGroups &groups)
{
    Q_UNUSED(groups);
    // The base's own reload while it opens the screen, and the node changes
    // made while the tree is being built, load nothing: the centre loads once
    // the tree is there.
    if (m_carregando || m_abrindo || !m_parametros)
        return;
    // Errors of a reload started from the tree are shown here and go no further, whereas
    // ReloadGroups lets them reach its caller.
    try {
        recarregaGrade();
    } catch (const std::exception &e) {
        DlgErrOk(QString::fromUtf8(e.what()));
    }
    EnableSaveButton();
}

// Turns the selected node into the date range and state of FParametersFilter, then refreshes
// balances, period locks, grid and labels from it. With FilterEnabled off, the filter fields keep
// the values of the previous reload.
void TfrCentralConciliacoes::recarregaGrade()
{
    FSaldos->FSaldoConc = FSaldos->FSaldoPen = FSaldos->FSaldoAConc = Currency();
    TParametersFilter &f = FObsDAO->FParametersFilter;
    QTreeWidgetItem *no = NodoSelecionado();
    if (f.FilterEnabled && no) {
        const int nivel = NivelNodo(no);
        f.Nivel = nivel;
        // The filter takes the type of the grid's selected column, and stays String when the
        // dataset is closed or does not have that field.
        f.TypeFilter = FieldType::String;
        if (FDAOFactory->Active()) {
            const int fi = FDAOFactory->DataSet().FieldIndex(grGrid->GetSelectedField());
            if (fi >= 0)
                f.TypeFilter = FDAOFactory->DataSet().FieldDefs().at(size_t(fi)).type;
        }
        // -1 stands for no particular state; only a state node (level 3) replaces it.
        f.Conciliado = -1;
        if (nivel == 0) {
            f.DataIni = m_parametros->DataIni;
            f.DataFim = m_parametros->DataFim;
        } else if (nivel == 1) {
            const QDate d = ValorNodo(no).toDate();
            f.DataIni = d;
            // A month node runs from its own date to the last day of that month: 01/02/2024 gives
            // 01/02/2024 to 29/02/2024.
            f.DataFim = QDate(d.year(), d.month(), d.daysInMonth());
        } else if (nivel == 2) {
            f.DataIni = f.DataFim = ValorNodo(no).toDate();
            // State nodes are created on demand, when their day is loaded, and not while SetNodes
            // builds the tree.
            CalcularNodes(no);
        } else {
            // A state node holds only the state number, so its date comes from the day above it.
            f.DataIni = f.DataFim = ValorNodo(no->parent()).toDate();
            f.Conciliado = ValorNodo(no).toInt();
            CalcularNodes(no->parent());
        }
    } else if (f.FilterEnabled) {
        f.Nivel = 0;
        f.Conciliado = -1;
        f.DataIni = m_parametros->DataIni;
        f.DataFim = m_parametros->DataFim;
    }

    FSaldos->CalcularSaldos();
    carregaBloqueiosPeriodo();

    // The prior balance goes into the SELECT, so calculaSaldoAnterior has to run before this
    // reload whenever that balance may have changed.
    TZORV_EMPRESAS_TOBSMGR::AbrirSelect(*FDAOFactory, FObsDAO->GetSelect(true, FSaldos->FSaldoAnterior, true));
    ClientDataSet &ds = FDAOFactory->DataSet();
    // Marks are kept in FMantemConciliacao, so the dataset needs no change log of its own for the
    // cells aplicaEstado edits.
    ds.SetLogChanges(false);
    // The aggregates are added once and kept across reloads; the flag prevents adding them again
    // each time.
    if (!m_agregadosCriados) {
        ds.AddAggregate(QStringLiteral("BDSOMADEB"), QStringLiteral("SUM(BDVALORDEB)"));
        ds.AddAggregate(QStringLiteral("BDSOMACRE"), QStringLiteral("SUM(BDVALORCRE)"));
        m_agregadosCriados = true;
    }
    AtualizaRotulos();
    SumSelected();
    CentralizaCampos();
}

void TfrCentralConciliacoes::carregaBloqueiosPeriodo()
{
    m_periodosBloqueados.clear();
    // FBloqueados caches the rows bloqueada() found inside a period lock, so it has to be emptied
    // together with the periods it was derived from.
    FBloqueados.clear();
    TFiltroBloqueio filtro;
    for (const QString &e : FListaEmp)
        filtro.empresas << e.toInt();
    // Locks are read for the whole period of the centre, whichever node is selected.
    filtro.dataInicial = m_parametros->DataIni;
    filtro.dataFinal = m_parametros->DataFim;
    filtro.tela = QStringLiteral("frFiltroCentralConciliacoes");
    filtro.sistema = TBloqLanMGR::kSistemaContabil;
    filtro.usuario = hostGlobals().WP_CODIGOUSUARIO;
    filtro.participante = -1;
    if (!FBloqueioLanc->getBloqueio(filtro))
        return;
    for (FBloqueioLanc->First(); !FBloqueioLanc->EOF(); FBloqueioLanc->Next())
        m_periodosBloqueados.emplace_back(int(FBloqueioLanc->FN("BDCODEMP").AsInteger()),
                                          FBloqueioLanc->FN("BDDATAINICIAL").AsDate(),
                                          FBloqueioLanc->FN("BDDATAFINAL").AsDate());
}

void TfrCentralConciliacoes::SetSaldo(TfrStatusProcesso *status)
{
    std::unique_ptr<TfrStatusProcesso> proprio;
    if (!status) {
        proprio = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
        status = proprio.get();
    }
    status->setPrimaryStatusLabel(QStringLiteral("Calculando saldos do período..."));
    FSaldos->SetSaldo();
    // Only a window created here is finalized here; one passed in stays open for its caller.
    if (proprio)
        proprio->Finalize();
}

void TfrCentralConciliacoes::calculaSaldoAnterior()
{
    FSaldos->CalcularSaldoAnterior();
}

void TfrCentralConciliacoes::AtualizarCentralConciliacao()
{
    auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
    auto fim = aoSair([&] { status->Finalize(); });
    status->setPrimaryStatusLabel(QStringLiteral("Calculando saldo anterior..."));
    // The prior balance comes first because the reload puts it into the SELECT.
    calculaSaldoAnterior();
    ReloadGroups();
    FObsDAO->CarregarObservacoes();
    SetSaldo(status.get());
    // The tree is rebuilt last, from the work table just reloaded, and the selection returns to
    // the root. Without balances the existing tree is left as it is.
    if (FSaldos->TemSaldos()) {
        status->setPrimaryStatusLabel(QStringLiteral("Montando filtros..."));
        SetNodes();
    }
}

} // namespace zorv
