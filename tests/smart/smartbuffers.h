#pragma once

#include "platform/bytes.h"

#include <QByteArray>
#include <QList>

// Byte fixtures of the device pages the SMART code parses.
namespace smarttest {

struct Row {
    int id;
    int flags;
    int current;
    int worst;
    quint64 raw;
    int threshold = 0;
};

inline int slot(int k) { return 2 + 12 * k; }

// A SMART READ DATA page with the rows in slots 0, 1, 2, ...
inline QByteArray dataPage(const QList<Row>& rows)
{
    QByteArray page(512, '\0');
    bytes::put16(page, 0, 0x10);
    for (int k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        bytes::put8(page, slot(k), quint8(r.id));
        bytes::put16(page, slot(k) + 1, quint16(r.flags));
        bytes::put8(page, slot(k) + 3, quint8(r.current));
        bytes::put8(page, slot(k) + 4, quint8(r.worst));
        for (int b = 0; b < 6; ++b)
            bytes::put8(page, slot(k) + 5 + b, quint8(r.raw >> (8 * b)));
    }
    return page;
}

inline QByteArray thresholdPage(const QList<Row>& rows)
{
    QByteArray page(512, '\0');
    for (int k = 0; k < rows.size(); ++k) {
        bytes::put8(page, slot(k), quint8(rows[k].id));
        bytes::put8(page, slot(k) + 1, quint8(rows[k].threshold));
    }
    return page;
}

// Three ordinary rows, enough for a plausible page.
inline QList<Row> healthyRows()
{
    return {{1, 0x0F, 117, 99, 1000, 6}, {9, 0x32, 90, 90, 5000}, {194, 0x22, 36, 50, 36}};
}

} // namespace smarttest
