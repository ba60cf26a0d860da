/*
 * Packs a property id and a query type into a 12-byte request and sends it over a device channel.
 */
#include "disk/storagequery.h"

#include "platform/bytes.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/devicechannel.h"

namespace storagequery {

QByteArray buildPropertyQuery(quint32 propertyId, quint32 queryType)
{
    // The zero fill supplies the last 4 bytes, which neither put32 writes.
    QByteArray query(12, '\0');
    bytes::put32(query, 0, propertyId);
    bytes::put32(query, 4, queryType);
    return query;
}

bool queryProperty(platform::DeviceChannel& device, quint32 propertyId, int outputSize, QByteArray* output)
{
    return device.control(platform::control::StorageQueryProperty, buildPropertyQuery(propertyId), outputSize, output);
}

} // namespace storagequery
