#pragma once

#include "services/monitoring/alertdispatch.h"

#include <QPointer>

class QSystemTrayIcon;
class QWidget;
struct AppSettings;

// The alert channels as the main window serves them: the history database, the tray
// balloon, sounds, the modal boxes (through the prompter), the alert e-mail on the
// global thread pool, the webhook, the external program, the power action and the
// panic backup. Built for one dispatch call; everything it reads is looked up at the
// moment a channel is served.
class WindowAlertChannels : public AlertChannels {
public:
    WindowAlertChannels(QWidget* window, QSystemTrayIcon* trayIcon, const AppSettings& settings);

    void storeAlerts(const QList<AlertRecord>& records) override;
    void showTrayBalloon(const AlertRecord& record, bool critical) override;
    void playSound(bool critical, const QString& file) override;
    void showPopup(const AlertRecord& record, bool critical) override;
    void sendEmail(const AlertRecord& record) override;
    void postWebhook(const AlertRecord& record) override;
    void startExternalProgram(const QString& program, const QStringList& arguments) override;
    bool confirmPowerAction() override;
    bool performPowerAction(int action, QString* error) override;
    void showPowerActionFailure(const QString& error) override;
    void runPanicBackup() override;

private:
    QPointer<QWidget> m_window;
    QPointer<QSystemTrayIcon> m_trayIcon;
    const AppSettings& m_settings;
};
