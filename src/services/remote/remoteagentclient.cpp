/*
 * Polls remote agents for their state and sends them commands, all through agentHttpGet. A poll
 * first pings the host to confirm that it is an agent, then reads its status document into the
 * snapshot. Commands share one helper and differ only in path and time-out. Since agentHttpGet
 * refuses nested calls, a poll or command started while another waits on the same thread fails at
 * once.
 */
#include "services/remote/remoteagentclient.h"

#include "services/remote/agenthttp.h"
#include "services/remote/remoteagenttexts.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <limits>

namespace {

constexpr int kPollTimeoutMs = 10000;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Limits the value before the cast, because converting an out-of-range double to int is undefined:
// 3e9 gives 2147483647. NaN would pass through the limits, so it is caught first by being unequal
// to itself. Text such as "5" gives the fallback.
int numberOr(const QJsonValue& value, int fallback)
{
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    if (number != number) // NaN
        return fallback;
    return int(qBound<double>(std::numeric_limits<int>::min(), number, std::numeric_limits<int>::max()));
}

bool readJsonObject(const QByteArray& body, QJsonObject& object)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return false;
    object = document.object();
    return true;
}

// Stores a failure in the snapshot and the caller's error text.
bool failPoll(RemoteAgentSnapshot* snapshot, QString* error, const QString& text)
{
    snapshot->error = text;
    setError(error, text);
    return false;
}

// On success the reply is handed over undecoded as JSON, and a null reply pointer simply drops it.
// On failure the reply stays untouched.
bool runCommand(const RemoteAgentHost& host, const QString& path, int timeoutMs, QString* reply, QString* error)
{
    if (host.url.trimmed().isEmpty()) {
        setError(error, RemoteAgentClient::tr("Empty host URL."));
        return false;
    }
    QByteArray body;
    if (!agentHttpGet(host.url, path, host.key, &body, error, timeoutMs))
        return false;
    if (reply)
        *reply = QString::fromUtf8(body);
    return true;
}

} // namespace

void applyAgentStatusDocument(const QJsonObject& status, RemoteAgentSnapshot& snapshot)
{
    const QString lastScan = status.value(QLatin1String("lastScanAt")).toString();
    if (!lastScan.isEmpty())
        snapshot.lastScanAt = QDateTime::fromString(lastScan, Qt::ISODateWithMs);

    // A missing "summary" becomes an empty object, so each number below takes its fallback. A
    // health of -1 is a number and passes through as sent.
    const QJsonObject summary = status.value(QLatin1String("summary")).toObject();
    snapshot.monitoredDisks = numberOr(summary.value(QLatin1String("monitoredDisks")), 0);
    snapshot.lowestHealthPercent = numberOr(summary.value(QLatin1String("lowestHealthPercent")), 100);
    snapshot.warningDisks = numberOr(summary.value(QLatin1String("warningDisks")), 0);
    snapshot.criticalDisks = numberOr(summary.value(QLatin1String("criticalDisks")), 0);

    const QJsonObject batch = status.value(QLatin1String("selfTestBatch")).toObject();
    snapshot.selfTestActive = batch.value(QLatin1String("active")).toBool(false);
    snapshot.selfTestMode = batch.value(QLatin1String("mode")).toString();
    // An active batch without a count gives 0, which stays distinct from the -1 of an inactive
    // one.
    snapshot.selfTestQueueRemaining
        = snapshot.selfTestActive ? numberOr(batch.value(QLatin1String("queueRemaining")), 0) : -1;

    const QJsonObject hostInfo = status.value(QLatin1String("host")).toObject();
    // An empty "host" object counts as missing, and both flags below are then false.
    snapshot.hasHostInfo = !hostInfo.isEmpty();
    snapshot.unattendedReady = snapshot.hasHostInfo && hostInfo.value(QLatin1String("unattendedReady")).toBool(false);
    snapshot.backgroundMonitorEnabled
        = snapshot.hasHostInfo && hostInfo.value(QLatin1String("backgroundMonitorEnabled")).toBool(false);
}

bool fetchRemoteAgentSnapshot(const RemoteAgentHost& host, RemoteAgentSnapshot* snapshot, QString* error)
{
    if (!snapshot) {
        setError(error, RemoteAgentClient::tr("Missing snapshot output."));
        return false;
    }
    snapshot->label = host.label;
    snapshot->url = host.url;
    snapshot->polledAt = QDateTime::currentDateTime();
    // Cleared before the first check, so each failing return below leaves the host offline. The
    // disk and self-test fields keep the values of an earlier poll in that case.
    snapshot->online = false;
    if (host.url.trimmed().isEmpty())
        return failPoll(snapshot, error, RemoteAgentClient::tr("Empty host URL."));

    QByteArray body;
    // A local text is needed because the caller's error may be null while the snapshot must still
    // receive the message.
    QString getError;
    if (!agentHttpGet(host.url, QStringLiteral("/agent/v1/ping"), host.key, &body, &getError, kPollTimeoutMs))
        return failPoll(snapshot, error, getError);
    QJsonObject ping;
    // A web server that answers this path with a page or other JSON is turned away here, before
    // its status is requested.
    if (!readJsonObject(body, ping) || ping.value(QLatin1String("ok")).toBool(false) != true)
        return failPoll(snapshot, error, RemoteAgentClient::tr("Host did not identify as Kestrova Agent v1."));

    if (!agentHttpGet(host.url, QStringLiteral("/status.json"), host.key, &body, &getError, kPollTimeoutMs))
        return failPoll(snapshot, error, getError);
    QJsonObject status;
    if (!readJsonObject(body, status))
        return failPoll(snapshot, error, RemoteAgentClient::tr("Invalid status.json from remote host."));

    // Reached only with a parsed object, so a broken document changes none of the status fields.
    applyAgentStatusDocument(status, *snapshot);
    snapshot->online = true;
    return true;
}

bool requestRemoteRefresh(const RemoteAgentHost& host, QString* reply, QString* error)
{
    return runCommand(host, QStringLiteral("/agent/v1/refresh"), 10000, reply, error);
}

bool requestRemoteShortSelfTest(const RemoteAgentHost& host, QString* reply, QString* error)
{
    return runCommand(host, QStringLiteral("/agent/v1/selftest/short"), 60000, reply, error);
}

bool requestRemoteExtendedSelfTest(const RemoteAgentHost& host, QString* reply, QString* error)
{
    return runCommand(host, QStringLiteral("/agent/v1/selftest/extended"), 60000, reply, error);
}

bool queryRemoteSelfTestStatus(const RemoteAgentHost& host, QString* reply, QString* error)
{
    return runCommand(host, QStringLiteral("/agent/v1/selftest/status"), 15000, reply, error);
}

bool requestRemoteAcoustic(const RemoteAgentHost& host, int level, QString* reply, QString* error)
{
    // A level of 300 is sent as 255 and -5 as 0. The query is part of the path, and
    // buildAgentRequest appends the key after it.
    const QString path = QStringLiteral("/agent/v1/acoustic?level=%1").arg(qBound(0, level, 255));
    return runCommand(host, path, 30000, reply, error);
}
