/*
 * Checks how successive scans become alerts, when a status e-mail is due, and how disk events from
 * the system log are turned into alerts. Connected and disconnected drives are found by comparing
 * disk keys, health alerts by comparing the readings of one disk. cycleAlerts does both and
 * updates a map of previous states that the caller keeps from cycle to cycle. The current time is
 * passed in, so no result depends on the clock.
 */
#include "app/history/historydatabase.h"
#include "app/settings/appsettings.h"
#include "services/monitoring/cyclealerts.h"
#include "services/monitoring/monitoringcycle.h"
#include "services/monitoring/monitorschedule.h"
#include "support/diskbuilder.h"
#include "support/testregistry.h"

using testsupport::DiskBuilder;

namespace {

// Puts a scan into the form in which the previous one is handed over. Disks that share a key
// collapse into one entry, the last one winning.
QHash<QString, DiskInfo> byKey(const QList<DiskInfo>& disks)
{
    QHash<QString, DiskInfo> hash;
    for (const DiskInfo& disk : disks)
        hash.insert(HistoryDatabase::diskKey(disk), disk);
    return hash;
}

// Leaves out the alert time, which the tests check separately where it matters.
QStringList describe(const QList<AlertRecord>& records)
{
    QStringList lines;
    for (const AlertRecord& r : records)
        lines << QStringLiteral("%1|%2|%3|%4").arg(r.diskKey, r.alertType, r.severity, r.message);
    return lines;
}

} // namespace

class CycleAlertsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void driveChanges()
    {
        const DiskInfo a = DiskBuilder(0).model("WDC WD40EFRX").serial("WD-A");
        const DiskInfo b = DiskBuilder(1).model("Samsung SSD 870").serial("S-B");
        // A disk without a model is named by its device file, else by the path it is opened by.
        const DiskInfo noModel = DiskBuilder(3).devicePath().deviceNode("/dev/sdd").serial("S-C");
        const DiskInfo noNode = DiskBuilder(4).devicePath().serial("S-D");
        const QDateTime now(QDate(2026, 3, 1), QTime(9, 30));

        // First scan of a run: nothing, whatever the list holds.
        QVERIFY(driveChangeAlerts({}, {a, b, noModel}, true, true, now).isEmpty());

        // S-B is only in the new list and S-C only in the old one. The drives that appeared are
        // reported before those that went away.
        const QList<AlertRecord> changes = driveChangeAlerts(byKey({a, noModel}), {a, b}, true, true, now);
        QCOMPARE(describe(changes),
                 QStringList({"S-B|drive_connected|warning|Drive connected: Samsung SSD 870",
                              "S-C|drive_disconnected|warning|Drive disconnected: /dev/sdd"}));
        QCOMPARE(changes.first().alertAt, now);
        QCOMPARE(changes.last().alertAt, now);

        // The first flag governs the connected alerts and the second the disconnected ones; here
        // and in the next check one of them is off and the other kind must still come through.
        QCOMPARE(describe(driveChangeAlerts(byKey({a, noModel}), {a, b}, false, true, now)),
                 QStringList{"S-C|drive_disconnected|warning|Drive disconnected: /dev/sdd"});
        QCOMPARE(describe(driveChangeAlerts(byKey({a, noModel}), {a, b}, true, false, now)),
                 QStringList{"S-B|drive_connected|warning|Drive connected: Samsung SSD 870"});
        QCOMPARE(describe(driveChangeAlerts(byKey({a}), {a, noNode}, true, true, now)),
                 QStringList{"S-D|drive_connected|warning|Drive connected: \\\\.\\PhysicalDrive4"});
        // The same list again, and a disk listed twice under one key: no change.
        QVERIFY(driveChangeAlerts(byKey({a, b}), {a, b, b}, true, true, now).isEmpty());
    }

    // Cycle after cycle: a scan whose health read failed is never the baseline
    // (failed -> good raises nothing; good -> failed -> good compares the good ones),
    // and the disk is neither connected nor disconnected by it.
    void failedReadsAreNoBaseline()
    {
        const DiskInfo good = DiskBuilder(0).model("Disk A").serial("S1").smart(true, true).score(90).temperature(35);
        // Has the same key as the good reading, so it counts as the same disk, but brings no score
        // to compare with.
        const DiskInfo failed = DiskBuilder(0).model("Disk A").serial("S1").score(-1).level(HealthUnknown);
        // A copy of the good reading, so only the score and the pending sectors can raise alerts:
        // 90 - 75 is 15 points, and 0 becomes 3.
        DiskInfo worse = good;
        worse.healthScore = 75;
        worse.pendingSectors = 3;
        const AlertConfig config;
        const AppSettings settings;
        const QDateTime now(QDate(2026, 3, 1), QTime(9, 30));
        QHash<QString, DiskInfo> states;

        // A second disk makes the states non-empty: a first read that failed must
        // still count the disk as present, or its next good read is "connected".
        const DiskInfo other = DiskBuilder(1).model("Disk B").serial("S2").smart(true, true).score(100);
        QVERIFY(describe(cycleAlerts({failed, other}, config, settings, &states, now)).isEmpty());
        QVERIFY(describe(cycleAlerts({good, other}, config, settings, &states, now)).isEmpty());
        // Takes the second disk out of the states, or its absence from the next lists would be
        // reported as a disconnect.
        states.remove("S2");
        QVERIFY(describe(cycleAlerts({failed}, config, settings, &states, now)).isEmpty());
        // The failed read did not overwrite the stored reading, so the next cycle compares 75 with
        // 90 and not with -1.
        QCOMPARE(states.value("S1").healthScore, 90);
        QCOMPARE(describe(cycleAlerts({worse}, config, settings, &states, now)),
                 QStringList({"S1|health_drop|warning|Disk A: Health score dropped by 15 points (90 -> 75).",
                              "S1|pending_sectors|warning|Disk A: Pending sectors increased (0 -> 3)."}));
        QCOMPARE(states.value("S1").healthScore, 75);
        // An empty list is taken as a scan that found no disk, so the disk left in the states is
        // reported as gone.
        QCOMPARE(describe(cycleAlerts({}, config, settings, &states, now)),
                 QStringList{"S1|drive_disconnected|warning|Drive disconnected: Disk A"});
    }

    // The rows fix the waiting time as the longer of the interval and the minimum hours, at least
    // 60 s, less 5 s of tolerance. An interval of 5 min is 300 s, so mail is due from 295 s; 2 h
    // is 7200 s, so from 7195 s.
    void statusEmailDue_data()
    {
        QTest::addColumn<int>("intervalMinutes");
        QTest::addColumn<int>("minHours");
        QTest::addColumn<int>("secondsSinceLast"); // -1000000: never sent
        QTest::addColumn<bool>("due");
        QTest::newRow("never sent") << 5 << 0 << -1000000 << true;
        QTest::newRow("5 min, 294 s after the last") << 5 << 0 << 294 << false;
        QTest::newRow("5 min, 295 s after the last") << 5 << 0 << 295 << true;
        QTest::newRow("hours win: 2 h, 7194 s") << 5 << 2 << 7194 << false;
        QTest::newRow("hours win: 2 h, 7195 s") << 5 << 2 << 7195 << true;
        QTest::newRow("interval wins over 1 h: 120 min, 7194 s") << 120 << 1 << 7194 << false;
        QTest::newRow("interval of 0: 60 s floor, 54 s") << 0 << 0 << 54 << false;
        QTest::newRow("interval of 0: 60 s floor, 55 s") << 0 << 0 << 55 << true;
        QTest::newRow("last time in the future (clock set back)") << 5 << 0 << -3600 << true;
    }

    void statusEmailDue()
    {
        QFETCH(int, intervalMinutes);
        QFETCH(int, minHours);
        QFETCH(int, secondsSinceLast);
        QFETCH(bool, due);
        const QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
        // A null time stands for never sent. A negative number puts the last mail after now: -3600
        // means one hour ahead, which counts as due, so a clock that was set back does not hold up
        // the mail.
        const QDateTime last = secondsSinceLast == -1000000 ? QDateTime() : now.addSecs(-secondsSinceLast);
        QCOMPARE(isStatusEmailDue(last, now, intervalMinutes, minHours), due);
    }

    void diskEventSettings()
    {
        QCOMPARE(diskEventPollIntervalMs(5), 5000);
        QCOMPARE(diskEventPollIntervalMs(30), 30000);
        // Five seconds is the lower limit, so a setting of 1 also gives 5000 ms.
        QCOMPARE(diskEventPollIntervalMs(1), 5000);
        AppSettings settings;
        QVERIFY(diskEventMonitoringEnabled(settings));
        settings.alertMatrix.windowsDiskEvent.monitor = false;
        QVERIFY(!diskEventMonitoringEnabled(settings));
        // Switched on again so that the last check depends on the other setting alone; either one
        // being off is enough to stop the monitoring.
        settings.alertMatrix.windowsDiskEvent.monitor = true;
        settings.monitorWindowsDiskEvents = false;
        QVERIFY(!diskEventMonitoringEnabled(settings));
    }

    void systemLogEventAlerts()
    {
        const QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
        const QDateTime eventTime(QDate(2026, 3, 1), QTime(11, 59, 30));
        QList<WindowsDiskEventRecord> events;
        for (quint16 id : {7, 9, 11, 15, 51, 52, 55, 57, 129, 140, 153, 157, 161}) {
            WindowsDiskEventRecord event;
            event.eventId = id;
            event.recordNumber = 1000 + id;
            event.source = "disk";
            // Event 7 gets no valid time, so its alert has to take the current time, while the
            // others keep their own time, half a minute earlier.
            event.time = id == 7 ? QDateTime() : eventTime;
            event.message = QStringLiteral("event %1").arg(id);
            events << event;
        }
        const QList<AlertRecord> alerts = windowsDiskEventAlerts(events, now);
        QStringList critical;
        for (const AlertRecord& alert : alerts) {
            QCOMPARE(alert.diskKey, QStringLiteral("system"));
            QCOMPARE(alert.alertType, QStringLiteral("windows_disk_event"));
            if (alert.severity == "critical")
                critical << alert.message;
            else
                QCOMPARE(alert.severity, QStringLiteral("warning"));
        }
        // The list is in event order, so this checks the sequence as well as the four ids that
        // count as critical. The loop has already made sure that the rest are warnings.
        QCOMPARE(critical, QStringList({"event 9", "event 11", "event 51", "event 55"}));
        QCOMPARE(alerts.first().alertAt, now); // no valid event time
        QCOMPARE(alerts.at(1).alertAt, eventTime);
        // Each event gives its own alert; none is dropped or merged with another.
        QCOMPARE(alerts.size(), events.size());
    }
};

KESTROVA_TEST_CLASS(CycleAlertsTest)
#include "test_cyclealerts.moc"
