// The rules of the formula-plan register and list: which options each kind
// allows, what refuses a save, which plans an opening edit lists. The
// managers' bindings to the shared data modules are checked here too.

#include "tests/formulas/PlanoFormulasFixture.h"

#include "formulas/PlanoFormulasRegras.h"
#include "module/udmZorvantA.h"
#include "module/udmZorvantaConsulta.h"
#include "platform/accounting/TFiltroConsulta.h"
#include "platform/accounting/TFormulaMGR.h"
#include "platform/accounting/TPlanoFormulaMGR.h"
#include "platform/db/DataModule.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"

#include <memory>

namespace zorv::test {
namespace {

using formulas::AvisoPlanoContasDaCopia;
using formulas::ConsultaPlanos;
using formulas::OpcoesDoPlano;
using formulas::TConsultaPlanos;
using formulas::TControlesHabilitados;
using formulas::TDadosGravacaoPlano;
using formulas::TFocoRecusa;
using formulas::TOpcaoPlano;
using formulas::TOpcoesPlano;
using formulas::TRecusaPlano;
using formulas::TSituacaoPlano;
using formulas::TUltimoEdit;
using formulas::UltimoEdit;
using formulas::ValidaGravacaoPlano;

// "T" enabled, "-" disabled, "c" disabled and cleared: totalizer, link,
// CPC 26, layout 8, nature.
QString opcoesTexto(const TOpcoesPlano &o)
{
    // The walk order fixes the place of each letter, so the strings in the table below depend on
    // it. An enabled option gives T without a look at limpa; that flag only tells c from - on a
    // disabled one.
    QString t;
    for (const TOpcaoPlano *op : {&o.totalizador, &o.vinculo, &o.cpc26, &o.leiaute8, &o.natureza})
        t += op->habilitada ? QLatin1Char('T') : op->limpa ? QLatin1Char('c') : QLatin1Char('-');
    return t;
}

TEST(RegrasPlanoFormulas, OptionsOfEachKind)
{
    // The first two rows differ only in itens: 1 leaves the totalizer disabled and 3 enables it,
    // so -TcTc becomes TTcTc. In the stored rows a - where a new plan has T or c means the option
    // is locked but its value must not be wiped.
    const struct {
        int tipo;
        bool inserindo, semPlano;
        int itens;
        const char *esperado;
    } casos[] = {
        // A new income statement with a chart: link, layout 8; the totalizer once lines exist.
        {1, true, false, 1, "-TcTc"},
        {1, true, false, 3, "TTcTc"},
        {1, true, true, 3, "TccTc"},       // no chart: no link
        {2, true, false, 1, "-cccT"},      // a DLPA offers only the nature option
        {3, true, false, 1, "-cTcT"},      // a DMPL: CPC 26 and nature
        {9, true, false, 1, "-Tccc"},      // monthly: link, not layout 8
        {10, true, false, 1, "-TccT"},     // balance sheet: link and nature
        {7, true, false, 1, "-cccc"},
        {11, true, false, 1, "-cccc"},
        // An existing plan keeps its stored layout 8 (kind 1) and nature.
        {1, false, false, 1, "-Tc--"},
        {2, false, false, 1, "-ccc-"},
        {-1, false, true, 0, "-cccc"},     // no kind: everything off
    };
    for (const auto &c : casos) {
        TSituacaoPlano s{c.tipo, c.inserindo, c.semPlano, c.itens};
        EXPECT_EQ(opcoesTexto(OpcoesDoPlano(s)), QString::fromLatin1(c.esperado))
            << "kind " << c.tipo << (c.inserindo ? " new" : " stored") << (c.semPlano ? " no chart" : "")
            << " items " << c.itens;
    }
}

TEST(RegrasPlanoFormulas, LastEditIsTheFirstEnabledInItsOrder)
{
    // Nothing is switched off between the checks, so each result must outrank what was enabled
    // before it. With nothing enabled the fallback is Tipo. Chart and CPC 26 give CPC26; adding
    // the copy source and nature gives CopiaPlano; adding totalizer and link gives Totalizador.
    TControlesHabilitados h;
    EXPECT_EQ(UltimoEdit(h), TUltimoEdit::Tipo);
    h.planoContas = true;
    h.cpc26 = true;
    EXPECT_EQ(UltimoEdit(h), TUltimoEdit::CPC26);
    h.copiaPlano = true;
    h.natureza = true;
    EXPECT_EQ(UltimoEdit(h), TUltimoEdit::CopiaPlano);
    h.totalizador = true;
    h.vinculo = true;
    EXPECT_EQ(UltimoEdit(h), TUltimoEdit::Totalizador);
}

TEST(FiltroConsulta, CompanyListAsText)
{
    // One filter serves all the rows, so their order matters: the refused 1,x must still read 7,2
    // because the row before left that list. Accepted text is normalised, with blanks dropped and
    // a repeated company kept once. Zero and negative codes are refused, while empty text is
    // accepted and clears the list.
    TFiltroConsulta f;
    const struct {
        const char *texto;
        bool aceito;
        const char *resultado;
    } casos[] = {
        {"1, 2,3", true, "1,2,3"}, {"7,7, 2", true, "7,2"},
        {"1,x", false, "7,2"}, // refused: the list stays as it was
        {"0", false, "7,2"},      {"-3", false, "7,2"},   {"", true, ""},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(f.SetEmpresasTexto(QString::fromLatin1(c.texto)), c.aceito) << c.texto;
        EXPECT_EQ(f.EmpresasTexto(), QString::fromLatin1(c.resultado)) << c.texto;
    }
    f.Limpa();
    EXPECT_TRUE(f.Empresas.isEmpty());
    EXPECT_FALSE(f.DatIni.isValid());
}

// GoogleTest does not let TEST and TEST_P share a suite name, so the database cases need a fixture
// named differently from the RegrasPlanoFormulas suite above.
class RegrasPlanoFormulasBanco : public PlanoFormulasTest {};

TEST_P(RegrasPlanoFormulasBanco, RefusalsOfASave)
{
    novoPlano(1, tpfDRE);                 // with lines
    novaLinha(1, 1, QStringLiteral("1"), 0);
    novoPlano(2, tpfDemonstrativoMensal); // with monthly lines
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_BASE_FORMULA_TMENSAL (BDCODPFOR, BDQUADRO, BDCODFOR, BDNOMFOR, "
                                     "BDCLAFOR) VALUES (2, 0, 1, 'Receita', '1')"));
    novoPlano(3, tpfDRE);                 // empty
    novoPlano(4, tpfDemonstrativoMensal); // empty
    novoPlano(5, tpfDMPL, 10, true);      // a CPC 26 DMPL
    novoPlano(6, tpfDMPL, 10, false);     // a plain DMPL

    // The caret belongs to the text the rule returns. The screen test of the same refusal expects
    // the message without it, so the two literals are not interchangeable.
    const QString cpc26 = QStringLiteral("Não é possível copiar um plano de formulas do padrão DMPL ^CPC 26.");
    const QString paraMensal =
        QStringLiteral("Já existem cadastros de fórmulas. Não é possível alterar o tipo para demonstrativo mensal.");
    const QString deMensal =
        QStringLiteral("Já existem cadastros de fórmulas do demonstrativo mensal. Não é possível alterar o tipo.");
    // The values of d are plan, inserting, new kind, stored kind, CPC 26 flag and copy source. A
    // kind change is refused when it enters or leaves the monthly kind (9) and the plan holds
    // lines of the kind it leaves: {2, false, 1, 9} fails on plan 2's monthly line, {4, false, 10,
    // 9} passes because plan 4 is empty, and {1, false, 10, 1} passes with lines because neither
    // side is monthly.
    const struct {
        const char *caso;
        TDadosGravacaoPlano d;
        QString mensagem;
        bool informacao;
    } casos[] = {
        {"new CPC 26 copying a CPC 26 plan", {10, true, 3, 0, true, 5}, cpc26, true},
        {"new CPC 26 copying a plain DMPL", {10, true, 3, 0, true, 6}, QString(), false},
        {"new plain DMPL copying a CPC 26 plan", {10, true, 3, 0, false, 5}, QString(), false},
        {"lines, to monthly", {1, false, 9, 1, false, 0}, paraMensal, false},
        {"no lines, to monthly", {3, false, 9, 1, false, 0}, QString(), false},
        {"monthly lines, to another kind", {2, false, 1, 9, false, 0}, deMensal, false},
        {"no monthly lines, to another kind", {4, false, 10, 9, false, 0}, QString(), false},
        {"lines, between other kinds", {1, false, 10, 1, false, 0}, QString(), false},
        {"same kind", {2, false, 9, 9, false, 0}, QString(), false},
        {"a new plan is never a kind change", {1, true, 9, 1, false, 0}, QString(), false},
    };
    for (const auto &c : casos) {
        const TRecusaPlano r = ValidaGravacaoPlano(conn(), c.d);
        EXPECT_EQ(r.mensagem, c.mensagem) << c.caso;
        // For an accepted save the informacao column is filler, so the flag is compared for
        // refusals alone. Copying a CPC 26 plan is the one refusal expected as information.
        if (r.recusada()) {
            EXPECT_EQ(r.informacao, c.informacao) << c.caso;
        }
    }
    EXPECT_EQ(ValidaGravacaoPlano(conn(), {10, true, 3, 0, true, 5}).foco, TFocoRecusa::CopiaPlano);

    const QString lembrete = QStringLiteral("O plano de contas informado difere do plano de contas a ser copiado. Não se "
                                            "esqueça de verificar o plano de fórmulas.");
    // The arguments are the copy source and the new plan's chart. Plan 1 uses chart 10, so 20
    // brings the reminder and 10 does not; source 0 means no copy, which leaves nothing to
    // compare.
    EXPECT_EQ(AvisoPlanoContasDaCopia(conn(), 1, 20), lembrete);
    EXPECT_EQ(AvisoPlanoContasDaCopia(conn(), 1, 10), QString());
    EXPECT_EQ(AvisoPlanoContasDaCopia(conn(), 0, 20), QString());
}

TEST_P(RegrasPlanoFormulasBanco, PlansAnOpeningEditLists)
{
    // code: kind, chart
    novoPlano(1, tpfDRE, 10);
    // Chart 0 means no chart. Such a plan still passes a chart filter, which is why plan 2 is
    // listed next to plan 1 for chart 10 below.
    novoPlano(2, tpfBalancoPatrimonial, 0);
    novoPlano(3, tpfDRE, 20);
    novoPlano(4, tpfDMPL, 10, true);
    novoPlano(5, tpfDMPL, 10, false);
    novoPlano(6, tpfDFC, 10);
    // In SQL a comparison with NULL is not true, so a bare test for a false flag would drop plan
    // 5. The rows below want it listed as a plain DMPL.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_BASE_TFORMULA SET BDESTRUTURADMPLCPC26 = NULL WHERE BDCODPFOR = 5"));
    // Codes keep the order the query returns and QList compares by position, so the expected lists
    // check the sorting as well as the filter.
    auto lista = [this](const TConsultaPlanos &q) {
        QList<int> out;
        QSqlQuery r = Sql::query(conn(), q.sql, q.params);
        while (r.next())
            out << r.value(0).toInt();
        return out;
    };
    // mestre turns on the filter by the chart in plano, and tag 1 lifts it again: income
    // statements for chart 20 are {3} with tag 0 and {1, 3} with tag 1. In titulo, nullptr leaves
    // the caption unchecked, while an empty string demands an empty caption.
    const struct {
        TTipoCodigo tipo;
        bool mestre;
        int plano, tag;
        QList<int> esperados;
        const char *titulo;
    } casos[] = {
        {tcPlanoFormulaDREeBalancoPatrimonial, true, 10, 0, {1, 2},
         "Consulta do plano de fórmulas da Demonstração do Resultado do Exercício e do Balanço Patrimonial"},
        {tcPlanoFormulaDREeBalancoPatrimonial, false, 0, 0, {1, 2, 3}, nullptr},
        {tcPlanoFormulaDRE, true, 20, 0, {3}, "Consulta do Plano de Fórmulas da Demonstração do Resultado do Exercício"},
        {tcPlanoFormulaDRE, true, 20, 1, {1, 3}, nullptr}, // the copy source: every chart
        {tcPlanoFormulaDMPL, true, 10, 0, {5},
         "Consulta do Plano de Fórmulas da Demonstração das Mutações do Patrimônio Líquido"},
        {tcPlanoFormulaDMPL_CPC26, false, 0, 0, {4}, nullptr},
        {tcPlanoFormulaDMPLeCPC26, true, 10, 0, {4, 5}, nullptr},
        {tcPlanoFormula, true, 10, 0, {1, 2, 4, 5, 6}, ""}, // no kind filter, the list's own caption
        {tcPlanoFormula, false, 0, 0, {1, 2, 3, 4, 5, 6}, ""},
    };
    for (const auto &c : casos) {
        const TConsultaPlanos q = ConsultaPlanos(c.tipo, c.mestre, c.plano, c.tag);
        EXPECT_EQ(lista(q), c.esperados) << lookupKindName(c.tipo).toStdString() << " chart " << c.plano << " tag "
                                         << c.tag;
        if (c.titulo) {
            EXPECT_EQ(q.titulo, QString::fromUtf8(c.titulo));
        }
        EXPECT_TRUE(q.sql.endsWith(QLatin1String(" order by BDCODPFOR")));
    }
    EXPECT_EQ(lista(ConsultaPlanos()), (QList<int>{1, 2, 3, 4, 5, 6}));
}

TEST_P(RegrasPlanoFormulasBanco, PlanKindsAndTheirCodeKinds)
{
    // The round trip must return exactly the kind it started from, so two plan kinds cannot share
    // one code kind, and none may fall back to the general tcPlanoFormula.
    for (int t = 0; t < kQuantidadeTiposPlanoFormula; ++t) {
        const TTipoCodigo k = GetTipoFormulaParaTipoCodigoZorvanta(t);
        EXPECT_NE(k, tcPlanoFormula) << t;
        EXPECT_EQ(TiposPlanoDoTipoCodigo(k), QList<int>{t}) << t;
        EXPECT_FALSE(TextoTipoPlanoFormula(t).isEmpty());
        EXPECT_TRUE(lookupKind(k).available()) << t;
    }
    EXPECT_EQ(GetTipoFormulaParaTipoCodigoZorvanta(14), tcPlanoFormula);
    EXPECT_EQ(TextoTipoPlanoFormula(1), QStringLiteral("Demonstração do Resultado do Exercício - DRE"));
    EXPECT_EQ(TextoTipoPlanoFormula(14), QString());
    // A plan's column by name from the fixed list only.
    novoPlano(1, tpfDRE, 10);
    // An SQL identifier cannot be a bound parameter, so the column name is matched against a list,
    // here in lower case. A plan that does not exist gives a null value, but a name outside the
    // list throws, so a caller can tell the two apart.
    EXPECT_EQ(TPlanoFormulaMGR::GetCampoPlanoFormulas(conn(), 1, QStringLiteral("bdcodplapadrao")).toInt(), 10);
    EXPECT_TRUE(TPlanoFormulaMGR::GetCampoPlanoFormulas(conn(), 9, QStringLiteral("BDCODPLAPADRAO")).isNull());
    EXPECT_THROW(TPlanoFormulaMGR::GetCampoPlanoFormulas(conn(), 1, QStringLiteral("BDNOMPFOR; DROP TABLE X")),
                 EDatabase);
}

TEST_P(RegrasPlanoFormulasBanco, ManagersBindToTheSharedTemplates)
{
    // The modules are created before the managers, which refer to their module and template by
    // name; the loop below then looks the module up by that name.
    auto dono = std::make_unique<QObject>();
    auto *edicao = new TdmZorvantA(dono.get());
    auto *consulta = new TdmZorvantaConsulta(dono.get());
    Q_UNUSED(edicao);
    Q_UNUSED(consulta);
    // The flag of CreateMgr picks the module: true the editing one, whose templates fetch 1 record
    // per packet, false the query one with 50.
    const struct {
        TDAOFactory *mgr;
        const char *modulo, *modelo;
        int pacote;
    } casos[] = {
        {TPlanoFormulaMGR::CreateMgr(dono.get(), true), "dmZorvantA", "tbTFormulas", 1},
        {TPlanoFormulaMGR::CreateMgr(dono.get(), false), "dmZorvantaConsulta", "tbTFormulas", 50},
        {TFormulaMGR::CreateMgr(dono.get(), true), "dmZorvantA", "tbTFormulaTPFO", 1},
        {TFormulaMGR::CreateMgr(dono.get(), false), "dmZorvantaConsulta", "tbTFormulaTPFO", 50},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(c.mgr->DataModuleName().compare(QString::fromLatin1(c.modulo), Qt::CaseInsensitive), 0);
        EXPECT_EQ(c.mgr->DataSetName(), QString::fromLatin1(c.modelo));
        auto *dm = TModuloInstance::findDataModule<TDataModule>(c.mgr->DataModuleName());
        ASSERT_NE(dm, nullptr);
        EXPECT_EQ(dm->Template(c.mgr->DataSetName())->PacketRecords, c.pacote);
    }
    // Reading works through them.
    novoPlano(1, tpfDRE, 10);
    auto *mgr = TPlanoFormulaMGR::CreateMgr(dono.get(), false);
    mgr->SetConnection(&conn());
    ASSERT_TRUE(mgr->Select_Edit(1));
    EXPECT_EQ(mgr->GetTIPFOR(), tpfDRE);
    EXPECT_EQ(mgr->GetCODPFOR(), 1);
}

// TEST_P cases run only through an instantiation such as this one. The plain TEST cases above use
// no connection and stay outside it.
ZORV_ON_EACH_BACKEND(RegrasPlanoFormulasBanco);

} // namespace
} // namespace zorv::test
