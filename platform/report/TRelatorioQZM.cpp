/*
 * Holds a report's engine and band switches, and empties the bands switched off in a definition.
 */
#include "platform/report/TRelatorioQZM.h"

namespace zorv {

TRelatorioQZM::TRelatorioQZM(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FReport"));
}

TRelatorioQZM::~TRelatorioQZM() = default;

void TRelatorioQZM::AplicaFaixas(ReportDefinition &definition) const
{
    // The whole band is replaced, so switching it on again needs a freshly loaded definition.
    if (!FCabecalho.FImprimir)
        definition.pageHeader = ReportBand();
    if (!FRodape.FImprimir)
        definition.pageFooter = ReportBand();
}

} // namespace zorv
