// A whole template written into a company's books for a reference month:
// days moved into the month, type 9, keys in one call, splits (stored or
// redone by the split rule for a formula value), notes; all or nothing.

#include "platform/accounting/TPlanilhas.h"

#include "EntriesFixture.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/KeyService.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/services/VerificacaoBloqueio.h"

#include <QSqlQuery>

namespace zorv::test {
namespace {

// Exercises the export of a stored template into a company's entries, from the template tables to
// the entry, split and note tables. The fixture adds template 4 with three entries to the base
// data, and the tests build a TPlanilhas for a company, a reference month and its three plan
// codes, then run exportaLancamentosPlanilha. Success is judged by reading the tables back as
// short text lines, refusal by empty tables and the messages gathered in TInconsistencias_QZM. The
// last test checks the date rule alone, without a database.
constexpr int kPlanilha = 4;
// The histories plan shared by the companies, the online configuration and the template. The tests
// pass it as the last constructor argument, where a different code makes the export refuse the
// template.
constexpr int kHist = 7;

// Locks every entry dated on one day.
class TPlanilhasBloqueioDia : public TVerificadorBloqueio {
public:
    explicit TPlanilhasBloqueioDia(const QDate &dia) : m_dia(dia) {}
    bool ShowMessages() const override { return false; }
    void SetShowMessages(bool) override {}
    bool Verificar(const TVerificacaoBloqueio &p) override
    {
        // Without a valid end date the period is the single day dataInicial. Both ends count: with
        // 15/02 locked, a period from 01/02 to 15/02 is locked, while 10/02 alone is not.
        const QDate fim = p.dataFinal.isValid() ? p.dataFinal : p.dataInicial;
        return p.dataInicial <= m_dia && m_dia <= fim;
    }
    QString MensagemBloqueio() const override { return QStringLiteral("Período bloqueado."); }

private:
    QDate m_dia;
};

class TPlanilhasTest : public EntriesTest {
protected:
    void SetUp() override
    {
        // The base goes first because the rest uses its connection and adds to or updates its
        // tables.
        EntriesTest::SetUp();
        Connection &c = conn();
        Connection::setDefaultConnection(&c);
        createFrameworkDataModules(&m_owner);
        hostGlobals().WP_CODIGOUSUARIO = 1;
        // A third cost centre next to 10 and 11, needed for the entry that is split in thirds.
        Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA) "
                                    "VALUES (5, 12, '1.03', 'Centro 12', 1)"));
        Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (?, 'Históricos')"), {kHist});
        Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (?, 1, 'Aluguel do mês')"),
                  {kHist});
        Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCODHIST = ? WHERE BDCODEMP IN (1, 2)"), {kHist});
        // Chart 10, centre plan 5 and kHist are repeated in the template row below, and the tests
        // pass the same three codes for a company that matches.
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_CONF_ONLINE (BDCODPLANOONLINE, BDDESCRICAO, BDCODPLAPADRAO, BDCODHIST, "
                                    "BDCODCENTRO) VALUES (3, 'Configuração', 10, ?, 5)"),
                  {kHist});
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, BDCODPLANOONLINE, "
                                    "BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS) VALUES (?, 'MENSAL', 'Mensal', 3, 10, ?, 5)"),
                  {kPlanilha, kHist});
        // Key 1: rent on the 31st with a note; key 2: a formula value split
        // in thirds; key 3: a stored value whose stored split values stay.
        lancamento(1, QDate(2025, 1, 31), kAluguel, kBanco, "1500.00", QString(), QStringLiteral("Contrato 12/2024"));
        // The stored 100.00 differs on purpose from the formula's 1000.00, so the result shows
        // which of the two was used.
        lancamento(2, QDate(2025, 1, 15), kSalarios, kCaixa, "100.00", QStringLiteral("500 * 2"));
        // Applied to 1000.00, the shares of 33.3333 round to 333.33 twice, and the last takes the
        // remainder, 333.34. Rounding 33.3334 percent on its own would give 333.33 and leave the
        // total at 999.99.
        rateio(2, 0, 10, "33.33", "33.3333");
        rateio(2, 0, 11, "33.33", "33.3333");
        rateio(2, 0, 12, "33.34", "33.3334");
        // Has no formula, so the value 250.00 and its splits of 100.00 and 150.00 are expected
        // unchanged.
        lancamento(3, QDate(2025, 1, 10), kAluguel, kCaixa, "250.00");
        rateio(3, 0, 10, "100.00", "40.0000");
        rateio(3, 0, 11, "150.00", "60.0000");
    }
    void TearDown() override
    {
        // Cleared before the base tears down, so that the default does not keep pointing at the
        // test's connection afterwards.
        Connection::setDefaultConnection(nullptr);
        EntriesTest::TearDown();
    }

    void lancamento(qint64 chave, const QDate &data, int debito, int credito, const char *valor,
                    const QString &formula = QString(), const QString &nota = QString())
    {
        // An empty formula or note is stored as null rather than as an empty text. The value goes
        // in as the raw integer of the currency type, the form in which lancamentos reads it back.
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLAN (BDCODPLANILHA, BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, BDFORMULA, "
                                 "BDVALOR, BDCODTPHI, BDCOMPL, BDDESCRICAO, BDCODPLAPADRAO, BDCODHIST) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, 1, 'Mensal', ?, 10, ?)"),
                  {kPlanilha, chave, data.toString(Qt::ISODate), debito, credito,
                   formula.isEmpty() ? QVariant() : QVariant(formula), D(valor).raw(),
                   nota.isEmpty() ? QVariant() : QVariant(nota), kHist});
    }
    void rateio(qint64 chave, int lado, int tpcc, const char *valor, const char *percentual)
    {
        // The centre plan is fixed at 5, the one the template names. Here lado 0 is the debit
        // side, the only one these tests use.
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLCC (BDCODPLANILHA, BDCHAVE, BDDEBCRE, BDCODTPCC, BDCODCENTRO, "
                                 "BDVALOR, BDPERCENTUAL) VALUES (?, ?, ?, ?, 5, ?, ?)"),
                  {kPlanilha, chave, lado, tpcc, D(valor).raw(), QString::fromLatin1(percentual)});
    }

    // "date debit credit value type" of the company's entries, by key.
    QStringList lancamentos(Connection &c, int emp = 1)
    {
        QStringList out;
        // The key only sets the order and stays out of the text, since its number depends on the
        // counter. A line reads "28/02/2025 51 12 1500.00 9".
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, BDVALOR, BDTIPOLAN FROM "
                                                "ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? ORDER BY BDCHAVE"),
                                 {emp});
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")))
                       .arg(q.value(2).toInt())
                       .arg(q.value(3).toInt())
                       .arg(Currency::fromRaw(q.value(4).toLongLong()).toDbString(2))
                       .arg(q.value(5).toInt());
        return out;
    }
    // "debit value" of the splits of the company's entries, by date then centre.
    QStringList rateios(Connection &c, int emp = 1)
    {
        QStringList out;
        // Ordered by date and not by key, so the splits of template entry 3, moved to 10/02, come
        // before those of entry 2 on 15/02.
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT L.BDDATA, R.BDDEBCRE, R.BDCODCENTRO, R.BDCODTPCC, R.BDVALOR "
                                                "FROM ZORV_EMPRESAS_TLCC R JOIN ZORV_EMPRESAS_TLAN L ON L.BDCODEMP = R.BDCODEMP "
                                                "AND L.BDCHAVE = R.BDCHAVE WHERE R.BDCODEMP = ? ORDER BY L.BDDATA, R.BDDEBCRE, "
                                                "R.BDCODTPCC"),
                                 {emp});
        while (q.next())
            out << QStringLiteral("%1 %2 %3/%4 %5")
                       .arg(q.value(0).toDate().toString(QStringLiteral("dd/MM")))
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toInt())
                       .arg(q.value(3).toInt())
                       .arg(Currency::fromRaw(q.value(4).toLongLong()).toDbString(2));
        return out;
    }

    // Passed as owner to the data modules and to the exports. Being a member of the fixture, it is
    // destroyed after TearDown has run.
    QObject m_owner;
};

TEST_P(TPlanilhasTest, TheWholeTemplateGoesIntoTheReferenceMonth)
{
    TInconsistencias_QZM inc;
    inc.SetSilencioso(true);
    // The arguments are template, company, reference month as year and month in one number, chart,
    // cost-centre plan and histories plan.
    TPlanilhas p(kPlanilha, 1, 202502, 10, 5, kHist);
    ASSERT_TRUE(p.exportaLancamentosPlanilha(&m_owner, &inc)) << inc.Texto().toStdString();
    EXPECT_EQ(inc.Count(), 0);
    EXPECT_EQ(p.Resultado().importados, 3);

    // Days kept and moved into February (31 becomes 28), in template-key
    // order, type 9; the formula value is its result, not the stored 100.00.
    EXPECT_EQ(lancamentos(conn()), (QStringList{QStringLiteral("28/02/2025 51 12 1500.00 9"),
                                                QStringLiteral("15/02/2025 52 11 1000.00 9"),
                                                QStringLiteral("10/02/2025 51 11 250.00 9")}));
    // Keys from one reservation: consecutive, and the counter past them.
    const std::vector<qint64> &ch = p.Resultado().chaves;
    // Stops the test on a wrong size, because the lines below index three keys.
    ASSERT_EQ(ch.size(), 3u);
    EXPECT_EQ(ch[1], ch[0] + 1);
    EXPECT_EQ(ch[2], ch[0] + 2);
    // Formula value: thirds redone in cents, the last share closing it;
    // stored value: the stored split values.
    EXPECT_EQ(rateios(conn()), (QStringList{QStringLiteral("10/02 0 5/10 100.00"), QStringLiteral("10/02 0 5/11 150.00"),
                                            QStringLiteral("15/02 0 5/10 333.33"), QStringLiteral("15/02 0 5/11 333.33"),
                                            QStringLiteral("15/02 0 5/12 333.34")}));
    // The first key must belong to template entry 1, the only one with a note, so this also ties
    // the order of chaves to the template's order.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDDESCRICAO FROM ZORV_EMPRESAS_TLANNE WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                          {qlonglong(ch[0])})
                  .toString(),
              QStringLiteral("Contrato 12/2024"));
    // Entries 2 and 3 have a null note and must not leave an empty note row.
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLANNE")), 1);
    // The template itself is untouched and another company has nothing.
    EXPECT_EQ(count(QStringLiteral("ZORV_PLANILHAS_TLAN")), 3);
    EXPECT_TRUE(lancamentos(conn(), 2).isEmpty());
    expectBalancesMatchEntries(1);
}

TEST_P(TPlanilhasTest, ALockedDayStoresNothingAndSaysWhy)
{
    // Declared before the exporter, which is given its address, so it outlives it. Only entry 2
    // falls on this day once moved into February; the other two go to 28/02 and 10/02 and still
    // must not be stored.
    TPlanilhasBloqueioDia bloqueio(QDate(2025, 2, 15));
    TInconsistencias_QZM inc;
    inc.SetSilencioso(true);
    const qint64 chaveAntes = KeyService::last(conn(), 1, QStringLiteral("ZORV_EMPRESAS_TLAN"));
    TPlanilhas p(kPlanilha, 1, 202502, 10, 5, kHist);
    p.setVerificadorBloqueio(&bloqueio);
    EXPECT_FALSE(p.exportaLancamentosPlanilha(&m_owner, &inc));
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 0);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLCC")), 0);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLANNE")), 0);
    // A refused export must not use up keys either, so the counter has to stand where it was
    // before.
    EXPECT_EQ(KeyService::last(conn(), 1, QStringLiteral("ZORV_EMPRESAS_TLAN")), chaveAntes);
    // The message gives the key in the template, as no company key exists yet, and the date
    // already moved to the reference month.
    EXPECT_TRUE(inc.Texto().contains(
        QStringLiteral("Lançamento com a chave 2 na data \"15/02/2025\", não pode ser importado pois o mesmo está bloqueado.")))
        << inc.Texto().toStdString();
    EXPECT_GT(inc.CountErros(), 0);
}

TEST_P(TPlanilhasTest, AnEntryTheStoreRefusesStoresNothing)
{
    // A synthetic account cannot take entries: the whole template is refused.
    lancamento(4, QDate(2025, 1, 20), kCaixaBancos, kBanco, "10.00");
    TInconsistencias_QZM inc;
    inc.SetSilencioso(true);
    TPlanilhas p(kPlanilha, 1, 202502, 10, 5, kHist);
    // The three entries from SetUp would be accepted on their own, so the empty tables below show
    // that one refused entry holds back the rest.
    EXPECT_FALSE(p.exportaLancamentosPlanilha(&m_owner, &inc));
    EXPECT_GT(inc.CountErros(), 0);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 0);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLCC")), 0);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLANNE")), 0);
}

TEST_P(TPlanilhasTest, PlansOfTheTemplateMustBeTheCompanys)
{
    // The accepted case stands last because the cases share one database: the refused ones expect
    // no entries at all, and the final count of 3 comes from that last case alone.
    const struct {
        int planoContas, planoCentros, planoHist;
        bool aceita;
    } casos[] = {
        {11, 5, kHist, false}, // another chart
        {10, 5, 8, false},     // another histories plan
        {10, 6, kHist, false}, // another cost-centre plan
        {10, 0, kHist, true},  // a company without cost-centre plan takes it
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(testing::Message() << k.planoContas << " " << k.planoCentros << " " << k.planoHist);
        TInconsistencias_QZM inc;
        inc.SetSilencioso(true);
        TPlanilhas p(kPlanilha, 1, 202503, k.planoContas, k.planoCentros, k.planoHist);
        EXPECT_EQ(p.exportaLancamentosPlanilha(&m_owner, &inc), k.aceita) << inc.Texto().toStdString();
        if (!k.aceita) {
            // Compares the whole text, so the refusal must be the only message.
            EXPECT_EQ(inc.Texto(), QStringLiteral("Erro: Planilha não utiliza os mesmos planos da empresa!"));
            EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 0);
        }
    }
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 3);
}

TEST_P(TPlanilhasTest, AnEmptyOrMissingTemplateImportsNothing)
{
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, BDCODPLANOONLINE, "
                                     "BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS) VALUES (5, 'VAZIA', 'Vazia', 3, 10, ?, 5)"),
              {kHist});
    // Template 5 has a header row but no entries, and 99 has no header either. Both must fail with
    // exactly one error.
    for (const int planilha : {5, 99}) {
        TInconsistencias_QZM inc;
        inc.SetSilencioso(true);
        TPlanilhas p(planilha, 1, 202502, 10, 5, kHist);
        EXPECT_FALSE(p.exportaLancamentosPlanilha(&m_owner, &inc));
        EXPECT_EQ(inc.CountErros(), 1);
    }
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 0);
}

TEST(TPlanilhasData, DaysMoveIntoTheReferenceMonth)
{
    // The day is kept unless the month is shorter: 31 becomes 28 in 202502 and 29 in 202402. The
    // year comes from the reference, so 05/12/2024 in 202501 gives 05/01/2025. A null date gives
    // the first of the month, and month 13 gives a null date.
    const struct {
        QDate data;
        int referencia;
        QDate esperada;
    } casos[] = {
        {QDate(2025, 1, 31), 202502, QDate(2025, 2, 28)}, {QDate(2024, 1, 31), 202402, QDate(2024, 2, 29)},
        {QDate(2025, 1, 15), 202502, QDate(2025, 2, 15)}, {QDate(2025, 3, 31), 202504, QDate(2025, 4, 30)},
        {QDate(2024, 12, 5), 202501, QDate(2025, 1, 5)},  {QDate(), 202506, QDate(2025, 6, 1)},
        {QDate(2025, 1, 5), 202513, QDate()},
    };
    for (const auto &k : casos)
        EXPECT_EQ(TPlanilhas::DataNaReferencia(k.data, k.referencia), k.esperada)
            << k.data.toString(Qt::ISODate).toStdString() << " " << k.referencia;
}

} // namespace

// Covers the fixture's tests only; the date test is a plain TEST and runs once.
ZORV_ON_EACH_BACKEND(TPlanilhasTest);

} // namespace zorv::test
