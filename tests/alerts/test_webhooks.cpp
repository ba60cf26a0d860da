/*
 * Checks webhook delivery: the payload built for a provider, the HTTP post that carries it, and
 * the way failures are reported. senderFor points a sender at a local server whose answers are
 * keyed by path; the test then compares the recorded request and the error text. sendTest hands
 * its result back to the caller, so its effects are checked at once, while sendAlert reports
 * through the log, so tests wait for the request or the warning. The servers live as long as the
 * test class: registered answers stay, and init() empties the two request lists.
 */
#include "app/settings/appsettings.h"
#include "support/endlessheaderpeer.h"
#include "support/httpreceiver.h"
#include "samples.h"
#include "services/common/redactedurl.h"
#include "services/http/httphostlookup.h"
#include "services/webhooks/webhooksender.h"
#include "support/proxyvariables.h"
#include "support/stalledipv6listener.h"
#include "support/testregistry.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Qt's message handler is a plain function pointer and can carry no state, so the captured text
// goes to this shared list. While the handler is installed, messages of other types are dropped.
QStringList capturedWarnings;
void captureWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        capturedWarnings << text;
}

// Collects Qt warnings while it lives.
struct WarningCapture {
    QtMessageHandler previous;
    // The list is emptied before the handler goes in, so a capture starts without the texts of an
    // earlier one. Use one capture at a time: starting another inside it would clear the list they
    // share.
    WarningCapture() { capturedWarnings.clear(); previous = qInstallMessageHandler(captureWarnings); }
    ~WarningCapture() { qInstallMessageHandler(previous); }
};

// An unreadable file gives an empty array, which no real payload equals, so a missing fixture
// fails the comparison. Trimming drops the line break at the end of the file; the rest must match
// byte for byte.
QByteArray golden(const QString& name)
{
    QFile file(QStringLiteral(KESTROVA_TEST_FIXTURES "/webhooks/%1.json").arg(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

} // namespace

using alertsamples::alert;

class WebhookTest : public QObject {
    Q_OBJECT
    HttpReceiver receiver;
    // Answers every post with header lines for ever: the path "/endless-header-lines".
    EndlessHeaderPeer endless;
    // A web proxy: records what it is asked and answers the hooks of hooks.kestrova.test.
    HttpReceiver proxy;

    // The path picks the server and the limits. /never has no answer registered, so its test post
    // gets 400 ms and the row ends soon; other test posts get 5000 ms, while alert posts get 400
    // ms whatever the path.
    WebhookSender senderFor(const QString& path, qint32 provider = Generic)
    {
        WebhookSender sender;
        sender.url = path == "/endless-header-lines" ? endless.url(path) : receiver.url(path);
        sender.provider = provider;
        sender.enabled = true;
        sender.testTimeoutMs = path == "/never" ? 400 : 5000;
        sender.alertTimeoutMs = 400;
        return sender;
    }
    // Needs at least one recorded request, since last() must not be called on an empty list. A
    // body that is not a JSON object comes back as an empty object.
    QJsonObject lastBody() { return QJsonDocument::fromJson(receiver.requests.last().body).object(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(receiver.listen());
        QVERIFY(proxy.listen());
        // The key is the target of a CONNECT. The proxy refuses it with 403, so the https rows
        // need no TLS server: they fail, but the request made to the proxy is recorded. Plain http
        // is asked for by full URL and gets a 200.
        proxy.answers.insert("hooks.kestrova.test:443", {403, "{}"});
        proxy.answers.insert("http://hooks.kestrova.test:8080/abc", {200, "{}"});
        QVERIFY(endless.start());
        receiver.answers.insert("/ok", {200, "{}"});
        receiver.answers.insert("/missing", {404, "{}"});
        receiver.answers.insert("/broken", {500, "{}"});
        // DingTalk reports its result in errcode inside a 200 answer, Feishu in code or the older
        // StatusCode; 0 means accepted in these answers.
        receiver.answers.insert("/dingtalk-ok", {200, R"({"errcode":0,"errmsg":"ok"})"});
        receiver.answers.insert("/dingtalk-refuse", {200, R"({"errcode":310000,"errmsg":"keywords not in content"})"});
        receiver.answers.insert("/feishu-refuse", {200, R"({"code":19021,"msg":"sign match fail","data":{}})"});
        receiver.answers.insert("/feishu-legacy-ok", {200, R"({"StatusCode":0,"StatusMessage":"success"})"});
        // Refusals as each service words them: by status, or inside a 200 answer.
        receiver.answers.insert("/slack-refuse", {403, "invalid_token", "Forbidden"});
        receiver.answers.insert("/teams-refuse", {400, "Summary or Text is required.", "Bad Request"});
        receiver.answers.insert("/dingtalk-refuse-status", {429, R"({"errcode":130101,"errmsg":"send too fast"})",
                                                            "Too Many Requests"});
        receiver.answers.insert("/dingtalk-refuse-bare", {200, R"({"errcode":300001})"});
        receiver.answers.insert("/feishu-refuse-status", {400, R"({"code":9499,"msg":"Bad Request"})", "Bad Request"});
        receiver.answers.insert("/feishu-ok", {200, R"({"code":0,"msg":"success","data":{}})"});
        receiver.answers.insert("/feishu-legacy-refuse", {200, R"({"StatusCode":19001,"StatusMessage":"param invalid"})"});
        // The services' tokens: in the query (DingTalk) and in the path (Feishu).
        receiver.answers.insert("/dingtalk-refuse?access_token=Tok-789", receiver.answers.value("/dingtalk-refuse"));
        // The copies take answers registered above, so they must come after them: value() on an
        // unknown key would give a default answer without an error.
        receiver.answers.insert("/feishu-hook/Tok-789", receiver.answers.value("/feishu-refuse"));
    }
    // Qt Test runs this before each test function and each data row, so the request counts in the
    // tests start from 0. Answers are kept.
    void init()
    {
        receiver.requests.clear();
        proxy.requests.clear();
    }

    void goldenPayloads_data()
    {
        QTest::addColumn<qint32>("provider");
        QTest::addColumn<QString>("file");
        QTest::newRow("generic") << qint32(Generic) << "generic";
        QTest::newRow("slack") << qint32(Slack) << "slack";
        QTest::newRow("teams") << qint32(Teams) << "teams";
        QTest::newRow("dingtalk") << qint32(DingTalk) << "dingtalk";
        QTest::newRow("feishu") << qint32(Feishu) << "feishu";
        // A provider number without a payload format of its own falls back to the generic one.
        QTest::newRow("unknown provider 7") << qint32(7) << "generic";
    }
    void goldenPayloads()
    {
        QFETCH(qint32, provider);
        QFETCH(QString, file);
        WebhookSender sender;
        sender.provider = provider;
        sender.botName = "KestrovaBot";
        sender.secret = "never-sent";
        const QDateTime now(QDate(2026, 3, 1), QTime(10, 20, 30, 999));
        const QByteArray payload =
            sender.buildPayload("Disk health alert", "WD-1 — Disk A: Critical temperature 71 C.", "critical", now);
        QCOMPARE(payload, golden(file));
        QVERIFY(!payload.contains("never-sent"));
    }

    // An empty bot name leaves its key out instead of sending an empty string: username for Slack,
    // source for the generic format. For Teams the level picks the colour.
    void optionalNamesAndColours()
    {
        WebhookSender sender;
        sender.provider = Slack;
        QVERIFY(!QJsonDocument::fromJson(sender.buildPayload("s", "m", "info")).object().contains("username"));
        sender.provider = Generic;
        QVERIFY(!QJsonDocument::fromJson(sender.buildPayload("s", "m", "info")).object().contains("source"));
        sender.provider = Teams;
        QCOMPARE(QJsonDocument::fromJson(sender.buildPayload("s", "m", "warning")).object().value("themeColor").toString(),
                 QString("EAB308"));
        QCOMPARE(QJsonDocument::fromJson(sender.buildPayload("s", "m", "info")).object().value("themeColor").toString(),
                 QString("22C55E"));
    }

    // Settings give a sender only when delivery is enabled and the URL is not blank. URL and bot
    // name are trimmed, while the secret keeps its blanks.
    void senderFromSettings()
    {
        AppSettings settings;
        settings.webhookUrl = "  https://hooks.example.test/abc  ";
        settings.webhookProvider = 9;
        settings.webhookBotName = " Bot ";
        settings.webhookSecret = " s ";
        QVERIFY(!WebhookSender::forAlerts(settings));
        settings.webhookEnabled = true;
        const std::optional<WebhookSender> sender = WebhookSender::forAlerts(settings);
        QVERIFY(sender);
        QCOMPARE(sender->url, QUrl("https://hooks.example.test/abc"));
        // The 9 from the settings becomes 4 here, whereas buildPayload given an unknown number
        // directly uses the generic format.
        QCOMPARE(sender->provider, 4);
        QCOMPARE(sender->botName, QString("Bot"));
        QCOMPARE(sender->secret, QString(" s "));
        QVERIFY(sender->enabled);
        settings.webhookUrl = "   ";
        QVERIFY(!WebhookSender::forAlerts(settings));
    }

    void normalizeLevel_data()
    {
        QTest::addColumn<QString>("severity");
        QTest::addColumn<QString>("level");
        QTest::newRow("critical") << "critical" << "critical";
        QTest::newRow("capital and blank") << " Critical " << "critical";
        QTest::newRow("WARNING") << "WARNING" << "warning";
        // Case and surrounding blanks do not count; whatever is neither critical nor warning
        // becomes info, an empty severity included.
        QTest::newRow("other") << "notice" << "info";
        QTest::newRow("empty") << "" << "info";
    }
    void normalizeLevel()
    {
        QFETCH(QString, severity);
        QFETCH(QString, level);
        QCOMPARE(WebhookSender::normalizeLevel(severity), level);
    }

    void alertPostRequest()
    {
        WarningCapture warnings;
        WebhookSender sender = senderFor("/ok");
        sender.secret = "hush";
        sender.sendAlert(alert("warning", ""), QString());   // no message: nothing is posted
        WebhookSender off = sender;
        off.enabled = false;
        off.sendAlert(alert("warning", "skipped"), QString());
        // The two calls that must not post come first: had either done so, the receiver would hold
        // more than this request or another one in first place.
        sender.sendAlert(alert(" Critical ", "Disk A: Critical temperature 71 C."), QString());
        // The post is carried by the event loop, so the macro keeps it running until the request
        // has arrived.
        QTRY_COMPARE(receiver.requests.size(), 1);

        const HttpReceiver::Request& request = receiver.requests.first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/ok"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(request.headers.value("user-agent"), QByteArray("Kestrova/1.0 (+webhook)"));
        QVERIFY(!request.headers.contains("authorization"));
        QVERIFY(!request.body.contains("hush"));
        const QJsonObject body = lastBody();
        QCOMPARE(body.value("level").toString(), QString("critical"));
        QCOMPARE(body.value("title").toString(), QString("[Kestrova CRITICAL] Disk health alert"));
        QCOMPARE(body.value("message").toString(), QString("WD-1 — Disk A: Critical temperature 71 C."));

        // The second argument names the disk: when it is empty the alert supplies the name before
        // the dash, and here Disk 3 takes its place.
        sender.sendAlert(alert("warning", "Second."), "Disk 3");
        QTRY_COMPARE(receiver.requests.size(), 2);
        QCOMPARE(lastBody().value("message").toString(), QString("Disk 3 — Second."));
        // Gives a late warning 50 ms to show up; without the wait the check could pass before the
        // answers have been processed.
        QTest::qWait(50);
        QVERIFY(capturedWarnings.isEmpty());
    }

    void alertPostFailuresAreLogged_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint32>("provider");
        QTest::addColumn<QString>("warning");
        QTest::newRow("404") << "/missing" << qint32(Generic) << R"(^WebhookSender: POST failed — .*Not Found.* \(HTTP 404\)$)";
        QTest::newRow("500") << "/broken" << qint32(Generic) << R"(^WebhookSender: POST failed — .* \(HTTP 500\)$)";
        // HTTP 0 stands for no status at all: the limit ran out before an answer came.
        QTest::newRow("never answered") << "/never" << qint32(Generic) << R"(^WebhookSender: POST failed — .* \(HTTP 0\)$)";
        QTest::newRow("endless header lines") << "/endless-header-lines" << qint32(Generic)
                                              << R"(^WebhookSender: POST failed — .+ \(HTTP 0\)$)";
        // A 200 that carries the service's refusal is a lost alert as well.
        QTest::newRow("dingtalk refuses in a 200") << "/dingtalk-refuse?access_token=Tok-789" << qint32(DingTalk)
            << R"(^WebhookSender: POST refused by DingTalk at 127\.0\.0\.1 — keywords not in content \(code 310000\)$)";
        // Without a message in the answer, the text falls back to the word refused and the code.
        QTest::newRow("dingtalk refuses without a message") << "/dingtalk-refuse-bare" << qint32(DingTalk)
            << R"(^WebhookSender: POST refused by DingTalk at 127\.0\.0\.1 — refused \(code 300001\)$)";
        // The token is part of the path here, so hiding query values would not be enough; the
        // warning names the service and host and leaves the path out.
        QTest::newRow("feishu refuses in a 200") << "/feishu-hook/Tok-789" << qint32(Feishu)
            << R"(^WebhookSender: POST refused by Feishu at 127\.0\.0\.1 — sign match fail \(code 19021\)$)";
        QTest::newRow("feishu legacy refuses in a 200") << "/feishu-legacy-refuse" << qint32(Feishu)
            << R"(^WebhookSender: POST refused by Feishu at 127\.0\.0\.1 — param invalid \(code 19001\)$)";
    }
    void alertPostFailuresAreLogged()
    {
        QFETCH(QString, path);
        QFETCH(qint32, provider);
        QFETCH(QString, warning);
        WarningCapture warnings;
        // The endless peer is shared with testPost and its count is not reset between tests, so
        // the test compares with the value before the post.
        const int closedBefore = endless.closed();
        QElapsedTimer elapsed;
        elapsed.start();
        WebhookSender sender = senderFor(path, provider);
        sender.sendAlert(alert("warning", "m"), QString());
        QTRY_COMPARE(capturedWarnings.size(), 1);
        QVERIFY2(!capturedWarnings.first().contains("Tok-789"), qPrintable(capturedWarnings.first()));
        // The post's own limit and a second: a peer that keeps talking cannot hold it.
        QVERIFY2(elapsed.elapsed() < sender.alertTimeoutMs + 1000, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY2(QRegularExpression(warning).match(capturedWarnings.first()).hasMatch(), qPrintable(capturedWarnings.first()));
        // Leaves time for a second warning about the same post: a failure has to be logged exactly
        // once.
        QTest::qWait(50);
        QCOMPARE(capturedWarnings.size(), 1);
        if (path == "/endless-header-lines")
            QTRY_COMPARE(endless.closed(), closedBefore + 1);
    }

    // The error column is a regular expression for the reported text and is not looked at in rows
    // that succeed.
    void testPost_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint32>("provider");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::newRow("200") << "/ok" << qint32(Generic) << true << "";
        QTest::newRow("teams 200") << "/ok" << qint32(Teams) << true << "";
        QTest::newRow("404") << "/missing" << qint32(Generic) << false << "^HTTP 404 — .*Not Found";
        QTest::newRow("500") << "/broken" << qint32(Generic) << false << "^HTTP 500 — .+";
        // The limit set by senderFor for this path is 400 ms, so the row does not take the 10 s
        // named in the text.
        QTest::newRow("never") << "/never" << qint32(Generic) << false << R"(^Webhook request timed out \(10 s\)\.$)";
        QTest::newRow("dingtalk accepts") << "/dingtalk-ok" << qint32(DingTalk) << true << "";
        QTest::newRow("dingtalk refuses") << "/dingtalk-refuse" << qint32(DingTalk) << false
                                          << R"(^HTTP 200 — keywords not in content \(code 310000\)$)";
        QTest::newRow("feishu refuses") << "/feishu-refuse" << qint32(Feishu) << false << R"(^HTTP 200 — sign match fail \(code 19021\)$)";
        QTest::newRow("feishu legacy accepts") << "/feishu-legacy-ok" << qint32(Feishu) << true << "";
        QTest::newRow("generic refused by status") << "/slack-refuse" << qint32(Generic) << false
                                                   << "^HTTP 403 — .*Forbidden$";
        QTest::newRow("slack refused by status") << "/slack-refuse" << qint32(Slack) << false << "^HTTP 403 — .*Forbidden$";
        QTest::newRow("teams refused by status") << "/teams-refuse" << qint32(Teams) << false
                                                 << "^HTTP 400 — .*Bad Request$";
        QTest::newRow("dingtalk refused by status") << "/dingtalk-refuse-status" << qint32(DingTalk) << false
                                                    << "^HTTP 429 — .*Too Many Requests$";
        QTest::newRow("dingtalk refuses without a message") << "/dingtalk-refuse-bare" << qint32(DingTalk) << false
                                                            << R"(^HTTP 200 — refused \(code 300001\)$)";
        QTest::newRow("feishu refused by status") << "/feishu-refuse-status" << qint32(Feishu) << false
                                                  << "^HTTP 400 — .*Bad Request$";
        QTest::newRow("feishu accepts") << "/feishu-ok" << qint32(Feishu) << true << "";
        QTest::newRow("feishu legacy refuses") << "/feishu-legacy-refuse" << qint32(Feishu) << false
                                               << R"(^HTTP 200 — param invalid \(code 19001\)$)";
        // The same answer fails for DingTalk above. The generic provider gives the body no
        // meaning, so the status alone decides.
        QTest::newRow("generic ignores body codes") << "/dingtalk-refuse" << qint32(Generic) << true << "";
        QTest::newRow("endless header lines") << "/endless-header-lines" << qint32(Generic) << false << "^HTTP 0 — .+";
    }
    void testPost()
    {
        QFETCH(QString, path);
        QFETCH(qint32, provider);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QString text;
        const int closedBefore = endless.closed();
        const WebhookSender sender = senderFor(path, provider);
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(sender.sendTest(&text), ok);
        QVERIFY2(elapsed.elapsed() < sender.testTimeoutMs + 1000, qPrintable(QString::number(elapsed.elapsed())));
        if (!ok)
            QVERIFY2(QRegularExpression(error).match(text).hasMatch(), qPrintable(text));
        // This path goes to the endless peer, so the receiver must have seen nothing, and
        // lastBody() below would have no request to read.
        if (path == "/endless-header-lines") {
            QTRY_COMPARE(endless.closed(), closedBefore + 1);
            QVERIFY(receiver.requests.isEmpty());
            return;
        }
        QCOMPARE(receiver.requests.size(), 1);
        const QJsonObject body = lastBody();
        // The test message goes out at warning level, which shows in the generic title and in the
        // Teams colour. For other providers the number of requests is checked and the body is not.
        if (provider == Generic) {
            QCOMPARE(body.value("title").toString(), QString("[Kestrova WARNING] Kestrova test"));
            QCOMPARE(body.value("message").toString(), QString("This is a test message from Kestrova webhook integration."));
        } else if (provider == Teams) {
            QCOMPARE(body.value("themeColor").toString(), QString("EAB308"));
        }
    }

    // A name with an IPv6 and an IPv4 address where IPv6 is broken (its address takes
    // connections but never answers): served over IPv4 within 2 s, where a client that
    // waits for each address in turn would run into the test's 10 s limit.
    void servesADualStackNameWithBrokenIpv6()
    {
        StalledIpv6Listener ipv6;
        if (!ipv6.listen())
            QSKIP("this machine has no IPv6 loopback");
        HttpReceiver ipv4;
        // One URL holds one port, so both listeners must share it. The IPv6 one gets its port
        // first, and the test is skipped if IPv4 cannot have the same number.
        if (!ipv4.listen(ipv6.port()))
            QSKIP("the IPv6 listener's port is taken on 127.0.0.1");
        ipv4.answers.insert("/ok", {200, "{}"});
        const HttpHostLookupOverride names(
            {{"dual.kestrova.test", {QHostAddress::LocalHostIPv6, QHostAddress::LocalHost}}});
        WebhookSender sender = senderFor("/ok");
        sender.url = QUrl(QStringLiteral("http://dual.kestrova.test:%1/ok").arg(ipv6.port()));
        // Longer than the 2000 ms checked below, so a client that turns to IPv4 late fails by the
        // clock and not by a time-out.
        sender.testTimeoutMs = 10000;
        QString error;
        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY2(sender.sendTest(&error), qPrintable(error));
        QVERIFY2(elapsed.elapsed() < 2000, qPrintable(QString::number(elapsed.elapsed())));
        QCOMPARE(ipv4.requests.size(), 1);
    }

    // user:password in the URL (escaped as URLs need) answers a peer that asks for
    // Basic authentication; the password never shows in the failure text.
    void urlCredentialsReachABasicAuthPeer_data()
    {
        QTest::addColumn<QString>("userInfo");   // as written in the URL
        QTest::addColumn<QString>("error");
        // The percent escapes are undone before use: p%40ss%3Aw%2Frd%20s3cret is p@ss:w/rd s3cret.
        // The plain colon ends the user name; the escaped one belongs to the password.
        QTest::newRow("right") << "alerts:p%40ss%3Aw%2Frd%20s3cret" << QString();
        QTest::newRow("wrong password") << "alerts:guess" << "HTTP 401 — Host requires authentication";
    }
    void urlCredentialsReachABasicAuthPeer()
    {
        QFETCH(QString, userInfo);
        QFETCH(QString, error);
        HttpReceiver::Answer guarded{200, "{}"};
        guarded.authorization = "Basic " + QByteArray("alerts:p@ss:w/rd s3cret").toBase64();
        receiver.answers.insert("/guarded", guarded);
        WebhookSender sender = senderFor("/guarded");
        sender.url.setUserInfo(userInfo);
        QString text;
        QCOMPARE(sender.sendTest(&text), error.isEmpty());
        QCOMPARE(text, error);
        QCOMPARE(receiver.requests.size(), 1);
    }

    // The proxy variables with their usual meaning: https through https_proxy (or
    // all_proxy) as a CONNECT, http through http_proxy (or all_proxy) as a request
    // for the full URL, with the proxy's credentials; no_proxy and a proxy for the
    // other scheme leave a URL alone. A proxied name is never looked up here.
    void postsThroughTheProxyOfTheEnvironment_data()
    {
        QTest::addColumn<QStringList>("variables");   // name=value, "PROXY" standing for the proxy's address
        QTest::addColumn<QString>("url");             // "RECEIVER" standing for the receiver's address
        QTest::addColumn<QByteArray>("asked");        // what the proxy was asked; empty: nothing
        QTest::addColumn<bool>("ok");
        const QByteArray connect = "CONNECT hooks.kestrova.test:443";
        const QByteArray full = "POST http://hooks.kestrova.test:8080/abc";
        // The last column is false because the proxy answers this CONNECT with 403; what the row
        // proves is the request the proxy was asked.
        QTest::newRow("https_proxy") << QStringList{"https_proxy=http://PROXY"} << "https://hooks.kestrova.test/abc"
                                     << connect << false;
        QTest::newRow("HTTPS_PROXY") << QStringList{"HTTPS_PROXY=http://PROXY"} << "https://hooks.kestrova.test/abc"
                                     << connect << false;
        QTest::newRow("all_proxy, https") << QStringList{"all_proxy=http://PROXY"} << "https://hooks.kestrova.test/abc"
                                          << connect << false;
        QTest::newRow("http_proxy") << QStringList{"http_proxy=http://PROXY"} << "http://hooks.kestrova.test:8080/abc"
                                    << full << true;
        QTest::newRow("all_proxy, http") << QStringList{"all_proxy=http://PROXY"} << "http://hooks.kestrova.test:8080/abc"
                                         << full << true;
        QTest::newRow("https_proxy leaves http") << QStringList{"https_proxy=http://PROXY"} << "http://RECEIVER/ok"
                                                 << QByteArray() << true;
        QTest::newRow("no_proxy") << QStringList{"http_proxy=http://PROXY", "no_proxy=127.0.0.1"} << "http://RECEIVER/ok"
                                  << QByteArray() << true;
    }
    void postsThroughTheProxyOfTheEnvironment()
    {
        QFETCH(QStringList, variables);
        QFETCH(QString, url);
        QFETCH(QByteArray, asked);
        QFETCH(bool, ok);
        const QString proxyAddress = proxy.url(QString()).authority();
        QList<QPair<QByteArray, QByteArray>> values;
        for (const QString& variable : variables)
            values.append({variable.section('=', 0, 0).toLatin1(), variable.section('=', 1).replace("PROXY", proxyAddress).toLatin1()});
        const testsupport::ScopedProxyVariables environment(values);
        // The override has no names in it and records what is looked up. A proxied host name has
        // to reach the proxy unresolved, so the record must stay empty.
        const HttpHostLookupOverride names({});
        WebhookSender sender = senderFor("/ok");
        sender.url = QUrl(QString(url).replace("RECEIVER", receiver.url(QString()).authority()));
        QString error;
        QCOMPARE(sender.sendTest(&error), ok);
        QVERIFY(names.lookedUp().isEmpty());
        // Exactly one of the two servers gets the post: the proxy if a request is expected there,
        // otherwise the receiver.
        QCOMPARE(proxy.requests.size(), asked.isEmpty() ? 0 : 1);
        QCOMPARE(receiver.requests.size(), asked.isEmpty() ? 1 : 0);
        if (!asked.isEmpty())
            QCOMPARE(proxy.requests.first().method + ' ' + proxy.requests.first().path, asked);
    }

    void sendsTheProxysCredentials()
    {
        const testsupport::ScopedProxyVariables environment(
            {{"http_proxy", "http://relay:p%40ss@" + proxy.url(QString()).authority().toLatin1()}});
        WebhookSender sender = senderFor("/ok");
        sender.url = QUrl("http://hooks.kestrova.test:8080/abc");
        QString error;
        QVERIFY2(sender.sendTest(&error), qPrintable(error));
        QCOMPARE(proxy.requests.size(), 1);
        // The %40 in the variable stands for @, so the password goes out as p@ss, joined to the
        // name by a colon and put in base64 as Basic authentication asks.
        QCOMPARE(proxy.requests.first().headers.value("proxy-authorization"), "Basic " + QByteArray("relay:p@ss").toBase64());
    }

    void redactsUrlQueryValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("query values, names kept")
            << "Error transferring https://hooks.test/x?access_token=abc&v=2 - server replied: Not Found"
            << "Error transferring https://hooks.test/x?access_token=***&v=*** - server replied: Not Found";
        // An item without an equals sign is hidden whole, as it may be a token itself; an empty
        // value is masked too, so the output does not tell that it was empty.
        QTest::newRow("bare item and empty value") << "http://h/p?token123&a=" << "http://h/p?***&a=***";
        QTest::newRow("semicolon separator, fragment kept") << "http://h/p?a=1;b=2#top" << "http://h/p?a=***;b=***#top";
        // The password in the user info is masked as well; user name, host and port remain
        // readable.
        QTest::newRow("user-info password") << "ftp://user:pw@h:21/x?k=s" << "ftp://user:***@h:21/x?k=***";
        // Punctuation after a URL belongs to the sentence and stays: the value 1 before the comma
        // becomes three stars, and the comma follows them.
        QTest::newRow("two urls, sentence end")
            << "see http://a/?t=1, then http://b/?t=2." << "see http://a/?t=***, then http://b/?t=***.";
        QTest::newRow("no query") << "Connection refused by http://h:80/p" << "Connection refused by http://h:80/p";
        QTest::newRow("no url") << "Host a?b=c not found" << "Host a?b=c not found";
    }
    void redactsUrlQueryValues()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(redactUrlQueryValues(text), shown);
    }

    void errorTextsHideUrlQueryValues()
    {
        // Answers are found by path and query together, so this address needs an entry besides
        // /missing.
        receiver.answers.insert("/missing?access_token=Tok-789", {404, "{}"});
        WebhookSender sender = senderFor("/missing?access_token=Tok-789");
        QString text;
        QVERIFY(!sender.sendTest(&text));
        QVERIFY2(text.contains("access_token=***") && !text.contains("Tok-789"), qPrintable(text));

        // The same failure now goes through sendAlert, whose text ends up in the log and needs the
        // same masking.
        WarningCapture warnings;
        sender.sendAlert(alert("warning", "m"), QString());
        QTRY_COMPARE(capturedWarnings.size(), 1);
        QVERIFY2(capturedWarnings.first().contains("access_token=***") && !capturedWarnings.first().contains("Tok-789"),
                 qPrintable(capturedWarnings.first()));
    }

    void testPostWithoutTarget()
    {
        QString text;
        WebhookSender sender = senderFor("/ok");
        // A disabled sender and one without a URL both return false with their own text and
        // without a post, so no request may reach the receiver.
        sender.enabled = false;
        QVERIFY(!sender.sendTest(&text));
        QCOMPARE(text, QString("Webhook delivery is disabled."));
        sender.enabled = true;
        sender.url = QUrl();
        QVERIFY(!sender.sendTest(&text));
        QCOMPARE(text, QString("No webhook URL configured."));
        QVERIFY(receiver.requests.isEmpty());
    }
};

KESTROVA_TEST_CLASS(WebhookTest)
#include "test_webhooks.moc"
