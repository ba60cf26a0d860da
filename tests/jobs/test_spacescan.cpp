/*
 * Checks the disk space scans against real directory trees in temporary folders and one simulated
 * volume. The quick scan sizes each top-level item with a full walk below it, while the deep scan
 * walks the whole tree and keeps the largest files above a minimum size. Most tests call the scan
 * functions directly with an environment made from the Linux backend; the worker tests go through
 * startScan, which has emitted its result by the time it returns. Sizes and volume figures are
 * compared with values obtained through the realio helpers where fixed numbers are not enough.
 */
#include "disk/displaynames.h"
#include "disk/spacescan/largestfiles.h"
#include "disk/spacescan/spacescan.h"
#include "disk/spacescan/spacescanworker.h"
#include "jobtestsupport.h"
#include "platform/linux/linuxbackend.h"
#include "realio.h"
#include "support/testregistry.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using jobtest::environmentOf;

namespace {

// root/: big.bin (3000), dir1/{a (100), sub/{b (200)}}, dir2/ (empty),
// link -> dir1 (not followed), .hidden (10), loop -> . inside dir1/sub.
void makeTree(const QString& root)
{
    QDir dir(root);
    // QVERIFY returns from the function it stands in, so this helper has to be void. A failure
    // here marks the test as failed but does not leave the calling test.
    QVERIFY(dir.mkpath("dir1/sub") && dir.mkpath("dir2"));
    realio::writeFile(dir.filePath("big.bin"), 3000);
    realio::writeFile(dir.filePath("dir1/a"), 100);
    realio::writeFile(dir.filePath("dir1/sub/b"), 200);
    realio::writeFile(dir.filePath(".hidden"), 10);
    QVERIFY(QFile::link(dir.filePath("dir1"), dir.filePath("link")));
    // This link leads back to dir1, which contains it. A walk that followed links would go round
    // in circles or count a and b more than once.
    QVERIFY(QFile::link(dir.filePath("dir1"), dir.filePath("dir1/sub/loop")));
}

QStringList namesOf(const QList<SpaceEntry>& entries)
{
    QStringList names;
    for (const SpaceEntry& e : entries)
        names << e.name;
    return names;
}

} // namespace

class SpaceScanTest : public QObject {
    Q_OBJECT
    platform::LinuxBackend m_linux;

private Q_SLOTS:
    void largestFilesKeepsTheFirstOfEqualSizes()
    {
        // With room for three, a, b and c are taken as they come. Then d (7) pushes out b (1), the
        // smallest, e (5) only equals the smallest kept size and f (2) is below it, which leaves
        // d, a and c.
        LargestFiles kept(3);
        const QList<QPair<QString, quint64>> offers = {{"a", 5}, {"b", 1}, {"c", 5}, {"d", 7}, {"e", 5}, {"f", 2}};
        for (const auto& o : offers)
            kept.offer({o.first, o.first, o.second, false});
        const QList<SpaceEntry> list = kept.takeLargestFirst();
        QCOMPARE(list.size(), 3);
        // Only the place of the largest is certain. The order of equal sizes is not fixed, so a
        // and c are compared as a set.
        QCOMPARE(list[0].name, QStringLiteral("d"));
        // e (5) does not displace an equal kept file: a and c stay.
        QCOMPARE(QSet<QString>({list[1].name, list[2].name}), QSet<QString>({"a", "c"}));

        // With equal sizes throughout, the first two offers fill the list and the third changes
        // nothing.
        LargestFiles two(2);
        for (const char* name : {"x", "y", "z"})
            two.offer({name, name, 3, false});
        const QList<SpaceEntry> pair = two.takeLargestFirst();
        QCOMPARE(QSet<QString>({pair[0].name, pair[1].name}), QSet<QString>({"x", "y"}));
    }

    void quickScanOfATree()
    {
        QTemporaryDir tmp;
        makeTree(tmp.path());
        QList<QPair<int, QString>> progress;
        const SpaceScanResult r = quickSpaceScan(environmentOf(m_linux), tmp.path(), 0, nullptr,
                                                 [&](int p, const QString& m) { progress.append({p, m}); });
        // The result carries the root with a trailing slash, even though the path was passed
        // without one.
        QCOMPARE(r.rootPath, tmp.path() + "/");
        // Entries are sorted by size, largest first: 3000, 300, 10. The two empty ones follow in
        // no fixed order and are compared as a set.
        QCOMPARE(namesOf(r.entries).mid(0, 3), QStringList({"big.bin", "dir1", ".hidden"}));
        QCOMPARE(QSet<QString>({r.entries[3].name, r.entries[4].name}), QSet<QString>({"dir2", "link"}));
        QCOMPARE(r.entries[0].sizeBytes, quint64(3000));
        // a (100) and b (200) below dir1; the loop link inside it adds nothing.
        QCOMPARE(r.entries[1].sizeBytes, quint64(300));
        QVERIFY(r.entries[1].isDir && !r.entries[0].isDir);
        QCOMPARE(r.entries[1].path, tmp.path() + "/dir1");
        QCOMPARE(r.entries.size(), 5);
        QCOMPARE(r.entries[3].sizeBytes + r.entries[4].sizeBytes, quint64(0));
        QCOMPARE(r.mode, SpaceScanQuick);
        // The file counter belongs to the deep scan; a quick scan leaves it at 0.
        QCOMPARE(r.filesScanned, quint64(0));
        // Items are visited by name, not by size. Each of the five is worth 20 percent, and the
        // last one is held at 99 instead of 100.
        const QList<QPair<int, QString>> expected = {{20, "Scanning .hidden..."}, {40, "Scanning big.bin..."},
                                                     {60, "Scanning dir1..."},    {80, "Scanning dir2..."},
                                                     {99, "Scanning link..."}};
        QCOMPARE(progress, expected);
        const auto [size, avail] = realio::dfBytes(tmp.path());
        QCOMPARE(r.totalBytes, size);
        // The total size is fixed and must match exactly, but other processes may write between
        // the two readings, so the free space may differ by up to 64 MiB.
        QVERIFY(qAbs(qint64(r.freeBytes) - qint64(avail)) < 64 * 1048576); // the disk is in use meanwhile
        // The summary names the path without the slash that rootPath has at its end.
        QVERIFY(r.summary.startsWith(QStringLiteral("Scanned 5 top-level items on %1 (").arg(tmp.path())));
        QVERIFY(r.summary.endsWith(QStringLiteral(" total).")));
    }

    void sizesMatchFind()
    {
        QTemporaryDir tmp;
        makeTree(tmp.path());
        QDir(tmp.path()).mkpath("deep/a/b/c");
        realio::writeFile(tmp.filePath("deep/a/b/c/d"), 12345);
        // The files add up to 3000 + 100 + 200 + 10 + 12345 = 15655 bytes. Directories and links
        // must not add their own sizes.
        QCOMPARE(directorySize(tmp.path(), nullptr), realio::findFileBytes(tmp.path()));
        QCOMPARE(directorySize(tmp.filePath("dir1"), nullptr), quint64(300));
        // A directory that does not exist counts as 0 bytes and is not reported as an error.
        QCOMPARE(directorySize(tmp.filePath("missing"), nullptr), quint64(0));
    }

    // A tree whose paths outgrow the system's limit (4096 bytes): 40 levels of
    // 200-character names, made level by level relative to the one above.
    void pathsLongerThanTheLimit()
    {
        QTemporaryDir tmp;
        // Each level adds 201 bytes with its slash, so 40 levels make a path of over 8040 bytes.
        // No single call could take it, which is why the levels are created and opened relative to
        // the descriptor of the one above.
        int fd = ::open(QFile::encodeName(tmp.path()).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0);
        const QByteArray name(200, 'n');
        for (int level = 0; level < 40; ++level) {
            QCOMPARE(::mkdirat(fd, name.constData(), 0700), 0);
            // The child has to be opened before the parent is closed, because its name is resolved
            // through the parent's descriptor. Closing the parent at once keeps one directory open
            // at a time.
            const int child = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
            ::close(fd);
            QVERIFY(child >= 0);
            fd = child;
        }
        const int file = ::openat(fd, "bottom", O_WRONLY | O_CREAT, 0600);
        QVERIFY(file >= 0);
        // Sets the length without writing data, so the scan has to count file length and not
        // allocated blocks.
        QCOMPARE(::ftruncate(file, 4321), 0);
        ::close(file);
        ::close(fd);
        QCOMPARE(realio::findFileBytes(tmp.path()), quint64(4321));
        // A walk that opened directories by their full path would fail partway down and never
        // reach the file at the bottom.
        QCOMPARE(directorySize(tmp.path(), nullptr), quint64(4321));
        // QTemporaryDir cannot remove what it cannot name: rm can.
        QCOMPARE(realio::run(QStringLiteral("rm"), {QStringLiteral("-rf"), tmp.path()}).exitCode, 0);
    }

    void deepScanListsLargeFiles()
    {
        QTemporaryDir tmp;
        makeTree(tmp.path());
        const quint64 mib = 1048576;
        // The sizes lie around the 1 MiB limit: exactly 1 MiB is listed, one byte less is not.
        for (const auto& [name, size] : QList<QPair<QString, quint64>>{{"dir2/exact", mib}, {"dir1/under", mib - 1},
                                                                         {"dir1/sub/double", 2 * mib}}) {
            QFile f(tmp.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(size)));
        }
        SpaceScanWorker worker;
        QSignalSpy progress(&worker, &SpaceScanWorker::scanProgress);
        QSignalSpy finished(&worker, &SpaceScanWorker::scanFinished);
        // Both zeros ask for defaults: the list length, and the minimum file size, which the
        // result below gives as 1 MiB.
        worker.startScan(tmp.path(), 0, SpaceScanDeep, 0);
        QCOMPARE(finished.size(), 1);
        const auto r = finished.first().first().value<SpaceScanResult>();
        QCOMPARE(namesOf(r.entries), QStringList({"double", "exact"}));
        QCOMPARE(r.entries[0].path, tmp.path() + "/dir1/sub/double");
        QCOMPARE(r.minFileSizeBytes, mib);
        QCOMPARE(r.mode, SpaceScanDeep);
        // Every entry below the root: 5 at the top, a, sub, under in dir1, b, loop, double in sub, exact in dir2.
        QCOMPARE(r.filesScanned, quint64(12));
        QVERIFY(r.summary.startsWith(QStringLiteral("Deep scan on %1: 12 files scanned, 2 large files (>=1.00 MB) listed (")
                                         .arg(tmp.path())));
        QCOMPARE(progress.first().at(1).toString(), QStringLiteral("Starting space analysis..."));
        QCOMPARE(progress.last().at(0).toInt(), 100);
        // The worker closes with a report at 100 that repeats the summary.
        QCOMPARE(progress.last().at(1).toString(), r.summary);
    }

    void listLength_data()
    {
        QTest::addColumn<int>("topLimit");
        QTest::addColumn<int>("listed");
        // 10 is the shortest list the worker uses, so a smaller limit is raised to it and a larger
        // one is taken as it is.
        QTest::newRow("0 means 10") << 0 << 10;
        QTest::newRow("5 means 10") << 5 << 10;
        QTest::newRow("12") << 12 << 12;
    }
    void listLength()
    {
        QFETCH(int, topLimit);
        QTemporaryDir tmp;
        // Creates f00 to f13 with sizes 1 to 14, so f13 is the largest and has to come first.
        for (int i = 0; i < 14; ++i)
            realio::writeFile(tmp.filePath(QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'))), i + 1);
        SpaceScanWorker worker;
        QSignalSpy finished(&worker, &SpaceScanWorker::scanFinished);
        worker.startScan(tmp.path(), topLimit, SpaceScanQuick, 0);
        const auto r = finished.first().first().value<SpaceScanResult>();
        QTEST(int(r.entries.size()), "listed");
        QCOMPARE(r.entries.first().name, QStringLiteral("f13"));
        // The summary counts the 14 items that were scanned, not the 10 or 12 that are listed.
        QVERIFY(r.summary.startsWith(QStringLiteral("Scanned 14 top-level items")));
    }

    void oneItemReports99()
    {
        QTemporaryDir tmp;
        realio::writeFile(tmp.filePath("only"), 1);
        QList<int> percents;
        quickSpaceScan(environmentOf(m_linux), tmp.path(), 10, nullptr, [&](int p, const QString&) { percents << p; });
        // A single item would be 100 percent of the work, but the scan function stops at 99.
        QCOMPARE(percents, QList<int>{99});
    }

    void cancelKeepsWhatWasSized()
    {
        QTemporaryDir tmp;
        makeTree(tmp.path());
        std::atomic<bool> cancel{false};
        // The callback sets the flag during the first report, for .hidden. That item is still
        // sized and kept; the scan stops before the next one.
        const SpaceScanResult r = quickSpaceScan(environmentOf(m_linux), tmp.path(), 10, &cancel,
                                                 [&](int, const QString&) { cancel = true; });
        QVERIFY(r.cancelled);
        QCOMPARE(namesOf(r.entries), QStringList{".hidden"});
        QVERIFY(r.summary.startsWith(QStringLiteral("Scanned 1 top-level items on ")));
        QVERIFY(r.summary.endsWith(QStringLiteral(" total). Scan cancelled.")));

        // A walk stops at its 128th entry once the flag is set: 127 one-byte files are summed.
        QTemporaryDir many;
        for (int i = 0; i < 300; ++i)
            realio::writeFile(many.filePath(QString::number(i)), 1);
        // Uncancelled, the deep scan reports at every 128th entry.
        QList<QPair<int, QString>> progress;
        // With a minimum of 1 byte each of the 300 files is large, but the count shown is that of
        // the list, which is limited to 10. The reports come at 128 and 256; a third would need
        // 384 entries.
        deepSpaceScan(environmentOf(m_linux), many.path(), 10, 1, nullptr,
                      [&](int p, const QString& m) { progress.append({p, m}); });
        const QList<QPair<int, QString>> expected = {{0, "Scanned 128 files, found 10 large files..."},
                                                     {0, "Scanned 256 files, found 10 large files..."}};
        QCOMPARE(progress, expected);
        // The flag is still set from the scan above. The check at the 128th entry comes before its
        // size is added, so 127 bytes are summed, while the deep scan below has already counted
        // that entry and reports 128.
        QCOMPARE(directorySize(many.path(), &cancel), quint64(127));
        const SpaceScanResult deep = deepSpaceScan(environmentOf(m_linux), many.path(), 10, 1, &cancel, {});
        QVERIFY(deep.cancelled);
        QCOMPARE(deep.filesScanned, quint64(128));
        QVERIFY(deep.summary.endsWith(QStringLiteral(" Scan cancelled.")));
    }

    // One point per 10000 entries, wrapping after 95.
    void deepScanPercents_data()
    {
        QTest::addColumn<quint64>("entries");
        QTest::addColumn<int>("percent");
        QTest::newRow("128") << quint64(128) << 0;
        QTest::newRow("10000") << quint64(10000) << 1;
        // 959999 / 10000 is 95, the highest value. At 960000 the quotient is 96 and starts again
        // at 0, and 1970000 gives 197, which is 5 after two rounds of 96.
        QTest::newRow("959999") << quint64(959999) << 95;
        QTest::newRow("960000") << quint64(960000) << 0;
        QTest::newRow("1970000") << quint64(1970000) << 5;
    }
    void deepScanPercents()
    {
        QFETCH(quint64, entries);
        QTEST(deepScanPercent(entries), "percent");
    }

    void inaccessibleRoots()
    {
        // An empty callback is allowed, as is a null cancel flag. The result comes back with zero
        // sizes and the reason in the summary.
        const SpaceScanResult missing = quickSpaceScan(environmentOf(m_linux), "/nonexistent/kestrova", 10, nullptr, {});
        QCOMPARE(missing.summary, QStringLiteral("Volume path not accessible."));
        QCOMPARE(missing.totalBytes, quint64(0));
        QCOMPARE(deepSpaceScan(environmentOf(m_linux), "/nonexistent/kestrova", 10, 1, nullptr, {}).summary,
                 QStringLiteral("Volume path not accessible."));

        // A simulated volume root: its free-space figures, but nothing to walk here.
        jobtest::SimJobs sim;
        // This call names no environment, so it uses the simulated one set up by sim. The volume
        // sizes are filled in before the directory is opened, so they are present although the
        // scan itself fails.
        const SpaceScanResult archive = quickSpaceScan(QStringLiteral("/srv/archive/"), 10, nullptr, {});
        QCOMPARE(archive.rootPath, QStringLiteral("/srv/archive/"));
        QCOMPARE(archive.totalBytes, quint64(2000397795328));
        QCOMPARE(archive.freeBytes, quint64(300000000000));
        QCOMPARE(archive.summary, QStringLiteral("Volume path not accessible."));
    }
};

KESTROVA_TEST_CLASS(SpaceScanTest)
#include "test_spacescan.moc"
