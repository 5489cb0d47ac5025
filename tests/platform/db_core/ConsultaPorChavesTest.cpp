// The statements of the generic record and query screens, composed from
// the names a screen declares.
#include "platform/db/ConsultaPorChaves.h"
#include "platform/db/Sql.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace zorv {
namespace {

// Runs the statements ConsultaPorChaves composes against a small table keyed by A and B, and
// compares both the rows found and the SQL text. The fixture creates and fills the table before
// each parameterized test; navigation, single record, highest value and filtered query all read
// those same five rows, so changing a row changes many expected values. Calls that return text or
// a TConsultaMontada need no connection, which is why the refusal of bad names is tested without a
// database. The values travel apart from the SQL, in the order of its placeholders.
class ConsultaPorChavesTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the statements below already run on conn().
        DbBackendTest::SetUp();
        Sql::exec(conn(), QStringLiteral("CREATE TABLE TESTE_NAVEGA (A INTEGER NOT NULL, B INTEGER NOT NULL, NOME VARCHAR(10), "
                                         "CONSTRAINT PK_TESTE_NAVEGA PRIMARY KEY (A, B))"));
        // Under A = 2 the B values jump from 1 to 5, so a neighbour has to be found by order in
        // the table and not by adding or subtracting one.
        for (auto [a, b, nome] : {std::tuple{1, 1, "um"}, std::tuple{1, 2, "dois"}, std::tuple{1, 3, "x"},
                                  std::tuple{2, 1, "x"}, std::tuple{2, 5, "cinco"}})
            Sql::exec(conn(), QStringLiteral("INSERT INTO TESTE_NAVEGA (A, B, NOME) VALUES (?, ?, ?)"),
                      {a, b, QString::fromLatin1(nome)});
    }
};

// Flattens a result so that the cases can state it as a plain literal: the keys 1 and 3 become
// "1,3", and no neighbour becomes "nenhum", which stays distinct from an empty list of keys.
QString parChaves(const std::optional<QVariantList> &chaves)
{
    if (!chaves)
        return QStringLiteral("nenhum");
    QStringList partes;
    for (const QVariant &v : *chaves)
        partes << v.toString();
    return partes.join(QLatin1Char(','));
}

TEST_P(ConsultaPorChavesTest, NavigationKeepsTheFilledLeadingKeysAndMovesTheRest)
{
    // An invalid QVariant is how a case says that the key was left empty.
    const QVariant vazio;
    struct Caso {
        const char *porque;
        QVariant a, b;
        // The direction only compares against a value that is there: with an empty key Proximo
        // lands on the first row and Anterior on the last.
        TSentidoNavegacao sentido;
        const char *achado;
    } casos[] = {
        {"next inside the first key", 1, 2, TSentidoNavegacao::Proximo, "1,3"},
        {"no next inside the first key", 1, 3, TSentidoNavegacao::Proximo, "nenhum"},
        {"previous inside the first key", 2, 5, TSentidoNavegacao::Anterior, "2,1"},
        {"second key empty: the first of the first key", 1, vazio, TSentidoNavegacao::Proximo, "1,1"},
        {"second key empty: the last of the first key", 1, vazio, TSentidoNavegacao::Ultimo, "1,3"},
        {"first key empty: the first of the table", vazio, 2, TSentidoNavegacao::Proximo, "1,1"},
        {"first key empty: the last of the table", vazio, 2, TSentidoNavegacao::Anterior, "2,5"},
        {"first of the table", vazio, vazio, TSentidoNavegacao::Primeiro, "1,1"},
        {"last, first key kept", 2, 1, TSentidoNavegacao::Ultimo, "2,5"},
    };
    // Keys filled from the left stay fixed and the next one moves. From 1,2 Proximo keeps A = 1
    // and finds B = 3; from 1,3 it finds nothing instead of crossing over to 2,1. When A is empty
    // the B = 2 beside it does not filter either, so Anterior reaches 2,5.
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.porque);
        const std::vector<TChaveConsulta> chaves{{QStringLiteral("A"), k.a}, {QStringLiteral("B"), k.b}};
        EXPECT_EQ(parChaves(ConsultaPorChaves::ChavesVizinhas(conn(), QStringLiteral("TESTE_NAVEGA"), chaves, k.sentido)),
                  QString::fromLatin1(k.achado));
    }
    // One key: the whole table moves.
    const std::vector<TChaveConsulta> uma{{QStringLiteral("a"), 1}};
    // Three rows have A = 1, yet the next key is 2: the comparison is strict, so rows with the
    // same value are passed over. The lower-case names reach the same table because they go into
    // the SQL unquoted.
    EXPECT_EQ(parChaves(ConsultaPorChaves::ChavesVizinhas(conn(), QStringLiteral("teste_navega"), uma,
                                                          TSentidoNavegacao::Proximo)),
              QStringLiteral("2"));
    EXPECT_EQ(parChaves(ConsultaPorChaves::ChavesVizinhas(conn(), QStringLiteral("TESTE_NAVEGA"), uma,
                                                          TSentidoNavegacao::Anterior)),
              QStringLiteral("nenhum"));

    // The values are bound, never written into the statement.
    const TConsultaMontada m = ConsultaPorChaves::Vizinho(
        QStringLiteral("TESTE_NAVEGA"), {{QStringLiteral("A"), QStringLiteral("1' OR '1'='1")}, {QStringLiteral("B"), 2}},
        TSentidoNavegacao::Proximo);
    // Only the moving key is compared and sorted; A is pinned by equality, so ordering by it would
    // add nothing.
    EXPECT_EQ(m.sql, QStringLiteral("SELECT A, B FROM TESTE_NAVEGA WHERE A = ? AND B > ? ORDER BY B LIMIT 1"));
    EXPECT_EQ(m.params, (QVariantList{QStringLiteral("1' OR '1'='1"), 2}));
}

TEST_P(ConsultaPorChavesTest, RecordHighestValueAndFilteredQuery)
{
    // Registro returns only text, so the caller must bind the values in the order the keys were
    // named, here A = 2 and B = 5.
    const QString registro = ConsultaPorChaves::Registro(QStringLiteral("TESTE_NAVEGA"), {QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(registro, QStringLiteral("SELECT * FROM TESTE_NAVEGA WHERE A = ? AND B = ?"));
    QSqlQuery q = Sql::query(conn(), registro, {2, 5});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("NOME")).toString(), QStringLiteral("cinco"));
    q.finish();

    const auto maior = [&](std::vector<TChaveConsulta> filtro) {
        return ConsultaPorChaves::MaiorValor(conn(), QStringLiteral("TESTE_NAVEGA"), QStringLiteral("B"), filtro);
    };
    EXPECT_EQ(maior({{QStringLiteral("A"), 1}}).toInt(), 3);
    // An empty filter drops the condition and searches the whole table, where the 5 belongs to A =
    // 2.
    EXPECT_EQ(maior({}).toInt(), 5);
    // MAX over no rows still yields one row holding NULL. The caller gets a null value, not an
    // exception, and must tell it apart from a real zero.
    EXPECT_TRUE(maior({{QStringLiteral("A"), 9}}).isNull());

    // Conditions over the base, each with its values, after the base's.
    const auto linhas = [&](const TConsultaMontada &m) {
        QStringList out;
        // The order is appended as text, so it works only while the composed statement does not
        // end in an ORDER BY of its own.
        QSqlQuery r = Sql::query(conn(), m.sql + QStringLiteral(" ORDER BY A, B"), m.params);
        while (r.next())
            out << r.value(QStringLiteral("NOME")).toString();
        return out;
    };
    const QString base = QStringLiteral("SELECT A, B, NOME FROM TESTE_NAVEGA WHERE A = ?");
    EXPECT_EQ(linhas(ConsultaPorChaves::Filtrada(base, {1}, {})), QStringList({"um", "dois", "x"}));
    // Without conditions the base comes back unchanged, character for character.
    EXPECT_EQ(ConsultaPorChaves::Filtrada(base, {1}, {}).sql, base);
    // The base leaves um, dois and x; B >= 2 drops um, and the second condition drops x. That
    // condition holds an OR and must be grouped on its own: joined loosely, its B = 1 branch would
    // let um back in. The values bind as 1, 2, "x", 1.
    EXPECT_EQ(linhas(ConsultaPorChaves::Filtrada(base, {1},
                                                 {{QStringLiteral("B >= ?"), {2}},
                                                  {QStringLiteral("NOME <> ? OR B = ?"), {QStringLiteral("x"), 1}}})),
              QStringList({"dois"}));
}

TEST(ConsultaPorChavesNomes, NamesThatAreNoIdentifiersAreRefused)
{
    // The last name has 64 characters, one more than PostgreSQL keeps of an identifier by default.
    const QStringList ruins{QString(), QStringLiteral("A B"), QStringLiteral("A;DROP TABLE X"), QStringLiteral("1A"),
                            QStringLiteral("A--"), QStringLiteral("\"A\""), QString(64, QLatin1Char('A'))};
    for (const QString &ruim : ruins) {
        SCOPED_TRACE(ruim.toStdString());
        // The bad name is tried in each role a name can play: table, key, column of the maximum,
        // filter column and navigation key. A new parameter that enters the SQL as a name needs
        // its own line here.
        EXPECT_THROW(ConsultaPorChaves::Registro(ruim, {QStringLiteral("A")}), EDatabase);
        EXPECT_THROW(ConsultaPorChaves::Registro(QStringLiteral("T"), {QStringLiteral("A"), ruim}), EDatabase);
        EXPECT_THROW(ConsultaPorChaves::Maior(QStringLiteral("T"), ruim, {}), EDatabase);
        EXPECT_THROW(ConsultaPorChaves::Maior(QStringLiteral("T"), QStringLiteral("A"), {ruim}), EDatabase);
        EXPECT_THROW(ConsultaPorChaves::Vizinho(ruim, {{QStringLiteral("A"), 1}}, TSentidoNavegacao::Primeiro), EDatabase);
        EXPECT_THROW(ConsultaPorChaves::Vizinho(QStringLiteral("T"), {{ruim, 1}}, TSentidoNavegacao::Primeiro), EDatabase);
    }
    // Without keys a record statement would have no condition and navigation no column to move
    // along, so an empty list is refused.
    EXPECT_THROW(ConsultaPorChaves::Registro(QStringLiteral("T"), {}), EDatabase);
    EXPECT_THROW(ConsultaPorChaves::Vizinho(QStringLiteral("T"), {}, TSentidoNavegacao::Proximo), EDatabase);
    // Names as screens write them, in any case.
    EXPECT_EQ(ConsultaPorChaves::Maior(QStringLiteral("Tabela_1"), QStringLiteral("bdCodigo"), {QStringLiteral("BDCODEMP")}),
              QStringLiteral("SELECT MAX(bdCodigo) FROM Tabela_1 WHERE BDCODEMP = ?"));
}

// TEST_P bodies run only once they are instantiated; the plain TEST above does not depend on this.
ZORV_ON_EACH_BACKEND(ConsultaPorChavesTest);

} // namespace
} // namespace zorv
