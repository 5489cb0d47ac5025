#pragma once
// Opens the rows of a lookup kind for the code-search controls and their
// lookup lists: the kind's statement with the master's value, optionally
// narrowed to one code, then the control's reference filter over the rows.
// The controls never write the statement themselves.

#include "platform/accounting/LookupKinds.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <utility>

class QObject;

namespace zorv {

class Connection;
class TDAOFactory;

struct PedidoLookup {
    QVariant master;          // the master edit's value (chart, plan, company...)
    QVariant codigo;          // one code, or invalid for every row
    QString referencia;       // the control's filter over the rows (empty: none)
    Connection *conexao = nullptr;   // null: the manager's default connection
    QString nome;             // objectName of the manager
};

// A manager owned by owner, positioned on its first row; null when the kind
// is unavailable. Throws what the database throws (and frees the manager).
TDAOFactory *abreLookup(QObject *owner, const LookupKind &kind, const PedidoLookup &pedido);

// The items of a lookup combo: either a statement of the screen's own (sql
// with its bound values), or a table with the key, description, order and
// an optional condition column, every name checked against the database
// before it is put in the statement. The items are (key, description) in
// the list's order. Throws EDataSet naming what is wrong.
struct PedidoListaCombo {
    QString sql;
    QVariantList params;
    QString tabela;
    QString campoChave;
    QString campoDescricao;   // empty: the key
    QString campoOrdem;       // empty: the description
    QString colunaCondicao;   // empty: every row
    QVariant valorCondicao;
};
QList<std::pair<QVariant, QString>> itensListaCombo(Connection &c, const PedidoListaCombo &pedido);

} // namespace zorv
