// The statement of a filtered entry list: which entries each criterion
// keeps, on a small fixture where every criterion tells its entries apart.

#include "platform/accounting/TFiltroLancamentoMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "tests/platform/accounting_entries/EntriesFixture.h"

#include <QSet>

#include <functional>

namespace zorv::test {
namespace {

using Filtro = TFiltroLancamentoMGR;

// Each test sets criteria straight on the manager's filter through f(), then has linhas() build
// and run the statement, or chaves() when just company 1's keys matter. SetUp narrows the filter
// to company 1; tests that need the branch, company 2 or the trash widen it themselves. The
// expected lists are worked out by hand from the rows SetUp writes, so a new entry or a changed
// column there shifts results in many tests at once.
class FiltroLancamentoTest : public EntriesTest {
protected:
    // Entries are inserted with fixed keys instead of being posted through the manager, so the
    // tests can name them as literals. Company 1 owns keys 1 to 9, and its rows differ in the one
    // column a criterion looks at while sharing others, which lets a wrong condition show up as an
    // extra or absent key.
    void SetUp() override
    {
        EntriesTest::SetUp();
        Connection &c = conn();
        // Company 4 has company 1 as its BDCODMATRIZ and uses the same plan 10. A filter set to
        // company 1 must still leave the branch out, which chaves() checks on every row.
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODCENTRO, BDCODCENTROS, BDCODMATRIZ) "
                                    "VALUES (4, 'Filial da 1', 10, 5, 5, 1)"));
        // User 7 enters entry 1 and user 8 enters entry 4; both also appear as deleters in the
        // trash. The names are there because the list shows them (USULAN, USUEXC) and the grid
        // search can match on them.
        for (const auto &[cod, nome] : {std::pair{7, "ana"}, std::pair{8, "bruno"}})
            Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU) VALUES (?, ?)"), {cod, QString::fromLatin1(nome)});
        // The type may already be present in the table, so a conflict on its key is ignored
        // instead of failing the whole fixture. Entry 3 is the one that uses 9001.
        Sql::exec(c, QStringLiteral("INSERT INTO TIPOS_LANCAMENTOS_PADRAO (BDCODTIPO, BDDESCRICAO) VALUES (9001, 'Tipo de teste') "
                                    "ON CONFLICT (BDCODTIPO) DO NOTHING"));

        // Company 1.
        lan(1, 1, "2024-03-05", kCaixa, kVendas, 100,
            {{"BDCODTPHI", 1}, {"BDCOMPL", "Venda à vista"}, {"BDDCTO", "NF-001"}, {"BDLOTE", "A1"}, {"BDTIPOLAN", 1},
             {"BDCODUSU", 7}, {"BDTRANSACAO", 500}, {"BDTRANFECHADA", "TRUE"}, {"BDCONCD", "TRUE"}});
        // The complement holds both a percent sign and a quote, the two characters most likely to
        // be taken as pattern or SQL syntax. The transaction is explicitly open, in contrast to
        // entry 1's closed one.
        lan(1, 2, "2024-03-10", kAluguel, kBanco, 250,
            {{"BDCODTPHI", 2}, {"BDCOMPL", "Aluguel 50% de O'Brien"}, {"BDDCTO", "NF-002"}, {"BDLOTE", "A2"}, {"BDTIPOLAN", 1},
             {"BDCONTABILIZACAO", 1}, {"BDTRANSACAO", 501}, {"BDTRANFECHADA", "FALSE"}});
        // "cliente_x" pairs with "clienteYx" of entry 9: an unescaped underscore in a LIKE pattern
        // would match both.
        lan(1, 3, "2024-03-15", kClientes, kVendas, 80,
            {{"BDCODTERCEIROD", 100}, {"BDCOMPL", "cliente_x"}, {"BDDCTO", "NF-010"}, {"BDLOTE", "B1"}, {"BDTIPOLAN", 9001},
             {"BDCONTABILIZACAO", 2}, {"BDCONCILIACAOPENDENTE", 1}, {"BDTIPOFCONT", 1}, {"BDDLPA", "TRUE"}});
        // BDDATA is 2 April but BDDATALAN is 3 April, so a filter on typing dates can be told from
        // one on entry dates. The complement is SQL text stored as plain data, and its table name
        // supplies the underscores that the "_" search finds.
        lan(1, 4, "2024-04-02", kSalarios, kCaixa, 500,
            {{"BDCOMPL", "salário'; DROP TABLE ZORV_EMPRESAS_TLAN; --"}, {"BDTIPOLAN", 200}, {"BDCHAVEONLINE", "FOLHA-1"},
             {"BDLANCAEXTEMPORANEO", "TRUE"}, {"BDDATAEXTEMPORANEO", "2024-04-30"}, {"BDCODUSU", 8},
             {"BDDATALAN", "2024-04-03"}, {"BDHORALAN", "10:15:00"}});
        // Same type, BDCHAVEONLINE, date and accounts as entry 4, so the two fold into one group
        // worth 500 + 300 = 800. "Folha 500" is the decoy for the search "50%", which as a raw
        // pattern would match it.
        lan(1, 5, "2024-04-02", kSalarios, kCaixa, 300, {{"BDTIPOLAN", 200}, {"BDCHAVEONLINE", "FOLHA-1"}, {"BDCOMPL", "Folha 500"}});
        // Entries 6 and 7 share transaction 900 but not their accounts, so they group by
        // transaction, for 40 + 45 = 85. Neither sets BDTRANFECHADA, and both must still count as
        // open; entries without a transaction count as neither open nor closed.
        lan(1, 6, "2024-04-02", kFornecedores, kBanco, 40, {{"BDTIPOLAN", 100}, {"BDTRANSACAO", 900}});
        lan(1, 7, "2024-04-02", kCaixa, kFornecedores, 45, {{"BDTIPOLAN", 100}, {"BDTRANSACAO", 900}});
        // The zero credit and the empty complement both reach the table as NULL. This makes entry
        // 8 the single-sided case that the inverted account filters have to keep.
        lan(1, 8, "2024-02-20", kCaixa, 0, 10, {{"BDLOTE", "C1"}, {"BDCOMPL", ""}, {"BDRECLIXEIRA", "TRUE"}});
        // The long text lives in its own table while the entry's BDCOMPL is NULL, so a search for
        // "girassol" finds entry 8 only if the statement looks in both places.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN_COMPL (BDCODEMP, BDCHAVE, BDCOMPL) VALUES (1, 8, ?)"),
                  {QStringLiteral("Complemento longo com a palavra Girassol no meio")});
        lan(1, 9, "2024-03-20", kAluguel, kCaixa, 60, {{"BDCODTERCEIROC", 300}, {"BDCOMPL", "clienteYx"}});
        // 600000 is entry 9's full 60,00 at four decimal places. No other live entry has a cost
        // centre row, so entry 9 alone is the apportioned one.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLCC (BDCODEMP, BDCODCENTRO, BDCHAVE, BDDEBCRE, BDCODTPCC, BDVALOR) "
                                    "VALUES (1, 5, 9, 0, 10, 600000)"));
        // The branch and another company.
        lan(4, 1, "2024-03-07", kCaixa, kVendas, 70, {});
        // Key 1 now exists in companies 1, 2 and 4. A key identifies an entry only together with
        // its company, which is why linhas() prints both.
        lan(2, 1, "2024-03-07", kCaixa, kVendas, 70, {});

        // The trash: deleted in May an entry of last year, in March one of March.
        lixo(1, 1, 50, "2023-06-01", "2024-05-10", 7);
        lixo(2, 1, 51, "2024-03-01", "2024-03-02", 8);
        // Key 50 is in the trash for companies 1 and 2 alike, with the same deletion date and
        // user, so the company condition is all that separates them.
        lixo(3, 2, 50, "2024-03-01", "2024-05-10", 7);
        // The row is tied to deletion 2 as well as to company 1 and key 51. It uses code 11 where
        // the live entry 9 uses 10, so each list has its own match.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_LX_EMPRESAS_TLCC (BDCHAVEEXCLUSAO, BDCODEMP, BDCODCENTRO, BDCHAVE, BDDEBCRE, "
                                    "BDCODTPCC, BDVALOR) VALUES (2, 1, 5, 51, 0, 11, 10000)"));

        // Written with columns the entry store does not carry: the kept
        // balances follow as after any import.
        for (int emp : {1, 2, 4})
            TSaldosContabeis::Reconstruir(c, emp);

        // The company list is the scope of each statement; with an empty one the manager returns
        // an empty command and linhas() gives "<vazio>".
        mgr->FFiltroLancamento.SetEmpresas(QStringLiteral("1"));
    }

    // Writes one entry on plan 10. valor is in whole currency units, and an account of 0 means
    // that side is absent. Column names in extra are joined into the SQL text, so they must be
    // literals of the test; the values are bound.
    void lan(int emp, qint64 chave, const char *data, int deb, int cre, int valor, const QList<std::pair<const char *, QVariant>> &extra)
    {
        QStringList cols{QStringLiteral("BDCODEMP"), QStringLiteral("BDCHAVE"), QStringLiteral("BDDATA"), QStringLiteral("BDCODPLAPADRAO"),
                         QStringLiteral("BDDEBITO"), QStringLiteral("BDCREDITO"), QStringLiteral("BDVALOR")};
        // The columns hold amounts times 10000, so 250 is stored as 2500000. The cast comes before
        // the product so that it is computed in 64 bits.
        QVariantList v{emp, chave, QString::fromLatin1(data), 10, deb ? QVariant(deb) : QVariant(), cre ? QVariant(cre) : QVariant(),
                       qint64(valor) * 10000};
        for (const auto &[col, val] : extra) {
            cols << QString::fromLatin1(col);
            // An empty text becomes NULL, so "no complement" is stored as an absent value. The
            // name and its value are appended together because the placeholders are matched by
            // position.
            v << (val.typeId() == QMetaType::QString && val.toString().isEmpty() ? QVariant() : val);
        }
        QStringList q;
        for (int i = 0; i < cols.size(); ++i)
            q << QStringLiteral("?");
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN (%1) VALUES (%2)").arg(cols.join(QLatin1Char(',')), q.join(QLatin1Char(','))),
                  v);
    }

    // Writes one deleted entry, with the amount fixed at 1,00 and the accounts at kCaixa and
    // kVendas. exclusao is the deletion's own key, by which cost centre rows refer to it. The
    // bound values follow the column list, not the order of this method's parameters: the user
    // comes second there and last here.
    void lixo(int exclusao, int emp, qint64 chave, const char *data, const char *excluidoEm, int usuario)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_LX_EMPRESAS_TLAN (BDCHAVEEXCLUSAO, BDCODUSUEXCLUSAO, BDDATAEXCLUSAO, BDHORAEXCLUSAO, "
                                 "BDCODEMP, BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, BDVALOR, BDCONTABILIZACAO) "
                                 "VALUES (?, ?, ?, '09:00:00', ?, ?, ?, ?, ?, 10000, 0)"),
                  {exclusao, usuario, QString::fromLatin1(excluidoEm), emp, chave, QString::fromLatin1(data), kCaixa, kVendas});
    }

    // A reference to the filter the manager itself reads, so a criterion stays in force for later
    // calls in the same test until it is reset or Clear() is called.
    Filtro &f() { return mgr->FFiltroLancamento; }

    // Runs the statement on the manager; the rows as "company:key" (group
    // rows as "G<type>:<count>", entries of an expanded group as "+key").
    QStringList linhas(bool colunas = true, bool semAgrupar = false, bool ordenar = true, bool escopo = false)
    {
        const TComandoSql cmd = mgr->getFiltroLancamentoFast(colunas, semAgrupar, ordenar, escopo);
        // Keeps "no statement was built" apart from "the statement ran and found nothing", which
        // gives an empty list.
        if (cmd.isEmpty())
            return {QStringLiteral("<vazio>")};
        mgr->CommandText(cmd);
        QStringList out;
        // The grouping column is looked up first because a statement built without the extra
        // columns need not carry it, and FN is called by name for each row.
        const bool agrupado = mgr->DataSet().FindField(u"BDAGRUPADOR").has_value();
        // Leaves the data set past its last row. Tests that expect several rows call First()
        // before reading fields; those with a single row read FN directly and so rely on that row
        // still being readable at the end.
        for (mgr->First(); !mgr->EOF(); mgr->Next()) {
            // Three states: NULL is an ordinary entry, 1 is a group row, and any other value is an
            // entry listed under its expanded group.
            const QVariant ag = agrupado ? mgr->FN("BDAGRUPADOR").AsVariant() : QVariant();
            if (!ag.isNull() && ag.toInt() == 1)
                out << QStringLiteral("G%1:%2").arg(mgr->FN("BDGRUPO").AsInteger()).arg(mgr->FN("BDTOTLAN").AsInteger());
            else if (!ag.isNull())
                out << QStringLiteral("+%1").arg(mgr->FN("BDCHAVE").AsInteger());
            else
                out << QStringLiteral("%1:%2").arg(mgr->FN("BDCODEMP").AsInteger()).arg(mgr->FN("BDCHAVE").AsInteger());
        }
        return out;
    }

    // The keys of company 1 the statement returns, sorted.
    QList<int> chaves()
    {
        QList<int> out;
        // Asks for entries one by one and without an order, then sorts, so these expectations
        // don't depend on either feature. A "<vazio>" result has no colon: it fails the company
        // check and adds key 0 instead of passing as an empty list.
        for (const QString &l : linhas(true, true, false)) {
            const QStringList p = l.split(QLatin1Char(':'));
            EXPECT_EQ(p.value(0), QStringLiteral("1")) << l.toStdString();
            out << p.value(1).toInt();
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

// One criterion at a time over company 1 (keys 1 to 9).
TEST_P(FiltroLancamentoTest, CadaCriterioEscolheSeusLancamentos)
{
    // Two conditions on different fields narrow the result: reference 202403 gives 1, 2, 3 and 9,
    // and starting on 12 March leaves 3 and 9. Two different accounts must likewise meet in one
    // entry, unless FChavesDiferentes is set, when either side is enough: kCaixa at debit (1, 7,
    // 8) or kVendas at credit (1, 3). The same account on both sides also matches either side,
    // since no entry here has it on both.
    const struct {
        const char *nome;
        std::function<void(Filtro &)> montar;
        // Keys in ascending order, as chaves() returns them. FValorMaior and FValorMenor exclude
        // their own bounds: between 45,00 and 300,00, entry 7 (45) and entry 5 (300) stay out.
        // Dates and keys include theirs. Entry 1 is in both the reconciled and the unreconciled
        // list because just its debit side is marked. Negative criteria such as "FCont não
        // exporta" must keep entries whose column was left unset.
        QList<int> esperado;
    } casos[] = {
        {"sem critério", [](Filtro &) {}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"datas", [](Filtro &x) { x.FDataLanInicial = QDate(2024, 3, 10); x.FDataLanFinal = QDate(2024, 3, 31); }, {2, 3, 9}},
        {"referência", [](Filtro &x) { x.FReferencia = 202402; }, {8}},
        {"referência e datas se cruzam", [](Filtro &x) { x.FReferencia = 202403; x.FDataLanInicial = QDate(2024, 3, 12); }, {3, 9}},
        {"chaves", [](Filtro &x) { x.FChaveInicial = 3; x.FChaveFinal = 5; }, {3, 4, 5}},
        {"chaves da conciliação", [](Filtro &x) { x.FChaveLancConciliado = QStringLiteral("2, 9"); }, {2, 9}},
        {"transações", [](Filtro &x) { x.FTransacaoInicial = 501; x.FTransacaoFinal = 900; }, {2, 6, 7}},
        {"transação aberta", [](Filtro &x) { x.FStatusTransacao = Filtro::TransacaoAberta; }, {2, 6, 7}},
        {"transação fechada", [](Filtro &x) { x.FStatusTransacao = Filtro::TransacaoFechada; }, {1}},
        {"lotes sem caixa", [](Filtro &x) { x.FLoteInicial = QStringLiteral("a2"); x.FLoteFinal = QStringLiteral("b9"); }, {2, 3}},
        {"contabilização", [](Filtro &x) { x.FFiscal = true; x.FSocietaria = true; }, {2, 3}},
        {"conciliados", [](Filtro &x) { x.FLancamentoConciliados = Filtro::ConciliacaoConciliados; }, {1}},
        {"não conciliados", [](Filtro &x) { x.FLancamentoConciliados = Filtro::ConciliacaoNaoConciliados; }, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"pendentes", [](Filtro &x) { x.FLancamentoConciliados = Filtro::ConciliacaoPendente; }, {3}},
        {"débito", [](Filtro &x) { x.FDebito = kSalarios; }, {4, 5}},
        {"crédito", [](Filtro &x) { x.FCredito = kVendas; }, {1, 3}},
        {"débito e crédito diferentes", [](Filtro &x) { x.FDebito = kCaixa; x.FCredito = kVendas; }, {1}},
        {"em chaves diferentes", [](Filtro &x) { x.FDebito = kCaixa; x.FCredito = kVendas; x.FChavesDiferentes = true; }, {1, 3, 7, 8}},
        {"mesma conta nos dois lados", [](Filtro &x) { x.FDebito = kCaixa; x.FCredito = kCaixa; }, {1, 4, 5, 7, 8, 9}},
        {"faixa de contas", [](Filtro &x) { x.FContaContabilInicial = kBanco; x.FContaContabilFinal = kClientes; }, {2, 3, 6}},
        {"participante a débito", [](Filtro &x) { x.FPartIniDeb = 100; x.FPartFinDeb = 100; }, {3}},
        {"participantes dos dois lados", [](Filtro &x) { x.FPartIniDeb = 50; x.FPartIniCre = 200; }, {3, 9}},
        {"histórico", [](Filtro &x) { x.FCodTPHI = 2; }, {2}},
        {"histórico invertido", [](Filtro &x) { x.FCodTPHI = 2; x.FInverteFiltroHistoricos = true; }, {1, 3, 4, 5, 6, 7, 8, 9}},
        {"valor igual", [](Filtro &x) { x.FValorIgual = R("250,00"); }, {2}},
        {"valor entre", [](Filtro &x) { x.FValorMaior = R("45,00"); x.FValorMenor = R("300,00"); }, {1, 2, 3, 9}},
        {"complemento", [](Filtro &x) { x.FComplemento = QStringLiteral("  VENDA "); }, {1}},
        {"complemento longo", [](Filtro &x) { x.FComplemento = QStringLiteral("girassol"); }, {8}},
        {"tipo", [](Filtro &x) { x.FTipoLanc = 9001; }, {3}},
        {"usuário", [](Filtro &x) { x.FCodUsu = 8; }, {4}},
        {"documento único", [](Filtro &x) { x.FDCTO = QStringLiteral("NF-002"); x.FDCTOAte = QStringLiteral(" NF-002 "); }, {2}},
        {"documentos", [](Filtro &x) { x.FDCTO = QStringLiteral("NF-002"); x.FDCTOAte = QStringLiteral("NF-010"); }, {2, 3}},
        {"só o documento final", [](Filtro &x) { x.FDCTOAte = QStringLiteral("NF-001"); }, {1}},
        {"FCont expurgo", [](Filtro &x) { x.FTipoFCont = Filtro::FContExpurgo; }, {3}},
        {"FCont não exporta", [](Filtro &x) { x.FTipoFCont = Filtro::FContNaoExporta; }, {1, 2, 4, 5, 6, 7, 8, 9}},
        {"digitação", [](Filtro &x) { x.FDataDigInicial = QDate(2024, 4, 1); x.FDataDigFinal = QDate(2024, 4, 30); }, {4}},
        {"horas", [](Filtro &x) { x.FHoraInicial = QStringLiteral("10:00:00"); x.FHoraFinal = QStringLiteral("  :  :  "); }, {4}},
        {"extemporâneos", [](Filtro &x) { x.FApenasExtemporaneo = true; x.FDataExtemporaneo = QDate(2024, 4, 30); }, {4}},
        {"recuperados da lixeira", [](Filtro &x) { x.FApenasLixeira = true; }, {8}},
        {"centro de custo", [](Filtro &x) { x.FCentroCusto = QStringLiteral("10,11"); }, {9}},
        {"rateados", [](Filtro &x) { x.FLancamentoRateados = Filtro::RateioRateados; }, {9}},
        {"não rateados", [](Filtro &x) { x.FLancamentoRateados = Filtro::RateioNaoRateados; }, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"DLPA", [](Filtro &x) { x.FDLPA = true; }, {3}},
        {"sem fórmula", [](Filtro &x) { x.FLancSemFormula = true; }, {1, 2, 4, 5, 6, 7, 8, 9}},
        {"DLPA ou sem fórmula", [](Filtro &x) { x.FDLPA = true; x.FLancSemFormula = true; }, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"MEP sem dados", [](Filtro &x) { x.FApenasMEP = true; }, {}},
        {"pesquisa no grid", [](Filtro &x) { x.FFilterEnabled = true; x.FFilterField = QStringLiteral("bddcto"); x.FFilterContent = QStringLiteral("nf-01"); x.FFilterStart = true; }, {3}},
        {"pesquisa por data", [](Filtro &x) { x.FFilterEnabled = true; x.FFilterField = QStringLiteral("BDDATA"); x.FFilterContent = QStringLiteral("02/04/2024"); }, {4, 5, 6, 7}},
        {"pesquisa pelo nome do usuário", [](Filtro &x) { x.FFilterEnabled = true; x.FFilterField = QStringLiteral("UsuLan"); x.FFilterContent = QStringLiteral("ANA"); }, {1}},
        {"pesquisa numa coluna inexistente é ignorada", [](Filtro &x) { x.FFilterEnabled = true; x.FFilterField = QStringLiteral("BDCOMPL) OR (1=1"); x.FFilterContent = QStringLiteral("x"); }, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Without this the criteria of one case would still apply to the next. The company list
        // survives Clear(), so the scope set in SetUp holds for the whole table.
        f().Clear();
        caso.montar(f());
        EXPECT_EQ(chaves(), caso.esperado);
    }
}

TEST_P(FiltroLancamentoTest, CriteriosCombinadosValemTodos)
{
    // The credit to kCaixa alone would give 4, 5 and 9; the value above 100,00 removes entry 9,
    // worth 60. The later steps add to the same filter: user 8 drops entry 5, and "venda", found
    // in entry 1's text alone, leaves nothing.
    f().FDataLanInicial = QDate(2024, 3, 1);
    f().FDataLanFinal = QDate(2024, 4, 30);
    f().FCredito = kCaixa;
    f().FValorMaior = R("100,00");
    EXPECT_EQ(chaves(), (QList<int>{4, 5}));
    f().FCodUsu = 8;
    EXPECT_EQ(chaves(), (QList<int>{4}));
    f().FComplemento = QStringLiteral("venda");
    EXPECT_EQ(chaves(), (QList<int>{}));
}

// Inverting the accounts gives exactly the entries the same criterion
// leaves out (single-sided entries included).
TEST_P(FiltroLancamentoTest, InversaoDasContasEhOComplemento)
{
    const QList<int> todos{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A 0 means that side is not filtered. The last pair covers the same account on both sides,
    // where the condition is an "either side" one and its inverse has to exclude both.
    for (const auto &[deb, cre] : {std::pair<int, int>{kCaixa, 0}, {0, kVendas}, {kCaixa, kVendas}, {kCaixa, kCaixa}}) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(deb).arg(cre).toStdString());
        f().Clear();
        f().FDebito = deb;
        f().FCredito = cre;
        const QList<int> normal = chaves();
        f().FInverteFiltroContas = true;
        const QList<int> invertido = chaves();
        QList<int> uniao = normal + invertido;
        std::sort(uniao.begin(), uniao.end());
        EXPECT_EQ(uniao, todos);
        for (int k : normal)
            EXPECT_FALSE(invertido.contains(k)) << k;
    }
    f().Clear();
    // In SQL a comparison with NULL is neither true nor false, so a plain "credit differs"
    // condition would silently drop entry 8. Entry 7 is the one that credits this account.
    f().FCredito = kFornecedores;
    f().FInverteFiltroContas = true;
    EXPECT_EQ(chaves(), (QList<int>{1, 2, 3, 4, 5, 6, 8, 9})); // 8 has no credit side and is kept
}

TEST_P(FiltroLancamentoTest, FiliaisEEmpresasDaLista)
{
    f().SetEmpresas(QStringLiteral(" 1 ,4"));
    f().FReferencia = 202403;
    // The order is by date across companies, not company by company: 4:1 of 7 March falls between
    // 1:2 of the 10th and 1:1 of the 5th. Company 2's entry of that same day is outside the list.
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("1:9"), QStringLiteral("1:3"), QStringLiteral("1:2"), QStringLiteral("4:1"),
                                     QStringLiteral("1:1")}));
    f().SetEmpresas(QStringLiteral("4"));
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("4:1")}));
}

TEST_P(FiltroLancamentoTest, ListaDeEmpresasInvalidaEhRecusada)
{
    for (const char *ruim : {"1,abc", "1; DELETE FROM ZORV_EMPRESAS_TLAN", "1,,2", "-1", "1.5", "0x10"}) {
        SCOPED_TRACE(ruim);
        // Caught by hand instead of with EXPECT_THROW so that the message can be checked too: it
        // has to tell the user that the company list is at fault.
        try {
            f().SetEmpresas(QString::fromLatin1(ruim));
            ADD_FAILURE() << "aceitou";
        } catch (const EFiltroLancamento &e) {
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("empresas"))) << e.mensagem().toStdString();
        }
        EXPECT_EQ(f().GetEmpresas(), (QList<int>{1})); // the previous list stays
    }
    // This field is assigned directly, so nothing checks it until the statement is built; that is
    // where the refusal has to come. It is cleared again before the next step, which would
    // otherwise throw for this reason.
    f().FCentroCusto = QStringLiteral("10) OR (1=1");
    EXPECT_THROW(mgr->getFiltroLancamentoFast(true, false, true, false), EFiltroLancamento);
    f().FCentroCusto.clear();
    // An empty text is accepted, unlike a malformed one, and it means no company. The result must
    // be no statement at all, not one that lists every company.
    f().SetEmpresas(QString());
    EXPECT_TRUE(mgr->getFiltroLancamentoFast(true, false, true, false).isEmpty());
}

// Typed texts are values: quotes, "%", "_" and SQL words match only
// themselves and never change the statement.
TEST_P(FiltroLancamentoTest, TextoDigitadoEhSoTexto)
{
    const struct {
        const char *texto;
        QList<int> esperado;
    } casos[] = {
        {"50%", {2}},                       // not "Folha 500" of entry 5
        {"O'Brien", {2}},
        {"cliente_x", {3}},                 // not "clienteYx" of entry 9
        {"'; DROP TABLE ZORV_EMPRESAS_TLAN; --", {4}},
        {"%", {2}},
        {"_", {3, 4}},                      // 4 names a table
        {"' OR '1'='1", {}},
        {"\\", {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.texto);
        f().Clear();
        f().FComplemento = QString::fromUtf8(caso.texto);
        EXPECT_EQ(chaves(), caso.esperado);
        const TComandoSql cmd = mgr->getFiltroLancamentoFast(true, false, true, false);
        // The one-character texts are skipped because they can be part of the statement itself, as
        // "_" is in the table names. Longer texts must appear solely among the bound values.
        if (qstrlen(caso.texto) > 2) {
            EXPECT_FALSE(cmd.sql().contains(QString::fromUtf8(caso.texto)));
        }
    }
    f().Clear();
    // The typed document sorts after its own prefix "NF-001", so entry 1 falls below the bound
    // while NF-002 and NF-010 pass. The quote sorts before the batches A2 and B1. Entry 8 has a
    // batch but no document, so it stays out.
    f().FDCTO = QStringLiteral("NF-001' OR '1'='1");
    f().FLoteInicial = QStringLiteral("' OR 1=1 --");
    // Compared as texts: both bounds hold for 2 and 3, nothing more.
    EXPECT_EQ(chaves(), (QList<int>{2, 3}));
    // Nine entries of company 1 plus one each of companies 2 and 4: the table is still there and
    // complete after the searches above.
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 11);
}

TEST_P(FiltroLancamentoTest, LixeiraPorDataDeExclusaoOuDoLancamento)
{
    // Switches the statement to the trash tables. Clear() keeps this setting, so the rest of the
    // test stays in the trash without setting it again.
    f().FTipoConsulta = tcLixeiraLancamentos;
    f().FDataExclusaoInicial = QDate(2024, 5, 1);
    f().FDataExclusaoFinal = QDate(2024, 5, 31);
    // Deleted in May, dated the year before.
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("1:50")}));
    mgr->First();
    EXPECT_EQ(mgr->FN("USUEXC").AsString(), QStringLiteral("ana"));
    EXPECT_EQ(mgr->FN("BDHORAEXCLUSAO").AsString(), QStringLiteral("09:00:00"));
    EXPECT_EQ(mgr->FN("BDCHAVEEXCLUSAO").AsInteger(), 1);

    f().Clear();
    // Now the entry's own date decides: key 50 is from 2023 and drops out, and key 51 of 1 March
    // 2024 stays although it was deleted outside the May range used before.
    f().FDataLanInicial = QDate(2024, 1, 1);
    f().FDataLanFinal = QDate(2024, 12, 31);
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("1:51")}));
    EXPECT_EQ(mgr->FN("BDCHAVELCC").AsInteger(), 1);

    f().Clear();
    f().FUsuarioExclusao = 8;
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("1:51")}));
    f().Clear();
    f().FCentroCusto = QStringLiteral("11");
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("1:51")}));
    f().Clear();
    f().FApenasMEP = true; // the trash keeps no satellites
    EXPECT_EQ(linhas(), QStringList{});
    f().Clear();
    f().SetEmpresas(QStringLiteral("1,2"));
    // Keys 51 and 50 of companies 1 and 2 share 1 March 2024, so the higher key comes first;
    // company 1's key 50, from 2023, is last.
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("1:51"), QStringLiteral("2:50"), QStringLiteral("1:50")}));
}

TEST_P(FiltroLancamentoTest, ColunasDaConsulta)
{
    f().FChaveInicial = 1;
    f().FChaveFinal = 1;
    f().FLancaIncorporadora = true;
    ASSERT_EQ(linhas(), (QStringList{QStringLiteral("1:1")}));
    EXPECT_EQ(mgr->FN("USULAN").AsString(), QStringLiteral("ana"));
    EXPECT_EQ(mgr->FN("BDTRANSACAO").AsInteger(), 500);
    // Entry 1 has no row in the long complement table, so the full text falls back to the entry's
    // own column. Entry 8 further down takes the other path.
    EXPECT_EQ(mgr->FN("BDCOMPLEMENTOCOMPLETO").AsString(), QStringLiteral("Venda à vista"));
    EXPECT_EQ(mgr->FN("BDCHAVELCC").AsInteger(), 0);
    EXPECT_TRUE(mgr->FN("BDAGRUPADOR").AsVariant().isNull());
    for (const char *col : {"BDCODPLAPADRAO", "BDCODHIST", "BDTIPLAN", "BDDESCLANORIG", "BDCONCILIACAOPENDENTE", "BDTRANSFERIDO",
                            "BDTIPOLANCFILIAL", "BDTRANFECHADA", "USUALT", "BDOBSERVACAODEB", "BDCODEMPREENDIMENTODEB",
                            "BDCODINUSIMOBCRE", "BDGRUPO", "BDTOTLAN", "BDCHAVEONLINE"})
        EXPECT_TRUE(mgr->DataSet().FindField(QString::fromLatin1(col)).has_value()) << col;

    f().Clear();
    f().FChaveInicial = 8;
    f().FChaveFinal = 8;
    // Called for its effect on the manager, which then holds entry 8's row; the returned list is
    // not needed. It is run again after the insert below because the loaded result does not
    // include the new row.
    linhas();
    EXPECT_EQ(mgr->FN("BDCOMPLEMENTOCOMPLETO").AsString(), QStringLiteral("Complemento longo com a palavra Girassol no meio"));

    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TRANSLAN (BDCODEMP, BDCHAVE, BDCODEMPREC, BDCHAVEREC) VALUES (2, 77, 1, 8)"));
    linhas();
    EXPECT_EQ(mgr->FN("BDTRANSFERIDO").AsInteger(), 2);
}

// The flags: the table's own columns for wrapping, no order, scope only.
TEST_P(FiltroLancamentoTest, OpcoesDoComando)
{
    f().FCodTPHI = 1;
    const TComandoSql plano = mgr->getFiltroLancamentoFast(false, true, false, false);
    EXPECT_TRUE(plano.ordem.isEmpty());
    EXPECT_FALSE(plano.corpo.contains(QStringLiteral("ORDER BY"), Qt::CaseInsensitive));
    // Wrapped the way the totals and the bulk alteration do.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM (") + plano.corpo + QStringLiteral(") X"), plano.params).toInt(), 1);
    mgr->CommandText(plano);
    EXPECT_FALSE(mgr->DataSet().FindField(u"USULAN").has_value());
    EXPECT_TRUE(mgr->DataSet().FindField(u"BDCHAVEONLINE").has_value());

    // The last flag keeps the company scope and drops the user's criteria: FCodTPHI is still 1,
    // yet all nine entries are counted instead of one.
    const TComandoSql todos = mgr->getFiltroLancamentoFast(false, true, false, true);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM (") + todos.corpo + QStringLiteral(") X"), todos.params).toInt(), 9);

    // A condition of the program, with its own values.
    const TComandoSql extra = mgr->getFiltroLancamentoFast(true, true, true, true, QStringLiteral("LAN.BDVALOR > ?"),
                                                           {R("250,00").raw()});
    mgr->CommandText(extra);
    // Entries 4 (500) and 5 (300). Entry 2 is exactly 250,00 and fails the strict comparison, and
    // the history criterion set above plays no part because the scope flag is on.
    EXPECT_EQ(mgr->RecordCount(), 2);
}

TEST_P(FiltroLancamentoTest, Ordem)
{
    f().FReferencia = 202403;
    // Normal order: newest date first, then the newest key.
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("1:9"), QStringLiteral("1:3"), QStringLiteral("1:2"), QStringLiteral("1:1")}));
    // The chosen order applies once this is set. Values run from the highest down: 250, 100, 80,
    // 60. Batches also descend, B1, A2, A1, and entry 9 without one closes the list.
    f().FOrdenarPor = true;
    f().setOrdem(Filtro::OrdemValor);
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("1:2"), QStringLiteral("1:1"), QStringLiteral("1:3"), QStringLiteral("1:9")}));
    f().setOrdem(Filtro::OrdemLote); // an entry without batch last on both databases
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("1:3"), QStringLiteral("1:2"), QStringLiteral("1:1"), QStringLiteral("1:9")}));
    f().setOrdem(Filtro::OrdemChave);
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("1:9"), QStringLiteral("1:3"), QStringLiteral("1:2"), QStringLiteral("1:1")}));
    f().setOrdem(Filtro::OrdemCentroCusto);
    // Entry 9 is the only one with a cost centre, so its place is all that is checked.
    EXPECT_EQ(linhas().first(), QStringLiteral("1:9"));
    f().setOrdem(42); // out of range: the key
    EXPECT_EQ(f().getOrdem(), Filtro::OrdemChave);
    // The order is kept apart from the statement.
    const TComandoSql cmd = mgr->getFiltroLancamentoFast(true, false, true, false);
    EXPECT_TRUE(cmd.ordem.trimmed().startsWith(QStringLiteral("ORDER BY")));
    EXPECT_FALSE(cmd.corpo.contains(QStringLiteral("ORDER BY")));
}

TEST_P(FiltroLancamentoTest, AgrupamentoDasIntegracoes)
{
    f().FReferencia = 202404;
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("1:7"), QStringLiteral("1:6"), QStringLiteral("1:5"), QStringLiteral("1:4")}));

    f().FAgrupar = QStringLiteral("100,200");
    // Type 100 is folded by transaction and type 200 by BDCHAVEONLINE, so four entries become two
    // rows, each with its entry count.
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("G100:2"), QStringLiteral("G200:2")}));
    // The group row: summed value, the group's key and date, no entry key.
    mgr->First();
    EXPECT_EQ(mgr->FN("BDTRANSACAO").AsInteger(), 900);
    EXPECT_EQ(mgr->FN("BDVALOR").AsCurrency(), R("85,00"));
    EXPECT_TRUE(mgr->FN("BDCHAVE").AsVariant().isNull());
    mgr->Next();
    EXPECT_EQ(mgr->FN("BDCHAVEONLINE").AsString(), QStringLiteral("FOLHA-1"));
    EXPECT_EQ(mgr->FN("BDDEBITO").AsInteger(), kSalarios);
    EXPECT_EQ(mgr->FN("BDCREDITO").AsInteger(), kCaixa);
    EXPECT_EQ(mgr->FN("BDVALOR").AsCurrency(), R("800,00"));

    // Only the payroll kind grouped: the fiscal entries are ordinary rows.
    f().FAgrupar = QStringLiteral("200");
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("1:7"), QStringLiteral("1:6"), QStringLiteral("G200:2")}));

    // Expanding the payroll group lists its entries right under its row.
    f().FAgrupar = QStringLiteral("100,200");
    // A payroll group has no transaction to point to, so it is identified by its key, date and
    // both accounts together. The fiscal group needs just the transaction and date; Clear()
    // between the two keeps the payroll fields from also applying.
    f().Expandir.ChaveOnLine = QStringLiteral("FOLHA-1");
    f().Expandir.Data = QDate(2024, 4, 2);
    f().Expandir.Debito = kSalarios;
    f().Expandir.Credito = kCaixa;
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("G100:2"), QStringLiteral("G200:2"), QStringLiteral("+5"), QStringLiteral("+4")}));
    // Expanding the fiscal group by its transaction.
    f().Expandir.Clear();
    f().Expandir.Transacao = 900;
    f().Expandir.Data = QDate(2024, 4, 2);
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("G100:2"), QStringLiteral("+7"), QStringLiteral("+6"), QStringLiteral("G200:2")}));

    // With other entries around, a group still keeps its entries together in
    // another order.
    f().FReferencia = 0;
    f().FOrdenarPor = true;
    f().setOrdem(Filtro::OrdemValor);
    const QStringList v = linhas();
    const int g = int(v.indexOf(QStringLiteral("G100:2")));
    // Stops the test when the group row is absent, since the slice below would start from -1.
    ASSERT_GE(g, 0);
    EXPECT_EQ(v.mid(g, 3), (QStringList{QStringLiteral("G100:2"), QStringLiteral("+7"), QStringLiteral("+6")}));
    // Five ordinary entries (1, 2, 3, 8, 9), two group rows and the two entries of the expanded
    // group.
    EXPECT_EQ(v.size(), 5 + 2 + 2);

    // Entries one by one when asked, and the criteria still hold for groups.
    EXPECT_EQ(linhas(true, true).size(), 9);
    // Criteria select entries before they are grouped: of the payroll pair just entry 4, at 500,
    // is above 400, so the group counts one although the pair adds up to 800.
    f().FValorMaior = R("400,00");
    f().Expandir.Clear();
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("G200:1")}));
}

TEST_P(FiltroLancamentoTest, LimparMantemEscopo)
{
    f().SetEmpresas(QStringLiteral("1,4"));
    f().FTipoConsulta = tcLixeiraLancamentos;
    f().FComplemento = QStringLiteral("x");
    f().FAgrupar = QStringLiteral("100");
    f().Expandir.Transacao = 3;
    f().FOrdenarPor = true;
    f().setOrdem(Filtro::OrdemValor);
    // Clear() drops the criteria, grouping, expansion and order, but keeps the companies and the
    // choice between live entries and trash. The other tests rely on this when they clear between
    // steps.
    f().Clear();
    EXPECT_EQ(f().GetEmpresas(), (QList<int>{1, 4}));
    EXPECT_EQ(f().FTipoConsulta, tcLixeiraLancamentos);
    EXPECT_TRUE(f().FComplemento.isEmpty());
    EXPECT_TRUE(f().FAgrupar.isEmpty());
    EXPECT_TRUE(f().Expandir.vazio());
    EXPECT_EQ(f().getOrdem(), Filtro::OrdemChave);
}

ZORV_ON_EACH_BACKEND(FiltroLancamentoTest);

} // namespace
} // namespace zorv::test
