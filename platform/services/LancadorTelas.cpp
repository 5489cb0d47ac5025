/*
 * Holds one process-wide pointer to a screen launcher and passes requests to open a screen on to
 * it, warning the user when none is set.
 */
#include "platform/services/LancadorTelas.h"

#include "platform/services/Dialogs.h"

namespace zorv {

namespace {
TLancadorTelas *&atual()
{
    static TLancadorTelas *lancador = nullptr;
    return lancador;
}
} // namespace

TLancadorTelas::~TLancadorTelas() = default;

void setLancadorTelas(TLancadorTelas *lancador) { atual() = lancador; }

TLancadorTelas *lancadorTelas() { return atual(); }

QObject *AbreTelaPorNome(const QString &className, QObject *owner, const TListaObj &params,
                         TLancadorTelas::AoFechar aoFechar)
{
    if (!atual()) {
        // Under TaskDialogs a warning raises EDialogInTask, so there the null return below is not
        // reached.
        DlgWarOk(QStringLiteral("A tela ~%1~ não pode ser aberta aqui.").arg(className));
        return nullptr;
    }
    return atual()->abre(className, owner, params, std::move(aoFechar));
}

} // namespace zorv
