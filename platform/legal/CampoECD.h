#pragma once
// The field codec of the ECD text file, shared by the reader of delivered
// files and by the writer.
//
// A record is one line "|REG|field2|...|fieldN|". Splitting keeps the piece
// numbers of the layout: piece 0 is the empty text before the first bar,
// piece 1 the register, piece n the n-th field; the bar that closes the line
// adds no piece. Amounts use a decimal comma and no thousands separator;
// dates are ddmmaaaa. Files are Windows-1252 unless a byte-order mark says
// otherwise (the layout asks for Latin-1, which Windows-1252 contains apart
// from 0x80-0x9F, where files written on Windows keep quotes and the euro).

#include "platform/rtl/Currency.h"
#include "platform/rtl/Excecao.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace zorv {

// A delivered file that cannot be read as an ECD: the message names the
// file and the line (or the value) at fault.
class ErroLeituraECD : public EZorvanta {
public:
    using EZorvanta::EZorvanta;
};

// A reading stopped by the user through the progress window's Cancel.
class LeituraECDCancelada : public ErroLeituraECD {
public:
    using ErroLeituraECD::ErroLeituraECD;
};

// A value the writer refuses to put in a field ("|" or a line break inside).
class ErroEscritaECD : public EZorvanta {
public:
    using EZorvanta::EZorvanta;
};

namespace ecd {

// Leading and trailing blanks and control characters (code <= 32) removed,
// then split at every "|" as above. "|I150|01012024|31012024|" gives
// {"", "I150", "01012024", "31012024"}; "" gives {""}.
QStringList SepararCampos(const QString &prLinha);

// The group label of an I050 nature code: 1 "Ativo", 2 "Passivo",
// 3 "Patrimônio líquido", 4 "Receitas", 5 "Despesas", 9 "Outros" (read as a
// trimmed integer, so " 02" is "Passivo"); any other value comes back as it
// was given, untrimmed.
QString ConverterGrupo(const QString &pValor);

// "S" or "s" (a synthetic account) gives "T"; anything else "".
QString ConverterTipo(const QString &pValor);

// ddmmaaaa (blanks around ignored). Throws ErroLeituraECD naming the value
// when it is not eight digits forming a calendar date.
QDate ConverterData(const QString &prData);
// The date as ddmmaaaa; an invalid date gives "".
QString EscreverData(const QDate &data);

// An amount of the file: digits with at most one decimal comma ("1234,56",
// "17", ",5", "0,010"), blanks around ignored, an optional leading "-".
// Anything else reads as 0, on purpose: "1.234,56" (a thousands separator)
// and "1e5" (an exponent) are not amounts of the layout, and neither is an
// empty field. Places beyond the fourth round half away from zero; a number
// beyond the range of Currency also reads as 0.
Currency ConverterValor(QStringView texto);
Currency ConverterValor(QByteArrayView texto);
// The amount with a decimal comma and no thousands separator, rounded half
// away from zero to `casas` places (0..4): 1234.5 -> "1234,50".
QString EscreverValor(Currency valor, int casas = 2);

// One record line "|v1|v2|...|vn|" (no line end). Nothing is escaped: a
// value holding "|", CR or LF would break the record, so it is refused with
// ErroEscritaECD naming the value.
QString EscreverLinha(const QStringList &campos);

// Windows-1252 text of the bytes (0x81, 0x8D, 0x8F, 0x90 and 0x9D, unused
// there, give the control characters of the same number, as Windows does).
QString DecodificarWindows1252(QByteArrayView bytes);
// The text in Windows-1252; a character it cannot hold becomes "?".
QByteArray CodificarWindows1252(QStringView texto);

} // namespace ecd
} // namespace zorv
