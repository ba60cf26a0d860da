// "Message Settings": how alerts are delivered (the e-mail switch and report type,
// warning-level balloons and pop-ups, sounds, drive connection alerts and the
// watch of the system event log).
#include "settings/settingsdialog.h"

#include "settings/settingspagekit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A sound path edit (stretching) with its "Browse..." button beside it.
QHBoxLayout* editWithButton(QLineEdit* edit, QPushButton* button)
{
    // The row has no parent yet: addRow in layoutMessagesPage takes ownership of it. Stretch 1
    // against the button's default 0 gives all spare width to the edit, so long paths stay
    // readable while the button keeps its size.
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(button);
    return row;
}

} // namespace

// Builds the controls into messages_ and presets them from stored_. It has to run before
// layoutMessagesPage, readBackMessages and the two browse slots, because they dereference these
// pointers without a null check. Each widget gets the dialog as parent at once, so it is owned
// even before a layout places it.
void SettingsDialog::createMessagesControls()
{
    MessagesPageControls& c = messages_;
    c.emailEnabled = createCheckBox(tr("Send e-mail alerts"), stored_.email.enabled, "emailEnabledCheck", this);
    c.reportType = new QComboBox(this);
    c.reportType->setObjectName(QStringLiteral("reportTypeCombo"));
    c.reportType->addItems({tr("Plain text report"), tr("Detailed HTML report")});
    // The item order carries meaning: index 0 is plain text and index 1 is HTML, and
    // readBackMessages compares the index with 1. Inserting or swapping report types means
    // changing both places together.
    c.reportType->setCurrentIndex(stored_.detailedHtmlReport ? 1 : 0);
    c.alertsOnlyProblemDisks = createCheckBox(tr("Alert only for problematic drives"), stored_.alertsOnlyProblemDisks,
                                              "alertsOnlyProblemDisksCheck", this);
    c.trayNotifyWarnings = createCheckBox(tr("Show tray balloons for warning-level alerts"),
                                          stored_.trayNotifyWarnings, "trayNotifyWarningsCheck", this);
    c.desktopPopupWarnings = createCheckBox(tr("Show desktop popup dialogs for warning-level alerts"),
                                            stored_.desktopPopupWarnings, "desktopPopupWarningsCheck", this);
    c.soundOnCritical = createCheckBox(tr("Play system sound on critical alerts"), stored_.playSoundOnCritical,
                                       "soundOnCriticalCheck", this);
    c.soundOnWarning = createCheckBox(tr("Play system sound on warning alerts"), stored_.playSoundOnWarning,
                                      "soundOnWarningCheck", this);
    c.suppressPopupWhenFullscreen =
        createCheckBox(tr("Suppress desktop popups when another application is full screen"),
                       stored_.suppressPopupWhenFullscreen, "suppressPopupWhenFullscreenCheck", this);
    c.onDriveConnected = createCheckBox(tr("Alert when a drive is connected"), stored_.alertOnDriveConnected,
                                        "onDriveConnectedCheck", this);
    c.onDriveDisconnected = createCheckBox(tr("Alert when a drive is disconnected"),
                                           stored_.alertOnDriveDisconnected, "onDriveDisconnectedCheck", this);
    c.monitorDiskEvents = createCheckBox(tr("Monitor disk-related kernel log entries"),
                                         stored_.monitorWindowsDiskEvents, "monitorDiskEventsCheck", this);
    // The two numbers bound the poll interval, 5 to 600 seconds. The suffix is display only, since
    // readBackMessages takes the number through value().
    c.eventPollSeconds =
        createSpinBox(5, 600, stored_.windowsDiskEventPollSeconds, tr(" s"), "eventPollSecondsSpin", this);

    // An empty path is a valid choice and stands for the system sound, which the placeholder tells
    // the user. It therefore needs no error handling when the page is read back.
    c.criticalSound = createLineEdit(stored_.soundCriticalWav, "criticalSoundEdit", this);
    c.criticalSound->setPlaceholderText(tr("Optional .wav for critical alerts (empty = system sound)"));
    c.browseCriticalSound = new QPushButton(tr("Browse..."), this);
    c.browseCriticalSound->setObjectName(QStringLiteral("browseCriticalSoundButton"));
    connect(c.browseCriticalSound, &QPushButton::clicked, this, &SettingsDialog::browseCriticalAlertSound);
    c.warningSound = createLineEdit(stored_.soundWarningWav, "warningSoundEdit", this);
    c.warningSound->setPlaceholderText(tr("Optional .wav for warning alerts (empty = system sound)"));
    c.browseWarningSound = new QPushButton(tr("Browse..."), this);
    c.browseWarningSound->setObjectName(QStringLiteral("browseWarningSoundButton"));
    connect(c.browseWarningSound, &QPushButton::clicked, this, &SettingsDialog::browseWarningAlertSound);
}

// Only places what createMessagesControls built; no value is read or changed here. The form and
// the hint are appended to the layout passed in, so the call order decides the order on the page.
void SettingsDialog::layoutMessagesPage(QWidget* page, QVBoxLayout* layout)
{
    const MessagesPageControls& c = messages_;
    auto* delivery = new QFormLayout;
    delivery->addRow(c.emailEnabled);
    delivery->addRow(tr("Report type:"), c.reportType);
    // The order of this list is the order of the rows. A new check box must be added here as well
    // as in createMessagesControls and readBackMessages, otherwise it exists without being placed
    // or its state is not stored.
    for (QCheckBox* box : {c.alertsOnlyProblemDisks, c.trayNotifyWarnings, c.desktopPopupWarnings, c.soundOnCritical,
                           c.soundOnWarning, c.suppressPopupWhenFullscreen, c.onDriveConnected, c.onDriveDisconnected,
                           c.monitorDiskEvents}) {
        delivery->addRow(box);
        // The note is added inside the loop, straight after its box, so that it appears directly
        // beneath it. Adding it after the loop would put it below the disk event box, away from
        // the option it explains.
        if (box == c.suppressPopupWhenFullscreen)
            delivery->addRow(markWithoutLinuxCounterpart(
                box, tr("No counterpart on Linux: Kestrova cannot tell here whether another application is full "
                        "screen, so popups are always shown. The setting is kept as stored."),
                page));
    }
    // Follows the last box of the loop, monitorDiskEvents, so the interval sits next to the switch
    // it belongs to.
    delivery->addRow(tr("Kernel log poll interval:"), c.eventPollSeconds);
    layout->addLayout(delivery);

    // A second form keeps the sound rows in their own label column, separate from the wide check
    // box rows above.
    auto* sounds = new QFormLayout;
    sounds->addRow(tr("Critical alert sound:"), editWithButton(c.criticalSound, c.browseCriticalSound));
    sounds->addRow(tr("Warning alert sound:"), editWithButton(c.warningSound, c.browseWarningSound));
    layout->addLayout(sounds);

    layout->addWidget(createHintLabel(tr("Critical alerts always use tray notifications when tray alerts are enabled "
                                         "under Thresholds / Tray Icon."),
                                      true, page));
}

// Copies the page into the record and leaves the fields of other pages as they were, so several
// pages can fill one record in turn. Nothing is saved here and stored_ stays unchanged.
void SettingsDialog::readBackMessages(AppSettings& record) const
{
    const MessagesPageControls& c = messages_;
    // "Send e-mail alerts" travels with the e-mail account (readBackEmail).
    record.detailedHtmlReport = c.reportType->currentIndex() == 1;
    record.alertsOnlyProblemDisks = c.alertsOnlyProblemDisks->isChecked();
    record.trayNotifyWarnings = c.trayNotifyWarnings->isChecked();
    record.desktopPopupWarnings = c.desktopPopupWarnings->isChecked();
    record.playSoundOnCritical = c.soundOnCritical->isChecked();
    record.playSoundOnWarning = c.soundOnWarning->isChecked();
    // Still read back although popups are not suppressed on Linux, so that a stored true survives
    // a pass through the dialog.
    record.suppressPopupWhenFullscreen = c.suppressPopupWhenFullscreen->isChecked();
    record.alertOnDriveConnected = c.onDriveConnected->isChecked();
    record.alertOnDriveDisconnected = c.onDriveDisconnected->isChecked();
    record.monitorWindowsDiskEvents = c.monitorDiskEvents->isChecked();
    record.windowsDiskEventPollSeconds = c.eventPollSeconds->value();
    // Trimming makes a field of blanks count as empty, which selects the system sound: "  /a/b.wav
    // " becomes "/a/b.wav" and "   " becomes "".
    record.soundCriticalWav = c.criticalSound->text().trimmed();
    record.soundWarningWav = c.warningSound->text().trimmed();
}

// The picker works on the edit, not on the settings. A chosen path reaches a record only when
// readBackMessages runs, as if it had been typed.
void SettingsDialog::browseCriticalAlertSound()
{
    pickFileInto(messages_.criticalSound, tr("Select Critical Alert Sound"), tr("Wave files (*.wav);;All files (*)"),
                 this);
}

void SettingsDialog::browseWarningAlertSound()
{
    pickFileInto(messages_.warningSound, tr("Select Warning Alert Sound"), tr("Wave files (*.wav);;All files (*)"),
                 this);
}
