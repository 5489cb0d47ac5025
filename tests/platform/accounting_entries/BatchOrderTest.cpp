// A batch is written in an order of its own (by date, for the indexes), but
// what it leaves must not depend on that: the same entries typed out of
// order and posted one by one give the same rows, splits, balances and
// complement search, under the keys the caller was given.

#include "EntriesFixture.h"

#include <algorithm>
#include <random>

using namespace zorv;
using namespace zorv::test;

namespace {

// Large enough for the batch to index its complements itself.
constexpr int kEntradasLote = 1000;

class BatchOrder : public EntriesTest {
protected:
    // A file, so the database is made as a user's would be.
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }

    // Dates, accounts, participants, books and splits all over the place,
    // each with a complement of its own.
    static std::vector<Lancamento> embaralhados(int empresa, int n = kEntradasLote)
    {
        std::vector<Lancamento> out;
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> dia(0, 730), valor(1, 999999);
        const int debitos[] = {kCaixa, kBanco, kClientes, kAluguel, kSalarios};
        const int creditos[] = {kVendas, kFornecedores, kBanco};
        for (int i = 0; i < n; ++i) {
            Lancamento l;
            l.empresa = empresa;
            l.data = QDate(2023, 1, 1).addDays(dia(rng));
            l.debito = debitos[i % 5];
            l.credito = creditos[i % 3];
            if (l.debito == l.credito)
                l.credito = kVendas;
            if (l.debito == kClientes)
                l.terceiroDebito = 1 + i % 4;
            l.valor = Currency::fromCents(valor(rng));
            l.contabilizacao = i % 3;
            l.complemento = QStringLiteral("Pedido %1").arg(i, 4, 10, QLatin1Char('0'));
            if (i % 7 == 0)
                l.rateios = {{0, 0, 10, l.valor, 0}};
            out.push_back(l);
        }
        return out;
    }

    // Every row of a company's table, without the company and the time of
    // typing, in key order.
    QStringList linhas(const char *tabela, int empresa, const char *ordem)
    {
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT * FROM %1 WHERE BDCODEMP = ? ORDER BY %2")
                                     .arg(QLatin1String(tabela), QLatin1String(ordem)),
                                 {empresa});
        QStringList out;
        while (q.next()) {
            QStringList cols;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) {
                const QString nome = r.fieldName(i).toUpper();
                if (nome == QLatin1String("BDCODEMP") || nome == QLatin1String("BDDATALAN") ||
                    nome == QLatin1String("BDHORALAN"))
                    continue;
                cols << nome + QLatin1Char('=') + (q.value(i).isNull() ? QStringLiteral("<nulo>") : q.value(i).toString());
            }
            out << cols.join(QLatin1Char(';'));
        }
        return out;
    }
};

TEST_P(BatchOrder, ABatchOutOfOrderLeavesWhatOneByOneLeaves)
{
    // PostgreSQL writes a batch as it writes single entries: fewer will do.
    const int n = isPostgreSQL() ? 200 : kEntradasLote;
    std::vector<Lancamento> lote = embaralhados(1, n);
    ASSERT_FALSE(std::is_sorted(lote.begin(), lote.end(),
                                [](const Lancamento &a, const Lancamento &b) { return a.data < b.data; }));
    mgr->LancarLote(lote);
    std::vector<Lancamento> umAUm = embaralhados(2, n);
    for (Lancamento &l : umAUm)
        mgr->Lancar(l);

    // The keys follow the order given, in both.
    for (std::size_t i = 0; i < lote.size(); ++i) {
        ASSERT_EQ(lote[i].chave, qint64(i) + 1);
        ASSERT_EQ(umAUm[i].chave, qint64(i) + 1);
    }
    const struct {
        const char *tabela;
        const char *ordem;
    } tabelas[] = {
        {"ZORV_EMPRESAS_TLAN", "BDCHAVE"},
        {"ZORV_EMPRESAS_TLCC", "BDCHAVE, BDDEBCRE, BDCODCENTRO, BDCODTPCC"},
        {"ZORV_SALDOS", "BDCODTPLA, BDCODTERCEIRO, BDANOMES, BDCONTABILIZACAO"},
        {"ZORV_SALDOS_ANO", "BDCODTPLA, BDCODTERCEIRO, BDANO, BDCONTABILIZACAO"},
        {"ZORV_SALDOS_CC", "BDCODTPLA, BDCODCENTRO, BDCODTPCC, BDANOMES, BDCONTABILIZACAO"},
    };
    for (const auto &t : tabelas) {
        SCOPED_TRACE(t.tabela);
        const QStringList emLote = linhas(t.tabela, 1, t.ordem);
        EXPECT_FALSE(emLote.isEmpty());
        EXPECT_EQ(emLote, linhas(t.tabela, 2, t.ordem));
    }
    // Each row's complement in its place: the batch's entry i holds
    // "Pedido i" under key i + 1.
    const QStringList compl1 = [&] {
        QStringList out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCOMPL FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 "
                                                        "ORDER BY BDCHAVE"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }();
    ASSERT_EQ(compl1.size(), n);
    EXPECT_EQ(compl1.at(0), QStringLiteral("Pedido 0000"));
    EXPECT_EQ(compl1.at(n - 1), QStringLiteral("Pedido %1").arg(n - 1, 4, 10, QLatin1Char('0')));
    expectBalancesMatchEntries(1);
    expectBalancesMatchEntries(2);
}

// Leaves the complement index has written out of its pending postings
// since it was made: the third number of its structure record (after a
// four-byte cookie, SQLite's varints).
qint64 folhasEscritas(Connection &c)
{
    const QByteArray b = Sql::scalar(c, QStringLiteral("SELECT block FROM ZORV_TLAN_TEXTO_data WHERE id = 10")).toByteArray();
    int i = 4;
    qint64 v = 0;
    for (int n = 0; n < 3; ++n) {
        v = 0;
        for (int k = 0; i < b.size(); ++k) {
            const auto byte = quint8(b.at(i++));
            if (k == 8) {
                v = (v << 8) | byte;
                break;
            }
            v = (v << 7) | (byte & 0x7f);
            if (!(byte & 0x80))
                break;
        }
    }
    return v;
}

// SQLite's complement index: what the batch indexed itself is found as the
// triggers of the single path index it, and was written in one go (an
// index fed keys lower than the last writes its postings out at each one,
// and merges them again later).
TEST_P(BatchOrder, TheBatchsComplementsAreFoundAndIndexedInOneGo)
{
    if (isPostgreSQL())
        GTEST_SKIP() << "the complement index of PostgreSQL is kept by the database itself";
    // A new file takes the page size bulk posting wants.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("PRAGMA page_size")).toInt(), 16384);
    const qint64 antes = folhasEscritas(conn());
    std::vector<Lancamento> lote = embaralhados(1);
    mgr->LancarLote(lote);
    // A thousand complements of eleven characters fill about ten leaves.
    EXPECT_LE(folhasEscritas(conn()) - antes, 40);
    std::vector<Lancamento> umAUm = embaralhados(2);
    for (std::size_t i = 0; i < 50; ++i)
        mgr->Lancar(umAUm[i]);

    const auto achados = [&](const QString &texto) {
        QStringList out;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT rowid >> 32, rowid & 4294967295 FROM ZORV_TLAN_TEXTO WHERE "
                                                "ZORV_TLAN_TEXTO MATCH ? ORDER BY rowid"),
                                 {QStringLiteral("\"%1\"").arg(texto)});
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
        return out;
    };
    EXPECT_EQ(achados(QStringLiteral("Pedido 0042")), (QStringList{QStringLiteral("1/43"), QStringLiteral("2/43")}));
    EXPECT_EQ(achados(QStringLiteral("Pedido 0999")), QStringList{QStringLiteral("1/1000")});
    EXPECT_EQ(achados(QStringLiteral("dido 07")).size(), 100);
}

} // namespace

ZORV_ON_EACH_BACKEND(BatchOrder);
