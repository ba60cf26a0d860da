// "Update": the update check, the panic backup and the scheduled backup project.
// The configuration and project files are handled in settingsdialogbackupfiles.cpp.
#include "settings/settingsdialog.h"

#include "services/common/threadrelease.h"
#include "services/update/updatecheckworker.h"
#include "settings/settingspagekit.h"
#include "views/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

namespace {

// One path per line; blank lines are dropped, the paths keep their blanks.
QStringList pathLines(const QPlainTextEdit* edit)
{
    // Only lines of zero length are skipped, so "/a\n\n /b" gives "/a" and " /b".
    return edit->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Sets no connection and keeps no pointer: the caller connects the click and decides whether the
// button is stored. The parent owns it.
QPushButton* createButton(const QString& text, const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

} // namespace

// Fills update_ with controls that show the values of stored_. It has to run before
// layoutUpdatePage(), which places these pointers, and before readBackUpdate(), which reads them.
// The dialog is the first parent of each control; adding one to a group box's layout later moves
// it under that box.
void SettingsDialog::createUpdateControls()
{
    UpdatePageControls& c = update_;
    const AppSettings& s = stored_;
    c.checkOnStartup =
        createCheckBox(tr("Check for new version on startup"), s.checkUpdatesOnStartup, "checkOnStartupCheck", this);
    // The label has to exist before the refresh call below. onUpdateCheckFinished() makes the same
    // call after it has stamped a new time.
    lastUpdateCheckLabel_ = new QLabel(this);
    lastUpdateCheckLabel_->setObjectName(QStringLiteral("lastUpdateCheckLabel"));
    refreshLastUpdateCheckLabel();
    c.checkNow = createButton(tr("Check for new version now"), "checkForUpdatesButton", this);
    // If a check is already running when the controls are built, the button starts disabled, and
    // onUpdateCheckFinished() enables it.
    c.checkNow->setEnabled(!updateCheckInProgress_);
    connect(c.checkNow, &QPushButton::clicked, this, &SettingsDialog::onCheckForUpdatesNow);

    c.panicEnabled = createCheckBox(tr("Panic backup on critical alert"), s.panicBackupEnabled,
                                    "panicBackupCheck", this);
    c.panicPaths = createLineListEdit(s.panicBackupPaths, tr("One folder path per line to copy on critical alert"),
                                      "panicPathsEdit", this);
    c.panicDestination = createLineEdit(s.panicBackupDestination, "panicDestinationEdit", this);
    c.ftpEnabled = createCheckBox(tr("Upload panic backup to FTP"), s.ftpEnabled, "ftpEnabledCheck", this);
    c.ftpHost = createLineEdit(s.ftpHost, "ftpHostEdit", this);

    c.scheduledEnabled = createCheckBox(tr("Enable scheduled backup project"), s.scheduledBackupEnabled,
                                        "scheduledBackupCheck", this);
    c.scheduledEnabled->setToolTip(tr("Copies configured folders on schedule after background detection. Requires "
                                      "unattended monitoring (Integration): start at login in monitor-only mode, or the "
                                      "Kestrova systemd service."));
    // createCheckBox() has already set the stored state, so this connection sees only later
    // toggles. Building the page therefore does not call the slot while c.readinessHint, created
    // further down, is still missing.
    connect(c.scheduledEnabled, &QCheckBox::toggled, this, &SettingsDialog::refreshReadinessHints);
    c.scheduledPaths = createLineListEdit(s.scheduledBackupPaths,
                                          tr("One folder or file path per line (copied on schedule)"),
                                          "scheduledPathsEdit", this);
    c.scheduledDestination = createLineEdit(s.scheduledBackupDestination, "scheduledDestinationEdit", this);
    // A stored hour outside 0 to 23 is clamped by the spin box, and the clamped value is what
    // readBackUpdate() returns: 30 is shown and read back as 23.
    c.scheduledHour = createSpinBox(0, 23, s.scheduledBackupHour, QString(), "scheduledHourSpin", this);
    // The upper limit of 168 h is seven days; 0 is accepted as well.
    c.scheduledMinIntervalHours = createSpinBox(0, 168, s.scheduledBackupMinIntervalHours, tr(" h"),
                                                "scheduledMinIntervalSpin", this);
    // createWeekdayCombo() takes no object name, so it is set here. A stored day it does not know
    // is shown as "Every day" and read back as -1.
    c.scheduledDayOfWeek = createWeekdayCombo(s.scheduledBackupDayOfWeek, this);
    c.scheduledDayOfWeek->setObjectName(QStringLiteral("scheduledDayCombo"));
    c.onlyOnProblemDisks = createCheckBox(tr("Run scheduled backup only when a monitored disk has warnings"),
                                          s.scheduledBackupOnlyOnProblemDisks, "onlyOnProblemDisksCheck", this);
    c.uploadFtp = createCheckBox(tr("Upload scheduled backup to FTP (uses FTP host above)"),
                                 s.scheduledBackupUploadFtp, "scheduledUploadFtpCheck", this);
    c.archiveAfterCopy = createCheckBox(tr("Create ZIP archive after panic / scheduled folder backup"),
                                        s.archiveAfterCopy, "archiveAfterCopyCheck", this);
    c.archiveCommand = createLineEdit(s.archiveCommand, "archiveCommandEdit", this);
    c.archiveCommand->setPlaceholderText(
        tr("Optional: custom shell command with {dest} and {archive} (default: built-in ZIP)"));
    c.emailAttachment = createCheckBox(tr("E-mail backup ZIP to configured SMTP recipient"),
                                       s.backupEmailAttachmentEnabled, "emailAttachmentCheck", this);
    c.emailAttachmentMaxMb =
        createSpinBox(1, 512, s.backupEmailAttachmentMaxMb, tr(" MB"), "emailAttachmentMaxSpin", this);
    // Starts empty and hidden. A hidden widget takes no room in its layout, so the page shows no
    // gap at its end until the hint is shown.
    c.readinessHint = createHintLabel(QString(), false, this);
    c.readinessHint->setObjectName(QStringLiteral("backupReadinessHint"));
    c.readinessHint->hide();
}

// Places the controls from createUpdateControls() in titled groups, in the order the user reads
// them. The buttons created here are not kept in update_, because no other method here changes or
// reads them; their clicks go straight to the dialog's slots.
void SettingsDialog::layoutUpdatePage(QWidget* page, QVBoxLayout* layout)
{
    const UpdatePageControls& c = update_;

    QVBoxLayout* updatesLayout = addGroupBox(layout, tr("Software updates"), page);
    updatesLayout->addWidget(c.checkOnStartup);
    updatesLayout->addWidget(new QLabel(tr("Last check date:"), page));
    updatesLayout->addWidget(lastUpdateCheckLabel_);
    // The alignment keeps the button at its preferred width; without it the vertical layout would
    // stretch it across the whole group.
    updatesLayout->addWidget(c.checkNow, 0, Qt::AlignLeft);

    // Builds one titled group with two buttons side by side. The trailing stretch takes the spare
    // width, so both buttons stay at the left at their own size. The groups appear on the page in
    // the order of the calls.
    const auto buttonGroup = [page, layout](const QString& title, QPushButton* first, QPushButton* second) {
        auto* group = new QGroupBox(title, page);
        auto* row = new QHBoxLayout(group);
        row->addWidget(first);
        row->addWidget(second);
        row->addStretch();
        layout->addWidget(group);
    };
    auto* backup = createButton(tr("Backup configuration"), "backupConfigurationButton", page);
    auto* restore = createButton(tr("Restore configuration"), "restoreConfigurationButton", page);
    connect(backup, &QPushButton::clicked, this, &SettingsDialog::onBackupConfiguration);
    connect(restore, &QPushButton::clicked, this, &SettingsDialog::onRestoreConfiguration);
    buttonGroup(tr("Backup / restore current configuration"), backup, restore);
    auto* exportEbk = createButton(tr("Export .ebk project"), "exportEbkButton", page);
    auto* importEbk = createButton(tr("Import .ebk project"), "importEbkButton", page);
    connect(exportEbk, &QPushButton::clicked, this, &SettingsDialog::onExportEbkProject);
    connect(importEbk, &QPushButton::clicked, this, &SettingsDialog::onImportEbkProject);
    buttonGroup(tr("Emergency backup project (.ebk)"), exportEbk, importEbk);

    QVBoxLayout* panicLayout = addGroupBox(layout, tr("Panic backup paths"), page);
    panicLayout->addWidget(c.panicEnabled);
    panicLayout->addWidget(c.panicPaths);
    panicLayout->addWidget(new QLabel(tr("Destination folder (optional):"), page));
    panicLayout->addWidget(c.panicDestination);
    panicLayout->addWidget(c.ftpEnabled);
    panicLayout->addWidget(new QLabel(tr("FTP host:"), page));
    panicLayout->addWidget(c.ftpHost);

    QVBoxLayout* scheduledLayout = addGroupBox(layout, tr("Scheduled backup project"), page);
    scheduledLayout->addWidget(c.scheduledEnabled);
    scheduledLayout->addWidget(c.scheduledPaths);
    scheduledLayout->addWidget(new QLabel(tr("Destination folder (optional):"), page));
    scheduledLayout->addWidget(c.scheduledDestination);
    // Created without a parent: addLayout() below hands the row to scheduledLayout, which then
    // owns it. The labels made with page as their parent end up under the group box in the same
    // way.
    auto* timing = new QHBoxLayout;
    timing->addWidget(new QLabel(tr("Run at hour (0–23):"), page));
    timing->addWidget(c.scheduledHour);
    timing->addWidget(new QLabel(tr("Min interval:"), page));
    timing->addWidget(c.scheduledMinIntervalHours);
    timing->addStretch();
    scheduledLayout->addLayout(timing);
    scheduledLayout->addWidget(new QLabel(tr("Run on weekday:"), page));
    scheduledLayout->addWidget(c.scheduledDayOfWeek, 0, Qt::AlignLeft);
    scheduledLayout->addWidget(c.onlyOnProblemDisks);
    scheduledLayout->addWidget(c.uploadFtp);
    scheduledLayout->addWidget(c.archiveAfterCopy);
    scheduledLayout->addWidget(c.archiveCommand);
    scheduledLayout->addWidget(c.emailAttachment);
    // Same pattern as the timing row: the stretch keeps the label and its field together at the
    // left, and addLayout() passes on the ownership.
    auto* attachment = new QHBoxLayout;
    attachment->addWidget(new QLabel(tr("Max attachment size:"), page));
    attachment->addWidget(c.emailAttachmentMaxMb);
    attachment->addStretch();
    scheduledLayout->addLayout(attachment);
    auto* runNow = createButton(tr("Run scheduled backup now"), "runScheduledBackupButton", page);
    connect(runNow, &QPushButton::clicked, this, &SettingsDialog::onRunScheduledBackupNow);
    scheduledLayout->addWidget(runNow, 0, Qt::AlignLeft);
    scheduledLayout->addWidget(createHintLabel(tr("Requires background detection. Runs once per scheduled hour when "
                                                  "Kestrova is running (the main window may be closed)."),
                                               true, page));
    scheduledLayout->addWidget(c.readinessHint);
}

// Copies the page's state into record and touches only the fields this page edits, so values set
// by other pages stay as they are. Single-line texts are trimmed; the path lists go through
// pathLines(), which does not trim. The controls must have been created, as no pointer is checked.
void SettingsDialog::readBackUpdate(AppSettings& record) const
{
    const UpdatePageControls& c = update_;
    record.checkUpdatesOnStartup = c.checkOnStartup->isChecked();
    record.panicBackupEnabled = c.panicEnabled->isChecked();
    record.panicBackupPaths = pathLines(c.panicPaths);
    record.panicBackupDestination = c.panicDestination->text().trimmed();
    record.ftpEnabled = c.ftpEnabled->isChecked();
    record.ftpHost = c.ftpHost->text().trimmed();
    record.scheduledBackupEnabled = c.scheduledEnabled->isChecked();
    record.scheduledBackupPaths = pathLines(c.scheduledPaths);
    record.scheduledBackupDestination = c.scheduledDestination->text().trimmed();
    record.scheduledBackupHour = c.scheduledHour->value();
    record.scheduledBackupMinIntervalHours = c.scheduledMinIntervalHours->value();
    // The item's data is stored, not its row: "Monday" is row 1 but carries 0, and "Every day" is
    // row 0 but carries -1. Using currentIndex() here would shift each day by one.
    record.scheduledBackupDayOfWeek = c.scheduledDayOfWeek->currentData().toInt();
    record.scheduledBackupOnlyOnProblemDisks = c.onlyOnProblemDisks->isChecked();
    record.scheduledBackupUploadFtp = c.uploadFtp->isChecked();
    record.archiveAfterCopy = c.archiveAfterCopy->isChecked();
    record.archiveCommand = c.archiveCommand->text().trimmed();
    record.backupEmailAttachmentEnabled = c.emailAttachment->isChecked();
    record.backupEmailAttachmentMaxMb = c.emailAttachmentMaxMb->value();
}

// Runs the check in a thread of its own so that the dialog stays responsive. The thread's start
// triggers the worker, the worker's checkFinished signal leads to onUpdateCheckFinished(), and
// that slot ends the thread and clears the members set here.
void SettingsDialog::onCheckForUpdatesNow()
{
    // Both conditions are reset in onUpdateCheckFinished(). The pointer is tested too, so that a
    // thread still held by the dialog is never overwritten by a new one.
    if (updateCheckInProgress_ || updateThread_)
        return; // one check at a time
    updateCheckInProgress_ = true;
    update_.checkNow->setEnabled(false);

    updateThread_ = new QThread(this);
    // The worker gets no parent, because Qt refuses to move an object that has one to another
    // thread. Its deletion is arranged by the finished connection below instead.
    updateWorker_ = new UpdateCheckWorker;
    updateWorker_->moveToThread(updateThread_);
    // Read here on the GUI thread and copied into the lambda, so the worker's thread uses its own
    // string.
    const QString version = QCoreApplication::applicationVersion();
    // The lambda captures this local pointer rather than the dialog, so it does not read the
    // member updateWorker_ from the other thread.
    UpdateCheckWorker* worker = updateWorker_;
    // With worker as the context object the lambda runs in the thread the worker lives in, so the
    // check itself does not block the GUI.
    connect(updateThread_, &QThread::started, worker, [worker, version] { worker->checkForUpdates(version); });
    // The dialog lives in the GUI thread, so the result arrives there as a queued call and the
    // slot may use widgets and prompts.
    connect(worker, &UpdateCheckWorker::checkFinished, this, &SettingsDialog::onUpdateCheckFinished);
    // Deferred deletions requested when finished is emitted are still carried out for objects of
    // the ending thread, so the worker is destroyed although its event loop has stopped.
    connect(updateThread_, &QThread::finished, worker, &QObject::deleteLater);
    connect(updateThread_, &QThread::finished, updateThread_, &QObject::deleteLater);
    updateThread_->start(QThread::InheritPriority);
}

// Ends one check: it frees the button, lets the thread go, stamps the time and only then reports.
// As the prompts come last, the members and the date label are already up to date while a message
// is open.
void SettingsDialog::onUpdateCheckFinished(UpdateCheckResult result)
{
    updateCheckInProgress_ = false;
    update_.checkNow->setEnabled(true);
    if (updateThread_) {
        // Both delete themselves once the thread has finished.
        quitAndReleaseThread(updateThread_, 3000);
        // The finished connections delete both objects, so the pointers must not be kept. A null
        // updateThread_ is also what lets the next check past the guard in onCheckForUpdatesNow().
        updateThread_ = nullptr;
        updateWorker_ = nullptr;
    }
    // Failures are stamped too: the user did check.
    lastUpdateCheck_ = QDateTime::currentDateTime();
    refreshLastUpdateCheckLabel();

    // Failure is tested first, so updateAvailable and the version texts are used only for a check
    // that succeeded.
    if (!result.ok)
        prompts::warning(this, tr("Update Check"), tr("Unable to check for updates.\n%1").arg(result.error));
    else if (result.updateAvailable)
        prompts::information(this, tr("Update Available"),
                             tr("A newer version is available: %1\nRelease notes: %2")
                                 .arg(result.latestVersion, result.releaseNotes));
    else
        prompts::information(this, tr("Update Check"), tr("Tolvane %1 is up to date.").arg(result.currentVersion));
}
