/*
 * Tests the live performance view from the bottom up: first the free formatting and scale
 * functions on tables of values, then LiveSparklineWidget by its samples, scale and painted
 * pixels, and last DiskPerformanceTabWidget bound to simulated drives. init() installs a new
 * simulated backend before a test function or data row runs, and the tab tests rely on it for
 * device names, volumes and counters. Label texts are read through child widgets found by object
 * name. The painting tests share one geometry: a 300 x 200 picture whose plot area runs from row
 * 32 to row 187.
 */
#include "support/simdrives.h"
#include "support/testregistry.h"
#include "views/paintsampling.h"

#include "disk/diskinfo.h"
#include "platform/backend.h"
#include "platform/storage/storagebackend.h"
#include "views/diskperformancetabwidget.h"
#include "views/livesparklinewidget.h"
#include "views/perfformat.h"
#include "views/sparklinescale.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The name must be the object name of a label inside the tab: findChild() gives null for an
// unknown name, and the result is used directly. Renaming a label in the tab means renaming it
// here too.
QString valueText(const DiskPerformanceTabWidget& tab, const char* name)
{
    return tab.findChild<QLabel*>(QLatin1String(name))->text();
}

QString hintText(const DiskPerformanceTabWidget& tab)
{
    return tab.findChild<QLabel*>(QStringLiteral("performanceHint"))->text();
}

// The simulated drive as the scan gives it: its number, model and device file.
DiskInfo simDisk(int index, const QString& model)
{
    DiskInfo disk;
    disk.index = index;
    disk.model = model;
    // The device file is asked of the installed backend, so init() must have run before. The other
    // fields keep their defaults, since binding a tab is tested with these three.
    disk.deviceNode = platform::currentBackend().storage().deviceNode(index);
    return disk;
}

// Row y of the line colour in a column of the picture (the first match from the top).
int lineRow(const QImage& image, int x, const QColor& color)
{
    for (int y = 0; y < image.height(); ++y) {
        if (testsupport::near(image.pixelColor(x, y), color, 2))
            return y;
    }
    // No match gives -1. The caller expects a row near 57 with a tolerance of 2, so a curve that
    // was not drawn fails there as well.
    return -1;
}

// The unit and the colours the tab gives its charts.
void inTheTabsColours(LiveSparklineWidget& chart, const QString& unit)
{
    chart.setUnit(unit);
    chart.setBackgroundColor(Qt::black);
    chart.setTextColor(QColor(191, 219, 254));
    chart.setGridColor(QColor(22, 163, 74));
}

} // namespace

// The live performance tab: value formats, the sparklines' automatic scale and
// drawing, and binding to a simulated drive's counters.
class LivePerformanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row. If the backend
    // cannot be created, the check fails with the reason written to error, and the test itself is
    // not run.
    void init()
    {
        QString error;
        m_backend = platform::createBackend(QStringLiteral("sim"), testsupport::driveFixtureDir(), &error);
        QVERIFY2(m_backend, qPrintable(error));
        platform::installBackend(m_backend);
    }

    // The rows show how the digits follow the size: two decimals below 10 (1536 / 1024 gives 1.50
    // KB), one from 10 on (10.0 KB, 512.0 MB).
    void byteTotals_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << quint64(0) << "0.00 B";
        QTest::newRow("1536") << quint64(1536) << "1.50 KB";
        QTest::newRow("10 KB") << quint64(10 * 1024) << "10.0 KB";
        QTest::newRow("512 MB") << quint64(512) * 1024 * 1024 << "512.0 MB";
        QTest::newRow("1.5 GB") << quint64(1536) * 1024 * 1024 << "1.50 GB";
        // TB is the largest unit, so 3 * 1024 TB stays a four-digit number. The cast on the first
        // factor makes the whole product 64 bits wide; as an int it would overflow.
        QTest::newRow("beyond TB") << quint64(3) * 1024 * 1024 * 1024 * 1024 * 1024 << "3072.0 TB";
    }
    void byteTotals()
    {
        QFETCH(quint64, bytes);
        QTEST(formatByteTotal(bytes), "expected");
    }

    // Rates are in bytes per second, and KB/s is the smallest unit: 512 / 1024 gives 0.5 KB/s.
    // Zero and negative rates share one text without decimals.
    void transferRates_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0.0 << "0 KB/s";
        QTest::newRow("negative") << -5.0 << "0 KB/s";
        // The unit is chosen before rounding: 1048575 is still below 1024 * 1024, so it stays in
        // KB/s, although 1023.999 then rounds to 1024.0.
        QTest::newRow("just below 1 MB/s") << 1048575.0 << "1024.0 KB/s";
        QTest::newRow("1 MB/s") << 1048576.0 << "1.00 MB/s";
        QTest::newRow("512 B/s") << 512.0 << "0.5 KB/s";
    }
    void transferRates()
    {
        QFETCH(double, rate);
        QTEST(formatTransferRate(rate), "expected");
    }

    // A value that is itself a step is kept (10, 100, 500), and one just above it takes the next
    // step (11 gives 20, 101 gives 150, 501 gives 600). The result does not drop below 10, even
    // for negative input.
    void niceScale_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        QTest::newRow("negative") << -3.0 << 10.0;
        QTest::newRow("10") << 10.0 << 10.0;
        QTest::newRow("11") << 11.0 << 20.0;
        QTest::newRow("100") << 100.0 << 100.0;
        QTest::newRow("101") << 101.0 << 150.0;
        QTest::newRow("104.5") << 104.5 << 150.0;
        QTest::newRow("500") << 500.0 << 500.0;
        QTest::newRow("501") << 501.0 << 600.0;
    }
    void niceScale()
    {
        QFETCH(double, x);
        QTEST(niceScaleMaximum(x), "expected");
    }

    // The activity scale's steps: a largest value whose 1.2-fold lies between two
    // steps takes the upper one.
    void activityScaleSteps_data()
    {
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("target");
        const double steps[] = {1, 2, 3, 5, 8, 10, 15, 20, 25, 30, 40, 50, 60, 75, 100};
        // Not a step of the scale: it merely gives the first row a lower neighbour, so that step 1
        // is tested with (0.5 + 1) / 2 / 1.2 = 0.625.
        double below = 0.5;
        for (double step : steps) {
            // Takes the midpoint of two steps and divides out the 1.2 that the scale multiplies
            // by. For step 8: (5 + 8) / 2 / 1.2 is about 5.42, and 1.2 times that is 6.5, which
            // lies between 5 and 8 and so takes 8. Midpoints keep the rows clear of rounding at
            // the steps themselves.
            const double largest = (below + step) / 2 / 1.2;
            QTest::addRow("%g", step) << largest << step;
            below = step;
        }
        // The two ends of the scale: 0.05 * 1.2 = 0.06 still gets the lowest step, 1, and 95 * 1.2
        // = 114 is held at 100, as a percentage scale goes no higher.
        QTest::newRow("0.05: idle") << 0.05 << 1.0;
        QTest::newRow("above 100") << 95.0 << 100.0;
    }
    void activityScaleSteps()
    {
        QFETCH(double, largest);
        QTEST(sparklineScaleTarget(QStringLiteral("%"), largest), "target");
    }

    // A target above the present scale is taken at once, a lower one is approached step by step.
    // From the start scale of 5, a peak of 50 gives 50 * 1.2 = 60 immediately, while 0.4 has the
    // target 1 and lowers the scale by one step, to 5 * 0.992 = 4.96.
    void activityScaleRisesAtOnce_data()
    {
        QTest::addColumn<double>("peak");
        QTest::addColumn<double>("scale");
        QTest::newRow("3 %") << 3.0 << 5.0;
        QTest::newRow("50 %") << 50.0 << 60.0;
        QTest::newRow("90 %") << 90.0 << 100.0;
        QTest::newRow("100 %") << 100.0 << 100.0;
        QTest::newRow("0.4 %") << 0.4 << 5 * 0.992; // target 1: the scale decays
    }
    void activityScaleRisesAtOnce()
    {
        QFETCH(double, peak);
        LiveSparklineWidget chart(QStringLiteral("a"), Qt::green);
        chart.setUnit(QStringLiteral("%"));
        // The start scale has to be 5 before the sample, because the decay row is worked out from
        // it.
        QCOMPARE(chart.scaleMaximum(), 5.0);
        chart.addSample(1000, peak);
        QTEST(chart.scaleMaximum(), "scale");
    }

    void idleActivityScaleDecaysToOne()
    {
        LiveSparklineWidget chart(QStringLiteral("a"), Qt::green);
        chart.setUnit(QStringLiteral("%"));
        chart.addSample(0, 0.05);
        QCOMPARE(chart.scaleMaximum(), 5 * 0.992);
        // One sample takes off 0.8 %, so going from 5 to 1 needs about 201 samples; 400 in all
        // leave room to spare. The exact 1.0 below shows that the decay stops at its target:
        // unchecked, it would have gone down to about 0.2.
        for (int i = 1; i < 400; ++i)
            chart.addSample(i, 0.0);
        QCOMPARE(chart.scaleMaximum(), 1.0);
    }

    void speedScaleFollowsThePeakInTheWindow()
    {
        LiveSparklineWidget chart(QStringLiteral("s"), Qt::red);
        chart.setUnit(QStringLiteral("MB/s"));
        QCOMPARE(chart.scaleMaximum(), 10.0);
        chart.addSample(0, 95);
        QCOMPARE(chart.scaleMaximum(), 150.0);
        // With the peak at time 0 these samples fill the window to exactly kMaxSamples, so nothing
        // has been dropped yet and the 95 still holds the scale.
        for (int i = 1; i < LiveSparklineWidget::kMaxSamples; ++i)
            chart.addSample(i, 1);
        QCOMPARE(chart.scaleMaximum(), 150.0); // the peak is still held
        // One sample more pushes out the peak at time 0. The largest value left is 1, so the scale
        // starts to sink, by a single step to 148.8, instead of jumping to its new target.
        chart.addSample(LiveSparklineWidget::kMaxSamples, 1);
        QCOMPARE(chart.samples().size(), LiveSparklineWidget::kMaxSamples);
        QCOMPARE(chart.samples().first().first, qint64(1)); // the oldest went
        QCOMPARE(chart.scaleMaximum(), 150 * 0.992);
    }

    // setUnit() picks the start scale just while the chart is empty; with samples held it leaves
    // the scale alone. reset() drops the samples and starts again from the unit now set, which is
    // why the last check expects the 5 of "%" and not the 10 of "MB/s".
    void unitAndResetSetTheStartScale()
    {
        LiveSparklineWidget chart(QStringLiteral("s"), Qt::red);
        chart.setUnit(QStringLiteral("MB/s"));
        chart.addSample(0, 700);
        chart.setUnit(QStringLiteral("%")); // samples held: the scale stays
        QCOMPARE(chart.scaleMaximum(), 800.0);
        chart.reset();
        QVERIFY(chart.samples().isEmpty());
        QCOMPARE(chart.lastValue(), 0.0);
        QCOMPARE(chart.scaleMaximum(), 5.0);
    }

    // Speeds are given in MB/s and turn into GB/s from 1024 on: 1536 / 1024 gives 1.50.
    // scaleCaption() takes the scale as an argument, so captions can be checked without bringing a
    // chart to that scale. In percent, a scale of 5 is written with a decimal and one of 15
    // without.
    void valueTexts()
    {
        LiveSparklineWidget speed(QStringLiteral("s"), Qt::red);
        speed.setUnit(QStringLiteral("MB/s"));
        speed.addSample(0, 1536);
        QCOMPARE(speed.currentValueText(), QStringLiteral("1.50 GB/s"));
        speed.addSample(1, 12.34);
        QCOMPARE(speed.currentValueText(), QStringLiteral("12.3 MB/s"));
        QCOMPARE(speed.scaleCaption(2048), QStringLiteral("2.0 GB/s"));
        QCOMPARE(speed.scaleCaption(150), QStringLiteral("150 MB/s"));
        LiveSparklineWidget activity(QStringLiteral("a"), Qt::green);
        activity.setUnit(QStringLiteral("%"));
        activity.addSample(0, 12.5);
        QCOMPARE(activity.currentValueText(), QStringLiteral("12.5%"));
        QCOMPARE(activity.scaleCaption(5), QStringLiteral("0-5.0% scale"));
        QCOMPARE(activity.scaleCaption(15), QStringLiteral("0-15% scale"));
    }

    void curveIsDrawnAgainstTheScale()
    {
        const QColor line(34, 197, 94);
        LiveSparklineWidget chart(QStringLiteral("a"), line);
        inTheTabsColours(chart, QStringLiteral("%"));
        for (int i = 0; i < 10; ++i)
            chart.addSample(i * 500, 50); // scale 60
        QCOMPARE(chart.scaleMaximum(), 60.0);
        const QImage image = testsupport::paintWidget(chart, QSize(300, 200));
        // Plot area: frame (8, 28)-(291, 191) shrunk by 4: top 32, bottom 187, height 156.
        const int expected = 187 - int(50.0 / 60.0 * 156);
        // Ten equal samples make a flat curve, so the column does not matter as long as the curve
        // covers it. 50 / 60 of 156 rows is 130, which puts the line near row 57; two rows of
        // tolerance allow for rounding and the width of the pen.
        const int found = lineRow(image, 150, line);
        QVERIFY2(qAbs(found - expected) <= 2, qPrintable(QStringLiteral("line at %1, expected %2").arg(found).arg(expected)));
        // Background outside the frame.
        QCOMPARE_COLOR(image.pixelColor(2, 100), QColor(Qt::black));
    }

    // The first reading has no line yet: it is a dot at the left edge, at its value
    // against the scale.
    void firstSampleIsADot()
    {
        const QColor line(239, 68, 68);
        LiveSparklineWidget chart(QStringLiteral("s"), line);
        inTheTabsColours(chart, QStringLiteral("MB/s"));
        chart.addSample(1000, 5); // scale 10
        QCOMPARE(chart.scaleMaximum(), 10.0);
        const QImage image = testsupport::paintWidget(chart, QSize(300, 200));
        // Plot area: left 12, bottom 187, height 156 (as above).
        const int y = 187 - int(5.0 / 10.0 * 156);
        // Half of 156 is 78, so the dot sits at row 109. Column 13 lies just inside the left edge
        // at 12, and column 30 is far enough away to tell a dot from a line.
        QCOMPARE_COLOR(image.pixelColor(13, y), line);
        QCOMPARE_COLOR(image.pixelColor(30, y), QColor(Qt::black)); // a dot, not a line
    }

    void fullActivityScaleShowsFixedGridLines()
    {
        // A line colour without green, so the green of the grid stands out.
        LiveSparklineWidget chart(QStringLiteral("a"), QColor(200, 0, 200));
        chart.setUnit(QStringLiteral("%"));
        chart.setBackgroundColor(Qt::black);
        chart.setTextColor(QColor(0, 0, 255));
        chart.setGridColor(QColor(22, 163, 74));
        chart.addSample(0, 95);
        // The scale stays at 100 after this zero, because the 95 is still in the window.
        chart.addSample(1, 0);
        QCOMPARE(chart.scaleMaximum(), 100.0);
        const QImage image = testsupport::paintWidget(chart, QSize(300, 200));
        // Neither the curve nor the text colour has any green, so the green channel alone tells
        // whether a grid line passes here.
        auto green = [&](int y) { return image.pixelColor(20, y).green(); };
        for (double v : {25.0, 50.0, 75.0}) {
            // The lines are expected at rows 148, 109 and 70 (187 less 39, 78 and 117). A thin
            // line may fall on the row above, so either row counts; the rows 6 away must be dark,
            // or a filled area would pass as a line.
            const int y = 187 - int(std::floor(156 * v / 100));
            QVERIFY2(qMax(green(y - 1), green(y)) > 50, qPrintable(QString::number(v)));
            QVERIFY2(green(y + 6) < 10 && green(y - 6) < 10, qPrintable(QString::number(v)));
        }
    }

    void unboundTabShowsThePrompt()
    {
        DiskPerformanceTabWidget tab;
        QCOMPARE(tab.boundDrive(), -1);
        QVERIFY(!tab.isSampling());
        QCOMPARE(valueText(tab, "readTotalValue"), QStringLiteral("-"));
        QCOMPARE(hintText(tab), QStringLiteral("选择磁盘，打开「磁盘性能」，等待大约 1 秒开始实时采样。"));
        // The start scales 5 and 10 belong to "%" and "MB/s": the tab has given its charts their
        // units before a drive is bound.
        QCOMPARE(tab.activityChart()->scaleMaximum(), 5.0);
        QCOMPARE(tab.speedChart()->scaleMaximum(), 10.0);
    }

    void bindingTheSystemDriveSamplesAtOnce()
    {
        DiskPerformanceTabWidget tab;
        QVERIFY(tab.setDisk(simDisk(0, QStringLiteral("ST4000DM004-2CV104"))));
        QCOMPARE(tab.boundDrive(), 0);
        QVERIFY(tab.isSampling());
        QCOMPARE(tab.description(),
                 QStringLiteral("sda (ST4000DM004-2CV104). Volumes on this disk: /, /home. Source: "
                                "/proc/diskstats, instance: 0 sda."));
        // Drive 0 holds the root file system, so the hint has no warning colour, unlike the drives
        // in the next test.
        QCOMPARE(tab.findChild<QLabel*>(QStringLiteral("performanceHint"))->styleSheet(), QString());
        // The first reading comes queued, without waiting for the timer.
        QTRY_COMPARE(valueText(tab, "currentActivityValue"), QStringLiteral("35.0%"));
        QCOMPARE(valueText(tab, "currentSpeedValue"), QStringLiteral("51.00 MB/s"));
        QCOMPARE(valueText(tab, "peakSpeedValue"), QStringLiteral("51.00 MB/s"));
        QCOMPARE(valueText(tab, "readTotalValue"), QStringLiteral("0.00 B"));
        // The charts hold the same reading as the labels. After this one reading the peak equals
        // the current speed and the read total is still zero.
        QCOMPARE(tab.activityChart()->lastValue(), 35.0);
        QCOMPARE(tab.speedChart()->lastValue(), 51.0);

        // stopMonitoring() drops the binding but leaves the last texts and samples on view;
        // clearDisk() is the call that empties them. No events are processed between the checks
        // above and this call, so the timer cannot add a second sample before the count of 1 is
        // tested.
        tab.stopMonitoring();
        QVERIFY(!tab.isSampling());
        QCOMPARE(tab.boundDrive(), -1);
        QCOMPARE(valueText(tab, "currentActivityValue"), QStringLiteral("35.0%")); // kept
        QCOMPARE(tab.activityChart()->samples().size(), 1);                       // kept
        tab.onSampleTick(); // unbound: nothing
        QCOMPARE(tab.activityChart()->samples().size(), 1);
    }

    void anotherDriveGetsTheSystemDriveNote()
    {
        DiskPerformanceTabWidget tab;
        // The index is not the position of the letter: drive 4 is sdc. The empty model must appear
        // as "Unknown".
        QVERIFY(tab.setDisk(simDisk(4, QString())));
        QCOMPARE(tab.description(),
                 QStringLiteral("sdc (Unknown). Volumes on this disk: /srv/archive. Source: "
                                "/proc/diskstats, instance: 4 sdc.\n\nNote: the root file system (/) is on sda, not "
                                "on sdc. Files copied to it only show up here when you select sda. sdc covers "
                                "/srv/archive only."));
        QCOMPARE(tab.findChild<QLabel*>(QStringLiteral("performanceHint"))->styleSheet(),
                 QStringLiteral("color: #b45309;"));

        // A disk without a mounted file system says so.
        QVERIFY(tab.setDisk(simDisk(1, QStringLiteral("CT500MX500SSD1"))));
        // The tab was rebound in place, without clearDisk() in between, and the description
        // follows the new drive completely.
        QCOMPARE(tab.description(),
                 QStringLiteral("sdb (CT500MX500SSD1). Volumes on this disk: (none mounted). Source: "
                                "/proc/diskstats, instance: 1 sdb.\n\nNote: the root file system (/) is on sda, not "
                                "on sdb. Files copied to it only show up here when you select sda. sdb holds "
                                "no mounted file system."));
    }

    void driveWithoutCountersCannotBind()
    {
        DiskPerformanceTabWidget tab;
        // Binds a working drive first, so that the failure below also has to undo an existing
        // binding.
        QVERIFY(tab.setDisk(simDisk(0, QStringLiteral("A"))));
        QString expectedError;
        {
            // Gets the expected message from the sampler itself, which keeps the test independent
            // of its wording.
            DiskPerfSampler probe;
            QVERIFY(!probe.open(7, &expectedError)); // every simulated drive, 0 to 5, has counters
        }
        // A failed setDisk() does not fall back to the drive bound before: the tab ends up
        // unbound, with the error in both the description and the hint and with empty charts.
        QVERIFY(!tab.setDisk(simDisk(7, QStringLiteral("B"))));
        QCOMPARE(tab.boundDrive(), -1);
        QVERIFY(!tab.isSampling());
        QCOMPARE(tab.description(), expectedError);
        QCOMPARE(hintText(tab), expectedError);
        QCOMPARE(valueText(tab, "averageActivityValue"), QStringLiteral("-"));
        QVERIFY(tab.activityChart()->samples().isEmpty());
    }

    void clearDiskUnbindsAndResets()
    {
        DiskPerformanceTabWidget tab;
        QVERIFY(tab.setDisk(simDisk(0, QStringLiteral("A"))));
        // Calls the slot directly, so the test need not wait for the timer.
        tab.onSampleTick();
        tab.clearDisk();
        QCOMPARE(tab.boundDrive(), -1);
        QVERIFY(!tab.isSampling());
        QCOMPARE(valueText(tab, "currentSpeedValue"), QStringLiteral("-"));
        QCOMPARE(hintText(tab),
                 QStringLiteral("Select a disk, open Disk Performance, and wait about 1 second for live data."));
        QVERIFY(tab.activityChart()->samples().isEmpty());
        QVERIFY(tab.speedChart()->samples().isEmpty());
    }

    void showingTheTabAsksForMonitoring()
    {
        DiskPerformanceTabWidget tab;
        QSignalSpy spy(&tab, &DiskPerformanceTabWidget::liveMonitoringRequested);
        // The signal is checked right after show(), without running the event loop, so it has to
        // be sent while the tab is being shown. Showing it again after hide() asks again.
        tab.show();
        QCOMPARE(spy.count(), 1);
        tab.hide();
        tab.show();
        QCOMPARE(spy.count(), 2);
    }

private:
    // Held for the length of a test; init() puts a new one in its place before the next.
    std::shared_ptr<platform::Backend> m_backend;
};

KESTROVA_TEST_CLASS(LivePerformanceTest)
#include "test_liveperformance.moc"
