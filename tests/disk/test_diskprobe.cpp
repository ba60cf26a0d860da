/*
 * Tests how a raw storage descriptor becomes model, serial, firmware, bus and media type, and
 * which simulated drives an enumeration lists with which sector sizes. The parsing rows pass
 * hand-built bytes straight to the parser and use a simulated drive only to answer the
 * seek-penalty question. The enumeration test goes through the whole backend instead, so there the
 * drive's JSON supplies everything.
 */
#include "disk/diskprobe.h"
#include "platform/bytes.h"
#include "platform/sim/simdrive.h"
#include "support/simdrives.h"
#include "support/testregistry.h"

using testsupport::simBackend;
using testsupport::simDrive;

namespace {

// One string of the descriptor: the position of the header field that holds its offset, and the
// text that offset will point to.
struct DescriptorText {
    int offsetField; // 12 vendor, 16 product, 20 revision, 24 serial
    QByteArray text;
};

// A STORAGE_DEVICE_DESCRIPTOR written byte by byte, independent of the simulator's encoder.
QByteArray descriptorBytes(quint32 busType, bool removable, const QList<DescriptorText>& texts)
{
    // The strings start right after this 36-byte header. Offset fields that no text fills stay 0,
    // which the parser takes as no text.
    QByteArray d(36, '\0');
    bytes::put8(d, 10, removable ? 1 : 0);
    bytes::put32(d, 28, busType);
    for (const DescriptorText& t : texts) {
        // The offset is the size before the append, so it points at the first character. A single
        // text "M" for field 16 is stored at 36 and, with its NUL, brings the total to 38.
        bytes::put32(d, t.offsetField, quint32(d.size()));
        d.append(t.text);
        d.append('\0');
    }
    // The total length can be written only after the last text has been appended.
    bytes::put32(d, 4, quint32(d.size()));
    return d;
}

} // namespace

class DiskProbeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void descriptorParsing_data()
    {
        QTest::addColumn<QByteArray>("descriptor");
        // The text goes into the drive's JSON as it stands: "true" or "false" becomes the value,
        // and an empty string leaves the property out, so the drive gives no answer.
        QTest::addColumn<QString>("seekPenalty"); // fixture value for the seek-penalty property
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<int>("bus");
        QTest::addColumn<int>("media");
        QTest::addColumn<int>("rpm");

        // The blanks around the serial are trimmed. A seek penalty makes the disk an HDD with rpm
        // -1, where the other rows expect 0.
        QTest::newRow("sata hdd") << descriptorBytes(11, false, {{16, "ST4000DM004"}, {20, "0001"}, {24, "  ZFN0K3RT  "}})
                                  << "true" << "ST4000DM004" << "ZFN0K3RT" << "0001" << int(BusSata) << int(MediaHdd) << -1;
        QTest::newRow("product offset 0 -> padded vendor id")
            << descriptorBytes(3, false, {{12, "  Kingston  "}}) << "false" << "Kingston" << "" << "" << int(BusSata)
            << int(MediaSsd) << 0;
        // The removable flag outweighs bus type 11, which the row above it in the table without
        // the flag reports as SATA.
        QTest::newRow("removable sata -> usb") << descriptorBytes(11, true, {{16, "Stick"}}) << "false" << "Stick" << ""
                                               << "" << int(BusUsb) << int(MediaSsd) << 0;
        QTest::newRow("nvme with seek penalty is still ssd")
            << descriptorBytes(17, false, {{16, "Samsung SSD 980"}}) << "true" << "Samsung SSD 980" << "" << ""
            << int(BusNvme) << int(MediaSsd) << 0;
        QTest::newRow("no seek penalty answer -> unknown media")
            << descriptorBytes(8, false, {{16, "RAID volume"}}) << "" << "RAID volume" << "" << "" << int(BusRaid)
            << int(MediaUnknown) << 0;
        QTest::newRow("other bus") << descriptorBytes(14, false, {{16, "Virtual Disk"}}) << "" << "Virtual Disk" << ""
                                   << "" << int(BusOther) << int(MediaUnknown) << 0;
        // 70 characters of model are cut to 64 and 40 of firmware to 32, so the two limits are
        // separate.
        QTest::newRow("model cut at 64, firmware at 32")
            << descriptorBytes(11, false, {{16, QByteArray(70, 'M')}, {20, QByteArray(40, 'F')}}) << "" << QString(64, 'M')
            << "" << QString(32, 'F') << int(BusSata) << int(MediaUnknown) << 0;
    }
    void descriptorParsing()
    {
        QFETCH(QByteArray, descriptor);
        QFETCH(QString, seekPenalty);
        QByteArray json = R"({"driveNumber":0)";
        if (!seekPenalty.isEmpty())
            json += ",\"seekPenalty\":" + seekPenalty.toLatin1();
        json += "}";
        // The descriptor is handed over as an argument, so this drive needs no descriptor of its
        // own in the JSON.
        platform::DeviceChannel channel(std::make_shared<platform::SimDrive>(simDrive(json.constData())));
        DiskInfo disk;
        parseDeviceDescriptor(channel, descriptor, disk);
        QTEST(disk.model, "model");
        QTEST(disk.serial, "serial");
        QTEST(disk.firmware, "firmware");
        QTEST(disk.busType, "bus");
        QTEST(disk.mediaType, "media");
        QTEST(disk.rotationRpm, "rpm");
    }

    void descriptorNeverReadsPastItsEnd()
    {
        // Serial offset points at the last byte, text runs to the end without a NUL;
        // revision offset points outside the buffer.
        QByteArray d = descriptorBytes(11, false, {{16, "M"}});
        d.append("XY");
        // The buffer is 38 bytes before the append and 40 after, so the serial offset is 38, at
        // the X, and the revision offset is 140. The length stored in the header still says 38;
        // reading XY shows that the buffer's real size is the limit.
        bytes::put32(d, 24, quint32(d.size() - 2));
        bytes::put32(d, 20, quint32(d.size() + 100));
        QCOMPARE(descriptorText(d, bytes::u32(d, 24), 64), QStringLiteral("XY"));
        QCOMPARE(descriptorText(d, bytes::u32(d, 20), 32), QString());
        QCOMPARE(descriptorText(d, 0, 64), QString());
    }

    void probeSizesAndPresence()
    {
        auto backend = simBackend({
            simDrive(R"({"driveNumber":0})"),                                      // opens, says nothing: absent
            simDrive(R"({"driveNumber":1,"sizeBytes":1000000})"),                  // only a length: listed
            simDrive(R"({"driveNumber":2,"descriptor":{"productId":"G"},"geometryBytesPerSector":4096})"),
            simDrive(R"({"driveNumber":3,"descriptor":{"productId":"A"},"alignment":{"logical":256,"physical":131072},
                         "geometryBytesPerSector":4096})"),
            simDrive(R"({"driveNumber":4,"descriptor":{"productId":"B"},"alignment":{"logical":4096,"physical":4096}})"),
            simDrive(R"({"driveNumber":5,"opens":false,"descriptor":{"productId":"Locked"},"sizeBytes":5})"),
        });
        const QList<DiskInfo> disks = enumeratePhysicalDisks(backend->storage());
        // Drive 0 gives no data and drive 5 does not open, so four remain and list positions 0 to
        // 3 hold drives 1 to 4.
        QCOMPARE(disks.size(), 4);
        QCOMPARE(disks[0].index, 1);
        QCOMPARE(disks[0].model, QString());
        QCOMPARE(disks[0].sizeBytes, quint64(1000000));
        QCOMPARE(disks[0].devicePath, QStringLiteral("\\\\.\\PhysicalDrive1"));
        // alignment fails, geometry says 4096: both sizes follow it
        QCOMPARE(disks[1].logicalSectorSize, 4096u);
        QCOMPARE(disks[1].physicalSectorSize, 4096u);
        // implausible alignment values are ignored, and geometry is not consulted
        QCOMPARE(disks[2].logicalSectorSize, 512u);
        QCOMPARE(disks[2].physicalSectorSize, 512u);
        QCOMPARE(disks[3].logicalSectorSize, 4096u);
        // An index of -1 is how a single probe reports no disk, both for drive 0, which opens but
        // says nothing, and for number 63, which the backend does not have.
        QCOMPARE(probePhysicalDisk(backend->storage(), 0).index, -1);
        QCOMPARE(probePhysicalDisk(backend->storage(), 63).index, -1);
    }
};

KESTROVA_TEST_CLASS(DiskProbeTest)
#include "test_diskprobe.moc"
