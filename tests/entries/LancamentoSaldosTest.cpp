// The balance panel of the entry screen: its nine figures per side against
// sums worked out by hand (before the day, the day, the month, before the
// month; the account's natural side; the book filter; the participant; the
// branches), the worker thread that keeps typing free (only the latest load
// fills a row), and the two account inquiries opened from an account field.

#include "entries/uLancamento.h"

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QLabel>
#include <QSemaphore>
#include <QThread>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>

namespace zorv {
namespace teste_saldos {

// Stands in for the inquiry screens of the ledger subsystem: records what
// it was opened with.
class TfrInquiryFake : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TfrInquiryFake(QWidget *parent = nullptr) : TfrSimples_QZM(parent) {}
    void SetListaObj(const TListaObj &lista) override
    {
        TfrSimples_QZM::SetListaObj(lista);
        for (int i = 0; i < lista.Count(); ++i)
            abertoCom().push_back(lista.Obj(i));
    }
    static std::vector<QObject *> &abertoCom()
    {
        static std::vector<QObject *> v;
        return v;
    }
};

} // namespace teste_saldos

namespace {

using teste_saldos::TfrInquiryFake;

const QStringList kFiguras = {
    QStringLiteral("ANT_DO_DIA"), QStringLiteral("DEB_DO_DIA"), QStringLiteral("CRED_DO_DIA"),
    QStringLiteral("ATUAL_DO_DIA"), QStringLiteral("ANT_AO_MES"), QStringLiteral("DEB_DO_MES"),
    QStringLiteral("CRED_DO_MES"), QStringLiteral("MOV_DO_MES"), QStringLiteral("ATUAL_DO_MES")};

class LancamentoSaldos : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        m_anterior = Connection::defaultConnection();
        Connection::setDefaultConnection(&conn());
        hostGlobals().WP_CODIGOUSUARIO = 1;
        hostGlobals().WP_EMPRESA = 1;
        DemoDatabase::create(conn(), [](Connection &, std::vector<Lancamento> &) {}, 202403);
        for (const DemoAccount &a : DemoDatabase::chart())
            m_conta.insert(a.classification, a.code);
        caixa = conta("1.1.1.01.001");        // Caixa Geral, group 0 (debit nature)
        receita = conta("3.1.1.01.001");      // Vendas de Mercadorias, group 3 (credit nature)
        duplicatas = conta("1.1.2.01.001");   // Duplicatas a Receber, with participants

        driver = std::make_unique<ScreenDriver>();
        tela = driver->exibe(new TfrLancamento);
        tela->SetSaldosSincronos(true);
    }
    void TearDown() override
    {
        driver.reset();   // the screen waits for its worker to finish
        TfrLancamento::FAntesRespostaSaldos = nullptr;
        ConfereSaldos(conn());
        Connection::setDefaultConnection(m_anterior);
        DbBackendTest::TearDown();
    }

    int conta(const char *classificacao) const { return m_conta.value(QString::fromLatin1(classificacao)); }

    qint64 lanca(const QDate &data, int debito, int credito, qint64 centavos, int livro = 0, int empresa = 1,
                 int terceiroD = 0, int terceiroC = 0)
    {
        TLancamentoMGR mgr(nullptr);
        mgr.SetConnection(&conn());
        Lancamento l;
        l.empresa = empresa;
        l.data = data;
        l.debito = debito;
        l.credito = credito;
        l.terceiroDebito = terceiroD;
        l.terceiroCredito = terceiroC;
        l.valor = Currency::fromCents(centavos);
        l.contabilizacao = livro;
        l.complemento = QStringLiteral("Teste do painel de saldos");
        return mgr.Lancar(l);
    }

    // The fixture of the revenue and cash accounts, by hand:
    //   10/02 D caixa  C receita   50,00  both books  (before the month)
    //   05/03 D caixa  C receita  100,00  both books
    //   15/03 D receita C caixa    30,00  both books  (the entry date)
    //   15/03 D receita C caixa     4,00  fiscal
    //   15/03 D caixa  C receita   11,00  corporate
    //   20/03 D caixa  C receita    7,00  both books  (after the date, same month)
    //   02/04 D caixa  C receita 1000,00  both books  (next month: never summed)
    //   01/03 D caixa  C receita  900,00  both books, in the branch 2
    void lancaReceitas()
    {
        lanca(QDate(2024, 2, 10), caixa, receita, 5000);
        lanca(QDate(2024, 3, 5), caixa, receita, 10000);
        lanca(QDate(2024, 3, 15), receita, caixa, 3000);
        lanca(QDate(2024, 3, 15), receita, caixa, 400, 1);
        lanca(QDate(2024, 3, 15), caixa, receita, 1100, 2);
        lanca(QDate(2024, 3, 20), caixa, receita, 700);
        lanca(QDate(2024, 4, 2), caixa, receita, 100000);
        lanca(QDate(2024, 3, 1), caixa, receita, 90000, 0, 2);
    }

    // The screen as the user leaves it before entering the value field.
    void preenche(int debito, int credito, const QDate &data, int livro = 0)
    {
        tela->edCODEMP->SetValorInteger(1);
        tela->edCODEMP->Validar();
        tela->FEmpresas = QStringLiteral("1");
        tela->dtDATA->SetData(data);
        tela->edDebito->SetValorInteger(debito);
        tela->edCredito->SetValorInteger(credito);
        tela->cbCONTABILIZACAO->setCurrentIndex(livro);
        tela->spTotLan->setChecked(true);
    }

    QStringList linha(char lado) const
    {
        QStringList out;
        for (const QString &f : kFiguras)
            out << driver->find<QLabel>(QStringLiteral("lb%1_%2").arg(f).arg(QLatin1Char(lado)))->text();
        return out;
    }
    bool linhaHabilitada(char lado) const
    {
        bool todas = true;
        for (const QString &f : kFiguras)
            todas = todas && driver->find<QLabel>(QStringLiteral("lb%1_%2").arg(f).arg(QLatin1Char(lado)))->isEnabled();
        return todas;
    }

    std::unique_ptr<ScreenDriver> driver;
    TfrLancamento *tela = nullptr;
    int caixa = 0, receita = 0, duplicatas = 0;

private:
    Connection *m_anterior = nullptr;
    QHash<QString, int> m_conta;
};

QStringList figuras(std::initializer_list<const char *> valores)
{
    QStringList out;
    for (const char *v : valores)
        out << QString::fromUtf8(v);
    return out;
}

// Both rows against the hand sums, in the three books: the day, the month
// (including the days after the entry date), before the month, each on the
// account's natural side (the revenue account reads credit minus debit, the
// cash account debit minus credit, so both show the same positive figures).
TEST_P(LancamentoSaldos, RowsMatchTheHandSumsInEachBook)
{
    lancaReceitas();
    struct Caso {
        int livro;
        QStringList esperado;   // anterior, débito, crédito, atual (dia); anterior, débito, crédito, movimento, atual (mês)
        QStringList esperadoCaixa;
    };
    const Caso casos[] = {
        // "Ambas" and "Fiscal" sum the books 0 and 1.
        {0, figuras({"150,00", "34,00", "0,00", "116,00", "50,00", "34,00", "107,00", "73,00", "123,00"}),
         figuras({"150,00", "0,00", "34,00", "116,00", "50,00", "107,00", "34,00", "73,00", "123,00"})},
        {1, figuras({"150,00", "34,00", "0,00", "116,00", "50,00", "34,00", "107,00", "73,00", "123,00"}),
         figuras({"150,00", "0,00", "34,00", "116,00", "50,00", "107,00", "34,00", "73,00", "123,00"})},
        // "Societária" sums the books 0 and 2.
        {2, figuras({"150,00", "30,00", "11,00", "131,00", "50,00", "30,00", "118,00", "88,00", "138,00"}),
         figuras({"150,00", "11,00", "30,00", "131,00", "50,00", "118,00", "30,00", "88,00", "138,00"})},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.livro);
        preenche(receita, caixa, QDate(2024, 3, 15), c.livro);
        tela->PuxaSaldosDebito();
        tela->PuxaSaldosCredito();
        EXPECT_EQ(linha('D'), c.esperado);
        EXPECT_EQ(linha('C'), c.esperadoCaixa);
        EXPECT_TRUE(linhaHabilitada('D'));
        EXPECT_EQ(tela->lbCaptionDeb->text(), QStringLiteral("D - %1").arg(receita));
        EXPECT_EQ(tela->lbCaptionCre->text(), QStringLiteral("C - %1").arg(caixa));
    }
}

// The classic example: credited 100 earlier in the month and debited 30
// on the date, a revenue account shows 100 before the day, 30 debited, 70
// now and 70 of movement; a debit balance of a credit account is negative.
TEST_P(LancamentoSaldos, RevenueAccountReadsCreditMinusDebit)
{
    lanca(QDate(2024, 3, 5), caixa, receita, 10000);
    lanca(QDate(2024, 3, 15), receita, caixa, 3000);
    preenche(receita, 0, QDate(2024, 3, 15));
    tela->PuxaSaldosDebito();
    EXPECT_EQ(linha('D'), figuras({"100,00", "30,00", "0,00", "70,00", "0,00", "30,00", "100,00", "70,00", "70,00"}));

    preenche(receita, 0, QDate(2024, 3, 5));
    lanca(QDate(2024, 3, 1), receita, caixa, 25000);
    tela->PuxaSaldosDebito();
    // Before the 5th: 250 debited; on the 5th: 100 credited.
    EXPECT_EQ(linha('D'),
              figuras({"-250,00", "0,00", "100,00", "-150,00", "0,00", "280,00", "100,00", "-180,00", "-180,00"}));
}

// The participant of the side narrows both halves of the query: debits and
// credits of the account with that participant only.
TEST_P(LancamentoSaldos, ParticipantNarrowsBothHalves)
{
    lanca(QDate(2024, 3, 15), duplicatas, receita, 20000, 0, 1, 1, 0);
    lanca(QDate(2024, 3, 15), duplicatas, receita, 30000, 0, 1, 2, 0);
    lanca(QDate(2024, 3, 10), caixa, duplicatas, 2000, 0, 1, 0, 1);
    lanca(QDate(2024, 3, 10), caixa, duplicatas, 2500, 0, 1, 0, 2);
    preenche(duplicatas, 0, QDate(2024, 3, 15));

    tela->edCODTERCEIROD->SetValorInteger(1);
    tela->PuxaSaldosDebito();
    EXPECT_EQ(linha('D'),
              figuras({"-20,00", "200,00", "0,00", "180,00", "0,00", "200,00", "20,00", "180,00", "180,00"}));

    tela->edCODTERCEIROD->SetValorInteger(0);
    tela->PuxaSaldosDebito();
    EXPECT_EQ(linha('D'),
              figuras({"-45,00", "500,00", "0,00", "455,00", "0,00", "500,00", "45,00", "455,00", "455,00"}));
}

// The branch choice widens the sums to the ticked companies (all of them
// when the list is loaded for the company); the next load uses them.
TEST_P(LancamentoSaldos, BranchChoiceWidensTheCompanies)
{
    lancaReceitas();
    preenche(receita, 0, QDate(2024, 3, 15));
    tela->PuxaSaldosDebito();
    EXPECT_EQ(linha('D').at(0), QStringLiteral("150,00"));

    tela->spFiliaisClick();
    EXPECT_EQ(tela->FEmpresas, QStringLiteral("1,2,3"));
    tela->PuxaSaldosDebito();
    EXPECT_EQ(linha('D').at(0), QStringLiteral("1.050,00"));
    EXPECT_EQ(linha('D').at(6), QStringLiteral("1.007,00"));
}

// No query without a switch, an account or a date: the row shows zeros,
// disabled, and nothing is pending.
TEST_P(LancamentoSaldos, RowWithoutAccountOrDateStaysDisabledAndZero)
{
    lancaReceitas();
    preenche(receita, 0, QDate(2024, 3, 15));
    tela->PuxaSaldosDebito();
    ASSERT_EQ(linha('D').at(0), QStringLiteral("150,00"));

    tela->PuxaSaldosCredito();   // no credit account
    EXPECT_FALSE(linhaHabilitada('C'));
    EXPECT_EQ(linha('C'), QStringList(9, QStringLiteral("0,00")));
    EXPECT_EQ(tela->lbCaptionCre->text(), QStringLiteral("Credito"));

    tela->dtDATA->SetData(QDate());
    tela->PuxaSaldosDebito();
    EXPECT_FALSE(linhaHabilitada('D'));
    EXPECT_EQ(linha('D'), QStringList(9, QStringLiteral("0,00")));
    EXPECT_EQ(tela->SaldosPendentes(), 0);

    // With the switch up nothing is touched at all.
    tela->dtDATA->SetData(QDate(2024, 3, 15));
    tela->spTotLan->setChecked(false);
    tela->PuxaSaldosDebito();
    EXPECT_EQ(linha('D'), QStringList(9, QStringLiteral("0,00")));
}

// The switch: down with the focus on the value loads both rows; up clears
// them; the branch button lives only while it is down.
TEST_P(LancamentoSaldos, SwitchLoadsAndClearsThePanel)
{
    lancaReceitas();
    preenche(receita, caixa, QDate(2024, 3, 15));
    tela->spTotLan->setChecked(false);
    tela->edVALOR->setFocus();
    driver->processEvents();
    tela->FEmpresas = QStringLiteral("1");

    driver->click(QStringLiteral("spTotLan"));
    EXPECT_TRUE(tela->spTotLan->isChecked());
    EXPECT_EQ(linha('D').at(3), QStringLiteral("116,00"));
    EXPECT_EQ(linha('C').at(3), QStringLiteral("116,00"));
    EXPECT_TRUE(tela->spFiliais->isEnabled());
    EXPECT_TRUE(tela->lbSaldosDoDia->isEnabled());

    driver->click(QStringLiteral("spTotLan"));
    EXPECT_FALSE(tela->spTotLan->isChecked());
    EXPECT_EQ(linha('D'), QStringList(9, QStringLiteral("0,00")));
    EXPECT_FALSE(linhaHabilitada('D'));
    EXPECT_FALSE(tela->spFiliais->isEnabled());
    EXPECT_FALSE(tela->lbSaldosDoDia->isEnabled());
}

// Each entry into the value field loads both rows while the switch is down.
TEST_P(LancamentoSaldos, EnteringTheValueLoadsBothRows)
{
    lancaReceitas();
    preenche(receita, caixa, QDate(2024, 3, 15));
    driver->focus(QStringLiteral("edCredito"));
    tela->FEmpresas = QStringLiteral("1");
    driver->focus(QStringLiteral("edVALOR"));
    EXPECT_EQ(linha('D').at(3), QStringLiteral("116,00"));
    EXPECT_EQ(linha('C').at(3), QStringLiteral("116,00"));
}

// ---------------------------------------------------------------------------
// The worker thread (a database another connection can reach)
// ---------------------------------------------------------------------------

class LancamentoSaldosAssincronos : public LancamentoSaldos {
protected:
    TestDatabase::Options options() const override
    {
        TestDatabase::Options o;
        o.storage = TestDatabase::Storage::File;
        return o;
    }
    void SetUp() override
    {
        LancamentoSaldos::SetUp();
        tela->SetSaldosSincronos(false);
        lancaReceitas();
        // Count the fills of the debit row.
        ClientDataSet *ds = tela->datasetSaldo(0);
        auto antes = ds->AfterOpen;
        ds->AfterOpen = [this, antes](ClientDataSet &d) {
            ++preenchimentos;
            antes(d);
        };
    }
    int preenchimentos = 0;
};

// The query runs off the screen's thread: the row fills once the answer
// is back, and the figures are the same as on the screen's connection.
TEST_P(LancamentoSaldosAssincronos, AnswerArrivesFromTheWorker)
{
    preenche(receita, caixa, QDate(2024, 3, 15));
    tela->PuxaSaldosDebito();
    tela->PuxaSaldosCredito();
    ASSERT_TRUE(tela->AguardaSaldos());
    EXPECT_EQ(linha('D'), figuras({"150,00", "34,00", "0,00", "116,00", "50,00", "34,00", "107,00", "73,00", "123,00"}));
    EXPECT_EQ(linha('C').at(3), QStringLiteral("116,00"));
    EXPECT_EQ(preenchimentos, 1);
}

// A slow answer to an older load never fills the row: the answer to the
// first load is held back while two newer loads are asked for; the middle
// one is skipped by the worker, the first is dropped on arrival, and only
// the latest fills the row.
TEST_P(LancamentoSaldosAssincronos, OnlyTheLatestLoadFillsTheRow)
{
    QSemaphore chegou, libera;
    std::atomic<int> respostas{0};
    TfrLancamento::FAntesRespostaSaldos = [&](int lado) {
        if (lado == 0 && respostas.fetch_add(1) == 0) {
            chegou.release();
            libera.acquire();
        }
    };
    preenche(receita, 0, QDate(2024, 3, 15));
    tela->PuxaSaldosDebito();          // the revenue account: held back
    ASSERT_TRUE(chegou.tryAcquire(1, 30000));
    tela->dtDATA->SetData(QDate(2024, 3, 5));
    tela->PuxaSaldosDebito();          // replaced before it runs
    tela->edDebito->SetValorInteger(caixa);
    tela->PuxaSaldosDebito();          // the cash account on the 5th: the latest
    libera.release();
    ASSERT_TRUE(tela->AguardaSaldos());
    driver->processEvents();

    EXPECT_EQ(respostas.load(), 2);
    EXPECT_EQ(preenchimentos, 1);
    EXPECT_EQ(tela->lbCaptionDeb->text(), QStringLiteral("D - %1").arg(caixa));
    // Cash on the 5th: 50 before, 100 debited that day.
    EXPECT_EQ(linha('D'), figuras({"50,00", "100,00", "0,00", "150,00", "50,00", "107,00", "34,00", "73,00", "123,00"}));
}

// A row reset while its load runs (the entry was posted, the switch went
// up) stays reset when the answer arrives.
TEST_P(LancamentoSaldosAssincronos, ResetRowIgnoresTheAnswerStillRunning)
{
    QSemaphore chegou, libera;
    TfrLancamento::FAntesRespostaSaldos = [&](int lado) {
        if (lado == 0) {
            chegou.release();
            libera.acquire();
        }
    };
    preenche(receita, 0, QDate(2024, 3, 15));
    tela->PuxaSaldosDebito();
    ASSERT_TRUE(chegou.tryAcquire(1, 30000));
    tela->InicializaSaldoDebito(false);
    EXPECT_EQ(tela->SaldosPendentes(), 0);
    libera.release();
    // Let the answer travel back and be dropped.
    for (int i = 0; i < 50; ++i) {
        driver->processEvents();
        QThread::msleep(2);
    }
    EXPECT_EQ(preenchimentos, 0);
    EXPECT_EQ(linha('D'), QStringList(9, QStringLiteral("0,00")));
    EXPECT_FALSE(linhaHabilitada('D'));
}

// The answer is summed for the date and account it was asked for: a date
// changed while the query ran (no new load yet) does not shift the figures.
TEST_P(LancamentoSaldosAssincronos, AnswerIsComputedForWhatWasAsked)
{
    QSemaphore chegou, libera;
    TfrLancamento::FAntesRespostaSaldos = [&](int lado) {
        if (lado == 0) {
            chegou.release();
            libera.acquire();
        }
    };
    preenche(receita, 0, QDate(2024, 3, 15));
    tela->PuxaSaldosDebito();
    ASSERT_TRUE(chegou.tryAcquire(1, 30000));
    tela->dtDATA->SetData(QDate(2024, 4, 2));
    tela->edDebito->SetValorInteger(caixa);
    libera.release();
    ASSERT_TRUE(tela->AguardaSaldos());
    EXPECT_EQ(linha('D'), figuras({"150,00", "34,00", "0,00", "116,00", "50,00", "34,00", "107,00", "73,00", "123,00"}));
}

// ---------------------------------------------------------------------------
// Inquiries from an account field
// ---------------------------------------------------------------------------

class LancamentoConsultasConta : public LancamentoSaldos {
protected:
    void SetUp() override
    {
        LancamentoSaldos::SetUp();
        TfrInquiryFake::abertoCom().clear();
        ClassRegistry::Scope scope(QStringLiteral("testes"));
        RegisterClass<TfrInquiryFake>(QStringLiteral("TfrRazaoVideo"));
        RegisterClass<TfrInquiryFake>(QStringLiteral("TfrRelConsultaMovimentoMensal"));
    }
    void TearDown() override
    {
        {
            ClassRegistry::Scope scope(QStringLiteral("testes"));
            UnRegisterClass(QStringLiteral("TfrRazaoVideo"));
            UnRegisterClass(QStringLiteral("TfrRelConsultaMovimentoMensal"));
        }
        LancamentoSaldos::TearDown();
    }
    std::vector<QObject *> parametros() const { return TfrInquiryFake::abertoCom(); }
};

// Ctrl+R with the focus on the credit account (the debit left empty) opens
// the ledger of the credit account: [company edit, account edit, date].
TEST_P(LancamentoConsultasConta, LedgerOpensForTheFocusedAccount)
{
    preenche(0, caixa, QDate(2024, 3, 15));
    driver->focus(QStringLiteral("edCredito"));
    driver->key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(parametros(), (std::vector<QObject *>{tela->edCODEMP, tela->edCredito, tela->dtDATA}));
    EXPECT_TRUE(driver->takeMessages().isEmpty());
}

// An account the chart does not have opens nothing.
TEST_P(LancamentoConsultasConta, LedgerRefusesAnAccountNotInTheChart)
{
    preenche(0, 99999, QDate(2024, 3, 15));
    driver->focus(QStringLiteral("edCredito"));
    driver->key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(parametros().empty());
    EXPECT_EQ(driver->lastMessage(), QStringLiteral("Favor informar uma conta cadastrada."));
}

// F8: the monthly movement of the side's account with its participant and
// cost-centre edits; nothing for an empty account.
TEST_P(LancamentoConsultasConta, MonthlyMovementTakesTheSideEdits)
{
    preenche(receita, 0, QDate(2024, 3, 15));
    driver->focus(QStringLiteral("edCredito"));
    driver->key(Qt::Key_F8);
    EXPECT_TRUE(parametros().empty());

    driver->focus(QStringLiteral("edDebito"));
    driver->key(Qt::Key_F8);
    EXPECT_EQ(parametros(), (std::vector<QObject *>{tela->edCODEMP, tela->dtDATA, tela->edDebito,
                                                    tela->edCODTERCEIROD, tela->edCCD}));
}

ZORV_ON_EACH_BACKEND(LancamentoSaldos);
ZORV_ON_EACH_BACKEND(LancamentoSaldosAssincronos);
ZORV_ON_EACH_BACKEND(LancamentoConsultasConta);

} // namespace
} // namespace zorv

#include "LancamentoSaldosTest.moc"
