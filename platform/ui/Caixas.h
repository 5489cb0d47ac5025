#pragma once
// The option tick boxes of the screens.

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLayout;
class QString;
class QWidget;

namespace zorv {

// A tick box named nome (the name the screen and its settings know it by),
// as wide as its caption: a click beside the text does not tick it, so the
// box must not stretch into empty space that looks clickable. Added to
// layout when one is given.
QCheckBox *novaCaixa(QWidget *parent, const char *nome, const QString &caption, QLayout *layout = nullptr);

// The sunken panel beside a code edit that shows the name of what it found,
// named nome, taking the width left on its row.
QLabel *novoPainelNome(QWidget *parent, const char *nome);

// The box exists and is ticked (an option a screen may not have built).
bool marcado(const QAbstractButton *c);

} // namespace zorv
