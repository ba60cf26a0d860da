/*
 * Runs a backup from source paths to a finished, named folder and decides when a scheduled one is
 * due. Panic and scheduled runs both go through runBackup, which copies into a working folder,
 * moves the result to its final name, and only then uploads and archives it. An empty folder name
 * is the sign of failure, while a returned folder may still come with error text from single
 * steps. The last-run time that isScheduledBackupDue reads is written by stampScheduledBackup, so
 * a caller using runScheduledBackupCopy alone has to stamp the run itself.
 */
#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "services/backup/backupcopy.h"
#include "services/backup/backupfolders.h"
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
    // Two files named a.tar.gz become "a.tar.gz" and "a.tar (2).gz", while a second folder v1.2
    // becomes "v1.2 (2)" because a dot in a folder's name starts no extension.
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

// Copies the paths into a new backup folder `name` in `root` under its working name and
// gives it its name (or the next free one) once every path was copied. The folder, or
// empty when nothing was copied or it could not be named (*errorText says why).
QString copyIntoBackupFolder(const QStringList& paths, const QString& root, const QString& name, QStringList* failures,
                             QString* errorText)
{
    QString backupFolder = QDir(root).filePath(name);
    markUnfinishedBackups(root);
    BackupWorkFolder work(root, name);
    if (!work.isValid()) {
        *errorText = BackupJobs::tr("Cannot create the backup folder %1.").arg(backupFolder);
        return QString();
    }
    const QString copyFolder = work.filePath(name);
    backupFolder = firstFreeName(backupFolder);

    BackupCopier copier;
    // Excluding resolves the canonical path, which is empty for a folder that does not exist, so
    // this has to follow the making of the working folder and with it the root.
    copier.exclude(root);
    copier.exclude(work.path());
    copier.showTargetsAs(copyFolder, backupFolder);
    QSet<QString> takenNames;
    int copied = 0;
    for (const QString& entry : paths) {
        const QString source = entry.trimmed();
        if (source.isEmpty())
            continue;
        const QFileInfo info(source);
        // The copier returns true for an excluded folder without copying it, so without this check
        // such a source would count as copied.
        if (info.isDir() && copier.isExcluded(info.canonicalFilePath())) {
            *failures << BackupJobs::tr("Skipped (backup destination): %1").arg(source);
            continue;
        }
        if (info.exists() && copier.copy(source, QDir(copyFolder).filePath(uniqueName(info, &takenNames)), failures))
            ++copied;
    }
    // Returning here lets the destructor of work remove the still unnamed working folder, so a run
    // that copied nothing leaves no backup behind.
    if (copied == 0) {
        *errorText = failures->isEmpty() ? BackupJobs::tr("No paths copied.") : failures->join(QLatin1Char('\n'));
        return QString();
    }
    const QString finished = moveToFreeName(copyFolder, backupFolder);
    if (finished.isEmpty()) {
        work.keep(); // what was copied stays, to be named unfinished
        *errorText = BackupJobs::tr("Cannot create the backup folder %1.").arg(backupFolder);
    }
    return finished;
}

} // namespace

QString runBackup(const QStringList& paths, const QString& destinationRoot, const QString& label,
                  const AppSettings& settings, bool allowFtp, QString* error)
{
    QString errorText;
    // Writes the text even when it is empty, so a run without errors also clears what the caller's
    // string held before.
    const auto finish = [&](const QString& result) {
        if (error)
            *error = errorText;
        return result;
    };
    if (paths.isEmpty()) {
        errorText = BackupJobs::tr("No backup paths configured.");
        return finish(QString());
    }
    const QString root = backupRoot(destinationRoot, QStringLiteral("KestrovaBackup"));
    QStringList failures;
    const QString backupFolder =
        copyIntoBackupFolder(paths, root, label.isEmpty() ? timeStamp() : label, &failures, &errorText);
    if (backupFolder.isEmpty())
        return finish(QString());

    // The upload function reports a disabled or hostless setup as a failure, so it is called only
    // when both are in order.
    const bool upload = allowFtp && settings.ftpEnabled && !settings.ftpHost.trimmed().isEmpty();
    if (upload)
        uploadBackupFolderFtp(settings, backupFolder, &errorText);
    if (settings.archiveAfterCopy) {
        QString archiveError;
        // An upload error keeps its place over an archive error, and copy failures below replace
        // either one.
        if (!archiveBackupFolder(settings, backupFolder, &archiveError) && errorText.isEmpty())
            errorText = archiveError;
    }
    if (!failures.isEmpty())
        errorText = failures.join(QLatin1Char('\n'));
    return finish(backupFolder);
}

QString runPanicBackup(const AppSettings& settings, QString* error)
{
    if (!settings.panicBackupEnabled || settings.panicBackupPaths.isEmpty()) {
        if (error)
            *error = BackupJobs::tr("Panic backup is disabled or has no paths.");
        return {};
    }
    const QString root = backupRoot(settings.panicBackupDestination, QStringLiteral("KestrovaPanicBackup"));
    return runBackup(settings.panicBackupPaths, root, QStringLiteral("panic_") + timeStamp(), settings,
                     settings.ftpEnabled, error);
}

bool isScheduledBackupDue(const AppSettings& settings, const QList<DiskInfo>& disks, const QDateTime& now)
{
    if (!settings.scheduledBackupEnabled || settings.scheduledBackupPaths.isEmpty())
        return false;
    if (settings.scheduledBackupOnlyOnProblemDisks && !hasShownProblemDisk(disks))
        return false;
    // Qt counts Monday as 1 and Sunday as 7, the setting counts from 0, so a setting of 2 means
    // Wednesday; a negative one allows every day.
    if (settings.scheduledBackupDayOfWeek >= 0 && now.date().dayOfWeek() - 1 != settings.scheduledBackupDayOfWeek)
        return false;
    if (now.time().hour() != settings.scheduledBackupHour)
        return false;
    const QDateTime& last = settings.lastScheduledBackupAt;
    if (!last.isValid())
        return true;
    // Further checks during the due hour would otherwise start another run when no minimum
    // interval is set.
    if (sameHour(last, now))
        return false;
    if (settings.scheduledBackupMinIntervalHours <= 0)
        return true;
    // The five seconds absorb small drifts: with 24 hours and a last run stamped at 02:00:04, a
    // check at 02:00:00 the next day finds 86396 seconds, and 86395 are enough.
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
    // A run that copied nothing keeps the old stamp, so it stays due and can be tried again within
    // the hour.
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
