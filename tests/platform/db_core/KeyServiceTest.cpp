// Key reservation: consecutive ranges, per company and kind, under contention.
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>

using namespace zorv;

namespace {

// Checks a counter kept per company and kind, from which callers take blocks of consecutive keys.
// reserve returns the first key of the block, last reports the highest key given so far, and
// ensureAbove raises the counter to make room for keys from elsewhere. A reservation belongs to
// the transaction around it, so a rollback gives the keys back. The last test has several
// connections compete for two counters and then proves that the blocks join without gap or
// overlap.
const QString kLanc = QStringLiteral("ZORV_EMPRESAS_TLAN");

class KeyServiceTest : public DbBackendTest {
protected:
    // Concurrent writers need a database more than one connection can reach.
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }
};

TEST_P(KeyServiceTest, RangesFollowEachOtherPerCompanyAndKind)
{
    // A pair that was never used reads as 0, so its first key is 1.
    EXPECT_EQ(KeyService::last(conn(), 1, kLanc), 0);
    EXPECT_EQ(KeyService::reserve(conn(), 1, kLanc), 1);
    EXPECT_EQ(KeyService::reserve(conn(), 1, kLanc, 5), 2); // 2..6
    // The block of five ended at 6, so this one starts at 7. Other companies and kinds, tried
    // next, begin again at 1.
    EXPECT_EQ(KeyService::reserve(conn(), 1, kLanc, 1), 7);
    EXPECT_EQ(KeyService::reserve(conn(), 2, kLanc, 3), 1); // another company
    EXPECT_EQ(KeyService::reserve(conn(), 1, QStringLiteral("OUTRA"), 1), 1);
    EXPECT_EQ(KeyService::last(conn(), 1, kLanc), 7);
    EXPECT_EQ(KeyService::last(conn(), 2, kLanc), 3);

    EXPECT_THROW(KeyService::reserve(conn(), 1, kLanc, 0), EDatabase);
    EXPECT_THROW(KeyService::reserve(conn(), 1, QString(), 1), EDatabase);
    EXPECT_THROW(KeyService::reserve(conn(), 1, QString(61, QLatin1Char('X')), 1), EDatabase);

    // Keys that came from outside push the counter forward, never back.
    KeyService::ensureAbove(conn(), 1, kLanc, 100);
    // The counter stood at 7 and was raised to 100. The 50 that follows lies below the current 101
    // and changes nothing, so the next key is 102.
    EXPECT_EQ(KeyService::reserve(conn(), 1, kLanc), 101);
    KeyService::ensureAbove(conn(), 1, kLanc, 50);
    EXPECT_EQ(KeyService::reserve(conn(), 1, kLanc), 102);
    // Works for a company without a counter too: it starts at 10 and the next key is 11.
    KeyService::ensureAbove(conn(), 3, kLanc, 10);
    EXPECT_EQ(KeyService::reserve(conn(), 3, kLanc), 11);
}

TEST_P(KeyServiceTest, ReservationIsUndoneWithTheCallersTransaction)
{
    EXPECT_EQ(KeyService::reserve(conn(), 1, kLanc, 2), 1);
    {
        // The block ends without a commit, so the reservation of 3 to 12 is rolled back and last
        // still reads 2 afterwards.
        Transaction tx(conn());
        EXPECT_EQ(KeyService::reserve(conn(), 1, kLanc, 10), 3);
        // Still one level deep: reserve leaves no transaction of its own open inside the caller's.
        EXPECT_EQ(conn().transactionDepth(), 1);
    }
    EXPECT_EQ(KeyService::last(conn(), 1, kLanc), 2);
    {
        Transaction tx(conn());
        // The same 3 is given out again, as the rollback returned it. This time 3 to 12 are kept,
        // so the next key is 13.
        EXPECT_EQ(KeyService::reserve(conn(), 1, kLanc, 10), 3);
        tx.commit();
    }
    EXPECT_EQ(KeyService::reserve(conn(), 1, kLanc), 13);
}

// Threads, each with its own connection, reserve ranges of varying sizes
// from two kinds at once: no key may be handed out twice, none skipped.
TEST_P(KeyServiceTest, ConcurrentWritersGetDisjointContiguousRanges)
{
    constexpr int kThreads = 6;
    constexpr int kRounds = 40;
    struct Range {
        qint64 first, size;
    };
    // Guards byKind and errors, which all the threads write to.
    std::mutex m;
    std::map<int, std::vector<Range>> byKind;
    std::vector<std::string> errors;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads are running.
        threads.emplace_back([&, t] {
            try {
                // Qt allows a connection to be used only in the thread that created it, so each
                // thread opens its own.
                auto c = db().connect();
                for (int r = 0; r < kRounds; ++r) {
                    const int kind = (t + r) % 2;
                    // Gives sizes from 1 to 5: thread 1 in round 2 takes 1 + 13 % 5 = 4 keys.
                    const int n = 1 + (t * 7 + r * 3) % 5;
                    qint64 first;
                    if (r % 3 == 0) { // inside a longer transaction of the caller
                        Transaction tx(*c);
                        first = KeyService::reserve(*c, 9, QStringLiteral("K%1").arg(kind), n);
                        // One more statement between reservation and commit keeps the transaction
                        // open longer, so the other writers run into it.
                        Sql::exec(*c, QStringLiteral("SELECT COUNT(*) FROM ZORV_CHAVES"));
                        tx.commit();
                    } else {
                        first = KeyService::reserve(*c, 9, QStringLiteral("K%1").arg(kind), n);
                    }
                    // Locked only to record the range; holding it during reserve would put the
                    // threads in line and remove the contention.
                    std::lock_guard lock(m);
                    byKind[kind].push_back({first, n});
                }
            } catch (const std::exception &e) {
                // An exception leaving the thread function would end the whole process, so its
                // text is kept for the main thread to report.
                std::lock_guard lock(m);
                errors.push_back(e.what());
            }
        });
    }
    // The results are read without the lock from here on, which requires every thread to have
    // finished.
    for (auto &th : threads)
        th.join();
    ASSERT_TRUE(errors.empty()) << errors.front();

    qint64 total = 0;
    for (auto &[kind, ranges] : byKind) {
        std::sort(ranges.begin(), ranges.end(), [](const Range &a, const Range &b) { return a.first < b.first; });
        qint64 expected = 1;
        for (const Range &r : ranges) {
            // Sorted blocks must join exactly. After one that starts at 1 with size 4 the next
            // must start at 5: a lower start means keys given twice, a higher one means keys
            // skipped.
            ASSERT_EQ(r.first, expected) << "kind " << kind;
            expected += r.size;
            total += r.size;
        }
        EXPECT_EQ(KeyService::last(conn(), 9, QStringLiteral("K%1").arg(kind)), expected - 1);
    }
    // 6 threads of 40 rounds make 240 blocks; this catches a reservation that was never recorded.
    EXPECT_EQ(byKind[0].size() + byKind[1].size(), size_t(kThreads * kRounds));
    EXPECT_GT(total, 0);
}

ZORV_ON_EACH_BACKEND(KeyServiceTest);

} // namespace
