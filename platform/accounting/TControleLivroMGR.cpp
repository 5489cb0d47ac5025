/*
 * Keeps the register of books printed in definitive, one TLIVRO row for each recorded print,
 * separated by company and kind. Before printing, the screen-side methods propose a book and its
 * last used page, and explain in a dialog why a period or number is not acceptable. These checks
 * hold no lock, so SetInformacoesLivros, called after them to record the print, tests overlap and
 * pages again inside a locked transaction and throws ELivroJaRegistrado instead of showing a
 * dialog. Months are yyyymm integers throughout, and 0 means none.
 */
#include "platform/accounting/TControleLivroMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"

#include <QDateTime>
#include <QSqlQuery>

namespace zorv {

namespace {

// 202403 becomes 03/2024: the remainder by 100 is the month, padded to two digits, and the
// quotient is the year.
QString mesAno(int referencia)
{
    return QStringLiteral("%1/%2").arg(referencia % 100, 2, 10, QLatin1Char('0')).arg(referencia / 100);
}

// A missing start or one equal to the end is shown as a single month, otherwise as a range such as
// 01/2024 a 06/2024.
QString periodoTexto(int inicial, int final)
{
    if (inicial <= 0 || inicial == final)
        return mesAno(final);
    return mesAno(inicial) + QStringLiteral(" a ") + mesAno(final);
}

int referenciaDe(const QDate &data) { return data.isValid() ? data.year() * 100 + data.month() : 0; }

QString textoRegistroExistente(int tipo, const TControleLivroMGR::Registro &r)
{
    QString texto = QStringLiteral("O período de %1 já foi impresso em definitivo no %2 número %3")
                        .arg(periodoTexto(r.referenciaInicial, r.referencia), TControleLivroMGR::NomeLivro(tipo))
                        .arg(r.livro);
    // Books recorded without pages, such as those of the ECD, leave the page range out of the
    // message.
    if (r.paginaFinal > 0)
        texto += QStringLiteral(" (páginas %1 a %2)").arg(r.paginaInicial).arg(r.paginaFinal);
    return texto + QStringLiteral(" e não pode ser impresso em definitivo novamente.");
}

} // namespace

QString TControleLivroMGR::NomeLivro(int tipo)
{
    switch (tipo) {
    case kLivroRazao: return QStringLiteral("livro razão");
    case kLivroDiarioECD: return QStringLiteral("livro diário");
    default: return QStringLiteral("livro");
    }
}

// MAX gives NULL when the company has no book of this kind, and toInt makes that 0, so callers can
// add 1 to get the first number.
int TControleLivroMGR::UltimoLivro(Connection &c, int empresa, int tipo)
{
    return Sql::scalar(c, QStringLiteral("SELECT MAX(BDCODLIVRO) FROM TLIVRO WHERE BDCODEMP = ? AND BDCODREL = ?"),
                       {empresa, tipo})
        .toInt();
}

int TControleLivroMGR::UltimaPagina(Connection &c, int empresa, int livro, int tipo)
{
    return Sql::scalar(c,
                       QStringLiteral("SELECT MAX(BDPAGFINAL) FROM TLIVRO WHERE BDCODEMP = ? AND BDCODREL = ? AND "
                                      "BDCODLIVRO = ?"),
                       {empresa, tipo, livro})
        .toInt();
}

int TControleLivroMGR::UltimaReferencia(Connection &c, int empresa, int livro, int tipo)
{
    return Sql::scalar(c,
                       QStringLiteral("SELECT MAX(BDREFERENCIA) FROM TLIVRO WHERE BDCODEMP = ? AND BDCODREL = ? AND "
                                      "BDCODLIVRO = ?"),
                       {empresa, tipo, livro})
        .toInt();
}

// One closed row is enough to close the whole book, even if its other rows were recorded as open.
// The test is whether any row came back, not which number it holds.
bool TControleLivroMGR::Encerrado(Connection &c, int empresa, int livro, int tipo)
{
    return !Sql::scalar(c,
                        QStringLiteral("SELECT BDCODLIVRO FROM TLIVRO WHERE BDCODEMP = ? AND BDCODREL = ? AND "
                                       "BDCODLIVRO = ? AND BDENCERRADO = 'TRUE' LIMIT 1"),
                        {empresa, tipo, livro})
                .isNull();
}

// Finds a registered print that shares at least one month with the requested period, whatever its
// book number. When several do, the lowest book and then its earliest end month is reported.
TControleLivroMGR::Registro TControleLivroMGR::RegistroDoPeriodo(Connection &c, int empresa, int tipo,
                                                                 int referenciaInicial, int referencia)
{
    Registro r;
    // Without a start month the request covers the end month alone.
    const int inicial = referenciaInicial > 0 ? referenciaInicial : referencia;
    // Two periods meet when each starts no later than the other ends. A row for 202401 to 202406
    // meets a request for 202406 to 202412, since 202401 <= 202412 and 202406 >= 202406, but not
    // one for 202407 to 202412. Rows with no stored start count as one month.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODLIVRO, COALESCE(BDREFINICIAL, BDREFERENCIA), BDREFERENCIA, "
                                            "BDPAGINICIAL, BDPAGFINAL FROM TLIVRO WHERE BDCODEMP = ? AND BDCODREL = ? "
                                            "AND COALESCE(BDREFINICIAL, BDREFERENCIA) <= ? AND BDREFERENCIA >= ? "
                                            "ORDER BY BDCODLIVRO, BDREFERENCIA LIMIT 1"),
                             {empresa, tipo, referencia, inicial});
    if (q.next()) {
        r.livro = q.value(0).toInt();
        r.referenciaInicial = q.value(1).toInt();
        r.referencia = q.value(2).toInt();
        r.paginaInicial = q.value(3).toInt();
        r.paginaFinal = q.value(4).toInt();
    }
    return r;
}

// Proposes the book for the next print and reports the last page already used in it, not the page
// to start on. With book 3 open and printed up to page 120 the answer is 3 and 120; if book 3 is
// closed or a new one is asked for, it is 4 and 0.
void TControleLivroMGR::GetNumeracaoLivro(QObject *owner, int empresa, const QDate &data, int tipo, int &livro,
                                          int &pagina, int livroInformado, bool novoLivro)
{
    Q_UNUSED(data);
    Connection &c = ConexaoDoDono(owner);
    const int ultimo = UltimoLivro(c, empresa, tipo);
    // A number given by the user wins over everything and is not checked here;
    // PermiteImpressaoLivros is the method that judges it.
    if (livroInformado > 0)
        livro = livroInformado;
    else if (ultimo <= 0)
        livro = 1;
    else if (novoLivro || Encerrado(c, empresa, ultimo, tipo))
        livro = ultimo + 1;
    else
        livro = ultimo;
    pagina = UltimaPagina(c, empresa, livro, tipo);
}

// Answers true when the period is already registered, after telling the user. livro is overwritten
// with the registered number only in that case; otherwise the caller's value stays.
bool TControleLivroMGR::PossuiRegistroJunta(QObject *owner, int empresa, int referencia, int &livro, int tipo,
                                            int referenciaInicial)
{
    const Registro r = RegistroDoPeriodo(ConexaoDoDono(owner), empresa, tipo, referenciaInicial, referencia);
    if (r.livro <= 0)
        return false;
    livro = r.livro;
    MessageDlgQZM(textoRegistroExistente(tipo, r), mtInformation, mbOK);
    return true;
}

// Answers whether the print may go into this book, showing the reason when it may not. The tests
// run from the number to the months, so past the closed-book test livro is either the open last
// book or the next new one.
bool TControleLivroMGR::PermiteImpressaoLivros(QObject *owner, int empresa, const QDate &data, int livro, int tipo)
{
    const QString nome = NomeLivro(tipo);
    if (livro <= 0) {
        MessageDlgQZM(QStringLiteral("Informe o número do %1.").arg(nome), mtInformation, mbOK);
        return false;
    }
    Connection &c = ConexaoDoDono(owner);
    const int ultimo = UltimoLivro(c, empresa, tipo);
    const int proximo = ultimo + 1;
    // Numbers may not skip: with 5 as the last book, 7 is refused and 6 accepted. With no book
    // registered, only 1 passes.
    if (livro > proximo) {
        MessageDlgQZM(QStringLiteral("O %1 número %2 não pode ser usado: o próximo livro desta empresa é o número %3.")
                          .arg(nome)
                          .arg(livro)
                          .arg(proximo),
                      mtInformation, mbOK);
        return false;
    }
    // A book below the last counts as finished even if no row of it is marked closed. The message
    // points to the book that can still take prints: with 5 as the last, that is 5 while it is
    // open and 6 once it is closed.
    if (livro < ultimo || (livro == ultimo && Encerrado(c, empresa, livro, tipo))) {
        MessageDlgQZM(QStringLiteral("O %1 número %2 já foi encerrado: a próxima impressão definitiva desta empresa vai "
                                     "para o livro número %3.")
                          .arg(nome)
                          .arg(livro)
                          .arg(Encerrado(c, empresa, ultimo, tipo) ? proximo : ultimo),
                      mtInformation, mbOK);
        return false;
    }
    const int ultimaReferencia = UltimaReferencia(c, empresa, livro, tipo);
    const int referencia = referenciaDe(data);
    // Prints must enter a book in month order: one holding 202406 refuses a print up to 202406 or
    // earlier and takes 202407. A new book has last month 0 and an invalid date gives 0, and
    // either one skips this test.
    if (ultimaReferencia > 0 && referencia > 0 && referencia <= ultimaReferencia) {
        MessageDlgQZM(QStringLiteral("O %1 número %2 já tem impressão definitiva até %3: a impressão até %4 não pode "
                                     "ser incluída nele.")
                          .arg(nome)
                          .arg(livro)
                          .arg(mesAno(ultimaReferencia), mesAno(referencia)),
                      mtInformation, mbOK);
        return false;
    }
    return true;
}

int TControleLivroMGR::GetUltNumeroPaginaLivro(QObject *owner, int empresa, int livro, int tipo)
{
    return UltimaPagina(ConexaoDoDono(owner), empresa, livro, tipo);
}

void TControleLivroMGR::SetInformacoesLivros(QObject *owner, int empresa, int referencia, int livro, int paginaInicial,
                                             int paginaFinal, int tipo, bool substituir, int referenciaInicial,
                                             bool encerraLivro)
{
    SetInformacoesLivros(ConexaoDoDono(owner), empresa, referencia, livro, paginaInicial, paginaFinal, tipo, substituir,
                         referenciaInicial, encerraLivro);
}

// Records one print, or throws without reaching the insert. The order matters: lock, remove the
// row being replaced, test the period, test the pages, insert.
void TControleLivroMGR::SetInformacoesLivros(Connection &c, int empresa, int referencia, int livro, int paginaInicial,
                                             int paginaFinal, int tipo, bool substituir, int referenciaInicial,
                                             bool encerraLivro)
{
    const QString nome = NomeLivro(tipo);
    if (livro <= 0 || referencia <= 0)
        throw ELivroJaRegistrado(QStringLiteral("Informe o número do %1 e o período impresso.").arg(nome));
    const QVariant agora = Dialect::timestampValue(QDateTime::currentDateTime());
    const int usuario = hostGlobals().WP_CODIGOUSUARIO;
    // A start that is missing or not before the end collapses to the end month, so the stored
    // period never runs backwards.
    const int inicial = referenciaInicial > 0 && referenciaInicial < referencia ? referenciaInicial : referencia;

    // SQLite's transaction holds the write lock from its start; on
    // PostgreSQL another session recording the company's books of this kind
    // waits here until this transaction ends, and then sees its row.
    Transaction tx(c);
    // The key joins company and kind: company 5 with kind 9 gives 89. The factor 16 keeps
    // companies apart as long as kinds stay below 16.
    if (c.kind() == DatabaseKind::PostgreSQL)
        Sql::exec(c, QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"), {TControleLivroMGR::kTravaLivros, empresa * 16 + tipo});
    // Only the row with the same book and the same end month is removed. It has to go before the
    // checks, or the print being replaced would refuse its own replacement; overlap with any other
    // row is still refused.
    if (substituir)
        Sql::exec(c,
                  QStringLiteral("DELETE FROM TLIVRO WHERE BDCODEMP = ? AND BDCODREL = ? AND BDCODLIVRO = ? AND "
                                 "BDREFERENCIA = ?"),
                  {empresa, tipo, livro, referencia});
    const Registro existente = RegistroDoPeriodo(c, empresa, tipo, inicial, referencia);
    if (existente.livro > 0)
        throw ELivroJaRegistrado(textoRegistroExistente(tipo, existente));
    // Pages 0 and 0 mean a book kept without page numbers, and the page test does not apply.
    if (paginaInicial > 0 || paginaFinal > 0) {
        const int ultima = UltimaPagina(c, empresa, livro, tipo);
        // Pages must start after the last one registered in the book: after page 120, a start at
        // 121 passes and 120 is refused. The replaced row is already gone, so its pages do not
        // count.
        if (paginaInicial <= ultima)
            throw ELivroJaRegistrado(QStringLiteral("O %1 número %2 já tem as páginas até a %3 impressas em definitivo: "
                                                    "a impressão das páginas %4 a %5 não pode ser registrada.")
                                         .arg(nome)
                                         .arg(livro)
                                         .arg(ultima)
                                         .arg(paginaInicial)
                                         .arg(std::max(paginaInicial, paginaFinal)));
    }
    // The final page is stored as no lower than the first, so 5 and 0 are saved as 5 and 5 and
    // later page tests see the page as used.
    Sql::exec(c,
              QStringLiteral("INSERT INTO TLIVRO (BDCODEMP, BDCODREL, BDCODLIVRO, BDREFERENCIA, BDREFINICIAL, BDPAGINICIAL, "
                             "BDPAGFINAL, BDENCERRADO, BDDATAIMPRESSAO, BDCODUSU) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {empresa, tipo, livro, referencia, inicial, paginaInicial, std::max(paginaInicial, paginaFinal),
               encerraLivro ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), agora, usuario});
    tx.commit();
}

} // namespace zorv
