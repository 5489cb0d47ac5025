#include "tests/support/ServidorHttpTeste.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

namespace zorv::test {

namespace {

QByteArray servidorHttpTesteMotivo(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

ServidorHttpTeste::ServidorHttpTeste() : m_servidor(new QTcpServer(this))
{
    const bool ok = m_servidor->listen(QHostAddress::LocalHost, 0);
    EXPECT_TRUE(ok) << m_servidor->errorString().toStdString();
    connect(m_servidor, &QTcpServer::newConnection, this, &ServidorHttpTeste::novaConexao);
}

ServidorHttpTeste::~ServidorHttpTeste()
{
    // Connections left open (a "never answers" path) close with the server.
    m_servidor->close();
    const QList<QTcpSocket *> abertas = m_recebido.keys();
    m_recebido.clear();
    for (QTcpSocket *s : abertas) {
        s->disconnect(this);
        s->abort();
        delete s;
    }
}

quint16 ServidorHttpTeste::porta() const { return m_servidor->serverPort(); }

QUrl ServidorHttpTeste::url(const QString &caminho) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(porta()).arg(caminho));
}

void ServidorHttpTeste::define(const QString &caminho, const Resposta &resposta) { m_respostas[caminho] = resposta; }

void ServidorHttpTeste::redireciona(const QString &caminho, const QByteArray &destino, int status)
{
    Resposta r;
    r.status = status;
    r.corpo = "redirect";
    r.cabecalhos.append({QByteArray("Location"), destino});
    define(caminho, r);
}

void ServidorHttpTeste::novaConexao()
{
    while (QTcpSocket *s = m_servidor->nextPendingConnection()) {
        s->setParent(this);
        m_recebido.insert(s, QByteArray());
        connect(s, &QTcpSocket::readyRead, this, [this, s] { leRequisicao(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            m_recebido.remove(s);
            s->deleteLater();
        });
    }
}

void ServidorHttpTeste::leRequisicao(QTcpSocket *s)
{
    if (!m_recebido.contains(s))
        return;
    QByteArray &buffer = m_recebido[s];
    buffer += s->readAll();
    // GET requests only: the head ends the request.
    const qsizetype fim = buffer.indexOf("\r\n\r\n");
    if (fim < 0)
        return;
    const QByteArray primeira = buffer.left(buffer.indexOf("\r\n"));
    buffer.clear();
    const QList<QByteArray> partes = primeira.split(' ');
    const QString caminho = partes.size() >= 2 ? QString::fromLatin1(partes.at(1)) : QString();
    m_pedidos.append(caminho);

    const auto it = m_respostas.constFind(caminho);
    const Resposta r = it != m_respostas.constEnd() ? *it : Resposta::com(404, "not found");
    if (r.semResposta)
        return;
    if (r.atrasoMs > 0) {
        QTimer::singleShot(r.atrasoMs, s, [this, s, r] { responde(s, r); });
        return;
    }
    responde(s, r);
}

void ServidorHttpTeste::responde(QTcpSocket *s, const Resposta &r)
{
    QByteArray saida = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + servidorHttpTesteMotivo(r.status) + "\r\n";
    saida += "Content-Type: " + r.tipo + "\r\n";
    saida += "Content-Length: " + QByteArray::number(r.corpo.size()) + "\r\n";
    for (const auto &[nome, valor] : r.cabecalhos)
        saida += nome + ": " + valor + "\r\n";
    saida += "Connection: close\r\n\r\n";
    saida += r.corpo;
    s->write(saida);
    s->disconnectFromHost();
}

} // namespace zorv::test
