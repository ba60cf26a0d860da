/*
 * Writes samples and benchmark runs into a temporary history database, loads them into the trend,
 * summary and benchmark widgets and inspects the resulting charts: points, axes, titles, colours
 * and, in a few tests, painted pixels. A test usually stores rows, hands the database to a widget,
 * calls loadHistory() with a disk key and then looks at the chart. Each load builds new series and
 * axes, so pointers to them must be fetched again afterwards. The theme is global state shared by
 * all tests: init() sets it to light, and a test that needs dark sets both the mode and the
 * palette itself. Two tests call the tick calculations directly, without a chart.
 */
#include "support/testregistry.h"
#include "views/historyfixture.h"

#include "app/shell/theme.h"
#include "views/axisticks.h"
#include "views/benchmarkchartwidget.h"
#include "views/chartsampling.h"
#include "views/chartsupport.h"
#include "views/summaryhealthchartwidget.h"
#include "views/trendchartwidget.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QValueAxis>
#include <QtTest>

namespace {

const QString kWaitingTitle = QStringLiteral("（等待采样…扫描磁盘后开始记录趋势）");
// A local time, so points on the time axis are compared through toMSecsSinceEpoch() and not with
// fixed numbers that would depend on the time zone.
const QDateTime kStart(QDate(2024, 3, 1), QTime(10, 0));

// Gives null when the chart has no series, more than one, or one of another type, so a series left
// over from an earlier load is noticed too. The benchmark charts hold two lines each and cannot
// use it.
QLineSeries* onlySeries(QChart* chart)
{
    return chart->series().size() == 1 ? qobject_cast<QLineSeries*>(chart->series().first()) : nullptr;
}

// Gives null unless there is exactly one vertical axis and it is a value axis, so an axis left
// behind by a reload does not go unseen.
QValueAxis* valueAxis(QChart* chart)
{
    const auto axes = chart->axes(Qt::Vertical);
    return axes.size() == 1 ? qobject_cast<QValueAxis*>(axes.first()) : nullptr;
}

// The same rule for the horizontal axis, which must be a single date and time axis.
QDateTimeAxis* timeAxis(QChart* chart)
{
    const auto axes = chart->axes(Qt::Horizontal);
    return axes.size() == 1 ? qobject_cast<QDateTimeAxis*>(axes.first()) : nullptr;
}

// The values keep the order of the series, so comparing the list also checks that points run in
// the expected sequence.
QList<double> ys(QLineSeries* series)
{
    QList<double> values;
    for (const QPointF& point : series->points())
        values << point.y();
    return values;
}

// Resident memory of this process in kilobytes.
qint64 residentKb()
{
    // /proc exists on Linux. Elsewhere the result is -1 on both readings of the memory test, the
    // growth is 0, and that check has no effect.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // For a line such as "VmRSS:   12345 kB", mid(6) drops the label, trimmed() the padding,
        // and the part before the next space is 12345.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

// The three history charts, loaded from a history database of their own.
class ChartsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Each test, and each row of a data-driven test, starts with an empty database, so disk
        // keys may repeat between tests. The theme is set again because a test that switched to
        // dark leaves the globals that way.
        m_fixture = std::make_unique<testsupport::HistoryFixture>();
        currentThemeMode = 0;
        currentThemePalette = lightThemePalette();
    }
    // QtTest calls this after the test function has returned, so the widgets declared there are
    // destroyed before the database whose address they hold.
    void cleanup() { m_fixture.reset(); }

    void trendWaitsForSamples()
    {
        TrendChartWidget trend;
        trend.setHistoryDatabase(&m_fixture->history);
        QCOMPARE(trend.findChild<QLabel*>(QStringLiteral("trendHint"))->text(),
                 QStringLiteral("趋势图：每次扫描（手动或后台）时自动记录，切换磁盘自动刷新。"));
        QCOMPARE(trend.temperatureChart()->title(), QStringLiteral("温度"));
        // A disk without rows turns the plain titles into the waiting text, on all three charts at
        // once.
        trend.loadHistory(QStringLiteral("EMPTY"));
        for (QChart* chart : {trend.temperatureChart(), trend.healthChart(), trend.reallocatedChart()}) {
            QCOMPARE(chart->title(), kWaitingTitle);
            QVERIFY(chart->series().isEmpty());
            QVERIFY(chart->axes().isEmpty());
            // The waiting title uses palette entry 8; a chart with data has its title in entry 7,
            // as the dark theme test shows.
            QCOMPARE(chart->titleBrush().color(), lightThemePalette()[8]);
        }
    }

    void trendPlotsTheSamples()
    {
        m_fixture->addSample(QStringLiteral("A"), kStart, 41, 95, 0);
        // The temperature -1 stands for a scan without a reading. The row still counts: its health
        // and its sectors are plotted as usual.
        m_fixture->addSample(QStringLiteral("A"), kStart.addSecs(3600), -1, 94, 3);
        m_fixture->addSample(QStringLiteral("A"), kStart.addSecs(7200), 75, 93, 7);
        TrendChartWidget trend;
        trend.setHistoryDatabase(&m_fixture->history);
        trend.loadHistory(QStringLiteral("A"));

        QCOMPARE(trend.temperatureChart()->title(), QStringLiteral("温度历史 (°C)"));
        QCOMPARE(trend.healthChart()->title(), QStringLiteral("健康评分历史 (%)"));
        QCOMPARE(trend.reallocatedChart()->title(), QStringLiteral("重映射扇区历史"));

        QLineSeries* temperature = onlySeries(trend.temperatureChart());
        QVERIFY(temperature);
        // No reading is drawn at 0; above 60 lies above the fixed axis.
        QCOMPARE(ys(temperature), (QList<double>{41, 0, 75}));
        // The x value is the sample's time in milliseconds since the epoch, the unit a
        // QDateTimeAxis works in.
        QCOMPARE(temperature->points().first().x(), double(kStart.toMSecsSinceEpoch()));
        QCOMPARE(temperature->color(), lightThemePalette()[16]);
        QCOMPARE(valueAxis(trend.temperatureChart())->min(), 0.0);
        QCOMPARE(valueAxis(trend.temperatureChart())->max(), 60.0);

        QCOMPARE(ys(onlySeries(trend.healthChart())), (QList<double>{95, 94, 93}));
        QCOMPARE(onlySeries(trend.healthChart())->color(), lightThemePalette()[17]);
        QCOMPARE(valueAxis(trend.healthChart())->max(), 100.0);

        QCOMPARE(ys(onlySeries(trend.reallocatedChart())), (QList<double>{0, 3, 7}));
        QCOMPARE(onlySeries(trend.reallocatedChart())->color(), lightThemePalette()[13]);
        // The sector axis ends one above the largest count, here 7 + 1 = 8, so the highest point
        // does not lie on the plot's edge.
        QCOMPARE(valueAxis(trend.reallocatedChart())->max(), 8.0);

        QDateTimeAxis* time = timeAxis(trend.temperatureChart());
        QVERIFY(time);
        QCOMPARE(time->format(), QStringLiteral("MM-dd HH:mm"));
        // Five ticks include both ends of the axis, so they divide the time range into four equal
        // gaps.
        QCOMPARE(time->tickCount(), 5);
        QCOMPARE(time->gridLineColor(), lightThemePalette()[15]);
        QCOMPARE(valueAxis(trend.healthChart())->labelFormat(), QStringLiteral("%.0f"));
        QCOMPARE(valueAxis(trend.healthChart())->labelsColor(), lightThemePalette()[8]);
        QCOMPARE(trend.healthChart()->backgroundBrush().color(), lightThemePalette()[1]);
        QCOMPARE(trend.healthChart()->plotAreaBackgroundBrush().color(), lightThemePalette()[2]);
    }

    void trendSkipsBadTimesButNotTheirSectors()
    {
        m_fixture->addSample(QStringLiteral("B"), kStart, 30, 90, 0);
        // This row has no usable place on the time axis, but its count of 9 is larger than the 0
        // of the good row.
        m_fixture->addSampleWithBadTime(QStringLiteral("B"), 31, 9);
        TrendChartWidget trend;
        trend.setHistoryDatabase(&m_fixture->history);
        trend.loadHistory(QStringLiteral("B"));
        // The bad row gives no point, yet its 9 sectors still set the end of the axis: 9 + 1 = 10.
        QCOMPARE(ys(onlySeries(trend.reallocatedChart())), QList<double>{0});
        QCOMPARE(valueAxis(trend.reallocatedChart())->max(), 10.0);
    }

    void trendWithoutReallocatedSectorsRunsToTwo()
    {
        // The default of 0 reallocated sectors applies. One above the largest count would end the
        // axis at 1; it runs to 2 instead.
        m_fixture->addSample(QStringLiteral("C"), kStart, 30);
        TrendChartWidget trend;
        trend.setHistoryDatabase(&m_fixture->history);
        trend.loadHistory(QStringLiteral("C"));
        QCOMPARE(valueAxis(trend.reallocatedChart())->min(), 0.0);
        QCOMPARE(valueAxis(trend.reallocatedChart())->max(), 2.0);
    }

    void trendTakesTheThemeAtLoad()
    {
        m_fixture->addSample(QStringLiteral("D"), kStart, 30);
        TrendChartWidget trend;
        trend.setHistoryDatabase(&m_fixture->history);
        // The theme changes after the widget is built and before the load. The chart colours must
        // follow the globals as they are at the load, while the hint label was styled earlier.
        currentThemeMode = 1;
        currentThemePalette = darkThemePalette();
        trend.loadHistory(QStringLiteral("D"));
        QCOMPARE(onlySeries(trend.temperatureChart())->color(), darkThemePalette()[16]);
        QCOMPARE(trend.temperatureChart()->backgroundBrush().color(), darkThemePalette()[1]);
        QCOMPARE(trend.temperatureChart()->titleBrush().color(), darkThemePalette()[7]);
        // The hint keeps the colour it was given at construction.
        QVERIFY(trend.findChild<QLabel*>(QStringLiteral("trendHint"))->styleSheet().contains(lightThemePalette()[8].name()));
    }

    void summaryAndBenchmarkFollowTheTheme()
    {
        m_fixture->addSample(QStringLiteral("T"), kStart, 30, 90);
        m_fixture->addBenchmark(QStringLiteral("T"), kStart, 200, 180, 20, 18);
        // Dark is set before the widgets are constructed, so the summary chart can be checked for
        // dark colours even without data. The colours below are written as numbers, not taken from
        // the palette, so a changed palette entry fails here.
        currentThemeMode = 1;
        currentThemePalette = darkThemePalette();
        SummaryHealthChartWidget summary;
        summary.setHistoryDatabase(&m_fixture->history);
        BenchmarkChartWidget benchmark;
        benchmark.setHistoryDatabase(&m_fixture->history);
        QCOMPARE(summary.chart()->backgroundBrush().color(), QColor(30, 41, 59)); // dark before any load
        summary.loadHistory(QStringLiteral("T"));
        benchmark.loadHistory(QStringLiteral("T"));
        for (QChart* chart : {summary.chart(), benchmark.sequentialView()->chart(), benchmark.randomView()->chart()}) {
            QCOMPARE(chart->backgroundBrush().color(), QColor(30, 41, 59));
            QCOMPARE(chart->plotAreaBackgroundBrush().color(), QColor(17, 24, 39));
            QCOMPARE(chart->titleBrush().color(), QColor(226, 232, 240));
            QCOMPARE(valueAxis(chart)->labelsColor(), QColor(148, 163, 184));
            QCOMPARE(timeAxis(chart)->gridLineColor(), QColor(55, 65, 81));
        }
        // The summary line has a fixed colour, unlike the lines of the trend charts, which take
        // theirs from the palette.
        QCOMPARE(onlySeries(summary.chart())->color(), QColor(34, 150, 70)); // series keep their colours

        // Switching back to light repaints the charts when the palette change arrives.
        currentThemeMode = 0;
        currentThemePalette = lightThemePalette();
        // Changing the globals repaints nothing by itself. sendEvent() delivers the event before
        // it returns, and only to the sequential view, so that is the one chart checked
        // afterwards.
        QEvent change(QEvent::PaletteChange);
        QCoreApplication::sendEvent(benchmark.sequentialView(), &change);
        QChart* sequential = benchmark.sequentialView()->chart();
        QCOMPARE(sequential->backgroundBrush().color(), QColor(255, 255, 255));
        QCOMPARE(valueAxis(sequential)->labelsColor(), QColor(100, 116, 139));
        QCOMPARE(timeAxis(sequential)->gridLineColor(), QColor(229, 231, 235));
    }

    // Labels printed without decimals sit on whole numbers only: the ranges the charts
    // use, including the ones that used to read "0, 1, 1, 2, 2".
    void wholeNumberTicks_data()
    {
        // In each row the interval is the smallest of 1, 2, 5, 10, 20, 50 and so on that leaves at
        // most six ticks. For 0..60, steps of 10 would need seven ticks, so the step is 20 and
        // there are four.
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<double>("interval");
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("no reallocated sectors") << 0.0 << 2.0 << 1.0 << QList<double>{0, 1, 2};
        // Ticks are multiples of the interval, not steps from the lower end: for 35..41 with step
        // 2 they are 36, 38 and 40, and neither end has a label.
        QTest::newRow("a steady temperature") << 35.0 << 41.0 << 2.0 << QList<double>{36, 38, 40};
        QTest::newRow("five degrees") << 0.0 << 5.0 << 1.0 << QList<double>{0, 1, 2, 3, 4, 5};
        QTest::newRow("temperature 0..60") << 0.0 << 60.0 << 20.0 << QList<double>{0, 20, 40, 60};
        QTest::newRow("health 0..100") << 0.0 << 100.0 << 20.0 << QList<double>{0, 20, 40, 60, 80, 100};
        QTest::newRow("SMART 0..255") << 0.0 << 255.0 << 50.0 << QList<double>{0, 50, 100, 150, 200, 250};
        QTest::newRow("SMART 0..113") << 0.0 << 113.0 << 20.0 << QList<double>{0, 20, 40, 60, 80, 100};
        // The interval does not go below 1, so 0..1.1 has ticks at 0 and 1 and the top end stays
        // unlabelled. A benchmark chart has this range when its values are all below 1.
        QTest::newRow("throughput below one") << 0.0 << 1.1 << 1.0 << QList<double>{0, 1};
        // Steps of 2000 would give seven ticks, 0 to 12000, so the next step, 5000, is taken and
        // three remain.
        QTest::newRow("many sectors") << 0.0 << 12001.0 << 5000.0 << QList<double>{0, 5000, 10000};
        // An empty range still has an interval of 1 and one tick, so an axis is not given a step
        // of zero.
        QTest::newRow("one value") << 7.0 << 7.0 << 1.0 << QList<double>{7};
    }
    void wholeNumberTicks()
    {
        QFETCH(double, lo);
        QFETCH(double, hi);
        // The leading :: is needed because the test slot has the same name and would otherwise
        // hide the free function.
        const WholeNumberTicks ticks = ::wholeNumberTicks(lo, hi);
        QTEST(ticks.interval, "interval");
        QTEST(ticks.values, "values");
    }

    // Five ticks of a chart begun a minute ago fall into five different minutes.
    void minuteTickRanges()
    {
        const QDateTime t = kStart;
        // Five ticks have four gaps of at least a minute each, so the range must cover 240 s. A
        // single moment is widened by half of that, 120 s, on both sides.
        QCOMPARE(minuteTickRange(t, t, 5), qMakePair(t.addSecs(-120), t.addSecs(120)));
        // The samples already cover 60 s and 180 s are lacking, so each side gets 90: from -90 to
        // 60 + 90 = 150.
        QCOMPARE(minuteTickRange(t, t.addSecs(60), 5), qMakePair(t.addSecs(-90), t.addSecs(150)));
        // Two days are more than the minimum, so the range is returned as it came.
        QCOMPARE(minuteTickRange(t, t.addDays(2), 5), qMakePair(t, t.addDays(2)));
        // Two ticks have one gap and need 60 s. With 30 present, 15 are added on each side, giving
        // -15 to 45.
        QCOMPARE(minuteTickRange(t, t.addSecs(30), 2), qMakePair(t.addSecs(-15), t.addSecs(45)));
    }

    void newChartsGetHonestAxes()
    {
        m_fixture->addSample(QStringLiteral("N"), kStart, 38, 100, 0);
        // One minute between the samples is less than five ticks need, and no sectors are
        // reallocated, so both the time axis and the sector axis meet their smallest ranges here.
        m_fixture->addSample(QStringLiteral("N"), kStart.addSecs(60), 38, 100, 0);
        TrendChartWidget trend;
        trend.setHistoryDatabase(&m_fixture->history);
        trend.loadHistory(QStringLiteral("N"));
        QValueAxis* reallocated = valueAxis(trend.reallocatedChart());
        // Dynamic ticks lie at the anchor plus whole multiples of the interval. With anchor 0 and
        // interval 1, the axis 0..2 is labelled 0, 1, 2, where a fixed number of ticks could fall
        // on fractions.
        QCOMPARE(reallocated->tickType(), QValueAxis::TicksDynamic);
        QCOMPARE(reallocated->tickInterval(), 1.0);
        QCOMPARE(reallocated->tickAnchor(), 0.0);
        QDateTimeAxis* time = timeAxis(trend.healthChart());
        QCOMPARE(time->tickCount(), 5);
        // The 60 s between the samples are widened to 240, so the five labels, printed to the
        // minute, all differ.
        QCOMPARE(time->min().secsTo(time->max()), 240);
    }

    // A health of 100 % lies on the plot's top edge: the whole line is drawn there,
    // above the plot's frame, not half of it.
    void fullHealthLineShowsAtTheTopEdge()
    {
        m_fixture->addSample(QStringLiteral("F100"), kStart, 30, 100);
        m_fixture->addSample(QStringLiteral("F100"), kStart.addSecs(3600), 30, 100);
        SummaryHealthChartWidget summary;
        summary.setHistoryDatabase(&m_fixture->history);
        summary.loadHistory(QStringLiteral("F100"));
        QChartView* view = summary.findChild<QChartView*>();
        // The view has to reach its final size before the events are sent and the picture is
        // taken, since the plot area read below must belong to the same layout as the image.
        view->resize(520, 240);
        QCoreApplication::sendPostedEvents(); // lays the chart out
        const QImage image = testsupport::paintWidget(*view, QSize(520, 240));
        const QRectF plot = summary.chart()->plotArea();
        // The row just above the plot holds the upper part of the line, blended green.
        int above = 0;
        // Ten pixels at each end are left out, so the count does not depend on how the corners of
        // the plot are drawn.
        for (int x = int(plot.left()) + 10; x < int(plot.right()) - 10; ++x) {
            const QColor colour = testsupport::pixel(image, x, int(plot.top()) - 1);
            // The line's colour (34, 150, 70) has green 116 above red, while white or grey has a
            // difference of 0. On a white ground, a pixel that is a little over a third line
            // colour passes the limit of 40.
            above += colour.green() - colour.red() > 40 ? 1 : 0;
        }
        // More than half of the plot's width must be green, so a few stray pixels from a label or
        // a corner are not enough.
        QVERIFY2(above > plot.width() / 2, qPrintable(QString::number(above)));
    }

    // The first scan of a disk stores one sample: every chart shows it as a point in
    // the series' colour, at its value on the axis; the second sample turns it into a
    // line.
    void firstSampleShowsAsAPoint()
    {
        m_fixture->addSample(QStringLiteral("ONE"), kStart, 41, 95, 3);
        // The two values within each chart differ, so the two markers lie apart. With equal values
        // one would cover the other, and the covered series would not show its colour at its
        // point.
        m_fixture->addBenchmark(QStringLiteral("ONE"), kStart, 200, 150, 0.5, 0.9);
        TrendChartWidget trend;
        trend.setHistoryDatabase(&m_fixture->history);
        trend.loadHistory(QStringLiteral("ONE"));
        SummaryHealthChartWidget summary;
        summary.setHistoryDatabase(&m_fixture->history);
        summary.loadHistory(QStringLiteral("ONE"));
        BenchmarkChartWidget benchmark;
        benchmark.setHistoryDatabase(&m_fixture->history);
        benchmark.loadHistory(QStringLiteral("ONE"));
        QCOMPARE(summary.chart()->title(), QStringLiteral("Health (%)"));
        QCOMPARE(ys(onlySeries(trend.temperatureChart())), QList<double>{41});
        QCOMPARE(ys(onlySeries(trend.reallocatedChart())), QList<double>{3});
        QCOMPARE(ys(onlySeries(summary.chart())), QList<double>{95});

        // The trend widget contributes three views, the summary one and the benchmark two. The
        // count of 6 makes sure that the loop below does not pass by finding too few.
        QList<QChartView*> views = trend.findChildren<QChartView*>();
        views << summary.findChild<QChartView*>() << benchmark.sequentialView() << benchmark.randomView();
        QCOMPARE(views.size(), 6);
        for (QChartView* view : std::as_const(views)) {
            // The helper resizes the window that holds the view, paints it and returns a
            // description of the first problem, or an empty string when there is none.
            const QString fault = testsupport::lonePointFault(*view, QSize(560, 720));
            QVERIFY2(fault.isEmpty(), qPrintable(view->chart()->title() + QStringLiteral(": ") + fault));
        }

        // The benchmark has no second run, so only the four charts fed by samples are loaded and
        // checked again.
        m_fixture->addSample(QStringLiteral("ONE"), kStart.addSecs(600), 42, 95, 3);
        trend.loadHistory(QStringLiteral("ONE"));
        summary.loadHistory(QStringLiteral("ONE"));
        for (QChart* chart : {trend.temperatureChart(), trend.healthChart(), trend.reallocatedChart(), summary.chart()}) {
            QCOMPARE(onlySeries(chart)->count(), 2);
            // Markers are switched off again once there are two points, because the line between
            // them is visible by itself.
            QVERIFY(!onlySeries(chart)->pointsVisible());
        }
    }

    void trendClearKeepsTitles()
    {
        m_fixture->addSample(QStringLiteral("E"), kStart, 30);
        TrendChartWidget trend;
        trend.setHistoryDatabase(&m_fixture->history);
        trend.loadHistory(QStringLiteral("E"));
        // Clearing removes series and axes but leaves the title of the last load. This differs
        // from loading a disk without samples, which puts the waiting text there.
        trend.clear();
        trend.clear(); // clearing an empty chart is harmless
        QVERIFY(trend.healthChart()->series().isEmpty());
        QVERIFY(trend.healthChart()->axes().isEmpty());
        QCOMPARE(trend.healthChart()->title(), QStringLiteral("健康评分历史 (%)"));
    }

    void summaryShowsHealthOrSaysThereIsNone()
    {
        SummaryHealthChartWidget summary;
        summary.setHistoryDatabase(&m_fixture->history);
        QCOMPARE(summary.chart()->title(), QStringLiteral("Health (%)"));
        // The title follows the last action: plain before a load, with the "no samples yet" ending
        // after an empty load, and plain again after a load with data or a clear().
        summary.loadHistory(QStringLiteral("NONE"));
        QCOMPARE(summary.chart()->title(), QStringLiteral("Health (%) — no samples yet"));
        QVERIFY(summary.chart()->series().isEmpty());
        QVERIFY(summary.chart()->axes().isEmpty());

        m_fixture->addSample(QStringLiteral("F"), kStart, 30, 88);
        m_fixture->addSample(QStringLiteral("F"), kStart.addSecs(60), 30, 87);
        summary.loadHistory(QStringLiteral("F"));
        QCOMPARE(summary.chart()->title(), QStringLiteral("Health (%)"));
        QLineSeries* health = onlySeries(summary.chart());
        QVERIFY(health);
        QCOMPARE(ys(health), (QList<double>{88, 87}));
        QCOMPARE(health->color(), QColor(34, 150, 70));
        QCOMPARE(valueAxis(summary.chart())->max(), 100.0);
        QCOMPARE(valueAxis(summary.chart())->titleText(), QStringLiteral("%"));
        // In Qt, "hh" without an AM/PM marker counts from 00 to 23, so these labels read like the
        // "HH" ones of the trend charts.
        QCOMPARE(timeAxis(summary.chart())->format(), QStringLiteral("MM-dd hh:mm"));

        // Loading an unknown disk after one with data must not leave the old state: the title
        // changes back to the one that says there are no samples.
        summary.loadHistory(QStringLiteral("NONE"));
        QCOMPARE(summary.chart()->title(), QStringLiteral("Health (%) — no samples yet"));
        summary.clear();
        QCOMPARE(summary.chart()->title(), QStringLiteral("Health (%)"));
    }

    // A scan that could not read the disk's health stores score -1 and no sector
    // counts: the health and sector charts leave it out, the temperature stays.
    void unreadScansStayOutOfHealthCharts()
    {
        m_fixture->addSample(QStringLiteral("U"), kStart, 40, 90, 1);
        // The score -1 marks the unread scan. Its sector count is stored as 0, which looks like a
        // real value, so the score has to decide whether the count is drawn.
        m_fixture->addSample(QStringLiteral("U"), kStart.addSecs(60), 41, -1, 0);
        m_fixture->addSample(QStringLiteral("U"), kStart.addSecs(120), 42, 80, 2);
        SummaryHealthChartWidget summary;
        summary.setHistoryDatabase(&m_fixture->history);
        summary.loadHistory(QStringLiteral("U"));
        QCOMPARE(ys(onlySeries(summary.chart())), (QList<double>{90, 80}));
        TrendChartWidget trend;
        trend.setHistoryDatabase(&m_fixture->history);
        trend.loadHistory(QStringLiteral("U"));
        // A missing health score is left out, while a missing temperature is drawn at 0; the two
        // kinds of gap are treated differently.
        QCOMPARE(ys(onlySeries(trend.healthChart())), (QList<double>{90, 80}));
        // The middle 0 is gone. Drawn as a point, it would look as if the count had dropped from 1
        // to 0 and then risen to 2.
        QCOMPARE(ys(onlySeries(trend.reallocatedChart())), (QList<double>{1, 2}));
        QCOMPARE(ys(onlySeries(trend.temperatureChart())), (QList<double>{40, 41, 42}));
    }

    // Each chart reads the newest rows up to its limit; ten more are stored, row n with
    // the value n, so the oldest row drawn has the value 10.
    void chartsReadTheNewestRowsUpToTheirLimit_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<int>("limit");
        // For the limit 500, rows 0 to 509 are stored and 10 to 509 are drawn.
        QTest::newRow("trend") << "trend" << 500;
        QTest::newRow("summary") << "summary" << 120;
        QTest::newRow("benchmark") << "benchmark" << 100;
    }
    void chartsReadTheNewestRowsUpToTheirLimit()
    {
        QFETCH(QString, chart);
        QFETCH(int, limit);
        const QString key = QStringLiteral("LIMIT");
        // The rows are a minute apart, so their order in time is the order of n. The health score
        // is n % 101 to stay within 0..100; row 10 still has the score 10, which is what the check
        // of the first point needs.
        for (int n = 0; n < limit + 10; ++n) {
            if (chart == "benchmark")
                m_fixture->addBenchmark(key, kStart.addSecs(n * 60), n, 1, 1, 1);
            else
                m_fixture->addSample(key, kStart.addSecs(n * 60), 30, n % 101, quint64(n));
        }
        // All three widgets are declared outside the branches, because the series found in a
        // branch belongs to its widget and is used after the branch ends.
        TrendChartWidget trend;
        SummaryHealthChartWidget summary;
        BenchmarkChartWidget benchmark;
        QLineSeries* series = nullptr;
        if (chart == "trend") {
            trend.setHistoryDatabase(&m_fixture->history);
            trend.loadHistory(key);
            // The sector chart is read because its y value is n itself; the temperature is the
            // same in every row and the score starts over after 100.
            series = onlySeries(trend.reallocatedChart());
        } else if (chart == "summary") {
            summary.setHistoryDatabase(&m_fixture->history);
            summary.loadHistory(key);
            series = onlySeries(summary.chart());
        } else {
            benchmark.setHistoryDatabase(&m_fixture->history);
            benchmark.loadHistory(key);
            // The sequential chart has two lines. The first is the read speed, which was given the
            // value n, while the other values are all 1.
            series = qobject_cast<QLineSeries*>(benchmark.sequentialView()->chart()->series().first());
        }
        QVERIFY(series);
        QCOMPARE(series->count(), limit);
        QCOMPARE(series->points().first().y(), 10.0);
        // The last point must be the newest row, n = limit + 9. For the limit 500 that is 509
        // minutes after the start, so the rows were cut at the old end and not at the new one.
        QCOMPARE(series->points().last().x(), double(kStart.addSecs((limit + 9) * 60).toMSecsSinceEpoch()));
    }

    void benchmarkWithOneRun()
    {
        m_fixture->addBenchmark(QStringLiteral("H"), kStart, 200, 180, 0.5, 0.8);
        BenchmarkChartWidget benchmark;
        benchmark.setHistoryDatabase(&m_fixture->history);
        benchmark.loadHistory(QStringLiteral("H"));
        QChart* sequential = benchmark.sequentialView()->chart();
        QChart* random = benchmark.randomView()->chart();
        QCOMPARE(sequential->title(), QStringLiteral("Sequential Throughput (MB/s)"));
        QCOMPARE(sequential->series().size(), 2);
        // Each line in its own colour.
        const QList<QPair<QString, QColor>> lines = {{"Seq Read", QColor(45, 125, 210)}, {"Seq Write", QColor(220, 80, 40)},
                                                     {"4K Read", QColor(45, 160, 120)}, {"4K Write", QColor(180, 60, 160)}};
        // The lines are joined in the order of the expected list, sequential before random and
        // read before write, so one index serves both lists.
        const QList<QAbstractSeries*> drawn = sequential->series() + random->series();
        QCOMPARE(drawn.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QCOMPARE(drawn.at(i)->name(), lines.at(i).first);
            QCOMPARE(qobject_cast<QLineSeries*>(drawn.at(i))->color(), lines.at(i).second);
        }
        QVERIFY(sequential->legend()->isVisible());
        // The axis leaves a tenth above the larger of the two values: 200 for reading, not 180 for
        // writing, gives 220.
        QCOMPARE(valueAxis(sequential)->max(), 1.1 * 200);
        QCOMPARE(valueAxis(sequential)->titleText(), QStringLiteral("MB/s"));
        QCOMPARE(timeAxis(sequential)->titleText(), QStringLiteral("Time"));
        // Both 4K values below 1: the axis still runs to 1.1.
        QCOMPARE(qobject_cast<QLineSeries*>(random->series().at(1))->count(), 1);
        // The maximum is taken as at least 1 before the tenth is added, so the value 0.8 gives 1.1
        // and not 0.88.
        QCOMPARE(valueAxis(random)->max(), 1.1);
    }

    void benchmarkPutsTheOldestRunFirst()
    {
        // The later run is stored first, so a chart that kept the order of insertion would show
        // 300 before 100.
        m_fixture->addBenchmark(QStringLiteral("I"), kStart.addDays(1), 300, 1, 1, 1);
        m_fixture->addBenchmark(QStringLiteral("I"), kStart, 100, 1, 1, 1);
        BenchmarkChartWidget benchmark;
        benchmark.setHistoryDatabase(&m_fixture->history);
        benchmark.loadHistory(QStringLiteral("I"));
        const auto* read = qobject_cast<QLineSeries*>(benchmark.sequentialView()->chart()->series().first());
        // ys() takes a pointer to a non-const series but only reads from it, so casting the const
        // away changes nothing.
        QCOMPARE(ys(const_cast<QLineSeries*>(read)), (QList<double>{100, 300}));
    }

    void benchmarkWithoutRunsIsEmpty()
    {
        m_fixture->addBenchmark(QStringLiteral("J"), kStart, 100, 90, 10, 9);
        BenchmarkChartWidget benchmark;
        benchmark.setHistoryDatabase(&m_fixture->history);
        // A disk with runs is loaded first, so the load after it has something to remove; a fresh
        // widget would be empty anyway.
        benchmark.loadHistory(QStringLiteral("J"));
        benchmark.loadHistory(QStringLiteral("NONE"));
        for (QChartView* view : {benchmark.sequentialView(), benchmark.randomView()}) {
            QVERIFY(view->chart()->series().isEmpty());
            QVERIFY(view->chart()->axes().isEmpty());
        }
        // The title stays as it was, without the ending about missing samples that the summary
        // chart adds.
        QCOMPARE(benchmark.randomView()->chart()->title(), QStringLiteral("4K Random Throughput (MB/s)"));
    }

    void clearingAChartDeletesWhatItRemoves()
    {
        m_fixture->addSample(QStringLiteral("K"), kStart, 30);
        TrendChartWidget trend;
        trend.setHistoryDatabase(&m_fixture->history);
        trend.loadHistory(QStringLiteral("K"));
        // A QPointer becomes null when its object is destroyed, so it can be asked about a deleted
        // series where a plain pointer could not.
        QList<QPointer<QObject>> removed;
        for (QChart* chart : {trend.temperatureChart(), trend.healthChart(), trend.reallocatedChart()}) {
            for (QAbstractSeries* series : chart->series())
                removed << series;
            for (QAbstractAxis* axis : chart->axes())
                removed << axis;
        }
        // Three charts with one series and two axes each make 9 objects.
        QCOMPARE(removed.size(), 9);
        // Loading the same disk again also builds everything anew. No events are processed before
        // the check below, so the old objects must be deleted during the load itself and not
        // later.
        trend.loadHistory(QStringLiteral("K"));
        for (const QPointer<QObject>& object : removed)
            QVERIFY(object.isNull());
        clearChartView(nullptr); // harmless
    }

    void thousandRefreshesStayFlat()
    {
        // Fifty samples ten minutes apart give the lines different values and enough points that a
        // leaked series would take noticeable memory.
        for (int i = 0; i < 50; ++i)
            m_fixture->addSample(QStringLiteral("L"), kStart.addSecs(i * 600), 30 + i % 10, 90, quint64(i));
        m_fixture->addBenchmark(QStringLiteral("L"), kStart, 100, 90, 10, 9);
        TrendChartWidget trend;
        SummaryHealthChartWidget summary;
        BenchmarkChartWidget benchmark;
        trend.setHistoryDatabase(&m_fixture->history);
        summary.setHistoryDatabase(&m_fixture->history);
        benchmark.setHistoryDatabase(&m_fixture->history);
        // No event loop runs between the rounds, so deferred deletions have to be delivered by
        // hand. Without that they would pile up and look like a leak in objectCount().
        auto refresh = [&] {
            trend.loadHistory(QStringLiteral("L"));
            summary.loadHistory(QStringLiteral("L"));
            benchmark.loadHistory(QStringLiteral("L"));
            // The chart's own graphics items go through deferred deletion, as in the event loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        const QList<QChart*> charts{trend.temperatureChart(), trend.healthChart(), trend.reallocatedChart(),
                                    summary.chart(), benchmark.sequentialView()->chart(),
                                    benchmark.randomView()->chart()};
        // Counts all QObject descendants of the six charts, so leftovers that series() and axes()
        // do not list are found too.
        auto objectCount = [&] {
            qsizetype count = 0;
            for (QChart* chart : charts)
                count += chart->findChildren<QObject*>().size();
            return count;
        };
        auto seriesAndAxes = [&] {
            QList<QPointer<QObject>> objects;
            for (QChart* chart : charts) {
                for (QAbstractSeries* series : chart->series())
                    objects << series;
                for (QAbstractAxis* axis : chart->axes())
                    objects << axis;
            }
            return objects;
        };
        // The first rounds may fill caches and let the allocator grow, so the starting values are
        // taken only after 20 of them.
        for (int i = 0; i < 20; ++i)
            refresh();
        const qsizetype objects = objectCount();
        const qint64 memory = residentKb();
        for (int i = 0; i < 1000; ++i) {
            const QList<QPointer<QObject>> previous = seriesAndAxes();
            // Eight series: three trend lines, one summary line and two in each benchmark chart.
            // Twelve axes: two for each of the six charts. A smaller number would mean that the
            // check below covers too little.
            QCOMPARE(previous.size(), 8 + 12);
            refresh();
            for (const QPointer<QObject>& object : previous)
                QVERIFY(object.isNull());
        }
        // The number of objects must be exactly the same after 1000 rounds; only the memory is
        // given a margin.
        QCOMPARE(objectCount(), objects);
        // A leak of 20 series and axes per refresh would add megabytes.
        const qint64 growth = residentKb() - memory;
        // 4096 kB over 1000 rounds allows about 4 kB a round, which leaves room for the
        // allocator's own variation.
        QVERIFY2(growth < 4096, qPrintable(QStringLiteral("grew by %1 kB").arg(growth)));
    }

private:
    // Set only between init() and cleanup(). The widgets are given the address of the database
    // inside it, so it must not be replaced while a test still uses them.
    std::unique_ptr<testsupport::HistoryFixture> m_fixture;
};

// The runner creates the object through this registration with a plain new, so the class must keep
// a constructor without arguments.
KESTROVA_TEST_CLASS(ChartsTest)
#include "test_charts.moc"
