#pragma once

#include <QByteArray>

namespace platform {
class DeviceChannel;
}

// Builders and senders of the storage property query shared by the probe and
// the SMART code.
namespace storagequery {

// STORAGE_PROPERTY_QUERY: PropertyId (u32), QueryType (u32), 4 zero bytes.
QByteArray buildPropertyQuery(quint32 propertyId, quint32 queryType = 0);

// Standard query of one property into an output buffer of outputSize bytes.
bool queryProperty(platform::DeviceChannel& device, quint32 propertyId, int outputSize, QByteArray* output);

} // namespace storagequery
