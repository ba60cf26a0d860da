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
    QString message;          // "Kernel log: [%1] Event ID %2 (record %3)"
};

Q_DECLARE_METATYPE(WindowsDiskEventRecord)
