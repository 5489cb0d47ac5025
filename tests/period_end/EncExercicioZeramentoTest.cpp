// The closing run as the screen starts it: the checks of the typed entry
// data (message and focus, nothing written), and whole runs from the
// screen's controls with their ending dialogs.

#include "period_end/uEncExercicio.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

#include <functional>

namespace zorv::test {
namespace {

// Runs the closing against a small ledger of one company. The fixture builds the chart and the
// global state, lancaVendaECusto books a sale and a cost, and abrePronta returns a screen filled
// in so that a run would go through. A case then spoils one value, changes how the entries are
// booked or leaves them out, calls the run button's handler, and reads the messages and, where it
// matters, the number of closings stored. Balances are checked after every case, before the global
// state is put back.
const QString kMsgDataLanZeramento = QString::fromUtf8(TfrEncExercicio::MsgDataLancamento);

// Head office 1 (chart 3, history plan 1, cost-centre plan 1); chart 3:
// 1 "1" Ativo · 2 "1.1" Caixa · 5 "2" PL · 6 "2.1" Lucros · 7 "2.2"
// Prejuízos · 8 "2.3" Resultado · 10 "3" Receitas (group 3) · 11 "3.1"
// Vendas · 20 "4" Despesas (group 4) · 21 "4.1" Custos.
class EncExercicioZeramento : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        // Set before the data modules and the screen exist, so that whatever asks for the default
        // connection reaches the test database.
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        // The globals are copied before they are overwritten, because TearDown restores them from
        // this copy for the tests that follow.
        m_globais = hostGlobals();
        hostGlobals().WP_EMPRESA = 0;
        hostGlobals().WP_REFERENCIA = 202412;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("ANA");
        // Today is fixed so that no result depends on the day of the run; TearDown clears it with
        // a null date.
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 5, 15));
        // The screen's class is registered only if nobody has done it yet, and the answer is kept
        // so that TearDown undoes only a registration made here.
        m_registrou = !ClassRegistry::instance().isRegistered(QStringLiteral("TfrEncExercicio"));
        if (m_registrou)
            uEncExercicio_Initialization();
        Connection &c = conn();
        // The plan and the history come before the company row that refers to them by code.
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (3, 'Plano')"));
        Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (1, 1, 'Zeramento')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS) "
                                    "VALUES (1, 'Empresa', 3, 1, 1)"));
        // tipo is 0 for the titles and 1 for the accounts below them, which are the ones the
        // entries use. Groups 3 and 4 hold the revenue and expense accounts that a closing brings
        // to zero.
        const struct {
            int codigo;
            const char *cl, *nome;
            int tipo, grupo;
        } contas[] = {{1, "1", "Ativo", 0, 1},     {2, "1.1", "Caixa", 1, 1},       {5, "2", "PL", 0, 2},
                      {6, "2.1", "Lucros", 1, 2},  {7, "2.2", "Prejuízos", 1, 2},   {8, "2.3", "Resultado", 1, 2},
                      {10, "3", "Receitas", 0, 3}, {11, "3.1", "Vendas", 1, 3},     {20, "4", "Despesas", 0, 4},
                      {21, "4.1", "Custos", 1, 4}};
        // The level is worked out from the classification as its dots plus one: "2" has none and
        // is level 1, "2.1" has one and is level 2.
        for (const auto &k : contas)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                     "BDGRUPOCTA, BDNIVEL) VALUES (3, ?, ?, ?, ?, ?, ?)"),
                      {k.codigo, QString::fromUtf8(k.cl), QString::fromUtf8(k.nome), k.tipo, k.grupo,
                       int(QString::fromUtf8(k.cl).count(QLatin1Char('.'))) + 1});
    }
    void TearDown() override
    {
        // Must come first, while the connection and the entries of the case are still there. The
        // remaining steps release the modules before the default connection is cleared.
        ConfereSaldos(conn());
        if (m_registrou)
            uEncExercicio_Finalization();
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        hostGlobals() = m_globais;
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // A sale and a cost of 2024 in both books; transacao 0 leaves them without a SPED transaction.
    void lancaVendaECusto(qint64 transacao = 1)
    {
        // The sale debits cash (2) and credits sales (11) with 1,000.00; the cost debits costs
        // (21) and credits cash with 300.00. The amounts are given in cents. The result accounts
        // are left with a profit of 700.00 to close.
        std::vector<Lancamento> ls(2);
        ls[0].empresa = ls[1].empresa = 1;
        ls[0].data = QDate(2024, 3, 10);
        ls[0].debito = 2;
        ls[0].credito = 11;
        ls[0].valor = Currency::fromCents(100000);
        ls[1].data = QDate(2024, 4, 10);
        ls[1].debito = 21;
        ls[1].credito = 2;
        ls[1].valor = Currency::fromCents(30000);
        for (Lancamento &l : ls) {
            l.historico = 1;
            l.transacao = transacao;
        }
        std::unique_ptr<TLancamentoMGR> m(TLancamentoMGR::CreateMgr(m_modulos.get()));
        m->LancarLote(ls);
    }

    // The screen with company 1, a manual closing of 2024 filled in and every account ticked.
    TfrEncExercicio *abrePronta(ScreenDriver &d)
    {
        auto *t = d.open<TfrEncExercicio>(QStringLiteral("TfrEncExercicio"));
        // The company is typed through the driver, as a user would, and before the loop below,
        // which can only tick accounts already in the list. The other values are set directly.
        d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
        t->edDataLan->SetData(QDate(2024, 12, 31));
        t->edContaContrapartida->SetValorInteger(8);
        t->edHist->SetValorInteger(1);
        t->ckLancContraPartida->setChecked(true);
        for (int i = 0; i < t->lvLista->Count(); ++i)
            t->lvLista->SetChecked(t->lvLista->Item(i), true);
        // Drops whatever filling in the screen may have shown, so that a case sees only the
        // messages of its run.
        d.takeMessages();
        return t;
    }
    qint64 encerramentosGravados()
    {
        // Counted without any filter, so zero means that no closing at all was stored.
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TENCEXE")).toLongLong();
    }

    std::unique_ptr<QObject> m_modulos;
    HostGlobals m_globais;
    bool m_registrou = false;
};

TEST_P(EncExercicioZeramento, EntryDataChecksStopTheRunWithTheirMessageAndFocus)
{
    struct Caso {
        const char *nome;
        std::function<void(TfrEncExercicio *)> prepara;
        QString mensagem;
        const char *foco;
    };
    // Completes a valid transfer, with profit to 6, loss to 7 and the last day of the year. The
    // cases that use it then break a single value, so the message can only come from that one. The
    // option is clicked before the values are set, since ticking it can fill the transfer date
    // itself.
    const auto transferencia = [](TfrEncExercicio *t) {
        t->ckTransferencia->click();
        t->edLucro->SetValorInteger(6);
        t->edPrejuizo->SetValorInteger(7);
        t->edDataTrans->SetData(QDate(2024, 12, 31));
    };
    // The two early dates are 30/12, one day short of the end of the period, and 30/06 for the
    // transfer. They share one message, so the focus is what tells which field was refused.
    const Caso casos[] = {
        {"sem contrapartida", [](TfrEncExercicio *t) { t->edContaContrapartida->SetValorInteger(0); },
         QStringLiteral("A conta contra partida deve ser informada."), "edContaContrapartida"},
        {"sem lucro", [&](TfrEncExercicio *t) { transferencia(t); t->edLucro->SetValorInteger(0); },
         QStringLiteral("A conta de transferência de lucro deve ser informada."), "edLucro"},
        {"sem prejuízo", [&](TfrEncExercicio *t) { transferencia(t); t->edPrejuizo->SetValorInteger(0); },
         QStringLiteral("A conta de transferência de prejuízo deve ser informada."), "edPrejuizo"},
        {"sem data", [](TfrEncExercicio *t) { t->edDataLan->clear(); },
         QStringLiteral("A data de lançamento deve ser informada."), "edDataLan"},
        {"data antes do fim", [](TfrEncExercicio *t) { t->edDataLan->SetData(QDate(2024, 12, 30)); },
         kMsgDataLanZeramento, "edDataLan"},
        {"sem data da transferência", [&](TfrEncExercicio *t) { transferencia(t); t->edDataTrans->clear(); },
         QStringLiteral("A data de lançamento de tranferência deve ser informada."), "edDataTrans"},
        {"transferência antes do fim",
         [&](TfrEncExercicio *t) { transferencia(t); t->edDataTrans->SetData(QDate(2024, 6, 30)); },
         kMsgDataLanZeramento, "edDataTrans"},
    };
    // Entries must exist, or a run could stop for having nothing to close. Booking them once is
    // enough, as none of the rows is allowed to write a closing.
    lancaVendaECusto();
    for (const Caso &c : casos) {
        ScreenDriver d;
        auto *t = abrePronta(d);
        c.prepara(t);
        // The handler is called directly, so the checks are reached whatever the state of the
        // button.
        t->spZeramentoClick();
        EXPECT_EQ(d.takeMessages(), QStringList{c.mensagem}) << c.nome;
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco)) << c.nome;
        EXPECT_EQ(encerramentosGravados(), 0) << c.nome;
    }
}

TEST_P(EncExercicioZeramento, ARunFromTheScreenClosesAndSaysSo)
{
    lancaVendaECusto();
    ScreenDriver d;
    auto *t = abrePronta(d);
    // A single book is chosen, which is why exactly one closing is expected below.
    t->rgContabilizacao->SetItemIndex(1); // Fiscal
    t->spZeramentoClick();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Encerramento das contas de resultado concluído com sucesso.")});
    EXPECT_EQ(encerramentosGravados(), 1);
    // The flag that lets the screen close when the booking-chart change process has opened it.
    EXPECT_TRUE(t->FFezZeramento);
}

TEST_P(EncExercicioZeramento, BooksWithoutTransactionsEndWithTheLinkQuestion)
{
    // Transaction 0 leaves both entries without a SPED transaction, in both books.
    lancaVendaECusto(0);
    ScreenDriver d;
    auto *t = abrePronta(d);
    // The answer is queued before the run because the question appears inside the call. mrNo
    // declines the link, and the run goes on to show its list of findings.
    d.answer(mrNo);
    t->spZeramentoClick();
    const QStringList msgs = d.takeMessages();
    // An assertion that stops the case, because the two messages are read by index right after it.
    ASSERT_EQ(msgs.size(), 2) << msgs.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(msgs[0].startsWith(QStringLiteral("Existem lançamentos contábeis sem número de transação Sped no período")));
    // The list, with one line per book skipped.
    EXPECT_TRUE(msgs[1].contains(QStringLiteral("Existem lançamentos sem transação no período para a contabilização Fiscal. "
                                                "Clique aqui para ajustar a situação para realizar o processo.")));
    EXPECT_TRUE(msgs[1].contains(QStringLiteral("contabilização Societária.")));
    EXPECT_EQ(encerramentosGravados(), 0);
}

TEST_P(EncExercicioZeramento, NothingToCloseSaysSo)
{
    ScreenDriver d;
    // Every account is ticked but no entry was booked, so the run passes the checks of the typed
    // data and ends for lack of anything to close.
    auto *t = abrePronta(d);
    t->spZeramentoClick();
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Não existem lançamentos na(s) conta(s) analíticas dos grupos selecionados.")});
}

ZORV_ON_EACH_BACKEND(EncExercicioZeramento);

} // namespace
} // namespace zorv::test
