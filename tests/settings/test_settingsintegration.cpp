// The Integration page: unattended status, checklist, readiness hints, the autostart
// entry and the copied command texts. The system is the simulated one: the autostart
// entry is a file of the test's autostart folder, services unit files of its own.
#include "app/shell/autostart.h"
#include "app/shell/unattended.h"
#include "settingsfixture.h"
#include "support/testregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

using namespace settingstest;

namespace {

// The tests read the verdict from the colour: green for ready, red for not ready. The strings are
// compared whole, so spacing and order count too.
const QString readyStyle = QStringLiteral("color: #2e7d32; font-weight: 600;");
const QString notReadyStyle = QStringLiteral("color: #c62828; font-weight: 600;");
// What the buttons that write the autostart entry put into it.
const QString kWriteNote = QStringLiteral("\"Write autostart entry\" uses Preferences → \"background monitor mode\" "
                                          "when checked; otherwise --minimized.");

// Counts the tools the page starts, and the registrations among them.
class CountingRunner : public platform::ProcessRunner {
public:
    // Wraps the runner that was in place and shares ownership of it, so the simulated answers stay
    // the same and are merely counted.
    explicit CountingRunner(std::shared_ptr<platform::ProcessRunner> inner) : inner_(std::move(inner)) {}
    platform::ProcessResult run(const QString& program, const QStringList& arguments, int timeoutMs) override
    {
        // Counted before the call is passed on, so a tool that fails or times out counts as well.
        ++calls;
        // Matches a whole argument, not a part of one. This is the switch with which the Windows
        // task tool creates a task.
        if (arguments.contains(QLatin1String("/Create")))
            ++createCalls;
        return inner_->run(program, arguments, timeoutMs);
    }
    int calls = 0;
    int createCalls = 0;

private:
    std::shared_ptr<platform::ProcessRunner> inner_;
};

// click() does nothing on a disabled button, so a test that relies on its effect also proves that
// the button was enabled.
void click(const QObject* dialog, const char* button)
{
    child<QPushButton>(dialog, button)->click();
}

QString text(const QObject* dialog, const char* label)
{
    return child<QLabel>(dialog, label)->text();
}

} // namespace

class SettingsIntegrationTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DialogEnvironment> env;
    // The same object that init() puts into the system ports, kept here under its own type so that
    // the tests can read the counters.
    std::shared_ptr<CountingRunner> runner;
    QList<QUrl> openedUrls;

public Q_SLOTS:
    // The browser, for the buttons that open an address (not a test function).
    void recordOpenedUrl(const QUrl& url) { openedUrls.append(url); }

private:

    // An empty unit file is enough: the status test expects the service to count as installed by
    // the file's presence. A failed check in here is recorded but leaves only this helper, not the
    // calling test.
    void installService(const QString& name)
    {
        // Creates missing parent folders as well, and succeeds if the folder is already there.
        QDir().mkpath(env->systemDir.filePath("units"));
        QFile unit(env->systemDir.filePath("units/" + name + ".service"));
        QVERIFY(unit.open(QIODevice::WriteOnly));
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<DialogEnvironment>();
        // The environment has to be set up first, since the counter wraps whichever runner the
        // ports hold at this point.
        runner = std::make_shared<CountingRunner>(platform::systemPorts().processes);
        // From here on each tool started through the ports is counted, including those started
        // while a dialog is being built.
        platform::systemPorts().processes = runner;
    }
    void cleanup()
    {
        // Gives up just the test's own reference; the one handed to the system ports in init() is
        // separate.
        runner.reset();
        env.reset();
    }

    // Ready takes either the service or an autostart entry with --monitor-only. An entry with
    // --minimized is in place and shown as such, but does not count as ready.
    void unattendedStatus_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("command"); // of the one autostart entry; empty when there is none
        // The path is put in quotes below, as it is in the entry, so that a blank in it does not
        // split the command.
        const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
        QTest::newRow("nothing set") << "" << false << "";
        // The logon task is the autostart entry, as "Start at login" is.
        QTest::newRow("task without monitor-only") << "task" << false << "\"" + program + "\" --minimized";
        // This path is not the running program's, which shows that the page displays the command
        // found in the entry instead of composing one.
        QTest::newRow("Run value with monitor-only") << "run" << true << "\"/opt/kestrova/kestrova\" --monitor-only";
        // Ready without an entry: the status turns green while both entry labels still report that
        // there is none.
        QTest::newRow("service") << "service" << true << "";
    }
    void unattendedStatus()
    {
        QFETCH(QString, setup);
        QFETCH(bool, ready);
        QFETCH(QString, command);
        // The system has to be prepared before the dialog is built, because the labels are read
        // without any refresh in between. The argument false leaves out monitor-only.
        if (setup == "task")
            QVERIFY(createLogonTask(false));
        if (setup == "run")
            env->writeRunValue("\"/opt/kestrova/kestrova\" --monitor-only");
        if (setup == "service")
            installService("KestrovaService");
        SettingsDialog dialog(AppSettings(), {});
        auto* status = child<QLabel>(&dialog, "unattendedStatusLabel");
        // The wording comes from the same functions the program uses, so this checks that the
        // label is connected to them. The independent verdict is the colour in the next check,
        // taken from the data row.
        QCOMPARE(status->text(), unattendedStatusDisplayText(queryUnattendedStatus()));
        QCOMPARE(status->styleSheet(), ready ? readyStyle : notReadyStyle);
        // The Preferences page repeats the verdict and must not disagree with the Integration
        // page.
        QCOMPARE(child<QLabel>(&dialog, "preferencesUnattendedLabel")->styleSheet(), ready ? readyStyle : notReadyStyle);
        const QString entry = autostartEntryPath();
        QVERIFY(entry.endsWith("/autostart/kestrova.desktop"));
        // An empty command stands for a missing entry and selects the other wording. The note
        // about the write button follows in both cases.
        QCOMPARE(text(&dialog, "logonTaskStatusLabel"),
                 (command.isEmpty() ? "There is no autostart entry (" + entry + ")." : "The autostart entry " + entry + " is in place.")
                     + " " + kWriteNote);
        // Without an entry the label explains how to turn it on; with one it quotes the command,
        // for example with --minimized at its end.
        QCOMPARE(text(&dialog, "runEntryStatusLabel"),
                 command.isEmpty() ? QStringLiteral("Start at login is off. Turn it on under Preferences, in the View menu "
                                                    "or with \"Write autostart entry\" above.")
                                   : "Kestrova starts at login with: " + command);
    }

    void preferencesLabelNotesTheDraft()
    {
        SettingsDialog dialog(AppSettings(), {});
        // Start at login goes first, as the monitor-only box is greyed out without it.
        child<QCheckBox>(&dialog, "startWithWindowsCheck")->setChecked(true);
        child<QCheckBox>(&dialog, "monitorOnlyCheck")->setChecked(true);
        auto* label = child<QLabel>(&dialog, "preferencesUnattendedLabel");
        QVERIFY(label->text().endsWith("\n\nDraft (after OK): the login autostart entry will include --monitor-only."));
        // A draft changes nothing on the system yet, so the label stays red although the ticks
        // would make it ready after OK.
        QCOMPARE(label->styleSheet(), notReadyStyle);
        // With start at login still ticked, the label now gives advice in place of the draft note.
        child<QCheckBox>(&dialog, "monitorOnlyCheck")->setChecked(false);
        QVERIFY(label->text().endsWith(
            "\n\nEnable \"background monitor mode\" above or Integration → one-click setup for scheduled tasks."));
    }

    // Which readiness hints show for the scheduled features ticked.
    void readinessHints_data()
    {
        // Names of boxes to tick; a leading "-" means untick. The four flags tell which hints are
        // expected to show.
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<bool>("email");
        QTest::addColumn<bool>("backup");
        QTest::addColumn<bool>("report");
        QTest::addColumn<bool>("detectionOff");
        // The email flag is set in each row that has a scheduled feature, whichever it is. The
        // backup and report hints belong to their own feature.
        QTest::newRow("none") << QStringList() << false << false << false << false;
        QTest::newRow("backup only") << QStringList{"scheduledBackupCheck"} << true << true << false << false;
        // Detection off matters only in combination with something scheduled. The last row turns
        // it off alone and expects no hint.
        QTest::newRow("backup, scan off") << QStringList{"scheduledBackupCheck", "-monitorEnabledCheck"} << true
                                          << true << false << true;
        QTest::newRow("status e-mail") << QStringList{"scheduledStatusReportCheck"} << true << false << false << false;
        QTest::newRow("self-test, scan off") << QStringList{"scheduledSelfTestCheck", "-monitorEnabledCheck"} << true
                                             << false << false << true;
        // It takes both boxes: saving reports is not a timed task until it is tied to the
        // scheduled self-test, as the next row shows.
        QTest::newRow("auto-save after self-test") << QStringList{"autoSaveReportCheck", "autoSaveAfterSelfTestCheck"} << true
                                                   << false << true << false;
        QTest::newRow("auto-save alone") << QStringList{"autoSaveReportCheck", "-autoSaveAfterSelfTestCheck"} << false << false
                                         << false << false;
        QTest::newRow("scan off alone") << QStringList{"-monitorEnabledCheck"} << false << false << false << false;
    }
    void readinessHints()
    {
        QFETCH(QStringList, ticked);
        QFETCH(bool, email);
        QFETCH(bool, backup);
        QFETCH(bool, report);
        QFETCH(bool, detectionOff);
        AppSettings stored;
        // Turned off here so that the row's own ticks decide whether the box is on.
        stored.autoSaveReportAfterScheduledSelfTest = false;
        SettingsDialog dialog(stored, {});
        // Taken after the dialog is built, so that queries made during construction do not count.
        const int callsBefore = runner->calls;
        for (const QString& name : ticked) {
            // For example "-monitorEnabledCheck" loses its first character and the box is set to
            // false.
            const bool off = name.startsWith('-');
            child<QCheckBox>(&dialog, qPrintable(off ? name.mid(1) : name))->setChecked(!off);
        }
        // The dialog is not shown, so isVisible() would be false for each label. isHidden() tells
        // whether the label itself was hidden.
        const auto shown = [&dialog](const char* name) { return !child<QLabel>(&dialog, name)->isHidden(); };
        QCOMPARE(shown("emailReadinessHint"), email);
        QCOMPARE(shown("backupReadinessHint"), backup);
        QCOMPARE(shown("reportReadinessHint"), report);
        QCOMPARE(shown("detectionOffHint"), detectionOff);
        // The wording is checked just for rows that show the hint; nothing is prepared on the
        // system, so it is the red one.
        if (email) {
            QCOMPARE(text(&dialog, "emailReadinessHint"),
                     QStringLiteral("Unattended monitoring is not ready — timed tasks need Integration → one-click "
                                    "setup or the Kestrova systemd service. Opening Kestrova only sometimes is not enough."));
            QCOMPARE(child<QLabel>(&dialog, "emailReadinessHint")->styleSheet(), notReadyStyle);
        }
        if (detectionOff)
            QVERIFY(text(&dialog, "detectionOffHint").startsWith("Background disk detection is off — "));
        if (!email) // nothing scheduled: the hints ask the system nothing
            QCOMPARE(runner->calls, callsBefore);
    }

    void readyHintWithMonitorOnlyRunValue()
    {
        // Written before the dialog is built, because the hint is read straight after
        // construction.
        env->writeRunValue("\"/opt/kestrova/kestrova\" --monitor-only");
        AppSettings stored;
        // The feature comes from the stored record and not from a tick, so the hint has to be
        // worked out while the dialog is built.
        stored.scheduledBackupEnabled = true;
        SettingsDialog dialog(stored, {});
        QCOMPARE(text(&dialog, "backupReadinessHint"),
                 QStringLiteral("Unattended monitoring is ready — scheduled status e-mails, self-tests, and backups can "
                                "run while the main window is closed (tray / service)."));
        QCOMPARE(child<QLabel>(&dialog, "backupReadinessHint")->styleSheet(), readyStyle);
    }

    void checklistDescribesTheDraft()
    {
        AppSettings stored;
        // Not a round number, so the "12 min" below has to come from the record.
        stored.intervalMinutes = 12;
        stored.autoSaveReportAfterScheduledSelfTest = false;
        SettingsDialog dialog(stored, {});
        // One line for each feature, in a fixed order. A circle marks a feature that is off; the
        // disabled WebStatus has a cross instead.
        QCOMPARE(text(&dialog, "monitoringChecklistLabel"),
                 QStringLiteral("○ Start at login off\n✓ Background detection (every 12 min)\n✗ WebStatus disabled\n"
                                "○ Scheduled self-test off\n○ Scheduled status e-mail off\n○ Scheduled backup off\n"
                                "○ Auto-save test reports off\n○ Remote monitoring off"));
        // Start at login is ticked without monitor-only, WebStatus without a password and
        // auto-save without a folder. These three are on but incomplete and get the warning sign.
        child<QCheckBox>(&dialog, "startWithWindowsCheck")->setChecked(true);
        child<QCheckBox>(&dialog, "webStatusEnabledCheck")->setChecked(true);
        child<QCheckBox>(&dialog, "scheduledSelfTestCheck")->setChecked(true);
        child<QCheckBox>(&dialog, "extendedSelfTestCheck")->setChecked(true);
        child<QSpinBox>(&dialog, "selfTestHourSpin")->setValue(4);
        child<QCheckBox>(&dialog, "autoSaveReportCheck")->setChecked(true);
        child<QCheckBox>(&dialog, "autoEmailReportCheck")->setChecked(true);
        child<QCheckBox>(&dialog, "remoteEnabledCheck")->setChecked(true);
        // Three lines, one of them blank. The checklist counts the two that are not blank and does
        // not leave out comments.
        child<QPlainTextEdit>(&dialog, "remoteHostsEdit")->setPlainText("# only comments\n\n# count too");
        // Has to stay last, so that the list is built from the drafts set above.
        child<QSlider>(&dialog, "detectionIntervalSlider")->setValue(30); // rebuilds the checklist
        // Nine lines now instead of eight: the e-mail after auto-save has a line only while it is
        // on.
        QCOMPARE(text(&dialog, "monitoringChecklistLabel"),
                 QStringLiteral("⚠ Start at login — enable monitor-only for unattended ops\n"
                                "✓ Background detection (every 30 min)\n"
                                "⚠ WebStatus enabled — set access password for LAN/remote\n"
                                "✓ Scheduled SMART self-test (extended) at hour 4\n○ Scheduled status e-mail off\n"
                                "○ Scheduled backup off\n"
                                "⚠ Auto-save reports on — choose a folder (Send Test Report page)\n"
                                "✓ E-mail report after auto-save (needs SMTP on E-mail page)\n"
                                "✓ Remote monitoring (2 host line(s))"));
    }

    // The WebStatus line: a password counts once blanks are trimmed off.
    void checklistWebStatusLine_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("line");
        const QString unset = QStringLiteral("⚠ WebStatus enabled — set access password for LAN/remote");
        // The password plays no part while WebStatus is off.
        QTest::newRow("disabled") << false << "pw" << "✗ WebStatus disabled";
        QTest::newRow("no password") << true << "" << unset;
        // Blanks and a tab trim down to nothing, so this gives the same warning as no password at
        // all.
        QTest::newRow("blanks only") << true << " \t " << unset;
        QTest::newRow("password") << true << " pw " << "✓ WebStatus enabled (password set)";
    }
    void checklistWebStatusLine()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, password);
        AppSettings stored;
        stored.webStatusEnabled = enabled;
        stored.webStatusPassword = password;
        SettingsDialog dialog(stored, {});
        // WebStatus is the third line, index 2. value() gives an empty text if the list is
        // shorter, which fails the comparison instead of stopping the program. QTEST takes the
        // expected text from the row's column "line".
        QTEST(text(&dialog, "monitoringChecklistLabel").split(QLatin1Char('\n')).value(2), "line");
    }

    void webStatusAddressKeepsTheOpeningPort()
    {
        AppSettings stored;
        stored.webStatusPort = 8123;
        SettingsDialog dialog(stored, {});
        // Just a draft: the hint goes on naming port 8123 from the stored record. The open buttons
        // in the test below follow the draft instead.
        child<QSpinBox>(&dialog, "webStatusPortSpin")->setValue(9000);
        const QString hint = text(&dialog, "webStatusAddressesHint");
        QVERIFY(hint.startsWith("WebStatus: HTML at http://127.0.0.1:8123/"));
        QVERIFY(hint.contains("http://127.0.0.1:8123/status.json") && hint.contains("http://127.0.0.1:8123/help.html"));
        // Looks for the number anywhere in the hint, so a mixture of old and new addresses fails
        // too.
        QVERIFY(!hint.contains("9000"));
    }

    // The two browser buttons open the loopback address on the port box's draft
    // value; the access password never goes into the address.
    void openButtonsUseTheDraftPort()
    {
        AppSettings stored;
        stored.webStatusPort = 8123;
        // Set so that the exact comparison of the addresses below would fail if the password were
        // added to one of them.
        stored.webStatusPassword = QStringLiteral("secret");
        SettingsDialog dialog(stored, {});
        child<QSpinBox>(&dialog, "webStatusPortSpin")->setValue(9000);
        // One test object serves all the functions and cleanup() does not empty this list.
        openedUrls.clear();
        // Sends http addresses to the slot of that name on this object instead of starting a
        // browser. The name is looked up at run time, so renaming the slot means changing this
        // string.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "recordOpenedUrl");
        child<QPushButton>(&dialog, "openWebStatusButton")->click();
        child<QPushButton>(&dialog, "openApiHelpButton")->click();
        // The handler applies to the whole process and would otherwise stay in force for the tests
        // that follow.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        // Both the order and the whole addresses are compared: port 9000 from the draft, first the
        // start page, then the help page.
        QCOMPARE(openedUrls, (QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9000/")),
                                             QUrl(QStringLiteral("http://127.0.0.1:9000/help.html"))}));
    }

    void oneClickSetup_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("entry written") << false;
        QTest::newRow("autostart folder refused") << true;
    }
    void oneClickSetup()
    {
        QFETCH(bool, refused);
        // No file can be created below a path that is itself a file, so writing the entry fails
        // without depending on access rights.
        if (refused) { // a file where the autostart folder should be
            QFile blocker(env->systemDir.filePath("blocker"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            // Replaces the folder before the dialog is built, and so before autostartEntryPath()
            // is asked for the expected texts.
            platform::systemPorts().autostart = std::make_shared<platform::AutostartFolder>(blocker.fileName());
        }
        SettingsDialog dialog(AppSettings(), {});
        // Taken after construction, so the last check counts only what the set-up itself starts.
        const int callsBefore = runner->calls;
        // The answer has to be waiting before the click, as the question is asked while the click
        // is being handled.
        env->prompter.answerButton(QMessageBox::Yes);
        click(&dialog, "oneClickSetupButton");
        // Box 0 is the question and box 1 the result.
        QCOMPARE(env->prompter.boxes.at(0).defaultButton, QMessageBox::Yes);
        QCOMPARE(env->prompter.boxes.at(0).text,
                 "Turn on \"Start at login\" in background monitor mode (--monitor-only)?\n\nThis writes the autostart "
                 "entry " + autostartEntryPath() + ".");
        // Both boxes are expected to be ticked in the refused case as well; the failure is told by
        // the result box and the red status.
        QVERIFY(child<QCheckBox>(&dialog, "startWithWindowsCheck")->isChecked());
        QVERIFY(child<QCheckBox>(&dialog, "monitorOnlyCheck")->isChecked());
        const MessageBoxRequest result = env->prompter.boxes.at(1);
        QCOMPARE(result.title, QStringLiteral("Unattended monitoring"));
        QCOMPARE(result.icon, refused ? QMessageBox::Warning : QMessageBox::Information);
        // The report's line in the program's language (its words are checked with the set-up itself).
        const auto line = [](const char* text) { return QCoreApplication::translate("UnattendedMonitoring", text); };
        // The path replaces %1 after the lookup, because the placeholder is part of the key. In
        // the refused case the inserted text is a whole sentence that names the entry.
        QCOMPARE(result.text, refused ? "Setup failed.\n\n"
                                            + line("登录时启动：失败 — %1")
                                                  .arg("Cannot update the login autostart entry " + autostartEntryPath() + ".")
                                      : "Setup completed.\n\n"
                                            + line("登录时启动：已写入自启动项 %1 (--monitor-only)").arg(autostartEntryPath()));
        QCOMPARE(isStartupEntryPresent(), !refused);
        // The status label is refreshed by the set-up itself; no page change or new dialog comes
        // in between.
        QCOMPARE(child<QLabel>(&dialog, "unattendedStatusLabel")->styleSheet(), refused ? notReadyStyle : readyStyle);
        // One entry: nothing goes through the task tool (the status queries still ask it).
        QCOMPARE(runner->createCalls, 0);
        QVERIFY(runner->calls > callsBefore);
    }

    void oneClickSetupDeclined()
    {
        SettingsDialog dialog(AppSettings(), {});
        const int callsBefore = runner->calls;
        env->prompter.answerButton(QMessageBox::No);
        click(&dialog, "oneClickSetupButton");
        // Just the question: declining brings up no result box.
        QCOMPARE(env->prompter.boxes.size(), 1);
        QVERIFY(!child<QCheckBox>(&dialog, "startWithWindowsCheck")->isChecked());
        QVERIFY(!child<QCheckBox>(&dialog, "monitorOnlyCheck")->isChecked());
        QVERIFY(!isStartupEntryPresent());
        // After a No not even the status is queried, let alone anything written.
        QCOMPARE(runner->calls, callsBefore);
    }

    // The logon-task buttons write and remove the one autostart entry, "Start at login".
    void writeAndRemoveTheAutostartEntry()
    {
        SettingsDialog dialog(AppSettings(), {});
        auto* startAtLogin = child<QCheckBox>(&dialog, "startWithWindowsCheck");
        const QString entry = autostartEntryPath();
        // Writes at once, without waiting for OK, unlike the tick on the Preferences page.
        click(&dialog, "registerTaskButton");
        QCOMPARE(env->prompter.boxes.at(0).title, QStringLiteral("Autostart entry"));
        QCOMPARE(env->prompter.boxes.at(0).text, "Kestrova now starts at login.\n\nAutostart entry written: " + entry);
        // The monitor-only box is not ticked, so the entry gets --minimized.
        QVERIFY(startupEntryCommand().endsWith("--minimized"));
        QVERIFY(startAtLogin->isChecked()); // the draft says what is on disk, so OK keeps it
        QVERIFY(text(&dialog, "logonTaskStatusLabel").startsWith("The autostart entry " + entry + " is in place."));
        // An entry that starts the program minimized is in place, yet it does not make unattended
        // monitoring ready.
        QCOMPARE(child<QLabel>(&dialog, "unattendedStatusLabel")->styleSheet(), notReadyStyle);

        // The export saves the autostart entry as it is.
        const QString entryPath = env->systemDir.filePath("task.desktop");
        // Supplies the target path for the file dialog that the next click opens.
        env->prompter.answerFile(entryPath);
        click(&dialog, "exportTaskEntryButton");
        // The dialog proposes the entry's own file name; the test's answer saves it under another
        // one.
        QCOMPARE(env->prompter.fileDialogs.at(0).directory, QStringLiteral("kestrova.desktop"));
        QCOMPARE(env->prompter.boxes.last().text, QStringLiteral("Autostart entry saved to:\n") + entryPath);
        QFile exported(entryPath);
        QFile registered(entry);
        QVERIFY(exported.open(QIODevice::ReadOnly) && registered.open(QIODevice::ReadOnly));
        // Compared byte for byte with the entry on disk, so the export cannot be a newly composed
        // text.
        QCOMPARE(exported.readAll(), registered.readAll());

        click(&dialog, "removeTaskButton");
        QCOMPARE(env->prompter.boxes.last().text, "Kestrova no longer starts at login.\n\nAutostart entry removed: " + entry);
        QVERIFY(!isStartupEntryPresent());
        // The draft follows the removal, since a tick left standing would write the entry again on
        // OK.
        QVERIFY(!startAtLogin->isChecked());
        QVERIFY(text(&dialog, "logonTaskStatusLabel").startsWith("There is no autostart entry (" + entry + ")."));
        // Removing twice is allowed: the second time gives a warning and names the path that was
        // looked at.
        click(&dialog, "removeTaskButton"); // nothing left to remove
        QCOMPARE(env->prompter.boxes.last().icon, QMessageBox::Warning);
        QCOMPARE(env->prompter.boxes.last().text, "No autostart entry at " + entry + ".");
    }

    void copiedCommandTexts()
    {
        SettingsDialog dialog(AppSettings(), {});
        const QString program = QCoreApplication::applicationFilePath();
        // The format shared by the launch command and the entry: the path in quotes, then the
        // option.
        const QString launch = "\"" + program + "\" --minimized";
        click(&dialog, "copyLaunchCommandButton");
        QCOMPARE(QApplication::clipboard()->text(), launch);
        QCOMPARE(env->prompter.boxes.last().title, QStringLiteral("Launch command"));
        // The message repeats the copied text in full, so the user can see what is on the
        // clipboard.
        QCOMPARE(env->prompter.boxes.last().text, "Launch command copied to clipboard:\n\n" + launch);

        click(&dialog, "copyMonitorCommandButton");
        // toNativeSeparators() changes nothing on Linux. This button uses --monitor-only whatever
        // the boxes say, as neither has been ticked here.
        QCOMPARE(QApplication::clipboard()->text(), "\"" + QDir::toNativeSeparators(program) + "\" --monitor-only");
        QCOMPARE(env->prompter.boxes.last().title, QStringLiteral("Background Monitor"));

        click(&dialog, "copyTaskQueryButton");
        // The path is in single quotes, so a shell takes it as one word even if it holds blanks.
        QCOMPARE(QApplication::clipboard()->text(), "cat '" + autostartEntryPath() + "'");

        click(&dialog, "copyServiceRemoveButton");
        // The scripts are compared with the functions that produce them: the point here is which
        // script each button copies, not its content.
        QCOMPARE(QApplication::clipboard()->text(), serviceRemoveScript());
        QCOMPARE(env->prompter.boxes.last().title, QStringLiteral("systemd service"));
        click(&dialog, "copyServiceInstallButton");
        QCOMPARE(QApplication::clipboard()->text(), serviceInstallScript());

        // The create text depends on this box, so its state is set explicitly to match the false
        // passed below.
        child<QCheckBox>(&dialog, "monitorOnlyCheck")->setChecked(false);
        click(&dialog, "copyTaskCreateButton");
        QCOMPARE(QApplication::clipboard()->text(), logonTaskCreateCommandText(false));
        // Checks one line of the text directly, since the comparison above would not notice a
        // mistake inside the function that both sides use.
        QVERIFY(QApplication::clipboard()->text().contains("X-Kestrova-Command=\"" + program + "\" --minimized"));

        // The sc service wraps a Windows program: the button stays, disabled, with its note.
        auto* sc = child<QPushButton>(&dialog, "copyScCreateButton");
        QVERIFY(!sc->isEnabled());
        QVERIFY(text(&dialog, "copyScCreateButtonNote").startsWith("No counterpart on Linux: "));
    }
};

KESTROVA_TEST_CLASS(SettingsIntegrationTest)
#include "test_settingsintegration.moc"
