// The on-screen ledger's data (TRazaoVideoFonte) against a hand-worked
// company (chart 10 of the entry-store fixture plus 31 "Capital", group 2),
// company 1, period 10/02/2024 to 30/04/2024:
//
//   key date        debit            credit            value   book
//   E1  2024-01-15  Caixa 11         Vendas 41         1000,00  0    kept balance of January
//   E2  2024-02-05  Caixa 11         Clientes 13/100    200,00  0    before the first date
//   E3  2024-02-12  Clientes 13/100  Vendas 41          500,00  1
//   E4  2024-02-20  Caixa 11         Clientes 13/101    300,00  2    corporate book only
//   E5  2024-03-03  Aluguel 51       Caixa 11           150,00  0
//   E6  2024-03-03  Caixa 11         Clientes 13/100    100,00  0    debit side reconciled
//   E7  2024-04-10  Fornecedores 21  Caixa 11            50,00  0
//   E8  2024-04-11  Caixa 11         Fornecedores 21     80,00  1
//   E9  2024-03-20  Aluguel 51       Capital 31         400,00  0
//   E10 2024-04-05  Capital 31       Aluguel 51         100,00  0
//
// Fiscal book, Caixa: opening 1.200,00 (E1 kept, E2 in February before the
// 10th); E5 -150 → 1.050, E6 +100 → 1.150, E7 -50 → 1.100, E8 +80 → 1.180.
// Debits 180, credits 200, difference -20 (asset: debits minus credits);
// reconciled: E6, 100. Months 03/2024 and 04/2024 (E4 is corporate).
// Corporate book, Caixa: opening 1.200; E4 +300 → 1.500, E5 → 1.350,
// E6 → 1.450, E7 → 1.400.
// Capital (credit nature): E9 credit 400 → 400, E10 debit 100 → 300;
// difference credits minus debits = 300.
// Clientes per participant, fiscal: 100 opens at -200 (E2), E3 +500 → 300,
// E6 -100 → 200; 101 moves only in the corporate book.

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/accounting/RazaoVideo.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TArquivamentoContabil.h"
#include "platform/accounting/TBloqueioCentralConciliacao.h"
#include "platform/db/ClientDataSet.h"

namespace zorv::test {
namespace {

// The entry fixture's chart has no account of group 2, so SetUp adds this one under the same code.
// Its credit nature turns the sign of the balance around.
constexpr int kCapital = 31;

// One ledger row in comparable form, with amounts as text so that a missing amount and a zero stay
// apart: the side without movement is "", while a zero balance is "0.00".
struct Linha {
    qint64 chave;
    QString debito, credito, saldoAnterior, saldo;
    friend bool operator==(const Linha &, const Linha &) = default;
};
// GoogleTest finds this function by the argument's type and uses it in failure messages; without
// it a mismatch of rows would be printed as raw bytes.
void PrintTo(const Linha &l, std::ostream *os)
{
    *os << "{" << l.chave << ", \"" << l.debito.toStdString() << "\", \"" << l.credito.toStdString() << "\", \""
        << l.saldoAnterior.toStdString() << "\", \"" << l.saldo.toStdString() << "\"}";
}

class RazaoVideoTest : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        Connection &c = conn();
        // The account must exist before E9 and E10 are posted to it. It has no participants and
        // belongs to group 2.
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                    "BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (10, 31, '3', 'Capital', 1, 2, 1, 0)"));
        for (int t : {100, 101})
            Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCGCTER) VALUES (?, ?, '')"),
                      {t, QStringLiteral("Participante %1").arg(t)});
        e1 = lanca(QDate(2024, 1, 15), kCaixa, kVendas, "1000.00", 0);
        e2 = lanca(QDate(2024, 2, 5), kCaixa, kClientes, "200.00", 0, 0, 100);
        e3 = lanca(QDate(2024, 2, 12), kClientes, kVendas, "500.00", 1, 100, 0);
        e4 = lanca(QDate(2024, 2, 20), kCaixa, kClientes, "300.00", 2, 0, 101);
        e5 = lanca(QDate(2024, 3, 3), kAluguel, kCaixa, "150.00", 0);
        e6 = lanca(QDate(2024, 3, 3), kCaixa, kClientes, "100.00", 0, 0, 100);
        e7 = lanca(QDate(2024, 4, 10), kFornecedores, kCaixa, "50.00", 0);
        e8 = lanca(QDate(2024, 4, 11), kCaixa, kFornecedores, "80.00", 1);
        e9 = lanca(QDate(2024, 3, 20), kAluguel, kCapital, "400.00", 0);
        e10 = lanca(QDate(2024, 4, 5), kCapital, kAluguel, "100.00", 0);
        // The mark is written straight to the table, with no reconciliation kind. That is why
        // later tests read E6 as "TRUE/FALSE/0/0", and why a tick made through TMarcasConciliacao
        // can be told from this one by its kind 1.
        Sql::exec(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCONCD = 'TRUE' WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {e6});
        ds = std::make_unique<ClientDataSet>();
    }
    void TearDown() override
    {
        ds.reset();
        EntriesTest::TearDown();
    }

    // Posts an entry of company 1 and returns its key. The "1,00" given to entry() is only a
    // filler, replaced at once by the exact value. Book 0 counts in both books, 1 in the fiscal
    // and 2 in the corporate one.
    qint64 lanca(const QDate &d, int deb, int cre, const char *v, int book, int partD = 0, int partC = 0)
    {
        Lancamento l = entry(1, d, deb, cre, "1,00", book);
        l.valor = D(v);
        l.terceiroDebito = partD;
        l.terceiroCredito = partC;
        return mgr->Lancar(l);
    }

    // Zero for both accounts means no limit on the account. The period starts on 10/02, in
    // mid-month, so the opening must join January's kept balance with the February entries before
    // that day: 1.000,00 from E1 plus 200,00 from E2.
    static RazaoVideoParametros params(int ctaIni, int ctaFin, int livro = 1)
    {
        RazaoVideoParametros p;
        p.empresas = {1};
        p.empresa = 1;
        p.contaInicial = ctaIni;
        p.contaFinal = ctaFin;
        p.dataInicial = QDate(2024, 2, 10);
        p.dataFinal = QDate(2024, 4, 30);
        p.contabilizacao = livro;
        return p;
    }

    // Reads just the rows now loaded in the dataset and leaves the cursor at the end. A test that
    // needs a current row must place the cursor after calling this, not before.
    std::vector<Linha> linhas()
    {
        std::vector<Linha> out;
        for (ds->First(); !ds->EOF(); ds->Next())
            out.push_back({ds->FN("BDCHAVE").AsInteger(), valor(ds->FN("BDDEBITO")), valor(ds->FN("BDCREDITO")),
                           valor(ds->FN("BDSALDOANTERIOR")), valor(ds->FN("BDSALDO"))});
        return out;
    }

    // The printed ledger's entry rows of the same query, in the same form.
    std::vector<Linha> impresso(const RazaoVideoParametros &v, int participante = -1)
    {
        // Carries the same filters over to the printed ledger, so that screen and print answer the
        // same question. A field added to the screen's parameters and missed here would make the
        // two differ for no real reason.
        RazaoParametros p;
        p.empresas = QStringLiteral("1");
        p.empresa = 1;
        p.contaInicial = v.contaInicial;
        p.contaFinal = v.contaFinal;
        p.dataInicial = v.dataInicial;
        p.dataFinal = v.dataFinal;
        p.contabilizacao = v.contabilizacao;
        p.tipoConciliacao = v.tipoConciliacao;
        p.detalharParticipante = v.detalharParticipante;
        TContasPlanosMGR razao(nullptr, QString(), QString());
        razao.SetConnection(&conn());
        std::vector<Linha> out;
        if (!razao.getRazao(nullptr, p))
            return out;
        // The print also returns rows that are not entries; BDORDSALDO 1 picks the entries. A
        // participant of -1 means no filter, while a number narrows the print to the one
        // participant that a screen node shows.
        for (razao.First(); !razao.EOF(); razao.Next())
            if (razao.FN("BDORDSALDO").AsInteger() == 1
                && (participante < 0 || razao.FN("BDCOD_TERCEIRO_CONTA").AsInteger() == participante))
                out.push_back({razao.FN("BDCHAVE").AsInteger(), valor(razao.FN("BDDEBITO")), valor(razao.FN("BDCREDITO")),
                               valor(razao.FN("BDSALDOANTERIOR")), valor(razao.FN("BDSALDO"))});
        return out;
    }

    // Joins each group's label and row count, as in "03/2024:2", so that one comparison checks
    // names, counts and order together.
    static QStringList textos(const std::vector<RazaoVideoGrupo> &g)
    {
        QStringList out;
        for (const auto &x : g)
            out << QStringLiteral("%1:%2").arg(x.texto).arg(x.somas.quantidade);
        return out;
    }

    // The source gets this dataset by reference and fills it on Seleciona. When a test builds
    // several sources over it, the rows belong to the one that selected last.
    std::unique_ptr<ClientDataSet> ds;
    qint64 e1 = 0, e2 = 0, e3 = 0, e4 = 0, e5 = 0, e6 = 0, e7 = 0, e8 = 0, e9 = 0, e10 = 0;
};

TEST_P(RazaoVideoTest, NodesRowsBalancesAndTotalsOfTheFiscalBook)
{
    // With accounts 0 to 0 the whole chart is open, and the nodes are the accounts with movement
    // inside the period. Caixa comes first, which the use of front() below relies on.
    TRazaoVideoFonte fonte(conn(), *ds, params(0, 0));
    const std::vector<RazaoVideoNodo> nodos = fonte.Nodos();
    QStringList contas;
    for (const auto &n : nodos)
        contas << n.Texto();
    // Vendas moved only before the period (E1) and in E3; Fornecedores, Aluguel and Capital in it.
    EXPECT_EQ(contas, (QStringList{QStringLiteral("11 - Caixa"), QStringLiteral("13 - Clientes"),
                                   QStringLiteral("21 - Fornecedores"), QStringLiteral("31 - Capital"),
                                   QStringLiteral("41 - Vendas"), QStringLiteral("51 - Aluguel")}));

    const RazaoVideoNodo caixa = nodos.front();
    // February is missing from Caixa's months: E2 lies before the first date and E4 is in the
    // corporate book only. A month is named by its first day when its days are asked for.
    EXPECT_EQ(textos(fonte.Meses(caixa)), (QStringList{QStringLiteral("03/2024:2"), QStringLiteral("04/2024:2")}));
    EXPECT_EQ(textos(fonte.Dias(caixa, QDate(2024, 3, 1))), (QStringList{QStringLiteral("03/03/2024:2")}));

    fonte.Seleciona(caixa);
    // Each row's balance before is the balance after the row above, starting from the opening:
    // 1.200 - 150 = 1.050, + 100 = 1.150, - 50 = 1.100, + 80 = 1.180.
    const std::vector<Linha> esperadas{{e5, "", "150.00", "1200.00", "1050.00"},
                                       {e6, "100.00", "", "1050.00", "1150.00"},
                                       {e7, "", "50.00", "1150.00", "1100.00"},
                                       {e8, "80.00", "", "1100.00", "1180.00"}};
    EXPECT_EQ(linhas(), esperadas);
    EXPECT_EQ(linhas(), impresso(params(kCaixa, kCaixa)));
    RazaoVideoTotais t = fonte.Totais();
    EXPECT_EQ(t.somas.debitos, D("180.00"));
    EXPECT_EQ(t.somas.creditos, D("200.00"));
    EXPECT_EQ(t.somas.quantidade, 4);
    EXPECT_EQ(t.diferenca, D("-20.00"));
    EXPECT_EQ(t.saldoInicial, D("1200.00"));
    EXPECT_EQ(t.saldoAtual, D("1180.00"));
    EXPECT_EQ(t.somas.quantidadeConc, 1);
    EXPECT_EQ(t.diferencaConc, D("100.00"));
    EXPECT_EQ(t.saldoConciliado, D("100.00"));
    // What is left to reconcile is the difference less its reconciled part: -20 - 100 = -120. The
    // unmarked rows give the same sum: -150 (E5) - 50 (E7) + 80 (E8).
    EXPECT_EQ(t.saldoAConciliar, D("-120.00"));

    // April: opening from March's sums, the two rows of the month.
    RazaoVideoNodo abril = caixa;
    // Narrowing a node's dates moves the opening along with them: 1.200 - 150 + 100 = 1.150 at the
    // end of March. The totals then cover April alone, so E6's mark is no longer counted.
    abril.de = QDate(2024, 4, 1);
    abril.ate = QDate(2024, 4, 30);
    fonte.Seleciona(abril);
    EXPECT_EQ(linhas(), (std::vector<Linha>{esperadas[2], esperadas[3]}));
    t = fonte.Totais();
    EXPECT_EQ(t.saldoInicial, D("1150.00"));
    EXPECT_EQ(t.saldoAtual, D("1180.00"));
    EXPECT_EQ(t.somas.quantidade, 2);
    EXPECT_EQ(t.somas.quantidadeConc, 0);

    // One day.
    RazaoVideoNodo dia = caixa;
    // Both ends are inclusive, so equal dates select exactly one day, here E5 and E6.
    dia.de = dia.ate = QDate(2024, 3, 3);
    fonte.Seleciona(dia);
    EXPECT_EQ(linhas(), (std::vector<Linha>{esperadas[0], esperadas[1]}));
    EXPECT_EQ(fonte.Totais().saldoAtual, D("1150.00"));
}

TEST_P(RazaoVideoTest, CorporateBookAndCreditNature)
{
    // Book 2 takes the entries of books 0 and 2: E4 appears, E8 drops out, and every balance from
    // E4 on differs from the fiscal ledger.
    TRazaoVideoFonte fonte(conn(), *ds, params(kCaixa, kCaixa, 2));
    ASSERT_EQ(fonte.Nodos().size(), 1u);
    fonte.Seleciona(fonte.Nodos().front());
    EXPECT_EQ(linhas(), (std::vector<Linha>{{e4, "300.00", "", "1200.00", "1500.00"},
                                             {e5, "", "150.00", "1500.00", "1350.00"},
                                             {e6, "100.00", "", "1350.00", "1450.00"},
                                             {e7, "", "50.00", "1450.00", "1400.00"}}));
    EXPECT_EQ(linhas(), impresso(params(kCaixa, kCaixa, 2)));
    EXPECT_EQ(textos(fonte.Meses(fonte.Nodos().front())),
              (QStringList{QStringLiteral("02/2024:1"), QStringLiteral("03/2024:2"), QStringLiteral("04/2024:1")}));

    // For a credit account the balance grows with credits, so E9 raises it from 0 to 400 and E10
    // lowers it to 300. Debits minus credits would give -300 for the same rows.
    TRazaoVideoFonte capital(conn(), *ds, params(kCapital, kCapital));
    const RazaoVideoNodo n = capital.Nodos().at(0);
    EXPECT_TRUE(n.credora());
    capital.Seleciona(n);
    EXPECT_EQ(linhas(), (std::vector<Linha>{{e9, "", "400.00", "0.00", "400.00"}, {e10, "100.00", "", "400.00", "300.00"}}));
    EXPECT_EQ(linhas(), impresso(params(kCapital, kCapital)));
    const RazaoVideoTotais t = capital.Totais();
    EXPECT_EQ(t.diferenca, D("300.00"));
    EXPECT_EQ(t.saldoAtual, D("300.00"));
    // The reconciled difference is debits minus credits whatever the nature.
    EXPECT_EQ(t.diferencaConc, Currency());
}

TEST_P(RazaoVideoTest, ParticipantNodesAndNoMovement)
{
    RazaoVideoParametros p = params(kClientes, kClientes);
    // The detail splits the account into one node per participant, each with its own opening. For
    // 100 that is -200: E2 credits an asset account before the period.
    p.detalharParticipante = true;
    TRazaoVideoFonte fonte(conn(), *ds, p);
    const std::vector<RazaoVideoNodo> nodos = fonte.Nodos();
    ASSERT_EQ(nodos.size(), 1u); // 101 moves only in the corporate book
    EXPECT_EQ(nodos[0].Texto(), QStringLiteral("13-100 - Clientes"));
    fonte.Seleciona(nodos[0]);
    EXPECT_EQ(linhas(), (std::vector<Linha>{{e3, "500.00", "", "-200.00", "300.00"}, {e6, "", "100.00", "300.00", "200.00"}}));
    // The print has no node to select, so its rows are narrowed to participant 100 before the
    // comparison.
    EXPECT_EQ(linhas(), impresso(p, 100));
    EXPECT_EQ(fonte.Totais().saldoInicial, D("-200.00"));

    // A range without movement: no node ("Sem movimento no período").
    TRazaoVideoFonte vazio(conn(), *ds, params(kSalarios, kSalarios));
    EXPECT_TRUE(vazio.Nodos().empty());
    // A filter of the period that leaves nothing also gives no node.
    RazaoVideoParametros conc = params(kFornecedores, kFornecedores);
    // Fornecedores has E7 and E8 in the period, but neither is reconciled on that account's side.
    // The kind filter applies to the node list as well, so the user gets no node that would open
    // empty.
    conc.tipoConciliacao = TTiposRazao{trConciliados};
    TRazaoVideoFonte nada(conn(), *ds, conc);
    EXPECT_TRUE(nada.Nodos().empty());
}

TEST_P(RazaoVideoTest, ReconciledKindAndQuickFilterAreConditions)
{
    RazaoVideoParametros p = params(kCaixa, kCaixa);
    p.tipoConciliacao = TTiposRazao{trConciliados};
    TRazaoVideoFonte fonte(conn(), *ds, p);
    // The kind filter leaves E6 alone, and its balance is 1.200 + 100 = 1.300, not the 1.150 of
    // the full ledger, because E5 is not among the rows shown.
    fonte.Seleciona(fonte.Nodos().at(0));
    // The opening is not filtered; the running balance follows the rows shown, as in the print.
    EXPECT_EQ(linhas(), (std::vector<Linha>{{e6, "100.00", "", "1200.00", "1300.00"}}));
    EXPECT_EQ(linhas(), impresso(p));

    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCOMPL = 'Tarifa 50%' WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {e7});
    RazaoVideoParametros f = params(kCaixa, kCaixa);
    // The column name is accepted in lower case, and the text need only occur within the field:
    // "50%" finds "Tarifa 50%".
    f.filtroColuna = QStringLiteral("bdcompl");
    f.filtroTexto = QStringLiteral("50%");
    TRazaoVideoFonte filtrada(conn(), *ds, f);
    filtrada.Seleciona(filtrada.Nodos().at(0));
    ASSERT_EQ(linhas().size(), 1u);
    EXPECT_EQ(linhas()[0].chave, e7);
    f.filtroColuna = QStringLiteral("BDCOMPL; DROP TABLE X");
    TRazaoVideoFonte errada(conn(), *ds, f);
    // A column name of another form is refused with ERazao when the nodes are read; building the
    // source does not throw.
    EXPECT_THROW(errada.Nodos(), ERazao);
}


// --- counterparts and deletion ------------------------------------------------


TEST_P(RazaoVideoTest, DevelopmentNodesOpenFromTheirEntries)
{
    // Caixa's sides of E2 (before the period), E6 and E8 belong to development 7; E8 to its unit 3.
    for (const auto &[chave, unidade] : {std::pair{e2, 0}, std::pair{e6, 0}, std::pair{e8, 3}})
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLINCORP (BDCODEMP, BDCHAVE, BDDEBCRE, BDCODEMPREENDIMENTO, "
                                 "BDCODIGOUNIIMOB) VALUES (1, ?, 0, 7, ?)"),
                  {chave, unidade == 0 ? QVariant() : QVariant(unidade)});
    // Rows without a development are gathered under node 0 instead of being dropped, so the nodes
    // together still make up the whole account.
    RazaoVideoParametros p = params(kCaixa, kCaixa);
    p.detalharEmpreendimento = true;
    TRazaoVideoFonte fonte(conn(), *ds, p);
    const std::vector<RazaoVideoNodo> nodos = fonte.Nodos();
    QStringList textos;
    for (const auto &n : nodos)
        textos << n.Texto();
    EXPECT_EQ(textos, (QStringList{QStringLiteral("11-0 - Caixa"), QStringLiteral("11-7 - Caixa")}));
    fonte.Seleciona(nodos.at(1));
    // Opening 200 (E2, before the period), then E6 and E8.
    EXPECT_EQ(linhas(), (std::vector<Linha>{{e6, "100.00", "", "200.00", "300.00"}, {e8, "80.00", "", "300.00", "380.00"}}));
    fonte.Seleciona(nodos.at(0));
    // Node 0 keeps what development 7 did not take: E1 opens it at 1.000, then E5 and E7 bring it
    // to 1.000 - 150 - 50 = 800. With the other node's 380 this is the 1.180 of the undivided
    // account.
    EXPECT_EQ(fonte.Totais().saldoInicial, D("1000.00"));
    EXPECT_EQ(fonte.Totais().saldoAtual, D("800.00"));

    RazaoVideoParametros u = p;
    // The unit detail works on top of the development detail. E2 and E6 have no unit and stay in
    // 11-7-0, while E8 moves to 11-7-3.
    u.detalharUnidadeImobiliaria = true;
    TRazaoVideoFonte unidades(conn(), *ds, u);
    textos.clear();
    for (const auto &n : unidades.Nodos())
        textos << n.Texto();
    EXPECT_EQ(textos, (QStringList{QStringLiteral("11-0-0 - Caixa"), QStringLiteral("11-7-0 - Caixa"),
                                   QStringLiteral("11-7-3 - Caixa")}));
}


TEST_P(RazaoVideoTest, BranchesMergeInDateAndKeyOrderAsThePrint)
{
    Lancamento a = entry(2, QDate(2024, 2, 1), kCaixa, kVendas, "1,00", 0); // opening of the branch
    a.valor = D("40.00");
    mgr->Lancar(a);
    // Two of the branch's entries fall on 03/03, the day of E5 and E6, so the date alone cannot
    // settle the order of the merged rows; the third falls between March's first rows and April.
    for (const auto &[dia, valor] : {std::pair{3, "10.00"}, std::pair{3, "20.00"}, std::pair{12, "30.00"}}) {
        Lancamento l = entry(2, QDate(2024, 3, dia), kVendas, kCaixa, "1,00", 0);
        l.valor = D(valor);
        mgr->Lancar(l);
    }
    RazaoVideoParametros p = params(kCaixa, kCaixa);
    p.empresas = {1, 2};
    TRazaoVideoFonte fonte(conn(), *ds, p);
    // Pages of two rows put page ends in the middle of the merge, among entries of the same day. A
    // wrong resume point would lose or repeat a row there.
    fonte.SetTamanhoPagina(2);
    fonte.Seleciona(fonte.Nodos().at(0));
    std::vector<std::pair<int, qint64>> ordem;
    std::vector<QString> saldos;
    do {
        for (ds->First(); !ds->EOF(); ds->Next()) {
            // The window may still hold rows of earlier pages after a move, so a row is taken only
            // the first time it is seen. Company and key together identify it, since the key is
            // looked up per company.
            const std::pair<int, qint64> k{int(ds->FN("BDEMPRESA").AsInteger()), ds->FN("BDCHAVE").AsInteger()};
            if (std::find(ordem.begin(), ordem.end(), k) == ordem.end()) {
                ordem.push_back(k);
                saldos.push_back(valor(ds->FN("BDSALDO")));
            }
        }
    } while (fonte.Proxima());
    // Four rows of the head office and three of the branch. The openings add up to 1.200 + 40 =
    // 1.240, and the branch's 60 of credits bring the joint balance to 1.180 + 40 - 60 = 1.160.
    ASSERT_EQ(ordem.size(), 7u);
    // 1.180 of the head office, and 40 - 60 of the branch.
    EXPECT_EQ(saldos.back(), QStringLiteral("1160.00"));
    EXPECT_EQ(fonte.Totais().saldoAtual, D("1160.00"));
    EXPECT_EQ(fonte.Totais().saldoInicial, D("1240.00"));
    RazaoParametros r;
    r.empresas = QStringLiteral("1,2");
    r.empresa = 1;
    r.contaInicial = r.contaFinal = kCaixa;
    r.dataInicial = p.dataInicial;
    r.dataFinal = p.dataFinal;
    TContasPlanosMGR razao(nullptr, QString(), QString());
    razao.SetConnection(&conn());
    ASSERT_TRUE(razao.getRazao(nullptr, r));
    std::vector<QString> impressos;
    for (razao.First(); !razao.EOF(); razao.Next())
        if (razao.FN("BDORDSALDO").AsInteger() == 1)
            impressos.push_back(valor(razao.FN("BDSALDO")));
    EXPECT_EQ(impressos, saldos);
}

TEST_P(RazaoVideoTest, CounterpartOfSingleSidedEntriesOfATransaction)
{
    // A transaction of two single-sided entries on 15/03: Caixa debit, Capital credit.
    Lancamento d = entry(1, QDate(2024, 3, 15), kCaixa, 0, "1,00", 0);
    // Account 0 leaves a side empty, so neither entry knows its counterpart. The shared
    // transaction number is the only link between the two.
    d.valor = D("70.00");
    d.transacao = 900;
    Lancamento c = entry(1, QDate(2024, 3, 15), 0, kCapital, "1,00", 0);
    c.valor = D("70.00");
    c.transacao = 900;
    const qint64 kd = mgr->Lancar(d), kc = mgr->Lancar(c);
    RazaoVideoParametros p = params(kCaixa, kCaixa);
    // With this option the source looks for the missing side among the entries of the same
    // transaction, so the debit on Caixa shows Capital.
    p.dcDoisLancamentos = true;
    TRazaoVideoFonte fonte(conn(), *ds, p);
    fonte.Seleciona(fonte.Nodos().at(0));
    std::map<qint64, qint64> contra;
    for (ds->First(); !ds->EOF(); ds->Next())
        contra[ds->FN("BDCHAVE").AsInteger()] = ds->FN("BDCONTRA").AsInteger();
    EXPECT_EQ(contra[kd], kCapital);
    EXPECT_EQ(contra[e5], kAluguel); // entries with both sides keep their own
    // Without the option the single-sided row shows none.
    TRazaoVideoFonte simples(conn(), *ds, params(kCaixa, kCaixa));
    simples.Seleciona(simples.Nodos().at(0));
    for (ds->First(); !ds->EOF(); ds->Next()) {
        if (ds->FN("BDCHAVE").AsInteger() == kd) {
            EXPECT_EQ(ds->FN("BDCONTRA").AsInteger(), 0);
        }
    }
    // The same answer for the credit row, through the chart manager's name.
    std::vector<ContraRazaoVideo> linhas{{1, 900, 1, 0}, {1, 900, 0, 0}, {1, 901, 0, 0}};
    // The call fills the last field of each line in place. The third field is the row's own side,
    // 1 for credit: the credit row gets the debit account Caixa, the debit row gets Capital.
    // Transaction 901 has no entries, so its counterpart stays 0.
    TContasPlanosMGR::ControlaContraRazao(conn(), linhas);
    EXPECT_EQ(linhas[0].contra, kCaixa);
    EXPECT_EQ(linhas[1].contra, kCapital);
    EXPECT_EQ(linhas[2].contra, 0);
    Q_UNUSED(kc);
}

TEST_P(RazaoVideoTest, DeletingAnEntryOfTheLedger)
{
    TRazaoVideoFonte fonte(conn(), *ds, params(kCaixa, kCaixa));
    fonte.Seleciona(fonte.Nodos().at(0));
    // An integration entry is refused and stays.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTIPOLAN = 100 WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {e7});
    ResultadoExclusaoRazao r = ExcluiLancamentoRazaoVideo(conn(), nullptr, 1, e7, 1);
    EXPECT_FALSE(r.excluido);
    EXPECT_EQ(r.mensagem, QStringLiteral("Este lançamento é de integração, e não pode ser excluído."));
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCHAVE = ?"), {e7}), 1);

    // E5 goes: trash copy, kept balances (checked at tear-down), the ledger follows.
    const qint64 lixeira = count(QStringLiteral("ZORV_LX_EMPRESAS_TLAN"));
    r = ExcluiLancamentoRazaoVideo(conn(), nullptr, 1, e5, 1);
    ASSERT_TRUE(r.excluido) << r.mensagem.toStdString();
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCHAVE = ?"), {e5}), 0);
    EXPECT_EQ(count(QStringLiteral("ZORV_LX_EMPRESAS_TLAN")), lixeira + 1);
    // Deleting works on the database alone; the dataset keeps the old row until the reload.
    // Without E5 the first row is E6 at 1.200 + 100 = 1.300, and the final balance rises by the
    // lost credit: 1.180 + 150 = 1.330.
    fonte.Recarrega();
    EXPECT_EQ(linhas().front(), (Linha{e6, "100.00", "", "1200.00", "1300.00"}));
    EXPECT_EQ(fonte.Totais().saldoAtual, D("1330.00"));
    // Deleted meanwhile by another user: the message, nothing else.
    r = ExcluiLancamentoRazaoVideo(conn(), nullptr, 1, e5, 1);
    EXPECT_FALSE(r.excluido);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("outro usuário")));
}

ZORV_ON_EACH_BACKEND(RazaoVideoTest);


// --- reconciliation marks -----------------------------------------------------

class RazaoVideoMarcasTest : public RazaoVideoTest {
protected:
    void SetUp() override
    {
        RazaoVideoTest::SetUp();
        fonte = std::make_unique<TRazaoVideoFonte>(conn(), *ds, params(kCaixa, kCaixa));
        fonte->Seleciona(fonte->Nodos().at(0));
        marcas = std::make_unique<TMarcasConciliacao>(conn());
        // Stands in for the dialog that asks for another user's release. It counts the requests
        // and returns whatever the test has put in liberacao, where an empty optional means the
        // user cancelled.
        marcas->SetLiberacao([this] {
            ++pedidos;
            return liberacao;
        });
    }
    void TearDown() override
    {
        // Taken down in reverse order of use: the source refers to the dataset that the base class
        // destroys, so it must go first.
        marcas.reset();
        fonte.reset();
        RazaoVideoTest::TearDown();
    }
    // Puts the cursor on the row of the key.
    void vaiPara(qint64 chave)
    {
        // Returning from inside the loop is what leaves the cursor on the row found. A key outside
        // the window fails the test, and FAIL() can only be used in a function that returns void.
        for (ds->First(); !ds->EOF(); ds->Next())
            if (ds->FN("BDCHAVE").AsInteger() == chave)
                return;
        FAIL() << "chave " << chave;
    }
    // Reads the stored entry, not the dataset, as "debit flag/credit flag/kind/pending bits". The
    // kind is 1 after a manual tick on the debit side and 2 after one on the credit side.
    QString gravado(qint64 chave)
    {
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCONCD, BDCONCC, COALESCE(BDTIPOCONC, 0), "
                                                "COALESCE(BDCONCILIACAOPENDENTE, 0) FROM ZORV_EMPRESAS_TLAN "
                                                "WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                                 {chave});
        q.next();
        return QStringLiteral("%1/%2/%3/%4").arg(q.value(0).toString(), q.value(1).toString()).arg(q.value(2).toInt()).arg(q.value(3).toInt());
    }
    // Records come in the order of their code, so the first is the oldest and last() the newest.
    QStringList auditoria()
    {
        QStringList out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDTABELA = 'ZORV_EMPRESAS_TLAN' "
                                                        "ORDER BY BDCODIGO"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Without an argument the row's mark is turned around; with one it is set to that value. The
    // optional mark is dereferenced unchecked, so the cursor must already stand on an entry row.
    TMarcasConciliacao::Resultado marcaAtual(std::optional<bool> novo = std::nullopt)
    {
        return fonte->Marca(*marcas, {*fonte->MarcaDaLinhaAtual(novo)});
    }
    std::unique_ptr<TRazaoVideoFonte> fonte;
    std::unique_ptr<TMarcasConciliacao> marcas;
    std::optional<TUsuarioMGR::TUsuarioLiberacao> liberacao;
    int pedidos = 0;
};

TEST_P(RazaoVideoMarcasTest, ToggleStoresFlagKindAndAuditAndTheWindowFollows)
{
    vaiPara(e5); // credit side, not reconciled
    // The row number is kept to show that marking leaves the cursor in place. Its balance is
    // unchanged as well, because a mark moves no money.
    const int recNo = ds->GetRecNo();
    const auto r = marcaAtual();
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    EXPECT_EQ(gravado(e5), QStringLiteral("FALSE/TRUE/2/0"));
    EXPECT_EQ(ds->GetRecNo(), recNo);
    EXPECT_EQ(ds->FN("BDCONCILIADO").AsString(), QStringLiteral("TRUE"));
    EXPECT_EQ(valor(ds->FN("BDSALDO")), QStringLiteral("1050.00"));
    RazaoVideoTotais t = fonte->Totais();
    EXPECT_EQ(t.somas.quantidadeConc, 2);
    // Debits minus credits, signed: 100 - 150.
    EXPECT_EQ(t.diferencaConc, D("-50.00"));
    ASSERT_EQ(auditoria().size(), 1);
    EXPECT_TRUE(auditoria()[0].contains(QStringLiteral("Lançamento da chave: %1 conciliado manualmente a crédito.").arg(e5)))
        << auditoria()[0].toStdString();

    // "TRUE" on a reconciled row changes nothing in the totals.
    vaiPara(e6);
    ASSERT_TRUE(marcaAtual(true).gravado);
    // The flag was already TRUE, but the tick is still stored: the kind goes from 0 to 1. No
    // release was asked for in this test, since it only ticks.
    EXPECT_EQ(gravado(e6), QStringLiteral("TRUE/FALSE/1/0"));
    EXPECT_EQ(fonte->Totais().somas.quantidadeConc, 2);
    EXPECT_EQ(pedidos, 0);
}

TEST_P(RazaoVideoMarcasTest, PendingSideAndZeroCredit)
{
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCONCILIACAOPENDENTE = 3 WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {e7});
    // The pending bits were changed behind the source's back, so the window must be read again
    // before the row can show them.
    fonte->Recarrega();
    vaiPara(e7);
    EXPECT_TRUE(fonte->PendenteLinhaAtual());
    // Answered Yes: ticked; only the credit side's pending bit goes.
    ASSERT_TRUE(marcaAtual(true).gravado);
    // 3 is the debit bit 1 plus the credit bit 2; clearing the credit side leaves 3 - 2 = 1. What
    // remains belongs to Fornecedores on the debit side, so Caixa's row no longer counts as
    // pending.
    EXPECT_EQ(gravado(e7), QStringLiteral("FALSE/TRUE/2/1"));
    vaiPara(e7);
    EXPECT_FALSE(fonte->PendenteLinhaAtual());
    vaiPara(e8);
    EXPECT_FALSE(fonte->PendenteLinhaAtual());

    // A credit row whose amount is zero marks the debit-side flag.
    vaiPara(e5);
    // Only the dataset row is edited, not the table, because the side of a mark is worked out from
    // the amounts shown in the row.
    ds->Edit();
    ds->FN("BDCREDITO").SetValue(QVariant::fromValue(Currency()));
    ds->Post();
    const auto m = fonte->MarcaDaLinhaAtual(std::nullopt);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->lado, 0);
    EXPECT_TRUE(m->conciliado);
}

TEST_P(RazaoVideoMarcasTest, RefusedUnderACentreInAnArchiveAndWithoutRelease)
{
    vaiPara(e5); // 03/03, Caixa on the credit side
    {
        // The block ends the centre's life before the later steps. Its hold covers Caixa for the
        // whole of March, so E5 is refused now, and it must be gone by the time E6 of the same day
        // is marked further down.
        TBloqueioCentralConciliacao central(conn());
        ASSERT_TRUE(central.AddBloqueio_CentralConciliacoes({1, kCaixa, 0, QDate(2024, 3, 1), QDate(2024, 3, 31)}, 5));
        const auto r = marcaAtual();
        EXPECT_FALSE(r.gravado);
        EXPECT_EQ(r.mensagem, TMarcasConciliacao::MensagemCentral());
    }
    {
        // Another account's centre, or one of April, does not cover it (on
        // PostgreSQL any centre of the account does: the safe side).
        TBloqueioCentralConciliacao central(conn());
        ASSERT_TRUE(central.AddBloqueio_CentralConciliacoes({1, kBanco, 0, QDate(2024, 3, 1), QDate(2024, 3, 31)}, 5));
        ASSERT_TRUE(central.AddBloqueio_CentralConciliacoes({1, kCaixa, 0, QDate(2024, 4, 1), QDate(2024, 4, 30)}, 5));
        EXPECT_EQ(TBloqueioCentralConciliacao::CentralCobre(conn(), 1, kCaixa, QDate(2024, 3, 3)),
                  conn().kind() == DatabaseKind::PostgreSQL);
        EXPECT_FALSE(TBloqueioCentralConciliacao::CentralCobre(conn(), 1, kAluguel, QDate(2024, 3, 3)));
    }
    EXPECT_EQ(gravado(e5), QStringLiteral("FALSE/FALSE/0/0"));

    // March is archived, which covers E5 on 03/03. The archive is undone right after the check, or
    // the un-ticking of E6, of the same day, would be refused for the wrong reason.
    const int arquivo = TArquivamentoContabil::Arquivar(conn(), 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
    auto r = marcaAtual();
    EXPECT_FALSE(r.gravado);
    EXPECT_FALSE(r.mensagem.isEmpty());
    EXPECT_EQ(gravado(e5), QStringLiteral("FALSE/FALSE/0/0"));
    TArquivamentoContabil::Desarquivar(conn(), 1, arquivo);

    // Un-ticking: cancelled, then a user who is not an administrator, then one who is (asked once).
    vaiPara(e6);
    // E6 is reconciled, so the toggle un-ticks it, and that needs a release. The callback still
    // returns nothing, which counts as cancelled rather than as a refusal with a message.
    r = marcaAtual();
    EXPECT_TRUE(r.cancelado);
    liberacao = TUsuarioMGR::TUsuarioLiberacao{7, QStringLiteral("Operador"), false};
    r = marcaAtual();
    EXPECT_EQ(r.mensagem, TMarcasConciliacao::MensagemAdministrador());
    EXPECT_EQ(gravado(e6), QStringLiteral("TRUE/FALSE/0/0"));
    liberacao = TUsuarioMGR::TUsuarioLiberacao{1, QStringLiteral("Chefe"), true};
    vaiPara(e6);
    ASSERT_TRUE(marcaAtual().gravado);
    EXPECT_EQ(gravado(e6), QStringLiteral("FALSE/FALSE/0/0"));
    vaiPara(e6);
    ASSERT_TRUE(marcaAtual(true).gravado);
    vaiPara(e6);
    // The administrator's release is remembered, so this second un-ticking asks nobody. The three
    // requests are the cancelled one, the operator's and the administrator's.
    ASSERT_TRUE(marcaAtual(false).gravado);
    EXPECT_EQ(pedidos, 3);
    EXPECT_TRUE(auditoria().last().contains(QStringLiteral("Usuário liberado: Chefe")));
    EXPECT_TRUE(auditoria().empty() == false);
    // The refused attempts left no audit record, so the oldest one is the first un-ticking that
    // was stored.
    EXPECT_TRUE(auditoria()[0].contains(QStringLiteral("desconciliado manualmente a débito")));

    // Another user changed the side since it was loaded: nothing stored.
    vaiPara(e7);
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCONCC = 'TRUE' WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {e7});
    // The mark carries the state the row had when loaded, here not reconciled. As the stored flag
    // no longer agrees, nothing is written and the user gets the message.
    r = marcaAtual(true);
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("alterado ou excluído por outro usuário")));
}

TEST_P(RazaoVideoMarcasTest, SelectionItems)
{
    // Rows: E5 (credit), E6 (debit, reconciled), E7 (credit), E8 (debit); current row E7.
    struct Caso {
        TSelecaoRazao item;
        QStringList marcas; // key:new for the rows that change
    };
    const auto k = [](qint64 c, bool v) { return QStringLiteral("%1:%2").arg(c).arg(v ? 1 : 0); };
    const std::vector<Caso> casos{
        {TSelecaoRazao::Todos, {k(e5, true), k(e7, true), k(e8, true)}},
        {TSelecaoRazao::TirarTodos, {k(e6, false)}},
        {TSelecaoRazao::Inverter, {k(e5, true), k(e6, false), k(e7, true), k(e8, true)}},
        {TSelecaoRazao::TodosAcima, {k(e5, true), k(e7, true)}},
        {TSelecaoRazao::TirarTodosAcima, {k(e6, false)}},
        {TSelecaoRazao::TodosAbaixo, {k(e7, true), k(e8, true)}},
        {TSelecaoRazao::TirarTodosAbaixo, {}},
    };
    for (const Caso &c : casos) {
        // The items above and below depend on the cursor, so it is set again for each case.
        // MarcasDaSelecao only works out the marks and stores nothing, so the cases do not affect
        // one another.
        vaiPara(e7);
        QStringList obtidas;
        for (const MarcaConciliacao &m : fonte->MarcasDaSelecao(c.item))
            obtidas << k(m.chave, m.conciliado);
        EXPECT_EQ(obtidas, c.marcas) << int(c.item);
    }

    // "Selecionar todos": one transaction, one audit record for the kind.
    liberacao = TUsuarioMGR::TUsuarioLiberacao{1, QStringLiteral("Chefe"), true};
    // Three rows change and E6 was ticked already, so the total is four reconciled rows, while the
    // audit record names just the three keys.
    const auto r = fonte->Marca(*marcas, fonte->MarcasDaSelecao(TSelecaoRazao::Todos));
    ASSERT_TRUE(r.gravado);
    EXPECT_EQ(fonte->Totais().somas.quantidadeConc, 4);
    ASSERT_EQ(auditoria().size(), 1);
    EXPECT_TRUE(auditoria()[0].contains(QStringLiteral("Chaves.: %1, %2, %3").arg(e5).arg(e7).arg(e8))) << auditoria()[0].toStdString();

    // A failure in the middle stores nothing: the third row was changed by another user.
    const std::vector<MarcaConciliacao> tirar = fonte->MarcasDaSelecao(TSelecaoRazao::TirarTodos);
    ASSERT_EQ(tirar.size(), 4u);
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCONCC = 'FALSE' WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {e7});
    // E5 and E6 come before the changed E7 in the list, yet both keep their marks afterwards: the
    // batch is stored whole or not at all, and its audit text is not kept either.
    const auto falha = fonte->Marca(*marcas, tirar);
    EXPECT_FALSE(falha.gravado);
    EXPECT_EQ(gravado(e5), QStringLiteral("FALSE/TRUE/2/0"));
    EXPECT_EQ(gravado(e6), QStringLiteral("TRUE/FALSE/0/0"));
    EXPECT_EQ(gravado(e8), QStringLiteral("TRUE/FALSE/1/0"));
    EXPECT_EQ(auditoria().size(), 1);
}

ZORV_ON_EACH_BACKEND(RazaoVideoMarcasTest);

// --- the value formatter --------------------------------------------------------

TEST(FormataValorRazao, IndexValueAndNature)
{
    const Currency menos = Currency::fromCents(-100000), zero, mais = Currency::fromCents(100000);
    struct Caso {
        int indice, grupo;
        Currency v;
        const char *texto;
    };
    // Index 0 puts the minus in front, 1 behind, 2 uses brackets and 3 a letter. The letter
    // depends on the group: a positive value is D in groups 0 and 4, C in 1 and 3, and has none in
    // group 2. Zero has neither sign nor letter, and index 4 gives an empty text.
    const Caso casos[] = {
        {0, 0, menos, "-1.000,00"}, {0, 0, zero, "0,00"}, {0, 0, mais, "1.000,00"},
        {1, 0, menos, "1.000,00-"}, {1, 0, zero, "0,00"}, {1, 0, mais, "1.000,00"},
        {2, 0, menos, "(1.000,00)"}, {2, 0, zero, "0,00"}, {2, 0, mais, "1.000,00"},
        {3, 0, menos, "1.000,00C"}, {3, 0, zero, "0,00"}, {3, 0, mais, "1.000,00D"},
        {3, 1, menos, "1.000,00D"}, {3, 1, zero, "0,00"}, {3, 1, mais, "1.000,00C"},
        {3, 4, mais, "1.000,00D"},  {3, 3, mais, "1.000,00C"}, {3, 2, mais, "1.000,00"},
        {0, 1, menos, "-1.000,00"}, {2, 1, menos, "(1.000,00)"}, {4, 0, mais, ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(fFormataValorRazao(c.v, c.indice, c.grupo), QString::fromUtf8(c.texto))
            << "índice " << c.indice << " grupo " << c.grupo << " valor " << c.v.toString().toStdString();
}

// ---------------------------------------------------------------------------
// Paging: 2,000 sides on Banco in three months, pages of 150.

class RazaoVideoPaginasTest : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        // Posted before the period, so the ledger opens at 1.000,00 and an opening lost between
        // pages would show in every balance.
        lanca(QDate(2023, 12, 20), kBanco, kVendas, 1000);
        std::vector<Lancamento> ls;
        // The dates repeat every 90 entries, so each day holds 22 or 23 rows and the keys do not
        // follow the dates: the order needs date and then key. Every third entry credits Banco and
        // the others debit it.
        for (int i = 0; i < 2000; ++i) {
            Lancamento l = entry(1, QDate(2024, 1, 1).addDays(i % 90), i % 3 ? kBanco : kAluguel, i % 3 ? kVendas : kBanco,
                                 "1,00", i % 5 == 0 ? 1 : 0);
            // Each value differs from the others by at least a cent, from 10,00 to 29,99, so two
            // rows in the wrong order give a wrong balance instead of passing unseen.
            l.valor = Currency::fromCents(1000 + i);
            ls.push_back(l);
        }
        for (Lancamento &l : ls)
            mgr->Lancar(l);
        ds = std::make_unique<ClientDataSet>();
    }
    void TearDown() override
    {
        ds.reset();
        EntriesTest::TearDown();
    }
    void lanca(const QDate &d, int deb, int cre, int reais)
    {
        Lancamento l = entry(1, d, deb, cre, "1,00", 0);
        l.valor = Currency::fromCents(qint64(reais) * 100);
        mgr->Lancar(l);
    }
    RazaoVideoParametros params() const
    {
        RazaoVideoParametros p;
        p.empresas = {1};
        p.contaInicial = p.contaFinal = kBanco;
        p.dataInicial = QDate(2024, 1, 1);
        p.dataFinal = QDate(2024, 3, 31);
        return p;
    }
    // (key, balance before, balance after) of the dataset's rows.
    using Saldo = std::tuple<qint64, QString, QString>;
    std::vector<Saldo> saldos()
    {
        std::vector<Saldo> out;
        for (ds->First(); !ds->EOF(); ds->Next())
            out.emplace_back(ds->FN("BDCHAVE").AsInteger(), valor(ds->FN("BDSALDOANTERIOR")), valor(ds->FN("BDSALDO")));
        return out;
    }
    std::unique_ptr<ClientDataSet> ds;
};

TEST_P(RazaoVideoPaginasTest, BalancesContinuousAcrossPagesToTheEndAndBack)
{
    TRazaoVideoFonte fonte(conn(), *ds, params());
    fonte.SetTamanhoPagina(150);
    // Three pages of 150 rows bound the window to 450; older pages are dropped as new ones are
    // read. The totals still count all 2.000 rows, so they cannot come from the window.
    fonte.SetPaginasMantidas(3);
    const RazaoVideoNodo nodo = fonte.Nodos().at(0);
    fonte.Seleciona(nodo);
    EXPECT_EQ(fonte.Totais().somas.quantidade, 2000);

    // Forward: every row once, balances chained, the window bounded.
    std::map<qint64, Saldo> vistos;
    std::vector<qint64> ordem;
    // Successive windows overlap, so emplace keeps a row only on first sight, together with its
    // balances, and the order list grows by the new rows alone.
    auto colhe = [&] {
        for (const Saldo &s : saldos())
            if (vistos.emplace(std::get<0>(s), s).second)
                ordem.push_back(std::get<0>(s));
        EXPECT_LE(ds->RecordCount(), 450);
    };
    colhe();
    while (fonte.Proxima())
        colhe();
    EXPECT_TRUE(fonte.NoFim());
    ASSERT_EQ(ordem.size(), 2000u);
    // The balance before a row must equal the balance after the one above it, also where a new
    // page begins. The loop starts at 1 because the first row is checked against the opening on
    // its own.
    for (size_t i = 1; i < ordem.size(); ++i)
        ASSERT_EQ(std::get<1>(vistos[ordem[i]]), std::get<2>(vistos[ordem[i - 1]])) << "linha " << i;
    EXPECT_EQ(std::get<1>(vistos[ordem.front()]), QStringLiteral("1000.00"));
    EXPECT_EQ(D(std::get<2>(vistos[ordem.back()]).toLatin1().constData()), fonte.Totais().saldoAtual);

    // The print gives the same rows and balances.
    {
        RazaoParametros p;
        p.empresas = QStringLiteral("1");
        p.contaInicial = p.contaFinal = kBanco;
        p.dataInicial = QDate(2024, 1, 1);
        p.dataFinal = QDate(2024, 3, 31);
        TContasPlanosMGR razao(nullptr, QString(), QString());
        razao.SetConnection(&conn());
        ASSERT_TRUE(razao.getRazao(nullptr, p));
        size_t i = 0;
        for (razao.First(); !razao.EOF(); razao.Next()) {
            if (razao.FN("BDORDSALDO").AsInteger() != 1)
                continue;
            // Stops the test before the index runs past the rows collected, should the print
            // return more of them; the count after the loop catches the opposite case.
            ASSERT_LT(i, ordem.size());
            EXPECT_EQ(razao.FN("BDCHAVE").AsInteger(), ordem[i]);
            EXPECT_EQ(valor(razao.FN("BDSALDO")), std::get<2>(vistos[ordem[i]]));
            ++i;
        }
        EXPECT_EQ(i, ordem.size());
    }

    // Ctrl+End computes the last page on its own; back to the start from there.
    fonte.Ultima();
    EXPECT_EQ(std::get<0>(saldos().back()), ordem.back());
    // The last page was not reached by walking here, so its balances are worked out anew; they
    // must match those kept from the way forward.
    for (const Saldo &s : saldos())
        EXPECT_EQ(s, vistos[std::get<0>(s)]);
    int voltas = 0;
    while (fonte.Anterior()) {
        ++voltas;
        EXPECT_LE(ds->RecordCount(), 450);
        for (const Saldo &s : saldos())
            ASSERT_EQ(s, vistos[std::get<0>(s)]);
    }
    EXPECT_TRUE(fonte.NoInicio());
    // 2.000 rows make 13 full pages and one of 50. A walk back of at least 12 steps shows that it
    // goes page by page and does not jump to the start.
    EXPECT_GE(voltas, 12);
    EXPECT_EQ(std::get<0>(saldos().front()), ordem.front());

    // A mark on page 3 keeps the page, the row and the balances.
    fonte.Proxima();
    fonte.Proxima();
    ds->SetRecNo(320);
    const qint64 chave = ds->FN("BDCHAVE").AsInteger();
    const std::optional<MarcaConciliacao> m = fonte.MarcaDaLinhaAtual(true);
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->conciliadoAntes);
    const Saldo antes = saldos()[319];
    // saldos() has run the cursor to the end, so it is put back on row 320 before marking. The
    // list counts from zero, which makes that row number 319 there.
    ds->SetRecNo(320);
    TMarcasConciliacao marcas(conn());
    ASSERT_TRUE(fonte.Marca(marcas, {*m}).gravado);
    // The cursor is checked before saldos() is called again below, since that call moves it.
    EXPECT_EQ(ds->GetRecNo(), 320);
    EXPECT_EQ(ds->FN("BDCHAVE").AsInteger(), chave);
    EXPECT_EQ(ds->FN("BDCONCILIADO").AsString(), QStringLiteral("TRUE"));
    EXPECT_EQ(saldos()[319], antes);
    EXPECT_EQ(fonte.Totais().somas.quantidadeConc, 1);
}

ZORV_ON_EACH_BACKEND(RazaoVideoPaginasTest);

} // namespace
} // namespace zorv::test
