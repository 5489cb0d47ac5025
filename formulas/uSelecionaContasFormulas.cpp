/*
 * Specialises the account selection dialog for formula plans: it opens with the ticks cleared and,
 * on confirmation, passes the ticked classifications to TFormulaMGR and keeps the number it
 * returns.
 */
#include "formulas/uSelecionaContasFormulas.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TFormulaMGR.h"

namespace zorv {

TfrSelecionaContasFormulas::TfrSelecionaContasFormulas(QWidget *owner, int plano, int planoContas)
    : TfrSelecionaContas(owner, plano, planoContas)
{
    setObjectName(QStringLiteral("frSelecionaContasFormulas"));
    setWindowTitle(QStringLiteral("Seleciona contas para o plano de fórmulas"));
}

void TfrSelecionaContasFormulas::FormShow()
{
    TfrSelecionaContas::FormShow();
    // Must follow the base FormShow, so that ticks set during that step are cleared too.
    MarcaTodos(false);
}

void TfrSelecionaContasFormulas::ProcessoConfirma()
{
    TfrSelecionaContas::ProcessoConfirma();
    const QStringList marcadas = ClassificacoesMarcadas();
    // With nothing ticked the count is reset to 0 and the manager is not called.
    FLinhasCriadas = marcadas.isEmpty()
                         ? 0
                         : TFormulaMGR::AdicionaContasDoPlano(ConexaoDoDono(this), FCodigo, FPlanoContas, marcadas);
}

void uSelecionaContasFormulas_Initialization() {}
void uSelecionaContasFormulas_Finalization() {}

} // namespace zorv
