/*
 * Turns settings and alerts into webhook posts. forAlerts yields a filled sender or nothing;
 * sendAlert and sendTest both normalize the level, let buildPayload pick the body for the provider
 * and wrap it with jsonPost. They part at the exchange: sendAlert starts it detached and
 * onReplyFinished logs a failure, while sendTest waits and gives the outcome to its caller. Both
 * ask refusalInAnswer last, after the transport and status checks have passed.
 */
#include "services/webhooks/webhooksender.h"

#include "app/settings/appsettings.h"
#include "services/common/redactedurl.h"
#include "services/http/httpexchange.h"
#include "services/webhooks/webhookpayloads.h"

#include <QJsonDocument>

namespace {

// What an endpoint answers: a status and at most a short JSON document.
constexpr qint64 maxWebhookAnswerBytes = 64 * 1024;

// Shared by alert and test posts, which differ here only in payload and timeout.
HttpRequest jsonPost(const QUrl& url, const QByteArray& payload, int timeoutMs)
{
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = {{"Content-Type", "application/json"}, {"User-Agent", "Kestrova/1.0 (+webhook)"}};
    request.body = payload;
    request.timeoutMs = timeoutMs;
    request.maxBodyBytes = maxWebhookAnswerBytes;
    return request;
}

// The service an endpoint belongs to, as its logs name it.
const char* serviceName(qint32 provider)
{
    switch (provider) {
    case Slack: return "Slack";
    case Teams: return "Teams";
    case DingTalk: return "DingTalk";
    case Feishu: return "Feishu";
    default: return "generic webhook";
    }
}

} // namespace

std::optional<WebhookSender> WebhookSender::forAlerts(const AppSettings& settings)
{
    // Trimmed before the test, so a URL made only of blanks counts as not configured.
    const QString url = settings.webhookUrl.trimmed();
    if (!settings.webhookEnabled || url.isEmpty())
        return std::nullopt;
    WebhookSender sender;
    sender.url = QUrl(url, QUrl::TolerantMode);
    // Out-of-range settings move to the nearest end: -2 becomes 0 (Generic) and 9 becomes 4
    // (Feishu).
    sender.provider = qBound(0, settings.webhookProvider, 4);
    sender.botName = settings.webhookBotName.trimmed();
    sender.secret = settings.webhookSecret;
    sender.enabled = true;
    return sender;
}

QString WebhookSender::normalizeLevel(const QString& severity)
{
    const QString level = severity.trimmed().toLower();
    if (level == QLatin1String("critical") || level == QLatin1String("warning"))
        return level;
    // Unknown and empty severities land here too, so the result is always one of three words.
    return QStringLiteral("info");
}

QByteArray WebhookSender::buildPayload(const QString& subject, const QString& message, const QString& level,
                                       const QDateTime& now) const
{
    // Level "warning" and subject "Disk health alert" give "[Kestrova WARNING] Disk health alert".
    const QString title = QStringLiteral("[Kestrova %1] %2").arg(level.toUpper(), subject);
    const QString time = now.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    QJsonObject payload;
    // Slack and the generic shape take the bot name; DingTalk and the generic shape take the time.
    // The default branch also covers provider values outside the enum, since the public field can
    // be set without forAlerts.
    switch (provider) {
    case Slack: payload = webhookpayloads::slack(title, message, level, botName); break;
    case Teams: payload = webhookpayloads::teams(title, message, level); break;
    case DingTalk: payload = webhookpayloads::dingTalk(title, message, level, time); break;
    case Feishu: payload = webhookpayloads::feishu(title, message, level); break;
    default: payload = webhookpayloads::generic(title, message, level, time, botName); break;
    }
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

void WebhookSender::sendAlert(const AlertRecord& alert, const QString& label) const
{
    // An alert without a message is dropped silently, with no log line.
    if (!enabled || url.isEmpty() || alert.message.isEmpty())
        return;
    const QString level = normalizeLevel(alert.severity);
    // The disk key stands in for a missing label; when both are empty the message goes out without
    // a prefix.
    const QString shownLabel = label.isEmpty() ? alert.diskKey : label;
    const QString message =
        shownLabel.isEmpty() ? alert.message : QStringLiteral("%1 — %2").arg(shownLabel, alert.message);
    const QByteArray payload = buildPayload(QStringLiteral("Disk health alert"), message, level);

    // The post goes on by itself: the sender record is gone long before it ends.
    // Only the host names the endpoint in the log: some services keep the token in the path.
    const qint32 shape = provider;
    const QString host = url.host();
    HttpExchange::startDetached(jsonPost(url, payload, alertTimeoutMs),
                                [shape, host](const HttpResult& reply) { onReplyFinished(reply, shape, host); });
}

void WebhookSender::onReplyFinished(const HttpResult& reply, qint32 provider, const QString& host)
{
    // Transport failures come first, as the status and body are judged only for an exchange that
    // completed. The error text is redacted because it may quote the URL.
    if (!reply.ok()) {
        qWarning("WebhookSender: POST failed — %s (HTTP %d)",
                 redactUrlQueryValues(reply.errorString).toLocal8Bit().constData(), reply.status);
        return;
    }
    // Redirects count as failures here: a 302 is logged and its body is not examined.
    if (reply.status >= 300) {
        qWarning("WebhookSender: POST non-2xx — HTTP %d", reply.status);
        return;
    }
    // DingTalk and Feishu answer 200 and name the refusal in the body.
    const QString refusal = webhookpayloads::refusalInAnswer(provider, reply.body);
    if (!refusal.isEmpty())
        qWarning("WebhookSender: POST refused by %s at %s — %s", serviceName(provider), qPrintable(host),
                 qPrintable(redactUrlQueryValues(refusal)));
}

bool WebhookSender::sendTest(QString* error) const
{
    // Stores the reason if the caller asked for one and returns false, so each check below can
    // fail in one statement. On success *error is left untouched.
    auto failWith = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!enabled)
        return failWith(QStringLiteral("Webhook delivery is disabled."));
    if (url.isEmpty())
        return failWith(QStringLiteral("No webhook URL configured."));

    const QString level = normalizeLevel(QStringLiteral("warning"));
    const QByteArray payload = buildPayload(QStringLiteral("Kestrova test"),
                                            QStringLiteral("This is a test message from Kestrova webhook integration."),
                                            level);
    const HttpResult reply = runHttpRequest(jsonPost(url, payload, testTimeoutMs));
    // Tested before the status so that a timeout gets its own message. The 10 s in the text
    // repeats the default of testTimeoutMs and does not follow a change to it.
    if (reply.outcome == HttpResult::Outcome::TimedOut)
        return failWith(QStringLiteral("Webhook request timed out (10 s)."));
    const int status = reply.status;
    // Accepts 1 to 299 only. A completed exchange with status 301 and no error string reports
    // "HTTP 301 — request did not complete successfully".
    if (!reply.ok() || status < 1 || status > 299) {
        const QString text = reply.errorString.isEmpty() ? QStringLiteral("request did not complete successfully")
                                                         : redactUrlQueryValues(reply.errorString);
        return failWith(QStringLiteral("HTTP %1 — %2").arg(QString::number(status), text));
    }
    // DingTalk and Feishu answer 200 and name the refusal in the body.
    const QString refusal = webhookpayloads::refusalInAnswer(provider, reply.body);
    if (!refusal.isEmpty())
        return failWith(QStringLiteral("HTTP %1 — %2").arg(QString::number(status), refusal));
    return true;
}
