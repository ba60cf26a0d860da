#include "disk/control/secureerase.h"
#include "platform/backend.h"
#include "platform/sim/simdrive.h"
#include "support/simdrives.h"
#include "support/testregistry.h"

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
        QTest::newRow("system disk") << sataDisk(2) << false << "Refusing to erase the disk that hosts Windows.";
        QTest::newRow("NVMe") << sataDisk(7, BusNvme) << false
                              << "NVMe sanitize is not implemented in this build (use vendor tool or Windows \"clean\" on the volume).";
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
        QTest::newRow("system disk") << 2 << "Refusing to erase the disk that hosts Windows.";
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
        QVERIFY2(error.startsWith(QLatin1String("ATA security command 0xf3 failed (Windows error ")), qPrintable(error));
    }

    void failedEraseTakesTheTemporaryPasswordOff()
    {
        QString error;
        QVERIFY(!DiskSecureErase::enhancedErase(sataDisk(6), TemporaryPassword, &error));
        QCOMPARE(error, QStringLiteral("The drive refused ATA security command 0xf4 (status 0x41, error 0x04)."));
        QVERIFY(!state(6).securityEnabled);
        QVERIFY(state(6).userPassword.isEmpty());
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
