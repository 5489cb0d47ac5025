#pragma once
// The root of every error this system raises. The message is a Portuguese
// sentence for the user, kept as a QString; what() gives the same text in
// UTF-8 for code that only knows std::exception. Each layer derives its own
// class so callers can still tell them apart, and a catch of EZorvanta (or
// std::exception) catches them all.

#include <QByteArray>
#include <QString>

#include <exception>

namespace zorv {

class EZorvanta : public std::exception {
public:
    explicit EZorvanta(const QString &message) : m_message(message), m_utf8(message.toUtf8()) {}

    // The UTF-8 text lives as long as the exception object.
    const char *what() const noexcept override { return m_utf8.constData(); }
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace zorv
