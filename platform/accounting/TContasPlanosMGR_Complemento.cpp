/*
 * Joins a history text with its complement, both trimmed, taking the complement from the blob
 * whenever that is not blank.
 */
#include "platform/accounting/TContasPlanosMGR.h"

namespace zorv {

QString TContasPlanosMGR::getHistoricoComplemento(const QString &prHistorico, const QString &prComplemento,
                                                  const QString &prComplementoBlob)
{
    const QString historico = prHistorico.trimmed();
    const QString longo = prComplementoBlob.trimmed();
    const QString complemento = longo.isEmpty() ? prComplemento.trimmed() : longo;
    if (historico.isEmpty())
        return complemento;
    if (complemento.isEmpty())
        return historico;
    // A history with an asterisk gives way to the complement: "Pago *" and "NF 12" yield "NF 12".
    if (historico.contains(QLatin1Char('*')))
        return complemento;
    return historico + QLatin1Char(' ') + complemento;
}

} // namespace zorv
