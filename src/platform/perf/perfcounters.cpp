/*
 * Takes apart counter paths and one fixed WQL query with anchored patterns. parseDiskCounterPath
 * narrows what parseCounterPath accepts to the three disk counters.
 */
#include "platform/perf/perfcounters.h"

#include <QRegularExpression>

namespace platform {

bool parseCounterPath(const QString& path, QString* object, QString* instance, QString* counter)
{
    // The greedy middle group lets an instance hold parentheses of its own. "\PhysicalDisk(0 C:)\%
    // Disk Time" yields "PhysicalDisk", "0 C:" and "% Disk Time".
    static const QRegularExpression pattern(QStringLiteral("^\\\\([^\\\\(]+)\\((.*)\\)\\\\([^\\\\]+)$"));
    const QRegularExpressionMatch m = pattern.match(path);
    if (!m.hasMatch())
        return false;
    *object = m.captured(1);
    *instance = m.captured(2);
    *counter = m.captured(3);
    return true;
}

qint32 parseDiskCounterPath(const QString& path, QString* instance, QString* counter)
{
    QString object;
    // A well-formed path fills *instance and *counter even when it is then refused, so only the
    // status tells whether they count.
    if (!parseCounterPath(path, &object, instance, counter) || object != diskcounter::object()
        || (*counter != diskcounter::readBytes() && *counter != diskcounter::writeBytes()
            && *counter != diskcounter::diskTime()))
        return qint32(counterstatus::NoCounter);
    return 0;
}

QString diskClassInstanceOfQuery(const QString& wql)
{
    static const QRegularExpression pattern(
        QStringLiteral("^SELECT DiskReadBytesPersec, DiskWriteBytesPersec, PercentDiskTime FROM "
                       "Win32_PerfFormattedData_PerfDisk_PhysicalDisk WHERE Name='((?:[^']|'')*)'$"));
    const QRegularExpressionMatch m = pattern.match(wql.trimmed());
    return m.hasMatch() ? m.captured(1).replace(QLatin1String("''"), QLatin1String("'")) : QString();
}

} // namespace platform
