#pragma once

#include <QStringList>
#include <functional>

class SingleInstanceGuard;

// What the command line asked of the first instance.
struct StartOptions {
    bool minimized = false;   // "-m" / "--minimized"
    bool monitorOnly = false; // "--monitor-only"
};

// The step that builds the main window, connects the guard's messages to it, lets
// it choose its first appearance and runs the event loop; its result is the exit
// code. Empty until the window exists: main then runs one disk scan and prints it.
using MainWindowStep = std::function<int(SingleInstanceGuard& guard, const StartOptions& options)>;
using WindowlessStep = std::function<int(const StartOptions& options)>;

// "show", or "noop" for a monitor-only start.
QByteArray secondaryInstanceMessageFor(const StartOptions& options);

// The whole start of the program: mode switches, application, options, portable
// settings folder, settings, theme, translator, icon, single instance, window.
int runKestrova(int argc, char* argv[], const MainWindowStep& windowStep, const WindowlessStep& withoutWindow);
