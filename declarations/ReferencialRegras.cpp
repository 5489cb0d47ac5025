#include "declarations/ReferencialRegras.h"

namespace zorv::referencial {

QString Versao() { return QStringLiteral("1"); }

} // namespace zorv::referencial
