// Nothing in a monitoring cycle waits for a person: on the six simulated drives, two
// of them critical at every scan, with the default settings, the window keeps
// scanning, storing and sending while its alert boxes and the power question stay
// unanswered, and where nobody can answer (no display, service mode) it shows
// nothing at all.
#include "app/history/historydatabase.h"
#include "mainwindow/alertboxes.h"
#include "mainwindow/windowports.h"
#include "monitorwindow/windowaccess.h"
#include "platform/backend.h"
#include "platform/system/powercontrol.h"
#include "platform/system/systemlog.h"
#include "platform/system/systemports.h"
#include "services/alerts/windowsdiskeventmonitor.h"
#include "services/email/alertemail.h"
#include "services/update/updatecheck.h"
#include "support/httpreceiver.h"
#include "support/realsmtpserver.h"
#include "support/scriptedprompter.h"
#include "support/simdrives.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScreen>
#include <QTcpServer>

namespace {

// The state of the window when the power question was asked.
struct QuestionMoment {
    bool scanInProgress = true;
    int diskRows = 0;
    qsizetype samples = 0;
    qsizetype alertBoxes = 0;
};

// Records, in addition, what the window had done when the question came.
class QuestionPrompter : public ScriptedPrompter {
public:
    QMessageBox* askLater(QWidget* parent, const MessageBoxRequest& request,
                          std::function<void(const MessageBoxAnswer&)> answered) override
    {
        if (atQuestion)
            moments << atQuestion();
        lastQuestion = ScriptedPrompter::askLater(parent, request, std::move(answered));
        return lastQuestion;
    }
    std::function<QuestionMoment()> atQuestion;
    QList<QuestionMoment> moments;
    QPointer<QMessageBox> lastQuestion;
};

QList<QMessageBox*> visibleMessageBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

QSet<QMessageBox*> asSet(const QList<QMessageBox*>& boxes)
{
    return QSet<QMessageBox*>(boxes.begin(), boxes.end());
}

qsizetype storedAlerts()
{
    return HistoryDatabase::instance().loadAllAlerts(1000000).size();
}

// A loopback port nobody listens on at the moment.
quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : quint16(47631);
}

QByteArray httpGet(quint16 port, const QString& path)
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path))));
    [[maybe_unused]] const bool done = QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000);
    const QByteArray body = reply->readAll();
    delete reply;
    return body;
}

} // namespace

class CyclesNotWaitingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TempStore> store;
    std::shared_ptr<platform::SimSystemLog> systemLog;
    std::shared_ptr<platform::RecordingPowerControl> power;
    QList<std::pair<int, std::function<void()>>> singleShots; // (msecs, call), kept, not run

    // attended: whether a person may be asked; unset keeps the program's rule.
    void installPorts(std::optional<bool> attended)
    {
        WindowPorts ports;
        ports.makeHotKeys = [] { return std::unique_ptr<platform::GlobalHotKeys>(new monitorwindow::NoHotKeys); };
        ports.makeDeviceMonitor
            = [] { return std::unique_ptr<platform::DeviceChangeMonitor>(new monitorwindow::NoDeviceChanges); };
        ports.singleShot = [this](int msecs, QObject*, std::function<void()> call) {
            singleShots.append({msecs, std::move(call)});
        };
        ports.systemTrayAvailable = [] { return false; };
        if (attended)
            ports.attended = [value = *attended] { return value; };
        installWindowPorts(std::move(ports));
    }

    static void storeSettings(const std::function<void(AppSettings&)>& change)
    {
        AppSettings s = AppSettings::load();
        s.checkUpdatesOnStartup = false;
        change(s);
        s.save();
    }

    static qsizetype samplesOf(const DiskInfo& disk)
    {
        return HistoryDatabase::instance().loadSamples(HistoryDatabase::diskKey(disk), 100000).size();
    }

    static void waitForScan(KestrovaTestAccess& access)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!access.scanInProgress(), 20000);
    }

    // Monitor ticks every 50 ms until the first disk has `cycles` more samples.
    static void runTimerCycles(KestrovaTestAccess& access, int cycles)
    {
        const qsizetype before = samplesOf(access.disks().at(0));
        access.monitorTimer()->start(50);
        QTRY_VERIFY_WITH_TIMEOUT(samplesOf(access.disks().at(0)) >= before + cycles, 30000);
        access.monitorTimer()->stop();
        waitForScan(access);
    }

    void raiseSystemLogError(KestrovaTestAccess& access, quint32 recordNumber)
    {
        systemLog->append({recordNumber, 51, QStringLiteral("disk sda"), QDateTime::currentSecsSinceEpoch(),
                           QStringLiteral("I/O error, dev sda, sector 0 op 0x0:(READ) flags 0x0 phys_seg 1 prio class 2")});
        access.diskEventMonitor()->poll();
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::installBackend(platform::createBackend(QStringLiteral("sim"), testsupport::driveFixtureDir()));
    }

    void init()
    {
        store = std::make_unique<testsupport::TempStore>();
        const QString dataHome = monitorwindow::freshDataHome(); // a fresh critical-action memory too
        qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
        systemLog = std::make_shared<platform::SimSystemLog>();
        power = std::make_shared<platform::RecordingPowerControl>();
        platform::SystemPorts ports = platform::createSystemPorts(QStringLiteral("sim"), dataHome + QStringLiteral("/sim"));
        ports.systemLog = systemLog;
        ports.power = power;
        platform::installSystemPorts(ports);
        singleShots.clear();
        installPorts(true);
    }

    void cleanup()
    {
        qunsetenv("KESTROVA_SERVICE_CHILD");
        resetWindowPorts();
        store.reset();
    }

    void attendedOnlyWithADisplayAndOutsideTheService_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("serviceChild");
        QTest::addColumn<bool>("attended");
        QTest::newRow("desktop") << "xcb" << false << true;
        QTest::newRow("wayland") << "wayland" << false << true;
        QTest::newRow("service child on a desktop") << "xcb" << true << false;
        QTest::newRow("no display") << "offscreen" << false << false;
        QTest::newRow("minimal platform") << "minimal" << false << false;
        QTest::newRow("service child without display") << "offscreen" << true << false;
    }

    void attendedOnlyWithADisplayAndOutsideTheService()
    {
        QFETCH(QString, platform);
        QFETCH(bool, serviceChild);
        QFETCH(bool, attended);
        QCOMPARE(attendedSession(platform, serviceChild), attended);
    }

    // One box per key: a repeat updates the open box; once closed, a repeat opens a
    // new one.
    void alertBoxesOnePerKey()
    {
        ScriptedPrompter prompter;
        QWidget window;
        AlertBoxes boxes;
        const auto request = [](QMessageBox::Icon icon, const QString& text) {
            MessageBoxRequest r;
            r.icon = icon;
            r.title = QStringLiteral("Kestrova Alert");
            r.text = text;
            return r;
        };
        const MessageBoxRequest first = request(QMessageBox::Warning, "Disk A: High temperature 52 C.");
        const MessageBoxRequest repeat = request(QMessageBox::Critical, "Disk A: Critical temperature 61 C.");
        boxes.show(&window, "A\ntemperature", first);
        boxes.show(&window, "A\ntemperature", repeat);
        QCOMPARE(boxes.openBoxes().size(), 1);
        QCOMPARE(prompter.openedBoxes.size(), 1);
        QMessageBox* open = boxes.openBoxes().at(0);
        QVERIFY(open->text().startsWith(repeat.text + QStringLiteral("\n\n2 alerts since this box opened")));
        QCOMPARE(open->icon(), QMessageBox::Critical);
        QCOMPARE(open->windowModality(), Qt::NonModal);

        boxes.show(&window, "A\nhealth_score", first); // another type of the same disk
        boxes.show(&window, "B\ntemperature", first);  // another disk
        QCOMPARE(boxes.openBoxes().size(), 3);

        open->button(QMessageBox::Ok)->click();
        QCOMPARE(boxes.openBoxes().size(), 2);
        boxes.show(&window, "A\ntemperature", first);
        QCOMPARE(boxes.openBoxes().size(), 3);
        QCOMPARE(prompter.openedBoxes.size(), 4);
    }

    // The two failing simulated drives raise four boxes in the first cycle. Each opens
    // in a place of its own inside the screen, over the window when it is shown (once
    // the window's first frame is painted), and names its disk in its first line.
    void alertBoxesOfACycleOpenApartInsideTheScreen_data()
    {
        QTest::addColumn<bool>("windowShown");
        QTest::newRow("window hidden") << false;
        QTest::newRow("window shown") << true;
    }

    void alertBoxesOfACycleOpenApartInsideTheScreen()
    {
        QFETCH(bool, windowShown);
        ScriptedPrompter prompter;
        Kestrova window;
        if (windowShown)
            window.show();
        KestrovaTestAccess access(window);
        waitForScan(access);
        QTRY_COMPARE(access.openAlertBoxes().size(), 4);
        const QList<QMessageBox*> boxes = access.openAlertBoxes();
        QStringList diskNames;
        for (const DiskInfo& disk : access.disks())
            diskNames << (disk.model.isEmpty() ? HistoryDatabase::diskKey(disk) : disk.model);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QSet<QPoint> places;
        for (QMessageBox* box : boxes) {
            const QRect frame = box->frameGeometry();
            places.insert(frame.topLeft());
            QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y())
                                                            .arg(frame.width()).arg(frame.height())));
            if (windowShown)
                QVERIFY(frame.intersects(window.frameGeometry()));
            const QString firstLine = box->text().section(QLatin1Char('\n'), 0, 0);
            QVERIFY2(std::any_of(diskNames.cbegin(), diskNames.cend(),
                                 [&](const QString& name) { return firstLine.contains(name); }),
                     qPrintable(firstLine));
        }
        QCOMPARE(places.size(), boxes.size());
    }

    // One poll brings a warning of the kernel log (record 44, an ATA exception) and a
    // critical one (record 45, an I/O error on sdc). They share the kernel log's box,
    // which shows the critical record's line and that it stands for two; both records
    // are stored with their lines.
    void systemLogWarningDoesNotHideACriticalRecord()
    {
        ScriptedPrompter prompter;
        Kestrova window;
        KestrovaTestAccess access(window);
        waitForScan(access);
        // An hour ago: the records stay out of the time window of later tests' alerts.
        const qint64 generated = QDateTime::currentSecsSinceEpoch() - 3600;
        systemLog->append({43, 10, QStringLiteral("disk sda"), generated, QString()}); // the mark: events after it count
        access.diskEventMonitor()->poll();
        systemLog->append({44, 153, QStringLiteral("storage ata3.00"), generated,
                           QStringLiteral("ata3.00: exception Emask 0x0 SAct 0x100 SErr 0x0 action 0x0")});
        systemLog->append({45, 51, QStringLiteral("disk sdc"), generated,
                           QStringLiteral("I/O error, dev sdc, sector 2048 op 0x0:(READ) flags 0x0 phys_seg 1 prio class 2")});
        access.diskEventMonitor()->poll();

        QList<QMessageBox*> systemBoxes;
        for (QMessageBox* box : access.openAlertBoxes()) {
            if (box->text().startsWith(QStringLiteral("Kernel log:")))
                systemBoxes << box;
        }
        QCOMPARE(systemBoxes.size(), 1);
        QCOMPARE(systemBoxes.at(0)->icon(), QMessageBox::Critical);
        QCOMPARE(systemBoxes.at(0)->text(),
                 QStringLiteral("Kernel log: I/O error, dev sdc, sector 2048 op 0x0:(READ) flags 0x0 phys_seg 1 prio "
                                "class 2\n\n"
                                "2 alerts since this box opened; the Message Log lists each of them."));
        QStringList stored;
        for (const AlertRecord& alert : HistoryDatabase::instance().loadAllAlerts(1000)) {
            if (alert.diskKey == QLatin1String("system") && alert.alertType == QLatin1String("windows_disk_event"))
                stored << alert.severity + QLatin1Char(' ') + alert.message;
        }
        QVERIFY(stored.contains(
            QStringLiteral("warning Kernel log: ata3.00: exception Emask 0x0 SAct 0x100 SErr 0x0 action 0x0")));
        QVERIFY(stored.contains(QStringLiteral("critical Kernel log: I/O error, dev sdc, sector 2048 op 0x0:(READ) "
                                               "flags 0x0 phys_seg 1 prio class 2")));
    }

    // (a) and (d): nobody answers the alert boxes; the timer still runs a cycle every
    // interval, each repeat updates its box, and between cycles the status server's
    // refresh and self-test requests are served.
    void cyclesGoOnWhileAlertBoxesStayOpen()
    {
        const quint16 statusPort = freePort();
        storeSettings([statusPort](AppSettings& s) {
            s.webStatusEnabled = true;
            s.webStatusPort = statusPort;
        });
        const qsizetype alertsBefore = storedAlerts();
        ScriptedPrompter prompter;
        Kestrova window;
        KestrovaTestAccess access(window);
        waitForScan(access);
        QCOMPARE(access.ui().diskListWidget->count(), 6);
        const QList<QMessageBox*> boxes = access.openAlertBoxes();
        QVERIFY(boxes.size() >= 2); // at least one per critical drive
        QCOMPARE(visibleMessageBoxes().size(), boxes.size());
        for (QMessageBox* box : boxes) {
            QCOMPARE(box->windowTitle(), QStringLiteral("Kestrova Alert"));
            QVERIFY(!box->isModal());
            QVERIFY(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)); // the window is hidden
        }
        QVERIFY(prompter.boxes.isEmpty()); // nothing was run modally
        const qsizetype firstCycleAlerts = storedAlerts() - alertsBefore;
        QVERIFY(firstCycleAlerts >= 2);

        runTimerCycles(access, 3);
        // Every cycle stored its records again; the boxes are the same ones.
        QVERIFY(storedAlerts() - alertsBefore >= 4 * firstCycleAlerts);
        QCOMPARE(asSet(access.openAlertBoxes()), asSet(boxes));
        QCOMPARE(prompter.openedBoxes.size(), boxes.size());
        QCOMPARE(visibleMessageBoxes().size(), boxes.size());

        const quint16 port = access.statusServerPort();
        const qsizetype before = samplesOf(access.disks().at(0));
        QCOMPARE(httpGet(port, "/agent/v1/refresh"), QByteArray(R"({"ok":true,"action":"refreshQueued"})"));
        QTRY_VERIFY_WITH_TIMEOUT(samplesOf(access.disks().at(0)) == before + 1, 20000);
        waitForScan(access);
        const QByteArray selfTest = httpGet(port, "/agent/v1/selftest/short");
        QVERIFY2(selfTest.startsWith(R"({"ok":true,"action":"selfTestQueued","mode":"short")"), selfTest.constData());
        QCOMPARE(asSet(access.openAlertBoxes()), asSet(boxes));
    }

    // (c): the alert e-mail and webhook go out while the alert boxes are open.
    void mailAndWebhookGoOutWhileBoxesAreOpen()
    {
        RealSmtpServer smtp;
        START_REAL_SMTP_OR_SKIP(smtp);
        HttpReceiver webhook;
        QVERIFY(webhook.listen());
        webhook.answers.insert("/hook", {200, "{}"});
        storeSettings([&](AppSettings& s) { monitorwindow::sendAlertsTo(s, smtp, webhook); });
        alertEmailCooldown() = AlertEmailCooldown(); // as at the start of the program
        const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
        ScriptedPrompter prompter;
        Kestrova window;
        KestrovaTestAccess access(window);
        waitForScan(access);
        const QList<QMessageBox*> boxes = access.openAlertBoxes();
        QVERIFY(!boxes.isEmpty());

        QStringList criticalTypes;
        for (const AlertRecord& alert : HistoryDatabase::instance().loadAllAlerts(1000)) {
            if (alert.alertAt >= started && alert.severity == QLatin1String("critical")
                && !criticalTypes.contains(alert.alertType))
                criticalTypes << alert.alertType;
        }
        QVERIFY(!criticalTypes.isEmpty());
        const auto subjects = [&smtp] {
            QStringList all;
            for (int n = 1; n <= smtp.messageCount(); ++n)
                all += RealSmtpServer::headerValues(smtp.message(n), QStringLiteral("Subject"));
            return all;
        };
        for (const QString& type : std::as_const(criticalTypes))
            QTRY_VERIFY_WITH_TIMEOUT(subjects().contains(QStringLiteral("[Kestrova Alert] ") + type), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!webhook.requests.isEmpty(), 20000);
        QCOMPARE(webhook.requests.first().path, QByteArray("/hook"));
        QCOMPARE(asSet(access.openAlertBoxes()), asSet(boxes)); // nobody closed a box meanwhile
    }

    // The power question comes after everything else of the cycle, is open at most
    // once, holds no cycle, and only Yes carries out the action.
    void powerQuestionComesLastAndOneAtATime()
    {
        storeSettings([](AppSettings& s) { s.criticalPowerAction = 1; });
        QuestionPrompter prompter;
        Kestrova window;
        KestrovaTestAccess access(window);
        prompter.atQuestion = [&access] {
            return QuestionMoment{access.scanInProgress(), access.ui().diskListWidget->count(),
                                  access.disks().isEmpty() ? 0 : samplesOf(access.disks().at(0)),
                                  access.openAlertBoxes().size()};
        };
        waitForScan(access);
        const qsizetype samplesAfterFirst = samplesOf(access.disks().at(0));
        QTRY_COMPARE(prompter.questions.size(), 1);
        QCOMPARE(prompter.questions.at(0).title, QStringLiteral("Critical Alert"));
        QCOMPARE(prompter.questions.at(0).text,
                 QStringLiteral("A critical disk alert was detected. Proceed with the configured power action now?"));
        QCOMPARE(prompter.questions.at(0).buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(prompter.questions.at(0).defaultButton, QMessageBox::No);
        QCOMPARE(prompter.moments.size(), 1);
        const QuestionMoment moment = prompter.moments.at(0);
        QVERIFY(!moment.scanInProgress);
        QCOMPARE(moment.diskRows, 6);
        QCOMPARE(moment.samples, samplesAfterFirst);
        QVERIFY(moment.alertBoxes >= 2);
        QVERIFY(power->requests.isEmpty());

        // Cycles go on under the open question; a critical system-log error raised
        // meanwhile asks no second question.
        runTimerCycles(access, 2);
        raiseSystemLogError(access, 10);
        QCOMPARE(prompter.questions.size(), 1);
        QVERIFY(power->requests.isEmpty());

        QVERIFY(prompter.lastQuestion);
        prompter.lastQuestion->button(QMessageBox::Yes)->click();
        QCOMPARE(power->requests, QList<platform::PowerRequest>{platform::PowerRequest::Shutdown});

        // The next critical error asks again; No does nothing.
        raiseSystemLogError(access, 11);
        QCOMPARE(prompter.questions.size(), 2);
        prompter.lastQuestion->button(QMessageBox::No)->click();
        QCOMPARE(power->requests.size(), 1);
    }

    // (b) The service's child (and any start without a display): the real prompter,
    // nothing shown, a cycle every interval; the power question counts as not
    // answered, while an action without confirmation runs.
    void serviceChildCyclesEveryIntervalAndShowsNothing_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmation on: not asked, skipped") << true;
        QTest::newRow("confirmation off: carried out") << false;
    }

    void serviceChildCyclesEveryIntervalAndShowsNothing()
    {
        QFETCH(bool, confirm);
        qputenv("KESTROVA_SERVICE_CHILD", "1");
        installPorts(std::nullopt); // the program's own rule
        storeSettings([confirm](AppSettings& s) {
            s.criticalPowerAction = 1;
            s.criticalPowerActionConfirm = confirm;
            s.startupPassword = QStringLiteral("pw"); // not asked: the window stays locked
        });
        Kestrova window;
        window.startMinimized = true;
        window.monitorOnly = true;
        window.showOnStartup();
        QVERIFY(!window.isVisible());
        KestrovaTestAccess access(window);
        waitForScan(access);
        QCOMPARE(access.disks().size(), 6);
        runTimerCycles(access, 3);
        QVERIFY(access.openAlertBoxes().isEmpty());
        QVERIFY(visibleMessageBoxes().isEmpty());
        if (confirm) {
            QVERIFY(power->requests.isEmpty());
        } else {
            QVERIFY(!power->requests.isEmpty());
            QCOMPARE(power->requests.count(platform::PowerRequest::Shutdown), power->requests.size());
        }
    }

    // The service's child with a newer version in the manifest beside the program: the
    // start-up check (on by default) shows nothing and writes the news to the log.
    void serviceChildLogsAnUpdateAndShowsNoBox()
    {
        qputenv("KESTROVA_SERVICE_CHILD", "1");
        installPorts(std::nullopt); // the program's own rule
        QTemporaryDir folder;
        QFile manifest(folder.filePath(QStringLiteral("kestrova-version.json")));
        QVERIFY(manifest.open(QIODevice::WriteOnly));
        manifest.write(R"({"version":"9.9.9"})");
        manifest.close();
        UpdateCheckEndpoint endpoint;
        endpoint.manifestUrl = QUrl(QStringLiteral("https://127.0.0.1:%1/updates/kestrova-version.json").arg(freePort()));
        endpoint.localManifestPath = manifest.fileName();
        endpoint.transferTimeoutMs = 5000;
        const UpdateCheckEndpointOverride override(endpoint);
        QVERIFY(AppSettings().checkUpdatesOnStartup);
        storeSettings([](AppSettings& s) { s.checkUpdatesOnStartup = AppSettings().checkUpdatesOnStartup; });

        ScriptedPrompter prompter;
        Kestrova window;
        window.startMinimized = true;
        window.monitorOnly = true;
        window.showOnStartup();
        KestrovaTestAccess access(window);
        waitForScan(access);
        std::function<void()> startupCheck;
        for (const auto& [msecs, call] : std::as_const(singleShots)) {
            if (msecs == 4000)
                startupCheck = call;
        }
        QVERIFY(startupCheck);
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("^Update available: Kestrova 9\\.9\\.9 \\(running ")));
        startupCheck();
        QVERIFY(access.updateCheckRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!access.updateCheckRunning(), 20000);
        QVERIFY(prompter.boxes.isEmpty());
        QVERIFY(prompter.openedBoxes.isEmpty());
        QVERIFY(prompter.questions.isEmpty());
        QVERIFY(visibleMessageBoxes().isEmpty());
    }
};

KESTROVA_TEST_CLASS(CyclesNotWaitingTest)
#include "test_cyclesnotwaiting.moc"
