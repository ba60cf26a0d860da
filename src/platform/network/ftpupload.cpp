/*
 * Uploads files over FTP with one libcurl easy handle that lives as long as the session. open
 * loads the library, sets the options that hold for the whole session and logs in with a transfer
 * that has no body. storeFile then changes only the URL and the upload options on the same handle,
 * which lets libcurl reuse the logged-in connection. Error texts pass through redacted before they
 * reach the caller.
 */
#include "platform/network/ftpupload.h"

#include "platform/network/curllibrary.h"

#include <QByteArrayList>
#include <QFile>
#include <QStringList>
#include <QUrl>

namespace platform {

namespace {

constexpr long connectTimeoutSeconds = 15;
constexpr long responseTimeoutSeconds = 60;
// A transfer slower than one byte per second for this long counts as stalled.
constexpr long stallSeconds = 60;

QByteArray escapedSegment(const QString& segment)
{
    return QUrl::toPercentEncoding(segment);
}

// A return of 0 tells libcurl the file has ended, so a read error needs the separate abort code or
// it would pass for a normal end.
size_t readFromFile(char* buffer, size_t size, size_t count, void* file)
{
    const qint64 read = static_cast<QFile*>(file)->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

// Claims the whole block as taken, because libcurl fails a transfer whose write callback returns
// less. Without this callback the data would go to standard output.
size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

} // namespace

// Keeps the curl handle together with the error buffer it writes to, so the buffer is still there
// when the destructor cleans the handle up.
struct FtpUploadSession::Handle {
    explicit Handle(const CurlFunctions& functions) : lib(functions) {}
    ~Handle()
    {
        if (curl)
            lib.easyCleanup(curl);
    }
    const CurlFunctions& lib;
    CURL* curl = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

FtpUploadSession::FtpUploadSession(FtpAccount account)
    : account_(std::move(account))
{
}

// Defined here, where Handle is complete, as unique_ptr needs the full type to delete it.
FtpUploadSession::~FtpUploadSession() = default;

QString FtpUploadSession::redacted(const QString& text) const
{
    // Short passwords would mask ordinary words; the texts come from libcurl and never
    // quote the password, this only guards against a future change there.
    if (account_.password.size() < 4)
        return text;
    QString copy = text;
    return copy.replace(account_.password, QStringLiteral("***"));
}

// The URL of a remote path: scheme, host (bracketed when it is an IPv6 literal),
// port and the path with each segment percent-encoded; an absolute path keeps its
// leading "/" as "%2F" so the server's root is meant, not the login folder.
static QByteArray ftpUrl(const FtpAccount& account, const QString& remotePath)
{
    QByteArray url = "ftp://";
    const QString host = account.host.trimmed();
    // A colon can only mean an IPv6 literal here, since the port has its own field: "::1" becomes
    // "[::1]".
    url += host.contains(QLatin1Char(':')) ? "[" + host.toUtf8() + "]" : QUrl::toPercentEncoding(host, ".-");
    url += ":" + QByteArray::number(account.port) + "/";
    QString path = remotePath;
    if (path.startsWith(QLatin1Char('/'))) {
        url += "%2F";
        path.remove(0, 1);
    }
    QByteArrayList segments;
    for (const QString& segment : path.split(QLatin1Char('/')))
        segments << escapedSegment(segment);
    return url + segments.join('/');
}

bool FtpUploadSession::open(QString* error)
{
    const CurlFunctions* lib = loadCurl(error);
    if (!lib)
        return false;
    handle_ = std::make_unique<Handle>(*lib);
    handle_->curl = lib->easyInit();
    CURL* curl = handle_->curl;
    const auto setopt = lib->easySetopt;
    if (!curl) {
        if (error)
            *error = QStringLiteral("libcurl could not be initialised");
        return false;
    }
    // libcurl copies string options, so these local buffers may go when open returns. The error
    // buffer is not copied and must stay in the handle.
    const QByteArray user = account_.user.toUtf8();
    const QByteArray password = account_.password.toUtf8();
    setopt(curl, CURLOPT_ERRORBUFFER, handle_->errorBuffer);
    setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    setopt(curl, CURLOPT_NOSIGNAL, 1L);
    setopt(curl, CURLOPT_USERNAME, user.constData());
    setopt(curl, CURLOPT_PASSWORD, password.constData());
    setopt(curl, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, responseTimeoutSeconds);
    setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    // When a folder cannot be entered, libcurl tries to create it and then enters it again, which
    // also works if another client made it in between.
    setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    // Log in without a transfer: the login folder, no body.
    const QByteArray url = ftpUrl(account_, QString());
    setopt(curl, CURLOPT_URL, url.constData());
    setopt(curl, CURLOPT_NOBODY, 1L);
    const CURLcode code = lib->easyPerform(curl);
    // storeFile uses this handle next, so the mode without a body is taken off whatever the login
    // gave.
    setopt(curl, CURLOPT_NOBODY, 0L);
    if (code != CURLE_OK) {
        if (error)
            *error = redacted(QString::fromUtf8(handle_->errorBuffer[0] ? handle_->errorBuffer : lib->easyStrerror(code)));
        return false;
    }
    return true;
}

bool FtpUploadSession::storeFile(const QString& localPath, const QString& remotePath, QString* error)
{
    if (!handle_ || !handle_->curl) {
        if (error)
            *error = QStringLiteral("not connected");
        return false;
    }
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    CURL* curl = handle_->curl;
    const CurlFunctions& lib = handle_->lib;
    const auto setopt = lib.easySetopt;
    // Cleared so that a failure without a message of its own falls back to the generic text for
    // its code, not to the message of an earlier call.
    handle_->errorBuffer[0] = 0;
    const QByteArray url = ftpUrl(account_, remotePath);
    setopt(curl, CURLOPT_URL, url.constData());
    setopt(curl, CURLOPT_UPLOAD, 1L);
    setopt(curl, CURLOPT_READFUNCTION, readFromFile);
    setopt(curl, CURLOPT_READDATA, &file);
    setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    const CURLcode code = lib.easyPerform(curl);
    setopt(curl, CURLOPT_UPLOAD, 0L);
    // The handle outlives this call but the local QFile does not, so its pointer is taken out
    // again.
    setopt(curl, CURLOPT_READDATA, nullptr);
    if (code != CURLE_OK) {
        if (error)
            *error = redacted(QString::fromUtf8(handle_->errorBuffer[0] ? handle_->errorBuffer : lib.easyStrerror(code)));
        return false;
    }
    return true;
}

} // namespace platform
