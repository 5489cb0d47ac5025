#pragma once
// Rules of the referential mapping screens that need no window.

#include <QString>

namespace zorv::referencial {

// Placeholder until the rules land.
QString Versao();

} // namespace zorv::referencial
