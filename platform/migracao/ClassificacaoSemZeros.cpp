/*
 * Reduces an account classification to a key without zero padding, and offers the same routine to
 * callers that go through the stored procedure registry.
 */
#include "platform/migracao/ClassificacaoSemZeros.h"

#include "platform/db/StoredProcedures.h"
#include "platform/rtl/Excecao.h"

#include <QStringList>

namespace zorv {

QString ClassificacaoSemZeros(const QString &classificacao)
{
    const QStringList segmentos = classificacao.split(QLatin1Char('.'));
    QStringList saida;
    saida.reserve(segmentos.size());
    for (const QString &s : segmentos) {
        const QString t = s.trimmed();
        qsizetype i = 0;
        while (i < t.size() && t.at(i) == QLatin1Char('0'))
            ++i;
        // An empty segment and one made only of zeros both end with i at the size; the isEmpty
        // test separates them, so "000" gives "0" and "" stays empty.
        if (i == t.size() && !t.isEmpty())
            saida << QStringLiteral("0");
        else
            saida << t.mid(i);
    }
    return saida.join(QLatin1Char('.'));
}

const QString &NomeSpClassificacaoSemZeros()
{
    static const QString n = QStringLiteral("SP_GET_CLASSIFICACAO_SEM_ZEROS");
    return n;
}

void RegistraSpClassificacaoSemZeros()
{
    if (StoredProcedures::isRegistered(NomeSpClassificacaoSemZeros()))
        return;
    // The check above and the registration are separate steps, so another thread can register in
    // between.
    try {
        StoredProcedures::registerProcedure(NomeSpClassificacaoSemZeros(), [](Connection &, const QVariantList &args) {
            // A call without arguments is treated like a null argument.
            const QString c = args.isEmpty() || args.first().isNull() ? QString() : args.first().toString();
            return ResultRows::single(QStringLiteral("CTALONNIVEL1"), ClassificacaoSemZeros(c));
        });
    } catch (const EDatabase &) {
        // Registered meanwhile by another thread: the same routine.
        if (!StoredProcedures::isRegistered(NomeSpClassificacaoSemZeros()))
            throw;
    }
}

} // namespace zorv
