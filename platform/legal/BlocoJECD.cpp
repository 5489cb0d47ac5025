#include "platform/legal/BlocoJECD.h"

#include "platform/legal/OpcoesExportacaoECD.h"
#include "platform/legal/SaidaRegistrosECD.h"

#include "platform/db/Connection.h"

namespace zorv {

void GravaDemonstracoesECD(Connection &, const OpcoesExportacaoECD &, SaidaRegistrosECD &,
                           QStringList *)
{
}

QHash<int, QString> CodigosAglutinacaoECD(Connection &, const OpcoesExportacaoECD &)
{
    return {};
}

} // namespace zorv
