/*
 * Runs the single-instance channel between real processes and checks who holds the socket, who is
 * turned away and which message crosses over. Qt Test calls initTestCase first; it points the
 * environment at private folders, and the child processes inherit that environment, so both ends
 * work out the same address. The tests share this one address, so a test ends its peer or destroys
 * its guard before the next one listens. A peer reports on standard output with LISTENING, BUSY or
 * MSG: lines, while a guard in this process is watched through its secondaryInstanceMessage
 * signal.
 */
#include "app/shell/restart.h"
#include "app/shell/singleinstanceguard.h"
#include "app/shell/startup.h"
#include "platform/system/processinfo.h"
#include "support/testregistry.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

// Real processes on both ends: the program itself as the second start, a small
// peer (or this test) as the first instance.
class SingleInstanceTest : public QObject {
    Q_OBJECT

private:
    // Both folders live as long as the test object, because the environment refers to their paths
    // until the last test has run.
    QTemporaryDir m_runtime;
    QTemporaryDir m_config;

    // Returns once the peer has printed LISTENING, so the caller knows that the name is taken.
    // Waiting for the process start alone would leave a race between the peer's listen and the
    // caller's next step.
    void startPeer(QProcess& peer)
    {
        peer.start(QStringLiteral(INSTANCE_PEER_EXECUTABLE), QStringList());
        QVERIFY(peer.waitForStarted());
        QTRY_VERIFY(peer.canReadLine());
        QCOMPARE(peer.readLine().trimmed(), QByteArray("LISTENING"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Each run gets its own user name and runtime folder, so it never meets a real instance.
        qputenv("USERNAME", QByteArray("kestrova-test-") + QByteArray::number(QCoreApplication::applicationPid()));
        // This folder decides where the socket goes; the check below proves that the address
        // follows it before a test creates or removes anything there.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        QVERIFY(SingleInstanceGuard::serverAddress().startsWith(m_runtime.path()));
    }

    void serverNameFollowsTheUser()
    {
        // The name is changed only for this test. It must be put back at the end, since the later
        // tests and their child processes build the address from it.
        const QByteArray saved = qgetenv("USERNAME");
        qputenv("USERNAME", "alice");
        QCOMPARE(SingleInstanceGuard::serverName(), QStringLiteral("Kestrova_SingleInstance_alice"));
        // An empty USERNAME counts as missing: the name then ends in the login name, or in
        // "default" if that is empty too.
        qputenv("USERNAME", "");
        const QString login = platform::loginName();
        QCOMPARE(SingleInstanceGuard::serverName(),
                 QStringLiteral("Kestrova_SingleInstance_") + (login.isEmpty() ? QStringLiteral("default") : login));
        qputenv("USERNAME", saved);
    }

    void messageForOptions()
    {
        QCOMPARE(secondaryInstanceMessageFor({false, false}), QByteArray("show"));
        // The first flag does not change the message; only the second turns "show" into "noop".
        // The start options in the table below follow the same split.
        QCOMPARE(secondaryInstanceMessageFor({true, false}), QByteArray("show"));
        QCOMPARE(secondaryInstanceMessageFor({false, true}), QByteArray("noop"));
    }

    void secondStartHandsOverItsRequest_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("plain") << QStringList() << QByteArray("show");
        QTest::newRow("-m") << QStringList{"-m"} << QByteArray("show");
        QTest::newRow("--minimized") << QStringList{"--minimized"} << QByteArray("show");
        QTest::newRow("--monitor-only") << QStringList{"--monitor-only"} << QByteArray("noop");
    }
    void secondStartHandsOverItsRequest()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        SingleInstanceGuard first;
        QVERIFY(first.listen());
        // The spy is attached before the second process starts, so an early message cannot be
        // missed.
        QSignalSpy received(&first, &SingleInstanceGuard::secondaryInstanceMessage);

        QProcess second;
        second.start(QStringLiteral(KESTROVA_EXECUTABLE), arguments);
        QVERIFY(second.waitForStarted());
        // This wait keeps the event loop running, which the guard in this same process needs to
        // accept the connection and read from it. QProcess::waitForFinished would not run that
        // loop.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 10000);
        QCOMPARE(second.exitCode(), 0);
        // The second start ends before scanning anything: it only hands over.
        QVERIFY(!second.readAllStandardOutput().contains("platform backend"));
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toByteArray(), message);
    }

    void liveInstanceIsNotStolen()
    {
        QProcess peer;
        startPeer(peer);
        {
            // The refused guard lives in its own block so that its destructor has run before the
            // checks below. Neither the failed listen nor the teardown may remove the socket of
            // the live peer.
            SingleInstanceGuard second;
            QVERIFY(!second.listen());
            QVERIFY(!second.server);
        }
        QVERIFY(QFileInfo::exists(SingleInstanceGuard::serverAddress()));
        // An existing file does not prove that someone still answers, so a message is sent through
        // it and must come out at the peer.
        QVERIFY(SingleInstanceGuard::sendToRunningInstance("show"));
        QTRY_VERIFY(peer.canReadLine());
        QCOMPARE(peer.readLine().trimmed(), QByteArray("MSG:show"));
        peer.terminate();
        QVERIFY(peer.waitForFinished());
    }

    void successorWaitsForTheEndingInstance()
    {
        QProcess ending;
        startPeer(ending);
        // A plain second start is turned away at once.
        QProcess plain;
        plain.start(QStringLiteral(INSTANCE_PEER_EXECUTABLE), QStringList());
        QVERIFY(plain.waitForFinished(10000));
        QCOMPARE(plain.readAll().trimmed(), QByteArray("BUSY"));

        QProcess successor;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This variable is all that sets the successor apart from the plain start above, which
        // ended with BUSY.
        env.insert(QString::fromLatin1(kReplacesInstanceVariable), QStringLiteral("1"));
        successor.setProcessEnvironment(env);
        successor.start(QStringLiteral(INSTANCE_PEER_EXECUTABLE), QStringList());
        QVERIFY(successor.waitForStarted());
        QTest::qWait(1000); // the ending instance still holds the name: the successor waits
        QCOMPARE(successor.state(), QProcess::Running);
        QVERIFY(!successor.canReadLine());

        ending.terminate();
        QVERIFY(ending.waitForFinished());
        QTRY_VERIFY_WITH_TIMEOUT(successor.canReadLine(), 5000);
        QCOMPARE(successor.readLine().trimmed(), QByteArray("LISTENING"));
        // The successor must really own the channel now, not just have printed its line.
        QVERIFY(SingleInstanceGuard::sendToRunningInstance("show"));
        QTRY_VERIFY(successor.canReadLine());
        QCOMPARE(successor.readLine().trimmed(), QByteArray("MSG:show"));
        successor.terminate();
        QVERIFY(successor.waitForFinished());
    }

    void staleSocketIsCleared()
    {
        QProcess peer;
        startPeer(peer);
        peer.kill(); // a crash leaves the socket file behind
        QVERIFY(peer.waitForFinished());
        QVERIFY(QFileInfo::exists(SingleInstanceGuard::serverAddress()));
        // The file exists but nobody listens behind it, so sending must report failure. The new
        // guard below must then replace the leftover file and receive messages itself.
        QVERIFY(!SingleInstanceGuard::sendToRunningInstance("show", 500));

        SingleInstanceGuard next;
        QVERIFY(next.listen());
        QSignalSpy received(&next, &SingleInstanceGuard::secondaryInstanceMessage);
        QVERIFY(SingleInstanceGuard::sendToRunningInstance("noop"));
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toByteArray(), QByteArray("noop"));
    }

    // Links where the instance's socket and lock belong, the socket's to a live socket of
    // another program: not taken for a running instance, nothing sent or written through
    // them, and the instance listens in their place.
    void linksAtTheChannelAreNotFollowed()
    {
        QTemporaryDir other;
        QLocalServer foreign;
        QVERIFY(foreign.listen(other.filePath(QStringLiteral("foreign.sock"))));
        const QString address = SingleInstanceGuard::serverAddress();
        QVERIFY(QFile::link(other.filePath(QStringLiteral("foreign.sock")), address));
        // The target of this link does not exist. Opening the lock through the link would create
        // it in the other folder, which is what the check after listen() looks for.
        QVERIFY(QFile::link(other.filePath(QStringLiteral("lock")), address + QStringLiteral(".lock")));
        // Both warnings have to be announced before listen(). Qt Test also fails the test if an
        // announced message never comes, so these lines prove that each link was removed and
        // reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Removed the symbolic link .*\\.lock ")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Removed the symbolic link .*_SingleInstance_\\S* \\(to .*foreign\\.sock\\)")));
        SingleInstanceGuard guard;
        QVERIFY(guard.listen());
        QSignalSpy received(&guard, &SingleInstanceGuard::secondaryInstanceMessage);
        QVERIFY(!QFileInfo(address).isSymLink());
        QVERIFY(!QFileInfo::exists(other.filePath(QStringLiteral("lock"))));
        QVERIFY(SingleInstanceGuard::sendToRunningInstance("noop"));
        QTRY_COMPARE(received.size(), 1);
        // Checked last, after the event loop has run, because a QLocalServer takes in connections
        // from that loop.
        QVERIFY(!foreign.hasPendingConnections());
    }

    void socketIsPrivateAndRemovedAtTearDown()
    {
        {
            // The inner block ends the guard's life, so the check after it sees what the
            // destructor left behind.
            SingleInstanceGuard guard;
            QVERIFY(guard.listen());
            // None of the four group and other bits may be set; mode 0600 or 0700 passes, 0660
            // does not.
            const QFile::Permissions perms = QFileInfo(SingleInstanceGuard::serverAddress()).permissions();
            QVERIFY(!(perms & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup)));
        }
        QVERIFY(!QFileInfo::exists(SingleInstanceGuard::serverAddress()));
    }
};

KESTROVA_TEST_CLASS(SingleInstanceTest)
#include "test_singleinstance.moc"
