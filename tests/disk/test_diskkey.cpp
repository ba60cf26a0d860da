/*
 * Checks two functions that work in place on the disk list of one scan: one decides whether a
 * serial belongs to a USB bridge or to the disk behind it, the other keeps two disks from ending
 * up with the same key. behindBridge builds most of the input, with the serial first put down as
 * the bridge's. Each _data method fills a table, and Qt Test runs the slot of the same name once
 * per row.
 */
#include "disk/diskkey.h"
#include "disk/diskprobe.h"
#include "support/diskbuilder.h"
#include "support/testregistry.h"

namespace {

// A disk as the probe sees it behind a USB bridge: the descriptor's serial taken
// for the bridge's until told otherwise.
DiskInfo behindBridge(int index, const QString& serial, int lun, const QString& bridgeLocation)
{
    DiskInfo disk = testsupport::DiskBuilder(index).serial(serial).model(QStringLiteral("Dock")).bus(BusUsb);
    disk.bridgeLun = lun;
    disk.bridgeLocation = bridgeLocation;
    disk.bridgeSerial = serial;
    // An empty bridge location leaves the disk with no location at all. Otherwise the LUN becomes
    // the last part: bridge pci-0000:00:14.0-usb-2-1 with LUN 1 gives
    // pci-0000:00:14.0-usb-2-1-0:0:1.
    disk.location = bridgeLocation.isEmpty() ? QString() : bridgeLocation + QStringLiteral("-0:0:%1").arg(lun);
    return disk;
}

} // namespace

// How the scan keeps the disks of one scan apart: whose serial a USB bridge
// reported, and no two disks of a scan on one key.
class DiskKeyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Whether each disk's bridge serial is kept after the probe (true) or cleared as
    // the disk's own (false).
    void settleBridgeSerials_data()
    {
        QTest::addColumn<QList<DiskInfo>>("disks");
        QTest::addColumn<QList<bool>>("bridgeSerialKept");
        const QString dock = QStringLiteral("pci-0000:00:14.0-usb-2-1");
        const QString other = QStringLiteral("pci-0000:00:14.0-usb-2-2");
        QTest::newRow("LUNs with one serial: the bridge's")
            << QList<DiskInfo>{behindBridge(1, "152D00539000", 0, dock), behindBridge(2, "152D00539000", 1, dock)}
            << QList<bool>{true, true};
        QTest::newRow("a serial per LUN: the disks' own")
            << QList<DiskInfo>{behindBridge(1, "FIDUAS-0010", 0, dock), behindBridge(2, "FIDUAS-0011", 1, dock)}
            << QList<bool>{false, false};
        // The trailing blank must not make these look like two serials, or both would be cleared
        // as the disks' own.
        QTest::newRow("blanks aside, one serial")
            << QList<DiskInfo>{behindBridge(1, "SER1 ", 0, dock), behindBridge(2, "SER1", 1, dock)} << QList<bool>{true, true};
        QTest::newRow("a LUN alone cannot tell") << QList<DiskInfo>{behindBridge(1, "FIDUAS-0011", 1, dock)}
                                                 << QList<bool>{true};
        // Serials are compared only among LUNs at one bridge location, so two differing serials on
        // two bridges prove nothing.
        QTest::newRow("two bridges, one LUN each")
            << QList<DiskInfo>{behindBridge(1, "FIDUAS-0010", 0, dock), behindBridge(2, "FIDUAS-0011", 0, other)}
            << QList<bool>{true, true};
        // Two empty locations do not count as one bridge; if they did, these differing serials
        // would be cleared as in the row with a serial per LUN.
        QTest::newRow("bridge location unknown")
            << QList<DiskInfo>{behindBridge(1, "FIDUAS-0010", 0, QString()), behindBridge(2, "FIDUAS-0011", 1, QString())}
            << QList<bool>{true, true};
        // The outcome is decided per disk: the differing serial on LUN 1 is cleared as its own,
        // while the zeros on LUN 0 stay with the bridge.
        QTest::newRow("a zero serial is nobody's own")
            << QList<DiskInfo>{behindBridge(1, "000000000000", 0, dock), behindBridge(2, "FIDUAS-0011", 1, dock)}
            << QList<bool>{true, false};
        // Of three LUNs two share the bridge's serial; the third has its own.
        QTest::newRow("three LUNs")
            << QList<DiskInfo>{behindBridge(1, "B1", 0, dock), behindBridge(2, "B1", 1, dock), behindBridge(3, "OWN", 2, dock)}
            << QList<bool>{true, true, false};
    }
    void settleBridgeSerials()
    {
        QFETCH(QList<DiskInfo>, disks);
        QFETCH(QList<bool>, bridgeSerialKept);
        // The function changes the list in place, so this copy is what shows that serial and LUN
        // are left alone. The leading :: in the call is needed because the slot of the same name
        // hides the free function.
        const QList<DiskInfo> probed = disks;
        ::settleBridgeSerials(disks);
        for (qsizetype i = 0; i < disks.size(); ++i) {
            QCOMPARE(disks.at(i).bridgeSerial.isEmpty(), !bridgeSerialKept.at(i));
            QCOMPARE(disks.at(i).serial, probed.at(i).serial);
            QCOMPARE(disks.at(i).bridgeLun, probed.at(i).bridgeLun);
        }
    }

    void distinguishDiskKeys_data()
    {
        QTest::addColumn<QList<DiskInfo>>("disks");
        QTest::addColumn<QStringList>("keys");
        const QString dockA = QStringLiteral("pci-0000:00:14.0-usb-2-1");
        const QString dockB = QStringLiteral("pci-0000:00:14.0-usb-2-2");
        QTest::newRow("serials apart") << QList<DiskInfo>{behindBridge(1, "S1", 0, dockA), behindBridge(2, "S2", 0, dockB)}
                                       << QStringList{"S1", "S2"};
        // The LUNs and namespaces of one device keep their suffixes.
        DiskInfo ns2 = testsupport::DiskBuilder(4).serial("S4EW").model("NVMe");
        // Namespace 2 must end in _ns2, while drive 3, with the same serial and no namespace set
        // here, keeps the bare S4EW.
        ns2.nvmeNamespace = 2;
        QTest::newRow("LUNs and namespaces")
            << QList<DiskInfo>{behindBridge(1, "S1", 0, dockA), behindBridge(2, "S1", 1, dockA),
                               testsupport::DiskBuilder(3).serial("S4EW").model("NVMe").build(), ns2}
            << QStringList{"S1", "S1_lun1", "S4EW", "S4EW_ns2"};
        // Disks 1 and 2 would both get 152D00539000, so both move to a key made of location and
        // model, not just the later one. Disk 3 already differs by its _lun1 suffix and keeps the
        // serial.
        QTest::newRow("two docks, one bridge serial")
            << QList<DiskInfo>{behindBridge(1, "152D00539000", 0, dockA), behindBridge(2, "152D00539000", 0, dockB),
                               behindBridge(3, "152D00539000", 1, dockB)}
            << QStringList{"pd_" + dockA + "-0:0:0_Dock", "pd_" + dockB + "-0:0:0_Dock", "152D00539000_lun1"};
        // Without a location the key falls back to drive number and model.
        QTest::newRow("no place known")
            << QList<DiskInfo>{testsupport::DiskBuilder(1).serial("AA000").model("SSD").build(),
                               testsupport::DiskBuilder(2).serial("AA000").model("SSD").build()}
            << QStringList{"pd1_SSD", "pd2_SSD"};
        // Two disks that report one serial and one place: their drive numbers tell.
        DiskInfo first = testsupport::DiskBuilder(1).serial("AA000").model("SSD");
        first.location = QStringLiteral("pci-0000:00:17.0");
        // The copy shares serial, model and location, so a key made from the location would
        // collide as well; only the index set next differs.
        DiskInfo second = first;
        second.index = 2;
        QTest::newRow("one place too") << QList<DiskInfo>{first, second} << QStringList{"pd1_SSD", "pd2_SSD"};
        QTest::newRow("zero serials at two places")
            << QList<DiskInfo>{behindBridge(1, "000000000000", 0, dockA), behindBridge(2, "000000000000", 0, dockB)}
            << QStringList{"pd_" + dockA + "-0:0:0_Dock", "pd_" + dockB + "-0:0:0_Dock"};
    }
    void distinguishDiskKeys()
    {
        QFETCH(QList<DiskInfo>, disks);
        ::distinguishDiskKeys(disks);
        // The keys are read through diskKeyOf after the call, so the test depends on the resulting
        // keys and not on which fields were changed to get them.
        QStringList keys;
        for (const DiskInfo& disk : std::as_const(disks))
            keys << diskKeyOf(disk);
        QTEST(keys, "keys");
    }
};

KESTROVA_TEST_CLASS(DiskKeyTest)
#include "test_diskkey.moc"
