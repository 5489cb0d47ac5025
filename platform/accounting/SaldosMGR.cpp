/*
 * Keeps debit and credit sums per account, participant or cost centre, month and book, so that
 * balances are read without going through the entries. DeltaSaldos gathers the changes of entries
 * in memory and aplicar adds them to the monthly, yearly and cost-centre tables in one
 * transaction. The reading methods group those monthly rows into previous balance, debits and
 * credits, and derive the current balance from them. Verificar recomputes the sums from the
 * entries and lists what differs, and Reconstruir writes the recomputed values back. The rules for
 * null books, missing dates and account 0 must stay the same on the incremental and the
 * recomputing side.
 */
#include "platform/accounting/SaldosMGR.h"

#include "platform/accounting/CondicaoLivro.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/SqliteDireto.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Periods.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <tuple>
#include <unordered_set>

namespace zorv {

namespace {

// The order is a contract: key columns first, debit and credit last. chaveDe cuts the last two
// off, and the rows built by ordenadas are bound by position in this same order.
const QStringList &colunasSaldo()
{
    static const QStringList cols{QStringLiteral("BDCODEMP"),         QStringLiteral("BDCODTPLA"),
                                  QStringLiteral("BDCODTERCEIRO"),    QStringLiteral("BDANOMES"),
                                  QStringLiteral("BDCONTABILIZACAO"), QStringLiteral("BDVLRDEB"),
                                  QStringLiteral("BDVLRCRE")};
    return cols;
}

// Same contract with a key of six columns, cost centre and its item in place of the participant,
// which makes eight values a row against seven in ZORV_SALDOS.
const QStringList &colunasSaldoCC()
{
    static const QStringList cols{QStringLiteral("BDCODEMP"),    QStringLiteral("BDCODTPLA"), QStringLiteral("BDCODCENTRO"),
                                  QStringLiteral("BDCODTPCC"),   QStringLiteral("BDANOMES"),  QStringLiteral("BDCONTABILIZACAO"),
                                  QStringLiteral("BDVLRDEB"),    QStringLiteral("BDVLRCRE")};
    return cols;
}

// The key columns: all but the two sums.
QStringList chaveDe(const QStringList &cols) { return cols.mid(0, cols.size() - 2); }

// Upserts that add to the kept sums, and (for the repair) that replace them.
const QString &kUpsertSaldo()
{
    // The two sum columns are listed as the ones to accumulate: an existing key gets the change
    // added to what it holds, a new key starts with the change itself. Built once, at the first
    // call, after colunasSaldo has been built.
    static const QString sql = Dialect::upsert(UpsertSpec{QStringLiteral("ZORV_SALDOS"), colunasSaldo(), chaveDe(colunasSaldo()),
                                                          {QStringLiteral("BDVLRDEB"), QStringLiteral("BDVLRCRE")}, {}});
    return sql;
}

const QString &kUpsertSaldoCC()
{
    static const QString sql = Dialect::upsert(UpsertSpec{QStringLiteral("ZORV_SALDOS_CC"), colunasSaldoCC(),
                                                          chaveDe(colunasSaldoCC()),
                                                          {QStringLiteral("BDVLRDEB"), QStringLiteral("BDVLRCRE")}, {}});
    return sql;
}

const QString &kReplaceSaldo()
{
    // Without the accumulating columns the upsert overwrites the sums. Reconstruir depends on
    // that, because it writes whole totals and not changes.
    static const QString sql = Dialect::upsert(QStringLiteral("ZORV_SALDOS"), colunasSaldo(), chaveDe(colunasSaldo()));
    return sql;
}

const QString &kReplaceSaldoCC()
{
    static const QString sql = Dialect::upsert(QStringLiteral("ZORV_SALDOS_CC"), colunasSaldoCC(), chaveDe(colunasSaldoCC()));
    return sql;
}

// The yearly sums (ZORV_SALDOS_ANO): the same key with the year.
const QString &kUpsertSaldoAno()
{
    // BDANO stands where BDANOMES stands in ZORV_SALDOS, so aplicar can send yearly rows through
    // the same seven-value layout, with the year in the month's place.
    static const QString sql = Dialect::upsert(UpsertSpec{
        QStringLiteral("ZORV_SALDOS_ANO"),
        {QStringLiteral("BDCODEMP"), QStringLiteral("BDCODTPLA"), QStringLiteral("BDCODTERCEIRO"), QStringLiteral("BDANO"),
         QStringLiteral("BDCONTABILIZACAO"), QStringLiteral("BDVLRDEB"), QStringLiteral("BDVLRCRE")},
        {QStringLiteral("BDCODEMP"), QStringLiteral("BDCODTPLA"), QStringLiteral("BDCODTERCEIRO"), QStringLiteral("BDANO"),
         QStringLiteral("BDCONTABILIZACAO")},
        {QStringLiteral("BDVLRDEB"), QStringLiteral("BDVLRCRE")},
        {}});
    return sql;
}
const QString kApagaZeradoSaldoAno = QStringLiteral(
    "DELETE FROM ZORV_SALDOS_ANO WHERE BDCODEMP = ? AND BDCODTPLA = ? AND BDCODTERCEIRO = ? AND BDANO = ? "
    "AND BDCONTABILIZACAO = ? AND BDVLRDEB = 0 AND BDVLRCRE = 0");

// The parameters are the key columns in the order of colunasSaldo. The conditions on the two sums
// make the statement harmless for a row that still holds a value, so it can be run after an upsert
// without reading the row first.
const QString kApagaZeradoSaldo = QStringLiteral(
    "DELETE FROM ZORV_SALDOS WHERE BDCODEMP = ? AND BDCODTPLA = ? AND BDCODTERCEIRO = ? AND BDANOMES = ? "
    "AND BDCONTABILIZACAO = ? AND BDVLRDEB = 0 AND BDVLRCRE = 0");
const QString kApagaZeradoSaldoCC = QStringLiteral(
    "DELETE FROM ZORV_SALDOS_CC WHERE BDCODEMP = ? AND BDCODTPLA = ? AND BDCODCENTRO = ? AND BDCODTPCC = ? "
    "AND BDANOMES = ? AND BDCONTABILIZACAO = ? AND BDVLRDEB = 0 AND BDVLRCRE = 0");
// Removes the row whatever its sums are; used by the repair when the entries give nothing for the
// key.
const QString kApagaSaldo = QStringLiteral("DELETE FROM ZORV_SALDOS WHERE BDCODEMP = ? AND BDCODTPLA = ? AND BDCODTERCEIRO = ? "
                                           "AND BDANOMES = ? AND BDCONTABILIZACAO = ?");
const QString kApagaSaldoCC = QStringLiteral("DELETE FROM ZORV_SALDOS_CC WHERE BDCODEMP = ? AND BDCODTPLA = ? AND BDCODCENTRO = ? "
                                             "AND BDCODTPCC = ? AND BDANOMES = ? AND BDCONTABILIZACAO = ?");

// The order of the calls matters: mixing the same numbers in another order gives another hash, so
// an account and a participant with swapped codes do not collide by construction.
inline std::size_t mix(std::size_t h, qint64 v)
{
    // 64-bit mix of boost::hash_combine's shape.
    return h ^ (std::hash<qint64>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

QString valorTexto(Currency v)
{
    // Two places unless the value needs more, so a difference never hides.
    return v.raw() % 100 == 0 ? v.format(2) : v.format(4);
}

// The filter's months and companies, checked.
void checaFiltro(const FiltroSaldos &f)
{
    // The company check has to come before planoDoFiltro, which takes the first company of the
    // list when the filter names no chart.
    if (f.empresas.isEmpty())
        throw std::invalid_argument("Informe ao menos uma empresa para a consulta de saldos.");
    if (!isValidAnoMes(f.mesInicial) || !isValidAnoMes(f.mesFinal))
        throw std::invalid_argument("Período inválido na consulta de saldos: informe os meses no formato aaaamm.");
    if (f.mesInicial > f.mesFinal)
        throw std::invalid_argument("Período inválido na consulta de saldos: o mês inicial é posterior ao final.");
}

struct Conta {
    int codigo = 0;
    QString classificacao;
    QString nome;
    int tipo = 1;
    int grupo = 0;
    int nivel = 0;
};

// Loads the whole chart ordered by classification and then code. The sort is done here and not by
// the database, so the order follows the same QString comparison that naFaixa uses, whatever the
// collation of the server.
std::vector<Conta> lerPlano(Connection &c, int plano)
{
    std::vector<Conta> contas;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, BDGRUPOCTA, BDNIVEL FROM PLANOS_TPLA "
                                            "WHERE BDCODPLAPADRAO = ?"),
                             {plano});
    while (q.next()) {
        Conta ct;
        ct.codigo = q.value(0).toInt();
        // Trimmed because the classification is compared by prefix and looked up as a map key;
        // trailing blanks would detach an account from its parent.
        ct.classificacao = q.value(1).toString().trimmed();
        ct.nome = q.value(2).toString();
        ct.tipo = q.value(3).toInt();
        ct.grupo = q.value(4).toInt();
        // Without a stored level, the depth comes from the dots: "1.1.01" has two of them, so
        // level 3.
        ct.nivel = q.value(5).isNull() ? int(ct.classificacao.count(QLatin1Char('.'))) + 1 : q.value(5).toInt();
        contas.push_back(std::move(ct));
    }
    std::sort(contas.begin(), contas.end(), [](const Conta &a, const Conta &b) {
        return std::tie(a.classificacao, a.codigo) < std::tie(b.classificacao, b.codigo);
    });
    return contas;
}

// An empty bound is open. The final bound takes in everything below it: with a final "1.1",
// "1.1.05" sorts after it but starts with "1.1." and stays, while "1.10" and "1.2" are left out.
// The added dot is what tells "1.1.05" from "1.10".
bool naFaixa(const QString &classificacao, const FiltroSaldos &f)
{
    if (!f.classificacaoInicial.isEmpty() && classificacao < f.classificacaoInicial)
        return false;
    if (!f.classificacaoFinal.isEmpty() && classificacao > f.classificacaoFinal &&
        !classificacao.startsWith(f.classificacaoFinal + QLatin1Char('.')))
        return false;
    return true;
}

bool temFaixa(const FiltroSaldos &f) { return !f.classificacaoInicial.isEmpty() || !f.classificacaoFinal.isEmpty(); }

// A chart given in the filter wins; otherwise the first company's chart is used for all the
// companies, so their accounts are expected to share it. Call it after checaFiltro, since first()
// needs a non-empty list.
int planoDoFiltro(Connection &c, const FiltroSaldos &f)
{
    return f.plano > 0 ? f.plano : TSaldosContabeis::PlanoDaEmpresa(c, f.empresas.first());
}

// Previous balance, debits and credits of the period, summed over the kept
// rows of the companies, grouped by the columns given (validated names).
struct Soma {
    std::vector<int> chave;
    Currency anterior, debitos, creditos;
};

// One pass over the kept rows up to the final month gives all three sums. For months 202403 to
// 202405, a 202402 row with debit 100 and credit 30 adds 70 to anterior, while a 202404 row adds
// its two sides to debitos and creditos. Keys with no row up to the final month do not appear in
// the result.
std::vector<Soma> somar(Connection &c, const QString &tabela, const QStringList &grupo, const FiltroSaldos &f,
                        const QString &condicaoExtra = QString(), const QVariantList &paramsExtra = {})
{
    // The column names go into the statement as text, not as parameters, so each one passes
    // through the identifier check before the SQL is built.
    for (const QString &g : grupo)
        Dialect::identifier(g);
    // Parameters are positional and must be appended in the order their marks appear: three times
    // the initial month, the companies, the final month, then those of the book condition and last
    // those of condicaoExtra.
    QVariantList params{f.mesInicial, f.mesInicial, f.mesInicial};
    for (int e : f.empresas)
        params << e;
    params << f.mesFinal;
    // The casts bring the sums back as 64-bit integers, which is what Currency::fromRaw takes;
    // PostgreSQL would otherwise give a BIGINT sum as numeric.
    QString sql = QStringLiteral("SELECT %1, "
                                 "CAST(SUM(CASE WHEN BDANOMES < ? THEN BDVLRDEB - BDVLRCRE ELSE 0 END) AS BIGINT), "
                                 "CAST(SUM(CASE WHEN BDANOMES >= ? THEN BDVLRDEB ELSE 0 END) AS BIGINT), "
                                 "CAST(SUM(CASE WHEN BDANOMES >= ? THEN BDVLRCRE ELSE 0 END) AS BIGINT) "
                                 "FROM %2 WHERE BDCODEMP IN (%3) AND BDANOMES <= ?")
                      .arg(grupo.join(QLatin1String(", ")), Dialect::identifier(tabela), Sql::marcadores(int(f.empresas.size())));
    sql += condicaoLivroContabil(f.contabilizacao, QString(), params);
    sql += condicaoExtra;
    params += paramsExtra;
    sql += QStringLiteral(" GROUP BY ") + grupo.join(QLatin1String(", "));
    std::vector<Soma> out;
    QSqlQuery q = Sql::query(c, sql, params);
    const int n = int(grupo.size());
    while (q.next()) {
        Soma s;
        for (int i = 0; i < n; ++i)
            s.chave.push_back(q.value(i).toInt());
        s.anterior = Currency::fromRaw(q.value(n).toLongLong());
        s.debitos = Currency::fromRaw(q.value(n + 1).toLongLong());
        s.creditos = Currency::fromRaw(q.value(n + 2).toLongLong());
        out.push_back(std::move(s));
    }
    return out;
}

// Shared by the participant and the cost-centre listings. grupo must start with the account and go
// on with the participant, or with the centre and its item when porCentro is set, because the
// results are read back by position.
std::vector<SaldoDetalhe> detalhar(Connection &c, const FiltroSaldos &f, const QString &tabela, const QStringList &grupo,
                                   const QString &condicaoExtra, const QVariantList &paramsExtra, bool porCentro)
{
    checaFiltro(f);
    std::unordered_set<int> contasNaFaixa;
    // The chart is read only when a classification range was given, as the kept rows carry just
    // the account code. Accounts of tipo 0 are left out of the set.
    if (temFaixa(f)) {
        for (const Conta &ct : lerPlano(c, planoDoFiltro(c, f)))
            if (ct.tipo != 0 && naFaixa(ct.classificacao, f))
                contasNaFaixa.insert(ct.codigo);
    }
    std::vector<SaldoDetalhe> out;
    for (const Soma &s : somar(c, tabela, grupo, f, condicaoExtra, paramsExtra)) {
        // With a range, an account that the chart does not have is dropped too: it has no
        // classification to compare.
        if (temFaixa(f) && !contasNaFaixa.count(s.chave[0]))
            continue;
        SaldoDetalhe d;
        d.conta = s.chave[0];
        if (porCentro) {
            d.centro = s.chave[1];
            d.tpcc = s.chave[2];
        } else {
            d.terceiro = s.chave[1];
        }
        d.anterior = s.anterior;
        d.debitos = s.debitos;
        d.creditos = s.creditos;
        d.atual = s.anterior + s.debitos - s.creditos;
        out.push_back(d);
    }
    // The fields not in use are equal in all rows of one listing, so this single order serves both
    // kinds.
    std::sort(out.begin(), out.end(), [](const SaldoDetalhe &a, const SaldoDetalhe &b) {
        return std::tie(a.conta, a.terceiro, a.centro, a.tpcc) < std::tie(b.conta, b.terceiro, b.centro, b.tpcc);
    });
    return out;
}

template <typename Map, typename Key>
void acumula(Map &m, const Key &k, Currency d, Currency cr)
{
    // A key seen for the first time starts from a default MovimentoSaldo, and later ones add up.
    // Adding an entry and taking it back leaves a zero movement in the map, which ordenadas skips.
    MovimentoSaldo &mv = m[k];
    mv.debito += d;
    mv.credito += cr;
}

} // namespace

// An entry without a book is kept under -1, apart from book 0. The recomputing queries use
// COALESCE(BDCONTABILIZACAO, -1) for the same reason; if the two differed, Verificar would report
// every such entry.
int livroSaldo(const QVariant &bdcontabilizacao)
{
    return bdcontabilizacao.isNull() || !bdcontabilizacao.isValid() ? -1 : bdcontabilizacao.toInt();
}

// Covers the five fields of the key. The same function serves the yearly maps, where anoMes holds
// just the year.
std::size_t HashChaveSaldo::operator()(const ChaveSaldo &k) const noexcept
{
    std::size_t h = mix(0, k.empresa);
    h = mix(h, k.conta);
    h = mix(h, k.terceiro);
    h = mix(h, k.anoMes);
    return mix(h, k.contabilizacao);
}

std::size_t HashChaveSaldo::operator()(const ChaveSaldoCC &k) const noexcept
{
    std::size_t h = mix(0, k.empresa);
    h = mix(h, k.conta);
    h = mix(h, k.centro);
    h = mix(h, k.tpcc);
    h = mix(h, k.anoMes);
    return mix(h, k.contabilizacao);
}

// --- DeltaSaldos --------------------------------------------------------------------

int DeltaSaldos::mesDe(const QDate &d)
{
    // Remembers the month of the last day asked, since entries often come in runs of one date. The
    // flag is needed so that the first call cannot match the initial value of m_dia.
    const qint64 dia = d.toJulianDay();
    if (!m_temDia || dia != m_dia) {
        m_mes = anoMes(d);
        m_dia = dia;
        m_temDia = true;
    }
    return m_mes;
}

// Posts one entry to both its accounts: a value of 50 with debit account 10 and credit account 20
// adds 50 to the debits of 10 and 50 to the credits of 20. A negative sinal takes the same entry
// out, so an edit is the old image with -1 followed by the new one with +1.
void DeltaSaldos::addLancamento(const ImagemLancamento &l, int sinal)
{
    const int mes = mesDe(l.data);
    // Entries whose date gives no month are not kept, as CalcularSaldos leaves out those with a
    // null BDDATA.
    if (mes == 0)
        return;
    const Currency v = sinal < 0 ? -l.valor : l.valor;
    // Account 0 means that side is absent; a one-sided entry changes one row only.
    if (l.debito != 0)
        add(ChaveSaldo{l.empresa, l.debito, l.terceiroDebito, mes, l.contabilizacao}, v, Currency());
    if (l.credito != 0)
        add(ChaveSaldo{l.empresa, l.credito, l.terceiroCredito, mes, l.contabilizacao}, Currency(), v);
}

// The apportionment row brings centre, item and value, while account, date and book come from its
// entry. So when the entry's account, date or book changes, its apportionments have to be taken
// out with the old image and added with the new one.
void DeltaSaldos::addRateio(const ImagemLancamento &l, const ImagemRateio &r, int sinal)
{
    const int mes = mesDe(l.data);
    if (mes == 0 || (r.debCre != 0 && r.debCre != 1))
        return;
    // debCre 0 follows the entry's debit account and 1 its credit account; other values were
    // refused above, just as CalcularSaldosCC selects only 0 and 1.
    const int conta = r.debCre == 0 ? l.debito : l.credito;
    if (conta == 0)
        return;
    const Currency v = sinal < 0 ? -r.valor : r.valor;
    const ChaveSaldoCC k{l.empresa, conta, r.centro, r.tpcc, mes, l.contabilizacao};
    if (r.debCre == 0)
        add(k, v, Currency());
    else
        add(k, Currency(), v);
}

void DeltaSaldos::add(const ChaveSaldo &k, Currency debito, Currency credito) { acumula(m_saldos, k, debito, credito); }
void DeltaSaldos::add(const ChaveSaldoCC &k, Currency debito, Currency credito) { acumula(m_cc, k, debito, credito); }

void DeltaSaldos::clear()
{
    m_saldos.clear();
    m_cc.clear();
}

namespace {

// The kept rows a DeltaSaldos writes into one table: colunas integers each
// (the key, then the debit and credit changes), in key order.
struct LinhasSaldo {
    // Has to be set before size() is called, because size() divides by it.
    int colunas = 0;
    std::vector<qint64> valores;
    std::size_t size() const { return valores.size() / std::size_t(colunas); }
    const qint64 *linha(std::size_t i) const { return valores.data() + i * std::size_t(colunas); }
    // A negative change may leave the row at zero, to be removed.
    bool negativa(std::size_t i) const { return linha(i)[colunas - 2] < 0 || linha(i)[colunas - 1] < 0; }
};

// Turns a map into flat rows sorted by key. put writes the key fields into the array in the column
// order of the table. The sorted vector holds pointers to the movements inside m, which is valid
// because m is not changed meanwhile.
template <typename Key, typename Put>
LinhasSaldo ordenadas(const std::unordered_map<Key, MovimentoSaldo, HashChaveSaldo> &m, int colunas, Put put)
{
    // Unchanged keys write nothing.
    std::vector<std::pair<std::array<qint64, 6>, const MovimentoSaldo *>> v;
    v.reserve(m.size());
    for (const auto &[k, mv] : m) {
        if (mv.debito.isZero() && mv.credito.isZero())
            continue;
        // Six places fit the longest key. A seven-column row uses five of them and leaves the
        // sixth at zero, and only colunas - 2 are copied below.
        std::array<qint64, 6> chave{};
        put(k, chave);
        v.emplace_back(chave, &mv);
    }
    std::sort(v.begin(), v.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    LinhasSaldo out;
    out.colunas = colunas;
    out.valores.reserve(v.size() * std::size_t(colunas));
    for (const auto &[chave, mv] : v) {
        out.valores.insert(out.valores.end(), chave.begin(), chave.begin() + (colunas - 2));
        out.valores.push_back(mv->debito.raw());
        out.valores.push_back(mv->credito.raw());
    }
    return out;
}

// From this many rows SQLite takes them straight through its own interface,
// kMultiLinhas to an upsert: the rows of a large batch cost less than the
// statements around them otherwise. Fewer go through the cached statements.
constexpr std::size_t kDiretoSQLite = 64;
// With seven or eight columns this makes 224 or 256 parameters in one statement.
constexpr int kMultiLinhas = 32;

// Writes rows through SQLite's C interface on the connection's own handle, hence inside the
// transaction aplicar has open. It owns the statements it prepares and finalizes them on
// destruction, also when an exception leaves grava halfway; copying is barred so that none is
// finalized twice.
class UpsertDireto {
public:
    UpsertDireto(Connection &c, sqlite3 *h) : m_c(c), m_h(h) {}
    ~UpsertDireto()
    {
        for (sqlite3_stmt *s : m_stmts)
            sqlite3_finalize(s);
    }
    UpsertDireto(const UpsertDireto &) = delete;
    UpsertDireto &operator=(const UpsertDireto &) = delete;

    // Writes blocks of kMultiLinhas rows, then the rest one at a time, then removes the rows left
    // at zero. With 70 rows there are two blocks of 32 and six single upserts. Both loops share i,
    // so no row is sent twice; a repeated row would be added twice.
    void grava(const QString &upsert, const QString &apagaZerado, const LinhasSaldo &l)
    {
        const int cols = l.colunas;
        const std::size_t n = l.size();
        std::size_t i = 0;
        if (n >= std::size_t(kMultiLinhas)) {
            sqlite3_stmt *s = prepara(variasLinhas(upsert, kMultiLinhas));
            for (; n - i >= std::size_t(kMultiLinhas); i += kMultiLinhas) {
                const qint64 *v = l.linha(i);
                // SQLite numbers parameters from 1. The values of the block lie one row after
                // another, the same order as the marks in the repeated tuples.
                for (int k = 0; k < kMultiLinhas * cols; ++k)
                    sqlite3_bind_int64(s, k + 1, v[k]);
                executa(s, upsert);
            }
        }
        if (i < n) {
            sqlite3_stmt *s = prepara(upsert);
            for (; i < n; ++i) {
                const qint64 *v = l.linha(i);
                for (int k = 0; k < cols; ++k)
                    sqlite3_bind_int64(s, k + 1, v[k]);
                executa(s, upsert);
            }
        }
        // Each key once per table: its removal may wait for the other upserts.
        sqlite3_stmt *zero = nullptr;
        // The removal goes through all rows again and binds only the key, the first cols - 2
        // values. The statement itself checks for zero, so a row that merely decreased stays.
        for (std::size_t r = 0; r < n; ++r) {
            if (!l.negativa(r))
                continue;
            if (!zero)
                zero = prepara(apagaZerado);
            const qint64 *v = l.linha(r);
            for (int k = 0; k < cols - 2; ++k)
                sqlite3_bind_int64(zero, k + 1, v[k]);
            executa(zero, apagaZerado);
        }
    }

private:
    // The upsert of one row as the same upsert of so many rows.
    static QString variasLinhas(const QString &um, int linhas)
    {
        // Relies on the shape of the upsert text: the first ")" after "VALUES (" has to close the
        // tuple, so the tuple may hold only plain marks. Any other shape throws before something
        // is written.
        const qsizetype v = um.indexOf(QLatin1String("VALUES ("));
        const qsizetype fim = um.indexOf(QLatin1Char(')'), v);
        if (v < 0 || fim < 0)
            throw EDatabase(QStringLiteral("Comando de saldos inesperado: %1").arg(um));
        // v + 7 is the position of the opening parenthesis, and the length runs through the
        // closing one. "VALUES (?, ?)" gives "(?, ?)", and whatever follows the tuple, such as the
        // conflict clause, is put back once after the last copy.
        const QString tupla = um.mid(v + 7, fim - v - 6);
        QString sql = um.left(v + 7);
        for (int r = 0; r < linhas; ++r)
            sql += (r ? QStringLiteral(", ") : QString()) + tupla;
        return sql + um.mid(fim + 1);
    }
    sqlite3_stmt *prepara(const QString &sql)
    {
        // Stored right after preparation, so the destructor finalizes it whatever happens later.
        sqlite3_stmt *s = SqliteDireto::prepara(m_c, m_h, sql, false);
        m_stmts.push_back(s);
        return s;
    }
    void executa(sqlite3_stmt *s, const QString &sql) { SqliteDireto::executa(m_c, m_h, s, sql); }

    Connection &m_c;
    sqlite3 *m_h;
    std::vector<sqlite3_stmt *> m_stmts;
};

// Writes the rows through the connection's cached statements.
void gravaPorComando(Connection &c, const QString &upsert, const QString &apagaZerado, const LinhasSaldo &l)
{
    // One statement per row, and unlike UpsertDireto the removal follows its own upsert at once.
    // Both orders give the same result because a key occurs once in l.
    const int cols = l.colunas;
    Sql::Statement &up = Sql::prepared(c, upsert);
    Sql::Statement *zero = nullptr;
    QVariantList vals;
    for (std::size_t r = 0; r < l.size(); ++r) {
        const qint64 *v = l.linha(r);
        vals.clear();
        for (int k = 0; k < cols; ++k)
            vals << v[k];
        up.exec(vals);
        if (l.negativa(r)) {
            if (!zero)
                zero = &Sql::prepared(c, apagaZerado);
            // Cuts the two changes off and leaves the key, which is all the removal takes.
            vals.resize(cols - 2);
            zero->exec(vals);
        }
    }
}

} // namespace

// Adds the gathered changes to the three tables in one transaction, so months and years cannot
// drift apart if a write fails. It does not clear the object: applying it a second time adds the
// same changes again, so call clear() before reusing it. Returns the monthly and cost-centre rows
// written; the yearly ones are not counted.
int DeltaSaldos::aplicar(Connection &c) const
{
    if (empty())
        return 0;
    // Each table's rows in the order of its key, so consecutive upserts
    // touch the same pages of it.
    const auto chave = [](const ChaveSaldo &k, std::array<qint64, 6> &a) {
        // Same order as colunasSaldo; the last place is filler that ordenadas never copies for
        // seven columns.
        a = {k.empresa, k.conta, k.terceiro, k.anoMes, k.contabilizacao, 0};
    };
    const LinhasSaldo saldos = ordenadas(m_saldos, 7, chave);
    LinhasSaldo anos;
    {
        // The same changes folded per year.
        std::unordered_map<ChaveSaldo, MovimentoSaldo, HashChaveSaldo> porAno;
        // Folded from the raw monthly map: 202403 and 202411 both go to 2024. Changes that cancel
        // out within a year, such as +50 in one month and -50 in another, leave no yearly row to
        // write, though both months are written.
        for (const auto &[k, mv] : m_saldos) {
            ChaveSaldo a = k;
            a.anoMes = k.anoMes / 100;
            acumula(porAno, a, mv.debito, mv.credito);
        }
        anos = ordenadas(porAno, 7, chave);
    }
    const LinhasSaldo cc = ordenadas(m_cc, 8, [](const ChaveSaldoCC &k, std::array<qint64, 6> &a) {
        a = {k.empresa, k.conta, k.centro, k.tpcc, k.anoMes, k.contabilizacao};
    });

    Transaction tx(c);
    // The three tables count together for the limit. A null handle, as with few rows or a
    // connection that gives none, leads to the cached statements.
    sqlite3 *h = saldos.size() + anos.size() + cc.size() >= kDiretoSQLite ? c.sqliteHandle() : nullptr;
    if (h) {
        // Lives only in this block, so its statements are finalized before the commit.
        UpsertDireto d(c, h);
        d.grava(kUpsertSaldo(), kApagaZeradoSaldo, saldos);
        d.grava(kUpsertSaldoAno(), kApagaZeradoSaldoAno, anos);
        d.grava(kUpsertSaldoCC(), kApagaZeradoSaldoCC, cc);
    } else {
        gravaPorComando(c, kUpsertSaldo(), kApagaZeradoSaldo, saldos);
        gravaPorComando(c, kUpsertSaldoAno(), kApagaZeradoSaldoAno, anos);
        gravaPorComando(c, kUpsertSaldoCC(), kApagaZeradoSaldoCC, cc);
    }
    tx.commit();
    return int(saldos.size() + cc.size());
}

// --- reading --------------------------------------------------------------------------

int TSaldosContabeis::PlanoDaEmpresa(Connection &c, int empresa)
{
    // A null or missing value becomes 0, which callers can test as "no chart".
    return Sql::scalar(c, QStringLiteral("SELECT BDCODPLAPADRAO FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa}).toInt();
}

// Lists the accounts of a chart with their balances. The rows are collected by position in the
// sorted chart, analytic accounts are then added to their parents, and only at the end are the
// filters applied. The output keeps the classification order, with unknown accounts last.
std::vector<SaldoConta> TSaldosContabeis::SaldosPeriodo(Connection &c, const FiltroSaldos &f)
{
    checaFiltro(f);
    const std::vector<Conta> plano = lerPlano(c, planoDoFiltro(c, f));
    std::unordered_map<int, std::size_t> porCodigo;
    porCodigo.reserve(plano.size());
    for (std::size_t i = 0; i < plano.size(); ++i)
        porCodigo.emplace(plano[i].codigo, i);

    std::vector<SaldoConta> saldos(plano.size());
    // Marks accounts with a kept row up to the final month, even if the period itself moved
    // nothing. An account that only carries a previous balance is therefore listed without
    // semMovimento.
    std::vector<bool> temMovimento(plano.size(), false);
    for (std::size_t i = 0; i < plano.size(); ++i) {
        const Conta &ct = plano[i];
        SaldoConta &s = saldos[i];
        s.conta = ct.codigo;
        s.classificacao = ct.classificacao;
        s.nome = ct.nome;
        s.tipo = ct.tipo;
        s.grupo = ct.grupo;
        s.nivel = ct.nivel;
    }
    // Kept rows of accounts the chart does not have (the chart changed
    // under the entries) still show, after the chart's accounts.
    std::vector<SaldoConta> foraDoPlano;
    for (const Soma &so : somar(c, QStringLiteral("ZORV_SALDOS"), {QStringLiteral("BDCODTPLA")}, f)) {
        const auto it = porCodigo.find(so.chave[0]);
        SaldoConta *s = nullptr;
        if (it == porCodigo.end()) {
            foraDoPlano.emplace_back();
            // This pointer is good for the current turn only, as the next emplace_back may move
            // the elements. saldos was sized beforehand and does not move.
            s = &foraDoPlano.back();
            s->conta = so.chave[0];
            s->nome = QStringLiteral("(conta não cadastrada no plano)");
        } else {
            s = &saldos[it->second];
            temMovimento[it->second] = true;
        }
        s->anterior += so.anterior;
        s->debitos += so.debitos;
        s->creditos += so.creditos;
    }

    // Synthetic accounts total the analytic accounts under them, found by
    // classification: the parent of "1.1.01.001" is "1.1.01", and so on up.
    std::unordered_map<QString, std::size_t> sinteticas;
    if (f.sinteticas) {
        for (std::size_t i = 0; i < plano.size(); ++i)
            if (plano[i].tipo == 0)
                sinteticas.emplace(plano[i].classificacao, i);
        // Only analytic accounts with movement are carried up, and each goes to all its ancestors
        // directly. Adding parents to grandparents as well would count the same amounts twice.
        for (std::size_t i = 0; i < plano.size(); ++i) {
            if (plano[i].tipo == 0 || !temMovimento[i])
                continue;
            QString cl = plano[i].classificacao;
            for (qsizetype p = cl.lastIndexOf(QLatin1Char('.')); p > 0; p = cl.lastIndexOf(QLatin1Char('.'))) {
                cl.truncate(p);
                const auto it = sinteticas.find(cl);
                // A level missing from the chart is skipped, but those above it still get the
                // amounts. The text was already shortened, so the loop moves on.
                if (it == sinteticas.end())
                    continue;
                SaldoConta &t = saldos[it->second];
                t.anterior += saldos[i].anterior;
                t.debitos += saldos[i].debitos;
                t.creditos += saldos[i].creditos;
                temMovimento[it->second] = true;
            }
        }
    }

    std::vector<SaldoConta> out;
    out.reserve(plano.size());
    for (std::size_t i = 0; i < plano.size(); ++i) {
        if (plano[i].tipo == 0 && !f.sinteticas)
            continue;
        if (!temMovimento[i] && !f.semMovimento)
            continue;
        // Applied after the totals, so a synthetic account shows its full sum even if part of it
        // is outside the range. With a final "1.1.01", "1.1" is listed and still includes
        // "1.1.02".
        if (!naFaixa(plano[i].classificacao, f))
            continue;
        SaldoConta s = saldos[i];
        s.atual = s.anterior + s.debitos - s.creditos;
        out.push_back(std::move(s));
    }
    // Accounts outside the chart have no classification, so they can only be shown when no range
    // was asked.
    if (!temFaixa(f)) {
        std::sort(foraDoPlano.begin(), foraDoPlano.end(), [](const SaldoConta &a, const SaldoConta &b) { return a.conta < b.conta; });
        for (SaldoConta &s : foraDoPlano) {
            s.atual = s.anterior + s.debitos - s.creditos;
            out.push_back(std::move(s));
        }
    }
    return out;
}

std::vector<SaldoDetalhe> TSaldosContabeis::SaldosPorParticipante(Connection &c, const FiltroSaldos &f)
{
    return detalhar(c, f, QStringLiteral("ZORV_SALDOS"), {QStringLiteral("BDCODTPLA"), QStringLiteral("BDCODTERCEIRO")}, QString(),
                    {}, false);
}

// planoCentros restricts the listing to one BDCODCENTRO; zero or less takes all of them. The
// condition travels with its parameter, which somar appends after its own.
std::vector<SaldoDetalhe> TSaldosContabeis::SaldosPorCentroCusto(Connection &c, const FiltroSaldos &f, int planoCentros)
{
    QString extra;
    QVariantList params;
    if (planoCentros > 0) {
        extra = QStringLiteral(" AND BDCODCENTRO = ?");
        params << planoCentros;
    }
    return detalhar(c, f, QStringLiteral("ZORV_SALDOS_CC"),
                    {QStringLiteral("BDCODTPLA"), QStringLiteral("BDCODCENTRO"), QStringLiteral("BDCODTPCC")}, extra, params, true);
}

// --- verify and rebuild -----------------------------------------------------------------

std::unordered_map<ChaveSaldo, MovimentoSaldo, HashChaveSaldo> TSaldosContabeis::CalcularSaldos(Connection &c, int empresa)
{
    // Recomputes from the entries what DeltaSaldos would have kept. Each entry is read twice, once
    // as its debit account and once as its credit account, and the grouping joins both. Account 0
    // and null dates are left out, a null participant counts as 0 and a null book as -1; these
    // must match addLancamento and livroSaldo.
    const Dialect d = c.dialect();
    const QString mes = d.yearMonth(QStringLiteral("BDDATA"));
    const QString sql =
        QStringLiteral("SELECT CONTA, TERCEIRO, ANOMES, LIVRO, CAST(SUM(DEB) AS BIGINT), CAST(SUM(CRE) AS BIGINT) FROM ("
                       " SELECT BDDEBITO AS CONTA, COALESCE(BDCODTERCEIROD, 0) AS TERCEIRO, %1 AS ANOMES,"
                       " COALESCE(BDCONTABILIZACAO, -1) AS LIVRO, BDVALOR AS DEB, CAST(0 AS BIGINT) AS CRE"
                       " FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDDEBITO <> 0 AND BDDATA IS NOT NULL"
                       " UNION ALL"
                       " SELECT BDCREDITO, COALESCE(BDCODTERCEIROC, 0), %1, COALESCE(BDCONTABILIZACAO, -1),"
                       " CAST(0 AS BIGINT), BDVALOR"
                       " FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCREDITO <> 0 AND BDDATA IS NOT NULL"
                       ") X GROUP BY CONTA, TERCEIRO, ANOMES, LIVRO")
            .arg(mes);
    std::unordered_map<ChaveSaldo, MovimentoSaldo, HashChaveSaldo> out;
    QSqlQuery q = Sql::query(c, sql, {empresa, empresa});
    while (q.next()) {
        const ChaveSaldo k{empresa, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()};
        acumula(out, k, Currency::fromRaw(q.value(4).toLongLong()), Currency::fromRaw(q.value(5).toLongLong()));
    }
    return out;
}

// The counterpart of addRateio: the account comes from the entry side that BDDEBCRE points to, and
// the value from the apportionment. Because of the inner join, apportionments without an entry
// count for nothing. Account 0 is filtered outside, after the CASE has chosen the side.
std::unordered_map<ChaveSaldoCC, MovimentoSaldo, HashChaveSaldo> TSaldosContabeis::CalcularSaldosCC(Connection &c, int empresa)
{
    const Dialect d = c.dialect();
    const QString sql =
        QStringLiteral("SELECT CONTA, CENTRO, TPCC, ANOMES, LIVRO, CAST(SUM(DEB) AS BIGINT), CAST(SUM(CRE) AS BIGINT) FROM ("
                       " SELECT CASE WHEN C.BDDEBCRE = 0 THEN L.BDDEBITO ELSE L.BDCREDITO END AS CONTA,"
                       " C.BDCODCENTRO AS CENTRO, C.BDCODTPCC AS TPCC, %1 AS ANOMES,"
                       " COALESCE(L.BDCONTABILIZACAO, -1) AS LIVRO,"
                       " CASE WHEN C.BDDEBCRE = 0 THEN C.BDVALOR ELSE 0 END AS DEB,"
                       " CASE WHEN C.BDDEBCRE = 1 THEN C.BDVALOR ELSE 0 END AS CRE"
                       " FROM ZORV_EMPRESAS_TLCC C"
                       " JOIN ZORV_EMPRESAS_TLAN L ON L.BDCODEMP = C.BDCODEMP AND L.BDCHAVE = C.BDCHAVE"
                       " WHERE C.BDCODEMP = ? AND C.BDDEBCRE IN (0, 1) AND L.BDDATA IS NOT NULL"
                       ") X WHERE CONTA <> 0 GROUP BY CONTA, CENTRO, TPCC, ANOMES, LIVRO")
            .arg(d.yearMonth(QStringLiteral("L.BDDATA")));
    std::unordered_map<ChaveSaldoCC, MovimentoSaldo, HashChaveSaldo> out;
    QSqlQuery q = Sql::query(c, sql, {empresa});
    while (q.next()) {
        const ChaveSaldoCC k{empresa, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                             q.value(4).toInt()};
        acumula(out, k, Currency::fromRaw(q.value(5).toLongLong()), Currency::fromRaw(q.value(6).toLongLong()));
    }
    return out;
}

// Returns the kept rows in the same map type as CalcularSaldos, so that compara can match them key
// by key.
std::unordered_map<ChaveSaldo, MovimentoSaldo, HashChaveSaldo> TSaldosContabeis::LerSaldos(Connection &c, int empresa)
{
    std::unordered_map<ChaveSaldo, MovimentoSaldo, HashChaveSaldo> out;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTPLA, BDCODTERCEIRO, BDANOMES, BDCONTABILIZACAO, BDVLRDEB, BDVLRCRE "
                                            "FROM ZORV_SALDOS WHERE BDCODEMP = ?"),
                             {empresa});
    while (q.next()) {
        const ChaveSaldo k{empresa, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()};
        acumula(out, k, Currency::fromRaw(q.value(4).toLongLong()), Currency::fromRaw(q.value(5).toLongLong()));
    }
    return out;
}

// The year is stored in the anoMes field of the key, so 2024 stands where a month would be 202403.
// These keys may only be compared with others folded by year.
std::unordered_map<ChaveSaldo, MovimentoSaldo, HashChaveSaldo> TSaldosContabeis::LerSaldosAno(Connection &c, int empresa)
{
    std::unordered_map<ChaveSaldo, MovimentoSaldo, HashChaveSaldo> out;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTPLA, BDCODTERCEIRO, BDANO, BDCONTABILIZACAO, BDVLRDEB, BDVLRCRE "
                                            "FROM ZORV_SALDOS_ANO WHERE BDCODEMP = ?"),
                             {empresa});
    while (q.next()) {
        const ChaveSaldo k{empresa, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()};
        acumula(out, k, Currency::fromRaw(q.value(4).toLongLong()), Currency::fromRaw(q.value(5).toLongLong()));
    }
    return out;
}

std::unordered_map<ChaveSaldoCC, MovimentoSaldo, HashChaveSaldo> TSaldosContabeis::LerSaldosCC(Connection &c, int empresa)
{
    std::unordered_map<ChaveSaldoCC, MovimentoSaldo, HashChaveSaldo> out;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTPLA, BDCODCENTRO, BDCODTPCC, BDANOMES, BDCONTABILIZACAO, BDVLRDEB, "
                                            "BDVLRCRE FROM ZORV_SALDOS_CC WHERE BDCODEMP = ?"),
                             {empresa});
    while (q.next()) {
        const ChaveSaldoCC k{empresa, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                             q.value(4).toInt()};
        acumula(out, k, Currency::fromRaw(q.value(5).toLongLong()), Currency::fromRaw(q.value(6).toLongLong()));
    }
    return out;
}

namespace {

bool iguais(const MovimentoSaldo &a, const MovimentoSaldo &b) { return a.debito == b.debito && a.credito == b.credito; }

// Compares in both directions: first each computed key against the kept one, then the kept keys
// that were not computed. A missing row equals a row of zeros, so neither an absent zero nor a
// leftover zero row is reported. fill copies the key into the difference, as each table has its
// own key fields.
template <typename Map, typename Fill>
void compara(const Map &mantidos, const Map &calculados, std::vector<DiferencaSaldo> &out, Fill fill)
{
    for (const auto &[k, calc] : calculados) {
        const auto it = mantidos.find(k);
        const MovimentoSaldo mant = it == mantidos.end() ? MovimentoSaldo{} : it->second;
        if (!iguais(mant, calc)) {
            DiferencaSaldo d;
            fill(d, k);
            d.mantido = mant;
            d.calculado = calc;
            out.push_back(d);
        }
    }
    for (const auto &[k, mant] : mantidos) {
        if (calculados.count(k) || iguais(mant, MovimentoSaldo{}))
            continue;
        DiferencaSaldo d;
        fill(d, k);
        // calculado keeps its default of zero, which tells Reconstruir to delete the row.
        d.mantido = mant;
        out.push_back(d);
    }
}

} // namespace

// Checks months, then years, then cost centres, all against the entries. The order matters: the
// yearly step looks at out while it holds only monthly differences, to avoid reporting the same
// cause twice.
std::vector<DiferencaSaldo> TSaldosContabeis::Verificar(Connection &c, int empresa)
{
    // The kept balances and the entries as of one moment: another user
    // posting meanwhile commits both or neither into what is read here.
    Transaction tx(c, Transaction::Kind::ReadSnapshot);
    std::vector<DiferencaSaldo> out;
    const auto calculados = CalcularSaldos(c, empresa);
    compara(LerSaldos(c, empresa), calculados, out, [](DiferencaSaldo &d, const ChaveSaldo &k) {
        d.empresa = k.empresa;
        d.conta = k.conta;
        d.terceiro = k.terceiro;
        d.anoMes = k.anoMes;
        d.contabilizacao = k.contabilizacao;
    });
    // The yearly sums against the entries' years. A year whose months
    // already differ is reported by its months (the repair rewrites its
    // yearly row from them).
    {
        // Built from the computed months and not from the kept ones, so a yearly row is checked
        // against the entries themselves.
        std::unordered_map<ChaveSaldo, MovimentoSaldo, HashChaveSaldo> anos;
        for (const auto &[k, mv] : calculados) {
            ChaveSaldo a = k;
            a.anoMes = k.anoMes / 100;
            acumula(anos, a, mv.debito, mv.credito);
        }
        std::unordered_set<ChaveSaldo, HashChaveSaldo> jaDiferentes;
        // A wrong 202403 marks 2024 for that account, participant and book, and the yearly
        // difference with the same key is then left out below.
        for (const DiferencaSaldo &d : out)
            jaDiferentes.insert(ChaveSaldo{d.empresa, d.conta, d.terceiro, d.anoMes / 100, d.contabilizacao});
        std::vector<DiferencaSaldo> anuais;
        compara(LerSaldosAno(c, empresa), anos, anuais, [](DiferencaSaldo &d, const ChaveSaldo &k) {
            d.anual = true;
            d.empresa = k.empresa;
            d.conta = k.conta;
            d.terceiro = k.terceiro;
            d.anoMes = k.anoMes;
            d.contabilizacao = k.contabilizacao;
        });
        for (const DiferencaSaldo &d : anuais)
            if (!jaDiferentes.count(ChaveSaldo{d.empresa, d.conta, d.terceiro, d.anoMes, d.contabilizacao}))
                out.push_back(d);
    }
    compara(LerSaldosCC(c, empresa), CalcularSaldosCC(c, empresa), out, [](DiferencaSaldo &d, const ChaveSaldoCC &k) {
        d.centroCusto = true;
        d.empresa = k.empresa;
        d.conta = k.conta;
        d.centro = k.centro;
        d.tpcc = k.tpcc;
        d.anoMes = k.anoMes;
        d.contabilizacao = k.contabilizacao;
    });
    tx.commit();
    // Monthly account differences come first, then the yearly ones and then cost centres, since
    // false sorts before true. It also makes the report repeatable, as the maps have no fixed
    // order.
    std::sort(out.begin(), out.end(), [](const DiferencaSaldo &a, const DiferencaSaldo &b) {
        return std::tie(a.centroCusto, a.anual, a.conta, a.terceiro, a.centro, a.tpcc, a.anoMes, a.contabilizacao) <
               std::tie(b.centroCusto, b.anual, b.conta, b.terceiro, b.centro, b.tpcc, b.anoMes, b.contabilizacao);
    });
    return out;
}

// Yearly differences have their own text because anoMes holds a year there, which is not a valid
// month to format.
QString DiferencaSaldo::texto() const
{
    if (anual)
        return QStringLiteral("Conta %1, participante %2, ano %3 (soma anual), contabilização %4: mantido D %5 C %6; "
                              "calculado D %7 C %8")
            .arg(conta)
            .arg(terceiro)
            .arg(anoMes)
            .arg(contabilizacao)
            .arg(valorTexto(mantido.debito), valorTexto(mantido.credito), valorTexto(calculado.debito),
                 valorTexto(calculado.credito));
    // A kept row may have a month that is no valid yyyymm; its bare number is shown so the row can
    // still be found.
    const QString mes = isValidAnoMes(anoMes) ? refComBarras(anoMes) : QString::number(anoMes);
    const QString onde = centroCusto ? QStringLiteral("centro de custo %1/%2").arg(centro).arg(tpcc)
                                     : QStringLiteral("participante %1").arg(terceiro);
    return QStringLiteral("Conta %1, %2, mês %3, contabilização %4: mantido D %5 C %6; calculado D %7 C %8")
        .arg(conta)
        .arg(onde, mes)
        .arg(contabilizacao)
        .arg(valorTexto(mantido.debito), valorTexto(mantido.credito), valorTexto(calculado.debito),
             valorTexto(calculado.credito));
}

QStringList TSaldosContabeis::VerificarTexto(Connection &c, int empresa)
{
    return TextoVerificacao(empresa, Verificar(c, empresa));
}

// Kept apart from Verificar so that a list already obtained can be worded without reading the
// database again. An empty list gives one line saying the balances agree, so the result is never
// empty.
QStringList TSaldosContabeis::TextoVerificacao(int empresa, const std::vector<DiferencaSaldo> &diferencas)
{
    QStringList out;
    for (const DiferencaSaldo &d : diferencas)
        out << d.texto();
    if (out.isEmpty())
        out << QStringLiteral("Saldos da empresa %1 conferem com os lançamentos.").arg(empresa);
    return out;
}

// Repairs only what Verificar reports, reading and writing inside the same transaction. Returns
// how many differences were found, with the yearly ones counted, so 0 means nothing was written.
int TSaldosContabeis::Reconstruir(Connection &c, int empresa)
{
    Transaction tx(c);
    // The sums written below replace the kept ones, so no other writer may
    // move a kept balance between the reading and the writing. SQLite's
    // writing transaction already holds the database. On PostgreSQL the
    // lock waits for the writers that changed kept balances to end (their
    // entries are then read here) and holds back the others until this one
    // ends (their entries are not read here, and their changes add up on
    // top of the repaired sums). Readers are not held back.
    if (c.kind() == DatabaseKind::PostgreSQL)
        Sql::exec(c, QStringLiteral("LOCK TABLE ZORV_SALDOS, ZORV_SALDOS_CC, ZORV_SALDOS_ANO IN SHARE ROW EXCLUSIVE MODE"));
    const std::vector<DiferencaSaldo> difs = Verificar(c, empresa);
    bool anos = false;
    for (const DiferencaSaldo &d : difs) {
        // Wrong months mean the yearly sums have to be redone too, even though Verificar leaves
        // their yearly difference out. Cost-centre differences alone do not touch the years, which
        // are built from ZORV_SALDOS.
        if (d.anual || !d.centroCusto)
            anos = true;
        if (d.anual)
            continue;
        // A key whose computed sums are both zero is deleted instead of stored as zeros, in line
        // with the removal done by aplicar.
        const bool zero = d.calculado.debito.isZero() && d.calculado.credito.isZero();
        if (d.centroCusto) {
            const QVariantList k{d.empresa, d.conta, d.centro, d.tpcc, d.anoMes, d.contabilizacao};
            if (zero)
                Sql::prepared(c, kApagaSaldoCC).exec(k);
            else
                Sql::prepared(c, kReplaceSaldoCC()).exec(k + QVariantList{d.calculado.debito.raw(), d.calculado.credito.raw()});
        } else {
            const QVariantList k{d.empresa, d.conta, d.terceiro, d.anoMes, d.contabilizacao};
            if (zero)
                Sql::prepared(c, kApagaSaldo).exec(k);
            else
                Sql::prepared(c, kReplaceSaldo()).exec(k + QVariantList{d.calculado.debito.raw(), d.calculado.credito.raw()});
        }
    }
    if (anos) {
        // The company's yearly sums again from its (now right) months.
        Sql::exec(c, QStringLiteral("DELETE FROM ZORV_SALDOS_ANO WHERE BDCODEMP = ?"), {empresa});
        // Runs after the loop because it reads the months corrected there. BDANOMES / 100 drops
        // the month, 202403 becoming 2024. Years whose two sums are zero get no row, while equal
        // debits and credits, say 80 and 80, are still kept.
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_SALDOS_ANO (BDCODEMP, BDCODTPLA, BDCODTERCEIRO, BDANO, BDCONTABILIZACAO, "
                                 "BDVLRDEB, BDVLRCRE) SELECT BDCODEMP, BDCODTPLA, BDCODTERCEIRO, BDANOMES / 100, "
                                 "BDCONTABILIZACAO, SUM(BDVLRDEB), SUM(BDVLRCRE) FROM ZORV_SALDOS WHERE BDCODEMP = ? "
                                 "GROUP BY BDCODEMP, BDCODTPLA, BDCODTERCEIRO, BDANOMES / 100, BDCONTABILIZACAO "
                                 "HAVING SUM(BDVLRDEB) <> 0 OR SUM(BDVLRCRE) <> 0"),
                  {empresa});
    }
    tx.commit();
    return int(difs.size());
}

} // namespace zorv
