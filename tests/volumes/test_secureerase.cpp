#include "disk/control/secureerase.h"
#include "platform/backend.h"
#include "platform/sim/simdrive.h"
#include "support/simdrives.h"
#include "support/testregistry.h"

#include <cerrno>

using testsupport::simDrive;

namespace {

const QByteArray TemporaryPassword = "erase-me";

// Simulated SATA drives with the ATA security feature set in different states.
std::shared_ptr<platform::SimBackend> drives()
{
    return testsupport::simBackend({
        simDrive(R"({"driveNumber": 0, "descriptor": {"busType": "sata"}, "sizeBytes": 1000,
                     "ata": {"identify": {}, "security": {}}})"),
        simDrive(R"({"driveNumber": 1, "descriptor": {"busType": "sata"}, "sizeBytes": 1000,
                     "ata": {"identify": {}, "security": {"frozen": true}}})"),
        simDrive(R"({"driveNumber": 2, "descriptor": {"busType": "sata"}, "sizeBytes": 1000,
                     "ata": {"identify": {}, "security": {}},
                     "layout": {"style": "gpt", "partitions": [{"offset": 1048576, "length": 900}]},
                     "volumes": [{"name": "V", "mountPaths": ["C:\\"], "fileSystem": "NTFS", "totalBytes": 900, "partition": 0}]})"),
        simDrive(R"({"driveNumber": 3, "descriptor": {"busType": "sata"}, "sizeBytes": 1000,
                     "ata": {"identify": {}, "security": {"userPassword": "owner"}}})"),
        simDrive(R"({"driveNumber": 4, "descriptor": {"busType": "sata"}, "sizeBytes": 1000,
                     "ata": {"identify": {}, "security": {"userPassword": "owner", "locked": true}}})"),
        simDrive(R"({"driveNumber": 5, "descriptor": {"busType": "sata"}, "sizeBytes": 1000,
                     "ata": {"identify": {}}})"),
        // Claims enhanced erase in IDENTIFY but aborts it: the erase fails after the password is set.
        simDrive(R"({"driveNumber": 6, "descriptor": {"busType": "sata"}, "sizeBytes": 1000,
                     "ata": {"identify": {"words": {"128": 33}}, "security": {"enhancedErase": false}}})"),
        simDrive(R"({"driveNumber": 7, "descriptor": {"busType": "nvme"}, "sizeBytes": 1000, "nvme": {"identify": {}}})"),
        // Says an enhanced erase takes 30 x 2 minutes.
        simDrive(R"({"driveNumber": 8, "descriptor": {"busType": "sata"}, "sizeBytes": 1000,
                     "ata": {"identify": {"serial": "NEW-1", "model": "Disk Eight", "words": {"90": 30}}, "security": {}}})"),
    });
}

DiskInfo sataDisk(int index, int bus = BusSata)
{
    DiskInfo d;
    d.index = index;
    d.devicePath = QStringLiteral("\\\\.\\PhysicalDrive%1").arg(index);
    d.busType = bus;
    return d;
}

const platform::SimAtaControlState& state(int driveNumber)
{
    auto channel = platform::currentBackend().storage().openDrive(driveNumber, platform::DriveAccess::ReadOnly);
    return static_cast<platform::SimDrive&>(channel->drive()).state().control;
}

} // namespace

class SecureEraseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { platform::installBackend(drives()); }
    void cleanup() { platform::installBackend(nullptr); }

    void eligibility_data()
    {
        QTest::addColumn<DiskInfo>("disk");
        QTest::addColumn<bool>("eligible");
        QTest::addColumn<QString>("reason");
        DiskInfo noPath = sataDisk(2);
        noPath.devicePath.clear();
        QTest::newRow("no device path, even on the system disk") << noPath << false << "Device path is unknown.";
        QTest::newRow("SATA") << sataDisk(0) << true << "Eligible for ATA SECURITY ERASE PREPARE + ERASE UNIT (enhanced).";
        QTest::newRow("unknown bus") << sataDisk(0, BusUnknown) << true
                                     << "Eligible for ATA SECURITY ERASE PREPARE + ERASE UNIT (enhanced).";
        QTest::newRow("system disk") << sataDisk(2) << false << "Refusing to erase a disk that holds the running system or a mounted volume.";
        QTest::newRow("NVMe") << sataDisk(7, BusNvme) << false
                              << "Secure erase covers ATA drives only: NVMe sanitize is not offered (use the vendor "
                                 "tool or nvme-cli's sanitize command).";
        QTest::newRow("USB") << sataDisk(0, BusUsb) << false << "USB bridges often block ATA SECURITY ERASE.";
        QTest::newRow("RAID") << sataDisk(0, BusRaid) << false
                              << "Only direct SATA/ATA drives are supported for hardware secure erase.";
        QTest::newRow("Other") << sataDisk(0, BusOther) << false
                               << "Only direct SATA/ATA drives are supported for hardware secure erase.";
    }
    void eligibility()
    {
        QFETCH(DiskInfo, disk);
        QFETCH(bool, eligible);
        QFETCH(QString, reason);
        const SecureEraseEligibility e = DiskSecureErase::checkEligibility(disk);
        QCOMPARE(e.eligible, eligible);
        QCOMPARE(e.reason, reason);
    }

    void securityBlockLayout()
    {
        const QByteArray block = DiskSecureErase::securityBlock("pw", false, true);
        QCOMPARE(block.size(), 512);
        QCOMPARE(block.left(6).toHex(), QByteArray("02007077" "0000"));
        QCOMPARE(block.mid(2, 32), QByteArray("pw").leftJustified(32, '\0'));
        QCOMPARE(block.count('\0'), 512 - 3);
        QCOMPARE(DiskSecureErase::securityBlock(QByteArray(40, 'x'), true, false).mid(2, 34),
                 QByteArray(32, 'x') + QByteArray(2, '\0')); // 32 bytes at most
        QCOMPARE(DiskSecureErase::securityBlock("", true, false).left(2).toHex(), QByteArray("0100"));
    }

    void enhancedEraseEndToEnd()
    {
        QString error;
        QVERIFY2(DiskSecureErase::enhancedErase(sataDisk(0), TemporaryPassword, &error), qPrintable(error));
        QCOMPARE(state(0).erasesDone, 1);
        QVERIFY(state(0).lastEraseEnhanced);
        QVERIFY(!state(0).securityEnabled); // the drive drops the password after the erase
    }

    void refusalsBeforeAnyCommand_data()
    {
        QTest::addColumn<int>("drive");
        QTest::addColumn<QString>("error");
        QTest::newRow("system disk") << 2 << "Refusing to erase a disk that holds the running system or a mounted volume.";
        QTest::newRow("frozen") << 1
                                << "The drive's security is frozen (usually by the BIOS at start-up). Suspend and resume the "
                                   "computer or reconnect the drive, then try again.";
        QTest::newRow("locked") << 4 << "The drive is locked by a security password; unlock it before erasing.";
        QTest::newRow("no security") << 5 << "The drive does not support the ATA security feature set.";
    }
    void refusalsBeforeAnyCommand()
    {
        QFETCH(int, drive);
        QFETCH(QString, error);
        const platform::SimAtaControlState before = state(drive);
        QString message;
        QVERIFY(!DiskSecureErase::enhancedErase(sataDisk(drive), TemporaryPassword, &message));
        QCOMPARE(message, error);
        QCOMPARE(state(drive).userPassword, before.userPassword);
        QCOMPARE(state(drive).securityEnabled, before.securityEnabled);
        QCOMPARE(state(drive).erasesDone, 0);
    }

    void wrongPasswordIsAFailure()
    {
        auto channel = platform::currentBackend().storage().openDrive(3, platform::DriveAccess::ReadWrite);
        QString error;
        QVERIFY(DiskSecureErase::ataSecurityCommand(*channel, DiskSecureErase::ErasePrepare, 0, 120, &error));
        QVERIFY(!DiskSecureErase::ataSecurityCommand(*channel, DiskSecureErase::EraseUnit, 0, 7200, &error,
                                                     DiskSecureErase::securityBlock("guess", false, true)));
        QCOMPARE(error, QStringLiteral("The drive refused ATA security command 0xf4 (status 0x41, error 0x04)."));
        QCOMPARE(state(3).erasesDone, 0);
        QCOMPARE(state(3).failedPasswordAttempts, 1);
        // The right password after a new PREPARE works.
        QVERIFY(DiskSecureErase::ataSecurityCommand(*channel, DiskSecureErase::ErasePrepare, 0, 120, &error));
        QVERIFY2(DiskSecureErase::ataSecurityCommand(*channel, DiskSecureErase::EraseUnit, 0, 7200, &error,
                                                     DiskSecureErase::securityBlock("owner", false, true)),
                 qPrintable(error));
        QCOMPARE(state(3).erasesDone, 1);
    }

    void eraseUnitWithoutPrepareOrBlockFails()
    {
        auto channel = platform::currentBackend().storage().openDrive(0, platform::DriveAccess::ReadWrite);
        QString error;
        QVERIFY(!DiskSecureErase::ataSecurityCommand(*channel, DiskSecureErase::EraseUnit, 1, 7200, &error));
        QCOMPARE(error, QStringLiteral("ATA security command 0xf4 needs its 512-byte data block."));
        QVERIFY(DiskSecureErase::ataSecurityCommand(*channel, DiskSecureErase::SetPassword, 0, 120, &error,
                                                    DiskSecureErase::securityBlock("pw", false, false)));
        QVERIFY(!DiskSecureErase::ataSecurityCommand(*channel, DiskSecureErase::EraseUnit, 0, 7200, &error,
                                                     DiskSecureErase::securityBlock("pw", false, true)));
        QVERIFY(error.startsWith(QLatin1String("The drive refused ATA security command 0xf4")));
    }

    void requestFailureText()
    {
        auto channel = platform::currentBackend().storage().openDrive(7, platform::DriveAccess::ReadWrite);
        QString error;
        QVERIFY(!DiskSecureErase::ataSecurityCommand(*channel, DiskSecureErase::ErasePrepare, 0, 120, &error));
        // An NVMe drive has no ATA transport: "not supported", shown as its errno.
        QCOMPARE(error, QStringLiteral("ATA security command 0xf3 failed (errno %1).").arg(EOPNOTSUPP));
    }

    void failedEraseTakesTheTemporaryPasswordOff()
    {
        QString error;
        QVERIFY(!DiskSecureErase::enhancedErase(sataDisk(6), TemporaryPassword, &error));
        QCOMPARE(error, QStringLiteral("The drive refused ATA security command 0xf4 (status 0x41, error 0x04)."));
        QVERIFY(!state(6).securityEnabled);
        QVERIFY(state(6).userPassword.isEmpty());
    }

    void eraseUnitTimeout_data()
    {
        QTest::addColumn<int>("word90");
        QTest::addColumn<quint64>("sizeBytes");
        QTest::addColumn<quint32>("seconds");
        QTest::newRow("not reported, small disk") << 0x0000 << quint64(1000) << quint32(7200);
        QTest::newRow("not reported, 20 TB at 20 MB/s and a fifth") << 0x0000 << quint64(20e12) << quint32(1200000);
        QTest::newRow("60 min, margin a fifth") << 0x001E << quint64(1000) << quint32(3600 + 720);
        QTest::newRow("4 min, margin 10 min") << 0x0002 << quint64(1000) << quint32(240 + 600);
        QTest::newRow("bits 14:8 ignored without bit 15") << 0x7F1E << quint64(1000) << quint32(4320);
        QTest::newRow("more than 508 min") << 0x00FF << quint64(1000) << quint32(255 * 120 + 600);
        QTest::newRow("extended format, 255 units") << 0x80FF << quint64(1000) << quint32(30600 + 6120);
        QTest::newRow("extended, more than 65532 min") << 0xFFFF << quint64(1000) << quint32(32767 * 120 + 600);
        QTest::newRow("extended, not reported") << 0x8000 << quint64(1000) << quint32(7200);
    }
    void eraseUnitTimeout()
    {
        QFETCH(int, word90);
        QFETCH(quint64, sizeBytes);
        QFETCH(quint32, seconds);
        QCOMPARE(DiskSecureErase::eraseUnitTimeoutSeconds(quint16(word90), sizeBytes), seconds);
    }

    void eraseUnitTakesItsTimeoutFromWord90()
    {
        DiskInfo disk = sataDisk(8);
        disk.serial = QStringLiteral(" new-1 "); // as confirmed: blanks and letter case do not matter
        QString error;
        QVERIFY2(DiskSecureErase::enhancedErase(disk, TemporaryPassword, &error), qPrintable(error));
        QCOMPARE(state(8).erasesDone, 1);
        QCOMPARE(state(8).lastEraseUnitTimeoutSeconds, quint32(4320));
        QCOMPARE(state(0).lastEraseUnitTimeoutSeconds, quint32(0));
        QVERIFY(DiskSecureErase::enhancedErase(sataDisk(0), TemporaryPassword, &error));
        QCOMPARE(state(0).lastEraseUnitTimeoutSeconds, quint32(7200));
    }

    void anotherDriveUnderTheSameNumberIsRefused_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("model");
        QTest::newRow("other serial") << "OLD-1" << "Disk Eight";
        QTest::newRow("confirmed without serial, drive has one") << "" << "Disk Eight";
        QTest::newRow("no serial either, other model") << "" << "Disk Nine";
    }
    void anotherDriveUnderTheSameNumberIsRefused()
    {
        QFETCH(QString, serial);
        QFETCH(QString, model);
        DiskInfo disk = sataDisk(serial.isEmpty() && model == QLatin1String("Disk Nine") ? 0 : 8);
        disk.serial = serial;
        disk.model = model;
        QString error;
        QVERIFY(!DiskSecureErase::enhancedErase(disk, TemporaryPassword, &error));
        QCOMPARE(error, QStringLiteral("%1 is no longer the disk you confirmed (its serial number differs). Nothing "
                                       "was changed; rescan the disks and try again.")
                            .arg(disk.devicePath));
        QVERIFY(!state(disk.index).securityEnabled); // no SET PASSWORD reached the drive
        QCOMPARE(state(disk.index).erasesDone, 0);
    }

    void passwordLength()
    {
        QString error;
        QVERIFY(!DiskSecureErase::enhancedErase(sataDisk(0), QByteArray(), &error));
        QCOMPARE(error, QStringLiteral("The temporary erase password must be 1 to 32 bytes long."));
        QCOMPARE(state(0).erasesDone, 0);
    }
};

KESTROVA_TEST_CLASS(SecureEraseTest)
#include "test_secureerase.moc"
