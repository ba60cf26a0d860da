/*
 * Finds which performance counter instance belongs to a disk number and converts the loosely typed
 * values that come with it. Two functions list the instance names, one for each source, and
 * matchDiskInstance picks from either list, asking for the disk's volumes only as a second
 * attempt. The variant conversions accept numbers and text and give 0 for what they cannot read.
 */
#include "disk/perf/diskinstances.h"

#include "disk/volumes/volumes.h"
#include "platform/perf/perfcounters.h"
#include "platform/wmiquery.h"

#include <QRegularExpression>
#include <cmath>

QStringList pdhDiskInstances(platform::PerfCounters& counters)
{
    QStringList names;
    for (const QString& name : counters.objectInstances(platform::diskcounter::object()))
        if (!name.trimmed().isEmpty())
            names.append(name.trimmed());
    return names;
}

QStringList wmiDiskInstances(platform::WmiQuery& wmi)
{
    QStringList names;
    const auto rows = wmi.query(platform::diskcounter::wmiNamespace(),
                                QStringLiteral("SELECT Name FROM Win32_PerfFormattedData_PerfDisk_PhysicalDisk"));
    // A failed query gives the same empty list as a system without instances; callers cannot tell
    // the two apart.
    if (!rows)
        return names;
    for (const QVariantMap& row : *rows) {
        const QString name = row.value(QStringLiteral("Name")).toString();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QStringList driveLettersOf(const QStringList& roots)
{
    QStringList letters;
    // Only roots with a colon as second character count: "d:\" gives "D:", while "/home" is
    // skipped.
    for (const QString& root : roots)
        if (root.size() >= 2 && root.at(1) == QLatin1Char(':'))
            letters.append(root.left(2).toUpper());
    letters.sort();
    letters.removeDuplicates();
    return letters;
}

QString matchDiskInstance(int diskIndex, const QStringList& names, const QStringList& volumeRoots)
{
    // The white space after the digits makes the whole number count, so disk 1 does not match "10
    // E:". A bare "1" does not match here either and is left to the last rule.
    static const QRegularExpression leadingNumber(QStringLiteral("^(\\d+)\\s"));
    const QString number = QString::number(diskIndex);
    for (const QString& name : names) {
        if (name.compare(QLatin1String("_Total"), Qt::CaseInsensitive) == 0)
            continue;
        const QRegularExpressionMatch m = leadingNumber.match(name);
        if (m.hasMatch() && m.captured(1).toLongLong() == diskIndex)
            return name;
    }
    for (const QString& name : names)
        if (name.startsWith(number + QLatin1Char(' ')))
            return name;
    const QStringList letters = driveLettersOf(volumeRoots);
    if (!letters.isEmpty()) {
        const QString wanted = number + QLatin1Char(' ') + letters.join(QLatin1Char(' '));
        for (const QString& name : names)
            if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                return name;
    }
    // A disk without drive letters is listed by its number alone.
    for (const QString& name : names)
        if (name == number)
            return name;
    return {};
}

QString matchDiskInstance(int diskIndex, const QStringList& names)
{
    // The volumes are listed only when the name rules find nothing.
    if (const QString byName = matchDiskInstance(diskIndex, names, {}); !byName.isEmpty())
        return byName;
    QStringList roots;
    for (const VolumeInfo& v : enumerateVolumes(diskIndex))
        roots.append(v.root);
    return matchDiskInstance(diskIndex, names, roots);
}

double variantToDouble(const QVariant& value)
{
    // Numeric types convert directly; anything else, such as text, is parsed, and gives 0 if that
    // fails.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toDouble();
    default: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? d : 0.0;
    }
    }
}

quint64 variantToUInt64(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // A zero leaves the switch and passes through the floating-point path below, which returns
        // 0 as well.
        if (value.toULongLong() != 0)
            return value.toULongLong();
        break;
    case QMetaType::Float:
    case QMetaType::Double:
        break; // the integer conversion would wrap large values
    default: {
        bool ok = false;
        // Text that is no plain integer gets a second try as a floating-point number: "1.5e3"
        // fails here and ends as 1500.
        const quint64 v = value.toULongLong(&ok);
        if (ok)
            return v;
    }
    }
    const double d = variantToDouble(value);
    // Written as a negation so that NaN, for which each comparison is false, also gives 0.
    if (!(d > 0))
        return 0;
    // Converting a double of 2^64 or more to quint64 is undefined behaviour, so such values are
    // capped first.
    if (d >= 18446744073709551616.0) // 2^64
        return std::numeric_limits<quint64>::max();
    return quint64(d);
}
