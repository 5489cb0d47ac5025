#pragma once
// Fetching a published page over HTTP(S), synchronously.
//
// get() runs its own QEventLoop until the answer, an error or the time
// limit, so it can be called from the interface thread while a progress
// window is up; each call makes its own QNetworkAccessManager, so calls from
// different threads share nothing. Redirects are followed (at most
// kMaxRedirecionamentos, never from https down to http). Only http and https
// addresses are accepted: the address comes from the settings, and a file:
// or other scheme must not turn a fetch into a read of something else.
//
// Every failure raises ENet with one sentence for the user:
//   time limit       "O site não respondeu em N segundos."
//   HTTP status 400+ "O site respondeu com o erro N."
//   anything else    "Não foi possível acessar o site: <Qt's description>."
//   a refused scheme "O endereço do site não é válido: <address>."

#include "platform/rtl/Excecao.h"

#include <QByteArray>
#include <QUrl>

namespace zorv {

class ENet : public EZorvanta {
public:
    using EZorvanta::EZorvanta;
};

class HttpFetch {
public:
    static constexpr int kMaxRedirecionamentos = 5;

    // The body of the final answer. timeoutMs covers the whole exchange,
    // redirects included; <= 0 means the 30-second default.
    static QByteArray get(const QUrl &url, int timeoutMs);

    // The time-limit sentence for a limit in milliseconds (rounded up to whole
    // seconds, at least 1; "1 segundo" in the singular): the message get()
    // raises, for callers and tests.
    static QString mensagemTempoEsgotado(int timeoutMs);
};

} // namespace zorv
