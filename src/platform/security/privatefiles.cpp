#include "platform/security/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

constexpr QFileDevice::Permissions kOwnerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
    | QFileDevice::WriteUser | QFileDevice::ExeUser;
constexpr QFileDevice::Permissions kOwnerFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

} // namespace

bool ensurePrivateFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        const QString parent = info.absolutePath();
        if (!QDir().mkpath(parent))
            return false;
        // Created with the final mode at once: no moment in which others could enter.
        if (!QDir(parent).mkdir(info.fileName(), kOwnerFolder) && !QFileInfo(path).isDir())
            return false;
    }
    if (!QFileInfo(path).isDir())
        return false;
    if (QFile::permissions(path) != kOwnerFolder)
        QFile::setPermissions(path, kOwnerFolder); // the umask may have taken bits away
    return true;
}

bool ensurePrivateFile(const QString& path)
{
    return ensurePrivateFolder(QFileInfo(path).absolutePath()) && preparePrivateFile(path);
}

bool preparePrivateFile(const QString& path)
{
    QFile file(path);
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

} // namespace platform
