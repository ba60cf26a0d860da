/*
 * Checks the texts built from a StatusSnapshot (HTML, JSON and XML) and the summary, host,
 * self-test, agent info, features and help documents around them. Most snapshot tests start from
 * emptySnapshot(), add disks and alerts from the small helpers below, and compare the complete
 * text. Other tests pass the JSON on to applyAgentStatusDocument(), so that writer and reader are
 * held to the same member names. One rule runs through the expected values: -1 stands for an
 * unknown health or temperature, while 0 is a real reading.
 */
#include "app/settings/appsettings.h"
#include "mainwindow/documents/hoststatus.h"
#include "mainwindow/documents/statusdocuments.h"
#include "mainwindow/documents/statussummary.h"
#include "services/remote/remoteagentclient.h"
#include "support/diskbuilder.h"
#include "support/testregistry.h"

#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

using testsupport::DiskBuilder;

namespace {

// The constant parts of the HTML page. A full page is Head, the summary lines, Links, DiskHead,
// the disk rows, AlertHead, the alert rows and End, in that order.
const QString Head = QStringLiteral(
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"/><title>Kestrova WebStatus</title><style>body{font-family:"
    "Segoe UI,Arial,sans-serif;margin:16px;background:#f8fafc;color:#0f172a;}h1{font-size:1.25rem;margin-bottom:4px;} "
    ".meta{color:#64748b;margin-bottom:16px;}table{border-collapse:collapse;width:100%;max-width:960px;background:#fff;}"
    "th,td{border:1px solid #cbd5e1;padding:8px;text-align:left;font-size:14px;}th{background:#e2e8f0;}</style></head>"
    "<body><h1>Kestrova WebStatus</h1>");
const QString Links = QStringLiteral(
    "<p class=\"meta\"><a href=\"/status.json\">JSON status</a> | <a href=\"/status.xml\">XML status (WMI-style)</a> | "
    "<a href=\"/help.html\">API help</a></p>");
const QString DiskHead =
    QStringLiteral("<table><tr><th>Disk</th><th>Model</th><th>Health</th><th>Temp</th><th>Serial</th></tr>");
// Starts by closing the table that DiskHead opened, so the expected disk rows must stand directly
// before it. End closes the alert table in the same way.
const QString AlertHead = QStringLiteral(
    "</table><h2 style=\"font-size:1rem;margin-top:20px;\">Recent alerts</h2><table><tr><th>Time</th><th>Drive</th>"
    "<th>Severity</th><th>Message</th></tr>");
const QString End = QStringLiteral("</table></body></html>");

// Built without a time zone, so it is local time. The expected texts carry no offset either, which
// keeps them the same on machines in different zones.
const QDateTime ScanTime(QDate(2024, 5, 6), QTime(7, 8, 9));

// Model and serial hold the characters that HTML and XML must escape, while JSON has to escape
// only the quotes.
DiskInfo good() { return DiskBuilder(0).model("ST4000 <x> & \"y\"").serial("S&1").score(92).level(HealthGood).temperature(35); }
// Sets neither model nor serial and has an unknown temperature, so it brings out the placeholders:
// HTML shows "Unknown" and "-", JSON shows empty strings and -1.
DiskInfo critical() { return DiskBuilder(1).score(40).level(HealthCritical).temperature(-1); }
// A reading of 0 degrees is valid and must not be treated like the unknown -1.
DiskInfo coldWarning() { return DiskBuilder(3).model("Cold").serial("C3").score(70).level(HealthWarning).temperature(0); }

// The minute goes straight into a QTime, so it must lie between 0 and 59; otherwise the time would
// be invalid.
AlertRecord alert(const QString& key, const QString& severity, const QString& message, int minute)
{
    AlertRecord a;
    a.diskKey = key;
    a.alertAt = QDateTime(QDate(2024, 5, 6), QTime(6, minute, 0));
    a.alertType = QStringLiteral("temperature");
    a.severity = severity;
    a.message = message;
    return a;
}

// The batch object is built from an idle state instead of being left empty, so the documents have
// an "active" member to show. Scan time, disks, alerts and host stay at their defaults, and tests
// set what they need.
StatusSnapshot emptySnapshot()
{
    StatusSnapshot s;
    s.selfTestBatch = buildSelfTestBatchObject({});
    s.hostName = QStringLiteral("box");
    return s;
}

// Switches one source of the host object on.
using HostSwitch = std::function<void(AppSettings&, HostStatusInput&)>;

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace, and ahead of the column that uses the type.
Q_DECLARE_METATYPE(HostSwitch)

class StatusDocumentsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void summary_data()
    {
        QTest::addColumn<QList<DiskInfo>>("disks");
        QTest::addColumn<QList<int>>("expected"); // monitored, lowest, highest, warning, critical
        // Its values are extreme in each respect, so a filter that let it through would change the
        // disk count, lowest health, highest temperature and critical count at once.
        DiskInfo hidden = DiskBuilder(9).serial("hidden").score(5).level(HealthCritical).temperature(90);
        // No disk scored (none scanned yet, or all hidden): no lowest health, not 0 %.
        QTest::newRow("no disk") << QList<DiskInfo>{} << QList<int>{0, -1, -1, 0, 0};
        QTest::newRow("all hidden") << QList<DiskInfo>{hidden} << QList<int>{0, -1, -1, 0, 0};
        QTest::newRow("unknown temperature does not count") << QList<DiskInfo>{critical()} << QList<int>{1, 40, -1, 0, 1};
        // The highest of -1 and 0 is 0, and the lowest health of 40 and 70 is 40.
        QTest::newRow("0 degrees counts") << QList<DiskInfo>{critical(), coldWarning()} << QList<int>{2, 40, 0, 1, 1};
        DiskInfo unread = DiskBuilder(5).deviceNode("/dev/sdd").serial("U5").score(-1).level(HealthUnknown).temperature(-1);
        // A plain minimum of -1 and 70 would give -1. The expected 70 shows that unread scores are
        // left out, although the disk still counts as monitored.
        QTest::newRow("unread health does not count") << QList<DiskInfo>{unread, coldWarning()} << QList<int>{2, 70, 0, 1, 0};
        // Monitored disks none of which could be read: no score (-1), not a dead disk (0).
        QTest::newRow("only unread health") << QList<DiskInfo>{unread, unread} << QList<int>{2, -1, -1, 0, 0};
        // Counting the hidden disk would give 3 disks, lowest health 5, highest temperature 90 and
        // one critical disk instead of these values.
        QTest::newRow("mixed, hidden skipped")
            << QList<DiskInfo>{good(), hidden, coldWarning()} << QList<int>{2, 70, 35, 1, 0};
    }
    void summary()
    {
        QFETCH(QList<DiskInfo>, disks);
        QFETCH(QList<int>, expected);
        // The predicate decides which disks are monitored, and the monitored count is taken after
        // it has been applied.
        const StatusSummary s =
            computeStatusSummary(disks, [](const DiskInfo& d) { return d.serial != QLatin1String("hidden"); });
        // The outer parentheses are required: QCOMPARE is a macro, and the commas inside the
        // braces would otherwise split the list into several macro arguments.
        QCOMPARE((QList<int>{s.monitoredDisks, s.lowestHealthPercent, s.highestTemperatureC, s.warningDisks,
                             s.criticalDisks}),
                 expected);
    }

    void htmlWithoutDisksOrAlerts()
    {
        // Without a scan time or a known temperature, the "Last scan" and "Highest temperature"
        // lines are left out entirely, while the unknown lowest health stays visible as "-" with
        // no percent sign.
        QCOMPARE(buildStatusHtml(emptySnapshot()),
                 Head + "<p class=\"meta\">Monitored: 0 | Lowest health: - | Warning: 0 | Critical: 0</p>" + Links
                     + DiskHead + "<tr><td colspan=\"5\">No monitored disks (check Configuration).</td></tr>" + AlertHead
                     + "<tr><td colspan=\"4\">No alerts recorded.</td></tr>" + End);
    }

    void htmlRows()
    {
        StatusSnapshot s = emptySnapshot();
        s.lastScanAt = ScanTime;
        // With a device node set, the first column shows its last part, "sdd", where the other
        // disks show "Disk" and their index.
        DiskInfo unread = DiskBuilder(5).deviceNode("/dev/sdd").serial("U5").score(-1).level(HealthUnknown).temperature(-1);
        s.monitoredDisks = {good(), critical(), unread};
        // Labels are looked up by disk key. The first alert below finds this one, while "system"
        // has no label and is shown as the bare key.
        s.driveLabels.insert(QStringLiteral("S&1"), QStringLiteral("Disk 0: ST4000 <x>"));
        s.recentAlerts = {alert("S&1", "critical", "Too <hot>", 30), alert("system", "warning", "Event 7", 20)};
        // The unread disk is counted among the 3 but does not affect the lowest health, which is
        // the smaller of 92 and 40. The label is inserted unescaped above and must come out
        // escaped in the alert row.
        QCOMPARE(buildStatusHtml(s),
                 Head + "<p class=\"meta\">Last scan: 2024-05-06 07:08:09</p>"
                     + "<p class=\"meta\">Monitored: 3 | Lowest health: 40% | Warning: 0 | Critical: 1</p>"
                     + "<p class=\"meta\">Highest temperature: 35 \u00B0C</p>" + Links + DiskHead
                     + "<tr><td>Disk 0</td><td>ST4000 &lt;x&gt; &amp; &quot;y&quot;</td><td>92%</td><td>35 \u00B0C</td>"
                       "<td>S&amp;1</td></tr>"
                     + "<tr><td>Disk 1</td><td>Unknown</td><td>40%</td><td>-</td><td>-</td></tr>"
                     + "<tr><td>sdd</td><td>Unknown</td><td>-</td><td>-</td><td>U5</td></tr>" + AlertHead
                     + "<tr><td>2024-05-06 06:30:00</td><td>Disk 0: ST4000 &lt;x&gt;</td><td>critical</td>"
                       "<td>Too &lt;hot&gt;</td></tr>"
                     + "<tr><td>2024-05-06 06:20:00</td><td>system</td><td>warning</td><td>Event 7</td></tr>" + End);
    }

    // A disk at exactly 0 °C: its temperature is shown and counts as the highest.
    void htmlAtZeroDegrees()
    {
        StatusSnapshot s = emptySnapshot();
        s.monitoredDisks = {coldWarning()};
        QCOMPARE(buildStatusHtml(s),
                 Head + "<p class=\"meta\">Monitored: 1 | Lowest health: 70% | Warning: 1 | Critical: 0</p>"
                     + "<p class=\"meta\">Highest temperature: 0 \u00B0C</p>" + Links + DiskHead
                     + "<tr><td>Disk 3</td><td>Cold</td><td>70%</td><td>0 \u00B0C</td><td>C3</td></tr>" + AlertHead
                     + "<tr><td colspan=\"4\">No alerts recorded.</td></tr>" + End);
    }

    void alertRowLimits()
    {
        StatusSnapshot s = emptySnapshot();
        // 60 alerts exceed both limits, 25 rows in HTML and 50 entries in JSON. The remainder
        // keeps the minute within the range alert() needs.
        for (int i = 0; i < 60; ++i)
            s.recentAlerts.append(alert("k", "warning", QStringLiteral("m%1").arg(i), i % 60));
        // Each alert row has exactly one such cell, so the number of matches is the number of
        // rows. The "Warning:" text of the summary line does not match.
        QCOMPARE(buildStatusHtml(s).count(QStringLiteral("<td>warning</td>")), 25);
        const QJsonObject json = QJsonDocument::fromJson(buildStatusJson(s).toUtf8()).object();
        QCOMPARE(json.value("recentAlerts").toArray().size(), 50);
        // The first alert is still in front, so the limit cuts the end of the list. The order in
        // which the snapshot holds its alerts therefore decides which ones are kept.
        QCOMPARE(json.value("recentAlerts").toArray().first().toObject().value("message").toString(), QString("m0"));
    }

    void jsonWithoutDisks()
    {
        StatusSnapshot s = emptySnapshot();
        // QJsonObject writes its members sorted by key, hence the alphabetical order. The unknown
        // lowest health is written as -1, whereas the scan time and highest temperature are
        // omitted when there is none.
        QCOMPARE(buildStatusJson(s),
                 QString("{\"disks\":[],\"host\":{},\"recentAlerts\":[],\"selfTestBatch\":{\"active\":false},"
                         "\"summary\":{\"criticalDisks\":0,\"lowestHealthPercent\":-1,\"monitoredDisks\":0,"
                         "\"warningDisks\":0}}"));
    }

    void jsonWithDisks()
    {
        StatusSnapshot s = emptySnapshot();
        s.lastScanAt = ScanTime;
        s.monitoredDisks = {good(), critical()};
        // No label and no disk exist for this key, so "drive" repeats the key instead of being
        // empty.
        s.recentAlerts = {alert("gone", "critical", "x\"y", 30)};
        // The last three values are mode 1, 1 completed and 3 in total, which must become
        // "extended" and 3 - 1 = 2 remaining.
        s.selfTestBatch = buildSelfTestBatchObject({true, false, 1, 1, 3});
        s.host = QJsonObject{{"monitorOnly", true}};
        // The second disk keeps its own -1 temperature, but the summary ignores it and reports 35.
        // Markup characters stay as they are, since JSON needs only the quotes escaped.
        QCOMPARE(buildStatusJson(s),
                 QString("{\"disks\":[{\"healthLevel\":\"Good\",\"healthScore\":92,\"index\":0,"
                         "\"model\":\"ST4000 <x> & \\\"y\\\"\",\"serial\":\"S&1\",\"temperatureC\":35},"
                         "{\"healthLevel\":\"Critical\",\"healthScore\":40,\"index\":1,\"model\":\"\",\"serial\":\"\","
                         "\"temperatureC\":-1}],\"host\":{\"monitorOnly\":true},\"lastScanAt\":\"2024-05-06T07:08:09\","
                         "\"recentAlerts\":[{\"at\":\"2024-05-06T06:30:00\",\"diskKey\":\"gone\",\"drive\":\"gone\","
                         "\"message\":\"x\\\"y\",\"severity\":\"critical\",\"type\":\"temperature\"}],"
                         "\"selfTestBatch\":{\"active\":true,\"mode\":\"extended\",\"queueCompleted\":1,"
                         "\"queueRemaining\":2,\"queueTotal\":3},\"summary\":{\"criticalDisks\":1,"
                         "\"highestTemperatureC\":35,\"lowestHealthPercent\":40,\"monitoredDisks\":2,\"warningDisks\":0}}"));
    }

    void ourAgentClientReadsTheJson()
    {
        StatusSnapshot s = emptySnapshot();
        s.lastScanAt = ScanTime;
        s.monitoredDisks = {good(), critical(), coldWarning()};
        s.selfTestBatch = buildSelfTestBatchObject({true, false, 0, 1, 4});
        s.host = buildHostStatusObject(AppSettings(), {true, false, true});
        RemoteAgentSnapshot read;
        // The document goes through UTF-8 text and the parser, as it would when received by a
        // client. A member renamed or retyped on one side only would show up in the checks below.
        applyAgentStatusDocument(QJsonDocument::fromJson(buildStatusJson(s).toUtf8()).object(), read);
        QCOMPARE(read.lastScanAt, ScanTime);
        // Lowest health is the smallest of 92, 40 and 70. One disk is at warning level and one at
        // critical.
        QCOMPARE((QList<int>{read.monitoredDisks, read.lowestHealthPercent, read.warningDisks, read.criticalDisks}),
                 (QList<int>{3, 40, 1, 1}));
        QVERIFY(read.selfTestActive);
        QCOMPARE(read.selfTestMode, QString("short"));
        // The reader sees the remaining count: 4 in total less 1 completed.
        QCOMPARE(read.selfTestQueueRemaining, 3);
        QVERIFY(read.hasHostInfo);
        QVERIFY(read.unattendedReady);
        QVERIFY(read.backgroundMonitorEnabled); // "monitor/enabled" defaults to on
    }

    // Every monitored disk "Unknown" (the program run without root): each document,
    // and our agent client reading it back, says the lowest health is unknown.
    void onlyUnreadDisksHaveNoLowestHealth()
    {
        StatusSnapshot s = emptySnapshot();
        const DiskInfo unread = DiskBuilder(5).serial("U5").score(-1).level(HealthUnknown).temperature(-1);
        // Health and temperature are independent: this disk has no score but does have a reading,
        // so the summary must still give 31 as the highest temperature.
        s.monitoredDisks = {unread, DiskBuilder(6).serial("U6").score(-1).level(HealthUnknown).temperature(31)};
        const QString html = buildStatusHtml(s);
        QVERIFY(html.contains(QStringLiteral("<p class=\"meta\">Monitored: 2 | Lowest health: - | Warning: 0 | Critical: 0</p>")));
        // Looks for a lone 0 before a percent sign anywhere on the page, rows included. Values
        // such as 70% do not match, because a digit stands before their last 0.
        QVERIFY(!html.contains(QRegularExpression(QStringLiteral("(^|[^0-9])0 ?%")))); // the style's 100% aside
        QVERIFY(buildStatusXml(s).contains(QStringLiteral(
            "<Summary monitoredDisks=\"2\" lowestHealthPercent=\"-1\" warningDisks=\"0\" criticalDisks=\"0\" "
            "highestTemperatureC=\"31\"/>")));
        const QJsonObject json = QJsonDocument::fromJson(buildStatusJson(s).toUtf8()).object();
        // The default of 0 differs from the expected -1, so a missing member fails here instead of
        // passing unnoticed.
        QCOMPARE(json.value("summary").toObject().value("lowestHealthPercent").toInt(0), -1);
        RemoteAgentSnapshot read;
        applyAgentStatusDocument(json, read);
        QCOMPARE(read.lowestHealthPercent, -1);
    }

    void xmlWithoutDisks()
    {
        // Unlike the HTML and JSON documents, this one names the computer. An unknown highest
        // temperature drops the attribute, and a missing scan time drops the whole element, but
        // Disks is written even when empty.
        QCOMPARE(buildStatusXml(emptySnapshot()),
                 QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<KestrovaStatus xmlns=\"urn:kestrova:webstatus:1\">\n"
                         "  <Computer name=\"box\"/>\n"
                         "  <Summary monitoredDisks=\"0\" lowestHealthPercent=\"-1\" warningDisks=\"0\" criticalDisks=\"0\"/>\n"
                         "  <SelfTestBatch active=\"false\"/>\n"
                         "  <Disks>\n"
                         "  </Disks>\n"
                         "</KestrovaStatus>\n"));
    }

    void xmlWithDisks()
    {
        StatusSnapshot s = emptySnapshot();
        s.lastScanAt = ScanTime;
        s.monitoredDisks = {good(), critical()};
        // The second flag alone makes the batch active. No queue is involved, so all three counts
        // must be 0 while the mode is still given.
        s.selfTestBatch = buildSelfTestBatchObject({false, true, 0, 0, 0}); // a self-test started by hand
        // The disk with neither model nor serial gets the key "pd1_unknown", so its diskKey is
        // filled although its serial attribute is empty.
        QCOMPARE(buildStatusXml(s),
                 QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<KestrovaStatus xmlns=\"urn:kestrova:webstatus:1\">\n"
                         "  <Computer name=\"box\"/>\n"
                         "  <LastScanAt>2024-05-06T07:08:09</LastScanAt>\n"
                         "  <Summary monitoredDisks=\"2\" lowestHealthPercent=\"40\" warningDisks=\"0\" criticalDisks=\"1\""
                         " highestTemperatureC=\"35\"/>\n"
                         "  <SelfTestBatch active=\"true\" mode=\"short\" queueTotal=\"0\" queueCompleted=\"0\" "
                         "queueRemaining=\"0\"/>\n"
                         "  <Disks>\n"
                         "    <Disk index=\"0\" diskKey=\"S&amp;1\" model=\"ST4000 &lt;x&gt; &amp; &quot;y&quot;\" "
                         "healthScore=\"92\" healthLevel=\"Good\" temperatureC=\"35\" serial=\"S&amp;1\"/>\n"
                         "    <Disk index=\"1\" diskKey=\"pd1_unknown\" model=\"\" healthScore=\"40\" "
                         "healthLevel=\"Critical\" temperatureC=\"-1\" serial=\"\"/>\n"
                         "  </Disks>\n"
                         "</KestrovaStatus>\n"));
    }

    void xmlWithAControlByteIsWellFormed()
    {
        // QSKIP leaves the function at once, so without the tool the text checks further down do
        // not run either.
        if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
            QSKIP("xmllint is not installed");
        StatusSnapshot s = emptySnapshot();
        s.hostName = QStringLiteral("host\x1b<&>");
        // XML 1.0 does not allow \x01, \x02, \x1b or U+FFFE, not even as character references, so
        // escaping cannot help and they have to be removed. \x7f is allowed and must survive.
        s.monitoredDisks = {DiskBuilder(0).model(QString::fromLatin1("A<&\"B\x01\x7f") + QChar(0xFFFE)).serial("X\x02Y")};
        const QString xml = buildStatusXml(s);
        QVERIFY(xml.contains(QStringLiteral("model=\"A&lt;&amp;&quot;B\x7f\"")));
        QVERIFY(xml.contains(QStringLiteral("serial=\"XY\"")));
        QProcess lint;
        // The "-" makes xmllint read standard input, and --noout stops it from printing the
        // document, so its output is limited to complaints.
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")});
        QVERIFY(lint.waitForStarted());
        lint.write(xml.toUtf8());
        // Signals the end of the input. Without it xmllint would go on waiting for more data and
        // waitForFinished() would run into its timeout.
        lint.closeWriteChannel();
        QVERIFY(lint.waitForFinished());
        // Compared before the exit code, so that a failure shows the parser's message and not just
        // a number.
        QCOMPARE(lint.readAllStandardError(), QByteArray());
        QCOMPARE(lint.exitCode(), 0);
    }

    // Every member of the host object comes from its own setting or window flag: each
    // row switches one source on and expects exactly its member true.
    void hostObject_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<HostSwitch>("switchOn");
        // The member name doubles as the row name, so a failing row tells directly which member is
        // wired to the wrong source.
        const auto row = [](const char* member, HostSwitch on) {
            QTest::newRow(member) << QString::fromLatin1(member) << on;
        };
        row("adminElevated", [](AppSettings&, HostStatusInput& i) { i.adminElevated = true; });
        row("autoEmailTestReportAfterSave", [](AppSettings& s, HostStatusInput&) { s.autoEmailReportAfterSave = true; });
        row("autoSaveTestReportEnabled", [](AppSettings& s, HostStatusInput&) { s.autoSaveReportEnabled = true; });
        row("backgroundMonitorEnabled", [](AppSettings& s, HostStatusInput&) { s.monitorEnabled = true; });
        row("monitorOnly", [](AppSettings&, HostStatusInput& i) { i.monitorOnly = true; });
        row("remoteMonitoringEnabled", [](AppSettings& s, HostStatusInput&) { s.remoteEnabled = true; });
        row("scheduledBackupEnabled", [](AppSettings& s, HostStatusInput&) { s.scheduledBackupEnabled = true; });
        row("scheduledSelfTestEnabled", [](AppSettings& s, HostStatusInput&) { s.scheduledSelfTestEnabled = true; });
        row("scheduledSelfTestExtended", [](AppSettings& s, HostStatusInput&) { s.scheduledSelfTestExtended = true; });
        // Member and setting have different names here, as they do for the two report rows and the
        // background and remote monitoring rows, so the pairing cannot be guessed from the member
        // alone.
        row("scheduledStatusEmailEnabled", [](AppSettings& s, HostStatusInput&) { s.scheduledStatusReport = true; });
        row("unattendedReady", [](AppSettings&, HostStatusInput& i) { i.unattendedReady = true; });
        row("webStatusEnabled", [](AppSettings& s, HostStatusInput&) { s.webStatusEnabled = true; });
    }
    void hostObject()
    {
        QFETCH(QString, member);
        QFETCH(HostSwitch, switchOn);
        AppSettings settings;
        // Settings can be on by default, as monitorEnabled is. All flags are cleared first so that
        // the row's own switch is the only source of a true value.
        for (bool* flag : {&settings.autoEmailReportAfterSave, &settings.autoSaveReportEnabled, &settings.monitorEnabled,
                           &settings.remoteEnabled, &settings.scheduledBackupEnabled, &settings.scheduledSelfTestEnabled,
                           &settings.scheduledSelfTestExtended, &settings.scheduledStatusReport,
                           &settings.webStatusEnabled})
            *flag = false;
        settings.intervalMinutes = 7;
        HostStatusInput input;
        // Must come after the clearing loop, which would otherwise undo the switch. The window
        // flags are not cleared, so the test relies on HostStatusInput starting with all of them
        // false.
        switchOn(settings, input);
        QJsonObject expected{{"adminElevated", false},
                             {"autoEmailTestReportAfterSave", false},
                             {"autoSaveTestReportEnabled", false},
                             {"backgroundMonitorEnabled", false},
                             {"monitorIntervalMinutes", 7},
                             {"monitorOnly", false},
                             {"remoteMonitoringEnabled", false},
                             {"scheduledBackupEnabled", false},
                             {"scheduledSelfTestEnabled", false},
                             {"scheduledSelfTestExtended", false},
                             {"scheduledStatusEmailEnabled", false},
                             {"unattendedReady", false},
                             {"webStatusEnabled", false}};
        // Replaces the false stored under that key. A misspelt row name would add a further member
        // instead, and the comparison of whole objects would fail.
        expected.insert(member, true);
        QCOMPARE(buildHostStatusObject(settings, input), expected);
        // The comparison above also shows that this member is absent while no scheduled self-test
        // has run; it appears once the time is set.
        settings.lastScheduledSelfTestAt = ScanTime;
        QCOMPARE(buildHostStatusObject(settings, input).value("lastScheduledSelfTestAt").toString(),
                 QString("2024-05-06T07:08:09"));
    }

    void readinessCache_data()
    {
        QTest::addColumn<QDateTime>("checkedAt");
        QTest::addColumn<int>("secondsLater");
        QTest::addColumn<bool>("stale");
        // An invalid time means that no check has been made yet, which counts as stale whatever
        // the current time is.
        QTest::newRow("never") << QDateTime() << 0 << true;
        QTest::newRow("299 s") << ScanTime << 299 << false;
        // The limit is inclusive: at exactly 300 seconds the result may still be used, and one
        // second later it may not.
        QTest::newRow("300 s") << ScanTime << 300 << false;
        QTest::newRow("301 s") << ScanTime << 301 << true;
    }
    void readinessCache()
    {
        QFETCH(QDateTime, checkedAt);
        QFETCH(int, secondsLater);
        QFETCH(bool, stale);
        // The current time is passed in as an argument, so the limit can be tested to the second
        // without waiting.
        QCOMPARE(unattendedReadinessStale(checkedAt, ScanTime.addSecs(secondsLater)), stale);
    }

    void selfTestBatchObjects()
    {
        const auto text = [](const SelfTestBatchState& state) {
            return QJsonDocument(buildSelfTestBatchObject(state)).toJson(QJsonDocument::Compact);
        };
        QCOMPARE(text({}), QByteArray("{\"active\":false}"));
        // More tests completed than queued: 3 - 5 would be -2, but the remaining count must stop
        // at 0. The completed count itself is passed on unchanged.
        QCOMPARE(text({true, true, 1, 5, 3}),
                 QByteArray("{\"active\":true,\"mode\":\"extended\",\"queueCompleted\":5,\"queueRemaining\":0,"
                            "\"queueTotal\":3}"));
        QCOMPARE(buildSelfTestStatusJson(buildSelfTestBatchObject({})),
                 QString("{\"ok\":true,\"selfTestBatch\":{\"active\":false}}"));
    }

    void agentInfo()
    {
        // The object's members come out sorted by key, while the endpoints array keeps the order
        // it was given. The host object is embedded as passed in.
        QCOMPARE(buildAgentInfoWithHost("box", "2.14.0-mvp", QJsonObject{{"monitorOnly", false}}),
                 QString("{\"agent\":\"Kestrova\",\"endpoints\":[\"/agent/v1/ping\",\"/agent/v1/info\","
                         "\"/agent/v1/refresh\",\"/agent/v1/selftest/short\",\"/agent/v1/selftest/extended\","
                         "\"/agent/v1/acoustic\",\"/agent/v1/selftest/status\",\"/status.json\"],"
                         "\"host\":{\"monitorOnly\":false},\"hostname\":\"box\",\"protocol\":1,\"version\":\"2.14.0-mvp\"}"));
    }

    void featuresDocumentText()
    {
        // Unlike the QJsonObject texts above, these members are not in alphabetical order, so
        // their sequence is part of what is compared. Values are either booleans or the string
        // "partial", and a client has to cope with both.
        const QString flags = QStringLiteral(
            "\"smartMonitoring\":true,\"webStatus\":true,\"statusXml\":true,\"ebkProject\":true,\"panicBackup\":true,"
            "\"scheduledBackupProject\":true,\"backupArchiveZip\":\"partial\",\"ftpBackup\":true,\"ntpSync\":true,"
            "\"kestrovaService\":true,\"hotplugAlerts\":true,\"windowsDiskEventLog\":true,\"scheduledSelfTest\":true,"
            "\"acousticControl\":\"partial\",\"remoteAgentAcoustic\":true,\"nativeWmiProvider\":false,"
            "\"wmiHttpBridge\":true,\"backupEmailAttachment\":\"partial\",\"smartRawCalibration\":\"partial\","
            "\"nasSnmpProbe\":\"partial\",\"synologyStorageApi\":true,\"qnapLoginProbe\":true,"
            "\"vendorFarmPage\":\"partial\",\"seagateFarmLogDecode\":\"partial\","
            "\"seagateFarmReliabilityPage\":\"partial\",\"seagateFarmRawExport\":true,\"seagateFarmBinImport\":true,"
            "\"scheduledSelfTestExtended\":true,\"autoSaveTestReport\":\"partial\",\"explorerDriveIcons\":\"partial\","
            "\"remoteAgent\":\"partial\",\"remoteAgentRefresh\":true,\"remoteAgentSelfTestShort\":true,"
            "\"remoteAgentSelfTestExtended\":true,\"remoteAgentSelfTestStatus\":true,\"sendTestReportEmail\":true,"
            "\"autoEmailTestReport\":\"partial\",\"statusJsonHostBlock\":true");
        QCOMPARE(featuresDocument(), "{\"product\":\"Kestrova\",\"orqParityDoc\":\"/help.html\",\"features\":{"
                                         + flags + "}}");
        // Each flag contributes exactly one colon and no name or value contains another, so the
        // colons give the number of flags.
        QCOMPARE(flags.count(':'), 38);
    }

    void helpPage()
    {
        const QString page = apiHelpPage(8123);
        QVERIFY(page.startsWith("<!DOCTYPE html><html><head><meta charset=\"utf-8\"/><title>Kestrova WebStatus API</title>"
                                "<style>body{font-family:Segoe UI,Arial,sans-serif;margin:16px;max-width:880px;}"));
        // The port in the sentence comes from the argument of apiHelpPage().
        QVERIFY(page.contains("<p>Local HTTP service while Kestrova is running (default port 8123).</p>"));
        QVERIFY(page.contains("<h2>Endpoints</h2><table><tr><th>URL</th><th>Description</th></tr>"
                              "<tr><td><code>/</code> / <code>/status</code></td><td>HTML disk status + recent alerts</td></tr>"));
        QVERIFY(page.contains("<tr><td><code>/agent/v1/acoustic?level=0-255</code></td><td>Queue ATA acoustic level on "
                              "monitored HDDs</td></tr>"));
        QVERIFY(page.contains("<tr><td>Scripts</td><td>Any HTTP client (curl, wget, a script) reads "
                              "<code>/status.json</code> or <code>/status.xml</code>; with a password, add "
                              "<code>?key=PASSWORD</code> or use HTTP Basic auth</td></tr>"
                              "<tr><td><code>/help.html</code> / <code>/api</code></td><td>This help page</td></tr></table>"));
        // The total includes the heading row. Since only parts of the page are compared, this
        // count and the one for list items catch entries added or lost in between.
        QCOMPARE(page.count("<tr>"), 14);
        QVERIFY(page.contains("<li><code>disks[]</code> \u2014 index, model, healthScore, healthLevel, temperatureC, serial</li>"));
        QCOMPARE(page.count("<li>"), 6);
        QVERIFY(page.endsWith("</ul><p><a href=\"/\">Back to status</a></p></body></html>"));
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output is included after the class. Without it the
// class would lack its meta-object code and the program would not link.
KESTROVA_TEST_CLASS(StatusDocumentsTest)
#include "test_statusdocuments.moc"
