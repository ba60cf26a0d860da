#pragma once

#include <QCoreApplication>
#include <QString>

struct DiskInfo;

// Translated display names of levels, bus and media types, alert types,
// severities and SMART attributes, for windows, reports and e-mails.
class LocalizedStrings {
    Q_DECLARE_TR_FUNCTIONS(LocalizedStrings)
public:
    static QString severityText(const QString& key);
    static QString alertTypeText(const QString& key);
    static QString attributeName(int id, const QString& fallbackName);

    // A disk as people know it: its device name ("sda", "nvme0n1") where the
    // platform names one, else "Disk %1" with its drive number.
    static QString diskName(const DiskInfo& disk);
    static QString diskName(int driveNumber, const QString& deviceNode);
    // The disk's name with its trimmed model, "%1: %2" ("sda: ST4000DM004"), or the
    // name alone for a disk without a model.
    static QString diskLabel(const DiskInfo& disk);

    static QString busTypeText(int busType)
    {
        switch (busType) {
        case 1: return tr("SATA");
        case 2: return tr("NVMe");
        case 3: return tr("USB");
        case 4: return tr("RAID");
        case 5: return tr("Other");
        default: return tr("Unknown");
        }
    }

    static QString mediaTypeText(int mediaType)
    {
        switch (mediaType) {
        case 1: return tr("HDD");
        case 2: return tr("SSD");
        default: return tr("Unknown");
        }
    }

    static QString healthLevelText(int level)
    {
        switch (level) {
        case 0: return tr("Excellent");
        case 1: return tr("Good");
        case 2: return tr("Warning");
        case 3: return tr("Critical");
        default: return tr("Unknown");
        }
    }
};
