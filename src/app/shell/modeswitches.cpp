/*
 * Handles the command-line switches that give the process a single job: register, remove or report
 * the logon autostart entry, or run as a service. One function picks the switch from the arguments
 * and another runs it and returns the exit code. The autostart functions receive the entry folder
 * and the output stream from their caller and share one entry name, so each acts on what the
 * others left.
 */
#include "app/shell/modeswitches.h"

#include "app/shell/autostart.h"
#include "app/shell/servicesupervisor.h"
#include "platform/system/processinfo.h"
#include "platform/system/systemports.h"

#include <QDir>
#include <QTextStream>

const char kAutostartTaskName[] = "Kestrova";
const char kAutostartTaskArguments[] = "--monitor-only --minimized";

namespace {

// The Windows path buffer these lines were made for holds 259 characters.
constexpr int kMaxProgramPath = 260;

// The task is the program's one autostart entry, the same as "Start at login".
QString taskEntry()
{
    return QLatin1String(platform::kProgramAutostartEntry);
}

} // namespace

QStringList modeSwitches()
{
    return {QStringLiteral("--install-autostart"), QStringLiteral("--uninstall-autostart"),
            QStringLiteral("--query-autostart"), QStringLiteral("--service")};
}

QString selectModeSwitch(const QStringList& arguments)
{
    // The outer loop runs over the switches, so their order decides and not that of the arguments:
    // "--service --query-autostart" selects the query.
    for (const QString& modeSwitch : modeSwitches()) {
        if (arguments.contains(modeSwitch, Qt::CaseSensitive))
            return modeSwitch;
    }
    return QString();
}

int installLogonAutostart(const QString& programPath, platform::AutostartFolder& tasks, QTextStream& out)
{
    // The limit counts a terminator, so 259 characters pass and 260 are refused.
    if (programPath.isEmpty() || programPath.size() >= kMaxProgramPath) {
        out << "[Kestrova] autostart install failed: cannot resolve exe path\n";
        return 1;
    }
    const QString native = QDir::toNativeSeparators(programPath);
    // The quotes keep a path with spaces in one piece. Both values go into a single arg() call, so
    // a "%2" inside the path is not mistaken for a placeholder.
    const QString command = QStringLiteral("\"%1\" %2").arg(native, QLatin1String(kAutostartTaskArguments));
    QString error;
    if (!tasks.write(taskEntry(), command, &error)) {
        out << QStringLiteral("[Kestrova] autostart install failed: %1 cannot be written (%2)\n")
                   .arg(tasks.entryPath(taskEntry()), error);
        return 1;
    }
    // What was registered is read back, so a write that silently lost a part shows.
    if (tasks.command(taskEntry()).value_or(QString()) != command) {
        out << QStringLiteral("[Kestrova] autostart install failed: %1 could not be verified\n").arg(tasks.entryPath(taskEntry()));
        return 1;
    }
    out << QStringLiteral("[Kestrova] autostart installed: login -> %1 %2 (%3)\n")
               .arg(native, QLatin1String(kAutostartTaskArguments), tasks.entryPath(taskEntry()));
    return 0;
}

int uninstallLogonAutostart(platform::AutostartFolder& tasks, QTextStream& out)
{
    // remove() returns false both when there was no entry and when removal failed; this flag tells
    // the two apart. A missing entry counts as success, so uninstalling twice still exits with 0.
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
    // The exit code is 0 whether or not an entry is found; only the printed line tells the
    // difference.
    const std::optional<QString> command = tasks.command(taskEntry());
    if (!command) {
        out << "[Kestrova] autostart: NOT INSTALLED\n";
        return 0;
    }
    out << QStringLiteral("[Kestrova] autostart: INSTALLED, starts at every login (%1) %2\n")
               .arg(tasks.entryPath(taskEntry()), *command);
    return 0;
}

int runModeSwitch(const QString& modeSwitch, int argc, char* argv[])
{
    // Returns before the autostart entries are touched; the service mode creates its own
    // application object from argc and argv.
    if (modeSwitch == QLatin1String("--service"))
        return runServiceMode(argc, argv);
    QTextStream out(stdout);
    auto& tasks = *platform::systemPorts().autostart;
    adoptLegacyAutostartEntries(tasks);
    if (modeSwitch == QLatin1String("--install-autostart"))
        return installLogonAutostart(platform::executablePath(), tasks, out);
    if (modeSwitch == QLatin1String("--uninstall-autostart"))
        return uninstallLogonAutostart(tasks, out);
    // Also reached by a text that matches none of the switches above.
    return queryLogonAutostart(tasks, out);
}
