// Template entries imported into a company's books: dates, order, values by
// formula, splits, notes, flags, locks and refusals, all in one transaction.

#include "platform/accounting/ImportaPlanilhaLancamentos.h"
#include "platform/accounting/TBloqLanMGR.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/rtl/Excecao.h"
#include "platform/rtl/Relogio.h"
#include "tests/platform/accounting_entries/EntriesFixture.h"

namespace zorv::test {

// Needs no database. A month and year keep the day where the target month has it and otherwise
// fall back to its last day, so 31/01 with "02/2025" gives 28/02. A year alone follows the same
// rule.
TEST(ImportaPlanilhaDatas, NewDateOfEachKindOfChange)
{
    const struct {
        QDate data;
        const char *alteracao;
        QDate esperada;
    } cases[] = {
        {QDate(2025, 1, 31), "02/2025", QDate(2025, 2, 28)},  // day past the month's end
        {QDate(2025, 1, 15), "02/2025", QDate(2025, 2, 15)},
        {QDate(2024, 1, 31), "02/2024", QDate(2024, 2, 29)},  // leap February
        {QDate(2025, 1, 30), "04/2025", QDate(2025, 4, 30)},
        {QDate(2024, 2, 29), "2025", QDate(2025, 2, 28)},     // no 29/02 in 2025
        {QDate(2025, 3, 10), "2026", QDate(2026, 3, 10)},
        {QDate(2025, 3, 10), "05/07/2027", QDate(2027, 7, 5)}, // a full date replaces
        {QDate(2025, 3, 10), "", QDate(2025, 3, 10)},           // no change
        {QDate(2025, 3, 10), "  ", QDate(2025, 3, 10)},
        {QDate(2025, 3, 10), "13/2025", QDate()},               // invalid texts give no date
        {QDate(2025, 3, 10), "31/02/2025", QDate()},
        {QDate(2025, 3, 10), "20x5", QDate()},
        {QDate(2025, 3, 10), "3/2025", QDate()},
    };
    for (const auto &k : cases)
        EXPECT_EQ(NovaDataPlanilha(k.data, QString::fromLatin1(k.alteracao)), k.esperada)
            << k.data.toString(Qt::ISODate).toStdString() << " + '" << k.alteracao << "'";
}

// Adds templates to the company fixture. The helpers write template rows, splits and locks,
// importa runs the importer for company 1, and entries and splits turn what it stored into text
// that can be compared line by line.
class ImportaPlanilha : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        for (int p : {3, 7})
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, BDCODPLANOONLINE, "
                                     "BDCODPLAPADRAO, BDCODCENTROS) VALUES (?, ?, ?, 1, 10, 5)"),
                      {p, QStringLiteral("P%1").arg(p), QStringLiteral("Planilha %1").arg(p)});
    }

    // Tests fill this by position, so the order of the fields matters; trailing ones left out take
    // the defaults, which mean no formula, no note and a FALSE flag.
    struct Modelo {
        int planilha;
        qint64 chave;
        QDate data;
        int debito;
        int credito;
        const char *valor;
        const char *formula = "";
        const char *complemento = "Aluguel";
        const char *nota = "";
        const char *dlpa = "FALSE";
    };
    // Batch L1, document NF 9 and book 2 are the same for all template entries, which is why they
    // recur in the expected text as "L1 NF 9 b2".
    void modelo(const Modelo &m)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLAN (BDCODPLANILHA, BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, "
                                 "BDVALOR, BDFORMULA, BDCOMPL, BDDESCRICAO, BDDLPA, BDLOTE, BDDCTO, BDCONTABILIZACAO, "
                                 "BDCODPLAPADRAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'L1', 'NF 9', 2, 10)"),
                  {m.planilha, m.chave, Dialect::dateValue(m.data), m.debito, m.credito, R(m.valor).raw(),
                   QString::fromUtf8(m.formula), QString::fromUtf8(m.complemento), QString::fromUtf8(m.nota),
                   QString::fromLatin1(m.dlpa)});
    }
    // Value and percentage are written separately and nothing here checks that they agree, so the
    // caller keeps them in step.
    void split(int planilha, qint64 chave, int lado, int tpcc, const char *valor, const char *perc)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLCC (BDCODPLANILHA, BDCHAVE, BDDEBCRE, BDCODTPCC, BDCODCENTRO, "
                                 "BDVALOR, BDPERCENTUAL) VALUES (?, ?, ?, ?, 5, ?, ?)"),
                  {planilha, chave, lado, tpcc, R(valor).raw(), QString::fromLatin1(perc)});
    }
    // Locks a period for company 1. With accounts listed, entries touching one of them are held
    // back; with the list empty the lock applies whatever the accounts, as the March locks below
    // rely on.
    void lock(const QDate &ini, const QDate &fim, QList<int> contas = {})
    {
        TNovoBloqueio b;
        b.empresa = 1;
        b.dataInicial = ini;
        b.dataFinal = fim;
        b.contas = contas;
        b.motivo = QStringLiteral("Fechado");
        TBloqLanMGR::Bloquear(conn(), b);
    }
    TResultadoImportacaoPlanilha importa(const std::vector<TLinhaImportacaoPlanilha> &linhas, bool tudoOuNada = false)
    {
        // A new importer is made for each call, but all of them report into the same inc, so a
        // test that imports twice and reads its counts must clear it in between.
        TImportaPlanilhaLancamentos imp(nullptr, 1, &inc);
        imp.setConnection(&conn());
        imp.setTudoOuNada(tudoOuNada);
        // Replaces the evaluator with a fixed answer and logs each request. The third decimal of
        // 200,004 exercises the rounding to 200,00, and the text RUIM takes the path of an
        // evaluator that throws.
        imp.setAvaliaFormula([this](int planilha, const QString &formula, int empresa, const QDate &data) {
            formulas << QStringLiteral("%1|%2|%3|%4").arg(planilha).arg(formula).arg(empresa).arg(data.toString(Qt::ISODate));
            if (formula == QLatin1String("RUIM"))
                throw EZorvanta(QStringLiteral("Fórmula inválida na posição 1: símbolo desconhecido"));
            return R("200,004");
        });
        return imp.Importa(linhas);
    }
    // Lists company 1's entries by key: date, debit>credit, value, t with the entry type, the text
    // in brackets, batch, document, b with the book, then BDDLPA and BDDMPL.
    QStringList entries()
    {
        QStringList out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, BDVALOR, BDTIPOLAN, "
                                                        "BDCOMPL, BDLOTE, BDDCTO, BDCONTABILIZACAO, BDDLPA, BDDMPL "
                                                        "FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 ORDER BY BDCHAVE"));
        while (q.next())
            out << QStringLiteral("%1 %2 %3>%4 %5 t%6 [%7] %8 %9 b%10 %11 %12")
                       .arg(q.value(0).toString(), Dialect::toDate(q.value(1)).toString(QStringLiteral("dd/MM/yyyy")),
                            q.value(2).toString(), q.value(3).toString(),
                            Currency::fromRaw(q.value(4).toLongLong()).toString(), q.value(5).toString(),
                            q.value(6).toString(), q.value(7).toString(), q.value(8).toString())
                       .arg(q.value(9).toString(), q.value(10).toString(), q.value(11).toString());
        return out;
    }
    // Takes the connection as a parameter so a test can read through a second one. A line such as
    // "8/0/5.10 50,00" means entry 8, side 0, plan 5, centre 10 and the share.
    QStringList splits(Connection &c)
    {
        QStringList out;
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCHAVE, BDDEBCRE, BDCODCENTRO, BDCODTPCC, BDVALOR FROM "
                                                   "ZORV_EMPRESAS_TLCC WHERE BDCODEMP = 1 ORDER BY 1, 2, 4"));
        while (q.next())
            out << QStringLiteral("%1/%2/%3.%4 %5")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            Currency::fromRaw(q.value(4).toLongLong()).toString());
        return out;
    }

    TInconsistencias_QZM inc;
    QStringList formulas;
};

TEST_P(ImportaPlanilha, EntriesSplitsNotesAndFlagsInTheOrderGiven)
{
    // Template 7: a stored value with a split kept as stored, and a formula
    // value whose 25/75 split is redone on the new value.
    modelo({7, 2, QDate(2025, 1, 31), kAluguel, kBanco, "100,00", "", "Aluguel *M*", "Contrato anual", "TRUE"});
    split(7, 2, 0, 10, "30,00", "30");
    split(7, 2, 0, 11, "70,00", "70");
    modelo({7, 1, QDate(2025, 1, 15), kSalarios, kCaixa, "100,00", "SALDO(11)"});
    split(7, 1, 0, 10, "25,00", "25");
    split(7, 1, 0, 11, "75,00", "75");
    modelo({3, 5, QDate(2025, 1, 10), kCaixa, kVendas, "12,34"});

    // The rows are listed in the reverse of the order in which the templates were inserted, so
    // insertion order cannot explain the rising keys checked below.
    const TResultadoImportacaoPlanilha r =
        importa({{3, 5, QDate(2025, 2, 10)}, {7, 1, QDate(2025, 2, 15)}, {7, 2, QDate(2025, 2, 28)}, {7, 99, QDate()}});

    EXPECT_FALSE(r.inconsistente) << inc.Texto().toStdString();
    EXPECT_EQ(r.importados, 3); // the missing template entry 7/99 is skipped
    ASSERT_EQ(r.chaves.size(), 3u);
    EXPECT_EQ(r.chaves[1], r.chaves[0] + 1);
    EXPECT_EQ(r.chaves[2], r.chaves[0] + 2);
    EXPECT_EQ(r.dataInicial, QDate(2025, 2, 10));
    EXPECT_EQ(r.dataFinal, QDate(2025, 2, 28));
    // The formula is asked for the importing company at the entry date; its
    // result is rounded to cents.
    EXPECT_EQ(formulas, QStringList{QStringLiteral("7|SALDO(11)|1|2025-02-15")});

    const QString k0 = QString::number(r.chaves[0]), k1 = QString::number(r.chaves[1]),
                  k2 = QString::number(r.chaves[2]);
    // *M* becomes 02/2025, the month of the new date and not of the template's January. The TRUE
    // flag of 7/2 is carried over, and the formula entry shows 200,00 in place of its stored
    // 100,00.
    EXPECT_EQ(entries(), (QStringList{
                             k0 + " 10/02/2025 11>41 12,34 t9 [Aluguel] L1 NF 9 b2 FALSE FALSE",
                             k1 + " 15/02/2025 52>11 200,00 t9 [Aluguel] L1 NF 9 b2 FALSE FALSE",
                             k2 + " 28/02/2025 51>12 100,00 t9 [Aluguel 02/2025] L1 NF 9 b2 TRUE FALSE",
                         }));

    // Reloaded through another connection: what was committed, not what a
    // cache says.
    std::unique_ptr<Connection> fresca;
    Connection *leitura = &conn();
    if (db().url().size() > 0) {
        fresca = db().connect();
        leitura = fresca.get();
    }
    // Entry k1 shares the new 200,00: 25 percent is 50,00 and 75 percent is 150,00. Entry k2 has
    // no formula, so 30,00 and 70,00 stay. The entry from template 3 has no split and so no line.
    EXPECT_EQ(splits(*leitura), (QStringList{
                                    k1 + "/0/5.10 50,00",
                                    k1 + "/0/5.11 150,00",
                                    k2 + "/0/5.10 30,00",
                                    k2 + "/0/5.11 70,00",
                                }));
    EXPECT_EQ(Sql::scalar(*leitura, QStringLiteral("SELECT BDDESCRICAO FROM ZORV_EMPRESAS_TLANNE WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                          {r.chaves[2]})
                  .toString(),
              QStringLiteral("Contrato anual"));
    EXPECT_EQ(Sql::scalar(*leitura, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLANNE")).toInt(), 1);
    // From here on leitura may point to a destroyed connection and must not be used.
    fresca.reset();
    // The template rows themselves are untouched.
    EXPECT_EQ(Dialect::toDate(Sql::scalar(conn(), QStringLiteral("SELECT BDDATA FROM ZORV_PLANILHAS_TLAN "
                                                                 "WHERE BDCODPLANILHA = 7 AND BDCHAVE = 2"))),
              QDate(2025, 1, 31));
    expectBalancesMatchEntries();
}

TEST_P(ImportaPlanilha, LockedRowsAreSkippedAndListed)
{
    modelo({7, 1, QDate(2025, 1, 15), kAluguel, kBanco, "10,00"});
    modelo({7, 2, QDate(2025, 1, 20), kSalarios, kCaixa, "20,00"});
    modelo({7, 3, QDate(2025, 3, 1), kSalarios, kCaixa, "30,00"});
    // Key 1 is held because it credits kBanco in January. Key 2 falls in the same period but moves
    // kSalarios and kCaixa, and key 3 is dated March, so both go through.
    lock(QDate(2025, 1, 1), QDate(2025, 1, 31), {kBanco}); // only the rent entry of January

    // An empty date keeps the template's own, as the 15/01/2025 in the message shows.
    const TResultadoImportacaoPlanilha r = importa({{7, 1, {}}, {7, 2, {}}, {7, 3, {}}});
    EXPECT_FALSE(r.inconsistente);
    EXPECT_EQ(r.importados, 2);
    EXPECT_EQ(r.bloqueados, QStringList{QStringLiteral(
                                "Lançamento com a chave 1 na data \"15/01/2025\", não pode ser importado pois o mesmo "
                                "está bloqueado.")});
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 2);

    // Every row locked: nothing written, no key spent.
    lock(QDate(2025, 3, 1), QDate(2025, 3, 31));
    const qint64 chaves = count(QStringLiteral("ZORV_CHAVES"));
    const QString antes = snapshot();
    const TResultadoImportacaoPlanilha todos = importa({{7, 1, {}}, {7, 3, {}}});
    EXPECT_EQ(todos.importados, 0);
    EXPECT_EQ(todos.bloqueados.size(), 2);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 2);
    EXPECT_EQ(count(QStringLiteral("ZORV_CHAVES")), chaves);
    EXPECT_EQ(snapshot(), antes);
    expectBalancesMatchEntries();
}

// Runs four lists that must be refused whole. Each starts with 7/1, which is valid and has a split
// and a note, so the checks on the three tables show that nothing of an accepted row stays behind.
TEST_P(ImportaPlanilha, ARefusalStoresNothing)
{
    modelo({7, 1, QDate(2025, 1, 15), kAluguel, kBanco, "10,00", "", "ok", "Nota"});
    split(7, 1, 0, 10, "10,00", "100");
    modelo({7, 2, QDate(2025, 1, 20), kSalarios, kCaixa, "20,00"});
    modelo({7, 3, QDate(2025, 3, 2), kSalarios, kCaixa, "30,00"});
    modelo({7, 4, QDate(2025, 1, 20), kAtivo, kCaixa, "5,00"});   // synthetic account: the store refuses it
    modelo({7, 5, QDate(2025, 1, 20), kAluguel, kCaixa, "5,00", "RUIM"});
    lock(QDate(2025, 3, 1), QDate(2025, 3, 31));
    const QString antes = snapshot();

    // erro is the expected start of the first error; an empty one marks the case where a lock
    // alone causes the refusal. For the store's own refusal just the template and key are fixed,
    // not the wording.
    const struct {
        const char *caso;
        std::vector<TLinhaImportacaoPlanilha> linhas;
        bool tudoOuNada;
        const char *erro;
    } cases[] = {
        {"store refuses an entry", {{7, 1, {}}, {7, 2, {}}, {7, 4, {}}}, false, "Planilha 7, chave 4: "},
        {"refusal beside a locked row", {{7, 1, {}}, {7, 3, {}}, {7, 4, {}}}, false, "Planilha 7, chave 4: "},
        {"bad formula", {{7, 1, {}}, {7, 5, {}}}, false,
         "Planilha 7, chave 5: Fórmula inválida na posição 1: símbolo desconhecido"},
        {"all or nothing with a lock", {{7, 1, {}}, {7, 3, {}}}, true, ""},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.caso);
        // inc gathers the lines of all cases; without this the counts and Item(0) below would
        // include those of the case before.
        inc.Clear();
        const TResultadoImportacaoPlanilha r = importa(k.linhas, k.tudoOuNada);
        EXPECT_EQ(r.importados, 0);
        EXPECT_TRUE(r.chaves.empty());
        EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 0);
        EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLCC")), 0);
        EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLANNE")), 0);
        EXPECT_EQ(snapshot(), antes);
        if (*k.erro) {
            EXPECT_TRUE(r.inconsistente);
            ASSERT_GE(inc.CountErros(), 1);
            EXPECT_TRUE(inc.Item(0).texto.startsWith(QString::fromUtf8(k.erro))) << inc.Texto().toStdString();
        } else {
            EXPECT_EQ(r.bloqueados.size(), 1);
        }
        // Lock lines go with the refusal as attention lines.
        EXPECT_EQ(inc.CountAtencao(), r.bloqueados.size());
    }
    expectBalancesMatchEntries();
}

TEST_P(ImportaPlanilha, FormulaReadsTheCompanysBalancesAtTheEntryDate)
{
    // Debits kCaixa, account 11, with 500,00 before the import date of 20/02/2025. The 900,00 of
    // April would make the balance 1.400,00 if the date were ignored.
    Lancamento antes = entry(1, QDate(2025, 1, 5), kCaixa, kVendas, "500,00");
    mgr->Lancar(antes);
    Lancamento depois = entry(1, QDate(2025, 4, 5), kCaixa, kVendas, "900,00"); // after the entry date: not counted
    mgr->Lancar(depois);
    modelo({7, 1, QDate(2025, 1, 20), kAluguel, kBanco, "1,00", "CONTA(11)"});
    split(7, 1, 0, 10, "0,25", "25");
    split(7, 1, 0, 11, "0,75", "75");

    // Built by hand, not through importa, because that helper installs the callback with the fixed
    // answer and the importer's own evaluation is wanted here.
    TImportaPlanilhaLancamentos imp(nullptr, 1, &inc);
    imp.setConnection(&conn());
    const TResultadoImportacaoPlanilha r = imp.Importa({{7, 1, QDate(2025, 2, 20)}});
    ASSERT_EQ(r.importados, 1) << inc.Texto().toStdString();
    EXPECT_EQ(Currency::fromRaw(Sql::scalar(conn(), QStringLiteral("SELECT BDVALOR FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 "
                                                                   "AND BDCHAVE = ?"),
                                            {r.chaves[0]})
                                    .toLongLong()),
              R("500,00"));
    const QString k = QString::number(r.chaves[0]);
    // The shares are recomputed from the percentages: 25 percent of 500,00 is 125,00 and 75
    // percent is 375,00, whatever the stored 0,25 and 0,75.
    EXPECT_EQ(splits(conn()), (QStringList{k + "/0/5.10 125,00", k + "/0/5.11 375,00"}));
    expectBalancesMatchEntries();
}

TEST_P(ImportaPlanilha, TemplatesListedByThePlansValidThisMonth)
{
    // Fixes today in June 2025, the month used when codigos passes 0 as the reference.
    TRelogioFixo hoje(QDate(2025, 6, 10));
    // refemp is year and month in one number, 202401 for January 2024. A row holds from its month
    // until a later one takes over, so June 2025 reads 202401 and July 2026 reads 202607.
    auto ref = [&](int emp, int refemp, QVariant hist, QVariant centros) {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO TEMPRESAS_REF (BDCODEMP, BDREFEMP, BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS) "
                                 "VALUES (?, ?, 10, ?, ?)"),
                  {emp, refemp, hist, centros});
    };
    ref(1, 202401, 4, 5);
    ref(1, 202607, 4, QVariant()); // not valid yet in June 2025
    ref(2, 202501, 4, QVariant());  // a company without a cost-centre plan
    // There is no WHERE, so this must run before the next inserts: after them it would turn
    // template 11's BDCODHIST from 2 into 4 and the lists below would change.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_BASE_TPLANILHAS SET BDCODHIST = 4"));
    // Apart from 8, which names no cost-centre plan, each template misses on one point: 9 has
    // centre plan 6, 10 has chart 11 and 11 has BDCODHIST 2.
    const struct {
        int codigo;
        int plano;
        QVariant hist;
        QVariant centros;
    } planilhas[] = {{8, 10, 4, QVariant()}, {9, 10, 4, 6}, {10, 11, 4, QVariant()}, {11, 10, 2, 5}};
    for (const auto &p : planilhas)
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, BDCODPLANOONLINE, "
                                 "BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS) VALUES (?, 'X', ?, 1, ?, ?, ?)"),
                  {p.codigo, QStringLiteral("Planilha %1").arg(p.codigo), p.plano, p.hist, p.centros});
    auto codigos = [&](int emp, int referencia) {
        QList<int> out;
        for (const TPlanilhaDaEmpresa &p : TImportaPlanilhaLancamentos::PlanilhasDaEmpresa(conn(), emp, referencia))
            out << p.codigo;
        return out;
    };
    // Same chart and histories; the template's cost-centre plan is the
    // company's or none.
    EXPECT_EQ(codigos(1, 0), (QList<int>{3, 7, 8}));
    // From July 2026 the company has no cost-centre plan: only templates without one.
    EXPECT_EQ(codigos(1, 202607), (QList<int>{8}));
    // Company 2 still has plan 5 in TEMPRESAS; that 3 and 7 are missing shows that its
    // TEMPRESAS_REF row, with no centre plan, decides.
    EXPECT_EQ(codigos(2, 0), (QList<int>{8}));
    EXPECT_TRUE(codigos(3, 0).isEmpty()); // no company data at all
}

// Makes the TEST_P cases above run on the backends; the date test at the top is a plain TEST and
// does not depend on this line.
ZORV_ON_EACH_BACKEND(ImportaPlanilha);

} // namespace zorv::test
