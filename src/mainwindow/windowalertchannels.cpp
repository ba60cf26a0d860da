/*
 * Passes alerts on to the history, the tray, sounds, boxes, mail, webhooks, programs, power
 * actions and backups. The window and the tray icon are held through guarded pointers that become
 * null when the objects are destroyed, so each use tests them or passes them on as they are. Free
 * functions build the box requests without showing them, and one carries out the power action and
 * reports its failure.
 */
#include "mainwindow/windowalertchannels.h"

#include "app/history/historydatabase.h"
#include "app/settings/appsettings.h"
#include "app/shell/integration.h"
#include "mainwindow/alertboxes.h"
#include "platform/system/systemports.h"
#include "services/alerts/alerttypes.h"
#include "services/backup/backupjobs.h"
#include "services/common/backgroundcall.h"
#include "services/email/alertemail.h"
#include "services/webhooks/webhooksender.h"
#include "views/prompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QWidget>

namespace {
// The main window's translation context for the texts built here.
class KestrovaText {
    Q_DECLARE_TR_FUNCTIONS(Kestrova)
};
} // namespace

// The settings are kept by reference and the boxes as a plain pointer, so both must outlive this
// object; the boxes may be null.
WindowAlertChannels::WindowAlertChannels(QWidget* window, QSystemTrayIcon* trayIcon, const AppSettings& settings,
                                         AlertBoxes* boxes)
    : m_window(window), m_trayIcon(trayIcon), m_settings(settings), m_boxes(boxes)
{
}

void WindowAlertChannels::storeAlerts(const QList<AlertRecord>& records)
{
    HistoryDatabase& database = HistoryDatabase::instance();
    // The batch needs a name: a temporary would be destroyed before the loop, while this one lasts
    // until the last insert is done.
    const HistoryDatabase::WriteBatch batch(database);
    for (const AlertRecord& record : records)
        database.insertAlert(record);
}

void WindowAlertChannels::showTrayBalloon(const AlertRecord& record, bool critical)
{
    if (m_trayIcon)
        prompts::trayMessage(m_trayIcon, KestrovaText::tr("Kestrova Alert"), record.message,
                             critical ? QSystemTrayIcon::Critical : QSystemTrayIcon::Warning, 8000);
}

void WindowAlertChannels::playSound(bool critical, const QString& file)
{
    platform::AlertSound* sound = platform::systemPorts().sound.get();
    // A missing sound port and a failed playback both end in Qt's beep. A file that fails does not
    // fall back to the system sound.
    const bool played = sound && (file.isEmpty() ? sound->playSystemSound(critical) : sound->playFile(file));
    if (!played)
        QApplication::beep();
}

// One box per disk and alert type: a repeat updates the box still open.
void WindowAlertChannels::showPopup(const AlertRecord& record, bool critical)
{
    // The line break in the key keeps its two parts apart, so "ab" with "c" differs from "a" with
    // "bc". A window that no longer exists counts as hidden, and the box then stays on top.
    if (m_boxes)
        m_boxes->show(m_window, record.diskKey + QLatin1Char('\n') + record.alertType,
                      alertPopupRequest(record, critical, !m_window || !m_window->isVisible()));
}

void WindowAlertChannels::sendEmail(const AlertRecord& record)
{
    startAlertEmail(record, m_settings.email);
}

void WindowAlertChannels::postWebhook(const AlertRecord& record)
{
    // When these settings yield no sender, the alert is passed over without a message.
    if (const auto sender = WebhookSender::forAlerts(m_settings))
        sender->sendAlert(record, QString());
}

// The program gets its arguments as a list: no shell ever reads the alert's text.
void WindowAlertChannels::startExternalProgram(const QString& program, const QStringList& arguments)
{
    // Detached, the program is not waited for and can outlive this process.
    QProcess::startDetached(program, arguments, QString());
}

void WindowAlertChannels::runPowerAction(int action)
{
    // The action is started at once; powerActionQuestion() is not consulted on this path.
    runCriticalPowerAction(m_window, m_boxes, action);
}

// Copying, the upload and the archive e-mail run off the window's thread.
void WindowAlertChannels::runPanicBackup()
{
    // This object may be gone before the backup ends, so neither lambda captures it: the job takes
    // its own copy of the settings, and the reply a guarded pointer to the tray icon. The
    // application object serves as context instead of the window.
    runInBackground(
        QCoreApplication::instance(), [settings = m_settings] { return runMailedBackup(BackupKind::Panic, settings); },
        [trayIcon = m_trayIcon](const MailedBackup& run) {
            // An empty folder ends the reply before the mail error is looked at, with no log line
            // and no balloon. With a folder, a mail failure is only logged and the balloon still
            // appears.
            if (run.folder.isEmpty())
                return;
            if (!run.mailError.isEmpty())
                qWarning("Backup e-mail failed: %s", qUtf8Printable(run.mailError));
            if (trayIcon)
                prompts::trayMessage(trayIcon, KestrovaText::tr("Kestrova Panic Backup"),
                                     KestrovaText::tr("Copied to %1").arg(run.folder), QSystemTrayIcon::Warning, 10000);
        });
}

MessageBoxRequest alertPopupRequest(const AlertRecord& record, bool critical, bool stayOnTop)
{
    MessageBoxRequest request;
    request.icon = critical ? QMessageBox::Critical : QMessageBox::Warning;
    request.title = KestrovaText::tr("Kestrova Alert");
    request.text = record.message;
    request.buttons = QMessageBox::Ok;
    request.stayOnTop = stayOnTop;
    return request;
}

MessageBoxRequest powerActionQuestion()
{
    MessageBoxRequest request;
    request.icon = QMessageBox::Question;
    request.title = KestrovaText::tr("Critical Alert");
    request.text = KestrovaText::tr("A critical disk alert was detected. Proceed with the configured power action now?");
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    // With No as the default, pressing Enter does not agree to the action.
    request.defaultButton = QMessageBox::No;
    return request;
}

void runCriticalPowerAction(QWidget* window, AlertBoxes* boxes, int action)
{
    QString error;
    if (performPowerAction(action, &error))
        return;
    // The error text is used only after a failure. The box has a fixed key because the failure
    // belongs to no disk or alert type.
    qWarning("Power action failed: %s", qUtf8Printable(error));
    if (boxes)
        boxes->showWarning(window, QStringLiteral("power-action"), KestrovaText::tr("Power Action"), error);
}
