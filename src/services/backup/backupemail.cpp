/*
 * Mails the ZIP that lies beside a backup folder. Mailing switched off or no archive present
 * counts as success, while an oversized or damaged ZIP is refused with a text before anything is
 * sent.
 */
#include "services/backup/backupjobs.h"
#include "services/backup/backuptexts.h"
#include "services/email/emailsenders.h"

#include <QFileInfo>

bool emailBackupArchive(const AppSettings& settings, const QString& folder, QString* error,
                        const SmtpOptions& smtpOptions)
{
    if (!settings.backupEmailAttachmentEnabled || !settings.email.enabled || folder.trimmed().isEmpty())
        return true;
    const QFileInfo archive(folder + QStringLiteral(".zip"));
    if (!archive.exists() || !archive.isFile())
        return true;
    const int limitMb = qMax(1, settings.backupEmailAttachmentMaxMb);
    // Widening to 64 bits comes first because 2048 times 1048576 no longer fits an int.
    if (archive.size() > qint64(limitMb) * 1048576)
        return backupFailure(error, BackupJobs::tr("Backup ZIP (%1 MB) exceeds e-mail limit (%2 MB).").arg(archive.size() / 1048576).arg(limitMb));
    if (!isCompleteZipArchive(archive.filePath()))
        return backupFailure(error, BackupJobs::tr("Backup ZIP is incomplete or damaged; it was not sent."));
    return sendBackupArchiveEmail(settings.email, archive.filePath(), archive.fileName(), error, smtpOptions);
}
