#pragma once
// The company row of the screens that work on one company: "Empresa:", the
// company code edit (kind tcEmpresas, 9 digits) with its search button, and
// the panel that shows the company's name. The row is built inside its own
// frame; the screen places the frame and connects the edit's events.

#include <QMargins>
#include <QString>

class QFrame;
class QLabel;
class QToolButton;
class QWidget;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;

struct BarraEmpresa {
    QFrame *pnEmpresa = nullptr;
    QLabel *lbCODEMP = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODEMP = nullptr;
    QToolButton *spConsultaEmpresa = nullptr;
    QLabel *painelNome = nullptr;   // named `nomePainel`
};

BarraEmpresa criaBarraEmpresa(QWidget *tela, const QString &nomePainel, const QMargins &margens);

} // namespace zorv
