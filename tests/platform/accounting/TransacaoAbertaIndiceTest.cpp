// The look-up of a user's open SPED transactions runs after every post on the
// entry screen. Over the company's numbered entries it grew with the company;
// it must reach the entries through the partial index of open transactions,
// for every shape the callers give it (one company or several, a transaction
// left out or not).

#include "tests/platform/accounting/ServicosFixture.h"
#include "tests/support/ComandosSqlite.h"

#include "platform/accounting/TTransacaoContabil.h"

#include <QSqlQuery>

namespace zorv::test {
namespace {

class TransacaoAbertaIndice : public ServicosTest {};

TEST_P(TransacaoAbertaIndice, TheUsersOpenTransactionsAreReadThroughTheirIndex)
{
    if (isPostgreSQL())
        GTEST_SKIP() << "PostgreSQL chooses by the size of the tables, which here are tiny";
    Connection &c = conn();
    lanca(1, kDia, kCaixa, 0, "10,00", 3);         // open
    lanca(1, kDia, kCaixa, 0, "10,00", 4);         // open, newer
    lanca(1, kDia, kCaixa, kVendas, "10,00", 5);   // balances
    lanca(2, kDia, kCaixa, 0, "10,00", 6);         // open, another company
    Sql::exec(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTRANFECHADA = 'TRUE' WHERE BDTRANSACAO = 5"));

    TTransacaoContabil tran;
    tran.SetConnection(&c);
    struct Caso {
        const char *empresas;
        qint64 ignorada;
        qint64 esperada;
    };
    for (const Caso &k : {Caso{"1", 0, 4}, Caso{"1", 4, 3}, Caso{"2", 0, 6}, Caso{"1,2", 0, 4}}) {
        SCOPED_TRACE(std::string(k.empresas) + " sem " + std::to_string(k.ignorada));
        QStringList consultas;
        {
            ComandosSqlite g(c);
            ASSERT_TRUE(g.ativo());
            EXPECT_EQ(tran.GetTransacaoAbertaUsuario(QString::fromLatin1(k.empresas), k.ignorada, 3), k.esperada);
            for (const QString &sql : g.comandos)
                if (sql.contains(QLatin1String("AS ULTIMA")))
                    consultas << sql;
        }
        ASSERT_EQ(consultas.size(), 1);
        QSqlQuery q = Sql::query(c, QStringLiteral("EXPLAIN QUERY PLAN ") + consultas.first());
        QStringList plano;
        while (q.next())
            plano << q.value(3).toString();
        EXPECT_TRUE(plano.join(QLatin1Char('\n')).contains(QLatin1String("INDEX IX_TLAN_TRANSACAO_ABERTA (")))
            << consultas.first().toStdString() << "\n"
            << plano.join(QLatin1Char('\n')).toStdString();
    }
}

ZORV_ON_EACH_BACKEND(TransacaoAbertaIndice);

} // namespace
} // namespace zorv::test
