// The unattended year-end closing task: the period it derives from its
// parameters, the refusal of a company without preparation, and a month
// closed without anybody at the screen.

#include "tests/period_end/AutoThreadEncFixture.h"

#include "period_end/uAutoThreadEncerramentoExercicio.h"

namespace zorv::test {
namespace {

// Checks the task at two levels: CalculaPeriodo by itself, without a database, and whole runs
// through runTask with the parameters given as text. For the runs, the fixture's preparation rows
// and March entries must be in place before runTask is called. The outcome is then read from three
// sides: the lines of the log, the number of closings stored and the account balances.
TEST(AutoThreadEncerramento, DerivesThePeriodFromTheMonthAfterTheReference)
{
    // The preparation kinds 0, 1 and 2 give the period kinds 1 (annual), 2 (quarterly) and 3
    // (monthly). The dates are those of the last full period before the month after the reference:
    // 202501 moves to February 2025, whose previous quarter is October to December 2024, and
    // 202412 moves to January 2025, so the annual run takes 2024. Periodicity 9 changes only the
    // dates to last year; the kind stays 3.
    const struct {
        const char *caso;
        int referencia, rgPreparacao, periodicidade;
        int apuracao;
        QDate inicio, fim;
    } casos[] = {
        {"March, quarterly: the first quarter", 202503, 1, 0, 2, {2025, 1, 1}, {2025, 3, 31}},
        {"March, monthly: March", 202503, 2, 0, 3, {2025, 3, 1}, {2025, 3, 31}},
        {"March, periodicity 9, monthly preparation: last year", 202503, 2, 9, 3, {2024, 1, 1}, {2024, 12, 31}},
        {"March, annual: last year", 202503, 0, 0, 1, {2024, 1, 1}, {2024, 12, 31}},
        {"December, annual: the year of December", 202412, 0, 0, 1, {2024, 1, 1}, {2024, 12, 31}},
        {"December, quarterly: the fourth quarter", 202412, 1, 0, 2, {2024, 10, 1}, {2024, 12, 31}},
        {"January, quarterly: the quarter before", 202501, 1, 0, 2, {2024, 10, 1}, {2024, 12, 31}},
        {"December, monthly: December", 202412, 2, 0, 3, {2024, 12, 1}, {2024, 12, 31}},
        {"February of a leap year, monthly", 202402, 2, 0, 3, {2024, 2, 1}, {2024, 2, 29}},
        {"another periodicity changes nothing", 202503, 1, 3, 2, {2025, 1, 1}, {2025, 3, 31}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // A new task for each case, because CalculaPeriodo changes the reference kept in the
        // object.
        TAutoThreadEncerramentoExercicio t;
        const auto p = t.CalculaPeriodo(c.referencia, c.rgPreparacao, c.periodicidade);
        EXPECT_EQ(p.PeriodoApuracao, c.apuracao);
        EXPECT_EQ(p.DataInicial, c.inicio);
        EXPECT_EQ(p.DataFinal, c.fim);
    }

    // Setting the reference sets its year, month and quarter.
    TAutoThreadEncerramentoExercicio t;
    t.CalculaPeriodo(202503, 1, 0);
    // The reference is left on the first month of the period found, January, not on the March that
    // was passed.
    EXPECT_EQ(t.FReferencia, 202501);
    EXPECT_EQ(t.FAnoRef, 2025);
    EXPECT_EQ(t.FMesRef, 1);
    EXPECT_EQ(t.FTrimestreRef, 1);
    t.SetReferencia(202411);
    // November is in the fourth quarter: (11 - 1) / 3 + 1 = 4 in whole numbers.
    EXPECT_EQ(t.FTrimestreRef, 4);

    // Refused are a reference of zero, a month 13, and preparation kinds just outside 0 to 2 on
    // either side.
    for (const auto &[referencia, rg] : {std::pair{0, 2}, std::pair{202513, 2}, std::pair{202503, 3}, std::pair{202503, -1}})
        EXPECT_THROW(t.CalculaPeriodo(referencia, rg, 0), TErroException) << referencia << " " << rg;
    EXPECT_TRUE(t.DeveSincronizarThread());
}

class AutoThreadEncerramentoTest : public AutoThreadEncTest {};

TEST_P(AutoThreadEncerramentoTest, ACompanyWithoutACompletePreparationIsRefusedByTheCodeAsPassed)
{
    // The annual row alone: a quarterly run lacks its quarters.
    preparaPlanoOnline({0});
    TAutoThreadEncerramentoExercicio t;
    try {
        // The code is passed with a leading zero, and the message must repeat it as "01", not as
        // the number 1.
        t.runTask({{QStringLiteral("cod_empresa"), QStringLiteral("01")},
                   {QStringLiteral("referencia"), QStringLiteral("202503")},
                   {QStringLiteral("rgPreparacao"), QStringLiteral("1")}});
        ADD_FAILURE() << "the run went on without a preparation";
    } catch (const TErroException &e) {
        // Caught by hand rather than with EXPECT_THROW, because the text of the message is checked
        // too.
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Não foram encontradas preparações de zeramento para a empresa 01. "
                                               "Verifique as preparações."));
    }
    // The run's failure is its last line; it never reached its end.
    EXPECT_EQ(t.LinhasLog(), (QStringList{QStringLiteral("Iniciando o processo..."),
                                          QStringLiteral("Data: 01/01/2025 a 31/03/2025"),
                                          QStringLiteral("Não foram encontradas preparações de zeramento para a empresa "
                                                         "01. Verifique as preparações.")}));
    EXPECT_EQ(contaZeramentos(), 0);

    // A company without an online plan has no preparation either.
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDCODPLANOONLINE = NULL WHERE BDCODEMP = 1"));
    // An annual run, whose preparation row does exist from the start of the test. What is missing
    // now is only the company's link to the online plan.
    TAutoThreadEncerramentoExercicio anual;
    EXPECT_THROW(anual.runTask({{QStringLiteral("cod_empresa"), QStringLiteral("1")},
                                {QStringLiteral("referencia"), QStringLiteral("202501")},
                                {QStringLiteral("rgPreparacao"), QStringLiteral("0")}}),
                 TErroException);
}

TEST_P(AutoThreadEncerramentoTest, ClosesAMonthWithThePreparationAndLogsTheRun)
{
    preparaPlanoOnline({0, 1, 2, 3, 4, 5});
    lancamentosDeMarco();
    TAutoThreadEncerramentoExercicio t;
    // Kind 2 with reference 202403 closes March alone, though the preparations for the other kinds
    // are there as well.
    t.runTask({{QStringLiteral("cod_empresa"), QStringLiteral("1")},
               {QStringLiteral("referencia"), QStringLiteral("202403")},
               {QStringLiteral("rgPreparacao"), QStringLiteral("2")}});
    EXPECT_EQ(t.LinhasLog(), (QStringList{QStringLiteral("Iniciando o processo..."),
                                          QStringLiteral("Data: 01/03/2024 a 31/03/2024"),
                                          QStringLiteral("Processo finalizado")}));
    EXPECT_EQ(contaZeramentos(), 2) << "one closing per book (the screen's \"Todos\")";
    // Revenue and expenses end March at zero in the fiscal books; the
    // result (60,00 profit) went through the counterpart to retained profits.
    for (int conta : {int(kVendas), int(kAluguel), int(kResultado)})
        EXPECT_EQ(saldoAte(conta, QDate(2024, 3, 31)), Currency()) << conta;
    // saldoAte gives debits minus credits, so a credit balance is negative: sales of 100,00 less
    // rent of 40,00 leave a profit of 60,00, shown as -60,00.
    EXPECT_EQ(saldoAte(kLucros, QDate(2024, 3, 31)), -R("60,00"));
    EXPECT_EQ(saldoAte(kVendas, QDate(2024, 3, 30)), -R("100,00")) << "the closing is dated on the last day";
}

TEST_P(AutoThreadEncerramentoTest, AnEntryWithoutSpedTransactionFailsTheRunAndClosesNothing)
{
    preparaPlanoOnline({0, 1, 2, 3, 4, 5});
    // The preparations are complete, so the entries' missing transaction is the one difference
    // from the run that succeeds above.
    lancamentosDeMarco(/*comTransacao=*/false);
    TAutoThreadEncerramentoExercicio t;
    // Any standard exception will do here; the test does not fix its type or its text.
    EXPECT_THROW(t.runTask({{QStringLiteral("cod_empresa"), QStringLiteral("1")},
                            {QStringLiteral("referencia"), QStringLiteral("202403")},
                            {QStringLiteral("rgPreparacao"), QStringLiteral("2")}}),
                 std::exception);
    EXPECT_FALSE(t.LinhasLog().contains(QStringLiteral("Processo finalizado")));
    EXPECT_EQ(contaZeramentos(), 0);
    // Read on the 31st, the day a closing would be dated, so a closing entry left behind would
    // show. The sales still stand in full.
    EXPECT_EQ(saldoAte(kVendas, QDate(2024, 3, 31)), -R("100,00"));
}

ZORV_ON_EACH_BACKEND(AutoThreadEncerramentoTest);

} // namespace
} // namespace zorv::test
