// "Hard Disk Control": which drives are monitored, the tray tooltip, the drive icons
// (no counterpart on Linux), spin-down and acoustic management, and "Spin down
// eligible HDDs now".
#include "settings/settingsdialog.h"

#include "app/control/spindownsettings.h"
#include "app/shell/admincheck.h"
#include "settings/settingspagekit.h"
#include "views/prompter.h"

#include <QCheckBox>
#include <QLabel>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Builds each control with its stored value already in it. The page can then be read back without
// a visit from the user and returns what was stored, as long as the numbers lie within the ranges
// given here.
void SettingsDialog::createDiskControlControls()
{
    DiskControlPageControls& c = diskControl_;
    const AppSettings& s = stored_;
    c.usbDrives = createCheckBox(tr("Detect and monitor USB / removable drives"), s.usbDrives, "usbDrivesCheck", this);
    c.raidDrives =
        createCheckBox(tr("Detect and monitor RAID / virtual RAID volumes"), s.raidDrives, "raidDrivesCheck", this);
    c.tooltipStatus = createCheckBox(tr("Show health and temperature in tray icon tooltip"),
                                     s.showDiskStatusInTooltip, "tooltipStatusCheck", this);
    c.explorerIcons = createCheckBox(tr("Show drive health status icons in the file manager"), s.driveHealthIcons,
                                     "explorerIconsCheck", this);
    c.spinDownAfterDetection = createCheckBox(tr("Spin down monitored HDDs after each background detection pass"),
                                              s.spinDownAfterBackgroundDetection, "spinDownAfterDetectionCheck", this);
    c.spinDownSkipUsb = createCheckBox(tr("Do not spin down USB / removable HDDs"), s.spinDownSkipUsbDrives,
                                       "spinDownSkipUsbCheck", this);
    // A spin box cannot hold a value outside its range, so the read-back yields 0 to 1440 minutes;
    // the upper end is 24 × 60, one full day.
    c.spinDownIdleMinutes = createSpinBox(0, 1440, s.spinDownIdleMinutes, tr(" min"), "spinDownIdleSpin", this);
    c.acousticEnabled = createCheckBox(tr("Enable acoustic management (ATA hard disks)"), s.acousticEnabled,
                                       "acousticEnabledCheck", this);
    // The range is that of one unsigned byte, and the caption in layoutDiskControlPage() repeats
    // it as text. Change both together.
    c.acousticLevel = createSpinBox(0, 255, s.acousticLevel, QString(), "acousticLevelSpin", this);
    c.spinDownNow = new QPushButton(tr("Spin down eligible HDDs now"), this);
    c.spinDownNow->setObjectName(QStringLiteral("spinDownNowButton"));
    connect(c.spinDownNow, &QPushButton::clicked, this, &SettingsDialog::onSpinDownNow);
}

// Places the controls that createDiskControlControls() has put into diskControl_, so it has to run
// after it. The order of the calls is the order on the page.
void SettingsDialog::layoutDiskControlPage(QWidget* page, QVBoxLayout* layout)
{
    const DiskControlPageControls& c = diskControl_;
    layout->addWidget(c.usbDrives);
    layout->addWidget(c.raidDrives);
    layout->addWidget(c.tooltipStatus);
    layout->addWidget(c.explorerIcons);
    // The returned widget explains the check box above it, so the two additions have to stay next
    // to each other.
    layout->addWidget(markWithoutLinuxCounterpart(
        c.explorerIcons, tr("No counterpart on Linux: its file managers show no per-drive icons. The setting is kept as "
                            "stored."),
        page));
    layout->addWidget(c.spinDownAfterDetection);
    layout->addWidget(c.spinDownSkipUsb);
    addLabelledRow(layout, tr("Spin down if idle for:"), c.spinDownIdleMinutes);
    layout->addWidget(c.acousticEnabled);
    addLabelledRow(layout, tr("Acoustic level (0-255):"), c.acousticLevel);
    // Without the alignment the button would stretch over the full width of the page.
    layout->addWidget(c.spinDownNow, 0, Qt::AlignLeft);
    layout->addWidget(createHintLabel(tr("Sends ATA STANDBY IMMEDIATE to internal SATA HDDs after scheduled "
                                         "background scans (not manual refresh). Requires root (or CAP_SYS_RAWIO). SSD "
                                         "and NVMe drives are skipped. Use with care on multi-user systems."),
                                      true, page));
}

// Copies the page into the record as it stands now, saved or not. Fields that belong to other
// pages are left as the caller passed them.
void SettingsDialog::readBackDiskControl(AppSettings& record) const
{
    const DiskControlPageControls& c = diskControl_;
    record.usbDrives = c.usbDrives->isChecked();
    record.raidDrives = c.raidDrives->isChecked();
    record.showDiskStatusInTooltip = c.tooltipStatus->isChecked();
    // A check box reports its state even when it is disabled, so the value loaded from the
    // settings goes back unchanged.
    record.driveHealthIcons = c.explorerIcons->isChecked();
    record.spinDownAfterBackgroundDetection = c.spinDownAfterDetection->isChecked();
    record.spinDownSkipUsbDrives = c.spinDownSkipUsb->isChecked();
    record.spinDownIdleMinutes = c.spinDownIdleMinutes->value();
    record.acousticEnabled = c.acousticEnabled->isChecked();
    record.acousticLevel = c.acousticLevel->value();
}

// Spins down the dialog's disks at once instead of waiting for a background pass, then reports the
// outcome as one text.
void SettingsDialog::onSpinDownNow()
{
    const QString title = tr("Hard Disk Control");
    // Checked before anything else, so without the needed rights no drive is addressed and the
    // user gets the reason instead of a summary.
    if (!AdminCheck::isRunningAsAdmin()) {
        prompts::warning(this, title, AdminCheck::requirementMessage());
        return;
    }
    // The draft's "Do not spin down USB / removable HDDs" applies, saved or not.
    const AppSettings draft = settings();
    // Declared outside the inner block because the message box needs it after the busy cursor is
    // gone.
    QString summary;
    {
        // The block ends this object's life before the message box opens; otherwise the busy
        // cursor would still be in force while the user has to click.
        const BusyCursor busy;
        // A direct call: the dialog does not go on until it returns.
        spinDownDisks(disks_, draft, &summary);
    }
    prompts::information(this, title, summary);
}
