/*
 * Reads the journal of a period for the report and delivers it row by row, merging two sorted
 * streams: single entries, and entries of the grouped types summed per day, account and side. Each
 * stream is a CursorAvante, which buffers one block at a time; a third one runs beside the entries
 * and supplies their cost-centre splits. FonteDiario::next() opens the cursors when needed, asks
 * the merge for a row and closes everything at the end. The three selects share one filter and
 * matching sort orders, and both the merge and the split lookup depend on that agreement. Names of
 * accounts, histories, participants, centres and companies come from tables loaded into memory
 * once per object.
 */
#include "platform/accounting/RelatorioDiario.h"

#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/SqliteCursor.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

#include <atomic>
#include <deque>
#include <map>

namespace zorv {

// --- the forward cursor ----------------------------------------------------------------------

struct CursorAvante::Impl {
    // Held by reference, so the connection has to outlive the cursor.
    Connection &c;
    Monta monta;
    std::vector<int> chave;
    std::vector<FieldType> tipos;
    int bloco = 2000;
    std::unique_ptr<SqliteCursor> lite;
    std::vector<QVariant> ultima;   // PostgreSQL: the last row read
    // On SQLite this means the statement has been started; on PostgreSQL, that a first block was
    // asked for, so the next one continues after ultima.
    bool aberto = false;
    // Nothing is left to fetch, though linhas may still hold rows that were not consumed yet.
    bool fim = false;
    // Rows fetched and not yet consumed; the front one is the current row.
    std::deque<std::vector<QVariant>> linhas;
    // Scratch buffer for the SQLite fetch, emptied before each block and then moved into linhas.
    std::vector<std::vector<QVariant>> lidas;

    Impl(Connection &c_) : c(c_) {}
};

namespace {

// Brings a PostgreSQL value to the form its declared field type calls for. Currency columns are
// read as whole raw units, not as decimals, and a null stays an invalid QVariant instead of
// turning into 0 or an empty text.
QVariant diarioValorPg(FieldType tipo, const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    switch (tipo) {
    case FieldType::Integer: return v.toLongLong();
    case FieldType::Currency: return QVariant::fromValue(Currency::fromRaw(v.toLongLong()));
    case FieldType::Date: return Dialect::toDate(v);
    default: return v.toString();
    }
}

} // namespace

CursorAvante::CursorAvante(Connection &c, Monta monta, std::vector<int> chave, std::vector<FieldType> tipos, int bloco)
    : d(std::make_unique<Impl>(c))
{
    d->monta = std::move(monta);
    d->chave = std::move(chave);
    d->tipos = std::move(tipos);
    // At least one row per block keeps the end test n < bloco working: with 0, an empty fetch
    // would compare 0 < 0 and the end would not be recorded.
    d->bloco = std::max(1, bloco);
}

CursorAvante::~CursorAvante() { fecha(); }

// Leaves the cursor in the ended state rather than the initial one: with fim set, a later atual()
// gives null and does not run the statement again.
void CursorAvante::fecha()
{
    d->lite.reset();
    d->linhas.clear();
    d->fim = true;
    d->aberto = true;
}

// Appends one block to linhas and detects the end by a block shorter than asked for. With bloco
// 2000 and exactly 4000 rows, two full blocks arrive and a third, empty one sets fim.
void CursorAvante::busca()
{
    if (d->fim)
        return;
    if (d->c.kind() == DatabaseKind::SQLite) {
        // SQLite needs one statement for the whole read, so monta is called once without a last
        // row and the open cursor keeps the position between blocks.
        if (!d->aberto) {
            auto [sql, params] = d->monta(nullptr);
            d->lite = std::make_unique<SqliteCursor>(d->c, sql, params);
            d->aberto = true;
        }
        d->lidas.clear();
        const int n = d->lite->fetch(d->tipos, d->bloco, d->lidas);
        for (auto &l : d->lidas)
            d->linhas.push_back(std::move(l));
        // A short block is the last one; the statement is released right away instead of waiting
        // for the owner to close the cursor.
        if (n < d->bloco) {
            d->lite.reset();
            d->fim = true;
        }
        return;
    }
    // PostgreSQL: the next block after the last row read, bound.
    auto [sql, params] = d->monta(d->aberto ? &d->ultima : nullptr);
    // Set after monta has chosen its starting point. From here on ultima is filled whenever
    // another block can follow, since an empty first block also sets fim.
    d->aberto = true;
    // The limit is appended to the text, so the statement from monta has to end with its ORDER BY
    // and carry no limit of its own.
    QSqlQuery q = Sql::query(d->c, sql + QStringLiteral(" LIMIT %1").arg(d->bloco), params);
    int n = 0;
    const int colunas = int(d->tipos.size());
    while (q.next()) {
        std::vector<QVariant> l(static_cast<std::size_t>(colunas));
        for (int i = 0; i < colunas; ++i)
            l[std::size_t(i)] = diarioValorPg(d->tipos[std::size_t(i)], q.value(i));
        d->linhas.push_back(std::move(l));
        ++n;
    }
    // Copied, because the row itself leaves linhas as the caller advances, while its key values
    // are still needed to build the next block's condition.
    if (n > 0)
        d->ultima = d->linhas.back();
    if (n < d->bloco)
        d->fim = true;
}

// Fetches a block only when the buffer is empty, so repeated calls give the same row until
// avanca(). The pointer refers to the buffer's front and must not be used after avanca() or
// fecha().
const std::vector<QVariant> *CursorAvante::atual()
{
    if (d->linhas.empty())
        busca();
    return d->linhas.empty() ? nullptr : &d->linhas.front();
}

// Drops the current row without fetching; the next block is read by the following atual(). On an
// empty buffer it does nothing.
void CursorAvante::avanca()
{
    if (!d->linhas.empty())
        d->linhas.pop_front();
}

// --- the journal's rows --------------------------------------------------------------------

namespace {

// Positions in the output row. They have to follow the order of Campos() one by one, because rows
// are filled by these numbers and described to the report by that list; a field added to one must
// be added at the same place in the other.
enum DiarioCampo {
    cData, cChave, cEmpresa, cFilial, cNomeFilial, cLote, cDocumento, cTransacao, cContaDeb, cClassDeb, cNomeDeb,
    cContaCre, cClassCre, cNomeCre, cDebCre, cDetalhe, cClassificacao, cConta, cValorDeb, cValorCre, cValor,
    cHistorico, cComplemento, cComplementoBlob, cParticipanteDeb, cParticipanteCre, cCentroCusto, cTipoLan,
    cAgrupado, cAno, cMes, cDia, cTotalCampos
};

// Columns of the entries' select.
enum DiarioColuna {
    // The order is that of the select list in abre() and of the FieldType list given to its
    // cursor; the three have to change together. lCompl is the entry's own complement, lComplBlob
    // the one from the joined table.
    lEmpresa, lChave, lData, lLote, lDcto, lTransacao, lDebito, lCredito, lTerD, lTerC, lValor, lCodHist, lCodTphi,
    lCompl, lComplBlob, lTipoLan, lCCD, lCCC, lTotalColunas
};

// Columns of the grouped select.
enum DiarioGrupo { gEmpresa, gData, gLado, gConta, gTipo, gValor, gQtd, gChave };

// Columns of the splits' select.
enum DiarioRateio { rEmpresa, rChave, rData, rLado, rCentro, rValor };

} // namespace

// Built on the first call and shared by all instances afterwards.
const std::vector<ReportField> &FonteDiario::Campos()
{
    static const std::vector<ReportField> campos = {
        {QStringLiteral("prdata"), FieldType::Date},
        {QStringLiteral("prchave"), FieldType::Integer},
        {QStringLiteral("prEmpresa"), FieldType::Integer},
        {QStringLiteral("PREMPRESAFILIAL"), FieldType::Integer},
        {QStringLiteral("prnomefilial"), FieldType::String},
        {QStringLiteral("prlote"), FieldType::String},
        {QStringLiteral("prdocumento"), FieldType::String},
        {QStringLiteral("prtransacao"), FieldType::Integer},
        {QStringLiteral("prcontadeb"), FieldType::Integer},
        {QStringLiteral("prclassdeb"), FieldType::String},
        {QStringLiteral("prnomedeb"), FieldType::String},
        {QStringLiteral("prcontacre"), FieldType::Integer},
        {QStringLiteral("prclasscre"), FieldType::String},
        {QStringLiteral("prnomecre"), FieldType::String},
        {QStringLiteral("prdebcre"), FieldType::Integer},
        {QStringLiteral("PRDETALHE"), FieldType::String},
        {QStringLiteral("prclassificacao"), FieldType::String},
        {QStringLiteral("prconta"), FieldType::Integer},
        {QStringLiteral("prvalordeb"), FieldType::Currency},
        {QStringLiteral("prvalorcre"), FieldType::Currency},
        {QStringLiteral("prvalor"), FieldType::Currency},
        {QStringLiteral("prhistorico"), FieldType::String},
        {QStringLiteral("prcomplemento"), FieldType::String},
        {QStringLiteral("prcomplementoblob"), FieldType::String},
        {QStringLiteral("prparticipantedeb"), FieldType::String},
        {QStringLiteral("prparticipantecre"), FieldType::String},
        {QStringLiteral("prcentrocusto"), FieldType::String},
        {QStringLiteral("prtipolan"), FieldType::Integer},
        {QStringLiteral("pragrupado"), FieldType::Integer},
        {QStringLiteral("prano"), FieldType::Integer},
        {QStringLiteral("prmes"), FieldType::Integer},
        {QStringLiteral("prdia"), FieldType::Integer},
    };
    return campos;
}

// Linear search ignoring case, as the list itself mixes cases: "PRDATA" finds "prdata" at index 0.
int FonteDiario::Campo(const char *nome)
{
    const auto &c = Campos();
    for (std::size_t i = 0; i < c.size(); ++i)
        if (c[i].name.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Lookup tables kept for the object's life, so rewinding the report does not query them again.
struct FonteDiario::Tabelas {
    struct Conta {
        QString classificacao, nome;
    };
    QHash<int, Conta> contas;
    QHash<qint64, QString> historicos;     // plan * 2^32 + code
    QHash<int, QString> participantes;
    QHash<int, Conta> centros;
    QHash<int, QString> empresas;
    bool carregadas = false;
};

// What one pass over the journal holds; Fecha() releases its cursors, snapshot and cache setting,
// and abre() sets them up again.
struct FonteDiario::Estado {
    // Filled on PostgreSQL only, where every block is a separate select and all of them have to
    // see the same data.
    std::optional<Transaction> snapshot;
    // SQLite: the connection's page cache while the journal reads (restored
    // at the end). Every page of the period is read once and never again,
    // so keeping them would only make the print's memory grow with the
    // size of the books.
    QVariant cacheAnterior;
    // A null lancamentos means the journal is closed. agrupados stays null without grouped types,
    // and rateios without a cost-centre filter.
    std::unique_ptr<CursorAvante> lancamentos, agrupados, rateios;
    // Detailed model: the entry being printed side by side.
    std::vector<QVariant> entrada;
    // Side of entrada still to be delivered: 1 when the credit row is pending, -1 when nothing is.
    int proximoLado = -1;
};

FonteDiario::FonteDiario(Connection &c, ParametrosDiario p)
    : m_c(c), m_p(std::move(p)), m_t(std::make_unique<Tabelas>()), m_e(std::make_unique<Estado>())
{
    // The filter and the name lookup both build an IN list from empresas, so an empty list falls
    // back to the main company.
    if (m_p.empresas.isEmpty())
        m_p.empresas << m_p.empresa;
}

FonteDiario::~FonteDiario() { Fecha(); }

// Can be called repeatedly: each part is skipped or harmless once released. It runs from abre(),
// at the end of next() and from the destructor.
void FonteDiario::Fecha()
{
    // The cursors go first, since they read inside the snapshot that is ended below.
    m_e->lancamentos.reset();
    m_e->agrupados.reset();
    m_e->rateios.reset();
    m_e->proximoLado = -1;
    // Valid only after abre() has saved the setting on SQLite; clearing it afterwards keeps a
    // second call from writing it again.
    if (m_e->cacheAnterior.isValid()) {
        Sql::exec(m_c, QStringLiteral("PRAGMA cache_size = %1").arg(m_e->cacheAnterior.toLongLong()));
        m_e->cacheAnterior = QVariant();
    }
    if (m_e->snapshot) {
        // The destructor also comes through here, so a failing commit is caught instead of being
        // let out.
        try {
            m_e->snapshot->commit();
        } catch (const std::exception &) {
            // a read-only snapshot has nothing to lose
        }
        m_e->snapshot.reset();
    }
}

void FonteDiario::carregaTabelas()
{
    if (m_t->carregadas)
        return;
    m_t->carregadas = true;
    // The chart and the centre plan are those of the main company, and they are used for the rows
    // of every company printed. If the company has no record, the plan codes stay 0.
    QSqlQuery e = Sql::query(m_c, QStringLiteral("SELECT BDCODPLAPADRAO, BDCODHIST, BDCODCENTRO FROM TEMPRESAS WHERE "
                                                 "BDCODEMP = ?"),
                             {m_p.empresa});
    int plano = 0, planoHist = 0, planoCentro = 0;
    if (e.next()) {
        plano = e.value(0).toInt();
        planoHist = e.value(1).toInt();
        planoCentro = e.value(2).toInt();
    }
    QSqlQuery q = Sql::query(m_c, QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDNOMCTA FROM PLANOS_TPLA WHERE "
                                                 "BDCODPLAPADRAO = ?"),
                             {plano});
    while (q.next())
        m_t->contas.insert(q.value(0).toInt(), {q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    // Histories of all plans are loaded, because each entry carries its own plan in BDCODHIST
    // beside the code. Plan 2 with code 5 gets the key 2 * 4294967296 + 5 = 8589934597, so equal
    // codes of different plans do not collide.
    QSqlQuery h = Sql::query(m_c, QStringLiteral("SELECT BDCODHIST, BDCODTPHI, BDNOME FROM HIST_TPHI"));
    while (h.next())
        m_t->historicos.insert((h.value(0).toLongLong() << 32) + h.value(1).toLongLong(), h.value(2).toString().trimmed());
    Q_UNUSED(planoHist);
    // Read only when participants are printed; participante() returns before looking here
    // otherwise.
    if (m_p.detalharParticipante) {
        QSqlQuery t = Sql::query(m_c, QStringLiteral("SELECT BDCODTER, BDNOMETER FROM TTERCEIRO"));
        while (t.next())
            m_t->participantes.insert(t.value(0).toInt(), t.value(1).toString().trimmed());
    }
    // Centre names are needed only with a centre filter, the same condition under which abre()
    // creates the split cursor.
    if (!m_p.centrosCusto.isEmpty()) {
        QSqlQuery cc = Sql::query(m_c, QStringLiteral("SELECT BDCODTPCC, BDCTALON, BDNOMCTA FROM CENTROS_TPCC WHERE "
                                                      "BDCODCENTRO = ?"),
                                  {planoCentro});
        while (cc.next())
            m_t->centros.insert(cc.value(0).toInt(), {cc.value(1).toString().trimmed(), cc.value(2).toString().trimmed()});
    }
    QVariantList params;
    for (int emp : m_p.empresas)
        params << emp;
    QSqlQuery n = Sql::query(m_c,
                             QStringLiteral("SELECT BDCODEMP, BDNOMEMP FROM TEMPRESAS WHERE BDCODEMP IN (%1)")
                                 .arg(Sql::marcadores(m_p.empresas.size())),
                             params);
    while (n.next())
        m_t->empresas.insert(n.value(0).toInt(), n.value(1).toString().trimmed());
}

// The where-part shared by the selects, over ZORV_EMPRESAS_TLAN L. Every
// value is bound; the cost centres are the selector's fixed subquery or a
// list of numbers.
QString FonteDiario::filtro(QVariantList &params, bool agrupados) const
{
    // Values are appended in the order of the question marks: companies, both dates (inclusive),
    // accounting kind, types, centres. Callers add their own values after these, so their
    // conditions must also come later in the text. Entries with BDCONTABILIZACAO 0 are selected
    // whichever kind is asked for.
    QString w = QStringLiteral("L.BDCODEMP IN (%1) AND L.BDDATA BETWEEN ? AND ? AND L.BDCONTABILIZACAO IN (0, ?)")
                    .arg(Sql::marcadores(m_p.empresas.size()));
    for (int e : m_p.empresas)
        params << e;
    params << Dialect::dateValue(m_p.dataInicial) << Dialect::dateValue(m_p.dataFinal) << m_p.contabilizacao;
    if (!m_p.gruposTipo.isEmpty()) {
        // The flag selects the two complementary halves, so no entry is printed both singly and in
        // a group. Without grouped types no condition is added and the flag has no effect; the
        // grouped select must therefore be used only when the list has types.
        w += agrupados ? QStringLiteral(" AND L.BDTIPOLAN IN (%1)") : QStringLiteral(" AND L.BDTIPOLAN NOT IN (%1)");
        w = w.arg(Sql::marcadores(m_p.gruposTipo.size()));
        for (int t : m_p.gruposTipo)
            params << t;
    }
    const QString cc = m_p.centrosCusto.trimmed();
    if (!cc.isEmpty()) {
        QString sub;
        QVariantList subParams;
        // The text is compared with the one accepted subquery and the constant is used in its
        // place, so the parameter's own text does not enter the statement.
        if (cc.compare(QLatin1String("SELECT BDCODTPCC FROM TMP_EMPRESAS_TPCC_SELECT"), Qt::CaseInsensitive) == 0) {
            sub = QStringLiteral("SELECT BDCODTPCC FROM TMP_EMPRESAS_TPCC_SELECT");
        } else {
            QList<int> centros;
            // Empty parts are skipped and blanks trimmed: "10, 20,,30" gives 10, 20 and 30, while
            // "10,x" raises the error.
            for (const QString &parte : cc.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool ok = false;
                const int v = parte.trimmed().toInt(&ok);
                if (!ok)
                    throw EDatabase(QStringLiteral("Centros de custo inválidos para o diário: %1.").arg(cc));
                centros << v;
            }
            sub = Sql::marcadores(centros.size());
            for (int v : centros)
                subParams << v;
        }
        // Three uses of the subquery, each with its own values.
        w += QStringLiteral(" AND (L.BDCCD IN (%1) OR L.BDCCC IN (%1) OR EXISTS (SELECT 1 FROM ZORV_EMPRESAS_TLCC T WHERE "
                            "T.BDCODEMP = L.BDCODEMP AND T.BDCHAVE = L.BDCHAVE AND T.BDCODTPCC IN (%1)))")
                 .arg(sub);
        // Appends the values themselves, not a nested list: centres 10 and 20 bind as 10, 20, 10,
        // 20, 10, 20. The fixed subquery has no values, so nothing is added for it.
        for (int i = 0; i < 3; ++i)
            params << subParams;
    }
    return w;
}

namespace {

// "(a, b, c) > (?, ?, ?)" over the order's columns, with the last row's
// values of them bound.
QString diarioDepoisDe(const QStringList &colunas, const std::vector<int> &indices, const std::vector<QVariant> &ultima,
                       QVariantList &params)
{
    // indices and colunas must name the same columns in the same order, as the database compares
    // them from left to right. After a last row (2024-03-05, 1, 120), the entry (2024-03-05, 1,
    // 121) qualifies, and so does (2024-03-05, 2, 3).
    for (int i : indices) {
        const QVariant &v = ultima[std::size_t(i)];
        // Key columns can be dates or integers; anything else would be bound as a number here.
        params << (v.typeId() == QMetaType::QDate ? Dialect::dateValue(v.toDate()) : QVariant(v.toLongLong()));
    }
    return QStringLiteral("(%1) > (%2)").arg(colunas.join(QStringLiteral(", ")), Sql::marcadores(colunas.size()));
}

} // namespace

void FonteDiario::abre()
{
    // Must precede the reading of the cache size below: on a rewind in mid-journal the connection
    // still has the reduced size, and that would be saved as the one to restore.
    Fecha();
    carregaTabelas();
    if (m_c.kind() == DatabaseKind::PostgreSQL) {
        // Opened before the cursors, so that all their blocks are read from one state of the
        // database.
        m_e->snapshot.emplace(m_c, Transaction::Kind::ReadSnapshot);
    } else {
        m_e->cacheAnterior = Sql::scalar(m_c, QStringLiteral("PRAGMA cache_size"));
        // A negative cache_size is counted in KiB, so this is a limit of 4 MiB whatever the page
        // size.
        Sql::exec(m_c, QStringLiteral("PRAGMA cache_size = -4096"));
    }
    // Decides the sort order of all the cursors. With it, one company's whole period is printed
    // before the next company's; without it, the companies are interleaved day by day. The entry
    // key at the end settles the order within a day.
    const bool porFilial = m_p.detalharFilial;
    const QStringList ordem = porFilial ? QStringList{QStringLiteral("L.BDCODEMP"), QStringLiteral("L.BDDATA"),
                                                      QStringLiteral("L.BDCHAVE")}
                                        : QStringList{QStringLiteral("L.BDDATA"), QStringLiteral("L.BDCODEMP"),
                                                      QStringLiteral("L.BDCHAVE")};
    using T = FieldType;
    {
        // The same columns as ordem, in the same order, given as positions in the result.
        const std::vector<int> chave = porFilial ? std::vector<int>{lEmpresa, lData, lChave}
                                                 : std::vector<int>{lData, lEmpresa, lChave};
        // ordem and chave are captured by value because the cursor calls this after abre() has
        // returned.
        auto monta = [this, ordem, chave](const std::vector<QVariant> *ultima) {
            QVariantList params;
            QString w = filtro(params, false);
            // The filter has already put its values in params, so this condition goes after it in
            // the text as well.
            if (ultima)
                w += QStringLiteral(" AND ") + diarioDepoisDe(ordem, chave, *ultima, params);
            // The left join keeps entries that have no row in the complement table; their
            // lComplBlob is null.
            const QString sql =
                QStringLiteral("SELECT L.BDCODEMP, L.BDCHAVE, L.BDDATA, L.BDLOTE, L.BDDCTO, L.BDTRANSACAO, L.BDDEBITO, "
                               "L.BDCREDITO, L.BDCODTERCEIROD, L.BDCODTERCEIROC, L.BDVALOR, L.BDCODHIST, L.BDCODTPHI, "
                               "L.BDCOMPL, X.BDCOMPL, L.BDTIPOLAN, L.BDCCD, L.BDCCC FROM ZORV_EMPRESAS_TLAN L LEFT JOIN "
                               "ZORV_EMPRESAS_TLAN_COMPL X ON X.BDCODEMP = L.BDCODEMP AND X.BDCHAVE = L.BDCHAVE WHERE ") +
                w + QStringLiteral(" ORDER BY ") + ordem.join(QStringLiteral(", "));
            return std::make_pair(sql, params);
        };
        m_e->lancamentos = std::make_unique<CursorAvante>(
            m_c, monta, chave,
            std::vector<FieldType>{T::Integer, T::Integer, T::Date, T::String, T::String, T::Integer, T::Integer,
                                   T::Integer, T::Integer, T::Integer, T::Currency, T::Integer, T::Integer, T::String,
                                   T::String, T::Integer, T::Integer, T::Integer},
            m_p.bloco);
    }
    if (!m_p.gruposTipo.isEmpty()) {
        const QStringList ordemG = porFilial ? QStringList{QStringLiteral("GEMP"), QStringLiteral("GDATA"),
                                                           QStringLiteral("GLADO"), QStringLiteral("GCONTA"),
                                                           QStringLiteral("GTIPO")}
                                             : QStringList{QStringLiteral("GDATA"), QStringLiteral("GEMP"),
                                                           QStringLiteral("GLADO"), QStringLiteral("GCONTA"),
                                                           QStringLiteral("GTIPO")};
        // Company, day, side, account and type are exactly what the grouping separates, so this
        // key is unique and a new block neither repeats nor skips a group.
        const std::vector<int> chave = porFilial ? std::vector<int>{gEmpresa, gData, gLado, gConta, gTipo}
                                                 : std::vector<int>{gData, gEmpresa, gLado, gConta, gTipo};
        auto monta = [this, ordemG, chave](const std::vector<QVariant> *ultima) {
            QVariantList params;
            // Each half of the union has its own question marks, so the filter is built twice and
            // its values are bound twice.
            const QString w1 = filtro(params, true);
            const QString w2 = filtro(params, true);
            // An entry can feed both halves: 100.00 from debit account 10 to credit account 20
            // adds 100.00 to a debit row of 10 and 100.00 to a credit row of 20. A side whose
            // account is 0 produces no row.
            QString sql =
                QStringLiteral("SELECT GEMP, GDATA, GLADO, GCONTA, GTIPO, GVALOR, GQTD, GCHAVE FROM (SELECT L.BDCODEMP "
                               "AS GEMP, L.BDDATA AS GDATA, 0 AS GLADO, L.BDDEBITO AS GCONTA, L.BDTIPOLAN AS GTIPO, "
                               "SUM(L.BDVALOR) AS GVALOR, COUNT(*) AS GQTD, MIN(L.BDCHAVE) AS GCHAVE FROM "
                               "ZORV_EMPRESAS_TLAN L WHERE ") +
                w1 +
                QStringLiteral(" AND L.BDDEBITO > 0 GROUP BY L.BDCODEMP, L.BDDATA, L.BDDEBITO, L.BDTIPOLAN UNION ALL "
                               "SELECT L.BDCODEMP, L.BDDATA, 1, L.BDCREDITO, L.BDTIPOLAN, SUM(L.BDVALOR), COUNT(*), "
                               "MIN(L.BDCHAVE) FROM ZORV_EMPRESAS_TLAN L WHERE ") +
                w2 + QStringLiteral(" AND L.BDCREDITO > 0 GROUP BY L.BDCODEMP, L.BDDATA, L.BDCREDITO, L.BDTIPOLAN) G");
            // Applied outside the union, where it compares finished groups; inside, there would be
            // no side column to compare and the sums could lose entries.
            if (ultima)
                sql += QStringLiteral(" WHERE ") + diarioDepoisDe(ordemG, chave, *ultima, params);
            sql += QStringLiteral(" ORDER BY ") + ordemG.join(QStringLiteral(", "));
            return std::make_pair(sql, params);
        };
        m_e->agrupados = std::make_unique<CursorAvante>(
            m_c, monta, chave,
            std::vector<FieldType>{T::Integer, T::Date, T::Integer, T::Integer, T::Integer, T::Currency, T::Integer,
                                   T::Integer},
            m_p.bloco);
    }
    if (!m_p.centrosCusto.isEmpty()) {
        // Starts with the entries' own order, which lets centrosDoLado() walk the splits in step
        // with the entries; side and centre then order the rows within an entry.
        QStringList ordemR = ordem;
        ordemR << QStringLiteral("T.BDDEBCRE") << QStringLiteral("T.BDCODTPCC");
        const std::vector<int> chave = porFilial ? std::vector<int>{rEmpresa, rData, rChave, rLado, rCentro}
                                                 : std::vector<int>{rData, rEmpresa, rChave, rLado, rCentro};
        auto monta = [this, ordemR, chave](const std::vector<QVariant> *ultima) {
            QVariantList params;
            // The same filter as the entries' select. It chooses entries, not split rows, so an
            // entry that matches through one centre brings the splits of its other centres too.
            QString w = filtro(params, false);
            if (ultima)
                w += QStringLiteral(" AND ") + diarioDepoisDe(ordemR, chave, *ultima, params);
            const QString sql = QStringLiteral("SELECT T.BDCODEMP, T.BDCHAVE, L.BDDATA, T.BDDEBCRE, T.BDCODTPCC, T.BDVALOR "
                                               "FROM ZORV_EMPRESAS_TLCC T JOIN ZORV_EMPRESAS_TLAN L ON L.BDCODEMP = "
                                               "T.BDCODEMP AND L.BDCHAVE = T.BDCHAVE WHERE ") +
                                w + QStringLiteral(" ORDER BY ") + ordemR.join(QStringLiteral(", "));
            return std::make_pair(sql, params);
        };
        m_e->rateios = std::make_unique<CursorAvante>(
            m_c, monta, chave, std::vector<FieldType>{T::Integer, T::Integer, T::Date, T::Integer, T::Integer, T::Currency},
            m_p.bloco);
    }
}

// Starts again from the first row with new cursors; the lookup tables are kept.
void FonteDiario::rewind() { abre(); }

// Probes the single entries first and the grouped ones only if that finds nothing. It runs its own
// selects and leaves the position of open cursors alone.
bool FonteDiario::TemLinhas()
{
    QVariantList params;
    const QString w = filtro(params, false);
    if (!Sql::scalar(m_c, QStringLiteral("SELECT 1 FROM ZORV_EMPRESAS_TLAN L WHERE ") + w + QStringLiteral(" LIMIT 1"),
                     params)
             .isNull())
        return true;
    if (m_p.gruposTipo.isEmpty())
        return false;
    QVariantList p2;
    const QString w2 = filtro(p2, true);
    return !Sql::scalar(m_c, QStringLiteral("SELECT 1 FROM ZORV_EMPRESAS_TLAN L WHERE ") + w2 + QStringLiteral(" LIMIT 1"),
                        p2)
                .isNull();
}

QString FonteDiario::participante(int codigo) const
{
    // Codes of 0 or less mean no participant. A code missing from the table still prints, as the
    // number and the dash without a name.
    if (codigo <= 0 || !m_p.detalharParticipante)
        return QString();
    return QString::number(codigo) + QStringLiteral(" - ") + m_t->participantes.value(codigo);
}

// The split of one side of an entry: "centre - name: value; ..." from its
// split rows, else from the side's own centre.
QString FonteDiario::centrosDoLado(int empresa, qint64 chave, int lado, int direto)
{
    if (!m_e->rateios)
        return QString();
    QStringList partes;
    // A centre outside the loaded plan is shown by its bare number.
    auto nomeCentro = [this](int centro) {
        const auto it = m_t->centros.constFind(centro);
        if (it == m_t->centros.constEnd())
            return QString::number(centro);
        return (m_centroLongo ? it->classificacao : QString::number(centro)) + QStringLiteral(" - ") + it->nome;
    };
    // The splits come in the journal's order; those of entries before this
    // one (never printed: filtered out) are passed over.
    const QDate data = m_e->entrada.empty() ? QDate() : m_e->entrada[lData].toDate();
    // Forward merge with the split cursor, which cannot go back: calls have to follow the
    // journal's order, and the debit side of an entry comes before its credit side. The date is
    // taken from m_e->entrada, so that must already hold the entry being printed.
    while (const std::vector<QVariant> *r = m_e->rateios->atual()) {
        const QDate rd = (*r)[rData].toDate();
        const int re = int((*r)[rEmpresa].toLongLong());
        const qint64 rc = (*r)[rChave].toLongLong();
        const int rl = int((*r)[rLado].toLongLong());
        // Whether the split row sorts before the requested side. The comparison has to mirror the
        // sort order chosen in abre(); otherwise rows would be dropped or the loop would stop too
        // early.
        auto antes = [&]() {
            if (m_p.detalharFilial) {
                if (re != empresa)
                    return re < empresa;
                if (rd != data)
                    return rd < data;
            } else {
                if (rd != data)
                    return rd < data;
                if (re != empresa)
                    return re < empresa;
            }
            if (rc != chave)
                return rc < chave;
            return rl < lado;
        };
        if (antes()) {
            m_e->rateios->avanca();
            continue;
        }
        // The row belongs to a later side or entry and stays current in the cursor for the call
        // that will ask for it.
        if (re != empresa || rc != chave || rl != lado)
            break;
        partes << nomeCentro(int((*r)[rCentro].toLongLong())) + QStringLiteral(": ") +
                      (*r)[rValor].value<Currency>().format(2);
        m_e->rateios->avanca();
    }
    // Without split rows the side's own centre is shown, with no value beside it.
    if (partes.isEmpty() && direto > 0)
        partes << nomeCentro(direto);
    return partes.join(QStringLiteral("; "));
}

// lado is -1 for one row with both accounts, 0 for the debit row and 1 for the credit row of the
// detailed model. Called with -1 or in side order, it also moves the split cursor through
// centrosDoLado().
void FonteDiario::linhaLancamento(const std::vector<QVariant> &l, std::vector<QVariant> &row, int lado)
{
    // Clears whatever the caller's row held from the previous one.
    row.assign(cTotalCampos, QVariant());
    const QDate data = l[lData].toDate();
    const int empresa = int(l[lEmpresa].toLongLong());
    const qint64 chave = l[lChave].toLongLong();
    const int deb = int(l[lDebito].toLongLong());
    const int cre = int(l[lCredito].toLongLong());
    const Currency valor = l[lValor].value<Currency>();
    row[cData] = data;
    row[cChave] = chave;
    row[cEmpresa] = qlonglong(empresa);
    row[cFilial] = qlonglong(empresa);
    row[cNomeFilial] = m_t->empresas.value(empresa);
    row[cLote] = l[lLote].toString();
    row[cDocumento] = l[lDcto].toString();
    row[cTransacao] = l[lTransacao].isNull() ? QVariant(qlonglong(0)) : QVariant(l[lTransacao].toLongLong());
    row[cContaDeb] = qlonglong(deb);
    row[cContaCre] = qlonglong(cre);
    const auto cd = m_t->contas.value(deb);
    const auto cc = m_t->contas.value(cre);
    row[cClassDeb] = deb > 0 ? cd.classificacao : QString();
    row[cNomeDeb] = deb > 0 ? cd.nome : QString();
    row[cClassCre] = cre > 0 ? cc.classificacao : QString();
    row[cNomeCre] = cre > 0 ? cc.nome : QString();
    row[cValor] = QVariant::fromValue(valor);
    row[cTipoLan] = l[lTipoLan].toLongLong();
    row[cAgrupado] = qlonglong(0);
    row[cAno] = qlonglong(data.year());
    // Month and day keys include the higher parts: 2024-03-05 gives 2024, 202403 and 20240305, so
    // March of two different years falls into two groups.
    row[cMes] = qlonglong(data.year() * 100 + data.month());
    row[cDia] = qlonglong(data.year() * 10000 + data.month() * 100 + data.day());
    // The credit row counts as the first one when the entry has no debit account; the history
    // would otherwise not be printed at all.
    const bool primeira = lado != 1 || deb <= 0;
    if (primeira) {
        // The same packing as in carregaTabelas(); the two have to agree for the lookup to find
        // anything.
        const qint64 hist = (l[lCodHist].toLongLong() << 32) + l[lCodTphi].toLongLong();
        row[cHistorico] = l[lCodTphi].toLongLong() > 0 ? m_t->historicos.value(hist) : QString();
        row[cComplemento] = l[lCompl].toString();
        row[cComplementoBlob] = l[lComplBlob].toString();
    } else {
        row[cHistorico] = QString();
        row[cComplemento] = QString();
        row[cComplementoBlob] = QString();
    }
    if (lado < 0) {
        row[cDebCre] = qlonglong(-1);
        // The debit account represents the entry when there is one, else the credit account;
        // classification and name follow the same choice.
        row[cConta] = qlonglong(deb > 0 ? deb : cre);
        row[cClassificacao] = deb > 0 ? cd.classificacao : cc.classificacao;
        row[cDetalhe] = deb > 0 ? cd.nome : cc.nome;
        // A side without an account adds zero to its total: 100.00 with a debit account alone
        // gives 100.00 debit and 0 credit.
        row[cValorDeb] = QVariant::fromValue(deb > 0 ? valor : Currency());
        row[cValorCre] = QVariant::fromValue(cre > 0 ? valor : Currency());
        row[cParticipanteDeb] = participante(int(l[lTerD].toLongLong()));
        row[cParticipanteCre] = participante(int(l[lTerC].toLongLong()));
        QStringList cc2;
        // The debit splits are fetched before the credit ones because the split cursor yields them
        // in that order and only moves forward.
        if (deb > 0) {
            const QString t = centrosDoLado(empresa, chave, 0, int(l[lCCD].toLongLong()));
            if (!t.isEmpty())
                cc2 << QStringLiteral("D: ") + t;
        }
        if (cre > 0) {
            const QString t = centrosDoLado(empresa, chave, 1, int(l[lCCC].toLongLong()));
            if (!t.isEmpty())
                cc2 << QStringLiteral("C: ") + t;
        }
        row[cCentroCusto] = cc2.join(QStringLiteral(" | "));
    } else {
        const int conta = lado == 0 ? deb : cre;
        const auto &c = lado == 0 ? cd : cc;
        row[cDebCre] = qlonglong(lado);
        row[cConta] = qlonglong(conta);
        row[cClassificacao] = c.classificacao;
        row[cDetalhe] = c.nome;
        // Each side's row carries the value in one column alone, so the two rows of an entry add
        // it once to each total.
        row[cValorDeb] = QVariant::fromValue(lado == 0 ? valor : Currency());
        row[cValorCre] = QVariant::fromValue(lado == 1 ? valor : Currency());
        row[lado == 0 ? cParticipanteDeb : cParticipanteCre] =
            participante(int(l[lado == 0 ? lTerD : lTerC].toLongLong()));
        row[lado == 0 ? cParticipanteCre : cParticipanteDeb] = QString();
        row[cCentroCusto] = centrosDoLado(empresa, chave, lado, int(l[lado == 0 ? lCCD : lCCC].toLongLong()));
    }
}

// Fills the same fields as a single entry from one group. What differs between the entries of a
// group, such as lot, document, participants and centres, is left blank, and the transaction is 0.
void FonteDiario::linhaAgrupada(const std::vector<QVariant> &g, std::vector<QVariant> &row)
{
    row.assign(cTotalCampos, QVariant());
    const QDate data = g[gData].toDate();
    const int empresa = int(g[gEmpresa].toLongLong());
    const int lado = int(g[gLado].toLongLong());
    const int conta = int(g[gConta].toLongLong());
    const Currency valor = g[gValor].value<Currency>();
    const auto c = m_t->contas.value(conta);
    row[cData] = data;
    // The smallest entry key in the group.
    row[cChave] = g[gChave].toLongLong();
    row[cEmpresa] = qlonglong(empresa);
    row[cFilial] = qlonglong(empresa);
    row[cNomeFilial] = m_t->empresas.value(empresa);
    row[cLote] = QString();
    row[cDocumento] = QString();
    row[cTransacao] = qlonglong(0);
    row[cContaDeb] = qlonglong(lado == 0 ? conta : 0);
    row[cContaCre] = qlonglong(lado == 1 ? conta : 0);
    row[cClassDeb] = lado == 0 ? c.classificacao : QString();
    row[cNomeDeb] = lado == 0 ? c.nome : QString();
    row[cClassCre] = lado == 1 ? c.classificacao : QString();
    row[cNomeCre] = lado == 1 ? c.nome : QString();
    row[cDebCre] = qlonglong(lado);
    row[cDetalhe] = c.nome;
    row[cClassificacao] = c.classificacao;
    row[cConta] = qlonglong(conta);
    row[cValorDeb] = QVariant::fromValue(lado == 0 ? valor : Currency());
    row[cValorCre] = QVariant::fromValue(lado == 1 ? valor : Currency());
    row[cValor] = QVariant::fromValue(valor);
    row[cHistorico] = QString();
    row[cComplemento] = QStringLiteral("Lançamentos agrupados: %1")
                            .arg(TTiposLancamentos::getNomeTipoLancamento(int(g[gTipo].toLongLong())));
    row[cComplementoBlob] = QString();
    row[cParticipanteDeb] = QString();
    row[cParticipanteCre] = QString();
    row[cCentroCusto] = QString();
    row[cTipoLan] = g[gTipo].toLongLong();
    // Number of entries summed; single entries have 0 here, which tells the two kinds of row
    // apart.
    row[cAgrupado] = g[gQtd].toLongLong();
    row[cAno] = qlonglong(data.year());
    row[cMes] = qlonglong(data.year() * 100 + data.month());
    row[cDia] = qlonglong(data.year() * 10000 + data.month() * 100 + data.day());
}

// Merge step: looks at the current row of both cursors, delivers the one that comes first and
// advances only that cursor. Returns false when both have ended.
bool FonteDiario::proximaEntrada(std::vector<QVariant> &row)
{
    const std::vector<QVariant> *l = m_e->lancamentos ? m_e->lancamentos->atual() : nullptr;
    const std::vector<QVariant> *g = m_e->agrupados ? m_e->agrupados->atual() : nullptr;
    if (!l && !g)
        return false;
    bool agrupado = false;
    if (l && g) {
        // The grouped rows of a day (of a branch) come after its other rows.
        const QDate dl = (*l)[lData].toDate(), dg = (*g)[gData].toDate();
        const int el = int((*l)[lEmpresa].toLongLong()), eg = int((*g)[gEmpresa].toLongLong());
        // The comparisons are strict, so on the same day and company the single entry wins and the
        // grouped rows wait until that day's entries are used up. Which of date and company is
        // compared first follows the sort order in abre().
        if (m_p.detalharFilial)
            agrupado = eg < el || (eg == el && dg < dl);
        else
            agrupado = dg < dl || (dg == dl && eg < el);
    } else {
        // One stream has ended, so the other one supplies the row.
        agrupado = !l;
    }
    if (agrupado) {
        // The row is built before advancing, since g points into the cursor's buffer.
        linhaAgrupada(*g, row);
        m_e->agrupados->avanca();
        return true;
    }
    // Copied before advancing destroys the original: the credit row may be built from it in a
    // later call, and centrosDoLado() reads its date.
    m_e->entrada = *l;
    m_e->lancamentos->avanca();
    const int deb = int(m_e->entrada[lDebito].toLongLong());
    const int cre = int(m_e->entrada[lCredito].toLongLong());
    // In the detailed model an entry with both accounts gives its debit row now and leaves side 1
    // pending; one with a credit account alone gives that single row and leaves nothing.
    if (m_p.modelo == 1) {
        const int lado = deb > 0 ? 0 : 1;
        linhaLancamento(m_e->entrada, row, lado);
        m_e->proximoLado = (lado == 0 && cre > 0) ? 1 : -1;
    } else {
        linhaLancamento(m_e->entrada, row, -1);
    }
    return true;
}

bool FonteDiario::next(std::vector<QVariant> &row)
{
    // Opens on first use, so rewind() is not required before reading. As the end closes the
    // cursors, a call made after false has been returned starts the journal over.
    if (!m_e->lancamentos)
        abre();
    // The pending credit row goes out before another entry is read, which would overwrite entrada.
    if (m_e->proximoLado >= 0) {
        const int lado = m_e->proximoLado;
        m_e->proximoLado = -1;
        linhaLancamento(m_e->entrada, row, lado);
        return true;
    }
    if (proximaEntrada(row))
        return true;
    // Ends the snapshot or restores the cache size as soon as the last row is out, without waiting
    // for the destructor.
    Fecha();
    return false;
}

} // namespace zorv
