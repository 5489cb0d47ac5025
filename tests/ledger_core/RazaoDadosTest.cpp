// The ledger core without a screen: the look-ups that enable and fill the
// ledger screens' options, the side tables of the printed ledger's report
// functions, and the templates built from plain options.

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "ledger/RazaoDados.h"
#include "ledger/RelatoriosRazao.h"
#include "ledger/RelatoriosRazaoNomes.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/TSQLMGR.h"

#include <QStringList>

#include <optional>

namespace zorv::test {
namespace {

// Exercises the look-ups and loaders behind the ledger options on each backend, with rows written
// by SQL or entries posted through the manager. Some functions take a connection and return plain
// values or lists; others fill the data set of a manager passed in, and each load replaces the one
// before. The helper here turns such loaded rows into strings so that order and content are
// compared together. The template test at the end needs no database and looks only at the names of
// the objects laid out.
class RazaoDadosTest : public EntriesTest {
protected:
    // The cost-centre splits a manager loaded, as "company/side/centre" in key order.
    static QStringList linhasCC(TDAOFactory &mgr)
    {
        QStringList out;
        ClientDataSet &ds = mgr.DataSet();
        for (ds.First(); !ds.EOF(); ds.Next())
            out << QStringLiteral("%1/%2/%3")
                       .arg(ds.FN("BDCODEMP").AsInteger())
                       .arg(ds.FN("BDDEBCRE").AsInteger())
                       .arg(ds.FN("BDCODTPCC").AsInteger());
        return out;
    }
};

TEST_P(RazaoDadosTest, TheOptionLookUpsAnswerFromTheChartAndTheParticipants)
{
    Connection &c = conn();
    // Participant 1 leaves BDCODPAIS out and is expected to answer 30, while participant 3 stores
    // an explicit NULL and has no country. The 30 therefore comes from the column's default, not
    // from a fallback for nulls.
    Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER) VALUES (1, 'Nacional')"));
    Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCODPAIS) VALUES (2, 'Exterior', 249)"));
    Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCODPAIS) VALUES (3, 'Sem país', NULL)"));

    EXPECT_EQ(nivelMaximoContas(c, 10), 4) << "1.1.01.001 is the deepest account";
    EXPECT_EQ(nivelMaximoContas(c, 99), 0) << "a chart without accounts";

    // Participant 4 does not exist and gives the same empty answer as the null country of
    // participant 3, so a caller cannot tell the two cases apart.
    const struct {
        int participante;
        std::optional<int> pais;
    } paises[] = {{1, 30}, {2, 249}, {3, std::nullopt}, {4, std::nullopt}};
    for (const auto &p : paises)
        EXPECT_EQ(paisParticipante(c, p.participante), p.pais) << "participant " << p.participante;

    // Clientes (1.1.02) is the only account of chart 10 that takes participants.
    const struct {
        const char *de, *ate;
        bool tem;
    } faixas[] = {{"1", "5.2", true}, {"1.1.02", "1.1.02", true}, {"1.1.01", "1.1.01.002", false},
                  {"2", "5.2", false}, {"5.2", "1", false}};
    // The ends are compared as given: 5.2 to 1 is an empty range and answers false. This differs
    // from GetContasMovimentadas, which accepts its ends in either order.
    for (const auto &f : faixas)
        EXPECT_EQ(faixaTemContaComParticipante(c, 10, QString::fromLatin1(f.de), QString::fromLatin1(f.ate)), f.tem)
            << f.de << " .. " << f.ate;
    EXPECT_FALSE(faixaTemContaComParticipante(c, 99, QStringLiteral("1"), QStringLiteral("9")));
}

TEST_P(RazaoDadosTest, ListsComeInCodeOrderAndOnlyTheCompanysProperties)
{
    Connection &c = conn();
    // Any types already in the table would appear in the list, so it is emptied to leave just the
    // three inserted below, deliberately out of code order.
    Sql::exec(c, QStringLiteral("DELETE FROM TIPOS_LANCAMENTOS_PADRAO"));
    for (const auto &[codigo, nome] : {std::pair{7, "Folha"}, std::pair{2, "Zeramento"}, std::pair{5, "Fiscal"}})
        Sql::exec(c, QStringLiteral("INSERT INTO TIPOS_LANCAMENTOS_PADRAO (BDCODTIPO, BDDESCRICAO) VALUES (?, ?)"),
                  {codigo, QString::fromLatin1(nome)});
    QStringList tipos;
    for (const TipoLancamentoPadrao &t : tiposLancamentoPadrao(c))
        tipos << QStringLiteral("%1 %2").arg(t.codigo).arg(t.descricao);
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("2 Zeramento"), QStringLiteral("5 Fiscal"), QStringLiteral("7 Folha")}));

    // Codes 20 and 3 show that the order is numeric, since as text 20 would come before 3. The
    // property of company 2 must not appear in the list of company 1.
    for (const auto &[emp, codigo, nome] : {std::tuple{1, 20, "Sítio"}, std::tuple{2, 5, "Outra"}, std::tuple{1, 3, "Fazenda"}})
        Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TIMOVRUR (BDCODEMP, BDCODIMOVRUR, BDNOMIMOVRUR) VALUES (?, ?, ?)"),
                  {emp, codigo, QString::fromUtf8(nome)});
    QStringList imoveis;
    for (const ImovelRural &i : imoveisRurais(c, 1))
        imoveis << QStringLiteral("%1 %2").arg(i.codigo).arg(i.nome);
    EXPECT_EQ(imoveis, (QStringList{QStringLiteral("3 Fazenda"), QStringLiteral("20 Sítio")}));
    EXPECT_TRUE(imoveisRurais(c, 3).isEmpty());
}

TEST_P(RazaoDadosTest, TermModelsNeedTheirRegistersAndAreOnlyOfTermRepositories)
{
    Connection &c = conn();
    // The two model tables do not exist yet at this point. Their absence has to give an empty
    // list, not a database error, and so this check must come before they are created.
    EXPECT_TRUE(modelosTermoRazao(c).isEmpty()) << "without the model registers there is nothing to offer";
    Sql::exec(c, QStringLiteral("CREATE TABLE TREPOSITORIO (BDCODREP INTEGER NOT NULL PRIMARY KEY, BDDESCREP VARCHAR(60), "
                                "BDTIPREP INTEGER)"));
    Sql::exec(c, QStringLiteral("CREATE TABLE TMODELO_REL (BDCHAVE INTEGER NOT NULL, BDCODREP INTEGER NOT NULL, "
                                "BDNOMEMOD VARCHAR(60))"));
    // Only the repository of type 3 is offered, which leaves out model 13 of repository 5. The
    // return value joins the model key and the repository code, 12 and 4, with a point.
    Sql::exec(c, QStringLiteral("INSERT INTO TREPOSITORIO VALUES (4, 'Termos', 3), (5, 'Contratos', 1)"));
    Sql::exec(c, QStringLiteral("INSERT INTO TMODELO_REL VALUES (12, 4, 'Abertura'), (13, 5, 'Locação')"));
    const QList<ModeloTermoRazao> m = modelosTermoRazao(c);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0].nome, QStringLiteral("Termos - Abertura"));
    EXPECT_EQ(m[0].retorno, QStringLiteral("12.4"));
}

TEST_P(RazaoDadosTest, SingleCentreSplitsAreThoseTakingTheWholeSideInThePeriod)
{
    // Whole-side splits (100 %, none given) count; a 60/40 split does not;
    // nor an entry outside the period or of a company not asked for.
    Lancamento inteiro = entry(1, QDate(2024, 3, 10), kAluguel, kCaixa, "100,00");
    // The first value of a split is the side, 0 for debit and 1 for credit; the third is the
    // centre, and the last two are the amount and the percentage.
    inteiro.rateios = {{0, 0, 10, R("100,00"), 100}};
    mgr->Lancar(inteiro);
    Lancamento semPercentual = entry(1, QDate(2024, 3, 11), kCaixa, kVendas, "80,00");
    // The percentage 0 means none was given. The split still counts as whole, and it sits on the
    // credit side because Vendas is the credited account.
    semPercentual.rateios = {{1, 0, 11, R("80,00"), 0}};
    mgr->Lancar(semPercentual);
    Lancamento dividido = entry(1, QDate(2024, 3, 12), kSalarios, kCaixa, "1000,00");
    // Neither part takes the whole side, so this entry adds no row, although 600 + 400 covers its
    // full amount.
    dividido.rateios = {{0, 0, 10, R("600,00"), 60}, {0, 0, 11, R("400,00"), 40}};
    mgr->Lancar(dividido);
    Lancamento fora = entry(1, QDate(2024, 4, 1), kAluguel, kCaixa, "50,00");
    fora.rateios = {{0, 0, 11, R("50,00"), 100}};
    mgr->Lancar(fora);
    Lancamento outra = entry(2, QDate(2024, 3, 15), kAluguel, kCaixa, "70,00");
    outra.rateios = {{0, 0, 10, R("70,00"), 100}};
    mgr->Lancar(outra);

    const QDate de(2024, 3, 1), ate(2024, 3, 31);
    std::unique_ptr<TSQLMGR> cc(TSQLMGR::CreateMgr(nullptr));
    cc->SetConnection(&conn());
    ASSERT_TRUE(carregaLancamentosCC100(*cc, QStringLiteral("1"), de, ate));
    // Newest key first.
    EXPECT_EQ(linhasCC(*cc), (QStringList{QStringLiteral("1/1/11"), QStringLiteral("1/0/10")}));
    // Blanks, the order of the companies and a trailing comma do not matter. Company 2 adds its
    // one split to the two of company 1, giving 3.
    ASSERT_TRUE(carregaLancamentosCC100(*cc, QStringLiteral(" 2, 1 ,"), de, ate));
    EXPECT_EQ(linhasCC(*cc).size(), 3);
    // A list without an integer loads nothing (and is never put in the statement).
    for (const char *lista : {"", " , ", "1 OR 1=1", "x"})
        EXPECT_FALSE(carregaLancamentosCC100(*cc, QString::fromLatin1(lista), de, ate)) << lista;

    // The same manager is used again, and its data set now holds the cost centres in place of the
    // splits.
    carregaCentrosCusto(*cc, kPlanoCC);
    QStringList centros;
    for (cc->DataSet().First(); !cc->DataSet().EOF(); cc->DataSet().Next())
        centros << cc->FN("BDCTALON").AsString();
    // The load order is not part of what is checked here, so the list is sorted before the
    // comparison.
    centros.sort();
    EXPECT_EQ(centros, (QStringList{QStringLiteral("1"), QStringLiteral("1.01"), QStringLiteral("1.02")}));
}

TEST_P(RazaoDadosTest, TheChartIsLoadedWholeForTheTitleAccounts)
{
    std::unique_ptr<TSQLMGR> plano(TSQLMGR::CreateMgr(nullptr));
    plano->SetConnection(&conn());
    carregaContasDoPlano(*plano, 10);
    // The figure is the size of chart 10 in the shared fixture and has to follow any account added
    // to it or removed from it.
    EXPECT_EQ(plano->DataSet().RecordCount(), 13);
    ASSERT_TRUE(plano->DataSet().FindField(QStringLiteral("BDNOMCTA")));
    // A chart without accounts must also clear the 13 rows of the previous load, so that no titles
    // of another chart remain.
    carregaContasDoPlano(*plano, 99);
    EXPECT_TRUE(plano->DataSet().IsEmpty());
}

// The names of the detail band's objects of a template.
QStringList objetosDoDetalhe(const ReportDefinition &def)
{
    QStringList nomes;
    for (const ReportObject &o : def.detail.objects)
        if (!o.name.isEmpty())
            nomes << o.name;
    return nomes;
}

TEST(RazaoModelosTest, TheTemplatesLayOutWhatThePlainOptionsAsk)
{
    // No screen: the options alone say which columns are laid out.
    OpcoesModeloRazao com;
    com.chave = com.documento = true;
    com.transacao = false;
    // The second set is a copy with only the key and the document turned off, so any difference
    // between the layouts comes from those two options.
    OpcoesModeloRazao sem = com;
    sem.chave = sem.documento = false;
    // Each model must drop both columns when they are turned off, and its name must match the name
    // table at the same index. Their presence is checked on the normal model alone, because a
    // model may leave a column out whatever the options say, as the audit one does.
    for (int m = 0; m < kRelRazaoQuantidadeModelos; ++m) {
        EXPECT_EQ(ModeloRazao(m, com).name, QString::fromLatin1(NomeModeloRazao(m)));
        const QStringList nomes = objetosDoDetalhe(ModeloRazao(m, sem));
        EXPECT_FALSE(nomes.contains(QStringLiteral("mmColChave"))) << "model " << m;
        EXPECT_FALSE(nomes.contains(QStringLiteral("mmColDoc"))) << "model " << m;
    }
    const QStringList normal = objetosDoDetalhe(ModeloRazao(mrNormal, com));
    EXPECT_TRUE(normal.contains(QStringLiteral("mmColChave"))) << normal.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(normal.contains(QStringLiteral("mmColDoc"))) << normal.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(objetosDoDetalhe(ModeloRazao(mrAuditoria, com)).contains(QStringLiteral("mmColChave")))
        << "the audit model never prints the key";
}

ZORV_ON_EACH_BACKEND(RazaoDadosTest);

} // namespace
} // namespace zorv::test
