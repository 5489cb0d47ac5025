/*
 * Links the accounts of a chart, year by year, to referential accounts and groups, for two
 * parallel families of tables. The two managers are thin: each passes its own FamiliaPreparacao to
 * shared routines that build the grid query, list the choices, write one field, or delete a year's
 * rows. Grid edits arrive as displayed text, are resolved to codes, and can spread from a title
 * account to the accounts below it. Copying a year to another is done separately for each family:
 * SPED copies row by row in code and may move rows to referential chart 2, while FCont goes
 * through a registered routine that copies in one statement. Edits, deletions and copies through
 * the managers write their log entry before the transaction commits.
 */
#include "platform/accounting/PreparacaoSpedFContMGR.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/StoredProcedures.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Excecao.h"

#include <QHash>
#include <QSqlQuery>

#include <vector>

namespace zorv {

namespace {

// The tables and columns of one preparation family: fixed texts, the only
// identifiers the statements below put together.
struct FamiliaPreparacao {
    // The first group names the preparation table and its chart, account and group columns; the
    // next two name the referential chart and the group table those columns point to. The texts go
    // into SQL as they are, so they must never come from user input. The initialisers below are
    // positional, so a new field has to be added in the same place in both families.
    QString tabela, colPlano, colConta, colGrupo;
    QString tabPadrao, padPlano, padConta;
    QString tabGrupo, grpCodigo;
    QString colNome;   // the grid's referential-account column
};

const FamiliaPreparacao &familiaSped()
{
    static const FamiliaPreparacao f{QStringLiteral("PLANOS_TPLA_SPED"),      QStringLiteral("BDCODPLA_SPED"),
                                     QStringLiteral("BDCODTPLA_SPED"),        QStringLiteral("BDCODGRUPOCONTA_SPED"),
                                     QStringLiteral("PLANOS_TPLA_SPED_PADRAO"), QStringLiteral("BDCODPLAPADRAO_SPED"),
                                     QStringLiteral("BDCODTPLA_SPED_PADRAO"), QStringLiteral("TGRUPOCONTAS_SPED"),
                                     QStringLiteral("BDCODGRUPOCONTA_SPED"),  QStringLiteral("BDNOMCTA_SPED")};
    return f;
}

const FamiliaPreparacao &familiaFCont()
{
    static const FamiliaPreparacao f{QStringLiteral("PLANOS_TPLA_FCONT"),       QStringLiteral("BDCODPLA_FCONT"),
                                     QStringLiteral("BDCODTPLA_FCONT"),         QStringLiteral("BDCODGRUPOCONTA_FCONT"),
                                     QStringLiteral("PLANOS_TPLA_FCONT_PADRAO"), QStringLiteral("BDCODPLAPADRAO_FCONT"),
                                     QStringLiteral("BDCODTPLA_FCONT_PADRAO"),  QStringLiteral("TGRUPOCONTAS_FCONT"),
                                     QStringLiteral("BDCODGRUPOCONTA_FCONT"),   QStringLiteral("BDNOMCTA_FCONT")};
    return f;
}

QString ordemClassificacao(Connection &c, const QString &coluna)
{
    // Classifications sort byte by byte ("1.10" after "1.1.01") on both databases.
    return c.kind() == DatabaseKind::PostgreSQL ? coluna + QStringLiteral(" COLLATE \"C\"") : coluna;
}

// One expression serves the grid, the list of choices and the lookup of the chosen text, so what a
// user picks matches exactly when it is searched. An account 1.01 named Caixa reads "1.01 -
// Caixa". COALESCE matters because concatenating a null name would make the whole text null.
QString textoContaReferencial(const FamiliaPreparacao &f, const QString &alias)
{
    Q_UNUSED(f);
    return QStringLiteral("%1.BDCTALON || ' - ' || COALESCE(%1.BDNOMCTA, '')").arg(alias);
}

QString selectConsulta(Connection &c, const FamiliaPreparacao &f, int plano, int ano, bool somenteNaoPreparadas,
                       QVariantList &params)
{
    // The order follows the question marks in the text: the year sits in the join and comes first,
    // the chart sits in the WHERE. Whatever the caller had in params is replaced.
    params = {ano, plano};
    // The year is tested in the join and not in the WHERE, so accounts without a preparation row
    // for that year still appear, with null preparation columns. The CASE gives null when no
    // referential account is linked. The first arg call takes its nine texts for %1 to %9, which
    // is why %10 and %11 are filled by a second call.
    QString sql = QStringLiteral("SELECT contas_tpla.BDCODTPLA, contas_tpla.BDCTALON, contas_tpla.BDNOMCTA, "
                                 "contas_tpla.BDTIPCTA, contas_tpla.BDDTFIMVALIDADE, grupo.BDNOME, "
                                 "CASE WHEN padrao.%5 IS NULL THEN NULL ELSE %7 END AS %8, "
                                 "prep.%2, prep.%3, prep.%4 "
                                 "FROM PLANOS_TPLA contas_tpla "
                                 "LEFT JOIN %1 prep ON prep.BDCODPLAPADRAO = contas_tpla.BDCODPLAPADRAO "
                                 "AND prep.BDCODTPLA = contas_tpla.BDCODTPLA AND prep.BDANO = ? "
                                 "LEFT JOIN %6 padrao ON padrao.%9 = prep.%2 AND padrao.%5 = prep.%3 "
                                 "LEFT JOIN %10 grupo ON grupo.%11 = prep.%4 "
                                 "WHERE contas_tpla.BDCODPLAPADRAO = ?")
                      .arg(f.tabela, f.colPlano, f.colConta, f.colGrupo, f.padConta, f.tabPadrao,
                           textoContaReferencial(f, QStringLiteral("padrao")), f.colNome, f.padPlano)
                      .arg(f.tabGrupo, f.grpCodigo);
    // An account counts as not prepared while its referential account is null, even if a row
    // already gives it a group. Only accounts with BDTIPCTA 1 are listed here.
    if (somenteNaoPreparadas)
        sql += QStringLiteral(" AND prep.%1 IS NULL AND contas_tpla.BDTIPCTA = 1").arg(f.colConta);
    sql += QStringLiteral(" ORDER BY ") + ordemClassificacao(c, QStringLiteral("contas_tpla.BDCTALON"));
    return sql;
}

// colNome must be the same name that selectConsulta gives to the CASE column, since the field type
// is attached to it by name. The types are set before the query is opened.
void abreConsulta(TDAOFactory &mgr, const FamiliaPreparacao &f, int plano, int ano, bool somenteNaoPreparadas)
{
    Connection &c = mgr.GetConnection();
    QVariantList params;
    const QString sql = selectConsulta(c, f, plano, ano, somenteNaoPreparadas, params);
    mgr.SetFieldType(f.colNome, FieldType::String);
    mgr.SetFieldType(QStringLiteral("BDNOME"), FieldType::String);
    for (const QString &col : {f.colPlano, f.colConta, f.colGrupo})
        mgr.SetFieldType(col, FieldType::Integer);
    mgr.SetFieldType(QStringLiteral("BDDTFIMVALIDADE"), FieldType::Date);
    mgr.CommandText(sql, eaOpen, false, params);
    mgr.First();
}

// The BDTIPCTA = 1 filter is the same as in codigoContaReferencial; if the two drifted apart, the
// list would offer accounts that the write then rejects.
QStringList listaContasReferenciais(Connection &c, const FamiliaPreparacao &f, int planoReferencial)
{
    QStringList out;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT %1 FROM %2 p WHERE p.%3 = ? AND p.BDTIPCTA = 1 ORDER BY %4")
                                 .arg(textoContaReferencial(f, QStringLiteral("p")), f.tabPadrao, f.padPlano,
                                      ordemClassificacao(c, QStringLiteral("p.BDCTALON"))),
                             {planoReferencial});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList listaGrupos(Connection &c, const FamiliaPreparacao &f)
{
    QStringList out;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDNOME FROM %1 ORDER BY %2").arg(f.tabGrupo, f.grpCodigo));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The code of a referential account shown as "classification - name"; null
// for an empty text. Raises EZorvanta when the chart has no such account.
QVariant codigoContaReferencial(Connection &c, const FamiliaPreparacao &f, int planoReferencial, const QString &texto)
{
    if (texto.isEmpty())
        return QVariant();
    // The match is on the complete displayed text within one chart, so a classification typed
    // without its name is not found and raises the exception.
    const QVariant v = Sql::scalar(c,
                                   QStringLiteral("SELECT p.%1 FROM %2 p WHERE p.%3 = ? AND p.BDTIPCTA = 1 AND %4 = ?")
                                       .arg(f.padConta, f.tabPadrao, f.padPlano, textoContaReferencial(f, QStringLiteral("p"))),
                                   {planoReferencial, texto});
    if (v.isNull())
        throw EZorvanta(QStringLiteral("A conta referencial ~%1~ não existe no plano referencial %2.")
                            .arg(texto)
                            .arg(planoReferencial));
    return v.toInt();
}

// Follows the same convention as codigoContaReferencial: an empty text means "clear the field" and
// gives null, while an unknown name raises EZorvanta instead of silently clearing it.
QVariant codigoGrupo(Connection &c, const FamiliaPreparacao &f, const QString &texto)
{
    if (texto.isEmpty())
        return QVariant();
    const QVariant v =
        Sql::scalar(c, QStringLiteral("SELECT %1 FROM %2 WHERE BDNOME = ?").arg(f.grpCodigo, f.tabGrupo), {texto});
    if (v.isNull())
        throw EZorvanta(QStringLiteral("O grupo ~%1~ não existe.").arg(texto));
    return v.toInt();
}

// The account and, for a title account, every account below it.
std::vector<int> contasAtingidas(Connection &c, int plano, int conta, const QString &classificacao, bool sintetica)
{
    std::vector<int> out{conta};
    // The trailing dot keeps siblings out: for "1.1" the prefix "1.1." takes "1.1.01" but not
    // "1.10".
    const QString raiz = classificacao.trimmed() + QLatin1Char('.');
    // A blank classification leaves only the dot, a size of 1, and then just the account itself is
    // returned, as for an account that is not a title.
    if (!sintetica || raiz.size() < 2)
        return out;
    // The prefix is compared through SUBSTR, so a percent sign or underscore in a classification
    // has no wildcard meaning. The account itself is excluded because it is already the first
    // element.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? "
                                            "AND SUBSTR(BDCTALON, 1, ?) = ? AND BDCODTPLA <> ?"),
                             {plano, int(raiz.size()), raiz, conta});
    while (q.next())
        out.push_back(q.value(0).toInt());
    return out;
}

// Selects which of the two editable columns textoAtual and gravaCampo work on, and with it how the
// text is resolved to a code.
enum class CampoPreparacao { ContaReferencial, Grupo };

// Gives the text as displayed now, used as the old value in the log. The inner joins make it empty
// both when the account has no row for the year and when the field is not linked.
QString textoAtual(Connection &c, const FamiliaPreparacao &f, CampoPreparacao campo, int plano, int ano, int conta)
{
    const QString sql =
        campo == CampoPreparacao::ContaReferencial
            ? QStringLiteral("SELECT %1 FROM %2 prep JOIN %3 padrao ON padrao.%4 = prep.%5 AND padrao.%6 = prep.%7 "
                             "WHERE prep.BDCODPLAPADRAO = ? AND prep.BDANO = ? AND prep.BDCODTPLA = ?")
                  .arg(textoContaReferencial(f, QStringLiteral("padrao")), f.tabela, f.tabPadrao, f.padPlano, f.colPlano,
                       f.padConta, f.colConta)
            : QStringLiteral("SELECT grupo.BDNOME FROM %1 prep JOIN %2 grupo ON grupo.%3 = prep.%4 "
                             "WHERE prep.BDCODPLAPADRAO = ? AND prep.BDANO = ? AND prep.BDCODTPLA = ?")
                  .arg(f.tabela, f.tabGrupo, f.grpCodigo, f.colGrupo);
    return Sql::scalar(c, sql, {plano, ano, conta}).toString();
}

// Writes one field for an account, and for its subordinates when sintetica is set. The text is
// resolved first, so an unknown account or group raises before a row is touched. The rows and the
// log entry share one transaction, and the commit is the last step.
void gravaCampo(Connection &c, const FamiliaPreparacao &f, CampoPreparacao campo, int plano, int planoReferencial,
                int conta, int ano, const QString &classificacao, const QString &textoBruto, bool sintetica)
{
    const QString texto = textoBruto.trimmed();
    Transaction tx(c);
    const QVariant valor = campo == CampoPreparacao::ContaReferencial
                               ? codigoContaReferencial(c, f, planoReferencial, texto)
                               : codigoGrupo(c, f, texto);
    // Has to be read before the rows are written, or the log would show the new value as the old
    // one.
    const QString anterior = textoAtual(c, f, campo, plano, ano, conta);
    const QString colValor = campo == CampoPreparacao::ContaReferencial ? f.colConta : f.colGrupo;
    // A new row takes the referential chart; an existing one keeps its chart
    // unless its referential account changes.
    const QString chartSet = campo == CampoPreparacao::ContaReferencial
                                 ? QStringLiteral("excluded.%1").arg(f.colPlano)
                                 : QStringLiteral("COALESCE(%1.%2, excluded.%2)").arg(f.tabela, f.colPlano);
    // One statement covers both new and existing rows, and needs the three key columns to be
    // unique together. On an existing row only the edited column and the chart are assigned, so
    // setting a group leaves the referential account alone. For a group edit with planoReferencial
    // 2, a row holding chart 1 keeps 1 and a row with a null chart takes 2.
    Sql::Statement grava(c, QStringLiteral("INSERT INTO %1 (BDCODPLAPADRAO, BDANO, BDCODTPLA, %2, %3) VALUES (?, ?, ?, ?, ?) "
                                           "ON CONFLICT (BDCODPLAPADRAO, BDANO, BDCODTPLA) DO UPDATE SET "
                                           "%3 = excluded.%3, %2 = %4")
                                .arg(f.tabela, f.colPlano, colValor, chartSet));
    const std::vector<int> contas = contasAtingidas(c, plano, conta, classificacao, sintetica);
    // Each account receives the same value, and a null clears the field in all of them.
    // Subordinates are overwritten even if they already held something different.
    for (int cod : contas)
        grava.exec({plano, ano, cod, planoReferencial, valor});

    TLogEvent log(TAcaoLog::Alteracao, f.tabela, 0);
    log.Add(QStringLiteral("Plano de contas: %1").arg(plano));
    log.Add(QStringLiteral("Plano referencial: %1").arg(planoReferencial));
    log.Add(QStringLiteral("Ano base: %1").arg(ano));
    log.Add(QStringLiteral("Conta: %1 (%2)").arg(conta).arg(classificacao.trimmed()));
    log.Add(QStringLiteral("%1: %2 para %3")
                .arg(campo == CampoPreparacao::ContaReferencial ? QStringLiteral("Conta referencial") : QStringLiteral("Grupo"),
                     anterior.isEmpty() ? QStringLiteral("vazio") : anterior,
                     texto.isEmpty() ? QStringLiteral("vazio") : texto));
    // The log says "Sim" only when at least one subordinate was found; the list always holds the
    // account itself, hence the comparison with 1.
    if (sintetica)
        log.Add(QStringLiteral("Replicado para as contas subordinadas: %1")
                    .arg(contas.size() > 1 ? QStringLiteral("Sim") : QStringLiteral("Não")));
    log.Gravar(c);
    tx.commit();
}

// Returns how many rows were deleted. The log entry is written even when that number is 0.
int excluiPreparacao(Connection &c, const FamiliaPreparacao &f, int plano, int ano)
{
    Transaction tx(c);
    const int n = Sql::exec(c, QStringLiteral("DELETE FROM %1 WHERE BDCODPLAPADRAO = ? AND BDANO = ?").arg(f.tabela),
                            {plano, ano});
    TLogEvent log(TAcaoLog::Exclusao, f.tabela, 0);
    log.Add(QStringLiteral("Exclusão da preparação"));
    log.Add(QStringLiteral("Plano de contas: %1").arg(plano));
    log.Add(QStringLiteral("Ano base: %1").arg(ano));
    log.Gravar(c);
    tx.commit();
    return n;
}

// A stored 0 is taken as "no link", the same as null, so copied rows carry null in both cases.
QVariant nuloSeZero(const QVariant &v)
{
    return v.isNull() || v.toInt() == 0 ? QVariant() : QVariant(v.toInt());
}

// Carries a row of another referential chart to chart 2 by classification.
class MudancaPlanoReferencial {
public:
    explicit MudancaPlanoReferencial(Connection &c) : m_c(c) {}

    // The chart-2 account of the same classification as (plano, conta); null when none.
    QVariant contaNoPlano2(const QVariant &plano, const QVariant &conta)
    {
        carrega();
        if (conta.isNull())
            return QVariant();
        // A pair not in the table gives an empty classification, so unknown accounts and blank
        // classifications both end as null instead of matching something by accident.
        const QString cl = m_classificacao.value(chave(plano.toInt(), conta.toInt()));
        if (cl.isEmpty() || !m_plano2.contains(cl))
            return QVariant();
        return m_plano2.value(cl);
    }

private:
    // Packs both codes into one key, the chart in the upper 32 bits: chart 1 and account 5 give
    // 4294967301. The cast to quint32 stops a negative account from spreading its sign over the
    // chart's half.
    static qint64 chave(int plano, int conta) { return (qint64(plano) << 32) | quint32(conta); }
    // The whole referential table is read once, at the first row that needs it.
    void carrega()
    {
        if (m_carregado)
            return;
        m_carregado = true;
        QSqlQuery q = Sql::query(m_c, QStringLiteral("SELECT BDCODPLAPADRAO_SPED, BDCODTPLA_SPED_PADRAO, BDCTALON "
                                                     "FROM PLANOS_TPLA_SPED_PADRAO"));
        while (q.next()) {
            const int plano = q.value(0).toInt();
            const int conta = q.value(1).toInt();
            const QString cl = q.value(2).toString().trimmed();
            m_classificacao.insert(chave(plano, conta), cl);
            // Chart 2 is also indexed the other way round, from classification to account. If a
            // classification occurs twice there, the row read last stays.
            if (plano == 2)
                m_plano2.insert(cl, conta);
        }
    }

    // Held by reference, so the connection must outlive this object.
    Connection &m_c;
    bool m_carregado = false;
    // Classification by packed chart and account, for all referential charts.
    QHash<qint64, QString> m_classificacao;
    QHash<QString, int> m_plano2;
};

// The body of the named routine; args are the chart, the source year and the new year, in that
// order. What the new year held before is replaced, and the single result column QUANTIDADE
// carries the number of rows inserted.
ResultRows copiaPreparacaoFCont(Connection &c, const QVariantList &args)
{
    if (args.size() != 3)
        throw EDatabase(QStringLiteral("SP_ZORV_COPIA_CT_PLANO_FCONT espera 3 parâmetros, recebeu %1.").arg(args.size()));
    const int plano = args.at(0).toInt();
    const int ano = args.at(1).toInt();
    const int novoAno = args.at(2).toInt();
    // With equal years the DELETE below would erase the very rows that are to be copied.
    if (ano == novoAno)
        throw EDatabase(QStringLiteral("SP_ZORV_COPIA_CT_PLANO_FCONT: o ano de origem e o novo ano são iguais."));
    Transaction tx(c);
    Sql::exec(c, QStringLiteral("DELETE FROM PLANOS_TPLA_FCONT WHERE BDCODPLAPADRAO = ? AND BDANO = ?"), {plano, novoAno});
    // The first question mark is the new year, put in the select list in place of the stored one;
    // the other two pick the source rows. NULLIF turns a stored 0 into null, as nuloSeZero does
    // for the SPED copy.
    const int n = Sql::exec(c,
                            QStringLiteral("INSERT INTO PLANOS_TPLA_FCONT (BDCODPLAPADRAO, BDANO, BDCODTPLA, BDCODPLA_FCONT, "
                                           "BDCODTPLA_FCONT, BDCODGRUPOCONTA_FCONT) "
                                           "SELECT BDCODPLAPADRAO, ?, BDCODTPLA, BDCODPLA_FCONT, NULLIF(BDCODTPLA_FCONT, 0), "
                                           "NULLIF(BDCODGRUPOCONTA_FCONT, 0) FROM PLANOS_TPLA_FCONT "
                                           "WHERE BDCODPLAPADRAO = ? AND BDANO = ?"),
                            {novoAno, plano, ano});
    tx.commit();
    return ResultRows::single(QStringLiteral("QUANTIDADE"), n);
}

const QString &nomeSPCopiaFCont()
{
    static const QString n = QStringLiteral("SP_ZORV_COPIA_CT_PLANO_FCONT");
    return n;
}

} // namespace

// ---------------------------------------------------------------------------
// SPED
// ---------------------------------------------------------------------------

const QString &TPLANOS_TPLA_SPEDMGR::Tabela() { return familiaSped().tabela; }

TPLANOS_TPLA_SPEDMGR::TPLANOS_TPLA_SPEDMGR(QObject *owner)
    : TDAOFactory(owner, QString(), QStringLiteral("tbPLANOS_TPLA_SPED"), Tabela())
{
}

TPLANOS_TPLA_SPEDMGR *TPLANOS_TPLA_SPEDMGR::CreateMgr(QObject *owner, bool) { return new TPLANOS_TPLA_SPEDMGR(owner); }

QString TPLANOS_TPLA_SPEDMGR::SelectConsultaPlanoEmpresa(Connection &c, int plano, int ano, bool somenteNaoPreparadas,
                                                         QVariantList &params)
{
    return selectConsulta(c, familiaSped(), plano, ano, somenteNaoPreparadas, params);
}

void TPLANOS_TPLA_SPEDMGR::GetConsultaPlanoEmpresa(int plano, int ano, bool somenteNaoPreparadas)
{
    abreConsulta(*this, familiaSped(), plano, ano, somenteNaoPreparadas);
}

// The account text is looked up in planoReferencial, and that same chart is then stored in the row
// next to the account code.
void TPLANOS_TPLA_SPEDMGR::UpdateCampoCodTPlaContaSped(int plano, int planoReferencial, int conta, int ano,
                                                       const QString &classificacao, const QString &texto, bool sintetica)
{
    gravaCampo(GetConnection(), familiaSped(), CampoPreparacao::ContaReferencial, plano, planoReferencial, conta, ano,
               classificacao, texto, sintetica);
}

void TPLANOS_TPLA_SPEDMGR::UpdateCampoGrupoContaSped(int plano, int planoReferencial, int conta, int ano,
                                                     const QString &classificacao, const QString &texto, bool sintetica)
{
    gravaCampo(GetConnection(), familiaSped(), CampoPreparacao::Grupo, plano, planoReferencial, conta, ano, classificacao,
               texto, sintetica);
}

QStringList TPLANOS_TPLA_SPEDMGR::ContasReferenciais(Connection &c, int planoReferencial)
{
    return listaContasReferenciais(c, familiaSped(), planoReferencial);
}

QStringList TPLANOS_TPLA_SPEDMGR::Grupos(Connection &c) { return listaGrupos(c, familiaSped()); }

int TPLANOS_TPLA_SPEDMGR::ExcluirPreparacao(Connection &c, int plano, int ano)
{
    return excluiPreparacao(c, familiaSped(), plano, ano);
}

// Replaces the preparation of novoAno with a copy of anoAtual. The optional callback receives the
// running row count after each insert and stops the copy by returning false.
ResultadoCopiaPreparacao TPLANOS_TPLA_SPEDMGR::CopiaPreparacao(Connection &c, int plano, int anoAtual, int novoAno,
                                                               const std::function<bool(int)> &continuar)
{
    ResultadoCopiaPreparacao r;
    // Checked before the DELETE, which would otherwise remove the source rows.
    if (anoAtual == novoAno)
        throw EZorvanta(QStringLiteral("Ano atual e novo ano base não podem ser iguais. Informe um novo ano base!"));
    Transaction tx(c);
    Sql::exec(c, QStringLiteral("DELETE FROM PLANOS_TPLA_SPED WHERE BDCODPLAPADRAO = ? AND BDANO = ?"), {plano, novoAno});

    struct Linha {
        QVariant planoRef, conta, contaRef, grupo;
    };
    // The source rows are read completely into memory, and the query goes out of scope, before the
    // inserts into the same table begin.
    std::vector<Linha> linhas;
    {
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCODPLA_SPED, BDCODTPLA, BDCODTPLA_SPED, BDCODGRUPOCONTA_SPED "
                                                "FROM PLANOS_TPLA_SPED WHERE BDCODPLAPADRAO = ? AND BDANO = ? "
                                                "ORDER BY BDCODTPLA"),
                                 {plano, anoAtual});
        while (q.next())
            linhas.push_back({q.value(0), q.value(1), q.value(2), q.value(3)});
    }

    MudancaPlanoReferencial mudanca(c);
    const int planoNovo = PlanoReferencialDoAno(novoAno);
    Sql::Statement insere(c, QStringLiteral("INSERT INTO PLANOS_TPLA_SPED (BDCODPLAPADRAO, BDCODPLA_SPED, BDCODTPLA, "
                                            "BDCODTPLA_SPED, BDCODGRUPOCONTA_SPED, BDANO) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const Linha &l : linhas) {
        QVariant planoRef = l.planoRef;
        QVariant contaRef = nuloSeZero(l.contaRef);
        // Only a move to chart 2 is converted; otherwise a row keeps its own chart and account. An
        // account without a counterpart of the same classification in chart 2 arrives with a null
        // account, yet the row is still copied with its group. A row with a null chart reads as 0
        // here, so it also moves to chart 2.
        if (planoNovo == 2 && planoRef.toInt() != 2) {
            contaRef = mudanca.contaNoPlano2(planoRef, contaRef);
            planoRef = 2;
            r.planoReferencialMudou = true;
        }
        insere.exec({plano, planoRef, l.conta, contaRef, nuloSeZero(l.grupo), novoAno});
        ++r.linhas;
        // The rollback also undoes the DELETE, so the new year's earlier preparation comes back. A
        // fresh result is returned instead of r, so rows that were undone are not reported as
        // copied.
        if (continuar && !continuar(r.linhas)) {
            tx.rollback();
            return ResultadoCopiaPreparacao{};
        }
    }

    TLogEvent log(TAcaoLog::Processo, Tabela(), 0);
    log.Add(QStringLiteral("Importação da preparação do Sped para outro ano base"));
    log.Add(QStringLiteral("Plano de contas: %1").arg(plano));
    log.Add(QStringLiteral("Ano base atual: %1").arg(anoAtual));
    log.Add(QStringLiteral("Novo ano base: %1").arg(novoAno));
    log.Add(QStringLiteral("Contas copiadas: %1").arg(r.linhas));
    if (r.planoReferencialMudou)
        log.Add(QStringLiteral("Contas levadas ao plano referencial 2 pela classificação"));
    log.Gravar(c);
    tx.commit();
    // Set only after the commit, so a true value means that the rows and the log entry were both
    // committed.
    r.concluida = true;
    return r;
}

// ---------------------------------------------------------------------------
// FCont
// ---------------------------------------------------------------------------

const QString &TPLANOS_TPLA_FCONTMGR::Tabela() { return familiaFCont().tabela; }

TPLANOS_TPLA_FCONTMGR::TPLANOS_TPLA_FCONTMGR(QObject *owner)
    : TDAOFactory(owner, QString(), QStringLiteral("tbPLANOS_TPLA_FCONT"), Tabela())
{
}

TPLANOS_TPLA_FCONTMGR *TPLANOS_TPLA_FCONTMGR::CreateMgr(QObject *owner, bool) { return new TPLANOS_TPLA_FCONTMGR(owner); }

QString TPLANOS_TPLA_FCONTMGR::SelectConsultaPlanoEmpresa(Connection &c, int plano, int ano, bool somenteNaoPreparadas,
                                                          QVariantList &params)
{
    return selectConsulta(c, familiaFCont(), plano, ano, somenteNaoPreparadas, params);
}

void TPLANOS_TPLA_FCONTMGR::GetConsultaPlanoEmpresa(int plano, int ano, bool somenteNaoPreparadas)
{
    abreConsulta(*this, familiaFCont(), plano, ano, somenteNaoPreparadas);
}

// The parameter order differs from the SPED method: here the year comes second, there it comes
// fourth. All four are int, so the compiler does not notice a swapped call.
void TPLANOS_TPLA_FCONTMGR::UpdateCampoCodTPlaContaFCONT(int plano, int ano, int planoReferencial, int conta,
                                                         const QString &classificacao, const QString &texto, bool sintetica)
{
    gravaCampo(GetConnection(), familiaFCont(), CampoPreparacao::ContaReferencial, plano, planoReferencial, conta, ano,
               classificacao, texto, sintetica);
}

void TPLANOS_TPLA_FCONTMGR::UpdateCampoGrupoContaFCONT(int plano, int ano, int planoReferencial, int conta,
                                                       const QString &classificacao, const QString &texto, bool sintetica)
{
    gravaCampo(GetConnection(), familiaFCont(), CampoPreparacao::Grupo, plano, planoReferencial, conta, ano, classificacao,
               texto, sintetica);
}

// Takes no chart argument, unlike the SPED version, because the class constant PlanoReferencial
// fixes the chart.
QStringList TPLANOS_TPLA_FCONTMGR::ContasReferenciais(Connection &c)
{
    return listaContasReferenciais(c, familiaFCont(), PlanoReferencial);
}

QStringList TPLANOS_TPLA_FCONTMGR::Grupos(Connection &c) { return listaGrupos(c, familiaFCont()); }

int TPLANOS_TPLA_FCONTMGR::ExcluirPreparacao(Connection &c, int plano, int ano)
{
    return excluiPreparacao(c, familiaFCont(), plano, ano);
}

int TPLANOS_TPLA_FCONTMGR::CopiaPreparacao(Connection &c, int plano, int anoAtual, int novoAno)
{
    // The call below finds the routine by name, so it must be registered first; repeating this on
    // each copy does nothing once the name is known.
    RegistraSP_ZORV_COPIA_CT_PLANO_FCONT();
    // The routine opens its own Transaction on this connection inside this one. The outer one is
    // here so that the log entry is committed together with the copied rows.
    Transaction tx(c);
    // The argument order must match the positions that copiaPreparacaoFCont reads. Equal years are
    // refused there, with EDatabase, whereas the SPED copy raises EZorvanta.
    const ResultRows r = StoredProcedures::call(nomeSPCopiaFCont(), c, {plano, anoAtual, novoAno});
    const int n = r.value(0, QStringLiteral("QUANTIDADE")).toInt();
    TLogEvent log(TAcaoLog::Processo, Tabela(), 0);
    log.Add(QStringLiteral("Importação da preparação do FCont para outro ano base"));
    log.Add(QStringLiteral("Plano de contas: %1").arg(plano));
    log.Add(QStringLiteral("Ano base atual: %1").arg(anoAtual));
    log.Add(QStringLiteral("Novo ano base: %1").arg(novoAno));
    log.Add(QStringLiteral("Contas copiadas: %1").arg(n));
    log.Gravar(c);
    tx.commit();
    return n;
}

void RegistraSP_ZORV_COPIA_CT_PLANO_FCONT()
{
    if (!StoredProcedures::isRegistered(nomeSPCopiaFCont()))
        StoredProcedures::registerProcedure(nomeSPCopiaFCont(), copiaPreparacaoFCont);
}

// Removal is not final: the next FCont copy registers the routine again.
void RemoveSP_ZORV_COPIA_CT_PLANO_FCONT() { StoredProcedures::unregisterProcedure(nomeSPCopiaFCont()); }

} // namespace zorv
