/*
 * Decides how each agent command is answered and whether its work is queued. The functions only
 * compute a JSON body and a flag from the state passed in, and start nothing themselves.
 */
#include "mainwindow/documents/agentanswers.h"

#include <QUrlQuery>

namespace {

const QString AdminRequired = QStringLiteral("{\"ok\":false,\"action\":\"adminRequired\"}");

QString plainAction(const QString& action)
{
    // The text goes in unescaped, so an action must be a plain word without quotes or backslashes.
    return QStringLiteral("{\"ok\":true,\"action\":\"%1\"}").arg(action);
}

} // namespace

AgentAnswer agentRefreshAnswer(bool scanInProgress)
{
    if (scanInProgress)
        return {plainAction(QStringLiteral("refreshAlreadyRunning")), false};
    return {plainAction(QStringLiteral("refreshQueued")), true};
}

AgentAnswer agentSelfTestAnswer(const SelfTestQueueState& state, int eligibleDisks, int mode)
{
    // Missing rights give "ok": false. Other refusals still answer "ok": true with the reason as
    // the action, but queue no work.
    const QString refusal = selfTestQueueRefusal(state);
    if (refusal == QLatin1String("adminRequired"))
        return {AdminRequired, false};
    if (!refusal.isEmpty())
        return {plainAction(refusal), false};
    if (eligibleDisks <= 0)
        return {plainAction(QLatin1String(SelfTestNoEligibleDisks)), false};
    return {QStringLiteral("{\"ok\":true,\"action\":\"%1\",\"mode\":\"%2\",\"disks\":%3}")
                .arg(QLatin1String(SelfTestQueued), mode == 1 ? QStringLiteral("extended") : QStringLiteral("short"))
                .arg(eligibleDisks),
            true};
}

int agentAcousticLevel(const QUrl& requestUrl, int configuredLevel)
{
    const QUrlQuery query(requestUrl);
    bool ok = false;
    // Read as 64 bits so that a large number such as 3000000000 is still a number and becomes 255,
    // instead of falling back to the configured level.
    qint64 level = query.queryItemValue(QStringLiteral("level"), QUrl::FullyDecoded).toLongLong(&ok, 10);
    if (!ok)
        level = configuredLevel;
    // The configured level passes through the same limits.
    return int(qBound(qint64(0), level, qint64(255)));
}

AgentAnswer agentAcousticAnswer(bool adminElevated, int level)
{
    if (!adminElevated)
        return {AdminRequired, false};
    return {QStringLiteral("{\"ok\":true,\"action\":\"acousticQueued\",\"level\":%1}").arg(level), true};
}
