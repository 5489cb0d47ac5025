/*
 * Builds the selects behind a reconciliation centre's grid and balances, and keeps the notes on
 * entry sides. sqlLados turns the parameters into one filtered select per account side, and
 * GetSelect wraps the result for either mode, joining the pending marks and, for the grid, adding
 * the running balance and the search. SQL text and parameter list grow in parallel, so a value
 * must be appended in the order its placeholder appears. Notes are edited in the inherited dataset
 * and written with their log lines by CommitRetanning; a caller with its own transaction confirms
 * afterwards with ConfirmarCommitRetanning.
 */
#include "reconciliation/uZORV_EMPRESAS_TOBSMGR.h"

#include "platform/accounting/SaldosMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QMap>

namespace zorv {

namespace {

// A column's name as the SQL spells it and the type its field gets. The tables of these also serve
// as the list of names accepted for ordering and searching.
struct ColunaConciliacao {
    const char *nome;
    FieldType tipo;
};

// The grid columns in the order the grid select gives them.
const ColunaConciliacao kColunasGrid[] = {
    {"BDCODEMP", FieldType::Integer},        {"BDCHAVE", FieldType::Integer},
    {"BDDATA", FieldType::Date},             {"BDDCTO", FieldType::String},
    {"BDDEBITO", FieldType::Integer},        {"BDCODTERCEIROD", FieldType::Integer},
    {"BDCREDITO", FieldType::Integer},       {"BDCODTERCEIROC", FieldType::Integer},
    {"BDCODTPHI", FieldType::Integer},       {"BDCOMPL", FieldType::String},
    {"BDVALOR", FieldType::Currency},        {"BDDEBCRE", FieldType::Integer},
    {"BDCONCILIADO", FieldType::Integer},    {"BDSALDO", FieldType::Currency},
    {"BDCONCILIADOBASE", FieldType::Integer}, {"BDVALORDEB", FieldType::Currency},
    {"BDVALORCRE", FieldType::Currency},     {"BDTIPOCONC", FieldType::Integer},
    {"BDTIPOLAN", FieldType::Integer},       {"BDTRANSACAO", FieldType::Integer},
    {"BDCGCTER", FieldType::String},         {"BDDCTOZEROESQ", FieldType::String},
};

// The balance columns (one row per entry of the period).
const ColunaConciliacao kColunasSaldo[] = {
    {"BDCODEMP", FieldType::Integer},        {"BDCHAVE", FieldType::Integer},
    {"BDDEBCRE", FieldType::Integer},        {"BDCONCILIADODEB", FieldType::Integer},
    {"BDCONCILIADOCRE", FieldType::Integer}, {"BDDATA", FieldType::Date},
    {"BDVALOR", FieldType::Currency},        {"BDCGCTERDEB", FieldType::String},
    {"BDCGCTERCRED", FieldType::String},
};

// Columns of the balance work table that only the work table has.
const ColunaConciliacao kColunasSaldoExtras[] = {
    {"BDCONCILIADODEBBASE", FieldType::Integer},
    {"BDCONCILIADOCREBASE", FieldType::Integer},
};

QStringList nomesColunas(const ColunaConciliacao *begin, const ColunaConciliacao *end)
{
    QStringList out;
    for (const ColunaConciliacao *c = begin; c != end; ++c)
        out << QString::fromLatin1(c->nome);
    return out;
}

// The stored state of a side (0 reconciled, 2 pending, 1 neither): the flag
// counts as not reconciled when null, empty or beginning with F; the
// pending mark adds 1 for the debit side and 2 for the credit side.
QString estadoBaseLado(int lado)
{
    // The flag is tested before the pending mark, so a reconciled side stays 0 whatever the mark
    // says. With flag F and mark 3 both sides give 2; with mark 1 the debit side gives 2 and the
    // credit side 1.
    const char *flag = lado == 0 ? "L.BDCONCD" : "L.BDCONCC";
    const char *pendentes = lado == 0 ? "1, 3" : "2, 3";
    return QStringLiteral("CASE WHEN UPPER(SUBSTR(COALESCE(NULLIF(%1, ''), 'F'), 1, 1)) <> 'F' THEN 0 "
                          "WHEN COALESCE(L.BDCONCILIACAOPENDENTE, 0) IN (%2) THEN 2 ELSE 1 END")
        .arg(QLatin1String(flag), QLatin1String(pendentes));
}

// A participant's identification as the matching compares it: a company's
// CNPJ root as "12.345.678" (from a formatted or a digits-only CNPJ), a
// person's CPF as "123.456.789-01"; anything else as stored.
QString identificacaoParticipante(const QString &alias)
{
    // The REPLACE test means "contains no dot". It is needed because a formatted CPF such as
    // "123.456.789-01" also has 14 characters and must reach the ELSE unchanged, while the CNPJ
    // digits "12345678000195" become "12.345.678".
    const QString c = alias + QStringLiteral(".BDCGCTER");
    return QStringLiteral("CASE WHEN LENGTH(%1) = 18 THEN SUBSTR(%1, 1, 10) "
                          "WHEN LENGTH(%1) = 14 AND REPLACE(%1, '.', '') = %1 "
                          "THEN SUBSTR(%1, 1, 2) || '.' || SUBSTR(%1, 3, 3) || '.' || SUBSTR(%1, 6, 3) "
                          "WHEN LENGTH(%1) = 11 AND REPLACE(%1, '.', '') = %1 "
                          "THEN SUBSTR(%1, 1, 3) || '.' || SUBSTR(%1, 4, 3) || '.' || SUBSTR(%1, 7, 3) || '-' || "
                          "SUBSTR(%1, 10, 2) "
                          "ELSE %1 END")
        .arg(c);
}

// Binds one parameter per value, in list order; the matching IN list must be sized from the same
// list.
void vinculaInteiros(QVariantList &params, const QList<int> &valores)
{
    for (int v : valores)
        params << v;
}

// A LIKE pattern that matches the text literally (escape character '\').
QString padraoLiteral(const QString &texto)
{
    // "50%_a" becomes "50\%\_a". The backslash is escaped too, or one in the text would change the
    // meaning of the character after it. The pattern works only in a LIKE that declares this
    // ESCAPE character.
    QString out;
    for (QChar ch : texto) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += ch;
    }
    return out;
}

} // namespace

TZORV_EMPRESAS_TOBSMGR::TZORV_EMPRESAS_TOBSMGR(QObject *owner)
    : TDAOFactory(owner, QString(), QString(), QStringLiteral("ZORV_EMPRESAS_TOBS"))
{
    FLogEvent.SetTabela(QStringLiteral("ZORV_EMPRESAS_TOBS"));
}

const QStringList &TZORV_EMPRESAS_TOBSMGR::ColunasGrid()
{
    static const QStringList c = nomesColunas(std::begin(kColunasGrid), std::end(kColunasGrid));
    return c;
}

const QStringList &TZORV_EMPRESAS_TOBSMGR::ColunasSaldo()
{
    static const QStringList c = nomesColunas(std::begin(kColunasSaldo), std::end(kColunasSaldo));
    return c;
}

FieldType TZORV_EMPRESAS_TOBSMGR::TipoColuna(const QString &coluna)
{
    // Built on the first call. Columns present in more than one table have the same type in each,
    // so the insertion order does not matter; keep them equal when changing one. An unknown name
    // reads as String.
    static const QHash<QString, FieldType> tipos = [] {
        QHash<QString, FieldType> h;
        for (const auto &c : kColunasGrid)
            h.insert(QString::fromLatin1(c.nome), c.tipo);
        for (const auto &c : kColunasSaldo)
            h.insert(QString::fromLatin1(c.nome), c.tipo);
        for (const auto &c : kColunasSaldoExtras)
            h.insert(QString::fromLatin1(c.nome), c.tipo);
        return h;
    }();
    return tipos.value(coluna.toUpper(), FieldType::String);
}

int TZORV_EMPRESAS_TOBSMGR::GetGrupoConta()
{
    // Read once per account: the centre keeps one account for its life.
    if (m_grupoConta >= 0 && (m_grupoContaDe == FParametersList.Conta || m_grupoContaDe < 0))
        return m_grupoConta;
    Connection &c = GetConnection();
    // Without a chart of accounts in the parameters, the chart of the first company in the list is
    // used.
    int plano = FParametersList.PlanoContas;
    if (plano <= 0) {
        const QList<int> empresas = FParametersList.GetEmpresas();
        if (!empresas.isEmpty())
            plano = TSaldosContabeis::PlanoDaEmpresa(c, empresas.first());
    }
    const QVariant g = Sql::scalar(c, QStringLiteral("SELECT BDGRUPOCTA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                                   {plano, FParametersList.Conta});
    // A null answer is stored as 0, which passes the test at the top, so a failed lookup is
    // remembered as well.
    m_grupoConta = g.isNull() ? 0 : g.toInt();
    m_grupoContaDe = FParametersList.Conta;
    return m_grupoConta;
}

// The entry sides of the account that the parameters let through, one
// select per side joined by UNION ALL, with the columns both modes read.
// In balance mode the stored states shown are left to the balances (the
// current balance counts every side).
QString TZORV_EMPRESAS_TOBSMGR::sqlLados(bool grid, QVariantList &params, QList<int> &empresas)
{
    const TParametersList &p = FParametersList;
    const TParametersFilter &f = FParametersFilter;
    empresas = p.GetEmpresas();
    if (empresas.isEmpty())
        throw EConciliacao(QStringLiteral("Informe a empresa da central de conciliações."));
    if (p.Conta <= 0)
        throw EConciliacao(QStringLiteral("Informe a conta da central de conciliações."));
    if (!p.DataIni.isValid() || !p.DataFim.isValid())
        throw EConciliacao(QStringLiteral("Informe o período da central de conciliações."));
    const QList<int> participantes = p.GetParticipantes();
    const QList<int> exibir = p.ExibirLancamentos.toList();

    QDate de = p.DataIni, ate = p.DataFim;
    // The filter can only narrow the period. With January to March as the period, a February node
    // gives February, while a filter date outside the period leaves that bound alone. If the two
    // do not overlap, de ends after ate and BETWEEN matches nothing.
    if (f.FilterEnabled) {
        if (f.DataIni.isValid() && f.DataIni > de)
            de = f.DataIni;
        if (f.DataFim.isValid() && f.DataFim < ate)
            ate = f.DataFim;
    }
    // The join to X is needed when the long complement is shown and also when it is only searched,
    // because both expressions name X.BDCOMPL.
    const bool comComplementoLongo = !f.SemComplemento || !p.Complemento.trimmed().isEmpty();

    QStringList lados;
    for (int lado = 0; lado <= 1; ++lado) {
        // Conciliar 1 keeps the debit side only and 2 the credit side only; other values keep
        // both.
        if ((p.Conciliar == 1 && lado == 1) || (p.Conciliar == 2 && lado == 0))
            continue;
        const QLatin1String conta(lado == 0 ? "L.BDDEBITO" : "L.BDCREDITO");
        const QLatin1String terceiro(lado == 0 ? "L.BDCODTERCEIROD" : "L.BDCODTERCEIROC");
        // When the complement is left out, a typed null takes its place, so the outer selects can
        // still name BDCOMPL.
        const QString complemento = f.SemComplemento ? QStringLiteral("CAST(NULL AS VARCHAR(200))")
                                                     : QStringLiteral("COALESCE(X.BDCOMPL, L.BDCOMPL)");
        // The first two arg calls fill %1 and %2 and the last one fills %3 to %8 together. Each
        // row carries the states and participants of both sides, besides those of its own side,
        // because the balance mode reads both.
        QString s = QStringLiteral("SELECT L.BDCODEMP, L.BDCHAVE, L.BDDATA, L.BDDCTO, L.BDDEBITO, L.BDCODTERCEIROD, "
                                   "L.BDCREDITO, L.BDCODTERCEIROC, L.BDCODTPHI, %1 AS BDCOMPL, L.BDVALOR, "
                                   "%2 AS BDDEBCRE, %3 AS BDCONCILIADOBASE, %4 AS BDCONCILIADODEB, "
                                   "%5 AS BDCONCILIADOCRE, L.BDTIPOCONC, L.BDTIPOLAN, L.BDTRANSACAO, "
                                   "%6 AS BDCGCTER, %7 AS BDCGCTERDEB, %8 AS BDCGCTERCRED, "
                                   "LTRIM(L.BDDCTO, '0') AS BDDCTOZEROESQ "
                                   "FROM ZORV_EMPRESAS_TLAN L "
                                   "LEFT JOIN TTERCEIRO TD ON TD.BDCODTER = L.BDCODTERCEIROD "
                                   "LEFT JOIN TTERCEIRO TC ON TC.BDCODTER = L.BDCODTERCEIROC ")
                        .arg(complemento)
                        .arg(lado)
                        .arg(estadoBaseLado(lado), estadoBaseLado(0), estadoBaseLado(1),
                             identificacaoParticipante(lado == 0 ? QStringLiteral("TD") : QStringLiteral("TC")),
                             identificacaoParticipante(QStringLiteral("TD")), identificacaoParticipante(QStringLiteral("TC")));
        if (comComplementoLongo)
            s += QStringLiteral("LEFT JOIN ZORV_EMPRESAS_TLAN_COMPL X ON X.BDCODEMP = L.BDCODEMP AND X.BDCHAVE = L.BDCHAVE ");
        // The account is compared with this side's column, so an entry that has it on both sides
        // yields two rows, one for each BDDEBCRE.
        s += QStringLiteral("WHERE L.BDCODEMP IN (%1) AND %2 = ? AND L.BDDATA BETWEEN ? AND ?")
                 .arg(Sql::marcadores(empresas.size()), conta);
        vinculaInteiros(params, empresas);
        params << p.Conta << Dialect::dateValue(de) << Dialect::dateValue(ate);
        if (p.PlanoContas > 0) {
            s += QStringLiteral(" AND L.BDCODPLAPADRAO = ?");
            params << p.PlanoContas;
        }
        // Entries holding 0 pass in either case. Contabilizacao 1 adds those holding 2; any other
        // setting adds those holding 1.
        s += QStringLiteral(" AND L.BDCONTABILIZACAO IN (0, ?)");
        params << (p.Contabilizacao == 1 ? 2 : 1);
        if (!participantes.isEmpty()) {
            s += QStringLiteral(" AND %1 IN (%2)").arg(terceiro, Sql::marcadores(participantes.size()));
            vinculaInteiros(params, participantes);
        }
        if (p.CentroCusto > 0) {
            // EXISTS instead of a join: an entry with several matching cost centre rows would
            // otherwise come out several times and its amount would be counted again.
            s += QStringLiteral(" AND EXISTS (SELECT 1 FROM ZORV_EMPRESAS_TLCC CC WHERE CC.BDCODEMP = L.BDCODEMP "
                                "AND CC.BDCHAVE = L.BDCHAVE AND CC.BDDEBCRE = %1 AND CC.BDCODTPCC = ?)")
                     .arg(lado);
            params << p.CentroCusto;
        }
        // The states are 0, 1 and 2, so a choice of all three would exclude nothing and the test
        // is left out; an empty choice also means no restriction. The test looks at the stored
        // state, not at the centre's pending marks.
        if (grid && !exibir.isEmpty() && exibir.size() < 3) {
            s += QStringLiteral(" AND %1 IN (%2)").arg(estadoBaseLado(lado), Sql::marcadores(exibir.size()));
            vinculaInteiros(params, exibir);
        }
        if (!p.Documento.trimmed().isEmpty()) {
            s += QStringLiteral(" AND L.BDDCTO = ?");
            params << p.Documento.trimmed();
        }
        // Zero means no limit, here and for the maximum.
        if (!p.ValorMinimo.isZero()) {
            s += QStringLiteral(" AND L.BDVALOR >= ?");
            params << p.ValorMinimo.raw();
        }
        if (!p.ValorMaximo.isZero()) {
            s += QStringLiteral(" AND L.BDVALOR <= ?");
            params << p.ValorMaximo.raw();
        }
        if (!p.Complemento.trimmed().isEmpty()) {
            s += QStringLiteral(" AND UPPER(COALESCE(X.BDCOMPL, L.BDCOMPL)) LIKE UPPER(?) ESCAPE '\\'");
            params << QStringLiteral("%") + padraoLiteral(p.Complemento.trimmed()) + QStringLiteral("%");
        }
        lados << s;
    }
    return lados.join(QStringLiteral(" UNION ALL "));
}

// The balance mode returns early and uses neither saldoInicial nor the search and order settings.
// The grid mode nests its layers: S holds the sides, G adds the pending marks and the signed
// movement, W adds the running balance, and the search is applied to W.
TSelectConciliacao TZORV_EMPRESAS_TOBSMGR::GetSelect(bool grid, Currency saldoInicial, bool)
{
    const TParametersFilter &f = FParametersFilter;
    const Dialect dialect(GetConnection().kind());
    TSelectConciliacao out;
    QVariantList lados;
    QList<int> empresas;
    const QString sqlDosLados = sqlLados(grid, lados, empresas);
    const QString juncao = f.InnerJoin ? QStringLiteral("INNER JOIN") : QStringLiteral("LEFT JOIN");

    // The amount is taken with MAX, not SUM, because both sides of an entry repeat it: 100.00 on
    // debit and credit gives one row of 100.00. MIN and MAX of BDDEBCRE are then 0 and 1, which
    // differ, so the row gets 2.
    if (!grid) {
        // One row per entry: both sides of an entry on the account give
        // BDDEBCRE 2. With InnerJoin only entries with a pending side.
        out.SQL = QStringLiteral("SELECT S.BDCODEMP, S.BDCHAVE, CASE WHEN MIN(S.BDDEBCRE) <> MAX(S.BDDEBCRE) THEN 2 "
                                 "ELSE MIN(S.BDDEBCRE) END AS BDDEBCRE, MAX(S.BDCONCILIADODEB) AS BDCONCILIADODEB, "
                                 "MAX(S.BDCONCILIADOCRE) AS BDCONCILIADOCRE, MAX(S.BDDATA) AS BDDATA, "
                                 "MAX(S.BDVALOR) AS BDVALOR, MAX(S.BDCGCTERDEB) AS BDCGCTERDEB, "
                                 "MAX(S.BDCGCTERCRED) AS BDCGCTERCRED FROM (")
                  + sqlDosLados + QStringLiteral(") S");
        out.Params = lados;
        if (f.InnerJoin) {
            // BDTIPO is not compared, so a mark on either side keeps the entry.
            out.SQL += QStringLiteral(" WHERE EXISTS (SELECT 1 FROM TMP_ZORV_CENTRAL_CONCILIACAO P WHERE P.BDCENTRAL = ? "
                                      "AND P.BDCODEMP = S.BDCODEMP AND P.BDCHAVE = S.BDCHAVE)");
            out.Params << FParametersList.Central;
        }
        out.SQL += QStringLiteral(" GROUP BY S.BDCODEMP, S.BDCHAVE");
        for (const auto &c : kColunasSaldo)
            out.Types.append({QString::fromLatin1(c.nome), c.tipo});
        return out;
    }

    // The movement of a row in the account's own sign, for the running
    // balance: a debit adds to a debit-natured account, a credit to a
    // credit-natured one.
    const bool credora = GrupoCredor(GetGrupoConta());
    // On a credit-natured account starting at 500.00, a credit of 100.00 leads to 600.00 and a
    // debit of 30.00 after it to 570.00.
    const QString movimento = credora ? QStringLiteral("CASE WHEN S.BDDEBCRE = 1 THEN S.BDVALOR ELSE -S.BDVALOR END")
                                      : QStringLiteral("CASE WHEN S.BDDEBCRE = 0 THEN S.BDVALOR ELSE -S.BDVALOR END");

    // Order: the chosen column (never the running balance itself), then the
    // date and the side's key, so that equal rows always come alike.
    auto ordem = [&](const QString &alias) {
        // Used twice, with G for the window sum and with W for the final sort. Both must produce
        // the same order, or the balance would not run down the grid row by row.
        QStringList partes;
        const QString campo = f.OrderField.trimmed().toUpper();
        if (!campo.isEmpty() && campo != QLatin1String("BDSALDO")) {
            // A column name cannot be bound as a parameter and goes into the text itself, so only
            // names from the grid's own list are let through.
            if (!ColunasGrid().contains(campo))
                throw EConciliacao(QStringLiteral("Coluna de ordenação inválida: %1").arg(f.OrderField));
            const QString col = alias + QLatin1Char('.') + campo;
            const QString dir = f.OrderIndex ? QStringLiteral("ASC") : QStringLiteral("DESC");
            // Nulls first when ascending on both databases.
            partes << QStringLiteral("CASE WHEN %1 IS NULL THEN 0 ELSE 1 END %2").arg(col, dir)
                   << QStringLiteral("%1 %2").arg(col, dir);
        }
        // These follow in ascending order whatever the direction of the chosen column.
        for (const char *c : {"BDDATA", "BDCODEMP", "BDCHAVE", "BDDEBCRE"})
            partes << alias + QLatin1Char('.') + QLatin1String(c);
        return partes.join(QStringLiteral(", "));
    };

    // BDSALDO is missing from G because the layer above computes it. It comes out last there, and
    // the W list puts it back in its place in kColunasGrid.
    QStringList colunasG;
    for (const auto &c : kColunasGrid)
        if (qstrcmp(c.nome, "BDSALDO") != 0)
            colunasG << QStringLiteral("G.") + QLatin1String(c.nome);
    QStringList colunasW;
    for (const auto &c : kColunasGrid)
        colunasW << QStringLiteral("W.") + QLatin1String(c.nome);

    // BDCONCILIADO is the pending mark when the side has one, else the stored state, while
    // BDCONCILIADOBASE stays the stored state. With the inner join only marked sides remain, and
    // the running balance then adds up only those.
    QString sql = QStringLiteral("SELECT ") + colunasW.join(QStringLiteral(", "))
                  + QStringLiteral(" FROM (SELECT ") + colunasG.join(QStringLiteral(", "))
                  + QStringLiteral(", CAST(CAST(? AS BIGINT) + SUM(G.BDMOV) OVER (ORDER BY ") + ordem(QStringLiteral("G"))
                  + QStringLiteral(" ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS BIGINT) AS BDSALDO FROM ("
                                   "SELECT S.BDCODEMP, S.BDCHAVE, S.BDDATA, S.BDDCTO, S.BDDEBITO, S.BDCODTERCEIROD, "
                                   "S.BDCREDITO, S.BDCODTERCEIROC, S.BDCODTPHI, S.BDCOMPL, S.BDVALOR, S.BDDEBCRE, "
                                   "COALESCE(P.BDCONCILIACAO, S.BDCONCILIADOBASE) AS BDCONCILIADO, S.BDCONCILIADOBASE, "
                                   "CASE WHEN S.BDDEBCRE = 0 THEN S.BDVALOR ELSE 0 END AS BDVALORDEB, "
                                   "CASE WHEN S.BDDEBCRE = 1 THEN S.BDVALOR ELSE 0 END AS BDVALORCRE, "
                                   "S.BDTIPOCONC, S.BDTIPOLAN, S.BDTRANSACAO, S.BDCGCTER, S.BDDCTOZEROESQ, ")
                  + movimento + QStringLiteral(" AS BDMOV FROM (") + sqlDosLados + QStringLiteral(") S ") + juncao
                  + QStringLiteral(" TMP_ZORV_CENTRAL_CONCILIACAO P ON P.BDCENTRAL = ? AND P.BDCODEMP = S.BDCODEMP "
                                   "AND P.BDCHAVE = S.BDCHAVE AND P.BDTIPO = S.BDDEBCRE) G");
    // The order follows the text: the opening balance in the outer sum, the sides' values in the
    // innermost select, the centre in the join, then the state if its condition is added.
    out.Params << saldoInicial.raw();
    out.Params += lados;
    out.Params << FParametersList.Central;
    // This condition sits beside the window sum and takes effect before it, so the running balance
    // counts only rows in that state, unlike the search further down. It tests the stored state,
    // so marking a row does not move it out of its node.
    if (f.FilterEnabled && f.Nivel >= 3 && f.Conciliado >= 0) {
        sql += QStringLiteral(" WHERE G.BDCONCILIADOBASE = ?");
        out.Params << f.Conciliado;
    }
    sql += QStringLiteral(") W");

    // The incremental search, after the running balance: the rows found
    // keep the balance the account has after them.
    const QString campo = f.FilterField.trimmed().toUpper();
    const QString conteudo = f.FilterContent.trimmed();
    if (f.FilterEnabled && !campo.isEmpty() && !conteudo.isEmpty()) {
        if (!ColunasGrid().contains(campo))
            throw EConciliacao(QStringLiteral("Coluna de pesquisa inválida: %1").arg(f.FilterField));
        const QString col = QStringLiteral("W.") + campo;
        switch (TipoColuna(campo)) {
        case FieldType::Date: {
            // dd, dd/mm or dd/mm/yyyy: the parts given must match.
            const QStringList partes = conteudo.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            // "15/03" asks for day 15 and month 3 of any year, and "15/" for day 15 of any month,
            // since empty parts are skipped.
            const QString funcs[] = {dialect.day(col), dialect.month(col), dialect.year(col)};
            QStringList conds;
            QVariantList valores;
            bool ok = !partes.isEmpty() && partes.size() <= 3;
            for (int i = 0; ok && i < partes.size(); ++i) {
                valores << partes[i].trimmed().toInt(&ok);
                conds << funcs[i] + QStringLiteral(" = ?");
            }
            // The values are added only when every part is a number. The replacement condition has
            // no placeholder, so values left over from a failed parse would shift the binding.
            if (ok)
                out.Params += valores;
            else
                conds = QStringList{QStringLiteral("1 = 0")};
            sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
            break;
        }
        case FieldType::Currency: {
            // Text that is not an amount finds no rows instead of switching the search off.
            const std::optional<Currency> v = Currency::tryParse(conteudo);
            if (v) {
                sql += QStringLiteral(" WHERE %1 = ?").arg(col);
                out.Params << v->raw();
            } else {
                sql += QStringLiteral(" WHERE 1 = 0");
            }
            break;
        }
        case FieldType::Integer:
            // Numbers are searched as text: "12" finds 12, 120 and 112, or only 12 and 120 when
            // FilterStart asks for a match at the beginning.
            sql += QStringLiteral(" WHERE %1 LIKE ? ESCAPE '\\'").arg(dialect.cast(col, SqlType::Text));
            out.Params << (f.FilterStart ? QString() : QStringLiteral("%")) + padraoLiteral(conteudo) + QStringLiteral("%");
            break;
        default:
            sql += QStringLiteral(" WHERE UPPER(%1) LIKE UPPER(?) ESCAPE '\\'").arg(col);
            out.Params << (f.FilterStart ? QString() : QStringLiteral("%")) + padraoLiteral(conteudo) + QStringLiteral("%");
            break;
        }
    }
    sql += QStringLiteral(" ORDER BY ") + ordem(QStringLiteral("W"));
    out.SQL = sql;
    for (const auto &c : kColunasGrid)
        out.Types.append({QString::fromLatin1(c.nome), c.tipo});
    return out;
}

// The types are declared before the command is given, because the SQL alone does not carry them:
// BDSALDO, for instance, leaves the select as a BIGINT but is a Currency field.
void TZORV_EMPRESAS_TOBSMGR::AbrirSelect(TDAOFactory &dao, const TSelectConciliacao &select)
{
    for (const auto &[nome, tipo] : select.Types)
        dao.SetFieldType(nome, tipo);
    dao.CommandText(select.SQL, eaNone, false, select.Params);
}

// --- notes -------------------------------------------------------------------

void TZORV_EMPRESAS_TOBSMGR::CarregarObservacoes()
{
    const TParametersList &p = FParametersList;
    const QList<int> empresas = p.GetEmpresas();
    if (DataSet().Active())
        RollBack();
    // Incomplete parameters give an empty set here, where sqlLados would throw, so notes can still
    // be looked up and added.
    if (empresas.isEmpty() || p.Conta <= 0 || !p.DataIni.isValid() || !p.DataFim.isValid()) {
        abrirVazio();
        return;
    }
    QVariantList params;
    vinculaInteiros(params, empresas);
    // The account is bound twice, once per side: a note is loaded only if the account stands on
    // the very side the note belongs to.
    params << Dialect::dateValue(p.DataIni) << Dialect::dateValue(p.DataFim) << p.Conta << p.Conta;
    CommandText(QStringLiteral("SELECT O.BDCODEMP, O.BDCHAVE, O.BDDEBCRE, O.BDOBSERVACAO FROM ZORV_EMPRESAS_TOBS O "
                               "JOIN ZORV_EMPRESAS_TLAN L ON L.BDCODEMP = O.BDCODEMP AND L.BDCHAVE = O.BDCHAVE "
                               "WHERE O.BDCODEMP IN (%1) AND L.BDDATA BETWEEN ? AND ? "
                               "AND ((O.BDDEBCRE = 0 AND L.BDDEBITO = ?) OR (O.BDDEBCRE = 1 AND L.BDCREDITO = ?))")
                    .arg(Sql::marcadores(empresas.size())),
                eaNone, false, params);
    indexarObservacoes();
}

void TZORV_EMPRESAS_TOBSMGR::indexarObservacoes()
{
    // The index is added only once, but it is made current again after each load.
    if (!m_indiceObservacoes) {
        DataSet().AddIndex(QStringLiteral("ixObservacoes"), QStringLiteral("BDCODEMP;BDCHAVE;BDDEBCRE"));
        m_indiceObservacoes = true;
    }
    DataSet().SetIndexName(QStringLiteral("ixObservacoes"));
}

void TZORV_EMPRESAS_TOBSMGR::abrirVazio()
{
    SelectVazio();
    indexarObservacoes();
}

bool TZORV_EMPRESAS_TOBSMGR::localizar(int empresa, int chave, int debCre)
{
    // Opens an empty set when nothing was loaded yet, so the note methods need no earlier call. On
    // success the cursor stays on the row found, which the read, edit and delete that follow
    // depend on.
    if (!DataSet().Active())
        abrirVazio();
    return DataSet().Locate(QStringLiteral("BDCODEMP;BDCHAVE;BDDEBCRE"), QVariantList{empresa, chave, debCre});
}

QString TZORV_EMPRESAS_TOBSMGR::GetObservacao(int empresa, int chave, int debCre)
{
    // A side without a note gives a null QString, while a note whose stored text is null gives a
    // non-null one, so isNull() tells the two cases apart.
    if (!localizar(empresa, chave, debCre))
        return QString();
    const Field f = FN("BDOBSERVACAO");
    return f.IsNull() ? QStringLiteral("") : f.AsString();
}

bool TZORV_EMPRESAS_TOBSMGR::TemObservacao(int empresa, int chave, int debCre) { return localizar(empresa, chave, debCre); }

void TZORV_EMPRESAS_TOBSMGR::SetObservacao(int empresa, int chave, int debCre, const QString &texto)
{
    // The value 2, which the balance select uses for an entry with both sides on the account, is
    // not accepted: a note belongs to one side.
    if (debCre != 0 && debCre != 1)
        throw EConciliacao(QStringLiteral("Lado inválido da observação: %1").arg(debCre));
    // Editing the row found keeps a single note per side. The change stays in the dataset until
    // CommitRetanning writes it.
    if (localizar(empresa, chave, debCre)) {
        Edit();
    } else {
        Append();
        FN("BDCODEMP").SetAsInteger(empresa);
        FN("BDCHAVE").SetAsInteger(chave);
        FN("BDDEBCRE").SetAsInteger(debCre);
    }
    FN("BDOBSERVACAO").SetAsString(texto);
    Post();
}

bool TZORV_EMPRESAS_TOBSMGR::DeleteObservacao(int empresa, int chave, int debCre)
{
    if (!localizar(empresa, chave, debCre))
        return false;
    DataSet().Delete();
    return true;
}

bool TZORV_EMPRESAS_TOBSMGR::HasChanges() const
{
    // A row still being edited counts as a change even before it is posted.
    const ClientDataSet &ds = DataSet();
    return ds.Active() && (ds.State() == dsEdit || ds.State() == dsInsert || ds.UpdatesPending());
}

int TZORV_EMPRESAS_TOBSMGR::CommitRetanning()
{
    ClientDataSet &ds = DataSet();
    if (!ds.Active())
        return 0;
    // Posting first brings the row still being edited into the change log read below.
    if (ds.State() == dsEdit || ds.State() == dsInsert)
        ds.Post();
    if (!ds.UpdatesPending())
        return 0;
    if (!ds.Provider())
        throw EConciliacao(QStringLiteral("As observações não foram carregadas."));
    Connection &c = GetConnection();
    // Read before tx opens, so that only a transaction of the caller is seen.
    const bool transacaoDoChamador = c.transactionDepth() > 0;
    // Kept in a variable because it is used three times: to apply the changes, to write the log
    // lines and, after the merge, to give the count returned.
    const ChangeLog log = ds.GetChangeLog();
    {
        // Notes and log lines share one transaction. If either throws, the merge below is not
        // reached and the changes stay pending in the dataset for another try.
        Transaction tx(c);
        ds.Provider()->applyUpdates(log);
        if (FGravaLog)
            gravarLog(log);
        tx.commit();
    }
    // Inside the caller's transaction the rows may still be rolled back:
    // the cache stays pending until the caller confirms.
    if (!transacaoDoChamador)
        ds.MergeChangeLog();
    return int(log.size());
}

// For a caller that ran CommitRetanning inside its own transaction, to be called after that
// commit. Without it the same changes would still be pending and be applied again next time; after
// a rollback it must not be called.
void TZORV_EMPRESAS_TOBSMGR::ConfirmarCommitRetanning()
{
    if (DataSet().Active())
        DataSet().MergeChangeLog();
}

void TZORV_EMPRESAS_TOBSMGR::DescartarObservacoes()
{
    if (DataSet().Active())
        RollBack();
}

void TZORV_EMPRESAS_TOBSMGR::gravarLog(const ChangeLog &log)
{
    const int iEmp = log.fieldIndex(u"BDCODEMP");
    const int iChave = log.fieldIndex(u"BDCHAVE");
    const int iLado = log.fieldIndex(u"BDDEBCRE");
    const int iObs = log.fieldIndex(u"BDOBSERVACAO");
    // Grouped because a log event carries one company; the map also writes the companies in
    // ascending order.
    QMap<int, QStringList> porEmpresa;
    for (const Change &ch : log.changes) {
        // A deleted row is described by its old values, an inserted or modified one by its new
        // values.
        const std::vector<QVariant> &v = ch.kind == Change::Delete ? ch.oldValues : ch.newValues;
        const int empresa = v[std::size_t(iEmp)].toInt();
        const QString lado = v[std::size_t(iLado)].toInt() == 0 ? QStringLiteral("débito") : QStringLiteral("crédito");
        const QString chave = v[std::size_t(iChave)].toString();
        switch (ch.kind) {
        case Change::Insert:
            porEmpresa[empresa] << QStringLiteral("Observação a %1 do lançamento %2 incluída: %3")
                                       .arg(lado, chave, v[std::size_t(iObs)].toString());
            break;
        case Change::Modify:
            porEmpresa[empresa] << TLogEvent::LinhaAlteracao(
                QStringLiteral("Observação a %1 do lançamento %2").arg(lado, chave),
                ch.oldValues[std::size_t(iObs)].toString(), v[std::size_t(iObs)].toString());
            break;
        case Change::Delete:
            porEmpresa[empresa] << QStringLiteral("Observação a %1 do lançamento %2 excluída").arg(lado, chave);
            break;
        }
    }
    for (auto it = porEmpresa.cbegin(); it != porEmpresa.cend(); ++it) {
        // FLogEvent is a member reused for each company, so it is cleared and set up again each
        // time; otherwise lines of one company could be written under the next.
        FLogEvent.Clear();
        FLogEvent.SetAcao(TAcaoLog::Processo);
        FLogEvent.SetTabela(QStringLiteral("ZORV_EMPRESAS_TOBS"));
        FLogEvent.SetEmpresa(it.key());
        for (const QString &linha : it.value())
            FLogEvent.Add(linha);
        FLogEvent.Gravar(GetConnection());
    }
    FLogEvent.Clear();
}

} // namespace zorv
