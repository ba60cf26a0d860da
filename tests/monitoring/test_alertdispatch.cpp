/*
 * Runs alert records through dispatchAlerts with a recorder in place of the real channels, and
 * checks which channels fire, what they are given, and how often the program, power action and
 * panic backup run over several records and calls. The dispatch tests start from settings with
 * every channel on and change only what they are about. State that outlasts one call belongs to
 * the caller: the panic flag goes in by pointer, and so does the latch, which is null in tests
 * that are not about it. The latch tests also go through its file by building a second latch on
 * the same path.
 */
#include "app/settings/appsettings.h"
#include "monitoring/recordingchannels.h"
#include "services/monitoring/alertdispatch.h"
#include "services/monitoring/criticalactionlatch.h"
#include "support/testregistry.h"

#include <QTemporaryDir>

namespace {

// The message is built from the arguments, so record("temperature", "critical") reads "critical
// temperature on S1". Tests that need two conditions must pass different disk keys or types, since
// the key defaults to S1.
AlertRecord record(const QString& type, const QString& severity, const QString& diskKey = QStringLiteral("S1"))
{
    AlertRecord r;
    r.diskKey = diskKey;
    r.alertType = type;
    r.severity = severity;
    r.message = QStringLiteral("%1 %2 on %3").arg(severity, type, diskKey);
    r.alertAt = QDateTime(QDate(2026, 3, 1), QTime(8, 0));
    return r;
}

// Every channel switched on: the rows of the table below switch single ones off.
AppSettings allChannelsOn()
{
    AppSettings s;
    s.trayNotifications = true;
    s.trayNotifyWarnings = true;
    s.playSoundOnCritical = true;
    s.playSoundOnWarning = true;
    s.desktopPopupWarnings = true;
    s.email.enabled = true;
    s.alertsOnlyProblemDisks = false;
    s.webhookEnabled = true;
    // The blanks around this URL and around the program path below must not keep either channel
    // from firing; channelArguments expects the path to arrive trimmed.
    s.webhookUrl = QStringLiteral(" https://hooks.example.test/x ");
    s.runExternalOnCritical = true;
    s.externalProgramPath = QStringLiteral(" /usr/local/bin/on-alert ");
    // With only this placeholder as the template, a critical record gives the single argument
    // "critical", which is the last part of the recorded
    // "program:/usr/local/bin/on-alert:critical".
    s.externalProgramArguments = QStringLiteral("%SEVERITY%");
    s.criticalPowerAction = 1;
    // With confirmation off the power action shows up as a recorded "power:1" call. With it on
    // there is no such call, and the action comes back in the dispatch outcome instead.
    s.criticalPowerActionConfirm = false;
    s.panicBackupEnabled = true;
    return s;
}

using Change = std::function<void(AppSettings&)>;

} // namespace

// Lets a table column hold a function, since QTest keeps column values by metatype. The macro
// specialises a Qt template and so has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Change)

class AlertDispatchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One record through the dispatch: which channels fire, from the type (known or
    // not), the severity, the matrix row and the settings.
    void channelsFired_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("severity");
        QTest::addColumn<bool>("trayAvailable");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("expected");

        const Change none = [](AppSettings&) {};
        // The names are compared as one string in call order, so this also fixes the order in
        // which the channels are served, not just which ones fire.
        const QString all = "tray,sound,popup,email,webhook,program,power,panic";
        QTest::newRow("critical, everything on") << "temperature"
                                                 << "critical" << true << none << all;
        QTest::newRow("warning, everything on: no program, power action or backup")
            << "temperature"
            << "warning" << true << none << "tray,sound,popup,email,webhook";
        QTest::newRow("warning, warning switches off") << "health_score"
                                                       << "warning" << true << Change([](AppSettings& s) {
                                                              s.trayNotifyWarnings = false;
                                                              s.playSoundOnWarning = false;
                                                              s.desktopPopupWarnings = false;
                                                          })
                                                       << "email,webhook";
        // The switch holds back the e-mail of a warning only: the other channels still get it, and
        // the next row shows that a critical is still mailed.
        QTest::newRow("warning, only problem disks: no e-mail")
            << "temperature"
            << "warning" << true << Change([](AppSettings& s) { s.alertsOnlyProblemDisks = true; })
            << "tray,sound,popup,webhook";
        QTest::newRow("critical, only problem disks: e-mail")
            << "temperature"
            << "critical" << true << Change([](AppSettings& s) { s.alertsOnlyProblemDisks = true; }) << all;
        // An unknown type loses the same three channels as a known type whose matrix row has tray,
        // pop-up and e-mail switched off; both rows expect the same string. The remaining channels
        // do not depend on the type being known.
        QTest::newRow("unknown type: no balloon, pop-up or e-mail")
            << "mystery"
            << "critical" << true << none << "sound,webhook,program,power,panic";
        QTest::newRow("unknown warning: sound and webhook only") << "mystery"
                                                                 << "warning" << true << none << "sound,webhook";
        QTest::newRow("matrix row without tray, pop-up and e-mail") << "temperature"
                                                                    << "critical" << true << Change([](AppSettings& s) {
                                                                           s.alertMatrix.temperature.tray = false;
                                                                           s.alertMatrix.temperature.popup = false;
                                                                           s.alertMatrix.temperature.email = false;
                                                                       })
                                                                    << "sound,webhook,program,power,panic";
        // The record's type is pending_sectors, yet the switch that silences its pop-up is the one
        // in the badSectors row.
        QTest::newRow("sector types share the bad-sector row")
            << "pending_sectors"
            << "warning" << true << Change([](AppSettings& s) { s.alertMatrix.badSectors.popup = false; })
            << "tray,sound,email,webhook";
        QTest::newRow("the matrix monitor switch is not the dispatch's business")
            << "temperature"
            << "warning" << true << Change([](AppSettings& s) { s.alertMatrix.temperature.monitor = false; })
            << "tray,sound,popup,email,webhook";
        // A missing tray icon drops the balloon without any replacement, with the same result as
        // switching tray notifications off in the next row.
        QTest::newRow("no tray icon") << "temperature"
                                      << "critical" << false << none << "sound,popup,email,webhook,program,power,panic";
        QTest::newRow("tray notifications off")
            << "temperature"
            << "critical" << true << Change([](AppSettings& s) { s.trayNotifications = false; })
            << "sound,popup,email,webhook,program,power,panic";
        // The two sound switches are separate: a critical does not fall back to the warning sound
        // when its own is off.
        QTest::newRow("critical sound off, warning sound on") << "temperature"
                                                              << "critical" << true << Change([](AppSettings& s) {
                                                                     s.playSoundOnCritical = false;
                                                                     s.playSoundOnWarning = true;
                                                                 })
                                                              << "tray,popup,email,webhook,program,power,panic";
        QTest::newRow("e-mail disabled") << "temperature"
                                         << "critical" << true
                                         << Change([](AppSettings& s) { s.email.enabled = false; })
                                         << "tray,sound,popup,webhook,program,power,panic";
        QTest::newRow("blank webhook URL") << "temperature"
                                           << "critical" << true << Change([](AppSettings& s) { s.webhookUrl = "   "; })
                                           << "tray,sound,popup,email,program,power,panic";
        QTest::newRow("webhook disabled")
            << "temperature"
            << "critical" << true << Change([](AppSettings& s) { s.webhookEnabled = false; })
            << "tray,sound,popup,email,program,power,panic";
        QTest::newRow("blank program path")
            << "temperature"
            << "critical" << true << Change([](AppSettings& s) { s.externalProgramPath = " "; })
            << "tray,sound,popup,email,webhook,power,panic";
        QTest::newRow("program switch off")
            << "temperature"
            << "critical" << true << Change([](AppSettings& s) { s.runExternalOnCritical = false; })
            << "tray,sound,popup,email,webhook,power,panic";
        QTest::newRow("no power action") << "temperature"
                                         << "critical" << true
                                         << Change([](AppSettings& s) { s.criticalPowerAction = 0; })
                                         << "tray,sound,popup,email,webhook,program,panic";
        // The "ask:1" part is no channel call. The test adds it at the end from the dispatch
        // outcome, so "power" is missing from the list while the panic backup still runs.
        QTest::newRow("power action with confirmation: asked after the dispatch")
            << "temperature"
            << "critical" << true << Change([](AppSettings& s) { s.criticalPowerActionConfirm = true; })
            << "tray,sound,popup,email,webhook,program,panic,ask:1";
        QTest::newRow("panic backup off")
            << "temperature"
            << "critical" << true << Change([](AppSettings& s) { s.panicBackupEnabled = false; })
            << "tray,sound,popup,email,webhook,program,power";
        QTest::newRow("system-log critical") << "windows_disk_event"
                                             << "critical" << true << none << all;
    }

    // Each row gets fresh settings, changed by its own function, and a fresh recorder, so rows
    // cannot affect one another. The null latch means that no earlier condition can hold back the
    // program or the power action.
    void channelsFired()
    {
        QFETCH(QString, type);
        QFETCH(QString, severity);
        QFETCH(bool, trayAvailable);
        QFETCH(Change, change);
        QFETCH(QString, expected);
        AppSettings settings = allChannelsOn();
        change(settings);
        RecordingChannels channels;
        // Has to start as false in each row: once it is true the panic backup does not run again,
        // and the rows that expect "panic" would fail.
        bool panicDone = false;
        const AlertRecord alert = record(type, severity);
        const AlertDispatchOutcome outcome = dispatchAlerts({alert}, settings, channels, trayAvailable, &panicDone, nullptr);
        QString names = channels.channelNames();
        // Zero stands for nothing to ask. With action 1 waiting for confirmation, a list ending in
        // "program,panic" becomes "program,panic,ask:1".
        if (outcome.powerActionToConfirm != 0)
            names += QStringLiteral(",ask:%1").arg(outcome.powerActionToConfirm);
        QCOMPARE(names, expected);
        QCOMPARE(channels.calls.first(), QStringLiteral("store:1")); // history always, first
        QCOMPARE(channels.stored.size(), 1);
        QCOMPARE(channels.stored.first().message, alert.message);
    }

    // One critical and one warning go through in a single call, so that both sound settings and
    // both severities of the balloon are exercised.
    void channelArguments()
    {
        QTemporaryDir dir;
        const QString wav = dir.filePath("critical.wav");
        // The temporary QFile closes at the end of this statement and leaves an empty file behind.
        // That is enough, because the dispatch only has to find it and the recorder plays nothing.
        QFile(wav).open(QIODevice::WriteOnly);
        AppSettings settings = allChannelsOn();
        settings.soundCriticalWav = "  " + wav + " ";
        settings.soundWarningWav = dir.filePath("missing.wav");
        RecordingChannels channels;
        bool panicDone = false;
        dispatchAlerts({record("temperature", "critical"), record("temperature", "warning", "S2")}, settings, channels,
                       true, &panicDone, nullptr);
        // An existing file plays trimmed; a missing one falls back to the system sound.
        QVERIFY(channels.calls.contains("sound:critical:" + wav));
        // contains() on a string list compares whole entries, so this holds only if the file name
        // passed on was empty. The missing path itself would have given a longer entry.
        QVERIFY(channels.calls.contains("sound:warning:"));
        QVERIFY(channels.calls.contains("program:/usr/local/bin/on-alert:critical"));
        QVERIFY(channels.calls.contains("power:1"));
        QVERIFY(channels.calls.contains("tray:critical"));
        QVERIFY(channels.calls.contains("tray:warning"));
    }

    void externalProgramArgumentText_data()
    {
        QTest::addColumn<QString>("argumentsTemplate");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("expected");
        // The filled template stays one argument, spaces and quotes included; nothing splits it at
        // the blanks or strips the quotes.
        QTest::newRow("all placeholders, one argument")
            << "--disk %DISKKEY% --level=%SEVERITY% \"%MESSAGE%\""
            << "Disk hot" << QStringList{"--disk S1 --level=critical \"Disk hot\""};
        QTest::newRow("blank template: no argument") << "  "
                                                     << "x" << QStringList{};
        // Unlike the row above, the template is not blank here. The list is empty because the text
        // is empty once the placeholder has been filled in, so the program is not handed an empty
        // string as an argument.
        QTest::newRow("empty message gives an empty argument list") << "%MESSAGE%"
                                                                    << "" << QStringList{};
        QTest::newRow("placeholders are case-sensitive") << "%message% %Severity%"
                                                         << "x" << QStringList{"%message% %Severity%"};
        // Text that was put in for a placeholder is not searched again: the "%DISKKEY%" inside the
        // message stays as it is and does not become S1. The message also stays in one piece
        // despite its blanks and semicolon.
        QTest::newRow("device text cannot bring in a placeholder")
            << "%MESSAGE%"
            << "model %DISKKEY%; rm -rf /" << QStringList{"model %DISKKEY%; rm -rf /"};
    }

    void externalProgramArgumentText()
    {
        QFETCH(QString, argumentsTemplate);
        QFETCH(QString, message);
        QFETCH(QStringList, expected);
        AlertRecord alert = record("temperature", "critical");
        // Replaces the message that record() built, since the rows need to control this text,
        // including the empty one.
        alert.message = message;
        QCOMPARE(externalProgramArguments(argumentsTemplate, alert), expected);
    }

    // Two criticals in one call: one power question, handed back for the caller to ask
    // after the dispatch; no record waits for it and nothing is carried out meanwhile.
    void twoCriticalsAskOnceAfterwards()
    {
        AppSettings settings = allChannelsOn();
        settings.criticalPowerActionConfirm = true;
        // Differs from the 1 set in allChannelsOn, so the outcome is seen to carry the configured
        // action and not just a yes.
        settings.criticalPowerAction = 2;
        settings.panicBackupEnabled = false;
        RecordingChannels channels;
        bool panicDone = false;
        const AlertDispatchOutcome outcome = dispatchAlerts(
            {record("temperature", "critical", "S1"), record("health_score", "critical", "S2")}, settings, channels,
            true, &panicDone, nullptr);
        QCOMPARE(outcome.powerActionToConfirm, 2);
        // Nothing may be recorded as a power call while the question is open; the outcome is the
        // only trace of the action.
        QVERIFY(channels.calls.filter("power:").isEmpty());
        QCOMPARE(channels.calls.filter("program:").size(), 2); // the program runs for each
        QCOMPARE(channels.calls.filter("popup:").size(), 2);   // the second record did not wait

        // A new call asks again; warnings alone ask nothing.
        QCOMPARE(dispatchAlerts({record("temperature", "critical", "S3")}, settings, channels, true, &panicDone, nullptr)
                     .powerActionToConfirm,
                 2);
        // The recorder still holds the entries of the earlier calls, so only the outcome is
        // checked here. Zero shows that the pending question is not carried over from one call to
        // the next.
        QCOMPARE(dispatchAlerts({record("temperature", "warning", "S3")}, settings, channels, true, &panicDone, nullptr)
                     .powerActionToConfirm,
                 0);
    }

    // Without confirmation the action runs in its place, once per call, before the
    // panic backup.
    void powerActionWithoutConfirmationRunsInPlace()
    {
        AppSettings settings = allChannelsOn();
        RecordingChannels channels;
        bool panicDone = false;
        const AlertDispatchOutcome outcome = dispatchAlerts(
            {record("temperature", "critical", "S1"), record("predict_failure", "critical", "S2")}, settings, channels,
            true, &panicDone, nullptr);
        QCOMPARE(outcome.powerActionToConfirm, 0);
        // Both records are critical, but the action belongs to the call and not to the record, so
        // the second one adds no entry.
        QCOMPARE(channels.calls.filter("power:").size(), 1);
        // indexOf gives the first match, so the backup must come directly after the power action
        // with no other channel between. If neither had run, the two sides would be -1 and 0, and
        // the check would fail as well.
        QCOMPARE(channels.calls.indexOf("panic"), channels.calls.indexOf("power:1") + 1);
    }

    // The panic backup runs for the first critical of the whole run.
    void panicBackupOncePerRun()
    {
        AppSettings settings = allChannelsOn();
        // This flag is what makes the backup run once per run: the test keeps it across both
        // calls, as a caller must. A flag created anew for each call would let the backup run each
        // time.
        bool panicDone = false;
        RecordingChannels channels;
        dispatchAlerts({record("temperature", "critical", "S1"), record("predict_failure", "critical", "S2")}, settings,
                       channels, true, &panicDone, nullptr);
        QCOMPARE(channels.calls.count("panic"), 1);
        // The dispatch sets the flag through the pointer when the backup has run.
        QVERIFY(panicDone);
        // The same recorder is used again, so the count stays at 1 only if this third critical, on
        // a new disk, starts no backup.
        dispatchAlerts({record("temperature", "critical", "S3")}, settings, channels, true, &panicDone, nullptr);
        QCOMPARE(channels.calls.count("panic"), 1);
    }

    // A lasting critical condition: program and power action run once per disk and
    // type, again only after a scan that no longer raises it, and the memory survives
    // a restart.
    void criticalActionsOncePerCondition()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("latch.json");
        AppSettings settings = allChannelsOn();
        // Leaves the program and the power action as the two critical-only channels, which are the
        // ones the latch holds back.
        settings.panicBackupEnabled = false;
        bool panicDone = false;
        const AlertRecord hot = record("temperature", "critical", "S1");
        const AlertRecord otherDisk = record("temperature", "critical", "S2");
        // The disks covered by a scan are passed apart from the alerts, because a disk that was
        // scanned and raised nothing has to be told from one that was not scanned at all.
        const QSet<QString> scanned{"S1", "S2"};
        auto actions = [](const RecordingChannels& c) {
            return c.calls.filter("program:").size() + c.calls.filter("power:").size();
        };

        {
            CriticalActionLatch latch(file);
            RecordingChannels first;
            // The order in a cycle matters: the dispatch runs first and latches what it acted on,
            // then releaseCleared drops the conditions that this scan did not raise. The alert is
            // in the list given to it, so S1 stays latched.
            dispatchAlerts({hot}, settings, first, true, &panicDone, &latch);
            latch.releaseCleared(scanned, {hot});
            // One program run and one power action.
            QCOMPARE(actions(first), 2);

            RecordingChannels again; // the next scan raises it again
            // S1 is still latched and S2 is new. The latched record comes first and must not use
            // up the call's single power action.
            dispatchAlerts({hot, otherDisk}, settings, again, true, &panicDone, &latch);
            latch.releaseCleared(scanned, {hot, otherDisk});
            QCOMPARE(again.calls.filter("program:").size(), 1); // only S2's
            QVERIFY(again.calls.contains("power:1")); // S2 takes the power action
            QVERIFY(again.calls.contains("popup:critical")); // the other channels still serve
            QVERIFY(again.calls.contains("webhook"));
        }
        {
            // The first latch is gone by now, so anything this one knows about S1 and S2 was read
            // back from the file.
            CriticalActionLatch restarted(file); // after a restart of the program
            RecordingChannels channels;
            dispatchAlerts({hot}, settings, channels, true, &panicDone, &restarted);
            QCOMPARE(actions(channels), 0);

            // A scan without the condition releases it; a disk not scanned keeps its key.
            restarted.releaseCleared({"S1"}, {});
            RecordingChannels afterClear;
            // S1 was released because it was scanned without an alert. S2 was not among the
            // scanned disks and stays latched, so of these two records only S1's can act.
            dispatchAlerts({hot, otherDisk}, settings, afterClear, true, &panicDone, &restarted);
            QCOMPARE(afterClear.calls.filter("program:").size(), 1);
            // The entry names no disk, since the template holds only the severity. That the single
            // run belongs to S1 follows from the latch state above.
            QVERIFY(afterClear.calls.contains("program:/usr/local/bin/on-alert:critical"));
            QCOMPARE(afterClear.calls.filter("power:").size(), 1);
        }
        // System-log events happen once each: every critical one runs the program.
        CriticalActionLatch latch(file);
        RecordingChannels events;
        // The same type and disk key are used in both calls below. A temperature alert repeated
        // like this would be held back the second time.
        const AlertRecord event = record("windows_disk_event", "critical", "system");
        dispatchAlerts({event}, settings, events, true, &panicDone, &latch);
        dispatchAlerts({event}, settings, events, true, &panicDone, &latch);
        QCOMPARE(events.calls.filter("program:").size(), 2);
    }

    // A latch file that cannot be read starts empty (an action may run once more) and
    // is replaced on the next change.
    void corruptLatchFileStartsEmpty()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("latch.json");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{ not json");
        // Closing writes the text out to the file before the latch reads it.
        f.close();
        CriticalActionLatch latch(file);
        QVERIFY(latch.isEmpty());
        latch.latch(record("temperature", "critical"));
        // The second object shares nothing with the first but the path, so its refusal shows that
        // the unreadable text was replaced. The first one is still alive here, which means the
        // change has to be in the file as soon as latch() returns.
        QVERIFY(!CriticalActionLatch(file).allows(record("temperature", "critical")));
    }
};

KESTROVA_TEST_CLASS(AlertDispatchTest)
#include "test_alertdispatch.moc"
