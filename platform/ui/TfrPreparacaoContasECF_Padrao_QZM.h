#pragma once
// The process screen that opens a preparation grid of the tax bookkeeping
// (ECF) for one chart of accounts and one base year: "Plano de contas:"
// edCODPLAPADRAO (kind tcPlanoContas, 6 digits, its name in
// pnDESCPLAPADRAO) and "Ano base:" edAno (a year).
//
// Confirming asks no question. PodeIniciarProcesso refuses a blank chart
// ("Informe o plano de contas."), one the edit does not accept (the edit's
// own message) and a missing year ("Informe o ano base."), putting the focus
// on the field. InicioProcesso fills FListaObj with [0] the chart edit and
// [1] the year edit, by reference: the subclass's FimProcesso opens its
// grid with that array (a subclass adds its own entries after the
// inherited call).

#include "platform/rtl/ListaObj.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"

class QGridLayout;
class QLabel;
class QWidget;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;

class TfrPreparacaoContasECF_Padrao_QZM : public TfrProcesso_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrPreparacaoContasECF_Padrao_QZM(QWidget *parent = nullptr);
    ~TfrPreparacaoContasECF_Padrao_QZM() override;

    // The chart-of-accounts edit every preparation screen opens with: the
    // label "Plano de contas:", a six-digit chart search and its description
    // panel (named nomePainel), laid out on row linha of grade.
    static void MontaEditPlanoContas(QWidget *pai, QGridLayout *grade, int linha, const QString &nomePainel,
                                     QLabel *&prLabel, TEdit_Codigo_Search_ZorvantA *&prEdit, QLabel *&prPainel);

    int CodPlano() const;
    int Ano() const;
    const TListaObj &ListaObj() const { return FListaObj; }

    QLabel *lbCODPLAPADRAO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPLAPADRAO = nullptr;
    QLabel *pnDESCPLAPADRAO = nullptr;
    QLabel *lbAno = nullptr;
    TEdit_Date_Padrao_QZM *edAno = nullptr;

protected:
    bool PodeIniciarProcesso() override;
    bool GetPerguntaConfirmaProcesso() override { return false; }
    void InicioProcesso() override;

    TListaObj FListaObj;
};

} // namespace zorv
