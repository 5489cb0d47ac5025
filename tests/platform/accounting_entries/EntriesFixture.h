/*
 * Gives entry-store tests a small ready database and checks the books after them. Set-up writes
 * the chart, cost centres and companies with plain SQL, then binds a TLancamentoMGR to the same
 * connection. A test stores entries through that manager or by its own route and reads results
 * back as counts, balance differences or a text snapshot. Tear-down then compares the kept
 * balances with a rebuild, so a test can fail there even when its own checks passed.
 */
#pragma once
// A small company for the entry-store tests: a chart of accounts (plan 10)
// with synthetic and analytic accounts of every nature, a cost-centre plan
// (5), and companies 1 and 2 on them (3 has no chart).

#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Sql.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/TestDatabase.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

// Messages read as text in failures.
#include "tests/support/TestPrinters.h"

namespace zorv::test {

// Accounts of plan 10.
enum : int {
    // The numbers are the BDCODTPLA codes that SetUp inserts, so a change here needs the same
    // change in the chart array there.
    kCaixa = 11,       // 1.1.01.001 asset
    kBanco = 12,       // 1.1.01.002 asset
    kClientes = 13,    // 1.1.02     asset, takes participants
    kFornecedores = 21,// 2.1        liability
    kVendas = 41,      // 4.1        revenue
    kAluguel = 51,     // 5.1        expense
    kSalarios = 52,    // 5.2        expense
    kAtivo = 1,        // 1          synthetic
    kCaixaBancos = 3,  // 1.1.01     synthetic
};
// Cost centres of plan 5: 1 is synthetic, 10 and 11 analytic.
constexpr int kPlanoCC = 5;

inline Currency R(const char *text) { return Currency::parse(QString::fromUtf8(text)); }
// Amounts written as the database writes them ("1234.56").
inline Currency D(const char *text) { return *Currency::tryParseDb(QString::fromLatin1(text)); }
// A money field as the database writes it; empty when null.
inline QString valor(const Field &f) { return f.AsVariant().isNull() ? QString() : f.AsCurrency().toDbString(2); }

class EntriesTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (10, 'Plano de teste')"));
        const struct {
            int code;
            const char *cl;
            const char *name;
            int kind;
            int group;
        } chart[] = {
            {1, "1", "Ativo", 0, 0},          {2, "1.1", "Circulante", 0, 0},   {3, "1.1.01", "Caixa e bancos", 0, 0},
            {11, "1.1.01.001", "Caixa", 1, 0}, {12, "1.1.01.002", "Banco", 1, 0}, {13, "1.1.02", "Clientes", 1, 0},
            {4, "2", "Passivo", 0, 1},         {21, "2.1", "Fornecedores", 1, 1}, {6, "4", "Receitas", 0, 3},
            {41, "4.1", "Vendas", 1, 3},       {7, "5", "Despesas", 0, 4},      {51, "5.1", "Aluguel", 1, 4},
            {52, "5.2", "Salários", 1, 4},
        };
        for (const auto &a : chart)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                     "BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (10, ?, ?, ?, ?, ?, ?, ?)"),
                      {a.code, QString::fromUtf8(a.cl), QString::fromUtf8(a.name), a.kind, a.group,
                       int(QString::fromUtf8(a.cl).count(QLatin1Char('.'))) + 1, a.code == kClientes ? 1 : 0});
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (5, 'Centros')"));
        for (const auto &[code, cl, kind] : {std::tuple{1, "1", 0}, std::tuple{10, "1.01", 1}, std::tuple{11, "1.02", 1}})
            Sql::exec(c,
                      QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA) "
                                     "VALUES (5, ?, ?, ?, ?)"),
                      {code, QString::fromUtf8(cl), QStringLiteral("Centro %1").arg(code), kind});
        for (int emp : {1, 2})
            Sql::exec(c,
                      QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODCENTRO, BDCODCENTROS) "
                                     "VALUES (?, ?, 10, 5, 5)"),
                      {emp, QStringLiteral("Empresa %1").arg(emp)});
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP) VALUES (3, 'Sem plano')"));
        mgr = std::make_unique<TLancamentoMGR>(nullptr);
        mgr->SetConnection(&c);
    }
    void TearDown() override
    {
        // The manager was given the address of the test's connection, so it goes before the base
        // class tears down.
        mgr.reset();
        // Whatever the test wrote, the kept balances still equal a rebuild.
        ConfereSaldos(conn());
        DbBackendTest::TearDown();
    }

    // Builds an entry in memory and stores nothing; no key is set here. The value is text with a
    // decimal comma, such as "500,00".
    static Lancamento entry(int emp, const QDate &date, int debit, int credit, const char *value, int book = 0)
    {
        Lancamento l;
        l.empresa = emp;
        l.data = date;
        l.debito = debit;
        l.credito = credit;
        l.valor = R(value);
        l.contabilizacao = book;
        l.complemento = QStringLiteral("Teste");
        return l;
    }

    // The where text is pasted into the statement as it is, while params fill its ? marks in
    // order; without a condition the whole table is counted, all companies included.
    qint64 count(const QString &table, const QString &where = QString(), const QVariantList &params = {})
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ") + table + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                           params)
            .toLongLong();
    }

    // Every kept balance of the company equals what the entries give.
    void expectBalancesMatchEntries(int emp = 1)
    {
        // Verificar yields one item per difference; joining their texts makes a failure list them
        // all instead of just saying the list was not empty.
        const QStringList diffs = [&] {
            QStringList out;
            for (const DiferencaSaldo &d : TSaldosContabeis::Verificar(conn(), emp))
                out << d.texto();
            return out;
        }();
        EXPECT_TRUE(diffs.isEmpty()) << diffs.join(QLatin1Char('\n')).toStdString();
    }

    // The kept tables as text, to compare before and after.
    QString snapshot()
    {
        QStringList rows;
        // Sorting by the leading columns keeps the text independent of storage order, so equal
        // tables give equal text. A "--" line closes each table, so two empty tables give two such
        // lines and a row cannot pass from one table to the other unnoticed.
        for (const char *sql : {"SELECT BDCODEMP, BDCODTPLA, BDCODTERCEIRO, BDANOMES, BDCONTABILIZACAO, BDVLRDEB, BDVLRCRE "
                                "FROM ZORV_SALDOS ORDER BY 1, 2, 3, 4, 5",
                                "SELECT BDCODEMP, BDCODTPLA, BDCODCENTRO, BDCODTPCC, BDANOMES, BDCONTABILIZACAO, BDVLRDEB, "
                                "BDVLRCRE FROM ZORV_SALDOS_CC ORDER BY 1, 2, 3, 4, 5, 6"}) {
            QSqlQuery q = Sql::query(conn(), QString::fromLatin1(sql));
            while (q.next()) {
                QStringList cols;
                for (int i = 0; i < q.record().count(); ++i)
                    cols << q.value(i).toString();
                rows << cols.join(QLatin1Char(';'));
            }
            rows << QStringLiteral("--");
        }
        return rows.join(QLatin1Char('\n'));
    }

    std::unique_ptr<TLancamentoMGR> mgr;
};

} // namespace zorv::test
