#pragma once

#include "app/settings/emailsettings.h"
#include "disk/diskinfo.h"
#include "services/email/smtpclient.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The e-mails sent on the user's or the scheduler's behalf. Each returns true at once,
// sending nothing, when e-mail is disabled; otherwise the result of sendSmtpMail.

// "[Kestrova] Scheduled status report": the status report bodies of the given disks,
// with the HTML alternative only when detailedHtml is set.
bool sendScheduledStatusReportEmail(const EmailSettings& settings, const QList<DiskInfo>& disks,
                                    bool detailedHtml, const QDateTime& lastScanAt, QString* error = nullptr,
                                    const SmtpOptions& options = {});

// "[Kestrova] Test report": the plain-text test report.
bool sendTestReportEmail(const EmailSettings& settings, const QString& reportText, QString* error = nullptr,
                         const SmtpOptions& options = {});

// "[Kestrova] Backup archive": a short text and the ZIP archive as attachment.
bool sendBackupArchiveEmail(const EmailSettings& settings, const QString& archivePath, const QString& fileName,
                            QString* error = nullptr, const SmtpOptions& options = {});
