/*
 * Writes the single-drive and the batch report as Markdown text. Each builder first collects the
 * lifespan estimate and self-test text per drive, then sends everything through one text stream
 * into the returned string, so the document's order is the order of the calls. Blocks are
 * separated by empty lines, and each section writer ends with one so that the next heading or rule
 * starts cleanly. Table cells are passed on as raw text, and markdownTableRow turns them into a
 * row.
 */
#include "services/reports/reportmarkdown.h"

#include "disk/displaynames.h"
#include "services/reports/drivesummary.h"
#include "services/reports/reportvalues.h"

#include <QTextStream>

namespace {

// A section table with its header and alignment lines, or the italic note
// when there are no items.
template <typename Item, typename RowCells>
void writeMarkdownTable(QTextStream& out, const char* header, const char* alignment, const QList<Item>& items,
                        const char* emptyNote, RowCells cells)
{
    // The note ends with an empty line just as the table does, so callers can go on in the same
    // way after either.
    if (items.isEmpty()) {
        out << "_" << emptyNote << "_\n\n";
        return;
    }
    // Header and alignment are literals from the caller and are not checked. Both need as many
    // columns as cells returns per item.
    out << header << "\n" << alignment << "\n";
    for (const Item& item : items)
        out << markdownTableRow(cells(item));
    out << "\n";
}

void writeSamples(QTextStream& out, const QList<DiskSample>& samples)
{
    out << "## Historical Samples\n\n";
    writeMarkdownTable(out, "| Time | Temp (C) | Score | Reallocated | Pending | Uncorrectable |",
                       "|---|---:|---:|---:|---:|---:|", samples, "No historical samples recorded yet.",
                       [](const DiskSample& s) {
                           // The six cells are listed here in header order. A new column must be
                           // added to the header, the alignment line and this list together.
                           return QStringList{reportTimeText(s.sampledAt),           QString::number(s.temperatureC),
                                              QString::number(s.healthScore),         QString::number(s.reallocatedSectors),
                                              QString::number(s.pendingSectors),      QString::number(s.uncorrectableSectors)};
                       });
}

void writeBenchmarks(QTextStream& out, const QList<BenchmarkResult>& benchmarks)
{
    out << "## Benchmark History\n\n";
    writeMarkdownTable(out, "| Time | Seq Read | Seq Write | 4K QD1 Read | 4K QD1 Write | 4K QD32 Read | 4K QD32 Write |",
                       "|---|---:|---:|---:|---:|---:|---:|", benchmarks, "No benchmark results recorded.",
                       [](const BenchmarkResult& b) {
                           // The QD32 columns use the Markdown form of the IOPS text, while the
                           // HTML report calls reportIopsText.
                           return QStringList{reportTimeText(b.testedAt),
                                              formatSpeed(b.seqReadMBps),
                                              formatSpeed(b.seqWriteMBps),
                                              formatSpeed(b.rand4kReadMBps),
                                              formatSpeed(b.rand4kWriteMBps),
                                              reportMarkdownIopsText(b.rand4kQd32ReadIops),
                                              reportMarkdownIopsText(b.rand4kQd32WriteIops)};
                       });
}

void writeAlerts(QTextStream& out, const QList<AlertRecord>& alerts)
{
    out << "## Alerts\n\n";
    writeMarkdownTable(out, "| Time | Severity | Type | Message |", "|---|---|---|---|", alerts,
                       "No alerts recorded for this drive.", [](const AlertRecord& a) {
                           // The message is free text and goes in unchanged, without the HTML
                           // escaping used in the other report form.
                           return QStringList{reportTimeText(a.alertAt), a.severity, a.alertType, a.message};
                       });
}

void writeScan(QTextStream& out, const BadSectorScanResult* scan)
{
    out << "## Bad Sector Scan\n\n";
    // Null stands for no scan in this report. The early return also protects the reads through the
    // pointer below.
    if (!scan) {
        out << "_No bad sector scan has been run for this report._\n\n";
        return;
    }
    // The empty line after the last bullet ends the list, so the summary becomes a paragraph of
    // its own and not part of the "Cancelled" item.
    out << "- Mode: " << badSectorScanModeName(scan->mode) << "\n"
        << "- Sectors scanned: " << scan->sectorsChecked << "\n"
        << "- Read failures: " << scan->readErrors << "\n"
        << "- Slow sectors: " << scan->slowSectors << "\n"
        << "- Cancelled: " << reportYesNo(scan->cancelled) << "\n\n"
        << scan->summary << "\n\n";
    // With no issues the section ends after the summary. This check also means the empty note is
    // never written, which would otherwise leave a bare "__" line.
    if (!scan->issues.isEmpty()) {
        writeMarkdownTable(out, "| LBA | Latency (ms) | Status |", "|---:|---:|---|", scan->issues, "",
                           [](const SectorIssue& issue) {
                               return QStringList{QString::number(issue.lba), QString::number(issue.elapsedMs),
                                                  issue.kind};
                           });
    }
}

} // namespace

QString buildReportMarkdown(const DiskInfo& disk, const QList<DiskSample>& samples, const QList<AlertRecord>& alerts,
                            const QList<BenchmarkResult>& benchmarks, const BadSectorScanResult* lastScan,
                            const DriveReportSources& sources)
{
    // Queried before any text is written. The self-test text is used in both the drive table and
    // its own section, and a single reading keeps the two equal.
    const DriveReportFacts facts = readDriveReportFacts(disk, sources);
    QString document;
    // The stream holds a pointer to document, so document is declared first and has to outlive it.
    // The section writers all append to this same stream.
    QTextStream out(&document);
    out << "# Kestrova Health Report\n\n"
        << "- Generated: " << reportTimeText(sources.now()) << "\n"
        << "- Tool: " << reportToolText() << "\n\n"
        << "## Drive Summary\n\n";
    writeDriveSummaryMarkdown(out, disk, facts.estimate, facts.selfTestText);
    out << "### Assessment\n\n" << disk.healthSummary << "\n\n"
        << "## Device Self-Test\n\n" << facts.selfTestText << "\n\n"
        << "## SMART Attributes\n\n";
    // writeSmartTableMarkdown handles neither an empty list nor the closing empty line, so both
    // are done here.
    if (disk.attributes.isEmpty()) {
        out << "_No SMART attributes available._\n\n";
    } else {
        writeSmartTableMarkdown(out, disk);
        out << "\n";
    }
    writeSamples(out, samples);
    writeBenchmarks(out, benchmarks);
    writeAlerts(out, alerts);
    writeScan(out, lastScan);
    // Needs the empty line that every path through writeScan leaves before it: directly below a
    // line of text, "---" would turn that text into a heading instead of drawing a rule.
    out << "---\n"
        << "_Report generated by Tolvane (Kestrova)_\n";
    out.flush();
    return document;
}

QString buildBatchReportMarkdown(const QList<BatchReportEntry>& entries, const DriveReportSources& sources)
{
    // Filled in entry order, so facts[i] belongs to entries[i] in both loops below.
    QList<DriveReportFacts> facts;
    for (const BatchReportEntry& entry : entries)
        facts.append(readDriveReportFacts(entry.disk, sources));

    QString document;
    QTextStream out(&document);
    out << "# Kestrova Batch Health Report\n\n"
        << "- Generated: " << reportTimeText(sources.now()) << "\n"
        << "- Tool: " << reportToolText() << "\n"
        << "- Drives: " << entries.size() << "\n\n"
        << "## Overview\n\n"
        << "| # | Model | Serial | Score | Life | Risk | Self-Test |\n"
        << "|---:|---|---|---:|---|---|---|\n";
    for (int i = 0; i < entries.size(); ++i) {
        const DiskInfo& disk = entries[i].disk;
        // Seven cells for the seven overview columns. Numbering starts at 1 and matches the "##
        // Drive" headings, so entry 2 is row 3 and "Drive 3".
        out << markdownTableRow({QString::number(i + 1), disk.model, disk.serial, formatValueOrNa(disk.healthScore),
                                 facts[i].estimate.summary, facts[i].estimate.riskLabel, facts[i].selfTestText});
    }
    out << "\n";
    for (int i = 0; i < entries.size(); ++i) {
        const BatchReportEntry& entry = entries[i];
        out << "## Drive " << (i + 1) << ": " << entry.disk.model << "\n\n";
        // Ends with an empty line, so the health summary written next stands as a paragraph and
        // does not become a table row.
        writeBatchDriveSummaryMarkdown(out, entry.disk, facts[i].estimate, facts[i].selfTestText);
        out << entry.disk.healthSummary << "\n\n"
            << "- Recent alerts: " << entry.alerts.size() << "\n"
            << "- Historical samples: " << entry.samples.size() << "\n"
            << "- Benchmark runs: " << entry.benchmarks.size() << "\n\n";
    }
    // An empty line precedes this rule even without entries, since the overview table is closed
    // with one before the drive loop.
    out << "---\n"
        << "_Batch report generated by Tolvane (Kestrova)_\n";
    out.flush();
    return document;
}
