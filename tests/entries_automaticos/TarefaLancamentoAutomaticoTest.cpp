// The scheduler's posting of a month of automatic entries, run as the
// scheduler runs it (runTask with named parameters): the parameters checked
// first, the informative ends, one transaction per run (a failure halfway
// leaves nothing but the log), locked rows skipped, and never an entry
// posted twice, whether the runs come one after the other or at once.

#include "tests/platform/accounting/ServicosFixture.h"

#include "entries/LancamentoAutomatico.h"
#include "entries/uAutoThreadLancamentoAutomatico.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Dialect.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <latch>
#include <thread>

namespace zorv::test {
namespace {

// Must equal the name the task writes to BDTAREFA, or logGravado finds no lines.
const QString kTarefaLancAuto = QStringLiteral("TAutoThreadLancamentoAutomatico");

// Company 1 with two automatic entries, all marked for the scheduler:
//  1 "Apropriação": provision of 1.200,00 on 05/03/2024 (D rent, C
//    suppliers), three instalments of 400,00 from 10/03/2024 (D suppliers,
//    C cash);
//  2 "Parcelamento": no provision, two instalments of 500,00 from
//    15/03/2024 (D suppliers, C bank); the first paid on 20/03/2024.
// Due in March 2024: the provision, instalment 1 of entry 1 and the
// payment of entry 2's instalment 1 — three entries.
class TarefaLancAutoTest : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        m_modulos = std::make_unique<QObject>();
        // The data modules are created under m_modulos, so resetting that pointer in TearDown
        // destroys them all.
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        // As under the scheduler: a question or an error raises.
        m_dialogosDoTeste = setDialogService(std::make_unique<TaskDialogs>());
    }
    void TearDown() override
    {
        setDialogService(std::move(m_dialogosDoTeste));
        // The modules go before the base tears down, in the reverse of the order in which they
        // were set up.
        m_modulos.reset();
        ServicosTest::TearDown();
    }

    // Writes the header and its instalments directly with SQL, so these tests depend on the
    // posting alone and not on the managers that normally save an entry. The provision's accounts,
    // the instalment's debit, the plan and the history are the same for each entry; only the
    // instalment's credit account varies.
    void lancamentoAutomatico(qint64 chave, int tipo, const QDate &dataProv, const char *valorProv, bool gluvoProv,
                              const QDate &dataPar, const char *valorPar, int qtdPar, int creditoPar)
    {
        Sql::exec(conn(),
                  QStringLiteral(
                      "INSERT INTO ZORV_EMP_TLAN_AUTO (BDCODEMP, BDCHAVE, BDTIPO, BDOPERACAO, BDDESCRICAO, BDDATAPROV, "
                      "BDDEBITOPROV, BDCREDITOPROV, BDCODTPHIPROV, BDCOMPLPROV, BDVALORPROV, BDCONTABILIZACAOPROV, "
                      "BDGLUVOPROV, BDDATAPAR, BDDEBITOPAR, BDCREDITOPAR, BDCODTPHIPAR, BDCOMPLPAR, BDVALORPAR, "
                      "BDCONTABILIZACAOPAR, BDQTDPAR, BDGLUVOPAR, BDCODPLAPADRAO, BDCODHIST) "
                      "VALUES (1, ?, ?, 0, ?, ?, ?, ?, 1, 'Provisão', ?, 0, ?, ?, ?, ?, 1, 'Parcela', ?, 0, ?, 'TRUE', 10, 7)"),
                  {chave, tipo, QStringLiteral("Automático %1").arg(chave),
                   Dialect::dateValue(dataProv), int(kAluguel), int(kFornecedores),
                   R(valorProv).raw(), QString::fromLatin1(gluvoProv ? "TRUE" : "FALSE"), Dialect::dateValue(dataPar),
                   int(kFornecedores), creditoPar, R(valorPar).raw(), qtdPar});
        // The instalments all carry the same value and fall one month apart, counted from the
        // first date. A count of zero writes a header with no instalments, which the lock test
        // uses for entries that have only a provision.
        for (int i = 0; i < qtdPar; ++i)
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOPAR (BDCODEMP, BDCHAVE, BDORDEMPAR, BDDATA, BDVALOR) "
                                     "VALUES (1, ?, ?, ?, ?)"),
                      {chave, i + 1, Dialect::dateValue(lancauto::IncMonth(dataPar, i)), R(valorPar).raw()});
    }
    void pagamento(qint64 chave, int ordem, const QDate &data, const char *valor)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOPARPGTO (BDCODEMP, BDCHAVE, BDORDEMPAR, BDDATAPGTO, BDVALOR, "
                                 "BDCODPLAPADRAO, BDCODHIST) VALUES (1, ?, ?, ?, ?, 10, 7)"),
                  {chave, ordem, Dialect::dateValue(data), R(valor).raw()});
    }
    void cenario()
    {
        lancamentoAutomatico(1, tlaApropriacao, QDate(2024, 3, 5), "1200,00", true, QDate(2024, 3, 10), "400,00", 3,
                             kCaixa);
        // An entry without a provision has a null provision date, a zero value and the flag off.
        lancamentoAutomatico(2, tlaParcelamento, QDate(), "0,00", false, QDate(2024, 3, 15), "500,00", 2, kBanco);
        // Paid on the 20th although due on the 15th, so the expected posting shows which of the
        // two dates was used.
        pagamento(2, 1, QDate(2024, 3, 20), "500,00");
    }

    // Both values are text, as the scheduler passes them, which lets a test send one that is not a
    // number.
    static TaskParameters parametros(const QString &empresa, const QString &referencia)
    {
        return {{QStringLiteral("cod_empresa"), empresa}, {QStringLiteral("referencia"), referencia}};
    }

    // "date|debit|credit|value|type" of the company's entries, by date and value.
    QStringList lancamentos()
    {
        QStringList out;
        // Ordered by date and then value, so the expected lists do not depend on the order in
        // which the run posted.
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDDATA, BDDEBITO, BDCREDITO, BDVALOR, BDTIPOLAN FROM "
                                                        "ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 ORDER BY BDDATA, BDVALOR"));
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(Dialect::toDate(q.value(0)).toString(Qt::ISODate), q.value(1).toString(),
                            q.value(2).toString(), Currency::fromRaw(q.value(3).toLongLong()).toString(),
                            q.value(4).toString());
        return out;
    }
    // "table:automatic entry/instalment/seq" of the links whose entry exists.
    QStringList links()
    {
        QStringList out;
        // The provision table is read first, so the "auto" items come before the "pgto" ones in
        // the expected lists. For example, "auto:1/0/0" is the provision of entry 1, with 0 as its
        // instalment number, and "auto:1/1/0" is its first instalment.
        for (const QString &t : {lancauto::TabelaLinkProvisao(), lancauto::TabelaLinkPagamento()}) {
            // The inner join drops a link whose key is null or matches no entry, so only completed
            // postings are listed. A test that must see bare claims as well counts the tables
            // themselves.
            QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT l.BDCHAVELAN, l.BDORDEMPAR, l.BDSEQ FROM %1 l "
                                                            "JOIN ZORV_EMPRESAS_TLAN e ON e.BDCODEMP = l.BDCODEMP AND "
                                                            "e.BDCHAVE = l.BDCHAVE ORDER BY 1, 2, 3")
                                                 .arg(t));
            while (q.next())
                out << QStringLiteral("%1:%2/%3/%4").arg(t.endsWith(QLatin1String("PGTO")) ? "pgto" : "auto",
                                                        q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        }
        return out;
    }
    // Only the audit records filed under the automatic entries' table are counted, not those of
    // other tables.
    qint64 registrosAuditoria()
    {
        return count(QStringLiteral("ZORV_LOG_EVENT"), QStringLiteral("BDTABELA = 'ZORV_EMP_TLAN_AUTO'"));
    }
    // The lines the task log kept for a run.
    QStringList logGravado(qint64 execucao)
    {
        QStringList out;
        // Filtered by run and by task and sorted by the line's code, which gives the lines of one
        // run in the order they were logged.
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_TAREFAS WHERE BDEXECUCAO = ? AND "
                                                        "BDTAREFA = ? ORDER BY BDCODIGO"),
                                 {execucao, kTarefaLancAuto});
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // What a run for company 1 logs when it ends normally. The lines are the same whether it
    // posted three entries or none, so the tests check the postings separately.
    static QStringList linhasDeUmaExecucao(const QString &referencia)
    {
        return {QStringLiteral("Iniciando o processo..."), QStringLiteral("Empresa: 1; Referência: ") + referencia,
                QStringLiteral("Contabilizando provisões..."), QStringLiteral("Contabilizando pagamentos..."),
                QStringLiteral("Processo finalizado")};
    }

    // Looks the code up through the same class the platform uses, so the expected texts do not fix
    // its number.
    static QString tipo(TTypeLancamentos t)
    {
        return QString::number(TTiposLancamentos::getCodigoTipoLancamento(t));
    }

private:
    // Holds the earlier dialog service while TaskDialogs is installed.
    std::unique_ptr<DialogService> m_dialogosDoTeste;
    std::unique_ptr<QObject> m_modulos;
};

TEST_P(TarefaLancAutoTest, ParametersAreCheckedBeforeAnythingIsRead)
{
    // March has three entries due in this data, so a run that got past a bad parameter would have
    // something to post.
    cenario();
    // The message quotes the text when it is not a number and gives the bare number when it is one
    // but out of range. "2024" is of the second kind: read as aaaamm it would be month 24 of year
    // 20. The entry date choice may be left out, but when it is given it must be a number.
    const struct {
        const char *caso;
        TaskParameters params;
        const char *mensagem;
    } casos[] = {
        {"company missing", {{QStringLiteral("referencia"), QStringLiteral("202403")}},
         "O parâmetro cod_empresa não foi informado."},
        {"company not a number", parametros(QStringLiteral("abc"), QStringLiteral("202403")),
         "O parâmetro cod_empresa (\"abc\") não é um número inteiro válido."},
        {"company zero", parametros(QStringLiteral("0"), QStringLiteral("202403")),
         "O parâmetro cod_empresa (0) não é uma empresa válida."},
        {"reference missing", {{QStringLiteral("cod_empresa"), QStringLiteral("1")}},
         "O parâmetro referencia não foi informado."},
        {"reference not a number", parametros(QStringLiteral("1"), QStringLiteral("abc")),
         "O parâmetro referencia (\"abc\") não é um número inteiro válido."},
        {"month 13", parametros(QStringLiteral("1"), QStringLiteral("202413")),
         "O parâmetro referencia (202413) não é um mês válido (aaaamm)."},
        {"month 00", parametros(QStringLiteral("1"), QStringLiteral("202400")),
         "O parâmetro referencia (202400) não é um mês válido (aaaamm)."},
        {"a year alone", parametros(QStringLiteral("1"), QStringLiteral("2024")),
         "O parâmetro referencia (2024) não é um mês válido (aaaamm)."},
        {"entry date choice not a number",
         {{QStringLiteral("cod_empresa"), QStringLiteral("1")},
          {QStringLiteral("referencia"), QStringLiteral("202403")},
          {QStringLiteral("rgDataLancamento"), QStringLiteral("x")}},
         "O parâmetro rgDataLancamento (\"x\") não é um número inteiro válido."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TAutoThreadLancamentoAutomatico t;
        try {
            t.runTask(c.params);
            ADD_FAILURE() << "the run went on";
        } catch (const TErroException &e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(c.mensagem));
        }
        // Exactly two lines: the start and the failure. The line naming the company and the
        // reference is absent, so the check failed before it was logged.
        EXPECT_EQ(t.LinhasLog(), (QStringList{QStringLiteral("Iniciando o processo..."), QString::fromUtf8(c.mensagem)}));
        // The exception reaches the caller and the message is stored as well; the run number finds
        // the lines of this run among those of the earlier cases.
        EXPECT_EQ(logGravado(t.Execucao()), t.LinhasLog()) << "the failure reaches the task log";
    }
    EXPECT_TRUE(lancamentos().isEmpty());
    EXPECT_TRUE(links().isEmpty());
}

TEST_P(TarefaLancAutoTest, TheConfiguredChoicesPassThroughAndAreZeroWhenAbsent)
{
    cenario();
    TAutoThreadLancamentoAutomatico t;
    // The spaces around the company number are ignored. June has nothing due, so the run ends
    // normally and the fields can be looked at afterwards.
    t.runTask(parametros(QStringLiteral(" 1 "), QStringLiteral("202406")));
    EXPECT_EQ(t.FEmpresa, 1);
    EXPECT_EQ(t.FReferencia, 202406);
    // Both choices were left out of the parameters and read as zero.
    EXPECT_EQ(t.FDataAntPos, 0);
    EXPECT_EQ(t.FTipoExecucao, 0);
    TaskParameters p = parametros(QStringLiteral("1"), QStringLiteral("202406"));
    p.insert(QStringLiteral("rgDataLancamento"), QStringLiteral("1"));
    p.insert(QStringLiteral("rgTipoLancamento"), QStringLiteral("2"));
    // The same task object runs again and must take up the values of the new parameters.
    t.runTask(p);
    EXPECT_EQ(t.FDataAntPos, 1);
    EXPECT_EQ(t.FTipoExecucao, 2);
    EXPECT_TRUE(t.DeveSincronizarThread());
}

TEST_P(TarefaLancAutoTest, ACompanyWithoutAutomaticEntriesEndsInformatively)
{
    cenario();
    TAutoThreadLancamentoAutomatico t;
    try {
        // The scenario belongs to company 1 alone, so company 2 has no automatic entry.
        t.runTask(parametros(QStringLiteral("2"), QStringLiteral("202403")));
        ADD_FAILURE() << "the run ended normally";
    } catch (const EExceptionTratadaInformativa_QZM &e) {
        // Raised as the informative exception type, which lets a caller tell this ending from a
        // failure.
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Empresa não possui lançamento automático cadastrado."));
    }
    // The run stops after naming the company and before the provisions step, and the message it
    // ends with is logged as its last line.
    EXPECT_EQ(t.LinhasLog(), (QStringList{QStringLiteral("Iniciando o processo..."),
                                          QStringLiteral("Empresa: 2; Referência: 202403"),
                                          QStringLiteral("Empresa não possui lançamento automático cadastrado.")}));
    EXPECT_EQ(logGravado(t.Execucao()), t.LinhasLog());
}

TEST_P(TarefaLancAutoTest, AMonthWithNothingDuePostsNothingAndEndsNormally)
{
    cenario();
    // June: no provision, no instalment of entry 1 (March to May), entry 2's
    // instalments (March, April) unpaid or out of the month.
    TAutoThreadLancamentoAutomatico t;
    t.runTask(parametros(QStringLiteral("1"), QStringLiteral("202406")));
    EXPECT_EQ(t.LinhasLog(), linhasDeUmaExecucao(QStringLiteral("202406")));
    EXPECT_TRUE(lancamentos().isEmpty());
    EXPECT_TRUE(links().isEmpty());
    // Nothing was posted, so there is nothing to audit.
    EXPECT_EQ(registrosAuditoria(), 0);

    // April: entry 1's instalment 2 is due, entry 2's instalment 2 is not
    // paid and posts nothing.
    t.runTask(parametros(QStringLiteral("1"), QStringLiteral("202404")));
    // Entry 1's instalment is posted on its due date without a payment on record, while entry 2's,
    // due on 15/04, waits for one. A new provision is not expected either: entry 1's is dated in
    // March.
    EXPECT_EQ(lancamentos(), QStringList{QStringLiteral("2024-04-10|21|11|400,00|") + tipo(tlPagamentoProvisaoAutomatica)});
}

TEST_P(TarefaLancAutoTest, PostsTheMonthOnceInOneRunAndASecondRunPostsNothing)
{
    cenario();
    // The provision debits 51 and credits 21, and the later lines debit 21 again. Entry 2's line
    // has the payment date, 20/03, and not the due date, 15/03, and it shares its type with the
    // instalment of entry 1.
    const QStringList esperados{
        QStringLiteral("2024-03-05|51|21|1.200,00|") + tipo(tlProvisaoAutomatica),
        QStringLiteral("2024-03-10|21|11|400,00|") + tipo(tlPagamentoProvisaoAutomatica),
        QStringLiteral("2024-03-20|21|12|500,00|") + tipo(tlPagamentoProvisaoAutomatica),
    };
    // Entry 1's instalment is linked in the same table as its provision; only the payment of entry
    // 2 goes to the payment table.
    const QStringList vinculos{QStringLiteral("auto:1/0/0"), QStringLiteral("auto:1/1/0"), QStringLiteral("pgto:2/1/0")};

    TAutoThreadLancamentoAutomatico t;
    t.runTask(parametros(QStringLiteral("1"), QStringLiteral("202403")));
    EXPECT_EQ(t.LinhasLog(), linhasDeUmaExecucao(QStringLiteral("202403")));
    EXPECT_EQ(logGravado(t.Execucao()), t.LinhasLog());
    EXPECT_EQ(lancamentos(), esperados);
    EXPECT_EQ(links(), vinculos);
    EXPECT_EQ(registrosAuditoria(), 1) << "one audit record for the run";

    // A fresh task object keeps nothing of the first run, so only what is stored in the database
    // can stop a second posting.
    TAutoThreadLancamentoAutomatico outra;
    outra.runTask(parametros(QStringLiteral("1"), QStringLiteral("202403")));
    // The log is the same as the first run's, so the unchanged entries and links are what prove
    // that nothing was posted again.
    EXPECT_EQ(outra.LinhasLog(), linhasDeUmaExecucao(QStringLiteral("202403")));
    EXPECT_EQ(lancamentos(), esperados);
    EXPECT_EQ(links(), vinculos);
    EXPECT_EQ(registrosAuditoria(), 1) << "a run that posts nothing leaves no audit record";
}

TEST_P(TarefaLancAutoTest, LockedRowsAreSkippedAndOnlyAllLockedEndsWithTheLockMessage)
{
    cenario();
    // The first week of March closed: the provision (05/03) is refused, the
    // instalment (10/03) and the payment (20/03) go on.
    TNovoBloqueio semana;
    semana.empresa = 1;
    semana.dataInicial = QDate(2024, 3, 1);
    semana.dataFinal = QDate(2024, 3, 7);
    // The code returned identifies the lock: it is needed to lift it and appears in the message of
    // a refused run.
    const int codigoSemana = TBloqLanMGR::Bloquear(conn(), semana);
    {
        TAutoThreadLancamentoAutomatico t;
        t.runTask(parametros(QStringLiteral("1"), QStringLiteral("202403")));
        // Some rows refused and others posted still counts as a normal end; the lock message is
        // kept for a month in which nothing could be posted.
        EXPECT_EQ(t.LinhasLog().last(), QStringLiteral("Processo finalizado"));
        // The refused provision has no link to an entry, which is what lets a later run post it.
        EXPECT_EQ(links(), (QStringList{QStringLiteral("auto:1/1/0"), QStringLiteral("pgto:2/1/0")}));
    }
    // The week opened again: the next run posts the provision alone.
    ASSERT_TRUE(TBloqLanMGR::Desbloquear(conn(), codigoSemana));
    {
        TAutoThreadLancamentoAutomatico t;
        t.runTask(parametros(QStringLiteral("1"), QStringLiteral("202403")));
        // The provision joins the two links made earlier, and neither of those is repeated.
        EXPECT_EQ(links(), (QStringList{QStringLiteral("auto:1/0/0"), QStringLiteral("auto:1/1/0"),
                                        QStringLiteral("pgto:2/1/0")}));
    }

    // April closed: entry 1's instalment 2, the only row due, is refused.
    TNovoBloqueio abril;
    abril.empresa = 1;
    abril.dataInicial = QDate(2024, 4, 1);
    abril.dataFinal = QDate(2024, 4, 30);
    const int codigoAbril = TBloqLanMGR::Bloquear(conn(), abril);
    // The three March entries posted by the runs above; neither of the refused months that follow
    // may change them.
    const QStringList antes = lancamentos();
    TAutoThreadLancamentoAutomatico t;
    try {
        t.runTask(parametros(QStringLiteral("1"), QStringLiteral("202404")));
        ADD_FAILURE() << "a month wholly refused ended normally";
    } catch (const EExceptionTratadaInformativa_QZM &e) {
        // The message names the period and the code of the lock that refused the row, so the
        // expected text is built with the code just returned.
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Os lançamentos da empresa 1 estão bloqueados no período de 01/04/2024 a "
                                               "30/04/2024 (bloqueio %1).")
                                    .arg(codigoAbril));
    }
    // A wholly refused month must not look finished in the log.
    EXPECT_FALSE(t.LinhasLog().contains(QStringLiteral("Processo finalizado")));
    EXPECT_EQ(lancamentos(), antes);

    // Two provisions due in June, both in a closed June, and no payment:
    // the refusals of the provision loop add up to the whole month.
    lancamentoAutomatico(3, tlaApropriacao, QDate(2024, 6, 5), "300,00", true, QDate(2024, 7, 5), "300,00", 0, kCaixa);
    // Like entry 3, it has no instalments, so in June these two provisions are the only rows due.
    // Counting just one of the two refusals would make the month look partly posted, and the run
    // would end normally.
    lancamentoAutomatico(4, tlaApropriacao, QDate(2024, 6, 25), "90,00", true, QDate(2024, 7, 5), "90,00", 0, kCaixa);
    TNovoBloqueio junho;
    junho.empresa = 1;
    junho.dataInicial = QDate(2024, 6, 1);
    junho.dataFinal = QDate(2024, 6, 30);
    const int codigoJunho = TBloqLanMGR::Bloquear(conn(), junho);
    TAutoThreadLancamentoAutomatico j;
    try {
        j.runTask(parametros(QStringLiteral("1"), QStringLiteral("202406")));
        ADD_FAILURE() << "two provisions refused ended normally";
    } catch (const EExceptionTratadaInformativa_QZM &e) {
        // One lock covers both dates, 05/06 and 25/06, so a single message stands for the two
        // refusals.
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Os lançamentos da empresa 1 estão bloqueados no período de 01/06/2024 a "
                                               "30/06/2024 (bloqueio %1).")
                                    .arg(codigoJunho));
    }
    EXPECT_EQ(lancamentos(), antes);
}

TEST_P(TarefaLancAutoTest, AFailureAfterTheFirstPostingsLeavesNothingButTheLog)
{
    cenario();
    // The payment's claim (after the provision and the instalment were
    // posted) fails as any database error would.
    if (isPostgreSQL()) {
        // PostgreSQL needs a trigger function, while SQLite can raise from the trigger body. Both
        // refuse an insert into the payment links, a step reached only after the provisions and
        // the instalment have been handled.
        Sql::exec(conn(), QStringLiteral("CREATE FUNCTION tarefa_lancauto_falha() RETURNS trigger AS $$ BEGIN "
                                         "RAISE EXCEPTION 'falha simulada'; END $$ LANGUAGE plpgsql"));
        Sql::exec(conn(), QStringLiteral("CREATE TRIGGER tarefa_lancauto_falha BEFORE INSERT ON "
                                         "TOL_ZORV_EMP_TLAN_AUTOPARPGTO FOR EACH ROW EXECUTE FUNCTION "
                                         "tarefa_lancauto_falha()"));
    } else {
        Sql::exec(conn(), QStringLiteral("CREATE TRIGGER tarefa_lancauto_falha BEFORE INSERT ON "
                                         "TOL_ZORV_EMP_TLAN_AUTOPARPGTO BEGIN SELECT RAISE(ABORT, 'falha simulada'); END"));
    }
    // Taken just before the run, to be compared with the balances after the rollback.
    const QString saldos = snapshot();
    TAutoThreadLancamentoAutomatico t;
    // Any exception type is accepted, as the error comes from the database driver and only its
    // text is checked, further down.
    EXPECT_THROW(t.runTask(parametros(QStringLiteral("1"), QStringLiteral("202403"))), std::exception);
    EXPECT_TRUE(lancamentos().isEmpty());
    // Counted in the table itself and not through links(), which would hide a claim left behind
    // without its entry.
    EXPECT_EQ(count(lancauto::TabelaLinkProvisao()), 0);
    EXPECT_EQ(count(lancauto::TabelaLinkPagamento()), 0);
    EXPECT_EQ(registrosAuditoria(), 0);
    EXPECT_EQ(snapshot(), saldos) << "the kept balances went back too";
    // The lines written inside the rolled-back transaction were kept, with
    // the failure as the last one.
    const QStringList log = logGravado(t.Execucao());
    // Four progress lines and at least one for the failure. As a fatal check, it also keeps last()
    // below from being called on an empty list.
    ASSERT_GE(log.size(), 5);
    EXPECT_EQ(log.mid(0, 4), linhasDeUmaExecucao(QStringLiteral("202403")).mid(0, 4));
    // Only a part of the line is compared, because each database wraps the raised text in its own
    // wording.
    EXPECT_TRUE(log.last().contains(QStringLiteral("falha simulada"))) << log.last().toStdString();
}

ZORV_ON_EACH_BACKEND(TarefaLancAutoTest);

// Two runs of the same month at once, each on its own connection, as two
// scheduler servers would start them: each entry is posted once.
class TarefaLancAutoConcorrenteTest : public TarefaLancAutoTest {
protected:
    // File storage lets a second connection open the same database; an in-memory SQLite database
    // normally belongs to the connection that created it.
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }
};

TEST_P(TarefaLancAutoConcorrenteTest, TwoRunsAtOnceOnTwoConnectionsPostEachEntryOnce)
{
    cenario();
    // Each thread opens its connection and builds its task first, then waits here for the other,
    // so the two runs overlap as closely as possible.
    std::latch partida(2);
    // Each thread writes only to the slot of its own index, and the slots are read after both
    // joins, so no lock is needed.
    QStringList erros[2];
    QStringList linhas[2];
    const auto executa = [&](int i) {
        // Opened inside the thread because Qt allows a database connection to be used only from
        // the thread that created it.
        std::unique_ptr<Connection> c = db().connect();
        {
            TAutoThreadLancamentoAutomatico t;
            // Gives the task this thread's connection, so the two runs do not share one.
            t.SetConnection(c.get());
            partida.arrive_and_wait();
            // An exception that left the thread function would end the whole program, so it is
            // stored as text and checked after the joins.
            try {
                t.runTask(parametros(QStringLiteral("1"), QStringLiteral("202403")));
            } catch (const std::exception &e) {
                erros[i] << QString::fromUtf8(e.what());
            }
            linhas[i] = t.LinhasLog();
        }
    };
    std::thread a(executa, 0);
    std::thread b(executa, 1);
    a.join();
    b.join();
    for (int i : {0, 1}) {
        EXPECT_TRUE(erros[i].isEmpty()) << i << ": " << erros[i].join(QLatin1Char('\n')).toStdString();
        // The run that finds the entries already taken must also end normally, with the full log
        // and no lock or duplicate-key error.
        EXPECT_EQ(linhas[i], linhasDeUmaExecucao(QStringLiteral("202403"))) << i;
    }
    // Three entries from two runs. The count covers the whole table for the company, so a
    // duplicate posted without a link would show here even if the links below looked right.
    EXPECT_EQ(lancamentos().size(), 3);
    EXPECT_EQ(links(), (QStringList{QStringLiteral("auto:1/0/0"), QStringLiteral("auto:1/1/0"),
                                    QStringLiteral("pgto:2/1/0")}));
    EXPECT_EQ(registrosAuditoria(), 1) << "only the run that posted writes an audit record";
}

ZORV_ON_EACH_BACKEND(TarefaLancAutoConcorrenteTest);

} // namespace
} // namespace zorv::test
