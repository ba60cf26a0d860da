/*
 * Checks the texts, figures and chart data shown for a disk by passing hand-made records to free
 * functions and comparing the results with exact strings and numbers. Many slots start from a
 * DiskInfo made by DiskBuilder, change a few fields and read the returned struct of texts; the
 * chart and log slots pass attributes, alerts and stored samples instead. A recurring rule is that
 * a value the record lacks, given as zero, -1 or an empty field, comes out as N/A, a dash or an
 * omitted part. Row colours are compared as slot numbers. The info tree is read once in its
 * Chinese source texts and once through the English translation.
 */
#include "mainwindow/details/diskdetailtexts.h"
#include "mainwindow/details/infotreerows.h"
#include "mainwindow/details/monitorlog.h"
#include "mainwindow/details/smartchart.h"
#include "mainwindow/details/smartviewdata.h"
#include "support/diskbuilder.h"
#include "support/testregistry.h"
#include "views/chartsampling.h"
#include "views/chartsupport.h"

#include <QDateTimeAxis>
#include <QRegularExpression>
#include <QValueAxis>
#include <QTranslator>

using testsupport::DiskBuilder;

namespace {

// Finds a row's value by group title and row label and returns the first match, so when the groups
// of two disks share one list, the earlier disk's row wins. A miss returns a marker text that
// differs from N/A, which keeps an absent row from passing as an unreported value. The slot is
// written only on a match and otherwise keeps its old number, so compare the value before the
// slot.
QString valueOf(const QList<InfoTreeGroup>& groups, const QString& group, const QString& label, int* slot = nullptr)
{
    for (const InfoTreeGroup& g : groups) {
        if (g.title != group)
            continue;
        for (const InfoTreeRow& row : g.rows) {
            if (row.label == label) {
                if (slot)
                    *slot = row.colourSlot;
                return row.value;
            }
        }
    }
    return QStringLiteral("<missing>");
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table for the
// slot without that ending, which then runs once per row. A failed QCOMPARE or QVERIFY returns
// from the slot at once, so the checks after it do not run.
class DetailTextsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void driveLabels()
    {
        // No model, serial, firmware or cache is set here, so the record shows which fallback each
        // field has: Unknown for the model, N/A for the other three.
        DiskInfo disk = DiskBuilder(2).bus(BusNvme).media(MediaSsd).temperature(38).powerOnHours(1234);
        disk.devicePath = "\\\\.\\PhysicalDrive2";
        disk.transferMode = "NVMe (PCIe)";
        disk.controllerVendor = "Samsung";
        const DriveLabelTexts t = driveLabelTexts(disk);
        QCOMPARE(t.model, QStringLiteral("Unknown"));
        QCOMPARE(t.serial, QStringLiteral("N/A"));
        QCOMPARE(t.firmware, QStringLiteral("N/A"));
        QCOMPARE(t.busType, QStringLiteral("NVMe"));
        QCOMPARE(t.mediaType, QStringLiteral("SSD"));
        // An SSD has no rotation, and the text says so, which keeps it apart from the plain N/A
        // expected further down for a disk whose media type is not set.
        QCOMPARE(t.rotation, QStringLiteral("N/A (SSD)"));
        QCOMPARE(t.cache, QStringLiteral("N/A"));
        // The transfer mode and the controller vendor are joined by a middle dot. With only the
        // vendor, as for the hard disk below, the dot has to go too, and with neither the text is
        // N/A.
        QCOMPARE(t.transfer, QStringLiteral("NVMe (PCIe) \u00B7 Samsung"));
        QCOMPARE(t.powerOn, QStringLiteral("1234 hours"));
        QCOMPARE(t.temperature, QStringLiteral("38 C"));
        QCOMPARE(t.devicePath, QStringLiteral("\\\\.\\PhysicalDrive2"));

        DiskInfo hdd = DiskBuilder(0).model("ST4000DM004").media(MediaHdd);
        // A rotation of -1 on a hard disk means it spins at an unreported speed. The label says
        // that in words, while the info tree shows N/A for the same value (see infoTree).
        hdd.rotationRpm = -1;
        hdd.controllerVendor = "Intel";
        const DriveLabelTexts h = driveLabelTexts(hdd);
        QCOMPARE(h.rotation, QStringLiteral("Rotational (RPM unknown)"));
        QCOMPARE(h.transfer, QStringLiteral("Intel"));
        QCOMPARE(h.powerOn, QStringLiteral("N/A"));
        QCOMPARE(h.temperature, QStringLiteral("N/A"));
        QCOMPARE(h.busType, QStringLiteral("Unknown"));
        hdd.rotationRpm = 5400;
        QCOMPARE(driveLabelTexts(hdd).rotation, QStringLiteral("5400 RPM"));
        QCOMPARE(driveLabelTexts(DiskBuilder(1)).rotation, QStringLiteral("N/A"));
        QCOMPARE(driveLabelTexts(DiskBuilder(1)).transfer, QStringLiteral("N/A"));
    }

    // Covers the pairs of logical and physical size that decide the suffix: 512 on 4096 is 512e,
    // 4096 on 4096 is 4Kn, and 512 on 512 has none. A physical size of 0 falls back to the logical
    // one, but a logical size of 0 gives N/A even when the physical size is known.
    void sectorSizeAndCache_data()
    {
        QTest::addColumn<int>("logical");
        QTest::addColumn<int>("physical");
        QTest::addColumn<QString>("expected");
        QTest::newRow("512e") << 512 << 4096 << "512 B logical / 4096 B physical (512e)";
        QTest::newRow("4Kn") << 4096 << 4096 << "4096 B logical / 4096 B physical (4Kn)";
        QTest::newRow("512n") << 512 << 512 << "512 B logical / 512 B physical";
        QTest::newRow("no physical size") << 512 << 0 << "512 B logical / 512 B physical";
        // Not reported: never the previously shown disk's size.
        QTest::newRow("no logical size") << 0 << 4096 << "N/A";
    }

    void sectorSizeAndCache()
    {
        QFETCH(int, logical);
        QFETCH(int, physical);
        QFETCH(QString, expected);
        DiskInfo disk;
        disk.logicalSectorSize = quint32(logical);
        disk.physicalSectorSize = quint32(physical);
        QCOMPARE(sectorSizeText(disk), expected);
        // The label struct has to carry the same text as the direct call, so the two cannot drift
        // apart.
        QCOMPARE(driveLabelTexts(disk).sectorSize, expected);
    }

    void cacheInItsRealUnit()
    {
        // The record counts 512-byte units.
        QCOMPARE(cacheSizeText(0), QStringLiteral("N/A"));
        // 1024 units of 512 bytes are 524288 bytes, or 512 KB. The unit changes at 1 MB: 2046
        // units are still 1023 KB, and 2048 units are 1 MB.
        QCOMPARE(cacheSizeText(1024), QStringLiteral("512 KB"));
        QCOMPARE(cacheSizeText(2046), QStringLiteral("1023 KB"));
        QCOMPARE(cacheSizeText(2048), QStringLiteral("1 MB"));
        QCOMPARE(cacheSizeText(16384), QStringLiteral("8 MB"));
        // 65534 units are 32767 KB, just under 32 MB. The expected 31 shows that the division
        // truncates and does not round up.
        QCOMPARE(cacheSizeText(65534), QStringLiteral("31 MB"));
    }

    void smartStatus_data()
    {
        QTest::addColumn<int>("bus");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("attributes");
        QTest::addColumn<bool>("predict");
        QTest::addColumn<QString>("expected");
        // On bus 2 the supported and enabled flags do not decide the text; the presence of
        // attribute rows does. This row has both flags off and still counts as parsed, while the
        // next has both on but no rows and is reported as unavailable.
        QTest::newRow("NVMe with health rows")
            << 2 << false << false << true << false << "SMART status: NVMe health log parsed";
        QTest::newRow("NVMe without") << 2 << true << true << false << false
                                      << "SMART status: NVMe drive (health log unavailable)";
        QTest::newRow("enabled") << 1 << true << true << true << false << "SMART status: SMART supported and enabled";
        QTest::newRow("disabled") << 1 << true << false << false << false
                                  << "SMART status: SMART supported but disabled";
        QTest::newRow("none") << 3 << false << false << false << false
                              << "SMART status: SMART not supported or unavailable";
        // A predicted failure is appended after a bar and does not replace the support text, so
        // both facts stay visible.
        QTest::newRow("predicted failure") << 1 << true << true << true << true
                                           << "SMART status: SMART supported and enabled | SMART status predicts failure";
    }

    void smartStatus()
    {
        QFETCH(int, bus);
        QFETCH(bool, supported);
        QFETCH(bool, enabled);
        QFETCH(bool, attributes);
        QFETCH(bool, predict);
        QFETCH(QString, expected);
        DiskInfo disk = DiskBuilder(0).bus(bus).smart(supported, enabled);
        disk.predictFailure = predict;
        // One default attribute is enough, because the expected text depends on whether the list
        // has rows and not on what they hold.
        if (attributes)
            disk.attributes << SmartAttribute{};
        QCOMPARE(smartStatusText(disk), expected);
    }

    // Covers the score, the grades and the performance figure derived from the score. In these
    // rows, reallocated sectors take 5 points and pending sectors 8, whatever their count: 35 with
    // 1 reallocated and 2 pending gives 35 - 5 - 8 = 22, and 90 with 1 reallocated gives 85. A
    // result below zero is held at 0, and a score above 100 is shown as 100.
    void summary_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("reallocated");
        QTest::addColumn<int>("pending");
        QTest::addColumn<int>("shownScore");
        QTest::addColumn<QString>("healthGrade");
        QTest::addColumn<int>("performance");
        QTest::addColumn<QString>("performanceGrade");
        QTest::newRow("120 shows as 100") << 120 << 0 << 0 << 0 << 100 << "Excellent" << 100 << "Excellent";
        QTest::newRow("35, 2 pending, 1 reallocated") << 35 << 3 << 1 << 2 << 35 << "Critical" << 22 << "Critical";
        // Both figures are graded on their own: 90 is still Excellent, while the 85 left after the
        // deduction is only Good.
        QTest::newRow("70 and 90 steps") << 90 << 0 << 1 << 0 << 90 << "Excellent" << 85 << "Good";
        // 45 - 8 = 37 crosses a grade boundary, so the same disk reads Warning for health and
        // Critical for performance.
        QTest::newRow("40 step") << 45 << 2 << 0 << 1 << 45 << "Warning" << 37 << "Critical";
        // Score 0 is a disk at its end: the level's grade, not "Unknown".
        QTest::newRow("score 0, critical level") << 0 << 3 << 0 << 0 << 0 << "Critical" << 0 << "Critical";
        // The same score of 0 as in the row above, but with level -1 the grade becomes Unknown. At
        // score 0 the level therefore decides, while the figure stays 0 and is not turned into a
        // dash.
        QTest::newRow("level unknown, score 0") << 0 << -1 << 0 << 0 << 0 << "Unknown" << 0 << "Unknown";
        // Nothing was read: no figure (a gauge without fill), whatever the sector counts say.
        QTest::newRow("no health data") << -1 << -1 << 1 << 1 << -1 << "Unknown" << -1 << "Unknown";
        QTest::newRow("5 less 13 is below 0") << 5 << 3 << 1 << 1 << 5 << "Critical" << 0 << "Critical";
    }

    void summary()
    {
        QFETCH(int, score);
        QFETCH(int, level);
        QFETCH(int, reallocated);
        QFETCH(int, pending);
        QFETCH(int, shownScore);
        QFETCH(QString, healthGrade);
        QFETCH(int, performance);
        QFETCH(QString, performanceGrade);
        DiskInfo disk = DiskBuilder(0).score(score).level(level);
        // The counts go through int columns and are cast here, so a table row must not hold a
        // negative count: it would wrap to a huge unsigned number.
        disk.reallocatedSectors = quint64(reallocated);
        disk.pendingSectors = quint64(pending);
        const SummaryFigures f = summaryFigures(disk);
        QCOMPARE(f.score, shownScore);
        QCOMPARE(f.healthGrade, healthGrade);
        QCOMPARE(f.performance, performance);
        QCOMPARE(f.performanceGrade, performanceGrade);
        // The texts show the figures, or a dash where there is none.
        const QString health = shownScore < 0 ? QStringLiteral("\u2014") : QStringLiteral("%1%").arg(shownScore);
        const QString perf = performance < 0 ? QStringLiteral("\u2014") : QStringLiteral("%1%").arg(performance);
        QCOMPARE(f.healthGaugeText, health);
        QCOMPARE(f.performanceGaugeText, perf);
        QCOMPARE(f.scoreText, shownScore < 0 ? QStringLiteral("Score: \u2014")
                                             : QStringLiteral("Score: %1 / 100").arg(shownScore));
    }

    void summaryLines()
    {
        QCOMPARE(healthLevelStyleSheet(0), QStringLiteral("font-size: 16px; color: #1b8a3e;"));
        QCOMPARE(healthLevelStyleSheet(1), QStringLiteral("font-size: 16px; color: #2d7dd2;"));
        QCOMPARE(healthLevelStyleSheet(2), QStringLiteral("font-size: 16px; color: #d97706;"));
        QCOMPARE(healthLevelStyleSheet(3), QStringLiteral("font-size: 16px; color: #dc2626;"));
        // A level outside 0 to 3 keeps the font size but gets no colour rule.
        QCOMPARE(healthLevelStyleSheet(7), QStringLiteral("font-size: 16px;"));
        QCOMPARE(summaryTemperatureText(41), QStringLiteral("Temperature: 41 °C"));
        QCOMPARE(summaryTemperatureText(-1), QStringLiteral("Temperature: N/A"));
        // 49 hours are two full days of 24 and 1 hour over. The words stay plural even for 1.
        QCOMPARE(powerOnDurationText(49), QStringLiteral("2 days 1 hours"));
        QCOMPARE(powerOnDurationText(-1), QStringLiteral("N/A"));
        QCOMPARE(lifetimeWritesText(0), QStringLiteral("N/A"));
        // 1536 shifted left by 30 is 1536 x 2^30 bytes, which is 1.5 x 2^40, so TB is counted in
        // powers of 1024 here. Zero counts as not reported and gives N/A above.
        QCOMPARE(lifetimeWritesText(1536ULL << 30), QStringLiteral("1.50 TB"));
        QCOMPARE(powerCyclesText(-1), QStringLiteral("N/A"));
        QCOMPARE(powerCyclesText(812), QStringLiteral("812"));
        // Model and serial are optional parts of the title: without them it is just the disk's
        // name, and the brackets appear only together with a serial.
        QCOMPARE(diskWindowTitle(DiskBuilder(2)), QStringLiteral("Disk 2 - Kestrova"));
        QCOMPARE(diskWindowTitle(DiskBuilder(0).model("WDC WD40").serial("WD-1")),
                 QStringLiteral("Disk 0 WDC WD40 [WD-1] - Kestrova"));
        QCOMPARE(diskWindowTitle(DiskBuilder(1).model("Samsung 990")), QStringLiteral("Disk 1 Samsung 990 - Kestrova"));
        // With a device file the title names the disk as Linux does.
        QCOMPARE(diskWindowTitle(DiskBuilder(1).deviceNode("/dev/nvme0n1").model("Samsung 990")),
                 QStringLiteral("nvme0n1 Samsung 990 - Kestrova"));
        QCOMPARE(diskWindowTitle(DiskBuilder(2).deviceNode("/dev/sdc")), QStringLiteral("sdc - Kestrova"));
    }

    void smartRows()
    {
        SmartAttribute a{5, "Reallocated Sectors Count", 100, 98, 36, "Pre-fail", 12, "OK"};
        // The second argument is added to the raw value before it is shown: 12 with -5 gives 7.
        // The status OK is displayed as Good, in slot 11.
        SmartRowTexts row = smartRowTexts(a, -5);
        QCOMPARE(row.id, QStringLiteral("5"));
        QCOMPARE(row.threshold, QStringLiteral("36"));
        QCOMPARE(row.current, QStringLiteral("100"));
        QCOMPARE(row.worst, QStringLiteral("98"));
        QCOMPARE(row.status, QStringLiteral("Good"));
        QCOMPARE(row.statusSlot, 11);
        QCOMPARE(row.raw, QStringLiteral("7"));
        a.raw = 2;
        // 2 with -5 has to give -3. Unsigned arithmetic would wrap and show a number of twenty
        // digits.
        QCOMPARE(smartRowTexts(a, -5).raw, QStringLiteral("-3")); // signed
        // A threshold of 0 means there is none, so the cell shows a dash and not a zero. An empty
        // status reads as Good, just as OK does.
        a.threshold = 0;
        a.status = "";
        QCOMPARE(smartRowTexts(a, 0).threshold, QStringLiteral("-"));
        QCOMPARE(smartRowTexts(a, 0).status, QStringLiteral("Good"));
        a.status = "Critical";
        QCOMPARE(smartRowTexts(a, 0).statusSlot, 13);
        a.status = "Warning";
        QCOMPARE(smartRowTexts(a, 0).statusSlot, 12);
        // A status without a case of its own is passed through unchanged and gets the neutral slot
        // 9.
        a.status = "Degraded";
        QCOMPARE(smartRowTexts(a, 0).status, QStringLiteral("Degraded"));
        QCOMPARE(smartRowTexts(a, 0).statusSlot, 9);
        a.raw = 0xFFFFFFFFFFFFULL; // a 48-bit raw value stays positive
        QCOMPARE(smartRowTexts(a, 0).raw, QStringLiteral("281474976710655"));
    }

    void attributeChart()
    {
        const SmartAttribute a{1, "Raw_Read_Error_Rate", 110, 99, 6, "Pre-fail", 0, "OK"};
        const QDateTime now(QDate(2026, 3, 2), QTime(12, 0));
        // Without history the chart still has to draw something: the attribute's present value 110
        // becomes a flat line of two points, from a day before now up to now. The time is passed
        // in, so the expected range does not depend on the clock.
        AttributeChartData waiting = attributeChartData(a, {}, now);
        QCOMPARE(waiting.title, QStringLiteral("Raw Read Error Rate — 等待采样…（首次扫描后开始记录趋势）"));
        QCOMPARE(waiting.from, now.addDays(-1));
        QCOMPARE(waiting.to, now);
        QCOMPARE(
            waiting.current,
            QList<QPointF>({{qreal(now.addDays(-1).toMSecsSinceEpoch()), 110}, {qreal(now.toMSecsSinceEpoch()), 110}}));
        QCOMPARE(waiting.threshold.size(), 2);
        // The top of the value axis leaves room above the line, here 120 for a highest value of
        // 110. The last check in this slot has values up to 253 and a top of 255.
        QCOMPARE(waiting.valueMax, 120);

        QList<SmartAttrSample> history;
        for (int i = 0; i < 3; ++i)
            history << SmartAttrSample{now.addSecs(-600 * (3 - i)), 1, "Raw_Read_Error_Rate", 100 + i, 95, 0};
        const AttributeChartData chart = attributeChartData(a, history, now);
        QCOMPARE(chart.title, QStringLiteral("Raw Read Error Rate — 近 3 个采样点"));
        // With history the range follows the samples and not the clock: an hour before 11:30 and
        // an hour after 11:50, so 10:30 to 12:50.
        QCOMPARE(chart.from, history.first().sampledAt.addSecs(-3600));
        QCOMPARE(chart.to, history.last().sampledAt.addSecs(3600));
        // The line ends at the stored 102, not at the attribute's present value of 110, which
        // serves only while there is no history.
        QCOMPARE(chart.current.last(), QPointF(qreal(history.last().sampledAt.toMSecsSinceEpoch()), 102));
        QCOMPARE(chart.worst.size(), 3);
        QCOMPARE(chart.threshold.first().y(), 6.0);

        const SmartAttribute noThreshold{9001, "Critical Warning", 100, 100, 0, "", 0, "OK"};
        // A threshold of 0 gives no points at all, so no line is drawn along the bottom of the
        // chart.
        QVERIFY(attributeChartData(noThreshold, {}, now).threshold.isEmpty());
        const SmartAttribute high{3, "Spin_Up_Time", 250, 253, 21, "Pre-fail", 0, "OK"};
        QCOMPARE(attributeChartData(high, {}, now).valueMax, 255);
    }

    // The first scan stored one sample: one point per line at its values, an hour
    // of room on either side, painted as a dot of the line's colour.
    void attributeChartWithOneSample()
    {
        const SmartAttribute a{1, "Raw_Read_Error_Rate", 110, 99, 6, "Pre-fail", 0, "OK"};
        const QDateTime now(QDate(2026, 3, 2), QTime(12, 0));
        const QDateTime sampled = now.addSecs(-300);
        // The sample's 108 and 97 differ on purpose from the attribute's 110 and 99, so the points
        // below can only come from the sample. The threshold is not part of what is varied here;
        // its 6 is the attribute's.
        const AttributeChartData data =
            attributeChartData(a, {SmartAttrSample{sampled, 1, "Raw_Read_Error_Rate", 108, 97, 0}}, now);
        QCOMPARE(data.title, QStringLiteral("Raw Read Error Rate — 首个采样点"));
        const qreal x = qreal(sampled.toMSecsSinceEpoch());
        QCOMPARE(data.current, QList<QPointF>{QPointF(x, 108)});
        QCOMPARE(data.worst, QList<QPointF>{QPointF(x, 97)});
        QCOMPARE(data.threshold, QList<QPointF>{QPointF(x, 6)});
        QCOMPARE(data.from, sampled.addSecs(-3600));
        QCOMPARE(data.to, sampled.addSecs(3600));

        // The window's chart: a value axis and a date-time axis that stay.
        auto* chart = new QChart;
        // addAxis gives the chart ownership of the axis, so neither axis is deleted here.
        chart->addAxis(new QValueAxis, Qt::AlignLeft);
        chart->addAxis(new QDateTimeAxis, Qt::AlignBottom);
        std::unique_ptr<QChartView> view(makeThemedChartView(chart, 0));
        showAttributeChart(chart, data);
        QCOMPARE(chart->title(), data.title);
        QCOMPARE(chart->series().size(), 3);
        // A line series with a single point has no segment to draw, so the data alone cannot prove
        // that the sample is visible. The helper checks the view at a fixed size and returns an
        // empty text when it finds no fault.
        const QString fault = testsupport::lonePointFault(*view, QSize(600, 320));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void monitorLog()
    {
        const QDateTime t0(QDate(2026, 3, 1), QTime(0, 0));
        QList<AlertRecord> alerts;
        QList<DiskSample> samples;
        // Alerts fall on even seconds and samples on odd ones, so the sorted log has to alternate
        // between the two lists. Together they make 400 entries with distinct times, and only the
        // newest sample lacks a temperature.
        for (int i = 0; i < 200; ++i) {
            AlertRecord alert;
            alert.alertAt = t0.addSecs(2 * i);
            alert.alertType = "temperature";
            alert.message = QStringLiteral("alert %1").arg(i);
            alerts << alert;
            DiskSample sample;
            sample.sampledAt = t0.addSecs(2 * i + 1);
            sample.healthScore = 90;
            sample.temperatureC = i == 199 ? -1 : 40;
            sample.reallocatedSectors = 3;
            samples << sample;
        }
        samples << DiskSample{}; // no valid time: left out
        const QList<MonitorLogEntry> entries = monitorLogEntries(alerts, samples);
        // The log is capped at 300 entries, newest first. The newest is at second 399, so the last
        // one kept is at 399 - 299 = 100, and the 100 oldest entries are dropped.
        QCOMPARE(entries.size(), 300);
        QCOMPARE(entries.first().time, t0.addSecs(399));
        QCOMPARE(entries.first().category, QStringLiteral("Monitor"));
        QCOMPARE(entries.first().details, QStringLiteral("Health 90, temperature N/A, reallocated sectors 3"));
        // Alert 199 is at second 398, just below the newest sample at 399. Its category is the
        // alert type with a capital letter.
        QCOMPARE(entries.at(1).category, QStringLiteral("Temperature"));
        QCOMPARE(entries.at(1).details, QStringLiteral("alert 199"));
        QCOMPARE(entries.at(2).details, QStringLiteral("Health 90, temperature 40 °C, reallocated sectors 3"));
        QCOMPARE(entries.last().time, t0.addSecs(100));
    }

    // An English user reads the tree, written with Chinese source texts, in English,
    // and the SMART chart's title names the attribute as the table does.
    void englishInfoTreeAndChartTitle()
    {
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/translations/Kestrova_en.qm")));
        // The texts are translated when they are built, so the groups and the title have to be
        // made while the translator is installed. It is removed before the first comparison, since
        // a failing check returns from the slot and would skip the removal.
        QCoreApplication::installTranslator(&english);
        DiskInfo ssd = DiskBuilder(1).model("Crucial MX500").bus(BusSata).media(MediaSsd).smart(true, true);
        ssd.transferMode = "SATA 3.0 @ 6.0 Gb/s";
        ssd.logicalSectorSize = 512;
        ssd.physicalSectorSize = 4096;
        DiskInfo hdd = DiskBuilder(0).model("ST4000DM004").bus(BusSata).media(MediaHdd);
        VolumeInfo unlettered;
        unlettered.fileSystem = "ext4";
        // An SSD with an unmounted volume and a hard disk without volumes are joined, so the
        // search for Chinese text covers the wording of both kinds. Lookups by valueOf find the
        // SSD's rows first.
        const QList<InfoTreeGroup> groups = infoTreeGroups(ssd, {unlettered}) + infoTreeGroups(hdd, {});
        const SmartAttribute attribute{5, "Reallocated_Sector_Ct", 100, 100, 10, "Pre-fail", 0, "OK"};
        const QList<SmartAttrSample> history{{QDateTime(QDate(2026, 3, 1), QTime(9, 0)), 5, "", 100, 100, 0},
                                             {QDateTime(QDate(2026, 3, 1), QTime(10, 0)), 5, "", 100, 100, 0}};
        const QString title = attributeChartData(attribute, history, QDateTime(QDate(2026, 3, 2), QTime(0, 0))).title;
        QCoreApplication::removeTranslator(&english);

        // The ranges cover CJK punctuation, common ideographs and full-width forms, so a leftover
        // full-width bracket or comma fails too, not only an untranslated word. The middle dot and
        // the long dash lie outside them and may stay.
        static const QRegularExpression chinese(QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
        QStringList texts;
        for (const InfoTreeGroup& group : groups) {
            texts << group.title;
            for (const InfoTreeRow& row : group.rows)
                texts << row.label << row.value;
        }
        for (const QString& text : texts)
            QVERIFY2(!chinese.match(text).hasMatch(), qPrintable(text));
        QCOMPARE(groups.first().title, QStringLiteral("Disk summary"));
        QCOMPARE(valueOf(groups, "ATA information", "Physical sector size"), QStringLiteral("4096 bytes"));
        // The value is a list of label, file system and size with dots between them. Split at
        // spaces, field 0 is the label's dash, field 1 the dot and field 2 the file system.
        QCOMPARE(valueOf(groups, "Partitions", "Not mounted").section(QLatin1Char(' '), 2, 2),
                 QStringLiteral("ext4"));
        QCOMPARE(valueOf(groups, "Disk information", "Form factor"), QStringLiteral("M.2 / 2.5 inch"));
        QCOMPARE(title, QStringLiteral("Reallocated Sectors Count — last 2 samples"));
    }

    // The tree says "N/A" for what the record does not hold instead of a guess.
    void infoTree()
    {
        DiskInfo nvme = DiskBuilder(1).model("Samsung SSD 990 PRO 2TB with a long name").bus(BusNvme).media(MediaSsd);
        nvme.transferMode = "NVMe (PCIe)";
        nvme.logicalSectorSize = 512;
        nvme.physicalSectorSize = 0;
        const QList<InfoTreeGroup> n = infoTreeGroups(nvme, {});
        QCOMPARE(n.size(), 7);
        QStringList titles;
        for (const InfoTreeGroup& g : n)
            titles << g.title;
        QCOMPARE(titles,
                 QStringList({"硬盘摘要", "分区", "ATA 信息", "Sanitize 允许 ACS-3 命令", "SATA 功能",
                              "声音管理配置", "磁盘信息"}));
        int slot = 0;
        QCOMPARE(valueOf(n, "SATA 功能", "SATA 版本", &slot), QStringLiteral("N/A"));
        // Slot 14 goes with values that are absent or negative, such as N/A, No or not detected,
        // and slot 11 with Yes. A change to the colour numbering has to be made here as well.
        QCOMPARE(slot, 14);
        QCOMPARE(valueOf(n, "SATA 功能", "TRIM / SSD 修剪", &slot), QStringLiteral("Yes"));
        QCOMPARE(slot, 11);
        QCOMPARE(valueOf(n, "SATA 功能", "NCQ 原生命令队列"), QStringLiteral("N/A"));
        QCOMPARE(valueOf(n, "Sanitize 允许 ACS-3 命令", "状态"), QStringLiteral("N/A"));
        QCOMPARE(valueOf(n, "声音管理配置", "支持声音管理"), QStringLiteral("N/A"));
        QCOMPARE(valueOf(n, "分区", "卷", &slot), QStringLiteral("未检测到"));
        QCOMPARE(slot, 14);
        // The physical size is 0 in this record, so the row repeats the logical size, by the same
        // rule as the sector size label.
        QCOMPARE(valueOf(n, "ATA 信息", "物理扇区大小"), QStringLiteral("512 字节"));
        // The family is the model's first 30 characters, so the cut falls after "with a" and drops
        // the rest of the long name.
        QCOMPARE(valueOf(n, "磁盘信息", "家族 / 系列"), QStringLiteral("Samsung SSD 990 PRO 2TB with a"));
        QCOMPARE(valueOf(n, "磁盘信息", "外形规格"), QStringLiteral("M.2 / 2.5 英寸"));
        QCOMPARE(valueOf(n, "磁盘信息", "旋转速度"), QStringLiteral("N/A (SSD)"));
        QCOMPARE(valueOf(n, "磁盘信息", "缓存大小", &slot), QStringLiteral("未知"));
        QCOMPARE(slot, 14);
        QCOMPARE(valueOf(n, "硬盘摘要", "序列号"), QStringLiteral("N/A"));
        QCOMPARE(valueOf(n, "硬盘摘要", "接口"), QStringLiteral("NVMe"));

        DiskInfo hdd
            = DiskBuilder(0).model("ST4000DM004").serial("ZFN0").bus(BusSata).media(MediaHdd).smart(true, false);
        // The same -1 that driveLabels turns into words has to read N/A in the tree, in the slot
        // for missing values.
        hdd.rotationRpm = -1;
        hdd.transferMode = "SATA 3.0 @ 6.0 Gb/s";
        hdd.cacheSizeSectors = 16384;
        VolumeInfo data;
        data.root = "/srv/data/";
        data.label = "";
        data.fileSystem = "ext4";
        data.totalBytes = 1ULL << 40;
        VolumeInfo efi;
        efi.label = "EFI";
        efi.fileSystem = "vfat";
        efi.totalBytes = 512ULL << 20;
        const QList<InfoTreeGroup> h = infoTreeGroups(hdd, {data, efi});
        // The version row is taken from the transfer mode: the text "SATA 3.0 @ 6.0 Gb/s" is split
        // into the version and the speed in brackets. The NVMe mode above has no such part and
        // gives N/A.
        QCOMPARE(valueOf(h, "SATA 功能", "SATA 版本", &slot), QStringLiteral("3.0 (6.0 Gb/s)"));
        QCOMPARE(slot, 10);
        QCOMPARE(valueOf(h, "磁盘信息", "旋转速度", &slot), QStringLiteral("N/A")); // not 7200
        QCOMPARE(slot, 14);
        QCOMPARE(valueOf(h, "磁盘信息", "外形规格"), QStringLiteral("N/A")); // not 3.5 inch
        // 16384 units of 512 bytes are 8 MB, the same figure that cacheSizeText gives.
        QCOMPARE(valueOf(h, "磁盘信息", "缓存大小"), QStringLiteral("8 MB"));
        QCOMPARE(valueOf(h, "SATA 功能", "TRIM / SSD 修剪", &slot), QStringLiteral("No"));
        QCOMPARE(slot, 14);
        QCOMPARE(valueOf(h, "ATA 信息", "SMART 支持", &slot), QStringLiteral("Yes"));
        QCOMPARE(slot, 11);
        QCOMPARE(valueOf(h, "ATA 信息", "SMART 已启用", &slot), QStringLiteral("No"));
        QCOMPARE(slot, 14);
        // A mounted volume uses its mount point as the row label, without the trailing slash, and
        // its empty name becomes a dash. A volume without a root is labelled as not mounted
        // instead.
        QCOMPARE(valueOf(h, "分区", "/srv/data"), QStringLiteral("- · ext4 · 1.00 TB")); // no trailing slash
        QCOMPARE(valueOf(h, "分区", "未挂载"), QStringLiteral("EFI · vfat · 512.00 MB"));
        hdd.rotationRpm = 7200;
        QCOMPARE(valueOf(infoTreeGroups(hdd, {}), "磁盘信息", "旋转速度"), QStringLiteral("7200 RPM"));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included at the
// end of this same file, after the class. Without it the meta-object code would not be linked.
KESTROVA_TEST_CLASS(DetailTextsTest)
#include "test_detailtexts.moc"
