#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// 0 quick, 1 deep; any other value reads every block as well.
enum BadSectorScanMode : qint32 { BadSectorScanQuick = 0, BadSectorScanDeep = 1 };

// One slow or unreadable place found by the surface scan.
struct SectorIssue {
    quint64 lba = 0;
    qint32 elapsedMs = 0;
    QString kind; // "Slow Block", "Slow Sector" or "Read Error" (untranslated)
};

// The outcome of one surface scan.
struct BadSectorScanResult {
    BadSectorScanMode mode = BadSectorScanQuick;
    quint64 sectorsChecked = 0;
    quint64 readErrors = 0;
    quint64 slowSectors = 0;
    QList<SectorIssue> issues; // at most 10000, in the order found
    bool cancelled = false;
    bool truncated = false; // issues were found after the list was full
    QString summary;
};

// "Quick Scan", "Deep Scan" or "Unknown" (untranslated).
inline QString badSectorScanModeName(int mode)
{
    switch (mode) {
    case BadSectorScanQuick: return QStringLiteral("Quick Scan");
    case BadSectorScanDeep: return QStringLiteral("Deep Scan");
    default: return QStringLiteral("Unknown");
    }
}

Q_DECLARE_METATYPE(BadSectorScanMode)
Q_DECLARE_METATYPE(BadSectorScanResult)
