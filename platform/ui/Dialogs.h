#pragma once
// The dialog service of the desktop. The service itself, the functions the
// screens call (MessageDlgQZM, DlgWarOk, ...) and the implementations of the
// tests and of background tasks are in platform/services/Dialogs.h, where
// the core reaches them without a screen.

#include "platform/services/Dialogs.h"

namespace zorv {

// Boxes, pickers and prompts on the desktop. Without a display (the
// "offscreen" and "minimal" platforms) nobody could answer, so unless
// mesmoSemTela is set it behaves as TaskDialogs does instead of waiting for
// ever: information is written to the log, everything else raises.
class DesktopDialogs : public DialogService {
public:
    explicit DesktopDialogs(bool mesmoSemTela = false);
    int message(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes) override;
    TRespostaDlg choose(const TPerguntaDlg &pergunta) override;
    QString pickFile(const TPedidoArquivo &pedido) override;
    std::optional<TCredenciais> credentials(const TPedidoCredenciais &pedido) override;
    void showInconsistencies(TInconsistencias_QZM &lista) override;
    int taskDialog(const TTaskDialog &dialogo) override;

private:
    bool semTela() const;
    bool m_mesmoSemTela;
};


// Makes the desktop services (dialogs, the inconsistency window, the
// launcher) the defaults of the process; the host and the screen tests call
// it once at start. Idempotent.
void InstalaServicosDesktop();

} // namespace zorv
