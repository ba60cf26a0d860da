#pragma once

#include "platform/storage/devicechannel.h"

#include <QList>
#include <QString>
#include <memory>

namespace platform {

enum class DriveAccess { ReadWrite, ReadOnly };

// Opens physical drives by number ("PhysicalDrive%1"). Numbers stay stable for
// the life of the process: a drive keeps its number when others come and go.
class StorageBackend {
public:
    virtual ~StorageBackend() = default;

    // Null when the drive does not exist or cannot be opened; *error tells why.
    virtual std::unique_ptr<DeviceChannel> openDrive(int driveNumber, DriveAccess access,
                                                     quint32* error = nullptr) = 0;

    // The drive numbers worth probing, ascending. A backend that cannot list its
    // drives cheaply offers every number and lets the probe find the absent ones.
    virtual QList<int> driveNumbers(int limit)
    {
        QList<int> all;
        for (int n = 0; n < limit; ++n)
            all.append(n);
        return all;
    }

    // The system's device file of the drive ("/dev/sda"), what users know it by;
    // empty where the backend has none.
    virtual QString deviceNode(int /*driveNumber*/) { return QString(); }
};

} // namespace platform
