#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>

class QSocketNotifier;

namespace platform {

struct CurlFunctions;

// One HTTP/1.1 request and its response, without redirects (the caller decides
// whether to follow one).
struct HttpTransferRequest {
    QByteArray method = "GET";                 // GET or POST
    QByteArray url;                            // http or https, encoded, without user info
    QList<QByteArray> headers;                 // "Name: value" lines
    QByteArray body;                           // sent with POST
    QString user;                              // with a password: Basic authentication
    QString password;
    // "host:port:address[,address...]": the addresses to connect to instead of looking
    // the name up. Empty: the library looks it up itself (or asks a proxy).
    QByteArray resolvedAddresses;
    QByteArray extraCaCertificatesPem;         // trusted besides the system's
    int timeoutMs = 30000;                     // the whole transfer, connection included
    qint64 maxBodyBytes = 1024 * 1024;
};

// Runs one request with libcurl on the calling thread's event loop: connection to
// every address of the host in parallel per address family as soon as one family
// stalls (happy eyeballs), the proxy variables of the environment with their usual
// meaning (http_proxy, https_proxy, all_proxy, no_proxy), TLS with the peer verified.
// Only http and https are spoken. Each header line of the response (status line and
// trailers included) goes to headerLine as it arrives; returning false ends the
// transfer. The body is kept up to maxBodyBytes. The connection is closed when the
// transfer ends, is aborted or the object is destroyed; `done` is called once, unless
// the transfer was aborted or destroyed first. Do not destroy the transfer inside
// `done` (deleteLater is fine).
class HttpTransfer : public QObject {
public:
    enum class Outcome {
        Completed,       // a whole response was read
        Stopped,         // headerLine asked to stop
        TooLarge,        // the body passed maxBodyBytes
        TimedOut,
        NotResolved,     // the host name did not resolve
        BadProtocol,     // not http or https
        Failed,          // connection, TLS or protocol failure: errorText says which
    };
    using HeaderLine = std::function<bool(const QByteArray& line)>;
    using Done = std::function<void(Outcome outcome, const QString& errorText)>;

    HttpTransfer(HeaderLine headerLine, Done done);
    ~HttpTransfer() override;

    // False with the reason when libcurl cannot be loaded or refuses the request.
    bool start(const HttpTransferRequest& request, QString* error);
    // Ends the transfer at once, closing its connection, without calling `done`.
    void abort();
    const QByteArray& body() const { return body_; }

private:
    struct Notifiers {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };

    static int onSocket(void* easy, int socket, int what, void* self, void* socketData);
    static int onTimer(void* multi, long timeoutMs, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    void watch(int socket, int what);
    void act(int socket, int events);
    void finishIfDone();
    void release();

    HeaderLine headerLine_;
    Done done_;
    const CurlFunctions* lib_ = nullptr;
    void* multi_ = nullptr;
    void* easy_ = nullptr;
    void* headerList_ = nullptr;
    void* resolveList_ = nullptr;
    HttpTransferRequest request_;   // the library reads the body and texts from it
    QByteArray body_;
    qint64 maxBodyBytes_ = 0;
    bool stopped_ = false;
    bool tooLarge_ = false;
    char errorBuffer_[256] = {};
    QTimer timer_;
    std::map<int, Notifiers> notifiers_;
};

} // namespace platform
