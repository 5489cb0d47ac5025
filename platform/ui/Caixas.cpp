/*
 * Builds the tick boxes and name panels of the screens and reads whether a box is ticked.
 */
#include "platform/ui/Caixas.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>

namespace zorv {

QCheckBox *novaCaixa(QWidget *parent, const char *nome, const QString &caption, QLayout *layout)
{
    auto *c = new QCheckBox(caption, parent);
    // Read as Latin-1, so nome should stay plain ASCII.
    c->setObjectName(QString::fromLatin1(nome));
    c->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    if (layout)
        layout->addWidget(c);
    return c;
}

// A null pointer counts as not ticked.
bool marcado(const QAbstractButton *c) { return c && c->isChecked(); }

QLabel *novoPainelNome(QWidget *parent, const char *nome)
{
    auto *p = new QLabel(parent);
    p->setObjectName(QString::fromLatin1(nome));
    p->setFrameShape(QFrame::StyledPanel);
    p->setFrameShadow(QFrame::Sunken);
    p->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return p;
}

} // namespace zorv
