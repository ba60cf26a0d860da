/*
 * Turns a device path into a drive number and opens that drive through the current backend.
 */
#include "disk/control/devicepath.h"

#include "platform/backend.h"
#include "platform/errorcodes.h"

#include <QRegularExpression>

namespace devicepath {

int driveNumberOf(const QString& devicePath)
{
    // Matches the whole path in any letter case, with one or two digits: \\.\PhysicalDrive7 gives
    // 7, while PhysicalDrive100 gives -1.
    static const QRegularExpression pattern(QStringLiteral("^\\\\\\\\\\.\\\\PhysicalDrive(\\d{1,2})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(devicePath);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

std::unique_ptr<platform::DeviceChannel> open(const QString& devicePath, platform::DriveAccess access, quint32* error)
{
    const int number = driveNumberOf(devicePath);
    // An unusable path is reported like a missing drive, without asking the backend; error must
    // not be null.
    if (number < 0) {
        *error = platform::error::FileNotFound;
        return nullptr;
    }
    return platform::currentBackend().storage().openDrive(number, access, error);
}

} // namespace devicepath
