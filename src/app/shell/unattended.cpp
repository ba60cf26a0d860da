#include "app/shell/unattended.h"

#include "app/shell/autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

class UnattendedMonitoring {
    Q_DECLARE_TR_FUNCTIONS(UnattendedMonitoring)
};

} // namespace

UnattendedStatus queryUnattendedStatus()
{
    UnattendedStatus status;
    status.taskRegistered = logonTaskExists();
    if (status.taskRegistered)
        status.taskMonitorOnly = queryLogonTaskCommandLine().contains(QLatin1String("--monitor-only"), Qt::CaseInsensitive);
    status.runEntryPresent = isStartupEntryPresent();
    status.runEntryMonitorOnly = startupEntryUsesMonitorOnly();
    status.serviceInstalled = isServiceInstalled(QStringLiteral("KestrovaService")) || isServiceInstalled(QStringLiteral("Kestrova"));
    return status;
}

QString unattendedStatusText(const UnattendedStatus& status)
{
    QStringList parts;
    if (status.isReady()) {
        if (status.taskRegistered && status.taskMonitorOnly)
            parts << QStringLiteral("登录计划任务 (--monitor-only)");
        if (status.runEntryPresent && status.runEntryMonitorOnly)
            parts << QStringLiteral("随 Windows 启动 (--monitor-only)");
        if (status.serviceInstalled)
            parts << QStringLiteral("Windows 服务");
        return QStringLiteral("就绪：%1。计划自测、定时邮件与备份在 Kestrova 监控进程运行时会执行。").arg(parts.join(QStringLiteral(" + ")));
    }
    parts << (status.taskRegistered ? QStringLiteral("计划任务未使用 --monitor-only") : QStringLiteral("未注册登录计划任务"));
    parts << (status.runEntryPresent ? QStringLiteral("启动项未使用 --monitor-only") : QStringLiteral("未启用随 Windows 启动"));
    parts << QStringLiteral("未安装 KestrovaService / NSSM 服务");
    return QStringLiteral("未就绪：%1。建议点击下方「一键配置无人值守」。").arg(parts.join(QStringLiteral("；")));
}

bool setupUnattendedMonitoring(QString* report)
{
    QStringList lines;
    QString output;
    const bool taskOk = createLogonTask(true, &output);
    // The report is written in Chinese; the English catalogue gives it to English users.
    lines << (taskOk ? UnattendedMonitoring::tr("计划任务：已注册 %1 (--monitor-only)").arg(QLatin1String(kLogonTaskName))
                     : UnattendedMonitoring::tr("计划任务：失败 — %1").arg(output));
    QString error;
    const bool runOk = setStartupEntry(true, true, &error);
    lines << (runOk ? UnattendedMonitoring::tr("启动项：已启用 HKCU Run\\Tolvane (--monitor-only)")
                    : UnattendedMonitoring::tr("启动项：失败 — %1").arg(error));
    if (report)
        *report = lines.join(QLatin1Char('\n'));
    return taskOk && runOk;
}

QString nssmServiceScript(bool monitorOnly)
{
    const QString program = programFilePath();
    const QString folder = QDir::toNativeSeparators(QFileInfo(QDir::fromNativeSeparators(program)).absolutePath());
    const QString name = QStringLiteral("Kestrova");
    const QStringList lines = {
        QStringLiteral("nssm install %1 \"%2\" %3").arg(name, program, monitorOnly ? QStringLiteral("--monitor-only") : QStringLiteral("--minimized")),
        QStringLiteral("nssm set %1 AppDirectory \"%2\"").arg(name, folder),
        QStringLiteral("nssm set %1 Start SERVICE_AUTO_START").arg(name),
        QStringLiteral("nssm set %1 AppExit Default Restart").arg(name),
        QStringLiteral("nssm start %1").arg(name),
    };
    return lines.join(QStringLiteral("\r\n"));
}

QString scServiceScript()
{
    const QString program = programFilePath();
    const QString folder = QDir::toNativeSeparators(QFileInfo(QDir::fromNativeSeparators(program)).absolutePath());
    const QStringList lines = {
        QStringLiteral("sc create KestrovaService binPath= \"%1\\KestrovaService.exe\" start= auto").arg(folder),
        QStringLiteral("sc description KestrovaService \"Kestrova background monitor (Orq Service-mode analogue)\""),
        QStringLiteral("sc start KestrovaService"),
    };
    return lines.join(QStringLiteral("\r\n"));
}

QString unattendedStatusDisplayText(const UnattendedStatus& status)
{
    QStringList parts;
    if (status.isReady()) {
        if (status.taskRegistered && status.taskMonitorOnly)
            parts << UnattendedMonitoring::tr("logon task (--monitor-only)");
        if (status.runEntryPresent && status.runEntryMonitorOnly)
            parts << UnattendedMonitoring::tr("start with Windows (--monitor-only)");
        if (status.serviceInstalled)
            parts << UnattendedMonitoring::tr("Windows service");
        return UnattendedMonitoring::tr("Ready: %1. Scheduled self-tests, status e-mails and backups run while the Kestrova monitor "
                     "process is running.")
            .arg(parts.join(QStringLiteral(" + ")));
    }
    parts << (status.taskRegistered ? UnattendedMonitoring::tr("logon task without --monitor-only") : UnattendedMonitoring::tr("no logon task registered"));
    parts << (status.runEntryPresent ? UnattendedMonitoring::tr("startup entry without --monitor-only") : UnattendedMonitoring::tr("start with Windows off"));
    parts << UnattendedMonitoring::tr("KestrovaService / NSSM service not installed");
    return UnattendedMonitoring::tr("Not ready: %1. Use \"One-click setup\" below.").arg(parts.join(UnattendedMonitoring::tr("; ")));
}

QString serviceModeHint()
{
    // Shown on the Integration page: in the user's language.
    return QCoreApplication::translate(
        "UnattendedMonitoring",
        "Kestrova is a GUI program, not a native Windows service binary. NSSM (Non-Sucking Service Manager) can wrap "
        "the executable for boot-time start, but the tray UI may not appear in Session 0. For interactive tray "
        "monitoring, prefer \"Start with Windows\" or Task Scheduler.");
}
