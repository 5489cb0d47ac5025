// The selects of the reconciliation centre: which entry sides the grid and
// the balance work table get for each parameter and view filter, the
// current state with the centre's pending marks, and the running balance.

#include "tests/reconciliation_core/ConciliacaoFixture.h"

#include <functional>

namespace zorv::test {
namespace {

// Adds nothing to the base fixture; the separate name makes these tests a suite of their own,
// which the last line of the file instantiates.
class SelectCentralTest : public ConciliacaoTest {};

// Each case starts from the same parameters and a fresh view filter, changes only what it names
// and compares the rows as "entry:side", side 0 being the debit and 1 the credit. An entry with
// the account on both sides, such as e3, gives two rows, and a restriction may let just one of
// them through.
TEST_P(SelectCentralTest, EachRestrictionLetsThroughItsSides)
{
    montaBanco();
    const struct Caso {
        const char *nome;
        // Gets both structures, so a case can narrow by the parameters, by the view filter or by
        // the two together.
        std::function<void(TParametersList &, TParametersFilter &)> ajusta;
        // Compared as a whole list: a missing row, an extra row or another order fails, and an
        // empty list means that nothing may come through.
        QStringList esperado;
    } casos[] = {
        {"the parameters alone", [](TParametersList &, TParametersFilter &) {},
         {"e1:0", "e2:1", "e3:0", "e3:1", "e4:0"}},
        {"branches", [](TParametersList &p, TParametersFilter &) { p.ListaFiliais = QStringLiteral("1, 2"); },
         {"e1:0", "e2:1", "e7:0", "e3:0", "e3:1", "e4:0"}},
        {"corporate accounting takes the corporate book",
         [](TParametersList &p, TParametersFilter &) { p.Contabilizacao = 1; },
         {"e1:0", "e2:1", "e3:0", "e3:1", "e4:0", "e8:0"}},
        {"debit side only", [](TParametersList &p, TParametersFilter &) { p.Conciliar = 1; }, {"e1:0", "e3:0", "e4:0"}},
        {"credit side only", [](TParametersList &p, TParametersFilter &) { p.Conciliar = 2; }, {"e2:1", "e3:1"}},
        {"cost centre of the side", [](TParametersList &p, TParametersFilter &) { p.CentroCusto = 10; }, {"e4:0"}},
        {"another cost centre", [](TParametersList &p, TParametersFilter &) { p.CentroCusto = 11; }, {}},
        {"stored reconciled",
         [](TParametersList &p, TParametersFilter &) { p.ExibirLancamentos = TSetStatusConciliacao{scConciliadoBase}; },
         {"e1:0", "e3:0"}},
        {"stored not reconciled",
         [](TParametersList &p, TParametersFilter &) { p.ExibirLancamentos = TSetStatusConciliacao{scNaoConciliadoBase}; },
         {"e3:1", "e4:0"}},
        {"stored pending",
         [](TParametersList &p, TParametersFilter &) { p.ExibirLancamentos = TSetStatusConciliacao{scPendenteBase}; },
         {"e2:1"}},
        {"document", [](TParametersList &p, TParametersFilter &) { p.Documento = QStringLiteral(" 55 "); }, {"e2:1"}},
        {"amount range",
         [](TParametersList &p, TParametersFilter &) {
             // Both bounds are inclusive: e2 is exactly 30,00 and e4 exactly 40,00. The two sides
             // of e3 with 20,00 and e1 with 100,00 fall outside.
             p.ValorMinimo = R("30,00");
             p.ValorMaximo = R("40,00");
         },
         {"e2:1", "e4:0"}},
        {"complement, any case", [](TParametersList &p, TParametersFilter &) { p.Complemento = QStringLiteral("VENDA"); },
         {"e1:0"}},
        {"a complement wildcard is a plain character",
         [](TParametersList &p, TParametersFilter &) { p.Complemento = QStringLiteral("%"); }, {}},
        {"node period",
         [](TParametersList &, TParametersFilter &f) {
             // e1 and e2 are of 5 March and drop out; e4 is of 12 March and stays, so the last day
             // belongs to the period.
             f.Nivel = 2;
             f.DataIni = QDate(2024, 3, 10);
             f.DataFim = QDate(2024, 3, 12);
         },
         {"e3:0", "e3:1", "e4:0"}},
        {"status node",
         [](TParametersList &, TParametersFilter &f) {
             // The day alone would leave e1 and e2. The state then keeps e2, which is stored as 2
             // but currently shows 3, so this node goes by the stored state and not by the pending
             // mark.
             f.Nivel = 3;
             f.DataIni = f.DataFim = QDate(2024, 3, 5);
             f.Conciliado = scPendenteBase;
         },
         {"e2:1"}},
        {"the view filter switched off",
         [](TParametersList &, TParametersFilter &f) {
             // The search for 55 would leave e2 alone if it were applied. All five rows must come
             // back, so the switch has to win over whatever the search fields still hold.
             f.FilterEnabled = false;
             f.DataIni = f.DataFim = QDate(2024, 3, 5);
             f.FilterField = QStringLiteral("BDDCTO");
             f.FilterContent = QStringLiteral("55");
         },
         {"e1:0", "e2:1", "e3:0", "e3:1", "e4:0"}},
        {"search inside a text",
         [](TParametersList &, TParametersFilter &f) {
             // Finds "12" in the middle of "000123", the document of e1.
             f.FilterField = QStringLiteral("BDDCTO");
             f.FilterContent = QStringLiteral("12");
         },
         {"e1:0"}},
        {"search from the start",
         [](TParametersList &, TParametersFilter &f) {
             // The same text as in the case before, now tied to the start. The document is
             // compared with its leading zeros, "000123", so "12" no longer matches and no row is
             // left.
             f.FilterField = QStringLiteral("BDDCTO");
             f.FilterContent = QStringLiteral("12");
             f.FilterStart = true;
         },
         {}},
        {"search by date",
         [](TParametersList &, TParametersFilter &f) {
             // The date is typed day first, as a person reads it, and finds both entries of 5
             // March.
             f.FilterField = QStringLiteral("BDDATA");
             f.FilterContent = QStringLiteral("05/03/2024");
             f.FilterStart = true;
         },
         {"e1:0", "e2:1"}},
        {"search by day only",
         [](TParametersList &, TParametersFilter &f) {
             // A partial date works as a prefix of the day-first text: "12" finds e4 of 12 March.
             f.FilterField = QStringLiteral("BDDATA");
             f.FilterContent = QStringLiteral("12");
             f.FilterStart = true;
         },
         {"e4:0"}},
        {"search by amount",
         [](TParametersList &, TParametersFilter &f) {
             // The amount is typed with a decimal comma. Both sides of e3 carry the entry's 20,00,
             // so both rows are found.
             f.FilterField = QStringLiteral("BDVALOR");
             f.FilterContent = QStringLiteral("20,00");
         },
         {"e3:0", "e3:1"}},
        {"search by current state",
         [](TParametersList &, TParametersFilter &f) {
             // e4 is stored as 1 and marked 5 by this centre. Finding it under 5 shows that the
             // search looks at the current state, unlike the status node above.
             f.FilterField = QStringLiteral("BDCONCILIADO");
             f.FilterContent = QStringLiteral("5");
         },
         {"e4:0"}},
        {"only sides with a pending mark of this centre",
         [](TParametersList &, TParametersFilter &f) { f.InnerJoin = true; }, {"e2:1", "e4:0"}},
    };
    // Both structures are set anew in each turn; otherwise the restriction of one case would stay
    // on and narrow the next.
    for (const Caso &c : casos) {
        obs->FParametersList = parametrosBanco();
        obs->FParametersFilter = TParametersFilter();
        c.ajusta(obs->FParametersList, obs->FParametersFilter);
        auto m = abre(obs->GetSelect(true, Currency(), true));
        // The case's name is printed on failure, since all the cases share this one line.
        EXPECT_EQ(lados(*m), c.esperado) << c.nome;
    }
}

// The account here is kClientes, debited in three entries and credited in p200. A participant has
// to be looked up on the side where the account stands, so 200 is found as p200:1 although it is a
// credit participant.
TEST_P(SelectCentralTest, ParticipantsRestrictTheSideOfTheAccount)
{
    // The four participants cover both kinds of identification, each once with punctuation and
    // once as bare digits; the last part of the test relies on that.
    for (const auto &[codigo, cgc] : {std::pair{100, "12.345.678/0001-90"}, std::pair{200, "123.456.789-01"},
                                      std::pair{300, "98765432000110"}, std::pair{400, "12345678901"}})
        Sql::exec(conn(), QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCGCTER) VALUES (?, ?, ?)"),
                  {codigo, QStringLiteral("P%1").arg(codigo), QString::fromLatin1(cgc)});
    // Takes the entry by value, so the changes go into a copy that is returned. A participant of 0
    // leaves that side without one.
    auto comParticipante = [](Lancamento l, int debito, int credito) {
        l.terceiroDebito = debito;
        l.terceiroCredito = credito;
        return l;
    };
    lanca("p100", comParticipante(entry(1, QDate(2024, 3, 2), kClientes, kVendas, "10,00"), 100, 0));
    lanca("p200", comParticipante(entry(1, QDate(2024, 3, 3), kCaixa, kClientes, "20,00"), 0, 200));
    lanca("p300", comParticipante(entry(1, QDate(2024, 3, 4), kClientes, kVendas, "30,00"), 300, 0));
    lanca("p400", comParticipante(entry(1, QDate(2024, 3, 5), kClientes, kVendas, "40,00"), 400, 0));

    // Code 0 with an empty list restricts nothing. A list is not narrowed further by the single
    // code: 100 together with "100,300" still lets p300 through. An unknown code such as 500 gives
    // no rows, not an error.
    const struct {
        int participante;
        const char *lista;
        QStringList esperado;
    } casos[] = {
        {0, "", {"p100:0", "p200:1", "p300:0", "p400:0"}},
        {100, "", {"p100:0"}},
        {200, "", {"p200:1"}},
        {100, "100,300", {"p100:0", "p300:0"}},
        {500, "", {}},
    };
    for (const auto &c : casos) {
        obs->FParametersList = parametrosBanco();
        obs->FParametersList.Conta = kClientes;
        obs->FParametersList.Participante = c.participante;
        obs->FParametersList.Participantes = QString::fromLatin1(c.lista);
        auto m = abre(obs->GetSelect(true, Currency(), true));
        EXPECT_EQ(lados(*m), c.esperado) << c.participante << " " << c.lista;
    }

    // The identification the partner matching compares: a CNPJ's root
    // (formatted or not), a CPF formatted.
    obs->FParametersList = parametrosBanco();
    // Starting again from the plain parameters drops the last participant restriction, so all four
    // rows are there to read.
    obs->FParametersList.Conta = kClientes;
    auto m = abre(obs->GetSelect(true, Currency(), true));
    QStringList ids;
    for (m->First(); !m->EOF(); m->Next())
        ids << m->FN("BDCGCTER").AsString();
    // The rows come in date order, participants 100 to 400. The bare 98765432000110 becomes
    // 98.765.432, its first eight digits with dots, and 12345678901 becomes 123.456.789-01, equal
    // to participant 200, so the way a number was typed does not keep two rows apart.
    EXPECT_EQ(ids, (QStringList{"12.345.678", "123.456.789-01", "98.765.432", "123.456.789-01"}));

    // A bad list never reaches a statement.
    obs->FParametersList.Participantes = QStringLiteral("100) OR (1=1");
    // The exception must come from GetSelect itself, while the text is being built; nothing is
    // opened here.
    EXPECT_THROW(obs->GetSelect(true, Currency(), true), EConciliacao);
}

// The balance starts from the 500,00 given to GetSelect. Three views follow: date order, order by
// amount, and a search. The first two must end at the same 610,00, since sorting changes only the
// steps in between.
TEST_P(SelectCentralTest, GridRowsCarryTheColumnsTheCurrentStateAndTheRunningBalance)
{
    montaBanco();
    obs->FParametersList = parametrosBanco();
    auto m = abre(obs->GetSelect(true, R("500,00"), true));
    // Refers to the data set of the query that m holds now. The later parts assign m again and
    // therefore read through m, not through ds.
    ClientDataSet &ds = m->DataSet();

    QStringList colunas;
    for (const FieldDef &f : ds.FieldDefs())
        colunas << f.name;
    // Names and order are both fixed here, so adding, renaming or moving a column of the select
    // needs this list changed too.
    EXPECT_EQ(colunas, (QStringList{"BDCODEMP", "BDCHAVE", "BDDATA", "BDDCTO", "BDDEBITO", "BDCODTERCEIROD", "BDCREDITO",
                                    "BDCODTERCEIROC", "BDCODTPHI", "BDCOMPL", "BDVALOR", "BDDEBCRE", "BDCONCILIADO",
                                    "BDSALDO", "BDCONCILIADOBASE", "BDVALORDEB", "BDVALORCRE", "BDTIPOCONC", "BDTIPOLAN",
                                    "BDTRANSACAO", "BDCGCTER", "BDDCTOZEROESQ"}));

    // Stored state; the current one is this centre's mark, never another
    // centre's (e1 is marked 4 by centre 8).
    const struct {
        // base is the stored state and atual the one shown. The balances add debits and subtract
        // credits: 500 + 100 = 600, - 30 = 570, + 20 = 590, - 20 = 570, + 40 = 610. The two rows
        // of e3 cancel each other out.
        const char *lado;
        int base, atual;
        const char *saldo, *deb, *cre;
    } linhas[] = {
        {"e1:0", 0, 0, "600,00", "100,00", "0,00"},  {"e2:1", 2, 3, "570,00", "0,00", "30,00"},
        {"e3:0", 0, 0, "590,00", "20,00", "0,00"},   {"e3:1", 1, 1, "570,00", "0,00", "20,00"},
        {"e4:0", 1, 5, "610,00", "40,00", "0,00"},
    };
    const QStringList ordem = lados(*m);
    // Stops the test on another row count, because the loop below indexes ordem and linhas by row
    // and would read past their ends.
    ASSERT_EQ(ordem.size(), 5);
    int i = 0;
    for (ds.First(); !ds.EOF(); ds.Next(), ++i) {
        SCOPED_TRACE(linhas[i].lado);
        EXPECT_EQ(ordem[i], QString::fromLatin1(linhas[i].lado));
        EXPECT_EQ(ds.FN("BDCONCILIADOBASE").AsInteger(), linhas[i].base);
        // Only e2 (2 to 3) and e4 (1 to 5) differ from the stored state; a row without a mark of
        // this centre repeats what is stored.
        EXPECT_EQ(ds.FN("BDCONCILIADO").AsInteger(), linhas[i].atual);
        EXPECT_EQ(ds.FN("BDSALDO").AsCurrency(), R(linhas[i].saldo));
        EXPECT_EQ(ds.FN("BDVALORDEB").AsCurrency(), R(linhas[i].deb));
        EXPECT_EQ(ds.FN("BDVALORCRE").AsCurrency(), R(linhas[i].cre));
    }
    // Must succeed before going on: the checks that follow read whichever row is current.
    ASSERT_TRUE(ds.Locate(QStringLiteral("BDCHAVE"), chaves.value("e1")));
    EXPECT_EQ(ds.FN("BDDATA").AsDate(), QDate(2024, 3, 5));
    EXPECT_EQ(ds.FN("BDDCTO").AsString(), QStringLiteral("000123"));
    // The same document without its zeros on the left, "000123" to "123"; BDDCTO keeps them.
    EXPECT_EQ(ds.FN("BDDCTOZEROESQ").AsString(), QStringLiteral("123"));
    EXPECT_EQ(ds.FN("BDCOMPL").AsString(), QStringLiteral("Venda à vista"));
    EXPECT_EQ(ds.FN("BDDEBITO").AsInteger(), kBanco);
    // The row stands for the debit side of e1, yet it carries both accounts of the entry.
    EXPECT_EQ(ds.FN("BDCREDITO").AsInteger(), kVendas);

    // Sorted by amount, largest first: the balance runs in the order shown,
    // equal amounts in date and side order.
    obs->FParametersFilter.OrderField = QStringLiteral("BDVALOR");
    // False means descending.
    obs->FParametersFilter.OrderIndex = false;
    m = abre(obs->GetSelect(true, R("500,00"), true));
    EXPECT_EQ(lados(*m), (QStringList{"e1:0", "e4:0", "e2:1", "e3:0", "e3:1"}));
    QStringList saldos;
    for (m->First(); !m->EOF(); m->Next())
        saldos << m->FN("BDSALDO").AsCurrency().toDbString(2);
    // 500 + 100 = 600, + 40 = 640, - 30 = 610, + 20 = 630, - 20 = 610. The debit side of e3 comes
    // before its credit side, which is why 630 appears before the final 610.
    EXPECT_EQ(saldos, (QStringList{"600.00", "640.00", "610.00", "630.00", "610.00"}));

    // A search keeps each row's balance as the account has it after the row.
    obs->FParametersFilter = TParametersFilter();
    obs->FParametersFilter.FilterField = QStringLiteral("BDVALOR");
    obs->FParametersFilter.FilterContent = QStringLiteral("40,00");
    m = abre(obs->GetSelect(true, R("500,00"), true));
    ASSERT_EQ(lados(*m), QStringList{"e4:0"});
    // 610,00 is what e4 showed in the full list. Adding up only the rows found would give 500 + 40
    // = 540, so the balance has to be computed before the search cuts rows away.
    EXPECT_EQ(m->FN("BDSALDO").AsCurrency(), R("610,00"));
}

// For this account credits add and debits subtract, the reverse of the bank account: 1000 + 200 =
// 1200 after f1, then 1200 - 50 = 1150 after f2.
TEST_P(SelectCentralTest, ALiabilityRunsItsBalanceOnTheCreditSide)
{
    lanca("f1", entry(1, QDate(2024, 3, 3), kBanco, kFornecedores, "200,00"));
    lanca("f2", entry(1, QDate(2024, 3, 8), kFornecedores, kBanco, "50,00"));
    obs->FParametersList = parametrosBanco();
    obs->FParametersList.Conta = kFornecedores;
    auto m = abre(obs->GetSelect(true, R("1000,00"), true));
    EXPECT_EQ(lados(*m), (QStringList{"f1:1", "f2:0"}));
    m->First();
    EXPECT_EQ(m->FN("BDSALDO").AsCurrency(), R("1200,00"));
    m->Next();
    EXPECT_EQ(m->FN("BDSALDO").AsCurrency(), R("1150,00"));
}

// With false as its first argument GetSelect gives the rows for the balances instead of the grid.
// An entry with the account on both sides is then one row with BDDEBCRE 2, not two rows, so e3
// appears once with its 20.00.
TEST_P(SelectCentralTest, BalanceRowsAreOnePerEntryWithBothStoredStates)
{
    montaBanco();
    obs->FParametersList = parametrosBanco();
    // The states shown do not narrow the balances: the current balance
    // counts every side.
    obs->FParametersList.ExibirLancamentos = TSetStatusConciliacao{scPendenteBase};
    // In the grid the same parameter would leave e2 alone; here all four entries must still come.
    auto m = abre(obs->GetSelect(false, Currency(), true));
    QStringList rows;
    for (m->First(); !m->EOF(); m->Next())
        rows << QStringLiteral("%1:%2 %3/%4 %5")
                    .arg(nomes.value(qMakePair(1, m->FN("BDCHAVE").AsInteger())))
                    .arg(m->FN("BDDEBCRE").AsInteger())
                    .arg(m->FN("BDCONCILIADODEB").AsInteger())
                    .arg(m->FN("BDCONCILIADOCRE").AsInteger())
                    .arg(m->FN("BDVALOR").AsCurrency().toDbString(2));
    // Sorting makes the check independent of the row order, which is not part of what is tested
    // here.
    rows.sort();
    // The two states are debit/credit, whichever side the account is on: e2:1 1/2 is stored as 1
    // on its debit and 2 on its credit.
    EXPECT_EQ(rows, (QStringList{"e1:0 0/1 100.00", "e2:1 1/2 30.00", "e3:2 0/1 20.00", "e4:0 1/1 40.00"}));
}

TEST_P(SelectCentralTest, BadParametersAndNamesOutsideTheListsAreRefused)
{
    obs->FParametersList = parametrosBanco();
    // A column name cannot be bound as a value, so it has to be on the list of known names before
    // it goes into the text of the statement.
    obs->FParametersFilter.OrderField = QStringLiteral("BDVALOR; DROP TABLE X");
    EXPECT_THROW(obs->GetSelect(true, Currency(), true), EConciliacao);
    obs->FParametersFilter = TParametersFilter();
    obs->FParametersFilter.FilterField = QStringLiteral("BDCONCD");
    obs->FParametersFilter.FilterContent = QStringLiteral("T");
    EXPECT_THROW(obs->GetSelect(true, Currency(), true), EConciliacao);
    // Clears the refused search field; if it stayed, the checks below would throw because of it
    // and prove nothing about the parameters.
    obs->FParametersFilter = TParametersFilter();
    // Each function spoils one parameter: a branch list that is not just numbers, an account of 0,
    // and a null end date.
    for (auto estraga : std::initializer_list<std::function<void(TParametersList &)>>{
             [](TParametersList &p) { p.ListaFiliais = QStringLiteral("1 OR 1=1"); },
             [](TParametersList &p) { p.Conta = 0; },
             [](TParametersList &p) { p.DataFim = QDate(); }}) {
        // Repairs what the turn before spoiled, so that each exception has a single cause.
        obs->FParametersList = parametrosBanco();
        estraga(obs->FParametersList);
        EXPECT_THROW(obs->GetSelect(true, Currency(), true), EConciliacao);
    }
}

ZORV_ON_EACH_BACKEND(SelectCentralTest);

} // namespace
} // namespace zorv::test
