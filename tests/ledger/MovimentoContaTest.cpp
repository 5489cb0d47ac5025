// The movement and balance inquiries of one account: the monthly and daily
// movement managers and their screens, the period balance and the balance
// calculator, over the hand-worked company of LedgerFixture plus a year-end
// closing of the revenue (31/12/2024, of the closing type, D Receita C Capital 650,00).
//
// Caixa (10): 15/12/2023 D 1.000,00; 05/01/2024 C 300,00; 20/01/2024 D 500,00;
// 10/02/2024 C 200,00. Banco (11): 05/01/2024 D 300,00. Signed debit minus
// credit: Caixa closes 2023 at 1.000,00, January 2024 at 1.200,00 and
// February at 1.000,00; Disponível (3) sums both.

#include "tests/ledger/LedgerFixture.h"

#include "entries/uLancamento.h"
#include "ledger/uConsultaSaldos.h"
#include "ledger/uConsultaSaldosMensal.h"
#include "ledger/uConsultaSaldosPadrao.h"
#include "ledger/uRelConsultaMovimentoDiario.h"
#include "ledger/uRelConsultaMovimentoMensal.h"
#include "ledger/uRelConsultaSaldo.h"
#include "platform/accounting/MovimentoConta.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TSaldosDAO.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/accounting/uSP_Retorna_Saldo.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>
#include <QTreeWidgetItem>

namespace zorv::test {

namespace {

// Parses database text, where both "650.00" and "1000" are valid, so figures are compared as
// Currency. Texts shown on a screen are compared as formatted strings instead, such as "1.000,00".
Currency reais(const char *v) { return *Currency::tryParseDb(QString::fromLatin1(v)); }

// Extends the ledger fixture with the inquiry screens and a year-end closing, so each test starts
// from the five entries of LedgerFixture plus that one.
class MovimentoContaTest : public LedgerFixture {
protected:
    // The base runs first because the closing posted at the end needs its company, accounts and
    // connection.
    void SetUp() override
    {
        LedgerFixture::SetUp();
        auto &reg = ClassRegistry::instance();
        // Pairs each screen's class name with the function that registers it. The list in TearDown
        // must name the same classes, or a screen registered here would stay registered.
        const std::pair<const char *, void (*)()> unidades[] = {
            {"TfrRelConsultaMovimentoMensal", &uRelConsultaMovimentoMensal_Initialization},
            {"TfrRelConsultaMovimentoDiario", &uRelConsultaMovimentoDiario_Initialization},
            {"TfrRelConsultaSaldo", &uRelConsultaSaldo_Initialization},
            {"TfrConsultaSaldos", &uConsultaSaldos_Initialization},
            {"TfrConsultaSaldosMensal", &uConsultaSaldosMensal_Initialization},
            {"TfrLancamento", &uLancamento_Initialization}};
        // Only classes still absent are registered, and their names are remembered. A screen that
        // something else registered earlier is left for its owner to remove.
        for (const auto &[nome, inicia] : unidades)
            if (!reg.isRegistered(QString::fromLatin1(nome))) {
                inicia();
                m_registrados << QString::fromLatin1(nome);
            }
        // The year-end closing of the revenue.
        TLancamentoMGR mgr(nullptr);
        // 650.00 is the whole revenue of the year, 500.00 from E2 plus 150.00 from E4. The debit
        // brings Receita to zero and the credit takes Capital from 1.000,00 to 1.650,00. A further
        // revenue entry in 2024 would break the tests that expect zero.
        Lancamento l;
        l.empresa = kEmpresa;
        l.data = QDate(2024, 12, 31);
        l.debito = kReceita;
        l.credito = kCapital;
        l.valor = reais("650.00");
        // The entry's type is what lets a query leave closings out. Posted with an ordinary type,
        // it would still count in the cases that expect Capital without the 650.00.
        l.tipoLancamento = TTiposLancamentos::getCodigoTipoLancamento(tlZeramento);
        l.complemento = QStringLiteral("Zeramento");
        mgr.Lancar(l);
    }
    // Undoes the registrations first, then lets the base check the balances, closing included, and
    // release the database.
    void TearDown() override
    {
        const std::pair<const char *, void (*)()> finais[] = {
            {"TfrRelConsultaMovimentoMensal", &uRelConsultaMovimentoMensal_Finalization},
            {"TfrRelConsultaMovimentoDiario", &uRelConsultaMovimentoDiario_Finalization},
            {"TfrRelConsultaSaldo", &uRelConsultaSaldo_Finalization},
            {"TfrConsultaSaldos", &uConsultaSaldos_Finalization},
            {"TfrConsultaSaldosMensal", &uConsultaSaldosMensal_Finalization},
            {"TfrLancamento", &uLancamento_Finalization}};
        // Finalizes only what this instance registered, so classes found already present in SetUp
        // survive the test.
        for (const auto &[nome, fim] : finais)
            if (m_registrados.contains(QString::fromLatin1(nome)))
                fim();
        LedgerFixture::TearDown();
    }

    // Reads from the current row, so the caller must have placed the dataset with First, Next or
    // Last beforehand.
    static Currency campo(ClientDataSet &ds, const QString &nome) { return ds.FN(nome).AsCurrency(); }

    // The monthly screen on company 1 (left with Tab) for the years given.
    TfrRelConsultaMovimentoMensal *abreMensal(ScreenDriver &d, int anoIni, int anoFim)
    {
        // The company is typed through the driver, while the years are set directly as 1 January
        // dates. The account is left to the caller, which must fill it before expecting figures.
        auto *t = d.open<TfrRelConsultaMovimentoMensal>(QStringLiteral("TfrRelConsultaMovimentoMensal"));
        d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
        t->edAnoInicial->SetData(QDate(anoIni, 1, 1));
        t->edAnoFinal->SetData(QDate(anoFim, 1, 1));
        return t;
    }

    // Names of the classes registered by this instance's SetUp; the test framework makes a new
    // instance for each test, so it starts empty.
    QStringList m_registrados;
};

// --- the managers ---------------------------------------------------------------------------------------------------

// One row per year; each month's balance is the one before plus its movement,
// and each year opens on the balance the previous one closed with.
TEST_P(MovimentoContaTest, MonthlyMovementChainsMonthsAndYears)
{
    // Created without an owner, so the unique_ptr is what frees the manager.
    std::unique_ptr<TContasPlanosMGR> mgr(TContasPlanosMGR::CreateMgr(nullptr));
    // Asks for company 1 without cost centres, from 2023 to 2024, with closings counted and no
    // participant.
    ASSERT_TRUE(mgr->getRetornaMovimentoMensal(nullptr, QStringLiteral("1"), kCaixa, QString(), 2023, 2024, 1, 1, 0));
    ClientDataSet &ds = mgr->DataSet();
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.First();
    EXPECT_EQ(ds.FN("bdano").AsInteger(), 2023);
    // The only entry of 2023 is E0 on 15 December, so the opening and the November balance are
    // zero and the 1.000,00 first shows in month 12.
    EXPECT_EQ(campo(ds, "bdsalant"), Currency());
    EXPECT_EQ(campo(ds, "bddeb12"), reais("1000"));
    EXPECT_EQ(campo(ds, "bdsal11"), Currency());
    EXPECT_EQ(campo(ds, "bdsal12"), reais("1000"));
    EXPECT_EQ(campo(ds, "bdsaltotatu"), reais("1000"));
    ds.Next();
    EXPECT_EQ(ds.FN("bdano").AsInteger(), 2024);
    // The opening keeps its two sides apart: the 1.000,00 debited in 2023 and no credit, whose
    // difference is the opening balance.
    EXPECT_EQ(campo(ds, "bddebant"), reais("1000"));
    EXPECT_EQ(campo(ds, "bdcreant"), Currency());
    EXPECT_EQ(campo(ds, "bdsalant"), reais("1000"));
    // January is 1000 + 500 - 300 = 1200 and February 1200 - 200 = 1000. March and December have
    // no entries for Caixa and repeat that balance, which shows that empty months are filled in
    // rather than left at zero.
    const struct {
        const char *mes;
        const char *deb, *cre, *mov, *sal;
    } meses[] = {{"01", "500", "300", "200", "1200"}, {"02", "0", "200", "-200", "1000"}, {"03", "0", "0", "0", "1000"},
                 {"12", "0", "0", "0", "1000"}};
    for (const auto &m : meses) {
        const QString mm = QString::fromLatin1(m.mes);
        EXPECT_EQ(campo(ds, QStringLiteral("bddeb") + mm), reais(m.deb)) << m.mes;
        EXPECT_EQ(campo(ds, QStringLiteral("bdcre") + mm), reais(m.cre)) << m.mes;
        EXPECT_EQ(campo(ds, QStringLiteral("bdmov") + mm), reais(m.mov)) << m.mes;
        EXPECT_EQ(campo(ds, QStringLiteral("bdsal") + mm), reais(m.sal)) << m.mes;
    }
    // These totals cover the movement of the year without the opening: 500 debited against 300 +
    // 200 credited gives zero, while the final balance still includes the 1000 brought forward.
    EXPECT_EQ(campo(ds, "bdsaltotdeb"), reais("500"));
    EXPECT_EQ(campo(ds, "bdsaltotcre"), reais("500"));
    EXPECT_EQ(campo(ds, "bdsaltotmov"), Currency());
    EXPECT_EQ(campo(ds, "bdsaltotatu"), reais("1000"));
}

// What narrows the movement: a synthetic account sums its analytic ones, a
// credit-natured account keeps the debit-minus-credit sign, a participant,
// a cost centre, and the closings left out of the movement only.
TEST_P(MovimentoContaTest, MonthlyMovementFilters)
{
    std::unique_ptr<TContasPlanosMGR> mgr(TContasPlanosMGR::CreateMgr(nullptr));
    ClientDataSet &ds = mgr->DataSet();
    // With zeramento 1 the closings count, with 0 they don't. Disponível sums Caixa and Banco:
    // January debits are 500 + 300 = 800 and the balance is 1200 + 300 = 1500. Clientes lies
    // outside it, under 1.1.02. Receita ends at -500 - 150 + 650 = 0, or at -650 without the
    // closing. Only E3's debit was apportioned, so centre 1 finds 200 on rent but nothing on the
    // cash side of the same entry, and nothing on Clientes.
    const struct {
        const char *caso;
        int conta;
        const char *centros;
        int zeramento, participante;
        const char *campo, *esperado;
    } casos[] = {
        {"synthetic January debits", kDisponivel, "", 1, 0, "bddeb01", "800"},
        {"synthetic January balance", kDisponivel, "", 1, 0, "bdsal01", "1500"},
        {"capital opening, credit side", kCapital, "", 1, 0, "bdsalant", "-1000"},
        {"capital closing credited", kCapital, "", 1, 0, "bdcre12", "650"},
        {"capital without the closing", kCapital, "", 0, 0, "bdcre12", "0"},
        {"revenue closed to zero", kReceita, "", 1, 0, "bdsaltotatu", "0"},
        {"revenue with closings left out", kReceita, "", 0, 0, "bdsaltotatu", "-650"},
        {"participant 100", kClientes, "", 1, kAlfa, "bddeb01", "150"},
        {"participant 300", kClientes, "", 1, kExport, "bddeb01", "0"},
        {"cost centre 1 on rent", kAluguel, "1", 1, 0, "bddeb02", "200"},
        {"cost centre 1 on cash", kCaixa, "1", 1, 0, "bdcre02", "0"},
        {"cost centre and participant", kClientes, "1", 1, kAlfa, "bddeb01", "0"},
    };
    for (const auto &c : casos) {
        // The same dataset is refilled by each call, so ds stays valid through the loop. Asking
        // for 2024 alone gives one row, which is why no First is needed before reading.
        ASSERT_TRUE(mgr->getRetornaMovimentoMensal(nullptr, QStringLiteral("1"), c.conta, QString::fromLatin1(c.centros),
                                                   2024, 2024, c.zeramento, 1, c.participante))
            << c.caso;
        EXPECT_EQ(campo(ds, QString::fromLatin1(c.campo)), reais(c.esperado)) << c.caso;
    }
    // A reversed range, an unknown account: no rows. A list that is not one is refused.
    EXPECT_FALSE(mgr->getRetornaMovimentoMensal(nullptr, QStringLiteral("1"), kCaixa, QString(), 2025, 2024, 1, 1, 0));
    // An account that doesn't exist is reported like an empty result, by returning false.
    EXPECT_FALSE(mgr->getRetornaMovimentoMensal(nullptr, QStringLiteral("1"), 9999, QString(), 2024, 2024, 1, 1, 0));
    // Two companies in the text are an error of the caller and throw, unlike a query that merely
    // finds nothing.
    EXPECT_THROW(mgr->getRetornaMovimentoMensal(nullptr, QStringLiteral("1;2"), kCaixa, QString(), 2024, 2024, 1, 1, 0),
                 EMovimentoConta);
}

// The daily rows: the opening from the kept balances (a December of the
// year before), the days from the entries, only days with movement or all.
TEST_P(MovimentoContaTest, DailyMovementFromTheKeptOpening)
{
    std::unique_ptr<TContasPlanosMGR> mgr(TContasPlanosMGR::CreateMgr(nullptr));
    ClientDataSet &ds = mgr->DataSet();
    // The flag set to true keeps only days with movement. January then has two rows, the 5th and
    // the 20th.
    ASSERT_TRUE(mgr->getRetornaMovimentoDiario(nullptr, QStringLiteral("1"), kCaixa, QDate(2024, 1, 1),
                                               QDate(2024, 1, 31), 1, true, 0));
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.First();
    // The opening columns come from E0 alone, which was posted in December 2023.
    EXPECT_EQ(campo(ds, "debant"), reais("1000"));
    EXPECT_EQ(campo(ds, "salant"), reais("1000"));
    EXPECT_EQ(ds.FN("data").AsDate(), QDate(2024, 1, 5));
    EXPECT_EQ(campo(ds, "cre"), reais("300"));
    // The balance runs from row to row: 1000 - 300 = 700 on the 5th, then 700 + 500 = 1200 on the
    // 20th.
    EXPECT_EQ(campo(ds, "sal"), reais("700"));
    ds.Next();
    EXPECT_EQ(ds.FN("data").AsDate(), QDate(2024, 1, 20));
    EXPECT_EQ(campo(ds, "sal"), reais("1200"));

    // From the middle of a month: its earlier days join the opening.
    ASSERT_TRUE(mgr->getRetornaMovimentoDiario(nullptr, QStringLiteral("1"), kCaixa, QDate(2024, 1, 10),
                                               QDate(2024, 2, 29), 1, false, 0));
    // Every day gets a row: 22 from 10 to 31 January and 29 in February, as 2024 is a leap year.
    EXPECT_EQ(ds.RecordCount(), 51);
    ds.First();
    // E1 of 5 January lies before the period but in the same month, so its 300 moves into the
    // opening credits and the opening balance falls to 1000 - 300 = 700.
    EXPECT_EQ(campo(ds, "creant"), reais("300"));
    EXPECT_EQ(campo(ds, "salant"), reais("700"));
    ds.Last();
    EXPECT_EQ(ds.FN("data").AsDate(), QDate(2024, 2, 29));
    // From 700, E2 adds 500 and E3 takes 200. No entry falls on the 29th itself, so this row
    // carries the balance forward.
    EXPECT_EQ(campo(ds, "sal"), reais("1000"));

    // Only days with movement and none: nothing to show.
    EXPECT_FALSE(mgr->getRetornaMovimentoDiario(nullptr, QStringLiteral("1"), kCaixa, QDate(2024, 3, 1),
                                                QDate(2024, 3, 31), 1, true, 0));
    // A reversed period has no days, so the answer is false even when days without movement are
    // asked for.
    EXPECT_FALSE(mgr->getRetornaMovimentoDiario(nullptr, QStringLiteral("1"), kCaixa, QDate(2024, 3, 1),
                                                QDate(2024, 2, 1), 1, false, 0));
}

// The period balance from 31/12 of one year to 31/01 of the next, through
// the balance procedure and through the calculator; both in the account's
// own sign.
TEST_P(MovimentoContaTest, PeriodBalanceAcrossAYearEnd)
{
    TSP_Retorna_Saldo sp;
    sp.SetConnection(&conn());
    // The period starts on 31 December, after E0 of the 15th, so that entry belongs to the
    // opening. Inside the period fall E2's debit of 500 and E1's credit of 300: 1000 + 500 - 300 =
    // 1200.
    sp.ExecutarSQL(QStringLiteral("1"), kCaixa, QStringLiteral("2023-12-31"), QStringLiteral("2024-01-31"), 1);
    EXPECT_EQ(sp.GetSaldoAnterior(), reais("1000"));
    EXPECT_EQ(sp.GetDebito(), reais("500"));
    EXPECT_EQ(sp.GetCredito(), reais("300"));
    EXPECT_EQ(sp.GetSaldoAtual(), reais("1200"));
    EXPECT_EQ(sp.GetMovimento(), reais("200"));
    // Capital, credit-natured: the closing counts unless it is ignored.
    sp.ExecutarSQL(QStringLiteral("1"), kCapital, QStringLiteral("2024-12-01"), QStringLiteral("2024-12-31"), 1);
    // Here a credit balance of a credit-natured account is positive: 1000 before December and 1000
    // + 650 = 1650 after the closing. The monthly manager shows the same opening as -1000.
    EXPECT_EQ(sp.GetSaldoAnterior(), reais("1000"));
    EXPECT_EQ(sp.GetSaldoAtual(), reais("1650"));
    // The last argument leaves the closing out, so December has no credit and the balance stays at
    // 1000.
    sp.ExecutarSQL(QStringLiteral("1"), kCapital, QStringLiteral("2024-12-01"), QStringLiteral("2024-12-31"), 1, true);
    EXPECT_EQ(sp.GetCredito(), Currency());
    EXPECT_EQ(sp.GetSaldoAtual(), reais("1000"));

    // The calculator takes its filters through setters and holds figures only after CalculaSaldos.
    // The same account and period as in the first procedure call must give the same four figures.
    TSaldosDAO saldos;
    saldos.SetConnection(&conn());
    saldos.SetCodEmp(kEmpresa);
    saldos.SetConta(kCaixa);
    saldos.SetDataInicial(QStringLiteral("2023-12-31"));
    saldos.SetDataFinal(QStringLiteral("2024-01-31"));
    saldos.CalculaSaldos();
    EXPECT_EQ(saldos.GetSaldoAnterior(), reais("1000"));
    EXPECT_EQ(saldos.GetSaldoDebito(), reais("500"));
    EXPECT_EQ(saldos.GetSaldoCredito(), reais("300"));
    EXPECT_EQ(saldos.GetSaldoAtual(), reais("1200"));
    // The final date is now one day before the initial one. The calculation throws and the earlier
    // 1200 is reset to zero, so code that catches the error can't go on showing a balance of
    // another period.
    saldos.SetDataFinal(QStringLiteral("2023-12-30"));
    EXPECT_THROW(saldos.CalculaSaldos(), EMovimentoConta);
    EXPECT_EQ(saldos.GetSaldoAtual(), Currency()) << "a refused period leaves no old figures";
}

// --- the monthly screen ------------------------------------------------------------------------------------------------

// F8 on the entry screen's debit account opens the monthly movement of that
// account for the entry's year, at once.
TEST_P(MovimentoContaTest, F8OnTheEntryScreenOpensTheMonthlyMovementOfTheEntrysYear)
{
    ScreenDriver d;
    auto *lancamento = d.exibe(new TfrLancamento);
    lancamento->edCODEMP->SetValorInteger(kEmpresa);
    // The company is set by code instead of being typed, so its validation is called explicitly.
    lancamento->edCODEMP->Validar();
    lancamento->dtDATA->SetData(QDate(2024, 2, 10));
    lancamento->edDebito->SetValorInteger(kCaixa);
    // F8 acts on the account edit that has the focus, so the focus must be on the debit account
    // before the key is sent.
    d.focus(QStringLiteral("edDebito"));
    d.key(Qt::Key_F8);
    // The driver has to move to the screen F8 opened before that screen can be inspected. If
    // nothing opened, the cast gives null and the assertion prints the messages the driver
    // collected.
    QWidget *w = d.switchTo(QStringLiteral("TfrRelConsultaMovimentoMensal"));
    auto *tela = qobject_cast<TfrRelConsultaMovimentoMensal *>(w);
    ASSERT_NE(tela, nullptr) << d.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(tela->edCODEMP->ValorInteger(), kEmpresa);
    EXPECT_EQ(tela->edCODCTA->ValorInteger(), kCaixa);
    // Both years come from the entry's date, 10/02/2024, so the range is that single year.
    EXPECT_EQ(tela->edAnoInicial->GetData_Ano(), 2024);
    EXPECT_EQ(tela->edAnoFinal->GetData_Ano(), 2024);
    EXPECT_EQ(tela->edAno->text(), QStringLiteral("2024"));
    // Figures are already there with no further key pressed, which shows that the query ran on
    // opening. January closes at 1.200,00, February moves -200,00 and the year ends at 1.000,00.
    EXPECT_EQ(tela->edSalAnt->text(), QStringLiteral("1.000,00"));
    EXPECT_EQ(tela->findChild<QLabel *>(QStringLiteral("edVlr01"))->text(), QStringLiteral("1.200,00"));
    EXPECT_EQ(tela->findChild<QLabel *>(QStringLiteral("edMov02"))->text(), QStringLiteral("-200,00"));
    EXPECT_EQ(tela->edVlrTotVlrAtu->text(), QStringLiteral("1.000,00"));
    EXPECT_TRUE(tela->spPreviaImpressao->isEnabled());
    // The casts give the braced list a single element type, without which the loop wouldn't
    // compile for buttons of different classes.
    for (QWidget *b : {static_cast<QWidget *>(tela->spOk), static_cast<QWidget *>(tela->spProximo_Digitacao),
                       static_cast<QWidget *>(tela->spMoeda)})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // The focus waits on the account, ready for another one to be typed.
    EXPECT_EQ(QApplication::focusWidget(), tela->edCODCTA);
    d.screenshot(QStringLiteral("movimento_mensal"), tela);
}

// The year bar: one year disables it; with three, the edge buttons follow
// the current year; a typed year outside the range is refused.
TEST_P(MovimentoContaTest, YearBarStates)
{
    ScreenDriver d;
    auto *t = abreMensal(d, 2024, 2024);
    d.fill(QStringLiteral("edCODCTA"), QString::number(kCaixa));
    d.key(Qt::Key_PageDown);
    EXPECT_EQ(t->edAno->text(), QStringLiteral("2024"));
    // With the first and last year equal there is nowhere to move, so even the year edit is
    // disabled.
    for (QWidget *w : {static_cast<QWidget *>(t->spPrimeiro), static_cast<QWidget *>(t->spAnterior),
                       static_cast<QWidget *>(t->spProximo), static_cast<QWidget *>(t->spUltimo),
                       static_cast<QWidget *>(t->edAno)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // The years are set directly, so the query is run by hand. It shows the first year, 2023,
    // which is why the two backward buttons are off. 2025 has no entries but still counts as a
    // year of the range.
    t->edAnoInicial->SetData(QDate(2023, 1, 1));
    t->edAnoFinal->SetData(QDate(2025, 1, 1));
    t->ConsultaSaldos();
    EXPECT_EQ(t->edAno->text(), QStringLiteral("2023"));
    EXPECT_FALSE(t->spPrimeiro->isEnabled());
    EXPECT_FALSE(t->spAnterior->isEnabled());
    EXPECT_TRUE(t->spProximo->isEnabled());
    EXPECT_TRUE(t->spUltimo->isEnabled());
    // The focus returns to the account edit so that the Ctrl shortcuts are sent from there.
    d.focus(QStringLiteral("edCODCTA"));
    d.key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(t->edAno->text(), QStringLiteral("2024"));
    // 2024 is the middle year of three, so it is possible to move both ways.
    EXPECT_TRUE(t->spAnterior->isEnabled());
    EXPECT_TRUE(t->spProximo->isEnabled());
    EXPECT_EQ(t->edSalAnt->text(), QStringLiteral("1.000,00"));
    // Ctrl+End jumps to 2025, the last year, and the forward buttons go off in turn.
    d.key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(t->edAno->text(), QStringLiteral("2025"));
    EXPECT_FALSE(t->spProximo->isEnabled());
    EXPECT_FALSE(t->spUltimo->isEnabled());
    EXPECT_TRUE(t->spPrimeiro->isEnabled());

    // 2030 lies outside 2023 to 2025. Taking the messages also empties the list, so the later
    // check sees only what the valid year causes.
    d.type(t->edAno, QStringLiteral("2030"));
    d.tab();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Ano não encontrado dentro do período definido!")});
    d.type(t->edAno, QStringLiteral("2024"));
    d.tab();
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(t->edAno->text(), QStringLiteral("2024"));
}

// "Apenas contas com movimento" down: Next skips the accounts without any
// movement or balance; on the last account with movement the walk stops at
// the end of the list on the last account tried.
TEST_P(MovimentoContaTest, NavigationSkipsAccountsWithoutMovement)
{
    ScreenDriver d;
    auto *t = abreMensal(d, 2024, 2024);
    d.fill(QStringLiteral("edCODCTA"), QString::number(kCaixa));
    // This button is the filter that limits navigation to accounts with movement. Banco has E1's
    // 300,00, so the first step stops there.
    t->spMoeda->setChecked(true);
    d.click(QStringLiteral("spProximo_Digitacao"));
    EXPECT_EQ(t->edCODCTA->ValorInteger(), kBanco);
    // Without the filter every account is visited.
    t->spMoeda->setChecked(false);
    d.click(QStringLiteral("spAnterior_Digitacao"));
    EXPECT_EQ(t->edCODCTA->ValorInteger(), kCaixa);
    d.click(QStringLiteral("spAnterior_Digitacao"));
    EXPECT_EQ(t->edCODCTA->ValorInteger(), kDisponivel);
    // An empty account between two with movement.
    Sql::exec(conn(), QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                     "BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (1, 70, '4.1.01.002', 'Energia', 1, 4, 4, 0)"));
    // The account was inserted by SQL after the screen had loaded its list, so the list is read
    // again; otherwise navigation wouldn't know account 70.
    t->TodasContasPlanos()->getTodasContas(kPlano);
    d.fill(QStringLiteral("edCODCTA"), QString::number(kReceita));
    t->spMoeda->setChecked(true);
    // From Receita the next classification is that of Aluguéis, which has E3's 200,00 and is
    // accepted at once.
    d.click(QStringLiteral("spProximo_Digitacao"));
    EXPECT_EQ(t->edCODCTA->ValorInteger(), kAluguel);
    d.click(QStringLiteral("spProximo_Digitacao"));
    // Account 70 has no movement, and no account follows it. The walk therefore ends on it instead
    // of returning to Aluguéis, with the forward buttons off and a zero balance shown.
    EXPECT_EQ(t->edCODCTA->ValorInteger(), 70) << "the last account tried";
    EXPECT_FALSE(t->spProximo_Digitacao->isEnabled());
    EXPECT_FALSE(t->spUltimo_Digitacao->isEnabled());
    EXPECT_TRUE(t->spPrimeiro_Digitacao->isEnabled());
    EXPECT_EQ(t->edVlrTotVlrAtu->text(), QStringLiteral("0,00"));
}

// The report function of the cost centres.
TEST_P(MovimentoContaTest, CostCentresOfTheReport)
{
    // A second centre is needed so that ticking one of them differs from ticking all.
    Sql::exec(conn(), QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, "
                                     "BDTIPCTA, BDNIVEL) VALUES (1, 2, '01.002', 'Comercial', 'COM', 1, 2)"));
    ScreenDriver d;
    auto *t = abreMensal(d, 2024, 2024);
    // The list is loaded before its centres are ticked.
    t->SelecionaCentroCustos->getLista();
    t->SelecionaCentroCustos->getCC()->CheckTodos(true);
    // With every centre ticked the report gets a fixed phrase instead of the codes.
    EXPECT_EQ(t->UserFunction(QStringLiteral("GetCentrosCustos"), {}), QVariant(QStringLiteral("Conforme o filtro")));
    t->SelecionaCentroCustos->getCC()->setCheck(2, false);
    // The name is written in capitals on purpose, as the function is found whatever the case. With
    // centre 2 unticked, only code 1 is left to print.
    EXPECT_EQ(t->UserFunction(QStringLiteral("GETCENTROSCUSTOS"), {}), QVariant(QStringLiteral("1")));
    t->SelecionaCentroCustos->getCC()->setCheck(1, false);
    // Compared as text, so a null value and an empty string both pass.
    EXPECT_EQ(t->UserFunction(QStringLiteral("GetCentrosCustos"), {}).toString(), QString());
    // With nothing ticked in the list, the centre typed in the edit is the one reported.
    t->edCodTpcc->SetValorInteger(2);
    EXPECT_EQ(t->UserFunction(QStringLiteral("GetCentrosCustos"), {}), QVariant(QStringLiteral("2")));
}

// --- the daily screen ------------------------------------------------------------------------------------------------

// "Anterior" first with debits minus credits; negative balances in red when
// the option is on; Shift+Tab out of the last box does not run the query.
TEST_P(MovimentoContaTest, DailyScreenAnteriorFirstAndRedNegatives)
{
    // Takes 1.500,00 from a balance of 1.000,00, so Caixa ends 20 February at -500,00. The
    // hand-worked entries alone never make it negative.
    lanca(QDate(2024, 2, 20), kAluguel, kCaixa, "1500.00", QStringLiteral("Aluguel atrasado"));
    ScreenDriver d;
    auto *t = d.open<TfrRelConsultaMovimentoDiario>(QStringLiteral("TfrRelConsultaMovimentoDiario"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    d.fill(QStringLiteral("edCODCTA"), QString::number(kCaixa));
    t->edDATINI->SetData(QDate(2024, 2, 1));
    t->edDATFIN->SetData(QDate(2024, 2, 29));
    t->ckMovimento->setChecked(true);
    t->ckSaldoNegativo->setChecked(true);
    // The Shift+Tab case must come before the Tab case: once the query has filled the list, an
    // empty list could no longer prove that going back runs nothing.
    d.focus(QStringLiteral("ckSaldoNegativo"));
    d.shiftTab();
    EXPECT_EQ(t->lvMovDiario->topLevelItemCount(), 0) << "Shift+Tab goes back without a query";
    d.focus(QStringLiteral("ckSaldoNegativo"));
    d.tab();
    // "Anterior" plus the two February days with movement, the 10th and the 20th; the other days
    // are dropped because ckMovimento is on.
    ASSERT_EQ(t->lvMovDiario->topLevelItemCount(), 3);
    const QTreeWidgetItem *ant = t->lvMovDiario->topLevelItem(0);
    EXPECT_EQ(ant->text(0), QStringLiteral("Anterior"));
    // Debits before February are 1000 + 500 and credits 300. The difference, 1.200,00, fills both
    // the movement and the balance column of this row.
    EXPECT_EQ(ant->text(1), QStringLiteral("1.500,00"));
    EXPECT_EQ(ant->text(2), QStringLiteral("300,00"));
    EXPECT_EQ(ant->text(3), QStringLiteral("1.200,00"));
    EXPECT_EQ(ant->text(4), QStringLiteral("1.200,00"));
    QTreeWidgetItem *dia10 = t->lvMovDiario->topLevelItem(1);
    EXPECT_EQ(dia10->text(0), QStringLiteral("10/02/2024"));
    // The day's movement is E3's credit, and the balance goes from 1.200,00 to 1.000,00.
    EXPECT_EQ(dia10->text(3), QStringLiteral("-200,00"));
    EXPECT_EQ(dia10->text(4), QStringLiteral("1.000,00"));
    QTreeWidgetItem *dia20 = t->lvMovDiario->topLevelItem(2);
    EXPECT_EQ(dia20->text(4), QStringLiteral("-500,00"));

    // Calls the drawing handler directly with a canvas preset to black, so a red result can only
    // have come from the handler. Item and column are passed as the list itself would pass them.
    auto cor = [&](QTreeWidgetItem *item, int sub) {
        TCanvasGrid canvas;
        canvas.FontColor = Qt::black;
        QString texto = item->text(sub);
        t->lvMovDiarioCustomDrawSubItem(*t->lvMovDiario, item, sub, canvas, texto);
        return canvas.FontColor;
    };
    EXPECT_EQ(cor(dia20, 4), QColor(Qt::red));
    EXPECT_EQ(cor(dia10, 4), QColor(Qt::black));
    // This cell holds -200,00, a negative movement, and still stays black.
    EXPECT_EQ(cor(dia10, 3), QColor(Qt::black)) << "only the balance column";
    d.screenshot(QStringLiteral("movimento_diario"));
    // The option is read while drawing, so switching it off changes the colour without a new
    // query.
    t->ckSaldoNegativo->setChecked(false);
    EXPECT_EQ(cor(dia20, 4), QColor(Qt::black));
}

// --- the balance inquiries -----------------------------------------------------------------------------------------

// The period balance screen across a year end, and the balance at dates
// refusing reversed dates without computing anything.
TEST_P(MovimentoContaTest, BalanceScreensAcrossAYearEnd)
{
    ScreenDriver d;
    auto *p = d.open<TfrRelConsultaSaldo>(QStringLiteral("TfrRelConsultaSaldo"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    d.fill(QStringLiteral("edCODCTA"), QString::number(kCaixa));
    p->edDataInicial->SetData(QDate(2023, 12, 31));
    p->eddataFinal->SetData(QDate(2024, 1, 31));
    // Leaving the last box with Tab is what runs the query, so the dates must be set before this.
    d.focus(QStringLiteral("ckIgnZero"));
    d.tab();
    // The same account and period as in the procedure test, now as formatted text: 1000 + 500 -
    // 300 = 1.200,00.
    EXPECT_EQ(p->edSaldoAnt->text(), QStringLiteral("1.000,00"));
    EXPECT_EQ(p->edDebito->text(), QStringLiteral("500,00"));
    EXPECT_EQ(p->edCredito->text(), QStringLiteral("300,00"));
    EXPECT_EQ(p->edMovimento->text(), QStringLiteral("200,00"));
    EXPECT_EQ(p->edSaldoAtu->text(), QStringLiteral("1.200,00"));
    d.closeScreen();

    auto *s = d.open<TfrConsultaSaldos>(QStringLiteral("TfrConsultaSaldos"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    s->edConta->SetValorInteger(kBanco);
    s->edConta->Validar();
    s->edDataInicial->SetData(QDate(2023, 12, 31));
    s->edDataFinal->SetData(QDate(2024, 1, 31));
    d.focus(QStringLiteral("edDataFinal"));
    d.tab();
    // Banco has only E1 in this period: opening zero, debit 300,00, no credit, and 300,00 in the
    // last two rows.
    const QString esperado[] = {QStringLiteral("0,00"), QStringLiteral("300,00"), QStringLiteral("0,00"),
                                QStringLiteral("300,00"), QStringLiteral("300,00")};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s->lvsSaldos->topLevelItem(i)->text(1), esperado[i]) << i;
    // The two leading spaces are part of the label and must match.
    EXPECT_EQ(s->lvsSaldos->topLevelItem(0)->text(0), QStringLiteral("  Anterior"));
    // The final date now precedes the initial one. The screen refuses it before calculating, so
    // the figures of the previous query stay in the list, while the calculator itself clears its
    // own when it refuses a period.
    s->edDataFinal->SetData(QDate(2023, 12, 1));
    d.focus(QStringLiteral("edDataFinal"));
    d.tab();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("A data final deve ser posterior ou igual à data inicial.")});
    EXPECT_EQ(s->lvsSaldos->topLevelItem(1)->text(1), QStringLiteral("300,00")) << "nothing computed";
    d.closeScreen();

    auto *m = d.open<TfrConsultaSaldosMensal>(QStringLiteral("TfrConsultaSaldosMensal"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    m->edConta->SetValorInteger(kCaixa);
    m->edConta->Validar();
    // The years are reversed first to get the refusal. Correcting only the final year and leaving
    // the edit again then runs the query.
    m->edAnoInicial->SetData(QDate(2024, 1, 1));
    m->edAnoFinal->SetData(QDate(2023, 1, 1));
    d.focus(QStringLiteral("edAnoFinal"));
    d.tab();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Ano final deve ser maior ou igual ao ano inicial!")});
    m->edAnoFinal->SetData(QDate(2024, 1, 1));
    d.focus(QStringLiteral("edAnoFinal"));
    d.tab();
    // One row for each month of 2024, including those without movement.
    ASSERT_EQ(m->lvsSaldosMensal->topLevelItemCount(), 12);
    EXPECT_EQ(m->lvsSaldosMensal->topLevelItem(0)->text(0), QStringLiteral("01/2024"));
    // Column 3 is the balance and column 2 the credit: January closes at 1.200,00, February has
    // E3's 200,00, and December still carries 1.000,00.
    EXPECT_EQ(m->lvsSaldosMensal->topLevelItem(0)->text(3), QStringLiteral("1.200,00"));
    EXPECT_EQ(m->lvsSaldosMensal->topLevelItem(1)->text(2), QStringLiteral("200,00"));
    EXPECT_EQ(m->lvsSaldosMensal->topLevelItem(11)->text(3), QStringLiteral("1.000,00"));
}

// The cost-centre selection of the balance screens reaches the calculator:
// rent was apportioned wholly to centre 1.
TEST_P(MovimentoContaTest, CostCentreSelectionOfTheBalanceScreens)
{
    // Centre 2 has no entries, so choosing it must give zero where centre 1 gives the full rent.
    Sql::exec(conn(), QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, "
                                     "BDTIPCTA, BDNIVEL) VALUES (1, 2, '01.002', 'Comercial', 'COM', 1, 2)"));
    ScreenDriver d;
    auto *s = d.open<TfrConsultaSaldos>(QStringLiteral("TfrConsultaSaldos"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    s->edConta->SetValorInteger(kAluguel);
    s->edConta->Validar();
    s->edDataInicial->SetData(QDate(2024, 1, 1));
    s->edDataFinal->SetData(QDate(2024, 2, 29));
    s->SelecionaCentroCustos->getLista();
    // The first case has the cost-centre option off and no centre ticked and finds the whole
    // 200,00. Centre 1 gives the same because E3 was apportioned to it at 100 %, and centre 2
    // gives 0,00.
    const struct {
        bool marcada;
        int centro;
        const char *debito;
    } casos[] = {{false, 0, "200,00"}, {true, 1, "200,00"}, {true, 2, "0,00"}};
    for (const auto &c : casos) {
        // Clears the ticks of the previous case; without this, centre 1 would still be selected in
        // the third case and the debit would be 200,00.
        s->SelecionaCentroCustos->getCC()->CheckTodos(false);
        if (c.centro > 0)
            s->SelecionaCentroCustos->getCC()->setCheck(c.centro, true);
        s->CentroCustos1->setChecked(c.marcada);
        s->BuscaSaldos();
        EXPECT_EQ(s->lvsSaldos->topLevelItem(1)->text(1), QString::fromLatin1(c.debito)) << c.centro;
    }
    // The loop ends with the option on and centre 2 ticked, so the button is red. Switching the
    // option off turns it black although centre 2 is still ticked: the option decides, not the
    // list.
    s->AtualizaSelecoes();
    EXPECT_EQ(s->spSelecoes->palette().color(QPalette::ButtonText), QColor(Qt::red)) << "a selection is marked";
    s->CentroCustos1->setChecked(false);
    s->AtualizaSelecoes();
    EXPECT_EQ(s->spSelecoes->palette().color(QPalette::ButtonText), QColor(Qt::black));

    TSaldosDAO saldos;
    saldos.SetConnection(&conn());
    saldos.SetCodEmp(kEmpresa);
    saldos.SetConta(kCaixa);
    saldos.SetDataInicial(QStringLiteral("2024-01-01"));
    saldos.SetDataFinal(QStringLiteral("2024-02-29"));
    saldos.CalculaSaldos();
    // The opening is also available by side: E0 debited 1000 and nothing was credited before 2024.
    // In the period 500 is debited and 300 + 200 credited, so the movement is zero.
    EXPECT_EQ(saldos.GetSaldo(tsSaldoAnteriorDebito), reais("1000"));
    EXPECT_EQ(saldos.GetSaldo(tsSaldoAnteriorCredito), Currency());
    EXPECT_EQ(saldos.GetSaldo(tsMovimento), Currency());
    // Only the account changes; connection, company and dates are kept from the earlier setters.
    // CalculaSaldos must run again for the figures to follow.
    saldos.SetConta(kCapital);
    saldos.CalculaSaldos();
    EXPECT_EQ(saldos.GetSaldo(tsSaldoAnteriorCredito), reais("1000"));
    EXPECT_EQ(saldos.GetSaldo(tsSaldoAnterior), reais("1000")) << "on the account's nature";
}

// Both movement screens prepare their print from the rows shown.
TEST_P(MovimentoContaTest, MovementScreensPrepareTheirPrint)
{
    ScreenDriver d;
    auto *m = abreMensal(d, 2023, 2024);
    d.fill(QStringLiteral("edCODCTA"), QString::number(kCaixa));
    m->ConsultaSaldos();
    // The print reads the rows that the query left in the manager's dataset, so the query comes
    // first and the dataset is assigned before the report is prepared.
    m->frxDBDados = &m->ContasPlanosDAO()->DataSet();
    EXPECT_NO_THROW(m->PreparaRelatorio());
    d.closeScreen();
    auto *t = d.open<TfrRelConsultaMovimentoDiario>(QStringLiteral("TfrRelConsultaMovimentoDiario"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    d.fill(QStringLiteral("edCODCTA"), QString::number(kCaixa));
    // No dates are entered, so the period is the screen's own default. The date fixed at
    // 15/02/2024 in SetUp makes that February 2024, and with ckMovimento untouched all its 29 days
    // are listed.
    t->spConsultaClick();
    EXPECT_EQ(t->lvMovDiario->topLevelItemCount(), 1 + 29) << "Anterior and every day of February";
    t->frxDBDados = &t->ContasPlanosDAO()->DataSet();
    EXPECT_NO_THROW(t->PreparaRelatorio());
    // Covers both screens, since the driver has been collecting messages from the start of the
    // test.
    EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(QLatin1Char('|')).toStdString();
}

} // namespace

// TEST_P cases run only once they are instantiated, which this line does for the database
// backends.
ZORV_ON_EACH_BACKEND(MovimentoContaTest);

} // namespace zorv::test
