// The job tabs of the real window over simulated drives and the real engines:
// controls per state, progress, results, cancel, and shutdown with a job running.
#include "app/history/historydatabase.h"
#include "disk/benchmark/benchmarkworker.h"
#include "disk/selftest/smartselftestworker.h"
#include "disk/spacescan/spacescanworker.h"
#include "disk/surfacescan/badsectorscanworker.h"
#include "jobtabs/jobwindow.h"
#include "platform/sim/simdrive.h"
#include "support/testregistry.h"

#include <QSignalSpy>
#include <QStatusBar>

using jobwindow::Environment;

namespace {

// Collects the first argument of each recorded signal. A progress bar emits valueChanged when its
// value really changes, so a report that repeats the current value leaves no entry in the list.
QList<int> values(const QSignalSpy& spy)
{
    QList<int> list;
    for (const QList<QVariant>& call : spy)
        list << call.at(0).toInt();
    return list;
}

// A cell without an item gives an empty string, so the list has one entry per column and a fixed
// index or mid(5) keeps its meaning.
QStringList row(QTableWidget* table, int r)
{
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return cells;
}

// Whether each of the buttons is enabled.
QList<bool> enabled(const QList<QWidget*>& widgets)
{
    QList<bool> states;
    for (QWidget* w : widgets)
        states << w->isEnabled();
    return states;
}

} // namespace

// Most job tests follow one pattern: close a gate (the clock or the free-space query), click,
// check the running state while the worker waits there, open the gate, then let QTRY run the event
// loop until the job is no longer active. Closing the gate after the click would let a quick job
// finish before the checks.
class JobTabWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Environment> env;

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around every test and every data row, so drives, clock,
    // prompter and volume folder start fresh. A window is a local of its test and is gone before
    // cleanup() runs, also after a failed check, so it never outlives the environment it uses.
    void init() { env = std::make_unique<Environment>(); }
    void cleanup() { env.reset(); }

    // Drive 6 has a slow range at sector 2048 and two unreadable sectors at 40000.
    void surfaceScanRunsCancelsAndFillsItsTable()
    {
        auto window = env->makeWindow(6);
        KestrovaTestAccess access(*window);
        access.showPage(access.ui().sectorScanTab);
        KestrovaForm& ui = access.ui();
        const QList<QWidget*> buttons = {ui.btnQuickScan, ui.btnDeepScan, ui.btnCancelSectorScan};
        QCOMPARE(enabled(buttons), (QList<bool>{true, true, false}));

        // Connected before the click, so that the first change of the bar is not missed.
        QSignalSpy bar(ui.sectorScanProgress, &QProgressBar::valueChanged);
        env->clock->hold();
        ui.btnQuickScan->click();
        QCOMPARE(enabled(buttons), (QList<bool>{false, false, true}));
        QCOMPARE(ui.sectorScanStatus->text(), QStringLiteral("Starting Quick Scan..."));
        // The worker has now reached the clock and stands still there. Until this holds, the job
        // could still be on its way up and the checks below would prove less.
        QTRY_VERIFY(env->clock->waiting() > 0);
        QObject* worker = access.sectorScanJob().worker();
        // Called directly because a click on the disabled button would never reach the slot. The
        // unchanged worker pointer shows that the running job was neither replaced nor restarted.
        window->onQuickSectorScan(); // a second start changes nothing
        QCOMPARE(access.sectorScanJob().worker(), worker);
        QCOMPARE(ui.sectorScanStatus->text(), QStringLiteral("Starting Quick Scan..."));

        env->clock->release();
        // The first report leaves no trace in the spy: 1 of 128 blocks is 0.8 percent, cut to 0,
        // which does not change the bar. 65 of 128 is 50.8 percent, shown as 50, and the last
        // block gives 100.
        QTRY_VERIFY(!access.sectorScanJob().isActive());
        // 64 MiB: 128 blocks of 1024 sectors, all visited; progress after blocks 1, 65 and 128.
        QCOMPARE(values(bar), (QList<int>{50, 100}));
        QCOMPARE(enabled(buttons), (QList<bool>{true, true, false}));
        // The window shows the summary with each noun agreeing with its number; the
        // result keeps it as the engine wrote it.
        const QString summary = QStringLiteral("Quick Scan found 2 read errors and 1 slow sectors in 131072 sectors.");
        const QString shown = QStringLiteral("Quick Scan found 2 read errors and 1 slow sector in 131072 sectors.");
        QCOMPARE(ui.sectorScanStatus->text(), shown);
        QCOMPARE(window->statusBar()->currentMessage(), shown);
        // One row for the slow range and one for each unreadable sector, in disk order. That
        // agrees with the summary of 2 read errors and 1 slow, out of 128 * 1024 = 131072 sectors.
        QCOMPARE(ui.sectorScanTable->rowCount(), 3);
        QCOMPARE(row(ui.sectorScanTable, 0).at(0), QStringLiteral("2048"));
        // The measured time has a lower limit and no exact value, since the time around the read
        // may add to it. For the two error rows the time is left out of the comparison altogether.
        QVERIFY(row(ui.sectorScanTable, 0).at(1).toInt() >= 300);
        QCOMPARE(row(ui.sectorScanTable, 0).at(2), QStringLiteral("Slow Block"));
        QCOMPARE((QStringList{row(ui.sectorScanTable, 1).at(0), row(ui.sectorScanTable, 1).at(2)}),
                 (QStringList{"40000", "Read Error"}));
        QCOMPARE((QStringList{row(ui.sectorScanTable, 2).at(0), row(ui.sectorScanTable, 2).at(2)}),
                 (QStringList{"40001", "Read Error"}));
        // Orange marks a slow block and red a read error; the colour sits on the kind column.
        QCOMPARE(ui.sectorScanTable->item(0, 2)->foreground().color(), QColor(200, 120, 0));
        QCOMPARE(ui.sectorScanTable->item(1, 2)->foreground().color(), QColor(200, 40, 40));
        QCOMPARE(access.lastSectorScans().value(access.diskKey(6)).summary, summary);

        // Cancelled: the cancel button stays enabled until the finish slot runs.
        env->clock->hold();
        // A second scan in the same window also shows that the first one left nothing behind that
        // would stop a new start.
        ui.btnQuickScan->click();
        QTRY_VERIFY(env->clock->waiting() > 0);
        ui.btnCancelSectorScan->click();
        QCOMPARE(ui.sectorScanStatus->text(), QStringLiteral("Cancelling scan..."));
        QCOMPARE(enabled(buttons), (QList<bool>{false, false, true}));
        // The cancel was requested while the worker stood at the clock, so the request is certain
        // to be there when it goes on.
        env->clock->release();
        QTRY_VERIFY(!access.sectorScanJob().isActive());
        QCOMPARE(enabled(buttons), (QList<bool>{true, true, false}));
        // Just the start of the text is compared, as the counts behind it depend on how far the
        // scan had come when it was stopped.
        QVERIFY2(ui.sectorScanStatus->text().startsWith(QLatin1String("Scan cancelled. Checked ")),
                 qPrintable(ui.sectorScanStatus->text()));
        // The cancelled result is stored under the same disk key and takes the place of the
        // complete one from the first scan.
        QVERIFY(access.lastSectorScans().value(access.diskKey(6)).cancelled);
        // A finished job fills the bar, also after a cancel; 100 means "over" and not "everything
        // checked".
        QCOMPARE(ui.sectorScanProgress->value(), 100);
    }

    void surfaceScanStartsOnlyWithADisk()
    {
        auto window = env->makeWindow();
        KestrovaTestAccess access(*window);
        access.showPage(access.ui().sectorScanTab);
        // Row -1 clears the selection, which leaves the window with drives in its list but no
        // current one.
        access.ui().diskListWidget->setCurrentRow(-1);
        access.ui().btnQuickScan->click(); // disabled without a disk; the slot itself does nothing either
        window->onQuickSectorScan();
        window->onDeepSectorScan();
        QVERIFY(!access.sectorScanJob().isActive());
        QVERIFY(env->prompter.boxes.isEmpty());
        QVERIFY(!access.ui().btnQuickScan->isEnabled());

        // The deep scan asks first (Yes and No, no default), naming the size.
        access.selectDrive(6);
        // The answer is set before the click because the question is asked inside the click
        // itself; afterwards it would be too late.
        env->prompter.answerButton(QMessageBox::No);
        access.ui().btnDeepScan->click();
        QCOMPARE(env->prompter.boxes.size(), 1);
        QCOMPARE(env->prompter.boxes.at(0).title, QStringLiteral("Full Surface Scan"));
        // The size has one decimal: the drive of 64 MiB is about 0.07 GB, which is shown as 0.1.
        QCOMPARE(env->prompter.boxes.at(0).text,
                 QStringLiteral("Deep scan reads the ENTIRE disk (0.1 GB) sector by sector.\nIt is strictly read-only, "
                                "but on a mechanical disk it can take several hours. You can cancel at any time.\n\n"
                                "Continue?"));
        QCOMPARE(env->prompter.boxes.at(0).defaultButton, QMessageBox::NoButton);
        QVERIFY(!access.sectorScanJob().isActive());
        env->prompter.answerButton(QMessageBox::Yes);
        access.ui().btnDeepScan->click();
        // The job is active as soon as click() returns, with no wait: the start belongs to the
        // click, and just the scan itself runs on the side.
        QVERIFY(access.sectorScanJob().isActive());
        QCOMPARE(access.ui().sectorScanStatus->text(), QStringLiteral("Starting Deep Scan..."));
        // The scan is left to finish here, so the window does not go away with a job running; that
        // case has its own test at the end.
        QTRY_VERIFY(!access.sectorScanJob().isActive());
    }

    // The result belongs to the disk the benchmark ran on, whatever is selected when
    // it ends; the tab shows it and the history of the selected disk.
    void benchmarkStoresItsRowUnderItsOwnDisk()
    {
        auto window = env->makeWindow(0);
        KestrovaTestAccess access(*window);
        access.showPage(access.ui().benchmarkTab);
        KestrovaForm& ui = access.ui();
        HistoryDatabase& history = HistoryDatabase::instance();
        // Both keys are taken up front, so the checks after the run do not depend on which drive
        // is selected by then.
        const QString ranOn = access.diskKey(0);
        const QString selectedLater = access.diskKey(2);
        // The history is one object for the whole process and may already hold rows from other
        // tests, so the test counts before and after and expects a difference of one. This works
        // while a disk has fewer than 100 rows, the limit passed to the query.
        const int before = int(history.loadBenchmarks(ranOn, 100).size());
        const int otherBefore = int(history.loadBenchmarks(selectedLater, 100).size());
        const QList<QWidget*> buttons = {ui.btnStartBenchmark, ui.btnCancelBenchmark};
        QCOMPARE(enabled(buttons), (QList<bool>{true, false}));

        // 64 keeps the temporary file of the benchmark small.
        ui.spinBenchmarkSize->setValue(64);
        QSignalSpy bar(ui.benchmarkProgress, &QProgressBar::valueChanged);
        env->clock->hold();
        env->prompter.answerButton(QMessageBox::Yes);
        ui.btnStartBenchmark->click();
        QCOMPARE(env->prompter.boxes.at(0).title, QStringLiteral("Start Benchmark"));
        QCOMPARE(env->prompter.boxes.at(0).text,
                 QStringLiteral("This will create a temporary file on the selected disk and run read/write tests.\n"
                                "Continue?"));
        QCOMPARE(enabled(buttons), (QList<bool>{false, true}));
        QCOMPARE(ui.benchmarkStatus->text(), QStringLiteral("Starting benchmark..."));
        QTRY_VERIFY(env->clock->waiting() > 0);
        QObject* worker = access.benchmarkJob().worker();
        // The running job is checked before the question is put, so the box count stays at 1. The
        // extended self-test does it the other way round: it asks first and is refused afterwards.
        window->onStartBenchmark(); // refused silently: no question, same job
        QCOMPARE(env->prompter.boxes.size(), 1);
        QCOMPARE(access.benchmarkJob().worker(), worker);

        // The selection moves while the worker is held, so the result is certain to arrive with
        // another disk selected. Taking the key from the selection at that point would file the
        // row under drive 2, and both counts below would be wrong.
        QVERIFY(access.selectDrive(2));
        env->clock->release();
        QTRY_VERIFY(!access.benchmarkJob().isActive());
        QCOMPARE(enabled(buttons), (QList<bool>{true, false}));
        QCOMPARE(history.loadBenchmarks(ranOn, 100).size(), before + 1);
        QCOMPARE(history.loadBenchmarks(selectedLater, 100).size(), otherBefore);
        // The exact list is not fixed here: the starts of two phases must appear, the last value
        // must be 100, and sorted values show that the bar never runs backwards from one phase to
        // the next.
        const QList<int> progress = values(bar);
        QVERIFY(progress.contains(40) && progress.contains(55) && progress.last() == 100); // phase starts
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        // With a limit of 1 the query returns the newest row, the run just made; its summary is
        // then compared with what the window shows.
        const BenchmarkResult stored = history.loadBenchmarks(ranOn, 1).at(0);
        QCOMPARE(ui.benchmarkStatus->text(), stored.summary);
        QCOMPARE(window->statusBar()->currentMessage(), stored.summary);
        QVERIFY(stored.rand4kQd32ReadIops > 0);
        // The labels still show the run that just ended although drive 2 is selected; the history
        // table below them follows the selection instead.
        QCOMPARE(ui.valueQD32Read->text(), QStringLiteral("%1 IOPS").arg(stored.rand4kQd32ReadIops, 0, 'f', 0));
        QCOMPARE(ui.benchmarkHistoryTable->rowCount(), otherBefore); // the selected disk's history

        // Going back to drive 0 reloads the table, and the new run stands in row 0, so the newest
        // entry comes first. Column 5 holds the same number as the label, without the unit.
        QVERIFY(access.selectDrive(0));
        QCOMPARE(ui.benchmarkHistoryTable->rowCount(), before + 1);
        QCOMPARE(row(ui.benchmarkHistoryTable, 0).at(0), stored.testedAt.toString("yyyy-MM-dd hh:mm:ss"));
        QCOMPARE(row(ui.benchmarkHistoryTable, 0).at(5), QString::number(stored.rand4kQd32ReadIops, 'f', 0));
    }

    // Cancelled in the raw read: the later phases measure nothing, shown as "-".
    void cancelledBenchmarkShowsUnmeasuredQd32AsDash()
    {
        auto window = env->makeWindow(0);
        KestrovaTestAccess access(*window);
        access.showPage(access.ui().benchmarkTab);
        KestrovaForm& ui = access.ui();
        ui.spinBenchmarkSize->setValue(64);
        env->clock->hold();
        env->prompter.answerButton(QMessageBox::Yes);
        ui.btnStartBenchmark->click();
        // The worker has to be inside its first measurement before the cancel, or the run could
        // end without having started one.
        QTRY_VERIFY(env->clock->waiting() > 0);
        ui.btnCancelBenchmark->click();
        QCOMPARE(ui.benchmarkStatus->text(), QStringLiteral("Cancelling benchmark..."));
        QVERIFY(ui.btnCancelBenchmark->isEnabled());
        env->clock->release();
        QTRY_VERIFY(!access.benchmarkJob().isActive());
        // Two marks for "not measured": the QD32 labels show "-", the sequential write label
        // "N/A". A 0 would read as a measured speed.
        QCOMPARE(ui.valueQD32Read->text(), QStringLiteral("-"));
        QCOMPARE(ui.valueQD32Write->text(), QStringLiteral("-"));
        QCOMPARE(ui.valueSeqWrite->text(), QStringLiteral("N/A"));
        // A cancelled run is kept in the history as well. Columns 5 and 6 are the two QD32 values,
        // and mid(5) also shows that no column follows them.
        QCOMPARE(row(ui.benchmarkHistoryTable, 0).mid(5), (QStringList{"-", "-"}));
        QCOMPARE(ui.benchmarkProgress->value(), 100);
    }

    void benchmarkNeedsADiskAndAYes()
    {
        auto window = env->makeWindow();
        KestrovaTestAccess access(*window);
        access.showPage(access.ui().benchmarkTab);
        // The start button stays enabled without a disk, unlike the scan buttons of the surface
        // scan, so here the click itself has to lead to the message.
        access.ui().diskListWidget->setCurrentRow(-1);
        access.ui().btnStartBenchmark->click();
        QCOMPARE(env->prompter.boxes.size(), 1);
        QCOMPARE(env->prompter.boxes.at(0).title, QStringLiteral("Benchmark"));
        QCOMPARE(env->prompter.boxes.at(0).text, QStringLiteral("Select a disk first."));
        access.selectDrive(0);
        env->prompter.answerButton(QMessageBox::No);
        access.ui().btnStartBenchmark->click();
        // Entry 0 is the message from the click without a disk, so the question is entry 1. It has
        // no default button: pressing Enter by habit must not start writing to the disk.
        QCOMPARE(env->prompter.boxes.at(1).defaultButton, QMessageBox::NoButton);
        QVERIFY(!access.benchmarkJob().isActive());
        QVERIFY(access.ui().btnStartBenchmark->isEnabled());
    }

    // Drive 6's volume is a folder of this test; its size cannot be read.
    void storageScanCouplesItsControlsAndFillsTheTable()
    {
        QDir root(env->volume.path());
        QVERIFY(root.mkdir(QStringLiteral("big")));
        // resize() sets the length without writing any content, so the files cost next to nothing.
        // The QFile closes at the end of the lambda, and a failure comes back as false for QVERIFY
        // to report.
        const auto write = [](const QString& path, qint64 size) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.resize(size);
        };
        // The folder gets its size from the 3 MiB inside it and must come before the 1 MiB file.
        // Sorted by name "a.bin" would be first, so the order of the table shows that size
        // decides.
        QVERIFY(write(root.filePath(QStringLiteral("big/one.bin")), 3 * 1048576));
        QVERIFY(write(root.filePath(QStringLiteral("a.bin")), 1048576));

        auto window = env->makeWindow(6);
        KestrovaTestAccess access(*window);
        access.showPage(access.ui().storageTab);
        KestrovaForm& ui = access.ui();
        // The same order as in the expected lists below: scan, top count, mode, minimum size,
        // cancel.
        const QList<QWidget*> controls = {ui.btnScanStorage, ui.spinStorageTopCount, ui.comboStorageScanMode,
                                          ui.spinStorageMinSizeMb, ui.btnCancelStorageScan};
        QCOMPARE(enabled(controls), (QList<bool>{true, true, true, false, false}));
        ui.comboStorageScanMode->setCurrentIndex(1);
        QCOMPARE(enabled(controls), (QList<bool>{true, true, true, true, false}));
        ui.comboStorageScanMode->setCurrentIndex(0);
        QCOMPARE(enabled(controls), (QList<bool>{true, true, true, false, false}));

        QSignalSpy bar(ui.storageProgress, &QProgressBar::valueChanged);
        // The storage worker asks for the free space early on, so this query serves as its gate in
        // place of the clock.
        env->backend->holdFreeSpace();
        ui.btnScanStorage->click();
        // The slash is needed for the full paths in the table, while the status texts name the
        // folder without it.
        const QString rootText = env->volume.path() + QLatin1Char('/');
        // The mount point as people write it, without the trailing slash.
        QCOMPARE(ui.storageStatus->text(), QStringLiteral("Starting space analysis on %1...").arg(env->volume.path()));
        QCOMPARE(enabled(controls), (QList<bool>{false, false, false, false, true}));
        QTRY_VERIFY(env->backend->freeSpaceWaiting());
        QTRY_COMPARE(ui.storageStatus->text(), QStringLiteral("Starting space analysis...")); // the worker's first word
        // The combo box is disabled for the user, but setCurrentIndex() still changes it and
        // reports the change. The handler must take the running job into account and not the mode
        // alone. Index 0 is restored so that the idle state checked later is the one from the
        // beginning.
        ui.comboStorageScanMode->setCurrentIndex(1); // the minimum stays locked while it runs
        QVERIFY(!ui.spinStorageMinSizeMb->isEnabled());
        ui.comboStorageScanMode->setCurrentIndex(0);

        env->backend->releaseFreeSpace();
        QTRY_VERIFY(!access.storageScanJob().isActive());
        // Two top-level items: half of the work gives 50, and the bar stops at 99 until the end of
        // the job sets 100.
        QCOMPARE(values(bar), (QList<int>{50, 99, 100}));
        QCOMPARE(enabled(controls), (QList<bool>{true, true, true, false, false}));
        // An unreadable size is shown as "-"; the scan goes on without it and still fills its
        // table.
        for (QLabel* label : {ui.valueStorageTotal, ui.valueStorageUsed, ui.valueStorageFree})
            QCOMPARE(label->text(), QStringLiteral("-"));
        QCOMPARE(ui.storageTable->rowCount(), 2);
        QCOMPARE(row(ui.storageTable, 0), (QStringList{"big", "Folder", "3.00 MB", rootText + "big"}));
        QCOMPARE(row(ui.storageTable, 1), (QStringList{"a.bin", "File", "1.00 MB", rootText + "a.bin"}));
        // The rest of the text holds the sizes of the volume, so the comparison ends at the
        // opening bracket.
        QVERIFY(ui.storageStatus->text().startsWith(QStringLiteral("Scanned 2 top-level items on %1 (").arg(env->volume.path())));
        QCOMPARE(window->statusBar()->currentMessage(), ui.storageStatus->text());
    }

    void storageScanNeedsADiskWithAVolume()
    {
        auto window = env->makeWindow();
        KestrovaTestAccess access(*window);
        access.showPage(access.ui().storageTab);
        // Two different reasons for refusing are tried one after the other: no disk at all, then a
        // disk without a volume. boxTexts() lists both messages in that order.
        access.ui().diskListWidget->setCurrentRow(-1);
        access.ui().btnScanStorage->click();
        access.selectDrive(1); // the SSD has no volume
        access.ui().btnScanStorage->click();
        QCOMPARE(env->prompter.boxTexts(),
                 (QStringList{"Select a disk first.", "No mounted volume of this physical disk is accessible."}));
        QCOMPARE(env->prompter.boxes.at(1).icon, QMessageBox::Warning);
        QCOMPARE(env->prompter.boxes.at(1).title, QStringLiteral("Storage Analysis"));
        QVERIFY(!access.storageScanJob().isActive());
    }

    // Abort reaches a test the program follows: the abort goes to that disk, and the
    // job ends at its next poll.
    void abortStopsAFollowedSelfTest()
    {
        auto window = env->makeWindow(0);
        KestrovaTestAccess access(*window);
        access.showPage(access.ui().selfTestTab);
        KestrovaForm& ui = access.ui();
        const QList<QWidget*> buttons = {ui.btnShortSelfTest, ui.btnExtendedSelfTest, ui.btnAbortSelfTest,
                                         ui.btnRefreshSelfTest};
        QCOMPARE(enabled(buttons), (QList<bool>{true, true, true, true}));
        // With the clock held, the self-test stays between two polls for as long as the checks
        // below need.
        env->clock->hold();
        ui.btnShortSelfTest->click();
        QCOMPARE(ui.selfTestStatus->text(), QStringLiteral("Starting Short self-test on ST4000DM004-2CV104..."));
        QCOMPARE(enabled(buttons), (QList<bool>{false, false, true, false}));
        // Reaching the clock and showing the first poll are separate events: the status text still
        // has to come through the event loop, hence a second wait. The percentage is left out of
        // the comparison.
        QTRY_VERIFY(env->clock->waiting() > 0);
        QTRY_VERIFY(ui.selfTestStatus->text().startsWith(QLatin1String("Self-test in progress ("))); // the first poll
        QVERIFY(ui.selfTestProgress->value() > 0);
        env->prompter.answerButton(QMessageBox::Yes);
        window->onExtendedSelfTest(); // asked (the button is disabled), then refused silently
        QCOMPARE(env->prompter.boxes.size(), 1);
        QCOMPARE(env->prompter.boxes.at(0).defaultButton, QMessageBox::No);

        access.selectDrive(2); // the abort goes to the disk under test, not the selected one
        ui.btnAbortSelfTest->click();
        QCOMPARE(ui.selfTestStatus->text(), QStringLiteral("Aborting self-test..."));
        // Disabled at once, before the job has ended, so the abort cannot be sent twice.
        QVERIFY(!ui.btnAbortSelfTest->isEnabled());
        env->clock->release();
        QTRY_VERIFY(!access.selfTestJob().isActive());
        QCOMPARE(ui.selfTestStatus->text(), QStringLiteral("Self-test aborted."));
        QCOMPARE(enabled(buttons), (QList<bool>{true, true, true, true}));

        // The window's text alone would not show that the abort reached the hardware, so the
        // drive's own state is read through a separate channel. The cast is to a reference: if the
        // drive were not a simulated one it would throw and not yield null.
        auto channel = env->backend->storage().openDrive(0, platform::DriveAccess::ReadOnly);
        auto& drive = dynamic_cast<platform::SimDrive&>(channel->drive());
        QVERIFY(!drive.state().ataSelfTest.running());
        const platform::SimSelfTestState::Result last = drive.state().ataSelfTest.log().last();
        QCOMPARE(last.test, quint8(1));   // the short test
        QCOMPARE(last.status, quint8(1)); // aborted by the host
    }

    void selfTestRunsToItsEndAndReportsEachOutcome()
    {
        auto window = env->makeWindow(0);
        KestrovaTestAccess access(*window);
        access.showPage(access.ui().selfTestTab);
        KestrovaForm& ui = access.ui();
        // The clock is not held here, so the test runs through to its end without further steps.
        ui.btnShortSelfTest->click();
        QTRY_VERIFY(!access.selfTestJob().isActive());
        QCOMPARE(ui.selfTestStatus->text(), QStringLiteral("Self-test completed without error."));
        QCOMPARE(window->statusBar()->currentMessage(), ui.selfTestStatus->text());
        QCOMPARE(ui.selfTestProgress->value(), 100);

        // The SSD refuses self-tests: nothing was read, percentComplete 0 gives a full bar.
        access.selectDrive(1);
        // The first test left the bar at 100. Without this reset the check for 100 below would
        // pass even if the refused test never touched the bar.
        ui.selfTestProgress->setValue(0);
        ui.btnShortSelfTest->click();
        QTRY_VERIFY(!access.selfTestJob().isActive());
        QVERIFY2(ui.selfTestStatus->text().startsWith(QLatin1String("SMART self-test command failed")),
                 qPrintable(ui.selfTestStatus->text()));
        QCOMPARE(ui.selfTestProgress->value(), 100);

        // Without SMART, without a disk: boxes instead of a job.
        access.selectDrive(5);
        // The button works without SMART support too; the slot checks for it and answers with a
        // box, so no job starts.
        ui.btnShortSelfTest->click();
        access.ui().diskListWidget->setCurrentRow(-1);
        // Refresh reports a missing disk in the status line and empties the bar, without a box.
        // That is why the list of boxes below holds two texts and not three.
        ui.btnRefreshSelfTest->click();
        QCOMPARE(ui.selfTestStatus->text(), QStringLiteral("Select a disk first."));
        QCOMPARE(ui.selfTestProgress->value(), 0);
        ui.btnShortSelfTest->click();
        QCOMPARE(env->prompter.boxTexts(),
                 (QStringList{"SMART is not supported on the selected drive.", "Select a disk first."}));
        QCOMPARE(env->prompter.boxes.at(0).title, QStringLiteral("SMART Self-Test"));
        QVERIFY(!access.selfTestJob().isActive());

        // Refresh reads the drive's state.
        access.selectDrive(0);
        // The text is compared right after the click, with no wait: a refresh reads the drive
        // within the click and starts no job. What it finds is the test completed at the top of
        // this slot.
        ui.btnRefreshSelfTest->click();
        QCOMPARE(ui.selfTestStatus->text(), QStringLiteral("Self-test completed without error."));
    }

    // Each job running while the window goes: the destructor returns, and the engine
    // saw its cancel flag (its result says so).
    void destroyingTheWindowCancelsEachJob_data()
    {
        // The name selects the branch in the test; anything other than the first three names ends
        // up in the self-test branch.
        QTest::addColumn<QString>("job");
        QTest::newRow("surface scan") << "surface";
        QTest::newRow("benchmark") << "benchmark";
        QTest::newRow("storage scan") << "storage";
        QTest::newRow("self-test") << "selftest";
    }
    void destroyingTheWindowCancelsEachJob()
    {
        QFETCH(QString, job);
        QFile item(env->volume.filePath(QStringLiteral("item"))); // the quick scan tests the flag per item
        QVERIFY(item.open(QIODevice::WriteOnly));
        item.close();
        // Drive 6 is the one whose volume is the test folder, which the storage scan needs. The
        // other jobs run on drive 0.
        auto window = env->makeWindow(job == QLatin1String("storage") ? 6 : 0);
        KestrovaTestAccess access(*window);
        access.showPage(access.ui().sectorScanTab);
        access.showPage(access.ui().benchmarkTab);
        access.showPage(access.ui().storageTab);
        access.showPage(access.ui().selfTestTab);
        KestrovaForm& ui = access.ui();
        ui.spinBenchmarkSize->setValue(64);
        // Just the benchmark asks before it starts; for the other jobs the answer remains unused.
        env->prompter.answerButton(QMessageBox::Yes);
        env->clock->hold();
        env->backend->holdFreeSpace();
        // Shared between the slot and the connected lambda, so the number exists for as long as
        // either may touch it. It is atomic because the worker's thread writes it and the test's
        // thread reads it.
        auto sawCancel = std::make_shared<std::atomic_int>(-1); // -1: no result yet
        JobRunner* runner = nullptr;
        if (job == QLatin1String("surface")) {
            ui.btnQuickScan->click();
            runner = &access.sectorScanJob();
            // A direct connection runs the lambda in the worker's thread at the moment of the
            // signal. A queued one would need the test's event loop, which does not run while the
            // destructor waits. Connecting after the click is early enough, since the closed gate
            // keeps the job from finishing.
            connect(runner->workerAs<BadSectorScanWorker>(), &BadSectorScanWorker::scanFinished, this,
                    [sawCancel](const BadSectorScanResult& r) { *sawCancel = r.cancelled; }, Qt::DirectConnection);
        } else if (job == QLatin1String("benchmark")) {
            ui.btnStartBenchmark->click();
            // The benchmark result is judged by what it lacks: if the sequential write and the
            // last QD32 write are both 0, the run stopped before those phases.
            runner = &access.benchmarkJob();
            // Stopped in the raw read: nothing after it was measured.
            connect(runner->workerAs<BenchmarkWorker>(), &BenchmarkWorker::benchmarkFinished, this,
                    [sawCancel](const BenchmarkResult& r) { *sawCancel = r.seqWriteMBps == 0 && r.rand4kQd32WriteIops == 0; },
                    Qt::DirectConnection);
        } else if (job == QLatin1String("storage")) {
            ui.btnScanStorage->click();
            runner = &access.storageScanJob();
            connect(runner->workerAs<SpaceScanWorker>(), &SpaceScanWorker::scanFinished, this,
                    [sawCancel](const SpaceScanResult& r) { *sawCancel = r.cancelled; }, Qt::DirectConnection);
        } else {
            ui.btnShortSelfTest->click();
            runner = &access.selfTestJob();
            connect(runner->workerAs<SmartSelfTestWorker>(), &SmartSelfTestWorker::testFinished, this,
                    [sawCancel](const SmartSelfTestResult& r) { *sawCancel = r.cancelled; }, Qt::DirectConnection);
        }
        QVERIFY(runner->isActive());
        // The storage scan stops at the free-space query, the other jobs at the clock. The window
        // may go once the worker is really inside its wait, so that the cancel meets a job in the
        // middle of its work.
        QTRY_VERIFY(env->clock->waiting() > 0 || env->backend->freeSpaceWaiting());
        // The gates open when the cancel flag is set, and not before. A plain release would let
        // the job finish by itself and prove nothing, while a gate that stayed shut would leave
        // the destructor waiting for ever. The flag is fetched now because the runner belongs to
        // the window.
        env->clock->releaseWhenSet(runner->cancelFlag());
        env->backend->releaseFreeSpace(runner->cancelFlag());
        // From here on runner, ui and access refer to something that no longer exists; sawCancel
        // is the one thing still to be read.
        window.reset();
        // -1 would mean that the worker went away without reporting, 0 that it finished as if
        // nothing had been cancelled; 1 is the cancelled result.
        QTRY_VERIFY(sawCancel->load() >= 0);
        QCOMPARE(sawCancel->load(), 1);
    }
};

// As in the other test class, the moc output has to follow the class definition, because Q_OBJECT
// is used inside a .cpp.
KESTROVA_TEST_CLASS(JobTabWindowTest)
#include "test_jobtabwindow.moc"
