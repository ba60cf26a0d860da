#include "platform/security/privatefiles.h"
#include "platform/system/processrunner.h"
#include "services/backup/backupfolders.h"
#include "services/backup/backupjobs.h"
#include "services/backup/backuptexts.h"
#include "services/backup/ziplibrary.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The longest a custom archive command may run before it is stopped.
constexpr int customArchiveTimeoutMinutes = 120;

// Adds the folders and files below folder under their relative names.
bool addFolderEntries(const ZipFunctions& zip, zip_t* archive, const QString& folder)
{
    const QDir base(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList entries;
    while (it.hasNext())
        entries << base.relativeFilePath(it.next());
    entries.sort();
    for (const QString& relative : entries) {
        const QFileInfo info(base.filePath(relative));
        const QByteArray name = relative.toUtf8();
        if (info.isDir()) {
            if (zip.addFolder(archive, name.constData(), ZIP_FL_ENC_UTF_8) < 0)
                return false;
            continue;
        }
        if (!info.isFile())
            continue;
        zip_source_t* source = zip.fileSource(archive, QFile::encodeName(info.filePath()).constData(), 0, 0);
        if (!source)
            return false;
        if (zip.addFile(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip.freeSource(source);
            return false;
        }
    }
    return true;
}

// The user's command, writing the archive at `partial` (in the step's working folder).
bool runCustomArchiveCommand(const QString& command, const QString& folder, const QString& partial, QString* error)
{
    platform::SystemProcessRunner runner;
    const platform::ProcessResult result = runner.run(QStringLiteral("/bin/sh"),
                                                      {QStringLiteral("-c"), buildCustomArchiveCommand(command, folder, partial)},
                                                      customArchiveTimeoutMinutes * 60 * 1000);
    if (result.timedOut)
        return backupFailure(error, BackupJobs::tr("Custom archive command did not finish within %1 minutes.").arg(customArchiveTimeoutMinutes));
    const int status = result.started && result.finished ? result.exitCode : -1;
    if (status != 0)
        return backupFailure(error, BackupJobs::tr("Custom archive command failed (exit %1).").arg(status));
    return true;
}

} // namespace

QString buildCustomArchiveCommand(const QString& command, const QString& folder, const QString& archivePath)
{
    // One pass, so a path that itself contains "{archive}" is never substituted again.
    static const QRegularExpression placeholder(QStringLiteral(R"((["']?)\{(dest|archive)\}\1)"));
    QString result;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = placeholder.globalMatch(command);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += command.mid(last, match.capturedStart() - last);
        result += platform::shellWord(match.captured(2) == QLatin1String("dest") ? folder : archivePath);
        last = match.capturedEnd();
    }
    return result + command.mid(last);
}

bool writeZipArchive(const QString& folder, const QString& archivePath, QString* error)
{
    int code = 0;
    if (!QFileInfo(folder).isDir())
        return backupFailure(error, BackupJobs::tr("Archive command failed (exit %1).").arg(1));
    // libzip writes to a temporary file beside the archive and renames it on zip_close,
    // giving it the mode of the archive it replaces: an empty private one made here,
    // removed again when the archive is not written.
    const bool existed = QFileInfo::exists(archivePath);
    platform::preparePrivateFile(archivePath);
    const auto fail = [&](int exitCode) {
        if (!existed)
            QFile::remove(archivePath);
        return backupFailure(error, BackupJobs::tr("Archive command failed (exit %1).").arg(exitCode));
    };
    const ZipFunctions* zip = loadZipLibrary();
    if (!zip)
        return fail(1);
    zip_t* archive = zip->open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return fail(code);
    if (!addFolderEntries(*zip, archive, folder)) {
        code = zip->errorCode(zip->archiveError(archive));
        zip->discard(archive);
        return fail(code == 0 ? 1 : code);
    }
    if (zip->close(archive) < 0) {
        code = zip->errorCode(zip->archiveError(archive));
        zip->discard(archive);
        return fail(code);
    }
    return true;
}

bool isCompleteZipArchive(const QString& path)
{
    const ZipFunctions* zip = loadZipLibrary();
    int code = 0;
    zip_t* archive = zip ? zip->open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code) : nullptr;
    if (!archive)
        return false;
    zip->discard(archive);
    return true;
}

bool archiveBackupFolder(const AppSettings& settings, const QString& folder, QString* error)
{
    if (!settings.archiveAfterCopy || folder.trimmed().isEmpty())
        return true;
    // Written in a working folder beside the backup folder and moved to its name only
    // when complete, so a broken or half-written archive never looks like a finished one.
    const QFileInfo backup(folder);
    const QString archivePath = folder + QStringLiteral(".zip");
    const QString command = settings.archiveCommand.trimmed();
    const BackupWorkFolder work(backup.absolutePath(), backup.fileName() + QStringLiteral(".zip"));
    const QString partial = work.filePath(backup.fileName() + QStringLiteral(".zip"));
    const auto failed = [&] {
        return backupFailure(error, command.isEmpty() ? BackupJobs::tr("Archive command failed (exit %1).").arg(1)
                                                      : BackupJobs::tr("Custom archive command failed (exit %1).").arg(-1));
    };
    if (!work.isValid())
        return failed();
    if (!(command.isEmpty() ? writeZipArchive(folder, partial, error) : runCustomArchiveCommand(command, folder, partial, error)))
        return false;
    if (!platform::isTaken(partial))
        return true; // a command that wrote no archive
    // An older archive of that name is replaced; a link there is removed, not followed.
    if (platform::isTaken(archivePath) && !QFile::remove(archivePath))
        return failed();
    return platform::renameWithoutReplacing(partial, archivePath) || failed();
}
