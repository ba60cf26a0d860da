#pragma once

#include <QCoreApplication>
#include <QString>

// Translated display names of levels, bus and media types, alert types,
// severities and SMART attributes, for windows, reports and e-mails.
class LocalizedStrings {
    Q_DECLARE_TR_FUNCTIONS(LocalizedStrings)
public:
    static QString severityText(const QString& key);
    static QString alertTypeText(const QString& key);
    static QString attributeName(int id, const QString& fallbackName);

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
