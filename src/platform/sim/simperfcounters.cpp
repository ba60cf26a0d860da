/*
 * Plays the rates scripted in drive fixtures back in two ways: through counter queries and through
 * the disk rate class. simPerfSeries reads the scripts, and both ways pick a step by position with
 * stepAt. A counter query has one position for all its counters, moved by collect; the rate class
 * has one per instance, moved by query. Readers therefore do not advance each other.
 */
#include "platform/sim/simperfcounters.h"

#include <QJsonArray>

namespace platform {

namespace {

constexpr qint32 StatusOk = 0;

// Positions past the end stay on the last step: with three steps, position 7 gives the third. A
// series without steps yields zeros from a static object, so the returned reference stays valid.
const SimPerfSeries::Step& stepAt(const SimPerfSeries& series, int position)
{
    static const SimPerfSeries::Step idle;
    if (series.steps.isEmpty())
        return idle;
    return series.steps.at(qBound(0, position, int(series.steps.size()) - 1));
}

class SimQuery : public CounterQuery {
public:
    explicit SimQuery(const QList<SimPerfSeries>& series) : m_series(series) {}

    qint32 addCounter(const QString& path, int* counter) override
    {
        QString instance, name;
        // Any status other than zero means the path was not understood and is passed on.
        if (const qint32 status = parseDiskCounterPath(path, &instance, &name))
            return status;
        int index = -1;
        for (int i = 0; i < m_series.size(); ++i)
            if (m_series.at(i).instance == instance)
                index = i;
        if (index < 0)
            return qint32(counterstatus::NoInstance);
        // The handle is the index in this list, which only grows, so handles stay valid as
        // counters are added.
        m_counters.append({index, name});
        *counter = int(m_counters.size() - 1);
        return StatusOk;
    }

    qint32 collect() override
    {
        ++m_collections;
        return StatusOk;
    }

    // False means an unknown handle. A value that is not ready yet returns true, with InvalidData
    // as its status.
    bool formattedValue(int counter, double* value, quint32* counterStatus) override
    {
        if (counter < 0 || counter >= m_counters.size())
            return false;
        const auto& [series, name] = m_counters.at(counter);
        if (m_collections < 2) { // a rate needs two collections
            *value = 0;
            *counterStatus = counterstatus::InvalidData;
            return true;
        }
        // The second collection shows step 0, the third step 1. Names other than the two byte
        // counters get the busy value.
        const SimPerfSeries::Step& step = stepAt(m_series.at(series), m_collections - 2);
        *value = name == diskcounter::readBytes()    ? step.readBytesPerSec
               : name == diskcounter::writeBytes() ? step.writeBytesPerSec
                                                     : step.diskTime;
        *counterStatus = counterstatus::ValidData;
        return true;
    }

private:
    QList<SimPerfSeries> m_series;
    QList<QPair<int, QString>> m_counters;
    int m_collections = 0;
};

} // namespace

QList<SimPerfSeries> simPerfSeries(const QList<SimDriveSpec>& drives)
{
    QList<SimPerfSeries> all;
    for (const SimDriveSpec& drive : drives) {
        // A drive without this section gets no series at all, whereas a section without steps
        // gives an instance that stays at zero.
        const QJsonObject perf = drive.document.value(QLatin1String("perf")).toObject();
        if (perf.isEmpty())
            continue;
        SimPerfSeries series;
        // Named like the Linux backend's instances: "<drive number> <kernel name>".
        const QString number = QString::number(drive.driveNumber);
        // Drive 0 with device "sda" becomes "0 sda", and plain "0" if the device is empty.
        series.instance = perf.value(QLatin1String("instance"))
                              .toString(drive.device.isEmpty() ? number : number + QLatin1Char(' ') + drive.device);
        for (const QJsonValue& v : perf.value(QLatin1String("steps")).toArray()) {
            const QJsonObject o = v.toObject();
            series.steps.append({o.value(QLatin1String("read")).toDouble(), o.value(QLatin1String("write")).toDouble(),
                                 o.value(QLatin1String("busy")).toDouble()});
        }
        all.append(series);
    }
    return all;
}

QStringList SimPerfCounters::objectInstances(const QString& object)
{
    if (!m_available || object != diskcounter::object())
        return {};
    QStringList names;
    for (const SimPerfSeries& s : m_series)
        names.append(s.instance);
    // This name has no series of its own, so a query for it finds nothing unless a fixture defines
    // one.
    names.append(QStringLiteral("_Total"));
    return names;
}

std::unique_ptr<CounterQuery> SimPerfCounters::openQuery(qint32* status)
{
    if (!m_available) {
        *status = qint32(counterstatus::InvalidHandle);
        return nullptr;
    }
    *status = StatusOk;
    // The query takes a copy of the series, so it does not depend on this object's lifetime.
    return std::make_unique<SimQuery>(m_series);
}

QStringList SimDiskRateClass::instanceNames() const
{
    QStringList names;
    for (const SimPerfSeries& s : m_series)
        names.append(s.instance);
    names.append(QStringLiteral("_Total"));
    return names;
}

std::optional<QVariantMap> SimDiskRateClass::query(const QString& instance)
{
    for (const SimPerfSeries& s : m_series) {
        if (s.instance != instance)
            continue;
        // The first query of an instance starts at position 0 and gives step 0 at once, unlike a
        // counter query, which needs two collections. Unknown names do not get here and leave no
        // position behind.
        const SimPerfSeries::Step& step = stepAt(s, m_position[instance]++);
        // Fractions are dropped: a busy value of 12.7 is reported as 12.
        return QVariantMap{
            {QStringLiteral("DiskReadBytesPersec"), QString::number(quint64(step.readBytesPerSec))},
            {QStringLiteral("DiskWriteBytesPersec"), QString::number(quint64(step.writeBytesPerSec))},
            {QStringLiteral("PercentDiskTime"), QVariant::fromValue<quint64>(quint64(step.diskTime))},
        };
    }
    return std::nullopt;
}

} // namespace platform
