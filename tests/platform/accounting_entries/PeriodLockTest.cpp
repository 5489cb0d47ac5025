// The entry store refuses, by itself, to write into a locked or archived
// period: no screen has to remember to ask.

#include "EntriesFixture.h"

#include "platform/accounting/TArquivamentoContabil.h"
#include "platform/accounting/TBloqLanMGR.h"

namespace zorv::test {
namespace {

class PeriodLock : public EntriesTest {
protected:
    // March 2024 locked and the whole of 2023 archived, for company 1.
    void lockMarchAndArchive2023()
    {
        TNovoBloqueio lock;
        lock.empresa = 1;
        lock.dataInicial = QDate(2024, 3, 1);
        lock.dataFinal = QDate(2024, 3, 31);
        lock.motivo = QStringLiteral("Balanço de março entregue");
        TBloqLanMGR::Bloquear(conn(), lock);
        TArquivamentoContabil::Arquivar(conn(), 1, QDate(2023, 1, 1), QDate(2023, 12, 31));
    }
};

TEST_P(PeriodLock, LockedAndArchivedPeriodsAreRefusedAndNothingIsWritten)
{
    lockMarchAndArchive2023();

    Lancamento open = entry(1, QDate(2024, 4, 2), kCaixa, kVendas, "100,00");
    mgr->Lancar(open);

    const struct {
        QDate date;
        int company;
        bool refused;
    } cases[] = {
        {QDate(2024, 3, 15), 1, true},  // locked
        {QDate(2023, 6, 30), 1, true},  // archived
        {QDate(2024, 3, 15), 2, false}, // another company's March is open
        {QDate(2024, 2, 29), 1, false},
    };
    for (const auto &c : cases) {
        const QString before = snapshot();
        const qint64 entries = count(QStringLiteral("ZORV_EMPRESAS_TLAN"));
        Lancamento l = entry(c.company, c.date, kCaixa, kVendas, "10,00");
        if (c.refused) {
            EXPECT_THROW(mgr->Lancar(l), ELancamento) << c.date.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), entries);
            EXPECT_EQ(snapshot(), before);
        } else {
            EXPECT_NO_THROW(mgr->Lancar(l)) << c.date.toString(Qt::ISODate).toStdString();
        }
    }

    // Moving an open entry into the locked month, or deleting one there, is refused too.
    Lancamento moved = open;
    moved.data = QDate(2024, 3, 10);
    EXPECT_THROW(mgr->Alterar(moved), ELancamento);
    EXPECT_EQ(mgr->Ler(1, open.chave)->data, QDate(2024, 4, 2));
    expectBalancesMatchEntries(1);
}

TEST_P(PeriodLock, ABatchAsksTheLocksAndArchivesItself)
{
    lockMarchAndArchive2023();
    // A lock on one account only stops the batches that use it.
    TNovoBloqueio contas;
    contas.empresa = 2;
    contas.dataInicial = QDate(2024, 5, 1);
    contas.dataFinal = QDate(2024, 5, 31);
    contas.contas = {kBanco};
    TBloqLanMGR::Bloquear(conn(), contas);

    const struct {
        const char *name;
        int company;
        QDate date;
        int debit;
        bool refused;
    } cases[] = {
        {"locked month", 1, QDate(2024, 3, 20), kCaixa, true},
        {"archived period", 1, QDate(2023, 7, 1), kCaixa, true},
        {"locked account", 2, QDate(2024, 5, 2), kBanco, true},
        {"another account of that month", 2, QDate(2024, 5, 2), kCaixa, false},
        {"an open month", 1, QDate(2024, 4, 1), kCaixa, false},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        const QString before = snapshot();
        const qint64 entries = count(QStringLiteral("ZORV_EMPRESAS_TLAN"));
        // Good entries around the one that decides.
        std::vector<Lancamento> batch{entry(1, QDate(2024, 4, 2), kCaixa, kVendas, "1,00"),
                                      entry(tc.company, tc.date, tc.debit, kVendas, "2,00"),
                                      entry(2, QDate(2024, 6, 2), kBanco, kVendas, "3,00")};
        if (tc.refused) {
            try {
                mgr->LancarLote(batch);
                ADD_FAILURE() << "accepted";
            } catch (const ELancamento &e) {
                EXPECT_FALSE(e.mensagem().isEmpty());
            }
            EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), entries);
            EXPECT_EQ(snapshot(), before);
        } else {
            EXPECT_EQ(mgr->LancarLote(batch).lancamentos, 3);
        }
    }
}

ZORV_ON_EACH_BACKEND(PeriodLock);

} // namespace
} // namespace zorv::test
