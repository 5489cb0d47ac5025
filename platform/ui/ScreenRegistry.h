#pragma once
// How the class registry creates a widget with an owner (see
// platform/rtl/ClassRegistry.h, RegisterClass). A widget can only be
// parented by a widget; with any other owner it lives as a top-level window
// that goes with its owner. Declared at global scope, beside QWidget, so
// the registry's template finds it for every widget class.

#include "platform/rtl/ClassRegistry.h"

#include <QWidget>

template <class T> QObject *zorvCriaWidget(QObject *owner, const QWidget *)
{
    QWidget *parentWidget = qobject_cast<QWidget *>(owner);
    T *w = new T(parentWidget);
    if (owner && !parentWidget)
        QObject::connect(owner, &QObject::destroyed, w, [w] { delete w; });
    return w;
}
