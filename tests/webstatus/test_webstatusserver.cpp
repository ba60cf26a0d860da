/*
 * Runs the status server on loopback and compares complete answers, headers included, with the
 * expected bytes. A large table covers routing, passwords, requests coming from other sites and
 * the Host rules; separate tests cover callbacks, documents that change, slow or oversized
 * requests, clients that leave, and restarting the listener. Requests are given as lists of
 * segments sent with pauses, so the same helper can imitate a normal client and a trickling one.
 * Servers listen on a port chosen by the system, and limits that matter for timing are set before
 * start().
 */
#include "services/webstatus/webstatusserver.h"
#include "support/testregistry.h"
#include "webstatus/loopbackhttp.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpServer>
#include <memory>

using loopbackhttp::exchange;

namespace {

const QByteArray kHtml = "text/html; charset=utf-8";
const QByteArray kJson = "application/json; charset=utf-8";
const QByteArray kXml = "application/xml; charset=utf-8";

// The lengths in these fixed answers count the body alone: 12 for "Unauthorized", 9 for
// "Forbidden" and for "Not Found". As the answers are compared whole, a change to the server's
// wording has to be made here too, number included.
const QByteArray k401 = "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"Kestrova WebStatus\"\r\n"
                        "Content-Type: text/plain\r\nContent-Length: 12\r\nConnection: close\r\n\r\nUnauthorized";
const QByteArray k403 = "HTTP/1.1 403 Forbidden\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n"
                        "Connection: close\r\n\r\nForbidden";
const QByteArray k404 = "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n"
                        "Connection: close\r\n\r\nNot Found";

// The length is taken from the encoded bytes, so callers must pass UTF-8; a count of characters
// would be too small for text such as "é". The CORS line stands between length and Connection, as
// the order of headers is part of the comparison.
QByteArray ok(const QByteArray& type, const QByteArray& body, bool cors = false)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\n" + (cors ? "Access-Control-Allow-Origin: *\r\n" : "") + "Connection: close\r\n\r\n" + body;
}

// Extra headers must bring their own CR LF, since the empty line is added straight after them. The
// Host sent here is a loopback name without a port, which is what the Origin rows further down are
// measured against.
QByteArray get(const QByteArray& target, const QByteArray& headers = {})
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

// For rows in which the Host itself is tested; get() has a fixed one, and adding another there
// would make two.
QByteArray withHost(const QByteArray& target, const QByteArray& host, const QByteArray& headers = {})
{
    return "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n" + headers + "\r\n";
}

// Takes the whole "user:password" text as bytes, so a row can also leave out the user part or use
// UTF-8. The closing CR LF lets results be joined to form several headers.
QByteArray basic(const QByteArray& userAndPassword)
{
    return "Authorization: Basic " + userAndPassword.toBase64() + "\r\n";
}

// One row of the table of built-in answers, given by a server on which no callback is set.
struct DefaultRoute {
    const char* path;
    QByteArray type;
    QByteArray body;
};

// Aliases are listed as rows of their own, such as "/", "/index.html" and "/status" for one page.
// The table is run four times below: plain, with a foreign Origin, with a rebound Host, and each
// time for every route, so a new route added here is covered by all of them.
const DefaultRoute kDefaultRoutes[] = {
    {"/", kHtml, "<html><body>No data</body></html>"},
    {"/index.html", kHtml, "<html><body>No data</body></html>"},
    {"/status", kHtml, "<html><body>No data</body></html>"},
    {"/status.json", kJson, R"({"disks":[]})"},
    {"/api/status", kJson, R"({"disks":[]})"},
    {"/help", kHtml, "<html><body><h1>Kestrova WebStatus API</h1></body></html>"},
    {"/help.html", kHtml, "<html><body><h1>Kestrova WebStatus API</h1></body></html>"},
    {"/api", kHtml, "<html><body><h1>Kestrova WebStatus API</h1></body></html>"},
    {"/features.json", kJson, R"({"orqParity":"see /help.html"})"},
    {"/status.xml", kXml, R"(<?xml version="1.0"?><KestrovaStatus/>)"},
    {"/wmi/status.xml", kXml, R"(<?xml version="1.0"?><KestrovaStatus/>)"},
    {"/agent/v1/ping", kJson, R"({"ok":true,"agent":"Kestrova","protocol":1})"},
    {"/agent/v1/info", kJson, R"({"agent":"Kestrova","protocol":1})"},
    {"/agent/v1/refresh", kJson, R"({"ok":false,"error":"refreshNotConfigured"})"},
    {"/agent/v1/selftest/short", kJson, R"({"ok":false,"error":"selfTestNotConfigured"})"},
    {"/agent/v1/selftest/extended", kJson, R"({"ok":false,"error":"selfTestNotConfigured"})"},
    {"/agent/v1/acoustic", kJson, R"({"ok":false,"error":"acousticNotConfigured"})"},
    {"/agent/v1/selftest/status", kJson, R"({"ok":false,"error":"selfTestStatusNotConfigured"})"},
};

// A server on loopback; "wide" mode keeps its rules but stays bound to 127.0.0.1.
std::unique_ptr<WebStatusServer> startServer(bool localhostOnly, const QString& password = {})
{
    auto server = std::make_unique<WebStatusServer>();
    // Has to come before start(), which is where the address is used. The rules for network access
    // depend on localhostOnly and not on the address that is really bound.
    server->setWideListenAddress(QHostAddress::LocalHost);
    server->setPassword(password);
    // A null result means that the listener could not be opened; callers check it before they ask
    // for the port.
    if (!server->start(localhostOnly, 0))
        return nullptr;
    return server;
}

} // namespace

class WebStatusServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersRequestsByteForByte_data();
    void answersRequestsByteForByte();
    void dispatchesEveryRouteToItsCallback();
    void servesTheCurrentTextOfAKeptDocument();
    void sendsAnswerLargerThanSocketBufferWhole();
    void closesSilentConnectionWithoutAnswer();
    void answersIncompleteRequestAfterIdleTimeout();
    void limitsTricklingClient();
    void refusesOversizedHead();
    void forgetsClientsThatLeaveUnanswered();
    void startTwiceKeepsOneListener();
    void portInUseReportsListenerError();
    void servesOwnNamesWhenReachableFromNetwork();
};

// Each row holds a password, the mode, the segments to send and the full answer. Together the rows
// fix the order of the checks: an unknown route gives 404 even when a password is set, and a
// foreign page is refused even when its credentials are right.
void WebStatusServerTest::answersRequestsByteForByte_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("localhostOnly");
    QTest::addColumn<QByteArrayList>("segments");
    QTest::addColumn<QByteArray>("expected");

    for (const DefaultRoute& route : kDefaultRoutes)
        QTest::newRow(route.path) << QString() << true << QByteArrayList{get(route.path)} << ok(route.type, route.body);

    const QByteArray json = R"({"disks":[]})";
    // Shortens the rows to one call. The name is copied by newRow, so temporary strings would do
    // as well.
    auto row = [](const char* name, const QString& password, bool local, const QByteArrayList& segments,
                  const QByteArray& expected) {
        QTest::newRow(name) << password << local << segments << expected;
    };
    // Routing
    row("query suffix", {}, true, {get("/status.json?x=1&y")}, ok(kJson, json));
    row("other letter case", {}, true, {get("/Status.json")}, k404);
    row("trailing slash", {}, true, {get("/status.json/")}, k404);
    // Paths are compared as sent. Decoding "%2E" would make this the status route, so one route
    // has exactly the spellings listed in the table.
    row("percent-encoded path is not decoded", {}, true, {get("/status%2Ejson")}, k404);
    // Only GET is served, and other methods are answered like an unknown route instead of with a
    // status of their own.
    row("POST", {}, true, {"POST /status.json HTTP/1.1\r\nContent-Length: 0\r\n\r\n"}, k404);
    row("HEAD", {}, true, {"HEAD /status.json HTTP/1.1\r\n\r\n"}, k404);
    row("lower-case method", {}, true, {"get /status.json HTTP/1.1\r\n\r\n"}, k404);
    // This request has no Host header at all and is still answered, unlike one whose Host is
    // present but empty, which is among the refused rows below.
    row("no protocol version", {}, true, {"GET /status.json\r\n\r\n"}, ok(kJson, json));
    row("bare LF line ends", {}, true, {"GET /status.json HTTP/1.1\nHost: localhost\n\n"}, ok(kJson, json));
    row("empty request", {}, true, {"\r\n\r\n"}, k404);
    // The target is what lies between the first two blanks, here nothing, so no route matches.
    row("two blanks before target", {}, true, {"GET  /status.json HTTP/1.1\r\n\r\n"}, k404);
    // The explicit length of 9 is needed because the data starts with a zero byte, at which a
    // plain C string would end: 5 bytes of garbage and 4 for the end of the head.
    row("binary garbage", {}, true, {QByteArray("\x00\xff\x16\x03\x01\r\n\r\n", 9)}, k404);
    // Password
    row("no credentials", "pw", true, {get("/status.json")}, k401);
    row("Basic, any user", "pw", true, {get("/status.json", basic("anyone:pw"))}, ok(kJson, json));
    // Without a colon the whole decoded text is taken as the password, so "pw" matches.
    row("Basic without user part", "pw", true, {get("/status.json", basic("pw"))}, ok(kJson, json));
    // The split is at the first colon, which leaves "p:w" intact as the password.
    row("Basic, colon inside password", "p:w", true, {get("/status.json", basic("u:p:w"))}, ok(kJson, json));
    row("Basic, wrong password", "pw", true, {get("/status.json", basic("u:PW"))}, k401);
    row("key query item", "pw", true, {get("/status.json?key=pw")}, ok(kJson, json));
    row("wrong key", "pw", true, {get("/status.json?key=px")}, k401);
    // Together with the next row this rules out a comparison over the shorter length: neither a
    // prefix of the password nor the password repeated may pass.
    row("key shorter than password", "pw", true, {get("/status.json?key=p")}, k401);
    row("key longer than password", "pw", true, {get("/status.json?key=pwpw")}, k401);
    // An empty key is the same as none, so it cannot open a server that has a password.
    row("empty key", "pw", true, {get("/status.json?key=")}, k401);
    row("key after another item", "pw", true, {get("/status.json?a=1&key=pw")}, ok(kJson, json));
    row("percent-encoded key", "pw", true, {get("/status.json?key=p%77")}, ok(kJson, json));
    row("key only in the fragment", "pw", true, {get("/status.json?a#&key=pw")}, k401);
    // One valid credential is enough, wherever it stands; a wrong one beside it does not spoil the
    // request. The next row shows the same for two Authorization headers.
    row("wrong Basic, right key", "pw", true, {get("/status.json?key=pw", basic("u:bad"))}, ok(kJson, json));
    row("wrong Basic, right Basic", "pw", true, {get("/status.json", basic("u:bad") + basic("u:pw"))},
        ok(kJson, json));
    // Header names and the name of the scheme are matched without regard to case, as HTTP defines
    // them.
    row("header name and scheme in other case", "pw", true, {get("/status.json", "authorization: basic dTpwdw==\r\n")},
        ok(kJson, json));
    row("blanks around the scheme", "pw", true, {get("/status.json", "AUTHORIZATION:BASIC   dTpwdw==\r\n")},
        ok(kJson, json));
    row("other scheme", "pw", true, {get("/status.json", "Authorization: Bearer dTpwdw==\r\n")}, k401);
    // The header follows the empty line and so belongs to the body. Reading credentials from there
    // would accept text that is not part of the head.
    row("credentials after the head", "pw", true, {get("/status.json") + basic("u:pw")}, k401);
    // The key is refused here although it is right, because no blank follows the target. Basic
    // credentials do not depend on that, as the next row shows.
    row("key without protocol version", "pw", true, {"GET /status.json?key=pw\r\n\r\n"}, k401);
    row("Basic without protocol version", "pw", true, {"GET /status.json\r\n" + basic("u:pw") + "\r\n"},
        ok(kJson, json));
    // The route is looked up before the password, so the answer is 404 and not 401.
    row("unknown route with password", "pw", true, {get("/secret")}, k404);
    row("non-ASCII password via Basic", QString::fromUtf8("pässwört"), true,
        {get("/status.json", basic(QString::fromUtf8("u:pässwört").toUtf8()))}, ok(kJson, json));
    // CORS only on 200 answers of a server reachable from the network
    row("CORS on 200 when not local", {}, false, {get("/status.json")}, ok(kJson, json, true));
    // The CORS line would let other sites read an answer, so refusals do not carry it, and neither
    // do answers of a server for this machine alone.
    row("no CORS on 404 when not local", {}, false, {get("/nope")}, k404);
    row("no CORS on 401 when not local", "pw", false, {get("/status.json")}, k401);
    // Split requests are read up to the end of the head
    row("request line in pieces", {}, true, {"GE", "T /status.j", "son HTTP/1.1\r\nHost: localhost\r\n", "\r\n"},
        ok(kJson, json));
    // The first segment already names a valid route, but the answer must wait for the end of the
    // head; given too early it would be 401.
    row("credentials in a later segment", "pw", true, {"GET /status.json HTTP/1.1\r\n", basic("u:pw"), "\r\n"},
        ok(kJson, json));
    // The strictest form of splitting: every possible cut occurs once, including those inside the
    // line ends.
    row("one byte at a time", {}, true, [] {
        QByteArrayList bytes;
        for (char c : get("/status.xml"))
            bytes << QByteArray(1, c);
        return bytes;
    }(), ok(kXml, R"(<?xml version="1.0"?><KestrovaStatus/>)"));
    // Agent commands are refused to other sites and, reachable from the network, without a password
    const QByteArray refreshDefault = R"({"ok":false,"error":"refreshNotConfigured"})";
    // A browser can send a GET to this machine from any page it shows. Headers that name another
    // origin are the sign of that, so commands with them are refused even on loopback and without
    // a password.
    row("command with foreign Origin", {}, true, {get("/agent/v1/refresh", "Origin: http://evil.example\r\n")}, k403);
    // Browsers send "null" for origins they do not reveal, such as sandboxed frames. It names no
    // host that could match, so it counts as foreign.
    row("command with Origin null", {}, true, {get("/agent/v1/selftest/short", "Origin: null\r\n")}, k403);
    row("command marked cross-site", {}, true, {get("/agent/v1/acoustic?level=1", "Sec-Fetch-Site: cross-site\r\n")},
        k403);
    // Same-site still means another origin, for example a sibling host name, so it is refused like
    // cross-site.
    row("command marked same-site", {}, true, {get("/agent/v1/selftest/extended", "Sec-Fetch-Site: same-site\r\n")},
        k403);
    // The browser adds stored Basic credentials by itself, so correct ones do not show that the
    // user wanted the command. The origin check has to hold in spite of them.
    row("command with remembered credentials, cross-site", "pw", true,
        {get("/agent/v1/refresh", basic("u:pw") + "Sec-Fetch-Site: cross-site\r\n")}, k403);
    // The Origin names the same host as the Host header sent by get(), and neither carries a port,
    // so the two agree.
    row("command from own page", {}, true,
        {get("/agent/v1/refresh", "Origin: http://127.0.0.1\r\nSec-Fetch-Site: same-origin\r\n")},
        ok(kJson, refreshDefault));
    // "none" is what browsers send when the user entered the address or used a bookmark, so no
    // other page is behind the request.
    row("command typed into the address bar", {}, true, {get("/agent/v1/refresh", "Sec-Fetch-Site: none\r\n")},
        ok(kJson, refreshDefault));
    // The scheme of the Origin is not compared, just the host and port that follow it.
    row("command from own page over https", {}, true,
        {get("/agent/v1/refresh", "Origin: https://127.0.0.1\r\nSec-Fetch-Site: same-origin\r\n")},
        ok(kJson, refreshDefault));
    row("command with foreign https Origin", {}, true, {get("/agent/v1/refresh", "Origin: https://evil.example\r\n")},
        k403);
    // Another port is another origin, even on the same address: the Origin says 8080 and the Host
    // has no port.
    row("command from own host on another port", {}, true,
        {get("/agent/v1/refresh", "Origin: http://127.0.0.1:8080\r\n")}, k403);
    // Only the commands that start work on this machine are refused to another site.
    const QByteArrayList commands = {"/agent/v1/refresh", "/agent/v1/selftest/short", "/agent/v1/selftest/extended",
                                     "/agent/v1/acoustic"};
    // Runs the whole table with a foreign Origin, so a route cannot move between the two groups
    // unnoticed: four commands give 403 and the remaining routes their normal text.
    for (const DefaultRoute& route : kDefaultRoutes)
        QTest::addRow("foreign Origin on %s", route.path)
            << QString() << true << QByteArrayList{get(route.path, "Origin: http://evil.example\r\n")}
            << (commands.contains(route.path) ? k403 : ok(route.type, route.body));
    row("status route with foreign Origin", {}, true, {get("/status.json", "Origin: http://evil.example\r\n")},
        ok(kJson, json));
    row("self-test status with foreign Origin", {}, true,
        {get("/agent/v1/selftest/status", "Origin: http://evil.example\r\n")},
        ok(kJson, R"({"ok":false,"error":"selfTestStatusNotConfigured"})"));
    // Both values are the right one, yet the repetition alone leads to refusal, so it never
    // matters which of several headers is looked at.
    row("command with two Origin headers", {}, true,
        {get("/agent/v1/refresh",
             "Origin: http://127.0.0.1\r\nOrigin: http://127.0.0.1\r\nSec-Fetch-Site: same-origin\r\n")},
        k403);
    // DNS rebinding: without a password only requests for a loopback name are answered
    const QByteArray rebound = "Origin: http://rebound.example:7630\r\nSec-Fetch-Site: same-origin\r\n";
    // Here the status routes are refused as well, unlike with a foreign Origin, because a rebound
    // page could read the answers.
    for (const DefaultRoute& route : kDefaultRoutes)
        QTest::addRow("rebound %s", route.path)
            << QString() << true << QByteArrayList{withHost(route.path, "rebound.example:7630", rebound)} << k403;
    // Accepted are "localhost" in any case and with a closing dot, addresses from the 127 range
    // and the bracketed IPv6 loopback. The port is optional and need not be the one in use, since
    // these servers listen on a random port.
    for (const char* host : {"localhost", "localhost:7630", "LocalHost.", "127.0.0.1:8080", "127.0.0.2", "[::1]",
                             "[::1]:7630"})
        QTest::addRow("Host %s", host) << QString() << true << QByteArrayList{withHost("/status.json", host)}
                                      << ok(kJson, json);
    // Near misses: names that merely begin with a loopback name, an IPv6 address without its
    // brackets or with text behind them, a port that is no number, an empty value, and additions
    // such as a path or a user name.
    for (const char* host : {"rebound.example", "127.0.0.1.rebound.example", "localhost.rebound.example", "0.0.0.0",
                             "[::1]x", "::1", "localhost:80x", "[::1", "", "127.0.0.1/x", "user@localhost"})
        QTest::addRow("foreign Host '%s'", host) << QString() << true
                                                << QByteArrayList{withHost("/status.json", host)} << k403;
    // get() already sends a loopback Host, so this adds a second one. A good value in one of them
    // does not help.
    row("two Host headers", {}, true, {get("/status.json", "Host: rebound.example\r\n")}, k403);
    // With a password set, the Host is not held against the request: a rebound page does not have
    // the credentials. The following row gets 401 and not 403 for the same reason.
    row("foreign Host with password", "pw", true, {withHost("/status.json", "rebound.example", basic("u:pw"))},
        ok(kJson, json));
    row("foreign Host, password not given", "pw", true, {withHost("/status.json", "rebound.example")}, k401);
    row("foreign Host, not local", {}, false, {withHost("/status.json", "rebound.example")}, k403);
    // A server reachable from the network does not run commands for just anyone, so without a
    // password it refuses them even for a loopback Host. The ping in the next row stays available.
    row("command, not local, no password", {}, false, {get("/agent/v1/refresh")}, k403);
    row("status, not local, no password", {}, false, {get("/agent/v1/ping")},
        ok(kJson, R"({"ok":true,"agent":"Kestrova","protocol":1})", true));
    row("command, not local, with key", "pw", false, {get("/agent/v1/refresh?key=pw")},
        ok(kJson, refreshDefault, true));
}

// A new server per row, so neither password nor mode carries over. exchange() returns all that was
// received, which makes surplus bytes after the body a failure too.
void WebStatusServerTest::answersRequestsByteForByte()
{
    QFETCH(QString, password);
    QFETCH(bool, localhostOnly);
    QFETCH(QByteArrayList, segments);
    QFETCH(QByteArray, expected);

    const auto server = startServer(localhostOnly, password);
    QVERIFY(server);
    QCOMPARE(exchange(server->port(), segments), expected);
}

// The answer is handed to the socket at once and the connection closed after it:
// a document the system cannot take in one write must still arrive whole.
void WebStatusServerTest::sendsAnswerLargerThanSocketBufferWhole()
{
    WebStatusServer server;
    QString body;
    // The size counts UTF-16 units, while each "✓" takes three bytes in UTF-8, so what is sent is
    // larger than 8 MiB. A length computed from characters would not match.
    for (int i = 0; body.size() < 8 * 1024 * 1024; ++i)
        body += QStringLiteral("{\"disk\":%1,\"model\":\"Disk ✓\"},").arg(i);
    server.statusJsonCallback = [body] { return body; };
    QVERIFY(server.start(true, 0));
    // The last value is a generous 30 s limit for the transfer, as the default wait is not meant
    // for this size.
    QCOMPARE(exchange(server.port(), {get("/status.json")}, 25, 30000), ok(kJson, body.toUtf8()));
}

// Uses a different text for each callback, so a mix-up of two routes shows in the answer or in the
// recorded order.
void WebStatusServerTest::dispatchesEveryRouteToItsCallback()
{
    WebStatusServer server;
    QStringList calls;
    // Builds a callback that records its text and returns it. The text is captured by value
    // because the parameter is gone once the outer lambda returns; calls is a reference to the
    // list of the test, which outlives the requests.
    auto callback = [&calls](const QString& text) {
        return [&calls, text] {
            calls << text;
            return text;
        };
    };
    server.statusHtmlCallback = callback("html");
    server.statusJsonCallback = callback(QString::fromUtf8(R"({"t":"Température ✓"})"));
    server.apiHelpCallback = callback("help");
    server.featuresCallback = callback("features");
    server.statusXmlCallback = callback("<xml/>");
    server.agentPingCallback = callback("ping");
    server.agentInfoCallback = callback("info");
    server.agentRefreshCallback = callback("refresh");
    server.agentShortSelfTestCallback = callback("short");
    server.agentExtendedSelfTestCallback = callback("extended");
    QUrl acousticUrl;
    server.agentAcousticCallback = [&](const QUrl& url) {
        acousticUrl = url;
        calls << "acoustic";
        return QStringLiteral("acoustic");
    };
    server.agentSelfTestStatusCallback = callback("status");
    QVERIFY(server.start(true, 0));

    const QByteArray utf8Json = QString::fromUtf8(R"({"t":"Température ✓"})").toUtf8();
    QCOMPARE(exchange(server.port(), {get("/api/status")}), ok(kJson, utf8Json));
    // The acoustic callback gets the URL as well, since the level is in its query. It is the
    // relative target as sent, without scheme or host, and the empty "key=" is kept.
    QCOMPARE(exchange(server.port(), {get("/agent/v1/acoustic?level=7&key=")}), ok(kJson, "acoustic"));
    QCOMPARE(acousticUrl.toString(), QStringLiteral("/agent/v1/acoustic?level=7&key="));

    calls.clear();
    // One path per callback, in the order of the assignments above, so the recorded list can be
    // compared as a whole.
    const char* byGroup[] = {"/status", "/status.json", "/help", "/features.json", "/wmi/status.xml",
                             "/agent/v1/ping", "/agent/v1/info", "/agent/v1/refresh", "/agent/v1/selftest/short",
                             "/agent/v1/selftest/extended", "/agent/v1/acoustic", "/agent/v1/selftest/status"};
    for (const char* path : byGroup)
        QVERIFY(exchange(server.port(), {get(path)}).startsWith("HTTP/1.1 200 OK"));
    QCOMPARE(calls, (QStringList{"html", QString::fromUtf8(R"({"t":"Température ✓"})"), "help", "features", "<xml/>",
                                 "ping", "info", "refresh", "short", "extended", "acoustic", "status"}));

    // A refused command never reaches its callback.
    calls.clear();
    // The 403 alone would not show whether the command had run first; the empty list does.
    QCOMPARE(exchange(server.port(), {get("/agent/v1/refresh", "Origin: http://evil.example\r\n")}), k403);
    QVERIFY(calls.isEmpty());
}

// An owner that keeps its document returns the same text for every request; a
// change of that text, in place or by a new value of another length, is what the next
// answer carries; a listener restarted for the network adds the CORS line to it.
void WebStatusServerTest::servesTheCurrentTextOfAKeptDocument()
{
    WebStatusServer server;
    server.setWideListenAddress(QHostAddress::LocalHost);
    // Captured by reference, so changes made between requests are seen by the next call of the
    // callback.
    QString kept = QStringLiteral(R"({"disks":[1]})");
    server.statusJsonCallback = [&kept] { return kept; };
    QVERIFY(server.start(true, 0));
    QCOMPARE(exchange(server.port(), {get("/status.json")}), ok(kJson, R"({"disks":[1]})"));
    // Asked twice with no change in between, so an answer the server may have kept is used at
    // least once before the text changes.
    QCOMPARE(exchange(server.port(), {get("/status.json")}), ok(kJson, R"({"disks":[1]})"));
    // Index 10 is the digit in {"disks":[1]}. The length stays at 13, so a check by length alone
    // would miss the change and send the old text.
    kept[10] = QLatin1Char('2');
    QCOMPARE(exchange(server.port(), {get("/status.json")}), ok(kJson, R"({"disks":[2]})"));
    kept = QString::fromUtf8(R"({"disks":["Température ✓"]})");
    QCOMPARE(exchange(server.port(), {get("/status.json")}), ok(kJson, kept.toUtf8()));
    // Starting again replaces the listener while the text stays the same. An answer kept from
    // local mode would lack the CORS line expected now.
    QVERIFY(server.start(false, 0));
    QCOMPARE(exchange(server.port(), {get("/status.json")}), ok(kJson, kept.toUtf8(), true));
}

void WebStatusServerTest::closesSilentConnectionWithoutAnswer()
{
    WebStatusServer server;
    // The three limits are the largest head in bytes, the idle time and the time for the whole
    // head, both in milliseconds. Here 100 ms of silence should end the connection.
    server.setRequestLimits({1024, 100, 1000});
    QVERIFY(server.start(true, 0));
    QElapsedTimer elapsed;
    elapsed.start();
    // No segments are sent, so the empty result means that the server closed without a word: with
    // nothing received there is no request to answer.
    QCOMPARE(exchange(server.port(), {}, 0, 3000), QByteArray());
    // exchange() itself gives up after 3000 ms, also with an empty result. Ending before 2500 ms
    // shows that the server was the one to close.
    QVERIFY2(elapsed.elapsed() < 2500, "the silent connection was not closed by the server");
}

// Silence after some bytes is handled unlike complete silence: the partial text is routed as it
// stands. A full request line is enough for a 200, while the cut "/stat" matches no route and
// gives 404.
void WebStatusServerTest::answersIncompleteRequestAfterIdleTimeout()
{
    WebStatusServer server;
    server.setRequestLimits({1024, 100, 1000});
    QVERIFY(server.start(true, 0));
    // Whatever arrived before the client fell silent is answered as the request.
    QCOMPARE(exchange(server.port(), {"GET /status.json HTTP/1.1\r\n"}, 0, 3000), ok(kJson, R"({"disks":[]})"));
    QCOMPARE(exchange(server.port(), {"GET /stat"}, 0, 3000), k404);
}

void WebStatusServerTest::limitsTricklingClient()
{
    WebStatusServer server;
    // The idle time of 1000 ms is longer than the 200 ms for the head, the reverse of the tests
    // above, so that the second limit is the one reached.
    server.setRequestLimits({1024, 1000, 200});
    QVERIFY(server.start(true, 0));
    // A complete request line, then a header that never ends: each byte comes well within
    // the idle time-out, so only the deadline for the whole head answers it, with what
    // arrived by then (the route is known whatever the cut).
    QByteArrayList trickle{"GET /status.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: "};
    // One byte every 15 ms makes about 13 of them within 200 ms, far from the 1024 bytes allowed,
    // so the size limit plays no part in the result.
    for (int i = 0; i < 400; ++i)
        trickle << "a";
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(exchange(server.port(), trickle, 15), ok(kJson, R"({"disks":[]})"));
    // The client stops at the answer, long before its 6 s of trickling are over.
    QVERIFY2(elapsed.elapsed() < 5000, qPrintable(QString::number(elapsed.elapsed())));
}

void WebStatusServerTest::refusesOversizedHead()
{
    WebStatusServer server;
    // The size limit is 4096 bytes, and the filler of 8192 exceeds it with certainty, however the
    // data is split on its way.
    server.setRequestLimits({4096, 1000, 2000});
    QVERIFY(server.start(true, 0));
    const QByteArray tooLarge = "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Type: text/plain\r\n"
                                "Content-Length: 31\r\nConnection: close\r\n\r\nRequest Header Fields Too Large";
    const QByteArray longHead = "GET /status.json HTTP/1.1\r\nX-Filler: " + QByteArray(8192, 'a');
    // The head has no end yet, so the refusal must come from the number of bytes buffered and not
    // wait for the empty line. In the next call the end is present, and the head is still too
    // long.
    QCOMPARE(exchange(server.port(), {longHead}), tooLarge);
    QCOMPARE(exchange(server.port(), {longHead + "\r\n\r\n"}), tooLarge);
    // A small head followed by a large body is still a request (and POST is not served).
    QCOMPARE(exchange(server.port(), {"POST /status.json HTTP/1.1\r\n\r\n" + QByteArray(8192, 'b')}), k404);
}

// Clients that close or reset the connection before their request is whole get no
// answer and leave nothing behind; the next client is served.
void WebStatusServerTest::forgetsClientsThatLeaveUnanswered()
{
    WebStatusServer server;
    QVERIFY(server.start(true, 0));
    // Keeps the four sockets alive until the end. Destroying one at the close of its loop pass
    // would end the connection in a way the loop did not choose.
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    // Two states of the request, nothing sent and a line sent without the end of the head, are
    // each combined with an orderly close and an abort.
    for (const QByteArray& sent : {QByteArray(), QByteArray("GET /status.json HTTP/1.1\r\n")}) {
        for (bool reset : {false, true}) {
            auto client = std::make_unique<QTcpSocket>();
            client->connectToHost(QHostAddress::LocalHost, server.port());
            QVERIFY(client->waitForConnected(2000));
            client->write(sent);
            // The bytes have to be handed over before abort(), which discards what is still
            // waiting to be written. With nothing to send the wait would report failure, so it is
            // skipped.
            QVERIFY(sent.isEmpty() || client->waitForBytesWritten(2000));
            if (reset)
                client->abort();
            else
                client->disconnectFromHost();
            clients.push_back(std::move(client));
        }
    }
    QCOMPARE(exchange(server.port(), {get("/status.json")}), ok(kJson, R"({"disks":[]})"));
    // The server's sockets are its child objects, so an empty list shows that they were released.
    // This happens through the event loop, hence the repeated check.
    QTRY_VERIFY_WITH_TIMEOUT(server.findChildren<QTcpSocket*>().isEmpty(), 10000);
}

// A second start() acts as a restart: the old listener goes and a new one takes over, without a
// stop() in between.
void WebStatusServerTest::startTwiceKeepsOneListener()
{
    WebStatusServer server;
    QVERIFY(!server.isListening());
    // Port 0 stands for "not listening", before the first start as well as after stop().
    QCOMPARE(server.port(), quint16(0));
    QVERIFY(server.start(true, 0));
    const quint16 first = server.port();
    QVERIFY(server.start(true, 0));
    QVERIFY(server.isListening());
    QVERIFY(server.port() != 0);
    // The old listener may go a little later through the event loop, so the count is polled until
    // one is left.
    QTRY_COMPARE(server.findChildren<QTcpServer*>().size(), 1);
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, first);
    // The port of the first listener must refuse connections, which shows that the old socket is
    // closed and not merely forgotten.
    QVERIFY(!probe.waitForConnected(1000));
    QCOMPARE(exchange(server.port(), {get("/status.json")}), ok(kJson, R"({"disks":[]})"));

    // Calling stop() on a stopped server is allowed and changes nothing.
    server.stop();
    server.stop();
    QVERIFY(!server.isListening());
    QCOMPARE(server.port(), quint16(0));
}

void WebStatusServerTest::portInUseReportsListenerError()
{
    QTcpServer occupant;
    QVERIFY(occupant.listen(QHostAddress::LocalHost, 0));
    // Fails on the same port in the same way, to obtain the system's error text. Comparing with it
    // avoids a fixed message that would differ between platforms.
    QTcpServer second;
    QVERIFY(!second.listen(QHostAddress::LocalHost, occupant.serverPort()));

    WebStatusServer server;
    QString error;
    // After the failure the server must look as if it had not been started: not listening, and
    // with port 0.
    QVERIFY(!server.start(true, occupant.serverPort(), &error));
    QCOMPARE(error, second.errorString());
    QVERIFY(!server.isListening());
    QCOMPARE(server.port(), quint16(0));
}

// In wide mode a machine is also addressed by its host name and its network addresses, so these
// pass the Host check there; foreign names are still refused. The names are collected from the
// running machine, so the number of cases varies.
void WebStatusServerTest::servesOwnNamesWhenReachableFromNetwork()
{
    QByteArrayList ownNames{QHostInfo::localHostName().toLatin1()};
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        // Loopback addresses are accepted in both modes and would prove nothing. Addresses with a
        // scope, as link-local IPv6 has, are left out because their text includes an interface
        // name; other IPv6 addresses need brackets in a Host header.
        if (!address.isLoopback() && address.scopeId().isEmpty())
            ownNames << (address.protocol() == QAbstractSocket::IPv6Protocol ? "[" + address.toString().toLatin1() + "]"
                                                                              : address.toString().toLatin1());
    }
    const auto wide = startServer(false);
    const auto local = startServer(true);
    QVERIFY(wide && local);
    for (const QByteArray& name : ownNames) {
        // Port 7630 is not the one this server listens on, so the row also shows that the port in
        // the Host is not compared with it.
        QCOMPARE(exchange(wide->port(), {withHost("/status.json", name + ":7630")}), ok(kJson, R"({"disks":[]})", true));
        // A server for this machine alone answers loopback names only.
        QCOMPARE(exchange(local->port(), {withHost("/status.json", name)}), k403);
    }
}

KESTROVA_TEST_CLASS(WebStatusServerTest)
#include "test_webstatusserver.moc"
