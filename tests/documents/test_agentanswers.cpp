/*
 * Checks the JSON replies to agent refresh, self-test and acoustic requests, plus the flag that
 * says whether work is to be queued. The tested functions take plain values, and bodies are
 * compared as whole strings, so member order and spacing count. Qt Test runs selfTest() and
 * acousticLevel() once for each row of their _data slot, and QFETCH reads the columns by name.
 */
#include "mainwindow/documents/agentanswers.h"
#include "support/testregistry.h"

// Needed because test columns are stored as QVariant, which accepts only types known to the
// meta-type system.
Q_DECLARE_METATYPE(SelfTestQueueState)

class AgentAnswersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refresh()
    {
        const AgentAnswer running = agentRefreshAnswer(true);
        QCOMPARE(running.body, QString("{\"ok\":true,\"action\":\"refreshAlreadyRunning\"}"));
        QVERIFY(!running.queueWork);
        const AgentAnswer idle = agentRefreshAnswer(false);
        QCOMPARE(idle.body, QString("{\"ok\":true,\"action\":\"refreshQueued\"}"));
        QVERIFY(idle.queueWork);
    }

    void selfTest_data()
    {
        QTest::addColumn<SelfTestQueueState>("state");
        QTest::addColumn<int>("eligible");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("answer");
        // elevated, scan, disks listed, job runs, queue active
        QTest::newRow("not elevated wins over everything")
            << SelfTestQueueState{false, true, false, true, true} << 0 << 0
            << "{\"ok\":false,\"action\":\"adminRequired\"}";
        // No disk is listed and a job runs here too, so a scan must be reported ahead of both.
        QTest::newRow("scan runs") << SelfTestQueueState{true, true, false, true, false} << 2 << 0
                                   << "{\"ok\":true,\"action\":\"scanInProgress\"}";
        // A job runs and nothing is eligible, yet the empty list is what gets answered.
        QTest::newRow("no disk listed") << SelfTestQueueState{true, false, false, true, false} << 0 << 0
                                        << "{\"ok\":true,\"action\":\"noDisks\"}";
        // Mode 1 must leave no trace in this body: only a queued answer names its mode and disk
        // count.
        QTest::newRow("job runs") << SelfTestQueueState{true, false, true, true, false} << 2 << 1
                                  << "{\"ok\":true,\"action\":\"selfTestAlreadyRunning\"}";
        QTest::newRow("queue active") << SelfTestQueueState{true, false, true, false, true} << 2 << 0
                                      << "{\"ok\":true,\"action\":\"selfTestAlreadyRunning\"}";
        QTest::newRow("disks listed, all hidden or ineligible")
            << SelfTestQueueState{true, false, true, false, false} << 0 << 0
            << "{\"ok\":true,\"action\":\"noEligibleDisks\"}";
        QTest::newRow("short") << SelfTestQueueState{true, false, true, false, false} << 2 << 0
                               << "{\"ok\":true,\"action\":\"selfTestQueued\",\"mode\":\"short\",\"disks\":2}";
        QTest::newRow("extended") << SelfTestQueueState{true, false, true, false, false} << 1 << 1
                                  << "{\"ok\":true,\"action\":\"selfTestQueued\",\"mode\":\"extended\",\"disks\":1}";
    }
    void selfTest()
    {
        QFETCH(SelfTestQueueState, state);
        QFETCH(int, eligible);
        QFETCH(int, mode);
        QFETCH(QString, answer);
        const AgentAnswer a = agentSelfTestAnswer(state, eligible, mode);
        QCOMPARE(a.body, answer);
        // An ok of true does not imply work: "selfTestAlreadyRunning" lacks the searched text, so
        // its flag must be false.
        QCOMPARE(a.queueWork, answer.contains(QLatin1String("selfTestQueued")));
    }

    void acousticLevel_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("level");
        QTest::newRow("in range") << "/agent/v1/acoustic?level=128" << 128;
        QTest::newRow("300 -> 255") << "/agent/v1/acoustic?level=300" << 255;
        QTest::newRow("-4 -> 0") << "/agent/v1/acoustic?level=-4" << 0;
        QTest::newRow("0 stays 0") << "/agent/v1/acoustic?level=0" << 0;
        // Too large for a 32-bit int, but still a number: it must be limited to 255, not replaced
        // by the fallback of 200.
        QTest::newRow("huge -> 255") << "/agent/v1/acoustic?level=99999999999999" << 255;
        QTest::newRow("not a number") << "/agent/v1/acoustic?level=abc" << 200;
        QTest::newRow("missing") << "/agent/v1/acoustic?key=secret" << 200;
        QTest::newRow("percent-encoded") << "/agent/v1/acoustic?key=a&level=%31%32%38" << 128;
    }
    void acousticLevel()
    {
        QFETCH(QString, target);
        QFETCH(int, level);
        // The 200 is the configured level, used when the target gives no usable number. No other
        // row expects 200, so a wrong fallback shows up.
        QCOMPARE(agentAcousticLevel(QUrl::fromEncoded(target.toLatin1(), QUrl::TolerantMode), 200), level);
    }

    void acousticAnswers()
    {
        QCOMPARE(agentAcousticLevel(QUrl("/agent/v1/acoustic"), 999), 255); // the configured level is limited too
        const AgentAnswer refused = agentAcousticAnswer(false, 128);
        QCOMPARE(refused.body, QString("{\"ok\":false,\"action\":\"adminRequired\"}"));
        QVERIFY(!refused.queueWork);
        const AgentAnswer queued = agentAcousticAnswer(true, 254);
        QCOMPARE(queued.body, QString("{\"ok\":true,\"action\":\"acousticQueued\",\"level\":254}"));
        QVERIFY(queued.queueWork);
    }
};

KESTROVA_TEST_CLASS(AgentAnswersTest)
#include "test_agentanswers.moc"
