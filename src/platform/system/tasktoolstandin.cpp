/*
 * Answers the Windows command lines of schtasks and sc from freedesktop autostart entries and
 * systemd unit files, and hands other programs to m_system. run() picks the handler by program
 * name. The handlers start no process: they build the exit code and text such a tool would leave
 * behind, so callers read one kind of ProcessResult either way. schtasks reads and changes the
 * entry through the shared AutostartFolder, while sc only looks for files.
 */
#include "platform/system/tasktoolstandin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// Refusals go through here too: started and finished say that the tool ran and ended, and the exit
// code carries the outcome.
ProcessResult finished(int exitCode, const QString& out, const QString& err = QString())
{
    ProcessResult r;
    r.started = true;
    r.finished = true;
    r.exitCode = exitCode;
    r.standardOutput = out.toLocal8Bit();
    r.standardError = err.toLocal8Bit();
    return r;
}

// What the Integration page's boxes show after their first line: in the user's language.
class Autostart {
    // Gives tr() the context "Autostart", under which translations are looked up; a renamed
    // context would no longer match them.
    Q_DECLARE_TR_FUNCTIONS(Autostart)
};

// The value after a "/SWITCH" (case-insensitive, as the Windows tools read them).
QString optionValue(const QStringList& args, const char* option)
{
    // Stops one short of the end, so a switch in last place yields a null string just like an
    // absent one. The first match wins.
    for (int i = 0; i + 1 < args.size(); ++i) {
        if (args.at(i).compare(QLatin1String(option), Qt::CaseInsensitive) == 0)
            return args.at(i + 1);
    }
    return QString();
}

bool hasOption(const QStringList& args, const char* option)
{
    for (const QString& a : args) {
        if (a.compare(QLatin1String(option), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

TaskToolStandIn::TaskToolStandIn(std::shared_ptr<AutostartFolder> tasks, QStringList unitFolders)
    : m_tasks(std::move(tasks))
    , m_unitFolders(std::move(unitFolders))
{
    // With no folders given, the user's own units come first, then the system-wide ones; the order
    // decides which file sc() reports when several folders hold the name.
    if (m_unitFolders.isEmpty()) {
        m_unitFolders << QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/systemd/user")
                      << QStringLiteral("/etc/systemd/system") << QStringLiteral("/etc/systemd/user")
                      << QStringLiteral("/usr/lib/systemd/system") << QStringLiteral("/lib/systemd/system")
                      << QStringLiteral("/usr/lib/systemd/user");
    }
}

ProcessResult TaskToolStandIn::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    // The whole name must match apart from case: "SCHTASKS" is answered here, "schtasks.exe" goes
    // to m_system. The time limit matters only there.
    if (program.compare(QLatin1String("schtasks"), Qt::CaseInsensitive) == 0)
        return schtasks(arguments);
    if (program.compare(QLatin1String("sc"), Qt::CaseInsensitive) == 0)
        return sc(arguments);
    return m_system.run(program, arguments, timeoutMs);
}

ProcessResult TaskToolStandIn::schtasks(const QStringList& args)
{
    // The /TN value must be present but selects nothing: a request for whatever task name acts on
    // this one entry.
    const QString entry = QLatin1String(kProgramAutostartEntry);
    const QString path = m_tasks->entryPath(entry);
    const QString missing = Autostart::tr("No autostart entry at %1.\n").arg(path);
    if (optionValue(args, "/TN").isEmpty())
        return finished(1, QString(), QStringLiteral("No task name given (/TN).\n"));

    if (hasOption(args, "/Create")) {
        const QString command = optionValue(args, "/TR");
        if (command.isEmpty())
            return finished(1, QString(), QStringLiteral("No command given (/TR).\n"));
        // An entry with an empty command still counts as existing, because only nullopt means
        // none. A symbolic link reads as none here, and write() then refuses it, even with /F.
        if (m_tasks->command(entry) && !hasOption(args, "/F"))
            return finished(1, QString(), Autostart::tr("An autostart entry already exists at %1.\n").arg(path));
        QString error;
        if (!m_tasks->write(entry, command, &error))
            return finished(1, QString(), Autostart::tr("Cannot write the autostart entry: %1\n").arg(error));
        return finished(0, Autostart::tr("Autostart entry written: %1\n").arg(path));
    }
    if (hasOption(args, "/Delete")) {
        bool existed = false;
        QString error;
        if (m_tasks->remove(entry, &existed, &error))
            return finished(0, Autostart::tr("Autostart entry removed: %1\n").arg(path));
        // remove() returns false both for an absent entry and for a failed deletion; existed tells
        // them apart.
        return finished(1, QString(),
                        existed ? Autostart::tr("Cannot remove the autostart entry: %1\n").arg(error) : missing);
    }
    if (hasOption(args, "/Query")) {
        const std::optional<QString> command = m_tasks->command(entry);
        // A symbolic link at the path ends here as well, before the /XML branch opens the file
        // directly.
        if (!command)
            return finished(1, QString(), missing);
        // The task's definition is its autostart entry.
        if (hasOption(args, "/XML")) {
            QFile entryFile(path);
            if (!entryFile.open(QIODevice::ReadOnly | QIODevice::Text))
                return finished(1, QString(), Autostart::tr("Cannot read %1: %2\n").arg(path, entryFile.errorString()));
            return finished(0, QString::fromUtf8(entryFile.readAll()));
        }
        QString listing = QStringLiteral("Autostart entry: %1\n").arg(path);
        if (hasOption(args, "/V"))
            listing += QStringLiteral("Task To Run: %1\n").arg(*command);
        return finished(0, listing);
    }
    return finished(1, QString(), QStringLiteral("Unknown request '%1'.\n").arg(args.value(0)));
}

ProcessResult TaskToolStandIn::sc(const QStringList& args)
{
    // Both failure replies of sc go to standard output, whereas those of schtasks go to standard
    // error.
    if (args.size() < 2 || args.at(0).compare(QLatin1String("query"), Qt::CaseInsensitive) != 0)
        return finished(1639, QStringLiteral("[SC] Only \"sc query <name>\" is available on this system.\n"));
    const QString name = args.at(1);
    // Keeps the lookup inside the unit folders: "../x" contains a slash, so it gets the same reply
    // as a service that does not exist.
    const bool plain = !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.'));
    for (const QString& folder : m_unitFolders) {
        const QString unit = folder + QLatin1Char('/') + name + QStringLiteral(".service");
        // The unit file's presence is the whole test; whether the service is running is not looked
        // up, and the reply does not say.
        if (plain && QFileInfo::exists(unit)) {
            return finished(0, QStringLiteral("\nSERVICE_NAME: %1\n        TYPE               : 10  WIN32_OWN_PROCESS\n"
                                              "        UNIT FILE          : %2\n")
                                   .arg(name, unit));
        }
    }
    return finished(1060, QStringLiteral("[SC] EnumQueryServicesStatus:OpenService FAILED 1060:\n\n"
                                         "The specified service does not exist as an installed service.\n\n"));
}

} // namespace platform
