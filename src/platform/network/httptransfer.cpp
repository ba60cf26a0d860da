/*
 * Runs one HTTP request through libcurl's multi-socket interface, driven by Qt's event loop. start
 * configures the handles and adds the request; libcurl then asks for a timeout through onTimer and
 * for sockets through onSocket. The timer and the socket notifiers lead back to act, which lets
 * libcurl continue, with onHeader and onBody receiving the response on the way, and then checks
 * for the end. finishIfDone works out the outcome, frees the handles and only then reports it. The
 * static callbacks get the object as a plain pointer, so release must run before it goes.
 */
#include "platform/network/httptransfer.h"

#include "platform/network/curllibrary.h"

#include <QSocketNotifier>

namespace platform {

namespace {

CURL* easyOf(void* handle)
{
    return static_cast<CURL*>(handle);
}

CURLM* multiOf(void* handle)
{
    return static_cast<CURLM*>(handle);
}

// Only the codes a caller may want to tell apart have their own outcome; the rest become Failed
// and are explained by the error text.
HttpTransfer::Outcome outcomeOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return HttpTransfer::Outcome::Completed;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpTransfer::Outcome::TimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
        return HttpTransfer::Outcome::NotResolved;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpTransfer::Outcome::BadProtocol;
    case CURLE_FILESIZE_EXCEEDED:
        return HttpTransfer::Outcome::TooLarge;
    default:
        return HttpTransfer::Outcome::Failed;
    }
}

} // namespace

HttpTransfer::HttpTransfer(HeaderLine headerLine, Done done)
    : headerLine_(std::move(headerLine))
    , done_(std::move(done))
{
    timer_.setSingleShot(true);
    // CURL_SOCKET_TIMEOUT stands in for a socket number and tells libcurl that its timer ran out.
    connect(&timer_, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
}

HttpTransfer::~HttpTransfer()
{
    release();
}

bool HttpTransfer::start(const HttpTransferRequest& request, QString* error)
{
    lib_ = loadCurl(error);
    if (!lib_)
        return false;
    // The copy must last as long as the transfer, because libcurl keeps a pointer to the POST body
    // instead of copying it.
    request_ = request;
    maxBodyBytes_ = request.maxBodyBytes;
    multi_ = lib_->multiInit();
    easy_ = lib_->easyInit();
    if (!multi_ || !easy_) {
        // One of the two handles may exist; release frees whichever was made.
        release();
        if (error)
            *error = QStringLiteral("libcurl could not be initialised");
        return false;
    }
    CURLM* multi = multiOf(multi_);
    lib_->multiSetopt(multi, CURLMOPT_SOCKETFUNCTION, &HttpTransfer::onSocket);
    lib_->multiSetopt(multi, CURLMOPT_SOCKETDATA, this);
    lib_->multiSetopt(multi, CURLMOPT_TIMERFUNCTION, &HttpTransfer::onTimer);
    lib_->multiSetopt(multi, CURLMOPT_TIMERDATA, this);

    CURL* curl = easyOf(easy_);
    const auto set = lib_->easySetopt;
    set(curl, CURLOPT_ERRORBUFFER, errorBuffer_);
    set(curl, CURLOPT_NOSIGNAL, 1L);
    set(curl, CURLOPT_URL, request_.url.constData());
    set(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    set(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(curl, CURLOPT_FOLLOWLOCATION, 0L);
    set(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    set(curl, CURLOPT_TIMEOUT_MS, long(request_.timeoutMs));
    set(curl, CURLOPT_CONNECTTIMEOUT_MS, long(request_.timeoutMs));
    set(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    set(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // One connection per transfer, closed when it ends.
    set(curl, CURLOPT_FORBID_REUSE, 1L);
    set(curl, CURLOPT_FRESH_CONNECT, 1L);
    // Only the peer's own head reaches headerLine, not a proxy's answer to CONNECT.
    set(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    set(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBodyBytes_));
    set(curl, CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader);
    set(curl, CURLOPT_HEADERDATA, this);
    set(curl, CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody);
    set(curl, CURLOPT_WRITEDATA, this);

    // The caller's headers and nothing else: no "Accept", no "Expect: 100-continue".
    curl_slist* headers = nullptr;
    // A name with nothing after the colon makes libcurl leave out the header it would add by
    // itself. slistAppend copies each line, so the temporary list may go after the loop.
    for (const QByteArray& line : request_.headers + QList<QByteArray>{"Accept:", "Expect:", "Connection: close"})
        headers = lib_->slistAppend(headers, line.constData());
    // libcurl keeps using this list during the transfer, so release frees it only after the easy
    // handle.
    headerList_ = headers;
    set(curl, CURLOPT_HTTPHEADER, headers);
    // The explicit size lets the body contain zero bytes, which would otherwise end it early. GET
    // is the default and needs no option; another method only replaces the word in the request
    // line and its body is not sent.
    if (request_.method == "POST") {
        set(curl, CURLOPT_POST, 1L);
        set(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request_.body.size()));
        set(curl, CURLOPT_POSTFIELDS, request_.body.constData());
    } else if (request_.method != "GET") {
        set(curl, CURLOPT_CUSTOMREQUEST, request_.method.constData());
    }
    if (!request_.user.isEmpty()) {
        const QByteArray user = request_.user.toUtf8();
        const QByteArray password = request_.password.toUtf8();
        set(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        set(curl, CURLOPT_USERNAME, user.constData());   // copied by the library
        set(curl, CURLOPT_PASSWORD, password.constData());
    }
    if (!request_.resolvedAddresses.isEmpty()) {
        resolveList_ = lib_->slistAppend(nullptr, request_.resolvedAddresses.constData());
        set(curl, CURLOPT_RESOLVE, static_cast<curl_slist*>(resolveList_));
    }
    if (!request_.extraCaCertificatesPem.isEmpty()) {
        curl_blob blob{request_.extraCaCertificatesPem.data(), size_t(request_.extraCaCertificatesPem.size()),
                       CURL_BLOB_COPY};
        set(curl, CURLOPT_CAINFO_BLOB, &blob);
    }
    // Adding the handle makes libcurl ask for a timeout through onTimer, and the first act comes
    // from that timer once the event loop runs.
    if (lib_->multiAddHandle(multi, curl) != CURLM_OK) {
        release();
        if (error)
            *error = QStringLiteral("libcurl refused the request");
        return false;
    }
    return true;
}

void HttpTransfer::abort()
{
    // Cleared first, so nothing can be reported once the transfer is being taken down.
    done_ = nullptr;
    release();
}

int HttpTransfer::onSocket(void*, int socket, int what, void* self, void*)
{
    static_cast<HttpTransfer*>(self)->watch(socket, what);
    return 0;
}

int HttpTransfer::onTimer(void*, long timeoutMs, void* self)
{
    auto* transfer = static_cast<HttpTransfer*>(self);
    // A negative value means that libcurl wants no timer. Zero fires on the next pass of the event
    // loop, which keeps act from calling into libcurl while it is still inside this callback. The
    // cap of a day, 86,400,000 ms, fits an int.
    if (timeoutMs < 0)
        transfer->timer_.stop();
    else
        transfer->timer_.start(int(qMin<long>(timeoutMs, 24L * 3600 * 1000)));
    return 0;
}

size_t HttpTransfer::onHeader(char* data, size_t size, size_t count, void* self)
{
    auto* transfer = static_cast<HttpTransfer*>(self);
    const size_t bytes = size * count;
    // Returning 0 for a line that has bytes makes libcurl fail the transfer with a write error.
    // stopped_ records that this was the caller's wish, so finishIfDone can report Stopped instead
    // of Failed.
    if (transfer->headerLine_ && !transfer->headerLine_(QByteArray(data, qsizetype(bytes)))) {
        transfer->stopped_ = true;
        return 0;
    }
    return bytes;
}

size_t HttpTransfer::onBody(char* data, size_t size, size_t count, void* self)
{
    auto* transfer = static_cast<HttpTransfer*>(self);
    const size_t bytes = size * count;
    // CURLOPT_MAXFILESIZE_LARGE can act on an announced length; this check also covers bodies that
    // announce none. With a limit of 1000 and 900 bytes held, a block of 200 is refused whole and
    // body_ stays at 900.
    if (transfer->body_.size() + qint64(bytes) > transfer->maxBodyBytes_) {
        transfer->tooLarge_ = true;
        return 0;
    }
    transfer->body_.append(data, qsizetype(bytes));
    return bytes;
}

// The library names the sockets to wait on; one notifier per socket and direction,
// kept until the transfer ends (a socket number the library closes may come back).
void HttpTransfer::watch(int socket, int what)
{
    // Creates an empty entry the first time a socket is seen.
    Notifiers& n = notifiers_[socket];
    const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (wantRead && !n.read) {
        n.read = new QSocketNotifier(socket, QSocketNotifier::Read, this);
        connect(n.read, &QSocketNotifier::activated, this, [this, socket] { act(socket, CURL_CSELECT_IN); });
    }
    if (wantWrite && !n.write) {
        n.write = new QSocketNotifier(socket, QSocketNotifier::Write, this);
        connect(n.write, &QSocketNotifier::activated, this, [this, socket] { act(socket, CURL_CSELECT_OUT); });
    }
    // Each call states the full wish for the socket, so a direction not named is switched off.
    // CURL_POLL_REMOVE names neither and silences both notifiers.
    if (n.read)
        n.read->setEnabled(wantRead);
    if (n.write)
        n.write->setEnabled(wantWrite);
}

void HttpTransfer::act(int socket, int events)
{
    // A timer or notifier event may still arrive after release, when there is no handle left to
    // act on.
    if (!multi_)
        return;
    int running = 0;
    lib_->multiSocketAction(multiOf(multi_), curl_socket_t(socket), events, &running);
    finishIfDone();
}

void HttpTransfer::finishIfDone()
{
    int queued = 0;
    while (CURLMsg* message = lib_->multiInfoRead(multiOf(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // The message belongs to the multi handle and is gone after release, so the code is copied
        // and the text built beforehand.
        const CURLcode code = message->data.result;
        Outcome outcome = outcomeOf(code);
        // Both flags come before the library's code, which shows only a write error when a
        // callback ended the transfer.
        if (stopped_)
            outcome = Outcome::Stopped;
        else if (tooLarge_)
            outcome = Outcome::TooLarge;
        const QString text = QString::fromUtf8(errorBuffer_[0] ? errorBuffer_ : lib_->easyStrerror(code));
        // The connection closes before anyone hears of the end.
        release();
        // Moved out and cleared before the call, so the callback cannot run a second time.
        const Done done = std::move(done_);
        done_ = nullptr;
        if (done)
            done(outcome, outcome == Outcome::Completed ? QString() : text);
        // The multi handle is freed by now, so the loop must not ask it for another message.
        return;
    }
}

void HttpTransfer::release()
{
    timer_.stop();
    // The order matters: the easy handle leaves the multi handle before either is freed, and the
    // lists go last because the easy handle refers to them. Each pointer is set to null, so a
    // second call, as from the destructor after abort, does nothing more.
    if (lib_ && multi_ && easy_)
        lib_->multiRemoveHandle(multiOf(multi_), easyOf(easy_));
    if (lib_ && easy_)
        lib_->easyCleanup(easyOf(easy_));
    easy_ = nullptr;
    if (lib_ && multi_)
        lib_->multiCleanup(multiOf(multi_));   // closes what the library still holds open
    multi_ = nullptr;
    if (lib_ && headerList_)
        lib_->slistFreeAll(static_cast<curl_slist*>(headerList_));
    headerList_ = nullptr;
    if (lib_ && resolveList_)
        lib_->slistFreeAll(static_cast<curl_slist*>(resolveList_));
    resolveList_ = nullptr;
    // Only disabled, not deleted, because release can run inside a notifier's own activated
    // signal. They are children of this object and go with it.
    for (auto& [socket, n] : notifiers_) {
        if (n.read)
            n.read->setEnabled(false);
        if (n.write)
            n.write->setEnabled(false);
    }
}

} // namespace platform
