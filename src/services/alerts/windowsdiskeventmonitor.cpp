#include "services/alerts/windowsdiskeventmonitor.h"

#include "platform/system/systemports.h"

#include <QSet>
#include <QTimer>

namespace {

WindowsDiskEventRecord eventRecord(const platform::SystemLogRecord& logRecord, quint16 eventId)
{
    WindowsDiskEventRecord event;
    event.recordNumber = logRecord.recordNumber;
    event.eventId = eventId;
    event.source = logRecord.source;
    event.time = QDateTime::fromSecsSinceEpoch(logRecord.timeGenerated, Qt::UTC).toLocalTime();
    // The kernel's own line says what happened and names the device; the event ID
    // only sorts the record (the watched set, the alert's severity).
    const QString line = logRecord.message.trimmed();
    event.message = line.isEmpty()
        ? WindowsDiskEventMonitor::tr("Kernel log: %1 reported a problem (record %2)")
              .arg(logRecord.source, QString::number(logRecord.recordNumber))
        : WindowsDiskEventMonitor::tr("Kernel log: %1").arg(line);
    return event;
}

} // namespace

bool isDiskEventSource(const QString& sourceName)
{
    static const char* const fragments[] = {"disk", "ntfs", "stor", "vol", "partmgr", "fve", "spaceport"};
    const QString lower = sourceName.toLower();
    for (const char* fragment : fragments) {
        if (lower.contains(QLatin1String(fragment)))
            return true;
    }
    return false;
}

bool isWatchedDiskEventId(quint16 eventId)
{
    static const QSet<quint16> watched = {7, 9, 11, 15, 51, 52, 55, 57, 129, 140, 153, 157, 161};
    return watched.contains(eventId);
}

WindowsDiskEventMonitor::WindowsDiskEventMonitor(QObject* parent, std::shared_ptr<platform::SystemLog> log)
    : QObject(parent), timer(new QTimer(this)), m_log(log ? std::move(log) : platform::systemPorts().systemLog)
{
    timer->setSingleShot(false);
    connect(timer, &QTimer::timeout, this, &WindowsDiskEventMonitor::poll);
}

bool WindowsDiskEventMonitor::captureBaseline()
{
    const auto reader = m_log ? m_log->open() : nullptr;
    QList<platform::SystemLogRecord> batch;
    if (!reader || !reader->readBackwards(&batch))
        return false;
    lastRecordNumber = batch.first().recordNumber;
    hasBaseline = true;
    return true;
}

// Walks the log from the newest record back to the mark. When the newest record is
// below the mark the log was cleared and its numbering started again: every record it
// now holds came after the last pass, so the whole log is walked and its newest
// record becomes the new mark (otherwise the watcher would stay silent until the new
// numbering passed the old mark).
QList<WindowsDiskEventRecord> WindowsDiskEventMonitor::readNewEvents()
{
    QList<WindowsDiskEventRecord> events;
    const quint32 startMark = lastRecordNumber;
    const auto reader = m_log ? m_log->open() : nullptr;
    if (!reader)
        return events;
    bool seenAny = false;
    bool logRestarted = false;
    bool reachedMark = false;
    quint32 newest = 0;
    QList<platform::SystemLogRecord> batch;
    while (!reachedMark && reader->readBackwards(&batch)) {
        for (const platform::SystemLogRecord& record : std::as_const(batch)) {
            if (!seenAny) {
                seenAny = true;
                newest = record.recordNumber;
                logRestarted = newest < startMark;
            }
            if (!logRestarted && record.recordNumber <= startMark) {
                reachedMark = true;
                break;
            }
            const quint16 eventId = quint16(record.eventIdentifier & 0xFFFF);
            if (isDiskEventSource(record.source) && isWatchedDiskEventId(eventId))
                events << eventRecord(record, eventId);
        }
    }
    if (seenAny && (newest > startMark || logRestarted))
        lastRecordNumber = newest;
    return events;
}

void WindowsDiskEventMonitor::poll()
{
    if (!enabled)
        return;
    if (!hasBaseline && !captureBaseline())
        return;
    const QList<WindowsDiskEventRecord> events = readNewEvents();
    if (!events.isEmpty())
        Q_EMIT eventsDetected(events);
}
