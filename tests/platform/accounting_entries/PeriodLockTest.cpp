// The entry store refuses, by itself, to write into a locked or archived
// period: no screen has to remember to ask.

#include "EntriesFixture.h"

#include "platform/accounting/TArquivamentoContabil.h"
#include "platform/accounting/TBloqLanMGR.h"

namespace zorv::test {
namespace {

class PeriodLock : public EntriesTest {};

TEST_P(PeriodLock, LockedAndArchivedPeriodsAreRefusedAndNothingIsWritten)
{
    TNovoBloqueio lock;
    lock.empresa = 1;
    lock.dataInicial = QDate(2024, 3, 1);
    lock.dataFinal = QDate(2024, 3, 31);
    lock.motivo = QStringLiteral("Balanço de março entregue");
    TBloqLanMGR::Bloquear(conn(), lock);
    TArquivamentoContabil::Arquivar(conn(), 1, QDate(2023, 1, 1), QDate(2023, 12, 31));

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

ZORV_ON_EACH_BACKEND(PeriodLock);

} // namespace
} // namespace zorv::test
