// "Advanced Options": detection frequency, clock sync, portable data folder and the
// scheduled SMART self-test.
#include "settings/settingsdialog.h"

#include "settings/settingspagekit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

// Builds the page's widgets from stored_ and parks them on the dialog; layoutAdvancedPage() places
// them later and readBackAdvanced() reads them. Signals are connected after the initial values are
// set, so building the page does not run the change handlers.
void SettingsDialog::createAdvancedControls()
{
    AdvancedPageControls& c = advanced_;
    const AppSettings& s = stored_;
    c.monitorEnabled = createCheckBox(tr("Enable periodic disk scan"), s.monitorEnabled, "monitorEnabledCheck", this);
    c.monitorEnabled->setToolTip(tr("Periodic background disk scans trigger scheduled status e-mails, backups, SMART "
                                    "self-tests, and auto-saved test reports. Requires unattended monitoring "
                                    "(Integration) when the main window is closed."));
    c.interval = new QSlider(Qt::Horizontal, this);
    c.interval->setObjectName(QStringLiteral("detectionIntervalSlider"));
    // The range has to come before the value. A new QSlider spans 0 to 99 and setValue() clamps,
    // so a stored 120 would end up as 99 if the two calls were swapped. With this order a stored 0
    // is shown as 1.
    c.interval->setRange(1, 120);
    c.interval->setValue(s.intervalMinutes);
    // The greyed-out slider keeps its value: the hidden spin box is what is read back.
    c.interval->setEnabled(s.monitorEnabled);
    // Created without text. Since the slider's signal is connected after its value was set, the
    // starting value does not reach the label through that connection.
    detectionIntervalLabel_ = new QLabel(this);
    detectionIntervalLabel_->setObjectName(QStringLiteral("detectionIntervalLabel"));
    connect(c.interval, &QSlider::valueChanged, this, &SettingsDialog::onDetectionIntervalSliderChanged);
    connect(c.monitorEnabled, &QCheckBox::toggled, this, &SettingsDialog::onMonitorEnabledToggled);

    c.ntpSync = createCheckBox(tr("Synchronize clock via NTP on startup"), s.ntpSyncOnStartup, "ntpSyncCheck", this);
    c.ntpServer = createLineEdit(s.ntpServer, "ntpServerEdit", this);
    c.portableDataFolder = createLineEdit(s.portableDataFolder, "portableDataFolderEdit", this);
    c.portableDataFolder->setPlaceholderText(tr("Leave empty for default user settings location"));

    c.scheduledSelfTest = createCheckBox(tr("Run scheduled SMART self-test (hour below)"), s.scheduledSelfTestEnabled,
                                         "scheduledSelfTestCheck", this);
    c.scheduledSelfTest->setToolTip(tr("Queues SMART self-tests on monitored disks once per day at the chosen hour. "
                                       "Requires root (or CAP_SYS_RAWIO) and an active Kestrova process (tray/monitor-only "
                                       "counts)."));
    c.extendedSelfTest = createCheckBox(tr("Use extended self-test (takes hours per disk)"),
                                        s.scheduledSelfTestExtended, "extendedSelfTestCheck", this);
    c.extendedSelfTest->setToolTip(tr("Extended tests take much longer than short tests and increase drive activity. "
                                      "Use for periodic deep checks, not daily on large fleets."));
    // refreshReadinessHints() takes no argument, so Qt drops the checked state; the hints have to
    // look at the controls themselves. The method is virtual, and a connection through a member
    // pointer still reaches an override.
    connect(c.scheduledSelfTest, &QCheckBox::toggled, this, &SettingsDialog::refreshReadinessHints);
    connect(c.extendedSelfTest, &QCheckBox::toggled, this, &SettingsDialog::refreshReadinessHints);
    // Hours of the 24-hour clock, 0 being midnight. The spin box clamps, so a stored 24 would be
    // shown, and later read back, as 23.
    c.selfTestHour = createSpinBox(0, 23, s.scheduledSelfTestHour, QString(), "selfTestHourSpin", this);
    c.selfTestDayOfWeek = createWeekdayCombo(s.scheduledSelfTestDayOfWeek, this);
    c.selfTestDayOfWeek->setObjectName(QStringLiteral("selfTestDayCombo"));

    // Starts blank and hidden. A hidden widget takes no room in a box layout, so the page can add
    // it unconditionally and it appears in place once shown.
    c.detectionOffHint = createHintLabel(QString(), false, this);
    c.detectionOffHint->setObjectName(QStringLiteral("detectionOffHint"));
    c.detectionOffHint->hide();
}

// Needs the pointers filled by createAdvancedControls(). The page argument is unused because Qt
// reparents the controls to whichever widget owns the layout.
void SettingsDialog::layoutAdvancedPage(QWidget*, QVBoxLayout* layout)
{
    const AdvancedPageControls& c = advanced_;
    auto* form = new QFormLayout;
    form->addRow(c.monitorEnabled);
    auto* frequency = new QHBoxLayout;
    // The stretch factor of 1 gives the spare width to the slider, while the label beside it keeps
    // its natural size.
    frequency->addWidget(c.interval, 1);
    frequency->addWidget(detectionIntervalLabel_);
    form->addRow(tr("Detection frequency:"), frequency);
    form->addRow(c.ntpSync);
    form->addRow(tr("NTP server:"), c.ntpServer);
    form->addRow(tr("Portable data folder:"), c.portableDataFolder);
    form->addRow(c.scheduledSelfTest);
    form->addRow(c.extendedSelfTest);
    form->addRow(tr("Self-test hour (0-23):"), c.selfTestHour);
    form->addRow(tr("Self-test weekday:"), c.selfTestDayOfWeek);
    layout->addLayout(form);
    layout->addWidget(c.detectionOffHint);
}

// Copies the controls into the record and leaves its other fields as passed in. intervalMinutes is
// left out on purpose, because its value comes from intervalSpin_ and not from this page's slider.
// The pointers are not checked, so the controls must exist.
void SettingsDialog::readBackAdvanced(AppSettings& record) const
{
    const AdvancedPageControls& c = advanced_;
    record.monitorEnabled = c.monitorEnabled->isChecked();
    record.ntpSyncOnStartup = c.ntpSync->isChecked();
    // Surrounding blanks are dropped here and for the folder below, so an entry of spaces alone is
    // stored as empty, which for the folder means the default location.
    record.ntpServer = c.ntpServer->text().trimmed();
    record.portableDataFolder = c.portableDataFolder->text().trimmed();
    record.scheduledSelfTestEnabled = c.scheduledSelfTest->isChecked();
    record.scheduledSelfTestExtended = c.extendedSelfTest->isChecked();
    record.scheduledSelfTestHour = c.selfTestHour->value();
    // The stored number is the item's data, not its position in the list, so reordering the
    // weekdays would not change its meaning. With no current item it becomes 0.
    record.scheduledSelfTestDayOfWeek = c.selfTestDayOfWeek->currentData().toInt();
}

// Slot of the periodic scan box. It greys the slider without touching its value, then refreshes
// the hints, since the scheduled features depend on the scan.
void SettingsDialog::onMonitorEnabledToggled(bool enabled)
{
    advanced_.interval->setEnabled(enabled);
    refreshReadinessHints();
}
