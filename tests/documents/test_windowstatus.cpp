// The window behind its status server: the listener, the documents over HTTP, the
// agent commands, and the polling of other agents.
#include "windowfixture.h"

#include "netservices/peers.h"
#include "services/nas/nastiming.h"

#include <QApplication>
#include <QLabel>

using namespace windowtest;

namespace {

// Changes the window the way the program does; checks may fail inside.
using WindowChange = std::function<void(Kestrova&, KestrovaTestAccess&)>;

// The drives of the fixture, with a fifth one plugged in since or the last one gone.
std::shared_ptr<platform::SimBackend> drivesAndOneMore()
{
    // Works on a fresh copy of the fixture's four drives, numbered 0 to 3, so the added one takes
    // the next free number, 4. Its identify data is empty, and the name "Plugged In" that the rows
    // below look for comes from the descriptor alone.
    QList<platform::SimDriveSpec> specs = driveSpecs();
    specs.append(testsupport::simDrive(R"({"driveNumber": 4, "descriptor": {"busType": "sata", "productId": "Plugged In",
                     "serialNumber": "PLUGGED-4"}, "sizeBytes": 1000, "ata": {"identify": {}}})"));
    return testsupport::simBackend(specs);
}

// Leaves drives 0, 1 and 2, so a count of monitored disks that stood at 4 falls to 3 after the
// next scan.
std::shared_ptr<platform::SimBackend> drivesButTheLast()
{
    QList<platform::SimDriveSpec> specs = driveSpecs();
    specs.removeLast();
    return testsupport::simBackend(specs);
}

// Plays one monitoring cycle over another set of drives. The backend is replaced first, because
// the scan reads whichever one is installed. A check that fails here returns from this helper
// alone, and the calling test goes on to its own checks.
void scanAgain(Kestrova& window, KestrovaTestAccess& access, std::shared_ptr<platform::SimBackend> drives)
{
    platform::installBackend(std::move(drives));
    // Called by name through the meta-object, so the name must match the window's slot exactly; a
    // misspelt one shows only at run time.
    QMetaObject::invokeMethod(&window, "onRefreshTriggered");
    QVERIFY(QTest::qWaitFor([&] { return !access.scanInProgress(); }, 10000));
}

// Each call stamps the current time, so two records differ in alertAt but not in message. The rows
// below therefore look for the message text only.
AlertRecord systemLogAlert()
{
    AlertRecord alert;
    alert.diskKey = QStringLiteral("system");
    alert.alertAt = QDateTime::currentDateTime(); // among the newest
    alert.alertType = QStringLiteral("windows_disk_event");
    alert.severity = QStringLiteral("warning");
    alert.message = QStringLiteral("Kernel log: [disk sdq] Event ID 51 (record 9)");
    return alert;
}

} // namespace

// Lets the test table hold a change as a column value. The macro has to stand at global scope, so
// it comes after the unnamed namespace that defines the type.
Q_DECLARE_METATYPE(WindowChange)

class WindowStatusTest : public WindowTestBase {
    Q_OBJECT
private Q_SLOTS:
    // Restarting twice leaves one listener on the configured port; another port than
    // the configured one is named in the status bar, a taken port gives its error.
    void listenerRestarts()
    {
        // Listening on port 0 has the system choose a free port. The probe must be closed again
        // before the window is made, or the window's own server would find the port taken.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 configured = probe.serverPort();
        probe.close();
        auto window = makeWindow([configured](AppSettings& s) {
            s.webStatusEnabled = true;
            s.webStatusPort = configured;
        });
        KestrovaTestAccess access(*window);
        // The window is already up with the server switched on, so each call here has to let go of
        // the port before it can bind it again.
        access.restartWebStatus();
        access.restartWebStatus();
        QVERIFY(access.server()->isListening());
        QCOMPARE(access.server()->port(), configured);
        QVERIFY(access.statusMessage().isEmpty() || !access.statusMessage().startsWith(QStringLiteral("WebStatus")));
        QCOMPARE(get(configured, "/agent/v1/ping"), QByteArray("{\"agent\":\"Kestrova\",\"ok\":true,\"protocol\":1}"));
        QVERIFY(get(configured, "/features.json").startsWith("{\"product\":\"Kestrova\",\"orqParityDoc\":"));
        QVERIFY(get(configured, "/help.html").contains(QStringLiteral("(default port %1)").arg(configured).toUtf8()));

        // The setting stays 0 while the server's port() gives the port really bound. The two
        // differ, so this time the status bar names the port, which it did not do for the
        // configured one.
        access.settings().webStatusPort = 0; // any free port
        access.restartWebStatus();
        QVERIFY(access.server()->isListening());
        QCOMPARE(access.statusMessage(), QStringLiteral("WebStatus listening on port %1").arg(access.server()->port()));
        QTcpSocket old;
        old.connectToHost(QHostAddress::LocalHost, configured);
        QVERIFY(!old.waitForConnected(2000)); // the first listener is gone

        // This server keeps listening until the end of the test, so the window's attempt to bind
        // the same port must fail and leave its own server stopped.
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        access.settings().webStatusPort = taken.serverPort();
        access.restartWebStatus();
        QVERIFY(!access.server()->isListening());
        QVERIFY2(access.statusMessage().startsWith(QStringLiteral("WebStatus could not start: ")),
                 qPrintable(access.statusMessage()));
        access.settings().webStatusEnabled = false;
        access.restartWebStatus();
        QVERIFY(!access.server()->isListening());
    }

    // A model with "<", "&", a double quote and a control byte still gives a
    // well-formed "/status.xml", and our own agent client reads the counts back.
    void statusDocumentsOverTheServer()
    {
        auto window = makeWindow([](AppSettings& s) {
            s.webStatusEnabled = true;
            s.webStatusPort = 0;
        });
        KestrovaTestAccess access(*window);
        // The control bytes are the hard part: XML 1.0 does not allow them even as character
        // references, so escaping them as one does "<" or "&" would still give a document that
        // xmllint refuses.
        DiskInfo odd = disk(0, QStringLiteral("A<B & \"C\"\x01"), QStringLiteral("S\x02"));
        odd.healthLevel = HealthCritical;
        odd.healthScore = 20;
        // The second disk keeps the score of 90 and the good level that disk() gives. The counts
        // read back below follow from that: 2 monitored, 1 critical, and 20 as the lower of 20 and
        // 90.
        access.showDisks({odd, disk(3, QStringLiteral("Plain"), QStringLiteral("P3"))});
        const quint16 port = access.server()->port();

        QTemporaryDir dir;
        const QString xmlPath = dir.filePath(QStringLiteral("status.xml"));
        QFile xml(xmlPath);
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write(get(port, "/status.xml"));
        // Closing writes out what the file object still buffers; xmllint, a separate process,
        // would otherwise read an incomplete document.
        xml.close();
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), xmlPath});
        // The skip ends the test function, so reading the counts back with the agent client also
        // happens only where xmllint can be started.
        if (!lint.waitForStarted())
            QSKIP("xmllint is not installed");
        QVERIFY(lint.waitForFinished());
        QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());

        RemoteAgentSnapshot snapshot;
        QString error;
        QVERIFY2(fetchRemoteAgentSnapshot({QStringLiteral("self"), QStringLiteral("http://127.0.0.1:%1").arg(port), {}},
                                          &snapshot, &error),
                 qPrintable(error));
        QVERIFY(snapshot.online);
        QCOMPARE(snapshot.monitoredDisks, 2);
        QCOMPARE(snapshot.criticalDisks, 1);
        QCOMPARE(snapshot.lowestHealthPercent, 20);
        QVERIFY(snapshot.hasHostInfo);
    }

    // Asks for a self-test in states that must be refused, then in one that must be accepted, and
    // compares the whole JSON answer each time. The order in which the window checks its reasons
    // is part of what is tested.
    void agentSelfTestAnswers()
    {
        auto window = makeWindow([](AppSettings& s) {
            s.webStatusEnabled = true;
            s.webStatusPort = 0;
        });
        KestrovaTestAccess access(*window);
        // The preference goes to the store under the disk's key, so any list that contains this
        // disk later finds it hidden. The disk itself carries no such mark.
        DiskInfo hidden = disk(3, QStringLiteral("Hidden"), QStringLiteral("H3"));
        DiskPrefs prefs;
        prefs.showInMainWindow = false;
        saveDiskPrefs(HistoryDatabase::diskKey(hidden), prefs);
        DiskInfo noSmart = disk(1, QStringLiteral("NoSmart"), QString());
        noSmart.smartSupported = false;

        struct Case {
            const char* name;
            bool admin, scan, busy;
            QList<DiskInfo> list;
            QString answer;
        };
        // Wherever it can, a case leaves the reasons checked later in place too. The first is not
        // elevated, is scanning, is testing and has no disk, yet must answer adminRequired; the
        // third has a test running as well, yet must answer noDisks. Swapping two checks in the
        // window changes an answer here.
        const QList<Case> cases{
            {"not elevated", false, true, true, {}, R"({"ok":false,"action":"adminRequired"})"},
            {"scan runs", true, true, true, {}, R"({"ok":true,"action":"scanInProgress"})"},
            {"no disk", true, false, true, {}, R"({"ok":true,"action":"noDisks"})"},
            {"test runs", true, false, true, {hidden}, R"({"ok":true,"action":"selfTestAlreadyRunning"})"},
            {"all hidden", true, false, false, {hidden}, R"({"ok":true,"action":"noEligibleDisks"})"},
            {"none eligible", true, false, false, {noSmart}, R"({"ok":true,"action":"noEligibleDisks"})"},
        };
        for (const Case& c : cases) {
            // The accessors return references, so these lines write straight into the window's
            // members. No slot runs and the window notices nothing until statusChanged() is
            // called.
            access.adminElevated() = c.admin;
            access.scanInProgress() = c.scan;
            access.selfTestRunning() = c.busy;
            access.disks() = c.list;
            access.statusChanged();
            // The cases share one test function, so the name is passed along to tell in the log
            // which of them failed.
            QVERIFY2(access.selfTestRequest(0) == c.answer, c.name);
        }
        access.scanInProgress() = false;
        access.selfTestRunning() = false;
        // Of these three, one is hidden and one has no SMART support, which leaves a single
        // eligible disk and "disks":1 in the answer. Mode 1 is answered as extended; mode 0, used
        // further down, as short.
        access.disks() = {disk(0, QStringLiteral("A"), QStringLiteral("S0")), hidden, noSmart};
        access.statusChanged();
        QCOMPARE(access.selfTestRequest(1), QStringLiteral(R"({"ok":true,"action":"selfTestQueued","mode":"extended","disks":1})"));
        // The queue starts from the event loop, after the answer was returned.
        QVERIFY(!access.selfTestQueueActive());
        // This turn of the event loop runs the start that the request left behind. The checks on
        // both sides of it show that the answer does not wait for the test to begin.
        QCoreApplication::processEvents();
        QVERIFY(access.selfTestQueueActive());
        // The queue is allowed to run out before the window's state is changed again, so the
        // requests below meet an idle window.
        QTRY_VERIFY_WITH_TIMEOUT(!access.selfTestQueueActive(), 20000);

        // Both routes of the server answer through the window.
        access.adminElevated() = false;
        // Without elevation both routes are refused, which shows that a request over HTTP reaches
        // the window's check and starts no further test.
        const quint16 port = access.server()->port();
        for (const QByteArray route : {"/agent/v1/selftest/short", "/agent/v1/selftest/extended"})
            QCOMPARE(get(port, route), QByteArray(R"({"ok":false,"action":"adminRequired"})"));
    }

    // Each change of what the documents show reaches the very next request, and what
    // is served is what the builders make of the window's state at that moment.
    void everyChangeReachesTheNextRequest_data()
    {
        // Each row pairs a change with one route and a text that the change brings into that
        // route's answer. A new row needs a text that a fresh window does not serve yet, because
        // the test checks for its absence first.
        QTest::addColumn<WindowChange>("change");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("shows"); // held by the route's answer after the change, not before
        QTest::newRow("a cycle finds another drive")
            << WindowChange([](Kestrova& window, KestrovaTestAccess& access) { scanAgain(window, access, drivesAndOneMore()); })
            << "/status.json" << R"("model":"Plugged In")";
        // The same change as in the row above, read from the HTML page instead. There the new
        // drive is looked for in a table cell, as the label of its alert.
        QTest::newRow("the cycle's drive-connected alert")
            << WindowChange([](Kestrova& window, KestrovaTestAccess& access) { scanAgain(window, access, drivesAndOneMore()); })
            << "/" << "<td>Disk 4: Plugged In</td>"; // the alert's drive label
        QTest::newRow("a cycle without alerts misses a drive")
            << WindowChange([](Kestrova& window, KestrovaTestAccess& access) {
                   // With this alert off, the missing drive raises none that could announce the
                   // change. The scan itself has to make the served document follow, and the count
                   // goes from 4 to 3.
                   access.settings().alertOnDriveDisconnected = false;
                   scanAgain(window, access, drivesButTheLast());
               })
            << "/status.xml" << R"(<Summary monitoredDisks="3")";
        QTest::newRow("settings accepted")
            << WindowChange([](Kestrova& window, KestrovaTestAccess&) {
                   // The runner stands in for the person at the dialog: it changes one spin box,
                   // found by its object name, and reports the dialog as accepted. It is installed
                   // for the whole process, so the fixture's cleanup() sets it back to an empty
                   // one.
                   setSettingsDialogRunner([](SettingsDialog& dialog) {
                       dialog.findChild<QSpinBox*>(QStringLiteral("detectionIntervalSpin"))->setValue(42);
                       return int(QDialog::Accepted);
                   });
                   QMetaObject::invokeMethod(&window, "onSettingsTriggered");
               })
            << "/agent/v1/info" << R"("monitorIntervalMinutes":42)";
        QTest::newRow("an alert of the system log")
            << WindowChange([](Kestrova&, KestrovaTestAccess& access) { access.handleAlerts({systemLogAlert()}); })
            << "/status.json" << systemLogAlert().message;
        QTest::newRow("the message log cleared")
            << WindowChange([](Kestrova&, KestrovaTestAccess& access) {
                   // The document is served once with the alert in it before the log is cleared.
                   // An answer kept from that moment would still list the alert, and the row would
                   // fail.
                   access.handleAlerts({systemLogAlert()});
                   QVERIFY(access.served(QStringLiteral("/status.json")).contains(systemLogAlert().message));
                   access.clearMessageLog();
               })
            << "/status.json" << R"("recentAlerts":[])";
        QTest::newRow("a self-test queue starts")
            << WindowChange([](Kestrova&, KestrovaTestAccess& access) {
                   // One eligible disk gives the figures of this row: a total of 1, none completed
                   // and 1 remaining. The status is read right after the queue has started, before
                   // the simulated test can finish.
                   access.adminElevated() = true;
                   access.disks() = {disk(0, QStringLiteral("A"), QStringLiteral("S0"))};
                   access.statusChanged();
                   access.selfTestRequest(0);
                   QCoreApplication::processEvents(); // the queue starts after the answer
                   QVERIFY(access.selfTestQueueActive());
               })
            << "/agent/v1/selftest/status"
            << R"({"ok":true,"selfTestBatch":{"active":true,"mode":"short","queueCompleted":0,"queueRemaining":1,"queueTotal":1}})";
        QTest::newRow("a self-test started by hand")
            << WindowChange([](Kestrova& window, KestrovaTestAccess& access) {
                   access.adminElevated() = true;
                   access.showDisks({disk(0, QStringLiteral("A"), QStringLiteral("S0"))});
                   access.served(QStringLiteral("/")); // built with the disk shown
                   // The slot for a test by hand takes no disk, so the row has to be selected
                   // first. Such a test belongs to no queue: the status says active, but all three
                   // queue figures stay 0.
                   access.diskList()->setCurrentRow(0);
                   QMetaObject::invokeMethod(&window, "onShortSelfTest");
               })
            << "/agent/v1/selftest/status"
            << R"({"ok":true,"selfTestBatch":{"active":true,"mode":"short","queueCompleted":0,"queueRemaining":0,"queueTotal":0}})";
        QTest::newRow("the language changes")
            << WindowChange([](Kestrova&, KestrovaTestAccess&) {
                   // The translator is installed for the whole application, and the fixture's
                   // cleanup() puts English back. Widgets hear of a language change through posted
                   // events, so those are processed before the page is asked for.
                   installTranslator(qApp, QStringLiteral("zh_CN"));
                   QCoreApplication::processEvents();
               })
            << "/" << QStringLiteral("最近的警报");
    }

    // Runs one row against a window of its own: the text is absent, the change is made, the text
    // is there. It reads the server's callbacks directly, with no turn of the event loop between
    // change and answer, so an update that is merely queued comes too late.
    void everyChangeReachesTheNextRequest()
    {
        QFETCH(WindowChange, change);
        QFETCH(QString, route);
        QFETCH(QString, shows);
        auto window = makeWindow([](AppSettings& s) {
            s.webStatusEnabled = true;
            s.webStatusPort = 0;
        });
        KestrovaTestAccess access(*window);
        // Without this check a text that was there all along would pass. The call also has the
        // document served once in its old state, so an answer wrongly held on to would show up
        // after the change.
        QVERIFY(!access.served(route).contains(shows));
        // A check that fails inside the change returns from the change only; the lines below still
        // run and may report a second failure.
        change(*window, access);
        QVERIFY2(access.served(route).contains(shows), qPrintable(access.served(route)));
        // All five documents are compared, not just the row's own, because one change can touch
        // several of them. Served and freshly built text must agree character for character.
        for (const char* document : {"/", "/status.json", "/status.xml", "/agent/v1/info", "/agent/v1/selftest/status"})
            QCOMPARE(access.served(document), access.built(document));
        // Some rows leave a self-test running; for the others this holds at once. Waiting keeps
        // the window from being destroyed in the middle of a test, and the end of the test is
        // itself a change that the next answer has to show.
        QTRY_VERIFY_WITH_TIMEOUT(!access.selfTestQueueActive() && !access.selfTestRunning(), 20000);
        QCOMPARE(access.served(QStringLiteral("/agent/v1/selftest/status")),
                 QStringLiteral(R"({"ok":true,"selfTestBatch":{"active":false}})"));
    }

    // Answers come from what the window holds: a preference written to the store
    // behind the window's back shows in no answer until the next cycle reads it.
    void answersComeFromTheWindowsState()
    {
        auto window = makeWindow([](AppSettings& s) {
            s.webStatusEnabled = true;
            s.webStatusPort = 0;
        });
        KestrovaTestAccess access(*window);
        const quint16 port = access.server()->port();
        // The four monitored disks are the fixture's drives 0 to 3, all still shown.
        const QByteArray before = get(port, "/status.json");
        QVERIFY(before.contains(R"("monitoredDisks":4)"));
        DiskPrefs hidden;
        hidden.showInMainWindow = false;
        saveDiskPrefs(HistoryDatabase::diskKey(access.disks().at(0)), hidden);
        // Whole answers are compared, so this also asks that two requests with no change between
        // them give identical bytes. A field that moved with the clock would break it.
        QCOMPARE(get(port, "/status.json"), before);

        // The refresh reads the preferences again. Disk 0 now counts as hidden, and the number of
        // monitored disks drops from 4 to 3.
        QMetaObject::invokeMethod(window.get(), "onRefreshTriggered");
        QVERIFY(QTest::qWaitFor([&] { return !access.scanInProgress(); }, 10000));
        const QByteArray after = get(port, "/status.json");
        QVERIFY2(after.contains(R"("monitoredDisks":3)"), after.constData());
        QCOMPARE(QString::fromUtf8(after), access.built(QStringLiteral("/status.json")));
    }

    // After a scan the acoustic level reaches the shown hard disks alone, and only
    // while it is switched on and the program is elevated.
    void acousticLevelAfterScan()
    {
        // Installed before the window is made, because makeWindow waits for a first scan and that
        // scan must already see these drives. Identify word 217 tells them apart: 7200 or 5400 for
        // a spinning disk, 1 for the SSD. Drive 3 equals drive 0 in all but its serial number, so
        // only its being hidden can spare it.
        platform::installBackend(testsupport::simBackend({
            testsupport::simDrive(R"({"driveNumber": 0, "descriptor": {"busType": "sata", "serialNumber": "HDD0"}, "sizeBytes": 1000,
                         "ata": {"identify": {"words": {"217": 7200}}}})"),
            testsupport::simDrive(R"({"driveNumber": 1, "descriptor": {"busType": "sata", "serialNumber": "SSD1"}, "sizeBytes": 1000,
                         "ata": {"identify": {"words": {"217": 1}}}})"),
            testsupport::simDrive(R"({"driveNumber": 2, "descriptor": {"busType": "usb", "serialNumber": "USB2"}, "sizeBytes": 1000,
                         "ata": {"identify": {"words": {"217": 5400}}}})"),
            testsupport::simDrive(R"({"driveNumber": 3, "descriptor": {"busType": "sata", "serialNumber": "HID3"}, "sizeBytes": 1000,
                         "ata": {"identify": {"words": {"217": 7200}}}})"),
        }));
        auto window = makeWindow([](AppSettings& s) {
            // USB drives are switched on so that the USB disk is in the list at all. Its count of
            // 0 commands then means that it was passed over, not that it was never found.
            s.usbDrives = true;
            s.spinDownSkipUsbDrives = true;
            s.acousticEnabled = false;
            s.acousticLevel = 150;
        });
        KestrovaTestAccess access(*window);
        QCOMPARE(access.disks().size(), 4);
        // The stored preferences are loaded and one field is changed, so the others keep their
        // values when the record is saved. The scans below then find the disk hidden.
        DiskPrefs hidden = loadDiskPrefs(HistoryDatabase::diskKey(access.disks().at(3)));
        hidden.showInMainWindow = false;
        saveDiskPrefs(HistoryDatabase::diskKey(access.disks().at(3)), hidden);

        const auto scan = [&] {
            QMetaObject::invokeMethod(window.get(), "onRefreshTriggered");
            QVERIFY(QTest::qWaitFor([&] { return !access.scanInProgress(); }, 10000));
        };
        // Each of the two scans lacks exactly one condition: first the program is elevated but the
        // level is off, then the level is on but the program is not elevated. The counters are
        // read once after both, and a command sent by either would show.
        access.adminElevated() = true;
        scan(); // switched off
        access.settings().acousticEnabled = true;
        access.adminElevated() = false;
        scan(); // not elevated
        for (int drive = 0; drive < 4; ++drive)
            QCOMPARE(driveState(drive).acousticCommands, 0);

        // Both conditions hold for the first time, so exactly one command is expected, on drive 0,
        // carrying the configured level of 150.
        access.adminElevated() = true;
        scan();
        const QList<int> expected{1, 0, 0, 0}; // the hard disk; not the SSD, the USB disk or the hidden one
        for (int drive = 0; drive < 4; ++drive)
            QCOMPARE(driveState(drive).acousticCommands, expected.at(drive));
        QCOMPARE(driveState(0).acousticLevel, 150);
    }

    // Checks both halves of a request: the answer, which is returned at once, and the command,
    // which reaches the simulated drive from the event loop afterwards.
    void agentAcousticRequests()
    {
        auto window = makeWindow([](AppSettings& s) { s.acousticLevel = 200; });
        KestrovaTestAccess access(*window);
        // Index 3 leads to the fixture's simulated drive 3, whose counters are read below.
        access.disks() = {disk(3, QStringLiteral("Quiet"), QStringLiteral("Q3"))};
        access.adminElevated() = false;
        QCOMPARE(access.acousticRequest(QUrl("http://h/agent/v1/acoustic?level=3")),
                 QStringLiteral(R"({"ok":false,"action":"adminRequired"})"));
        // The events are processed before counting; otherwise a command queued in spite of the
        // refusal would go unseen.
        QCoreApplication::processEvents();
        QCOMPARE(driveState(3).acousticCommands, 0);

        access.adminElevated() = true;
        // A number outside 0 to 255 is brought to the nearer end, so 300 becomes 255 and -4
        // becomes 0. Text that is no number, or no level at all, falls back to the 200 of the
        // settings, and 128 passes unchanged.
        const QList<std::pair<QString, int>> levels{
            {"?level=300", 255}, {"?level=-4", 0}, {"?level=abc", 200}, {"", 200}, {"?level=128", 128}};
        for (const auto& [query, level] : levels) {
            QCOMPARE(access.acousticRequest(QUrl("http://h/agent/v1/acoustic" + query)),
                     QStringLiteral(R"({"ok":true,"action":"acousticQueued","level":%1})").arg(level));
            // Read after the answer but before the event loop turns. If the request itself had
            // touched the disk, that command would already be counted here and the +1 below would
            // fail.
            const int before = driveState(3).acousticCommands;
            QCoreApplication::processEvents(); // the queued work touches the disk only now
            QCOMPARE(driveState(3).acousticCommands, before + 1);
            QCOMPARE(driveState(3).acousticLevel, level);
        }
    }

    // Covers the two outcomes of configuring the polling: with nothing to poll the timer stays off
    // and old rows go away; with a host it runs at an interval that has a lower bound.
    void remotePollingTimer()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        // One placeholder row in each list makes the emptying visible; without them the two
        // isEmpty() checks would hold from the start.
        access.remoteSnapshots() = {RemoteAgentSnapshot{}};
        access.nasSnapshots() = {NasSnapshot{}};
        access.settings().remoteEnabled = true; // but no host
        access.configureRemotePolling();
        QVERIFY(!access.remotePollTimer()->isActive());
        QVERIFY(access.remoteSnapshots().isEmpty());
        QVERIFY(access.nasSnapshots().isEmpty());

        access.settings().remoteHosts = {QStringLiteral("a|http://127.0.0.1:1")};
        // An interval of 0 minutes is raised to one minute, hence the 60000 ms below. A timer left
        // at 0 would fire on every turn of the event loop.
        access.settings().remotePollMinutes = 0;
        // Calls recorded while the window was built are dropped, so the single one counted below
        // comes from this configuration. The fixture only records such calls, and nothing connects
        // to the host here.
        singleShots.clear();
        access.configureRemotePolling();
        QVERIFY(access.remotePollTimer()->isActive());
        QCOMPARE(access.remotePollTimer()->interval(), 60000);
        QCOMPARE(singleShots.size(), 1);
        QCOMPARE(singleShots.at(0).first, 800);
    }

    // NAS boxes are polled through snmpd on loopback and shown in the open status
    // window; a box that fails keeps its name, host and error; switching NAS polling
    // off leaves the last rows in place.
    void nasPollingThroughSnmpd()
    {
        QString why;
        // The reason filled in by the check becomes the skip message, so the log tells why a
        // machine did not run this test.
        if (!DaemonPeer::available(QStringLiteral("snmpd"), &why))
            QSKIP(qPrintable(why));
        DaemonPeer snmpd;
        QVERIFY2(snmpd.startSnmpd(QStringLiteral("kv-docs"), QStringLiteral("Kestrova test NAS"), &why), qPrintable(why));
        // The host entries below name no port, so the port that this snmpd listens on is handed to
        // the NAS client here.
        const NasClientTimingOverride timing({snmpd.port, 3000});
        auto window = makeWindow([](AppSettings& s) {
            s.nasSnmpEnabled = true;
            // The second entry gives a host name instead of an address. It is the one expected to
            // fail, and it stands beside a working box so that both outcomes come from the same
            // poll.
            s.nasSnmpHosts = {QStringLiteral("Lab|127.0.0.1|kv-docs"), QStringLiteral("Named|localhost|kv-docs")};
        });
        KestrovaTestAccess access(*window);
        // The status window is opened before the poll and its table starts with no rows, so the
        // two rows seen later can only come from an update of a window already open.
        QMetaObject::invokeMethod(window.get(), "onShowStatusWindowTriggered");
        auto* nasRows = window->findChild<QTableWidget*>(QStringLiteral("nasHostsTable"));
        QVERIFY(nasRows);
        QCOMPARE(nasRows->rowCount(), 0);
        access.pollNow();
        QCOMPARE(access.nasSnapshots().size(), 2);
        QCOMPARE(nasRows->rowCount(), 2); // the open status window shows the poll
        const NasSnapshot lab = access.nasSnapshots().at(0);
        QVERIFY2(lab.online, qPrintable(lab.error));
        QCOMPARE(lab.summary, QStringLiteral("Kestrova test NAS"));
        const NasSnapshot named = access.nasSnapshots().at(1);
        QVERIFY(!named.online);
        QCOMPARE(named.name, QStringLiteral("Named"));
        QCOMPARE(named.host, QStringLiteral("localhost"));
        QVERIFY(!named.error.isEmpty());
        // A failed box still gets the time of its poll, not just its error.
        QVERIFY(named.polledAt.isValid());

        access.settings().nasSnmpEnabled = false;
        access.pollNow();
        QCOMPARE(access.nasSnapshots().size(), 2);
    }

    // Polls a second status server and a refused port; the notices follow the table
    // of remotePollNotices, one per host, none on the first poll.
    void remotePollingNotices()
    {
        // The peer is a bare status server without a window, so the test decides what it reports.
        // Port 0 gives it any free port, which the host entry further down picks up through
        // port().
        WebStatusServer peer;
        QVERIFY(peer.start(true, 0));
        int critical = 0;
        // The counter is captured by reference: assigning to it later changes the next answer
        // without touching the server.
        peer.statusJsonCallback = [&critical] {
            return QStringLiteral(R"({"disks":[],"host":{},"recentAlerts":[],"selfTestBatch":{"active":false},)"
                                  R"("summary":{"criticalDisks":%1,"lowestHealthPercent":50,"monitoredDisks":2,"warningDisks":0}})")
                .arg(critical);
        };
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 closedPort = closed.serverPort();
        // Once closed, nothing listens on the port and a connection to it is refused at once, so
        // this host fails without a wait.
        closed.close();

        auto window = makeWindow([&](AppSettings& s) {
            s.remoteEnabled = true;
            s.remoteHosts = {QStringLiteral("peer|http://127.0.0.1:%1").arg(peer.port()),
                             QStringLiteral("gone|http://127.0.0.1:%1").arg(closedPort)};
        });
        KestrovaTestAccess access(*window);
        // The first poll has no earlier state to compare with. The host "gone" is therefore
        // recorded as offline without a notice, and it causes none later either, as its state
        // stays the same.
        access.pollNow();
        QCOMPARE(access.remoteSnapshots().size(), 2);
        QVERIFY(access.remoteSnapshots().at(0).online);
        QVERIFY(!access.remoteSnapshots().at(1).online);
        QCOMPARE(access.remoteSnapshots().at(1).label, QStringLiteral("gone"));
        QVERIFY(prompter->trayMessages.isEmpty()); // the first poll

        // Going from 0 to 2 critical disks is the change that raises the one notice.
        critical = 2;
        access.pollNow();
        QCOMPARE(prompter->trayMessages.size(), 1);
        QCOMPARE(prompter->trayMessages.at(0).title, QStringLiteral("Remote disk critical"));
        QCOMPARE(prompter->trayMessages.at(0).text, QStringLiteral("peer reports 2 critical disk(s)."));

        // Polled twice after the stop: the first poll sees the peer go from online to offline and
        // tells of it, the second finds it offline already. With the notice from before that makes
        // 2, not 3.
        peer.stop();
        access.pollNow();
        access.pollNow();
        QCOMPARE(prompter->trayMessages.size(), 2); // offline once, then nothing
        QCOMPARE(prompter->trayMessages.at(1).title, QStringLiteral("Remote host offline"));
        QCOMPARE(prompter->trayMessages.at(1).text, QStringLiteral("peer is not responding."));
    }

    // The hosts are asked off the window's thread: the window answers while a host
    // keeps the poll waiting, a tick meanwhile starts no second poll, and the answer
    // is shown once it comes.
    void pollLeavesTheWindowAnswering()
    {
        // This server lives in the test's own thread and takes connections without answering, so
        // the test decides how long the poll has to wait.
        QTcpServer slow;
        QVERIFY(slow.listen(QHostAddress::LocalHost, 0));
        QList<QTcpSocket*> waiting;
        connect(&slow, &QTcpServer::newConnection, &slow, [&] {
            // One signal can stand for several connections, so all pending ones are taken; a
            // second poll would show as a longer list.
            while (QTcpSocket* socket = slow.nextPendingConnection())
                waiting << socket;
        });
        auto window = makeWindow([&](AppSettings& s) {
            s.remoteEnabled = true;
            s.remoteHosts = {QStringLiteral("slow|http://127.0.0.1:%1").arg(slow.serverPort())};
        });
        KestrovaTestAccess access(*window);
        // The host is put in as online beforehand. That makes the later failure a change worth a
        // notice, and gives the checks in between an old row that must stay untouched.
        RemoteAgentSnapshot before;
        before.label = QStringLiteral("slow");
        before.online = true;
        access.remoteSnapshots() = {before};

        access.startPoll();
        QVERIFY(access.remotePollRunning());
        QTRY_COMPARE(waiting.size(), 1); // the ping arrives while this thread goes on
        access.startPoll();
        // A second poll would need a moment to connect, so the events run for 200 ms before the
        // count is taken as final.
        QTest::qWait(200);
        QCOMPARE(waiting.size(), 1);
        QVERIFY(access.remoteSnapshots().at(0).online); // nothing shown before the answer
        QVERIFY(prompter->trayMessages.isEmpty());

        // The empty body is announced by its length, so the answer is complete without closing the
        // connection. The poll ends because of this answer and not because time ran out.
        waiting.at(0)->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n");
        QTRY_VERIFY(!access.remotePollRunning());
        QCOMPARE(access.remoteSnapshots().size(), 1);
        QVERIFY(!access.remoteSnapshots().at(0).online);
        // The reason phrase of the HTTP answer ends up in the row's error, which tells a host that
        // refuses from one that never replied.
        QVERIFY2(access.remoteSnapshots().at(0).error.contains("Service Unavailable"),
                 qPrintable(access.remoteSnapshots().at(0).error));
        QCOMPARE(prompter->trayMessages.size(), 1);
        QCOMPARE(prompter->trayMessages.at(0).text, QStringLiteral("slow is not responding."));
    }


    // Hosts are asked side by side: of five agents, four take the connection and never
    // answer; the one that answers, listed last, shows its row (in the open status
    // window too) within 2 s, long before the 10 s the silent ones take.
    void answeredHostShowsWhileOthersStaySilent()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        int asked = 0;
        connect(&silent, &QTcpServer::newConnection, &silent, [&] {
            // The sockets are counted and not kept; they belong to the server object and stay
            // open, unanswered, for as long as it lives.
            while (silent.nextPendingConnection())
                ++asked;
        });
        WebStatusServer agent;
        QVERIFY(agent.start(true, 0));
        auto window = makeWindow([&](AppSettings& s) {
            s.remoteEnabled = true;
            // All four entries share one port and differ in name and path, so they count as
            // separate hosts: for i = 3 the entry is named "silent 3" and its address ends in
            // "/s3".
            for (int i = 1; i <= 4; ++i)
                s.remoteHosts << QStringLiteral("silent %1|http://127.0.0.1:%2/s%1").arg(i).arg(silent.serverPort());
            // Placed last on purpose: if hosts were asked one after another, its turn would come
            // only after the silent ones had used up their time, and the 2 s limit below would
            // fail. No callback is set on this server; it counts as online without one.
            s.remoteHosts << QStringLiteral("answers|http://127.0.0.1:%1").arg(agent.port());
        });
        KestrovaTestAccess access(*window);
        QMetaObject::invokeMethod(window.get(), "onShowStatusWindowTriggered");
        auto* rows = window->findChild<QTableWidget*>(QStringLiteral("remoteHostsTable"));
        QVERIFY(rows);

        access.startPoll();
        // Exactly one snapshot is expected, so hosts still being asked must have no row yet.
        QTRY_VERIFY_WITH_TIMEOUT(access.remoteSnapshots().size() == 1, 2000);
        QCOMPARE(access.remoteSnapshots().at(0).label, QStringLiteral("answers"));
        QVERIFY(access.remoteSnapshots().at(0).online);
        QCOMPARE(rows->rowCount(), 1);
        QTRY_COMPARE(asked, 4);   // all four are being asked at once
        // The poll as a whole is still under way, which shows that the row appeared before its
        // end.
        QVERIFY(access.remotePollRunning());
    }

    // A disk's words are shown as the characters they are in every label of the
    // window and its status window: no markup, no link.
    void diskWordsShowAsText()
    {
        // Both the model and the serial carry tags, so a label showing either of them is found by
        // its raw text below.
        const QString model = QStringLiteral("<b>Big</b> <a href='https://example.org'>Disk</a>");
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        access.showDisks({disk(0, model, QStringLiteral("<i>S1</i>"))});
        // Selecting the row fills the details, which show the same words again in labels of their
        // own.
        access.diskList()->setCurrentRow(0);
        access.showPage(window->findChild<QWidget*>(QStringLiteral("overviewTab")));   // built when first shown
        QMetaObject::invokeMethod(window.get(), "onShowStatusWindowTriggered");
        int shown = 0;
        // Goes through all widgets of the application, so the status window and any other open
        // window are covered without naming their labels.
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* label = qobject_cast<QLabel*>(widget);
            if (!label || !(label->text().contains(QStringLiteral("<b>Big</b>")) || label->text().contains(QStringLiteral("<i>S1</i>"))))
                continue;
            ++shown;
            // A QLabel left at its default format guesses from the text and would draw these tags
            // as markup. Plain text therefore has to be set on each label that shows a disk's
            // words, and a new label that forgets it fails here under its object name.
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName() + ": " + label->text()));
        }
        // The count keeps the loop from passing with nothing checked, as it would if no label held
        // the words.
        QVERIFY(shown >= 3);   // the disk list row, the model and the serial of the details at least
    }
};

KESTROVA_TEST_CLASS(WindowStatusTest)
#include "test_windowstatus.moc"
