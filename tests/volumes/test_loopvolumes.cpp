#include "disk/control/secureerase.h"
#include "disk/volumes/volumes.h"
#include "platform/linux/linuxvolumes.h"
#include "support/testregistry.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <unistd.h>

namespace {

constexpr int LoopDiskNumber = 40;

struct Run {
    int exitCode = -1;
    QByteArray out;
};

Run run(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return {};
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

// A disk image attached to a loop device with its partitions; detached (and
// unmounted) again whatever the test does.
class LoopDisk {
public:
    ~LoopDisk()
    {
        for (const QString& m : mounts)
            run("umount", {m});
        if (!device.isEmpty()) {
            run("partx", {"-d", device});
            run("losetup", {"-d", device});
        }
    }
    // Attaches the image and waits for its first `partitions` partition nodes.
    bool attach(const QString& image, int partitions)
    {
        const Run r = run("losetup", {"-f", "--show", image});
        if (r.exitCode != 0)
            return false;
        device = QString::fromLatin1(r.out.trimmed());
        name = device.section('/', -1);
        if (partitions == 0)
            return true;
        run("partx", {"-a", device}); // partition nodes without udev
        const QString last = device + "p" + QString::number(partitions);
        for (int i = 0; i < 50 && !QFile::exists(last); ++i)
            QThread::msleep(20);
        return QFile::exists(last);
    }
    bool mount(const QString& node, const QString& mountPoint)
    {
        QDir().mkpath(mountPoint);
        if (run("mount", {node, mountPoint}).exitCode != 0)
            return false;
        mounts << mountPoint;
        return true;
    }
    QString device, name;
    QStringList mounts;
};

platform::LinuxVolumeSources realSources(const QString& loopName)
{
    platform::LinuxVolumeSources s;
    s.diskNumberOf = [loopName](const QString& name) { return name == loopName ? LoopDiskNumber : -1; };
    s.diskNameOf = [loopName](int n) { return n == LoopDiskNumber ? loopName : QString(); };
    return s;
}

// An empty disk image of the given size in MiB; empty when it cannot be made.
QString sparseImage(const QTemporaryDir& dir, qint64 mebibytes)
{
    const QString image = dir.filePath("disk.img");
    QFile f(image);
    return f.open(QIODevice::WriteOnly) && f.resize(mebibytes * 1048576) ? image : QString();
}

QJsonArray lsblkChildren(const QString& device)
{
    const Run r = run("lsblk", {"-J", "-b", "-o", "NAME,START,SIZE,MOUNTPOINT", device});
    return QJsonDocument::fromJson(r.out).object().value("blockdevices").toArray().at(0).toObject().value("children").toArray();
}

} // namespace

// Real partition tables on loop devices, read through the Linux volume view and
// compared with lsblk. Needs root and loop devices; skipped elsewhere.
class LoopVolumesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Skipped per test, so that the classes after this one still run.
    void init()
    {
        if (geteuid() != 0)
            QSKIP("needs root for loop devices");
        for (const char* tool : {"losetup", "sfdisk", "mkfs.ext4", "mkfs.btrfs", "partx", "lsblk", "mount"})
            if (QStandardPaths::findExecutable(tool).isEmpty() && QStandardPaths::findExecutable(tool, {"/sbin", "/usr/sbin"}).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(tool)));
    }

    void tables_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("bootOfMounted");
        QTest::newRow("mbr") << "dos" << "MBR" << "Yes";
        QTest::newRow("gpt") << "gpt" << "GPT" << "-";
    }
    void tables()
    {
        QFETCH(QString, label);
        QFETCH(QString, style);
        QFETCH(QString, bootOfMounted);
        QTemporaryDir dir;
        const QString image = sparseImage(dir, 48);
        QVERIFY(!image.isEmpty());
        // Two partitions of equal size: the second is the one mounted.
        const QByteArray script = QStringLiteral("label: %1\n,16MiB,L\n,16MiB,L\n").arg(label).toLatin1();
        QCOMPARE(run("sfdisk", {"-q", image}, script).exitCode, 0);
        if (label == "dos")
            QCOMPARE(run("sfdisk", {"-q", "--activate", image, "2"}).exitCode, 0);

        LoopDisk loop;
        if (!loop.attach(image, 2))
            QSKIP("loop devices with partitions are not available here");
        QCOMPARE(run("mkfs.ext4", {"-q", "-L", "KV_FIRST", loop.device + "p1"}).exitCode, 0);
        QCOMPARE(run("mkfs.ext4", {"-q", "-L", "KV_SECOND", loop.device + "p2"}).exitCode, 0);
        const QString mountPoint = dir.filePath("mnt");
        if (!loop.mount(loop.device + "p2", mountPoint))
            QSKIP("mounting is not allowed here");

        platform::LinuxVolumes volumes(realSources(loop.name));
        const QList<VolumeInfo> list = enumerateDiskVolumes(volumes, LoopDiskNumber);
        QCOMPARE(list.size(), 2);
        const VolumeInfo& first = list[0];
        const VolumeInfo& second = list[1];
        QCOMPARE(first.volumeGuidPath, loop.device + "p1");
        QVERIFY(first.root.isEmpty());
        QCOMPARE(first.label, QStringLiteral("KV_FIRST"));
        QCOMPARE(first.fileSystem, QStringLiteral("ext4"));
        QCOMPARE(second.root, mountPoint + "/");
        QCOMPARE(second.label, QStringLiteral("KV_SECOND"));
        QCOMPARE(second.driveTypeText, QStringLiteral("Fixed"));
        QCOMPARE(second.partitionStyle, style);
        QCOMPARE(second.bootIndicator, bootOfMounted);
        QCOMPARE(second.alignmentText, QStringLiteral("1 MiB aligned"));
        QVERIFY(second.totalBytes > 0 && second.freeBytes > 0 && second.freeBytes <= second.totalBytes);

        const QJsonArray children = lsblkChildren(loop.device);
        QCOMPARE(children.size(), 2);
        const QJsonObject p2 = children.at(1).toObject();
        QCOMPARE(quint64(p2.value("start").toDouble()) * 512, second.partitionOffset);
        QCOMPARE(quint64(p2.value("size").toDouble()), second.partitionLength);
        QCOMPARE(p2.value("mountpoint").toString() + "/", second.root);
        QCOMPARE(quint64(children.at(0).toObject().value("size").toDouble()), first.totalBytes);
        QCOMPARE(firstFixedVolumeRoot(volumes, LoopDiskNumber), second.root);
    }

    // btrfs mounts carry an anonymous device number in the mount table; the
    // volume is still found on its disk and the disk counts as in use.
    void btrfs_data()
    {
        QTest::addColumn<QString>("table"); // empty: btrfs on the whole device
        QTest::newRow("whole device") << QString();
        QTest::newRow("ext4 and btrfs partitions") << "label: gpt\n,16MiB,L\n,120MiB,L\n";
    }
    void btrfs()
    {
        QFETCH(QString, table);
        QTemporaryDir dir;
        const QString image = sparseImage(dir, 140);
        QVERIFY(!image.isEmpty());
        const int partitions = table.isEmpty() ? 0 : 2;
        if (partitions > 0)
            QCOMPARE(run("sfdisk", {"-q", image}, table.toLatin1()).exitCode, 0);

        LoopDisk loop;
        if (!loop.attach(image, partitions))
            QSKIP("loop devices with partitions are not available here");
        const QString btrfsNode = partitions > 0 ? loop.device + "p2" : loop.device;
        QCOMPARE(run("mkfs.btrfs", {"-q", "-L", "KV_BTRFS", btrfsNode}).exitCode, 0);
        platform::LinuxVolumes volumes(realSources(loop.name));
        QVERIFY(!DiskSecureErase::isSystemDisk(volumes, LoopDiskNumber)); // nothing mounted yet

        const QString ext4Root = dir.filePath("ext4");
        if (partitions > 0) {
            QCOMPARE(run("mkfs.ext4", {"-q", loop.device + "p1"}).exitCode, 0);
            QVERIFY(loop.mount(loop.device + "p1", ext4Root));
        }
        const QString btrfsRoot = dir.filePath("btrfs");
        if (!loop.mount(btrfsNode, btrfsRoot))
            QSKIP("mounting btrfs is not allowed here");

        QVERIFY(DiskSecureErase::isSystemDisk(volumes, LoopDiskNumber));
        const QList<VolumeInfo> list = enumerateDiskVolumes(volumes, LoopDiskNumber);
        QCOMPARE(list.size(), partitions > 0 ? 2 : 1);
        const VolumeInfo& btrfs = list.last();
        QCOMPARE(btrfs.volumeGuidPath, btrfsNode);
        QCOMPARE(btrfs.root, btrfsRoot + "/");
        QCOMPARE(btrfs.fileSystem, QStringLiteral("btrfs"));
        QCOMPARE(btrfs.label, QStringLiteral("KV_BTRFS"));
        QCOMPARE(btrfs.diskNumber, LoopDiskNumber);
        QVERIFY(btrfs.totalBytes > 0);
        if (partitions > 0) {
            QCOMPARE(list.first().root, ext4Root + "/");
            QCOMPARE(list.first().fileSystem, QStringLiteral("ext4"));
        }
        // The machine-wide list and its mount pass hold the btrfs root once.
        const QList<VolumeInfo> all = enumerateVolumes(volumes, -1);
        QCOMPARE(std::count_if(all.cbegin(), all.cend(), [&](const VolumeInfo& v) { return v.root == btrfsRoot + "/"; }), 1);
    }
};

KESTROVA_TEST_CLASS(LoopVolumesTest)
#include "test_loopvolumes.moc"
