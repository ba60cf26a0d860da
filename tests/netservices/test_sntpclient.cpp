/*
 * Checks how syncSystemClockFromNtp asks a time server, judges the reply and sets the clock.
 * Before each test, init installs simulated system ports whose clock records the times it is asked
 * to set, and the tests read the result there. The server is a real chronyd or ScriptedTimeServer,
 * which answers from its own thread with replies built from the request it got. The server must
 * exist before the timing override, which takes its port.
 */
#include "peers.h"
#include "platform/system/systemports.h"
#include "services/time/sntpclient.h"
#include "support/testregistry.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtEndian>
#include <functional>
#include <thread>

namespace {

// A server reply to the given request: version 3, mode 4, stratum 2, the request's
// transmit time as originate, the given transmit seconds and a non-zero fraction.
QByteArray serverReply(const QByteArray& request, quint32 transmitSeconds)
{
    QByteArray reply(48, '\0');
    // 0x1C is 00 011 100 in bits: leap 0, version 3, mode 4.
    reply[0] = char(0x1C);
    reply[1] = 2;
    reply.replace(24, 8, request.mid(40, 8));
    qToBigEndian(transmitSeconds, reply.data() + 40);
    // 0xDEADBEEF is about 0.87 of a second. The tests still expect .000, so the client sets whole
    // seconds and drops the fraction.
    qToBigEndian(quint32(0xDEADBEEF), reply.data() + 44);
    return reply;
}

using ReplyMaker = std::function<QByteArray(const QByteArray& request)>;

struct Step {
    // A function and not fixed bytes, since a valid reply must echo the random transmit time of a
    // request not yet sent.
    ReplyMaker reply;
    bool fromOtherPort = false;
};

// A time server on 127.0.0.1 that answers the first request with the planned
// datagrams, on a thread of its own (the client waits without an event loop).
class ScriptedTimeServer {
public:
    explicit ScriptedTimeServer(QList<Step> steps)
    {
        // Finds a free port and gives it back for the thread to bind. A QUdpSocket must be used in
        // the thread that created it, so the serving socket cannot be made here. port is set
        // before the thread starts and does not change afterwards.
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        port = probe.localPort();
        probe.close();
        thread_ = std::thread([this, steps] {
            QUdpSocket server;
            QUdpSocket other;
            server.bind(QHostAddress::LocalHost, port);
            other.bind(QHostAddress::LocalHost, 0);
            // Set after both binds, so that a request sent once the constructor has returned finds
            // the port bound.
            ready_ = true;
            // The limit ends the thread when no request comes, so that finish() does not wait for
            // ever.
            if (!server.waitForReadyRead(5000))
                return;
            const QNetworkDatagram request = server.receiveDatagram();
            received = request.data();
            for (const Step& step : steps) {
                QUdpSocket& from = step.fromOtherPort ? other : server;
                from.writeDatagram(step.reply(received), request.senderAddress(), request.senderPort());
                from.waitForBytesWritten(1000);
            }
        });
        while (!ready_)
            std::this_thread::yield();
    }
    ~ScriptedTimeServer() { finish(); }

    // The request the server received, once it has answered.
    QByteArray request()
    {
        // Joining first makes the thread's write to received visible here; without it the two
        // threads would race.
        finish();
        return received;
    }

    quint16 port = 0;

private:
    void finish()
    {
        // request() and the destructor both come here. A second join would throw, and a
        // std::thread destroyed while joinable ends the program.
        if (thread_.joinable())
            thread_.join();
    }
    QByteArray received;


    std::atomic<bool> ready_{false};
    std::thread thread_;
};

QByteArray edited(QByteArray reply, int offset, char value)
{
    reply[offset] = value;
    return reply;
}

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class SntpClientTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::shared_ptr<platform::RecordingSystemClock> clock_;

private Q_SLOTS:
    // QtTest calls init before each test and data row, so requests starts empty every time.
    void init()
    {
        platform::SystemPorts ports = platform::createSystemPorts("sim", dir_.path());
        clock_ = std::make_shared<platform::RecordingSystemClock>();
        ports.clock = clock_;
        platform::installSystemPorts(ports);
    }

    void setsTheClockFromChronyd()
    {
        QString why;
        if (!DaemonPeer::available("chronyd", &why))
            QSKIP(qPrintable(why));
        DaemonPeer chronyd;
        QVERIFY2(chronyd.startChronyd(&why), qPrintable(why));
        const SntpClientTiming timing{chronyd.port, 5000};
        const SntpClientTimingOverride override(timing);
        QString error;
        const QDateTime before = QDateTime::currentDateTimeUtc();
        QVERIFY2(syncSystemClockFromNtp("  127.0.0.1  ", &error), qPrintable(error));
        QCOMPARE(clock_->requests.size(), 1);
        // chronyd serves this machine's own clock.
        QVERIFY(qAbs(clock_->requests.first().secsTo(before)) <= 2);
        QCOMPARE(clock_->requests.first().timeSpec(), Qt::UTC);
    }

    void checksTheReply_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QString>("expected"); // ISO time set, or the error text
        const auto reply = [](quint32 seconds) { return [seconds](const QByteArray& r) { return serverReply(r, seconds); }; };
        // 3913056000 seconds after 1900 less 2208988800 (1900 to 1970) is 1704067200, which is
        // 2024-01-01 UTC.
        const ReplyMaker y2024 = reply(3913056000u);
        QTest::newRow("2024-01-01") << QList<Step>{{y2024}} << "2024-01-01T00:00:00.000Z";
        // A count as small as 1000 is taken as belonging to the next era: 06:28:16 plus 16 min 40
        // s is 06:44:56.
        QTest::newRow("next era") << QList<Step>{{reply(1000u)}} << "2036-02-07T06:44:56.000Z"; // era 1 starts 06:28:16
        QTest::newRow("47 bytes") << QList<Step>{{[&](const QByteArray& r) { return serverReply(r, 3913056000u).left(47); }}}
                                  << "Invalid NTP response from 127.0.0.1.";
        // Stratum 0 with a code in bytes 12 to 15. The fraction stays non-zero, so this is not
        // also the zero transmit case of the next row.
        QTest::newRow("kiss-o'-death") << QList<Step>{{[&](const QByteArray& r) {
            QByteArray kod = edited(serverReply(r, 0), 1, 0);
            return kod.replace(12, 4, "RATE");
        }}} << "Invalid NTP response from 127.0.0.1.";
        QTest::newRow("zero transmit") << QList<Step>{{[&](const QByteArray& r) { return serverReply(r, 0).replace(44, 4, QByteArray(4, '\0')); }}}
                                       << "Invalid NTP response from 127.0.0.1.";
        // 0x1B differs from a good first byte in the mode alone (3 instead of 4); 0xDC in the next
        // row differs in the leap bits alone (3 instead of 0).
        QTest::newRow("mode 3") << QList<Step>{{[&](const QByteArray& r) { return edited(serverReply(r, 3913056000u), 0, 0x1B); }}}
                                << "Invalid NTP response from 127.0.0.1.";
        QTest::newRow("leap 3") << QList<Step>{{[&](const QByteArray& r) { return edited(serverReply(r, 3913056000u), 0, char(0xDC)); }}}
                                << "Invalid NTP response from 127.0.0.1.";
        QTest::newRow("stratum 16") << QList<Step>{{[&](const QByteArray& r) { return edited(serverReply(r, 3913056000u), 1, 16); }}}
                                    << "Invalid NTP response from 127.0.0.1.";
        // The originate time echoes the request's random transmit time: flip a bit, since
        // setting a fixed value would leave it unchanged once in 256 runs.
        QTest::newRow("wrong origin") << QList<Step>{{[&](const QByteArray& r) {
            // Byte 31 is the last of the originate time. A reply that does not echo the request is
            // passed over, so the error is "did not respond" and not "Invalid".
            const QByteArray good = serverReply(r, 3913056000u);
            return edited(good, 31, char(good.at(31) ^ 0x01));
        }}} << "NTP server 127.0.0.1 did not respond.";
        // 3800000000 is 2020-06-01 11:33:20 UTC, so a client that took the reply from the wrong
        // port would show it in the recorded time.
        QTest::newRow("another sender first")
            << QList<Step>{{reply(3800000000u), true}, {y2024}} << "2024-01-01T00:00:00.000Z";
    }

    void checksTheReply()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(QString, expected);
        ScriptedTimeServer server(steps);
        const SntpClientTimingOverride override({server.port, 1500});
        QString error;
        const bool ok = syncSystemClockFromNtp("127.0.0.1", &error);
        // The error texts end in a full stop, so a final Z marks a time.
        if (expected.endsWith('Z')) {
            QVERIFY2(ok, qPrintable(error));
            QCOMPARE(clock_->requests.size(), 1);
            QCOMPARE(clock_->requests.first().toString(Qt::ISODateWithMs), expected);
        } else {
            QVERIFY(!ok);
            QCOMPARE(error, expected);
            QVERIFY(clock_->requests.isEmpty());
        }
    }

    void sendsAClientRequestWithARandomTransmitTime()
    {
        QByteArray first;
        // The first pass compares with an empty array; the second checks that the transmit time
        // changed.
        for (int i = 0; i < 2; ++i) {
            // With no steps the server records the request and stays silent, so the sync must fail
            // after 200 ms.
            ScriptedTimeServer server({});
            const SntpClientTimingOverride override({server.port, 200});
            QVERIFY(!syncSystemClockFromNtp("127.0.0.1"));
            const QByteArray request = server.request();
            QCOMPARE(request.size(), 48);
            QCOMPARE(quint8(request.at(0)), quint8(0x1B));
            QCOMPARE(request.mid(1, 39), QByteArray(39, '\0'));
            QVERIFY(request.mid(40) != QByteArray(8, '\0'));
            QVERIFY(request.mid(40) != first);
            first = request.mid(40);
        }
    }

    void reportsARefusedClock()
    {
        ScriptedTimeServer server({{[](const QByteArray& r) { return serverReply(r, 3913056000u); }}});
        const SntpClientTimingOverride override({server.port, 2000});
        // The reply is valid, so the failure comes from the clock, and its error number must end
        // up in the text.
        clock_->accept = false;
        clock_->refusalError = 1;
        QString error = "untouched";
        QVERIFY(!syncSystemClockFromNtp("127.0.0.1", &error));
        QCOMPARE(error, QStringLiteral("clock_settime failed (root or CAP_SYS_TIME required): errno 1"));
    }

    // The program asks the server on the NTP port and waits five seconds for it.
    void asksPort123AndWaitsFiveSeconds()
    {
        QCOMPARE(SntpClientTiming().port, quint16(123));
        QCOMPARE(SntpClientTiming().waitMs, 5000);
    }

    void failsWithoutAnErrorOutput()
    {
        ScriptedTimeServer server({});
        const SntpClientTimingOverride override({server.port, 200});
        // The failure path must cope with a null error pointer.
        QVERIFY(!syncSystemClockFromNtp("127.0.0.1", nullptr));
        QVERIFY(clock_->requests.isEmpty());
    }
};

KESTROVA_TEST_CLASS(SntpClientTest)
#include "test_sntpclient.moc"
