#include "services/backup/backupcopy.h"

#include "platform/security/privatefiles.h"
#include "services/backup/backupjobs.h"
#include "services/backup/backuptexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool BackupCopier::copyFile(const QString& source, const QString& target, QStringList* errors) const
{
    platform::createPrivateFolders(QFileInfo(target).absolutePath());
    if (QFileInfo::exists(target))
        QFile::remove(target);
    // The copy keeps the owner's bits of the original (its executable bit included);
    // like every file the program writes, it is nobody else's to read.
    if (QFile::copy(source, target)) {
        const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
        QFile::setPermissions(target, QFile::permissions(target) & owner);
        return true;
    }
    if (errors)
        *errors << BackupJobs::tr("Copy failed: %1 -> %2").arg(source, shownTarget(target));
    return false;
}

void BackupCopier::showTargetsAs(const QString& workFolder, const QString& shownFolder)
{
    workFolder_ = workFolder;
    shownFolder_ = shownFolder;
}

QString BackupCopier::shownTarget(const QString& target) const
{
    if (workFolder_.isEmpty() || !(target == workFolder_ || target.startsWith(workFolder_ + QLatin1Char('/'))))
        return target;
    return shownFolder_ + target.mid(workFolder_.size());
}

bool BackupCopier::isExcluded(const QString& canonicalPath) const
{
    return excluded_.contains(canonicalPath) || walking_.contains(canonicalPath);
}

void BackupCopier::exclude(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        excluded_.insert(canonical);
}

bool BackupCopier::copy(const QString& source, const QString& target, QStringList* errors)
{
    const QFileInfo info(source);
    if (!info.exists())
        return false;
    if (info.isFile())
        return copyFile(source, target, errors);
    if (!info.isDir()) {
        // A pipe, socket or device given as a source would block the copy or read a whole disk.
        if (errors)
            *errors << BackupJobs::tr("Copy failed: %1 -> %2").arg(source, shownTarget(target));
        return false;
    }

    // Links are followed: a folder already being walked (a link cycle) or the backup's
    // own destination would copy the backup into itself until the disk is full.
    const QString canonical = info.canonicalFilePath();
    if (isExcluded(canonical))
        return true;
    walking_.insert(canonical);
    platform::createPrivateFolders(target);
    const QFileInfoList entries = QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (!copy(entry.absoluteFilePath(), target + QLatin1Char('/') + entry.fileName(), errors) && errors)
            *errors << BackupJobs::tr("Failed: %1").arg(entry.absoluteFilePath());
    }
    walking_.remove(canonical);
    return true;
}

bool copyPathRecursively(const QString& source, const QString& targetFolder, QStringList* errors)
{
    BackupCopier copier;
    copier.exclude(targetFolder);
    return copier.copy(source, QDir(targetFolder).filePath(QFileInfo(source).fileName()), errors);
}
