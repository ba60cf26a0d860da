/*
 * Checks the frame around the settings pages: the navigation list that drives the page stack, the
 * page headers, and the refresh that runs when a page or the dialog is shown. It also covers the
 * helpers for size texts, the weekday box, wrapping captions and releasing a thread. A function
 * ending in _data supplies the rows for the test of the same name. The theme mode is a global that
 * a dialog reads while it is being built, so tests set it before construction and cleanup() puts
 * it back to 0.
 */
#include "app/shell/theme.h"
#include "services/common/threadrelease.h"
#include "settings/settingspagekit.h"
#include "settings/wrappingcheckbox.h"
#include "settingsfixture.h"
#include "support/testregistry.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QSemaphore>
#include <QStackedWidget>
#include <QTableWidget>
#include <QThread>

using namespace settingstest;

namespace {

// The position in this list is both the navigation row and the stack index. The row numbers in
// showingAPageRunsItsRefresh_data() follow the same order and must change with it.
const QStringList kPageNames = {"Hard Disk Drives", "Preferences", "Thresholds / Tray Icon", "Alerts",
                                "Message Settings", "E-mail Configuration", "Webhook", "Update", "Advanced Options",
                                "Hard Disk Control", "Hot Keys", "Operations", "Integration", "Send Test Report"};

// Counts the unattended-monitoring refreshes instead of running them.
class CountingDialog : public SettingsDialog {
public:
    using SettingsDialog::SettingsDialog;
    // Calls made by the base constructor do not reach the overrides below, because the derived
    // part does not exist yet. The counters therefore start at 0 however much the dialog refreshes
    // while it is built.
    int unattendedStatus = 0;
    int readinessHints = 0;
    int preferencesLabel = 0;
    int checklist = 0;

    // Puts the four counters into one text, so a single comparison shows that the expected refresh
    // ran and that the others did not.
    QString counted() const
    {
        return QStringLiteral("status %1, hints %2, preferences %3, checklist %4")
            .arg(unattendedStatus)
            .arg(readinessHints)
            .arg(preferencesLabel)
            .arg(checklist);
    }

protected:
    // The overrides do not call the base class, so the labels keep their text and the system is
    // not queried through them.
    void refreshUnattendedStatus() override { ++unattendedStatus; }
    void refreshReadinessHints() override { ++readinessHints; }
    void refreshPreferencesUnattendedLabel() override { ++preferencesLabel; }
    void refreshMonitoringChecklist() override { ++checklist; }
};

} // namespace

class SettingsFrameTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DialogEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<DialogEnvironment>(); }
    void cleanup()
    {
        env.reset();
        // The mode outlives the dialog, and a value left by one test would change the headers in
        // the next.
        currentThemeMode = 0;
    }

    void fourteenPagesEachHeadedByItsName()
    {
        SettingsDialog dialog(AppSettings(), {});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Configuration"));
        QCOMPARE(dialog.size(), QSize(760, 540));
        QCOMPARE(dialog.minimumSize(), QSize(680, 480));
        QCOMPARE(dialog.maximumHeight(), 800);

        auto* navigation = child<QListWidget>(&dialog, "settingsNavigation");
        auto* stack = child<QStackedWidget>(&dialog, "settingsPages");
        QCOMPARE(navigation->minimumWidth(), 180);
        QCOMPARE(navigation->maximumWidth(), 260);
        QCOMPARE(navigation->spacing(), 2);
        QCOMPARE(navigation->count(), 14);
        QCOMPARE(stack->count(), 14);
        QCOMPARE(navigation->currentRow(), 0);
        QCOMPARE(stack->currentIndex(), 0);
        // List entry, page and header are compared row by row, so a page added at the wrong
        // position fails here.
        for (int row = 0; row < 14; ++row) {
            QCOMPARE(navigation->item(row)->text(), kPageNames.at(row));
            auto* area = qobject_cast<QScrollArea*>(stack->widget(row));
            // The cast gives null for any other widget type, and this check ends the test before
            // the pointer is used.
            QVERIFY(area);
            QVERIFY(area->widgetResizable());
            QCOMPARE(area->frameShape(), QFrame::NoFrame);
            QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            // Searched inside this page alone, so a header belonging to another page cannot
            // satisfy the check.
            const QList<QLabel*> headers = area->widget()->findChildren<QLabel*>(QStringLiteral("settingsPageHeader"));
            QCOMPARE(headers.size(), 1);
            QCOMPARE(headers.at(0)->text(), kPageNames.at(row));
        }
        navigation->setCurrentRow(6);
        QCOMPARE(stack->currentIndex(), 6);
        // No disks: an empty drive table, and OK still gives a record.
        QCOMPARE(dialog.diskTable()->rowCount(), 0);
        // An untouched dialog must hand back the record it was given, here the defaults. Any field
        // lost or altered on the way through the widgets would be listed.
        QVERIFY(differingKeys(dialog.settings(), AppSettings()).isEmpty());
    }

    void headersFollowTheThemeAtBuildTime_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("style");
        QTest::newRow("light") << 0
                               << "QLabel#settingsPageHeader { background-color: qlineargradient(x1:0, y1:0, x2:0, "
                                  "y2:1, stop:0 #6ea8dc, stop:1 #3d7cbb); color: white; font-weight: bold; padding: "
                                  "6px 10px; }";
        QTest::newRow("dark") << 1
                              << "QLabel#settingsPageHeader { background-color: #1e293b; color: #e2e8f0; "
                                 "font-weight: bold; padding: 6px 10px; border-bottom: 1px solid #334155; }";
    }
    void headersFollowTheThemeAtBuildTime()
    {
        QFETCH(int, mode);
        QFETCH(QString, style);
        // Has to come before the dialog is built, since the headers take their style at that
        // point.
        currentThemeMode = mode;
        SettingsDialog dialog(AppSettings(), {});
        currentThemeMode = 1 - mode; // a later switch does not restyle a built dialog
        const QList<QLabel*> headers = dialog.findChildren<QLabel*>(QStringLiteral("settingsPageHeader"));
        // Without this count the loop would also pass on an empty list.
        QCOMPARE(headers.size(), 14);
        for (const QLabel* header : headers)
            QCOMPARE(header->styleSheet(), style);
    }

    void showingAPageRunsItsRefresh_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("counted");
        // The texts must match the format of CountingDialog::counted() exactly.
        const QString none = "status 0, hints 0, preferences 0, checklist 0";
        const QString hints = "status 0, hints 1, preferences 0, checklist 0";
        // There is no row for page 0: it is already current in a new dialog, so selecting it would
        // change nothing and emit no signal.
        QTest::newRow("Preferences") << 1 << "status 0, hints 0, preferences 1, checklist 0";
        QTest::newRow("Thresholds / Tray Icon") << 2 << none;
        QTest::newRow("Alerts") << 3 << none;
        QTest::newRow("Message Settings") << 4 << none;
        QTest::newRow("E-mail Configuration") << 5 << hints;
        QTest::newRow("Webhook") << 6 << none;
        QTest::newRow("Update") << 7 << hints;
        QTest::newRow("Advanced Options") << 8 << hints;
        QTest::newRow("Hard Disk Control") << 9 << none;
        QTest::newRow("Hot Keys") << 10 << none;
        QTest::newRow("Operations") << 11 << none;
        QTest::newRow("Integration") << 12 << "status 1, hints 0, preferences 0, checklist 0";
        QTest::newRow("Send Test Report") << 13 << hints;
    }
    void showingAPageRunsItsRefresh()
    {
        QFETCH(int, row);
        QFETCH(QString, counted);
        // The dialog is not shown here, because showing it adds a status refresh of its own and
        // would spoil the count for Integration.
        CountingDialog dialog(AppSettings(), {});
        child<QListWidget>(&dialog, "settingsNavigation")->setCurrentRow(row);
        QCOMPARE(child<QStackedWidget>(&dialog, "settingsPages")->currentIndex(), row);
        QCOMPARE(dialog.counted(), counted);
        // Back to the first page: it has no refresh of its own.
        child<QListWidget>(&dialog, "settingsNavigation")->setCurrentRow(0);
        QCOMPARE(dialog.counted(), counted);
    }

    void showingTheDialogRefreshesTheUnattendedStatus()
    {
        CountingDialog dialog(AppSettings(), {});
        // The first page is current, so the one refresh counted comes from showing the dialog and
        // not from a page change.
        dialog.show();
        QCOMPARE(dialog.counted(), QStringLiteral("status 1, hints 0, preferences 0, checklist 0"));
    }

    void driveSizeTextInDecimalUnits_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");
        // An unknown size gives an empty text rather than "0 MB".
        QTest::newRow("zero") << quint64(0) << "";
        QTest::newRow("below a gigabyte") << quint64(250000000) << "250 MB";
        QTest::newRow("one gigabyte") << quint64(1000000000) << "1.0 GB";
        // Units are powers of ten: 64023257088 / 1000000000 = 64.02, shown as 64.0. From 100 GB on
        // the decimal goes, so 500.1 becomes 500, and there is no step up to terabytes.
        QTest::newRow("one decimal below 100 GB") << quint64(64023257088) << "64.0 GB";
        QTest::newRow("no decimals from 100 GB") << quint64(500107862016) << "500 GB";
        QTest::newRow("four terabytes") << quint64(4000787030016) << "4001 GB";
    }
    void driveSizeTextInDecimalUnits()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(driveSizeText(bytes), text);
    }

    void weekdayComboSelectsByData_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("current");
        QTest::newRow("every day") << -1 << "Every day";
        // The value is the entry's data and not its index: 0 is Monday, which stands at index 1.
        QTest::newRow("Monday") << 0 << "Monday";
        QTest::newRow("Sunday") << 6 << "Sunday";
        // Stored values outside -1 to 6 match no entry, and the box falls back to "Every day".
        QTest::newRow("stored 9") << 9 << "Every day";
        QTest::newRow("stored -2") << -2 << "Every day";
    }
    void weekdayComboSelectsByData()
    {
        QFETCH(int, value);
        QFETCH(QString, current);
        // Created without a parent, so the unique_ptr is the sole owner.
        std::unique_ptr<QComboBox> combo(createWeekdayCombo(value, nullptr));
        QStringList items;
        QList<int> data;
        for (int i = 0; i < combo->count(); ++i) {
            items << combo->itemText(i);
            data << combo->itemData(i, Qt::UserRole).toInt();
        }
        QCOMPARE(items, QStringList({"Every day", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
                                     "Sunday"}));
        QCOMPARE(data, QList<int>({-1, 0, 1, 2, 3, 4, 5, 6}));
        QCOMPARE(combo->currentText(), current);
    }

    // At the smallest size every page still fits its scroll area's width (the area
    // never scrolls sideways, so anything wider would be cut off).
    void everyPageFitsTheSmallestDialog()
    {
        // Two disks give the first page a filled table to measure.
        SettingsDialog dialog(AppSettings(), twoDisks());
        dialog.resize(dialog.minimumSize());
        dialog.show();
        auto* stack = child<QStackedWidget>(&dialog, "settingsPages");
        for (int row = 0; row < stack->count(); ++row) {
            child<QListWidget>(&dialog, "settingsNavigation")->setCurrentRow(row);
            // Delivers the pending layout requests, so that the widths below belong to the page
            // just selected.
            QCoreApplication::sendPostedEvents();
            auto* area = qobject_cast<QScrollArea*>(stack->widget(row));
            // A resizable scroll area fits its content to the viewport but not below the content's
            // minimum width. A wider content therefore means that some widget on the page cannot
            // shrink enough.
            QVERIFY2(area->widget()->width() <= area->viewport()->width(), qPrintable(kPageNames.at(row)));
        }
    }

    void longCheckBoxCaptionsWrap()
    {
        WrappingCheckBox box(QStringLiteral("When starting at login, use background monitor mode (--monitor-only)"));
        QVERIFY(box.hasHeightForWidth());
        // A narrow box needs more lines and so more height than one wide enough for the whole
        // caption.
        QVERIFY(box.heightForWidth(180) > box.heightForWidth(2000));
        // The smaller minimum is what allows a layout to squeeze the box and make it wrap.
        QVERIFY(box.minimumSizeHint().width() < box.sizeHint().width());
        box.resize(180, box.heightForWidth(180));
        // The point lies 3 pixels above the bottom edge, so the clickable area has to cover the
        // last line and not just the first.
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(150, box.height() - 3)); // on a wrapped line
        QVERIFY(box.isChecked());
    }

    // The update check's thread: one that ends within the wait stays with its owner;
    // one still running afterwards is detached and deletes itself when it ends.
    void aRunningThreadIsNeverDestroyed()
    {
        QObject owner;
        auto* quick = new QThread(&owner);
        // A plain QThread runs an event loop, which quit() can end well within the 3 seconds.
        quick->start();
        quitAndReleaseThread(quick, 3000);
        QVERIFY(quick->isFinished());
        QCOMPARE(quick->parent(), &owner);

        QSemaphore release;
        // This thread has no event loop and blocks on the semaphore, so quit() cannot end it and
        // the wait of 10 ms runs out.
        QThread* busy = QThread::create([&release] { release.acquire(); });
        busy->setParent(&owner);
        busy->start();
        QSignalSpy destroyed(busy, &QObject::destroyed);
        quitAndReleaseThread(busy, 10);
        QVERIFY(busy->isRunning());
        // Had it kept its parent, the owner's destructor would destroy a running thread, which Qt
        // treats as a fatal error.
        QCOMPARE(busy->parent(), nullptr);
        // The thread uses the semaphore by reference, so it has to be let go before this function
        // returns.
        release.release();
        // Waits with the event loop turning, which a deferred deletion needs. The spy was
        // connected earlier so that the signal cannot be missed.
        QTRY_COMPARE(destroyed.size(), 1);
        quitAndReleaseThread(nullptr, 10); // nothing to do
    }
};

KESTROVA_TEST_CLASS(SettingsFrameTest)
#include "test_settingsframe.moc"
