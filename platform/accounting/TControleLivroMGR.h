#pragma once
// TControleLivroMGR: the numbered books a company prints (or exports) in
// definitive, kept in TLIVRO one row per definitive print.
//
// What an accountant expects of a bound book, and what these functions keep:
//   - a company's books of one kind (1 the general ledger, 9 the ECD diary)
//     are numbered 1, 2, 3, ...: the current book is the highest number used
//     (book 1 before the first definitive print), and the next one is one
//     more, never a number further on;
//   - a book's pages run on: a definitive print starts at the page after the
//     last one printed in that book;
//   - a month is printed in definitive once: a period already printed in a
//     book of the kind is refused, with the book and pages it is in;
//   - a book printed is not written backwards: a print in a book ends after
//     the months already in it, and an earlier book, once a later one is in
//     use, takes no more prints.
// Everything is per company and kind: another company's books, or another
// kind of book, never count.
//
// The functions take the owner whose connection they use (ConexaoDoDono).
// The checks that refuse tell the user why (the dialog service) and answer
// false; SetInformacoesLivros records in one transaction that holds the
// book against another session (the write lock of SQLite, an advisory lock
// of the company's books on PostgreSQL) and checks again inside it, so two
// users printing the same book at once cannot both record the same month or
// the same pages: the second gets ELivroJaRegistrado and nothing is written.

#include "platform/rtl/Excecao.h"

#include <QDate>
#include <QString>

class QObject;

namespace zorv {

class Connection;

// A definitive print that the register refuses at the moment it is written.
class ELivroJaRegistrado : public EZorvanta {
public:
    using EZorvanta::EZorvanta;
};

class TControleLivroMGR {
public:
    static constexpr int kLivroRazao = 1;      // the general ledger
    static constexpr int kLivroDiarioECD = 9;  // the diary of the ECD
    // The first key of the advisory lock of a company's book register on
    // PostgreSQL (the second is company * 16 + kind): every writer of the
    // register takes it, so two sessions never give one number twice.
    static constexpr int kTravaLivros = 0x4C495652;   // "LIVR"

    // One recorded print of a book.
    struct Registro {
        int livro = 0;
        int referenciaInicial = 0;   // yyyymm
        int referencia = 0;          // yyyymm, the last month covered
        int paginaInicial = 0;
        int paginaFinal = 0;
    };

    // The book in use and where it stands: livro the company's highest book
    // number of the kind (1 when none is recorded; livroInformado > 0 asks
    // for that book instead, novoLivro for the one after the highest, empty;
    // a book closed by its closing term gives the next one, empty), pagina
    // its last page printed (0 for an empty book).
    static void GetNumeracaoLivro(QObject *owner, int empresa, const QDate &data, int tipo, int &livro, int &pagina,
                                  int livroInformado = 0, bool novoLivro = false);

    // Whether the months referenciaInicial..referencia (referenciaInicial 0:
    // referencia alone) were printed in definitive in some book of the kind.
    // When so, tells the user which book and pages hold them, puts that book
    // in livro and answers true; otherwise answers false and leaves livro.
    static bool PossuiRegistroJunta(QObject *owner, int empresa, int referencia, int &livro, int tipo,
                                    int referenciaInicial = 0);

    // Whether the book may take a definitive print ending at the date: a
    // number above 0, not beyond the next book, not a book closed by a later
    // one, and not a book whose prints already reach the date's month.
    // When not, tells the user why and answers false.
    static bool PermiteImpressaoLivros(QObject *owner, int empresa, const QDate &data, int livro, int tipo);

    // The last page printed in the book; 0 when it has none.
    static int GetUltNumeroPaginaLivro(QObject *owner, int empresa, int livro, int tipo);

    // Records a definitive print of the book: the months referenciaInicial
    // (0: referencia alone) to referencia and the pages paginaInicial to
    // paginaFinal (both 0 for a book without pages); encerraLivro when the
    // print closed the book with its closing term, so that the next print
    // goes to the next book. substituir replaces a row of the same book and
    // month instead of refusing it. Throws
    // ELivroJaRegistrado when the month is already in a book of the kind, or
    // (pages given) when the pages do not come after the book's last page.
    static void SetInformacoesLivros(QObject *owner, int empresa, int referencia, int livro, int paginaInicial,
                                     int paginaFinal, int tipo, bool substituir, int referenciaInicial = 0,
                                     bool encerraLivro = false);

    // The same on a connection (what the owner's versions call).
    static void SetInformacoesLivros(Connection &c, int empresa, int referencia, int livro, int paginaInicial,
                                     int paginaFinal, int tipo, bool substituir, int referenciaInicial = 0,
                                     bool encerraLivro = false);
    // The print of a book of the kind that covers some month of the period;
    // livro 0 when none does.
    static Registro RegistroDoPeriodo(Connection &c, int empresa, int tipo, int referenciaInicial, int referencia);
    // The company's highest book number of the kind; 0 when none.
    static int UltimoLivro(Connection &c, int empresa, int tipo);
    // The last page printed in a book, and its last month (0 when empty).
    static int UltimaPagina(Connection &c, int empresa, int livro, int tipo);
    static int UltimaReferencia(Connection &c, int empresa, int livro, int tipo);
    // Whether a print closed the book with its closing term.
    static bool Encerrado(Connection &c, int empresa, int livro, int tipo);

    // "livro razão", "livro diário", "livro" by kind (the messages' words).
    static QString NomeLivro(int tipo);
};

} // namespace zorv
