#pragma once

#include <QString>

// Fixed English names for stored and machine-read texts (database rows, JSON,
// reports); LocalizedStrings has the translated forms for display.
QString busTypeName(int busType);
QString mediaTypeName(int mediaType);
QString healthLevelName(int level);

struct DiskInfo;
// The name users know a disk by: its device file ("/dev/sda") where the platform
// names one, else the path the program opens it by.
QString deviceDisplayPath(const DiskInfo& disk);
// The kernel's name of a disk ("sda", "nvme0n1"): its device file ("/dev/sda")
// without the folder; empty where the platform names no device file.
QString deviceName(const QString& deviceNode);
// A disk in fixed English lines that number disks ("#%1"): its device name ("sda")
// where the platform names one, else "#" and its drive number ("#0").
QString diskTag(const DiskInfo& disk);

// Byte sizes in multiples of 1024 with two decimals: "%1 TB", "%1 GB", "%1 MB", else "%1 KB".
QString formatBytes(quint64 bytes);

// "N/A" below 0 (an unknown value, a disk without health data), else the
// number followed by the suffix when one is given.
QString formatValueOrNa(int value, const QString& suffix = QString());

// Transfer rates: "N/A" for 0 or less, "%1 GB/s" from 1024 MB/s up, else "%1 MB/s"; two decimals.
QString formatSpeed(double megabytesPerSecond);
