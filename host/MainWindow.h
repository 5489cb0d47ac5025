#pragma once

#include <QMainWindow>

class QMdiArea;

namespace zorv {

// The host's main window: one menu per group of registered screens; a choice
// opens the screen by its class name inside the window.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    // Opens a registered screen by class name; false (with a message) if it
    // cannot be created.
    bool openScreen(const QString &className);
    void rebuildMenus();

private:
    QMdiArea *m_area = nullptr;
};

} // namespace zorv
