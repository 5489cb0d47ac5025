#pragma once
// A window to put controls in, made active so that focus moves as it does
// for a person, with the scripted dialog service installed.

#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace zorv::testing {

class ScriptedDialogsGuard {
public:
    ScriptedDialogsGuard()
    {
        auto s = std::make_unique<ScriptedDialogs>();
        m_scripted = s.get();
        m_previous = setDialogService(std::move(s));
    }
    ~ScriptedDialogsGuard() { setDialogService(std::move(m_previous)); }
    ScriptedDialogs &operator*() const { return *m_scripted; }
    ScriptedDialogs *operator->() const { return m_scripted; }

private:
    ScriptedDialogs *m_scripted = nullptr;
    std::unique_ptr<DialogService> m_previous;
};

// before -> [controls added] -> after, in tab order.
class ControlWindow {
public:
    ControlWindow()
    {
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
        before = add(new QLineEdit);
        before->setObjectName(QStringLiteral("edAntes"));
    }
    template <class W>
    W *add(W *w)
    {
        layout->addWidget(w);
        return w;
    }
    // Adds the closing edit and shows the window active.
    bool show()
    {
        after = add(new QLineEdit);
        after->setObjectName(QStringLiteral("edDepois"));
        window->show();
        QApplication::setActiveWindow(window.get());
        return QTest::qWaitForWindowActive(window.get());
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    QVBoxLayout *layout = nullptr;
    QLineEdit *before = nullptr;
    QLineEdit *after = nullptr;
};

} // namespace zorv::testing
