// The instalments of an automatic entry: the series a save leaves, its
// regeneration in the save's transaction, the refused last instalment, the
// key service, and the instalment query with its payments.

#include "entries/LancamentoAutomatico.h"
#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"
#include "entries/TZORV_EMP_TLAN_AUTOPARMGR.h"

#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/rtl/Excecao.h"
#include "tests/support/ComandosSqlite.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPrinters.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace zorv::test {

namespace {
// Amounts go through Currency::parse, so the tables below write them in the Brazilian form, with a
// dot for thousands and a comma for decimals: "1.000,00" is one thousand.
Currency parcAutoMoeda(const char *texto) { return Currency::parse(QString::fromLatin1(texto)); }

// Flattens a series to "order date value" items joined by "; ", so that one string comparison
// checks the count, the order, the due dates and the values at once, and a mismatch prints both
// series whole. An empty series gives an empty string.
QString parcAutoSerie(const std::vector<TParcelaAutomatica> &ps)
{
    QStringList out;
    for (const TParcelaAutomatica &p : ps)
        out << QStringLiteral("%1 %2 %3").arg(p.ordem).arg(p.data.toString(QStringLiteral("dd/MM/yyyy")), p.valor.toString());
    return out.join(QStringLiteral("; "));
}
} // namespace

// ---------------------------------------------------------------------------
// The series itself (no database)
// ---------------------------------------------------------------------------

TEST(ParcelasAutomaticasSerie, ValorDaParcelaArredondaParaBaixo)
{
    // The rows tell rounding down from rounding to nearest: 1.000,00 / 6 is 166,666..., which must
    // give 166,66 and not 166,67, and 0,05 / 2 is 0,025, which must give 0,02. A count of zero or
    // below gives 0,00 instead of a division.
    const struct {
        const char *total;
        int quantidade;
        const char *parcela;
    } casos[] = {
        {"1.000,00", 3, "333,33"}, {"1.000,00", 6, "166,66"}, {"100,00", 7, "14,28"}, {"0,05", 2, "0,02"},
        {"1.000,00", 1, "1.000,00"}, {"1.000,00", 0, "0,00"}, {"1.000,00", -2, "0,00"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(lancauto::ValorParcela(parcAutoMoeda(c.total), c.quantidade), parcAutoMoeda(c.parcela))
            << c.total << " / " << c.quantidade;
}

TEST(ParcelasAutomaticasSerie, IncMonthCaiNoUltimoDiaDoMes)
{
    // A day the target month lacks falls back to that month's last day, so 31 January plus one is
    // 29 February in 2024 and 28 February in 2023. Plus two gives 31 March again: the shortening
    // in February is not carried on. December plus one moves the year.
    const struct {
        QDate de;
        int meses;
        QDate para;
    } casos[] = {
        {QDate(2024, 1, 31), 1, QDate(2024, 2, 29)},  {QDate(2023, 1, 31), 1, QDate(2023, 2, 28)},
        {QDate(2024, 1, 31), 2, QDate(2024, 3, 31)},  {QDate(2024, 3, 31), 1, QDate(2024, 4, 30)},
        {QDate(2024, 12, 15), 1, QDate(2025, 1, 15)}, {QDate(2024, 5, 10), 0, QDate(2024, 5, 10)},
    };
    for (const auto &c : casos)
        EXPECT_EQ(lancauto::IncMonth(c.de, c.meses), c.para) << c.de.toString(Qt::ISODate).toStdString() << " +" << c.meses;
}

TEST(ParcelasAutomaticasSerie, UltimaParcelaLevaORestoEAsDatasSeguemOMes)
{
    // Each row but the last takes the given value and the last takes what is left: 1.000,00 - 2 x
    // 333,33 = 333,34. Due dates count from the start date, hence 31/03 after 29/02. In the next
    // check the seventh row takes 100,00 - 6 x 14,28 = 14,32; section index 6 is that row, as the
    // index starts at zero.
    EXPECT_EQ(parcAutoSerie(lancauto::GeraParcelas(parcAutoMoeda("1.000,00"), parcAutoMoeda("333,33"), 3, QDate(2024, 1, 31))),
              QStringLiteral("1 31/01/2024 333,33; 2 29/02/2024 333,33; 3 31/03/2024 333,34"));
    // Rounded down, the remainder grows with the count.
    EXPECT_EQ(parcAutoSerie(lancauto::GeraParcelas(parcAutoMoeda("100,00"), parcAutoMoeda("14,28"), 7, QDate(2024, 6, 10)))
                  .section(QStringLiteral("; "), 6),
              QStringLiteral("7 10/12/2024 14,32"));
    // With a count of zero there is no last row to take the remainder, so the series is empty
    // although the total and the value are not zero.
    EXPECT_TRUE(lancauto::GeraParcelas(parcAutoMoeda("100,00"), parcAutoMoeda("10,00"), 0, QDate(2024, 6, 10)).empty());
}

// ---------------------------------------------------------------------------
// The managers, on each backend
// ---------------------------------------------------------------------------

struct Cabecalho {
    // The tests fill this aggregate by position, so the order of the fields matters; those left
    // out keep the defaults. The default entry splits into 333,33, 333,33 and 333,34, and its
    // start on the 31st makes February's due date fall back.
    const char *total = "1.000,00";
    // Given by each test and stored as it is, not derived here from the total and the count. That
    // lets a test pair a value with a count that leaves nothing for the last instalment.
    const char *parcela = "333,33";
    int quantidade = 3;
    QDate inicio = QDate(2024, 1, 31);
    QString descricao = QStringLiteral("Aluguel da sede");
};

// Runs the managers against each backend. Writes go through the managers, as novo and altera do,
// while parcelas and conta read the tables with plain SQL, so that a check on what was stored does
// not lean on the manager that stored it.
class ParcelasAutomaticasTest : public DbBackendTest {
protected:
    static constexpr int kEmpresa = 1;

    void SetUp() override
    {
        // The base goes first, as conn() is its connection. The managers are built below without
        // being handed a connection, so they depend on the default set here.
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
    }
    void TearDown() override
    {
        // Undone in reverse order: the default is cleared before the base tears down, so it does
        // not go on pointing at this test's connection.
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // Holds the fields a new entry and a rewritten one have in common. The company is not among
    // them: novo sets it on the appended record, and altera finds the record by it. The instalment
    // accounts, debit 30 and credit 10, and the complement come back in the instalment query's
    // test.
    void preenche(TZORV_EMP_TLAN_AUTOMGR &m, const Cabecalho &c)
    {
        m.FN("BDDESCRICAO").SetAsString(c.descricao);
        m.FN("BDVALORPROV").SetAsCurrency(parcAutoMoeda(c.total));
        m.FN("BDVALORPAR").SetAsCurrency(parcAutoMoeda(c.parcela));
        m.FN("BDQTDPAR").SetAsInteger(c.quantidade);
        m.FN("BDDATAPAR").SetAsDate(c.inicio);
        m.FN("BDDATAPROV").SetAsDate(QDate(2024, 1, 5));
        m.FN("BDDEBITOPROV").SetAsInteger(60);
        m.FN("BDCREDITOPROV").SetAsInteger(30);
        m.FN("BDDEBITOPAR").SetAsInteger(30);
        m.FN("BDCREDITOPAR").SetAsInteger(10);
        m.FN("BDCOMPLPAR").SetAsString(QStringLiteral("Parcela do aluguel"));
    }

    // Saves a new automatic entry through its manager; returns its key.
    qint64 novo(const Cabecalho &c = {})
    {
        TZORV_EMP_TLAN_AUTOMGR m(nullptr, QString(), QString());
        // Opens the manager on no records, which gives Append a dataset to add to. The key is not
        // filled in anywhere here; the manager provides it by the time the record is saved.
        m.SelectVazio();
        m.Append();
        m.FN("BDCODEMP").SetAsInteger(kEmpresa);
        preenche(m, c);
        m.Post();
        m.Commit();
        // Read from the manager's current record, which is still the one just saved.
        return m.FN("BDCHAVE").AsInteger();
    }

    // Rewrites the header of a stored automatic entry through its manager.
    void altera(qint64 chave, const Cabecalho &c)
    {
        TZORV_EMP_TLAN_AUTOMGR m(nullptr, QString(), QString());
        // A failed ASSERT_TRUE returns from this helper only; the calling test goes on with the
        // failure recorded. The macro also needs the helper to return void.
        ASSERT_TRUE(m.SelectCadastro(kEmpresa, chave));
        m.Edit();
        preenche(m, c);
        m.Post();
        m.Commit();
    }

    // Gives the stored rows in the same text form as a generated series, in instalment order
    // whatever order they were written in. An entry with no instalments gives an empty string.
    QString parcelas(qint64 chave)
    {
        std::vector<TParcelaAutomatica> ps;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDORDEMPAR, BDDATA, BDVALOR FROM ZORV_EMP_TLAN_AUTOPAR "
                                                "WHERE BDCODEMP = ? AND BDCHAVE = ? ORDER BY BDORDEMPAR"),
                                 {kEmpresa, chave});
        while (q.next())
            ps.push_back({q.value(0).toInt(), q.value(1).toDate(), moedaDaColuna(q.value(2))});
        return parcAutoSerie(ps);
    }

    // Takes a single value as an int. Besides counts, it reads a stored column such as BDQTDPAR.
    int conta(const QString &sql, const QVariantList &params = {}) { return Sql::scalar(conn(), sql, params).toInt(); }
};

TEST_P(ParcelasAutomaticasTest, NovoRegistroTomaChaveDoServicoEGeraAsParcelas)
{
    // Keys 1 and 2 rely on the test starting with no key yet taken for the company, and the key
    // service must agree that 2 was the last. The second entry divides evenly, 600,00 into three
    // of 200,00, so its last instalment equals the others.
    const qint64 primeira = novo();
    const qint64 segunda = novo({"600,00", "200,00", 3, QDate(2024, 2, 10)});
    EXPECT_EQ(primeira, 1);
    EXPECT_EQ(segunda, 2);
    EXPECT_EQ(KeyService::last(conn(), kEmpresa, TZORV_EMP_TLAN_AUTOMGR::TipoChave()), 2);
    EXPECT_EQ(parcelas(primeira), QStringLiteral("1 31/01/2024 333,33; 2 29/02/2024 333,33; 3 31/03/2024 333,34"));
    EXPECT_EQ(parcelas(segunda), QStringLiteral("1 10/02/2024 200,00; 2 10/03/2024 200,00; 3 10/04/2024 200,00"));
}

TEST_P(ParcelasAutomaticasTest, QuantidadeSobeEDesceRegenerandoAsParcelas)
{
    const qint64 chave = novo();
    // 3 -> 5: rows 1..4 take v, row 5 the remainder.
    altera(chave, {"1.000,00", "199,99", 5, QDate(2024, 1, 31)});
    // Four rows of 199,99 make 799,96, which leaves 200,04 for row 5. The value is a cent below
    // the even split of 200,00, so the row that carries the remainder can be told from the rest.
    EXPECT_EQ(parcelas(chave), QStringLiteral("1 31/01/2024 199,99; 2 29/02/2024 199,99; 3 31/03/2024 199,99; "
                                              "4 30/04/2024 199,99; 5 31/05/2024 200,04"));
    // 5 -> 3: rows 5 and 4 go, row 3 takes P - 2v.
    altera(chave, {"1.000,00", "333,33", 3, QDate(2024, 1, 31)});
    EXPECT_EQ(parcelas(chave), QStringLiteral("1 31/01/2024 333,33; 2 29/02/2024 333,33; 3 31/03/2024 333,34"));
    // A new start date moves every due date.
    altera(chave, {"1.000,00", "333,33", 3, QDate(2024, 4, 30)});
    EXPECT_EQ(parcelas(chave), QStringLiteral("1 30/04/2024 333,33; 2 30/05/2024 333,33; 3 30/06/2024 333,34"));
    // Zero instalments: none left.
    altera(chave, {"1.000,00", "0,00", 0, QDate(2024, 4, 30)});
    EXPECT_EQ(parcelas(chave), QString());
}

TEST_P(ParcelasAutomaticasTest, NovoTotalComMesmaParcelaCorrigeAUltima)
{
    const qint64 chave = novo();
    // 1.000,01 / 3 rounds down to the same 333,33: the first row and the
    // count match, but the series no longer sums to the total.
    altera(chave, {"1.000,01", "333,33", 3, QDate(2024, 1, 31)});
    // The last row takes 1.000,01 - 2 x 333,33 = 333,35. A regeneration decided by the first row
    // and the count alone would have kept 333,34.
    EXPECT_EQ(parcelas(chave), QStringLiteral("1 31/01/2024 333,33; 2 29/02/2024 333,33; 3 31/03/2024 333,35"));
}

TEST_P(ParcelasAutomaticasTest, SoADescricaoAlteradaNaoTocaAsParcelas)
{
    const qint64 chave = novo();
    const QString antes = parcelas(chave);
    // The defaults are what novo() stored, so the description is the only field that differs.
    Cabecalho c;
    c.descricao = QStringLiteral("Aluguel da sede (contrato renovado)");
    // Equal contents would not show whether the rows were rewritten with the same values, so each
    // backend is watched in its own way: row versions on PostgreSQL, traced statements on SQLite.
    if (isPostgreSQL()) {
        // xmin changes with any write of the row, even one to the same values.
        auto versoes = [&] {
            QStringList v;
            QSqlQuery q = Sql::query(conn(),
                                     QStringLiteral("SELECT xmin::text FROM ZORV_EMP_TLAN_AUTOPAR WHERE BDCODEMP = ? "
                                                    "AND BDCHAVE = ? ORDER BY BDORDEMPAR"),
                                     {kEmpresa, chave});
            while (q.next())
                v << q.value(0).toString();
            return v;
        };
        const QStringList v0 = versoes();
        altera(chave, c);
        EXPECT_EQ(versoes(), v0);
    } else {
        // Created after novo(), so the inserts that made the instalments are not among the
        // recorded statements.
        ComandosSqlite comandos(conn());
        if (!comandos.ativo())
            GTEST_SKIP() << "this SQLite cannot trace statements";
        altera(chave, c);
        for (const QString &s : comandos.comandos) {
            const QString u = s.toUpper();
            // The space after the table name keeps the longer ZORV_EMP_TLAN_AUTOPARPGTO from
            // matching. Reading the instalments is allowed, since the save may have to compare
            // them; a statement that names the table and is not a SELECT fails the test.
            EXPECT_FALSE(u.contains(QLatin1String("ZORV_EMP_TLAN_AUTOPAR ")) && !u.trimmed().startsWith(QLatin1String("SELECT")))
                << s.toStdString();
        }
    }
    EXPECT_EQ(parcelas(chave), antes);
    // Shows that the save did take place; otherwise untouched instalments would prove nothing.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDDESCRICAO FROM ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                          {kEmpresa, chave})
                  .toString(),
              c.descricao);
}

TEST_P(ParcelasAutomaticasTest, UltimaParcelaZeroOuNegativaDesfazOSalvamento)
{
    // The cases are used by index: 0 and 2 must be refused, and 1 is the valid entry stored
    // further down. Case 2 is refused because its only instalment is also the last and is worth
    // 0,00, whereas a count of zero has no last instalment and is accepted.
    const struct {
        Cabecalho cab;
    } casos[] = {
        {{"100,00", "50,00", 3, QDate(2024, 1, 31)}},  // 100 - 2*50 = 0
        {{"100,00", "60,00", 2, QDate(2024, 1, 31)}},  // 100 - 60 = 40 is fine: not this case
        {{"0,00", "0,00", 1, QDate(2024, 1, 31)}},     // a single instalment of nothing
    };
    // A new record: nothing written, the key given back.
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        // Caught by hand and not with EXPECT_THROW, because the message is compared too.
        try {
            novo(casos[i].cab);
            ADD_FAILURE() << "saved";
        } catch (const EZorvanta &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(lancauto::msg::UltimaParcelaInvalida()));
        }
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTO")), 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTOPAR")), 0);
        // The key is taken within the save's transaction, so the rollback returns the counter to 0
        // and the refused save leaves no gap in the numbering.
        EXPECT_EQ(KeyService::last(conn(), kEmpresa, TZORV_EMP_TLAN_AUTOMGR::TipoChave()), 0);
    }
    // A stored one keeps its header and instalments.
    const qint64 chave = novo(casos[1].cab);
    EXPECT_EQ(parcelas(chave), QStringLiteral("1 31/01/2024 60,00; 2 29/02/2024 40,00"));
    // Three instalments of 50,00 would leave 100,00 - 2 x 50,00 = 0,00 for the last, so the change
    // is refused after the stored entry was opened for editing.
    EXPECT_THROW(altera(chave, casos[0].cab), EZorvanta);
    EXPECT_EQ(parcelas(chave), QStringLiteral("1 31/01/2024 60,00; 2 29/02/2024 40,00"));
    // The count is still the stored 2 and not the 3 that was tried, so the header went back
    // together with the instalments.
    EXPECT_EQ(conta(QStringLiteral("SELECT BDQTDPAR FROM ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                    {kEmpresa, chave}),
              2);
}

TEST_P(ParcelasAutomaticasTest, SelectParcelasTrazDadosDaParcelaEOPagamento)
{
    const qint64 chave = novo();
    const qint64 outra = novo({"600,00", "200,00", 3, QDate(2024, 2, 10)});
    // Amounts are bound in Currency's raw form, as the columns hold them. The 353,33 paid is the
    // instalment of 333,33 plus 15,00 interest and 5,00 fine, with no discount.
    Sql::exec(conn(),
              QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOPARPGTO (BDCODEMP, BDCHAVE, BDORDEMPAR, BDDATAPGTO, BDVALOR, "
                             "BDVALORJUROS, BDCODTPLAJUROS, BDVALORMULTA, BDVALORDESCONTO) VALUES (?, ?, 2, ?, ?, ?, 70, ?, 0)"),
              {kEmpresa, chave, QDate(2024, 3, 4), QVariant(parcAutoMoeda("353,33").raw()),
               QVariant(parcAutoMoeda("15,00").raw()), QVariant(parcAutoMoeda("5,00").raw())});
    // Another automatic entry's payment of the same order is not ours.
    Sql::exec(conn(),
              QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOPARPGTO (BDCODEMP, BDCHAVE, BDORDEMPAR, BDDATAPGTO, BDVALOR) "
                             "VALUES (?, ?, 1, ?, ?)"),
              {kEmpresa, outra, QDate(2024, 2, 12), QVariant(parcAutoMoeda("200,00").raw())});

    TZORV_EMP_TLAN_AUTOPARMGR m(nullptr, QString(), QString());
    // Zero as the instalment number asks for the whole series; the call further down passes 3 and
    // gets that row alone.
    m.SelectParcelas(kEmpresa, chave, 0);
    QStringList linhas;
    for (m.First(); !m.EOF(); m.Next())
        linhas << QStringLiteral("%1 %2 D%3 C%4 %5 | %6 %7 j%8 m%9")
                      .arg(m.FN("BDORDEMPAR").AsInteger())
                      .arg(m.FN("BDVALOR").AsCurrency().toString())
                      .arg(m.FN("BDDEBITOPAR").AsInteger())
                      .arg(m.FN("BDCREDITOPAR").AsInteger())
                      .arg(m.FN("BDCOMPLPAR").AsString())
                      .arg(m.FN("BDDATAPGTO").IsNull() ? QStringLiteral("-") : m.FN("BDDATAPGTO").AsDate().toString(Qt::ISODate))
                      .arg(m.FN("BDVALORPGTO").AsCurrency().toString())
                      .arg(m.FN("BDVALORJUROS").AsCurrency().toString())
                      .arg(m.FN("BDVALORMULTA").AsCurrency().toString());
    // Unpaid instalments must still be listed, with a null payment date and zero amounts. If
    // payments were matched by instalment number without the entry's key, row 1 would show the
    // other entry's 200,00. The accounts and the complement repeat on each row because they come
    // from the header.
    EXPECT_EQ(linhas, (QStringList{
                          QStringLiteral("1 333,33 D30 C10 Parcela do aluguel | - 0,00 j0,00 m0,00"),
                          QStringLiteral("2 333,33 D30 C10 Parcela do aluguel | 2024-03-04 353,33 j15,00 m5,00"),
                          QStringLiteral("3 333,34 D30 C10 Parcela do aluguel | - 0,00 j0,00 m0,00"),
                      }));
    m.SelectParcelas(kEmpresa, chave, 3);
    ASSERT_EQ(m.RecordCount(), 1);
    EXPECT_EQ(m.GetLinha().valor, parcAutoMoeda("333,34"));
    EXPECT_EQ(m.GetLinha().data, QDate(2024, 3, 31));
    // The grid's first, empty opening still has its columns.
    auto *vazio = TZORV_EMP_TLAN_AUTOPARMGR::CreateMgrFirst0(nullptr, false);
    EXPECT_TRUE(vazio->IsEmpty());
    EXPECT_TRUE(vazio->DataSet().FindField(u"BDVALORPGTO").has_value());
    // The caller owns the manager this factory returns.
    delete vazio;
}

TEST_P(ParcelasAutomaticasTest, PlanoDoAgendadorELancamentosGerados)
{
    const qint64 chave = novo();
    const qint64 outra = novo();
    // A plan counts only if its process number is the one asked for, so the answer stays false
    // both with no plans at all and with a plan of process 9.
    EXPECT_FALSE(TZORV_EMP_TLAN_AUTOMGR::TemPlanoGLUVO(conn(), 10));
    Sql::exec(conn(), QStringLiteral("INSERT INTO QWB_BASE_TPLANO (BDCODPLANO, BDCODPROCESSO, BDDESCRICAO) VALUES (1, 9, 'Outro')"));
    EXPECT_FALSE(TZORV_EMP_TLAN_AUTOMGR::TemPlanoGLUVO(conn(), 10)) << "a plan of another process";
    Sql::exec(conn(), QStringLiteral("INSERT INTO QWB_BASE_TPLANO (BDCODPLANO, BDCODPROCESSO, BDDESCRICAO) VALUES (2, 10, 'Mensal')"));
    EXPECT_TRUE(TZORV_EMP_TLAN_AUTOMGR::TemPlanoGLUVO(conn(), 10));

    // A link counts as a posting only when it belongs to the entry asked about and has an entry
    // key in BDCHAVE; a null key is a claim whose posting was not written. Either of the two link
    // tables is enough to make the answer true.
    const struct {
        const char *tabela;
        qint64 chaveLan;
        QVariant chaveEntrada;
        bool online;
        const char *caso;
    } casos[] = {
        {"TOL_ZORV_EMP_TLAN_AUTO", chave, QVariant(), false, "a claim not yet written"},
        {"TOL_ZORV_EMP_TLAN_AUTO", outra, 55, false, "another automatic entry's posting"},
        {"TOL_ZORV_EMP_TLAN_AUTOPARPGTO", chave, 56, true, "a payment posted"},
        {"TOL_ZORV_EMP_TLAN_AUTO", chave, 57, true, "the provision posted"},
    };
    int ordem = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case alone, over what the previous left (the table names come from the cases).
        Sql::exec(conn(), QStringLiteral("DELETE FROM TOL_ZORV_EMP_TLAN_AUTO"));
        Sql::exec(conn(), QStringLiteral("DELETE FROM TOL_ZORV_EMP_TLAN_AUTOPARPGTO"));
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO %1 (BDCODEMP, BDCHAVELAN, BDORDEMPAR, BDSEQ, BDCHAVE) VALUES (?, ?, ?, 0, ?)")
                      .arg(QString::fromLatin1(c.tabela)),
                  {kEmpresa, c.chaveLan, ++ordem, c.chaveEntrada});
        // The question is about chave in each case, so the row that belongs to outra must not make
        // it true.
        EXPECT_EQ(TZORV_EMP_TLAN_AUTOMGR::TemOnline(conn(), kEmpresa, chave), c.online);
    }
}

// The TEST_P bodies above become running tests only through this instantiation, once for each
// backend.
ZORV_ON_EACH_BACKEND(ParcelasAutomaticasTest);

} // namespace zorv::test
