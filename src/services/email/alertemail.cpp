#include "services/email/alertemail.h"

#include "services/email/emailtemplatebuilder.h"

#include <QtConcurrent/QtConcurrentRun>

bool AlertEmailCooldown::allow(const AlertRecord& alert, const QDateTime& now)
{
    const QString key = alert.diskKey + QLatin1Char(':') + alert.alertType + QLatin1Char(':') + alert.severity;
    const auto last = lastAllowed_.constFind(key);
    // Only a time before now blocks: after the clock was set back, a "future" entry must not
    // silence the key for hours.
    if (last != lastAllowed_.cend()) {
        const qint64 age = last->secsTo(now);
        if (age >= 0 && age < cooldownSeconds)
            return false;
    }
    lastAllowed_.insert(key, now);
    return true;
}

AlertEmailCooldown& alertEmailCooldown()
{
    static AlertEmailCooldown cooldown;
    return cooldown;
}

bool shouldSendAlertEmail(const AlertRecord& alert)
{
    return alertEmailCooldown().allow(alert, QDateTime::currentDateTime());
}

bool sendAlertEmail(const EmailSettings& settings, const AlertRecord& alert, QString* error,
                    const SmtpOptions& options)
{
    const EmailBody body = EmailTemplateBuilder::buildAlertEmail(alert);
    QString failure;
    const bool sent = sendSmtpMail(settings, QStringLiteral("[Kestrova Alert] %1").arg(alert.alertType),
                                   body.plainText, body.html, {}, &failure, options);
    if (!sent) {
        qWarning("Alert email failed: %s", qUtf8Printable(failure));
        if (error)
            *error = failure;
    }
    return sent;
}

bool alertEmailWanted(const AlertRecord& alert, const AlertMatrixEntry* matrixRow, const EmailSettings& settings,
                      bool onlyProblemDisks)
{
    if (!matrixRow || !matrixRow->email || !settings.enabled)
        return false;
    return !onlyProblemDisks || alert.severity == AlertSeverities::critical;
}

QFuture<bool> startAlertEmail(const AlertRecord& alert, const EmailSettings& settings, AlertEmailCooldown& cooldown,
                              const QDateTime& now, const SmtpOptions& options)
{
    if (!cooldown.allow(alert, now))
        return {};
    return QtConcurrent::run([settings, alert, options] { return sendAlertEmail(settings, alert, nullptr, options); });
}

QFuture<bool> dispatchAlertEmail(const AlertRecord& alert, const AlertMatrixEntry* matrixRow,
                                 const EmailSettings& settings, bool onlyProblemDisks, AlertEmailCooldown& cooldown,
                                 const QDateTime& now, const SmtpOptions& options)
{
    if (!alertEmailWanted(alert, matrixRow, settings, onlyProblemDisks))
        return {};
    return startAlertEmail(alert, settings, cooldown, now, options);
}
