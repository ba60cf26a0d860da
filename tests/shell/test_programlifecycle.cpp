// The program itself, started as the autostart entry and the service start it: no
// start-up warning holds monitoring, signals end it the way File > Exit does, and a
// second service for the same user ends instead of starting children for ever.
#include "app/shell/servicesupervisor.h"
#include "shell/programrun.h"
#include "support/filemodes.h"
#include "support/testregistry.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using shelltest::ProgramHome;

namespace {

// An X server of the test's own (Xvfb picks a free display) with an XEmbed system
// tray (trayer), as on a desktop; ready() is false when a tool is missing.
class DesktopWithTray {
public:
    DesktopWithTray()
    {
        for (const char* tool : {"Xvfb", "trayer", "xdotool"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
                missing = QLatin1String(tool);
                return;
            }
        }
        server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp")});
        if (!QTest::qWaitFor([this] { return server.canReadLine() || server.state() == QProcess::NotRunning; }, 30000))
            return;
        const QByteArray number = server.readLine().trimmed();
        if (number.isEmpty())
            return;
        display = QStringLiteral(":") + QString::fromLatin1(number);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        tray.setProcessEnvironment(environment);
        tray.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                              QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                                              QStringLiteral("--width"), QStringLiteral("200"), QStringLiteral("--height"),
                                              QStringLiteral("32")});
        trayUp = QTest::qWaitFor([this] { return !xdotool({QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("trayer")}).isEmpty(); }, 30000);
    }
    ~DesktopWithTray()
    {
        for (QProcess* process : {&tray, &server}) {
            process->terminate();
            process->waitForFinished(10000);
        }
    }

    bool ready() const { return missing.isEmpty() && trayUp; }

    // The ids of the visible windows whose title is exactly `title`.
    QByteArray visibleWindowsTitled(const QString& title) const
    {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                        QStringLiteral("^%1$").arg(title)});
    }

    // A program environment on this display.
    void showOn(QProcessEnvironment& environment) const
    {
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        for (const char* name : {"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
            environment.remove(QLatin1String(name));
    }

    QString missing;

private:
    QByteArray xdotool(const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("xdotool"), arguments);
        process.waitForFinished(10000);
        return process.readAllStandardOutput().trimmed();
    }

    QProcess server;
    QProcess tray;
    QString display;
    bool trayUp = false;
};

void writeRandomBytes(const QString& path)
{
    QFile file(path);
    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(46);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The history file as the next start finds it: the rows of the first cycle, no
// journal of an interrupted write, and nothing damaged.
struct HistoryState {
    qsizetype samples = -1;
    bool journalLeft = true;
    QString integrity;
};

HistoryState historyState(const QString& path)
{
    HistoryState state;
    state.journalLeft = QFile::exists(path + QStringLiteral("-journal")) || QFile::exists(path + QStringLiteral("-wal"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ended-program"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
                state.integrity = query.value(0).toString();
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM sample_logs")) && query.next())
                state.samples = query.value(0).toLongLong();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ended-program"));
    return state;
}

} // namespace

class ProgramLifecycleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The autostart command on a desktop with a tray, for a user without root privileges,
    // with a history that cannot be read: the status server answers and the first cycle
    // is served while the warnings' boxes stand open, unanswered, and the warnings say
    // which file or folder and why.
    void startupWarningsDoNotHoldTheStart_data()
    {
        QTest::addColumn<bool>("foreignDataFolder"); // else the history file is random bytes
        QTest::newRow("data folder refused") << true;
        QTest::newRow("history of random bytes") << false;
    }
    void startupWarningsDoNotHoldTheStart()
    {
        QFETCH(bool, foreignDataFolder);
        DesktopWithTray desktop;
        if (!desktop.missing.isEmpty())
            QSKIP(qPrintable(desktop.missing + QStringLiteral(" is not installed (scripts/install-deps.sh installs it)")));
        QVERIFY2(desktop.ready(), "Xvfb or trayer did not start");

        ProgramHome home;
        QVERIFY(QDir().mkpath(home.dataFolder()));
        QStringList expected; // what the warnings must name
        if (foreignDataFolder) {
            // As root the folder is given to the user nobody; otherwise it is left open to
            // everybody like /tmp (sticky), which the program does not tighten either.
            const bool givenAway = ::geteuid() == 0 && testsupport::giveToAnotherUser(home.dataFolder());
            if (!givenAway)
                QCOMPARE(::chmod(QFile::encodeName(home.dataFolder()).constData(), 01777), 0);
            expected << QStringLiteral("Database Error: Failed to initialize SQLite database. Trend logging disabled.\n\nFile: %1\nReason: cannot use the folder of %1")
                            .arg(home.databasePath())
                     << QStringLiteral("Unsafe Folder: Kestrova does not use the folder %1").arg(home.dataFolder())
                     << (givenAway ? QStringLiteral("it belongs to another user (owner: user id 65534)")
                                   : QStringLiteral("other users can change it (mode 1777)"));
        } else {
            writeRandomBytes(home.databasePath());
            expected << QStringLiteral("Database Error: Failed to initialize SQLite database. Trend logging disabled.\n\nFile: %1\nReason: file is not a database")
                            .arg(home.databasePath());
        }
        expected << QStringLiteral("Root Privileges Required: ");

        QProcess program;
        desktop.showOn(home.environment);
        home.environment.insert(QStringLiteral("KESTROVA_SIM_ADMIN"), QStringLiteral("0"));
        home.start(program, {QStringLiteral("--monitor-only"), QStringLiteral("--minimized")});
        QVERIFY(program.waitForStarted());

        QJsonObject status;
        QTRY_VERIFY_WITH_TIMEOUT(!(status = home.statusAfterFirstCycle()).isEmpty() || program.state() != QProcess::Running, 60000);
        QCOMPARE(program.state(), QProcess::Running);
        QCOMPARE(status.value(QLatin1String("disks")).toArray().size(), 6); // the six simulated drives
        // Nobody has answered a box: they are open beside the running monitor.
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.visibleWindowsTitled(QStringLiteral("Database Error")).isEmpty(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.visibleWindowsTitled(QStringLiteral("Root Privileges Required")).isEmpty(), 30000);
        if (foreignDataFolder)
            QTRY_VERIFY_WITH_TIMEOUT(!desktop.visibleWindowsTitled(QStringLiteral("Unsafe Folder")).isEmpty(), 30000);
        QVERIFY(!home.get(QStringLiteral("/agent/v1/ping")).isEmpty());

        program.terminate();
        QVERIFY(program.waitForFinished(30000));
        const QString log = QString::fromLocal8Bit(program.readAllStandardError());
        for (const QString& text : expected)
            QVERIFY2(log.contains(text), qPrintable(text + QStringLiteral("\n--- log:\n") + log));
    }

    // Logout, `systemctl stop`, `kill`, Ctrl+C and a closed session end the program as
    // File > Exit does: status 0, and the history closed with nothing half-written.
    void signalsEndTheProgramLikeExit_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void signalsEndTheProgramLikeExit()
    {
        QFETCH(int, signalNumber);
        ProgramHome home;
        QProcess program;
        home.start(program, {QStringLiteral("--monitor-only")});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!home.statusAfterFirstCycle().isEmpty() || program.state() != QProcess::Running, 60000);
        QCOMPARE(program.state(), QProcess::Running);

        QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const HistoryState history = historyState(home.databasePath());
        QVERIFY(!history.journalLeft);
        QCOMPARE(history.integrity, QStringLiteral("ok"));
        QCOMPARE(history.samples, qsizetype(6)); // one per simulated drive: the first cycle
    }

    // A second "--service" of the same user (a user unit beside the autostart entry):
    // its child hands over to the running instance, and the service ends with one line
    // instead of starting a child every five seconds.
    void secondServiceEndsWithOneLine()
    {
        ProgramHome home;
        QProcess first;
        home.start(first, {QStringLiteral("--monitor-only")});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!home.get(QStringLiteral("/agent/v1/ping")).isEmpty() || first.state() != QProcess::Running, 60000);
        QCOMPARE(first.state(), QProcess::Running);

        QProcess service;
        home.start(service, {QStringLiteral("--service")});
        QVERIFY(service.waitForStarted());
        QVERIFY(service.waitForFinished(60000));
        QCOMPARE(service.exitStatus(), QProcess::NormalExit);
        QCOMPARE(service.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(service.readAllStandardOutput()),
                 QStringLiteral("[Kestrova] service: Kestrova already runs for this user (its monitor-only start handed "
                                "over to that instance); the service ends.\n"));
        QCOMPARE(first.state(), QProcess::Running); // the running instance is left as it was

        first.terminate();
        QVERIFY(first.waitForFinished(30000));
    }
};

KESTROVA_TEST_CLASS(ProgramLifecycleTest)
#include "test_programlifecycle.moc"
