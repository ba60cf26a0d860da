#pragma once

#include "platform/network/httptransfer.h"
#include "services/http/httphostlookup.h"
#include "services/http/httpresponsehead.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

// One HTTP/1.1 request of the network clients (agents, NAS boxes, the update
// manifest, webhooks).
struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;                                       // http or https; may carry user:password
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

// More redirects than any real service chains; each one costs from the same deadline.
constexpr int maxHttpRedirects = 10;

// Runs one request on the calling thread's event loop and reports once, through the
// callback, when it ends: a response whose status is below 400 is Ok (redirects are
// followed, only to http and https, never from https to http, at most
// maxHttpRedirects); a status of 400 or more, a network, TLS or protocol failure
// fails. libcurl speaks the protocol: it connects to every address of the host
// (happy eyeballs), sends URL credentials (Basic) and honours the proxy variables
// with their usual meaning. The whole exchange (name lookup, connection, TLS, head and
// body) ends within timeoutMs whatever the peer sends: the response head is held to
// fixed bounds (httpresponsehead.h) and the body to maxBodyBytes. The Authorization
// header and the URL's credentials go only to the origin (scheme, host and port) they
// were given for. The connection is closed as soon as the answer is complete or the
// exchange gives up. libcurl, and the TLS library with it, is loaded only once the host
// name has resolved or a proxy is to be asked. Destroying the exchange ends it
// without a report.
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
    void startTransfer(const QByteArray& resolvedAddresses);
    void onTransferDone(platform::HttpTransfer::Outcome outcome, const QString& text);
    void onResponse();
    void redirect(const QByteArray& location);
    void dropTransfer();
    void finishWith(HttpResult::Outcome outcome, const QString& text);

    HttpRequest request_;
    Callback onFinished_;
    QUrl url_;   // the current target, after redirects
    QString user_;      // the URL's credentials, while the origin stays the same
    QString password_;
    int redirects_ = 0;
    QTimer deadline_;
    QElapsedTimer elapsed_;
    HttpHostLookup lookup_;
    std::unique_ptr<platform::HttpTransfer> transfer_;
    HttpHeadReader head_;
    bool finished_ = false;
};

// The same, waiting in a local event loop until the exchange ends (other events of the
// thread keep running meanwhile).
HttpResult runHttpRequest(const HttpRequest& request);
