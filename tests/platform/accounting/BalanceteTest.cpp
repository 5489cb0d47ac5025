// The trial balance of the chart manager against a hand-worked company
// (chart 10 of the entry-store fixture; company 2 is a branch of company 1):
//
//   entry  date        debit              credit             value    book  notes
//   E0     2023-12-15  Caixa 11           Fornecedores 21    1000,00  0     previous year
//   E1     2024-01-10  Caixa 11           Vendas 41           500,00  0
//   E2     2024-01-20  Clientes 13/100    Vendas 41           300,00  0
//   E3     2024-02-05  Aluguel 51         Caixa 11            200,00  0     debit split: centre 10 150, 11 50
//   E4     2024-02-10  Banco 12           Clientes 13/100     120,00  1     fiscal only
//   E5     2024-02-15  Salários 52        Banco 12             80,00  2     corporate only
//   E6     2024-02-20  Caixa 11           Clientes 13/101      40,00  0
//   E7     2024-03-05  Salários 52        Caixa 11             30,00  0
//   E8     2024-03-06  Caixa 11           Salários 52          30,00  0     Salários back to zero
//   E9     2024-03-31  Vendas 41          Aluguel 51          100,00  0     year-end closing (type 10, run 77)
//   F1     2024-02-12  Caixa 11 (co. 2)   Vendas 41            60,00  0     the branch
//
// Participants 100 and 101 share the CNPJ root 11.222.333.
//
// The fiscal trial balance of company 1 for the first quarter of 2024
// (previous balance, debits, credits, current balance; D/C by sign):
//
//   1           Ativo            1000,00 D   990,00   390,00   1600,00 D
//   1.1         Circulante       1000,00 D   990,00   390,00   1600,00 D
//   1.1.01      Caixa e bancos   1000,00 D   690,00   230,00   1460,00 D
//   1.1.01.001  Caixa            1000,00 D   570,00   230,00   1340,00 D
//   1.1.01.002  Banco                  -     120,00       -     120,00 D
//   1.1.02      Clientes               -     300,00   160,00    140,00 D
//   2           Passivo          1000,00 C       -        -    1000,00 C
//   2.1         Fornecedores     1000,00 C       -        -    1000,00 C
//   4           Receitas               -     100,00   800,00    700,00 C
//   4.1         Vendas                 -     100,00   800,00    700,00 C
//   5           Despesas               -     230,00   130,00    100,00 D
//   5.1         Aluguel                -     200,00   100,00    100,00 D
//   (5.2 Salários: 30,00 each way, current balance zero: left out unless asked)

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Dialect.h"
#include "platform/services/Dialogs.h"

#include <QSqlQuery>

namespace zorv::test {
namespace {

// One row as text: "classification tipo anterior deb cre atual DC".
QString texto(const ClientDataSet &ds)
{
    // Amounts come out with a decimal point and two places, and balances keep their sign: debit
    // positive, credit negative. The expected strings of the tests depend on this form.
    auto v = [&](const char *c) { return ds.FN(c).AsCurrency().toDbString(2); };
    // The five-argument arg() fills %3 to %7 in a single pass, in order. A zero balance has an
    // empty D/C mark, so its row ends in a blank that the expected text must keep.
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(ds.FN("BDCTALON").AsString())
        .arg(ds.FN("BDTIPCTA").AsInteger())
        .arg(v("BDSALDO_ANTERIOR"), v("BDSALDO_DEB"), v("BDSALDO_CRE"), v("BDSALDO_ATUAL"), ds.FN("BDDC_ATUAL").AsString());
}

// Posts the entries of the table above through the inherited mgr, then reads them back through bal
// on the same connection. Each test builds its own parameters, runs getBalancete and checks the
// dataset that bal keeps, so a later call replaces the rows of an earlier one.
class BalanceteTest : public EntriesTest {
protected:
    // The order of the calls matters: base fixture, branch and participants, entries, and last the
    // manager under test.
    void SetUp() override
    {
        // conn() and mgr belong to the base fixture, so it has to be set up before anything below.
        EntriesTest::SetUp();
        Connection &c = conn();
        // Makes company 2 a branch of company 1; the branch test expects this 1 in BDCODMATRIZ.
        Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCODMATRIZ = 1 WHERE BDCODEMP = 2"));
        // The two documents differ only after the slash, so grouping by CNPJ root must join 100
        // and 101 while the plain detail keeps them apart.
        for (const auto &[cod, nome, doc] : {std::tuple{100, "Alfa", "11.222.333/0001-81"},
                                            std::tuple{101, "Alfa filial", "11.222.333/0002-62"}})
            Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCGCTER) VALUES (?, ?, ?)"),
                      {cod, QString::fromUtf8(nome), QString::fromUtf8(doc)});
        // The only entry before 2024: it gives Caixa its 1000,00 D and Fornecedores its 1000,00 C
        // of previous balance.
        lanca(1, QDate(2023, 12, 15), kCaixa, kFornecedores, "1000.00", 0);
        lanca(1, QDate(2024, 1, 10), kCaixa, kVendas, "500.00", 0);
        lanca(1, QDate(2024, 1, 20), kClientes, kVendas, "300.00", 0, 100, 0);
        {
            // Only the debit side is split: 150,00 is 75% and 50,00 is 25% of the 200,00. The
            // credit to Caixa carries no centre, so filtering by centre 10 leaves Caixa out.
            Lancamento l = lancamento(1, QDate(2024, 2, 5), kAluguel, kCaixa, "200.00", 0);
            l.rateios = {{0, kPlanoCC, 10, R("150,00"), 75}, {0, kPlanoCC, 11, R("50,00"), 25}};
            mgr->Lancar(l);
        }
        // Book 1 counts in the fiscal and the joint balance but not in the corporate one. The
        // participant is on the credit side here, so the debit participant is passed as 0.
        lanca(1, QDate(2024, 2, 10), kBanco, kClientes, "120.00", 1, 0, 100);
        lanca(1, QDate(2024, 2, 15), kSalarios, kBanco, "80.00", 2);
        lanca(1, QDate(2024, 2, 20), kCaixa, kClientes, "40.00", 0, 0, 101);
        // This entry and the next cancel out, leaving Salários with movement but no fiscal
        // balance. That is the case the tests of accounts without balance need.
        lanca(1, QDate(2024, 3, 5), kSalarios, kCaixa, "30.00", 0);
        lanca(1, QDate(2024, 3, 6), kCaixa, kSalarios, "30.00", 0);
        // The closing takes 100,00 off both result accounts: Vendas goes from 800,00 C to 700,00 C
        // and Aluguel from 200,00 D to 100,00 D. Its key is kept because the run number is written
        // to the row afterwards.
        const qint64 e9 = lanca(1, QDate(2024, 3, 31), kVendas, kAluguel, "100.00", 0, 0, 0,
                                TTiposLancamentos::getCodigoTipoLancamento(tlZeramento));
        // Run 77 is what ZeramentosIgnorados pairs with company 1 to pick this closing.
        Sql::exec(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCHAVEZER = 77 WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {e9});
        lanca(2, QDate(2024, 2, 12), kCaixa, kVendas, "60.00", 0);
        bal = std::make_unique<TContasPlanosMGR>(nullptr, QString(), QString());
        // The manager gets the address of the fixture's own connection, so it reads the data just
        // posted there.
        bal->SetConnection(&c);
    }
    void TearDown() override
    {
        // bal was handed the address of the base fixture's connection, so it is destroyed before
        // the base tears down.
        bal.reset();
        EntriesTest::TearDown();
    }

    // Builds an entry without posting it, so that a caller can still add a cost-centre split
    // before Lancar.
    static Lancamento lancamento(int emp, const QDate &d, int deb, int cre, const char *v, int book)
    {
        // The value given here only satisfies entry(); the next line replaces it with the amount
        // in database form, such as "1000.00".
        Lancamento l = entry(emp, d, deb, cre, "1,00", book);
        // v must be a valid amount with a decimal point, because the parse result is dereferenced
        // without a test.
        l.valor = *Currency::tryParseDb(QString::fromLatin1(v));
        return l;
    }

    // Posts one entry and returns what Lancar returns, which SetUp uses as the BDCHAVE of the
    // closing. A participant of 0 means none on that side.
    qint64 lanca(int emp, const QDate &d, int deb, int cre, const char *v, int book, int partD = 0, int partC = 0,
                 int tipo = 1)
    {
        Lancamento l = lancamento(emp, d, deb, cre, v, book);
        l.terceiroDebito = partD;
        l.terceiroCredito = partC;
        l.tipoLancamento = tipo;
        return mgr->Lancar(l);
    }

    // The base case, returned by value: a test changes the few fields it is about without touching
    // the others' parameters. The book defaults to fiscal (1).
    static BalanceteParametros trimestre(int livro = 1)
    {
        BalanceteParametros p;
        p.empresas = QStringLiteral("1");
        p.empresa = 1;
        p.dataInicial = QDate(2024, 1, 1);
        p.dataFinal = QDate(2024, 3, 31);
        p.contabilizacao = livro;
        p.consolidaFiliais = true;
        return p;
    }

    // Returns the rows in dataset order, so comparing the list also checks the sorting. The walk
    // leaves the cursor at the end; a test must Locate or move before reading fields.
    QStringList linhas(bool comExtras = false)
    {
        QStringList out;
        ClientDataSet &ds = bal->DataSet();
        for (ds.First(); !ds.EOF(); ds.Next()) {
            // Row types 2 (total) and 3 (spacing) are not accounts and are dropped unless asked
            // for.
            if (!comExtras && ds.FN("BDTIPOLINHA").AsInteger() >= 2)
                continue;
            out << texto(ds);
        }
        return out;
    }

    // The row of a classification in the current dataset ("" when absent).
    QString linha(const QString &classificacao, int filial = 0, int centro = -1)
    {
        // A branch of 0 and a centre of -1 mean no filter. The centre cannot use 0 for this,
        // because 0 is the real code of the part without centre. The first match wins, so when
        // rows are split by branch or centre the caller should pass the one it wants.
        ClientDataSet &ds = bal->DataSet();
        for (ds.First(); !ds.EOF(); ds.Next())
            if (ds.FN("BDCTALON").AsString() == classificacao && ds.FN("BDTIPOLINHA").AsInteger() < 2 &&
                (filial == 0 || ds.FN("BDCODEMPFILIAL").AsInteger() == filial) &&
                (centro < 0 || ds.FN("BDCODTPCC").AsInteger() == centro))
                return texto(ds);
        // An empty text lets a test state that a row must not exist.
        return QString();
    }

    // Set up anew for each test; its dataset holds the result of the last getBalancete and is
    // edited in place by the calls that add totals, spacing or level filters.
    std::unique_ptr<TContasPlanosMGR> bal;
};

TEST_P(BalanceteTest, TrimestreFiscalPorContaEmTodosOsNiveis)
{
    ASSERT_TRUE(bal->getBalancete(nullptr, trimestre()));
    // Caixa: debits 500 + 40 + 30 = 570, credits 200 + 30 = 230, so 1000 + 570 - 230 = 1340.
    // Synthetic rows add up their descendants: 1.1.01 has 570 + 120 = 690 of debits and 1.1 has
    // 690 + 300 = 990. E5 is missing from Banco because it is corporate only.
    EXPECT_EQ(linhas(), QStringList({
                            "1 0 1000.00 990.00 390.00 1600.00 D",
                            "1.1 0 1000.00 990.00 390.00 1600.00 D",
                            "1.1.01 0 1000.00 690.00 230.00 1460.00 D",
                            "1.1.01.001 1 1000.00 570.00 230.00 1340.00 D",
                            "1.1.01.002 1 0.00 120.00 0.00 120.00 D",
                            "1.1.02 1 0.00 300.00 160.00 140.00 D",
                            "2 0 -1000.00 0.00 0.00 -1000.00 C",
                            "2.1 1 -1000.00 0.00 0.00 -1000.00 C",
                            "4 0 0.00 100.00 800.00 -700.00 C",
                            "4.1 1 0.00 100.00 800.00 -700.00 C",
                            "5 0 0.00 230.00 130.00 100.00 D",
                            "5.1 1 0.00 200.00 100.00 100.00 D",
                        }));
    // Every row names the company, the nature and the movement.
    ClientDataSet &ds = bal->DataSet();
    // Locate moves the cursor to the row, and the field checks below read from there.
    ASSERT_TRUE(ds.Locate(QStringLiteral("BDCTALON"), QStringLiteral("4.1")));
    EXPECT_EQ(ds.FN("BDNATUREZA").AsString(), QStringLiteral("C"));
    // The movement is debits less credits, 100 - 800 = -700; here it equals the current balance
    // because Vendas has no previous one.
    EXPECT_EQ(ds.FN("BDMOVIMENTO").AsCurrency(), R("-700,00"));
    EXPECT_EQ(ds.FN("BDCODEMP").AsInteger(), 1);
    EXPECT_EQ(ds.FN("BDCODEMPFILIAL").AsInteger(), 1);
    EXPECT_EQ(ds.FN("BDNOMCTA").AsString(), QStringLiteral("Vendas"));
    EXPECT_EQ(ds.FN("BDNIVEL").AsInteger(), 2);
    ASSERT_TRUE(ds.Locate(QStringLiteral("BDCTALON"), QStringLiteral("2.1")));
    // The credit column of the previous balance is unsigned, while BDSALDO_ANTERIOR holds the same
    // amount as -1000.
    EXPECT_EQ(ds.FN("BDSALDO_ANT_CRE").AsCurrency(), R("1.000,00"));
    EXPECT_EQ(ds.FN("BDDC_ANTERIOR").AsString(), QStringLiteral("C"));
}

TEST_P(BalanceteTest, DebitosIguaisCreditosETotalEmBaixo)
{
    // Book 0 joins fiscal and corporate entries, so E4 and E5 both count.
    ASSERT_TRUE(bal->getBalancete(nullptr, trimestre(0)));
    Currency deb, cre, atual;
    ClientDataSet &ds = bal->DataSet();
    // Only analytic accounts are added; the synthetic rows repeat the same amounts and would count
    // them again at each level.
    for (ds.First(); !ds.EOF(); ds.Next())
        if (ds.FN("BDTIPCTA").AsInteger() == 1) {
            deb += ds.FN("BDSALDO_DEB").AsCurrency();
            cre += ds.FN("BDSALDO_CRE").AsCurrency();
            atual += ds.FN("BDSALDO_ATUAL").AsCurrency();
        }
    EXPECT_EQ(deb, cre);
    // Debits by account: Caixa 570, Banco 120, Clientes 300, Vendas 100, Aluguel 200 and Salários
    // 80 + 30 = 110, together 1400.
    EXPECT_EQ(deb, R("1.400,00"));
    EXPECT_TRUE(atual.isZero());

    // Works on the dataset of the getBalancete above and adds the total as its last row, marked by
    // row type 2.
    ASSERT_TRUE(bal->getBalanceteTotalizaEmBaixo(nullptr, QStringLiteral("Total")));
    ds.Last();
    EXPECT_EQ(ds.FN("BDTIPOLINHA").AsInteger(), 2);
    EXPECT_EQ(ds.FN("BDNOMCTA").AsString(), QStringLiteral("Total"));
    EXPECT_EQ(ds.FN("BDSALDO_DEB").AsCurrency(), R("1.400,00"));
    EXPECT_EQ(ds.FN("BDSALDO_CRE").AsCurrency(), R("1.400,00"));
    EXPECT_TRUE(ds.FN("BDSALDO_ATUAL").AsCurrency().isZero());
    // The branch's entry has both sides as well, so adding company 2 must not produce a
    // difference.
    EXPECT_FALSE(bal->getDiferencaDebitoCredito(nullptr, QStringLiteral("1,2"), QDate(2024, 1, 1), QDate(2024, 3, 31), 0)
                     .isPositive());
}

TEST_P(BalanceteTest, LivrosFiscalSocietarioEAmbos)
{
    // Entries of book 0 count in every case; 1 adds the fiscal ones, 2 the corporate ones and 0
    // both. Banco is thus 120 D, 80 C or 120 - 80 = 40 D. Salários has no row in the fiscal case,
    // where it is 30 each way.
    const struct {
        int livro;
        QString banco, salarios;
    } casos[] = {
        {1, "1.1.01.002 1 0.00 120.00 0.00 120.00 D", ""},
        {2, "1.1.01.002 1 0.00 0.00 80.00 -80.00 C", "5.2 1 0.00 110.00 30.00 80.00 D"},
        {0, "1.1.01.002 1 0.00 120.00 80.00 40.00 D", "5.2 1 0.00 110.00 30.00 80.00 D"},
    };
    for (const auto &c : casos) {
        ASSERT_TRUE(bal->getBalancete(nullptr, trimestre(c.livro)));
        // The streamed book number tells which case failed.
        EXPECT_EQ(linha(QStringLiteral("1.1.01.002")), c.banco) << c.livro;
        EXPECT_EQ(linha(QStringLiteral("5.2")), c.salarios) << c.livro;
    }
}

TEST_P(BalanceteTest, ContasSemSaldoETodasAsContas)
{
    BalanceteParametros p = trimestre();
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    // Salários moved 30,00 each way but ends at zero, so by default its row is left out.
    EXPECT_EQ(linha(QStringLiteral("5.2")), QString());
    EXPECT_EQ(bal->RecordCount(), 12);

    p.contasSemSaldo = true;
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    // The expected text ends in a blank because a zero balance is neither D nor C.
    EXPECT_EQ(linha(QStringLiteral("5.2")), QStringLiteral("5.2 1 0.00 30.00 30.00 0.00 "));
    EXPECT_EQ(bal->RecordCount(), 13);

    // Every account of the chart, and back to those with a balance.
    p.contasSemSaldo = false;
    // The period lies after the last entry, so nothing moves and the closing balances of 2024
    // become the previous ones. Salários is still listed, as the thirteenth row, because every
    // account is asked for.
    p.todasContas = true;
    p.dataInicial = QDate(2025, 1, 1);
    p.dataFinal = QDate(2025, 1, 31);
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    EXPECT_EQ(bal->RecordCount(), 13);
    // Trims the current dataset without a new query. With these flags an account that has a
    // previous balance but no movement stays, and only Salários, with neither, goes.
    ASSERT_TRUE(bal->getBalanceteContasComMovimento(nullptr, true, false, false, false, false, true));
    EXPECT_EQ(linhas(), QStringList({"1 0 1600.00 0.00 0.00 1600.00 D", "1.1 0 1600.00 0.00 0.00 1600.00 D",
                                     "1.1.01 0 1460.00 0.00 0.00 1460.00 D", "1.1.01.001 1 1340.00 0.00 0.00 1340.00 D",
                                     "1.1.01.002 1 120.00 0.00 0.00 120.00 D", "1.1.02 1 140.00 0.00 0.00 140.00 D",
                                     "2 0 -1000.00 0.00 0.00 -1000.00 C", "2.1 1 -1000.00 0.00 0.00 -1000.00 C",
                                     "4 0 -700.00 0.00 0.00 -700.00 C", "4.1 1 -700.00 0.00 0.00 -700.00 C",
                                     "5 0 100.00 0.00 0.00 100.00 D", "5.1 1 100.00 0.00 0.00 100.00 D"}));
}

TEST_P(BalanceteTest, InicioEFimNoMeioDoMes)
{
    BalanceteParametros p = trimestre();
    // From the 15th of January: the entries of the 1st to the 14th join the previous balance.
    p.dataInicial = QDate(2024, 1, 15);
    // The end of a leap-year February: the period stops in the middle of the quarter but at a
    // month's end.
    p.dataFinal = QDate(2024, 2, 29);
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    // E1 of 10 January moves into the previous balance, 1000 + 500 = 1500. Only E6 (40 D) and E3
    // (200 C) remain as movement: 1500 + 40 - 200 = 1340.
    EXPECT_EQ(linha(QStringLiteral("1.1.01.001")), QStringLiteral("1.1.01.001 1 1500.00 40.00 200.00 1340.00 D"));
    EXPECT_EQ(linha(QStringLiteral("4.1")), QStringLiteral("4.1 1 -500.00 0.00 300.00 -800.00 C"));
    // To the 12th of February: the entries after it are left out.
    p.dataInicial = QDate(2024, 1, 1);
    p.dataFinal = QDate(2024, 2, 12);
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    // E6 of 20 February falls outside, so debits are E1 alone: 1000 + 500 - 200 = 1300.
    EXPECT_EQ(linha(QStringLiteral("1.1.01.001")), QStringLiteral("1.1.01.001 1 1000.00 500.00 200.00 1300.00 D"));
    // E4 of 10 February is inside and E6 is not, so the credits are 120 and not 160.
    EXPECT_EQ(linha(QStringLiteral("1.1.02")), QStringLiteral("1.1.02 1 0.00 300.00 120.00 180.00 D"));
    // To the 20th of March: the kept month less its last days (the closing of the 31st).
    p.dataFinal = QDate(2024, 3, 20);
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    // E7 and E8, of 5 and 6 March, stay in although the rest of the month is cut off.
    EXPECT_EQ(linha(QStringLiteral("1.1.01.001")), QStringLiteral("1.1.01.001 1 1000.00 570.00 230.00 1340.00 D"));
    EXPECT_EQ(linha(QStringLiteral("4.1")), QStringLiteral("4.1 1 0.00 0.00 800.00 -800.00 C"));
    EXPECT_EQ(linha(QStringLiteral("5.1")), QStringLiteral("5.1 1 0.00 200.00 0.00 200.00 D"));
    // The closing of the 31st is already outside the period. Ignoring closings must not take it
    // off a second time, so Aluguel stays at 200.
    p.consideraZeramento = false;
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    EXPECT_EQ(linha(QStringLiteral("5.1")), QStringLiteral("5.1 1 0.00 200.00 0.00 200.00 D"));
    p.consideraZeramento = true;
    // Both ends inside one month.
    p.dataInicial = QDate(2024, 2, 6);
    p.dataFinal = QDate(2024, 2, 19);
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    EXPECT_EQ(linha(QStringLiteral("1.1.01.002")), QStringLiteral("1.1.01.002 1 0.00 120.00 0.00 120.00 D"));
    // E3 of 5 February falls just before the start: 1000 + 500 - 200 = 1300 of previous balance,
    // with no movement up to the 19th.
    EXPECT_EQ(linha(QStringLiteral("1.1.01.001")), QStringLiteral("1.1.01.001 1 1300.00 0.00 0.00 1300.00 D"));
}

TEST_P(BalanceteTest, ZeramentosIgnorados)
{
    BalanceteParametros p = trimestre();
    p.consideraZeramento = false;
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    EXPECT_EQ(linha(QStringLiteral("4.1")), QStringLiteral("4.1 1 0.00 0.00 800.00 -800.00 C"));
    // Without the closing, group 5 keeps the 30,00 credit of Salários: 200 + 30 = 230 against 30.
    // The group counts Salários even though its own row is left out.
    EXPECT_EQ(linha(QStringLiteral("5")), QStringLiteral("5 0 0.00 230.00 30.00 200.00 D"));
    // The closing chosen by its run; another run leaves it in.
    p.zeramentosIgnorados = {{1, 77}};
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    EXPECT_EQ(linha(QStringLiteral("4.1")), QStringLiteral("4.1 1 0.00 0.00 800.00 -800.00 C"));
    p.zeramentosIgnorados = {{1, 99}};
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    // Run 99 matches nothing, so the 100,00 debit of E9 counts again despite the flag: 100 - 800 =
    // -700.
    EXPECT_EQ(linha(QStringLiteral("4.1")), QStringLiteral("4.1 1 0.00 100.00 800.00 -700.00 C"));
    // Inside a partial month the closing is read from the entries.
    p = trimestre();
    p.consideraZeramento = false;
    p.dataFinal = QDate(2024, 3, 31);
    p.dataInicial = QDate(2024, 3, 2);
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    // The rent of February is the previous balance, and the credit of 31 March, inside the period,
    // is ignored: 200 and no movement.
    EXPECT_EQ(linha(QStringLiteral("5.1")), QStringLiteral("5.1 1 200.00 0.00 0.00 200.00 D"));
}

TEST_P(BalanceteTest, TiposDeLancamentoFiltramSoOMovimento)
{
    BalanceteParametros p = trimestre();
    // Keeps only the closing type, so E1 and E2 disappear from the credits of Vendas and the
    // 100,00 debit of E9 stands alone.
    p.tiposLancamento = QString::number(TTiposLancamentos::getCodigoTipoLancamento(tlZeramento));
    p.contasSemSaldo = true;
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    EXPECT_EQ(linha(QStringLiteral("4.1")), QStringLiteral("4.1 1 0.00 100.00 0.00 100.00 D"));
    // The previous balance comes from an entry of another type and is still whole: the filter does
    // not reach it.
    EXPECT_EQ(linha(QStringLiteral("2.1")), QStringLiteral("2.1 1 -1000.00 0.00 0.00 -1000.00 C"));
    // The types arrive as text, and anything that is not a list of numbers must be refused with
    // EBalancete.
    p.tiposLancamento = QStringLiteral("1; drop table x");
    EXPECT_THROW(bal->getBalancete(nullptr, p), EBalancete);
}

TEST_P(BalanceteTest, FiliaisSomadasEDetalhadas)
{
    BalanceteParametros p = trimestre();
    p.empresas = QStringLiteral("1,2");
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    // The branch's 60,00 joins the head office's row: 570 + 60 = 630 of debits, and 1000 + 630 -
    // 230 = 1400.
    EXPECT_EQ(linha(QStringLiteral("1.1.01.001")), QStringLiteral("1.1.01.001 1 1000.00 630.00 230.00 1400.00 D"));
    EXPECT_EQ(linha(QStringLiteral("4.1")), QStringLiteral("4.1 1 0.00 100.00 860.00 -760.00 C"));

    // Now each classification can appear once per company, so the lookups below name the branch.
    p.consolidaFiliais = false;
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    EXPECT_EQ(linha(QStringLiteral("1.1.01.001"), 1), QStringLiteral("1.1.01.001 1 1000.00 570.00 230.00 1340.00 D"));
    EXPECT_EQ(linha(QStringLiteral("1.1.01.001"), 2), QStringLiteral("1.1.01.001 1 0.00 60.00 0.00 60.00 D"));
    EXPECT_EQ(linha(QStringLiteral("1"), 2), QStringLiteral("1 0 0.00 60.00 0.00 60.00 D"));
    // Company 2 has no entry on Fornecedores; the head office's balance must not leak into the
    // branch's block.
    EXPECT_EQ(linha(QStringLiteral("2.1"), 2), QString());
    // The branch's rows name the head office and come after its rows.
    ClientDataSet &ds = bal->DataSet();
    ds.Last();
    EXPECT_EQ(ds.FN("BDCODEMPFILIAL").AsInteger(), 2);
    EXPECT_EQ(ds.FN("BDCODEMP").AsInteger(), 1);
    EXPECT_EQ(ds.FN("BDCODMATRIZ").AsInteger(), 1);
    // The branch comes before BDORDEM in the index, which keeps each company's accounts together
    // as one block.
    EXPECT_EQ(ds.IndexFieldNames(), QStringLiteral("BDCODMATRIZ;BDCODEMP;BDCODEMPFILIAL;BDORDEM"));
    // One total per branch.
    ASSERT_TRUE(bal->getBalanceteTotalizaEmBaixo(nullptr, QStringLiteral("Total")));
    QStringList totais;
    for (ds.First(); !ds.EOF(); ds.Next())
        if (ds.FN("BDTIPOLINHA").AsInteger() == 2)
            totais << QStringLiteral("%1 %2").arg(ds.FN("BDCODEMPFILIAL").AsInteger()).arg(ds.FN("BDSALDO_DEB").AsCurrency().toDbString(2));
    // The total adds the analytic rows present: 570 + 120 + 300 + 100 + 200 = 1290. The 30,00 of
    // Salários is not in it, because that row was left out for its zero balance.
    EXPECT_EQ(totais, QStringList({"1 1290.00", "2 60.00"}));
}

TEST_P(BalanceteTest, CentrosDeCusto)
{
    BalanceteParametros p = trimestre();
    // One centre, summed into the accounts' rows.
    p.centrosCusto = QStringLiteral("10");
    p.consolidaCentrosCusto = true;
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    // Only the 150,00 share of E3 carries centre 10. Caixa, the other side of the entry, has no
    // centre and gives no row.
    EXPECT_EQ(linhas(), QStringList({"5 0 0.00 150.00 0.00 150.00 D", "5.1 1 0.00 150.00 0.00 150.00 D"}));

    // Centres 10 and 11 and the part without centre, one block each.
    p.centrosCusto = QStringLiteral("10,11");
    // Adds the part without centre, which comes out under centre 0.
    p.lancamentoSemCC = 1;
    p.consolidaCentrosCusto = false;
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    EXPECT_EQ(linha(QStringLiteral("5.1"), 0, 10), QStringLiteral("5.1 1 0.00 150.00 0.00 150.00 D"));
    EXPECT_EQ(linha(QStringLiteral("5.1"), 0, 11), QStringLiteral("5.1 1 0.00 50.00 0.00 50.00 D"));
    // The closing was posted without a centre, so its 100,00 credit falls here. The three parts,
    // 150 + 50 - 100, add up to the 100 D of the whole account.
    EXPECT_EQ(linha(QStringLiteral("5.1"), 0, 0), QStringLiteral("5.1 1 0.00 0.00 100.00 -100.00 C"));
    EXPECT_EQ(linha(QStringLiteral("1.1.01.001"), 0, 0), QStringLiteral("1.1.01.001 1 1000.00 570.00 230.00 1340.00 D"));
    EXPECT_EQ(linha(QStringLiteral("1.1.01.001"), 0, 10), QString());
    ClientDataSet &ds = bal->DataSet();
    // The classification alone is not unique here, so the centre is part of the key.
    ASSERT_TRUE(ds.Locate(QStringLiteral("BDCTALON;BDCODTPCC"), QVariantList{QStringLiteral("5.1"), 10}));
    EXPECT_EQ(ds.FN("BDNOMTPCC").AsString(), QStringLiteral("Centro 10"));
    EXPECT_EQ(ds.FN("BDCODTPCC_FILTRO").AsInteger(), 10);

    // The summary per centre (cost centres in columns read these rows).
    ClientDataSet deb, cre, tot;
    // Reads the rows of the last getBalancete, so it must follow the split by centre above; the
    // three datasets are passed in to be filled.
    ASSERT_TRUE(bal->getBalanceteResumoPorCentroCusto(nullptr, true, false, &deb, &cre, &tot, 0, false, false, false, false));
    QStringList despesas;
    // The expense rows carry 4 in BDGRPCTA, although their classification begins with 5.
    for (tot.First(); !tot.EOF(); tot.Next())
        if (tot.FN("BDGRPCTA").AsInteger() == 4)
            despesas << QStringLiteral("%1 %2").arg(tot.FN("BDCODTPCC").AsInteger()).arg(tot.FN("BDSALDO_ATUAL").AsCurrency().toDbString(2));
    EXPECT_EQ(despesas, QStringList({"0 -100.00", "10 150.00", "11 50.00"}));

    // The detail set: every centre of every account, the part without centre as 0.
    BalanceteParametros d = trimestre();
    // No list of centres is given: the detail flag alone brings them all, centre 0 included.
    d.detalheCentroCusto = true;
    ASSERT_TRUE(bal->getBalancete(nullptr, d));
    EXPECT_EQ(linha(QStringLiteral("5.1"), 0, 11), QStringLiteral("5.1 1 0.00 50.00 0.00 50.00 D"));
    EXPECT_EQ(linha(QStringLiteral("4.1"), 0, 0), QStringLiteral("4.1 1 0.00 100.00 800.00 -700.00 C"));
}

TEST_P(BalanceteTest, ParticipantesDetalhadosEAgrupadosPorCNPJ)
{
    BalanceteParametros p = trimestre();
    // Adds one row per participant below its account, with BDTIPCTA 3 and the code padded to nine
    // digits after the account's classification.
    p.detalharParticipante = 1;
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    // The account row keeps the full amount: 180 D of participant 100 less 40 C of participant 101
    // is 140 D. A sum over all rows would count the participants twice.
    EXPECT_EQ(linha(QStringLiteral("1.1.02")), QStringLiteral("1.1.02 1 0.00 300.00 160.00 140.00 D"));
    EXPECT_EQ(linha(QStringLiteral("1.1.02.000000100")), QStringLiteral("1.1.02.000000100 3 0.00 300.00 120.00 180.00 D"));
    EXPECT_EQ(linha(QStringLiteral("1.1.02.000000101")), QStringLiteral("1.1.02.000000101 3 0.00 0.00 40.00 -40.00 C"));
    ClientDataSet &ds = bal->DataSet();
    ASSERT_TRUE(ds.Locate(QStringLiteral("BDCTALON"), QStringLiteral("1.1.02.000000101")));
    EXPECT_EQ(ds.FN("BDCODTER").AsInteger(), 101);
    EXPECT_EQ(ds.FN("BDNOMCTA").AsString(), QStringLiteral("Alfa filial"));
    // A participant row takes its name from the participant but keeps the code of the account it
    // details.
    EXPECT_EQ(ds.FN("BDCODCTA").AsInteger(), kClientes);
    // Participant rows follow their account.
    ds.Prior();
    ds.Prior();
    EXPECT_EQ(ds.FN("BDCTALON").AsString(), QStringLiteral("1.1.02"));

    // Both participants share one root, so the credits 120 + 40 = 160 meet in a single row under
    // the lower code, 100.
    p.agruparPorCNPJ = 1;
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    EXPECT_EQ(linha(QStringLiteral("1.1.02.000000100")), QStringLiteral("1.1.02.000000100 3 0.00 300.00 160.00 140.00 D"));
    EXPECT_EQ(linha(QStringLiteral("1.1.02.000000101")), QString());
}

TEST_P(BalanceteTest, NiveisFaixaEOrdem)
{
    BalanceteParametros p = trimestre();
    p.niveis = QStringLiteral("1");   // analytic accounts only
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    // Caixa, Banco, Clientes, Fornecedores, Vendas and Aluguel.
    EXPECT_EQ(bal->RecordCount(), 6);
    // In this list 1 stands for the analytic accounts and a higher number for the synthetic ones
    // one level below that number. So 1.1.01, at level 3, is out, and so is 2.1, which is
    // analytic.
    p.niveis = QStringLiteral("2,3");  // synthetic accounts of levels 1 and 2
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    QStringList cls;
    ClientDataSet &ds = bal->DataSet();
    for (ds.First(); !ds.EOF(); ds.Next())
        cls << ds.FN("BDCTALON").AsString();
    EXPECT_EQ(cls, QStringList({"1", "1.1", "2", "4", "5"}));

    // The same by the captions of the level list.
    p.niveis.clear();
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    // Filters the dataset already loaded, which is why the full balance is read again first.
    ASSERT_TRUE(bal->getBalanceteNiveisConta(nullptr, QString::fromUtf8("Analíticas,Nível 2"), 10));
    // Ten rows fit the six analytic accounts plus 1, 2, 4 and 5; 1.1 and 1.1.01 drop out. The
    // number in the caption follows the numbering of niveis.
    EXPECT_EQ(bal->RecordCount(), 10);

    // A range of accounts: from Banco to group 4, its descendants included.
    p = trimestre();
    // The limits are account codes, not classifications, but the range runs in classification
    // order.
    p.contaInicial = kBanco;
    p.contaFinal = 6;
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    cls.clear();
    for (ds.First(); !ds.EOF(); ds.Next())
        cls << ds.FN("BDCTALON").AsString();
    // The parents of Banco come before it and stay out, while 4.1 is in as a descendant of the
    // last account.
    EXPECT_EQ(cls, QStringList({"1.1.01.002", "1.1.02", "2", "2.1", "4", "4.1"}));

    // Alphabetical order.
    p = trimestre();
    // Only analytic accounts are asked for, so the order by name can be compared as one plain
    // list.
    p.ordemContas = 1;
    p.niveis = QStringLiteral("1");
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    QStringList nomes;
    for (ds.First(); !ds.EOF(); ds.Next())
        nomes << ds.FN("BDNOMCTA").AsString();
    EXPECT_EQ(nomes, QStringList({"Aluguel", "Banco", "Caixa", "Clientes", "Fornecedores", "Vendas"}));
}

TEST_P(BalanceteTest, LinhaDeEspacoAntesDosTitulos)
{
    ASSERT_TRUE(bal->getBalancete(nullptr, trimestre()));
    // Changes the rows of the getBalancete above in place, so it has to come after it.
    ASSERT_TRUE(bal->getBalanceteLinhaEspaco(nullptr));
    QStringList out;
    ClientDataSet &ds = bal->DataSet();
    // Spacing rows are known by BDTIPOLINHA 3, which has nothing to do with the 3 in BDTIPCTA that
    // marks participants.
    for (ds.First(); !ds.EOF(); ds.Next())
        out << (ds.FN("BDTIPOLINHA").AsInteger() == 3 ? QStringLiteral("-") : ds.FN("BDCTALON").AsString());
    EXPECT_EQ(out, QStringList({"1", "-", "1.1", "-", "1.1.01", "1.1.01.001", "1.1.01.002", "1.1.02", "-", "2", "2.1", "-",
                                "4", "4.1", "-", "5", "5.1"}));
}

TEST_P(BalanceteTest, ResumoPorGrupo)
{
    ClientDataSet deb, cre, tot;
    ASSERT_TRUE(bal->getBalanceteResumo(nullptr, QStringLiteral("1"), QDate(2024, 1, 1), QDate(2024, 3, 31), false, &deb, &cre,
                                        &tot, 1, 0, false, 0, false, QString(), QString(), false));
    auto textos = [](ClientDataSet &ds) {
        QStringList out;
        for (ds.First(); !ds.EOF(); ds.Next())
            out << QStringLiteral("%1 %2").arg(ds.FN("BDDESCRICAO").AsString(), ds.FN("BDSALDO_ATUAL").AsCurrency().toDbString(2));
        return out;
    };
    // The joint set keeps the sign, so its total proves the balance: 1600 - 1000 - 700 + 100 = 0.
    EXPECT_EQ(textos(tot), QStringList({"Ativo 1600.00", "Passivo -1000.00", "Receitas -700.00", "Despesas 100.00", "Total 0.00"}));
    EXPECT_EQ(textos(deb), QStringList({"Ativo 1600.00", "Despesas 100.00", "Total 1700.00"}));
    // The debit and credit sets take only the groups of their own side, both unsigned, and must
    // reach the same total: 1600 + 100 and 1000 + 700.
    EXPECT_EQ(textos(cre), QStringList({"Passivo 1000.00", "Receitas 700.00", "Total 1700.00"}));
    // Without the previous balance the current balance is the movement.
    ASSERT_TRUE(bal->getBalanceteResumo(nullptr, QStringLiteral("1"), QDate(2024, 1, 1), QDate(2024, 3, 31), true, &deb, &cre,
                                        &tot, 1, 0, false, 0, false, QStringLiteral("1"), QStringLiteral("1"), false));
    // Limited to account 1 and without the previous 1000,00: 990 - 390 = 600.
    EXPECT_EQ(textos(tot), QStringList({"Ativo 600.00", "Total 600.00"}));
}

TEST_P(BalanceteTest, DiferencaEntreAtivoEPassivoPergunta)
{
    // The scripted dialogs for this test only, whatever way it ends.
    struct Dialogos {
        // Does not own the dialogs: the service owns them once installed, so this pointer is good
        // only until the destructor puts the earlier service back.
        ScriptedDialogs *sd = nullptr;
        std::unique_ptr<DialogService> anterior;
        Dialogos()
        {
            auto d = std::make_unique<ScriptedDialogs>();
            // The pointer has to be taken before the move, which leaves d empty.
            sd = d.get();
            anterior = setDialogService(std::move(d));
        }
        // A failed ASSERT returns from the test body at once; restoring in the destructor still
        // covers that way out.
        ~Dialogos() { setDialogService(std::move(anterior)); }
    } dialogos;
    ScriptedDialogs *sd = dialogos.sd;
    ASSERT_TRUE(bal->getBalancete(nullptr, trimestre()));
    // A balanced set answers false and asks nothing.
    EXPECT_FALSE(bal->getBalanceteDiferencaAtivoPassivo(nullptr, 10, 0, 0));
    EXPECT_TRUE(sd->shown().empty());

    // An entry with a debit side only.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN (BDCODEMP, BDCHAVE, BDDATA, BDCODPLAPADRAO, BDDEBITO, "
                                     "BDCREDITO, BDVALOR, BDCONTABILIZACAO) VALUES (1, 9001, ?, 10, ?, 0, ?, 0)"),
              {Dialect::dateValue(QDate(2024, 3, 10)), kCaixa, R("10,00").raw()});
    // The row above was inserted directly and not through mgr->Lancar, so the kept balances must
    // be rebuilt before the trial balance can show it.
    TSaldosContabeis::Reconstruir(conn(), 1);
    ASSERT_TRUE(bal->getBalancete(nullptr, trimestre()));
    // The answer is queued before the call that asks. No gives true and Yes gives false, so true
    // means that the user chose to stop.
    sd->answer(mrNo);
    EXPECT_TRUE(bal->getBalanceteDiferencaAtivoPassivo(nullptr, 10, 0, 0));
    sd->answer(mrYes);
    EXPECT_FALSE(bal->getBalanceteDiferencaAtivoPassivo(nullptr, 10, 0, 0));
    ASSERT_EQ(sd->shown().size(), 2u);
    EXPECT_TRUE(sd->shown()[0].text.contains(QStringLiteral("10,00"))) << sd->shown()[0].text.toStdString();
    // The inserted entry belongs to book 0 and therefore counts in the fiscal book: 10,00 of debit
    // with no credit against it.
    EXPECT_EQ(bal->getDiferencaDebitoCredito(nullptr, QStringLiteral("1"), QDate(2024, 1, 1), QDate(2024, 3, 31), 1), R("10,00"));

    // Secondary charts are not kept: a chart asked for is refused with a warning.
    EXPECT_TRUE(bal->getBalanceteSecundario(0, 1, 10, 0, QString(), QString(), QString(), QString(), false, nullptr, false,
                                            false, QDate(2024, 3, 31)));
    // Differs from the call before only in the fourth argument: 0 asks for no secondary chart and
    // passes silently, 5 is refused and shows the third dialog.
    EXPECT_FALSE(bal->getBalanceteSecundario(0, 1, 10, 5, QString(), QString(), QString(), QString(), false, nullptr, false,
                                             false, QDate(2024, 3, 31)));
    EXPECT_FALSE(bal->FClicouSimPlanoSecundario);
    EXPECT_EQ(sd->shown().size(), 3u);
}

TEST_P(BalanceteTest, ArgumentosRecusados)
{
    BalanceteParametros p = trimestre();
    // The companies are given as text, and only a plain list of numbers may pass.
    p.empresas = QStringLiteral("1) OR (1=1");
    EXPECT_THROW(bal->getBalancete(nullptr, p), EBalancete);
    p = trimestre();
    p.dataFinal = QDate(2023, 12, 31);
    try {
        bal->getBalancete(nullptr, p);
        // Reached only if no exception came. FAIL records the failure and returns, so the catch
        // below cannot hide it.
        FAIL();
    } catch (const EBalancete &e) {
        EXPECT_EQ(e.mensagem(), QString::fromUtf8("A data final deve ser posterior ou igual à data inicial."));
    }
    p = trimestre();
    // The separator must be a comma; a semicolon is refused even between valid codes.
    p.centrosCusto = QStringLiteral("10;11");
    EXPECT_THROW(bal->getBalancete(nullptr, p), EBalancete);
    // Company "0" (the screens' detail calls): an empty set with its fields.
    p = trimestre();
    p.empresas = QStringLiteral("0");
    p.empresa = 0;
    // False tells that there are no rows, but the dataset is still open with its fields, so a
    // screen bound to it keeps working.
    EXPECT_FALSE(bal->getBalancete(nullptr, p));
    EXPECT_TRUE(bal->DataSet().Active());
    EXPECT_GE(bal->DataSet().FieldIndex(u"BDSALDO_ATUAL"), 0);
}

TEST_P(BalanceteTest, ChamadaPosicionalIgualAoStruct)
{
    // The long positional form must end in the same rows as the struct, which is then filled with
    // the values that differ from the base case: both companies, closings ignored and chart 10.
    ASSERT_TRUE(bal->getBalancete(nullptr, QStringLiteral("1,2"), QDate(2024, 1, 1), QDate(2024, 3, 31), 0, 0, 0, QString(),
                                  false, false, false, true, false, 0, 0, false, 0, false, 1, 0, 0, false, QString(), false,
                                  false, 0, false, false, false, 0, 0, false, false, 0, false, 0, 0, {}, QString(),
                                  QString(), 10, 1, 0, QString(), false, false, 0, false, 0, false, 0, QString(), QString()));
    // Copied before the next getBalancete, which replaces the dataset.
    const QStringList posicional = linhas();
    BalanceteParametros p = trimestre();
    p.empresas = QStringLiteral("1,2");
    p.consideraZeramento = false;
    p.plano = 10;
    ASSERT_TRUE(bal->getBalancete(nullptr, p));
    EXPECT_EQ(linhas(), posicional);
    // Guards against both calls being wrong in the same way: 800 + 60 = 860 of credits, without
    // the 100,00 debit of the closing.
    EXPECT_EQ(linha(QStringLiteral("4.1")), QStringLiteral("4.1 1 0.00 0.00 860.00 -860.00 C"));
}

// TEST_P bodies need an instantiation to run; this supplies the database backends as the
// parameter.
ZORV_ON_EACH_BACKEND(BalanceteTest);

} // namespace
} // namespace zorv::test
