/*
 * Checks the disk benchmark against a simulated drive of fixed speed, whose clock advances with
 * simulated work, so rates, progress texts and elapsed time can be compared as exact numbers.
 * benchDrive describes the drive, SimJobs installs it as the current backend, and bench runs the
 * benchmark and keeps its result beside the progress reports. The phase table passes its own
 * environment instead, in which FillRecordingFiles wraps the simulated files to see the bytes
 * written. A SimJobs must stay alive until the benchmark returns, because its destructor
 * uninstalls the backend.
 */
#include "disk/benchmark/benchmark.h"
#include "disk/benchmark/benchmarkworker.h"
#include "disk/displaynames.h"
#include "jobtestsupport.h"
#include "support/testregistry.h"

#include <QSet>
#include <QSignalSpy>
#include <atomic>

using jobtest::SimJobs;

namespace {

constexpr quint64 MiB = 1048576;

// A 2 GiB disk that moves 1 MiB in 256 ms (a 4 KiB transfer in exactly 1 ms),
// with one fixed volume "E:\" of `freeMiB` free space, or none.
platform::SimDriveSpec benchDrive(quint64 diskMiB = 2048, int freeMiB = 10240, bool withVolume = true)
{
    // The partition starts 1 MiB into the disk, so its length is the disk size less 1 MiB: 2047
    // MiB for the default 2048. %1 occurs twice and fills both that length and the volume's total
    // size.
    const QString volume = QStringLiteral(R"(, "layout": {"style": "gpt", "partitions": [{"offset": 1048576, "length": %1}]},
        "volumes": [{"name": "\\\\?\\Volume{be0c0000-0000-0000-0000-000000000001}\\", "mountPaths": ["E:\\"],
                     "label": "Bench", "fileSystem": "NTFS", "driveType": "fixed", "totalBytes": %1,
                     "freeBytes": %2, "partition": 0}])")
                               .arg((diskMiB - 1) * MiB)
                               .arg(quint64(freeMiB) * MiB);
    // The volume text has its own placeholders filled before it is inserted here, so they cannot
    // be mixed up with this string's %1 and %2. Without a volume an empty string goes in, and
    // freeMiB has no effect.
    const QString json = QStringLiteral(R"({"driveNumber": 6, "descriptor": {"productId": "BENCH DISK", "busType": "sata"},
        "sizeBytes": "%1", "alignment": {"logical": 512, "physical": 4096}, "sectors": {"msPerMiB": 256}%2})")
                             .arg(diskMiB * MiB)
                             .arg(withVolume ? volume : QString());
    return testsupport::simDrive(json.toUtf8().constData());
}

// One benchmark run: what it returned, and its progress reports in the order they arrived.
struct Run {
    BenchmarkResult result;
    QList<QPair<int, QString>> progress;
};

Run bench(SimJobs& sim, int fileSizeMB, const std::function<void(int, const QString&)>& onProgress = {},
          const std::atomic<bool>* cancel = nullptr)
{
    Run run;
    run.result = runBenchmark(sim.disk(6), BenchmarkOptions{fileSizeMB, 4096}, cancel, [&](int percent, const QString& m) {
        // Recorded before the caller's callback runs, so a report that makes the callback set the
        // cancel flag is itself in the list.
        run.progress.append({percent, m});
        if (onProgress)
            onProgress(percent, m);
    });
    return run;
}

// The test file of the simulated volume, noting what each writing phase puts in its
// buffers: the phases tell apart by their unit of I/O.
class FillRecordingFile : public platform::RawDevice {
public:
    // The fills map belongs to the FillRecordingFiles that created this file, which must therefore
    // outlive it.
    FillRecordingFile(std::unique_ptr<platform::RawDevice> file, QHash<QString, QSet<int>>& fills)
        : m_file(std::move(file)), m_fills(fills) {}
    bool read(quint64 offset, char* buffer, quint32 length, quint32* transferred, quint32* error) override
    {
        return m_file->read(offset, buffer, length, transferred, error);
    }
    bool write(quint64 offset, const char* buffer, quint32 length, quint32* transferred, quint32* error) override
    {
        // Both unbatched write phases arrive here, so the length decides: a full write chunk
        // counts as sequential, any other length as queue depth 1. Noting comes before forwarding,
        // so a write that fails is recorded too.
        note(length == benchmark::WriteChunkBytes ? QStringLiteral("Sequential write") : QStringLiteral("4K QD1 write"),
             buffer, length);
        return m_file->write(offset, buffer, length, transferred, error);
    }
    bool transferBatch(QList<platform::RawTransfer>& batch, bool write, quint32* error) override
    {
        // Reads come through the same call, but their buffers are filled by the device, so they
        // are left out.
        if (write)
            for (const platform::RawTransfer& t : batch)
                note(QStringLiteral("4K QD32 write"), t.buffer, t.length);
        return m_file->transferBatch(batch, write, error);
    }
    bool allocate(quint64 length, quint32* error) override { return m_file->allocate(length, error); }
    platform::RawDevice& inner() const { return *m_file; }

private:
    void note(const QString& phase, const char* buffer, quint32 length)
    {
        QSet<int>& fill = m_fills[phase];
        // Inserts a byte where it differs from the one before, so a uniform buffer costs a single
        // insert. The i == 0 test comes first to keep buffer[i - 1] from reading ahead of the
        // buffer. Without the quint8 cast a signed char would store 0xA5 as -91, not the 165 the
        // table expects.
        for (quint32 i = 0; i < length; ++i)
            if (i == 0 || buffer[i] != buffer[i - 1])
                fill.insert(quint8(buffer[i]));
    }
    std::unique_ptr<platform::RawDevice> m_file;
    QHash<QString, QSet<int>>& m_fills;
};

class FillRecordingFiles : public platform::JobFiles {
public:
    explicit FillRecordingFiles(platform::JobFiles& files) : m_files(files) {}
    std::unique_ptr<platform::RawDevice> createNew(const QString& path, quint32* error) override
    {
        auto file = m_files.createNew(path, error);
        if (!file)
            return nullptr;
        return std::make_unique<FillRecordingFile>(std::move(file), fills);
    }
    bool remove(const QString& path, quint32* error) override { return m_files.remove(path, error); }
    bool removeCreated(const QString& path, platform::RawDevice& file, quint32* error) override
    {
        // The caller passes the wrapper it got from createNew, while the wrapped files must be
        // given the device they created themselves. The pointer cast yields null for a device of
        // another type, which is then passed on unchanged.
        auto* recording = dynamic_cast<FillRecordingFile*>(&file);
        return m_files.removeCreated(path, recording ? recording->inner() : file, error);
    }
    QHash<QString, QSet<int>> fills; // by phase: the byte values written

private:
    platform::JobFiles& m_files;
};

QList<QPair<int, QString>> rawReadProgress(const Run& run)
{
    QList<QPair<int, QString>> raw;
    for (const auto& p : run.progress)
        if (p.second.startsWith(QLatin1String("Sequential read (physical)")))
            raw.append(p);
    return raw;
}

} // namespace

class BenchmarkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void speedTexts_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("1024") << 1024.0 << "1.00 GB/s";
        QTest::newRow("2560") << 2560.0 << "2.50 GB/s";
        // Just below 1024 the text stays in MB/s. A tiny positive rate such as 0.004 still prints
        // as a number; N/A is for zero and negative rates.
        QTest::newRow("1023.994") << 1023.994 << "1023.99 MB/s";
        QTest::newRow("0.004") << 0.004 << "0.00 MB/s";
        QTest::newRow("0") << 0.0 << "N/A";
        QTest::newRow("negative") << -3.0 << "N/A";
    }
    void speedTexts()
    {
        QFETCH(double, rate);
        QTEST(formatSpeed(rate), "text");
    }

    // 256 MB: three raw regions of 85 MiB, 21 chunks of 4 MiB each, 252 MiB in
    // all; then every phase on the test file, which is gone afterwards.
    void fullRun()
    {
        SimJobs sim({benchDrive()});
        const Run run = bench(sim, 256);
        const auto raw = rawReadProgress(run);
        QCOMPARE(raw.size(), 63);
        // The planned total is 3 x 85 = 255 MB, but each region leaves 1 MiB that does not fill a
        // chunk, so the count stops at 252.
        QCOMPARE(raw.last(), qMakePair(39, QStringLiteral("Sequential read (physical) 252 / 255 MB")));
        QCOMPARE(run.progress.first(), qMakePair(0, QStringLiteral("Preparing benchmark...")));
        QVERIFY(run.progress.contains(qMakePair(40, QStringLiteral("Sequential write 1/256 MB"))));
        QVERIFY(run.progress.contains(qMakePair(55, QStringLiteral("4K QD1 read 1/4096"))));
        QVERIFY(run.progress.contains(qMakePair(74, QStringLiteral("4K QD1 write 3841/4096"))));
        // Operations are counted by whole batches of 32: the first report says 32, and 256 batches
        // make 8192.
        QVERIFY(run.progress.contains(qMakePair(75, QStringLiteral("4K QD32 read 32/8192 IOPS"))));
        QVERIFY(run.progress.contains(qMakePair(99, QStringLiteral("4K QD32 write 8096/8192 IOPS"))));
        QCOMPARE(run.progress.last(), qMakePair(100, QStringLiteral("Benchmark complete")));

        const BenchmarkResult& r = run.result;
        QCOMPARE(r.fileSizeMB, 256);
        QCOMPARE(r.testPath, QStringLiteral("E:\\"));
        // 1 MiB takes 256 ms: 3.90625 MB/s for every MB/s figure, 1000 operations per second.
        QCOMPARE(r.seqReadMBps, 3.90625);
        QCOMPARE(r.seqWriteMBps, 3.90625);
        QCOMPARE(r.rand4kReadMBps, 3.90625);
        QCOMPARE(r.rand4kWriteMBps, 3.90625);
        // Queue depth gains nothing on this drive: a batch of 32 transfers takes 32 ms, which is
        // again 1000 per second.
        QCOMPARE(r.rand4kQd32ReadIops, 1000.0);
        QCOMPARE(r.rand4kQd32WriteIops, 1000.0);
        QCOMPARE(r.summary, QStringLiteral("Seq R/W: 3.91 MB/s / 3.91 MB/s | 4K QD1 R/W: 3.91 MB/s / 3.91 MB/s | "
                                           "4K QD32 R/W: 1000 / 1000 IOPS"));
        QVERIFY(r.testedAt.isValid());
        QVERIFY(sim.backend->simJobFiles().existingFiles().isEmpty());
    }

    // Each phase's buffer contents and progress range: 256 MB, 4096 operations per
    // queue-depth-1 phase, 256 batches per queue-depth-32 phase. The last report
    // of a phase falls one short of its range's end, which the next phase starts at.
    void phaseTable_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QSet<int>>("fill");
        QTest::addColumn<int>("reports");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("lastText");
        QTest::newRow("raw read") << "Sequential read (physical)" << QSet<int>() << 63 << 0 << 39
                                  << "Sequential read (physical) 252 / 255 MB";
        // Reports come 16 MiB apart, starting after the first: 1, 17, 33 and so on to 1 + 15 x 16
        // = 241, which makes 16.
        QTest::newRow("write") << "Sequential write" << QSet<int>{0xA5} << 16 << 40 << 54 << "Sequential write 241/256 MB";
        QTest::newRow("QD1 read") << "4K QD1 read" << QSet<int>() << 16 << 55 << 64 << "4K QD1 read 3841/4096";
        QTest::newRow("QD1 write") << "4K QD1 write" << QSet<int>{0x5A} << 16 << 65 << 74 << "4K QD1 write 3841/4096";
        // One report for every four batches, or 128 operations: 32, 160 and so on to 32 + 63 x 128
        // = 8096, which makes 64.
        QTest::newRow("QD32 read") << "4K QD32 read" << QSet<int>() << 64 << 75 << 89 << "4K QD32 read 8096/8192 IOPS";
        QTest::newRow("QD32 write") << "4K QD32 write" << QSet<int>{0x7E} << 64 << 90 << 99 << "4K QD32 write 8096/8192 IOPS";
    }
    void phaseTable()
    {
        QFETCH(QString, phase);
        SimJobs sim({benchDrive()});
        FillRecordingFiles files(sim.backend->jobFiles());
        // Storage, volumes and clock are those of the simulation; the job files alone are replaced
        // by the recording ones.
        const JobEnvironment environment{sim.backend->storage(), sim.backend->volumes(), files, *sim.clock};
        QList<int> percents;
        QString lastText;
        runBenchmark(environment, sim.disk(6), BenchmarkOptions{256, 4096}, nullptr, [&](int percent, const QString& m) {
            if (m.startsWith(phase)) {
                percents.append(percent);
                lastText = m;
            }
        });
        // The phase name is both the key in fills and the prefix of the progress text, so the two
        // spellings must agree. A read phase has no entry, and value() then gives the empty set.
        QTEST(files.fills.value(phase), "fill");
        QTEST(int(percents.size()), "reports");
        QVERIFY(!percents.isEmpty());
        QTEST(percents.first(), "first");
        QTEST(percents.last(), "last");
        QTEST(lastText, "lastText");
    }

    void withoutAVolume()
    {
        SimJobs sim({benchDrive(2048, 0, false)});
        const Run run = bench(sim, 256);
        QVERIFY(run.result.testPath.isEmpty());
        QCOMPARE(run.result.summary, QStringLiteral("Physical read benchmark completed. No writable volume found for "
                                                    "write/random tests. Seq read: 3.91 MB/s."));
        QCOMPARE(run.progress.last(), qMakePair(100, QStringLiteral("Benchmark complete")));

        // Below 12 MB the regions are smaller than one chunk: nothing is read.
        const Run tiny = bench(sim, 11);
        // 11 MB split in three gives regions of 3 MiB, less than a 4 MiB chunk. The rate stays 0,
        // and the summary drops its read figure.
        QVERIFY(rawReadProgress(tiny).isEmpty());
        QCOMPARE(tiny.result.seqReadMBps, 0.0);
        QCOMPARE(tiny.result.summary, QStringLiteral("Physical read benchmark completed. No writable volume found for "
                                                     "write/random tests."));
    }

    void diskSmallerThanARegion()
    {
        // 64 MiB against 85 MiB regions: all three start at 0 and read the disk to its end.
        SimJobs sim({benchDrive(64, 0, false)});
        const auto raw = rawReadProgress(bench(sim, 256));
        // Each pass reads 64 MiB in 16 chunks, so three passes give 48 reports and 192 MiB. The
        // total in the text is still the planned 255.
        QCOMPARE(raw.size(), 48);
        QCOMPARE(raw.last().second, QStringLiteral("Sequential read (physical) 192 / 255 MB"));
    }

    void sizingFailureLeavesNoFile()
    {
        // 100 MiB free cannot hold the 256 MB test file, so the run ends after the physical read.
        SimJobs sim({benchDrive(2048, 100)});
        const Run run = bench(sim, 256);
        const int n = int(run.progress.size());
        // This outcome sends two reports at 100 percent, so the specific one is second to last.
        QCOMPARE(run.progress.at(n - 2), qMakePair(100, QStringLiteral("Benchmark complete (read-only, no writable volume)")));
        QCOMPARE(run.progress.at(n - 1), qMakePair(100, QStringLiteral("Benchmark complete")));
        QCOMPARE(run.result.summary, QStringLiteral("Seq R/W: 3.91 MB/s / N/A | 4K QD1 R/W: N/A / N/A | 4K QD32 R/W: 0 / 0 IOPS"));
        QCOMPARE(run.result.testPath, QStringLiteral("E:\\"));
        QVERIFY(sim.backend->simJobFiles().existingFiles().isEmpty());
    }

    void cancelDuringTheWrite()
    {
        SimJobs sim({benchDrive()});
        std::atomic<bool> cancel{false};
        const Run run = bench(sim, 256, [&cancel](int, const QString& m) {
            if (m == QLatin1String("Sequential write 17/256 MB"))
                cancel = true;
        }, &cancel);
        // 17 MiB were written before the flag was seen; nothing after.
        QCOMPARE(run.result.seqWriteMBps, 3.90625);
        QCOMPARE(run.result.rand4kReadMBps, 0.0);
        QCOMPARE(run.result.rand4kQd32WriteIops, 0.0);
        QCOMPARE(run.result.summary, QStringLiteral("Seq R/W: 3.91 MB/s / 3.91 MB/s | 4K QD1 R/W: N/A / N/A | 4K QD32 R/W: 0 / 0 IOPS"));
        QCOMPARE(run.progress.last(), qMakePair(100, QStringLiteral("Benchmark complete")));
        // 63 raw chunks of 4 MiB take 1024 ms each and 17 MiB of writing 256 ms each, 68864 ms in
        // all. Any further transfer after the cancel would show up here.
        QCOMPARE(sim.clock->nowMs(), qint64(63 * 1024 + 17 * 256));
        QVERIFY(sim.backend->simJobFiles().existingFiles().isEmpty());
    }

    void staleFileIsReplaced()
    {
        SimJobs sim({benchDrive()});
        // The path must match the benchmark's own test file; under another name the planted file
        // would survive and fail the last check.
        sim.backend->simJobFiles().plant(QStringLiteral("E:\\Kestrova_bench.tmp"));
        QCOMPARE(bench(sim, 16).result.seqWriteMBps, 3.90625);
        QVERIFY(sim.backend->simJobFiles().existingFiles().isEmpty());
    }

    void workerDeliversOneResult()
    {
        SimJobs sim({benchDrive()});
        BenchmarkWorker worker;
        QSignalSpy progress(&worker, &BenchmarkWorker::benchmarkProgress);
        QSignalSpy finished(&worker, &BenchmarkWorker::benchmarkFinished);
        worker.startBenchmark(sim.disk(6), 16);
        // The worker is called directly on this thread, so the result is already there when
        // startBenchmark returns and no event loop is needed.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().value<BenchmarkResult>().fileSizeMB, 16);
        QCOMPARE(progress.last().at(1).toString(), QStringLiteral("Benchmark complete"));
    }
};

KESTROVA_TEST_CLASS(BenchmarkTest)
#include "test_benchmark.moc"
