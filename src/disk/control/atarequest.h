#pragma once

#include "platform/storage/controlcodes.h"
#include "platform/storage/drive.h"

#include <QByteArray>

namespace platform {
class DeviceChannel;
}

// ATA commands in the ATA pass-through layout of the storage stack: a 48-byte
// header (length, flags, transfer length, time-out, data offset, previous and
// current task files) followed by the data buffer of data-in and data-out commands.
namespace atarequest {

constexpr int HeaderSize = platform::ataflags::HeaderSize;
constexpr int CurrentTaskFileOffset = 40;
constexpr int SectorSize = platform::ata::SectorSize;

constexpr quint16 DrdyRequired = platform::ataflags::DrdyRequired;
constexpr quint16 DataIn = platform::ataflags::DataIn;
constexpr quint16 DataOut = platform::ataflags::DataOut;

constexpr quint8 DeviceLba = 0xE0;   // device register with the LBA bit (and the obsolete bits) set

// The request block. dataOut (for DataOut) follows the header; a data-in
// command reserves dataInLength bytes after it.
QByteArray build(quint16 flags, quint32 timeoutSeconds, const platform::AtaTaskFile& current,
                 const QByteArray& dataOut = {}, quint32 dataInLength = 0);

// Registers the drive returned in a reply (status in .command, error in .features).
platform::AtaTaskFile replyTaskFile(const QByteArray& reply);

struct Outcome {
    bool sent = false;        // the request reached the drive
    quint32 error = 0;        // the channel's error number when not sent
    bool rejected = false;    // the drive answered with the ERR bit (command aborted)
    platform::AtaTaskFile registers;
    QByteArray data;          // data-in bytes
};

// Sends one command and reads back its registers (and data for a data-in command).
Outcome send(platform::DeviceChannel& device, quint16 flags, quint32 timeoutSeconds,
             const platform::AtaTaskFile& current, const QByteArray& dataOut = {}, quint32 dataInLength = 0);

} // namespace atarequest
