#pragma once
// What the reconciliation centre's filter reads from the database: the
// participants that share a tax-number root with the chosen one.
//
// The root of a CNPJ is its first 8 digits, counted over the digits alone:
// a number stored as typed ("12.345.678/0001-95") and one stored bare
// ("12345678000195") have the same root, "12345678".

#include <QString>

namespace zorv {

class Connection;

// The first 8 digits of the number's digits; empty when it has fewer.
QString RaizCNPJ(const QString &documento);

// The participants (codes joined with ",", ascending) whose tax number has
// the same root as the participant's, that participant included. A
// participant without a root (no tax number, or fewer than 8 digits) gives
// its own code alone; 0 gives an empty text.
QString ParticipantesMesmaRaizCNPJ(Connection &c, int participante);

} // namespace zorv
