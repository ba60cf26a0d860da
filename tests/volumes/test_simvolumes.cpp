#include "disk/volumes/partitioninfo.h"
#include "disk/volumes/volumes.h"
#include "platform/sim/simvolumes.h"
#include "support/simdrives.h"
#include "support/testregistry.h"

using testsupport::simDrive;

namespace {

// Disk 0: GPT, a recovery partition without a root, C: (system) and D: of the
// same size as E: on disk 1, so size matching alone would mix them up.
// Disk 1: MBR with an unused entry, E: active, a letter-only volume, and a
// volume whose size matches no partition.
QList<platform::SimDriveSpec> machine()
{
    return {
        simDrive(R"({"driveNumber": 0,
          "layout": {"style": "gpt", "partitions": [
            {"offset": 1048576, "length": 524288000},
            {"offset": 525336576, "length": "107374182400"},
            {"offset": "107899518976", "length": "53687091200"},
            {"offset": "161586610176", "length": "53687091200"}]},
          "volumes": [
            {"name": "\\\\?\\Volume{r}\\", "mountPaths": [], "label": "Recovery", "fileSystem": "NTFS", "partition": 0},
            {"name": "\\\\?\\Volume{c}\\", "mountPaths": ["C:\\", "C:\\mnt\\sys\\"], "label": "OS", "fileSystem": "NTFS",
             "totalBytes": "107374182400", "freeBytes": "4000000000", "partition": 1},
            {"name": "\\\\?\\Volume{d}\\", "mountPaths": ["D:\\"], "label": "Data", "fileSystem": "NTFS",
             "totalBytes": "53687091200", "freeBytes": "1000", "partition": 3},
            {"name": "\\\\?\\Volume{e}\\", "mountPaths": ["e:\\"], "label": "Twin", "fileSystem": "exFAT",
             "totalBytes": "53687091200", "freeBytes": "2000", "partition": 2}]})"),
        simDrive(R"({"driveNumber": 1,
          "layout": {"style": "mbr", "partitions": [
            {"offset": 0, "length": 0},
            {"offset": 32256, "length": 1000000000, "boot": true},
            {"offset": 1000065024, "length": 2000000000}]},
          "volumes": [
            {"name": "\\\\?\\Volume{f}\\", "mountPaths": ["F:\\"], "label": "Old", "fileSystem": "FAT32", "driveType": "removable",
             "totalBytes": 999000000, "freeBytes": 10, "partition": 1},
            {"name": "\\\\?\\Volume{g}\\", "mountPaths": ["G:\\"], "fileSystem": "NTFS",
             "totalBytes": 1500000000, "freeBytes": 10, "partition": 2},
            {"name": "Z", "walk": false, "mountPaths": ["Z:\\"], "fileSystem": "NTFS", "driveType": "remote",
             "totalBytes": 5000, "freeBytes": 1}]})"),
    };
}

const VolumeInfo* byRoot(const QList<VolumeInfo>& list, const QString& root)
{
    for (const VolumeInfo& v : list)
        if (v.root == root)
            return &v;
    return nullptr;
}

} // namespace

class SimVolumesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void alignmentTexts_data()
    {
        QTest::addColumn<quint64>("offset");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole disk") << quint64(0) << "N/A (whole disk)";
        QTest::newRow("1 MiB") << quint64(1048576) << "1 MiB aligned";
        QTest::newRow("63 sectors") << quint64(63 * 512) << "Not aligned (32256 B)";
        QTest::newRow("4096") << quint64(4096) << "4 KiB aligned";
    }
    void alignmentTexts()
    {
        QFETCH(quint64, offset);
        QFETCH(QString, text);
        QCOMPARE(partitionAlignmentText(offset), text);
    }

    void driveTypeNames()
    {
        QCOMPARE(driveTypeName(2), QStringLiteral("Removable"));
        QCOMPARE(driveTypeName(3), QStringLiteral("Fixed"));
        QCOMPARE(driveTypeName(5), QStringLiteral("CD-ROM"));
        QCOMPARE(driveTypeName(6), QStringLiteral("RAMDisk"));
        QCOMPARE(driveTypeName(4), QStringLiteral("Unknown"));
        QCOMPARE(driveTypeName(1), QStringLiteral("Unknown"));
    }

    // Mount points as people write them: the walk's trailing slash goes.
    void mountPointTexts_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("text");
        QTest::newRow("mount point") << "/home/" << "/home";
        QTest::newRow("nested, doubled slash") << "/mnt/data disk//" << "/mnt/data disk";
        QTest::newRow("the root file system") << "/" << "/";
        QTest::newRow("already bare") << "/srv" << "/srv";
        QTest::newRow("drive root") << "C:/" << "C:/";
        QTest::newRow("none") << "" << "";
    }
    void mountPointTexts()
    {
        QFETCH(QString, root);
        QTEST(mountPointText(root), "text");
    }

    void machineListKeepsWalkOrderThenRootOnlyEntries()
    {
        platform::SimVolumes volumes(machine());
        const QList<VolumeInfo> all = enumerateVolumes(volumes, -1);
        QStringList roots;
        for (const VolumeInfo& v : all)
            roots << v.root;
        // C: and E: are found by the walk; the letter pass adds only Z: (e: matches E: in either case).
        QCOMPARE(roots, (QStringList{"", "C:\\", "D:\\", "e:\\", "F:\\", "G:\\", "Z:\\"}));
        for (const VolumeInfo& v : all)
            QVERIFY(v.valid);

        const VolumeInfo& z = all.last();
        QVERIFY(z.volumeGuidPath.isEmpty());
        QCOMPARE(z.diskNumber, -1);
        QCOMPARE(z.diskKind, QStringLiteral("Basic"));
        QCOMPARE(z.driveTypeText, QStringLiteral("Unknown"));
        QVERIFY(z.partitionStyle.isEmpty());
    }

    void volumeWithoutRoot()
    {
        platform::SimVolumes volumes(machine());
        const VolumeInfo v = volumeInfoFromGuidPath(volumes, QStringLiteral("\\\\?\\Volume{r}\\"));
        QVERIFY(v.root.isEmpty());
        QCOMPARE(v.label, QStringLiteral("Recovery"));
        QCOMPARE(v.fileSystem, QStringLiteral("NTFS"));
        QCOMPARE(v.driveTypeText, QStringLiteral("Unknown"));
        QCOMPARE(v.totalBytes, quint64(524288000)); // from the length request
        QCOMPARE(v.freeBytes, quint64(0));
        QCOMPARE(v.diskKind, QStringLiteral("-"));
        QCOMPARE(v.diskNumber, 0);
        QVERIFY(v.partitionStyle.isEmpty());
        QVERIFY(v.alignmentText.isEmpty());
    }

    void equalSizedPartitionsKeepTheirOwnOffsets()
    {
        platform::SimVolumes volumes(machine());
        const QList<VolumeInfo> disk0 = enumerateDiskVolumes(volumes, 0);
        const VolumeInfo* d = byRoot(disk0, QStringLiteral("D:\\"));
        const VolumeInfo* e = byRoot(disk0, QStringLiteral("e:\\"));
        QVERIFY(d && e);
        QCOMPARE(d->partitionOffset, quint64(161586610176));
        QCOMPARE(e->partitionOffset, quint64(107899518976));
        QCOMPARE(d->partitionStyle, QStringLiteral("GPT"));
        QCOMPARE(d->bootIndicator, QStringLiteral("-"));
        QCOMPARE(d->alignmentText, QStringLiteral("1 MiB aligned"));
        QCOMPARE(d->driveTypeText, QStringLiteral("Fixed"));
        QCOMPARE(d->freeBytes, quint64(1000));
    }

    void sizeMatchingWhenTheOffsetIsUnknown()
    {
        platform::SimVolumes volumes(machine());
        PartitionDescription p;
        // Within 1 % of the 1000000000-byte entry; the unused entry of length 0 never matches.
        QVERIFY(readPartitionInfo(volumes, 1, 999000000, std::nullopt, &p));
        QCOMPARE(p.style, QStringLiteral("MBR"));
        QCOMPARE(p.offset, quint64(32256));
        QCOMPARE(p.alignment, QStringLiteral("Not aligned (32256 B)"));
        QCOMPARE(p.bootFlag, QStringLiteral("Yes"));
        // More than 1 % away from every entry.
        QVERIFY(readPartitionInfo(volumes, 1, 1500000000, std::nullopt, &p));
        QCOMPARE(p.alignment, QStringLiteral("N/A"));
        QCOMPARE(p.bootFlag, QStringLiteral("-"));
        // A disk that does not exist cannot be opened: nothing is filled in.
        PartitionDescription untouched;
        QVERIFY(!readPartitionInfo(volumes, 7, 1, std::nullopt, &untouched));
        QVERIFY(untouched.style.isEmpty());
    }

    void mbrBootFlags()
    {
        platform::SimVolumes volumes(machine());
        const QList<VolumeInfo> disk1 = enumerateDiskVolumes(volumes, 1);
        QCOMPARE(byRoot(disk1, QStringLiteral("F:\\"))->bootIndicator, QStringLiteral("Yes"));
        QCOMPARE(byRoot(disk1, QStringLiteral("G:\\"))->bootIndicator, QStringLiteral("No"));
        QCOMPARE(byRoot(disk1, QStringLiteral("G:\\"))->alignmentText, QStringLiteral("Not aligned (1000065024 B)"));
        QVERIFY(!byRoot(disk1, QStringLiteral("Z:\\"))); // on no disk
    }

    void undisclosedLayoutGivesDashes()
    {
        platform::SimVolumes volumes({simDrive(R"({"driveNumber": 3, "opens": false,
            "volumes": [{"name": "V", "mountPaths": ["K:\\"], "fileSystem": "NTFS", "totalBytes": 10,
                         "extents": [{"disk": 3, "offset": 1048576, "length": 10}]}]})")});
        const QList<VolumeInfo> list = enumerateDiskVolumes(volumes, 3);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].partitionStyle, QStringLiteral("Unknown"));
        QCOMPARE(list[0].alignmentText, QStringLiteral("-"));
        QCOMPARE(list[0].bootIndicator, QStringLiteral("-"));
    }

    void diskNumbersBeyondTheRangeAreNeverFound()
    {
        platform::SimVolumes volumes({simDrive(R"({"driveNumber": 0, "volumes": [{"name": "V", "mountPaths": ["Q:\\"],
            "fileSystem": "NTFS", "totalBytes": 10, "extents": [{"disk": 70, "offset": 0, "length": 10}]}]})")});
        QCOMPARE(enumerateVolumes(volumes, -1).first().diskNumber, -1);
        QVERIFY(enumerateDiskVolumes(volumes, 70).isEmpty());
        QVERIFY(!isVolumeOnDisk(volumes, QStringLiteral("Q:\\"), 70));
    }

    void firstFixedVolumeRootChoices()
    {
        platform::SimVolumes volumes(machine());
        QCOMPARE(firstFixedVolumeRoot(volumes, 0), QStringLiteral("C:\\"));
        platform::SimVolumes removableOnly({simDrive(R"({"driveNumber": 2, "layout": {"style": "mbr",
            "partitions": [{"offset": 1048576, "length": 100}]}, "volumes": [{"name": "U", "mountPaths": ["U:\\"],
            "fileSystem": "FAT32", "driveType": "removable", "totalBytes": 100, "partition": 0}]})")});
        QCOMPARE(firstFixedVolumeRoot(removableOnly, 2), QStringLiteral("U:\\"));
        QCOMPARE(firstFixedVolumeRoot(volumes, 5), QString());
    }

    // The demo run's machine is a Linux one: device files for volume names, mount
    // folders for roots, an EFI partition without a mount.
    void simulatedDrivesOfTheDemoRun()
    {
        QString error;
        auto backend = platform::SimBackend::fromFolder(testsupport::driveFixtureDir(), &error);
        QVERIFY2(backend, qPrintable(error));
        const QList<VolumeInfo> all = enumerateVolumes(backend->volumes(), -1);
        QStringList described;
        for (const VolumeInfo& v : all)
            described << QStringLiteral("%1|%2|%3|%4|%5").arg(v.volumeGuidPath, v.root, v.label, v.fileSystem).arg(v.diskNumber);
        QCOMPARE(described, (QStringList{"/dev/sda1||EFI|vfat|0", "/dev/sda2|/||ext4|0", "/dev/sda3|/home/||ext4|0",
                                         "/dev/sdc1|/srv/archive/|archive|ext4|4"}));
        QCOMPARE(all[1].partitionStyle, QStringLiteral("GPT"));
        QCOMPARE(all[3].bootIndicator, QStringLiteral("No"));
        QCOMPARE(all[3].totalBytes, quint64(2000397795328));
        QCOMPARE(backend->volumes().logicalDriveRoots(), (QStringList{"/", "/home/", "/srv/archive/"}));
        QCOMPARE(backend->storage().deviceNode(2), QStringLiteral("/dev/nvme0n1"));
        QCOMPARE(backend->storage().deviceNode(9), QString());
    }

    // A mount folder holds itself with or without the separator and what lies below
    // it; names are compared exactly, and the longest mount path wins.
    void mountFoldersHoldTheirPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("disk");
        QTest::newRow("the archive") << "/srv/archive" << 4;
        QTest::newRow("the archive's root") << "/srv/archive/" << 4;
        QTest::newRow("below the archive") << "/srv/archive/photos/2024" << 4;
        QTest::newRow("a sibling of the archive") << "/srv/archived" << 0;
        QTest::newRow("another case") << "/SRV/archive" << 0;
        QTest::newRow("home") << "/home" << 0;
        QTest::newRow("the root") << "/" << 0;
    }
    void mountFoldersHoldTheirPaths()
    {
        QFETCH(QString, path);
        QFETCH(int, disk);
        auto backend = platform::SimBackend::fromFolder(testsupport::driveFixtureDir());
        QVERIFY(backend);
        QVERIFY(isVolumeOnDisk(backend->volumes(), path, disk));
        QCOMPARE(backend->volumes().driveType(path), platform::drivetype::Fixed);
    }

    void diskUsesNameTheDeviceFiles()
    {
        auto backend = platform::SimBackend::fromFolder(testsupport::driveFixtureDir());
        QVERIFY(backend);
        const auto uses = backend->volumes().diskUses(4);
        QVERIFY(uses);
        QCOMPARE(uses->size(), 2);
        QCOMPARE(uses->at(0).device, QStringLiteral("/dev/sdc"));
        QVERIFY(uses->at(0).mountPoints.isEmpty());
        QCOMPARE(uses->at(1).device, QStringLiteral("/dev/sdc1"));
        QCOMPARE(uses->at(1).mountPoints, QStringList{"/srv/archive/"});
    }

    void volumeOnDiskByLetterInEitherCase()
    {
        platform::SimVolumes volumes(machine());
        QVERIFY(isVolumeOnDisk(volumes, QStringLiteral("c:\\"), 0));
        QVERIFY(isVolumeOnDisk(volumes, QStringLiteral("E:\\"), 0));
        QVERIFY(!isVolumeOnDisk(volumes, QStringLiteral("C:\\"), 1));
        QVERIFY(!isVolumeOnDisk(volumes, QStringLiteral("X:\\"), 0));
    }
};

KESTROVA_TEST_CLASS(SimVolumesTest)
#include "test_simvolumes.moc"
