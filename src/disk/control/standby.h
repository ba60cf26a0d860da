#pragma once

#include <QByteArray>
#include <QString>

// ATA STANDBY IMMEDIATE: spins a hard disk down at once.
constexpr quint8 AtaStandbyImmediate = 0xE0;

// The 48-byte pass-through block (no data, DRDY required, 10 s time-out).
QByteArray standbyImmediatePassThroughRequest();
// The 33-byte legacy drive-command block used when the pass-through fails.
QByteArray standbyImmediateDriveCommandRequest();
constexpr int DriveCommandReplySize = 17;

// Sends STANDBY IMMEDIATE to the drive at devicePath ("\\.\PhysicalDrive%1").
// A drive that aborts the command counts as a failure like a failed request.
bool standbyImmediate(const QString& devicePath, QString* error);
