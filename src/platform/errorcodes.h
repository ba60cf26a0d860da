#pragma once

#include <QtGlobal>

// Error numbers reported by the device channel. They keep the values of the
// Windows system error codes because user-visible messages append them.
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

// Stores code through error (when given) and returns false: the usual last
// line of a failing operation.
inline bool fail(quint32* error, quint32 code)
{
    if (error)
        *error = code;
    return false;
}
} // namespace platform::error
