#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QUrl>

#include <utility>

// An HTTP/1.1 receiver on 127.0.0.1 in the test's own event loop. It records every
// request and answers by path with the status and body set in `answers`; a path
// without an answer is never answered (the connection stays open).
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
        int status;
        QByteArray body;
        QByteArray reason;   // the status line's phrase; empty for a stock one
    };

    bool listen();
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
