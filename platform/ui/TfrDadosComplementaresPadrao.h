#pragma once
// A small dialog screen that gathers complementary data for the screen that
// opened it (the entry screen's complements, a floating counterpart, a
// partner's posting accounts). It is shown without waiting, like every
// launched screen; the opener learns the outcome when it closes (its
// after-close callback reads ModalResult).
//
// Layout: pnCadastro_Padrao with the subclass's controls (built in its
// constructor), and below it the buttons spConfirmar and spCancelar.
//
// Confirming (spConfirmarClick, Page Down):
//   ExecutarProcesso (virtual; the validation) false: the dialog stays open;
//   then ProcessoConfirma (virtual; stores the data), ModalResult becomes
//   mrOk and the dialog closes from the event loop, so the code of a
//   subclass's handler after the inherited call still runs on a live dialog.
// Cancelling (spCancelarClick, Esc, closing the window): ModalResult stays
// (or becomes) mrCancel and the dialog closes.
// On show the inner panel is enabled and its first control takes the focus.
// Enter moves to the next control when the focused control does not use it.

#include "platform/ui/TfrSimples_QZM.h"

class QFrame;
class QToolButton;

namespace zorv {

class Toolbar;

class TfrDadosComplementaresPadrao : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TfrDadosComplementaresPadrao(QWidget *parent = nullptr);
    ~TfrDadosComplementaresPadrao() override;

    virtual void spConfirmarClick();
    virtual void spCancelarClick();

    // mrOk after a confirmation, mrCancel otherwise (Dialogs.h values).
    int ModalResult() const { return m_resultado; }

    QFrame *pnCadastro_Padrao = nullptr;
    Toolbar *tlbDadosComplementares = nullptr;
    QToolButton *spConfirmar = nullptr;
    QToolButton *spCancelar = nullptr;

protected:
    // The validation of the confirmation: false keeps the dialog open (it
    // has told the user why).
    virtual bool ExecutarProcesso() { return true; }
    // Stores what was confirmed.
    virtual void ProcessoConfirma() {}

    void FormShow() override;
    void FormKeyDown(QKeyEvent *event) override;

private:
    void fechaDepois();

    int m_resultado;
    bool m_fechando = false;
};

} // namespace zorv
