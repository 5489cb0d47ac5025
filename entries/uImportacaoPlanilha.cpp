/*
 * Shows the entries of the template chosen in the tree, collects the checked ones and passes them
 * to TImportaPlanilhaLancamentos. Checks live in FCheckedLan, outside the dataset, as pairs of
 * template code and entry key, so they survive a change of template; the grid's check column is
 * painted from that set. FLancDAO, created in setDaoFactory, is the dataset behind grid, note,
 * selection and re-dating. The date dialog works alongside the form and reports through signals,
 * leaving its choice in wDataAlteracao for both the grid and the import. obInconsistencia gathers
 * the messages of one import run, and its count decides whether the form closes.
 */
#include "entries/uImportacaoPlanilha.h"

#include "entries/uPlanilhaLancTrocaDatas.h"
#include "platform/accounting/ImportaPlanilhaLancamentos.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TPackages_Padrao_QZM.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

TfrImportacaoPlanilha::TfrImportacaoPlanilha(QWidget *parent) : TfrConsulta_Padrao_TreeView_Sem_Grid_QZM(parent)
{
    setObjectName(QStringLiteral("frImportacaoPlanilha"));
    setWindowTitle(QStringLiteral("Importação de planilha"));
    resize(1000, 600);

    // The entries' grid comes back, with the note under it.
    auto *lay = new QVBoxLayout(pnConteudo);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(grGrid, 1);
    grGrid->show();
    edDESCRICAO = new QPlainTextEdit(pnConteudo);
    edDESCRICAO->setObjectName(QStringLiteral("edDESCRICAO"));
    edDESCRICAO->setReadOnly(true);
    edDESCRICAO->setMaximumHeight(70);
    lay->addWidget(edDESCRICAO);

    spEditar->show();
    spOk = AddBotao(QStringLiteral("spOk"), QStringLiteral("Importar"), QStringLiteral("Importar os lançamentos"));
    spOk->setEnabled(false);
    spCalendario = AddBotao(QStringLiteral("spCalendario"), QStringLiteral("Datas"), QStringLiteral("Alterar datas da planilha"));
    spGerarTransacao = AddBotao(QStringLiteral("spGerarTransacao"), QStringLiteral("Transação"),
                                QStringLiteral("Transação automática"));
    // The checked state is itself the setting: spOkClick reads it from the button, and no field
    // mirrors it.
    spGerarTransacao->setCheckable(true);
    connect(spOk, &QToolButton::clicked, this, [this] { spOkClick(); });
    connect(spCalendario, &QToolButton::clicked, this, [this] { spCalendarioClick(); });
    connect(spGerarTransacao, &QToolButton::clicked, this, [this] { spGerarTransacaoClick(); });

    pmSelecao = new QMenu(this);
    pmSelecao->setObjectName(QStringLiteral("pmSelecao"));
    // The position in this table is the number setSelecao receives, so reordering the items would
    // change what each one does.
    const struct {
        const char *texto;
        const char *imagem;
    } itens[] = {{"» Selecionar todos", "iSelecionarTodos"},
                 {"» Tirar seleção de todos", "iTirarSelecaoTodos"},
                 {"» Inverter seleção", "iInverterSelecao"},
                 {"» Selecionar todos acima", "iSelecionarTodosAcima"},
                 {"» Tirar seleção de todos acima", "iTirarSelecaoTodosAcima"},
                 {"» Selecionar todos abaixo", "iSelecionarTodosAbaixo"},
                 {"» Tirar seleção de todos abaixo", "iTirarSelecaoTodosAbaixo"}};
    for (int i = 0; i < 7; ++i) {
        // The captions hold characters outside ASCII and are read as UTF-8; the object names are
        // plain ASCII.
        QAction *a = pmSelecao->addAction(QString::fromUtf8(itens[i].texto));
        a->setObjectName(QString::fromLatin1(itens[i].imagem));
        connect(a, &QAction::triggered, this, [this, i] { setSelecao(i); });
    }
    grGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates, so the viewport, not the grid,
    // maps it to the screen.
    connect(grGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmSelecao->popup(grGrid->viewport()->mapToGlobal(p)); });

    // The check column shows whether the row is in FCheckedLan.
    grGrid->MostraDado = [this](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool, const QRect &, TCanvasGrid &,
                                const TColunaGrid &coluna, QString &texto) {
        // While spOkClick holds wNaoMostraDados at false, the boxes are drawn empty and
        // marcadoLinha is not called. In the other column 1 and 2 have their own words and any
        // other value, empty included, reads "Ambas".
        if (coluna.FieldName.compare(QLatin1String("BDCHECK"), Qt::CaseInsensitive) == 0)
            texto = wNaoMostraDados && marcadoLinha(campo.Row()) ? QStringLiteral("☑") : QStringLiteral("☐");
        else if (coluna.FieldName.compare(QLatin1String("BDCONTABILIZACAO"), Qt::CaseInsensitive) == 0)
            texto = texto == QLatin1String("1") ? QStringLiteral("Fiscal")
                    : texto == QLatin1String("2") ? QStringLiteral("Societária")
                                                  : QStringLiteral("Ambas");
    };
    // Only column 0 toggles the check; a click in another column just moves the note to the row.
    connect(grGrid, &TDBGrid_Padrao_QZM::CellClick, this, [this](int coluna) {
        if (coluna == 0)
            AlternaLinhaAtual();
        AtualizaNota();
    });
    // On key release an arrow key has already moved the current row, so the note is taken from the
    // new one.
    connect(grGrid, &TDBGrid_Padrao_QZM::KeyUp, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Space)
            AlternaLinhaAtual();
        AtualizaNota();
    });

    obInconsistencia = new TInconsistencias_QZM(this);
    BloqueioLancamento_QZM = new TBloqueioLancamento_QZM(this);
    // Locks are looked up under the name frLancamento, not under this form's own name.
    BloqueioLancamento_QZM->SetTela(QStringLiteral("frLancamento"));
    BloqueioLancamento_QZM->SetBloqueiaProcesso(true);
    BloqueioLancamento_QZM->SetTipoMensagem(tmbInconsistencia);
}

TfrImportacaoPlanilha::~TfrImportacaoPlanilha() = default;

void TfrImportacaoPlanilha::SetListaObj(const TListaObj &lista)
{
    // Stored before the base class receives the list, so that empresa() has its answer if the base
    // asks for the groups from there.
    FCodEmp = lista.As<QLineEdit>(1);
    TfrConsulta_Padrao_TreeView_Sem_Grid_QZM::SetListaObj(lista);
}

// The edit is read on each call, so a company changed in the opener counts at once. A missing or
// destroyed edit, or text that is not a number, gives 0.
int TfrImportacaoPlanilha::empresa() const { return FCodEmp ? FCodEmp->text().trimmed().toInt() : 0; }

TDAOFactory *TfrImportacaoPlanilha::setDaoFactory()
{
    // In memory: re-dating the rows never reaches the stored template.
    FLancDAO = TConsultaGrupoDAO::CreateMgr(this, true);
    FLancDAO->FTodosRegistros = true;
    // Runs the query with template code 0 so that the dataset exists before a template is chosen.
    // The handlers use FLancDAO without a null test and rely on this method having run.
    FLancDAO->Executa(TImportaPlanilhaLancamentos::SqlLancamentosPlanilha(), {0});
    return FLancDAO;
}

void TfrImportacaoPlanilha::setGroups(TGroups &groups, QString &groupSQL)
{
    groups.Clear();
    groups.Add(QStringLiteral("BDCODPLANILHA"), QStringLiteral("BDNOME"), FieldType::Integer);
    groupSQL = TImportaPlanilhaLancamentos::SqlPlanilhasDaEmpresa();
    // The values go by position and have to follow the parameters of the SQL: the company twice,
    // then the month.
    SetGroupParams({empresa(), empresa(), GetRefMicro()});
}

void TfrImportacaoPlanilha::setGroupSQL(TGroups &groups)
{
    TGroupItem *g = groups.Count() > 0 ? groups[0] : nullptr;
    // A node without a template value leaves the grid's rows as they are.
    if (!g || !g->HasValue() || g->GetValue().isNull())
        return;
    FLancDAO->Executa(TImportaPlanilhaLancamentos::SqlLancamentosPlanilha(), {g->GetValue().toInt()});
    // From here on the query holds a chosen template, and AtualizaDatas may reload it.
    FCanReload = true;
    AtualizaNota();
}

bool TfrImportacaoPlanilha::marcadoLinha(int row) const
{
    // Reads by row number instead of through the current record, because painting visits rows the
    // user is not on. A missing field counts as unchecked.
    ClientDataSet &ds = FLancDAO->DataSet();
    const int iPla = ds.FieldIndex(u"BDCODPLANILHA"), iCha = ds.FieldIndex(u"BDCHAVE");
    if (iPla < 0 || iCha < 0)
        return false;
    return Marcado(ds.ValueAt(row, iPla).toInt(), ds.ValueAt(row, iCha).toLongLong());
}

void TfrImportacaoPlanilha::atualizaOk()
{
    spOk->setEnabled(!FCheckedLan.empty());
    // The checks are not dataset fields, so the grid has to be told to repaint them.
    grGrid->viewport()->update();
}

void TfrImportacaoPlanilha::AlternaLinhaAtual()
{
    ClientDataSet &ds = FLancDAO->DataSet();
    if (ds.IsEmpty())
        return;
    const std::pair<int, qint64> k{int(ds.FN("BDCODPLANILHA").AsInteger()), ds.FN("BDCHAVE").AsInteger()};
    // erase returns how many elements it removed. For an unchecked (12, 340) that is 0 and the
    // pair is inserted; on the next toggle it is 1 and the pair stays out.
    if (!FCheckedLan.erase(k))
        FCheckedLan.insert(k);
    atualizaOk();
}

void TfrImportacaoPlanilha::setSelecao(int tipo)
{
    ClientDataSet &ds = FLancDAO->DataSet();
    if (ds.IsEmpty())
        return;
    const int atual = ds.GetRecNo();
    const int total = ds.RecordCount();
    // Record numbers start at 1 and the current row belongs to both ranges: with 10 rows and row 4
    // current, type 3 covers 1 to 4 and type 5 covers 4 to 10.
    int de = 1, ate = total;
    if (tipo == 3 || tipo == 4)
        ate = atual;
    else if (tipo == 5 || tipo == 6)
        de = atual;
    for (int r = de; r <= ate; ++r) {
        // FN reads the current record, so the loop has to move it; the user's row is restored
        // afterwards.
        ds.SetRecNo(r);
        const std::pair<int, qint64> k{int(ds.FN("BDCODPLANILHA").AsInteger()), ds.FN("BDCHAVE").AsInteger()};
        // Types 0, 3 and 5 check each row in range, 2 checks only those not yet checked, and the
        // rest uncheck. Rows of other templates keep their state.
        const bool marcar = tipo == 0 || tipo == 3 || tipo == 5 || (tipo == 2 && !FCheckedLan.count(k));
        if (marcar)
            FCheckedLan.insert(k);
        else
            FCheckedLan.erase(k);
    }
    ds.SetRecNo(atual);
    AtualizaNota();
    atualizaOk();
}

void TfrImportacaoPlanilha::AtualizaNota()
{
    ClientDataSet &ds = FLancDAO->DataSet();
    edDESCRICAO->setPlainText(ds.IsEmpty() ? QString() : ds.FN("BDDESCRICAO").AsString());
}

QString TfrImportacaoPlanilha::fRetornaDataAlteracao(const QString &data) const
{
    const QDate d = NovaDataPlanilha(QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy")), wDataAlteracao);
    // A blank change gives empty text too, not the original date.
    return wDataAlteracao.trimmed().isEmpty() || !d.isValid() ? QString() : d.toString(QStringLiteral("dd/MM/yyyy"));
}

void TfrImportacaoPlanilha::AtualizaDatas()
{
    if (FCanReload)
        FLancDAO->Reload(false);
    // Stopping only after the reload means that a blank change brings the stored dates back.
    if (wDataAlteracao.trimmed().isEmpty())
        return;
    ClientDataSet &ds = FLancDAO->DataSet();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QDate d = NovaDataPlanilha(ds.FN("BDDATA").AsDate(), wDataAlteracao);
        ds.Edit();
        ds.FN("BDDATA").SetAsDate(d);
        ds.Post();
    }
    ds.First();
    grGrid->viewport()->update();
}

void TfrImportacaoPlanilha::spCalendarioClick()
{
    // show() returns at once and the dialog deletes itself on closing, so its answer can only
    // arrive through the signals. With this form as context, the connections end if the form goes
    // first.
    auto *dlg = new TfrPlanilhaLancTrocaDatas(this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    connect(dlg, &TfrPlanilhaLancTrocaDatas::DataAlteracaoConfirmada, this, [this](const QString &alteracao) {
        wDataAlteracao = alteracao;
        AtualizaDatas();
        activateWindow();
    });
    connect(dlg, &TfrPlanilhaLancTrocaDatas::DataAlteracaoCancelada, this, [this] { wDataAlteracao.clear(); });
    dlg->show();
}

void TfrImportacaoPlanilha::spGerarTransacaoClick()
{
    spGerarTransacao->setToolTip(spGerarTransacao->isChecked() ? QStringLiteral("Transação automática - Ativada")
                                                               : QStringLiteral("Transação automática - Desativada"));
}

void TfrImportacaoPlanilha::spEditarClick()
{
    ClientDataSet &ds = FLancDAO->DataSet();
    if (ds.IsEmpty())
        return;
    // The array is positional: template code, key, date as text, dataset owner. The date comes
    // from the grid row, so it includes any re-dating shown there.
    TListaObj params;
    params.AddInteger(ds.FN("BDCODPLANILHA").AsInteger());
    params.AddInteger(ds.FN("BDCHAVE").AsInteger());
    params.AddNew<TString_QZM>(ds.FN("BDDATA").AsDate().toString(QStringLiteral("dd/MM/yyyy")));
    params.AddRef(FLancDAO);
    TPackages_Padrao_QZM pkg(this);
    pkg.CarregaFormParamsObj(QStringLiteral("TfrCadLancPlanilhas"), this, params);
}

void TfrImportacaoPlanilha::spOkClick()
{
    // Emptied first, so that the count tested at the end covers this run only.
    obInconsistencia->Clear();
    obInconsistencia->Fecha();
    if (FCheckedLan.empty()) {
        DlgInfOk(QStringLiteral("Selecione o(s) lançamento(s) que deseja importar."));
        return;
    }
    // Holds until Importa returns; repaints in between draw the check boxes empty.
    wNaoMostraDados = false;
    std::vector<TLinhaImportacaoPlanilha> linhas;
    // The set is sorted, so pairs checked as (7, 2), (3, 9), (3, 1) go out as (3, 1), (3, 9), (7,
    // 2). The date is left null because the change is passed separately through setAlteracaoData.
    for (const auto &[planilha, chave] : FCheckedLan)
        linhas.push_back({planilha, chave, QDate()});

    TImportaPlanilhaLancamentos imp(this, empresa(), obInconsistencia);
    // The lock checker, transaction choice and date change must be in place before Importa is
    // called.
    imp.setVerificadorBloqueio(BloqueioLancamento_QZM);
    imp.setGerarTransacao(spGerarTransacao->isChecked());
    imp.setAlteracaoData(wDataAlteracao);
    const TResultadoImportacaoPlanilha r = imp.Importa(linhas);
    // Restored before any message opens, so the grid behind it shows the checks again.
    wNaoMostraDados = true;

    if (r.inconsistente) {
        obInconsistencia->Execute(); // nothing stored: the list says why
        return;
    }
    // Locked entries are warnings, not a failure. With 5 checked and 2 of them locked, the list
    // shows 2 lines, the message speaks of the entries that were not locked, and the form stays
    // open because the count is not 0.
    for (const QString &b : r.bloqueados)
        obInconsistencia->Add_Atencao(b);
    if (!r.bloqueados.isEmpty())
        obInconsistencia->Execute();
    if (r.importados > 0)
        DlgInfOk(r.bloqueados.isEmpty() ? QStringLiteral("Lançamentos importados com sucesso.")
                                        : QStringLiteral("Lançamentos que não estão bloqueados foram importados com sucesso."));
    if (obInconsistencia->Count() == 0)
        close();
    else
        grGrid->viewport()->update();
}

void uImportacaoPlanilha_Initialization()
{
    // Openers find the form by this text, and the removal below has to use the same one.
    RegisterClass<TfrImportacaoPlanilha>(QStringLiteral("TfrImportacaoPlanilha"), ClassKind::Other);
}

void uImportacaoPlanilha_Finalization() { UnRegisterClass(QStringLiteral("TfrImportacaoPlanilha")); }

} // namespace zorv
