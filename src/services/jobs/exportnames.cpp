/*
 * Builds bare file names from a drive's serial or number and a time passed in by the caller. Each
 * serial goes through fileNamePart first, and the builder then tests what is left, not the
 * original text, to choose its fallback. No state is kept and no file is touched.
 */
#include "services/jobs/exportnames.h"

namespace {

QString stamp(const QDateTime& now)
{
    return now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

QString serialOrDriveNumber(const DiskInfo& disk)
{
    // A serial of blanks or slashes alone filters to nothing, so on disk index 2 it gives "2".
    const QString serial = fileNamePart(disk.serial);
    return serial.isEmpty() ? QString::number(disk.index) : serial;
}

} // namespace

QString fileNamePart(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The ranges are plain ASCII, so other letters, spaces and separators are dropped, not
        // replaced: "WD-12/3 é" becomes "WD-123".
        if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'.'
            || u == u'_' || u == u'-')
            kept += c;
    }
    return kept;
}

QString healthReportFileName(const QString& serial, const QDateTime& now, bool pdf)
{
    const QString part = fileNamePart(serial);
    return QStringLiteral("Kestrova_%1_%2.%3")
        .arg(part.isEmpty() ? QStringLiteral("drive") : part, stamp(now), pdf ? QStringLiteral("pdf") : QStringLiteral("md"));
}

QString batchReportFileName(const QDateTime& now, bool pdf)
{
    return QStringLiteral("Kestrova_batch_%1.%2").arg(stamp(now), pdf ? QStringLiteral("pdf") : QStringLiteral("md"));
}

QString vendorNotesFileName(const QString& serial, const QDateTime& now)
{
    const QString part = fileNamePart(serial);
    // With a serial the name carries no time, so a second export for the same drive proposes the
    // same name.
    return part.isEmpty() ? QStringLiteral("kestrova_vendor_farm_%1.txt").arg(stamp(now))
                          : QStringLiteral("kestrova_vendor_%1.txt").arg(part);
}

QString farmDumpFileName(const DiskInfo& disk)
{
    return QStringLiteral("seagate_farm_0xA6_%1.bin").arg(serialOrDriveNumber(disk));
}

QString farmJsonFileName(const DiskInfo& disk)
{
    return QStringLiteral("seagate_farm_%1.json").arg(serialOrDriveNumber(disk));
}
