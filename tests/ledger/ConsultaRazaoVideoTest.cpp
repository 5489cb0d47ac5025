// The on-screen ledger as the accountant uses it: opened from its options
// screen on the hand-worked company, walked by account, month and day with
// the totals under the grid, ticked reconciled in its grid and through the
// selection menu, an entry deleted and one opened in the entry screen, and
// the ledger on screen sent to the ledger print.

#include "tests/ledger/LedgerFixture.h"

#include "entries/uLancamento.h"
#include "ledger/RelatoriosRazaoNomes.h"
#include "ledger/uConsultaRazaoVideo.h"
#include "ledger/uRazaoVideo.h"
#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "module/RelatoriosZorvanta.h"

#include "platform/db/Sql.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportOutputService.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace zorv::test {
namespace {

// Builds a report with one detail band, 6 high, holding the account at 0 to 20 and the balance at
// 20 to 60. SetUp registers this same function for every ledger model the library lacks, so a
// print can run without the real layouts.
ReportDefinition modeloSimples()
{
    ReportDefinition def;
    def.detail.height = 6;
    def.detail.addText(QRectF(0, 0, 20, 6), QStringLiteral("[BDCONTA]"));
    def.detail.addText(QRectF(20, 0, 40, 6), QStringLiteral("[BDSALDO]"));
    return def;
}

// Opens the ledger through its options screen, as a user does, and then drives it partly by clicks
// and partly by calling its methods. SetUp registers the screens and report models that are
// missing and replaces the report output with a recorder; TearDown undoes exactly that. The
// helpers read the tree, grid and totals as text, and flag reads the stored marks from the table.
class ConsultaRazaoVideoTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        auto &reg = ClassRegistry::instance();
        // Each screen is paired with the function that registers it. Only those not yet registered
        // are started and noted in m_unidades, so TearDown leaves alone what was there before.
        for (auto [nome, inicia] : {std::pair{"TfrRazaoVideo", &uRazaoVideo_Initialization},
                                    std::pair{"TfrConsultaRazaoVideo", &uConsultaRazaoVideo_Initialization},
                                    std::pair{"TfrLancamento", &uLancamento_Initialization}})
            if (!reg.isRegistered(QString::fromLatin1(nome))) {
                inicia();
                m_unidades << QString::fromLatin1(nome);
            }
        // Models already in the library stay as they are; only the names added here go into
        // m_modelos for removal.
        for (int m = 0; m < kRelRazaoQuantidadeModelos; ++m)
            if (!ReportLibrary::instance().hasTemplate(QString::fromLatin1(kBibliotecaRelatoriosZorvanta),
                                                       QString::fromLatin1(kRelRazaoModelos[m]))) {
                RegistraModeloZorvanta(QString::fromLatin1(kRelRazaoModelos[m]), &modeloSimples);
                m_modelos << QString::fromLatin1(kRelRazaoModelos[m]);
            }
        auto r = std::make_unique<RecordingReportOutput>();
        // The plain pointer is taken before ownership moves to the service. It stays valid until
        // TearDown puts the former service back.
        saida = r.get();
        m_saidaAnterior = setReportOutputService(std::move(r));
    }
    void TearDown() override
    {
        // Goes first, and drops the recorder with it, so saida must not be used after this line.
        setReportOutputService(std::move(m_saidaAnterior));
        for (const QString &n : m_modelos)
            RemoveModeloZorvanta(n);
        // The screens are finalized in the reverse of the order in which SetUp starts them.
        if (m_unidades.contains(QStringLiteral("TfrLancamento")))
            uLancamento_Finalization();
        if (m_unidades.contains(QStringLiteral("TfrConsultaRazaoVideo")))
            uConsultaRazaoVideo_Finalization();
        if (m_unidades.contains(QStringLiteral("TfrRazaoVideo")))
            uRazaoVideo_Finalization();
        LedgerFixture::TearDown();
    }

    // The options screen on company 1, January and February of 2024, the
    // given accounts; prepara may tick more before OK opens the ledger.
    TfrConsultaRazaoVideo *abre(ScreenDriver &d, int de, int ate,
                                const std::function<void(TfrRazaoVideo *)> &prepara = {})
    {
        auto *tela = d.open<TfrRazaoVideo>(QStringLiteral("TfrRazaoVideo"));
        d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
        tela->edDATINI->SetData(QDate(2024, 1, 1));
        tela->edDATFIN->SetData(QDate(2024, 2, 29));
        contas(d, de, ate);
        // Runs after company, dates and accounts are filled and just before OK, so whatever the
        // test ticks is what the ledger opens with.
        if (prepara)
            prepara(tela);
        d.click(QStringLiteral("spOK"));
        // The ledger is a child of the options screen, so it lives no longer than that screen.
        auto *razao = tela->findChild<TfrConsultaRazaoVideo *>();
        // An ASSERT cannot be used in a function that returns a value, so each test checks the
        // pointer again itself. The messages shown so far are printed, as they usually say why
        // nothing opened.
        EXPECT_NE(razao, nullptr) << d.messages().join(QLatin1Char('|')).toStdString();
        return razao;
    }

    // Matches the start of the node text, where the account code stands, and returns the first hit
    // in tree order. A longer code beginning with the same digits would match too.
    static QTreeWidgetItem *nodo(TfrConsultaRazaoVideo *r, const QString &prefixo)
    {
        for (int i = 0; i < r->tvGrupos->topLevelItemCount(); ++i)
            if (r->tvGrupos->topLevelItem(i)->text(0).startsWith(prefixo))
                return r->tvGrupos->topLevelItem(i);
        return nullptr;
    }
    static QStringList filhos(QTreeWidgetItem *n)
    {
        QStringList out;
        // A null node gives an empty list, because n is tested before its children are counted.
        for (int i = 0; n && i < n->childCount(); ++i)
            out << n->child(i)->text(0);
        return out;
    }
    // Debits | credits | difference | count | opening | current.
    static QString totais(TfrConsultaRazaoVideo *r)
    {
        // An opening of 1.000 with 500 on each side over three rows reads
        // "500,00|500,00|0,00|3|1.000,00|1.000,00".
        return QStringList{r->teVlrDebitos->text(),  r->teVlrCreditos->text(), r->lbVlrDiferenca->text(),
                           r->teVlrQtd->text(),      r->lbVlrSaldoIni->text(), r->lbVlrSaldoAtual->text()}
            .join(QLatin1Char('|'));
    }
    // Reconciled debits | credits | difference | count.
    static QString totaisConc(TfrConsultaRazaoVideo *r)
    {
        return QStringList{r->teVlrDebitosConc->text(), r->teVlrCreditosConc->text(), r->lbVlrDiferencaConc->text(),
                           r->teVlrQtdConc->text()}
            .join(QLatin1Char('|'));
    }
    // Key, debit, credit and balance as the grid shows them.
    static QStringList linhas(TfrConsultaRazaoVideo *r)
    {
        QStringList out;
        // Columns are looked up by field name, so rearranging the grid does not break the tests.
        const int cChave = r->grGrid->GetColunaPorNome(QStringLiteral("BDCHAVE"));
        const int cDeb = r->grGrid->GetColunaPorNome(QStringLiteral("BDDEBITO"));
        const int cCre = r->grGrid->GetColunaPorNome(QStringLiteral("BDCREDITO"));
        const int cSaldo = r->grGrid->GetColunaPorNome(QStringLiteral("BDSALDO"));
        // Counts only the rows now held in the dataset, which under paging can be fewer than the
        // node has. A row's unused side comes out empty, so "||" after the key marks a credit.
        const int n = r->FRazaoDAO->DataSet().VisibleCount();
        for (int i = 0; i < n; ++i)
            out << QStringList{r->grGrid->TextoCelula(i, cChave), r->grGrid->TextoCelula(i, cDeb),
                               r->grGrid->TextoCelula(i, cCre), r->grGrid->TextoCelula(i, cSaldo)}
                       .join(QLatin1Char('|'));
        return out;
    }
    QString flag(qint64 chave, const char *coluna)
    {
        // Reads the table instead of the grid, so it proves that a mark was stored and not just
        // drawn. The column name is put into the text because a name cannot be a bound parameter.
        return Sql::scalar(conn(), QStringLiteral("SELECT %1 FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?")
                                       .arg(QLatin1String(coluna)),
                           {kEmpresa, chave})
            .toString();
    }
    // Marking works only while the reconciliation column is the current one, so tests call this
    // before setStatusConciliacao or the selection menu.
    static void colunaConciliado(TfrConsultaRazaoVideo *r)
    {
        r->grGrid->SetSelectedIndex(r->grGrid->GetColunaPorNome(QStringLiteral("BDCONCILIADO")));
    }
    // Records count from 1 while grid rows count from 0, so linha(r, 2) is row 1 for ImagemCelula.
    static void linha(TfrConsultaRazaoVideo *r, int recNo) { r->FRazaoDAO->DataSet().SetRecNo(recNo); }

    QStringList m_unidades, m_modelos;
    // Not owned: it points at the recorder that the report service holds.
    RecordingReportOutput *saida = nullptr;
    std::unique_ptr<ReportOutputService> m_saidaAnterior;
};

// --- tree, rows and totals --------------------------------------------------------------------------------------------

TEST_P(ConsultaRazaoVideoTest, AccountsMonthsAndDaysShowTheirRowsBalancesAndTotals)
{
    ScreenDriver d;
    TfrConsultaRazaoVideo *r = abre(d, kCaixa, kBanco);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->windowTitle(), QStringLiteral("Razão em vídeo"));
    ASSERT_EQ(r->tvGrupos->topLevelItemCount(), 2);
    QTreeWidgetItem *caixa = nodo(r, QStringLiteral("10"));
    ASSERT_NE(caixa, nullptr);
    EXPECT_TRUE(caixa->text(0).contains(QStringLiteral("Caixa Geral")));
    EXPECT_EQ(r->tvGrupos->currentItem(), caixa) << "the first account is selected";
    EXPECT_TRUE(r->spImpressora->isEnabled());
    // isVisibleTo tells whether the panel would show along with its parent, so the answer does not
    // depend on the ledger itself being on screen.
    EXPECT_TRUE(r->pnSaldosConciliacao->isVisibleTo(r));
    EXPECT_FALSE(r->pnDetalhe->isVisibleTo(r)) << "no cost-centre detail asked";

    // The account over the period: opening 1.000,00, three rows.
    EXPECT_EQ(totais(r), QStringLiteral("500,00|500,00|0,00|3|1.000,00|1.000,00"));
    // The running balance is 1.000 - 300 = 700, then + 500 = 1.200, then - 200 = 1.000.
    EXPECT_EQ(linhas(r), (QStringList{QStringLiteral("%1||300,00|700,00").arg(e1),
                                      QStringLiteral("%1|500,00||1.200,00").arg(e2),
                                      QStringLiteral("%1||200,00|1.000,00").arg(e3)}));
    EXPECT_EQ(filhos(caixa), (QStringList{QStringLiteral("01/2024"), QStringLiteral("02/2024")}));

    // A month, then one of its days: the balance carries in from before.
    r->SelecionaNodo(caixa->child(0));
    // January holds E1 and E2: 500 - 300 = 200, which takes the opening 1.000 to 1.200.
    EXPECT_EQ(totais(r), QStringLiteral("500,00|300,00|200,00|2|1.000,00|1.200,00"));
    EXPECT_EQ(filhos(caixa->child(0)), (QStringList{QStringLiteral("05/01/2024"), QStringLiteral("20/01/2024")}));
    r->SelecionaNodo(caixa->child(0)->child(1));
    // The day opens at 700,00, the balance E1 left on 05/01, and not at the opening of the account
    // or of the month.
    EXPECT_EQ(totais(r), QStringLiteral("500,00|0,00|500,00|1|700,00|1.200,00"));
    EXPECT_EQ(linhas(r), QStringList{QStringLiteral("%1|500,00||1.200,00").arg(e2)});
    r->SelecionaNodo(caixa->child(1));
    // February opens where January ended, at 1.200, and E3's 200 brings it back to 1.000.
    EXPECT_EQ(totais(r), QStringLiteral("0,00|200,00|-200,00|1|1.200,00|1.000,00"));
    d.screenshot(QStringLiteral("TfrConsultaRazaoVideo"), r);

    // The bank: a debit account with one debit in the period.
    r->SelecionaNodo(nodo(r, QStringLiteral("11")));
    // This is the other side of E1: the 300,00 credited to Caixa is the bank's only debit.
    EXPECT_EQ(totais(r), QStringLiteral("300,00|0,00|300,00|1|0,00|300,00"));
    EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(QLatin1Char('|')).toStdString();
}

TEST_P(ConsultaRazaoVideoTest, ACreditAccountReadsByItsNatureAndSignsFollowThePresentation)
{
    ScreenDriver d;
    // With this choice of signs a credit balance is shown by a trailing C instead of a minus.
    TfrConsultaRazaoVideo *r = abre(d, kReceita, kReceita, [](TfrRazaoVideo *t) { t->rgSinais->SetItemIndex(3); });
    ASSERT_NE(r, nullptr);
    // Revenue: credits 650,00 in January; balance read as credit.
    EXPECT_EQ(totais(r), QStringLiteral("0,00|650,00|650,00C|2|0,00|650,00C"));
    const int cSaldo = r->grGrid->GetColunaPorNome(QStringLiteral("BDSALDO"));
    // The second credit of 150 takes 500 to 650. A zero carries no letter, as the opening balance
    // in the totals above shows.
    EXPECT_EQ(r->grGrid->TextoCelula(0, cSaldo), QStringLiteral("500,00C"));
    EXPECT_EQ(r->grGrid->TextoCelula(1, cSaldo), QStringLiteral("650,00C"));
}

TEST_P(ConsultaRazaoVideoTest, APeriodWithoutMovementShowsOneNodeAndNothingToPrintOrEdit)
{
    ScreenDriver d;
    // An account without movement still opens the ledger, with a single node that carries a notice
    // instead of an account.
    TfrConsultaRazaoVideo *r = abre(d, kCapital, kCapital);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->tvGrupos->topLevelItemCount(), 1);
    EXPECT_EQ(r->tvGrupos->topLevelItem(0)->text(0), QStringLiteral("Sem movimento no período"));
    EXPECT_EQ(r->tvGrupos->currentItem(), r->tvGrupos->topLevelItem(0));
    EXPECT_FALSE(r->grGrid->isEnabled());
    EXPECT_FALSE(r->spImpressora->isEnabled());
    EXPECT_EQ(totais(r), QStringLiteral("0,00|0,00|0,00|0|0,00|0,00"));
    // Called directly, which reaches the method's own check for an empty ledger: it answers with a
    // message and opens no entry.
    r->spEditarClick();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Nenhum dado a ser impresso.")});
}

TEST_P(ConsultaRazaoVideoTest, OneReconciliationKindNamesTheCaption)
{
    // Marks Caixa's side of two entries before the ledger is opened: E1 is reconciled on its
    // credit and E2 is pending on its debit.
    conciliacaoDoCaixa();
    ScreenDriver d;
    TfrConsultaRazaoVideo *r = abre(d, kCaixa, kCaixa, [](TfrRazaoVideo *t) { t->ckConciliados->setChecked(true); });
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->windowTitle(), QStringLiteral("Razão em vídeo - Lançamentos conciliados"));
    // Of the three rows only the reconciled E1 remains, and its balance still starts from the
    // opening: 1.000 - 300 = 700.
    EXPECT_EQ(linhas(r), QStringList{QStringLiteral("%1||300,00|700,00").arg(e1)});
    EXPECT_EQ(totaisConc(r), QStringLiteral("0,00|300,00|-300,00|1"));
}

TEST_P(ConsultaRazaoVideoTest, CostCentreDetailKeepsTheApportionedSidesAndShowsTheirSplit)
{
    {
        // Rent (E3) is apportioned to centre 1; the detail grid shows its split.
        ScreenDriver d;
        // click() is used because it also emits clicked, as a user's click would, whereas
        // setChecked emits only toggled.
        TfrConsultaRazaoVideo *r = abre(d, kAluguel, kAluguel, [](TfrRazaoVideo *t) { t->ckCC->click(); });
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->pnDetalhe->isVisibleTo(r));
        EXPECT_EQ(linhas(r), QStringList{QStringLiteral("%1|200,00||200,00").arg(e3)});
        ClientDataSet &cc = r->FRazaoDAODetalhe->DataSet();
        ASSERT_EQ(cc.VisibleCount(), 1);
        EXPECT_EQ(cc.FN("BDCODTPCC").AsInteger(), 1);
        // The split is a single row, so centre 1 carries the whole rent: 20000 cents are the
        // 200,00 of E3.
        EXPECT_EQ(cc.FN("BDVALOR").AsCurrency(), Currency::fromCents(20000));
    }
    {
        // Caixa's sides have no split: none is left, unless those are asked for.
        ScreenDriver d;
        TfrConsultaRazaoVideo *r = abre(d, kCaixa, kCaixa, [](TfrRazaoVideo *t) { t->ckCC->click(); });
        ASSERT_NE(r, nullptr);
        // Asking for cost centres drops every row without a split, which for Caixa is all of them.
        EXPECT_EQ(r->tvGrupos->topLevelItem(0)->text(0), QStringLiteral("Sem movimento no período"));
    }
    // The two openings above sit in their own blocks, so their drivers and screens are gone before
    // this one opens.
    ScreenDriver d;
    TfrConsultaRazaoVideo *r = abre(d, kCaixa, kCaixa, [](TfrRazaoVideo *t) {
        t->ckCC->click();
        t->ckLancamentoSemCC->setChecked(true);
    });
    ASSERT_NE(r, nullptr);
    // Including entries without a cost centre brings back Caixa's three rows and full totals,
    // while the detail grid has nothing to show for them.
    EXPECT_EQ(totais(r), QStringLiteral("500,00|500,00|0,00|3|1.000,00|1.000,00"));
    EXPECT_EQ(r->FRazaoDAODetalhe->DataSet().VisibleCount(), 0);
}

// --- reconciliation marks ----------------------------------------------------------------------------------------------

TEST_P(ConsultaRazaoVideoTest, TickingARowStoresItsSideAndMovesOn)
{
    conciliacaoDoCaixa();
    ScreenDriver d;
    TfrConsultaRazaoVideo *r = abre(d, kCaixa, kCaixa);
    ASSERT_NE(r, nullptr);
    // Only E1 counts as reconciled; the pending E2 is in none of these figures.
    EXPECT_EQ(totaisConc(r), QStringLiteral("0,00|300,00|-300,00|1"));

    // Another column: nothing changes, the cursor moves on.
    linha(r, 3);
    // With the key column current, both the single mark and the mark for all rows must leave the
    // table untouched.
    r->grGrid->SetSelectedIndex(r->grGrid->GetColunaPorNome(QStringLiteral("BDCHAVE")));
    r->setStatusConciliacao(QString(), false);
    r->setSelecao(TSelecaoRazao::Todos);
    EXPECT_EQ(flag(e3, "BDCONCC"), QStringLiteral("FALSE"));

    // E3's credit on Caixa: ticked, stored on the credit side.
    colunaConciliado(r);
    // The row is set again because the calls above may have moved the cursor.
    linha(r, 3);
    r->setStatusConciliacao(QString(), true);
    // An entry has one mark per side. E3 credits Caixa, so its credit mark is set and its debit
    // mark, which belongs to the rent account, stays off.
    EXPECT_EQ(flag(e3, "BDCONCC"), QStringLiteral("TRUE"));
    EXPECT_EQ(flag(e3, "BDCONCD"), QStringLiteral("FALSE"));
    // E3's 200 joins E1's 300 on the credit side, and the count goes from 1 to 2.
    EXPECT_EQ(totaisConc(r), QStringLiteral("0,00|500,00|-500,00|2"));
    // Record 3 is grid row 2. Image 0 is the ticked mark, and image 2, checked below, is the
    // pending one.
    EXPECT_EQ(r->grGrid->ImagemCelula(2, r->grGrid->GetColunaPorNome(QStringLiteral("BDCONCILIADO"))), 0);

    // E2 is pending on its debit: asked first; No leaves row and cursor.
    linha(r, 2);
    EXPECT_EQ(r->grGrid->ImagemCelula(1, r->grGrid->GetColunaPorNome(QStringLiteral("BDCONCILIADO"))), 2);
    // Answers are queued before the call that asks, because the question is asked and answered
    // inside it.
    d.answer(mrNo);
    r->setStatusConciliacao(QString(), true);
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Lançamento com conciliação pendente, deseja alterá-lo?")});
    EXPECT_EQ(flag(e2, "BDCONCD"), QStringLiteral("FALSE"));
    // A refused mark keeps the cursor on the row, whereas an accepted one moves it on, as the end
    // of the test checks.
    EXPECT_EQ(r->FRazaoDAO->DataSet().GetRecNo(), 2);
    // Yes ticks it, and the pending mark of that side goes.
    d.answer(mrYes);
    r->setStatusConciliacao(QString(), true);
    d.takeMessages();
    EXPECT_EQ(flag(e2, "BDCONCD"), QStringLiteral("TRUE"));
    // The pending mark is a column of its own, so it is checked apart from the debit flag.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCONCILIACAOPENDENTE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? "
                                                 "AND BDCHAVE = ?"),
                          {kEmpresa, e2})
                  .toInt(),
              0);
    // E2 adds its 500 to the debits, which now balance the 300 + 200 of credits over all three
    // rows.
    EXPECT_EQ(totaisConc(r), QStringLiteral("500,00|500,00|0,00|3"));
    EXPECT_EQ(r->FRazaoDAO->DataSet().GetRecNo(), 3) << "moved to the next row";
}

TEST_P(ConsultaRazaoVideoTest, TheSelectionMenuTicksTheNodesRowsInOneGo)
{
    // No marks are prepared here, so nothing is pending and the menu has no reason to ask. The
    // empty message list at the end relies on that.
    ScreenDriver d;
    TfrConsultaRazaoVideo *r = abre(d, kCaixa, kCaixa);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->pmSelecao, nullptr);
    EXPECT_EQ(r->grGrid->contextMenuPolicy(), Qt::CustomContextMenu);
    QStringList itens;
    for (QAction *a : r->pmSelecao->actions())
        itens << a->text();
    // The order matters as well as the texts, because the actions are compared as a list.
    EXPECT_EQ(itens, (QStringList{QStringLiteral("» Selecionar todos"), QStringLiteral("» Tirar seleção de todos"),
                                  QStringLiteral("» Inverter seleção"), QStringLiteral("» Selecionar todos acima"),
                                  QStringLiteral("» Tirar seleção de todos acima"),
                                  QStringLiteral("» Selecionar todos abaixo"),
                                  QStringLiteral("» Tirar seleção de todos abaixo")}));
    colunaConciliado(r);
    linha(r, 2);
    // "Below" includes the current row: from row 2 it marks E2 and E3 and leaves E1 alone.
    r->miSelecionarTodosAbaixo->trigger();
    EXPECT_EQ(flag(e1, "BDCONCC"), QStringLiteral("FALSE"));
    EXPECT_EQ(flag(e2, "BDCONCD"), QStringLiteral("TRUE"));
    EXPECT_EQ(flag(e3, "BDCONCC"), QStringLiteral("TRUE"));
    // Marked so far are E2's debit of 500 and E3's credit of 200, a difference of 300 over two
    // rows.
    EXPECT_EQ(totaisConc(r), QStringLiteral("500,00|200,00|300,00|2"));
    r->miSelecinarTodos->trigger();
    EXPECT_EQ(flag(e1, "BDCONCC"), QStringLiteral("TRUE"));
    EXPECT_EQ(flag(e1, "BDCONCD"), QStringLiteral("FALSE")) << "the bank's side is not this ledger's";
    // E1 adds its 300 to the credits. The two rows already marked stay marked, since this choice
    // sets marks and does not invert them.
    EXPECT_EQ(totaisConc(r), QStringLiteral("500,00|500,00|0,00|3"));
    EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(QLatin1Char('|')).toStdString();
}

// --- editing, deleting and printing ---------------------------------------------------------------------------------

TEST_P(ConsultaRazaoVideoTest, DeletingChecksTheEntryAndRefreshesTheLedger)
{
    // Turns E3 into an integration entry, which the ledger refuses to delete. It is done before
    // opening so that the ledger reads the changed type.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTIPOLAN = 100 WHERE BDCODEMP = ? AND BDCHAVE = ?"),
              {kEmpresa, e3});
    ScreenDriver d;
    TfrConsultaRazaoVideo *r = abre(d, kCaixa, kCaixa);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->spExcluir->isEnabled());
    linha(r, 3);
    r->spExcluirClick();
    // The refusal comes alone: the type is checked before any confirmation is asked.
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Este lançamento é de integração, e não pode ser excluído.")});

    // E2 goes: asked, deleted, the view refreshed on the same account.
    linha(r, 2);
    // Two answers for two questions, used in order: first the deletion, then the refresh. Without
    // the second the ledger would not be read again.
    d.answer(mrYes);
    d.answer(mrYes);
    r->spExcluirClick();
    EXPECT_EQ(d.takeMessages(), (QStringList{QStringLiteral("Confirma a exclusão do registro selecionado?"),
                                             QStringLiteral("Atualizar a visualização do razão em vídeo?")}));
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND "
                                                 "BDCHAVE = ?"),
                          {kEmpresa, e2})
                  .toInt(),
              0);
    // Without E2's debit only 300 + 200 of credits remain, so 1.000 - 500 = 500 over two rows.
    EXPECT_EQ(totais(r), QStringLiteral("0,00|500,00|-500,00|2|1.000,00|500,00"));
    EXPECT_TRUE(r->tvGrupos->currentItem()->text(0).startsWith(QStringLiteral("10")));
}

TEST_P(ConsultaRazaoVideoTest, EditingOpensTheEntryOfTheRowAndItsCloseOffersTheRefresh)
{
    ScreenDriver d;
    TfrConsultaRazaoVideo *r = abre(d, kCaixa, kCaixa);
    ASSERT_NE(r, nullptr);
    linha(r, 2);
    r->spEditarClick();
    // True while the entry screen is open and false again after it closes, as checked further
    // down.
    EXPECT_TRUE(r->FAbriuTelaLancamentos);
    auto *lanc = r->findChild<TfrLancamento *>();
    ASSERT_NE(lanc, nullptr) << d.messages().join(QLatin1Char('|')).toStdString();
    // The list given to the entry screen starts with the ledger's own manager, which is how
    // closing that screen reaches the ledger.
    EXPECT_EQ(r->FListObj.Obj(0), r->FRazaoDAO);
    EXPECT_EQ(lanc->edCHAVE->text().toLongLong(), e2);
    // Closing the entry screen reloads the ledger's manager, which first
    // offers the refresh.
    d.answer(mrYes);
    lanc->close();
    ScreenDriver::processEvents();
    EXPECT_TRUE(d.takeMessages().contains(QStringLiteral("Atualizar a visualização do razão em vídeo?")));
    EXPECT_FALSE(r->FAbriuTelaLancamentos);
    // Nothing was edited, so the refresh must bring back the same totals.
    EXPECT_EQ(totais(r), QStringLiteral("500,00|500,00|0,00|3|1.000,00|1.000,00"));
}

TEST_P(ConsultaRazaoVideoTest, PrintingFillsTheLedgerPrintOrItsReconciliationVariant)
{
    {
        ScreenDriver d;
        // From a synthetic account, so the print keeps the range (an analytic
        // first account narrows the print to itself).
        TfrConsultaRazaoVideo *r = abre(d, kDisponivel, kBanco);
        ASSERT_NE(r, nullptr);
        // The range starts at the synthetic account, but it gets no node of its own; only Caixa
        // and Banco do.
        EXPECT_EQ(r->tvGrupos->topLevelItemCount(), 2);
        r->spImpressoraClick();
        auto *p = qobject_cast<TfrRelRazao *>(r->FImpressao.data());
        ASSERT_NE(p, nullptr);
        // The reconciliation print is a kind of ledger print, so the first cast would accept it as
        // well. This second one tells them apart.
        EXPECT_EQ(qobject_cast<TfrRelRazaoConciliacao *>(p), nullptr) << "every kind: the plain print";
        EXPECT_EQ(p->edCODEMP->ValorInteger(), kEmpresa);
        EXPECT_EQ(p->edCODCTAINI->ValorInteger(), kDisponivel);
        EXPECT_EQ(p->edCODCTAFIN->ValorInteger(), kBanco);
        EXPECT_EQ(p->edDatIni->GetData(), QDate(2024, 1, 1));
        EXPECT_EQ(p->edDatFin->GetData(), QDate(2024, 2, 29));
        EXPECT_TRUE(p->edCODCTAINI->isEnabled()) << "unlocked after filling";
        // One click must produce exactly one output in the recorder.
        EXPECT_EQ(saida->saidas().size(), 1u) << d.messages().join(QLatin1Char('|')).toStdString();
    }
    // The marks are made between the two openings, so only the second ledger sees them.
    conciliacaoDoCaixa();
    ScreenDriver d;
    TfrConsultaRazaoVideo *r = abre(d, kCaixa, kCaixa, [](TfrRazaoVideo *t) {
        // With two of the three kinds chosen, the print has to be the variant that can filter by
        // kind, and it must carry over exactly these ticks.
        t->ckConciliados->setChecked(true);
        t->ckPendentes->setChecked(true);
    });
    ASSERT_NE(r, nullptr);
    r->spImpressoraClick();
    auto *c = qobject_cast<TfrRelRazaoConciliacao *>(r->FImpressao.data());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->ckConciliados->isChecked());
    EXPECT_FALSE(c->ckNaoConciliados->isChecked());
    EXPECT_TRUE(c->ckPendentes->isChecked());
}

// --- paging ---------------------------------------------------------------------------------------------------------

TEST_P(ConsultaRazaoVideoTest, ReachingTheEndOfTheKeptRowsReadsTheNextPageWithContinuousBalances)
{
    // Twenty more deposits of 10,00 into the bank in February.
    for (int i = 0; i < 20; ++i)
        lanca(QDate(2024, 2, 1 + i), kBanco, kCaixa, "10.00", QStringLiteral("Depósito %1").arg(i));
    ScreenDriver d;
    TfrConsultaRazaoVideo *r = abre(d, kBanco, kBanco);
    ASSERT_NE(r, nullptr);
    // Five rows a page and two pages kept mean that at most ten of the 21 rows are held at once.
    r->Fonte()->SetTamanhoPagina(5);
    r->Fonte()->SetPaginasMantidas(2);
    // Selecting the account again reads it with the new page size; the ledger was opened with the
    // former one.
    r->SelecionaNodo(nodo(r, QStringLiteral("11")));
    ClientDataSet &ds = r->FRazaoDAO->DataSet();
    ASSERT_EQ(ds.VisibleCount(), 5);
    QStringList saldos;
    const int cSaldo = r->grGrid->GetColunaPorNome(QStringLiteral("BDSALDO"));
    // Walk down row by row as the arrow keys do.
    QString ultimo;
    // The limit only stops a walk that never reaches the end. The way out is the break below.
    for (int passo = 0; passo < 40; ++passo) {
        // The record number counts from 1 and grid rows from 0, hence the minus one.
        const QString s = r->grGrid->TextoCelula(ds.GetRecNo() - 1, cSaldo);
        // Each deposit changes the balance, so an equal text means the same row is still current
        // and it is not noted twice.
        if (s != ultimo)
            saldos << s;
        ultimo = s;
        // Being on the last held row is not the end, since another page may follow. Only together
        // with NoFim is the account finished.
        if (ds.GetRecNo() >= ds.VisibleCount() && r->Fonte()->NoFim())
            break;
        // The record number, taken as a grid row, already points at the next row, because one
        // counts from 1 and the other from 0.
        r->grGrid->setCurrentIndex(r->grGrid->model()->index(ds.GetRecNo(), cSaldo));
    }
    EXPECT_LE(ds.VisibleCount(), 10) << "two pages kept";
    // One balance per row, with none skipped or repeated where pages meet.
    ASSERT_EQ(saldos.size(), 21);
    EXPECT_EQ(saldos.front(), QStringLiteral("300,00"));
    EXPECT_EQ(saldos.back(), QStringLiteral("500,00"));
    // The totals cover all 21 rows, 300 + 20 x 10 = 500, although no more than ten are in the
    // dataset.
    EXPECT_EQ(totais(r), QStringLiteral("500,00|0,00|500,00|21|0,00|500,00"));
}

ZORV_ON_EACH_BACKEND(ConsultaRazaoVideoTest);

} // namespace
} // namespace zorv::test
