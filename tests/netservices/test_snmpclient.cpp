/*
 * Exercises the SNMP client from its encoder and reply parser up to polling a whole host. Replies
 * come from a real snmpd, from messages built with the client's own BER encoder, or from
 * ScriptedAgent, which plays back hand-written datagrams. That agent lives in the test's own
 * thread and works through signals and timers, so it can answer only while the client call lets
 * events run. NasClientTimingOverride gives the client the peer's port and a waiting time; it is a
 * named local so that it outlasts the call.
 */
#include "peers.h"
#include "services/nas/nasclient.h"
#include "services/nas/nastiming.h"
#include "support/testregistry.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

namespace {

const QString testCommunity = QStringLiteral("kv-test");

// The GetResponse an agent sends: version 1, the community, request-id, no error,
// sysDescr.0 bound to the description. Written out byte by byte for descriptions
// and communities shorter than 100 bytes.
QByteArray getResponse(const QByteArray& community, int requestId, const QByteArray& description)
{
    // Lengths here are single BER bytes, which hold up to 127. The message body takes 32 bytes
    // plus both texts, so community and description together may have at most 95. For "kv-test"
    // and "Real box" (7 and 8 bytes) varBind is 20 bytes, bindings 24, pdu 33, body 47 and the
    // datagram 49.
    const QByteArray varBind = QByteArray::fromHex("06082b06010201010100") + '\x04' + char(description.size()) + description;
    // The length is wrapped in a QByteArray because '\x30' + char(...) would add two integers
    // instead of joining bytes.
    const QByteArray bindings = '\x30' + QByteArray(1, char(varBind.size() + 2)) + '\x30' + char(varBind.size()) + varBind;
    // Index 2 is the value byte of the INTEGER 02 01 01. One byte holds ids up to 127; above that
    // it would read as negative.
    const QByteArray pdu = QByteArray::fromHex("020101").replace(2, 1, QByteArray(1, char(requestId)))
        + QByteArray::fromHex("020100020100") + bindings;
    const QByteArray body = QByteArray::fromHex("020101") + '\x04' + char(community.size()) + community + '\xA2'
        + char(pdu.size()) + pdu;
    return '\x30' + QByteArray(1, char(body.size())) + body;
}

// A scripted agent on 127.0.0.1 that answers each request with the planned datagrams,
// from its own port or from a second socket on another port.
class ScriptedAgent : public QObject {
public:
    struct Step {
        QByteArray datagram;
        bool fromOtherPort = false;
        int delayMs = 0;
    };

    ScriptedAgent()
    {
        agent.bind(QHostAddress::LocalHost, 0);
        other.bind(QHostAddress::LocalHost, 0);
        connect(&agent, &QUdpSocket::readyRead, this, [this] {
            while (agent.hasPendingDatagrams()) {
                const QNetworkDatagram request = agent.receiveDatagram();
                received << request.data();
                for (const Step& step : steps) {
                    // step and request are copied because the timer fires after this loop has
                    // ended. With the agent as context, a timer still pending when the agent is
                    // destroyed does not fire, as in the "late" row.
                    QTimer::singleShot(step.delayMs, this, [this, step, request] {
                        QUdpSocket& from = step.fromOtherPort ? other : agent;
                        from.writeDatagram(step.datagram, request.senderAddress(), request.senderPort());
                    });
                }
            }
        });
    }

    QUdpSocket agent;
    QUdpSocket other;
    QList<Step> steps;
    QByteArrayList received;
};

// The same response with another error-status (the first "02 01 00" after the request-id).
QByteArray withErrorStatus(QByteArray response, char status)
{
    // Finds the error-status only if the request id is not 0: version and id both read 02 01 01 in
    // the reply used here, so the first 02 01 00 is the status.
    const qsizetype at = response.indexOf(QByteArray::fromHex("020100"));
    response[at + 2] = status;
    return response;
}

} // namespace

// QFETCH needs the type registered as a metatype, and the macro must stand at global scope, hence
// outside the namespace above.
Q_DECLARE_METATYPE(QList<ScriptedAgent::Step>)

class SnmpClientTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void buildsTheRequestByteForByte_data()
    {
        QTest::addColumn<QString>("community");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray pdu = QByteArray::fromHex("a019020101020100020100300e300c06082b060102010101000500");
        QTest::newRow("public") << "public"
                                << QByteArray::fromHex("302602010104067075626c6963") + pdu;
        // Past 127 bytes a length takes the long form: 81 c8 is 200, and 81 e9 is 233 = 3 + 203 +
        // 27.
        const QByteArray longCommunity(200, 'c');
        QTest::newRow("200-byte community")
            << QString::fromLatin1(longCommunity)
            << QByteArray::fromHex("3081e902010104" "81c8") + longCommunity + pdu;
    }

    void buildsTheRequestByteForByte()
    {
        QFETCH(QString, community);
        QFETCH(QByteArray, expected);
        QCOMPARE(buildSnmpSysDescrRequest(community).toHex(), expected.toHex());
    }

    void encodesLongLengths()
    {
        // 127 is the last length that fits one byte, 128 the first that needs 81 in front, and 260
        // (0x0104) needs 82 and two bytes.
        QCOMPARE(encodeBerTlv(0x04, QByteArray(127, 'a')).left(2).toHex(), QByteArray("047f"));
        QCOMPARE(encodeBerTlv(0x04, QByteArray(128, 'a')).left(3).toHex(), QByteArray("048180"));
        QCOMPARE(encodeBerTlv(0x04, QByteArray(260, 'a')).left(4).toHex(), QByteArray("04820104"));
    }

    void readsSysDescrFromSnmpdOnBothFamilies_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("IPv4") << "127.0.0.1";
        QTest::newRow("IPv6") << "::1";
    }

    void readsSysDescrFromSnmpdOnBothFamilies()
    {
        QFETCH(QString, host);
        QString why;
        if (!DaemonPeer::available("snmpd", &why))
            QSKIP(qPrintable(why));
        // 217 characters make the reply 0x0104 bytes long: its length bytes hold 0x04.
        const QString description = QStringLiteral("Kestrova test NAS ") + QString(199, QLatin1Char('d'));
        // 18 + 199. The length matters to the case, so an edit to the prefix must fail here and
        // not quietly shorten the reply.
        QCOMPARE(description.size(), 217);
        DaemonPeer snmpd;
        QVERIFY2(snmpd.startSnmpd(testCommunity, description, &why), qPrintable(why));
        const NasClientTimingOverride timing({snmpd.port, 3000});

        const QList<NasHostEntry> entries = parseNasHosts({QStringLiteral("Lab|%1|%2").arg(host, testCommunity)});
        QCOMPARE(entries.size(), 1);
        NasSnapshot snapshot;
        QString error;
        QVERIFY2(pollNasHost(entries.first(), &snapshot, &error), qPrintable(error));
        QVERIFY(snapshot.online);
        QCOMPARE(snapshot.sourceLabel, QStringLiteral("SNMP v2c"));
        QCOMPARE(snapshot.summary, description);
        QCOMPARE(snapshot.host, host);

        // A wrong community gets no answer from the agent.
        QVERIFY(!snmpGetSysDescr(host, "not-" + testCommunity, nullptr, &error));
        // The message names port 161 although the request went to snmpd.port.
        QCOMPARE(error, QStringLiteral("SNMP timeout (UDP/161)."));
    }

    void failsForHostNames()
    {
        // The client takes literal addresses, so even localhost fails at sending. value(0) yields
        // an empty entry if nothing was parsed, and the test then fails on a comparison.
        NasHostEntry entry = parseNasHosts({"Named|localhost|secret-community"}).value(0);
        NasSnapshot snapshot;
        QString error;
        QVERIFY(!pollNasHost(entry, &snapshot, &error));
        QCOMPARE(error, QStringLiteral("Failed to send SNMP datagram."));
        QCOMPARE(snapshot.error, error);
        QCOMPARE(snapshot.name, QStringLiteral("Named"));
    }

    // Request ids are two's complement of any width up to 64 bits; only 1 is ours.
    void readsRequestIdsOfAnyWidth_data()
    {
        QTest::addColumn<QByteArray>("requestId");
        QTest::addColumn<bool>("ours");
        QTest::newRow("1") << QByteArray::fromHex("01") << true;
        QTest::newRow("1 in two bytes") << QByteArray::fromHex("0001") << true;
        QTest::newRow("-1") << QByteArray::fromHex("ff") << false;
        QTest::newRow("-256") << QByteArray::fromHex("ff00") << false;
        // The low 32 bits alone are 1, so a reader that cut the value to an int would accept it.
        QTest::newRow("1 - 2^64 is not 1") << QByteArray::fromHex("ff00000000000001") << false;
        QTest::newRow("most negative") << QByteArray::fromHex("8000000000000000") << false;
        QTest::newRow("257") << QByteArray::fromHex("0101") << false;
    }
    void readsRequestIdsOfAnyWidth()
    {
        QFETCH(QByteArray, requestId);
        QFETCH(bool, ours);
        // Built with encodeBerTlv because getResponse writes the id as a single byte.
        const QByteArray binding = encodeBerTlv(0x30, encodeBerTlv(0x06, QByteArray::fromHex("2b06010201010100"))
                                                          + encodeBerTlv(0x04, "Box"));
        const QByteArray pdu = encodeBerTlv(0x02, requestId) + encodeBerTlv(0x02, QByteArray(1, '\0'))
            + encodeBerTlv(0x02, QByteArray(1, '\0')) + encodeBerTlv(0x30, binding);
        const QByteArray reply = encodeBerTlv(0x30, encodeBerTlv(0x02, QByteArray(1, '\1'))
                                                        + encodeBerTlv(0x04, testCommunity.toUtf8()) + encodeBerTlv(0xA2, pdu));
        QString found;
        // A well-formed reply with a foreign id gets a result of its own and leaves the text
        // empty.
        QCOMPARE(parseSnmpSysDescrReply(reply, testCommunity, &found),
                 ours ? SnmpReplyMatch::Answer : SnmpReplyMatch::OtherRequest);
        QCOMPARE(found, ours ? QStringLiteral("Box") : QString());
    }

    void believesOnlyTheAgentsAnswer_data()
    {
        QTest::addColumn<QList<ScriptedAgent::Step>>("steps");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("error");
        const QByteArray good = getResponse(testCommunity.toUtf8(), 1, "Real box");
        // Both "first" rows send a decoy at once and the real answer 50 ms later: the client must
        // drop the decoy and keep waiting within its 1500 ms.
        QTest::newRow("another port first")
            << QList<ScriptedAgent::Step>{{getResponse(testCommunity.toUtf8(), 1, "Impostor"), true, 0}, {good, false, 50}}
            << "Real box" << "";
        QTest::newRow("other request first")
            << QList<ScriptedAgent::Step>{{getResponse(testCommunity.toUtf8(), 2, "Stale"), false, 0}, {good, false, 50}}
            << "Real box" << "";
        QTest::newRow("late") << QList<ScriptedAgent::Step>{{good, false, 2500}} << ""
                              << "SNMP timeout (UDP/161).";
        // A sequence with nothing but the version. From the agent's own port, a reply that is
        // malformed, has another community or carries an error status gives the sysDescr error,
        // not a timeout.
        QTest::newRow("malformed") << QList<ScriptedAgent::Step>{{QByteArray::fromHex("3003020101"), false, 0}} << ""
                                   << "SNMP response did not contain sysDescr.";
        QTest::newRow("other community")
            << QList<ScriptedAgent::Step>{{getResponse("public", 1, "Wrong"), false, 0}} << ""
            << "SNMP response did not contain sysDescr.";
        QTest::newRow("error status")
            << QList<ScriptedAgent::Step>{{withErrorStatus(good, 2), false, 0}}
            << "" << "SNMP response did not contain sysDescr.";
    }

    void believesOnlyTheAgentsAnswer()
    {
        QFETCH(QList<ScriptedAgent::Step>, steps);
        QFETCH(QString, description);
        QFETCH(QString, error);
        ScriptedAgent agent;
        agent.steps = steps;
        const NasClientTimingOverride timing({agent.agent.localPort(), 1500});
        QString found;
        QString failure;
        QCOMPARE(snmpGetSysDescr("127.0.0.1", testCommunity, &found, &failure), error.isEmpty());
        QCOMPARE(found, description);
        QCOMPARE(failure, error);
        // One request per call, even in the "late" row where the wait runs out: the client does
        // not resend.
        QCOMPARE(agent.received.size(), 1);
        QCOMPARE(agent.received.first(), buildSnmpSysDescrRequest(testCommunity));
    }
};

KESTROVA_TEST_CLASS(SnmpClientTest)
#include "test_snmpclient.moc"
