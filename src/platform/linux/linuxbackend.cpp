/*
 * Connects the platform's storage, management-query, volume and performance-counter interfaces to
 * sysfs and /proc/diskstats. Disks are addressed by number on the outside and by kernel name
 * inside, and one LinuxDriveNumbers object shared by these parts translates between the two under
 * a mutex. Some lookups answer from the numbers already given out and check sysfs only for
 * presence, while others rescan the block folder.
 */
#include "platform/linux/linuxbackend.h"

#include "platform/errorcodes.h"
#include "platform/linux/linuxdrive.h"
#include "platform/linux/sysfsblock.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <algorithm>

namespace platform {

// A name keeps its number for the life of this object, since entries are not removed when a disk
// disappears. If sdb had number 1 and returns under the same name, it is 1 again, and no other
// disk takes that number meanwhile. The result lists only the names found by this scan.
QHash<int, QString> LinuxDriveNumbers::refresh()
{
    const QStringList names = linuxsys::wholeDiskNames(m_sysBlockRoot);
    QMutexLocker lock(&m_mutex);
    QHash<int, QString> current;
    for (const QString& name : names) {
        auto it = m_numbers.find(name);
        if (it == m_numbers.end())
            it = m_numbers.insert(name, m_next++);
        current.insert(it.value(), name);
    }
    return current;
}

bool LinuxDriveNumbers::stillPresent(const QString& name) const
{
    return QFileInfo::exists(m_sysBlockRoot + QLatin1Char('/') + name + QStringLiteral("/device"));
}

QString LinuxDriveNumbers::nameOf(int driveNumber)
{
    {
        // The inner block ends the lock before refresh, which takes the same mutex; holding it
        // across that call would deadlock on a non-recursive mutex.
        QMutexLocker lock(&m_mutex);
        const QString known = m_numbers.key(driveNumber);
        if (!known.isEmpty() && stillPresent(known))
            return known;
    }
    // Reached for an unknown number or a vanished disk; the name is empty if the rescan does not
    // find it either.
    return refresh().value(driveNumber);
}

// Once any number has been given out, this only filters the known disks by presence and does not
// scan. A newly attached disk appears after the next refresh.
QHash<int, QString> LinuxDriveNumbers::current()
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_numbers.isEmpty()) {
            QHash<int, QString> present;
            for (auto it = m_numbers.cbegin(); it != m_numbers.cend(); ++it)
                if (stillPresent(it.key()))
                    present.insert(it.value(), it.key());
            return present;
        }
    }
    return refresh();
}

int LinuxDriveNumbers::numberOf(const QString& name)
{
    {
        QMutexLocker lock(&m_mutex);
        const auto known = m_numbers.constFind(name);
        if (known != m_numbers.cend() && stillPresent(name))
            return known.value();
    }
    const QHash<int, QString> current = refresh();
    for (auto it = current.cbegin(); it != current.cend(); ++it)
        if (it.value() == name)
            return it.key();
    // No disk has this name at present.
    return -1;
}

QStringList LinuxDriveNumbers::counterInstances()
{
    const QHash<int, QString> current = refresh();
    QList<int> numbers = current.keys();
    // Hash keys come in no fixed order. Sorting them as integers puts disk 2 before disk 10, which
    // sorting the finished strings would not.
    std::sort(numbers.begin(), numbers.end());
    QStringList names;
    for (int n : numbers)
        names.append(QStringLiteral("%1 %2").arg(n).arg(current.value(n)));
    return names;
}

std::unique_ptr<DeviceChannel> LinuxStorage::openDrive(int driveNumber, DriveAccess access, quint32* error)
{
    const QString name = m_numbers.nameOf(driveNumber);
    // An empty name means that no present disk has this number. The error pointer is optional and
    // is written on both outcomes when given.
    if (name.isEmpty()) {
        if (error)
            *error = error::FileNotFound;
        return nullptr;
    }
    if (error)
        *error = error::Success;
    return std::make_unique<DeviceChannel>(std::make_shared<LinuxDrive>(m_numbers.sysBlockRoot(), name, access));
}

// The limit is exclusive: with 4, numbers up to 3 are returned. This rescans, so it also gives
// numbers to new disks.
QList<int> LinuxStorage::driveNumbers(int limit)
{
    QList<int> numbers;
    for (const int n : m_numbers.refresh().keys())
        if (n < limit)
            numbers.append(n);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QString LinuxStorage::deviceNode(int driveNumber)
{
    const QString name = m_numbers.nameOf(driveNumber);
    return name.isEmpty() ? QString() : QStringLiteral("/dev/") + name;
}

// Answers two query forms: the list of instance names, and the rates of one instance. Nullopt
// means the query was not recognised, while an empty list means it was understood but there is no
// row to give.
std::optional<QList<QVariantMap>> LinuxWmi::queryDiskRates(const QString& wql)
{
    const QString q = wql.simplified();
    if (q == QLatin1String("SELECT Name FROM Win32_PerfFormattedData_PerfDisk_PhysicalDisk")) {
        QList<QVariantMap> rows;
        const QStringList names = m_numbers.counterInstances() << QStringLiteral("_Total");
        for (const QString& name : names)
            rows.append({{QStringLiteral("Name"), name}});
        return rows;
    }
    const QString instance = diskClassInstanceOfQuery(q);
    const QString device = LinuxPerfCounters::deviceOfInstance(instance);
    if (instance.isEmpty())
        return std::nullopt;
    // The whole instance text must match, number and name together, so an instance naming a disk
    // that is gone or has another number gives no row. counterInstances rescans for this.
    if (device.isEmpty() || !m_numbers.counterInstances().contains(instance))
        return QList<QVariantMap>{};
    const auto rates = m_diskRates.ratesOf(device);
    if (!rates)
        return QList<QVariantMap>{};
    // 64-bit properties of the management service arrive as text.
    return QList<QVariantMap>{{
        {QStringLiteral("DiskReadBytesPersec"), QString::number(quint64(rates->readBytesPerSec))},
        {QStringLiteral("DiskWriteBytesPersec"), QString::number(quint64(rates->writeBytesPerSec))},
        {QStringLiteral("PercentDiskTime"), QVariant::fromValue<quint64>(quint64(rates->busyPercent))},
    }};
}

// The namespace is compared without regard to case, but the query text must match exactly once
// runs of white space are collapsed.
std::optional<QList<QVariantMap>> LinuxWmi::query(const QString& wmiNamespace, const QString& wql)
{
    if (wmiNamespace.compare(diskcounter::wmiNamespace(), Qt::CaseInsensitive) == 0)
        return queryDiskRates(wql);
    if (wmiNamespace.compare(QLatin1String("ROOT\\Microsoft\\Windows\\Storage"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString q = wql.simplified();
    const bool temperatures = q == QLatin1String("SELECT DeviceId, Temperature FROM MSFT_StorageReliabilityCounter");
    const bool serials = q == QLatin1String("SELECT DeviceId, SerialNumber FROM MSFT_PhysicalDisk");
    if (!temperatures && !serials)
        return std::nullopt;
    QList<QVariantMap> rows;
    // Asked right after the disk scan: the disks it listed.
    const QHash<int, QString> disks = m_numbers.current();
    for (auto it = disks.cbegin(); it != disks.cend(); ++it) {
        QVariantMap row{{QStringLiteral("DeviceId"), QString::number(it.key())}};
        if (temperatures) {
            const auto celsius = linuxsys::hwmonTemperature(m_numbers.sysBlockRoot(), it.value());
            // A disk without a temperature reading is left out of the answer. A serial number
            // query, by contrast, gives a row for each listed disk.
            if (!celsius)
                continue;
            row.insert(QStringLiteral("Temperature"), QVariant::fromValue<quint16>(quint16(*celsius)));
        } else {
            row.insert(QStringLiteral("SerialNumber"),
                       QString::fromLatin1(linuxsys::identityFromSysfs(m_numbers.sysBlockRoot(), it.value()).serialNumber));
        }
        rows.append(row);
    }
    return rows;
}

namespace {

// The callbacks keep a reference to numbers, which must therefore outlive the returned sources.
LinuxVolumeSources volumeSources(const QString& sysBlockRoot, LinuxDriveNumbers& numbers)
{
    LinuxVolumeSources sources;
    sources.sysBlockRoot = sysBlockRoot;
    sources.diskNumberOf = [&numbers](const QString& name) { return numbers.numberOf(name); };
    sources.diskNameOf = [&numbers](int number) { return numbers.nameOf(number); };
    return sources;
}

} // namespace

// The other members receive m_numbers or call into it, so it has to be constructed first, and
// members are initialised in the order the class declares them. The counter callback captures
// this, which ties it to the object's address.
LinuxBackend::LinuxBackend(const QString& sysBlockRoot)
    : m_numbers(sysBlockRoot)
    , m_storage(m_numbers)
    , m_wmi(m_numbers)
    , m_volumes(volumeSources(sysBlockRoot, m_numbers))
    , m_perfCounters(QStringLiteral("/proc/diskstats"), [this] { return m_numbers.counterInstances(); })
{
}

} // namespace platform
