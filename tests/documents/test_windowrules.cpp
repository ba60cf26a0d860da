/*
 * Checks the rules behind the window's actions as plain functions, without a window, a drive or a
 * network. Inputs are small records built in place (settings, host snapshots, disks, update
 * results), and each check compares the returned decision, text or box request with the expected
 * one. The table-driven tests pair a _data function with the test of the same name, which runs
 * once per row. No state is shared between the tests, so their order does not matter. The
 * user-visible texts are compared word for word in many places, so a changed wording has to be
 * changed here as well.
 */
#include "mainwindow/diskmenu/diskactionrules.h"
#include "mainwindow/remote/remotepolling.h"
#include "mainwindow/settingsapply/settingsapply.h"
#include "mainwindow/update/updateoutcome.h"
#include "support/diskbuilder.h"
#include "support/testregistry.h"

using testsupport::DiskBuilder;

namespace {

// The defaults describe a quiet host, so a row names just the values that matter to it: label,
// online, critical disks, self-test running.
RemoteAgentSnapshot host(const QString& label, bool online, int critical = 0, bool selfTest = false)
{
    RemoteAgentSnapshot s;
    s.label = label;
    s.online = online;
    s.criticalDisks = critical;
    s.selfTestActive = selfTest;
    return s;
}

using Snapshots = QList<RemoteAgentSnapshot>;

} // namespace

class WindowRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives two successive polls, and the notices come from the change between them. A
    // state that merely lasts gives none, so a host that is down is reported once and not at every
    // poll.
    void remoteNotices_data()
    {
        QTest::addColumn<Snapshots>("previous");
        QTest::addColumn<Snapshots>("current");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("notices"); // "title|text|icon|ms"
        // With no earlier snapshot there is nothing to compare with, so a host that is offline
        // from the start is not reported.
        QTest::newRow("first poll") << Snapshots{} << Snapshots{host("a", false)} << true << QStringList{};
        QTest::newRow("notices off") << Snapshots{host("a", true)} << Snapshots{host("a", false)} << false
                                     << QStringList{};
        QTest::newRow("went offline")
            << Snapshots{host("a", true)} << Snapshots{host("a", false)} << true
            << QStringList{"Remote host offline|a is not responding.|1|10000"};
        QTest::newRow("stays offline") << Snapshots{host("a", false)} << Snapshots{host("a", false)} << true
                                       << QStringList{};
        // The critical count rises from 0 to 2 in the same poll, yet a single notice comes out:
        // the host not answering has priority.
        QTest::newRow("critical rise, offline wins")
            << Snapshots{host("a", true, 0)} << Snapshots{host("a", false, 2)} << true
            << QStringList{"Remote host offline|a is not responding.|1|10000"};
        QTest::newRow("critical rise") << Snapshots{host("a", true, 1)} << Snapshots{host("a", true, 2)} << true
                                       << QStringList{"Remote disk critical|a reports 2 critical disk(s).|2|12000"};
        // Two changes at once, a critical count from 0 to 1 and a self-test that ended; the
        // critical one is reported and the other is dropped.
        QTest::newRow("critical rise, one notice per host")
            << Snapshots{host("a", true, 0, true)} << Snapshots{host("a", true, 1, false)} << true
            << QStringList{"Remote disk critical|a reports 1 critical disk(s).|2|12000"};
        QTest::newRow("critical fall") << Snapshots{host("a", true, 2)} << Snapshots{host("a", true, 1)} << true
                                       << QStringList{};
        QTest::newRow("queue finished")
            << Snapshots{host("a", true, 0, true)} << Snapshots{host("a", true, 0, false)} << true
            << QStringList{"Remote self-test finished|a completed its SMART self-test queue.|0|10000"};
        // Coming back online has no notice of its own, but a self-test that was running before the
        // outage and is no longer running is still reported as finished.
        QTest::newRow("back online") << Snapshots{host("a", false, 0, true)} << Snapshots{host("a", true, 0, false)}
                                     << true << QStringList{"Remote self-test finished|a completed its SMART self-test queue.|0|10000"};
        // Hosts are matched by label. "b" has no earlier row, and an empty label cannot identify a
        // host, so its change to offline is passed over.
        QTest::newRow("new host, host without label")
            << Snapshots{host("", true)} << Snapshots{host("b", false), host("", false)} << true << QStringList{};
        // With two earlier rows named "a", the later one (online) is compared. If the first
        // counted, the host would merely stay offline and the list would be empty.
        QTest::newRow("later of equal labels counts")
            << Snapshots{host("a", false), host("a", true)} << Snapshots{host("a", false)} << true
            << QStringList{"Remote host offline|a is not responding.|1|10000"};
        // Notices follow the order of the hosts. The label "b%2" has to survive as it is: filled
        // in before the count by a chained arg(), its %2 would be replaced by the 3.
        QTest::newRow("two hosts") << Snapshots{host("a", true), host("b%2", true, 0)}
                                   << Snapshots{host("a", false), host("b%2", true, 3)} << true
                                   << QStringList{"Remote host offline|a is not responding.|1|10000",
                                                  "Remote disk critical|b%2 reports 3 critical disk(s).|2|12000"};
    }
    void remoteNotices()
    {
        QFETCH(Snapshots, previous);
        QFETCH(Snapshots, current);
        QFETCH(bool, enabled);
        QFETCH(QStringList, notices);
        QStringList got;
        // Joined into one string per notice, so a failing row shows title, text, icon and duration
        // together.
        for (const RemoteNotice& n : remotePollNotices(previous, current, enabled))
            got << QStringList{n.title, n.text, QString::number(int(n.icon)), QString::number(n.durationMs)}.join(QLatin1Char('|'));
        QCOMPARE(got, notices);
    }

    // Polling needs both the switch and at least one host; the switch alone would start rounds
    // with nobody to ask. The same rule is checked for remote hosts and for NAS devices.
    void pollingSwitches()
    {
        AppSettings s;
        s.remoteEnabled = true;
        QVERIFY(!remotePollingOn(s)); // no host
        s.remoteHosts = QStringList{"a|http://127.0.0.1:1"};
        QVERIFY(remotePollingOn(s));
        s.nasSnmpEnabled = true;
        QVERIFY(!nasPollingOn(s));
        s.nasSnmpHosts = QStringList{"n|127.0.0.1"};
        QVERIFY(nasPollingOn(s));
        // The interval is given in minutes and is at least one: 0 and -5 both give 60000 ms, and
        // 15 gives 15 × 60000 = 900000 ms. A timer with an interval of 0 would fire without pause.
        QCOMPARE(remotePollIntervalMs(0), 60000);
        QCOMPARE(remotePollIntervalMs(-5), 60000);
        QCOMPARE(remotePollIntervalMs(15), 900000);
    }

    // While a round goes on each host shows its answer once it came, else its row of
    // the round before (by label), else nothing; hosts keep the list's order, and a
    // host no longer listed is gone.
    void remoteRowsWhileARoundGoesOn()
    {
        const QList<RemoteAgentHost> hosts{{"a", "http://a", {}}, {"b", "http://b", {}}, {"c", "http://c", {}}};
        // Deliberately awkward: in another order than the hosts, with a host no longer listed, and
        // with "a" twice, where the later row (offline) is the one that counts.
        const Snapshots previous{host("c", true), host("gone", true), host("a", true, 1), host("a", false)};
        // Answers go by position, one per host, with nullopt for a host still awaited. Each
        // resulting row is shortened to its label and "+" for online or "-" for offline.
        const auto rows = [&](const QList<std::optional<RemoteAgentSnapshot>>& answers) {
            QStringList shown;
            for (const RemoteAgentSnapshot& s : remoteRowsSoFar(hosts, answers, previous))
                shown << s.label + (s.online ? "+" : "-");
            return shown;
        };
        // No answer yet: "a" and "c" show their earlier rows, while "b" has none and is left out
        // rather than shown as offline.
        QCOMPARE(rows({std::nullopt, std::nullopt, std::nullopt}), (QStringList{"a-", "c+"}));
        QCOMPARE(rows({std::nullopt, host("b", true), std::nullopt}), (QStringList{"a-", "b+", "c+"}));
        // Fresh answers replace the earlier rows even when they are worse: "c" was online and is
        // now offline. "b" is still awaited and stays out.
        QCOMPARE(rows({host("a", true), std::nullopt, host("c", false)}), (QStringList{"a+", "c-"}));
    }

    // The window goes on running while the settings dialog is open, so the dialog's copy can be
    // out of date in the fields that the window itself writes. The merge takes the edited values
    // from the dialog and these fields from the window; otherwise accepting the dialog would set
    // them back.
    void acceptedSettingsKeepTheWindowsStamps()
    {
        const QDateTime t0(QDate(2024, 1, 1), QTime(1, 0));
        AppSettings window;
        window.statusWindowAlwaysOnTop = true;
        window.lastScheduledStatusAt = t0.addDays(3);
        window.dismissedUpdateVersion = "2.15.0";
        window.ftpPort = 2121;
        window.ftpUser = "u";
        window.ftpPassword = "p";
        window.ftpRemotePath = "/r";
        window.lastScheduledBackupAt = t0.addDays(4);
        window.lastScheduledSelfTestAt = t0.addDays(5);
        window.lastUpdateCheckAt = t0.addDays(1);
        // Its stamps, FTP fields and dismissed version keep their defaults, so any of them lost in
        // the merge shows up as a difference below.
        AppSettings dialog; // the record the dialog was opened with, edited
        dialog.intervalMinutes = 42;
        dialog.webStatusPort = 9000;
        dialog.lastUpdateCheckAt = t0;
        const AppSettings merged = mergeAcceptedSettings(dialog, window);
        QCOMPARE(merged.intervalMinutes, 42);
        QCOMPARE(merged.webStatusPort, 9000);
        QVERIFY(merged.statusWindowAlwaysOnTop);
        QCOMPARE(merged.lastScheduledStatusAt, t0.addDays(3));
        QCOMPARE(merged.dismissedUpdateVersion, QString("2.15.0"));
        QCOMPARE(merged.ftpPort, 2121);
        QCOMPARE(merged.ftpUser, QString("u"));
        QCOMPARE(merged.ftpPassword, QString("p"));
        QCOMPARE(merged.ftpRemotePath, QString("/r"));
        QCOMPARE(merged.lastScheduledBackupAt, t0.addDays(4));
        QCOMPARE(merged.lastScheduledSelfTestAt, t0.addDays(5));
        // Both sides may have checked for updates, so neither simply wins: day 1 in the window is
        // later than day 0 in the dialog.
        QCOMPARE(merged.lastUpdateCheckAt, t0.addDays(1)); // the later
        dialog.lastUpdateCheckAt = t0.addDays(2); // checked in the dialog
        QCOMPARE(mergeAcceptedSettings(dialog, window).lastUpdateCheckAt, t0.addDays(2));
        // A window that has not checked yet holds an invalid time, which must not replace the
        // valid one of the dialog.
        window.lastUpdateCheckAt = QDateTime();
        QCOMPARE(mergeAcceptedSettings(dialog, window).lastUpdateCheckAt, t0.addDays(2));
    }

    // Each rule compares the settings before and after a dialog was accepted and says whether
    // something has to be done. Equal records give false, so accepting without a change has no
    // effect.
    void applyDecisions()
    {
        AppSettings before, after;
        after.scheduledSelfTestEnabled = true;
        // The schedule alone is not enough; the extended kind has to be chosen as well.
        QVERIFY(!extendedSelfTestsSwitchedOn(before, after));
        after.scheduledSelfTestExtended = true;
        QVERIFY(extendedSelfTestsSwitchedOn(before, after));
        // Already on before, so it was not switched on now, and the user is not to be told again.
        QVERIFY(!extendedSelfTestsSwitchedOn(after, after));

        QVERIFY(!startupEntryChanged(before, before));
        after = before;
        after.startWithWindowsMonitorOnly = true; // off either way: no change
        QVERIFY(!startupEntryChanged(before, after));
        after.startWithWindows = true;
        QVERIFY(startupEntryChanged(before, after));
        before.startWithWindows = true;
        // Both records have the start entry on and differ in the monitor-only flag alone, which
        // still means the entry has to be written anew.
        QVERIFY(startupEntryChanged(before, after)); // monitor-only changed while on

        // The last argument tells whether the password was already unlocked. An unchanged password
        // keeps that state, while a changed or cleared one counts as unlocked, since whoever set
        // it need not type it again.
        AppSettings pw;
        pw.startupPassword = "old";
        AppSettings same = pw, changed = pw, cleared = pw;
        changed.startupPassword = "new";
        cleared.startupPassword.clear();
        QVERIFY(!passwordUnlockedAfter(pw, same, false));
        QVERIFY(passwordUnlockedAfter(pw, same, true));
        QVERIFY(passwordUnlockedAfter(pw, changed, false));
        QVERIFY(passwordUnlockedAfter(pw, cleared, false));

        AppSettings filter;
        QVERIFY(!scanFilterChanged(filter, filter));
        filter.raidDrives = false;
        // A default record has the RAID switch on, so turning it off is the one difference between
        // the two.
        QVERIFY(scanFilterChanged(AppSettings(), filter));
    }

    void diskActionRules()
    {
        QCOMPARE(reinitializeDiskScript(DiskBuilder(3).deviceNode("/dev/sdd")),
                 QString("# Kestrova \u2014 destroys all partitions on this disk\nlsblk '/dev/sdd'\n"
                         "sudo wipefs --all '/dev/sdd'\n"));
        // Blanks around model and serial are put in on purpose: the name keeps them as reported,
        // and the text to be typed is trimmed.
        const DiskInfo named = DiskBuilder(2).model("WDC WD40 ").serial(" WD-123 ");
        const DiskInfo nameless = DiskBuilder(5);
        QCOMPARE(secureEraseDiskName(named), QString("WDC WD40 "));
        // With neither model nor device file the index is what remains, so the name is never empty
        // and there is always something to type.
        QCOMPARE(secureEraseDiskName(nameless), QString("Disk 5"));
        QCOMPARE(secureEraseDiskName(DiskBuilder(5).deviceNode("/dev/sdf")), QString("/dev/sdf"));
        QCOMPARE(secureEraseConfirmationText(named), QString("WD-123"));
        // Without a serial the name takes its place, trimmed as well, so "WDC WD40 " is confirmed
        // by "WDC WD40".
        QCOMPARE(secureEraseConfirmationText(DiskBuilder(2).model("WDC WD40 ")), QString("WDC WD40"));
        QCOMPARE(secureEraseConfirmationText(nameless), QString("Disk 5"));
    }

    // The functions return box and prompt requests and show nothing, so title, text, icon, buttons
    // and echo mode can be compared without opening a dialog.
    void diskActionBoxes()
    {
        const MessageBoxRequest question = secureEraseQuestionBox(DiskBuilder(5));
        QCOMPARE(question.title, QString("Secure erase"));
        QCOMPARE(question.icon, QMessageBox::Critical);
        // The barest disk, with no model, serial or device file, gives the fallbacks: its index as
        // the name and N/A as the serial.
        QCOMPARE(question.text, QString("ATA enhanced secure erase will permanently destroy all data on:\n\n"
                                        "Disk 5\nSerial: N/A\n\nThe operation can take hours and cannot be "
                                        "undone. The disk must not be frozen by BIOS/Opal security.\n\nContinue?"));
        // The question names the disk by its device file and its model.
        QVERIFY(secureEraseQuestionBox(DiskBuilder(5).deviceNode("/dev/sdf").model("WDC WD40").serial("WD-1"))
                    .text.contains("all data on:\n\nsdf: WDC WD40\nSerial: WD-1\n"));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        // No is the default button, so pressing Enter by habit does not start the erase.
        QCOMPARE(question.defaultButton, QMessageBox::No);
        QCOMPARE(secureEraseConfirmationPrompt(DiskBuilder(1).serial("S1")).label,
                 QString("Type the serial number to confirm:"));
        // Without a serial the prompt has to show the name to be typed, here on its last line;
        // with a serial it asks for the number without showing it.
        QVERIFY(secureEraseConfirmationPrompt(DiskBuilder(5)).label.endsWith("\nDisk 5"));
        // Both forms of the password prompt hide what is typed, the first entry and the repeated
        // one.
        QCOMPARE(secureErasePasswordPrompt(false).echoMode, QLineEdit::Password);
        QCOMPARE(secureErasePasswordPrompt(true).echoMode, QLineEdit::Password);

        const MessageBoxRequest reinit = reinitializeQuestionBox(DiskBuilder(4).deviceNode("/dev/sde"));
        QCOMPARE(reinit.title, QString("Reinitialize disk structure"));
        QCOMPARE(reinit.text, QString("This will prepare a wipefs script that removes all partitions on disk 4 "
                                      "(/dev/sde).\n\nContinue?"));
        QCOMPARE(reinit.defaultButton, QMessageBox::No);
        // The serial is shown trimmed, " Z9 " as "Z9", so that the user sees exactly what has to
        // be typed.
        QCOMPARE(reinitializeSerialPrompt(DiskBuilder(4).deviceNode("/dev/sde").serial(" Z9 ")).label,
                 QString("Type the disk serial number to confirm partition removal on disk 4 (/dev/sde):\nZ9"));
        QVERIFY(reinitializeScriptCopiedBox("SCRIPT").text.startsWith(
            "A wipefs script was copied to the clipboard.\n\n1. Close programs using this disk and unmount its file "
            "systems.\n"));
        // The script comes last, after the sentence that nothing has been erased yet, so it can be
        // read as one block.
        QVERIFY(reinitializeScriptCopiedBox("SCRIPT").text.endsWith(
            "Kestrova does not wipe the disk itself: nothing is erased until you run the script.\n\nSCRIPT"));
    }

    void confirmations_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("matches");
        QTest::newRow("exact") << "WD-123" << "WD-123" << true;
        // Both sides are trimmed, not just the typed one, and letter case is ignored.
        QTest::newRow("case and blanks") << "  wd-123 " << " WD-123" << true;
        QTest::newRow("empty") << "" << "WD-123" << false;
        // After trimming, both sides are empty and would be equal; an empty text still confirms
        // nothing, or a disk without any identification could be confirmed by pressing Enter.
        QTest::newRow("blanks only") << "   " << "" << false;
        QTest::newRow("other") << "WD-124" << "WD-123" << false;
        // The whole text has to match, the beginning of a serial is not enough.
        QTest::newRow("prefix") << "WD-12" << "WD-123" << false;
    }
    void confirmations()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(bool, matches);
        QCOMPARE(confirmationMatches(typed, expected), matches);
    }

    // Returns the text of the first problem found, or an empty string if the password can be used.
    void temporaryPasswords()
    {
        // The two entries are equal here, so emptiness has to be tested on its own.
        QCOMPARE(temporaryErasePasswordProblem("", ""), QString("The temporary password must not be empty."));
        QCOMPARE(temporaryErasePasswordProblem("abc", "abd"), QString("The two passwords differ."));
        // The limit counts bytes: 33 times "x" is 33 bytes and one too many, while the 32 bytes
        // below are just accepted.
        QCOMPARE(temporaryErasePasswordProblem(QString(33, 'x'), QString(33, 'x')),
                 QString("The temporary password may be at most 32 bytes long."));
        QCOMPARE(temporaryErasePasswordProblem(QString(32, 'x'), QString(32, 'x')), QString());
    }

    // A silent check may offer an update but reports neither "up to date" nor a failure; a manual
    // check reports both.
    void updateOutcomes_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<int>("outcome");
        const QString dismissed = "2.15.0";
        QTest::newRow("newer, manual") << true << true << "2.16.0" << false << int(UpdateCheckOutcome::OfferUpdate);
        QTest::newRow("newer, silent") << true << true << "2.16.0" << true << int(UpdateCheckOutcome::OfferUpdate);
        // A dismissed version stays dismissed even when the user asks by hand, while the newer
        // 2.16.0 above is offered again.
        QTest::newRow("dismissed, manual") << true << true << dismissed << false << int(UpdateCheckOutcome::Nothing);
        QTest::newRow("dismissed, silent") << true << true << dismissed << true << int(UpdateCheckOutcome::Nothing);
        QTest::newRow("up to date") << true << false << "2.14.0" << false << int(UpdateCheckOutcome::UpToDate);
        QTest::newRow("up to date, silent") << true << false << "2.14.0" << true << int(UpdateCheckOutcome::Nothing);
        QTest::newRow("failed") << false << false << "" << false << int(UpdateCheckOutcome::CheckFailed);
        QTest::newRow("failed, silent") << false << false << "" << true << int(UpdateCheckOutcome::Nothing);
    }
    void updateOutcomes()
    {
        QFETCH(bool, ok);
        QFETCH(bool, available);
        QFETCH(QString, latest);
        QFETCH(bool, silent);
        QFETCH(int, outcome);
        UpdateCheckResult r;
        r.ok = ok;
        r.updateAvailable = available;
        r.latestVersion = latest;
        // Compared as int because the data column holds an int. The dismissed version is 2.15.0 in
        // every row.
        QCOMPARE(int(updateCheckOutcome(r, "2.15.0", silent)), outcome);
    }

    void updateBox()
    {
        UpdateCheckResult r;
        r.currentVersion = "2.14.0-mvp";
        r.latestVersion = "2.15.0";
        r.releaseDate = "2024-06-01";
        // Made before the release notes are set, so the text ends with the general sentence that
        // stands in for them.
        MessageBoxRequest box = updateAvailableBox(r);
        QCOMPARE(box.title, QString("Update Available"));
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.text, QString("A new version of Kestrova is available.\n\nCurrent: 2.14.0-mvp\nLatest: 2.15.0 "
                                   "(2024-06-01)\n\nA newer version is available."));
        QCOMPARE(box.customButtons.size(), 3);
        // The enumerators serve as positions in the button list, so the order of the buttons and
        // of the enumerators has to stay the same; a shifted one would make Later act as Skip.
        QCOMPARE(box.customButtons.at(UpdateDownload).text, QString("Download"));
        QCOMPARE(box.customButtons.at(UpdateDownload).role, QMessageBox::AcceptRole);
        QCOMPARE(box.customButtons.at(UpdateSkipVersion).text, QString("Skip This Version"));
        QCOMPARE(box.customButtons.at(UpdateSkipVersion).role, QMessageBox::DestructiveRole);
        QCOMPARE(box.customButtons.at(UpdateLater).text, QString("Later"));
        QCOMPARE(box.customButtons.at(UpdateLater).role, QMessageBox::RejectRole);
        // A "%1" in the notes has to come through unchanged; it would be swallowed if the notes
        // were filled in before another arg().
        r.releaseNotes = "Fixes %1";
        QVERIFY(updateAvailableBox(r).text.endsWith("\n\nFixes %1"));
    }

    // Where nobody sees a box, the log gets one line per outcome; the manifest's
    // texts on one line each and cut short.
    void updateLogLines_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("released");
        QTest::addColumn<QString>("download");
        QTest::addColumn<QString>("line");
        const QString manifest = "/opt/kestrova/updates/kestrova-version.json";
        QTest::newRow("update") << int(UpdateCheckOutcome::OfferUpdate) << "2.15.0" << "2026-12-01"
                                << "https://example.org/k.zip"
                                << "Update available: Kestrova 2.15.0 (running 2.14.0-mvp), released 2026-12-01, "
                                   "download https://example.org/k.zip, manifest " + manifest;
        // An empty release date or download address drops its part of the line together with the
        // comma.
        QTest::newRow("update, version only") << int(UpdateCheckOutcome::OfferUpdate) << "9.9.9" << "" << ""
                                              << "Update available: Kestrova 9.9.9 (running 2.14.0-mvp), manifest " + manifest;
        // The line break becomes a blank, so the manifest cannot start a log line of its own, and
        // 300 letters are cut to 200 followed by "...".
        QTest::newRow("update, lines in the manifest") << int(UpdateCheckOutcome::OfferUpdate) << "9.9.9\nforged line"
                                                       << "" << QString(300, QLatin1Char('a'))
                                                       << "Update available: Kestrova 9.9.9 forged line (running 2.14.0-mvp), download "
                                                              + QString(200, QLatin1Char('a')) + "..., manifest " + manifest;
        QTest::newRow("up to date") << int(UpdateCheckOutcome::UpToDate) << "2.14.0" << "" << ""
                                    << "Update check: Kestrova 2.14.0-mvp is up to date.";
        QTest::newRow("failed") << int(UpdateCheckOutcome::CheckFailed) << "" << "" << ""
                                << "Update check failed: Update server unreachable.";
        // An empty line means there is nothing to log.
        QTest::newRow("nothing") << int(UpdateCheckOutcome::Nothing) << "2.15.0" << "" << "" << "";
    }
    void updateLogLines()
    {
        QFETCH(int, outcome);
        UpdateCheckResult r;
        r.currentVersion = "2.14.0-mvp";
        QFETCH(QString, latest);
        r.latestVersion = latest;
        QFETCH(QString, released);
        r.releaseDate = released;
        QFETCH(QString, download);
        r.downloadUrl = download;
        r.source = "/opt/kestrova/updates/kestrova-version.json";
        // The error text is set for the failed outcome alone.
        r.error = outcome == int(UpdateCheckOutcome::CheckFailed) ? "Update server unreachable." : "";
        QTEST(updateCheckLogLine(UpdateCheckOutcome(outcome), r), "line");
    }

    // The address comes from the update manifest and would be handed to the system to open, so
    // only http and https with a host are let through. Other schemes and local paths could start a
    // program or open a share.
    void downloadUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://example.org/kestrova.zip" << true;
        // Blanks are trimmed and the scheme is compared in any letter case.
        QTest::newRow("http, blanks") << "  HTTP://example.org/k.zip " << true;
        QTest::newRow("file") << "file:///bin/sh" << false;
        QTest::newRow("local path") << "/tmp/setup.sh" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("smb") << "smb://host/share/setup.exe" << false;
        // The scheme is right but no "//" and host follow, so checking the scheme alone would let
        // it pass.
        QTest::newRow("no host") << "http:setup.exe" << false;
        QTest::newRow("empty") << "" << false;
    }
    void downloadUrls()
    {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        QCOMPARE(mayOpenDownloadUrl(url), opens);
    }
};

KESTROVA_TEST_CLASS(WindowRulesTest)
#include "test_windowrules.moc"
