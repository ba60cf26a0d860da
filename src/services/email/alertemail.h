#pragma once

#include "app/settings/alertconfig.h"
#include "app/settings/emailsettings.h"
#include "services/alerts/alerttypes.h"
#include "services/email/smtpclient.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>

// Damps repeated alert e-mails: at most one e-mail per disk and alert type
// ("diskKey:alertType") every 1800 seconds. Used on the GUI thread only.
class AlertEmailCooldown {
public:
    static constexpr qint64 cooldownSeconds = 1800;

    // False while the record's key is cooling down; otherwise starts its cool-down and gives true.
    bool allow(const AlertRecord& alert, const QDateTime& now);

private:
    QHash<QString, QDateTime> lastAllowed_;
};

// The process-wide cool-down (kept until the process ends, never stored).
AlertEmailCooldown& alertEmailCooldown();
bool shouldSendAlertEmail(const AlertRecord& alert);

// Sends "[Kestrova Alert] <type>" with the alert bodies; a failure is logged.
bool sendAlertEmail(const EmailSettings& settings, const AlertRecord& alert, QString* error = nullptr,
                    const SmtpOptions& options = {});

// The alert e-mail of one record as the alert dispatch runs it. Every filter comes first
// (matrix row asks for e-mail, e-mail enabled, only critical records when
// onlyProblemDisks is set) and only an e-mail that passes them all starts the
// cool-down and is sent on the global thread pool. Returns the running send, or an
// invalid future when nothing was sent.
QFuture<bool> dispatchAlertEmail(const AlertRecord& alert, const AlertMatrixEntry* matrixRow,
                                 const EmailSettings& settings, bool onlyProblemDisks,
                                 AlertEmailCooldown& cooldown = alertEmailCooldown(),
                                 const QDateTime& now = QDateTime::currentDateTime(),
                                 const SmtpOptions& options = {});
