#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "platform/security/privatefiles.h"
#include "services/backup/backupcopy.h"
#include "services/backup/backupjobs.h"
#include "services/backup/backuptexts.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

QString timeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

// The name a source gets in the backup folder: its own, or with " (2)", " (3)", ...
// before the extension when an earlier source of this run took it.
QString uniqueName(const QFileInfo& source, QSet<QString>* taken)
{
    QString name = source.fileName();
    for (int n = 2; taken->contains(name); ++n) {
        const QString suffix = source.isDir() ? QString() : source.suffix();
        const QString base = suffix.isEmpty() ? source.fileName() : source.completeBaseName();
        name = QStringLiteral("%1 (%2)").arg(base).arg(n) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    }
    taken->insert(name);
    return name;
}

// The last successful run lies in the same hour of the same day as now.
bool sameHour(const QDateTime& a, const QDateTime& b)
{
    return a.date() == b.date() && a.time().hour() == b.time().hour();
}

bool hasShownProblemDisk(const QList<DiskInfo>& disks)
{
    for (const DiskInfo& disk : disks) {
        const bool problem = disk.healthLevel == HealthWarning || disk.healthLevel == HealthCritical || disk.predictFailure;
        if (problem && loadDiskPrefs(HistoryDatabase::diskKey(disk)).showInMainWindow)
            return true;
    }
    return false;
}

} // namespace

QString runBackup(const QStringList& paths, const QString& destinationRoot, const QString& label,
                  const AppSettings& settings, bool allowFtp, QString* error)
{
    QString errorText;
    const auto finish = [&](const QString& result) {
        if (error)
            *error = errorText;
        return result;
    };
    if (paths.isEmpty()) {
        errorText = BackupJobs::tr("No backup paths configured.");
        return finish(QString());
    }
    QString root = destinationRoot.trimmed();
    if (root.isEmpty())
        root = QDir::homePath() + QStringLiteral("/KestrovaBackup");
    const QString backupFolder = QDir(root).filePath(label.isEmpty() ? timeStamp() : label);
    // Private whatever the umask. Only the backup folder itself is the program's own: an
    // existing destination is the user's choice and stays as it is.
    if (platform::prepareFolder(backupFolder, backupFolder) != platform::FolderProblem::None) {
        errorText = BackupJobs::tr("Cannot create the backup folder %1.").arg(backupFolder);
        return finish(QString());
    }

    BackupCopier copier;
    copier.exclude(root);
    copier.exclude(backupFolder);
    QStringList failures;
    QSet<QString> takenNames;
    int copied = 0;
    for (const QString& entry : paths) {
        const QString source = entry.trimmed();
        if (source.isEmpty())
            continue;
        const QFileInfo info(source);
        if (info.isDir() && copier.isExcluded(info.canonicalFilePath())) {
            failures << BackupJobs::tr("Skipped (backup destination): %1").arg(source);
            continue;
        }
        if (info.exists() && copier.copy(source, QDir(backupFolder).filePath(uniqueName(info, &takenNames)), &failures))
            ++copied;
    }

    const bool upload = allowFtp && settings.ftpEnabled && !settings.ftpHost.trimmed().isEmpty();
    if (upload)
        uploadBackupFolderFtp(settings, backupFolder, &errorText);
    if (copied > 0 && settings.archiveAfterCopy) {
        QString archiveError;
        if (!archiveBackupFolder(settings, backupFolder, &archiveError) && errorText.isEmpty())
            errorText = archiveError;
    }
    if (copied > 0) {
        if (!failures.isEmpty())
            errorText = failures.join(QLatin1Char('\n'));
        return finish(backupFolder);
    }
    errorText = failures.isEmpty() ? BackupJobs::tr("No paths copied.") : failures.join(QLatin1Char('\n'));
    return finish(QString());
}

QString runPanicBackup(const AppSettings& settings, QString* error)
{
    if (!settings.panicBackupEnabled || settings.panicBackupPaths.isEmpty()) {
        if (error)
            *error = BackupJobs::tr("Panic backup is disabled or has no paths.");
        return {};
    }
    QString root = settings.panicBackupDestination.trimmed();
    if (root.isEmpty())
        root = QDir::homePath() + QStringLiteral("/KestrovaPanicBackup");
    return runBackup(settings.panicBackupPaths, root, QStringLiteral("panic_") + timeStamp(), settings,
                     settings.ftpEnabled, error);
}

bool isScheduledBackupDue(const AppSettings& settings, const QList<DiskInfo>& disks, const QDateTime& now)
{
    if (!settings.scheduledBackupEnabled || settings.scheduledBackupPaths.isEmpty())
        return false;
    if (settings.scheduledBackupOnlyOnProblemDisks && !hasShownProblemDisk(disks))
        return false;
    if (settings.scheduledBackupDayOfWeek >= 0 && now.date().dayOfWeek() - 1 != settings.scheduledBackupDayOfWeek)
        return false;
    if (now.time().hour() != settings.scheduledBackupHour)
        return false;
    const QDateTime& last = settings.lastScheduledBackupAt;
    if (!last.isValid())
        return true;
    if (sameHour(last, now))
        return false;
    if (settings.scheduledBackupMinIntervalHours <= 0)
        return true;
    return last.secsTo(now) >= qint64(settings.scheduledBackupMinIntervalHours) * 3600 - 5;
}

QString runScheduledBackupCopy(const AppSettings& settings, QString* error)
{
    return runBackup(settings.scheduledBackupPaths, settings.scheduledBackupDestination,
                     QStringLiteral("scheduled_") + timeStamp(), settings, settings.scheduledBackupUploadFtp, error);
}

void stampScheduledBackup(AppSettings& settings)
{
    settings.lastScheduledBackupAt = QDateTime::currentDateTime();
    settings.save();
}

QString runScheduledBackup(AppSettings& settings, QString* error)
{
    const QString folder = runScheduledBackupCopy(settings, error);
    if (!folder.isEmpty())
        stampScheduledBackup(settings);
    return folder;
}

MailedBackup runMailedBackup(BackupKind kind, const AppSettings& settings)
{
    MailedBackup run;
    run.folder = kind == BackupKind::Panic ? runPanicBackup(settings, &run.error)
                                           : runScheduledBackupCopy(settings, &run.error);
    if (!run.folder.isEmpty())
        emailBackupArchive(settings, run.folder, &run.mailError); // sets the text only on failure
    return run;
}
