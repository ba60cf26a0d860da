#include "app/shell/singleinstanceguard.h"

#include "platform/security/privatefiles.h"
#include "platform/system/processinfo.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

// A running instance answers the connection at once (the kernel accepts into the
// backlog even while its event loop is busy); a stale socket file refuses it.
bool instanceIsAlive(const QString& address)
{
    QLocalSocket probe;
    probe.connectToServer(address, QIODevice::WriteOnly);
    const bool alive = probe.waitForConnected(500);
    probe.abort();
    return alive;
}

// The instance's socket and lock are files of its own: a symbolic link at their names
// is never connected to, read or written through. It can only be a leftover or a
// plant, and the instance cannot start without the name, so it is removed.
void removeLinkAt(const QString& path)
{
    if (!platform::isSymbolicLink(path))
        return;
    qWarning("Removed the symbolic link %s (to %s) where the single-instance channel belongs.", qUtf8Printable(path),
             qUtf8Printable(QFile::symLinkTarget(path)));
    QFile::remove(path);
}

} // namespace

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (server) {
        server->close();
        QLocalServer::removeServer(serverAddress());
    }
}

QString SingleInstanceGuard::serverName()
{
    QString user = qEnvironmentVariable("USERNAME");
    if (user.isEmpty())
        user = platform::loginName();
    if (user.isEmpty())
        user = QStringLiteral("default");
    return QStringLiteral("Kestrova_SingleInstance_") + user;
}

QString SingleInstanceGuard::serverAddress()
{
    // Looked up once: Qt warns on every lookup when XDG_RUNTIME_DIR is unset.
    static const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return serverName();
    return runtime + QLatin1Char('/') + serverName();
}

bool SingleInstanceGuard::listen()
{
    const QString address = serverAddress();
    const QString lockPath = address + QStringLiteral(".lock");
    removeLinkAt(lockPath);
    // Two starts at the same moment must not both decide the socket is stale.
    QLockFile lock(lockPath);
    lock.setStaleLockTime(5000);
    if (!lock.tryLock(3000))
        return false;
    removeLinkAt(address);
    if (instanceIsAlive(address))
        return false;
    QLocalServer::removeServer(address);

    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(address)) {
        server->deleteLater();
        server = nullptr;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server ? server->nextPendingConnection() : nullptr) {
            auto handle = [this, socket] {
                disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
                const QByteArray message = socket->readAll();
                socket->disconnectFromServer();
                socket->deleteLater();
                if (!message.isEmpty())
                    Q_EMIT secondaryInstanceMessage(message);
            };
            connect(socket, &QLocalSocket::readyRead, this, handle);
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (socket->bytesAvailable() > 0)
                handle();
        }
    });
    return true;
}

bool SingleInstanceGuard::sendToRunningInstance(const QByteArray& message, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverAddress(), QIODevice::ReadWrite);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(message);
    socket.flush();
    const bool written = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return written;
}
