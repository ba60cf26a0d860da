/*
 * Tests how Linux mounts, partitions and stacked devices become a list of volumes, and how the
 * same data decides whether a disk is in use. Most tests build a LinuxVolumes from a fixture tree
 * laid out like /sys, /proc and /dev, then query it through the volume functions or
 * DiskSecureErase::isSystemDisk(). Expected values therefore depend on the fixture files and on
 * the disk numbering set here. One test instead reads the machine it runs on, and one feeds the
 * table parsers with text directly.
 */
#include "disk/control/secureerase.h"
#include "disk/volumes/volumes.h"
#include "platform/linux/linuxbackend.h"
#include "platform/linux/linuxvolumes.h"
#include "platform/linux/mounttable.h"
#include "support/testregistry.h"

#include <QTemporaryDir>

namespace {

const QString Tree = QStringLiteral(KESTROVA_TEST_FIXTURES "/volumes/linux");
// The position is the disk number: sda is 0 and sdg is 6. Reordering the names would change the
// number expected in nearly every test below.
const QStringList Disks = {"sda", "sdb", "sdc", "sdd", "sde", "sdf", "sdg"};
constexpr int BtrfsFirstDisk = 5, BtrfsSecondDisk = 6; // one btrfs over sdf1 and sdg

platform::LinuxVolumeSources fixtureSources()
{
    platform::LinuxVolumeSources s;
    s.sysBlockRoot = Tree + "/sys/block";
    s.mountInfo = Tree + "/proc/self/mountinfo";
    s.swaps = Tree + "/proc/swaps";
    s.devDir = Tree + "/dev"; // no device nodes: nothing is probed
    s.btrfsRoot = Tree + "/sys/fs/btrfs";
    // indexOf() gives -1 for a name that is not in the list, which marks a device without a
    // numbered disk.
    s.diskNumberOf = [](const QString& name) { return int(Disks.indexOf(name)); };
    // value() returns an empty name for a number out of range, so tests may ask for disk 9 or -1.
    s.diskNameOf = [](int n) { return Disks.value(n); };
    // The total grows with the length of the path, which shows in a result which path was
    // measured: "/" gives 1000001.
    s.spaceOf = [](const QString& path) -> std::optional<platform::VolumeSpace> {
        return platform::VolumeSpace{1000000 + quint64(path.size()), 400};
    };
    return s;
}

// Returns a pointer into the list, or nullptr if the device is not there. The list has to outlive
// the result, so callers keep it in a local variable.
const VolumeInfo* byGuid(const QList<VolumeInfo>& list, const QString& device)
{
    for (const VolumeInfo& v : list)
        if (v.volumeGuidPath == Tree + "/dev/" + device)
            return &v;
    return nullptr;
}

} // namespace

// Each test creates its own LinuxVolumes, so a changed source in one does not affect the others.
class LinuxVolumesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mountTableParsing()
    {
        // The first line has two optional fields before the lone dash and the third has none, so
        // the file system type must be found from the dash and not by position. The line without
        // that layout is dropped, leaving two entries. The octal escape \040 turns back into a
        // space.
        const auto entries = platform::linuxsys::parseMountInfo(
            "30 27 8:17 / /media/usb\\040stick rw,relatime shared:5 master:1 - vfat /dev/sdb1 rw\n"
            "garbage line\n"
            "31 27 8:2 /srv/share /mnt/bind rw - ext4 /dev/sda2 rw\n");
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].mountPoint, QStringLiteral("/media/usb stick"));
        QCOMPARE(entries[0].majorMinor, QStringLiteral("8:17"));
        QCOMPARE(entries[0].fileSystemType, QStringLiteral("vfat"));
        // A bind mount shows a directory of the file system as its root, here /srv/share, and not
        // "/".
        QCOMPARE(entries[1].root, QStringLiteral("/srv/share"));
        // The heading of the swap table is not taken for a device.
        QCOMPARE(platform::linuxsys::parseSwaps("Filename Type\n/dev/zram0 partition 1 0 100\n"),
                 QStringList{"/dev/zram0"});
    }

    void machineList()
    {
        platform::LinuxVolumes volumes(fixtureSources());
        // -1 asks for the volumes of every disk.
        const QList<VolumeInfo> all = enumerateVolumes(volumes, -1);
        QStringList roots, devices;
        for (const VolumeInfo& v : all) {
            roots << v.root;
            // Only the device name is compared. The network share has no device path, which gives
            // the empty last entry.
            devices << v.volumeGuidPath.section('/', -1);
        }
        // Partitions, the stacked dm device, the whole-device file system and the
        // two-device btrfs once; the unused disk, the md member's disk and the
        // empty loop device are no volumes.
        QCOMPARE(devices, (QStringList{"dm-0", "sda1", "sda2", "sda3", "sdb1", "sdb2", "sdc1", "sdd", "sdf1", ""}));
        // One file system reached twice (/ and the bind mount) is listed once;
        // only the network share comes from the mount pass.
        QCOMPARE(roots, (QStringList{"/home/", "/boot/efi/", "/", "", "/media/usb stick/", "", "", "/srv/", "/data/", "/mnt/nas/"}));
        QCOMPARE(all.last().driveTypeText, QStringLiteral("Unknown")); // remote
        QCOMPARE(all.last().fileSystem, QStringLiteral("nfs4"));
        // A share lies on no local disk, so it has no disk number.
        QCOMPARE(all.last().diskNumber, -1);
    }

    void rootVolume()
    {
        platform::LinuxVolumes volumes(fixtureSources());
        const QList<VolumeInfo> disk0 = enumerateDiskVolumes(volumes, 0);
        const VolumeInfo* root = byGuid(disk0, "sda2");
        QVERIFY(root);
        QCOMPARE(root->root, QStringLiteral("/"));
        QCOMPARE(root->fileSystem, QStringLiteral("ext4"));
        QCOMPARE(root->driveTypeText, QStringLiteral("Fixed"));
        // 1000000 plus the one character of "/", which proves that space was asked for at the
        // mount point.
        QCOMPARE(root->totalBytes, quint64(1000001));
        QCOMPARE(root->freeBytes, quint64(400));
        QCOMPARE(root->diskNumber, 0);
        // sysfs counts in 512-byte sectors. 1050624 of them are exactly 513 MiB, hence the
        // alignment text below.
        QCOMPARE(root->partitionOffset, quint64(1050624) * 512);
        QCOMPARE(root->partitionLength, quint64(104857600) * 512);
        QCOMPARE(root->alignmentText, QStringLiteral("1 MiB aligned"));
        QCOMPARE(root->partitionStyle, QStringLiteral("Unknown")); // the table itself cannot be read here
        QCOMPARE(root->diskKind, QStringLiteral("Basic"));
    }

    void stackedAndUnmountedVolumes()
    {
        platform::LinuxVolumes volumes(fixtureSources());
        const QList<VolumeInfo> disk0 = enumerateDiskVolumes(volumes, 0);
        const VolumeInfo* home = byGuid(disk0, "dm-0");
        QVERIFY(home);
        QCOMPARE(home->diskNumber, 0);
        // The mapped device has no place of its own on the disk, so it takes that of sda3. This is
        // where sda2 ends: 1050624 + 104857600 = 105908224.
        QCOMPARE(home->partitionOffset, quint64(105908224) * 512); // where its member partition starts
        const VolumeInfo* member = byGuid(disk0, "sda3");
        QVERIFY(member);
        QVERIFY(member->root.isEmpty());
        QCOMPARE(member->driveTypeText, QStringLiteral("Unknown"));
        // Nothing is mounted from sda3 itself, so there is no path to measure: its size comes from
        // the partition and its free space stays 0.
        QCOMPARE(member->totalBytes, quint64(394209968) * 512);
        QCOMPARE(member->freeBytes, quint64(0));
        QCOMPARE(member->diskKind, QStringLiteral("-"));
    }

    void removableDrive()
    {
        platform::LinuxVolumes volumes(fixtureSources());
        // In spite of the name, a volume on a removable drive is returned too.
        QCOMPARE(firstFixedVolumeRoot(volumes, 1), QStringLiteral("/media/usb stick/"));
        const QList<VolumeInfo> disk1 = enumerateDiskVolumes(volumes, 1);
        QCOMPARE(byGuid(disk1, "sdb1")->driveTypeText, QStringLiteral("Removable"));
        // A path below the mount point is enough; it does not have to be the root of the volume.
        QVERIFY(isVolumeOnDisk(volumes, QStringLiteral("/media/usb stick/photos"), 1));
        QVERIFY(!isVolumeOnDisk(volumes, QStringLiteral("/media/usb stick/"), 0));
        // /home is on dm-0, so the answer has to follow the mapped device down to the disk beneath
        // it.
        QVERIFY(isVolumeOnDisk(volumes, QStringLiteral("/home/user"), 0));
        // Disk 4 has no volume, which gives an empty string.
        QCOMPARE(firstFixedVolumeRoot(volumes, 4), QString());
    }

    void systemDiskGuard_data()
    {
        QTest::addColumn<int>("disk");
        QTest::addColumn<bool>("system");
        QTest::newRow("root, boot and a held partition") << 0 << true;
        QTest::newRow("mounted stick with swap") << 1 << true;
        // No partition of this disk is mounted. Being held by the md array is enough.
        QTest::newRow("md member") << 2 << true;
        QTest::newRow("whole-device mount") << 3 << true;
        QTest::newRow("unused disk") << 4 << false;
        QTest::newRow("btrfs mounted from it") << BtrfsFirstDisk << true;
        QTest::newRow("second btrfs member") << BtrfsSecondDisk << true;
        // Numbers without a disk answer false, unlike an existing disk whose use cannot be
        // determined.
        QTest::newRow("no such disk") << 9 << false;
        QTest::newRow("negative") << -1 << false;
    }
    // "System" is meant broadly here: a mounted stick or a data disk counts as much as the disk
    // with the root file system.
    void systemDiskGuard()
    {
        QFETCH(int, disk);
        QFETCH(bool, system);
        platform::LinuxVolumes volumes(fixtureSources());
        QCOMPARE(DiskSecureErase::isSystemDisk(volumes, disk), system);
    }

    void unreadableMountTableCountsAsInUse()
    {
        auto sources = fixtureSources();
        sources.mountInfo = Tree + "/missing";
        platform::LinuxVolumes volumes(sources);
        // Disk 4 is the unused one and gives false with the normal fixture, so true can only come
        // from the missing table. When in doubt the disk is reported as in use.
        QVERIFY(DiskSecureErase::isSystemDisk(volumes, 4));
    }

    // btrfs mounts carry an anonymous device number; the volume is found
    // through the mount's source and spans both member disks.
    void btrfsVolumeOverTwoDisks()
    {
        platform::LinuxVolumes volumes(fixtureSources());
        for (const int disk : {BtrfsFirstDisk, BtrfsSecondDisk}) {
            const QList<VolumeInfo> list = enumerateDiskVolumes(volumes, disk);
            // Asked from either disk, the file system is one volume with the same device path,
            // that of sdf1, instead of one per member.
            QCOMPARE(list.size(), 1);
            const VolumeInfo& v = list.first();
            QCOMPARE(v.volumeGuidPath, Tree + "/dev/sdf1");
            QCOMPARE(v.root, QStringLiteral("/data/"));
            QCOMPARE(v.fileSystem, QStringLiteral("btrfs"));
            QCOMPARE(v.driveTypeText, QStringLiteral("Fixed"));
            QCOMPARE(v.diskNumber, BtrfsFirstDisk); // the lowest disk it has an extent on
        }
        QVERIFY(isVolumeOnDisk(volumes, QStringLiteral("/data/projects"), BtrfsSecondDisk));
        QCOMPARE(firstFixedVolumeRoot(volumes, BtrfsSecondDisk), QStringLiteral("/data/"));
        // Mount points are reported here as in the mount table, without the trailing slash that
        // volume roots have.
        QCOMPARE(volumes.diskUses(BtrfsSecondDisk)->first().mountPoints, QStringList{"/data"});
    }

    // A mounted file system whose disks cannot be told makes every disk count as in use.
    void mountOnUnknownDevices_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("inUse");
        // The zfs source is a dataset name and not a device path, so it cannot be traced to a
        // disk. The overlay row below has no device path either but does not count, since an
        // overlay is not itself stored on a device.
        QTest::newRow("zfs dataset") << QByteArray("40 27 0:60 / /tank rw - zfs tank/data rw") << true;
        QTest::newRow("device that is gone") << QByteArray("40 27 0:61 / /mnt/old rw - btrfs /dev/sdz1 rw") << true;
        // Several devices can be joined by colons in one source.
        QTest::newRow("bcachefs on devices that are gone")
            << QByteArray("40 27 0:62 / /pool rw - bcachefs /dev/sdx:/dev/sdy rw") << true;
        QTest::newRow("fuse through its character device")
            << QByteArray("40 27 0:63 / /run/app rw - fuse.app /dev/fuse rw") << false;
        QTest::newRow("overlay") << QByteArray("40 27 0:64 / /merged rw - overlay overlay rw") << false;
    }
    void mountOnUnknownDevices()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, inUse);
        QTemporaryDir dir;
        QFile table(dir.filePath("mountinfo"));
        QFile fixture(Tree + "/proc/self/mountinfo");
        QVERIFY(fixture.open(QIODevice::ReadOnly) && table.open(QIODevice::WriteOnly));
        // Adds the line to the complete fixture table, so the usual mounts stay and a changed
        // answer is due to the added one.
        table.write(fixture.readAll() + line + '\n');
        // Closing writes out the buffered data; LinuxVolumes opens the table by name and could
        // otherwise miss the new line.
        table.close();
        auto sources = fixtureSources();
        sources.mountInfo = table.fileName();
        QDir(dir.path()).mkpath("dev");
        QFile fuse(dir.filePath("dev/fuse")); // a node that exists and is no block device
        QVERIFY(fuse.open(QIODevice::WriteOnly));
        sources.devDir = dir.filePath("dev");
        platform::LinuxVolumes volumes(sources);
        // Disk 4 is unused in the fixture, so the result depends on the added mount alone.
        QCOMPARE(DiskSecureErase::isSystemDisk(volumes, 4), inUse);
        // The same ten volumes as in machineList(): an untraceable mount affects the in-use answer
        // but adds no entry.
        QCOMPARE(enumerateVolumes(volumes, -1).size(), 10); // listing is unaffected
    }

    void thisMachinesRootFileSystem()
    {
        // Uses the real /proc and /sys, so only facts that hold on differing machines are checked.
        platform::LinuxBackend machine;
        const auto extents = machine.volumes().extents(QStringLiteral("/"));
        QVERIFY(extents && !extents->isEmpty());
        const QList<VolumeInfo> all = enumerateVolumes(machine.volumes(), -1);
        const auto root = std::find_if(all.cbegin(), all.cend(), [](const VolumeInfo& v) { return v.root == "/"; });
        QVERIFY(root != all.cend());
        QVERIFY(root->totalBytes > 0);
        QVERIFY(!root->fileSystem.isEmpty());
        const int disk = extents->first().diskNumber;
        // In a container, for example, the root may lie on an overlay with no numbered disk. The
        // checks above have already run by then; only the disk comparison is skipped.
        if (disk < 0)
            QSKIP("the root file system is not on a numbered disk here");
        QCOMPARE(root->diskNumber, disk);
        QVERIFY(DiskSecureErase::isSystemDisk(machine.volumes(), disk));
    }

    void swapAndHoldersAreReported()
    {
        platform::LinuxVolumes volumes(fixtureSources());
        const auto uses = volumes.diskUses(1);
        QVERIFY(uses);
        // One entry for the disk itself and one for each of its two partitions, in that order, so
        // index 1 is sdb1 and index 2 the swap partition sdb2.
        QCOMPARE(uses->size(), 3);
        QVERIFY(uses->at(2).swap);
        QCOMPARE(uses->at(1).mountPoints, QStringList{"/media/usb stick"});
        // sdc1 is not mounted; its use shows only through the array that holds it.
        QCOMPARE(volumes.diskUses(2)->at(1).holders, QStringList{"md127"});
    }
};

KESTROVA_TEST_CLASS(LinuxVolumesTest)
#include "test_linuxvolumes.moc"
