// The "Update" page's actions: the update check on its own thread, the
// configuration and project files, and "Run scheduled backup now".
#include "settingsfixture.h"
#include "services/update/updatecheck.h"
#include "support/testregistry.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QThread>

using namespace settingstest;

namespace {

// Finds the button by its object name and clicks it in the calling thread. click() emits its
// signal before it returns, so a directly connected handler has finished by the next line;
// emptyConfigurationFileIsRefused counts its boxes right afterwards.
void click(const QObject* dialog, const char* button)
{
    child<QPushButton>(dialog, button)->click();
}

// Creates or overwrites the file and counts a short write as failure. Empty content succeeds too,
// since 0 bytes written equals size 0, which leaves an existing file of length 0. The QFile closes
// on return, so the bytes are on disk before the caller goes on.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// A loopback port on which nothing listens.
quint16 closedPort()
{
    // Port 0 lets the system pick a free port. The number is read before the server is destroyed
    // on return, and from then on a connection to it is refused at once instead of hanging.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

} // namespace

// Drives the real dialog through its widgets and then checks three places: the boxes the prompter
// recorded, the widgets themselves and what AppSettings::load() reads back from the store. Answers
// for file and message boxes are queued before the click, because the handler asks for them while
// the click is still running. The environment is new for each test, but the temporary folder is
// shared by them all.
class SettingsUpdatePageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DialogEnvironment> env;
    // One folder for the life of the object, so files stay from one test to the next. Tests
    // therefore use file names of their own, and missing.json must never be created: two tests
    // rely on its absence.
    QTemporaryDir dir;

    // Points the check at a local port and names the manifest file it falls back on. The address
    // is https, so a plain TCP listener leaves even the TLS handshake unanswered. The timeout must
    // stay below the 20 s the tests wait for a result.
    UpdateCheckEndpoint endpoint(quint16 port, const QString& localManifest, int timeoutMs = 15000) const
    {
        UpdateCheckEndpoint e;
        e.manifestUrl = QUrl(QStringLiteral("https://127.0.0.1:%1/updates/kestrova-version.json").arg(port));
        e.localManifestPath = localManifest;
        e.transferTimeoutMs = timeoutMs;
        return e;
    }

private Q_SLOTS:
    // QtTest calls this before each test function and again before each data row. The counts and
    // indexes into prompter.boxes rely on starting from an empty list.
    void init() { env = std::make_unique<DialogEnvironment>(); }
    void cleanup() { env.reset(); }

    // Two quick clicks run one check; the server fails, the program folder's manifest answers.
    void oneCheckAtATime()
    {
        const QString manifest = dir.filePath("manifest.json");
        QVERIFY(writeFile(manifest, R"({"version":"99.1.0","releaseNotes":"Faster scans."})"));
        // Declared before the dialog and so destroyed after it: the override is in force for as
        // long as the dialog can start a check.
        const UpdateCheckEndpointOverride override(endpoint(closedPort(), manifest));
        SettingsDialog dialog(AppSettings(), {});
        auto* button = child<QPushButton>(&dialog, "checkForUpdatesButton");
        button->click();
        button->click();
        // No events are processed between the clicks and these two checks, so a result queued from
        // the check's thread cannot have enabled the button again yet. A second check would show
        // up here as a second QThread child.
        QVERIFY(!button->isEnabled());
        QCOMPARE(dialog.findChildren<QThread*>().size(), 1);
        // The wait is longer than the endpoint's 15 s transfer limit, so even a check that runs
        // into its timeout reports in time.
        QTRY_COMPARE_WITH_TIMEOUT(env->prompter.boxes.size(), 1, 20000);
        QTest::qWait(100); // a second check would report now
        QCOMPARE(env->prompter.boxes.size(), 1);
        QCOMPARE(env->prompter.boxes.at(0).title, QStringLiteral("Update Available"));
        QCOMPARE(env->prompter.boxes.at(0).text,
                 QStringLiteral("A newer version is available: 99.1.0\nRelease notes: Faster scans."));
        QVERIFY(button->isEnabled());
        QVERIFY(dialog.settings().lastUpdateCheckAt.isValid());
    }

    // Neither source can answer: the port is closed and the local manifest does not exist. The
    // attempt still counts as a check, so the date moves on and the button can be used again.
    void failedCheckStillStampsTheDate()
    {
        const UpdateCheckEndpointOverride override(endpoint(closedPort(), dir.filePath("missing.json")));
        SettingsDialog dialog(AppSettings(), {});
        auto* date = child<QLabel>(&dialog, "lastUpdateCheckLabel");
        QCOMPARE(date->text(), QStringLiteral("Never checked"));
        // One second of slack for a stamp cut to whole seconds: at 10:00:05.700 this gives
        // 10:00:04.700, and a stamp of 10:00:05.000 still counts as not earlier.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        click(&dialog, "checkForUpdatesButton");
        QTRY_COMPARE_WITH_TIMEOUT(env->prompter.boxes.size(), 1, 20000);
        const MessageBoxRequest box = env->prompter.boxes.at(0);
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.title, QStringLiteral("Update Check"));
        // The fixed first line with its line break is 29 characters long, so a size above 29 means
        // that a reason follows it.
        QVERIFY2(box.text.startsWith(QLatin1String("Unable to check for updates.\n")) && box.text.size() > 29,
                 qPrintable(box.text));
        QVERIFY(date->text() != QStringLiteral("Never checked"));
        QVERIFY(dialog.settings().lastUpdateCheckAt >= before);
        QVERIFY(child<QPushButton>(&dialog, "checkForUpdatesButton")->isEnabled());
    }

    // The last check is written in the program's language, whatever the system's.
    void lastCheckDateInTheProgramsLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::newRow("en") << "en" << "12/17/26 9:05 AM";
        QTest::newRow("zh_CN") << "zh_CN" << "2026/12/17 09:05";
    }
    // The same moment is shown in two orders. Day 17 cannot be read as a month, so swapped fields
    // would not go unnoticed. The language comes from the settings handed to the dialog, which
    // makes the result independent of the machine's locale.
    void lastCheckDateInTheProgramsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, shown);
        AppSettings settings;
        settings.language = language;
        settings.lastUpdateCheckAt = QDateTime(QDate(2026, 12, 17), QTime(9, 5));
        SettingsDialog dialog(settings, {});
        QCOMPARE(child<QLabel>(&dialog, "lastUpdateCheckLabel")->text(), shown);
    }

    // Closing the dialog while the manifest server never answers: the thread is asked
    // to quit and is never destroyed while it runs (Qt would abort the process); it
    // and its worker delete themselves once finished, and no box appears afterwards.
    void closingDuringAHangingCheck()
    {
        QTcpServer silent; // accepts connections, never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        // The 5 s transfer limit ends the hanging request well within the 20 s wait below, and the
        // missing manifest leaves no second source that could produce an answer.
        const UpdateCheckEndpointOverride override(endpoint(silent.serverPort(), dir.filePath("missing.json"), 5000));
        // A QPointer turns null when its object is deleted, which is how the test sees the thread
        // delete itself. It is declared outside the block so that it outlives the dialog.
        QPointer<QThread> thread;
        {
            SettingsDialog dialog(AppSettings(), {});
            click(&dialog, "checkForUpdatesButton");
            // The thread is a child of the dialog at this point. A QObject deletes its children,
            // so the thread has to be detached or finished before the dialog's destructor gets
            // that far.
            thread = dialog.findChild<QThread*>();
            QVERIFY(thread && thread->isRunning());
        }
        QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 20000);
        // Lets the event loop run a little longer, so that a result still queued would show its
        // box before the count is taken.
        QTest::qWait(50);
        QVERIFY(env->prompter.boxes.isEmpty());
    }

    void emptyConfigurationFileIsRefused()
    {
        AppSettings stored;
        // Stored before the dialog exists: a restore that cleared the store before looking at the
        // file would lose this value.
        stored.ftpHost = "kept.example.test";
        stored.save();
        const QString empty = dir.filePath("empty.ini");
        QVERIFY(writeFile(empty, ""));
        SettingsDialog dialog(AppSettings::load(), {});
        QSignalSpy changed(&dialog, &SettingsDialog::storeChanged);
        env->prompter.answerFile(empty);
        env->prompter.answerButton(QMessageBox::Yes);
        click(&dialog, "restoreConfigurationButton");
        // The prompter records questions as well as messages: box 0 is the confirmation answered
        // with Yes, box 1 the refusal.
        QCOMPARE(env->prompter.boxes.size(), 2);
        QCOMPARE(env->prompter.boxes.at(1).icon, QMessageBox::Warning);
        QCOMPARE(env->prompter.boxes.at(1).text, QStringLiteral("Configuration file contains no settings."));
        QCOMPARE(AppSettings::load().ftpHost, QStringLiteral("kept.example.test"));
        QVERIFY(!dialog.storeWasChanged());
        QCOMPARE(changed.size(), 0);
    }

    // The pages show what was restored: OK keeps it, Cancel leaves it in the store.
    void restoredValuesReachThePages_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void restoredValuesReachThePages()
    {
        QFETCH(bool, accept);
        AppSettings stored;
        stored.ftpHost = "before.example.test";
        stored.intervalMinutes = 10;
        stored.save();
        const QString file = dir.filePath("restore.ini");
        {
            // QSettings writes its file at the latest when it is destroyed, so the block has to
            // end before the dialog reads it. The part before the slash becomes the section:
            // backup/ftpHost is stored as ftpHost under [backup].
            QSettings ini(file, QSettings::IniFormat);
            ini.setValue("backup/ftpHost", "restored.example.test");
            ini.setValue("monitor/intervalMinutes", 42);
        }
        SettingsDialog dialog(AppSettings::load(), {});
        QSignalSpy changed(&dialog, &SettingsDialog::storeChanged);
        child<QLineEdit>(&dialog, "ftpHostEdit")->setText("typed.example.test"); // pending, replaced by the restore
        env->prompter.answerFile(file);
        env->prompter.answerButton(QMessageBox::Yes);
        click(&dialog, "restoreConfigurationButton");
        QCOMPARE(env->prompter.boxes.at(0).title, QStringLiteral("Restore Configuration"));
        QCOMPARE(env->prompter.boxes.at(0).text,
                 QStringLiteral("Imported settings will replace your current configuration. Restart Tolvane after "
                                "confirming the dialog with OK.\n\nContinue?"));
        QCOMPARE(env->prompter.boxes.at(1).text,
                 QStringLiteral("Configuration imported. Click OK to close this dialog, then restart Tolvane to apply "
                                "all settings."));
        QCOMPARE(child<QLineEdit>(&dialog, "ftpHostEdit")->text(), QStringLiteral("restored.example.test"));
        QVERIFY(dialog.storeWasChanged());
        // One signal for the whole restore, although two keys changed.
        QCOMPARE(changed.size(), 1);
        // Saving the dialog's settings plays the part of OK; for Cancel nothing is done. Both rows
        // expect the same values because the restore has already written the store. Had the typed
        // host stayed pending, the OK row would now write typed.example.test over the restored
        // one.
        if (accept)
            dialog.settings().save();
        const AppSettings after = AppSettings::load();
        QCOMPARE(after.ftpHost, QStringLiteral("restored.example.test"));
        QCOMPARE(after.intervalMinutes, 42);
    }

    // A file that would start a program applies that part only after the listed keys are confirmed.
    void externalProgramNeedsTheListedConfirmation_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("declined") << false;
        QTest::newRow("confirmed") << true;
    }
    void externalProgramNeedsTheListedConfirmation()
    {
        QFETCH(bool, confirm);
        const QString file = dir.filePath("program.ini");
        {
            QSettings ini(file, QSettings::IniFormat);
            ini.setValue("operations/runExternalOnCritical", true);
            ini.setValue("operations/externalProgramPath", "/tmp/run-me");
            ini.setValue("backup/ftpHost", "plain.example.test");
        }
        SettingsDialog dialog(AppSettings(), {});
        env->prompter.answerFile(file);
        env->prompter.answerButton(QMessageBox::Yes);
        // Answers are used in the order they were queued: the file, the general import question,
        // then the question about the external program.
        env->prompter.answerButton(confirm ? QMessageBox::Yes : QMessageBox::No);
        click(&dialog, "restoreConfigurationButton");
        // The general question, the question naming the program keys, and the closing message.
        // Declining the second question does not stop the import: ftpHost arrives in both rows.
        QCOMPARE(env->prompter.boxes.size(), 3);
        const MessageBoxRequest question = env->prompter.boxes.at(1);
        QVERIFY(question.text.contains("operations/externalProgramPath"));
        QVERIFY(question.text.contains("operations/runExternalOnCritical"));
        // With No as the default, pressing Enter without reading does not enable the program.
        QCOMPARE(question.defaultButton, QMessageBox::No);
        const AppSettings after = AppSettings::load();
        QCOMPARE(after.ftpHost, QStringLiteral("plain.example.test"));
        QCOMPARE(after.externalProgramPath, confirm ? QStringLiteral("/tmp/run-me") : QString());
        QCOMPARE(child<QLineEdit>(&dialog, "externalProgramEdit")->text(), after.externalProgramPath);
        // The closing message names the keys that were left out, so the path appears there only in
        // the declined row.
        QCOMPARE(env->prompter.boxes.at(2).text.contains("operations/externalProgramPath"), !confirm);
    }

    void exportedProjectValuesStayAfterCancel()
    {
        const QString project = dir.filePath("p.ebk");
        {
            SettingsDialog dialog(AppSettings(), {});
            child<QLineEdit>(&dialog, "ftpHostEdit")->setText("exported.example.test");
            env->prompter.answerFile(project);
            // Exporting writes the page's pending values to the store as well as to the project
            // file, which is why the typed host is still stored once the dialog is gone.
            click(&dialog, "exportEbkButton");
            QCOMPARE(env->prompter.boxes.at(0).title, QStringLiteral("Export .ebk"));
            QCOMPARE(env->prompter.boxes.at(0).text, QStringLiteral("Project saved to:\n") + project);
            QVERIFY(dialog.storeWasChanged());
        } // Cancel
        QCOMPARE(AppSettings::load().ftpHost, QStringLiteral("exported.example.test"));
        QVERIFY(QFile::exists(project));
    }

    void importedProjectReachesThePages()
    {
        AppSettings exported;
        exported.scheduledBackupDestination = "/from/project";
        const QString project = dir.filePath("in.ebk");
        {
            SettingsDialog dialog(exported, {});
            env->prompter.answerFile(project);
            click(&dialog, "exportEbkButton");
        }
        // The export above has also written the store. Saving defaults over it makes sure the
        // destination seen later can only come from the project file; the empty field checked
        // below confirms the starting point.
        AppSettings().save();
        SettingsDialog dialog(AppSettings::load(), {});
        QCOMPARE(child<QLineEdit>(&dialog, "scheduledDestinationEdit")->text(), QString());
        env->prompter.answerFile(project);
        click(&dialog, "importEbkButton");
        QCOMPARE(env->prompter.boxes.last().title, QStringLiteral("Import .ebk"));
        QCOMPARE(child<QLineEdit>(&dialog, "scheduledDestinationEdit")->text(), QStringLiteral("/from/project"));
        QVERIFY(dialog.storeWasChanged());
    }

    // With no path entered nothing is copied, so neither the stamp nor the change flag may be set.
    void scheduledBackupWithoutPathsWarns()
    {
        SettingsDialog dialog(AppSettings(), {});
        clickAndWait(&dialog, "runScheduledBackupButton");
        QCOMPARE(env->prompter.boxes.size(), 1);
        QCOMPARE(env->prompter.boxes.at(0).title, QStringLiteral("Scheduled Backup"));
        QCOMPARE(env->prompter.boxes.at(0).text, QStringLiteral("Add at least one backup path."));
        QVERIFY(!AppSettings::load().lastScheduledBackupAt.isValid());
        QVERIFY(!dialog.storeWasChanged());
    }

    // The box need not be ticked; the stamp reaches the store and, through OK, stays.
    void scheduledBackupRunsNow()
    {
        QDir().mkpath(dir.filePath("source"));
        QVERIFY(writeFile(dir.filePath("source/notes.txt"), "keep me"));
        const QString destination = dir.filePath("destination");
        SettingsDialog dialog(AppSettings(), {});
        QVERIFY(!child<QCheckBox>(&dialog, "scheduledBackupCheck")->isChecked());
        // The blank lines at the end must not count as paths. The destination below is not created
        // here either; the backup has to make it.
        child<QPlainTextEdit>(&dialog, "scheduledPathsEdit")->setPlainText(dir.filePath("source") + "\n\n");
        child<QLineEdit>(&dialog, "scheduledDestinationEdit")->setText(destination);
        clickAndWait(&dialog, "runScheduledBackupButton");
        QCOMPARE(env->prompter.boxes.size(), 1);
        const QString text = env->prompter.boxes.at(0).text;
        QVERIFY2(text.startsWith(QLatin1String("Backup copied to:\n") + destination), qPrintable(text));
        // Takes the second line of the message, which is the folder the backup really made. It
        // only has to begin with the chosen destination, since the backup may use a subfolder of
        // it.
        const QString folder = text.section('\n', 1, 1);
        // The source folder keeps its own name inside the backup, so files of equal name from
        // different sources do not meet.
        QVERIFY(QFile::exists(folder + "/source/notes.txt"));
        const QDateTime stamped = AppSettings::load().lastScheduledBackupAt;
        QVERIFY(stamped.isValid());
        // The store keeps whole seconds.
        QCOMPARE(dialog.settings().lastScheduledBackupAt.toSecsSinceEpoch(), stamped.toSecsSinceEpoch());
        // Running the backup stores the typed destination along with the stamp, without OK having
        // been pressed.
        QCOMPARE(AppSettings::load().scheduledBackupDestination, destination);
        QVERIFY(dialog.storeWasChanged());
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in a .cpp file, where
// no header brings in its meta-object code.
KESTROVA_TEST_CLASS(SettingsUpdatePageTest)
#include "test_settingsupdate.moc"
