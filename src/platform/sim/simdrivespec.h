#pragma once

#include "platform/storage/drive.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace platform {

// One simulated drive as described by a fixture file (see
// tests/fixtures/drives/README.md for the format). The identity is decoded
// here; the device sections ("ata", "nvme", "sectors", ...) stay as JSON for
// the simulated device logic that answers those commands.
struct SimDriveSpec {
    int driveNumber = -1;
    QString fixtureName;          // file base name, for messages
    bool opens = true;            // false: opening the drive fails (access denied)
    QString device;               // kernel name of the drive ("sda"), empty when the fixture names none
    DriveIdentity identity;
    std::optional<int> wmiTemperature;   // MSFT_StorageReliabilityCounter.Temperature
    QString wmiTemperatureType;          // variant type of that value: "ushort" (default), "uint", "short", "int", "string"
    QJsonObject document;                // the whole fixture
};

// "/dev/<device>", the simulated drive's device file; empty when the fixture names no device.
QString simDeviceNode(const SimDriveSpec& fixture);

// A fixture number: a JSON number, or a text ("123", "0x7B") that keeps 64-bit values exact.
std::optional<quint64> simJsonU64(const QJsonValue& value);

// Decodes one fixture document. False with a message when the document is not a drive.
bool parseSimDriveSpec(const QJsonObject& document, SimDriveSpec* fixture, QString* error);

// Reads every "*.json" drive fixture of a folder, ordered by drive number.
bool loadSimDriveFolder(const QString& folder, QList<SimDriveSpec>* specs, QString* error);

} // namespace platform
