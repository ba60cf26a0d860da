#include "services/backup/backupfolders.h"

#include "platform/security/privatefiles.h"

#include <QDir>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace {

const QString kWorkPrefix = QStringLiteral(".kestrova-partial-");
const QString kUnfinishedSuffix = QStringLiteral(".unfinished");
// Held in a working folder while a run uses it. It names the process and the machine:
// the lock of a run killed on this machine is known stale and taken over, while a run
// of another live process, or one another machine sharing the destination holds, is
// left alone (that machine's next start takes care of its own).
const QString kInUseLock = QStringLiteral(".in-use.lock");

std::unique_ptr<QLockFile> lockInUse(const QString& workFolder)
{
    auto lock = std::make_unique<QLockFile>(QDir(workFolder).filePath(kInUseLock));
    lock->setStaleLockTime(0); // stale only when its process is gone, never by age
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}

// The working folders in use by this process: a panic and a scheduled backup may run at
// the same time, and each run first names what earlier runs left unfinished.
QMutex g_claimMutex;
QSet<QString> g_claimed;

bool claim(const QString& path)
{
    QMutexLocker lock(&g_claimMutex);
    if (g_claimed.contains(path))
        return false;
    g_claimed.insert(path);
    return true;
}

void release(const QString& path)
{
    QMutexLocker lock(&g_claimMutex);
    g_claimed.remove(path);
}

QString workFolderOf(const QString& root, const QString& backupName)
{
    return QDir(root).filePath(kWorkPrefix + backupName);
}

} // namespace

BackupWorkFolder::BackupWorkFolder(const QString& root, const QString& backupName)
    : m_path(workFolderOf(root, backupName))
{
    m_claimed = claim(m_path);
    // Made here and now: an existing folder of that name is not this run's.
    m_created = m_claimed && platform::createPrivateFolders(root)
        && QDir().mkdir(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (m_created)
        m_lock = lockInUse(m_path);
}

BackupWorkFolder::~BackupWorkFolder()
{
    m_lock.reset(); // before the folder goes: the lock removes its own file
    if (m_created && !m_keep)
        QDir(m_path).removeRecursively();
    if (m_claimed)
        release(m_path);
}

QString BackupWorkFolder::filePath(const QString& name) const
{
    return QDir(m_path).filePath(name);
}

QString firstFreeName(const QString& target)
{
    QString candidate = target;
    for (int n = 2; platform::isTaken(candidate); ++n)
        candidate = QStringLiteral("%1 (%2)").arg(target).arg(n);
    return candidate;
}

QString moveToFreeName(const QString& from, const QString& target)
{
    // Another process may take a free name between the look and the move: look again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = firstFreeName(target);
        if (platform::renameWithoutReplacing(from, candidate))
            return candidate;
        if (!platform::isTaken(candidate))
            return QString();
    }
    return QString();
}

int markUnfinishedBackups(const QString& root)
{
    int marked = 0;
    const QDir folder(root);
    const QStringList names = folder.entryList({kWorkPrefix + QLatin1Char('*')},
                                               QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString work = folder.filePath(name);
        if (!platform::isOwnFolder(work) || !claim(work))
            continue; // another user's, or in use by a run of this process
        std::unique_ptr<QLockFile> inUse = lockInUse(work);
        if (!inUse) {
            release(work); // in use by a run of another process
            continue;
        }
        const QString backupName = name.mid(kWorkPrefix.size());
        const QString copy = QDir(work).filePath(backupName);
        bool emptied = true;
        if (!backupName.isEmpty() && platform::isOwnFolder(copy)) {
            const QString kept = moveToFreeName(copy, folder.filePath(backupName + kUnfinishedSuffix));
            emptied = !kept.isEmpty();
            if (emptied) {
                ++marked;
                qWarning("Backup %s was interrupted before it was complete; what it copied is kept in %s.",
                         qUtf8Printable(folder.filePath(backupName)), qUtf8Printable(kept));
            } else {
                qWarning("Backup %s was interrupted before it was complete; its copy stays in %s.",
                         qUtf8Printable(folder.filePath(backupName)), qUtf8Printable(work));
            }
        }
        inUse.reset();
        if (emptied)
            QDir(work).removeRecursively();
        release(work);
    }
    return marked;
}

QString backupRoot(const QString& destination, const QString& defaultName)
{
    const QString root = destination.trimmed();
    return root.isEmpty() ? QDir::homePath() + QLatin1Char('/') + defaultName : root;
}

int markUnfinishedBackups(const AppSettings& settings)
{
    QStringList roots{backupRoot(settings.panicBackupDestination, QStringLiteral("KestrovaPanicBackup")),
                      backupRoot(settings.scheduledBackupDestination, QStringLiteral("KestrovaBackup"))};
    roots.removeDuplicates();
    int marked = 0;
    for (const QString& root : std::as_const(roots))
        marked += markUnfinishedBackups(root);
    return marked;
}
