#include "services/webstatus/webstatusserver.h"

#include "services/webstatus/webstatusrequest.h"
#include "services/webstatus/webstatusresponses.h"
#include "services/webstatus/webstatusroutes.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

using namespace webstatus;

WebStatusServer::WebStatusServer(QObject* parent)
    : QObject(parent)
{
}

WebStatusServer::~WebStatusServer()
{
    stop();
}

bool WebStatusServer::start(bool localhostOnly, quint16 port, QString* error)
{
    stop();
    m_localhostOnly = localhostOnly;
    m_port = port;
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &WebStatusServer::onNewConnection);
    const QHostAddress address = localhostOnly ? QHostAddress(QHostAddress::LocalHost) : m_wideAddress;
    if (!m_server->listen(address, port)) {
        if (error)
            *error = m_server->errorString();
        m_server->deleteLater();
        m_server = nullptr;
        m_port = 0;
        return false;
    }
    m_port = m_server->serverPort();
    return true;
}

void WebStatusServer::stop()
{
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    m_port = 0;
}

void WebStatusServer::setPassword(const QString& password)
{
    m_password = password;
}

bool WebStatusServer::isListening() const
{
    return m_server && m_server->isListening();
}

void WebStatusServer::onNewConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        if (!socket)
            continue;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->state() != QAbstractSocket::ConnectedState) {
            socket->deleteLater(); // the peer left before we took the connection
            continue;
        }
        if (m_localhostOnly && !socket->peerAddress().isLoopback()) {
            socket->write(buildForbiddenResponse());
            socket->disconnectFromHost();
            continue;
        }
        auto* reader = new HttpRequestReader(socket, m_limits);
        connect(reader, &HttpRequestReader::requestReceived, this,
                [this, socket](const QByteArray& request) { handleRequest(socket, request); });
        connect(reader, &HttpRequestReader::headTooLarge, this, [socket] {
            socket->write(buildHeadTooLargeResponse());
            socket->disconnectFromHost();
        });
    }
}

void WebStatusServer::handleRequest(QTcpSocket* socket, const QByteArray& request)
{
    socket->write(answer(request));
    // Hand the answer to the system now: left to the event loop it would cost a
    // write-readiness round (two more system calls and a wake-up) per request.
    // Whatever the socket cannot take at once is still sent before the close.
    socket->flush();
    socket->disconnectFromHost();
}

QByteArray WebStatusServer::answer(const QByteArray& request) const
{
    const RequestLine line = parseRequestLine(request);
    if (line.method != "GET")
        return buildNotFoundResponse();
    // Routes are matched before credentials, so an unknown path is 404 even with a password.
    const WebStatusRoute* route = findWebStatusRoute(requestPath(line.target));
    if (!route)
        return buildNotFoundResponse();
    if (m_password.isEmpty() && !isHostAllowed(request, [this](const QString& name) { return namesThisMachine(name); }))
        return buildForbiddenResponse();
    if (!isAuthorized(request, m_password))
        return buildUnauthorizedResponse();
    if (route->changesState && !mayRunAgentCommand(request))
        return buildForbiddenResponse();
    return buildOkResponse(routeBody(*route, line.target), route->contentType, !m_localhostOnly);
}

bool WebStatusServer::mayRunAgentCommand(const QByteArray& request) const
{
    // A page in the user's browser must not start scans or self-tests on this machine,
    // even with credentials the browser remembered for this server.
    if (isCrossSiteRequest(request))
        return false;
    // Reachable from the network, commands need a password to exist at all.
    return m_localhostOnly || !m_password.isEmpty();
}

bool WebStatusServer::namesThisMachine(const QString& name) const
{
    // Only a server reachable from the network is addressed by the machine's names.
    if (m_localhostOnly)
        return false;
    QHostAddress address;
    if (address.setAddress(name)) {
        const QList<QHostAddress> own = QNetworkInterface::allAddresses();
        return std::any_of(own.cbegin(), own.cend(),
                           [&address](const QHostAddress& candidate) { return candidate.isEqual(address); });
    }
    const QString host = QHostInfo::localHostName().toLower();
    const QString domain = QHostInfo::localDomainName().toLower();
    return name == host || (!domain.isEmpty() && name == host + QLatin1Char('.') + domain);
}

QString WebStatusServer::routeBody(const WebStatusRoute& route, const QByteArray& target) const
{
    if (route.group == 11) {
        if (!agentAcousticCallback)
            return QString::fromUtf8(route.defaultBody);
        const QUrl url = QUrl::fromEncoded(target, QUrl::TolerantMode);
        return agentAcousticCallback(url);
    }
    const ContentCallback* callbacks[] = {
        &statusHtmlCallback,         &statusJsonCallback,         &apiHelpCallback,
        &featuresCallback,           &statusXmlCallback,          &agentPingCallback,
        &agentInfoCallback,          &agentRefreshCallback,       &agentShortSelfTestCallback,
        &agentExtendedSelfTestCallback, nullptr,                  &agentSelfTestStatusCallback,
    };
    const ContentCallback* callback = callbacks[route.group - 1];
    return *callback ? (*callback)() : QString::fromUtf8(route.defaultBody);
}
