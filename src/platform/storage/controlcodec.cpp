/*
 * Decodes control requests for a drive and answers them in the byte layouts a caller of the real
 * interface expects. A request first passes the drive's own filter, then goes by its code to a
 * family decoder or is answered here from the drive's identity. Identity answers are built by the
 * encoders as little buffers with fixed offsets, then fitted to the caller's output size. Facts
 * the identity lacks turn into error replies rather than made-up values.
 */
#include "platform/storage/controlcodec.h"

#include "platform/bytes.h"
#include "platform/storage/codecparts.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/drive.h"

namespace platform {

namespace {

constexpr int PropertyQuerySize = 12;   // STORAGE_PROPERTY_QUERY
constexpr int DescriptorHeaderSize = 8; // Version, Size
constexpr int DeviceDescriptorFixedSize = 36;

using codec::failure;
using codec::success;

// Property descriptors: a buffer smaller than the header fails; a larger one
// gets as much of the descriptor as fits (the header tells the full size).
ControlReply descriptorReply(const QByteArray& descriptor, int outputSize)
{
    // For a 12-byte descriptor and room for 8, the caller gets just the header, whose size field
    // still says 12, so it can ask again with a larger buffer.
    if (outputSize < DescriptorHeaderSize)
        return failure(error::InsufficientBuffer);
    return success(descriptor.left(outputSize));
}

// Fixed-size structures fail unless the whole structure fits.
ControlReply fixedReply(const QByteArray& structure, int outputSize)
{
    if (outputSize < structure.size())
        return failure(error::InsufficientBuffer);
    return success(structure);
}

ControlReply queryProperty(Drive& drive, const QByteArray& input, int outputSize)
{
    // Checked before any field is read, so the two reads below stay inside the input.
    if (input.size() < PropertyQuerySize)
        return failure(error::InvalidParameter);
    const quint32 propertyId = bytes::u32(input, 0);
    const quint32 queryType = bytes::u32(input, 4);
    if (queryType != property::StandardQuery && queryType != property::ExistsQuery)
        return failure(error::InvalidParameter);
    // These two properties have their own decoders, which talk to the drive; the ones below need
    // only its identity.
    if (propertyId == property::DeviceProtocolSpecific && queryType == property::StandardQuery)
        return codec::protocolSpecificQuery(drive, input, outputSize);
    if (propertyId == property::DeviceTemperature && queryType == property::StandardQuery)
        return codec::temperatureQuery(drive, outputSize);

    const DriveIdentity id = drive.identity();
    QByteArray descriptor;
    switch (propertyId) {
    case property::Device:
        if (!id.descriptorAvailable)
            return failure(error::NotSupported);
        descriptor = encodeDeviceDescriptor(id);
        break;
    case property::AccessAlignment:
        // Both sizes must be present, as the descriptor carries the pair.
        if (!id.alignmentLogicalSectorSize || !id.alignmentPhysicalSectorSize)
            return failure(error::NotSupported);
        descriptor = encodeAccessAlignmentDescriptor(*id.alignmentLogicalSectorSize,
                                                     *id.alignmentPhysicalSectorSize);
        break;
    case property::SeekPenalty:
        // This tests whether the answer is known, not what it is: a known false still gets a
        // descriptor, with the flag at 0.
        if (!id.incursSeekPenalty)
            return failure(error::NotSupported);
        descriptor = encodeSeekPenaltyDescriptor(*id.incursSeekPenalty);
        break;
    default:
        return failure(error::NotSupported);
    }
    // An exists query is answered after the switch, so a property the drive lacks has already
    // failed. Success carries no data, and the output size does not matter.
    if (queryType == property::ExistsQuery)
        return success({});
    return descriptorReply(descriptor, outputSize);
}

} // namespace

QByteArray encodeDeviceDescriptor(const DriveIdentity& identity)
{
    QByteArray d(DeviceDescriptorFixedSize, '\0');
    // Appends a zero-terminated text and returns where it starts, or 0 for an empty one. With
    // vendor "ATA" and product "X", the offsets are 36 and 40.
    auto appendText = [&d](const QByteArray& text) -> quint32 {
        if (text.isEmpty())
            return 0;
        const quint32 offset = quint32(d.size());
        d.append(text);
        d.append('\0');
        return offset;
    };
    bytes::put32(d, 0, 1);                                 // Version
    bytes::put8(d, 10, identity.removableMedia ? 1 : 0);   // RemovableMedia
    bytes::put32(d, 12, appendText(identity.vendorId));
    bytes::put32(d, 16, appendText(identity.productId));
    bytes::put32(d, 20, appendText(identity.productRevision));
    bytes::put32(d, 24, appendText(identity.serialNumber));
    bytes::put32(d, 28, identity.storageBusType);
    // Written last, because each appended text makes the buffer longer: the "ATA" and "X" example
    // ends at 42 bytes if the other texts are empty.
    bytes::put32(d, 4, quint32(d.size()));                 // Size
    return d;
}

QByteArray encodeAccessAlignmentDescriptor(quint32 logicalSectorSize, quint32 physicalSectorSize)
{
    QByteArray d(28, '\0');
    // Version and Size both hold the structure's full length. Fields not written here stay zero.
    bytes::put32(d, 0, 28);
    bytes::put32(d, 4, 28);
    bytes::put32(d, 8, 64);                 // BytesPerCacheLine
    bytes::put32(d, 16, logicalSectorSize);
    bytes::put32(d, 20, physicalSectorSize);
    return d;
}

QByteArray encodeSeekPenaltyDescriptor(bool incursSeekPenalty)
{
    QByteArray d(12, '\0');
    bytes::put32(d, 0, 12);
    bytes::put32(d, 4, 12);
    bytes::put8(d, 8, incursSeekPenalty ? 1 : 0);
    return d;
}

QByteArray encodeDiskGeometry(quint64 lengthBytes, quint32 bytesPerSector)
{
    // Classic fake geometry: 255 heads, 63 sectors per track.
    constexpr quint32 heads = 255, sectorsPerTrack = 63;
    // The fallback of 512 avoids a division by zero; the sector size field below still gets the
    // value passed in. At 512 bytes a cylinder is 8225280 bytes, so a drive of 1000204886016 bytes
    // has 121601 cylinders, the partial last one being dropped.
    const quint64 perCylinder = quint64(heads) * sectorsPerTrack * (bytesPerSector ? bytesPerSector : 512);
    QByteArray d(24, '\0');
    bytes::put64(d, 0, lengthBytes / perCylinder); // Cylinders
    bytes::put32(d, 8, 12);                        // MediaType: FixedMedia
    bytes::put32(d, 12, heads);
    bytes::put32(d, 16, sectorsPerTrack);
    bytes::put32(d, 20, bytesPerSector);
    return d;
}

ControlReply executeControl(Drive& drive, quint32 code, const QByteArray& input, int outputSize)
{
    // A refused code gets the same error as an unknown one, and the drive is asked before any
    // input is looked at.
    if (!drive.acceptsControl(code))
        return failure(error::InvalidFunction);
    switch (code) {
    case control::AtaPassThrough:
        return codec::ataPassThrough(drive, input, outputSize);
    case control::SmartRcvDriveData:
    case control::SmartRcvDriveDataEx:
    case control::SmartSendDriveCommand:
        return codec::legacySmart(drive, code, input, outputSize);
    case control::StorageProtocolCommand:
        return codec::protocolCommand(drive, input, outputSize);
    case control::StoragePredictFailure:
        return codec::predictFailure(drive, outputSize);
    case control::StorageQueryProperty:
        return queryProperty(drive, input, outputSize);
    case control::DiskGetLengthInfo: {
        const auto length = drive.identity().lengthBytes;
        if (!length)
            return failure(error::InvalidFunction);
        QByteArray out;
        bytes::put64(out, 0, *length);
        return fixedReply(out, outputSize);
    }
    case control::DiskGetDriveGeometry: {
        const DriveIdentity id = drive.identity();
        // Geometry depends on a known sector size only; an unknown length is passed as 0 and gives
        // 0 cylinders.
        if (!id.geometryBytesPerSector)
            return failure(error::InvalidFunction);
        return fixedReply(encodeDiskGeometry(id.lengthBytes.value_or(0), *id.geometryBytesPerSector), outputSize);
    }
    default:
        return failure(error::InvalidFunction);
    }
}

} // namespace platform
