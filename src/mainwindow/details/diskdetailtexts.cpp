/*
 * Turns a DiskInfo record into the finished, translated strings of the detail labels, the gauges
 * and the window title. Each function works only from its arguments and keeps nothing between
 * calls, so the texts can be built again at will, for instance after a language change. The small
 * helpers choose the word for a missing value, and driveLabelTexts and summaryFigures gather the
 * results into one struct each. What counts as missing differs by field: an empty string, a
 * negative number, or zero where zero cannot be a reading.
 */
#include "mainwindow/details/diskdetailtexts.h"

#include "disk/displaynames.h"
#include "disk/localizedstrings.h"

#include <QCoreApplication>

namespace {
// The main window's translation context for the texts built here.
class KestrovaText {
    // Supplies a static tr() that looks texts up under the context "Kestrova"; with another name
    // here the lookups would miss the translations filed under that context.
    Q_DECLARE_TR_FUNCTIONS(Kestrova)
};
} // namespace

namespace {

QString orNotAvailable(const QString& text)
{
    return text.isEmpty() ? KestrovaText::tr("N/A") : text;
}

// A reported speed wins over the media type, so the type only picks the wording when rotationRpm
// is below 1.
QString rotationText(const DiskInfo& disk)
{
    if (disk.rotationRpm >= 1)
        return QStringLiteral("%1 RPM").arg(disk.rotationRpm);
    if (disk.mediaType == MediaHdd)
        return KestrovaText::tr("Rotational (RPM unknown)");
    if (disk.mediaType == MediaSsd)
        return KestrovaText::tr("N/A (SSD)");
    return KestrovaText::tr("N/A");
}

// Joins mode and controller with a middle dot only when both are there; with one missing the other
// stands alone, and with neither the result is "N/A".
QString transferText(const DiskInfo& disk)
{
    if (disk.controllerVendor.isEmpty())
        return orNotAvailable(disk.transferMode);
    if (disk.transferMode.isEmpty())
        return disk.controllerVendor;
    return disk.transferMode + QStringLiteral(" \u00B7 ") + disk.controllerVendor;
}

// The grade steps shared by the health and the performance figure.
QString gradeText(int value, int rawValue, int level)
{
    // Tested from the top down, so each step only needs its lower bound: 90 is "Excellent", 89 is
    // "Good", 69 is "Warning".
    if (value >= 90)
        return KestrovaText::tr("Excellent");
    if (value >= 70)
        return KestrovaText::tr("Good");
    if (value >= 40)
        return KestrovaText::tr("Warning");
    // rawValue is the figure before it was raised to 0. A performance of 10 - 5 - 8 = -3 arrives
    // as value 0 and rawValue -3, and so takes the level's word just as a plain 0 does.
    if (rawValue > 0)
        return KestrovaText::tr("Critical");
    // 0 is a real score (a disk at its end): the grade is its level's, not "Unknown".
    return LocalizedStrings::healthLevelText(level);
}

} // namespace

QString sectorSizeText(const DiskInfo& disk)
{
    const quint32 logical = disk.logicalSectorSize;
    if (logical < 1)
        return KestrovaText::tr("N/A");
    // A missing physical size is taken as equal to the logical one, so 512 with 0 gives "512 B
    // logical / 512 B physical" and no suffix.
    const quint32 physical = disk.physicalSectorSize < 1 ? logical : disk.physicalSectorSize;
    QString text = KestrovaText::tr("%1 B logical / %2 B physical").arg(logical).arg(physical);
    if (logical == 4096 && physical == 4096)
        text += QStringLiteral(" (4Kn)");
    else if (logical == 512 && physical == 4096)
        text += QStringLiteral(" (512e)");
    return text;
}

QString cacheSizeText(quint32 cacheSizeSectors)
{
    // Widened to 64 bits before multiplying, as 8388608 sectors times 512 would already overflow
    // 32 bits. 131072 sectors give 65536 KB, shown as "64 MB"; a single sector rounds down to 0 KB
    // and shows "N/A".
    const quint64 kilobytes = quint64(cacheSizeSectors) * 512 / 1024;
    if (kilobytes < 1)
        return KestrovaText::tr("N/A");
    if (kilobytes < 1024)
        return KestrovaText::tr("%1 KB").arg(kilobytes);
    // Whole megabytes only, rounded down: 1536 KB shows as "1 MB".
    return KestrovaText::tr("%1 MB").arg(kilobytes / 1024);
}

DriveLabelTexts driveLabelTexts(const DiskInfo& disk)
{
    DriveLabelTexts texts;
    texts.model = disk.model.isEmpty() ? KestrovaText::tr("Unknown") : disk.model;
    texts.serial = orNotAvailable(disk.serial);
    texts.firmware = orNotAvailable(disk.firmware);
    texts.capacity = formatBytes(disk.sizeBytes);
    texts.busType = LocalizedStrings::busTypeText(disk.busType);
    texts.mediaType = LocalizedStrings::mediaTypeText(disk.mediaType);
    texts.rotation = rotationText(disk);
    texts.sectorSize = sectorSizeText(disk);
    texts.cache = cacheSizeText(disk.cacheSizeSectors);
    texts.transfer = transferText(disk);
    // Only a negative count means unknown; 0 hours is a reading and is shown.
    texts.powerOn
        = disk.powerOnHours < 0 ? KestrovaText::tr("N/A") : KestrovaText::tr("%1 hours").arg(disk.powerOnHours);
    texts.temperature = isValidTemperature(disk.temperatureC) ? KestrovaText::tr("%1 C").arg(disk.temperatureC)
                                                              : KestrovaText::tr("N/A");
    texts.devicePath = orNotAvailable(deviceDisplayPath(disk));
    return texts;
}

// For an NVMe disk the status depends on whether any attributes were read, and the SMART flags are
// not looked at. The failure notice is added after either kind of status.
QString smartStatusText(const DiskInfo& disk)
{
    QString word;
    if (disk.busType == BusNvme)
        word = disk.attributes.isEmpty() ? KestrovaText::tr("NVMe drive (health log unavailable)")
                                         : KestrovaText::tr("NVMe health log parsed");
    else if (disk.smartSupported)
        word = disk.smartEnabled ? KestrovaText::tr("SMART supported and enabled")
                                 : KestrovaText::tr("SMART supported but disabled");
    else
        word = KestrovaText::tr("SMART not supported or unavailable");
    if (disk.predictFailure)
        word += KestrovaText::tr(" | SMART status predicts failure");
    return KestrovaText::tr("SMART status: %1").arg(word);
}

SummaryFigures summaryFigures(const DiskInfo& disk)
{
    // score and performance keep their default of -1 here, and the grade is the unknown level's
    // word whatever healthLevel holds.
    if (disk.healthScore < 0) { // nothing was read: no number, no bar
        const QString unknown = QStringLiteral("\u2014");
        SummaryFigures figures;
        figures.scoreText = KestrovaText::tr("Score: %1").arg(unknown);
        figures.healthGaugeText = unknown;
        figures.performanceGaugeText = unknown;
        figures.healthGrade = LocalizedStrings::healthLevelText(HealthUnknown);
        figures.performanceGrade = figures.healthGrade;
        return figures;
    }
    // The score is not negative from here on, so s and score are equal; s is passed on as the raw
    // value gradeText asks for.
    const int s = qMin(disk.healthScore, 100);
    const int score = qMax(s, 0);
    int p = score;
    // The deductions are flat, however many sectors are counted, and a count of 0 or below costs
    // nothing. A score of 95 with both kinds present gives 95 - 5 - 8 = 82: health "Excellent",
    // performance "Good".
    if (disk.reallocatedSectors > 0)
        p -= 5;
    if (disk.pendingSectors > 0)
        p -= 8;
    p = qMin(p, 100);
    SummaryFigures figures;
    figures.score = score;
    figures.performance = qMax(p, 0);
    figures.scoreText = KestrovaText::tr("Score: %1 / 100").arg(score);
    figures.healthGaugeText = QStringLiteral("%1%").arg(score);
    figures.performanceGaugeText = QStringLiteral("%1%").arg(figures.performance);
    // Both grades fall back on the same health level, so a performance that drops to 0 shows the
    // disk's level word even when the score itself is higher.
    figures.healthGrade = gradeText(score, s, disk.healthLevel);
    figures.performanceGrade = gradeText(figures.performance, p, disk.healthLevel);
    return figures;
}

// Every case repeats the font size because the returned sheet is complete in itself; an unlisted
// level gets the size alone and sets no colour.
QString healthLevelStyleSheet(int level)
{
    switch (level) {
    case 0:
        return QStringLiteral("font-size: 16px; color: #1b8a3e;");
    case 1:
        return QStringLiteral("font-size: 16px; color: #2d7dd2;");
    case 2:
        return QStringLiteral("font-size: 16px; color: #d97706;");
    case 3:
        return QStringLiteral("font-size: 16px; color: #dc2626;");
    default:
        return QStringLiteral("font-size: 16px;");
    }
}

QString summaryTemperatureText(int celsius)
{
    return isValidTemperature(celsius) ? KestrovaText::tr("Temperature: %1 °C").arg(celsius)
                                       : KestrovaText::tr("Temperature: N/A");
}

// 50 hours become "2 days 2 hours"; the remainder is always 0 to 23.
QString powerOnDurationText(int hours)
{
    if (hours < 0)
        return KestrovaText::tr("N/A");
    return KestrovaText::tr("%1 days %2 hours").arg(hours / 24).arg(hours % 24);
}

// Zero stands for "not reported" here, unlike in powerCyclesText, where 0 is a count and only
// negative values are unknown.
QString lifetimeWritesText(quint64 bytesWritten)
{
    return bytesWritten == 0 ? KestrovaText::tr("N/A") : formatBytes(bytesWritten);
}

QString powerCyclesText(int cycles)
{
    return cycles < 0 ? KestrovaText::tr("N/A") : QString::number(cycles);
}

// The serial appears only together with a model; without a model the title is the disk's name
// alone.
QString diskWindowTitle(const DiskInfo& disk)
{
    const QString name = LocalizedStrings::diskName(disk);
    if (disk.model.isEmpty())
        return KestrovaText::tr("%1 - Kestrova").arg(name);
    // The leading blank belongs to the serial part, so a disk without a serial leaves no double
    // blank before the dash.
    const QString serial = disk.serial.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(disk.serial);
    // The three texts go in with one arg() call, which replaces all places in a single pass;
    // chained calls would also replace a "%3" that happened to stand in a model name.
    return KestrovaText::tr("%1 %2%3 - Kestrova").arg(name, disk.model, serial);
}
