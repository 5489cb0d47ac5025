// A tiny HTTP server on 127.0.0.1 for tests that fetch pages: fixed answers
// per path, a status, a redirect, a delay, or a connection that is accepted
// and never answered. It lives in the test's thread: it serves while the code
// under test waits in its own event loop. No widget.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

namespace zorv::test {

class ServidorHttpTeste : public QObject {
    Q_OBJECT
public:
    struct Resposta {
        int status = 200;
        QByteArray corpo;
        QByteArray tipo = "text/html; charset=utf-8";
        QList<QPair<QByteArray, QByteArray>> cabecalhos; // extra headers
        int atrasoMs = 0;         // wait before answering
        bool semResposta = false; // accept, read, never answer

        static Resposta com(int status, const QByteArray &corpo)
        {
            Resposta r;
            r.status = status;
            r.corpo = corpo;
            return r;
        }
    };

    // Listens on 127.0.0.1, on a port the system picks; fails the test when
    // it cannot.
    ServidorHttpTeste();
    ~ServidorHttpTeste() override;

    quint16 porta() const;
    // "http://127.0.0.1:<port><caminho>"; caminho starts with "/".
    QUrl url(const QString &caminho) const;

    void define(const QString &caminho, const Resposta &resposta);
    void defineCorpo(const QString &caminho, const QByteArray &corpo) { define(caminho, Resposta::com(200, corpo)); }
    void defineStatus(const QString &caminho, int status) { define(caminho, Resposta::com(status, "erro")); }
    // A redirect to destino (absolute or relative, sent as written).
    void redireciona(const QString &caminho, const QByteArray &destino, int status = 302);
    // Every path not defined answers 404.

    // The paths asked for, in order (the query string included).
    const QStringList &pedidos() const { return m_pedidos; }
    int quantidadePedidos(const QString &caminho) const { return int(m_pedidos.count(caminho)); }

private:
    void novaConexao();
    void leRequisicao(QTcpSocket *s);
    void responde(QTcpSocket *s, const Resposta &r);

    QTcpServer *m_servidor = nullptr;
    QHash<QString, Resposta> m_respostas;
    QHash<QTcpSocket *, QByteArray> m_recebido;
    QStringList m_pedidos;
};

} // namespace zorv::test
