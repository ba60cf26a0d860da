// Screens of the settings dialog: each page at the dialog's opening size and at its
// smallest size.
#include "screens/screenregistry.h"

#include "settings/settingsdialog.h"
#include "views/widgetprompter.h"

#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

namespace {

// A configuration worth looking at: the e-mail and webhook channels in use.
AppSettings shownSettings()
{
    AppSettings settings;
    settings.email.enabled = true;
    settings.email.senderName = QStringLiteral("Kestrova");
    settings.email.smtpHost = QStringLiteral("smtp.example.com");
    settings.email.recipient = QStringLiteral("ops@example.com");
    settings.email.username = QStringLiteral("monitor");
    settings.webhookEnabled = true;
    settings.webhookUrl = QStringLiteral("https://hooks.slack.com/services/T000/B000/XXXX");
    settings.webhookProvider = 1;
    settings.autoSaveReportEnabled = true;
    return settings;
}

struct Page {
    int row;
    const char* name;
};

const Page kPages[] = {{0, "drives"},   {1, "preferences"}, {2, "thresholds"}, {3, "alerts"},
                       {4, "messages"}, {5, "email"},       {6, "webhook"},    {7, "update"},
                       {8, "advanced"}, {9, "disk-control"}, {10, "hot-keys"}, {11, "operations"},
                       {12, "integration"}, {13, "test-report"}};

// Long pages are also shown scrolled: to a quarter, half, three quarters and the end.
const Page kLongPages[] = {{7, "update"}, {12, "integration"}};
const int kScrollQuarters[] = {1, 2, 3, 4};

const bool registered = [] {
    for (const Page& page : kPages) {
        const int row = page.row;
        const auto build = [row](const screens::ScreenContext& c) -> std::unique_ptr<QWidget> {
            auto dialog = std::make_unique<SettingsDialog>(shownSettings(), c.disks);
            dialog->findChild<QListWidget*>(QStringLiteral("settingsNavigation"))->setCurrentRow(row);
            return dialog;
        };
        const QString name = QStringLiteral("settings-%1-%2").arg(row, 2, 10, QLatin1Char('0')).arg(page.name);
        screens::registry().push_back({name, QSize(760, 540), build});
        screens::registry().push_back({name + QStringLiteral("-min"), QSize(680, 480), build});
    }
    for (const Page& page : kLongPages) {
        for (const int quarter : kScrollQuarters) {
            const int row = page.row;
            const auto build = [row, quarter](const screens::ScreenContext& c) -> std::unique_ptr<QWidget> {
                auto dialog = std::make_unique<SettingsDialog>(shownSettings(), c.disks);
                dialog->findChild<QListWidget*>(QStringLiteral("settingsNavigation"))->setCurrentRow(row);
                auto* area = qobject_cast<QScrollArea*>(
                    dialog->findChild<QStackedWidget*>(QStringLiteral("settingsPages"))->widget(row));
                // Once shown and laid out, the scroll range is known.
                QTimer::singleShot(50, area, [area, quarter] {
                    QScrollBar* bar = area->verticalScrollBar();
                    bar->setValue(bar->maximum() * quarter / 4);
                });
                return dialog;
            };
            screens::registry().push_back(
                {QStringLiteral("settings-%1-%2-scrolled-%3").arg(row, 2, 10, QLatin1Char('0')).arg(page.name).arg(quarter),
                 QSize(760, 540), build});
        }
    }
    return true;
}();

} // namespace

// The webhook test's failure box when the endpoint answers with an error page in its
// reason phrase: the page's markup shows as the characters it is.
KESTROVA_SCREEN("settings-webhook-test-failed", QSize(), [](const screens::ScreenContext&) {
    MessageBoxRequest request;
    request.icon = QMessageBox::Warning;
    request.title = QCoreApplication::translate("SettingsDialog", "Test Webhook Failed");
    request.text = QStringLiteral("HTTP 500 — Error transferring https://hooks.example.org/services/T000?token=*** - "
                                  "server replied: <h2>Webhook expired</h2><a href='https://hooks.example.org/renew'>"
                                  "Click here</a>");
    return buildMessageBox(nullptr, request);
});
