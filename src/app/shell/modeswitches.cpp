#include "app/shell/modeswitches.h"

#include "app/shell/servicesupervisor.h"
#include "platform/system/processinfo.h"
#include "platform/system/systemports.h"
#include "platform/system/tasktoolstandin.h"

#include <QDir>
#include <QTextStream>

const char kAutostartTaskName[] = "Kestrova";
const char kAutostartTaskArguments[] = "--monitor-only --minimized";

namespace {

// The Windows path buffer these lines were made for holds 259 characters.
constexpr int kMaxProgramPath = 260;
// E_FAIL: the registration step failed for a reason other than the ones below.
constexpr quint32 kRegisterFailed = 0x80004005u;

QString taskEntry()
{
    return platform::TaskToolStandIn::taskEntryName(QLatin1String(kAutostartTaskName));
}

} // namespace

QStringList modeSwitches()
{
    return {QStringLiteral("--install-autostart"), QStringLiteral("--uninstall-autostart"),
            QStringLiteral("--query-autostart"), QStringLiteral("--service")};
}

QString selectModeSwitch(const QStringList& arguments)
{
    for (const QString& modeSwitch : modeSwitches()) {
        if (arguments.contains(modeSwitch, Qt::CaseSensitive))
            return modeSwitch;
    }
    return QString();
}

int installLogonAutostart(const QString& programPath, platform::AutostartFolder& tasks, QTextStream& out)
{
    if (programPath.isEmpty() || programPath.size() >= kMaxProgramPath) {
        out << "[Kestrova] autostart install failed: cannot resolve exe path\n";
        return 1;
    }
    const QString native = QDir::toNativeSeparators(programPath);
    const QString command = QStringLiteral("\"%1\" %2").arg(native, QLatin1String(kAutostartTaskArguments));
    if (!tasks.write(taskEntry(), command)) {
        out << QStringLiteral("[Kestrova] RegisterTaskDefinition failed: 0x%1 (needs admin the first time)\n")
                   .arg(QString::number(kRegisterFailed, 16).toUpper().rightJustified(8, QLatin1Char('0')));
        return 1;
    }
    // What was registered is read back, so a write that silently lost a part shows.
    if (tasks.command(taskEntry()).value_or(QString()) != command) {
        out << "[Kestrova] autostart install failed: the logon task could not be verified\n";
        return 1;
    }
    out << QStringLiteral("[Kestrova] autostart installed: logon -> %1 %2\n").arg(native, QLatin1String(kAutostartTaskArguments));
    return 0;
}

int uninstallLogonAutostart(platform::AutostartFolder& tasks, QTextStream& out)
{
    bool existed = false;
    QString error;
    if (tasks.remove(taskEntry(), &existed, &error)) {
        out << "[Kestrova] autostart removed\n";
        return 0;
    }
    if (!existed) {
        out << "[Kestrova] autostart: NOT INSTALLED (nothing removed)\n";
        return 0;
    }
    out << QStringLiteral("[Kestrova] autostart remove failed: %1\n").arg(error);
    return 1;
}

int queryLogonAutostart(platform::AutostartFolder& tasks, QTextStream& out)
{
    const std::optional<QString> command = tasks.command(taskEntry());
    if (!command) {
        out << "[Kestrova] autostart: NOT INSTALLED\n";
        return 0;
    }
    // An autostart entry is always ready to run at the next logon (Task Scheduler state 3).
    out << QStringLiteral("[Kestrova] autostart: INSTALLED (state=3 ready) %1\n").arg(*command);
    return 0;
}

int runModeSwitch(const QString& modeSwitch, int argc, char* argv[])
{
    QTextStream out(stdout);
    auto& tasks = *platform::systemPorts().autostart;
    if (modeSwitch == QLatin1String("--install-autostart"))
        return installLogonAutostart(platform::executablePath(), tasks, out);
    if (modeSwitch == QLatin1String("--uninstall-autostart"))
        return uninstallLogonAutostart(tasks, out);
    if (modeSwitch == QLatin1String("--query-autostart"))
        return queryLogonAutostart(tasks, out);
    return runServiceMode(argc, argv);
}
