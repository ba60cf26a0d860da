// The monitored-disk self-test queue and its schedule in the real window, on a
// local time the test sets; the report after a scheduled run goes to a real SMTP
// server on 127.0.0.1.
#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "jobtabs/jobwindow.h"
#include "platform/sim/simdrive.h"
#include "support/realsmtpserver.h"
#include "support/statusbartimeout.h"
#include "support/testregistry.h"

#include <QSignalSpy>
#include <QSslConfiguration>
#include <QStatusBar>

using jobwindow::Environment;

namespace {

// 2025-03-02 is a Sunday (day 6 of the setting).
QDateTime sunday(int hour, int minute)
{
    return QDateTime(QDate(2025, 3, 2), QTime(hour, minute));
}

QStringList messages(const QSignalSpy& spy)
{
    QStringList list;
    for (const QList<QVariant>& call : spy)
        list << call.at(0).toString();
    return list;
}

QStringList serials(const QList<DiskInfo>& disks)
{
    QStringList list;
    for (const DiskInfo& disk : disks)
        list << QString::number(disk.index);
    return list;
}

// Tests the simulated drives have logged, per drive number (ATA or NVMe log).
int loggedTests(Environment& env, int driveNumber)
{
    auto channel = env.backend->storage().openDrive(driveNumber, platform::DriveAccess::ReadOnly);
    auto& drive = dynamic_cast<platform::SimDrive&>(channel->drive());
    return int(drive.state().ataSelfTest.log().size() + drive.state().nvmeSelfTest.log().size());
}

} // namespace

class SelfTestQueueWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Environment> env;
    RealSmtpServer smtp;
    QString smtpError;
    QTemporaryDir reports;

    void scheduleSundaysAt2(const std::function<void(AppSettings&)>& more = {})
    {
        env->storeSettings([&](AppSettings& s) {
            s.scheduledSelfTestEnabled = true;
            s.scheduledSelfTestHour = 2;
            s.scheduledSelfTestDayOfWeek = 6;
            s.autoSaveReportFolder = reports.path();
            if (more)
                more(s);
        });
    }
    QStringList reportFiles() const
    {
        return QDir(reports.path()).entryList({QStringLiteral("kestrova_test_report_*.txt")}, QDir::Files);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!smtp.start(&smtpError))
            return; // the e-mail case skips
        smtpError.clear();
        // The window sends with the product's TLS defaults: trust the throw-away authority there.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(smtp.caCertificates);
        QSslConfiguration::setDefaultConfiguration(tls);
    }
    void init()
    {
        env = std::make_unique<Environment>();
        for (const QString& file : QDir(reports.path()).entryList(QDir::Files))
            QFile::remove(reports.filePath(file));
    }
    void cleanup() { env.reset(); }

    // A tick while a manual self-test runs does nothing; a later tick in the same
    // hour starts the run, stores its stamp at once and runs it once that day.
    void scheduledRunWaitsForAManualTestAndRunsOncePerDay()
    {
        env->trayAvailable = true;
        scheduleSundaysAt2([](AppSettings& s) { s.trayNotifications = true; });
        env->now = sunday(2, 40);
        auto window = env->makeWindow(0);
        KestrovaTestAccess access(*window);
        access.showPage(access.ui().selfTestTab);
        env->clock->hold();
        access.ui().btnShortSelfTest->click();
        QTRY_VERIFY(env->clock->waiting() > 0);
        access.schedulerTick();
        QVERIFY(!access.selfTestQueueActive());
        QVERIFY(!access.settings().lastScheduledSelfTestAt.isValid());
        env->clock->release();
        QTRY_VERIFY(!access.selfTestJob().isActive());

        env->now = sunday(2, 50);
        access.schedulerTick();
        QVERIFY(access.selfTestQueueActive());
        QVERIFY(access.selfTestQueueScheduled());
        // Every listed disk with SMART or NVMe, in list order; the USB bridge has no SMART.
        QCOMPARE(serials(access.selfTestQueue()), (QStringList{"0", "1", "2", "3", "4", "6"}));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Scheduled SMART short self-test started (6 disk(s))."));
        QCOMPARE(AppSettings::load().lastScheduledSelfTestAt.toLocalTime(), sunday(2, 50)); // saved before the tests ran

        QTRY_VERIFY_WITH_TIMEOUT(!access.selfTestQueueActive(), 20000);
        QVERIFY(!access.selfTestQueueScheduled());
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Monitored-disk SMART short self-test queue finished."));
        QCOMPARE(testsupport::statusMessageTimeout(window->statusBar()), 8000);
        QList<TrayMessage> finished;
        for (const TrayMessage& shown : env->prompter.trayMessages) {
            if (shown.title == QStringLiteral("Scheduled self-test finished"))
                finished << shown;
        }
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).text, QStringLiteral("Monitored-disk SMART short self-test queue completed."));
        QCOMPARE(finished.at(0).icon, QSystemTrayIcon::Information);
        QCOMPARE(finished.at(0).msecs, 10000);
        env->now = sunday(2, 55);
        access.schedulerTick();
        QVERIFY(!access.selfTestQueueActive());
    }

    // An agent's queue (extended here) ends with the status-bar notice only: no
    // balloon and no report, even with the report settings and the tray on.
    void agentQueueEndsWithTheNoticeOnly()
    {
        env->trayAvailable = true;
        scheduleSundaysAt2([](AppSettings& s) {
            s.autoSaveReportEnabled = true;
            s.autoSaveReportAfterScheduledSelfTest = true;
            s.trayNotifications = true;
        });
        auto window = env->makeWindow(0);
        KestrovaTestAccess access(*window);
        access.agentSelfTestRequest(1);
        QVERIFY(access.selfTestQueueActive());
        QVERIFY(!access.selfTestQueueScheduled());
        QTRY_VERIFY_WITH_TIMEOUT(!access.selfTestQueueActive(), 20000);
        QCOMPARE(window->statusBar()->currentMessage(),
                 QStringLiteral("Monitored-disk SMART extended self-test queue finished."));
        QVERIFY(env->prompter.trayMessages.isEmpty());
        QVERIFY(reportFiles().isEmpty());
    }

    // The queue holds copies: a scan that replaces the disk list meanwhile changes
    // nothing, and every queued drive still runs its test.
    void aNewScanLeavesTheQueueAlone()
    {
        auto window = env->makeWindow(0);
        KestrovaTestAccess access(*window);
        const QList<int> tested = {0, 2, 3, 4, 6}; // drive 1 refuses self-tests
        QList<int> before;
        for (int drive : tested)
            before << loggedTests(*env, drive);
        env->clock->hold();
        int queued = 0;
        QCOMPARE(access.queueMonitoredSelfTests(0, &queued), QStringLiteral("selfTestQueued"));
        QCOMPARE(queued, 6);
        const QStringList queue = serials(access.selfTestQueue());
        access.refresh();
        QVERIFY(access.waitForScan());
        QCOMPARE(serials(access.selfTestQueue()), queue);
        env->clock->release();
        QTRY_VERIFY_WITH_TIMEOUT(!access.selfTestQueueActive(), 20000);
        for (int i = 0; i < tested.size(); ++i)
            QCOMPARE(loggedTests(*env, tested.at(i)), before.at(i) + 1);
    }

    // With every disk hidden from the main window nothing is queued.
    void noShownDiskQueuesNothing()
    {
        auto window = env->makeWindow(0);
        KestrovaTestAccess access(*window);
        for (const DiskInfo& disk : access.disks()) {
            DiskPrefs prefs = loadDiskPrefs(HistoryDatabase::diskKey(disk));
            prefs.showInMainWindow = false;
            saveDiskPrefs(HistoryDatabase::diskKey(disk), prefs);
        }
        int queued = -1;
        QCOMPARE(access.queueMonitoredSelfTests(0, &queued), QStringLiteral("noEligibleDisks"));
        QCOMPARE(queued, 0);
        QVERIFY(!access.selfTestQueueActive());
    }

    // An agent request queued just before a scheduled run starts is refused and
    // must leave that run scheduled, so its report is still written.
    void refusedAgentRequestKeepsTheScheduledRun()
    {
        scheduleSundaysAt2([](AppSettings& s) {
            s.autoSaveReportEnabled = true;
            s.autoSaveReportAfterScheduledSelfTest = true;
        });
        env->now = sunday(2, 5);
        auto window = env->makeWindow(0);
        KestrovaTestAccess access(*window);
        env->clock->hold();
        access.schedulerTick();
        QVERIFY(access.selfTestQueueScheduled());
        QCOMPARE(access.queueMonitoredSelfTests(1, nullptr), QStringLiteral("selfTestAlreadyRunning"));
        access.agentSelfTestRequest(1);
        QVERIFY(access.selfTestQueueScheduled());
        env->clock->release();
        QTRY_VERIFY_WITH_TIMEOUT(!access.selfTestQueueActive(), 20000);
        QCOMPARE(reportFiles(), QStringList{QStringLiteral("kestrova_test_report_20250302_020500.txt")});
    }

    // Nothing eligible (every disk hidden from the window): the run still saves the
    // report and mails it, also when the save fails.
    void scheduledRunWithoutEligibleDisksSavesAndMailsTheReport_data()
    {
        QTest::addColumn<bool>("folderWritable");
        QTest::newRow("saved") << true;
        QTest::newRow("save fails") << false;
    }
    void scheduledRunWithoutEligibleDisksSavesAndMailsTheReport()
    {
        QFETCH(bool, folderWritable);
        if (!smtpError.isEmpty())
            QSKIP(qPrintable("no SMTP test server: " + smtpError));
        QFile blocker(reports.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString folder = folderWritable ? reports.path() : blocker.fileName() + QStringLiteral("/reports");
        const int mailsBefore = smtp.messageCount();
        scheduleSundaysAt2([&](AppSettings& s) {
            s.autoSaveReportEnabled = true;
            s.autoSaveReportAfterScheduledSelfTest = true;
            s.autoEmailReportAfterSave = true;
            s.autoSaveReportFolder = folder;
            s.email.enabled = true;
            s.email.smtpHost = QStringLiteral("127.0.0.1");
            s.email.smtpPort = smtp.startTlsPort;
            s.email.useTls = true;
            s.email.username = QLatin1String(RealSmtpServer::user);
            s.email.password = QLatin1String(RealSmtpServer::password);
            s.email.senderEmail = QStringLiteral("kestrova@x.test");
            s.email.recipient = QStringLiteral("ops@x.test");
        });
        env->now = sunday(2, 10);
        auto window = env->makeWindow();
        KestrovaTestAccess access(*window);
        for (const DiskInfo& disk : access.disks()) {
            DiskPrefs prefs = loadDiskPrefs(HistoryDatabase::diskKey(disk));
            prefs.showInMainWindow = false;
            saveDiskPrefs(HistoryDatabase::diskKey(disk), prefs);
        }
        QSignalSpy status(window->statusBar(), &QStatusBar::messageChanged);
        access.schedulerTick();

        QVERIFY(!access.selfTestQueueActive());
        QVERIFY(!access.selfTestQueueScheduled());
        const QString saved = folderWritable
            ? QStringLiteral("Test report saved: %1").arg(reports.filePath("kestrova_test_report_20250302_021000.txt"))
            : QStringLiteral("Test report save failed: Unable to create report folder.");
        // The e-mail goes out off the window's thread; its message follows the save's.
        QTRY_COMPARE_WITH_TIMEOUT(messages(status), (QStringList{saved, QStringLiteral("Test report emailed.")}), 60000);
        QCOMPARE(smtp.messageCount(), mailsBefore + 1);
        const QJsonObject mail = smtp.message(smtp.messageCount());
        QCOMPARE(RealSmtpServer::headerValues(mail, QStringLiteral("Subject")).value(0), QStringLiteral("[Kestrova] Test report"));
        const QString body = QString::fromUtf8(RealSmtpServer::payload(RealSmtpServer::parts(mail).value(0)));
        QVERIFY(body.contains(QStringLiteral("Trigger: scheduled SMART short self-test (2025-03-02T02:10:00)")));
        QVERIFY(body.contains(QStringLiteral("--- Detected physical disks (7) ---"))); // all listed disks
        if (folderWritable) {
            QFile file(reports.filePath(QStringLiteral("kestrova_test_report_20250302_021000.txt")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(file.readAll()), QString(body).replace(QLatin1String("\r\n"), QLatin1String("\n")).trimmed());
        }
    }
};

KESTROVA_TEST_CLASS(SelfTestQueueWindowTest)
#include "test_selftestqueue.moc"
