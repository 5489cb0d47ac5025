/*
 * Switches off a screen's direct child controls and later restores exactly those, from a list of
 * guarded pointers.
 */
#include "platform/ui/BloqueioConteudo.h"

namespace zorv {

void TBloqueioConteudo::Bloqueia(QWidget *tela)
{
    if (m_bloqueado || !tela)
        return;
    m_bloqueado = true;
    for (QObject *o : tela->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || !w->isEnabledTo(tela))
            continue;
        w->setEnabled(false);
        m_controles.emplace_back(w);
    }
}

void TBloqueioConteudo::Libera()
{
    // The list is taken out first, so the object is already unblocked while the controls react.
    const auto controles = std::move(m_controles);
    m_controles.clear();
    m_bloqueado = false;
    for (const QPointer<QWidget> &w : controles)
        if (w)
            w->setEnabled(true);
}

} // namespace zorv
