/*
 * Checks the simulated and the Linux storage backend down to the bytes and records a caller gets
 * from them. The simulated half builds drives from JSON, sends them control requests through
 * executeControl and compares error codes, descriptor offsets and parse messages. The Linux half
 * lays out a fake sysfs tree in a temporary folder, reads identities and drive numbers from it and
 * follows them through LinuxStorage into the probe's disk records. The test class has no members,
 * so the tests share no objects; the last test alone opens the drives of the real machine.
 */
#include "disk/diskprobe.h"
#include "platform/backend.h"
#include "platform/bytes.h"
#include "platform/errorcodes.h"
#include "platform/linux/linuxbackend.h"
#include "platform/linux/sysfsblock.h"
#include "platform/sim/simbackend.h"
#include "platform/sim/simdrive.h"
#include "platform/storage/controlcodec.h"
#include "platform/storage/controlcodes.h"
#include "support/simdrives.h"
#include "support/testregistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace platform;

namespace {

// Builds a storage property query: the property id at offset 0, the query type at offset 4, zeros
// after that. The size must be at least 8, because both fields are written whatever it is; a size
// below 12 makes a query that is cut short.
QByteArray propertyQuery(quint32 id, quint32 type = 0, int size = 12)
{
    QByteArray q(size, '\0');
    bytes::put32(q, 0, id);
    bytes::put32(q, 4, type);
    return q;
}

void writeFile(const QString& path, const QByteArray& content)
{
    // Opening a file for writing does not create its parent folders, so they are made first.
    // Writing to an existing path replaces its content.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed check in a helper is recorded and leaves the helper only; the calling test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A fake /sys tree: block/<name> links to a device folder whose path tells the bus.
void addSysDisk(const QString& root, const QString& name, const QString& devicePath, const QByteArray& model,
                quint64 sectors, int rotational)
{
    // The files are written to the device folder and reached through the link made at the end.
    // With the name sda, block/sda leads to devices/<devicePath>/sda, so a test can later add or
    // remove attributes through block/sda/device.
    const QString dev = root + QStringLiteral("/devices/") + devicePath + QLatin1Char('/') + name;
    writeFile(dev + QStringLiteral("/device/model"), model + "\n");
    writeFile(dev + QStringLiteral("/device/serial"), "SER-" + name.toLatin1() + "\n");
    // The size is a count of 512-byte units, as in the real sysfs, not a count of bytes.
    writeFile(dev + QStringLiteral("/size"), QByteArray::number(sectors));
    writeFile(dev + QStringLiteral("/removable"), "0");
    writeFile(dev + QStringLiteral("/queue/logical_block_size"), "512");
    writeFile(dev + QStringLiteral("/queue/physical_block_size"), "4096");
    writeFile(dev + QStringLiteral("/queue/rotational"), QByteArray::number(rotational));
    QDir().mkpath(root + QStringLiteral("/block"));
    QVERIFY(QFile::link(dev, root + QStringLiteral("/block/") + name));
}

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class PlatformTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deviceDescriptorLayout()
    {
        DriveIdentity id;
        id.productId = "MODEL";
        id.serialNumber = "SN1";
        id.storageBusType = storagebus::Nvme;
        id.removableMedia = true;
        const QByteArray d = encodeDeviceDescriptor(id);
        // Offset 4 holds the length of the whole descriptor, texts included, which lets a caller
        // size its second request.
        QCOMPARE(bytes::u32(d, 4), quint32(d.size()));
        QCOMPARE(bytes::u8(d, 10), quint8(1));
        QCOMPARE(bytes::u32(d, 12), 0u); // no vendor text -> offset 0
        // Text fields are stored as offsets from the start of the descriptor. Six bytes are
        // compared for a five-letter model so that the terminating zero is checked too.
        QCOMPARE(d.mid(int(bytes::u32(d, 16)), 6), QByteArray("MODEL\0", 6));
        QCOMPARE(bytes::u32(d, 20), 0u);
        QCOMPARE(d.mid(int(bytes::u32(d, 24)), 4), QByteArray("SN1\0", 4));
        QCOMPARE(bytes::u32(d, 28), storagebus::Nvme);
    }

    void malformedRequestsFailLikeADrive_data()
    {
        QTest::addColumn<quint32>("code");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("outputSize");
        QTest::addColumn<quint32>("error");
        // Id and type are both valid here, so the 8-byte length, short of the usual 12, is the one
        // thing wrong with the request.
        QTest::newRow("short property query") << control::StorageQueryProperty << propertyQuery(0, 0, 8) << 512 << error::InvalidParameter;
        QTest::newRow("unknown query type") << control::StorageQueryProperty << propertyQuery(0, 7) << 512 << error::InvalidParameter;
        QTest::newRow("unknown property") << control::StorageQueryProperty << propertyQuery(99) << 512 << error::NotSupported;
        // Four bytes cannot hold even the 8-byte header of version and size, which is the smallest
        // reply descriptorHeaderThenWhole asks for.
        QTest::newRow("descriptor into 4 bytes") << control::StorageQueryProperty << propertyQuery(0) << 4 << error::InsufficientBuffer;
        QTest::newRow("length into 4 bytes") << control::DiskGetLengthInfo << QByteArray() << 4 << error::InsufficientBuffer;
        // The geometry structure takes 24 bytes: 8 for the cylinders and four 32-bit fields. At 20
        // the last field does not fit.
        QTest::newRow("geometry into 20 bytes") << control::DiskGetDriveGeometry << QByteArray() << 20 << error::InsufficientBuffer;
        QTest::newRow("unknown control code") << quint32(0x12345) << QByteArray() << 512 << error::InvalidFunction;
    }
    void malformedRequestsFailLikeADrive()
    {
        QFETCH(quint32, code);
        QFETCH(QByteArray, input);
        QFETCH(int, outputSize);
        QFETCH(quint32, error);
        // The drive has a length and a sector size, so the length and geometry rows have data to
        // return and are refused for their output buffer.
        SimDrive drive(testsupport::simDrive(R"({"driveNumber":0,"descriptor":{"productId":"M"},"sizeBytes":1048576,
            "geometryBytesPerSector":512})"));
        const ControlReply reply = executeControl(drive, code, input, outputSize);
        QVERIFY(!reply.ok);
        QCOMPARE(reply.error, error);
    }

    void descriptorHeaderThenWhole()
    {
        SimDrive drive(testsupport::simDrive(R"({"driveNumber":0,"descriptor":{"productId":"ABC","serialNumber":"S"}})"));
        // An 8-byte output is enough for the header, and the reply is cut to it instead of
        // failing. The size field still gives the full length, which the second request uses as
        // its buffer size.
        const ControlReply header = executeControl(drive, control::StorageQueryProperty, propertyQuery(0), 8);
        QVERIFY(header.ok);
        QCOMPARE(header.output.size(), 8);
        const int size = int(bytes::u32(header.output, 4));
        const ControlReply whole = executeControl(drive, control::StorageQueryProperty, propertyQuery(0), size);
        QVERIFY(whole.ok);
        QCOMPARE(whole.output.size(), size);
    }

    void fixtureFolderLoadsSixDrivesInOrder()
    {
        QList<SimDriveSpec> specs;
        QString error;
        QVERIFY2(loadSimDriveFolder(testsupport::driveFixtureDir(), &specs, &error), qPrintable(error));
        QCOMPARE(specs.size(), 6);
        for (int i = 0; i < specs.size(); ++i)
            QCOMPARE(specs[i].driveNumber, i);
        // 7814037168 sectors of 512 bytes make 4000787030016 bytes, a value that does not fit in
        // 32 bits.
        QCOMPARE(specs[0].identity.lengthBytes.value(), quint64(4000787030016ULL));
    }

    void badFixturesAreReportedNotGuessed()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("a.json")), R"({"descriptor":{}})");
        QList<SimDriveSpec> specs;
        QString error;
        QVERIFY(!loadSimDriveFolder(dir.path(), &specs, &error));
        QVERIFY(error.contains(QLatin1String("driveNumber")));
        // Overwrites the same file, so the folder still holds one fixture and the new message can
        // only come from the bus name.
        writeFile(dir.filePath(QStringLiteral("a.json")), R"({"driveNumber":0,"descriptor":{"busType":"floppy"}})");
        QVERIFY(!loadSimDriveFolder(dir.path(), &specs, &error));
        QVERIFY(error.contains(QLatin1String("floppy")));
        // An unaccepted backend name and a simulation folder that does not exist both give no
        // backend, rather than some default one.
        QVERIFY(!createBackend(QStringLiteral("windows"), QString(), &error));
        QVERIFY(!createBackend(QStringLiteral("sim"), dir.filePath(QStringLiteral("missing")), &error));
    }

    // Numbers are checked against the field they fill instead of being converted
    // into something else (or, for negative and huge doubles, into undefined values).
    void fixtureNumbersOutOfRangeAreRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("negative size") << QByteArray(R"({"driveNumber":0,"sizeBytes":-1})")
                                       << "sizeBytes: -1 is out of range 0..18446744073709551615";
        // This is 2^64, one more than the largest value the field can hold.
        QTest::newRow("size past 64 bits") << QByteArray(R"({"driveNumber":0,"sizeBytes":18446744073709551616})")
                                           << "sizeBytes: 18446744073709551616 is out of range 0..18446744073709551615";
        QTest::newRow("size as negative text") << QByteArray(R"({"driveNumber":0,"sizeBytes":"-1"})")
                                               << R"(sizeBytes: "-1" is not a number from 0..18446744073709551615)";
        QTest::newRow("fractional sector count") << QByteArray(R"({"driveNumber":0,"ata":{"identify":{"sectors":1.5}}})")
                                                 << "ata/identify/sectors: 1.5 is not a whole number";
        // List entries appear in the path by their index from 0. The first attribute is accepted,
        // so the error names entry 1 and not the attribute's id 5.
        QTest::newRow("attribute value past a byte")
            << QByteArray(R"({"driveNumber":0,"ata":{"smart":{"attributes":[{"id":1},{"id":5,"current":256}]}}})")
            << "ata/smart/attributes/1/current: 256 is out of range 0..255";
        // Hexadecimal text is understood as a number: 0x1000000000000 is 2^48, or 281474976710656,
        // one past the limit. The message therefore speaks of the range and repeats the text as it
        // was written.
        QTest::newRow("raw value past 48 bits")
            << QByteArray(R"({"driveNumber":0,"ata":{"smart":{"attributes":[{"id":9,"raw":"0x1000000000000"}]}}})")
            << R"(ata/smart/attributes/0/raw: "0x1000000000000" is out of range 0..281474976710655)";
        QTest::newRow("IDENTIFY word past 16 bits") << QByteArray(R"({"driveNumber":0,"ata":{"identify":{"words":{"217":65536}}}})")
                                                    << "ata/identify/words/217: 65536 is out of range 0..65535";
        QTest::newRow("negative NVMe sensor") << QByteArray(R"({"driveNumber":0,"nvme":{"health":{"sensors":[311,-1]}}})")
                                              << "nvme/health/sensors/1: -1 is out of range 0..65535";
        // 4294967808 is 2^32 + 512. Cut to 32 bits it would become 512, a believable sector size,
        // so the range must be checked before the conversion.
        QTest::newRow("alignment past 32 bits") << QByteArray(R"({"driveNumber":0,"alignment":{"logical":4294967808}})")
                                                << "alignment/logical: 4294967808 is out of range 0..4294967295";
        QTest::newRow("drive number past 63") << QByteArray(R"({"driveNumber":64})") << "driveNumber: 64 is out of range 0..63";
        // Temperatures must be JSON numbers, unlike sizeBytes and raw, which also accept text.
        QTest::newRow("temperature as text") << QByteArray(R"({"driveNumber":0,"temperatureProperty":{"sensors":["40"]}})")
                                             << "temperatureProperty/sensors/0: not a number from -32768..32767";
    }
    void fixtureNumbersOutOfRangeAreRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        SimDriveSpec spec;
        QString text;
        QVERIFY(!parseSimDriveSpec(QJsonDocument::fromJson(json).object(), &spec, &text));
        QCOMPARE(text, error);
        // Values at the edge of each range, numbers as texts and bus names still load.
        QVERIFY2(parseSimDriveSpec(QJsonDocument::fromJson(R"({"driveNumber":63,"sizeBytes":"18446744073709551615",
            "descriptor":{"busType":"nvme"},"temperatureProperty":-40,
            "ata":{"smart":{"attributes":[{"id":255,"current":255,"raw":281474976710655}]}}})").object(), &spec, &text),
                 qPrintable(text));
        // The largest 64-bit value is given as text above because a JSON number of that size is
        // held as a double, which would round it up to 2^64 and out of range.
        QCOMPARE(spec.identity.lengthBytes.value(), ~quint64(0));
    }

    void linuxIdentityFromSysfs()
    {
        QTemporaryDir root;
        addSysDisk(root.path(), QStringLiteral("sda"), QStringLiteral("pci0000:00/0000:00:1f.2/ata1/host0/target0:0:0/0:0:0:0/block"),
                   "WDC WD40EFRX-68N", 7814037168ULL, 1);
        addSysDisk(root.path(), QStringLiteral("sdb"), QStringLiteral("pci0000:00/0000:00:14.0/usb2/2-1/host6/block"),
                   "Elements 25A3", 100, 1);
        addSysDisk(root.path(), QStringLiteral("nvme0n1"), QStringLiteral("pci0000:00/0000:00:1d.0/nvme/nvme0"),
                   "Samsung SSD 980 PRO 1TB", 1953525168ULL, 0);
        // A loop device has a block entry like the others but is no physical disk, so the list of
        // whole disks below must leave it out.
        addSysDisk(root.path(), QStringLiteral("loop0"), QStringLiteral("virtual/block"), "", 10, 0);
        const QString block = root.filePath(QStringLiteral("block"));
        QCOMPARE(linuxsys::wholeDiskNames(block), (QStringList{"nvme0n1", "sda", "sdb"}));

        const DriveIdentity sata = linuxsys::identityFromSysfs(block, QStringLiteral("sda"));
        QCOMPARE(sata.storageBusType, storagebus::Sata);
        QCOMPARE(sata.productId, QByteArray("WDC WD40EFRX-68N"));
        // The 512 is the fixed unit of the sysfs size attribute; it does not come from the
        // 4096-byte physical sector checked next.
        QCOMPARE(sata.lengthBytes.value(), 7814037168ULL * 512);
        QCOMPARE(sata.alignmentPhysicalSectorSize.value(), 4096u);
        QCOMPARE(sata.incursSeekPenalty.value(), true);
        QCOMPARE(linuxsys::identityFromSysfs(block, QStringLiteral("sdb")).storageBusType, storagebus::Usb);
        const DriveIdentity nvme = linuxsys::identityFromSysfs(block, QStringLiteral("nvme0n1"));
        QCOMPARE(nvme.storageBusType, storagebus::Nvme);
        QCOMPARE(nvme.incursSeekPenalty.value(), false);
    }

    // What the plain sysfs attributes leave out: the model of an SD/MMC card, the
    // LUNs behind one USB device that has only its own serial, and the rotation
    // rate a SCSI disk reports in its Block Device Characteristics page.
    void linuxIdentityOfReadersDocksAndScsiDisks()
    {
        QTemporaryDir root;
        const QString usbDevice = QStringLiteral("pci0000:00/0000:00:14.0/usb2/2-1");
        // Makes sdb and sdc as LUN 0 and 1 of one USB device. Their paths differ only in the last
        // number of the SCSI address, 6:0:0:0 against 6:0:0:1, and in the disk name.
        for (int lun = 0; lun < 2; ++lun) {
            const QString name = QStringLiteral("sd%1").arg(QChar('b' + lun));
            addSysDisk(root.path(), name, usbDevice + QStringLiteral("/2-1:1.0/host6/target6:0:0/6:0:0:%1/block").arg(lun),
                       "Dual Bay", 100, 1);
            QFile::remove(root.filePath(QStringLiteral("block/%1/device/serial").arg(name))); // no VPD pages either
        }
        // This serial belongs to the USB device folder 2-1, above both disks. With their own
        // serial files removed, both have to find it by way of their device path.
        writeFile(root.path() + QStringLiteral("/devices/") + usbDevice + QStringLiteral("/serial"), "000000001404\n");
        addSysDisk(root.path(), QStringLiteral("mmcblk0"), QStringLiteral("platform/fe320000.mmc/mmc_host/mmc0/mmc0:aaaa/block"),
                   "", 124735488, 0);
        writeFile(root.filePath(QStringLiteral("block/mmcblk0/device/name")), "SD64G\n");
        addSysDisk(root.path(), QStringLiteral("sdd"), QStringLiteral("pci0000:00/0000:00:05.0/host0/target0:0:0/0:0:0:0/block"),
                   "SAS 15K", 100, 1);
        // The page has a 4-byte header and 0x3C = 60 bytes of data. Byte 1 is the page code, bytes
        // 2 and 3 the data length, and bytes 4 and 5 the rate, high byte first: 0x3A98 is 15000.
        QByteArray b1(64, '\0');
        b1[1] = char(0xB1);
        b1[3] = 0x3C;
        b1[4] = char(0x3A); // 15000 rpm
        b1[5] = char(0x98);
        writeFile(root.filePath(QStringLiteral("block/sdd/device/vpd_pgb1")), b1);
        const QString block = root.filePath(QStringLiteral("block"));

        const DriveIdentity lun0 = linuxsys::identityFromSysfs(block, QStringLiteral("sdb"));
        const DriveIdentity lun1 = linuxsys::identityFromSysfs(block, QStringLiteral("sdc"));
        QCOMPARE(lun0.serialNumber, QByteArray("000000001404"));
        QCOMPARE(lun1.serialNumber, QByteArray("000000001404"));
        QCOMPARE(lun0.bridgeLun, std::optional<quint32>(0));
        QCOMPARE(lun1.bridgeLun, std::optional<quint32>(1));
        // The location joins the PCI address of the USB controller with the port path 2-1. Both
        // disks share it, as they share the serial, so only the LUN tells them apart.
        QCOMPARE(lun0.bridgeLocation, QStringLiteral("pci-0000:00:14.0-usb-2-1"));
        QCOMPARE(lun1.bridgeLocation, lun0.bridgeLocation);
        const DriveIdentity card = linuxsys::identityFromSysfs(block, QStringLiteral("mmcblk0"));
        QCOMPARE(card.storageBusType, storagebus::Mmc);
        QCOMPARE(card.productId, QByteArray("SD64G"));
        QCOMPARE(linuxsys::identityFromSysfs(block, QStringLiteral("sdd")).nominalRotationRate, std::optional<quint16>(15000));
        // The disk is marked as rotating but has no characteristics page, so the rate stays unset
        // instead of being assumed.
        QVERIFY(!lun0.nominalRotationRate);

        // The probe carries them into the disk records.
        LinuxDriveNumbers numbers(block);
        LinuxStorage storage(numbers);
        // Records carry a drive number, so they are keyed by node name through the same numbers
        // object. Looking up a name that was not found gives a default DiskInfo, not an error.
        QHash<QString, DiskInfo> byNode;
        for (const DiskInfo& d : enumeratePhysicalDisks(storage))
            byNode.insert(numbers.nameOf(d.index), d);
        QCOMPARE(byNode.value("sdb").bridgeLun, 0);
        QCOMPARE(byNode.value("sdc").bridgeLun, 1);
        QCOMPARE(byNode.value("sdc").bridgeSerial, QStringLiteral("000000001404"));
        QCOMPARE(byNode.value("sdd").bridgeLun, -1); // not behind a USB bridge
        QVERIFY(byNode.value("sdd").bridgeSerial.isEmpty());
        QCOMPARE(byNode.value("mmcblk0").model, QStringLiteral("SD64G"));
        QCOMPARE(byNode.value("sdd").rotationRpm, 15000);
        QCOMPARE(byNode.value("sdd").mediaType, int(MediaHdd));
        QCOMPARE(byNode.value("sdb").rotationRpm, -1); // rotating, speed unknown
    }

    // Block Device Characteristics pages as sysfs hands them out.
    void rotationRateFromVpdB1_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("rate"); // -1: none
        // The start of a page B1 that declares 0x3c = 60 bytes of data. The full rows add exactly
        // that many: 2 for the rate and 58 zeros.
        const QByteArray head = QByteArray::fromHex("00b1003c");
        QTest::newRow("15000 rpm") << head + QByteArray::fromHex("3a98") + QByteArray(58, '\0') << 15000;
        // The value 1 is the standard's mark for a medium that does not rotate. It is returned as
        // it stands, so a caller must not take it for a speed.
        QTest::newRow("non-rotating") << head + QByteArray::fromHex("0001") + QByteArray(58, '\0') << 1;
        QTest::newRow("not reported") << head + QByteArray(60, '\0') << 0;
        QTest::newRow("another page") << QByteArray::fromHex("00b0003c1c20") << -1;
        // The bytes 1c20 would read as 7200, but a declared length of 1 does not cover a two-byte
        // rate. The declared length counts, not just the bytes present.
        QTest::newRow("page length below 2") << QByteArray::fromHex("00b100011c20") << -1;
        QTest::newRow("truncated") << QByteArray::fromHex("00b1003c1c") << -1;
        QTest::newRow("missing") << QByteArray() << -1;
    }
    void rotationRateFromVpdB1()
    {
        QFETCH(QByteArray, page);
        const std::optional<quint16> rate = linuxsys::nominalRotationRateFromVpdB1(page);
        // A rate is an unsigned 16-bit value and can never be -1, so -1 can stand for no rate in
        // the table, apart from a reported 0.
        QTEST(rate ? int(*rate) : -1, "rate");
    }

    void linuxDriveNumbersStayStable()
    {
        QTemporaryDir root;
        addSysDisk(root.path(), QStringLiteral("sda"), QStringLiteral("pci/ata1/block"), "A", 100, 1);
        addSysDisk(root.path(), QStringLiteral("sdc"), QStringLiteral("pci/ata3/block"), "C", 100, 1);
        LinuxDriveNumbers numbers(root.filePath(QStringLiteral("block")));
        // The first listing numbers the disks from 0 in name order.
        QCOMPARE(numbers.refresh(), (QHash<int, QString>{{0, "sda"}, {1, "sdc"}}));
        // A disk plugged in later that sorts first must not take another disk's number.
        addSysDisk(root.path(), QStringLiteral("sd0"), QStringLiteral("pci/usb1/block"), "U", 100, 1);
        QFile::remove(root.filePath(QStringLiteral("block/sda")));
        // Known disks are answered without a new listing; a gone or new one is found.
        QCOMPARE(numbers.nameOf(1), QStringLiteral("sdc"));
        QCOMPARE(numbers.nameOf(0), QString());
        // The new disk gets the next unused number, 2, and not the 0 that sda left free; otherwise
        // a caller still holding 0 would reach a different disk.
        QCOMPARE(numbers.nameOf(2), QStringLiteral("sd0"));
        QCOMPARE(numbers.numberOf(QStringLiteral("sd0")), 2);
        QCOMPARE(numbers.current(), (QHash<int, QString>{{1, "sdc"}, {2, "sd0"}}));
        QCOMPARE(numbers.refresh(), (QHash<int, QString>{{1, "sdc"}, {2, "sd0"}}));
        LinuxStorage storage(numbers);
        QCOMPARE(storage.driveNumbers(64), (QList<int>{1, 2}));
        // The argument is an upper bound on the drive number, not on how many are returned: 2 is
        // left out although only one number is in the list.
        QCOMPARE(storage.driveNumbers(2), QList<int>{1}); // the probe's bound holds
    }

    void linuxBackendOnThisMachineDoesNotCrash()
    {
        LinuxBackend backend;
        for (int n = 0; n < 64; ++n) {
            // Which disks exist depends on the machine, so a number without a channel is skipped
            // and no identity is compared.
            const auto channel = backend.storage().openDrive(n, DriveAccess::ReadOnly);
            if (channel)
                (void)channel->drive().identity();
        }
        // Checks only that the query is answered; the result may hold no disks at all.
        QVERIFY(backend.wmi().query(QStringLiteral("ROOT\\Microsoft\\Windows\\Storage"),
                                    QStringLiteral("SELECT DeviceId, SerialNumber FROM MSFT_PhysicalDisk")).has_value());
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it. Without that include the meta-object through which QtTest finds the slots would not be
// defined.
KESTROVA_TEST_CLASS(PlatformTest)
#include "test_platform.moc"
