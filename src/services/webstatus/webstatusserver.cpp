#include "services/webstatus/webstatusserver.h"

#include "platform/network/connectiondescriptor.h"
#include "services/webstatus/webstatusrequest.h"
#include "services/webstatus/webstatusroutes.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

using namespace webstatus;

namespace {

constexpr int kListenBacklog = 511;

// A listener that hands each accepted descriptor to the server as it is, instead of
// wrapping it in a QTcpSocket that most connections never need.
class DescriptorListener : public QTcpServer
{
public:
    DescriptorListener(std::function<void(qintptr)> take, QObject* parent)
        : QTcpServer(parent)
        , m_take(std::move(take))
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override { m_take(descriptor); }

private:
    std::function<void(qintptr)> m_take;
};

} // namespace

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
    m_server = new DescriptorListener([this](qintptr descriptor) { takeConnection(descriptor); }, this);
    // Qt's default queue of 50 unaccepted connections overflows when many pollers
    // connect at once while the processor is busy; the kernel then drops their
    // handshakes and each waits a second for its retry. nginx queues 511.
    m_server->setListenBacklogSize(kListenBacklog);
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
    m_passwordUtf8 = password.toUtf8();
}

bool WebStatusServer::isListening() const
{
    return m_server && m_server->isListening();
}

void WebStatusServer::takeConnection(qintptr descriptor)
{
    if (m_localhostOnly && !platform::peerIsLoopback(descriptor)) {
        respond(descriptor, {buildForbiddenResponse(), {}}); // nothing is read
        return;
    }
    // Most clients send the request right after connecting, so it is usually here.
    m_received.resize(m_limits.maxHeadBytes + 1);
    const qsizetype got = platform::receiveWaiting(descriptor, m_received.data(), m_received.size());
    if (got == platform::kPeerClosed || got == platform::kConnectionFailed) {
        platform::closeDescriptor(descriptor);
        return;
    }
    const QByteArrayView received(m_received.constData(), qMax<qsizetype>(got, 0));
    const qsizetype headEnd = requestHeadEnd(received);
    if (headEnd >= 0 && headEnd <= m_limits.maxHeadBytes) {
        respond(descriptor, answer(received));
        return;
    }
    if (received.size() > m_limits.maxHeadBytes) {
        respond(descriptor, {buildHeadTooLargeResponse(), {}});
        return;
    }
    // The head is still on its way: a socket waits for the rest, within the limits.
    if (QTcpSocket* socket = adoptConnection(descriptor))
        watchForRequest(socket, received);
}

void WebStatusServer::respond(qintptr descriptor, const Response& response)
{
    const qsizetype sent = platform::sendWithoutWaiting(descriptor, response.head, response.body);
    const qsizetype total = response.head.size() + response.body.size();
    if (sent == total || sent == platform::kConnectionFailed) {
        platform::closeDescriptor(descriptor);
        return;
    }
    // The system took only part of it: a socket sends the rest, then closes.
    QTcpSocket* socket = adoptConnection(descriptor);
    if (!socket)
        return;
    socket->write((response.head + response.body).sliced(sent));
    socket->disconnectFromHost();
}

QTcpSocket* WebStatusServer::adoptConnection(qintptr descriptor)
{
    // A child of the listener, so connections still open end with it.
    auto* socket = new QTcpSocket(m_server);
    if (!socket->setSocketDescriptor(descriptor)) {
        platform::closeDescriptor(descriptor);
        delete socket;
        return nullptr;
    }
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    return socket;
}

void WebStatusServer::watchForRequest(QTcpSocket* socket, QByteArrayView received)
{
    auto* reader = new HttpRequestReader(socket, m_limits, received);
    connect(reader, &HttpRequestReader::requestReceived, this,
            [this, socket](const QByteArray& request) { handleRequest(socket, request); });
    connect(reader, &HttpRequestReader::headTooLarge, this, [socket] {
        socket->write(buildHeadTooLargeResponse());
        socket->disconnectFromHost();
    });
}

void WebStatusServer::handleRequest(QTcpSocket* socket, const QByteArray& request)
{
    const Response response = answer(request);
    socket->write(response.body.isEmpty() ? response.head : response.head + response.body);
    // Hand the answer to the system now: left to the event loop it would cost a
    // write-readiness round (two more system calls and a wake-up) per request.
    // Whatever the socket cannot take at once is still sent before the close.
    socket->flush();
    socket->disconnectFromHost();
}

Response WebStatusServer::answer(QByteArrayView request) const
{
    const RequestLine line = parseRequestLine(request);
    if (line.method != "GET")
        return {buildNotFoundResponse(), {}};
    // Routes are matched before credentials, so an unknown path is 404 even with a password.
    const WebStatusRoute* route = findWebStatusRoute(requestPath(line.target));
    if (!route)
        return {buildNotFoundResponse(), {}};
    if (m_password.isEmpty() && !isHostAllowed(request, [this](const QString& name) { return namesThisMachine(name); }))
        return {buildForbiddenResponse(), {}};
    if (!isAuthorized(request, m_passwordUtf8))
        return {buildUnauthorizedResponse(), {}};
    if (route->changesState && !mayRunAgentCommand(request))
        return {buildForbiddenResponse(), {}};
    return okResponse(*route, routeBody(*route, line.target));
}

Response WebStatusServer::okResponse(const WebStatusRoute& route, const QString& body) const
{
    SentAnswer& sent = m_sent[route.group - 1];
    const bool allowCors = !m_localhostOnly;
    // The same text (the very same string data, which nobody can change while it is
    // shared with the copy kept here) gives the same bytes.
    const bool sameText = body.constData() == sent.text.constData() && body.size() == sent.text.size();
    if (!sameText || allowCors != sent.allowCors || sent.response.head.isEmpty()) {
        sent.text = body;
        sent.allowCors = allowCors;
        sent.response.body = body.toUtf8();
        sent.response.head = buildOkResponseHead(sent.response.body.size(), route.contentType, allowCors);
    }
    return sent.response;
}

bool WebStatusServer::mayRunAgentCommand(QByteArrayView request) const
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

QString WebStatusServer::routeBody(const WebStatusRoute& route, QByteArrayView target) const
{
    if (route.group == 11) {
        if (!agentAcousticCallback)
            return QString::fromUtf8(route.defaultBody);
        const QUrl url = QUrl::fromEncoded(target.toByteArray(), QUrl::TolerantMode);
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
