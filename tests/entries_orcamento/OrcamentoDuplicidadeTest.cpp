// The duplicate rule of the budget: for one company, year, account and cost
// centre either one row for both books or at most one per book. Checked by
// the rule the screen asks, and again by the manager inside the saving
// transaction (two users who both passed the screen's check).

#include "tests/entries_orcamento/OrcamentoFixture.h"

#include "platform/db/Transaction.h"

#include <chrono>
#include <thread>

namespace zorv::test {
namespace {

class OrcamentoDuplicidadeTest : public OrcamentoFixture {
protected:
    static constexpr std::array<const char *, 12> kZeros{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
    QString regra(int conta, qint64 centro, int livro, int empresa = kEmpresa, int ano = 2024)
    {
        return TZORV_EMPRESAS_TORCMGR::VerificaDuplicidade(conn(), empresa, ano, conta, centro, livro);
    }
};

TEST_P(OrcamentoDuplicidadeTest, RuleOverStoredRows)
{
    const QString ambas = TZORV_EMPRESAS_TORCMGR::MsgDuplicidadeAmbas();
    const QString mesma = TZORV_EMPRESAS_TORCMGR::MsgDuplicidadeContabilizacao();
    const QString fiscSoc = TZORV_EMPRESAS_TORCMGR::MsgDuplicidadeFiscalSocietaria();
    EXPECT_EQ(txt(ambas), "Já existe lançamento para esta conta com a contabilização Ambas.");
    EXPECT_EQ(txt(mesma), "Já existe lançamento para esta conta com esta contabilização.");
    EXPECT_EQ(txt(fiscSoc), "Já existe lançamento para esta conta com a contabilização Fiscal/Societária.");

    // Account 60 without cost centre: Fiscal then Societária.
    EXPECT_EQ(txt(regra(kAluguel, 0, 1)), "");
    orcamento(kAluguel, 0, 1, kZeros);
    EXPECT_EQ(txt(regra(kAluguel, 0, 2)), "");
    orcamento(kAluguel, 0, 2, kZeros);
    // Account 50 with centre 12: one row for both books.
    orcamento(kReceita, 12, 0, kZeros);
    // Company 3 (no cost-centre plan): a corporate row stored with centre 0.
    orcamento(kAluguel, 0, 2, kZeros, kSemCentros);

    const struct {
        const char *caso;
        int empresa;
        int ano;
        int conta;
        qint64 centro;
        int livro;
        QString recusa;
    } casos[] = {
        {"Ambas over Fiscal + Societária", kEmpresa, 2024, kAluguel, 0, 0, fiscSoc},
        {"Fiscal again", kEmpresa, 2024, kAluguel, 0, 1, mesma},
        {"Societária again", kEmpresa, 2024, kAluguel, 0, 2, mesma},
        {"another centre of the same account", kEmpresa, 2024, kAluguel, 12, 0, QString()},
        {"another year", kEmpresa, 2025, kAluguel, 0, 0, QString()},
        {"Fiscal where Ambas exists", kEmpresa, 2024, kReceita, 12, 1, ambas},
        {"Societária where Ambas exists", kEmpresa, 2024, kReceita, 12, 2, ambas},
        {"Ambas where Ambas exists", kEmpresa, 2024, kReceita, 12, 0, ambas},
        {"the same account without centre", kEmpresa, 2024, kReceita, 0, 0, QString()},
        {"no-plan company: centre 0 compared", kSemCentros, 2024, kAluguel, 0, 2, mesma},
        {"no-plan company: Fiscal beside it", kSemCentros, 2024, kAluguel, 0, 1, QString()},
        {"no-plan company: Ambas over one book", kSemCentros, 2024, kAluguel, 0, 0, fiscSoc},
    };
    for (const auto &k : casos)
        EXPECT_EQ(txt(regra(k.conta, k.centro, k.livro, k.empresa, k.ano)), txt(k.recusa)) << k.caso;
}

// Two users passed the screen's check for the same account; the second to
// save is refused inside its transaction and nothing of it is stored.
TEST_P(OrcamentoDuplicidadeTest, ManagerRefusesWhatAnotherUserSavedMeanwhile)
{
    std::unique_ptr<TZORV_EMPRESAS_TORCMGR> segundo(TZORV_EMPRESAS_TORCMGR::CreateMgr(nullptr, true));
    segundo->SetConnection(&conn());
    segundo->SelectVazio();
    segundo->Append();
    segundo->FN("BDCODEMP").SetAsInteger(kEmpresa);
    segundo->FN("BDANO").SetAsInteger(2024);
    segundo->FN("BDCODTPLA").SetAsInteger(kAluguel);
    segundo->FN("BDCODTPCC").SetAsInteger(0);
    segundo->FN("BDCONTABILIZACAO").SetAsInteger(0);
    segundo->Post();

    // The first user saves a fiscal row before the second commits.
    orcamento(kAluguel, 0, 1, kZeros);
    try {
        segundo->Commit();
        FAIL() << "the second row was stored";
    } catch (const EOrcamentoDuplicado &e) {
        EXPECT_EQ(txt(QString::fromUtf8(e.what())), txt(TZORV_EMPRESAS_TORCMGR::MsgDuplicidadeFiscalSocietaria()));
    }
    segundo->RollBack();
    EXPECT_EQ(linhasOrcamento(), 1);

    // Editing the stored row's amounts is never a duplicate.
    std::unique_ptr<TZORV_EMPRESAS_TORCMGR> m(TZORV_EMPRESAS_TORCMGR::CreateMgr(nullptr, true));
    m->SetConnection(&conn());
    m->Open();
    ASSERT_FALSE(m->IsEmpty());
    m->Edit();
    m->FN("BDMES03").SetAsCurrency(Currency::parse(QStringLiteral("75,00")));
    m->Post();
    EXPECT_NO_THROW(m->Commit());
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDMES03 FROM ZORV_EMPRESAS_TORC")).toLongLong(),
              Currency::parse(QStringLiteral("75,00")).raw());
}

// The book of a stored row is an ordinary field: changing it is checked
// against the other rows of the account (never against the row itself).
TEST_P(OrcamentoDuplicidadeTest, ChangingAStoredRowsBookIsCheckedToo)
{
    orcamento(kAluguel, 0, 1, kZeros);
    orcamento(kAluguel, 0, 2, kZeros);
    orcamento(kReceita, 0, 1, kZeros);
    const struct {
        int conta;
        int de;
        int para;
        QString recusa;
    } casos[] = {
        {kAluguel, 1, 0, TZORV_EMPRESAS_TORCMGR::MsgDuplicidadeFiscalSocietaria()},
        {kAluguel, 1, 2, TZORV_EMPRESAS_TORCMGR::MsgDuplicidadeContabilizacao()},
        {kReceita, 1, 0, QString()},   // alone: Fiscal becomes Ambas
    };
    for (const auto &k : casos) {
        std::unique_ptr<TZORV_EMPRESAS_TORCMGR> m(TZORV_EMPRESAS_TORCMGR::CreateMgr(nullptr, true));
        m->SetConnection(&conn());
        m->CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TORC WHERE BDCODTPLA = ? AND BDCONTABILIZACAO = ?"),
                       eaNone, false, {k.conta, k.de});
        ASSERT_EQ(m->RecordCount(), 1);
        m->Edit();
        m->FN("BDCONTABILIZACAO").SetAsInteger(k.para);
        m->Post();
        QString recusa;
        try {
            m->Commit();
        } catch (const EOrcamentoDuplicado &e) {
            recusa = QString::fromUtf8(e.what());
            m->RollBack();
        }
        EXPECT_EQ(txt(recusa), txt(k.recusa)) << k.conta << " " << k.de << " -> " << k.para;
    }
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCONTABILIZACAO FROM ZORV_EMPRESAS_TORC WHERE BDCODTPLA = ?"),
                          {kReceita})
                  .toInt(),
              0);
    EXPECT_EQ(linhasOrcamento(), 3);
}

// Two users saving at the same moment on a server: the second waits for
// the first's transaction and is then refused; one row is stored.
TEST_P(OrcamentoDuplicidadeTest, TwoUsersSavingAtOnceStoreOneRow)
{
    if (!isPostgreSQL())
        GTEST_SKIP() << "SQLite lets one writer at a time";
    auto novo = [](Connection &c, int livro) {
        auto m = std::make_unique<TZORV_EMPRESAS_TORCMGR>(nullptr, QString(), QString());
        m->SetConnection(&c);
        m->SelectVazio();
        m->Append();
        m->FN("BDCODEMP").SetAsInteger(kEmpresa);
        m->FN("BDANO").SetAsInteger(2024);
        m->FN("BDCODTPLA").SetAsInteger(kAluguel);
        m->FN("BDCODTPCC").SetAsInteger(0);
        m->FN("BDCONTABILIZACAO").SetAsInteger(livro);
        m->Post();
        return m;
    };
    std::unique_ptr<Connection> primeira = db().connect();
    QString recusa;
    {
        // The first user's fiscal row is written, its transaction still open.
        Transaction tx(*primeira);
        auto fiscal = novo(*primeira, 1);
        fiscal->Commit();

        std::thread segundo([&] {
            std::unique_ptr<Connection> c = db().connect();
            auto ambas = novo(*c, 0);
            try {
                ambas->Commit();
            } catch (const EOrcamentoDuplicado &e) {
                recusa = QString::fromUtf8(e.what());
                ambas->RollBack();
            }
            ambas.reset();
            c.reset();
        });
        // Until the second user waits for the first's lock.
        for (int i = 0; i < 2000; ++i) {
            if (Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND "
                                                   "NOT granted AND database = (SELECT oid FROM pg_database "
                                                   "WHERE datname = current_database())"))
                    .toInt() > 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        tx.commit();
        segundo.join();
    }
    EXPECT_EQ(txt(recusa), txt(TZORV_EMPRESAS_TORCMGR::MsgDuplicidadeFiscalSocietaria()));
    EXPECT_EQ(linhasOrcamento(), 1);
    primeira.reset();
}

ZORV_ON_EACH_BACKEND(OrcamentoDuplicidadeTest);

} // namespace
} // namespace zorv::test
