// The partners' grids: the columns the screens bind, who is listed, the
// name and the share of the competence month.

#include "tests/platform/socios/SociosFixture.h"

#include "platform/db/ClientDataSet.h"

#include <QStringList>

namespace zorv {
namespace {

// Opens the distribution and interest lists of TSociosMGR and checks what the rows contain before
// anyone edits them. The two column tables fix the names and types that screens and postings look
// up by name, while the other tests vary company, start date and competence and compare who is
// listed. The manager holds one open list at a time, so each opening replaces the rows of the one
// before, and a change of competence shows only after the list is opened again.
class SociosListasTest : public SociosFixture {
protected:
    // code -> (name, share) of the open list, in its order.
    QStringList linhas(TSociosMGR &m)
    {
        // One line per row, such as "2 Bruno Lima Neto 40.00". Comparing the whole list also
        // checks the order and that no further partner is in it.
        QStringList out;
        ClientDataSet &ds = *m.Socios();
        // Moves the data set's cursor and leaves it at the end, so a caller that needs a certain
        // row has to locate it again.
        for (ds.First(); !ds.EOF(); ds.Next())
            out << QStringLiteral("%1 %2 %3")
                       .arg(ds.FN("BDCODSOC").AsInteger())
                       .arg(ds.FN("BDNOMSOC").AsString(), ds.FN("BDPERSOC").AsCurrency().toDbString(2));
        return out;
    }
};

// Covers the three things the screens rely on: the set of columns, the difference between null and
// zero after loading, and that the rows accept edits.
TEST_P(SociosListasTest, DistribuicaoTemCadaColunaComSeuTipoEPodeSerEditada)
{
    TSociosMGR *m = novoSociosMgr();
    m->AbreSociosDistribuicao(1, QDate(2026, 1, 1), false);
    ClientDataSet &ds = *m->Socios();
    // Both accessors must give the same object, or a screen bound to one would miss edits made
    // through the other.
    ASSERT_EQ(&ds, &m->DataSet());
    struct Coluna {
        const char *nome;
        FieldType tipo;
    };
    const Coluna colunas[] = {
        {"BDCODSOC", FieldType::Integer},        {"BDNOMSOC", FieldType::String},       {"BDEXTERIORSOC", FieldType::String},
        {"BDCODCID", FieldType::Integer},        {"BDCGCCEISOC", FieldType::String},    {"BDPERSOC", FieldType::Currency},
        {"BDCODCTA", FieldType::Integer},        {"BDCODCTACONV", FieldType::Integer},  {"BDCODTERCONV", FieldType::Integer},
        {"BDCODTER", FieldType::Integer},        {"BDIRRETIDO", FieldType::Integer},    {"BDIRACOMPENSAR", FieldType::Integer},
        {"BDCODSOCFILTRO", FieldType::String},   {"BDMOVIMENTO", FieldType::Currency},  {"BDIRRF", FieldType::Currency},
        {"BDCONVENIO", FieldType::Currency},     {"BDLANCPLANSAU", FieldType::Integer}, {"BDIRRFANT", FieldType::Currency},
        {"BDLIQUIDO", FieldType::Currency},      {"BDBASECALC", FieldType::Currency},   {"BDVAL_TOTAL_LANC", FieldType::Currency},
        {"BDDEBITO", FieldType::Integer},        {"BDCREDITO", FieldType::Integer},     {"BDCREDITOCONV", FieldType::Integer},
        {"BDTERDEB", FieldType::Integer},        {"BDTERCRE", FieldType::Integer},      {"BDTERCRECONV", FieldType::Integer},
        {"BDHISTORICO", FieldType::Integer},     {"bdCodIRRFCred", FieldType::Integer}, {"bdCodIRSocAtivo", FieldType::Integer},
        {"BDCOMPL", FieldType::String},          {"BDDCTO", FieldType::String},
    };
    // Together with the lookup of each name below, the equal count shows that there is no column
    // beyond those listed.
    EXPECT_EQ(ds.FieldCount(), int(std::size(colunas)));
    for (const Coluna &c : colunas) {
        const auto f = ds.FindField(QString::fromLatin1(c.nome));
        // Has to be an ASSERT: the lines after it dereference f.
        ASSERT_TRUE(f) << c.nome;
        EXPECT_EQ(f->DataType(), c.tipo) << c.nome;
        // Includes the columns that come from the register, not just the amounts.
        EXPECT_FALSE(f->ReadOnly()) << c.nome;
    }

    // Loaded: amounts 0, overrides and the health-plan entry null; the
    // register's columns as stored.
    ds.First();
    EXPECT_EQ(ds.FN("BDCODSOC").AsInteger(), 1);
    // The partner's code once more, as text.
    EXPECT_EQ(ds.FN("BDCODSOCFILTRO").AsString(), QStringLiteral("1"));
    EXPECT_EQ(ds.FN("BDCGCCEISOC").AsString(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(ds.FN("BDCODCTA").AsInteger(), SociosContas::LucrosPagar);
    EXPECT_EQ(ds.FN("BDCODTER").AsInteger(), 101);
    EXPECT_EQ(ds.FN("BDIRACOMPENSAR").AsInteger(), SociosContas::IrCompensar);
    // A partner without an agreement participant has null here and not 0.
    EXPECT_TRUE(ds.FN("BDCODTERCONV").IsNull());
    // Null means that nothing was chosen for this row. The posting uses an override when there is
    // one and the register's value otherwise, so a 0 in its place would blur the two.
    for (const char *nulo : {"BDLANCPLANSAU", "BDDEBITO", "BDTERCRE", "bdCodIRRFCred", "BDCOMPL", "BDDCTO", "BDHISTORICO"})
        EXPECT_TRUE(ds.FN(nulo).IsNull()) << nulo;
    for (const char *zero : {"BDMOVIMENTO", "BDIRRF", "BDLIQUIDO", "BDBASECALC", "BDVAL_TOTAL_LANC"}) {
        // Checked apart from the value, since a null amount could also read as zero.
        EXPECT_FALSE(ds.FN(zero).IsNull()) << zero;
        EXPECT_EQ(ds.FN(zero).AsCurrency(), Currency()) << zero;
    }

    // The screens compute into the rows and the entry dialog stores its choices.
    ds.Edit();
    // Four decimals on purpose: the column must keep them and not round to cents.
    ds.FN("BDMOVIMENTO").SetAsCurrency(sociosR("1234.5678"));
    ds.FN("BDCOMPL").SetAsString(QStringLiteral("Recibo de distribuição de lucros para Ana Souza"));
    ds.FN("bdCodIRRFCred").SetAsInteger(SociosContas::Irrf);
    ds.FN("BDLANCPLANSAU").SetAsInteger(500);
    ds.Post();
    // Read again after Post, so the values come from the stored row and not from the edit in
    // progress.
    EXPECT_EQ(ds.FN("BDMOVIMENTO").AsCurrency(), sociosR("1234.5678"));
    EXPECT_EQ(ds.FN("bdCodIRRFCred").AsInteger(), SociosContas::Irrf);
}

// Partner 5 is the one who left. The cases sit around the leaving date: a list starting on 9
// January still has her, one starting on the 10th or later does not.
TEST_P(SociosListasTest, QuemSaiuAteADataInicialFicaDeFora)
{
    TSociosMGR *m = novoSociosMgr();
    struct Caso {
        QDate inicial;
        // An invalid QDate() means no start date, and then nobody is left out.
        bool listaEva;
    } casos[] = {{QDate(2026, 1, 9), true}, {QDate(2026, 1, 10), false}, {QDate(2026, 1, 11), false}, {QDate(), true}};
    for (const Caso &k : casos) {
        m->AbreSociosDistribuicao(1, k.inicial, false);
        EXPECT_EQ(m->Socios()->Locate(QStringLiteral("BDCODSOC"), 5), k.listaEva) << k.inicial.toString().toStdString();
        // The count guards the other side: only partner 5 may come or go, 5 rows with her and 4
        // without.
        EXPECT_EQ(m->Socios()->RecordCount(), k.listaEva ? 5 : 4);
        // The interest list must follow the same rule for the same date.
        m->AbreSociosJurosSobCap(1, k.inicial);
        EXPECT_EQ(m->Socios()->Locate(QStringLiteral("BDCODSOC"), 5), k.listaEva) << k.inicial.toString().toStdString();
    }
    // Another company's partners never show.
    m->AbreSociosDistribuicao(2, QDate(), true);
    EXPECT_EQ(m->Socios()->RecordCount(), 0);
}

// Quotas exist for two situations: 50/30/20 at first and 40/40/20 from 202601, when Bruno's name
// changes too. Partners 4 and 5 have no share and show 0.00.
TEST_P(SociosListasTest, CotaENomeSaoOsDaCompetenciaDoGerenciador)
{
    TSociosMGR *m = novoSociosMgr();
    struct Caso {
        int competencia;
        // Turns off the shares only; the name still follows the competence, as the last case shows
        // with "Bruno Lima Neto" at 0.00.
        bool comCotas;
        QStringList esperado;
    } casos[] = {
        // Before any quota: each partner's first.
        {202412, true, {"1 Ana Souza 50.00", "2 Bruno Lima 30.00", "3 Carla Participações S.A. 20.00", "4 Diego Abroad 0.00",
                        "5 Eva Saiu 0.00"}},
        {202512, true, {"1 Ana Souza 50.00", "2 Bruno Lima 30.00", "3 Carla Participações S.A. 20.00", "4 Diego Abroad 0.00",
                        "5 Eva Saiu 0.00"}},
        {202601, true, {"1 Ana Souza 40.00", "2 Bruno Lima Neto 40.00", "3 Carla Participações S.A. 20.00",
                        "4 Diego Abroad 0.00", "5 Eva Saiu 0.00"}},
        // None set: the latest.
        {0, true, {"1 Ana Souza 40.00", "2 Bruno Lima Neto 40.00", "3 Carla Participações S.A. 20.00", "4 Diego Abroad 0.00",
                   "5 Eva Saiu 0.00"}},
        // The first list of the screen: no shares yet.
        {202601, false, {"1 Ana Souza 0.00", "2 Bruno Lima Neto 0.00", "3 Carla Participações S.A. 0.00",
                         "4 Diego Abroad 0.00", "5 Eva Saiu 0.00"}},
    };
    for (const Caso &k : casos) {
        // Set before opening, because the list is built for the competence in force at that
        // moment.
        m->SetCompentencia(k.competencia);
        // No start date, so partner 5 stays in the expected lists.
        m->AbreSociosDistribuicao(1, QDate(), k.comCotas);
        EXPECT_EQ(linhas(*m), k.esperado) << k.competencia << " " << k.comCotas;
    }
    // Interest on equity always takes the quotas.
    m->SetCompentencia(202512);
    // Uses 202512, where the shares differ from the latest ones, so a list that ignored the
    // competence would show 40.00 for Ana.
    m->AbreSociosJurosSobCap(1, QDate());
    EXPECT_EQ(linhas(*m), (QStringList{"1 Ana Souza 50.00", "2 Bruno Lima 30.00", "3 Carla Participações S.A. 20.00",
                                       "4 Diego Abroad 0.00", "5 Eva Saiu 0.00"}));
}

// The interest list has its own set of columns, with BDBRUTO, BDTAXA and the interest account, and
// without the agreement and compensation amounts of a distribution.
TEST_P(SociosListasTest, JurosSobCapTemSuasColunas)
{
    TSociosMGR *m = novoSociosMgr();
    m->SetCompentencia(202601);
    m->AbreSociosJurosSobCap(1, QDate(2026, 1, 1));
    ClientDataSet &ds = *m->Socios();
    const std::pair<const char *, FieldType> colunas[] = {
        {"BDCODSOC", FieldType::Integer},       {"BDNOMSOC", FieldType::String},        {"BDCGCCEISOC", FieldType::String},
        {"BDEXTERIORSOC", FieldType::String},   {"BDCODCID", FieldType::Integer},       {"BDTAXA", FieldType::Currency},
        {"BDMOVIMENTO", FieldType::Currency},   {"BDPERSOC", FieldType::Currency},      {"BDBRUTO", FieldType::Currency},
        {"BDIRRF", FieldType::Currency},        {"BDLIQUIDO", FieldType::Currency},     {"BDTERJUROSSOBCAP", FieldType::Integer},
        {"BDJUROSSOBCAP", FieldType::Integer},  {"BDDEBITO", FieldType::Integer},       {"BDCREDITO", FieldType::Integer},
        {"BDCREDITOCONV", FieldType::Integer},  {"BDTERDEB", FieldType::Integer},       {"BDTERCRE", FieldType::Integer},
        {"BDTERCRECONV", FieldType::Integer},   {"BDHISTORICO", FieldType::Integer},    {"BDCOMPL", FieldType::String},
        {"BDDCTO", FieldType::String},          {"BDVAL_TOTAL_LANC", FieldType::Currency}, {"BDCODSOCFILTRO", FieldType::String},
    };
    // As in the distribution list, the count rules out extra columns once each name has been
    // found.
    EXPECT_EQ(ds.FieldCount(), int(std::size(colunas)));
    for (const auto &[nome, tipo] : colunas) {
        const auto f = ds.FindField(QString::fromLatin1(nome));
        ASSERT_TRUE(f) << nome;
        EXPECT_EQ(f->DataType(), tipo) << nome;
    }
    // Bruno is the useful row here: his share changed to 40.00 in 202601, so the check on BDPERSOC
    // also proves the competence was used.
    ASSERT_TRUE(ds.Locate(QStringLiteral("BDCODSOC"), 2));
    // Account and participant for the interest come from the partner's register; the posting
    // credits them unless the row has its own.
    EXPECT_EQ(ds.FN("BDJUROSSOBCAP").AsInteger(), SociosContas::JcpPagar);
    EXPECT_EQ(ds.FN("BDTERJUROSSOBCAP").AsInteger(), 102);
    EXPECT_EQ(ds.FN("BDPERSOC").AsCurrency(), Currency(40));
    // Null until somebody picks another account, which is what lets the register's account apply.
    EXPECT_TRUE(ds.FN("BDCREDITO").IsNull());
}

// Runs the list tests once on each backend, so column types and order may not depend on the
// database.
ZORV_ON_EACH_BACKEND(SociosListasTest);

} // namespace
} // namespace zorv
