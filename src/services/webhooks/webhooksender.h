#pragma once

#include "services/alerts/alerttypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

struct AppSettings;

struct HttpResult;

enum WebhookProvider : qint32 { Generic = 0, Slack = 1, Teams = 2, DingTalk = 3, Feishu = 4 };

// Posts alerts as JSON to one HTTP(S) endpoint in the shape its service expects.
// A small value record built afresh for every send.
class WebhookSender {
public:
    QUrl url;
    qint32 provider = Generic;   // any value outside the enum posts the generic shape
    QString botName;             // sender name (Slack) or source (generic); empty means none
    QString secret;              // kept with the settings; no request uses it
    bool enabled = false;
    int alertTimeoutMs = 30000;  // the whole alert post, so a hanging endpoint cannot pile up posts
    int testTimeoutMs = 10000;   // the whole test post, answer included

    // The sender the alert dispatch uses: only with "webhook/enabled" and a non-blank
    // "webhook/url" (trimmed, parsed leniently); provider limited to 0..4, bot name trimmed.
    static std::optional<WebhookSender> forAlerts(const AppSettings& settings);

    // Posts one alert and returns at once; the post goes on in the calling thread's
    // event loop (the GUI thread's) and failures are logged when it ends.
    void sendAlert(const AlertRecord& alert, const QString& label) const;
    // Posts a test message and waits for the answer in a local event loop (the
    // settings dialog calls it off the GUI thread); true for a success status.
    bool sendTest(QString* error = nullptr) const;

    // "critical", "warning" or "info" for a severity (trimmed, any letter case).
    static QString normalizeLevel(const QString& severity);
    QByteArray buildPayload(const QString& subject, const QString& message, const QString& level,
                            const QDateTime& now = QDateTime::currentDateTime()) const;

    // Logs the outcome of an alert post to a `provider`-shaped endpoint on `host`: a
    // failure, a status of 300 or more, or a refusal inside a success answer.
    static void onReplyFinished(const HttpResult& reply, qint32 provider, const QString& host);
};
