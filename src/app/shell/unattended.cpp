/*
 * Tells whether monitoring starts without a person, sets up the start at login, and composes the
 * shell scripts that install or remove the systemd unit. queryUnattendedStatus collects the facts
 * once, and two functions put the same status into words, one in fixed Chinese and one in the
 * user's language; their branches mirror each other, so a new case belongs in both.
 * setupUnattendedMonitoring writes the autostart entry itself, while the service scripts are only
 * returned as text.
 */
#include "app/shell/unattended.h"

#include "app/shell/autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// Exists to give tr() its translation context. The catalogue is keyed by this class name, so
// renaming it would lose the existing translations.
class UnattendedMonitoring {
    Q_DECLARE_TR_FUNCTIONS(UnattendedMonitoring)
};

} // namespace

UnattendedStatus queryUnattendedStatus()
{
    UnattendedStatus status;
    status.taskRegistered = logonTaskExists();
    // Asked only when the task exists. startsMonitorOnly reads the flag only together with
    // taskRegistered, so it does not matter otherwise.
    if (status.taskRegistered)
        status.taskMonitorOnly = queryLogonTaskCommandLine().contains(QLatin1String("--monitor-only"), Qt::CaseInsensitive);
    status.runEntryPresent = isStartupEntryPresent();
    status.runEntryMonitorOnly = startupEntryUsesMonitorOnly();
    // Either unit name counts as installed; the install script below creates the second one.
    status.serviceInstalled = isServiceInstalled(QStringLiteral("KestrovaService")) || isServiceInstalled(QStringLiteral("Kestrova"));
    return status;
}

namespace {

// The logon task and "Start at login" are one autostart entry here: it is in place
// when either says so, and in monitor-only form when one that is present says so.
bool startsAtLogin(const UnattendedStatus& status)
{
    return status.taskRegistered || status.runEntryPresent;
}

// Each flag counts only with its own entry: a monitor-only flag whose entry is absent is ignored,
// while one present monitor-only entry is enough even if the other lacks the switch.
bool startsMonitorOnly(const UnattendedStatus& status)
{
    return (status.taskRegistered && status.taskMonitorOnly) || (status.runEntryPresent && status.runEntryMonitorOnly);
}

} // namespace

QString unattendedStatusText(const UnattendedStatus& status)
{
    QStringList parts;
    // A ready status can name both ways, joined by " + ".
    if (status.isReady()) {
        if (startsMonitorOnly(status))
            parts << QStringLiteral("登录时启动 (--monitor-only)");
        if (status.serviceInstalled)
            parts << QStringLiteral("systemd 服务 (--service)");
        return QStringLiteral("就绪：%1。计划自测、定时邮件与备份在 Kestrova 监控进程运行时会执行。").arg(parts.join(QStringLiteral(" + ")));
    }
    parts << (startsAtLogin(status) ? QStringLiteral("登录时启动未使用 --monitor-only") : QStringLiteral("未启用登录时启动"));
    // Added without a check, so this relies on isReady() being true whenever a service is
    // installed.
    parts << QStringLiteral("未安装 Kestrova 的 systemd 服务 (--service)");
    return QStringLiteral("未就绪：%1。请使用“集成”页面上的「一键配置」。").arg(parts.join(QStringLiteral("；")));
}

// Touches only the login start, not the service. The report is written on success and on failure
// alike, and may be null when the caller needs just the result.
bool setupUnattendedMonitoring(QString* report)
{
    QString error;
    const bool written = setStartupEntry(true, true, &error);
    // The report is written in Chinese; the English catalogue gives it to English users.
    const QString line = written ? UnattendedMonitoring::tr("登录时启动：已写入自启动项 %1 (--monitor-only)").arg(autostartEntryPath())
                                 : UnattendedMonitoring::tr("登录时启动：失败 — %1").arg(error);
    if (report)
        *report = line;
    return written;
}

namespace {

// The systemctl lines in both scripts spell the unit name out themselves, so a change here must be
// made there too.
const char kServiceUnit[] = "/etc/systemd/system/Kestrova.service";

// A systemd ExecStart word: in double quotes, with the characters systemd treats
// specially inside them escaped, so any program path stays one word.
QString systemdQuoted(QString word)
{
    // Backslashes are doubled first; done later, this would also double those added for quotes and
    // line breaks, and a quote in the path would end the word early. For example, /opt/a"b becomes
    // "/opt/a\"b", and /opt/50%/$x becomes "/opt/50%%/$$x".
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
    // The quotes around EOF keep the shell from expanding the body, so systemd receives the
    // escaped path exactly as built. The closing EOF must stand alone and unindented on its line.
    // The reload precedes enable so that systemd knows the new file.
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
    // The service is stopped and disabled while its unit file still exists; the reload after the
    // removal makes systemd forget it.
    const QStringList lines = {
        QStringLiteral("sudo systemctl disable --now Kestrova.service"),
        QStringLiteral("sudo rm %1").arg(QLatin1String(kServiceUnit)),
        QStringLiteral("sudo systemctl daemon-reload"),
    };
    return lines.join(QLatin1Char('\n'));
}

QString unattendedStatusDisplayText(const UnattendedStatus& status)
{
    // Same cases as unattendedStatusText. Translations must keep the %1, which is filled in after
    // the lookup.
    QStringList parts;
    if (status.isReady()) {
        if (startsMonitorOnly(status))
            parts << UnattendedMonitoring::tr("start at login (--monitor-only)");
        if (status.serviceInstalled)
            parts << UnattendedMonitoring::tr("systemd service (--service)");
        return UnattendedMonitoring::tr("Ready: %1. Scheduled self-tests, status e-mails and backups run while the Kestrova monitor "
                     "process is running.")
            .arg(parts.join(QStringLiteral(" + ")));
    }
    parts << (startsAtLogin(status) ? UnattendedMonitoring::tr("start at login without --monitor-only")
                                    : UnattendedMonitoring::tr("start at login off"));
    parts << UnattendedMonitoring::tr("no Kestrova systemd service (--service) installed");
    return UnattendedMonitoring::tr("Not ready: %1. Use \"One-click setup\" on the Integration page.")
        .arg(parts.join(UnattendedMonitoring::tr("; ")));
}

// The context string must match the class name used for tr() above. Without a translation, the
// English text itself is returned.
QString serviceModeHint()
{
    // Shown on the Integration page: in the user's language.
    return QCoreApplication::translate(
        "UnattendedMonitoring",
        "Started with --service, Kestrova keeps a --monitor-only monitor running without a window and restarts it "
        "when it ends. As a systemd system service it runs as root, which SMART data needs, but it shows no tray icon "
        "or boxes. For tray monitoring in your own session, prefer \"Start at login\".");
}
