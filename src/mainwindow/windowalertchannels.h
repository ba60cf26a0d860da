#pragma once

#include "services/monitoring/alertdispatch.h"

#include "views/prompter.h"

#include <QPointer>

class AlertBoxes;
class QSystemTrayIcon;
class QWidget;
struct AppSettings;

// The alert channels as the main window serves them: the history database, the tray
// balloon, sounds, the alert boxes (non-modal, through the prompter), the alert e-mail
// on the global thread pool, the webhook, the external program, the power action and
// the panic backup. Built for one dispatch call; everything it reads is looked up at
// the moment a channel is served. Without boxes (nobody can see them) the pop-ups
// are left out and a failed power action is only logged.
class WindowAlertChannels : public AlertChannels {
public:
    WindowAlertChannels(QWidget* window, QSystemTrayIcon* trayIcon, const AppSettings& settings, AlertBoxes* boxes);

    void storeAlerts(const QList<AlertRecord>& records) override;
    void showTrayBalloon(const AlertRecord& record, bool critical) override;
    void playSound(bool critical, const QString& file) override;
    void showPopup(const AlertRecord& record, bool critical) override;
    void sendEmail(const AlertRecord& record) override;
    void postWebhook(const AlertRecord& record) override;
    void startExternalProgram(const QString& program, const QStringList& arguments) override;
    void runPowerAction(int action) override;
    void runPanicBackup() override;

private:
    QPointer<QWidget> m_window;
    QPointer<QSystemTrayIcon> m_trayIcon;
    const AppSettings& m_settings;
    AlertBoxes* m_boxes;
};

// The alert box of a record ("Kestrova Alert"); on top when the window is hidden.
MessageBoxRequest alertPopupRequest(const AlertRecord& record, bool critical, bool stayOnTop);

// The power question ("Critical Alert"), as the prompter's box that does not wait.
MessageBoxRequest powerActionQuestion();

// Carries out a power action; a failure goes to a "Power Action" box (when there are
// boxes) and to the log.
void runCriticalPowerAction(QWidget* window, AlertBoxes* boxes, int action);
