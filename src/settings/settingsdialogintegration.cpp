// "Integration": unattended monitoring, the local status server, the remote agents
// and NAS boxes to poll, the monitoring checklist and the autostart-entry and service
// helpers. The refreshes live in settingsdialogreadiness.cpp, the system
// actions in settingsdialogtasks.cpp, the network actions in settingsdialognetwork.cpp.
#include "settings/settingsdialog.h"

#include "app/shell/theme.h"
#include "app/shell/unattended.h"
#include "settings/settingspagekit.h"
#include "settings/wrappingpushbutton.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Lines as typed; CR LF from a pasted or imported list and blank lines are dropped.
QStringList hostLines(const QPlainTextEdit* edit)
{
    // Matches a whole run of line breaks, so "a\r\n\r\nb" splits into "a" and "b". Being static,
    // the pattern is built once and reused by later calls.
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    // Skipping empty parts also covers a break at the start or end: "\na\n" gives just "a", and an
    // empty field gives an empty list. A line of blanks is not empty and stays, as does one
    // starting with #.
    return edit->toPlainText().split(lineBreaks, Qt::SkipEmptyParts);
}

} // namespace

// Builds the fields that are read back or refreshed later. The action buttons are made in
// layoutIntegrationPage(), since nothing needs them again after their click is connected.
void SettingsDialog::createIntegrationControls()
{
    IntegrationPageControls& c = integration_;
    const AppSettings& s = stored_;
    c.unattendedStatusLabel = createHintLabel(QString(), false, this);
    c.unattendedStatusLabel->setObjectName(QStringLiteral("unattendedStatusLabel"));

    c.webStatusEnabledCheck =
        createCheckBox(tr("Enable local WebStatus (HTTP)"), s.webStatusEnabled, "webStatusEnabledCheck", this);
    // Starts at 1024 because Linux by default reserves lower ports for privileged processes. The
    // upper end is the highest TCP port.
    c.webStatusPortSpin = createSpinBox(1024, 65535, s.webStatusPort, QString(), "webStatusPortSpin", this);
    c.webStatusLocalhostOnlyCheck = createCheckBox(tr("Allow connections from localhost only (recommended)"),
                                                   s.webStatusLocalhostOnly, "webStatusLocalhostOnlyCheck", this);
    c.webStatusPasswordEdit = createLineEdit(s.webStatusPassword, "webStatusPasswordEdit", this);
    // Hides the characters on screen; the read-back still gets the text as typed.
    c.webStatusPasswordEdit->setEchoMode(QLineEdit::Password);
    c.webStatusPasswordEdit->setPlaceholderText(tr("Leave empty for no password"));

    c.remoteEnabledCheck = createCheckBox(tr("Poll remote Kestrova instances (Agent v1 over HTTP)"), s.remoteEnabled,
                                          "remoteEnabledCheck", this);
    c.remoteNotifyTrayCheck =
        createCheckBox(tr("Tray notification when a remote host goes offline or reports new critical disks"),
                       s.remoteNotifyTray, "remoteNotifyTrayCheck", this);
    // From one minute to 24 × 60 minutes, a full day. The minimum of 1 rules out an interval of
    // zero.
    c.remotePollMinutesSpin = createSpinBox(1, 1440, s.remotePollMinutes, tr(" min"), "remotePollMinutesSpin", this);
    // The sample line shows the format: a name, an address and an optional password, separated by
    // vertical bars. The dialog does not check the lines; the read-back passes them on as text.
    c.remoteHostsEdit = createLineListEdit(
        s.remoteHosts,
        tr("One host per line:\nOffice-PC|http://192.168.1.20:7630|optionalWebStatusPassword\n"
           "# lines starting with # are ignored"),
        "remoteHostsEdit", this);

    c.nasSnmpEnabledCheck = createCheckBox(tr("Poll NAS / appliances via SNMP v2c (sysDescr probe)"),
                                           s.nasSnmpEnabled, "nasSnmpEnabledCheck", this);
    // The samples show two line shapes. A plain SNMP entry has three fields, while a Synology or
    // QNAP entry names its kind in the second field and then gives address, user and password,
    // five in total.
    c.nasHostsEdit = createLineListEdit(
        s.nasSnmpHosts,
        tr("SNMP: Storage-1|192.168.1.30|public\n"
           "Synology: DS-Office|synology|http://192.168.1.31:5000|user|password\n"
           "QNAP: TS-Backup|qnap|https://192.168.1.32:8080|user|password"),
        "nasHostsEdit", this);

    c.monitoringChecklistLabel = new QLabel(this);
    c.monitoringChecklistLabel->setObjectName(QStringLiteral("monitoringChecklistLabel"));
    // Lets long entries break within the narrow dialog instead of widening it.
    c.monitoringChecklistLabel->setWordWrap(true);
    // Slate on the light page; on the dark page that slate is nearly the background.
    c.monitoringChecklistLabel->setStyleSheet(currentThemeMode == 1 ? QStringLiteral("color: #cbd5e1;")
                                                                    : QStringLiteral("color: #334155;"));
    // This label and the next start without text and are placed below the autostart buttons in
    // layoutIntegrationPage().
    c.logonTaskStatusLabel = createHintLabel(QString(), true, this);
    c.logonTaskStatusLabel->setObjectName(QStringLiteral("logonTaskStatusLabel"));
    c.runEntryStatusLabel = createHintLabel(QString(), true, this);
    c.runEntryStatusLabel->setObjectName(QStringLiteral("runEntryStatusLabel"));
    // Comes last, when all pointers of this page are set, so the refresh does not meet a control
    // that is still null.
    refreshUnattendedStatus();
}

// Arranges the controls and creates the buttons for the page's actions. It needs
// createIntegrationControls() to have run, both for the widgets and for the port number written
// into the last hint. The small local functions keep the look and the wiring of the many buttons
// alike.
void SettingsDialog::layoutIntegrationPage(QWidget* page, QVBoxLayout* layout)
{
    const IntegrationPageControls& c = integration_;
    // Makes a button and ties its click to a method of the dialog. The method must take no
    // arguments and return nothing; the checked flag that clicked carries is dropped. The object
    // name has to be plain Latin-1 text.
    const auto button = [this, page](const QString& text, const char* objectName, void (SettingsDialog::*action)()) {
        auto* b = new WrappingPushButton(text, page);
        b->setObjectName(QLatin1String(objectName));
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    // For short captions side by side. The stretch at the end takes the spare width, so the
    // buttons stay together on the left.
    const auto buttonRow = [](QVBoxLayout* into, const QList<QPushButton*>& buttons) {
        auto* row = new QHBoxLayout;
        for (QPushButton* b : buttons)
            row->addWidget(b);
        row->addStretch();
        into->addLayout(row);
    };
    // Long captions, each pair too wide for the narrow dialog in one row: one per line.
    const auto buttonColumn = [](QVBoxLayout* into, const QList<QPushButton*>& buttons) {
        // Left alignment keeps each button at its own width instead of the width of the page.
        for (QPushButton* b : buttons)
            into->addWidget(b, 0, Qt::AlignLeft);
    };
    // Sets the shared options once, so the explanations of this page all get the same style and
    // parent.
    const auto hint = [page](const QString& text) { return createHintLabel(text, true, page); };
    using D = SettingsDialog;

    // The group box returns its inner layout. Widgets added to that appear inside the frame, while
    // those added to the outer layout stand directly on the page.
    QVBoxLayout* unattendedLayout = addGroupBox(layout, tr("Unattended monitoring (background monitor)"), page);
    unattendedLayout->addWidget(c.unattendedStatusLabel);
    // The refresh button calls the same method that createIntegrationControls() ran at the end, so
    // pressing it repeats that update.
    buttonColumn(unattendedLayout, {button(tr("One-click setup (start at login, monitor-only)"), "oneClickSetupButton",
                                        &D::runOneClickUnattendedSetup),
                                 button(tr("Refresh status"), "refreshStatusButton", &D::refreshUnattendedStatus)});
    unattendedLayout->addWidget(hint(tr("Uses --monitor-only (tray, no main window). Scheduled SMART self-tests, status "
                                        "e-mails, and backup projects run only while such a Kestrova process is "
                                        "running, whether or not its main window is open.")));

    // The WebStatus controls go straight into the page layout and therefore stand between two
    // frames without one of their own.
    layout->addWidget(c.webStatusEnabledCheck);
    addLabelledRow(layout, tr("TCP port:"), c.webStatusPortSpin);
    layout->addWidget(c.webStatusLocalhostOnlyCheck);
    addLabelledRow(layout, tr("Access password:"), c.webStatusPasswordEdit);
    layout->addWidget(button(tr("Open WebStatus in browser"), "openWebStatusButton", &D::openWebStatusInBrowser), 0,
                      Qt::AlignLeft);
    layout->addWidget(button(tr("Open API help in browser"), "openApiHelpButton", &D::openApiHelpInBrowser), 0,
                      Qt::AlignLeft);
    layout->addWidget(hint(tr("WebStatus is plain HTTP. For HTTPS on the LAN, terminate TLS with a reverse proxy "
                              "(nginx, Caddy) and forward to this port. Remote clients keep using the same access "
                              "password via Basic auth or ?key=.")));

    QVBoxLayout* remoteLayout = addGroupBox(layout, tr("Remote monitoring (other Kestrova computers)"), page);
    remoteLayout->addWidget(c.remoteEnabledCheck);
    remoteLayout->addWidget(c.remoteNotifyTrayCheck);
    addLabelledRow(remoteLayout, tr("Poll interval:"), c.remotePollMinutesSpin);
    remoteLayout->addWidget(c.remoteHostsEdit);
    // These captions are short enough for one row, unlike the two command buttons that follow.
    buttonRow(remoteLayout, {button(tr("Export host list…"), "exportRemoteHostsButton", &D::exportRemoteHostList),
                             button(tr("Import host list…"), "importRemoteHostsButton", &D::importRemoteHostList)});
    buttonColumn(remoteLayout, {button(tr("Copy curl JSON probe command"), "copyProbeCommandButton",
                                    &D::copyStatusProbeCommand),
                             button(tr("Copy remote Agent invoke command"), "copyInvokeCommandButton",
                                    &D::copyRemoteAgentInvokeCommand)});
    // Ties each remote action's caption, object name and method together, and the rows appear on
    // the page in this order. QT_TR_NOOP only marks the text for the translation tools and leaves
    // it untranslated, so the table can hold plain string pointers.
    const struct {
        const char* text;
        const char* name;
        void (SettingsDialog::*slot)();
    } remoteActions[] = {
        {QT_TR_NOOP("Test first remote host now"), "testRemoteButton", &D::onTestRemoteMonitoring},
        {QT_TR_NOOP("Request refresh on first remote host"), "remoteRefreshButton", &D::onRequestRemoteRefresh},
        {QT_TR_NOOP("Request SMART short self-test on first remote host"), "remoteShortSelfTestButton",
         &D::onRequestRemoteShortSelfTest},
        {QT_TR_NOOP("Request SMART extended self-test on first remote host"), "remoteExtendedSelfTestButton",
         &D::onRequestRemoteExtendedSelfTest},
        {QT_TR_NOOP("Apply acoustic level on first remote host (Hard Disk Control level)"), "remoteAcousticButton",
         &D::onRequestRemoteAcoustic},
        {QT_TR_NOOP("Query self-test status on first remote host"), "remoteSelfTestStatusButton",
         &D::onQueryRemoteSelfTestStatus},
    };
    // The translation happens here, at run time, with tr() looking up the text marked above. A
    // caption added without the mark would not be collected for the translators.
    for (const auto& action : remoteActions)
        remoteLayout->addWidget(button(tr(action.text), action.name, action.slot), 0, Qt::AlignLeft);
    remoteLayout->addWidget(hint(tr("Each remote PC must run Kestrova with WebStatus enabled (Integration). Uncheck "
                                    "\"localhost only\" on the remote side if you poll from another machine. This client "
                                    "uses /agent/v1/ping and /status.json of Kestrova's own status server.")));

    QVBoxLayout* nasLayout = addGroupBox(layout, tr("NAS / SNMP (preview)"), page);
    nasLayout->addWidget(c.nasSnmpEnabledCheck);
    nasLayout->addWidget(c.nasHostsEdit);
    // Export and import work like the pair for remote hosts but have methods of their own, since
    // the NAS list is a separate setting.
    buttonRow(nasLayout, {button(tr("Export NAS list…"), "exportNasHostsButton", &D::exportNasHostList),
                          button(tr("Import NAS list…"), "importNasHostsButton", &D::importNasHostList)});
    nasLayout->addWidget(button(tr("Test first NAS SNMP host"), "testNasButton", &D::onTestNasSnmpMonitoring), 0,
                         Qt::AlignLeft);
    nasLayout->addWidget(hint(tr("SNMP sysDescr, Synology/QTS per-disk summary, or QNAP disk_list when available. Uses "
                                 "the same poll interval as remote monitoring.")));

    // Holds the label that createIntegrationControls() made, with its explanation below it.
    QVBoxLayout* checklistLayout = addGroupBox(layout, tr("Monitoring checklist (draft until you click OK)"), page);
    checklistLayout->addWidget(c.monitoringChecklistLabel);
    checklistLayout->addWidget(hint(tr("For scheduled self-tests and auto-saved reports, unattended status above should "
                                       "be Ready. Remote polling needs WebStatus on each agent PC. JSON field "
                                       "<code>host</code> in /status.json mirrors these flags for scripts.")));

    layout->addWidget(button(tr("Copy launch command"), "copyLaunchCommandButton", &D::copyLaunchCommand), 0,
                      Qt::AlignLeft);
    layout->addWidget(button(tr("Copy background monitor command"), "copyMonitorCommandButton",
                             &D::copyBackgroundMonitorCommand),
                      0, Qt::AlignLeft);
    layout->addWidget(button(tr("Copy autostart entry command (on login)"), "copyTaskCreateButton",
                             &D::copyLogonTaskCreateCommand),
                      0, Qt::AlignLeft);
    // Writing and removing the entry are the actions here that change the system; the buttons
    // around them copy a command or export the entry.
    buttonColumn(layout, {button(tr("Write autostart entry"), "registerTaskButton", &D::registerLogonTask),
                       button(tr("Remove autostart entry"), "removeTaskButton", &D::removeLogonTask)});
    buttonColumn(layout, {button(tr("Copy autostart entry query command"), "copyTaskQueryButton",
                              &D::copyLogonTaskQueryCommand),
                       button(tr("Export autostart entry…"), "exportTaskEntryButton",
                              &D::exportRegisteredTaskEntry)});
    // Placed right after the autostart buttons, so a status text appears next to the actions it
    // belongs to.
    layout->addWidget(c.logonTaskStatusLabel);
    layout->addWidget(c.runEntryStatusLabel);
    // The sc service needs a wrapper program that exists only for Windows: the
    // button keeps its place on the page, not usable here.
    auto* scCreate = new WrappingPushButton(tr("Copy sc create KestrovaService command"), page);
    // Made by hand instead of through the local button function, because that one would connect a
    // click to an action and this button has none.
    scCreate->setObjectName(QStringLiteral("copyScCreateButton"));
    layout->addWidget(scCreate, 0, Qt::AlignLeft);
    // The note takes the button as its subject and is added right below it, as on the disk control
    // page.
    layout->addWidget(markWithoutLinuxCounterpart(
        scCreate, tr("No counterpart on Linux: the sc service runs through a separate wrapper program; the systemd "
                     "service below runs Kestrova itself."),
        page));
    buttonColumn(layout, {button(tr("Copy systemd service install commands"), "copyServiceInstallButton",
                              &D::copyServiceInstallScript),
                       button(tr("Copy systemd service remove commands"), "copyServiceRemoveButton",
                              &D::copyServiceRemoveScript)});
    layout->addWidget(hint(serviceModeHint()));
    // Written once with the port the page opened with.
    auto* addresses = hint(tr("WebStatus: HTML at http://127.0.0.1:%1/ — JSON at http://127.0.0.1:%1/status.json — "
                              "API help at http://127.0.0.1:%1/help.html while Kestrova is running.")
                               .arg(c.webStatusPortSpin->value()));
    // No struct keeps a pointer to this label, so the object name is what identifies it later.
    addresses->setObjectName(QStringLiteral("webStatusAddressesHint"));
    layout->addWidget(addresses);
}

// Copies the page into the record as it stands and leaves the fields of other pages alone. The
// host lines are taken over without checking their format.
void SettingsDialog::readBackIntegration(AppSettings& record) const
{
    const IntegrationPageControls& c = integration_;
    record.webStatusEnabled = c.webStatusEnabledCheck->isChecked();
    record.webStatusPort = c.webStatusPortSpin->value();
    record.webStatusLocalhostOnly = c.webStatusLocalhostOnlyCheck->isChecked();
    record.webStatusPassword = c.webStatusPasswordEdit->text(); // as typed: blanks belong to the password
    record.remoteEnabled = c.remoteEnabledCheck->isChecked();
    record.remoteNotifyTray = c.remoteNotifyTrayCheck->isChecked();
    record.remotePollMinutes = c.remotePollMinutesSpin->value();
    // Lines starting with # are kept, so a user's notes and disabled hosts are still there when
    // the dialog opens again. Filtering them out here would delete them on the next save.
    record.remoteHosts = hostLines(c.remoteHostsEdit);
    record.nasSnmpEnabled = c.nasSnmpEnabledCheck->isChecked();
    // Follows the same rule as the remote hosts: empty lines go and everything else stays as
    // typed, which matters for passwords at the end of a line.
    record.nasSnmpHosts = hostLines(c.nasHostsEdit);
}
