/*
 * Collects each connection's bytes until a whole request is there, records it and writes the
 * answer set for its target. readFrom runs on each arrival and parses again from the start of the
 * socket's buffer, so a request split over several packets is recorded once, when complete. An
 * answered connection is then closed.
 */
#include "support/httpreceiver.h"

#include <QTcpSocket>

bool HttpReceiver::listen(quint16 port)
{
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal may stand for several waiting connections, so the queue is
        // emptied.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // Buffers are keyed by socket address; a stale entry could be picked up by a later
                // socket allocated at the same place.
                buffers_.remove(socket);
                socket->deleteLater();
            });
        }
    });
    return server_.listen(QHostAddress::LocalHost, port);
}

QUrl HttpReceiver::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
}

void HttpReceiver::readFrom(QTcpSocket* socket)
{
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        // Lines without a name before the colon are skipped, and a repeated header keeps its last
        // value.
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    // A missing Content-Length reads as 0. With headerEnd 50 and length 10, the request is
    // complete at 50 + 4 + 10 = 64 bytes.
    const qsizetype length = request.headers.value("content-length").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return;
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.remove(0, headerEnd + 4 + length);
    requests << request;

    const auto found = answers.constFind(request.path);
    if (found == answers.cend())
        return;   // never answered
    // A copy, so that the 401 and the assembled raw text below do not alter the stored answer for
    // later requests.
    Answer answer = *found;
    if (!answer.authorization.isEmpty() && request.headers.value("authorization") != answer.authorization) {
        answer = Answer(401, "{}");
        answer.extraHead = "WWW-Authenticate: Basic realm=\"hooks\"\r\n";
    }
    if (answer.raw.isEmpty()) {
        const QByteArray usual = answer.status == 200 ? "OK"
            : answer.status == 401                    ? "Unauthorized"
            : answer.status == 404                    ? "Not Found"
                                                      : "Server Error";
        answer.raw = "HTTP/1.1 " + QByteArray::number(answer.status) + " "
            + (answer.reason.isEmpty() ? usual : answer.reason) + "\r\nContent-Type: application/json\r\n"
            + answer.extraHead + "Content-Length: " + QByteArray::number(answer.body.size())
            + "\r\nConnection: close\r\n\r\n" + answer.body;
    }
    socket->write(answer.raw);
    // Closes only after the queued answer has been written.
    socket->disconnectFromHost();
}
