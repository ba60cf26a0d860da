#pragma once

#include "disk/diskinfo.h"

#include <QDateTime>
#include <QString>

// The bare file names the save dialogs of the report and vendor exports offer.
// A serial is written by the drive and may hold anything: only the characters
// A-Z, a-z, 0-9, ".", "_" and "-" of it go into a name, so it can never name
// another folder or a hidden path; a serial with none of them counts as empty.

QString fileNamePart(const QString& text);

// "Kestrova_<serial>_<yyyyMMdd_HHmmss>.md" or ".pdf"; "drive" stands in for an empty serial.
QString healthReportFileName(const QString& serial, const QDateTime& now, bool pdf);
// "Kestrova_batch_<yyyyMMdd_HHmmss>.md" or ".pdf".
QString batchReportFileName(const QDateTime& now, bool pdf);
// "kestrova_vendor_<serial>.txt", or "kestrova_vendor_farm_<yyyyMMdd_HHmmss>.txt" without a serial.
QString vendorNotesFileName(const QString& serial, const QDateTime& now);
// "seagate_farm_0xA6_<serial>.bin" and "seagate_farm_<serial>.json"; the drive
// number stands in for an empty serial.
QString farmDumpFileName(const DiskInfo& disk);
QString farmJsonFileName(const DiskInfo& disk);
