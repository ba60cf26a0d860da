// "Send Test Report": the plain-text test report, saved or e-mailed on demand,
// and its automatic save after the scheduled self-test.
#include "settings/settingsdialog.h"

#include "services/email/emailsenders.h"
#include "services/reports/reportfile.h"
#include "services/reports/testreport.h"
#include "settings/networkaction.h"
#include "settings/settingspagekit.h"
#include "views/prompter.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the report page and carries out its actions on the text shown in a read-only view.
// refreshTestReportText fills that view from disks_; saving writes the text as it stands, while
// e-mailing rebuilds it first. The automatic save is only configured here: three boxes and a
// folder are read back into the settings, and two of the boxes depend on the first. Controls are
// created before they are laid out or read back, and some slots test their pointers because they
// can run earlier. Sending is handed to runNetworkAction with copies of its data, and the result
// is shown in a message box.
QPushButton* createButton(const QString& text, const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

} // namespace

void SettingsDialog::createTestReportControls()
{
    TestReportPageControls& c = testReport_;
    c.report = new QPlainTextEdit(this);
    c.report->setObjectName(QStringLiteral("testReportView"));
    c.report->setReadOnly(true);
    c.report->setMinimumHeight(220);

    c.autoSave = createCheckBox(tr("Automatically save test report to folder"), stored_.autoSaveReportEnabled,
                                "autoSaveReportCheck", this);
    c.afterScheduledSelfTest = createCheckBox(tr("Save after scheduled SMART short self-test"),
                                              stored_.autoSaveReportAfterScheduledSelfTest,
                                              "autoSaveAfterSelfTestCheck", this);
    c.afterScheduledSelfTest->setToolTip(tr("After the monitored-disk SMART queue finishes (scheduled or remote Agent "
                                            "batch). Requires background detection and Integration unattended setup."));
    c.emailAfterSave = createCheckBox(tr("Email test report after automatic save (uses E-mail settings)"),
                                      stored_.autoEmailReportAfterSave, "autoEmailReportCheck", this);
    // The connection below reacts to changes only, so both dependent boxes get their first state
    // here. onAutoSaveReportToggled keeps them in step afterwards.
    c.afterScheduledSelfTest->setEnabled(stored_.autoSaveReportEnabled);
    c.emailAfterSave->setEnabled(stored_.autoSaveReportEnabled);
    connect(c.autoSave, &QCheckBox::toggled, this, &SettingsDialog::onAutoSaveReportToggled);
    // This box changes which hints are relevant, so it is connected to them directly. The e-mail
    // box has no part in the hints and needs no connection.
    connect(c.afterScheduledSelfTest, &QCheckBox::toggled, this, &SettingsDialog::refreshReadinessHints);

    c.readinessHint = createHintLabel(QString(), false, this);
    c.readinessHint->setObjectName(QStringLiteral("reportReadinessHint"));
    // Stays hidden until setReadinessHint finds the automatic save relevant.
    c.readinessHint->hide();

    c.folder = createLineEdit(stored_.autoSaveReportFolder, "reportFolderEdit", this);
    c.folder->setPlaceholderText(tr("Default: Documents/Kestrova/Reports"));
    c.browseFolder = createButton(tr("Browse…"), "browseReportFolderButton", this);
    connect(c.browseFolder, &QPushButton::clicked, this, &SettingsDialog::onBrowseTestReportFolder);
    c.update = createButton(tr("Update test report"), "updateTestReportButton", this);
    connect(c.update, &QPushButton::clicked, this, &SettingsDialog::refreshTestReportText);
    c.save = createButton(tr("Save"), "saveTestReportButton", this);
    connect(c.save, &QPushButton::clicked, this, &SettingsDialog::onSaveTestReport);
    c.email = createButton(tr("Email report"), "emailTestReportButton", this);
    connect(c.email, &QPushButton::clicked, this, &SettingsDialog::onEmailTestReport);

    // The view has text from the start, so Save works without pressing the update button first.
    refreshTestReportText();
}

void SettingsDialog::layoutTestReportPage(QWidget* page, QVBoxLayout* layout)
{
    const TestReportPageControls& c = testReport_;
    // The stretch factor gives spare height to the report, while the boxes and rows below keep
    // their natural size.
    layout->addWidget(c.report, 1);
    layout->addWidget(c.autoSave);
    layout->addWidget(c.afterScheduledSelfTest);
    layout->addWidget(c.emailAfterSave);
    layout->addWidget(c.readinessHint);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(tr("Report folder:"), page));
    folderRow->addWidget(c.folder, 1);
    folderRow->addWidget(c.browseFolder);
    layout->addLayout(folderRow);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(c.update);
    buttonRow->addWidget(c.save);
    buttonRow->addWidget(c.email);
    // Takes up the remaining width, so the three buttons stay together at the leading edge instead
    // of spreading out.
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
}

// Copies the page into the record and leaves its other fields alone. The dependent boxes are
// recorded even while disabled, so their ticks return when automatic saving is turned on again.
void SettingsDialog::readBackTestReport(AppSettings& record) const
{
    const TestReportPageControls& c = testReport_;
    record.autoSaveReportEnabled = c.autoSave->isChecked();
    record.autoSaveReportAfterScheduledSelfTest = c.afterScheduledSelfTest->isChecked();
    record.autoEmailReportAfterSave = c.emailAfterSave->isChecked();
    // Blanks around a folder name are dropped, unlike those of the startup password. An empty
    // result is recorded as it is.
    record.autoSaveReportFolder = c.folder->text().trimmed();
}

void SettingsDialog::refreshTestReportText()
{
    // An empty stamp is filled with the time now and this machine's identifier.
    if (testReport_.report)
        testReport_.report->setPlainText(buildTestReport(disks_, QString(), TestReportStamp()));
}

void SettingsDialog::onRefreshTestReport()
{
    refreshTestReportText();
}

// Writes the report the user is looking at and does not rebuild it, so the file matches the view
// even if that was filled a while ago.
void SettingsDialog::onSaveTestReport()
{
    // The local time down to the second keeps proposed names apart: a save at 09:05:07 ends in
    // _090507.txt.
    const QString proposed = QStringLiteral("tolvane_test_report_%1.txt")
                                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    const QString path = prompts::getSaveFileName(this, tr("Save Test Report"), proposed,
                                                  tr("Text files (*.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    // A text file with CR LF line ends. Success only once every byte is on disk:
    // a full disk or a failed close is a failed save, not "Report saved".
    QString text = testReport_.report->toPlainText();
    // toPlainText separates lines with a single LF, so this cannot double a CR. Two lines "a" and
    // "b" grow from three characters to four.
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    if (!writeReportFile(path, text.toUtf8(), nullptr)) {
        prompts::warning(this, tr("Save Test Report"), tr("Unable to write file."));
        return;
    }
    prompts::information(this, tr("Save Test Report"), tr("Report saved to:\n%1").arg(path));
}

void SettingsDialog::onEmailTestReport()
{
    // Done before anything is checked, so the mail describes the disks as they are now, and the
    // view shows the same text that is sent.
    refreshTestReportText();
    const AppSettings draft = settings();
    // Tested on the draft and not on stored_, so the test and the sending below use one and the
    // same set of e-mail settings.
    if (!draft.email.enabled) {
        prompts::warning(this, tr("Send Test Report"), tr("Enable and configure E-mail settings first."));
        return;
    }
    const QString text = testReport_.report ? testReport_.report->toPlainText() : QString();
    // A report of nothing but blanks counts as empty and is not sent.
    if (text.trimmed().isEmpty()) {
        prompts::warning(this, tr("Send Test Report"), tr("Test report is empty."));
        return;
    }
    // The first function does the sending and the second shows the outcome. The first captures its
    // own copies of the e-mail settings and the text, and not the dialog, so later edits on the
    // pages cannot change a message under way.
    runNetworkAction(
        this, testReport_.email,
        [email = draft.email, text] {
            ActionOutcome outcome;
            // On failure the sender's own error text travels in the outcome and becomes the
            // warning shown below.
            outcome.ok = sendTestReportEmail(email, text, &outcome.error);
            return outcome;
        },
        [this](const ActionOutcome& outcome) {
            if (outcome.ok)
                prompts::information(this, tr("Send Test Report"), tr("Test report sent by e-mail."));
            else
                prompts::warning(this, tr("Send Test Report"), outcome.error);
        });
}

void SettingsDialog::onBrowseTestReportFolder()
{
    // The dialog is given the folder now in the field, typed or stored. Cancelling returns an
    // empty string, and the field then keeps its text.
    const QString folder = prompts::getExistingDirectory(this, tr("Test report folder"), testReport_.folder->text());
    if (!folder.isEmpty())
        testReport_.folder->setText(folder);
}

// Enables or disables the two dependent boxes without touching their ticks. Code that asks whether
// reports are saved after a self-test must therefore test the automatic-save box as well.
void SettingsDialog::onAutoSaveReportToggled(bool on)
{
    if (testReport_.afterScheduledSelfTest)
        testReport_.afterScheduledSelfTest->setEnabled(on);
    if (testReport_.emailAfterSave)
        testReport_.emailAfterSave->setEnabled(on);
    // Automatic saving is half of the condition for this page's hint and can also be the only
    // timed task on, so every hint is worked out again.
    refreshReadinessHints();
}
