#pragma once

#include "disk/diskinfo.h"

#include <QString>

// The texts of the selected disk's detail labels (Information and Summary tabs). Every
// value the disk record does not hold shows "N/A" (or the row's own unknown word), so
// that nothing of the previously shown disk stays and nothing is made up.

struct DriveLabelTexts {
    QString model, serial, firmware, capacity, busType, mediaType, rotation, sectorSize, cache, transfer, powerOn,
        temperature, devicePath;
};
DriveLabelTexts driveLabelTexts(const DiskInfo& disk);

// "%1 B logical / %2 B physical" (physical = logical when not reported), with " (4Kn)"
// or " (512e)"; "N/A" when the logical size is not known.
QString sectorSizeText(const DiskInfo& disk);
// The drive cache from its size in 512-byte units: "%1 KB" below 1024 KB, else "%1 MB";
// "N/A" when not reported.
QString cacheSizeText(quint32 cacheSizeSectors);
// "SMART status: %1" with the status word of the disk.
QString smartStatusText(const DiskInfo& disk);

// The figures of the Summary tab: score S and performance P (both 0..100), the texts
// of the score label and the two gauges, and the grade words. A score of 0 gets the
// grade of the disk's health level. A disk whose health could not be read (score
// below 0) has neither figure: -1 (a gauge without fill), "—" and "Unknown".
struct SummaryFigures {
    int score = -1;
    int performance = -1;
    QString scoreText;            // "Score: %1 / 100"
    QString healthGaugeText;      // "%1%"
    QString performanceGaugeText; // "%1%"
    QString healthGrade;
    QString performanceGrade;
};
SummaryFigures summaryFigures(const DiskInfo& disk);

// The style sheet of the level label: a colour per health level, 16 px.
QString healthLevelStyleSheet(int level);

QString summaryTemperatureText(int celsius); // "Temperature: %1 °C" / "Temperature: N/A"
QString powerOnDurationText(int hours); // "%1 days %2 hours" / "N/A"
QString lifetimeWritesText(quint64 bytesWritten); // byte size / "N/A" for 0
QString powerCyclesText(int cycles); // the count / "N/A"
// "%1 - Kestrova" with the disk's name ("sda", or "Disk %1" without a device name),
// or "%1 %2%3 - Kestrova" with the name, the model and " [serial]".
QString diskWindowTitle(const DiskInfo& disk);
