#include "services/http/httpexchange.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostInfo>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>

// The translation context of the HTTP client's own failure texts.
class HttpClient {
    Q_DECLARE_TR_FUNCTIONS(HttpClient)
};

namespace {

// What the socket may buffer ahead of the reader, and the most read at once.
constexpr qint64 readChunkBytes = 64 * 1024;
// More redirects than any real service chains; each one costs from the same deadline.
constexpr int maxRedirects = 10;

bool isHttps(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

quint16 portOf(const QUrl& url)
{
    return quint16(url.port(isHttps(url) ? 443 : 80));
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

// A header value on one line: a line end in it would start a header of its own.
QByteArray oneLine(QByteArray value)
{
    return value.replace('\r', ' ').replace('\n', ' ');
}

void removeHeader(QList<QPair<QByteArray, QByteArray>>& headers, const char* name)
{
    headers.removeIf([name](const QPair<QByteArray, QByteArray>& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QByteArray requestHead(const HttpRequest& request, const QUrl& url)
{
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';   // an IPv6 address
    if (url.port() != -1 && url.port() != (isHttps(url) ? 443 : 80))
        host += ':' + QByteArray::number(url.port());
    QByteArray head = oneLine(request.method) + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto& [name, value] : request.headers)
        head += oneLine(name) + ": " + oneLine(value) + "\r\n";
    if (!request.body.isEmpty() || request.method == "POST")
        head += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    return head + "Connection: close\r\n\r\n";
}

// The peer's reason phrase as shown in a failure text: printable and short.
QString shownReason(const QByteArray& reason)
{
    QString text = QString::fromLatin1(reason.left(200));
    for (QChar& c : text) {
        if (!c.isPrint())
            c = QLatin1Char('?');
    }
    return text;
}

} // namespace

QString httpFailureText(const HttpResult& result, const QString& timedOut, const QString& tooLarge)
{
    switch (result.outcome) {
    case HttpResult::Outcome::TimedOut:
        return timedOut;
    case HttpResult::Outcome::TooLarge:
        return tooLarge;
    case HttpResult::Outcome::Ok:
    case HttpResult::Outcome::Failed:
        break;
    }
    return result.errorString;
}

bool isHttpUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

HttpExchange::HttpExchange(HttpRequest request, Callback onFinished)
    : request_(std::move(request))
    , onFinished_(std::move(onFinished))
    , url_(request_.url)
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this,
            [this] { finishWith(HttpResult::Outcome::TimedOut, HttpClient::tr("Operation timed out")); });
}

HttpExchange::~HttpExchange()
{
    if (lookupId_ >= 0)
        QHostInfo::abortHostLookup(lookupId_);
}

void HttpExchange::start()
{
    if (!isHttpUrl(url_)) {
        finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Protocol \"%1\" is unknown").arg(url_.scheme()));
        return;
    }
    deadline_.start(request_.timeoutMs);
    begin();
}

void HttpExchange::startDetached(HttpRequest request, Callback onFinished)
{
    auto* exchange = new HttpExchange(std::move(request), {});
    exchange->onFinished_ = [exchange, onFinished = std::move(onFinished)](const HttpResult& result) {
        exchange->deleteLater();
        if (onFinished)
            onFinished(result);
    };
    exchange->start();
}

void HttpExchange::begin()
{
    reader_.emplace(request_.maxBodyBytes);
    // The name first: an https host that does not resolve never loads the TLS library.
    lookupId_ = QHostInfo::lookupHost(url_.host(), this, [this](const QHostInfo& info) { onLookedUp(info); });
}

void HttpExchange::onLookedUp(const QHostInfo& info)
{
    lookupId_ = -1;
    if (finished_)
        return;
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
        finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Host %1 not found").arg(url_.host()));
        return;
    }
    QSslSocket* tls = isHttps(url_) ? new QSslSocket(this) : nullptr;
    socket_ = tls ? tls : new QTcpSocket(this);
    socket_->setReadBufferSize(readChunkBytes);
    connect(socket_, &QTcpSocket::readyRead, this, &HttpExchange::readAvailable);
    connect(socket_, &QTcpSocket::disconnected, this, &HttpExchange::onClosed);
    connect(socket_, &QAbstractSocket::errorOccurred, this, &HttpExchange::onSocketError);
    // The name resolves from the cache now; every address is tried in turn.
    if (tls) {
        if (!request_.extraCaCertificates.isEmpty()) {
            QSslConfiguration configuration = tls->sslConfiguration();
            configuration.addCaCertificates(request_.extraCaCertificates);
            tls->setSslConfiguration(configuration);
        }
        connect(tls, &QSslSocket::encrypted, this, &HttpExchange::sendRequest);
        tls->connectToHostEncrypted(url_.host(), portOf(url_));
    } else {
        connect(socket_, &QTcpSocket::connected, this, &HttpExchange::sendRequest);
        socket_->connectToHost(url_.host(), portOf(url_));
    }
}

void HttpExchange::sendRequest()
{
    socket_->write(requestHead(request_, url_) + request_.body);
}

void HttpExchange::readAvailable()
{
    while (socket_ && socket_->bytesAvailable() > 0) {
        const QByteArray chunk = socket_->read(readChunkBytes);
        if (chunk.isEmpty())
            return;
        if (reader_->feed(chunk) != HttpResponseReader::Step::NeedMore) {
            onResponse();
            return;
        }
    }
}

void HttpExchange::onClosed()
{
    readAvailable();
    if (finished_ || !socket_ || reader_->step() != HttpResponseReader::Step::NeedMore)
        return;
    reader_->finish();
    onResponse();
}

void HttpExchange::onSocketError()
{
    if (!socket_)
        return;
    if (socket_->error() == QAbstractSocket::RemoteHostClosedError) {
        onClosed();
        return;
    }
    finishWith(HttpResult::Outcome::Failed, socket_->errorString());
}

void HttpExchange::onResponse()
{
    using Failure = HttpResponseReader::Failure;
    if (reader_->step() == HttpResponseReader::Step::Failed) {
        switch (reader_->failure()) {
        case Failure::BodyTooLarge:
            finishWith(HttpResult::Outcome::TooLarge, HttpClient::tr("Response too large"));
            return;
        case Failure::HeadTooLarge:
            finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Response header too large"));
            return;
        case Failure::Truncated:
            finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Connection closed"));
            return;
        case Failure::Malformed:
        case Failure::None:
            break;
        }
        finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Invalid HTTP response"));
        return;
    }
    const HttpResponseHead& head = reader_->head();
    const bool redirected = head.status == 301 || head.status == 302 || head.status == 303 || head.status == 307
        || head.status == 308;
    if (redirected && !head.value("location").isEmpty()) {
        redirect(head.value("location"));
        return;
    }
    if (head.status == 401) {
        finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Host requires authentication"));
        return;
    }
    if (head.status >= 400) {
        finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Error transferring %1 - server replied: %2")
                                                    .arg(url_.toString(), shownReason(head.reason)));
        return;
    }
    finishWith(HttpResult::Outcome::Ok, QString());
}

void HttpExchange::redirect(const QByteArray& location)
{
    const QUrl next = url_.resolved(QUrl::fromEncoded(location));
    if (++redirects_ > maxRedirects) {
        finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Too many redirects"));
        return;
    }
    if (!isHttpUrl(next)) {
        finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Protocol \"%1\" is unknown").arg(next.scheme()));
        return;
    }
    if (isHttps(url_) && !isHttps(next)) {
        finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Insecure redirect"));
        return;
    }
    const int status = reader_->head().status;
    if (status == 303 || ((status == 301 || status == 302) && request_.method == "POST")) {
        // As browsers do: the next request is a GET without the posted body.
        request_.method = "GET";
        request_.body.clear();
        removeHeader(request_.headers, "content-type");
    }
    // Credentials are for the host they were given for.
    if (!sameOrigin(url_, next))
        removeHeader(request_.headers, "authorization");
    url_ = next;
    dropSocket();
    begin();
}

void HttpExchange::dropSocket()
{
    if (!socket_)
        return;
    socket_->disconnect(this);
    socket_->abort();   // closes the connection at once: nothing reads on
    socket_->deleteLater();
    socket_ = nullptr;
}

void HttpExchange::finishWith(HttpResult::Outcome outcome, const QString& text)
{
    if (finished_)
        return;
    finished_ = true;
    deadline_.stop();
    if (lookupId_ >= 0) {
        QHostInfo::abortHostLookup(lookupId_);
        lookupId_ = -1;
    }
    HttpResult result;
    result.outcome = outcome;
    result.errorString = text;
    if (reader_ && reader_->headComplete())
        result.status = reader_->head().status;
    if (outcome == HttpResult::Outcome::Ok)
        result.body = reader_->body();
    dropSocket();
    // Last: the callback may schedule this exchange's deletion.
    if (onFinished_)
        onFinished_(result);
}

HttpResult runHttpRequest(const HttpRequest& request)
{
    HttpResult result;
    QEventLoop loop;
    HttpExchange exchange(request, [&result, &loop](const HttpResult& finished) {
        result = finished;
        loop.quit();
    });
    exchange.start();
    if (!exchange.isFinished())
        loop.exec();
    return result;
}
