#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

// One accepted disk-related event of the system log.
struct WindowsDiskEventRecord {
    quint32 recordNumber = 0; // the record's number in the log
    quint16 eventId = 0;      // the event identifier's low 16 bits
    QString source;           // the event source name as stored in the record
    QDateTime time;           // generation time, local
    QString message;          // translated "Kernel log: %1" with the log's own line (see WindowsDiskEventMonitor)
};

Q_DECLARE_METATYPE(WindowsDiskEventRecord)
