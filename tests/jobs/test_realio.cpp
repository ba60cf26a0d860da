/*
 * Runs the surface scan, the benchmark and the space scan against real loop devices and mounted
 * file systems. LoopDevice attaches an image file and cleans up after itself, and LoopMachine
 * wraps it as drive 40 in the environment that the jobs expect. A test makes the image, attaches
 * it, perhaps mounts it, and only then builds the LoopMachine, which copies the device node when
 * it is constructed. Results are checked against known sizes or against find and df. One check
 * needs an ordinary user, so it starts this program again with a second test class.
 */
#include "disk/benchmark/benchmark.h"
#include "disk/spacescan/spacescan.h"
#include "disk/surfacescan/surfacescan.h"
#include "platform/jobs/jobclock.h"
#include "platform/linux/linuxrawdevice.h"
#include "platform/linux/linuxvolumes.h"
#include "platform/storage/devicechannel.h"
#include "platform/storage/drive.h"
#include "platform/storage/storagebackend.h"
#include "realio.h"
#include "support/testregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <unistd.h>

using realio::run;

namespace {

// The number ties the storage, the volume lookup and the DiskInfo together; all three must use the
// same one, or the jobs cannot match the disk to its mount.
constexpr int LoopDiskNumber = 40;
constexpr quint64 MiB = 1048576;

// A loop device over an image file, detached (and unmounted) whatever the test does.
class LoopDevice {
public:
    ~LoopDevice()
    {
        // Mounts are undone from the last to the first, since a later one can lie inside an
        // earlier one. The device comes after them, because it is still in use while its file
        // system is mounted.
        for (auto it = mounts.crbegin(); it != mounts.crend(); ++it)
            run("umount", {*it});
        // Empty when attach was not called or losetup printed nothing; then there is nothing to
        // detach.
        if (!node.isEmpty())
            run("losetup", {"-d", node});
    }
    bool attach(const QString& image, int sectorSize = 512)
    {
        // With -f and --show, losetup picks a free device and prints its path, which is the only
        // way to learn which one it was.
        const auto r = run("losetup", {"-f", "--show", "-b", QString::number(sectorSize), image});
        node = QString::fromLatin1(r.out.trimmed());
        return r.exitCode == 0 && !node.isEmpty();
    }
    bool mount(const QStringList& args, const QString& where)
    {
        if (run("mount", args + QStringList{where}).exitCode != 0)
            return false;
        // Noted only after success, so the destructor does not try to unmount something that was
        // never mounted.
        mounts << where;
        return true;
    }
    quint64 bytes() const { return run("blockdev", {"--getsize64", node}).out.trimmed().toULongLong(); }
    quint32 sectorSize() const { return run("blockdev", {"--getss", node}).out.trimmed().toUInt(); }

    QString node;
    QStringList mounts;
};

// The loop device as drive 40 of the job code (loop devices are never listed as disks).
class LoopDrive : public platform::Drive {
public:
    explicit LoopDrive(QString node) : m_node(std::move(node)) {}
    platform::DriveIdentity identity() const override { return {}; }
    // Opens the loop node itself, so reads reach the kernel and not a simulation.
    std::unique_ptr<platform::RawDevice> openRaw(platform::RawMode mode, quint32* error) override
    {
        return platform::LinuxRawDevice::open(m_node, mode, error);
    }

private:
    QString m_node;
};

class LoopStorage : public platform::StorageBackend {
public:
    explicit LoopStorage(QString node) : m_node(std::move(node)) {}
    std::unique_ptr<platform::DeviceChannel> openDrive(int number, platform::DriveAccess, quint32*) override
    {
        // Other numbers get no channel, so a job that asks for the wrong drive fails instead of
        // touching a real disk of this machine.
        return number == LoopDiskNumber ? std::make_unique<platform::DeviceChannel>(std::make_shared<LoopDrive>(m_node))
                                        : nullptr;
    }

private:
    QString m_node;
};

// The jobs' view of this machine with the loop device as drive 40.
struct LoopMachine {
    // The loop must be attached already. Its node is copied here, and a later attach would not be
    // noticed.
    explicit LoopMachine(const LoopDevice& loop)
        : storage(loop.node)
        , volumes([&loop] {
            // Keeps the last part of the path, such as "loop0" from "/dev/loop0". The two
            // functions below hold their own copy of it, while the reference to loop is used only
            // during construction.
            const QString name = loop.node.section('/', -1);
            platform::LinuxVolumeSources s;
            // The two lookups are each other's inverse for drive 40; anything else is unknown,
            // given as -1 or an empty name.
            s.diskNumberOf = [name](const QString& device) { return device == name ? LoopDiskNumber : -1; };
            s.diskNameOf = [name](int n) { return n == LoopDiskNumber ? name : QString(); };
            return s;
        }())
        , clock(platform::systemJobClock())
    {
    }
    JobEnvironment environment() { return {storage, volumes, files, *clock}; }
    DiskInfo disk(const LoopDevice& loop) const
    {
        DiskInfo d;
        d.index = LoopDiskNumber;
        d.devicePath = QStringLiteral("\\\\.\\PhysicalDrive%1").arg(LoopDiskNumber);
        // Size and sector size are asked from the kernel, so they describe the attached device and
        // not what the test requested.
        d.sizeBytes = loop.bytes();
        d.logicalSectorSize = d.physicalSectorSize = loop.sectorSize();
        return d;
    }

    LoopStorage storage;
    platform::LinuxVolumes volumes;
    platform::LinuxJobFiles files;
    std::shared_ptr<platform::JobClock> clock;
};

bool makeImage(const QString& path, quint64 bytes)
{
    QFile f(path);
    // Sets the length without writing data. On file systems with sparse files even a large image
    // takes up little space, and it reads as zeros.
    return f.open(QIODevice::WriteOnly) && f.resize(qint64(bytes));
}

QString readText(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty string, so a lost file also fails a comparison
    // with its expected text.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// Real transfers on loop devices and a loop-mounted ext4 file system. Needs
// root and loop devices; skipped elsewhere.
class RealIoTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // An ext4 file system of `mib` MiB mounted at <dir>/<name>; the loop device stays attached in `loop`.
    QString mountExt4(LoopDevice& loop, const QString& name, int mib, const QStringList& features = {})
    {
        // The names of image and folder come from the caller and share one temporary directory, so
        // each test has to use a name of its own.
        const QString image = m_dir.filePath(name + ".img");
        const QString where = m_dir.filePath(name);
        // The order matters: the file system is made in the image before it is attached, and the
        // folder must exist before the mount. The first failure stops the chain and gives an empty
        // path; whatever was attached by then is released by the caller's LoopDevice. The -F
        // option is needed because the target is a plain file and not a block device.
        if (!makeImage(image, quint64(mib) * MiB) || run("mkfs.ext4", features + QStringList{"-q", "-F", image}).exitCode != 0
            || !QDir().mkpath(where) || !loop.attach(image) || !loop.mount({loop.node}, where))
            return QString();
        return where;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and data row, so a skip here keeps the body
    // from running.
    void init()
    {
        if (geteuid() != 0)
            QSKIP("needs root for loop devices");
        if (!realio::haveTools({"losetup", "mkfs.ext4", "mount", "blockdev", "find", "df"}))
            QSKIP("losetup, mkfs.ext4, mount, blockdev, find or df missing");
    }

    void deepScanCountsEverySector_data()
    {
        QTest::addColumn<int>("sectorSize");
        QTest::newRow("512-byte sectors") << 512;
        QTest::newRow("4096-byte sectors (losetup -b 4096)") << 4096;
    }
    void deepScanCountsEverySector()
    {
        QFETCH(int, sectorSize);
        const QString image = m_dir.filePath(QStringLiteral("scan%1.img").arg(sectorSize));
        // 48 MiB plus 12288 bytes. The extra part is a multiple of both sector sizes, so no sector
        // is cut off: 98328 sectors of 512 bytes or 12291 of 4096.
        QVERIFY(makeImage(image, 48 * MiB + 3 * 4096)); // a short last block
        LoopDevice loop;
        QVERIFY(loop.attach(image, sectorSize));
        LoopMachine machine(loop);
        const DiskInfo disk = machine.disk(loop);
        // Makes sure that losetup honoured the sector size; otherwise the second row would only
        // repeat the first.
        QCOMPARE(disk.logicalSectorSize, quint32(sectorSize));
        const quint64 sectors = (48 * MiB + 3 * 4096) / quint64(sectorSize);
        QList<quint64> seen;
        const BadSectorScanResult r = runSurfaceScan(machine.environment(), disk, BadSectorScanDeep, nullptr,
                                                     [&](quint64 current, quint64, const QString&) { seen << current; });
        QCOMPARE(r.sectorsChecked, sectors);
        QCOMPARE(r.readErrors, quint64(0));
        QCOMPARE(r.summary, QStringLiteral("Deep Scan completed: %1 sectors checked, no issues found.").arg(sectors));
        // 48 MiB in 96 blocks means 512 KiB each, whatever the sector size. The remaining 12288
        // bytes form block 97, which must be read and reported too.
        QCOMPARE(seen.last(), quint64(97)); // 96 full blocks and the short one
    }

    void benchmarkOnExt4()
    {
        LoopDevice loop;
        const QString mnt = mountExt4(loop, "bench", 128);
        QVERIFY(!mnt.isEmpty());
        LoopMachine machine(loop);
        const DiskInfo disk = machine.disk(loop);
        const QString testFile = mnt + "/Kestrova_bench.tmp";

        // A link planted at the test file's name, pointing at a file of somebody else's.
        const QString victim = m_dir.filePath("victim.txt");
        {
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep me");
        }
        // If the benchmark opened this name and followed the link, it would overwrite the victim.
        // The link must be removed and the target left as it was.
        QVERIFY(QFile::link(victim, testFile));

        const BenchmarkResult r = runBenchmark(machine.environment(), disk, BenchmarkOptions{32, 256}, nullptr, {});
        // The job was given only the disk, so this shows that it found the mount point through the
        // volume lookup for drive 40.
        QCOMPARE(r.testPath, mnt + "/");
        QVERIFY2(r.seqReadMBps > 0 && r.seqWriteMBps > 0 && r.rand4kReadMBps > 0 && r.rand4kWriteMBps > 0
                     && r.rand4kQd32ReadIops > 0 && r.rand4kQd32WriteIops > 0,
                 qPrintable(r.summary));
        QVERIFY(!r.summary.contains("N/A"));
        QCOMPARE(readText(victim), QStringLiteral("keep me"));
        // exists() follows links and is false for a dangling one, so the link itself needs the
        // second check.
        QVERIFY(!QFileInfo(testFile).exists() && !QFileInfo(testFile).isSymLink());

        // Something else at the name that cannot be cleared: the run stays read-only.
        QVERIFY(QDir().mkdir(testFile));
        const BenchmarkResult readOnly = runBenchmark(machine.environment(), disk, BenchmarkOptions{16, 64}, nullptr, {});
        QVERIFY(readOnly.seqReadMBps > 0);
        QCOMPARE(readOnly.seqWriteMBps, 0.0);
        QVERIFY(QFileInfo(testFile).isDir());
        // Has to go before the next run, which would otherwise stop at the directory and never
        // reach the sizing.
        QVERIFY(QDir().rmdir(testFile));

        // Larger than the file system: the sizing fails and no file stays behind.
        const BenchmarkResult tooBig = runBenchmark(machine.environment(), disk, BenchmarkOptions{512, 64}, nullptr, {});
        QVERIFY(tooBig.summary.contains(QStringLiteral(" / N/A | 4K QD1 R/W: N/A / N/A | 4K QD32 R/W: 0 / 0 IOPS")));
        QVERIFY(!QFileInfo::exists(testFile));

        // Cancelled in the middle of the sequential write.
        std::atomic<bool> cancel{false};
        const BenchmarkResult cancelled = runBenchmark(machine.environment(), disk, BenchmarkOptions{32, 256}, &cancel,
                                                       [&cancel](int, const QString& m) {
                                                           // The flag is raised from the progress callback, so
                                                           // the cancel comes at a fixed point and not after
                                                           // some time. The text must match the job's message
                                                           // exactly; if that wording changes, nothing is
                                                           // cancelled and the zero checks below fail.
                                                           if (m == QLatin1String("Sequential write 17/32 MB"))
                                                               cancel = true;
                                                       });
        // The part already written still gives a speed, while the phases after it never start and
        // stay at 0.
        QVERIFY(cancelled.seqWriteMBps > 0);
        QCOMPARE(cancelled.rand4kReadMBps, 0.0);
        QCOMPARE(cancelled.rand4kQd32WriteIops, 0.0);
        QVERIFY(!QFileInfo::exists(testFile));
    }

    // A file system that cannot preallocate blocks (ext4 without extents, as
    // made for ext3): the test file is filled with zeros instead of the run
    // falling back to the raw read alone.
    void benchmarkWithoutPreallocation()
    {
        LoopDevice loop;
        const QString mnt = mountExt4(loop, "noextents", 64, {"-O", "^extent,^64bit"});
        QVERIFY(!mnt.isEmpty());
        LoopMachine machine(loop);
        const BenchmarkResult r = runBenchmark(machine.environment(), machine.disk(loop), BenchmarkOptions{16, 64}, nullptr, {});
        QVERIFY2(r.seqWriteMBps > 0 && r.rand4kWriteMBps > 0 && r.rand4kQd32WriteIops > 0, qPrintable(r.summary));
        QVERIFY(!QFileInfo::exists(mnt + "/Kestrova_bench.tmp"));

        // The zero fill gives the file its exact length, whole blocks or not.
        platform::LinuxJobFiles files;
        const QString path = mnt + "/odd.tmp";
        auto file = files.createNew(path, nullptr);
        QVERIFY(file);
        // 3146728 bytes are 768 blocks of 4096 and another 1000 bytes, so rounding up to whole
        // blocks would show in the size.
        QVERIFY(file->allocate(3 * MiB + 1000, nullptr));
        QCOMPARE(QFileInfo(path).size(), qint64(3 * MiB + 1000));
        QVERIFY(files.removeCreated(path, *file, nullptr));
    }

    // The walk against find and df on a file system with a nested mount, a
    // bind mount of an ancestor and a link to an ancestor.
    void spaceScanOnExt4()
    {
        LoopDevice loop;
        const QString mnt = mountExt4(loop, "space", 64);
        QVERIFY(!mnt.isEmpty());
        QDir root(mnt);
        QVERIFY(root.mkpath("docs/old") && root.mkpath("nested") && root.mkpath("docs/again"));
        realio::writeFile(mnt + "/docs/a.txt", 5000);
        realio::writeFile(mnt + "/docs/old/b.bin", 70000);
        realio::writeFile(mnt + "/top.bin", 1234567);
        // Following this link would lead from docs through old and up back to docs without end.
        QVERIFY(QFile::link(mnt + "/docs", mnt + "/docs/old/up"));
        QVERIFY(loop.mount({"-t", "tmpfs", "-o", "size=4m", "nested"}, mnt + "/nested"));
        // Larger than b.bin and a.txt together, so counting it by mistake could not be overlooked.
        realio::writeFile(mnt + "/nested/hidden.bin", 300000);
        // Shows the root of the tree again inside itself. A bind mount has the same device number
        // as its source, so comparing device numbers is not enough to stop the walk here.
        QVERIFY(loop.mount({"--bind", mnt}, mnt + "/docs/again"));

        const quint64 expected = realio::findFileBytes(mnt);
        // The three files add up to 1309567 bytes. This lower bound keeps a find that failed and
        // gave 0 from passing as the expected value.
        QVERIFY(expected >= 5000 + 70000 + 1234567);
        QCOMPARE(directorySize(mnt, nullptr), expected);

        LoopMachine machine(loop);
        const SpaceScanResult quick = quickSpaceScan(machine.environment(), mnt, 10, nullptr, {});
        const auto [size, avail] = realio::dfBytes(mnt);
        QCOMPARE(quick.totalBytes, size);
        // The free space is held against what df calls available, which on ext4 leaves out the
        // blocks reserved for root.
        QCOMPARE(quick.freeBytes, avail);
        quint64 sum = 0;
        for (const SpaceEntry& e : quick.entries) {
            sum += e.sizeBytes;
            if (e.name == QLatin1String("nested"))
                QCOMPARE(e.sizeBytes, quint64(0)); // another file system
        }
        // The entries together must cover the whole tree, with nothing missing and nothing counted
        // twice.
        QCOMPARE(sum, expected);

        const SpaceScanResult deep = deepSpaceScan(machine.environment(), mnt, 10, 1, nullptr, {});
        QStringList names;
        for (const SpaceEntry& e : deep.entries)
            names << e.name;
        QVERIFY(!names.contains("hidden.bin"));
        // The entries come largest first: 1234567 bytes is the biggest file on this file system.
        QCOMPARE(deep.entries.first().path, mnt + "/top.bin");
    }

    // As an ordinary user, a folder that may not be opened is skipped; the
    // check runs this test program again under the "nobody" account.
    void unreadableFolderSkipped()
    {
        if (!realio::haveTools({"setpriv"}))
            QSKIP("setpriv missing");
        // A directory of its own and not m_dir: QTemporaryDir creates folders that only the owner
        // can enter, and this one has to be opened to others for the child.
        QTemporaryDir tree;
        QVERIFY(QFile::setPermissions(tree.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                       | QFileDevice::ReadOther | QFileDevice::ExeOther));
        QDir(tree.path()).mkpath("open/inner");
        QDir(tree.path()).mkpath("closed");
        realio::writeFile(tree.filePath("open/inner/a"), 111);
        realio::writeFile(tree.filePath("open/b"), 222);
        realio::writeFile(tree.filePath("closed/secret"), 999);
        // Only the owner may enter now. Root ignores such permissions, which is why this process
        // cannot make the check itself.
        QVERIFY(QFile::setPermissions(tree.filePath("closed"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KESTROVA_WALK_TREE", tree.path());
        // 111 + 222 from the open folder. With the closed file it would be 1332.
        env.insert("KESTROVA_WALK_EXPECTED", "333");
        env.insert("HOME", "/tmp");
        child.setProcessEnvironment(env);
        // The -class option limits the child to the one test class. The account 65534 must be able
        // to reach and start this program file.
        child.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", QCoreApplication::applicationFilePath(),
                                "-class", "UnprivilegedWalkTest"});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAllStandardOutput();
        // A skipped test also ends with exit code 0, so the PASS line is what proves that the walk
        // took place. The text has to follow any renaming of the class or its method.
        QVERIFY2(child.exitCode() == 0 && output.contains("PASS   : UnprivilegedWalkTest::walkSkipsWhatItMayNotOpen()"),
                 output.constData());
    }
};

// Run by RealIoTest::unreadableFolderSkipped as an unprivileged user.
class UnprivilegedWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The values come through the environment, set by the parent. In a normal run of all tests the
    // variable is missing and the test skips itself.
    void walkSkipsWhatItMayNotOpen()
    {
        const QString tree = qEnvironmentVariable("KESTROVA_WALK_TREE");
        if (tree.isEmpty() || geteuid() == 0)
            QSKIP("run as an ordinary user by RealIoTest");
        const quint64 expected = qEnvironmentVariable("KESTROVA_WALK_EXPECTED").toULongLong();
        QCOMPARE(directorySize(tree, nullptr), expected);
        // find runs under the same restricted account, so it confirms that the expected sum is
        // what this user can really see.
        QCOMPARE(realio::findFileBytes(tree), expected);
    }
};

// Both classes are registered in the same program, which is what lets the first start the second
// by name.
KESTROVA_TEST_CLASS(RealIoTest)
KESTROVA_TEST_CLASS(UnprivilegedWalkTest)
#include "test_realio.moc"
