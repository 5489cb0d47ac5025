// The trial balance's data assembly and summary against the hand-worked
// company of BalanceteFixture.h.

#include "tests/statements/BalanceteFixture.h"

#include "statements/BalanceteMontagem.h"

#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <functional>

namespace zorv::test {
namespace {

const QStringList kTrimestreFiscal{
    "1 0 1000.00 990.00 390.00 1600.00 D",     "1.1 0 1000.00 990.00 390.00 1600.00 D",
    "1.1.01 0 1000.00 690.00 230.00 1460.00 D", "1.1.01.001 1 1000.00 570.00 230.00 1340.00 D",
    "1.1.01.002 1 0.00 120.00 0.00 120.00 D",   "1.1.02 1 0.00 300.00 160.00 140.00 D",
    "2 0 -1000.00 0.00 0.00 -1000.00 C",        "2.1 1 -1000.00 0.00 0.00 -1000.00 C",
    "4 0 0.00 100.00 800.00 -700.00 C",         "4.1 1 0.00 100.00 800.00 -700.00 C",
    "5 0 0.00 230.00 130.00 100.00 D",          "5.1 1 0.00 200.00 100.00 100.00 D",
};

// A copy of the list with some rows replaced (by classification and type).
QStringList com(QStringList base, const QStringList &trocas)
{
    // A row is identified by its first two words, so "1.1.02 1" replaces the account and leaves a
    // participant row of another type alone. A replacement that matches no row is added, which is
    // how 5.2 and the participant rows enter the list.
    for (const QString &t : trocas) {
        const QString chave = t.section(QLatin1Char(' '), 0, 1);
        bool trocou = false;
        for (QString &b : base)
            if (b.section(QLatin1Char(' '), 0, 1) == chave) {
                b = t;
                trocou = true;
            }
        if (!trocou)
            base << t;
    }
    // Sorted as text so that it can be compared with bloco, which sorts in the same way. The base
    // was taken by value, so the shared constant does not change.
    std::sort(base.begin(), base.end());
    return base;
}

// Runs the assembly on the fixture's company with a scripted dialog service in place of the
// current one, so that a message box cannot block a test and each one shown can be checked.
class BalanceteMontagemTest : public BalanceteFixture {
protected:
    void SetUp() override
    {
        BalanceteFixture::SetUp();
        auto d = std::make_unique<ScriptedDialogs>();
        // The plain pointer is taken before ownership moves to the dialog service, as the tests
        // still need to read what was shown.
        dialogos = d.get();
        anterior = setDialogService(std::move(d));
    }
    void TearDown() override
    {
        // The failures are read before the former service is put back, because that call hands
        // back the scripted one, which is then destroyed and leaves dialogos dangling.
        EXPECT_TRUE(dialogos->failures().isEmpty()) << dialogos->failures().join(QLatin1Char('\n')).toStdString();
        setDialogService(std::move(anterior));
        BalanceteFixture::TearDown();
    }

    // The first quarter of 2024, fiscal, company 1, every account.
    static OpcoesBalancete trimestre()
    {
        // Starts from default options on each call, so a test can change its copy without
        // affecting another. rgContabilizacao 0 selects the fiscal book and 1 the corporate one.
        OpcoesBalancete o;
        o.edCODEMP = 1;
        o.edDatIni = QDate(2024, 1, 1);
        o.edDatFin = QDate(2024, 3, 31);
        o.rgContabilizacao = 0;
        o.niveis = QStringLiteral("9999");
        return o;
    }

    // Account rows of one block (branch, centre; -1: any) sorted, as text.
    static QStringList bloco(ClientDataSet &ds, int filial = -1, int centro = -1)
    {
        // Lines with BDTIPOLINHA of 2 or more are left out. The walk moves the cursor of the data
        // set and leaves it at the end, so a caller that needs a given row must locate it again.
        QStringList out;
        for (ds.First(); !ds.EOF(); ds.Next())
            if (ds.FN("BDTIPOLINHA").AsInteger() < 2 && (filial < 0 || ds.FN("BDCODEMPFILIAL").AsInteger() == filial) &&
                (centro < 0 || ds.FN("BDCODTPCC").AsInteger() == centro))
                out << linhaBalancete(ds);
        std::sort(out.begin(), out.end());
        return out;
    }

    // Not an owner: the dialog service holds the object from SetUp until TearDown.
    ScriptedDialogs *dialogos = nullptr;
    std::unique_ptr<DialogService> anterior;
};

// --- rows per option, against the hand-worked figures ---------------------------

struct Caso {
    const char *nome;
    // Changes a fresh set of quarter options, so each case states only what differs from the base.
    std::function<void(OpcoesBalancete &)> ajuste;
    QString filiais; // what the preview passes as ticked branches
    // A function rather than a list, so the expected rows are built when the case runs.
    std::function<QStringList()> esperado;
    int filial = -1; // the block compared
};

TEST_P(BalanceteMontagemTest, LinhasPorOpcao)
{
    const std::vector<Caso> casos{
        {"trimestre fiscal, todos os níveis", [](OpcoesBalancete &) {}, {}, [] { return kTrimestreFiscal; }},
        {"livro societário", [](OpcoesBalancete &o) { o.rgContabilizacao = 1; }, {},
         [] {
             return com(kTrimestreFiscal, {"1 0 1000.00 870.00 350.00 1520.00 D", "1.1 0 1000.00 870.00 350.00 1520.00 D",
                                           "1.1.01 0 1000.00 570.00 310.00 1260.00 D",
                                           "1.1.01.002 1 0.00 0.00 80.00 -80.00 C", "1.1.02 1 0.00 300.00 40.00 260.00 D",
                                           "5 0 0.00 310.00 130.00 180.00 D", "5.2 1 0.00 110.00 30.00 80.00 D"});
         }},
        {"ignora zeramento (todos)", [](OpcoesBalancete &o) { o.ckIgnoraZeramento = true; }, {},
         [] {
             // Without the closing entries the 100.00 debit of 4.1 and the 100.00 credit of 5.1
             // disappear. Title 5 keeps the 30.00 credit of 5.2, so its balance is 230 - 30 = 200.
             return com(kTrimestreFiscal, {"4 0 0.00 0.00 800.00 -800.00 C", "4.1 1 0.00 0.00 800.00 -800.00 C",
                                           "5 0 0.00 230.00 30.00 200.00 D", "5.1 1 0.00 200.00 0.00 200.00 D"});
         }},
        {"ignora o zeramento escolhido",
         [](OpcoesBalancete &o) {
             o.ckIgnoraZeramento = true;
             // Each pair is a company and a closing round. Naming the fixture's round gives the
             // same rows as ignoring all closings.
             o.zeramentosIgnorados = {{1, kRodadaZeramento}};
         },
         {},
         [] {
             return com(kTrimestreFiscal, {"4 0 0.00 0.00 800.00 -800.00 C", "4.1 1 0.00 0.00 800.00 -800.00 C",
                                           "5 0 0.00 230.00 30.00 200.00 D", "5.1 1 0.00 200.00 0.00 200.00 D"});
         }},
        {"zeramento de outra rodada não muda nada",
         [](OpcoesBalancete &o) {
             o.ckIgnoraZeramento = true;
             // No closing of company 1 belongs to round 99, so nothing is ignored although the
             // option is on.
             o.zeramentosIgnorados = {{1, 99}};
         },
         {}, [] { return kTrimestreFiscal; }},
        {"contas sem saldo", [](OpcoesBalancete &o) { o.ckCtaSemSaldo = true; }, {},
         [] { return com(kTrimestreFiscal, {"5.2 1 0.00 30.00 30.00 0.00 "}); }},
        {"filiais somadas", [](OpcoesBalancete &) {}, QStringLiteral("1,2,4"),
         [] {
             return com(kTrimestreFiscal,
                        {"1 0 1000.00 1075.00 390.00 1685.00 D", "1.1 0 1000.00 1075.00 390.00 1685.00 D",
                         "1.1.01 0 1000.00 775.00 230.00 1545.00 D", "1.1.01.001 1 1000.00 630.00 230.00 1400.00 D",
                         "1.1.01.002 1 0.00 145.00 0.00 145.00 D", "4 0 0.00 100.00 885.00 -785.00 C",
                         "4.1 1 0.00 100.00 885.00 -785.00 C"});
         }},
        {"filiais detalhadas: a matriz", [](OpcoesBalancete &o) { o.ckFilial = true; }, QStringLiteral("1,2,4"),
         [] { return kTrimestreFiscal; }, 1},
        {"filiais detalhadas: a filial 2", [](OpcoesBalancete &o) { o.ckFilial = true; }, QStringLiteral("1,2,4"),
         [] {
             // A branch block carries its own titles, summed from that branch alone, and no
             // previous balance.
             return QStringList{"1 0 0.00 60.00 0.00 60.00 D",          "1.1 0 0.00 60.00 0.00 60.00 D",
                                "1.1.01 0 0.00 60.00 0.00 60.00 D",     "1.1.01.001 1 0.00 60.00 0.00 60.00 D",
                                "4 0 0.00 0.00 60.00 -60.00 C",         "4.1 1 0.00 0.00 60.00 -60.00 C"};
         },
         kFilial2},
        {"filiais detalhadas: a filial 4", [](OpcoesBalancete &o) { o.ckFilial = true; }, QStringLiteral("1,2,4"),
         [] {
             return QStringList{"1 0 0.00 25.00 0.00 25.00 D",          "1.1 0 0.00 25.00 0.00 25.00 D",
                                "1.1.01 0 0.00 25.00 0.00 25.00 D",     "1.1.01.002 1 0.00 25.00 0.00 25.00 D",
                                "4 0 0.00 0.00 25.00 -25.00 C",         "4.1 1 0.00 0.00 25.00 -25.00 C"};
         },
         kFilial4},
        {"participantes", [](OpcoesBalancete &o) { o.ckDetalharParticipante = true; }, {},
         [] {
             // Participants come as rows of type 3 below their account, with the code padded to
             // nine digits after the classification. Their balances, 180.00 and -40.00, add up to
             // the 140.00 of account 1.1.02, which stays in the list.
             return com(kTrimestreFiscal, {"1.1.02.000000100 3 0.00 300.00 120.00 180.00 D",
                                           "1.1.02.000000101 3 0.00 0.00 40.00 -40.00 C"});
         }},
        {"faixa de contas: só o ativo circulante",
         [](OpcoesBalancete &o) {
             // The range starts at the title 1.1.01, so the titles 1 and 1.1 above it drop out.
             // The rows that remain have the same figures as in the full report.
             o.edCODCTAINI = kCaixaBancos;
             o.edCODCTAFIN = kClientes;
         },
         {},
         [] {
             return QStringList{"1.1.01 0 1000.00 690.00 230.00 1460.00 D", "1.1.01.001 1 1000.00 570.00 230.00 1340.00 D",
                                "1.1.01.002 1 0.00 120.00 0.00 120.00 D", "1.1.02 1 0.00 300.00 160.00 140.00 D"};
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        OpcoesBalancete o = trimestre();
        c.ajuste(o);
        TBalanceteMontagem m(conn(), o);
        ASSERT_TRUE(m.Executar(c.filiais));
        QStringList esperado = c.esperado();
        // The expected rows are written in reading order, while bloco returns them in text order,
        // so both sides are sorted before the comparison.
        std::sort(esperado.begin(), esperado.end());
        EXPECT_EQ(bloco(m.Dados(), c.filial), esperado);
    }
}

// Debits equal credits over the analytic rows, and the summary's total agrees.
TEST_P(BalanceteMontagemTest, DebitosIguaisCreditosEResumo)
{
    OpcoesBalancete o = trimestre();
    o.ckResumo = true;
    TBalanceteMontagem m(conn(), o);
    ASSERT_TRUE(m.Executar());
    Currency deb, cre, atual;
    ClientDataSet &ds = m.Dados();
    for (ds.First(); !ds.EOF(); ds.Next())
        if (ds.FN("BDTIPCTA").AsInteger() == 1) {
            // Titles repeat the amounts of the accounts below them, so only the analytic rows are
            // added up. The debits are 570 + 120 + 300 + 0 + 100 + 200 = 1290.
            deb += ds.FN("BDSALDO_DEB").AsCurrency();
            cre += ds.FN("BDSALDO_CRE").AsCurrency();
            atual += ds.FN("BDSALDO_ATUAL").AsCurrency();
        }
    // Salários (30,00 each way, balance zero) is not among the rows.
    EXPECT_EQ(deb, R("1.290,00"));
    EXPECT_EQ(deb, cre);
    EXPECT_TRUE(atual.isZero());

    // The summary: one row per group and a total.
    ClientDataSet &tot = m.cdsResumoTotais();
    ASSERT_FALSE(tot.IsEmpty());
    // The total is the last row of the summary. Its debits are the 1.290,00 above plus the 30,00
    // of Salários.
    tot.Last();
    EXPECT_EQ(tot.FN("BDSALDO_DEB").AsCurrency(), tot.FN("BDSALDO_CRE").AsCurrency());
    // The summary counts every account, Salários included.
    EXPECT_EQ(tot.FN("BDSALDO_DEB").AsCurrency(), R("1.320,00"));
    // Group 3 holds the revenue title 4 and its account, whose balance is 100.00 - 800.00 =
    // -700.00.
    ASSERT_TRUE(tot.Locate(QStringLiteral("BDGRPCTA"), 3));
    EXPECT_EQ(tot.FN("BDSALDO_ATUAL").AsCurrency(), R("-700,00"));
    EXPECT_FALSE(m.cdsResumoDebitos().IsEmpty());
    EXPECT_FALSE(m.cdsResumoCreditos().IsEmpty());
    // The branch list of the report.
    EXPECT_EQ(m.Filiais().RecordCount(), 1);
    EXPECT_EQ(m.Filiais().FN("BDNOMEMP").AsString(), QStringLiteral("Empresa 1"));
    // An assembly that succeeds must not show a message.
    EXPECT_TRUE(dialogos->shown().empty());
}

TEST_P(BalanceteMontagemTest, ResumoPorFilialQuandoDetalhada)
{
    OpcoesBalancete o = trimestre();
    o.ckFilial = true;
    TBalanceteMontagem m(conn(), o);
    ASSERT_TRUE(m.Executar(QStringLiteral("1,2,4")));
    // The branch list has one row for each ticked branch, against the single company row when none
    // is passed.
    EXPECT_EQ(m.Filiais().RecordCount(), 3);
    // One total per branch: branch 4's revenue is 25,00 credit.
    ClientDataSet &tot = m.cdsResumoTotais();
    // With branch detail a group appears once per branch in the summary, so the group alone no
    // longer identifies a row.
    ASSERT_TRUE(tot.Locate(QStringLiteral("BDCODEMPFILIAL;BDGRPCTA"), QVariantList{kFilial4, 3}));
    EXPECT_EQ(tot.FN("BDSALDO_ATUAL").AsCurrency(), R("-25,00"));
}

// Month by month: one block of rows per month, each with its reference.
TEST_P(BalanceteMontagemTest, PasseMensal)
{
    OpcoesBalancete o = trimestre();
    o.ckBalanceteMensal = true;
    o.edDatIni = QDate(2024, 1, 1);
    TBalanceteMontagem m(conn(), o);
    ASSERT_TRUE(m.Executar());
    ClientDataSet &ds = m.Dados();
    // The monthly mode builds an extra data set, and its presence shows that this path was taken.
    ASSERT_NE(m.FDSBalanceteMensal(), nullptr);
    QStringList caixa;
    for (ds.First(); !ds.EOF(); ds.Next())
        if (ds.FN("BDCTALON").AsString() == QLatin1String("1.1.01.001"))
            caixa << ds.FN("bdREFBALANCETE").AsDate().toString(Qt::ISODate) + QLatin1Char(' ') + linhaBalancete(ds);
    // The balance of each month is the previous balance of the next: 1000 + 500 = 1500, then 1500
    // + 40 - 200 = 1340, then 1340 + 30 - 30 = 1340. Together the months give the 570.00 debit and
    // 230.00 credit of the quarter. The list is not sorted here, so it also checks the order of
    // the months.
    EXPECT_EQ(caixa, QStringList({"2024-01-01 1.1.01.001 1 1000.00 500.00 0.00 1500.00 D",
                                  "2024-02-01 1.1.01.001 1 1500.00 40.00 200.00 1340.00 D",
                                  "2024-03-01 1.1.01.001 1 1340.00 30.00 30.00 1340.00 D"}));
    // Sorted by the block fields, then the account and the month.
    EXPECT_EQ(ds.IndexFieldNames(), QStringLiteral("bdcodmatriz;bdcodemp;bdcodempfilial;bdcodtpcc;BDCTALON;bdrefbalancete"));
}

// --- cost centres ---------------------------------------------------------------

TEST_P(BalanceteMontagemTest, CentroCustoConta)
{
    OpcoesBalancete o = trimestre();
    o.ckCC = true;
    o.rgModeloCC = mcCentroCustoConta;
    TBalanceteMontagem m(conn(), o);
    ASSERT_TRUE(m.Executar(QString(), QStringLiteral("10,11")));
    // Each centre is a block with its own title. Centres 10 and 11 share the 200.00 debit of
    // account 5.1 as 150.00 and 50.00. Its 100.00 closing credit has no centre and appears in
    // neither block.
    EXPECT_EQ(bloco(m.Dados(), -1, 10), QStringList({"5 0 0.00 150.00 0.00 150.00 D", "5.1 1 0.00 150.00 0.00 150.00 D"}));
    EXPECT_EQ(bloco(m.Dados(), -1, 11), QStringList({"5 0 0.00 50.00 0.00 50.00 D", "5.1 1 0.00 50.00 0.00 50.00 D"}));
    // The per-centre summary.
    EXPECT_TRUE(m.cdsResumoTotais().Locate(QStringLiteral("BDCODTPCC"), 10));
}

TEST_P(BalanceteMontagemTest, SemCentroMarcadoComLancamentosSemCCPassaZero)
{
    // No centre is passed to Executar here. The option for entries without a centre then makes the
    // assembly ask for centre 0 rather than for no centre at all.
    OpcoesBalancete o = trimestre();
    o.ckCC = true;
    o.ckLancamentoSemCC = true;
    TBalanceteMontagem m(conn(), o);
    ASSERT_TRUE(m.Executar());
    EXPECT_EQ(m.centrosCusto(), QStringLiteral("0"));
    // Centre 0 holds what has no split: Aluguel's closing credit only.
    EXPECT_EQ(bloco(m.Dados(), -1, 0).filter(QStringLiteral("5.1 ")),
              QStringList({"5.1 1 0.00 0.00 100.00 -100.00 C"}));
}

TEST_P(BalanceteMontagemTest, ContaCentroCustoDetalheLigado)
{
    OpcoesBalancete o = trimestre();
    o.ckCC = true;
    o.ckLancamentoSemCC = true;
    o.rgModeloCC = mcContaCentroCusto;
    TBalanceteMontagem m(conn(), o);
    // The main call sends no centres; the detail gets them.
    EXPECT_TRUE(m.parametros(TBalanceteMontagem::chModelo1Principal, o.edDatIni, o.edDatFin).centrosCusto.isEmpty());
    // The centre passed here reaches the detail only. The main rows are the same as without cost
    // centres, as the comparison with the plain quarter shows.
    ASSERT_TRUE(m.Executar(QString(), QStringLiteral("10")));
    // One row per account in the main data set.
    EXPECT_EQ(bloco(m.Dados()), kTrimestreFiscal);
    // The detail is linked to the main data set and shows the rows of the account on which the
    // main cursor stands.
    ClientDataSet &det = m.LancamentosCC();
    ClientDataSet &ds = m.Dados();
    auto centros = [&](const QString &cls) {
        // Places the main cursor first, because that decides which detail rows are visible.
        // Reading det without this step would show the rows of whatever account was current, or
        // none after bloco has run to the end.
        EXPECT_TRUE(ds.Locate(QStringLiteral("BDCTALON;BDTIPOLINHA"), QVariantList{cls, 0}));
        QStringList out;
        for (det.First(); !det.EOF(); det.Next())
            out << QString::number(det.FN("BDCODTPCC").AsInteger()) + QLatin1Char(' ') + linhaBalancete(det);
        return out;
    };
    // Aluguel: centre 0 (the closing credit) and centre 10.
    EXPECT_EQ(centros(QStringLiteral("5.1")), QStringList({"0 5.1 1 0.00 0.00 100.00 -100.00 C",
                                                           "10 5.1 1 0.00 150.00 0.00 150.00 D"}));
    // Caixa's only detail row was the part without centre, equal to the
    // account: removed.
    EXPECT_TRUE(centros(QStringLiteral("1.1.01.001")).isEmpty());
    // No synthetic rows in the detail.
    EXPECT_TRUE(centros(QStringLiteral("5")).isEmpty());
}

TEST_P(BalanceteMontagemTest, CentroCustoPorColuna)
{
    OpcoesBalancete o = trimestre();
    o.ckCC = true;
    o.rgModeloCC = mcCentroCustoPorColuna;
    TBalanceteMontagem m(conn(), o);
    ASSERT_TRUE(m.Executar(QString(), QStringLiteral("10,11")));
    // Asserted before Dados is used, because in this model Dados hands out the pivot itself, as
    // the address comparison below checks.
    ASSERT_NE(m.Pivo(), nullptr);
    ClientDataSet &p = m.Dados();
    EXPECT_EQ(&p, m.Pivo());
    EXPECT_EQ(p.IndexFieldNames(), QStringLiteral("BDCTALON"));
    QStringList linhas;
    for (p.First(); !p.EOF(); p.Next())
        linhas << QStringLiteral("%1 %2 %3 %4")
                      .arg(p.FN("BDCTALON").AsString(), p.FN("bdSALATU_10").AsCurrency().toDbString(2),
                           p.FN("bdSALATU_11").AsCurrency().toDbString(2), p.FN("BDCODEMPFILIAL_FILTRO1").AsString());
    // Each account takes one row, with one column per centre named after its code. The two columns
    // of 5.1 add up to its 200.00 debit.
    EXPECT_EQ(linhas, QStringList({"5 150.00 50.00 5", "5.1 150.00 50.00 5.1"}));
    p.First();
    // The headings travel in one field as "code - name" entries separated by commas, so a reader
    // of this field must split it.
    EXPECT_EQ(p.FN("QTDECC").AsString(), QStringLiteral("10 - Centro 10,11 - Centro 11"));
    // The engine's rows stay available.
    EXPECT_FALSE(m.DadosBalancete().IsEmpty());
}

// A centre whose rows add up to zero gets no column; membership is by the
// whole code; a participant keeps its row when another column holds a value.
TEST_P(BalanceteMontagemTest, CentroCustoPorColunaSemColunaZerada)
{
    // Centre 12 gets a debit and a credit that cancel out.
    Sql::exec(conn(), QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA) "
                                     "VALUES (5, 12, '1.03', 'Centro 12', 1)"));
    Lancamento l = entry(1, QDate(2024, 3, 15), kAluguel, kCaixa, "10,00");
    // The first value of the split names the side it belongs to: 0 here because Aluguel is
    // debited, and 1 in the next entry, where Aluguel is credited. The two entries give centre 12
    // a balance of 10,00 - 10,00 = 0.
    l.rateios = {{0, kPlanoCC, 12, R("10,00"), 100}};
    mgr->Lancar(l);
    Lancamento v = entry(1, QDate(2024, 3, 16), kCaixa, kAluguel, "10,00");
    v.rateios = {{1, kPlanoCC, 12, R("10,00"), 100}};
    mgr->Lancar(v);

    OpcoesBalancete o = trimestre();
    o.ckCC = true;
    // Accounts with a zero balance are kept, so the missing column of centre 12 comes from the
    // pivot and not from rows dropped earlier.
    o.ckCtaSemSaldo = true;
    o.rgModeloCC = mcCentroCustoPorColuna;
    TBalanceteMontagem m(conn(), o);
    ASSERT_TRUE(m.Executar(QString(), QStringLiteral("10,11,12")));
    ClientDataSet &p = m.Dados();
    EXPECT_FALSE(p.FindField(u"bdSALATU_12").has_value());
    ASSERT_TRUE(p.FindField(u"bdSALATU_10").has_value());
    ASSERT_TRUE(p.FindField(u"bdSALATU_11").has_value());
    // The title 5 and the account 5.1: centre 12 adds neither a column nor a row.
    EXPECT_EQ(p.RecordCount(), 2);
}

// A row that is zero in one centre's column keeps the value of another.
TEST_P(BalanceteMontagemTest, CentroCustoPorColunaLinhaZeradaNumaColuna)
{
    // Posts one entry with its whole amount assigned to a single centre. A participant of 0 means
    // that the side has none, and lado tells which side carries the centre.
    auto lanc = [&](int deb, int cre, const char *valor, int partD, int partC, int lado, int centro) {
        Lancamento l = entry(1, QDate(2024, 3, 20), deb, cre, valor);
        l.terceiroDebito = partD;
        l.terceiroCredito = partC;
        l.rateios = {{lado, kPlanoCC, centro, R(valor), 100}};
        mgr->Lancar(l);
    };
    // Centre 10 receives 10,00 on Clientes. Centre 11 receives 5,00 and gives it back with the
    // third entry, so it moves the account but ends at zero.
    lanc(kClientes, kVendas, "10,00", kParticipanteAlfa, 0, 0, 10);
    lanc(kClientes, kVendas, "5,00", kParticipanteAlfa, 0, 0, 11);
    lanc(kVendas, kClientes, "5,00", 0, kParticipanteAlfa, 1, 11);

    OpcoesBalancete o = trimestre();
    o.ckCC = true;
    o.ckCtaSemSaldo = true;
    o.ckDetalharParticipante = true;
    o.rgModeloCC = mcCentroCustoPorColuna;
    TBalanceteMontagem m(conn(), o);
    ASSERT_TRUE(m.Executar(QString(), QStringLiteral("10,11")));
    ClientDataSet &p = m.Dados();
    // The engine gives no participant rows inside cost-centre blocks: the
    // account carries the figures. Centre 11 only moved it (balance zero,
    // kept with "Contas sem saldos"): the row stays with its other column.
    ASSERT_TRUE(p.Locate(QStringLiteral("BDCTALON"), QStringLiteral("1.1.02")));
    EXPECT_EQ(p.FN("bdSALATU_10").AsCurrency(), R("10,00"));
    // The column of centre 11 exists in any case, because Aluguel has 50,00 there. For this
    // account it holds zero.
    EXPECT_TRUE(p.FN("bdSALATU_11").AsCurrency().isZero());
}

// --- mandatory accounts, refusals, arguments, clone ------------------------------

TEST_P(BalanceteMontagemTest, ContasObrigatoriasSemMovimento)
{
    OpcoesBalancete o = trimestre();
    o.ckControlaCtaObrig = true;
    TBalanceteMontagem m(conn(), o);
    // The assembly asks for the mandatory accounts through this callback, passing the company and
    // its chart of accounts. Accounts with movement that appear in the trial balance are then
    // taken off the list.
    m.onContasObrigatorias = [](int empresa, int plano) {
        EXPECT_EQ(empresa, 1);
        EXPECT_EQ(plano, 10);
        return QList<int>{kAluguel, kFornecedores, kSalarios};
    };
    ASSERT_TRUE(m.Executar());
    QStringList restantes;
    ClientDataSet &c = m.ContasObrigatorias();
    for (c.First(); !c.EOF(); c.Next())
        restantes << c.FN("BDCTALON").AsString();
    // Aluguel moved; Fornecedores only has a previous balance; Salários
    // moved but is not in the trial balance (its balance is zero).
    EXPECT_EQ(restantes, QStringList({"2.1", "5.2"}));
}

// "Fórmulas": a formula account of the chart gets the figures of its
// formula; "Somar fórmulas as títulos" adds them into the titles above it.
TEST_P(BalanceteMontagemTest, ContaDeFormulaESomaNosTitulos)
{
    // The formula refers to accounts by code, so the fixture constants are inserted into the text.
    // The new account sits directly under title 1.1, beside 1.1.01.
    Sql::exec(conn(), QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                     "BDGRUPOCTA, BDNIVEL, BDFORMULA) VALUES (10, 60, '1.1.03', 'Disponível', 1, 0, 3, ?)"),
              {QStringLiteral("CONTA(%1)+CONTA(%2)").arg(kCaixa).arg(kBanco)});
    // Caixa 1000,00 D before, 1340,00 D now; Banco (fiscal) 120,00 D now.
    const QString formula = QStringLiteral("1.1.03 1 1000.00 460.00 0.00 1460.00 D");
    // A missing row becomes a readable text instead of ending the test, which lets an expected
    // list also state that a row must be absent.
    const auto linhasDe = [](ClientDataSet &ds, const QStringList &cls) {
        QStringList out;
        for (const QString &cl : cls)
            out << (ds.Locate(QStringLiteral("BDCTALON"), cl) ? linhaBalancete(ds) : cl + QStringLiteral(" (sem linha)"));
        return out;
    };

    OpcoesBalancete o = trimestre();
    o.ckFormulas = true;
    {
        TBalanceteMontagem m(conn(), o);
        ASSERT_TRUE(m.Executar());
        // The formula row carries the net movement on one side: Caixa moved 570 - 230 = 340 and
        // Banco 120, giving 460 debit and no credit, and 1000 + 460 = 1460. The titles keep their
        // usual figures, as its amounts are not added to them yet.
        EXPECT_EQ(linhasDe(m.Dados(), {"1.1.03", "1.1", "1"}),
                  QStringList({formula, "1.1 0 1000.00 990.00 390.00 1600.00 D", "1 0 1000.00 990.00 390.00 1600.00 D"}));
    }
    o.ckSomarFormulas = true;
    {
        TBalanceteMontagem m(conn(), o);
        ASSERT_TRUE(m.Executar());
        // The formula amounts are added to both titles above it: 1000 + 1000 = 2000 before, 990 +
        // 460 = 1450 debit, and 2000 + 1450 - 390 = 3060. Title 1.1.01 does not change, because
        // 1.1.03 is not below it.
        EXPECT_EQ(linhasDe(m.Dados(), {"1.1.03", "1.1", "1", "1.1.01"}),
                  QStringList({formula, "1.1 0 2000.00 1450.00 390.00 3060.00 D", "1 0 2000.00 1450.00 390.00 3060.00 D",
                               "1.1.01 0 1000.00 690.00 230.00 1460.00 D"}));
    }
    // The titles are summed before the levels are kept: with only the first
    // level ticked, "1" still carries the formula account.
    o.niveis = QStringLiteral("2");
    o.niveisMarcados = {QStringLiteral("Nível 2")};   // the synthetic accounts of level 1
    // With this flag cleared the list of ticked levels is what decides, and the formula account
    // itself is no longer printed.
    o.todosNiveisMarcados = false;
    {
        TBalanceteMontagem m(conn(), o);
        ASSERT_TRUE(m.Executar());
        EXPECT_EQ(linhasDe(m.Dados(), {"1", "1.1.03"}),
                  QStringList({"1 0 2000.00 1450.00 390.00 3060.00 D", "1.1.03 (sem linha)"}));
    }
}

TEST_P(BalanceteMontagemTest, OpcoesRecusadas)
{
    struct Recusa {
        const char *nome;
        std::function<void(OpcoesBalancete &)> ajuste;
        QString filiais;
        QString mensagem; // "" : any
    };
    // Lists of branches and projects must be codes separated by commas, so even "1;2" is refused.
    // The third case is refused for its combination of options and has a fixed message to compare.
    const std::vector<Recusa> casos{
        {"filiais que não são códigos", [](OpcoesBalancete &) {}, QStringLiteral("1) OR (1=1"), {}},
        {"empreendimentos que não são códigos", [](OpcoesBalancete &o) { o.edEmpreendimento = QStringLiteral("1;2"); },
         {}, {}},
        {"centro de custo e empreendimento sem tomador",
         [](OpcoesBalancete &o) { o.ckDetalharCCEmpreend = true; }, {}, TBalanceteMontagem::mensagemTomador()},
    };
    for (const Recusa &r : casos) {
        SCOPED_TRACE(r.nome);
        OpcoesBalancete o = trimestre();
        r.ajuste(o);
        TBalanceteMontagem m(conn(), o);
        // The refusal must be an EBalancete. An exception of another type is not caught here and
        // fails the test.
        try {
            m.Executar(r.filiais);
            ADD_FAILURE() << "não recusou";
        } catch (const EBalancete &e) {
            if (!r.mensagem.isEmpty()) {
                EXPECT_EQ(e.mensagem(), r.mensagem);
            }
        }
    }
}

TEST_P(BalanceteMontagemTest, ArgumentosDasChamadas)
{
    OpcoesBalancete o = trimestre();
    o.ckCC = true;
    o.ckTotalizaCC = true;
    o.cbNivelTotalizacaoCC = 1;
    o.ckIgnoraZeramento = true;
    o.ckMostraContaComp = false;
    o.ckCPFCNPJParticipante = true;
    TBalanceteMontagem m(conn(), o);
    // Runs first because the ticked branches and centres are passed here, and the argument checks
    // below read them back through parametros.
    ASSERT_TRUE(m.Executar(QStringLiteral("1,2"), QStringLiteral("10")));
    const QDate i = o.edDatIni, f = o.edDatFin;
    const BalanceteParametros p = m.parametros(TBalanceteMontagem::chPrincipal, i, f);
    EXPECT_EQ(p.empresas, QStringLiteral("1,2"));
    EXPECT_TRUE(p.consolidaFiliais);        // branches passed, not detailed
    EXPECT_FALSE(p.consolidaCentrosCusto);  // centres detailed
    // The option says ignore and the argument says consider, so the value is inverted on the way.
    EXPECT_FALSE(p.consideraZeramento);
    EXPECT_TRUE(p.semContasCompensacao);
    // The option counts levels from 0 and the argument from 1, so the 1 chosen above becomes 2.
    EXPECT_EQ(p.nivelTotalizacaoCC, 2);
    // The same shift applies to the book: the fiscal choice is 0 in the options and 1 in the call.
    EXPECT_EQ(p.contabilizacao, 1);
    EXPECT_EQ(p.plano, 10);
    EXPECT_EQ(p.cpfCnpjParticipante, 1);
    EXPECT_TRUE(m.paisagem());
    const BalanceteParametros d = m.parametros(TBalanceteMontagem::chDetalhe, i, f);
    // The detail call sends "0" in place of the ticked branches and leaves out the participant's
    // CPF/CNPJ flag, although the option is on.
    EXPECT_EQ(d.empresas, QStringLiteral("0"));
    EXPECT_TRUE(d.detalheCentroCusto);
    EXPECT_EQ(d.cpfCnpjParticipante, 0);
    const BalanceteParametros d1 = m.parametros(TBalanceteMontagem::chModelo1DetalheSemCC, i, f);
    EXPECT_EQ(d1.empresas, QStringLiteral("0"));
    // In this model the single company code is also replaced by 0, and not just the list.
    EXPECT_EQ(d1.empresa, 0);
    // The monthly call asks for no cost-centre detail, although ckCC is set.
    const BalanceteParametros mensal = m.parametros(TBalanceteMontagem::chMensal, i, f);
    EXPECT_FALSE(mensal.detalheCentroCusto);
    EXPECT_EQ(mensal.cpfCnpjParticipante, 0);
}

TEST_P(BalanceteMontagemTest, CloneDosSaldos)
{
    OpcoesBalancete o = trimestre();
    o.ckFilial = true;
    TBalanceteMontagem m(conn(), o);
    ASSERT_TRUE(m.Executar(QStringLiteral("1,2")));
    ClientDataSet *c = m.CreateCloneDAO();
    ASSERT_NE(c, nullptr);
    // FindKey takes its values in the order of this index: company, cost centre, account. The
    // lookups below depend on it being active.
    EXPECT_EQ(c->IndexName(), QStringLiteral("iPADRAO"));
    // With branch detail the clone's company is the row's branch.
    ASSERT_TRUE(c->FindKey({kFilial2, 0, kCaixa}));
    EXPECT_EQ(c->FN("BDSALDO_ATUAL").AsCurrency(), R("60,00"));
    ASSERT_TRUE(c->FindKey({1, 0, kCaixa}));
    // The head office keeps the 1.340,00 of the quarter apart from the 60,00 of branch 2, so the
    // two blocks are not mixed in the clone.
    EXPECT_EQ(c->FN("BDSALDO_ATUAL").AsCurrency(), R("1.340,00"));
}

} // namespace

// Instantiates the TEST_P cases above once for each database backend, so the same hand-worked
// figures must come out of each one.
ZORV_ON_EACH_BACKEND(BalanceteMontagemTest);

} // namespace zorv::test
