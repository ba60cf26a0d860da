/*
 * Pins the byte layout of the request blocks that the jobs send to a drive and follows them
 * through executeControl to the typed command that arrives there. The block builders are compared
 * with hex strings; RecordingDrive then stands at the far end, keeps the command it receives and
 * plays back a fixed answer. A block that is malformed or not supported must be refused before the
 * drive sees anything. Layout and decoding tests lean on the same offsets, so a change to a block
 * usually touches both.
 */
#include "disk/farm/farmlog.h"
#include "disk/selftest/smartselftest.h"
#include "platform/bytes.h"
#include "platform/errorcodes.h"
#include "platform/linux/ata16.h"
#include "platform/storage/controlcodec.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/drive.h"
#include "support/testregistry.h"

using namespace platform;

namespace {

// Takes the typed command the request decoder hands to a drive.
class RecordingDrive : public Drive {
public:
    DriveIdentity identity() const override { return {}; }
    bool executeAta(AtaCommand& command, quint32*) override
    {
        // The copy is taken before the result is filled in, so a test sees the command as the
        // decoder built it.
        ata = command;
        // Echoes the registers back as a successful completion. In a result the features register
        // reads as the error and the command register as the status, which is why these two are
        // replaced.
        command.result = command.current;
        command.result.features = 0;
        command.result.command = atastatus::Good;
        return true;
    }
    bool executeNvmeAdmin(NvmeAdminCommand& command, quint32*) override
    {
        nvme = command;
        // The status is the drive's own verdict and can be an error while the method still returns
        // true, which says only that the command was delivered.
        command.status = nvmeStatus;
        // A recognisable number that the test looks for in the reply.
        command.completionDw0 = 0x12345678;
        return true;
    }
    // Empty until a command arrives, so the optional itself tells whether the drive was reached.
    std::optional<AtaCommand> ata;
    std::optional<NvmeAdminCommand> nvme;
    quint16 nvmeStatus = 0;
};

// Takes a number of bytes and gives two hex digits for each.
QByteArray zeros(int count) { return QByteArray(count * 2, '0'); }

} // namespace

class JobRequestsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void farmSectorRequest()
    {
        const QByteArray request = farm::readLogSectorRequest(5);
        // A header of 48 bytes followed by room for one sector of 512 bytes.
        QCOMPARE(request.size(), 560);
        // Numbers are little-endian: "3000" is the header length 48 and "00020000" the transfer
        // length 512. The registers come last: count 01, log address a6, sector 05, device 40 and
        // the command 2f.
        QCOMPARE(request.left(48).toHex(), QByteArray("3000" "0300" "00000000" "00020000" "14000000") + zeros(8)
                                               + "3000000000000000" + zeros(8) + "0001a6050040" "2f00");
        QCOMPARE(request.mid(48), QByteArray(512, '\0'));
    }

    // READ LOG EXT exists only as a 48-bit command: although the request
    // carries no 48-bit flag, the SAT command block must set EXTEND.
    void farmSectorAsSatCommand()
    {
        RecordingDrive drive;
        const QByteArray request = farm::readLogSectorRequest(5);
        const ControlReply reply = executeControl(drive, control::AtaPassThrough, request, int(request.size()));
        QVERIFY(reply.ok);
        QVERIFY(drive.ata && !drive.ata->previous);
        QCOMPARE(drive.ata->direction, DataDirection::In);
        QCOMPARE(drive.ata->data.size(), 512);
        const auto cdb = ata16::encodeCdb(*drive.ata);
        // The second byte, 09, is the protocol 4 (PIO data in) shifted left by one, plus 1 for
        // EXTEND. The upper halves of the registers are sent as zeros, since the request has no
        // previous set.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(cdb.data()), int(cdb.size())).toHex(' ').toUpper(),
                 QByteArray("85 09 0E 00 00 00 01 00 A6 00 05 00 00 40 2F 00"));
    }

    void selfTestBlocks_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QByteArray>("hex");
        using namespace SmartSelfTest;
        // The kind of test travels in the third register byte: 01 for short, 02 for extended, 7f
        // for abort. The bytes 4f and c2 beside it are the fixed SMART key.
        QTest::newRow("1: short, drive command") << ataDriveCommandBlock(0x01) << QByteArray("00020000d401014fc200b00000") + zeros(20);
        QTest::newRow("1: abort, drive command") << ataDriveCommandBlock(0x7F) << QByteArray("00020000d4017f4fc200b00000") + zeros(20);
        QTest::newRow("2: extended, pass-through")
            << ataPassThroughCommandBlock(0x02) << QByteArray("3000" "0100" "00000000" "00000000" "1e000000") + zeros(24) + "d401024fc200b000";
        QTest::newRow("3: status, drive command") << ataStatusDriveCommandBlock() << QByteArray("00020000d001004fc200b00000") + zeros(20);
        QTest::newRow("4: status, pass-through")
            << ataStatusPassThroughBlock()
            << QByteArray("3000" "0200" "00000000" "00020000" "0a000000") + zeros(8) + "3000000000000000" + zeros(8)
                   + "d001004fc200b000" + zeros(512);
        // The block is 80 bytes of header plus the 64-byte command. The command starts with opcode
        // 14 at byte 80, has the namespace at 84 and the kind of test at 120.
        QTest::newRow("5: NVMe short")
            << nvmeSelfTestCommandBlock(0x1)
            << QByteArray("01000000" "54000000" "03000000" "00000080") + zeros(8) + "40000000" + zeros(12) + "3c000000"
                   + zeros(12) + "01000000" + zeros(20) + "14000000" "ffffffff" + zeros(32) + "01000000" + zeros(20);
        QTest::newRow("6: NVMe self-test log")
            << nvmeSelfTestLogQuery()
            << QByteArray("32000000" "00000000" "03000000" "02000000" "06000000" "ffffffff" "28000000" "00020000") + zeros(16);
    }
    void selfTestBlocks()
    {
        QFETCH(QByteArray, block);
        QTEST(block.toHex(), "hex");
    }

    // IOCTL_STORAGE_PROTOCOL_COMMAND reaches the drive as NVMe Device Self-test
    // (14h); the drive's own verdict comes back in ReturnStatus and ErrorCode.
    void protocolCommandDecoding()
    {
        RecordingDrive drive;
        const QByteArray block = SmartSelfTest::nvmeSelfTestCommandBlock(0x2);
        // The output size is that of the block, 80 + 64 = 144, because the reply is the same
        // structure with its result fields filled in.
        ControlReply reply = executeControl(drive, control::StorageProtocolCommand, block, 144);
        QVERIFY(reply.ok);
        QVERIFY(drive.nvme);
        QCOMPARE(drive.nvme->opcode, quint8(0x14));
        QCOMPARE(drive.nvme->nsid, quint32(0xFFFFFFFF));
        QCOMPARE(drive.nvme->cdw10, quint32(0x2));
        QCOMPARE(drive.nvme->direction, DataDirection::None);
        QCOMPARE(drive.nvme->timeoutSeconds, quint32(60));
        QCOMPARE(bytes::u32(reply.output, 16), quint32(1));          // ReturnStatus: success
        QCOMPARE(bytes::u32(reply.output, 64), quint32(0x12345678)); // FixedProtocolReturnData

        drive.nvmeStatus = nvmeadmin::InvalidOpcode;
        reply = executeControl(drive, control::StorageProtocolCommand, block, 144);
        // A command the drive rejects is still a request that was carried out, so ok stays true
        // and the failure appears only inside the block.
        QVERIFY(reply.ok);
        QCOMPARE(bytes::u32(reply.output, 16), quint32(2));          // error
        QCOMPARE(bytes::u32(reply.output, 20), quint32(nvmeadmin::InvalidOpcode));
    }

    void malformedProtocolCommands_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<quint32>("value");
        QTest::addColumn<int>("outputSize");
        QTest::addColumn<quint32>("error");
        // Each row overwrites one 32-bit field of a valid block, so the error can be traced to
        // that field. Offset 24, for example, normally holds 64 and gets 32.
        QTest::newRow("version 2") << 0 << 2u << 144 << error::InvalidParameter;
        QTest::newRow("command length 32") << 24 << 32u << 144 << error::InvalidParameter;
        QTest::newRow("SCSI protocol") << 8 << 1u << 144 << error::NotSupported;
        QTest::newRow("NVM command set") << 56 << 2u << 144 << error::NotSupported;
        QTest::newRow("data to the device") << 32 << 512u << 144 << error::NotSupported;
        // Version 1 is what the block already holds, so nothing changes in it and the output size
        // alone is at fault.
        QTest::newRow("output too small") << 0 << 1u << 100 << error::InsufficientBuffer;
        // Compared as an unsigned number, -1 would pass for a huge buffer; it has to count as too
        // small.
        QTest::newRow("negative output size") << 0 << 1u << -1 << error::InsufficientBuffer;
    }
    void malformedProtocolCommands()
    {
        QFETCH(int, offset);
        QFETCH(quint32, value);
        QFETCH(int, outputSize);
        RecordingDrive drive;
        QByteArray block = SmartSelfTest::nvmeSelfTestCommandBlock(0x1);
        bytes::put32(block, offset, value);
        const ControlReply reply = executeControl(drive, control::StorageProtocolCommand, block, outputSize);
        QVERIFY(!reply.ok);
        QTEST(reply.error, "error");
        // Refusing is not enough: the command must not have been sent before the error was found.
        QVERIFY(!drive.nvme);
    }
};

KESTROVA_TEST_CLASS(JobRequestsTest)
#include "test_jobrequests.moc"
