#pragma once

#include "app/settings/alertconfig.h"
#include "app/settings/emailsettings.h"
#include "services/alerts/alerttypes.h"
#include "services/email/smtpclient.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>

// Damps repeated alert e-mails: at most one e-mail per disk, alert type and severity
// ("diskKey:alertType:severity") every 1800 seconds, so a warning never holds back the
// critical of the same type. Used on the GUI thread only.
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

// Whether the record asks for an alert e-mail at all: the matrix row exists with e-mail
// on, e-mail is enabled, and the record is critical or onlyProblemDisks is off.
bool alertEmailWanted(const AlertRecord& alert, const AlertMatrixEntry* matrixRow, const EmailSettings& settings,
                      bool onlyProblemDisks);

// Starts the record's cool-down and sends the e-mail on the global thread pool; an
// invalid future while the key is cooling down.
QFuture<bool> startAlertEmail(const AlertRecord& alert, const EmailSettings& settings,
                              AlertEmailCooldown& cooldown = alertEmailCooldown(),
                              const QDateTime& now = QDateTime::currentDateTime(), const SmtpOptions& options = {});

// The alert e-mail of one record as the alert dispatch runs it. Every filter comes first
// (alertEmailWanted) and only an e-mail that passes them all starts the cool-down and
// is sent on the global thread pool. Returns the running send, or an invalid future
// when nothing was sent.
QFuture<bool> dispatchAlertEmail(const AlertRecord& alert, const AlertMatrixEntry* matrixRow,
                                 const EmailSettings& settings, bool onlyProblemDisks,
                                 AlertEmailCooldown& cooldown = alertEmailCooldown(),
                                 const QDateTime& now = QDateTime::currentDateTime(),
                                 const SmtpOptions& options = {});
