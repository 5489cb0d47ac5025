// An exchange plan applied to imported records: filters (equal, lists,
// "begins with"), single account and single cost centre, the history
// filter on and off, keep / blank / fixed, and the first matching action
// deciding each field.

#include "platform/importacao/PlanoTrocaImportacao.h"

#include "platform/db/Sql.h"

#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Each test gets a plan table filled by SetUp(). The actions overlap on purpose, so changing one
// may alter the result of several cases.
class PlanoTrocaTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        // The base must run first, since the inserts below use its connection.
        DbBackendTest::SetUp();
        Sql::exec(conn(), "INSERT INTO ZORV_PLANOTROCA_TINTEGRACOES (BDCODPLATROCAINT, BDDESCRICAO) VALUES (1, 'Cliente'), (2, 'Vazio')");
        // Inserted out of key order: the keys decide the order.
        Acao(7, "BDCODCENTRO, BDCCUNICO, BDCCDEBFIL, BDACAOCCDEB", {1, "TRUE", "20", 1});
        // The spaces around the items have to be ignored. Action code 2 sets a fixed value, here
        // account 501, and 40 comes back as empreendimentoDebito.
        Acao(1, "BDDEBITOFIL, BDACAODEBITO, BDDEBITOACAO, BDCODEMPREEACAOD",
             {" 1.1.01 ; 1.1.02", 2, 501, 40});
        // With BDCTAUNICA on, the debit filter and action serve for the credit as well: a credit
        // of 3.2 matches "3.*" and is blanked, as action code 1 means here.
        Acao(2, "BDCTAUNICA, BDDEBITOFIL, BDACAODEBITO", {"TRUE", "3.*", 1});
        Acao(3, "BDAPLICAFILTROHIST, BDHISTFIL, BDACAOHIST, BDCODTPHIACAO", {"TRUE", "10;11", 2, 77});
        // The history filter is off, so the "99" is ignored and any record with debit 7.7 has its
        // history blanked.
        Acao(4, "BDDEBITOFIL, BDAPLICAFILTROHIST, BDHISTFIL, BDACAOHIST", {"7.7", "FALSE", "99", 1});
        // For the participant, action code 1 sets the fixed code 900, while for accounts, history
        // and centres 1 blanks the field. The credit asks for a fixed value but has code 0, and
        // comes out blank.
        Acao(5, "BDTERDEBFIL, BDACAOTERDEB, BDCODTERCEIROD, BDACAOCREDITO, BDCREDITOACAO",
             {"123*", 1, 900, 2, 0});
        // Goes by prefix and debit only, and has a lower key than action 7, so it is tried before
        // it.
        Acao(6, "BDCODCENTRO, BDCCDEBFIL, BDACAOCCDEB, BDCCDEBACAO", {1, "10*", 2, 300});
    }

    void Acao(int chave, const QString &colunas, QVariantList valores)
    {
        // The key is prepended first and the plan second, which leaves the list as plan, key,
        // values, the order of the columns in the INSERT. The caller must give as many values as
        // column names.
        valores.prepend(chave);
        valores.prepend(1);
        QString marcas = QStringLiteral("?, ?");
        // Starts at 2 because the marks for plan and key are already there.
        for (int i = 2; i < valores.size(); ++i)
            marcas += QStringLiteral(", ?");
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_PLANOTROCA_TINTACOES (BDCODPLATROCAINT, BDCHAVE, %1) VALUES (%2)")
                      .arg(colunas, marcas),
                  valores);
    }
};

// "K:text", "B", "F:code": what a field became.
std::string PlanoTroca_Texto(const ResultadoCampoTroca &r)
{
    switch (r.destino) {
    case TDestinoTroca::Manter: return "K:" + r.texto.toStdString();
    case TDestinoTroca::Branco: return "B";
    case TDestinoTroca::Fixo: return "F:" + std::to_string(r.codigo);
    }
    // Reached only by a value outside the three, and it matches no expected text.
    return "?";
}

} // namespace

TEST_P(PlanoTrocaTest, RegistrosEDecisoes)
{
    const TAplicaPlanoTroca plano(conn(), 1);
    EXPECT_EQ(plano.QuantidadeAcoes(), 7);
    struct Caso {
        const char *nome;
        EntradaTroca entrada;
        // debit, credit, participant D, participant C, history, splits
        std::vector<std::string> esperado;
        // Stays 0 unless an action with that code decides the debit; only the first case sets it.
        int empreendimentoDebito = 0;
    };
    // In the first case action 1 settles the history as well, by keeping it, so action 3 no longer
    // turns "10" into 77 although its list has it. In the last, BDCCUNICO makes the debit filter
    // "20" of action 7 hold for the credit split, which is blanked, while "21" matches nothing and
    // is kept.
    const std::vector<Caso> casos = {
        {"lista: conta fixa; a ação 1 decide também o histórico (mantém)",
         {"1.1.02", "2.1", "", "", " 10 ", {}},
         {"F:501", "K:2.1", "K:", "K:", "K: 10 "},
         40},
        {"conta única: o filtro de débito vale para o crédito",
         {"9", "3.2", "", "", "55", {}},
         {"K:9", "B", "K:", "K:", "K:55"}},
        {"filtro de histórico ligado",
         {"5", "6", "", "", "11", {}},
         {"K:5", "K:6", "K:", "K:", "F:77"}},
        {"filtro de histórico desligado: a ação vale para qualquer histórico",
         {"7.7", "6", "", "", "55", {}},
         {"K:7.7", "K:6", "K:", "K:", "B"}},
        {"participante por prefixo; fixo sem código fica em branco",
         {"5", "6", "12345", "", "12", {}},
         {"K:5", "B", "F:900", "K:", "K:12"}},
        {"nenhuma ação casa: tudo do arquivo",
         {"5", "6", "999", "888", "12", {}},
         {"K:5", "K:6", "K:999", "K:888", "K:12"}},
        {"rateios: centro por prefixo; o crédito do mesmo registro fica pela ação 6",
         {"5", "6", "", "", "12", {{"101", false}, {"205", true}}},
         {"K:5", "K:6", "K:", "K:", "K:12", "F:300", "K:205"}},
        {"centro único: a primeira ação com centro que casa decide",
         {"5", "6", "", "", "12", {{"20", true}, {"21", false}}},
         {"K:5", "K:6", "K:", "K:", "K:12", "B", "K:21"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoTroca r = plano.Aplica(c.entrada);
        std::vector<std::string> obtido = {PlanoTroca_Texto(r.debito), PlanoTroca_Texto(r.credito),
                                           PlanoTroca_Texto(r.participanteDebito), PlanoTroca_Texto(r.participanteCredito),
                                           PlanoTroca_Texto(r.historico)};
        // Splits follow the five fixed fields in the order they were given, so a missing or extra
        // one also fails the comparison.
        for (const ResultadoCampoTroca &rt : r.rateios)
            obtido.push_back(PlanoTroca_Texto(rt));
        EXPECT_EQ(obtido, c.esperado);
        EXPECT_EQ(r.empreendimentoDebito, c.empreendimentoDebito);
    }

    // A plan without actions keeps every text.
    const TAplicaPlanoTroca vazio(conn(), 2);
    EXPECT_EQ(vazio.QuantidadeAcoes(), 0);
    const ResultadoTroca r = vazio.Aplica({"1.1.01", "2", "p", "q", "h", {{"c", false}}});
    EXPECT_EQ(PlanoTroca_Texto(r.debito), "K:1.1.01");
    // at() throws if the split was dropped, where [] would read past the end.
    EXPECT_EQ(PlanoTroca_Texto(r.rateios.at(0)), "K:c");
}
// A TEST_P runs only once it is instantiated for its parameters.
ZORV_ON_EACH_BACKEND(PlanoTrocaTest);

TEST(PlanoTrocaFiltro, TextosDeFiltro)
{
    struct Caso {
        const char *filtro, *valor;
        bool aceita;
    };
    // An empty filter, or one with only blank items such as " ; ", accepts anything. Spaces around
    // the value are ignored, case is not, and without the star the whole text must match: "1.1"
    // refuses "1.10", which "1.1*" accepts. "*" alone accepts even an empty value.
    const Caso casos[] = {
        {"", "qualquer", true},         {"1.1", "1.1", true},       {"1.1", " 1.1 ", true},    {"1.1", "1.10", false},
        {"1.1*", "1.10", true},         {"1.1*", "1.0", false},     {"a; b ;c", "b", true},    {"a;b", "c", false},
        {"x;2.*", "2.9", true},         {"*", "", true},            {"ABC", "abc", false},     {" ; ", "x", true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TAplicaPlanoTroca::FiltroAceita(QString::fromUtf8(c.filtro), QString::fromUtf8(c.valor)), c.aceita)
            << c.filtro << " / " << c.valor;
}
