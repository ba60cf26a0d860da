// "E-mail Configuration": the SMTP account, the scheduled status report, the test
// e-mail and "Send status report now".
#include "settings/settingsdialog.h"

#include "services/alerts/statusreportdisks.h"
#include "services/email/emailsenders.h"
#include "services/email/emailtemplatebuilder.h"
#include "services/email/smtpclient.h"
#include "settings/networkaction.h"
#include "settings/settingspagekit.h"
#include "views/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Builds the account and report controls from the stored settings. The messages page's controls
// have to exist already, because the last two calls use its check boxes and its report type list
// directly.
void SettingsDialog::createEmailControls()
{
    EmailPageControls& c = email_;
    const EmailSettings& stored = stored_.email;
    c.scheduledStatusReport = createCheckBox(tr("Send scheduled status report after each background detection"),
                                             stored_.scheduledStatusReport, "scheduledStatusReportCheck", this);
    c.scheduledStatusReport->setToolTip(tr("Requires SMTP configured below, and background monitoring enabled. Runs "
                                           "after each background detection when unattended monitoring is ready "
                                           "(Integration)."));
    // Connected after the stored value is in place, so loading the page does not call the refresh
    // through this signal.
    connect(c.scheduledStatusReport, &QCheckBox::toggled, this, &SettingsDialog::refreshReadinessHints);
    // The upper end of 168 hours is 7 × 24, one week.
    c.minIntervalHours =
        createSpinBox(0, 168, stored_.scheduledStatusMinIntervalHours, tr(" h"), "statusMinIntervalSpin", this);
    c.minIntervalHours->setToolTip(tr("0 = send after every background detection (at the detection frequency set under "
                                      "Advanced Options). Otherwise at least this many hours between status e-mails."));
    c.sendStatusReportNow = new QPushButton(tr("Send status report now"), this);
    c.sendStatusReportNow->setObjectName(QStringLiteral("sendStatusReportNowButton"));
    connect(c.sendStatusReportNow, &QPushButton::clicked, this, &SettingsDialog::sendStatusReportNow);
    c.readinessHint = createHintLabel(QString(), false, this);
    c.readinessHint->setObjectName(QStringLiteral("emailReadinessHint"));
    // An empty label would otherwise leave a gap in the layout.
    c.readinessHint->hide();

    c.senderName = createLineEdit(stored.senderName, "senderNameEdit", this);
    c.senderEmail = createLineEdit(stored.senderEmail, "senderEmailEdit", this);
    c.smtpHost = createLineEdit(stored.smtpHost, "smtpHostEdit", this);
    // A stored port below 1 counts as not set and becomes 587, the usual port for mail submission.
    // Without the test, a stored 0 would be raised to the box's minimum of 1. A stored 25 stays
    // 25.
    c.smtpPort = createSpinBox(1, 65535, stored.smtpPort < 1 ? 587 : stored.smtpPort, QString(), "smtpPortSpin", this);
    c.testEmail = new QPushButton(tr("E-mail test"), this);
    c.testEmail->setObjectName(QStringLiteral("testEmailButton"));
    connect(c.testEmail, &QPushButton::clicked, this, &SettingsDialog::onSendTestEmail);
    c.recipient = createLineEdit(stored.recipient, "recipientEdit", this);
    c.cc = createLineEdit(stored.cc, "ccEdit", this);
    c.bcc = createLineEdit(stored.bcc, "bccEdit", this);
    c.username = createLineEdit(stored.username, "smtpUsernameEdit", this);
    c.password = createLineEdit(stored.password, "smtpPasswordEdit", this);
    // Affects the display alone; text() still returns the real characters.
    c.password->setEchoMode(QLineEdit::Password);
    c.useSsl = createCheckBox(tr("Use SSL"), stored.useSsl, "useSslCheck", this);
    c.useTls = createCheckBox(tr("Use TLS (STARTTLS)"), stored.useTls, "useTlsCheck", this);

    // "Send e-mail alerts" (Message Settings) greys the account out while it is off.
    setEmailWidgetsEnabled(stored.enabled);
    // The call above sets the starting state and this connection follows later changes. Both are
    // needed, since toggled is not raised for a value that was set before connecting.
    connect(messages_.emailEnabled, &QCheckBox::toggled, this, &SettingsDialog::onEmailEnabledToggled);
}

// Puts the report controls on top and the account form below. It creates further labels and boxes,
// which need no pointer in email_ because nothing reads them later.
void SettingsDialog::layoutEmailPage(QWidget* page, QVBoxLayout* layout)
{
    const EmailPageControls& c = email_;
    layout->addWidget(c.scheduledStatusReport);
    addLabelledRow(layout, tr("Minimum interval between status e-mails:"), c.minIntervalHours);
    layout->addWidget(c.sendStatusReportNow, 0, Qt::AlignLeft);
    layout->addWidget(createHintLabel(tr("Scheduled reports run after background detection. Report type is set under "
                                         "Message Settings. Monitored drives only; optional \"problematic drives\" "
                                         "filter applies."),
                                      true, page));
    layout->addWidget(c.readinessHint);

    auto* form = new QFormLayout;
    form->addRow(tr("Sender name:"), c.senderName);
    form->addRow(tr("Sender e-mail:"), c.senderEmail);
    auto* serverRow = new QHBoxLayout;
    // The stretch factor lets the host name take the spare width, while the port and the test
    // button keep their own size.
    serverRow->addWidget(c.smtpHost, 1);
    serverRow->addWidget(new QLabel(tr("Port:"), page));
    serverRow->addWidget(c.smtpPort);
    serverRow->addWidget(c.testEmail);
    form->addRow(tr("SMTP server:"), serverRow);
    form->addRow(tr("Recipient e-mail:"), c.recipient);
    form->addRow(tr("CC:"), c.cc);
    form->addRow(tr("BCC:"), c.bcc);

    // Added to the form without a caption, so the box spans both of its columns.
    auto* authentication = new QGroupBox(tr("Authentication (leave blank if not required)"), page);
    auto* authForm = new QFormLayout(authentication);
    authForm->addRow(tr("Username:"), c.username);
    authForm->addRow(tr("Password:"), c.password);
    auto* encryption = new QHBoxLayout;
    encryption->addWidget(c.useSsl);
    encryption->addWidget(c.useTls);
    encryption->addStretch(1);
    authForm->addRow(encryption);
    form->addRow(authentication);
    layout->addLayout(form);
}

// Builds the account from what is on screen, saved or not. The read-back and the test e-mail both
// use it, so a test runs with the same host, login and encryption that a save would store.
EmailSettings SettingsDialog::emailSettings() const
{
    const EmailPageControls& c = email_;
    EmailSettings account;
    account.enabled = messages_.emailEnabled->isChecked();
    // Trimmed because blanks around a pasted name or address are not part of it: "
    // mail.example.org " is read as "mail.example.org". The host, user name and recipient fields
    // follow the same rule.
    account.senderName = c.senderName->text().trimmed();
    account.senderEmail = c.senderEmail->text().trimmed();
    account.smtpHost = c.smtpHost->text().trimmed();
    account.smtpPort = c.smtpPort->value();
    account.username = c.username->text().trimmed();
    account.password = c.password->text(); // as typed: blanks belong to the password
    account.recipient = c.recipient->text().trimmed();
    account.cc = c.cc->text().trimmed();
    account.bcc = c.bcc->text().trimmed();
    account.useSsl = c.useSsl->isChecked();
    account.useTls = c.useTls->isChecked();
    return account;
}

// Replaces the record's account as a whole and then sets the two report fields, which lie in the
// record itself and not in its e-mail part.
void SettingsDialog::readBackEmail(AppSettings& record) const
{
    record.email = emailSettings();
    record.scheduledStatusReport = email_.scheduledStatusReport->isChecked();
    record.scheduledStatusMinIntervalHours = email_.minIntervalHours->value();
}

// Greys out the account, the test button and two controls of the messages page. The scheduled
// report check box, its interval and "Send status report now" are left out and stay usable.
// Disabled fields keep their text, so switching e-mail off loses no account data on the next save.
void SettingsDialog::setEmailWidgetsEnabled(bool enabled)
{
    const EmailPageControls& c = email_;
    const QList<QWidget*> widgets = {messages_.reportType, messages_.alertsOnlyProblemDisks,
                                     c.senderName, c.senderEmail, c.smtpHost, c.smtpPort, c.username, c.password,
                                     c.recipient, c.cc, c.bcc, c.useSsl, c.useTls, c.testEmail};
    for (QWidget* widget : widgets)
        widget->setEnabled(enabled);
}

void SettingsDialog::onEmailEnabledToggled(bool enabled)
{
    setEmailWidgetsEnabled(enabled);
}

// Sends one test message with the account as typed, so the user can try it before saving.
void SettingsDialog::onSendTestEmail()
{
    EmailSettings account = emailSettings();
    // Changes this copy alone, so the test does not depend on the alert switch and the page and
    // the stored settings keep their state.
    account.enabled = true;
    const EmailBody body = EmailTemplateBuilder::buildTestEmail();
    // The first function does the sending and works on copies of the account and the body,
    // touching no widget. The second one gets its outcome and may use the dialog.
    runNetworkAction(
        this, email_.testEmail,
        [account, body] {
            ActionOutcome outcome;
            outcome.ok = sendSmtpMail(account, QStringLiteral("[Kestrova] Test Email"), body.plainText, body.html, {},
                                      &outcome.error);
            return outcome;
        },
        [this](const ActionOutcome& outcome) {
            // The alert switch may have been toggled while the message was under way. Taking its
            // current state keeps the test button from ending up enabled on a page where e-mail is
            // off.
            setEmailWidgetsEnabled(messages_.emailEnabled->isChecked()); // as the page has it now
            if (outcome.ok)
                prompts::information(this, tr("Test Email"), tr("Test email sent successfully."));
            else
                prompts::warning(this, tr("Test Email Failed"), outcome.error);
        });
}

// Sends the report for the dialog's disks right away, using the draft settings. Both early returns
// come before any network work and tell the user why nothing was sent.
void SettingsDialog::sendStatusReportNow()
{
    const AppSettings draft = settings();
    // Needed here because this button stays enabled while e-mail is off, unlike the test button.
    // The test e-mail sets the flag itself; this report respects it.
    if (!draft.email.enabled) {
        prompts::warning(this, tr("E-mail Disabled"), tr("Enable e-mail alerts and configure SMTP settings first."));
        return;
    }
    // Narrows the dialog's disks by the draft settings, so an unsaved change of the problem disk
    // filter already counts.
    const QList<DiskInfo> disks = selectStatusReportDisks(disks_, draft);
    // An empty list ends the action only when the filter is on, where it means there is nothing to
    // report. With the filter off, even an empty list goes on to the sender.
    if (draft.alertsOnlyProblemDisks && disks.isEmpty()) {
        prompts::information(this, tr("Status Report"), tr("No problematic monitored drives to include in the report."));
        return;
    }
    // The report is sent as if the scan had just run: the dialog's disks are the last scan's.
    const QDateTime scannedAt = QDateTime::currentDateTime();
    // The sending function receives copies of the account, the disks, the detail flag and the
    // time. Changes made on the pages while it runs do not alter the report.
    runNetworkAction(
        this, email_.sendStatusReportNow,
        [email = draft.email, disks, detailed = draft.detailedHtmlReport, scannedAt] {
            ActionOutcome outcome;
            // The result tells success from failure, and the error text goes into the same outcome
            // for the message box below.
            outcome.ok = sendScheduledStatusReportEmail(email, disks, detailed, scannedAt, &outcome.error);
            return outcome;
        },
        [this](const ActionOutcome& outcome) {
            if (outcome.ok)
                prompts::information(this, tr("Status Report"), tr("Status report e-mail sent."));
            else
                prompts::warning(this, tr("Status Report Failed"), outcome.error);
        });
}
