/*
 * Resolves a host name on the calling thread's event loop and writes the addresses in the form the
 * HTTP library takes. start() asks the system's resolver unless an override is installed; that
 * pointer is shared by every look-up in the process. A failed look-up reaches the callback as an
 * empty list, which the formatting turns into an empty result.
 */
#include "services/http/httphostlookup.h"

#include <QByteArrayList>
#include <QHostInfo>
#include <QTimer>
#include <atomic>

namespace {

std::atomic<HttpHostLookupOverride*> installedOverride{nullptr};

} // namespace

bool httpProxyConfigured()
{
    // The library reads http_proxy in lower case only (an upper-case HTTP_PROXY may
    // come from a CGI request header).
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    return false;
}

QByteArray httpResolvedAddresses(const QString& encodedHost, int port, const QList<QHostAddress>& addresses)
{
    QByteArrayList shown;
    for (const QHostAddress& address : addresses) {
        const QByteArray text = address.toString().toLatin1();
        // The brackets keep an IPv6 address's own colons apart from those between host, port and
        // list.
        shown << (address.protocol() == QAbstractSocket::IPv6Protocol ? '[' + text + ']' : text);
    }
    if (shown.isEmpty())
        return {};
    return encodedHost.toLatin1() + ':' + QByteArray::number(port) + ':' + shown.join(',');
}

HttpHostLookup::~HttpHostLookup()
{
    abort();
}

void HttpHostLookup::start(const QString& host, Done done)
{
    if (HttpHostLookupOverride* seam = installedOverride.load()) {
        seam->lookedUp_ << host;
        const QList<QHostAddress> addresses = seam->table_.value(host);
        // The answer comes from the event loop, not from within start(), and is dropped if this
        // object is destroyed first.
        QTimer::singleShot(0, this, [addresses, done = std::move(done)] { done(addresses); });
        return;
    }
    lookupId_ = QHostInfo::lookupHost(host, this, [this, done = std::move(done)](const QHostInfo& info) {
        // Cleared before the callback, which may start the next look-up and so store a new id
        // here.
        lookupId_ = -1;
        done(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>());
    });
}

void HttpHostLookup::abort()
{
    if (lookupId_ >= 0)
        QHostInfo::abortHostLookup(lookupId_);
    lookupId_ = -1;
}

HttpHostLookupOverride::HttpHostLookupOverride(QHash<QString, QList<QHostAddress>> table)
    : table_(std::move(table))
{
    installedOverride = this;
}

HttpHostLookupOverride::~HttpHostLookupOverride()
{
    installedOverride = nullptr;
}

QStringList HttpHostLookupOverride::lookedUp() const
{
    return lookedUp_;
}
