/*
 * Gives each test a fresh chart of accounts on the default connection, with helpers to write
 * preparation rows and read them back as short text. SetUp runs the base fixture first, then swaps
 * the default connection and the global user code, and TearDown undoes both before the base
 * closes. A test typically seeds rows with linhaSped or linhaFCont, runs the code it checks, and
 * compares linhas and registrosLog with what it expects. All the helpers work on chart kPlano
 * through conn().
 */
#pragma once
// A chart of accounts (code 7) for the SPED and FCont preparations, on every
// backend:
//
//   1 "1" ATIVO (title) · 2 "1.1" Circulante (title) · 3 "1.1.01" Caixa
//   · 4 "1.1.02" Bancos · 5 "1.1.03" Adiantamentos · 9 "1.10" Imobilizado
//   (analytic, not below "1.1") · 6 "2" PASSIVO (title) · 7 "2.1.01"
//   Fornecedores · 8 "3.1.01" Compensação (kind 2, shown "C"); account 4 is
//   inactive since 2020.
//
// The referential charts and groups are the migration's.

#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>

namespace zorv::test {

class PreparacaoSpedFixture : public DbBackendTest {
protected:
    static constexpr int kPlano = 7;

    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        // The user code is process-wide state, so the old value is kept for TearDown; without
        // that, later tests would run as user 5.
        m_usuario = hostGlobals().WP_CODIGOUSUARIO;
        hostGlobals().WP_CODIGOUSUARIO = 5;
        Sql::exec(conn(), QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (?, ?)"),
                  {kPlano, QStringLiteral("Plano comercial")});
        const QString sql = QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, "
                                           "BDTIPCTA, BDDTFIMVALIDADE) VALUES (?, ?, ?, ?, ?, ?)");
        struct Conta {
            int codigo;
            const char *cl, *nome;
            int tipo;
        };
        const Conta contas[] = {{1, "1", "ATIVO", 0},         {2, "1.1", "Circulante", 0},  {3, "1.1.01", "Caixa", 1},
                                {4, "1.1.02", "Bancos", 1},   {5, "1.1.03", "Adiantamentos", 1},
                                {9, "1.10", "Imobilizado", 1}, {6, "2", "PASSIVO", 0},       {7, "2.1.01", "Fornecedores", 1},
                                {8, "3.1.01", "Compensação", 2}};
        // Names go through fromUtf8 because "Compensação" has accented letters, while the
        // classifications are plain ASCII. Only code 4 gets an end of validity; the others store
        // null, meaning no end date.
        for (const Conta &c : contas)
            Sql::exec(conn(), sql,
                      {kPlano, c.codigo, QString::fromLatin1(c.cl), QString::fromUtf8(c.nome), c.tipo,
                       c.codigo == 4 ? QVariant(QStringLiteral("2020-01-01")) : QVariant()});
    }
    void TearDown() override
    {
        hostGlobals().WP_CODIGOUSUARIO = m_usuario;
        // The default is cleared while the base fixture is still up, so it does not outlive the
        // connection it points to.
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // One SPED preparation row (null for a 0 given as "nothing").
    void linhaSped(int ano, int conta, QVariant planoRef, QVariant contaRef, QVariant grupo)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO PLANOS_TPLA_SPED (BDCODPLAPADRAO, BDANO, BDCODTPLA, BDCODPLA_SPED, "
                                 "BDCODTPLA_SPED, BDCODGRUPOCONTA_SPED) VALUES (?, ?, ?, ?, ?, ?)"),
                  {kPlano, ano, conta, planoRef, contaRef, grupo});
    }
    // The referential chart is fixed at 1 in the SQL, so only the account and the group vary, and
    // linhas shows 1 in the chart place for these rows.
    void linhaFCont(int ano, int conta, QVariant contaRef, QVariant grupo)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO PLANOS_TPLA_FCONT (BDCODPLAPADRAO, BDANO, BDCODTPLA, BDCODPLA_FCONT, "
                                 "BDCODTPLA_FCONT, BDCODGRUPOCONTA_FCONT) VALUES (?, ?, ?, 1, ?, ?)"),
                  {kPlano, ano, conta, contaRef, grupo});
    }

    // Null becomes "-", which keeps it apart from a stored 0 or an empty text in the expected
    // strings.
    static QString txt(const QVariant &v) { return v.isNull() ? QStringLiteral("-") : v.toString(); }

    // "account:chart/referential account/group" per row of a year, by account.
    QStringList linhas(const QString &tabela, int ano)
    {
        // Any name other than PLANOS_TPLA_SPED reads the FCont table.
        const bool sped = tabela == QLatin1String("PLANOS_TPLA_SPED");
        const QString sql = sped ? QStringLiteral("SELECT BDCODTPLA, BDCODPLA_SPED, BDCODTPLA_SPED, BDCODGRUPOCONTA_SPED "
                                                  "FROM PLANOS_TPLA_SPED WHERE BDCODPLAPADRAO = ? AND BDANO = ? ORDER BY BDCODTPLA")
                                 : QStringLiteral("SELECT BDCODTPLA, BDCODPLA_FCONT, BDCODTPLA_FCONT, BDCODGRUPOCONTA_FCONT "
                                                  "FROM PLANOS_TPLA_FCONT WHERE BDCODPLAPADRAO = ? AND BDANO = ? ORDER BY BDCODTPLA");
        QStringList out;
        QSqlQuery q = Sql::query(conn(), sql, {kPlano, ano});
        // A row for account 3 with chart 1, no account and group 2 reads "3:1/-/2".
        while (q.next())
            out << QStringLiteral("%1:%2/%3/%4").arg(q.value(0).toInt()).arg(txt(q.value(1)), txt(q.value(2)), txt(q.value(3)));
        return out;
    }

    // Counts the table's log rows over all charts, years and users, so a test that logs more than
    // once should compare counts before and after.
    qint64 registrosLog(const QString &tabela)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDTABELA = ?"), {tabela})
            .toLongLong();
    }

private:
    int m_usuario = 0;
};

} // namespace zorv::test
