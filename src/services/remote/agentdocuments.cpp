/*
 * Builds the two fixed-shape JSON texts with which an agent identifies itself. Both go through one
 * helper that writes them without whitespace.
 */
#include "services/remote/agentdocuments.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString compactJson(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

// The result is {"agent":"Kestrova","ok":true,"protocol":1}. fetchRemoteAgentSnapshot accepts a
// host only when "ok" is the boolean true, so that member must keep its name and type.
QString buildAgentPingJson()
{
    QJsonObject ping;
    ping.insert(QStringLiteral("ok"), true);
    ping.insert(QStringLiteral("agent"), QStringLiteral("Kestrova"));
    ping.insert(QStringLiteral("protocol"), 1);
    return compactJson(ping);
}

QString buildAgentInfoJson(const QString& hostName, const QString& version)
{
    // An array keeps this order, unlike the object's members. The acoustic path is listed without
    // the level query that requestRemoteAcoustic adds.
    const QJsonArray endpoints{
        QStringLiteral("/agent/v1/ping"),           QStringLiteral("/agent/v1/info"),
        QStringLiteral("/agent/v1/refresh"),        QStringLiteral("/agent/v1/selftest/short"),
        QStringLiteral("/agent/v1/selftest/extended"), QStringLiteral("/agent/v1/acoustic"),
        QStringLiteral("/agent/v1/selftest/status"), QStringLiteral("/status.json"),
    };
    QJsonObject info;
    info.insert(QStringLiteral("agent"), QStringLiteral("Kestrova"));
    info.insert(QStringLiteral("protocol"), 1);
    info.insert(QStringLiteral("hostname"), hostName);
    info.insert(QStringLiteral("version"), version);
    info.insert(QStringLiteral("endpoints"), endpoints);
    return compactJson(info);
}
