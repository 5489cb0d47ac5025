/*
 * Checks an account chart's mapping to a referential plan with a fixed sequence of SQL queries,
 * turning the offending rows into worded findings. ValidarPreparacaoReferencial walks the table
 * from PassosValidacaoReferencial, asks the progress callback before each query it runs, and hands
 * executaPasso the SQL, its binds and a lambda. That helper appends the shared ordering, reads the
 * account from the first three columns and lets the lambda build the message, from further columns
 * where the check selects them. Findings accumulate in one result, which is kept on a cancel.
 * Columns, placeholders and binds are matched by position alone, so they must change together.
 */
#include "platform/accounting/ValidacaoPreparacaoReferencial.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

#include <QDate>
#include <QSqlQuery>

namespace zorv {

namespace {

// The account as every check names it.
const char *const kColunasConta = "SELECT PLA.BDCODTPLA AS CODIGO, PLA.BDCTALON AS CLASSIFICACAO, PLA.BDNOMCTA AS NOME_DA_CONTA";

// The chart's accounts with the mapping of the year and plan (inner join);
// binds year, chart and plan.
const char *const kMapeadas =
    " FROM PLANOS_TPLA PLA JOIN PLANOS_TPLA_ECF REF ON REF.BDCODPLAPADRAO = PLA.BDCODPLAPADRAO "
    "AND REF.BDCODTPLA = PLA.BDCODTPLA WHERE REF.BDANO = ? AND REF.BDCODPLAPADRAO = ? AND REF.BDCODPLAPADRAOREF = ?";

// The same with the referential account (inner join).
const char *const kMapeadasComConta =
    " FROM PLANOS_TPLA PLA JOIN PLANOS_TPLA_ECF REF ON REF.BDCODPLAPADRAO = PLA.BDCODPLAPADRAO "
    "AND REF.BDCODTPLA = PLA.BDCODTPLA JOIN PLANOS_TPLA_ECF_PADRAO RPA ON RPA.BDCODPLAPADRAOREF = REF.BDCODPLAPADRAOREF "
    "AND RPA.BDCODTPLAREF = REF.BDCODTPLAREF WHERE REF.BDANO = ? AND REF.BDCODPLAPADRAO = ? AND REF.BDCODPLAPADRAOREF = ?";

QString aspas(const QString &texto) { return QLatin1Char('"') + texto + QLatin1Char('"'); }

// The text is appended after the whole statement, so each check's SQL must end where an ORDER BY
// may follow and must use the alias PLA. On PostgreSQL the "C" collation compares the
// classification byte by byte; a locale collation may give the dots little weight and interleave
// the levels of the chart. The account code breaks ties, so accounts sharing a classification keep
// a stable order.
QString ordemClassificacaoValidacao(Connection &c)
{
    return c.kind() == DatabaseKind::PostgreSQL ? QStringLiteral(" ORDER BY PLA.BDCTALON COLLATE \"C\", PLA.BDCODTPLA")
                                                : QStringLiteral(" ORDER BY PLA.BDCTALON, PLA.BDCODTPLA");
}

// One row as the message lambdas see it. q points to the query in executaPasso, standing on the
// current row, so extra columns (index 3 onwards) may be read only while the lambda runs; the
// pointer must not be kept.
struct ContaLida {
    int codigo;
    QString classificacao, nome;
    QSqlQuery *q;
};

// Runs one check and turns each row into a finding; the columns after the
// account's three are read by texto.
void executaPasso(Connection &c, int passo, const QString &sql, const QVariantList &params,
                  const std::function<QString(const ContaLida &)> &texto, QVector<TInconsistenciaReferencial> &out)
{
    QSqlQuery q = Sql::query(c, sql + ordemClassificacaoValidacao(c), params);
    while (q.next()) {
        ContaLida conta{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), &q};
        const QString msg = texto(conta);
        // An empty message means the row is no finding after all. Check 6 relies on this, because
        // its query selects more rows than it reports.
        if (msg.isEmpty())
            continue;
        TInconsistenciaReferencial i;
        i.passo = passo;
        i.codigo = conta.codigo;
        i.classificacao = conta.classificacao;
        i.nome = conta.nome;
        i.mensagem = msg;
        out.append(i);
    }
}

// "Conta contábil 12-1.1.01-Caixa, "
QString contaNaMensagem(const ContaLida &conta)
{
    return QString::number(conta.codigo) + QLatin1Char('-') + conta.classificacao + QLatin1Char('-') + conta.nome
           + QStringLiteral(", ");
}

} // namespace

QString TextoValidacaoReferencial() { return QStringLiteral("Verificando Inconsistências..."); }

const QVector<TPassoValidacaoReferencial> &PassosValidacaoReferencial()
{
    // Built once and returned by reference, so callers may hold on to it. The fields are check
    // number, bar position and text; number and position are separate values (check 5 has position
    // 6, check 6 has position 5), so neither can be derived from the other.
    static const QVector<TPassoValidacaoReferencial> passos = {
        {1, 1, QStringLiteral("Verificando Inconsistências Contas Rurais...")},
        {2, 2, QStringLiteral("Verificando Inconsistências Plano Referencial X Plano de Contas...")},
        {3, 3, QStringLiteral("Verificando Inconsistências Plano Referencia X Contas do Plano Ref. ...")},
        {4, 4, QStringLiteral("Verificando Inconsistências Contas de Compensação...")},
        {5, 6, QStringLiteral("Verificando Inconsistências Contas sem Preparação...")},
        {6, 5, QStringLiteral("Verificando Inconsistências Grupo ou Conta sem Preparação...")},
    };
    return passos;
}

QString RotuloGrupoReferencial(int grupo, bool comCodigoExportacao)
{
    // Both arrays are indexed by grupo - 1 and must stay parallel. The file code is not simply the
    // group number: group 6 gives "09-Outras", while group 5 gives "05-Contas Compensação".
    static const char *const nomes[] = {"Ativo", "Passivo", "Patrimônio Líquido", "Contas de Resultado",
                                        "Contas Compensação", "Outras"};
    static const char *const codigos[] = {"01", "02", "03", "04", "05", "09"};
    // A NULL group read with toInt() arrives here as 0 and gets an empty label instead of an index
    // of -1.
    if (grupo < 1 || grupo > 6)
        return QString();
    // The names hold accented letters and need UTF-8 decoding; the codes are plain ASCII, so
    // Latin-1 is enough for them.
    const QString nome = QString::fromUtf8(nomes[grupo - 1]);
    return comCodigoExportacao ? QString::fromLatin1(codigos[grupo - 1]) + QLatin1Char('-') + nome : nome;
}

QString RotuloGrupoPlano(int grupoPlano)
{
    // Chart groups count from 0, unlike the referential ones: "Ativo" is 0 here and 1 there, so
    // the number is used as the index without a shift.
    static const char *const nomes[] = {"Ativo", "Passivo", "Patrimônio Líquido", "Receita", "Despesa", "Outros"};
    if (grupoPlano < 0 || grupoPlano > 5)
        return QString();
    return QString::fromUtf8(nomes[grupoPlano]);
}

TResultadoValidacaoReferencial ValidarPreparacaoReferencial(Connection &c, int plano, int planoReferencial, int ano,
                                                            const TProgressoValidacao &progresso)
{
    TResultadoValidacaoReferencial r;
    // The order follows the three placeholders shared by kMapeadas and kMapeadasComConta: year,
    // chart, plan. Checks 5 and 6 have their own FROM clause and therefore bring their own lists.
    const QVariantList chave{ano, plano, planoReferencial};
    const QString colunas = QString::fromLatin1(kColunasConta);
    const QString mapeadas = QString::fromLatin1(kMapeadas);
    const QString comConta = QString::fromLatin1(kMapeadasComConta);

    for (const TPassoValidacaoReferencial &passo : PassosValidacaoReferencial()) {
        // The rural activities exist only in the plans of the general and
        // presumed-profit entities.
        if (passo.passo == 1 && planoReferencial != 1 && planoReferencial != 2)
            continue;
        // This stands after the skip above, so for other plans the first call reports check 2. On
        // a false answer the findings gathered so far are returned with cancelado set, and the
        // closing call with PosicaoFinalValidacao is not made. An empty callback lets all the
        // checks run.
        if (progresso && !progresso(passo.posicao, passo.texto)) {
            r.cancelado = true;
            return r;
        }
        switch (passo.passo) {
        case 1:
            // The condition continues the WHERE that ends the shared fragment, hence the leading
            // AND. The pattern is a prefix match on the referential account's classification, not
            // on the chart's: 3.1 and 3.1.01 match, 3.2 does not.
            executaPasso(c, 1, colunas + comConta + QStringLiteral(" AND RPA.BDCTALON LIKE '3.1%'"), chave,
                         [](const ContaLida &k) {
                             return QStringLiteral("A Conta contábil ") + contaNaMensagem(k)
                                    + QStringLiteral("preparada para uma Conta referencial ECD/ECF do grupo de ")
                                    + QStringLiteral("Atividades Rurais. Verifique e ajuste a preparação!");
                         },
                         r.inconsistencias);
            break;
        case 2:
            // Each OR branch gives the referential groups a chart group does not accept: 0 accepts
            // only 1, 1 accepts 2 or 3, 3 and 4 accept only 4, and 5 accepts only 6. Chart group 2
            // has no branch, and referential group 5 is left to check 4. For example, chart group
            // 1 mapped to 4 is reported as "04-Contas de Resultado" against "Passivo". A NULL
            // referential group makes the comparisons unknown, so the row drops out here and is
            // picked up by check 6.
            executaPasso(c, 2,
                         colunas + QStringLiteral(", REF.BDCODGRUPOCTA, PLA.BDGRUPOCTA") + mapeadas
                             + QStringLiteral(" AND REF.BDCODGRUPOCTA <> 5 AND ("
                                              "(PLA.BDGRUPOCTA = 0 AND REF.BDCODGRUPOCTA <> 1) OR "
                                              "(PLA.BDGRUPOCTA = 1 AND REF.BDCODGRUPOCTA NOT IN (2, 3)) OR "
                                              "(PLA.BDGRUPOCTA IN (3, 4) AND REF.BDCODGRUPOCTA <> 4) OR "
                                              "(PLA.BDGRUPOCTA = 5 AND REF.BDCODGRUPOCTA <> 6))"),
                         chave,
                         [](const ContaLida &k) {
                             // Columns 3 and 4 are the two group columns added to the SELECT
                             // above: referential first, then chart. Swapping them there would put
                             // the wrong labels in the message.
                             return QStringLiteral("Conta contábil ") + contaNaMensagem(k)
                                    + QStringLiteral("está preparada para o grupo referencial ")
                                    + aspas(RotuloGrupoReferencial(k.q->value(3).toInt(), true)) + QStringLiteral(", ")
                                    + QStringLiteral("porém no plano de contas contábil o grupo é ")
                                    + aspas(RotuloGrupoPlano(k.q->value(4).toInt())) + QStringLiteral(". ")
                                    + QStringLiteral(" Verifique se a preparação está correta!");
                         },
                         r.inconsistencias);
            break;
        case 3:
            // Compares the group stored in the mapping with the group of the referential account
            // it points to: mapping group 2 with an account of group 1 is reported. The inner join
            // leaves out mappings without an account, and the BETWEEN leaves out group 6 as well
            // as a NULL group.
            executaPasso(c, 3,
                         colunas + comConta
                             + QStringLiteral(" AND REF.BDCODGRUPOCTA BETWEEN 1 AND 5 AND REF.BDCODGRUPOCTA <> RPA.BDGRPCTA"),
                         chave,
                         [](const ContaLida &k) {
                             return QStringLiteral("Para a Conta contábil ") + contaNaMensagem(k)
                                    + QStringLiteral("a Conta referencial ECD/ECF preparada não pertence ao Grupo ")
                                    + QStringLiteral("referencial preparado. Verifique e ajuste a preparação!");
                         },
                         r.inconsistencias);
            break;
        case 4:
            // The compensation mark is compared as text without regard to case, so "True" and
            // "TRUE" count and NULL does not. An account can appear here and in check 2 as well:
            // one marked as compensation, with chart group 0 and referential group 2, gets a
            // finding from each.
            executaPasso(c, 4,
                         colunas + mapeadas
                             + QStringLiteral(" AND REF.BDCODGRUPOCTA <> 5 AND UPPER(PLA.BDCTACOMP) = UPPER('true')"),
                         chave,
                         [](const ContaLida &k) {
                             return QStringLiteral("A Conta contábil ") + contaNaMensagem(k)
                                    + QStringLiteral("está marcada com a opção ") + aspas(QStringLiteral("Conta de compensação"))
                                    + QStringLiteral(" no plano de contas ")
                                    + QStringLiteral("contábil e no Grupo referencial não está preparada como 05-Contas ")
                                    + QStringLiteral("de compensação. Verifique e ajuste a preparação!");
                         },
                         r.inconsistencias);
            break;
        case 5:
            // Any year and plan: an account registered from the year on that
            // was never given a group or a referential account.
            executaPasso(c, 5,
                         colunas
                             + QStringLiteral(" FROM PLANOS_TPLA PLA "
                                              "LEFT JOIN PLANOS_TPLA_ECF REF ON REF.BDCODPLAPADRAO = PLA.BDCODPLAPADRAO "
                                              "AND REF.BDCODTPLA = PLA.BDCODTPLA "
                                              "WHERE PLA.BDCODPLAPADRAO = ? AND PLA.BDDATACADCTA >= ? "
                                              "AND REF.BDCODGRUPOCTA IS NULL AND REF.BDCODTPLAREF IS NULL "
                                              "GROUP BY PLA.BDCODTPLA, PLA.BDCTALON, PLA.BDNOMCTA"),
                         {plano, QDate(ano, 1, 1)},
                         [](const ContaLida &k) {
                             return QStringLiteral("Conta contábil ") + contaNaMensagem(k)
                                    + QStringLiteral("não possui preparação informada. Verifique e ajuste a preparação!");
                         },
                         r.inconsistencias);
            break;
        case 6:
            // Year and referential plan stand in the ON clause, not in the WHERE. Moved there,
            // they would discard the accounts with no mapping for that year, which are among those
            // sought. This also puts their placeholders before the chart's, so the binds run year,
            // plan, chart.
            executaPasso(
                c, 6,
                colunas
                    + QStringLiteral(", REF.BDCODGRUPOCTA, REF.BDCODTPLAREF, PLA.BDTIPCTA, RPA.BDCTALON, RPA.BDNOMCTA "
                                     "FROM PLANOS_TPLA PLA LEFT JOIN PLANOS_TPLA_ECF REF "
                                     "ON REF.BDCODPLAPADRAO = PLA.BDCODPLAPADRAO AND REF.BDCODTPLA = PLA.BDCODTPLA "
                                     "AND REF.BDANO = ? AND REF.BDCODPLAPADRAOREF = ? "
                                     "LEFT JOIN PLANOS_TPLA_ECF_PADRAO RPA ON RPA.BDCODPLAPADRAOREF = REF.BDCODPLAPADRAOREF "
                                     "AND RPA.BDCODTPLAREF = REF.BDCODTPLAREF "
                                     "WHERE PLA.BDCODPLAPADRAO = ? "
                                     "AND (REF.BDCODGRUPOCTA IS NULL OR REF.BDCODTPLAREF IS NULL)"),
                {ano, planoReferencial, plano},
                [](const ContaLida &k) -> QString {
                    const QVariant grupo = k.q->value(3);
                    const QVariant contaRef = k.q->value(4);
                    // Type 1 marks the accounts that need a referential account of their own. A
                    // NULL type reads as 0 and counts as not analytic.
                    const bool analitica = k.q->value(5).toInt() == 1;
                    const QString inicio = QStringLiteral("Conta contábil ") + contaNaMensagem(k);
                    // Account without group: reported whatever the type of the chart account.
                    // Columns 6 and 7 come from a left join and are empty when the referential
                    // plan has no such account.
                    if (grupo.isNull() && !contaRef.isNull())
                        return inicio + QStringLiteral("está preparada com a conta referencial ") + QLatin1Char('"')
                               + k.q->value(6).toString() + QLatin1Char('-') + k.q->value(7).toString()
                               + QStringLiteral(", ") + QLatin1Char('"')
                               + QStringLiteral(" porém não possui referencial informado. Verifique e ajuste a preparação!");
                    // Groups 5 and 6 are complete without a referential account, so only groups
                    // such as 1 to 4 are reported here.
                    if (!grupo.isNull() && grupo.toInt() != 5 && grupo.toInt() != 6 && contaRef.isNull() && analitica)
                        return inicio + QStringLiteral("está preparada para o grupo referencial ")
                               + aspas(RotuloGrupoReferencial(grupo.toInt(), false).trimmed())
                               + QStringLiteral(", porém não possui conta referencial informada. Verifique e ajuste a "
                                                "preparação!");
                    // Neither field is filled. An account registered during the year with no
                    // mapping at all appears both here and in check 5.
                    if (grupo.isNull() && contaRef.isNull() && analitica)
                        return inicio + QStringLiteral("não possui referencial informado. Verifique e ajuste a preparação!");
                    // Rows the query selects but that are acceptable, such as group 5 without an
                    // account, or a non-analytic account with nothing filled in.
                    return QString();
                },
                r.inconsistencias);
            break;
        default:
            break;
        }
    }
    // The answer is ignored: all the checks have run by now, so cancelado stays false even if the
    // callback returns false.
    if (progresso)
        progresso(PosicaoFinalValidacao, TextoValidacaoReferencial());
    return r;
}

} // namespace zorv
