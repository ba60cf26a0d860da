// The detail pages other than the Summary are built the first time they are shown:
// a start builds none of them, and once shown each has the widgets, texts and values
// of the form, filled for the selected disk, and its buttons reach their slots.
#include "app/shell/language.h"
#include "mainwindow/kestrova.h"
#include "mainwindow/windowaccess.h"
#include "mainwindow/windowtestbed.h"
#include "support/testregistry.h"
#include "views/disklistitemwidget.h"
#include "views/gradientscalebar.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// The mark starts with a space so that it can be appended straight after a caption or value, and
// it is empty for an enabled widget. A line of the expected form therefore mentions the state only
// when the widget is off, as in "btnCancelBenchmark QPushButton "Cancel" disabled". isEnabled() is
// also false when a parent widget is disabled.
QString enabledMark(const QWidget* widget)
{
    return widget->isEnabled() ? QString() : QStringLiteral(" disabled");
}

// One line per widget: its class, its texts and the values a user sees.
QString describe(const QWidget* widget)
{
    // The casts are tried in turn and the first match gives the description. qobject_cast also
    // accepts subclasses, so a class derived from QLabel is still described as "QLabel". A widget
    // that matches none of the casts is treated as a container further down.
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return QStringLiteral("QLabel \"%1\"").arg(label->text());
    if (const auto* button = qobject_cast<const QPushButton*>(widget))
        return QStringLiteral("QPushButton \"%1\"%2").arg(button->text(), enabledMark(button));
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return QStringLiteral("QGroupBox \"%1\"").arg(group->title());
    // A table is described by its column headers alone. Rows and cells are left out, so the text
    // is the same for an empty and a filled table, while a renamed, added or reordered column
    // changes it.
    if (const auto* table = qobject_cast<const QTableWidget*>(widget)) {
        QStringList headers;
        for (int column = 0; column < table->columnCount(); ++column)
            headers << table->horizontalHeaderItem(column)->text();
        return QStringLiteral("QTableWidget %1").arg(headers.join(QLatin1Char('|')));
    }
    // The single-argument arg() calls fill %1 to %4 in order, and the last call fills the suffix
    // and the enabled mark together. The suffix brings its own space: range 1 to 10240, step 1,
    // value 100, suffix " MB" and a disabled box give "QSpinBox 1..10240 step 1 = 100 MB
    // disabled".
    if (const auto* spin = qobject_cast<const QSpinBox*>(widget))
        return QStringLiteral("QSpinBox %1..%2 step %3 = %4%5%6")
            .arg(spin->minimum())
            .arg(spin->maximum())
            .arg(spin->singleStep())
            .arg(spin->value())
            .arg(spin->suffix(), enabledMark(spin));
    // The entries are listed in order, followed by the index of the current one, so "Top-level
    // folders|Large files (deep scan) = 0" means that the first entry is selected. An index of -1
    // would mean that none is.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return QStringLiteral("QComboBox %1 = %2").arg(items.join(QLatin1Char('|'))).arg(combo->currentIndex());
    }
    if (const auto* bar = qobject_cast<const QProgressBar*>(widget))
        return QStringLiteral("QProgressBar %1..%2 = %3").arg(bar->minimum()).arg(bar->maximum()).arg(bar->value());
    if (const auto* tree = qobject_cast<const QTreeWidget*>(widget))
        return QStringLiteral("QTreeWidget %1 columns%2")
            .arg(tree->columnCount())
            .arg(tree->isHeaderHidden() ? QStringLiteral(", no header") : QString());
    // The quoted text is the placeholder and not the content, so this description does not change
    // when the edit is filled.
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return QStringLiteral("QPlainTextEdit \"%1\"%2")
            .arg(edit->placeholderText(), edit->isReadOnly() ? QStringLiteral(" read-only") : QString());
    // A container of the form: the view placed in it.
    const QList<QWidget*> children = widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Only direct child widgets are looked at; a layout is not a widget and does not count. The
    // first child stands for the whole container, so the view has to be the first widget created
    // in it.
    if (children.isEmpty())
        return QStringLiteral("QWidget holding nothing");
    // dynamic_cast works from the C++ type alone, so it finds the pie widget whether or not that
    // class has a meta-object of its own, which qobject_cast would need.
    if (dynamic_cast<const TolvaneDetail::VolumePieWidget*>(children.first()))
        return QStringLiteral("QWidget holding the volume chart");
    // className() comes from the meta-object. A class without Q_OBJECT reports the name of its
    // nearest base class that has it, and the expected texts have to use that name.
    return QStringLiteral("QWidget holding %1").arg(QLatin1String(children.first()->metaObject()->className()));
}

using WidgetRows = QList<QPair<QString, QString>>; // object name, description

} // namespace

// Lets the rows travel through the QTest data table, where addColumn() and QFETCH handle values by
// their meta type. The alias keeps the comma of QPair<QString, QString> out of the macro's
// argument, where the preprocessor would split it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(WidgetRows)

class DetailPagesTest : public QObject {
    Q_OBJECT

    PlainWindowTestBed bed;

    // The test that calls this owns the window through the unique_ptr. The window is destroyed
    // when the test function returns, also after a failed check, and so before cleanup() tears the
    // bed down.
    static std::unique_ptr<Kestrova> makeWindow() { return WindowTestBed::makeWindow(); }

private Q_SLOTS:
    // QTest runs this once before the first test, while init() and cleanup() run around each test
    // function and around each data row.
    void initTestCase() { WindowTestBed::installDrives(); }

    void init() { bed.setUp(); }

    void cleanup()
    {
        // The language test leaves the application in zh_CN, and a failed check returns from it at
        // once. Resetting here, where QTest comes after failures too, keeps the English
        // comparisons of the other tests independent of the order they run in.
        installTranslator(qApp, QStringLiteral("en"));
        bed.tearDown();
    }

    // Shown and scanned, the window has built the Summary and nothing else.
    void aStartBuildsOnlyTheSummary()
    {
        auto window = makeWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        KestrovaTestAccess access(*window);
        // Checked first to show that the window does build widgets; without it, the checks for
        // empty pages below would also pass on a window that had built nothing at all.
        QVERIFY(!access.ui().healthTab->findChildren<QWidget*>().isEmpty());
        // The fixed count keeps the loop from passing on an empty or shortened list. It equals the
        // number of data rows in shownPageHasTheFormsWidgets_data(), so a new page needs a change
        // in both places.
        QCOMPARE(access.detailPages().size(), 11);
        for (DetailPage* page : access.detailPages()) {
            // The flag and the real content are checked separately: a page that created widgets
            // without reporting itself as built would pass the first check and fail the second.
            QVERIFY2(!page->isBuilt(), qPrintable(page->objectName()));
            QVERIFY2(page->findChildren<QWidget*>().isEmpty(), qPrintable(page->objectName()));
        }
        QVERIFY(!access.smartChart());
        QVERIFY(!access.volumePieWidget());
    }

    // Each page, shown without a selected disk, holds the form's widgets with their
    // captions and first values.
    void shownPageHasTheFormsWidgets_data()
    {
        // This column holds the object name by which the test finds the page. The name given to
        // newRow() only labels the row in the test output.
        QTest::addColumn<QString>("page");
        QTest::addColumn<WidgetRows>("widgets");
        // Splits a line at its first space: "labelModel QLabel "Model"" becomes the object name
        // labelModel and the description QLabel "Model". Later spaces stay in the description,
        // which has to match the output of describe() character for character.
        const auto form = [](const QStringList& lines) {
            WidgetRows rows;
            for (const QString& line : lines)
                rows << qMakePair(line.section(QLatin1Char(' '), 0, 0), line.section(QLatin1Char(' '), 1));
            return rows;
        };
        // The value labels show "-" because the test clears the selection before it shows the
        // page. The caption labels are listed as well, so a changed caption fails here.
        QTest::newRow("Information") << "overviewTab" << form({
            "overviewGroup QGroupBox \"Drive Information\"",
            "labelModel QLabel \"Model\"", "valueModel QLabel \"-\"",
            "labelSerial QLabel \"Serial Number\"", "valueSerial QLabel \"-\"",
            "labelFirmware QLabel \"Firmware\"", "valueFirmware QLabel \"-\"",
            "labelCapacity QLabel \"Capacity\"", "valueCapacity QLabel \"-\"",
            "labelBusType QLabel \"Interface\"", "valueBusType QLabel \"-\"",
            "labelMediaType QLabel \"Media Type\"", "valueMediaType QLabel \"-\"",
            "labelRotation QLabel \"Rotation Rate\"", "valueRotation QLabel \"-\"",
            "labelSectorSize QLabel \"Sector Size\"", "valueSectorSize QLabel \"-\"",
            "labelCache QLabel \"Cache\"", "valueCache QLabel \"-\"",
            "labelTransfer QLabel \"Transfer Mode\"", "valueTransfer QLabel \"-\"",
            "labelPowerOn QLabel \"Power-On Hours\"", "valuePowerOn QLabel \"-\"",
            "labelTemperature QLabel \"Temperature\"", "valueTemperature QLabel \"-\"",
            "labelDevicePath QLabel \"Device Path\"", "valueDevicePath QLabel \"-\"",
            "infoTree QTreeWidget 2 columns, no header"});
        QTest::newRow("Temperature") << "temperatureTab" << form({"temperatureContainer QWidget holding TemperatureTabWidget"});
        QTest::newRow("SMART") << "smartTab" << form({
            "smartStatusLabel QLabel \"SMART status: -\"",
            "smartTable QTableWidget ID|Attribute|Threshold|Current|Worst|Status|Raw|Offset|Enabled",
            "smartChartHost QWidget holding QChartView"});
        QTest::newRow("Log") << "logTab" << form({
            "logHint QLabel \"Monitor samples and alert events for the selected disk (newest first).\"",
            "logTable QTableWidget Time|Category|Details"});
        // The size box reads as 64 to 2048 MB in steps of 64, starting at 256. Cancel is disabled
        // because no benchmark is running, while Start is expected to be enabled even without a
        // disk.
        QTest::newRow("Disk Performance") << "benchmarkTab" << form({
            "performanceMonitorContainer QWidget holding DiskPerformanceTabWidget",
            "benchmarkToolsGroup QGroupBox \"Benchmark Test\"",
            "benchmarkHint QLabel \"Tests sequential and 4K random read/write using a temporary file on the selected disk volume.\"",
            "labelBenchmarkSize QLabel \"Test size (MB):\"",
            "spinBenchmarkSize QSpinBox 64..2048 step 64 = 256",
            "btnStartBenchmark QPushButton \"Start Benchmark\"",
            "btnCancelBenchmark QPushButton \"Cancel\" disabled",
            "benchmarkProgress QProgressBar 0..100 = 0",
            "benchmarkStatus QLabel \"Ready\"",
            "benchmarkResultGroup QGroupBox \"Latest Result\"",
            "labelSeqRead QLabel \"Sequential Read\"", "valueSeqRead QLabel \"-\"",
            "labelSeqWrite QLabel \"Sequential Write\"", "valueSeqWrite QLabel \"-\"",
            "labelRandRead QLabel \"4K QD1 Read\"", "valueRandRead QLabel \"-\"",
            "labelRandWrite QLabel \"4K QD1 Write\"", "valueRandWrite QLabel \"-\"",
            "labelQD32Read QLabel \"4K QD32 Read\"", "valueQD32Read QLabel \"-\"",
            "labelQD32Write QLabel \"4K QD32 Write\"", "valueQD32Write QLabel \"-\"",
            "benchmarkChartsContainer QWidget holding BenchmarkChartWidget",
            "benchmarkHistoryTable QTableWidget Time|Seq Read|Seq Write|4K QD1 Read|4K QD1 Write|4K QD32 Read IOPS|4K QD32 Write IOPS"});
        QTest::newRow("Alerts") << "alertsTab" << form({
            "alertsTitle QLabel \"Recent alert history for selected disk\"",
            "alertsTable QTableWidget Time|Severity|Type|Message"});
        // None of the four buttons has a disabled mark, so all of them are expected to be enabled
        // without a selected disk, unlike the scan buttons of the Bad Sectors page.
        QTest::newRow("Self-Test") << "selfTestTab" << form({
            "selfTestHint QLabel \"Run SMART short or extended self-tests on the selected drive. Requires SMART support and root privileges.\"",
            "btnShortSelfTest QPushButton \"Short Self-Test\"",
            "btnExtendedSelfTest QPushButton \"Extended Self-Test\"",
            "btnAbortSelfTest QPushButton \"Abort Self-Test\"",
            "btnRefreshSelfTest QPushButton \"Refresh Status\"",
            "selfTestProgress QProgressBar 0..100 = 0",
            "selfTestStatus QLabel \"Ready.\""});
        QTest::newRow("Trends") << "trendsTab" << form({"trendsContainer QWidget holding TrendChartWidget"});
        // Without a disk the scan buttons are off (no scan can start).
        QTest::newRow("Bad Sectors") << "sectorScanTab" << form({
            "sectorScanHint QLabel \"Quick scan samples sectors across the disk. Deep scan is HDD-only and may take a long time on large drives.\"",
            "btnQuickScan QPushButton \"Quick Scan\" disabled",
            "btnDeepScan QPushButton \"Deep Scan (HDD)\" disabled",
            "btnCancelSectorScan QPushButton \"Cancel\" disabled",
            "sectorScanProgress QProgressBar 0..100 = 0",
            "sectorScanStatus QLabel \"Ready\"",
            "sectorScanTable QTableWidget LBA|Latency (ms)|Status"});
        // The minimum size counts only for the deep scan (mode 1).
        QTest::newRow("Storage") << "storageTab" << form({
            "volumeInfoGroup QGroupBox \"Volume Information\"",
            "volumeInfoHint QLabel \"All volumes/partitions of this physical disk, including those not mounted (EFI, recovery, OEM).\"",
            "volumeInfoTable QTableWidget Mount point|Label|File System|Device|Style|Type|Active|Alignment|Start Offset|Length",
            "storagePieHost QWidget holding the volume chart",
            "storageHint QLabel \"Analyze top-level folders or run a deep scan for large files on the selected volume.\"",
            "storageVolumeLabel QLabel \"Volume: -\"",
            "labelStorageScanMode QLabel \"Scan mode:\"",
            "comboStorageScanMode QComboBox Top-level folders|Large files (deep scan) = 0",
            "labelStorageMinSize QLabel \"Min size (MB):\"",
            "spinStorageMinSizeMb QSpinBox 1..10240 step 1 = 100 MB disabled",
            "labelStorageTopCount QLabel \"Top entries:\"",
            "spinStorageTopCount QSpinBox 10..200 step 1 = 30",
            "btnScanStorage QPushButton \"Scan Space Usage\"",
            "btnCancelStorageScan QPushButton \"Cancel\" disabled",
            "storageProgress QProgressBar 0..100 = 0",
            "storageStatus QLabel \"Ready.\"",
            "storageSummaryGroup QGroupBox \"Volume Summary\"",
            "labelStorageTotal QLabel \"Total capacity:\"", "valueStorageTotal QLabel \"-\"",
            "labelStorageUsed QLabel \"Used space:\"", "valueStorageUsed QLabel \"-\"",
            "labelStorageFree QLabel \"Free space:\"", "valueStorageFree QLabel \"-\"",
            "storageTable QTableWidget Name|Type|Size|Path"});
        QTest::newRow("Vendor / FARM") << "vendorTab" << form({
            "vendorIntroLabel QLabel \"Vendor-specific diagnostics (FARM log and manufacturer pages). Seagate drives: partial FARM log 0xA6 decode when the disk is selected. Other vendors: related SMART summary.\"",
            "vendorNotesEdit QPlainTextEdit \"Select a disk to view vendor notes.\" read-only",
            "btnSaveVendorReport QPushButton \"Save vendor / FARM report\u2026\"",
            "btnExportRawFarm QPushButton \"Export raw Seagate FARM log (96 KB)\u2026\"",
            "btnImportFarm QPushButton \"Import FARM .bin\u2026\"",
            "btnExportFarmJson QPushButton \"Export FARM summary JSON\u2026\""});
    }

    void shownPageHasTheFormsWidgets()
    {
        QFETCH(QString, page);
        QFETCH(WidgetRows, widgets);
        auto window = makeWindow();
        window->show();
        KestrovaTestAccess access(*window);
        // Row -1 clears the current item. This has to come before the page is shown, since a page
        // built with a disk selected would be filled for it and would not show the form's first
        // values.
        access.ui().diskListWidget->setCurrentRow(-1);
        auto* shown = window->findChild<DetailPage*>(page);
        QVERIFY(shown);
        // Neither showing the window nor clearing the selection may build the page; otherwise the
        // isBuilt() check after showPage() would prove nothing.
        QVERIFY(!shown->isBuilt());
        access.showPage(shown);
        QVERIFY(shown->isBuilt());
        // isVisible() is true only if the parents are visible too, which is why this test shows
        // the window first.
        QVERIFY(shown->isVisible());
        // Only the listed widgets are compared, so a widget added to a page goes unnoticed until
        // it gets a line in the data. The object name is passed to QVERIFY2 so that a missing
        // widget is named in the output.
        for (const auto& [name, expected] : widgets) {
            const QWidget* widget = shown->findChild<QWidget*>(name);
            QVERIFY2(widget, qPrintable(name));
            QCOMPARE(describe(widget), expected);
        }
        // The other pages are still waiting.
        for (DetailPage* other : access.detailPages())
            QVERIFY2(other == shown || !other->isBuilt(), qPrintable(other->objectName()));
    }

    // Shown with a disk selected, each page is filled for that disk (drive 0, a
    // Seagate ST4000DM004 with serial ZFN0K3RT, its history written by the scans).
    void shownPageIsFilledForTheSelectedDisk()
    {
        auto window = makeWindow();
        window->show();
        KestrovaTestAccess access(*window);
        KestrovaForm& ui = access.ui();
        // The title shows that drive 0 is already selected after the start, without any call from
        // the test. The checks that follow depend on that selection.
        QCOMPARE(window->windowTitle(), QStringLiteral("sda ST4000DM004-2CV104 [ZFN0K3RT] - Kestrova"));

        // A page has no widgets before it is built, so the test calls showPage() before it reads
        // the fields of that page. The same order is kept for the pages below.
        access.showPage(ui.overviewTab);
        QCOMPARE(ui.valueModel->text(), QStringLiteral("ST4000DM004-2CV104"));
        QCOMPARE(ui.valueSerial->text(), QStringLiteral("ZFN0K3RT"));
        QVERIFY(ui.infoTree->topLevelItemCount() > 0);

        access.showPage(ui.smartTab);
        QVERIFY(ui.smartStatusLabel->text().startsWith(QLatin1String("SMART status: ")));
        // The prefix check alone would also accept the unfilled text "SMART status: -", so that
        // text is ruled out separately.
        QVERIFY(ui.smartStatusLabel->text() != QLatin1String("SMART status: -"));
        // The expected count and the first ID come from the disk data the window holds and not
        // from fixed numbers, so the table must have one row per attribute and start with the
        // first of them.
        QCOMPARE(ui.smartTable->rowCount(), access.disks().at(0).attributes.size());
        QCOMPARE(ui.smartTable->item(0, 0)->text().toInt(), int(access.disks().at(0).attributes.at(0).id));
        QVERIFY(!access.smartChart()->title().isEmpty());

        access.showPage(ui.logTab);
        QVERIFY(ui.logTable->rowCount() > 0); // the first scan's sample at least

        access.showPage(ui.storageTab);
        QVERIFY2(ui.storageVolumeLabel->text() != QLatin1String("Volume: -"), qPrintable(ui.storageVolumeLabel->text()));
        QVERIFY(ui.volumeInfoTable->rowCount() > 0);

        access.showPage(ui.sectorScanTab);
        // Without a disk both scan buttons are disabled, as the Bad Sectors data row expects, so
        // finding them enabled shows that the page was set up for the selected drive. Cancel stays
        // off because no scan is running.
        QVERIFY(ui.btnQuickScan->isEnabled());
        QVERIFY(ui.btnDeepScan->isEnabled());
        QVERIFY(!ui.btnCancelSectorScan->isEnabled());

        // The first scan's selection reads no self-test status: the page says "Ready."
        // until a disk is selected afterwards.
        access.showPage(ui.selfTestTab);
        QCOMPARE(ui.selfTestStatus->text(), QStringLiteral("Ready."));

        access.showPage(access.vendorTab());
        // toPlainText() does not include the placeholder, so text found here was really put into
        // the edit.
        QVERIFY(!window->findChild<QPlainTextEdit*>(QStringLiteral("vendorNotesEdit"))->toPlainText().isEmpty());

        // The pages built earlier follow the next selection.
        ui.diskListWidget->setCurrentRow(1);
        // The vendor page is the one in front at this moment, so this shows that a page which is
        // built but hidden is updated as well. The self-test check below must stay after the
        // selection change, because before it the status is still "Ready."
        QVERIFY(ui.valueModel->text() != QLatin1String("ST4000DM004-2CV104"));
        QVERIFY2(ui.selfTestStatus->text() != QLatin1String("Ready."), qPrintable(ui.selfTestStatus->text()));
    }

    // What was not read is not shown: drive 5 (behind a USB bridge without SMART) has
    // no score, bar, grade or life estimate, and its list mark is the unassessed dot;
    // drive 4 (reallocated, pending and uncorrectable sectors) is marked by its level,
    // never with a tick.
    void summaryShowsOnlyWhatWasRead()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        KestrovaForm& ui = access.ui();
        // A copy of the list, kept for the whole test, so the reference taken from it further down
        // stays valid when the selection changes.
        const QList<DiskInfo> disks = access.disks();
        // Three numbers are kept apart here: the row in the list widget, the position in disks,
        // which the row's item stores under Qt::UserRole, and the drive index inside DiskInfo. The
        // row number must not be used to index disks directly. The result is -1 if no row shows
        // the drive.
        const auto rowOfDrive = [&](int drive) {
            for (int row = 0; row < ui.diskListWidget->count(); ++row) {
                if (disks.at(ui.diskListWidget->item(row)->data(Qt::UserRole).toInt()).index == drive)
                    return row;
            }
            return -1;
        };
        // The cast is unchecked, so the row must exist and carry a DiskListItemWidget. The callers
        // make sure that rowOfDrive() did not return -1 before they use it.
        const auto rowWidget = [&](int row) {
            return static_cast<DiskListItemWidget*>(ui.diskListWidget->itemWidget(ui.diskListWidget->item(row)));
        };

        const int unread = rowOfDrive(5);
        QVERIFY(unread >= 0);
        ui.diskListWidget->setCurrentRow(unread);
        QCOMPARE(ui.healthScoreLabel->text(), QStringLiteral("Score: \u2014"));
        for (GradientScaleBar* gauge : access.gauges()) {
            QVERIFY(gauge);
            // -1.0 stands for "no value" and is distinct from a real reading of 0. The dash is
            // checked too, because the number alone does not show what the user sees.
            QCOMPARE(gauge->value(), -1.0);
            QCOMPARE(gauge->text(), QStringLiteral("\u2014"));
        }
        QCOMPARE(ui.healthGradeLabel->text(), QStringLiteral("Unknown"));
        QCOMPARE(ui.performanceGradeLabel->text(), QStringLiteral("Unknown"));
        QCOMPARE(ui.healthLevelLabel->text(), QStringLiteral("Level: Unknown"));
        QCOMPARE(ui.healthLifespanLabel->text(), QStringLiteral("Estimated remaining life: unknown"));
        QCOMPARE(ui.summaryRemainingLifeLabel->text(), QStringLiteral("Estimated remaining life: unknown"));
        // Searching for "month" also catches "months", so the detail text may not contain an
        // estimate in either form.
        QVERIFY2(!ui.healthLifespanDetailLabel->text().contains(QLatin1String("month")),
                 qPrintable(ui.healthLifespanDetailLabel->text()));
        QVERIFY(ui.healthLifespanDetailLabel->text().endsWith(QLatin1String("Failure risk: Unknown")));
        QCOMPARE(rowWidget(unread)->healthBar()->value(), -1.0);
        QCOMPARE(rowWidget(unread)->statusLabel()->text(), QStringLiteral("\u2022"));
        // The row names the disk as Linux does.
        QVERIFY2(rowWidget(unread)->detailLabel()->text().endsWith(QLatin1String("sdd")),
                 qPrintable(rowWidget(unread)->detailLabel()->text()));

        const int failing = rowOfDrive(4);
        QVERIFY(failing >= 0);
        const DiskInfo& worn = disks.at(ui.diskListWidget->item(failing)->data(Qt::UserRole).toInt());
        QVERIFY(worn.healthLevel >= HealthWarning);
        QCOMPARE(rowWidget(failing)->statusLabel()->text(),
                 worn.healthLevel == HealthCritical ? QStringLiteral("\u2716") : QStringLiteral("\u26A0"));
        // A read disk keeps its figures.
        ui.diskListWidget->setCurrentRow(failing);
        // The expected score is taken from the same DiskInfo, so the test checks that the label
        // shows the stored score and does not depend on how the score is calculated. Coming after
        // the unread drive, it also shows that the dashes are replaced again.
        QCOMPARE(ui.healthScoreLabel->text(), QStringLiteral("Score: %1 / 100").arg(worn.healthScore));
        QVERIFY(ui.healthLifespanLabel->text().contains(QLatin1String("months")));
    }

    // A job started where its page is hidden (the disk list's menu) builds the page
    // to report on; the page is not shown for it.
    void aJobOutsideItsPageBuildsIt()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        KestrovaForm& ui = access.ui();
        QVERIFY(!ui.sectorScanTab->isBuilt());
        // The slot is called directly, with no button involved, because the buttons of this page
        // do not exist yet.
        window->onQuickSectorScan();
        QVERIFY(ui.sectorScanTab->isBuilt());
        QVERIFY(!ui.detailTabs->tabBar()->isTabVisible(ui.detailTabs->indexOf(ui.sectorScanTab)));
        // Read straight after the call, before the test waits and lets events run, since the
        // status text moves on as the scan proceeds.
        QCOMPARE(ui.sectorScanStatus->text(), QStringLiteral("Starting Quick Scan..."));
        // The macro keeps processing events while it waits, for up to 20 seconds, so the job can
        // report its progress and end. It also ensures that the window is not destroyed with the
        // scan still running.
        QTRY_VERIFY_WITH_TIMEOUT(!access.sectorScanJob().isActive(), 20000);
        // "Starting Quick Scan..." does not begin with "Quick Scan ", so this passes only once the
        // starting text has been replaced by a later one.
        QVERIFY(ui.sectorScanStatus->text().startsWith(QLatin1String("Quick Scan ")));
    }

    // The buttons of a page built late reach their slots.
    void aBuiltPagesButtonsAreConnected()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        KestrovaForm& ui = access.ui();
        access.showPage(ui.storageTab);
        // Index 1 is "Large files (deep scan)". The size box is disabled at index 0, so it can
        // only become enabled if the combo box's signal reaches its slot.
        ui.comboStorageScanMode->setCurrentIndex(1);
        QVERIFY(ui.spinStorageMinSizeMb->isEnabled()); // onStorageModeChanged
        access.showPage(ui.sectorScanTab);
        // click() does nothing on a disabled button, so this step needs the disk that is selected
        // at the start. Cancel is disabled until a scan runs, which makes it the sign that the
        // click had an effect.
        ui.btnQuickScan->click();
        QVERIFY(ui.btnCancelSectorScan->isEnabled()); // onQuickSectorScan started the job
        QTRY_VERIFY_WITH_TIMEOUT(!access.sectorScanJob().isActive(), 20000);
    }

    // A language change sets the texts of the built pages again; a page built
    // afterwards comes in the new language.
    void languageChangeReachesBuiltAndLaterPages()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        KestrovaForm& ui = access.ui();
        access.showPage(ui.logTab);
        QVERIFY(installTranslator(qApp, QStringLiteral("zh_CN")));
        // Qt posts the language change to the top-level windows as an event. It is delivered here,
        // before the texts are read; without this step the log page could still show English.
        QCoreApplication::processEvents();
        const QString logHint = QCoreApplication::translate(
            "KestrovaClass", "Monitor samples and alert events for the selected disk (newest first).");
        // translate() returns the source text when it finds no translation. Without this check the
        // comparison below could pass with both sides still in English.
        QVERIFY(logHint != QLatin1String("Monitor samples and alert events for the selected disk (newest first)."));
        QCOMPARE(ui.logHint->text(), logHint);
        access.showPage(ui.alertsTab);
        // The alerts page is built only now, with the translator already installed, so its texts
        // come from the building itself and not from an update. The table header is checked as
        // well, because its texts are set on items and not on a widget.
        QCOMPARE(ui.alertsTitle->text(), QCoreApplication::translate("KestrovaClass", "Recent alert history for selected disk"));
        QCOMPARE(ui.alertsTable->horizontalHeaderItem(0)->text(), QCoreApplication::translate("KestrovaClass", "Time"));
    }
};

// The .moc file has to be included after the class, because DetailPagesTest uses Q_OBJECT and is
// declared in a .cpp file and not in a header.
KESTROVA_TEST_CLASS(DetailPagesTest)
#include "test_detailpages.moc"
