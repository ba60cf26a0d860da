#pragma once

#include "platform/storage/drive.h"

#include <QByteArray>
#include <array>

// ATA commands as SCSI ATA PASS-THROUGH(16) command blocks (SAT), for SG_IO.
// Pure functions: encoding of the command block and decoding of the sense
// data that carries the ATA registers back.
namespace platform::ata16 {

constexpr quint8 OperationCode = 0x85;
constexpr int CdbSize = 16;

// Protocol field values.
constexpr quint8 ProtocolNonData = 3;
constexpr quint8 ProtocolPioIn = 4;
constexpr quint8 ProtocolPioOut = 5;
constexpr quint8 ProtocolDma = 6;

std::array<quint8, CdbSize> encodeCdb(const AtaCommand& command);

// The ATA registers of a completed command from sense data in descriptor
// format (ATA Status Return descriptor) or fixed format; nullopt when the
// sense data carry none.
struct SenseRegisters {
    AtaTaskFile current;
    std::optional<AtaTaskFile> previous;
};
std::optional<SenseRegisters> decodeSense(const QByteArray& sense);

// What became of one SG_IO exchange.
enum class Outcome { Completed, NotDelivered, NotSupported };
struct Completion {
    Outcome outcome = Outcome::NotDelivered;
    SenseRegisters registers; // valid when Completed
};

// Classifies the SCSI status, host and driver status and sense data of an
// exchange for the command that was sent.
Completion classify(const AtaCommand& command, quint8 scsiStatus, quint16 hostStatus, quint16 driverStatus,
                    const QByteArray& sense);

} // namespace platform::ata16
