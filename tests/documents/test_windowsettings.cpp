// The settings round trip, the update check, the database backup and the screenshot.
#include "windowfixture.h"

#include "app/shell/autostart.h"
#include "support/httpreceiver.h"
#include "support/unwritableautostart.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSettings>

using namespace windowtest;

namespace {

// The settings record as stored, without the per-disk groups and the protected
// secrets (whose stored bytes differ at each write).
QVariantMap storedRecord()
{
    static const QStringList secrets{"security/startupPassword", "webstatus/password", "email/password",
                                     "backup/ftpPassword", "webhook/secret", "remote/hosts", "nas/snmpHosts"};
    QSettings store;
    QVariantMap record;
    for (const QString& key : store.allKeys()) {
        if (!key.startsWith(QLatin1String("diskPrefs/")) && !secrets.contains(key))
            record.insert(key, store.value(key));
    }
    return record;
}

} // namespace

class WindowSettingsTest : public WindowTestBase {
    Q_OBJECT
private Q_SLOTS:
    void settingsCancelSavesNothing()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        const AppSettings before = AppSettings::load();
        setSettingsDialogRunner([](SettingsDialog& dialog) {
            dialog.findChild<QSpinBox*>(QStringLiteral("detectionIntervalSpin"))->setValue(77);
            return int(QDialog::Rejected);
        });
        QMetaObject::invokeMethod(window.get(), "onSettingsTriggered");
        QCOMPARE(AppSettings::load().intervalMinutes, before.intervalMinutes);
        QCOMPARE(access.settings().intervalMinutes, before.intervalMinutes);
    }

    // A stamp the window writes while the dialog is open survives OK; the drive
    // table's check marks become the disks' preferences; load, dialog, OK, load is stable.
    void settingsOkKeepsTheWindowsStamps()
    {
        auto window = makeWindow([](AppSettings& s) { s.showDiskStatusInTooltip = true; });
        KestrovaTestAccess access(*window);
        const QDateTime stamp = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
        QVERIFY(!access.disks().isEmpty());
        const QString firstKey = HistoryDatabase::diskKey(access.disks().first()); // drive 0, shown as "Disk 0"
        QString hiddenKey;
        setSettingsDialogRunner([&](SettingsDialog& dialog) {
            dialog.findChild<QSpinBox*>(QStringLiteral("detectionIntervalSpin"))->setValue(42);
            access.settings().lastScheduledSelfTestAt = stamp; // the schedule ran meanwhile
            access.settings().dismissedUpdateVersion = QStringLiteral("9.9.9");
            access.settings().save();
            for (int row = 0; row < dialog.diskTable()->rowCount(); ++row) {
                QTableWidgetItem* shown = dialog.diskTable()->item(row, 0);
                if (shown && shown->data(Qt::UserRole).toString() == firstKey) {
                    hiddenKey = firstKey;
                    shown->setCheckState(Qt::Unchecked);
                }
            }
            return int(QDialog::Accepted);
        });
        const QString toolTipBefore = access.trayToolTip();
        QMetaObject::invokeMethod(window.get(), "onSettingsTriggered");
        const AppSettings stored = AppSettings::load();
        QCOMPARE(stored.intervalMinutes, 42);
        QCOMPARE(stored.lastScheduledSelfTestAt, stamp);
        QCOMPARE(stored.dismissedUpdateVersion, QStringLiteral("9.9.9"));
        QCOMPARE(access.statusMessage(), QStringLiteral("Settings saved. Monitor interval: 42 min."));
        QCOMPARE(access.statusTimeout(), 4000);
        QVERIFY(!hiddenKey.isEmpty()); // the simulated drives are in the table
        QVERIFY(!loadDiskPrefs(hiddenKey).showInMainWindow);
        // The tray tool tip lists the shown disks again: the hidden one is gone.
        QVERIFY(toolTipBefore.contains(QStringLiteral("Disk 0 ")));
        QVERIFY2(!access.trayToolTip().contains(QStringLiteral("Disk 0 ")), qPrintable(access.trayToolTip()));

        const QVariantMap before = storedRecord();
        setSettingsDialogRunner([](SettingsDialog&) { return int(QDialog::Accepted); });
        QMetaObject::invokeMethod(window.get(), "onSettingsTriggered");
        QCOMPARE(storedRecord(), before);
    }

    // The Integration page's buttons write and remove the one autostart entry at once;
    // OK keeps what they did instead of writing the entry again from the window's
    // older idea of it.
    void entryWrittenInTheDialogIsKeptOnOk()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        QVERIFY(!isStartupEntryPresent());
        setSettingsDialogRunner([](SettingsDialog& dialog) {
            dialog.findChild<QCheckBox*>(QStringLiteral("monitorOnlyCheck"))->setChecked(false);
            dialog.findChild<QPushButton*>(QStringLiteral("registerTaskButton"))->click();
            return int(QDialog::Accepted);
        });
        QMetaObject::invokeMethod(window.get(), "onSettingsTriggered");
        QCOMPARE(startupEntryCommand(), logonTaskCommand(false)); // "... --minimized", as the button wrote it
        QVERIFY(access.settings().startWithWindows);
        QVERIFY(!access.settings().startWithWindowsMonitorOnly);

        setSettingsDialogRunner([](SettingsDialog& dialog) {
            dialog.findChild<QPushButton*>(QStringLiteral("removeTaskButton"))->click();
            return int(QDialog::Accepted);
        });
        QMetaObject::invokeMethod(window.get(), "onSettingsTriggered");
        QVERIFY(!isStartupEntryPresent());
        QVERIFY(!access.settings().startWithWindows);
    }

    // The autostart entry cannot be written: the old pair stays in the record and the
    // store, and the error is shown.
    void autostartFailureRestoresThePair()
    {
        QVERIFY(testsupport::installUnwritableAutostart(data->path()));
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        QVERIFY(!access.settings().startWithWindows);
        setSettingsDialogRunner([](SettingsDialog& dialog) {
            dialog.findChild<QCheckBox*>(QStringLiteral("startWithWindowsCheck"))->setChecked(true);
            return int(QDialog::Accepted);
        });
        QMetaObject::invokeMethod(window.get(), "onSettingsTriggered");
        QVERIFY(!access.settings().startWithWindows);
        const QString failure = "Cannot update the login autostart entry " + autostartEntryPath() + ".";
        QVERIFY(prompter->boxTexts().contains(failure));
        QCOMPARE(prompter->boxes.at(prompter->boxTexts().indexOf(failure)).title, QStringLiteral("Startup Setting"));
    }

    // A configuration restored through the dialog becomes the window's record at once,
    // so a stamp the window saves while the dialog is still open keeps the restored
    // values; Cancel then leaves the record equal to the store, OK keeps the stamp.
    void restoredConfigurationIsTheWindowsRecord_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("cancel") << false;
        QTest::newRow("ok") << true;
    }
    void restoredConfigurationIsTheWindowsRecord()
    {
        QFETCH(bool, accept);
        auto window = makeWindow([](AppSettings& s) {
            s.intervalMinutes = 10;
            s.ftpHost = QStringLiteral("before.example.test");
        });
        KestrovaTestAccess access(*window);
        const QString file = data->filePath(QStringLiteral("restore.ini"));
        {
            QSettings ini(file, QSettings::IniFormat);
            ini.setValue(QStringLiteral("monitor/intervalMinutes"), 33);
            ini.setValue(QStringLiteral("backup/ftpHost"), QStringLiteral("restored.example.test"));
        }
        const QDateTime stamp(QDate(2026, 5, 6), QTime(7, 8, 9));
        setSettingsDialogRunner([&](SettingsDialog& dialog) {
            prompter->answerFile(file);
            prompter->answerButton(QMessageBox::Yes);
            QMetaObject::invokeMethod(&dialog, "onRestoreConfiguration");
            access.settings().lastScheduledBackupAt = stamp; // a scheduled backup ran meanwhile
            access.settings().save();
            return int(accept ? QDialog::Accepted : QDialog::Rejected);
        });
        QMetaObject::invokeMethod(window.get(), "onSettingsTriggered");

        QCOMPARE(access.settings().intervalMinutes, 33);
        QCOMPARE(access.settings().ftpHost, QStringLiteral("restored.example.test"));
        QCOMPARE(access.settings().lastScheduledBackupAt, stamp);
        const AppSettings stored = AppSettings::load();
        QCOMPARE(stored.intervalMinutes, 33);
        QCOMPARE(stored.ftpHost, QStringLiteral("restored.example.test"));
        QCOMPARE(stored.lastScheduledBackupAt, stamp);
        const QVariantMap before = storedRecord();
        access.settings().save();
        QCOMPARE(storedRecord(), before);
    }

    void databaseBackupAndScreenshot()
    {
        auto window = makeWindow();
        window->resize(900, 600);
        KestrovaTestAccess access(*window);
        QTemporaryDir dir;
        const QString backup = dir.filePath(QStringLiteral("copy.db"));
        prompter->answerFile(backup);
        QMetaObject::invokeMethod(window.get(), "onBackupDatabaseTriggered");
        QCOMPARE(prompter->boxes.last().title, QStringLiteral("Backup Complete"));
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {backup, QStringLiteral("PRAGMA integrity_check;")});
        if (sqlite.waitForStarted()) {
            QVERIFY(sqlite.waitForFinished());
            QCOMPARE(sqlite.readAllStandardOutput().trimmed(), QByteArray("ok"));
        }

        const QString shot = dir.filePath(QStringLiteral("shot.png"));
        prompter->answerFile(shot);
        QMetaObject::invokeMethod(window.get(), "onCaptureScreenshotTriggered");
        QImage image(shot);
        QVERIFY(!image.isNull());
        QCOMPARE(access.statusMessage(), QStringLiteral("Screenshot saved to %1").arg(shot));
        QCOMPARE(access.statusTimeout(), 5000);

        // Both dialogs offer a time-stamped name without a folder.
        const QStringList expected{
            "Backup Database|^kestrova_backup_\\d{8}_\\d{6}\\.db$|SQLite Database (*.db);;All Files (*.*)",
            "Save Screenshot|^Kestrova_\\d{8}_\\d{6}\\.png$|PNG Images (*.png)"};
        QCOMPARE(prompter->fileDialogs.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const QStringList row = expected.at(i).split(QLatin1Char('|'));
            const FileDialogRequest& asked = prompter->fileDialogs.at(i);
            QCOMPARE(asked.kind, FileDialogRequest::SaveFile);
            QCOMPARE(asked.caption, row.at(0));
            QVERIFY2(QRegularExpression(row.at(1)).match(asked.directory).hasMatch(), qPrintable(asked.directory));
            QCOMPARE(asked.filter, row.at(2));
        }

        prompter->answerFile(dir.filePath(QStringLiteral("missing/shot.png")));
        QMetaObject::invokeMethod(window.get(), "onCaptureScreenshotTriggered");
        QCOMPARE(prompter->boxes.last().text, QStringLiteral("Failed to save screenshot to:\n%1").arg(dir.filePath(QStringLiteral("missing/shot.png"))));
    }

    // The update check against a manifest served on loopback, with someone at the
    // screen: the dialog, Skip, a dismissed version, Download only for web addresses,
    // and a failure that keeps "update/lastCheckAt" (no fallback file either).
    void updateCheck()
    {
        installPorts(true);
        QTemporaryDir dir;
        HttpReceiver server;
        QVERIFY(server.listen());
        const QByteArray manifestRoute("/kestrova-version.json");
        UpdateCheckEndpoint endpoint;
        endpoint.manifestUrl = server.url(QString::fromLatin1(manifestRoute));
        endpoint.localManifestPath = dir.filePath(QStringLiteral("kestrova-version.json")); // never written
        endpoint.transferTimeoutMs = 5000;
        const UpdateCheckEndpointOverride override(endpoint);
        const auto serveManifest = [&](const QString& downloadUrl) {
            server.answers.insert(manifestRoute,
                                  {200, QStringLiteral(R"({"version":"9.0.0","releaseDate":"2026-12-01","downloadUrl":"%1","releaseNotes":""})")
                                            .arg(downloadUrl)
                                            .toUtf8()});
        };
        const auto serveNotFound = [&] { server.answers.insert(manifestRoute, {404, QByteArray("not found")}); };
        UrlRecorder opened;
        for (const char* scheme : {"http", "https", "file", "ms-settings"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened, "open");

        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        const auto check = [&] {
            QMetaObject::invokeMethod(window.get(), "onCheckForUpdatesTriggered");
            QTRY_VERIFY_WITH_TIMEOUT(!access.updateCheckRunning(), 20000);
        };

        serveNotFound();
        check(); // no manifest anywhere
        QCOMPARE(prompter->boxes.size(), 1);
        QCOMPARE(prompter->boxes.at(0).title, QStringLiteral("Update Check"));
        QVERIFY(prompter->boxes.at(0).text.startsWith(QStringLiteral("Unable to check for updates.\n")));
        QVERIFY(!AppSettings::load().lastUpdateCheckAt.isValid());

        for (const QString& url : {QStringLiteral("file:///etc/passwd"), QStringLiteral("ms-settings:x")}) {
            serveManifest(url);
            prompter->answerCustomButton(0); // Download
            check();
            QCOMPARE(prompter->boxes.last().title, QStringLiteral("Update Available"));
        }
        QVERIFY(opened.urls.isEmpty());
        QVERIFY(AppSettings::load().lastUpdateCheckAt.isValid());

        serveManifest(QStringLiteral("https://downloads.example/kestrova.zip"));
        prompter->answerCustomButton(0);
        check();
        QCOMPARE(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://downloads.example/kestrova.zip"))});

        prompter->answerCustomButton(1); // Skip This Version
        check();
        QCOMPARE(AppSettings::load().dismissedUpdateVersion, QStringLiteral("9.0.0"));
        const int boxes = int(prompter->boxes.size());
        check(); // the dismissed version: nothing at all, also for a manual check
        QCOMPARE(prompter->boxes.size(), boxes);

        const QDateTime lastCheck = AppSettings::load().lastUpdateCheckAt;
        serveNotFound();
        check(); // a failure keeps the time of the last successful check
        QVERIFY(prompter->boxes.last().text.startsWith(QStringLiteral("Unable to check for updates.\n")));
        QCOMPARE(AppSettings::load().lastUpdateCheckAt, lastCheck);
        for (const char* scheme : {"http", "https", "file", "ms-settings"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        QVERIFY(server.requests.size() >= 6); // every check asked the server
    }
};

KESTROVA_TEST_CLASS(WindowSettingsTest)
#include "test_windowsettings.moc"
