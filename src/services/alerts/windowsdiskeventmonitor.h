#pragma once

#include "services/alerts/windowsdiskeventrecord.h"

#include <QList>
#include <QObject>
#include <memory>

class QTimer;

namespace platform {
class SystemLog;
}

// Watches the system log for new events of disk-related sources with one of the
// watched event IDs and reports them through eventsDetected. The owner sets the
// timer's interval, starts and stops it, and writes `enabled`; a pass runs on the
// GUI thread and blocks it while the log is read.
class WindowsDiskEventMonitor : public QObject {
    Q_OBJECT
public:
    // log: the system log to read; null takes the platform's.
    explicit WindowsDiskEventMonitor(QObject* parent = nullptr, std::shared_ptr<platform::SystemLog> log = nullptr);

    // Takes the number of the newest record as the mark (only later records are
    // reported). False, changing nothing, when the log cannot be opened or is empty.
    bool captureBaseline();

    QTimer* timer; // repeating, not started here; its timeout runs poll()
    bool enabled = false; // poll() does nothing while false
    quint32 lastRecordNumber = 0; // the newest record already seen
    bool hasBaseline = false; // lastRecordNumber was taken from the log

Q_SIGNALS:
    void eventsDetected(const QList<WindowsDiskEventRecord>& events);

public Q_SLOTS:
    void poll();

private:
    QList<WindowsDiskEventRecord> readNewEvents();

    std::shared_ptr<platform::SystemLog> m_log;
};

// A source name counts as disk-related when, lower-cased, it contains "disk", "ntfs",
// "stor", "vol", "partmgr", "fve" or "spaceport".
bool isDiskEventSource(const QString& sourceName);
// The watched event IDs: 7, 9, 11, 15, 51, 52, 55, 57, 129, 140, 153, 157 and 161.
bool isWatchedDiskEventId(quint16 eventId);
