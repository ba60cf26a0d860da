#pragma once

#include "disk/diskinfo.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What stamps a test report: the local time it is built at and the machine
// identifier (16 upper-case hexadecimal digits). An invalid time or an empty
// identifier is replaced by the current local time or this machine's identifier.
struct TestReportStamp {
    QDateTime generatedAt;
    QString machineId;
};

// The automatic-save settings: "test/autoSaveReportEnabled" and
// "test/autoSaveReportFolder" (empty = Documents/Kestrova/Reports in the home folder).
struct TestReportAutoSave {
    bool enabled = false;
    QString folder;
};

// The plain-text test report: installation, operating system and one line per
// disk; the trimmed extra section (e.g. the trigger of a scheduled run) is added
// when not blank. Lines are joined with "\n", none after the last.
QString buildTestReport(const QList<DiskInfo>& disks, const QString& extraSection, const TestReportStamp& stamp);

// Saves the test report as "kestrova_test_report_<yyyyMMdd_HHmmss>.txt" in the
// report folder, creating the folder when missing. True when written, and also
// when automatic saving is off (nothing written, savedPath untouched); false
// with the reason in error otherwise.
bool autoSaveTestReport(const TestReportAutoSave& settings, const QList<DiskInfo>& disks, const QString& extraSection,
                        const TestReportStamp& stamp, QString* savedPath = nullptr, QString* error = nullptr);
