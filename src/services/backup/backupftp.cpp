/*
 * Uploads a finished backup folder to the FTP server of the settings over one session. The files
 * are listed first and then stored one by one under the remote root with their relative paths; a
 * file that fails does not stop the others, and the count of stored files decides the result.
 */
#include "platform/network/ftpupload.h"
#include "services/backup/backupjobs.h"
#include "services/backup/backuptexts.h"

#include <QDir>
#include <QDirIterator>

namespace {

// Every regular file under folder (hidden ones and hidden folders skipped), relative
// paths with "/" separators, in name order.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        it.next();
        // Folders are left out of the list, so an empty one is not created on the server.
        if (it.fileInfo().isFile())
            files << base.relativeFilePath(it.filePath());
    }
    files.sort();
    return files;
}

} // namespace

bool uploadBackupFolderFtp(const AppSettings& settings, const QString& folder, QString* error)
{
    const QString host = settings.ftpHost.trimmed();
    if (!settings.ftpEnabled || host.isEmpty())
        return backupFailure(error, BackupJobs::tr("FTP backup is disabled."));

    platform::FtpUploadSession session({host, quint16(settings.ftpPort), settings.ftpUser, settings.ftpPassword});
    QString detail;
    if (!session.open(&detail))
        return backupFailure(error, BackupJobs::tr("FTP connect to %1 failed.").arg(host));

    QString remoteRoot = settings.ftpRemotePath.trimmed();
    // The size check keeps a lone slash: "/backup//" becomes "/backup", while "/" stays and gets
    // no second slash below.
    while (remoteRoot.size() > 1 && remoteRoot.endsWith(QLatin1Char('/')))
        remoteRoot.chop(1);
    const QStringList files = filesBelow(folder);
    int stored = 0;
    for (const QString& relative : files) {
        const QString remote = remoteRoot.isEmpty() ? relative
            : remoteRoot == QLatin1String("/")       ? QLatin1Char('/') + relative
                                                     : remoteRoot + QLatin1Char('/') + relative;
        if (session.storeFile(QDir(folder).filePath(relative), remote, &detail))
            ++stored;
    }
    // An empty folder ends here too, since with no files the count stays at zero.
    if (stored == 0)
        return backupFailure(error, BackupJobs::tr("No files uploaded to FTP."));
    if (stored < files.size())
        return backupFailure(error, BackupJobs::tr("FTP upload incomplete: %1 of %2 file(s) not stored.").arg(files.size() - stored).arg(files.size()));
    return true;
}
