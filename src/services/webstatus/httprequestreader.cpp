#include "services/webstatus/httprequestreader.h"

#include "services/webstatus/webstatusrequest.h"

#include <QTcpSocket>

HttpRequestReader::HttpRequestReader(QTcpSocket* socket, const Limits& limits)
    : QObject(socket)
    , m_socket(socket)
    , m_limits(limits)
    , m_deadline(limits.totalTimeoutMs)
{
    // Qt stops reading from the system once this much is buffered, so a flood never
    // lands in memory at once.
    socket->setReadBufferSize(limits.maxHeadBytes + 1);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HttpRequestReader::onTimeout);
    connect(socket, &QTcpSocket::readyRead, this, &HttpRequestReader::onReadyRead);
    m_timer.start(qMin(m_limits.idleTimeoutMs, m_limits.totalTimeoutMs));
    // Bytes may already be waiting when the connection is handed over.
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpRequestReader::onReadyRead, Qt::QueuedConnection);
}

void HttpRequestReader::onReadyRead()
{
    if (m_finished)
        return;
    m_buffer += m_socket->readAll();
    if (m_buffer.size() > m_limits.maxHeadBytes) {
        finish();
        Q_EMIT headTooLarge();
        return;
    }
    if (webstatus::requestHeadEnd(m_buffer) >= 0) {
        finish();
        Q_EMIT requestReceived(m_buffer);
        return;
    }
    m_timer.start(int(qMin<qint64>(m_limits.idleTimeoutMs, m_deadline.remainingTime())));
}

void HttpRequestReader::onTimeout()
{
    if (m_finished)
        return;
    finish();
    if (m_buffer.isEmpty()) {
        // A client that never spoke gets no answer, only a closed connection.
        m_socket->disconnectFromHost();
        return;
    }
    Q_EMIT requestReceived(m_buffer);
}

void HttpRequestReader::finish()
{
    m_finished = true;
    m_timer.stop();
    disconnect(m_socket, &QTcpSocket::readyRead, this, &HttpRequestReader::onReadyRead);
}
