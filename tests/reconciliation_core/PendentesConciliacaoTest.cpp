// The pending marks of a centre and their mirror in the connection's
// temporary work table.

#include "reconciliation/uParametersList.h"
#include "reconciliation/uStringList_CentralConciliacao.h"

#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/services/Dialogs.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace zorv::test {
namespace {

// Checks a centre's dictionary of pending marks against the rows it mirrors in
// TMP_ZORV_CENTRAL_CONCILIACAO. Outside a queue, SetValue and Delete change both at once. Between
// StartTransaction and EndTransaction the dictionary changes at once while the SQL waits, and a
// failure in the queue puts both back. linhas reads the table and dicionario the dictionary in one
// text form, so either can be compared with the same kind of list. Warnings go to a scripted
// dialog service that SetUp installs and TearDown removes.
class PendentesConciliacaoTest : public DbBackendTest {
protected:
    TestDatabase::Options options() const override
    {
        TestDatabase::Options o;
        o.migrate = false;
        return o;
    }
    void SetUp() override
    {
        DbBackendTest::SetUp();
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        // The service takes ownership, so dialogs is a plain pointer that is valid only until
        // TearDown puts the previous service back.
        m_dialogosAnteriores = setDialogService(std::move(d));
    }
    void TearDown() override
    {
        // Must come before the swap, which gives up the scripted service that dialogs points to.
        EXPECT_TRUE(dialogs->failures().isEmpty()) << dialogs->failures().join(QLatin1Char('\n')).toStdString();
        setDialogService(std::move(m_dialogosAnteriores));
        DbBackendTest::TearDown();
    }

    // The work-table rows of a centre, "empresa;chave;tipo=estado", sorted.
    QStringList linhas(int central, Connection *c = nullptr)
    {
        // The table is temporary and belongs to one connection, so rows written through another
        // connection are seen only when that one is passed as c.
        QStringList r;
        QSqlQuery q = Sql::query(c ? *c : conn(),
                                 QStringLiteral("SELECT BDCODEMP, BDCHAVE, BDTIPO, BDCONCILIACAO FROM "
                                                "TMP_ZORV_CENTRAL_CONCILIACAO WHERE BDCENTRAL = ? "
                                                "ORDER BY BDCODEMP, BDCHAVE, BDTIPO"),
                                 {central});
        while (q.next())
            r << QStringLiteral("%1;%2;%3=%4").arg(q.value(0).toInt()).arg(q.value(1).toLongLong()).arg(q.value(2).toInt()).arg(q.value(3).toInt());
        return r;
    }
    // The dictionary in the same form.
    static QStringList dicionario(const TStringList_CentralConciliacao &p)
    {
        QStringList r;
        for (auto it = p.Valores().cbegin(); it != p.Valores().cend(); ++it)
            r << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        // Text order here and numeric order in linhas agree only while the numbers compared have
        // equally many digits: 1;9;0 comes before 1;10;0 there but after it here.
        r.sort();
        return r;
    }

    ScriptedDialogs *dialogs = nullptr;

private:
    std::unique_ptr<DialogService> m_dialogosAnteriores;
};

TEST_P(PendentesConciliacaoTest, MarcasImediatasEspelhadasNaTabela)
{
    TStringList_CentralConciliacao p(nullptr, 7, &conn());
    p.SetValue(QStringLiteral("12;4711;0"), 3);
    p.SetValue(QStringLiteral("12;4711;1"), 5);
    p.SetValue(QStringLiteral("12;4711;0"), 4); // updates, never a second row
    EXPECT_EQ(linhas(7), (QStringList{"12;4711;0=4", "12;4711;1=5"}));
    int v = 0;
    EXPECT_TRUE(p.TryGetValue(QStringLiteral("12;4711;0"), v));
    EXPECT_EQ(v, 4);
    EXPECT_EQ(p.Count(), 2);

    p.Delete(QStringLiteral("12;4711;1"));
    EXPECT_EQ(linhas(7), (QStringList{"12;4711;0=4"}));
    EXPECT_FALSE(p.ContainsKey(QStringLiteral("12;4711;1")));

    // Delete of a key the dictionary lacks still removes a matching row.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TMP_ZORV_CENTRAL_CONCILIACAO VALUES (7, 12, 99, 1, 3)"));
    // The row was put in without the dictionary knowing, so the SQL delete has to run whether or
    // not the key is held.
    p.Delete(QStringLiteral("12;99;1"));
    EXPECT_EQ(linhas(7), (QStringList{"12;4711;0=4"}));
}

TEST_P(PendentesConciliacaoTest, PartesDaChaveSaoSeusDigitos)
{
    TStringList_CentralConciliacao p(nullptr, 7, &conn());
    // Only the digits of each part count: 0012 gives 12, 47.11x gives 4711 and 1 stays 1.
    p.SetValue(QStringLiteral(" 0012 ;47.11x; 1"), 3);
    EXPECT_EQ(linhas(7), (QStringList{"12;4711;1=3"}));
    EXPECT_TRUE(p.ContainsKey(QStringLiteral(" 0012 ;47.11x; 1"))) << "the dictionary keeps the key as given";

    // Refused in turn: two parts only, an empty part, a part without digits, a side that is
    // neither 0 nor 1, and a last part whose digits 1 and 1 join to 11, again no side.
    for (const char *ruim : {"12;4711", "12;;0", "x;4711;0", "12;4711;2", "12;4711;' OR 1=1 --"}) {
        SCOPED_TRACE(ruim);
        EXPECT_THROW(p.SetValue(QString::fromLatin1(ruim), 3), EConciliacao);
        EXPECT_THROW(p.Delete(QString::fromLatin1(ruim)), EConciliacao);
    }
    EXPECT_EQ(p.Count(), 1);
    EXPECT_EQ(linhas(7), (QStringList{"12;4711;1=3"}));
}

TEST_P(PendentesConciliacaoTest, CentraisSeparadasEDestruicaoDescartaAsSuas)
{
    auto a = std::make_unique<TStringList_CentralConciliacao>(nullptr, 1, &conn());
    TStringList_CentralConciliacao b(nullptr, 2, &conn());
    a->SetValue(QStringLiteral("1;10;0"), 3);
    b.SetValue(QStringLiteral("1;10;0"), 4);
    b.SetValue(QStringLiteral("1;11;1"), 5);
    // Only centre 2 holds this key, so the delete must stay within centre 1 and leave b's row
    // alone.
    a->Delete(QStringLiteral("1;11;1"));
    EXPECT_EQ(linhas(1), (QStringList{"1;10;0=3"}));
    EXPECT_EQ(linhas(2), (QStringList{"1;10;0=4", "1;11;1=5"}));
    a.reset();
    EXPECT_TRUE(linhas(1).isEmpty());
    EXPECT_EQ(linhas(2), (QStringList{"1;10;0=4", "1;11;1=5"}));
    EXPECT_THROW(TStringList_CentralConciliacao(nullptr, 0, &conn()), EConciliacao) << "0 is no centre";
}

TEST_P(PendentesConciliacaoTest, FilaRodaNoFimEmUmaTransacao)
{
    TStringList_CentralConciliacao p(nullptr, 3, &conn());
    p.SetValue(QStringLiteral("1;10;0"), 3);
    p.SetValue(QStringLiteral("1;11;0"), 3);
    p.StartTransaction();
    p.SetValue(QStringLiteral("1;10;0"), 4);
    p.SetValue(QStringLiteral("1;12;1"), 5);
    p.Delete(QStringLiteral("1;11;0"));
    EXPECT_EQ(p.FilaSQL().size(), 3);
    EXPECT_EQ(linhas(3), (QStringList{"1;10;0=3", "1;11;0=3"})) << "queued, not run";
    EXPECT_EQ(dicionario(p), (QStringList{"1;10;0=4", "1;12;1=5"}));

    // A second start runs the open queue first.
    p.StartTransaction();
    EXPECT_EQ(linhas(3), (QStringList{"1;10;0=4", "1;12;1=5"}));
    p.SetValue(QStringLiteral("1;13;0"), 3);
    EXPECT_TRUE(p.EndTransaction());
    EXPECT_FALSE(p.EmTransacao());
    EXPECT_EQ(linhas(3), (QStringList{"1;10;0=4", "1;12;1=5", "1;13;0=3"}));
    EXPECT_EQ(dicionario(p), (QStringList{"1;10;0=4", "1;12;1=5", "1;13;0=3"}));

    // Ending without a queue runs nothing and shows nothing.
    EXPECT_TRUE(p.EndTransaction());
    EXPECT_TRUE(dialogs->shown().empty());
    // A statement keeps a single ";".
    p.StartTransaction();
    // With or without its own semicolon a statement is queued with exactly one, so the check below
    // expects the same ending from both. No row here has centre 98 or 99, so running them changes
    // nothing.
    p.DoSQL(QStringLiteral("delete from TMP_ZORV_CENTRAL_CONCILIACAO where BDCENTRAL = ?;"), {99});
    p.DoSQL(QStringLiteral("delete from TMP_ZORV_CENTRAL_CONCILIACAO where BDCENTRAL = ?"), {98});
    for (const QString &s : p.FilaSQL())
        EXPECT_TRUE(s.endsWith(QLatin1String("?;"))) << s.toStdString();
    EXPECT_TRUE(p.EndTransaction());
}

TEST_P(PendentesConciliacaoTest, FilaQueFalhaDeixaTudoComoEstava)
{
    TStringList_CentralConciliacao p(nullptr, 4, &conn());
    p.SetValue(QStringLiteral("1;10;0"), 3);
    p.SetValue(QStringLiteral("1;11;1"), 5);
    // A row the dictionary does not know: inserting the same side fails.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TMP_ZORV_CENTRAL_CONCILIACAO VALUES (4, 1, 20, 0, 4)"));
    // Taken after the extra row went in, so the table must come back with 10 at 3, 11 at 5 and 20
    // at 4, and the dictionary without 20.
    const QStringList tabelaAntes = linhas(4);
    const QStringList dicionarioAntes = dicionario(p);

    p.StartTransaction();
    p.SetValue(QStringLiteral("1;10;0"), 4);  // changed
    p.Delete(QStringLiteral("1;11;1"));       // removed
    p.SetValue(QStringLiteral("1;12;0"), 3);  // added
    // Undoing must take 12 back to being absent, not to the 3 it held between the two calls.
    p.SetValue(QStringLiteral("1;12;0"), 5);  // changed again
    // The dictionary lacks this key, so an insert is queued. It clashes with the existing row and
    // takes the whole queue down, the earlier statements included.
    p.SetValue(QStringLiteral("1;20;0"), 3);  // fails: the row exists
    p.SetValue(QStringLiteral("1;21;0"), 3);
    EXPECT_FALSE(p.EndTransaction());

    EXPECT_EQ(linhas(4), tabelaAntes);
    EXPECT_EQ(dicionario(p), dicionarioAntes);
    EXPECT_FALSE(p.EmTransacao());
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].tipo, mtWarning);
    EXPECT_FALSE(p.UltimoErro().isEmpty());
    EXPECT_EQ(dialogs->shown()[0].text, p.UltimoErro());

    // The object goes on working after the failure.
    p.SetValue(QStringLiteral("1;30;1"), 3);
    // 30 sorts after 20, so appending keeps the order of linhas. The row is there without
    // EndTransaction because the failed queue is closed.
    EXPECT_EQ(linhas(4), tabelaAntes + QStringList{"1;30;1=3"});
}

TEST_P(PendentesConciliacaoTest, TabelaDeTrabalhoEDeCadaConexao)
{
    // Both connections must open the same database, hence file storage. The lists are declared
    // after their connections and so are destroyed first, while their destructors can still delete
    // rows.
    TestDatabase arquivo(GetParam(), {TestDatabase::Storage::File, false});
    auto outra = arquivo.connect();
    TStringList_CentralConciliacao a(nullptr, 1, &arquivo.connection());
    TStringList_CentralConciliacao b(nullptr, 1, outra.get());
    a.SetValue(QStringLiteral("1;10;0"), 3);
    b.SetValue(QStringLiteral("1;10;0"), 4); // same centre number, other connection: no clash
    EXPECT_EQ(linhas(1, &arquivo.connection()), (QStringList{"1;10;0=3"}));
    EXPECT_EQ(linhas(1, outra.get()), (QStringList{"1;10;0=4"}));
}

ZORV_ON_EACH_BACKEND(PendentesConciliacaoTest);

} // namespace
} // namespace zorv::test
