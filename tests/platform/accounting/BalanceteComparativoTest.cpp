// The comparative trial balance (getConsultaBalanceteComparativo) against a
// hand-worked company and against the trial balance itself, period by
// period. Chart 10 of the entry-store fixture; company 2 is a branch of 1.
//
//   entry  date        debit              credit             value    notes
//   E0     2023-12-15  Caixa 11           Fornecedores 21    1000,00  previous year
//   E1     2024-01-10  Caixa 11           Vendas 41           500,00
//   E2     2024-01-20  Clientes 13/100    Vendas 41           300,00  participant with CNPJ root 11.222.333
//   E3     2024-02-05  Aluguel 51         Caixa 11            200,00
//   E4     2024-02-20  Caixa 11           Clientes 13/101      40,00  the same CNPJ root
//   E5     2024-03-06  Clientes 13/102    Vendas 41            70,00  participant with a CPF
//   E6     2024-04-08  Clientes 13/103    Vendas 41            30,00  the same CPF
//   E7     2024-03-31  Vendas 41          Aluguel 51          100,00  year-end closing
//   F1     2024-02-12  Caixa 11 (co. 2)   Vendas 41            60,00  the branch
//   E8     2024-02-15  Salários 52        Banco 12             80,00  corporate book only
//
// Monthly movement of company 1 alone, fiscal book, as the nature reads it:
//                 anterior    01/2024   02/2024   03/2024   04/2024
//   Caixa         1000,00     500,00   -160,00      0,00      0,00
//   Vendas           0,00     800,00      0,00    -30,00     30,00   (closing: 03 = 70 - 100)
//   Aluguel          0,00       0,00    200,00   -100,00      0,00
//   Fornecedores  1000,00       0,00      0,00      0,00      0,00

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/rtl/TPeriodicidade_QZM.h"

namespace zorv::test {
namespace {

// Posts the entries of the table above into a new store for every test and holds two managers over
// the same connection: cmp runs the comparative and bal the plain trial balance it is checked
// against. The helpers read the rows of cmp only.
class BalanceteComparativoTest : public EntriesTest {
protected:
    void SetUp() override
    {
        // The base class comes first, because it provides the connection and the entry manager
        // used below.
        EntriesTest::SetUp();
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCODMATRIZ = 1 WHERE BDCODEMP = 2"));
        // Participants 100 and 101 share the first eight digits of the CNPJ and differ in the
        // branch part; 102 and 103 have the same CPF under different names. The grouping test
        // depends on these pairs.
        for (const auto &[cod, nome, doc] : {std::tuple{100, "Alfa", "11.222.333/0001-81"},
                                            std::tuple{101, "Alfa filial", "11.222.333/0002-62"},
                                            std::tuple{102, "Maria", "123.456.789-09"},
                                            std::tuple{103, "Maria ME", "123.456.789-09"}})
            Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCGCTER) VALUES (?, ?, ?)"),
                      {cod, QString::fromUtf8(nome), QString::fromUtf8(doc)});
        lanca(1, QDate(2023, 12, 15), kCaixa, kFornecedores, "1000.00");
        lanca(1, QDate(2024, 1, 10), kCaixa, kVendas, "500.00");
        lanca(1, QDate(2024, 1, 20), kClientes, kVendas, "300.00", 0, 100, 0);
        lanca(1, QDate(2024, 2, 5), kAluguel, kCaixa, "200.00");
        lanca(1, QDate(2024, 2, 20), kCaixa, kClientes, "40.00", 0, 0, 101);
        lanca(1, QDate(2024, 3, 6), kClientes, kVendas, "70.00", 0, 102, 0);
        lanca(1, QDate(2024, 4, 8), kClientes, kVendas, "30.00", 0, 103, 0);
        // Same accounts and sign as an ordinary entry; only the type marks it as a closing, and
        // that is what IgnoraZerament acts on.
        lanca(1, QDate(2024, 3, 31), kVendas, kAluguel, "100.00", 0, 0, 0,
              TTiposLancamentos::getCodigoTipoLancamento(tlZeramento));
        lanca(2, QDate(2024, 2, 12), kCaixa, kVendas, "60.00");
        // The last argument is the book. It is the one entry posted outside the default book, so
        // accounts 52 and 12 have amounts only when the corporate book is asked for.
        lanca(1, QDate(2024, 2, 15), kSalarios, kBanco, "80.00", 2);
        cmp = std::make_unique<TContasPlanosMGR>(nullptr, QString(), QString());
        cmp->SetConnection(&c);
        bal = std::make_unique<TContasPlanosMGR>(nullptr, QString(), QString());
        bal->SetConnection(&c);
    }
    void TearDown() override
    {
        // Both managers hold a pointer to the connection, so they are released before the base
        // class takes its fixture down.
        cmp.reset();
        bal.reset();
        EntriesTest::TearDown();
    }

    // The participant codes default to 0, meaning none, and the type to 1, an ordinary entry.
    // Amounts are written with a decimal point.
    qint64 lanca(int emp, const QDate &d, int deb, int cre, const char *v, int book = 0, int partD = 0, int partC = 0,
                 int tipo = 1)
    {
        // The "1,00" only satisfies the helper's signature; the real value replaces it on the next
        // line.
        Lancamento l = entry(emp, d, deb, cre, "1,00", book);
        l.valor = D(v);
        l.terceiroDebito = partD;
        l.terceiroCredito = partC;
        l.tipoLancamento = tipo;
        return mgr->Lancar(l);
    }

    static TDadosConsultaBalanceteMensal opcoes()
    {
        // The common starting point: company 1, January to April 2024, everything else at its
        // default, which the tests rely on being monthly columns, movement and the fiscal book.
        // References are year * 100 + month.
        TDadosConsultaBalanceteMensal f;
        f.Empresas = QStringLiteral("1");
        f.RefIni = 202401;
        f.RefFin = 202404;
        return f;
    }

    // "anterior;col1;col2;...;total" of a row (empty when absent).
    QString valores(const QString &classificacao, int filial = 0)
    {
        ClientDataSet &ds = cmp->DataSet();
        // Returns the first row that matches, with filial 0 accepting any branch. When the dataset
        // is detailed by branch, pass the branch, or the answer depends on the row order.
        for (ds.First(); !ds.EOF(); ds.Next()) {
            if (ds.FN("BDCTALON").AsString() != classificacao ||
                (filial != 0 && ds.FN("BDCODEMPFILIAL").AsInteger() != filial))
                continue;
            QStringList out;
            // Relies on the amounts being the last fields, in the order opening, periods, total.
            // The number of values therefore follows the number of periods asked for.
            for (int i = ds.FieldIndex(u"BDSALDO_ANTERIOR"); i < ds.FieldCount(); ++i)
                out << ds.Fields(i).AsCurrency().toDbString(2);
            return out.join(QLatin1Char(';'));
        }
        // An absent row gives an empty string, which is different from a row of zeros such as
        // "0.00;0.00"; several tests depend on telling them apart.
        return QString();
    }

    QStringList classificacoes()
    {
        // Rows come out as "branch:classification", for example "1:1.1.01", in the order of the
        // dataset, so the lists serve to check both the contents and the sorting.
        QStringList out;
        ClientDataSet &ds = cmp->DataSet();
        for (ds.First(); !ds.EOF(); ds.Next())
            out << QStringLiteral("%1:%2").arg(ds.FN("BDCODEMPFILIAL").AsInteger()).arg(ds.FN("BDCTALON").AsString());
        return out;
    }

    // Two managers because each has a dataset of its own: a trial balance can be opened on bal
    // without disturbing the comparative being walked on cmp.
    std::unique_ptr<TContasPlanosMGR> cmp, bal;
};

TEST_P(BalanceteComparativoTest, MonthlyMovementByNatureAsWorkedByHand)
{
    TDadosConsultaBalanceteMensal f = opcoes();
    ASSERT_TRUE(cmp->getConsultaBalanceteComparativo(nullptr, f));
    ClientDataSet &ds = cmp->DataSet();
    QStringList campos;
    for (int i = ds.FieldIndex(u"BDSALDO_ANTERIOR"); i < ds.FieldCount(); ++i)
        campos << ds.Fields(i).Name();
    EXPECT_EQ(campos, (QStringList{"BDSALDO_ANTERIOR", "BDSALDO202401", "BDSALDO202402", "BDSALDO202403",
                                   "BDSALDO202404", "BDTOTALSALDO"}));
    // February is 40,00 received less 200,00 of rent, so -160,00. The total adds the periods and
    // leaves the opening balance out: 500,00 - 160,00 = 340,00.
    EXPECT_EQ(valores("1.1.01.001"), "1000.00;500.00;-160.00;0.00;0.00;340.00");
    // Revenue is credited, and read by its nature a credit is positive: 500,00 + 300,00 = 800,00
    // in January. In March the closing debit of 100,00 outweighs the sale of 70,00, leaving
    // -30,00.
    EXPECT_EQ(valores("4.1"), "0.00;800.00;0.00;-30.00;30.00;800.00");
    EXPECT_EQ(valores("5.1"), "0.00;0.00;200.00;-100.00;0.00;100.00");
    // The opening balance alone is enough to keep the row, even though no period moves it and the
    // total is zero.
    EXPECT_EQ(valores("2.1"), "1000.00;0.00;0.00;0.00;0.00;0.00");
    // Synthetic accounts total their analytic ones; the corporate entry is not in the fiscal book.
    EXPECT_EQ(valores("1.1.01"), "1000.00;500.00;-160.00;0.00;0.00;340.00");
    EXPECT_EQ(valores("1.1.01.002"), QString());
    EXPECT_EQ(valores("5.2"), QString());

    // Ignoring the closing takes it out of March only.
    f.IgnoraZerament = true;
    ASSERT_TRUE(cmp->getConsultaBalanceteComparativo(nullptr, f));
    // The total rises from 800,00 to 900,00, by exactly the closing entry: 800,00 + 70,00 + 30,00.
    EXPECT_EQ(valores("4.1"), "0.00;800.00;0.00;70.00;30.00;900.00");
    EXPECT_EQ(valores("5.1"), "0.00;0.00;200.00;0.00;0.00;200.00");

    // The balance at each month's end; the corporate book.
    f.TipoSaldo = 1;
    f.IgnoraZerament = false;
    ASSERT_TRUE(cmp->getConsultaBalanceteComparativo(nullptr, f));
    // Each column now carries the one before it: 1000,00 + 500,00 = 1500,00, then less 160,00 =
    // 1340,00. The last column is the final balance, not the sum of the periods.
    EXPECT_EQ(valores("1.1.01.001"), "1000.00;1500.00;1340.00;1340.00;1340.00;1340.00");
    EXPECT_EQ(valores("4.1"), "0.00;800.00;800.00;770.00;800.00;800.00");
    f.TipoContabilizacao = 1;
    ASSERT_TRUE(cmp->getConsultaBalanceteComparativo(nullptr, f));
    // The corporate entry of 80,00 takes money out of the bank, so against the account's nature
    // the balance is negative from February on. Account 5.2 receives the other side of it.
    EXPECT_EQ(valores("1.1.01.002"), "0.00;0.00;-80.00;-80.00;-80.00;-80.00");
    EXPECT_EQ(valores("5.2"), "0.00;0.00;80.00;80.00;80.00;80.00");

    // Balance-sheet accounts as balances, results as movements.
    f.TipoSaldo = 2;
    f.TipoContabilizacao = 0;
    ASSERT_TRUE(cmp->getConsultaBalanceteComparativo(nullptr, f));
    // Cash carries its balance forward while sales show each month by itself, and the total
    // follows the same split: final balance for the first, sum of the periods for the second.
    EXPECT_EQ(valores("1.1.01.001"), "1000.00;1500.00;1340.00;1340.00;1340.00;1340.00");
    EXPECT_EQ(valores("4.1"), "0.00;800.00;0.00;-30.00;30.00;800.00");
}

TEST_P(BalanceteComparativoTest, PeriodsOfQuartersAndYears)
{
    TDadosConsultaBalanceteMensal f = opcoes();
    // Five months starting in the middle of a quarter, which makes a short first column, February
    // and March, and a full second one, April to June.
    f.RefIni = 202402;
    f.RefFin = 202406;
    f.Modelo = tpsTrimestral;
    ASSERT_TRUE(cmp->getConsultaBalanceteComparativo(nullptr, f));
    // The first quarter is cut at February; columns are named by their first month.
    EXPECT_EQ(valores("4.1"), "800.00;-30.00;30.00;0.00");
    EXPECT_TRUE(cmp->DataSet().FindField(u"BDSALDO202402").has_value());
    EXPECT_TRUE(cmp->DataSet().FindField(u"BDSALDO202404").has_value());

    f.RefIni = 202401;
    f.RefFin = 202412;
    f.Modelo = tpsAnual;
    ASSERT_TRUE(cmp->getConsultaBalanceteComparativo(nullptr, f));
    // A single year gives one period column, so the period and the total must be equal. The entry
    // of December 2023 stays in the opening balance, as the 1000,00 of cash shows.
    EXPECT_EQ(valores("4.1"), "0.00;800.00;800.00");
    EXPECT_EQ(valores("1.1.01.001"), "1000.00;340.00;340.00");
}

TEST_P(BalanceteComparativoTest, BranchesParticipantsAndRowOrder)
{
    TDadosConsultaBalanceteMensal f = opcoes();
    f.Empresas = QStringLiteral("1,2");
    ASSERT_TRUE(cmp->getConsultaBalanceteComparativo(nullptr, f));
    // Consolidated, the branch's sale joins the parent's cash: February is -160,00 + 60,00 =
    // -100,00 and the total 400,00.
    EXPECT_EQ(valores("1.1.01.001"), "1000.00;500.00;-100.00;0.00;0.00;400.00");
    for (ClientDataSet &ds = cmp->DataSet(); !ds.EOF(); ds.Next())
        ASSERT_EQ(ds.FN("BDCODEMPFILIAL").AsInteger(), 1);

    f.DetalharFilial = true;
    ASSERT_TRUE(cmp->getConsultaBalanceteComparativo(nullptr, f));
    // Detailed by branch, the two rows must add up to the consolidated one above: -160,00 and
    // 60,00 in February, 340,00 and 60,00 in total.
    EXPECT_EQ(valores("1.1.01.001", 1), "1000.00;500.00;-160.00;0.00;0.00;340.00");
    EXPECT_EQ(valores("1.1.01.001", 2), "0.00;0.00;60.00;0.00;0.00;60.00");
    QStringList ordem = classificacoes();
    // With the branch as first key, all the rows of company 1 come before the first of company 2,
    // so "2:1" follows the last account, 5.1.
    EXPECT_EQ(ordem.indexOf("2:1"), ordem.indexOf("1:5.1") + 1) << ordem.join(' ').toStdString();
    EXPECT_EQ(cmp->DataSet().IndexFieldNames(), QStringLiteral("BDCODEMPFILIAL;BDORDEM"));

    // Puts the account before the branch: each account lists its branches together, so "2:1" comes
    // right after "1:1".
    f.EmpresaConta = 1;
    ASSERT_TRUE(cmp->getConsultaBalanceteComparativo(nullptr, f));
    ordem = classificacoes();
    EXPECT_EQ(ordem.indexOf("2:1"), ordem.indexOf("1:1") + 1) << ordem.join(' ').toStdString();
    EXPECT_EQ(cmp->DataSet().IndexFieldNames(), QStringLiteral("BDORDEM"));

    // Participants: one row each, or one per CNPJ root / CPF.
    f = opcoes();
    f.DetalharPartic = true;
    const QString c = QStringLiteral("1.1.02");
    // A participant's row has a classification derived from its account's and the participant's
    // code, so it can be looked up like any other row.
    auto part = [&](int t) { return TContasPlanosMGR::getClassificacaoParticipante(c, t); };
    ASSERT_TRUE(cmp->getConsultaBalanceteComparativo(nullptr, f));
    EXPECT_EQ(valores(part(100)), "0.00;300.00;0.00;0.00;0.00;300.00");
    EXPECT_EQ(valores(part(101)), "0.00;0.00;-40.00;0.00;0.00;-40.00");
    EXPECT_EQ(valores(part(103)), "0.00;0.00;0.00;0.00;30.00;30.00");
    f.AgruparTerCNPJ = true;
    f.AgruparTerCPF = true;
    ASSERT_TRUE(cmp->getConsultaBalanceteComparativo(nullptr, f));
    // The row of 100 absorbs the receipt booked for 101: 300,00 - 40,00 = 260,00. Participant 101
    // no longer has a row of its own, or the amount would be counted twice.
    EXPECT_EQ(valores(part(100)), "0.00;300.00;-40.00;0.00;0.00;260.00");
    EXPECT_EQ(valores(part(101)), QString());
    // Grouped by CPF, 70,00 in March and 30,00 in April become one row of 100,00 under participant
    // 102, which also gives it the name checked below.
    EXPECT_EQ(valores(part(102)), "0.00;0.00;0.00;70.00;30.00;100.00");
    EXPECT_EQ(valores(part(103)), QString());
    ClientDataSet &ds = cmp->DataSet();
    ASSERT_TRUE(ds.Locate(QStringLiteral("BDCTALON"), part(102)));
    EXPECT_EQ(ds.FN("BDTIPCTA").AsInteger(), 3);
    EXPECT_EQ(ds.FN("BDNOMCTA").AsString(), QStringLiteral("Maria"));
}

// "Exibir saldos" and "Destaca saldo inverso" agree: a row is against its
// nature exactly when one of its amounts shown is negative.
TEST_P(BalanceteComparativoTest, ExibirSaldosKeepsRowsByTheirAmountsAgainstNature)
{
    TDadosConsultaBalanceteMensal f = opcoes();
    ASSERT_TRUE(cmp->getConsultaBalanceteComparativo(nullptr, f));
    // The complete list, taken before any filter, is the reference for the count at the end of the
    // comparison.
    const QStringList todas = classificacoes();
    // Value 1 keeps the rows with no negative amount and value 2 those with at least one; 0, the
    // default, keeps both.
    f.ExibirSaldos = 1;
    ASSERT_TRUE(cmp->getConsultaBalanceteComparativo(nullptr, f));
    const QStringList mesma = classificacoes();
    f.ExibirSaldos = 2;
    ASSERT_TRUE(cmp->getConsultaBalanceteComparativo(nullptr, f));
    const QStringList inversas = classificacoes();
    // One bad month is enough: cash has -160,00 in February, customers -40,00 in February, sales
    // -30,00 in March and rent -100,00 in March, although all of their totals are positive. The
    // synthetic accounts above them appear because their own sums are negative too.
    EXPECT_EQ(inversas, (QStringList{"1:1", "1:1.1", "1:1.1.01", "1:1.1.01.001", "1:1.1.02", "1:4", "1:4.1", "1:5", "1:5.1"}));
    EXPECT_EQ(mesma, (QStringList{"1:2", "1:2.1"}));
    // Together with the two lists above, this shows that the filters split the rows: none is lost
    // and none appears in both.
    EXPECT_EQ(mesma.size() + inversas.size(), todas.size());
    // Without movement nor balance an account stays out unless asked for.
    f.ExibirSaldos = 0;
    // Account 5.2 has its only entry in the corporate book, so in the fiscal book it is a row of
    // zeros that shows only with this option.
    f.CtaSemMovimento = true;
    ASSERT_TRUE(cmp->getConsultaBalanceteComparativo(nullptr, f));
    EXPECT_EQ(valores("5.2"), "0.00;0.00;0.00;0.00;0.00;0.00");
}

TEST_P(BalanceteComparativoTest, RefusesBadOptionsBeforeReading)
{
    // Every case goes back to opcoes() and spoils a single option, so the exception can only come
    // from that one: a company list that is more than codes and commas, an end before the start, a
    // month 13, and an initial account of 9999.
    TDadosConsultaBalanceteMensal f = opcoes();
    f.Empresas = QStringLiteral("1; DROP TABLE TEMPRESAS");
    EXPECT_THROW(cmp->getConsultaBalanceteComparativo(nullptr, f), EBalancete);
    f = opcoes();
    f.RefFin = 202312;
    EXPECT_THROW(cmp->getConsultaBalanceteComparativo(nullptr, f), EBalancete);
    f = opcoes();
    f.RefIni = 202413;
    EXPECT_THROW(cmp->getConsultaBalanceteComparativo(nullptr, f), EBalancete);
    f = opcoes();
    f.CtaIni = 9999;
    EXPECT_THROW(cmp->getConsultaBalanceteComparativo(nullptr, f), EBalancete);
}

// Every column of every combination agrees with the trial balance of its
// period (movement) or of the period up to its end (balance).
TEST_P(BalanceteComparativoTest, EveryPeriodAgreesWithTheTrialBalance)
{
    struct Modelo {
        int modelo, refIni, refFin;
    };
    // Four whole months, a range whose first quarter is incomplete, and two years of which the
    // first has only the December entry. With the options below this makes 3 * 3 * 3 * 2 * 2 = 108
    // combinations.
    const Modelo modelos[] = {{tpsMensal, 202401, 202404}, {tpsTrimestral, 202402, 202406}, {tpsAnual, 202301, 202412}};
    // Counts the amounts compared. The checks sit inside loops over rows, and would pass without
    // testing anything if the datasets came back empty.
    int conferidos = 0;
    for (const Modelo &m : modelos)
        for (int tipoSaldo : {0, 1, 2})
            for (int exibir : {0, 1, 2})
                for (int ordem : {0, 1})
                    for (bool zeramento : {false, true}) {
                        TDadosConsultaBalanceteMensal f;
                        f.Empresas = QStringLiteral("1,2");
                        f.RefIni = m.refIni;
                        f.RefFin = m.refFin;
                        f.Modelo = m.modelo;
                        f.TipoSaldo = tipoSaldo;
                        f.ExibirSaldos = exibir;
                        // Branches and participants are always detailed, so the comparison reaches
                        // the lowest rows and not just totals in which differences could cancel
                        // out.
                        f.DetalharFilial = true;
                        f.EmpresaConta = ordem;
                        f.DetalharPartic = true;
                        f.IgnoraZerament = zeramento;
                        SCOPED_TRACE(QStringLiteral("modelo %1 saldo %2 exibir %3 ordem %4 zeramento %5")
                                         .arg(m.modelo).arg(tipoSaldo).arg(exibir).arg(ordem).arg(zeramento)
                                         .toStdString());
                        cmp->getConsultaBalanceteComparativo(nullptr, f);
                        ClientDataSet &ds = cmp->DataSet();
                        std::vector<std::pair<QDate, QDate>> periodos;
                        // The end is the last day of the final month, found by going one month on
                        // and one day back: 202406 gives June 1, July 1, June 30. The periods come
                        // from the calendar class, so they do not depend on the columns being
                        // checked.
                        TPeriodicidade_QZM it(nullptr, TTipoPeriodicidade(m.modelo), QDate(m.refIni / 100, m.refIni % 100, 1),
                                              QDate(m.refFin / 100, m.refFin % 100, 1).addMonths(1).addDays(-1));
                        for (it.Start(); it.GetNext();)
                            periodos.push_back({it.GetDataInicial(), it.GetDataFinal()});
                        // The trial balances needed, by their period.
                        auto trial = [&](const QDate &de, const QDate &ate) {
                            BalanceteParametros p;
                            p.empresas = f.Empresas;
                            p.empresa = 1;
                            p.dataInicial = de;
                            p.dataFinal = ate;
                            p.contabilizacao = 1;
                            // Accounts without movement are included, so that rows of the
                            // comparative have something to be compared with.
                            p.todasContas = true;
                            p.detalharParticipante = 1;
                            // The two options have opposite meanings: one ignores the closing, the
                            // other takes it into account.
                            p.consideraZeramento = !zeramento;
                            bal->getBalancete(nullptr, p);
                            std::map<std::pair<int, QString>, std::tuple<Currency, Currency, Currency, int>> out;
                            ClientDataSet &b = bal->DataSet();
                            for (b.First(); !b.EOF(); b.Next()) {
                                const int g = b.FN("BDGRPCTA").AsInteger();
                                // The trial balance is turned to the sign convention of the
                                // comparative, where positive means in favour of the account's
                                // nature. For groups 1 to 3 that means negating: -340,00 becomes
                                // 340,00.
                                const int s = g >= 1 && g <= 3 ? -1 : 1;
                                auto n = [&](const char *c) { const Currency v = b.FN(c).AsCurrency(); return s < 0 ? -v : v; };
                                out[{b.FN("BDCODEMPFILIAL").AsInteger(), b.FN("BDCTALON").AsString()}] = {
                                    n("BDSALDO_ANTERIOR"), n("BDMOVIMENTO"), n("BDSALDO_ATUAL"), g};
                            }
                            return out;
                        };
                        // mov[i] covers period i alone, and acum[i] runs from the start of the
                        // first period to the end of period i. For the second quarter of the range
                        // from February to June, that is April to June against February to June.
                        std::vector<std::map<std::pair<int, QString>, std::tuple<Currency, Currency, Currency, int>>> mov, acum;
                        for (const auto &[de, ate] : periodos) {
                            mov.push_back(trial(de, ate));
                            acum.push_back(trial(periodos.front().first, ate));
                        }
                        for (ds.First(); !ds.EOF(); ds.Next()) {
                            const std::pair<int, QString> k{ds.FN("BDCODEMPFILIAL").AsInteger(), ds.FN("BDCTALON").AsString()};
                            const int g = ds.FN("BDGRPCTA").AsInteger();
                            // The same rule as TipoSaldo: 1 shows balances everywhere, 2 only for
                            // groups 1 and 2, and 0 shows movements.
                            const bool saldo = tipoSaldo == 1 || (tipoSaldo == 2 && g <= 2);
                            // Looking up a key the trial balance does not have creates a zero
                            // entry, so a row found only in the comparative has to show zeros to
                            // pass.
                            EXPECT_EQ(ds.FN("BDSALDO_ANTERIOR").AsCurrency(), std::get<0>(acum.front()[k])) << k.second.toStdString();
                            // The opening balance counts as one of the amounts shown, so it can
                            // mark the row as inverse even when every period is positive.
                            bool inverso = ds.FN("BDSALDO_ANTERIOR").AsCurrency().isNegative();
                            for (std::size_t i = 0; i < periodos.size(); ++i) {
                                const QDate de = periodos[i].first;
                                // Columns are named by the first month of the period after the
                                // cut: the quarter starting in February is BDSALDO202402, not
                                // BDSALDO202401.
                                const Currency v = ds.FN(QStringLiteral("BDSALDO%1").arg(de.year() * 100 + de.month())).AsCurrency();
                                EXPECT_EQ(v, saldo ? std::get<2>(acum[i][k]) : std::get<1>(mov[i][k]))
                                    << k.first << " " << k.second.toStdString() << " period " << i;
                                inverso = inverso || v.isNegative();
                                ++conferidos;
                            }
                            // The total column needs no check of its own: it is either the sum of
                            // the periods or the last balance, so it cannot be negative when none
                            // of them is.
                            if (exibir == 1) {
                                EXPECT_FALSE(inverso) << k.second.toStdString();
                            }
                            if (exibir == 2) {
                                EXPECT_TRUE(inverso) << k.second.toStdString();
                            }
                        }
                    }
    EXPECT_GT(conferidos, 1000);
}

// The bodies above are parameterized tests, which run only once the suite is instantiated; without
// this line none of them would be executed.
ZORV_ON_EACH_BACKEND(BalanceteComparativoTest);

} // namespace
} // namespace zorv::test
