/*
 * Runs the screen that maps old accounts and cost centres to their destinations, with a code edit
 * laid over the grid cell being changed. SetListaObj reads the codes, loads the accounts that take
 * a participant and fills the tree; RodaCommandText then loads accounts or cost centres according
 * to the selected node. A finished edit travels from the editor through OnSalvar to salvaCelula,
 * which stores it and reloads the rows. Destination balances stay outside the dataset:
 * CalculaSaldosDestino works them out and grGridMostraDado puts them into the cells as they are
 * painted.
 */
#include "sped_ecd/uConfiguraPreparacaoECDI157.h"

#include "sped_ecd/FiltroContasSaldo.h"

#include "platform/accounting/LookupService.h"
#include "platform/accounting/SaldosDestinoI157.h"
#include "platform/accounting/TFiltroConsulta.h"
#include "platform/accounting/TPLANOS_TPLA_ECD_I157MGR.h"
#include "platform/accounting/TPLANOS_TPLA_I157MGR.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/TControleNomeSistema.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrDadosComplementaresPadrao.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/ui/Toolbar.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

// ---------------------------------------------------------------------------
// TEditorCelulaGrade
// ---------------------------------------------------------------------------

TEditorCelulaGrade::TEditorCelulaGrade(TDBGrid_Padrao_QZM *grid) : QObject(grid), m_grid(grid)
{
    // The edit is a child of the viewport, not of the grid, so the rectangle visualRect gives can
    // be used as its geometry without converting coordinates.
    m_editor = new TEdit_Codigo_Search_QZM(grid->viewport());
    m_editor->setObjectName(QStringLiteral("edEditorCelula"));
    m_editor->hide();
    m_editor->installEventFilter(this);
    connect(m_editor, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind kind) { saiu(kind); });
}

bool TEditorCelulaGrade::eventFilter(QObject *watched, QEvent *event)
{
    // Escape gives the cell up; it must not reach the screen, which would close.
    if (watched == m_editor && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        Fecha();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TEditorCelulaGrade::Abre(const QString &campo, TTipoCodigo tipo, TEdit_Codigo_Search_QZM *master,
                              const QString &campoRetorno, const QString &valorInicial, bool aceitaNulo)
{
    // An unknown column or a grid without a current row leaves the editor as it was; nothing is
    // changed before this check.
    const int coluna = m_grid->GetColunaPorNome(campo);
    const QModelIndex indice = m_grid->model()->index(m_grid->LinhaAtual(), coluna);
    if (coluna < 0 || !indice.isValid())
        return;
    m_campo = campo;
    m_linha = m_grid->LinhaAtual();
    // The starting value is kept so that saiu can tell an untouched cell from a changed one. It
    // may be a suggestion and not the stored value, as AbreEdicaoConta fills an empty account with
    // the last one saved.
    m_inicial = valorInicial;
    m_editor->SetTipoCodigo(tipo);
    // The master limits the codes on offer, such as the chart an account must belong to; the
    // participant cell passes null and has no such limit.
    m_editor->SetEditMaster(master);
    m_editor->SetCampoRetorno(campoRetorno);
    m_editor->SetAceitaRetornoNulo(aceitaNulo);
    m_editor->SetCodigo(valorInicial);
    // Scrolling comes before the geometry is taken, because visualRect depends on the scroll
    // position; in the other order the edit could land where the cell used to be.
    m_grid->scrollTo(indice);
    m_editor->setGeometry(m_grid->visualRect(indice).adjusted(0, 0, 0, 2));
    m_editor->show();
    m_editor->raise();
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->selectAll();
}

void TEditorCelulaGrade::Fecha()
{
    if (!m_editor->isVisible())
        return;
    // Focus is read before hiding, since a hidden widget loses it. The grid takes focus back only
    // if the edit had it, so a user who has already clicked on another control is not pulled away
    // from it.
    const bool tinhaFoco = m_editor->hasFocus();
    m_editor->hide();
    m_campo.clear();
    if (tinhaFoco)
        m_grid->setFocus(Qt::OtherFocusReason);
}

bool TEditorCelulaGrade::Aberto() const { return m_editor->isVisible(); }

void TEditorCelulaGrade::saiu(TExitKind kind)
{
    // Hiding the edit and moving the focus can raise another exit while a cell is being closed or
    // saved; those late exits are dropped here.
    if (!m_editor->isVisible() || m_salvando)
        return;
    if (kind == TExitKind::Escape) {
        Fecha();
        return;
    }
    const bool valido = !m_editor->GetInconsistencia() && m_editor->Vale();
    // A forward exit saves any valid code, even an unchanged one, which is how a suggested account
    // is accepted. Another kind of exit saves only a valid code that differs from the start: with
    // 120 suggested, going forward stores 120, while leaving otherwise closes the cell and stores
    // nothing.
    if (isForwardExit(kind)) {
        // A code that is not valid keeps the editor: the edit has said why.
        if (valido)
            QTimer::singleShot(0, this, [this] { salva(); });
        return;
    }
    // The save is put off to the next turn of the event loop so that the edit finishes its own
    // exit handling first; saving reloads the grid under it.
    if (valido && m_editor->Codigo() != m_inicial)
        QTimer::singleShot(0, this, [this] { salva(); });
    else
        Fecha();
}

void TEditorCelulaGrade::salva()
{
    // Checked again because the save was queued: the editor may have been closed, or another save
    // begun, between the exit and this call.
    if (!m_editor->isVisible() || m_salvando)
        return;
    m_salvando = true;
    // The field and the code are copied before the edit is hidden and m_campo is cleared, so
    // OnSalvar works on values that a reload or a newly opened cell cannot change.
    const QString campo = m_campo;
    const int codigo = m_editor->ValorInteger();
    m_editor->hide();
    m_campo.clear();
    m_grid->setFocus(Qt::OtherFocusReason);
    // An error from the save is shown here and goes no further, as this runs from a timer with no
    // caller to handle it. The cell is already closed by then, so the user has to open it again.
    try {
        if (OnSalvar)
            OnSalvar(campo, codigo);
    } catch (const std::exception &e) {
        DlgErrOk(QString::fromUtf8(e.what()));
    }
    m_salvando = false;
}

// ---------------------------------------------------------------------------
// The lock picture
// ---------------------------------------------------------------------------

QIcon IconeCadeadoI157()
{
    // Draws the lock in code on a transparent 16 by 16 picture, so no image file is needed. The
    // shackle is drawn first and the body over it, which hides the lower ends of the shackle's
    // legs.
    QPixmap px(16, 16);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.6));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 = 2880 is the upper half circle.
    // Its box starts at x 4.5 with width 7 and at y 1.5 with height 8, so the arc ends at (4.5,
    // 5.5) and (11.5, 5.5), where the two legs begin.
    p.drawArc(QRectF(4.5, 1.5, 7, 8), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 5.5), QPointF(4.5, 7.5));
    p.drawLine(QPointF(11.5, 5.5), QPointF(11.5, 7.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0x96, 0x1E));
    p.drawRoundedRect(QRectF(2.5, 7, 11, 8), 1.5, 1.5);
    p.setBrush(QColor(0x40, 0x30, 0x10));
    p.drawEllipse(QPointF(8, 10.5), 1.2, 1.2);
    // The painter has to let go of the pixmap before the icon is made from it.
    p.end();
    return QIcon(px);
}

// ---------------------------------------------------------------------------
// TfrConfiguraPreparacaoECDI157
// ---------------------------------------------------------------------------

TfrConfiguraPreparacaoECDI157::TfrConfiguraPreparacaoECDI157(QWidget *parent) : TfrConsulta_Padrao_TreeView_QZM(parent)
{
    setObjectName(QStringLiteral("frConfiguraPreparacaoECDI157"));
    setWindowTitle(QStringLiteral("Preparação transferência de saldos"));
    resize(1200, 650);
    montaBotoes();
    montaPainelDescricao();
    Inconsistencias_QZM = new TInconsistencias_QZM(this);
    Inconsistencias_QZM->setObjectName(QStringLiteral("Inconsistencias_QZM"));

    FEditor = new TEditorCelulaGrade(grGrid);
    // The editor knows nothing of the dataset; it hands over the field name and the code, and the
    // screen decides which table they go to.
    FEditor->OnSalvar = [this](const QString &campo, int codigo) { salvaCelula(campo, codigo); };

    connect(grGrid, &TDBGrid_Padrao_QZM::CellClick, this, [this](int) { AtualizaDescricao(); });
    // Left and right stay on the same row, so the description is still right and is not rebuilt.
    // Other keys may have changed the row. F2 opens the cell, as EscolheRegistro does.
    connect(grGrid, &TDBGrid_Padrao_QZM::KeyUp, this, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Left && key != Qt::Key_Right)
            AtualizaDescricao();
        if (key == Qt::Key_F2)
            EditaCelulaAtual();
    });
    // Only the field name is remembered here, and carregaContas applies it at the next load, so
    // the order chosen by the user survives a reload after a save. Clicks made on the cost-centre
    // node are ignored because that list is loaded without this order.
    connect(grGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        if (nodoContas() && secao >= 0 && secao < grGrid->ColunaCount())
            FOrder = grGrid->Coluna(secao).FieldName;
    });
}

TfrConfiguraPreparacaoECDI157::~TfrConfiguraPreparacaoECDI157() = default;

void TfrConfiguraPreparacaoECDI157::montaBotoes()
{
    spCopiar = AddBotao(QStringLiteral("spCopiar"), QStringLiteral("Copiar"),
                        QStringLiteral("Copia a preparação atual para outra preparação de transferência de saldos"),
                        style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    spAtuTabela = AddBotao(QStringLiteral("spAtuTabela"), QStringLiteral("Plano de troca"),
                           QStringLiteral("Vincular plano de troca"), style()->standardIcon(QStyle::SP_FileLinkIcon));
    spSaldoEmpresa = AddBotao(QStringLiteral("spSaldoEmpresa"), QStringLiteral("Saldos"),
                              QStringLiteral("Seleciona empresa para mostrar saldo da conta destino"),
                              style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    spConfigPlanoTroca = AddBotao(QStringLiteral("spConfigPlanoTroca"), QStringLiteral("Participantes"),
                                  QStringLiteral("Atualizar participantes"),
                                  style()->standardIcon(QStyle::SP_DialogOpenButton));
    spAtualizaConfOnline = AddBotao(QStringLiteral("spAtualizaConfOnline"), QStringLiteral("Automático"),
                                    QStringLiteral("Verifica e configura automaticamente"),
                                    style()->standardIcon(QStyle::SP_BrowserReload));
    pmGerencial = new QMenu(this);
    pmGerencial->setObjectName(QStringLiteral("pmGerencial"));
    miGerador = pmGerencial->addAction(QStringLiteral("Verifica e configura automaticamente o de/para de contas contábeis"));
    miGerador->setObjectName(QStringLiteral("miGerador"));
    miImportaodedistribuiodelucros = pmGerencial->addAction(
        QStringLiteral("Verifica e configura automaticamente o de/para de contas participantes"));
    miImportaodedistribuiodelucros->setObjectName(QStringLiteral("miImportaodedistribuiodelucros"));
    spAtualizaConfOnline->setMenu(pmGerencial);
    // With an instant popup a click opens the menu directly, so the button has no click handler of
    // its own and the work hangs on the two actions.
    spAtualizaConfOnline->setPopupMode(QToolButton::InstantPopup);

    spFiltroContas = AddBotao(QStringLiteral("spFiltroContas"), QStringLiteral("Filtro"),
                              QStringLiteral("Filtro contas com saldo e sem saldo"),
                              style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // The helper builds the menu with its group and actions; they are kept in fields because
    // aplicaFiltroSaldo reads the checked state of ComSaldo and SemSaldo at each load.
    const MenuFiltroContasSaldo filtro = MontaMenuFiltroContasSaldo(this, spFiltroContas);
    pmFiltroContas = filtro.menu;
    agFiltroContas = filtro.grupo;
    ComSaldo = filtro.comSaldo;
    SemSaldo = filtro.semSaldo;

    // Keep the screen's own buttons before the base's closing button.
    for (QToolButton *b : {spCopiar, spAtuTabela, spSaldoEmpresa, spConfigPlanoTroca, spAtualizaConfOnline, spFiltroContas})
        tbBarraConsulta->MoveBefore(b, spFechar);

    connect(spCopiar, &QToolButton::clicked, this, [this] { spCopiarClick(); });
    connect(spAtuTabela, &QToolButton::clicked, this, [this] { spAtuTabelaClick(); });
    connect(spSaldoEmpresa, &QToolButton::clicked, this, [this] { spSaldoEmpresaClick(); });
    connect(spConfigPlanoTroca, &QToolButton::clicked, this, [this] { spConfigPlanoTrocaClick(); });
    connect(miGerador, &QAction::triggered, this, [this] { miGeradorClick(); });
    connect(miImportaodedistribuiodelucros, &QAction::triggered, this, [this] { miImportaodedistribuiodelucrosClick(); });
    connect(agFiltroContas, &QActionGroup::triggered, this, [this](QAction *a) { FiltroContasClick(a); });
}

void TfrConfiguraPreparacaoECDI157::montaPainelDescricao()
{
    pnDescricao = MontaPainelDescricao(pnCliente, lbConta, lbParticipante);
    layoutCliente->addWidget(pnDescricao);
}

QFrame *TfrConfiguraPreparacaoECDI157::MontaPainelDescricao(QWidget *pai, QLabel *&prLbConta, QLabel *&prLbParticipante)
{
    // Touches no field of the screen: the labels go back through the reference parameters, so a
    // caller with its own label fields can use it. The labels are children of the panel and are
    // destroyed with it.
    auto *painel = new QFrame(pai);
    painel->setObjectName(QStringLiteral("pnDescricao"));
    painel->setFrameShape(QFrame::StyledPanel);
    auto *l = new QVBoxLayout(painel);
    l->setContentsMargins(6, 3, 6, 3);
    l->setSpacing(2);
    prLbConta = new QLabel(painel);
    prLbConta->setObjectName(QStringLiteral("lbConta"));
    prLbParticipante = new QLabel(painel);
    prLbParticipante->setObjectName(QStringLiteral("lbParticipante"));
    for (QLabel *lb : {prLbConta, prLbParticipante}) {
        lb->setStyleSheet(QStringLiteral("color: #0000FF; font-weight: bold;"));
        l->addWidget(lb);
    }
    return painel;
}

void TfrConfiguraPreparacaoECDI157::DescreveContaDestino(const ClientDataSet &ds, QLabel *prLbConta, QLabel *prLbParticipante)
{
    // The account label is written only when there is a destination, so the caller must clear both
    // labels first, as AtualizaDescricao does; otherwise the account of the previous row would
    // stay on show.
    prLbParticipante->setText(ds.FN("BDNOMETER").AsString());
    if (ds.FN("BDCODTPLA").AsInteger() >= 1)
        prLbConta->setText(ds.FN("BDCTALON").AsString() + QStringLiteral(" - ") + ds.FN("BDNOMCTA").AsString());
}

bool TfrConfiguraPreparacaoECDI157::AbreEdicaoConta(TEditorCelulaGrade *editor, const QString &campo, const ClientDataSet &ds,
                                                    int ultimaConta, TEdit_Codigo_Search_QZM *editPlano,
                                                    bool contaTemParticipante)
{
    // An empty destination starts with the last account saved, which speeds up mapping several old
    // accounts to the same one. A row that already has an account starts with its own code, and
    // the offer is limited to analytic accounts of the chart.
    if (campo == QLatin1String("BDCODTPLA")) {
        QString inicial = ds.FN("BDCODTPLA").IsNull() ? QString() : ds.FN("BDCODTPLA").AsString();
        if (inicial.isEmpty() && ultimaConta > 0)
            inicial = QString::number(ultimaConta);
        editor->Abre(campo, tcContasPlanoContasAnalitica, editPlano, QStringLiteral("BDCODTPLA"), inicial, true);
        return true;
    }
    // The participant opens only when the destination account takes one; for other accounts the
    // function falls through to false and the cell stays closed, in step with the lock painted in
    // it.
    if (campo == QLatin1String("BDCODTER") && contaTemParticipante) {
        editor->Abre(campo, tcParticipante, nullptr, QStringLiteral("BDCODTER"),
                     ds.FN("BDCODTER").IsNull() ? QString() : ds.FN("BDCODTER").AsString(), true);
        return true;
    }
    return false;
}

void TfrConfiguraPreparacaoECDI157::GravaContaDestino(QObject *owner, const ClientDataSet &ds, const QString &campo, int codigo,
                                                      int preparacao, int plano, int &ultimaConta)
{
    // The update writes account and participant together, so the one not being edited needs a
    // value too. Typing participant 45 on a row with account 310 sends 310 and 45; changing the
    // account to 320 afterwards sends 320 and 0.
    int conta = int(ds.FN("BDCODTPLA").AsInteger());
    int participante = 0;
    if (campo == QLatin1String("BDCODTPLA")) {
        // A new destination account starts without participant.
        ultimaConta = codigo;
        conta = codigo;
    } else {
        participante = codigo;
    }
    TPLANOS_TPLA_I157MGR::updateContaPreparacao(owner, preparacao, int(ds.FN("BDCODTPLAI157").AsInteger()), plano, conta,
                                                participante, ds.FN("BDTIPCTA").AsInteger() == 0,
                                                ds.FN("BDCTALON_FISICO").AsString());
}

TDAOFactory *TfrConfiguraPreparacaoECDI157::setDaoFactory()
{
    // The search line and the balance filter work on the rows in memory.
    FForcaFiltroEmMemoria = true;
    // carregaContas casts FDAOFactory back to this type without a check, so another manager
    // created here would break that load.
    auto *dao = TPLANOS_TPLA_ECD_I157MGR::CreateMgr(this);
    dao->setObjectName(QStringLiteral("FDAOFactory"));
    // Open on no preparation, so the base does not list the whole table.
    dao->SelectPreparacao(0, 0);
    return dao;
}

void TfrConfiguraPreparacaoECDI157::FormCreate()
{
    // The base creation runs first; what follows needs its grid and replaces its defaults.
    TfrConsulta_Padrao_TreeView_QZM::FormCreate();
    FFiltro = new TFiltroConsulta(this);
    FDAOContas = TPLANOS_TPLA_I157MGR::CreateMgr(this);
    FDAOCentros = TCENTROS_TPCC_I157MGR::CreateMgr(this);
    grGrid->SetImagens({IconeCadeadoI157()});
    // Index of the lock in the image list set just above, which holds that one picture; adding
    // images before it means changing this number.
    FBmpLock = 0;
    SetRetirarFiltroExitGrid(false);
    // Rows start in the order of the old account's classification, until a click on a header names
    // another field.
    FOrder = QStringLiteral("BDCTALONI157");
    spConfigPlanoTroca->setVisible(true);
}

void TfrConfiguraPreparacaoECDI157::FormShow()
{
    TfrConsulta_Padrao_TreeView_QZM::FormShow();
    // This screen only edits cells of existing rows, so the base buttons for adding, editing,
    // printing and deleting are hidden. It is done after the base has shown the form, so this
    // setting comes last.
    for (QToolButton *b : {spNovo, spEditar, spImpressora, spExcluir, spExcluirTodos})
        b->setVisible(false);
    spConfigPlanoTroca->setVisible(true);
}

void TfrConfiguraPreparacaoECDI157::SetListaObj(const TListaObj &lista)
{
    FEditPreparacao = lista.As<TEdit_Codigo_Search_QZM>(1);
    FEditPlano = lista.As<TEdit_Codigo_Search_QZM>(2);
    FEditCentro = lista.As<TEdit_Codigo_Search_QZM>(3);
    // Each code may come as an edit or as a plain integer in the same position. The edit pointers
    // are kept as well, because they serve as masters for the cell editor and are passed on to the
    // copy screens.
    FCodPlaPadraoI157 = FEditPreparacao ? FEditPreparacao->ValorInteger() : int(lista.Integer(1));
    FCodPlaPadrao = FEditPlano ? FEditPlano->ValorInteger() : int(lista.Integer(2));
    FCodCentroCusto = FEditCentro ? FEditCentro->ValorInteger() : int(lista.Integer(3));
    if (auto *arquivo = lista.As<QLineEdit>(4))
        FDirArquivo = arquivo->text();
    else if (auto *texto = lista.As<TString_QZM>(4))
        FDirArquivo = texto->GetValor();

    TfrConsulta_Padrao_TreeView_QZM::SetListaObj(lista);
    // The participant set must match the chart just read, and it has to be ready before the first
    // row is painted. That is why it is loaded before the tree gets nodes, as setGroupSQL loads
    // nothing while the tree is empty.
    carregaContasParticipantes();
    tvGrupos->clear();
    AddNodo(nullptr, TextoContas(), 0);
    // The cost-centre node exists only when a cost-centre plan was given; with code 0 the tree
    // shows the accounts alone.
    if (FCodCentroCusto > 0)
        AddNodo(nullptr, TextoCentros(), 1);
    SelecionaNodo(tvGrupos->topLevelItem(0));
}

QSet<int> ContasComParticipanteI157(Connection &c, int plano)
{
    QSet<int> out;
    if (plano <= 0)
        return out;
    PedidoLookup pedido;
    pedido.master = plano;
    pedido.conexao = &c;
    // The lookup is created without a parent, so the smart pointer is its only owner and frees it
    // on return. Without a chart, or when no lookup is made, the set is empty: accounts then show
    // the lock and their participant cell does not open.
    std::unique_ptr<TDAOFactory> contas(abreLookup(nullptr, lookupKind(tcContasPlanoContasParticipantes), pedido));
    if (!contas)
        return out;
    for (contas->First(); !contas->EOF(); contas->Next())
        out.insert(int(contas->FN("BDCODTPLA").AsInteger()));
    return out;
}

void TfrConfiguraPreparacaoECDI157::carregaContasParticipantes()
{
    FContasParticipantes = ContasComParticipanteI157(FDAOContas->GetConnection(), FCodPlaPadrao);
}

bool TfrConfiguraPreparacaoECDI157::contaTemParticipante(int conta) const
{
    return conta > 0 && FContasParticipantes.contains(conta);
}

void TfrConfiguraPreparacaoECDI157::setGroupSQL(TGroups &groups)
{
    Q_UNUSED(groups);
    // The selected node decides what is loaded, so a call that comes before SetListaObj has filled
    // the tree has nothing to load.
    if (tvGrupos->topLevelItemCount() == 0)
        return;
    RodaCommandText();
    spRetirarFiltroClick(spRetirarFiltro);
}

void TfrConfiguraPreparacaoECDI157::spAtualizarClick()
{
    try {
        RodaCommandText();
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível atualizar a lista: ") + QString::fromUtf8(e.what()));
    }
}

void TfrConfiguraPreparacaoECDI157::RodaCommandText()
{
    // The editor is closed before the rows are replaced, so it cannot stay over a cell that now
    // belongs to another row.
    FEditor->Fecha();
    QTreeWidgetItem *no = NodoSelecionado();
    FSelectSeledted = no ? no->text(0) : TextoContas();
    if (nodoContas())
        carregaContas();
    else
        carregaCentros();
    AtualizaQuantidade();
    AtualizaDescricao();
    if (nodoContas() && grGrid->ColunaCount() > 8)
        grGrid->SetColunaCaption(9, TControleNomeSistema::getTextoSubstituindoSistema(
                                        QStringLiteral("Saldo conta destino(#SISTEMA#)")));
}

void TfrConfiguraPreparacaoECDI157::carregaContas()
{
    auto *dao = static_cast<TPLANOS_TPLA_ECD_I157MGR *>(FDAOFactory);
    dao->SelectPreparacao(FCodPlaPadrao, FCodPlaPadraoI157);
    ClientDataSet &ds = dao->DataSet();
    // The balance columns are painted from the destination balances.
    if (ds.FieldIndex(u"BDSALDO_ATUAL") < 0)
        ds.AddFieldDef(QStringLiteral("BDSALDO_ATUAL"), FieldType::Currency);
    for (const char *campo : {"BDDEBCREDESTINO", "BDDIFERENCA"})
        if (ds.FieldIndex(QString::fromLatin1(campo)) < 0)
            ds.AddFieldDef(QString::fromLatin1(campo), FieldType::String, 1);
    // The remembered field is used only if this dataset has it; otherwise the order is left alone.
    if (ds.FieldIndex(FOrder) >= 0)
        ds.SetIndexFieldNames(FOrder);
    ds.First();
    // Columns are rebuilt only on a change of node, so a plain reload keeps them as they are.
    if (FColunasDoNodo != TextoContas())
        montaColunasContas();
    grGrid->SetDAOFactory(FDAOFactory);
    aplicaFiltroSaldo();
}

void TfrConfiguraPreparacaoECDI157::carregaCentros()
{
    const TConsultaI157 consulta = TCENTROS_TPCC_I157MGR::GetSQLConsulta(FCodPlaPadrao, FCodPlaPadraoI157);
    // Both nodes share this dataset, so the accounts order is removed before the other query runs;
    // it may name a field, such as BDCODTPLA, that the cost-centre rows do not have.
    FDAOFactory->DataSet().SetIndexFieldNames(QString());
    FDAOFactory->CommandText(consulta.sql, eaNone, false, consulta.params);
    if (FColunasDoNodo != TextoCentros())
        montaColunasCentros();
    grGrid->SetDAOFactory(FDAOFactory);
    aplicaFiltroSaldo();
}

void TfrConfiguraPreparacaoECDI157::montaColunasContas()
{
    FColunasDoNodo = TextoContas();
    grGrid->ClearColunas();
    grGrid->AddColuna(QStringLiteral("BDCODTPLAI157"), QStringLiteral("Código"), 70);
    grGrid->AddColuna(QStringLiteral("BDCTALONI157"), QStringLiteral("Classificação"), 120);
    grGrid->AddColuna(QStringLiteral("BDCODGRUPOCTA"), QStringLiteral("Grupo"), 140, Qt::AlignLeft | Qt::AlignVCenter);
    grGrid->AddColuna(QStringLiteral("BDTIPCTA"), QStringLiteral("Tipo"), 40, Qt::AlignCenter);
    grGrid->AddColuna(QStringLiteral("BDNOMCTAI157"), QStringLiteral("Nome"), 357);
    grGrid->AddColuna(QStringLiteral("BDCODTPLA"), QStringLiteral("Conta destino"), 90);
    grGrid->AddColuna(QStringLiteral("BDCODTER"), QStringLiteral("Participante"), 90, Qt::AlignCenter);
    grGrid->AddColuna(QStringLiteral("BDSALDO"), QStringLiteral("Saldo atual da conta(ECD)"), 175).Formato =
        QStringLiteral("#,##0.00");
    grGrid->AddColuna(QStringLiteral("BDDEBCRE"), QStringLiteral("D/C"), 35, Qt::AlignCenter);
    // The marker in the caption is replaced with the system's name by RodaCommandText after each
    // load of the accounts.
    grGrid->AddColuna(QStringLiteral("BDSALDO_ATUAL"), QStringLiteral("Saldo conta destino(#SISTEMA#)"), 195).Formato =
        QStringLiteral("#,##0.00");
    grGrid->AddColuna(QStringLiteral("BDDEBCREDESTINO"), QStringLiteral("D/C"), 35, Qt::AlignCenter);
    grGrid->AddColuna(QStringLiteral("BDDIFERENCA"), QStringLiteral("Diferença"), 120, Qt::AlignRight | Qt::AlignVCenter);
    // Balances may have been calculated while the cost-centre node was selected; the flag brings
    // their columns up when the accounts are shown again.
    mostraColunasSaldo(FSaldosVisiveis);
}

void TfrConfiguraPreparacaoECDI157::montaColunasCentros()
{
    FColunasDoNodo = TextoCentros();
    grGrid->ClearColunas();
    grGrid->AddColuna(QStringLiteral("BDCODTPCCI157"), QStringLiteral("Código"), 70);
    grGrid->AddColuna(QStringLiteral("BDCTALONI157"), QStringLiteral("Classificação"), 120);
    grGrid->AddColuna(QStringLiteral("BDNOMCTAI157"), QStringLiteral("Nome"), 357);
    grGrid->AddColuna(QStringLiteral("BDCODTPCC"), QStringLiteral("Centro de custo destino"), 140);
}

void TfrConfiguraPreparacaoECDI157::mostraColunasSaldo(bool visiveis)
{
    // Positions 9 to 11 are the destination balance, its D/C and the difference, counted from 0 in
    // montaColunasContas. A column inserted before them there shifts these numbers.
    for (int i = 9; i <= 11 && i < grGrid->ColunaCount(); ++i)
        grGrid->SetColunaVisivel(i, visiveis);
}

QString TfrConfiguraPreparacaoECDI157::TextoGrupo(const QVariant &grupo)
{
    // A null group stays blank, a known one gets its name and an unknown one shows its number, so
    // 4 reads "Contas de Resultado" and 9 reads "9".
    if (!grupo.isValid() || grupo.isNull())
        return QString();
    switch (grupo.toInt()) {
    case 1: return QStringLiteral("Contas de Ativo");
    case 2: return QStringLiteral("Contas de Passivo");
    case 3: return QStringLiteral("Patrimônio Líquido");
    case 4: return QStringLiteral("Contas de Resultado");
    case 5: return QStringLiteral("Contas de Compensação");
    case 6: return QStringLiteral("Outras");
    default: return grupo.toString();
    }
}

QString TfrConfiguraPreparacaoECDI157::TextoTipo(qint64 tipo)
{
    // Type 0 reads T and type 2 reads C; an analytic account, like any other value, is left blank.
    return tipo == 0 ? QStringLiteral("T") : tipo == 2 ? QStringLiteral("C") : QString();
}

void TfrConfiguraPreparacaoECDI157::AtualizaDescricao()
{
    // The labels are cleared before the checks, so an empty list or a row without destination
    // leaves the panel blank.
    lbConta->clear();
    lbParticipante->clear();
    if (!FDAOFactory || !FDAOFactory->Active() || FDAOFactory->IsEmpty() || FDAOFactory->EOF())
        return;
    const ClientDataSet &ds = FDAOFactory->DataSet();
    if (nodoContas()) {
        DescreveContaDestino(ds, lbConta, lbParticipante);
    } else if (ds.FN("BDCODTPCC").AsInteger() >= 1) {
        lbConta->setText(ds.FN("BDCTALON").AsString() + QStringLiteral(" - ") + ds.FN("BDNOMCTA").AsString());
    }
}

// --- editing ---------------------------------------------------------------------

void TfrConfiguraPreparacaoECDI157::EscolheRegistro()
{
    EditaCelulaAtual();
}

bool TfrConfiguraPreparacaoECDI157::EditaCelulaAtual()
{
    if (!FDAOFactory || !FDAOFactory->Active() || FDAOFactory->IsEmpty())
        return false;
    // The field name is put in upper case because the comparisons that follow are case sensitive.
    const QString campo = grGrid->GetSelectedField().toUpper();
    const ClientDataSet &ds = FDAOFactory->DataSet();
    if (nodoContas())
        return AbreEdicaoConta(FEditor, campo, ds, FUltimaContaPreparada, FEditPlano,
                               contaTemParticipante(int(ds.FN("BDCODTPLA").AsInteger())));
    if (campo == QLatin1String("BDCODTPCC")) {
        QString inicial = ds.FN("BDCODTPCC").IsNull() ? QString() : ds.FN("BDCODTPCC").AsString();
        if (inicial.isEmpty() && FUltimoCentroPreparado > 0)
            inicial = QString::number(FUltimoCentroPreparado);
        FEditor->Abre(campo, tcCentroPlanoCentroCustos, FEditCentro, QStringLiteral("BDCODTPCC"), inicial, true);
        return true;
    }
    return false;
}

void TfrConfiguraPreparacaoECDI157::salvaCelula(const QString &campo, int codigo)
{
    ClientDataSet &ds = FDAOFactory->DataSet();
    // The position is taken before the reload, which goes back to the first row. Record numbers
    // start at 1, so row 5 is reached again by moving 4 rows; for row 1 no move is needed.
    const int registro = ds.GetRecNo();
    if (campo == QLatin1String("BDCODTPCC")) {
        // As with accounts, the last cost centre saved becomes the suggestion for the next empty
        // cell.
        FUltimoCentroPreparado = codigo;
        TCENTROS_TPCC_I157MGR::updatePreparacao(this, FCodPlaPadraoI157, FCodPlaPadrao, FCodCentroCusto,
                                      int(ds.FN("BDCODTPCCI157").AsInteger()), codigo);
    } else {
        GravaContaDestino(this, ds, campo, codigo, FCodPlaPadraoI157, FCodPlaPadrao, FUltimaContaPreparada);
    }
    RodaCommandText();
    if (registro > 1)
        FDAOFactory->MoveBy(registro - 1);
    AtualizaDescricao();
}

// --- painting --------------------------------------------------------------------

void TfrConfiguraPreparacaoECDI157::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                     TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    // The base fills in the text and colours first, so what is set below has the last word.
    TfrConsulta_Padrao_TreeView_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    const QString nome = coluna.FieldName.toUpper();
    if (!nodoContas())
        return;
    if (nome == QLatin1String("BDCODGRUPOCTA"))
        texto = TextoGrupo(campo.Value());
    else if (nome == QLatin1String("BDTIPCTA"))
        texto = TextoTipo(campo.AsInteger());
    else if (nome == QLatin1String("BDCODTPLA") || nome == QLatin1String("BDCODTER"))
        texto = campo.AsInteger() > 0 ? QString::number(campo.AsInteger()) : QString();

    // The balance is evaluated for each painted cell from the row's group, destination,
    // participant, balance and D/C, and not only for the three balance columns, because the red
    // applies to the whole row. Before the first calculation FSaldosDestino is null and this is
    // skipped.
    if (FSaldosVisiveis && FSaldosDestino) {
        const TSaldoDestinoI157 linha = FSaldosDestino->Avalia(
            int(campo.FN(QStringLiteral("BDCODGRUPOCTA")).AsInteger()), int(campo.FN(QStringLiteral("BDCODTPLA")).AsInteger()),
            int(campo.FN(QStringLiteral("BDCODTER")).AsInteger()), campo.FN(QStringLiteral("BDSALDO")).AsCurrency(),
            campo.FN(QStringLiteral("BDDEBCRE")).AsString());
        FDiferenca = linha.diferenca;
        if (nome == QLatin1String("BDSALDO_ATUAL"))
            texto = linha.encontrado ? linha.saldo.toString() : QString();
        else if (nome == QLatin1String("BDDEBCREDESTINO"))
            texto = linha.debCre;
        else if (nome == QLatin1String("BDDIFERENCA"))
            texto = FDiferenca.isZero() ? QString() : FDiferenca.toString();
        if (linha.vermelho())
            canvas.FontColor = QColor(Qt::red);
    }
    // Title rows read blue, over the red.
    if (campo.FN(QStringLiteral("BDTIPCTA")).AsInteger() == 0 && !campo.FN(QStringLiteral("BDTIPCTA")).IsNull())
        canvas.FontColor = QColor(Qt::blue);
}

void TfrConfiguraPreparacaoECDI157::grGridMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                           TCanvasGrid &canvas, const TColunaGrid &coluna, int &indice)
{
    TfrConsulta_Padrao_TreeView_QZM::grGridMostraDadoImagem(campo, focado, rect, canvas, coluna, indice);
    // The lock goes by the same test that EditaCelulaAtual uses, so a locked participant cell is
    // one that will not open. A row without a destination account is locked too.
    if (nodoContas() && coluna.FieldName.compare(QLatin1String("BDCODTER"), Qt::CaseInsensitive) == 0
        && !contaTemParticipante(int(campo.FN(QStringLiteral("BDCODTPLA")).AsInteger())))
        indice = FBmpLock;
}

// --- balance filter --------------------------------------------------------------

void TfrConfiguraPreparacaoECDI157::FiltroContasClick(QAction *item)
{
    Q_UNUSED(item);
    aplicaFiltroSaldo();
    AtualizaQuantidade();
    AtualizaDescricao();
}

void TfrConfiguraPreparacaoECDI157::aplicaFiltroSaldo()
{
    const QString nome = QStringLiteral("filtroSaldoI157");
    // The three branches use one condition name, so a new choice replaces the previous one and
    // null removes it. A balance of 0.01 passes the first test and 0.00 the second. The
    // cost-centre node has no balance column, so there the condition is removed.
    if (nodoContas() && ComSaldo->isChecked())
        SetCondicaoMemoria(nome, [](const ClientDataSet &d) { return d.FN("BDSALDO").AsCurrency() > Currency(); });
    else if (nodoContas() && SemSaldo->isChecked())
        SetCondicaoMemoria(nome, [](const ClientDataSet &d) { return d.FN("BDSALDO").AsCurrency().isZero(); });
    else
        SetCondicaoMemoria(nome, nullptr);
    AplicaCondicoesMemoria();
    // The current row may have been filtered out, so the list goes back to its first row;
    // salvaCelula counts on this when it restores the position.
    if (FDAOFactory->Active())
        FDAOFactory->First();
}

// --- other screens ---------------------------------------------------------------

void TfrConfiguraPreparacaoECDI157::spCopiarClick()
{
    TListaObj lista;
    lista.AddRef(FEditPreparacao).AddRef(FEditPlano).AddRef(FEditCentro);
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrCopiaPreparacaoECDI157"), this, lista);
}

void TfrConfiguraPreparacaoECDI157::spAtuTabelaClick()
{
    TListaObj lista;
    // The list is read by position: the preparation goes as a code, the chart and cost centre as
    // edits, then this screen, and the empty entry holds the last place.
    lista.AddInteger(FCodPlaPadraoI157).AddRef(FEditPlano).AddRef(FEditCentro).AddRef(this).AddNil();
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrCopiaPlanoTrocaTransferencia"), this, lista);
}

void TfrConfiguraPreparacaoECDI157::abreSelecaoEmpresa(const QString &texto, const std::function<void()> &aoConfirmar)
{
    // The selection screen shows the text of this edit as its caption.
    auto *edNomeTela = new TEdit_Codigo_Search_QZM(this);
    edNomeTela->setObjectName(QStringLiteral("edNomeTelaSelecao"));
    edNomeTela->hide();
    edNomeTela->setText(texto);
    TListaObj lista;
    // The filter goes by reference, so what the user picks on the selection screen is already in
    // FFiltro when aoConfirmar runs.
    lista.AddRef(FFiltro).AddRef(edNomeTela).AddNew<TInteger_Padrao_QZM>(FCodPlaPadrao);
    // The selection screen answers later, when this form may already be gone. The guarded pointers
    // turn null in that case, and aoConfirmar, whose callers capture this form, runs only after
    // self has been checked.
    QPointer<TfrConfiguraPreparacaoECDI157> self(this);
    QPointer<TEdit_Codigo_Search_QZM> edit(edNomeTela);
    auto *tela = TPackagesUtil::CarregaFormParamsObj(
        QStringLiteral("TfrSelecionaEmpresaValorFormula"), this, lista, [self, edit, aoConfirmar](TfrSimples_QZM &t) {
            // The hidden edit is needed only while the selection screen is open, so it is released
            // on any result, before the test for mrOk. If the screen could not be created this
            // callback does not run, and the edit is released at the end of the function.
            if (edit)
                edit->deleteLater();
            auto *dados = qobject_cast<TfrDadosComplementaresPadrao *>(&t);
            if (!self || !dados || dados->ModalResult() != mrOk)
                return;
            try {
                aoConfirmar();
            } catch (const std::exception &e) {
                DlgErrOk(QString::fromUtf8(e.what()));
            }
        });
    if (!tela)
        edNomeTela->deleteLater();
}

void TfrConfiguraPreparacaoECDI157::spSaldoEmpresaClick()
{
    abreSelecaoEmpresa(QStringLiteral("Seleciona a empresa para mostrar saldo da conta destino"),
                       [this] { CalculaSaldosDestino(); });
}

void TfrConfiguraPreparacaoECDI157::miGeradorClick()
{
    abreSelecaoEmpresa(QStringLiteral("Verifica e configura automaticamente o de/para de contas contábeis"), [this] {
        Inconsistencias_QZM->Clear();
        // The automatic linking of accounts joins here; until then the
        // balances of the chosen company are what this step shows.
        CalculaSaldosDestino();
        if (Inconsistencias_QZM->Count() > 0)
            Inconsistencias_QZM->Execute();
    });
}

void TfrConfiguraPreparacaoECDI157::miImportaodedistribuiodelucrosClick()
{
    // The linking of participants by register and balance joins here.
    RodaCommandText();
}

void TfrConfiguraPreparacaoECDI157::spConfigPlanoTrocaClick()
{
    // The participant file joins here.
    RodaCommandText();
}

void TfrConfiguraPreparacaoECDI157::CalculaSaldosDestino()
{
    auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
    status->setPrimaryStatusLabel(QStringLiteral("Calculando saldos..."));
    // The flag is set whichever node is selected; the columns themselves are touched only on the
    // accounts node, since on the other one these positions do not exist.
    FSaldosVisiveis = true;
    if (nodoContas())
        mostraColunasSaldo(true);
    // Created at the first calculation and then reused; being owned by the form, it needs no
    // delete. Until then its null value tells the painting code that there is nothing to show.
    if (!FSaldosDestino)
        FSaldosDestino = new TSaldosDestinoI157(this);
    FSaldosDestino->Calcula(FFiltro->EmpresasTexto(), FFiltro->DatIni, FFiltro->DatFin, FCodPlaPadrao,
                            FFiltro->Contabilizacao);
    status->Finalize();
    // The balances are read during painting and the rows have not changed, so a repaint is enough
    // and the current row and filter are kept.
    grGrid->viewport()->update();
}

// ---------------------------------------------------------------------------

void uConfiguraPreparacaoECDI157_Initialization()
{
    // The screen is registered under its class name as text, and the finalization removes it by
    // the same text.
    RegisterClass<TfrConfiguraPreparacaoECDI157>(QStringLiteral("TfrConfiguraPreparacaoECDI157"));
}

void uConfiguraPreparacaoECDI157_Finalization() { UnRegisterClass(QStringLiteral("TfrConfiguraPreparacaoECDI157")); }

} // namespace zorv
