#include "dockcycles.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "services/alerts/alerttypes.h"
#include "support/diskbuilder.h"
#include "support/testregistry.h"

#include <QSet>
#include <QTest>

using testsupport::DockCycles;
using Seat = testsupport::DockCycles::Seat;

namespace {

const QString WdRed = QStringLiteral("WD-WCC7K4HJ8N2L");
const QString WdRedB = QStringLiteral("WD-WCC7K7XR3F9D");
const QString IronWolf = QStringLiteral("ZGY5K2P1");
const QString WdModel = QStringLiteral("WDC WD40EFRX-68N");
const qint64 WdSize = 4000787030016;

DiskPrefs customLimits()
{
    DiskPrefs prefs;
    prefs.useCustomTempThresholds = true;
    prefs.yellowTempC = 45;
    prefs.redTempC = 52;
    return prefs;
}

bool distinct(const QStringList& keys) { return QSet<QString>(keys.cbegin(), keys.cend()).size() == keys.size(); }

} // namespace

// Disks behind USB bridges: one disk, one key, one history. No two disks of a scan
// share a key; history moves from a bay's key to a disk's own only when no other
// disk can be the one the bay held; stored data of earlier versions stays readable.
class DiskIdentityTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DockCycles> dock;

    // The temperatures of the samples stored under a key, oldest first: each disk of
    // the fixtures has a temperature of its own.
    QList<int> temperaturesUnder(const QString& key)
    {
        QList<int> temperatures;
        for (const DiskSample& sample : dock->db().loadSamples(key, 50))
            temperatures << sample.temperatureC;
        return temperatures;
    }

    // A profile and samples under a key, as an earlier version of the program stored them.
    void storeEarlierEntry(const QString& key, const QString& model, qint64 size, const QList<int>& temperatures)
    {
        QCOMPARE(dock->runOnFile(QStringLiteral("INSERT INTO disks (disk_key, serial_number, model, bus_type, "
                                                "capacity_bytes, device_path, first_seen, last_seen) VALUES "
                                                "('%1', '%1', '%2', 'USB', %3, '\\\\.\\PhysicalDrive3', "
                                                "'2026-01-01T00:00:00.000Z', '2026-01-02T00:00:00.000Z')")
                                     .arg(key, model)
                                     .arg(size)),
                 QStringList());
        for (qsizetype i = 0; i < temperatures.size(); ++i) {
            QCOMPARE(dock->runOnFile(QStringLiteral("INSERT INTO sample_logs (disk_key, sampled_at, temperature_c, "
                                                    "health_score) VALUES ('%1', '2026-01-01T00:%2:00.000Z', %3, 90)")
                                         .arg(key)
                                         .arg(i, 2, 10, QLatin1Char('0'))
                                         .arg(temperatures.at(i))),
                     QStringList());
        }
    }

private Q_SLOTS:
    void init() { dock = std::make_unique<DockCycles>(); }
    void cleanup() { dock.reset(); }

    // Two docks whose bridges both report 000000000000, their disks' own serials not
    // readable: two keys naming where each disk sits, not one shared key. Once the own
    // serials are read, each disk takes its own dock's history only.
    void docksWithOneZeroSerialKeepTheirDisksApart()
    {
        const QString dockA = QStringLiteral("pd_pci-0000:00:14.0-usb-2-1-0:0:0_WDC WD40EFRX-68N");
        const QString dockB = QStringLiteral("pd_pci-0000:00:14.0-usb-2-2-0:0:0_ST4000VN008-2DR1");
        const QList<DiskInfo> bridgeOnly = dock->scan("zero-serial", DockCycles::inTheirBays("zero-serial"), false);
        QCOMPARE(testsupport::diskKeys(bridgeOnly), (QStringList{dockA, dockB}));
        dock->cycle(bridgeOnly);
        saveDiskPrefs(dockA, customLimits());
        QVERIFY(dock->db().insertAlert({0, dockA, QDateTime::currentDateTime(), AlertTypes::temperature,
                                        AlertSeverities::warning, QStringLiteral("WDC WD40EFRX-68N: 46 C"), false}));
        QCOMPARE(temperaturesUnder(dockA), QList<int>{35});
        QCOMPARE(temperaturesUnder(dockB), QList<int>{38});

        const QList<DiskInfo> own = dock->scan("zero-serial", DockCycles::inTheirBays("zero-serial"));
        QCOMPARE(testsupport::diskKeys(own), (QStringList{WdRed, IronWolf}));
        dock->cycle(own);
        QCOMPARE(temperaturesUnder(WdRed), (QList<int>{35, 35}));
        QCOMPARE(temperaturesUnder(IronWolf), (QList<int>{38, 38}));
        QCOMPARE(dock->db().loadAlerts(WdRed, 10).size(), 1);
        QVERIFY(dock->db().loadAlerts(IronWolf, 10).isEmpty());
        QVERIFY(loadDiskPrefs(WdRed).useCustomTempThresholds);
        QVERIFY(!loadDiskPrefs(IronWolf).useCustomTempThresholds);
        QCOMPARE(dock->runOnFile("SELECT COUNT(*) FROM disks"), QStringList{"2"});
    }

    // Two WD Reds of one model and size in one dock (A healthy, B worn, each with a
    // temperature of its own). After the first scan the LUN 0 bay gets preferences
    // and an alert of its own.
    void twinsNeverTakeEachOthersHistory_data()
    {
        QTest::addColumn<QList<QList<Seat>>>("scans"); // the bridge-only and own-serial scans alternate
        QTest::addColumn<QList<int>>("samples");        // under A's key, B's key, LUN 0's and LUN 1's bay key
        QTest::addColumn<QString>("bayHistoryHolder");  // the key that holds LUN 0's preferences and alert at the end
        const QString a = QStringLiteral("bay0-wd-red-a.json");
        const QString b = QStringLiteral("bay1-wd-red-b.json");
        const QString bay0 = QStringLiteral("0123456789AB");
        // Either disk could be the one each bay held: nothing moves.
        QTest::newRow("swapped before their serials are read")
            << QList<QList<Seat>>{{{a, a}, {b, b}}, {{a, b}, {b, a}}} << QList<int>{1, 1, 1, 1} << bay0;
        // B was seen beside A: the bay A sat in may hold A's history.
        QTest::newRow("a twin put in the bay its twin left")
            << QList<QList<Seat>>{{{a, a}, {b, b}}, {{a, b}}} << QList<int>{0, 1, 1, 1} << bay0;
        // A, read once without its serial, leaves a stray bay entry: A is known, so
        // the next identical disk does not take it.
        QTest::newRow("a stray bay entry")
            << QList<QList<Seat>>{{{a, a}}, {{a, a}}, {{a, a}}, {{a, b}}} << QList<int>{2, 1, 1, 0} << WdRed;
        // Only A was ever there: its bay's history is its own.
        QTest::newRow("the only disk of that model") << QList<QList<Seat>>{{{a, a}}, {{a, a}}} << QList<int>{2, 0, 0, 0}
                                                     << WdRed;
    }
    void twinsNeverTakeEachOthersHistory()
    {
        QFETCH(QList<QList<Seat>>, scans);
        QFETCH(QList<int>, samples);
        QFETCH(QString, bayHistoryHolder);
        const QString bay0 = QStringLiteral("0123456789AB");
        for (qsizetype i = 0; i < scans.size(); ++i) {
            const QList<DiskInfo> disks = dock->scan("twins", scans.at(i), i % 2 == 1);
            QVERIFY(distinct(testsupport::diskKeys(disks)));
            dock->cycle(disks);
            if (i == 0) {
                saveDiskPrefs(bay0, customLimits());
                QVERIFY(dock->db().insertAlert({0, bay0, QDateTime::currentDateTime(), AlertTypes::temperature,
                                                AlertSeverities::warning, QStringLiteral("hot"), false}));
            }
        }
        const QStringList keys{WdRed, WdRedB, bay0, bay0 + "_lun1"};
        const QList<int> temperatures{35, 41, 35, 41};
        for (qsizetype i = 0; i < keys.size(); ++i) {
            // Every sample under a key is of one disk, the one the key names.
            QCOMPARE(temperaturesUnder(keys.at(i)), QList<int>(samples.at(i), temperatures.at(i)));
        }
        for (const QString& key : keys) {
            QCOMPARE(loadDiskPrefs(key).useCustomTempThresholds, key == bayHistoryHolder);
            QCOMPARE(dock->db().loadAlerts(key, 10).size(), key == bayHistoryHolder ? 1 : 0);
        }
    }

    // A UAS dock whose disks report their own serials, one per LUN: keyed by those
    // serials alone, wherever the disks sit. What an earlier version stored under the
    // serial with the LUN moves to the disk.
    void uasDisksKeepTheirKeysAcrossASwap()
    {
        const QString lun0 = QStringLiteral("lun0-mx500.json");
        const QString lun1 = QStringLiteral("lun1-mx500.json");
        storeEarlierEntry(QStringLiteral("FIDUAS-0011_lun1"), QStringLiteral("CT1000MX500SSD1"), 1000204886016, {46});

        const QList<DiskInfo> inBays = dock->scan("uas-pair", {{lun0, lun0}, {lun1, lun1}});
        QCOMPARE(testsupport::diskKeys(inBays), (QStringList{"FIDUAS-0010", "FIDUAS-0011"}));
        dock->cycle(inBays);
        const QList<DiskInfo> swapped = dock->scan("uas-pair", {{lun0, lun1}, {lun1, lun0}});
        QCOMPARE(testsupport::diskKeys(swapped), (QStringList{"FIDUAS-0011", "FIDUAS-0010"}));
        const QList<AlertRecord> alerts = dock->cycle(swapped);
        for (const AlertRecord& alert : alerts) {
            QVERIFY2(alert.alertType != AlertTypes::driveConnected && alert.alertType != AlertTypes::driveDisconnected,
                     qPrintable(alert.diskKey + ": " + alert.message));
        }
        QCOMPARE(temperaturesUnder("FIDUAS-0010"), (QList<int>{33, 33}));
        QCOMPARE(temperaturesUnder("FIDUAS-0011"), (QList<int>{46, 46, 46}));
        QCOMPARE(dock->runOnFile("SELECT disk_key, device_path FROM disks ORDER BY disk_key"),
                 (QStringList{"FIDUAS-0010|/dev/sdi", "FIDUAS-0011|/dev/sdh"}));
    }

    // A SAT bridge that reports the disk's own serial (its IDENTIFY data say the same):
    // the disk keeps its key when it moves from LUN 1 to LUN 0, and beside another disk.
    void satBridgeReportingTheDiskSerial_data()
    {
        QTest::addColumn<QList<QList<Seat>>>("scans");
        const QString wd = QStringLiteral("bay1-wd-red.json");
        const QString iw = QStringLiteral("bay0-ironwolf.json");
        QTest::newRow("alone, LUN 1 then LUN 0") << QList<QList<Seat>>{{{wd, wd}}, {{iw, wd}}};
        QTest::newRow("beside another disk, swapped") << QList<QList<Seat>>{{{iw, iw}, {wd, wd}}, {{iw, wd}, {wd, iw}}};
    }
    void satBridgeReportingTheDiskSerial()
    {
        QFETCH(QList<QList<Seat>>, scans);
        for (const QList<Seat>& seats : scans) {
            const QList<DiskInfo> disks = dock->scan("sat-own-serial", seats);
            QCOMPARE(testsupport::keyOfSerial(disks, WdRed), WdRed);
            dock->cycle(disks);
        }
        QCOMPARE(temperaturesUnder(WdRed), (QList<int>{35, 35}));
        QVERIFY(dock->runOnFile("SELECT disk_key FROM disks WHERE disk_key LIKE '%lun%'").isEmpty());
    }

    // What earlier versions stored stays readable: an ordinary disk keeps its key (its
    // profile then holds the device node); a disk whose serial is all zeros takes the
    // history of its former key along, as nothing else of its model and size can have
    // written there; the key a zero bridge serial once gave every dock of its kind
    // stays as it is.
    void earlierEntriesStayReadable()
    {
        storeEarlierEntry(QStringLiteral("S4EWNX0R123456"), QStringLiteral("Samsung SSD 970 EVO 1TB"), 1000204886016,
                          {40, 41});
        storeEarlierEntry(QStringLiteral("0000000000000000"), QStringLiteral("Generic SSD"), 256060514304, {30});
        storeEarlierEntry(QStringLiteral("000000000000"), WdModel, WdSize, {35, 38});
        DiskInfo nvme = testsupport::DiskBuilder(0).serial("S4EWNX0R123456").model("Samsung SSD 970 EVO 1TB")
                            .size(1000204886016).bus(BusNvme).temperature(42).devicePath().deviceNode("/dev/nvme0n1");
        DiskInfo zeros = testsupport::DiskBuilder(1).serial("0000000000000000").model("Generic SSD").size(256060514304)
                             .bus(BusSata).temperature(31).devicePath().deviceNode("/dev/sda");
        zeros.location = QStringLiteral("pci-0000:00:17.0-ata1");
        QList<DiskInfo> disks{nvme, zeros};
        disks += dock->scan("zero-serial", {{QStringLiteral("dock-a-wd-red.json"), QStringLiteral("dock-a-wd-red.json")}},
                            false);
        QCOMPARE(testsupport::diskKeys(disks),
                 (QStringList{"S4EWNX0R123456", "pd_pci-0000:00:17.0-ata1_Generic SSD",
                              "pd_pci-0000:00:14.0-usb-2-1-0:0:0_WDC WD40EFRX-68N"}));
        dock->cycle(disks);
        QCOMPARE(temperaturesUnder("S4EWNX0R123456"), (QList<int>{40, 41, 42}));
        QCOMPARE(temperaturesUnder("pd_pci-0000:00:17.0-ata1_Generic SSD"), (QList<int>{30, 31}));
        QCOMPARE(temperaturesUnder("pd_pci-0000:00:14.0-usb-2-1-0:0:0_WDC WD40EFRX-68N"), QList<int>{35});
        QCOMPARE(temperaturesUnder("000000000000"), (QList<int>{35, 38}));
        QCOMPARE(dock->runOnFile("SELECT disk_key, device_path FROM disks ORDER BY disk_key"),
                 (QStringList{"000000000000|\\\\.\\PhysicalDrive3", "S4EWNX0R123456|/dev/nvme0n1",
                              "pd_pci-0000:00:14.0-usb-2-1-0:0:0_WDC WD40EFRX-68N|/dev/sdf",
                              "pd_pci-0000:00:17.0-ata1_Generic SSD|/dev/sda"}));
    }
};

KESTROVA_TEST_CLASS(DiskIdentityTest)
#include "test_diskidentity.moc"
