#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// Whether the environment names a proxy that the HTTP library may use for some URL
// (http_proxy, https_proxy, all_proxy, in the letter cases the library reads). Then
// the library gets every host name as it is: on a network that resolves names only
// through its proxy a lookup of our own would fail, and the proxy must be asked
// without one.
bool httpProxyConfigured();

// The addresses of a host name, in the resolver's order, for the library to connect
// to (happy eyeballs over both families): "host:port:address[,address...]" with IPv6
// addresses in brackets. Empty for no addresses.
QByteArray httpResolvedAddresses(const QString& encodedHost, int port, const QList<QHostAddress>& addresses);

// One look-up of a host name on the calling thread's event loop, ended early by
// abort() or by destroying it. `done` gets the addresses (none when the name does
// not resolve).
class HttpHostLookup : public QObject {
public:
    using Done = std::function<void(const QList<QHostAddress>& addresses)>;
    ~HttpHostLookup() override;
    void start(const QString& host, Done done);
    void abort();

private:
    int lookupId_ = -1;
};

// Test seam: while it lives, host names are answered from `table` (a name missing
// from it does not resolve) instead of by the system's resolver, and every name
// looked up is recorded.
class HttpHostLookupOverride {
public:
    explicit HttpHostLookupOverride(QHash<QString, QList<QHostAddress>> table);
    ~HttpHostLookupOverride();
    HttpHostLookupOverride(const HttpHostLookupOverride&) = delete;
    HttpHostLookupOverride& operator=(const HttpHostLookupOverride&) = delete;

    QStringList lookedUp() const;

private:
    friend class HttpHostLookup;
    QHash<QString, QList<QHostAddress>> table_;
    QStringList lookedUp_;
};
