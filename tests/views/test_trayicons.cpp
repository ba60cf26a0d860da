/*
 * Checks per-disk tray icons on two levels: the functions that turn a temperature and its limits
 * into a look, a picture and a tooltip, and the object that keeps a QSystemTrayIcon per disk key.
 * The tests of that object replace the tray check with a callback, call sync() with a list of
 * disks and then read trayIcons(). Preferences are read from the store between syncs, so a
 * TempStore is created before each test and dropped after it. Pictures are judged by sampled
 * pixels, not by reference images.
 */
#include "support/diskbuilder.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"
#include "views/paintsampling.h"

#include "app/history/historydatabase.h"
#include "views/disktraytemperatureicons.h"

#include <QSignalSpy>
#include <QtTest>

using testsupport::DiskBuilder;

namespace {

// With these limits 60 °C is the first amber and 70 °C the first red. Tests that pass kGlobal rely
// on 20, 40 and 41 °C lying in the green range.
const TempThresholds kGlobal{60, 70, false};

// Draws at one fixed size and pixel format, so that the tests can use fixed sample points such as
// (3, 16).
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The serial becomes the key under which trayIcons() lists the disk, and the index is worked into
// the model, so disk(0, "A", 40) is found as "A" and its tooltip starts with "Disk 0: Model 0".
// The score of 90 is the health shown there.
DiskInfo disk(int index, const char* serial, int temperature)
{
    return DiskBuilder(index).serial(QString::fromLatin1(serial)).model(QStringLiteral("Model %1").arg(index))
        .temperature(temperature).score(90);
}

} // namespace

// Per-disk tray icons: the colour and text of each icon, its tooltip, and which
// disks have one after each sync.
class TrayIconsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init() before each test function and each data row, and cleanup() after it, so
    // a row does not see preferences saved by another.
    void init() { m_store = std::make_unique<testsupport::TempStore>(); }
    void cleanup() { m_store.reset(); }

    void lookFollowsTheThresholds_data()
    {
        QTest::addColumn<int>("temperature");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        const QColor green(22, 163, 74), amber(234, 179, 8), red(220, 38, 38), grey(100, 116, 139);
        // An unknown temperature is told by the flag: it gets the grey fill and dashes instead of
        // a number.
        QTest::newRow("unknown") << -1 << false << grey << "--" << 10;
        QTest::newRow("0 is a number") << 0 << true << green << "0" << 13;
        // The pairs 59/60 and 69/70 sit on both sides of a limit: the limit itself already has the
        // hotter colour.
        QTest::newRow("59") << 59 << true << green << "59" << 13;
        QTest::newRow("60") << 60 << true << amber << "60" << 13;
        QTest::newRow("69") << 69 << true << amber << "69" << 13;
        QTest::newRow("70") << 70 << true << red << "70" << 13;
        QTest::newRow("99") << 99 << true << red << "99" << 13;
        QTest::newRow("100") << 100 << true << red << "100" << 11;
    }
    void lookFollowsTheThresholds()
    {
        QFETCH(int, temperature);
        QFETCH(bool, known);
        QFETCH(QColor, fill);
        const TrayTemperatureIconLook look = trayTemperatureIconLook(temperature, known, kGlobal);
        QCOMPARE(look.fill, fill);
        // QTEST looks up the named column of the current row itself, which is why "text" and
        // "pixelSize" have no QFETCH.
        QTEST(look.text, "text");
        QTEST(look.fontPixelSize, "pixelSize");

        // The picture: a rounded square of that colour, white text, transparent corners.
        const QImage image = iconImage(buildTrayTemperatureIcon(temperature, known, kGlobal));
        QCOMPARE(image.size(), QSize(32, 32));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE_COLOR(image.pixelColor(3, 16), fill);
        const auto white = testsupport::columnsWithColor(image, Qt::white);
        // The pair holds the first and last column with white in it. Text must start at column 2
        // or later and end at column 29 or earlier, which leaves a margin on both sides of the 32
        // px picture.
        QVERIFY(white.first > 1 && white.second < 30);
    }

    void threeDigitsAreDrawnSmaller()
    {
        // 100 at 11 px fits where 13 px would be wider.
        const auto width = [](int t) {
            const auto columns = testsupport::columnsWithColor(iconImage(buildTrayTemperatureIcon(t, true, kGlobal)),
                                                               Qt::white);
            return columns.second - columns.first;
        };
        // A third digit at the same font size would take about half as much room again. If "99"
        // spans 18 columns, "100" must stay below 27, which the step from 13 px to 11 px achieves.
        QVERIFY(width(100) < width(99) * 3 / 2);
    }

    // The first row also checks trimming: " ST4000 " is shown as "ST4000", and "/dev/sda" is cut
    // down to "sda".
    void tooltip_data()
    {
        QTest::addColumn<DiskInfo>("disk");
        QTest::addColumn<QString>("expected");
        // The disk's device name ahead of its model (its number where it has no device file).
        QTest::newRow("model") << DiskBuilder(0).deviceNode("/dev/sda").model(QStringLiteral(" ST4000 ")).temperature(41).score(95).build()
                               << "sda: ST4000\nTemperature: 41 °C\nHealth: 95%";
        // With no model the title ends after the number, without a colon.
        QTest::newRow("no model, no reading") << DiskBuilder(3).temperature(-1).score(40).build()
                                              << "Disk 3\nTemperature: N/A\nHealth: 40%";
        // Zero is a real value for both temperature and health; the rows with N/A use -1.
        QTest::newRow("0 degrees") << DiskBuilder(1).model(QStringLiteral("X")).temperature(0).score(0).build()
                                   << "Disk 1: X\nTemperature: 0 °C\nHealth: 0%";
        QTest::newRow("health not read") << DiskBuilder(4).model(QStringLiteral("USB")).temperature(-1).score(-1).build()
                                         << "Disk 4: USB\nTemperature: N/A\nHealth: N/A";
    }
    void tooltip()
    {
        QFETCH(DiskInfo, disk);
        QTEST(buildTrayTooltip(disk), "expected");
    }

    // Runs three syncs on one object with only saveDiskPrefs() in between, so each sync has to
    // read the preferences again.
    void syncFollowsThePreferences()
    {
        DiskTrayTemperatureIcons icons;
        icons.setTrayAvailability([] { return true; });
        const QList<DiskInfo> disks{disk(0, "A", 40), disk(1, "B", 20)};
        DiskPrefs hidden;
        hidden.showTrayTemperatureIcon = false;
        saveDiskPrefs(QStringLiteral("B"), hidden);
        icons.sync(disks, kGlobal);
        QCOMPARE(icons.trayIcons().keys(), QStringList{QStringLiteral("A")});
        QSystemTrayIcon* first = icons.trayIcons().value(QStringLiteral("A"));
        QCOMPARE(first->toolTip(), QStringLiteral("Disk 0: Model 0\nTemperature: 40 °C\nHealth: 90%"));

        // Switched on with custom limits 10/15, which become 20/21: 20 °C is amber.
        DiskPrefs custom;
        custom.useCustomTempThresholds = true;
        custom.yellowTempC = 10;
        custom.redTempC = 15;
        // Built from defaults, these preferences replace the earlier ones as a whole, so the
        // hidden flag is gone too and B gets its icon.
        saveDiskPrefs(QStringLiteral("B"), custom);
        icons.sync(disks, kGlobal);
        QCOMPARE(icons.trayIcons().size(), 2);
        QCOMPARE(icons.trayIcons().value(QStringLiteral("A")), first); // kept, only updated
        // Under kGlobal 20 °C would be green, so amber here proves that B's own limits were used.
        QCOMPARE_COLOR(iconImage(icons.trayIcons().value(QStringLiteral("B"))->icon()).pixelColor(3, 16),
                       QColor(234, 179, 8));

        // A disk gone from the list, or hidden from the main window, loses its icon.
        DiskPrefs notShown;
        notShown.showInMainWindow = false;
        saveDiskPrefs(QStringLiteral("B"), notShown);
        // One call covers both reasons for removal: A is missing from the list, and B is in it but
        // hidden.
        icons.sync({disks.at(1)}, kGlobal);
        QVERIFY(icons.trayIcons().isEmpty());
    }

    // At sync a disk at 0 °C has a reading: a green "0", not the grey "--".
    void zeroDegreesIsAReading()
    {
        DiskTrayTemperatureIcons icons;
        icons.setTrayAvailability([] { return true; });
        icons.sync({disk(0, "Z", 0), disk(1, "U", -1)}, kGlobal);
        // Looks the icon up at the time of the call. The key must have an icon, since value()
        // gives a null pointer for a missing one.
        const auto fill = [&icons](const char* key) {
            return iconImage(icons.trayIcons().value(QString::fromLatin1(key))->icon()).pixelColor(3, 16);
        };
        QCOMPARE_COLOR(fill("Z"), QColor(22, 163, 74));
        QCOMPARE_COLOR(fill("U"), QColor(100, 116, 139));
    }

    void withoutATrayNothingChanges()
    {
        DiskTrayTemperatureIcons icons;
        bool available = true;
        // The callback reads the local variable by reference and is asked again at each sync, so
        // changing the variable is enough to make the tray vanish.
        icons.setTrayAvailability([&] { return available; });
        icons.sync({disk(0, "A", 40)}, kGlobal);
        QSystemTrayIcon* icon = icons.trayIcons().value(QStringLiteral("A"));
        available = false;
        icons.sync({}, kGlobal); // would remove A
        icons.sync({disk(1, "B", 40)}, kGlobal); // would add B
        QCOMPARE(icons.trayIcons().keys(), QStringList{QStringLiteral("A")});
        // The same pointer and the old tooltip show that A was left alone, not removed and created
        // again.
        QCOMPARE(icons.trayIcons().value(QStringLiteral("A")), icon);
        QCOMPARE(icon->toolTip(), QStringLiteral("Disk 0: Model 0\nTemperature: 40 °C\nHealth: 90%"));
    }

    // A tray keeps the scaled image of every icon it is given: each cycle gives the
    // icon of the same look again (the same image, nothing new to keep), and a
    // temperature seen before brings back the icon drawn for it then.
    void cyclesGiveTheTrayTheIconsItAlreadyHas()
    {
        DiskTrayTemperatureIcons icons;
        icons.setTrayAvailability([] { return true; });
        icons.sync({disk(0, "A", 40), disk(1, "B", 40)}, kGlobal);
        // QIcon copies that share their data have the same cacheKey(), so equal keys mean that no
        // second image was made.
        const auto iconKey = [&icons](const char* key) {
            return icons.trayIcons().value(QString::fromLatin1(key))->icon().cacheKey();
        };
        const qint64 at40 = iconKey("A");
        QCOMPARE(iconKey("B"), at40); // one image for one look
        for (int cycle = 0; cycle < 3; ++cycle)
            icons.sync({disk(0, "A", 40), disk(1, "B", 40)}, kGlobal);
        QCOMPARE(iconKey("A"), at40);

        // 40 and 41 °C are both green, but the number differs, so the look and the image do too.
        icons.sync({disk(0, "A", 41), disk(1, "B", 40)}, kGlobal);
        const qint64 at41 = iconKey("A");
        QVERIFY(at41 != at40);
        QCOMPARE(icons.trayIcons().value(QStringLiteral("A"))->toolTip(),
                 QStringLiteral("Disk 0: Model 0\nTemperature: 41 °C\nHealth: 90%"));
        // The disks swap temperatures. Each one gets the image first drawn for the other, so
        // images are kept by look and not by disk.
        icons.sync({disk(0, "A", 40), disk(1, "B", 41)}, kGlobal);
        QCOMPARE(iconKey("A"), at40);
        QCOMPARE(iconKey("B"), at41);
    }

    void clicksOpenTheStatusWindow()
    {
        DiskTrayTemperatureIcons icons;
        icons.setTrayAvailability([] { return true; });
        icons.sync({disk(0, "A", 40), disk(1, "B", 41)}, kGlobal);
        QSignalSpy spy(&icons, &DiskTrayTemperatureIcons::diskTrayActivated);
        QSystemTrayIcon* b = icons.trayIcons().value(QStringLiteral("B"));
        // Emitting activated() directly takes the place of a real click. The context menu and
        // middle button must not open anything, while Trigger and DoubleClick each send one signal
        // carrying the disk's key.
        Q_EMIT b->activated(QSystemTrayIcon::Context);
        Q_EMIT b->activated(QSystemTrayIcon::MiddleClick);
        QCOMPARE(spy.count(), 0);
        Q_EMIT b->activated(QSystemTrayIcon::Trigger);
        Q_EMIT b->activated(QSystemTrayIcon::DoubleClick);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("B"));
        QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("B"));
    }

    void removeAllHidesAndForgetsEveryIcon()
    {
        DiskTrayTemperatureIcons icons;
        icons.setTrayAvailability([] { return true; });
        icons.sync({disk(0, "A", 40), disk(1, "B", 41)}, kGlobal);
        // A QPointer turns null when its object is destroyed, which lets the test tell a hidden
        // icon from a deleted one.
        QPointer<QSystemTrayIcon> a = icons.trayIcons().value(QStringLiteral("A"));
        icons.removeAll();
        QVERIFY(icons.trayIcons().isEmpty());
        // The map is empty at once, but the icon object still exists, hidden, until the event loop
        // runs; QTRY_VERIFY below keeps that loop running while it waits.
        QVERIFY(a && !a->isVisible());
        QTRY_VERIFY(a.isNull()); // deleted later
    }

private:
    std::unique_ptr<testsupport::TempStore> m_store;
};

KESTROVA_TEST_CLASS(TrayIconsTest)
#include "test_trayicons.moc"
