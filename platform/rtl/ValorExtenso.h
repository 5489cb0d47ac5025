#pragma once
// Amounts of money in Portuguese words, as cheques, receipts and the
// statements' amount-in-words templates write them:
//
//   0,00           "zero reais"
//   0,01           "um centavo"
//   1,00           "um real"
//   1,01           "um real e um centavo"
//   2,00           "dois reais"
//   1.234,56       "um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"
//   1.200,00       "um mil e duzentos reais"
//   1.000.000,00   "um milhão de reais"
//   1.000.000,01   "um milhão de reais e um centavo"
//   2.500.000,00   "dois milhões e quinhentos mil reais"
//
// Rules: thousands are written "um mil"; groups of three digits are joined
// by ", " except that the last group present joins with " e " when it is
// below one hundred or a whole hundred; "de reais" follows an amount that
// ends in whole millions (or larger scales); centavos follow with " e ".
// A negative amount begins with "menos ". Scales go up to quatrilhões,
// which covers every amount a Currency or a qint64 of centavos holds.
//
// A Currency is first rounded to centavos (half away from zero).

#include "platform/rtl/Currency.h"

#include <QString>
#include <QtGlobal>

namespace zorv {

QString valorPorExtenso(Currency valor);
QString valorPorExtenso(qint64 centavos);

} // namespace zorv
