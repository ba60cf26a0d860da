#pragma once

#include "disk/diskinfo.h"

// Builds DiskInfo records for tests: name only the fields a case depends on,
// everything else keeps the record's "not reported" defaults.
//     DiskInfo d = DiskBuilder(0).model("ST4000").serial("ZFN0").temperature(38);
// Use build() where the type must be DiskInfo itself (QTest data rows).
namespace testsupport {

class DiskBuilder {
public:
    explicit DiskBuilder(int index = 0) { m_disk.index = index; }

    // The device path the scan gives the drive of this index.
    DiskBuilder& devicePath()
    {
        m_disk.devicePath = QStringLiteral("\\\\.\\PhysicalDrive%1").arg(m_disk.index);
        return *this;
    }
    DiskBuilder& deviceNode(const QString& path) { return set(&DiskInfo::deviceNode, path); }
    DiskBuilder& model(const QString& text) { return set(&DiskInfo::model, text); }
    DiskBuilder& serial(const QString& text) { return set(&DiskInfo::serial, text); }
    DiskBuilder& firmware(const QString& text) { return set(&DiskInfo::firmware, text); }
    DiskBuilder& size(quint64 bytes) { return set(&DiskInfo::sizeBytes, bytes); }
    DiskBuilder& bus(int busType) { return set(&DiskInfo::busType, busType); }
    DiskBuilder& media(int mediaType) { return set(&DiskInfo::mediaType, mediaType); }
    DiskBuilder& smart(bool supported, bool enabled)
    {
        m_disk.smartSupported = supported;
        m_disk.smartEnabled = enabled;
        return *this;
    }
    DiskBuilder& temperature(int celsius) { return set(&DiskInfo::temperatureC, celsius); }
    DiskBuilder& powerOnHours(int hours) { return set(&DiskInfo::powerOnHours, hours); }
    DiskBuilder& percentageUsed(int percent) { return set(&DiskInfo::percentageUsed, percent); }
    DiskBuilder& score(int value) { return set(&DiskInfo::healthScore, value); }
    DiskBuilder& level(int healthLevel) { return set(&DiskInfo::healthLevel, healthLevel); }
    DiskBuilder& summary(const QString& text) { return set(&DiskInfo::healthSummary, text); }

    DiskInfo build() const { return m_disk; }
    operator DiskInfo() const { return m_disk; }

private:
    template <typename Field, typename Value>
    DiskBuilder& set(Field DiskInfo::*field, const Value& value)
    {
        m_disk.*field = Field(value);
        return *this;
    }

    DiskInfo m_disk;
};

} // namespace testsupport
