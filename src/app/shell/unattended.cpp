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
            parts << QStringLiteral("登录时启动 (--monitor-only)");
        if (status.serviceInstalled)
            parts << QStringLiteral("systemd 服务 (--service)");
        return QStringLiteral("就绪：%1。计划自测、定时邮件与备份在 Kestrova 监控进程运行时会执行。").arg(parts.join(QStringLiteral(" + ")));
    }
    parts << (status.taskRegistered ? QStringLiteral("计划任务未使用 --monitor-only") : QStringLiteral("未注册登录计划任务"));
    parts << (status.runEntryPresent ? QStringLiteral("启动项未使用 --monitor-only") : QStringLiteral("未启用登录时启动"));
    parts << QStringLiteral("未安装 Kestrova 的 systemd 服务 (--service)");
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
    lines << (runOk ? UnattendedMonitoring::tr("启动项：已启用登录自启动项 %1 (--monitor-only)").arg(QLatin1String(kRunValueName))
                    : UnattendedMonitoring::tr("启动项：失败 — %1").arg(error));
    if (report)
        *report = lines.join(QLatin1Char('\n'));
    return taskOk && runOk;
}

namespace {

const char kServiceUnit[] = "/etc/systemd/system/Kestrova.service";

// A systemd ExecStart word: in double quotes, with the characters systemd treats
// specially inside them escaped, so any program path stays one word.
QString systemdQuoted(QString word)
{
    word.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    word.replace(QLatin1Char('%'), QStringLiteral("%%")).replace(QLatin1Char('$'), QStringLiteral("$$"));
    word.replace(QLatin1Char('\n'), QStringLiteral("\\n")); // nor can a line break end the unit's here-document
    return QLatin1Char('"') + word + QLatin1Char('"');
}

} // namespace

QString serviceInstallScript()
{
    return serviceInstallScriptFor(programFilePath());
}

QString serviceInstallScriptFor(const QString& programPath)
{
    const QStringList lines = {
        QStringLiteral("sudo tee %1 >/dev/null <<'EOF'").arg(QLatin1String(kServiceUnit)),
        QStringLiteral("[Unit]"),
        QStringLiteral("Description=Kestrova background monitor"),
        QStringLiteral(""),
        QStringLiteral("[Service]"),
        QStringLiteral("ExecStart=%1 --service").arg(systemdQuoted(programPath)),
        QStringLiteral("Restart=on-failure"),
        QStringLiteral(""),
        QStringLiteral("[Install]"),
        QStringLiteral("WantedBy=multi-user.target"),
        QStringLiteral("EOF"),
        QStringLiteral("sudo systemctl daemon-reload"),
        QStringLiteral("sudo systemctl enable --now Kestrova.service"),
    };
    return lines.join(QLatin1Char('\n'));
}

QString serviceRemoveScript()
{
    const QStringList lines = {
        QStringLiteral("sudo systemctl disable --now Kestrova.service"),
        QStringLiteral("sudo rm %1").arg(QLatin1String(kServiceUnit)),
        QStringLiteral("sudo systemctl daemon-reload"),
    };
    return lines.join(QLatin1Char('\n'));
}

QString unattendedStatusDisplayText(const UnattendedStatus& status)
{
    QStringList parts;
    if (status.isReady()) {
        if (status.taskRegistered && status.taskMonitorOnly)
            parts << UnattendedMonitoring::tr("logon task (--monitor-only)");
        if (status.runEntryPresent && status.runEntryMonitorOnly)
            parts << UnattendedMonitoring::tr("start at login (--monitor-only)");
        if (status.serviceInstalled)
            parts << UnattendedMonitoring::tr("systemd service (--service)");
        return UnattendedMonitoring::tr("Ready: %1. Scheduled self-tests, status e-mails and backups run while the Kestrova monitor "
                     "process is running.")
            .arg(parts.join(QStringLiteral(" + ")));
    }
    parts << (status.taskRegistered ? UnattendedMonitoring::tr("logon task without --monitor-only") : UnattendedMonitoring::tr("no logon task registered"));
    parts << (status.runEntryPresent ? UnattendedMonitoring::tr("startup entry without --monitor-only") : UnattendedMonitoring::tr("start at login off"));
    parts << UnattendedMonitoring::tr("no Kestrova systemd service (--service) installed");
    return UnattendedMonitoring::tr("Not ready: %1. Use \"One-click setup\" below.").arg(parts.join(UnattendedMonitoring::tr("; ")));
}

QString serviceModeHint()
{
    // Shown on the Integration page: in the user's language.
    return QCoreApplication::translate(
        "UnattendedMonitoring",
        "Started with --service, Kestrova keeps a --monitor-only monitor running without a window and restarts it "
        "when it ends. As a systemd system service it runs as root, which SMART data needs, but it shows no tray icon "
        "or boxes. For tray monitoring in your own session, prefer \"Start at login\" or the logon task.");
}
