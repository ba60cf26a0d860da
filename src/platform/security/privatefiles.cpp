/*
 * Creates, checks and tightens the folders and files that must stay private to the user.
 * prepareFolder() walks down a path, makes missing folders with createFolder() and has existing
 * program folders judged by useProgramFolder(), which applies programFolderProblem() to lstat()
 * facts. Refused folders and links pass through noteRefusal() into two lists under g_refusalMutex:
 * one remembers what was logged, the other is emptied by takeRefusedFolders(). The file functions
 * further down apply the same owner-only rule to single files.
 */
#include "platform/security/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr uint kPrivateFolderMode = 0700;
constexpr uint kPrivateFileMode = 0600;
// Qt reports the rights of the owner and of the current user as separate flags. A 0600 file of
// this user reads back with both pairs, so the comparisons with this value need both.
constexpr QFileDevice::Permissions kOwnerFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

QMutex g_refusalMutex;
QStringList g_loggedRefusals;     // each refused folder is logged once
QList<FolderRefusal> g_untold;    // ... and told to the window once

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The added slash keeps "/home/u/app2" from counting as below "/home/u/app"; "/" needs its own
// case because "//" would match no clean path.
bool isAtOrBelow(const QString& path, const QString& folder)
{
    return path == folder || folder == QLatin1String("/") || path.startsWith(folder + QLatin1Char('/'));
}

// The facts of the path itself: a symbolic link is described, not followed.
std::optional<FolderFacts> factsOf(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FolderFacts{S_ISDIR(info.st_mode), uint(info.st_uid), uint(info.st_mode & 07777), S_ISLNK(info.st_mode)};
}

// chmod() follows symbolic links, so useProgramFolder() comes here only after the facts have ruled
// one out.
bool setPrivateMode(const QString& path)
{
    return ::chmod(QFile::encodeName(path).constData(), kPrivateFolderMode) == 0;
}

void noteRefusal(const QString& folder, FolderProblem problem, const FolderFacts& facts)
{
    QMutexLocker lock(&g_refusalMutex);
    // The path alone is the key: a folder refused again for a different reason is not reported a
    // second time.
    if (g_loggedRefusals.contains(folder))
        return;
    g_loggedRefusals.append(folder);
    g_untold.append({folder, problem, facts.owner, facts.mode});
    if (problem == FolderProblem::Link)
        qWarning("Refused %s: it is a symbolic link (to %s); it is not followed, and nothing is read or written through it.",
                 qUtf8Printable(folder), qUtf8Printable(QFile::symLinkTarget(folder)));
    else if (problem == FolderProblem::OtherOwner)
        qWarning("Refused folder %s: it belongs to user %u, not to this user (%u); nothing is written there.",
                 qUtf8Printable(folder), facts.owner, uint(::geteuid()));
    else
        qWarning("Refused folder %s: others can write to it (mode %04o) and it cannot be made private; "
                 "nothing is written there.",
                 qUtf8Printable(folder), facts.mode);
}

// An existing folder of the program: used when it is this user's, set to 0700.
FolderProblem useProgramFolder(const QString& path)
{
    std::optional<FolderFacts> facts = factsOf(path);
    if (!facts)
        return FolderProblem::CannotCreate;
    const uint user = uint(::geteuid());
    FolderProblem problem = programFolderProblem(*facts, user);
    const bool tightenable = problem == FolderProblem::None || problem == FolderProblem::OpenToOthers;
    // A folder of mode 0755 has no problem yet is still set to 0700; 0775 is OpenToOthers until
    // the change and is judged again with fresh facts. A sticky folder is left alone and stays
    // refused.
    if (tightenable && !isShared(*facts) && facts->mode != kPrivateFolderMode) {
        setPrivateMode(path); // a file system without modes may refuse; the facts tell
        facts = factsOf(path);
        problem = facts ? programFolderProblem(*facts, user) : FolderProblem::CannotCreate;
    }
    // facts is empty only together with CannotCreate, which isRefusal() rejects, so the
    // dereference needs no check of its own.
    if (isRefusal(problem))
        noteRefusal(path, problem, *facts);
    return problem;
}

// Creates one folder with its final mode: true when created, false when it appeared
// meanwhile (then judged like any existing folder), nothing when it cannot be created.
std::optional<bool> createFolder(const QString& path)
{
    if (::mkdir(QFile::encodeName(path).constData(), kPrivateFolderMode) == 0) {
        // The umask may have taken the owner's own bits away.
        const std::optional<FolderFacts> facts = factsOf(path);
        // With umask 0277, for example, mkdir() leaves 0500, and the program could not create
        // anything inside.
        if (facts && facts->mode != kPrivateFolderMode)
            setPrivateMode(path);
        return true;
    }
    if (errno == EEXIST)
        return false;
    return std::nullopt;
}

QStringList userBaseFolders()
{
    return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
            qEnvironmentVariable("XDG_RUNTIME_DIR")};
}

} // namespace

FolderProblem programFolderProblem(const FolderFacts& facts, uint user)
{
    // Must come first: lstat() does not describe a link as a folder, so the next test would turn
    // it into CannotCreate, which is not logged as a refusal.
    if (facts.isLink)
        return FolderProblem::Link;
    if (!facts.isFolder)
        return FolderProblem::CannotCreate;
    if (facts.owner != user)
        return FolderProblem::OtherOwner;
    // 022 are the write bits of group and others: 0755 passes, 0775 leaves 020 and is refused.
    if ((facts.mode & 022) != 0 || isShared(facts))
        return FolderProblem::OpenToOthers;
    return FolderProblem::None;
}

bool isShared(const FolderFacts& facts)
{
    return (facts.mode & S_ISVTX) != 0;
}

FolderProblem prepareFolder(const QString& folder, const QString& programRoot)
{
    if (folder.isEmpty())
        return FolderProblem::CannotCreate;
    const QString path = cleanAbsolute(folder);
    QString root = programRoot.isEmpty() ? QString() : cleanAbsolute(programRoot);
    if (!root.isEmpty() && !isAtOrBelow(path, root))
        root = path;

    // The folders from the first one that exists, or from the program's root when that
    // lies higher, down to `path`.
    const auto reachesUp = [&root](const QString& top) {
        // The parent of "/" is "/" again, so the walk up would not end without this.
        if (top == QLatin1String("/"))
            return false;
        return !QFileInfo::exists(top) || (!root.isEmpty() && top != root && isAtOrBelow(top, root));
    };
    // With root /home/u/.config/app, path /home/u/.config/app/a and only /home/u existing, the
    // chain is /home/u, .config, app, a. If all of them exist, it starts at the root instead: app,
    // a.
    QStringList chain{path};
    while (reachesUp(chain.first()))
        chain.prepend(QFileInfo(chain.first()).absolutePath());

    for (const QString& current : std::as_const(chain)) {
        // exists() follows links, so a dangling link counts as missing. mkdir() then fails with
        // EEXIST, createFolder() returns false, and the checks below judge the link like anything
        // else that exists.
        if (!QFileInfo::exists(current)) {
            const std::optional<bool> created = createFolder(current);
            if (!created)
                return FolderProblem::CannotCreate;
            if (*created)
                continue;
        }
        if (!root.isEmpty() && isAtOrBelow(current, root)) {
            const FolderProblem problem = useProgramFolder(current);
            if (problem != FolderProblem::None)
                return problem;
        } else if (!QFileInfo(current).isDir()) {
            return FolderProblem::CannotCreate;
        }
    }
    return FolderProblem::None;
}

QString programRootOf(const QString& folder)
{
    const QString path = cleanAbsolute(folder);
    QString base;
    for (const QString& candidate : userBaseFolders()) {
        const QString cleaned = candidate.isEmpty() ? QString() : cleanAbsolute(candidate);
        // The longest match wins because one base folder may lie inside another. A folder equal to
        // a base does not match it, since the slash is required.
        if (!cleaned.isEmpty() && cleaned.size() > base.size() && path.startsWith(cleaned + QLatin1Char('/')))
            base = cleaned;
    }
    if (base.isEmpty())
        return path;
    // With base /home/u/.local/share, the folder /home/u/.local/share/Org/App gives
    // /home/u/.local/share/Org.
    return base + QLatin1Char('/') + path.mid(base.size() + 1).section(QLatin1Char('/'), 0, 0);
}

FolderProblem prepareProgramFolder(const QString& folder)
{
    return prepareFolder(folder, programRootOf(folder));
}

bool ensurePrivateFolder(const QString& path)
{
    return prepareProgramFolder(path) == FolderProblem::None;
}

bool createPrivateFolders(const QString& path)
{
    return prepareFolder(path, QString()) == FolderProblem::None;
}

QList<FolderRefusal> takeRefusedFolders()
{
    QMutexLocker lock(&g_refusalMutex);
    return std::exchange(g_untold, {});
}

bool isSymbolicLink(const QString& path)
{
    const std::optional<FolderFacts> facts = factsOf(path);
    return facts && facts->isLink;
}

bool isRefusedLink(const QString& path)
{
    const std::optional<FolderFacts> facts = factsOf(path);
    if (!facts || !facts->isLink)
        return false;
    noteRefusal(cleanAbsolute(path), FolderProblem::Link, *facts);
    return true;
}

bool preparePrivateFile(const QString& path)
{
    QFile file(path);
    // The second exists() accepts a file that something else created between the first test and
    // the open, which NewOnly makes fail.
    if (!file.exists() && !file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerFile) && !file.exists())
        return false;
    file.close();
    if (QFile::permissions(path) != kOwnerFile)
        QFile::setPermissions(path, kOwnerFile);
    return true;
}

bool restrictToOwner(QFileDevice& file)
{
    return file.permissions() == kOwnerFile || file.setPermissions(kOwnerFile);
}

bool openOwnFileForWriting(QFile& file, QIODevice::OpenMode extraFlags)
{
    const QString path = file.fileName();
    // Non-blocking, so that a pipe put at the name cannot hold the program; emptied
    // only once it is known to be a regular file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        // Called for its side effect: it records the refusal if the link stands at the path
        // itself.
        if (errno == ELOOP)
            isRefusedLink(path);
        return false;
    }
    struct stat info {};
    // The order matters: nothing is truncated before it is known to be a regular file, and the
    // mode is tightened before any content is written. Blocking mode returns last, for the normal
    // writes that follow.
    const bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) == 0
        && ((info.st_mode & 07777) == kPrivateFileMode || ::fchmod(fd, S_IRUSR | S_IWUSR) == 0)
        && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
    // After a successful open the QFile owns the descriptor and closes it; until then it must be
    // closed here.
    if (!usable || !file.open(fd, QIODevice::WriteOnly | extraFlags, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QString folderForThisRun()
{
    // Created on the first call and shared by later ones; the static's destructor removes it at
    // exit. The path is empty if it could not be created.
    static const QTemporaryDir folder;
    return folder.path();
}

bool isTaken(const QString& path)
{
    return factsOf(path).has_value();
}

bool isOwnFolder(const QString& path)
{
    const std::optional<FolderFacts> facts = factsOf(path);
    return facts && facts->isFolder && facts->owner == uint(::geteuid());
}

bool renameWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // The kernel tests the target and renames in one step. A taken target gives EEXIST, which ends
    // in false below without reaching the fallback, where a plain rename() would replace a file.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Some file systems (network ones) know no such flag: look first, then rename.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    return !isTaken(to) && ::rename(source.constData(), target.constData()) == 0;
}

} // namespace platform
