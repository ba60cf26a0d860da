#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace platform {

// One record of the system log as the disk-event watcher reads it.
struct SystemLogRecord {
    quint32 recordNumber = 0; // grows with every record written to the log
    quint32 eventIdentifier = 0; // the whole identifier; the event ID is its low 16 bits
    QString source; // the event source name
    qint64 timeGenerated = 0; // seconds since 1970-01-01 00:00 UTC
    QString message; // the record's own text (the kernel's line); empty where the log keeps none
};

// One open pass over the system log, read backwards: newest record first.
class SystemLogReader {
public:
    virtual ~SystemLogReader() = default;
    // Replaces *batch with the next records (newest first); false at the end of the
    // log or on a read error, with *batch empty.
    virtual bool readBackwards(QList<SystemLogRecord>* batch) = 0;
};

// The log that holds the system's disk-related events.
class SystemLog {
public:
    virtual ~SystemLog() = default;
    // A new pass from the newest record on; null when the log cannot be opened.
    virtual std::unique_ptr<SystemLogReader> open() = 0;
};

// Reads the kernel's own records from /dev/kmsg (or another file in that format,
// tests) and presents them as system-log records: the kernel sequence number is the
// record number, the kernel's line is the message, and the records that report a disk
// problem carry a source and an event ID by the table of kernellogevents.h (the
// watcher's filter and the alert's severity go by them). Records that programs wrote into the
// kernel log are left out. A record stamped n seconds after boot was generated at
// the boot time plus n seconds; the boot time comes from `bootTime` (microseconds
// since 1970-01-01 00:00 UTC), by default this machine's (kernelBootTimeUs).
class KernelSystemLog : public SystemLog {
public:
    using BootTimeSource = std::function<qint64()>;
    explicit KernelSystemLog(QString path = QStringLiteral("/dev/kmsg"), BootTimeSource bootTime = kernelBootTimeUs);
    std::unique_ptr<SystemLogReader> open() override;

    // The wall-clock time at which the kernel's monotonic clock started, in
    // microseconds since 1970-01-01 00:00 UTC: now minus the time since boot.
    static qint64 kernelBootTimeUs();

private:
    QString m_path;
    BootTimeSource m_bootTime;
};

// A log held in memory, for the simulated platform and tests: records are appended
// (numbers must grow) and cleared at will; a JSON fixture file can fill it.
class SimSystemLog : public SystemLog {
public:
    std::unique_ptr<SystemLogReader> open() override;

    // When set, every open() first reloads the records from this file (format in
    // tests/fixtures/systemlog/README.md); a missing file is an empty log.
    void setFixtureFile(const QString& path) { m_fixtureFile = path; }
    // Parses a fixture document; false with a reason when it is malformed.
    static bool parseFixture(const QByteArray& json, QList<SystemLogRecord>* records, QString* error = nullptr);

    void append(const SystemLogRecord& record) { m_records << record; }
    void clear() { m_records.clear(); }

    bool openable = true; // false: open() fails like an inaccessible log
    int batchSize = 4; // records per readBackwards() call
    int opens = 0; // how many passes were opened

private:
    QList<SystemLogRecord> m_records; // oldest first
    QString m_fixtureFile;
};

} // namespace platform
