/*
 * Turns lookup requests into executed queries. abreLookup runs a kind's table statement and hands
 * back an open data manager, while itensListaCombo reads its rows at once into key and text pairs.
 * Codes, master values and condition values are bound; table and column names can't be, so the
 * combo path checks them against the schema before building its SQL.
 */
#include "platform/accounting/LookupService.h"

#include "platform/db/Field.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zorv {

// A null result means the kind has no statement, which differs from an open manager with no rows;
// callers must test for it.
TDAOFactory *abreLookup(QObject *owner, const LookupKind &kind, const PedidoLookup &pedido)
{
    if (!kind.available())
        return nullptr;
    const LookupStatement st = lookupStatement(kind, pedido.master, pedido.codigo);
    auto *mgr = new TDAOFactory(owner, QString(), QString(), kind.tabela);
    mgr->setObjectName(pedido.nome);
    if (pedido.conexao)
        mgr->SetConnection(pedido.conexao);
    try {
        mgr->CommandText(st.sql, eaOpen, false, st.params);
        // The reference narrows the rows after the open, so First() comes last and lands on a row
        // that passes the filter.
        if (!pedido.referencia.isEmpty()) {
            mgr->DataSet().SetFilter(pedido.referencia);
            mgr->DataSet().SetFilterOptions(FilterOptions{true});
            mgr->DataSet().SetFiltered(true);
        }
        mgr->First();
    } catch (...) {
        // The caller never receives the pointer when opening fails, so the manager is destroyed
        // here before the error goes on.
        delete mgr;
        throw;
    }
    return mgr;
}

namespace {

bool nomeSimples(const QString &name)
{
    // BDCODEMP passes; T.BDCODEMP and 1A don't.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

} // namespace

QList<std::pair<QVariant, QString>> itensListaCombo(Connection &c, const PedidoListaCombo &p)
{
    QString sql = p.sql;
    QVariantList params = p.params;
    if (sql.isEmpty()) {
        // Every name must be a column of the table as the database knows it.
        auto checkColumn = [&](const QString &col) {
            // Empty means an optional column was left out; the key is refused earlier.
            if (col.isEmpty())
                return;
            if (!nomeSimples(col) || !SchemaInfo::column(c, p.tabela, col))
                throw EDataSet(QStringLiteral("A coluna %1 não existe na tabela %2.").arg(col, p.tabela));
        };
        if (p.tabela.isEmpty() || !nomeSimples(p.tabela) || SchemaInfo::columns(c, p.tabela).empty())
            throw EDataSet(QStringLiteral("A tabela %1 não existe.").arg(p.tabela));
        if (p.campoChave.isEmpty())
            throw EDataSet(QStringLiteral("Informe a coluna de retorno da lista de %1.").arg(p.tabela));
        checkColumn(p.campoChave);
        checkColumn(p.campoDescricao);
        checkColumn(p.campoOrdem);
        checkColumn(p.colunaCondicao);
        const QString desc = p.campoDescricao.isEmpty() ? p.campoChave : p.campoDescricao;
        sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(p.campoChave, desc, p.tabela);
        if (!p.colunaCondicao.isEmpty()) {
            sql += QStringLiteral(" WHERE %1 = ?").arg(p.colunaCondicao);
            // This is the built statement's single "?", so p.params must arrive empty on this
            // path.
            params << p.valorCondicao;
        }
        sql += QStringLiteral(" ORDER BY %1").arg(p.campoOrdem.isEmpty() ? desc : p.campoOrdem);
    }

    QSqlQuery q = Sql::query(c, sql, params);
    const QSqlRecord rec = q.record();
    // Unnamed columns go by position: key first, text second, or one column serving as both.
    const int keyCol = p.campoChave.isEmpty() ? 0 : rec.indexOf(p.campoChave);
    const int descCol = p.campoDescricao.isEmpty() ? (rec.count() > 1 ? 1 : 0) : rec.indexOf(p.campoDescricao);
    if (keyCol < 0 || descCol < 0)
        throw EDataSet(
            QStringLiteral("A consulta da lista não traz as colunas %1 e %2.").arg(p.campoChave, p.campoDescricao));
    QList<std::pair<QVariant, QString>> itens;
    while (q.next())
        itens.append({q.value(keyCol), q.value(descCol).toString()});
    return itens;
}

} // namespace zorv
