#pragma once
// LISTA_LANC: the work table through which a screen hands the entry query
// the entries it chose (company, key and the branch posting kind). It is a
// temporary table of the connection, so two sessions never see each
// other's rows; the screen writes it just before it opens the query, and
// the entry filter (FFiltroLancamento.FListaLanc) keeps to its keys.

#include <QList>
#include <QtGlobal>

namespace zorv {

class Connection;

struct TItemListaLanc {
    int BDCODEMP = 0;
    qint64 BDCHAVE = 0;
    int BDTIPOLANCFILIAL = 0;
};

class TListaLanc {
public:
    // Creates the table on this connection when it is not there yet.
    static void CriaTabela(Connection &c);
    // Replaces the rows by these (repeated keys once), in one transaction.
    static void Grava(Connection &c, const QList<TItemListaLanc> &itens);
    // Empties it (the table stays for the connection's life).
    static void Limpa(Connection &c);
    static int Quantidade(Connection &c);
};

} // namespace zorv
