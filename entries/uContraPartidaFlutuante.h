#pragma once
// TfrContraPartidaFlutuante ("Contra partida flutuante"): the small dialog in
// which the user names the account that the entry screen fills in as the
// debit or the credit of each new entry (a bank or cash account typed
// against many entries). Its only output is the entry screen's
// wContaFlutuante: confirming sets it to the account typed (0 when the edit
// is empty), cancelling sets it to 0. With any other owner it changes
// nothing.
//
// The entry screen creates it directly with itself as owner (F2 in the
// company or key field, the toolbar button); the account is looked up in the
// chart of the entry screen's company.

#include "platform/ui/TfrDadosComplementaresPadrao.h"

#include <QPointer>

class QLabel;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TEdit_String_Padrao;
class TfrLancamento;

class TfrContraPartidaFlutuante : public TfrDadosComplementaresPadrao {
    Q_OBJECT
public:
    explicit TfrContraPartidaFlutuante(QWidget *parent = nullptr);
    ~TfrContraPartidaFlutuante() override;

    void spConfirmarClick() override;
    void spCancelarClick() override;
    // Entering the batch edit sends the focus back to the account, so that
    // the tab order cycles on the account.
    void edLOTEEnter();

    QLabel *lbContaFlutuante = nullptr;
    TEdit_Codigo_Search_ZorvantA *edContaFlutuante = nullptr;
    QLabel *pnContaFlutuante = nullptr;
    QToolButton *spConsultaConta = nullptr;
    TEdit_String_Padrao *edLOTE = nullptr;

protected:
    // An account typed must be an analytic account of the company's chart.
    bool ExecutarProcesso() override;

private:
    TfrLancamento *tela() const;
};

// Unit registration (the module's unit table calls these).
void uContraPartidaFlutuante_Initialization();
void uContraPartidaFlutuante_Finalization();

} // namespace zorv
