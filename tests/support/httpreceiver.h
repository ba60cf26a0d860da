#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QUrl>

#include <utility>

// An HTTP/1.1 receiver on 127.0.0.1 in the test's own event loop. It records every
// request and answers by path (the request target: a path, a proxy's full URL or the
// "host:port" of a CONNECT) with what is set in `answers`; a target without an answer
// is never answered (the connection stays open).
class HttpReceiver : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;   // names in lower case
        QByteArray body;
    };
    struct Answer {
        Answer(int status = 200, QByteArray body = {}, QByteArray reason = {})
            : status(status), body(std::move(body)), reason(std::move(reason))
        {
        }
        static Answer redirect(int status, const QByteArray& location)
        {
            Answer answer(status);
            answer.extraHead = "Location: " + location + "\r\n";
            return answer;
        }
        static Answer whole(QByteArray raw)
        {
            Answer answer;
            answer.raw = std::move(raw);
            return answer;
        }

        int status;
        QByteArray body;
        QByteArray reason;          // empty: the usual phrase of the status
        QByteArray extraHead;       // further header lines, each ending in CR LF
        // When set: a request whose Authorization differs is answered 401, asking for
        // Basic authentication.
        QByteArray authorization;
        QByteArray raw;             // when set: sent as the whole answer instead
    };

    bool listen(quint16 port = 0);
    QUrl url(const QString& path) const;

    QHash<QByteArray, Answer> answers;
    QList<Request> requests;

private:
    void readFrom(QTcpSocket* socket);

    // Declared before the server: the server goes first and its open connections,
    // which end with a call that drops their buffers, still find them.
    QHash<QTcpSocket*, QByteArray> buffers_;
    QTcpServer server_;
};
