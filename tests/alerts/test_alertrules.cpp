/*
 * Tests the alert rules from disk state to e-mail: which records AlertManager::evaluate raises,
 * which earlier state it compares with after a failed read, how types map to matrix rows, which
 * disks a status report takes, how the monitor timer is configured and when an e-mail is held
 * back. Per-disk preferences reach the code under test through stored settings, not as arguments,
 * so tests save them with saveDiskPrefs first. initTestCase sends the settings to a temporary
 * folder, and init empties them before each test and each table row.
 */
#include "app/history/historydatabase.h"
#include "samples.h"
#include "app/prefs/diskprefs.h"
#include "app/settings/appsettings.h"
#include "services/alerts/alertmanager.h"
#include "services/alerts/alertmatrixlookup.h"
#include "services/alerts/monitorservice.h"
#include "services/alerts/statusreportdisks.h"
#include "services/email/alertemail.h"
#include "support/testregistry.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using alertsamples::disk;

// "type/severity: message" per record, the form the table below compares.
QStringList describe(const QList<AlertRecord>& records)
{
    // Comparing whole lists also pins the number of records and their order.
    QStringList out;
    for (const AlertRecord& r : records)
        out << QStringLiteral("%1/%2: %3").arg(r.alertType, r.severity, r.message);
    return out;
}

} // namespace

class AlertRulesTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsDir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(settingsDir.isValid());
        // QSettings without arguments finds its store by these two names, and setPath counts only
        // for objects created later, so all three come before any test.
        QCoreApplication::setOrganizationName(QStringLiteral("KestrovaTest"));
        QCoreApplication::setApplicationName(QStringLiteral("alertrules"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    }
    // Without this, the hidden or custom preferences saved by one row would change the result of
    // the next row with the same serial.
    void init() { QSettings().clear(); }

    void evaluateTable_data()
    {
        QTest::addColumn<DiskInfo>("current");
        QTest::addColumn<bool>("hasPrevious");
        QTest::addColumn<DiskInfo>("before");
        QTest::addColumn<DiskPrefs>("prefs");
        QTest::addColumn<QStringList>("expected");

        // Default preferences: the rows below rely on the disk being shown and on the global pair
        // 60/70 applying.
        const DiskPrefs shown;
        // Passes every check, so each row changes only what it tests, and a record can come from
        // nothing else.
        const DiskInfo healthy = disk("S1", "Disk A", 90, 35);
        auto scored = [&](int score) { DiskInfo d = healthy; d.healthScore = score; return d; };
        auto heated = [&](int celsius) { DiskInfo d = healthy; d.temperatureC = celsius; return d; };
        auto custom = [](int yellow, int red) {
            DiskPrefs p;
            p.useCustomTempThresholds = true;
            p.yellowTempC = yellow;
            p.redTempC = red;
            return p;
        };
        // No earlier state: `before` is a filler that evaluateTable does not insert.
        auto firstScan = [](const char* name, const DiskInfo& d, const DiskPrefs& p, const QStringList& expected) {
            QTest::newRow(name) << d << false << DiskInfo() << p << expected;
        };
        // Has an earlier state to compare with, always under the default preferences.
        auto laterScan = [&](const char* name, const DiskInfo& d, const DiskInfo& before, const QStringList& expected) {
            QTest::newRow(name) << d << true << before << shown << expected;
        };

        // The score limits from both sides: below 40 is critical, 40 to 69 is a warning, and from
        // 70 on nothing is raised.
        firstScan("healthy", healthy, shown, {});
        firstScan("score 39", scored(39), shown, {"health_score/critical: Disk A: Health score is critical (39)."});
        firstScan("score 40", scored(40), shown, {"health_score/warning: Disk A: Health score warning (40)."});
        firstScan("score 69", scored(69), shown, {"health_score/warning: Disk A: Health score warning (69)."});
        firstScan("score 70", scored(70), shown, {});
        // Temperature limits are inclusive: 59 is quiet, 60 warns, and 70 is critical and replaces
        // the warning instead of adding to it.
        firstScan("temperature 59", heated(59), shown, {});
        firstScan("temperature at warning 60", heated(60), shown, {"temperature/warning: Disk A: High temperature 60 C."});
        firstScan("temperature at critical 70", heated(70), shown,
                  {"temperature/critical: Disk A: Critical temperature 70 C."});
        // -1 stands for no reading and must not be judged as a temperature.
        firstScan("no temperature reading", heated(-1), shown, {});
        // Custom pairs are brought into range before use: yellow 10 is raised to 20, and red 15,
        // then below it, becomes 21. So 21 is critical, and 20 in the next row still warns.
        firstScan("custom 10/15 act as 20/21", heated(21), custom(10, 15),
                  {"temperature/critical: Disk A: Critical temperature 21 C."});
        firstScan("custom 10/15 warn at 20", heated(20), custom(10, 15), {"temperature/warning: Disk A: High temperature 20 C."});
        // The upper end: yellow 105 is lowered to 100 and red 50, being below it, becomes 101, so
        // 100 only warns.
        firstScan("custom 105/50 act as 100/101", heated(100), custom(105, 50),
                  {"temperature/warning: Disk A: High temperature 100 C."});
        // 50 would be quiet under the global 60/70; only the disk's own red limit of 50 makes it
        // critical.
        firstScan("custom 43/50 beat the global pair", heated(50), custom(43, 50),
                  {"temperature/critical: Disk A: Critical temperature 50 C."});

        // Failure prediction, score 10 and 90 degrees would each raise a critical record, so an
        // empty result can only come from the hidden flag.
        DiskInfo failing = healthy;
        failing.predictFailure = true;
        failing.healthScore = 10;
        failing.temperatureC = 90;
        DiskPrefs hidden;
        hidden.showInMainWindow = false;
        firstScan("hidden disk raises nothing", failing, hidden, {});

        // With no model the message starts with the disk key, which is the serial S1 here.
        DiskInfo anonymous = healthy;
        anonymous.model.clear();
        anonymous.predictFailure = true;
        firstScan("empty model labels with the disk key", anonymous, shown,
                  {"predict_failure/critical: S1: the drive's own SMART status predicts imminent failure."});

        // Trips each comparison at once. Score 75 is above the warning limit of 70, so it shows up
        // only as a drop of 15, and 61 degrees stays a warning.
        DiskInfo worse = healthy;
        worse.healthScore = 75;
        worse.reallocatedSectors = 8;
        worse.pendingSectors = 2;
        worse.uncorrectableSectors = 1;
        worse.predictFailure = true;
        worse.temperatureC = 61;
        // The same 75 that counts as a drop below raises nothing when there is no earlier scan.
        firstScan("first scan never compares", scored(75), shown, {});
        laterScan("later scan: every check in order", worse, healthy,
                  {"predict_failure/critical: Disk A: the drive's own SMART status predicts imminent failure.",
                   "temperature/warning: Disk A: High temperature 61 C.",
                   "health_drop/warning: Disk A: Health score dropped by 15 points (90 -> 75).",
                   "reallocated_sectors/warning: Disk A: Reallocated sectors increased (0 -> 8).",
                   "pending_sectors/warning: Disk A: Pending sectors increased (0 -> 2).",
                   "uncorrectable_sectors/critical: Disk A: Uncorrectable sectors increased (0 -> 1)."});
        // 90 to 81 is a drop of 9, one short of the limit of 10, and sector counts going from 4
        // and 1 to 0 are no increase.
        DiskInfo hadSectors = healthy;
        hadSectors.reallocatedSectors = 4;
        hadSectors.pendingSectors = 1;
        laterScan("later scan: small drop, counts falling", scored(81), hadSectors, {});
        // The drop limit is inclusive: exactly 10 points is reported.
        laterScan("later scan: drop of exactly the limit", scored(80), healthy,
                  {"health_drop/warning: Disk A: Health score dropped by 10 points (90 -> 80)."});

        // A failed read (no SMART data, no prediction) has score -1 and counts 0:
        // no score record, and nothing is compared with it in either direction.
        DiskInfo unread = disk("S1", "Disk A", -1, 61);
        // With both flags off and no prediction, the state counts as unread; the temperature is
        // still judged.
        unread.smartSupported = unread.smartEnabled = false;
        firstScan("unread disk: temperature only", unread, shown, {"temperature/warning: Disk A: High temperature 61 C."});
        laterScan("good read -> failed read", unread, hadSectors, {"temperature/warning: Disk A: High temperature 61 C."});
        // Prediction and temperature need only the current scan, so they remain. The sector
        // counts, 0 before and 8, 2 and 1 now, are not reported as increases because the earlier
        // state was never read.
        laterScan("failed read -> good read", worse, unread,
                  {"predict_failure/critical: Disk A: the drive's own SMART status predicts imminent failure.",
                   "temperature/warning: Disk A: High temperature 61 C."});
    }

    void evaluateTable()
    {
        QFETCH(DiskInfo, current);
        QFETCH(bool, hasPrevious);
        QFETCH(DiskInfo, before);
        QFETCH(DiskPrefs, prefs);
        QFETCH(QStringList, expected);

        // Preferences, earlier state and expected record key all use this one key; under a
        // different one evaluate would not find them.
        const QString key = HistoryDatabase::diskKey(current);
        saveDiskPrefs(key, prefs);
        QHash<QString, DiskInfo> previous;
        if (hasPrevious)
            previous.insert(key, before);
        // A fixed time with milliseconds shows that evaluate stamps the records with the time
        // passed in, unrounded.
        const QDateTime now(QDate(2026, 3, 1), QTime(10, 20, 30, 456));
        const QList<AlertRecord> records = AlertManager::evaluate(AlertConfig(), {current}, previous, now);
        QCOMPARE(describe(records), expected);
        // New records carry no id and are not acknowledged.
        for (const AlertRecord& r : records) {
            QCOMPARE(r.alertAt, now);
            QCOMPARE(r.diskKey, key);
            QCOMPARE(r.id, 0);
            QVERIFY(!r.acknowledged);
        }
    }

    // The previous states kept across a failed read: the next good scan is
    // compared with the last good one, and a failed first read is no baseline.
    void baselineSkipsFailedReads()
    {
        DiskInfo good = disk("S1", "Disk A", 90, 35);
        // Score and temperature are both -1, so this state cannot raise a record of its own and
        // any record below comes from a comparison.
        DiskInfo failed = disk("S1", "Disk A", -1, -1);
        failed.smartSupported = failed.smartEnabled = false;
        DiskInfo worse = good;
        worse.healthScore = 75;
        worse.reallocatedSectors = 2;
        const AlertConfig config;

        QHash<QString, DiskInfo> states = AlertManager::nextPreviousStates({}, {failed});
        QCOMPARE(states.keys(), QStringList{"S1"}); // present, but no baseline
        QVERIFY(AlertManager::evaluate(config, {good}, states).isEmpty());

        // Starts afresh with a good read as the baseline, then feeds a failed one through it.
        states = AlertManager::nextPreviousStates({}, {good});
        QVERIFY(AlertManager::evaluate(config, {failed}, states).isEmpty());
        // The failed read must not replace the good state: the score kept is 90, not -1.
        states = AlertManager::nextPreviousStates(states, {failed});
        QCOMPARE(states.value("S1").healthScore, 90);
        // Compared with the kept state: 90 to 75 is a drop of 15, and sectors rise from 0 to 2.
        QCOMPARE(describe(AlertManager::evaluate(config, {worse}, states)),
                 (QStringList{"health_drop/warning: Disk A: Health score dropped by 15 points (90 -> 75).",
                              "reallocated_sectors/warning: Disk A: Reallocated sectors increased (0 -> 2)."}));
        QVERIFY(AlertManager::evaluate(config, {good}, states).isEmpty());

        // A disk that is gone leaves the states; one read well replaces its state.
        QVERIFY(AlertManager::nextPreviousStates(states, {}).isEmpty());
        QCOMPARE(AlertManager::nextPreviousStates(states, {worse}).value("S1").healthScore, 75);
    }

    void flagsAndGlobalPairEdges()
    {
        AlertConfig config;
        // Critical lies below warning: 55 is under the warning limit of 70 but past the critical
        // 50, and comes out as critical only.
        config.temperatureWarningC = 70;
        config.temperatureCriticalC = 50;   // no warning band left
        // With a limit of 0 even an unchanged score counts: 90 to 90 is a drop of 0 points, which
        // reaches the limit.
        config.healthScoreDropWarning = 0;
        QHash<QString, DiskInfo> previous{{"S1", disk("S1", "A", 90, 40)}};
        const QList<AlertRecord> records =
            AlertManager::evaluate(config, {disk("S1", "A", 90, 55)}, previous, QDateTime::currentDateTime());
        QCOMPARE(describe(records), (QStringList{"temperature/critical: A: Critical temperature 55 C.",
                                                 "health_drop/warning: A: Health score dropped by 0 points (90 -> 90)."}));

        // Same disk and same earlier state: only the two switches differ, so they alone silence
        // both records.
        config.onTemperature = config.onHealthDrop = false;
        QVERIFY(AlertManager::evaluate(config, {disk("S1", "A", 90, 55)}, previous).isEmpty());
    }

    void matrixLookup()
    {
        // Compares addresses: the lookup must return the row inside the matrix it was given, not a
        // copy.
        AlertMatrix matrix;
        QCOMPARE(alertMatrixEntry(matrix, "temperature"), &matrix.temperature);
        QCOMPARE(alertMatrixEntry(matrix, "predict_failure"), &matrix.predictFailure);
        QCOMPARE(alertMatrixEntry(matrix, "health_score"), &matrix.healthScore);
        QCOMPARE(alertMatrixEntry(matrix, "health_drop"), &matrix.healthDrop);
        // The three sector types share one row, so one setting governs them all.
        for (const char* type : {"reallocated_sectors", "pending_sectors", "uncorrectable_sectors"})
            QCOMPARE(alertMatrixEntry(matrix, type), &matrix.badSectors);
        QCOMPARE(alertMatrixEntry(matrix, "drive_connected"), &matrix.driveConnected);
        QCOMPARE(alertMatrixEntry(matrix, "drive_disconnected"), &matrix.driveDisconnected);
        QCOMPARE(alertMatrixEntry(matrix, "windows_disk_event"), &matrix.windowsDiskEvent);
        // The match is case-sensitive, and an unknown or empty type gives null, which callers have
        // to expect.
        QVERIFY(!alertMatrixEntry(matrix, "Temperature"));
        QVERIFY(!alertMatrixEntry(matrix, ""));
    }

    void statusReportSelection()
    {
        // A good level with a predicted failure: it must still count as a problem disk.
        DiskInfo goodPredicting = disk("G", "Good", 80, 30);
        goodPredicting.healthLevel = HealthGood;
        goodPredicting.predictFailure = true;
        DiskInfo hiddenWarning = disk("H", "Hidden", 50, 30);
        hiddenWarning.healthLevel = HealthWarning;
        DiskInfo excellent = disk("E", "Fine", 100, 30);
        DiskInfo critical = disk("C", "Bad", 20, 30);
        critical.healthLevel = HealthCritical;
        DiskInfo warning = disk("W", "Worn", 60, 30); // a shown disk of each level
        warning.healthLevel = HealthWarning;
        DiskInfo good = disk("O", "Okay", 85, 30);
        good.healthLevel = HealthGood;
        DiskPrefs hidden;
        hidden.showInMainWindow = false;
        // Saved under the serial, which is the disk key here. The disk has a warning level, so
        // only the hidden flag can keep it out of both lists.
        saveDiskPrefs("H", hidden);

        const QList<DiskInfo> all{goodPredicting, hiddenWarning, excellent, critical, warning, good};
        AppSettings settings;
        auto serials = [](const QList<DiskInfo>& disks) {
            QStringList out;
            for (const DiskInfo& d : disks) out << d.serial;
            return out;
        };
        // All shown disks, in the order they were passed in.
        QCOMPARE(serials(selectStatusReportDisks(all, settings)), (QStringList{"G", "E", "C", "W", "O"}));
        settings.alertsOnlyProblemDisks = true;
        // E and O drop out. C and W stay for their level, G only for its prediction.
        QCOMPARE(serials(selectStatusReportDisks(all, settings)), (QStringList{"G", "C", "W"}));
    }

    void monitorTimerRules()
    {
        MonitorService service;
        // As a child of the service, the timer is deleted with it.
        QCOMPARE(service.timer->parent(), &service);
        QVERIFY(!service.timer->isSingleShot());
        QVERIFY(!service.timer->isActive());

        // The interval is taken over even when monitoring is off: 5 minutes become 300000 ms, but
        // the timer does not start.
        service.configure(false, 5);
        QCOMPARE(service.timer->interval(), 5 * 60000);
        QVERIFY(!service.timer->isActive());

        service.configure(true, 120);
        QCOMPARE(service.timer->interval(), 120 * 60000);
        QVERIFY(service.timer->isActive());
        service.configure(true, 1);   // running timer stays running with the new interval
        QCOMPARE(service.timer->interval(), 60000);
        QVERIFY(service.timer->isActive());
        service.configure(false, 1);
        QVERIFY(!service.timer->isActive());

        // Every expiry is one tick, and the timer keeps repeating.
        QSignalSpy ticks(&service, &MonitorService::monitorTick);
        // Sets 5 ms directly on the timer, as configure counts in minutes; QTRY_VERIFY runs the
        // event loop until two ticks have arrived.
        service.timer->setInterval(5);
        service.timer->start();
        QTRY_VERIFY(ticks.count() >= 2);
        service.timer->stop();
    }

    void alertEmailCooldownIsPerDiskTypeAndSeverity()
    {
        // Each record below differs from `a` in one field, which shows that disk, type and
        // severity each belong to the cool-down's key.
        AlertEmailCooldown cooldown;
        AlertRecord a;
        a.diskKey = "S1";
        a.alertType = "temperature";
        a.severity = "warning";
        AlertRecord otherDisk = a;
        otherDisk.diskKey = "S2";
        AlertRecord otherType = a;
        otherType.alertType = "health_score";
        AlertRecord critical = a;
        critical.severity = "critical";
        const QDateTime t0(QDate(2026, 3, 1), QTime(8, 0));
        QVERIFY(cooldown.allow(a, t0));
        // The period is 1800 seconds: refused at 1799, allowed again at 1800. The refusal here
        // must not restart it, or the call at 1800 would fail too.
        QVERIFY(!cooldown.allow(a, t0.addSecs(1799)));
        QVERIFY(cooldown.allow(otherDisk, t0.addSecs(10)));
        QVERIFY(cooldown.allow(otherType, t0.addSecs(10)));
        // The warning's cool-down does not hold back the critical of the same type.
        QVERIFY(cooldown.allow(critical, t0.addSecs(20)));
        // The critical has its own period, begun at second 20.
        QVERIFY(!cooldown.allow(critical, t0.addSecs(30)));
        QVERIFY(cooldown.allow(a, t0.addSecs(1800)));
        // The e-mail allowed at 1800 began a new period, so one second later is refused again.
        QVERIFY(!cooldown.allow(a, t0.addSecs(1801)));
        // A time before the last e-mail is let through; otherwise alerts would stay silent until
        // the clock caught up.
        QVERIFY(cooldown.allow(a, t0.addSecs(-3600)));   // the clock was set back an hour
    }

    void alertEmailFiltersRunBeforeTheCooldown()
    {
        // A record the filters drop must not start the cool-down of its key: a warning
        // dropped by "only problem disks" leaves the later critical of the same type free.
        AlertEmailCooldown cooldown;
        AlertMatrixEntry row;
        EmailSettings mail;
        mail.enabled = true;
        mail.smtpHost = "127.0.0.1";
        mail.smtpPort = 1;   // nothing listens; the send fails fast and is only logged
        mail.recipient = "ops@example.test";
        AlertRecord warning;
        warning.diskKey = "S1";
        warning.alertType = "temperature";
        warning.severity = "warning";
        AlertRecord critical = warning;
        critical.severity = "critical";
        const QDateTime now = QDateTime::currentDateTime();

        // An invalid future means that nothing was sent. The four refusals have different causes:
        // a warning while only problem disks are wanted, no matrix row, a row with e-mail off, and
        // mail switched off altogether.
        QVERIFY(!dispatchAlertEmail(warning, &row, mail, true, cooldown, now).isValid());
        QVERIFY(!dispatchAlertEmail(critical, nullptr, mail, false, cooldown, now).isValid());
        row.email = false;
        QVERIFY(!dispatchAlertEmail(critical, &row, mail, false, cooldown, now).isValid());
        row.email = true;
        mail.enabled = false;
        QVERIFY(!dispatchAlertEmail(critical, &row, mail, false, cooldown, now).isValid());
        mail.enabled = true;

        // Has to be announced before the send, and the test fails if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Alert email failed: .+"));
        // Uses the same key and time as the refused criticals, so it can go out only if none of
        // them started the cool-down.
        QFuture<bool> sent = dispatchAlertEmail(critical, &row, mail, true, cooldown, now);
        QVERIFY(sent.isValid());
        // result() waits for the attempt to end, so the warning is logged within this test.
        QVERIFY(!sent.result());
        // The failed attempt still started the cool-down: 60 seconds later the same alert is held
        // back.
        QVERIFY(!dispatchAlertEmail(critical, &row, mail, true, cooldown, now.addSecs(60)).isValid());
    }
};

KESTROVA_TEST_CLASS(AlertRulesTest)
#include "test_alertrules.moc"
