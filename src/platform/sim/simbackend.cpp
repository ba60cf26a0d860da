/*
 * Simulates a machine's storage from drive specs: it opens drives, names their device files and
 * answers WMI queries. fromFolder() loads the specs and the SimBackend constructor hands the same
 * list to each subsystem, so all of them describe the same drives. Commands sent through an opened
 * channel reach a SimDrive that SimStorage keeps, while SimWmi answers from its own copy of the
 * specs and does not see state those commands change.
 */
#include "platform/sim/simbackend.h"

#include "platform/errorcodes.h"
#include "platform/sim/simdrive.h"

namespace platform {

SimStorage::SimStorage(QList<SimDriveSpec> drives, std::shared_ptr<JobClock> clock)
    : m_drives(std::move(drives))
{
    // Appending in list order keeps m_devices[i] paired with m_drives[i], which openDrive() relies
    // on. The loop reads m_drives because the parameter has been moved from.
    for (const SimDriveSpec& fixture : m_drives)
        m_devices.append(std::make_shared<SimDrive>(fixture, clock));
}

// The first spec with the number wins, and the requested access plays no part. Each call makes a
// new channel over the same shared SimDrive.
std::unique_ptr<DeviceChannel> SimStorage::openDrive(int driveNumber, DriveAccess, quint32* error)
{
    for (int i = 0; i < m_drives.size(); ++i) {
        const SimDriveSpec& fixture = m_drives[i];
        if (fixture.driveNumber != driveNumber)
            continue;
        // A drive that exists but refuses to open gives AccessDenied, so callers can tell it from
        // a number no spec has, which ends in FileNotFound.
        if (!fixture.opens) {
            if (error)
                *error = error::AccessDenied;
            return nullptr;
        }
        if (error)
            *error = error::Success;
        return std::make_unique<DeviceChannel>(m_devices[i]);
    }
    if (error)
        *error = error::FileNotFound;
    return nullptr;
}

QString SimStorage::deviceNode(int driveNumber)
{
    for (const SimDriveSpec& fixture : m_drives)
        if (fixture.driveNumber == driveNumber)
            return simDeviceNode(fixture);
    return QString();
}

// An unrecognised query gives nullopt, while a recognised one for an instance without data gives
// an empty list.
std::optional<QList<QVariantMap>> SimWmi::queryDiskRates(const QString& wql)
{
    const QString q = wql.simplified();
    if (q == QLatin1String("SELECT Name FROM Win32_PerfFormattedData_PerfDisk_PhysicalDisk")) {
        QList<QVariantMap> rows;
        for (const QString& name : m_diskRates.instanceNames())
            rows.append({{QStringLiteral("Name"), name}});
        return rows;
    }
    const QString instance = diskClassInstanceOfQuery(q);
    if (instance.isEmpty())
        return std::nullopt;
    const auto row = m_diskRates.query(instance);
    return row ? QList<QVariantMap>{*row} : QList<QVariantMap>{};
}

std::optional<QList<QVariantMap>> SimWmi::query(const QString& wmiNamespace, const QString& wql)
{
    if (m_available && wmiNamespace.compare(diskcounter::wmiNamespace(), Qt::CaseInsensitive) == 0)
        return queryDiskRates(wql);
    // Availability is tested again because an unavailable WMI also skips the branch above,
    // whatever the namespace.
    if (!m_available || wmiNamespace.compare(QLatin1String("ROOT\\Microsoft\\Windows\\Storage"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString q = wql.simplified();
    QList<QVariantMap> rows;
    if (q == QLatin1String("SELECT DeviceId, Temperature FROM MSFT_StorageReliabilityCounter")) {
        for (const SimDriveSpec& fixture : m_drives) {
            // Drives without a temperature get no row, so the result can be shorter than the drive
            // list.
            if (!fixture.wmiTemperature)
                continue;
            const int t = *fixture.wmiTemperature;
            // The variant type is part of the simulated answer: 40 becomes the text "40" for
            // "string" and a quint16 for "ushort" or an unlisted type name.
            QVariant value;
            if (fixture.wmiTemperatureType == QLatin1String("uint"))
                value = QVariant::fromValue<quint32>(quint32(t));
            else if (fixture.wmiTemperatureType == QLatin1String("short"))
                value = QVariant::fromValue<qint16>(qint16(t));
            else if (fixture.wmiTemperatureType == QLatin1String("int"))
                value = QVariant::fromValue<qint32>(t);
            else if (fixture.wmiTemperatureType == QLatin1String("string"))
                value = QString::number(t);
            else
                value = QVariant::fromValue<quint16>(quint16(t));
            rows.append({{QStringLiteral("DeviceId"), QString::number(fixture.driveNumber)},
                         {QStringLiteral("Temperature"), value}});
        }
        return rows;
    }
    if (q == QLatin1String("SELECT DeviceId, SerialNumber FROM MSFT_PhysicalDisk")) {
        for (const SimDriveSpec& fixture : m_drives)
            rows.append({{QStringLiteral("DeviceId"), QString::number(fixture.driveNumber)},
                         {QStringLiteral("SerialNumber"), QString::fromLatin1(fixture.identity.serialNumber)}});
        return rows;
    }
    return std::nullopt; // an unknown class or malformed query
}

// Members initialise in declaration order: m_clock comes first because the parameter is empty
// after the move, and m_volumes must exist before m_jobFiles receives it.
SimBackend::SimBackend(QList<SimDriveSpec> drives, bool wmiAvailable, std::shared_ptr<JobClock> clock)
    : m_clock(std::move(clock))
    , m_storage(drives, m_clock)
    , m_wmi(drives, wmiAvailable)
    , m_volumes(drives)
    , m_perfCounters(simPerfSeries(drives))
    , m_jobFiles(drives, m_volumes, m_clock)
{
}

// Returns null when the loader fails. A folder without fixtures still gives a backend, with no
// drives.
std::shared_ptr<SimBackend> SimBackend::fromFolder(const QString& folder, QString* error)
{
    QList<SimDriveSpec> drives;
    if (!loadSimDriveFolder(folder, &drives, error))
        return nullptr;
    return std::make_shared<SimBackend>(drives);
}

} // namespace platform
