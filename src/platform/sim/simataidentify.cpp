/*
 * Builds the 512-byte IDENTIFY DEVICE page of a simulated drive and answers the command with it.
 * identifyPage combines the fixture's values, fixed words and the drive's live SMART and security
 * state, so a page read after a SMART or security command shows the change. Fixture overrides are
 * applied after the regular words, and the checksum comes last because it covers them all.
 */
#include "platform/bytes.h"
#include "platform/sim/simatacommands.h"
#include "platform/sim/simdrive.h"
#include "platform/storage/controlcodes.h"

#include <QJsonObject>

namespace platform::simata {

namespace {

// ATA strings: blank-padded, two characters per word with the first in the high byte.
void putAtaString(QByteArray& page, int firstWord, int words, const QString& text)
{
    // Text longer than the field is cut and shorter text is padded, so the swap below has a full
    // pair for every word. "ABC" in two words is stored as "BA", a blank and "C".
    const QByteArray padded = text.toLatin1().leftJustified(words * 2, ' ', true);
    for (int i = 0; i < words * 2; i += 2) {
        page[firstWord * 2 + i] = padded[i + 1];
        page[firstWord * 2 + i + 1] = padded[i];
    }
}

void putWord(QByteArray& page, int word, quint16 value) { bytes::put16(page, word * 2, value); }

// Word 106: logical sectors per physical sector as a power of two.
quint16 sectorSizeWord(const DriveIdentity& id)
{
    const quint32 logical = id.alignmentLogicalSectorSize.value_or(512);
    const quint32 physical = id.alignmentPhysicalSectorSize.value_or(logical);
    int exponent = 0;
    // Sectors of 512 and 4096 bytes stop at exponent 3, since 512 << 3 is 4096, and give 0x6003.
    // Equal sizes give 0x4000. The limit of 15 keeps the exponent within its four bits, and a
    // logical size of 0 skips the loop.
    while (logical && (logical << exponent) < physical && exponent < 15)
        ++exponent;
    return quint16(0x4000 | (exponent ? 0x2000 | exponent : 0));
}

} // namespace

// IDENTIFY DEVICE data built from the fixture's "ata.identify" member; "words"
// overrides any word before the integrity word is computed.
QByteArray identifyPage(SimDrive& drive)
{
    const QJsonObject ataSection = drive.ataSection();
    const QJsonObject identify = ataSection.value(QLatin1String("identify")).toObject();
    const QJsonObject smart = ataSection.value(QLatin1String("smart")).toObject();
    const DriveIdentity id = drive.identity();
    // A missing or empty "smart" object means no SMART; a filled one means support unless
    // "supported" is false.
    const bool smartSupported = !smart.isEmpty() && smart.value(QLatin1String("supported")).toBool(true);
    // The fixture's own count wins, otherwise the drive's length is divided into 512-byte sectors,
    // and an unknown length gives 0.
    const quint64 sectors = fixtureNumber(identify, "sectors", id.lengthBytes.value_or(0) / 512);

    QByteArray page(ata::SectorSize, '\0');
    putWord(page, 0, 0x0040);  // fixed device
    putAtaString(page, 10, 10, identify.value(QLatin1String("serial")).toString());
    putAtaString(page, 23, 4, identify.value(QLatin1String("firmware")).toString());
    putAtaString(page, 27, 20, identify.value(QLatin1String("model")).toString());
    putWord(page, 21, quint16(fixtureNumber(identify, "bufferSize")));
    putWord(page, 47, 0x8010);
    putWord(page, 49, 0x2F00); // LBA, DMA, IORDY
    putWord(page, 53, 0x0007);
    // This field holds 28 bits, so larger drives show the cap: 1953525168 sectors read as
    // 268435455 here and in full at word 100.
    bytes::put32(page, 60 * 2, quint32(qMin<quint64>(sectors, 0x0FFFFFFF)));
    putWord(page, 76, quint16(fixtureNumber(identify, "sataSupport")));
    putWord(page, 77, quint16(fixtureNumber(identify, "sataSpeed")));
    putWord(page, 80, 0x07F0); // ATA8-ACS .. ACS-3
    putWord(page, 82, quint16(0x4068 | (smartSupported ? 1 : 0)));
    putWord(page, 83, 0x4400); // 48-bit addressing
    putWord(page, 84, quint16(0x4000 | (smartSupported ? 3 : 0)));
    // Word 82 tells that SMART is supported, this one whether it is switched on now, so SMART
    // DISABLE clears bit 0 here only.
    putWord(page, 85, quint16(0x4068 | (smartSupported && drive.state().smartEnabled ? 1 : 0)));
    putWord(page, 86, 0x0400);
    putWord(page, 87, quint16(0x4000 | (smartSupported ? 3 : 0)));
    bytes::put64(page, 100 * 2, sectors);
    putWord(page, 106, sectorSizeWord(id));
    putWord(page, 217, quint16(fixtureNumber(identify, "rotationRate")));
    putWord(page, 128, securityStatusWord(drive.state().control));
    const QJsonObject words = identify.value(QLatin1String("words")).toObject();
    for (auto it = words.begin(); it != words.end(); ++it) {
        bool ok = false;
        const int word = it.key().toInt(&ok);
        // Keys are decimal word numbers and others are skipped. Word 255 is excluded because the
        // integrity word is written there below.
        if (ok && word >= 0 && word < 255)
            putWord(page, word, quint16(simJsonU64(it.value()).value_or(0)));
    }
    page[510] = char(0xA5); // integrity word: signature, then checksum
    setChecksum(page);
    return page;
}

bool identifyDevice(SimDrive& drive, AtaCommand& command, quint32* error)
{
    if (!expectTransfer(command, DataDirection::In, ata::SectorSize, error))
        return false;
    // Replaces the host's buffer with a page of the same size, as the check above has made sure.
    command.data = identifyPage(drive);
    return completeAta(command);
}

} // namespace platform::simata
