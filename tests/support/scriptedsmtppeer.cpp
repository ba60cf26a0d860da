/*
 * Plays a list of steps against a single TCP client on its own thread, using blocking socket calls
 * instead of an event loop. listen() returns once the port is known. The getters wait for the
 * thread to end, so they block until the script and the final drain are done and then read the
 * results without a lock. A read step that times out ends the run early, keeping what was stored
 * so far.
 */
#include "support/scriptedsmtppeer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
constexpr int peerWaitMs = 5000;
constexpr int floodLimitMs = 20000;
constexpr qint64 floodLimitBytes = 32 * 1024 * 1024;

// Bytes after the end mark stay in the buffer for the next step. The time limit applies to each
// arrival, not to the whole read.
bool readUntil(QTcpSocket& socket, QByteArray& buffer, const QByteArray& end)
{
    while (!buffer.contains(end)) {
        // Data may already have been taken in during an earlier write; waiting for new data would
        // then stall for nothing.
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(peerWaitMs))
            return false;
        buffer += socket.readAll();
    }
    return true;
}
} // namespace

quint16 ScriptedSmtpPeer::listen(const QHostAddress& address)
{
    // Set before start(), because run() reads it on the other thread.
    address_ = address;
    start();
    listening_.acquire();
    return port_;
}

QByteArrayList ScriptedSmtpPeer::commands()
{
    wait();
    return commands_;
}

QByteArray ScriptedSmtpPeer::data()
{
    wait();
    return data_;
}

QByteArray ScriptedSmtpPeer::trailing()
{
    wait();
    return trailing_;
}

bool ScriptedSmtpPeer::clientLeftFlood()
{
    wait();
    return clientLeftFlood_;
}

void ScriptedSmtpPeer::run()
{
    QTcpServer server;
    server.listen(address_, 0);
    port_ = server.serverPort();
    // Released before waiting for a client, which can connect only after listen() has returned the
    // port.
    listening_.release();
    if (!server.waitForNewConnection(peerWaitMs))
        return;
    QTcpSocket* socket = server.nextPendingConnection();
    QByteArray buffer;
    for (const Step& step : steps_) {
        switch (step.kind) {
        case Step::Send:
            socket->write(step.bytes);
            // Without an event loop, the bytes leave only while a blocking call runs.
            socket->waitForBytesWritten(peerWaitMs);
            break;
        case Step::ReadLine: {
            if (!readUntil(*socket, buffer, "\r\n"))
                return;
            const qsizetype end = buffer.indexOf("\r\n");
            commands_ << buffer.left(end);
            // From "EHLO a\r\nMAIL", the command is "EHLO a" and "MAIL" stays for the next step.
            buffer.remove(0, end + 2);
            break;
        }
        case Step::ReadData: {
            if (!readUntil(*socket, buffer, "\r\n.\r\n"))
                return;
            // The 5 bytes of the end mark are included, so data_ keeps the closing dot line.
            const qsizetype end = buffer.indexOf("\r\n.\r\n") + 5;
            data_ = buffer.left(end);
            buffer.remove(0, end);
            break;
        }
        case Step::Pause:
            msleep(step.ms);
            break;
        case Step::Flood: {
            QElapsedTimer clock;
            clock.start();
            qint64 sent = 0;
            while (clock.elapsed() < floodLimitMs && sent < floodLimitBytes) {
                if (socket->write(step.bytes) < 0)
                    break;
                sent += step.bytes.size();
                socket->waitForBytesWritten(step.ms > 0 ? step.ms : 50);
                if (step.ms > 0)
                    msleep(step.ms);
                // Input during the flood is dropped and never reaches commands_.
                socket->readAll();
                if (socket->state() != QAbstractSocket::ConnectedState)
                    break;
            }
            // False when the time or byte limit ended the flood with the client still connected.
            clientLeftFlood_ = socket->state() != QAbstractSocket::ConnectedState;
            break;
        }
        case Step::Silence:
            while (socket->state() == QAbstractSocket::ConnectedState && socket->waitForReadyRead(peerWaitMs))
                buffer += socket->readAll();
            break;
        }
    }
    // Whatever the client sends until it leaves (QUIT, or a TLS hello on a plain peer).
    while (socket->state() == QAbstractSocket::ConnectedState && socket->waitForReadyRead(1000))
        buffer += socket->readAll();
    buffer += socket->readAll();
    while (buffer.contains("\r\n")) {
        const qsizetype end = buffer.indexOf("\r\n");
        commands_ << buffer.left(end);
        buffer.remove(0, end + 2);
    }
    // What remains is an unfinished line, without its CR LF.
    trailing_ = buffer;
}
