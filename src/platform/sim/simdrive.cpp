/*
 * Plays one drive from its fixture: ATA and NVMe commands, temperatures, refused control codes and
 * raw access. Commands take the drive's lock, check that the fixture has the matching section and
 * go on to simata or simnvme, whose handlers get the drive itself and reach its changeable state
 * through state(). Identity, temperatures and refusals come from the fixture alone, which does not
 * change after construction, so they need no lock.
 */
#include "platform/sim/simdrive.h"

#include "platform/errorcodes.h"
#include "platform/sim/simatacommands.h"
#include "platform/sim/simnvmecommands.h"
#include "platform/sim/simsectors.h"
#include "platform/storage/controlcodes.h"

#include <QJsonArray>
#include <QMutexLocker>

namespace platform {

namespace {

// Whole degrees only: 310 K becomes 37 °C.
constexpr int KelvinOffset = 273;

// Control codes a fixture can make the driver refuse, by their Windows names.
std::optional<quint32> controlCodeByName(const QString& name)
{
    static const QList<QPair<QString, quint32>> codes = {
        {QStringLiteral("IOCTL_ATA_PASS_THROUGH"), control::AtaPassThrough},
        {QStringLiteral("SMART_RCV_DRIVE_DATA"), control::SmartRcvDriveData},
        {QStringLiteral("SMART_RCV_DRIVE_DATA_EX"), control::SmartRcvDriveDataEx},
        {QStringLiteral("SMART_SEND_DRIVE_COMMAND"), control::SmartSendDriveCommand},
        {QStringLiteral("IOCTL_STORAGE_PREDICT_FAILURE"), control::StoragePredictFailure},
    };
    for (const auto& entry : codes)
        if (entry.first == name)
            return entry.second;
    // An unlisted name yields nullopt, which equals no code, so acceptsControl() passes over it.
    return std::nullopt;
}

// The temperature property: explicit in the fixture, else what the NVMe
// driver derives from the health log and the controller's thresholds.
std::optional<TemperatureReport> temperatureReportOf(const QJsonObject& document)
{
    TemperatureReport report;
    const QJsonValue property = document.value(QLatin1String("temperatureProperty"));
    // A bare number is a single reading without a warning threshold.
    if (property.isDouble()) {
        report.readings.append({qint16(property.toInt()), 0, 0});
        return report;
    }
    // The object form is already in Celsius, and each sensor carries the common warning threshold.
    // Without sensors the report has no readings but still counts as found.
    if (property.isObject()) {
        const QJsonObject o = property.toObject();
        report.warningCelsius = qint16(o.value(QLatin1String("warning")).toInt());
        report.criticalCelsius = qint16(o.value(QLatin1String("critical")).toInt());
        for (const QJsonValue& v : o.value(QLatin1String("sensors")).toArray())
            report.readings.append({qint16(v.toInt()), report.warningCelsius, 0});
        return report;
    }
    const QJsonObject nvme = document.value(QLatin1String("nvme")).toObject();
    const QJsonObject health = nvme.value(QLatin1String("health")).toObject();
    // Tests for presence, not value, since without this member there is nothing to derive and
    // readTemperatures() answers NotSupported.
    if (!health.contains(QLatin1String("temperature")))
        return std::nullopt;
    const QJsonObject identify = nvme.value(QLatin1String("identify")).toObject();
    const int warningK = identify.value(QLatin1String("wctemp")).toInt();
    const int criticalK = identify.value(QLatin1String("cctemp")).toInt();
    // Zero means no threshold and stays 0 instead of turning into -273; a wctemp of 343 becomes
    // 70.
    report.warningCelsius = qint16(warningK ? warningK - KelvinOffset : 0);
    report.criticalCelsius = qint16(criticalK ? criticalK - KelvinOffset : 0);
    report.readings.append({qint16(health.value(QLatin1String("temperature")).toInt() - KelvinOffset),
                            report.warningCelsius, 0});
    // Sensors at 0 are left out, which moves later ones up: 310, 0, 315 adds only 37 and 42 after
    // the main reading.
    for (const QJsonValue& v : health.value(QLatin1String("sensors")).toArray())
        if (v.toInt() > 0)
            report.readings.append({qint16(v.toInt() - KelvinOffset), 0, 0});
    return report;
}

} // namespace

// SMART starts enabled unless the fixture says otherwise. ataSection() reads m_fixture, so the
// state can only be filled in once that member is set.
SimDrive::SimDrive(SimDriveSpec fixture, std::shared_ptr<JobClock> clock)
    : m_fixture(std::move(fixture))
    , m_clock(std::move(clock))
{
    const QJsonObject smart = ataSection().value(QLatin1String("smart")).toObject();
    m_state.smartEnabled = smart.value(QLatin1String("enabled")).toBool(true);
    m_state.control = simata::controlStateFromFixture(ataSection());
}

DriveIdentity SimDrive::identity() const { return m_fixture.identity; }

QJsonObject SimDrive::ataSection() const { return m_fixture.document.value(QLatin1String("ata")).toObject(); }

QJsonObject SimDrive::nvmeSection() const { return m_fixture.document.value(QLatin1String("nvme")).toObject(); }

bool SimDrive::executeAta(AtaCommand& command, quint32* error)
{
    // Held for the whole command because handlers change the state without locking. QMutex is not
    // recursive, so a handler that called back into executeAta() or executeNvmeAdmin() would block
    // forever.
    QMutexLocker lock(&m_mutex);
    // Looks at the raw value because ataSection() returns an empty object for a missing section
    // too. An empty "ata" object still counts as having the transport.
    if (!m_fixture.document.value(QLatin1String("ata")).isObject()) {
        if (error)
            *error = error::NotSupported; // no ATA transport behind this drive
        return false;
    }
    return simata::execute(*this, command, error);
}

bool SimDrive::executeNvmeAdmin(NvmeAdminCommand& command, quint32* error)
{
    QMutexLocker lock(&m_mutex);
    if (!m_fixture.document.value(QLatin1String("nvme")).isObject()) {
        if (error)
            *error = error::NotSupported;
        return false;
    }
    return simnvme::execute(*this, command, error);
}

// On failure the report is left untouched; on success the error is not written.
bool SimDrive::readTemperatures(TemperatureReport* report, quint32* error)
{
    const auto found = temperatureReportOf(m_fixture.document);
    if (!found) {
        if (error)
            *error = error::NotSupported;
        return false;
    }
    *report = *found;
    return true;
}

bool SimDrive::acceptsControl(quint32 code) const
{
    for (const QJsonValue& name : m_fixture.document.value(QLatin1String("refusedControls")).toArray())
        if (controlCodeByName(name.toString()) == code)
            return false;
    return true;
}

std::unique_ptr<RawDevice> SimDrive::openRaw(RawMode, quint32* error)
{
    // Asks whether a size is given, not whether it is above zero, so a "sizeBytes" of 0 still
    // opens.
    if (!m_fixture.identity.lengthBytes) {
        if (error)
            *error = error::InvalidFunction; // a drive without a medium to read
        return nullptr;
    }
    if (error)
        *error = error::Success;
    // shared_from_this() requires the drive to be owned by a shared_ptr, as SimStorage arranges;
    // on any other drive it throws.
    return std::make_unique<SimRawDisk>(shared_from_this(), m_clock);
}

} // namespace platform
