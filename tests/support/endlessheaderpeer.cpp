/*
 * Serves loopback connections from a worker thread, answering a client's first bytes with a status
 * line and then header lines that no blank line ever ends. start() creates the server on that
 * thread and blocks until the port is known. The counters belong to the peer and the server holds
 * references to them, so they are atomics that the test's thread can read while the worker writes.
 * Destruction stops the worker's event loop, and the server is deleted there before the counters
 * go away.
 */
#include "support/endlessheaderpeer.h"

#include <QFile>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

namespace {

// 5 + 1000 + 2 = 1007 bytes, so filling an empty queue to 262144 bytes takes 261 lines.
const QByteArray headerLine = "X-H: " + QByteArray(1000, 'a') + "\r\n";
// Kept queued ahead of the client: enough to never run dry, little enough to stay small.
constexpr qint64 queuedBytes = 256 * 1024;

class Server : public QTcpServer {
public:
    Server(int lineIntervalMs, const QString& certificatePath, const QString& keyPath, std::atomic_int& accepted,
           std::atomic_int& closed, std::atomic<qint64>& sent)
        : lineIntervalMs_(lineIntervalMs)
        , accepted_(accepted)
        , closed_(closed)
        , sent_(sent)
    {
        if (certificatePath.isEmpty())
            return;
        QFile certificate(certificatePath);
        QFile key(keyPath);
        if (certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
            certificate_ = QSslCertificate(certificate.readAll());
            key_ = QSslKey(key.readAll(), QSsl::Ec);
        }
        // Set even when a file did not open, so the peer still expects TLS, matching the https
        // that url() derives from the path alone.
        tls_ = true;
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket* socket = tls_ ? new QSslSocket(this) : new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        ++accepted_;
        auto answered = std::make_shared<bool>(false);
        // On a TLS socket, bytes move from the plain queue to the encrypted one before they leave;
        // counting only the first would make a full queue look empty.
        const auto queued = [socket] {
            const auto* tls = qobject_cast<QSslSocket*>(socket);
            return socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
        };
        const auto topUp = [this, socket, answered, queued] {
            if (!*answered || socket->state() != QAbstractSocket::ConnectedState)
                return;
            // Writes at least one line per call: exactly one in timed mode, otherwise as many as
            // bring the queue up to queuedBytes.
            do {
                const qint64 written = socket->write(headerLine);
                if (written <= 0)
                    return;
                // Counts what the socket took, which may still be queued, so the total can exceed
                // what the client received.
                sent_ += written;
            } while (lineIntervalMs_ == 0 && queued() < queuedBytes);
        };
        auto* lineTimer = new QTimer(socket);
        connect(lineTimer, &QTimer::timeout, socket, topUp);
        connect(socket, &QTcpSocket::readyRead, socket, [socket, answered, topUp, lineTimer, this] {
            // The request is not parsed: its first bytes trigger the answer, and everything later
            // is read and dropped.
            socket->readAll();
            if (*answered)
                return;
            *answered = true;
            sent_ += socket->write("HTTP/1.1 200 OK\r\n");
            if (lineIntervalMs_ > 0)
                lineTimer->start(lineIntervalMs_);
            else
                topUp();
        });
        // Queued: a TLS socket reports written bytes from inside its own sending, which
        // a top-up there would never let end.
        if (lineIntervalMs_ == 0)
            connect(socket, &QTcpSocket::bytesWritten, socket, topUp, Qt::QueuedConnection);
        // The client has gone (a close or a reset): counted once.
        const auto gone = [this, socket, counted = std::make_shared<bool>(false)] {
            // A reset raises both errorOccurred and disconnected, which would otherwise count one
            // connection twice.
            if (*counted)
                return;
            *counted = true;
            ++closed_;
            // This runs inside the socket's own signal, so deleting it directly would destroy the
            // sender while it is still emitting.
            socket->deleteLater();
        };
        connect(socket, &QTcpSocket::disconnected, socket, gone);
        connect(socket, &QAbstractSocket::errorOccurred, socket, gone);
        if (auto* tls = qobject_cast<QSslSocket*>(socket)) {
            if (lineIntervalMs_ == 0)
                connect(tls, &QSslSocket::encryptedBytesWritten, tls, topUp, Qt::QueuedConnection);
            tls->setLocalCertificate(certificate_);
            tls->setPrivateKey(key_);
            tls->startServerEncryption();
        }
    }

private:
    int lineIntervalMs_;
    bool tls_ = false;
    QSslCertificate certificate_;
    QSslKey key_;
    std::atomic_int& accepted_;
    std::atomic_int& closed_;
    std::atomic<qint64>& sent_;
};

} // namespace

EndlessHeaderPeer::EndlessHeaderPeer(int lineIntervalMs, const QString& certificatePath, const QString& keyPath)
    : lineIntervalMs_(lineIntervalMs)
    , certificatePath_(certificatePath)
    , keyPath_(keyPath)
{
}

EndlessHeaderPeer::~EndlessHeaderPeer()
{
    // wait() keeps the members alive until the finished handler has deleted the server. Both calls
    // return at once if start() was never called.
    thread_.quit();
    thread_.wait();
}

bool EndlessHeaderPeer::start()
{
    QSemaphore listening;
    // With no context object the lambda runs in the thread that emits started, the new one, so the
    // server and its sockets belong to that thread's event loop.
    QObject::connect(&thread_, &QThread::started, [this, &listening] {
        auto* server = new Server(lineIntervalMs_, certificatePath_, keyPath_, accepted_, closed_, sent_);
        QObject::connect(&thread_, &QThread::finished, server, [server] { delete server; });
        if (server->listen(QHostAddress::LocalHost, 0))
            port_ = server->serverPort();
        // Released on failure too, or start() would block for ever; port_ then stays 0 and start()
        // returns false.
        listening.release();
    });
    thread_.start();
    listening.acquire();
    return port_.load() != 0;
}

QUrl EndlessHeaderPeer::url(const QString& path) const
{
    const QString scheme = certificatePath_.isEmpty() ? QStringLiteral("http") : QStringLiteral("https");
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(port_.load()).arg(path));
}
