#pragma once
// TUtilForms_QZM: the screens the user has open. In the host they live in
// the main window's document area; elsewhere (tests, a screen opened by a
// task) each is a window of its own. Either way ChildrenForms lists them,
// in the order they were opened as far as the windowing system tells.

#include <QList>
#include <QString>

class QWidget;

namespace zorv {

class TfrSimples_QZM;

class TUtilForms_QZM {
public:
    // Every screen shown at this moment (hidden ones, such as a report
    // screen built only to print, are not open).
    static QList<TfrSimples_QZM *> ChildrenForms();
    // The first open screen of that class (the name without namespace, as
    // screens are registered); null when none is open.
    static TfrSimples_QZM *FindChildForm(const QString &className);
    // The registered name of a screen's class: "TfrRelBalancete".
    static QString NomeClasse(const QWidget *screen);
};

} // namespace zorv
