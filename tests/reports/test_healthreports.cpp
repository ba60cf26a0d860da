/*
 * Checks the report text at two levels: whole documents against golden files, and single rows or
 * values against literal strings. Most tests take a drive and scripted sources from the fixtures,
 * change a field or two and pass them to both the Markdown and the HTML builder. Two tests leave
 * part of the sources at their defaults and so reach the real estimator and a simulated drive. The
 * slots with a _data partner run once per row, and the column names and types must match in both.
 */
#include "reportfixtures.h"
#include "services/reports/drivesummary.h"
#include "services/reports/reporthtml.h"
#include "services/reports/reportmarkdown.h"
#include "services/reports/reportvalues.h"
#include "support/simdrives.h"
#include "support/testregistry.h"

using namespace reporttest;

// The Markdown and HTML documents of the health reports, against golden files.
class HealthReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sataHddReport()
    {
        // One script serves both documents, so its log ends with the same path twice: one read for
        // Markdown and one for HTML.
        ScriptedSources script = threeDriveSources();
        // The report takes the scan by pointer, so it has to live through both builds. Tests
        // without a scan pass nullptr.
        const BadSectorScanResult scan = scanWithIssues();
        const QString markdown =
            buildReportMarkdown(sataHdd(), samples(), alerts(), benchmarks(), &scan, script.sources());
        QCOMPARE(markdown, golden(QStringLiteral("sata-hdd.md"), markdown));
        const QString html = buildReportHtml(sataHdd(), samples(), alerts(), benchmarks(), &scan, script.sources());
        QCOMPARE(html, golden(QStringLiteral("sata-hdd.html"), html));
        // The drive is read once per report and the value reused in every place.
        QCOMPARE(script.selfTestQueries, QStringList({sataHdd().devicePath, sataHdd().devicePath}));
    }

    // Empty history, alerts and benchmarks and a null scan are valid input; the golden files fix
    // how a report looks without them.
    void nvmeReportWithMissingValues()
    {
        ScriptedSources script = threeDriveSources();
        const QString markdown = buildReportMarkdown(nvmeWithGaps(), {}, {}, {}, nullptr, script.sources());
        QCOMPARE(markdown, golden(QStringLiteral("nvme-gaps.md"), markdown));
        const QString html = buildReportHtml(nvmeWithGaps(), {}, {}, {}, nullptr, script.sources());
        QCOMPARE(html, golden(QStringLiteral("nvme-gaps.html"), html));
    }

    // A sample taken while the disk's health could not be read is stored with
    // the score -1 and zero counts: its row says N/A rather than -1 and 0 bad sectors.
    void sampleWithoutHealthData()
    {
        // The counts are left at their defaults, so the score of -1 is all that tells this sample
        // from a healthy one with no bad sectors. The temperature was measured and must still be
        // shown.
        DiskSample unread;
        unread.sampledAt = at(14, 9, 30);
        unread.temperatureC = 35;
        unread.healthScore = -1;
        const QList<DiskSample> history = samples() + QList<DiskSample>{unread};
        ScriptedSources script = threeDriveSources();
        const QString markdown = buildReportMarkdown(sataHdd(), history, {}, {}, nullptr, script.sources());
        // The first row keeps its 0 pending sectors because its score is 70; the last turns all
        // four health columns into N/A because its score is -1. The closing blank line shows that
        // the unread sample is the last row of the table.
        QVERIFY(markdown.contains(QStringLiteral("| 2026-03-12T08:00:00 | -1 | 70 | 16 | 0 | 0 |\n"
                                                 "| 2026-03-13T08:05:09 | 38 | 62 | 24 | 2 | 0 |\n"
                                                 "| 2026-03-14T09:30:00 | 35 | N/A | N/A | N/A | N/A |\n\n")));
        const QString html = buildReportHtml(sataHdd(), history, {}, {}, nullptr, script.sources());
        // Starting at the second sample and running to the end of the table, this proves that the
        // unread row follows it directly and that no row comes after.
        QVERIFY(html.contains(QStringLiteral("<tr><td>2026-03-13T08:05:09</td><td>38</td><td>62</td><td>24</td><td>2</td><td>0</td></tr>"
                                             "<tr><td>2026-03-14T09:30:00</td><td>35</td><td>N/A</td><td>N/A</td><td>N/A</td><td>N/A</td></tr>"
                                             "</tbody></table>")));
    }

    // A drive whose health could not be read gets no life estimate: nothing was read
    // to estimate from, so the estimator is not asked and the rows say so.
    void driveWithoutHealthData()
    {
        // The copy keeps its attributes, its 24 reallocated sectors and its hours, so the missing
        // estimate can come from nothing but the two fields changed here.
        DiskInfo unread = sataHdd();
        unread.healthScore = -1;
        unread.healthLevel = HealthUnknown;
        int asked = 0;
        DriveReportSources sources([](const DiskInfo&) { return selfTest(false, false, false, 0, "Idle"); });
        // The counter is captured by reference and shared by both builds, so a single call from
        // either one makes the check for 0 fail.
        sources.estimateLifespan = [&asked](const DiskInfo&) {
            ++asked;
            return estimate("About 14 months", "made up", "High");
        };
        const QString markdown = buildReportMarkdown(unread, {}, {}, {}, nullptr, sources);
        const QString html = buildReportHtml(unread, {}, {}, {}, nullptr, sources);
        QCOMPARE(asked, 0);
        QVERIFY(markdown.contains(QStringLiteral("| Health Score | **N/A** |\n")));
        QVERIFY(markdown.contains(QStringLiteral("| Estimated Remaining Life | Estimated remaining life: unknown |\n")));
        QVERIFY(markdown.contains(QStringLiteral("| Failure Risk | Unknown |\n")));
        QVERIFY(html.contains(QStringLiteral("<tr><td>Estimated Remaining Life</td><td>Estimated remaining life: unknown</td></tr>"
                                             "<tr><td>Failure Risk</td><td>Unknown</td></tr>")));
        // The drive's own texts do not contain "months", so finding it would mean that an estimate
        // got into the report by some other way.
        QVERIFY(!markdown.contains(QLatin1String("months")) && !html.contains(QLatin1String("months")));
    }

    // A full entry, an empty one and a partly filled one stand side by side, so the golden files
    // also show that one drive's history does not run over into the next.
    void batchOfThreeDrives()
    {
        ScriptedSources script = threeDriveSources();
        const QString markdown = buildBatchReportMarkdown(threeDriveBatch(), script.sources());
        QCOMPARE(markdown, golden(QStringLiteral("batch-three.md"), markdown));
        const QString html = buildBatchReportHtml(threeDriveBatch(), script.sources());
        QCOMPARE(html, golden(QStringLiteral("batch-three.html"), html));
    }

    // Unless told otherwise the reports ask the real remaining-life estimator.
    void defaultSourcesUseTheEstimator()
    {
        // Just the self-test reader is given. The clock is not fixed either, so this test looks
        // for single rows and not for a whole golden document.
        const DriveReportSources sources([](const DiskInfo&) { return selfTest(false, false, false, 0, "Idle"); });
        // Computed and not written out, so the test holds when the estimator's rules change, as
        // long as the report passes it the same drive.
        const LifespanEstimate expected = LifespanEstimator::estimate(sataHdd());
        // With an empty summary the row searched for below would have an empty cell, and a report
        // that lost the estimate would match it.
        QVERIFY(!expected.summary.isEmpty());
        const QString markdown = buildReportMarkdown(sataHdd(), {}, {}, {}, nullptr, sources);
        QVERIFY(markdown.contains(QStringLiteral("| Estimated Remaining Life | %1 |\n").arg(expected.summary)));
        QVERIFY(markdown.contains(QStringLiteral("| Failure Risk | %1 |\n").arg(expected.riskLabel)));
    }

    // Unless told otherwise the self-test state is read from the drive itself:
    // the simulated Seagate disk reports a finished, passed test once its
    // short test has run.
    void defaultSourcesAskTheDrive()
    {
        QString error;
        // The simulated backend has to be in place before the self-test is started or queried,
        // since the default sources go to the drive through it.
        platform::installBackend(platform::SimBackend::fromFolder(testsupport::driveFixtureDir(), &error));
        DiskInfo disk = sataHdd();
        disk.index = 0;
        // The drive is found by this path: changing nothing else to PhysicalDrive40 further down
        // is enough to make opening fail.
        disk.devicePath = QStringLiteral("\\\\.\\PhysicalDrive0");
        disk.busType = BusSata;
        disk.smartSupported = true;
        // The test must be started first, or the status read below would have no progress to
        // report.
        QVERIFY(SmartSelfTest::startTest(disk, SmartSelfTestShort, &error));
        const DriveReportSources sources;
        // Both figures describe the same state: 70% remaining in the drive's text is 30% done in
        // the suffix added for a running test.
        QCOMPARE(selfTestStatusText(disk, sources), QStringLiteral("Self-test in progress (70% remaining)... (30%)"));
        // The loop does not wait, so it is the queries that move the simulated test forward. Three
        // here, with the reads before and after, take it from 30% to completed.
        for (int poll = 0; poll < 3; ++poll)
            SmartSelfTest::queryStatus(disk);
        QCOMPARE(selfTestStatusText(disk, sources), QStringLiteral("Self-test completed without error. [Passed]"));
        // A drive that cannot be opened gives a message in place of a status, with no percentage
        // or result after it.
        disk.devicePath = QStringLiteral("\\\\.\\PhysicalDrive40");
        QCOMPARE(selfTestStatusText(disk, sources), QStringLiteral("Failed to open device. Run as root."));
        // Comes last because the status reads above need the simulated drives.
        platform::installBackend(nullptr);
    }

    // A value must never change the shape of the report: placeholder-like text
    // stays text, HTML is shown as text, and Markdown cells keep their row.
    void valuesCannotBreakTheTables()
    {
        DiskInfo disk = sataHdd();
        // "%3" would be filled in if the text passed through a later arg() call, the tags would
        // turn bold in HTML, the pipe would start a new Markdown column and the line break would
        // end the row.
        disk.model = QStringLiteral("WD %3 <b>Blue</b> | \"x\"\r\nline2");
        disk.serial = QStringLiteral("%1%2");
        disk.firmware = QStringLiteral("FW%20");
        disk.attributes = {attribute(9, "Hours | total\nall", "Old age", 1, 1, 1, 7, "OK")};
        // "%10" is a valid two-digit place marker for QString::arg, so it catches chained
        // replacements that a test with one digit could miss.
        const LifespanEstimate life = estimate("%10 months", "a|b", "High");

        const QString rows = driveSummaryHtmlRows(disk, life, QStringLiteral("%13"));
        // In HTML just the angle brackets change here; quotes, pipe and line break are harmless
        // inside a cell and stay. The capacity is counted in powers of 1024: 4000787030016 /
        // 1024^4 is about 3.64.
        QVERIFY(rows.startsWith(QStringLiteral(
            "<tr><td>Model</td><td>WD %3 &lt;b&gt;Blue&lt;/b&gt; | \"x\"\r\nline2</td></tr>"
            "<tr><td>Serial Number</td><td>%1%2</td></tr><tr><td>Firmware</td><td>FW%20</td></tr>"
            "<tr><td>Capacity</td><td>3.64 TB</td></tr>")));
        QVERIFY(rows.contains(QStringLiteral("<tr><td>Estimated Remaining Life</td><td>%10 months</td></tr>")));
        QVERIFY(rows.contains(QStringLiteral("<tr><td>Self-Test Status</td><td>%13</td></tr>")));
        // Matching the end shows that the last row is intact and that nothing spilled out behind
        // it.
        QVERIFY(rows.endsWith(QStringLiteral("<tr><td>SMART Predicts Failure</td><td>No</td></tr>")));

        QString markdown;
        // Both writers append to this one stream, so the string holds the summary followed by the
        // SMART table.
        QTextStream out(&markdown);
        writeDriveSummaryMarkdown(out, disk, life, QStringLiteral("ok"));
        writeSmartTableMarkdown(out, disk);
        out.flush();
        // The pair "\r\n" becomes one <br>, not two, and the pipe gets a backslash. The tags stay
        // as typed, since the Markdown cell escapes just what would break the row.
        QVERIFY(markdown.contains(QStringLiteral("| Model | WD %3 <b>Blue</b> \\| \"x\"<br>line2 |\n")));
        QVERIFY(markdown.contains(QStringLiteral("| Serial Number | %1%2 |\n| Firmware | FW%20 |\n")));
        QVERIFY(markdown.contains(QStringLiteral("| Lifespan Notes | a\\|b |\n")));
        // A lone "\n" gives <br> as well, so both kinds of line ending keep the attribute in one
        // row.
        QVERIFY(markdown.contains(QStringLiteral("| 9 | Hours \\| total<br>all | Old age | 1 | 1 | 1 | 7 | OK |\n")));
    }

    // Levels are plain ints, so a value outside the known range can reach the report. The numbers
    // 0 to 3 have words of their own.
    void levelWords_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("markdown");
        QTest::newRow("excellent") << 0 << "<td>Excellent (优秀)</td>" << "| Health Level | Excellent (优秀) |";
        QTest::newRow("good") << 1 << "<td>Good (良好)</td>" << "| Health Level | Good (良好) |";
        QTest::newRow("warning") << 2 << "<td>Warning (警告)</td>" << "| Health Level | Warning (警告) |";
        QTest::newRow("critical") << 3 << "<td>Critical (高危)</td>" << "| Health Level | Critical (高危) |";
        // 7 lies above the known levels and -1 below them, so both ends of the range check are
        // covered.
        QTest::newRow("out of range") << 7 << "<td>Unknown (未知)</td>" << "| Health Level | Unknown (未知) |";
        QTest::newRow("negative") << -1 << "<td>Unknown (未知)</td>" << "| Health Level | Unknown (未知) |";
    }

    void levelWords()
    {
        QFETCH(int, level);
        QFETCH(QString, html);
        QFETCH(QString, markdown);
        DiskInfo disk = nvmeWithGaps();
        // The score stays at 100 in all rows, so the word must follow the level alone: level 3
        // reads Critical even with a perfect score.
        disk.healthLevel = level;
        // An empty estimate and an empty self-test text are accepted; the other rows are still
        // written.
        QVERIFY(driveSummaryHtmlRows(disk, {}, {}).contains(html));
        QString text;
        QTextStream out(&text);
        writeDriveSummaryMarkdown(out, disk, {}, {});
        out.flush();
        QVERIFY(text.contains(markdown));
    }

    // The functions under test run here, while the table is being filled, and the slot below
    // merely compares the stored results. The row names tell which call went wrong.
    void valueTexts_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // Any suffix is dropped for a negative value, giving "N/A" and not "N/A%", while 0 is a
        // real value and keeps it.
        QTest::newRow("value or N/A below 0") << formatValueOrNa(-1, QStringLiteral("%")) << "N/A";
        QTest::newRow("value 0 with suffix") << formatValueOrNa(0, QStringLiteral("%")) << "0%";
        QTest::newRow("value without suffix") << formatValueOrNa(120, QString()) << "120";
        // The ampersand must be replaced first: "&lt;" in the input becomes "&amp;lt;" and "<"
        // becomes "&lt;". Replacing it last would also change the ampersands just added and show
        // "&lt;" to the reader.
        QTest::newRow("escape order and quotes") << reportHtmlEscape(QStringLiteral("a&lt;<b>\"'"))
                                                 << "a&amp;lt;&lt;b&gt;\"'";
        QTest::newRow("temperature -1") << reportTemperatureText(-1) << "N/A";
        QTest::newRow("temperature 0") << reportTemperatureText(0) << "0 C";
        // Unlike a temperature, a threshold of 0 is shown as a dash; numbers start at 1.
        QTest::newRow("threshold 0") << reportThresholdText(0) << "-";
        QTest::newRow("threshold 1") << reportThresholdText(1) << "1";
        QTest::newRow("critical warning 0") << reportCriticalWarningText(0) << "0x0";
        // 31 is 1 * 16 + 15, hence 1f: lower-case hex without leading zeros.
        QTest::newRow("critical warning 31") << reportCriticalWarningText(31) << "0x1f";
        QTest::newRow("iops 0") << reportMarkdownIopsText(0) << "-";
        // 1234.6 is rounded to the nearest whole number; cutting off the fraction would give 1234.
        QTest::newRow("iops rounded") << reportMarkdownIopsText(1234.6) << "1235 IOPS";
        QTest::newRow("self-test running") << formatSelfTestStatus(selfTest(true, false, false, 40, "Running"))
                                           << "Running (40%)";
        // The percentage belongs to running tests: at 100 this one shows [Passed] and no number.
        QTest::newRow("self-test passed") << formatSelfTestStatus(selfTest(false, true, true, 100, "Done"))
                                          << "Done [Passed]";
        QTest::newRow("self-test idle") << formatSelfTestStatus(selfTest(false, false, false, 0, "Idle")) << "Idle";
    }

    // A mismatch ends just the current row; the remaining rows still run and report their own
    // results.
    void valueTexts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc code is included after the class
// definition; without that include the test would not link.
KESTROVA_TEST_CLASS(HealthReportTest)
#include "test_healthreports.moc"
