#pragma once

#include "disk/diskinfo.h"
#include "disk/selfteststatus.h"

#include <QByteArray>
#include <QMetaType>

namespace platform {
class DeviceChannel;
}

enum SmartSelfTestMode : qint32 { SmartSelfTestShort = 0, SmartSelfTestExtended = 1, SmartSelfTestAbort = 2 };

// The outcome of one self-test job.
struct SmartSelfTestResult {
    SmartSelfTestMode mode = SmartSelfTestShort;
    SelfTestStatus status;  // the last status read (defaults when none was read)
    bool started = false;   // the drive accepted the start command
    bool cancelled = false; // monitoring stopped because the cancel flag was set
    QString message;        // the job's final message
};

Q_DECLARE_METATYPE(SmartSelfTestMode)
Q_DECLARE_METATYPE(SmartSelfTestResult)

// A drive's built-in self-test: start (short, extended) or abort it, and read
// its current state. ATA drives through the SMART command set, NVMe drives
// through Device Self-test and its log (06h). Texts are translated in the
// context "SmartSelfTest" except the three fixed English ones.
namespace SmartSelfTest {

// "Short self-test", "Extended self-test", "Abort self-test" (translated).
QString jobName(SmartSelfTestMode mode);

// Opens the drive and sends the start (or abort) command of the mode.
bool startTest(const DiskInfo& disk, SmartSelfTestMode mode, QString* error);
// Opens the drive and reads its self-test state; a failure is a status with
// every flag false and the error as its text.
SelfTestStatus queryStatus(const DiskInfo& disk);

bool startAtaSelfTest(platform::DeviceChannel& device, quint8 subcommand, QString* error);
// The 512-byte SMART page whose byte 363 is the live self-test execution status.
bool readAtaSelfTestLog(platform::DeviceChannel& device, QByteArray* page, QString* error);
SelfTestStatus parseAtaSelfTestStatus(const QByteArray& page);
bool startNvmeSelfTest(platform::DeviceChannel& device, quint32 selfTestCode, QString* error);
bool readNvmeSelfTestLog(platform::DeviceChannel& device, QByteArray* page, QString* error);
SelfTestStatus parseNvmeSelfTestStatus(const QByteArray& page);
// The 512 bytes of the self-test log inside the driver's answer to the log query: at
// byte 8 + ProtocolDataOffset, when ProtocolDataLength says 512 came back.
bool extractNvmeSelfTestLog(const QByteArray& answer, QByteArray* page, QString* error);
// A status that only carries a failure text (every flag false, 0 percent).
SelfTestStatus statusWithError(const QString& text);
// The self-test log identifier as the texts show it: "06".
QString selfTestLogIdText();

// The device command blocks, byte for byte.
QByteArray ataDriveCommandBlock(quint8 subcommand);          // SMART_SEND_DRIVE_COMMAND input, 33 bytes
QByteArray ataPassThroughCommandBlock(quint8 subcommand);    // IOCTL_ATA_PASS_THROUGH, 48 bytes
QByteArray ataStatusDriveCommandBlock();                     // SMART_RCV_DRIVE_DATA input, 33 bytes
QByteArray ataStatusPassThroughBlock();                      // IOCTL_ATA_PASS_THROUGH, 560 bytes
QByteArray nvmeSelfTestCommandBlock(quint32 selfTestCode);   // IOCTL_STORAGE_PROTOCOL_COMMAND, 144 bytes
QByteArray nvmeSelfTestLogQuery();                           // IOCTL_STORAGE_QUERY_PROPERTY, 48 bytes

constexpr quint8 AtaSubcommand[3] = {0x01, 0x02, 0x7F};
constexpr quint32 NvmeSelfTestCode[3] = {0x1, 0x2, 0xF};
// The SMART page the status read asks for: READ DATA, whose byte 363 the
// drive updates while a test runs (the self-test log's byte 363 belongs to
// its sixteenth descriptor and stays 0 until sixteen tests are logged).
constexpr quint8 StatusPageFeature = 0xD0;
constexpr quint8 StatusPageLbaLow = 0x00;

} // namespace SmartSelfTest
