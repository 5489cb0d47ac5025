/*
 * Gives keys to inserted rows in two passes over the dataset. The first raises the counters past
 * the keys already present and bookmarks the rows without one, by group; the second reserves as
 * many keys as each group needs, writes them in row order and puts the cursor back.
 */
#include "platform/db/ReservaChaves.h"

#include "platform/db/KeyService.h"
#include "platform/db/TDAOFactory.h"

#include <map>
#include <vector>

namespace zorv {

void ReservaChavesNovas(TDAOFactory &m, Connection &c, const QString &campoGrupo, const QString &campoChave,
                        const QString &tipoChave)
{
    ClientDataSet &ds = m.DataSet();
    if (!ds.FindField(campoChave) || !ds.FindField(campoGrupo))
        return;
    // Rows are only collected at first, so that every key already present has moved its group's
    // counter before any is reserved: with rows empty, 50, empty, both new keys come out above 50.
    std::map<int, std::vector<ClientDataSet::Bookmark>> semChave;
    const ClientDataSet::Bookmark mark = ds.GetBookmark();
    for (ds.First(); !ds.EOF(); ds.Next()) {
        if (ds.GetUpdateStatus() != usInserted)
            continue;
        const int grupo = int(ds.FN(campoGrupo).AsInteger());
        const QVariant chave = ds.FN(campoChave).AsVariant();
        if (chave.isNull() || chave.toLongLong() <= 0)
            semChave[grupo].push_back(ds.GetBookmark());
        else
            KeyService::ensureAbove(c, grupo, tipoChave, chave.toLongLong());
    }
    for (const auto &[grupo, linhas] : semChave) {
        qint64 proxima = KeyService::reserve(c, grupo, tipoChave, int(linhas.size()));
        for (ClientDataSet::Bookmark b : linhas) {
            ds.GotoBookmark(b);
            ds.Edit();
            ds.FN(campoChave).SetAsInteger(proxima++);
            ds.Post();
        }
    }
    if (mark)
        ds.GotoBookmark(mark);
}

} // namespace zorv
