#pragma once

#include "disk/diskinfo.h"

#include <QByteArray>

namespace platform {
class DeviceChannel;
}

// The storage temperature property; true when the disk has a valid
// temperature afterwards (nothing is asked when it already had one).
bool readTemperatureProperty(platform::DeviceChannel& device, DiskInfo& disk);

// The first valid temperature of a STORAGE_TEMPERATURE_DATA_DESCRIPTOR, reading
// only entries inside the returned bytes; -1 when there is none.
int temperatureFromDescriptor(const QByteArray& descriptor);

// Fills an unknown temperature from the attribute rows, then the NVMe sensors.
void fillTemperatureFromAttributes(DiskInfo& disk);
