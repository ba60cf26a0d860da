/*
 * Finds out whether a newer version is published by reading a small JSON manifest, first from the
 * server and, if that fails, from a local file. Both sources pass through parseUpdateManifest, so
 * they obey the same size and content rules, and fillResult then compares versions. The shared
 * g_endpoint supplies the addresses and limits; an override has to be in place before a check
 * reads it.
 */
#include "services/update/updatecheck.h"

#include "services/http/httpexchange.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

// The translation context of the check's texts.
class UpdateCheck {
    Q_DECLARE_TR_FUNCTIONS(UpdateCheck)
};

namespace {

UpdateCheckEndpoint g_endpoint;

bool fail(QString* errorText, const QString& message)
{
    if (errorText)
        *errorText = message;
    return false;
}

QString invalidJsonText()
{
    return UpdateCheck::tr("Invalid update manifest JSON.");
}

int versionPiece(const QStringList& pieces, int index)
{
    // A missing or non-numeric piece counts as 0, so "2.1" reads as 2.1.0 and "2.x.3" as 2.0.3.
    bool ok = false;
    const int value = pieces.value(index).toInt(&ok, 10);
    return ok ? value : 0;
}

void fillResult(UpdateCheckResult* result, const UpdateManifest& manifest, const QString& source)
{
    result->ok = true;
    result->latestVersion = manifest.version;
    result->releaseDate = manifest.releaseDate;
    result->downloadUrl = manifest.downloadUrl;
    result->releaseNotes = manifest.releaseNotes;
    result->source = source;
    // Needs currentVersion already set in the result. Only a strictly newer manifest counts as an
    // update; an equal or older one gives false.
    result->updateAvailable = compareVersions(result->currentVersion, manifest.version) < 0;
}

QString effectiveLocalPath()
{
    return g_endpoint.localManifestPath.isEmpty() ? localManifestPath() : g_endpoint.localManifestPath;
}

} // namespace

UpdateCheckEndpointOverride::UpdateCheckEndpointOverride(UpdateCheckEndpoint endpoint)
    : previous_(g_endpoint)
{
    // previous_ already holds the old endpoint, copied in the initializer list, and the destructor
    // restores it.
    g_endpoint = std::move(endpoint);
}

UpdateCheckEndpointOverride::~UpdateCheckEndpointOverride()
{
    g_endpoint = previous_;
}

ParsedVersion parseVersion(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Only the first dash splits the text, so "1.2.0-rc-1" keeps "rc-1" as its suffix.
    const qsizetype dash = trimmed.indexOf(QLatin1Char('-'));
    ParsedVersion version;
    const QString numbers = dash < 0 ? trimmed : trimmed.left(dash);
    if (dash >= 0)
        version.suffix = trimmed.mid(dash + 1);
    const QStringList pieces = numbers.split(QLatin1Char('.'));
    version.major = versionPiece(pieces, 0);
    version.minor = versionPiece(pieces, 1);
    version.patch = versionPiece(pieces, 2);
    return version;
}

int compareVersions(const QString& a, const QString& b)
{
    const ParsedVersion left = parseVersion(a);
    const ParsedVersion right = parseVersion(b);
    // Pieces compare as numbers, most significant first, and the first difference decides: 2.9.0
    // is older than 2.14.0, though as text it would sort after it.
    for (const auto& [x, y] : {std::pair{left.major, right.major}, std::pair{left.minor, right.minor},
                               std::pair{left.patch, right.patch}}) {
        if (x != y)
            return x < y ? -1 : 1;
    }
    return QString::compare(left.suffix, right.suffix, Qt::CaseInsensitive);
}

QString localManifestPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/updates/kestrova-version.json");
}

bool parseUpdateManifest(const QByteArray& json, UpdateManifest* manifest, QString* errorText)
{
    if (!manifest)
        return fail(errorText, UpdateCheck::tr("Internal update parser error."));
    if (json.size() > maxUpdateManifestBytes)
        return fail(errorText, invalidJsonText());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return fail(errorText, invalidJsonText());
    const QJsonObject object = document.object();
    // A missing key or a value that is not a string reads as empty, so a numeric version is
    // reported as missing.
    const auto read = [&object](const char* key) { return object.value(QLatin1String(key)).toString().trimmed(); };
    manifest->version = read("version");
    manifest->releaseDate = read("releaseDate");
    manifest->downloadUrl = read("downloadUrl");
    manifest->releaseNotes = read("releaseNotes");
    // Only the version is required. The fields are filled before this check, so a failed parse can
    // leave some of them set in the caller's manifest.
    if (manifest->version.isEmpty())
        return fail(errorText, UpdateCheck::tr("Update manifest is missing version."));
    return true;
}

bool fetchRemoteManifest(const QString& currentVersion, UpdateManifest* manifest, QString* errorText)
{
    HttpRequest request;
    request.url = g_endpoint.manifestUrl;
    request.headers = {{"User-Agent", QStringLiteral("Tolvane/%1").arg(currentVersion).toUtf8()}};
    // The whole check, head and body, has the transfer time as its deadline, so a
    // server trickling its answer or its header lines cannot hold it for ever.
    request.timeoutMs = g_endpoint.transferTimeoutMs;
    request.maxBodyBytes = maxUpdateManifestBytes;
    request.extraCaCertificates = g_endpoint.extraCaCertificates;
    // Checked before the request runs, so an unsuitable URL gets its own message instead of
    // "unreachable".
    if (!isHttpUrl(request.url))
        return fail(errorText, UpdateCheck::tr("Failed to start update request."));
    const HttpResult reply = runHttpRequest(request);
    // An oversized body gets the same message as the size check in parseUpdateManifest, so both
    // sources report it alike.
    if (reply.outcome == HttpResult::Outcome::TooLarge)
        return fail(errorText, invalidJsonText());
    if (!reply.ok())
        return fail(errorText, UpdateCheck::tr("Update server unreachable."));
    return parseUpdateManifest(reply.body, manifest, errorText);
}

UpdateCheckResult runUpdateCheck(const QString& currentVersion)
{
    UpdateCheckResult result;
    // Set first, because fillResult compares against it and a failed check still returns it.
    result.currentVersion = currentVersion;
    UpdateManifest manifest;
    QString remoteError;
    if (fetchRemoteManifest(currentVersion, &manifest, &remoteError)) {
        fillResult(&result, manifest, g_endpoint.manifestUrl.toString());
        return result;
    }
    const QString localPath = effectiveLocalPath();
    QString localError;
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        localError = UpdateCheck::tr("Failed to read local update manifest.");
    } else {
        // Clears what a failed server parse may have left, such as a download URL from a manifest
        // without a version.
        manifest = UpdateManifest();
        // Reading one byte past the limit makes an oversized file fail the parser's size check;
        // reading exactly the limit would hide the excess.
        if (parseUpdateManifest(file.read(maxUpdateManifestBytes + 1), &manifest, &localError)) {
            fillResult(&result, manifest, localPath);
            return result;
        }
    }
    // When both sources fail, the server's reason is preferred over the local file's.
    result.error = remoteError.isEmpty() ? localError : remoteError;
    return result;
}
