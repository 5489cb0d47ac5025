#pragma once
// The computer's date as the module reads it. Everything that depends on
// "today" (the current reference month, default dates of dialogs) asks here,
// so that a test can fix the day instead of depending on when it runs.

#include <QDate>

#include <optional>

namespace zorv {

// Today: the fixed day when one is set, else the computer's date.
QDate DataAtualQZM();

// Fixes the day DataAtualQZM answers (nullopt: back to the computer's date).
void DefineDataAtualQZM(std::optional<QDate> dia);

// Fixes the day for a scope (tests).
class TRelogioFixo {
public:
    explicit TRelogioFixo(const QDate &dia) { DefineDataAtualQZM(dia); }
    ~TRelogioFixo() { DefineDataAtualQZM(std::nullopt); }
    TRelogioFixo(const TRelogioFixo &) = delete;
    TRelogioFixo &operator=(const TRelogioFixo &) = delete;
};

} // namespace zorv
