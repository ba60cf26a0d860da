/*
 * Assembles the vendor notes of one disk as a list of text lines. vendorNoteLines sets the order
 * and appendVendorBlock adds to the same list between the identity lines and the attribute digest.
 * Elevation, the FARM reader and the raw offsets come in through VendorNoteSources, while the rest
 * is taken from the disk record, which is not changed.
 */
#include "services/jobs/vendornotes.h"

#include "disk/control/vendorreliabilitysummary.h"
#include "disk/farm/farmlog.h"
#include "disk/localizedstrings.h"

#include <QCoreApplication>
#include <QSet>

namespace {

// The notes are texts of the main window's tab.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Kestrova)
};

// Only the two listed words are translated; another status passes through unchanged.
QString statusText(const QString& status)
{
    if (status == QLatin1String("OK"))
        return QCoreApplication::translate("SmartStatus", "OK");
    if (status == QLatin1String("Warning"))
        return QCoreApplication::translate("SmartStatus", "Warning");
    return status;
}

// The first matching branch wins, so a Seagate NVMe drive gets the Seagate block and not the
// general NVMe note. A disk that matches no branch adds nothing, not even the blank line.
void appendVendorBlock(QStringList& lines, const DiskInfo& disk, const VendorNoteSources& sources)
{
    // Upper case because the "TOSHIBA" search below is case-sensitive.
    const QString model = disk.model.trimmed().toUpper();
    const bool nvme = disk.busType == BusNvme;
    if (isSeagateDrive(disk)) {
        lines << QString();
        // The callback is tested before use because calling an empty std::function throws. It runs
        // last, after the elevation and bus checks, since it reads the drive and blocks.
        if (!sources.elevated)
            lines << Text::tr("Run as root to read Seagate FARM log 0xA6.");
        else if (!nvme && sources.farmLines)
            lines << sources.farmLines();
        lines << QString() << Text::tr("Related SMART attributes (vendor view):");
    } else if (VendorReliabilitySummary::isWesternDigital(model)) {
        lines << QString() << VendorReliabilitySummary::westernDigitalSummary(disk);
    } else if (model.contains(QLatin1String("TOSHIBA"))) {
        lines << QString() << VendorReliabilitySummary::toshibaSummary(disk);
    } else if (nvme) {
        lines << QString() << Text::tr("NVMe — vendor log pages (Intel, Samsung, Micron, etc.): partial via health log only.");
    }
}

} // namespace

bool isVendorDigestAttribute(int id)
{
    // Static, so the set is built on the first call and not again for each attribute of the digest
    // loop.
    static const QSet<int> ids = {5, 9, 10, 12, 98, 99, 100, 170, 171, 172, 174,
                                  187, 188, 197, 198, 199, 200, 201, 232, 240, 241};
    return ids.contains(id);
}

QStringList vendorNoteLines(const DiskInfo& disk, const VendorNoteSources& sources)
{
    QStringList lines;
    const QString model = disk.model.trimmed();
    lines << Text::tr("%1 — %2").arg(LocalizedStrings::diskName(disk), model.isEmpty() ? Text::tr("Unknown") : model);
    lines << Text::tr("Serial: %1").arg(disk.serial.isEmpty() ? Text::tr("N/A") : disk.serial);
    lines << Text::tr("Bus: %1 · Media: %2")
                 .arg(LocalizedStrings::busTypeText(disk.busType), LocalizedStrings::mediaTypeText(disk.mediaType));
    if (!disk.controllerVendor.isEmpty())
        lines << Text::tr("Controller / vendor string: %1").arg(disk.controllerVendor);
    appendVendorBlock(lines, disk, sources);

    lines << QString() << Text::tr("SMART attributes often used for vendor / reliability analysis:");
    bool matched = false;
    for (const SmartAttribute& attribute : disk.attributes) {
        if (!isVendorDigestAttribute(attribute.id))
            continue;
        matched = true;
        // The sum is signed, so an offset may be negative: raw 1200 with offset -1000 shows 200.
        // An attribute without an offset adds 0.
        const qint64 raw = qint64(attribute.raw) + sources.rawOffsets.value(attribute.id, 0);
        // One substitution, so a name or status holding "%1" stays as it is.
        lines << Text::tr("  ID %1 %2 — raw %3 — %4")
                     .arg(QString::number(attribute.id), LocalizedStrings::attributeName(attribute.id, attribute.name),
                          QString::number(raw), statusText(attribute.status));
    }
    if (!matched)
        lines << Text::tr("  (no matching attributes on this disk)");
    return lines;
}
