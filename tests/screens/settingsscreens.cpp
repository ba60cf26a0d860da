// Screens of the settings dialog: each page at the dialog's opening size and at its
// smallest size.
#include "screens/screenregistry.h"

#include "settings/settingsdialog.h"

#include <QListWidget>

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
                       {4, "messages"}, {5, "email"},       {6, "webhook"},    {13, "test-report"}};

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
    return true;
}();

} // namespace
