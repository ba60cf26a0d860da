#pragma once

#include <QByteArrayList>
#include <QHash>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// Loopback-only HTTP helpers for the status-server and agent-client tests.
namespace loopbackhttp {

// Sends the segments to 127.0.0.1:port, pausing gapMs between them so each one reaches
// the server as its own read, and returns every byte received until the server closes.
// Sending stops early when the server closes first.
inline QByteArray exchange(quint16 port, const QByteArrayList& segments, int gapMs = 25, int closeWaitMs = 5000)
{
    QTcpSocket socket;
    QByteArray response;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { response += socket.readAll(); });
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(2000))
        return "connect failed: " + socket.errorString().toUtf8();
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0)
            QTest::qWait(gapMs);
        if (!closed.isEmpty() || socket.state() != QAbstractSocket::ConnectedState)
            break;
        socket.write(segments.at(i));
        socket.flush();
    }
    if (socket.state() != QAbstractSocket::UnconnectedState && closed.isEmpty())
        closed.wait(closeWaitMs);
    response += socket.readAll();
    return response;
}

// A stand-in agent that answers canned raw responses per path and never answers
// paths it does not know (a hanging peer).
class HttpStub : public QObject
{
public:
    HttpStub() { QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); }); }
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void answer(const QByteArray& path, const QByteArray& status, const QByteArray& contentType, const QByteArray& body)
    {
        m_answers.insert(path, "HTTP/1.1 " + status + "\r\nContent-Type: " + contentType + "\r\nContent-Length: "
                                   + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    }
    // A whole answer as given, head and body.
    void answerRaw(const QByteArray& path, const QByteArray& raw) { m_answers.insert(path, raw); }
    // The same body with no announced size: chunked, in pieces of chunkBytes.
    void answerChunked(const QByteArray& path, const QByteArray& body, qsizetype chunkBytes)
    {
        QByteArray raw = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
                         "Connection: close\r\n\r\n";
        for (qsizetype at = 0; at < body.size(); at += chunkBytes) {
            const QByteArray piece = body.mid(at, chunkBytes);
            raw += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
        }
        m_answers.insert(path, raw + "0\r\n\r\n");
    }

private:
    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray request = socket->readAll();
                const QByteArray target = request.split(' ').value(1);
                const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
                if (m_answers.contains(path)) {
                    socket->write(m_answers.value(path));
                    socket->disconnectFromHost();
                }
            });
        }
    }

    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_answers;
};

} // namespace loopbackhttp
