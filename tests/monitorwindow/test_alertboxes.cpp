// The alert boxes of the monitoring cycles: where a new box opens while others are
// open, and what an open box shows when more records of its key come.
#include "mainwindow/alertboxes.h"
#include "mainwindow/alertboxplacement.h"
#include "mainwindow/firstframegate.h"
#include "support/scriptedprompter.h"
#include "support/testregistry.h"

#include <QMessageBox>
#include <QtTest>

namespace {

MessageBoxRequest alertRequest(QMessageBox::Icon icon, const QString& text)
{
    MessageBoxRequest request;
    request.icon = icon;
    request.title = QStringLiteral("Kestrova Alert");
    request.text = text;
    return request;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

class AlertBoxesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Laptop, small and large screens (available areas below a 30 px panel), the
    // window centred, against an edge, larger than the screen, or hidden; a box of
    // 440 x 190 with its frame and a step of an icon's width and a title bar plus a
    // line. The boxes of a round each open in a place of their own, a step apart,
    // with the frame inside the area; the first lies centred over the window (or the
    // screen) when four boxes fit below and right of that, and over it in any case.
    void cascadeStaysApartAndInside_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("anchor"); // empty: the window is hidden
        QTest::addColumn<bool>("startsCentred");
        const QRect laptop(0, 30, 1366, 738);
        const QRect hd(0, 30, 1280, 690);
        const QRect full(0, 30, 1920, 1050);
        const QRect tiny(0, 0, 800, 600);
        QTest::newRow("1366x768, window centred") << laptop << QRect(80, 40, 1207, 720) << true;
        QTest::newRow("1366x768, window hidden") << laptop << QRect() << true;
        QTest::newRow("1280x720, window at the bottom right") << hd << QRect(700, 400, 580, 320) << false;
        QTest::newRow("1920x1080, window at the left") << full << QRect(0, 30, 900, 700) << true;
        QTest::newRow("1920x1080, second screen to the right") << full.translated(1920, 0) << QRect(2300, 200, 1000, 700)
                                                              << true;
        QTest::newRow("800x600, window larger than the screen") << tiny << QRect(-20, -20, 846, 640) << false;
    }

    void cascadeStaysApartAndInside()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, anchor);
        QFETCH(bool, startsCentred);
        const QSize frame(440, 190);
        const QPoint step(70, 76);
        const QRect centreOver = anchor.isEmpty() ? available : anchor;
        const AlertCascade cascade = alertCascade(centreOver, available, frame, step);
        QVERIFY(cascade.slots >= kAlertCascadeMinimumSlots);
        QVERIFY(cascade.slots <= kAlertCascadeMaximumSlots);
        QSet<QPoint> places;
        for (int slot = 0; slot < cascade.slots; ++slot) {
            const QPoint place = alertCascadePosition(cascade, slot, available, frame);
            QVERIFY2(available.contains(QRect(place, frame)), qPrintable(QStringLiteral("slot %1").arg(slot)));
            places.insert(place);
            if (slot > 0)
                QCOMPARE(place - alertCascadePosition(cascade, slot - 1, available, frame), step);
        }
        QCOMPARE(places.size(), cascade.slots);
        // The next round starts over half a step off the first place rather than
        // leave the screen or hide the first box exactly.
        QCOMPARE(alertCascadePosition(cascade, cascade.slots, available, frame)
                     - alertCascadePosition(cascade, 0, available, frame),
                 step / 2);
        const QRect first(alertCascadePosition(cascade, 0, available, frame), frame);
        QVERIFY(first.intersects(centreOver));
        if (startsCentred)
            QVERIFY2((first.center() - centreOver.center()).manhattanLength() <= 2,
                     qPrintable(QStringLiteral("%1,%2").arg(first.center().x()).arg(first.center().y())));
    }

    // A box larger than the area keeps its top-left corner in it.
    void boxLargerThanTheArea()
    {
        const QRect available(0, 0, 300, 200);
        const AlertCascade cascade = alertCascade(available, available, QSize(500, 400), QPoint(70, 76));
        QCOMPARE(cascade.slots, 1);
        QCOMPARE(alertCascadePosition(cascade, 3, available, QSize(500, 400)), QPoint(0, 0));
    }

    // Records of one key while its box is open: the box shows the most severe one
    // (the latest of equal severity) and how many it stands for.
    void openBoxOnlyRaisesItsSeverity_data()
    {
        QTest::addColumn<QList<int>>("icons"); // QMessageBox::Icon, in order
        QTest::addColumn<int>("shownIcon");
        QTest::addColumn<QString>("shownText");
        const int warning = QMessageBox::Warning;
        const int critical = QMessageBox::Critical;
        QTest::newRow("one warning") << QList<int>{warning} << warning << "record 1";
        QTest::newRow("warning, then critical") << QList<int>{warning, critical} << critical
                                                << "record 2\n\n2 alerts since this box opened; the Message Log lists each of them.";
        QTest::newRow("critical, then warning") << QList<int>{critical, warning} << critical
                                                << "record 1\n\n2 alerts since this box opened; the Message Log lists each of them.";
        QTest::newRow("critical, warning, critical") << QList<int>{critical, warning, critical} << critical
                                                     << "record 3\n\n3 alerts since this box opened; the Message Log lists each of them.";
        QTest::newRow("two warnings") << QList<int>{warning, warning} << warning
                                      << "record 2\n\n2 alerts since this box opened; the Message Log lists each of them.";
    }

    void openBoxOnlyRaisesItsSeverity()
    {
        QFETCH(QList<int>, icons);
        QFETCH(int, shownIcon);
        QFETCH(QString, shownText);
        ScriptedPrompter prompter;
        QWidget window;
        AlertBoxes boxes;
        for (int n = 0; n < icons.size(); ++n)
            boxes.show(&window, QStringLiteral("system\nwindows_disk_event"),
                       alertRequest(QMessageBox::Icon(icons.at(n)), QStringLiteral("record %1").arg(n + 1)));
        QCOMPARE(prompter.openedBoxes.size(), 1);
        QCOMPARE(boxes.openBoxes().size(), 1);
        QMessageBox* box = boxes.openBoxes().at(0);
        QCOMPARE(int(box->icon()), shownIcon);
        QCOMPARE(box->text(), shownText);
        QCOMPARE(box->windowTitle(), QStringLiteral("Kestrova Alert"));
    }

    // A failed scan's box says what failed last and counts nothing.
    void warningBoxShowsTheLatestText()
    {
        ScriptedPrompter prompter;
        QWidget window;
        AlertBoxes boxes;
        boxes.showWarning(&window, QStringLiteral("scan-failed"), QStringLiteral("Scan Failed"), QStringLiteral("first"));
        boxes.showWarning(&window, QStringLiteral("scan-failed"), QStringLiteral("Scan Failed"), QStringLiteral("second"));
        QCOMPARE(boxes.openBoxes().size(), 1);
        QCOMPARE(boxes.openBoxes().at(0)->text(), QStringLiteral("second"));
    }

    // Boxes asked for between showing the window and its first paint are built only
    // after that paint, in the order asked for (a repeat folded into its box); once the
    // window is on the screen, or while it is hidden, the gate holds nothing back.
    void boxesWaitForTheWindowsFirstFrame()
    {
        ScriptedPrompter prompter;
        QWidget window;
        window.resize(400, 300);
        PaintCounter paints(&window);
        FirstFrameGate gate(&window);
        bool ranWhileHidden = false;
        gate.whenPainted([&] { ranWhileHidden = true; });
        QVERIFY(ranWhileHidden);

        AlertBoxes boxes;
        window.show();
        QVERIFY(gate.framePending());
        boxes.hold();
        int paintsAtRelease = -1;
        gate.whenPainted([&] {
            paintsAtRelease = paints.count;
            boxes.release();
        });
        boxes.show(&window, QStringLiteral("A"), alertRequest(QMessageBox::Warning, QStringLiteral("first")));
        boxes.show(&window, QStringLiteral("B"), alertRequest(QMessageBox::Warning, QStringLiteral("other")));
        boxes.show(&window, QStringLiteral("A"), alertRequest(QMessageBox::Critical, QStringLiteral("second")));
        QVERIFY(prompter.openedBoxes.isEmpty());

        QTRY_COMPARE(boxes.openBoxes().size(), 2);
        QVERIFY(paintsAtRelease > 0);
        QCOMPARE(prompter.openedBoxes.size(), 2);
        QCOMPARE(prompter.openedBoxes.at(0).text, QStringLiteral("first"));
        QCOMPARE(prompter.openedBoxes.at(1).text, QStringLiteral("other"));
        const QList<QMessageBox*> open = boxes.openBoxes();
        const auto folded = std::find_if(open.cbegin(), open.cend(),
                                         [](QMessageBox* box) { return box->windowTitle() == QLatin1String("Kestrova Alert")
                                                                    && box->icon() == QMessageBox::Critical; });
        QVERIFY(folded != open.cend());
        QCOMPARE((*folded)->text(), QStringLiteral("second\n\n2 alerts since this box opened; the Message Log lists each of them."));
        QVERIFY(!gate.framePending());
        bool ranAtOnce = false;
        gate.whenPainted([&] { ranAtOnce = true; });
        QVERIFY(ranAtOnce);
    }

    // Boxes opened one after another each take a place of their own inside the
    // screen; a closed box's place goes to the next new box.
    void boxesOpenInACascade()
    {
        ScriptedPrompter prompter;
        QWidget window;
        AlertBoxes boxes;
        const QRect area = alertBoxArea(&window);
        for (int n = 0; n < 4; ++n)
            boxes.show(&window, QStringLiteral("disk %1\ntemperature").arg(n),
                       alertRequest(QMessageBox::Warning, QStringLiteral("Disk %1: High temperature 52 C.").arg(n)));
        QList<QMessageBox*> open = boxes.openBoxes();
        QCOMPARE(open.size(), 4);
        QSet<QPoint> places;
        for (QMessageBox* box : std::as_const(open)) {
            QVERIFY(area.contains(box->frameGeometry()));
            QCOMPARE(box->windowModality(), Qt::NonModal);
            places.insert(box->frameGeometry().topLeft());
        }
        QCOMPARE(places.size(), 4);

        QMessageBox* second = nullptr;
        for (QMessageBox* box : std::as_const(open)) {
            if (box->text().startsWith(QStringLiteral("Disk 1:")))
                second = box;
        }
        QVERIFY(second);
        const QPoint freed = second->frameGeometry().topLeft();
        second->button(QMessageBox::Ok)->click();
        boxes.show(&window, QStringLiteral("disk 9\ntemperature"), alertRequest(QMessageBox::Critical, QStringLiteral("Disk 9")));
        open = boxes.openBoxes();
        QCOMPARE(open.size(), 4);
        QMessageBox* newest = nullptr;
        for (QMessageBox* box : std::as_const(open)) {
            if (box->text() == QLatin1String("Disk 9"))
                newest = box;
        }
        QVERIFY(newest);
        QCOMPARE(newest->frameGeometry().topLeft(), freed);
    }
};

KESTROVA_TEST_CLASS(AlertBoxesTest)
#include "test_alertboxes.moc"
