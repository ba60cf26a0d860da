/*
 * Checks the program's mode switches and plain command line on two levels. The first tests call
 * selectModeSwitch and the logon autostart functions directly, with a temporary autostart folder
 * and a text stream to catch their lines. The others start the built executable through
 * prepareProgram, which moves its home, settings and runtime folder into a temporary directory,
 * and judge it by exit code and output. Runs given the same home share state, so the order of runs
 * within such a test matters.
 */
#include "app/shell/modeswitches.h"
#include "platform/system/autostartfolder.h"
#include "support/testregistry.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Result of one finished run; runProgram fills the members by position, so their order must match
// its return statement.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program itself, with its sim ports, settings and runtime folder inside a temporary folder.
void prepareProgram(QProcess& process, const QString& home)
{
    // Starting from the system environment keeps PATH and library settings; each insert replaces
    // an inherited value of the same name.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), home);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    // The simulated autostart folder lands under this directory, which is why a test can prepare
    // kestrova-sim/autostart in the home before a run.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("KESTROVA_PLATFORM"), QStringLiteral("sim"));
    process.setProcessEnvironment(env);
}

// Runs the executable to its end, blocking for up to 20 seconds, and returns both output channels
// separately. Passing the same home again lets a later run see what an earlier one stored.
ProgramRun runProgram(const QStringList& arguments, const QString& home, bool withDisplay = true)
{
    QProcess process;
    prepareProgram(process, home);
    if (!withDisplay) {
        // processEnvironment() returns a copy, so the reduced set has to be put back, and this
        // must happen before start() to reach the child.
        QProcessEnvironment env = process.processEnvironment();
        // QT_QPA_PLATFORM goes too, because a platform such as offscreen would let Qt start
        // without any display.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        process.setProcessEnvironment(env);
    }
    process.start(QStringLiteral(KESTROVA_EXECUTABLE), arguments);
    process.waitForFinished(20000);
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Yields an empty array when the file cannot be opened, so a polling caller treats a missing file
// like one without content.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The class sits in a .cpp file with Q_OBJECT, so the moc output has to be included after it at
// the end of the file.
class StartModesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a full argument list and the switch that must win; an empty string means that
    // no mode switch was found. Together the rows fix the precedence install or uninstall, then
    // query, then service.
    void modeSwitchSelection_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("selected");
        QTest::newRow("none") << QStringList{"kestrova", "-m"} << "";
        QTest::newRow("install") << QStringList{"kestrova", "--install-autostart"} << "--install-autostart";
        // Query comes first on the command line, yet install is selected.
        QTest::newRow("order decides, not position") << QStringList{"kestrova", "--query-autostart", "--install-autostart"} << "--install-autostart";
        QTest::newRow("uninstall before query") << QStringList{"kestrova", "--query-autostart", "--uninstall-autostart"} << "--uninstall-autostart";
        QTest::newRow("service last") << QStringList{"kestrova", "--service", "--query-autostart"} << "--query-autostart";
        QTest::newRow("service") << QStringList{"kestrova", "--service"} << "--service";
        QTest::newRow("case matters") << QStringList{"kestrova", "--Service"} << "";
        // Only a whole argument counts: neither an appended value nor a longer name that begins
        // with a switch matches.
        QTest::newRow("prefix is no switch") << QStringList{"kestrova", "--service=1", "--install-autostart-now"} << "";
        // The list is searched from index 0, so the program name is not skipped.
        QTest::newRow("even argv[0]") << QStringList{"--service"} << "--service";
    }
    void modeSwitchSelection()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, selected);
        QCOMPARE(selectModeSwitch(arguments), selected);
    }

    // Walks one folder through empty, installed and empty again. Querying or uninstalling with
    // nothing installed still returns 0, so absence is no error.
    void logonTaskModes()
    {
        QTemporaryDir dir;
        platform::AutostartFolder tasks(dir.path());
        QString text;
        QTextStream out(&text);

        QCOMPARE(queryLogonAutostart(tasks, out), 0);
        QCOMPARE(uninstallLogonAutostart(tasks, out), 0);
        QCOMPARE(installLogonAutostart(QStringLiteral("/opt/kestrova/bin/kestrova"), tasks, out), 0);
        QCOMPARE(queryLogonAutostart(tasks, out), 0);
        QCOMPARE(uninstallLogonAutostart(tasks, out), 0);
        out.flush();
        // The program's one autostart entry, named by its file.
        const QString entry = dir.filePath(QStringLiteral("kestrova.desktop"));
        // Five calls write one line each, and the last newline makes split() return a sixth, empty
        // element.
        QCOMPARE(text.split(QLatin1Char('\n')),
                 QStringList({"[Kestrova] autostart: NOT INSTALLED",
                              "[Kestrova] autostart: NOT INSTALLED (nothing removed)",
                              "[Kestrova] autostart installed: login -> /opt/kestrova/bin/kestrova --monitor-only --minimized (" + entry + ")",
                              "[Kestrova] autostart: INSTALLED, starts at every login (" + entry
                                  + ") \"/opt/kestrova/bin/kestrova\" --monitor-only --minimized",
                              "[Kestrova] autostart removed", ""}));
    }

    // Each failure returns 1 and adds one line to the shared text, so the final comparison also
    // checks the order of the three calls.
    void installFailures()
    {
        QTemporaryDir dir;
        QString text;
        QTextStream out(&text);
        platform::AutostartFolder tasks(dir.path());
        // The slash and 259 letters make a path of 260 characters, which is reported just like the
        // empty path below.
        QCOMPARE(installLogonAutostart(QStringLiteral("/") + QString(259, QLatin1Char('k')), tasks, out), 1);
        QCOMPARE(installLogonAutostart(QString(), tasks, out), 1);
        // A folder that cannot be created (a file is in the way).
        QFile blocker(dir.path() + QStringLiteral("/blocked"));
        // Opening for writing creates the file; a regular file cannot contain the autostart folder
        // asked for below it.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        platform::AutostartFolder blocked(blocker.fileName() + QStringLiteral("/autostart"));
        QCOMPARE(installLogonAutostart(QStringLiteral("/opt/kestrova"), blocked, out), 1);
        out.flush();
        // arg() replaces both occurrences of %1 with the blocker's path.
        QCOMPARE(text, QStringLiteral("[Kestrova] autostart install failed: cannot resolve exe path\n"
                                      "[Kestrova] autostart install failed: cannot resolve exe path\n"
                                      "[Kestrova] autostart install failed: %1/autostart/kestrova.desktop cannot be "
                                      "written (Cannot create autostart folder %1/autostart)\n")
                           .arg(blocker.fileName()));
    }

    void versionAndHelp()
    {
        QTemporaryDir home;
        const ProgramRun version = runProgram({QStringLiteral("--version")}, home.path());
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, QStringLiteral("Kestrova 2.14.0-mvp\n")); // as About shows it

        // Every option the program takes, the mode switches too, each with what it does.
        const ProgramRun help = runProgram({QStringLiteral("--help")}, home.path());
        QCOMPARE(help.exitCode, 0);
        // The second argument of QVERIFY2 names the missing text when a check fails.
        for (const char* expected :
             {"Kestrova disk health monitor", "-h, --help", "-v, --version", "Displays version information.",
              "-m, --minimized", "Start minimized to the system tray", "--monitor-only",
              "Background monitor: start in the tray", "--install-autostart",
              "at every login", "--uninstall-autostart", "Removes that autostart entry", "--query-autostart",
              "Prints whether that autostart entry is installed", "--service", "Runs as a service"})
            QVERIFY2(help.out.contains(QLatin1String(expected)), expected);
    }

    // Follows the "case matters" row through the real program: no mode is selected, so the option
    // parser sees the argument and rejects it on standard error.
    void wrongCaseSwitchIsAnUnknownOption()
    {
        QTemporaryDir home;
        const ProgramRun run = runProgram({QStringLiteral("--Service")}, home.path());
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.err.contains(QStringLiteral("Unknown option 'Service'")), qPrintable(run.err));
    }

    // All runs use one home and build on each other: an old entry is adopted, then replaced by an
    // install, queried and removed.
    void switchModeRunsBeforeTheApplication()
    {
        QTemporaryDir home;
        // An entry of an earlier version (the Run value's own file) is the one entry from the first run on.
        platform::AutostartFolder earlier(home.filePath(QStringLiteral("kestrova-sim/autostart")));
        QVERIFY(earlier.write(QStringLiteral("Tolvane"), QStringLiteral("\"/opt/old/kestrova\" --monitor-only")));
        // The query reports the new file name but the old command, so adoption moves the entry
        // without rewriting what it starts.
        const ProgramRun adopted = runProgram({QStringLiteral("--query-autostart")}, home.path());
        QVERIFY2(adopted.out.endsWith(QStringLiteral("/kestrova-sim/autostart/kestrova.desktop) \"/opt/old/kestrova\" --monitor-only\n")),
                 qPrintable(adopted.out));
        QVERIFY(!QFile::exists(earlier.entryPath(QStringLiteral("Tolvane"))));

        // Query stands first again, but the output must be that of an install.
        const ProgramRun install = runProgram({QStringLiteral("--query-autostart"), QStringLiteral("--install-autostart")}, home.path());
        QCOMPARE(install.exitCode, 0);
        QVERIFY2(install.out.startsWith(QStringLiteral("[Kestrova] autostart installed: login -> ")), qPrintable(install.out));
        QVERIFY(install.out.contains(QStringLiteral(" --monitor-only --minimized (")));
        const ProgramRun query = runProgram({QStringLiteral("--query-autostart")}, home.path());
        QVERIFY2(query.out.startsWith(QStringLiteral("[Kestrova] autostart: INSTALLED, starts at every login (")), qPrintable(query.out));
        QCOMPARE(runProgram({QStringLiteral("--uninstall-autostart")}, home.path()).out, QStringLiteral("[Kestrova] autostart removed\n"));
    }

    // Without a display an interactive start says what it needs instead of aborting
    // inside Qt; help and version still answer.
    void withoutADisplayTheStartExplainsWhatItNeeds()
    {
        QTemporaryDir home;
        // No arguments means an interactive start; false takes the display variables away.
        const ProgramRun start = runProgram({}, home.path(), false);
        QCOMPARE(start.exitCode, 1);
        QVERIFY2(start.err.contains(QStringLiteral("needs a graphical session")), qPrintable(start.err));
        QVERIFY2(start.err.contains(QStringLiteral("xvfb-run -a ./scripts/run.sh")), qPrintable(start.err));
        const ProgramRun version = runProgram({QStringLiteral("--version")}, home.path(), false);
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, QStringLiteral("Kestrova 2.14.0-mvp\n")); // as About shows it
    }

    // "--service" keeps a monitor-only child running and ends with it on SIGTERM.
    void serviceModeRunsAChildUntilTerminated()
    {
        QTemporaryDir home;
        QProcess service;
        prepareProgram(service, home.path());
        service.start(QStringLiteral(KESTROVA_EXECUTABLE), {QStringLiteral("--service")});
        QVERIFY(service.waitForStarted());
        // The child is the monitor-only program itself, and it stays.
        const QString children = QStringLiteral("/proc/%1/task/%1/children").arg(service.processId());
        // Also stops waiting once the service has ended, so an early exit fails at the next check
        // instead of using up the 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!readFile(children).trimmed().isEmpty() || service.state() != QProcess::Running, 10000);
        QCOMPARE(service.state(), QProcess::Running);
        service.terminate();
        QVERIFY(service.waitForFinished(10000));
        // terminate() sends SIGTERM; a process killed by it would report CrashExit, so NormalExit
        // shows that the service handled the signal.
        QCOMPARE(service.exitStatus(), QProcess::NormalExit);
        QCOMPARE(service.exitCode(), 0);
    }
};

KESTROVA_TEST_CLASS(StartModesTest)
#include "test_modes.moc"
