/*
 * Checks the temperature figures, advice, colours and axis range with plain values first, then the
 * tab that shows them. A widget test stores samples under a disk key, gives the tab the history
 * database, and calls setDisk with a current reading and the same key; labels, bars and chart are
 * read after that. Throughout, -1 stands for no reading and 0 is a real temperature. The theme
 * tests write global theme state and set it back to light at the end.
 */
#include "support/diskbuilder.h"
#include "support/scopedtimezone.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"
#include "views/historyfixture.h"
#include "views/chartsampling.h"

#include "app/shell/theme.h"
#include "views/gradientscalebar.h"
#include "views/temperaturestats.h"
#include "views/temperaturetabwidget.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineSeries>
#include <QValueAxis>
#include <QtTest>

using testsupport::DiskBuilder;

// Lets QList<DiskSample> pass through the data columns as a QVariant. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(DiskSample)

namespace {

// computeTemperatureStats takes the day as an argument, so a fixed date keeps its rows independent
// of the clock. The widget tests use the real date.
const QDate kToday(2024, 5, 20);
// Whole style sheets compared as text, so the order of the properties and the spacing count as
// well as the colour. Grey marks a row without a value.
const QString kGrey = QStringLiteral("color: #94a3b8; font-weight: bold; font-size: 11pt;");
// Ink, amber and red are the colours of valueColour_data in hex: #0f172a is 15, 23, 42.
const QString kInk = QStringLiteral("color: #0f172a; font-weight: bold; font-size: 11pt;");
const QString kAmber = QStringLiteral("color: #ca8a04; font-weight: bold; font-size: 11pt;");
const QString kRed = QStringLiteral("color: #dc2626; font-weight: bold; font-size: 11pt;");

// The time is local, which is the clock that decides whether a sample belongs to today.
DiskSample sample(const QDate& date, int hour, int temperature)
{
    DiskSample s;
    s.sampledAt = QDateTime(date, QTime(hour, 0));
    s.temperatureC = temperature;
    return s;
}

// Leaves sampledAt unset, so the sample belongs to no day and can count only for the lifetime
// maximum.
DiskSample undated(int temperature)
{
    DiskSample s;
    s.temperatureC = temperature;
    return s;
}

} // namespace

// The temperature tab: its statistics and advice as plain functions over samples,
// and the widget on a history database and per-disk limits of its own.
class TemperatureTabTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_store = std::make_unique<testsupport::TempStore>();
        m_fixture = std::make_unique<testsupport::HistoryFixture>();
    }
    void cleanup()
    {
        // Reverse order of init: the history fixture goes before the store that was created ahead
        // of it.
        m_fixture.reset();
        m_store.reset();
    }

    // Today's average uses today's samples and leaves the current reading out; with no samples
    // today the reading itself stands in. Both maxima include the reading. In the first row 50 is
    // yesterday's, so average and today's maximum are 41 and only the lifetime maximum is 50.
    void statistics_data()
    {
        QTest::addColumn<QList<DiskSample>>("samples");
        QTest::addColumn<int>("current");
        QTest::addColumn<double>("average");
        QTest::addColumn<int>("todayMax");
        QTest::addColumn<int>("lifetimeMax");
        const QDate yesterday = kToday.addDays(-1);
        QTest::newRow("reading only, nothing today")
            << QList<DiskSample>{sample(yesterday, 12, 50)} << 41 << 41.0 << 41 << 50;
        // Today's maximum includes the current reading.
        QTest::newRow("reading above today's samples")
            << QList<DiskSample>{sample(kToday, 8, 38), sample(kToday, 9, 40), sample(kToday, 10, 39)} << 45 << 39.0
            << 45 << 45;
        // (44 + 40) / 2 = 42. The lower reading of 35 changes neither the average nor a maximum.
        QTest::newRow("reading below today's samples")
            << QList<DiskSample>{sample(kToday, 8, 44), sample(kToday, 9, 40)} << 35 << 42.0 << 44 << 44;
        QTest::newRow("nothing at all") << QList<DiskSample>{} << -1 << -1.0 << -1 << -1;
        // The missing reading must stay out of the figures: (30 + 33) / 2 = 31.5.
        QTest::newRow("no reading, samples today")
            << QList<DiskSample>{sample(kToday, 1, 30), sample(kToday, 2, 33)} << -1 << 31.5 << 33 << 33;
        // 66 has no date, so it raises the lifetime maximum and leaves today's average and maximum
        // at 30.
        QTest::newRow("undated counts for the lifetime only")
            << QList<DiskSample>{undated(66), sample(kToday, 3, 30)} << -1 << 30.0 << 30 << 66;
        QTest::newRow("no-reading samples are skipped")
            << QList<DiskSample>{sample(kToday, 3, -1), sample(yesterday, 3, -1)} << -1 << -1.0 << -1 << -1;
        // Guards against treating 0 as missing: a check for values above 0 would give -1 in all
        // three figures.
        QTest::newRow("0 degrees is a value") << QList<DiskSample>{} << 0 << 0.0 << 0 << 0;
    }
    void statistics()
    {
        QFETCH(QList<DiskSample>, samples);
        QFETCH(int, current);
        // The reading is passed through unchanged as currentC, -1 included.
        const TemperatureStats stats = computeTemperatureStats(samples, current, kToday);
        QCOMPARE(stats.currentC, current);
        QTEST(stats.todayAverageC, "average");
        QTEST(stats.todayMaxC, "todayMax");
        QTEST(stats.lifetimeMaxC, "lifetimeMax");
    }

    // The cases are tried in order: no reading, current at critical, today's peak at warning,
    // fine. The first row has a peak of 80 above both limits and still reports missing data.
    void advice_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("todayMax");
        QTest::addColumn<int>("warning");
        QTest::addColumn<int>("critical");
        QTest::addColumn<QString>("expected");
        const QString good = QStringLiteral("✔ 温度状态良好。建议在 S.M.A.R.T. 页校正温度偏移量以获得更准确读数。");
        QTest::newRow("no reading") << -1 << 80 << 60 << 70 << "无法获取此磁盘的温度数据。";
        // Limits are inclusive, and the text quotes the critical one. The peak is past the warning
        // limit of 43 too, so the critical case has to be tried first.
        QTest::newRow("at critical") << 50 << 50 << 43 << 50
                                     << "⚠ 当前温度已达到或超过警戒值（50 °C）。建议检查散热与负载。";
        // The current 40 is far below both limits; the peak alone brings this advice. One degree
        // less, 59 in the next row, is fine.
        QTest::newRow("peak at warning") << 40 << 60 << 60 << 70 << "今日峰值温度已达预警水平，建议持续关注。";
        QTest::newRow("fine") << 40 << 59 << 60 << 70 << good;
        // A limit of 0 is switched off, otherwise 90 degrees would count as critical.
        QTest::newRow("no limits") << 90 << 90 << 0 << 0 << good;
    }
    void advice()
    {
        QFETCH(int, current);
        QFETCH(int, todayMax);
        QFETCH(int, warning);
        QFETCH(int, critical);
        QTEST(temperatureAdvice(current, todayMax, {warning, critical, false}), "expected");
    }

    void valueColour_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("expected");
        // Tested with limits 43 and 50, both inclusive: 42 is the last value in the normal colour.
        QTest::newRow("below warning") << 42 << QColor(15, 23, 42);
        QTest::newRow("warning") << 43 << QColor(202, 138, 4);
        QTest::newRow("critical") << 50 << QColor(220, 38, 38);
    }
    void valueColour()
    {
        QFETCH(int, value);
        QTEST(temperatureValueColor(value, {43, 50, true}), "expected");
    }

    // The range is the lowest value less 3 to the highest plus 3, not going below 0: 1 and 2 would
    // give -2 and are held at 0. In the last row the lowest value counts as 100 at most, so the
    // axis starts at 100 - 3 = 97 instead of 102.
    void axisRange_data()
    {
        QTest::addColumn<QList<int>>("temperatures");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::newRow("20 and 22") << QList<int>{20, 22} << 17.0 << 25.0;
        QTest::newRow("1 and 2") << QList<int>{1, 2} << 0.0 << 5.0;
        QTest::newRow("above 100") << QList<int>{105, 110} << 97.0 << 113.0;
    }
    void axisRange()
    {
        QFETCH(QList<int>, temperatures);
        const QPair<double, double> range = temperatureAxisRange(temperatures);
        QTEST(range.first, "lo");
        QTEST(range.second, "hi");
    }

    void tabShowsTodaysStatistics()
    {
        const QDateTime now = QDateTime::currentDateTime();
        // The three samples share one timestamp and still remain three points in the chart.
        for (int t : {38, 40, 39})
            m_fixture->addSample(QStringLiteral("A"), now, t);
        TemperatureTabWidget tab;
        tab.setHistoryDatabase(&m_fixture->history);
        // The reading of 45 is not among the stored samples. It lifts both maxima to 45 but leaves
        // the average at (38 + 40 + 39) / 3 = 39.
        tab.setDisk(DiskBuilder(0).serial(QStringLiteral("A")).temperature(45), QStringLiteral("A"));
        QCOMPARE(tab.valueLabel(TemperatureTabWidget::Current)->text(), QStringLiteral("45 °C"));
        QCOMPARE(tab.valueLabel(TemperatureTabWidget::TodayAverage)->text(), QStringLiteral("39.00 °C"));
        QCOMPARE(tab.valueLabel(TemperatureTabWidget::TodayMaximum)->text(), QStringLiteral("45 °C"));
        QCOMPARE(tab.valueLabel(TemperatureTabWidget::LifetimeMaximum)->text(), QStringLiteral("45 °C"));
        QCOMPARE(tab.valueLabel(TemperatureTabWidget::Current)->styleSheet(), kInk);
        QCOMPARE(tab.bar(TemperatureTabWidget::TodayAverage)->value(), 39.0);
        // The bar marks the warning limit as a fraction of its 70 degree scale; 60 is the limit in
        // force when nothing is configured.
        QCOMPARE(tab.bar(TemperatureTabWidget::Current)->threshold(), 60.0 / 70);
        QCOMPARE(tab.adviceLabel()->text(),
                 QStringLiteral("✔ 温度状态良好。建议在 S.M.A.R.T. 页校正温度偏移量以获得更准确读数。"));
        // The chart: three points, the axis 3 degrees around them.
        auto* series = qobject_cast<QLineSeries*>(tab.chart()->series().value(0));
        // value(0) on an empty list gives null, and so does a cast to the wrong series type.
        // Stopping here avoids using a null pointer below.
        QVERIFY(series);
        QCOMPARE(series->count(), 3);
        QCOMPARE(series->pen().color(), QColor(37, 99, 235));
        auto* axis = qobject_cast<QValueAxis*>(tab.chart()->axes(Qt::Vertical).value(0));
        // 38 - 3 and 40 + 3. The current reading is not charted, or the top would be 48.
        QCOMPARE(axis->min(), 35.0);
        QCOMPARE(axis->max(), 43.0);
    }

    // Figures and chart come from the newest 500 samples: ten hot ones before them are gone.
    void tabReadsTheNewest500Samples()
    {
        // 510 samples a minute apart span about eight and a half hours, so from three days back
        // all of them end before today.
        const QDateTime start = QDateTime::currentDateTime().addDays(-3);
        for (int n = 0; n < 510; ++n)
            m_fixture->addSample(QStringLiteral("L"), start.addSecs(60 * n), n < 10 ? 90 : 30);
        TemperatureTabWidget tab;
        tab.setHistoryDatabase(&m_fixture->history);
        tab.setDisk(DiskBuilder(0).serial(QStringLiteral("L")).temperature(35), QStringLiteral("L"));
        // The stored samples still read are all at 30, so 35 is the current reading. A 90 here
        // would mean that the first ten were read as well.
        QCOMPARE(tab.valueLabel(TemperatureTabWidget::LifetimeMaximum)->text(), QStringLiteral("35 °C"));
        auto* series = qobject_cast<QLineSeries*>(tab.chart()->series().value(0));
        QVERIFY(series);
        QCOMPARE(series->count(), 500);
    }

    void todayIsTheLocalDay()
    {
        // Eight hours east of UTC: both samples below lie on the same UTC day, but
        // only one of them on today's local date.
        testsupport::ScopedTimeZone zone("Asia/Shanghai");
        // Read after the zone is set, so that the test and the tab agree on the date. At UTC+8,
        // 23:30 and 00:30 are 15:30 and 16:30 UTC.
        const QDate today = QDate::currentDate();
        m_fixture->addSample(QStringLiteral("TZ"), QDateTime(today.addDays(-1), QTime(23, 30)), 70);
        m_fixture->addSample(QStringLiteral("TZ"), QDateTime(today, QTime(0, 30)), 55);
        TemperatureTabWidget tab;
        tab.setHistoryDatabase(&m_fixture->history);
        tab.setDisk(DiskBuilder(0).temperature(40), QStringLiteral("TZ"));
        // Only the 00:30 sample enters today's figures. Had the other one counted too, the average
        // would be (70 + 55) / 2 = 62.50.
        QCOMPARE(tab.valueLabel(TemperatureTabWidget::TodayAverage)->text(), QStringLiteral("55.00 °C"));
        QCOMPARE(tab.valueLabel(TemperatureTabWidget::TodayMaximum)->text(), QStringLiteral("55 °C"));
        QCOMPARE(tab.valueLabel(TemperatureTabWidget::LifetimeMaximum)->text(), QStringLiteral("70 °C"));
    }

    void tabUsesTheDisksOwnLimits()
    {
        DiskPrefs prefs;
        prefs.useCustomTempThresholds = true;
        prefs.yellowTempC = 43;
        prefs.redTempC = 50;
        // The key has to be the one given to setDisk below. The builder's disk has no serial set
        // here, so the limits and samples are found through that key.
        saveDiskPrefs(QStringLiteral("B"), prefs);
        const QDateTime now = QDateTime::currentDateTime();
        m_fixture->addSample(QStringLiteral("B"), now, 42); // average 42.5 rounds up to amber
        m_fixture->addSample(QStringLiteral("B"), now, 43);
        TemperatureTabWidget tab;
        tab.setHistoryDatabase(&m_fixture->history);
        tab.setDisk(DiskBuilder(0).temperature(50), QStringLiteral("B"));
        QCOMPARE(tab.valueLabel(TemperatureTabWidget::Current)->styleSheet(), kRed);
        QCOMPARE(tab.valueLabel(TemperatureTabWidget::TodayAverage)->text(), QStringLiteral("42.50 °C"));
        // The text keeps two decimals while the colour is chosen from the rounded value, so 42.50
        // is shown in amber although the limit is 43.
        QCOMPARE(tab.valueLabel(TemperatureTabWidget::TodayAverage)->styleSheet(), kAmber);
        QCOMPARE(tab.adviceLabel()->text(), QStringLiteral("⚠ 当前温度已达到或超过警戒值（50 °C）。建议检查散热与负载。"));
        // The scale stays at 70 although this disk's critical limit is 50, so the limits move the
        // mark and not the length of the bar.
        for (int row = 0; row < TemperatureTabWidget::RowCount; ++row)
            QCOMPARE(tab.bar(row)->threshold(), 43.0 / 70);
    }

    void tabWithoutAnyReading()
    {
        TemperatureTabWidget tab;
        tab.setHistoryDatabase(&m_fixture->history);
        // No reading and no samples under this key, so none of the four figures has a source. The
        // rows say "N/A", where a cleared tab says "-".
        tab.setDisk(DiskBuilder(0).temperature(-1), QStringLiteral("NONE"));
        for (int row = 0; row < TemperatureTabWidget::RowCount; ++row) {
            QCOMPARE(tab.valueLabel(row)->text(), QStringLiteral("N/A"));
            QCOMPARE(tab.valueLabel(row)->styleSheet(), kGrey);
            QCOMPARE(tab.bar(row)->value(), -1.0);
        }
        QCOMPARE(tab.adviceLabel()->text(), QStringLiteral("无法获取此磁盘的温度数据。"));
        QVERIFY(tab.chart()->series().isEmpty());
    }

    // Before the disk's first stored scan the chart says it waits for samples; the
    // first sample is a point at its temperature; clear leaves no title behind.
    void chartWaitsThenShowsTheFirstSample()
    {
        TemperatureTabWidget tab;
        tab.setHistoryDatabase(&m_fixture->history);
        tab.setDisk(DiskBuilder(0).serial(QStringLiteral("FIRST")).temperature(38), QStringLiteral("FIRST"));
        QCOMPARE(tab.chart()->title(), QStringLiteral("（等待采样…扫描磁盘后开始记录趋势）"));
        QVERIFY(tab.chart()->series().isEmpty());

        m_fixture->addSample(QStringLiteral("FIRST"), QDateTime::currentDateTime(), 38);
        // The same disk again: setDisk must read the history anew and not skip a disk it already
        // shows, or the new sample would stay out of the chart.
        tab.setDisk(DiskBuilder(0).serial(QStringLiteral("FIRST")).temperature(38), QStringLiteral("FIRST"));
        QVERIFY(tab.chart()->title().isEmpty());
        auto* series = qobject_cast<QLineSeries*>(tab.chart()->series().value(0));
        QVERIFY(series);
        QCOMPARE(series->at(0).y(), 38.0);
        auto* value = qobject_cast<QValueAxis*>(tab.chart()->axes(Qt::Vertical).value(0));
        QVERIFY(value);
        QVERIFY(value->min() < 38 && value->max() > 38);
        // A line through a single point has no length, so the painted view is checked as well as
        // the series. The helper returns a description of what is wrong, empty when nothing is.
        const QString fault = testsupport::lonePointFault(*tab.findChild<QChartView*>(), QSize(820, 600));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        tab.clear();
        QVERIFY(tab.chart()->title().isEmpty());
    }

    void hotReadingFillsTheBar()
    {
        TemperatureTabWidget tab;
        tab.setHistoryDatabase(&m_fixture->history);
        // Both limits are set before setDisk, which is the call that fills the rows and picks
        // their colours.
        tab.alertConfig.temperatureWarningC = 60;
        tab.alertConfig.temperatureCriticalC = 70;
        tab.setDisk(DiskBuilder(0).temperature(75), QStringLiteral("NONE"));
        QCOMPARE(tab.valueLabel(TemperatureTabWidget::Current)->text(), QStringLiteral("75 °C"));
        // The bar stops at the end of its scale while the label keeps the true 75.
        QCOMPARE(tab.bar(TemperatureTabWidget::Current)->value(), 70.0);
        QCOMPARE(tab.valueLabel(TemperatureTabWidget::Current)->styleSheet(), kRed);
    }

    void clearEmptiesButKeepsTheBarThresholds()
    {
        m_fixture->addSample(QStringLiteral("C"), QDateTime::currentDateTime(), 30);
        TemperatureTabWidget tab;
        tab.setHistoryDatabase(&m_fixture->history);
        // 35 differs from the limit used when nothing is set, so the 35 / 70 expected after clear
        // shows that the configured limit was kept.
        tab.alertConfig.temperatureWarningC = 35;
        tab.setDisk(DiskBuilder(0).temperature(30), QStringLiteral("C"));
        tab.clear();
        // -1 is the empty bar, the same value a missing reading gives. The grey style replaces the
        // ink colour that 30 degrees had.
        for (int row = 0; row < TemperatureTabWidget::RowCount; ++row) {
            QCOMPARE(tab.valueLabel(row)->text(), QStringLiteral("-"));
            QCOMPARE(tab.valueLabel(row)->styleSheet(), kGrey);
            QCOMPARE(tab.bar(row)->value(), -1.0);
            QCOMPARE(tab.bar(row)->threshold(), 35.0 / 70);
        }
        QVERIFY(tab.adviceLabel()->text().isEmpty());
        QVERIFY(tab.chart()->series().isEmpty());
        QVERIFY(tab.chart()->axes().isEmpty());
    }

    // The chart has the light look's colours in the light theme and their dark
    // counterparts in the dark one, inside the main window as on its own; its value
    // labels sit on whole degrees.
    void chartFollowsTheTheme()
    {
        // Two equal samples an hour apart give a line to draw and a known axis, 38 - 3 to 38 + 3.
        m_fixture->addSample(QStringLiteral("T"), QDateTime::currentDateTime().addSecs(-3600), 38);
        m_fixture->addSample(QStringLiteral("T"), QDateTime::currentDateTime(), 38);
        struct Look {
            int mode;
            QColor background, plot, labels, grid, line;
        };
        const Look looks[] = {
            {0, QColor(248, 250, 252), QColor(255, 255, 255), QColor(100, 116, 139), QColor(229, 231, 235),
             QColor(37, 99, 235)},
            {1, QColor(15, 23, 42), QColor(17, 24, 39), QColor(148, 163, 184), QColor(55, 65, 81),
             QColor(96, 165, 250)},
        };
        for (const Look& look : looks) {
            // Mode and palette belong together and are both set before the tab is built. Each look
            // gets a new tab; switching a living one is the subject of
            // darkLookKeepsTheTextsReadable.
            currentThemeMode = look.mode;
            currentThemePalette = look.mode ? darkThemePalette() : lightThemePalette();
            TemperatureTabWidget tab;
            tab.setHistoryDatabase(&m_fixture->history);
            tab.setDisk(DiskBuilder(0).serial(QStringLiteral("T")).temperature(38), QStringLiteral("T"));
            QChart* chart = tab.chart();
            QCOMPARE(chart->backgroundBrush().color(), look.background);
            QCOMPARE(chart->plotAreaBackgroundBrush().color(), look.plot);
            auto* value = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
            QVERIFY(value);
            QCOMPARE(value->labelsColor(), look.labels);
            QCOMPARE(value->minorGridLineColor(), look.grid);
            QCOMPARE(value->gridLineColor(), look.grid);
            QCOMPARE(chart->axes(Qt::Horizontal).value(0)->labelsColor(), look.labels);
            QCOMPARE(qobject_cast<QLineSeries*>(chart->series().value(0))->pen().color(), look.line);
            // 35..41: labels on 36, 38 and 40 only.
            QCOMPARE(value->tickType(), QValueAxis::TicksDynamic);
            // Dynamic ticks lie at multiples of the interval counted from the anchor. Dividing
            // 35..41 evenly would put the first label on 35.
            QCOMPARE(value->tickInterval(), 2.0);
            // The painted panel, sampled right of the plot: no bright panel in the dark look.
            auto* view = tab.findChild<QChartView*>();
            // The same size as the painted image, and the layout is run before plotArea is read,
            // so that the plot's coordinates fit the pixels.
            view->resize(600, 300);
            QCoreApplication::sendPostedEvents(); // lays the chart out
            const QImage image = testsupport::paintWidget(*view, QSize(600, 300));
            const QRectF plot = chart->plotArea();
            // Four pixels beyond the right edge lies on the chart's background, outside the plot
            // and away from the labels of the value axis.
            QCOMPARE_COLOR(testsupport::pixel(image, int(plot.right()) + 4, int(plot.center().y())), look.background);
        }
        // Both are global and outlive this test; others compare with light colours such as kInk.
        currentThemeMode = 0;
        currentThemePalette = lightThemePalette();
    }

    void darkLookKeepsTheTextsReadable()
    {
        TemperatureTabWidget tab;
        tab.setHistoryDatabase(&m_fixture->history);
        tab.setDisk(DiskBuilder(0).temperature(30), QStringLiteral("NONE"));
        QCOMPARE(tab.valueLabel(TemperatureTabWidget::Current)->styleSheet(), kInk);
        QEvent styleChange(QEvent::StyleChange);
        currentThemeMode = 1;
        // sendEvent delivers at once, so the label is restyled before the next line reads it. Only
        // the mode is changed here, not currentThemePalette, and the dark colour is expected all
        // the same.
        QCoreApplication::sendEvent(&tab, &styleChange);
        // Copied so that the mode can go back to light before the comparison: a failing QCOMPARE
        // leaves the function at once and would skip the reset.
        const QString dark = tab.valueLabel(TemperatureTabWidget::Current)->styleSheet();
        currentThemeMode = 0;
        QCOMPARE(dark, QStringLiteral("color: %1; font-weight: bold; font-size: 11pt;").arg(darkThemePalette()[7].name()));
        // The way back matters too: the same event with the mode at 0 has to restore the exact
        // light style.
        QCoreApplication::sendEvent(&tab, &styleChange);
        QCOMPARE(tab.valueLabel(TemperatureTabWidget::Current)->styleSheet(), kInk);
        QCOMPARE(tab.adviceLabel()->styleSheet(), QStringLiteral("color: #1d4ed8; padding: 4px 2px;"));
    }

private:
    std::unique_ptr<testsupport::TempStore> m_store;
    // Tabs hold a pointer to this fixture's history. They are locals of the test functions, so
    // they are gone before cleanup drops it.
    std::unique_ptr<testsupport::HistoryFixture> m_fixture;
};

KESTROVA_TEST_CLASS(TemperatureTabTest)
#include "test_temperaturetab.moc"
