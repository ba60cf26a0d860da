#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Parsers of the kernel's mount and swap tables, kept apart from reading the
// files so they run on captured text.
namespace platform::linuxsys {

struct MountEntry {
    QString majorMinor;  // "8:1"
    QString root;        // the folder of the file system that is mounted ("/" for all of it)
    QString mountPoint;
    QString fileSystemType;
    QString source;      // "/dev/sda1", "server:/export", "tmpfs", ...
    QStringList sourceDevices; // block device names the source resolves to (set by the reader, not the parser)
};

// Lines of /proc/self/mountinfo; octal escapes (\040 for a blank) are decoded.
QList<MountEntry> parseMountInfo(const QByteArray& text);

// Device paths of the active swap areas from /proc/swaps.
QStringList parseSwaps(const QByteArray& text);

// File-system types that live on another machine (the remote drive type).
bool isNetworkFileSystem(const QString& fileSystemType);

} // namespace platform::linuxsys
