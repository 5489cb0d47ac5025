#pragma once
// What every dialog service shares: the standard buttons of the boxes and
// what is done where nothing can be shown (information is logged, anything
// else raises EDialogInTask). The desktop service falls back on these when
// there is no display.

#include "platform/services/Dialogs.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zorv::dialogos {

extern const QString kTitulo;
extern const QString kNaoMostrar;

// "&Sim" -> "Sim"; "&&" stands for one "&".
QString semAcelerador(const QString &caption);
// The buttons of the standard boxes, as the desktop shows them.
std::vector<TBotaoDlg> botoesPadrao(TMsgDlgBotoes botoes);

// log: where information goes (null: the Qt log).
int mensagemSemTela(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes, QStringList *log);
TRespostaDlg perguntaSemTela(const TPerguntaDlg &p, QStringList *log);
[[noreturn]] void arquivoSemTela(const TPedidoArquivo &p);
[[noreturn]] void credenciaisSemTela(const TPedidoCredenciais &p);
void inconsistenciasSemTela(TInconsistencias_QZM &lista, QStringList *log);

} // namespace zorv::dialogos
