// A large batch goes in through statements of many rows (entries, splits,
// kept balances) and indexes its complements itself, with the index's
// options raised for the while. What it leaves must be every row as given,
// and a failure at any of those steps must leave nothing of it: rows,
// balances, the complement index, its options and its triggers.

#include "EntriesFixture.h"

#include "platform/accounting/TZORV_EMPRESAS_TLAN_COMPLMGR.h"

#include <map>

using namespace zorv;
using namespace zorv::test;

namespace {

constexpr int kEntradas = 1000;

class LoteGrandeEscrita : public EntriesTest {
protected:
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }

    // Two years, three books, several accounts and participants, and
    // splits on both sides of one entry in three: hundreds of kept keys of
    // each kind and a number of splits no statement size divides.
    static std::vector<Lancamento> lote(int empresa, int n = kEntradas)
    {
        std::vector<Lancamento> out;
        const int debitos[] = {kCaixa, kBanco, kClientes, kAluguel, kSalarios};
        const int creditos[] = {kVendas, kFornecedores, kBanco};
        for (int i = 0; i < n; ++i) {
            Lancamento l;
            l.empresa = empresa;
            l.data = QDate(2023, 1, 1).addDays((i * 37) % 730);
            l.debito = debitos[i % 5];
            l.credito = creditos[i % 3];
            if (l.debito == l.credito)
                l.credito = kVendas;
            if (l.debito == kClientes)
                l.terceiroDebito = 1 + i % 4;
            l.valor = Currency::fromCents(100 + (i * 7919) % 99900);
            l.contabilizacao = i % 3;
            // About a hundred bytes each: enough for the index's options to be raised.
            l.complemento = QStringLiteral("Lote grande %1 — ").arg(i, 4, 10, QLatin1Char('0')) + QString(80, QLatin1Char('x'));
            if (i % 3 == 0)
                l.rateios = {{0, 0, 10, Currency::fromCents(l.valor.raw() / 200), 25.0},
                             {0, 0, 11, l.valor - Currency::fromCents(l.valor.raw() / 200), 75.0},
                             {1, 0, 11, l.valor, 100.0}};
            out.push_back(l);
        }
        return out;
    }

    QStringList rateios(int empresa)
    {
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCHAVE, BDDEBCRE, BDCODCENTRO, BDCODTPCC, BDVALOR, BDPERCENTUAL FROM "
                                                "ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? ORDER BY BDCHAVE, BDDEBCRE, BDCODTPCC"),
                                 {empresa});
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1/%2/%3/%4/%5/%6")
                       .arg(q.value(0).toLongLong())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toInt())
                       .arg(q.value(3).toInt())
                       .arg(Currency::fromRaw(q.value(4).toLongLong()).toString())
                       .arg(q.value(5).toDouble());
        return out;
    }
    static QStringList rateiosDe(const std::vector<Lancamento> &ls)
    {
        // By key, side and centre, as the query above orders them.
        std::map<std::tuple<qint64, int, int>, QString> m;
        for (const Lancamento &l : ls)
            for (const RateioCentroCusto &r : l.rateios)
                m[{l.chave, r.debCre, r.tpcc}] = QStringLiteral("%1/%2/%3/%4/%5/%6")
                                                     .arg(l.chave)
                                                     .arg(r.debCre)
                                                     .arg(kPlanoCC)
                                                     .arg(r.tpcc)
                                                     .arg(r.valor.toString())
                                                     .arg(r.percentual);
        QStringList out;
        for (const auto &[k, v] : m)
            out << v;
        return out;
    }

    // The complement index's options and triggers (SQLite).
    QStringList estadoIndice()
    {
        QStringList out;
        if (isPostgreSQL())
            return out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT k, v FROM ZORV_TLAN_TEXTO_config ORDER BY k"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        QSqlQuery t = Sql::query(conn(), QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND "
                                                        "name GLOB 'TG_TLAN_TEXTO_*' ORDER BY name"));
        while (t.next())
            out << t.value(0).toString() + QLatin1Char(':') + t.value(1).toString();
        return out;
    }
    qint64 achados(const QString &texto)
    {
        if (isPostgreSQL())
            return count(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCOMPL LIKE ?"),
                         {QLatin1Char('%') + texto + QLatin1Char('%')});
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_TLAN_TEXTO WHERE ZORV_TLAN_TEXTO MATCH ?"),
                           {QStringLiteral("\"%1\"").arg(texto)})
            .toLongLong();
    }
};

TEST_P(LoteGrandeEscrita, SplitsAndBalancesOfALargeBatchAndOfItsDeletion)
{
    std::vector<Lancamento> ls = lote(1);
    const ResultadoLote r = mgr->LancarLote(ls);
    ASSERT_EQ(r.lancamentos, kEntradas);
    ASSERT_EQ(r.rateios, 1002);
    EXPECT_EQ(rateios(1), rateiosDe(ls));
    // Far more keys of each kind than one statement of the balances holds.
    EXPECT_GT(count(QStringLiteral("ZORV_SALDOS"), QStringLiteral("BDCODEMP = 1")), 200);
    EXPECT_GT(count(QStringLiteral("ZORV_SALDOS_CC"), QStringLiteral("BDCODEMP = 1")), 200);
    expectBalancesMatchEntries(1);
    EXPECT_EQ(achados(QStringLiteral("Lote grande 0999")), 1);

    // Taking them all out again leaves no kept row behind, not even zeros.
    std::vector<std::pair<int, qint64>> chaves;
    for (const Lancamento &l : ls)
        chaves.emplace_back(1, l.chave);
    mgr->ExcluirLote(chaves);
    for (const char *t : {"ZORV_SALDOS", "ZORV_SALDOS_ANO", "ZORV_SALDOS_CC", "ZORV_EMPRESAS_TLCC"})
        EXPECT_EQ(count(QString::fromLatin1(t), QStringLiteral("BDCODEMP = 1")), 0) << t;
}

TEST_P(LoteGrandeEscrita, AFailureAtAnyStepLeavesNothingOfTheBatch)
{
    // One entry already there, indexed by the triggers.
    Lancamento antes = entry(1, QDate(2023, 5, 2), kCaixa, kVendas, "10,00");
    antes.complemento = QStringLiteral("Já estava");
    antes.rateios = {{0, 0, 10, R("10,00"), 100}};
    mgr->Lancar(antes);
    // The batch writes its rows by date: its first split goes in one of the
    // statements of many rows, its last one among the rest, one by one.
    enum Onde { PrimeiroRateio, UltimoRateio, Saldos };
    const struct {
        const char *caso;
        Onde onde;
    } casos[] = {
        {"a split in a statement of many rows", PrimeiroRateio},
        {"the last split, written by itself", UltimoRateio},
        {"the kept balances, after the complements went in", Saldos},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        const bool falhaNosSaldos = caso.onde == Saldos;
        if (falhaNosSaldos && isPostgreSQL())
            continue; // the refusing trigger below is SQLite's
        const QStringList indice = estadoIndice();
        const QString saldos = snapshot();
        const qint64 lancamentos = count(QStringLiteral("ZORV_EMPRESAS_TLAN"));
        const qint64 rateiosAntes = count(QStringLiteral("ZORV_EMPRESAS_TLCC"));
        std::vector<Lancamento> ls = lote(1);
        if (!falhaNosSaldos) {
            // A side no table takes, on the split written first or last.
            Lancamento *alvo = nullptr;
            for (Lancamento &l : ls)
                if (!l.rateios.empty() &&
                    (!alvo || (caso.onde == PrimeiroRateio ? l.data < alvo->data : l.data >= alvo->data)))
                    alvo = &l;
            (caso.onde == PrimeiroRateio ? alvo->rateios.front() : alvo->rateios.back()).debCre = 2;
        }
        if (falhaNosSaldos)
            Sql::exec(conn(), QStringLiteral("CREATE TRIGGER TG_TESTE_FALHA BEFORE INSERT ON ZORV_SALDOS_CC "
                                             "BEGIN SELECT RAISE(ABORT, 'recusado pelo teste'); END"));
        OpcoesLote op;
        op.validar = false; // the invalid side reaches the table
        EXPECT_THROW(mgr->LancarLote(ls, op), EDatabase);
        if (falhaNosSaldos)
            Sql::exec(conn(), QStringLiteral("DROP TRIGGER TG_TESTE_FALHA"));

        EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), lancamentos);
        EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLCC")), rateiosAntes);
        EXPECT_EQ(snapshot(), saldos);
        EXPECT_EQ(estadoIndice(), indice);
        EXPECT_EQ(achados(QStringLiteral("Lote grande")), 0);
        EXPECT_EQ(achados(QStringLiteral("Já estava")), 1);
    }
    // The connection takes the same batch, right, afterwards.
    std::vector<Lancamento> ls = lote(1);
    mgr->LancarLote(ls);
    EXPECT_EQ(rateios(1).size(), 1003);
    EXPECT_EQ(achados(QStringLiteral("Lote grande")), kEntradas);
    expectBalancesMatchEntries(1);
}

// Texts of every width go into the rows of a large batch byte for byte as
// the single path writes them (through the driver), and are found alike.
TEST_P(LoteGrandeEscrita, TextsOfALargeBatchAreWrittenAsTheSinglePathWritesThem)
{
    const QString textos[] = {
        QStringLiteral("Pedido simples"),
        QString::fromUtf8("Migração de teste: ação, média, pé"),
        QString::fromUtf8("Preço 10 € — 3 × 4 ≠ 11"),
        QString::fromUtf8("Emoji 😀 no meio"),
        QString(QChar(0xD800)) + QStringLiteral(" meio par solto ") + QString(QChar(0xDC00)), // 4: see below
        QString(C_TAMANHO_COMPL_LANCAMENTO, QChar(0x00E7)),     // the longest the row takes
        QString(C_TAMANHO_COMPL_LANCAMENTO + 1, QLatin1Char('y')), // to its own table
        QString(),
    };
    const int n = int(std::size(textos));
    std::vector<Lancamento> ls = lote(1);
    for (int i = 0; i < kEntradas; ++i) {
        ls[std::size_t(i)].complemento = textos[i % n];
        ls[std::size_t(i)].documento = i % 2 ? textos[i % n].left(20) : QString();
    }
    mgr->LancarLote(ls);
    for (int i = 0; i < n; ++i) {
        Lancamento l = ls[std::size_t(i)];
        l.empresa = 2;
        l.chave = 0;
        mgr->Lancar(l);
    }
    const auto linha = [&](int empresa, qint64 chave) {
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT CAST(BDCOMPL AS %1), CAST(BDDCTO AS %1), BDDATA FROM ZORV_EMPRESAS_TLAN "
                                                "WHERE BDCODEMP = ? AND BDCHAVE = ?")
                                     .arg(isPostgreSQL() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")),
                                 {empresa, chave});
        EXPECT_TRUE(q.next());
        return QStringList{q.value(0).isNull() ? QStringLiteral("<nulo>") : QString::fromLatin1(q.value(0).toByteArray().toHex()),
                           q.value(1).isNull() ? QStringLiteral("<nulo>") : QString::fromLatin1(q.value(1).toByteArray().toHex()),
                           q.value(2).toString()};
    };
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const QString &t = textos[i];
        // What the batch writes: the text as Qt's UTF-8 has it.
        const bool naLinha = !t.isEmpty() && t.size() <= C_TAMANHO_COMPL_LANCAMENTO;
        EXPECT_EQ(linha(1, i + 1).first(), naLinha ? QString::fromLatin1(t.toUtf8().toHex()) : QStringLiteral("<nulo>"));
        // The same as the entry posted by itself (key i + 1 of company 2),
        // but for unpaired surrogates, which the driver hands SQLite as
        // UTF-16 and SQLite writes in a way of its own.
        if (i != 4) {
            EXPECT_EQ(linha(1, i + 1), linha(2, i + 1));
        }
    }
    // Entries 2, 2 + n, ... of the batch, and the one posted by itself.
    EXPECT_EQ(achados(QString::fromUtf8("Preço 10 €")), (kEntradas - 2 + n - 1) / n + 1);
}

// The index's option for gathering postings is raised only for the batch:
// afterwards the option is as it was, set or not, and the index is sound.
TEST_P(LoteGrandeEscrita, TheComplementIndexKeepsItsOptions)
{
    if (isPostgreSQL())
        GTEST_SKIP() << "the complement index of PostgreSQL is kept by the database itself";
    for (const qint64 definido : {qint64(0), qint64(2097152)}) {
        SCOPED_TRACE(definido);
        if (definido)
            Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TLAN_TEXTO (ZORV_TLAN_TEXTO, rank) VALUES ('hashsize', ?)"),
                      {definido});
        const QStringList indice = estadoIndice();
        std::vector<Lancamento> ls = lote(definido ? 2 : 1);
        mgr->LancarLote(ls);
        EXPECT_EQ(estadoIndice(), indice);
        EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_TLAN_TEXTO_config WHERE k = 'hashsize'"))
                      .toInt(),
                  definido ? 1 : 0);
        EXPECT_NO_THROW(Sql::exec(
            conn(), QStringLiteral("INSERT INTO ZORV_TLAN_TEXTO (ZORV_TLAN_TEXTO, rank) VALUES ('integrity-check', 0)")));
    }
    EXPECT_EQ(achados(QStringLiteral("Lote grande 0042")), 2);
}

} // namespace

ZORV_ON_EACH_BACKEND(LoteGrandeEscrita);
