/*
 * Runs one HTTP request to its end, following redirects itself. start arms the overall deadline;
 * begin looks up the host where needed and startTransfer makes one hop through
 * platform::HttpTransfer. Its end comes back to onTransferDone and onResponse, which either go
 * round again through redirect and begin or stop in finishWith. finishWith is the single exit:
 * finished_ lets only the first outcome through to the callback. startDetached makes an exchange
 * that deletes itself, and runHttpRequest waits for one in a local event loop.
 */
#include "services/http/httpexchange.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>

// The translation context of the HTTP client's own failure texts.
class HttpClient {
    Q_DECLARE_TR_FUNCTIONS(HttpClient)
};

namespace {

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

// The URL as the library gets it: encoded (an international name in its ASCII form),
// without user info and fragment.
QByteArray transferUrl(const QUrl& url)
{
    // User info is left out here because user_ and password_ carry it separately, which lets
    // redirect drop it.
    return url.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

QByteArray pemOf(const QList<QSslCertificate>& certificates)
{
    QByteArray pem;
    for (const QSslCertificate& certificate : certificates)
        pem += certificate.toPem();
    return pem;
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

// Lets callers word the time-out and the size limit themselves; other results keep their own text,
// which finishWith leaves empty on success.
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

// The later initialisers read request_ and not the moved-from parameter, so request_ must stay
// declared before them in the class.
HttpExchange::HttpExchange(HttpRequest request, Callback onFinished)
    : request_(std::move(request))
    , onFinished_(std::move(onFinished))
    , url_(request_.url)
    , user_(request_.url.userName())
    , password_(request_.url.password())
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this,
            [this] { finishWith(HttpResult::Outcome::TimedOut, HttpClient::tr("Operation timed out")); });
}

HttpExchange::~HttpExchange() = default;

void HttpExchange::start()
{
    // This failure reaches the callback before start returns, so callers must be ready for that.
    if (!isHttpUrl(url_)) {
        finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Protocol \"%1\" is unknown").arg(url_.scheme()));
        return;
    }
    deadline_.start(request_.timeoutMs);
    elapsed_.start();
    begin();
}

void HttpExchange::startDetached(HttpRequest request, Callback onFinished)
{
    // Created with an empty callback, because the real one needs the pointer to the exchange.
    auto* exchange = new HttpExchange(std::move(request), {});
    exchange->onFinished_ = [exchange, onFinished = std::move(onFinished)](const HttpResult& result) {
        // Not a plain delete: this runs inside finishWith, a method of the same object. The
        // deletion therefore waits for the thread's event loop.
        exchange->deleteLater();
        if (onFinished)
            onFinished(result);
    };
    exchange->start();
}

void HttpExchange::begin()
{
    // Each hop starts with an empty head, or the status and headers of the redirect before it
    // would still be there.
    head_ = HttpHeadReader();
    const QString host = url_.host(QUrl::FullyEncoded);
    // With a proxy the library asks it for the name; an address needs no look-up.
    if (httpProxyConfigured() || !QHostAddress(url_.host()).isNull()) {
        startTransfer({});
        return;
    }
    // The name first: one that does not resolve never loads the library.
    lookup_.start(host, [this, host](const QList<QHostAddress>& addresses) {
        if (finished_)
            return;
        if (addresses.isEmpty()) {
            finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Host %1 not found").arg(url_.host()));
            return;
        }
        startTransfer(httpResolvedAddresses(host, portOf(url_), addresses));
    });
}

void HttpExchange::startTransfer(const QByteArray& resolvedAddresses)
{
    platform::HttpTransferRequest transfer;
    transfer.method = request_.method;
    transfer.url = transferUrl(url_);
    for (const auto& [name, value] : request_.headers)
        transfer.headers << oneLine(name) + ": " + oneLine(value);
    transfer.body = request_.body;
    transfer.user = user_;
    transfer.password = password_;
    transfer.resolvedAddresses = resolvedAddresses;
    transfer.extraCaCertificatesPem = pemOf(request_.extraCaCertificates);
    // All hops share one time budget: with 30000 ms and 12000 used, the next hop gets 18000. A
    // budget already used up gives 1, not zero or a negative number.
    transfer.timeoutMs = int(qMax<qint64>(1, request_.timeoutMs - elapsed_.elapsed()));
    transfer.maxBodyBytes = request_.maxBodyBytes;
    // On a redirect the previous hop's transfer is still held and has to be closed before it is
    // replaced.
    dropTransfer();
    transfer_ = std::make_unique<platform::HttpTransfer>(
        [this](const QByteArray& line) { return head_.addLine(line); },
        [this](platform::HttpTransfer::Outcome outcome, const QString& text) { onTransferDone(outcome, text); });
    QString error;
    if (!transfer_->start(transfer, &error))
        finishWith(HttpResult::Outcome::Failed, error);
}

// The text is used only for Failed; the other outcomes get their wording here.
void HttpExchange::onTransferDone(platform::HttpTransfer::Outcome outcome, const QString& text)
{
    using Outcome = platform::HttpTransfer::Outcome;
    switch (outcome) {
    case Outcome::Completed:
        onResponse();
        return;
    // The head reader's answer to each header line goes back to the transfer, so a stop is
    // reported as a header that grew too large.
    case Outcome::Stopped:
        finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Response header too large"));
        return;
    case Outcome::TooLarge:
        finishWith(HttpResult::Outcome::TooLarge, HttpClient::tr("Response too large"));
        return;
    case Outcome::TimedOut:
        finishWith(HttpResult::Outcome::TimedOut, HttpClient::tr("Operation timed out"));
        return;
    case Outcome::NotResolved:
        finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Host %1 not found").arg(url_.host()));
        return;
    case Outcome::BadProtocol:
        finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Protocol \"%1\" is unknown").arg(url_.scheme()));
        return;
    case Outcome::Failed:
        break;
    }
    finishWith(HttpResult::Outcome::Failed, text);
}

void HttpExchange::onResponse()
{
    if (!head_.complete()) {
        finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Invalid HTTP response"));
        return;
    }
    const HttpResponseHead& head = head_.head();
    // Other 3xx codes, and these five without a Location, are no redirect; a 304 therefore ends as
    // Ok with its status in the result.
    const bool redirected = head.status == 301 || head.status == 302 || head.status == 303 || head.status == 307
        || head.status == 308;
    if (redirected && !head.value("location").isEmpty()) {
        redirect(head.value("location"));
        return;
    }
    // Must come before the general test for 400 and above, which would otherwise take it.
    if (head.status == 401) {
        finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Host requires authentication"));
        return;
    }
    if (head.status >= 400) {
        finishWith(HttpResult::Outcome::Failed,
                   HttpClient::tr("Error transferring %1 - server replied: %2")
                       .arg(url_.toString(QUrl::RemoveUserInfo), shownReason(head.reason)));
        return;
    }
    finishWith(HttpResult::Outcome::Ok, QString());
}

void HttpExchange::redirect(const QByteArray& location)
{
    const QUrl next = url_.resolved(QUrl::fromEncoded(location));
    // Counted before the test, so exactly maxHttpRedirects redirects are followed and the next one
    // fails.
    if (++redirects_ > maxHttpRedirects) {
        finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Too many redirects"));
        return;
    }
    if (!isHttpUrl(next)) {
        finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Protocol \"%1\" is unknown").arg(next.scheme()));
        return;
    }
    // Only the step down from https is refused; going from http to https is allowed.
    if (isHttps(url_) && !isHttps(next)) {
        finishWith(HttpResult::Outcome::Failed, HttpClient::tr("Insecure redirect"));
        return;
    }
    const int status = head_.head().status;
    // 303 turns whatever method was used into GET, 301 and 302 do so only for POST, and 307 and
    // 308 repeat the request with its method and body.
    if (status == 303 || ((status == 301 || status == 302) && request_.method == "POST")) {
        // As browsers do: the next request is a GET without the posted body.
        request_.method = "GET";
        request_.body.clear();
        removeHeader(request_.headers, "content-type");
    }
    // Credentials are for the origin they were given for.
    if (!sameOrigin(url_, next)) {
        removeHeader(request_.headers, "authorization");
        user_.clear();
        password_.clear();
    }
    url_ = next;
    // Neither the deadline nor elapsed_ is restarted, so a chain of redirects cannot stretch the
    // time-out.
    begin();
}

void HttpExchange::dropTransfer()
{
    if (!transfer_)
        return;
    // It may be the caller of this (its end is being reported): deleted later, but its
    // connection is closed now.
    transfer_->abort();
    // release comes first so that the smart pointer does not delete the object at once.
    transfer_.release()->deleteLater();
}

void HttpExchange::finishWith(HttpResult::Outcome outcome, const QString& text)
{
    if (finished_)
        return;
    // Set before the clean-up, so that an outcome reported during it is ignored.
    finished_ = true;
    deadline_.stop();
    lookup_.abort();
    HttpResult result;
    result.outcome = outcome;
    result.errorString = text;
    // The status is also given for failures such as a 404, while the body is handed over only for
    // Ok.
    if (head_.complete())
        result.status = head_.head().status;
    // Has to be read before dropTransfer, which leaves transfer_ empty.
    if (outcome == HttpResult::Outcome::Ok && transfer_)
        result.body = transfer_->body();
    dropTransfer();
    // Last: the callback may schedule this exchange's deletion.
    if (onFinished_)
        onFinished_(result);
}

// Blocks the caller, yet the local loop keeps delivering the thread's other events, so the
// caller's objects may be re-entered meanwhile.
HttpResult runHttpRequest(const HttpRequest& request)
{
    HttpResult result;
    QEventLoop loop;
    HttpExchange exchange(request, [&result, &loop](const HttpResult& finished) {
        result = finished;
        loop.quit();
    });
    exchange.start();
    // An exchange that ended inside start has already called quit, which does nothing to a loop
    // not yet running; exec would then wait forever.
    if (!exchange.isFinished())
        loop.exec();
    return result;
}
