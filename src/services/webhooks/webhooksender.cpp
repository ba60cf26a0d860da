#include "services/webhooks/webhooksender.h"

#include "app/settings/appsettings.h"
#include "services/common/redactedurl.h"
#include "services/webhooks/webhookpayloads.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

QNetworkRequest jsonRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Kestrova/1.0 (+webhook)"));
    return request;
}

int httpStatus(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

std::optional<WebhookSender> WebhookSender::forAlerts(const AppSettings& settings)
{
    const QString url = settings.webhookUrl.trimmed();
    if (!settings.webhookEnabled || url.isEmpty())
        return std::nullopt;
    WebhookSender sender;
    sender.url = QUrl(url, QUrl::TolerantMode);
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
    return QStringLiteral("info");
}

QByteArray WebhookSender::buildPayload(const QString& subject, const QString& message, const QString& level,
                                       const QDateTime& now) const
{
    const QString title = QStringLiteral("[Kestrova %1] %2").arg(level.toUpper(), subject);
    const QString time = now.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    QJsonObject payload;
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
    if (!enabled || url.isEmpty() || alert.message.isEmpty())
        return;
    const QString level = normalizeLevel(alert.severity);
    const QString shownLabel = label.isEmpty() ? alert.diskKey : label;
    const QString message =
        shownLabel.isEmpty() ? alert.message : QStringLiteral("%1 — %2").arg(shownLabel, alert.message);
    const QByteArray payload = buildPayload(QStringLiteral("Disk health alert"), message, level);

    // One manager per post: the sender record is gone long before the reply ends.
    auto* manager = new QNetworkAccessManager;
    QNetworkRequest request = jsonRequest(url);
    request.setTransferTimeout(alertTimeoutMs);
    QNetworkReply* reply = manager->post(request, payload);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, manager] { onReplyFinished(reply, manager); });
}

void WebhookSender::onReplyFinished(QNetworkReply* reply, QNetworkAccessManager* manager)
{
    const int status = httpStatus(reply);
    if (reply->error() != QNetworkReply::NoError)
        qWarning("WebhookSender: POST failed — %s (HTTP %d)", redactUrlQueryValues(reply->errorString()).toLocal8Bit().constData(),
                 status);
    else if (status >= 300)
        qWarning("WebhookSender: POST non-2xx — HTTP %d", status);
    reply->deleteLater();
    manager->deleteLater();
}

bool WebhookSender::sendTest(QString* error) const
{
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
    QNetworkAccessManager manager;   // ends a request still running when the call returns
    QNetworkReply* reply = manager.post(jsonRequest(url), payload);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(testTimeoutMs);
    loop.exec();
    reply->deleteLater();   // only now: a deferred delete would run inside the loop above

    if (!reply->isFinished())
        return failWith(QStringLiteral("Webhook request timed out (10 s)."));
    timer.stop();
    const int status = httpStatus(reply);
    if (reply->error() != QNetworkReply::NoError || status < 1 || status > 299) {
        const QString text = reply->errorString().isEmpty() ? QStringLiteral("request did not complete successfully")
                                                            : redactUrlQueryValues(reply->errorString());
        return failWith(QStringLiteral("HTTP %1 — %2").arg(QString::number(status), text));
    }
    // DingTalk and Feishu answer 200 and name the refusal in the body.
    const QString refusal = webhookpayloads::refusalInAnswer(provider, reply->readAll());
    if (!refusal.isEmpty())
        return failWith(QStringLiteral("HTTP %1 — %2").arg(QString::number(status), refusal));
    return true;
}
