// The entry query's search of a text inside the complement: through the
// text indexes (SQLite's trigram index kept by triggers, PostgreSQL's
// pg_trgm) it must find exactly what the plain row-by-row comparison finds,
// whichever path wrote, altered or deleted the entries.

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/accounting/TZORV_EMPRESAS_TLAN_COMPLMGR.h"
#include "platform/db/Dialect.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <set>

using namespace zorv;
using namespace zorv::test;

namespace {

class BuscaComplemento : public EntriesTest {
protected:
    // The keys the plain comparison finds: what the search has always meant
    // (SQLite's LIKE folds the case of ASCII letters only, PostgreSQL's ILIKE
    // every letter), on the row's column or on the long complement.
    std::set<qint64> esperado(const QString &texto)
    {
        const QString t = texto.trimmed();
        QString padrao;
        for (const QChar ch : t) {
            if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
                padrao += QLatin1Char('\\');
            padrao += ch;
        }
        padrao = QStringLiteral("%") + padrao + QStringLiteral("%");
        const QString op = conn().kind() == DatabaseKind::PostgreSQL ? QStringLiteral("ILIKE") : QStringLiteral("LIKE");
        QString sql = QStringLiteral("SELECT LAN.BDCHAVE FROM ZORV_EMPRESAS_TLAN LAN WHERE LAN.BDCODEMP = 1 AND "
                                     "LAN.BDDATA BETWEEN ? AND ?");
        QVariantList params{Dialect::dateValue(QDate(2024, 1, 1)), Dialect::dateValue(QDate(2024, 12, 31))};
        if (!t.isEmpty()) {
            sql += QStringLiteral(" AND (LAN.BDCOMPL %1 ? ESCAPE '\\' OR (COALESCE(LAN.BDCOMPL, '') = '' AND EXISTS "
                                  "(SELECT 1 FROM ZORV_EMPRESAS_TLAN_COMPL S WHERE S.BDCODEMP = LAN.BDCODEMP AND "
                                  "S.BDCHAVE = LAN.BDCHAVE AND S.BDCOMPL %1 ? ESCAPE '\\')))")
                       .arg(op);
            params << padrao << padrao;
        }
        std::set<qint64> out;
        QSqlQuery q = Sql::query(conn(), sql, params);
        while (q.next())
            out.insert(q.value(0).toLongLong());
        return out;
    }

    // The keys the entry query's statement finds for the text over 2024.
    std::set<qint64> encontrado(const QString &texto, QString *sql = nullptr)
    {
        TFiltroLancamentoMGR &f = mgr->FFiltroLancamento;
        f.Clear();
        f.SetEmpresas(QStringLiteral("1"));
        f.FDataLanInicial = QDate(2024, 1, 1);
        f.FDataLanFinal = QDate(2024, 12, 31);
        f.FComplemento = texto;
        const TComandoSql cmd = mgr->getFiltroLancamentoFast(false, true, false, false);
        if (sql)
            *sql = cmd.sql();
        std::set<qint64> out;
        QSqlQuery q = Sql::query(conn(), cmd.sql(), cmd.params);
        const int chave = q.record().indexOf(QStringLiteral("BDCHAVE"));
        while (q.next())
            out.insert(q.value(chave).toLongLong());
        return out;
    }

    qint64 lanca(const QString &complemento, const QDate &data = QDate(2024, 3, 10))
    {
        Lancamento l = entry(1, data, kCaixa, kVendas, "10,00");
        l.complemento = complemento;
        return mgr->Lancar(l);
    }

    // Entries by the single path (triggers) and by a batch large enough to
    // index its complements itself; then an alteration and a deletion.
    void povoa()
    {
        for (const char *t : {"Lançamento de venda", "LANÇAMENTO EM CAIXA", "lancamento sem acento", "Desconto de 50% no aluguel",
                              "Conta a_b especial", "Conta axb especial", "Texto com \"aspas\" duplas", "ab", "Água e luz",
                              "água e luz", "barra \\ invertida"})
            lanca(QString::fromUtf8(t));
        lanca(QString());
        lanca(QStringLiteral("Complemento longo ") + QString(C_TAMANHO_COMPL_LANCAMENTO, QLatin1Char('x')) +
              QStringLiteral(" fim do texto"));
        lanca(QStringLiteral("Lançamento de 2023"), QDate(2023, 12, 31));

        std::vector<Lancamento> lote;
        for (int i = 1; i <= 1200; ++i) {
            Lancamento l = entry(1, QDate(2024, 1, 1).addDays(i % 366), i % 2 ? kBanco : kAluguel, kFornecedores, "1,00");
            l.complemento = i % 100 == 0 ? QStringLiteral("Lote especial %1 ação").arg(i) : QStringLiteral("Lote %1").arg(i);
            if (i == 7)
                l.complemento.clear();
            if (i == 8)
                l.complemento = QStringLiteral("Lote longo ") + QString(C_TAMANHO_COMPL_LANCAMENTO, QLatin1Char('y'));
            lote.push_back(l);
        }
        mgr->LancarLote(lote);
        // A batch whose keys rise with its dates (the rows' write order), as
        // a migration's do.
        std::vector<Lancamento> emOrdem;
        for (int i = 1; i <= 1000; ++i) {
            Lancamento l = entry(1, QDate(2024, 1, 1).addDays(i / 3), kBanco, kFornecedores, "2,00");
            l.complemento = QStringLiteral("Ordem %1").arg(i);
            emOrdem.push_back(l);
        }
        mgr->LancarLote(emOrdem);

        // The alteration moves the entry from one text to another; the
        // deleted entry's text must not come back.
        std::optional<Lancamento> alterado = mgr->Ler(1, lanca(QStringLiteral("Texto antigo do alterado")));
        ASSERT_TRUE(alterado);
        alterado->complemento = QStringLiteral("Texto novo do alterado");
        mgr->Alterar(*alterado);
        mgr->Excluir(1, lanca(QStringLiteral("Texto do excluído")));
        std::optional<Lancamento> loteAlterado = mgr->Ler(1, lote[40].chave);
        ASSERT_TRUE(loteAlterado);
        loteAlterado->complemento = QStringLiteral("Trocado depois do lote");
        mgr->Alterar(*loteAlterado);
        mgr->Excluir(1, lote[41].chave);
    }
};

TEST_P(BuscaComplemento, FindsExactlyWhatThePlainComparisonFinds)
{
    ASSERT_NO_FATAL_FAILURE(povoa());
    const struct {
        const char *texto;
        bool temResultado; // a case that finds nothing proves little
    } casos[] = {
        {"lançamento", true},         {"LANÇAMENTO", true},        {"Lançamento", true},        {"lanÇamento", true},
        {"ancamento", true},          {"ANÇA", true},              {"água", true},              {"ÁGUA", true},
        {"50%", true},                {"%", true},                 {"0% n", true},              {"a_b", true},
        {"_", true},                 {"\"aspas\"", true},         {"\"", true},                {"ab", true},
        {"a", true},                  {"çã", true},               {"lote 1", true},            {"Lote 120", true},
        {"especial 1200 ação", true}, {"longo", true},             {"fim do texto", true},      {"xxxxxxxx", true},
        {"yyy", true},                {"  venda  ", true},         {"", true},                  {"inexistente", false},
        {"texto novo do alterado", true}, {"texto antigo", false}, {"do excluído", false},      {"Lote 42", true},
        {"Trocado depois", true},     {"Lote 41", true},           {"\\ inv", true},            {"2023", false},
        {"ordem 1", true},            {"Ordem 1000", true},
    };
    for (const auto &c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        QString sql;
        const std::set<qint64> achou = encontrado(texto, &sql);
        EXPECT_EQ(achou, esperado(texto)) << c.texto;
        EXPECT_EQ(!achou.empty(), c.temResultado) << c.texto;
        // Three characters or more go through the text index.
        const bool indexado = texto.trimmed().toUcs4().size() >= 3;
        const QString indice = isPostgreSQL() ? QStringLiteral("ZORV_EMPRESAS_TLAN T") : QStringLiteral("ZORV_TLAN_TEXTO");
        EXPECT_EQ(sql.contains(indice), indexado) << c.texto;
    }
    // The batch left the triggers as they were.
    if (!isPostgreSQL()) {
        EXPECT_EQ(count(QStringLiteral("sqlite_master"), QStringLiteral("type = 'trigger' AND name LIKE 'TG_TLAN_TEXTO%'")), 3);
    }
}

TEST_P(BuscaComplemento, AFailedBatchLeavesNeitherEntriesNorIndexNorTriggersChanged)
{
    const qint64 existente = lanca(QStringLiteral("Primeiro lançamento"));
    std::vector<Lancamento> lote;
    for (int i = 1; i <= 1100; ++i) {
        Lancamento l = entry(1, QDate(2024, 5, 1), kBanco, kFornecedores, "1,00");
        l.complemento = QStringLiteral("Lote falho %1").arg(i);
        lote.push_back(l);
    }
    // The last entry takes a key that exists: the batch fails at its end.
    lote.back().chave = existente;
    EXPECT_ANY_THROW(mgr->LancarLote(lote));
    EXPECT_TRUE(encontrado(QStringLiteral("Lote falho")).empty());
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 1);
    if (!isPostgreSQL()) {
        EXPECT_EQ(count(QStringLiteral("sqlite_master"), QStringLiteral("type = 'trigger' AND name LIKE 'TG_TLAN_TEXTO%'")), 3);
        EXPECT_EQ(count(QStringLiteral("ZORV_TLAN_TEXTO"), QStringLiteral("ZORV_TLAN_TEXTO MATCH '\"falho\"'")), 0);
    }
    // Entries posted afterwards are found through the index again.
    const qint64 depois = lanca(QStringLiteral("Depois da falha"));
    EXPECT_EQ(encontrado(QStringLiteral("da falha")), std::set<qint64>{depois});
}

ZORV_ON_EACH_BACKEND(BuscaComplemento);

} // namespace
