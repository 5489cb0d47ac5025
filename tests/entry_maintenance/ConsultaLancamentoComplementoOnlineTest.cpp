// The complement cell of the entry query's group rows of online payroll
// entries: what the run was, while the group is folded.

#include "tests/entry_maintenance/ConsultaLancamentoFixture.h"

#include <QAction>

namespace zorv::test {
namespace {

class ConsultaLancamentoComplementoOnlineTest : public ConsultaLancamentoFixture {};

TEST_P(ConsultaLancamentoComplementoOnlineTest, AFoldedPayrollGroupShowsItsRun)
{
    // Run 4 of the monthly payroll of March: two entries with one complement.
    for (const char *valor : {"100,00", "250,00"}) {
        const qint64 k = lanca(QDate(2024, 4, 5), kAluguel, kCaixa, QString::fromLatin1(valor), QStringLiteral("Salários"),
                               kEmpresa, 200);
        altera(k, QStringLiteral("BDCHAVEONLINE"), QStringLiteral("FOLHA-202403-1-4"));
    }
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    q->findChild<QAction *>(QStringLiteral("mmIntRecHum"))->trigger();
    ASSERT_EQ(q->FAgrupar, QStringLiteral("200"));

    ClientDataSet &ds = q->FLancamentoDAO->DataSet();
    const int colCompl = q->grGrid->GetColunaPorNome(QStringLiteral("bdCOMPL"));
    auto complementos = [&](int agrupador) {
        QStringList r;
        ds.FetchAll();
        for (int i = 0; i < ds.VisibleCount(); ++i) {
            const QVariant a = ds.ValueAt(i, ds.FieldIndex(u"BDAGRUPADOR"));
            if (!a.isNull() && a.toInt() == agrupador)
                r << q->grGrid->TextoCelula(i, colCompl);
        }
        return r;
    };
    EXPECT_EQ(complementos(1), QStringList{QStringLiteral("Folha de pagamento - Mensal - competência 03/2024 - Salários")});

    // Expanded, the group lists its entries and its row keeps the complement.
    ASSERT_TRUE(ds.Locate(QStringLiteral("BDCHAVEONLINE;BDAGRUPADOR"), {QStringLiteral("FOLHA-202403-1-4"), 1}));
    emit q->grGrid->CellClick(q->grGrid->GetColunaPorNome(QStringLiteral("BDGRUPO")));
    EXPECT_EQ(complementos(1), QStringList{QStringLiteral("Salários")});
    EXPECT_EQ(complementos(0), (QStringList{QStringLiteral("Salários"), QStringLiteral("Salários")}));
}

ZORV_ON_EACH_BACKEND(ConsultaLancamentoComplementoOnlineTest);

} // namespace
} // namespace zorv::test
