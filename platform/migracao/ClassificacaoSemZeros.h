#pragma once
// The comparison key of an account classification: the same account keeps
// its key whether a chart writes it with zero padding or not
// ("01.001.0010" and "1.1.10" are one key), so a source chart and a target
// chart are matched by structure and not by formatting.

#include <QString>

namespace zorv {

// Splits on ".", trims each segment and drops its leading zeros (a segment
// of zeros becomes "0"), keeping the separators: "01.001.0010" → "1.1.10",
// "1.01" → "1.1", "0010" → "10", "" → "". Empty segments stay empty
// ("1..2" → "1..2"); a segment that is not made of digits only is kept
// trimmed, with its leading zeros dropped all the same.
QString ClassificacaoSemZeros(const QString &classificacao);

// Registers SP_GET_CLASSIFICACAO_SEM_ZEROS(classificacao): one row, one
// column CTALONNIVEL1 with ClassificacaoSemZeros of the argument (a null
// argument gives ""). Registering twice does nothing.
void RegistraSpClassificacaoSemZeros();
const QString &NomeSpClassificacaoSemZeros();

} // namespace zorv
