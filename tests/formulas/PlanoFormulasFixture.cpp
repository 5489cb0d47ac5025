/*
 * Fills a small chart of accounts and writes formula plans and lines straight into the tables, so
 * that tests of the bulk routines start from known rows and read the outcome without the code
 * under test. SetUp makes the two charts but no plan; a test calls novoPlano() first and then
 * novaLinha() for lines of that plan. The linhas() and codigos() helpers turn the rows into short
 * strings that can be compared as whole lists. With falhaAoInserir() the database itself refuses
 * one classification, which lets a test see whether a bulk write is rolled back.
 */
#include "tests/formulas/PlanoFormulasFixture.h"

#include "platform/db/Sql.h"

namespace zorv::test {

void PlanoFormulasTest::SetUp()
{
    DbBackendTest::SetUp();
    Connection &c = conn();
    // Code that uses the default connection instead of taking one as an argument then reaches the
    // same test database.
    Connection::setDefaultConnection(&c);
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (10, 'Plano principal')"));
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (20, 'Outro plano')"));
    const struct {
        int codigo;
        const char *cla;
        const char *nome;
        int tipo, grupo;
    } contas[] = {
        {1, "1", "Ativo", 0, 0},         {25, "1.01", "Caixa", 1, 0},         {26, "1.02", "Bancos", 0, 0},
        {27, "1.02.001", "Banco do Povo", 1, 0}, {2, "2", "Passivo", 0, 1}, {28, "2.01", "Fornecedores", 1, 2},
        {3, "3", "Patrimônio líquido", 0, 3}, {29, "3.01", "Capital", 1, 3}, {4, "4", "Despesas", 0, 4},
        {30, "4.01", "Conta d'água", 1, 4},
    };
    // Names are bound as parameters, so the apostrophe in "Conta d'água" needs no escaping, and
    // read as UTF-8 for their accents. The level is the number of points plus one: 1.02.001 has
    // two points and is on level 3.
    for (const auto &a : contas) {
        const QString cla = QString::fromUtf8(a.cla);
        Sql::exec(c,
                  QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                 "BDTIPCTA, BDGRUPOCTA, BDNIVEL) VALUES (10, ?, ?, ?, ?, ?, ?, ?)"),
                  {a.codigo, cla, QString::fromUtf8(a.nome), QStringLiteral("ap%1").arg(a.codigo), a.tipo, a.grupo,
                   int(cla.count(QLatin1Char('.'))) + 1});
    }
    // Repeats code 1 and classification 1 of chart 10 on purpose of the key: a lookup that forgets
    // the chart would meet two accounts.
    Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                "BDGRUPOCTA, BDNIVEL) VALUES (20, 1, '1', 'Outro', 1, 0, 1)"));
}

void PlanoFormulasTest::TearDown()
{
    // Cleared while the connection still exists, so no default pointer is left to a closed
    // database.
    Connection::setDefaultConnection(nullptr);
    DbBackendTest::TearDown();
}

// The plan starts as already validated ('TRUE'), so a test can tell whether a later write withdrew
// that mark. A chart of 0 or less is stored as a NULL of integer type.
void PlanoFormulasTest::novoPlano(int codigo, int tipo, int planoContas, bool cpc26)
{
    Sql::exec(conn(),
              QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA (BDCODPFOR, BDAPEPFOR, BDNOMPFOR, BDCODPLAPADRAO, BDTIPFOR, "
                             "BDESTRUTURADMPLCPC26, BDREALIZOUVALIDACAO) VALUES (?, ?, ?, ?, ?, ?, 'TRUE')"),
              {codigo, QStringLiteral("P%1").arg(codigo), QStringLiteral("Plano %1").arg(codigo),
               planoContas > 0 ? QVariant(planoContas) : QVariant(QMetaType::fromType<int>()), tipo,
               cpc26 ? QStringLiteral("TRUE") : QStringLiteral("FALSE")});
}

// Inserts directly with the code the caller chose: no numbering takes place and the plan's
// validation mark stays as it was. The name is built from the classification ("Linha 1.01"), which
// makes hand-made lines easy to tell from lines named after an account. An empty formula is stored
// as NULL.
void PlanoFormulasTest::novaLinha(int plano, int codigo, const QString &classificacao, int tipo, int natureza,
                                  const QString &formula)
{
    Sql::exec(conn(),
              QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA_TPFO (BDCODPFOR, BDCODFOR, BDCLAFOR, BDTIPFOR, BDNOMFOR, "
                             "BDGRUPOFOR, BDDESCFOR, BDNIVELFOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {plano, codigo, classificacao, tipo, QStringLiteral("Linha ") + classificacao, natureza,
               formula.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(formula),
               int(classificacao.count(QLatin1Char('.'))) + 1});
}

QStringList PlanoFormulasTest::linhas(int plano, int quadro)
{
    QStringList out;
    // A negative quadro selects the plan's ordinary lines. 0 is a real quadro, so it cannot serve
    // as the "none" value.
    const QString sql =
        quadro < 0
            ? QStringLiteral("SELECT BDCLAFOR, BDTIPFOR, BDGRUPOFOR, BDDESCFOR, BDNOMFOR FROM ZORV_BASE_TFORMULA_TPFO "
                             "WHERE BDCODPFOR = ? ORDER BY BDCLAFOR")
            : QStringLiteral("SELECT BDCLAFOR, BDTIPFOR, BDGRUPOFOR, BDDESCFOR, BDNOMFOR FROM ZORV_BASE_FORMULA_TMENSAL "
                             "WHERE BDCODPFOR = ? AND BDQUADRO = ? ORDER BY BDCLAFOR");
    QSqlQuery q = Sql::query(conn(), sql, quadro < 0 ? QVariantList{plano} : QVariantList{plano, quadro});
    // A NULL formula appears as "-", which keeps it apart from an empty text. The five values go
    // into one arg() call, so a percent sign inside a value is not taken for a place marker.
    while (q.next())
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).isNull() ? QStringLiteral("-") : q.value(3).toString(), q.value(4).toString());
    return out;
}

QStringList PlanoFormulasTest::codigos(int plano)
{
    QStringList out;
    // The order is by text, so 1.010 comes before 1.02. Expected lists have to follow it.
    QSqlQuery q = Sql::query(conn(),
                             QStringLiteral("SELECT BDCLAFOR, BDCODFOR FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = ? "
                                            "ORDER BY BDCLAFOR"),
                             {plano});
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    return out;
}

// Call this after the test's own lines are in, because the trigger also refuses novaLinha() for
// that classification. Call it once per test: the trigger names are fixed, and a second CREATE
// would clash. Both line tables get a trigger, so ordinary and monthly writes fail alike.
void PlanoFormulasTest::falhaAoInserir(const QString &classificacao)
{
    // The classification is a test constant of plain digits and points.
    const QString cla = classificacao;
    // PostgreSQL triggers run a function, so one is made first and shared by both tables. RETURN
    // NEW lets every other classification through; returning NULL from a BEFORE trigger would
    // silently drop the row.
    if (isPostgreSQL()) {
        Sql::exec(conn(), QStringLiteral("CREATE FUNCTION falha_linha_formula() RETURNS trigger AS $$ BEGIN "
                                         "IF NEW.BDCLAFOR = '%1' THEN RAISE EXCEPTION 'falha simulada'; END IF; "
                                         "RETURN NEW; END $$ LANGUAGE plpgsql")
                              .arg(cla));
        for (const char *t : {"ZORV_BASE_TFORMULA_TPFO", "ZORV_BASE_FORMULA_TMENSAL"})
            Sql::exec(conn(), QStringLiteral("CREATE TRIGGER TG_FALHA_%1 BEFORE INSERT ON %1 FOR EACH ROW "
                                             "EXECUTE FUNCTION falha_linha_formula()")
                                  .arg(QString::fromLatin1(t)));
    } else {
        // In SQLite the condition and the error fit in the trigger itself. ABORT undoes only the
        // failing statement and leaves the transaction open, so rows inserted earlier disappear
        // only if the calling code rolls back.
        for (const char *t : {"ZORV_BASE_TFORMULA_TPFO", "ZORV_BASE_FORMULA_TMENSAL"})
            Sql::exec(conn(), QStringLiteral("CREATE TRIGGER TG_FALHA_%1 BEFORE INSERT ON %1 WHEN NEW.BDCLAFOR = '%2' "
                                             "BEGIN SELECT RAISE(ABORT, 'falha simulada'); END")
                                  .arg(QString::fromLatin1(t), cla));
    }
}

} // namespace zorv::test
