/*
 * Numbers the diary book of an ECD export and records it in the register, one row under the
 * export's last month. The number continues from the book recorded for the month before the export
 * starts. Both writing methods take the company's lock first, then read, decide and hand the
 * insert to TControleLivroMGR::SetInformacoesLivros, which repeats its own overlap check in the
 * same transaction. One records a number the caller already has, the other chooses the number
 * itself.
 */
#include "platform/accounting/TControleLivroECD.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

namespace zorv {

namespace {

// The lock of the company's book register on PostgreSQL: the keys that
// TControleLivroMGR::SetInformacoesLivros takes, so that both wait for each
// other (the lock is re-entrant inside one transaction).
void travaLivrosECD(Connection &c, int empresa)
{
    if (c.kind() == DatabaseKind::PostgreSQL)
        Sql::exec(c, QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"),
                  {TControleLivroMGR::kTravaLivros, empresa * 16 + TControleLivroMGR::kLivroDiarioECD});
}

// The book recorded for a month; 0 when none.
int livroDoMes(Connection &c, int empresa, int referencia)
{
    // MAX over no rows is NULL, which toInt turns into 0, the value the callers read as no book.
    return Sql::scalar(c,
                       QStringLiteral("SELECT MAX(BDCODLIVRO) FROM TLIVRO WHERE BDCODEMP = ? AND BDCODREL = ? AND "
                                      "BDREFERENCIA = ?"),
                       {empresa, TControleLivroMGR::kLivroDiarioECD, referencia})
        .toInt();
}

} // namespace

int TControleLivroECD::Referencia(const QDate &data)
{
    return data.isValid() ? data.year() * 100 + data.month() : 0;
}

// The step back is made on the date, not on the yyyymm number: January 2024 gives 202312, where
// subtracting 1 from 202401 would give 202400.
int TControleLivroECD::ReferenciaAnterior(const QDate &data)
{
    return data.isValid() ? Referencia(data.addMonths(-1)) : 0;
}

int TControleLivroECD::LivroAnterior(Connection &c, int empresa, const QDate &dataInicial)
{
    if (empresa <= 0 || !dataInicial.isValid())
        return 0;
    return livroDoMes(c, empresa, ReferenciaAnterior(dataInicial));
}

int TControleLivroECD::ProximoNumeroLivro(Connection &c, int empresa, const QDate &dataInicial)
{
    // With book 4 recorded for 202312, an export starting in January 2024 gets 5; with nothing
    // recorded there it gets 1.
    return LivroAnterior(c, empresa, dataInicial) + 1;
}

int TControleLivroECD::ReferenciaDoLivro(Connection &c, int empresa, int livro, const QDate &dataFinal)
{
    // The export's own end month is left out, so repeating an export does not clash with its own
    // row.
    return Sql::scalar(c,
                       QStringLiteral("SELECT MIN(BDREFERENCIA) FROM TLIVRO WHERE BDCODEMP = ? AND BDCODREL = ? AND "
                                      "BDCODLIVRO = ? AND BDREFERENCIA <> ?"),
                       {empresa, TControleLivroMGR::kLivroDiarioECD, livro, Referencia(dataFinal)})
        .toInt();
}

QString TControleLivroECD::MensagemLivroCadastrado(int referencia)
{
    return QStringLiteral("Para esta empresa este número de livro já está cadastrado na referência %1/%2, por este "
                          "motivo o cadastro não será realizado. Favor verificar.")
        .arg(referencia % 100, 2, 10, QLatin1Char('0'))
        .arg(referencia / 100);
}

bool TControleLivroECD::RegistraLivroExportado(Connection &c, int empresa, const QDate &dataInicial,
                                              const QDate &dataFinal, int livro)
{
    if (empresa <= 0 || livro <= 0 || !dataFinal.isValid())
        return false;
    Transaction tx(c);
    travaLivrosECD(c, empresa);
    // A book in the preceding month means the number is not recorded by this path, so the method
    // answers false whatever livro holds. An invalid start date counts as no preceding book.
    if (LivroAnterior(c, empresa, dataInicial) > 0) {
        tx.commit(); // nothing written; a caller's transaction goes on
        return false;
    }
    const int referencia = Referencia(dataFinal);
    const int outra = ReferenciaDoLivro(c, empresa, livro, dataFinal);
    if (outra > 0)
        throw ELivroJaRegistrado(MensagemLivroCadastrado(outra));
    const int doMes = livroDoMes(c, empresa, referencia);
    // The same number already stands for the end month, so a second row would only make the
    // register refuse it.
    if (doMes == livro) {
        tx.commit();
        return false;
    }
    // Another book for the end month is refused by the register itself.
    TControleLivroMGR::SetInformacoesLivros(c, empresa, referencia, livro, 0, 0, TControleLivroMGR::kLivroDiarioECD,
                                            false);
    tx.commit();
    return true;
}

int TControleLivroECD::ReservaNumeroLivro(Connection &c, int empresa, const QDate &dataInicial, const QDate &dataFinal)
{
    if (empresa <= 0 || !dataInicial.isValid() || !dataFinal.isValid())
        throw ELivroJaRegistrado(QStringLiteral("Informe a empresa e o período da exportação."));
    Transaction tx(c);
    travaLivrosECD(c, empresa);
    const int referencia = Referencia(dataFinal);
    const int doMes = livroDoMes(c, empresa, referencia);
    // A repeated export gets back the number it was given before. This must precede the choice of
    // a new number, since the register refuses a second book for the month.
    if (doMes > 0) {
        tx.commit();
        return doMes;
    }
    int livro = ProximoNumeroLivro(c, empresa, dataInicial);
    // If the preceding month holds book 4 but 5 is already used by another month and the highest
    // is 7, the export gets 8.
    if (ReferenciaDoLivro(c, empresa, livro, dataFinal) > 0)
        livro = TControleLivroMGR::UltimoLivro(c, empresa, TControleLivroMGR::kLivroDiarioECD) + 1;
    // Pages 0 and 0 make the register skip its page check, as this book has no printed pages to
    // follow on from.
    TControleLivroMGR::SetInformacoesLivros(c, empresa, referencia, livro, 0, 0, TControleLivroMGR::kLivroDiarioECD,
                                            false);
    tx.commit();
    return livro;
}

} // namespace zorv
