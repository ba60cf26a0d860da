#pragma once

#include "app/settings/appsettings.h"

#include <QString>

#include <memory>

class QLockFile;

// A backup is written under a working name and takes its final name only when it is
// complete, so whatever carries a backup's name is finished. The working folder of a
// backup named N in the root R is "R/.kestrova-partial-N" (mode 0700): the copy is
// made in "R/.kestrova-partial-N/N" and moved to "R/N" once every path was copied; the
// archive is written there as "N.zip" and moved beside the backup folder when complete.
// A working folder that outlives its run (the program was killed) is taken apart at
// the next start or run of any process (a working folder still in use by a live
// process is not): its copy is kept as "R/N.unfinished", the rest removed.

// The working folder of one backup or archive step, claimed by this process while the
// object lives and removed with what it still holds when it goes.
class BackupWorkFolder {
public:
    BackupWorkFolder(const QString& root, const QString& backupName);
    ~BackupWorkFolder();
    BackupWorkFolder(const BackupWorkFolder&) = delete;
    BackupWorkFolder& operator=(const BackupWorkFolder&) = delete;

    // False when it could not be created and marked in use (or another run of this
    // process holds it).
    bool isValid() const { return m_lock != nullptr; }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const;
    // Leaves the folder in place when the object goes (it still holds a copy that could
    // not be given its name): the next start or run names it as unfinished.
    void keep() { m_keep = true; }

private:
    QString m_path;
    bool m_claimed = false;
    bool m_created = false;
    bool m_keep = false;
    std::unique_ptr<QLockFile> m_lock;
};

// Moves `from` to `target`, or when something is there already (a link included) to
// "<target> (2)", "<target> (3)", ...; never replaces anything. The path it got, or
// empty when it could not be moved.
QString moveToFreeName(const QString& from, const QString& target);

// `target`, or the first of "<target> (2)", "<target> (3)", ... that is free.
QString firstFreeName(const QString& target);

// Names the unfinished backups in `root` as such: the copy of every working folder that
// no run of this process uses becomes "<name>.unfinished" and the rest of the working
// folder (a partial archive) is removed. The number of backups named unfinished.
int markUnfinishedBackups(const QString& root);
// The same for the folders that receive the panic and the scheduled backups.
int markUnfinishedBackups(const AppSettings& settings);

// The folder that receives the backups of a destination setting: the destination
// trimmed, or `defaultName` ("KestrovaBackup", "KestrovaPanicBackup") in the home folder.
QString backupRoot(const QString& destination, const QString& defaultName);
