#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class AutostartFolder;
}

// Start at login. The Run value ("Start at login"), the logon task
// "KestrovaBackgroundMonitor" registered with the schtasks tool and the task of
// "--install-autostart" are, on Linux, one freedesktop autostart entry of the user's
// login, kestrova.desktop (the tool is answered by a stand-in,
// platform/system/tasktoolstandin.h): whichever writes it last sets its command.
// Every call blocks until its store or tool has answered.

extern const char kLogonTaskName[];    // "KestrovaBackgroundMonitor"

// Earlier versions kept the Run value and each logon task as entries of their own
// ("Tolvane.desktop", "kestrova-task-<task>.desktop"), so a login started the program
// more than once. Folds them into the one entry: it keeps a command of theirs (one
// with --monitor-only first, so unattended monitoring stays ready) unless it exists
// already, and they are removed.
void adoptLegacyAutostartEntries(platform::AutostartFolder& folder);
void adoptLegacyAutostartEntries();

// "\"<program>\" --monitor-only" or "\"<program>\"" (native separators).
QString startupEntryData(const QString& programPath, bool monitorOnly);

bool isStartupEntryPresent();
QString startupEntryCommand();
bool startupEntryUsesMonitorOnly();
bool setStartupEntry(bool enable, bool monitorOnly, QString* error = nullptr);

QString logonTaskCommand(bool monitorOnly);
// The program's autostart entry file.
QString autostartEntryPath();
// A one-line shell command that writes the autostart entry with the logon task's
// command, for the user to run in a terminal when the registration fails.
QString logonTaskCreateCommandText(bool monitorOnly);
// The same for a given program path.
QString logonTaskCommandFor(const QString& programPath, bool monitorOnly);
QString logonTaskCreateCommandTextFor(const QString& programPath, bool monitorOnly);
bool runSchtasks(const QStringList& arguments, QString* output = nullptr);
bool createLogonTask(bool monitorOnly, QString* output = nullptr);
bool deleteLogonTask(QString* output = nullptr);
// The task's definition (on Linux the text of its autostart entry).
bool queryLogonTaskXml(QString* xml, QString* error = nullptr);
bool logonTaskExists();
QString queryLogonTaskCommandLine();
// The command after "Task To Run:" (English) or "要运行的任务:" (Chinese) in a
// verbose schtasks listing; empty when no line carries it.
QString parseTaskToRun(const QString& listing);

bool isServiceInstalled(const QString& serviceName);

// The program's full path in native separators (empty before the application exists).
QString programFilePath();
