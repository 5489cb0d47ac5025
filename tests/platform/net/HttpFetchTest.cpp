// Fetching pages against a local server: answers, HTTP errors, a server that
// never answers, redirects and addresses that must not be fetched.
#include "platform/net/HttpFetch.h"

#include "tests/support/ServidorHttpTeste.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using zorv::ENet;
using zorv::HttpFetch;
using zorv::test::ServidorHttpTeste;

namespace {

// The message of the ENet a fetch raises; fails the test when none is raised.
QString httpFetchTestErro(const QUrl &url, int timeoutMs)
{
    try {
        // A fetch that returns instead of raising puts its body in the failure message, so the log
        // shows what was wrongly accepted. Only ENet is caught below; any other exception type
        // leaves the helper and reaches gtest.
        const QByteArray corpo = HttpFetch::get(url, timeoutMs);
        ADD_FAILURE() << "no error for " << url.toString().toStdString() << ", body: " << corpo.toStdString();
    } catch (const ENet &e) {
        return e.message();
    }
    // Reached only after ADD_FAILURE, which records the failure without leaving the function. The
    // empty text then also fails the callers' comparisons with a real message.
    return QString();
}

} // namespace

TEST(HttpFetchTest, ReturnsTheBodyAsSent)
{
    ServidorHttpTeste servidor;
    // The three NUL bytes sit before "fim", so a body cut at the first NUL, as a C string would
    // be, no longer compares equal. The ç checks that the UTF-8 bytes arrive unconverted.
    const QByteArray corpo = QStringLiteral("<p>Taxa de março: 0,5500%</p>\n").toUtf8() + QByteArray(3, '\0') + "fim";
    servidor.defineCorpo(QStringLiteral("/pagina"), corpo);
    ServidorHttpTeste::Resposta lenta = ServidorHttpTeste::Resposta::com(200, "depois");
    lenta.atrasoMs = 50;
    servidor.define(QStringLiteral("/lenta"), lenta);

    EXPECT_EQ(HttpFetch::get(servidor.url(QStringLiteral("/pagina")), 5000), corpo);
    // An answer that takes a while within the limit is waited for.
    EXPECT_EQ(HttpFetch::get(servidor.url(QStringLiteral("/lenta")), 5000), QByteArray("depois"));
    // The exact list also fixes the order and shows that each fetch made a single request: a
    // repeated one would add an entry.
    EXPECT_EQ(servidor.pedidos(), (QStringList{QStringLiteral("/pagina"), QStringLiteral("/lenta")}));
}

TEST(HttpFetchTest, FailuresGiveOneSentenceEach)
{
    ServidorHttpTeste servidor;
    servidor.defineStatus(QStringLiteral("/falha"), 500);
    servidor.defineStatus(QStringLiteral("/indisponivel"), 503);
    ServidorHttpTeste::Resposta muda;
    muda.semResposta = true;
    servidor.define(QStringLiteral("/muda"), muda);

    struct Caso {
        const char *caminho;
        int limiteMs;
        QString mensagem;
    };
    // The first path is never defined on the server, so it gets the 404. The last case waits just
    // 300 ms, and the message must then say 1 second, in the singular, not 0.
    const Caso casos[] = {
        {"/nao-existe", 5000, QStringLiteral("O site respondeu com o erro 404.")},
        {"/falha", 5000, QStringLiteral("O site respondeu com o erro 500.")},
        {"/indisponivel", 5000, QStringLiteral("O site respondeu com o erro 503.")},
        {"/muda", 300, QStringLiteral("O site não respondeu em 1 segundo.")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(httpFetchTestErro(servidor.url(QString::fromLatin1(c.caminho)), c.limiteMs), c.mensagem)
            << c.caminho;

    // Whole seconds pass unchanged, 30000 ms giving 30, while 2500 ms is shown as 3, not cut down
    // to 2.
    EXPECT_EQ(HttpFetch::mensagemTempoEsgotado(30000), QStringLiteral("O site não respondeu em 30 segundos."));
    EXPECT_EQ(HttpFetch::mensagemTempoEsgotado(2500), QStringLiteral("O site não respondeu em 3 segundos."));
}

TEST(HttpFetchTest, ANoOneListeningAddressTellsQtsReason)
{
    quint16 porta = 0;
    {
        // Listening on port 0 lets the system pick a free port. The number is read while the
        // server still listens, and the end of the block destroys the server, so the fetch below
        // finds a port that was just released.
        QTcpServer fechado;
        ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost, 0));
        porta = fechado.serverPort();
    }
    const QString msg = httpFetchTestErro(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(porta)), 5000);
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Não foi possível acessar o site: "))) << msg.toStdString();
    EXPECT_TRUE(msg.endsWith(QLatin1Char('.'))) << msg.toStdString();
    // An empty reason would give exactly the prefix plus the full stop, which passes both checks
    // above; only a strictly longer message proves there is text between them.
    EXPECT_GT(msg.size(), QStringLiteral("Não foi possível acessar o site: .").size()) << "Qt's reason is missing";
}

TEST(HttpFetchTest, FollowsUpToFiveRedirects)
{
    ServidorHttpTeste servidor;
    servidor.defineCorpo(QStringLiteral("/destino"), "chegou");
    // A relative and an absolute target.
    servidor.redireciona(QStringLiteral("/relativo"), "/destino");
    // The server's own url() supplies scheme, host and port, so this target is complete, unlike
    // the bare path above. The statuses vary too: 301 here and 307 for /r1.
    servidor.redireciona(QStringLiteral("/absoluto"), servidor.url(QStringLiteral("/destino")).toEncoded(), 301);
    // /r5 -> /r4 -> ... -> /r1 -> /destino: five hops; /r6 is one too many.
    servidor.redireciona(QStringLiteral("/r1"), "/destino", 307);
    // Each step points to the one before it, from /r2 -> /r1 up to /r6 -> /r5. Starting at /r6
    // therefore takes six redirects to reach /destino.
    for (int i = 2; i <= 6; ++i)
        servidor.redireciona(QStringLiteral("/r%1").arg(i), QStringLiteral("/r%1").arg(i - 1).toLatin1());

    EXPECT_EQ(HttpFetch::get(servidor.url(QStringLiteral("/relativo")), 5000), QByteArray("chegou"));
    EXPECT_EQ(HttpFetch::get(servidor.url(QStringLiteral("/absoluto")), 5000), QByteArray("chegou"));
    EXPECT_EQ(HttpFetch::get(servidor.url(QStringLiteral("/r5")), 5000), QByteArray("chegou"));
    EXPECT_EQ(httpFetchTestErro(servidor.url(QStringLiteral("/r6")), 5000),
              QStringLiteral("Não foi possível acessar o site: redirecionamentos demais."));
    // A redirect to an error page reports that page's error.
    servidor.redireciona(QStringLiteral("/para-404"), "/sumiu");
    EXPECT_EQ(httpFetchTestErro(servidor.url(QStringLiteral("/para-404")), 5000),
              QStringLiteral("O site respondeu com o erro 404."));
}

TEST(HttpFetchTest, OnlyHttpAndHttpsAddressesAreFetched)
{
    ServidorHttpTeste servidor;
    servidor.redireciona(QStringLiteral("/para-arquivo"), "file:///etc/passwd");

    // Three complete addresses with other schemes, then http without a host, a bare path without a
    // scheme, and an empty address. All must fail with the same opening words.
    for (const char *endereco : {"file:///etc/passwd", "ftp://127.0.0.1/taxa", "data:text/html,<p>1</p>", "http://",
                                 "/etc/passwd", ""}) {
        const QString msg = httpFetchTestErro(QUrl(QString::fromLatin1(endereco)), 5000);
        EXPECT_TRUE(msg.startsWith(QStringLiteral("O endereço do site não é válido: "))) << endereco << ": "
                                                                                       << msg.toStdString();
    }
    // Nor may a page send the fetch there.
    const QString msg = httpFetchTestErro(servidor.url(QStringLiteral("/para-arquivo")), 5000);
    // A refused redirect target is named in the message, but the opening words differ from those
    // above: the address asked for was valid, and the failure came on the way.
    EXPECT_TRUE(msg.contains(QStringLiteral("file:///etc/passwd"))) << msg.toStdString();
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Não foi possível acessar o site: "))) << msg.toStdString();
}

TEST(HttpFetchTest, APageFarLargerThanAnyRatePageIsRefused)
{
    ServidorHttpTeste servidor;
    // The two sizes bracket the limit: 33 MiB must be refused and 2 MiB must come through whole.
    // The 20-second timeouts leave room for the transfer, so that slowness is not mistaken for the
    // size error.
    servidor.defineCorpo(QStringLiteral("/enorme"), QByteArray(33 * 1024 * 1024, 'a'));
    servidor.defineCorpo(QStringLiteral("/grande"), QByteArray(2 * 1024 * 1024, 'b'));
    EXPECT_EQ(httpFetchTestErro(servidor.url(QStringLiteral("/enorme")), 20000),
              QStringLiteral("Não foi possível acessar o site: a página é grande demais."));
    EXPECT_EQ(HttpFetch::get(servidor.url(QStringLiteral("/grande")), 20000).size(), 2 * 1024 * 1024);
}
