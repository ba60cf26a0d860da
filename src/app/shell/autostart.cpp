/*
 * Reads and writes the program's login start through two platform ports. The startup-entry
 * functions go straight to the autostart folder, while the logon-task functions build schtasks
 * arguments, run them through the process port with a time limit and judge the outcome by the exit
 * code. Both ports are looked up at each call and no result is kept between calls. Without an
 * autostart port there is no entry to read and setStartupEntry fails.
 */
#include "app/shell/autostart.h"

#include "platform/system/systemports.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const would otherwise be local to this file.
const char kLogonTaskName[] = "KestrovaBackgroundMonitor";

namespace {

// Written into commands and searched for in them, so both uses must share one spelling.
const char kMonitorOnly[] = "--monitor-only";

QString entryName()
{
    return QLatin1String(platform::kProgramAutostartEntry);
}

// Earlier entries, in the order their commands are preferred: the Run value, the
// settings dialog's logon task, the task of "--install-autostart".
const char* const kLegacyEntries[] = {"Tolvane", "kestrova-task-KestrovaBackgroundMonitor", "kestrova-task-Kestrova"};

// Without a process port the caller gets a default-constructed result, so callers test finished
// before they rely on exitCode.
platform::ProcessResult runTool(const char* program, const QStringList& arguments, int timeoutMs)
{
    const auto& runner = platform::systemPorts().processes;
    return runner ? runner->run(QLatin1String(program), arguments, timeoutMs) : platform::ProcessResult{};
}

// Standard output then standard error, each in the local 8-bit encoding, trimmed.
QString combinedOutput(const platform::ProcessResult& r)
{
    return (QString::fromLocal8Bit(r.standardOutput) + QString::fromLocal8Bit(r.standardError)).trimmed();
}

QString taskName()
{
    return QLatin1String(kLogonTaskName);
}

} // namespace

QString programFilePath()
{
    if (!QCoreApplication::instance())
        return QString();
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
}

QString startupEntryData(const QString& programPath, bool monitorOnly)
{
    // The quotes keep a path with spaces in one piece: /opt/my app/k with monitorOnly gives
    // "/opt/my app/k" --monitor-only.
    const QString quoted = QStringLiteral("\"%1\"").arg(programPath);
    return monitorOnly ? quoted + QLatin1Char(' ') + QLatin1String(kMonitorOnly) : quoted;
}

void adoptLegacyAutostartEntries(platform::AutostartFolder& folder)
{
    const auto monitorOnly = [](const QString& command) { return command.contains(QLatin1String(kMonitorOnly), Qt::CaseInsensitive); };
    QStringList present;
    std::optional<QString> chosen;
    for (const char* legacy : kLegacyEntries) {
        const std::optional<QString> command = folder.command(QLatin1String(legacy));
        if (!command)
            continue;
        present << QLatin1String(legacy);
        // The first command found stands until one with the flag replaces it, and that one then
        // stays. If the first entry lacks the flag and the other two have it, the second entry's
        // command is chosen.
        if (!chosen || (monitorOnly(*command) && !monitorOnly(*chosen)))
            chosen = command;
    }
    // present and chosen are filled together, so past this check *chosen holds a command.
    if (present.isEmpty())
        return;
    // The old entries go only once the one entry holds a command: login still starts the program.
    if (!folder.command(entryName()) && !folder.write(entryName(), *chosen))
        return;
    // An existing entry keeps its own command, even when an earlier one has the flag; the earlier
    // ones are still removed.
    for (const QString& legacy : std::as_const(present))
        folder.remove(legacy);
}

void adoptLegacyAutostartEntries()
{
    if (const auto& autostart = platform::systemPorts().autostart)
        adoptLegacyAutostartEntries(*autostart);
}

bool isStartupEntryPresent()
{
    const auto& autostart = platform::systemPorts().autostart;
    return autostart && autostart->command(entryName()).has_value();
}

// Empty can mean no port, no entry or an entry with an empty command; isStartupEntryPresent tells
// a present entry from an absent one.
QString startupEntryCommand()
{
    const auto& autostart = platform::systemPorts().autostart;
    return autostart ? autostart->command(entryName()).value_or(QString()) : QString();
}

bool startupEntryUsesMonitorOnly()
{
    return startupEntryCommand().contains(QLatin1String(kMonitorOnly), Qt::CaseInsensitive);
}

// *error is written only on failure, so a caller's earlier text survives a success.
bool setStartupEntry(bool enable, bool monitorOnly, QString* error)
{
    const auto& autostart = platform::systemPorts().autostart;
    bool ok = false;
    if (enable) {
        const QString program = programFilePath();
        if (program.isEmpty()) {
            if (error)
                *error = QStringLiteral("Unable to determine application path.");
            return false;
        }
        ok = autostart && autostart->write(entryName(), startupEntryData(program, monitorOnly));
    } else {
        // Removing an entry that was never there counts as success: remove may return false, but
        // existed stays false. The || reads existed only after remove has had the chance to set
        // it.
        bool existed = false;
        ok = autostart && (autostart->remove(entryName(), &existed) || !existed);
    }
    // Shown in the window's boxes and the set-up report: in the user's language.
    if (!ok && error)
        *error = QCoreApplication::translate("Autostart", "Cannot update the login autostart entry %1.").arg(autostartEntryPath());
    return ok;
}

// Unlike startupEntryData, this always adds a flag: without monitorOnly, /opt/k becomes "/opt/k"
// --minimized.
QString logonTaskCommandFor(const QString& programPath, bool monitorOnly)
{
    return QStringLiteral("\"%1\" %2").arg(programPath, monitorOnly ? QLatin1String(kMonitorOnly) : QLatin1String("--minimized"));
}

QString logonTaskCommand(bool monitorOnly)
{
    return logonTaskCommandFor(programFilePath(), monitorOnly);
}

QString logonTaskCreateCommandText(bool monitorOnly)
{
    return logonTaskCreateCommandTextFor(programFilePath(), monitorOnly);
}

QString autostartEntryPath()
{
    const auto& autostart = platform::systemPorts().autostart;
    return autostart ? autostart->entryPath(entryName()) : QString();
}

QString logonTaskCreateCommandTextFor(const QString& programPath, bool monitorOnly)
{
    // One line for a terminal: the entry's lines, each one shell word, into a
    // folder and file only this user can read, as the registration writes them.
    const QString text = platform::AutostartFolder::entryText(logonTaskCommandFor(programPath, monitorOnly));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << platform::shellWord(line);
    const QString path = autostartEntryPath();
    // The parentheses run umask in a subshell, so the user's terminal keeps its own mask. printf
    // repeats its format for each quoted line, ending each with a newline. The three-argument
    // arg() fills all places in one pass, so a %1 inside a path is not replaced again.
    return QStringLiteral("(umask 077 && mkdir -p %1 && printf '%s\\n' %2 > %3)")
        .arg(platform::shellWord(QFileInfo(path).path()), lines.join(QLatin1Char(' ')), platform::shellWord(path));
}

namespace {

// schtasks with a time limit: the trimmed output on success goes to *output, else
// *failure gets it (or emptyFailure when the tool said nothing, or the time-out text).
bool runSchtasksWithin(const QStringList& arguments, int timeoutMs, QString* output, QString* failure, const char* emptyFailure)
{
    const platform::ProcessResult r = runTool("schtasks", arguments, timeoutMs);
    // Checked first because an exit code means something only for a tool that finished.
    if (!r.finished) {
        if (failure)
            *failure = QStringLiteral("schtasks timed out.");
        return false;
    }
    const QString combined = combinedOutput(r);
    if (r.exitCode == 0) {
        if (output)
            *output = combined;
        return true;
    }
    if (failure)
        *failure = combined.isEmpty() ? QLatin1String(emptyFailure) : combined;
    return false;
}

} // namespace

bool runSchtasks(const QStringList& arguments, QString* output)
{
    // Both result pointers are the same string, so a caller finds either the tool's output or the
    // failure text there.
    return runSchtasksWithin(arguments, 30000, output, output, "schtasks failed.");
}

bool createLogonTask(bool monitorOnly, QString* output)
{
    // /F replaces an existing task without a prompt, so a repeated call can switch the mode
    // instead of waiting for an answer until the time limit.
    return runSchtasks({QStringLiteral("/Create"), QStringLiteral("/TN"), taskName(), QStringLiteral("/TR"),
                        logonTaskCommand(monitorOnly), QStringLiteral("/SC"), QStringLiteral("ONLOGON"),
                        QStringLiteral("/RL"), QStringLiteral("HIGHEST"), QStringLiteral("/F")},
                       output);
}

bool deleteLogonTask(QString* output)
{
    return runSchtasks({QStringLiteral("/Delete"), QStringLiteral("/TN"), taskName(), QStringLiteral("/F")}, output);
}

bool queryLogonTaskXml(QString* xml, QString* error)
{
    // Listing and failure text go to separate strings, so *xml is untouched when the query fails.
    return runSchtasksWithin({QStringLiteral("/Query"), QStringLiteral("/TN"), taskName(), QStringLiteral("/XML")}, 15000, xml,
                             error, "Task not found.");
}

bool logonTaskExists()
{
    const platform::ProcessResult r = runTool(
        "schtasks", {QStringLiteral("/Query"), QStringLiteral("/TN"), taskName(), QStringLiteral("/FO"), QStringLiteral("LIST")}, 15000);
    // Only the exit code counts, so the answer does not depend on the tool's language.
    return r.finished && r.exitCode == 0;
}

QString parseTaskToRun(const QString& listing)
{
    for (const QString& rawLine : listing.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1String("Task To Run:"), Qt::CaseInsensitive)
            || line.startsWith(QStringLiteral("要运行的任务:"))) {
            // Cuts at the first colon only, so later ones survive: "Task To Run: C:\k.exe
            // --minimized" gives "C:\k.exe --minimized".
            return line.mid(line.indexOf(QLatin1Char(':')) + 1).trimmed();
        }
    }
    return QString();
}

QString queryLogonTaskCommandLine()
{
    const platform::ProcessResult r = runTool("schtasks",
                                              {QStringLiteral("/Query"), QStringLiteral("/TN"), taskName(), QStringLiteral("/FO"),
                                               QStringLiteral("LIST"), QStringLiteral("/V")},
                                              15000);
    if (!r.finished || r.exitCode != 0)
        return QString();
    // Only standard output is parsed, so error text cannot be taken for a command.
    return parseTaskToRun(QString::fromLocal8Bit(r.standardOutput));
}

bool isServiceInstalled(const QString& serviceName)
{
    const platform::ProcessResult r = runTool("sc", {QStringLiteral("query"), serviceName}, 8000);
    // The service's state is not looked at, so a stopped service counts as installed; output
    // containing 1060 means no, even with exit code 0.
    return r.finished && r.exitCode == 0
        && !QString::fromLocal8Bit(r.standardOutput).contains(QLatin1String("1060"), Qt::CaseInsensitive);
}
