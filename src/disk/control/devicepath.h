#pragma once

#include "platform/storage/storagebackend.h"

#include <QString>
#include <memory>

// Device paths of physical drives ("\\.\PhysicalDrive%1").
namespace devicepath {

// The drive number N of "\\.\PhysicalDriveN" (letters in either case), -1 for anything else.
int driveNumberOf(const QString& devicePath);

// Opens the drive of a device path through the current platform backend;
// null with *error set (FileNotFound for a path that names no drive).
std::unique_ptr<platform::DeviceChannel> open(const QString& devicePath, platform::DriveAccess access,
                                              quint32* error);

} // namespace devicepath
