/*
 * Checks the parts of the remote agent feature that need no connection: reading host lines from
 * the settings, building request URLs and headers, and writing and reading the JSON documents.
 * Inputs are literals and results are compared as text, so the expected values spell out the exact
 * format. Hosts and snapshots are first flattened into one string, which lets one comparison cover
 * all the fields of interest and shows them together when it fails.
 */
#include "services/remote/agentdocuments.h"
#include "services/remote/agenthttp.h"
#include "services/remote/remoteagentclient.h"
#include "services/remote/remoteagenthosts.h"
#include "support/testregistry.h"

#include <QJsonDocument>
#include <QUrlQuery>

class RemoteAgentParsingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesHostLines_data();
    void parsesHostLines();
    void buildsRequestWithAndWithoutKey();
    void writesAgentDocuments();
    void readsStatusDocument_data();
    void readsStatusDocument();
};

// Hosts written as "label>url>key" per entry, entries joined with ";".
static QString describe(const QList<RemoteAgentHost>& hosts)
{
    QStringList parts;
    for (const RemoteAgentHost& host : hosts)
        parts << host.label + ">" + host.url + ">" + host.key;
    return parts.join(";");
}

// A line is label, URL and optional key, separated by "|". Lines that yield no usable URL are
// dropped without an error, so the result can be shorter than the input.
void RemoteAgentParsingTest::parsesHostLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("expected");

    QTest::newRow("full line") << QStringList{"Office | http://10.0.0.5:8088 | s3cret"}
                               << "Office>http://10.0.0.5:8088>s3cret";
    QTest::newRow("empty label and key") << QStringList{" | http://nas:8088/ | "} << "http://nas:8088>http://nas:8088>";
    QTest::newRow("no key field") << QStringList{"Lab|https://lab.local///"} << "Lab>https://lab.local>";
    QTest::newRow("fields after the third ignored") << QStringList{"A|http://a|k|extra|more"} << "A>http://a>k";
    // Seven of the eight lines are dropped: two blank, two comments (one of them indented), one
    // without a separator, and two whose URL is empty after trimming. "///" belongs to the last
    // group because trailing slashes are removed before the test for emptiness.
    QTest::newRow("skipped lines") << QStringList{"", "   ", "# Old|http://old", "  #x|http://x", "no separator",
                                                  "Slashes|///", "Empty|  ", "B|http://b"}
                                   << "B>http://b>";
    QTest::newRow("order kept") << QStringList{"2|http://two", "1|http://one"} << "2>http://two>;1>http://one>";
    // The parser keeps the line; the client refuses schemes other than http and https.
    QTest::newRow("file URL kept for a clear error") << QStringList{"F|file:///etc/passwd"} << "F>file:///etc/passwd>";
}

void RemoteAgentParsingTest::parsesHostLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, expected);
    QCOMPARE(describe(parseRemoteAgentHosts(lines)), expected);
}

// Follows a URL from the settings to the finished request: normalizing, joining with an endpoint,
// then adding the key in two places, as a query item and as a Basic header.
void RemoteAgentParsingTest::buildsRequestWithAndWithoutKey()
{
    QCOMPARE(normalizeAgentUrl("  http://h:1//  "), QStringLiteral("http://h:1"));

    // Blanks and the closing slash of the base are removed before joining, so the result has a
    // single slash between port and path, and the query of the endpoint stays a query.
    const QUrl url = agentEndpointUrl(" http://127.0.0.1:8088/ ", "/agent/v1/acoustic?level=12");
    QCOMPARE(url.toString(), QStringLiteral("http://127.0.0.1:8088/agent/v1/acoustic?level=12"));

    // With an empty key the URL is left as it is and no Authorization header is sent, rather than
    // one with an empty password.
    const QNetworkRequest open = buildAgentRequest(url, QString());
    QCOMPARE(open.url(), url);
    QVERIFY(!open.hasRawHeader("Authorization"));
    QCOMPARE(open.header(QNetworkRequest::UserAgentHeader).toString(), QStringLiteral("Kestrova-RemoteMonitor/1.0"));

    // Chosen to break careless encoding: "&" would end the item, "=" could split it, "+" may be
    // read as a blank, and the last letter needs UTF-8.
    const QString key = QString::fromUtf8("a&b=c+d ü");
    const QNetworkRequest keyed = buildAgentRequest(url, key);
    const QUrlQuery query(keyed.url());
    // Exactly two items prove that the "&" inside the key was encoded. Unencoded it would have
    // started a third item, "b=c+d ü".
    QCOMPARE(query.queryItems().size(), 2);
    QCOMPARE(query.queryItems().at(0).first, QStringLiteral("level"));
    QCOMPARE(query.queryItems().at(1).first, QStringLiteral("key"));
    QCOMPARE(query.queryItemValue("key", QUrl::FullyDecoded), key);
    // The header carries the key as it is, in UTF-8 and then base64; the percent-encoding of the
    // query does not apply here.
    QCOMPARE(keyed.rawHeader("Authorization"), "Basic " + QString::fromUtf8("kestrova:a&b=c+d ü").toUtf8().toBase64());
}

// QJsonObject keeps its keys sorted, which gives the fixed order "agent", "ok", "protocol" and
// makes a comparison of the whole text possible.
void RemoteAgentParsingTest::writesAgentDocuments()
{
    QCOMPARE(buildAgentPingJson(), QStringLiteral(R"({"agent":"Kestrova","ok":true,"protocol":1})"));
    QCOMPARE(buildAgentInfoJson("pc-01", "2.14.0-mvp"),
             QStringLiteral(R"({"agent":"Kestrova","endpoints":["/agent/v1/ping","/agent/v1/info",)"
                            R"("/agent/v1/refresh","/agent/v1/selftest/short","/agent/v1/selftest/extended",)"
                            R"("/agent/v1/acoustic","/agent/v1/selftest/status","/status.json"],)"
                            R"("hostname":"pc-01","protocol":1,"version":"2.14.0-mvp"})"));
}

// Shows which value stands in for what is missing or of the wrong type. The lowest health starts
// at 100 so that absent data does not look like a failing disk, and -1 marks an unknown queue.
void RemoteAgentParsingTest::readsStatusDocument_data()
{
    QTest::addColumn<QByteArray>("json");
    // monitored, lowest, warning, critical, active, mode, remaining, hasHost, unattended, background, lastScan
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty document") << QByteArray("{}") << "0 100 0 0 | 0 '' -1 | 0 0 0 | invalid";
    // The time has no zone suffix, so it is read as local time and printed again without one. The
    // row therefore gives the same text in any time zone.
    QTest::newRow("full document")
        << QByteArray(R"({"lastScanAt":"2026-03-01T10:20:30.500","summary":{"monitoredDisks":4,)"
                      R"("lowestHealthPercent":37,"warningDisks":1,"criticalDisks":2},)"
                      R"("selfTestBatch":{"active":true,"mode":"extended","queueRemaining":3},)"
                      R"("host":{"unattendedReady":true,"backgroundMonitorEnabled":true}})")
        << "4 37 1 2 | 1 'extended' 3 | 1 1 1 | 2026-03-01T10:20:30.500";
    // An active batch without a count gives 0, not the -1 of the inactive case: the batch is known
    // to run, but nothing is known to wait behind it.
    QTest::newRow("active without queueRemaining")
        << QByteArray(R"({"selfTestBatch":{"active":true,"mode":"short"}})") << "0 100 0 0 | 1 'short' 0 | 0 0 0 | invalid";
    QTest::newRow("inactive queue ignores queueRemaining")
        << QByteArray(R"({"selfTestBatch":{"active":false,"queueRemaining":5}})")
        << "0 100 0 0 | 0 '' -1 | 0 0 0 | invalid";
    // There is no conversion between types: the string "4" gives 0 disks, "yes" is not true, and
    // the number 1 is not true either. The host object has a member, though, so host information
    // counts as present.
    QTest::newRow("values of other types take defaults")
        << QByteArray(R"({"lastScanAt":"","summary":{"monitoredDisks":"4","lowestHealthPercent":null},)"
                      R"("selfTestBatch":{"active":"yes"},"host":{"unattendedReady":1}})")
        << "0 100 0 0 | 0 '' -1 | 1 0 0 | invalid";
    // An empty object is treated like a missing one, so hasHostInfo stays false.
    QTest::newRow("empty host object") << QByteArray(R"({"host":{}})") << "0 100 0 0 | 0 '' -1 | 0 0 0 | invalid";
}

void RemoteAgentParsingTest::readsStatusDocument()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    RemoteAgentSnapshot s;
    applyAgentStatusDocument(QJsonDocument::fromJson(json).object(), s);
    // Each arg() call fills the lowest-numbered marker still open, so the calls must stay in the
    // order of the format. The bool values are cast to int to print as 0 or 1.
    const QString actual = QStringLiteral("%1 %2 %3 %4 | %5 '%6' %7 | %8 %9 %10 | %11")
                               .arg(s.monitoredDisks)
                               .arg(s.lowestHealthPercent)
                               .arg(s.warningDisks)
                               .arg(s.criticalDisks)
                               .arg(int(s.selfTestActive))
                               .arg(s.selfTestMode)
                               .arg(s.selfTestQueueRemaining)
                               .arg(int(s.hasHostInfo))
                               .arg(int(s.unattendedReady))
                               .arg(int(s.backgroundMonitorEnabled))
                               .arg(s.lastScanAt.isValid() ? s.lastScanAt.toString(Qt::ISODateWithMs)
                                                           : QStringLiteral("invalid"));
    QCOMPARE(actual, expected);
}

KESTROVA_TEST_CLASS(RemoteAgentParsingTest)
#include "test_remoteagentparsing.moc"
