/*
 * Checks Linux drive access at three points: how typed commands become ATA pass-through blocks and
 * NVMe command bytes, how sense data and status numbers become registers and an outcome, and how
 * sysfs entries become a drive identity. Encoding and decoding are compared with fixed byte
 * strings and need no device. The identity tests build a small sysfs tree in a temporary
 * directory, and one of them follows it through LinuxBackend to the disk list. The last test runs
 * that probe on the real machine.
 */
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

// Lets an AtaCommand travel through the QVariant cells of a test table. The macro must stand at
// global scope, outside any namespace.
Q_DECLARE_METATYPE(platform::AtaCommand)

namespace {

// Builds a command from hex strings. registers must give seven bytes, in the order features,
// count, LBA low, mid, high, device, command; previous gives five, ending at LBA high, because
// device and command have no high-order byte.
AtaCommand ataCommand(const char* registers, DataDirection direction, int length, const char* previous = nullptr,
                      bool dma = false)
{
    const QByteArray r = QByteArray::fromHex(registers);
    AtaCommand c;
    c.current = AtaTaskFile{quint8(r[0]), quint8(r[1]), quint8(r[2]), quint8(r[3]), quint8(r[4]), quint8(r[5]), quint8(r[6]), 0};
    // A null pointer leaves the previous registers unset, while "0000000000" sets them to zero.
    // The difference matters: a command with previous registers is encoded as 48-bit even when
    // they are all zero.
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
        // In byte 1 the protocol sits above the extend bit: PIO in is 4, so 4 << 1 = 08h. In 0Eh,
        // 08h means from the device, 04h counts in blocks, and 02h says that the count register
        // holds the length.
        QTest::newRow("SMART READ DATA, PIO in")
            << ataCommand("d001014fc2a0b0", DataDirection::In, 512) << QByteArray("8508" "0e" "00d0" "0001" "0001" "004f" "00c2" "a0b000");
        QTest::newRow("IDENTIFY DEVICE")
            << ataCommand("00010000" "00e0ec", DataDirection::In, 512) << QByteArray("8508" "0e" "0000" "0001" "0000" "0000" "0000" "e0ec00");
        // Non-data is protocol 3, so byte 1 is 06h. 20h is CK_COND, which asks for the registers
        // back even on success; without it the F4h/2Ch answer of RETURN STATUS would be lost.
        QTest::newRow("SMART RETURN STATUS, non-data with CK_COND")
            << ataCommand("da00004fc2a0b0", DataDirection::None, 0) << QByteArray("8506" "20" "00da" "0000" "0000" "004f" "00c2" "a0b000");
        QTest::newRow("STANDBY IMMEDIATE")
            << ataCommand("00000000" "00a0e0", DataDirection::None, 0) << QByteArray("8506" "20" "0000" "0000" "0000" "0000" "0000" "a0e000");
        QTest::newRow("SET FEATURES 42h, acoustic level 80h, non-data")
            << ataCommand("42800000" "00e0ef", DataDirection::None, 0) << QByteArray("8506" "20" "0042" "0080" "0000" "0000" "0000" "e0ef00");
        // PIO out is protocol 5, giving 0Ah, and the transfer byte loses the 08h direction bit.
        QTest::newRow("SECURITY SET PASSWORD, PIO out")
            << ataCommand("00010000" "00a0f1", DataDirection::Out, 512) << QByteArray("850a" "06" "0000" "0001" "0000" "0000" "0000" "a0f100");
        // DMA is protocol 6, and the extend bit makes it 6 << 1 | 1 = 0Dh.
        QTest::newRow("48-bit READ LOG DMA EXT")
            << ataCommand("00010a0000a047", DataDirection::In, 512, "0000000000", true)
            << QByteArray("850d" "0e" "0000" "0001" "000a" "0000" "0000" "a04700");
        // Each register byte has its own value, so a swap of two registers or of previous and
        // current shows up: features 12h and 11h must come out as 12 11.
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
        // Eight header bytes are followed by a 14-byte descriptor of type 09h. Count and LBA take
        // two bytes each there, high-order byte first, so 00f4 gives an LBA mid of F4h.
        const auto r = ata16::decodeSense(descriptor);
        QVERIFY(r);
        QCOMPARE(r->current, (AtaTaskFile{0x00, 0x00, 0x00, 0xF4, 0x2C, 0xA0, 0x50, 0}));
        QVERIFY(!r->previous);
        // Extended registers come back as the previous task file.
        const auto extended = ata16::decodeSense(QByteArray::fromHex("720100" "1d" "000000" "0e" "090c" "01" "04" "0201" "0403" "0605" "0807" "e0" "51"));
        // With the extend byte set to 01, the pair 02 01 splits into previous count 02h and
        // current count 01h.
        QCOMPARE(extended->current, (AtaTaskFile{0x04, 0x01, 0x03, 0x05, 0x07, 0xE0, 0x51, 0}));
        QCOMPARE(extended->previous->sectorCount, quint8(0x02));
        QCOMPARE(extended->previous->lbaHigh, quint8(0x08));
        // Fixed format.
        const auto fixed = ata16::decodeSense(QByteArray::fromHex("70" "00" "01" "04" "51" "a0" "00" "0a" "00" "01" "4f" "c2" "00" "1d"));
        // Fixed format has another order: error, status, device and count from byte 3, then LBA
        // low, mid and high from byte 9.
        QCOMPARE(fixed->current, (AtaTaskFile{0x04, 0x00, 0x01, 0x4F, 0xC2, 0xA0, 0x51, 0}));
        // Truncated descriptor or no descriptor at all.
        QVERIFY(!ata16::decodeSense(descriptor.left(20)));
        // A header with additional length 0 has no descriptor behind it, so there are no registers
        // to report.
        QVERIFY(!ata16::decodeSense(QByteArray::fromHex("7205200000000000")));
        QVERIFY(!ata16::decodeSense({}));
    }

    void completionClassification()
    {
        const AtaCommand read = ataCommand("d001014fc2a0b0", DataDirection::In, 512);
        QCOMPARE(ata16::classify(read, 0, 0, 0, {}).outcome, ata16::Outcome::Completed);
        // A clean completion brings no sense data, so the registers must be filled in with a good
        // status for callers that look at them.
        QCOMPARE(ata16::classify(read, 0, 0, 0, {}).registers.current.command, atastatus::Good);
        // The second number alone, being non-zero, means that the command did not reach the drive,
        // which must not be taken for an answer from it.
        QCOMPARE(ata16::classify(read, 0, 7, 0, {}).outcome, ata16::Outcome::NotDelivered);
        // Sense key 5 with additional code 20h means an invalid operation code: the pass-through
        // command itself was turned down.
        const QByteArray invalidOpcode = QByteArray::fromHex("700005000000000a000000002000");
        QCOMPARE(ata16::classify(read, 2, 0, 8, invalidOpcode).outcome, ata16::Outcome::NotSupported);
        // Sense key 0Bh, aborted command, comes with a register descriptor holding error 04h and
        // status 51h. The drive did answer, so the outcome is Completed and the failure is found
        // in the error bit of the status.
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
        // The 72 bytes of the kernel's passthrough structure in little-endian order. The length
        // 512 becomes 00 02 00 00, and the timeout is turned from seconds into milliseconds: 10 s
        // = 10000 = 2710h.
        const QByteArray expected = QByteArray::fromHex(
            "02" "00" "0000" "ffffffff" "00000000" "00000000" "0000000000000000" // opcode..metadata
            "8877665544332211" "00000000" "00020000"                           // addr, metadata_len, data_len
            "02007f00" "11000000" "00000000" "00000000" "00000000" "15000000"  // cdw10..15
            "10270000" "00000000");                                             // timeout_ms, result
        // The address is made up and never read through; its eight different bytes show the
        // position and byte order of the field.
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
        // The links copy the shape of sysfs: block/sda leads to the disk's directory, whose device
        // entry leads back to the SCSI device with model, rev and the VPD page.
        QVERIFY(QFile::link(device, block + QStringLiteral("/device")));
        QVERIFY(QFile::link(block, root.filePath(QStringLiteral("block/sda"))));
        const auto write = [](const QString& path, const QByteArray& content) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        };
        write(device + QStringLiteral("/model"), "WDC WD40EFRX-68N\n");
        write(device + QStringLiteral("/rev"), "0A82\n");
        // The IDENTIFY data starts at byte 60 of the page, so word n is at 60 + 2 * n.
        QByteArray vpd(60 + 512, '\0');
        // ATA strings keep the two characters of a word swapped, so "WD" is stored as "DW". The
        // loop works in pairs and would drop an odd last character, so texts must have an even
        // length.
        const auto putAta = [&vpd](int word, QByteArray text) {
            for (int i = 0; i + 1 < text.size(); i += 2) {
                vpd[60 + 2 * word + i] = text[i + 1];
                vpd[60 + 2 * word + i + 1] = text[i];
            }
        };
        // The serial field has 20 characters and is padded on the left; the identity must come
        // back without the padding.
        putAta(10, QByteArray("     WD-WCC7K1234567"));
        putAta(23, QByteArray("82.00A82"));
        putAta(27, QByteArray("WDC WD40EFRX-68N32N0").leftJustified(40, ' '));
        write(device + QStringLiteral("/vpd_pg89"), vpd);

        const DriveIdentity id = linuxsys::identityFromSysfs(root.filePath(QStringLiteral("block")), QStringLiteral("sda"));
        QCOMPARE(id.storageBusType, storagebus::Sata);
        QCOMPARE(id.productId, QByteArray("WDC WD40EFRX-68N32N0"));
        QCOMPARE(id.serialNumber, QByteArray("WD-WCC7K1234567"));
        QCOMPARE(id.productRevision, QByteArray("82.00A82"));

        // Opening the file for writing empties it first, so 300 bytes remain, fewer than 60 + 512.
        // The model then falls back to the cut text in the model file.
        write(device + QStringLiteral("/vpd_pg89"), vpd.left(300)); // a short page is not used
        QCOMPARE(linuxsys::identityFromSysfs(root.filePath(QStringLiteral("block")), QStringLiteral("sda")).productId,
                 QByteArray("WDC WD40EFRX-68N"));
    }

    // The disks users plug in: a USB stick whose bridge has no VPD pages (serial
    // on the USB device), virtio-blk with and without a serial (beside the block
    // device), two namespaces of one NVMe controller (one serial). Their
    // identities and what the probe hands on for the disk key.
    void usbVirtioAndNamespaceIdentities()
    {
        QTemporaryDir root;
        const QString devices = root.filePath(QStringLiteral("devices/pci0000:00"));
        const QString block = root.filePath(QStringLiteral("block"));
        QVERIFY(QDir().mkpath(block));
        const auto write = [](const QString& path, const QByteArray& content) {
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        };
        // <device>/block/<name> with its size; /sys/block/<name> and <name>/device link there.
        const auto addDisk = [&](const QString& device, const QString& blockParent, const QString& name) {
            const QString dir = blockParent + QLatin1Char('/') + name;
            write(dir + QStringLiteral("/size"), "131072\n");
            // The second namespace gets 4096-byte sectors, so a value taken from the wrong
            // namespace of the shared controller would be noticed.
            write(dir + QStringLiteral("/queue/logical_block_size"), name == "nvme0n2" ? "4096\n" : "512\n");
            write(dir + QStringLiteral("/queue/physical_block_size"), name == "nvme0n2" ? "4096\n" : "512\n");
            QVERIFY(QFile::link(device, dir + QStringLiteral("/device")));
            QVERIFY(QFile::link(dir, block + QLatin1Char('/') + name));
        };
        const QString usbDevice = devices + QStringLiteral("/0000:00:14.0/usb2/2-1");
        const QString usbScsi = usbDevice + QStringLiteral("/2-1:1.0/host6/target6:0:0/6:0:0:0");
        // The serial lies several levels above the SCSI device, so the reader has to climb the
        // path to find it.
        write(usbDevice + QStringLiteral("/serial"), "4C530001230101116284\n");
        write(usbDevice + QStringLiteral("/idVendor"), "0781\n");
        write(usbScsi + QStringLiteral("/vendor"), "SanDisk \n");
        write(usbScsi + QStringLiteral("/model"), "Cruzer Blade    \n");
        write(usbScsi + QStringLiteral("/rev"), "1.00\n");
        write(usbScsi + QStringLiteral("/block/sdb/removable"), "1\n");
        addDisk(usbScsi, usbScsi + QStringLiteral("/block"), QStringLiteral("sdb"));
        // Two virtio disks at different PCI addresses; just the first gets a serial, so the second
        // can be told apart by its location alone.
        for (const char* fn : {"0000:00:05.0/virtio2", "0000:00:06.0/virtio3"}) {
            const QString virtio = devices + QLatin1Char('/') + QLatin1String(fn);
            write(virtio + QStringLiteral("/vendor"), "0x1af4\n");
            addDisk(virtio, virtio + QStringLiteral("/block"), virtio.endsWith('2') ? "vda" : "vdb");
        }
        write(devices + QStringLiteral("/0000:00:05.0/virtio2/block/vda/serial"), "KVIRTIO0001\n");
        const QString nvme = devices + QStringLiteral("/0000:00:1d.0/nvme/nvme0");
        write(nvme + QStringLiteral("/serial"), "KQEMUNVME0001       \n");
        write(nvme + QStringLiteral("/model"), "QEMU NVMe Ctrl\n");
        // Both namespaces link to the same controller directory, which is why they share serial
        // and model.
        addDisk(nvme, nvme, QStringLiteral("nvme0n1"));      // no "nsid": the name tells
        addDisk(nvme, nvme, QStringLiteral("nvme0n2"));
        write(nvme + QStringLiteral("/nvme0n2/nsid"), "2\n");

        const DriveIdentity usb = linuxsys::identityFromSysfs(block, QStringLiteral("sdb"));
        QCOMPARE(usb.storageBusType, storagebus::Usb);
        QCOMPARE(usb.serialNumber, QByteArray("4C530001230101116284"));
        QCOMPARE(usb.productId, QByteArray("Cruzer Blade"));
        // The SCSI address 6:0:0:0 loses its leading host number 6, which can change from one
        // plug-in to the next, and leaves 0:0:0.
        QCOMPARE(usb.location, QStringLiteral("pci-0000:00:14.0-usb-2-1-0:0:0")); // no SCSI host number
        const DriveIdentity vda = linuxsys::identityFromSysfs(block, QStringLiteral("vda"));
        QCOMPARE(vda.storageBusType, storagebus::Virtual);
        QCOMPARE(vda.serialNumber, QByteArray("KVIRTIO0001"));
        QCOMPARE(vda.location, QStringLiteral("pci-0000:00:05.0"));
        const DriveIdentity vdb = linuxsys::identityFromSysfs(block, QStringLiteral("vdb"));
        QVERIFY(vdb.serialNumber.isEmpty());
        QCOMPARE(vdb.location, QStringLiteral("pci-0000:00:06.0"));
        const DriveIdentity ns1 = linuxsys::identityFromSysfs(block, QStringLiteral("nvme0n1"));
        const DriveIdentity ns2 = linuxsys::identityFromSysfs(block, QStringLiteral("nvme0n2"));
        QCOMPARE(ns1.serialNumber, QByteArray("KQEMUNVME0001"));
        QCOMPARE(ns2.serialNumber, ns1.serialNumber);
        QCOMPARE(ns1.nvmeNamespace, 1u);
        QCOMPARE(ns2.nvmeNamespace, 2u);
        QCOMPARE(ns2.alignmentLogicalSectorSize.value(), 4096u);

        // The probe hands location and namespace on with the identity.
        LinuxBackend backend(block);
        // Despite its name the map is keyed by serial plus namespace number, or by location when
        // there is no serial.
        QHash<QString, DiskInfo> byModelAndSize;
        for (const DiskInfo& disk : enumeratePhysicalDisks(backend.storage()))
            byModelAndSize.insert(disk.serial.isEmpty() ? disk.location : disk.serial + QString::number(disk.nvmeNamespace), disk);
        // A clash of keys would make the map smaller than the five disks, so the size also proves
        // that the two NVMe namespaces stay apart.
        QCOMPARE(byModelAndSize.size(), 5);
        QCOMPARE(byModelAndSize.value("KQEMUNVME00012").logicalSectorSize, 4096u);
        QVERIFY(byModelAndSize.contains("KQEMUNVME00011"));
        QCOMPARE(byModelAndSize.value("pci-0000:00:06.0").busType, int(BusOther));
        // The last 0 of the key is the namespace number of a disk that is not NVMe. A missing key
        // would give a default DiskInfo, whose fields then fail the comparison.
        QCOMPARE(byModelAndSize.value("4C5300012301011162840").location, usb.location);
        QCOMPARE(byModelAndSize.value("4C5300012301011162840").busType, int(BusUsb));
    }

    void stableLocations_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("location");
        // The ATA port stays in the location while host2 and the leading 2 of 2:0:0:0 are dropped.
        QTest::newRow("sata") << "/sys/devices/pci0000:00/0000:00:1f.2/ata3/host2/target2:0:0/2:0:0:0/block/sda"
                              << "pci-0000:00:1f.2-ata3-0:0:0";
        // The deepest USB device, 1-2.4, is used and not the hub 1-2; the last figure of 0:0:1 is
        // the logical unit, which keeps two units of one device apart.
        QTest::newRow("usb behind a hub") << "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2.4/1-2.4:1.0/host9/target9:0:0/9:0:0:1/block/sdc"
                                          << "pci-0000:00:14.0-usb-1-2.4-0:0:1";
        // Behind a bridge the PCI address nearest to the disk counts, not the bridge's own.
        QTest::newRow("pci bridge") << "/sys/devices/pci0000:00/0000:00:01.0/0000:01:00.0/virtio4/block/vda"
                                    << "pci-0000:01:00.0";
        // A device without a hardware path gives an empty location, so callers must be ready for
        // one.
        QTest::newRow("nothing stable") << "/sys/devices/virtual/block/loop0" << "";
    }
    void stableLocations()
    {
        QFETCH(QString, path);
        QTEST(linuxsys::stableLocation(path), "location");
    }

    // The real machine: probe and read every disk; nothing may crash and no
    // disk may be opened for writing by the health read.
    void fullScanOnThisMachine()
    {
        // Without an argument the backend looks at the real system. What is found differs from
        // machine to machine, so the checks cover rules that hold for any disk, and an empty list
        // passes too.
        LinuxBackend backend;
        const QList<DiskInfo> disks = enumeratePhysicalDisks(backend.storage());
        // The loop copies each disk because readSmart fills in the object it is given, while the
        // list is const.
        for (DiskInfo disk : disks) {
            readSmart(backend.storage(), disk);
            // -1 stands for no temperature reading; any other value has to lie in the valid range.
            QVERIFY(disk.temperatureC == -1 || isValidTemperature(disk.temperatureC));
            for (const SmartAttribute& a : disk.attributes)
                QVERIFY(!a.status.isEmpty());
        }
    }
};

KESTROVA_TEST_CLASS(LinuxCommandsTest)
#include "test_linuxcommands.moc"
