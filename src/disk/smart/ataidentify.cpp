#include "disk/smart/ataidentify.h"

#include "disk/smart/atapassthrough.h"
#include "platform/bytes.h"
#include "platform/storage/controlcodes.h"

namespace {

constexpr int IdentifySize = 512;
constexpr quint32 IdentifyTimeoutSeconds = 10;

quint16 word(const QByteArray& identify, int n) { return bytes::u16(identify, 2 * n); }

} // namespace

void applyNominalRotationRate(quint16 rate, DiskInfo& disk)
{
    if (rate == 1) {
        disk.rotationRpm = 0;
        if (disk.mediaType == MediaUnknown)
            disk.mediaType = MediaSsd;
    } else if (rate >= 1024 && rate <= 65519) {
        disk.rotationRpm = rate;
        if (disk.mediaType == MediaUnknown)
            disk.mediaType = MediaHdd;
    }
}

void parseAtaIdentify(const QByteArray& identify, DiskInfo& disk)
{
    if (word(identify, 0) == 0xFFFF && word(identify, 1) == 0xFFFF)
        return;

    applyNominalRotationRate(word(identify, 217), disk);
    // The bridge's serial is shared by every disk behind it and stays with the bay; the
    // disk's own goes where the disk goes. Every LUN takes its own when it can be read;
    // a bridge that reported the disk's own serial has none of its own to keep.
    if (disk.bridgeLun >= 0) {
        const QString serial = QString::fromLatin1(bytes::ataString(identify, 10, 10));
        if (!serial.isEmpty()) {
            if (serial == disk.bridgeSerial.trimmed())
                disk.bridgeSerial.clear();
            disk.serial = serial;
        }
    }

    const quint16 buffer = word(identify, 21);
    if (buffer >= 1 && buffer <= 65534)
        disk.cacheSizeSectors = buffer;

    const int supported = (word(identify, 76) >> 1) & 0x3;
    const int speedCode = (word(identify, 77) >> 1) & 0x7;
    if (supported == 0 && speedCode == 0)
        return;
    struct Link { const char* name; int rate; };
    static const Link links[] = {{"SATA 1.0", 1}, {"SATA 2.0", 3}, {"SATA 3.0", 6}};
    if (speedCode >= 1 && speedCode <= 3) {
        const Link& link = links[speedCode - 1];
        disk.transferMode = QStringLiteral("%1 @ %2.0 Gb/s").arg(QLatin1String(link.name)).arg(link.rate);
    }
}

void ataIdentify(platform::DeviceChannel& device, DiskInfo& disk)
{
    platform::AtaTaskFile taskFile;
    taskFile.sectorCount = 0x01;
    taskFile.device = 0xE0;
    taskFile.command = platform::ata::IdentifyDevice;
    const QByteArray request = atapassthrough::buildRequest(
        taskFile, platform::ataflags::DrdyRequired | platform::ataflags::DataIn, IdentifySize, IdentifyTimeoutSeconds);
    QByteArray reply;
    if (atapassthrough::send(device, request, &reply))
        parseAtaIdentify(reply.mid(atapassthrough::HeaderSize, IdentifySize), disk);
}
