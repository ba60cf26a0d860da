/*
 * Takes one start of the program from raw arguments to exit code, leaving at the earliest point
 * that can answer it. Mode switches go first, before any Qt application exists; the display check
 * follows, since constructing QApplication without a reachable window system ends the process.
 * Options, settings, theme and translator then come in that order, so the window step finds them
 * in place. The single-instance guard is taken last: a start that loses it passes on a short
 * message and exits, and only the winner reaches the window step.
 */
#include "app/shell/startup.h"

#include "app/shell/autostart.h"
#include "app/shell/integration.h"
#include "app/shell/language.h"
#include "app/shell/modeswitches.h"
#include "app/shell/restart.h"
#include "app/shell/servicesupervisor.h"
#include "app/shell/singleinstanceguard.h"
#include "app/shell/theme.h"
#include "app/shell/version.h"
#include "app/settings/appsettings.h"
#include "platform/system/heaptuning.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>
#include <QTextStream>

namespace {

// Needed because the arguments are read before QApplication exists. Index 0, the program name, is
// kept.
QStringList localArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// A variable set to an empty string counts as unset. Only the environment is read; no connection
// is tried.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

bool mayStartWithoutDisplay(const QStringList& arguments)
{
    // Whole arguments are compared, so each spelling needs its own entry. "--minimized" alone does
    // not qualify.
    for (const char* option : {"--monitor-only", "-h", "--help", "--help-all", "-v", "--version"}) {
        if (arguments.contains(QLatin1String(option)))
            return true;
    }
    return false;
}

QString noDisplayMessage()
{
    return QStringLiteral("[Kestrova] No display: Kestrova is a desktop program and needs a graphical session "
                          "(neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                          "[Kestrova] Without a screen, run it under a virtual one:  xvfb-run -a ./scripts/run.sh\n"
                          "[Kestrova] or start the background monitor alone:  ./scripts/run.sh --monitor-only\n");
}

// The parser ends the program on an option it does not know, so each name that runKestrova asks
// for with isSet must be registered here, spelled the same.
void describeOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("Kestrova disk health monitor"));
    parser.addHelpOption();
    // Qt's own version option would print the application name, which is the settings
    // folder's ("Tolvane"), not the program's.
    parser.addOption({{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Displays version information.")});
    parser.addOption({{QStringLiteral("m"), QStringLiteral("minimized")}, QStringLiteral("Start minimized to the system tray")});
    parser.addOption({QStringLiteral("monitor-only"),
                      QStringLiteral("Background monitor: start in the tray without the main window; scheduled "
                                     "self-tests, status e-mails and backups run while it runs")});
    // The mode switches run before the parser (and end the program); they are listed
    // here so that the help names them.
    const char* const modes[][2] = {
        {"install-autostart", "Starts the background monitor (--monitor-only --minimized) at every login: writes the "
                              "autostart entry ~/.config/autostart/kestrova.desktop, then exits"},
        {"uninstall-autostart", "Removes that autostart entry, then exits"},
        {"query-autostart", "Prints whether that autostart entry is installed and its command, then exits"},
        {"service", "Runs as a service (for a systemd unit): keeps a --monitor-only Kestrova running and restarts it "
                    "when it ends, until SIGTERM"},
    };
    for (const auto& mode : modes)
        parser.addOption({QLatin1String(mode[0]), QLatin1String(mode[1])});
}

// Only monitorOnly counts: the autostart form "--monitor-only --minimized" gives "noop", while
// "--minimized" alone still gives "show".
QByteArray secondaryInstanceMessageFor(const StartOptions& options)
{
    return options.monitorOnly ? QByteArrayLiteral("noop") : QByteArrayLiteral("show");
}

int runKestrova(int argc, char* argv[], const MainWindowStep& windowStep)
{
    const QStringList arguments = localArguments(argc, argv);
    const QString modeSwitch = selectModeSwitch(arguments);
    if (!modeSwitch.isEmpty())
        return runModeSwitch(modeSwitch, argc, argv);

    // Qt would abort without a connection to a window system.
    if (!hasDisplay()) {
        if (!mayStartWithoutDisplay(arguments)) {
            QTextStream(stderr) << noDisplayMessage();
            return 1;
        }
        // Qt reads this variable while QApplication is constructed, so it must be set before that;
        // child processes inherit it.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    platform::keepFreedHeapForReuse();
    QApplication app(argc, argv);
    // A default-constructed QSettings, as in saveDarkThemeSetting, finds its storage by these two
    // names. They must be set before settings are used, and changing them would leave saved values
    // behind.
    QCoreApplication::setApplicationName(QStringLiteral("Tolvane"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvane"));
    QCoreApplication::setApplicationVersion(QLatin1String(kProgramVersion));

    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(app);
    // process() has already dealt with help and unknown options by exiting. Version is answered
    // here, before the guard, so asking for it does not disturb a running instance.
    if (parser.isSet(QStringLiteral("version"))) {
        QTextStream(stdout) << programVersionText() << '\n';
        return 0;
    }
    StartOptions options;
    options.minimized = parser.isSet(QStringLiteral("minimized"));
    options.monitorOnly = parser.isSet(QStringLiteral("monitor-only"));

    QApplication::setQuitOnLastWindowClosed(false);
    applyPortableDataFolder();

    const AppSettings settings = AppSettings::load();
    applyTheme(&app, settings.darkTheme);
    installTranslator(&app, settings.language);
    const QIcon icon = loadAssetIcon(QStringLiteral("app-icon.png"));
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);

    // Declared after app, so it is destroyed first and removes its socket while the application
    // object still exists.
    SingleInstanceGuard guard;
    if (!listenAsInstance(guard)) {
        // Another instance holds the name: hand it the request and leave (telling the
        // service, when it started this process, not to start another).
        SingleInstanceGuard::sendToRunningInstance(secondaryInstanceMessageFor(options));
        // The result of sending is not looked at: the service's child returns 3 and any other
        // start 0, delivered or not.
        return isServiceChild() ? kHandedOverExitCode : 0;
    }
    adoptLegacyAutostartEntries();
    return windowStep(guard, options);
}
