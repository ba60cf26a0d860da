#include "app/shell/startup.h"

#include "app/shell/integration.h"
#include "app/shell/language.h"
#include "app/shell/modeswitches.h"
#include "app/shell/restart.h"
#include "app/shell/servicesupervisor.h"
#include "app/shell/singleinstanceguard.h"
#include "app/shell/theme.h"
#include "app/settings/appsettings.h"
#include "platform/system/heaptuning.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>
#include <QTextStream>

namespace {

QStringList localArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

bool mayStartWithoutDisplay(const QStringList& arguments)
{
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
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    platform::keepFreedHeapForReuse();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tolvane"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.14.0-mvp"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kestrova disk health monitor"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption minimizedOption({QStringLiteral("m"), QStringLiteral("minimized")},
                                             QStringLiteral("Start minimized to the system tray"));
    const QCommandLineOption monitorOnlyOption(QStringLiteral("monitor-only"),
                                               QStringLiteral("Background monitor: start in tray (Orq-style, no main window)"));
    parser.addOption(minimizedOption);
    parser.addOption(monitorOnlyOption);
    parser.process(app);
    StartOptions options;
    options.minimized = parser.isSet(minimizedOption);
    options.monitorOnly = parser.isSet(monitorOnlyOption);

    QApplication::setQuitOnLastWindowClosed(false);
    applyPortableDataFolder();

    const AppSettings settings = AppSettings::load();
    applyTheme(&app, settings.darkTheme);
    installTranslator(&app, settings.language);
    const QIcon icon = loadAssetIcon(QStringLiteral("app-icon.png"));
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);

    SingleInstanceGuard guard;
    if (!listenAsInstance(guard)) {
        // Another instance holds the name: hand it the request and leave (telling the
        // service, when it started this process, not to start another).
        SingleInstanceGuard::sendToRunningInstance(secondaryInstanceMessageFor(options));
        return isServiceChild() ? kHandedOverExitCode : 0;
    }
    return windowStep(guard, options);
}
