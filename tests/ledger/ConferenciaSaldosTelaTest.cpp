// The analytic balance conference, the accounts with movement per company
// and the debit or credit balance query, driven as a person uses them over
// the ledger's sample company (its entries of January and February 2024).

#include "tests/ledger/LedgerFixture.h"

#include "entries/uLancamento.h"
#include "entry_maintenance/uConsultaLancamento.h"
#include "entry_maintenance/uConsultaLixeiraLancamento.h"
#include "ledger/uConferenciaSaldosTreeview.h"
#include "ledger/uConfiguraConsultaConferencia.h"
#include "ledger/uConsultaSaldoCredor.h"
#include "ledger/uFiltroSaldoCredor.h"
#include "ledger/uRelContasMovimentadas.h"
#include "platform/accounting/TFiltroLancamentoMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QPointer>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>

namespace zorv::test {
namespace {

// Runs three ledger screens over the sample company and compares what they show with figures
// worked out from its entries. A test opens an options screen through a ScreenDriver, runs it, and
// then looks for the result window among the application's top-level widgets, since
// ExecutaProcesso reports only success or failure. The grid helpers read the screen's own dataset
// and so move its cursor; a step that works on the current row has to position it first. Messages
// gather in the driver, so a test takes them before the next exact comparison.
class ConferenciaSaldosTelaTest : public LedgerFixture {
protected:
    // The base SetUp runs first; the forms are registered afterwards, so that a test can open them
    // by class name and one screen can open another.
    void SetUp() override
    {
        LedgerFixture::SetUp();
        const std::pair<const char *, void (*)()> unidades[] = {
            {"TfrConfiguraConsultaConferencia", &uConfiguraConsultaConferencia_Initialization},
            {"TfrConferenciaSaldosTreeview", &uConferenciaSaldosTreeview_Initialization},
            {"TfrConsultaLancamento", &uConsultaLancamento_Initialization},
            {"TfrConsultaLixeiraLancamento", &uConsultaLixeiraLancamento_Initialization},
            {"TfrLancamento", &uLancamento_Initialization},
            {"TfrFiltroSaldoCredor", &uFiltroSaldoCredor_Initialization},
            {"TfrConsultaSaldoCredor", &uConsultaSaldoCredor_Initialization},
            {"TfrRelContasMovimentadas", &uRelContasMovimentadas_Initialization},
        };
        // The registry is a singleton that outlives a single test, while SetUp runs before each
        // one. The check keeps a unit's initialization from running again in the same process.
        for (const auto &[nome, inicia] : unidades)
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome)))
                inicia();
    }

    // Puts a code in a search field and validates it at once. The code has to be set first,
    // because Validar takes no argument and works on what the field already holds.
    static void pesquisa(TEdit_Codigo_Search_QZM *ed, int codigo)
    {
        ed->SetCodigo(QString::number(codigo));
        ed->Validar();
    }

    // The options of company 1 for January and February, every account,
    // cost centre 1 and the part without centre.
    TfrConfiguraConsultaConferencia *parametros(ScreenDriver &d)
    {
        auto *t = d.open<TfrConfiguraConsultaConferencia>(QStringLiteral("TfrConfiguraConsultaConferencia"));
        // The company goes in before the rest because the cost-centre fields depend on it: a
        // company without a centre plan leaves them disabled, as the options test further down
        // shows.
        d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
        t->edDatIni->SetData(QDate(2024, 1, 1));
        t->edDatFin->SetData(QDate(2024, 2, 29));
        pesquisa(t->edCODCTAINI, kAtivo);
        pesquisa(t->edCODCTAFIN, kAluguel);
        pesquisa(t->edCODTPCCINI, 1);
        pesquisa(t->edCODTPCCFIN, 1);
        t->ckCtaSemCC->setChecked(true);
        return t;
    }

    // Returns the first visible conference window, or null when there is none. The visibility test
    // matters because a closed window can stay in the top-level list until its deletion is
    // processed. Tests also use the null result to show that a refused run opened nothing.
    static TfrConferenciaSaldosTreeview *resultado()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<TfrConferenciaSaldosTreeview *>(w); r && r->isVisible())
                return r;
        return nullptr;
    }
    // Finds a visible window whose class is exactly T. qobject_cast alone would also accept a
    // screen derived from T, so the class names are compared too, as QByteArray to compare the
    // text and not the pointers. With several matches the last one is kept; with none the result
    // is null.
    template <class T> static T *aberta()
    {
        T *achada = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<T *>(w); r && r->isVisible() && QByteArray(r->metaObject()->className()) ==
                                                                            QByteArray(T::staticMetaObject.className()))
                achada = r;
        return achada;
    }
    // Gives one "account/cost centre" text for each row the grid holds now, in dataset order:
    // "60/1" is account 60 on centre 1, "10/0" is account 10 without a centre. The loop leaves the
    // dataset at its end, so a caller that needs a current row must use posiciona afterwards.
    static QStringList contasDaGrade(TfrConferenciaSaldosTreeview *r)
    {
        QStringList out;
        ClientDataSet &ds = r->ConferenciaDAO()->DataSet();
        for (ds.First(); !ds.EOF(); ds.Next())
            out << QStringLiteral("%1/%2").arg(ds.FN("BDCODCTA").AsInteger()).arg(ds.FN("BDCODTPCC").AsInteger());
        return out;
    }
    // Searches the tree at all depths; without MatchRecursive only the top-level item would be
    // compared and nested accounts would not be found. The text must match in full, code and name
    // together, and null means no such node.
    static QTreeWidgetItem *nodo(TfrConferenciaSaldosTreeview *r, const QString &texto)
    {
        const auto achados = r->tvGrupos->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
        return achados.isEmpty() ? nullptr : achados.first();
    }
    // Makes the account's row the current one, which is the row AbreConsultaLancamentos works on.
    // It returns false when the account is not listed, so tests assert on it before going on.
    static bool posiciona(TfrConferenciaSaldosTreeview *r, int conta)
    {
        return r->ConferenciaDAO()->DataSet().Locate(QStringLiteral("BDCODCTA"), QVariant(conta));
    }
};

// Follows one run from the options to the result window: which of the two can be used, how the
// tree is nested, and how the selected node narrows the grid.
TEST_P(ConferenciaSaldosTelaTest, TheConferenceListsTheNonZeroAnalyticAccountsUnderTheSelectedNode)
{
    ScreenDriver d;
    TfrConfiguraConsultaConferencia *t = parametros(d);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Conferência analítica de saldos"));
    // The driver's messages are added to the failure text, so a refused run shows its reason in
    // the test output.
    ASSERT_TRUE(t->ExecutaProcesso()) << d.messages().join('|').toStdString();
    TfrConferenciaSaldosTreeview *r = resultado();
    ASSERT_TRUE(r);
    EXPECT_FALSE(t->isEnabled()) << "the options wait while their result is open";
    EXPECT_TRUE(r->isEnabled()) << "the result itself is usable";

    // The chart's synthetic accounts with figures, nested by level.
    ASSERT_EQ(r->tvGrupos->topLevelItemCount(), 1);
    EXPECT_EQ(r->tvGrupos->topLevelItem(0)->text(0), QStringLiteral("Contas"));
    QTreeWidgetItem *disp = nodo(r, QStringLiteral("1.1.01 - DISPONÍVEL"));
    ASSERT_TRUE(disp);
    // Asserted before the parents are read, because a node found at the top level would have a
    // null parent and the next lines would dereference it.
    ASSERT_TRUE(disp->parent());
    EXPECT_EQ(disp->parent()->text(0), QStringLiteral("1.1 - ATIVO CIRCULANTE"));
    EXPECT_EQ(disp->parent()->parent()->text(0), QStringLiteral("1 - ATIVO"));

    // The root: every analytic row with a figure. Caixa has no movement but
    // balances; Aluguel's movement is all on centre 1.
    EXPECT_EQ(contasDaGrade(r), (QStringList{QStringLiteral("10/0"), QStringLiteral("11/0"), QStringLiteral("20/0"),
                                             QStringLiteral("40/0"), QStringLiteral("50/0"), QStringLiteral("60/1")}));
    // Selecting a node narrows the rows to the accounts below it: of the six listed under the root
    // only 10 and 11 belong to 1.1.01, so 20, 40, 50 and 60 must go.
    r->SelecionaNodo(disp);
    EXPECT_EQ(contasDaGrade(r), (QStringList{QStringLiteral("10/0"), QStringLiteral("11/0")}));

    // The screenshot of the conference on the root, for a person to look at.
    r->SelecionaNodo(r->tvGrupos->topLevelItem(0));
    // (ZORV_SCREENSHOTS names the folder; without it nothing is written.)
    d.screenshot(QStringLiteral("conferencia_saldos"), r);

    // Events are processed after the close so that the options screen has been told of it before
    // isEnabled is read.
    r->close();
    ScreenDriver::processEvents();
    EXPECT_TRUE(t->isEnabled());
}

// Runs the same options twice with different columns ticked. The ticked columns decide which
// accounts count as having a figure, while opening the entries depends on movement alone.
TEST_P(ConferenciaSaldosTelaTest, OnlyTheChosenColumnsCountAndEnterNeedsMovement)
{
    ScreenDriver d;
    TfrConfiguraConsultaConferencia *t = parametros(d);
    // Only "Movimento": Caixa (balance, no movement) and Capital are hidden.
    t->clSequencia->item(0)->setCheckState(Qt::Unchecked);
    // With items 0 and 2 off, only the middle item stays ticked, and the filter must carry its
    // name alone in ColunasSaldo.
    t->clSequencia->item(2)->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(t->ExecutaProcesso());
    TfrConferenciaSaldosTreeview *r = resultado();
    ASSERT_TRUE(r);
    // Against the six rows of the run with all columns, 10/0 and 40/0 are missing: their figures
    // are balances only, and those columns are no longer counted.
    EXPECT_EQ(contasDaGrade(r), (QStringList{QStringLiteral("11/0"), QStringLiteral("20/0"), QStringLiteral("50/0"),
                                             QStringLiteral("60/1")}));
    EXPECT_EQ(r->Filtro().ColunasSaldo, QStringLiteral("Movimento"));
    // The first result has to be gone before the second run. The options screen stays disabled
    // while a result is open, and resultado would otherwise find the old window.
    r->close();
    ScreenDriver::processEvents();

    // All three columns: Caixa is listed, and has no movement to consult.
    t->clSequencia->item(0)->setCheckState(Qt::Checked);
    t->clSequencia->item(2)->setCheckState(Qt::Checked);
    ASSERT_TRUE(t->ExecutaProcesso());
    r = resultado();
    // The row must exist for this check to mean anything: Caixa is listed for its balances, so the
    // refusal that follows comes from the missing movement and not from an empty selection.
    ASSERT_TRUE(r && posiciona(r, kCaixa));
    r->AbreConsultaLancamentos();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Para consultar os lançamentos desta conta é necessário ter "
                                                           "movimento no período selecionado.")});
    EXPECT_FALSE(aberta<TfrConsultaLancamento>());
}

// Opens the entries of one row, posts another entry while that query is open, and closes the query
// to see the conference ask for a refresh and compute the new figure.
TEST_P(ConferenciaSaldosTelaTest, TheSevenParametersReachTheEntryQueryAndItsReturnOffersTheRefresh)
{
    ScreenDriver d;
    TfrConfiguraConsultaConferencia *t = parametros(d);
    ASSERT_TRUE(t->ExecutaProcesso());
    TfrConferenciaSaldosTreeview *r = resultado();
    ASSERT_TRUE(r && posiciona(r, kAluguel));
    // Enter in the grid, as a person asks for the entries of the row.
    r->grGrid->setFocus();
    // The key is sent to the grid itself, so the test passes through the grid's own key handling
    // instead of calling AbreConsultaLancamentos directly.
    QTest::keyClick(r->grGrid, Qt::Key_Return);
    ScreenDriver::processEvents();
    auto *q = aberta<TfrConsultaLancamento>();
    ASSERT_TRUE(q) << d.messages().join('|').toStdString();
    // This is a reference into the query's data object, not a copy, so it may be read only while
    // the query window exists. The checks on it all come before the close.
    const TFiltroLancamentoMGR &f = q->FLancamentoDAO->FFiltroLancamento;
    EXPECT_TRUE(f.GetEmpresas().contains(kEmpresa));
    EXPECT_FALSE(r->isEnabled()) << "the conference waits for its query";
    EXPECT_TRUE(q->isEnabled()) << "and the query it opened can be used";
    EXPECT_EQ(f.FDataLanInicial, QDate(2024, 1, 1));
    EXPECT_EQ(f.FDataLanFinal, QDate(2024, 2, 29));
    // Both ends of the account range are the account of the row, so the query covers that one
    // account and not the wide range typed in the options.
    EXPECT_EQ(f.FContaContabilInicial, kAluguel);
    EXPECT_EQ(f.FContaContabilFinal, kAluguel);
    // The centre comes from the row, which is 60/1, and travels as text. A row on centre 0 leaves
    // this filter empty, as the last check of the test shows.
    EXPECT_EQ(f.FCentroCusto, QStringLiteral("1"));
    EXPECT_TRUE(q->FConsultaParaCadastro);
    // The entry the query lists is Aluguel's own.
    QStringList chaves;
    for (q->FLancamentoDAO->First(); !q->FLancamentoDAO->EOF(); q->FLancamentoDAO->Next())
        chaves << q->FLancamentoDAO->FN("BDCHAVE").AsString();
    EXPECT_EQ(chaves, QStringList{QString::number(e3)});
    EXPECT_FALSE(r->FNaConsulta);

    // Back from the query the conference offers to compute again (the next
    // time it is active), and reads the entries as they are then.
    Lancamento nova;
    nova.empresa = kEmpresa;
    nova.data = QDate(2024, 2, 20);
    nova.debito = kBanco;
    nova.credito = kCaixa;
    nova.valor = Currency::parse(QStringLiteral("10,00"));
    // Posted straight through the manager, behind the open screens. The conference still holds the
    // old figures, so only a real recomputation can show this entry.
    TLancamentoMGR(nullptr).Lancar(nova);
    // The answer is prepared before the close because the question may come up while events are
    // being processed, when the test has no chance to reply.
    d.answer(mrYes);
    bool marcou = false;
    QObject::connect(q, &QObject::destroyed, r, [&] { marcou = r->FNaConsulta; });
    q->close();
    ScreenDriver::processEvents();
    EXPECT_TRUE(r->isEnabled());
    // The question is asked when the conference becomes active again, and a test window may not
    // receive a real activation. If the flag is still set, the event is sent by hand; if it is
    // already clear, the refresh has taken place.
    if (r->FNaConsulta) {
        marcou = true;
        QEvent ativa(QEvent::WindowActivate);
        QCoreApplication::sendEvent(r, &ativa);
        ScreenDriver::processEvents();
    }
    Q_UNUSED(marcou);
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Atualizar a visualização da consulta?")});
    EXPECT_FALSE(r->FNaConsulta);
    // The refresh has rebuilt the rows, so the account is located again. The expected 310,00 is
    // 300,00 from the sample entries plus the 10,00 just debited to Banco.
    ASSERT_TRUE(posiciona(r, kBanco));
    EXPECT_EQ(r->ConferenciaDAO()->FN("BDMOVIMENTO").AsCurrency(), Currency::parse(QStringLiteral("310,00")));

    // The branch column stays on the branch's own code; Enter on Banco asks
    // for the company of the row.
    r->AbreConsultaLancamentos();
    // Looked up anew because the earlier pointer belongs to the query that was closed above.
    q = aberta<TfrConsultaLancamento>();
    ASSERT_TRUE(q);
    EXPECT_EQ(q->FLancamentoDAO->FFiltroLancamento.FContaContabilInicial, kBanco);
    EXPECT_TRUE(q->FLancamentoDAO->FFiltroLancamento.FCentroCusto.isEmpty()) << "centre 0: no centre filter";
}

// Checks how the fields of the options screen depend on each other, then how a run with missing
// fields is refused, without a result window ever opening.
TEST_P(ConferenciaSaldosTelaTest, TheOptionsFollowTheCompanyAndTheParticipantDetail)
{
    ScreenDriver d;
    auto *t = d.open<TfrConfiguraConsultaConferencia>(QStringLiteral("TfrConfiguraConsultaConferencia"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    EXPECT_TRUE(t->edCODTPCCINI->isEnabled());
    EXPECT_TRUE(t->ckCtaSemCC->isEnabled());
    // Grouping only while the detail is ticked.
    EXPECT_FALSE(t->ckAgruparPorCNPJ->isEnabled());
    // The three steps show that unticking the detail also clears the grouping. Disabling it alone
    // would leave a tick the user could no longer remove.
    t->ckDetalharParticipante->setChecked(true);
    t->ckAgruparPorCNPJ->setChecked(true);
    t->ckDetalharParticipante->setChecked(false);
    EXPECT_FALSE(t->ckAgruparPorCNPJ->isChecked());
    EXPECT_FALSE(t->ckAgruparPorCNPJ->isEnabled());

    // A company without a cost-centre plan needs no centre range.
    d.fill(QStringLiteral("edCODEMP"), QString::number(kRural));
    EXPECT_FALSE(t->edCODTPCCINI->isEnabled());
    EXPECT_TRUE(t->edCODTPCCINI->IsBlank());
    EXPECT_FALSE(t->ckCtaSemCC->isEnabled());
    // In silent mode the inconsistencies are kept to be read through Linhas. The list is compared
    // whole and in order, so it also shows that this company gets no line about cost centres.
    t->Inconsistencias_QZM->SetSilencioso(true);
    t->edDatIni->SetData(QDate());
    EXPECT_FALSE(t->ExecutaProcesso());
    EXPECT_EQ(t->Inconsistencias_QZM->Linhas(),
              (QStringList{QStringLiteral("Atenção: O campo data inicial é obrigatório!"),
                           QStringLiteral("Atenção: O campo conta inicial é obrigatório!"),
                           QStringLiteral("Atenção: O campo conta final é obrigatório!")}));
    EXPECT_FALSE(resultado());

    // An empty initial account takes the chart's first asset; an analytic
    // one is copied to the final account.
    t->edCODCTAINIExit();
    // The exit handler is called directly, since the test moves no focus. With the field blank it
    // fills in 100; with the analytic account 110 typed it copies 110 to the final account.
    EXPECT_EQ(t->edCODCTAINI->ValorInteger(), 100);
    pesquisa(t->edCODCTAINI, 110);
    t->edCODCTAINIExit();
    EXPECT_EQ(t->edCODCTAFIN->ValorInteger(), 110);
    d.takeMessages();
}

// --- accounts with movement per company ----------------------------------------------------------

TEST_P(ConferenciaSaldosTelaTest, TheMovedAccountsReportFollowsItsOptionRules)
{
    ScreenDriver d;
    auto *t = d.open<TfrRelContasMovimentadas>(QStringLiteral("TfrRelContasMovimentadas"));
    EXPECT_FALSE(t->edCodTplaIni->isEnabled());
    EXPECT_FALSE(t->ckLancExcluidos->isEnabled());
    // The account fields stay disabled until a chart is chosen, so this comes before any account
    // is searched.
    t->edCodPlaPadrao->SetCodigo(QString::number(kPlano));
    EXPECT_TRUE(t->edCodTplaIni->isEnabled());
    EXPECT_FALSE(t->edPartIni->isEnabled());
    pesquisa(t->edCodTplaIni, kCaixa);
    pesquisa(t->edCodTplaFim, kClientes);
    // The participant field follows the accounts chosen: with Caixa to Clientes it opens, and with
    // Caixa to Banco it closes again. The handlers are called by hand after each search.
    t->edCodTplaFimAfterSearch();
    EXPECT_TRUE(t->edPartIni->isEnabled()) << "Clientes takes participants";
    pesquisa(t->edCodTplaFim, kBanco);
    t->setControleParticipante();
    EXPECT_FALSE(t->edPartIni->isEnabled());

    t->ckMostrarLancamentos->setChecked(true);
    t->ckLancExcluidos->setChecked(true);
    t->ckMostrarLancamentos->setChecked(false);
    EXPECT_FALSE(t->ckLancExcluidos->isChecked());
    EXPECT_FALSE(t->ckLancExcluidos->isEnabled());

    // A reversed range prints the range between the two accounts.
    pesquisa(t->edCodTplaIni, kAluguel);
    pesquisa(t->edCodTplaFim, kCaixa);
    t->edDataIni->SetData(QDate(2024, 1, 1));
    t->edDataFim->SetData(QDate(2024, 2, 29));
    t->spPreviaImpressaoClick(nullptr);
    EXPECT_EQ(t->UltimosArgumentos().classificacaoInicial, QStringLiteral("1.1.01.001"));
    EXPECT_EQ(t->UltimosArgumentos().classificacaoFinal, QStringLiteral("4.1.01.001"));
    EXPECT_FALSE(t->UltimosArgumentos().multiContas);
    ASSERT_TRUE(t->frxDBDados);
    EXPECT_GT(t->frxDBDados->RecordCount(), 0);

    // Changing the chart clears the accounts.
    t->edCodPlaPadrao->SetCodigo(QStringLiteral("2"));
    EXPECT_TRUE(t->edCodTplaIni->IsBlank());
    EXPECT_TRUE(t->edCodTplaFim->IsBlank());
    d.takeMessages();
}

// Simulates clicks on the printed report. The tag holds company, entry key, a deleted flag and the
// company name, separated by bars; flag 0 leads to the entry screen and flag 1 to the trash.
TEST_P(ConferenciaSaldosTelaTest, AClickOnAnEntryOpensItAndOnADeletedOneTheTrashOfItsCompany)
{
    ScreenDriver d;
    auto *t = d.open<TfrRelContasMovimentadas>(QStringLiteral("TfrRelContasMovimentadas"));
    t->edDataIni->SetData(QDate(2024, 1, 1));
    t->edDataFim->SetData(QDate(2024, 2, 29));
    // Objects without the four-part tag do nothing.
    ReportClick nada;
    nada.tag = QStringLiteral("1|2|0");
    t->ReportClickObject(nada);
    EXPECT_FALSE(aberta<TfrLancamento>());

    ReportClick existe;
    existe.tag = QStringLiteral("%1|%2|0|Comercial Horizonte Ltda").arg(kEmpresa).arg(e2);
    t->ReportClickObject(existe);
    auto *l = aberta<TfrLancamento>();
    ASSERT_TRUE(l) << d.messages().join('|').toStdString();
    EXPECT_EQ(l->edCODEMP->ValorInteger(), kEmpresa);
    EXPECT_EQ(l->edCHAVE->Codigo(), QString::number(e2));
    // Closing the entry offers to print the report again.
    d.answer(mrNo);
    l->close();
    ScreenDriver::processEvents();
    // value(0) gives an empty string when no message came, so a missing question fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(d.takeMessages().value(0),
              QStringLiteral("Atualizar a visualização do relatório Contas movimentadas por empresa?"));

    // Kept to compare after the trash is opened for the branch: the screen must filter by company
    // 2 without leaving the host's current company changed.
    const int antes = hostGlobals().WP_EMPRESA;
    // Closing the trash offers the same.
    d.answer(mrNo);
    ReportClick excluido;
    excluido.tag = QStringLiteral("%1|77|1|Horizonte Filial Londrina").arg(kFilial);
    t->ReportClickObject(excluido);
    auto *lx = aberta<TfrConsultaLixeiraLancamento>();
    ASSERT_TRUE(lx) << d.messages().join('|').toStdString();
    EXPECT_EQ(lx->FLancamentoDAO->FFiltroLancamento.GetEmpresas(), QList<int>{kFilial});
    EXPECT_EQ(hostGlobals().WP_EMPRESA, antes) << "the host's company is left as it was";
    if (QPointer<QWidget>(lx) && lx->isVisible()) {
        lx->close();
        ScreenDriver::processEvents();
    }
    EXPECT_EQ(d.takeMessages().value(0),
              QStringLiteral("Atualizar a visualização do relatório Contas movimentadas por empresa?"));
}

// --- debit or credit balance by date ---------------------------------------------------------------

TEST_P(ConferenciaSaldosTelaTest, TheBalanceQueryListsTheContraryDaysAndOpensTheirEntries)
{
    // Caixa: 1.000 from 2023, -300, +500, -200, then -1.500 on 20/02.
    lanca(QDate(2024, 2, 20), kAluguel, kCaixa, "1500.00", QStringLiteral("Aluguel atrasado"));
    // The late rent is posted before the screen is opened, so the first run already counts it.
    ScreenDriver d;
    auto *f = d.open<TfrFiltroSaldoCredor>(QStringLiteral("TfrFiltroSaldoCredor"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    f->edDATINI->SetData(QDate(2024, 1, 1));
    f->edDATFIN->SetData(QDate(2024, 2, 29));
    pesquisa(f->edCODCTAINI, kCaixa);
    f->rgSinais->SetItemIndex(3);
    ASSERT_TRUE(f->ExecutaProcesso()) << d.messages().join('|').toStdString();
    auto *q = aberta<TfrConsultaSaldoCredor>();
    ASSERT_TRUE(q);
    ClientDataSet &ds = q->FGrupoDAO->DataSet();
    // The tree limits the dataset to the selected node by a range. It is lifted here so that the
    // count covers every day the query found.
    ds.CancelRange();
    ASSERT_EQ(ds.RecordCount(), 1);
    ds.First();
    EXPECT_EQ(ds.FN("bddata").AsDate(), QDate(2024, 2, 20));
    // Before that day Caixa stands at 1000 - 300 + 500 - 200 = 1000,00; the credit of 1500,00 then
    // takes it to -500,00. The other days with movement end with a debit balance and are not
    // listed.
    EXPECT_EQ(ds.FN("bdsaldo_anterior").AsCurrency(), Currency::parse(QStringLiteral("1000,00")));
    EXPECT_EQ(ds.FN("bdsaldo_cre").AsCurrency(), Currency::parse(QStringLiteral("1500,00")));
    EXPECT_EQ(ds.FN("bdsaldo_atual").AsCurrency(), Currency::parse(QStringLiteral("-500,00")));
    EXPECT_EQ(q->tvGrupos->topLevelItemCount(), 1);

    // A refresh answered No changes nothing; Yes reads the filter again.
    d.answer(mrNo);
    q->spAtualizarClick();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Atualizar a visualização da consulta?")});
    // The range was lifted above, so the node is selected again before the entries of the current
    // row are asked for.
    q->SelecionaNodo(q->tvGrupos->topLevelItem(0));
    q->spEditarClick();
    auto *l = aberta<TfrConsultaLancamento>();
    ASSERT_TRUE(l) << d.messages().join('|').toStdString();
    EXPECT_EQ(l->FLancamentoDAO->FFiltroLancamento.FDataLanInicial, QDate(2024, 2, 20));
    EXPECT_EQ(l->FLancamentoDAO->FFiltroLancamento.FContaContabilInicial, kCaixa);
    l->close();
    ScreenDriver::processEvents();
    d.takeMessages();

    // An empty account gives no day, and no entries to open.
    f->edCODCTAINI->SetCodigo(QString());
    d.answer(mrYes);
    // The refresh reads the options screen again, which is still open, so clearing the account
    // there is enough to change the result.
    q->spAtualizarClick();
    d.takeMessages();
    EXPECT_EQ(q->FGrupoDAO->RecordCount(), 0);
    q->spEditarClick();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Nenhum dado a ser impresso.")});
}

// TEST_P only defines the tests; they run once the suite is instantiated, which this line does for
// the backends.
ZORV_ON_EACH_BACKEND(ConferenciaSaldosTelaTest);

} // namespace
} // namespace zorv::test
