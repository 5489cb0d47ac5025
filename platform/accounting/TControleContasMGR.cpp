/*
 * Keeps and queries each company's choice of which chart accounts are mandatory. A choice is a row
 * per company, chart and account holding 1 (mandatory) or 2 (not mandatory); with no row, read as
 * 0, the chart's own flag decides. The query methods build SQL with its parameters in placeholder
 * order and leave running it to the caller, except GetContasObrigatorias, which runs its own. The
 * two setters read the stored value inside a transaction before they write, one stepping a single
 * account to its next value, the other converting a list of accounts.
 */
#include "platform/accounting/TControleContasMGR.h"

#include "platform/db/Sql.h"
#include "platform/db/SqlProvider.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// Classifications compare as plain text ("1.1" < "1.1.01" < "1.2"): the
// server's language collation would ignore the points.
QString controleClassificacao(Connection &c, const QString &coluna)
{
    // Only PostgreSQL gets the explicit collation; other databases compare the column as it is.
    return c.kind() == DatabaseKind::PostgreSQL ? coluna + QStringLiteral(" COLLATE \"C\"") : coluna;
}

// "cls under raiz": the account itself is not under itself.
QString controleDebaixoDe(const QString &coluna) { return QStringLiteral("SUBSTR(%1, 1, ?) = ?").arg(coluna); }

// Fills the two placeholders of controleDebaixoDe, length first and then text. For "1.1" they are
// 4 and "1.1.", which match "1.1.01" but neither "1.1" nor "1.10".
void controleAcrescentaRaiz(QVariantList &params, const QString &raiz)
{
    const QString r = raiz + QLatin1Char('.');
    params << int(r.size()) << r;
}

// Cycles 0, 1, 2 and back to 0.
int controleValorApos(int valor) { return valor >= 2 ? 0 : valor + 1; }

// Removing the row hands the decision back to the chart's flag. Nothing happens if there is no
// row.
void controleApaga(Connection &c, int empresa, int plano, int conta)
{
    Sql::prepared(c, QStringLiteral("DELETE FROM ZORV_EMPRESAS_TCONTROLECONTAS WHERE BDCODEMP = ? AND BDCODPLAPADRAO = ? "
                                    "AND BDCODTPLA = ?"))
        .exec({empresa, plano, conta});
}

// The caller must know whether the row exists: an UPDATE without a row would change nothing and
// raise no error. The values are bound in a different order in each statement.
void controleGrava(Connection &c, int empresa, int plano, int conta, int valor, bool existe)
{
    if (existe)
        Sql::prepared(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TCONTROLECONTAS SET BDCTAOBRIGATORIA = ? WHERE BDCODEMP = ? "
                                        "AND BDCODPLAPADRAO = ? AND BDCODTPLA = ?"))
            .exec({valor, empresa, plano, conta});
    else
        Sql::prepared(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TCONTROLECONTAS (BDCODEMP, BDCODPLAPADRAO, BDCODTPLA, "
                                        "BDCTAOBRIGATORIA) VALUES (?, ?, ?, ?)"))
            .exec({empresa, plano, conta, valor});
}

} // namespace

TControleContasMGR::TControleContasMGR(QObject *owner)
    : TDAOFactory(owner, QString(), QString(), QString::fromLatin1(kTabela), dtFireBird, tpTable,
                  QStringLiteral("BDCODEMP;BDCODPLAPADRAO;BDCODTPLA"))
{
}

TControleContasMGR *TControleContasMGR::CreateMgr(QObject *owner, bool editing)
{
    Q_UNUSED(editing);
    return new TControleContasMGR(owner);
}

// Both forms return the same five columns, so a reader can treat them alike. The short one skips
// the join, leaves BDCTALON null and sorts by account code; the other drops rows whose account is
// not in the chart.
TControleContasMGR::Comando TControleContasMGR::getContasControladas(Connection &c, int empresa, int plano,
                                                                     bool comClassificacao)
{
    if (!comClassificacao)
        return {QStringLiteral("SELECT BDCODEMP, BDCODPLAPADRAO, BDCODTPLA, BDCTAOBRIGATORIA, CAST(NULL AS VARCHAR(40)) "
                               "AS BDCTALON FROM ZORV_EMPRESAS_TCONTROLECONTAS WHERE BDCODEMP = ? AND BDCODPLAPADRAO = ? "
                               "ORDER BY BDCODTPLA"),
                {empresa, plano}};
    return {QStringLiteral("SELECT C.BDCODEMP, C.BDCODPLAPADRAO, C.BDCODTPLA, C.BDCTAOBRIGATORIA, P.BDCTALON "
                           "FROM ZORV_EMPRESAS_TCONTROLECONTAS C JOIN PLANOS_TPLA P ON P.BDCODPLAPADRAO = C.BDCODPLAPADRAO "
                           "AND P.BDCODTPLA = C.BDCODTPLA WHERE C.BDCODEMP = ? AND C.BDCODPLAPADRAO = ? ORDER BY %1")
                .arg(controleClassificacao(c, QStringLiteral("P.BDCTALON"))),
            {empresa, plano}};
}

// Lists synthetic accounts for one step of the tree. With primeiroNivel the two classifications
// are a range over the top accounts; without it the first is the node to open, which must not be
// empty, and the second is ignored.
TControleContasMGR::Comando TControleContasMGR::GetConsultaTreeViewContas(Connection &c, int empresa,
                                                                          const QString &classificacao1,
                                                                          const QString &classificacao2,
                                                                          bool primeiroNivel)
{
    const QString cls = controleClassificacao(c, QStringLiteral("P.BDCTALON"));
    QString sql = QStringLiteral("SELECT P.BDCODTPLA, P.BDCTALON, P.BDNOMCTA FROM PLANOS_TPLA P JOIN TEMPRESAS E "
                                 "ON E.BDCODPLAPADRAO = P.BDCODPLAPADRAO WHERE E.BDCODEMP = ? AND P.BDTIPCTA = 0");
    QVariantList params{empresa};
    const QString ini = classificacao1.trimmed();
    const QString fin = classificacao2.trimmed();
    if (primeiroNivel) {
        sql += QStringLiteral(" AND P.BDCTALON NOT LIKE '%.%'");
        // The branch meets the range: it starts before its end and ends
        // after its start (or holds the start).
        if (!fin.isEmpty()) {
            // Parameters are appended together with the condition that uses them, because
            // placeholders are matched by position.
            sql += QStringLiteral(" AND %1 <= ?").arg(cls);
            params << fin;
        }
        if (!ini.isEmpty()) {
            // With a start of "1.1.05", the top account "1" is smaller as text, yet it holds the
            // start: the first two characters of "1.1.05" are "1.", so it stays. The start is
            // bound twice, once for each test.
            sql += QStringLiteral(" AND (%1 >= ? OR SUBSTR(?, 1, LENGTH(P.BDCTALON) + 1) = P.BDCTALON || '.')").arg(cls);
            params << ini << ini;
        }
    } else {
        // The synthetic accounts one level under the node.
        sql += QStringLiteral(" AND %1 AND P.BDCTALON NOT LIKE ?").arg(controleDebaixoDe(QStringLiteral("P.BDCTALON")));
        controleAcrescentaRaiz(params, ini);
        params << ini + QStringLiteral(".%.%");
    }
    sql += QStringLiteral(" ORDER BY %1").arg(cls);
    return {sql, params};
}

// The branch and the two ends of the range are independent filters, and an empty one is not
// applied. BDCTAOBRIG is a constant 0 in this query, not the stored choice.
TControleContasMGR::Comando TControleContasMGR::GetConsultaContasAnaliticas(Connection &c, int empresa,
                                                                            const QString &classificacao,
                                                                            const QString &classificacaoInicial,
                                                                            const QString &classificacaoFinal)
{
    const QString cls = controleClassificacao(c, QStringLiteral("P.BDCTALON"));
    QString sql = QStringLiteral("SELECT 0 AS BDCTAOBRIG, P.BDCODTPLA, P.BDCTALON, P.BDNOMCTA, P.BDAPECTA, P.BDCODPLAPADRAO "
                                 "FROM PLANOS_TPLA P JOIN TEMPRESAS E ON E.BDCODPLAPADRAO = P.BDCODPLAPADRAO "
                                 "WHERE E.BDCODEMP = ? AND P.BDTIPCTA = 1");
    QVariantList params{empresa};
    const QString raiz = classificacao.trimmed();
    if (!raiz.isEmpty()) {
        sql += QStringLiteral(" AND ") + controleDebaixoDe(QStringLiteral("P.BDCTALON"));
        controleAcrescentaRaiz(params, raiz);
    }
    const QString ini = classificacaoInicial.trimmed();
    const QString fin = classificacaoFinal.trimmed();
    if (!ini.isEmpty()) {
        sql += QStringLiteral(" AND %1 >= ?").arg(cls);
        params << ini;
    }
    if (!fin.isEmpty()) {
        // A synthetic end takes the accounts under it.
        sql += QStringLiteral(" AND (%1 <= ? OR %2)").arg(cls, controleDebaixoDe(QStringLiteral("P.BDCTALON")));
        params << fin;
        controleAcrescentaRaiz(params, fin);
    }
    sql += QStringLiteral(" ORDER BY %1").arg(cls);
    return {sql, params};
}

// The company is tested in the join, not in the WHERE, so that accounts without a row survive with
// a null choice. A stored 2 is neither 1 nor null, so it excludes the account even when the chart
// says TRUE.
TControleContasMGR::Comando TControleContasMGR::GetContasObrigatoriasSQL(Connection &c, int empresa, int plano)
{
    // The company's choice first; without one, the chart's own flag.
    return {QStringLiteral("SELECT P.BDCODTPLA FROM PLANOS_TPLA P LEFT JOIN ZORV_EMPRESAS_TCONTROLECONTAS C "
                           "ON C.BDCODEMP = ? AND C.BDCODPLAPADRAO = P.BDCODPLAPADRAO AND C.BDCODTPLA = P.BDCODTPLA "
                           "WHERE P.BDCODPLAPADRAO = ? AND P.BDTIPCTA = 1 AND (C.BDCTAOBRIGATORIA = 1 OR "
                           "(C.BDCTAOBRIGATORIA IS NULL AND UPPER(COALESCE(P.BDCTAOBRIGATORIA, 'FALSE')) = 'TRUE')) "
                           "ORDER BY %1")
                .arg(controleClassificacao(c, QStringLiteral("P.BDCTALON"))),
            {empresa, plano}};
}

// The codes come in classification order, not in numeric order.
QList<int> TControleContasMGR::GetContasObrigatorias(Connection &c, int empresa, int plano)
{
    const Comando cmd = GetContasObrigatoriasSQL(c, empresa, plano);
    QSqlQuery q = Sql::query(c, cmd.sql, cmd.params);
    QList<int> contas;
    while (q.next())
        contas << q.value(0).toInt();
    return contas;
}

// The setters take 0 as "no row" and choose between insert and update by it.
int TControleContasMGR::ValorSalvo(Connection &c, int empresa, int plano, int conta)
{
    return Sql::scalar(c, QStringLiteral("SELECT BDCTAOBRIGATORIA FROM ZORV_EMPRESAS_TCONTROLECONTAS WHERE BDCODEMP = ? "
                                         "AND BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                       {empresa, plano, conta})
        .toInt();
}

// Two states share the value 0, so setInversaoControleContas has to compare the states themselves
// before it compares values.
int TControleContasMGR::ValorEstado(TContasObrigatoria estado)
{
    switch (estado) {
    case coObrigatoria_Empresa:
        return 1;
    case coNao_Obrigatoria:
        return 2;
    case coNenhum:
    case coPlano_Contas:
        break;
    }
    return 0;
}

// Returns the value now in force for the row, which the caller can show and pass back as
// valorMostrado on the next click.
int TControleContasMGR::setContasObrigatoria(Connection &c, int empresa, int plano, int conta, int valorMostrado)
{
    Transaction tx(c);
    const int salvo = ValorSalvo(c, empresa, plano, conta);
    // The next value comes from what the user saw: when another session
    // changed the row meanwhile, a click would not do what it looked like.
    if (salvo != valorMostrado)
        throw EDatabase(SqlProvider::changedByAnotherUser());
    // From 2 the next value is 0, which is expressed by deleting the row. From 0 a row is
    // inserted, and from 1 it is updated to 2.
    const int novo = controleValorApos(salvo);
    if (novo == 0)
        controleApaga(c, empresa, plano, conta);
    else
        controleGrava(c, empresa, plano, conta, novo, salvo != 0);
    tx.commit();
    return novo;
}

// The whole list shares one transaction, so an exception midway leaves without reaching the
// commit. The order of the branches matters: the pair of coNenhum is a request to clear and must
// be caught before the value comparisons.
int TControleContasMGR::setInversaoControleContas(Connection &c, int empresa, int plano, const QList<int> &contas,
                                                  TContasObrigatoria de, TContasObrigatoria para,
                                                  const Progresso &progresso)
{
    const int valorDe = ValorEstado(de);
    const int valorPara = ValorEstado(para);
    int alteradas = 0;
    Transaction tx(c);
    for (int i = 0; i < contas.size(); ++i) {
        // Reported before the account is handled, with positions from 0 to size - 1. An empty
        // callback is allowed.
        if (progresso)
            progresso(i, int(contas.size()));
        const int conta = contas.at(i);
        // Read inside the transaction: the conversion acts on what is stored.
        const int salvo = ValorSalvo(c, empresa, plano, conta);
        // Clears whatever choice is stored, 1 or 2 alike.
        if (de == coNenhum && para == coNenhum) {
            if (salvo != 0) {
                controleApaga(c, empresa, plano, conta);
                ++alteradas;
            }
        } else if (para == coPlano_Contas) {
            // Only rows holding the source value go back to the chart. The test against 0 keeps
            // accounts without a row from matching a source state that is itself worth 0, and so
            // from being counted.
            if (salvo != 0 && salvo == valorDe) {
                controleApaga(c, empresa, plano, conta);
                ++alteradas;
            }
        } else if (de == coPlano_Contas) {
            // Following the chart means having no choice of its own, so accounts that already have
            // one are left alone and the write is always an insert.
            if (salvo == 0) {
                controleGrava(c, empresa, plano, conta, valorPara, false);
                ++alteradas;
            }
        } else if (salvo != 0 && salvo == valorDe) {
            controleGrava(c, empresa, plano, conta, valorPara, true);
            ++alteradas;
        }
    }
    tx.commit();
    // Counts the accounts written or deleted, not the length of the list.
    return alteradas;
}

} // namespace zorv
