// Several monitoring cycles of the real window, offscreen, over simulated drives whose
// state changes between the cycles; the alerts reach a real SMTP server and a webhook
// receiver on loopback.
#include "app/history/historydatabase.h"
#include "mainwindow/windowports.h"
#include "monitorwindow/windowaccess.h"
#include "platform/backend.h"
#include "platform/system/systemlog.h"
#include "platform/system/systemports.h"
#include "services/alerts/windowsdiskeventmonitor.h"
#include "support/httpreceiver.h"
#include "support/realsmtpserver.h"
#include "support/scriptedprompter.h"
#include "support/simdrives.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTreeWidget>

namespace {

using monitorwindow::NoDeviceChanges;
using monitorwindow::NoHotKeys;

// The tests take disks().at(0) for the hard disk and at(2) for the NVMe disk, in line with the
// number prefixes of these names.
const QString kHdd = QStringLiteral("0-seagate-hdd.json");
const QString kSsd = QStringLiteral("1-crucial-ssd.json");
const QString kNvme = QStringLiteral("2-samsung-nvme.json");

} // namespace

// The tests share the drives folder, and also the history database, which is process-wide. The
// second test expects two disks, so the NVMe file that the first one removes must not come back.
class MonitoringCyclesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TempStore> store;
    QTemporaryDir drives;
    RealSmtpServer smtp;
    HttpReceiver webhook;
    // Shared with the installed ports, so the test can append records while the window is already
    // running.
    std::shared_ptr<platform::SimSystemLog> systemLog = std::make_shared<platform::SimSystemLog>();

    // The simulated drives as the next scan finds them.
    void copyDrive(const QString& name)
    {
        // QFile::copy never overwrites, so a file left by an earlier test or changed by setRaw has
        // to go first.
        QFile::remove(drives.filePath(name));
        QVERIFY(QFile::copy(testsupport::driveFixtureDir() + QLatin1Char('/') + name, drives.filePath(name)));
        // The copy takes over the fixture's permissions; from a read-only source tree setRaw could
        // not open it for writing.
        QFile::setPermissions(drives.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
    }
    // Sets the raw value of one SMART attribute of a drive.
    void setRaw(const QString& name, int id, qint64 raw)
    {
        QFile file(drives.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject drive = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        // QJsonObject and QJsonArray hand out copies. The changed attribute therefore has to be
        // put back level by level: attribute into array, array into smart, smart into ata, ata
        // into drive.
        QJsonObject ata = drive.value("ata").toObject();
        QJsonObject smart = ata.value("smart").toObject();
        QJsonArray attributes = smart.value("attributes").toArray();
        for (qsizetype i = 0; i < attributes.size(); ++i) {
            QJsonObject attribute = attributes.at(i).toObject();
            // With id 194 and raw 75 only the entry whose id is 194 changes. If no entry matches,
            // the file is written back with the same values.
            if (attribute.value("id").toInt() == id) {
                attribute.insert("raw", raw);
                attributes[i] = attribute;
            }
        }
        smart.insert("attributes", attributes);
        ata.insert("smart", smart);
        drive.insert("ata", ata);
        // Truncate keeps the tail of a longer old text from staying behind the new JSON. The file
        // is closed, and so flushed, when the helper returns.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(drive).toJson());
    }
    // Installs a new backend over the drives folder. The tests call it after changing the files
    // and before the scan that is to see the change.
    void useDrives()
    {
        QString error;
        auto backend = platform::createBackend(QStringLiteral("sim"), drives.path(), &error);
        QVERIFY2(backend, qPrintable(error));
        platform::installBackend(backend);
    }
    // One full cycle: the refresh must set scanInProgress before it returns, or the wait would end
    // at once. The wait runs the event loop, so the scan's result can be delivered meanwhile.
    void runCycle(Kestrova& window)
    {
        KestrovaTestAccess access(window);
        access.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(!access.scanInProgress(), 20000);
    }
    static QStringList describe(const QList<AlertRecord>& alerts)
    {
        QStringList lines;
        // The three-argument arg() fills all markers in one pass, so a percent sign in a message
        // is not taken for a marker.
        for (const AlertRecord& alert : alerts)
            lines << QStringLiteral("%1|%2|%3").arg(alert.alertType, alert.severity, alert.message);
        lines.sort();
        return lines;
    }
    QStringList mailSubjects() const
    {
        // Takes the messages received so far, numbered from 1. Inside a QTRY macro it runs again
        // on each attempt and so sees mail that arrives later.
        QStringList subjects;
        for (int n = 1; n <= smtp.messageCount(); ++n)
            subjects += RealSmtpServer::headerValues(smtp.message(n), QStringLiteral("Subject"));
        subjects.sort();
        return subjects;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function, so settings, data folder and ports are in place
    // before a window is built.
    void init()
    {
        store = std::make_unique<testsupport::TempStore>();
        const QString dataHome = monitorwindow::freshDataHome();
        qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
        platform::SystemPorts ports
            = platform::createSystemPorts(QStringLiteral("sim"), dataHome + QStringLiteral("/sim"));
        // Replaces the simulated log of createSystemPorts with the one the test holds; otherwise
        // its appended records would go to a log that the window does not read.
        ports.systemLog = systemLog;
        platform::installSystemPorts(ports);
        WindowPorts windowPorts;
        windowPorts.makeHotKeys = [] { return std::unique_ptr<platform::GlobalHotKeys>(new NoHotKeys); };
        windowPorts.makeDeviceMonitor = [] { return std::unique_ptr<platform::DeviceChangeMonitor>(new NoDeviceChanges); };
        // Drops the callback, so work the window defers through this port does not run and cannot
        // disturb the counted cycles.
        windowPorts.singleShot = [](int, QObject*, std::function<void()>) {};
        windowPorts.systemTrayAvailable = [] { return false; };
        installWindowPorts(std::move(windowPorts));
    }

    // Runs after the test function has returned, also after a failure. The window is a local
    // there, so it is gone before its ports and settings store are taken away.
    void cleanup()
    {
        resetWindowPorts();
        store.reset();
    }

    void cyclesRecordAlertAndNotify()
    {
        START_REAL_SMTP_OR_SKIP(smtp);
        QVERIFY(webhook.listen());
        webhook.answers.insert("/hook", {200, "{}"});
        for (const QString& name : {kHdd, kSsd, kNvme})
            copyDrive(name);
        useDrives();

        AppSettings s = AppSettings::load();
        s.checkUpdatesOnStartup = false;
        s.desktopPopupWarnings = false;
        // The port and the URL are copied into the settings here, so both receivers have to be
        // started before this call.
        monitorwindow::sendAlertsTo(s, smtp, webhook);
        // The first critical alert copies these notes (off the window's thread).
        QTemporaryDir backups;
        QVERIFY(QDir().mkpath(backups.filePath("notes")));
        QFile notes(backups.filePath("notes/keep.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("keep me") == 7);
        notes.close();
        s.panicBackupEnabled = true;
        s.panicBackupPaths = {backups.filePath("notes")};
        s.panicBackupDestination = backups.filePath("panic");
        // Saved before the window is built, so that it starts with these settings.
        s.save();

        // The system log holds one older record that is no disk error: the baseline.
        systemLog->clear();
        systemLog->append({1, 7036, QStringLiteral("Service Control Manager"), QDateTime::currentSecsSinceEpoch(), QString()});

        // Declared before the window and so destroyed after it: the prompter is there for the
        // window's whole life.
        ScriptedPrompter prompter;
        Kestrova window;
        KestrovaTestAccess access(window);
        // Nobody asks for a refresh here: building the window starts the first scan.
        QTRY_VERIFY_WITH_TIMEOUT(!access.scanInProgress(), 20000);
        const QList<DiskInfo> first = access.disks();
        QCOMPARE(first.size(), 3);
        const QString hddKey = HistoryDatabase::diskKey(first.at(0));
        // Both keys are kept from the first scan, because the NVMe disk is later missing from
        // disks() while its history is still read.
        const QString nvmeKey = HistoryDatabase::diskKey(first.at(2));
        HistoryDatabase& history = HistoryDatabase::instance();
        // The first scan: one sample per disk, no drive-change records, nothing at 35 °C.
        QCOMPARE(history.loadSamples(hddKey, 100).size(), 1);
        QVERIFY(history.loadAlerts(hddKey, 100).isEmpty());
        QCOMPARE(access.ui().diskListWidget->count(), 3);
        // Drive 0 is the kernel's sda (its fixture's device).
        QCOMPARE(window.windowTitle(), QStringLiteral("sda ST4000DM004-2CV104 [ZFN0K3RT] - Kestrova"));

        // The hard disk heats up to 75 °C and reallocates 8 sectors.
        setRaw(kHdd, 194, 75);
        // The first scan stored 0 for this attribute, so the expected warning below reads 0 -> 8.
        setRaw(kHdd, 5, 8);
        useDrives();
        runCycle(window);
        QCOMPARE(history.loadSamples(hddKey, 100).size(), 2);
        const QStringList afterHeat = describe(history.loadAlerts(hddKey, 100));
        QVERIFY2(afterHeat.contains("temperature|critical|ST4000DM004-2CV104: Critical temperature 75 C."),
                 qPrintable(afterHeat.join('\n')));
        QVERIFY2(afterHeat.contains("reallocated_sectors|warning|ST4000DM004-2CV104: Reallocated sectors increased (0 -> 8)."),
                 qPrintable(afterHeat.join('\n')));
        // History is read straight after the cycle, but mail and webhook calls arrive in their own
        // time, so these checks are repeated until they hold or 20 seconds pass.
        QTRY_VERIFY_WITH_TIMEOUT(mailSubjects().contains("[Kestrova Alert] temperature"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(mailSubjects().contains("[Kestrova Alert] reallocated_sectors"), 20000);
        const auto webhookCarries = [this](const QByteArray& text) {
            for (const HttpReceiver::Request& request : std::as_const(webhook.requests)) {
                if (request.path == "/hook" && request.body.contains(text))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(webhookCarries("ST4000DM004-2CV104: Critical temperature 75 C."), 20000);
        const auto panicCopies = [&backups] {
            return QDir(backups.filePath("panic")).entryList({"panic_*"}, QDir::Dirs | QDir::NoDotAndDotDot);
        };
        QTRY_COMPARE_WITH_TIMEOUT(panicCopies().size(), 1, 20000);
        // The panic folder can show up before its content is copied, so the file gets a wait of
        // its own. The listed folder's name, notes, is kept below it.
        QTRY_VERIFY(QFile::exists(backups.filePath("panic/" + panicCopies().at(0) + "/notes/keep.txt")));
        // The Summary, Log and Alerts tabs show the hot disk.
        QCOMPARE(access.ui().summaryTemperatureLabel->text(), QStringLiteral("Temperature: 75 °C"));
        // A page is built when first shown, so both have to be shown before their tables are read.
        access.showPage(access.ui().logTab);
        access.showPage(access.ui().alertsTab);
        // One row for each of the two samples and one for each alert: with two alerts, at least
        // four rows.
        QVERIFY(access.ui().logTable->rowCount() >= 2 + afterHeat.size());
        QVERIFY(access.ui().alertsTable->rowCount() >= afterHeat.size());

        // The NVMe disk disappears: one disconnected record; the still hot disk is
        // stored again but its e-mail is cooling down.
        QVERIFY(QFile::remove(drives.filePath(kNvme)));
        useDrives();
        runCycle(window);
        QCOMPARE(access.disks().size(), 2);
        QCOMPARE(history.loadSamples(hddKey, 100).size(), 3);
        QCOMPARE(history.loadSamples(nvmeKey, 100).size(), 2); // none from the cycle it missed
        const QStringList gone = describe(history.loadAlerts(nvmeKey, 100));
        // Exactly one record also shows that the two earlier cycles raised no alert for this disk.
        QCOMPARE(gone.size(), 1);
        QVERIFY2(gone.first().startsWith("drive_disconnected|warning|Drive disconnected: Samsung"), qPrintable(gone.first()));
        QTRY_VERIFY_WITH_TIMEOUT(mailSubjects().contains("[Kestrova Alert] drive_disconnected"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(webhookCarries("Drive disconnected: Samsung"), 20000);
        // One record from the cycle that heated the disk and one from this cycle: the cool-down
        // limits e-mails, not history.
        QCOMPARE(describe(history.loadAlerts(hddKey, 100)).count("temperature|critical|ST4000DM004-2CV104: Critical temperature 75 C."), 2);

        // A disk error in the system log enters the same road.
        WindowsDiskEventMonitor* watcher = access.diskEventMonitor();
        QVERIFY(watcher);
        // A missing or disabled watcher is reported here and not as a puzzling missing alert
        // further down.
        QVERIFY(watcher->enabled);
        systemLog->append({2, 51, QStringLiteral("disk sdb"), QDateTime::currentSecsSinceEpoch(),
                           QStringLiteral("I/O error, dev sdb, sector 2048 op 0x0:(READ) flags 0x0 phys_seg 1 prio class 2")});
        // The alert is read from the history with no wait afterwards, so poll() has to store it
        // before it returns.
        watcher->poll();
        // The alert belongs to no scanned disk's key; it is stored under the fixed key "system".
        const QStringList system = describe(history.loadAlerts(QStringLiteral("system"), 10));
        QCOMPARE(system.size(), 1);
        QVERIFY2(system.first().startsWith("windows_disk_event|critical|Kernel log: I/O error, dev sdb, sector 2048 "),
                 qPrintable(system.first()));
        QTRY_VERIFY_WITH_TIMEOUT(mailSubjects().contains("[Kestrova Alert] windows_disk_event"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(webhookCarries("Kernel log: I/O error, dev sdb, sector 2048 "), 20000);
        // One temperature e-mail over all cycles: the cool-down held the second.
        QCOMPARE(mailSubjects().count("[Kestrova Alert] temperature"), 1);
        // The second temperature alert and the disk event were critical too, yet neither made
        // another copy.
        QCOMPARE(panicCopies().size(), 1); // once per program run
    }

    // A refresh while a scan runs replaces it: whenever the replaced scan's result
    // arrives, it is dropped, so each refresh round stores one sample per disk.
    void refreshDuringScanTakesOneResult()
    {
        // Copying again also undoes the heat and the reallocated sectors that the first test wrote
        // into the hard disk's file.
        for (const QString& name : {kHdd, kSsd})
            copyDrive(name);
        useDrives();
        AppSettings s = AppSettings::load();
        s.checkUpdatesOnStartup = false;
        s.desktopPopupWarnings = false;
        s.save();

        ScriptedPrompter prompter;
        Kestrova window;
        KestrovaTestAccess access(window);
        QTRY_VERIFY_WITH_TIMEOUT(!access.scanInProgress(), 20000);
        const QString hddKey = HistoryDatabase::diskKey(access.disks().at(0));
        HistoryDatabase& history = HistoryDatabase::instance();
        // Counted after this window's own first scan. After a complete first test that makes 3 + 1
        // = 4, and the rounds below then expect 5, 6 and 7.
        const qsizetype before = history.loadSamples(hddKey, 1000).size(); // the earlier test's too

        for (int round = 0; round < 3; ++round) {
            access.refresh();
            // No wait here: the refresh has to mark the scan as running before it returns, which
            // runCycle relies on too.
            QVERIFY(access.scanInProgress());
            access.refresh(); // before the first scan's result was taken
            QTRY_VERIFY_WITH_TIMEOUT(!access.scanInProgress(), 20000);
            QTest::qWait(200); // a late result of the replaced scan would land here
            QCOMPARE(history.loadSamples(hddKey, 1000).size(), before + 1 + round);
            // A result taken twice could also list the disks twice, so the list and its widget are
            // checked as well.
            QCOMPARE(access.disks().size(), 2);
            QCOMPARE(access.ui().diskListWidget->count(), 2);
        }
    }
};

KESTROVA_TEST_CLASS(MonitoringCyclesTest)
#include "test_monitoringcycles.moc"
