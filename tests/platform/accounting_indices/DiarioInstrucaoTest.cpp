// Bulk posting writes many entries per INSERT inside one long transaction.
// On SQLite such a statement keeps a journal of every page it touches (to
// undo itself halfway) whenever some part of it may fail for a single row:
// a function in the condition of a partial index is enough. That journal
// cost several times the rows themselves, written to a temporary file and
// thrown away statement after statement. A large batch must give SQLite no
// such reason.

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include <sqlite3.h>

#include <atomic>

using namespace zorv;
using namespace zorv::test;

namespace {

// SQLite's default file system, counting the statement journals it opens.
class ContaDiariosInstrucao {
public:
    ContaDiariosInstrucao()
    {
        s_base = sqlite3_vfs_find(nullptr);
        m_vfs = *s_base;
        m_vfs.zName = "zorv_conta_diarios";
        m_vfs.xOpen = &ContaDiariosInstrucao::abre;
        s_abertos = 0;
        m_ok = s_base && sqlite3_vfs_register(&m_vfs, 1) == SQLITE_OK;
    }
    ~ContaDiariosInstrucao()
    {
        if (!m_ok)
            return;
        sqlite3_vfs_unregister(&m_vfs);
        // The base back as the default for the rest of the process.
        sqlite3_vfs_register(s_base, 1);
    }
    ContaDiariosInstrucao(const ContaDiariosInstrucao &) = delete;
    ContaDiariosInstrucao &operator=(const ContaDiariosInstrucao &) = delete;

    bool ok() const { return m_ok; }
    int abertos() const { return s_abertos; }

private:
    static int abre(sqlite3_vfs *, sqlite3_filename nome, sqlite3_file *f, int flags, int *saida)
    {
        if (flags & SQLITE_OPEN_SUBJOURNAL)
            ++s_abertos;
        return s_base->xOpen(s_base, nome, f, flags, saida);
    }

    static inline sqlite3_vfs *s_base = nullptr;
    static inline std::atomic<int> s_abertos{0};
    sqlite3_vfs m_vfs{};
    bool m_ok = false;
};

class DiarioInstrucao : public EntriesTest {
protected:
    // A file: the statement journals of an in-memory database stay in
    // memory, where nothing shows them.
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }
    void SetUp() override
    {
        // Before the fixture opens its connection, which takes the default.
        m_conta = std::make_unique<ContaDiariosInstrucao>();
        EntriesTest::SetUp();
    }
    void TearDown() override
    {
        EntriesTest::TearDown();
        m_conta.reset();
    }
    std::unique_ptr<ContaDiariosInstrucao> m_conta;
};

TEST_P(DiarioInstrucao, LargeBatchesKeepNoStatementJournal)
{
    if (isPostgreSQL())
        GTEST_SKIP() << "statement journals are SQLite's";
    ASSERT_TRUE(m_conta->ok());
    // Two large batches: the second writes into the pages of every index the
    // first filled, in one transaction each, with complements and splits,
    // dates and accounts scattered as a file's lines come.
    const int contas[] = {kCaixa, kBanco, kClientes, kFornecedores, kVendas, kAluguel, kSalarios};
    for (int lote = 0; lote < 2; ++lote) {
        std::vector<Lancamento> lancamentos;
        for (int i = 0; i < 3000; ++i) {
            const int n = lote * 3000 + i;
            const int d = contas[n % 7], c = contas[(n + 1 + (n / 7) % 6) % 7]; // never the debit
            Lancamento l = entry(1, QDate(2024, 1, 1).addDays((n * 37) % 365), d, c, "12,34", n % 3);
            if (d == kClientes)
                l.terceiroDebito = 1 + n % 3;
            if (i % 5 == 0)
                l.rateios.push_back({0, kPlanoCC, 10 + i % 2, Currency::fromCents(1234), 0});
            l.complemento = QStringLiteral("Migração %1").arg(n);
            lancamentos.push_back(std::move(l));
        }
        const int antes = m_conta->abertos();
        EXPECT_EQ(mgr->LancarLote(lancamentos).lancamentos, 3000);
        EXPECT_EQ(m_conta->abertos() - antes, 0) << "lote " << lote;
    }
    expectBalancesMatchEntries(1);
}

ZORV_ON_EACH_BACKEND(DiarioInstrucao);

} // namespace
