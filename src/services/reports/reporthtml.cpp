/*
 * Builds two complete HTML documents as strings: a detailed report for one drive and a batch
 * report for several. Both read the lifespan estimate and self-test text of each drive before
 * assembling any markup, then join a head, the sections and the closing tags. Most section tables
 * go through htmlTable, which inserts cells as finished markup, so escaping is the job of the code
 * that supplies the cells. The batch report keeps its facts in a list parallel to the entries and
 * uses them twice, in the overview table and in the drive sections.
 */
#include "services/reports/reporthtml.h"

#include "disk/displaynames.h"
#include "services/reports/drivesummary.h"
#include "services/reports/reportvalues.h"

namespace {

// Bare CSS rules, not a whole style element: both head functions open the tag before this text and
// close it after.
const QString kStyleCommon = QStringLiteral(
    " table{border-collapse:collapse;width:100%;margin:12px 0;}th,td{border:1px solid #cbd5e1;padding:6px 8px;"
    "text-align:left;}th{background:#eef2ff;}");

// Leaves the html and body elements open; buildReportHtml closes them at its end.
QString singleHead()
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><style>body{font-family:Segoe UI,Arial,sans-serif;"
                          "margin:24px;}h1,h2{color:#1f2937;}")
        + kStyleCommon + QStringLiteral("</style></head><body>");
}

// Differs from the single head by the h3 colour and the drive-section class, which asks the
// printer to keep one drive's block together on a page. Body and html stay open for
// buildBatchReportHtml to close.
QString batchHead()
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><style>body{font-family:Segoe UI,Arial,sans-serif;"
                          "margin:24px;}h1,h2,h3{color:#1f2937;}")
        + kStyleCommon
        + QStringLiteral(".drive-section{page-break-inside:avoid;margin-top:24px;}</style></head><body>");
}

QString esc(const QString& text)
{
    return reportHtmlEscape(text);
}

QString time(const QDateTime& at)
{
    return esc(reportTimeText(at));
}

// A section table: the header cells, then one row per item, or the italic
// note when there are no items.
template <typename Item, typename RowCells>
QString htmlTable(const QStringList& headers, const QList<Item>& items, const QString& emptyNote, RowCells cells)
{
    // Headers, note and cells are inserted as they are. Callers pass literals for the first two
    // and must escape text cells themselves. Without items only the note appears, with no header
    // row.
    if (items.isEmpty())
        return QStringLiteral("<p><i>%1</i></p>").arg(emptyNote);
    QString html = QStringLiteral("<table><thead><tr>");
    for (const QString& header : headers)
        html += QStringLiteral("<th>") + header + QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead><tbody>");
    for (const Item& item : items) {
        html += QStringLiteral("<tr>");
        // The range-for keeps the list returned by cells alive until the row is done. Nothing
        // compares its length with the headers, so both must be kept equal by hand.
        for (const QString& cell : cells(item))
            html += QStringLiteral("<td>") + cell + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</tbody></table>");
}

QString smartSection(const DiskInfo& disk)
{
    return QStringLiteral("<h2>SMART Attributes</h2>")
        + htmlTable(
               {QStringLiteral("ID"), QStringLiteral("Attribute"), QStringLiteral("Type"), QStringLiteral("Current"),
                QStringLiteral("Worst"), QStringLiteral("Threshold"), QStringLiteral("Raw"), QStringLiteral("Status")},
               disk.attributes, QStringLiteral("No SMART attributes available."), [](const SmartAttribute& a) {
                   // Only the text fields need escaping; QString::number on these integers yields
                   // no character that HTML treats as markup.
                   return QStringList{QString::number(a.id),         esc(a.name),
                                      esc(a.type),                   QString::number(a.current),
                                      QString::number(a.worst),      esc(reportThresholdText(a.threshold)),
                                      QString::number(a.raw),        esc(a.status)};
               });
}

QString samplesSection(const QList<DiskSample>& samples)
{
    return QStringLiteral("<h2>Historical Samples</h2>")
        + htmlTable({QStringLiteral("Time"), QStringLiteral("Temp (C)"), QStringLiteral("Score"),
                     QStringLiteral("Reallocated"), QStringLiteral("Pending"), QStringLiteral("Uncorrectable")},
                    samples, QStringLiteral("No historical samples recorded yet."), [](const DiskSample& s) {
                        // The time fills the first column, so reportSampleValues has to supply the
                        // other five, in header order and ready for HTML, because nothing escapes
                        // them here.
                        return QStringList{time(s.sampledAt)} + reportSampleValues(s);
                    });
}

QString benchmarksSection(const QList<BenchmarkResult>& benchmarks)
{
    return QStringLiteral("<h2>Benchmark History</h2>")
        + htmlTable({QStringLiteral("Time"), QStringLiteral("Seq Read"), QStringLiteral("Seq Write"),
                     QStringLiteral("4K QD1 Read"), QStringLiteral("4K QD1 Write"), QStringLiteral("4K QD32 Read"),
                     QStringLiteral("4K QD32 Write")},
                    benchmarks, QStringLiteral("No benchmark results recorded."), [](const BenchmarkResult& b) {
                        // The first four figures are speeds and the QD32 pair are IOPS, hence the
                        // two formatters.
                        return QStringList{time(b.testedAt),
                                           esc(formatSpeed(b.seqReadMBps)),
                                           esc(formatSpeed(b.seqWriteMBps)),
                                           esc(formatSpeed(b.rand4kReadMBps)),
                                           esc(formatSpeed(b.rand4kWriteMBps)),
                                           esc(reportIopsText(b.rand4kQd32ReadIops)),
                                           esc(reportIopsText(b.rand4kQd32WriteIops))};
                    });
}

QString alertsSection(const QList<AlertRecord>& alerts)
{
    return QStringLiteral("<h2>Alerts</h2>")
        + htmlTable({QStringLiteral("Time"), QStringLiteral("Severity"), QStringLiteral("Type"),
                     QStringLiteral("Message")},
                    alerts, QStringLiteral("No alerts recorded for this drive."), [](const AlertRecord& a) {
                        return QStringList{time(a.alertAt), esc(a.severity), esc(a.alertType), esc(a.message)};
                    });
}

QString scanSection(const BadSectorScanResult* scan)
{
    QString html = QStringLiteral("<h2>Bad Sector Scan</h2>");
    // A null result means no scan was run, which is different from a scan that found nothing: that
    // one still gets its counts and summary.
    if (!scan)
        return html + QStringLiteral("<p><i>No bad sector scan has been run for this report.</i></p>");
    // All six values go in with one arg call, so a "%1" inside the summary text stays as it is.
    html += QStringLiteral("<ul><li>Mode: %1</li><li>Sectors scanned: %2</li><li>Read failures: %3</li>"
                           "<li>Slow sectors: %4</li><li>Cancelled: %5</li></ul><p>%6</p>")
                .arg(esc(badSectorScanModeName(scan->mode)), QString::number(scan->sectorsChecked),
                     QString::number(scan->readErrors), QString::number(scan->slowSectors),
                     reportYesNo(scan->cancelled), esc(scan->summary));
    // The list is checked here so that a scan without issues shows no table. The empty note passed
    // to htmlTable is therefore never displayed.
    if (!scan->issues.isEmpty()) {
        html += htmlTable({QStringLiteral("LBA"), QStringLiteral("Latency (ms)"), QStringLiteral("Status")},
                          scan->issues, QString(), [](const SectorIssue& issue) {
                              return QStringList{QString::number(issue.lba), QString::number(issue.elapsedMs),
                                                 esc(issue.kind)};
                          });
    }
    return html;
}

QString assessment(const DiskInfo& disk)
{
    return QStringLiteral("<p><b>Assessment:</b> %1</p>").arg(esc(disk.healthSummary));
}

} // namespace

// Sections follow in a fixed order, and each empty list still gets its heading with a note below
// it.
QString buildReportHtml(const DiskInfo& disk, const QList<DiskSample>& samples, const QList<AlertRecord>& alerts,
                        const QList<BenchmarkResult>& benchmarks, const BadSectorScanResult* lastScan,
                        const DriveReportSources& sources)
{
    // Read once because the self-test text appears twice, in the drive table and in its own
    // section, and both must agree. It is kept unescaped: driveSummaryHtmlRows escapes it itself,
    // and escaping earlier would turn "&" into "&amp;amp;" there.
    const DriveReportFacts facts = readDriveReportFacts(disk, sources);
    return singleHead() + QStringLiteral("<h1>Kestrova Health Report</h1>")
        + QStringLiteral("<p>Generated: %1<br>Tool: %2</p>").arg(time(sources.now()), esc(reportToolText()))
        + QStringLiteral("<h2>Drive Summary</h2><table><tbody>")
        + driveSummaryHtmlRows(disk, facts.estimate, facts.selfTestText) + QStringLiteral("</tbody></table>")
        + assessment(disk)
        + QStringLiteral("<h2>Device Self-Test</h2><p>%1</p>").arg(esc(facts.selfTestText))
        + smartSection(disk) + samplesSection(samples) + benchmarksSection(benchmarks) + alertsSection(alerts)
        + scanSection(lastScan)
        + QStringLiteral("<hr><p><i>Report generated by Kestrova (Kestrova)</i></p></body></html>");
}

QString buildBatchReportHtml(const QList<BatchReportEntry>& entries, const DriveReportSources& sources)
{
    // One element per entry at the same index; the loops below rely on that. Reading each drive
    // once also keeps the overview row and the drive's section from showing different results.
    QList<DriveReportFacts> facts;
    for (const BatchReportEntry& entry : entries)
        facts.append(readDriveReportFacts(entry.disk, sources));

    // The clock is read after all drives have been queried, so the printed time is that of
    // assembling the report. With no entries, the document is still complete: it shows a count of
    // 0 and an overview table without rows.
    QString html = batchHead() + QStringLiteral("<h1>Tolvane Batch Health Report</h1>")
        + QStringLiteral("<p>Generated: %1<br>Tool: %2<br>Drives: %3</p>")
              .arg(time(sources.now()), esc(reportToolText()), QString::number(entries.size()))
        + QStringLiteral("<h2>Overview</h2><table><thead><tr><th>#</th><th>Model</th><th>Serial</th><th>Score</th>"
                         "<th>Life</th><th>Risk</th><th>Self-Test</th></tr></thead><tbody>");
    for (int i = 0; i < entries.size(); ++i) {
        const DiskInfo& disk = entries[i].disk;
        // The number is the index plus one, as in the section headings below: entry 0 is row 1
        // here and "Drive 1" there.
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td><td>%7</td></tr>")
                    .arg(QString::number(i + 1), esc(disk.model), esc(disk.serial), formatValueOrNa(disk.healthScore),
                         esc(facts[i].estimate.summary), esc(facts[i].estimate.riskLabel),
                         esc(facts[i].selfTestText));
    }
    html += QStringLiteral("</tbody></table>");
    for (int i = 0; i < entries.size(); ++i) {
        const BatchReportEntry& entry = entries[i];
        // A drive that reports no model is headed by its device path, so its section can still be
        // told apart.
        const QString heading = entry.disk.model.isEmpty() ? deviceDisplayPath(entry.disk) : entry.disk.model;
        html += QStringLiteral("<div class=\"drive-section\">")
            + QStringLiteral("<h2>Drive %1: %2</h2>").arg(QString::number(i + 1), esc(heading))
            + QStringLiteral("<table><tbody>")
            + driveSummaryHtmlRows(entry.disk, facts[i].estimate, facts[i].selfTestText)
            + QStringLiteral("</tbody></table>") + assessment(entry.disk)
            + QStringLiteral("<p>Recent alerts: %1 | Historical samples: %2 | Benchmark runs: %3</p>")
                  .arg(QString::number(entry.alerts.size()), QString::number(entry.samples.size()),
                       QString::number(entry.benchmarks.size()))
            + QStringLiteral("</div>");
    }
    return html + QStringLiteral("<hr><p><i>Batch report generated by Kestrova (Kestrova)</i></p></body></html>");
}
