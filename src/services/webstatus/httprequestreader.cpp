#include "services/webstatus/httprequestreader.h"

#include "services/webstatus/webstatusrequest.h"

#include <QTcpSocket>

namespace {
// Room for the head of a browser's or an agent's request, reserved once per connection.
constexpr qsizetype kTypicalHeadBytes = 1024;
} // namespace

HttpRequestReader::HttpRequestReader(QTcpSocket* socket, const Limits& limits, QByteArrayView received)
    : QObject(socket)
    , m_socket(socket)
    , m_limits(limits)
    , m_deadline(limits.totalTimeoutMs)
{
    // Qt stops reading from the system once this much is buffered, so a flood never
    // lands in memory at once.
    socket->setReadBufferSize(limits.maxHeadBytes + 1);
    m_buffer.reserve(qMax(kTypicalHeadBytes, received.size()));
    m_buffer.append(received);
    connect(socket, &QTcpSocket::readyRead, this, &HttpRequestReader::onReadyRead);
    restartTimer(qMin(m_limits.idleTimeoutMs, m_limits.totalTimeoutMs));
    // Bytes may already be waiting when the connection is handed over.
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpRequestReader::onReadyRead, Qt::QueuedConnection);
}

void HttpRequestReader::onReadyRead()
{
    if (m_finished)
        return;
    // Read straight into the connection's own buffer: readAll() would allocate a
    // 16 KiB block per call for a head that is a few hundred bytes.
    const qint64 available = m_socket->bytesAvailable();
    if (available > 0) {
        const qsizetype used = m_buffer.size();
        m_buffer.resize(used + qsizetype(available));
        const qint64 got = m_socket->read(m_buffer.data() + used, available);
        m_buffer.resize(used + qsizetype(qMax<qint64>(got, 0)));
    }
    const qsizetype headEnd = webstatus::requestHeadEnd(m_buffer);
    if (headEnd >= 0 && headEnd <= m_limits.maxHeadBytes) {
        finish();
        Q_EMIT requestReceived(m_buffer);
        return;
    }
    if (m_buffer.size() > m_limits.maxHeadBytes) {
        finish();
        Q_EMIT headTooLarge();
        return;
    }
    restartTimer(int(qMin<qint64>(m_limits.idleTimeoutMs, m_deadline.remainingTime())));
}

void HttpRequestReader::restartTimer(int ms)
{
    if (m_timerId)
        killTimer(m_timerId);
    m_timerId = startTimer(qMax(ms, 0));
}

void HttpRequestReader::timerEvent(QTimerEvent*)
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
    if (m_timerId)
        killTimer(m_timerId);
    m_timerId = 0;
    disconnect(m_socket, &QTcpSocket::readyRead, this, &HttpRequestReader::onReadyRead);
}
