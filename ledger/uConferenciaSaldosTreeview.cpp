/*
 * Shows computed account balances as a tree of synthetic accounts beside a grid of analytic rows.
 * SetListaObj receives the manager that holds the rows, clones its cursor into the screen's own
 * dataset and builds the tree from the accounts found there. Two independent restrictions then act
 * on the clone: setGroupSQL sets an index range for the selected node, and AplicaFiltroZeros sets
 * a filter from the chosen balance columns. A refresh recomputes the rows in the manager and
 * repeats the clone and the tree build, in that order, because the tree and the filter read what
 * the clone brought.
 */
#include "ledger/uConferenciaSaldosTreeview.h"
#include "platform/ui/TFieldsContainer.h"

#include "ledger/ConferenciaSaldosDados.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Guarda.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TPackages_Padrao_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace zorv {

namespace {

constexpr const char *kClasseConferenciaTreeview = "TfrConferenciaSaldosTreeview";
// BDCTALON has to stay first: setGroupSQL gives SetRange one value per bound, which applies to the
// leading index field. The other two fields order the rows within an account.
const QString kIndiceConferencia = QStringLiteral("BDCTALON;BDCODEMPFILIAL;BDCODTPCC");

} // namespace

TfrConferenciaSaldosTreeview::TfrConferenciaSaldosTreeview(QWidget *parent) : TfrConsulta_Padrao_TreeView_QZM(parent)
{
    setObjectName(QStringLiteral("frConferenciaSaldosTreeview"));
    setWindowTitle(QStringLiteral("Conferência analítica de saldos"));
    FForcaFiltroEmMemoria = true;
    resize(1240, 620);
}

TfrConferenciaSaldosTreeview::~TfrConferenciaSaldosTreeview() = default;

// Builds the dataset from field definitions in memory, with no provider behind it, so the grid has
// something to attach to before SetListaObj runs.
TDAOFactory *TfrConferenciaSaldosTreeview::setDaoFactory()
{
    FConferenciaDAO = TConsultaGrupoDAO::CreateMgr(this, true);
    FConferenciaDAO->setObjectName(QStringLiteral("FConferenciaDAO"));
    // Open and empty until the rows are handed over: there is no table to read.
    ClientDataSet &ds = FConferenciaDAO->DataSet();
    ds.Close();
    ds.SetProvider(std::shared_ptr<DataSetProvider>());
    ds.ClearFieldDefs();
    // These placeholder fields include neither BDCTALON nor BDTIPCTA. The FieldIndex tests in
    // setGroupSQL, AplicaFiltroZeros and AbreConsultaLancamentos rely on that to recognise a
    // dataset that has not been cloned yet.
    for (const char *campo : {"BDCODCTA", "BDNOMCTA", "BDCODTER", "BDNOMTPCC", "BDCODEMPFILIAL"})
        ds.AddFieldDef(QString::fromLatin1(campo), FieldType::String);
    ds.CreateDataSet();
    return FConferenciaDAO;
}

void TfrConferenciaSaldosTreeview::FormCreate()
{
    TfrConsulta_Padrao_TreeView_QZM::FormCreate();
    grGrid->ClearColunas();
    grGrid->AddColuna(QStringLiteral("BDCODCTA"), QStringLiteral("Conta"), 60);
    grGrid->AddColuna(QStringLiteral("BDNOMCTA"), QStringLiteral("Descrição"), 185);
    grGrid->AddColuna(QStringLiteral("BDCODTER"), QStringLiteral("Código do participante"), 145);
    grGrid->AddColuna(QStringLiteral("BDNOMTPCC"), QStringLiteral("Centro de custo"), 150);
    grGrid->AddColuna(QStringLiteral("BDCODEMPFILIAL"), QStringLiteral("Matriz/Filial"), 80);
    grGrid->AddColuna(QStringLiteral("BDSALDO_ANTERIOR"), QStringLiteral("Saldo anterior"), 110, Qt::AlignRight | Qt::AlignVCenter);
    grGrid->AddColuna(QStringLiteral("BDMOVIMENTO"), QStringLiteral("Movimento"), 110, Qt::AlignRight | Qt::AlignVCenter);
    grGrid->AddColuna(QStringLiteral("BDSALDO_ATUAL"), QStringLiteral("Saldo atual"), 110, Qt::AlignRight | Qt::AlignVCenter);
    grGrid->SetZebrado(true);
    grGrid->SetCorZebrado(QColor(0xD6, 0xD6, 0xD6));   // 14079702
    // The root carries an empty classification, which marks it as the whole chart. montaArvore
    // clears this node and adds its own when rows arrive.
    if (tvGrupos->topLevelItemCount() == 0)
        SelecionaNodo(AddNodo(nullptr, QStringLiteral("Contas"), QString(), TObjItem(QString(), QString())));
}

void TfrConferenciaSaldosTreeview::FormShow()
{
    if (spFiltrar)
        spFiltrar->setChecked(true);
    TfrConsulta_Padrao_TreeView_QZM::FormShow();
    // The rows are computed balances, not records to maintain, so the editing buttons are hidden
    // once the base has finished its own setup.
    for (QToolButton *b : {spNovo, spEditar, spExcluir, spExcluirTodos})
        if (b)
            b->setVisible(false);
    spAtualizar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    spAtualizar->setProperty("Picture", QStringLiteral("spAtualizaConfOnline"));
    tbBarraConsulta->SetHint(spAtualizar, QStringLiteral("Atualizar conferência (F5)"));
}

// Does nothing when the parent is missing or is not a widget, so the screen also works without an
// owner.
void TfrConferenciaSaldosTreeview::habilitaDono(bool on)
{
    auto *dono = qobject_cast<QWidget *>(parent());
    if (!dono || dono == this)
        return;
    dono->setEnabled(on);
    // This window is the owner's child and goes disabled with it; a window
    // enabled on its own stays usable.
    if (!on)
        setEnabled(true);
}

void TfrConferenciaSaldosTreeview::FormClose()
{
    // Pairs with the habilitaDono(false) in SetListaObj; without it the parameter screen would
    // stay disabled after this window closes.
    habilitaDono(true);
    TfrConsulta_Padrao_TreeView_QZM::FormClose();
}

// Reads the list by position: 0 manager, 1 company edit, 2 filter, 3 branch selector. The caller
// must keep this order.
void TfrConferenciaSaldosTreeview::SetListaObj(const TListaObj &lista)
{
    FSelectConferencia = lista.As<TContasPlanosMGR>(0);
    FCodEmp = lista.As<TEdit_Codigo_Search_QZM>(1);
    // The options are copied one by one into the screen's own filter, so a refresh can change
    // companies and chart without touching the caller's object. A new filter option that this
    // screen uses must be added here too, or it keeps its default.
    if (auto *f = lista.As<TFiltroConsulta>(2)) {
        FFiltro.Empresas = f->Empresas;
        FFiltro.DatIni = f->DatIni;
        FFiltro.DatFin = f->DatFin;
        FFiltro.PlanoContas = f->PlanoContas;
        FFiltro.Contabilizacao = f->Contabilizacao;
        FFiltro.IgnoraZer = f->IgnoraZer;
        FFiltro.CtaIni = f->CtaIni;
        FFiltro.CtaFin = f->CtaFin;
        FFiltro.CCIni = f->CCIni;
        FFiltro.CCFin = f->CCFin;
        FFiltro.DetalharParticipante = f->DetalharParticipante;
        FFiltro.AgruparPorCNPJ = f->AgruparPorCNPJ;
        FFiltro.AgruparPorCPF = f->AgruparPorCPF;
        FFiltro.ContasSemCC = f->ContasSemCC;
        FFiltro.ColunasSaldo = f->ColunasSaldo;
        FFiltro.Sinais = f->Sinais;
    }
    SelecionaFiliais = lista.As<TSelecionaFiliais_QZM>(3);
    // Kept for grGridMostraDado, which blanks the branch column on rows of this company.
    m_empresaMatriz = FCodEmp ? FCodEmp->ValorInteger() : 0;
    if (FCodEmp)
        setWindowTitle(QStringLiteral("Conferência analítica de saldos - ") + FCodEmp->Codigo() + QStringLiteral(" - ") +
                       FCodEmp->Descricao());
    // The options stay as they were run while their result is open.
    habilitaDono(false);
    TfrConsulta_Padrao_TreeView_QZM::SetListaObj(lista);
    // The clone comes first: montaArvore does not look for accounts unless the screen's dataset is
    // active, and it ends by filtering that dataset.
    clonaLinhas();
    montaArvore();
}

void TfrConferenciaSaldosTreeview::setGroups(TGroups &groups, QString &groupSQL)
{
    // The tree is the chart's synthetic accounts present in the rows, built
    // by montaArvore; the rows are narrowed by classification ranges.
    groups.Clear();
    groupSQL.clear();
}

// Leaves the placeholder dataset in place when there is no manager or its rows are not open. The
// index is set on the clone after the cursor is taken over, and the grid is then attached again to
// show the new fields.
void TfrConferenciaSaldosTreeview::clonaLinhas()
{
    if (!FSelectConferencia || !FSelectConferencia->Active())
        return;
    ClientDataSet &ds = FConferenciaDAO->DataSet();
    ds.DisableControls();
    ds.CloneCursor(FSelectConferencia->DataSet(), false);
    ds.SetIndexFieldNames(kIndiceConferencia);
    ds.EnableControls();
    grGrid->SetDAOFactory(FConferenciaDAO);
}

void TfrConferenciaSaldosTreeview::montaArvore()
{
    // While this flag is set setGroupSQL returns at once, so selection changes caused by clearing
    // and filling the tree do not move the range. The rollback also resets it if an exception
    // leaves the method.
    const QScopedValueRollback<bool> carregando(m_carregando, true);
    tvGrupos->clear();
    QTreeWidgetItem *raiz = AddNodo(nullptr, QStringLiteral("Contas"), QString(), TObjItem(QString(), QString()));
    ClientDataSet &ds = FConferenciaDAO->DataSet();
    if (ds.Active() && FSelectConferencia) {
        // The synthetic accounts that have rows.
        QSet<int> presentes;
        ClientDataSet &origem = FSelectConferencia->DataSet();
        // Scans the manager's dataset rather than the clone, so the node range and zero filter set
        // on the clone cannot hide accounts. BDTIPCTA 0 marks a synthetic account; the cursor goes
        // back to the first row afterwards.
        for (origem.First(); !origem.EOF(); origem.Next())
            if (origem.FN("BDTIPCTA").AsInteger() == 0)
                presentes.insert(int(origem.FN("BDCODCTA").AsInteger()));
        origem.First();
        try {
            const auto sinteticas = SinteticasDaConferencia(
                FSelectConferencia->GetConnection(),
                FFiltro.PlanoContas > 0 ? FFiltro.PlanoContas : (FCodEmp ? FCodEmp->GetCodigoPlanoContas() : 0),
                presentes);
            QTreeWidgetItem *atual = raiz;
            for (const auto &[cl, nome] : sinteticas) {
                // Depth is the number of dots, and parents must come before their children. After
                // "1", "1.1" and "1.1.01", the account "1.2" has one dot, so the loop climbs past
                // "1.1.01" (2) and "1.1" (1) and stops at "1" (0), which becomes its parent. If a
                // level is absent, the node hangs from the nearest shallower one.
                const int nivel = int(cl.count(QLatin1Char('.')));
                // The root test must come first: the root's empty classification also counts zero
                // dots, so an account such as "2" would otherwise climb beyond the root to a null
                // parent.
                while (atual != raiz && int(GetObjItem(atual).FClassificacao.count(QLatin1Char('.'))) >= nivel)
                    atual = atual->parent();
                atual = AddNodo(atual, cl + QStringLiteral(" - ") + nome, cl, TObjItem(cl, cl));
            }
        } catch (const std::exception &e) {
            // A failure here costs only the account nodes: the root is still selected below and
            // the grid still gets its columns and filter.
            DlgErrOk(QStringLiteral("Não foi possível montar a árvore de contas: ") + QString::fromUtf8(e.what()));
        }
    }
    raiz->setExpanded(true);
    // Cleared by hand ahead of the rollback, because setGroupSQL would ignore the selection of the
    // root on the next line.
    m_carregando = false;
    SelecionaNodo(raiz);
    AplicaFiltroZeros();
}

// Narrows the grid through an index range instead of SQL, since the rows are already in memory.
// The group argument is not used.
void TfrConferenciaSaldosTreeview::setGroupSQL(TGroups &groups)
{
    Q_UNUSED(groups);
    if (m_carregando || !FConferenciaDAO)
        return;
    ClientDataSet &ds = FConferenciaDAO->DataSet();
    if (!ds.Active() || ds.FieldIndex(u"BDCTALON") < 0)
        return;
    const QString cl = GetObjItem(NodoSelecionado()).FClassificacao;
    const auto [de, ate] = FaixaNodoConferencia(cl);
    ds.DisableControls();
    // The range bounds are read against the current index, so another sort order has to be
    // replaced before the range is set.
    if (ds.IndexFieldNames() != kIndiceConferencia)
        ds.SetIndexFieldNames(kIndiceConferencia);
    // Drops the previous node's range before setting the new one, then goes to the first row
    // because the old position may lie outside it.
    ds.CancelRange();
    ds.SetRange({de}, {ate});
    ds.First();
    ds.EnableControls();
    AtualizaQuantidade();
}

void TfrConferenciaSaldosTreeview::AplicaFiltroZeros()
{
    ClientDataSet &ds = FConferenciaDAO->DataSet();
    const ColunasVisiveis v = ColunasDaConferencia(FFiltro.ColunasSaldo);
    const struct {
        const char *campo;
        bool visivel;
    } colunas[] = {{"BDSALDO_ANTERIOR", v.anterior}, {"BDMOVIMENTO", v.movimento}, {"BDSALDO_ATUAL", v.atual}};
    // Column visibility is set before the dataset check, so the grid's layout follows the filter
    // even when no rows were cloned.
    for (const auto &c : colunas) {
        const int i = grGrid->GetColunaPorNome(QString::fromLatin1(c.campo));
        if (i >= 0)
            grGrid->SetColunaVisivel(i, c.visivel);
    }
    if (!ds.Active() || ds.FieldIndex(u"BDTIPCTA") < 0)
        return;
    // Built from the same column choice as the visibility above, so both must change together. The
    // filter adds to the node's range and does not replace it.
    ds.SetFilter(FiltroZerosConferencia(FFiltro.ColunasSaldo));
    ds.SetFiltered(true);
    ds.First();
    AtualizaQuantidade();
}

void TfrConferenciaSaldosTreeview::spAtualizarClick()
{
    if (MessageDlgQZM(QStringLiteral("Atualizar a visualização da consulta?"), mtConfirmation, mbYesNo) != mrYes)
        return;
    if (!FSelectConferencia || !FCodEmp)
        return;
    auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
    // Closes the status window on every way out of the method, including the early return after an
    // error.
    auto fecha = aoSair([&] {
        if (status)
            status->Finalize();
    });
    try {
        const int empresa = FCodEmp->ValorInteger();
        QString filiais;
        if (SelecionaFiliais)
            filiais = SelecionaFiliais->getCheckedItens();
        // With no branch checked, the company stands for itself: company 12 gives the list "12".
        if (filiais.trimmed().isEmpty())
            filiais = QString::number(empresa);
        FFiltro.SetEmpresasTexto(filiais);
        // Chart, cost centre plan and branches are read again from the controls, while dates,
        // account ranges and the other options stay as SetListaObj received them.
        FFiltro.PlanoContas = FCodEmp->GetCodigoPlanoContas();
        FSelectConferencia->getConferenciaSaldos(
            this, empresa, FFiltro.PlanoContas, FCodEmp->GetCodigoPlanoCentroCustos(), filiais, FFiltro.DatIni,
            FFiltro.DatFin, FFiltro.CtaIni, FFiltro.CtaFin, FFiltro.CCIni, FFiltro.CCFin, FFiltro.Contabilizacao,
            FFiltro.DetalharParticipante, FFiltro.AgruparPorCNPJ, FFiltro.AgruparPorCPF, FFiltro.ContasSemCC,
            !FFiltro.IgnoraZer);
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível atualizar a conferência: ") + QString::fromUtf8(e.what()));
        return;
    }
    // Saved as text before the rebuild, because clearing the tree deletes its items and a node
    // pointer would dangle.
    const QString caminho = GetObjItem(NodoSelecionado()).FClassificacao;
    clonaLinhas();
    montaArvore();
    // Back on the node the user was on, when it is still there.
    if (!caminho.isEmpty()) {
        // Depth-first search with an explicit stack. If the account no longer has a node, the
        // selection stays on the root that montaArvore chose.
        QList<QTreeWidgetItem *> pilha{tvGrupos->topLevelItem(0)};
        while (!pilha.isEmpty()) {
            QTreeWidgetItem *n = pilha.takeLast();
            if (n && GetObjItem(n).FClassificacao == caminho) {
                for (QTreeWidgetItem *p = n->parent(); p; p = p->parent())
                    p->setExpanded(true);
                SelecionaNodo(n);
                break;
            }
            for (int i = 0; n && i < n->childCount(); ++i)
                pilha << n->child(i);
        }
    }
}

void TfrConferenciaSaldosTreeview::spRetirarFiltroClick(QObject *sender)
{
    TfrConsulta_Padrao_TreeView_QZM::spRetirarFiltroClick(sender);
    // The node's range and the zero filter belong to the screen, not to the user's filter, so both
    // are put back after the base has removed its own.
    SelecionaNodo(NodoSelecionado());
    AplicaFiltroZeros();
}

void TfrConferenciaSaldosTreeview::spImpressoraClick()
{
    TPackages_Padrao_QZM pacotes(this);
    TListaObj params;
    params.AddRef(grGrid);
    params.AddRef(FConferenciaDAO);
    if (FieldsContainer)
        params.AddRef(FieldsContainer);
    else
        params.AddNil();
    pacotes.CarregaFormParamsObj(QStringLiteral("TfrRelatorio_Consulta_Padrao_QZM"), this, params);
}

// Enter and a double click in the grid choose the row: its entries.
void TfrConferenciaSaldosTreeview::EscolheRegistro() { AbreConsultaLancamentos(); }

void TfrConferenciaSaldosTreeview::AbreConsultaLancamentos()
{
    ClientDataSet &ds = FConferenciaDAO->DataSet();
    // Entries exist for analytic accounts, marked by BDTIPCTA 1; a synthetic row or an empty grid
    // is ignored without a message.
    if (!ds.Active() || ds.IsEmpty() || ds.FieldIndex(u"BDTIPCTA") < 0 || ds.FN("BDTIPCTA").AsInteger() != 1)
        return;
    // A hidden movement column counts as no movement, even if the row holds a value.
    if (!ColunasDaConferencia(FFiltro.ColunasSaldo).movimento || ds.FN("BDMOVIMENTO").AsCurrency().isZero()) {
        DlgWarOk(QStringLiteral("Para consultar os lançamentos desta conta é necessário ter movimento no período "
                                "selecionado."));
        return;
    }
    const QVariant filial = ds.FN("BDCODEMPFILIAL").AsVariant();
    // A row without a branch falls back to its company code.
    const QString empresa = filial.isNull() || !filial.isValid() ? ds.FN("BDCODEMP").AsString() : ds.FN("BDCODEMPFILIAL").AsString();
    TListaObj params;
    // The order is fixed: company, first date, last date, account, company edit, cost centre,
    // branch selector. Dates travel as text, so 5 March 2024 becomes "20240305".
    params.AddNew<TString_Padrao_QZM>(empresa);
    params.AddNew<TString_Padrao_QZM>(FFiltro.DatIni.toString(QStringLiteral("yyyyMMdd")));
    params.AddNew<TString_Padrao_QZM>(FFiltro.DatFin.toString(QStringLiteral("yyyyMMdd")));
    params.AddNew<TString_Padrao_QZM>(ds.FN("BDCODCTA").AsString());
    params.AddRef(FCodEmp.data());
    params.AddNew<TString_Padrao_QZM>(QString::number(ds.FN("BDCODTPCC").AsInteger()));
    params.AddRef(SelecionaFiliais.data());
    // Reset before opening, so a stale value cannot trigger a refresh; the entry query sets it
    // through the Qt property.
    FNaConsulta = false;
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConsultaLancamento"), this, params);
}

void TfrConferenciaSaldosTreeview::OnActivate()
{
    TfrConsulta_Padrao_TreeView_QZM::OnActivate();
    if (!FNaConsulta)
        return;
    // Cleared before the click, since closing the confirmation dialog can activate this window
    // again and would repeat the question.
    FNaConsulta = false;
    // The zero timer lets the activation finish before the click opens a modal dialog.
    QTimer::singleShot(0, this, [this] { spAtualizar->click(); });
}

void TfrConferenciaSaldosTreeview::FormKeyDown(QKeyEvent *event)
{
    // F5 with a modifier goes on to the base. Using click() keeps the key and the button on one
    // path, and a disabled button ignores both.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        spAtualizar->click();
        event->accept();
        return;
    }
    TfrConsulta_Padrao_TreeView_QZM::FormKeyDown(event);
}

void TfrConferenciaSaldosTreeview::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                    TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    // The base fills the text first; the branches below replace it for the columns this screen
    // treats differently.
    TfrConsulta_Padrao_TreeView_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    const QString nome = coluna.FieldName.toUpper();
    if (nome == QLatin1String("BDNOMTPCC")) {
        // The text depends on the code in BDCODTPCC as well as the name, so it stays blank when
        // the row lacks that field.
        texto = campo.Existe(QStringLiteral("BDCODTPCC"))
                    ? TextoCentroCustoConferencia(int(campo.FN(QStringLiteral("BDCODTPCC")).AsInteger()), campo.AsString())
                    : QString();
    } else if (nome == QLatin1String("BDCODEMPFILIAL")) {
        // The main company's own rows show no branch code, which leaves the column for real
        // branches; likewise participant 0 below means none.
        if (campo.AsInteger() == m_empresaMatriz)
            texto.clear();
    } else if (nome == QLatin1String("BDCODTER")) {
        if (campo.AsInteger() == 0)
            texto.clear();
    } else if (nome == QLatin1String("BDSALDO_ANTERIOR") || nome == QLatin1String("BDMOVIMENTO") ||
               nome == QLatin1String("BDSALDO_ATUAL")) {
        // A null balance stays blank, while a zero is still formatted, with two decimals and the
        // sign style of the filter.
        texto = campo.IsNull() ? QString() : getFormataValorRelatorio(campo.AsCurrency(), 2, FFiltro.Sinais);
    }
}

// Registration by name lets other screens open this one from a string, as this code does with the
// entry query. The finalization must use the same name.
void uConferenciaSaldosTreeview_Initialization()
{
    RegisterClass<TfrConferenciaSaldosTreeview>(QString::fromLatin1(kClasseConferenciaTreeview));
}

void uConferenciaSaldosTreeview_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseConferenciaTreeview)); }

} // namespace zorv
