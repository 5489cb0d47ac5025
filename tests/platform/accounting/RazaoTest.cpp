// The general ledger query of the chart manager, against a hand-worked
// company (chart 10 of the entry-store fixture, company 1):
//
//   key date        debit            credit           value    book  notes
//   E1  2024-01-10  Caixa 11         Vendas 41        1000,00  0     debit side reconciled
//   E2  2024-01-20  Clientes 13/100  Vendas 41         500,00  0
//   E3  2024-02-05  Aluguel 51       Caixa 11          300,00  0     debit split: centre 10 200, 11 100;
//                                                                        history 7/1 "Pagamento"
//   E4  2024-02-10  Caixa 11         Clientes 13/100   200,00  1     long complement; debit pending
//   E5  2024-02-15  Caixa 11         Clientes 13/101    50,00  2
//   E6  2024-02-28  Vendas 41        Aluguel 51        300,00  0     closing entry (type 10)
//
// Participants 100 and 101 share the CNPJ root 11.222.333; 200 is a person.

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TTiposLancamentos.h"

#include <QSqlQuery>

namespace zorv::test {
namespace {

// One ledger row flattened to plain values, so that a whole ledger can be compared in one
// assertion. ordSaldo is 0 on the row that opens a ledger and 1 on a movement row. saldo is signed
// by the account's nature while dc names the side the balance falls on: Clientes 50,00 in credit
// reads "-50.00" with "C", but Vendas 1000,00 in credit reads "1000.00" with "C". A zero balance
// leaves dc empty.
struct Linha {
    int conta;
    int ordSaldo;
    qint64 chave;
    QString debito;   // "" for null
    QString credito;
    QString saldo;
    QString dc;
    // Field by field comparison, so an expected vector checks row order, keys, null columns and
    // running balances together.
    friend bool operator==(const Linha &, const Linha &) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Linha.
// Without it a failed comparison would print the rows as raw bytes.
void PrintTo(const Linha &l, std::ostream *os)
{
    *os << "{" << l.conta << ", " << l.ordSaldo << ", " << l.chave << ", \"" << l.debito.toStdString() << "\", \""
        << l.credito.toStdString() << "\", \"" << l.saldo.toStdString() << "\", \"" << l.dc.toStdString() << "\"}";
}




// Posts the six entries through the fixture's manager (mgr) and reads them back through a second
// one (razao) on the same connection. The tests run getRazao and then walk its rows with linhas,
// ledgers or chaves, each of which moves the cursor of razao.
class RazaoTest : public EntriesTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because conn() and mgr, both used below, belong to it.
        EntriesTest::SetUp();
        Connection &c = conn();
        for (const auto &[cod, nome, doc] : {std::tuple{100, "Alfa", "11.222.333/0001-81"},
                                            std::tuple{101, "Alfa filial", "11.222.333/0002-62"},
                                            std::tuple{200, "Beta", "123.456.789-09"}})
            Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCGCTER) VALUES (?, ?, ?)"),
                      {cod, QString::fromUtf8(nome), QString::fromUtf8(doc)});
        // The keys returned by the manager are kept, and the expected rows refer to them instead
        // of assuming a numbering.
        e1 = lanca(QDate(2024, 1, 10), kCaixa, kVendas, "1000.00", 0);
        e2 = lanca(QDate(2024, 1, 20), kClientes, kVendas, "500.00", 0, 100, 0);
        {
            Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (7, 'Históricos')"));
            Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (7, 1, 'Pagamento')"));
            // Built by hand because lanca takes neither history nor splits. It also keeps the
            // complement given by the fixture's entry(), which the first test reads back as
            // "Teste".
            Lancamento l = lancamento(1, QDate(2024, 2, 5), kAluguel, kCaixa, "300.00", 0);
            l.planoHistorico = 7;
            l.historico = 1;
            // The two splits add up to the entry: 200,00 + 100,00 = 300,00, with 66.6667 % +
            // 33.3333 % = 100 %.
            l.rateios = {{0, kPlanoCC, 10, D("200.00"), 66.6667}, {0, kPlanoCC, 11, D("100.00"), 33.3333}};
            e3 = mgr->Lancar(l);
        }
        e4 = lanca(QDate(2024, 2, 10), kCaixa, kClientes, "200.00", 1, 0, 100);
        e5 = lanca(QDate(2024, 2, 15), kCaixa, kClientes, "50.00", 2, 0, 101);
        // The closing type is what ignoraZeramento and the entry-type filter recognise E6 by. Its
        // credit to Aluguel carries no split, which the cost-centre tests depend on.
        e6 = lanca(QDate(2024, 2, 28), kVendas, kAluguel, "300.00", 0, 0, 0,
                   TTiposLancamentos::getCodigoTipoLancamento(tlZeramento));
        // A long complement leaves the entry's own empty.
        Sql::exec(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCOMPL = '' WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {e4});
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN_COMPL (BDCODEMP, BDCHAVE, BDCOMPL) VALUES (1, ?, ?)"),
                  {e4, longo()});
        // The reconciliation and pending states are written straight to the table once the entries
        // exist, since lanca has no parameter for them.
        Sql::exec(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCONCD = 'TRUE' WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {e1});
        Sql::exec(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCONCILIACAOPENDENTE = 1 WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                  {e4});
        razao = std::make_unique<TContasPlanosMGR>(nullptr, QString(), QString());
        razao->SetConnection(&c);
    }
    void TearDown() override
    {
        // razao was given the address of the fixture's connection, so it is destroyed before the
        // base class tears down.
        razao.reset();
        EntriesTest::TearDown();
    }

    // An entry of the fixture with a value written as "1234.56".
    static Lancamento lancamento(int emp, const QDate &d, int deb, int cre, const char *v, int book)
    {
        // The "1,00" is a placeholder: entry() wants a value text, and the next line replaces it
        // with the amount parsed from the dotted form.
        Lancamento l = entry(emp, d, deb, cre, "1,00", book);
        l.valor = D(v);
        return l;
    }

    // 254 characters ending in a distinct word, so a complement cut short anywhere would fail the
    // comparison.
    static QString longo() { return QString(250, QLatin1Char('x')) + QStringLiteral(" fim"); }

    // Posts an entry for company 1 and returns its key. A participant of 0 means none on that
    // side, and the complement carries the date so that entries differ in text.
    qint64 lanca(const QDate &d, int deb, int cre, const char *v, int book, int partD = 0, int partC = 0, int tipo = 1)
    {
        Lancamento l = lancamento(1, d, deb, cre, v, book);
        l.terceiroDebito = partD;
        l.terceiroCredito = partC;
        l.tipoLancamento = tipo;
        l.complemento = QStringLiteral("Compl %1").arg(d.toString(Qt::ISODate));
        return mgr->Lancar(l);
    }

    // The smallest parameter set for company 1; options not set here keep the defaults of
    // RazaoParametros. livro 1 takes books 0 and 1, livro 2 takes books 0 and 2, and livro 0 takes
    // all three used here.
    static RazaoParametros params(int ctaIni, int ctaFin, QDate ini, QDate fin, int livro = 1)
    {
        RazaoParametros p;
        p.empresas = QStringLiteral("1");
        p.contaInicial = ctaIni;
        p.contaFinal = ctaFin;
        p.dataInicial = ini;
        p.dataFinal = fin;
        p.contabilizacao = livro;
        p.empresa = 1;
        return p;
    }

    // Reads the result from first to last row and leaves the cursor at the end, so a test that
    // wants the fields of a given row afterwards has to position it again with First() or Last().
    std::vector<Linha> linhas()
    {
        std::vector<Linha> out;
        for (razao->First(); !razao->EOF(); razao->Next())
            out.push_back({int(razao->FN("BDCONTA").AsInteger()), int(razao->FN("BDORDSALDO").AsInteger()),
                           razao->FN("BDCHAVE").AsInteger(), valor(razao->FN("BDDEBITO")), valor(razao->FN("BDCREDITO")),
                           valor(razao->FN("BDSALDO")), razao->FN("BDDC").AsString()});
        return out;
    }

    // The ledgers in order, as "account[/split]" texts, one per opening row.
    QStringList ledgers(const char *detalhe = nullptr)
    {
        // Counts on each ledger starting with one row of BDORDSALDO 0. With detalhe set to the
        // participant column, account 13 split by participant gives "13/100" and "13/101".
        QStringList out;
        for (razao->First(); !razao->EOF(); razao->Next())
            if (razao->FN("BDORDSALDO").AsInteger() == 0)
                out << (detalhe ? QStringLiteral("%1/%2").arg(razao->FN("BDCONTA").AsInteger()).arg(razao->FN(detalhe).AsString())
                                : QString::number(razao->FN("BDCONTA").AsInteger()));
        return out;
    }

    // Keys of the movement rows in print order. Opening rows are skipped, as they belong to no
    // entry and carry key 0.
    std::vector<qint64> chaves()
    {
        std::vector<qint64> out;
        for (razao->First(); !razao->EOF(); razao->Next())
            if (razao->FN("BDORDSALDO").AsInteger() == 1)
                out.push_back(razao->FN("BDCHAVE").AsInteger());
        return out;
    }

    qint64 e1 = 0, e2 = 0, e3 = 0, e4 = 0, e5 = 0, e6 = 0;
    std::unique_ptr<TContasPlanosMGR> razao;
};

TEST_P(RazaoTest, OpeningBalanceRowsRunningBalanceAndTotalsOfOneAccount)
{
    // January's 1000,00 opens the ledger, then E3 takes 300,00 (700,00) and E4 adds 200,00
    // (900,00).
    ASSERT_TRUE(razao->getRazao(nullptr, params(kCaixa, kCaixa, QDate(2024, 2, 1), QDate(2024, 2, 29))));
    // Fiscal book: E5 (corporate) is left out; January's E1 is the opening balance.
    const std::vector<Linha> esperado{{kCaixa, 0, 0, "", "", "1000.00", "D"},
                                      {kCaixa, 1, e3, "", "300.00", "700.00", "D"},
                                      {kCaixa, 1, e4, "200.00", "", "900.00", "D"}};
    EXPECT_EQ(linhas(), esperado);

    razao->First();
    // The totals are already filled on the opening row and cover the period alone: 200,00 debit
    // and 300,00 credit, without the opening 1000,00. The final balance does include it: 1000 +
    // 200 - 300 = 900.
    EXPECT_EQ(razao->FN("BDTOTALDEBITO").AsCurrency(), D("200.00"));
    EXPECT_EQ(razao->FN("BDTOTALCREDITO").AsCurrency(), D("300.00"));
    EXPECT_EQ(razao->FN("BDSALDOFINAL").AsCurrency(), D("900.00"));
    EXPECT_EQ(razao->FN("BDNOME_CONTA").AsString(), QStringLiteral("Caixa"));
    EXPECT_EQ(razao->FN("BDCLASSIFICACAO").AsString(), QStringLiteral("1.1.01.001"));
    // The opening row belongs to no entry, so it is dated with the first day of the period.
    EXPECT_EQ(razao->FN("BDDATA").AsDate(), QDate(2024, 2, 1));

    // Each movement row: date, key, counterpart, complement, side, month.
    razao->Next();
    EXPECT_EQ(razao->FN("BDDATA").AsDate(), QDate(2024, 2, 5));
    EXPECT_EQ(razao->FN("BDCONTRA").AsInteger(), kAluguel);
    // 1 marks the credit side, as E3 credits Caixa. BDREF is year times 100 plus month: 2024 * 100
    // + 2 = 202402.
    EXPECT_EQ(razao->FN("BDDEBCRE").AsInteger(), 1);
    EXPECT_EQ(razao->FN("BDREF").AsInteger(), 202402);
    EXPECT_EQ(razao->FN("BDCOMPL").AsString(), QStringLiteral("Teste"));
    EXPECT_EQ(razao->FN("BDHISTORICO").AsString(), QStringLiteral("Pagamento"));
    // The history name and the entry's complement joined by one space.
    EXPECT_EQ(razao->FN("BDHISTCOMPL").AsString(), QStringLiteral("Pagamento Teste"));
    EXPECT_EQ(razao->FN("BDEMPRESA").AsInteger(), 1);
    EXPECT_EQ(razao->FN("BDSALDOANTERIOR").AsCurrency(), D("1000.00"));
    razao->Next();
    EXPECT_EQ(razao->FN("BDCONTRA").AsInteger(), kClientes);
    EXPECT_EQ(razao->FN("BDCOMPL").AsString(), longo()) << "the long complement replaces the empty one";
    EXPECT_EQ(razao->FN("BDCONCILIACAOPENDENTE").AsInteger(), 1);

    // The same manager goes on serving the chart's own look-ups.
    ASSERT_TRUE(razao->getConta(10, kCaixa));
    EXPECT_EQ(razao->GetNOMCTA(), QStringLiteral("Caixa"));
}

TEST_P(RazaoTest, OpeningBalanceAddsTheFirstMonthsEntriesBeforeTheFirstDay)
{
    // Starting on 8 February, the opening balance needs January's 1000,00 and also E3 of 5
    // February: 1000 - 300 = 700. A balance taken from whole months alone would miss E3.
    ASSERT_TRUE(razao->getRazao(nullptr, params(kCaixa, kCaixa, QDate(2024, 2, 8), QDate(2024, 2, 29))));
    const std::vector<Linha> esperado{{kCaixa, 0, 0, "", "", "700.00", "D"}, {kCaixa, 1, e4, "200.00", "", "900.00", "D"}};
    EXPECT_EQ(linhas(), esperado);

    RazaoParametros p = params(kCaixa, kCaixa, QDate(2024, 2, 8), QDate(2024, 2, 29));
    // The balance now starts from zero, with an empty side, and E4 alone brings it to 200,00. The
    // rows themselves are the same as before.
    p.ignoraSaldoAnterior = true;
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    const std::vector<Linha> semAnterior{{kCaixa, 0, 0, "", "", "0.00", ""}, {kCaixa, 1, e4, "200.00", "", "200.00", "D"}};
    EXPECT_EQ(linhas(), semAnterior);
}

TEST_P(RazaoTest, BooksTakeTheBothBooksEntriesAndTheirOwn)
{
    // Each final balance is January's 1000,00 less E3's 300,00 plus the book's own entries: + 200
    // = 900 for book 1, + 50 = 750 for book 2, and + 250 = 950 for all books.
    const std::vector<std::tuple<int, std::vector<qint64>, const char *>> casos{
        {1, {e3, e4}, "900.00"}, {2, {e3, e5}, "750.00"}, {0, {e3, e4, e5}, "950.00"}};
    for (const auto &[livro, esperadas, final] : casos) {
        SCOPED_TRACE(livro);
        ASSERT_TRUE(razao->getRazao(nullptr, params(kCaixa, kCaixa, QDate(2024, 2, 1), QDate(2024, 2, 29), livro)));
        EXPECT_EQ(chaves(), esperadas);
        // chaves() has already run the cursor to the end, so this relies on the fields still
        // answering from the last row once EOF is reached.
        EXPECT_EQ(razao->FN("BDSALDOFINAL").AsCurrency(), D(final));
    }
}

TEST_P(RazaoTest, CreditNatureAccountReadsCreditMinusDebitAndClosingCanBeIgnored)
{
    // Credits raise the balance of this account and debits lower it: 1000, then 1000 + 500 = 1500,
    // then the closing's debit gives 1500 - 300 = 1200.
    ASSERT_TRUE(razao->getRazao(nullptr, params(kVendas, kVendas, QDate(2024, 1, 1), QDate(2024, 2, 29))));
    const std::vector<Linha> esperado{{kVendas, 0, 0, "", "", "0.00", ""},
                                      {kVendas, 1, e1, "", "1000.00", "1000.00", "C"},
                                      {kVendas, 1, e2, "", "500.00", "1500.00", "C"},
                                      {kVendas, 1, e6, "300.00", "", "1200.00", "C"}};
    EXPECT_EQ(linhas(), esperado);

    RazaoParametros p = params(kVendas, kVendas, QDate(2024, 1, 1), QDate(2024, 2, 29));
    // Leaving the closing out removes its row and also its effect on the final balance, which
    // stays at 1500,00.
    p.ignoraZeramento = true;
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    EXPECT_EQ(chaves(), (std::vector<qint64>{e1, e2}));
    EXPECT_EQ(razao->FN("BDSALDOFINAL").AsCurrency(), D("1500.00"));

    // Only the closing period: nothing left to print.
    p.dataInicial = QDate(2024, 2, 1);
    // In February the closing is the only entry on Vendas. The account still carries 1500,00 from
    // January, but a balance without movement opens no ledger here, so the call returns false with
    // an empty result.
    EXPECT_FALSE(razao->getRazao(nullptr, p));
    EXPECT_TRUE(razao->IsEmpty());

    // The entry-type filter keeps only the closing.
    p = params(kVendas, kVendas, QDate(2024, 1, 1), QDate(2024, 2, 29));
    p.tiposLancamento = QString::number(TTiposLancamentos::getCodigoTipoLancamento(tlZeramento));
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    EXPECT_EQ(chaves(), (std::vector<qint64>{e6}));
}

TEST_P(RazaoTest, ParticipantDetailAndGroupingByCnpj)
{
    // Each participant gets its own opening balance. 100 starts from E2's 500,00 and falls to
    // 300,00 with E4; 101 has nothing before February, so E5's credit takes it to -50,00 on the
    // credit side.
    RazaoParametros p = params(kClientes, kClientes, QDate(2024, 2, 1), QDate(2024, 2, 29), 0);
    p.detalharParticipante = true;
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    EXPECT_EQ(ledgers("BDCOD_TERCEIRO_CONTA"), (QStringList{"13/100", "13/101"}));
    const std::vector<Linha> porParticipante{{kClientes, 0, 0, "", "", "500.00", "D"},
                                             {kClientes, 1, e4, "", "200.00", "300.00", "D"},
                                             {kClientes, 0, 0, "", "", "0.00", ""},
                                             {kClientes, 1, e5, "", "50.00", "-50.00", "C"}};
    EXPECT_EQ(linhas(), porParticipante);
    razao->First();
    EXPECT_EQ(razao->FN("BDNOME_TERCEIRO").AsString(), QStringLiteral("Alfa"));
    EXPECT_EQ(razao->FN("BDCNPJPART").AsString(), QStringLiteral("11.222.333/0001-81"));

    // 100 and 101 share the CNPJ root and merge into one ledger with one running balance: 500 -
    // 200 = 300, then 300 - 50 = 250.
    p.agruparPorCNPJ = true;
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    const std::vector<Linha> porCnpj{{kClientes, 0, 0, "", "", "500.00", "D"},
                                     {kClientes, 1, e4, "", "200.00", "300.00", "D"},
                                     {kClientes, 1, e5, "", "50.00", "250.00", "D"}};
    EXPECT_EQ(linhas(), porCnpj);

    // A participant range keeps only that participant's sides and balance.
    p = params(kClientes, kClientes, QDate(2024, 2, 1), QDate(2024, 2, 29), 0);
    // Both ends of the range are participant 101, so E2's 500,00, which belongs to 100, must stay
    // out of the opening balance as well as out of the rows.
    p.participanteInicial = p.participanteFinal = 101;
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    EXPECT_EQ(linhas(), (std::vector<Linha>{{kClientes, 0, 0, "", "", "0.00", ""}, {kClientes, 1, e5, "", "50.00", "-50.00", "C"}}));
}

TEST_P(RazaoTest, CostCentreDetailSplitsTheSideAndFiltersCentres)
{
    // E3 appears once in each centre's ledger with that centre's share, 200,00 and 100,00, instead
    // of its full 300,00. The closing E6 also moves Aluguel but has no split, so it is absent.
    RazaoParametros p = params(kAluguel, kAluguel, QDate(2024, 2, 1), QDate(2024, 2, 29), 0);
    p.detalharCentroCusto = true;
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    EXPECT_EQ(ledgers("BDCODTPCC"), (QStringList{"51/10", "51/11"}));
    EXPECT_EQ(linhas(), (std::vector<Linha>{{kAluguel, 0, 0, "", "", "0.00", ""},
                                            {kAluguel, 1, e3, "200.00", "", "200.00", "D"},
                                            {kAluguel, 0, 0, "", "", "0.00", ""},
                                            {kAluguel, 1, e3, "100.00", "", "100.00", "D"}}));

    // Sides without split now gather under centre 0, ahead of the others. Its balance is E6's
    // credit on a debit account, hence -300,00.
    p.lancamentoSemCC = true; // the closing's side has no split
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    EXPECT_EQ(ledgers("BDCODTPCC"), (QStringList{"51/0", "51/10", "51/11"}));
    razao->First();
    EXPECT_EQ(razao->FN("BDSALDOFINAL").AsCurrency(), D("-300.00"));

    // A filter of centres without detail: one ledger with the split's value.
    p = params(kAluguel, kAluguel, QDate(2024, 2, 1), QDate(2024, 2, 29), 0);
    // The filter alone cuts the side to the share of centre 10, so the row shows 200,00 and not
    // the entry's 300,00.
    p.centrosCusto = QStringLiteral("10");
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    EXPECT_EQ(linhas(), (std::vector<Linha>{{kAluguel, 0, 0, "", "", "0.00", ""}, {kAluguel, 1, e3, "200.00", "", "200.00", "D"}}));

    // "0": only the sides without split.
    p.centrosCusto = QStringLiteral("0");
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    EXPECT_EQ(chaves(), (std::vector<qint64>{e6}));
}

TEST_P(RazaoTest, CostCentreOpeningBalanceComesFromTheKeptSplits)
{
    // March needs a movement of its own for a ledger to appear, so e7 gives centre 10 its 40,00.
    // Centre 11 (100,00 in February) and the sides without split (the closing) have nothing in
    // March and stay out, although lancamentoSemCC is on.
    RazaoParametros p = params(kAluguel, kAluguel, QDate(2024, 3, 1), QDate(2024, 3, 31), 0);
    Lancamento l = lancamento(1, QDate(2024, 3, 3), kAluguel, kCaixa, "40.00", 0);
    l.rateios = {{0, kPlanoCC, 10, D("40.00"), 100}};
    const qint64 e7 = mgr->Lancar(l);
    p.detalharCentroCusto = true;
    p.lancamentoSemCC = true;
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    // Centre 10: February's 200 + 40.
    EXPECT_EQ(linhas(), (std::vector<Linha>{{kAluguel, 0, 0, "", "", "200.00", "D"}, {kAluguel, 1, e7, "40.00", "", "240.00", "D"}}));
}

TEST_P(RazaoTest, ReconciliationKindsSelectTheSides)
{
    // Over both months in all books, Caixa has one reconciled side (E1), one pending (E4) and two
    // that are neither (E3 and E5). Kinds in a set add up, trNormal selects the same sides as
    // trTodos, and three false flags passed to GetBoolToTiposRazao come to the full selection too.
    const std::vector<std::pair<TTiposRazao, std::vector<qint64>>> casos{
        {{trTodos}, {e1, e3, e4, e5}},
        {{trNormal}, {e1, e3, e4, e5}},
        {{trConciliados}, {e1}},
        {{trPendentes}, {e4}},
        {{trNaoConciliados}, {e3, e5}},
        {{trConciliados, trPendentes}, {e1, e4}},
        {GetBoolToTiposRazao(false, false, false), {e1, e3, e4, e5}},
    };
    for (const auto &[tipos, esperadas] : casos) {
        RazaoParametros p = params(kCaixa, kCaixa, QDate(2024, 1, 1), QDate(2024, 2, 29), 0);
        p.tipoConciliacao = tipos;
        ASSERT_TRUE(razao->getRazao(nullptr, p));
        EXPECT_EQ(chaves(), esperadas);
    }
    // E1 is reconciled on its debit side only: the credit side (Vendas) is not.
    RazaoParametros p = params(kVendas, kVendas, QDate(2024, 1, 1), QDate(2024, 1, 31), 0);
    p.tipoConciliacao = {trConciliados};
    EXPECT_FALSE(razao->getRazao(nullptr, p));
}

TEST_P(RazaoTest, AccountRangeByClassificationAndOrders)
{
    // Banco and Salários lie inside the range too, but neither has an entry in these months, so
    // neither opens a ledger.
    RazaoParametros p = params(kCaixa, kSalarios, QDate(2024, 1, 1), QDate(2024, 2, 29), 0);
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    EXPECT_EQ(ledgers(), (QStringList{"11", "13", "41", "51"}));

    // Sorted by account name: Aluguel, Caixa, Clientes, Vendas.
    p.ordemContas = 1; // alphabetical
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    EXPECT_EQ(ledgers(), (QStringList{"51", "11", "13", "41"}));

    // From Clientes to Vendas: Caixa and Aluguel fall outside.
    p = params(kClientes, kVendas, QDate(2024, 1, 1), QDate(2024, 2, 29), 0);
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    EXPECT_EQ(ledgers(), (QStringList{"13", "41"}));

    // A synthetic final account takes its descendants ("1.1.01" → Caixa, Banco).
    p = params(kCaixa, kCaixaBancos, QDate(2024, 1, 1), QDate(2024, 2, 29), 0);
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    EXPECT_EQ(ledgers(), (QStringList{"11"}));
}

TEST_P(RazaoTest, DetailByBranchAndOrderByCompany)
{
    // A branch (4) of company 1 on the same chart, 10, so that the accounts of both companies can
    // be consolidated.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODCENTRO, BDCODMATRIZ) "
                                     "VALUES (4, 'Filial', 10, 5, 1)"));
    Lancamento l = lancamento(4, QDate(2024, 2, 3), kCaixa, kVendas, "70.00", 0);
    const qint64 f1 = mgr->Lancar(l);

    RazaoParametros p = params(kCaixa, kVendas, QDate(2024, 2, 1), QDate(2024, 2, 29), 1);
    p.empresas = QStringLiteral("1,4");
    // One ledger per account covering both companies: company 1's fiscal 900,00 on Caixa plus the
    // branch's 70,00 gives 970,00.
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    EXPECT_EQ(ledgers(), (QStringList{"11", "13", "41"})) << "consolidated";
    razao->First();
    EXPECT_EQ(razao->FN("BDSALDOFINAL").AsCurrency(), D("970.00"));

    // With branch detail the account comes first and the company second. There is no "13/4"
    // because the branch did not move Clientes.
    p.detalharFilial = true;
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    EXPECT_EQ(ledgers("BDCODEMP"), (QStringList{"11/1", "11/4", "13/1", "41/1", "41/4"}));
    // The same five ledgers with the sort keys swapped: company first, then account. The last row
    // is therefore the branch's sale, f1.
    p.ordemImpressao = oiEmpresa;
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    EXPECT_EQ(ledgers("BDCODEMP"), (QStringList{"11/1", "13/1", "41/1", "11/4", "41/4"}));
    razao->Last();
    EXPECT_EQ(razao->FN("BDCHAVE").AsInteger(), f1);
}

TEST_P(RazaoTest, CounterpartOfSingleSidedEntriesClosingATransaction)
{
    // Two entries with one side each, where account 0 stands for the absent side. The transaction
    // number 77 is all that ties them together.
    Lancamento d = lancamento(1, QDate(2024, 3, 20), kBanco, 0, "30.00", 0);
    d.transacao = 77;
    Lancamento c = lancamento(1, QDate(2024, 3, 20), 0, kCaixa, "30.00", 0);
    c.transacao = 77;
    const qint64 kd = mgr->Lancar(d);
    mgr->Lancar(c);

    RazaoParametros p = params(kBanco, kBanco, QDate(2024, 3, 1), QDate(2024, 3, 31), 0);
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    razao->Last();
    EXPECT_EQ(razao->FN("BDCHAVE").AsInteger(), kd);
    EXPECT_EQ(razao->FN("BDCONTRA").AsInteger(), 0);

    // With this option the empty counterpart is filled from the other entry of the transaction:
    // Banco's debit now shows Caixa. Without it the row above read 0.
    p.dcDoisLancamentos = true;
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    razao->Last();
    EXPECT_EQ(razao->FN("BDCONTRA").AsInteger(), kCaixa);
}

TEST_P(RazaoTest, GroupedEntryTypesMakeOneRowPerDayAndSide)
{
    // The two payroll entries of the day become one row of 10 + 15 = 25,00 under the first one's
    // key. The third has the default type 1, which is not in grupoTipoLancamento, so it keeps its
    // own row and the balance goes on to 25 + 7 = 32.
    const int tipo = TTiposLancamentos::getCodigoTipoLancamento(tlIntegracaoOnlineFolha);
    const qint64 a = lanca(QDate(2024, 3, 5), kSalarios, kBanco, "10.00", 0, 0, 0, tipo);
    lanca(QDate(2024, 3, 5), kSalarios, kBanco, "15.00", 0, 0, 0, tipo);
    const qint64 outro = lanca(QDate(2024, 3, 5), kSalarios, kBanco, "7.00", 0);

    RazaoParametros p = params(kSalarios, kSalarios, QDate(2024, 3, 1), QDate(2024, 3, 31), 0);
    p.grupoTipoLancamento = QString::number(tipo);
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    EXPECT_EQ(linhas(), (std::vector<Linha>{{kSalarios, 0, 0, "", "", "0.00", ""},
                                            {kSalarios, 1, a, "25.00", "", "25.00", "D"},
                                            {kSalarios, 1, outro, "7.00", "", "32.00", "D"}}));
    razao->First();
    razao->Next();
    EXPECT_EQ(razao->FN("BDQTDAGRUPADOS").AsInteger(), 2);
}

TEST_P(RazaoTest, OnScreenCallbackReceivesTheStatementInsteadOfRows)
{
    QString sql;
    QVariantList valores;
    // The callback gets the statement, its values and the manager, and here runs the statement on
    // that manager itself.
    razao->SetOnRazaoVideo([&](const QString &s, const QVariantList &v, TContasPlanosMGR *&m) {
        sql = s;
        valores = v;
        m->CommandText(s, eaNone, false, v);
    });
    ASSERT_TRUE(razao->getRazao(nullptr, params(kCaixa, kCaixa, QDate(2024, 2, 1), QDate(2024, 2, 29))));
    EXPECT_FALSE(sql.isEmpty());
    EXPECT_FALSE(valores.isEmpty());
    // What the statement returns is the bare movement, E3 and E4, with no opening row. Once the
    // callback is cleared below, the same call yields three rows.
    EXPECT_EQ(razao->RecordCount(), 2) << "the two fiscal sides of February";

    razao->SetOnRazaoVideo(nullptr);
    ASSERT_TRUE(razao->getRazao(nullptr, params(kCaixa, kCaixa, QDate(2024, 2, 1), QDate(2024, 2, 29))));
    EXPECT_EQ(razao->RecordCount(), 3);
}

TEST_P(RazaoTest, AccountsWithoutMovementAreMergedAheadOfTheCursor)
{
    const qint64 e7 = lanca(QDate(2024, 3, 5), kBanco, kCaixa, "100.00", 0);
    const qint64 e8 = lanca(QDate(2024, 3, 10), kAluguel, kBanco, "50.00", 0);
    const RazaoParametros p = params(kCaixa, kSalarios, QDate(2024, 3, 1), QDate(2024, 3, 31), 0);

    // A second manager, because the balances need a cursor of their own that advances while razao
    // is being walked.
    TContasPlanosMGR balancete(nullptr, QString(), QString());
    balancete.SetConnection(&conn());
    ASSERT_TRUE(balancete.getContasSemMovimentoRazao(nullptr, p));
    // Clientes 250 D and Vendas 1200 C have a balance; Aluguel and Salários
    // have none or move; Caixa and Banco move.
    QStringList semMovimento;
    for (balancete.First(); !balancete.EOF(); balancete.Next())
        semMovimento << QStringLiteral("%1 %2 %3")
                            .arg(balancete.FN("BDCONTA").AsInteger())
                            .arg(balancete.FN("BDSALDO").AsCurrency().toDbString(2), balancete.FN("BDDC").AsString());
    // Clientes: 500 - 200 - 50 = 250. Vendas: 1000 + 500 - 300 = 1200. Aluguel's February debit
    // and closing credit cancel out at 300,00.
    EXPECT_EQ(semMovimento, (QStringList{"13 250.00 D", "41 1200.00 C"}));

    ASSERT_TRUE(razao->getRazao(nullptr, p));
    // These outlive each call because the merge carries its position in them from one row to the
    // next.
    int empresa = 0, centro = 0;
    QString classificacao;
    std::vector<Linha> lidas;
    // Read as the report does: the merge runs before each row is printed.
    razao->First();
    while (!razao->EOF()) {
        // The call has to come before the row is read, since it can put a row at the cursor. At
        // Aluguel's opening row, the rows read from there on are Clientes, Vendas and then
        // Aluguel, so the merged accounts fall in classification order.
        razao->getRazaoContasSemMovimento(&balancete, QString(), false, false, 0, empresa, centro, classificacao, 0, 0, 1);
        lidas.push_back({int(razao->FN("BDCONTA").AsInteger()), int(razao->FN("BDORDSALDO").AsInteger()),
                         razao->FN("BDCHAVE").AsInteger(), valor(razao->FN("BDDEBITO")), valor(razao->FN("BDCREDITO")),
                         valor(razao->FN("BDSALDO")), razao->FN("BDDC").AsString()});
        razao->Next();
    }
    const std::vector<Linha> esperado{{kCaixa, 0, 0, "", "", "950.00", "D"},  {kCaixa, 1, e7, "", "100.00", "850.00", "D"},
                                      {kBanco, 0, 0, "", "", "0.00", ""},     {kBanco, 1, e7, "100.00", "", "100.00", "D"},
                                      {kBanco, 1, e8, "", "50.00", "50.00", "D"}, {kClientes, 0, 0, "", "", "250.00", "D"},
                                      {kVendas, 0, 0, "", "", "1200.00", "C"}, {kAluguel, 0, 0, "", "", "0.00", ""},
                                      {kAluguel, 1, e8, "50.00", "", "50.00", "D"}};
    EXPECT_EQ(lidas, esperado);
    // Still the classification of the last account merged, under which Vendas lies, although
    // Aluguel's rows were read after it.
    EXPECT_EQ(classificacao, QStringLiteral("4.1"));
}

TEST_P(RazaoTest, AccountsWithoutMovementFillAnEmptyLedger)
{
    const RazaoParametros p = params(kCaixa, kSalarios, QDate(2024, 4, 1), QDate(2024, 4, 30), 0);
    TContasPlanosMGR balancete(nullptr, QString(), QString());
    balancete.SetConnection(&conn());
    ASSERT_TRUE(balancete.getContasSemMovimentoRazao(nullptr, p));
    // April has no entries, so the ledger comes back empty. It is still run first, because the
    // merge below fills this same result.
    EXPECT_FALSE(razao->getRazao(nullptr, p));

    int empresa = 0, centro = 0;
    QString classificacao;
    // Only the selected classifications (Caixa and Banco under 1.1.01, and Vendas).
    ASSERT_TRUE(razao->getRazaoContasSemMovimento(&balancete, QStringLiteral("1.1.01,4.1"), false, false, 0, empresa, centro,
                                                  classificacao, 0, 0, 1));
    // Clientes has a balance but lies outside both classifications. Banco lies inside 1.1.01 but
    // has no balance to show.
    EXPECT_EQ(ledgers(), (QStringList{"11", "41"}));
    razao->First();
    // With no movement the final balance equals the opening one: 1000 - 300 + 200 + 50 = 950.
    EXPECT_EQ(razao->FN("BDSALDOFINAL").AsCurrency(), D("950.00"));
}

TEST_P(RazaoTest, ListsThatAreNotIntegersAreRefusedBeforeAnyStatement)
{
    // Each case pairs a text with the list field it goes into, through a pointer to member, so one
    // loop covers all four lists. An empty element, as in "1,,2", is refused like a word is.
    const std::vector<std::pair<const char *, QString RazaoParametros::*>> casos{
        {"1; DELETE FROM ZORV_EMPRESAS_TLAN", &RazaoParametros::empresas},
        {"1) OR (1=1", &RazaoParametros::empresas},
        {"SELECT BDCODTPCC FROM ZORV_EMPRESAS_TLCC", &RazaoParametros::centrosCusto},
        {"10,abc", &RazaoParametros::tiposLancamento},
        {"1,,2", &RazaoParametros::participantesSelecionados},
    };
    for (const auto &[texto, membro] : casos) {
        SCOPED_TRACE(texto);
        RazaoParametros p = params(kCaixa, kCaixa, QDate(2024, 2, 1), QDate(2024, 2, 29));
        p.*membro = QString::fromUtf8(texto);
        EXPECT_THROW(razao->getRazao(nullptr, p), ERazao);
    }
    // The six entries of the set-up are all still there.
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 6);

    try {
        RazaoParametros p = params(kCaixa, kCaixa, QDate(2024, 2, 1), QDate(2024, 2, 29));
        p.empresas = QStringLiteral("1;2");
        razao->getRazao(nullptr, p);
        FAIL();
    } catch (const ERazao &e) {
        // The message names the list at fault and quotes its text as it was given.
        EXPECT_EQ(e.mensagem(), QStringLiteral("A lista de empresas \"1;2\" não é uma lista de números inteiros separados por vírgulas."));
    }
    // A period that ends before it starts raises the same exception as a malformed list.
    RazaoParametros p = params(kCaixa, kCaixa, QDate(2024, 2, 29), QDate(2024, 2, 1));
    EXPECT_THROW(razao->getRazao(nullptr, p), ERazao);

    // The selector's own text is taken as the centres it kept.
    Sql::exec(conn(), QStringLiteral("CREATE TEMPORARY TABLE TMP_EMPRESAS_TPCC_SELECT (BDCODTPCC INTEGER NOT NULL)"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO TMP_EMPRESAS_TPCC_SELECT (BDCODTPCC) VALUES (11)"));
    p = params(kAluguel, kAluguel, QDate(2024, 2, 1), QDate(2024, 2, 29), 0);
    p.centrosCusto = RazaoParametros::CentrosCustoSelecionados();
    ASSERT_TRUE(razao->getRazao(nullptr, p));
    EXPECT_EQ(linhas(), (std::vector<Linha>{{kAluguel, 0, 0, "", "", "0.00", ""}, {kAluguel, 1, e3, "100.00", "", "100.00", "D"}}));
}

TEST_P(RazaoTest, PositionalCallMatchesTheStructure)
{
    // The overload takes long runs of neighbouring flags and integers, where a shifted argument
    // would still compile. Position 11 asks for the participant detail and 13 for all books, which
    // must give the same two ledgers as the structure does.
    ASSERT_TRUE(razao->getRazao(nullptr, QStringLiteral("1"), kClientes, kClientes, QDate(2024, 2, 1), QDate(2024, 2, 29), 0,
                                QString(), TTiposRazao{trTodos}, 0, /*11 participante*/ true, false, /*13 livro*/ 0, false,
                                false, false, true, 0, 0, QString(), false, false, false, false, 0, false, false, false,
                                false, true, false, false, QString(), QString(), false, false, false, 1, 0, QString(),
                                QString(), false, QString()));
    EXPECT_EQ(ledgers("BDCOD_TERCEIRO_CONTA"), (QStringList{"13/100", "13/101"}));
}

// TEST_P bodies do not run until the suite is instantiated, which happens here once all of them
// are defined.
ZORV_ON_EACH_BACKEND(RazaoTest);

} // namespace
} // namespace zorv::test
