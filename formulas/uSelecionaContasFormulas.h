#pragma once
// TfrSelecionaContasFormulas: "Seleciona contas para o plano de fórmulas".
// Opened by the plan register once a new plan tied to a chart is saved: the
// user ticks accounts of the chart (none ticked at first) and, on
// confirmation, each ticked account becomes a line of the plan (a title
// for a synthetic account, "CONTA(code)" for an analytic one), all in one
// transaction. Created directly from its class; its unit registers nothing.

#include "platform/ui/TfrSelecionaContas.h"

namespace zorv {

class TfrSelecionaContasFormulas : public TfrSelecionaContas {
    Q_OBJECT
public:
    TfrSelecionaContasFormulas(QWidget *owner, int plano, int planoContas);

    // Lines made by the last confirmation.
    int LinhasCriadas() const { return FLinhasCriadas; }

protected:
    void FormShow() override;
    void ProcessoConfirma() override;

private:
    int FLinhasCriadas = 0;
};

// Created directly from the class: the unit registers nothing.
void uSelecionaContasFormulas_Initialization();
void uSelecionaContasFormulas_Finalization();

} // namespace zorv
