// The monitoring cycle's decisions in the real window (which scanned disks stay, when
// idle disks spin down, how alert balloons look) and how much history its lists load.
#include "windowfixture.h"

#include "support/alertmatrixrows.h"

#include <QUuid>

using namespace windowtest;

namespace {

// Index, name and serial all follow from the number, so disks that differ in their bus are also
// distinct disks.
DiskInfo onBus(int index, int bus)
{
    DiskInfo d = disk(index, QStringLiteral("Disk %1").arg(index), QStringLiteral("BUS%1").arg(index));
    d.busType = bus;
    return d;
}

// A disk of its own in the history database of the process: nothing else writes to its key.
DiskInfo freshDisk()
{
    // The random serial, 32 hex digits without braces, sets the disk apart, so rows left by other
    // tests do not enter its counts.
    return disk(0, QStringLiteral("History Disk"), QUuid::createUuid().toString(QUuid::Id128));
}

// The message holds severity and time to the second, so records made one second apart have
// different texts and can be told apart in a list or balloon.
AlertRecord alertOf(const QString& diskKey, const QDateTime& at, const QString& severity = QStringLiteral("warning"))
{
    AlertRecord r;
    r.diskKey = diskKey;
    r.alertAt = at;
    r.alertType = QStringLiteral("temperature");
    r.severity = severity;
    r.message = QStringLiteral("%1 alert at %2").arg(severity, at.toString(Qt::ISODate));
    return r;
}

} // namespace

// The history tests write more rows than a list may load and then count the table rows. The
// decision tests change settings or the time of the last scan and check what the window keeps,
// sends to the drive or shows in the tray.
class WindowMonitoringTest : public WindowTestBase {
    Q_OBJECT
private Q_SLOTS:
    // USB and RAID disks each follow their own switch; the order stays.
    void scannedDisksFilter_data()
    {
        QTest::addColumn<bool>("usb");
        QTest::addColumn<bool>("raid");
        QTest::addColumn<QList<int>>("kept");
        // The kept column lists disk indices in scan order; the SATA disk 0 and the NVMe disk 3
        // have no switch and stay in every row.
        QTest::newRow("both on") << true << true << QList<int>{0, 1, 2, 3};
        QTest::newRow("USB off") << false << true << QList<int>{0, 2, 3};
        QTest::newRow("RAID off") << true << false << QList<int>{0, 1, 3};
        QTest::newRow("both off") << false << false << QList<int>{0, 3};
    }
    void scannedDisksFilter()
    {
        QFETCH(bool, usb);
        QFETCH(bool, raid);
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        access.settings().usbDrives = usb;
        access.settings().raidDrives = raid;
        // Index equals position, so the kept indices show both which disks were dropped and that
        // the rest were not reordered.
        const QList<DiskInfo> scanned{onBus(0, BusSata), onBus(1, BusUsb), onBus(2, BusRaid), onBus(3, BusNvme)};
        QList<int> kept;
        for (const DiskInfo& d : access.filterScannedDisks(scanned))
            kept << d.index;
        QTEST(kept, "kept");
    }

    // A background tick spins idle hard disks down once the minutes (× 60 s) have
    // passed since the last scan; the margins keep the test clear of the exact second.
    void idleSpinDownAfterTheMinutes_data()
    {
        QTest::addColumn<int>("secondsSinceScan");
        QTest::addColumn<int>("standbyCommands");
        QTest::newRow("100 s of 2 min") << 100 << 0;
        QTest::newRow("130 s of 2 min") << 130 << 1;
    }
    void idleSpinDownAfterTheMinutes()
    {
        QFETCH(int, secondsSinceScan);
        // Installed before the window is made, because the window's disk list comes from this
        // backend. Word 217 of the ATA identify data is the rotation rate; 7200 makes the drive a
        // hard disk, the kind that can be spun down.
        platform::installBackend(testsupport::simBackend({testsupport::simDrive(
            R"({"driveNumber": 0, "descriptor": {"busType": "sata", "serialNumber": "IDLE0"}, "sizeBytes": 1000,
                "ata": {"identify": {"words": {"217": 7200}}}})")}));
        // The other spin-down setting is off, so a standby command can only come from the idle
        // rule.
        auto window = makeWindow([](AppSettings& s) {
            s.spinDownIdleMinutes = 2;
            s.spinDownAfterBackgroundDetection = false;
        });
        KestrovaTestAccess access(*window);
        QCOMPARE(access.disks().size(), 1);
        access.adminElevated() = true;
        // The limit is 2 × 60 = 120 s. A last scan 100 s ago is too recent and gives no command,
        // one 130 s ago gives exactly one.
        access.lastScanAt() = QDateTime::currentDateTime().addSecs(-secondsSinceScan);
        access.monitorTick();
        // The tick's scan runs on after monitorTick() has returned, so the commands are counted
        // once it has ended.
        QVERIFY(QTest::qWaitFor([&] { return !access.scanInProgress(); }, 10000));
        QTEST(driveState(0).standbyCommands, "standbyCommands");
    }

    // Alert balloons: critical records with the critical icon, warnings with the warning icon.
    void alertBalloons()
    {
        // Mail, webhook, external program, power action and backup are switched off, because a
        // critical alert handled here could otherwise set them off on the machine that runs the
        // tests.
        auto window = makeWindow([](AppSettings& s) {
            s.trayNotifications = true;
            s.trayNotifyWarnings = true;
            s.email.enabled = false;
            s.webhookEnabled = false;
            s.runExternalOnCritical = false;
            s.criticalPowerAction = 0;
            s.panicBackupEnabled = false;
            // The rows are pointers into the settings' own matrix, so changing them changes what
            // the window starts with: no popups, a tray balloon for each kind of alert.
            for (AlertMatrixEntry* row : testsupport::alertMatrixRows(s.alertMatrix)) {
                row->popup = false;
                row->tray = true;
            }
        });
        KestrovaTestAccess access(*window);
        // Messages shown while the window started would shift the positions checked below.
        prompter->trayMessages.clear();
        const QDateTime at = QDateTime::currentDateTime();
        const QString key = HistoryDatabase::diskKey(freshDisk());
        const AlertRecord critical = alertOf(key, at, QStringLiteral("critical"));
        const AlertRecord warning = alertOf(key, at.addSecs(1), QStringLiteral("warning"));
        access.handleAlerts({critical, warning});
        QCOMPARE(prompter->trayMessages.size(), 2);
        const QList<std::pair<const AlertRecord*, QSystemTrayIcon::MessageIcon>> expected{
            {&critical, QSystemTrayIcon::Critical}, {&warning, QSystemTrayIcon::Warning}};
        // Balloons come in the order of the records passed in, one per record, each with its own
        // text and icon.
        for (int i = 0; i < 2; ++i) {
            const TrayMessage& shown = prompter->trayMessages.at(i);
            QCOMPARE(shown.title, QStringLiteral("Kestrova Alert"));
            QCOMPARE(shown.text, expected.at(i).first->message);
            QCOMPARE(shown.icon, expected.at(i).second);
            QCOMPARE(shown.msecs, 8000);
        }
    }

    // The Log tab merges the selected disk's 200 newest alerts and 200 latest
    // samples and shows the newest 300 entries.
    void logTabRows_data()
    {
        QTest::addColumn<int>("alerts");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("rows");
        // 250 records exceed the limit of 200 for either source, so a single source gives 200
        // rows.
        QTest::newRow("250 alerts") << 250 << 0 << 200;
        QTest::newRow("250 samples") << 0 << 250 << 200;
        QTest::newRow("250 alerts, 1 sample") << 250 << 1 << 201;
        // Each source is first cut to 200, and the merged 400 are then cut to 300.
        QTest::newRow("250 of each") << 250 << 250 << 300;
    }
    void logTabRows()
    {
        QFETCH(int, alerts);
        QFETCH(int, samples);
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        const DiskInfo shown = freshDisk();
        const QString key = HistoryDatabase::diskKey(shown);
        HistoryDatabase& history = HistoryDatabase::instance();
        {
            // The batch ends with this block, before the window reads the history; the refresh
            // below must not run while it is still open.
            const HistoryDatabase::WriteBatch batch(history);
            const QDateTime start = QDateTime::currentDateTime().addDays(-1);
            for (int i = 0; i < alerts; ++i)
                QVERIFY(history.insertAlert(alertOf(key, start.addSecs(i))));
            for (int i = 0; i < samples; ++i)
                QVERIFY(history.insertSample(shown));
        }
        access.showDisks({shown});
        // The tab shows the selected disk, so the selection has to be set before the refresh; with
        // no current row there would be no disk to load.
        access.diskList()->setCurrentRow(0);
        access.showPage(access.logPage());
        access.refreshTabViews();
        QTEST(access.logTable()->rowCount(), "rows");
    }

    // The message log shows the newest 500 alerts of all disks.
    void messageLogRows()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        const QString key = HistoryDatabase::diskKey(freshDisk());
        HistoryDatabase& history = HistoryDatabase::instance();
        {
            const HistoryDatabase::WriteBatch batch(history);
            const QDateTime start = QDateTime::currentDateTime().addDays(-2);
            // The list covers all disks, so alerts of other tests may be in it too. 520 of its own
            // already exceed the limit, which makes the count 500 whatever else is stored.
            for (int i = 0; i < 520; ++i)
                QVERIFY(history.insertAlert(alertOf(key, start.addSecs(i))));
        }
        access.showMessageLog();
        auto* table = access.messageLog()->findChild<QTableWidget*>();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 500);
    }

    // The benchmark history of the selected disk: its 50 newest results.
    void benchmarkHistoryRows()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        const DiskInfo shown = freshDisk();
        const QString key = HistoryDatabase::diskKey(shown);
        HistoryDatabase& history = HistoryDatabase::instance();
        const QDateTime start = QDateTime::currentDateTime().addDays(-3);
        // Results lie one minute apart, the last one being the newest; of the 60, those with i
        // from 10 to 59 remain.
        for (int i = 0; i < 60; ++i) {
            BenchmarkResult result;
            result.testedAt = start.addSecs(60 * i);
            result.seqReadMBps = 100 + i;
            QVERIFY(history.insertBenchmark(key, result));
        }
        access.showDisks({shown});
        access.diskList()->setCurrentRow(0);
        access.showPage(access.diskPerformancePage());
        access.refreshTabViews();
        QCOMPARE(access.benchmarkHistoryTable()->rowCount(), 50);
        // The newest result comes first: i = 59 was tested 60 × 59 = 3540 s after the start. The
        // count alone would not show which 50 were loaded.
        QCOMPARE(access.benchmarkHistoryTable()->item(0, 0)->text(),
                 start.addSecs(60 * 59).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    }
};

KESTROVA_TEST_CLASS(WindowMonitoringTest)
#include "test_windowmonitoring.moc"
