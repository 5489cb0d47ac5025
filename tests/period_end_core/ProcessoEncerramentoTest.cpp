// The closing run: books, periods, preparations, the checks before the first
// write, one transaction for everything, closed accounts and audit record.

#include "tests/period_end_core/ProcessoEncerramentoFixture.h"

#include "period_end/ZORV_TENCEXE_CONTASDBMGR.h"
#include "platform/services/VerificacaoBloqueio.h"

#include <QSqlQuery>

namespace zorv {
namespace {

// Posts entries, runs the closing and checks the tables, the returned result and the dialogs
// shown. roda() executes the run and finaliza() then tells the user how it ended, so they go in
// that order and with the same options. Both share the inconsistency list: a line left there by
// the run changes the closing message. Dialog answers are scripted before the call that asks for
// them, and callbacks that would open other screens only count.
class ProcessoEncerramentoRun : public ProcessoEncerramentoTest {
protected:
    // Each call builds a new process, so only the database, the inconsistency list and the dialogs
    // carry over between runs. The security callback answers yes; without a third argument the run
    // gets no lock checker.
    TResultadoEncerramento roda(const TOpcoesEncerramento &op, TVerificadorBloqueio *bloqueio = nullptr)
    {
        TProcessoEncerramento p(conn());
        p.SetOwner(owner());
        p.SetSeguranca([] { return true; });
        return p.Executar(op, inc.get(), bloqueio);
    }
    // The two callbacks stand for opening the registration screen and the transaction link screen,
    // and the counters show which one was asked for.
    void finaliza(const TOpcoesEncerramento &op, const TResultadoEncerramento &r)
    {
        TProcessoEncerramento::Finaliza(op, r, inc.get(), conn(), [&] { ++abriuCadastro; }, [&] { ++abriuVinculo; });
    }
    // The closing rows: (book, start, end, entry date) in key order.
    QStringList linhasEncerramento()
    {
        // Key order is the order in which the closings were made, so the expected lists also check
        // the sequence of books and periods. Going through toDate() gives the same text whether a
        // driver returns a date or a string.
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCONTABILIZACAO, BDDATAINIZER, BDDATAFIMZER, BDDATALANCZER "
                                                        "FROM ZORV_EMPRESAS_TENCEXE ORDER BY BDCHAVEZER"));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2..%3 @%4")
                       .arg(q.value(0).toString(), q.value(1).toDate().toString(Qt::ISODate),
                            q.value(2).toDate().toString(Qt::ISODate), q.value(3).toDate().toString(Qt::ISODate));
        return out;
    }
    int abriuCadastro = 0;
    int abriuVinculo = 0;
};

TEST_P(ProcessoEncerramentoRun, TodosWithOnlyTheFiscalBookToCloseSucceedsAndLogs)
{
    // Both entries take the default book 1: revenue 13 is credited 1000 and expense 21 debited
    // 400. The corporate book stays empty, and closing both books must still yield one key and a
    // success.
    lanca({entrada(QDate(2024, 3, 10), 2, 13, 1000), entrada(QDate(2024, 5, 10), 21, 2, 400)});
    const TOpcoesEncerramento op = opcoesAno(ceTodos);
    const TResultadoEncerramento r = roda(op);

    EXPECT_TRUE(r.ZerouContas);
    EXPECT_EQ(r.Chaves.size(), 1);
    EXPECT_EQ(linhasEncerramento(), QStringList{QStringLiteral("1 2024-01-01..2024-12-31 @2024-12-31")});
    EXPECT_GT(zeramentos(), 0);
    // Every closing entry carries the closing key.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDTIPOLAN = 10 AND BDCHAVEZER = ?"),
                    {r.Chaves.first().toLongLong()}),
              zeramentos());
    // The ticked accounts are kept for the closing, of the kind of the screen's dates.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_TENCEXE_CONTAS WHERE BDCHAVEZER = ? AND BDTIPO = 0 "
                                   "AND BDCODEMP = 1 AND BDCTAENC IN (10, 20)"),
                    {r.Chaves.first().toLongLong()}),
              2);
    // One process record for the run.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDACAO = 4 AND BDTABELA = 'ZORV_EMPRESAS_TLAN'")), 1);

    finaliza(op, r);
    // Only the first text is checked; a further dialog would not fail this test.
    EXPECT_EQ(dialogs->texts().first(), QStringLiteral("Encerramento das contas de resultado concluído com sucesso."));
}

TEST_P(ProcessoEncerramentoRun, NothingToCloseWritesNothingAndSaysSo)
{
    // No entries are posted, so there is no balance to bring to zero in either book.
    const TOpcoesEncerramento op = opcoesAno();
    const TResultadoEncerramento r = roda(op);
    EXPECT_FALSE(r.ZerouContas);
    EXPECT_EQ(encerramentos(), 0);
    // A run that closed nothing leaves no process record either.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDACAO = 4")), 0);
    finaliza(op, r);
    EXPECT_EQ(dialogs->texts(),
              QStringList{QStringLiteral("Não existem lançamentos na(s) conta(s) analíticas dos grupos selecionados.")});
}

TEST_P(ProcessoEncerramentoRun, MonthlyRunWhoseLastMonthsHaveNothingStillSucceeds)
{
    // Twelve periods are visited and ten have nothing. The empty months after February must not
    // turn ZerouContas back to false.
    lanca({entrada(QDate(2024, 1, 10), 2, 13, 100), entrada(QDate(2024, 2, 10), 2, 13, 200)});
    TOpcoesEncerramento op = opcoesAno(ceFiscal);
    op.Periodicidade = peMensal;
    // The options still carry 31 December as entry date, but each closing below is dated at the
    // end of its own month.
    op.DataTransferenciaHabilitada = false;
    const TResultadoEncerramento r = roda(op);
    EXPECT_TRUE(r.ZerouContas);
    EXPECT_EQ(linhasEncerramento(), (QStringList{QStringLiteral("1 2024-01-01..2024-01-31 @2024-01-31"),
                                                 QStringLiteral("1 2024-02-01..2024-02-29 @2024-02-29")}));
    finaliza(op, r);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Encerramento das contas de resultado concluído com sucesso.")});
}

TEST_P(ProcessoEncerramentoRun, QuarterlyRunOverAYearClosesEachQuarterInEachBook)
{
    // Book 0 puts each entry in both books, one per quarter: two books times four quarters make
    // the eight closings.
    lanca({entrada(QDate(2024, 2, 1), 2, 13, 100, 0), entrada(QDate(2024, 5, 1), 2, 13, 200, 0),
           entrada(QDate(2024, 8, 1), 21, 2, 300, 0), entrada(QDate(2024, 11, 1), 2, 15, 400, 0)});
    TOpcoesEncerramento op = opcoesAno(ceTodos);
    op.Periodicidade = peTrimestral;
    op.DataTransferenciaHabilitada = false;
    const TResultadoEncerramento r = roda(op);
    EXPECT_TRUE(r.ZerouContas);
    QStringList esperado;
    // All quarters of the first book are closed before the second book starts.
    for (int livro : {1, 2})
        for (const char *periodo : {"2024-01-01..2024-03-31 @2024-03-31", "2024-04-01..2024-06-30 @2024-06-30",
                                    "2024-07-01..2024-09-30 @2024-09-30", "2024-10-01..2024-12-31 @2024-12-31"})
            esperado << QString::number(livro) + QLatin1Char(' ') + QString::fromLatin1(periodo);
    EXPECT_EQ(linhasEncerramento(), esperado);
    EXPECT_EQ(r.Chaves.size(), 8);
    // The screen's dates span Q1 to Q4: every closing's accounts are of kind 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT BDCHAVEZER) FROM ZORV_TENCEXE_CONTAS WHERE BDTIPO = 0")), 8);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_TENCEXE_CONTAS WHERE BDTIPO <> 0")), 0);
}

TEST_P(ProcessoEncerramentoRun, PoliticalPartiesPreparationWithoutAccountsIsSkipped)
{
    // Account 13 lies beneath title 12, "3.1.1", and account 15 beneath 14, "3.2"; the preparation
    // names only 12.
    lanca({entrada(QDate(2024, 3, 10), 2, 13, 1000), entrada(QDate(2024, 3, 11), 2, 15, 50)});
    const QString prep = QStringLiteral(
        "INSERT INTO ZORV_EMPRESAS_TENCEXE_PREP_PPLT (BDCODPLANOONLINE, BDTIPO, BDCHAVEZER, BDCODPLAPADRAO, BDCODHIST, "
        "BDCODTPLA, BDCODTPHI, BDCP, BDTRANSPL) VALUES (7, 0, ?, 1, 1, 8, 1, 'TRUE', 'FALSE')");
    // Preparation 31 gets no account rows, preparation 32 gets one. Both match the annual kind and
    // the online plan, so only the missing accounts set them apart.
    Sql::exec(conn(), prep, {31});
    Sql::exec(conn(), prep, {32});
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TENCEXE_PREP_CONTAS_PPLT (BDCODPLANOONLINE, BDCHAVEZER, BDTIPO, "
                                     "BDCODPLAPADRAO, BDCTAENC) VALUES (7, 32, 0, 1, 12)"));
    TOpcoesEncerramento op = opcoesAno(ceFiscal);
    op.Periodicidade = peAnual;
    op.Preparacao = true;
    op.PartidosPoliticos = true;
    // With nothing ticked, the accounts to close can come only from the preparations.
    op.ContasMarcadas.clear();
    const TResultadoEncerramento r = roda(op);
    EXPECT_TRUE(r.ZerouContas);
    // Only the preparation with accounts closed, and only its accounts.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TENCEXE")), 1);
    // Reads a value, not a count: the one closing row points to preparation 32.
    EXPECT_EQ(count(QStringLiteral("SELECT BDCHAVEPREP FROM ZORV_EMPRESAS_TENCEXE")), 32);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDTIPOLAN = 10 "
                                   "AND (BDDEBITO = 15 OR BDCREDITO = 15)")),
              0);
    // Shows that the zero above comes from the choice of accounts and not from a run that posted
    // nothing.
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDTIPOLAN = 10 "
                                   "AND (BDDEBITO = 13 OR BDCREDITO = 13)")),
              0);
}

// A ticked title drops out when another ticked account lies beneath it. For "10,14", account 14 is
// "3.2", beneath "3", so 10 goes and 14 alone remains. Two titles at the same depth, such as 11
// and 14, do not displace each other.
TEST_P(ProcessoEncerramentoRun, DeepestTitlesReplaceTheirTickedParents)
{
    struct Caso {
        const char *contas, *esperado;
    };
    const Caso casos[] = {
        {"10,11,12", "12"},   // 3, 3.1, 3.1.1 -> 3.1.1
        {"12,10,11", "12"},   // order of ticking does not matter
        {"10,14", "14"},      // 3 and 3.2 -> 3.2
        {"11,14", "11,14"},   // siblings stay
        {"12,14,20", "12,14,20"},
        {"10,13", "13"},      // an analytic account beneath a title
        {"99", "99"},         // nothing known: as given
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TProcessoEncerramento::CarregaUltimasContas(conn(), 1, QString::fromLatin1(c.contas)),
                  QString::fromLatin1(c.esperado))
            << c.contas;
}

TEST_P(ProcessoEncerramentoRun, BookWithoutTransactionsIsSkippedAndTheOtherCloses)
{
    // The second entry is in book 2 with transaction 0, which leaves it without one. Only the
    // corporate book is affected.
    lanca({entrada(QDate(2024, 3, 10), 2, 13, 1000, 1), entrada(QDate(2024, 4, 10), 2, 13, 70, 2, 0)});
    const TOpcoesEncerramento op = opcoesAno(ceTodos);
    const TResultadoEncerramento r = roda(op);
    EXPECT_TRUE(r.ZerouContas);
    // A skipped book is reported by name in the result, besides the line in the list.
    EXPECT_EQ(r.LivrosSemTransacao, QStringList{QStringLiteral("Societária")});
    EXPECT_EQ(linhasEncerramento(), QStringList{QStringLiteral("1 2024-01-01..2024-12-31 @2024-12-31")});
    ASSERT_EQ(inc->Count(), 1);
    EXPECT_EQ(inc->Item(0).texto, QStringLiteral("Existem lançamentos sem transação no período para a contabilização "
                                                 "Societária. Clique aqui para ajustar a situação para realizar o processo."));

    // Scripted before the call, because finaliza() asks the question itself.
    dialogs->answer(mrYes);
    finaliza(op, r);
    // The list has a line: no success message, but the offer to link the transactions.
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_TRUE(dialogs->texts().first().startsWith(QStringLiteral("Existem lançamentos contábeis sem número de transação Sped")));
    EXPECT_TRUE(dialogs->texts().first().endsWith(QStringLiteral("Deseja abrir a tela de vínculo de transação Sped para criar as transações?")));
    // The yes opens the link screen exactly once.
    EXPECT_EQ(abriuVinculo, 1);
}

TEST_P(ProcessoEncerramentoRun, UnattendedRunRaisesForMissingTransactionsAndWritesNothing)
{
    // The same entries as in the attended case, so only the unattended flag makes the difference.
    lanca({entrada(QDate(2024, 3, 10), 2, 13, 1000, 1), entrada(QDate(2024, 4, 10), 2, 13, 70, 2, 0)});
    TOpcoesEncerramento op = opcoesAno(ceTodos);
    op.Desassistido = true;
    try {
        roda(op);
        // FAIL() returns from the test instead of throwing, so the catch below does not swallow
        // it.
        FAIL() << "no exception";
    } catch (const EZorvanta &e) {
        // The text names the menu to use, where the attended list offers a line to click.
        EXPECT_EQ(e.message(), QStringLiteral("Existem lançamentos sem transação no período para a contabilização Societária. "
                                              "Deve acessar o menu ‘Processos / Vínculo de transação sped’ para ajustar a situação."));
    }
    // The fiscal book closed before the corporate check: rolled back with it.
    EXPECT_EQ(encerramentos(), 0);
    EXPECT_EQ(zeramentos(), 0);
}

// Splits on cost-centre plan 2 while the company uses plan 1.
class ProcessoEncerramentoCentroCusto : public ProcessoEncerramentoRun {
protected:
    // The base class comes first: posting needs the seeded company. Each split carries the full
    // amount of its entry, 100000 cents for 1000 reais, at 100 percent.
    void SetUp() override
    {
        ProcessoEncerramentoRun::SetUp();
        Lancamento l = entrada(QDate(2024, 3, 10), 2, 13, 1000);
        l.rateios.push_back({1, 2, 1, Currency::fromCents(100000), 100.0});
        // Dated in the year before the closed one, to show that a clean-up stays within the
        // period.
        Lancamento fora = entrada(QDate(2023, 6, 1), 2, 13, 10);
        fora.rateios.push_back({1, 2, 1, Currency::fromCents(1000), 100.0});
        lanca({l, fora});
    }
    // Leaves out type 10, so splits on the closing's own entries are not counted with those of the
    // original ones.
    qint64 rateios(const QDate &ini, const QDate &fim)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLCC R JOIN ZORV_EMPRESAS_TLAN L "
                                    "ON L.BDCODEMP = R.BDCODEMP AND L.BDCHAVE = R.BDCHAVE WHERE L.BDDATA BETWEEN ? AND ? "
                                    "AND L.BDTIPOLAN <> 10"),
                     {ini.toString(Qt::ISODate), fim.toString(Qt::ISODate)});
    }
};

TEST_P(ProcessoEncerramentoCentroCusto, AcceptedCleanUpRemovesThePeriodsSplitsAndCloses)
{
    // Answers are used in the order they are given, so both must be queued before the run.
    dialogs->answer(mrYes); // the company does not use cost centres
    dialogs->answer(mrYes); // "Realmente deseja efetuar o processo?"
    const TOpcoesEncerramento op = opcoesAno(ceFiscal);
    const TResultadoEncerramento r = roda(op);
    EXPECT_TRUE(r.PerguntouCentroCusto);
    // Asking and cleaning are separate flags: a refusal sets only the first.
    EXPECT_TRUE(r.LimpouCentroCusto);
    EXPECT_TRUE(r.ZerouContas);
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(dialogs->taskTitles(), QStringList{QStringLiteral("Confirmação!")});
    EXPECT_TRUE(dialogs->texts()[0].startsWith(QStringLiteral("ANA, esta empresa possui lançamentos com centro de custo")));
    EXPECT_TRUE(dialogs->texts()[0].contains(QStringLiteral("Para saber mais, <a href=\"https://ajuda.zorvanta.com.br/encerramento\">clique aqui.</a>")));
    EXPECT_EQ(dialogs->texts()[1], QStringLiteral("Realmente deseja efetuar o processo?"));
    // The period's splits are gone; the year before keeps its own.
    EXPECT_EQ(rateios(QDate(2024, 1, 1), QDate(2024, 12, 31)), 0);
    EXPECT_EQ(rateios(QDate(2023, 1, 1), QDate(2023, 12, 31)), 1);
    // Takes the text of the run's process record, which keeps both questions with the answers
    // given.
    const QString log = Sql::scalar(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDACAO = 4")).toString();
    EXPECT_TRUE(log.contains(QStringLiteral("[Limpeza dos centros de custo]\n  Empresas: 1\n  Período: '01/01/2024' e '31/12/2024'\n"
                                            "  A empresa utiliza centro de custo na contabilidade? Caso não utilize centros de custos "
                                            "na contabilidade, os mesmos podem ser excluídos dos lançamentos contábeis?: [Sim]\n"
                                            "  Realmente deseja efetuar o processo?: [Sim]\n\n[Fim]")))
        << log.toStdString();

    // Empties the list, so positions 0 and 1 below refer to the dialogs of finaliza() alone.
    dialogs->clear();
    dialogs->answer(mrNo);
    finaliza(op, r);
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(dialogs->texts()[0], QStringLiteral("Encerramento das contas de resultado concluído com sucesso."));
    EXPECT_TRUE(dialogs->texts()[1].startsWith(QStringLiteral("ANA, caso a empresa utilize alocações de centro de custos na folha")));
    // The offer to open the registration screen was declined, so its callback must not run.
    EXPECT_EQ(abriuCadastro, 0);
}

TEST_P(ProcessoEncerramentoCentroCusto, RefusedCleanUpKeepsTheSplitsAndSkipsTheBook)
{
    // One answer is enough: after the refusal no second confirmation is asked, and the next dialog
    // only refers to support.
    dialogs->answer(mrNo);
    const TOpcoesEncerramento op = opcoesAno(ceFiscal);
    const TResultadoEncerramento r = roda(op);
    EXPECT_TRUE(r.PerguntouCentroCusto);
    EXPECT_FALSE(r.LimpouCentroCusto);
    EXPECT_FALSE(r.ZerouContas);
    // The split of the 2024 entry is still there.
    EXPECT_EQ(rateios(QDate(2024, 1, 1), QDate(2024, 12, 31)), 1);
    EXPECT_EQ(encerramentos(), 0);
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(dialogs->texts()[1], QStringLiteral("ANA, favor entrar em contato com o suporte da QZM para resolver a situação "
                                                  "dos lançamentos de centro de custo."));
    dialogs->clear();
    finaliza(op, r);
    // Neither the success text nor the one about missing entries would be true here, and the run
    // has already told the user why, so the ending stays silent.
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(ProcessoEncerramentoCentroCusto, UnattendedRunRaisesTheCostCentreInconsistency)
{
    // No answer is scripted: an unattended run raises instead of asking.
    TOpcoesEncerramento op = opcoesAno(ceFiscal);
    op.Desassistido = true;
    try {
        roda(op);
        FAIL() << "no exception";
    } catch (const EZorvanta &e) {
        // The message begins with a blank, and the comparison is exact.
        EXPECT_EQ(e.message(), QStringLiteral(" Empresa 1 possui inconsistências com relação ao Centro de custos"));
    }
    // Nothing is cleaned without a yes.
    EXPECT_EQ(rateios(QDate(2024, 1, 1), QDate(2024, 12, 31)), 1);
}

TEST_P(ProcessoEncerramentoRun, AnErrorOrACancelInALaterPeriodLeavesNothingOfTheEarlierOnes)
{
    lanca({entrada(QDate(2024, 1, 10), 2, 13, 100), entrada(QDate(2024, 2, 10), 2, 13, 200),
           entrada(QDate(2024, 3, 10), 2, 13, 300)});
    TOpcoesEncerramento op = opcoesAno(ceFiscal);
    op.Periodicidade = peMensal;
    op.DataTransferenciaHabilitada = false;
    // Counted after posting, because the three entries of the test itself must survive the
    // rollback.
    const qint64 lancamentosAntes = count(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN"));

    {
        TProcessoEncerramento p(conn());
        int feitos = 0;
        // Called after each closing, while the run's transaction is still open. Throwing on the
        // second call means January and February have both been written and must both vanish.
        p.SetAposEncerramento([&](int, const QDate &, const QDate &) {
            if (++feitos == 2)
                throw EDatabase(QStringLiteral("falha simulada"));
        });
        // The error reaches the caller unchanged in type, and the counter shows that March was
        // never closed.
        EXPECT_THROW(p.Executar(op, inc.get(), nullptr), EDatabase);
        EXPECT_EQ(feitos, 2);
    }
    EXPECT_EQ(encerramentos(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")), lancamentosAntes);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_TENCEXE_CONTAS")), 0);

    {
        TProcessoEncerramento p(conn());
        int feitos = 0;
        p.SetAposEncerramento([&](int, const QDate &, const QDate &) { ++feitos; });
        // Turns true once two closings are done. Unlike an error, a cancel returns normally with
        // its own flag, and the keys are emptied because the rows behind them are gone.
        p.SetCancelado([&] { return feitos >= 2; });
        const TResultadoEncerramento r = p.Executar(op, inc.get(), nullptr);
        EXPECT_TRUE(r.Cancelado);
        EXPECT_FALSE(r.ZerouContas);
        EXPECT_TRUE(r.Chaves.isEmpty());
    }
    // The same three checks as after the error: closings, entries and the process record.
    EXPECT_EQ(encerramentos(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")), lancamentosAntes);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDACAO = 4")), 0);
}

// Answers locked for one account.
class BloqueioDeConta : public TVerificadorBloqueio {
public:
    explicit BloqueioDeConta(int conta) : m_conta(conta) {}
    // Messages are reported as off and the setter is ignored, so the checker stays silent whatever
    // the run asks for.
    bool ShowMessages() const override { return false; }
    void SetShowMessages(bool) override {}
    bool Verificar(const TVerificacaoBloqueio &p) override
    {
        // Recorded before answering, so the question that locks is kept as well.
        perguntas << p;
        return p.contas.contains(m_conta);
    }
    QString MensagemBloqueio() const override { return QStringLiteral("Período bloqueado"); }
    QList<TVerificacaoBloqueio> perguntas;

private:
    int m_conta;
};

TEST_P(ProcessoEncerramentoRun, ALockedAccountStopsTheRunBeforeAnyWrite)
{
    lanca({entrada(QDate(2024, 3, 10), 2, 13, 1000)});
    TOpcoesEncerramento op = opcoesAno(ceFiscal);
    op.Transferencia = true;
    op.Lucro = 6;
    op.Prejuizo = 7;
    op.DataTransferencia = QDate(2024, 12, 31);

    // No question names account 99, so this checker never locks and only collects what it is
    // asked.
    BloqueioDeConta semBloqueio(99);
    const TResultadoEncerramento livre = [&] {
        TOpcoesEncerramento so = op;
        // The entry is in book 1, so this run closes nothing and leaves the database as it was for
        // the second one.
        so.Contabilizacao = ceSocietaria; // nothing to close there: just the questions asked
        return roda(so, &semBloqueio);
    }();
    EXPECT_FALSE(livre.Bloqueado);
    // One question per account, in the order counterpart, profit, loss.
    ASSERT_EQ(semBloqueio.perguntas.size(), 3);
    EXPECT_EQ(semBloqueio.perguntas[0].contas, QList<int>{8});
    EXPECT_EQ(semBloqueio.perguntas[1].contas, QList<int>{6});
    EXPECT_EQ(semBloqueio.perguntas[2].contas, QList<int>{7});
    // The lock is asked for the posting date, 31 December, not for the start of the period.
    EXPECT_EQ(semBloqueio.perguntas[0].dataInicial, QDate(2024, 12, 31));

    // Locks the second account asked about: the counterpart passes first, and the run must still
    // stop.
    BloqueioDeConta lucro(6);
    const TResultadoEncerramento r = roda(op, &lucro);
    EXPECT_TRUE(r.Bloqueado);
    // Separates a run that was stopped from one that went through and found nothing to close.
    EXPECT_FALSE(r.Executou);
    EXPECT_EQ(encerramentos(), 0);
    EXPECT_EQ(zeramentos(), 0);
}

// Parameterized tests run only once their suite is instantiated, so a new fixture class needs its
// own line here.
ZORV_ON_EACH_BACKEND(ProcessoEncerramentoRun);
// The derived class is a suite of its own; the line above does not cover its tests.
ZORV_ON_EACH_BACKEND(ProcessoEncerramentoCentroCusto);

} // namespace
} // namespace zorv
