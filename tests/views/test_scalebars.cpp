/*
 * Tests the scale bar and the disk-list row by painting them into pictures and comparing single
 * pixels, and by reading texts and values back from their child widgets. The colours depend on a
 * global theme, so init() sets the light one through a ThemeScope and cleanup() puts the former
 * one back; a test can nest a second scope to try the dark theme. The bar tests go through
 * paintBar(), which builds a new bar per call. The row tests pass health, temperature and status
 * to setDisk() and check the texts, limits and colours that come out.
 */
#include "support/testregistry.h"
#include "views/paintsampling.h"

#include "app/shell/theme.h"
#include "views/disklistitemwidget.h"
#include "views/gradientscalebar.h"

#include <QLabel>
#include <QtTest>

using testsupport::paintWidget;
using testsupport::pixel;

namespace {

// As high as the bar's minimum height; row 13, where the tests take their pixels, is the middle.
const QSize kBarSize(200, 26);

// The theme table as in a light or dark run, restored afterwards.
class ThemeScope {
public:
    // The initialisers run before the body, so the members hold the theme as it was before this
    // scope changed it.
    explicit ThemeScope(bool dark) : m_mode(currentThemeMode), m_palette(currentThemePalette)
    {
        // Mode and palette are separate globals and are changed together, so that code reading
        // either one sees the same theme.
        currentThemeMode = dark ? 1 : 0;
        currentThemePalette = dark ? darkThemePalette() : lightThemePalette();
    }
    // Nested scopes have to end in the reverse order of their creation, or an inner theme would be
    // left in place. Local scopes inside a test do so, as cleanup() runs after the test function
    // has returned.
    ~ThemeScope()
    {
        currentThemeMode = m_mode;
        currentThemePalette = m_palette;
    }

private:
    int m_mode;
    ThemePalette m_palette;
};

// The value is measured against maximum, but the threshold is a fraction of the scale, such as
// 45.0 / 70. A threshold of -1 leaves the colour to the steps of the fraction, and a value of -1
// leaves the bar without a fill.
QImage paintBar(double value, int maximum = 100, double threshold = -1, bool gradient = false, const QString& text = {},
                QSize size = kBarSize)
{
    GradientScaleBar bar;
    bar.setMaximum(maximum);
    bar.setValue(value);
    bar.setThreshold(threshold);
    bar.setGradientFill(gradient);
    bar.setText(text);
    return paintWidget(bar, size);
}

} // namespace

// The rounded value bar of the disk list, the temperature tab and the details,
// and the disk-list row that carries two of them.
class ScaleBarsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_theme = std::make_unique<ThemeScope>(false); }
    // Releasing the scope here matters for the next init(): make_unique builds the new scope
    // before the assignment destroys an old one, so a scope still held would make the new one
    // store the test theme as the one to restore.
    void cleanup() { m_theme.reset(); }

    void fillColourFollowsTheFraction_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("95") << 95.0 << -1.0 << QColor(34, 197, 94);
        QTest::newRow("80") << 80.0 << -1.0 << QColor(132, 204, 22);
        QTest::newRow("60") << 60.0 << -1.0 << QColor(234, 179, 8);
        QTest::newRow("40") << 40.0 << -1.0 << QColor(249, 115, 22);
        QTest::newRow("20") << 20.0 << -1.0 << QColor(239, 68, 68);
        // The temperature bars: 45/70 of the scale turns red.
        QTest::newRow("44 of 70") << 44.0 / 70 * 100 << 45.0 / 70 << QColor(34, 197, 94);
        // The threshold itself already counts as reached: 44 / 70 is about 0.629 and stays green,
        // 45 / 70 is about 0.643 and turns red. There are no colours in between when a threshold
        // is set.
        QTest::newRow("45 of 70") << 45.0 / 70 * 100 << 45.0 / 70 << QColor(239, 68, 68);
    }
    void fillColourFollowsTheFraction()
    {
        QFETCH(double, value);
        QFETCH(double, threshold);
        QFETCH(QColor, expected);
        const QImage image = paintBar(value, 100, threshold);
        // Column 10 lies inside the fill for every row, since even a value of 20 fills 40 of the
        // 200 pixels.
        QCOMPARE_COLOR(pixel(image, 10, 13), expected);
        // The colour function takes a fraction, hence the division by 100. Testing it beside the
        // picture tells a wrong choice of colour from a fault in painting.
        QCOMPARE(gradientScaleBarFillColor(value / 100, threshold), expected);
    }

    // A negative value and a maximum of zero or less both mean an empty bar, so no fraction is to
    // be drawn from such a maximum.
    void noFillLeavesTheTrack_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("maximum");
        QTest::newRow("value -1") << -1.0 << 100;
        QTest::newRow("maximum 0") << 50.0 << 0;
        QTest::newRow("maximum -5") << 50.0 << -5;
    }
    void noFillLeavesTheTrack()
    {
        QFETCH(double, value);
        QFETCH(int, maximum);
        const QImage image = paintBar(value, maximum);
        // Palette entry 5 is the track and entry 4 the outline. Both ends are checked, so neither
        // a short nor a full fill can pass.
        QCOMPARE_COLOR(pixel(image, 10, 13), lightThemePalette()[5]);
        QCOMPARE_COLOR(pixel(image, 190, 13), lightThemePalette()[5]);
        // The outline is drawn all the same.
        QCOMPARE_COLOR(pixel(image, 100, 0), lightThemePalette()[4]);
    }

    void valueAboveTheMaximumFillsTheBar()
    {
        const QImage image = paintBar(250);
        // 250 of 100 is cut to a full bar, in the colour of the highest step.
        QCOMPARE_COLOR(pixel(image, 190, 13), QColor(34, 197, 94));
    }

    void gradientSpansTheFilledPartOnly()
    {
        const QImage image = paintBar(50, 100, -1, true);
        // From red at the left end to green at the end of the half, then the track.
        QVERIFY(testsupport::near(pixel(image, 3, 13), QColor(239, 68, 68), 8));
        QVERIFY(testsupport::near(pixel(image, 99, 13), QColor(34, 197, 94), 10));
        // Half of 200 pixels is filled, so column 33 is a third of the way along the gradient and
        // near orange. Were the gradient stretched over the whole bar, column 99 would not have
        // reached green. The tolerances allow for the change of colour from one pixel to the next.
        QVERIFY(testsupport::near(pixel(image, 33, 13), QColor(249, 115, 22), 16));
        QCOMPARE_COLOR(pixel(image, 150, 13), lightThemePalette()[5]);
    }

    void textHasAHaloOfTheTheme_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("halo");
        QTest::addColumn<QColor>("otherHalo");
        QTest::newRow("light") << false << QColor(255, 255, 255) << QColor(2, 6, 23);
        QTest::newRow("dark") << true << QColor(2, 6, 23) << QColor(255, 255, 255);
    }
    void textHasAHaloOfTheTheme()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, halo);
        QFETCH(QColor, otherHalo);
        // Nested in the light theme of init(), which it puts back at the end of the test.
        ThemeScope theme(dark);
        // With the value -1 there is no fill, so the text stands on the plain track and no fill
        // colour can be mistaken for it.
        const QImage image = paintBar(-1, 100, -1, false, QStringLiteral("88%"));
        // The halo and the text in the primary colour, around the centre only.
        const auto haloColumns = testsupport::columnsWithColor(image, halo);
        QVERIFY(haloColumns.first > 60 && haloColumns.second < 140);
        const auto textColumns = testsupport::columnsWithColor(image, currentThemePalette[7]);
        QVERIFY(textColumns.first > 60 && textColumns.second < 140);
        // A first column of -1 means that the colour does not occur at all.
        QCOMPARE(testsupport::columnsWithColor(image, otherHalo).first, -1);
    }

    void lowBarsDrawTheirTextSmaller()
    {
        const QString text = QStringLiteral("100%");
        // White is the halo colour of the light theme, so the span of the white columns stands for
        // the width of the text.
        const auto tall = testsupport::columnsWithColor(paintBar(-1, 100, -1, false, text, {200, 26}), Qt::white);
        const auto low = testsupport::columnsWithColor(paintBar(-1, 100, -1, false, text, {200, 14}), Qt::white);
        // Both texts must be found first: a colour that is missing gives -1, and comparing the
        // widths would then prove nothing.
        QVERIFY(tall.first >= 0 && low.first >= 0);
        QVERIFY2(low.second - low.first < tall.second - tall.first, "a 14 px bar draws its text smaller");
    }

    // Bars up to 18 px high draw their bold text 2 points smaller, never below 7 points.
    void textFont_data()
    {
        QTest::addColumn<double>("widgetPoints");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("textPoints");
        QTest::newRow("12 pt, 14 px") << 12.0 << 14 << 10.0;
        QTest::newRow("12 pt, 18 px") << 12.0 << 18 << 10.0;
        QTest::newRow("12 pt, 19 px") << 12.0 << 19 << 12.0;
        // 8 - 2 = 6 would fall below the limit, so 7 is used.
        QTest::newRow("8 pt, 14 px: at least 7") << 8.0 << 14 << 7.0;
    }
    void textFont()
    {
        QFETCH(double, widgetPoints);
        QFETCH(int, height);
        QFont widgetFont;
        widgetFont.setPointSizeF(widgetPoints);
        const QFont font = gradientScaleBarTextFont(widgetFont, height);
        QVERIFY(font.bold());
        QTEST(font.pointSizeF(), "textPoints");
    }

    void minimumSizeHint()
    {
        GradientScaleBar bar;
        QCOMPARE(bar.minimumSizeHint(), QSize(120, 26));
        QCOMPARE(bar.minimumHeight(), 26);
        // With a fixed vertical policy, a layout can make the bar wider but not higher.
        QCOMPARE(bar.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }

    void rowShowsTheDisk()
    {
        DiskListItemWidget row;
        // Mouse events pass through the row to the widget beneath it.
        QVERIFY(row.testAttribute(Qt::WA_TransparentForMouseEvents));
        // After the title, capacity and device name come health, temperature and status, three
        // plain ints that are easily swapped.
        row.setDisk(QStringLiteral("ST4000DM004"), QStringLiteral("3.64 TB"), QStringLiteral("sda"), 92, 41, 1);
        QCOMPARE(row.titleLabel()->text(), QStringLiteral("ST4000DM004"));
        QCOMPARE(row.titleLabel()->toolTip(), QStringLiteral("ST4000DM004"));
        QCOMPARE(row.statusLabel()->text(), QStringLiteral("✔"));
        QCOMPARE(row.statusLabel()->styleSheet(), QStringLiteral("color: #16a34a;"));
        QCOMPARE(row.healthBar()->value(), 92.0);
        QCOMPARE(row.healthBar()->text(), QStringLiteral("92%"));
        // The temperature bar runs to 70, not 100, so 41 °C fills about 59 % of it.
        QCOMPARE(row.temperatureBar()->maximum(), 70);
        QCOMPARE(row.temperatureBar()->value(), 41.0);
        QCOMPARE(row.temperatureBar()->text(), QStringLiteral("41 °C"));
        QCOMPARE(row.detailLabel()->text(), QStringLiteral("3.64 TB  ·  硬盘: sda"));
    }

    void rowEdgeValues_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("health");
        QTest::addColumn<int>("temperature");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("healthText");
        QTest::addColumn<double>("temperatureValue");
        QTest::addColumn<QString>("temperatureText");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("symbolStyle");
        // The mark follows the level: a tick only for a healthy disk.
        QTest::newRow("critical, hot") << "WD" << 150 << 80 << 4 << "WD" << "100%" << 70.0 << "80 °C" << "✖"
                                       << "color: #dc2626;";
        // A health of 0 is a real value and is shown as "0%"; the row without an assessment uses
        // -1 for that. In the row above, 150 is cut to "100%", and 80 °C stops the bar at 70 while
        // its text keeps the true figure.
        QTest::newRow("critical at 0") << "WD" << 0 << 41 << 4 << "WD" << "0%" << 41.0 << "41 °C" << "✖"
                                       << "color: #dc2626;";
        // A disk whose health could not be read (score -1, status 0) shows no health
        // value; without a title the row is titled with the disk's name.
        QTest::newRow("no assessment") << "" << -1 << -1 << 0 << "sdh" << "N/A" << -1.0 << "N/A" << "•"
                                       << "color: #64748b;";
        // 0 °C is a reading as well and not "N/A". Status 2 has the same tick as status 1, in blue
        // instead of green.
        QTest::newRow("good") << "X" << 80 << 0 << 2 << "X" << "80%" << 0.0 << "0 °C" << "✔" << "color: #2563eb;";
        QTest::newRow("warning") << "X" << 60 << 50 << 3 << "X" << "60%" << 50.0 << "50 °C" << "⚠"
                                 << "color: #ea580c;";
        // Same health and temperature as the warning row: the mark depends on the status alone,
        // and a number outside the known ones gets the neutral dot.
        QTest::newRow("unknown status") << "X" << 60 << 50 << 9 << "X" << "60%" << 50.0 << "50 °C" << "•"
                                        << "color: #64748b;";
    }
    void rowEdgeValues()
    {
        QFETCH(QString, title);
        QFETCH(int, health);
        QFETCH(int, temperature);
        QFETCH(int, status);
        DiskListItemWidget row;
        row.setDisk(title, QStringLiteral("1.00 TB"), QStringLiteral("sdh"), health, temperature, status);
        QTEST(row.titleLabel()->text(), "shownTitle");
        // The tool tip is compared with the title as it was passed in: for an empty title it stays
        // empty, although the label shows the device name.
        QCOMPARE(row.titleLabel()->toolTip(), title);
        QTEST(row.healthBar()->text(), "healthText");
        QTEST(row.temperatureBar()->value(), "temperatureValue");
        QTEST(row.temperatureBar()->text(), "temperatureText");
        QTEST(row.statusLabel()->text(), "symbol");
        QTEST(row.statusLabel()->styleSheet(), "symbolStyle");
    }

    // Checks that the row itself hands the 45 / 70 threshold to its bar; the bar tests above set
    // it by hand.
    void rowTemperatureBarTurnsRedAt45()
    {
        for (const auto& [celsius, colour] : {std::pair{44, QColor(34, 197, 94)}, std::pair{45, QColor(239, 68, 68)}}) {
            DiskListItemWidget row;
            row.setDisk(QStringLiteral("X"), QString(), QStringLiteral("sda"), 90, celsius, 1);
            const QImage image = paintWidget(*row.temperatureBar(), QSize(200, 14));
            // Row 7 is the middle of a bar 14 pixels high, and column 8 is well inside the fill,
            // which is more than 120 pixels wide at either temperature.
            QCOMPARE_COLOR(pixel(image, 8, 7), colour);
        }
    }

private:
    std::unique_ptr<ThemeScope> m_theme;
};

KESTROVA_TEST_CLASS(ScaleBarsTest)
#include "test_scalebars.moc"
