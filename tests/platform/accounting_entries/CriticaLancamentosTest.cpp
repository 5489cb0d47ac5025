// The entry critique of the entry manager: the analytic rules over a
// company with one entry per fault, the Normal listing in its orders, the
// days with differences and the per-company totals routine.

#include "EntriesFixture.h"

#include "platform/accounting/ComplementosLancamentoMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/StoredProcedures.h"
#include "platform/report/ReportDataSource.h"

#include <QSqlQuery>

#include <vector>

namespace zorv::test {
namespace {

using Regra = std::pair<int, qint64>;   // (code, key)

// Plants faults and looks for them in the critique. SetUp adds the accounts and marks that the
// rules look at, lancaSemValidar posts what validation would refuse, opcoes builds the request,
// and regras reduces the answer to pairs of code and key that can be compared with a list.
class CriticaLancamentosTest : public EntriesTest {
protected:
    static constexpr int kCaixaRural = 14;   // the producer's cash account
    static constexpr int kObra = 53;         // a real-estate development account
    static constexpr int kHist = 7;          // history plan

    void SetUp() override
    {
        EntriesTest::SetUp();
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                    "BDGRUPOCTA, BDNIVEL, BDCTACAIXAPR) VALUES (10, 14, '1.1.01.003', 'Caixa rural', 1, 0, "
                                    "4, 'TRUE')"));
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                    "BDGRUPOCTA, BDNIVEL, BDCTAEMPREENDIMENTOSIMOB) VALUES (10, 53, '5.3', 'Obra', 1, 4, 2, "
                                    "'TRUE')"));
        Sql::exec(c, QStringLiteral("UPDATE PLANOS_TPLA SET BDCTABANCOPR = 'TRUE' WHERE BDCODPLAPADRAO = 10 AND "
                                    "BDCODTPLA = 12"));
        // Plan 7 holds a single history, number 1, so the 99 used further down is not registered
        // in it.
        Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (7, 'Históricos')"));
        Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (7, 1, 'Pagamento')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCGCTER) VALUES (100, 'Produtor', "
                                    "'123.456.789-09')"));
        Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDPRODUTORRURAL = 'TRUE' WHERE BDCODEMP = 1"));
    }

    // An entry of company 1 in January 2024. The history plan is set here so that a history number
    // given later is looked up in plan 7.
    Lancamento lanc(int dia, int debito, int credito, const char *valor)
    {
        Lancamento l = entry(1, QDate(2024, 1, dia), debito, credito, valor);
        l.planoHistorico = kHist;
        return l;
    }

    // Posts faulty entries as older systems and imports left them: no validation.
    std::vector<qint64> lancaSemValidar(std::vector<Lancamento> ls)
    {
        OpcoesLote o;
        o.validar = false;
        // LancarLote fills in the keys on the entries it is given, here the by-value parameter.
        // The keys are returned in the order of the input, while the caller's own list stays
        // without them.
        mgr->LancarLote(ls, o);
        std::vector<qint64> chaves;
        for (const Lancamento &l : ls)
            chaves.push_back(l.chave);
        return chaves;
    }

    // Adds the producer's book row for an entry that is already posted. valores is put into the
    // statement as SQL text so that a test can write NULL, and it must give eight values, from
    // BDCODIMOVRUR to BDTRANSTIPOPE.
    void rural(qint64 chave, const QString &valores)
    {
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLPR (BDCODEMP, BDCHAVE, BDCODIMOVRUR, BDTIPDOC, "
                                         "BDTIPLAN, BDCODTER, BDCTACOR, BDTIPOPE, BDTRANSCTACOR, BDTRANSTIPOPE) VALUES "
                                         "(1, ?, ") + valores + QLatin1Char(')'),
                  {chave});
    }

    // familias selects which rules run and is not a set of flags to add up. In these tests 0
    // reports account faults (code 4), 1 reports split faults (13 and 15), 2 reports the
    // producer's book (18) while leaving out code 4 faults that are present, and 3 reports them
    // all together.
    TLancamentoMGR::OpcoesCriticaAnalitica opcoes(int familias = 3)
    {
        TLancamentoMGR::OpcoesCriticaAnalitica o;
        o.empresas = {1};
        o.dataInicial = QDate(2024, 1, 1);
        o.dataFinal = QDate(2024, 3, 31);
        o.familias = familias;
        o.incorporadora = true;
        o.produtorRural = true;
        o.cnpj = QStringLiteral("11.222.333/0001-81");
        return o;
    }

    // The rows in the report's order for "Chave": code, key, insertion.
    static std::vector<Regra> regras(ClientDataSet &ds)
    {
        // The insertion number settles the order of rows with the same code and key. The loop
        // leaves ds after its last row, so a caller that reads fields afterwards has to call
        // First() again.
        ds.SetIndexFieldNames(QStringLiteral("BDERRO;PRCHAVE;PRSEQUENCIA"));
        std::vector<Regra> r;
        for (ds.First(); !ds.EOF(); ds.Next())
            r.emplace_back(int(ds.FN("BDERRO").AsInteger()), ds.FN("PRCHAVE").AsInteger());
        return r;
    }
};

TEST_P(CriticaLancamentosTest, CadaRegraQuebradaDaUmaLinhaAgrupadaPorCodigo)
{
    std::vector<Lancamento> ls;
    // Returns the position in ls and not a key, since keys exist only after posting. Below,
    // k[valor] turns such a position into the key of that entry.
    auto add = [&](Lancamento l) {
        ls.push_back(std::move(l));
        return ls.size() - 1;
    };
    // This entry breaks no rule. With valorLimite and participantesDistintos it forms the control
    // group that must not appear in the result at all.
    const auto ok = add(lanc(2, kCaixa, kVendas, "100,00"));
    // The limit lies at one cent: 0,009 is reported with code 2, and 0,01 on the next line is
    // accepted.
    const auto valor = add(lanc(3, kCaixa, kVendas, "0,009"));
    const auto valorLimite = add(lanc(3, kCaixa, kVendas, "0,01"));
    const auto semConta = add(lanc(4, 0, 0, "10,00"));
    // Accounts 99 and 98 are not in the chart. One stands on each side because debit and credit
    // have separate codes, 4 and 5.
    const auto debNaoCad = add(lanc(5, 99, kVendas, "10,00"));
    const auto creNaoCad = add(lanc(5, kCaixa, 98, "10,00"));
    const auto debTitulo = add(lanc(6, kCaixaBancos, kVendas, "10,00"));
    const auto creTitulo = add(lanc(6, kCaixa, kAtivo, "10,00"));
    const auto iguais = add(lanc(7, kCaixa, kCaixa, "10,00"));
    // l is reused from here on, and each use begins with a new lanc(), so no field carries over
    // from the fault before. The same account on both sides counts as a fault (code 8) when the
    // participants are equal, as here with 100 and 100, but not with 100 and 101.
    Lancamento l = lanc(7, kClientes, kClientes, "10,00");
    l.terceiroDebito = l.terceiroCredito = 100;
    const auto iguaisParticipante = add(l);
    l = lanc(7, kClientes, kClientes, "10,00");
    l.terceiroDebito = 100;
    l.terceiroCredito = 101;
    const auto participantesDistintos = add(l);
    l = lanc(8, kCaixa, kVendas, "10,00");
    l.historico = 99;
    const auto semHistorico = add(l);
    l = lanc(8, kCaixa, kVendas, "10,00");
    // entry() supplies a complement text, so it has to be cleared to obtain code 10.
    l.complemento.clear();
    const auto vazios = add(l);
    // The mismatch between account and participant is tried in both directions: kClientes without
    // a participant on the debit gives 11, and kVendas with one on the credit gives 12.
    const auto partDeb = add(lanc(9, kClientes, kVendas, "10,00"));
    l = lanc(9, kCaixa, kVendas, "10,00");
    l.terceiroCredito = 100;
    const auto partCre = add(l);
    l = lanc(10, kAluguel, kCaixa, "100,00");
    l.rateios = {RateioCentroCusto{0, kPlanoCC, 99, R("100,00"), 100}};
    const auto centro = add(l);
    l = lanc(10, kAluguel, kCaixa, "100,00");
    // The percentages add up to 100 but the amounts only to 99,99 against 100,00. Code 15
    // therefore comes from comparing the amounts.
    l.rateios = {RateioCentroCusto{0, kPlanoCC, 10, R("50,00"), 50}, RateioCentroCusto{0, kPlanoCC, 11, R("49,99"), 50}};
    const auto rateado = add(l);
    // The same idea as with participants: the development account without a development gives 16,
    // and an ordinary account with one gives 17.
    const auto obra = add(lanc(11, kObra, kCaixa, "10,00"));
    l = lanc(11, kAluguel, kVendas, "10,00");
    l.empreendimentoCredito = 3;
    const auto obraCre = add(l);
    // Three states of the producer's book: semRural gets no row at all (18), ruralVazio a row of
    // nulls (19 to 24), and transferencia a row that lacks only its last two values (23 and 24).
    const auto semRural = add(lanc(12, kBanco, kVendas, "10,00"));
    const auto ruralVazio = add(lanc(12, kBanco, kVendas, "10,00"));
    const auto transferencia = add(lanc(13, kBanco, kCaixaRural, "10,00"));
    // Breaks two rules in one entry, an unregistered debit account and a missing text, and must
    // give one row under each code.
    l = lanc(14, 99, kVendas, "10,00");
    l.complemento.clear();
    const auto duas = add(l);
    // The expected list is sorted by code and then key while it is written in the order of ls. The
    // two agree because the batch numbers its entries in ascending order.
    const std::vector<qint64> k = lancaSemValidar(ls);
    rural(k[ruralVazio], QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL"));
    rural(k[transferencia], QStringLiteral("1, 1, 1, 100, 123, 0, NULL, NULL"));

    ClientDataSet ds;
    ASSERT_TRUE(mgr->GetCriticaAnalitica(opcoes(), ds));
    // Read two rows at a time (a block boundary inside an entry's splits): the same rows.
    auto poucos = opcoes();
    // A block of two rows falls between the two splits of rateado, so its sum is right only if it
    // is carried over from one block to the next.
    poucos.bloco = 2;
    ClientDataSet ds2;
    ASSERT_TRUE(mgr->GetCriticaAnalitica(poucos, ds2));
    EXPECT_EQ(regras(ds2), regras(ds));
    // Repeated pairs are intended. Code 13 gives the entry and then the split on the missing
    // centre, and code 15 gives the entry and then each of its two splits. Codes 0, 1 and 25 do
    // not occur here; the test of RegrasLancamento covers them with rows built in memory.
    const std::vector<Regra> esperado = {
        {2, k[valor]},
        {3, k[semConta]},
        {4, k[debNaoCad]},
        {4, k[duas]},
        {5, k[creNaoCad]},
        {6, k[debTitulo]},
        {7, k[creTitulo]},
        {8, k[iguais]},
        {8, k[iguaisParticipante]},
        {9, k[semHistorico]},
        {10, k[vazios]},
        {10, k[duas]},
        {11, k[partDeb]},
        {12, k[partCre]},
        {13, k[centro]},
        {13, k[centro]},
        {15, k[rateado]},
        {15, k[rateado]},
        {15, k[rateado]},
        {16, k[obra]},
        {17, k[obraCre]},
        {18, k[semRural]},
        {19, k[ruralVazio]},
        {20, k[ruralVazio]},
        {21, k[ruralVazio]},
        {22, k[ruralVazio]},
        {23, k[ruralVazio]},
        {23, k[transferencia]},
        {24, k[ruralVazio]},
        {24, k[transferencia]},
    };
    EXPECT_EQ(regras(ds), esperado);
    for (auto i : {ok, valorLimite, participantesDistintos})
        EXPECT_FALSE(ds.Locate(QStringLiteral("PRCHAVE"), k[i])) << "chave " << k[i];
}

TEST_P(CriticaLancamentosTest, RateiosMostramOCentroEOValorDeCadaParte)
{
    Lancamento a = lanc(10, kAluguel, kCaixa, "100,00");
    a.rateios = {RateioCentroCusto{0, kPlanoCC, 99, R("100,00"), 100}};
    Lancamento b = lanc(11, kAluguel, kCaixa, "100,00");
    b.rateios = {RateioCentroCusto{0, kPlanoCC, 10, R("50,00"), 50}, RateioCentroCusto{0, kPlanoCC, 11, R("49,99"), 50}};
    const auto k = lancaSemValidar({a, b});
    ClientDataSet ds;
    // The split rules are asked for alone, so each row returned belongs to code 13 or 15.
    ASSERT_TRUE(mgr->GetCriticaAnalitica(opcoes(1), ds));
    ds.SetIndexFieldNames(QStringLiteral("BDERRO;PRCHAVE;PRSEQUENCIA"));
    struct Linha {
        int erro;
        qint64 chave;
        // Kept as a variant because the entry's own row has a null centre, which an int would turn
        // into 0.
        QVariant tpcc;
        QString rateio, valorDeb, nome;
    };
    std::vector<Linha> linhas;
    for (ds.First(); !ds.EOF(); ds.Next())
        linhas.push_back({int(ds.FN("BDERRO").AsInteger()), ds.FN("PRCHAVE").AsInteger(), ds.FN("PRCODTPCC").AsVariant(),
                          valor(ds.FN("PRVALORRAT")), valor(ds.FN("PRVALOR_DEBITO")), ds.FN("PRNOMECC").AsString()});
    // Two rows for the first entry and three for the second. The ASSERT protects the indexing
    // below.
    ASSERT_EQ(linhas.size(), 5u);
    // The missing centre: the entry, then the entry with the split on it.
    EXPECT_EQ(linhas[0].chave, k[0]);
    EXPECT_TRUE(linhas[0].tpcc.isNull());
    EXPECT_EQ(linhas[1].tpcc.toInt(), 99);
    // The fixture's valor() gives text with a decimal point, 100.00, while R() reads amounts
    // written with a comma, 100,00.
    EXPECT_EQ(linhas[1].rateio, QStringLiteral("100.00"));
    EXPECT_EQ(linhas[1].erro, 13);
    // The side that does not add up: the entry's value, then each split's.
    EXPECT_EQ(linhas[2].erro, 15);
    EXPECT_EQ(linhas[2].valorDeb, QStringLiteral("100.00"));
    // Under code 15 the debit column holds the split's own amount, 50.00 and then 49.99, whereas
    // under code 13 the split's amount is read from PRVALORRAT.
    EXPECT_EQ(linhas[3].valorDeb, QStringLiteral("50.00"));
    EXPECT_EQ(linhas[3].nome, QStringLiteral("Centro 10"));
    EXPECT_EQ(linhas[4].valorDeb, QStringLiteral("49.99"));
    EXPECT_EQ(linhas[4].tpcc.toInt(), 11);
}

TEST_P(CriticaLancamentosTest, FamiliasDeRegrasEJanelasDoPeriodo)
{
    // A fault in January, one in March, one after the period.
    const auto k = lancaSemValidar({lanc(15, 99, kVendas, "1,00"), entry(1, QDate(2024, 3, 31), 99, kVendas, "1,00"),
                                    entry(1, QDate(2024, 4, 1), 99, kVendas, "1,00"), lanc(20, kBanco, kVendas, "1,00")});
    ClientDataSet ds;
    ASSERT_TRUE(mgr->GetCriticaAnalitica(opcoes(0), ds));
    // k[1] lies on the last day of the period and k[2] on the day after, so the end date is
    // included and nothing beyond it. k[3] has no account fault and is absent as well.
    EXPECT_EQ(regras(ds), (std::vector<Regra>{{4, k[0]}, {4, k[1]}}));
    // The reported rows carry the entry's texts.
    ds.First();
    EXPECT_EQ(ds.FN("PRCOMPLEMENTO").AsString(), QStringLiteral("Teste"));
    EXPECT_EQ(ds.FN("PRDATA").AsDate(), QDate(2024, 1, 15));
    EXPECT_EQ(valor(ds.FN("BDVALOR")), QStringLiteral("1.00"));
    // The same dataset is used again, so each call has to replace the rows of the one before.
    ASSERT_TRUE(mgr->GetCriticaAnalitica(opcoes(2), ds));
    EXPECT_EQ(regras(ds), (std::vector<Regra>{{18, k[3]}}));
    // Not a rural producer: the book's rules do not apply.
    auto o = opcoes(2);
    o.produtorRural = false;
    // The return value tells whether there is anything to report. k[3] still has no book row, but
    // with the producer's rules as the only ones asked for and the producer mark off, the answer
    // is false.
    EXPECT_FALSE(mgr->GetCriticaAnalitica(o, ds));
    // The key range and a period whose first entry lies after its end.
    o = opcoes(0);
    // A lower limit without an upper one. It removes k[0], while k[2] stays out because of its
    // date.
    o.chaveInicial = QString::number(k[1]);
    ASSERT_TRUE(mgr->GetCriticaAnalitica(o, ds));
    EXPECT_EQ(regras(ds), (std::vector<Regra>{{4, k[1]}}));
    o = opcoes(0);
    // All four entries lie before May, so this window is empty.
    o.dataInicial = QDate(2024, 5, 1);
    o.dataFinal = QDate(2024, 5, 31);
    EXPECT_FALSE(mgr->GetCriticaAnalitica(o, ds));
}

// An entry whose date was lost (a row damaged outside the system, possible
// only where the column takes nulls) lies in no month: it is reported once,
// in the first window, not in every one.
TEST_P(CriticaLancamentosTest, LancamentoSemDataUmaVezSo)
{
    if (!isPostgreSQL())
        GTEST_SKIP() << "a data de um lançamento nunca é nula nesta base";
    const auto k = lancaSemValidar({lanc(15, kCaixa, kVendas, "1,00"), lanc(16, kCaixa, kVendas, "2,00")});
    // The constraint has to go before the update below can store a null date.
    Sql::exec(conn(), QStringLiteral("ALTER TABLE ZORV_EMPRESAS_TLAN ALTER COLUMN BDDATA DROP NOT NULL"));
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDDATA = NULL WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {k[0]});
    ClientDataSet ds;
    // The result is kept and only asserted once the date is back. ASSERT_TRUE leaves the test when
    // it fails, and an early exit would skip the update that restores the row.
    const bool tem = mgr->GetCriticaAnalitica(opcoes(0), ds);
    // The date back, so the kept balances still agree with the entries.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDDATA = '2024-01-15' WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
              {k[0]});
    ASSERT_TRUE(tem);
    // The second entry, which has a date, shows that sound rows beside the damaged one are not
    // reported.
    EXPECT_EQ(regras(ds), (std::vector<Regra>{{1, k[0]}}));
}

// TEST_P cases run only when they are instantiated, and that is done per fixture class.
// CriticaNormalTest, which derives from this one, therefore has its own line at the end.
ZORV_ON_EACH_BACKEND(CriticaLancamentosTest);

// Calls the rules directly on a row built in memory, without a database, so null keys and other
// values that a table might not accept can be tried.
TEST(CriticaLancamentosRegras, DataContabilizacaoEChaveInvalidas)
{
    // Accounts are looked up by chart and account number. The pairs (10, 11) and (10, 41) match
    // the plan, debit and credit set on the row below; without them the row would already have
    // account faults.
    QHash<QPair<int, int>, TLancamentoMGR::ContaCritica> contas;
    contas.insert(qMakePair(10, 11), TLancamentoMGR::ContaCritica{});
    contas.insert(qMakePair(10, 41), TLancamentoMGR::ContaCritica{});
    const QSet<QPair<int, int>> historicos;
    TLancamentoMGR::LinhaCritica l;
    l.chave = 5;
    l.data = QDate(2024, 1, 2);
    l.valor = QVariant::fromValue(R("1,00"));
    l.debito = 11;
    l.credito = 41;
    l.plano = 10;
    l.complemento = QStringLiteral("x");
    l.contabilizacao = 0;
    // The starting row must break no rule, or the codes found in the cases below could not be put
    // down to the one change each case makes.
    EXPECT_TRUE(TLancamentoMGR::RegrasLancamento(l, contas, historicos, false).empty());
    const struct {
        const char *nome;
        // A plain function pointer is enough because the lambdas capture nothing. Each changes the
        // row it is handed.
        void (*muda)(TLancamentoMGR::LinhaCritica &);
        std::vector<int> codigos;
    } casos[] = {
        {"chave nula", [](TLancamentoMGR::LinhaCritica &x) { x.chave = QVariant(); }, {0}},
        {"chave zero", [](TLancamentoMGR::LinhaCritica &x) { x.chave = 0; }, {0}},
        {"sem data", [](TLancamentoMGR::LinhaCritica &x) { x.data = QVariant(); }, {1}},
        {"valor nulo", [](TLancamentoMGR::LinhaCritica &x) { x.valor = QVariant(); }, {2}},
        {"livro nulo", [](TLancamentoMGR::LinhaCritica &x) { x.contabilizacao = QVariant(); }, {25}},
        {"livro 3", [](TLancamentoMGR::LinhaCritica &x) { x.contabilizacao = -1; }, {25}},
        {"sem data e livro", [](TLancamentoMGR::LinhaCritica &x) {
             // Two faults in one row give both codes, in ascending order. The comparison is
             // between vectors, so the order counts.
             x.data = QVariant();
             x.contabilizacao = 7;
         }, {1, 25}},
    };
    for (const auto &caso : casos) {
        // Works on a copy, so that the change made by one case does not reach the next.
        TLancamentoMGR::LinhaCritica x = l;
        caso.muda(x);
        EXPECT_EQ(TLancamentoMGR::RegrasLancamento(x, contas, historicos, false), caso.codigos) << caso.nome;
    }
    // Codes run up to 25. A number outside the range, such as 26 or -1, gives an empty text and
    // not a failure.
    EXPECT_EQ(TLancamentoMGR::DescricaoErroLancamento(25), QStringLiteral("Lançamento com tipo de contabilização inválido"));
    EXPECT_EQ(TLancamentoMGR::DescricaoErroLancamento(0), QStringLiteral("Chave inválida"));
    EXPECT_TRUE(TLancamentoMGR::DescricaoErroLancamento(26).isEmpty());
    EXPECT_TRUE(TLancamentoMGR::DescricaoErroLancamento(-1).isEmpty());
}

// The three calls isolate the arguments: with only the third and the last flag set, 21 and 24
// remain of the six codes. The text "..-" has punctuation but no digit, while "1" raises nothing,
// so the length of the number is not checked here.
TEST(CriticaLancamentosRural, InconsistenciasDoLivroCaixa)
{
    EXPECT_TRUE(TZORV_EMPRESAS_TLPRMGR::GetInconsistencia(1, false, false, QStringLiteral("123.456.789-09"), false, false)
                    .empty());
    EXPECT_EQ(TZORV_EMPRESAS_TLPRMGR::GetInconsistencia(0, true, true, QStringLiteral("..-"), true, true),
              (std::set<int>{19, 20, 21, 22, 23, 24}));
    EXPECT_EQ(TZORV_EMPRESAS_TLPRMGR::GetInconsistencia(2, false, true, QStringLiteral("1"), false, true),
              (std::set<int>{21, 24}));
}

// --- the Normal listing ---------------------------------------------------------------------------

std::vector<std::vector<QVariant>> linhasFonte(ReportDataSource &f)
{
    std::vector<std::vector<QVariant>> out;
    // Rewinding first lets a source be read more than once, which the test of the two passes
    // relies on.
    f.rewind();
    std::vector<QVariant> row;
    while (f.next(row))
        out.push_back(row);
    return out;
}

// Finds a column by name without regard to case. It returns -1 for an unknown name, and callers
// use the result as an index straight away, so the field has to exist.
int campoFonte(ReportDataSource &f, const char *nome)
{
    const auto campos = f.fields();
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (campos[i].name.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Posts a small, sound January on top of the faulty fixture's accounts. chaves keeps the keys in
// the order a to f, so k[0] to k[5] in the tests stand for those six entries.
class CriticaNormalTest : public CriticaLancamentosTest {
protected:
    void SetUp() override
    {
        CriticaLancamentosTest::SetUp();
        // 02/01: balanced; 03/01: a debit alone (differs by 70,00); 04/01:
        // balanced; 05/01 corporate book; company 2 on 03/01.
        Lancamento a = lanc(2, kCaixa, kVendas, "100,00");
        a.loteTexto = QStringLiteral("B");
        Lancamento b = lanc(3, kCaixa, 0, "70,00");
        b.loteTexto = QStringLiteral("A");
        Lancamento c = lanc(3, kAluguel, kCaixa, "30,00");
        c.loteTexto = QStringLiteral("A");
        Lancamento d = lanc(4, kBanco, kCaixa, "5,50");
        Lancamento e = lanc(5, kAluguel, kBanco, "8,00");
        // Puts this entry in another book, so a listing restricted to book 1 leaves it out while
        // 99 takes in both.
        e.contabilizacao = 2;
        Lancamento f = entry(2, QDate(2024, 1, 3), kCaixa, kVendas, "1,00");
        std::vector<Lancamento> ls{a, b, c, d, e, f};
        // Posted with the default options, unlike the entries of lancaSemValidar. LancarLote fills
        // in the keys that the loop below collects.
        mgr->LancarLote(ls);
        for (const Lancamento &l : ls)
            chaves.push_back(l.chave);
    }

    // Varies only the order, the days, the book, the companies and the batch range, and fixes the
    // other arguments and the month. An empty vector also stands for a listing that returned
    // false.
    std::vector<qint64> chavesFonte(int ordem, const QList<QDate> *dias = nullptr, int livro = 99,
                                    const QString &filiais = QStringLiteral("1"), const QString &loteIni = QString(),
                                    const QString &loteFim = QString())
    {
        if (!mgr->GetRelatorioCriticaLanc(filiais, QDate(2024, 1, 1), QDate(2024, 1, 31), QString(), QString(), loteIni,
                                          loteFim, QString(), QString(), QString(), ordem, 1, 0, 0, 0, 0, dias, 1,
                                          QStringLiteral("Todos"), livro, true, 0))
            return {};
        // The source is fetched after the listing call has returned true, since that call is what
        // prepares it.
        ReportDataSource &f = *mgr->FonteCriticaLancamentos();
        const int iChave = campoFonte(f, "prchave");
        std::vector<qint64> out;
        for (const auto &r : linhasFonte(f))
            out.push_back(r[std::size_t(iChave)].toLongLong());
        return out;
    }

    std::vector<qint64> chaves;
};

TEST_P(CriticaNormalTest, OrdensLivrosLotesEDiasComDiferenca)
{
    // Two rows at a time: every order crosses block boundaries.
    const int blocoAnterior = TLancamentoMGR::FBlocoCritica;
    TLancamentoMGR::FBlocoCritica = 2;
    // The block size is a static member shared with other tests. The destructor puts the old value
    // back even when an ASSERT leaves the test early.
    struct Restaura {
        int b;
        ~Restaura() { TLancamentoMGR::FBlocoCritica = b; }
    } restaura{blocoAnterior};
    const auto &k = chaves;
    EXPECT_EQ(chavesFonte(0), (std::vector<qint64>{k[0], k[1], k[2], k[3], k[4]}));
    // k[5] belongs to company 2 and is dated 3 January. It comes after k[1] and k[2] of that day
    // and before k[3] of the 4th, so the date ranks above the company.
    EXPECT_EQ(chavesFonte(1, nullptr, 99, QStringLiteral("1,2")),
              (std::vector<qint64>{k[0], k[1], k[2], k[5], k[3], k[4]}));
    // Batch order: entries without a batch first.
    EXPECT_EQ(chavesFonte(2), (std::vector<qint64>{k[3], k[4], k[1], k[2], k[0]}));
    EXPECT_EQ(chavesFonte(0, nullptr, 1), (std::vector<qint64>{k[0], k[1], k[2], k[3]}));
    // A first batch without a last one selects that batch alone: k[0], in batch B, stays out.
    EXPECT_EQ(chavesFonte(0, nullptr, 99, QStringLiteral("1"), QStringLiteral("A")), (std::vector<qint64>{k[1], k[2]}));

    // The days whose debits and credits differ, from the differences routine.
    const ResultRows dif = StoredProcedures::call(TLancamentoMGR::ProcedimentoDiferencas(), conn(),
                                                  {QStringLiteral("1"), QStringLiteral("01/01/2024"),
                                                   QStringLiteral("01/31/2024"), 99, 1, 0});
    QList<QDate> dias;
    for (int i = 0; i < dif.size(); ++i)
        dias << dif.value(i, QStringLiteral("PRDATA")).toDate();
    // On 3 January the debits are 70,00 + 30,00 = 100,00 and the credits 30,00. On the other days
    // each entry has both sides and balances by itself.
    ASSERT_EQ(dias, (QList<QDate>{QDate(2024, 1, 3)}));
    EXPECT_EQ(chavesFonte(1, &dias), (std::vector<qint64>{k[1], k[2]}));
    // An empty list is not the same as a null pointer: null means no filter by day, while an empty
    // list allows no day and gives no rows.
    const QList<QDate> nenhum;
    EXPECT_TRUE(chavesFonte(1, &nenhum).empty());
}

TEST_P(CriticaNormalTest, LinhasTrazemValoresPorLadoEChavesDeGrupo)
{
    ASSERT_TRUE(mgr->GetRelatorioCriticaLanc(QStringLiteral("1"), QDate(2024, 1, 3), QDate(2024, 1, 3), QString(),
                                             QString(), QString(), QString(), QString(), QString(), QString(), 1, 1, 1,
                                             0, 0, 0, nullptr, 1, QString(), 99, true, 0));
    ReportDataSource &f = *mgr->FonteCriticaLancamentos();
    const auto linhas = linhasFonte(f);
    ASSERT_EQ(linhas.size(), 2u);
    // Reads a value by row and field name through campoFonte, so the name has to be one the source
    // has.
    const auto v = [&](std::size_t r, const char *campo) { return linhas[r][std::size_t(campoFonte(f, campo))]; };
    EXPECT_EQ(v(0, "prvalor_debito").value<Currency>(), R("70,00"));
    // A null variant also converts to a default Currency, so this accepts either null or zero on
    // the empty side.
    EXPECT_EQ(v(0, "prvalor_credito").value<Currency>(), Currency());
    EXPECT_EQ(v(1, "prvalor_credito").value<Currency>(), R("30,00"));
    // The group keys are integers that sort like dates: 2024 * 10000 + 1 * 100 + 3 = 20240103 for
    // the day, and 2024 * 100 + 1 = 202401 for the month.
    EXPECT_EQ(v(0, "prdia").toInt(), 20240103);
    EXPECT_EQ(v(0, "prmes").toInt(), 202401);
    EXPECT_EQ(v(1, "prlote").toString(), QStringLiteral("A"));
    // Read twice (the page count pass, then the print): the same rows.
    EXPECT_EQ(linhasFonte(f).size(), 2u);
    // Without "Imprimir lançamentos sem transação" nothing outside a transaction comes.
    EXPECT_FALSE(mgr->GetRelatorioCriticaLanc(QStringLiteral("1"), QDate(2024, 1, 1), QDate(2024, 1, 31), QString(),
                                              QString(), QString(), QString(), QString(), QString(), QString(), 1, 1,
                                              0, 0, 0, 0, nullptr, 0, QString(), 99, true, 0));
    // A range text that is not a number ends in an exception, unlike a listing without rows, which
    // returns false.
    EXPECT_THROW(mgr->GetRelatorioCriticaLanc(QStringLiteral("1"), QDate(2024, 1, 1), QDate(2024, 1, 31),
                                              QStringLiteral("1 or 1=1"), QString(), QString(), QString(), QString(),
                                              QString(), QString(), 1, 1, 0, 0, 0, 0, nullptr, 1, QString(), 99, true,
                                              0),
                 ELancamento);
}

TEST_P(CriticaNormalTest, TotaisPorEmpresaConferemComAsSomas)
{
    // Has to come before the first call below, which reaches the procedure by its name.
    TLancamentoMGR::RegistraProcedimentoTotaisCritica();
    // Varies only the batch range, the book and the days. The dates go in as text with the month
    // first, as 01/31/2024 shows.
    const auto totais = [&](const QVariant &faixa, int livro, const QVariant &dias) {
        return StoredProcedures::call(TLancamentoMGR::ProcedimentoTotaisCritica(), conn(),
                                      {QStringLiteral("1,2"), QStringLiteral("01/01/2024"), QStringLiteral("01/31/2024"),
                                       faixa, 202401, livro, 0, 0, QStringLiteral("1"), dias});
    };
    // Null variants for the range and the days mean no restriction. The answer has one row per
    // company, company 1 first.
    ResultRows r = totais(QVariant(), 99, QVariant());
    ASSERT_EQ(r.size(), 2);
    const auto dinheiro = [&](int linha, const char *col) { return r.value(linha, QLatin1String(col)).value<Currency>(); };
    // Company 1: 100 + 70 + 30 + 5,50 + 8 = 213,50; debits all five, credits four (70,00 has none).
    EXPECT_EQ(r.value(0, QStringLiteral("BDCODEMP")).toInt(), 1);
    EXPECT_EQ(r.value(0, QStringLiteral("BDQTDLINHA")).toInt(), 5);
    EXPECT_EQ(dinheiro(0, "BDVALLINHA"), R("213,50"));
    EXPECT_EQ(r.value(0, QStringLiteral("BDQTDDEB")).toInt(), 5);
    EXPECT_EQ(dinheiro(0, "BDVALDEB"), R("213,50"));
    EXPECT_EQ(r.value(0, QStringLiteral("BDQTDCRE")).toInt(), 4);
    EXPECT_EQ(dinheiro(0, "BDVALCRE"), R("143,50"));
    // The general figures add both sides, 5 + 4 = 9 entries and 213,50 + 143,50 = 357,00, while
    // the difference subtracts them, 213,50 - 143,50 = 70,00.
    EXPECT_EQ(r.value(0, QStringLiteral("BDQTDGERAL")).toInt(), 9);
    EXPECT_EQ(dinheiro(0, "BDVALGERAL"), R("357,00"));
    EXPECT_EQ(dinheiro(0, "BDDIF"), R("70,00"));
    EXPECT_EQ(dinheiro(1, "BDVALLINHA"), R("1,00"));
    EXPECT_EQ(dinheiro(1, "BDDIF"), Currency());
    // The fiscal book leaves the corporate entry out; a batch range and the
    // days with differences narrow it further.
    r = totais(QVariant(), 1, QVariant());
    // 213,50 less the 8,00 of the corporate entry.
    EXPECT_EQ(dinheiro(0, "BDVALLINHA"), R("205,50"));
    r = totais(QVariantMap{{QStringLiteral("loteInicial"), QStringLiteral("A")}}, 99, QVariant());
    // Batch A holds the entries of 70,00 and 30,00; the 100,00 of batch B and the entries without
    // a batch are left out.
    EXPECT_EQ(dinheiro(0, "BDVALLINHA"), R("100,00"));
    r = totais(QVariant(), 99, QVariantList{QDate(2024, 1, 3)});
    // Both companies still have a row, since company 2's only entry is also dated 3 January.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(dinheiro(0, "BDVALLINHA"), R("100,00"));
    // Within that day company 1 has debits of 100,00 and credits of 30,00.
    EXPECT_EQ(dinheiro(0, "BDDIF"), R("70,00"));
}

ZORV_ON_EACH_BACKEND(CriticaNormalTest);

} // namespace
} // namespace zorv::test
