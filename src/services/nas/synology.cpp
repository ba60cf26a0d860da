/*
 * Reads the disk list of a Synology NAS in two HTTP GETs and condenses it into a snapshot. The
 * login comes first, because the session id from its JSON answer has to go into the storage
 * request as _sid. Each answer is parsed by a function that needs no network, and the first step
 * that fails ends the poll. The snapshot is filled only once the storage answer has reported
 * success.
 */
#include "services/nas/nashttp.h"
#include "services/nas/nasjson.h"
#include "services/nas/nasweb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

NasDiskEntry synologyDisk(const QJsonObject& disk)
{
    NasDiskEntry entry;
    entry.slot = nasjson::firstString(disk, {"id", "slot"});
    entry.model = nasjson::firstString(disk, {"name", "model", "vendor"});
    entry.status = disk.value(QLatin1String("status")).toString();
    // Only the displayed entry gets this substitute; isSynologyProblem reads the JSON itself, so a
    // disk without a status is not counted as a problem.
    if (entry.status.isEmpty())
        entry.status = QStringLiteral("unknown");
    const QJsonValue temp = disk.value(QLatin1String("temp"));
    const QJsonValue temperature = disk.value(QLatin1String("temperature"));
    // A missing or implausible "temp" falls through to "temperature", which only has to fit an
    // int, since converting a larger double is undefined. Fractions are cut off, so 38.7 becomes
    // 38. With neither usable, the entry keeps its default.
    if (nasjson::isPlausibleTemperature(temp))
        entry.temperatureC = int(temp.toDouble());
    else if (temperature.isDouble() && std::abs(temperature.toDouble()) < 1e9)   // an int can hold it
        entry.temperatureC = int(temperature.toDouble());
    return entry;
}

// The comparison ignores case, so "Normal" is fine while "warning" counts. The text "unknown"
// counts too when the NAS itself sends it.
bool isSynologyProblem(const QJsonObject& disk)
{
    const QString status = disk.value(QLatin1String("status")).toString().toLower();
    return !status.isEmpty() && status != QLatin1String("normal") && status != QLatin1String("verified");
}

} // namespace

bool parseSynologyLogin(const QByteArray& body, QString* sessionId, QString* error)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) {
        if (error)
            *error = NasClient::tr("Synology login returned non-JSON.");
        return false;
    }
    const QJsonObject answer = document.object();
    // Only the JSON boolean true passes; a missing member, 1 or "true" is treated as a failure.
    if (answer.value(QLatin1String("success")) != QJsonValue(true)) {
        // A failure without a numeric code is reported as error 0.
        const int code = answer.value(QLatin1String("error")).toObject().value(QLatin1String("code")).toInt();
        if (error)
            *error = NasClient::tr("Synology error %1").arg(code);
        return false;
    }
    const QString sid = answer.value(QLatin1String("data")).toObject().value(QLatin1String("sid")).toString();
    if (sid.isEmpty()) {
        if (error)
            *error = NasClient::tr("Synology login missing session id.");
        return false;
    }
    if (sessionId)
        *sessionId = sid;
    return true;
}

// The snapshot must not be null; pollSynology checks that beforehand. On failure it is left as it
// was, with the disks of an earlier poll.
bool parseSynologyStorage(const QByteArray& body, NasSnapshot* snapshot, QString* error)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject() || document.object().value(QLatin1String("success")) != QJsonValue(true)) {
        if (error)
            *error = NasClient::tr("Synology Storage API failed.");
        return false;
    }
    const QJsonArray disks =
        document.object().value(QLatin1String("data")).toObject().value(QLatin1String("disks")).toArray();
    snapshot->disks.clear();
    int problems = 0;
    // An element that is not an object still adds an entry with status "unknown", which keeps
    // diskCount equal to the length of the list. Three disks with "normal", "warning" and no
    // status give 3 disks and 1 problem.
    for (const QJsonValue& value : disks) {
        const QJsonObject disk = value.toObject();
        snapshot->disks << synologyDisk(disk);
        if (isSynologyProblem(disk))
            ++problems;
    }
    snapshot->sourceLabel = QStringLiteral("Synology DSM");
    snapshot->diskCount = int(disks.size());
    snapshot->problemCount = problems;
    snapshot->summary = NasClient::tr("Storage load_info: %1 disk(s), %2 non-normal").arg(disks.size()).arg(problems);
    snapshot->online = true;
    return true;
}

bool synologyLogin(const QUrl& base, const QString& user, const QString& password, QString* sessionId,
                   QString* error)
{
    const QUrl url = buildSynologyApiUrl(base, QStringLiteral("auth.cgi"),
                                         {{QStringLiteral("api"), QStringLiteral("SYNO.API.Auth")},
                                          {QStringLiteral("method"), QStringLiteral("login")},
                                          {QStringLiteral("version"), QStringLiteral("6")},
                                          {QStringLiteral("account"), user},
                                          {QStringLiteral("passwd"), password},
                                          {QStringLiteral("session"), QStringLiteral("Kestrova")},
                                          {QStringLiteral("format"), QStringLiteral("sid")}});
    const QByteArray body = nasHttpGet(url, error);
    // An empty body returns before the parser runs, so the parser cannot replace an error text
    // from the GET with its own.
    return !body.isEmpty() && parseSynologyLogin(body, sessionId, error);
}

bool pollSynology(const QUrl& base, const QString& user, const QString& password, NasSnapshot* snapshot,
                  QString* error)
{
    if (!snapshot) {
        if (error)
            *error = NasClient::tr("Missing snapshot output.");
        return false;
    }
    QString sid;
    if (!synologyLogin(base, user, password, &sid, error))
        return false;
    const QUrl url = buildSynologyApiUrl(base, QStringLiteral("entry.cgi"),
                                         {{QStringLiteral("api"), QStringLiteral("SYNO.Storage.CGI")},
                                          {QStringLiteral("method"), QStringLiteral("load_info")},
                                          {QStringLiteral("version"), QStringLiteral("1")},
                                          {QStringLiteral("_sid"), sid}});
    // The GET reports into the same error as the login, which has succeeded by this point.
    const QByteArray body = nasHttpGet(url, error);
    return !body.isEmpty() && parseSynologyStorage(body, snapshot, error);
}
