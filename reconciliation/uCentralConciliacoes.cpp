// The reconciliation centre: construction, opening (with its lock), closing,
// keys and registration.

#include "reconciliation/uCentralConciliacoes.h"

#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/TBloqueioCentralConciliacao.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/TSQLMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Guarda.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/ui/Toolbar.h"
#include "reconciliation/uFiltroCentralConciliacoes.h"
#include "reconciliation/uSaldosCentralConciliacao.h"
#include "reconciliation/uStringList_CentralConciliacao.h"
#include "reconciliation/uZORV_EMPRESAS_TOBSMGR.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>

namespace zorv {

// Thrown by tomaBloqueios when the locks are refused.
const QString C_MSG_CENTRAL_ABERTA = QStringLiteral(
    "A Central de Conciliações já se encontra aberta para esta mesma empresa, conta, participante e período.");

TfrCentralConciliacoes::TfrCentralConciliacoes(QWidget *parent) : TfrConsulta_Padrao_TreeView_QZM(parent)
{
    setObjectName(QStringLiteral("frCentralConciliacoes"));
    setWindowTitle(QStringLiteral("Central de conciliações"));
    resize(1200, 720);
    montaBarraRazao();
    montaColunasGrade();
    montaPainelTotais();
    montaPainelSaldos();
    montaPainelLegenda();
    montaMenus();

    // Both objects need the filter: in a Qt scroll area the mouse events arrive at the viewport,
    // while key and focus events arrive at the grid itself.
    grGrid->installEventFilter(this);
    grGrid->viewport()->installEventFilter(this);
    connect(grGrid, &TDBGrid_Padrao_QZM::LinhaAlterada, this, [this] { DAOAfterScroll(); });
    // Only a click in the BDCONCILIADO column changes the mark; the range test comes first because
    // Coluna is indexed with the value received. The sum follows the change so that it is taken on
    // the new state.
    connect(grGrid, &TDBGrid_Padrao_QZM::CellClick, this, [this](int coluna) {
        if (coluna >= 0 && coluna < grGrid->ColunaCount() &&
            grGrid->Coluna(coluna).FieldName == QLatin1String("BDCONCILIADO"))
            SetConciliar(-1, false);
        SumSelected();
        EnableCommentButton(true);
    });
    // F12 in the grid does the same as the btIniciar button. Releasing Shift, Ctrl or Alt alone
    // does not recalculate the sum.
    connect(grGrid, &TDBGrid_Padrao_QZM::KeyUp, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F12)
            btIniciarClick();
        EnableCommentButton(true);
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt)
            SumSelected();
    });
    connect(grGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        if (secao >= 0 && secao < grGrid->ColunaCount())
            grGridTitleClick(grGrid->Coluna(secao).FieldName);
    });
    pnGrupo->setMinimumWidth(220);
    spDivisao->setSizes({240, 960});
    // Typing searches on the server; a reload per pause, not per key.
    SetDelayedIncrementalSearch(true);
}

// Covers a centre destroyed without passing through FormDestroy; after FormDestroy there is
// nothing left to release.
TfrCentralConciliacoes::~TfrCentralConciliacoes()
{
    liberaBloqueios();
}

// The order of creation matters: the centre's number must exist before the list of pending marks,
// which receives it, and FObsDAO before the balances object, which receives that. Only the grid's
// factory is returned; the others stay in members of the form.
TDAOFactory *TfrCentralConciliacoes::setDaoFactory()
{
    m_numero = std::make_unique<TNumeroCentralConciliacao>();
    m_central = m_numero->numero();
    auto *grade = TSQLMGR::CreateMgr(this);
    grade->setObjectName(QStringLiteral("FDAOFactory"));
    FObsDAO = TZORV_EMPRESAS_TOBSMGR::CreateMgr(this, false, false, false);
    FObsDAO->FParametersFilter.FilterEnabled = true;
    FMantemConciliacao = new TStringList_CentralConciliacao(this, m_central);
    FSaldos = new TSaldosCentralConciliacao(this, FObsDAO);
    return grade;
}

// Opens the centre under a guard that runs on every way out. It ends the opening state in each
// case, but releases the locks only if abreCentral did not reach its end, because an open centre
// must keep them.
void TfrCentralConciliacoes::SetListaObj(const TListaObj &lista)
{
    bool aberto = false;
    // Whatever fails while opening gives back the locks taken so far.
    auto falha = aoSair([&] {
        m_abrindo = false;
        if (!aberto)
            liberaBloqueios();
    });
    m_abrindo = true;
    abreCentral(lista);
    aberto = true;
}

void TfrCentralConciliacoes::abreCentral(const TListaObj &lista)
{
    // Parameters of another type give null here; the exception then passes through the guard in
    // SetListaObj.
    auto *recebidos = lista.As<TParametersListObj>(0);
    if (!recebidos)
        throw EConciliacao(QStringLiteral("A central de conciliações é aberta pelo filtro da central."));
    FObsDAO->FParametersList = recebidos->Parametros;
    // Points into FObsDAO, so the screen and the notes manager work on the same parameters, and
    // the pointer is good only while FObsDAO lives.
    m_parametros = &FObsDAO->FParametersList;
    m_parametros->Central = m_central;
    m_empresa = m_parametros->Empresa;

    // m_abrindo is still true here, so pmExibirLancamentosClick returns at once if setting these
    // checks triggers it, and no reload starts halfway through the opening.
    miConciliados->setChecked(m_parametros->ExibirLancamentos.contains(scConciliadoBase));
    miNaoConciliados->setChecked(m_parametros->ExibirLancamentos.contains(scNaoConciliadoBase));
    miPendentes->setChecked(m_parametros->ExibirLancamentos.contains(scPendenteBase));

    TParametersFilter &f = FObsDAO->FParametersFilter;
    f.OrderField = QStringLiteral("BDCODEMP");
    f.OrderIndex = true;
    f.InnerJoin = false;
    f.SemComplemento = false;

    // Must be filled before tomaBloqueios, which takes the companies to lock from this list.
    FListaEmp.clear();
    for (int e : m_parametros->GetEmpresas())
        FListaEmp << QString::number(e);
    // The locks come before any balance or entry is read, so a second centre over the same
    // selection is refused before it loads anything.
    tomaBloqueios();

    FBloqueioLanc = TBloqLanMGR::CreateMgr(this, true);
    auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
    const TContaCentral conta = LeContaCentral(conexaoCentral(), m_parametros->PlanoContas, m_parametros->Conta,
                                               m_parametros->Participante);
    // The account's group goes to both the notes and the balances before calculaSaldoAnterior and
    // the loading that follows.
    FNomeConta = conta.nome;
    FGrupoConta = conta.grupo;
    FObsDAO->SetGrupoConta(FGrupoConta);
    FSaldos->FGrupoConta = FGrupoConta;

    status->setPrimaryStatusLabel(QStringLiteral("Calculando saldo anterior..."));
    calculaSaldoAnterior();

    // The base's own tree reload loads nothing: the centre builds its tree below.
    TfrConsulta_Padrao_TreeView_QZM::SetListaObj(lista);
    // Ends the opening state early, before the guard would, because the centre's own tree and grid
    // are loaded from here on.
    m_abrindo = false;
    FObsDAO->CarregarObservacoes();

    SetSaldo(status.get());
    if (FSaldos->TemSaldos()) {
        status->setPrimaryStatusLabel(QStringLiteral("Montando filtros..."));
        SetNodes();
    }
    // The tree stays empty when there are no balances, since SetNodes is then skipped, or when it
    // adds no group; the grid is loaded directly in both cases.
    if (tvGrupos->topLevelItemCount() == 0)
        recarregaGrade();
    status->Finalize();

    const QString nomeEmpresa =
        TEmpresasMGR::GetRetornaCampoEmpresaRef(this, m_empresa, QStringLiteral("BDNOMEMP")).toString();
    // The name is put in last, so a "%1" or "%2" inside it is not taken for a place marker.
    setWindowTitle(QStringLiteral("Central de conciliações: %1 - %2").arg(m_empresa).arg(nomeEmpresa));
    SetRetirarFiltroExitGrid(false);
    CentralizaCampos();
}

Connection &TfrCentralConciliacoes::conexaoCentral() const
{
    // Falls back to the default connection while the form has no factory yet.
    return FDAOFactory ? FDAOFactory->GetConnection() : *Connection::defaultConnection();
}

// Asks for the locks of all companies in one call, under a key of account, participant and period,
// with the current user's code. The lock object is stored in m_trava before the call, so that
// liberaBloqueios can also clean up after a refusal.
void TfrCentralConciliacoes::tomaBloqueios()
{
    m_trava = std::make_unique<TBloqueioCentralConciliacao>(conexaoCentral());
    ChaveBloqueioCentral chave;
    chave.conta = m_parametros->Conta;
    chave.participante = m_parametros->Participante;
    chave.dataIni = m_parametros->DataIni;
    chave.dataFim = m_parametros->DataFim;
    QList<int> empresas;
    for (const QString &e : FListaEmp)
        empresas << e.toInt();
    if (!m_trava->AddBloqueioEmpresas(empresas, chave, hostGlobals().WP_CODIGOUSUARIO))
        throw EConciliacao(C_MSG_CENTRAL_ABERTA);
}

// May be called repeatedly: the reset leaves m_trava null, so a later call does nothing. A failed
// opening, FormDestroy and the destructor depend on this.
void TfrCentralConciliacoes::liberaBloqueios()
{
    if (m_trava)
        m_trava->RemoveTodos();
    m_trava.reset();
}

void TfrCentralConciliacoes::FormShow()
{
    TfrConsulta_Padrao_TreeView_QZM::FormShow();
    grGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EnableSaveButton();
    CentralizaCampos();
}

void TfrCentralConciliacoes::FormCloseQuery(bool &canClose)
{
    // A refusal by the base stands and no question is asked. With marks still pending, only an
    // explicit yes closes the centre.
    TfrConsulta_Padrao_TreeView_QZM::FormCloseQuery(canClose);
    if (!canClose || !FMantemConciliacao || FMantemConciliacao->Count() == 0)
        return;
    canClose = DlgConfSimNao(QStringLiteral("Existem alterações de conciliação não aplicadas. "
                                            "Deseja fechar a central e descartá-las?")) == mrYes;
}

void TfrCentralConciliacoes::FormDestroy()
{
    // Released before the base tears the form down, while the connection used by the locks is
    // still in place.
    liberaBloqueios();
    TfrConsulta_Padrao_TreeView_QZM::FormDestroy();
}

void TfrCentralConciliacoes::FormKeyDown(QKeyEvent *event)
{
    TfrConsulta_Padrao_TreeView_QZM::FormKeyDown(event);
    // F9 opens the entry form only from the grid; the base has already had the event by then,
    // whatever control has the focus.
    if (!grGrid->hasFocus())
        return;
    if (event->key() == Qt::Key_F9) {
        TPackagesUtil::CarregaForm(this, QStringLiteral("TfrConsultaLancamentoAtual"));
        event->accept();
    }
}

void TfrCentralConciliacoes::OnActivate()
{
    TfrConsulta_Padrao_TreeView_QZM::OnActivate();
    EnableCommentButton(true);
    EnableSaveButton();
}

void TfrCentralConciliacoes::resizeEvent(QResizeEvent *event)
{
    TfrConsulta_Padrao_TreeView_QZM::resizeEvent(event);
    CentralizaCampos();
}

// Either pending marks or changed notes are enough, as Aplica writes both. The null tests let it
// run before the managers exist.
void TfrCentralConciliacoes::EnableSaveButton()
{
    const bool notas = FObsDAO && FObsDAO->HasChanges();
    btIniciar->setEnabled((FMantemConciliacao && FMantemConciliacao->Count() > 0) || notas);
}

// Passing true does not force the button on; it asks for a new evaluation. The button is enabled
// only if the grid has the focus and the current row is pending, so the same call from grGridExit
// can turn it off. The data set is tested for being active and not empty before its field is read.
void TfrCentralConciliacoes::EnableCommentButton(bool habilitar)
{
    bool pendente = false;
    if (habilitar && grGrid->hasFocus() && FDAOFactory && FDAOFactory->Active() && !FDAOFactory->IsEmpty())
        pendente = EstadoPendente(int(FDAOFactory->DataSet().FN("BDCONCILIADO").AsInteger()));
    btComentario->setEnabled(pendente);
}

void TfrCentralConciliacoes::grGridMouseUp()
{
    EnableCommentButton(true);
}

void TfrCentralConciliacoes::grGridExit()
{
    EnableCommentButton(true);
}

void TfrCentralConciliacoes::DAOAfterScroll()
{
    EnableCommentButton(true);
}

void TfrCentralConciliacoes::spAtualizarClick()
{
    if (DlgConfSimNaoEsc(QStringLiteral("Atualizar a visualização da central de conciliações?")) != mrYes)
        return;
    AtualizarCentralConciliacao();
}

void TfrCentralConciliacoes::pmExibirLancamentosClick()
{
    if (!m_parametros || m_abrindo)
        return;
    // Rebuilds the whole set from the three checks and stores it before the reload, which has to
    // work with the new selection.
    m_parametros->ExibirLancamentos = TSetStatusConciliacao::FromExibir(
        miConciliados->isChecked(), miNaoConciliados->isChecked(), miPendentes->isChecked());
    AtualizarCentralConciliacao();
}

void uCentralConciliacoes_Initialization()
{
    // The centre is registered under this text, and the finalization must use exactly the same one
    // to remove it.
    RegisterClass<TfrCentralConciliacoes>(QStringLiteral("TfrCentralConciliacoes"));
}

void uCentralConciliacoes_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrCentralConciliacoes"));
}

} // namespace zorv
