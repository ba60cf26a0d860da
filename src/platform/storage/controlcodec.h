#pragma once

#include <QByteArray>

namespace platform {

struct DriveIdentity;
class Drive;

struct ControlReply {
    bool ok = false;
    QByteArray output;
    quint32 error = 0;
};

// Decodes one control request in the storage stack's wire layout, runs it on
// the drive in typed form and encodes the answer in the same layout. A request
// that is malformed (wrong size, unknown property or code) fails the way a
// drive would, so faults in request building show up in tests.
ControlReply executeControl(Drive& drive, quint32 code, const QByteArray& input, int outputSize);

// Encoders of the identity replies, exposed for byte-exact tests.
QByteArray encodeDeviceDescriptor(const DriveIdentity& identity);
QByteArray encodeAccessAlignmentDescriptor(quint32 logicalSectorSize, quint32 physicalSectorSize);
QByteArray encodeSeekPenaltyDescriptor(bool incursSeekPenalty);
QByteArray encodeDiskGeometry(quint64 lengthBytes, quint32 bytesPerSector);

} // namespace platform
