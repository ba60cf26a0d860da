#pragma once

#include "services/http/httpresponsereader.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <optional>

class QHostInfo;
class QTcpSocket;

// One HTTP/1.1 request of the network clients (agents, NAS boxes, the update
// manifest, webhooks).
struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;                                       // http or https
    QList<QPair<QByteArray, QByteArray>> headers;   // besides Host, Content-Length and Connection
    QByteArray body;                                // sent with POST
    int timeoutMs = 30000;        // the whole exchange: name lookup, connection, TLS, request and answer
    qint64 maxBodyBytes = 1024 * 1024;
    QList<QSslCertificate> extraCaCertificates;     // trusted besides the system's (tests)
};

// How one exchange ended.
struct HttpResult {
    enum class Outcome { Ok, TimedOut, TooLarge, Failed };
    Outcome outcome = Outcome::Failed;
    int status = 0;        // the last response's status; 0 when none was read
    QByteArray body;       // the whole body when Ok
    QString errorString;   // why it was not Ok, worded for people; may quote the URL
    bool ok() const { return outcome == Outcome::Ok; }
};

// Why an exchange was not Ok, in the caller's words for a time-out and an answer over
// its size, in the exchange's own otherwise.
QString httpFailureText(const HttpResult& result, const QString& timedOut, const QString& tooLarge);

// A valid http or https URL: the only kind the clients request, so that a URL from an
// imported host list cannot read local files or resources.
bool isHttpUrl(const QUrl& url);

// Runs one request on the calling thread's event loop and reports once, through the
// callback, when it ends: a response whose status is below 400 is Ok (redirects are
// followed, never from https to http); a status of 400 or more, a network, TLS or
// protocol failure fails. The whole exchange ends within timeoutMs whatever the peer
// sends: the response head is read within fixed bounds (httpresponsereader.h) and the
// body up to maxBodyBytes. The connection is closed as soon as the answer is complete
// or the exchange gives up, so nothing goes on reading. The TLS library is loaded only
// for an https host whose name has resolved. Destroying the exchange ends it without a
// report.
class HttpExchange : public QObject {
public:
    using Callback = std::function<void(const HttpResult&)>;

    HttpExchange(HttpRequest request, Callback onFinished);
    ~HttpExchange() override;

    void start();
    bool isFinished() const { return finished_; }

    // Starts a request that goes on by itself: the callback is called once when it
    // ends, and the exchange then deletes itself.
    static void startDetached(HttpRequest request, Callback onFinished);

private:
    void begin();
    void onLookedUp(const QHostInfo& info);
    void sendRequest();
    void readAvailable();
    void onClosed();
    void onSocketError();
    void onResponse();
    void redirect(const QByteArray& location);
    void dropSocket();
    void finishWith(HttpResult::Outcome outcome, const QString& text);

    HttpRequest request_;
    Callback onFinished_;
    QUrl url_;   // the current target, after redirects
    int redirects_ = 0;
    int lookupId_ = -1;
    QTimer deadline_;
    QTcpSocket* socket_ = nullptr;
    std::optional<HttpResponseReader> reader_;
    bool finished_ = false;
};

// The same, waiting in a local event loop until the exchange ends (other events of the
// thread keep running meanwhile).
HttpResult runHttpRequest(const HttpRequest& request);
