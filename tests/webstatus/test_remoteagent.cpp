/*
 * Exercises the remote agent client over real loopback connections. In most tests one of the
 * project's own status servers plays the agent, with callbacks that return fixed text and record
 * what was called; scripted peers stand in where the other side must hang, send headers without
 * end, redirect or answer with the wrong content. Client calls block while an event loop runs, so
 * client and server share one thread and a test can inspect the recorded commands as soon as a
 * call returns. The request time-outs are read through a process-wide observer that has to be
 * removed again before its owner goes away.
 */
#include "services/remote/agentdocuments.h"
#include "services/remote/agenthttp.h"
#include "services/remote/remoteagentclient.h"
#include "services/webstatus/webstatusserver.h"
#include "support/endlessheaderpeer.h"
#include "support/testregistry.h"
#include "webstatus/loopbackhttp.h"

#include <QTimer>
#include <memory>

using loopbackhttp::HttpStub;

namespace {

// Values differ from what the client assumes for missing fields wherever pollsOwnServer compares a
// number: 61 against a default of 100, a queue of 2 against -1. A field that was not read
// therefore shows up as a failed comparison.
const char* kStatusJson = R"({"lastScanAt":"2026-05-04T03:02:01.000Z","summary":{"monitoredDisks":3,)"
                          R"("lowestHealthPercent":61,"warningDisks":1,"criticalDisks":1},)"
                          R"("selfTestBatch":{"active":true,"mode":"short","queueRemaining":2},)"
                          R"("host":{"unattendedReady":true,"backgroundMonitorEnabled":false}})";

// A second instance of our own status server acting as the remote agent.
struct Agent {
    WebStatusServer server;
    // Names in the order the callbacks ran. An empty list after a refused request proves that the
    // refusal came before the command was carried out.
    QStringList commands;
    // The URL as the server passed it on, so a test can check the level and key that really
    // travelled over the connection.
    QUrl acousticUrl;

    // All callbacks are set before start(), so the first request already finds them. Several
    // lambdas capture this, which ties them to the address of this object: an Agent has to stay
    // where it was constructed for as long as its server can answer.
    explicit Agent(const QString& password, bool localhostOnly = true)
    {
        server.agentPingCallback = [] { return buildAgentPingJson(); };
        server.statusJsonCallback = [] { return QString::fromUtf8(kStatusJson); };
        server.agentRefreshCallback = [this] { return command("refresh", R"({"ok":true,"refreshQueued":true})"); };
        server.agentShortSelfTestCallback = [this] { return command("short", R"({"ok":true,"selfTestQueued":true})"); };
        server.agentExtendedSelfTestCallback = [this] { return command("extended", R"({"ok":true,"mode":"extended"})"); };
        server.agentSelfTestStatusCallback = [this] { return command("status", R"({"ok":true,"active":false})"); };
        server.agentAcousticCallback = [this](const QUrl& url) {
            acousticUrl = url;
            return command("acoustic", R"({"ok":true,"acousticQueued":true})");
        };
        // With localhostOnly false the server applies its rules for network access, yet the socket
        // stays bound to loopback, so no test opens a port to the network.
        server.setWideListenAddress(QHostAddress::LocalHost);
        server.setPassword(password);
        // Port 0 lets the system choose a free port, which host() reads back through port(). The
        // result is not kept here; pollsOwnServer checks isListening() instead.
        server.start(localhostOnly, 0);
    }
    // Records first and then returns the canned reply, so a reply that reached the client implies
    // an entry in commands.
    QString command(const QString& name, const char* reply)
    {
        commands << name;
        return QString::fromUtf8(reply);
    }
    // The URL ends in a slash on purpose: the client has to strip it before it appends an endpoint
    // path. The key is a parameter, so that a test can present one that differs from the server's
    // password.
    RemoteAgentHost host(const QString& key) const
    {
        return {QStringLiteral("Agent"), QStringLiteral("http://127.0.0.1:%1/").arg(server.port()), key};
    }
};

// The endpoint and time-out of every agent GET made while it lives.
struct ObservedGets {
    // Paths are stored as the client asks for them, with a query such as "?level=255" but without
    // the key.
    QList<QPair<QString, int>> gets;
    ObservedGets() { setAgentGetObserver([this](const QString& path, int timeoutMs) { gets.append({path, timeoutMs}); }); }
    // The observer holds this, so it must be replaced by an empty one before the list is
    // destroyed; otherwise the next agent GET would call into a dead object. There is a single
    // observer slot in use, so two of these should not live at the same time.
    ~ObservedGets() { setAgentGetObserver({}); }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without that ending. Each test builds its own peers, so no test
// depends on the order of the others.
class RemoteAgentClientTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pollsOwnServer();
    void wrongKeyFailsWithoutShowingIt();
    void runsCommands();
    void commandsAnswerDefaultsWhenNotConfigured();
    void commandsNeedPasswordOnWideServer();
    void reportsPeersThatAreNotAgents();
    void givesUpOnHostilePeers_data();
    void givesUpOnHostilePeers();
    void capsTheAnswerSize_data();
    void capsTheAnswerSize();
    void refusesNonWebUrls_data();
    void followsRedirectsOnTheWebOnly_data();
    void followsRedirectsOnTheWebOnly();
    void refusesNonWebUrls();
    void refusesNestedRequest();
    void reportsMissingInputs();
};

// A successful poll takes two requests in a fixed order: the ping that identifies the peer, then
// the status document that fills the snapshot. Both run with the 10000 ms limit.
void RemoteAgentClientTest::pollsOwnServer()
{
    Agent agent("agent-pw");
    QVERIFY(agent.server.isListening());
    RemoteAgentSnapshot snapshot;
    QString error;
    // Taken before the request, as the lower bound for polledAt further down.
    const QDateTime before = QDateTime::currentDateTime();
    ObservedGets observed;
    QVERIFY2(fetchRemoteAgentSnapshot(agent.host("agent-pw"), &snapshot, &error), qPrintable(error));
    QCOMPARE(observed.gets, (QList<QPair<QString, int>>{{"/agent/v1/ping", 10000}, {"/status.json", 10000}}));
    QVERIFY(snapshot.online);
    QVERIFY(snapshot.error.isEmpty());
    QCOMPARE(snapshot.label, QStringLiteral("Agent"));
    // One millisecond of slack keeps the comparison from depending on how the two clock readings
    // are rounded.
    QVERIFY(snapshot.polledAt >= before.addMSecs(-1));
    // The "Z" in the document marks UTC, so the expected value is built as UTC too; QDateTime
    // compares points in time, whatever the machine's own zone.
    QCOMPARE(snapshot.lastScanAt, QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1), Qt::UTC));
    QCOMPARE(snapshot.monitoredDisks, 3);
    QCOMPARE(snapshot.lowestHealthPercent, 61);
    QCOMPARE(snapshot.criticalDisks, 1);
    QVERIFY(snapshot.selfTestActive);
    QCOMPARE(snapshot.selfTestMode, QStringLiteral("short"));
    QCOMPARE(snapshot.selfTestQueueRemaining, 2);
    QVERIFY(snapshot.hasHostInfo);
    QVERIFY(snapshot.unattendedReady);
    QVERIFY(!snapshot.backgroundMonitorEnabled);
    // Polling must not set off work on the agent. Neither the ping nor the status callback records
    // anything, so an entry here would mean that a command route was called.
    QVERIFY(agent.commands.isEmpty());
}

// Two kinds of failure are checked for leaks of the key: a refused password on a full poll, and an
// unknown route on a plain GET, where the error text contains the URL.
void RemoteAgentClientTest::wrongKeyFailsWithoutShowingIt()
{
    Agent agent("agent-pw");
    RemoteAgentSnapshot snapshot;
    QString error;
    QVERIFY(!fetchRemoteAgentSnapshot(agent.host("Wrong-Key-123"), &snapshot, &error));
    QVERIFY(!snapshot.online);
    QVERIFY(!error.isEmpty());
    // The same text goes to the caller and into the snapshot, so a view that keeps just the
    // snapshot can still show the reason.
    QCOMPARE(snapshot.error, error);
    QVERIFY2(!error.contains("Wrong-Key-123"), qPrintable(error));

    // Qt quotes the whole URL in an HTTP error text; the key must not come with it.
    QByteArray body;
    // host("") is used for its URL alone; the key is passed separately. The route does not exist,
    // and an unknown route is answered with 404 before the password is looked at, so the error is
    // "Not Found" although this key is wrong.
    QVERIFY(!agentHttpGet(agent.host("").url, "/no/such/route", "Secret-Key-456", &body, &error, 5000));
    QVERIFY2(error.contains("Not Found") && error.contains("/no/such/route"), qPrintable(error));
    // The masked "key=***" must be present as well. Its absence would mean that the URL was no
    // longer quoted, and the first half of the check would then pass without testing the masking.
    QVERIFY2(!error.contains("Secret-Key-456") && error.contains("key=***"), qPrintable(error));
}

// Covers the reply text, the call order and the time-outs in one run. The reply is the agent's
// JSON handed through unchanged, not interpreted by the client.
void RemoteAgentClientTest::runsCommands()
{
    Agent agent("agent-pw");
    const RemoteAgentHost host = agent.host("agent-pw");
    QString reply;
    QString error;
    ObservedGets observed;
    QVERIFY2(requestRemoteRefresh(host, &reply, &error), qPrintable(error));
    QCOMPARE(reply, QStringLiteral(R"({"ok":true,"refreshQueued":true})"));
    QVERIFY(requestRemoteShortSelfTest(host, &reply, &error));
    QCOMPARE(reply, QStringLiteral(R"({"ok":true,"selfTestQueued":true})"));
    QVERIFY(requestRemoteExtendedSelfTest(host, &reply, &error));
    QVERIFY(queryRemoteSelfTestStatus(host, &reply, &error));
    QCOMPARE(reply, QStringLiteral(R"({"ok":true,"active":false})"));
    // Levels are clamped to 0..255 before they are sent: 300 arrives as 255, and -4 further down
    // arrives as 0. The key is appended after the existing query, hence "level=255&key=agent-pw".
    QVERIFY(requestRemoteAcoustic(host, 300, &reply, &error));
    QCOMPARE(agent.acousticUrl.query(), QStringLiteral("level=255&key=agent-pw"));
    QVERIFY(requestRemoteAcoustic(host, -4, &reply, &error));
    QCOMPARE(agent.acousticUrl.query(), QStringLiteral("level=0&key=agent-pw"));
    QCOMPARE(agent.commands, (QStringList{"refresh", "short", "extended", "status", "acoustic", "acoustic"}));
    // Each command waits as long as its own time-out.
    QCOMPARE(observed.gets, (QList<QPair<QString, int>>{{"/agent/v1/refresh", 10000},
                                                         {"/agent/v1/selftest/short", 60000},
                                                         {"/agent/v1/selftest/extended", 60000},
                                                         {"/agent/v1/selftest/status", 15000},
                                                         {"/agent/v1/acoustic?level=255", 30000},
                                                         {"/agent/v1/acoustic?level=0", 30000}}));

    // A wrong key still costs a round trip but is refused by the server, so the count stays at the
    // six commands that ran before.
    QVERIFY(!requestRemoteRefresh(agent.host("bad"), &reply, &error));
    QCOMPARE(agent.commands.size(), 6);
}

// A server without callbacks still answers every agent route used here, with built-in text. The
// client reports success although the JSON says "ok":false: its return value tells whether an
// answer came, and the caller has to read the reply for the outcome of the command.
void RemoteAgentClientTest::commandsAnswerDefaultsWhenNotConfigured()
{
    WebStatusServer bare;
    QVERIFY(bare.start(true, 0));
    const RemoteAgentHost host{"Bare", QStringLiteral("http://127.0.0.1:%1").arg(bare.port()), {}};
    QString reply;
    QVERIFY(requestRemoteAcoustic(host, 100, &reply));
    QCOMPARE(reply, QStringLiteral(R"({"ok":false,"error":"acousticNotConfigured"})"));
    RemoteAgentSnapshot snapshot;
    QVERIFY(fetchRemoteAgentSnapshot(host, &snapshot));
    // The built-in status document holds nothing but an empty disk list, so host information
    // counts as absent and the queue length stays at -1, which means unknown rather than empty.
    QVERIFY(!snapshot.hasHostInfo);
    QCOMPARE(snapshot.selfTestQueueRemaining, -1);
}

// In wide mode the command routes demand that a password is configured, while the status routes
// answer without one. The first agent has no password and refuses; the second has one and accepts
// the matching key.
void RemoteAgentClientTest::commandsNeedPasswordOnWideServer()
{
    Agent open({}, false);
    QString error;
    // The reply pointer may be null when the caller cares about success alone.
    QVERIFY(!requestRemoteRefresh(open.host({}), nullptr, &error));
    QVERIFY2(error.contains("Forbidden"), qPrintable(error));
    QVERIFY(open.commands.isEmpty());
    RemoteAgentSnapshot snapshot;
    QVERIFY(fetchRemoteAgentSnapshot(open.host({}), &snapshot, &error)); // status routes stay open

    Agent guarded("agent-pw", false);
    QVERIFY2(requestRemoteRefresh(guarded.host("agent-pw"), nullptr, &error), qPrintable(error));
    QCOMPARE(guarded.commands, QStringList{"refresh"});
}

// One stub is given new answers step by step, so each part gets one stage further through the poll
// or fails at another point: identification, then the status document, then an HTTP error.
void RemoteAgentClientTest::reportsPeersThatAreNotAgents()
{
    HttpStub stub;
    QVERIFY(stub.listen());
    const RemoteAgentHost host{"Stub", stub.baseUrl(), "k"};
    RemoteAgentSnapshot snapshot;
    QString error;

    // A success status is not enough. The body is HTML, so it cannot be read as the expected JSON
    // object and the peer is turned away before status.json is requested.
    stub.answer("/agent/v1/ping", "200 OK", "text/html", "<html><body>Router login</body></html>");
    QVERIFY(!fetchRemoteAgentSnapshot(host, &snapshot, &error));
    QCOMPARE(error, QStringLiteral("Host did not identify as Kestrova Agent v1."));
    QCOMPARE(snapshot.error, error);

    // {"ok":true} is enough to pass identification, even without agent name or protocol number, so
    // the failure that follows comes from the status document: valid JSON, but an array where an
    // object is required.
    stub.answer("/agent/v1/ping", "200 OK", "application/json", R"({"ok":true})");
    stub.answer("/status.json", "200 OK", "application/json", R"([1,2,3])");
    QVERIFY(!fetchRemoteAgentSnapshot(host, &snapshot, &error));
    QCOMPARE(error, QStringLiteral("Invalid status.json from remote host."));
    QVERIFY(!snapshot.online);

    stub.answer("/agent/v1/ping", "401 Unauthorized", "text/plain", "Unauthorized");
    QVERIFY(!fetchRemoteAgentSnapshot(host, &snapshot, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(snapshot.error, error);
}

// The rows separate a peer that is silent from one that is busy without getting anywhere. A
// negative interval selects the silent stub, anything else the peer that sends header lines.
void RemoteAgentClientTest::givesUpOnHostilePeers_data()
{
    QTest::addColumn<int>("lineIntervalMs"); // -1: a peer that never answers
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("error");      // empty: any failure text
    QTest::newRow("never answers") << -1 << 150 << "Request timed out.";
    // The ping's limit: header lines as fast as the client reads them.
    QTest::newRow("endless header lines") << 0 << 10000 << "";
    // A line every 20 ms keeps the connection active, so a limit on idle time alone would not
    // trigger. The request has to end by its total time of 1000 ms.
    QTest::newRow("header lines trickled") << 20 << 1000 << "Request timed out.";
}

// Within its limit and one second, whatever the peer does; a peer that keeps
// sending sees the connection closed once the client gives up.
void RemoteAgentClientTest::givesUpOnHostilePeers()
{
    QFETCH(int, lineIntervalMs);
    QFETCH(int, timeoutMs);
    QFETCH(QString, error);
    HttpStub hanging;
    // Both peers are constructed but one of them is started. qMax turns the -1 of the silent row
    // into 0, as a negative value is no interval.
    EndlessHeaderPeer talking(qMax(0, lineIntervalMs));
    QVERIFY(lineIntervalMs < 0 ? hanging.listen() : talking.start());
    const QString base = lineIntervalMs < 0 ? hanging.baseUrl() : talking.url(QString()).toString();
    QByteArray body;
    QString failure;
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(!agentHttpGet(base, "/agent/v1/ping", "k", &body, &failure, timeoutMs));
    // For the silent row this allows 150 + 1000 = 1150 ms. The extra second absorbs a slow machine
    // without hiding a client that keeps waiting.
    QVERIFY2(elapsed.elapsed() < timeoutMs + 1000, qPrintable(QString::number(elapsed.elapsed())));
    if (error.isEmpty())
        QVERIFY(!failure.isEmpty());
    else
        QCOMPARE(failure, error);
    // The marker for a running request must be cleared on the failure path too, or later requests
    // would be refused as nested.
    QVERIFY(!isAgentRequestRunning());
    if (lineIntervalMs >= 0) {
        // One accepted connection shows that the client did not try again on its own. The close is
        // awaited with QTRY because the peer learns of it through the event loop, after the client
        // call has returned.
        QCOMPARE(talking.accepted(), 1);
        QTRY_COMPARE(talking.closed(), 1);
    }
}

// The cap is inclusive: exactly maxAgentAnswerBytes is accepted and one byte more is refused. The
// chunked row has no announced length, so there the client can find the excess only by counting
// what arrives.
void RemoteAgentClientTest::capsTheAnswerSize_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<QString>("error");
    QTest::newRow("at the cap") << maxAgentAnswerBytes << false << QString();
    QTest::newRow("one byte over") << maxAgentAnswerBytes + 1 << false << "Response from remote host too large.";
    QTest::newRow("chunked, one byte over") << maxAgentAnswerBytes + 1 << true << "Response from remote host too large.";
}

void RemoteAgentClientTest::capsTheAnswerSize()
{
    QFETCH(qint64, size);
    QFETCH(bool, chunked);
    QFETCH(QString, error);
    const QByteArray ping = R"({"ok":true})";
    // Pads with blanks after the brace, which JSON permits. The ping text is 11 bytes, so the sum
    // is 1 + (size - 11) + 10 = size, and the accepted body remains a valid document.
    const QByteArray body = "{" + QByteArray(size - ping.size(), ' ') + ping.mid(1);
    HttpStub stub;
    QVERIFY(stub.listen());
    if (chunked)
        stub.answerChunked("/agent/v1/ping", body, 65536);
    else
        stub.answer("/agent/v1/ping", "200 OK", "application/json", body);
    QByteArray received;
    QString failure;
    QCOMPARE(agentHttpGet(stub.baseUrl(), "/agent/v1/ping", "k", &received, &failure, 10000), error.isEmpty());
    QCOMPARE(failure, error);
    // On refusal the output is empty, not the part that was read up to the cap.
    QCOMPARE(received.size(), error.isEmpty() ? size : 0);
}

void RemoteAgentClientTest::refusesNonWebUrls_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("file") << "file:///etc/hostname";
    QTest::newRow("qrc") << "qrc:/assets";
    QTest::newRow("ftp") << "ftp://127.0.0.1:21";
    QTest::newRow("no scheme") << "127.0.0.1:8088";
}

void RemoteAgentClientTest::refusesNonWebUrls()
{
    QFETCH(QString, url);
    RemoteAgentSnapshot snapshot;
    QString error;
    QVERIFY(!fetchRemoteAgentSnapshot({"L", url, {}}, &snapshot, &error));
    QCOMPARE(error, QStringLiteral("Only http and https agent URLs are supported."));
    // A marker value, to show that a failed command leaves the caller's reply alone instead of
    // clearing it.
    QString reply = "untouched";
    QVERIFY(!requestRemoteRefresh({"L", url, {}}, &reply, &error));
    QCOMPARE(reply, QStringLiteral("untouched"));
}

// The relative target must be resolved against the stub's own address to be reachable. It carries
// a query, while the answer for it is registered under the bare path.
void RemoteAgentClientTest::followsRedirectsOnTheWebOnly_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<bool>("ok");
    QTest::newRow("same host, relative") << QByteArray("/moved/ping?x=1") << true;
    QTest::newRow("a local file") << QByteArray("file:///etc/hostname") << false;
}

// An agent behind a proxy that moved it is still reached; a redirect can never
// make the client read something that is not on the web.
void RemoteAgentClientTest::followsRedirectsOnTheWebOnly()
{
    QFETCH(QByteArray, location);
    QFETCH(bool, ok);
    HttpStub stub;
    QVERIFY(stub.listen());
    // Written out by hand because the Location header is what is being tested. The empty body and
    // the close let the client finish this answer at once.
    stub.answerRaw("/agent/v1/ping", "HTTP/1.1 302 Found\r\nLocation: " + location
                                         + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    stub.answer("/moved/ping", "200 OK", "application/json", R"({"ok":true})");
    QByteArray body;
    QString error;
    QCOMPARE(agentHttpGet(stub.baseUrl(), "/agent/v1/ping", "k", &body, &error, 5000), ok);
    QCOMPARE(body, ok ? QByteArray(R"({"ok":true})") : QByteArray());
    QCOMPARE(error.isEmpty(), ok);
}

// Client calls run an event loop while they wait, so timers can start another request in the
// middle of one. Such a request is refused at once instead of being stacked on the first.
void RemoteAgentClientTest::refusesNestedRequest()
{
    HttpStub hanging;
    QVERIFY(hanging.listen());
    Agent agent({});
    // Starts as true, and runningSeen as false, so the test fails if the timer does not fire
    // during the outer request.
    bool nestedResult = true;
    QString nestedError;
    bool runningSeen = false;
    // A timer that fires while the outer request waits stands for a second poll.
    QTimer::singleShot(30, [&] {
        runningSeen = isAgentRequestRunning();
        RemoteAgentSnapshot nested;
        nestedResult = fetchRemoteAgentSnapshot(agent.host({}), &nested, &nestedError);
    });
    QString error;
    QVERIFY(!agentHttpGet(hanging.baseUrl(), "/agent/v1/ping", {}, nullptr, &error, 300));
    QCOMPARE(error, QStringLiteral("Request timed out."));
    QVERIFY(runningSeen);
    QVERIFY(!nestedResult);
    QCOMPARE(nestedError, QStringLiteral("Another remote agent request is still running."));

    RemoteAgentSnapshot after;
    // The refusal must not outlast the outer request: the same agent that was refused a moment ago
    // is polled successfully now.
    QVERIFY(fetchRemoteAgentSnapshot(agent.host({}), &after, &error));
}

// Checks made before anything is sent. They still fill in the error, and where a snapshot exists,
// its label, error and time of polling.
void RemoteAgentClientTest::reportsMissingInputs()
{
    QString error;
    QVERIFY(!fetchRemoteAgentSnapshot({"L", "http://127.0.0.1:1", {}}, nullptr, &error));
    QCOMPARE(error, QStringLiteral("Missing snapshot output."));

    RemoteAgentSnapshot snapshot;
    // A recognisable old value. Data from an earlier poll has to survive a failed one, so only the
    // outcome fields may change.
    snapshot.monitoredDisks = 9;
    // Blanks count as empty, because the URL is trimmed before it is tested.
    QVERIFY(!fetchRemoteAgentSnapshot({"Label", "  ", {}}, &snapshot, &error));
    QCOMPARE(error, QStringLiteral("Empty host URL."));
    QCOMPARE(snapshot.error, error);
    QCOMPARE(snapshot.label, QStringLiteral("Label"));
    QVERIFY(snapshot.polledAt.isValid());
    QCOMPARE(snapshot.monitoredDisks, 9); // untouched on failure

    QVERIFY(!queryRemoteSelfTestStatus({"Label", "", {}}, nullptr, &error));
    QCOMPARE(error, QStringLiteral("Empty host URL."));
}

KESTROVA_TEST_CLASS(RemoteAgentClientTest)
#include "test_remoteagent.moc"
