/*
 * Checks how starting the program at login is registered, read back and removed, both through the
 * Windows tools schtasks and sc and through a desktop entry on Linux. For tool calls, results are
 * queued on ScriptedPorts in the order the code will ask for them, and the recorded arguments and
 * time limits are compared afterwards. Entry files are tested on an AutostartFolder in a temporary
 * folder, and TaskToolStandIn joins the two by answering tool calls from such an entry. On that
 * side every route leads to one entry named kestrova.
 */
#include "app/shell/autostart.h"
#include "platform/system/tasktoolstandin.h"
#include "shelltestsupport.h"
#include "support/filemodes.h"
#include "support/testregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using shelltest::exited;

// Outputs as the Windows tools print them, English and Chinese.
static const QByteArray kEnglishListing =
    "\r\nFolder: \\\r\nHostName:                             PC01\r\nTaskName:                             \\KestrovaBackgroundMonitor\r\n"
    "Status:                               Ready\r\nTask To Run:                          \"C:\\Program Files\\Kestrova\\Kestrova.exe\" --monitor-only\r\n"
    "Start In:                             N/A\r\n";
static const QByteArray kChineseListing = QStringLiteral(
    "\r\n文件夹: \\\r\n主机名:                               PC01\r\n任务名:                               \\KestrovaBackgroundMonitor\r\n"
    "要运行的任务:                         \"D:\\工具\\Kestrova.exe\" --minimized\r\n").toLocal8Bit();
// The error number stands in the text; serviceQuery pairs this text with exit code 0 and with
// 1060.
static const QByteArray kScMissing = "[SC] EnumQueryServicesStatus:OpenService FAILED 1060:\r\n\r\nThe specified service does not exist as an installed service.\r\n";
static const QByteArray kScRunning = "\r\nSERVICE_NAME: KestrovaService\r\n        TYPE               : 10  WIN32_OWN_PROCESS\r\n        STATE              : 4  RUNNING\r\n";

// Has no members: a test that needs ports or a folder builds its own, so tests do not depend on
// their order.
class AutostartTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runSchtasksOutcomes_data()
    {
        QTest::addColumn<platform::ProcessResult>("result");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("output");
        QTest::newRow("success trimmed") << exited(0, "SUCCESS: The scheduled task \"KestrovaBackgroundMonitor\" has successfully been created.\r\n")
                                         << true << "SUCCESS: The scheduled task \"KestrovaBackgroundMonitor\" has successfully been created.";
        // Both streams are joined first and only then trimmed: the blank after "partial" stays as
        // the separator, the line break at the end goes.
        QTest::newRow("failure with text, stdout then stderr") << exited(1, "partial ", "ERROR: Access is denied.\r\n") << false
                                                               << "partial ERROR: Access is denied.";
        // Nothing is left of this output after trimming, so a fixed text takes its place and the
        // user never gets an empty message.
        QTest::newRow("failure without text") << exited(5, "  \r\n") << false << "schtasks failed.";
        QTest::newRow("time-out") << platform::ScriptedProcessRunner::timedOut() << false << "schtasks timed out.";
        // A default ProcessResult stands for a tool that never started; it gets the same text as a
        // time-out.
        QTest::newRow("cannot start") << platform::ProcessResult{} << false << "schtasks timed out.";
    }
    void runSchtasksOutcomes()
    {
        QFETCH(platform::ProcessResult, result);
        QFETCH(bool, ok);
        QFETCH(QString, output);
        shelltest::ScriptedPorts ports;
        ports.runner->expect(QStringLiteral("schtasks"), result);
        QString text;
        QCOMPARE(runSchtasks({QStringLiteral("/Query")}, &text), ok);
        QCOMPARE(text, output);
        // Changes to tasks may take 30 s; the listing query below is limited to 15 s and the
        // service query to 8 s.
        QCOMPARE(ports.runner->calls.at(0).timeoutMs, 30000);
    }

    void createAndDeleteArguments()
    {
        shelltest::ScriptedPorts ports;
        // One result for each call: creating takes the first, deleting the second.
        ports.runner->expect(QStringLiteral("schtasks"), exited(0, "ok"));
        ports.runner->expect(QStringLiteral("schtasks"), exited(0, "ok"));
        QVERIFY(createLogonTask(true));
        QVERIFY(deleteLogonTask());
        const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
        // The program path carries quotes of its own inside the /TR value, so a path with blanks
        // stays one piece when the task runs. /F replaces an existing task without asking; there
        // is nobody to answer a prompt, and the tool would wait until its time limit.
        QCOMPARE(ports.runner->calls.at(0).arguments,
                 QStringList({"/Create", "/TN", "KestrovaBackgroundMonitor", "/TR", "\"" + program + "\" --monitor-only", "/SC",
                              "ONLOGON", "/RL", "HIGHEST", "/F"}));
        QCOMPARE(ports.runner->calls.at(1).arguments, QStringList({"/Delete", "/TN", "KestrovaBackgroundMonitor", "/F"}));
    }

    void taskCommandLineFromListing_data()
    {
        QTest::addColumn<platform::ProcessResult>("result");
        QTest::addColumn<QString>("command");
        // The value starts after the label's colon and runs to the end of the line. The colon in
        // C: must not cut it, and quotes and arguments belong to it.
        QTest::newRow("English") << exited(0, kEnglishListing) << "\"C:\\Program Files\\Kestrova\\Kestrova.exe\" --monitor-only";
        QTest::newRow("Chinese") << exited(0, kChineseListing) << "\"D:\\工具\\Kestrova.exe\" --minimized";
        QTest::newRow("label in other case") << exited(0, "TASK TO RUN:   x.exe --monitor-only\n") << "x.exe --monitor-only";
        // A successful call whose listing lacks the label gives an empty command, just as a failed
        // or timed-out call does; callers cannot tell these cases apart by the return value.
        QTest::newRow("no such line") << exited(0, "TaskName: \\KestrovaBackgroundMonitor\n") << "";
        QTest::newRow("not found") << exited(1, "", "ERROR: The system cannot find the file specified.\r\n") << "";
        QTest::newRow("time-out") << platform::ScriptedProcessRunner::timedOut() << "";
    }
    void taskCommandLineFromListing()
    {
        QFETCH(platform::ProcessResult, result);
        QFETCH(QString, command);
        shelltest::ScriptedPorts ports;
        ports.runner->expect(QStringLiteral("schtasks"), result);
        QCOMPARE(queryLogonTaskCommandLine(), command);
        // /FO LIST puts each field on its own line and /V adds the details, among them the command
        // line being looked for.
        QCOMPARE(ports.runner->calls.at(0).arguments,
                 QStringList({"/Query", "/TN", "KestrovaBackgroundMonitor", "/FO", "LIST", "/V"}));
        QCOMPARE(ports.runner->calls.at(0).timeoutMs, 15000);
    }

    void queryXmlOutcomes()
    {
        shelltest::ScriptedPorts ports;
        // Three outcomes for three calls in a row: the definition, a failure without text, and a
        // time-out.
        ports.runner->expect(QStringLiteral("schtasks"), exited(0, "<Task/>\r\n"));
        ports.runner->expect(QStringLiteral("schtasks"), exited(1, ""));
        ports.runner->expect(QStringLiteral("schtasks"), platform::ScriptedProcessRunner::timedOut());
        QString xml, error;
        QVERIFY(queryLogonTaskXml(&xml, &error));
        QCOMPARE(xml, QStringLiteral("<Task/>"));
        QVERIFY(!queryLogonTaskXml(&xml, &error));
        // A silent failure is reported as a missing task here, where runSchtasks would say
        // "schtasks failed."
        QCOMPARE(error, QStringLiteral("Task not found."));
        QVERIFY(!queryLogonTaskXml(&xml, &error));
        QCOMPARE(error, QStringLiteral("schtasks timed out."));
    }

    void serviceQuery_data()
    {
        QTest::addColumn<platform::ProcessResult>("result");
        QTest::addColumn<bool>("installed");
        QTest::newRow("running") << exited(0, kScRunning) << true;
        // The exit code alone does not decide: sc can end with 0 while its text reports error
        // 1060, and the service still counts as not installed.
        QTest::newRow("1060 with exit 0") << exited(0, kScMissing) << false;
        QTest::newRow("1060 exit code") << exited(1060, kScMissing) << false;
        // When the tool gives no answer, the service counts as not installed, both after a
        // time-out and when sc cannot be started.
        QTest::newRow("time-out") << platform::ScriptedProcessRunner::timedOut() << false;
        QTest::newRow("tool missing") << platform::ProcessResult{} << false;
    }
    void serviceQuery()
    {
        QFETCH(platform::ProcessResult, result);
        QFETCH(bool, installed);
        shelltest::ScriptedPorts ports;
        ports.runner->expect(QStringLiteral("sc"), result);
        QCOMPARE(isServiceInstalled(QStringLiteral("KestrovaService")), installed);
        QCOMPARE(ports.runner->calls.at(0).arguments, QStringList({"query", "KestrovaService"}));
        QCOMPARE(ports.runner->calls.at(0).timeoutMs, 8000);
    }

    void runValueRoundTrip()
    {
        shelltest::ScriptedPorts ports;
        // The ports are rooted in a new temporary folder, so no entry can exist yet.
        QVERIFY(!isStartupEntryPresent());
        QVERIFY(setStartupEntry(false, false)); // nothing to remove is no failure
        QVERIFY(setStartupEntry(true, false));
        const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
        QCOMPARE(startupEntryCommand(), "\"" + program + "\"");
        QVERIFY(!startupEntryUsesMonitorOnly());
        // Writing again replaces the same entry, so the argument can be switched on without
        // removing the entry first.
        QVERIFY(setStartupEntry(true, true));
        QCOMPARE(startupEntryCommand(), "\"" + program + "\" --monitor-only");
        QVERIFY(startupEntryUsesMonitorOnly());
        // The desktop entry starts the same program with the same argument.
        QFile entry(platform::systemPorts().autostart->entryPath(QStringLiteral("kestrova")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // Exec= has no quotes around the path, unlike the command read back above, because they
        // are added only where the path needs them (see desktopEntryExecLine). The test program's
        // own path must therefore contain no blanks.
        QVERIFY(entry.readAll().contains("Exec=" + program.toUtf8() + " --monitor-only\n"));
        QVERIFY(setStartupEntry(false, false));
        QVERIFY(!isStartupEntryPresent());
    }

    void desktopEntryExecLine_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "\"/opt/kestrova/kestrova\" --monitor-only" << "/opt/kestrova/kestrova --monitor-only";
        // A blank is what makes the quotes necessary; in the plain row they are dropped from
        // Exec=.
        QTest::newRow("blanks") << "\"/opt/my apps/kestrova\"" << "\"/opt/my apps/kestrova\"";
        // Two layers of escaping meet here. A dollar sign inside quotes needs a backslash, and the
        // file format doubles that backslash, so a$b is written as a\\$b. A percent sign would
        // start a field code, so k%1 becomes k%%1.
        QTest::newRow("dollar and percent") << "\"/opt/a$b/k%1\" --minimized" << "\"/opt/a\\\\$b/k%%1\" --minimized";
    }
    void desktopEntryExecLine()
    {
        QFETCH(QString, command);
        QFETCH(QString, exec);
        QTemporaryDir dir;
        platform::AutostartFolder folder(dir.path());
        QVERIFY(folder.write(QStringLiteral("Tolvane"), command));
        // Reading gives back exactly the text that was written, quotes included, even where Exec=
        // spells it differently.
        QCOMPARE(folder.command(QStringLiteral("Tolvane")).value_or(QString()), command);
        QFile entry(folder.entryPath(QStringLiteral("Tolvane")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // The line breaks on both sides make sure the expected text is the whole Exec line, not
        // just a part of it.
        QVERIFY2(QString::fromUtf8(entry.readAll()).contains(QStringLiteral("\nExec=") + exec + QLatin1Char('\n')), qPrintable(exec));
    }

    // Whoever can rewrite Exec= runs code at the next logon: folder and entry stay the user's.
    void entryIsPrivateWhateverTheUmask()
    {
        // With a umask of 0 the system takes no permission bits away, so the private modes below
        // have to come from the folder class itself.
        const testsupport::ScopedUmask open(0);
        QTemporaryDir dir;
        // Neither config nor autostart exists yet; write() has to create them, and the last folder
        // gets mode 0700.
        const QString autostart = dir.filePath(QStringLiteral("config/autostart"));
        platform::AutostartFolder folder(autostart);
        QVERIFY(folder.write(QStringLiteral("Tolvane"), QStringLiteral("\"/opt/k/kestrova\" --monitor-only")));
        QCOMPARE(testsupport::fileMode(autostart), 0700);
        const QString entry = folder.entryPath(QStringLiteral("Tolvane"));
        QCOMPARE(testsupport::fileMode(entry), 0600);
        // An entry left writable by others is made private when it is written again.
        QVERIFY(QFile::setPermissions(entry, QFileDevice::Permissions(0x6666)));
        // The hex digits stand for owner, user, group and other, and 6 is read plus write (4 + 2),
        // which comes out as mode 0666. This check proves the entry really was open before it is
        // written again.
        QCOMPARE(testsupport::fileMode(entry), 0666);
        QVERIFY(folder.write(QStringLiteral("Tolvane"), QStringLiteral("\"/opt/k/kestrova\"")));
        QCOMPARE(testsupport::fileMode(entry), 0600);
    }

    // An entry made by hand or by another tool has only the standard keys, so the command is taken
    // from its Exec line as it stands. A name that leads out of the folder has no command.
    void entryWrittenElsewhereReadsItsExecLine()
    {
        QTemporaryDir dir;
        platform::AutostartFolder folder(dir.path());
        QFile entry(folder.entryPath(QStringLiteral("Tolvane")));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nExec=/usr/bin/kestrova --monitor-only\n");
        // The text must be on disk before the folder opens the same file by its path.
        entry.close();
        QCOMPARE(folder.command(QStringLiteral("Tolvane")).value_or(QString()), QStringLiteral("/usr/bin/kestrova --monitor-only"));
        QVERIFY(!folder.command(QStringLiteral("../Tolvane")).has_value());
    }

    void upperCaseMonitorOnlyCounts()
    {
        shelltest::ScriptedPorts ports;
        // Written past setStartupEntry, which would use the lower-case spelling, but under the
        // same entry name that the startup functions read.
        QVERIFY(platform::systemPorts().autostart->write(QStringLiteral("kestrova"), QStringLiteral("\"/opt/k/kestrova\" --MONITOR-ONLY")));
        QVERIFY(startupEntryUsesMonitorOnly());
    }

    // These functions only build and split text, so Windows paths can be tested on any system.
    void pathWithBlanksStaysOnePiece()
    {
        const QString program = QStringLiteral("C:\\Program Files\\Kestrova\\Kestrova.exe");
        QCOMPARE(startupEntryData(program, true), QStringLiteral("\"C:\\Program Files\\Kestrova\\Kestrova.exe\" --monitor-only"));
        // Without monitor-only the logon task starts the program with --minimized, whereas the
        // startup entry then has no argument at all.
        QCOMPARE(logonTaskCommandFor(program, false), QStringLiteral("\"C:\\Program Files\\Kestrova\\Kestrova.exe\" --minimized"));
        // Splitting removes the quotes and gives two pieces. Unquoted, the path would already
        // break at the blank in Program Files.
        QCOMPARE(platform::splitWindowsCommandLine(logonTaskCommandFor(program, true)),
                 QStringList({program, QStringLiteral("--monitor-only")}));
    }

    // The copied registration command, run by a shell, writes the very entry the
    // registration writes, for a program path with blanks and quotes too; it is one line.
    void copiedRegistrationCommandWritesTheEntry()
    {
        shelltest::ScriptedPorts ports;
        // Each special character tests the quoting in its own way: blanks would split the path,
        // the apostrophe and the double quotes would end a quoted part, and $HOME would be
        // replaced by a folder. All of them have to reach the entry literally.
        const QString program = QStringLiteral("/opt/Kestrova Tools/it's \"k\" $HOME");
        const QString command = logonTaskCreateCommandTextFor(program, true);
        QVERIFY(!command.contains(QLatin1Char('\n')));
        QProcess shell;
        // A real shell runs the command, so the test depends on what sh makes of the quoting and
        // not on how the text looks.
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(shell.exitCode(), 0);
        const QString entry = QStringLiteral("kestrova"); // the one entry, also "Start at login"
        QCOMPARE(autostartEntryPath(), platform::systemPorts().autostart->entryPath(entry));
        QFile written(autostartEntryPath());
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The whole file is compared, so the copied command has to change along with entryText()
        // whenever the layout of the entry changes.
        QCOMPARE(QString::fromUtf8(written.readAll()), platform::AutostartFolder::entryText(logonTaskCommandFor(program, true)));
        // Keeps only the two read bits for group and others and expects none to be set: the copied
        // command has to make the file private as well.
        QCOMPARE(written.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
        QCOMPARE(platform::systemPorts().autostart->command(entry), logonTaskCommandFor(program, true));
    }

    // The Linux stand-in answers like the tools, so the whole round trip works here.
    void standInKeepsTheToolsMeaningful()
    {
        QTemporaryDir dir;
        auto tasks = std::make_shared<platform::AutostartFolder>(dir.path() + QStringLiteral("/autostart"));
        // The units folder is created by hand, while the autostart folder is left for the first
        // /Create to make.
        QDir().mkpath(dir.path() + QStringLiteral("/units"));
        platform::TaskToolStandIn standIn(tasks, {dir.path() + QStringLiteral("/units")});
        const QStringList query = {"/Query", "/TN", "KestrovaBackgroundMonitor", "/FO", "LIST", "/V"};

        platform::ProcessResult r = standIn.run(QStringLiteral("schtasks"), query, 1000);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.standardError.startsWith("No autostart entry at "));
        r = standIn.run(QStringLiteral("schtasks"),
                        {"/Create", "/TN", "KestrovaBackgroundMonitor", "/TR", "\"/opt/my apps/kestrova\" --monitor-only", "/SC", "ONLOGON", "/RL", "HIGHEST", "/F"},
                        1000);
        QCOMPARE(r.exitCode, 0);
        // What the user reads in the box is about the autostart entry, and every task is that one entry.
        const QString entry = tasks->entryPath(QStringLiteral("kestrova"));
        QCOMPARE(QString::fromLocal8Bit(r.standardOutput), "Autostart entry written: " + entry + "\n");
        QCOMPARE(tasks->command(QStringLiteral("kestrova")), QStringLiteral("\"/opt/my apps/kestrova\" --monitor-only"));
        // Another task name is found as well, although only KestrovaBackgroundMonitor was created.
        QCOMPARE(standIn.run(QStringLiteral("schtasks"), {"/Query", "/TN", "Kestrova", "/FO", "LIST"}, 1000).exitCode, 0);
        r = standIn.run(QStringLiteral("schtasks"), query, 1000);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(parseTaskToRun(QString::fromLocal8Bit(r.standardOutput)), QStringLiteral("\"/opt/my apps/kestrova\" --monitor-only"));
        r = standIn.run(QStringLiteral("schtasks"), {"/Query", "/TN", "KestrovaBackgroundMonitor", "/XML"}, 1000);
        // The task's definition is its autostart entry.
        QCOMPARE(QString::fromUtf8(r.standardOutput),
                 platform::AutostartFolder::entryText(QStringLiteral("\"/opt/my apps/kestrova\" --monitor-only")));
        QVERIFY(r.standardOutput.contains("\nExec=\"/opt/my apps/kestrova\" --monitor-only\n"));
        QCOMPARE(standIn.run(QStringLiteral("schtasks"), {"/Delete", "/TN", "KestrovaBackgroundMonitor", "/F"}, 1000).exitCode, 0);
        // Deleting a second time is an error for the tool, unlike setStartupEntry(false, ...),
        // which accepts that there is nothing to remove.
        r = standIn.run(QStringLiteral("schtasks"), {"/Delete", "/TN", "KestrovaBackgroundMonitor", "/F"}, 1000);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(QString::fromLocal8Bit(r.standardError), "No autostart entry at " + entry + ".\n");

        r = standIn.run(QStringLiteral("sc"), {"query", "KestrovaService"}, 1000);
        // The number is given both as exit code and in the text, so either way of recognising a
        // missing service works.
        QCOMPARE(r.exitCode, 1060);
        QVERIFY(r.standardOutput.contains("1060"));
        QFile unit(dir.path() + QStringLiteral("/units/KestrovaService.service"));
        // An empty unit file is enough: the service counts as installed because the file exists,
        // whatever it contains.
        QVERIFY(unit.open(QIODevice::WriteOnly));
        unit.close();
        QCOMPARE(standIn.run(QStringLiteral("sc"), {"query", "KestrovaService"}, 1000).exitCode, 0);
    }

    // The one entry as desktops list it: name, comment in both languages, the
    // program's icon (put into the icon theme folder), and valid by the
    // desktop-entry rules.
    void entryAsDesktopsShowIt()
    {
        shelltest::ScriptedPorts ports;
        QVERIFY(setStartupEntry(true, true));
        QFile entry(autostartEntryPath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // Split into whole lines, so that an expected key cannot match as part of a longer line.
        const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
        for (const char* line : {"[Desktop Entry]", "Type=Application", "Name=Kestrova",
                                 "Comment=Starts the Kestrova disk health monitor at login", "Icon=kestrova"})
            QVERIFY2(lines.contains(QLatin1String(line)), line);
        QVERIFY(lines.contains(QStringLiteral("Comment[zh_CN]=登录时启动 Kestrova 磁盘健康监控")));
        QVERIFY(autostartEntryPath().endsWith(QStringLiteral("/autostart/kestrova.desktop")));

        // Writing the entry has also installed the icon. Icon= gives only a name, which desktops
        // look up in the icon theme, so without this file they would find no picture.
        const QString icon = platform::systemPorts().autostart->iconPath();
        QVERIFY(icon.endsWith(QStringLiteral("/icons/hicolor/256x256/apps/kestrova.png")));
        QFile picture(QStringLiteral(":/assets/app-icon.png"));
        QVERIFY(picture.open(QIODevice::ReadOnly));
        QFile installed(icon);
        QVERIFY(installed.open(QIODevice::ReadOnly));
        // Compared byte for byte with the picture built into the program: the icon is copied, not
        // scaled or converted.
        QCOMPARE(installed.readAll(), picture.readAll());

        // The freedesktop validator, where it is installed (scripts/install-deps.sh installs it).
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // Where the validator is not installed, this part is left out and the test can still pass.
        if (!validator.isEmpty()) {
            QProcess check;
            check.start(validator, {autostartEntryPath()});
            QVERIFY(check.waitForFinished(30000));
            const QByteArray said = check.readAllStandardOutput() + check.readAllStandardError();
            // The validator can print warnings and still end with 0, so its output has to be empty
            // too.
            QVERIFY2(check.exitCode() == 0 && said.trimmed().isEmpty(), said.constData());
        }
    }

    // Entries of earlier versions (the Run value and one per logon task) become the
    // one entry; a monitor-only command is kept first so readiness stays, and an entry
    // already in place is not overwritten.
    void earlierEntriesBecomeOne_data()
    {
        QTest::addColumn<QStringList>("earlier"); // name=command
        QTest::addColumn<QString>("current");     // the one entry's command before, empty when none
        QTest::addColumn<QString>("kept");
        QTest::newRow("none") << QStringList{} << QString() << QString();
        QTest::newRow("Run value only") << QStringList{"Tolvane=\"/opt/k\""} << QString() << "\"/opt/k\"";
        // Being first does not decide: the plain Run value loses to the monitor-only commands, and
        // of those two the one without --minimized is kept.
        QTest::newRow("all three, the task monitor-only")
            << QStringList{"Tolvane=\"/opt/k\"", "kestrova-task-KestrovaBackgroundMonitor=\"/opt/k\" --monitor-only",
                           "kestrova-task-Kestrova=\"/opt/k\" --monitor-only --minimized"}
            << QString() << "\"/opt/k\" --monitor-only";
        // Both commands are monitor-only here, and the Run value's is kept although the install
        // task is written first.
        QTest::newRow("install task and Run value, both monitor-only")
            << QStringList{"kestrova-task-Kestrova=\"/opt/k\" --monitor-only --minimized", "Tolvane=\"/opt/k\" --monitor-only"}
            << QString() << "\"/opt/k\" --monitor-only";
        // The existing entry wins even over a monitor-only command, and the earlier entry is still
        // removed.
        QTest::newRow("the one entry stays") << QStringList{"Tolvane=\"/opt/k\" --monitor-only"} << "\"/new/k\""
                                             << "\"/new/k\"";
    }
    void earlierEntriesBecomeOne()
    {
        QFETCH(QStringList, earlier);
        QFETCH(QString, current);
        QFETCH(QString, kept);
        QTemporaryDir dir;
        platform::AutostartFolder folder(dir.path());
        // The name is what stands before the first equals sign, the command everything after it,
        // so a command may contain further equals signs. Tolvane="/opt/k" gives the name Tolvane
        // and the command "/opt/k" with its quotes.
        for (const QString& pair : earlier)
            QVERIFY(folder.write(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1)));
        if (!current.isEmpty())
            QVERIFY(folder.write(QStringLiteral("kestrova"), current));
        adoptLegacyAutostartEntries(folder);
        QCOMPARE(folder.command(QStringLiteral("kestrova")).value_or(QString()), kept);
        // Lists the files to prove that the earlier entries are gone and not merely ignored; one
        // left behind would start the program a second time at login. With nothing to adopt, no
        // entry is created.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), kept.isEmpty() ? QStringList() : QStringList{"kestrova.desktop"});
    }

    // An earlier entry stays while the one entry cannot be written: login still starts the program.
    void earlierEntryStaysWhenTheOneCannotBeWritten()
    {
        QTemporaryDir dir;
        platform::AutostartFolder folder(dir.path());
        QVERIFY(folder.write(QStringLiteral("Tolvane"), QStringLiteral("\"/opt/k\" --monitor-only")));
        // A folder of that name makes the write fail for every user, root included, whom removed
        // permissions would not stop.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("kestrova.desktop"))); // a folder in the way
        adoptLegacyAutostartEntries(folder);
        // The earlier entry may be removed only after the new one is in place. In the other order,
        // a failed write would leave no entry at all.
        QCOMPARE(folder.command(QStringLiteral("Tolvane")), QStringLiteral("\"/opt/k\" --monitor-only"));
    }
};

KESTROVA_TEST_CLASS(AutostartTest)
#include "test_autostart.moc"
