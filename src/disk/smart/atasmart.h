#pragma once

#include "disk/diskinfo.h"

#include <QByteArray>
#include <QHash>
#include <optional>

namespace platform {
class DeviceChannel;
}

// Reading and decoding of the ATA SMART attribute and threshold pages.

// Attribute id -> threshold byte, from the threshold page of the same drive.
using SmartThresholds = QHash<int, int>;

// SMART READ DATA and READ THRESHOLDS feature bytes.
constexpr quint8 SmartFeatureReadData = 0xD0;
constexpr quint8 SmartFeatureReadThresholds = 0xD1;

// Thresholds, data page, enable-and-retry and the predict-failure fallback;
// sets smartSupported/smartEnabled, appends rows and fills the counters.
void readAtaSmart(platform::DeviceChannel& device, DiskInfo& disk);

// One 512-byte page by the first road that yields a plausible page: legacy
// SMART receive, its _EX form, then ATA pass-through.
bool readSmartPage(platform::DeviceChannel& device, quint8 feature, QByteArray& page);
bool readSmartPageLegacy(platform::DeviceChannel& device, quint8 feature, quint32 controlCode, QByteArray& page);

// At least 362 bytes and at least 3 of the 30 attribute slots in use.
bool isPlausibleSmartPage(const QByteArray& page);

// Threshold bytes of a threshold page by attribute id.
SmartThresholds parseSmartThresholds(const QByteArray& page);

// Rows of a data page (slot order) plus the well-known counters.
void parseSmartAttributes(const QByteArray& page, const SmartThresholds& thresholds, DiskInfo& disk);

// "OK", "Warning" or "Critical" for one row.
QString smartAttributeStatus(int id, quint64 raw, int current, int threshold);

// Fixed English name of an attribute id; "Attribute %1" for unknown ids.
QString smartAttributeName(int id);

// Temperature in a 190/194 raw value: raw byte 0, raw byte 1, then bits 0-15,
// the first within 1..120 °C.
std::optional<int> temperatureFromRaw(quint64 raw);
