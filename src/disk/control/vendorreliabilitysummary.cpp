/*
 * Turns the SMART rows already cached in a DiskInfo into translated text lines and sends nothing
 * to the drive. Each vendor summary starts with a heading and ends early when no rows are cached;
 * otherwise it picks fixed attribute ids through appendAttributeLines, which formats each row
 * found with attributeLine. Totals from the record itself are added where they are known.
 */
#include "disk/control/vendorreliabilitysummary.h"

namespace {

// Life remaining is -1 when unknown, so 0 percent still counts as a hint, even on a disk of
// unknown media type.
bool hasFlashHints(const DiskInfo& disk) { return disk.mediaType == MediaSsd || disk.lifeRemainingPercent >= 0; }

} // namespace

bool VendorReliabilitySummary::isWesternDigital(const QString& model)
{
    // The matching is case-sensitive, hence the upper-case precondition. "WDS500" is caught by its
    // start, while "WD " with its blank is also found inside a longer name.
    return model.contains(QLatin1String("WDC")) || model.contains(QLatin1String("WD "))
        || model.startsWith(QLatin1String("WD")) || model.contains(QLatin1String("WESTERN"));
}

QString VendorReliabilitySummary::attributeLine(const SmartAttribute* row)
{
    if (!row)
        return {};
    // Passing the strings in one arg call fills the places in a single pass, so a "%1" inside an
    // attribute name is not taken for a placeholder.
    QString line = tr("  ID %1 %2 — current %3, worst %4, raw %5")
                       .arg(QString::number(row->id), row->name.isEmpty() ? tr("(unnamed)") : row->name,
                            QString::number(row->current), QString::number(row->worst), QString::number(row->raw));
    // A threshold of 0 is left out of the line.
    if (row->threshold > 0)
        line += tr(", threshold %1").arg(row->threshold);
    if (!row->status.isEmpty())
        line += QStringLiteral(" [") + row->status + QLatin1Char(']');
    return line;
}

void VendorReliabilitySummary::appendAttributeLines(QStringList& lines, const DiskInfo& disk, const QList<int>& ids)
{
    for (int id : ids) {
        // The order of ids decides the order of the lines: for {5, 187} the row of 5 comes first
        // even if it is cached after 187.
        const auto row = std::find_if(disk.attributes.cbegin(), disk.attributes.cend(),
                                      [id](const SmartAttribute& a) { return a.id == id; });
        if (row != disk.attributes.cend())
            lines.append(attributeLine(&*row));
    }
}

QStringList VendorReliabilitySummary::westernDigitalSummary(const DiskInfo& disk)
{
    QStringList lines{tr("Western Digital — SMART reliability summary (read-only, not WD Data Lifeguard):")};
    if (disk.attributes.isEmpty()) {
        lines.append(tr("  No SMART attributes cached. Run a disk scan."));
        return lines;
    }
    // The flash part is added to the classic counters and does not replace them, so an SSD gets
    // both.
    if (hasFlashHints(disk)) {
        lines.append(tr("  SSD / flash hints:"));
        if (disk.lifeRemainingPercent >= 0)
            lines.append(tr("  Reported life remaining: %1%").arg(disk.lifeRemainingPercent));
        appendAttributeLines(lines, disk, {231, 233, 234, 241, 242});
    }
    lines.append(tr("  Classic defect / error counters:"));
    appendAttributeLines(lines, disk, {5, 187, 188, 196, 197, 198, 199, 230});
    if (disk.powerOnHours >= 0)
        lines.append(tr("  Power-on hours (summary): %1 h").arg(disk.powerOnHours));
    // One counter above zero brings the line with all three; when all are zero it is omitted.
    if (disk.reallocatedSectors != 0 || disk.pendingSectors != 0 || disk.uncorrectableSectors != 0)
        lines.append(tr("  Aggregated: reallocated %1, pending %2, uncorrectable %3")
                         .arg(disk.reallocatedSectors)
                         .arg(disk.pendingSectors)
                         .arg(disk.uncorrectableSectors));
    lines.append(tr("  For full WD tools use official Data Lifeguard / Dashboard; Kestrova does not send "
                    "vendor-proprietary commands."));
    return lines;
}

QStringList VendorReliabilitySummary::toshibaSummary(const DiskInfo& disk)
{
    QStringList lines{tr("Toshiba — SMART reliability summary (read-only, not Storage Diagnostic Tool):")};
    if (disk.attributes.isEmpty()) {
        lines.append(tr("  No SMART attributes cached. Run a disk scan."));
        return lines;
    }
    lines.append(tr("  Shock / defect / error counters:"));
    appendAttributeLines(lines, disk, {5, 187, 191, 196, 197, 198, 199});
    if (hasFlashHints(disk)) {
        lines.append(tr("  SSD wear:"));
        appendAttributeLines(lines, disk, {167, 168, 169, 231, 241, 242});
        if (disk.lifeRemainingPercent >= 0)
            lines.append(tr("  Reported life remaining: %1%").arg(disk.lifeRemainingPercent));
    }
    // Hours of 0 are a known value and are shown; only the unknown marker -1 hides the line.
    if (disk.powerOnHours >= 0)
        lines.append(tr("  Power-on hours (summary): %1 h").arg(disk.powerOnHours));
    lines.append(tr("  Use Toshiba Storage Diagnostic Tool for vendor tests; Kestrova stays on standard SMART only."));
    return lines;
}
