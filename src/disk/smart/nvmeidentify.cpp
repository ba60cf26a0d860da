/*
 * Asks an NVMe drive for its Identify Controller page and turns the reply into controller vendor,
 * transfer mode and warning temperature on the disk record. readNvmeIdentify sends the request
 * through queryNvmeProtocolData, which checks the lengths in the reply and cuts out the payload;
 * parseNvmeIdentify then decodes those bytes without touching the device. When the query fails,
 * the record is left as it was.
 */
#include "disk/smart/nvmehealth.h"

#include "platform/bytes.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/devicechannel.h"

namespace {

constexpr int QueryHeaderSize = 8;
// Serves both as the size of the protocol-specific block and as the data offset, which is counted
// from the start of that block, not of the buffer.
constexpr int ProtocolDataOffset = 40;
constexpr int MinProtocolData = 256;
constexpr quint32 IdentifyLength = 4096;
constexpr quint32 CnsController = 1;
constexpr int KelvinOffset = 273;

} // namespace

QByteArray buildNvmeProtocolQuery(quint32 dataType, quint32 requestValue, quint32 requestSubValue,
                                  quint32 dataLength)
{
    QByteArray query(QueryHeaderSize + ProtocolDataOffset, '\0');
    bytes::put32(query, 0, platform::property::DeviceProtocolSpecific);
    bytes::put32(query, 4, platform::property::StandardQuery);
    bytes::put32(query, 8, platform::protocol::Nvme);
    bytes::put32(query, 12, dataType);
    bytes::put32(query, 16, requestValue);
    bytes::put32(query, 20, requestSubValue);
    bytes::put32(query, 24, ProtocolDataOffset);
    bytes::put32(query, 28, dataLength);
    return query;
}

bool queryNvmeProtocolData(platform::DeviceChannel& device, quint32 dataType, quint32 requestValue,
                           quint32 requestSubValue, quint32 dataLength, QByteArray* data)
{
    const QByteArray query = buildNvmeProtocolQuery(dataType, requestValue, requestSubValue, dataLength);
    QByteArray reply;
    // Room for both headers and the payload: 8 + 40 + 4096 = 4144 bytes for an identify request.
    const int outputSize = QueryHeaderSize + ProtocolDataOffset + int(dataLength);
    if (!device.control(platform::control::StorageQueryProperty, query, outputSize, &reply))
        return false;
    const quint32 returned = bytes::u32(reply, 28);
    // The offset comes from the reply, so the sum is made in 64 bits where it cannot wrap; an
    // offset of 40 puts the data at byte 48. A start at or past the end of the reply is refused
    // below, and *data is written only on success.
    const quint64 start = QueryHeaderSize + quint64(bytes::u32(reply, 24));
    if (returned < quint32(MinProtocolData) || start >= quint64(reply.size()))
        return false;
    *data = reply.mid(int(start), int(qMin<quint64>(returned, quint64(reply.size()) - start)));
    return true;
}

QString pciVendorName(quint16 vendorId)
{
    // An unknown id gives an empty string, which parseNvmeIdentify takes as the cue to show the
    // number instead.
    switch (vendorId) {
    case 0x10EC: return QStringLiteral("Realtek");
    case 0x126F: return QStringLiteral("Silicon Motion");
    case 0x1344: return QStringLiteral("JMicron");
    case 0x144D: return QStringLiteral("Samsung");
    case 0x15B7: return QStringLiteral("Western Digital");
    case 0x1987: return QStringLiteral("Phison");
    case 0x1B4B: return QStringLiteral("Marvell");
    case 0x1BB1: return QStringLiteral("Seagate");
    case 0x1C5C: return QStringLiteral("SK hynix");
    case 0x1CC1: return QStringLiteral("MaxioTech");
    case 0x1E0F: return QStringLiteral("Kioxia");
    case 0x1E83: return QStringLiteral("InnoGrit");
    case 0x8086: return QStringLiteral("Intel");
    case 0xC0A9: return QStringLiteral("Micron");
    default: return QString();
    }
}

void parseNvmeIdentify(const QByteArray& data, DiskInfo& disk)
{
    const auto covered = [&data](int offset, int size) { return data.size() >= offset + size; };
    const quint16 vid = covered(0, 2) ? bytes::u16(data, 0) : 0;
    if (vid != 0) {
        disk.controllerVendor = pciVendorName(vid);
        if (disk.controllerVendor.isEmpty())
            disk.controllerVendor = QStringLiteral("PCI VID 0x%1").arg(vid, 4, 16, QLatin1Char('0')).toUpper();
        disk.transferMode = QStringLiteral("NVMe (PCIe)");
    }

    if (covered(266, 2)) {
        const quint16 wctemp = bytes::u16(data, 266);
        // The field is in kelvin; 0 and 65535 are passed over and leave the threshold as it was. A
        // value of 343 becomes 343 - 273 = 70 degrees.
        if (wctemp >= 1 && wctemp <= 65534)
            disk.temperatureThresholdC = int(wctemp) - KelvinOffset;
    }
    // The IEEE OUI is stored least significant byte first (byte 73); it is
    // written most significant first, as the IEEE assigns it.
    if (covered(73, 3)) {
        const quint8 oui[3] = {quint8(data.at(75)), quint8(data.at(74)), quint8(data.at(73))};
        // An all-zero OUI is skipped. The suffix goes only onto a vendor text assigned earlier in
        // this same call, so parsing twice does not add it twice. Bytes 11 22 33 from offset 73 on
        // give 33-22-11.
        if ((oui[0] || oui[1] || oui[2]) && vid != 0 && !disk.controllerVendor.isEmpty()) {
            const auto hex = [](quint8 b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); };
            disk.controllerVendor += QStringLiteral(" (OUI %1)")
                                         .arg(QStringLiteral("%1-%2-%3").arg(hex(oui[0]), hex(oui[1]), hex(oui[2])));
        }
    }
}

void readNvmeIdentify(platform::DeviceChannel& device, DiskInfo& disk)
{
    QByteArray data;
    if (queryNvmeProtocolData(device, platform::protocol::NvmeIdentify, CnsController, 0, IdentifyLength, &data))
        parseNvmeIdentify(data, disk);
}
