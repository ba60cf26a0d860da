/*
 * Translates errno values into the channel's error numbers. The transfer variant picks out the
 * values that need a code of their own and hands the rest to errorFromErrno, so a change to the
 * general mapping can reach both.
 */
#include "platform/linux/linuxerrors.h"

#include "platform/errorcodes.h"

#include <cerrno>

namespace platform {

quint32 errorFromErrno(int value)
{
    switch (value) {
    case EACCES:
    case EPERM:
    case EROFS:
        return error::AccessDenied;
    case ENOENT:
    case ENXIO:
    case ENODEV:
        return error::FileNotFound;
    case ENOTTY:
    case EINVAL:
    case EOPNOTSUPP:
        return error::NotSupported;
    case ETIMEDOUT:
        return error::SemaphoreTimeout;
    // Whatever is not listed, EIO included, counts as a device failure.
    default:
        return error::IoDevice;
    }
}

quint32 transferErrorFromErrno(int value)
{
    switch (value) {
    case EINVAL:
        return error::InvalidParameter; // our request broke the alignment rules, not the disk
    case ENODATA:
    case EBADMSG:
    case EILSEQ:
        return error::Crc;              // the medium could not deliver the data
    case ENOSPC:
    case EDQUOT:
        return error::DiskFull;
    case EEXIST:
    case ELOOP:
        return error::FileExists;
    case ENOTDIR:
        return error::PathNotFound;
    // EINVAL was taken above, so its NotSupported meaning stays with device commands.
    default:
        return errorFromErrno(value);
    }
}

} // namespace platform
