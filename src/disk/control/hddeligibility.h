#pragma once

struct DiskInfo;

// Whether a disk is a hard disk that may be sent drive-level power or acoustic
// commands: it has a device path, is neither NVMe nor (when skipUsb) USB, is no
// SSD, and is an HDD or looks rotating (rpm above 1, or rpm unknown (0 or -1)
// on SATA). A rotation of exactly 1 marks a non-rotating device.
bool isEligibleHardDisk(const DiskInfo& disk, bool skipUsb);
