// Two users on one database: whatever a screen loaded earlier, the kept
// balances follow the rows as they are stored when a change is written;
// a writer waits for another that holds the entry; verifying and repairing
// the balances while someone posts neither reports nor writes anything
// wrong.

#include "EntriesFixture.h"

#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/db/Transaction.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <thread>

using namespace zorv;
using namespace zorv::test;

namespace {

class TwoUsers : public EntriesTest {
protected:
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }

    void SetUp() override
    {
        EntriesTest::SetUp();
        other = db().connect();
    }
    void TearDown() override
    {
        other.reset();
        EntriesTest::TearDown();
    }

    // An entry of 1.000,00 with a debit split of 400,00 in centre 10.
    qint64 postEntry()
    {
        Lancamento l = entry(1, QDate(2024, 3, 10), kAluguel, kBanco, "1.000,00");
        l.rateios = {{0, 0, 10, R("400,00"), 40}};
        return mgr->Lancar(l);
    }

    // What a screen holds: the entry loaded on a connection.
    static std::unique_ptr<TLancamentoMGR> load(Connection &c, qint64 key)
    {
        auto m = std::make_unique<TLancamentoMGR>(nullptr);
        m->SetConnection(&c);
        m->CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE = ?"), eaNone, false, {key});
        return m;
    }
    static std::unique_ptr<TLancamentoCentroCustoMGR> loadSplits(Connection &c, qint64 key)
    {
        auto m = std::make_unique<TLancamentoCentroCustoMGR>(nullptr);
        m->SetConnection(&c);
        m->getConsultaRateio(1, key);
        return m;
    }
    static void set(TDAOFactory &m, const char *field, const QVariant &value)
    {
        m.Edit();
        m.FN(field).SetValue(value);
        m.Post();
    }

    // The Commit of the user who loaded first: refused or not, it may never
    // leave the balances wrong. Returns whether it was written.
    static bool commitStale(TDAOFactory &m)
    {
        try {
            m.Commit();
            return true;
        } catch (const std::exception &) {
            return false;
        }
    }

    std::unique_ptr<Connection> other;
};

using Step = std::function<void(TDAOFactory &)>;

TEST_P(TwoUsers, AStaleEntryNeverMovesTheBalances)
{
    const Step value5000 = [](TDAOFactory &m) { set(m, "BDVALOR", QVariant::fromValue(R("5.000,00"))); };
    const Step history = [](TDAOFactory &m) { set(m, "BDCODTPHI", 3); };
    const Step nextMonth = [](TDAOFactory &m) { set(m, "BDDATA", QDate(2024, 4, 2)); };
    const Step book = [](TDAOFactory &m) { set(m, "BDCONTABILIZACAO", 2); };
    const Step value2000 = [](TDAOFactory &m) { set(m, "BDVALOR", QVariant::fromValue(R("2.000,00"))); };
    const Step remove = [](TDAOFactory &m) { m.Delete(); };
    const struct {
        const char *name;
        Step b;        // committed first, on the other connection
        Step a;        // then the user who loaded before b's change
        bool aWrites;  // false: a must be refused
        const char *value; // the value stored at the end; nullptr: no entry
    } cases[] = {
        {"b alters the value, a the history", value5000, history, true, "5.000,00"},
        {"b alters the value, a the month", value5000, nextMonth, true, "5.000,00"},
        {"b alters the value, a the book", value5000, book, true, "5.000,00"},
        {"b deletes, a alters the value", remove, value2000, false, nullptr},
        {"b deletes, a deletes", remove, remove, false, nullptr},
        // A deletion finds the row as it was loaded: another user's change stops it.
        {"b alters the value, a deletes", value5000, remove, false, "5.000,00"},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        const qint64 key = postEntry();
        const auto a = load(conn(), key);
        const auto b = load(*other, key);
        tc.b(*b);
        b->Commit();
        const QString afterB = snapshot();
        const qint64 trashAfterB = count(QStringLiteral("ZORV_LX_EMPRESAS_TLAN"));

        tc.a(*a);
        const bool written = commitStale(*a);
        if (!tc.aWrites) {
            EXPECT_FALSE(written) << "a change of an entry another user deleted";
            EXPECT_EQ(snapshot(), afterB);
            EXPECT_EQ(count(QStringLiteral("ZORV_LX_EMPRESAS_TLAN")), trashAfterB);
        }
        // Whether a refused Commit or a written one, the balances are those
        // of the rows stored.
        const std::optional<Lancamento> stored = mgr->Ler(1, key);
        EXPECT_EQ(stored.has_value(), tc.value != nullptr);
        if (stored && tc.value) {
            EXPECT_EQ(stored->valor, R(tc.value));
        }
        expectBalancesMatchEntries();
        if (stored)
            mgr->Excluir(1, key);
    }
    EXPECT_EQ(count(QStringLiteral("ZORV_SALDOS")), 0);
    EXPECT_EQ(count(QStringLiteral("ZORV_SALDOS_CC")), 0);
}

TEST_P(TwoUsers, AStaleSplitNeverMovesTheBalances)
{
    const Step split600 = [](TDAOFactory &m) { set(m, "BDVALOR", QVariant::fromValue(R("600,00"))); };
    const Step percent = [](TDAOFactory &m) { set(m, "BDPERCENTUAL", 55.0); };
    const Step split700 = [](TDAOFactory &m) { set(m, "BDVALOR", QVariant::fromValue(R("700,00"))); };
    const Step remove = [](TDAOFactory &m) { m.Delete(); };
    const struct {
        const char *name;
        Step b;
        Step a;
        bool aWrites;
        const char *split; // the split stored at the end; nullptr: none
    } cases[] = {
        {"b alters the split, a its percentage", split600, percent, true, "600,00"},
        {"b deletes the split, a alters it", remove, split700, false, nullptr},
        {"b alters the split, a deletes it", split600, remove, false, "600,00"},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        const qint64 key = postEntry();
        const auto a = loadSplits(conn(), key);
        const auto b = loadSplits(*other, key);
        tc.b(*b);
        b->Commit();
        const QString afterB = snapshot();
        tc.a(*a);
        const bool written = commitStale(*a);
        if (!tc.aWrites) {
            EXPECT_FALSE(written);
            EXPECT_EQ(snapshot(), afterB);
        }
        const std::vector<RateioCentroCusto> splits = mgr->Ler(1, key)->rateios;
        ASSERT_EQ(splits.size(), tc.split ? 1u : 0u);
        if (tc.split) {
            EXPECT_EQ(splits[0].valor, R(tc.split));
        }
        expectBalancesMatchEntries();
        mgr->Excluir(1, key);
    }

    // The entry deleted with its splits (the cascade) after another user
    // changed a split: what goes out is the split as stored.
    const qint64 key = postEntry();
    const auto a = load(conn(), key);
    const auto b = loadSplits(*other, key);
    split600(*b);
    b->Commit();
    a->Delete();
    a->Commit();
    EXPECT_EQ(count(QStringLiteral("ZORV_SALDOS")), 0);
    EXPECT_EQ(count(QStringLiteral("ZORV_SALDOS_CC")), 0);
}

// Whether a PostgreSQL session waits for a lock, asked from another session.
bool waitsForALock(Connection &c, int pid)
{
    return Sql::scalar(c, QStringLiteral("SELECT wait_event_type FROM pg_stat_activity WHERE pid = ?"), {pid}).toString() ==
           QLatin1String("Lock");
}

TEST_P(TwoUsers, AWriterWaitsForTheOneHoldingTheEntryAndSeesItsChange)
{
    // The waiter reads the entry as committed before the holder's change,
    // says so (ready), then writes.
    using Waiter = std::function<void(TLancamentoMGR &, qint64, std::atomic<bool> &)>;
    const Waiter deletes = [](TLancamentoMGR &m, qint64 key, std::atomic<bool> &ready) {
        ready = true;
        m.Excluir(1, key);
    };
    const Waiter alters = [](TLancamentoMGR &m, qint64 key, std::atomic<bool> &ready) {
        std::optional<Lancamento> l = m.Ler(1, key);
        ready = true;
        if (!l)
            throw ELancamento(QStringLiteral("não existe"));
        l->valor = R("3.000,00");
        m.Alterar(*l);
    };
    const struct {
        const char *name;
        std::function<void(TLancamentoMGR &, qint64)> holder; // inside an open transaction
        Waiter waiter;                                         // on another connection
        bool waiterRefused;
    } cases[] = {
        {"an alteration held, a deletion waits",
         [](TLancamentoMGR &m, qint64 key) {
             Lancamento l = *m.Ler(1, key);
             l.valor = R("2.000,00");
             m.Alterar(l);
         },
         deletes, false},
        {"a deletion held, an alteration waits", [](TLancamentoMGR &m, qint64 key) { m.Excluir(1, key); }, alters, true},
        {"an alteration held, another alteration waits",
         [](TLancamentoMGR &m, qint64 key) {
             Lancamento l = *m.Ler(1, key);
             l.data = QDate(2024, 5, 5);
             m.Alterar(l);
         },
         alters, false},
    };
    std::unique_ptr<Connection> watcher = isPostgreSQL() ? db().connect() : nullptr;
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        const qint64 key = postEntry();
        std::atomic<int> refused{-1};
        std::atomic<int> pid{0};
        std::atomic<bool> ready{false};
        std::thread waiter;
        {
            Transaction tx(conn());
            tc.holder(*mgr, key);
            waiter = std::thread([&] {
                std::unique_ptr<Connection> own = db().connect();
                TLancamentoMGR m(nullptr);
                m.SetConnection(own.get());
                if (watcher)
                    pid = Sql::scalar(*own, QStringLiteral("SELECT pg_backend_pid()")).toInt();
                try {
                    tc.waiter(m, key, ready);
                    refused = 0;
                } catch (const ELancamento &) {
                    refused = 1;
                } catch (const std::exception &) {
                    refused = 2;
                }
            });
            // Hold on until the other writer is on its way (on PostgreSQL,
            // until it is seen waiting for this transaction; SQLite makes it
            // wait at its BEGIN).
            for (int i = 0; i < 2000 && refused < 0 && !(ready && (!watcher || (pid > 0 && waitsForALock(*watcher, pid))));
                 ++i)
                QThread::msleep(5);
            EXPECT_LT(refused.load(), 0) << "the other writer did not wait";
            if (watcher) {
                EXPECT_TRUE(pid > 0 && waitsForALock(*watcher, pid)) << "the other writer is not waiting";
            }
            tx.commit();
        }
        waiter.join();
        EXPECT_EQ(refused.load(), tc.waiterRefused ? 1 : 0);
        expectBalancesMatchEntries();
        if (mgr->Ler(1, key))
            mgr->Excluir(1, key);
    }
    EXPECT_EQ(count(QStringLiteral("ZORV_SALDOS")), 0);
    EXPECT_EQ(count(QStringLiteral("ZORV_SALDOS_CC")), 0);
}

// Batches posted by another connection in a thread, until told to stop.
class Poster {
public:
    Poster(TestDatabase &db, int batches) : m_thread([this, &db, batches] { run(db, batches); }) {}
    ~Poster()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool running() const { return !m_done; }
    void join() { m_thread.join(); }
    QString error() const { return m_error; }
    int posted() const { return m_posted; }

private:
    void run(TestDatabase &db, int batches)
    {
        try {
            std::unique_ptr<Connection> own = db.connect();
            TLancamentoMGR m(nullptr);
            m.SetConnection(own.get());
            for (int b = 0; b < batches; ++b) {
                std::vector<Lancamento> batch;
                for (int i = 0; i < 25; ++i) {
                    Lancamento l;
                    l.empresa = 1;
                    l.data = QDate(2024, 1 + (b + i) % 12, 1 + i);
                    l.debito = i % 3 ? kAluguel : kClientes;
                    l.terceiroDebito = l.debito == kClientes ? 1 + i % 4 : 0;
                    l.credito = i % 2 ? kBanco : kCaixa;
                    l.valor = Currency::fromCents(100 + 37 * i + b);
                    l.contabilizacao = i % 3;
                    if (i % 5 == 0)
                        l.rateios = {{0, 0, 10 + i % 2, Currency::fromCents(50), 0}};
                    batch.push_back(l);
                }
                m.LancarLote(batch);
                m_posted += int(batch.size());
            }
        } catch (const std::exception &e) {
            m_error = QString::fromUtf8(e.what());
        }
        m_done = true;
    }

    std::atomic<bool> m_done{false};
    std::atomic<int> m_posted{0};
    QString m_error;
    std::thread m_thread;
};

TEST_P(TwoUsers, VerifyingWhileAnotherPostsNeverReportsADifference)
{
    postEntry();
    int verifications = 0;
    {
        Poster poster(db(), 40);
        do {
            const std::vector<DiferencaSaldo> diffs = TSaldosContabeis::Verificar(conn(), 1);
            ASSERT_TRUE(diffs.empty()) << diffs.front().texto().toStdString();
            EXPECT_EQ(TSaldosContabeis::VerificarTexto(conn(), 1),
                      QStringList{QStringLiteral("Saldos da empresa 1 conferem com os lançamentos.")});
            ++verifications;
        } while (poster.running());
        poster.join();
        EXPECT_TRUE(poster.error().isEmpty()) << poster.error().toStdString();
        EXPECT_EQ(poster.posted(), 40 * 25);
    }
    EXPECT_GE(verifications, 1);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 1 + 40 * 25);
}

TEST_P(TwoUsers, RepairingWhileAnotherPostsWritesNothingWrong)
{
    postEntry();
    {
        Poster poster(db(), 40);
        do {
            // Nothing is wrong, so nothing may be "repaired": a repair that
            // read the kept balances and the entries at different moments,
            // or wrote over a poster's change, would.
            const int seen = poster.posted();
            EXPECT_EQ(TSaldosContabeis::Reconstruir(conn(), 1), 0);
            // On SQLite, the next repair after the poster's next batch: a
            // writer that always took the database back at once would starve
            // it (PostgreSQL queues the waiting writers).
            while (!isPostgreSQL() && poster.running() && poster.posted() == seen)
                QThread::msleep(1);
        } while (poster.running());
        poster.join();
        EXPECT_TRUE(poster.error().isEmpty()) << poster.error().toStdString();
    }
    expectBalancesMatchEntries();
}

} // namespace

ZORV_ON_EACH_BACKEND(TwoUsers);
