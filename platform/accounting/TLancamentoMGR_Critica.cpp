// The entry critique: the "Normal" listing streamed to the report, its
// per-company totals routine, and the analytic critique that tests every
// entry against the rules and keeps only the rows of the rules broken.

#include "platform/accounting/TLancamentoMGR.h"

#include "platform/accounting/ComplementosLancamentoMGR.h"
#include "platform/accounting/RelatorioDiario.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/StoredProcedures.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/TCNPJ_CPF_CEI_CAEPF_QZM.h"

#include <QSqlQuery>

#include <array>
#include <optional>

namespace zorv {

namespace {

// --- filter shared by the Normal listing and its totals ---------------------------------------

struct FiltroCritica {
    // Must hold at least one company before criticaCondicao runs, because the list becomes an IN
    // list. Both callers return early when it is empty.
    QList<int> empresas;
    // Both ends are included, since the condition uses BETWEEN. An entry with no date never
    // satisfies it, so the Normal listing and its totals leave undated entries out.
    QDate dataInicial, dataFinal;
    std::optional<qint64> chaveInicial, chaveFinal, transacaoInicial, transacaoFinal;
    QString loteInicial, loteFinal;
    QList<int> centros;               // entries with a split in one of them
    // Unset and empty mean different things: without a value the days are not restricted, while an
    // empty list matches no entry at all.
    std::optional<QList<QDate>> dias; // only these days
    int tipoLancamento = 0;           // 0 any
    int contabilizacao = 99;          // 99 any
    int estadoTransacao = 0;          // 0 any, 1 open, 2 closed
    bool semTransacao = true;         // with state 0: entries outside a transaction count
};

QList<int> criticaInteiros(const QString &texto, const char *oque)
{
    // Empty pieces are dropped before conversion, so "1,2,,3" gives 1, 2, 3 and an empty text
    // gives an empty list. A piece holding only blanks is not empty and raises the error, as does
    // any other text that is not an integer. Duplicates are kept.
    QList<int> out;
    for (const QString &parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = parte.trimmed().toInt(&ok);
        if (!ok)
            throw ELancamento(QStringLiteral("Lista de %1 inválida: %2.").arg(QString::fromLatin1(oque), texto));
        out << v;
    }
    return out;
}

std::optional<qint64> criticaNumero(const QString &texto, const char *oque)
{
    // Blank text means "no limit" and gives nullopt, which is distinct from a typed 0. Anything
    // else must convert in full to a 64-bit integer or ELancamento is raised, so a mistyped limit
    // cannot silently widen the selection.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        throw ELancamento(QStringLiteral("%1 inválida: %2.").arg(QString::fromLatin1(oque), t));
    return v;
}

// The where-part over ZORV_EMPRESAS_TLAN L; every value bound.
QString criticaCondicao(const FiltroCritica &f, QVariantList &params)
{
    // The placeholders are positional, so each piece of text added to w must append its values to
    // params in the same order. Callers that extend the condition afterwards keep to this too:
    // they put their own text and values after these.
    QString w = QStringLiteral("L.BDCODEMP IN (%1) AND L.BDDATA BETWEEN ? AND ?").arg(Sql::marcadores(f.empresas.size()));
    for (int e : f.empresas)
        params << e;
    params << Dialect::dateValue(f.dataInicial) << Dialect::dateValue(f.dataFinal);
    // Adds each end of a range on its own. With only the start 100 given, the text gains
    // "L.BDCHAVE >= ?" and there is no upper limit. The column name is placed in the text
    // directly, so it must be a literal from this code and not user input.
    auto intervalo = [&](const char *coluna, const std::optional<qint64> &ini, const std::optional<qint64> &fim) {
        if (ini) {
            w += QStringLiteral(" AND %1 >= ?").arg(QLatin1String(coluna));
            params << *ini;
        }
        if (fim) {
            w += QStringLiteral(" AND %1 <= ?").arg(QLatin1String(coluna));
            params << *fim;
        }
    };
    intervalo("L.BDCHAVE", f.chaveInicial, f.chaveFinal);
    intervalo("L.BDTRANSACAO", f.transacaoInicial, f.transacaoFinal);
    // One batch given alone is that batch; both, the range.
    const QString li = f.loteInicial.trimmed(), lf = f.loteFinal.trimmed();
    // Batches are bound as strings and compared as text, not as numbers: in a plain text
    // comparison "10" comes before "9", so a range of batches with different lengths does not
    // follow numeric order.
    if (!li.isEmpty() && !lf.isEmpty()) {
        w += QStringLiteral(" AND L.BDLOTE BETWEEN ? AND ?");
        params << li << lf;
    } else if (!li.isEmpty() || !lf.isEmpty()) {
        w += QStringLiteral(" AND L.BDLOTE = ?");
        params << (li.isEmpty() ? lf : li);
    }
    if (!f.centros.isEmpty()) {
        // EXISTS keeps one row per entry. A join with the splits would repeat an entry that has
        // two splits in the chosen centres, and its value would then be counted twice in the
        // totals.
        w += QStringLiteral(" AND EXISTS (SELECT 1 FROM ZORV_EMPRESAS_TLCC T WHERE T.BDCODEMP = L.BDCODEMP AND "
                            "T.BDCHAVE = L.BDCHAVE AND T.BDCODTPCC IN (%1))")
                 .arg(Sql::marcadores(f.centros.size()));
        for (int c : f.centros)
            params << c;
    }
    if (f.dias) {
        // An empty IN list is not valid SQL, so a constant false condition takes its place.
        // Returning here is sound because params already matches the placeholders written so far,
        // and no later condition could bring rows back.
        if (f.dias->isEmpty())
            return w + QStringLiteral(" AND 1 = 0");
        w += QStringLiteral(" AND L.BDDATA IN (%1)").arg(Sql::marcadores(f.dias->size()));
        for (const QDate &d : *f.dias)
            params << Dialect::dateValue(d);
    }
    if (f.tipoLancamento > 0) {
        w += QStringLiteral(" AND L.BDTIPOLAN = ?");
        params << f.tipoLancamento;
    }
    // Entries marked 0 belong to both selections: asking for 1 returns 0 and 1, and asking for 2
    // returns 0 and 2. Other values, 99 among them, add no condition.
    if (f.contabilizacao == 1 || f.contabilizacao == 2) {
        w += QStringLiteral(" AND L.BDCONTABILIZACAO IN (0, ?)");
        params << f.contabilizacao;
    }
    // Open and closed both require a transaction number above zero, and a null closing flag counts
    // as not closed. semTransacao is looked at only when neither state was chosen, as an entry
    // outside a transaction can be neither open nor closed.
    if (f.estadoTransacao == 1)
        w += QStringLiteral(" AND COALESCE(L.BDTRANSACAO, 0) > 0 AND UPPER(COALESCE(L.BDTRANFECHADA, 'FALSE')) <> 'TRUE'");
    else if (f.estadoTransacao == 2)
        w += QStringLiteral(" AND COALESCE(L.BDTRANSACAO, 0) > 0 AND UPPER(COALESCE(L.BDTRANFECHADA, 'FALSE')) = 'TRUE'");
    else if (!f.semTransacao)
        w += QStringLiteral(" AND COALESCE(L.BDTRANSACAO, 0) > 0");
    return w;
}

// --- the Normal listing's rows -------------------------------------------------------------------

enum NormalColuna {
    // The positions follow the select list in monta() and the types in tipos(), and next() copies
    // them one to one to the first fields of Campos(). A column added or moved in one of these has
    // to be moved in the others as well.
    ncolEmpresa, ncolData, ncolChave, ncolLote, ncolTransacao, ncolDebito, ncolCredito, ncolTerD, ncolTerC, ncolHistNome, ncolCodHist, ncolCodTphi,
    ncolCompl, ncolComplBlob, ncolValor, ncolValorDeb, ncolValorCre, ncolTipoDesc, ncolContab, ncolFilial, ncolTotalColunas
};

class FonteCriticaNormal : public ReportDataSource {
public:
    // Keeps a reference to the connection, which therefore has to outlive this source. Nothing is
    // read here: the first query runs in temLinhas() or when the rows are first requested.
    FonteCriticaNormal(Connection &c, FiltroCritica f, int ordem) : m_c(c), m_f(std::move(f)), m_ordem(ordem) {}
    // Closes explicitly to get the order right. Members are destroyed in reverse order of
    // declaration, which would end the snapshot while the cursor that reads under it still exists.
    ~FonteCriticaNormal() override { fecha(); }

    static const std::vector<ReportField> &Campos()
    {
        using T = FieldType;
        // The first twenty fields come straight from the select, in NormalColuna order. The last
        // four, the sequence and the year, month and day numbers, have no column in the query and
        // are worked out in next().
        static const std::vector<ReportField> campos = {
            {QStringLiteral("prempresa"), T::Integer},        {QStringLiteral("prdata"), T::Date},
            {QStringLiteral("prchave"), T::Integer},          {QStringLiteral("prlote"), T::String},
            {QStringLiteral("bdtransacao"), T::Integer},      {QStringLiteral("prcodigo_debito"), T::Integer},
            {QStringLiteral("prcodigo_credito"), T::Integer}, {QStringLiteral("bdcodterceirod"), T::Integer},
            {QStringLiteral("bdcodterceiroc"), T::Integer},   {QStringLiteral("prhistorico"), T::String},
            {QStringLiteral("bdcodhist"), T::Integer},        {QStringLiteral("bdcodtphi"), T::Integer},
            {QStringLiteral("prcomplemento"), T::String},     {QStringLiteral("bdcomplementocompleto"), T::String},
            {QStringLiteral("bdvalor"), T::Currency},         {QStringLiteral("prvalor_debito"), T::Currency},
            {QStringLiteral("prvalor_credito"), T::Currency}, {QStringLiteral("prdesctipolanc"), T::String},
            {QStringLiteral("prcontab"), T::Integer},         {QStringLiteral("prcodempfilial"), T::Integer},
            {QStringLiteral("prsequencia"), T::Integer},      {QStringLiteral("prano"), T::Integer},
            {QStringLiteral("prmes"), T::Integer},            {QStringLiteral("prdia"), T::Integer},
        };
        return campos;
    }

    std::vector<ReportField> fields() const override { return Campos(); }

    void rewind() override
    {
        // Closing first lets the report restart the listing at any moment: the old cursor and
        // snapshot go, and the numbering begins again at 1.
        fecha();
        // On PostgreSQL the listing is fetched in blocks by separate queries. The snapshot makes
        // them all see the same state of the data, so an entry changed between two blocks cannot
        // be repeated or lost.
        if (m_c.kind() == DatabaseKind::PostgreSQL)
            m_snapshot.emplace(m_c, Transaction::Kind::ReadSnapshot);
        m_sequencia = 0;
        // The cursor calls monta() with a null pointer for the first block and with the last row
        // read for the following ones. chave() tells it which columns form the position, and
        // tipos() how to convert each value.
        m_cursor = std::make_unique<CursorAvante>(m_c, [this](const std::vector<QVariant> *u) { return monta(u); },
                                                  chave(), tipos(), TLancamentoMGR::FBlocoCritica);
    }

    bool next(std::vector<QVariant> &row) override
    {
        // Reading starts by itself if rewind() was not called. The end of the data drops the
        // cursor in fecha(), so a call made after next() returned false starts the listing over
        // from the first row.
        if (!m_cursor)
            rewind();
        const std::vector<QVariant> *l = m_cursor->atual();
        if (!l) {
            fecha();
            return false;
        }
        // Sized to the full field list, so the four computed positions exist before they are
        // assigned below.
        row.assign(Campos().size(), QVariant());
        for (int i = 0; i < ncolTotalColunas; ++i)
            row[std::size_t(i)] = (*l)[std::size_t(i)];
        const QDate d = (*l)[ncolData].toDate();
        // The break keys are plain numbers that grow with the date and can be compared directly.
        // For the 20th row, dated 15 March 2024, the four values are 20, 2024, 202403 and
        // 20240315; the month key includes the year so that March of two years does not fall in
        // one group.
        row[ncolTotalColunas] = ++m_sequencia;
        row[ncolTotalColunas + 1] = d.year();
        row[ncolTotalColunas + 2] = d.year() * 100 + d.month();
        row[ncolTotalColunas + 3] = d.year() * 10000 + d.month() * 100 + d.day();
        // Advance only after the values are copied: l points into the cursor's current row and
        // must not be used after this call.
        m_cursor->avanca();
        return true;
    }

    bool temLinhas()
    {
        // Asks only whether a first row exists, with the same condition as the listing but without
        // its joins and order. It does not touch the cursor or the snapshot, so it can run before
        // the report starts reading.
        QVariantList params;
        const QString w = criticaCondicao(m_f, params);
        QSqlQuery q = Sql::query(m_c, QStringLiteral("SELECT 1 FROM ZORV_EMPRESAS_TLAN L WHERE ") + w +
                                          QStringLiteral(" LIMIT 1"),
                                 params);
        return q.next();
    }

    void fecha()
    {
        // The cursor goes before the transaction it reads under is ended. Calling this with
        // nothing open does nothing, which rewind(), next() and the destructor depend on.
        m_cursor.reset();
        if (m_snapshot) {
            try {
                m_snapshot->commit();
            } catch (const std::exception &) {
                // a read-only snapshot has nothing to lose
            }
            m_snapshot.reset();
        }
    }

private:
    // The order's columns (the keyset of the PostgreSQL blocks): unique and never null.
    QStringList ordem() const
    {
        // Each list must name the same columns in the same sequence as chave() returns for that
        // order. One feeds ORDER BY and the left side of the comparison, the other the values
        // bound on its right side. Company and key close every list to break ties, and COALESCE
        // removes nulls, which a row comparison cannot place.
        switch (m_ordem) {
        case 1: return {QStringLiteral("L.BDDATA"), QStringLiteral("L.BDCODEMP"), QStringLiteral("L.BDCHAVE")};
        case 2: return {QStringLiteral("COALESCE(L.BDLOTE, '')"), QStringLiteral("L.BDCODEMP"), QStringLiteral("L.BDCHAVE")};
        case 3:
            return {QStringLiteral("COALESCE(L.BDTRANSACAO, 0)"), QStringLiteral("L.BDDATA"), QStringLiteral("L.BDCODEMP"),
                    QStringLiteral("L.BDCHAVE")};
        default: return {QStringLiteral("L.BDCHAVE"), QStringLiteral("L.BDCODEMP")};
        }
    }
    std::vector<int> chave() const
    {
        // Positions in the row of the columns listed by ordem(). For order 2 the selected columns
        // are the batch, company and key, where the batch was already selected with COALESCE, so
        // the bound value equals the expression being compared.
        switch (m_ordem) {
        case 1: return {ncolData, ncolEmpresa, ncolChave};
        case 2: return {ncolLote, ncolEmpresa, ncolChave};
        case 3: return {ncolTransacao, ncolData, ncolEmpresa, ncolChave};
        default: return {ncolChave, ncolEmpresa};
        }
    }
    static std::vector<FieldType> tipos()
    {
        using T = FieldType;
        return {T::Integer, T::Date,    T::Integer, T::String,   T::Integer,  T::Integer, T::Integer,
                T::Integer, T::Integer, T::String,  T::Integer,  T::Integer,  T::String,  T::String,
                T::Currency, T::Currency, T::Currency, T::String, T::Integer, T::Integer};
    }

    std::pair<QString, QVariantList> monta(const std::vector<QVariant> *ultima) const
    {
        QVariantList params;
        // The condition is rebuilt for each block, so its values come first in params and the
        // position of the last row is appended after them.
        QString w = criticaCondicao(m_f, params);
        const QStringList colunas = ordem();
        if (ultima) {
            // Each value is bound with the type of its column: dates through the dialect, the
            // batch as text, the remaining key columns as integers.
            for (int i : chave()) {
                const QVariant &v = (*ultima)[std::size_t(i)];
                if (v.typeId() == QMetaType::QDate)
                    params << Dialect::dateValue(v.toDate());
                else if (i == ncolLote)
                    params << v.toString();
                else
                    params << v.toLongLong();
            }
            // The row comparison goes column by column from the left. In order 1, after a block
            // ending at (15 March, company 1, key 40), the next one starts with key 41 of that day
            // and company if it exists, then company 2 on the same day, then later days. No row is
            // skipped or read twice, because the columns together are unique.
            w += QStringLiteral(" AND (%1) > (%2)").arg(colunas.join(QStringLiteral(", ")), Sql::marcadores(colunas.size()));
        }
        const QString sql =
            QStringLiteral(
                "SELECT L.BDCODEMP, L.BDDATA, L.BDCHAVE, COALESCE(L.BDLOTE, ''), COALESCE(L.BDTRANSACAO, 0), L.BDDEBITO, "
                "L.BDCREDITO, L.BDCODTERCEIROD, L.BDCODTERCEIROC, H.BDNOME, L.BDCODHIST, L.BDCODTPHI, L.BDCOMPL, X.BDCOMPL, "
                "L.BDVALOR, CASE WHEN COALESCE(L.BDDEBITO, 0) > 0 THEN L.BDVALOR ELSE 0 END, "
                "CASE WHEN COALESCE(L.BDCREDITO, 0) > 0 THEN L.BDVALOR ELSE 0 END, TP.BDDESCRICAO, L.BDCONTABILIZACAO, "
                "CASE WHEN COALESCE(L.BDFILIAL, 0) > 0 THEN L.BDFILIAL ELSE L.BDCODEMP END "
                "FROM ZORV_EMPRESAS_TLAN L "
                "LEFT JOIN HIST_TPHI H ON H.BDCODHIST = L.BDCODHIST AND H.BDCODTPHI = L.BDCODTPHI "
                "LEFT JOIN ZORV_EMPRESAS_TLAN_COMPL X ON X.BDCODEMP = L.BDCODEMP AND X.BDCHAVE = L.BDCHAVE "
                "LEFT JOIN TIPOS_LANCAMENTOS_PADRAO TP ON TP.BDCODTIPO = L.BDTIPOLAN WHERE ") +
            w + QStringLiteral(" ORDER BY ") + colunas.join(QStringLiteral(", "));
        return {sql, params};
    }

    Connection &m_c;
    FiltroCritica m_f;
    int m_ordem = 0;
    qint64 m_sequencia = 0;
    std::unique_ptr<CursorAvante> m_cursor;
    std::optional<Transaction> m_snapshot;
};

// --- the totals routine --------------------------------------------------------------------------

QDate criticaData(const QVariant &v)
{
    // Accepts a real date or text, with or without single quotes around it. ISO is tried first and
    // the month-first form second, so '2024-03-01' and 03/01/2024 both give 1 March 2024. Text
    // that fits neither raises EDatabase instead of leaving an invalid date in the filter.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    QString t = v.toString().trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
        t = t.mid(1, t.size() - 2);
    QDate d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
    if (!d.isValid())
        throw EDatabase(QStringLiteral("ZORV_SP_RETORNA_TOTAIS_LANC: data inválida (%1).").arg(t));
    return d;
}

ResultRows totaisCritica(Connection &c, const QVariantList &args)
{
    // Companies and the two dates are required. The later arguments are read by position and fall
    // back to "no restriction" when the caller passes a shorter list.
    if (args.size() < 3)
        throw EDatabase("ZORV_SP_RETORNA_TOTAIS_LANC: informe empresas, data inicial e data final.");
    ResultRows r;
    // The names are in the order in which the values of each row are appended at the end of this
    // routine.
    r.columns = QStringList{QStringLiteral("BDCODEMP"), QStringLiteral("BDQTDLINHA"), QStringLiteral("BDVALLINHA"),
                            QStringLiteral("BDQTDDEB"), QStringLiteral("BDVALDEB"),   QStringLiteral("BDQTDCRE"),
                            QStringLiteral("BDVALCRE"), QStringLiteral("BDQTDGERAL"), QStringLiteral("BDVALGERAL"),
                            QStringLiteral("BDDIF")};
    FiltroCritica f;
    // The company list may arrive quoted as an SQL literal, so the quotes are removed before it is
    // split. An empty list returns the columns with no rows.
    f.empresas = criticaInteiros(args.at(0).toString().remove(QLatin1Char('\'')), "empresas");
    if (f.empresas.isEmpty())
        return r;
    f.dataInicial = criticaData(args.at(1));
    f.dataFinal = criticaData(args.at(2));
    // value(3) gives an empty map when the argument is missing, and every limit read from it is
    // then blank.
    const QVariantMap faixa = args.value(3).toMap();
    f.chaveInicial = criticaNumero(faixa.value(QStringLiteral("chaveInicial")).toString(), "Chave inicial");
    f.chaveFinal = criticaNumero(faixa.value(QStringLiteral("chaveFinal")).toString(), "Chave final");
    // Here a key limit of zero or less stands for "not given". Without this, a final key of 0
    // would become "L.BDCHAVE <= 0" and shut out every entry with a positive key.
    if (f.chaveInicial && *f.chaveInicial <= 0)
        f.chaveInicial.reset();
    if (f.chaveFinal && *f.chaveFinal <= 0)
        f.chaveFinal.reset();
    f.loteInicial = faixa.value(QStringLiteral("loteInicial")).toString();
    f.loteFinal = faixa.value(QStringLiteral("loteFinal")).toString();
    f.contabilizacao = args.size() > 5 ? args.at(5).toInt() : 99;
    f.estadoTransacao = args.size() > 7 ? args.at(7).toInt() : 0;
    f.semTransacao = args.size() > 8 ? args.at(8).toString().trimmed() != QLatin1String("0") : true;
    // A null argument leaves the days unrestricted, while an empty list is passed on and gives no
    // rows, the same distinction that FiltroCritica makes.
    if (args.size() > 9 && !args.at(9).isNull()) {
        QList<QDate> dias;
        for (const QVariant &d : args.at(9).toList())
            dias << criticaData(d);
        f.dias = dias;
    }
    QVariantList params;
    const QString w = criticaCondicao(f, params);
    // Debit and credit are told apart by which account is filled, so an entry with both counts on
    // both sides. The value column is summed in its raw integer form and cast to BIGINT, so that
    // fromRaw() below can rebuild the amount without passing through floating point.
    QSqlQuery q = Sql::query(
        c,
        QStringLiteral("SELECT L.BDCODEMP, COUNT(*), CAST(SUM(L.BDVALOR) AS BIGINT), "
                       "SUM(CASE WHEN COALESCE(L.BDDEBITO, 0) > 0 THEN 1 ELSE 0 END), "
                       "CAST(SUM(CASE WHEN COALESCE(L.BDDEBITO, 0) > 0 THEN L.BDVALOR ELSE 0 END) AS BIGINT), "
                       "SUM(CASE WHEN COALESCE(L.BDCREDITO, 0) > 0 THEN 1 ELSE 0 END), "
                       "CAST(SUM(CASE WHEN COALESCE(L.BDCREDITO, 0) > 0 THEN L.BDVALOR ELSE 0 END) AS BIGINT) "
                       "FROM ZORV_EMPRESAS_TLAN L WHERE ") +
            w + QStringLiteral(" GROUP BY L.BDCODEMP ORDER BY L.BDCODEMP"),
        params);
    while (q.next()) {
        const qint64 qDeb = q.value(3).toLongLong(), qCre = q.value(5).toLongLong();
        const Currency vDeb = Currency::fromRaw(q.value(4).toLongLong());
        const Currency vCre = Currency::fromRaw(q.value(6).toLongLong());
        // A company with a single entry of 100,00 that has both accounts gives 1 line of 100,00, 1
        // debit of 100,00, 1 credit of 100,00, a general count of 2 and value of 200,00, and a
        // difference of 0,00. The general figures are therefore sums of the two sides, not of the
        // entries. Companies without matching entries get no row.
        r.rows << QVariantList{q.value(0).toInt(),          q.value(1).toLongLong(),
                               QVariant::fromValue(Currency::fromRaw(q.value(2).toLongLong())),
                               qDeb,                        QVariant::fromValue(vDeb),
                               qCre,                        QVariant::fromValue(vCre),
                               qDeb + qCre,                 QVariant::fromValue(vDeb + vCre),
                               QVariant::fromValue(vDeb - vCre)};
    }
    return r;
}

// --- the analytic critique -------------------------------------------------------------------------

// Columns of the analytic row (CamposCriticaAnalitica), by position.
enum AnaliticaCampo {
    // Must keep the order of CamposCriticaAnalitica(), because the rows go to the data set as
    // plain values without names. acolTotalCampos is the width of a row and so the step between
    // two rows in the flat buffer.
    acolEmpresa, acolData, acolCodHist, acolCodTphi, acolComplCompleto, acolHistorico, acolComplemento, acolTransacao, acolContab, acolLote,
    acolFilial, acolChave, acolDescTipo, acolPlano, acolDebito, acolCredito, acolTerD, acolTerC, acolErro, acolValor, acolValorDeb, acolValorCre,
    acolSequencia, acolQuebraLote, acolQuebraAno, acolQuebraDia, acolQuebraMes, acolValorRat, acolCodTpcc, acolDebCre, acolNomeCC, acolEmprDeb,
    acolUnidDeb, acolEmprCre, acolUnidCre, acolTotalCampos
};

// The columns the window's select reads (the real-estate data of a side: its
// complement row, else what the entry itself carries), in AnaliticaCampo order up to
// acolTerD/acolTerC and then the values and the real-estate data. The texts
// (long complement, history, complement, batch, type) are read only for the
// entries that broke a rule (kTextosAnalitica); the rules see whether the
// entry has a complement at all.
const char *const kSelectAnalitica =
    "SELECT tlan.BDCODEMP, tlan.BDDATA, tlan.BDCODHIST, tlan.BDCODTPHI, NULL, NULL, "
    "CASE WHEN COALESCE(TRIM(tlan.BDCOMPL), '') <> '' OR COALESCE(TRIM(cpl.BDCOMPL), '') <> '' THEN 'S' END, "
    "tlan.BDTRANSACAO, "
    "CASE WHEN tlan.BDCONTABILIZACAO IN (0, 1, 2) THEN tlan.BDCONTABILIZACAO ELSE -1 END, NULL, "
    "CASE WHEN COALESCE(tlan.BDFILIAL, 0) > 0 THEN tlan.BDFILIAL ELSE tlan.BDCODEMP END, tlan.BDCHAVE, "
    "NULL, COALESCE(tlan.BDCODPLAPADRAO, emp.BDCODPLAPADRAO), tlan.BDDEBITO, tlan.BDCREDITO, "
    "tlan.BDCODTERCEIROD, tlan.BDCODTERCEIROC, tlan.BDVALOR, "
    "CASE WHEN COALESCE(tlan.BDDEBITO, 0) > 0 THEN tlan.BDVALOR ELSE 0 END, "
    "CASE WHEN COALESCE(tlan.BDCREDITO, 0) > 0 THEN tlan.BDVALOR ELSE 0 END, "
    "COALESCE(incd.BDCODEMPREENDIMENTO, tlan.BDCODEMPREEACAOD), COALESCE(incd.BDCODIGOUNIIMOB, tlan.BDCODUNIIMOBACAOD), "
    "COALESCE(incc.BDCODEMPREENDIMENTO, tlan.BDCODEMPREEACAOC), COALESCE(incc.BDCODIGOUNIIMOB, tlan.BDCODUNIIMOBACAOC), "
    "COALESCE(tlan.BDCODHIST, emp.BDCODHIST) "
    "FROM ZORV_EMPRESAS_TLAN tlan "
    "LEFT JOIN TEMPRESAS emp ON emp.BDCODEMP = tlan.BDCODEMP "
    "LEFT JOIN ZORV_EMPRESAS_TLINCORP incd ON incd.BDCODEMP = tlan.BDCODEMP AND incd.BDCHAVE = tlan.BDCHAVE AND "
    "incd.BDDEBCRE = 0 "
    "LEFT JOIN ZORV_EMPRESAS_TLINCORP incc ON incc.BDCODEMP = tlan.BDCODEMP AND incc.BDCHAVE = tlan.BDCHAVE AND "
    "incc.BDDEBCRE = 1 "
    "LEFT JOIN ZORV_EMPRESAS_TLAN_COMPL cpl ON cpl.BDCODEMP = tlan.BDCODEMP AND cpl.BDCHAVE = tlan.BDCHAVE ";

// The texts of the entries that broke a rule, by company and key.
const char *const kTextosAnalitica =
    "SELECT tlan.BDCHAVE, cpl.BDCOMPL, COALESCE(hist.BDNOME, CAST(tlan.BDCODTPHI AS VARCHAR(20))), tlan.BDCOMPL, "
    "tlan.BDLOTE, tip.BDDESCRICAO FROM ZORV_EMPRESAS_TLAN tlan "
    "LEFT JOIN TIPOS_LANCAMENTOS_PADRAO tip ON tip.BDCODTIPO = tlan.BDTIPOLAN "
    "LEFT JOIN HIST_TPHI hist ON hist.BDCODHIST = tlan.BDCODHIST AND hist.BDCODTPHI = tlan.BDCODTPHI "
    "LEFT JOIN ZORV_EMPRESAS_TLAN_COMPL cpl ON cpl.BDCODEMP = tlan.BDCODEMP AND cpl.BDCHAVE = tlan.BDCHAVE "
    "WHERE tlan.BDCODEMP = ? AND tlan.BDCHAVE IN (%1)";

// Fills the texts of the rows of `saida` (rows of `largura` values).
void preencheTextos(Connection &c, std::vector<QVariant> &saida, std::size_t largura)
{
    // Keys are grouped by company because each query binds one company. An entry that broke
    // several rules has its rows side by side, so comparing with the last key of the list is
    // enough to ask for it only once.
    QMap<int, QList<qint64>> chaves;
    for (std::size_t i = 0; i < saida.size(); i += largura) {
        QList<qint64> &l = chaves[saida[i + acolEmpresa].toInt()];
        const qint64 k = saida[i + acolChave].toLongLong();
        if (l.isEmpty() || l.last() != k)
            l << k;
    }
    QHash<QPair<int, qint64>, std::array<QVariant, 5>> textos;
    for (auto it = chaves.cbegin(); it != chaves.cend(); ++it) {
        const QList<qint64> &l = it.value();
        // At most 500 keys go into one query, which limits the length of the IN list. With 1200
        // keys the blocks have 500, 500 and 200.
        for (qsizetype ini = 0; ini < l.size(); ini += 500) {
            const qsizetype n = std::min<qsizetype>(500, l.size() - ini);
            QVariantList params{it.key()};
            for (qsizetype j = 0; j < n; ++j)
                params << l[ini + j];
            QSqlQuery q = Sql::query(c, QString::fromLatin1(kTextosAnalitica).arg(Sql::marcadores(n)), params);
            while (q.next()) {
                std::array<QVariant, 5> t;
                // Column 0 is the key, so the texts start at column 1. A null stays a null value
                // instead of turning into an empty string, so the data set can still tell them
                // apart.
                for (int j = 0; j < 5; ++j)
                    t[std::size_t(j)] = q.value(j + 1).isNull() ? QVariant() : QVariant(q.value(j + 1).toString());
                textos.insert(qMakePair(it.key(), q.value(0).toLongLong()), t);
            }
        }
    }
    // Second pass over the same rows: each row of an entry receives the same five texts. The
    // complement column held only the mark 'S' from the window's select until now, and is replaced
    // here by the real text, which may be null when only the long complement is filled.
    for (std::size_t i = 0; i < saida.size(); i += largura) {
        auto t = textos.constFind(qMakePair(saida[i + acolEmpresa].toInt(), saida[i + acolChave].toLongLong()));
        if (t == textos.constEnd())
            continue;
        saida[i + acolComplCompleto] = (*t)[0];
        saida[i + acolHistorico] = (*t)[1];
        saida[i + acolComplemento] = (*t)[2];
        saida[i + acolLote] = (*t)[3];
        saida[i + acolDescTipo] = (*t)[4];
    }
}

enum SelectColuna {
    // Equal to AnaliticaCampo up to the credit participant, position 17. From there the two
    // diverge, since the select has no error column: the value is at 18 here and at 19 in the
    // report's row. The last column, the history plan, serves only the rules.
    scolEmpresa, scolData, scolCodHist, scolCodTphi, scolComplCompleto, scolHistorico, scolComplemento, scolTransacao, scolContab, scolLote,
    scolFilial, scolChave, scolDescTipo, scolPlano, scolDebito, scolCredito, scolTerD, scolTerC, scolValor, scolValorDeb, scolValorCre, scolEmprDeb,
    scolUnidDeb, scolEmprCre, scolUnidCre, scolPlanoHist, scolTotalColunas
};

std::vector<FieldType> tiposSelectAnalitica()
{
    using T = FieldType;
    // One type per column of kSelectAnalitica, in the same order. The columns selected as NULL
    // still need a type here, because the list is matched by position.
    return {T::Integer, T::Date,    T::Integer, T::Integer, T::String,   T::String,   T::String,   T::Integer, T::Integer,
            T::String,  T::Integer, T::Integer, T::String,  T::Integer,  T::Integer,  T::Integer,  T::Integer, T::Integer,
            T::Currency, T::Currency, T::Currency, T::Integer, T::Integer, T::Integer, T::Integer, T::Integer};
}

// These helpers treat null and 0 alike, which is how the rules read "not informed" for accounts,
// participants and codes. Where null must be told from 0, the rules test isNull() directly.
qint64 critNumero(const QVariant &v) { return v.isNull() ? 0 : v.toLongLong(); }
bool critVazio(const QVariant &v) { return v.isNull() || v.toLongLong() == 0; }
bool critTextoVazio(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

struct RateioCritica {
    // The centre's plan and code together identify it in the lookup. A side of 0 is the debit, and
    // any other value is handled as the credit.
    int centro = 0, tpcc = 0, debCre = 0;
    Currency valor;
    QString nome;
    // Set when the lookup has the centre. It decides whether the name is printed or left null, so
    // that a registered centre with an empty name is not mistaken for an unknown one.
    bool encontrado = false;
};

struct LinhaRuralCritica {
    // Zero when the entry has no data in the rural book, which is reported as such instead of
    // testing each field.
    qint64 chavePR = 0;
    int debito = 0, credito = 0;
    // Kept as variants because the checks ask whether a value is null, something an integer would
    // lose.
    QVariant imovel, tipDoc, tipLan, cpf, ctaCor, tipOpe, ctaCorTrans, transTipOpe;
};


// The window's condition over ZORV_EMPRESAS_TLAN tlan: the month's entries,
// or (semData) the entries without a date, read once before the months so
// that each is reported once.
TComandoSql criticaCondicaoJanela(const TLancamentoMGR::OpcoesCriticaAnalitica &o, const QDate &ini, const QDate &fim,
                                  bool semData)
{
    // The same condition goes into the queries for the entries, the splits and the rural book,
    // which keeps the three readings on the same set of entries. It is why each of those queries
    // has to give ZORV_EMPRESAS_TLAN the alias tlan.
    TComandoSql c;
    c.corpo = QStringLiteral("tlan.BDCODEMP IN (%1) AND %2")
                  .arg(Sql::marcadores(o.empresas.size()),
                       semData ? QStringLiteral("tlan.BDDATA IS NULL") : QStringLiteral("tlan.BDDATA BETWEEN ? AND ?"));
    for (int e : o.empresas)
        c.params << e;
    if (!semData)
        c.params << Dialect::dateValue(ini) << Dialect::dateValue(fim);
    // A blank limit adds nothing. The value of criticaNumero() can be taken without a test because
    // t is not blank here: it either holds a number or the call has already thrown.
    auto limite = [&](const char *coluna, const char *op, const QString &texto, bool numerico, const char *oque) {
        const QString t = texto.trimmed();
        if (t.isEmpty())
            return;
        c.corpo += QStringLiteral(" AND %1 %2 ?").arg(QLatin1String(coluna), QLatin1String(op));
        if (numerico)
            c.params << *criticaNumero(t, oque);
        else
            c.params << t;
    };
    limite("tlan.BDCHAVE", ">=", o.chaveInicial, true, "Chave inicial");
    limite("tlan.BDCHAVE", "<=", o.chaveFinal, true, "Chave final");
    // Each batch limit works alone here: only a start batch means that batch and the ones after
    // it. The Normal listing reads a single batch as an exact match instead.
    limite("tlan.BDLOTE", ">=", o.loteInicial, false, "Lote inicial");
    limite("tlan.BDLOTE", "<=", o.loteFinal, false, "Lote final");
    limite("tlan.BDTRANSACAO", ">=", o.transacaoInicial, true, "Transação inicial");
    limite("tlan.BDTRANSACAO", "<=", o.transacaoFinal, true, "Transação final");
    return c;
}

} // namespace

// --- Normal model ------------------------------------------------------------------------------------

bool TLancamentoMGR::GetRelatorioCriticaLanc(const QString &prFiliais, const QDate &prDataIni, const QDate &prDataFin,
                                             const QString &prChaveIni, const QString &prChaveFin,
                                             const QString &prLoteIni, const QString &prLoteFin,
                                             const QString &prTransIni, const QString &prTransFin, const QString &prCC,
                                             int prOrdem, int prColunas, int prTotDia, int prTotMes, int prTotAno,
                                             int prTotLote, const QList<QDate> *prDatas, int prSemTransacao,
                                             const QString &prTipoLanc, int prContabilizacao, bool prVideo,
                                             int prTransacao)
{
    Q_UNUSED(prColunas);
    Q_UNUSED(prTotDia);
    Q_UNUSED(prTotMes);
    Q_UNUSED(prTotAno);
    Q_UNUSED(prTotLote);
    Q_UNUSED(prVideo);
    FiltroCritica f;
    f.empresas = criticaInteiros(prFiliais, "empresas");
    f.dataInicial = prDataIni;
    f.dataFinal = prDataFin;
    f.chaveInicial = criticaNumero(prChaveIni, "Chave inicial");
    f.chaveFinal = criticaNumero(prChaveFin, "Chave final");
    f.transacaoInicial = criticaNumero(prTransIni, "Transação inicial");
    f.transacaoFinal = criticaNumero(prTransFin, "Transação final");
    f.loteInicial = prLoteIni;
    f.loteFinal = prLoteFin;
    f.centros = criticaInteiros(prCC, "centros de custo");
    // A null pointer leaves the days free, while a pointer to an empty list produces a listing
    // with no rows.
    if (prDatas)
        f.dias = *prDatas;
    f.tipoLancamento = TTiposLancamentos::getCodigoTipoLancamentoDesc(prTipoLanc.trimmed());
    f.contabilizacao = prContabilizacao;
    f.estadoTransacao = prTransacao;
    f.semTransacao = prSemTransacao != 0;
    // The previous source goes first, which also closes its cursor and snapshot. If the parameters
    // below are rejected or the query throws, FonteCriticaLancamentos() returns null instead of
    // the rows of an earlier request.
    m_fonteCritica.reset();
    // Done before the early return, so the totals procedure is available to the report even when
    // this request has no rows.
    RegistraProcedimentoTotaisCritica();
    if (f.empresas.isEmpty() || !prDataIni.isValid() || !prDataFin.isValid())
        return false;
    auto fonte = std::make_shared<FonteCriticaNormal>(GetConnection(), f, prOrdem);
    const bool tem = fonte->temLinhas();
    // The source is kept even when there are no rows, so the report can still read its field list.
    // The result tells the caller whether there is anything to print.
    m_fonteCritica = fonte;
    return tem;
}

// The manager keeps its own hold on the source. Do not store the pointer across another
// GetRelatorioCriticaLanc() call, which replaces it, and expect null before the first one.
ReportDataSource *TLancamentoMGR::FonteCriticaLancamentos() const { return m_fonteCritica.get(); }

const QString &TLancamentoMGR::ProcedimentoTotaisCritica()
{
    static const QString n = QStringLiteral("ZORV_SP_RETORNA_TOTAIS_LANC");
    return n;
}

void TLancamentoMGR::RegistraProcedimentoTotaisCritica()
{
    // Called for each Normal listing, so the check keeps the registration to the first time.
    if (!StoredProcedures::isRegistered(ProcedimentoTotaisCritica()))
        StoredProcedures::registerProcedure(ProcedimentoTotaisCritica(), totaisCritica);
}

// --- analytic model ------------------------------------------------------------------------------------

QString TLancamentoMGR::DescricaoErroLancamento(int codigo)
{
    // The code is the index in this table, so the order is fixed: code 8 gives "As contas a débito
    // e a crédito são iguais" and code 9 "Histórico não cadastrado". A new message goes at the
    // end, since inserting one in the middle would shift the text of all the codes after it.
    static const char *const mensagens[] = {
        "Chave inválida",
        "Data inválida",
        "Valor inválido",
        "Nenhuma conta informada",
        "Conta a débito não cadastrada",
        "Conta a crédito não cadastrada",
        "Conta a débito título selecionada",
        "Conta a crédito título selecionada",
        "As contas a débito e a crédito são iguais",
        "Histórico não cadastrado",
        "Histórico e complemento não preenchidos",
        "Participante a débito inválido",
        "Participante a crédito inválido",
        "Centro de custo não cadastrado",
        "Centro de custo título selecionado",
        "O valor rateado difere do valor do lançamento",
        "Empreendimento e/ou unidade imobiliária a débito inválido",
        "Empreendimento e/ou unidade imobiliária a crédito inválido",
        "Dados de produtor rural não informados",
        "Imóvel do produtor rural não informado",
        "Tipo de documento do produtor rural não informado",
        "Tipo de lançamento do produtor rural não informado",
        "CPF do participante do produtor rural não informado",
        "Conta bancária do produtor rural não informado",
        "Tipo de operação do produtor rural não informado",
        "Lançamento com tipo de contabilização inválido",
    };
    // A code outside the table returns a null string instead of reading past the array.
    if (codigo < 0 || codigo >= int(std::size(mensagens)))
        return QString();
    return QString::fromUtf8(mensagens[codigo]);
}

const std::vector<FieldDef> &TLancamentoMGR::CamposCriticaAnalitica()
{
    using T = FieldType;
    // Order and count must match AnaliticaCampo. The size of 40 for the centre's name is the same
    // limit that GetCriticaAnalitica() applies when it cuts the name.
    static const std::vector<FieldDef> campos = {
        {QStringLiteral("PREMPRESA"), T::Integer},        {QStringLiteral("PRDATA"), T::Date},
        {QStringLiteral("BDCODHIST"), T::Integer},        {QStringLiteral("BDCODTPHI"), T::Integer},
        {QStringLiteral("BDCOMPLEMENTOCOMPLETO"), T::Memo}, {QStringLiteral("PRHISTORICO"), T::String},
        {QStringLiteral("PRCOMPLEMENTO"), T::String},     {QStringLiteral("BDTRANSACAO"), T::Integer},
        {QStringLiteral("PRCONTAB"), T::Integer},         {QStringLiteral("PRLOTE"), T::String},
        {QStringLiteral("PRCODEMPFILIAL"), T::Integer},   {QStringLiteral("PRCHAVE"), T::Integer},
        {QStringLiteral("PRDESCTIPOLANC"), T::String},    {QStringLiteral("BDCODPLAPADRAO"), T::Integer},
        {QStringLiteral("PRCODIGO_DEBITO"), T::Integer},  {QStringLiteral("PRCODIGO_CREDITO"), T::Integer},
        {QStringLiteral("BDCODTERCEIROD"), T::Integer},   {QStringLiteral("BDCODTERCEIROC"), T::Integer},
        {QStringLiteral("BDERRO"), T::Integer},           {QStringLiteral("BDVALOR"), T::Currency},
        {QStringLiteral("PRVALOR_DEBITO"), T::Currency},  {QStringLiteral("PRVALOR_CREDITO"), T::Currency},
        {QStringLiteral("PRSEQUENCIA"), T::Integer},      {QStringLiteral("PRQUEBRALOTE"), T::String},
        {QStringLiteral("PRQUEBRARANO"), T::String},      {QStringLiteral("PRQUEBRADIA"), T::String},
        {QStringLiteral("PRQUEBRAMES"), T::String},       {QStringLiteral("PRVALORRAT"), T::Currency},
        {QStringLiteral("PRCODTPCC"), T::Integer},        {QStringLiteral("PRDEBCRE"), T::Integer},
        {QStringLiteral("PRNOMECC"), T::String, 40},      {QStringLiteral("BDCODEMPRDEB"), T::Integer},
        {QStringLiteral("BDCODUNIDIMOBDEB"), T::Integer}, {QStringLiteral("BDCODEMPRCRE"), T::Integer},
        {QStringLiteral("BDCODUNIDIMOBCRE"), T::Integer},
    };
    return campos;
}

// Tests one entry using only the values and lookups it is given, with no database access, and
// returns the codes in the order of the tests. The tests do not stop at the first failure, so one
// entry can return several codes and even the same code twice. An empty result means that no rule
// was broken.
std::vector<int> TLancamentoMGR::RegrasLancamento(const LinhaCritica &l, const QHash<QPair<int, int>, ContaCritica> &contas,
                                                  const QSet<QPair<int, int>> &historicos, bool incorporadora)
{
    std::vector<int> e;
    if (l.chave.isNull() || l.chave.toLongLong() < 1)
        e.push_back(elChaveInvalida);
    if (l.data.isNull() || !l.data.toDate().isValid())
        e.push_back(elDataInvalida);
    // Zero and negative values fail as well, since the smallest accepted value is one cent: 0,01
    // passes and 0,00 does not.
    static const Currency minimo = Currency::parse(QStringLiteral("0,01"));
    if (l.valor.isNull() || l.valor.value<Currency>() < minimo)
        e.push_back(elValorInvalido);
    // One account is enough. An entry with only a debit or only a credit passes this test, and the
    // missing side is skipped by the account tests below.
    if (critVazio(l.debito) && critVazio(l.credito))
        e.push_back(elNenhumaConta);
    const int plano = int(critNumero(l.plano));
    // A participant of 0 is no participant.
    auto lado = [&](const QVariant &conta, const QVariant &terceiro, int naoCadastrada, int titulo,
                    int participante) -> const ContaCritica * {
        // Returns the account's data for the real-estate tests further down, or null when the side
        // is empty or its account is not registered. The pointer refers to an element of contas,
        // which stays unchanged during this call.
        if (critVazio(conta))
            return nullptr;
        // Accounts are looked up within the entry's chart of accounts, so the same code in another
        // plan does not count. A null plan is searched as plan 0.
        auto it = contas.constFind(qMakePair(plano, int(critNumero(conta))));
        if (it == contas.constEnd()) {
            e.push_back(naoCadastrada);
            return nullptr;
        }
        // Only type 1 accepts entries; the other types are reported as title accounts. The test
        // does not return, so the participant is still checked and both codes can come out.
        if (it->tipo != 1)
            e.push_back(titulo);
        const bool temTerceiro = critNumero(terceiro) >= 1;
        // An account with 1 requires a participant and one with 0 refuses it. Any other setting
        // accepts both cases.
        if ((it->participante == 1 && !temTerceiro) || (it->participante == 0 && temTerceiro))
            e.push_back(participante);
        return &*it;
    };
    const ContaCritica *deb = lado(l.debito, l.terceiroDebito, elDebitoNaoCadastrado, elDebitoTitulo, elParticipanteDebito);
    const ContaCritica *cre =
        lado(l.credito, l.terceiroCredito, elCreditoNaoCadastrado, elCreditoTitulo, elParticipanteCredito);
    // A history code, when present, must exist in its history plan, whatever the complement says.
    // Without a code, one of the two complements has to carry text, and blanks alone do not count.
    if (!critVazio(l.historico)) {
        if (!historicos.contains(qMakePair(int(critNumero(l.planoHistorico)), int(critNumero(l.historico)))))
            e.push_back(elHistoricoNaoCadastrado);
    } else if (critTextoVazio(l.complemento) && critTextoVazio(l.complementoCompleto)) {
        e.push_back(elHistoricoComplementoVazios);
    }
    // Using one account on both sides is allowed if something tells the sides apart. With account
    // 120 twice, participants 7 and 9 and no real-estate data pass, while 7 and 7 are reported.
    // With no participants and development 3 on both sides, units 10 and 11 pass, while units 10
    // and 10, or no debit unit, are reported.
    if (critNumero(l.debito) == critNumero(l.credito)) {
        const qint64 terD = critNumero(l.terceiroDebito), terC = critNumero(l.terceiroCredito);
        const qint64 empD = critNumero(l.empreendimentoDebito), empC = critNumero(l.empreendimentoCredito);
        const qint64 uniD = critNumero(l.unidadeDebito), uniC = critNumero(l.unidadeCredito);
        // Nothing tells the two sides of one account apart: neither
        // participants nor real-estate data.
        const bool semDistincao = critNumero(l.debito) > 0 && terD == terC && empD == 0 && empC == 0 && uniD == 0 && uniC == 0;
        // The cases are joined in a single condition so that an entry matching several of them is
        // reported only once.
        if ((terD == terC && terD != 0) || (empD == empC && empD != 0 && l.unidadeDebito.isNull()) ||
            (uniD == uniC && uniD != 0) || semDistincao)
            e.push_back(elContasIguais);
    }
    // The select turns null and unknown values into -1, so from GetCriticaAnalitica() they fail
    // here by range. The null test covers a row filled in some other way.
    if (l.contabilizacao.isNull() || l.contabilizacao.toInt() < 0 || l.contabilizacao.toInt() > 2)
        e.push_back(elContabilizacaoInvalida);
    if (incorporadora) {
        auto imobiliario = [&](const ContaCritica *c, const QVariant &empr, const QVariant &unid, int codigo) {
            // No account, or one that is not registered: there are no settings to compare with,
            // and the tests above have already dealt with that side.
            if (!c)
                return;
            // The data must be present exactly when the account asks for it, both missing and
            // unwanted data being errors. Development and unit are tested apart under the same
            // code, so an account that requires both and has neither produces the code twice, and
            // the report two rows.
            if ((!c->empreendimento && !critVazio(empr)) || (c->empreendimento && critVazio(empr)))
                e.push_back(codigo);
            if ((!c->unidade && !critVazio(unid)) || (c->unidade && critVazio(unid)))
                e.push_back(codigo);
        };
        imobiliario(deb, l.empreendimentoDebito, l.unidadeDebito, elImobiliarioDebito);
        imobiliario(cre, l.empreendimentoCredito, l.unidadeCredito, elImobiliarioCredito);
    }
    return e;
}

// Fills ds with one row for each rule broken, plus extra rows for the splits involved, and returns
// true when there is at least one. The data set is rebuilt on every call. On the early returns it
// is left open and empty, so the caller can bind to it in either case.
bool TLancamentoMGR::GetCriticaAnalitica(const OpcoesCriticaAnalitica &o, ClientDataSet &ds)
{
    Connection &c = GetConnection();
    // The structure is defined again from scratch, so the data set has to be closed before its
    // field definitions are cleared.
    if (ds.Active())
        ds.Close();
    ds.ClearFieldDefs();
    for (const FieldDef &f : CamposCriticaAnalitica())
        ds.AddFieldDef(f);
    ds.CreateDataSet();
    // The rows are a result to be printed and not edits to be applied later, so no change log is
    // kept for them.
    ds.SetLogChanges(false);
    if (o.empresas.isEmpty() || !o.dataInicial.isValid() || !o.dataFinal.isValid())
        return false;

    // 0 selects the entry rules, 1 the cost centres, 2 the rural producer and 3 all of them. The
    // rural rules also need the company to be flagged as a rural producer, so with 2 and no flag
    // nothing is tested.
    const bool regrasLanc = o.familias == 0 || o.familias == 3;
    const bool regrasCC = o.familias == 1 || o.familias == 3;
    const bool regrasRural = (o.familias == 2 || o.familias == 3) && o.produtorRural;

    // First entry date of the period.
    QVariantList pEmp;
    for (int e : o.empresas)
        pEmp << e;
    QVariantList pPrimeira = pEmp;
    pPrimeira << Dialect::dateValue(o.dataInicial);
    // The months start at the first entry that exists rather than at the start typed by the user.
    // A period opened in 1990 with entries only from 2020 would otherwise run the queries of some
    // 360 empty months.
    const QDate primeira = Dialect::toDate(
        Sql::scalar(c,
                    QStringLiteral("SELECT MIN(BDDATA) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP IN (%1) AND BDDATA >= ?")
                        .arg(Sql::marcadores(o.empresas.size())),
                    pPrimeira));
    if (!primeira.isValid() || primeira > o.dataFinal)
        return false;

    // Lookups, read once.
    QHash<QPair<int, int>, ContaCritica> contas;
    // Pairs of history plan and history code. A set is enough, as the rules only ask whether the
    // pair exists.
    QSet<QPair<int, int>> historicos;
    QHash<QPair<int, int>, QString> centros;
    // Each lookup is loaded only if its family of rules will run. Held in memory, they spare one
    // query per entry and per account.
    if (regrasLanc) {
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODPLAPADRAO, BDCODTPLA, BDTIPCTA, BDPARTICIPANTE, "
                                                   "BDCTAEMPREENDIMENTOSIMOB, BDCTAUNIDADEIMOB FROM PLANOS_TPLA"));
        while (q.next()) {
            ContaCritica cc;
            cc.tipo = q.value(2).toInt();
            cc.participante = q.value(3).toInt();
            // These flags are stored as text. Only TRUE, in any letter case, turns the requirement
            // on; null or any other text leaves it off.
            cc.empreendimento = q.value(4).toString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
            cc.unidade = q.value(5).toString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
            contas.insert(qMakePair(q.value(0).toInt(), q.value(1).toInt()), cc);
        }
        QSqlQuery h = Sql::query(c, QStringLiteral("SELECT BDCODHIST, BDCODTPHI FROM HIST_TPHI"));
        while (h.next())
            historicos.insert(qMakePair(h.value(0).toInt(), h.value(1).toInt()));
    }
    if (regrasCC) {
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODCENTRO, BDCODTPCC, BDNOMCTA FROM CENTROS_TPCC"));
        while (q.next())
            centros.insert(qMakePair(q.value(0).toInt(), q.value(1).toInt()), q.value(2).toString());
    }
    // The chart of accounts of the first selected company is used for the whole rural query, which
    // also receives that same company further down.
    int plano = 0;
    if (regrasRural)
        plano = Sql::scalar(c, QStringLiteral("SELECT BDCODPLAPADRAO FROM TEMPRESAS WHERE BDCODEMP = ?"),
                            {o.empresas.first()})
                    .toInt();
    const QString cnpjDigitos = TCNPJ_CPF_CEI_CAEPF_QZM::SemPontuacao(o.cnpj);

    std::optional<Transaction> snapshot;
    // The entries, splits, book rows and texts are read by many separate queries. Under one
    // snapshot they agree with each other, which the side-by-side reading below needs: a split
    // committed midway could otherwise appear without its entry.
    if (c.kind() == DatabaseKind::PostgreSQL)
        snapshot.emplace(c, Transaction::Kind::ReadSnapshot);

    // Runs through all the windows without restarting, so the number gives the order of a row in
    // the whole report.
    qint64 sequencia = 0;
    // All rows lie end to end in one vector, each with largura values. With 35 columns the third
    // row starts at position 70, and its error code is at 70 + acolErro.
    std::vector<QVariant> saida;
    const std::size_t largura = acolTotalCampos;
    const QVariant zeroRat = QVariant::fromValue(Currency());
    auto insere = [&](const std::vector<QVariant> &base, int codigo) -> std::size_t {
        // Returns a position and not a pointer, because a later insertion may move the vector's
        // storage. The error and the sequence are written to the copy, so the base row can serve
        // the next rule unchanged.
        const std::size_t ini = saida.size();
        saida.insert(saida.end(), base.begin(), base.end());
        saida[ini + acolErro] = codigo;
        saida[ini + acolSequencia] = ++sequencia;
        return ini;
    };
    // Turns a copy of the entry's row into the row of one split. The centre's name is cut at 40
    // characters to fit its field, and stays null when the centre is not registered.
    auto sobrepoeRateio = [&](std::size_t ini, int empresa, qint64 chave, const RateioCritica &r) {
        saida[ini + acolEmpresa] = empresa;
        saida[ini + acolChave] = chave;
        saida[ini + acolCodTpcc] = r.tpcc;
        saida[ini + acolDebCre] = r.debCre;
        saida[ini + acolValorRat] = QVariant::fromValue(r.valor);
        saida[ini + acolNomeCC] = r.encontrado ? QVariant(r.nome.left(40)) : QVariant();
    };

    // The windows: the entries without a date, then month by month. Within a
    // window the entries come in the order of the date index (company, date,
    // key), and the splits and the book's rows in the same order.
    struct Janela {
        QDate ini, fim;
        bool semData = false;
    };
    // The undated entries make up a window of their own at the front, because no date range would
    // ever select them.
    std::vector<Janela> janelas{{QDate(), QDate(), true}};
    for (QDate ini = primeira; ini <= o.dataFinal;) {
        // The last day of the month is the first day of the next month less one. From 15 January
        // to 10 March 2024 the windows are 15 to 31 January, 1 to 29 February and 1 to 10 March.
        // The start always moves to the day after the end, so the windows neither overlap nor
        // leave gaps.
        QDate fim = QDate(ini.year(), ini.month(), 1).addMonths(1).addDays(-1);
        if (fim > o.dataFinal)
            fim = o.dataFinal;
        janelas.push_back({ini, fim, false});
        ini = fim.addDays(1);
    }
    // Binds a value of the last row read for the comparison that opens the next block. The key
    // columns here are dates or integers, so these two forms are sufficient.
    auto valorChave = [](const QVariant &v) {
        return v.typeId() == QMetaType::QDate ? Dialect::dateValue(v.toDate()) : QVariant(v.toLongLong());
    };
    for (const Janela &janela : janelas) {
        const QDate ini = janela.ini, fim = janela.fim;
        const bool semData = janela.semData;
        // Declared before the cursors of this window because their builders hold a reference to
        // it. It is destroyed after them when the iteration ends.
        const TComandoSql cond = criticaCondicaoJanela(o, ini, fim, semData);

        // The splits and the book's rows come ordered by company and key, as
        // the entries do, and are read alongside them: a window holds no more
        // of them than one entry's.
        using T = FieldType;
        std::unique_ptr<CursorAvante> cursorRateios, cursorRurais;
        if (regrasCC) {
            // Columns: company, key, side, plan, centre, value, the entry's date.
            const QString ordem = semData ? QStringLiteral("tlan.BDCODEMP, tlan.BDCHAVE, tlcc.BDDEBCRE, tlcc.BDCODCENTRO, "
                                                           "tlcc.BDCODTPCC")
                                          : QStringLiteral("tlan.BDCODEMP, tlan.BDDATA, tlan.BDCHAVE, tlcc.BDDEBCRE, "
                                                           "tlcc.BDCODCENTRO, tlcc.BDCODTPCC");
            // Positions in the split row of the columns named in ordem, in the same sequence. The
            // date is selected last, at position 6, but comes second in the order, hence 0, 6, 1.
            // In the undated window it is left out, since a comparison with null would select
            // nothing.
            const std::vector<int> chaveOrdem = semData ? std::vector<int>{0, 1, 2, 3, 4} : std::vector<int>{0, 6, 1, 2, 3, 4};
            // ordem and chaveOrdem are captured by value: they belong to this block, while the
            // cursor calls the builder again later, after the block has ended.
            auto montaRateios = [&cond, ordem, chaveOrdem, valorChave](const std::vector<QVariant> *ultima) {
                QVariantList params = cond.params;
                QString sql = QStringLiteral("SELECT tlcc.BDCODEMP, tlcc.BDCHAVE, tlcc.BDDEBCRE, tlcc.BDCODCENTRO, "
                                             "tlcc.BDCODTPCC, tlcc.BDVALOR, tlan.BDDATA FROM ZORV_EMPRESAS_TLCC tlcc "
                                             "JOIN ZORV_EMPRESAS_TLAN tlan ON tlan.BDCODEMP = tlcc.BDCODEMP AND "
                                             "tlan.BDCHAVE = tlcc.BDCHAVE WHERE ") +
                              cond.corpo;
                if (ultima) {
                    sql += QStringLiteral(" AND (%1) > (%2)").arg(ordem, Sql::marcadores(qsizetype(chaveOrdem.size())));
                    for (int i : chaveOrdem)
                        params << valorChave((*ultima)[std::size_t(i)]);
                }
                return std::make_pair(sql + QStringLiteral(" ORDER BY ") + ordem, params);
            };
            // The splits cursor is created for every window when the cost centre rules are on, so
            // the loop below can use it without testing for null.
            cursorRateios = std::make_unique<CursorAvante>(
                c, montaRateios, chaveOrdem,
                std::vector<FieldType>{T::Integer, T::Integer, T::Integer, T::Integer, T::Integer, T::Currency, T::Date},
                o.bloco);
        }
        // The book's rows are dated: none for the entries without a date.
        if (regrasRural && !semData) {
            // Receives the window's condition, so the book's query covers the same entries as the
            // main cursor. Its columns are used by position from here on: 0 is the company, 1 the
            // entry's key and 13 the entry's date.
            TComandoSql sql = TZORV_EMPRESAS_TLPRMGR::GetSQLExportacao(o.cnpj, o.empresas.first(), ini, QString(), fim,
                                                                       plano, 99, false, cond);
            // The order is replaced by that of the entries. With any other order alcanca() would
            // step over rows that belong to entries still to come.
            sql.ordem = QStringLiteral(" ORDER BY tlan.BDCODEMP, tlan.BDDATA, tlan.BDCHAVE");
            // The command is captured by value because it goes out of scope before the cursor is
            // done with it. The comparison is added to the body and the order appended last, so it
            // remains part of the WHERE.
            auto montaRurais = [sql, valorChave](const std::vector<QVariant> *ultima) {
                QVariantList params = sql.params;
                QString texto = sql.corpo;
                if (ultima) {
                    texto += QStringLiteral(" AND (tlan.BDCODEMP, tlan.BDDATA, tlan.BDCHAVE) > (?, ?, ?)");
                    params << (*ultima)[0].toLongLong() << valorChave((*ultima)[13]) << (*ultima)[1].toLongLong();
                }
                return std::make_pair(texto + sql.ordem, params);
            };
            cursorRurais = std::make_unique<CursorAvante>(
                c, montaRurais, std::vector<int>{0, 13, 1},
                std::vector<FieldType>{T::Integer, T::Integer, T::Integer, T::Integer, T::Integer, T::Integer, T::Integer,
                                       T::Integer, T::String, T::Integer, T::Integer, T::Integer, T::Integer, T::Date},
                o.bloco);
        }
        // Moves a side cursor past the rows before the entry (company, date,
        // key: the date of the row at idxData; none in the window without
        // dates); true when it then stands on a row of that entry.
        auto alcanca = [semData](CursorAvante &cur, std::size_t idxData, int empresa, const QDate &data, qint64 chave) {
            // One step of a merge between two ordered lists. With the entry at key 10 and side
            // rows 8, 10 and 12 of the same company and day, it drops 8 and stops at 10 with true.
            // Once the caller has advanced, it finds 12 and returns false, leaving that row for a
            // later entry. Rows are never revisited, so the entries must be asked for in order.
            while (const std::vector<QVariant> *r = cur.atual()) {
                const int e = (*r)[0].toInt();
                const qint64 k = (*r)[1].toLongLong();
                int cmp = e < empresa ? -1 : (e > empresa ? 1 : 0);
                // In the undated window there is no date to compare, and company and key alone
                // decide, as in that window's ORDER BY.
                if (cmp == 0 && !semData) {
                    const QDate d = (*r)[idxData].toDate();
                    cmp = d < data ? -1 : (d > data ? 1 : 0);
                }
                if (cmp == 0)
                    cmp = k < chave ? -1 : (k > chave ? 1 : 0);
                if (cmp > 0)
                    return false;
                if (cmp == 0)
                    return true;
                cur.avanca();
            }
            return false;
        };
        // Kept outside the entry loop so that its storage is reused; it is cleared for each entry.
        std::vector<RateioCritica> rateiosEntrada;

        const QString ordem = semData ? QStringLiteral("tlan.BDCODEMP, tlan.BDCHAVE")
                                      : QStringLiteral("tlan.BDCODEMP, tlan.BDDATA, tlan.BDCHAVE");
        // The same columns as ordem, as positions in the select. Both must change together, and
        // the side cursors with them, or the merge loses its common order.
        const std::vector<int> chaveOrdem =
            semData ? std::vector<int>{scolEmpresa, scolChave} : std::vector<int>{scolEmpresa, scolData, scolChave};
        auto monta = [&](const std::vector<QVariant> *ultima) {
            QVariantList params = cond.params;
            QString sql = QString::fromLatin1(kSelectAnalitica) + QStringLiteral("WHERE ") + cond.corpo;
            if (ultima) {
                sql += QStringLiteral(" AND (%1) > (%2)").arg(ordem, Sql::marcadores(qsizetype(chaveOrdem.size())));
                for (int i : chaveOrdem)
                    params << valorChave((*ultima)[std::size_t(i)]);
            }
            return std::make_pair(sql + QStringLiteral(" ORDER BY ") + ordem, params);
        };
        CursorAvante cursor(c, monta, chaveOrdem, tiposSelectAnalitica(), o.bloco);
        // A single buffer serves all the entries of the window, filled again only for those that
        // break a rule.
        std::vector<QVariant> base(largura);
        while (const std::vector<QVariant> *s = cursor.atual()) {
            // Refers to the cursor's current row, so everything taken from v must be used or
            // copied before cursor.avanca() at the end of the loop.
            const std::vector<QVariant> &v = *s;
            // The entry's row as the report prints it, made when a rule breaks.
            bool basePronta = false;
            // Built at the first broken rule and reused for the others of the same entry. Entries
            // that break none cost no copy.
            auto linhaBase = [&]() -> const std::vector<QVariant> & {
                if (!basePronta) {
                    // Up to the credit participant the select and the report's row share the same
                    // positions. After it each column is assigned by name, because the error
                    // column shifts the rest.
                    for (int i = 0; i <= scolTerC; ++i)
                        base[std::size_t(i)] = v[std::size_t(i)];
                    base[acolErro] = QVariant();
                    base[acolValor] = v[scolValor];
                    base[acolValorDeb] = v[scolValorDeb];
                    base[acolValorCre] = v[scolValorCre];
                    base[acolSequencia] = QVariant();
                    base[acolQuebraLote] = base[acolQuebraAno] = base[acolQuebraDia] = base[acolQuebraMes] = QVariant();
                    base[acolValorRat] = zeroRat;
                    base[acolCodTpcc] = base[acolDebCre] = base[acolNomeCC] = QVariant();
                    base[acolEmprDeb] = v[scolEmprDeb];
                    base[acolUnidDeb] = v[scolUnidDeb];
                    base[acolEmprCre] = v[scolEmprCre];
                    base[acolUnidCre] = v[scolUnidCre];
                    // The report's plan column shows 0 when neither the entry nor its company has
                    // a chart of accounts, the same number the rules use to look up the accounts.
                    if (base[acolPlano].isNull())
                        base[acolPlano] = 0;
                    basePronta = true;
                }
                return base;
            };
            const int empresa = v[scolEmpresa].toInt();
            const qint64 chave = v[scolChave].toLongLong();
            const QDate data = v[scolData].toDate();

            if (regrasLanc) {
                LinhaCritica l;
                l.chave = v[scolChave];
                l.data = v[scolData];
                l.valor = v[scolValor];
                l.debito = v[scolDebito];
                l.credito = v[scolCredito];
                l.terceiroDebito = v[scolTerD];
                l.terceiroCredito = v[scolTerC];
                // The code comes from BDCODTPHI, and the plan from the entry's BDCODHIST or, if
                // that is null, from the company. Together they form the pair searched in
                // historicos.
                l.historico = v[scolCodTphi];
                l.planoHistorico = v[scolPlanoHist];
                // Holds 'S' when either of the two complements has text and null otherwise. The
                // long complement on the next line is null at this stage, so this mark alone
                // answers the rule about empty history and complement.
                l.complemento = v[scolComplemento];
                l.complementoCompleto = v[scolComplCompleto];
                l.contabilizacao = v[scolContab];
                l.plano = v[scolPlano];
                l.empreendimentoDebito = v[scolEmprDeb];
                l.unidadeDebito = v[scolUnidDeb];
                l.empreendimentoCredito = v[scolEmprCre];
                l.unidadeCredito = v[scolUnidCre];
                for (int codigo : RegrasLancamento(l, contas, historicos, o.incorporadora))
                    insere(linhaBase(), codigo);
            }
            if (regrasCC) {
                rateiosEntrada.clear();
                // Gathers all the splits of the entry before testing, since the totals per side
                // need the complete set. For an entry without splits the first call returns false
                // and the list stays empty.
                while (alcanca(*cursorRateios, 6, empresa, data, chave)) {
                    const std::vector<QVariant> &r = *cursorRateios->atual();
                    RateioCritica x;
                    x.debCre = r[2].toInt();
                    x.centro = r[3].toInt();
                    x.tpcc = r[4].toInt();
                    x.valor = r[5].isNull() ? Currency() : r[5].value<Currency>();
                    rateiosEntrada.push_back(x);
                    cursorRateios->avanca();
                }
                auto *it = &rateiosEntrada;
                if (!rateiosEntrada.empty()) {
                    Currency wTotalValorDebCC, wTotalValorCreCC;
                    bool wPossuiDebCC = false, wPossuiCreCC = false;
                    for (RateioCritica &r : *it) {
                        auto ct = centros.constFind(qMakePair(r.centro, r.tpcc));
                        if (ct != centros.constEnd()) {
                            r.encontrado = true;
                            r.nome = *ct;
                        } else {
                            // An unknown centre gives two rows: the entry's own, without split
                            // data, and then one with the split's centre code, side and value. An
                            // entry with two unknown centres therefore gives four.
                            insere(linhaBase(), elCentroNaoCadastrado);
                            sobrepoeRateio(insere(linhaBase(), elCentroNaoCadastrado), empresa, chave, r);
                        }
                        // The unknown centres take part in the totals too, so an unregistered
                        // centre does not also cause a false difference in the value.
                        if (r.debCre == 0) {
                            wTotalValorDebCC += r.valor;
                            wPossuiDebCC = true;
                        } else {
                            wTotalValorCreCC += r.valor;
                            wPossuiCreCC = true;
                        }
                    }
                    const Currency valor = v[scolValor].isNull() ? Currency() : v[scolValor].value<Currency>();
                    // Each side that has splits must add up to the full value of the entry, and a
                    // side without splits is not tested. For an entry of 100,00 with debit splits
                    // of 60,00 and 30,00 the total is 90,00, so three rows come out: the entry's
                    // and one for each split.
                    auto difere = [&](int lado, bool possui, const Currency &total) {
                        if (!possui || total == valor)
                            return;
                        insere(linhaBase(), elRateioDifere);
                        for (const RateioCritica &r : *it) {
                            // Any side other than 0 counts as credit, the same reading used when
                            // the totals were added.
                            if ((r.debCre == 0 ? 0 : 1) != lado)
                                continue;
                            const std::size_t p = insere(linhaBase(), elRateioDifere);
                            sobrepoeRateio(p, empresa, chave, r);
                            // The split's row shows its own amount in the column of its side,
                            // 60,00 and 30,00 in the example above, in place of the entry's value.
                            saida[p + (lado == 0 ? acolValorDeb : acolValorCre)] = QVariant::fromValue(r.valor);
                        }
                    };
                    difere(0, wPossuiDebCC, wTotalValorDebCC);
                    difere(1, wPossuiCreCC, wTotalValorCreCC);
                }
            }
            if (regrasRural) {
                std::optional<LinhaRuralCritica> rural;
                // The cursor does not exist in the undated window, so it is tested first. The
                // values are copied because the row is no longer valid after the cursor moves on.
                // One book row is used per entry; should there be another with the same key, the
                // next search passes over it.
                if (cursorRurais && alcanca(*cursorRurais, 13, empresa, data, chave)) {
                    const std::vector<QVariant> &q = *cursorRurais->atual();
                    LinhaRuralCritica r;
                    r.chavePR = q[2].toLongLong();
                    r.debito = q[3].toInt();
                    r.credito = q[4].toInt();
                    r.imovel = q[5];
                    r.tipDoc = q[6];
                    r.tipLan = q[7];
                    r.cpf = q[8];
                    r.ctaCor = q[9];
                    r.tipOpe = q[10];
                    r.ctaCorTrans = q[11];
                    r.transTipOpe = q[12];
                    rural = r;
                    cursorRurais->avanca();
                }
                const LinhaRuralCritica *it = rural ? &*rural : nullptr;
                // The rules apply only when the query marks one of the sides with 1. An entry with
                // no book row, or with neither side marked, is not a rural entry and yields
                // nothing.
                if (it && (it->debito == 1 || it->credito == 1)) {
                    if (it->chavePR == 0) {
                        insere(linhaBase(), elProdutorRuralAusente);
                    } else {
                        // The document goes in without punctuation, and the optional fields go in
                        // as "is it null". Each returned code from 0 to 31 gives a row, and the
                        // others are discarded.
                        for (int codigo : TZORV_EMPRESAS_TLPRMGR::GetInconsistencia(
                                 int(critNumero(it->imovel)), it->tipDoc.isNull(), it->tipLan.isNull(),
                                 TCNPJ_CPF_CEI_CAEPF_QZM::SemPontuacao(it->cpf.toString()), it->ctaCor.isNull(), it->tipOpe.isNull()))
                            if (codigo >= 0 && codigo <= 31)
                                insere(linhaBase(), codigo);
                        // A transfer between the producer's own accounts: its
                        // other end is checked with the producer's document.
                        if (it->debito == 1 && it->credito == 1)
                            for (int codigo : TZORV_EMPRESAS_TLPRMGR::GetInconsistencia(
                                     int(critNumero(it->imovel)), it->tipDoc.isNull(), it->tipLan.isNull(), cnpjDigitos,
                                     it->ctaCorTrans.isNull(), it->transTipOpe.isNull()))
                                if (codigo >= 0 && codigo <= 31)
                                    insere(linhaBase(), codigo);
                    }
                }
            }
            cursor.avanca();
        }
        // The texts are fetched per window and only when something was reported, and the rows are
        // handed over before the next window starts. The buffer thus holds no more than one month
        // of broken rules at a time.
        if (!saida.empty()) {
            preencheTextos(c, saida, largura);
            ds.AppendRows(std::move(saida));
        }
        // After being moved from, a vector is valid but its content is not guaranteed to be empty.
        // Clearing it makes sure that the next window starts at position 0.
        saida.clear();
    }
    if (snapshot) {
        try {
            snapshot->commit();
        } catch (const std::exception &) {
            // a read-only snapshot has nothing to lose
        }
    }
    // Puts the data set back on its first row after the appends, so the report reads from the
    // beginning.
    ds.First();
    return !ds.IsEmpty();
}

} // namespace zorv
