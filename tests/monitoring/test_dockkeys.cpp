#include "dockcycles.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "app/settings/alertconfig.h"
#include "services/alerts/alerttypes.h"
#include "support/testregistry.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The dual-bay dock of tests/fixtures/dock/dual-bay: its bridge's serial and the disks' own.
const QString Dock = QStringLiteral("dual-bay");
const QString Bridge = QStringLiteral("152D00539000");
const QString BridgeLun1 = QStringLiteral("152D00539000_lun1");
const QString WdRed = QStringLiteral("WD-WCC7K4HJ8N2L");
const QString IronWolf = QStringLiteral("ZGY5K2P1");
const QString Bay0 = QStringLiteral("bay0-wd-red.json");
const QString Bay1 = QStringLiteral("bay1-ironwolf.json");

// How one scan sees the dock, by name: "bridge" a bridge without SAT (the bridge's
// serial only), "own" the disks' own serials read; "swapped" the disks in each
// other's bay.
QList<AlertRecord> cycleNamed(testsupport::DockCycles& dock, const QString& name)
{
    using Seat = testsupport::DockCycles::Seat;
    const QList<Seat> seats = name.endsWith(QLatin1String("swapped")) ? QList<Seat>{{Bay0, Bay1}, {Bay1, Bay0}}
                                                                       : QList<Seat>{{Bay0, Bay0}, {Bay1, Bay1}};
    return dock.cycle(dock.scan(Dock, seats, name.startsWith(QLatin1String("own"))));
}

DiskPrefs customLimits()
{
    DiskPrefs prefs;
    prefs.useCustomTempThresholds = true;
    prefs.yellowTempC = 45;
    prefs.redTempC = 52;
    prefs.smartRawOffsets.insert(5, 3);
    return prefs;
}

QString keyAtLun(const QList<DiskInfo>& disks, int lun)
{
    for (const DiskInfo& disk : disks) {
        if (disk.bridgeLun == lun)
            return HistoryDatabase::diskKey(disk);
    }
    return QString();
}

} // namespace

// A USB dock with a SAT bridge: each disk keeps its key, history, preferences and
// health-drop base wherever it sits, and history stored under the bay's key before
// the disk's own serial was read moves to the disk.
class DockKeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::DockCycles> dock;
    HistoryDatabase* db = nullptr;

private Q_SLOTS:
    void init()
    {
        dock = std::make_unique<testsupport::DockCycles>();
        db = &dock->db();
    }
    void cleanup() { dock.reset(); }

    void eachDiskKeepsItsKeyWhenTheBaysSwap()
    {
        const QList<DiskInfo> first = dock->scan(Dock, testsupport::DockCycles::inTheirBays(Dock));
        QCOMPARE(keyAtLun(first, 0), WdRed);
        QCOMPARE(keyAtLun(first, 1), IronWolf);
        // The bays differ enough that a base taken from the wrong disk would show.
        QVERIFY(first.at(0).healthScore - first.at(1).healthScore >= AlertConfig().healthScoreDropWarning);
        dock->cycle(first);
        saveDiskPrefs(WdRed, customLimits());

        const QList<DiskInfo> swapped = dock->scan(Dock, {{Bay0, Bay1}, {Bay1, Bay0}});
        QCOMPARE(keyAtLun(swapped, 0), IronWolf);
        QCOMPARE(keyAtLun(swapped, 1), WdRed);
        const QList<AlertRecord> alerts = dock->cycle(swapped);
        for (const AlertRecord& alert : alerts) {
            QVERIFY2(alert.alertType != AlertTypes::healthDrop && alert.alertType != AlertTypes::driveConnected
                         && alert.alertType != AlertTypes::driveDisconnected,
                     qPrintable(alert.diskKey + ": " + alert.message));
        }
        for (const DiskInfo& disk : swapped) {
            const QList<DiskSample> samples = db->loadSamples(HistoryDatabase::diskKey(disk), 10);
            QCOMPARE(samples.size(), 2);
            QCOMPARE(samples.first().healthScore, disk.healthScore);
            QCOMPARE(samples.first().pendingSectors, disk.pendingSectors);
        }
        const DiskPrefs wd = loadDiskPrefs(keyAtLun(swapped, 1));
        QVERIFY(wd.useCustomTempThresholds);
        QCOMPARE(wd.yellowTempC, 45);
        QVERIFY(!loadDiskPrefs(keyAtLun(swapped, 0)).useCustomTempThresholds);
        QVERIFY(db->loadSamples(Bridge, 10).isEmpty());
    }

    // Scans in order ("bridge": a bridge without SAT shows only its own serial; "own":
    // the disks' own serials read; "swapped": the disks in each other's bay). After the
    // first scan the bay keys get a history of their own (preferences, an alert, a
    // benchmark, a value of an attribute the disks do not report, and a latched
    // critical action under LUN 0's key).
    void bayKeyedHistoryMovesToTheDisk_data()
    {
        QTest::addColumn<QStringList>("scans");
        QTest::addColumn<QString>("holder");     // the key that ends up with LUN 0's history
        QTest::addColumn<QList<int>>("samples"); // of WD Red, IronWolf, LUN 0's key, LUN 1's key
        QTest::newRow("upgrade, the disks in their bays") << QStringList{"bridge", "own"} << WdRed << QList<int>{2, 2, 0, 0};
        // The bay's key holds another model now: it stays with the bay.
        QTest::newRow("upgrade, the disks swapped") << QStringList{"bridge", "own swapped"} << Bridge
                                                    << QList<int>{1, 1, 1, 1};
        // Only the first time the disk's own serial is read: what the bay's key
        // gathered since belongs to whatever sat there.
        QTest::newRow("own serial seen before") << QStringList{"own", "bridge", "own"} << Bridge << QList<int>{2, 2, 1, 1};
    }
    void bayKeyedHistoryMovesToTheDisk()
    {
        QFETCH(QStringList, scans);
        QFETCH(QString, holder);
        QFETCH(QList<int>, samples);
        const AlertRecord critical{0, Bridge, QDateTime::currentDateTime(), AlertTypes::temperature,
                                   AlertSeverities::critical, QStringLiteral("WDC WD40EFRX-68N: Critical temperature 71 C."), false};
        bool bayHistoryWritten = false;
        for (const QString& name : scans) {
            cycleNamed(*dock, name);
            if (name != QLatin1String("bridge") || bayHistoryWritten)
                continue;
            bayHistoryWritten = true;
            saveDiskPrefs(Bridge, customLimits());
            QVERIFY(db->insertAlert(critical));
            BenchmarkResult benchmark;
            benchmark.testedAt = QDateTime::currentDateTime();
            benchmark.seqReadMBps = 180.5;
            QVERIFY(db->insertBenchmark(Bridge, benchmark));
            QVERIFY(db->insertSmartAttrSamples(Bridge, QDateTime::currentDateTime(),
                                               {SmartAttribute{240, QStringLiteral("Head Flying Hours"), 100, 100, 0, QString(), 11020, QString()}}));
            dock->latch.latch(critical);
        }

        const QStringList keys{WdRed, IronWolf, Bridge, BridgeLun1};
        for (qsizetype i = 0; i < keys.size(); ++i)
            QCOMPARE(db->loadSamples(keys.at(i), 10).size(), samples.at(i));
        for (const QString& key : {WdRed, Bridge}) {
            const bool holds = key == holder;
            QCOMPARE(db->loadAlerts(key, 10).size(), holds ? 1 : 0);
            QCOMPARE(db->loadBenchmarks(key, 10).size(), holds ? 1 : 0);
            QCOMPARE(db->loadSmartAttrSamples(key, 240).size(), holds ? 1 : 0);
            QCOMPARE(loadDiskPrefs(key).useCustomTempThresholds, holds);
            QCOMPARE(loadDiskPrefs(key).smartRawOffsets.value(5), holds ? 3 : 0);
            AlertRecord again = critical;
            again.diskKey = key;
            QCOMPARE(dock->latch.allows(again), !holds);
        }
    }

    // A move that fails takes the cycle's writes back with it: nothing is lost, and
    // the next scan moves the history.
    void failedMoveIsTakenUpAgain()
    {
        cycleNamed(*dock, QStringLiteral("bridge"));
        saveDiskPrefs(Bridge, customLimits());
        QVERIFY(db->insertAlert({0, Bridge, QDateTime::currentDateTime(), AlertTypes::pendingSectors,
                                 AlertSeverities::warning, QStringLiteral("pending"), false}));
        QCOMPARE(dock->runOnFile("CREATE TRIGGER refuse_moves BEFORE UPDATE OF disk_key ON alerts "
                                 "BEGIN SELECT RAISE(ABORT, 'moves refused'); END"),
                 QStringList());

        const QList<DiskInfo> own = dock->scan(Dock, testsupport::DockCycles::inTheirBays(Dock));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^moveDiskHistory failed: .*moves refused")));
        dock->cycle(own);
        QCOMPARE(db->loadSamples(Bridge, 10).size(), 1);
        QCOMPARE(db->loadAlerts(Bridge, 10).size(), 1);
        QCOMPARE(db->loadSamples(BridgeLun1, 10).size(), 1);
        QVERIFY(db->loadSamples(WdRed, 10).isEmpty());
        QVERIFY(loadDiskPrefs(Bridge).useCustomTempThresholds);

        QCOMPARE(dock->runOnFile("DROP TRIGGER refuse_moves"), QStringList());
        dock->cycle(own);
        QCOMPARE(db->loadSamples(WdRed, 10).size(), 2);
        QCOMPARE(db->loadAlerts(WdRed, 10).size(), 1);
        QVERIFY(db->loadSamples(Bridge, 10).isEmpty());
        QVERIFY(loadDiskPrefs(WdRed).useCustomTempThresholds);
        QVERIFY(!loadDiskPrefs(Bridge).useCustomTempThresholds);
    }
};

KESTROVA_TEST_CLASS(DockKeysTest)
#include "test_dockkeys.moc"
