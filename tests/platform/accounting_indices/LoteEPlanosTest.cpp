// Bulk posting in any order keeps the balances and the keys; the queries
// of the ledger, the entry query, the trial balance and the kept-balance
// check reach the entries through an index, never by reading the whole
// table (SQLite, whose plans do not depend on statistics).

#include "tests/platform/accounting_entries/EntriesFixture.h"
#include "tests/support/ComandosSqlite.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/Dialect.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <random>

using namespace zorv;
using namespace zorv::test;

namespace {

// Posts a shuffled batch for two companies and checks its keys, rows and balances, then inspects
// the SQLite plans of the report queries. The plan check has two stages: the reports run while
// ComandosSqlite records the connection's statements, then the recorded SELECTs that name the
// entries table are explained. apelidos links the two, giving the names under which a plan line
// can mention that table. The recorder must exist before the reports run.
class LoteEPlanos : public EntriesTest {};

TEST_P(LoteEPlanos, ShuffledBatchKeepsBalancesAndKeysInTheOrderGiven)
{
    // The fixed seed makes a failing batch come back the same on the next run with the same
    // standard library.
    std::mt19937 rng(20240611);
    const int contas[] = {kCaixa, kBanco, kClientes, kFornecedores, kVendas, kAluguel, kSalarios};
    // Both bounds are inclusive: 0 to 6 fits the seven accounts, and day 1095 after 2023-01-01 is
    // 2025-12-31, so the dates span three whole years.
    std::uniform_int_distribution<int> conta(0, 6), dia(0, 3 * 365), livro(0, 2), centavos(1, 500000);
    std::vector<Lancamento> lote;
    for (int i = 0; i < 2500; ++i) {
        const int emp = 1 + i % 2;
        int d = contas[conta(rng)], c = contas[conta(rng)];
        while (c == d)
            c = contas[conta(rng)];
        Lancamento l = entry(emp, QDate(2023, 1, 1).addDays(dia(rng)), d, c, "0,01", livro(rng));
        // Replaces the "0,01" given to entry with 1,01 to 5.001,00, so the 0,50 split below never
        // exceeds its entry.
        l.valor = Currency::fromCents(centavos(rng) + 100);
        if (d == kClientes)
            l.terceiroDebito = 1 + i % 3;
        if (i % 7 == 0)
            l.rateios.push_back({0, kPlanoCC, 10 + i % 2, Currency::fromCents(50), 0});
        l.complemento = QStringLiteral("Embaralhado %1").arg(i);
        lote.push_back(l);
    }
    // Dates in no order at all, companies interleaved.
    std::shuffle(lote.begin(), lote.end(), rng);
    const ResultadoLote r = mgr->LancarLote(lote);
    EXPECT_EQ(r.lancamentos, 2500);

    // Keys: consecutive per company in the order the entries were given,
    // whatever order the rows were written in.
    std::map<int, qint64> anterior;
    // LancarLote fills chave in the caller's vector, which is what is read here. The first entry
    // of a company only seeds anterior; if it got key 8, that company's next must have 9, however
    // many entries of the other lie between.
    for (const Lancamento &l : lote) {
        const auto it = anterior.find(l.empresa);
        if (it != anterior.end()) {
            EXPECT_EQ(l.chave, it->second + 1);
        }
        anterior[l.empresa] = l.chave;
        // The complement carries the number i, unique in the batch, so a key attached to another
        // entry's row shows up here.
        const std::optional<Lancamento> lido = mgr->Ler(l.empresa, l.chave);
        ASSERT_TRUE(lido);
        EXPECT_EQ(lido->data, l.data);
        EXPECT_EQ(lido->complemento, l.complemento);
    }
    expectBalancesMatchEntries(1);
    expectBalancesMatchEntries(2);
}

// The aliases of ZORV_EMPRESAS_TLAN in a statement (the name itself when it
// has none).
QStringList apelidos(const QString &sql)
{
    // The underscore is a word character, so the closing \b keeps ZORV_EMPRESAS_TLAN_COMPL from
    // matching.
    static const QRegularExpression re(QStringLiteral("\\bZORV_EMPRESAS_TLAN\\b(?:\\s+(?:AS\\s+)?(\\w+))?"),
                                       QRegularExpression::CaseInsensitiveOption);
    // Without an alias the pattern captures the next word: "ZORV_EMPRESAS_TLAN WHERE" yields
    // WHERE, which must count as no alias.
    static const QStringList palavras{QStringLiteral("WHERE"), QStringLiteral("JOIN"),  QStringLiteral("LEFT"),
                                      QStringLiteral("INNER"), QStringLiteral("ON"),    QStringLiteral("GROUP"),
                                      QStringLiteral("ORDER"), QStringLiteral("UNION"), QStringLiteral("SET"),
                                      QStringLiteral("LIMIT"), QStringLiteral("CROSS")};
    QStringList out;
    for (auto it = re.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString a = m.captured(1);
        out << (a.isEmpty() || palavras.contains(a.toUpper()) ? QStringLiteral("ZORV_EMPRESAS_TLAN") : a);
    }
    return out;
}

TEST_P(LoteEPlanos, KeyQueriesReachTheEntriesThroughAnIndex)
{
    if (isPostgreSQL())
        GTEST_SKIP() << "PostgreSQL chooses by the size of the tables, which here are tiny";
    Connection &c = conn();
    std::vector<Lancamento> lote;
    for (int i = 0; i < 40; ++i) {
        // Days stop at 28, so the date is valid in February too.
        Lancamento l = entry(1, QDate(2024, 1 + i % 12, 1 + i % 28), i % 2 ? kCaixa : kBanco, kVendas, "5,00", i % 3);
        l.tipoLancamento = i % 10 == 0 ? 10 : 1;
        lote.push_back(l);
    }
    mgr->LancarLote(lote);

    ComandosSqlite g(c);
    ASSERT_TRUE(g.ativo());
    {
        TContasPlanosMGR razao(nullptr, QString(), QString());
        razao.SetConnection(&c);
        RazaoParametros p;
        p.empresas = QStringLiteral("1");
        p.empresa = 1;
        p.contaInicial = kCaixa;
        p.contaFinal = kBanco;
        p.dataInicial = QDate(2024, 3, 1);
        p.dataFinal = QDate(2024, 3, 31);
        p.contabilizacao = 1;
        razao.getRazao(nullptr, p);

        BalanceteParametros b;
        b.empresas = QStringLiteral("1");
        b.empresa = 1;
        b.dataInicial = QDate(2024, 1, 1);
        b.dataFinal = QDate(2024, 12, 31);
        b.contabilizacao = 1;
        b.consideraZeramento = false;
        b.dataUltimoLancamento = true;
        razao.getBalancete(nullptr, b);
        // This period cuts July and September, where sums of whole months cannot be enough.
        b.dataInicial = QDate(2024, 7, 15);
        b.dataFinal = QDate(2024, 9, 10);
        razao.getBalancete(nullptr, b);
    }
    // No text, one too short for the three-character text index, and one long enough for it.
    for (const char *texto : {"", "Te", "Teste"}) {
        TFiltroLancamentoMGR &f = mgr->FFiltroLancamento;
        f.Clear();
        f.SetEmpresas(QStringLiteral("1"));
        f.FReferencia = 202403;
        f.FComplemento = QString::fromUtf8(texto);
        const TComandoSql cmd = mgr->getFiltroLancamentoFast(true, false, true, false);
        QSqlQuery q = Sql::query(c, cmd.sql(), cmd.params);
        while (q.next()) {
        }
    }
    TSaldosContabeis::Verificar(c, 1);

    int lidos = 0;
    for (const QString &sql : g.comandos) {
        const QStringList nomes = apelidos(sql);
        // Writes and statements on other tables are passed over; lidos counts the rest, so the
        // test cannot pass by examining nothing.
        if (nomes.isEmpty() || !sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            continue;
        ++lidos;
        QSqlQuery q = Sql::query(c, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        QStringList plano;
        // Column 3 of EXPLAIN QUERY PLAN is the step's description.
        while (q.next())
            plano << q.value(3).toString();
        // "SCAN LAN USING INDEX ..." fails as well, since it still walks every entry; only SEARCH
        // steps pass. The space after the name keeps alias L from matching "SCAN LAN".
        for (const QString &linha : plano)
            for (const QString &a : nomes)
                EXPECT_FALSE(linha == QStringLiteral("SCAN ") + a || linha.startsWith(QStringLiteral("SCAN ") + a + QLatin1Char(' ')))
                    << "leitura da tabela inteira:\n" << sql.toStdString() << "\n" << plano.join(QLatin1Char('\n')).toStdString();
    }
    // The ledger, two trial balances, three entry lists and the check.
    EXPECT_GE(lidos, 7);
}

ZORV_ON_EACH_BACKEND(LoteEPlanos);

} // namespace
