#pragma once
// TBloqueioConteudo: keeps a screen's own controls out of reach while a
// window it owns (a split, a complement, a settlement) is open over it.
//
//     FBloqueio.Bloqueia(this);   // the sub-screen opened
//     ...
//     FBloqueio.Libera();         // it closed
//
// The screen itself is left enabled: the sub-screen is a window owned by
// it, and disabling the owner would disable the sub-screen with it. Only
// the direct child widgets that are not windows and were enabled are
// switched off, and exactly those are switched on again, so a control that
// was already off stays off.

#include <QPointer>
#include <QWidget>

#include <vector>

namespace zorv {

class TBloqueioConteudo {
public:
    // Disables the screen's controls; a second call while blocked does
    // nothing (the first one's list is kept).
    void Bloqueia(QWidget *tela);
    // Enables again what Bloqueia disabled (controls deleted meanwhile are
    // skipped).
    void Libera();
    bool Bloqueado() const { return m_bloqueado; }

private:
    bool m_bloqueado = false;
    std::vector<QPointer<QWidget>> m_controles;
};

} // namespace zorv
