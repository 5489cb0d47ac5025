// The copy of one stored entry under a new key.

#include "platform/accounting/TLancamentoMGR.h"

#include "platform/services/Dialogs.h"

namespace zorv {

qint64 TLancamentoMGR::copiaLancamento(QObject *owner, int prEmpresaOrigem, int prEmpresaDestino, qint64 prChave,
                                       bool prMostrarMensagem)
{
    Q_UNUSED(owner);
    if (prEmpresaOrigem <= 0 || prEmpresaDestino <= 0 || prChave <= 0)
        return 0;
    std::optional<Lancamento> l = Ler(prEmpresaOrigem, prChave);
    if (!l)
        return 0;
    l->empresa = prEmpresaDestino;
    l->chave = 0;
    // The copy starts its own life: a SPED transaction groups entries that
    // were typed together, and the original's stays with it.
    l->transacao = 0;
    // Nor is the copy reconciled: its marks are the original's, set when
    // that entry was matched against a statement.
    l->conciliadoDebito = false;
    l->conciliadoCredito = false;
    if (prEmpresaDestino != prEmpresaOrigem) {
        // The destination's own plans, not the origin's.
        l->plano = 0;
        l->planoHistorico = 0;
        for (RateioCentroCusto &r : l->rateios)
            r.centro = 0;
    }
    try {
        return Lancar(*l);
    } catch (const ELancamento &e) {
        if (!prMostrarMensagem)
            throw;
        DlgWarOk(e.mensagem());
        return 0;
    }
}

} // namespace zorv
