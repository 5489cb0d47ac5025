#pragma once
// The journal's bound books in the register of definitive prints (TLIVRO,
// TControleLivroMGR): each volume of a definitive journal is a book of the
// journal's own kind (fiscal and corporate books apart), numbered on from
// the last one registered, with the months and the pages it holds.
//
// A period is printed in definitive once: a print whose months meet a
// registered book of the kind is refused, and so is a number already used.
// The volumes of one print are recorded together in one transaction that
// holds the company's register against other sessions (the lock of
// TControleLivroMGR) and checks again inside it.

#include "platform/accounting/TControleLivroMGR.h"

#include <QDate>
#include <QList>
#include <QString>

namespace zorv {

class Connection;

class TControleLivroDiario {
public:
    static constexpr int kLivroDiario = 2;             // the fiscal journal
    static constexpr int kLivroDiarioSocietario = 3;   // the corporate journal
    // The kind of a book (1 fiscal, 2 corporate).
    static int Tipo(int contabilizacao) { return contabilizacao == 2 ? kLivroDiarioSocietario : kLivroDiario; }

    struct Volume {
        int livro = 0;
        QDate inicio, fim;          // the dates of its first and last entries
        int paginaInicial = 1, paginaFinal = 1;
    };

    // The number the next definitive journal takes: one after the highest
    // registered (0 when none is: the user gives the first).
    static int ProximoLivro(Connection &c, int empresa, int tipo);
    // Why a definitive print of the period in book `livro` cannot be made
    // ("" when it can): a number not above 0, one already registered, or
    // months already in a registered book.
    static QString MotivoRecusa(Connection &c, int empresa, int tipo, int livro, const QDate &inicio, const QDate &fim);
    // Records the volumes of a print (in order, numbers running on); throws
    // ELivroJaRegistrado with MotivoRecusa's text when the register refuses
    // them, writing nothing.
    static void RegistraVolumes(Connection &c, int empresa, int tipo, const QList<Volume> &volumes);
};

} // namespace zorv
