/*
 * Builds the JSON object for each webhook service from ready-made texts, and reads the refusal
 * that two of the services put in their answer. The functions share no state. Quoting for JSON is
 * left to QJsonDocument, with which the caller serializes the object. WebhookSender calls one
 * builder before a post and refusalInAnswer once the answer is in.
 */
#include "services/webhooks/webhookpayloads.h"

#include "services/webhooks/webhooksender.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace webhookpayloads {

// Plain literals below are JSON keys and fixed values of the services' formats.

QJsonObject generic(const QString& title, const QString& message, const QString& level, const QString& time,
                    const QString& botName)
{
    QJsonObject payload{{"service", "Kestrova"}, {"level", level}, {"title", title}, {"message", message},
                        {"timestamp", time}};
    // Without a bot name the key is left out rather than sent as an empty string.
    if (!botName.isEmpty())
        payload.insert("source", botName);
    return payload;
}

QJsonObject slack(const QString& title, const QString& message, const QString& level, const QString& botName)
{
    const QJsonObject header{{"type", "header"}, {"text", QJsonObject{{"type", "plain_text"}, {"text", title}}}};
    // Both texts go into one arg() call, which fills the places in a single pass, so a "%1" or
    // "%2" inside the message stays as typed.
    const QString details = QStringLiteral("*Level:* %1\n*Message:* %2").arg(level, message);
    const QJsonObject section{{"type", "section"}, {"text", QJsonObject{{"type", "mrkdwn"}, {"text", details}}}};
    // Slack shows the blocks and uses the top-level text as the fallback, for instance in
    // notifications.
    QJsonObject payload{{"text", QStringLiteral("%1\n\nDetails: %2").arg(title, message)},
                        {"blocks", QJsonArray{header, section}}};
    if (!botName.isEmpty())
        payload.insert("username", botName);
    return payload;
}

QJsonObject teams(const QString& title, const QString& message, const QString& level)
{
    // The default colour, kept for "info" and any level other than the two tested below.
    QString color = QStringLiteral("22C55E");
    if (level == QLatin1String("critical"))
        color = QStringLiteral("DC2626");
    else if (level == QLatin1String("warning"))
        color = QStringLiteral("EAB308");
    const QJsonArray facts{QJsonObject{{"name", "Level"}, {"value", level}},
                           QJsonObject{{"name", "Message"}, {"value", message}}};
    return {{"@type", "MessageCard"},
            {"@context", "http://schema.org/extensions"},
            {"summary", title},
            {"title", title},
            {"themeColor", color},
            {"sections", QJsonArray{QJsonObject{{"activityTitle", "Kestrova Alert"}, {"facts", facts}}}}};
}

QJsonObject dingTalk(const QString& title, const QString& message, const QString& level, const QString& time)
{
    const QString text = QStringLiteral("## %1\n\n- **Level:** %2\n- **Message:** %3\n- **Time:** %4\n")
                             .arg(title, level, message, time);
    return {{"msgtype", "markdown"}, {"markdown", QJsonObject{{"title", title}, {"text", text}}}};
}

QJsonObject feishu(const QString& title, const QString& message, const QString& level)
{
    const QJsonObject heading{{"tag", "plain_text"}, {"content", title}};
    const QJsonObject body{{"tag", "plain_text"}, {"content", QStringLiteral("%1\nLevel: %2").arg(message, level)}};
    return {{"msg_type", "interactive"}, {"card", QJsonObject{{"title", heading}, {"content", QJsonArray{body}}}}};
}

QString refusalInAnswer(int provider, const QByteArray& answer)
{
    if (provider != DingTalk && provider != Feishu)
        return {};
    // An answer that is not a JSON object gives an empty object here, so the lookups below find no
    // code and the result is empty.
    const QJsonObject reply = QJsonDocument::fromJson(answer).object();
    const auto describe = [&reply](const char* codeKey, const char* messageKey) -> QString {
        const QJsonValue code = reply.value(QLatin1String(codeKey));
        // Only a non-zero JSON number counts as a refusal; a missing code or one sent as a string
        // does not.
        if (!code.isDouble() || code.toInteger() == 0)
            return {};
        const QString text = reply.value(QLatin1String(messageKey)).toString();
        return QStringLiteral("%1 (code %2)").arg(text.isEmpty() ? QStringLiteral("refused") : text)
            .arg(code.toInteger());
    };
    if (provider == DingTalk)
        return describe("errcode", "errmsg");
    // The second pair of keys is read only when "code" gives no refusal. For example, {"code": 7,
    // "msg": "bad"} yields "bad (code 7)".
    const QString refusal = describe("code", "msg");
    return refusal.isEmpty() ? describe("StatusCode", "StatusMessage") : refusal;
}

} // namespace webhookpayloads
