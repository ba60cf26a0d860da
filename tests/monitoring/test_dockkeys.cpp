#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "app/settings/appsettings.h"
#include "disk/diskprobe.h"
#include "disk/healthscorer.h"
#include "disk/smartreader.h"
#include "platform/backend.h"
#include "services/alerts/alerttypes.h"
#include "services/monitoring/criticalactionlatch.h"
#include "services/monitoring/monitoringcycle.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The dual-bay dock of tests/fixtures/dock: its bridge's serial and the disks' own.
const QString Bridge = QStringLiteral("152D00539000");
const QString BridgeLun1 = QStringLiteral("152D00539000_lun1");
const QString WdRed = QStringLiteral("WD-WCC7K4HJ8N2L");
const QString IronWolf = QStringLiteral("ZGY5K2P1");
const QStringList DockFiles{QStringLiteral("bay0-wd-red.json"), QStringLiteral("bay1-ironwolf.json")};

// How one scan sees the dock: the disks in their bays or swapped, and a bridge that
// passes ATA commands through (the disks' own serials read) or not (the bridge's only).
struct DockScan {
    bool swapped = false;
    bool ownSerials = true;
};

DockScan scanNamed(const QString& name)
{
    return {name.endsWith(QLatin1String("swapped")), name.startsWith(QLatin1String("own"))};
}

} // namespace

// A USB dock with a SAT bridge: each disk keeps its key, history, preferences and
// health-drop base wherever it sits, and history stored under the bay's key before
// the disk's own serial was read moves to the disk.
class DockKeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TempStore> store;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<HistoryDatabase> db;
    QHash<QString, DiskInfo> previousStates;
    CriticalActionLatch latch;

    QList<DiskInfo> scan(const DockScan& how)
    {
        const QString folder = dir->filePath(QStringLiteral("drives"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QList<QJsonObject> bays;
        for (const QString& name : DockFiles) {
            QFile file(QStringLiteral(KESTROVA_TEST_FIXTURES "/dock/") + name);
            if (!file.open(QIODevice::ReadOnly))
                qFatal("missing dock fixture %s", qPrintable(name));
            bays << QJsonDocument::fromJson(file.readAll()).object();
        }
        if (how.swapped) {
            for (const char* member : {"driveNumber", "bridgeLun"}) {
                const QJsonValue first = bays[0].value(QLatin1String(member));
                bays[0].insert(QLatin1String(member), bays[1].value(QLatin1String(member)));
                bays[1].insert(QLatin1String(member), first);
            }
        }
        for (qsizetype i = 0; i < bays.size(); ++i) {
            if (!how.ownSerials)
                bays[i].remove(QStringLiteral("ata")); // no SAT: no ATA command reaches the disk
            QFile out(QDir(folder).filePath(DockFiles.at(i)));
            if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(bays[i]).toJson()) < 0)
                qFatal("cannot write the dock");
        }
        QString error;
        const auto backend = platform::createBackend(QStringLiteral("sim"), folder, &error);
        if (!backend)
            qFatal("%s", qPrintable(error));
        QList<DiskInfo> disks = enumeratePhysicalDisks(backend->storage());
        for (DiskInfo& disk : disks) {
            readSmart(backend->storage(), disk);
            HealthScorer::evaluate(disk);
        }
        return disks;
    }

    // One monitoring cycle's records and alerts, as the window runs them.
    QList<AlertRecord> cycle(const QList<DiskInfo>& disks)
    {
        followDiskKeyMoves(recordCycleHistory(*db, disks), &previousStates, &latch);
        return cycleAlerts(disks, AlertConfig(), AppSettings(), &previousStates, QDateTime::currentDateTime());
    }

    // A statement on the database file through a connection of its own.
    bool runOnFile(const char* sql)
    {
        bool ok = false;
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dock_test"));
            other.setDatabaseName(db->databasePath());
            ok = other.open() && QSqlQuery(other).exec(QLatin1String(sql));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("dock_test"));
        return ok;
    }

    static QString keyAtLun(const QList<DiskInfo>& disks, int lun)
    {
        for (const DiskInfo& disk : disks) {
            if (disk.bridgeLun == lun)
                return HistoryDatabase::diskKey(disk);
        }
        return QString();
    }

    static DiskPrefs customLimits()
    {
        DiskPrefs prefs;
        prefs.useCustomTempThresholds = true;
        prefs.yellowTempC = 45;
        prefs.redTempC = 52;
        prefs.smartRawOffsets.insert(5, 3);
        return prefs;
    }

private Q_SLOTS:
    void init()
    {
        store = std::make_unique<testsupport::TempStore>();
        dir = std::make_unique<QTemporaryDir>();
        db = std::make_unique<HistoryDatabase>(dir->filePath(QStringLiteral("kestrova.db")));
        QVERIFY(db->open());
        previousStates.clear();
        latch = CriticalActionLatch();
    }
    void cleanup()
    {
        db.reset();
        store.reset();
    }

    void eachDiskKeepsItsKeyWhenTheBaysSwap()
    {
        const QList<DiskInfo> first = scan({});
        QCOMPARE(keyAtLun(first, 0), WdRed);
        QCOMPARE(keyAtLun(first, 1), IronWolf);
        // The bays differ enough that a base taken from the wrong disk would show.
        QVERIFY(first.at(0).healthScore - first.at(1).healthScore >= AlertConfig().healthScoreDropWarning);
        cycle(first);
        saveDiskPrefs(WdRed, customLimits());

        const QList<DiskInfo> swapped = scan({true, true});
        QCOMPARE(keyAtLun(swapped, 0), IronWolf);
        QCOMPARE(keyAtLun(swapped, 1), WdRed);
        const QList<AlertRecord> alerts = cycle(swapped);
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
            cycle(scan(scanNamed(name)));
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
            latch.latch(critical);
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
            QCOMPARE(latch.allows(again), !holds);
        }
    }

    // A move that fails takes the cycle's writes back with it: nothing is lost, and
    // the next scan moves the history.
    void failedMoveIsTakenUpAgain()
    {
        cycle(scan({false, false}));
        saveDiskPrefs(Bridge, customLimits());
        QVERIFY(db->insertAlert({0, Bridge, QDateTime::currentDateTime(), AlertTypes::pendingSectors,
                                 AlertSeverities::warning, QStringLiteral("pending"), false}));
        QVERIFY(runOnFile("CREATE TRIGGER refuse_moves BEFORE UPDATE OF disk_key ON alerts "
                          "BEGIN SELECT RAISE(ABORT, 'moves refused'); END"));

        const QList<DiskInfo> own = scan({});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^moveDiskHistory failed: .*moves refused")));
        cycle(own);
        QCOMPARE(db->loadSamples(Bridge, 10).size(), 1);
        QCOMPARE(db->loadAlerts(Bridge, 10).size(), 1);
        QCOMPARE(db->loadSamples(BridgeLun1, 10).size(), 1);
        QVERIFY(db->loadSamples(WdRed, 10).isEmpty());
        QVERIFY(loadDiskPrefs(Bridge).useCustomTempThresholds);

        QVERIFY(runOnFile("DROP TRIGGER refuse_moves"));
        cycle(own);
        QCOMPARE(db->loadSamples(WdRed, 10).size(), 2);
        QCOMPARE(db->loadAlerts(WdRed, 10).size(), 1);
        QVERIFY(db->loadSamples(Bridge, 10).isEmpty());
        QVERIFY(loadDiskPrefs(WdRed).useCustomTempThresholds);
        QVERIFY(!loadDiskPrefs(Bridge).useCustomTempThresholds);
    }
};

KESTROVA_TEST_CLASS(DockKeysTest)
#include "test_dockkeys.moc"
