/*
 * Drives the closing query: a grid of period closings, a detail grid with the accounts of the
 * current row, and a browser for the entries of one closing. The owner window supplies the company
 * through its edit, and SetDAOFactory turns that into the first statement before FormCreate binds
 * the grids. Each row change reloads the detail. A deletion runs in two phases: the per-row hook
 * only queues pairs of company and key in m_aExcluir, and the end hook undoes the queue in one
 * call and reads the list again. The free functions at the top are also used by the companies
 * overview.
 */
#include "period_end/uConsultaEncExercicio.h"

#include "period_end/ZORV_TENCEXE_CONTASDBMGR.h"

#include "platform/accounting/TEncExercicioMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

// ---------------------------------------------------------------------------
// Shared by the query and the overview
// ---------------------------------------------------------------------------

void MontaColunasEncerramento(TDBGrid_Padrao_QZM *grid, bool comNome)
{
    // Clearing first lets the function run on a grid that already has columns without doubling
    // them.
    grid->ClearColunas();
    grid->AddColuna(QStringLiteral("BDCODEMP"), QStringLiteral("Empresa"), 70);
    // The name goes in straight after the company code, so with comNome the chave column is third
    // instead of second.
    if (comNome)
        grid->AddColuna(QStringLiteral("BDNOMEMP"), QStringLiteral("Nome da empresa"), 220);
    // Each campo must be a column name that the closing statement returns. The field names are
    // plain ASCII and go through fromLatin1, while the titles hold accents and need fromUtf8.
    const struct {
        const char *campo, *titulo;
        int largura;
    } colunas[] = {
        {"BDCHAVEZER", "Chave", 70},
        {"BDDATAINIZER", "Data inicial", 90},
        {"BDDATAFIMZER", "Data final", 90},
        {"BDDATALANCZER", "Data dos lançamentos", 120},
        {"BDCONTABILIZACAO", "Contabilização", 100},
        {"BDCODTPLA", "Conta", 70},
        {"BDCODTPHI", "Histórico", 70},
        {"BDCOMPL", "Complemento", 200},
        {"BDLOTE", "Lote", 80},
        {"BDCP", "Lançar contrapartida", 120},
        {"BDTRANSPL", "Transferência para PL", 130},
        {"BDPLCTALUCRO", "Conta lucro", 80},
        {"BDPLCTAPREJUIZO", "Conta prejuízo", 90},
        {"BDPLHIST", "Histórico transf.", 100},
        {"BDPLCOMPL", "Complemento transf.", 160},
        {"BDPLLOTE", "Lote transf.", 80},
        {"BDCONSMATRIZ", "Consolidar na matriz", 120},
        {"BDNOMUSU", "Usuário", 120},
    };
    for (const auto &c : colunas)
        grid->AddColuna(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
}

// Detail counterpart of MontaColunasEncerramento; the three fields have to exist in the statement
// that CarregaContas runs.
void MontaColunasContasEncerramento(TDBGrid_Padrao_QZM *grid)
{
    grid->ClearColunas();
    grid->AddColuna(QStringLiteral("BDCTAENC"), QStringLiteral("Conta"), 80);
    grid->AddColuna(QStringLiteral("BDCTALON"), QStringLiteral("Classificação"), 140);
    grid->AddColuna(QStringLiteral("BDNOMCTA"), QStringLiteral("Nome"), 300);
}

// Rewrites texto only for the contabilização column and the yes/no columns; for other columns the
// text that came in stays as it was. The name is upper-cased first, so a field reported as
// "bdcontabilizacao" still matches.
void MostraDadoEncerramento(const TCampoGrid &campo, QString &texto)
{
    const QString nome = campo.FieldName().toUpper();
    if (nome == QLatin1String("BDCONTABILIZACAO"))
        texto = TConsultaEncerramentoDados::TextoContabilizacao(campo.Value());
    else if (TConsultaEncerramentoDados::ColunaSimNao(nome))
        texto = TConsultaEncerramentoDados::TextoSimNao(campo.Value());
}

// Copies the manager's current row into a plain struct, so callers can go on using it after the
// manager moves or is queried again. With no manager, a closed or empty one, or a position past
// the end, the default struct comes back; callers recognise it by an empresa or chave that is not
// above 0.
TEncerramentoLinha LinhaEncerramento(const TDAOFactory *mgr)
{
    TEncerramentoLinha l;
    if (!mgr || !mgr->Active() || mgr->IsEmpty() || mgr->EOF())
        return l;
    l.empresa = int(mgr->FN("BDCODEMP").AsInteger());
    l.chave = mgr->FN("BDCHAVEZER").AsInteger();
    l.dataInicial = mgr->FN("BDDATAINIZER").AsDate();
    l.dataFinal = mgr->FN("BDDATAFIMZER").AsDate();
    l.dataLancamento = mgr->FN("BDDATALANCZER").AsDate();
    l.conta = int(mgr->FN("BDCODTPLA").AsInteger());
    l.plano = int(mgr->FN("BDCODPLANOS").AsInteger());
    l.chavePreparacao = mgr->FN("BDCHAVEPREP").AsInteger();
    return l;
}

// The statement is taken by value and moved into m_comando. SetDAOFactory reads it later, so it
// has to be stored by the time the base asks for the manager.
TfrConsultaLancamentosEncerramento::TfrConsultaLancamentosEncerramento(QWidget *parent, TComandoSql comando)
    : TfrConsulta_Padrao_QZM(parent), m_comando(std::move(comando))
{
    setObjectName(QStringLiteral("frConsultaLancamentosEncerramento"));
    setWindowTitle(QStringLiteral("Lançamentos no contábil"));
}

TDAOFactory *TfrConsultaLancamentosEncerramento::SetDAOFactory()
{
    // The manager belongs to this window. The statement to show is not given to it but to
    // SetFilterSearch, together with its parameters, so both must come from the same TComandoSql.
    auto *mgr = new TDAOFactory(this, QString(), QStringLiteral("tbLancamentosEncerramento"),
                                QStringLiteral("ZORV_EMPRESAS_TLAN"));
    // BDVALOR is declared as currency so that amounts are not treated as plain numbers.
    mgr->SetFieldType(QStringLiteral("BDVALOR"), FieldType::Currency);
    SetFilterSearch(m_comando.sql(), m_comando.params);
    return mgr;
}

void TfrConsultaLancamentosEncerramento::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    const struct {
        const char *campo, *titulo;
        int largura;
    } colunas[] = {
        {"BDCHAVE", "Chave", 80},          {"BDDATA", "Data", 90},       {"BDPLANOHIST", "BDPLANOHIST", 90},
        {"BDCODTPHI", "Histórico", 80},    {"BDPLANOCONTA", "BDPLANOCONTA", 90},
        {"BDDEBITO", "Débito", 80},        {"BDCREDITO", "Crédito", 80}, {"BDVALOR", "Valor", 110},
        {"BDCOMPL", "Complemento", 260},   {"BDTRANSACAO", "Transação", 80},
        {"BDCODEMP", "Empresa", 70},
    };
    // The columns are added after the base FormCreate, since grGrid is taken from the base.
    for (const auto &c : colunas)
        grGrid->AddColuna(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
}

// The base runs first, so the hidden and disabled state set here is the last one applied.
// PodeDeletarRegistro returning false refuses the deletion as well, should it be requested some
// other way than by the buttons.
void TfrConsultaLancamentosEncerramento::FormShow()
{
    TfrConsulta_Padrao_QZM::FormShow();
    // A browser: the entries of a closing go only with the closing.
    for (QToolButton *b : {spExcluir, spExcluirTodos})
        if (b) {
            b->setVisible(false);
            b->setEnabled(false);
        }
}

// Opens the browser and returns it, or null when Exibe reports that it was not shown, so callers
// must test the result before using it. An empty titulo keeps the window title set by the
// constructor.
TfrSimples_QZM *pAbreConsultaContabilizacaoSQLComp(QWidget *owner, const TComandoSql &comando, const QString &titulo)
{
    auto *tela = new TfrConsultaLancamentosEncerramento(owner, comando);
    if (!titulo.isEmpty())
        tela->setWindowTitle(titulo);
    if (!TPackagesUtil::Exibe(tela, nullptr, TListaObj(), {}))
        return nullptr;
    return tela;
}

// ---------------------------------------------------------------------------
// The closing query
// ---------------------------------------------------------------------------

TfrConsultaEncExercicio::TfrConsultaEncExercicio(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaEncExercicio"));
    setWindowTitle(QStringLiteral("Consulta encerramento do exercício"));
    // AddBotao creates the buttons here, before FormCreate hands spFiliais to the branch selector.
    // The lambdas call virtual methods, so a derived window can replace what a click does.
    spFiliais = AddBotao(QStringLiteral("spFiliais"), QStringLiteral("Filiais"), QStringLiteral("Seleção de filiais..."));
    spOnline = AddBotao(QStringLiteral("spOnline"), QStringLiteral("Lançamentos"),
                        QStringLiteral("Mostrar lançamentos no contábil"));
    connect(spFiliais, &QToolButton::clicked, this, [this] { spFiliaisClick(); });
    connect(spOnline, &QToolButton::clicked, this, [this] { spOnlineClick(); });

    // The detail goes below the list in the base's client layout. Its height is capped at 180 so
    // that extra window height goes to the closings.
    lbContas = new QLabel(QStringLiteral(" Contas do encerramento"), pnCliente);
    lbContas->setObjectName(QStringLiteral("lbContas"));
    grContas = new TDBGrid_Padrao_QZM(pnCliente);
    grContas->setObjectName(QStringLiteral("grContas"));
    grContas->setMaximumHeight(180);
    layoutCliente->addWidget(lbContas);
    layoutCliente->addWidget(grContas);

    // Both components are only created here; FormCreate ties them to the owner's company edit.
    SelecionaFiliais = new TSelecionaFiliais_QZM(this);
    SelecionaFiliais->setObjectName(QStringLiteral("SelecionaFiliais"));
    BloqueioLancamento_QZM = new TBloqueioLancamento_QZM(this);
    BloqueioLancamento_QZM->setObjectName(QStringLiteral("BloqueioLancamento_QZM"));
    resize(900, 560);
}

TfrConsultaEncExercicio::~TfrConsultaEncExercicio() = default;

// The closing screen is simply the Qt parent, so the window must be created with that screen as
// parent. Without one this is null, and the callers check for it.
QWidget *TfrConsultaEncExercicio::telaEncerramento() const
{
    return parentWidget();
}

// Looks the edit up by object name, at any depth below the owner. Renaming edCODEMP there would
// make this return null and leave the query on company 0.
TEdit_Codigo_Search_QZM *TfrConsultaEncExercicio::editEmpresaDono() const
{
    QWidget *dono = telaEncerramento();
    return dono ? dono->findChild<TEdit_Codigo_Search_QZM *>(QStringLiteral("edCODEMP")) : nullptr;
}

// Sets up the state the rest of the window depends on: the company, its plan, both managers and
// the undo checks. FExclusao exists only from here on, so Exclusao() must not be called earlier.
TDAOFactory *TfrConsultaEncExercicio::SetDAOFactory()
{
    if (TEdit_Codigo_Search_QZM *ed = editEmpresaDono()) {
        FCodEmpresa = ed->ValorInteger();
        // The plan is asked for only when a company is filled in; otherwise it stays 0.
        FPlanoOnline = FCodEmpresa > 0 ? ed->GetCodigoPlanoOnline() : 0;
    }
    FEncExercicioDAO = TEncExercicioMGR::CreateMgr(this, false);
    FContasDAO = TZORV_TENCEXE_CONTASMGR::CreateMgr(this, false);
    // The checker gets the SPED test as a callback, which reads FEncExercicioDAO when it is
    // called. That keeps the checker independent of the manager class.
    FExclusao = std::make_unique<TExclusaoEncerramento>(
        [this](int empresa, const QDate &ini, const QDate &fim) {
            return FEncExercicioDAO->ExisteExportacaoSped(this, empresa, ini, fim);
        },
        TExclusaoEncerramento::AutorizacaoPadrao(this));
    // The first list covers just the owner's company; spFiliaisClick may widen it later.
    const TComandoSql c = FEncExercicioDAO->GetConsultaZeramento(QList<int>{FCodEmpresa});
    SetFilterSearch(c.sql(), c.params);
    return FEncExercicioDAO;
}

void TfrConsultaEncExercicio::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    MontaColunasEncerramento(grGrid, false);
    MontaColunasContasEncerramento(grContas);
    grContas->SetDAOFactory(FContasDAO);
    // Keeps the detail in step with the list. The connection is made after the base FormCreate, so
    // the row that is current at this point is covered by the direct CarregaContas call below.
    connect(grGrid, &TDBGrid_Padrao_QZM::LinhaAlterada, this, [this](int) { CarregaContas(); });
    // The selector, its button and the lock component share the owner's edit, so they follow the
    // same company as the list.
    SelecionaFiliais->SetEditEmpresa(editEmpresaDono());
    SelecionaFiliais->setSPFiliais(spFiliais);
    BloqueioLancamento_QZM->SetEditEmpresa(editEmpresaDono());
    CarregaContas();
    atualizaOnline();
}

void TfrConsultaEncExercicio::FormShow()
{
    TfrConsulta_Padrao_QZM::FormShow();
    atualizaOnline();
}

// Has to run after each change of the rows, which is why loading, showing and deleting end with
// it.
void TfrConsultaEncExercicio::atualizaOnline()
{
    spOnline->setEnabled(FDAOFactory && FDAOFactory->Active() && !FDAOFactory->IsEmpty());
}

TEncerramentoLinha TfrConsultaEncExercicio::LinhaAtual() const
{
    return LinhaEncerramento(FDAOFactory);
}

// Runs the account statement for the current row. Without a row it runs the same kind of statement
// with zero keys, so the accounts of the previous closing do not stay on screen. A database error
// is reported here and does not reach the grid signal that triggered the reload.
void TfrConsultaEncExercicio::CarregaContas()
{
    if (!FContasDAO || !FEncExercicioDAO)
        return;
    const TEncerramentoLinha l = LinhaAtual();
    try {
        const TComandoSql c = l.empresa > 0
            ? TConsultaEncerramentoDados::ContasDoEncerramento(FEncExercicioDAO->GetConnection(), l, FPlanoOnline)
            : TConsultaEncerramentoDados::SqlContasEncerramento(0, 0, 0);
        FContasDAO->CommandText(c.sql(), eaNone, false, c.params);
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível ler as contas do encerramento: ") + QString::fromUtf8(e.what()));
    }
}

// Registers the statement with the base and runs it, then refreshes the count, the detail and the
// button in that order, since each reads the new rows. An exception skips the refreshes and is
// reported by spFiliaisClick.
void TfrConsultaEncExercicio::carregaEncerramentos(const TComandoSql &comando)
{
    SetFilterSearch(comando.sql(), comando.params);
    FDAOFactory->CommandText(comando.sql(), eaNone, false, comando.params);
    AtualizaQuantidade();
    CarregaContas();
    atualizaOnline();
}

// Cancelling the selector leaves the list as it is. With no branch ticked the query falls back to
// the owner's company: for FCodEmpresa 5 the list passed on is {5}, not an empty one.
void TfrConsultaEncExercicio::spFiliaisClick()
{
    if (!SelecionaFiliais->getLista(true))
        return;
    QList<int> empresas = SelecionaFiliais->getFiliais()->getCheckedCodigos();
    if (empresas.isEmpty())
        empresas << FCodEmpresa;
    try {
        carregaEncerramentos(FEncExercicioDAO->GetConsultaZeramento(empresas));
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível listar os encerramentos: ") + QString::fromUtf8(e.what()));
    }
}

void TfrConsultaEncExercicio::spOnlineClick()
{
    const TEncerramentoLinha l = LinhaAtual();
    // A key of 0 means there is no current row, so there is nothing to browse.
    if (l.chave <= 0)
        return;
    pAbreConsultaContabilizacaoSQLComp(this, TConsultaEncerramentoDados::SqlLancamentosEncerramento(l.empresa, l.chave),
                                       QStringLiteral("Lançamentos do encerramento %1").arg(l.chave));
}

// The base formats first and the closing rules come after it, so their text is the one that
// remains.
void TfrConsultaEncExercicio::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                               TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    TfrConsulta_Padrao_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    MostraDadoEncerramento(campo, texto);
}

// --- the template ------------------------------------------------------------------

namespace {

// A code into a code-search edit of the closing screen, looked up; 0 clears it.
void preencheCodigoEncerramento(QWidget *tela, const char *nome, qint64 codigo)
{
    // A control that the owner does not have is skipped, which lets owners with fewer fields use
    // the query.
    auto *ed = tela->findChild<TEdit_Codigo_Search_QZM *>(QString::fromLatin1(nome));
    if (!ed)
        return;
    // Validar runs in both branches, so what the edit derives from its code is refreshed on
    // clearing too. A code of 25 is entered as the text "25", as if typed.
    if (codigo <= 0) {
        ed->SetCodigo(QString());
        ed->Validar();
        return;
    }
    ed->SetCodigo(QString::number(codigo));
    ed->Validar();
}

// The control is found as a plain widget because owners may use a line edit or either kind of text
// edit. A missing control fails the three casts and nothing is written.
void preencheTextoEncerramento(QWidget *tela, const char *nome, const QString &texto)
{
    QWidget *w = tela->findChild<QWidget *>(QString::fromLatin1(nome));
    if (auto *le = qobject_cast<QLineEdit *>(w))
        le->setText(texto);
    else if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
        pe->setPlainText(texto);
    else if (auto *te = qobject_cast<QTextEdit *>(w))
        te->setPlainText(texto);
}

// Returns the box, or null when the owner lacks it, so the caller can go on to focus it.
QCheckBox *marcaEncerramento(QWidget *tela, const char *nome, bool marcado)
{
    auto *ck = tela->findChild<QCheckBox *>(QString::fromLatin1(nome));
    if (ck)
        ck->setChecked(marcado);
    return ck;
}

} // namespace

// Copies the current row into the owner's controls and closes the query. Without an owner or a row
// it returns early and the window stays open.
void TfrConsultaEncExercicio::EscolheRegistro()
{
    QWidget *tela = telaEncerramento();
    if (!tela || !FDAOFactory || !FDAOFactory->Active() || FDAOFactory->IsEmpty())
        return;
    // Uses the same conversion as the grid, so a box is ticked exactly when that conversion yields
    // "Sim" for the value.
    const auto sim = [this](const char *campo) {
        return TConsultaEncerramentoDados::TextoSimNao(FDAOFactory->FN(campo).AsVariant()) == QLatin1String("Sim");
    };
    preencheCodigoEncerramento(tela, "edContaContrapartida", FDAOFactory->FN("BDCODTPLA").AsInteger());
    preencheCodigoEncerramento(tela, "edHist", FDAOFactory->FN("BDCODTPHI").AsInteger());
    preencheTextoEncerramento(tela, "edCOMPL", FDAOFactory->FN("BDCOMPL").AsString());
    preencheTextoEncerramento(tela, "edLote", FDAOFactory->FN("BDLOTE").AsString());
    marcaEncerramento(tela, "ckLancContraPartida", sim("BDCP"));
    const bool transferiu = sim("BDTRANSPL");
    // The box is set before the transfer fields, so that whatever its change sets off directly in
    // the owner happens before the stored values are written.
    if (QCheckBox *ck = marcaEncerramento(tela, "ckTransferencia", transferiu); ck && ck->isEnabled())
        ck->setFocus();
    // When the closing made no transfer, these controls keep what the owner had in them.
    if (transferiu) {
        preencheCodigoEncerramento(tela, "edLucro", FDAOFactory->FN("BDPLCTALUCRO").AsInteger());
        preencheCodigoEncerramento(tela, "edPrejuizo", FDAOFactory->FN("BDPLCTAPREJUIZO").AsInteger());
        preencheCodigoEncerramento(tela, "edHistTrans", FDAOFactory->FN("BDPLHIST").AsInteger());
        preencheTextoEncerramento(tela, "edComplTrans", FDAOFactory->FN("BDPLCOMPL").AsString());
        preencheTextoEncerramento(tela, "edLoteTrans", FDAOFactory->FN("BDPLLOTE").AsString());
        marcaEncerramento(tela, "ckConsolidarResultado", sim("BDCONSMATRIZ"));
    }
    // Comes last so that it takes the focus over from the transfer box.
    if (QWidget *ini = tela->findChild<QWidget *>(QStringLiteral("edDataIni")))
        ini->setFocus();
    close();
}

// --- the undo ----------------------------------------------------------------------

bool TfrConsultaEncExercicio::bloqueado(const TEncerramentoLinha &l)
{
    // Asks about the closing's whole period, from its first to its last date, for the current
    // user. True means locked.
    return BloqueioLancamento_QZM->Execute(l.empresa, hostGlobals().WP_CODIGOUSUARIO, QStringLiteral("frEncExercicio"),
                                           l.dataInicial, l.dataFinal);
}

// Checks in order that there is a row, that its period is open and that it belongs to the owner's
// company. With FCodEmpresa 1 and a row of branch 2 that is not locked, the message names branch 2
// and the deletion is refused.
bool TfrConsultaEncExercicio::PodeDeletarRegistro()
{
    const TEncerramentoLinha l = LinhaAtual();
    if (l.empresa <= 0)
        return false;
    if (bloqueado(l))
        return false;
    if (l.empresa != FCodEmpresa) {
        DlgWarOk(TConsultaEncerramentoDados::MsgOutraEmpresa(
            l.empresa, TConsultaEncerramentoDados::NomeEmpresa(FEncExercicioDAO->GetConnection(), l.empresa)));
        return false;
    }
    return true;
}

// Keeps the queue free of repeats. Two closings deleted together can bring in the same branch
// closing, such as (2, 15), and it must be undone once.
void TfrConsultaEncExercicio::acrescenta(int empresa, qint64 chave)
{
    const QPair<int, qint64> par(empresa, chave);
    if (!m_aExcluir.contains(par))
        m_aExcluir << par;
}

void TfrConsultaEncExercicio::acrescentaFiliais(const TEncerramentoLinha &l)
{
    // The branches are searched by the period of the closing being deleted, and the question
    // appears only if some are found.
    const QList<QPair<int, qint64>> filiais =
        FEncExercicioDAO->EncerramentosFiliaisNoPeriodo(l.empresa, l.dataInicial, l.dataFinal);
    if (filiais.isEmpty())
        return;
    // "Não" is the default answer, and anything but an explicit yes leaves the branches out while
    // the main closing is still queued.
    const int resposta = MessageDlgQZMBotoes(TConsultaEncerramentoDados::MsgExcluirFiliais(), mtInformation,
                                             {{QStringLiteral("&Sim"), mrYes}, {QStringLiteral("&Não"), mrNo}}, mrNo);
    if (resposta != mrYes)
        return;
    for (const auto &[empresa, chave] : filiais) {
        // A branch closing that may no longer be undone, or whose entry date
        // is locked for its company, stays.
        if (BloqueioLancamento_QZM->getZeramentoBloqueado(this, empresa, chave))
            continue;
        // The entry date is passed as both ends, so the lock is tested for that single day. The
        // account narrows the test only when the closing has one; a conta of 0 gives an empty
        // list.
        if (BloqueioLancamento_QZM->Execute(this, empresa, l.dataLancamento, l.dataLancamento,
                                            QStringLiteral("TfrConsultaEncExercicio"), hostGlobals().WP_CODIGOUSUARIO,
                                            tsZorvanta, false, l.conta > 0 ? QList<int>{l.conta} : QList<int>{}))
            continue;
        acrescenta(empresa, chave);
    }
}

void TfrConsultaEncExercicio::grGridBeforeDeleteRecord(bool &cancelar)
{
    // The rows are never deleted by the base: what is accepted here is
    // undone whole, in one transaction, when the deletion ends.
    cancelar = true;
    // The conditions are tested again for each row before it is queued. A refused row is left out
    // without stopping the others.
    const TEncerramentoLinha l = LinhaAtual();
    if (l.empresa != FCodEmpresa || l.chave <= 0)
        return;
    if (bloqueado(l))
        return;
    if (!FExclusao->PodeExcluir(FEncExercicioDAO->GetConnection(), l, hostGlobals().WP_NOMEUSUARIO))
        return;
    // Runs only after the main closing passed its checks, so branches are not offered for a
    // closing that stays. They enter the queue ahead of it.
    acrescentaFiliais(l);
    acrescenta(l.empresa, l.chave);
}

void TfrConsultaEncExercicio::grGridFimProcessoExclusaoRecord()
{
    // The queue is emptied and the log lines are copied before Reinicia and before anything can
    // throw. The next deletion therefore starts with no leftovers, even if this one fails.
    const QList<QPair<int, qint64>> aExcluir = std::exchange(m_aExcluir, {});
    const QStringList linhasLog = FExclusao->LinhasLog;
    FExclusao->Reinicia();
    if (!aExcluir.isEmpty()) {
        try {
            FEncExercicioDAO->ExcluirEncerramentos(aExcluir, linhasLog);
        } catch (const std::exception &e) {
            DlgErrOk(QStringLiteral("Não foi possível excluir: ") + QString::fromUtf8(e.what()));
        }
        // A separate block, so the list is read again even when the undo failed and then shows
        // what is really stored.
        try {
            Select_Consulta();
        } catch (const std::exception &e) {
            DlgErrOk(QStringLiteral("Não foi possível atualizar a lista: ") + QString::fromUtf8(e.what()));
        }
        AtualizaQuantidade();
        CarregaContas();
    }
    // Outside the condition, so the button is also refreshed when no row was accepted.
    atualizaOnline();
}

// Registers the class under its name so that it can be created from that string; the finalization
// must use the same one.
void uConsultaEncExercicio_Initialization()
{
    RegisterClass<TfrConsultaEncExercicio>(QStringLiteral("TfrConsultaEncExercicio"));
}

void uConsultaEncExercicio_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaEncExercicio")); }

} // namespace zorv
