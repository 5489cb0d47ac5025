#pragma once
// The option lists of the lock report (TfrRelBloqLan): the systems a lock
// may name, "Todos" (-1) first, and the described lockable screens,
// "Todas" (0) first, of one system or of all of them.

#include <QString>
#include <QVariantList>

namespace zorv::RelBloqLanDados {

// Columns BDCODSIS, BDNOMSIS.
QString SqlSistemas();
// Columns BDCODBLQ, BDDESCRICAO; sistema above 0 limits the screens to it.
QString SqlTelas(int sistema, QVariantList &params);

} // namespace zorv::RelBloqLanDados
