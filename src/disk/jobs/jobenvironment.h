#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace platform {
class StorageBackend;
class VolumeSystem;
class JobFiles;
class JobClock;
class DeviceChannel;
class RawDevice;
} // namespace platform

// What the disk jobs run against: the drives, the volumes, the test files and
// the clock. The engines' plain entry points use the current platform backend;
// tests and tools hand in their own.
struct JobEnvironment {
    platform::StorageBackend& storage;
    platform::VolumeSystem& volumes;
    platform::JobFiles& files;
    platform::JobClock& clock;
};

JobEnvironment currentJobEnvironment();

// A job's cancel flag: written by the window, only read by the jobs; may be
// null. Workers share its ownership, so a job that outlives the window's
// bounded wait at shutdown still reads a live flag.
using CancelFlag = const std::atomic<bool>*;
using SharedCancelFlag = std::shared_ptr<const std::atomic<bool>>;
inline bool isCancelled(CancelFlag cancel) { return cancel && cancel->load(); }

// Opens the whole disk of a device path ("\\.\PhysicalDrive%1") for raw
// reads: unbuffered, or (when allowBuffered) through the system cache when the
// unbuffered open is refused. Null when the drive cannot be opened.
std::unique_ptr<platform::RawDevice> openRawDisk(platform::StorageBackend& storage, const QString& devicePath,
                                                 bool allowBuffered);
