#pragma once
// Who wrote an entry and when, as the entry tables keep it (user code,
// date in the dialect's form, "HH:mm:ss").

#include <QString>
#include <QVariant>

namespace zorv {

struct Carimbo {
    int usuario = 0;
    QVariant data;
    QString hora;

    // The session's user, now.
    static Carimbo agora();
};

} // namespace zorv
