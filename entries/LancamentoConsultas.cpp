/*
 * Gathers the queries that the entry screens need around a ledger entry: its side tables, its
 * note, names from other subsystems, equal entries and account sums. The functions keep no state
 * and work on the connection or manager they are given. Values are bound as positional parameters,
 * so wherever SQL is assembled in pieces, the parameters must be appended in the same order as the
 * pieces. An empty optional means that no row was found, which differs from a row with an empty
 * text.
 */
#include "entries/LancamentoConsultas.h"

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TZORV_EMPRESAS_TLAN_COMPLMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"

#include <QSet>
#include <QSqlQuery>

#include <exception>

namespace zorv {

// Loads the side rows of one entry into the manager. A key or company of 0 or less opens it empty,
// so the manager is still usable for an entry without a key. A negative lado brings both sides.
void abreSateliteLancamento(TDAOFactory *m, int empresa, int chave, int lado)
{
    if (!m)
        return;
    if (chave <= 0 || empresa <= 0) {
        m->SelectVazio();
        return;
    }
    // The table name is the manager's own, never typed.
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE BDCODEMP = ? AND BDCHAVE = ?").arg(m->TableName());
    QVariantList params{empresa, chave};
    if (lado >= 0) {
        sql += QStringLiteral(" AND BDDEBCRE = ?");
        params << lado;
    }
    m->CommandText(sql, eaNone, false, params);
}

// A row with a null description still returns a value, an empty text; only a missing row gives
// nullopt.
std::optional<QString> notaExplicativaLancamento(Connection &c, int empresa, qint64 chave)
{
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("select TLANNE.BDDESCRICAO from ZORV_EMPRESAS_TLANNE TLANNE "
                                            "where TLANNE.BDCODEMP = ? and BDCHAVE = ?"),
                             {empresa, chave});
    if (q.next())
        return q.value(0).toString();
    return std::nullopt;
}

// Keeps at most one note per company and entry: the upsert replaces an existing one, and a note
// made only of blanks deletes the row. The trim serves the test alone; the text is stored as
// typed.
void gravaNotaExplicativaLancamento(Connection &c, int empresa, qint64 chave, const QString &nota)
{
    if (!nota.trimmed().isEmpty())
        Sql::exec(c,
                  Dialect::upsert(QStringLiteral("ZORV_EMPRESAS_TLANNE"),
                                  {QStringLiteral("BDCODEMP"), QStringLiteral("BDCHAVE"), QStringLiteral("BDDESCRICAO")},
                                  {QStringLiteral("BDCODEMP"), QStringLiteral("BDCHAVE")}),
                  {empresa, chave, nota});
    else
        Sql::exec(c, QStringLiteral("DELETE FROM ZORV_EMPRESAS_TLANNE WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                  {empresa, chave});
}

// False covers three cases alike: no row for the company, a flag other than TRUE, and a query that
// fails.
bool empresaHabilitaFCont(Connection &c, int empresa)
{
    try {
        QSqlQuery q = Sql::query(c, QStringLiteral("select bdcodenqfed from VW_TEMP_SPED_FCONT_REF where bdcodemp = ?"),
                                 {empresa});
        if (q.next())
            return q.value(0).toString().trimmed().toUpper() == QStringLiteral("TRUE");
    } catch (const std::exception &) {
        // The view belongs to the declarations subsystem; without it there is no FCont.
    }
    return false;
}

// The table belongs to another subsystem and may not exist. Asking for its columns first gives
// nullopt in that case, where the query itself would fail.
std::optional<QString> nomeEmpreendimento(Connection &c, int empresa, int empreendimento)
{
    if (SchemaInfo::columns(c, QStringLiteral("QJF_EMP_TCADEMPREENDIMENTO")).empty())
        return std::nullopt;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDNOMEEMPRE FROM QJF_EMP_TCADEMPREENDIMENTO WHERE BDCODEMP = ? "
                                            "AND BDCODEMPREENDIMENTO = ?"),
                             {empresa, empreendimento});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

// Follows nomeEmpreendimento, including the check for the table. The unit code is matched together
// with the company and the development.
std::optional<QString> descricaoUnidadeImobiliaria(Connection &c, int empresa, int empreendimento, int unidade)
{
    if (SchemaInfo::columns(c, QStringLiteral("QJF_BASE_TCADUNIDIMOBILIARIA")).empty())
        return std::nullopt;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDDESCRICAO FROM QJF_BASE_TCADUNIDIMOBILIARIA WHERE BDCODEMP = ? "
                                            "AND BDCODEMPREENDIMENTO = ? AND BDCODIGOUNIIMOB = ?"),
                             {empresa, empreendimento, unidade});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

// An unknown account or a null flag gives an empty text and so false.
bool contaCarneLeao(Connection &c, int plano, int conta)
{
    if (plano <= 0 || conta <= 0)
        return false;
    return Sql::scalar(c, QStringLiteral("SELECT BDCARNELEAO FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                       {plano, conta})
               .toString()
               .compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

// Follows the company's link from the account to secondary chart 1 and tests whether the linked
// account number starts with 7.
bool contaSecundariaGrupoSete(Connection &c, int empresa, int conta, int ano)
{
    if (empresa <= 0 || conta <= 0)
        return false;
    QString sql = QStringLiteral(
        "SELECT 1 FROM ZORV_PREPARACAO_TPLA_SECUNDARIO TSEC "
        "JOIN PLANOS_TPLA_SECUNDARIO TCOS ON TCOS.BDCODPLAPADRAO_SEC = TSEC.BDCODPLAPADRAO_SEC "
        "AND TCOS.BDCODTPLA = TSEC.BDCODTPLA_SEC "
        "WHERE TSEC.BDCODEMP = ? AND TSEC.BDCODPLAPADRAO_SEC = 1 AND TSEC.BDCODTPLA = ? AND TCOS.BDCTALON LIKE ?");
    QVariantList params{empresa, conta, QStringLiteral("7%")};
    // A null or 0 limit counts as open. For 2020, a link from 2018 with no end passes and one that
    // ended in 2019 does not. An ano of 0 or less skips the validity test.
    if (ano > 0) {
        sql += QStringLiteral(" AND (TCOS.BDANOINIVALCOSIF IS NULL OR TCOS.BDANOINIVALCOSIF = 0 OR TCOS.BDANOINIVALCOSIF <= ?)"
                              " AND (TCOS.BDANOFIMVALCOSIF IS NULL OR TCOS.BDANOFIMVALCOSIF = 0 OR TCOS.BDANOFIMVALCOSIF >= ?)");
        params << ano << ano;
    }
    QSqlQuery q = Sql::query(c, sql + QStringLiteral(" LIMIT 1"), params);
    return q.next();
}

// The highest key of the transaction is taken as its last entry.
std::optional<int> ultimaChaveDaTransacao(Connection &c, int empresa, qint64 transacao)
{
    const QVariant ultima = Sql::scalar(c,
                                        QStringLiteral("SELECT BDCHAVE FROM ZORV_EMPRESAS_TLAN WHERE BDTRANSACAO = ? "
                                                       "AND BDCODEMP = ? ORDER BY BDCHAVE DESC LIMIT 1"),
                                        {transacao, empresa});
    if (ultima.isNull())
        return std::nullopt;
    return ultima.toInt();
}

// Goes from the newest entry to the oldest and returns the first type that EhTipoOnline accepts,
// or 0. The filter runs here and not in the SQL so that the rule stays in that one method.
int tipoOnlineDaTransacao(Connection &c, int empresa, qint64 transacao)
{
    if (empresa <= 0 || transacao <= 0)
        return 0;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDTIPOLAN FROM ZORV_EMPRESAS_TLAN WHERE BDTRANSACAO = ? AND BDCODEMP = ? "
                                            "ORDER BY BDCHAVE DESC"),
                             {transacao, empresa});
    while (q.next()) {
        const int tipo = q.value(0).toInt();
        if (TLancamentoMGR::EhTipoOnline(tipo))
            return tipo;
    }
    return 0;
}

// Finds entries equal to the given one, including those stored from the other side of a head
// office and branch pair. Each search shares the base conditions and varies the company, the
// accounts and the branch condition. The stored document and complement are trimmed before
// comparing, so the given ones must come without outer blanks.
QList<std::pair<int, qint64>> lancamentosIguais(Connection &c, const LancamentoComparado &l)
{
    QList<std::pair<int, qint64>> achados;
    if (l.empresa <= 0 || !l.data.isValid())
        return achados;
    // The full complement is compared: a long one lives in its own table.
    const QString base =
        QStringLiteral("SELECT LAN.BDCODEMP, LAN.BDCHAVE FROM ZORV_EMPRESAS_TLAN LAN "
                       "LEFT OUTER JOIN ZORV_EMPRESAS_TLAN_COMPL COMPL "
                       "ON (LAN.BDCODEMP = COMPL.BDCODEMP AND LAN.BDCHAVE = COMPL.BDCHAVE) "
                       "WHERE LAN.BDCODEMP = ? AND LAN.BDDATA = ? AND LAN.BDVALOR = ? "
                       "AND TRIM(COALESCE(LAN.BDDCTO, '')) = ? "
                       "AND TRIM(COALESCE(%1, '')) = ?")
            .arg(TZORV_EMPRESAS_TLAN_COMPLMGR::GetComplementoCampoSelect(QStringLiteral("LAN"), QStringLiteral("COMPL"),
                                                                         QStringLiteral("BDCOMPL"), false));
    // A code below 0 leaves the column out of the comparison.
    auto codigo = [](const char *coluna, int valorCodigo, QString &sql, QVariantList &params) {
        if (valorCodigo < 0)
            return;
        if (valorCodigo > 0) {
            sql += QStringLiteral(" AND LAN.%1 = ?").arg(QLatin1String(coluna));
            params << valorCodigo;
        } else {
            // An empty account may be stored as null or as 0, and both match code 0.
            sql += QStringLiteral(" AND COALESCE(LAN.%1, 0) = 0").arg(QLatin1String(coluna));
        }
    };
    QSet<std::pair<int, qint64>> vistos;
    // Runs one search and adds its results. Parameters follow the text: five for the base, then
    // those of extra, then the codes, which codigo adds along with their conditions.
    auto junta = [&](int emp, int deb, int cre, const QString &extra, const QVariantList &extraParams) {
        QString sql = base + extra;
        QVariantList params{emp, Dialect::dateValue(l.data), l.valor, l.documento, l.complemento};
        params << extraParams;
        codigo("BDCODTPHI", l.historico, sql, params);
        codigo("BDDEBITO", deb, sql, params);
        codigo("BDCREDITO", cre, sql, params);
        QSqlQuery r = Sql::query(c, sql, params);
        while (r.next()) {
            const std::pair<int, qint64> achado{r.value(0).toInt(), r.value(1).toLongLong()};
            // Searches can overlap and find the same entry again; the set keeps it once, and the
            // list keeps the order of discovery.
            if (!vistos.contains(achado)) {
                vistos.insert(achado);
                achados << achado;
            }
        }
    };

    const int lado = l.ladoFilial;
    // The company, with the same branch side.
    junta(l.empresa, l.debito, l.credito, QStringLiteral(" AND COALESCE(LAN.BDTIPOLANCFILIAL, 0) = ?"), {lado});
    if (lado > 0 && l.filial > 0) {
        // The side posted to the branch lives there; the company keeps the other.
        junta(l.empresa, lado == 1 ? 0 : l.debito, lado == 2 ? 0 : l.credito, QString(), {});
        // With side 1, debit 10 and credit 20, the company is searched for debit 0 and credit 20,
        // the branch for debit 10 and credit 0. Side 2 swaps the roles.
        junta(l.filial, lado == 1 ? l.debito : 0, lado == 2 ? l.credito : 0, QString(), {});
    } else if ((l.debito > 0) != (l.credito > 0)) {
        // A branch: what its head office posted to it.
        if (l.matriz > 0 && l.matriz != l.empresa) {
            // The head office's entry has both accounts, while here just one is known, so -1
            // leaves the other out. Debit 10 finds entries of the head office with debit 10, this
            // company as branch and side 1.
            if (l.debito > 0)
                junta(l.matriz, l.debito, -1, QStringLiteral(" AND LAN.BDFILIAL = ? AND LAN.BDTIPOLANCFILIAL = 1"),
                      {l.empresa});
            if (l.credito > 0)
                junta(l.matriz, -1, l.credito, QStringLiteral(" AND LAN.BDFILIAL = ? AND LAN.BDTIPOLANCFILIAL = 2"),
                      {l.empresa});
        }
    }
    return achados;
}

// Sums the movement of one account up to and including the last day, by company, branch, branch
// side, date and type. Debits (0) and credits (1) stay in separate, unsigned rows, so the caller
// does the subtraction.
std::vector<LinhaSaldoConta> linhasSaldoConta(Connection &c, const PedidoSaldoConta &p)
{
    std::vector<LinhaSaldoConta> linhas;
    const QString emp = Sql::marcadores(int(p.empresas.size()));
    const QString liv = Sql::marcadores(int(p.livros.size()));
    // The column names come from the two fixed halves below.
    auto metade = [&](const char *coluna, const char *terceiro, int tipo, QVariantList &params) {
        QString sql = QStringLiteral("SELECT TLAN.BDCODEMP, TLAN.BDFILIAL, TLAN.BDTIPOLANCFILIAL, TLAN.BDDATA, "
                                     "TLAN.BDVALOR, %1 AS BDTIPO FROM ZORV_EMPRESAS_TLAN TLAN "
                                     "WHERE TLAN.BDCODEMP IN (%2) AND TLAN.BDCONTABILIZACAO IN (%3) "
                                     "AND TLAN.%4 = ?")
                          .arg(tipo)
                          .arg(emp, liv, QLatin1String(coluna));
        for (int e : p.empresas)
            params << e;
        for (int l : p.livros)
            params << l;
        params << p.conta;
        if (p.participante > 0) {
            sql += QStringLiteral(" AND TLAN.%1 = ?").arg(QLatin1String(terceiro));
            params << p.participante;
        }
        sql += QStringLiteral(" AND TLAN.BDDATA <= ?");
        params << Dialect::dateValue(p.ultimoDia);
        return sql;
    };
    QVariantList params;
    // Both halves write to the same parameter list, so debits must be built before credits,
    // matching their places in the union.
    const QString debitos = metade("BDDEBITO", "BDCODTERCEIROD", 0, params);
    const QString creditos = metade("BDCREDITO", "BDCODTERCEIROC", 1, params);
    // UNION ALL is needed because the halves are not yet summed: with a plain UNION, two debits of
    // 50.00 with the same company, branch and day would count as one.
    const QString sql = QStringLiteral("SELECT BDCODEMP, BDFILIAL, BDTIPOLANCFILIAL, BDDATA, BDTIPO, "
                                       "CAST(SUM(BDVALOR) AS BIGINT) AS SOMA FROM (%1 UNION ALL %2) X "
                                       "GROUP BY BDCODEMP, BDFILIAL, BDTIPOLANCFILIAL, BDDATA, BDTIPO "
                                       "ORDER BY BDDATA")
                            .arg(debitos, creditos);
    QSqlQuery q = Sql::query(c, sql, params);
    while (q.next()) {
        LinhaSaldoConta l;
        l.empresa = q.value(0).toInt();
        // A null branch stays an empty variant, apart from branch 0, just as the grouping keeps
        // them in separate rows.
        l.filial = q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toInt());
        l.tipoFilial = q.value(2).toInt();
        l.data = Dialect::toDate(q.value(3));
        l.tipo = q.value(4).toInt();
        l.soma = q.value(5).toLongLong();
        linhas.push_back(std::move(l));
    }
    return linhas;
}

} // namespace zorv
