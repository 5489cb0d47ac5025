// The balances of the I157 transfer: how an account's items are netted or
// split by cost centre, how mapped balances are summed per destination, the
// destination-balance rule of the mapping grid and the comparison with the
// books.

#include "tests/platform/accounting_i157/I157Fixture.h"

#include "platform/accounting/SaldosDestinoI157.h"
#include "platform/accounting/TPLANOS_TPLA_ECD_I157MGR.h"
#include "platform/accounting/TPLANOS_TPLA_I157MGR.h"

using namespace zorv;
using namespace zorv::test;

namespace {

// All items share the account 1.1, because the methods tested with them receive the items of a
// single account.
TItemSaldoI157 item(const char *cc, const char *lado, const char *valor)
{
    return {QStringLiteral("1.1"), QString::fromLatin1(cc), QString::fromLatin1(lado), R(valor)};
}

// Joins amount and side, so that a wrong side fails the comparison even when the amount is right.
QString texto(const TSaldoDC &s) { return s.saldo.toString() + QLatin1Char(' ') + s.debCre; }

// The running balance keeps a side and changes it when the other side outweighs it: 300,00 D with
// 500,00 C gives 200,00 C, and 400,00 D more gives 200,00 D. The order of the items does not
// matter, and a balance of zero is always D.
TEST(SaldosI157, ItemsWithoutCostCentresAreNettedSwitchingSideWhenTheBalanceTurnsNegative)
{
    const struct {
        std::vector<TItemSaldoI157> itens;
        const char *esperado;
    } casos[] = {
        {{}, "0,00 D"},
        {{item("", "C", "80,00")}, "80,00 C"},
        {{item("", "D", "300,00"), item("", "C", "500,00")}, "200,00 C"},
        {{item("", "C", "500,00"), item("", "D", "300,00")}, "200,00 C"},
        {{item("", "D", "100,00"), item("", "C", "100,00")}, "0,00 D"},
        {{item("", "D", "300,00"), item("", "C", "500,00"), item("", "D", "400,00")}, "200,00 D"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(texto(TPLANOS_TPLA_ECD_I157MGR::SomaItensSemCentroCusto(QList<TItemSaldoI157>(c.itens.begin(), c.itens.end()))),
                  QString::fromLatin1(c.esperado));
}

// Items are not netted here: each becomes a row of its own with its centre and side. The flag
// tells the caller whether the account's own row is still needed, which is the case when an item
// has no centre or there are no items.
TEST(SaldosI157, WithCostCentresTheAccountsOwnRowStaysOnlyForItemsWithoutOne)
{
    // Starts as true, so the false expected below must have been written by the method.
    bool manter = true;
    const auto so = TPLANOS_TPLA_ECD_I157MGR::LinhasPorCentroCusto({item("CC1", "D", "10,00"), item("CC2", "C", "4,00")},
                                                                   manter);
    EXPECT_FALSE(manter);
    ASSERT_EQ(so.size(), 2);
    EXPECT_EQ(so[1].BDCC_ANT, QStringLiteral("CC2"));
    EXPECT_EQ(so[1].BDDEBCRE, QStringLiteral("C"));
    EXPECT_EQ(so[1].BDSALDO, R("4,00"));
    const auto misto = TPLANOS_TPLA_ECD_I157MGR::LinhasPorCentroCusto({item("", "D", "1,00"), item("CC1", "D", "2,00")},
                                                                      manter);
    EXPECT_TRUE(manter);
    EXPECT_EQ(misto.size(), 2);
    TPLANOS_TPLA_ECD_I157MGR::LinhasPorCentroCusto({}, manter);
    EXPECT_TRUE(manter);
}

// Posts a year of entries with its closing, so that the same account has different balances with
// and without the closing entries: Capital is 1.300,00 C with them and has no figures without
// them; Vendas is 1.300,00 C only without them.
class SaldosLivrosI157 : public I157Test {
protected:
    void SetUp() override
    {
        I157Test::SetUp();
        // Year 2024: Caixa 1.000,00 D, Vendas 1.300,00 C (before the
        // closing), Clientes 300,00 D of participant 7; the closing moves
        // Vendas into Capital.
        lanca(QDate(2024, 3, 10), kCaixa, 0, kVendas, 0, "1000,00");
        lanca(QDate(2024, 4, 10), kClientes, kSete, kVendas, 0, "300,00");
        zeramento(QDate(2024, 12, 31), kVendas, kCapital, "1300,00");
    }
};

// The group of the old account, not that of the destination, decides whether closing entries
// count. Capital is therefore found for an old account of group 3 and not found for one of group
// 2.
TEST_P(SaldosLivrosI157, TheDestinationBalanceRuleOfEachRow)
{
    TSaldosDestinoI157 saldos;
    // Reads the books of company 1 for the year in chart 10. It must run before the first Avalia,
    // which then answers each row from these figures.
    saldos.Calcula(QStringLiteral("1"), QDate(2024, 1, 1), QDate(2024, 12, 31), 10);
    // The difference respects the sides: 1300,00 D against 1.300,00 C is 2.600,00, not zero.
    // Without a destination or without figures for it, the whole old balance is the difference.
    // Participant 0 asks for the account as a whole, which includes what is posted to its
    // participants.
    const struct {
        const char *caso;
        int grupoEcd, conta, participante;
        const char *saldo, *lado;
        bool encontrado;
        const char *destino, *ladoDestino, *diferenca;
    } casos[] = {
        {"same side", 1, kCaixa, 0, "1000,00", "D", true, "1.000,00", "D", "0,00"},
        {"wrong side: signed", 1, kVendas, 0, "1300,00", "D", true, "1.300,00", "C", "2.600,00"},
        {"no destination", 1, 0, 0, "500,00", "C", false, "0,00", "", "500,00"},
        {"participant", 1, kClientes, kSete, "300,00", "D", true, "300,00", "D", "0,00"},
        {"participant without figures", 1, kClientes, kOito, "300,00", "D", false, "0,00", "", "300,00"},
        {"account of a participant account", 1, kClientes, 0, "300,00", "D", true, "300,00", "D", "0,00"},
        // Equity reads the books with the closing entries kept ...
        {"equity with zeroing", 3, kCapital, 0, "1300,00", "C", true, "1.300,00", "C", "0,00"},
        // ... any other group without them.
        {"liability without zeroing", 2, kCapital, 0, "1300,00", "C", false, "0,00", "", "1.300,00"},
        {"revenue without zeroing", 4, kVendas, 0, "1300,00", "C", true, "1.300,00", "C", "0,00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const TSaldoDestinoI157 r =
            saldos.Avalia(c.grupoEcd, c.conta, c.participante, R(c.saldo), QString::fromLatin1(c.lado));
        EXPECT_EQ(r.encontrado, c.encontrado);
        EXPECT_EQ(r.saldo.toString(), QString::fromLatin1(c.destino));
        EXPECT_EQ(r.debCre, QString::fromLatin1(c.ladoDestino));
        EXPECT_EQ(r.diferenca.toString(), QString::fromLatin1(c.diferenca));
        // A row is marked red exactly when its difference is not zero.
        EXPECT_EQ(r.vermelho(), QString::fromLatin1(c.diferenca) != QLatin1String("0,00"));
    }
}

// Follows the balances from the mapping to the report: the rows are summed per account and
// participant, then each sum is compared with the books and only the differing ones give a line.
TEST_P(SaldosLivrosI157, MappedBalancesAreSummedSignedPerDestinationAndComparedWithTheBooks)
{
    preparacao(10, 1,
               {{1, "1.1", "1", 1, 1, "600,00", "D"},
                {2, "1.2", "2", 1, 1, "400,00", "D"},
                {3, "1.3", "3", 1, 1, "300,00", "D"},
                {4, "3.1", "4", 1, 3, "1300,00", "D"},
                {5, "3.2", "5", 1, 3, "100,00", "C"},
                {6, "9", "6", 1, 1, "999,00", "D"}});
    // Caixa takes 600 D + 400 D = its 1.000,00 D; Clientes/7 its 300,00 D;
    // Capital 1.300,00 D - 100,00 C against the books' 1.300,00 C.
    const struct {
        int antiga, conta, participante;
    } mapa[] = {{1, kCaixa, 0}, {2, kCaixa, 0}, {3, kClientes, kSete}, {4, kCapital, 0}, {5, kCapital, 0}};
    // Old account 6 is left out of the mapping, so its 999,00 must not appear in any sum. The
    // classification can be empty because nothing is carried downwards.
    for (const auto &m : mapa)
        TPLANOS_TPLA_I157MGR::updateContaPreparacao(nullptr, 1, m.antiga, 10, m.conta, m.participante, false, QString());

    TPLANOS_TPLA_ECD_I157MGR contas(nullptr);
    ASSERT_TRUE(contas.SelectPreparacao(10, 1));
    EXPECT_EQ(contas.RecordCount(), 6);
    auto soma = TPLANOS_TPLA_ECD_I157MGR::criaListaSomaSaldos();
    // Each call adds the row on which the cursor stands, so the loop has to visit the whole
    // preparation.
    for (contas.First(); !contas.EOF(); contas.Next())
        TPLANOS_TPLA_ECD_I157MGR::adicionaAoSaldo(*soma, contas);
    QStringList somas;
    for (const TSomaSaldoI157 &s : soma->itens())
        somas << QStringLiteral("%1/%2 %3").arg(s.conta).arg(s.participante).arg(s.assinado.toString());
    // Debits count as positive: Capital takes 1.300,00 D less 100,00 C, which gives 1.200,00. A
    // credit surplus would be negative.
    EXPECT_EQ(somas, (QStringList{"11/0 1.000,00", "13/7 300,00", "31/0 1.200,00"}));

    // The transfer opens 2025, so the books are read at the day before the initial date,
    // 31/12/2024.
    contas.FDataInicial = QDate(2025, 1, 1);
    contas.FDataFinal = QDate(2025, 12, 31);
    bool tem = false;
    const QStringList linhas =
        TPLANOS_TPLA_ECD_I157MGR::geraInconsistenciaSaldo(nullptr, *soma, contas, QStringLiteral("1"), 0, 10, tem, 0);
    EXPECT_TRUE(tem);
    // Opposite sides add up: 1.200,00 D against 1.300,00 C differs by 2.500,00. Caixa and Clientes
    // agree with the books and are not mentioned.
    EXPECT_EQ(linhas, QStringList{"Conta 3.1 - Capital: saldo transferido 1.200,00 D, saldo contábil em 31/12/2024 "
                                  "1.300,00 C, diferença de 2.500,00."});

    // A participant that the books do not know is named in its own line.
    TListaSomaSaldosI157 outra;
    outra.adiciona(kClientes, kOito, R("50,00"));
    // Agrees with the books, so the report must contain the line of the participant only.
    outra.adiciona(kCaixa, 0, R("1000,00"));
    EXPECT_EQ(TPLANOS_TPLA_ECD_I157MGR::geraInconsistenciaSaldo(nullptr, outra, contas, QStringLiteral("1"), 0, 10, tem, 0),
              QStringList{"Conta 1.1.02 - Clientes, participante 8: saldo transferido 50,00 D, saldo contábil em "
                          "31/12/2024 0,00, diferença de 50,00."});
    // Capital has a balance in the books but is not in this list: only the destinations that were
    // summed are compared.
    TListaSomaSaldosI157 iguais;
    iguais.adiciona(kCaixa, 0, R("1000,00"));
    EXPECT_TRUE(TPLANOS_TPLA_ECD_I157MGR::geraInconsistenciaSaldo(nullptr, iguais, contas, QStringLiteral("1"), 0, 10, tem, 0)
                    .isEmpty());
    // The flag was true after the first comparison, so the method must also set it back when
    // nothing differs.
    EXPECT_FALSE(tem);
}

ZORV_ON_EACH_BACKEND(SaldosLivrosI157);

} // namespace
