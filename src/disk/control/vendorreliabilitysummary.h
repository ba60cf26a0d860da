#pragma once

#include "disk/diskinfo.h"

#include <QCoreApplication>
#include <QStringList>

// Read-only notes on the cached SMART rows of Western Digital and Toshiba drives.
class VendorReliabilitySummary {
    Q_DECLARE_TR_FUNCTIONS(VendorReliabilitySummary)
public:
    // model: trimmed and upper-cased by the caller.
    static bool isWesternDigital(const QString& model);
    static QStringList westernDigitalSummary(const DiskInfo& disk);
    static QStringList toshibaSummary(const DiskInfo& disk);
    // One row as a line; empty for no row.
    static QString attributeLine(const SmartAttribute* row);
    // Appends the line of the first row of each id, in list order; missing ids add nothing.
    static void appendAttributeLines(QStringList& lines, const DiskInfo& disk, const QList<int>& ids);
};
