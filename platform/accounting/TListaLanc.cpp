/*
 * Fills, empties and counts a per-connection work table of chosen entries; each operation that
 * touches the rows first makes sure the table exists, so callers need no set-up call.
 */
#include "platform/accounting/TListaLanc.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QSet>

namespace zorv {

void TListaLanc::CriaTabela(Connection &c)
{
    Sql::exec(c, QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS LISTA_LANC ("
                                "BDCODEMP INTEGER NOT NULL, BDCHAVE BIGINT NOT NULL, BDTIPOLANCFILIAL INTEGER, "
                                "PRIMARY KEY (BDCODEMP, BDCHAVE))"));
}

void TListaLanc::Grava(Connection &c, const QList<TItemListaLanc> &itens)
{
    CriaTabela(c);
    Transaction tx(c);
    // The delete and the inserts share one transaction; an empty list just leaves the table empty.
    Sql::exec(c, QStringLiteral("DELETE FROM LISTA_LANC"));
    if (!itens.isEmpty()) {
        Sql::Statement ins(c, QStringLiteral("INSERT INTO LISTA_LANC (BDCODEMP, BDCHAVE, BDTIPOLANCFILIAL) VALUES (?, ?, ?)"));
        QSet<QPair<int, qint64>> vistos;
        for (const TItemListaLanc &i : itens) {
            // The primary key is company plus key, so a repeat would fail the insert. The first
            // occurrence wins: (1, 50, 0) then (1, 50, 2) stores kind 0.
            if (vistos.contains({i.BDCODEMP, i.BDCHAVE}))
                continue;
            vistos.insert({i.BDCODEMP, i.BDCHAVE});
            ins.exec({i.BDCODEMP, i.BDCHAVE, i.BDTIPOLANCFILIAL});
        }
    }
    tx.commit();
}

void TListaLanc::Limpa(Connection &c)
{
    CriaTabela(c);
    Sql::exec(c, QStringLiteral("DELETE FROM LISTA_LANC"));
}

int TListaLanc::Quantidade(Connection &c)
{
    CriaTabela(c);
    return Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM LISTA_LANC")).toInt();
}

} // namespace zorv
