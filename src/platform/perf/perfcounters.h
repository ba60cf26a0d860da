#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// The performance-counter service: counter instances of an object (such as
// "PhysicalDisk") and queries that collect counters by path and hand out their
// formatted values. Rates need two collections; after the first one a counter
// reports no data. Failures are status codes of the service (negative when the
// top bit is set).
namespace platform {

namespace counterstatus {
constexpr quint32 ValidData = 0;
constexpr quint32 NewData = 1;
constexpr quint32 InvalidData = 0xC0000BBA;
constexpr quint32 NoInstance = 0x800007D1;
constexpr quint32 NoCounter = 0xC0000BB9;
constexpr quint32 NoData = 0x800007D5;
constexpr quint32 InvalidHandle = 0xC0000BBC;
} // namespace counterstatus

class CounterQuery {
public:
    virtual ~CounterQuery() = default;
    // Adds the counter at a path such as "\PhysicalDisk(0 C:)\Disk Read Bytes/sec";
    // *counter receives its handle.
    virtual qint32 addCounter(const QString& path, int* counter) = 0;
    virtual qint32 collect() = 0;
    // The counter's value as a double with its status; false when the call fails.
    virtual bool formattedValue(int counter, double* value, quint32* counterStatus) = 0;
};

class PerfCounters {
public:
    virtual ~PerfCounters() = default;
    // Instance names of an object in the service's order; empty when the object is unknown.
    virtual QStringList objectInstances(const QString& object) = 0;
    virtual std::unique_ptr<CounterQuery> openQuery(qint32* status) = 0;
    // The system file these counters (and the management classes' disk rates) are
    // really read from, for error texts; empty where the counter service itself answers.
    virtual QString sourceFile() const { return {}; }
};

// Counter names shared by the counter service and the management classes.
namespace diskcounter {
inline QString object() { return QStringLiteral("PhysicalDisk"); }
inline QString readBytes() { return QStringLiteral("Disk Read Bytes/sec"); }
inline QString writeBytes() { return QStringLiteral("Disk Write Bytes/sec"); }
inline QString diskTime() { return QStringLiteral("% Disk Time"); }
inline QString wmiNamespace() { return QStringLiteral("ROOT\\CIMV2"); }
inline QString wmiClass() { return QStringLiteral("Win32_PerfFormattedData_PerfDisk_PhysicalDisk"); }
} // namespace diskcounter

// Splits "\Object(instance)\Counter" into its parts; false when malformed.
bool parseCounterPath(const QString& path, QString* object, QString* instance, QString* counter);

// Reads the path of one of the three disk counters: 0 with its instance and
// counter name, else the status the service gives for an unknown counter.
qint32 parseDiskCounterPath(const QString& path, QString* instance, QString* counter);

// Reads the instance name of "... WHERE Name='x'" (quotes doubled inside) from a
// query on the disk performance class; empty when the query has another shape.
QString diskClassInstanceOfQuery(const QString& wql);

} // namespace platform
