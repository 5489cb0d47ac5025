#pragma once
// How GoogleTest prints the Qt values our assertions compare, so a failure
// shows the text instead of bytes.

#include <QString>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
