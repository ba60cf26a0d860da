#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// Sets the process umask for its lifetime: files and folders a test creates under
// umask 000 show which modes the code chose itself.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : saved_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(saved_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t saved_;
};

// The permission bits of a path (0777 mask), -1 when it cannot be read.
inline int fileMode(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

// Every folder below `root` that is not 0700, every file that is not 0600 and anything
// else (a socket) that others may use, as "path mode" lines; links are not followed.
inline QStringList entriesNotPrivate(const QString& root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || S_ISLNK(info.st_mode))
            continue;
        const int mode = int(info.st_mode & 0777);
        const bool isPrivate = S_ISDIR(info.st_mode) ? mode == 0700 : S_ISREG(info.st_mode) ? mode == 0600 : (mode & 077) == 0;
        if (!isPrivate)
            found << QStringLiteral("%1 %2").arg(QDir(root).relativeFilePath(path)).arg(info.st_mode & 07777, 4, 8,
                                                                                      QLatin1Char('0'));
    }
    return found;
}

// Gives an existing folder (and what it holds at its top) to the user nobody; needs root.
inline bool giveToAnotherUser(const QString& folder)
{
    constexpr uid_t nobody = 65534;
    bool given = ::chown(QFile::encodeName(folder).constData(), nobody, nobody) == 0;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        given = given && ::chown(QFile::encodeName(QDir(folder).filePath(name)).constData(), nobody, nobody) == 0;
    return given;
}

// A folder `name` in `parent` that belongs to another user: as root a real, empty
// folder given to the user nobody (a test sees whether anything was written into it);
// otherwise a link to "/", which belongs to root. Empty when it cannot be made.
inline QString foreignFolder(const QString& parent, const QString& name)
{
    const QString path = QDir(parent).filePath(name);
    if (::geteuid() != 0)
        return QFile::link(QStringLiteral("/"), path) ? path : QString();
    return QDir(parent).mkdir(name) && giveToAnotherUser(path) ? path : QString();
}

// Why the program refuses the folder foreignFolder made, as its log line says it:
// another user's folder, or (without root) a symbolic link where its folder belongs.
inline QString foreignFolderReason()
{
    return ::geteuid() == 0 ? QStringLiteral("it belongs to user") : QStringLiteral("it is a symbolic link");
}

} // namespace testsupport
