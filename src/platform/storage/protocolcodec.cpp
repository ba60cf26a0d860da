/*
 * Answers two property queries by translating them into typed drive calls and laying the results
 * out as descriptors. A protocol-specific query is checked, turned into an NVMe admin command by
 * nvmeCommandFor, run, and then copied behind an echo of its request. The size of the command's
 * data buffer fixes the reply size, so room is checked before the drive is touched. The
 * temperature query instead builds its whole descriptor first and cuts it to the caller's buffer.
 */
#include "platform/bytes.h"
#include "platform/storage/codecparts.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/drive.h"

namespace platform::codec {

namespace {

constexpr int QueryHeaderSize = 8;           // PropertyId, QueryType
constexpr int ProtocolRequestSize = QueryHeaderSize + int(protocol::SpecificDataSize);
constexpr int ProtocolDescriptorSize = 48;   // STORAGE_PROTOCOL_DATA_DESCRIPTOR
constexpr int IdentifyDataSize = 4096;
constexpr int TemperatureHeaderSize = 24;    // STORAGE_TEMPERATURE_DATA_DESCRIPTOR up to its entries
constexpr int TemperatureEntrySize = 16;     // STORAGE_TEMPERATURE_INFO
constexpr int TemperatureDescriptorVersion = 40;

// Offsets inside STORAGE_PROTOCOL_SPECIFIC_DATA.
constexpr int ProtocolTypeAt = 0, DataTypeAt = 4, RequestValueAt = 8, RequestSubValueAt = 12;
constexpr int DataOffsetAt = 16, DataLengthAt = 20, FixedReturnAt = 24;

// Takes only the protocol-specific part, without the query header, and returns nullopt for a
// request it can't express. The size of command.data is the transfer length the caller relies on.
std::optional<NvmeAdminCommand> nvmeCommandFor(const QByteArray& specific)
{
    const quint32 dataType = bytes::u32(specific, DataTypeAt);
    const quint32 value = bytes::u32(specific, RequestValueAt);
    const quint32 subValue = bytes::u32(specific, RequestSubValueAt);
    const quint32 length = bytes::u32(specific, DataLengthAt);
    NvmeAdminCommand command;
    command.direction = DataDirection::In;
    switch (dataType) {
    case protocol::NvmeIdentify:
        // A longer request is accepted, but the transfer stays at 4096 bytes and the reply reports
        // that length.
        if (length < quint32(IdentifyDataSize) || value > 0xFF)
            return std::nullopt;
        command.opcode = nvmeadmin::Identify;
        command.nsid = subValue;
        command.cdw10 = value; // CNS
        command.data = QByteArray(IdentifyDataSize, '\0');
        return command;
    case protocol::NvmeLogPage: {
        // The length must be whole dwords, since the command counts in them. At the cap of 0x40000
        // bytes the zero-based count is 0xFFFF, which still fits NUMDL and leaves NUMDU 0.
        if (length == 0 || length % 4 != 0 || length > 0x40000 || value > 0xFF)
            return std::nullopt;
        const quint32 dwords = length / 4 - 1;
        command.opcode = nvmeadmin::GetLogPage;
        command.nsid = subValue; // the namespace; FFFFFFFFh (or 0) for controller-wide logs
        command.cdw10 = ((dwords & 0xFFFF) << 16) | value; // NUMDL, LID
        command.cdw11 = dwords >> 16;                      // NUMDU
        command.data = QByteArray(int(length), '\0');
        return command;
    }
    case protocol::NvmeFeature:
        if (value > 0xFF || length > 0x40000)
            return std::nullopt;
        command.opcode = nvmeadmin::GetFeatures;
        command.cdw10 = value;   // FID, current value
        command.cdw11 = subValue;
        // A feature whose value fits completion dword 0 needs no buffer, so length 0 is valid
        // here, unlike for a log page.
        command.direction = length ? DataDirection::In : DataDirection::None;
        command.data = QByteArray(int(length), '\0');
        return command;
    default:
        return std::nullopt;
    }
}

} // namespace

// STORAGE_PROPERTY_QUERY with a STORAGE_PROTOCOL_SPECIFIC_DATA in its
// additional parameters; the answer is a STORAGE_PROTOCOL_DATA_DESCRIPTOR
// whose data start ProtocolDataOffset bytes after the protocol-specific data.
ControlReply protocolSpecificQuery(Drive& drive, const QByteArray& input, int outputSize)
{
    if (input.size() < ProtocolRequestSize)
        return failure(error::InvalidParameter);
    const QByteArray specific = input.mid(QueryHeaderSize, int(protocol::SpecificDataSize));
    if (bytes::u32(specific, ProtocolTypeAt) != protocol::Nvme)
        return failure(error::NotSupported);
    const quint32 dataOffset = bytes::u32(specific, DataOffsetAt);
    const auto command = nvmeCommandFor(specific);
    // The offset counts from the start of the specific data, so at least 40 keeps the payload
    // clear of the echoed request. The upper bound, with the length caps, keeps the size sum
    // within int.
    if (!command || dataOffset < protocol::SpecificDataSize || dataOffset > 0x10000)
        return failure(error::InvalidParameter);
    NvmeAdminCommand nvme = *command;
    const int dataLength = int(nvme.data.size());
    // A 512-byte log at offset 40 needs 8 + 40 + 512 = 560 bytes.
    const int replySize = QueryHeaderSize + int(dataOffset) + dataLength;
    if (outputSize < qMax(ProtocolDescriptorSize, replySize))
        return failure(error::InsufficientBuffer);

    quint32 errorCode = error::Success;
    if (!drive.executeNvmeAdmin(nvme, &errorCode))
        return failure(errorCode ? errorCode : error::IoDevice);
    // This reply has no field for the NVMe status, so a command the drive rejects fails the whole
    // request.
    if (nvme.status != 0)
        return failure(error::IoDevice);

    QByteArray reply(qMax(ProtocolDescriptorSize, replySize), '\0');
    bytes::put32(reply, 0, ProtocolDescriptorSize); // Version
    bytes::put32(reply, 4, ProtocolDescriptorSize); // Size
    // Echoes the request first; the two writes below then replace its length and return value with
    // the actual ones.
    reply.replace(QueryHeaderSize, specific.size(), specific);
    bytes::put32(reply, QueryHeaderSize + DataLengthAt, quint32(dataLength));
    bytes::put32(reply, QueryHeaderSize + FixedReturnAt, nvme.completionDw0);
    // Padding or cutting to dataLength keeps the reply at its computed size, whatever size the
    // drive left the buffer.
    if (dataLength > 0)
        reply.replace(QueryHeaderSize + int(dataOffset), dataLength, nvme.data.leftJustified(dataLength, '\0', true));
    return success(reply);
}

// STORAGE_TEMPERATURE_DATA_DESCRIPTOR with one 16-byte entry per sensor.
ControlReply temperatureQuery(Drive& drive, int outputSize)
{
    TemperatureReport report;
    quint32 errorCode = error::Success;
    if (!drive.readTemperatures(&report, &errorCode))
        return failure(errorCode ? errorCode : error::NotSupported);
    // Two readings give 24 + 2 * 16 = 56 bytes.
    QByteArray d(TemperatureHeaderSize + TemperatureEntrySize * int(report.readings.size()), '\0');
    bytes::put32(d, 0, TemperatureDescriptorVersion);
    bytes::put32(d, 4, quint32(d.size()));
    bytes::put16(d, 8, quint16(report.criticalCelsius));
    bytes::put16(d, 10, quint16(report.warningCelsius));
    bytes::put16(d, 12, quint16(report.readings.size()));
    for (int i = 0; i < report.readings.size(); ++i) {
        const int at = TemperatureHeaderSize + TemperatureEntrySize * i;
        const TemperatureReading& r = report.readings[i];
        bytes::put16(d, at, quint16(i));
        bytes::put16(d, at + 2, quint16(r.celsius));
        bytes::put16(d, at + 4, quint16(r.overThreshold));
        bytes::put16(d, at + 6, quint16(r.underThreshold));
    }
    // Eight bytes hold Version and Size. Size keeps the full length even when the reply is cut, so
    // a caller can learn how much room to provide.
    if (outputSize < 8)
        return failure(error::InsufficientBuffer);
    return success(d.left(outputSize));
}

} // namespace platform::codec
