#pragma once

#include "services/webstatus/httprequestreader.h"
#include "services/webstatus/webstatusresponses.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QTcpServer;
class QTcpSocket;
struct WebStatusRoute;

// A small HTTP/1.1 server for the status pages and the agent API v1. It answers one
// GET per connection and closes it. The owner supplies the content through twelve
// callbacks (route order); an empty callback answers the route's fixed default body.
// A request that is whole when its connection is accepted is answered straight
// through the descriptor; a QTcpSocket takes over a connection only to wait for the
// rest of a head or to send what the system could not take at once.
class WebStatusServer : public QObject
{
    Q_OBJECT
public:
    using ContentCallback = std::function<QString()>;
    using UrlContentCallback = std::function<QString(const QUrl&)>;

    explicit WebStatusServer(QObject* parent = nullptr);
    ~WebStatusServer() override;

    // Listens on 127.0.0.1 (localhostOnly) or on every address; port 0 picks a free one.
    bool start(bool localhostOnly, quint16 port, QString* error = nullptr);
    void stop();
    void setPassword(const QString& password);
    bool isListening() const;
    quint16 port() const { return m_port; }

    // Where the server listens when not in localhost-only mode (every address by
    // default). The mode's rules (CORS, refused agent commands) follow the flag alone,
    // so tests can keep such a server on loopback.
    void setWideListenAddress(const QHostAddress& address) { m_wideAddress = address; }
    void setRequestLimits(const HttpRequestReader::Limits& limits) { m_limits = limits; }

    ContentCallback statusHtmlCallback;
    ContentCallback statusJsonCallback;
    ContentCallback apiHelpCallback;
    ContentCallback featuresCallback;
    ContentCallback statusXmlCallback;
    ContentCallback agentPingCallback;
    ContentCallback agentInfoCallback;
    ContentCallback agentRefreshCallback;
    ContentCallback agentShortSelfTestCallback;
    ContentCallback agentExtendedSelfTestCallback;
    UrlContentCallback agentAcousticCallback;
    ContentCallback agentSelfTestStatusCallback;

private:
    void takeConnection(qintptr descriptor);
    void respond(qintptr descriptor, const webstatus::Response& response);
    QTcpSocket* adoptConnection(qintptr descriptor);
    void watchForRequest(QTcpSocket* socket, QByteArrayView received);
    void handleRequest(QTcpSocket* socket, const QByteArray& request);
    webstatus::Response answer(QByteArrayView request) const;
    bool mayRunAgentCommand(QByteArrayView request) const;
    bool namesThisMachine(const QString& name) const;
    QString routeBody(const WebStatusRoute& route, QByteArrayView target) const;
    webstatus::Response okResponse(const WebStatusRoute& route, const QString& body) const;

    QTcpServer* m_server = nullptr;
    bool m_localhostOnly = true;
    quint16 m_port = 0;
    QString m_password;
    QByteArray m_passwordUtf8;
    QByteArray m_received; // what the first read of a connection takes, kept for the next
    QHostAddress m_wideAddress = QHostAddress::Any;
    HttpRequestReader::Limits m_limits;
    // The last answer of each route group. An owner that keeps its documents returns
    // the same text again and again; its bytes are then sent as they are, not
    // converted per request.
    struct SentAnswer {
        QString text;
        webstatus::Response response;
        bool allowCors = false;
    };
    mutable SentAnswer m_sent[12];
};
