// The accounts kept per closing: the kind of a closing's dates, writing a
// closing's rows, and what the closing screen greys for a period.

#include "tests/period_end_core/ProcessoEncerramentoFixture.h"

#include "period_end/ZORV_TENCEXE_CONTASDBMGR.h"

namespace zorv {
namespace {

// Checks how a pair of dates becomes a kind, then how the accounts of a closing are stored,
// replaced, deleted by key and found again for a period. The database tests first insert closing
// rows that carry the dates, then let the manager write the accounts under the same keys.
// Codigos() and linhas() read what the latest load left in the manager, so each check follows its
// own load.
TEST(ProcessoEncerramentoTipoPeriodo, KindOfTheDates)
{
    struct Caso {
        QDate ini, fim;
        int tipo;
    };
    // Only the quarter of each date counts, not whole quarters: 31 March to 1 October starts in Q1
    // and ends in Q4, which gives 0. April to December starts in Q2, so the end decides and gives
    // 4.
    const Caso casos[] = {
        {QDate(2024, 1, 1), QDate(2024, 12, 31), 0}, // Q1 to Q4
        {QDate(2024, 3, 31), QDate(2024, 10, 1), 0},
        {QDate(2024, 1, 1), QDate(2024, 3, 31), 1},
        {QDate(2024, 4, 1), QDate(2024, 6, 30), 2},
        {QDate(2024, 1, 1), QDate(2024, 9, 30), 3}, // from Q1 but not to Q4: quarter of the end
        {QDate(2024, 4, 1), QDate(2024, 12, 31), 4},
        {QDate(2024, 12, 1), QDate(2024, 12, 31), 4},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TZORV_TENCEXE_CONTASMGR::TipoPeriodo(c.ini, c.fim), c.tipo)
            << c.ini.toString(Qt::ISODate).toStdString() << ".." << c.fim.toString(Qt::ISODate).toStdString();
}

class ProcessoEncerramentoContas : public ProcessoEncerramentoTest {
protected:
    // Writes just the closing row, in book 1 and with the end as entry date; no entries are
    // posted.
    void encerramento(int empresa, qint64 chave, const QDate &ini, const QDate &fim)
    {
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TENCEXE (BDCODEMP, BDCHAVEZER, BDDATAINIZER, BDDATAFIMZER, "
                                         "BDCONTABILIZACAO, BDDATALANCZER) VALUES (?, ?, ?, ?, 1, ?)"),
                  {empresa, chave, ini.toString(Qt::ISODate), fim.toString(Qt::ISODate), fim.toString(Qt::ISODate)});
    }
    // Walks all loaded rows in their order and leaves the manager past the last one.
    QStringList linhas(TZORV_TENCEXE_CONTASMGR &m, const char *coluna)
    {
        QStringList out;
        for (m.First(); !m.EOF(); m.Next())
            out << m.FN(coluna).AsString();
        return out;
    }
};

TEST_P(ProcessoEncerramentoContas, RowsOfAClosingAreReplacedWhole)
{
    encerramento(1, 40, QDate(2024, 1, 1), QDate(2024, 12, 31));
    TZORV_TENCEXE_CONTASMGR m(owner(), true);
    m.SetConnection(&conn());
    // Account 10 is given twice and stored once, hence two rows.
    m.GravaContas(1, 40, 1, {10, 20, 10}, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_TENCEXE_CONTAS WHERE BDCHAVEZER = 40")), 2);
    m.GravaContas(1, 40, 1, {14}, 0);
    m.CarregaContasDoEncerramento(1, 40);
    EXPECT_EQ(m.Codigos(), QList<int>{14});
    EXPECT_EQ(linhas(m, "BDNOMCTA"), QStringList{QStringLiteral("Outras")});
    // Key 41 has no rows, which is no error; the result 1 reflects only the row of key 40.
    EXPECT_EQ(m.ExcluiPorChave({40, 41}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_TENCEXE_CONTAS")), 0);
}

TEST_P(ProcessoEncerramentoContas, AlreadyClosedByOverlapOrByKind)
{
    encerramento(1, 50, QDate(2024, 1, 1), QDate(2024, 3, 31)); // Q1
    encerramento(1, 51, QDate(2024, 4, 1), QDate(2024, 6, 30)); // Q2
    encerramento(2, 52, QDate(2024, 1, 1), QDate(2024, 3, 31)); // the branch's
    TZORV_TENCEXE_CONTASMGR m(owner(), true);
    m.SetConnection(&conn());
    m.GravaContas(1, 50, 1, {12}, 1);
    m.GravaContas(1, 51, 1, {20}, 2);
    // Same chart and same dates as closing 50, so account 14 would turn up below if the company
    // were not part of the search.
    m.GravaContas(2, 52, 1, {14}, 1);

    // March lies inside the first quarter: sharing days is enough, the dates need not be equal.
    m.CarregaContasEncerradas(1, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(m.Codigos(), QList<int>{12});
    EXPECT_EQ(linhas(m, "BDCTALON"), QStringList{QStringLiteral("3.1.1")});
    m.CarregaContasEncerradas(1, 1, QDate(2024, 1, 1), QDate(2024, 12, 31));
    EXPECT_EQ(m.Codigos(), (QList<int>{12, 20}));
    // Starts the day after the second closing ends, so it overlaps neither.
    m.CarregaContasEncerradas(1, 1, QDate(2024, 7, 1), QDate(2024, 12, 31));
    EXPECT_TRUE(m.Codigos().isEmpty());
    // Without both dates: the rows of the kind (quarter 2 of an end date in June).
    m.CarregaContasEncerradas(1, 1, QDate(), QDate(2024, 6, 30));
    // Account 12 was stored with kind 1 and stays out.
    EXPECT_EQ(m.Codigos(), QList<int>{20});
}

ZORV_ON_EACH_BACKEND(ProcessoEncerramentoContas);

} // namespace
} // namespace zorv
