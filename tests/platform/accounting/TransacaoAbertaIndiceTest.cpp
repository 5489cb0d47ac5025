// The look-up of a user's open SPED transactions runs after every post on the
// entry screen. Over the company's numbered entries it grew with the company;
// it must reach the entries through the partial index of open transactions,
// for every shape the callers give it (one company or several, a transaction
// left out or not).

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/accounting/TTransacaoContabil.h"

#include <QSqlDriver>
#include <QSqlQuery>

#include <dlfcn.h>
#include <sqlite3.h>

namespace zorv::test {
namespace {

// The statements the connection runs, with their values in place.
class TransacaoAbertaComandos {
public:
    explicit TransacaoAbertaComandos(Connection &c)
    {
        const QVariant v = c.db().driver()->handle();
        m_h = *static_cast<sqlite3 *const *>(v.constData());
        m_trace = reinterpret_cast<Trace>(dlsym(RTLD_DEFAULT, "sqlite3_trace_v2"));
        m_expandida = reinterpret_cast<Expandida>(dlsym(RTLD_DEFAULT, "sqlite3_expanded_sql"));
        m_libera = reinterpret_cast<Libera>(dlsym(RTLD_DEFAULT, "sqlite3_free"));
        if (ativo())
            m_trace(m_h, SQLITE_TRACE_STMT, &TransacaoAbertaComandos::chamada, this);
    }
    ~TransacaoAbertaComandos()
    {
        if (ativo())
            m_trace(m_h, 0, nullptr, nullptr);
    }
    bool ativo() const { return m_trace && m_expandida && m_libera; }
    QStringList comandos;

private:
    using Trace = int (*)(sqlite3 *, unsigned, int (*)(unsigned, void *, void *, void *), void *);
    using Expandida = char *(*)(sqlite3_stmt *);
    using Libera = void (*)(void *);
    static int chamada(unsigned, void *ctx, void *p, void *)
    {
        auto *g = static_cast<TransacaoAbertaComandos *>(ctx);
        if (char *sql = g->m_expandida(static_cast<sqlite3_stmt *>(p))) {
            g->comandos << QString::fromUtf8(sql);
            g->m_libera(sql);
        }
        return 0;
    }
    sqlite3 *m_h = nullptr;
    Trace m_trace = nullptr;
    Expandida m_expandida = nullptr;
    Libera m_libera = nullptr;
};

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
            TransacaoAbertaComandos g(c);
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
