// Two sessions on one database, each through its own managers as the screens
// use them: no change overwrites another's unseen, every field type compares
// as it was loaded, and a half-read result neither shows old data after it is
// let go nor blocks the session's next write.
#include "platform/db/DataModule.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/db/TModuloInstance.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zorv;

namespace {

const std::string kAlterado = "O registro foi alterado ou excluído por outro usuário; atualize a consulta e repita a alteração";

// The message of the EDatabase that f raises; empty when it raises none.
std::string erroDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EDatabase &e) {
        return e.what();
    }
    return {};
}

void altera(TDAOFactory &m, const char *campo, const QVariant &valor)
{
    m.Edit();
    m.FN(campo).SetValue(valor);
    m.Post();
}

QVariant moeda(const char *texto) { return QVariant::fromValue(Currency::parse(QString::fromLatin1(texto))); }

class TwoSessions : public DbBackendTest {
protected:
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }

    void SetUp() override
    {
        DbBackendTest::SetUp();
        Sql::exec(conn(), QStringLiteral("CREATE TABLE T_LAN (BDCODEMP INTEGER NOT NULL, BDCHAVE INTEGER NOT NULL, BDDATA DATE, "
                                         "BDHISTORICO VARCHAR(40), BDCOMPL VARCHAR(200), BDVALOR CURRENCY NOT NULL, "
                                         "CONSTRAINT PK_T_LAN PRIMARY KEY (BDCODEMP, BDCHAVE))"));
        outra = db().connect();
        // Queries of this module fetch on demand, two rows at a time.
        m_dm.setObjectName(QStringLiteral("dmTesteSessoes"));
        TClientDataSet *tpl = m_dm.addTemplate(QStringLiteral("tbPacotes"), QStringLiteral("dspPacotes"), QStringLiteral("dmProviders.x"));
        tpl->PacketRecords = 2;
        tpl->FetchOnDemand = true;
        TModuloInstance::RegisterDataModule(m_dm.objectName(), &m_dm);
    }
    void TearDown() override
    {
        TModuloInstance::UnregisterDataModule(m_dm.objectName());
        m_gerentes.clear();
        outra.reset();
        DbBackendTest::TearDown();
    }

    // A manager of table on connection c, opened on sql; in packets of two
    // rows when asked.
    TDAOFactory &gerente(Connection &c, const QString &sql, const char *tabela = "T_LAN", bool emPacotes = false)
    {
        auto m = std::make_unique<TDAOFactory>(nullptr, emPacotes ? m_dm.objectName() : QString(),
                                               emPacotes ? QStringLiteral("tbPacotes") : QStringLiteral("tbGerente"),
                                               QString::fromLatin1(tabela));
        m->SetConnection(&c);
        m->CommandText(sql);
        m_gerentes.push_back(std::move(m));
        return *m_gerentes.back();
    }
    TDAOFactory &lancamentoEm(Connection &c, int chave)
    {
        return gerente(c, QStringLiteral("select * from T_LAN where BDCODEMP = 1 and BDCHAVE = %1").arg(chave));
    }

    void lancamento(int chave, const char *valor)
    {
        Sql::exec(conn(), QStringLiteral("INSERT INTO T_LAN (BDCODEMP, BDCHAVE, BDDATA, BDHISTORICO, BDVALOR) VALUES (1, ?, ?, ?, ?)"),
                  {chave, QStringLiteral("2024-03-15"), QStringLiteral("Venda"), Currency::parse(QString::fromLatin1(valor)).raw()});
    }
    QVariant coluna(const char *nome, int chave)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT %1 FROM T_LAN WHERE BDCODEMP = 1 AND BDCHAVE = ?").arg(QLatin1String(nome)),
                           {chave});
    }
    Currency valor(int chave) { return Currency::fromRaw(coluna("BDVALOR", chave).toLongLong()); }

    std::unique_ptr<Connection> outra;

private:
    TDataModule m_dm;
    std::vector<std::unique_ptr<TDAOFactory>> m_gerentes;
};

TEST_P(TwoSessions, ALostUpdateIsRefusedWhileOtherColumnsStayFree)
{
    lancamento(3, "10,00");
    TDAOFactory &a = lancamentoEm(conn(), 3);
    TDAOFactory &b = lancamentoEm(*outra, 3);

    altera(b, "BDVALOR", moeda("5.000,00"));
    b.Commit();
    altera(a, "BDVALOR", moeda("100,00"));
    EXPECT_EQ(erroDe([&] { a.Commit(); }), kAlterado);
    EXPECT_EQ(valor(3), Currency::parse(QStringLiteral("5.000,00"))) << "the other session's value stands";
    EXPECT_TRUE(a.UpdatesPending()) << "the refused change is kept for the user to see";

    // A column the other session did not change is free: an update compares
    // only what it writes.
    a.RollBack();
    altera(a, "BDHISTORICO", QStringLiteral("Revisado"));
    EXPECT_EQ(erroDe([&] { a.Commit(); }), std::string());

    // Once refreshed, the change goes through; now the other session is behind.
    a.Reload();
    EXPECT_EQ(a.FN("BDVALOR").AsCurrency(), Currency::parse(QStringLiteral("5.000,00")));
    altera(a, "BDVALOR", moeda("100,00"));
    EXPECT_EQ(erroDe([&] { a.Commit(); }), std::string());
    altera(b, "BDVALOR", moeda("1,00"));
    EXPECT_EQ(erroDe([&] { b.Commit(); }), kAlterado);
    EXPECT_EQ(valor(3), Currency::parse(QStringLiteral("100,00")));
    EXPECT_EQ(coluna("BDHISTORICO", 3).toString(), QStringLiteral("Revisado"));
}

TEST_P(TwoSessions, ARowTheOtherSessionChangedOrDeletedFailsTheWholeCommit)
{
    struct Case {
        const char *what;
        std::function<void(TDAOFactory &)> outra;
        std::function<void(TDAOFactory &)> minha;
        bool linhaFica; // the row is still in the table afterwards
    };
    const std::vector<Case> cases{
        {"update of a row the other deleted", [](TDAOFactory &m) { m.Delete(); },
         [](TDAOFactory &m) { altera(m, "BDHISTORICO", QStringLiteral("Meu")); }, false},
        {"delete of a row the other changed",
         [](TDAOFactory &m) { altera(m, "BDCOMPL", QStringLiteral("Dele")); }, [](TDAOFactory &m) { m.Delete(); }, true},
        {"delete of a row the other deleted", [](TDAOFactory &m) { m.Delete(); }, [](TDAOFactory &m) { m.Delete(); }, false},
        {"update of the column the other changed", [](TDAOFactory &m) { altera(m, "BDVALOR", moeda("7,00")); },
         [](TDAOFactory &m) { altera(m, "BDVALOR", moeda("8,00")); }, true},
    };
    int chave = 10;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        ++chave;
        lancamento(chave, "1,00");
        TDAOFactory &meu = gerente(conn(), QStringLiteral("select * from T_LAN where BDCODEMP = 1 and BDCHAVE in (%1, %2)")
                                               .arg(chave)
                                               .arg(chave + 100));
        TDAOFactory &dele = lancamentoEm(*outra, chave);
        k.outra(dele);
        dele.Commit();

        // The same commit first writes a new entry: nothing of it may stay.
        meu.Append();
        meu.FN("BDCODEMP").SetAsInteger(1);
        meu.FN("BDCHAVE").SetAsInteger(chave + 100);
        meu.FN("BDVALOR").SetAsCurrency(Currency(1));
        meu.Post();
        ASSERT_TRUE(meu.SearchKey(QStringLiteral("BDCHAVE"), {chave}));
        k.minha(meu);
        EXPECT_EQ(erroDe([&] { meu.Commit(); }), kAlterado);
        EXPECT_FALSE(coluna("BDCHAVE", chave + 100).isValid());
        EXPECT_EQ(coluna("BDCHAVE", chave).isValid(), k.linhaFica);
    }
}

// Every field type, written and read through both drivers, compares equal
// to what is stored: a row inserted, changed twice before one commit,
// changed again after it, changed by the other session from what it read,
// and deleted from what was read back.
TEST_P(TwoSessions, EveryFieldTypeComparesAsItWasLoaded)
{
    Sql::exec(conn(), QStringLiteral("CREATE TABLE T_TIPOS (ID INTEGER NOT NULL PRIMARY KEY, C_MOEDA CURRENCY, C_INTEIRO BIGINT, "
                                     "C_DATA DATE, C_MOMENTO TIMESTAMP, C_LOGICO BOOLEAN, C_TEXTO VARCHAR(40), C_MEMO TEXT, "
                                     "C_BYTES %1, C_REAL DOUBLE PRECISION, C_DECIMAL NUMERIC(9,4))")
                          .arg(isPostgreSQL() ? QLatin1String("BYTEA") : QLatin1String("BLOB")));
    struct Case {
        const char *coluna;
        FieldType tipo;
        QVariant primeiro, daOutra, meu; // pairwise different; QVariant() is null
    };
    const QString memo = QStringLiteral("linha 1\nlinha 2 çãé\t'aspas'\n").repeated(40);
    const std::vector<Case> cases{
        {"C_MOEDA", FieldType::Currency, QVariant(), moeda("5.000,00"), QVariant::fromValue(Currency::fromRaw(1))},
        {"C_INTEIRO", FieldType::Integer, QVariant(qlonglong(9007199254740993LL)), QVariant(qlonglong(-1)), QVariant(qlonglong(0))},
        {"C_DATA", FieldType::Date, QVariant(QDate(2024, 2, 29)), QVariant(), QVariant(QDate(1999, 12, 31))},
        {"C_MOMENTO", FieldType::DateTime, QVariant(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30, 456))),
         QVariant(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 31))), QVariant()},
        {"C_LOGICO", FieldType::Boolean, QVariant(true), QVariant(false), QVariant()},
        {"C_TEXTO", FieldType::String, QVariant(QStringLiteral("Ação 'x'; --")), QVariant(QStringLiteral("b")), QVariant()},
        {"C_MEMO", FieldType::Memo, QVariant(memo), QVariant(QStringLiteral("curto")), QVariant()},
        {"C_BYTES", FieldType::Blob, QVariant(QByteArray("\x00\xff\x01'", 4)), QVariant(QByteArray("abc")), QVariant()},
        {"C_REAL", FieldType::Float, QVariant(1.0 / 3.0), QVariant(0.1), QVariant(2.5e-300)},
        // Stored rounded to four places on PostgreSQL.
        {"C_DECIMAL", FieldType::Float, QVariant(1.23456), QVariant(0.1), QVariant(12345.6789)},
    };
    auto registro = [&](Connection &c, int id) {
        return &gerente(c, QStringLiteral("select * from T_TIPOS where ID = %1").arg(id), "T_TIPOS");
    };
    int id = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.coluna);
        ++id;
        TDAOFactory &a = *registro(conn(), id);
        ASSERT_EQ(a.FN(k.coluna).DataType(), k.tipo);
        a.Append();
        a.FN("ID").SetAsInteger(id);
        a.FN(k.coluna).SetValue(k.primeiro);
        a.Post();
        EXPECT_EQ(erroDe([&] { a.Commit(); }), std::string()) << "insert";
        altera(a, k.coluna, k.daOutra);
        altera(a, k.coluna, k.meu);
        EXPECT_EQ(erroDe([&] { a.Commit(); }), std::string()) << "changed twice, then applied";
        altera(a, k.coluna, k.primeiro);
        EXPECT_EQ(erroDe([&] { a.Commit(); }), std::string()) << "changed again after being applied";

        TDAOFactory &b = *registro(*outra, id);
        altera(b, k.coluna, k.daOutra);
        EXPECT_EQ(erroDe([&] { b.Commit(); }), std::string()) << "changed from what was read";
        altera(a, k.coluna, k.meu);
        EXPECT_EQ(erroDe([&] { a.Commit(); }), kAlterado) << "the other session's change is seen";

        a.RollBack();
        a.Reload();
        a.Delete();
        EXPECT_EQ(erroDe([&] { a.Commit(); }), std::string()) << "delete of the row as read back";
        EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM T_TIPOS WHERE ID = ?"), {id}).toInt(), 0);
    }

    // A row with every column filled, deleted right after it was written.
    TDAOFactory &cheio = *registro(conn(), 100);
    cheio.Append();
    cheio.FN("ID").SetAsInteger(100);
    for (const Case &k : cases)
        cheio.FN(k.coluna).SetValue(k.primeiro.isNull() ? k.daOutra : k.primeiro);
    cheio.Post();
    cheio.Commit();
    cheio.Delete();
    EXPECT_EQ(erroDe([&] { cheio.Commit(); }), std::string());
}

// Values another program stored in a form of its own (a time in a date, a
// timestamp finer than the second, an integer in a decimal column) still
// compare equal to what was loaded from them, in an update and in a delete.
TEST_P(TwoSessions, ValuesStoredInAnotherFormCompareAsLoaded)
{
    Sql::exec(conn(), QStringLiteral("CREATE TABLE T_TIPOS (ID INTEGER NOT NULL PRIMARY KEY, C_DATA DATE, C_MOMENTO TIMESTAMP, "
                                     "C_DECIMAL NUMERIC(9,4))"));
    struct Case {
        const char *coluna;
        QString literal;
        QVariant novo;
    };
    const QVariant momento(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    std::vector<Case> cases{
        {"C_MOMENTO", QStringLiteral("'2024-03-01 10:20:30.123456'"), momento},
        {"C_DECIMAL", QStringLiteral("5"), QVariant(2.25)},
        {"C_DECIMAL", QStringLiteral("1.5"), QVariant(2.25)},
    };
    if (!isPostgreSQL()) {
        cases.push_back({"C_DATA", QStringLiteral("'2024-03-01 00:00:00'"), QVariant(QDate(2025, 1, 2))});
        cases.push_back({"C_MOMENTO", QStringLiteral("'2024-03-01T10:20:30'"), momento});
        cases.push_back({"C_MOMENTO", QStringLiteral("'2024-03-01 10:20:30.5'"), momento});
    }
    int id = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.coluna) + " = " + k.literal.toStdString());
        id += 2;
        for (int linha : {id, id + 1})
            Sql::exec(conn(), QStringLiteral("INSERT INTO T_TIPOS (ID, %1) VALUES (?, %2)").arg(QLatin1String(k.coluna), k.literal),
                      {linha});
        TDAOFactory &a = gerente(conn(), QStringLiteral("select * from T_TIPOS where ID = %1").arg(id), "T_TIPOS");
        ASSERT_FALSE(a.FN(k.coluna).IsNull());
        altera(a, k.coluna, k.novo);
        EXPECT_EQ(erroDe([&] { a.Commit(); }), std::string()) << "update";
        TDAOFactory &b = gerente(*outra, QStringLiteral("select * from T_TIPOS where ID = %1").arg(id + 1), "T_TIPOS");
        b.Delete();
        EXPECT_EQ(erroDe([&] { b.Commit(); }), std::string()) << "delete";
    }
}

// A row this session inserted without the columns the table fills by
// itself (defaults) is changed and deleted later without a false refusal;
// once read, such a column is compared like any other.
TEST_P(TwoSessions, ColumnsFilledByTheirDefaultDoNotFailLaterWrites)
{
    Sql::exec(conn(), QStringLiteral("CREATE TABLE T_CAD (ID INTEGER NOT NULL PRIMARY KEY, BDNOME VARCHAR(40), "
                                     "BDINATIVO VARCHAR(5) DEFAULT 'FALSE', BDTIPO INTEGER NOT NULL DEFAULT 1)"));
    auto novo = [&](int id) -> TDAOFactory & {
        TDAOFactory &m = gerente(conn(), QStringLiteral("select * from T_CAD where ID = %1").arg(id), "T_CAD");
        m.Append();
        m.FN("ID").SetAsInteger(id);
        m.FN("BDNOME").SetAsString(QStringLiteral("Novo"));
        m.Post();
        m.Commit();
        return m;
    };
    TDAOFactory &a = novo(1);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDINATIVO || '/' || CAST(BDTIPO AS VARCHAR(5)) FROM T_CAD")).toString(),
              QStringLiteral("FALSE/1"));
    altera(a, "BDINATIVO", QStringLiteral("TRUE"));
    EXPECT_EQ(erroDe([&] { a.Commit(); }), std::string());
    altera(a, "BDTIPO", 2);
    EXPECT_EQ(erroDe([&] { a.Commit(); }), std::string());
    TDAOFactory &apagado = novo(2);
    apagado.Delete();
    EXPECT_EQ(erroDe([&] { apagado.Commit(); }), std::string());

    TDAOFactory &b = gerente(*outra, QStringLiteral("select * from T_CAD where ID = 1"), "T_CAD");
    altera(b, "BDINATIVO", QStringLiteral("FALSE"));
    b.Commit();
    altera(a, "BDINATIVO", QVariant());
    EXPECT_EQ(erroDe([&] { a.Commit(); }), kAlterado);
}

// A half-read result keeps SQLite's view of the data: it is let go at Close,
// at Reload and before a transaction starts, and then reads see the change.
TEST_P(TwoSessions, AHalfReadResultIsLetGoAndReadsSeeTheOtherSessionsChange)
{
    for (int chave = 1; chave <= 5; ++chave)
        lancamento(chave, "1,00");
    TDAOFactory &lista = gerente(conn(), QStringLiteral("select * from T_LAN order by BDCHAVE"), "T_LAN", true);
    ASSERT_EQ(lista.DataSet().VisibleCount(), 2) << "half read";
    auto valorLido = [&] {
        return Currency::fromRaw(Sql::scalar(conn(), QStringLiteral("SELECT BDVALOR FROM T_LAN WHERE BDCHAVE = 1")).toLongLong());
    };

    TDAOFactory &dele = lancamentoEm(*outra, 1);
    altera(dele, "BDVALOR", moeda("9,00"));
    dele.Commit();
    lista.Reload();
    EXPECT_EQ(lista.FN("BDVALOR").AsCurrency(), Currency(9));
    EXPECT_EQ(valorLido(), Currency(9));
    ASSERT_TRUE(lista.DataSet().HasMorePackets());

    altera(dele, "BDVALOR", moeda("8,00"));
    dele.Commit();
    lista.Close();
    EXPECT_EQ(valorLido(), Currency(8));

    // A statement kept prepared with rows still to read holds the view too.
    lista.Reload();
    Sql::Statement &pendente = Sql::prepared(conn(), QStringLiteral("SELECT BDCHAVE FROM T_LAN ORDER BY BDCHAVE"));
    pendente.exec();
    ASSERT_TRUE(pendente.next());
    altera(dele, "BDVALOR", moeda("7,00"));
    dele.Commit();
    {
        Transaction tx(conn());
        EXPECT_EQ(valorLido(), Currency(7));
        tx.commit();
    }
}

// The session writes after the other one committed while its own list was
// half read: the write waits its turn instead of failing with "database is
// locked", and the list then delivers the rest of its rows.
TEST_P(TwoSessions, AWriteAfterAHalfReadResultGoesThroughAndTheResultGoesOn)
{
    for (int chave = 1; chave <= 5; ++chave)
        lancamento(chave, "1,00");
    TDAOFactory &lista = gerente(conn(), QStringLiteral("select * from T_LAN order by BDCHAVE"), "T_LAN", true);
    ASSERT_EQ(lista.DataSet().VisibleCount(), 2);

    TDAOFactory &dele = lancamentoEm(*outra, 5);
    altera(dele, "BDHISTORICO", QStringLiteral("Da outra sessão"));
    dele.Commit();

    TDAOFactory &meu = lancamentoEm(conn(), 1);
    altera(meu, "BDHISTORICO", QStringLiteral("Desta sessão"));
    EXPECT_EQ(erroDe([&] { meu.Commit(); }), std::string());
    EXPECT_EQ(erroDe([&] { Sql::exec(conn(), QStringLiteral("UPDATE T_LAN SET BDCOMPL = 'x' WHERE BDCHAVE = 2")); }), std::string());

    // On SQLite the rest comes from the data as it is now; the server
    // handed the whole result over when it was opened.
    QList<int> chaves;
    QString ultimo;
    for (lista.First(); !lista.EOF(); lista.Next()) {
        chaves << int(lista.FN("BDCHAVE").AsInteger());
        ultimo = lista.FN("BDHISTORICO").AsString();
    }
    EXPECT_EQ(chaves, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ultimo.toStdString(), isPostgreSQL() ? "Venda" : "Da outra sessão");
}

// A result opened inside a process that then rolls back goes on delivering
// its rows: on SQLite the rest from the data as the rollback left it (the
// server handed the whole result over inside the transaction).
TEST_P(TwoSessions, AHalfReadResultOutlivesTheRollbackOfItsTransaction)
{
    for (int chave = 1; chave <= 5; ++chave)
        lancamento(chave, "1,00");
    TDAOFactory *lista = nullptr;
    EXPECT_THROW(
        {
            Transaction tx(conn());
            Sql::exec(conn(), QStringLiteral("UPDATE T_LAN SET BDHISTORICO = 'Desfeito'"));
            lista = &gerente(conn(), QStringLiteral("select * from T_LAN order by BDCHAVE"), "T_LAN", true);
            throw std::runtime_error("o processo falhou");
        },
        std::runtime_error);
    ASSERT_TRUE(lista);
    QStringList historicos;
    for (lista->First(); !lista->EOF(); lista->Next())
        historicos << lista->FN("BDHISTORICO").AsString();
    EXPECT_EQ(historicos.size(), 5);
    EXPECT_EQ(historicos.last().toStdString(), isPostgreSQL() ? "Desfeito" : "Venda");
    EXPECT_EQ(Sql::scalar(*outra, QStringLiteral("SELECT COUNT(*) FROM T_LAN WHERE BDHISTORICO = 'Desfeito'")).toInt(), 0);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM T_LAN WHERE BDHISTORICO = 'Desfeito'")).toInt(), 0);
    EXPECT_EQ(erroDe([&] { Sql::exec(*outra, QStringLiteral("UPDATE T_LAN SET BDCOMPL = 'x'")); }), std::string());
}

// A text longer than its column is refused before anything is written, on
// both databases alike (SQLite alone would store it), naming the field.
TEST_P(TwoSessions, ATextLongerThanItsColumnIsRefusedNamingTheField)
{
    lancamento(1, "1,00");
    lancamento(2, "2,00");
    // A field the manager adds itself carries no size of its own: only the
    // write knows the column's.
    TDAOFactory &m = gerente(conn(), QStringLiteral("select BDCODEMP, BDCHAVE, BDVALOR from T_LAN where BDCODEMP = 1 order by BDCHAVE"));
    m.DataSet().AddFieldDef(QStringLiteral("BDCOMPL"), FieldType::String);
    m.DataSet().AddFieldDef(QStringLiteral("BDHISTORICO"), FieldType::String);
    m.DataSet().SetDisplayLabel(u"BDCOMPL", QStringLiteral("Complemento"));
    struct Case {
        const char *campo;
        QString texto;
        std::string erro;
    };
    const std::vector<Case> cases{
        {"BDCOMPL", QString(250, QLatin1Char('x')),
         "O campo Complemento aceita no máximo 200 caracteres; o valor informado tem 250."},
        {"BDHISTORICO", QString(41, QChar(0x00E7)),
         "O campo BDHISTORICO aceita no máximo 40 caracteres; o valor informado tem 41."},
        {"BDHISTORICO", QString(40, QChar(0x00E7)), ""}, // characters, not bytes
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.campo);
        ASSERT_TRUE(m.SearchKey(QStringLiteral("BDCHAVE"), {1}));
        altera(m, "BDVALOR", moeda("50,00")); // a valid change first in the log
        ASSERT_TRUE(m.SearchKey(QStringLiteral("BDCHAVE"), {2}));
        altera(m, k.campo, k.texto);
        EXPECT_EQ(erroDe([&] { m.Commit(); }), k.erro);
        if (k.erro.empty()) {
            EXPECT_EQ(coluna(k.campo, 2).toString(), k.texto);
        } else {
            EXPECT_EQ(valor(1), Currency(1)) << "nothing of the log is written";
            m.RollBack();
        }
    }

    // A new row too.
    m.Append();
    m.FN("BDCODEMP").SetAsInteger(1);
    m.FN("BDCHAVE").SetAsInteger(3);
    m.FN("BDVALOR").SetAsCurrency(Currency(3));
    m.FN("BDCOMPL").SetAsString(QString(201, QLatin1Char('y')));
    m.Post();
    EXPECT_EQ(erroDe([&] { m.Commit(); }), "O campo Complemento aceita no máximo 200 caracteres; o valor informado tem 201.");
    EXPECT_FALSE(coluna("BDCHAVE", 3).isValid());
}

ZORV_ON_EACH_BACKEND(TwoSessions);

} // namespace
