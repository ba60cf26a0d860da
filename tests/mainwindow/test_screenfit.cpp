// The window fits the screen it opens on, frame included: the placement rule on its
// own, and the window itself on the three screens of this test program (a desktop of
// 1920x1080, a laptop of 1366x768 and one of 1280x720, side by side; screens.json).
#include "mainwindow/kestrova.h"
#include "mainwindow/windowaccess.h"
#include "mainwindow/windowtestbed.h"
#include "support/testregistry.h"
#include "views/windowfit.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QString text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QScreen* screenOfSize(const QSize& size)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().size() == size)
            return screen;
    }
    return nullptr;
}

} // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

    PlainWindowTestBed bed;

private Q_SLOTS:
    void initTestCase() { WindowTestBed::installDrives(); }

    void init() { bed.setUp(); }

    void cleanup() { bed.tearDown(); }

    // The window as it asks to open (at the screen's corner, or where a geometry saved
    // on another screen puts it), with a frame of 1, 24, 1, 4 pixels and a minimum of
    // 846x621, on each screen's available area (one with a 28-pixel bottom panel).
    void placementRule_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("placed");
        const QRect desktop(0, 0, 1920, 1080);
        const QRect laptop(0, 0, 1366, 768);
        const QRect smallLaptop(0, 0, 1280, 720);
        // Fits: unchanged, wherever it is inside.
        QTest::newRow("1920x1080, fits") << desktop << QRect(1, 24, 1207, 800) << QRect(1, 24, 1207, 800);
        QTest::newRow("1920x1080, fits further in") << desktop << QRect(300, 200, 1207, 800) << QRect(300, 200, 1207, 800);
        // 800 + 28 frame pixels are more than 768: as high as the area allows, frame at its top.
        QTest::newRow("1366x768") << laptop << QRect(1, 24, 1207, 800) << QRect(1, 24, 1207, 740);
        QTest::newRow("1366x768, frame off the top") << laptop << QRect(0, 0, 1207, 800) << QRect(1, 24, 1207, 740);
        QTest::newRow("1280x720") << smallLaptop << QRect(1, 24, 1207, 800) << QRect(1, 24, 1207, 692);
        QTest::newRow("1366x768 with a bottom panel") << QRect(0, 0, 1366, 740) << QRect(1, 24, 1207, 800)
                                                      << QRect(1, 24, 1207, 712);
        // Fits in size but lies partly outside: moved in, size kept.
        QTest::newRow("1366x768, too far right") << laptop << QRect(400, 24, 1207, 640) << QRect(158, 24, 1207, 640);
        // A geometry saved on a bigger screen: as big as the area, moved in.
        QTest::newRow("1366x768, saved on a desktop") << laptop << QRect(1500, 900, 1800, 1000) << QRect(1, 24, 1364, 740);
        QTest::newRow("1280x720, saved on a desktop") << smallLaptop << QRect(1, 24, 1880, 1030) << QRect(1, 24, 1278, 692);
        // A second screen to the right of the first.
        QTest::newRow("1366x768 right of a desktop") << QRect(1920, 0, 1366, 768) << QRect(1921, 24, 1207, 800)
                                                     << QRect(1921, 24, 1207, 740);
        QTest::newRow("saved on the desktop, opened on the laptop")
            << QRect(1920, 0, 1366, 768) << QRect(100, 100, 1207, 800) << QRect(1921, 24, 1207, 740);
        // Smaller than the window's minimum: at the minimum, frame at the area's corner.
        QTest::newRow("800x600") << QRect(0, 0, 800, 600) << QRect(1, 24, 1207, 800) << QRect(1, 24, 846, 621);
    }

    void placementRule()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, wanted);
        QFETCH(QRect, placed);
        const QMargins frame(1, 24, 1, 4);
        const QRect result = fittedWindowGeometry(available, frame, wanted, QSize(846, 621));
        QCOMPARE(text(result), text(placed));
        if (placed.size().width() > 846 && placed.size().height() > 621)
            QVERIFY(available.contains(result.marginsAdded(frame)));
    }

    // The window itself, on each screen: its frame lies inside the screen's available
    // area, also when it was given a geometry bigger than the screen before it opened.
    void windowOpensInsideItsScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("savedLarger");
        for (const QSize& size : {QSize(1920, 1080), QSize(1366, 768), QSize(1280, 720)}) {
            const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(name)) << size << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", saved larger"))) << size << true;
        }
    }

    void windowOpensInsideItsScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, savedLarger);
        QScreen* target = screenOfSize(screen);
        QVERIFY2(target, "the test program's screens (screens.json) are missing");
        Kestrova window;
        window.setScreen(target);
        const QRect area = target->availableGeometry();
        // Saved on a bigger screen: larger than this one, reaching past its top and
        // left, its middle on it.
        if (savedLarger)
            window.setGeometry(QRect(area.topLeft() - QPoint(300, 100), QSize(2000, 1100)));
        else
            window.move(area.topLeft());
        const QSize natural = window.size();
        window.showOnStartup();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QCOMPARE(window.screen(), target);
        QVERIFY2(area.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("frame %1 outside %2").arg(text(window.frameGeometry()), text(area))));
        if (screen == QSize(1920, 1080) && !savedLarger) {
            // Where it fits, it keeps the height it opens with and the width its tabs need.
            QCOMPARE(window.height(), natural.height());
            QVERIFY(window.width() >= natural.width());
        }
        KestrovaTestAccess access(window);
        QTRY_VERIFY(!access.scanInProgress());
    }
};

KESTROVA_TEST_CLASS(ScreenFitTest)
#include "test_screenfit.moc"
