/*
 * Logs in to a box and then asks for its disks, passing the session id of the login answer on to
 * the disk requests. A passed login alone makes the box online and the poll a success; the disk
 * list is an extra that may be absent. The parsing functions do no network work, and the list
 * parser writes its results only once it has found a non-empty list.
 */
#include "services/nas/nashttp.h"
#include "services/nas/nasjson.h"
#include "services/nas/nasweb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// An XML element's text, plain or wrapped in CDATA as the firmware sends it.
QString xmlElementValue(const QString& text, const QString& element)
{
    // Group 1 takes CDATA text, group 2 plain text. The element name goes into the pattern
    // unescaped, so it must hold no special regex characters.
    const QRegularExpression pattern(
        QStringLiteral("<%1>\\s*(?:<!\\[CDATA\\[([^\\]]*)\\]\\]>|([^<]+))\\s*</%1>").arg(element),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    // A group that took no part in the match gives a null string, which tells the plain form from
    // CDATA.
    return (match.captured(1).isNull() ? match.captured(2) : match.captured(1)).trimmed();
}

QJsonArray qnapDiskArray(const QJsonObject& answer)
{
    const QJsonValue data = answer.value(QLatin1String("data"));
    // toArray() and toObject() give empty values for other types, so all four layouts can be tried
    // without type checks. The first non-empty array wins.
    const QList<QJsonArray> candidates = {
        data.toArray(), answer.value(QLatin1String("diskList")).toArray(),
        data.toObject().value(QLatin1String("disks")).toArray(),
        data.toObject().value(QLatin1String("disk_list")).toArray()};
    for (const QJsonArray& array : candidates) {
        if (!array.isEmpty())
            return array;
    }
    return {};
}

bool isQnapProblem(const QString& status)
{
    const QString lower = status.toLower();
    // Looks for parts of words, so "Failed" counts through "fail". An empty status is no problem.
    for (const char* word : {"warning", "error", "fail", "critical"}) {
        if (lower.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

} // namespace

QString extractQnapAuthSid(const QString& loginReply)
{
    const QString fromXml = xmlElementValue(loginReply, QStringLiteral("authSid"));
    if (!fromXml.isEmpty())
        return fromXml;
    static const QRegularExpression json(QStringLiteral("\"authSid\"\\s*:\\s*\"([^\"]+)\""));
    // Without a match captured(1) is empty, which the caller takes as no session id.
    return json.match(loginReply).captured(1).trimmed();
}

bool qnapLoginPassed(const QString& loginReply)
{
    // Only authPassed's own value counts: a refusal carries other members set to 1.
    if (xmlElementValue(loginReply, QStringLiteral("authPassed")) == QLatin1String("1"))
        return true;
    // The quotes are optional, so 1, "1" and true are all accepted. The whole word is captured, so
    // 10 is not mistaken for 1.
    static const QRegularExpression json(QStringLiteral("\"authPassed\"\\s*:\\s*\"?\\s*(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = json.match(loginReply);
    return match.hasMatch() && (match.captured(1) == QLatin1String("1") || match.captured(1) == QLatin1String("true"));
}

bool parseQnapDiskList(const QByteArray& reply, int* diskCount, int* problemCount, QString* summary,
                       QList<NasDiskEntry>* disks)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    if (!document.isObject())
        return false;
    const QJsonArray array = qnapDiskArray(document.object());
    // An empty list is treated as unusable, so fetchQnapDiskList() goes on to its next path. No
    // output has been changed up to here.
    if (array.isEmpty())
        return false;
    // Removes the rows of an earlier poll, which would otherwise stay in front of the new ones.
    if (disks)
        disks->clear();
    int problems = 0;
    for (const QJsonValue& value : array) {
        const QJsonObject disk = value.toObject();
        // The order of the keys is their priority: "status" is read only when "health" and
        // "hd_status" give no text.
        const QString status = nasjson::firstString(disk, {"health", "hd_status", "status"});
        if (isQnapProblem(status))
            ++problems;
        // Comes after the problem count, so a caller that wants no rows still gets correct totals.
        if (!disks)
            continue;
        NasDiskEntry entry;
        entry.slot = nasjson::firstString(disk, {"id", "hd_no", "slot"});
        entry.model = nasjson::firstString(disk, {"hd_model", "model", "pd_type"});
        entry.status = status.isEmpty() ? QStringLiteral("unknown") : status;
        const QJsonValue temp = disk.value(QLatin1String("temp"));
        // 41.7 is cut to 41; a temperature sent as text, such as "41", is not a number and gives
        // -1.
        entry.temperatureC = nasjson::isPlausibleTemperature(temp) ? int(temp.toDouble()) : -1;
        disks->append(entry);
    }
    if (diskCount)
        *diskCount = int(array.size());
    if (problemCount)
        *problemCount = problems;
    if (summary)
        *summary = NasClient::tr("disk_list: %1 disk(s), %2 with warning/fail status").arg(array.size()).arg(problems);
    return true;
}

bool fetchQnapDiskList(const QUrl& base, const QString& sessionId, int* diskCount, int* problemCount,
                       QString* summary, QList<NasDiskEntry>* disks)
{
    for (const char* path : {"cgi-bin/qpkg/SystemPortStatus/api/disk/disk_list",
                             "cgi-bin/qpkg/SystemPortStatus/cgi/disk/disk_list.cgi"}) {
        // No error pointer is passed: a path that fails only leads to the next one, and the caller
        // learns from the result alone that neither worked.
        const QByteArray body =
            nasHttpGet(nasRequestUrl(base, QLatin1String(path), {{QStringLiteral("sid"), sessionId}}));
        if (!body.isEmpty() && parseQnapDiskList(body, diskCount, problemCount, summary, disks))
            return true;
    }
    return false;
}

bool pollQnap(const QUrl& base, const QString& user, const QString& password, NasSnapshot* snapshot,
              QString* error)
{
    if (!snapshot) {
        if (error)
            *error = NasClient::tr("Missing snapshot output.");
        return false;
    }
    // On failure nasHttpGet() puts the reason in *error, so the check below only has to return.
    const QByteArray body = nasHttpGet(
        nasRequestUrl(base, QStringLiteral("cgi-bin/authLogin.cgi"),
                      {{QStringLiteral("user"), user}, {QStringLiteral("pwd"), password}}),
        error);
    if (body.isEmpty())
        return false;
    const QString text = QString::fromUtf8(body);
    // A refused login can also arrive as a successful HTTP answer, so the text of the reply
    // decides.
    if (!qnapLoginPassed(text)) {
        if (error)
            *error = NasClient::tr("QNAP login failed (check URL, user, and HTTPS).");
        return false;
    }
    snapshot->sourceLabel = QStringLiteral("QNAP QTS");
    snapshot->online = true;
    snapshot->diskCount = -1;
    snapshot->problemCount = 0;
    const QString sid = extractQnapAuthSid(text);
    // Without a session id the disk requests are not sent. The snapshot's own fields are the
    // outputs, and they change only when a usable list was parsed.
    if (!sid.isEmpty()
        && fetchQnapDiskList(base, sid, &snapshot->diskCount, &snapshot->problemCount, &snapshot->summary,
                             &snapshot->disks))
        return true;
    // The counts are still -1 and 0 here, which shows the box as online with an unknown number of
    // disks.
    snapshot->summary = NasClient::tr("Login OK; this firmware offers no disk_list API, so there are no per-disk details.");
    return true;
}
