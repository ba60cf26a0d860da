// "Webhook": the alert webhook endpoint, its payload shape and the test post.
#include "settings/settingsdialog.h"

#include "services/webhooks/webhooksender.h"
#include "settings/networkaction.h"
#include "settings/settingspagekit.h"
#include "views/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Fills webhook_ from stored_; layoutWebhookPage(), readBackWebhook() and onTestWebhook() all rely
// on these pointers, so this has to run first.
void SettingsDialog::createWebhookControls()
{
    WebhookPageControls& c = webhook_;
    c.enabled = createCheckBox(tr("Enable webhook delivery for alerts"), stored_.webhookEnabled, "webhookEnabledCheck",
                               this);
    c.url = createLineEdit(stored_.webhookUrl, "webhookUrlEdit", this);
    c.url->setPlaceholderText(QStringLiteral("https://hooks.example.com/services/T000/B000/XXXX"));
    c.provider = new QComboBox(this);
    c.provider->setObjectName(QStringLiteral("webhookProviderCombo"));
    // Each item carries its provider value as data. The stored setting and the test sender use
    // that data, so the order of the rows can change without altering what a saved value means.
    c.provider->addItem(tr("Generic (JSON)"), int(Generic));
    c.provider->addItem(tr("Slack"), int(Slack));
    c.provider->addItem(tr("Microsoft Teams"), int(Teams));
    c.provider->addItem(tr("DingTalk"), int(DingTalk));
    c.provider->addItem(tr("Lark / Feishu"), int(Feishu));
    // Two steps guard against an odd stored value. It is first bounded to 0..4, so 9 becomes 4 and
    // -2 becomes 0; then, if no item carries the result, findData() returns -1 and qMax() selects
    // the first row.
    c.provider->setCurrentIndex(qMax(0, c.provider->findData(qBound(0, stored_.webhookProvider, 4))));
    c.botName = createLineEdit(stored_.webhookBotName, "webhookBotNameEdit", this);
    c.botName->setPlaceholderText(tr("Optional sender / bot name"));
    c.secret = createLineEdit(stored_.webhookSecret, "webhookSecretEdit", this);
    // Masks the display only; text() still returns what was typed, for saving and for the test.
    c.secret->setEchoMode(QLineEdit::Password);
    c.secret->setPlaceholderText(tr("Signing secret (DingTalk / Lark only, optional)"));
    c.sendTest = new QPushButton(tr("Send test webhook"), this);
    c.sendTest->setObjectName(QStringLiteral("testWebhookButton"));
    connect(c.sendTest, &QPushButton::clicked, this, &SettingsDialog::onTestWebhook);
    connect(c.enabled, &QCheckBox::toggled, this, &SettingsDialog::onWebhookEnabledToggled);
    // The check box got its state before the connection above, so no toggled signal has reached
    // the slot. Without this call the fields would stay enabled while the webhook is off.
    onWebhookEnabledToggled(stored_.webhookEnabled);
}

void SettingsDialog::layoutWebhookPage(QWidget* page, QVBoxLayout* layout)
{
    const WebhookPageControls& c = webhook_;
    layout->addWidget(c.enabled);
    auto* form = new QFormLayout;
    form->addRow(tr("Webhook URL:"), c.url);
    form->addRow(tr("Provider:"), c.provider);
    form->addRow(tr("Bot / sender name:"), c.botName);
    form->addRow(tr("Signing secret:"), c.secret);
    layout->addLayout(form);
    auto* testRow = new QHBoxLayout;
    testRow->addWidget(c.sendTest);
    testRow->addStretch();
    layout->addLayout(testRow);
    layout->addWidget(createHintLabel(
        tr("Delivers all alerts (notifications, tray, email run alongside). Fire-and-forget — non-2xx responses are "
           "logged but never block the main window. DingTalk / Lark require a custom-bot webhook URL; the optional "
           "signing secret is not yet enforced."),
        true, page));
}

// The values are taken even when the fields are disabled, so switching the webhook off keeps its
// URL, provider and secret. The URL is not checked here; onTestWebhook() does that for a test.
void SettingsDialog::readBackWebhook(AppSettings& record) const
{
    const WebhookPageControls& c = webhook_;
    record.webhookEnabled = c.enabled->isChecked();
    record.webhookUrl = c.url->text().trimmed();
    record.webhookProvider = c.provider->currentData().toInt();
    record.webhookBotName = c.botName->text().trimmed();
    record.webhookSecret = c.secret->text(); // as typed
}

// The enabling box itself is not in the list, as it could not be ticked again once disabled.
// Disabled fields keep their contents.
void SettingsDialog::onWebhookEnabledToggled(bool enabled)
{
    const WebhookPageControls& c = webhook_;
    const QList<QWidget*> widgets = {c.url, c.provider, c.botName, c.secret, c.sendTest};
    for (QWidget* widget : widgets)
        widget->setEnabled(enabled);
}

// Tests what the controls show now rather than stored_, so an endpoint can be tried before it is
// saved. Both checks on the URL return before anything is sent.
void SettingsDialog::onTestWebhook()
{
    const QString text = webhook_.url->text().trimmed();
    if (text.isEmpty()) {
        prompts::warning(this, tr("Test Webhook"), tr("Enter a webhook URL before sending a test."));
        return;
    }
    const QUrl url(text, QUrl::TolerantMode);
    // The scheme needs its own test: "hooks.example.com/x" parses as a valid relative URL but has
    // no scheme.
    if (!url.isValid() || url.scheme().isEmpty()) {
        prompts::warning(this, tr("Test Webhook"), tr("The webhook URL is not valid."));
        return;
    }
    WebhookSender sender;
    sender.url = url;
    sender.provider = webhook_.provider->currentData().toInt();
    sender.botName = webhook_.botName->text().trimmed();
    sender.secret = webhook_.secret->text();
    sender.enabled = true;
    // The first callable holds its own copy of sender and uses no widget, so it does not depend on
    // this slot's locals. Its outcome carries success and error text to the second callable, which
    // updates the button and tells the user.
    runNetworkAction(
        this, webhook_.sendTest,
        [sender] {
            ActionOutcome outcome;
            outcome.ok = sender.sendTest(&outcome.error);
            return outcome;
        },
        [this](const ActionOutcome& outcome) {
            webhook_.sendTest->setEnabled(webhook_.enabled->isChecked()); // as the page has it now
            if (outcome.ok)
                prompts::information(this, tr("Test Webhook"), tr("Webhook delivered successfully (HTTP 2xx)."));
            else
                prompts::warning(this, tr("Test Webhook Failed"), outcome.error);
        });
}
