#pragma once
// Simulated key presses of the framework: a screen that hands a value to
// another screen's edit and wants that edit to act as if the user had
// typed it and pressed Enter there.

class QWidget;

namespace zorv {

// Gives the edit's window and the edit the focus and sends it an Enter
// (press and release), so its own Enter handling runs.
void ApertarEnter(QWidget *edit);

} // namespace zorv
