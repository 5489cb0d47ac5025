#pragma once
// TControleLivroECD: the number of the diary book of a definitive ECD, kept
// in TLIVRO as the kind-9 rows of TControleLivroMGR.
//
// One ECD is one book: its row is recorded for the export's last month, and
// the next year's ECD takes the next number, found from the book recorded
// for the month before its start. A number belongs to one reference only:
// a book already recorded for another month is refused, and a re-export of
// the same year with the same number is no second book.
//
// Reads take a connection; the writes hold the company's book register
// against other sessions (the same lock as TControleLivroMGR) and check
// again inside it, so a number is never given to two exports.

#include "platform/accounting/TControleLivroMGR.h"

#include <QDate>
#include <QString>

namespace zorv {

class Connection;

class TControleLivroECD {
public:
    // yyyymm of a date and of the month before it (0 for an invalid date).
    static int Referencia(const QDate &data);
    static int ReferenciaAnterior(const QDate &data);

    // The greatest book recorded for the month before the start; 0 when none.
    static int LivroAnterior(Connection &c, int empresa, const QDate &dataInicial);
    // The number the export starting at dataInicial takes: the book of the
    // month before plus one, 1 when there is none.
    static int ProximoNumeroLivro(Connection &c, int empresa, const QDate &dataInicial);
    // The first month (yyyymm) other than the end month for which the book is
    // already recorded; 0 when it is free for this export.
    static int ReferenciaDoLivro(Connection &c, int empresa, int livro, const QDate &dataFinal);
    // "Para esta empresa este número de livro já está cadastrado na
    // referência mm/yyyy, ..." for that month.
    static QString MensagemLivroCadastrado(int referencia);

    // Records the diary book of a definitive export ending at dataFinal when
    // the month before the start has no book (the number then comes from
    // it) and livro is above 0. Answers whether a row was written: a re-export
    // with the number already recorded for the end month writes nothing.
    // Throws ELivroJaRegistrado when the number belongs to another month or
    // the end month holds another book.
    static bool RegistraLivroExportado(Connection &c, int empresa, const QDate &dataInicial, const QDate &dataFinal,
                                       int livro);

    // Gives the export its book number and records it, in one transaction:
    // the next number (ProximoNumeroLivro), or the one after the company's
    // highest when that number already belongs to another month; the book
    // already recorded for the end month when there is one. Two sessions
    // asking at once get different numbers.
    static int ReservaNumeroLivro(Connection &c, int empresa, const QDate &dataInicial, const QDate &dataFinal);
};

} // namespace zorv
