#include "app/shell/servicesupervisor.h"
#include "support/testregistry.h"

#include <QElapsedTimer>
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

    void firstStartFailureIsReported()
    {
        ServiceSupervisor supervisor(QStringLiteral("/nonexistent/kestrova"), {QStringLiteral("--monitor-only")}, 20);
        QVERIFY(!supervisor.start());
        QVERIFY(!supervisor.hasChild());
    }
};

KESTROVA_TEST_CLASS(ServiceSupervisorTest)
#include "test_supervisor.moc"
