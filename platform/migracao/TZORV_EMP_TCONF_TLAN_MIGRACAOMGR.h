#pragma once
// TZORV_EMP_TCONF_TLAN_MIGRACAOMGR: what the migration's readers ask of the
// manager of the migration runs besides the runs themselves — opening a
// table of the older product line by the path of its file.
//
// GetTableParadox takes the whole path ("<folder>\TPLA0007.DB", either
// separator, any case) and reads it as TTabelaLinhaAntiga::Abre does: the
// folder resolved component by component, the .DB or its ".csv" twin. Only
// the last component is the table; the extension, when given, must be .DB.
// Every fault is an EMigracao naming the file.

#include "platform/migracao/TabelaLinhaAntiga.h"

#include <QString>

#include <memory>

class QObject;

namespace zorv {

class TZORV_EMP_TCONF_TLAN_MIGRACAOMGR {
public:
    static std::unique_ptr<TTabelaLinhaAntiga> GetTableParadox(QObject *owner, const QString &arquivo);
};

} // namespace zorv
