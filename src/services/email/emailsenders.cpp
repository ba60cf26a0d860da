#include "services/email/emailsenders.h"

#include "services/email/emailtemplatebuilder.h"

bool sendScheduledStatusReportEmail(const EmailSettings& settings, const QList<DiskInfo>& disks,
                                    bool detailedHtml, const QDateTime& lastScanAt, QString* error,
                                    const SmtpOptions& options)
{
    if (!settings.enabled)
        return true;
    const EmailBody body = EmailTemplateBuilder::buildStatusReportEmail(disks, detailedHtml, lastScanAt);
    return sendSmtpMail(settings, QStringLiteral("[Kestrova] Scheduled status report"), body.plainText,
                        detailedHtml ? body.html : QString(), {}, error, options);
}

bool sendTestReportEmail(const EmailSettings& settings, const QString& reportText, QString* error,
                         const SmtpOptions& options)
{
    if (!settings.enabled)
        return true;
    return sendSmtpMail(settings, QStringLiteral("[Kestrova] Test report"), reportText, QString(), {}, error,
                        options);
}

bool sendBackupArchiveEmail(const EmailSettings& settings, const QString& archivePath, const QString& fileName,
                            QString* error, const SmtpOptions& options)
{
    if (!settings.enabled)
        return true;
    return sendSmtpMail(settings, QStringLiteral("[Kestrova] Backup archive"),
                        QStringLiteral("[Kestrova] Backup archive attached: %1").arg(fileName), QString(),
                        {EmailAttachment{archivePath, fileName}}, error, options);
}
