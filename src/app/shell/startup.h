#pragma once

#include <QStringList>
#include <functional>

class QCommandLineParser;
class SingleInstanceGuard;

// What the command line asked of the first instance.
struct StartOptions {
    bool minimized = false;   // "-m" / "--minimized"
    bool monitorOnly = false; // "--monitor-only"
};

// The step that builds the main window, connects the guard's messages to it, lets
// it choose its first appearance and runs the event loop; its result is the exit
// code.
using MainWindowStep = std::function<int(SingleInstanceGuard& guard, const StartOptions& options)>;

// The options the command line offers, with their help texts: those of the window,
// help and version, and the mode switches (which run before the parser sees them).
void describeOptions(QCommandLineParser& parser);

// "show", or "noop" for a monitor-only start.
QByteArray secondaryInstanceMessageFor(const StartOptions& options);

// The whole start of the program: mode switches, application, options, portable
// settings folder, settings, theme, translator, icon, single instance, window.
int runKestrova(int argc, char* argv[], const MainWindowStep& windowStep);

// Without a display (no DISPLAY or WAYLAND_DISPLAY and no Qt platform chosen) only
// starts that never show a window may go on, off-screen: help, version and the
// monitor-only background start (the service's child). Others get this text.
bool mayStartWithoutDisplay(const QStringList& arguments);
QString noDisplayMessage();
