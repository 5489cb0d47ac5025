/*
 * Builds the SQL behind the de/para linking screens and writes one link at a time. The same code
 * serves charts and cost centres because the statements are assembled from a description's table
 * and column names. SQLConsulta only returns text and parameters for the caller to run, while
 * Niveis and Grupos return a dataset already loaded. The validity checks run their own query, and
 * AtualizaVinculo is the method that changes data. Nothing from one call is kept for the next.
 */
#include "platform/migracao/ConsultaVinculoDePara.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlProvider.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/migracao/ClassificacaoSemZeros.h"
#include "platform/rtl/Excecao.h"

#include <QRegularExpression>

namespace zorv {

const TDescricaoVinculoDePara &TDescricaoVinculoDePara::PlanoContas()
{
    // The values are matched to the struct's fields by position alone. As they are all strings,
    // swapping two of them still compiles and only shows up as wrong SQL or captions, so a new
    // field has to be added at the same place in both descriptions.
    static const TDescricaoVinculoDePara d{
        QStringLiteral("ZORV_CONF_DE_PARA_PLANO_CONTAS"), QStringLiteral("BDCODPLAPADRAO"),
        QStringLiteral("BDCODTPLADE"), QStringLiteral("BDCTALONDE"), QStringLiteral("BDNOMCTADE"),
        QStringLiteral("BDAPECTADE"), QStringLiteral("BDTIPCTADE"), QStringLiteral("BDGRUPOCTADE"),
        QStringLiteral("BDCODTPLAPARA"), QStringLiteral("PLANOS_TPLA"), QStringLiteral("BDCODPLAPADRAO"),
        QStringLiteral("BDCODTPLA"), QStringLiteral("BDCTALONPARA"), QStringLiteral("BDNOMCTAPARA"),
        QStringLiteral("Plano de contas"), QStringLiteral("Conta"), QStringLiteral("Código futuro")};
    return d;
}

const TDescricaoVinculoDePara &TDescricaoVinculoDePara::CentroCusto()
{
    // The empty string sits in the colGrupo position. It makes SQLConsulta ignore group nodes and
    // makes Grupos throw.
    static const TDescricaoVinculoDePara d{
        QStringLiteral("ZORV_CONF_DE_PARA_CENTRO_CUSTO"), QStringLiteral("BDCODCENTRO"),
        QStringLiteral("BDCODTPCC_DE"), QStringLiteral("BDCTALON_DE"), QStringLiteral("BDNOMCTA_DE"),
        QStringLiteral("BDAPECTA_DE"), QStringLiteral("BDTIPCTA_DE"), QString(),
        QStringLiteral("BDCODTPCC_PARA"), QStringLiteral("CENTROS_TPCC"), QStringLiteral("BDCODCENTRO"),
        QStringLiteral("BDCODTPCC"), QStringLiteral("BDCTALON_PARA"), QStringLiteral("BDNOMCTA_PARA"),
        QStringLiteral("Plano de centro de custo"), QStringLiteral("Centro de custo"),
        QStringLiteral("Código futuro")};
    return d;
}

namespace {

bool ConsultaVinculoDePara_raiz(const QString &filtro)
{
    const QString f = filtro.trimmed();
    return f.isEmpty() || f == QLatin1String("0");
}

QString ConsultaVinculoDePara_nivelSql(const QString &coluna)
{
    // Removing the dots shortens the text by one character per dot: "1.01.001" has 8 characters, 6
    // without dots, so the result is 8 - 6 + 1 = 3. The column name is used twice, which is why it
    // is passed in already qualified.
    return QStringLiteral("(LENGTH(%1) - LENGTH(REPLACE(%1, '.', '')) + 1)").arg(coluna);
}

std::unique_ptr<ClientDataSet> ConsultaVinculoDePara_abre(Connection &c, const QString &sql,
                                                          const QVariantList &params)
{
    // The provider must have its command and parameters before Open runs it. FetchAll then reads
    // to the end, so the caller receives a loaded dataset, which it owns.
    auto ds = std::make_unique<ClientDataSet>();
    auto provider = std::make_shared<SqlProvider>(c, QString());
    provider->setCommand(sql, params);
    ds->SetProvider(provider);
    ds->SetPacketRecords(-1);
    ds->Open();
    ds->FetchAll();
    return ds;
}

} // namespace

std::pair<QString, QVariantList> TConsultaVinculoDePara::SQLConsulta(const TDescricaoVinculoDePara &d, int plano,
                                                                     int preparacao, const QString &filtroNo,
                                                                     bool porClassificacao, bool filtroRapido)
{
    // The LEFT JOIN keeps rows that have no link yet; their two target columns come back null.
    // DP.* also brings the source columns that TCriaPlanoDePara::Cria later reads by name. The
    // parameters follow the order of the question marks, so each condition added below must append
    // its values at the same moment.
    QString sql = QStringLiteral("SELECT DP.*, DP.BDCTALONNIVEL1 AS CTALONNIVEL1, "
                                 "DST.BDCTALON AS %1, DST.BDNOMCTA AS %2 "
                                 "FROM %3 DP LEFT JOIN %4 DST ON DST.%5 = DP.%6 AND DST.%7 = DP.%8 "
                                 "WHERE DP.%6 = ? AND DP.BDCODPREP = ?")
                      .arg(d.aliasClassificacaoDestino, d.aliasNomeDestino, d.tabela, d.tabelaDestino,
                           d.colPlanoDestino, d.colPlano, d.colCodigoDestino, d.colDestino);
    QVariantList params{plano, preparacao};
    const QString filtro = filtroNo.trimmed();
    // A description without a group column always takes this branch. When porClassificacao is also
    // false, no node condition is added and the filter text has no effect.
    if (porClassificacao || d.colGrupo.isEmpty()) {
        if (!ConsultaVinculoDePara_raiz(filtro) && porClassificacao) {
            // The dot in the pattern keeps siblings out: node "1.1" takes "1.1" and "1.1.01", but
            // not "1.10".
            sql += QStringLiteral(" AND (DP.%1 = ? OR DP.%1 LIKE ?)").arg(d.colClassificacao);
            params << filtro << filtro + QStringLiteral(".%");
        }
    } else if (!filtro.contains(QLatin1Char(',')) && !filtro.isEmpty()) {
        // A negative number, such as the -1 that Grupos gives, asks for rows whose group is null;
        // "3" asks for group 3. An empty filter never gets here and leaves all groups in.
        bool ok = false;
        const int grupo = filtro.toInt(&ok);
        if (ok && grupo < 0) {
            sql += QStringLiteral(" AND DP.%1 IS NULL").arg(d.colGrupo);
        } else {
            // Not a group number: no row rather than every row.
            sql += QStringLiteral(" AND DP.%1 = ?").arg(d.colGrupo);
            params << (ok ? grupo : -2);
        }
    }
    if (filtroRapido)
        sql += QStringLiteral(" AND DP.%1 IS NULL").arg(d.colDestino);
    // This order matters beyond display: TCriaPlanoDePara::Cria walks the rows in it to find the
    // top classification each one falls under. The code settles the order of rows with equal
    // classifications.
    sql += QStringLiteral(" ORDER BY DP.%1, DP.%2").arg(d.colClassificacao, d.colCodigo);
    return {sql, params};
}

std::unique_ptr<ClientDataSet> TConsultaVinculoDePara::Niveis(Connection &c, const TDescricaoVinculoDePara &d,
                                                              int plano, int preparacao,
                                                              const QString &classificacao, int nivel,
                                                              bool primeiro)
{
    QString sql = QStringLiteral("SELECT DP.%1, DP.%2, DP.%3 FROM %4 DP WHERE DP.%5 = ? AND DP.BDCODPREP = ?")
                      .arg(d.colCodigo, d.colClassificacao, d.colNome, d.tabela, d.colPlano);
    QVariantList params{plano, preparacao};
    const QString c0 = classificacao.trimmed();
    const bool raiz = ConsultaVinculoDePara_raiz(c0);
    if (!raiz) {
        // Unlike SQLConsulta, the node's own row is left out: "1" matches "1.01" but neither "1"
        // nor "10".
        sql += QStringLiteral(" AND DP.%1 LIKE ?").arg(d.colClassificacao);
        params << c0 + QStringLiteral(".%");
    }
    if (nivel >= 0) {
        // The level is counted from the start of the classification, not from the node: level 3
        // under "1" finds "1.1.01".
        sql += QStringLiteral(" AND %1 = ?").arg(ConsultaVinculoDePara_nivelSql(QStringLiteral("DP.") + d.colClassificacao));
        params << nivel;
    } else if (raiz) {
        // The first row of the whole tree: the shallowest first.
        sql += QStringLiteral(" AND DP.%1 IS NOT NULL AND DP.%1 <> ''").arg(d.colClassificacao);
    }
    // Sorting by level first puts "2" (level 1) ahead of "1.01" (level 2), which plain text order
    // would not do. The other cases sort by classification alone.
    if (nivel < 0 && raiz)
        sql += QStringLiteral(" ORDER BY %1, DP.%2, DP.%3")
                   .arg(ConsultaVinculoDePara_nivelSql(QStringLiteral("DP.") + d.colClassificacao),
                        d.colClassificacao, d.colCodigo);
    else
        sql += QStringLiteral(" ORDER BY DP.%1, DP.%2").arg(d.colClassificacao, d.colCodigo);
    if (primeiro)
        sql += QStringLiteral(" LIMIT 1");
    return ConsultaVinculoDePara_abre(c, sql, params);
}

std::unique_ptr<ClientDataSet> TConsultaVinculoDePara::Grupos(Connection &c, const TDescricaoVinculoDePara &d,
                                                              int plano, int preparacao)
{
    if (d.colGrupo.isEmpty())
        throw EZorvanta(QStringLiteral("O de/para de %1 não tem grupos.").arg(d.captionPlano.toLower()));
    // A null group becomes -1, which falls to the ELSE label, sorts before group 0 and is the
    // number SQLConsulta turns back into IS NULL. The expression is used for both the value and
    // the label so that the two agree.
    const QString g = QStringLiteral("COALESCE(DP.%1, -1)").arg(d.colGrupo);
    const QString sql =
        QStringLiteral("SELECT DISTINCT %1 AS BDGRUPOCTADE, CASE %1 WHEN 0 THEN '01 - Ativo' "
                       "WHEN 1 THEN '02 - Passivo' WHEN 2 THEN '03 - Patrimônio líquido' WHEN 3 THEN '04 - Receitas' "
                       "WHEN 4 THEN '05 - Despesas' WHEN 5 THEN '09 - Outros' ELSE 'Sem grupo' END AS BDDESCRICAO "
                       "FROM %2 DP WHERE DP.%3 = ? AND DP.BDCODPREP = ? ORDER BY 1")
            .arg(g, d.tabela, d.colPlano);
    return ConsultaVinculoDePara_abre(c, sql, {plano, preparacao});
}

bool TConsultaVinculoDePara::ClassificacaoValida(Connection &c, const TDescricaoVinculoDePara &d, int plano,
                                                 int preparacao)
{
    // "1" and "1.01" match; "1.", "1..2" and an empty text do not. A null classification reads as
    // empty text, so one such row is enough to refuse the whole preparation.
    static const QRegularExpression formato(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND BDCODPREP = ?")
                                    .arg(d.colClassificacao, d.tabela, d.colPlano),
                             {plano, preparacao});
    bool algum = false;
    bool niveis = false;
    while (q.next()) {
        const QString cl = q.value(0).toString().trimmed();
        if (!formato.match(cl).hasMatch())
            return false;
        algum = true;
        niveis = niveis || cl.contains(QLatin1Char('.'));
    }
    // A preparation without rows gives false, and so does a flat list such as "1", "2", "3",
    // because it has no tree to show.
    return algum && niveis;
}

bool TConsultaVinculoDePara::PlanoVazio(Connection &c, const TDescricaoVinculoDePara &d, int plano)
{
    // One row is enough to answer, so the query stops at the first. It looks at the target table,
    // not at the mapping.
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(d.tabelaDestino, d.colPlanoDestino),
                             {plano});
    return !q.next();
}

void TConsultaVinculoDePara::AtualizaVinculo(Connection &c, const TDescricaoVinculoDePara &d, TLogEvent *log,
                                             int plano, int preparacao, int codigoDe, int codigoPara, int tipoDe,
                                             const QString &classificacaoDe, bool automatico)
{
    // The order is: read the present link, check the target, update, write the audit record,
    // commit. An exception at any of these steps leaves the method before the commit.
    Transaction tx(c);
    QSqlQuery atual = Sql::query(c, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND BDCODPREP = ? AND %4 = ?")
                                        .arg(d.colDestino, d.tabela, d.colPlano, d.colCodigo),
                                 {plano, preparacao, codigoDe});
    if (!atual.next())
        throw EZorvanta(QStringLiteral("%1 %2 não encontrada na preparação %3 do de/para.")
                            .arg(d.captionConta, QString::number(codigoDe), QString::number(preparacao)));
    // The old link has to be read before the UPDATE, since the audit record shows both values. The
    // query is then finished before other statements use the connection.
    const QVariant anterior = atual.value(0);
    atual.finish();

    QVariant novo;
    if (codigoPara > 0) {
        QSqlQuery destino = Sql::query(c, QStringLiteral("SELECT BDTIPCTA FROM %1 WHERE %2 = ? AND %3 = ?")
                                              .arg(d.tabelaDestino, d.colPlanoDestino, d.colCodigoDestino),
                                       {plano, codigoPara});
        if (!destino.next())
            throw EZorvanta(QStringLiteral("%1 %2 não encontrado(a) no %3 %4.")
                                .arg(d.captionConta, QString::number(codigoPara), d.captionPlano.toLower(),
                                     QString::number(plano)));
        const QVariant tipoPara = destino.value(0);
        destino.finish();
        // Only an analytic source with a target known to be synthetic is refused; a target whose
        // kind is null passes. The source kind is the caller's tipoDe and is not read from the row
        // here.
        if (tipoDe == 1 && !tipoPara.isNull() && tipoPara.toInt() == 0)
            throw EZorvanta(QStringLiteral("%1 %2 é sintético(a): não pode ser o destino de %3 %4, que é analítico(a).")
                                .arg(d.captionConta, QString::number(codigoPara), d.captionConta.toLower(),
                                     QString::number(codigoDe)));
        novo = codigoPara;
    }
    // When unlinking, novo is still null and is bound as a null of integer type. The row is
    // addressed by the same plan, preparation and source code that the first query found.
    Sql::exec(c, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND BDCODPREP = ? AND %4 = ?")
                     .arg(d.tabela, d.colDestino, d.colPlano, d.colCodigo),
              {novo.isNull() ? QVariant(QMetaType(QMetaType::Int)) : novo, plano, preparacao, codigoDe});

    // The log may be the caller's and may hold an earlier record, so it is reset before it is
    // filled and again after it is written. Without one, a local log does the same work, so a link
    // is recorded either way.
    TLogEvent local;
    TLogEvent &l = log ? *log : local;
    l.InicializaVariaveis();
    l.SetAcao(TAcaoLog::Alteracao);
    l.SetTabela(d.tabela);
    l.Add(d.captionPlano + QStringLiteral(": ") + QString::number(plano));
    l.Add(QStringLiteral("Preparação: ") + QString::number(preparacao));
    l.Add(d.captionConta + QStringLiteral(": ") + QString::number(codigoDe) + QStringLiteral(" - ") + classificacaoDe);
    const auto texto = [](const QVariant &v) { return v.isNull() ? QStringLiteral("Vazio") : v.toString(); };
    l.AddAlteracao(d.captionDestino, texto(anterior), texto(novo));
    l.Add(QStringLiteral("Preparação automática: ") + (automatico ? QStringLiteral("Sim") : QStringLiteral("Não")));
    l.Gravar(c);
    l.InicializaVariaveis();
    tx.commit();
}

int TConsultaVinculoDePara::NivelClassificacao(const QString &classificacao)
{
    const QString c = classificacao.trimmed();
    // "1.01.001" has two dots and gives 3, the same count the SQL level expression makes for the
    // column.
    return c.isEmpty() ? 0 : int(c.count(QLatin1Char('.'))) + 1;
}

int TConsultaVinculoDePara::GrupoConta(const QString &classificacao)
{
    // Padding has to go first so that the first character is the significant digit: "02.01"
    // becomes "2.1" and gives group 1. An empty classification yields a null character and falls
    // to the default, as does a first segment of zeros.
    const QString c = ClassificacaoSemZeros(classificacao);
    const QChar primeiro = c.isEmpty() ? QChar() : c.at(0);
    switch (primeiro.unicode()) {
    case '1': return 0;
    case '2': return 1;
    case '3':
    case '5': return 3;
    case '4': return 4;
    default: return 5;
    }
}

} // namespace zorv
