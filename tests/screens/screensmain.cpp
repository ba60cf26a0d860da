// The screens program: renders every registered screen offscreen, in light and dark
// and in English and Simplified Chinese, with the simulated drives and a generated
// history. Run through scripts/screens.sh.
#include "screens/screenhistory.h"
#include "screens/screenregistry.h"

#include "app/history/historydatabase.h"
#include "app/shell/language.h"
#include "app/shell/theme.h"
#include "disk/diskscanworker.h"
#include "platform/backend.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

constexpr int kHistoryDays = 21;

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Lets queued calls, layouts and timers of a fresh window run before it is grabbed.
void settle()
{
    QElapsedTimer timer;
    timer.start();
    // processEvents returns early when nothing is pending, so the loop keeps calling it until 150
    // ms have passed; timers due within that time still fire.
    while (timer.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QList<DiskInfo> scanSimulatedDrives()
{
    QList<DiskInfo> disks;
    DiskScanWorker worker;
    QObject::connect(&worker, &DiskScanWorker::scanFinished, [&](const QList<DiskInfo>& found) { disks = found; });
    QObject::connect(&worker, &DiskScanWorker::scanFailed,
                     [](const QString& error) { err() << "scan failed: " << error << Qt::endl; });
    // The list is returned as soon as this call ends, so the result has to arrive through the
    // signal during the call. After a failed scan the list stays empty and the run goes on with no
    // disks.
    worker.startScan();
    return disks;
}

bool render(const screens::Screen& screen, const screens::ScreenContext& context, const QString& folder)
{
    std::unique_ptr<QWidget> widget = screen.build(context);
    if (!widget) {
        err() << screen.name << ": nothing built" << Qt::endl;
        return false;
    }
    // A default QSize() is invalid and leaves the widget at the size it chose itself.
    if (screen.size.isValid())
        widget->resize(screen.size);
    widget->show();
    settle();
    const QString file = QDir(folder).filePath(screen.name + QStringLiteral(".png"));
    if (!widget->grab().save(file)) {
        err() << "cannot write " << file << Qt::endl;
        return false;
    }
    // The widget is destroyed before the second wait, so that whatever its end leaves in the event
    // queue runs before the next screen is built.
    widget.reset();
    settle();
    return true;
}

// The offscreen platform's notes about window hints (and about raising the window
// that Kestrova::showOnStartup brings up) say nothing about the pictures.
void dropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("propagateSizeHints")) || message.contains(QLatin1String("systemTrayWindowChanged"))
        || message.contains(QLatin1String("does not support raise()")))
        return;
    err() << qFormatLogMessage(type, context, message) << Qt::endl;
}

} // namespace

int main(int argc, char* argv[])
{
    // Settings and history of this run live in a folder of their own, never the user's.
    QTemporaryDir scratch;
    // Both redirections must come before anything opens the settings or the history database. The
    // temporary folder is removed with its contents when main returns.
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.filePath(QStringLiteral("config")));

    // Installed before the application object so that messages from the platform's start pass
    // through the filter as well.
    qInstallMessageHandler(dropPlatformNoise);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Tolvane"));
    // Windows are closed one after another; without this, the end of the last visible one would
    // ask the application to quit between two screens.
    app.setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Output folder."), QStringLiteral("folder"),
                      QStringLiteral("screens")});
    parser.addOption({QStringLiteral("only"), QStringLiteral("Render only screens whose name matches."),
                      QStringLiteral("pattern")});
    parser.addOption({QStringLiteral("list"), QStringLiteral("List the screens and stop.")});
    parser.process(app);

    std::vector<screens::Screen> chosen;
    // Without the option the pattern is empty and matches every name. The match is not anchored:
    // "mainwindow" also picks "mainwindow-tab-log", while "^mainwindow$" picks the one screen.
    const QRegularExpression only(parser.value(QStringLiteral("only")));
    for (const screens::Screen& screen : screens::registry()) {
        if (only.match(screen.name).hasMatch())
            chosen.push_back(screen);
    }
    // Registration order across source files is not fixed, so sorting gives the list and the
    // rendering a stable order.
    std::sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    // Listing stops here, before the drives and the database are needed.
    if (parser.isSet(QStringLiteral("list"))) {
        QTextStream out(stdout);
        for (const screens::Screen& screen : chosen)
            out << screen.name << '\n';
        return 0;
    }

    QString error;
    auto backend = platform::createBackendFromEnvironment(QStringLiteral(KESTROVA_SIM_FIXTURES), &error);
    if (!backend) {
        err() << error << Qt::endl;
        return 1;
    }
    // The backend has to be in place before the scan below, which is to find the simulated drives.
    platform::installBackend(backend);

    screens::ScreenContext context;
    context.disks = scanSimulatedDrives();
    HistoryDatabase& history = HistoryDatabase::instance();
    if (!history.open()) {
        err() << "cannot open the history database" << Qt::endl;
        return 1;
    }
    // The history is generated once, from the scanned disks, and shared by all themes and
    // languages.
    screens::fillHistory(history, context.disks, QDateTime::currentDateTime(), kHistoryDays);
    context.history = &history;

    const QString outRoot = parser.value(QStringLiteral("out"));
    int failures = 0;
    for (const bool dark : {false, true}) {
        for (const QString& language : supportedLanguages()) {
            // Theme and translator are set before the screens are built. Each builder runs again
            // for every combination, so texts and colours are picked up afresh and no widget is
            // carried over.
            applyTheme(&app, dark);
            installTranslator(&app, language);
            context.dark = dark;
            context.language = language;
            const QString folder = QDir(outRoot).filePath(
                QStringLiteral("%1-%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light"), language));
            QDir().mkpath(folder);
            // A screen that fails is counted and the rest still render; a single failure is enough
            // for exit code 1.
            for (const screens::Screen& screen : chosen) {
                if (!render(screen, context, folder))
                    ++failures;
            }
        }
    }
    QTextStream(stdout) << chosen.size() << " screens x 4 written under " << QDir(outRoot).absolutePath() << '\n';
    return failures == 0 ? 0 : 1;
}
