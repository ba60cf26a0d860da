#include "disk/diskprobe.h"
#include "disk/smartreader.h"
#include "platform/linux/ata16.h"
#include "platform/linux/linuxbackend.h"
#include "platform/linux/nvmepassthru.h"
#include "platform/linux/sysfsblock.h"
#include "platform/storage/controlcodes.h"
#include "support/testregistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace platform;

Q_DECLARE_METATYPE(platform::AtaCommand)

namespace {

AtaCommand ataCommand(const char* registers, DataDirection direction, int length, const char* previous = nullptr,
                      bool dma = false)
{
    const QByteArray r = QByteArray::fromHex(registers);
    AtaCommand c;
    c.current = AtaTaskFile{quint8(r[0]), quint8(r[1]), quint8(r[2]), quint8(r[3]), quint8(r[4]), quint8(r[5]), quint8(r[6]), 0};
    if (previous) {
        const QByteArray p = QByteArray::fromHex(previous);
        c.previous = AtaTaskFile{quint8(p[0]), quint8(p[1]), quint8(p[2]), quint8(p[3]), quint8(p[4]), 0, 0, 0};
    }
    c.direction = direction;
    c.data = QByteArray(length, '\0');
    c.useDma = dma;
    return c;
}

QByteArray cdbHex(const AtaCommand& c)
{
    const auto cdb = ata16::encodeCdb(c);
    return QByteArray(reinterpret_cast<const char*>(cdb.data()), int(cdb.size())).toHex();
}

} // namespace

class LinuxCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Hand-checked against the SAT layout: 85h, protocol/extend, transfer
    // byte, then features, count, LBA low/mid/high (previous byte first),
    // device, command, control.
    void ata16Blocks_data()
    {
        QTest::addColumn<AtaCommand>("command");
        QTest::addColumn<QByteArray>("cdb");
        QTest::newRow("SMART READ DATA, PIO in")
            << ataCommand("d001014fc2a0b0", DataDirection::In, 512) << QByteArray("8508" "0e" "00d0" "0001" "0001" "004f" "00c2" "a0b000");
        QTest::newRow("IDENTIFY DEVICE")
            << ataCommand("00010000" "00e0ec", DataDirection::In, 512) << QByteArray("8508" "0e" "0000" "0001" "0000" "0000" "0000" "e0ec00");
        QTest::newRow("SMART RETURN STATUS, non-data with CK_COND")
            << ataCommand("da00004fc2a0b0", DataDirection::None, 0) << QByteArray("8506" "20" "00da" "0000" "0000" "004f" "00c2" "a0b000");
        QTest::newRow("STANDBY IMMEDIATE")
            << ataCommand("00000000" "00a0e0", DataDirection::None, 0) << QByteArray("8506" "20" "0000" "0000" "0000" "0000" "0000" "a0e000");
        QTest::newRow("SET FEATURES 42h, acoustic level 80h, non-data")
            << ataCommand("42800000" "00e0ef", DataDirection::None, 0) << QByteArray("8506" "20" "0042" "0080" "0000" "0000" "0000" "e0ef00");
        QTest::newRow("SECURITY SET PASSWORD, PIO out")
            << ataCommand("00010000" "00a0f1", DataDirection::Out, 512) << QByteArray("850a" "06" "0000" "0001" "0000" "0000" "0000" "a0f100");
        QTest::newRow("48-bit READ LOG DMA EXT")
            << ataCommand("00010a0000a047", DataDirection::In, 512, "0000000000", true)
            << QByteArray("850d" "0e" "0000" "0001" "000a" "0000" "0000" "a04700");
        QTest::newRow("48-bit registers in their places")
            << ataCommand("1121314151e025", DataDirection::In, 512, "1222324252", true)
            << QByteArray("850d" "0e" "1211" "2221" "3231" "4241" "5251" "e02500");
    }
    void ata16Blocks()
    {
        QFETCH(AtaCommand, command);
        QFETCH(QByteArray, cdb);
        QCOMPARE(cdbHex(command), cdb);
    }

    void senseDecoding()
    {
        // Descriptor format, ATA Status Return descriptor of a RETURN STATUS that found a threshold exceeded.
        const QByteArray descriptor = QByteArray::fromHex("720100" "1d" "000000" "0e" "090c" "00" "00" "0000" "0000" "00f4" "002c" "a0" "50");
        const auto r = ata16::decodeSense(descriptor);
        QVERIFY(r);
        QCOMPARE(r->current, (AtaTaskFile{0x00, 0x00, 0x00, 0xF4, 0x2C, 0xA0, 0x50, 0}));
        QVERIFY(!r->previous);
        // Extended registers come back as the previous task file.
        const auto extended = ata16::decodeSense(QByteArray::fromHex("720100" "1d" "000000" "0e" "090c" "01" "04" "0201" "0403" "0605" "0807" "e0" "51"));
        QCOMPARE(extended->current, (AtaTaskFile{0x04, 0x01, 0x03, 0x05, 0x07, 0xE0, 0x51, 0}));
        QCOMPARE(extended->previous->sectorCount, quint8(0x02));
        QCOMPARE(extended->previous->lbaHigh, quint8(0x08));
        // Fixed format.
        const auto fixed = ata16::decodeSense(QByteArray::fromHex("70" "00" "01" "04" "51" "a0" "00" "0a" "00" "01" "4f" "c2" "00" "1d"));
        QCOMPARE(fixed->current, (AtaTaskFile{0x04, 0x00, 0x01, 0x4F, 0xC2, 0xA0, 0x51, 0}));
        // Truncated descriptor or no descriptor at all.
        QVERIFY(!ata16::decodeSense(descriptor.left(20)));
        QVERIFY(!ata16::decodeSense(QByteArray::fromHex("7205200000000000")));
        QVERIFY(!ata16::decodeSense({}));
    }

    void completionClassification()
    {
        const AtaCommand read = ataCommand("d001014fc2a0b0", DataDirection::In, 512);
        QCOMPARE(ata16::classify(read, 0, 0, 0, {}).outcome, ata16::Outcome::Completed);
        QCOMPARE(ata16::classify(read, 0, 0, 0, {}).registers.current.command, atastatus::Good);
        QCOMPARE(ata16::classify(read, 0, 7, 0, {}).outcome, ata16::Outcome::NotDelivered);
        const QByteArray invalidOpcode = QByteArray::fromHex("700005000000000a000000002000");
        QCOMPARE(ata16::classify(read, 2, 0, 8, invalidOpcode).outcome, ata16::Outcome::NotSupported);
        const QByteArray aborted = QByteArray::fromHex("720b0000000000" "0e" "090c00040000000000000000a051");
        const auto done = ata16::classify(read, 2, 0, 8, aborted);
        QCOMPARE(done.outcome, ata16::Outcome::Completed);
        QVERIFY(done.registers.current.command & atastatus::Error);
    }

    void nvmeAdminCommandBytes()
    {
        NvmeAdminCommand c;
        c.opcode = 0x02;
        c.nsid = 0xFFFFFFFF;
        c.cdw10 = 0x007F0002;
        c.cdw11 = 0x11;
        c.cdw15 = 0x15;
        c.direction = DataDirection::In;
        c.data = QByteArray(512, '\0');
        c.timeoutSeconds = 10;
        const QByteArray expected = QByteArray::fromHex(
            "02" "00" "0000" "ffffffff" "00000000" "00000000" "0000000000000000" // opcode..metadata
            "8877665544332211" "00000000" "00020000"                           // addr, metadata_len, data_len
            "02007f00" "11000000" "00000000" "00000000" "00000000" "15000000"  // cdw10..15
            "10270000" "00000000");                                             // timeout_ms, result
        QCOMPARE(nvmepassthru::encodeBytes(c, 0x1122334455667788ULL).toHex(), expected.toHex());
    }

    // libata's SCSI model is cut to 16 characters; the ATA Information VPD
    // page holds the IDENTIFY data with the whole model.
    void sataIdentityFromTheAtaVpdPage()
    {
        QTemporaryDir root;
        const QString device = root.filePath(QStringLiteral("devices/pci0/ata1/host0/target0/0:0:0:0"));
        const QString block = device + QStringLiteral("/block/sda");
        QVERIFY(QDir().mkpath(block));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("block"))));
        QVERIFY(QFile::link(device, block + QStringLiteral("/device")));
        QVERIFY(QFile::link(block, root.filePath(QStringLiteral("block/sda"))));
        const auto write = [](const QString& path, const QByteArray& content) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        };
        write(device + QStringLiteral("/model"), "WDC WD40EFRX-68N\n");
        write(device + QStringLiteral("/rev"), "0A82\n");
        QByteArray vpd(60 + 512, '\0');
        const auto putAta = [&vpd](int word, QByteArray text) {
            for (int i = 0; i + 1 < text.size(); i += 2) {
                vpd[60 + 2 * word + i] = text[i + 1];
                vpd[60 + 2 * word + i + 1] = text[i];
            }
        };
        putAta(10, QByteArray("     WD-WCC7K1234567"));
        putAta(23, QByteArray("82.00A82"));
        putAta(27, QByteArray("WDC WD40EFRX-68N32N0").leftJustified(40, ' '));
        write(device + QStringLiteral("/vpd_pg89"), vpd);

        const DriveIdentity id = linuxsys::identityFromSysfs(root.filePath(QStringLiteral("block")), QStringLiteral("sda"));
        QCOMPARE(id.storageBusType, storagebus::Sata);
        QCOMPARE(id.productId, QByteArray("WDC WD40EFRX-68N32N0"));
        QCOMPARE(id.serialNumber, QByteArray("WD-WCC7K1234567"));
        QCOMPARE(id.productRevision, QByteArray("82.00A82"));

        write(device + QStringLiteral("/vpd_pg89"), vpd.left(300)); // a short page is not used
        QCOMPARE(linuxsys::identityFromSysfs(root.filePath(QStringLiteral("block")), QStringLiteral("sda")).productId,
                 QByteArray("WDC WD40EFRX-68N"));
    }

    // The real machine: probe and read every disk; nothing may crash and no
    // disk may be opened for writing by the health read.
    void fullScanOnThisMachine()
    {
        LinuxBackend backend;
        const QList<DiskInfo> disks = enumeratePhysicalDisks(backend.storage());
        for (DiskInfo disk : disks) {
            readSmart(backend.storage(), disk);
            QVERIFY(disk.temperatureC == -1 || isValidTemperature(disk.temperatureC));
            for (const SmartAttribute& a : disk.attributes)
                QVERIFY(!a.status.isEmpty());
        }
    }
};

KESTROVA_TEST_CLASS(LinuxCommandsTest)
#include "test_linuxcommands.moc"
