#include "app/history/diskkeymoves.h"
#include "support/diskbuilder.h"
#include "support/testregistry.h"

namespace {

const QString Model = QStringLiteral("WDC WD40EFRX-68N");
constexpr quint64 Size = 4000787030016ULL;

// A disk behind a USB bridge whose own serial was read; the bridge reports `bridge`.
DiskInfo ownSerialRead(int index, const QString& serial, const QString& bridge, int lun, const QString& model = Model)
{
    DiskInfo disk = testsupport::DiskBuilder(index).serial(serial).model(model).size(Size).bus(BusUsb);
    disk.bridgeLun = lun;
    disk.bridgeSerial = bridge;
    disk.bridgeLocation = QStringLiteral("pci-0000:00:14.0-usb-2-%1").arg(index);
    disk.location = disk.bridgeLocation + QStringLiteral("-0:0:%1").arg(lun);
    return disk;
}

using Stored = QHash<QString, StoredDiskIdentity>;

} // namespace

// Which earlier key's history a disk takes along: only one that can be nobody else's.
class DiskKeyMovesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plan_data()
    {
        QTest::addColumn<QList<DiskInfo>>("disks");
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<QStringList>("moves"); // "from>to"
        const StoredDiskIdentity wd{Model, qint64(Size)};
        QTest::newRow("the bay's key, one disk can be its")
            << QList<DiskInfo>{ownSerialRead(1, "WD-1", "S", 0)} << Stored{{"S", wd}} << QStringList{"S>WD-1"};
        QTest::newRow("the disk has a history of its own")
            << QList<DiskInfo>{ownSerialRead(1, "WD-1", "S", 0)} << Stored{{"S", wd}, {"WD-1", wd}} << QStringList();
        QTest::newRow("another model in the bay")
            << QList<DiskInfo>{ownSerialRead(1, "ST-1", "S", 0, "ST4000VN008-2DR1")} << Stored{{"S", wd}} << QStringList();
        QTest::newRow("another capacity in the bay")
            << QList<DiskInfo>{ownSerialRead(1, "WD-1", "S", 0)} << Stored{{"S", {Model, 2000398934016}}} << QStringList();
        // Two docks whose bridges report one serial: either disk may have been keyed S.
        QTest::newRow("two disks claim the bay's key")
            << QList<DiskInfo>{ownSerialRead(1, "WD-1", "S", 0), ownSerialRead(2, "ST-1", "S", 0, "ST4000VN008-2DR1")}
            << Stored{{"S", wd}} << QStringList();
        // A disk of the scan still has that key: its history is live.
        QTest::newRow("the bay's key is another disk's")
            << QList<DiskInfo>{ownSerialRead(1, "WD-1", "S", 0), ownSerialRead(2, "S", "S", 0, "ST4000VN008-2DR1")}
            << Stored{{"S", wd}} << QStringList();
        QTest::newRow("a twin in the scan")
            << QList<DiskInfo>{ownSerialRead(1, "WD-1", "S", 0), ownSerialRead(2, "WD-2", "T", 0)}
            << Stored{{"S", wd}} << QStringList();
        QTest::newRow("that model at another capacity in the scan")
            << QList<DiskInfo>{ownSerialRead(1, "WD-1", "S", 0),
                               testsupport::DiskBuilder(5).serial("WD-5").model(Model).size(2000398934016).build()}
            << Stored{{"S", wd}} << QStringList{"S>WD-1"};
        // The bridge's serial was another dock's too when the bay was keyed: by where it sits.
        QTest::newRow("the bay keyed by where it sits")
            << QList<DiskInfo>{ownSerialRead(1, "WD-1", "S", 0)}
            << Stored{{"pd_pci-0000:00:14.0-usb-2-1-0:0:0_" + Model, wd}}
            << QStringList{"pd_pci-0000:00:14.0-usb-2-1-0:0:0_" + Model + ">WD-1"};
        QTest::newRow("a twin in the history")
            << QList<DiskInfo>{ownSerialRead(1, "WD-1", "S", 0)} << Stored{{"S", wd}, {"WD-2", wd}} << QStringList();
        // The disk's own serial with the LUN, as a bridge reporting it was keyed: its
        // history whatever twins there are.
        DiskInfo uas = ownSerialRead(1, "FID-11", QString(), 1);
        QTest::newRow("own serial with the LUN")
            << QList<DiskInfo>{uas, ownSerialRead(2, "FID-10", QString(), 0)}
            << Stored{{"FID-11_lun1", wd}, {"FID-10", wd}} << QStringList{"FID-11_lun1>FID-11"};
        // ... but never into a history the disk already has under its own key: no merging.
        QTest::newRow("own serial with the LUN, and a history of its own")
            << QList<DiskInfo>{uas} << Stored{{"FID-11_lun1", wd}, {"FID-11", wd}} << QStringList();
        // A zero serial was its key alone; now where the disk sits is.
        DiskInfo zeros = testsupport::DiskBuilder(3).serial("0000000000000000").model(Model).size(Size);
        zeros.location = QStringLiteral("pci-0000:00:17.0-ata1");
        QTest::newRow("a zero serial's key")
            << QList<DiskInfo>{zeros} << Stored{{"0000000000000000", wd}}
            << QStringList{"0000000000000000>pd_pci-0000:00:17.0-ata1_" + Model};
    }
    void plan()
    {
        QFETCH(QList<DiskInfo>, disks);
        QFETCH(Stored, stored);
        QStringList moves;
        for (const DiskKeyMove& move : planDiskKeyMoves(disks, stored))
            moves << move.fromKey + ">" + move.toKey;
        QTEST(moves, "moves");
    }
};

KESTROVA_TEST_CLASS(DiskKeyMovesTest)
#include "test_diskkeymoves.moc"
