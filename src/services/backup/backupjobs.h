#pragma once

#include "app/settings/appsettings.h"
#include "disk/diskinfo.h"
#include "services/email/smtpclient.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The backup jobs: copy the configured paths into a new time-stamped folder under the
// destination root, optionally upload it by FTP, pack it into "<folder>.zip" and
// e-mail the archive. Everything blocks the caller until it ends.

// One run; the backup folder when at least one path was copied, else empty with the
// reason in *error. After a successful run *error may hold the failures of single
// copies, of the upload or of the archive step. The copy is made under a working name
// and named "<root>/<label>" (or "<label> (2)", ... when that is taken) only once every
// path was copied; backups that earlier runs left unfinished are named so first (see
// backupfolders.h).
QString runBackup(const QStringList& paths, const QString& destinationRoot, const QString& label,
                  const AppSettings& settings, bool allowFtp, QString* error = nullptr);

// Copies one file or folder tree into targetFolder under its own name (hidden entries
// skipped, links followed, a folder that leads back into the tree or into targetFolder
// skipped); failure lines are appended to *errors. False only when the source is
// missing, is neither a regular file nor a folder, or a single file could not be copied.
bool copyPathRecursively(const QString& source, const QString& targetFolder, QStringList* errors = nullptr);

// Stores every file under folder on the FTP server of the settings, creating remote
// folders as needed; false unless every file was stored.
bool uploadBackupFolderFtp(const AppSettings& settings, const QString& folder, QString* error = nullptr);

// The archive step: nothing when archiving is off; else the built-in ZIP or the
// user's command. The archive appears at "<folder>.zip" only when the step succeeded.
bool archiveBackupFolder(const AppSettings& settings, const QString& folder, QString* error = nullptr);

// The built-in ZIP: the entries of folder (not the folder itself) into archivePath,
// replacing it; written to a temporary file that takes the name only when complete.
bool writeZipArchive(const QString& folder, const QString& archivePath, QString* error = nullptr);

// Whether the file opens as a complete, consistent ZIP archive.
bool isCompleteZipArchive(const QString& path);

// The user's archive command for /bin/sh: each "{dest}" and "{archive}" (also when the
// user put quotes around it) becomes one single-quoted word holding the path.
QString buildCustomArchiveCommand(const QString& command, const QString& folder, const QString& archivePath);

// E-mails "<folder>.zip" when archive e-mails and e-mail are on and the archive exists,
// fits the size limit and is a complete ZIP.
bool emailBackupArchive(const AppSettings& settings, const QString& folder, QString* error = nullptr,
                        const SmtpOptions& smtpOptions = {});

// The panic backup ("panic_<time>"; root KestrovaPanicBackup under the home folder
// when no destination is set).
QString runPanicBackup(const AppSettings& settings, QString* error = nullptr);

// Whether a scheduled run is due at now (local time) for the shown disks.
bool isScheduledBackupDue(const AppSettings& settings, const QList<DiskInfo>& disks, const QDateTime& now);

// The scheduled backup ("scheduled_<time>"); after a run that copied something it
// sets lastScheduledBackupAt to the end of the run and saves the settings.
QString runScheduledBackup(AppSettings& settings, QString* error = nullptr);
// The two halves of it for callers that copy off the GUI thread: the run itself, which
// touches no settings store, and the stamp, saved on the GUI thread afterwards.
QString runScheduledBackupCopy(const AppSettings& settings, QString* error = nullptr);
void stampScheduledBackup(AppSettings& settings);

// A panic or scheduled run followed by the e-mail of its archive, as the main window
// runs them off its thread; the scheduled run is not stamped here.
struct MailedBackup {
    QString folder;      // empty when nothing was copied
    QString error;       // why nothing was copied
    QString mailError;   // why the archive e-mail failed; empty when it did not
};
enum class BackupKind { Panic, Scheduled };
MailedBackup runMailedBackup(BackupKind kind, const AppSettings& settings);
