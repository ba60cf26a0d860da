#pragma once

#include <QString>
#include <QStringList>

class QTextStream;
namespace platform {
class AutostartFolder;
}

// The switches that run a mode of their own instead of the application, in the
// order they are tested.
QStringList modeSwitches();
// The first switch (in that order) that some argument equals exactly; empty when none.
QString selectModeSwitch(const QStringList& arguments);

// The logon task "Kestrova" that "--install-autostart" registers: on Linux the
// program's one autostart entry, with these arguments.
extern const char kAutostartTaskName[]; // "Kestrova"
extern const char kAutostartTaskArguments[]; // "--monitor-only --minimized"

// The three task modes, printing their "[Kestrova] " lines; the result is the exit code.
int installLogonAutostart(const QString& programPath, platform::AutostartFolder& tasks, QTextStream& out);
int uninstallLogonAutostart(platform::AutostartFolder& tasks, QTextStream& out);
int queryLogonAutostart(platform::AutostartFolder& tasks, QTextStream& out);

// Runs the mode of a switch with the process's own ports; argv already converted.
int runModeSwitch(const QString& modeSwitch, int argc, char* argv[]);
