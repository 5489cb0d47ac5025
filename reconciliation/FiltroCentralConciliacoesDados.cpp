#include "reconciliation/FiltroCentralConciliacoesDados.h"

#include "platform/rtl/Documentos.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>
#include <QStringList>

namespace zorv {

namespace {
constexpr int kDigitosRaizCNPJ = 8;
} // namespace

QString RaizCNPJ(const QString &documento)
{
    const QString digitos = fSohNumeros(documento);
    return digitos.size() >= kDigitosRaizCNPJ ? digitos.left(kDigitosRaizCNPJ) : QString();
}

QString ParticipantesMesmaRaizCNPJ(Connection &c, int participante)
{
    if (participante <= 0)
        return QString();
    const QString raiz = RaizCNPJ(
        Sql::scalar(c, QStringLiteral("SELECT BDCGCTER FROM TTERCEIRO WHERE BDCODTER = ?"), {participante}).toString());
    if (raiz.isEmpty())
        return QString::number(participante);

    // The punctuation may be anything, so the database only narrows the
    // rows down: the root's digits in order, anything between them
    // ("%1%2%3%4%5%6%7%8%"); the root itself is compared here, on the digits.
    QString padrao = QStringLiteral("%");
    for (const QChar ch : raiz) {
        padrao.append(ch);
        padrao.append(QLatin1Char('%'));
    }
    QStringList codigos;
    QSqlQuery q = Sql::query(
        c, QStringLiteral("SELECT BDCODTER, BDCGCTER FROM TTERCEIRO WHERE BDCGCTER LIKE ? ORDER BY BDCODTER"), {padrao});
    while (q.next())
        if (RaizCNPJ(q.value(1).toString()) == raiz)
            codigos << QString::number(q.value(0).toInt());
    if (codigos.isEmpty())
        codigos << QString::number(participante);
    return codigos.join(QLatin1Char(','));
}

} // namespace zorv
