/*
 * Checks the SMART self-test code from raw status bytes up to a job on its own thread. The
 * decoding rows feed hand-made pages to the two parsers without a drive; the other tests run
 * against simulated drives and compare return values, emitted signals and, in several cases, the
 * simulated time spent. A job runs to its end inside the worker's startTest, so runJob can return
 * a complete recording. SimJobs has to be created first and outlive the run, because a job is
 * handed only a disk record and no drive.
 */
#include "disk/selftest/smartselftest.h"
#include "disk/selftest/smartselftestworker.h"
#include "jobtestsupport.h"
#include "support/testregistry.h"

#include <QSignalSpy>
#include <atomic>

using jobtest::SimJobs;

namespace {

// Builds a SMART data page that is zero except for the self-test status at byte 363. The high four
// bits of that byte are the status code (Fh while a test runs) and the low four bits the tenths
// still to do, so F3h means running with 30% left.
QByteArray ataPage(quint8 statusByte)
{
    QByteArray page(512, '\0');
    page[363] = char(statusByte);
    return page;
}

// Builds an NVMe self-test log with just the bytes the parser needs: the running operation in byte
// 0 (0 when idle, 1 short, 2 extended), its completion percentage in byte 1 and the status of the
// newest result in byte 4.
QByteArray nvmeLog(quint8 operation, quint8 completion, quint8 newestStatus)
{
    QByteArray log(564, '\0');
    log[0] = char(operation);
    log[1] = char(completion);
    log[4] = char(newestStatus);
    return log;
}

// Every signal of one job, in order.
struct Recorder {
    QList<QPair<int, QString>> progress;
    QList<SmartSelfTestResult> finished;
    // The two lists above cannot show how the signals interleave; this one keeps their kinds in a
    // single sequence, so a test can require that the finished signal comes last.
    QStringList order;
    // The lambdas capture this, so the recorder must stay at the same address for as long as the
    // worker can emit.
    void attach(SmartSelfTestWorker& worker)
    {
        QObject::connect(&worker, &SmartSelfTestWorker::testProgress, [this](int percent, const QString& message) {
            progress.append({percent, message});
            order << QStringLiteral("progress");
        });
        QObject::connect(&worker, &SmartSelfTestWorker::testFinished, [this](const SmartSelfTestResult& r) {
            finished.append(r);
            order << QStringLiteral("finished");
        });
    }
};

// Runs one job in the calling thread. The signals arrive as direct calls during startTest, so no
// event loop is needed and the recorder is complete on return. Leaving out the cancel argument
// passes an empty flag, which means the job cannot be cancelled.
Recorder runJob(const DiskInfo& disk, SmartSelfTestMode mode, SharedCancelFlag cancel = {})
{
    SmartSelfTestWorker worker(std::move(cancel));
    Recorder r;
    r.attach(worker);
    worker.startTest(disk, mode);
    return r;
}

using Progress = QList<QPair<int, QString>>;

// The attributes let the drive count as SMART capable, so a job gets as far as sending the
// self-test command, which the drive then refuses.
const char* kRefusingDrive = R"({
  "driveNumber": 8, "descriptor": {"productId": "QEMU HARDDISK", "busType": "sata"}, "sizeBytes": 1073741824,
  "ata": {"identify": {"model": "QEMU HARDDISK"},
          "smart": {"attributes": [{"id": 9, "flags": 50, "current": 100, "worst": 100, "raw": 1}],
                    "selfTest": {"refused": true}}}
})";
// 100000 polls are far more than the 2400 that fit into the 7200 s limit at one poll every 3 s, so
// the test on this drive cannot end before the monitoring does.
const char* kEndlessTestDrive = R"({
  "driveNumber": 9, "descriptor": {"productId": "SLOW TEST DISK", "busType": "sata"}, "sizeBytes": 1073741824,
  "ata": {"identify": {"model": "SLOW TEST DISK"},
          "smart": {"attributes": [{"id": 9, "flags": 50, "current": 100, "worst": 100, "raw": 1}],
                    "selfTest": {"polls": 100000}}}
})";
// There is no self-test section here, so both starting a test and reading log page 0x06 fail on
// this drive.
const char* kNvmeWithoutSelfTest = R"({
  "driveNumber": 10, "descriptor": {"productId": "QEMU NVMe Ctrl", "busType": "nvme"}, "sizeBytes": 1073741824,
  "nvme": {"identify": {"vid": "0x1B36", "model": "QEMU NVMe Ctrl"}, "health": {"temperature": 303}}
})";

} // namespace

class SelfTestTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statusDecoding_data()
    {
        QTest::addColumn<bool>("nvme");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("inProgress");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("text");
        // Low digit 3 is 30% remaining, so the percentage shown is 100 - 30 = 70.
        QTest::newRow("ATA F3h") << false << ataPage(0xF3) << true << false << false << 70 << "Self-test in progress (30% remaining)...";
        // Nothing remaining would give 100, but the test is still running, so the value is held at
        // 99. The text keeps the true 0%.
        QTest::newRow("ATA F0h") << false << ataPage(0xF0) << true << false << false << 99 << "Self-test in progress (0% remaining)...";
        QTest::newRow("ATA F9h") << false << ataPage(0xF9) << true << false << false << 10 << "Self-test in progress (90% remaining)...";
        QTest::newRow("ATA 00h") << false << ataPage(0x00) << false << true << true << 100 << "Self-test completed without error.";
        // The high digit 2 is the failure code; the low digit 5 plays no part once the test has
        // ended. A failed test is still completed and stands at 100 percent.
        QTest::newRow("ATA 25h") << false << ataPage(0x25) << false << true << false << 100 << "Self-test failed (status code 0x2).";
        QTest::newRow("ATA E0h") << false << ataPage(0xE0) << false << true << false << 100 << "Self-test failed (status code 0xe).";
        // With 363 bytes the last index is 362, one short of the status byte. The length has to be
        // checked first, since a zero status would read as passed.
        QTest::newRow("ATA 363 bytes") << false << QByteArray(363, '\0') << false << false << false << 0 << "Self-test status unavailable.";
        // A completion above 100 is held at 99 for the percentage, while the text repeats the raw
        // 150.
        QTest::newRow("NVMe extended at 150") << true << nvmeLog(2, 150, 0) << true << false << false << 99 << "NVMe extended self-test in progress (150%)...";
        // While an operation is running, the newest result belongs to an earlier test or is
        // unused, so the 0Fh given here must not influence the outcome.
        QTest::newRow("NVMe short at 40") << true << nvmeLog(1, 40, 0x0F) << true << false << false << 40 << "NVMe short self-test in progress (40%)...";
        // The low digit holds the result and 0 means no error; the high digit 1 names the kind of
        // test and must not turn this into a failure.
        QTest::newRow("NVMe 10h passed") << true << nvmeLog(0, 0, 0x10) << false << true << true << 100 << "NVMe self-test completed without error.";
        QTest::newRow("NVMe 17h failed") << true << nvmeLog(0, 0, 0x17) << false << true << false << 100 << "NVMe self-test failed (result code 0x17).";
        // Low digit Fh marks an unused entry whatever the high digit is, as the next row shows
        // with 2Fh. That is neither a pass nor a failure, so completed stays false.
        QTest::newRow("NVMe 0Fh unused") << true << nvmeLog(0, 0, 0x0F) << false << false << false << 0 << "No NVMe self-test results recorded yet.";
        QTest::newRow("NVMe 2Fh unused") << true << nvmeLog(0, 0, 0x2F) << false << false << false << 0 << "No NVMe self-test results recorded yet.";
        // The result status is byte 4, so four bytes are one too few.
        QTest::newRow("NVMe 4 bytes") << true << QByteArray(4, '\0') << false << false << false << 0 << "Self-test status unavailable.";
    }
    void statusDecoding()
    {
        QFETCH(bool, nvme);
        QFETCH(QByteArray, page);
        const SelfTestStatus s =
            nvme ? SmartSelfTest::parseNvmeSelfTestStatus(page) : SmartSelfTest::parseAtaSelfTestStatus(page);
        QTEST(s.inProgress, "inProgress");
        QTEST(s.completed, "completed");
        QTEST(s.passed, "passed");
        QTEST(s.percentComplete, "percent");
        QTEST(s.text, "text");
    }

    // The drive reports the test running for several polls before it passes:
    // the status comes from the live byte of SMART READ DATA, not from a
    // self-test log descriptor that reads 00h ("passed") while the log is short.
    void shortTestFollowedUntilPassed()
    {
        SimJobs sim;
        const Recorder r = runJob(sim.disk(0), SmartSelfTestShort);
        // The percentage is 100 minus what the drive reports as remaining. The poll that sees the
        // end emits 100, and the job emits the final text at 100 once more before it finishes,
        // hence the two equal entries.
        const Progress expected = {{0, "Short self-test started..."},
                                   {30, "Self-test in progress (70% remaining)..."},
                                   {50, "Self-test in progress (50% remaining)..."},
                                   {80, "Self-test in progress (20% remaining)..."},
                                   {100, "Self-test completed without error."},
                                   {100, "Self-test completed without error."}};
        QCOMPARE(r.progress, expected);
        QCOMPARE(r.order.last(), QStringLiteral("finished"));
        QCOMPARE(r.finished.size(), 1);
        const SmartSelfTestResult& result = r.finished.first();
        QVERIFY(result.started && !result.cancelled);
        QVERIFY(result.status.passed);
        QCOMPARE(result.message, QStringLiteral("Self-test completed without error."));
        QCOMPARE(sim.clock->nowMs(), 3 * 3000); // three waits of 3 s between the four polls
    }

    void failingTestsOnBothKinds()
    {
        SimJobs sim;
        const Recorder ata = runJob(sim.disk(4), SmartSelfTestExtended);
        QCOMPARE(ata.progress.first(), qMakePair(0, QStringLiteral("Extended self-test started...")));
        QCOMPARE(ata.finished.first().message, QStringLiteral("Self-test failed (status code 0x7)."));
        QVERIFY(!ata.finished.first().status.passed);

        // NVMe drives report the part already done, so 33 and 66 are passed on as they are, where
        // the ATA values had to be subtracted from 100.
        const Recorder nvme = runJob(sim.disk(2), SmartSelfTestShort);
        const Progress expected = {{0, "Short self-test started..."},
                                   {33, "NVMe short self-test in progress (33%)..."},
                                   {66, "NVMe short self-test in progress (66%)..."},
                                   {100, "NVMe self-test completed without error."},
                                   {100, "NVMe self-test completed without error."}};
        QCOMPARE(nvme.progress, expected);
        QVERIFY(nvme.finished.first().status.passed);

        // In 0x27 the low digit 7 is the failure and the high digit 2 stands for the extended
        // test; the message shows the whole byte.
        const Recorder worn = runJob(sim.disk(3), SmartSelfTestExtended);
        QCOMPARE(worn.finished.first().message, QStringLiteral("NVMe self-test failed (result code 0x27)."));
    }

    // Monitoring limits: 600 s for a short test, 7200 s for an extended one, one poll every 3 s.
    void timesOutAtTheLimit_data()
    {
        QTest::addColumn<SmartSelfTestMode>("mode");
        QTest::addColumn<int>("limitSeconds");
        QTest::newRow("short") << SmartSelfTestShort << 600;
        QTest::newRow("extended") << SmartSelfTestExtended << 7200;
    }
    void timesOutAtTheLimit()
    {
        QFETCH(SmartSelfTestMode, mode);
        QFETCH(int, limitSeconds);
        SimJobs sim({testsupport::simDrive(kEndlessTestDrive)});
        const Recorder r = runJob(sim.disk(9), mode);
        // One start message plus one signal for each 3 s of the limit: 1 + 600 / 3 = 201 for the
        // short test, 1 + 7200 / 3 = 2401 for the extended one.
        QCOMPARE(r.progress.size(), 1 + limitSeconds / 3);
        QCOMPARE(r.finished.size(), 1);
        const SmartSelfTestResult& result = r.finished.first();
        QCOMPARE(result.message, QStringLiteral("Self-test monitoring timed out. The drive may still be running the test."));
        QVERIFY(result.status.inProgress); // the last status read stays in the result
        QCOMPARE(sim.clock->nowMs(), qint64(limitSeconds) * 1000);
    }

    void abortEmitsTwoProgressSignals()
    {
        SimJobs sim;
        const DiskInfo disk = sim.disk(0);
        QString error;
        // Starts a test on the drive directly, without a worker, so that the abort job below has a
        // running test to stop.
        QVERIFY(SmartSelfTest::startTest(disk, SmartSelfTestShort, &error));
        const Recorder r = runJob(disk, SmartSelfTestAbort);
        // An abort job reads the status once instead of polling. The drive now reports code 1 for
        // the aborted test, which the decoder words as a failure like other nonzero codes.
        const Progress expected = {{0, "Abort self-test started..."}, {100, "Self-test failed (status code 0x1)."}};
        QCOMPARE(r.progress, expected);
        QCOMPARE(r.finished.size(), 1);
        QCOMPARE(sim.clock->nowMs(), 0); // no wait
    }

    void refusedStartIsAFailure()
    {
        SimJobs sim({testsupport::simDrive(kRefusingDrive)});
        const DiskInfo disk = sim.disk(8);
        // Makes sure the failures below come from the refused command; a drive without SMART
        // support would fail earlier with a different message.
        QVERIFY(disk.smartSupported);
        for (SmartSelfTestMode mode : {SmartSelfTestShort, SmartSelfTestAbort}) {
            const Recorder r = runJob(disk, mode);
            // The start message is emitted only after the drive has accepted the command, so a
            // refusal leaves no progress at all, for an abort as well as for a test.
            QVERIFY(r.progress.isEmpty());
            QCOMPARE(r.finished.size(), 1);
            QVERIFY(!r.finished.first().started);
            QCOMPARE(r.finished.first().message, QStringLiteral("SMART self-test command failed (error 1117)."));
        }
    }

    void startFailures()
    {
        SimJobs sim({testsupport::simDrive(kNvmeWithoutSelfTest)});
        QString error;
        QVERIFY(!SmartSelfTest::startTest(sim.disk(10), SmartSelfTestShort, &error));
        QCOMPARE(error, QStringLiteral("NVMe self-test rejected by driver (status 2)."));
        // queryStatus has no error parameter, so a failed read is reported through the text of the
        // status.
        QCOMPARE(SmartSelfTest::queryStatus(sim.disk(10)).text, QStringLiteral("Failed to read NVMe log page 0x06."));

        // The simulated device is still the NVMe one; the changed bus type and SMART flag in the
        // record are what lead to the ATA message.
        DiskInfo noSmart = sim.disk(10);
        noSmart.busType = BusSata;
        noSmart.smartSupported = false;
        const Recorder r = runJob(noSmart, SmartSelfTestShort);
        QVERIFY(r.progress.isEmpty());
        QCOMPARE(r.finished.first().message, QStringLiteral("SMART is not supported on this drive."));

        // This record also lacks SMART support, yet the error is about opening: startTest tries to
        // open the device before it looks at the flag.
        DiskInfo absent = noSmart;
        absent.devicePath = QStringLiteral("\\\\.\\PhysicalDrive30");
        QVERIFY(!SmartSelfTest::startTest(absent, SmartSelfTestShort, &error));
        QCOMPARE(error, QStringLiteral("Failed to open device. Run as root."));
        const SelfTestStatus status = SmartSelfTest::queryStatus(absent);
        QCOMPARE(status.text, QStringLiteral("Failed to open device. Run as root."));
        // All three flags false means the state is unknown. A failed test would have completed
        // set.
        QVERIFY(!status.inProgress && !status.completed && !status.passed);
    }

    void cancelBeforeTheFirstPoll()
    {
        SimJobs sim;
        // The flag is set before the job starts, yet the command still goes out: started is true
        // and the start message is emitted. The job stops before it reads a status, so the status
        // in the result stays empty.
        const Recorder r = runJob(sim.disk(0), SmartSelfTestExtended, std::make_shared<std::atomic<bool>>(true));
        QCOMPARE(r.progress.size(), 1);
        const SmartSelfTestResult& result = r.finished.first();
        QVERIFY(result.cancelled && result.started);
        QCOMPARE(result.message, QStringLiteral("Self-test monitoring cancelled."));
        QVERIFY(result.status.text.isEmpty() && !result.status.completed);
    }

    void resultCrossesThreads()
    {
        SimJobs sim;
        const DiskInfo disk = sim.disk(0);
        QThread thread;
        auto* worker = new SmartSelfTestWorker;
        worker->moveToThread(&thread);
        QSignalSpy finished(worker, &SmartSelfTestWorker::testFinished);
        // With the worker as context object, the lambda runs in the worker's thread. The disk
        // record is captured by value, so that thread does not touch the local variable.
        connect(&thread, &QThread::started, worker, [worker, disk] { worker->startTest(disk, SmartSelfTestShort); });
        connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
        thread.start();
        // The result comes from another thread, so the check has to wait and process events; a
        // plain comparison here could still see zero signals.
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(finished.first().first().value<SmartSelfTestResult>().status.passed);
        // A QThread must not be destroyed while it runs, so the test ends the event loop and
        // waits. This also finishes the thread before the simulation declared above goes away.
        thread.quit();
        thread.wait();
    }
};

KESTROVA_TEST_CLASS(SelfTestTest)
#include "test_selftest.moc"
