/*
 * Registers the volumes of a definitively printed journal and decides beforehand whether the
 * register accepts them. Dates are reduced to yyyymm months, and a refusal travels as message
 * text, empty when the print may go ahead. A caller can ask for the next number and the refusal
 * reason first, but the recording step asks again under the company's lock, because another
 * session may have registered a book in between.
 */
#include "platform/accounting/TControleLivroDiario.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"

#include <QDateTime>

namespace zorv {

namespace {

// 15 March 2024 gives 202403, so months compare in date order as plain integers; an invalid date
// gives 0.
int livroDiarioReferencia(const QDate &d) { return d.isValid() ? d.year() * 100 + d.month() : 0; }

QString livroDiarioMesAno(int r)
{
    return QStringLiteral("%1/%2").arg(r % 100, 2, 10, QLatin1Char('0')).arg(r / 100);
}

} // namespace

int TControleLivroDiario::ProximoLivro(Connection &c, int empresa, int tipo)
{
    const int ultimo = TControleLivroMGR::UltimoLivro(c, empresa, tipo);
    return ultimo > 0 ? ultimo + 1 : 0;
}

QString TControleLivroDiario::MotivoRecusa(Connection &c, int empresa, int tipo, int livro, const QDate &inicio,
                                           const QDate &fim)
{
    if (livro <= 0)
        return QStringLiteral("Informe o número do livro diário.");
    const int ultimo = TControleLivroMGR::UltimoLivro(c, empresa, tipo);
    // Only numbers up to the highest registered are refused; a number that skips ahead passes.
    if (livro <= ultimo)
        return QStringLiteral("O livro diário número %1 já está registrado: o próximo livro desta empresa é o número %2.")
            .arg(livro)
            .arg(ultimo + 1);
    // An invalid start date becomes 0, which RegistroDoPeriodo replaces with the end month.
    const TControleLivroMGR::Registro r = TControleLivroMGR::RegistroDoPeriodo(
        c, empresa, tipo, livroDiarioReferencia(inicio), livroDiarioReferencia(fim));
    if (r.livro > 0) {
        const QString periodo = r.referenciaInicial > 0 && r.referenciaInicial != r.referencia
                                    ? livroDiarioMesAno(r.referenciaInicial) + QStringLiteral(" a ") +
                                          livroDiarioMesAno(r.referencia)
                                    : livroDiarioMesAno(r.referencia);
        return QStringLiteral("O período de %1 já foi impresso em definitivo no livro diário número %2 (páginas %3 a %4) "
                              "e não pode ser impresso em definitivo novamente.")
            .arg(periodo)
            .arg(r.livro)
            .arg(r.paginaInicial)
            .arg(r.paginaFinal);
    }
    return QString();
}

void TControleLivroDiario::RegistraVolumes(Connection &c, int empresa, int tipo, const QList<Volume> &volumes)
{
    if (volumes.isEmpty())
        return;
    Transaction tx(c);
    // The lock lasts until the transaction ends and must come before the check below. Company 5
    // with kind 2 locks key 82, so other kinds do not wait for it.
    if (c.kind() == DatabaseKind::PostgreSQL)
        Sql::exec(c, QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"),
                  {TControleLivroMGR::kTravaLivros, empresa * 16 + tipo});
    // The check runs once, before any insert, over the whole span and the first number only.
    // Volumes that split one month therefore do not refuse each other, but their numbers must run
    // upward from the first.
    const QString motivo =
        MotivoRecusa(c, empresa, tipo, volumes.front().livro, volumes.front().inicio, volumes.back().fim);
    if (!motivo.isEmpty())
        throw ELivroJaRegistrado(motivo);
    const QVariant agora = Dialect::timestampValue(QDateTime::currentDateTime());
    const int usuario = hostGlobals().WP_CODIGOUSUARIO;
    // BDREFERENCIA holds the volume's last month and BDREFINICIAL its first; each volume goes in
    // already closed.
    for (const Volume &v : volumes) {
        const int ini = livroDiarioReferencia(v.inicio), fim = livroDiarioReferencia(v.fim);
        Sql::exec(c,
                  QStringLiteral("INSERT INTO TLIVRO (BDCODEMP, BDCODREL, BDCODLIVRO, BDREFERENCIA, BDREFINICIAL, "
                                 "BDPAGINICIAL, BDPAGFINAL, BDCONTABILIZACAO, BDENCERRADO, BDDATAIMPRESSAO, BDCODUSU) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'TRUE', ?, ?)"),
                  {empresa, tipo, v.livro, fim, ini, v.paginaInicial, v.paginaFinal,
                   tipo == kLivroDiarioSocietario ? 2 : 1, agora, usuario});
    }
    tx.commit();
}

} // namespace zorv
