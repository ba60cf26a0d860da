#pragma once

#include <QList>
#include <QString>

// One SMART attribute row. ATA rows carry the 48-bit raw field of the data page;
// NVMe health values appear as synthetic rows (ids 9001-9014 and 9020 onward)
// whose raw value is a full 64-bit count.
struct SmartAttribute {
    int id = 0;
    QString name;        // untranslated name
    int current = 0;     // normalised current value (0..255 for ATA)
    int worst = 0;
    int threshold = 0;   // 0 when the threshold page has none
    QString type;        // "Pre-fail" / "Old age" for ATA rows, empty for NVMe rows
    quint64 raw = 0;
    QString status;      // "OK", "Warning" or "Critical" (fixed English)
};
