#pragma once
// The grid of a preparation of the tax bookkeeping (ECF): a query screen
// that keeps the chart of accounts (FCodPlanoEmp) and the base year (FAno)
// its opener hands over, with the tool buttons spAtualizaConfOnline,
// spConsultaDiferenca and spCancelar.
//
// SetListaObj reads [0] the chart and [1] the year, each either the
// opener's edit (a code edit, a date or year edit, a number edit) or a plain
// integer. Without a chart or a year the grid has nothing to prepare: the
// screen says "Plano de contas e ano base não informados." and its two
// actions stay disabled (the user closes it).

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

class QToolButton;

namespace zorv {

class TfrConfiguraPreparacaoContasECF_Padrao_QZM : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConfiguraPreparacaoContasECF_Padrao_QZM(QWidget *parent = nullptr);
    ~TfrConfiguraPreparacaoContasECF_Padrao_QZM() override;

    void SetListaObj(const TListaObj &lista) override;

    int CodPlanoEmp() const { return FCodPlanoEmp; }
    int Ano() const { return FAno; }

    virtual void spAtualizaConfOnlineClick() {}
    virtual void spConsultaDiferencaClick() {}
    virtual void spCancelarClick();

    // The integer a parameter slot holds: a boxed integer, or the value of
    // an edit (a code, a year, a date's year, a number); 0 when none.
    static int ValorDoParametro(const TListaObj &lista, int i, bool ano);

    QToolButton *spAtualizaConfOnline = nullptr;
    QToolButton *spConsultaDiferenca = nullptr;
    QToolButton *spCancelar = nullptr;

protected:
    int FCodPlanoEmp = 0;
    int FAno = 0;
};

} // namespace zorv
