#pragma once

#include <QtGlobal>
#include <cerrno>

// Error numbers reported by the device channel. They keep the values of the
// Windows system error codes the program was made for; a message that names an
// errno takes it from errnoOf.
namespace platform::error {
constexpr quint32 Success = 0;
constexpr quint32 InvalidFunction = 1;
constexpr quint32 FileNotFound = 2;
constexpr quint32 PathNotFound = 3;
constexpr quint32 AccessDenied = 5;
constexpr quint32 InvalidHandle = 6;
constexpr quint32 NotEnoughMemory = 8;
constexpr quint32 NotReady = 21;
constexpr quint32 Crc = 23;
constexpr quint32 NotSupported = 50;
constexpr quint32 FileExists = 80;
constexpr quint32 InvalidParameter = 87;
constexpr quint32 DiskFull = 112;
constexpr quint32 SemaphoreTimeout = 121;
constexpr quint32 InsufficientBuffer = 122;
constexpr quint32 MoreData = 234;
constexpr quint32 IoDevice = 1117;

// The errno value an error number stands for on Linux, for messages: the Linux
// backend turns each errno into one of these numbers, and this is the way back
// (one errno per number; an unknown number reads as EIO).
constexpr int errnoOf(quint32 code)
{
    switch (code) {
    case Success: return 0;
    case InvalidFunction: return ENOTTY; // the driver refuses the request
    case FileNotFound: return ENOENT;
    case PathNotFound: return ENOTDIR;
    case AccessDenied: return EACCES;
    case InvalidHandle: return EBADF;
    case NotEnoughMemory: return ENOMEM;
    case NotReady: return EAGAIN;
    case Crc: return ENODATA;
    case NotSupported: return EOPNOTSUPP;
    case FileExists: return EEXIST;
    case InvalidParameter: return EINVAL;
    case DiskFull: return ENOSPC;
    case SemaphoreTimeout: return ETIMEDOUT;
    case InsufficientBuffer:
    case MoreData: return EOVERFLOW;
    default: return EIO;
    }
}

// Stores code through error (when given) and returns false: the usual last
// line of a failing operation.
inline bool fail(quint32* error, quint32 code)
{
    if (error)
        *error = code;
    return false;
}
} // namespace platform::error
