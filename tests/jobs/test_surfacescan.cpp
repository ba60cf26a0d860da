/*
 * Checks the surface scan, which reads a disk in blocks of 512 KiB and goes over a failed block
 * again sector by sector to find the bad ones. Each test describes a small simulated drive with
 * its slow, unreadable or silent sectors, scans it, and compares counts, issues, progress and the
 * summary text. The drive and the disk record given to the scan are built separately and meet
 * through drive number 5. Time is simulated too, so timeouts of many seconds cost nothing and a
 * clock can trigger a cancel at an exact read.
 */
#include "disk/surfacescan/badsectorscanworker.h"
#include "disk/surfacescan/surfacescan.h"
#include "jobtestsupport.h"
#include "support/testregistry.h"

#include <QSignalSpy>
#include <atomic>

using jobtest::SimJobs;

namespace {

// Spelled as the unit, so that sizes in the tests read as 64 * MiB.
constexpr quint64 MiB = 1048576;

// A small simulated disk: size in bytes, logical sector size and the
// "sectors" section of its fixture.
platform::SimDriveSpec scanDrive(quint64 sizeBytes, const QString& sectors = QStringLiteral("{}"),
                                 int logicalSector = 512)
{
    // The sectors text is inserted as raw JSON and has to be a complete object. It is filled in
    // last because a chained arg() would also replace placeholders found in text inserted earlier.
    const QString json = QStringLiteral(R"({"driveNumber": 5, "descriptor": {"productId": "SCAN DISK", "busType": "sata"},
        "sizeBytes": "%1", "alignment": {"logical": %2, "physical": 4096}, "sectors": %3})")
                             .arg(sizeBytes)
                             .arg(logicalSector)
                             .arg(sectors);
    return testsupport::simDrive(json.toUtf8().constData());
}

// Describes the disk as the scan sees it, independent of the simulated device. Tests use this to
// let the two disagree, for example with a sector size of 0 or a size of 511 bytes.
DiskInfo scanDisk(quint64 sizeBytes, quint32 logicalSector = 512)
{
    DiskInfo d;
    d.index = 5;
    d.devicePath = QStringLiteral("\\\\.\\PhysicalDrive5");
    d.sizeBytes = sizeBytes;
    d.logicalSectorSize = logicalSector;
    return d;
}

struct ProgressCall {
    quint64 current, total;
    QString message;
    // Needed so that whole lists of calls can be compared with QCOMPARE.
    bool operator==(const ProgressCall& o) const { return current == o.current && total == o.total && message == o.message; }
};

// Runs a scan and records its progress if a list is given. The list is only borrowed and has to
// outlive the call; a null cancel flag means the scan cannot be cancelled.
BadSectorScanResult scan(const DiskInfo& disk, BadSectorScanMode mode, QList<ProgressCall>* calls = nullptr,
                         const std::atomic<bool>* cancel = nullptr)
{
    return runSurfaceScan(disk, mode, cancel, [calls](quint64 current, quint64 total, const QString& message) {
        if (calls)
            calls->append({current, total, message});
    });
}

// A job clock that sets a cancel flag once the drive has spent time `count` times.
class CancellingClock : public platform::ManualJobClock {
public:
    CancellingClock(std::atomic<bool>& flag, int count) : m_flag(flag), m_left(count) {}
    void sleepUs(qint64 us) override
    {
        ManualJobClock::sleepUs(us);
        // Counts down to exactly 0, so the flag is set once, after the chosen wait, and later
        // waits leave it alone.
        if (--m_left == 0)
            m_flag = true;
    }

private:
    // Held by reference, so the flag has to outlive the clock.
    std::atomic<bool>& m_flag;
    int m_left;
};

} // namespace

class SurfaceScanTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deepScanFindsSlowAndBadPlaces()
    {
        // Block 4 (sectors 4096..5119) reads in 250 ms; block 68 holds two
        // unreadable sectors, one that takes 249 ms and one that takes 300 ms.
        SimJobs sim({scanDrive(64 * MiB, R"({"errorMs": 40,
            "slow": [{"first": 5000, "count": 1, "ms": 250}, {"first": 70010, "count": 1, "ms": 249},
                     {"first": 70011, "count": 1, "ms": 300}],
            "unreadable": [{"first": 70000, "count": 2}]})")});
        QList<ProgressCall> calls;
        // 64 MiB are 131072 sectors in 128 blocks of 1024. Block 4 reads without error, so its
        // delay is reported once, at its first sector 4096 and not at 5000. Block 68 (from 69632)
        // fails and is read again sector by sector, which gives exact addresses.
        const BadSectorScanResult r = scan(scanDisk(64 * MiB), BadSectorScanDeep, &calls);
        QCOMPARE(r.sectorsChecked, quint64(131072));
        QCOMPARE(r.readErrors, quint64(2));
        // One slow block and one slow sector. Sector 70010 with 249 ms stays below the limit,
        // while the 250 ms of block 4 already count.
        QCOMPARE(r.slowSectors, quint64(2));
        QCOMPARE(r.issues.size(), 4);
        const QList<QPair<quint64, QString>> expected = {
            {4096, "Slow Block"}, {70000, "Read Error"}, {70001, "Read Error"}, {70011, "Slow Sector"}};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(r.issues[i].lba, expected[i].first);
            QCOMPARE(r.issues[i].kind, expected[i].second);
        }
        QCOMPARE(r.issues[0].elapsedMs, 250);
        // A read error also records how long the failed read took, here the 40 ms set as errorMs.
        QCOMPARE(r.issues[1].elapsedMs, 40);
        QCOMPARE(r.issues[3].elapsedMs, 300);
        QVERIFY(!r.cancelled && !r.truncated);
        QCOMPARE(r.summary, QStringLiteral("Deep Scan found 2 read errors and 2 slow sectors in 131072 sectors."));
        // Progress comes at the first block, then every 64 blocks, and at the last one. The number
        // counts blocks from 1 while the LBA is the start of the block: 127 * 1024 = 130048.
        // Percentages are rounded down, so 65 of 128 gives 50.
        const QList<ProgressCall> expectedCalls = {{1, 128, "Scanning LBA 0 / 131071 (0%)"},
                                                   {65, 128, "Scanning LBA 65536 / 131071 (50%)"},
                                                   {128, 128, "Scanning LBA 130048 / 131071 (100%)"}};
        QCOMPARE(calls, expectedCalls);
    }

    void quickScanSpreadsOverTheDisk()
    {
        // 10 GiB: 20480 blocks of 1024 sectors; a quick scan visits 2048 of them.
        const quint64 size = 10240 * MiB;
        SimJobs sim({scanDrive(size)});
        QList<ProgressCall> calls;
        const BadSectorScanResult r = scan(scanDisk(size), BadSectorScanQuick, &calls);
        QCOMPARE(r.sectorsChecked, quint64(2048 * 1024));
        // 2048 blocks of 1024 sectors are 2097152 sectors; the summary counts what was read, not
        // the size of the disk.
        QCOMPARE(r.summary, QStringLiteral("Quick Scan completed: 2097152 sectors checked, no issues found."));
        QCOMPARE(calls.first(), (ProgressCall{1, 2048, "Scanning LBA 0 / 20971519 (0%)"}));
        // Visit 64 is block 20479 * 64 / 2047 = 640; the last is the last block.
        QCOMPARE(calls.at(1), (ProgressCall{65, 2048, "Scanning LBA 655360 / 20971519 (3%)"}));
        QCOMPARE(calls.last(), (ProgressCall{2048, 2048, "Scanning LBA 20970496 / 20971519 (100%)"}));
    }

    void blockCounts_data()
    {
        QTest::addColumn<quint64>("size");
        QTest::addColumn<quint32>("logicalSector");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("lastProgress");
        // Three extra sectors make a 129th block that starts at 131072 and is only 3 sectors long.
        // The scan must read just those and not run past the end of the disk.
        QTest::newRow("short last block") << 64 * MiB + 3 * 512 << 512u << int(BadSectorScanDeep)
                                          << "Deep Scan completed: 131075 sectors checked, no issues found."
                                          << "Scanning LBA 131072 / 131074 (100%)";
        // 128 blocks are fewer than the 2048 a quick scan would pick, so nothing is skipped or
        // read twice.
        QTest::newRow("quick on 128 blocks reads them all") << 64 * MiB << 512u << int(BadSectorScanQuick)
                                          << "Quick Scan completed: 131072 sectors checked, no issues found."
                                          << "Scanning LBA 130048 / 131071 (100%)";
        // The first block is also the last, which must give 100 percent.
        QTest::newRow("exactly one block") << 512 * 1024ull << 512u << int(BadSectorScanDeep)
                                          << "Deep Scan completed: 1024 sectors checked, no issues found."
                                          << "Scanning LBA 0 / 1023 (100%)";
        QTest::newRow("sector size 0 means 512") << 64 * MiB << 0u << int(BadSectorScanDeep)
                                          << "Deep Scan completed: 131072 sectors checked, no issues found."
                                          << "Scanning LBA 130048 / 131071 (100%)";
        // A block stays 512 KiB, so it holds 128 of these sectors and the last one starts at 127 *
        // 128 = 16256.
        QTest::newRow("4096-byte sectors") << 64 * MiB << 4096u << int(BadSectorScanDeep)
                                          << "Deep Scan completed: 16384 sectors checked, no issues found."
                                          << "Scanning LBA 16256 / 16383 (100%)";
        // A mode value outside the enum is read in full like a deep scan and only gets another
        // name in the summary.
        QTest::newRow("mode 7 reads every block") << 64 * MiB << 512u << 7
                                          << "Unknown completed: 131072 sectors checked, no issues found."
                                          << "Scanning LBA 130048 / 131071 (100%)";
    }
    void blockCounts()
    {
        QFETCH(quint64, size);
        QFETCH(quint32, logicalSector);
        QFETCH(int, mode);
        // Only the record may carry a sector size of 0; the simulated device gets 512 in that
        // case.
        SimJobs sim({scanDrive(size, QStringLiteral("{}"), logicalSector ? int(logicalSector) : 512)});
        QList<ProgressCall> calls;
        const BadSectorScanResult r = scan(scanDisk(size, logicalSector), BadSectorScanMode(mode), &calls);
        QTEST(r.summary, "summary");
        QTEST(calls.last().message, "lastProgress");
        QCOMPARE(calls.last().current, calls.last().total);
        QVERIFY(r.issues.isEmpty());
    }

    // Ranges whose end lies beyond 2^64: the map must not wrap them into
    // small numbers (2048 sectors of 512 bytes, two blocks).
    void unreadableRangesReachingPast64Bits_data()
    {
        QTest::addColumn<QString>("sectors");
        QTest::addColumn<quint64>("readErrors");
        QTest::addColumn<quint64>("firstIssue");
        // 2000 plus the count wraps to 1999 in 64 bits, an end before the start. The disk ends at
        // sector 2047, so 48 sectors are bad.
        QTest::newRow("from 2000 to the end") << R"({"unreadable": [{"first": 2000, "count": "0xFFFFFFFFFFFFFFFF"}]})"
                                             << quint64(48) << quint64(2000);
        // Here the end wraps to exactly 0, which would make the range look empty.
        QTest::newRow("from 1 to the end") << R"({"unreadable": [{"first": 1, "count": "0xFFFFFFFFFFFFFFFF"}]})"
                                           << quint64(2047) << quint64(1);
        // The range starts far behind the disk, and its wrapped end of 1 must not make sector 0
        // unreadable.
        QTest::newRow("past the disk, end wraps to 1") << R"({"unreadable": [{"first": "0xFFFFFFFFFFFFFFFF", "count": 2}]})"
                                                       << quint64(0) << quint64(0);
    }
    void unreadableRangesReachingPast64Bits()
    {
        QFETCH(QString, sectors);
        QFETCH(quint64, readErrors);
        SimJobs sim({scanDrive(MiB, sectors)});
        const BadSectorScanResult r = scan(scanDisk(MiB), BadSectorScanDeep);
        QCOMPARE(r.sectorsChecked, quint64(2048));
        QCOMPARE(r.readErrors, readErrors);
        QCOMPARE(quint64(r.issues.size()), readErrors);
        // Without errors the list is empty and has no first element to look at.
        if (readErrors > 0)
            QTEST(r.issues.first().lba, "firstIssue");
    }

    void issueListStopsAt10000()
    {
        SimJobs sim({scanDrive(64 * MiB, R"({"unreadable": [{"first": 0, "count": 20000}]})")});
        // The bad range covers blocks 0 to 18 and the first 544 sectors of block 19. The list
        // stops at 10000 entries, but the scan goes on and counts all 20000 errors.
        const BadSectorScanResult r = scan(scanDisk(64 * MiB), BadSectorScanDeep);
        QCOMPARE(r.readErrors, quint64(20000));
        QCOMPARE(r.issues.size(), 10000);
        QCOMPARE(r.issues.last().lba, quint64(9999));
        QVERIFY(r.truncated);
        QCOMPARE(r.summary, QStringLiteral("Deep Scan stopped recording after 10000 issues; 20000 read errors, 0 slow sectors in 131072 sectors."));
    }

    // A failing block means up to a thousand failing sector reads; a cancel
    // must end the pass before the next one, not after all of them.
    void cancelInsideThePerSectorPass()
    {
        std::atomic<bool> cancel{false};
        // Spending time: the failed block read, then sector 0, then sector 1 (the cancel comes here).
        auto clock = std::make_shared<CancellingClock>(cancel, 3);
        SimJobs sim({scanDrive(64 * MiB, R"({"errorMs": 7000, "unreadable": [{"first": 0, "count": 1024}]})")}, clock);
        // The flag is looked at between sector reads, so sector 1 is still recorded and sector 2
        // is never read. The block counts in full as 1024 checked sectors, and three reads of 7000
        // ms give the 21000 ms below.
        const BadSectorScanResult r = scan(scanDisk(64 * MiB), BadSectorScanDeep, nullptr, &cancel);
        QVERIFY(r.cancelled);
        QCOMPARE(r.readErrors, quint64(2));
        QCOMPARE(r.summary, QStringLiteral("Scan cancelled. Checked 1024 sectors (0%), 2 errors, 0 slow."));
        QCOMPARE(clock->nowMs(), 3 * 7000);
    }

    void cancelAfterTheLastBlock()
    {
        SimJobs sim({scanDrive(64 * MiB)});
        std::atomic<bool> cancel{false};
        // Calls the scan directly because the callback itself has to set the flag, during the
        // report for the last block.
        const BadSectorScanResult r = runSurfaceScan(scanDisk(64 * MiB), BadSectorScanDeep, &cancel,
                                                     [&cancel](quint64 current, quint64 total, const QString&) {
                                                         if (current == total)
                                                             cancel = true;
                                                     });
        // The flag is looked at once more after the last block, so the result is marked as
        // cancelled even though all sectors were checked.
        QVERIFY(r.cancelled);
        QCOMPARE(r.summary, QStringLiteral("Scan cancelled. Checked 131072 sectors (100%), 0 errors, 0 slow."));
    }

    // The drive goes silent at block 8 of 16: every later read times out, the
    // scan still ends and the worker reports it once.
    void driveThatStopsAnswering()
    {
        SimJobs sim({scanDrive(8 * MiB, R"({"stopsAnsweringAt": 8192, "timeoutMs": 30000})")});
        BadSectorScanWorker worker;
        QSignalSpy progress(&worker, &BadSectorScanWorker::scanProgress);
        QSignalSpy finished(&worker, &BadSectorScanWorker::scanFinished);
        // 8 MiB are 16 blocks. The 8 silent ones are each retried sector by sector, and 8192
        // timeouts of 30 s would take more than 68 hours on a real clock.
        worker.startScan(scanDisk(8 * MiB), BadSectorScanDeep);
        QCOMPARE(finished.size(), 1);
        const auto r = finished.first().first().value<BadSectorScanResult>();
        QCOMPARE(r.sectorsChecked, quint64(16384));
        // Each sector of the silent half counts as one read error. The 8192 issues still fit into
        // the list of 10000.
        QCOMPARE(r.readErrors, quint64(8192));
        QCOMPARE(r.issues.first().lba, quint64(8192));
        QCOMPARE(r.issues.first().elapsedMs, 30000);
        QCOMPARE(r.summary, QStringLiteral("Deep Scan found 8192 read errors and 0 slow sectors in 16384 sectors."));
        QCOMPARE(progress.size(), 2); // the first block and the last
        QCOMPARE(progress.last().at(2).toString(), QStringLiteral("Scanning LBA 15360 / 16383 (100%)"));
    }

    void workerReadsTheSharedFlag()
    {
        SimJobs sim({scanDrive(64 * MiB)});
        // The worker shares ownership of the flag, and here it is set before the scan starts. No
        // block is read, yet the finished signal still comes with a cancelled result.
        auto cancel = std::make_shared<std::atomic<bool>>(true);
        BadSectorScanWorker worker(cancel);
        QSignalSpy finished(&worker, &BadSectorScanWorker::scanFinished);
        worker.startScan(scanDisk(64 * MiB), BadSectorScanQuick);
        const auto r = finished.first().first().value<BadSectorScanResult>();
        QVERIFY(r.cancelled);
        QCOMPARE(r.summary, QStringLiteral("Scan cancelled. Checked 0 sectors (0%), 0 errors, 0 slow."));
    }

    void startFailures()
    {
        SimJobs sim({scanDrive(64 * MiB)});
        BadSectorScanWorker worker;
        QSignalSpy progress(&worker, &BadSectorScanWorker::scanProgress);
        QSignalSpy finished(&worker, &BadSectorScanWorker::scanFinished);
        // 511 bytes are less than one sector, so there is nothing to scan.
        worker.startScan(scanDisk(511), BadSectorScanQuick);
        DiskInfo absent = scanDisk(64 * MiB);
        absent.devicePath = QStringLiteral("\\\\.\\PhysicalDrive31");
        worker.startScan(absent, BadSectorScanDeep);
        // Neither start gets as far as a first report, but each one emits its finished signal, so
        // a caller waiting for the end is not left hanging. The same worker can be started again
        // after a failure.
        QCOMPARE(progress.size(), 0);
        QCOMPARE(finished.size(), 2);
        const auto tooSmall = finished.at(0).first().value<BadSectorScanResult>();
        const auto unopened = finished.at(1).first().value<BadSectorScanResult>();
        QCOMPARE(tooSmall.summary, QStringLiteral("Unable to determine disk size."));
        QCOMPARE(unopened.summary, QStringLiteral("Failed to open device. Run as root."));
        // The requested mode is filled in even when the device could not be opened.
        QCOMPARE(unopened.mode, BadSectorScanDeep);
        QCOMPARE(unopened.sectorsChecked, quint64(0));
        QVERIFY(unopened.issues.isEmpty() && !unopened.cancelled);
    }

    // The record says 512-byte sectors but the device has 4096-byte ones: the
    // single-sector reads of a failed block are refused as malformed. That is
    // no bad sector: the scan stops and says so.
    void refusedRequestIsNoBadSector()
    {
        SimJobs sim({scanDrive(64 * MiB, R"({"unreadable": [{"first": 0, "count": 8}]})", 4096)});
        // The block read of 512 KiB is a multiple of 4096 and is accepted, but fails on the
        // unreadable sectors. The retry with 512 bytes is what the device refuses. The failed
        // block is still included in the 1024 checked sectors.
        const BadSectorScanResult r = scan(scanDisk(64 * MiB, 512), BadSectorScanDeep);
        QCOMPARE(r.readErrors, quint64(0));
        QVERIFY(r.issues.isEmpty());
        QCOMPARE(r.summary, QStringLiteral("Deep Scan stopped: the device refused a read request (error 87) after 1024 "
                                           "sectors checked; 0 read errors, 0 slow sectors."));
    }
};

KESTROVA_TEST_CLASS(SurfaceScanTest)
#include "test_surfacescan.moc"
