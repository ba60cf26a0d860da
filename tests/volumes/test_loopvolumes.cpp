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
    bool attach(const QString& image)
    {
        const Run r = run("losetup", {"-f", "--show", image});
        if (r.exitCode != 0)
            return false;
        device = QString::fromLatin1(r.out.trimmed());
        name = device.section('/', -1);
        run("partx", {"-a", device}); // partition nodes without udev
        for (int i = 0; i < 50 && !QFile::exists(device + "p2"); ++i)
            QThread::msleep(20);
        return QFile::exists(device + "p2");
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
    // Skipped per test: a skip in initTestCase would leave the later classes of this
    // executable without tests (Qt 6.4).
    void init()
    {
        if (geteuid() != 0)
            QSKIP("needs root for loop devices");
        for (const char* tool : {"losetup", "sfdisk", "mkfs.ext4", "partx", "lsblk", "mount"})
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
        const QString image = dir.filePath("disk.img");
        QFile f(image);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(48 * 1048576));
        f.close();
        // Two partitions of equal size: the second is the one mounted.
        const QByteArray script = QStringLiteral("label: %1\n,16MiB,L\n,16MiB,L\n").arg(label).toLatin1();
        QCOMPARE(run("sfdisk", {"-q", image}, script).exitCode, 0);
        if (label == "dos")
            QCOMPARE(run("sfdisk", {"-q", "--activate", image, "2"}).exitCode, 0);

        LoopDisk loop;
        if (!loop.attach(image))
            QSKIP("loop devices with partitions are not available here");
        QCOMPARE(run("mkfs.ext4", {"-q", "-L", "KV_FIRST", loop.device + "p1"}).exitCode, 0);
        QCOMPARE(run("mkfs.ext4", {"-q", "-L", "KV_SECOND", loop.device + "p2"}).exitCode, 0);
        const QString mountPoint = dir.filePath("mnt");
        QDir().mkpath(mountPoint);
        if (run("mount", {loop.device + "p2", mountPoint}).exitCode != 0)
            QSKIP("mounting is not allowed here");
        loop.mounts << mountPoint;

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
};

KESTROVA_TEST_CLASS(LoopVolumesTest)
#include "test_loopvolumes.moc"
