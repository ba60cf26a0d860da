/*
 * Turns a folder of JSON fixtures into a list of drive specs sorted by drive number.
 * loadSimDriveFolder() parses each file and passes its object to parseSimDriveSpec(), which checks
 * the number ranges before converting anything, decodes the identity and keeps the whole document
 * for later readers. Both write their result only on success, so a failed call leaves the caller's
 * data as it was.
 */
#include "platform/sim/simdrivespec.h"

#include "platform/sim/simfixturechecks.h"
#include "platform/storage/controlcodes.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

std::optional<quint32> busTypeFromName(const QString& name)
{
    static const QList<QPair<QString, quint32>> names = {
        {QStringLiteral("unknown"), storagebus::Unknown}, {QStringLiteral("scsi"), storagebus::Scsi},
        {QStringLiteral("atapi"), storagebus::Atapi},     {QStringLiteral("ata"), storagebus::Ata},
        {QStringLiteral("usb"), storagebus::Usb},         {QStringLiteral("raid"), storagebus::Raid},
        {QStringLiteral("sas"), storagebus::Sas},         {QStringLiteral("sata"), storagebus::Sata},
        {QStringLiteral("sd"), storagebus::Sd},           {QStringLiteral("mmc"), storagebus::Mmc},
        {QStringLiteral("virtual"), storagebus::Virtual}, {QStringLiteral("nvme"), storagebus::Nvme},
    };
    // The table is in lower case and the name is lowered to match, so "SATA" and "sata" are the
    // same.
    for (const auto& entry : names)
        if (entry.first == name.toLower())
            return entry.second;
    return std::nullopt;
}

std::optional<quint64> optionalU64(const QJsonObject& o, const char* key)
{
    return simJsonU64(o.value(QLatin1String(key)));
}

std::optional<quint32> optionalU32(const QJsonObject& o, const char* key)
{
    const auto v = optionalU64(o, key);
    // A value too large for 32 bits counts as missing instead of being cut down: 4294967296 gives
    // nullopt, not 0.
    return v && *v <= 0xFFFFFFFF ? std::optional<quint32>(quint32(*v)) : std::nullopt;
}

} // namespace

std::optional<quint64> simJsonU64(const QJsonValue& v)
{
    if (v.isDouble()) {
        // Only whole numbers that an unsigned 64-bit value holds; converting any
        // other double is undefined.
        const double d = v.toDouble();
        // Written as !(d >= 0) so that NaN fails as well. The limit is 2^64 itself:
        // 18446744073709551615 written as a JSON number rounds up to it and is refused, while the
        // same digits as text are read exactly.
        if (!(d >= 0) || d >= 18446744073709551616.0 || d != std::floor(d))
            return std::nullopt;
        return quint64(d);
    }
    if (v.isString()) { // large values may be written as text to stay exact
        bool ok = false;
        // Base 0 lets the prefix choose the base: "0x7B" gives 123, and a leading zero means
        // octal, so "010" gives 8.
        const quint64 value = v.toString().toULongLong(&ok, 0);
        if (ok)
            return value;
    }
    return std::nullopt;
}

QString simDeviceNode(const SimDriveSpec& fixture)
{
    // Without this test a fixture that names no device would get the bare "/dev/".
    return fixture.device.isEmpty() ? QString() : QStringLiteral("/dev/") + fixture.device;
}

bool parseSimDriveSpec(const QJsonObject& document, SimDriveSpec* fixture, QString* error)
{
    SimDriveSpec s;
    s.document = document;
    // Only a JSON number will do. The range check below would let the text "3" through, but
    // toInt() would then read it as 0 and the drive would pass for number 0.
    if (!document.value(QLatin1String("driveNumber")).isDouble()) {
        if (error)
            *error = QStringLiteral("missing \"driveNumber\"");
        return false;
    }
    // Has to come before the conversions below, because toInt() turns a number it cannot hold into
    // 0 and the casts drop high bits. A driveNumber of 64 stops here, as the rule allows 0 to 63.
    if (!checkSimFixtureNumbers(document, error))
        return false;
    s.driveNumber = document.value(QLatin1String("driveNumber")).toInt();
    s.opens = document.value(QLatin1String("opens")).toBool(true);
    s.device = document.value(QLatin1String("device")).toString();

    const QJsonValue descriptorValue = document.value(QLatin1String("descriptor"));
    DriveIdentity& id = s.identity;
    // Without a descriptor object the flag is false and the descriptor's fields keep their
    // defaults.
    id.descriptorAvailable = descriptorValue.isObject();
    if (id.descriptorAvailable) {
        const QJsonObject d = descriptorValue.toObject();
        id.vendorId = d.value(QLatin1String("vendorId")).toString().toLatin1();
        id.productId = d.value(QLatin1String("productId")).toString().toLatin1();
        id.productRevision = d.value(QLatin1String("productRevision")).toString().toLatin1();
        id.serialNumber = d.value(QLatin1String("serialNumber")).toString().toLatin1();
        id.removableMedia = d.value(QLatin1String("removable")).toBool(false);
        const QJsonValue bus = d.value(QLatin1String("busType"));
        // A number is taken as it stands and a text goes through the name table. A missing busType
        // reads as "unknown", which the table has, but an unlisted text fails the whole document.
        const auto busType = bus.isDouble() ? std::optional<quint32>(quint32(bus.toInt()))
                                            : busTypeFromName(bus.toString(QStringLiteral("unknown")));
        if (!busType) {
            if (error)
                *error = QStringLiteral("unknown descriptor busType \"%1\"").arg(bus.toString());
            return false;
        }
        id.storageBusType = *busType;
    }
    // Where the disk sits; behind a USB bridge, its LUN and where the bridge sits.
    id.location = document.value(QLatin1String("location")).toString();
    id.bridgeLun = optionalU32(document, "bridgeLun");
    id.bridgeLocation = document.value(QLatin1String("bridgeLocation")).toString();
    id.lengthBytes = optionalU64(document, "sizeBytes");
    // A missing section reads as an empty object, so both sector sizes end up unset, which differs
    // from a stated 0.
    const QJsonObject alignment = document.value(QLatin1String("alignment")).toObject();
    id.alignmentLogicalSectorSize = optionalU32(alignment, "logical");
    id.alignmentPhysicalSectorSize = optionalU32(alignment, "physical");
    id.geometryBytesPerSector = optionalU32(document, "geometryBytesPerSector");
    const QJsonValue seek = document.value(QLatin1String("seekPenalty"));
    // Assigned only for a real true or false, since toBool() on a missing member would record a
    // definite "no penalty".
    if (seek.isBool())
        id.incursSeekPenalty = seek.toBool();

    const QJsonObject wmi = document.value(QLatin1String("wmi")).toObject();
    // Tests for presence so that 0 degrees counts as a reading. The type text is stored unchecked;
    // SimWmi::query() treats one it does not know as "ushort".
    if (wmi.contains(QLatin1String("temperature"))) {
        s.wmiTemperature = wmi.value(QLatin1String("temperature")).toInt();
        s.wmiTemperatureType = wmi.value(QLatin1String("temperatureType")).toString(QStringLiteral("ushort"));
    }
    *fixture = s;
    return true;
}

bool loadSimDriveFolder(const QString& folder, QList<SimDriveSpec>* specs, QString* error)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        if (error)
            *error = QStringLiteral("Simulated drive folder not found: %1").arg(folder);
        return false;
    }
    // Collected separately because one bad file fails the whole load, and the caller must not be
    // left with half a list.
    QList<SimDriveSpec> result;
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(file.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Cannot read %1: %2").arg(file.fileName(), f.errorString());
            return false;
        }
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &parseError);
        // Refuses valid JSON too when its top level is not an object, such as an array.
        if (!doc.isObject()) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(file.fileName(), parseError.errorString());
            return false;
        }
        SimDriveSpec fixture;
        // Kept apart from the caller's error so that the message can be prefixed with the file
        // name.
        QString specError;
        if (!parseSimDriveSpec(doc.object(), &fixture, &specError)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(file.fileName(), specError);
            return false;
        }
        fixture.fixtureName = file.completeBaseName();
        result.append(fixture);
    }
    // The stable sort leaves drives with equal numbers in file name order. SimStorage::openDrive()
    // takes the first match, so if a.json and b.json both say drive 2, a.json answers.
    std::stable_sort(result.begin(), result.end(),
                     [](const SimDriveSpec& a, const SimDriveSpec& b) { return a.driveNumber < b.driveNumber; });
    *specs = result;
    return true;
}

} // namespace platform
