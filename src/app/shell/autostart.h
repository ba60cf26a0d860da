#pragma once

#include <QString>
#include <QStringList>

// Start at logon through the Run value "Tolvane" and through the logon task
// "KestrovaBackgroundMonitor" registered with the schtasks tool. On Linux both
// are autostart entries of the user's login (the tool is answered by a stand-in,
// platform/system/tasktoolstandin.h). Every call blocks until its store or tool
// has answered.

extern const char kRunValueName[];     // "Tolvane"
extern const char kLogonTaskName[];    // "KestrovaBackgroundMonitor"

// "\"<program>\" --monitor-only" or "\"<program>\"" (native separators).
QString startupEntryData(const QString& programPath, bool monitorOnly);

bool isStartupEntryPresent();
QString startupEntryCommand();
bool startupEntryUsesMonitorOnly();
bool setStartupEntry(bool enable, bool monitorOnly, QString* error = nullptr);

QString logonTaskCommand(bool monitorOnly);
// The autostart entry files of the logon task and of the Run value.
QString logonTaskEntryPath();
QString startupEntryPath();
// A one-line shell command that writes the logon task's autostart entry, for the
// user to run in a terminal when the registration fails.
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
