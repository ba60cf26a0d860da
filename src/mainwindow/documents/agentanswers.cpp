#include "mainwindow/documents/agentanswers.h"

#include <QUrlQuery>

namespace {

const QString AdminRequired = QStringLiteral("{\"ok\":false,\"action\":\"adminRequired\"}");

QString plainAction(const QString& action)
{
    return QStringLiteral("{\"ok\":true,\"action\":\"%1\"}").arg(action);
}

} // namespace

AgentAnswer agentRefreshAnswer(bool scanInProgress)
{
    if (scanInProgress)
        return {plainAction(QStringLiteral("refreshAlreadyRunning")), false};
    return {plainAction(QStringLiteral("refreshQueued")), true};
}

QString selfTestQueueStatus(const SelfTestQueueInputs& inputs)
{
    if (!inputs.adminElevated)
        return QStringLiteral("adminRequired");
    if (inputs.scanInProgress)
        return QStringLiteral("scanInProgress");
    if (inputs.listedDisks == 0)
        return QStringLiteral("noDisks");
    if (inputs.selfTestBusy)
        return QStringLiteral("selfTestAlreadyRunning");
    if (inputs.eligibleDisks <= 0)
        return QStringLiteral("noEligibleDisks");
    return QStringLiteral("selfTestQueued");
}

AgentAnswer agentSelfTestAnswer(const SelfTestQueueInputs& inputs, int mode)
{
    const QString status = selfTestQueueStatus(inputs);
    if (status == QLatin1String("adminRequired"))
        return {AdminRequired, false};
    if (status != QLatin1String("selfTestQueued"))
        return {plainAction(status), false};
    return {QStringLiteral("{\"ok\":true,\"action\":\"selfTestQueued\",\"mode\":\"%1\",\"disks\":%2}")
                .arg(mode == 1 ? QStringLiteral("extended") : QStringLiteral("short"))
                .arg(inputs.eligibleDisks),
            true};
}

int agentAcousticLevel(const QUrl& requestUrl, int configuredLevel)
{
    const QUrlQuery query(requestUrl);
    bool ok = false;
    qint64 level = query.queryItemValue(QStringLiteral("level"), QUrl::FullyDecoded).toLongLong(&ok, 10);
    if (!ok)
        level = configuredLevel;
    return int(qBound(qint64(0), level, qint64(255)));
}

AgentAnswer agentAcousticAnswer(bool adminElevated, int level)
{
    if (!adminElevated)
        return {AdminRequired, false};
    return {QStringLiteral("{\"ok\":true,\"action\":\"acousticQueued\",\"level\":%1}").arg(level), true};
}
