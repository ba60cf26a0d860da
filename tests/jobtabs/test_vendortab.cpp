// The Vendor / FARM tab and the report exports of the real window over the
// simulated drives and the real FARM code and report writers.
#include "app/history/historydatabase.h"
#include "app/shell/admincheck.h"
#include "app/prefs/diskprefs.h"
#include "jobtabs/jobwindow.h"
#include "platform/bytes.h"
#include "support/filesizelimit.h"
#include "support/simdrives.h"
#include "support/testregistry.h"

#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>

using jobwindow::Environment;

namespace {

// The FARM log drive 0 keeps, built from its fixture: every field's value with
// both flag bits set, at its page and offset.
QByteArray fixtureFarmLog()
{
    // A missing fixture aborts the whole test program through qFatal, because an all-zero log
    // would make the later comparisons meaningless.
    QFile file(testsupport::driveFixtureDir() + QStringLiteral("/0-seagate-hdd.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("drive 0 fixture missing");
    const QJsonObject fields = QJsonDocument::fromJson(file.readAll())
                                   .object()["ata"].toObject()["farm"].toObject()["fields"].toObject();
    // 98304 bytes are 6 pages of 16384, or 192 sectors of 512. Bytes that no fixture field names
    // stay zero, and the dump comparison checks those too.
    QByteArray log(98304, '\0');
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // A key is "page:offset" in decimal, the offset counted in bytes from the start of its
        // page: "1:8" lands at 1 * 16384 + 8 = 16392.
        const QStringList at = it.key().split(QLatin1Char(':'));
        // A double is exact only up to 2^53, so larger values must be strings in the fixture. Base
        // 0 lets such a string be decimal or start with 0x.
        const quint64 value = it.value().isString() ? it.value().toString().toULongLong(nullptr, 0)
                                                    : quint64(it.value().toDouble());
        // The mask sets bits 63 and 62 and leaves the lower 62 bits as they are, so code that
        // forgets to strip the flags shows a hugely wrong number instead of the field's value.
        bytes::put64(log, at[0].toInt() * 16384 + at[1].toInt(), value | 0xC000000000000000ULL);
    }
    return log;
}

// A file that can't be opened gives the same empty array as an empty file, so a missing export
// fails the caller's comparison instead of stopping the program.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. True means that the file opened and the write took every byte.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// History of a disk beyond every report limit, newer than the window's own rows and
// each row told apart: sample n (0..500) has 100000 + n reallocated sectors, alert n
// (0..100) the message "alert n", and sample, alert and benchmark n the time start + n s.
QDateTime fillHistoryPastTheLimits(DiskInfo disk)
{
    HistoryDatabase& history = HistoryDatabase::instance();
    // The rows start one day after the real time, so anything the window stores while the test
    // runs is older and can't push one of them out of a limit.
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(1);
    const QString key = HistoryDatabase::diskKey(disk);
    // The disk is a by-value copy, so clearing its attributes and changing its sector count below
    // leaves the caller's disk alone.
    disk.attributes.clear();
    // 0 to 500 are 501 samples, one more than a report keeps, so exactly sample 0 has to be
    // missing from it.
    for (int n = 0; n <= 500; ++n) {
        disk.reallocatedSectors = 100000 + n;
        // insertSample gets no time of its own; the stored time comes from this clock, which
        // therefore has to be set before each insert. The lambda keeps its own copy of the time.
        history.setClock([at = start.addSecs(n)] { return at; });
        if (!history.insertSample(disk))
            qFatal("sample not stored");
    }
    // The history is one shared instance, so the real time goes back in before anything else
    // stores a sample. Alerts and benchmarks carry their own times and don't need the clock.
    history.setClock([] { return QDateTime::currentDateTimeUtc(); });
    // Again one row over the limit: 101 of each kind against the 100 a report keeps, so number 0
    // has to drop out.
    for (int n = 0; n <= 100; ++n) {
        AlertRecord alert;
        alert.diskKey = key;
        alert.alertAt = start.addSecs(n);
        alert.alertType = QStringLiteral("temperature");
        alert.severity = QStringLiteral("warning");
        alert.message = QStringLiteral("alert %1").arg(n);
        BenchmarkResult benchmark;
        benchmark.testedAt = start.addSecs(n);
        if (!history.insertAlert(alert) || !history.insertBenchmark(key, benchmark))
            qFatal("alert or benchmark not stored");
    }
    return start;
}

// The data rows of the table under a Markdown heading.
QStringList tableRows(const QString& markdown, const QString& heading)
{
    // Cuts out the text between the heading with its blank line and the next second-level heading.
    // Without the heading the result is empty, and so is the list of rows.
    const QString section = markdown.section(heading + "\n\n", 1).section(QStringLiteral("\n## "), 0, 0);
    // A data row begins with a bar, a space and something other than a dash. That drops the "|
    // Time |" header and a "| --- |" separator but keeps "| 2025-03-02T14:15:00 | ...".
    return section.split('\n').filter(QRegularExpression(QStringLiteral("^\\| (?!Time \\|)[^-]")));
}

} // namespace

// Each test drives a real window against the simulated drives of its own Environment. File dialogs
// and message boxes go to env->prompter: a test queues a path with answerFile before the action
// that opens the dialog, then reads back the recorded dialogs and boxes. The number given to
// makeWindow is the drive the test starts on.
class VendorTabWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Environment> env;
    // Shared by all tests of the class and not emptied between them. Each test uses file names of
    // its own, so a file left by an earlier one can't satisfy a check.
    QTemporaryDir out;

    // Null until the tab has been shown for the first time, since the page with this widget
    // doesn't exist before. It is looked up afresh on each call.
    QPlainTextEdit* notes(Kestrova& window) { return window.findChild<QPlainTextEdit*>(QStringLiteral("vendorNotesEdit")); }
    // The button is found by its object name and used without a null check, so the vendor tab must
    // have been shown before the first click.
    void click(Kestrova& window, const char* button)
    {
        window.findChild<QPushButton*>(QLatin1String(button))->click();
    }
    // Title and text of the newest message box, or two empty strings if there was none, so a
    // missing box shows up as a failed comparison.
    QPair<QString, QString> lastBox() const
    {
        return env->prompter.boxes.isEmpty()
            ? QPair<QString, QString>()
            : qMakePair(env->prompter.boxes.last().title, env->prompter.boxes.last().text);
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<Environment>();
        // Fixed so that default file names can be compared whole: this time appears in them as
        // 20250302_141500.
        env->now = QDateTime(QDate(2025, 3, 2), QTime(14, 15, 0));
    }
    // The window is a local of the test function and is gone by now, also after a failed check, so
    // it never outlives the environment it works on.
    void cleanup() { env.reset(); }

    // The FARM log is read only while the tab is shown, once per disk and scan.
    void farmLogIsReadOnlyWhileTheTabIsShown()
    {
        auto window = env->makeWindow();
        KestrovaTestAccess access(*window);
        // Visibility matters here: reading depends on the window being shown as well as on the
        // current tab.
        window->show();
        access.selectDrive(0);
        QCOMPARE(env->backend->farmReads(), 0);
        QVERIFY(!notes(*window)); // the page is built when first shown

        access.showVendorTab();
        // 5 reads for whole pages plus 18 for single sectors make 23, the price of one full FARM
        // read. The later totals are multiples of it.
        QCOMPARE(env->backend->farmReads(), 23); // pages 0 to 4 and 18 sectors of page 5
        const QStringList lines = notes(*window)->toPlainText().split('\n');
        QCOMPARE(lines.mid(0, 3), (QStringList{"sda — ST4000DM004-2CV104", "Serial: ZFN0K3RT", "Bus: SATA · Media: HDD"}));
        QVERIFY(lines.contains("FARM log 0xA6 (partial decode, smartmontools layout):"));
        QVERIFY(lines.contains("  Power-on hours (FARM): 19512"));
        QVERIFY(lines.contains("  ID 241 Total LBAs Written — raw 40234567891 — OK"));

        // This happens with the tab in view, yet the count checked below is still 23: the Western
        // Digital disk gets a SMART summary without any FARM read.
        access.selectDrive(4);
        QVERIFY(notes(*window)->toPlainText().contains(
            "Western Digital — SMART reliability summary (read-only, not WD Data Lifeguard):"));
        access.selectDrive(0);
        access.ui().detailTabs->setCurrentWidget(access.ui().healthTab);
        access.showVendorTab();
        // One check covers three chances to read again: going to drive 4, coming back to drive 0,
        // and leaving and reopening the tab. Within one scan the first result is reused.
        QCOMPARE(env->backend->farmReads(), 23); // the same disk since the same scan

        access.refresh();
        QVERIFY(access.waitForScan());
        // 2 * 23: the finished scan makes the earlier result stale, and the visible tab reads
        // again without being clicked.
        QCOMPARE(env->backend->farmReads(), 46); // a new scan: read once more

        window->hide(); // the tab stays current but nobody sees it
        access.refresh();
        QVERIFY(access.waitForScan());
        access.selectDrive(0);
        // Neither the scan nor the selection reads anything while the window is hidden, although
        // the vendor tab is still the current one.
        QCOMPARE(env->backend->farmReads(), 46);
        window->show();
        // 3 * 23: showing the window makes up for the read that was held back.
        QCOMPARE(env->backend->farmReads(), 69);
    }

    // Drive 6: a Toshiba summary, and raw 3 of attribute 5 with a calibration offset of -3 shows 0
    // (its status comes from the stored raw value: a reallocated sector is a warning).
    void digestAddsTheCalibrationOffset()
    {
        auto window = env->makeWindow();
        KestrovaTestAccess access(*window);
        DiskPrefs prefs;
        prefs.smartRawOffsets = {{5, -3}};
        // Stored before the drive is selected, so the first text built for it already uses the
        // offset: 3 + (-3) = 0.
        saveDiskPrefs(access.diskKey(6), prefs);
        window->show();
        access.selectDrive(6);
        access.showVendorTab();
        const QStringList lines = notes(*window)->toPlainText().split('\n');
        QVERIFY(lines.contains("Toshiba — SMART reliability summary (read-only, not Storage Diagnostic Tool):"));
        // Everything after the heading is compared, so an extra attribute line fails as well. If
        // the heading is missing, indexOf gives -1 and the whole text is compared, which fails
        // too.
        QCOMPARE(lines.mid(lines.indexOf("SMART attributes often used for vendor / reliability analysis:") + 1),
                 (QStringList{"  ID 5 Reallocated Sectors Count — raw 0 — Warning", "  ID 9 Power-On Hours — raw 1200 — OK"}));
        QCOMPARE(env->backend->farmReads(), 0);
    }

    // The dump holds log sectors 0 to 191 exactly as the drive keeps them; a scan
    // that replaces the list while the dialog is open leaves it on its disk.
    void rawDumpIsTheDrivesLogEvenWhenAScanEndsDuringTheDialog()
    {
        auto window = env->makeWindow(0);
        KestrovaTestAccess access(*window);
        window->show();
        access.showVendorTab();
        const QString path = out.filePath(QStringLiteral("farm.bin"));
        // A copy, because the scan result delivered during the dialog replaces the list it comes
        // from.
        const DiskInfo wd = access.disk(4);
        // Runs while the file dialog is open, which is after the export has begun for disk 0 and
        // before it has a path to write to.
        env->prompter.whileFileDialogOpen = [&] { window->onScanFinished({wd}); };
        env->prompter.answerFile(path);
        click(*window, "btnExportRawFarm");
        QCOMPARE(env->prompter.fileDialogs.at(0).caption, QStringLiteral("Export Raw FARM Log"));
        QCOMPARE(env->prompter.fileDialogs.at(0).directory, QStringLiteral("seagate_farm_0xA6_ZFN0K3RT.bin"));
        QCOMPARE(env->prompter.fileDialogs.at(0).filter, QStringLiteral("Binary (*.bin);;All files (*.*)"));
        // Proves that the list really was replaced during the dialog; otherwise the comparison of
        // the dump would show nothing about the race.
        QCOMPARE(access.disks().size(), 1); // the list now holds the WD disk only
        QVERIFY(env->prompter.boxes.isEmpty());
        // The expected bytes are built from the fixture and not taken from the window, so flag
        // bits, zero gaps and the full length of 98304 bytes all count.
        QCOMPARE(readAll(path), fixtureFarmLog());
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Raw FARM log saved: %1").arg(path));

        // The Markdown report of the same kind of race is written for disk 0 as well.
        access.refresh();
        // The list held only the Western Digital disk, so a full scan has to bring disk 0 back
        // before it can be selected.
        QVERIFY(access.waitForScan());
        access.selectDrive(0);
        const QString report = out.filePath(QStringLiteral("report.md"));
        env->prompter.answerFile(report);
        window->onExportReportTriggered();
        QVERIFY(QString::fromUtf8(readAll(report)).contains(QStringLiteral("| Model | ST4000DM004-2CV104 |")));
    }

    void rawDumpRefusals()
    {
        auto window = env->makeWindow();
        KestrovaTestAccess access(*window);
        access.showVendorTab();
        // Row -1 clears the selection, which gives the first refusal. The second needs a selected
        // disk that isn't a Seagate ATA drive.
        access.ui().diskListWidget->setCurrentRow(-1);
        click(*window, "btnExportRawFarm");
        access.selectDrive(4);
        click(*window, "btnExportRawFarm");
        QCOMPARE(env->prompter.boxTexts(),
                 (QStringList{"Select a disk first.", "Raw FARM export is supported for Seagate ATA drives only."}));
        QCOMPARE(env->prompter.boxes.at(1).title, QStringLiteral("Vendor / FARM"));
        // Both refusals come before the user is asked for a file name.
        QVERIFY(env->prompter.fileDialogs.isEmpty());

        // The window goes before the environment it uses. From here on access refers to a
        // destroyed window and must not be used.
        window.reset();
        env.reset();
        // The explicit reset above matters: a plain assignment would build the new environment
        // while the old one still existed. This one doesn't have the fixed time from init(), and
        // nothing below depends on it.
        env = std::make_unique<Environment>(false); // not elevated
        auto plain = env->makeWindow(0);
        KestrovaTestAccess(*plain).showVendorTab();
        click(*plain, "btnExportRawFarm");
        click(*plain, "btnExportFarmJson");
        // Without elevation the raw dump names the missing rights while the JSON export reports a
        // failed read. As the count below shows, neither gets as far as the drive.
        QCOMPARE(env->prompter.boxTexts(),
                 (QStringList{AdminCheck::requirementMessage(),
                              "Could not read FARM summary for JSON export."}));
        QCOMPARE(env->backend->farmReads(), 0);
    }

    // Names built from the serial keep only safe characters; an empty serial gives
    // the fallbacks.
    void defaultNamesFromOddSerials()
    {
        // The slashes are dropped and the dots stay, so "../X/7" becomes "..X7" and can no longer
        // lead to another folder.
        auto window = env->makeWindow(6); // serial "../X/7"
        KestrovaTestAccess access(*window);
        // Works before the vendor page exists, while the vendor report below needs the tab to be
        // shown first.
        window->onExportReportTriggered();
        window->show();
        access.showVendorTab();
        click(*window, "btnSaveVendorReport");
        // No answers are queued in this test; only what the dialogs suggest is compared. Their
        // indexes follow the order of the calls: Markdown, vendor report, PDF, JSON, vendor
        // report.
        QCOMPARE(env->prompter.fileDialogs.at(0).directory, QStringLiteral("Kestrova_..X7_20250302_141500.md"));
        QCOMPARE(env->prompter.fileDialogs.at(0).caption, QStringLiteral("Export Markdown Report"));
        QCOMPARE(env->prompter.fileDialogs.at(0).filter, QStringLiteral("Markdown Files (*.md);;All Files (*.*)"));
        QCOMPARE(env->prompter.fileDialogs.at(1).directory, QStringLiteral("kestrova_vendor_..X7.txt"));
        QCOMPARE(env->prompter.fileDialogs.at(1).caption, QStringLiteral("Save Vendor / FARM Report"));

        DiskInfo noSerial = access.disk(0);
        noSerial.serial.clear();
        // The list now has a single disk, a copy of disk 0 without its serial.
        window->onScanFinished({noSerial});
        access.selectDrive(0);
        window->onExportPdfReportTriggered();
        click(*window, "btnExportFarmJson");
        click(*window, "btnSaveVendorReport");
        // Each export has its own fallback: "drive" with the time for the PDF, 0 without a time
        // for the JSON, and "farm" with the time for the vendor report, whose name has no time
        // when there is a serial.
        QCOMPARE(env->prompter.fileDialogs.at(2).directory, QStringLiteral("Kestrova_drive_20250302_141500.pdf"));
        QCOMPARE(env->prompter.fileDialogs.at(2).filter, QStringLiteral("PDF Files (*.pdf);;All Files (*.*)"));
        QCOMPARE(env->prompter.fileDialogs.at(3).directory, QStringLiteral("seagate_farm_0.json"));
        QCOMPARE(env->prompter.fileDialogs.at(3).caption, QStringLiteral("Export FARM Summary JSON"));
        QCOMPARE(env->prompter.fileDialogs.at(4).directory, QStringLiteral("kestrova_vendor_farm_20250302_141500.txt"));
    }

    // Only one dump's bytes are read, whatever the file; two imports follow each other.
    void importsDecodeDumps()
    {
        auto window = env->makeWindow();
        KestrovaTestAccess access(*window);
        access.showVendorTab();
        const QByteArray dump = fixtureFarmLog();
        const QString small = out.filePath(QStringLiteral("small.bin"));
        const QString exact = out.filePath(QStringLiteral("exact.bin"));
        const QString large = out.filePath(QStringLiteral("large.bin"));
        // One byte less than a single page of 16384.
        QVERIFY(writeAll(small, dump.left(16383)));
        QVERIFY(writeAll(exact, dump));
        // 98304 + 1048576 = 1146880 bytes. The tail isn't zero, so it would be noticed if it
        // reached the decoder.
        QVERIFY(writeAll(large, dump + QByteArray(1048576, '\x5a')));

        env->prompter.answerFile(small);
        click(*window, "btnImportFarm");
        QCOMPARE(lastBox(), qMakePair(QStringLiteral("Vendor / FARM"), QStringLiteral("FARM file too small (expected 98304 bytes).")));
        QCOMPARE(env->prompter.fileDialogs.at(0).caption, QStringLiteral("Import FARM Binary Log"));
        QCOMPARE(env->prompter.fileDialogs.at(0).directory, QString());
        QCOMPARE(env->prompter.fileDialogs.at(0).filter, QStringLiteral("FARM dump (*.bin);;All files (*.*)"));

        env->prompter.answerFile(exact);
        click(*window, "btnImportFarm");
        const QString first = notes(*window)->toPlainText();
        // The text begins with the import, so the placeholder was replaced and the refused small
        // file left nothing behind.
        QVERIFY(first.startsWith("--- Imported FARM file ---\n" + exact + "\nFARM log 0xA6 (partial decode, smartmontools layout):\n"));
        QVERIFY(first.contains("  Power-on hours (FARM): 19512"));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("FARM file decoded (98304 bytes)."));

        env->prompter.answerFile(large);
        click(*window, "btnImportFarm");
        const QString both = notes(*window)->toPlainText();
        // The second import is appended. Section 2 onwards of the first text skips its title and
        // path lines, so the decoded part must be the same for both files despite the tail.
        QCOMPARE(both, first + "\n--- Imported FARM file ---\n" + large + "\n" + first.section('\n', 2));
        // The message gives the size of the whole file, not the 98304 bytes that were decoded.
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("FARM file decoded (1146880 bytes)."));

        // A device without an end is read no further than one dump.
        env->prompter.answerFile(QStringLiteral("/dev/zero"));
        // Enough bytes arrive to pass the size check, but all are zero, so the signature is what
        // refuses them. The text of the two good imports stays.
        click(*window, "btnImportFarm");
        QCOMPARE(lastBox().second, QStringLiteral("Not a FARM log (signature mismatch)."));
        QCOMPARE(notes(*window)->toPlainText(), both);
    }

    // A save succeeds only when every byte reached the file.
    void savesReportWriteFailures()
    {
        auto window = env->makeWindow();
        KestrovaTestAccess access(*window);
        window->show();
        access.ui().diskListWidget->setCurrentRow(-1);
        access.showVendorTab();
        click(*window, "btnSaveVendorReport"); // only the placeholder
        QCOMPARE(lastBox(), qMakePair(QStringLiteral("Vendor / FARM"), QStringLiteral("Nothing to save. Select a disk first.")));

        access.selectDrive(0);
        const QString text = notes(*window)->toPlainText();
        const QString saved = out.filePath(QStringLiteral("notes.txt"));
        env->prompter.answerFile(saved);
        click(*window, "btnSaveVendorReport");
        // The notes contain dashes outside ASCII, so this also fails if the file isn't written as
        // UTF-8.
        QCOMPARE(QString::fromUtf8(readAll(saved)), text);
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Vendor report saved: %1").arg(saved));

        const QString json = out.filePath(QStringLiteral("farm.json"));
        env->prompter.answerFile(json);
        click(*window, "btnExportFarmJson");
        // The same 19512 hours that the notes show for this drive, read back from the file.
        QCOMPARE(QJsonDocument::fromJson(readAll(json)).object().value("powerOnHours").toInt(), 19512);
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("FARM JSON saved: %1").arg(json));

        // Remembers how many boxes there were, so that only the ones raised by the two failing
        // saves are compared.
        const int boxes = int(env->prompter.boxes.size());
        // Answers are used in the order they are queued: this one for the vendor report, the next
        // for the JSON.
        env->prompter.answerFile(out.filePath(QStringLiteral("full-notes.txt")));
        env->prompter.answerFile(out.filePath(QStringLiteral("full.json")));
        {
            // Opening still works and only the writing fails, because both texts are longer than
            // 64 bytes. The block keeps the limit to these two clicks.
            testsupport::FileSizeLimit full(64); // the disk fills up after the file was opened
            click(*window, "btnSaveVendorReport");
            click(*window, "btnExportFarmJson");
        }
        QCOMPARE(env->prompter.boxTexts().mid(boxes), (QStringList{"Unable to write file.", "Unable to write file."}));
        // A failed save leaves no partial file under the chosen name.
        QVERIFY(!QFile::exists(out.filePath(QStringLiteral("full-notes.txt"))));
    }

    // Reports come from the real writers; a disk's report carries its own last
    // surface scan only.
    void reportsCarryTheirOwnDisksScan()
    {
        auto window = env->makeWindow(6);
        KestrovaTestAccess access(*window);
        access.showPage(access.ui().sectorScanTab);
        access.ui().btnQuickScan->click();
        // The scan runs in the background, and its result has to be complete before the report is
        // written.
        QTRY_VERIFY(!access.sectorScanJob().isActive());

        const QString scanned = out.filePath(QStringLiteral("scanned.md"));
        env->prompter.answerFile(scanned);
        window->onExportReportTriggered();
        QCOMPARE(lastBox(), qMakePair(QStringLiteral("Export Complete"), "Report saved to:\n" + scanned));
        const QString withScan = QString::fromUtf8(readAll(scanned));
        QVERIFY(withScan.contains("## Bad Sector Scan\n\n- Mode: Quick Scan\n- Sectors scanned: 131072\n- Read failures: 2\n"));
        // The failures are listed by sector as well as counted; 40000 is one of the two.
        QVERIFY(withScan.contains("| 40000 | "));

        access.selectDrive(0);
        const QString other = out.filePath(QStringLiteral("other.md"));
        env->prompter.answerFile(other);
        window->onExportReportTriggered();
        QVERIFY(QString::fromUtf8(readAll(other)).contains("## Bad Sector Scan\n\n_No bad sector scan has been run for this report._"));

        // Going back to the scanned disk finds its result again, so selecting another disk in
        // between doesn't discard it.
        access.selectDrive(6);
        const QString pdf = out.filePath(QStringLiteral("scanned.pdf"));
        env->prompter.answerFile(pdf);
        window->onExportPdfReportTriggered();
        // The PDF has been written by now, but checking its text needs an outside tool. Without it
        // the test counts as skipped, though the Markdown checks above have already run.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // False after 30 seconds and also when the program couldn't be started.
        QVERIFY(text.waitForFinished(30000));
        const QString pdfText = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY(pdfText.contains(QStringLiteral("TOSHIBA MQ04ABF100")));
        QVERIFY(pdfText.contains(QStringLiteral("Read failures: 2")));
    }

    // The report of one disk holds its newest 500 samples (oldest first), 100 alerts and
    // 100 benchmarks (newest first).
    void singleDiskReportKeepsTheNewestRows()
    {
        auto window = env->makeWindow(0);
        KestrovaTestAccess access(*window);
        const QDateTime start = fillHistoryPastTheLimits(access.disk(0));
        // Builds the first cell of row n the way the report writes it, in local time, although the
        // rows were stored with UTC times.
        const auto shown = [&](int n) {
            return QStringLiteral("| %1 |").arg(start.addSecs(n).toLocalTime().toString("yyyy-MM-dd'T'HH:mm:ss"));
        };
        const QString path = out.filePath(QStringLiteral("limits.md"));
        env->prompter.answerFile(path);
        window->onExportReportTriggered();
        const QString report = QString::fromUtf8(readAll(path));

        const QStringList samples = tableRows(report, "## Historical Samples");
        // 501 samples went in. Sample 0 is cut, so the list runs from sample 1 with 100001 sectors
        // to sample 500 with 100500.
        QCOMPARE(samples.size(), 500);
        QVERIFY2(samples.first().startsWith(shown(1)) && samples.first().contains("| 100001 |"), qPrintable(samples.first()));
        QVERIFY2(samples.last().startsWith(shown(500)) && samples.last().contains("| 100500 |"), qPrintable(samples.last()));
        const QStringList alerts = tableRows(report, "## Alerts");
        QCOMPARE(alerts.size(), 100);
        // Newest first, so the order is the reverse of the samples: alert 100 leads, alert 1 ends
        // the list and alert 0 is cut.
        QVERIFY2(alerts.first().startsWith(shown(100)) && alerts.first().endsWith("| alert 100 |"), qPrintable(alerts.first()));
        QVERIFY2(alerts.last().endsWith("| alert 1 |"), qPrintable(alerts.last()));
        const QStringList benchmarks = tableRows(report, "## Benchmark History");
        QCOMPARE(benchmarks.size(), 100);
        QVERIFY2(benchmarks.first().startsWith(shown(100)), qPrintable(benchmarks.first()));
        QVERIFY2(benchmarks.last().startsWith(shown(1)), qPrintable(benchmarks.last()));
    }

    void batchReports()
    {
        auto window = env->makeWindow();
        KestrovaTestAccess access(*window);
        // The first disk's history goes beyond every limit: its entry holds the last 500
        // samples, 100 alerts and 100 benchmarks.
        const DiskInfo first = access.disks().at(0);
        fillHistoryPastTheLimits(first);
        const QString batch = out.filePath(QStringLiteral("batch.md"));
        env->prompter.answerFile(batch);
        window->onExportBatchReportTriggered();
        QCOMPARE(env->prompter.fileDialogs.at(0).caption, QStringLiteral("Export Batch Markdown Report"));
        // A batch covers several disks, so its name has the time but no serial.
        QCOMPARE(env->prompter.fileDialogs.at(0).directory, QStringLiteral("Kestrova_batch_20250302_141500.md"));
        QCOMPARE(lastBox(), qMakePair(QStringLiteral("Export Complete"), "Batch report saved to:\n" + batch));
        const QString written = QString::fromUtf8(readAll(batch));
        QVERIFY(written.contains(QStringLiteral("- Drives: 7\n")));
        // indexOf gives -1 for a missing heading. The position is also where the next search
        // starts, so the counts are those of this drive.
        const qsizetype section = written.indexOf("## Drive 1: " + first.model + "\n");
        QVERIFY(section > 0);
        // The expected text is exactly 70 characters long: 21 + 26 + 22 for the three lines and 1
        // for the blank line. A changed wording or number of digits needs a new length.
        QCOMPARE(written.mid(written.indexOf(QStringLiteral("- Recent alerts: "), section), 70),
                 QStringLiteral("- Recent alerts: 100\n- Historical samples: 500\n- Benchmark runs: 100\n\n"));

        // Every disk hidden from the window: nothing to report.
        for (const DiskInfo& disk : access.disks()) {
            DiskPrefs prefs;
            prefs.showInMainWindow = false;
            saveDiskPrefs(HistoryDatabase::diskKey(disk), prefs);
        }
        // The disks are still in the list and only hidden, so the refusal below is about having
        // none to show and not about a missing scan.
        QVERIFY(access.disks().size() > 0);
        const QString none = out.filePath(QStringLiteral("none.pdf"));
        env->prompter.answerFile(none);
        window->onExportBatchPdfReportTriggered();
        // This refusal comes after the file dialog, which is why the check that no file was
        // created is needed.
        QCOMPARE(lastBox(), qMakePair(QStringLiteral("Export Failed"), QStringLiteral("No drives available for batch export.")));
        QVERIFY(!QFile::exists(none));

        // An empty scan result gives a different message from hidden disks, and here the refusal
        // comes before the dialog.
        window->onScanFinished({});
        access.ui().diskListWidget->setCurrentRow(-1);
        window->onExportBatchReportTriggered();
        QCOMPARE(lastBox(), qMakePair(QStringLiteral("Export Report"), QStringLiteral("No disks scanned yet.")));
        window->onExportReportTriggered();
        QCOMPARE(lastBox(), qMakePair(QStringLiteral("Export Report"), QStringLiteral("Select a disk first.")));
        // Only the two batch exports that had disks in the list opened a dialog, the Markdown one
        // and the PDF one.
        QCOMPARE(env->prompter.fileDialogs.size(), 2);
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output has to be included after it or its
// meta-object code is missing at link time.
KESTROVA_TEST_CLASS(VendorTabWindowTest)
#include "test_vendortab.moc"
