// "Integration": the actions on the system (one-click set-up, the logon task and
// its XML) and the command texts copied for the user to run. The page never runs
// the copied texts.
#include "settings/settingsdialog.h"

#include "app/shell/autostart.h"
#include "app/shell/unattended.h"
#include "settings/settingspagekit.h"
#include "views/prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>

namespace {

const char kNssmServiceName[] = "Kestrova";

} // namespace

void SettingsDialog::runOneClickUnattendedSetup()
{
    const QString title = tr("Unattended monitoring");
    const QString question = tr("Register a logon Task Scheduler job and enable \"Start with Windows\" using "
                                "background monitor mode (--monitor-only)?\n\nYou may need to approve administrator "
                                "access for the task.");
    if (prompts::question(this, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    QString report;
    bool succeeded = false;
    {
        const BusyCursor busy;
        succeeded = setupUnattendedMonitoring(&report);
    }
    // Both steps always run, so the draft follows them whatever the result.
    preferences_.startWithWindows->setChecked(true);
    preferences_.monitorOnly->setChecked(true);
    refreshUnattendedStatus();
    if (succeeded)
        prompts::information(this, title, tr("Setup completed.\n\n%1").arg(report));
    else
        prompts::warning(this, title, tr("Setup partially failed.\n\n%1").arg(report));
}

void SettingsDialog::registerLogonTask()
{
    QString output;
    bool created = false;
    {
        const BusyCursor busy;
        created = createLogonTask(isTicked(preferences_.monitorOnly), &output);
    }
    if (!created) {
        prompts::warning(this, tr("Task Scheduler"), output);
        return;
    }
    refreshUnattendedStatus();
    prompts::information(this, tr("Task Scheduler"),
                         tr("Logon task registered as \"%1\".\n\n%2").arg(QLatin1String(kLogonTaskName), output));
}

void SettingsDialog::removeLogonTask()
{
    QString output;
    bool deleted = false;
    {
        const BusyCursor busy;
        deleted = deleteLogonTask(&output);
    }
    if (!deleted) {
        prompts::warning(this, tr("Task Scheduler"), output);
        return;
    }
    refreshUnattendedStatus();
    prompts::information(this, tr("Task Scheduler"), tr("Logon task removed.\n\n%1").arg(output));
}

void SettingsDialog::exportRegisteredTaskXml()
{
    const QString title = tr("Task Scheduler");
    QString xml;
    QString error;
    if (!queryLogonTaskXml(&xml, &error)) {
        prompts::warning(this, title, error);
        return;
    }
    const QString path = prompts::getSaveFileName(this, tr("Export Task XML"),
                                                  QStringLiteral("%1.xml").arg(QLatin1String(kLogonTaskName)),
                                                  tr("XML (*.xml);;All files (*.*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        prompts::warning(this, title, file.errorString());
        return;
    }
    const QByteArray bytes = xml.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        prompts::warning(this, title, file.errorString());
        return;
    }
    file.close();
    prompts::information(this, title, tr("Task XML saved to:\n%1").arg(path));
}

void SettingsDialog::copyToClipboard(const QString& text, const QString& title, const QString& message)
{
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
    prompts::information(this, title, message);
}

void SettingsDialog::copyTaskSchedulerLaunchCommand()
{
    const QString command = QStringLiteral("\"%1\" --minimized").arg(QCoreApplication::applicationFilePath());
    copyToClipboard(command, tr("Task Scheduler"), tr("Launch command copied to clipboard:\n\n%1").arg(command));
}

void SettingsDialog::copyBackgroundMonitorCommand()
{
    const QString command = logonTaskCommand(true);
    copyToClipboard(command, tr("Background Monitor"),
                    tr("Background monitor command copied (run at logon with Task Scheduler):\n\n%1\n\nKestrova stays "
                       "in the tray and keeps detecting disks; open the UI from the tray when needed.")
                        .arg(command));
}

void SettingsDialog::copySchtasksCreateCommand()
{
    const QString command = logonTaskCreateCommandText(isTicked(preferences_.monitorOnly));
    copyToClipboard(command, tr("Task Scheduler"),
                    tr("schtasks command copied (run in an elevated Command Prompt if registration fails):\n\n%1")
                        .arg(command));
}

void SettingsDialog::copySchtasksQueryXmlCommand()
{
    const QString command = QStringLiteral("schtasks /Query /TN \"%1\" /XML").arg(QLatin1String(kLogonTaskName));
    copyToClipboard(command, tr("Task Scheduler"), tr("Query XML command copied:\n\n%1").arg(command));
}

void SettingsDialog::copyScCreateCommand()
{
    copyToClipboard(scServiceScript(), tr("Windows Service"), tr("KestrovaService install commands copied to clipboard."));
}

void SettingsDialog::copyNssmInstallScript()
{
    const QString script = nssmServiceScript(isTicked(preferences_.monitorOnly));
    copyToClipboard(script, tr("Windows Service (NSSM)"),
                    tr("Install script copied. Run in an elevated Command Prompt after installing NSSM "
                       "(https://nssm.cc/download).\n\n%1")
                        .arg(script));
}

void SettingsDialog::copyNssmRemoveScript()
{
    const QString script = QStringLiteral("nssm stop %1\r\nnssm remove %1 confirm").arg(QLatin1String(kNssmServiceName));
    copyToClipboard(script, tr("Windows Service (NSSM)"), tr("Remove script copied:\n\n%1").arg(script));
}
