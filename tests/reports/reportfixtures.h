/*
 * Builds drives, history and alerts as plain values in memory, and stands in for the clock, the
 * life estimator and the self-test reader that a report would otherwise ask. The builders return
 * fresh values, so a test may alter its copy freely. threeDriveSources fills a ScriptedSources
 * with answers keyed by device path, and sources() then hands out callbacks that read that object,
 * which must outlive them. The text built from these inputs goes to golden(), which returns what
 * to compare it with.
 */
#pragma once

#include "disk/badsectorscanresult.h"
#include "services/reports/batchreportentry.h"
#include "services/reports/reportsources.h"
#include "support/diskbuilder.h"
#include "support/filesizelimit.h"

#include <QDateTime>
#include <QFile>
#include <QHash>

// Drives, history and report sources for the health-report tests. The report
// time and every value read from a drive are fixed so the goldens stay stable.
namespace reporttest {

using testsupport::FileSizeLimit;

// Month and year are fixed, so at(13, 8, 5, 9) is 2026-03-13T08:05:09. The time is local, and the
// rows the tests expect carry no zone offset.
inline QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

// The status is stored as given and not worked out from the numbers: attribute 5 below is
// "Warning" although its current value 100 lies above its threshold 10.
inline SmartAttribute attribute(int id, const char* name, const char* type, int current, int worst, int threshold,
                                quint64 raw, const char* status)
{
    SmartAttribute a;
    a.id = id;
    a.name = QString::fromUtf8(name);
    a.type = QString::fromUtf8(type);
    a.current = current;
    a.worst = worst;
    a.threshold = threshold;
    a.raw = raw;
    a.status = QString::fromUtf8(status);
    return a;
}

using testsupport::DiskBuilder;

// A Seagate SATA hard disk with reallocated sectors and a running self-test.
inline DiskInfo sataHdd()
{
    // Temperature 0 counts as a reading, shown as "0 C" by reportTemperatureText; the value for a
    // missing temperature is -1.
    DiskInfo d = DiskBuilder(0).devicePath().model("ST4000DM004-2CV104").serial("ZFN0XK1A").firmware("0001")
                     .size(4000787030016ULL).bus(BusSata).media(MediaHdd).smart(true, true).temperature(0)
                     .powerOnHours(21873).score(62).level(HealthWarning)
                     .summary("Reallocated sectors: 24; Pending sectors: 2");
    // These counts, the raw values of attributes 5 and 197, the summary text and the second
    // history sample all say 24 and 2, so change them together.
    d.reallocatedSectors = 24;
    d.pendingSectors = 2;
    // The raw value of attribute 240 is 2^48 - 1, printed as 281474976710655, so narrowing it to
    // 32 bits would show. Thresholds of 0 print as "-", while the 1 of attribute 197 prints as a
    // number.
    d.attributes = {attribute(1, "Raw Read Error Rate", "Pre-fail", 117, 99, 6, 148237104, "OK"),
                    attribute(5, "Reallocated Sectors Count", "Pre-fail", 100, 100, 10, 24, "Warning"),
                    attribute(9, "Power-On Hours", "Old age", 76, 76, 0, 21873, "OK"),
                    attribute(197, "Current Pending Sector Count", "Old age", 100, 100, 1, 2, "Warning"),
                    attribute(240, "Head Flying Hours", "Old age", 100, 253, 0, 0xFFFFFFFFFFFFULL, "OK")};
    return d;
}

// An NVMe drive that reported neither wear, spare nor temperature.
inline DiskInfo nvmeWithGaps()
{
    // The gaps come from values left at the DiskBuilder defaults, so changing a default there can
    // change the expected reports.
    return DiskBuilder(1).devicePath().model("Samsung SSD 980 PRO 1TB").serial("S5GXNF0R123456").firmware("5B2QGXA7")
        .size(1000204886016ULL).bus(BusNvme).media(MediaSsd).smart(true, true).score(100).level(HealthExcellent)
        .summary("No critical SMART indicators detected.");
}

// A worn SATA SSD with an empty model.
inline DiskInfo wornSsdWithoutModel()
{
    // Score 0 is a valid, lowest score and must not be taken for the -1 that marks unread health.
    DiskInfo d = DiskBuilder(2).devicePath().model("").serial("2203E5F1A9C7").firmware("SBFK61W")
                     .size(512110190592ULL).bus(BusSata).media(MediaSsd).temperature(41).powerOnHours(30411)
                     .score(0).level(HealthCritical).summary("SSD life remaining: 8%");
    d.lifeRemainingPercent = 8;
    d.uncorrectableSectors = 3;
    d.predictFailure = true;
    return d;
}

// Oldest first. The first sample leaves pendingSectors at its default and the expected row shows 0
// for it; the second sample has the same score and counts as sataHdd.
inline QList<DiskSample> samples()
{
    DiskSample first;
    first.sampledAt = at(12, 8, 0);
    // The history table prints this -1 as it is, unlike the drive summary, which turns it into
    // N/A.
    first.temperatureC = -1;
    first.healthScore = 70;
    first.reallocatedSectors = 16;
    DiskSample second;
    second.sampledAt = at(13, 8, 5, 9);
    second.temperatureC = 38;
    second.healthScore = 62;
    second.reallocatedSectors = 24;
    second.pendingSectors = 2;
    return {first, second};
}

inline QList<AlertRecord> alerts()
{
    AlertRecord alert;
    alert.alertAt = at(13, 8, 5, 9);
    alert.alertType = QStringLiteral("reallocated_sectors");
    alert.severity = QStringLiteral("warning");
    // The angle brackets and quotes exercise escaping: HTML needs &lt; in the source, yet a reader
    // of the PDF must see <Disk 0>.
    alert.message = QStringLiteral("Reallocated sectors rose to 24 on <Disk 0> \"ST4000\"");
    return {alert};
}

inline QList<BenchmarkResult> benchmarks()
{
    BenchmarkResult full;
    full.testedAt = at(10, 21, 30);
    full.seqReadMBps = 191.234;
    full.seqWriteMBps = 1536;
    full.rand4kReadMBps = 0.71;
    full.rand4kWriteMBps = 0;
    // Rounded to "1235 IOPS" in Markdown, while the 0 below becomes "-".
    full.rand4kQd32ReadIops = 1234.6;
    full.rand4kQd32WriteIops = 0;
    return {full};
}

inline BadSectorScanResult scanWithIssues()
{
    BadSectorScanResult scan;
    scan.mode = BadSectorScanQuick;
    // At 512 bytes a sector this is 4000787030016 bytes, exactly the size of sataHdd.
    scan.sectorsChecked = 7814037168ULL;
    scan.readErrors = 1;
    scan.slowSectors = 2;
    scan.issues = {{123456789ULL, 512, QStringLiteral("Slow Block")}, {987654321ULL, 0, QStringLiteral("Read Error")}};
    scan.summary = QStringLiteral("Quick Scan finished: 1 read errors, 2 slow sectors.");
    return scan;
}

// Report sources answering per device path, recording every drive queried.
struct ScriptedSources {
    // Both maps are keyed by device path. A path without an entry gives a default-constructed
    // answer, not an error.
    QHash<QString, LifespanEstimate> estimates;
    QHash<QString, SelfTestStatus> selfTests;
    // Paths in call order with repeats kept, so a test can count the reads; life estimates are not
    // logged.
    QStringList selfTestQueries;
    QDateTime now = at(14, 9, 26, 53);

    // The callbacks capture this, so call it on the object in its final place and keep that object
    // alive. Later changes to the maps or to now still reach sources already handed out.
    DriveReportSources sources()
    {
        DriveReportSources s([this](const DiskInfo& disk) {
            selfTestQueries.append(disk.devicePath);
            return selfTests.value(disk.devicePath);
        });
        // The constructor takes just the self-test reader; the estimator and clock are replaced by
        // assignment, or the defaults would stay in use.
        s.estimateLifespan = [this](const DiskInfo& disk) { return estimates.value(disk.devicePath); };
        s.now = [this] { return now; };
        return s;
    }
};

inline LifespanEstimate estimate(const char* summary, const char* basis, const char* risk)
{
    LifespanEstimate e;
    e.summary = QString::fromUtf8(summary);
    e.basis = QString::fromUtf8(basis);
    e.riskLabel = QString::fromUtf8(risk);
    return e;
}

// The flags are not checked against one another. A running test shows its percentage, a completed
// and passed one shows [Passed], and with all three false the text stands alone.
inline SelfTestStatus selfTest(bool inProgress, bool completed, bool passed, int percent, const char* text)
{
    SelfTestStatus s;
    s.inProgress = inProgress;
    s.completed = completed;
    s.passed = passed;
    s.percentComplete = percent;
    s.text = QString::fromUtf8(text);
    return s;
}

// The three drives above with their estimates and self-test states.
inline ScriptedSources threeDriveSources()
{
    ScriptedSources s;
    // The builders are called again just for their device paths. These must differ, since a second
    // insert under the same key would replace the first answer.
    s.estimates.insert(sataHdd().devicePath,
                       estimate("About 14 months", "Reallocated and pending sectors | SMART 5/197", "High"));
    s.estimates.insert(nvmeWithGaps().devicePath, estimate("More than 5 years", "NVMe wear unknown", "Low"));
    // The line break here and the pipe in the first estimate would split a Markdown table row if
    // written unescaped.
    s.estimates.insert(wornSsdWithoutModel().devicePath, estimate("About 2 months", "SSD wear: 8%\nPredict failure", "Critical"));
    s.selfTests.insert(sataHdd().devicePath, selfTest(true, false, false, 40, "Self-test in progress"));
    s.selfTests.insert(nvmeWithGaps().devicePath, selfTest(false, true, false, 0, "Completed with errors"));
    s.selfTests.insert(wornSsdWithoutModel().devicePath,
                       selfTest(false, false, false, 0, "Failed to open device. Run as root."));
    return s;
}

// The order is part of the expected output: the PDF test looks for PhysicalDrive2 under "Drive 3".
inline QList<BatchReportEntry> threeDriveBatch()
{
    BatchReportEntry hdd{sataHdd(), samples(), alerts(), benchmarks()};
    BatchReportEntry nvme{nvmeWithGaps(), {}, {}, {}};
    // One sample, the older one without a temperature, and two identical alerts, so this entry
    // differs from both the full and the empty one.
    BatchReportEntry ssd{wornSsdWithoutModel(), samples().mid(0, 1), alerts() + alerts(), {}};
    return {hdd, nvme, ssd};
}

// The macro must expand to a string literal, because it is joined to "/reports/" at compile time.
inline QString goldenPath(const QString& name)
{
    return QStringLiteral(KESTROVA_TEST_FIXTURES "/reports/") + name;
}

// The golden text of a fixture file; with KESTROVA_UPDATE_GOLDENS=1 the file is
// rewritten from the actual text instead (review the diff before committing).
inline QString golden(const QString& name, const QString& actual)
{
    QFile file(goldenPath(name));
    // An unset or non-numeric variable reads as 0, so the golden files are left alone unless the
    // value is exactly 1.
    if (qEnvironmentVariableIntValue("KESTROVA_UPDATE_GOLDENS") == 1) {
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(actual.toUtf8());
        // Returning the actual text makes the caller's comparison pass, so a run in update mode
        // checks nothing.
        return actual;
    }
    // A missing file comes back as a message in place of the text, so the caller's comparison
    // fails and shows the path. The file is opened without text mode, so line endings count in the
    // comparison.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing golden file ") + file.fileName();
    return QString::fromUtf8(file.readAll());
}

} // namespace reporttest
