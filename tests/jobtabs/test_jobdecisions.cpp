// The decisions below the window: job-tab controls, the self-test queue and
// schedule, the default file names and the vendor notes.
#include "app/shell/language.h"
#include "services/jobs/exportnames.h"
#include "services/jobs/jobcontrols.h"
#include "services/jobs/jobtexts.h"
#include "services/jobs/selftestqueue.h"
#include "services/jobs/vendornotes.h"
#include "support/diskbuilder.h"
#include "support/scopedtimezone.h"
#include "support/testregistry.h"

using testsupport::DiskBuilder;

namespace {

// The status defaults to "OK", so a row names one only where the text of the status matters, as
// for ids 197 and 198 in vendorNotesOfOneDisk().
SmartAttribute attribute(int id, quint64 raw, const QString& status = QStringLiteral("OK"))
{
    SmartAttribute a;
    a.id = id;
    a.raw = raw;
    a.status = status;
    return a;
}

// Takes the disk by value, changes that copy and returns it, so a builder expression can be passed
// straight in within a data row. The list is replaced, not extended: passing {} leaves a disk with
// no attributes at all, which the two rows expecting "No SMART attributes cached" depend on.
DiskInfo withAttributes(DiskInfo disk, QList<SmartAttribute> attributes)
{
    disk.attributes = std::move(attributes);
    return disk;
}

// The text carries no offset, so Qt reads it as local time in the zone in force at the moment of
// the call. A test that changes the zone must do so before it calls this. Text that is not ISO
// gives an invalid QDateTime rather than an error.
QDateTime at(const char* localTime)
{
    return QDateTime::fromString(QString::fromLatin1(localTime), Qt::ISODate);
}

} // namespace

// Qt Test pairs a slot X with X_data by name and calls X once per row of that table, so the two
// must be renamed together. A failed QCOMPARE or QVERIFY returns from the slot at once, which
// matters wherever a slot changes something shared by the whole process, such as the translator.
class JobDecisionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Enabled controls per job and state: idle, running (and, for the self-test,
    // which kind of job runs).
    void jobTabControls()
    {
        // The first two members are the input, the other three the expected answer. A running scan
        // outweighs the selection: with or without a disk, cancel is then the one enabled control.
        // Without a scan, a missing disk disables all three.
        struct Sector { bool selected, running, quick, deep, cancel; };
        for (const Sector& c : {Sector{false, false, false, false, false}, Sector{true, false, true, true, false},
                                Sector{true, true, false, false, true}, Sector{false, true, false, false, true}}) {
            const SectorScanControls got = sectorScanControls(c.selected, c.running);
            // Comparing lists checks the three flags in one step. The outer parentheses are needed
            // because the macro would otherwise split its arguments at the commas inside the
            // braces.
            QCOMPARE((QList<bool>{got.quick, got.deep, got.cancel}), (QList<bool>{c.quick, c.deep, c.cancel}));
        }

        // The running flag is the sole input here: start stays enabled without a selected disk,
        // and the window answers such a click with a message box instead.
        QCOMPARE(benchmarkControls(false).start, true);
        QCOMPARE(benchmarkControls(false).cancel, false);
        QCOMPARE(benchmarkControls(true).start, false);
        QCOMPARE(benchmarkControls(true).cancel, true);

        // Mode 1 is the one that uses the minimum size, so that field opens for mode 1 while idle.
        // Once a scan runs the mode no longer counts, and both modes give the same row.
        struct Storage { bool running; int mode; QList<bool> enabled; }; // scan, top, mode, min size, cancel
        for (const Storage& c : {Storage{false, 0, {true, true, true, false, false}},
                                 Storage{false, 1, {true, true, true, true, false}},
                                 Storage{true, 0, {false, false, false, false, true}},
                                 Storage{true, 1, {false, false, false, false, true}}}) {
            const StorageScanControls got = storageScanControls(c.running, c.mode);
            QCOMPARE((QList<bool>{got.scan, got.topCount, got.mode, got.minimumSize, got.cancel}), c.enabled);
        }

        // The mode tells what kind of job runs, so one idle row is enough. Short and Extended
        // leave abort open; while an abort itself runs nothing is enabled, so a second abort
        // cannot be sent on top of it.
        struct SelfTest { bool running; SmartSelfTestMode mode; QList<bool> enabled; }; // short, extended, abort, refresh
        for (const SelfTest& c : {SelfTest{false, SmartSelfTestShort, {true, true, true, true}},
                                  SelfTest{true, SmartSelfTestShort, {false, false, true, false}},
                                  SelfTest{true, SmartSelfTestExtended, {false, false, true, false}},
                                  SelfTest{true, SmartSelfTestAbort, {false, false, false, false}}}) {
            const SelfTestControls got = selfTestControls(c.running, c.mode);
            QCOMPARE((QList<bool>{got.shortTest, got.extendedTest, got.abort, got.refresh}), c.enabled);
        }
    }

    // The job engines' English texts reach a Chinese user in Chinese, numbers, names
    // and mode in place; an English user sees them with each noun agreeing with its
    // number ("1 slow sector"); an unknown text stays as written.
    void jobTextsInTheProgramsLanguage_data()
    {
        // The engine number picks the display function under test; the stored text goes through
        // that same function twice, once per language.
        QTest::addColumn<int>("engine"); // 0 surface scan, 1 storage analysis, 2 volume table
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("issues found") << 0 << "Quick Scan found 0 read errors and 1 slow sectors in 2048 sectors."
                                      << "Quick Scan found 0 read errors and 1 slow sector in 2048 sectors."
                                      << "快速扫描发现 0 个读取错误和 1 个慢速扇区（共检查 2048 个扇区）。";
        QTest::newRow("one of each") << 0 << "Deep Scan found 1 read errors and 1 slow sectors in 1 sectors."
                                     << "Deep Scan found 1 read error and 1 slow sector in 1 sector."
                                     << "深度扫描发现 1 个读取错误和 1 个慢速扇区（共检查 1 个扇区）。";
        QTest::newRow("clean") << 0 << "Deep Scan completed: 8192 sectors checked, no issues found."
                               << "Deep Scan completed: 8192 sectors checked, no issues found."
                               << "深度扫描完成：已检查 8192 个扇区，未发现问题。";
        // 7814037168 does not fit in 32 bits, where the largest unsigned value is 4294967295, so
        // this row fails if the number passes through an int on its way into the translated text.
        QTest::newRow("clean, a big disk") << 0 << "Quick Scan completed: 7814037168 sectors checked, no issues found."
                                           << "Quick Scan completed: 7814037168 sectors checked, no issues found."
                                           << "快速扫描完成：已检查 7814037168 个扇区，未发现问题。";
        QTest::newRow("progress") << 0 << "Scanning LBA 1024 / 8191 (12%)" << "Scanning LBA 1024 / 8191 (12%)"
                                  << "正在扫描 LBA 1024 / 8191（12%）";
        QTest::newRow("cancelled") << 0 << "Scan cancelled. Checked 64 sectors (3%), 1 errors, 0 slow."
                                   << "Scan cancelled. Checked 64 sectors (3%), 1 error, 0 slow."
                                   << "扫描已取消。已检查 64 个扇区（3%），1 个错误，0 个慢速。";
        // The Chinese sentence names the 65536 checked sectors before the two counts, so the
        // numbers must be placed by meaning and not by their order in the English text.
        QTest::newRow("stopped recording")
            << 0 << "Quick Scan stopped recording after 10000 issues; 9999 read errors, 1 slow sectors in 65536 sectors."
            << "Quick Scan stopped recording after 10000 issues; 9999 read errors, 1 slow sector in 65536 sectors."
            << "快速扫描在记录 10000 个问题后停止记录；共检查 65536 个扇区，9999 个读取错误，1 个慢速扇区。";
        QTest::newRow("refused")
            << 0 << "Deep Scan stopped: the device refused a read request (error 87) after 1 sectors checked; 0 read "
                    "errors, 2 slow sectors."
            << "Deep Scan stopped: the device refused a read request (error 87) after 1 sector checked; 0 read "
               "errors, 2 slow sectors."
            << "深度扫描已停止：检查 1 个扇区后设备拒绝了读取请求（错误 87）；0 个读取错误，2 个慢速扇区。";
        QTest::newRow("starting") << 0 << "Starting Deep Scan..." << "Starting Deep Scan..." << "正在启动深度扫描...";
        // Starts like the progress text but has "of" for the slash and no percentage. A partial
        // match must not be translated, so it comes back unchanged in both languages.
        QTest::newRow("unknown") << 0 << "Scanning LBA 5 of 6" << "Scanning LBA 5 of 6" << "Scanning LBA 5 of 6";
        QTest::newRow("top-level items") << 1 << "Scanned 6 top-level items on C:/ (2.52 TB used / 3.64 TB total)."
                                         << "Scanned 6 top-level items on C:/ (2.52 TB used / 3.64 TB total)."
                                         << "已扫描 C:/ 上的 6 个顶层项目（已用 2.52 TB / 共 3.64 TB）。";
        // Two sentences in one stored text: the cancel note after the summary has to be translated
        // too, and the path moves to the front in Chinese.
        const QString deep = QStringLiteral("Deep scan on /srv/: 120 files scanned, 3 large files (>=100.00 MB) listed "
                                            "(1.00 GB used / 2.00 GB total). Scan cancelled.");
        QTest::newRow("deep, cancelled")
            << 1 << deep << deep
            << "/srv/ 深度扫描：已扫描 120 个文件，列出 3 个大文件（>=100.00 MB）（已用 1.00 GB / 共 2.00 GB）。扫描已取消。";
        // The item is named "Scanning %1...", and the progress text adds its own "Scanning "
        // before it and three dots behind it. Just those outer parts may be translated: the name
        // keeps its word, its dots and its %1, which must not be taken for a placeholder.
        QTest::newRow("item named like a template") << 1 << "Scanning Scanning %1......" << "Scanning Scanning %1......"
                                                    << "正在扫描 Scanning %1...…";
        // Here the English display differs from the stored word as well, so an English user's text
        // cannot simply bypass the display function.
        QTest::newRow("drive type") << 2 << "Fixed" << "Internal" << "内置磁盘";
        QTest::newRow("alignment") << 2 << "Not aligned (512 B)" << "Not aligned (512 B)" << "未对齐（512 B）";
    }
    void jobTextsInTheProgramsLanguage()
    {
        QFETCH(int, engine);
        QFETCH(QString, stored);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        // The three functions share one signature, so the conditional yields a plain function
        // pointer and the rest of the slot is the same for every engine.
        const auto displayed = engine == 0 ? displayedSurfaceScanText
                               : engine == 1 ? displayedSpaceScanText
                                             : displayedVolumeText;
        // The translator belongs to the application object and so to every test in the process.
        // The language is set explicitly before each use instead of relying on what an earlier
        // test left behind.
        QVERIFY(installTranslator(qApp, QStringLiteral("en")));
        QCOMPARE(displayed(stored), english);
        QVERIFY(installTranslator(qApp, QStringLiteral("zh_CN")));
        const QString shown = displayed(stored);
        // The issue kinds do not depend on the row. They are read here while Chinese is installed,
        // and joined so that one comparison covers the three.
        const QString kinds = QStringList{displayedSectorIssueKind(QStringLiteral("Read Error")),
                                          displayedSectorIssueKind(QStringLiteral("Slow Sector")),
                                          displayedSectorIssueKind(QStringLiteral("Slow Block"))}
                                  .join(QLatin1Char('/'));
        // English is put back before the Chinese texts are compared. If a comparison failed first,
        // the slot would return with Chinese still installed and later tests expecting English
        // would fail as well.
        QVERIFY(installTranslator(qApp, QStringLiteral("en")));
        QCOMPARE(shown, chinese);
        QCOMPARE(kinds, QStringLiteral("读取错误/慢速扇区/慢速块"));
    }

    // The refusal codes in the order they are tested.
    void queueRefusals_data()
    {
        // The order of the five flags is the order in which queueRefusals() hands them to the
        // state, so a row must give exactly five values.
        QTest::addColumn<QList<bool>>("state"); // elevated, scanning, disks, self-test running, queue active
        QTest::addColumn<QString>("code");
        QTest::newRow("free") << QList<bool>{true, false, true, false, false} << "";
        // Each refusal row before the last two carries a later fault too, which shows which check
        // wins: missing elevation before a running scan, that before missing disks, and missing
        // disks before a running test.
        QTest::newRow("not elevated, everything else wrong too")
            << QList<bool>{false, true, false, true, true} << "adminRequired";
        QTest::newRow("scanning, no disks") << QList<bool>{true, true, false, true, false} << "scanInProgress";
        QTest::newRow("no disks, a test running") << QList<bool>{true, false, false, true, false} << "noDisks";
        QTest::newRow("a manual test runs") << QList<bool>{true, false, true, true, false} << "selfTestAlreadyRunning";
        // A queue and a manual test share one code, so the caller cannot tell from the code which
        // of them is in the way.
        QTest::newRow("a queue runs") << QList<bool>{true, false, true, false, true} << "selfTestAlreadyRunning";
    }
    void queueRefusals()
    {
        QFETCH(QList<bool>, state);
        QFETCH(QString, code);
        QCOMPARE(selfTestQueueRefusal({state[0], state[1], state[2], state[3], state[4]}), code);
    }

    // Entries that cannot run a self-test are passed over.
    void nextQueueEntrySkipsDisksWithoutSelfTest()
    {
        // The USB and the NVMe disk are built with the same smart(false, false), yet the first is
        // passed over and the second taken: the bus decides here as well as the SMART flags. The
        // results are positions in the list, not the disk numbers given to the builders.
        const QList<DiskInfo> queue = {DiskBuilder(0).bus(BusSata).smart(true, true),
                                       DiskBuilder(5).bus(BusUsb).smart(false, false),
                                       DiskBuilder(2).bus(BusNvme).smart(false, false)};
        QCOMPARE(nextSelfTestQueueEntry(queue, 0), 0);
        QCOMPARE(nextSelfTestQueueEntry(queue, 1), 2);
        // A start position one past the end is allowed and gives -1, so a caller can ask for the
        // entry after the last one without checking first. An empty list gives -1 from position 0
        // for the same reason.
        QCOMPARE(nextSelfTestQueueEntry(queue, 3), -1);
        QCOMPARE(nextSelfTestQueueEntry({}, 0), -1);
    }

    // The hour is a window from its first minute up to, but not including, the next hour: for hour
    // 2, 02:40 is due and 03:00 is not. Day -1 means every day; otherwise days count from 0 for
    // Monday to 6 for Sunday, one less than QDate::dayOfWeek().
    void scheduleDue_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("dayOfWeek");
        QTest::addColumn<QDateTime>("lastRun");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("due");
        // 2025-03-01 is a Saturday, 2025-03-02 a Sunday, 2025-03-03 a Monday.
        const QDateTime none;
        QTest::newRow("daily, 02:40 in hour 2") << 2 << -1 << none << at("2025-03-01T02:40:00") << true;
        QTest::newRow("daily, 03:00 is past hour 2") << 2 << -1 << none << at("2025-03-01T03:00:00") << false;
        QTest::newRow("daily, 01:59 is before it") << 2 << -1 << none << at("2025-03-01T01:59:59") << false;
        QTest::newRow("daily, every day of the week") << 2 << -1 << none << at("2025-03-05T02:00:00") << true;
        QTest::newRow("day 6 on a Sunday") << 2 << 6 << none << at("2025-03-02T02:40:00") << true;
        QTest::newRow("day 6 on a Saturday") << 2 << 6 << none << at("2025-03-01T02:40:00") << false;
        QTest::newRow("day 6 on a Monday") << 2 << 6 << none << at("2025-03-03T02:40:00") << false;
        QTest::newRow("day 0 on a Monday") << 2 << 0 << none << at("2025-03-03T02:10:00") << true;
        // One run per calendar day: a run at 02:01 blocks the rest of that hour, so a check
        // repeated at 02:40 does not start a second one.
        QTest::newRow("already run today") << 2 << -1 << at("2025-03-02T02:01:00") << at("2025-03-02T02:40:00") << false;
        QTest::newRow("run yesterday") << 2 << -1 << at("2025-03-01T02:01:00") << at("2025-03-02T02:40:00") << true;
        // From 00:30 to the next midnight is 23.5 hours, and the run is still due. Waiting for a
        // full 24 hours to pass would miss it; what counts is that the date has changed.
        QTest::newRow("hour 0 just after midnight") << 0 << -1 << at("2025-03-01T00:30:00") << at("2025-03-02T00:00:00")
                                                   << true;
    }
    void scheduleDue()
    {
        QFETCH(int, hour);
        QFETCH(int, dayOfWeek);
        QFETCH(QDateTime, lastRun);
        QFETCH(QDateTime, now);
        QFETCH(bool, due);
        // Elevated, with disks and nothing running: the state blocks nothing, so the row's hour,
        // day and last run decide the result alone.
        const SelfTestQueueState free{true, false, true, false, false};
        QCOMPARE(isScheduledSelfTestDue({true, hour, dayOfWeek, lastRun}, free, now), due);
    }

    // A busy window or a disabled schedule never starts a run, even in its hour.
    void scheduleWaitsForAFreeWindow()
    {
        // 02:40 lies in hour 2, the day is -1 and there is no last run, so the schedule itself is
        // due. What blocks it below is the disabled flag in the first check and the state in the
        // loop.
        const QDateTime now = at("2025-03-02T02:40:00");
        QVERIFY(!isScheduledSelfTestDue({false, 2, -1, {}}, {true, false, true, false, false}, now));
        // Every entry differs from the free state in exactly one flag, in the order elevated,
        // scanning, disks, self-test running, queue active, so each flag is shown to block by
        // itself.
        const QList<SelfTestQueueState> busy = {{false, false, true, false, false}, {true, true, true, false, false},
                                                {true, false, false, false, false}, {true, false, true, true, false},
                                                {true, false, true, false, true}};
        for (const SelfTestQueueState& state : busy)
            QVERIFY(!isScheduledSelfTestDue({true, 2, -1, {}}, state, now));
    }

    // The stamp of the last run may come back from the store as UTC: "today" is the
    // local calendar day (checked east of UTC, where the two dates differ).
    void scheduleCountsTheLocalDay()
    {
        // Comes before the first at(), which reads its text in the zone then in force.
        testsupport::ScopedTimeZone zone("Asia/Shanghai");
        const QDateTime now = at("2025-03-02T02:40:00");
        // 18:10 UTC on 1 March is 02:10 on 2 March eight hours further east. Taking the date from
        // the UTC stamp would give 1 March, and the test would be started again on the day it
        // already ran.
        const QDateTime ranTodayAsUtc = QDateTime(QDate(2025, 3, 1), QTime(18, 10), Qt::UTC); // 02:10 local
        QVERIFY(!isScheduledSelfTestDue({true, 2, -1, ranTodayAsUtc}, {true, false, true, false, false}, now));
    }

    void exportFileNames_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("part"); // what of the serial goes into a name
        QTest::newRow("plain") << "ZFN0K3RT" << "ZFN0K3RT";
        QTest::newRow("blanks around") << "  WD-WCC4M1 " << "WD-WCC4M1";
        QTest::newRow("empty") << "" << "";
        // The slashes go and the dots stay. Without a separator the two dots are ordinary
        // characters inside a longer name and no longer a step to the parent folder.
        QTest::newRow("folders and dots") << "../X/7" << "..X7";
        QTest::newRow("only dots") << ".." << "..";
        QTest::newRow("separators and wildcards") << "a/b\\c:d*e?f" << "abcdef";
        // Nothing is left of this serial, so it takes the same fallback names as the empty one.
        QTest::newRow("nothing usable") << "/ \\ 序列" << "";
    }
    void exportFileNames()
    {
        QFETCH(QString, serial);
        QFETCH(QString, part);
        QCOMPARE(fileNamePart(serial), part);
        const QDateTime now = at("2025-03-02T14:05:09");
        // An empty part is replaced differently per kind of file: the health report says "drive",
        // the vendor notes switch to a name with the time in it, and the two FARM files use the
        // disk number, here 3.
        const QString reportPart = part.isEmpty() ? QStringLiteral("drive") : part;
        QCOMPARE(healthReportFileName(serial, now, false), "Kestrova_" + reportPart + "_20250302_140509.md");
        QCOMPARE(healthReportFileName(serial, now, true), "Kestrova_" + reportPart + "_20250302_140509.pdf");
        // The time appears in this name just when the serial gives nothing. With a usable serial,
        // two exports of the same drive get the same name whatever the hour.
        QCOMPARE(vendorNotesFileName(serial, now),
                 part.isEmpty() ? QStringLiteral("kestrova_vendor_farm_20250302_140509.txt") : "kestrova_vendor_" + part + ".txt");
        const DiskInfo disk = DiskBuilder(3).serial(serial);
        const QString farmPart = part.isEmpty() ? QStringLiteral("3") : part;
        QCOMPARE(farmDumpFileName(disk), "seagate_farm_0xA6_" + farmPart + ".bin");
        QCOMPARE(farmJsonFileName(disk), "seagate_farm_" + farmPart + ".json");
        QCOMPARE(batchReportFileName(now, false), QStringLiteral("Kestrova_batch_20250302_140509.md"));
        QCOMPARE(batchReportFileName(now, true), QStringLiteral("Kestrova_batch_20250302_140509.pdf"));
    }

    // The vendor block of each kind of disk, between the identity lines and the digest.
    void vendorBlock_data()
    {
        // The block is the exact list of lines expected, its empty lines included; farmReads is
        // how often the FARM source may be called for that disk.
        QTest::addColumn<DiskInfo>("disk");
        QTest::addColumn<bool>("elevated");
        QTest::addColumn<QStringList>("block");
        QTest::addColumn<int>("farmReads");
        const QString overlapping = QStringLiteral("Related SMART attributes (vendor view):");
        // Without elevation a hint stands in for the FARM lines, and the source must not be called
        // at all.
        QTest::newRow("Seagate SATA, not elevated")
            << DiskInfo(DiskBuilder(0).model("ST4000DM004-2CV104").bus(BusSata)) << false
            << QStringList{"", "Run as root to read Seagate FARM log 0xA6.", "", overlapping} << 0;
        QTest::newRow("Seagate SATA, elevated")
            << DiskInfo(DiskBuilder(0).model("ST4000DM004-2CV104").bus(BusSata)) << true
            << QStringList{"", "FARM line 1", "FARM line 2", "", overlapping} << 1;
        // Same vendor but on NVMe: no FARM read and no hint even when elevated. The empty lines
        // around the missing part stay, hence two of them in a row.
        QTest::newRow("Seagate NVMe, elevated")
            << DiskInfo(DiskBuilder(2).model("Seagate FireCuda 530").bus(BusNvme)) << true
            << QStringList{"", "", overlapping} << 0;
        QTest::newRow("Western Digital")
            << withAttributes(DiskBuilder(4).model("WDC WD20EZRZ-00Z5HB0").bus(BusSata), {})
            << true
            << QStringList{"", "Western Digital — SMART reliability summary (read-only, not WD Data Lifeguard):",
                           "  No SMART attributes cached. Run a disk scan."}
            << 0;
        // The model is written in lower case here, so the vendor has to be recognised whatever the
        // case.
        QTest::newRow("Toshiba")
            << withAttributes(DiskBuilder(6).model("toshiba MQ04ABF100").bus(BusSata), {}) << true
            << QStringList{"", "Toshiba — SMART reliability summary (read-only, not Storage Diagnostic Tool):",
                           "  No SMART attributes cached. Run a disk scan."}
            << 0;
        QTest::newRow("other NVMe")
            << DiskInfo(DiskBuilder(2).model("Samsung SSD 980 PRO 1TB").bus(BusNvme)) << true
            << QStringList{"", "NVMe — vendor log pages (Intel, Samsung, Micron, etc.): partial via health log only."}
            << 0;
        QTest::newRow("other SATA") << DiskInfo(DiskBuilder(1).model("CT500MX500SSD1").bus(BusSata)) << true
                                    << QStringList{} << 0;
    }
    void vendorBlock()
    {
        QFETCH(DiskInfo, disk);
        QFETCH(bool, elevated);
        QFETCH(QStringList, block);
        QFETCH(int, farmReads);
        int reads = 0;
        VendorNoteSources sources;
        sources.elevated = elevated;
        // Counts the calls instead of setting a flag, so that reading the log twice for one disk
        // would also be noticed.
        sources.farmLines = [&reads] {
            ++reads;
            return QStringList{"FARM line 1", "FARM line 2"};
        };
        const QStringList lines = vendorNoteLines(disk, sources);
        const int digest = int(lines.indexOf("SMART attributes often used for vendor / reliability analysis:"));
        QVERIFY(digest >= 4);
        QCOMPARE(lines.mid(3, digest - 4), block); // after the three identity lines, before the empty line
        QCOMPARE(lines.at(digest - 1), QString());
        QCOMPARE(reads, farmReads);
    }

    // The whole notes of one disk: identity, the digest with the calibration offset
    // and translated statuses, attributes outside the 21 ids left out.
    void vendorNotesOfOneDisk()
    {
        // The unusual values each test one rule of the identity lines: the blanks around the model
        // are cut, the empty serial becomes "N/A", and "/dev/sdg" is shortened to "sdg".
        DiskInfo disk = DiskBuilder(7).deviceNode("/dev/sdg").model("  Generic Disk  ").serial("").bus(BusUsb).media(MediaHdd);
        disk.controllerVendor = QStringLiteral("JMicron");
        disk.attributes = {attribute(194, 40), attribute(5, 3), attribute(197, 2, QStringLiteral("Warning")),
                           attribute(198, 1, QStringLiteral("Critical"))};
        VendorNoteSources sources;
        // Offsets are added to the raw value and may be negative: id 5 shows 3 - 3 = 0 and id 197
        // shows 2 + 10 = 12. Id 198 has no offset and keeps its 1.
        sources.rawOffsets = {{5, -3}, {197, 10}};
        QCOMPARE(vendorNoteLines(disk, sources),
                 (QStringList{"sdg — Generic Disk", "Serial: N/A", "Bus: USB · Media: HDD",
                              "Controller / vendor string: JMicron", "",
                              "SMART attributes often used for vendor / reliability analysis:",
                              "  ID 5 Reallocated Sectors Count — raw 0 — OK",
                              "  ID 197 Current Pending Sector Count — raw 12 — Warning",
                              "  ID 198 Uncorrectable Sector Count — raw 1 — Critical"}));

        // With 194 alone no line of the digest matches, and the offsets for 5 and 197 do not
        // create lines for attributes the disk lacks. A note takes their place, so the heading is
        // never left bare.
        disk.attributes = {attribute(194, 40)};
        disk.model.clear();
        const QStringList noMatch = vendorNoteLines(disk, sources);
        QCOMPARE(noMatch.first(), QStringLiteral("sdg — Unknown"));
        QCOMPARE(noMatch.last(), QStringLiteral("  (no matching attributes on this disk)"));
        QCOMPARE(vendorNoteLines(DiskBuilder(2).bus(BusNvme), sources).last(),
                 QStringLiteral("  (no matching attributes on this disk)"));
    }
};

// The class has Q_OBJECT inside a .cpp, so the moc output must be included here, after the full
// class definition that it refers to.
KESTROVA_TEST_CLASS(JobDecisionsTest)
#include "test_jobdecisions.moc"
