#include "platform/linux/ata16.h"

#include "platform/bytes.h"

namespace platform::ata16 {

namespace {

constexpr quint8 CheckCondition = 0x02;
constexpr quint16 DriverSense = 0x08;
constexpr quint8 SenseKeyIllegalRequest = 0x05;
constexpr quint8 SenseKeyAbortedCommand = 0x0B;
constexpr quint8 AscInvalidOpcode = 0x20;
constexpr quint8 AscInvalidField = 0x24;
constexpr quint8 AtaReturnDescriptor = 0x09;

// T_DIR (bit 3), BYTE_BLOCK (bit 2), T_LENGTH = 2 (bits 1:0): the transfer
// length is counted in 512-byte blocks in the COUNT field. Non-data commands
// set CK_COND (bit 5) so that the registers come back in the sense data.
quint8 transferByte(DataDirection direction)
{
    switch (direction) {
    case DataDirection::In:
        return 0x08 | 0x04 | 0x02;
    case DataDirection::Out:
        return 0x04 | 0x02;
    case DataDirection::None:
        break;
    }
    return 0x20;
}

quint8 protocolOf(const AtaCommand& command)
{
    switch (command.direction) {
    case DataDirection::In:
        return command.useDma ? ProtocolDma : ProtocolPioIn;
    case DataDirection::Out:
        return command.useDma ? ProtocolDma : ProtocolPioOut;
    case DataDirection::None:
        break;
    }
    return ProtocolNonData;
}

// Commands that exist only in the 48-bit form. The storage stack's request
// may leave out the "previous" registers (a zero high half), but the SATL must
// still be told to send the extended registers (EXTEND), else it may refuse
// the command or pass on a 28-bit task file.
bool isExtendedOnly(quint8 command)
{
    switch (command) {
    case 0x24: case 0x25: case 0x27: case 0x29: // READ SECTOR(S)/DMA/NATIVE MAX/MULTIPLE EXT
    case 0x2F: case 0x47:                       // READ LOG EXT, READ LOG DMA EXT
    case 0x34: case 0x35: case 0x37: case 0x39: // WRITE SECTOR(S)/DMA EXT, SET MAX ADDRESS EXT, WRITE MULTIPLE EXT
    case 0x3F: case 0x57:                       // WRITE LOG EXT, WRITE LOG DMA EXT
    case 0x42:                                  // READ VERIFY SECTOR(S) EXT
        return true;
    default:
        return false;
    }
}

quint8 senseKey(const QByteArray& sense)
{
    const quint8 code = bytes::u8(sense, 0) & 0x7F;
    return code >= 0x72 ? bytes::u8(sense, 1) & 0x0F : bytes::u8(sense, 2) & 0x0F;
}

quint8 additionalSenseCode(const QByteArray& sense)
{
    const quint8 code = bytes::u8(sense, 0) & 0x7F;
    return code >= 0x72 ? bytes::u8(sense, 2) : bytes::u8(sense, 12);
}

} // namespace

std::array<quint8, CdbSize> encodeCdb(const AtaCommand& command)
{
    const AtaTaskFile& t = command.current;
    const AtaTaskFile p = command.previous.value_or(AtaTaskFile{});
    const bool extend = command.previous || isExtendedOnly(t.command);
    return {OperationCode,
            quint8((protocolOf(command) << 1) | (extend ? 1 : 0)),
            transferByte(command.direction),
            p.features, t.features,
            p.sectorCount, t.sectorCount,
            p.lbaLow, t.lbaLow,
            p.lbaMid, t.lbaMid,
            p.lbaHigh, t.lbaHigh,
            t.device, t.command,
            0};
}

std::optional<SenseRegisters> decodeSense(const QByteArray& sense)
{
    const quint8 code = bytes::u8(sense, 0) & 0x7F;
    SenseRegisters r;
    if (code == 0x72 || code == 0x73) {
        const int end = qMin(int(sense.size()), 8 + int(bytes::u8(sense, 7)));
        for (int at = 8; at + 2 <= end; at += 2 + bytes::u8(sense, at + 1)) {
            if (bytes::u8(sense, at) != AtaReturnDescriptor || at + 14 > end)
                continue;
            r.current.features = bytes::u8(sense, at + 3);   // error
            r.current.sectorCount = bytes::u8(sense, at + 5);
            r.current.lbaLow = bytes::u8(sense, at + 7);
            r.current.lbaMid = bytes::u8(sense, at + 9);
            r.current.lbaHigh = bytes::u8(sense, at + 11);
            r.current.device = bytes::u8(sense, at + 12);
            r.current.command = bytes::u8(sense, at + 13);   // status
            if (bytes::u8(sense, at + 2) & 1) {
                AtaTaskFile previous;
                previous.sectorCount = bytes::u8(sense, at + 4);
                previous.lbaLow = bytes::u8(sense, at + 6);
                previous.lbaMid = bytes::u8(sense, at + 8);
                previous.lbaHigh = bytes::u8(sense, at + 10);
                r.previous = previous;
            }
            return r;
        }
        return std::nullopt;
    }
    if ((code == 0x70 || code == 0x71) && sense.size() >= 14) {
        // Fixed format: the registers sit in the INFORMATION and
        // COMMAND-SPECIFIC INFORMATION fields (28-bit part only).
        r.current.features = bytes::u8(sense, 3);
        r.current.command = bytes::u8(sense, 4);
        r.current.device = bytes::u8(sense, 5);
        r.current.sectorCount = bytes::u8(sense, 6);
        r.current.lbaLow = bytes::u8(sense, 9);
        r.current.lbaMid = bytes::u8(sense, 10);
        r.current.lbaHigh = bytes::u8(sense, 11);
        return r;
    }
    return std::nullopt;
}

Completion classify(const AtaCommand& command, quint8 scsiStatus, quint16 hostStatus, quint16 driverStatus,
                    const QByteArray& sense)
{
    Completion c;
    if (hostStatus != 0 || (driverStatus & ~DriverSense) != 0)
        return c;
    const auto registers = decodeSense(sense);
    if (scsiStatus == 0) {
        c.outcome = Outcome::Completed;
        if (registers) {
            c.registers = *registers;
        } else {
            c.registers.current = command.current;
            c.registers.current.features = 0;
            c.registers.current.command = atastatus::Good;
        }
        return c;
    }
    if (scsiStatus != CheckCondition)
        return c;
    // With CK_COND (or after an ATA error) the registers come back as sense data.
    if (registers && registers->current.command != 0) {
        c.outcome = Outcome::Completed;
        c.registers = *registers;
        return c;
    }
    const quint8 key = senseKey(sense);
    const quint8 asc = additionalSenseCode(sense);
    if (key == SenseKeyIllegalRequest && (asc == AscInvalidOpcode || asc == AscInvalidField)) {
        c.outcome = Outcome::NotSupported; // no SAT translation behind this device
        return c;
    }
    if (key == SenseKeyAbortedCommand) {
        c.outcome = Outcome::Completed;
        c.registers.current = command.current;
        c.registers.current.features = atastatus::Abort;
        c.registers.current.command = atastatus::Ready | atastatus::Error;
    }
    return c;
}

} // namespace platform::ata16
