#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>

class QTcpSocket;

// Collects the head of the one request a status-server connection carries, however
// many TCP segments it arrives in. A child of its socket, so it ends with it.
class HttpRequestReader : public QObject
{
    Q_OBJECT
public:
    struct Limits {
        qsizetype maxHeadBytes = 32 * 1024;
        int idleTimeoutMs = 10000;  // silence between segments before giving up
        int totalTimeoutMs = 30000; // the whole head, so a trickling client cannot hold on
    };

    // `received` holds what was read from the connection before the socket took it over.
    HttpRequestReader(QTcpSocket* socket, const Limits& limits, QByteArrayView received = {});

Q_SIGNALS:
    // Emitted once: the bytes up to the end of the head and whatever came with them,
    // or, after a time-out, the bytes that did arrive.
    void requestReceived(const QByteArray& request);
    // Emitted once instead when the head outgrows the size limit.
    void headTooLarge();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void onReadyRead();
    void restartTimer(int ms);
    void finish();

    QTcpSocket* m_socket;
    Limits m_limits;
    QByteArray m_buffer;
    int m_timerId = 0; // a bare timer: one per connection, so kept cheap
    QDeadlineTimer m_deadline;
    bool m_finished = false;
};
