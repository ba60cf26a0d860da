// Fetches the update manifest the way the start-up check does and tells whether the
// HTTP library (libcurl, which brings the TLS library) was loaded: "http=loaded" or
// "http=not-loaded" on the last line. With no argument it asks the program's own
// manifest host (a placeholder that does not resolve); with a URL it asks that one.
#include "services/update/updatecheck.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    UpdateCheckEndpoint endpoint;
    if (argc > 1)
        endpoint.manifestUrl = QUrl(QString::fromLocal8Bit(argv[1]));
    const UpdateCheckEndpointOverride override(endpoint);
    UpdateManifest manifest;
    QString error;
    fetchRemoteManifest(QStringLiteral("2.14.0-mvp"), &manifest, &error);
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return 2;
    const bool loaded = maps.readAll().contains("/libcurl.so");
    std::printf("%s\nhttp=%s\n", qPrintable(error), loaded ? "loaded" : "not-loaded");
    return 0;
}
