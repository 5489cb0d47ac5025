/*
 * Reads what the payments to a company's partners need: two partner lists for grids, the
 * income-tax withholding rate, and sums over earlier payments. Each list is assembled from a
 * column table that gives both the select expressions and the field kinds, and opens in the
 * manager's own dataset; the manager's month must be set before that, since it picks the reference
 * and quota rows. The rate and sum readers run separate queries and leave that dataset alone,
 * answering zero when nothing is found.
 */
#include "platform/accounting/TSociosMGR.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/CurrencyMeioPar.h"

#include <QSqlQuery>
#include <QStringList>

namespace zorv {

namespace {

// A column of a grid's select: its name, its kind in the dataset and the
// expression that fills it ("TSOC" is the partner, "SOCREF" its reference
// row in force, "TCOTA" its quota in force).
struct SociosColunaGrid {
    // Also the field name given to SetFieldType; the select uses it in upper case as the column's
    // alias.
    const char *nome;
    // Has to be stated because the SQL type does not tell it: a BIGINT column may be an amount.
    FieldType tipo;
    // Null when the expression depends on the call; the code that builds the select must then
    // supply it.
    const char *expressao;
};

// City code that marks a company or a partner as being abroad.
constexpr int kSociosCidadeExterior = 999999;

// The quota and reference rows in force at a month: the greatest month not
// after it, else the partner's first.
const char *const kSociosJoinReferencia =
    "LEFT JOIN EMPRESAS_TSOC_REF SOCREF ON SOCREF.BDCODEMP = TSOC.BDCODEMP AND SOCREF.BDCODSOC = TSOC.BDCODSOC AND SOCREF.BDREFSOC = "
    "(SELECT COALESCE(MAX(CASE WHEN X.BDREFSOC <= ? THEN X.BDREFSOC END), MIN(X.BDREFSOC)) FROM EMPRESAS_TSOC_REF X "
    "WHERE X.BDCODEMP = TSOC.BDCODEMP AND X.BDCODSOC = TSOC.BDCODSOC) ";
// Its single placeholder is the month. With quotas from 202301 and 202306, month 202304 takes
// 202301, and so does 202212, through the MIN. A partner with no quota row stays in the list with
// null quota columns, which is why the selects wrap BDPERCCOTA in COALESCE.
const char *const kSociosJoinCota =
    "LEFT JOIN EMPRESAS_TSOCCOTAS TCOTA ON TCOTA.BDCODEMP = TSOC.BDCODEMP AND TCOTA.BDCODSOC = TSOC.BDCODSOC AND TCOTA.BDREFCOTA = "
    "(SELECT COALESCE(MAX(CASE WHEN Y.BDREFCOTA <= ? THEN Y.BDREFCOTA END), MIN(Y.BDREFCOTA)) FROM EMPRESAS_TSOCCOTAS Y "
    "WHERE Y.BDCODEMP = TSOC.BDCODEMP AND Y.BDCODSOC = TSOC.BDCODSOC) ";

// Columns of the distribution list, in select order. Those with a constant expression hold nothing
// stored: they give the dataset typed fields, with amounts starting at zero and codes and texts at
// null.
const SociosColunaGrid kSociosColunasDistribuicao[] = {
    {"BDCODSOC", FieldType::Integer, "TSOC.BDCODSOC"},
    {"BDNOMSOC", FieldType::String, "SOCREF.BDNOMSOC"},
    {"BDEXTERIORSOC", FieldType::String, "TSOC.BDEXTERIORSOC"},
    {"BDCODCID", FieldType::Integer, "TSOC.BDCODCID"},
    {"BDCGCCEISOC", FieldType::String, "TSOC.BDCGCCEISOC"},
    {"BDPERSOC", FieldType::Currency, nullptr}, // quota or 0, see below
    {"BDCODCTA", FieldType::Integer, "TSOC.BDCODCTA"},
    {"BDCODCTACONV", FieldType::Integer, "TSOC.BDCODCTACONV"},
    {"BDCODTERCONV", FieldType::Integer, "TSOC.BDCODTERCONV"},
    {"BDCODTER", FieldType::Integer, "TSOC.BDCODTER"},
    {"BDIRRETIDO", FieldType::Integer, "TSOC.BDIRRETIDO"},
    {"BDIRACOMPENSAR", FieldType::Integer, "TSOC.BDIRACOMPENSAR"},
    {"BDCODSOCFILTRO", FieldType::String, "CAST(TSOC.BDCODSOC AS VARCHAR(20))"},
    {"BDMOVIMENTO", FieldType::Currency, "CAST(0 AS BIGINT)"},
    {"BDIRRF", FieldType::Currency, "CAST(0 AS BIGINT)"},
    {"BDCONVENIO", FieldType::Currency, "CAST(0 AS BIGINT)"},
    {"BDLANCPLANSAU", FieldType::Integer, "CAST(NULL AS INTEGER)"},
    {"BDIRRFANT", FieldType::Currency, "CAST(0 AS BIGINT)"},
    {"BDLIQUIDO", FieldType::Currency, "CAST(0 AS BIGINT)"},
    {"BDBASECALC", FieldType::Currency, "CAST(0 AS BIGINT)"},
    {"BDVAL_TOTAL_LANC", FieldType::Currency, "CAST(0 AS BIGINT)"},
    {"BDDEBITO", FieldType::Integer, "CAST(NULL AS INTEGER)"},
    {"BDCREDITO", FieldType::Integer, "CAST(NULL AS INTEGER)"},
    {"BDCREDITOCONV", FieldType::Integer, "CAST(NULL AS INTEGER)"},
    {"BDTERDEB", FieldType::Integer, "CAST(NULL AS INTEGER)"},
    {"BDTERCRE", FieldType::Integer, "CAST(NULL AS INTEGER)"},
    {"BDTERCRECONV", FieldType::Integer, "CAST(NULL AS INTEGER)"},
    {"BDHISTORICO", FieldType::Integer, "CAST(NULL AS INTEGER)"},
    {"bdCodIRRFCred", FieldType::Integer, "CAST(NULL AS INTEGER)"},
    {"bdCodIRSocAtivo", FieldType::Integer, "CAST(NULL AS INTEGER)"},
    {"BDCOMPL", FieldType::String, "CAST(NULL AS VARCHAR(200))"},
    {"BDDCTO", FieldType::String, "CAST(NULL AS VARCHAR(15))"},
};

// Columns of the list for interest on capital. BDPERSOC reads TCOTA directly, so the query must
// include the quota join, and each entry needs an expression because AbreSociosJurosSobCap has no
// fallback for a null one.
const SociosColunaGrid kSociosColunasJurosSobCap[] = {
    {"BDCODSOC", FieldType::Integer, "TSOC.BDCODSOC"},
    {"BDNOMSOC", FieldType::String, "SOCREF.BDNOMSOC"},
    {"BDCGCCEISOC", FieldType::String, "TSOC.BDCGCCEISOC"},
    {"BDEXTERIORSOC", FieldType::String, "TSOC.BDEXTERIORSOC"},
    {"BDCODCID", FieldType::Integer, "TSOC.BDCODCID"},
    {"BDTAXA", FieldType::Currency, "CAST(0 AS BIGINT)"},
    {"BDMOVIMENTO", FieldType::Currency, "CAST(0 AS BIGINT)"},
    {"BDPERSOC", FieldType::Currency, "COALESCE(TCOTA.BDPERCCOTA, 0)"},
    {"BDBRUTO", FieldType::Currency, "CAST(0 AS BIGINT)"},
    {"BDIRRF", FieldType::Currency, "CAST(0 AS BIGINT)"},
    {"BDLIQUIDO", FieldType::Currency, "CAST(0 AS BIGINT)"},
    {"BDTERJUROSSOBCAP", FieldType::Integer, "TSOC.BDTERJUROSSOBCAP"},
    {"BDJUROSSOBCAP", FieldType::Integer, "TSOC.BDJUROSSOBCAP"},
    {"BDDEBITO", FieldType::Integer, "CAST(NULL AS INTEGER)"},
    {"BDCREDITO", FieldType::Integer, "CAST(NULL AS INTEGER)"},
    {"BDCREDITOCONV", FieldType::Integer, "CAST(NULL AS INTEGER)"},
    {"BDTERDEB", FieldType::Integer, "CAST(NULL AS INTEGER)"},
    {"BDTERCRE", FieldType::Integer, "CAST(NULL AS INTEGER)"},
    {"BDTERCRECONV", FieldType::Integer, "CAST(NULL AS INTEGER)"},
    {"BDHISTORICO", FieldType::Integer, "CAST(NULL AS INTEGER)"},
    {"BDCOMPL", FieldType::String, "CAST(NULL AS VARCHAR(200))"},
    {"BDDCTO", FieldType::String, "CAST(NULL AS VARCHAR(15))"},
    {"BDVAL_TOTAL_LANC", FieldType::Currency, "CAST(0 AS BIGINT)"},
    {"BDCODSOCFILTRO", FieldType::String, "CAST(TSOC.BDCODSOC AS VARCHAR(20))"},
};

// The month the manager's views are limited to; none means the latest.
int sociosCompetenciaOuUltima(int competencia) { return competencia > 0 ? competencia : 999912; }

} // namespace

TSociosMGR::TSociosMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                       const QString &tableName, TDataBaseType dbType, TTypePost typePost, const QString &keyField)
    : TDAOFactory(owner, dataModuleName, dataSetName, tableName, dbType, typePost, keyField)
{
}

TSociosMGR *TSociosMGR::CreateMgr(QObject *owner, bool editing, bool first0)
{
    Q_UNUSED(editing);
    Q_UNUSED(first0);
    // Neither flag changes the result: the manager is created without a data module, on the
    // dataset name "cdsSocios".
    return new TSociosMGR(owner, QString(), QStringLiteral("cdsSocios"));
}

// Points at the manager's own dataset, the one both lists open in, so opening another list
// replaces the rows seen through it.
ClientDataSet *TSociosMGR::Socios() { return &DataSet(); }

// --- the grids' lists -----------------------------------------------------------------

void TSociosMGR::abreLista(const QString &sql, const QVariantList &params) { CommandText(sql, eaOpen, false, params); }

// Opens the partners for a profit distribution. comCotas switches the quota expression, the quota
// join and the join's parameter together; the three must agree, since TCOTA exists in the query
// only with the join.
void TSociosMGR::AbreSociosDistribuicao(int empresa, const QDate &dataInicial, bool comCotas)
{
    const int competencia = sociosCompetenciaOuUltima(GetCompentencia());
    QStringList colunas;
    for (const SociosColunaGrid &col : kSociosColunasDistribuicao) {
        const QString nome = QString::fromLatin1(col.nome);
        // Declared before the list is opened, so that columns selected as BIGINT are taken as
        // Currency where the table says so.
        SetFieldType(nome, col.tipo);
        QString expr = col.expressao ? QString::fromLatin1(col.expressao)
                                     : (comCotas ? QStringLiteral("COALESCE(TCOTA.BDPERCCOTA, 0)") : QStringLiteral("CAST(0 AS BIGINT)"));
        colunas << expr + QStringLiteral(" AS ") + nome.toUpper();
    }
    QString sql = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM EMPRESAS_TSOC TSOC ") +
                  QLatin1String(kSociosJoinReferencia);
    // Parameters are positional and must be added in the order their placeholders appear in the
    // text: reference month, quota month if joined, company, then the date. With quotas, month
    // 202403 and company 5 give 202403, 202403, 5.
    QVariantList params{competencia};
    if (comCotas) {
        sql += QLatin1String(kSociosJoinCota);
        params << competencia;
    }
    sql += QStringLiteral("WHERE TSOC.BDCODEMP = ? ");
    params << empresa;
    // Keeps partners with no leaving date or one strictly after the start: for 2024-01-01, a
    // partner who left that day is out and one who left on 2024-01-02 is in. Without a valid date
    // nobody is filtered out.
    if (dataInicial.isValid()) {
        sql += QStringLiteral("AND (TSOC.BDDATASAISOC > ? OR TSOC.BDDATASAISOC IS NULL) ");
        params << Dialect::dateValue(dataInicial);
    }
    sql += QStringLiteral("ORDER BY TSOC.BDCODSOC");
    abreLista(sql, params);
}

// Opens the partners for interest on capital. It works like AbreSociosDistribuicao, except that
// the quota is joined in each case, so the month is passed twice.
void TSociosMGR::AbreSociosJurosSobCap(int empresa, const QDate &dataInicial)
{
    const int competencia = sociosCompetenciaOuUltima(GetCompentencia());
    QStringList colunas;
    for (const SociosColunaGrid &col : kSociosColunasJurosSobCap) {
        const QString nome = QString::fromLatin1(col.nome);
        SetFieldType(nome, col.tipo);
        colunas << QString::fromLatin1(col.expressao) + QStringLiteral(" AS ") + nome.toUpper();
    }
    QString sql = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM EMPRESAS_TSOC TSOC ") +
                  QLatin1String(kSociosJoinReferencia) + QLatin1String(kSociosJoinCota) + QStringLiteral("WHERE TSOC.BDCODEMP = ? ");
    QVariantList params{competencia, competencia, empresa};
    if (dataInicial.isValid()) {
        sql += QStringLiteral("AND (TSOC.BDDATASAISOC > ? OR TSOC.BDDATASAISOC IS NULL) ");
        params << Dialect::dateValue(dataInicial);
    }
    sql += QStringLiteral("ORDER BY TSOC.BDCODSOC");
    abreLista(sql, params);
}

// --- rates ------------------------------------------------------------------------------

TTipoSocio TSociosMGR::TipoSocio(const QString &documento, bool exterior, int cidade)
{
    // Being abroad is tested first, so it prevails over the document: a foreign partner with an
    // 18-character number is still tsExterior.
    if (exterior || cidade == kSociosCidadeExterior)
        return tsExterior;
    // A CNPJ as typed in the register: "00.000.000/0000-00".
    if (documento.trimmed().size() == 18)
        return tsPessoaJuridica;
    // Reached by a document of any other length, an empty one included. The length test counts
    // punctuation: 14 digits and 4 separators make 18.
    return tsPessoaFisica;
}

namespace {

// A rate row as found for a date; existe tells a missing row from one whose rate is zero.
struct SociosAliquota {
    bool existe = false;
    Currency limite;
    Currency aliquota;
};

// Finds the rate in force on a date: the row with the latest start not after it. With starts on
// 2023-01-01 and 2024-05-01, 2024-04-30 gets the first and 2024-05-01 the second. An invalid date
// finds nothing and runs no query.
SociosAliquota sociosAliquotaVigente(Connection &c, int tipo, int tipoSocio, const QDate &data)
{
    SociosAliquota out;
    if (!data.isValid())
        return out;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDLIMITEMENSAL, BDALIQUOTA FROM ZORV_ALIQUOTA_IRRF_SOCIO "
                                            "WHERE BDTIPO = ? AND BDTIPOSOCIO = ? AND BDDATAINICIO <= ? "
                                            "ORDER BY BDDATAINICIO DESC ") +
                                 Dialect(c.kind()).limit(1),
                             {tipo, tipoSocio, Dialect::dateValue(data)});
    if (q.next()) {
        out.existe = true;
        // The columns hold Currency's raw integer, so they are taken over as they are; converting
        // them as plain numbers would change the scale.
        out.limite = Currency::fromRaw(q.value(0).toLongLong());
        out.aliquota = Currency::fromRaw(q.value(1).toLongLong());
    }
    return out;
}

} // namespace

// Gives the rate as the percentage stored, without looking at the monthly limit, whereas
// RetornaTaxaIrrfSocioEmp applies the limit and returns a fraction. Zero may mean either no row or
// a zero rate.
Currency TSociosMGR::AliquotaIrrf(Connection &c, int tipo, int tipoSocio, const QDate &data)
{
    const SociosAliquota a = sociosAliquotaVigente(c, tipo, tipoSocio, data);
    return a.existe ? a.aliquota : Currency();
}

// Gives the withholding rate for one payment as a fraction to multiply by. The partner's register
// row decides the partner kind, and the kind with the receipt date selects the rate. A partner not
// found pays no withholding.
Currency TSociosMGR::RetornaTaxaIrrfSocioEmp(int cidadeEmpresa, int empresa, int socio, Currency valor,
                                             const QDate &dataRecibo)
{
    // A company abroad pays its partners without withholding.
    if (cidadeEmpresa == kSociosCidadeExterior)
        return Currency();
    Connection &c = GetConnection();
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCGCCEISOC, BDEXTERIORSOC, BDCODCID FROM EMPRESAS_TSOC "
                                            "WHERE BDCODEMP = ? AND BDCODSOC = ?"),
                             {empresa, socio});
    if (!q.next())
        return Currency();
    const bool exterior = q.value(1).toString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
    const TTipoSocio tipo = TipoSocio(q.value(0).toString(), exterior, q.value(2).toInt());
    // Releases the finished select before the next query runs on the same connection.
    q.finish();
    const SociosAliquota a = sociosAliquotaVigente(c, 0, int(tipo), dataRecibo);
    // The limit itself is still exempt: with a limit of 1000.00, a payment of 1000.00 gives zero
    // and one of 1000.01 gives the rate.
    if (!a.existe || valor <= a.limite || a.aliquota <= Currency())
        return Currency();
    // Turns the percentage into a fraction: 15 becomes 0.15.
    return divideMeioPar(a.aliquota, Currency::fromUnits(100));
}

// Returns the first of the two values that is valid and not null, as text. An empty text that is
// not null counts as a value, so padrao is used only when both are missing.
QString TSociosMGR::FirstOrDefault(const QVariant &campo1, const QVariant &campo2, const QString &padrao)
{
    for (const QVariant *v : {&campo1, &campo2}) {
        if (!v->isValid() || v->isNull())
            continue;
        // A Currency is formatted as a currency field's text; other types use the variant's own
        // conversion.
        if (v->metaType() == QMetaType::fromType<Currency>())
            return fieldValueText(FieldType::Currency, *v);
        return v->toString();
    }
    return padrao;
}

// --- readers of earlier payments ---------------------------------------------------------

Currency TSociosMGR::BasesAnteriores(int empresa, int socio, const QDate &de, const QDate &ate)
{
    // Both ends are required; with either one missing the sum is zero rather than open-ended.
    if (!de.isValid() || !ate.isValid())
        return Currency();
    // Both dates are included. Only positive bases enter, so a negative one does not reduce the
    // sum.
    const QVariant v = Sql::scalar(GetConnection(),
                                   QStringLiteral("SELECT SUM(T.BDVALORBASE) FROM ZORV_TDIST_LUCRO D "
                                                  "JOIN TOL_ZORV_TDIST_LUCRO T ON T.BDCODEMP = D.BDCODEMP AND T.BDDISTLUCRO = D.BDDISTLUCRO "
                                                  "WHERE D.BDCODEMP = ? AND T.BDCODSOC = ? AND T.BDVALORBASE > 0 "
                                                  "AND D.BDDATAREC BETWEEN ? AND ?"),
                                   {empresa, socio, Dialect::dateValue(de), Dialect::dateValue(ate)});
    // With no matching payment SUM is null, which converts to zero.
    return Currency::fromRaw(v.toLongLong());
}

// Example: one payment left 100 with no compensation, another left 80 with compensations recording
// 50 and then 20; the result is 100 + 20 = 120. Payments count up to and including mesRecibo,
// except those whose whole value equals the tax withheld.
Currency TSociosMGR::IrrfACompensar(int empresa, int socio, int mesRecibo)
{
    // Each payment that left IRRF for later has either no compensation yet
    // (all of BDVALORIRSEGUINTE is left) or compensations, each recording
    // what was left after it: the least of them is what is left now. The
    // carried amount is what all of them still have, not the last one's.
    QSqlQuery q = Sql::query(GetConnection(),
                             QStringLiteral("SELECT P.BDVALORIRSEGUINTE, "
                                            "(SELECT MIN(I.BDVALACOMPENSAR) FROM EMPRESAS_TSOCCOTAS_PGTO_IR I "
                                            "  WHERE I.BDCODEMP = P.BDCODEMP AND I.BDCODSOC = P.BDCODSOC "
                                            "    AND I.BDREFCOTA = P.BDREFCOTA AND I.BDORDEM = P.BDORDEM) "
                                            "FROM EMPRESAS_TSOCCOTAS_PGTO P "
                                            "WHERE P.BDCODEMP = ? AND P.BDCODSOC = ? AND P.BDREFCOTA <= ? "
                                            "AND P.BDVALORIRSEGUINTE > 0 AND P.BDVALOR <> P.BDVALORIRRETIDO"),
                             {empresa, socio, mesRecibo});
    Currency total;
    while (q.next()) {
        // The null test has to come before the conversion: null means no compensation yet, so the
        // full amount is open, while a stored zero means it is used up.
        const Currency resta = q.value(1).isNull() ? Currency::fromRaw(q.value(0).toLongLong())
                                                   : Currency::fromRaw(q.value(1).toLongLong());
        // A remainder of zero or less is left out, so it cannot eat into what other payments still
        // carry.
        if (resta > Currency())
            total += resta;
    }
    return total;
}

// Sums the health-plan amounts of the dependants under one entry key, for one partner or, when
// socio is zero or below, for all of them.
Currency TSociosMGR::ValorLancamentosPlanoSaude(int empresa, int chave, int socio)
{
    if (empresa <= 0 || chave <= 0)
        return Currency();
    QString sql = QStringLiteral("SELECT SUM(DEP.BDVALORPLANO) FROM QJF_EMP_TLAN_PLASAUDE_DEP DEP "
                                 "LEFT JOIN QJF_EMP_TLAN_PLASAUDE PLASAU ON PLASAU.BDCODEMP = DEP.BDCODEMP "
                                 "AND PLASAU.BDCHAVE = DEP.BDCHAVE WHERE DEP.BDCODEMP = ? AND DEP.BDCHAVE = ?");
    QVariantList params{empresa, chave};
    // The partner is known only on the joined entry row, so with this condition dependants without
    // such a row drop out; without it the left join keeps them in the sum.
    if (socio > 0) {
        sql += QStringLiteral(" AND PLASAU.BDCODSOC = ?");
        params << socio;
    }
    return Currency::fromRaw(Sql::scalar(GetConnection(), sql, params).toLongLong());
}

} // namespace zorv
