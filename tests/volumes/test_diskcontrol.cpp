/*
 * Tests how hard disks are picked from a list and sent a standby or an acoustic level command. The
 * request blocks are compared byte by byte. The list functions run first with callbacks that
 * record what would be sent, then against simulated drives whose control state is read back
 * afterwards. The simulated backend is installed globally, so it has to be in place before a
 * command is sent and is taken out again after each test.
 */
#include "app/control/acousticsettings.h"
#include "app/settings/appsettings.h"
#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "disk/control/acousticlevel.h"
#include "disk/control/hddeligibility.h"
#include "disk/control/spindown.h"
#include "disk/control/standby.h"
#include "platform/backend.h"
#include "platform/sim/simdrive.h"
#include "support/simdrives.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"

using testsupport::simDrive;

namespace {

// The index is 0 for every disk built here, so the drives are told apart by path. The default path
// matters too: a disk with an empty one is not eligible.
DiskInfo disk(int bus, int media, int rpm, const QString& path = QStringLiteral("\\\\.\\PhysicalDrive0"))
{
    DiskInfo d;
    d.index = 0;
    d.devicePath = path;
    d.busType = bus;
    d.mediaType = media;
    d.rotationRpm = rpm;
    return d;
}

// Reads what a simulated drive has recorded. The cast holds only while a simulated backend is
// installed, and the drive number must be one that opens. The channel is closed on return, so the
// reference relies on the drive itself living on in the backend; a new installBackend() call ends
// its use.
const platform::SimAtaControlState& controlState(int driveNumber)
{
    auto channel = platform::currentBackend().storage().openDrive(driveNumber, platform::DriveAccess::ReadOnly);
    return static_cast<platform::SimDrive&>(channel->drive()).state().control;
}

} // namespace

// Most tests here need no backend; those that do install their own set of drives at the start.
class DiskControlTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Also runs after a failed check, since QtTest calls cleanup() even when a test function
    // returns early, so simulated drives do not leak into the next test.
    void cleanup() { platform::installBackend(nullptr); }

    void hardDiskEligibility_data()
    {
        QTest::addColumn<DiskInfo>("d");
        QTest::addColumn<bool>("skipUsb");
        QTest::addColumn<bool>("eligible");
        QTest::newRow("NVMe") << disk(BusNvme, MediaSsd, 0) << false << false;
        // The bus decides before the media type: a drive on NVMe is refused even if it claims to
        // be a 7200 rpm hard disk.
        QTest::newRow("NVMe claiming HDD") << disk(BusNvme, MediaHdd, 7200) << false << false;
        QTest::newRow("SATA SSD") << disk(BusSata, MediaSsd, 1) << false << false;
        QTest::newRow("SATA HDD") << disk(BusSata, MediaHdd, 7200) << false << true;
        // Once the media type says hard disk, the speed is not used to overrule it. In ATA
        // identify data a rate of 1 means non-rotating, which counts only when the media type is
        // unknown.
        QTest::newRow("HDD reported with rpm 1") << disk(BusSata, MediaHdd, 1) << false << true;
        // The two USB rows differ only in the flag, so USB alone does not rule a disk out.
        QTest::newRow("USB HDD, skip set") << disk(BusUsb, MediaHdd, 5400) << true << false;
        QTest::newRow("USB HDD, skip cleared") << disk(BusUsb, MediaHdd, 5400) << false << true;
        // For unknown media the bus sets the default. On SATA a missing speed (-1 or 0) still
        // passes and only 1 is refused, whereas on RAID a missing speed is refused and a real one
        // such as 7200 is needed.
        QTest::newRow("unknown media, SATA, rpm -1") << disk(BusSata, MediaUnknown, -1) << false << true;
        QTest::newRow("unknown media, SATA, rpm 0") << disk(BusSata, MediaUnknown, 0) << false << true;
        QTest::newRow("unknown media, SATA, rpm 1") << disk(BusSata, MediaUnknown, 1) << false << false;
        QTest::newRow("unknown media, RAID, rpm 0") << disk(BusRaid, MediaUnknown, 0) << false << false;
        QTest::newRow("unknown media, RAID, rpm 7200") << disk(BusRaid, MediaUnknown, 7200) << false << true;
        QTest::newRow("no device path") << disk(BusSata, MediaHdd, 7200, QString()) << false << false;
    }
    void hardDiskEligibility()
    {
        QFETCH(DiskInfo, d);
        QFETCH(bool, skipUsb);
        QFETCH(bool, eligible);
        QCOMPARE(isEligibleHardDisk(d, skipUsb), eligible);
    }

    void standbyRequestBlocks()
    {
        // The first byte, 30h, is the length of the block, 48 bytes. Its last eight bytes hold the
        // registers: E0h appears at offset 45 as the device and at offset 46 as the command.
        const QByteArray passThrough = QByteArray::fromHex(
            "30000100" "00000000" "00000000" "0a000000" "00000000" "00000000" "0000000000000000"
            "0000000000000000" "00000000" "00e0e000");
        QCOMPARE(standbyImmediatePassThroughRequest().toHex(), passThrough.toHex());
        // The other request form is 33 zero bytes except for the same two registers, here at
        // offsets 9 and 10.
        QByteArray driveCommand(33, '\0');
        driveCommand[9] = char(0xE0);
        driveCommand[10] = char(0xE0);
        QCOMPARE(standbyImmediateDriveCommandRequest().toHex(), driveCommand.toHex());
    }

    void summaries()
    {
        QStringList sent;
        SpinDownOptions options;
        options.skipUsbDrives = true;
        // Only the disk given this serial below is hidden; the others have an empty serial and
        // count as shown.
        options.isShownInMainWindow = [](const DiskInfo& d) { return d.serial != QLatin1String("hidden"); };
        // Records the path before deciding, so a failed attempt is listed as well. It writes
        // through the error pointer unchecked, which means spinDownDisks() has to pass a valid
        // one.
        options.standby = [&sent](const QString& path, QString* error) {
            sent << path;
            if (path.endsWith('2')) {
                *error = QStringLiteral("STANDBY IMMEDIATE failed for %1 (error 1).").arg(path);
                return false;
            }
            return true;
        };
        QString summary;
        // Both disks are solid state, so nothing is sent. That case has a text of its own instead
        // of a count of zero.
        QCOMPARE(spinDownDisks({disk(BusNvme, MediaSsd, 0), disk(BusSata, MediaSsd, 1)}, options, &summary), 0);
        QCOMPARE(summary, QStringLiteral("No eligible HDDs for spin-down."));

        DiskInfo hidden = disk(BusSata, MediaHdd, 7200, "\\\\.\\PhysicalDrive3");
        hidden.serial = "hidden";
        const QList<DiskInfo> disks{disk(BusSata, MediaHdd, 7200, "\\\\.\\PhysicalDrive1"),
                                    disk(BusUsb, MediaHdd, 5400, "\\\\.\\PhysicalDrive4"), hidden,
                                    disk(BusSata, MediaUnknown, 0, "\\\\.\\PhysicalDrive2")};
        // Drive 1 succeeds and drive 2 fails. USB drive 4 and hidden drive 3 are skipped and
        // appear in neither count. The return value is the number of successes, and the error
        // texts follow the first line.
        QCOMPARE(spinDownDisks(disks, options, &summary), 1);
        QCOMPARE(summary, QStringLiteral("Spin-down: 1 succeeded, 1 failed.\n"
                                         "STANDBY IMMEDIATE failed for \\\\.\\PhysicalDrive2 (error 1)."));
        QCOMPARE(sent, (QStringList{"\\\\.\\PhysicalDrive1", "\\\\.\\PhysicalDrive2"}));

        options.skipUsbDrives = false;
        sent.clear();
        // Takes drive 1 and USB drive 4. With the skip flag cleared both are sent the command, and
        // without failures the shorter summary is used.
        QCOMPARE(spinDownDisks(disks.mid(0, 2), options, &summary), 2);
        QCOMPARE(summary, QStringLiteral("Spin-down sent to 2 drive(s)."));
    }

    void standbyOnSimulatedDrives()
    {
        // Drive 0 works and drive 1 exists but refuses to open. Number 9, used below, is not in
        // the set at all, which gives a different error code.
        platform::installBackend(testsupport::simBackend({
            simDrive(R"({"driveNumber": 0, "descriptor": {"busType": "sata"}, "sizeBytes": 1000, "ata": {"identify": {}}})"),
            simDrive(R"({"driveNumber": 1, "descriptor": {"busType": "sata"}, "opens": false, "ata": {}})"),
        }));
        QString error;
        QVERIFY(standbyImmediate("\\\\.\\PhysicalDrive0", &error));
        QCOMPARE(controlState(0).standbyCommands, 1);
        QVERIFY(!standbyImmediate("\\\\.\\PhysicalDrive1", &error));
        QCOMPARE(error, QStringLiteral("Unable to open \\\\.\\PhysicalDrive1 (error 5)."));
        QVERIFY(!standbyImmediate("\\\\.\\PhysicalDrive9", &error));
        QCOMPARE(error, QStringLiteral("Unable to open \\\\.\\PhysicalDrive9 (error 2)."));

        QString summary;
        const QList<DiskInfo> disks{disk(BusSata, MediaHdd, 7200, "\\\\.\\PhysicalDrive0"),
                                    disk(BusSata, MediaHdd, 7200, "\\\\.\\PhysicalDrive1")};
        // Default options carry no callbacks, so the command goes through the installed backend.
        // Drive 0 shows it: its counter goes from 1, left by the direct call above, to 2.
        QCOMPARE(spinDownDisks(disks, SpinDownOptions{}, &summary), 1);
        QCOMPARE(summary, QStringLiteral("Spin-down: 1 succeeded, 1 failed.\nUnable to open \\\\.\\PhysicalDrive1 (error 5)."));
        QCOMPARE(controlState(0).standbyCommands, 2);
    }

    void acousticRequestBlock()
    {
        // SET FEATURES (EFh), subcommand 42h, the level in the sector count, device E0h.
        const QByteArray block = QByteArray::fromHex(
            "30000100" "00000000" "00000000" "0a000000" "00000000" "00000000" "0000000000000000"
            "0000000000000000" "42800000" "00e0ef00");
        // 128 is 80h and lands at offset 41, the sector count.
        QCOMPARE(acousticLevelPassThroughRequest(128).toHex(), block.toHex());
        // Levels out of range are clamped, not cut to their low byte: 300 gives FFh, where
        // wrapping would give 2Ch, and -4 gives 00h instead of FCh.
        QCOMPARE(acousticLevelPassThroughRequest(300).mid(41, 1).toHex(), QByteArray("ff"));
        QCOMPARE(acousticLevelPassThroughRequest(-4).mid(41, 1).toHex(), QByteArray("00"));
    }

    void acousticLevelSkipsWhatIsNoHardDisk()
    {
        QStringList sent;
        AcousticOptions options;
        options.skipUsbDrives = true;
        options.isShownInMainWindow = [](const DiskInfo& d) { return d.serial != QLatin1String("hidden"); };
        // Notes path and level together, so the test sees both which drives were addressed and
        // that the level arrived unchanged.
        options.send = [&sent](const QString& path, int level) {
            sent << QStringLiteral("%1=%2").arg(path).arg(level);
            return !path.endsWith('4'); // that one cannot be opened
        };
        DiskInfo hidden = disk(BusSata, MediaHdd, 7200, "\\\\.\\PhysicalDrive3");
        hidden.serial = "hidden";
        const QList<DiskInfo> disks{disk(BusNvme, MediaSsd, 0, "\\\\.\\PhysicalDrive0"),
                                    disk(BusSata, MediaSsd, 1, "\\\\.\\PhysicalDrive1"),
                                    disk(BusSata, MediaHdd, 7200, "\\\\.\\PhysicalDrive2"),
                                    hidden,
                                    disk(BusSata, MediaUnknown, 0, "\\\\.\\PhysicalDrive4"),
                                    disk(BusUsb, MediaHdd, 5400, "\\\\.\\PhysicalDrive5"),
                                    disk(BusRaid, MediaUnknown, 0, "\\\\.\\PhysicalDrive6")};
        // Of seven disks two are addressed: drive 2, and drive 4, whose unknown media on SATA
        // passes. Drive 4 fails, so the result is 1. The RAID disk drops out for want of a speed,
        // the others as NVMe, SSD, hidden or USB.
        QCOMPARE(applyAcousticLevel(disks, 200, options), 1);
        QCOMPARE(sent, (QStringList{"\\\\.\\PhysicalDrive2=200", "\\\\.\\PhysicalDrive4=200"}));
        options.skipUsbDrives = false;
        sent.clear();
        applyAcousticLevel(disks.mid(5, 1), 254, options);
        QCOMPARE(sent, QStringList{"\\\\.\\PhysicalDrive5=254"});
    }

    void acousticLevelReachesSimulatedDrives()
    {
        // Needed because this test saves a disk preference; it must exist before saveDiskPrefs()
        // and stay until the end.
        const testsupport::TempStore store;
        platform::installBackend(testsupport::simBackend({
            simDrive(R"({"driveNumber": 0, "descriptor": {"busType": "sata"}, "sizeBytes": 1000, "ata": {"identify": {}}})"),
            simDrive(R"({"driveNumber": 1, "descriptor": {"busType": "sata"}, "sizeBytes": 1000, "ata": {"identify": {}}})"),
            simDrive(R"({"driveNumber": 2, "descriptor": {"busType": "sata"}, "opens": false, "ata": {}})"),
        }));
        DiskInfo shown = disk(BusSata, MediaHdd, 7200, "\\\\.\\PhysicalDrive0");
        shown.serial = "A";
        DiskInfo hidden = disk(BusSata, MediaHdd, 7200, "\\\\.\\PhysicalDrive1");
        hidden.serial = "B";
        DiskPrefs prefs;
        prefs.showInMainWindow = false;
        // Saved under the same key that the lookup uses. The two working drives have different
        // serials so that hiding B does not hide A as well.
        saveDiskPrefs(HistoryDatabase::diskKey(hidden), prefs);
        const DiskInfo closed = disk(BusSata, MediaHdd, 7200, "\\\\.\\PhysicalDrive2");
        AppSettings settings;
        // This overload takes the settings instead of callbacks and finds the hidden disk through
        // its saved preferences. Only drive 0 counts: drive 1 is hidden and drive 2 does not open.
        // The level 300 reaches the drive as 255.
        QCOMPARE(applyAcousticLevel({shown, hidden, closed}, 300, settings), 1);
        QCOMPARE(controlState(0).acousticLevel, 255);
        QCOMPARE(controlState(0).acousticCommands, 1);
        QCOMPARE(controlState(1).acousticCommands, 0);
        // Sending to a path directly does not look at preferences. It also proves that drive 1
        // would have accepted the command and was skipped only for being hidden.
        QVERIFY(sendAcousticLevel("\\\\.\\PhysicalDrive1", 128));
        QCOMPARE(controlState(1).acousticLevel, 128);
        QVERIFY(!sendAcousticLevel("\\\\.\\PhysicalDrive2", 128));
    }

    void driveWithoutAtaRefusesStandby()
    {
        platform::installBackend(testsupport::simBackend({simDrive(
            R"({"driveNumber": 0, "descriptor": {"busType": "nvme"}, "sizeBytes": 1000, "nvme": {"identify": {}}})")}));
        QString error;
        QVERIFY(!standbyImmediate("\\\\.\\PhysicalDrive0", &error));
        // This drive opens, so the message must speak of a failed command and not of a failed
        // open. Only the start is compared, which leaves the error code free.
        QVERIFY2(error.startsWith(QLatin1String("STANDBY IMMEDIATE failed for \\\\.\\PhysicalDrive0 (error ")),
                 qPrintable(error));
    }
};

KESTROVA_TEST_CLASS(DiskControlTest)
#include "test_diskcontrol.moc"
