// "Integration": the network actions. Each works on the pages as typed (the draft)
// and changes nothing stored; the remote and NAS calls run off the window's thread
// while their button waits (networkaction.h).
#include "settings/settingsdialog.h"

#include "disk/displaynames.h"
#include "services/nas/nasclient.h"
#include "services/remote/remoteagentclient.h"
#include "services/remote/remoteagenthosts.h"
#include "settings/integrationtools.h"
#include "settings/networkaction.h"
#include "settings/settingspagekit.h"
#include "views/prompter.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QHostAddress>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QUrl>

namespace {

// A poll of the first host: its snapshot, or why it failed.
template <class Snapshot>
struct PollOutcome {
    // Tells which of the other two members to use: the snapshot when true, the error text when
    // false. Starting at false makes an outcome that was never filled in count as a failure.
    bool ok = false;
    Snapshot snapshot;
    QString error;
};

// The page's own status server on the IPv4 loopback address; the access password
// stays out of the address (the browser asks for it).
QUrl localStatusUrl(int port, const QString& path)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QHostAddress(QHostAddress::LocalHost).toString());
    url.setPort(port);
    url.setPath(path);
    return url;
}

} // namespace

void SettingsDialog::openWebStatusInBrowser()
{
    // The port comes from the spin box, not from stored_, so an edited but unsaved port is already
    // used. The page opens only if a server is listening on that port.
    QDesktopServices::openUrl(localStatusUrl(integration_.webStatusPortSpin->value(), QStringLiteral("/")));
}

void SettingsDialog::openApiHelpInBrowser()
{
    QDesktopServices::openUrl(localStatusUrl(integration_.webStatusPortSpin->value(), QStringLiteral("/help.html")));
}

void SettingsDialog::exportRemoteHostList()
{
    const QString caption = tr("Export remote host list");
    // The confirmation depends on the helper returning true; on false this slot ends without a
    // message of its own. The caption is shared by the file dialog and the confirmation.
    if (exportHostListFile(integration_.remoteHostsEdit, caption, this))
        prompts::information(this, caption, tr("Host list saved."));
}

void SettingsDialog::importRemoteHostList()
{
    // The import works on the edit, so the imported hosts are part of the draft and take effect in
    // the test and command buttons before anything is saved.
    if (importHostListFile(integration_.remoteHostsEdit, this))
        prompts::information(this, tr("Import remote host list"), tr("Host list imported."));
}

void SettingsDialog::exportNasHostList()
{
    // Same course as the remote list export, but on the NAS edit. The two lists hold different
    // line formats, so the edits must not be interchanged.
    const QString caption = tr("Export NAS host list");
    if (exportHostListFile(integration_.nasHostsEdit, caption, this))
        prompts::information(this, caption, tr("NAS list saved."));
}

void SettingsDialog::importNasHostList()
{
    if (importHostListFile(integration_.nasHostsEdit, this))
        prompts::information(this, tr("Import NAS host list"), tr("NAS list imported."));
}

void SettingsDialog::copyStatusProbeCommand()
{
    // The target is derived from the host list, the status port and the access password as they
    // stand on the page, so the command matches the draft even before it is saved.
    const ProbeTarget target = probeTargetFromHostList(integration_.remoteHostsEdit, integration_.webStatusPortSpin,
                                                       integration_.webStatusPasswordEdit);
    const QString path = QStringLiteral("/status.json");
    // The command is built twice with a different last argument, once for the clipboard and once
    // for the message. The shown text therefore need not equal the copied one, and the two calls
    // must not be merged into one string. The clipboard mode leaves the X11 mouse selection alone.
    QApplication::clipboard()->setText(curlProbeCommand(target, path, false), QClipboard::Clipboard);
    prompts::information(this, tr("Monitoring probe"),
                         tr("curl command copied (PRTG/Zabbix/Nagios can run the same command):\n\n%1")
                             .arg(curlProbeCommand(target, path, true)));
}

void SettingsDialog::copyRemoteAgentInvokeCommand()
{
    const ProbeTarget target = probeTargetFromHostList(integration_.remoteHostsEdit, integration_.webStatusPortSpin,
                                                       integration_.webStatusPasswordEdit);
    // Ping serves as the sample command. The user exchanges the last part of the path by hand, for
    // example "/agent/v1/ping" for "/agent/v1/refresh", as the message explains.
    const QString path = QStringLiteral("/agent/v1/ping");
    QApplication::clipboard()->setText(curlProbeCommand(target, path, false), QClipboard::Clipboard);
    prompts::information(this, tr("Remote Agent"),
                         tr("curl command copied. Replace ping with refresh, selftest/short, selftest/extended, "
                            "selftest/status or acoustic?level=128 for the other agent commands:\n\n%1")
                             .arg(curlProbeCommand(target, path, true)));
}

// The first usable line of the typed remote list, or a warning and false.
static bool firstRemoteHost(SettingsDialog* dialog, const AppSettings& draft, const QString& emptyText,
                            RemoteAgentHost* host)
{
    // Parses the draft's text afresh on each call, so the result follows the latest edits. *host
    // is written only when true is returned; on false the user has already been warned and the
    // caller just has to stop.
    const QList<RemoteAgentHost> hosts = parseRemoteAgentHosts(draft.remoteHosts);
    if (hosts.isEmpty()) {
        prompts::warning(dialog, SettingsDialog::tr("Remote Monitoring"), emptyText);
        return false;
    }
    *host = hosts.first();
    return true;
}

// Sends one agent command to the first host after the optional confirmation and
// shows the agent's reply as received.
static void runRemoteCommand(SettingsDialog* dialog, const char* buttonName, const QString& title,
                             const std::function<bool(const RemoteAgentHost&, QString*, QString*)>& call,
                             const std::function<bool(const RemoteAgentHost&)>& confirm = {})
{
    // Shared course of the remote commands: find the host, ask, then call. The first two steps
    // show dialogs and so must finish on the window's thread before the call is handed to the
    // worker. Leaving at either step sends nothing.
    RemoteAgentHost host;
    if (!firstRemoteHost(dialog, dialog->settings(), SettingsDialog::tr("Add at least one remote Kestrova host line."),
                         &host))
        return;
    // An empty function converts to false, so commands without a confirm argument skip the
    // question. The host is passed in so that the question can name the machine concerned.
    if (confirm && !confirm(host))
        return;
    // The button is looked up by object name, and findChild returns null when none matches. A
    // renamed button therefore has to be renamed in the calls of runRemoteCommand too.
    runNetworkAction(
        dialog, dialog->findChild<QAbstractButton*>(QLatin1String(buttonName)),
        [host, call] {
            // Runs off the window's thread, so it must not touch widgets. Host and call are
            // captured by value because the locals of runRemoteCommand may be gone by the time
            // this executes.
            ActionOutcome outcome;
            outcome.ok = call(host, &outcome.text, &outcome.error);
            return outcome;
        },
        [dialog, title, label = host.label](const ActionOutcome& outcome) {
            // Uses the label copied into the closure, as the host itself went to the worker. The
            // two-argument arg() replaces both markers in one pass, so a "%2" inside a host label
            // is not mistaken for the place of the reply.
            if (outcome.ok)
                prompts::information(dialog, title,
                                     SettingsDialog::tr("Host \"%1\" replied:\n%2").arg(label, outcome.text));
            else
                prompts::warning(dialog, title, outcome.error);
        });
}

// What the remote test shows of a snapshot.
static QString remoteTestText(const RemoteAgentSnapshot& snapshot)
{
    // The lowest health is "N/A" when the host's disks could not be read.
    QString text = SettingsDialog::tr("Host \"%1\" responded.\nMonitored disks: %2\nLowest health: %3\n"
                                      "Warnings/Critical: %4 / %5")
                       .arg(snapshot.label, QString::number(snapshot.monitoredDisks),
                            formatValueOrNa(snapshot.lowestHealthPercent, QStringLiteral("%")),
                            QString::number(snapshot.warningDisks),
                            QString::number(snapshot.criticalDisks));
    // The host block is optional in a snapshot. Without it the two flags say nothing, so the else
    // branch reports "unknown" rather than "off" or "not ready", and no background scan line is
    // shown.
    if (snapshot.hasHostInfo) {
        const QString background =
            snapshot.backgroundMonitorEnabled ? SettingsDialog::tr("on") : SettingsDialog::tr("off");
        const QString ready = snapshot.unattendedReady ? SettingsDialog::tr("ready") : SettingsDialog::tr("not ready");
        text += QLatin1Char('\n') + SettingsDialog::tr("Background scan (remote): %1").arg(background)
            + QLatin1Char('\n') + SettingsDialog::tr("Unattended (host block): %1").arg(ready);
    } else {
        text += QLatin1Char('\n') + SettingsDialog::tr("Unattended: unknown (upgrade remote Kestrova)");
    }
    return text;
}

void SettingsDialog::onTestRemoteMonitoring()
{
    const QString title = tr("Remote Monitoring");
    RemoteAgentHost host;
    // Takes the same first host as the commands, with a hint that also spells out the line format.
    // It does not go through runRemoteCommand because its result is a structured snapshot, not a
    // reply text.
    if (!firstRemoteHost(this, settings(), tr("Add at least one host line (Label|URL|optional password)."), &host))
        return;
    runNetworkAction(
        this, findChild<QAbstractButton*>(QStringLiteral("testRemoteButton")),
        [host] {
            // Filled on the worker from a copied host and returned by value, so both threads never
            // share the snapshot.
            PollOutcome<RemoteAgentSnapshot> outcome;
            outcome.ok = fetchRemoteAgentSnapshot(host, &outcome.snapshot, &outcome.error);
            return outcome;
        },
        [this, title](const PollOutcome<RemoteAgentSnapshot>& outcome) {
            if (outcome.ok)
                prompts::information(this, title, remoteTestText(outcome.snapshot));
            else
                prompts::warning(this, title, outcome.error);
        });
}

void SettingsDialog::onRequestRemoteRefresh()
{
    // The request function is passed as it is, because its parameters already fit the call
    // signature: host, reply, error. A refresh asks for no confirmation.
    runRemoteCommand(this, "remoteRefreshButton", tr("Remote Refresh"), requestRemoteRefresh);
}

void SettingsDialog::onRequestRemoteShortSelfTest()
{
    runRemoteCommand(this, "remoteShortSelfTestButton", tr("Remote Self-Test"), requestRemoteShortSelfTest,
                     [this](const RemoteAgentHost& host) {
        // No is the default button, so a hasty Enter starts nothing. The result is compared with
        // Yes, which makes closing the box count as a refusal too.
        return prompts::question(this, tr("Remote SMART Self-Test"),
                                 tr("Start SMART short self-test on all monitored disks at \"%1\"?\nTests run on the "
                                    "remote PC and may take several minutes per disk.")
                                     .arg(host.label),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    });
}

void SettingsDialog::onRequestRemoteExtendedSelfTest()
{
    runRemoteCommand(this, "remoteExtendedSelfTestButton", tr("Remote Self-Test"), requestRemoteExtendedSelfTest,
                     [this](const RemoteAgentHost& host) {
        // Built as a full request rather than through prompts::question to get the warning icon,
        // as this test can occupy the disks for hours. Declining is again the default.
        MessageBoxRequest request;
        request.icon = QMessageBox::Warning;
        request.title = tr("Remote SMART Extended Self-Test");
        request.text = tr("Start SMART extended self-test on all monitored disks at \"%1\"?\n\nThis can take several "
                          "hours per disk and reduces performance while running.")
                           .arg(host.label);
        request.buttons = QMessageBox::Yes | QMessageBox::No;
        request.defaultButton = QMessageBox::No;
        // Anything other than Yes returns false, and runRemoteCommand then stops before contacting
        // the host.
        return prompter().showMessageBox(this, request).button == QMessageBox::Yes;
    });
}

void SettingsDialog::onRequestRemoteAcoustic()
{
    // The level currently set on the Hard Disk Control page, saved or not.
    const int level = diskControl_.acousticLevel->value();
    // The lambda adapts a request with an extra level to the three-argument call signature. The
    // level was read on the window's thread and is captured by value, so the worker never touches
    // the control, and changing it later does not alter a request under way.
    runRemoteCommand(this, "remoteAcousticButton", tr("Remote Acoustic"),
                     [level](const RemoteAgentHost& host, QString* reply, QString* error) {
        return requestRemoteAcoustic(host, level, reply, error);
    });
}

void SettingsDialog::onQueryRemoteSelfTestStatus()
{
    // Only queries the state, so no confirmation is passed. The reply is shown as text without
    // being parsed.
    runRemoteCommand(this, "remoteSelfTestStatusButton", tr("Remote Self-Test Status"), queryRemoteSelfTestStatus);
}

// What the NAS test shows of a snapshot.
static QString nasTestText(const NasSnapshot& snapshot)
{
    QString text = snapshot.summary;
    // A negative count means that the number of disks is not known; the summary then stands alone
    // and the problem count is left out as well. Zero is a real count and is shown as "Disks: 0".
    if (snapshot.diskCount >= 0)
        text = SettingsDialog::tr("%1\nDisks: %2 (non-normal: %3)")
                   .arg(snapshot.summary, QString::number(snapshot.diskCount), QString::number(snapshot.problemCount));
    if (!snapshot.disks.isEmpty()) {
        text += QStringLiteral("\n\n");
        // One row per disk, such as "  [2] ModelX — Normal (38 °C)" for slot 2 at 38 degrees. The
        // list is independent of diskCount, so it can appear even when the count is unknown.
        for (const NasDiskEntry& disk : snapshot.disks) {
            text += QStringLiteral("  [%1] %2 — %3").arg(disk.slot, disk.model, disk.status);
            // Negative temperatures mark a missing reading and are omitted, while 0 °C is printed.
            if (disk.temperatureC >= 0)
                text += QStringLiteral(" (%1 °C)").arg(disk.temperatureC);
            text += QLatin1Char('\n');
        }
    }
    return SettingsDialog::tr("Host \"%1\" [%2]:\n%3").arg(snapshot.name, snapshot.sourceLabel, text);
}

void SettingsDialog::onTestNasSnmpMonitoring()
{
    const QString title = tr("NAS SNMP");
    // The hosts are parsed from the draft, so typed lines can be tested before saving. Only the
    // first entry is polled; to test another NAS, its line has to be moved to the top.
    const QList<NasHostEntry> hosts = parseNasHosts(settings().nasSnmpHosts);
    if (hosts.isEmpty()) {
        prompts::warning(this, title, tr("Add at least one line: Label|IP|community"));
        return;
    }
    runNetworkAction(
        this, findChild<QAbstractButton*>(QStringLiteral("testNasButton")),
        [entry = hosts.first()] {
            // The entry was copied out of the local list when the closure was made, since that
            // list ends with this slot. As in the remote test, the worker only fills the outcome
            // and leaves the dialogs to the second closure.
            PollOutcome<NasSnapshot> outcome;
            outcome.ok = pollNasHost(entry, &outcome.snapshot, &outcome.error);
            return outcome;
        },
        [this, title](const PollOutcome<NasSnapshot>& outcome) {
            if (outcome.ok)
                prompts::information(this, title, nasTestText(outcome.snapshot));
            else
                prompts::warning(this, title, outcome.error);
        });
}
