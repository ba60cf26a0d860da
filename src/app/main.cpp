#include "app/shell/singleinstanceguard.h"
#include "app/shell/startup.h"
#include "mainwindow/kestrova.h"
#include "platform/backend.h"
#include "platform/system/terminationsignal.h"

#include <QApplication>
#include <QTextStream>

namespace {

// KESTROVA_PLATFORM=sim|linux (and KESTROVA_SIM_DIR) choose the drives.
std::shared_ptr<platform::Backend> installPlatformBackend()
{
    QString error;
    auto backend = platform::createBackendFromEnvironment(QStringLiteral(KESTROVA_DEFAULT_SIM_DIR), &error);
    if (!backend)
        QTextStream(stderr) << "[Kestrova] " << error << '\n';
    else
        platform::installBackend(backend);
    return backend;
}

// The main window on the selected platform backend; the event loop runs until Quit.
int runMainWindow(SingleInstanceGuard& guard, const StartOptions& options)
{
    if (!installPlatformBackend())
        return 1;
    // Logout, `systemctl stop`, `kill`, Ctrl+C: ended like File > Exit, with status 0. Caught
    // from here on; one that comes while the window is built is acted on once it runs.
    platform::TerminationSignal termination;
    Kestrova window;
    QObject::connect(&guard, &SingleInstanceGuard::secondaryInstanceMessage, &window,
                     &Kestrova::onSecondaryInstanceRequested);
    QObject::connect(&termination, &platform::TerminationSignal::terminationRequested, &window, &Kestrova::onQuitTriggered);
    window.startMinimized = options.minimized || options.monitorOnly;
    window.monitorOnly = options.monitorOnly;
    window.showOnStartup();
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    return runKestrova(argc, argv, runMainWindow);
}
