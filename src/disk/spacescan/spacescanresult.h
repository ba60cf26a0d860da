#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

enum SpaceScanMode : qint32 { SpaceScanQuick = 0, SpaceScanDeep = 1 };

// One row of a storage scan: a top-level item (quick scan) or a large file (deep scan).
struct SpaceEntry {
    QString path;
    QString name;
    quint64 sizeBytes = 0; // a directory: the sum of the regular files below it
    bool isDir = false;
};

struct SpaceScanResult {
    QString rootPath;        // with "/" separators and a trailing "/"
    quint64 totalBytes = 0;  // the volume's size and the bytes available to the caller
    quint64 freeBytes = 0;
    QList<SpaceEntry> entries; // largest first
    SpaceScanMode mode = SpaceScanQuick;
    quint64 filesScanned = 0;      // deep scan: directory entries visited
    quint64 minFileSizeBytes = 0;  // deep scan
    bool cancelled = false;
    QString summary;
};

Q_DECLARE_METATYPE(SpaceScanMode)
Q_DECLARE_METATYPE(SpaceScanResult)
