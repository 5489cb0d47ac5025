/*
 * Fetches one page with a blocking GET built on asynchronous Qt networking. Each hop sends a
 * request and spins a local event loop until the reply finishes or the timer fires, then tests the
 * outcome in a fixed order: time limit, size, HTTP status, transport error, redirect. A redirect
 * that passes the address check becomes the next hop, and any other answer that gets through ends
 * the loop with its body. One timer and one network manager serve all the hops of a call.
 */
#include "platform/net/HttpFetch.h"

#include "platform/rtl/TextMarkers.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace zorv {

namespace {

constexpr int kHttpFetchTempoPadraoMs = 30000;
// A published page is far smaller; more than this is not the page asked for.
constexpr qint64 kHttpFetchMaxCorpo = 32 * 1024 * 1024;

bool httpFetchEsquemaAceito(const QUrl &url)
{
    const QString esquema = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (esquema == QLatin1String("http") || esquema == QLatin1String("https"));
}

} // namespace

QString HttpFetch::mensagemTempoEsgotado(int timeoutMs)
{
    // Rounds up, so 1001 ms reads as 2 segundos and 200 ms as 1. The default matches the one get()
    // applies, so the text names the limit really used.
    const int segundos = timeoutMs <= 0 ? kHttpFetchTempoPadraoMs / 1000 : std::max(1, (timeoutMs + 999) / 1000);
    if (segundos == 1)
        return QStringLiteral("O site não respondeu em 1 segundo.");
    return QStringLiteral("O site não respondeu em %1 segundos.").arg(segundos);
}

QByteArray HttpFetch::get(const QUrl &url, int timeoutMs)
{
    if (timeoutMs <= 0)
        timeoutMs = kHttpFetchTempoPadraoMs;
    if (!httpFetchEsquemaAceito(url))
        throw ENet(
            QStringLiteral("O endereço do site não é válido: %1.").arg(removeMarkers(url.toDisplayString())));

    // Redirects are followed here rather than by Qt, so that each hop's
    // address is checked against the same rules as the first.
    QNetworkAccessManager rede;
    rede.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // The unique_ptr below owns each reply, so the manager must not delete it as well.
    rede.setAutoDeleteReplies(false);

    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    bool esgotou = false;
    QObject::connect(&limite, &QTimer::timeout, &laco, [&] {
        esgotou = true;
        laco.quit();
    });
    // Started once, outside the loop, so a chain of redirects shares one limit instead of renewing
    // it per hop.
    limite.start(timeoutMs);

    QUrl atual = url;
    for (int salto = 0;; ++salto) {
        if (esgotou)
            throw ENet(mensagemTempoEsgotado(timeoutMs));
        QNetworkRequest pedido(atual);
        pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        pedido.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("ZorvantaContabil"));
        std::unique_ptr<QNetworkReply> resposta(rede.get(pedido));
        QObject::connect(resposta.get(), &QNetworkReply::finished, &laco, &QEventLoop::quit);
        bool grandeDemais = false;
        QNetworkReply *r = resposta.get();
        QObject::connect(r, &QNetworkReply::downloadProgress, &laco, [&grandeDemais, r](qint64 recebidos, qint64) {
            if (recebidos > kHttpFetchMaxCorpo && !grandeDemais) {
                grandeDemais = true;
                // abort() makes the reply finish, which ends the wait. The flag is what later
                // tells this case apart from a real network error.
                r->abort();
            }
        });
        // A reply that has already finished would not emit finished again, and the loop would then
        // sit until the time limit. User input stays queued while waiting.
        if (!resposta->isFinished())
            laco.exec(QEventLoop::ExcludeUserInputEvents);

        if (esgotou || !resposta->isFinished()) {
            resposta->abort();
            throw ENet(mensagemTempoEsgotado(timeoutMs));
        }

        if (grandeDemais)
            throw ENet(QStringLiteral("Não foi possível acessar o site: a página é grande demais."));
        const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Tested before error(), because Qt also reports 4xx and 5xx as errors and the number
        // would be lost. Without an HTTP answer the status is 0 and the error test below handles
        // it.
        if (status >= 400)
            throw ENet(QStringLiteral("O site respondeu com o erro %1.").arg(status));
        if (resposta->error() != QNetworkReply::NoError)
            throw ENet(QStringLiteral("Não foi possível acessar o site: %1.")
                           .arg(removeMarkers(resposta->errorString())));

        if (status >= 300 && status < 400) {
            const QUrl destino = resposta->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            if (destino.isEmpty())
                throw ENet(QStringLiteral("Não foi possível acessar o site: resposta %1 sem endereço de destino.")
                               .arg(status));
            // salto counts the redirects already followed: five are followed and the sixth raises.
            if (salto >= kMaxRedirecionamentos)
                throw ENet(QStringLiteral("Não foi possível acessar o site: redirecionamentos demais."));
            const QUrl proximo = atual.resolved(destino);
            if (!httpFetchEsquemaAceito(proximo)
                || (atual.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
                    && proximo.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0))
                throw ENet(QStringLiteral("Não foi possível acessar o site: redirecionado para um endereço não "
                                          "aceito (%1).")
                               .arg(removeMarkers(proximo.toDisplayString())));
            atual = proximo;
            continue;
        }
        return resposta->readAll();
    }
}

} // namespace zorv
