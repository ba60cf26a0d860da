#pragma once

#include <QJsonObject>
#include <QString>

// The JSON body of each webhook service. title, message and level are final texts;
// time is the local time in ISO 8601 to the second without a zone.
namespace webhookpayloads {
QJsonObject generic(const QString& title, const QString& message, const QString& level, const QString& time,
                    const QString& botName);
QJsonObject slack(const QString& title, const QString& message, const QString& level, const QString& botName);
QJsonObject teams(const QString& title, const QString& message, const QString& level);
QJsonObject dingTalk(const QString& title, const QString& message, const QString& level, const QString& time);
QJsonObject feishu(const QString& title, const QString& message, const QString& level);

// The refusal a service reports inside an HTTP 200 answer (DingTalk "errcode"/"errmsg",
// Feishu "code"/"msg" or "StatusCode"/"StatusMessage"); empty when the post was taken.
QString refusalInAnswer(int provider, const QByteArray& answer);
} // namespace webhookpayloads
