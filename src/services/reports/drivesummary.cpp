/*
 * Renders one drive's data as report fragments: HTML table rows returned as a string, and Markdown
 * tables written to the caller's stream. Callers first collect the lifespan estimate and the
 * self-test text through readDriveReportFacts, then hand both to the summary functions, which
 * format what they are given and do not query the drive. The full and the batch Markdown tables
 * share helpers for the score and sector rows, so those rows read the same in both. NVMe rows come
 * last in the HTML and full Markdown summaries, and only for drives on that bus.
 */
#include "services/reports/drivesummary.h"

#include "disk/displaynames.h"
#include "disk/lifespan/shownestimate.h"
#include "services/reports/reportvalues.h"

namespace {

// Sector counts print as plain decimals: zero shows as "0", not as a missing value.
QString number(quint64 value)
{
    return QString::number(value);
}

QString markdownRow(const QString& label, const QString& value)
{
    return markdownTableRow({label, value});
}

// The English level name with the Chinese level word in parentheses.
QString levelText(const DiskInfo& disk)
{
    return QStringLiteral("%1 (%2)").arg(healthLevelName(disk.healthLevel), healthLevelChineseWord(disk.healthLevel));
}

// Kept apart from the shared template so that drives on other buses get no NVMe rows at all,
// instead of rows without a value.
QString nvmeHtmlRows(const DiskInfo& disk)
{
    return QStringLiteral("<tr><td>NVMe Percentage Used</td><td>%1</td></tr>"
                          "<tr><td>NVMe Available Spare</td><td>%2</td></tr>"
                          "<tr><td>NVMe Critical Warning</td><td>%3</td></tr>")
        .arg(formatValueOrNa(disk.percentageUsed, QStringLiteral("%")),
             formatValueOrNa(disk.availableSparePercent, QStringLiteral("%")),
             reportCriticalWarningText(disk.criticalWarning));
}

// Put together by hand so that the bold marks enclose the value inside its cell.
void writeHealthScoreMarkdown(QTextStream& out, const DiskInfo& disk)
{
    out << "| Health Score | **" << formatValueOrNa(disk.healthScore, QStringLiteral(" / 100")) << "** |\n";
}

void writeSectorRowsMarkdown(QTextStream& out, const DiskInfo& disk)
{
    out << markdownRow(QStringLiteral("Reallocated Sectors"), number(disk.reallocatedSectors))
        << markdownRow(QStringLiteral("Pending Sectors"), number(disk.pendingSectors))
        << markdownRow(QStringLiteral("Uncorrectable Sectors"), number(disk.uncorrectableSectors));
}

} // namespace

// Each call runs the query again. The report builders therefore go through readDriveReportFacts
// once per drive and reuse the text.
QString selfTestStatusText(const DiskInfo& disk, const DriveReportSources& sources)
{
    return formatSelfTestStatus(sources.querySelfTest(disk));
}

// The two values must stay in the order of the struct's fields. A braced list is evaluated left to
// right, so the lifespan estimate is made before the self-test query runs.
DriveReportFacts readDriveReportFacts(const DiskInfo& disk, const DriveReportSources& sources)
{
    return {shownLifespanEstimate(disk, sources.estimateLifespan), selfTestStatusText(disk, sources)};
}

QString driveSummaryHtmlRows(const DiskInfo& disk, const LifespanEstimate& estimate, const QString& selfTestText)
{
    // Placeholder numbers and the argument order below must stay in step. The Health Level row
    // takes two values, %8 and %9, so from there the numbers run one ahead of the rows: the ninth
    // row, Estimated Remaining Life, takes %10, and the nineteenth and last takes %20. A row added
    // in the middle means renumbering those after it and inserting its argument at the same place.
    static const QString rowTemplate = QStringLiteral(
        "<tr><td>Model</td><td>%1</td></tr>"
        "<tr><td>Serial Number</td><td>%2</td></tr>"
        "<tr><td>Firmware</td><td>%3</td></tr>"
        "<tr><td>Capacity</td><td>%4</td></tr>"
        "<tr><td>Interface</td><td>%5</td></tr>"
        "<tr><td>Media Type</td><td>%6</td></tr>"
        "<tr><td>Health Score</td><td><b>%7 / 100</b></td></tr>"
        "<tr><td>Health Level</td><td>%8 (%9)</td></tr>"
        "<tr><td>Estimated Remaining Life</td><td>%10</td></tr>"
        "<tr><td>Failure Risk</td><td>%11</td></tr>"
        "<tr><td>Lifespan Notes</td><td>%12</td></tr>"
        "<tr><td>Self-Test Status</td><td>%13</td></tr>"
        "<tr><td>Temperature</td><td>%14</td></tr>"
        "<tr><td>Power-On Hours</td><td>%15</td></tr>"
        "<tr><td>SSD Life Remaining</td><td>%16</td></tr>"
        "<tr><td>Reallocated Sectors</td><td>%17</td></tr>"
        "<tr><td>Pending Sectors</td><td>%18</td></tr>"
        "<tr><td>Uncorrectable Sectors</td><td>%19</td></tr>"
        "<tr><td>SMART Predicts Failure</td><td>%20</td></tr>");
    // One substitution of all twenty values: text inside a value that looks like
    // a placeholder ("%3" in a model name) stays as it is.
    QString rows = rowTemplate.arg(
        reportHtmlEscape(disk.model), reportHtmlEscape(disk.serial), reportHtmlEscape(disk.firmware),
        reportHtmlEscape(formatBytes(disk.sizeBytes)), reportHtmlEscape(busTypeName(disk.busType)),
        reportHtmlEscape(mediaTypeName(disk.mediaType)), formatValueOrNa(disk.healthScore),
        reportHtmlEscape(healthLevelName(disk.healthLevel)), healthLevelChineseWord(disk.healthLevel),
        reportHtmlEscape(estimate.summary), reportHtmlEscape(estimate.riskLabel), reportHtmlEscape(estimate.basis),
        reportHtmlEscape(selfTestText), reportTemperatureText(disk.temperatureC),
        formatValueOrNa(disk.powerOnHours, QString()), formatValueOrNa(disk.lifeRemainingPercent, QStringLiteral("%")),
        number(disk.reallocatedSectors), number(disk.pendingSectors), number(disk.uncorrectableSectors),
        reportYesNo(disk.predictFailure));
    // These rows arrive with their own %1 to %3 already filled in, so they are joined on after the
    // template's substitution and cannot disturb its numbering.
    if (disk.busType == BusNvme)
        rows += nvmeHtmlRows(disk);
    return rows;
}

void writeDriveSummaryMarkdown(QTextStream& out, const DiskInfo& disk, const LifespanEstimate& estimate,
                               const QString& selfTestText)
{
    // The Device Path row is written by hand to put the path in a code span, so it has to call
    // markdownCell itself to keep the path from breaking the row.
    out << "| Field | Value |\n"
        << "|---|---|\n"
        << markdownRow(QStringLiteral("Model"), disk.model)
        << markdownRow(QStringLiteral("Serial Number"), disk.serial)
        << markdownRow(QStringLiteral("Firmware"), disk.firmware)
        << markdownRow(QStringLiteral("Capacity"), formatBytes(disk.sizeBytes))
        << markdownRow(QStringLiteral("Interface"), busTypeName(disk.busType))
        << markdownRow(QStringLiteral("Media Type"), mediaTypeName(disk.mediaType))
        << "| Device Path | `" << markdownCell(deviceDisplayPath(disk)) << "` |\n";
    writeHealthScoreMarkdown(out, disk);
    out << markdownRow(QStringLiteral("Health Level"), levelText(disk))
        << markdownRow(QStringLiteral("Estimated Remaining Life"), estimate.summary)
        << markdownRow(QStringLiteral("Failure Risk"), estimate.riskLabel)
        << markdownRow(QStringLiteral("Lifespan Notes"), estimate.basis)
        << markdownRow(QStringLiteral("Self-Test Status"), selfTestText)
        << markdownRow(QStringLiteral("Temperature"), reportTemperatureText(disk.temperatureC))
        << markdownRow(QStringLiteral("Power-On Hours"), formatValueOrNa(disk.powerOnHours, QString()))
        << markdownRow(QStringLiteral("SSD Life Remaining"),
                       formatValueOrNa(disk.lifeRemainingPercent, QStringLiteral("%")));
    writeSectorRowsMarkdown(out, disk);
    out << markdownRow(QStringLiteral("SMART Predicts Failure"), reportYesNo(disk.predictFailure));
    if (disk.busType == BusNvme) {
        out << markdownRow(QStringLiteral("NVMe Percentage Used"),
                           formatValueOrNa(disk.percentageUsed, QStringLiteral("%")))
            << markdownRow(QStringLiteral("NVMe Available Spare"),
                           formatValueOrNa(disk.availableSparePercent, QStringLiteral("%")))
            << markdownRow(QStringLiteral("NVMe Critical Warning"), reportCriticalWarningText(disk.criticalWarning));
    }
    // The empty line ends the table; without it, the text a caller writes next would be taken as
    // another row.
    out << "\n";
}

// Leaves out model and serial number, which the batch report already shows in its overview table,
// and also the lifespan notes and the NVMe rows. The health level is the English name alone,
// without the Chinese word of the full table.
void writeBatchDriveSummaryMarkdown(QTextStream& out, const DiskInfo& disk, const LifespanEstimate& estimate,
                                    const QString& selfTestText)
{
    out << "| Field | Value |\n"
        << "|---|---|\n";
    writeHealthScoreMarkdown(out, disk);
    out << markdownRow(QStringLiteral("Health Level"), healthLevelName(disk.healthLevel))
        << markdownRow(QStringLiteral("Estimated Remaining Life"), estimate.summary)
        << markdownRow(QStringLiteral("Failure Risk"), estimate.riskLabel)
        << markdownRow(QStringLiteral("Self-Test Status"), selfTestText)
        << markdownRow(QStringLiteral("Temperature"), reportTemperatureText(disk.temperatureC));
    writeSectorRowsMarkdown(out, disk);
    out << "\n";
}

// Writes the two header lines even for an empty attribute list and adds no empty line at the end.
// The caller has to check for an empty list first and close the table itself.
void writeSmartTableMarkdown(QTextStream& out, const DiskInfo& disk)
{
    out << "| ID | Attribute | Type | Current | Worst | Threshold | Raw | Status |\n"
        << "|---:|---|---|---:|---:|---:|---:|---|\n";
    for (const SmartAttribute& attribute : disk.attributes) {
        // The eight cells follow the header's column order; a new column needs a change in the
        // header, the alignment line and this list.
        out << markdownTableRow({QString::number(attribute.id), attribute.name, attribute.type,
                                 QString::number(attribute.current), QString::number(attribute.worst),
                                 reportThresholdText(attribute.threshold), QString::number(attribute.raw),
                                 attribute.status});
    }
}
