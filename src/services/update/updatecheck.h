#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

// The outcome of one update check.
struct UpdateCheckResult {
    bool ok = false;
    bool updateAvailable = false;
    QString currentVersion;
    QString latestVersion;
    QString releaseDate;
    QString downloadUrl;
    QString releaseNotes;
    QString source; // the manifest URL or the local file's path
    QString error;
};
Q_DECLARE_METATYPE(UpdateCheckResult)

// The four trimmed strings of one manifest.
struct UpdateManifest {
    QString version;
    QString releaseDate;
    QString downloadUrl;
    QString releaseNotes;
};

// A version text taken apart: "2.14.0-mvp" gives 2, 14, 0 and "mvp".
struct ParsedVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
    QString suffix;
};

// Where the manifest comes from and how long a transfer may take. Tests point the
// check at a loopback HTTPS peer with a certificate only they trust and shorten the
// time; the program always uses the defaults.
struct UpdateCheckEndpoint {
    QUrl manifestUrl = QUrl(QStringLiteral("https://updates.tolvane.example/updates/kestrova-version.json"));
    int transferTimeoutMs = 15000; // the transfer time-out, and the deadline of the whole request
    QList<QSslCertificate> extraCaCertificates;
    QString localManifestPath; // empty: localManifestPath()
};

// Test-only: replaces the endpoint for its lifetime (set before a check starts).
class UpdateCheckEndpointOverride {
public:
    explicit UpdateCheckEndpointOverride(UpdateCheckEndpoint endpoint);
    ~UpdateCheckEndpointOverride();
    UpdateCheckEndpointOverride(const UpdateCheckEndpointOverride&) = delete;
    UpdateCheckEndpointOverride& operator=(const UpdateCheckEndpointOverride&) = delete;

private:
    UpdateCheckEndpoint previous_;
};

// The largest manifest read, from the server or the local file; a larger one is invalid.
constexpr qint64 maxUpdateManifestBytes = 1024 * 1024;

ParsedVersion parseVersion(const QString& text);
// Negative when a is older than b, 0 when equal, positive when newer. Equal numbers
// compare their suffixes as text, ignoring case; no suffix sorts first.
int compareVersions(const QString& a, const QString& b);

// The program folder's "/updates/kestrova-version.json".
QString localManifestPath();

bool parseUpdateManifest(const QByteArray& json, UpdateManifest* manifest, QString* errorText = nullptr);
// GET of the manifest over HTTPS ("Tolvane/<version>" as User-Agent), then its parse.
bool fetchRemoteManifest(const QString& currentVersion, UpdateManifest* manifest, QString* errorText = nullptr);
// The server's manifest, or the local file when the server fails.
UpdateCheckResult runUpdateCheck(const QString& currentVersion);
