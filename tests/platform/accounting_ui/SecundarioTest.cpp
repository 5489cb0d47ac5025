// Secondary charts against a hand-worked company (chart 10 of the
// entry-store fixture, company 1, fiscal book):
//
//   key date        debit         credit        value
//   E1  2024-01-10  Caixa 11      Vendas 41     1000,00
//   E2  2024-01-15  Banco 12      Caixa 11       400,00
//   E3  2024-02-05  Aluguel 51    Banco 12       150,00
//   E4  2024-02-10  Clientes 13   Vendas 41      300,00
//   E5  2024-02-20  Caixa 11      Clientes 13    100,00
//
// Secondary chart 7 ("Gerencial"), company 1 mapped onto it:
//
//   code  class.  kind       mapped from
//   100   1       synthetic
//   110   1.1     analytic   Caixa 11, Banco 12
//   120   1.2     analytic   (nothing: Clientes 13 is left unmapped)
//   130   1.3     analytic   Salários 52; valid 2015 to 2020 only
//   200   2       synthetic
//   210   2.1     analytic   Vendas 41
//   220   2.2     analytic   Aluguel 51
//
// Chart 8 also has an account 110, to tell the charts apart in look-ups.

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TPLANOS_TPLA_SECUNDARIOMGR.h"
#include "platform/accounting/TZORV_PREPARACAO_TPLA_SECUNDARIOMGR.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

namespace zorv::test {
namespace {

// SetUp writes this chart's rows with a literal 7, so a new value here needs the same change in
// its SQL and in the contas table.
constexpr int kSec = 7;


// The scripted dialogs for one test, whatever way it ends.
struct Dialogos {
    // Borrowed pointer to the scripted service, kept because ownership moves to setDialogService.
    // It is valid only while this object lives.
    ScriptedDialogs *sd = nullptr;
    std::unique_ptr<DialogService> anterior;
    Dialogos()
    {
        auto d = std::make_unique<ScriptedDialogs>();
        sd = d.get();
        anterior = setDialogService(std::move(d));
    }
    // Puts the earlier service back even when a failed ASSERT leaves the test early, so scripted
    // answers cannot leak into the next test.
    ~Dialogos() { setDialogService(std::move(anterior)); }
};

class SecundarioTest : public EntriesTest {
protected:
    // Builds the state in dependency order: entries, then secondary charts and their accounts,
    // then the mapping, which refers to both. The two managers share the test's connection.
    void SetUp() override
    {
        EntriesTest::SetUp();
        Connection &c = conn();
        e1 = lanca(QDate(2024, 1, 10), kCaixa, kVendas, "1000.00");
        e2 = lanca(QDate(2024, 1, 15), kBanco, kCaixa, "400.00");
        e3 = lanca(QDate(2024, 2, 5), kAluguel, kBanco, "150.00");
        e4 = lanca(QDate(2024, 2, 10), kClientes, kVendas, "300.00");
        e5 = lanca(QDate(2024, 2, 20), kCaixa, kClientes, "100.00");

        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_SECUNDARIO (BDCODPLAPADRAO_SEC, BDNOME, BDTIPO) VALUES (7, 'Gerencial', 3)"));
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_SECUNDARIO (BDCODPLAPADRAO_SEC, BDNOME) VALUES (8, 'Outro')"));
        // Only account 130 has a unique classification and a validity range, so it alone exercises
        // those two rules; an empty {} is stored as null. Account 110 appears in both charts with
        // different names and classifications, so a look-up that ignores the chart gives a visibly
        // wrong answer.
        const struct {
            int plano, code;
            const char *cl, *unica, *nome;
            int tipo;
            QVariant ini, fim;
        } contas[] = {
            {7, 100, "1", nullptr, "Ativo", 0, {}, {}},
            {7, 110, "1.1", nullptr, "Disponível", 1, {}, {}},
            {7, 120, "1.2", nullptr, "Recebíveis", 1, {}, {}},
            {7, 130, "1.3", "1.3/2015", "Pessoal", 1, 2015, 2020},
            {7, 200, "2", nullptr, "Resultado", 0, {}, {}},
            {7, 210, "2.1", nullptr, "Receitas", 1, {}, {}},
            {7, 220, "2.2", nullptr, "Despesas", 1, {}, {}},
            {8, 110, "9.9", nullptr, "Conta do outro plano", 1, {}, {}},
        };
        for (const auto &k : contas)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO PLANOS_TPLA_SECUNDARIO (BDCODPLAPADRAO_SEC, BDCODTPLA, BDCTALON, "
                                     "BDCTALON_UNICO, BDNOMCTA, BDTIPCTA, BDANOINIVALCOSIF, BDANOFIMVALCOSIF) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {k.plano, k.code, QString::fromUtf8(k.cl), k.unica ? QVariant(QString::fromUtf8(k.unica)) : QVariant(),
                       QString::fromUtf8(k.nome), k.tipo, k.ini, k.fim});
        prep = std::make_unique<TZORV_PREPARACAO_TPLA_SECUNDARIOMGR>(nullptr, QString(), QString());
        prep->SetConnection(&c);
        // The mapping is written through the manager under test, not by SQL. Clientes is left out
        // on purpose: most tests below depend on it having movement but no secondary account.
        // Salários is mapped but has no entries, which makes it useful for the validity cases.
        for (const auto &[conta, sec] : {std::pair{kCaixa, 110}, std::pair{kBanco, 110}, std::pair{kVendas, 210},
                                        std::pair{kAluguel, 220}, std::pair{kSalarios, 130}})
            prep->Save(1, 10, kSec, conta, sec);
        razao = std::make_unique<TContasPlanosMGR>(nullptr, QString(), QString());
        razao->SetConnection(&c);
    }
    void TearDown() override
    {
        // Both managers hold a pointer to the test's connection, so they go before the base
        // fixture takes it down.
        razao.reset();
        prep.reset();
        EntriesTest::TearDown();
    }

    // Posts one entry for company 1 and returns its key. The "1,00" given to entry() is a
    // placeholder, overwritten at once by v, which is written with a decimal point.
    qint64 lanca(const QDate &d, int deb, int cre, const char *v)
    {
        Lancamento l = entry(1, d, deb, cre, "1,00", 0);
        l.valor = D(v);
        return mgr->Lancar(l);
    }

    // Ledger parameters for company 1 read through the secondary chart. The account range
    // therefore holds secondary codes such as 110, not codes of chart 10, and 0 to 0 asks for the
    // whole chart.
    static RazaoParametros params(int ctaIni, int ctaFin, QDate ini, QDate fin)
    {
        RazaoParametros p;
        p.empresas = QStringLiteral("1");
        p.contaInicial = ctaIni;
        p.contaFinal = ctaFin;
        p.dataInicial = ini;
        p.dataFinal = fin;
        p.empresa = 1;
        p.planoSecundario = kSec;
        return p;
    }

    // Ledger rows as "account ordsaldo key debit credit balance D/C".
    QStringList linhasRazao()
    {
        QStringList out;
        for (razao->First(); !razao->EOF(); razao->Next())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(razao->FN("BDCONTA").AsInteger())
                       .arg(razao->FN("BDORDSALDO").AsInteger())
                       .arg(razao->FN("BDCHAVE").AsInteger())
                       .arg(valor(razao->FN("BDDEBITO")), valor(razao->FN("BDCREDITO")), valor(razao->FN("BDSALDO")),
                            razao->FN("BDDC").AsString());
        return out;
    }

    // Takes the account from the opening rows (BDORDSALDO 0), one for each ledger, so the list
    // shows which ledgers exist and in what order, whatever number of entries they have.
    QStringList ledgers()
    {
        QStringList out;
        for (razao->First(); !razao->EOF(); razao->Next())
            if (razao->FN("BDORDSALDO").AsInteger() == 0)
                out << QString::number(razao->FN("BDCONTA").AsInteger());
        return out;
    }

    // First-quarter trial balance of the main chart 10, the input that secundario() regroups. With
    // todasContas, accounts without movement are asked for too.
    BalanceteParametros trimestre(bool todasContas = false)
    {
        BalanceteParametros p;
        p.empresas = QStringLiteral("1");
        p.dataInicial = QDate(2024, 1, 1);
        p.dataFinal = QDate(2024, 3, 31);
        p.niveis = QStringLiteral("9999");
        p.todasContas = todasContas;
        p.plano = 10;
        p.empresa = 1;
        return p;
    }

    // Regroups the trial balance that razao already holds, so each call here comes after a
    // getBalancete on the same object. The last date matches the end of trimestre(). With
    // silencioso true, unmapped accounts are dropped without a question.
    bool secundario(const QString &clIni = {}, const QString &clFin = {}, const QString &niveis = {}, bool silencioso = true)
    {
        return razao->getBalanceteSecundario(0, 1, 10, kSec, clIni, clFin, niveis, QString(), silencioso, nullptr, false,
                                             false, QDate(2024, 3, 31));
    }

    // Trial-balance rows as "class. kind level previous debits credits current D/C".
    QStringList linhasBalancete()
    {
        QStringList out;
        ClientDataSet &ds = razao->DataSet();
        for (ds.First(); !ds.EOF(); ds.Next())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                       .arg(ds.FN("BDCTALON").AsString())
                       .arg(ds.FN("BDTIPCTA").AsInteger())
                       .arg(ds.FN("BDNIVEL").AsInteger())
                       .arg(valor(ds.FN("BDSALDO_ANTERIOR")), valor(ds.FN("BDSALDO_DEB")), valor(ds.FN("BDSALDO_CRE")),
                            valor(ds.FN("BDSALDO_ATUAL")), ds.FN("BDDC_ATUAL").AsString());
        return out;
    }

    // Keys are given by Lancar, so the expected ledger rows are built from these instead of from
    // fixed numbers.
    qint64 e1 = 0, e2 = 0, e3 = 0, e4 = 0, e5 = 0;
    std::unique_ptr<TZORV_PREPARACAO_TPLA_SECUNDARIOMGR> prep;
    std::unique_ptr<TContasPlanosMGR> razao;
};

TEST_P(SecundarioTest, PlanoSecundarioConsultas)
{
    QObject *dono = razao.get();   // its connection is the test's
    // Chart 7 was stored with type 3; chart 99 does not exist and gives 0 rather than an error.
    EXPECT_EQ(TPLANOS_TPLA_SECUNDARIOMGR::GetTipoPlano(dono, kSec), 3);
    EXPECT_EQ(TPLANOS_TPLA_SECUNDARIOMGR::GetTipoPlano(dono, 99), 0);
    EXPECT_EQ(TPLANOS_TPLA_SECUNDARIOMGR::GetFirstConta(dono, kSec, false), 100);
    // The flag picks the other end of the chart: 220 instead of 100. Codes and classifications
    // sort alike in chart 7, so this does not tell which of the two decides.
    EXPECT_EQ(TPLANOS_TPLA_SECUNDARIOMGR::GetFirstConta(dono, kSec, true), 220);
    EXPECT_EQ(TPLANOS_TPLA_SECUNDARIOMGR::GetFirstConta(dono, 99, false), 0);

    // The field name is accepted in lower case too, and the next look-up finds the same code 110
    // in chart 8 with its own classification.
    EXPECT_EQ(TPLANOS_TPLA_SECUNDARIOMGR::GetRetornaCampo(dono, kSec, 110, QStringLiteral("bdctalon")).toString(), "1.1");
    EXPECT_EQ(TPLANOS_TPLA_SECUNDARIOMGR::GetRetornaCampo(dono, 8, 110, QStringLiteral("BDCTALON")).toString(), "9.9");
    EXPECT_EQ(TPLANOS_TPLA_SECUNDARIOMGR::GetRetornaCampo(dono, kSec, 110, QStringLiteral("BDTIPCTA")).toInt(), 1);
    // The unique classification stands for the classification when empty.
    EXPECT_EQ(TPLANOS_TPLA_SECUNDARIOMGR::GetRetornaCampo(dono, kSec, 110, QStringLiteral("BDCTALON_UNICO")).toString(), "1.1");
    EXPECT_EQ(TPLANOS_TPLA_SECUNDARIOMGR::GetRetornaCampo(dono, kSec, 130, QStringLiteral("BDCTALON_UNICO")).toString(),
              "1.3/2015");
    // An unknown account gives a null value, while a field argument that is more than a column
    // name raises EDatabase.
    EXPECT_TRUE(TPLANOS_TPLA_SECUNDARIOMGR::GetRetornaCampo(dono, kSec, 999, QStringLiteral("BDNOMCTA")).isNull());
    EXPECT_THROW(TPLANOS_TPLA_SECUNDARIOMGR::GetRetornaCampo(dono, kSec, 110, QStringLiteral("BDNOMCTA FROM TUSUARIO --")),
                 EDatabase);

    // Validity of a regulator's account in a year.
    const struct {
        QVariant ini, fim;
        int ano;
        bool valida;
    } casos[] = {{{}, {}, 2024, true},   {2015, 2020, 2019, true}, {2015, 2020, 2024, false},
                 {2015, 2020, 2014, false}, {2015, {}, 2030, true}, {2015, 2010, 2015, true}};
    for (const auto &k : casos)
        EXPECT_EQ(TPLANOS_TPLA_SECUNDARIOMGR::ValidaNoAno(k.ini, k.fim, k.ano), k.valida)
            << k.ini.toInt() << "-" << k.fim.toInt() << " in " << k.ano;

    TPLANOS_TPLA_SECUNDARIOMGR contas(nullptr, QString(), QString());
    contas.SetConnection(&conn());
    ASSERT_TRUE(contas.SelectContas(kSec, 2024));
    QStringList cls;
    for (; !contas.EOF(); contas.Next())
        cls << contas.FN("BDCTALON").AsString();
    // 1.3 is missing because it ended in 2020, and chart 8's 9.9 does not appear.
    EXPECT_EQ(cls, QStringList({"1", "1.1", "1.2", "2", "2.1", "2.2"}));
}

TEST_P(SecundarioTest, SelectConfiguracaoListaContasSemPreparacao)
{
    // Writes each row as "account>secondary account". A missing mapping is null and prints as
    // nothing, so "13>" means Clientes has none.
    auto lista = [&] {
        QStringList out;
        for (prep->First(); !prep->EOF(); prep->Next())
            out << QStringLiteral("%1>%2").arg(prep->FN("BDCODTPLA").AsInteger()).arg(prep->FN("BDCODTPLA_SEC").AsVariant().toString());
        return out;
    };
    // Only the accounts with movement or balance and no secondary account.
    ASSERT_TRUE(prep->SelectConfiguracao(1, 10, kSec, true, 0));
    // Account 21 is unmapped as well, but it has no entries, so only Clientes is listed.
    EXPECT_EQ(lista(), QStringList({"13>"}));
    prep->First();
    EXPECT_EQ(prep->FN("BDCODEMP").AsInteger(), 1);
    EXPECT_EQ(prep->FN("BDCODPLAPADRAO_SEC").AsInteger(), kSec);
    // This is the classification of Clientes in the main chart; the secondary one would be empty
    // here.
    EXPECT_EQ(prep->FN("BDCTALON").AsString(), QStringLiteral("1.1.02"));

    // Every analytic account with its mapping; a secondary account out of
    // its validity in the base year counts as none.
    ASSERT_TRUE(prep->SelectConfiguracao(1, 10, kSec, false, 2024));
    // Account 52 is mapped to 130, yet shows none: 130 ended in 2020 and the base year is 2024.
    // The mapping itself is still stored, as the 2019 run shows.
    EXPECT_EQ(lista(), QStringList({"11>110", "12>110", "13>", "21>", "41>210", "51>220", "52>"}));
    ASSERT_TRUE(prep->SelectConfiguracao(1, 10, kSec, false, 2019));
    // The last row is account 52, which now has its secondary account because 2019 lies within
    // 2015 to 2020.
    prep->Last();
    EXPECT_EQ(prep->FN("BDCODTPLA_SEC").AsInteger(), 130);
    EXPECT_EQ(prep->FN("BDNOMCTA_SEC").AsString(), QStringLiteral("Pessoal"));

    // Mapping the account empties the list; another company has its own.
    prep->Save(1, 10, kSec, kClientes, 120);
    // False here means that the list is empty, not that the query failed: Clientes was the only
    // account left to prepare.
    EXPECT_FALSE(prep->SelectConfiguracao(1, 10, kSec, true, 0));
    EXPECT_EQ(TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::GetContaSecundaria(razao.get(), 1, 10, kSec, kClientes), 120);
    // Saving again replaces the earlier mapping instead of adding a second one, and saving 0 takes
    // it away.
    prep->Save(1, 10, kSec, kClientes, 110);
    EXPECT_EQ(TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::GetContaSecundaria(razao.get(), 1, 10, kSec, kClientes), 110);
    prep->Save(1, 10, kSec, kClientes, 0);
    EXPECT_EQ(TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::GetContaSecundaria(razao.get(), 1, 10, kSec, kClientes), 0);
    ASSERT_TRUE(prep->SelectConfiguracao(2, 10, kSec, false, 0));
    // Company 2 has no mapping of its own, so all seven accounts come back blank although company
    // 1 has mapped five of them.
    EXPECT_EQ(lista(), QStringList({"11>", "12>", "13>", "21>", "41>", "51>", "52>"}));
}

TEST_P(SecundarioTest, RazaoJuntaAsContasDaMesmaContaSecundaria)
{
    // February over Disponível (Caixa and Banco): one ledger, the opening
    // balance of both (Caixa 600 + Banco 400) and the running balance.
    ASSERT_TRUE(razao->getRazao(nullptr, params(110, 110, QDate(2024, 2, 1), QDate(2024, 2, 29))));
    // From 1000, E3 takes 150 out of Banco (850) and E5 puts 100 into Caixa (950). E4 touches
    // neither account and has no row.
    EXPECT_EQ(linhasRazao(), QStringList({"110 0 0   1000.00 D", QStringLiteral("110 1 %1  150.00 850.00 D").arg(e3),
                                          QStringLiteral("110 1 %1 100.00  950.00 D").arg(e5)}));
    razao->First();
    EXPECT_EQ(razao->FN("BDCLASSIFICACAO").AsString(), QStringLiteral("1.1"));
    EXPECT_EQ(razao->FN("BDNOME_CONTA").AsString(), QStringLiteral("Disponível"));
    // The totals cover the whole ledger and can be read on its opening row: 1000 + 100 - 150 =
    // 950.
    EXPECT_EQ(razao->FN("BDTOTALDEBITO").AsCurrency(), D("100.00"));
    EXPECT_EQ(razao->FN("BDTOTALCREDITO").AsCurrency(), D("150.00"));
    EXPECT_EQ(razao->FN("BDSALDOFINAL").AsCurrency(), D("950.00"));

    // January: the transfer between the two accounts shows both sides.
    ASSERT_TRUE(razao->getRazao(nullptr, params(110, 110, QDate(2024, 1, 1), QDate(2024, 1, 31))));
    // A zero opening balance has no D or C, hence the space at the end. E2 moves 400 from Caixa to
    // Banco, both under 110, so it shows twice with the debit first: 1400, then back to 1000.
    EXPECT_EQ(linhasRazao(), QStringList({"110 0 0   0.00 ", QStringLiteral("110 1 %1 1000.00  1000.00 D").arg(e1),
                                          QStringLiteral("110 1 %1 400.00  1400.00 D").arg(e2),
                                          QStringLiteral("110 1 %1  400.00 1000.00 D").arg(e2)}));
}

TEST_P(SecundarioTest, RazaoDeixaDeForaAsContasSemPreparacao)
{
    // The whole secondary chart: Clientes (unmapped) has no ledger, and its
    // counterparts go on in theirs. Vendas reads as a credit account.
    ASSERT_TRUE(razao->getRazao(nullptr, params(0, 0, QDate(2024, 2, 1), QDate(2024, 2, 29))));
    // Aluguel had no balance before February, but E3 is enough to give it a ledger.
    EXPECT_EQ(ledgers(), QStringList({"110", "210", "220"}));
    QStringList receitas;
    for (razao->First(); !razao->EOF(); razao->Next())
        if (razao->FN("BDCONTA").AsInteger() == 210)
            receitas << valor(razao->FN("BDSALDO")) + razao->FN("BDDC").AsString();
    // The opening balance is E1's 1000 and E4 adds 300. The balance is shown as a positive amount
    // with C, unlike the signed values of the trial balance.
    EXPECT_EQ(receitas, QStringList({"1000.00C", "1300.00C"}));

    // A synthetic account as range takes the accounts under it.
    ASSERT_TRUE(razao->getRazao(nullptr, params(200, 200, QDate(2024, 2, 1), QDate(2024, 2, 29))));
    // 200 holds no entries itself, so its ledgers are those of 210 and 220, and 200 gets none of
    // its own.
    EXPECT_EQ(ledgers(), QStringList({"210", "220"}));

    // A range of secondary accounts with nothing mapped: no ledger.
    EXPECT_FALSE(razao->getRazao(nullptr, params(120, 120, QDate(2024, 2, 1), QDate(2024, 2, 29))));
    // An account of another chart is not in this one.
    EXPECT_FALSE(razao->getRazao(nullptr, params(999, 999, QDate(2024, 2, 1), QDate(2024, 2, 29))));
}

TEST_P(SecundarioTest, RazaoContasSemMovimentoDoPlanoSecundario)
{
    // March has no entries: Disponível keeps its balance, Receitas too.
    RazaoParametros p = params(0, 0, QDate(2024, 3, 1), QDate(2024, 3, 31));
    // With no entries in the period the normal ledger returns false, even though accounts have
    // balances; those are fetched by the separate call that follows, with the same parameters.
    EXPECT_FALSE(razao->getRazao(nullptr, p));
    ASSERT_TRUE(razao->getContasSemMovimentoRazao(nullptr, p));
    QStringList saldos;
    for (razao->First(); !razao->EOF(); razao->Next())
        saldos << QStringLiteral("%1 %2").arg(razao->FN("BDCONTA").AsInteger()).arg(valor(razao->FN("BDSALDO")));
    // Disponível is 1000 + 100 in Caixa less 400, plus 400 - 150 in Banco, that is 950. The D or C
    // is not part of this text, so Receitas reads 1300.00 without a sign.
    EXPECT_EQ(saldos, QStringList({"110 950.00", "210 1300.00", "220 150.00"}));
}

TEST_P(SecundarioTest, BalanceteReagrupadoNoPlanoSecundario)
{
    // The regrouping works on this result, so the main trial balance has to run first.
    ASSERT_TRUE(razao->getBalancete(nullptr, trimestre()));
    // Debits of 1.1 are Caixa 1100 plus Banco 400, credits Caixa 400 plus Banco 150, leaving 950.
    // Account 2 nets 150 of expense against 1300 of income, giving -1150: here a credit balance is
    // negative as well as marked C.
    ASSERT_TRUE(secundario());
    // Clientes (debits 300, credits 100) is left out; the totals are those
    // of the secondary accounts under each synthetic one.
    EXPECT_EQ(linhasBalancete(), QStringList({"1 0 1 0.00 1500.00 550.00 950.00 D",
                                              "1.1 1 2 0.00 1500.00 550.00 950.00 D",
                                              "2 0 1 0.00 150.00 1300.00 -1150.00 C",
                                              "2.1 1 2 0.00 0.00 1300.00 -1300.00 C",
                                              "2.2 1 2 0.00 150.00 0.00 150.00 D"}));
    ClientDataSet &ds = razao->DataSet();
    ds.First();
    // The second row is 1.1, which stands for two main accounts but carries the code and name of
    // the secondary one.
    ds.Next();
    EXPECT_EQ(ds.FN("BDCODCTA").AsInteger(), 110);
    EXPECT_EQ(ds.FN("BDNOMCTA").AsString(), QStringLiteral("Disponível"));
    EXPECT_EQ(ds.FN("BDCODEMPFILIAL").AsInteger(), 1);
    EXPECT_EQ(ds.FN("BDNATUREZA").AsString(), QStringLiteral("D"));
    // This is the synthetic account 2. It shows the group and the credit nature of Vendas,
    // although the expense account Aluguel is also under it.
    ds.Next();
    EXPECT_EQ(ds.FN("BDGRPCTA").AsInteger(), 3) << "the group of Vendas";
    EXPECT_EQ(ds.FN("BDNATUREZA").AsString(), QStringLiteral("C"));

    // Levels, range by unique classification, all accounts (but the one out
    // of its validity).
    ASSERT_TRUE(razao->getBalancete(nullptr, trimestre()));
    ASSERT_TRUE(secundario(QString(), QString(), QStringLiteral("1")));
    // The niveis text is not the BDNIVEL column: "1" leaves three rows, while "2" below leaves the
    // two synthetic accounts, whose BDNIVEL is 1. Their totals still include the accounts that are
    // not shown.
    EXPECT_EQ(linhasBalancete().size(), 3);
    ASSERT_TRUE(razao->getBalancete(nullptr, trimestre()));
    ASSERT_TRUE(secundario(QString(), QString(), QStringLiteral("2")));
    EXPECT_EQ(linhasBalancete(), QStringList({"1 0 1 0.00 1500.00 550.00 950.00 D", "2 0 1 0.00 150.00 1300.00 -1150.00 C"}));
    ASSERT_TRUE(razao->getBalancete(nullptr, trimestre()));
    ASSERT_TRUE(secundario(QStringLiteral("2"), QStringLiteral("2")));
    // Giving "2" at both ends still returns 2, 2.1 and 2.2, so the upper bound takes in the
    // accounts below it. A plain text comparison would drop 2.1, which sorts after "2".
    EXPECT_EQ(linhasBalancete().size(), 3);
    ASSERT_TRUE(razao->getBalancete(nullptr, trimestre(true)));
    ASSERT_TRUE(secundario());
    QStringList cls;
    ClientDataSet &d = razao->DataSet();
    for (d.First(); !d.EOF(); d.Next())
        cls << d.FN("BDCTALON").AsString();
    // 1.2 now appears although nothing is mapped to it, while 1.3 stays out because the end date
    // is in 2024.
    EXPECT_EQ(cls, QStringList({"1", "1.1", "1.2", "2", "2.1", "2.2"}));
}

TEST_P(SecundarioTest, BalancetePerguntaPelasContasSemPreparacao)
{
    // Declared first so that the real service is restored at any exit. The scripted one keeps
    // every dialog it has shown, and the counts below are therefore running totals.
    Dialogos dialogos;
    ScriptedDialogs *sd = dialogos.sd;
    // No: the unmapped account is left out.
    ASSERT_TRUE(razao->getBalancete(nullptr, trimestre()));
    // The answer has to be queued before the call that asks the question.
    sd->answer(mrNo);
    EXPECT_TRUE(secundario({}, {}, {}, false));
    EXPECT_FALSE(razao->FClicouSimPlanoSecundario);
    // This must be an ASSERT: the next check indexes shown(), and going on after a wrong count
    // could read past its end.
    ASSERT_EQ(sd->shown().size(), 1u);
    EXPECT_TRUE(sd->shown()[0].text.contains(QStringLiteral("não foram preparadas para as contas do plano secundário. "
                                                            "Deseja preparar agora?")))
        << sd->shown()[0].text.toStdString();

    // Yes: the run stops and the mapping screen is asked for (not part of
    // this system: its absence is reported).
    ASSERT_TRUE(razao->getBalancete(nullptr, trimestre()));
    sd->answer(mrYes);
    EXPECT_FALSE(secundario({}, {}, {}, false));
    // Answering Yes returns false, just as the unknown chart does at the end of this test, so the
    // flag is what tells the caller that the user chose to prepare the accounts.
    EXPECT_TRUE(razao->FClicouSimPlanoSecundario);
    // Two more dialogs since the first run: the question again, then the notice about the screen.
    ASSERT_EQ(sd->shown().size(), 3u);
    EXPECT_TRUE(sd->shown()[2].text.contains(QStringLiteral("TfrConfiguraPreparacaoContasSecundario")));

    // Once everything is mapped nothing is asked.
    prep->Save(1, 10, kSec, kClientes, 120);
    ASSERT_TRUE(razao->getBalancete(nullptr, trimestre()));
    EXPECT_TRUE(secundario({}, {}, {}, false));
    EXPECT_EQ(sd->shown().size(), 3u);
    // Clientes now counts under 1.2, so its 300 of debits and 100 of credits reach account 1: 1500
    // + 300 = 1800, 550 + 100 = 650, balance 1150.
    EXPECT_EQ(linhasBalancete()[0], QStringLiteral("1 0 1 0.00 1800.00 650.00 1150.00 D"));

    // A chart that does not exist.
    ASSERT_TRUE(razao->getBalancete(nullptr, trimestre()));
    // Chart 99 is reported in a dialog of its own and no question is asked, so no answer is
    // queued.
    EXPECT_FALSE(razao->getBalanceteSecundario(0, 1, 10, 99, {}, {}, {}, {}, false, nullptr, false, false,
                                               QDate(2024, 3, 31)));
    ASSERT_EQ(sd->shown().size(), 4u);
    EXPECT_TRUE(sd->shown()[3].text.contains(QStringLiteral("não está cadastrado")));
}

TEST_P(SecundarioTest, EditDeContaProcuraNoPlanoSecundarioDaReferencia)
{
    TEdit_Codigo_Search_QZM ed;
    ed.SetConnection(&conn());
    ed.SetTipoCodigo(tcContasPlanoSecundario);
    int plano = kSec;
    // The filter is built anew each time the edit asks for it and captures plano by reference, so
    // assigning plano below is enough to change the chart searched.
    ed.SetOnGetReferencia([&](TEdit_Codigo_Search_QZM &) { return QStringLiteral(" BDCODPLAPADRAO_SEC = %1").arg(plano); });
    ed.SetValorInteger(110);
    ASSERT_TRUE(ed.Vale());
    EXPECT_EQ(ed.Descricao(), QStringLiteral("Disponível"));
    plano = 8;
    // The edit already holds 110. Going through 0 makes the next call a real change of value, so
    // the check does not rest on the same code being looked up twice.
    ed.SetValorInteger(0);
    ed.SetValorInteger(110);
    ASSERT_TRUE(ed.Vale());
    EXPECT_EQ(ed.Descricao(), QStringLiteral("Conta do outro plano"));
    ed.SetValorInteger(220);
    EXPECT_FALSE(ed.Vale()) << "220 is not in chart 8";

    // The analytic kind refuses a synthetic account.
    plano = kSec;
    ed.SetTipoCodigo(tcContasPlanoSecundarioAnalitica);
    // 100 does exist in chart 7, so this failure comes from its synthetic kind and not from a
    // missing account; 210 is analytic and passes.
    ed.SetValorInteger(100);
    EXPECT_FALSE(ed.Vale());
    ed.SetValorInteger(210);
    EXPECT_TRUE(ed.Vale());
}

} // namespace

// Parameterised tests do not run until their suite is instantiated, so without this line none of
// the tests above would run.
ZORV_ON_EACH_BACKEND(SecundarioTest);

} // namespace zorv::test
