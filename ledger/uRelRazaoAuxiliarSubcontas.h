#pragma once
// TfrRelRazaoAuxiliarSubcontas ("Razão auxiliar das subcontas"): the
// auxiliary ledger of subaccounts of a company's period in one book
// (rgContabilizacao), one block per subaccount account with the entry sides
// that carry subaccount data, an account total and a grand total of debits
// and credits.
//
// The account-range report base gives the company, the period and the book;
// the account range is kept on the screen but the ledger takes every
// subaccount account of the company, and the level group is hidden.
// rgImpCta " Imprimir conta " chooses how accounts print: "Curta" (the
// reduced code), "Longa" (the classification) or "Ambas".
//
// The rows come from TContasPlanosMGR::GetRazaoAuxiliarSubcontas on
// FContasPlanosDAO; the layout is ModeloRazaoAuxiliarSubcontas
// (ledger/RelatorioRazaoSubcontas.h), template "frRelRazaoAuxiliarSubcontas"
// of the product's library.

#include "ledger/uRelatorio_Contas_Zorvanta.h"

namespace zorv {

class TRadioGroup_Padrao_QZM;

class TfrRelRazaoAuxiliarSubcontas : public TfrRelatorio_Contas_Zorvanta {
    Q_OBJECT
public:
    explicit TfrRelRazaoAuxiliarSubcontas(QWidget *parent = nullptr);
    ~TfrRelRazaoAuxiliarSubcontas() override;

    QString getTituloRelatorio() override;
    void spPreviaImpressaoClick(QObject *sender) override;

    TRadioGroup_Padrao_QZM *rgImpCta = nullptr;

protected:
    void FormCreate() override;
};

void uRelRazaoAuxiliarSubcontas_Initialization();
void uRelRazaoAuxiliarSubcontas_Finalization();

} // namespace zorv
