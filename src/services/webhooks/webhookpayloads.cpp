#include "services/webhooks/webhookpayloads.h"

#include "services/webhooks/webhooksender.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace webhookpayloads {

QJsonObject generic(const QString& title, const QString& message, const QString& level, const QString& time,
                    const QString& botName)
{
    QJsonObject payload{{QStringLiteral("service"), QStringLiteral("Kestrova")},
                        {QStringLiteral("level"), level},
                        {QStringLiteral("title"), title},
                        {QStringLiteral("message"), message},
                        {QStringLiteral("timestamp"), time}};
    if (!botName.isEmpty())
        payload.insert(QStringLiteral("source"), botName);
    return payload;
}

QJsonObject slack(const QString& title, const QString& message, const QString& level, const QString& botName)
{
    const QJsonObject header{{QStringLiteral("type"), QStringLiteral("header")},
                             {QStringLiteral("text"), QJsonObject{{QStringLiteral("type"), QStringLiteral("plain_text")},
                                                                  {QStringLiteral("text"), title}}}};
    const QJsonObject section{
        {QStringLiteral("type"), QStringLiteral("section")},
        {QStringLiteral("text"),
         QJsonObject{{QStringLiteral("type"), QStringLiteral("mrkdwn")},
                     {QStringLiteral("text"), QStringLiteral("*Level:* %1\n*Message:* %2").arg(level, message)}}}};
    QJsonObject payload{{QStringLiteral("text"), QStringLiteral("%1\n\nDetails: %2").arg(title, message)},
                        {QStringLiteral("blocks"), QJsonArray{header, section}}};
    if (!botName.isEmpty())
        payload.insert(QStringLiteral("username"), botName);
    return payload;
}

QJsonObject teams(const QString& title, const QString& message, const QString& level)
{
    QString color = QStringLiteral("22C55E");
    if (level == QLatin1String("critical"))
        color = QStringLiteral("DC2626");
    else if (level == QLatin1String("warning"))
        color = QStringLiteral("EAB308");
    const QJsonArray facts{QJsonObject{{QStringLiteral("name"), QStringLiteral("Level")}, {QStringLiteral("value"), level}},
                           QJsonObject{{QStringLiteral("name"), QStringLiteral("Message")},
                                       {QStringLiteral("value"), message}}};
    return {{QStringLiteral("@type"), QStringLiteral("MessageCard")},
            {QStringLiteral("@context"), QStringLiteral("http://schema.org/extensions")},
            {QStringLiteral("summary"), title},
            {QStringLiteral("title"), title},
            {QStringLiteral("themeColor"), color},
            {QStringLiteral("sections"),
             QJsonArray{QJsonObject{{QStringLiteral("activityTitle"), QStringLiteral("Kestrova Alert")},
                                    {QStringLiteral("facts"), facts}}}}};
}

QJsonObject dingTalk(const QString& title, const QString& message, const QString& level, const QString& time)
{
    const QString text = QStringLiteral("## %1\n\n- **Level:** %2\n- **Message:** %3\n- **Time:** %4\n")
                             .arg(title, level, message, time);
    return {{QStringLiteral("msgtype"), QStringLiteral("markdown")},
            {QStringLiteral("markdown"),
             QJsonObject{{QStringLiteral("title"), title}, {QStringLiteral("text"), text}}}};
}

QJsonObject feishu(const QString& title, const QString& message, const QString& level)
{
    const QJsonObject heading{{QStringLiteral("tag"), QStringLiteral("plain_text")}, {QStringLiteral("content"), title}};
    const QJsonObject body{{QStringLiteral("tag"), QStringLiteral("plain_text")},
                           {QStringLiteral("content"), QStringLiteral("%1\nLevel: %2").arg(message, level)}};
    return {{QStringLiteral("msg_type"), QStringLiteral("interactive")},
            {QStringLiteral("card"),
             QJsonObject{{QStringLiteral("title"), heading}, {QStringLiteral("content"), QJsonArray{body}}}}};
}

QString refusalInAnswer(int provider, const QByteArray& answer)
{
    if (provider != DingTalk && provider != Feishu)
        return {};
    const QJsonObject reply = QJsonDocument::fromJson(answer).object();
    const auto describe = [&reply](const char* codeKey, const char* messageKey) -> QString {
        const QJsonValue code = reply.value(QLatin1String(codeKey));
        if (!code.isDouble() || code.toInteger() == 0)
            return {};
        const QString text = reply.value(QLatin1String(messageKey)).toString();
        return QStringLiteral("%1 (code %2)").arg(text.isEmpty() ? QStringLiteral("refused") : text)
            .arg(code.toInteger());
    };
    if (provider == DingTalk)
        return describe("errcode", "errmsg");
    const QString refusal = describe("code", "msg");
    return refusal.isEmpty() ? describe("StatusCode", "StatusMessage") : refusal;
}

} // namespace webhookpayloads
