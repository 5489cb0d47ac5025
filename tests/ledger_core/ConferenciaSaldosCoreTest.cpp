// The balance readings of the conference, the accounts with movement and the
// balances by day, on the kept balances of a small chart, on each backend;
// and the conference's own rules (zero filter, node ranges, sign
// presentations) without a window.

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "ledger/ConferenciaSaldosDados.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Dialect.h"
#include "platform/db/TSQLMGR.h"
#include "platform/rtl/Guarda.h"

#include <QStringList>

namespace zorv::test {
namespace {

// Reads one small ledger, posted anew by SetUp, through the manager's conference, movement and
// day-balance readings. The tests flatten the resulting rows to strings and mostly compare whole
// lists, so row order and every printed amount count. Some tests post or delete further entries
// before reading. An entry changed in SetUp therefore shifts the expected figures of several tests
// at once. The rules at the end use plain TEST and work on literals or a data set held in memory.
class ConferenciaSaldosCoreTest : public EntriesTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the insert and the postings below use its
        // connection and its entry manager.
        EntriesTest::SetUp();
        // Participants 7 and 8 share the CNPJ root 12.345.678 and differ only in the branch part,
        // 0001 against 0002, while 9 has another root. The grouped reading depends on this to
        // merge the first two and leave the third alone.
        Sql::exec(conn(), QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCGCTER) VALUES "
                                         "(7, 'Alfa', '12.345.678/0001-95'), (8, 'Alfa filial', '12.345.678/0002-76'), "
                                         "(9, 'Beta', '98.765.432/0001-10')"));
        // The accounts are given as debit, then credit. This posting leaves Caixa at 1000 and
        // Vendas at -1000, since credits count as negative in the balances, and it is the only
        // source of the opening balance of Vendas.
        lanca(entry(1, QDate(2023, 11, 10), kCaixa, kVendas, "1000,00"));   // before the period
        lanca(entry(1, QDate(2024, 1, 3), kBanco, kCaixa, "300,00"));       // a partial first month's day
        lanca(entry(1, QDate(2024, 1, 20), kAluguel, kCaixa, "900,00"));
        lanca(entry(1, QDate(2024, 2, 5), kCaixa, kVendas, "100,00"));
        // The three Clientes entries carry a participant on the debit side and add up to 50 + 20 +
        // 5 = 75, the figure that the participant detail has to split without losing any of it.
        Lancamento cli = entry(1, QDate(2024, 2, 10), kClientes, kVendas, "50,00");
        cli.terceiroDebito = 7;
        lanca(cli);
        Lancamento cli2 = entry(1, QDate(2024, 2, 11), kClientes, kVendas, "20,00");
        cli2.terceiroDebito = 8;
        lanca(cli2);
        Lancamento cli3 = entry(1, QDate(2024, 2, 12), kClientes, kVendas, "5,00");
        cli3.terceiroDebito = 9;
        lanca(cli3);
        // Company 2 has postings only from here on. Its 40,00 from the bank gives the tests a
        // second company on an account that company 1 moves as well.
        lanca(entry(2, QDate(2024, 2, 15), kSalarios, kBanco, "40,00"));
        lanca(entry(2, QDate(2024, 3, 1), kSalarios, kBanco, "1,00"));     // after the period
    }

    qint64 lanca(Lancamento l) { return mgr->Lancar(l); }
    // Runs the conference for company 1 and chart 10 from 05/01 to 29/02, with no account or
    // cost-centre limits. The manager is returned along with its rows because the data set belongs
    // to it: the caller must keep the pointer for as long as it reads them.
    std::unique_ptr<TContasPlanosMGR> conferencia(const QString &filiais, bool detalhar = false, bool cnpj = false)
    {
        auto m = std::make_unique<TContasPlanosMGR>(nullptr, QString(), QString());
        m->SetConnection(&conn());
        m->getConferenciaSaldos(nullptr, 1, 10, 5, filiais, QDate(2024, 1, 5), QDate(2024, 2, 29), 0, 0, 0, 0, 1,
                                detalhar, cnpj, false, false, true);
        return m;
    }
    // Writes each row as branch/account/participant/centre, then the previous balance, the
    // movement and the current balance. Synthetic accounts are skipped unless asked for, as they
    // would repeat the amounts of the accounts below them. The loop leaves the data set at its
    // end, so a caller that wants a given row afterwards must position it again.
    static QStringList linhas(ClientDataSet &ds, bool analiticas = true)
    {
        QStringList out;
        for (ds.First(); !ds.EOF(); ds.Next()) {
            if (analiticas && ds.FN("BDTIPCTA").AsInteger() != 1)
                continue;
            out << QStringLiteral("%1/%2/%3/%4 %5 %6 %7")
                       .arg(ds.FN("BDCODEMPFILIAL").AsInteger())
                       .arg(ds.FN("BDCTALON").AsString())
                       .arg(ds.FN("BDCODTER").AsInteger())
                       .arg(ds.FN("BDCODTPCC").AsInteger())
                       .arg(ds.FN("BDSALDO_ANTERIOR").AsCurrency().toDbString(2),
                            ds.FN("BDMOVIMENTO").AsCurrency().toDbString(2),
                            ds.FN("BDSALDO_ATUAL").AsCurrency().toDbString(2));
        }
        return out;
    }
};

TEST_P(ConferenciaSaldosCoreTest, TheConferenceGivesEachCompanysAccountsFromTheKeptBalances)
{
    // From 05/01: the 03/01 deposit moves to the previous balance.
    TContasPlanosMGR m(nullptr, QString(), QString());
    m.SetConnection(&conn());
    ASSERT_TRUE(m.getConferenciaSaldos(nullptr, 1, 10, 5, QStringLiteral("1,2"), QDate(2024, 1, 5), QDate(2024, 2, 29),
                                       0, 0, 0, 0, 1, false, false, false, false, true));
    // Caixa opens with 1000 - 300 = 700, moves -900 + 100 = -800 and closes at -100. Vendas moves
    // -(100 + 50 + 20 + 5) = -175. Rows come in account order and then by company, which is why
    // the bank of company 2 follows that of company 1. The entry of 01/03 appears nowhere.
    EXPECT_EQ(linhas(m.DataSet()), (QStringList{
                                       QStringLiteral("1/1.1.01.001/0/0 700.00 -800.00 -100.00"),
                                       QStringLiteral("1/1.1.01.002/0/0 300.00 0.00 300.00"),
                                       QStringLiteral("2/1.1.01.002/0/0 0.00 -40.00 -40.00"),
                                       QStringLiteral("1/1.1.02/0/0 0.00 75.00 75.00"),
                                       QStringLiteral("1/4.1/0/0 -1000.00 -175.00 -1175.00"),
                                       QStringLiteral("1/5.1/0/0 0.00 900.00 900.00"),
                                       QStringLiteral("2/5.2/0/0 0.00 40.00 40.00"),
                                   }));
    // Synthetic accounts total their analytic ones, per company.
    ClientDataSet &ds = m.DataSet();
    // For company 1 the synthetic 1.1.01 holds Caixa at -100 plus the bank at 300, hence 200. The
    // -40 of company 2's bank must stay out, so the search uses the branch together with the
    // account.
    ASSERT_TRUE(ds.Locate(QStringLiteral("BDCODEMPFILIAL;BDCTALON"), {1, QStringLiteral("1.1.01")}));
    EXPECT_EQ(ds.FN("BDTIPCTA").AsInteger(), 0);
    EXPECT_EQ(ds.FN("BDSALDO_ATUAL").AsCurrency(), R("200,00"));
    EXPECT_EQ(ds.FN("BDCODEMP").AsInteger(), 1) << "the screen's company on every row";

    // The company alone when no branch is ticked.
    auto so = conferencia(QString());
    for (const QString &l : linhas(so->DataSet()))
        EXPECT_TRUE(l.startsWith(QLatin1String("1/"))) << l.toStdString();
}

TEST_P(ConferenciaSaldosCoreTest, ParticipantDetailReplacesTheAccountByItsParticipants)
{
    // The detail appends the participant code to the account, padded to nine digits, so
    // participant 7 under 1.1.02 reads 1.1.02.000000007. The code is also kept unpadded in its own
    // column.
    auto m = conferencia(QStringLiteral("1"), true);
    const QStringList l = linhas(m->DataSet());
    EXPECT_TRUE(l.contains(QStringLiteral("1/1.1.02.000000007/7/0 0.00 50.00 50.00"))) << l.join('\n').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("1/1.1.02.000000008/8/0 0.00 20.00 20.00")));
    EXPECT_TRUE(l.contains(QStringLiteral("1/1.1.02.000000009/9/0 0.00 5.00 5.00")));
    EXPECT_FALSE(l.contains(QStringLiteral("1/1.1.02/0/0 0.00 75.00 75.00"))) << "not counted twice";

    // Grouped by CNPJ root: Alfa and its branch are one row.
    auto g = conferencia(QStringLiteral("1"), true, true);
    // The 50,00 of participant 7 and the 20,00 of participant 8 become a single 70,00 under code
    // 7. Beta has a root of its own and keeps its 5,00.
    const QStringList lg = linhas(g->DataSet());
    EXPECT_TRUE(lg.contains(QStringLiteral("1/1.1.02.000000007/7/0 0.00 70.00 70.00"))) << lg.join('\n').toStdString();
    EXPECT_TRUE(lg.contains(QStringLiteral("1/1.1.02.000000009/9/0 0.00 5.00 5.00")));
}

TEST_P(ConferenciaSaldosCoreTest, ACostCentreRangeSplitsTheRowsAndMayAddThePartWithoutCentre)
{
    // This entry gives its whole 60,00 to centre 11 on the debit side, which is side 0. The 900,00
    // rent posted by SetUp has no split, so the same account now holds one part with a centre and
    // one without.
    Lancamento l = entry(1, QDate(2024, 2, 20), kAluguel, kCaixa, "60,00");
    RateioCentroCusto r;
    r.debCre = 0;
    r.tpcc = 11;
    r.percentual = 100;
    r.valor = l.valor;
    l.rateios.push_back(r);
    lanca(l);
    // Limits both the accounts and the centres to a single value, kAluguel and 11, and starts on
    // 01/01. Only the flag for the part without centre changes between the two calls, so the
    // difference in rows comes from it alone.
    auto aluguel = [&](bool semCC) {
        TContasPlanosMGR m(nullptr, QString(), QString());
        m.SetConnection(&conn());
        m.getConferenciaSaldos(nullptr, 1, 10, 5, QString(), QDate(2024, 1, 1), QDate(2024, 2, 29), kAluguel, kAluguel,
                               11, 11, 1, false, false, false, semCC, true);
        return linhas(m.DataSet());
    };
    EXPECT_EQ(aluguel(false), QStringList{QStringLiteral("1/5.1/0/11 0.00 60.00 60.00")});
    // The part without centre comes as a row of its own with centre 0, ahead of centre 11. The
    // 900,00 is not added to the 60,00.
    EXPECT_EQ(aluguel(true), (QStringList{QStringLiteral("1/5.1/0/0 0.00 900.00 900.00"),
                                          QStringLiteral("1/5.1/0/11 0.00 60.00 60.00")}));
}

TEST_P(ConferenciaSaldosCoreTest, AccountsWithMovementListEachCompanyOfTheChart)
{
    TContasPlanosMGR m(nullptr, QString(), QString());
    m.SetConnection(&conn());
    // Keeps only the rows of line type 0, which carry the totals per account, company and
    // participant. Rows of type 1 are single entries and would repeat those amounts.
    auto resumo = [&](ClientDataSet &ds) {
        QStringList out;
        for (ds.First(); !ds.EOF(); ds.Next())
            if (ds.FN("BDTIPOLINHA").AsInteger() == 0)
                out << QStringLiteral("%1 %2 %3 D%4 C%5")
                           .arg(ds.FN("BDCTALON").AsString())
                           .arg(ds.FN("BDCODEMP").AsInteger())
                           .arg(ds.FN("BDCODTER").AsInteger())
                           .arg(ds.FN("BDDEBITO").AsCurrency().toDbString(2), ds.FN("BDCREDITO").AsCurrency().toDbString(2));
        return out;
    };
    // The bank from 05/01 to 29/02: the partial January leaves the 03/01 deposit out.
    ASSERT_TRUE(m.GetContasMovimentadas(10, QStringLiteral("1.1.01.002"), QStringLiteral("1.1.01.002"), QDate(2024, 1, 5),
                                        QDate(2024, 2, 29), 1, false, 0, 0, false, QString(), 0, 0, 0));
    // Company 1 has no row at all here, not even one with zeros: its only movement on the bank was
    // the deposit of 03/01.
    EXPECT_EQ(resumo(m.DataSet()), QStringList{QStringLiteral("1.1.01.002 2 0 D0.00 C40.00")});
    // The whole months: company 1 moved it too.
    m.GetContasMovimentadas(10, QStringLiteral("1.1.01.002"), QStringLiteral("1.1.01.002"), QDate(2024, 1, 1),
                            QDate(2024, 2, 29), 1, false, 0, 0, false, QString(), 0, 0, 0);
    EXPECT_EQ(resumo(m.DataSet()), (QStringList{QStringLiteral("1.1.01.002 1 0 D300.00 C0.00"),
                                                QStringLiteral("1.1.01.002 2 0 D0.00 C40.00")}));
    // A reversed range reads as its ends; the final one's descendants count.
    m.GetContasMovimentadas(10, QStringLiteral("5"), QStringLiteral("1.1.02"), QDate(2024, 1, 1), QDate(2024, 2, 29), 1,
                            false, 0, 0, false, QString(), 0, 0, 0);
    // The range becomes 1.1.02 to 5. As text, 5.1 and 5.2 sort after 5 and come in only as its
    // descendants. The four rows are 1.1.02, 4.1 and 5.1 of company 1 and 5.2 of company 2.
    EXPECT_EQ(resumo(m.DataSet()).size(), 4) << resumo(m.DataSet()).join('\n').toStdString();
    // A selection in the quoted list form, with a quote inside that is data.
    m.GetContasMovimentadas(10, QString(), QString(), QDate(2024, 1, 1), QDate(2024, 2, 29), 1, false, 0, 0, true,
                            QStringLiteral("'5', 'x'') OR 1=1 --'"), 0, 0, 0);
    // Selecting 5 brings its descendants 5.1 and 5.2. The second item is read as one odd
    // classification that matches no account, so it adds no rows.
    EXPECT_EQ(resumo(m.DataSet()), (QStringList{QStringLiteral("5.1 1 0 D900.00 C0.00"), QStringLiteral("5.2 2 0 D40.00 C0.00")}));
    // Per participant, narrowed to a participant range.
    m.GetContasMovimentadas(10, QStringLiteral("1.1.02"), QStringLiteral("1.1.02"), QDate(2024, 1, 1), QDate(2024, 2, 29),
                            1, false, 8, 9, false, QString(), 1, 1, 0);
    // Participant 7 is outside the range 8 to 9, so its 50,00 is missing and the two rows add up
    // to 25,00, not to the account's 75,00.
    EXPECT_EQ(resumo(m.DataSet()), (QStringList{QStringLiteral("1.1.02 1 8 D20.00 C0.00"), QStringLiteral("1.1.02 1 9 D5.00 C0.00")}));
    // Blanks around the list are ignored, the empty item between the two commas is dropped, a
    // repeated classification is kept once, and the order of first appearance stays.
    EXPECT_EQ(TContasPlanosMGR::LeClassificacoesCitadas(QStringLiteral(" '1.1', '2',, '1.1' ")),
              (QStringList{QStringLiteral("1.1"), QStringLiteral("2")}));
}

TEST_P(ConferenciaSaldosCoreTest, EntriesAndDeletedEntriesCarryTheirClickTags)
{
    // The key is kept because the deleted entry must still be found under it: the expected tag
    // below is built from this value.
    const qint64 apagar = lanca(entry(1, QDate(2024, 2, 25), kSalarios, kCaixa, "12,00"));
    mgr->Excluir(1, apagar);
    TContasPlanosMGR m(nullptr, QString(), QString());
    m.SetConnection(&conn());
    // The first true asks for the entry rows under each account, and the final 1 brings in the
    // deleted entries as well. The second reading below passes 0 there and leaves them out.
    m.GetContasMovimentadas(10, QStringLiteral("5.1"), QStringLiteral("5.2"), QDate(2024, 1, 1), QDate(2024, 2, 29), 1,
                            true, 0, 0, false, QString(), 0, 0, 1);
    QStringList tags;
    ClientDataSet &ds = m.DataSet();
    for (ds.First(); !ds.EOF(); ds.Next())
        if (ds.FN("BDTIPOLINHA").AsInteger() == 1)
            tags << ds.FN("BDCTALON").AsString() + QLatin1Char(' ') + ds.FN("BDTAG").AsString();
    // SetUp does not keep the keys of its postings, so they are looked up here. Each condition
    // matches a single entry: one rent in company 1, and one posting of company 2 on 15/02.
    const qint64 aluguel = Sql::scalar(conn(), QStringLiteral("SELECT BDCHAVE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDDEBITO = ?"),
                                       {kAluguel}).toLongLong();
    const qint64 salarios = Sql::scalar(conn(), QStringLiteral("SELECT BDCHAVE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 2 AND BDDATA = ?"),
                                        {Dialect::dateValue(QDate(2024, 2, 15))}).toLongLong();
    // A tag holds company, entry key, a mark that is 1 for a deleted entry, and the company name,
    // separated by bars. The salary of 01/03 in company 2 is past the final date and has no tag.
    EXPECT_EQ(tags, (QStringList{QStringLiteral("5.1 1|%1|0|Empresa 1").arg(aluguel),
                                 QStringLiteral("5.2 1|%1|1|Empresa 1").arg(apagar),
                                 QStringLiteral("5.2 2|%1|0|Empresa 2").arg(salarios)}));
    // Without the deleted ones, company 1 has no salary row at all.
    m.GetContasMovimentadas(10, QStringLiteral("5.2"), QStringLiteral("5.2"), QDate(2024, 1, 1), QDate(2024, 2, 29), 1,
                            true, 0, 0, false, QString(), 0, 0, 0);
    for (ds.First(); !ds.EOF(); ds.Next())
        EXPECT_EQ(ds.FN("BDCODEMP").AsInteger(), 2);
}

// A day is listed only if it has movement and closes against the nature of the account. For Caixa,
// 03/01 closes at 1000 - 300 = 700, still a debit balance, and is left out; 20/01 closes at 700 -
// 900 = -200 and is listed.
TEST_P(ConferenciaSaldosCoreTest, BalancesByDayListTheDaysAgainstTheAccountsNature)
{
    // The statement is asked for without an owner: the host's connection.
    Connection::setDefaultConnection(&conn());
    // Clears the default connection however the test ends, so that a later test does not pick up
    // this fixture's connection after it has gone.
    auto solta = aoSair([] { Connection::setDefaultConnection(nullptr); });
    auto dias = [&](int conta, const QDate &de, const QDate &ate) {
        // The call only builds the statement and its parameters, which are then run on a separate
        // manager. The amounts come back as raw scaled integers, hence Currency::fromRaw below,
        // and bddata is declared as a date before the statement runs.
        const auto c = TContasPlanosMGR::getGrupoSaldoCredor(nullptr, QStringLiteral("1"), de, ate, 0, 10, conta, 1);
        TSQLMGR q(nullptr);
        q.SetConnection(&conn());
        q.SetFieldType(QStringLiteral("bddata"), FieldType::Date);
        q.CommandText(c.sql, eaNone, false, c.params);
        QStringList out;
        for (q.First(); !q.EOF(); q.Next())
            out << QStringLiteral("%1 %2 %3 %4 %5 g%6")
                       .arg(Dialect::toDate(q.FN("bddata").AsVariant()).toString(Qt::ISODate))
                       .arg(Currency::fromRaw(q.FN("bdsaldo_anterior").AsInteger()).toDbString(2),
                            Currency::fromRaw(q.FN("bdsaldo_deb").AsInteger()).toDbString(2),
                            Currency::fromRaw(q.FN("bdsaldo_cre").AsInteger()).toDbString(2),
                            Currency::fromRaw(q.FN("bdsaldo_atual").AsInteger()).toDbString(2))
                       .arg(q.FN("bdgrupocta").AsInteger());
        return out;
    };
    // Caixa: 1.000,00 from 2023, -300 on 03/01, -900 on 20/01 (credit
    // balance: -200), +100 on 05/02 (still -100).
    EXPECT_EQ(dias(kCaixa, QDate(2024, 1, 1), QDate(2024, 2, 29)),
              (QStringList{QStringLiteral("2024-01-20 700.00 0.00 900.00 -200.00 g0"),
                           QStringLiteral("2024-02-05 -200.00 100.00 0.00 -100.00 g0")}));
    // From a day inside January: the days before it are the opening.
    EXPECT_EQ(dias(kCaixa, QDate(2024, 1, 21), QDate(2024, 2, 29)),
              QStringList{QStringLiteral("2024-02-05 -200.00 100.00 0.00 -100.00 g0")});
    // A revenue (credit nature) never ran to a debit balance.
    EXPECT_TRUE(dias(kVendas, QDate(2024, 1, 1), QDate(2024, 2, 29)).isEmpty());
    // An empty account, or one the chart does not have, gives no day.
    EXPECT_TRUE(dias(0, QDate(2024, 1, 1), QDate(2024, 2, 29)).isEmpty());
    EXPECT_TRUE(dias(999, QDate(2024, 1, 1), QDate(2024, 2, 29)).isEmpty());
    // A company list that is not made of numbers raises an exception while the statement is being
    // built. Callers get no empty result in that case and must be ready to catch it.
    EXPECT_THROW(TContasPlanosMGR::getGrupoSaldoCredor(nullptr, QStringLiteral("1 OR 1=1"), QDate(2024, 1, 1),
                                                       QDate(2024, 2, 1), 0, 10, kCaixa, 1),
                 std::invalid_argument);
}

// The parameterised tests get their backends from this line and would have none to run on without
// it. The plain tests below do not depend on it and run once.
ZORV_ON_EACH_BACKEND(ConferenciaSaldosCoreTest);

// --- rules without a database ------------------------------------------------------------

TEST(ConferenciaSaldosRegras, TheZeroFilterKeepsAnalyticRowsWithAValueInAChosenColumn)
{
    // Only the five columns below exist in this data set, so the filter may refer to no others.
    // They have to be defined before CreateDataSet, and AppendRecord fills them by position in the
    // same order.
    ClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("BDCTALON"), FieldType::String);
    ds.AddFieldDef(QStringLiteral("BDTIPCTA"), FieldType::Integer);
    for (const char *c : {"BDSALDO_ANTERIOR", "BDMOVIMENTO", "BDSALDO_ATUAL"})
        ds.AddFieldDef(QString::fromLatin1(c), FieldType::Currency);
    ds.CreateDataSet();
    const auto linha = [&](const char *cl, int tipo, const char *ant, const char *mov, const char *atu) {
        // A null pointer becomes a null field, not a zero, which lets the last row below test
        // empty amounts apart from zero ones.
        auto v = [](const char *t) { return t ? QVariant::fromValue(R(t)) : QVariant(); };
        ds.AppendRecord({QString::fromLatin1(cl), tipo, v(ant), v(mov), v(atu)});
    };
    linha("1.1", 0, "5,00", "1,00", "6,00");     // synthetic: never listed
    linha("1.1.01", 1, "0,00", "0,00", "0,00");  // all zero: never listed
    linha("1.1.02", 1, "10,00", "0,00", "10,00");
    linha("1.1.03", 1, "0,00", "4,00", "4,00");
    linha("1.1.04", 1, "3,00", "-3,00", "0,00");
    linha("1.1.05", 1, nullptr, nullptr, nullptr);
    // A row passes if at least one chosen column is not zero: 1.1.04, with 3,00 - 3,00 = 0,00,
    // disappears only when the current balance is the sole choice. With no column chosen the
    // amounts are not tested, so the all-zero and the null rows are listed too, while the
    // synthetic one still stays out.
    const struct {
        const char *colunas;
        QStringList esperadas;
    } casos[] = {
        {"Saldo Anterior,Movimento,Saldo Atual", {"1.1.02", "1.1.03", "1.1.04"}},
        {"Movimento", {"1.1.03", "1.1.04"}},
        {"Saldo Atual", {"1.1.02", "1.1.03"}},
        {"Saldo Anterior", {"1.1.02", "1.1.04"}},
        {"", {"1.1.01", "1.1.02", "1.1.03", "1.1.04", "1.1.05"}},
    };
    for (const auto &c : casos) {
        ds.SetFilter(FiltroZerosConferencia(QString::fromLatin1(c.colunas)));
        ds.SetFiltered(true);
        QStringList vistas;
        for (ds.First(); !ds.EOF(); ds.Next())
            vistas << ds.FN("BDCTALON").AsString();
        EXPECT_EQ(vistas, c.esperadas) << c.colunas;
    }
    const ColunasVisiveis v = ColunasDaConferencia(QStringLiteral("Saldo Anterior,Saldo Atual"));
    EXPECT_TRUE(v.anterior && v.atual && !v.movimento);
}

TEST(ConferenciaSaldosRegras, ANodeRangeHoldsItsDescendantsAndNotItsNeighbours)
{
    // The upper end is the node, a point, and nines up to sixty characters. The point keeps
    // neighbours out when compared as text: 1.10 sorts after 1.1.999 because 0 comes after the
    // point, while 1.1.99.999999999 sorts before it because the point comes before 9.
    const auto [de, ate] = FaixaNodoConferencia(QStringLiteral("1.1"));
    EXPECT_EQ(de, QStringLiteral("1.1"));
    EXPECT_EQ(ate.size(), 60);
    EXPECT_TRUE(ate.startsWith(QLatin1String("1.1.999")));
    for (const char *dentro : {"1.1.01", "1.1.02.001", "1.1.99.999999999"})
        EXPECT_TRUE(QString::fromLatin1(dentro) >= de && QString::fromLatin1(dentro) <= ate) << dentro;
    for (const char *fora : {"1.10", "1.2", "1.10.01", "1.0.9", "2"})
        EXPECT_FALSE(QString::fromLatin1(fora) >= de && QString::fromLatin1(fora) <= ate) << fora;
    // An empty node stands for the whole chart, so its range goes from 0 to sixty nines with no
    // point in it.
    const auto [r0, r1] = FaixaNodoConferencia(QString());
    EXPECT_EQ(r0, QStringLiteral("0"));
    EXPECT_EQ(r1, QString(60, QLatin1Char('9')));
}

TEST(ConferenciaSaldosRegras, SignPresentationsByAccountGroup)
{
    // Presentation 3 replaces the sign by a letter that depends on the group. Groups 0 and 4 show
    // a positive amount as D and a negative one as C; groups 1 and 3 do the reverse; groups 2 and
    // 5 show neither letter nor sign. An amount that is zero after rounding to two places, such as
    // -0,001, has neither in the cases here.
    const struct {
        const char *valor;
        int sinais, grupo;
        const char *texto;
    } casos[] = {
        {"-1234,5", 0, 0, "-1.234,50"}, {"-1234,5", 1, 0, "1.234,50-"}, {"-1234,5", 2, 0, "(1.234,50)"},
        {"1234,5", 0, 0, "1.234,50"},   {"1234,5", 1, 0, "1.234,50"},   {"1234,5", 2, 0, "1.234,50"},
        {"10", 3, 0, "10,00D"},         {"-10", 3, 0, "10,00C"},        {"10", 3, 4, "10,00D"},
        {"-10", 3, 4, "10,00C"},        {"10", 3, 1, "10,00C"},         {"-10", 3, 1, "10,00D"},
        {"10", 3, 3, "10,00C"},         {"-10", 3, 3, "10,00D"},        {"10", 3, 2, "10,00"},
        {"-10", 3, 2, "10,00"},         {"-10", 3, 5, "10,00"},         {"0", 3, 0, "0,00"},
        {"0", 3, 1, "0,00"},            {"-0,001", 0, 0, "0,00"},       {"-0,001", 2, 0, "0,00"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FormataValorSinais(Currency::parse(QString::fromLatin1(c.valor)), c.sinais, c.grupo),
                  QString::fromUtf8(c.texto))
            << c.valor << " sinais " << c.sinais << " grupo " << c.grupo;
    // Centre 0 gives an empty text even when a name comes with it. For other centres the blanks
    // around the name are trimmed.
    EXPECT_EQ(TextoCentroCustoConferencia(0, QStringLiteral("Sem centro")), QString());
    EXPECT_EQ(TextoCentroCustoConferencia(11, QStringLiteral(" Vendas ")), QStringLiteral("11 - Vendas"));
}

} // namespace
} // namespace zorv::test
