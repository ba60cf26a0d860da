#include "platform/network/ftpupload.h"

#include <QByteArrayList>
#include <QFile>
#include <QStringList>
#include <QUrl>
#include <curl/curl.h>
#include <mutex>

namespace platform {

namespace {

constexpr long connectTimeoutSeconds = 15;
constexpr long responseTimeoutSeconds = 60;
// A transfer slower than one byte per second for this long counts as stalled.
constexpr long stallSeconds = 60;

void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray escapedSegment(const QString& segment)
{
    return QUrl::toPercentEncoding(segment);
}

size_t readFromFile(char* buffer, size_t size, size_t count, void* file)
{
    const qint64 read = static_cast<QFile*>(file)->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

} // namespace

struct FtpUploadSession::Handle {
    CURL* curl = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    ~Handle()
    {
        if (curl)
            curl_easy_cleanup(curl);
    }
};

FtpUploadSession::FtpUploadSession(FtpAccount account)
    : account_(std::move(account))
{
}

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
    initialiseCurlOnce();
    handle_ = std::make_unique<Handle>();
    handle_->curl = curl_easy_init();
    CURL* curl = handle_->curl;
    if (!curl) {
        if (error)
            *error = QStringLiteral("libcurl could not be initialised");
        return false;
    }
    const QByteArray user = account_.user.toUtf8();
    const QByteArray password = account_.password.toUtf8();
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, handle_->errorBuffer);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, responseTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    // Log in without a transfer: the login folder, no body.
    const QByteArray url = ftpUrl(account_, QString());
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    if (code != CURLE_OK) {
        if (error)
            *error = redacted(QString::fromUtf8(handle_->errorBuffer[0] ? handle_->errorBuffer : curl_easy_strerror(code)));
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
    handle_->errorBuffer[0] = 0;
    const QByteArray url = ftpUrl(account_, remotePath);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readFromFile);
    curl_easy_setopt(curl, CURLOPT_READDATA, &file);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    if (code != CURLE_OK) {
        if (error)
            *error = redacted(QString::fromUtf8(handle_->errorBuffer[0] ? handle_->errorBuffer : curl_easy_strerror(code)));
        return false;
    }
    return true;
}

} // namespace platform
