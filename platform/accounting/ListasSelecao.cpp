/*
 * Reads what the account, cost-centre and branch choosers offer and stores what was ticked in
 * them. The functions keep no state of their own: what lasts is in the database behind the
 * Connection they are given. Ticked accounts go to ZORV_SELECAO_CONTAS through Grava and come back
 * through Gravada. Ticked cost centres go to a temporary table that GravaTabelaTrabalho fills and
 * the text of Subconsulta reads, so the fill must come first and both must run on the same
 * connection.
 */
#include "platform/accounting/ListasSelecao.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace zorv {

// ---- accounts -------------------------------------------------------------------------

std::vector<TContaArvoreSelecao> selecaoContas::ContasDoPlano(Connection &c, int plano)
{
    std::vector<TContaArvoreSelecao> out;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDNOMCTA, BDPARTICIPANTE FROM PLANOS_TPLA "
                                            "WHERE BDCODPLAPADRAO = ? ORDER BY BDCTALON, BDCODTPLA"),
                             {plano});
    // The participant flag is true for a stored 1 alone; a null reads as 0 and so gives false.
    while (q.next())
        out.push_back(TContaArvoreSelecao{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                                          q.value(3).toInt() == 1});
    return out;
}

std::vector<TContaSelecionada> selecaoContas::Gravada(Connection &c, int usuario, const QString &tela, int empresa,
                                                      int plano)
{
    std::vector<TContaSelecionada> out;
    // The inner join to the chart leaves out a kept account the chart no longer has, and supplies
    // today's classification and participant flag, which the selection table does not store.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT S.BDCODTPLA, P.BDCTALON, P.BDPARTICIPANTE FROM ZORV_SELECAO_CONTAS S "
                                            "JOIN PLANOS_TPLA P ON P.BDCODPLAPADRAO = S.BDCODPLAPADRAO AND P.BDCODTPLA = S.BDCODTPLA "
                                            "WHERE S.BDCODUSU = ? AND S.BDTELA = ? AND S.BDCODEMP = ? AND S.BDCODPLAPADRAO = ? "
                                            "ORDER BY P.BDCTALON, S.BDCODTPLA"),
                             {usuario, tela, empresa, plano});
    while (q.next())
        out.push_back(TContaSelecionada{plano, q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt() == 1});
    return out;
}

void selecaoContas::Grava(Connection &c, int usuario, const QString &tela, int empresa, int plano,
                          const QList<int> &contas)
{
    Transaction tx(c);
    // The delete names no chart. Saving a selection for chart 2 therefore also removes the one
    // kept for chart 1, and an empty list just clears the selection.
    Sql::exec(c, QStringLiteral("DELETE FROM ZORV_SELECAO_CONTAS WHERE BDCODUSU = ? AND BDTELA = ? AND BDCODEMP = ?"),
              {usuario, tela, empresa});
    if (!contas.isEmpty()) {
        Sql::Statement ins(c, QStringLiteral("INSERT INTO ZORV_SELECAO_CONTAS (BDCODUSU, BDTELA, BDCODEMP, BDCODPLAPADRAO, "
                                             "BDCODTPLA) VALUES (?, ?, ?, ?, ?)"));
        // A repeated account is inserted once: 5, 7, 5 writes rows for 5 and 7.
        QSet<int> gravadas;
        for (int conta : contas)
            if (!gravadas.contains(conta)) {
                gravadas.insert(conta);
                ins.exec({usuario, tela, empresa, plano, conta});
            }
    }
    tx.commit();
}

// One prepared statement serves the whole list. A classification that is not found adds nothing,
// so the result may be shorter than the input and must not be matched to it by position.
QList<int> selecaoContas::ContasPorClassificacao(Connection &c, int plano, const QStringList &classificacoes)
{
    QList<int> out;
    if (classificacoes.isEmpty())
        return out;
    Sql::Statement busca(c, QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCTALON = ?"));
    for (const QString &classificacao : classificacoes) {
        busca.exec({plano, classificacao});
        if (busca.next())
            out << busca.value(0).toInt();
        // The cursor is closed before the statement runs again with the next classification.
        busca.finish();
    }
    return out;
}

// The classification and the flag come from the chart, while plan and code are those the caller
// passed.
std::optional<TContaSelecionada> selecaoContas::Conta(Connection &c, int plano, int conta)
{
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCTALON, BDPARTICIPANTE FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                             {plano, conta});
    if (!q.next())
        return std::nullopt;
    return TContaSelecionada{plano, conta, q.value(0).toString(), q.value(1).toInt() == 1};
}

// ---- cost centres ---------------------------------------------------------------------

QString selecaoCentros::Subconsulta() { return QStringLiteral("SELECT BDCODTPCC FROM TMP_EMPRESAS_TPCC_SELECT"); }

// Calling this again on the same connection changes nothing: an existing table keeps its rows.
void selecaoCentros::PreparaTabelaTrabalho(Connection &c)
{
    Sql::exec(c, QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS TMP_EMPRESAS_TPCC_SELECT ("
                                "BDCODTPCC INTEGER NOT NULL, "
                                "CONSTRAINT PK_TMP_EMPRESAS_TPCC_SELECT PRIMARY KEY (BDCODTPCC))"));
}

// The codes must be distinct. They are inserted as given, and the primary key refuses a second row
// with the same code.
void selecaoCentros::GravaTabelaTrabalho(Connection &c, const QList<int> &codigos)
{
    // The table has to exist before the delete below can run, even on the connection's first use.
    PreparaTabelaTrabalho(c);
    Transaction tx(c);
    Sql::exec(c, QStringLiteral("DELETE FROM TMP_EMPRESAS_TPCC_SELECT"));
    if (!codigos.isEmpty()) {
        Sql::Statement ins(c, QStringLiteral("INSERT INTO TMP_EMPRESAS_TPCC_SELECT (BDCODTPCC) VALUES (?)"));
        for (int codigo : codigos)
            ins.exec({codigo});
    }
    tx.commit();
}

std::vector<TCentroSelecao> selecaoCentros::CentrosDoPlano(Connection &c, int plano, const QString &origem)
{
    std::vector<TCentroSelecao> out;
    // origem becomes a derived table, "(SELECT ...) CC". It is joined to the text and not bound,
    // so it must be a statement of the program and carry no placeholder of its own: plano is the
    // single value bound.
    const QString fonte = origem.trimmed().isEmpty() ? QStringLiteral("CENTROS_TPCC")
                                                     : QStringLiteral("(") + origem + QStringLiteral(")");
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT CC.BDCODTPCC, CC.BDCTALON, CC.BDNOMCTA, CC.BDTIPCTA FROM %1 CC "
                                            "WHERE CC.BDCODCENTRO = ? ORDER BY CC.BDCTALON, CC.BDCODTPCC")
                                 .arg(fonte),
                             {plano});
    QSet<int> vistos;
    while (q.next()) {
        const int codigo = q.value(0).toInt();
        if (vistos.contains(codigo))
            continue;
        vistos.insert(codigo);
        out.push_back(TCentroSelecao{codigo, q.value(1).toString(), q.value(2).toString(),
                                     q.value(3).isNull() ? 1 : q.value(3).toInt()});
    }
    return out;
}

// A single row is enough to answer, and no row at all comes back as a null value.
bool selecaoCentros::PlanoTemCentros(Connection &c, int plano)
{
    return !Sql::scalar(c, QStringLiteral("SELECT 1 FROM CENTROS_TPCC WHERE BDCODCENTRO = ? LIMIT 1"), {plano}).isNull();
}

QList<int> selecaoCentros::CentrosLancados(Connection &c, int plano, const QList<int> &empresas)
{
    QList<int> out;
    // Without companies the list would read "IN ()", which is not valid SQL, so the answer is
    // empty without a query.
    if (empresas.isEmpty())
        return out;
    // The plan's placeholder stands first in the text, so its value leads. Companies 3 and 8 give
    // two markers and the values plan, 3, 8.
    QVariantList valores{plano};
    for (int e : empresas)
        valores << e;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT DISTINCT BDCODTPCC FROM ZORV_EMPRESAS_TLCC WHERE BDCODCENTRO = ? "
                                            "AND BDCODEMP IN (%1)")
                                 .arg(Sql::marcadores(empresas.size())),
                             valores);
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// ---- branches -------------------------------------------------------------------------

std::vector<TFilialSelecao> selecaoFiliais::EmpresaEFiliais(Connection &c, int empresa)
{
    std::vector<TFilialSelecao> out;
    // The name falls back to the one in TEMPRESAS when the view has no row or no name. The CASE
    // puts the company itself first, even when a branch has a lower code.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT E.BDCODEMP, COALESCE(R.BDNOMEMP, E.BDNOMEMP) "
                                            "FROM TEMPRESAS E LEFT JOIN VW_TEMPRESAS_REF R ON R.BDCODEMP = E.BDCODEMP "
                                            "WHERE E.BDCODEMP = ? OR E.BDCODMATRIZ = ? "
                                            "ORDER BY CASE WHEN E.BDCODEMP = ? THEN 0 ELSE 1 END, E.BDCODEMP"),
                             {empresa, empresa, empresa});
    while (q.next())
        out.push_back(TFilialSelecao{q.value(0).toInt(), q.value(1).toString()});
    return out;
}

// A company that names itself as its own head office does not count as a branch.
bool selecaoFiliais::PossuiFiliais(Connection &c, int empresa)
{
    return Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS WHERE BDCODMATRIZ = ? AND BDCODEMP <> ?"),
                       {empresa, empresa})
               .toLongLong()
           > 0;
}

} // namespace zorv
