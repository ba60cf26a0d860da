#pragma once

#include <QStringList>
#include <QVariant>

namespace platform {
class PerfCounters;
class WmiQuery;
}

// Counter instance names of the physical disks ("0 C: D:", "1 sdb", "_Total")
// from the counter service and from the management classes.
QStringList pdhDiskInstances(platform::PerfCounters& counters);
QStringList wmiDiskInstances(platform::WmiQuery& wmi);

// The instance of a disk, first match wins: a name (other than _Total) whose
// leading number followed by white space is the disk; a name beginning with the
// number and a blank; the number followed by the disk's drive letters (from
// volumeRoots, upper-cased, sorted, each once); the number alone (a disk without
// drive letters). Empty when none matches.
QString matchDiskInstance(int diskIndex, const QStringList& names, const QStringList& volumeRoots);
// The same with the roots of the disk's volumes from the current backend.
QString matchDiskInstance(int diskIndex, const QStringList& names);

// Drive letters ("C:") of a list of roots: upper-cased, sorted, duplicates removed.
QStringList driveLettersOf(const QStringList& roots);

// Values of the management service: numbers of any width or their text form.
double variantToDouble(const QVariant& value);
quint64 variantToUInt64(const QVariant& value);
