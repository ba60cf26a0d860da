#include "app/shell/servicesupervisor.h"
#include "support/filecontents.h"
#include "support/testregistry.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>

class ServiceSupervisorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void deadChildIsReplaced()
    {
        // A child that ends at once; the check runs every 50 ms instead of 5000 ms.
        ServiceSupervisor supervisor(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")}, 50);
        QSignalSpy started(&supervisor, &ServiceSupervisor::childStarted);
        QVERIFY(supervisor.start());
        QTRY_VERIFY(supervisor.startCount() >= 3);
        QVERIFY(started.size() >= 3);
        QVERIFY(started.at(0).at(0).toLongLong() != started.at(1).at(0).toLongLong());
        supervisor.stop();
        const int count = supervisor.startCount();
        QTest::qWait(150);
        QCOMPARE(supervisor.startCount(), count); // nothing restarted after stop
    }

    void liveChildIsLeftAloneAndEndedOnStop()
    {
        ServiceSupervisor supervisor(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, 20);
        QVERIFY(supervisor.start());
        QTest::qWait(100);
        QCOMPARE(supervisor.startCount(), 1);
        QVERIFY(supervisor.hasChild());
        QElapsedTimer timer;
        timer.start();
        supervisor.stop();
        QVERIFY(!supervisor.hasChild());
        QVERIFY(timer.elapsed() < 5000); // ended, not waited out
    }

    // The program's background start keeps running: checked thirty times, it is never
    // replaced, and stopping the supervisor ends it.
    void monitorOnlyProgramStaysUp()
    {
        QTemporaryDir home;
        const QList<QPair<const char*, QString>> environment = {
            {"HOME", home.path()}, {"XDG_CONFIG_HOME", home.filePath(QStringLiteral("config"))},
            {"XDG_DATA_HOME", home.filePath(QStringLiteral("data"))}, {"XDG_RUNTIME_DIR", home.path()},
            {"TMPDIR", home.path()}, {"USERNAME", QStringLiteral("kestrova-supervisor-test")}};
        QList<QPair<const char*, QByteArray>> saved;
        for (const auto& [name, value] : environment) {
            saved.append({name, qgetenv(name)});
            qputenv(name, value.toLocal8Bit());
        }
        ServiceSupervisor supervisor(QStringLiteral(KESTROVA_EXECUTABLE), {QStringLiteral("--monitor-only")}, 100);
        const bool started = supervisor.start();
        QTest::qWait(3000);
        const bool alive = supervisor.hasChild();
        const int starts = supervisor.startCount();
        supervisor.stop();
        for (const auto& [name, value] : saved)
            qputenv(name, value);
        QVERIFY(started);
        QVERIFY(alive);
        QCOMPARE(starts, 1);
        QVERIFY(!supervisor.hasChild());
    }

    // The child learns that it runs for the service (and so shows nothing that waits
    // for a person); this process is no such child.
    void childIsMarkedAsTheServiceChild()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("marker"));
        ServiceSupervisor supervisor(QStringLiteral("/bin/sh"),
                                     {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$KESTROVA_SERVICE_CHILD\" > \"$0\""), file},
                                     60000);
        QVERIFY(supervisor.start());
        QTRY_VERIFY(QFileInfo(file).size() > 0);
        supervisor.stop();
        QCOMPARE(testsupport::readFile(file), QByteArray("1"));
        QVERIFY(!isServiceChild());
    }

    // A child that handed its start over to an instance already running for the user
    // is not replaced: the supervisor stops and says so, once.
    void childThatHandedOverIsNotReplaced()
    {
        ServiceSupervisor supervisor(QStringLiteral("/bin/sh"),
                                     {QStringLiteral("-c"), QStringLiteral("exit %1").arg(kHandedOverExitCode)}, 20);
        QSignalSpy handedOver(&supervisor, &ServiceSupervisor::handedOver);
        QVERIFY(supervisor.start());
        QTRY_COMPARE(handedOver.size(), 1);
        QTest::qWait(200); // ten more check intervals
        QCOMPARE(handedOver.size(), 1);
        QCOMPARE(supervisor.startCount(), 1);
        QVERIFY(!supervisor.hasChild());
    }

    void firstStartFailureIsReported()
    {
        ServiceSupervisor supervisor(QStringLiteral("/nonexistent/kestrova"), {QStringLiteral("--monitor-only")}, 20);
        QVERIFY(!supervisor.start());
        QVERIFY(!supervisor.hasChild());
    }
};

KESTROVA_TEST_CLASS(ServiceSupervisorTest)
#include "test_supervisor.moc"
