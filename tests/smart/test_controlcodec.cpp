/*
 * Checks that raw Windows storage control requests become typed ATA and NVMe commands and that the
 * replies have the byte layout a caller expects. The helpers build request buffers field by field,
 * the tests hand them to executeControl, and a recording drive keeps the typed commands and gives
 * fixed answers, so both directions can be compared. Further tests use SimDrive, set up from JSON,
 * to pin down what a simulated drive answers or refuses. Each test builds its own drives, so no
 * state passes between tests.
 */
#include "platform/bytes.h"
#include "platform/errorcodes.h"
#include "platform/sim/simatacommands.h"
#include "platform/sim/simdrive.h"
#include "platform/storage/controlcodec.h"
#include "platform/storage/controlcodes.h"
#include "support/simdrives.h"
#include "support/testregistry.h"

using namespace platform;

namespace {

// Records the typed commands the decoder produces and answers them.
class RecordingDrive : public Drive {
public:
    // Holds copies taken before any answer is filled in, so a test sees the registers and data the
    // decoder made, not the drive's reply.
    QList<AtaCommand> ata;
    QList<NvmeAdminCommand> nvme;
    // Decides which command family a predict-failure request turns into; a test changes it between
    // calls to reach the NVMe path.
    quint32 busType = storagebus::Sata;
    DriveIdentity identity() const override
    {
        DriveIdentity id;
        id.storageBusType = busType;
        return id;
    }
    bool executeAta(AtaCommand& command, quint32*) override
    {
        ata.append(command);
        // Starting from the request's registers means count, LBA low and device come back as sent.
        // D0 01 01 4F C2 A0 B0 is answered with 00 01 01 F4 2C A0 50.
        command.result = command.current;
        command.result.features = 0; // error register
        command.result.command = atastatus::Good;
        command.result.lbaMid = 0xF4; // RETURN STATUS: threshold exceeded
        command.result.lbaHigh = 0x2C;
        // High-order registers are answered just for 48-bit requests. Four different values, 12h
        // to 78h, make a swapped register show.
        if (command.previous)
            command.resultPrevious = AtaTaskFile{0, 0x12, 0x34, 0x56, 0x78, 0, 0, 0};
        if (command.direction == DataDirection::In)
            command.data.fill('\x5A');
        return true;
    }
    bool executeNvmeAdmin(NvmeAdminCommand& command, quint32*) override
    {
        nvme.append(command);
        // The 01h fill makes byte 0 of a health log non-zero, which the predict-failure test
        // needs; ABCDh is there to be found again in the reply.
        command.data.fill('\x01');
        command.completionDw0 = 0xABCD;
        return true;
    }
};

// Lays out the 48-byte pass-through header: header length at 0, flags at 2, data length at 8,
// timeout at 12, data offset at 24, previous registers at 32, current ones at 40. The payload area
// follows, so the default dataOffset of 48 points right behind the header. Register strings must
// not exceed 8 bytes, or they would run into what follows them.
QByteArray passThrough(quint16 flags, quint32 length, const QByteArray& current, const QByteArray& previous = {},
                       quint64 dataOffset = 48)
{
    QByteArray b(48 + int(length), '\0');
    bytes::put16(b, 0, 48);
    bytes::put16(b, 2, flags);
    bytes::put32(b, 8, length);
    bytes::put32(b, 12, 15);
    bytes::put64(b, 24, length ? dataOffset : 0);
    // replace takes out as many bytes as it puts in, so the buffer keeps its size; an empty
    // previous changes nothing.
    b.replace(32, previous.size(), previous);
    b.replace(40, current.size(), current);
    return b;
}

// Lays out the older SMART request: buffer size at 0, eight register bytes at 4, the rest zero. It
// has no direction flag, so the direction must follow from the registers and the control code.
QByteArray legacy(const QByteArray& registers, quint32 bufferSize = 512)
{
    QByteArray b(33, '\0');
    bytes::put32(b, 0, bufferSize);
    b.replace(4, registers.size(), registers);
    return b;
}

// Lays out an NVMe query: the property at 0, then from byte 8 a 40-byte protocol block. The data
// offset counts from the start of that block, so the default 40 means byte 48 of the reply, and
// 512 data bytes need 8 + 40 + 512 = 560 bytes of output.
QByteArray protocolQuery(quint32 dataType, quint32 value, quint32 subValue, quint32 length, quint32 offset = 40)
{
    QByteArray q(48, '\0');
    bytes::put32(q, 0, 50);
    bytes::put32(q, 8, 3);
    bytes::put32(q, 12, dataType);
    bytes::put32(q, 16, value);
    bytes::put32(q, 20, subValue);
    bytes::put32(q, 24, offset);
    bytes::put32(q, 28, length);
    return q;
}

} // namespace

// Qt Test runs the private slots as tests and fills the table in malformedRequests_data before it
// runs malformedRequests once per row.
class ControlCodecTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void passThroughDataIn()
    {
        RecordingDrive drive;
        // In flags 03h the bit 02h asks for data-in. The register bytes are features, count, LBA
        // low, mid, high, device, command and a reserved one.
        const QByteArray request = passThrough(0x03, 512, QByteArray::fromHex("d001014fc2a0b000"));
        const ControlReply reply = executeControl(drive, control::AtaPassThrough, request, 560);
        QVERIFY(reply.ok);
        QCOMPARE(drive.ata.size(), 1);
        const AtaCommand& c = drive.ata.first();
        QCOMPARE(c.current, (AtaTaskFile{0xD0, 1, 1, 0x4F, 0xC2, 0xA0, 0xB0, 0}));
        // Without flag 08h the previous registers must stay unset; a zeroed task file here would
        // mark the command as 48-bit.
        QVERIFY(!c.previous);
        QCOMPARE(c.direction, DataDirection::In);
        QCOMPARE(c.data.size(), 512);
        QCOMPARE(c.timeoutSeconds, 15u);
        QCOMPARE(reply.output.size(), 560);
        QCOMPARE(reply.output.mid(40, 8).toHex(), QByteArray("000101f42ca05000"));
        QCOMPARE(reply.output.mid(48), QByteArray(512, '\x5A'));
    }

    // 48-bit data-out (a 512-byte buffer sent to the drive, e.g. a security command).
    void passThroughDataOut48Bit()
    {
        RecordingDrive drive;
        // 04h sends data, 08h makes the previous registers count and 10h asks for DMA.
        QByteArray request = passThrough(0x01 | 0x04 | 0x08 | 0x10, 512, QByteArray::fromHex("010203040540f400"),
                                         QByteArray::fromHex("0a0b0c0d0e000000"));
        request.replace(48, 512, QByteArray(512, '\x77'));
        const ControlReply reply = executeControl(drive, control::AtaPassThrough, request, 48);
        QVERIFY(reply.ok);
        const AtaCommand& c = drive.ata.first();
        QCOMPARE(c.direction, DataDirection::Out);
        QVERIFY(c.useDma);
        QCOMPARE(c.data, QByteArray(512, '\x77'));
        QCOMPARE(c.previous.value(), (AtaTaskFile{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0, 0, 0}));
        QCOMPARE(c.current.command, quint8(0xF4));
        // A data-out reply is the header alone, so 48 bytes of output are enough although the
        // request holds 560.
        QCOMPARE(reply.output.size(), 48);
        QCOMPARE(reply.output.mid(32, 8).toHex(), QByteArray("0012345678000000"));
    }

    void legacyRequests()
    {
        RecordingDrive drive;
        const ControlReply read = executeControl(drive, control::SmartRcvDriveDataEx,
                                                 legacy(QByteArray::fromHex("d101014fc2a0b000")), 528);
        QVERIFY(read.ok);
        QCOMPARE(read.output.size(), 528);
        // The 16-byte header starts with the buffer size, 512 as 00 02 00 00, then the driver and
        // IDE error bytes, both zero here. The 512-byte page behind it makes 528.
        QCOMPARE(read.output.left(16).toHex(), QByteArray("00020000" "0000" + QByteArray(20, '0')));
        QCOMPARE(drive.ata.last().current.features, quint8(0xD1));
        QCOMPARE(drive.ata.last().direction, DataDirection::In);

        // RETURN STATUS moves no data: its answer is the eight registers behind the 16-byte
        // header, hence 24 bytes of output and a buffer size of 0.
        const ControlReply status = executeControl(drive, control::SmartSendDriveCommand,
                                                   legacy(QByteArray::fromHex("da01014fc2a0b000"), 0), 24);
        QVERIFY(status.ok);
        QCOMPARE(status.output.mid(16).toHex(), QByteArray("000101f42ca05000"));

        // SMART ENABLE has nothing to hand back, so an output size of 0 is accepted.
        const ControlReply enable = executeControl(drive, control::SmartSendDriveCommand,
                                                   legacy(QByteArray::fromHex("d801014fc2a0b000")), 0);
        QVERIFY(enable.ok);
        QCOMPARE(drive.ata.last().direction, DataDirection::None);
    }

    void malformedRequests_data()
    {
        QTest::addColumn<quint32>("code");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("outputSize");
        QTest::addColumn<quint32>("error");
        const QByteArray smartRead = QByteArray::fromHex("d001014fc2a0b000");
        QByteArray badLength = passThrough(0x03, 512, smartRead);
        bytes::put16(badLength, 0, 40);
        QTest::newRow("pass-through Length 40") << control::AtaPassThrough << badLength << 560 << error::InvalidParameter;
        QTest::newRow("pass-through in and out") << control::AtaPassThrough << passThrough(0x07, 512, smartRead) << 560 << error::InvalidParameter;
        // The direction flag and the length must agree, so a flag without a length and a length
        // without a flag are both refused.
        QTest::newRow("pass-through data flag, no length") << control::AtaPassThrough << passThrough(0x03, 0, smartRead) << 560 << error::InvalidParameter;
        QTest::newRow("pass-through length, no flag") << control::AtaPassThrough << passThrough(0x01, 512, smartRead) << 560 << error::InvalidParameter;
        // Too small an output gives InvalidParameter here, while the legacy, predict-failure and
        // protocol rows expect InsufficientBuffer.
        QTest::newRow("pass-through output too small for data") << control::AtaPassThrough << passThrough(0x03, 512, smartRead) << 100 << error::InvalidParameter;
        QTest::newRow("pass-through data inside header") << control::AtaPassThrough << passThrough(0x03, 512, smartRead, {}, 16) << 560 << error::InvalidParameter;
        QTest::newRow("pass-through header only") << control::AtaPassThrough << passThrough(0x03, 512, smartRead).left(40) << 560 << error::InvalidParameter;
        // Offsets and lengths whose sum wraps past 2^64 (or lies just beyond the buffer)
        const quint64 wrap = ~quint64(0);
        // Offset 2^64 - 16 plus 512 wraps to 496, which is below 560, and 2^64 - 32 MiB + 48 plus
        // 32 MiB wraps to 48. A check on the wrapped sum would let both pass. An offset of 2^32
        // cut to 32 bits would become 0.
        const struct {
            const char* name;
            quint16 flags;
            quint32 length;
            quint64 offset;
            int outputSize;
        } outOfBuffer[] = {
            {"pass-through in, offset wraps to inside", 0x03, 512, wrap - 15, 560},
            {"pass-through in, 32 MiB wrapping onto the header", 0x03, 32 * 1024 * 1024, wrap - 32 * 1024 * 1024 + 49, 560},
            {"pass-through in, offset just past the reply", 0x03, 1, 560, 560},
            {"pass-through in, offset 2^32", 0x03, 512, quint64(1) << 32, 560},
            {"pass-through out, offset wraps", 0x05, 512, wrap, 48},
            {"pass-through out, last byte missing", 0x05, 513, 48, 48},
        };
        for (const auto& row : outOfBuffer) {
            // The length is patched after the buffer is built, so the request stays 560 bytes
            // whatever the row claims. Length 513 at offset 48 would end at 561, one byte past the
            // input.
            QByteArray request = passThrough(row.flags, 512, smartRead);
            bytes::put32(request, 8, row.length);
            bytes::put64(request, 24, row.offset);
            QTest::newRow(row.name) << control::AtaPassThrough << request << row.outputSize << error::InvalidParameter;
        }
        QTest::newRow("protocol data offset past 4 GiB") << control::StorageQueryProperty << protocolQuery(2, 2, 0, 512, 0xFFFFFFFF) << 560 << error::InvalidParameter;
        // FFFFFFFCh is a multiple of four, so the dword rule does not catch it; in 32 bits, 40 +
        // FFFFFFFCh would wrap to 36.
        QTest::newRow("protocol log length wraps") << control::StorageQueryProperty << protocolQuery(2, 2, 0, 0xFFFFFFFC) << 560 << error::InvalidParameter;
        QTest::newRow("legacy short input") << control::SmartRcvDriveData << legacy(smartRead).left(20) << 528 << error::InvalidParameter;
        QTest::newRow("legacy enable on receive") << control::SmartRcvDriveData << legacy(QByteArray::fromHex("d801014fc2a0b000")) << 528 << error::InvalidParameter;
        QTest::newRow("legacy read on send") << control::SmartSendDriveCommand << legacy(smartRead) << 528 << error::InvalidParameter;
        QTest::newRow("legacy output too small") << control::SmartRcvDriveData << legacy(smartRead) << 527 << error::InsufficientBuffer;
        // The size field counts as well as the real output: 528 bytes are there, but the request
        // claims room for none.
        QTest::newRow("legacy buffer size 0") << control::SmartRcvDriveData << legacy(smartRead, 0) << 528 << error::InsufficientBuffer;
        QTest::newRow("legacy not SMART") << control::SmartRcvDriveData << legacy(QByteArray::fromHex("0001000000e02500")) << 528 << error::InvalidParameter;
        // The reply is a 4-byte flag plus 512 bytes, so this buffer is four bytes short.
        QTest::newRow("predict failure into 512") << control::StoragePredictFailure << QByteArray() << 512 << error::InsufficientBuffer;
        QTest::newRow("protocol query short") << control::StorageQueryProperty << protocolQuery(2, 2, 0, 512).left(40) << 560 << error::InvalidParameter;
        QTest::newRow("protocol query not NVMe") << control::StorageQueryProperty << [] { QByteArray q = protocolQuery(2, 2, 0, 512); q[8] = 2; return q; }() << 560 << error::NotSupported;
        // NVMe identify data is 4096 bytes long, so 512 is refused here though it is a good length
        // for a log.
        QTest::newRow("identify of 512 bytes") << control::StorageQueryProperty << protocolQuery(1, 1, 0, 512) << 560 << error::InvalidParameter;
        QTest::newRow("log length not in dwords") << control::StorageQueryProperty << protocolQuery(2, 2, 0, 510) << 560 << error::InvalidParameter;
        QTest::newRow("data offset inside the request") << control::StorageQueryProperty << protocolQuery(2, 2, 0, 512, 8) << 560 << error::InvalidParameter;
        QTest::newRow("output too small") << control::StorageQueryProperty << protocolQuery(2, 2, 0, 512) << 559 << error::InsufficientBuffer;
    }
    void malformedRequests()
    {
        QFETCH(quint32, code);
        QFETCH(QByteArray, input);
        QFETCH(int, outputSize);
        QFETCH(quint32, error);
        RecordingDrive drive;
        const ControlReply reply = executeControl(drive, code, input, outputSize);
        QVERIFY(!reply.ok);
        QCOMPARE(reply.error, error);
        // A refused request must not reach the drive, so the checks have to come before the first
        // command is issued.
        QVERIFY(drive.ata.isEmpty() && drive.nvme.isEmpty());
    }

    void protocolQueriesBecomeAdminCommands()
    {
        RecordingDrive drive;
        const ControlReply log = executeControl(drive, control::StorageQueryProperty, protocolQuery(2, 2, 0xFFFFFFFF, 512), 560);
        QVERIFY(log.ok);
        const NvmeAdminCommand& c = drive.nvme.first();
        QCOMPARE(c.opcode, quint8(0x02));
        QCOMPARE(c.nsid, 0xFFFFFFFFu);
        QCOMPARE(c.cdw10, 0x007F0002u); // 128 dwords (zero-based 127), log 2
        QCOMPARE(c.data.size(), 512);
        // Version and size are both 48. The protocol block comes back as sent, apart from its
        // bytes 24 to 27, which take the completion value ABCDh as cd ab 00 00.
        QCOMPARE(log.output.left(8).toHex(), QByteArray("3000000030000000"));
        QCOMPARE(log.output.mid(8, 40), protocolQuery(2, 2, 0xFFFFFFFF, 512).mid(8).replace(24, 4, QByteArray::fromHex("cdab0000")));
        QCOMPARE(log.output.mid(48), QByteArray(512, '\x01'));

        QVERIFY(executeControl(drive, control::StorageQueryProperty, protocolQuery(1, 1, 0, 4096), 4144).ok);
        QCOMPARE(drive.nvme.last().opcode, quint8(0x06));
        QCOMPARE(drive.nvme.last().cdw10, 1u);
        QCOMPARE(drive.nvme.last().data.size(), 4096);
    }

    void predictFailureAsksTheDrive()
    {
        RecordingDrive drive;
        // On ATA two commands follow one another: RETURN STATUS (DAh), whose F4h/2Ch in LBA mid
        // and high gives the flag 1, then READ DATA (D0h) for the 512 bytes behind the flag.
        const ControlReply ata = executeControl(drive, control::StoragePredictFailure, {}, 516);
        QVERIFY(ata.ok);
        QCOMPARE(bytes::u32(ata.output, 0), 1u);
        QCOMPARE(ata.output.mid(4), QByteArray(512, '\x5A'));
        QCOMPARE(drive.ata[0].current, (AtaTaskFile{0xDA, 0, 0, 0x4F, 0xC2, 0xA0, 0xB0, 0}));
        QCOMPARE(drive.ata[1].current.features, quint8(0xD0));

        drive.busType = storagebus::Nvme;
        const ControlReply nvme = executeControl(drive, control::StoragePredictFailure, {}, 516);
        QVERIFY(nvme.ok);
        QCOMPARE(bytes::u32(nvme.output, 0), 1u); // critical warning byte is non-zero
        QCOMPARE(drive.nvme.first().cdw10, 0x007F0002u);
    }

    void temperatureDescriptorLayout()
    {
        SimDrive drive(testsupport::simDrive(R"({"driveNumber":0,"temperatureProperty":{"sensors":[36,-5],"warning":60,"critical":70}})"));
        QByteArray query(12, '\0');
        query[0] = 52;
        const ControlReply reply = executeControl(drive, control::StorageQueryProperty, query, 512);
        QVERIFY(reply.ok);
        // A 24-byte head and two 16-byte sensor entries give the size 38h = 56. The head holds
        // critical 70 (46h), warning 60 (3Ch) and the sensor count; the entries hold index,
        // temperature and the warning limit. Temperatures are signed 16-bit, so -5 is fb ff.
        QCOMPARE(reply.output.toHex(), QByteArray("28000000" "38000000" "4600" "3c00" "0200" "0000" "0000000000000000"
                                                  "0000" "2400" "3c00" "0000" "00000000" "00000000"
                                                  "0100" "fbff" "3c00" "0000" "00000000" "00000000"));
        SimDrive none(testsupport::simDrive(R"({"driveNumber":0})"));
        // Without a temperatureProperty the query must fail, not return a descriptor with no
        // sensors.
        QVERIFY(!executeControl(none, control::StorageQueryProperty, query, 512).ok);
    }

    // The simulated drive answers only what a drive would.
    void simulatedDriveRefusesWhatADriveRefuses()
    {
        SimDrive drive(testsupport::simDrive(R"({"driveNumber":0,"refusedControls":["SMART_RCV_DRIVE_DATA"],
            "ata":{"smart":{"attributes":[{"id":1,"current":100,"worst":100,"raw":0}]}}})"));
        const QByteArray smartRead = QByteArray::fromHex("d001014fc2a0b000");
        // Refusal goes by control code: the same request bytes pass through SmartRcvDriveDataEx
        // just below.
        QCOMPARE(executeControl(drive, control::SmartRcvDriveData, legacy(smartRead), 528).error, error::InvalidFunction);
        const ControlReply ex = executeControl(drive, control::SmartRcvDriveDataEx, legacy(smartRead), 528);
        QVERIFY(ex.ok);
        QCOMPARE(ex.output.at(4), '\0');
        // The attribute table starts at byte 2 of the page, so this is the id of the first
        // attribute.
        QCOMPARE(quint8(ex.output.at(16 + 2)), quint8(1));
        quint8 sum = 0;
        for (int i = 16; i < 528; ++i)
            sum = quint8(sum + quint8(ex.output.at(i)));
        QCOMPARE(sum, quint8(0)); // page checksum

        // Without the 4Fh/C2h signature the drive aborts: driver error, IDE error ABRT.
        const ControlReply unsigned_ = executeControl(drive, control::SmartRcvDriveDataEx,
                                                      legacy(QByteArray::fromHex("d001010000a0b000")), 528);
        // The request itself succeeds when the drive aborts; the failure is in bytes 4 and 5 of
        // the reply, so ok alone does not tell that the command worked.
        QVERIFY(unsigned_.ok);
        QCOMPARE(unsigned_.output.mid(4, 2).toHex(), QByteArray("0104"));
        // An unknown command aborts through the pass-through too.
        const ControlReply unknown = executeControl(drive, control::AtaPassThrough,
                                                    passThrough(0x01, 0, QByteArray::fromHex("0000000000a0ff00")), 48);
        QVERIFY(unknown.ok);
        QCOMPARE(unknown.output.mid(40, 8).toHex(), QByteArray("0400000000a04100"));
        // A data-in command sent as non-data does not fit the transfer: the request fails.
        QCOMPARE(executeControl(drive, control::AtaPassThrough,
                                passThrough(0x01, 0, QByteArray::fromHex("0001000000e0ec00")), 48).error,
                 error::InvalidParameter);
        // SMART ENABLE that the drive refuses, sent without room for the status, fails.
        SimDrive noSmart(testsupport::simDrive(R"({"driveNumber":0,"ata":{}})"));
        QVERIFY(!executeControl(noSmart, control::SmartSendDriveCommand, legacy(QByteArray::fromHex("d801014fc2a0b000")), 0).ok);
    }

    void identifyPageFromFixture()
    {
        SimDrive drive(testsupport::simDrive(R"({"driveNumber":0,"sizeBytes":1000204886016,
            "alignment":{"logical":512,"physical":4096},
            "ata":{"identify":{"model":"WDC WD10EZEX-08WN4A0","serial":"WD-WCC6Y1234567","firmware":"01.01A01",
                   "rotationRate":7200,"words":{"21":16384}},"smart":{}}})"));
        const QByteArray page = simata::identifyPage(drive);
        QCOMPARE(page.mid(54, 8), QByteArray("DW CDW01")); // "WDC WD10" byte-swapped per word
        QCOMPARE(bytes::u16(page, 2 * 217), quint16(7200));
        QCOMPARE(bytes::u16(page, 2 * 21), quint16(16384));
        QCOMPARE(bytes::u64(page, 200), 1953525168ULL);
        // In 6003h bit 14 marks the word valid, bit 13 says that several logical sectors share a
        // physical one, and the low digit 3 gives 2^3 = 8 of them, 4096 / 512.
        QCOMPARE(bytes::u16(page, 2 * 106), quint16(0x6003));
        // A5h announces a checksum in byte 511, chosen so that the 512 bytes add up to 0 modulo
        // 256.
        QCOMPARE(quint8(page.at(510)), quint8(0xA5));
        quint8 sum = 0;
        for (char c : page)
            sum = quint8(sum + quint8(c));
        QCOMPARE(sum, quint8(0));
    }
};

// The moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same unit.
KESTROVA_TEST_CLASS(ControlCodecTest)
#include "test_controlcodec.moc"
