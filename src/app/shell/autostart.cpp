#include "app/shell/autostart.h"

#include "platform/system/systemports.h"
#include "platform/system/tasktoolstandin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

const char kRunValueName[] = "Tolvane";
const char kLogonTaskName[] = "KestrovaBackgroundMonitor";

namespace {

const char kMonitorOnly[] = "--monitor-only";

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
    const QString quoted = QStringLiteral("\"%1\"").arg(programPath);
    return monitorOnly ? quoted + QLatin1Char(' ') + QLatin1String(kMonitorOnly) : quoted;
}

bool isStartupEntryPresent()
{
    const auto& autostart = platform::systemPorts().autostart;
    return autostart && autostart->command(QLatin1String(kRunValueName)).has_value();
}

QString startupEntryCommand()
{
    const auto& autostart = platform::systemPorts().autostart;
    return autostart ? autostart->command(QLatin1String(kRunValueName)).value_or(QString()) : QString();
}

bool startupEntryUsesMonitorOnly()
{
    return startupEntryCommand().contains(QLatin1String(kMonitorOnly), Qt::CaseInsensitive);
}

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
        ok = autostart && autostart->write(QLatin1String(kRunValueName), startupEntryData(program, monitorOnly));
    } else {
        bool existed = false;
        ok = autostart && (autostart->remove(QLatin1String(kRunValueName), &existed) || !existed);
    }
    if (!ok && error)
        *error = QStringLiteral("Failed to update the login autostart entry.");
    return ok;
}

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

QString logonTaskEntryPath()
{
    const auto& autostart = platform::systemPorts().autostart;
    return autostart ? autostart->entryPath(platform::TaskToolStandIn::taskEntryName(taskName())) : QString();
}

QString startupEntryPath()
{
    const auto& autostart = platform::systemPorts().autostart;
    return autostart ? autostart->entryPath(QLatin1String(kRunValueName)) : QString();
}

QString logonTaskCreateCommandTextFor(const QString& programPath, bool monitorOnly)
{
    // One line for a terminal: the entry's lines, each one shell word, into a
    // folder and file only this user can read, as the registration writes them.
    const QString entry = platform::TaskToolStandIn::taskEntryName(taskName());
    const QString text = platform::AutostartFolder::entryText(entry, logonTaskCommandFor(programPath, monitorOnly));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << platform::shellWord(line);
    const QString path = logonTaskEntryPath();
    return QStringLiteral("(umask 077 && mkdir -p %1 && printf '%s\\n' %2 > %3)")
        .arg(platform::shellWord(QFileInfo(path).path()), lines.join(QLatin1Char(' ')), platform::shellWord(path));
}

namespace {

// schtasks with a time limit: the trimmed output on success goes to *output, else
// *failure gets it (or emptyFailure when the tool said nothing, or the time-out text).
bool runSchtasksWithin(const QStringList& arguments, int timeoutMs, QString* output, QString* failure, const char* emptyFailure)
{
    const platform::ProcessResult r = runTool("schtasks", arguments, timeoutMs);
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
    return runSchtasksWithin(arguments, 30000, output, output, "schtasks failed.");
}

bool createLogonTask(bool monitorOnly, QString* output)
{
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
    return runSchtasksWithin({QStringLiteral("/Query"), QStringLiteral("/TN"), taskName(), QStringLiteral("/XML")}, 15000, xml,
                             error, "Task not found.");
}

bool logonTaskExists()
{
    const platform::ProcessResult r = runTool(
        "schtasks", {QStringLiteral("/Query"), QStringLiteral("/TN"), taskName(), QStringLiteral("/FO"), QStringLiteral("LIST")}, 15000);
    return r.finished && r.exitCode == 0;
}

QString parseTaskToRun(const QString& listing)
{
    for (const QString& rawLine : listing.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1String("Task To Run:"), Qt::CaseInsensitive)
            || line.startsWith(QStringLiteral("要运行的任务:"))) {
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
    return parseTaskToRun(QString::fromLocal8Bit(r.standardOutput));
}

bool isServiceInstalled(const QString& serviceName)
{
    const platform::ProcessResult r = runTool("sc", {QStringLiteral("query"), serviceName}, 8000);
    return r.finished && r.exitCode == 0
        && !QString::fromLocal8Bit(r.standardOutput).contains(QLatin1String("1060"), Qt::CaseInsensitive);
}
