/*
 * Compares what the linux backend reads from emulated SATA and NVMe drives with the JSON of
 * smartctl and nvme-cli, then runs the surface scan, self-test and FARM code on the same kind of
 * drives. Each class enumerates the drives and reads their SMART data once before its tests, and
 * the tests pick a drive from that list by bus type. Without the guest's environment variable the
 * list stays empty and init() skips each test. The job functions take a DiskInfo but no backend,
 * so the second class installs its backend globally first and removes it at the end.
 */
#include "disk/diskprobe.h"
#include "disk/farm/farmlog.h"
#include "disk/jobs/jobenvironment.h"
#include "disk/selftest/smartselftestworker.h"
#include "disk/smartreader.h"
#include "disk/surfacescan/surfacescan.h"
#include "platform/linux/linuxbackend.h"
#include "platform/linux/linuxdrive.h"
#include "support/testregistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>

using namespace platform;

namespace {

// The JSON a drive tool prints for one device.
QJsonObject toolJson(const QString& program, const QStringList& arguments)
{
    // The exit code is ignored on purpose of the result: a tool that cannot start, runs over 60
    // seconds or prints no valid JSON gives an empty object, which callers can test with
    // isEmpty().
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000))
        return {};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// nvme-cli prints 128-bit counters as numbers or, when large, as text.
quint64 counter(const QJsonObject& o, const char* key)
{
    // A double holds whole numbers exactly up to 2^53, so larger counters arrive intact just in
    // the text form. A missing key gives 0, and so does text that does not fit 64 bits.
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString().toULongLong() : quint64(v.toDouble());
}

// Gives the device path to hand to the command-line tools. The result is empty when the drive does
// not open or is not a LinuxDrive.
QString nodeOf(LinuxBackend& backend, int index)
{
    // The channel must stay alive while drive is used, because drive points to an object reached
    // through it.
    const auto channel = backend.storage().openDrive(index, DriveAccess::ReadOnly);
    const auto* drive = channel ? dynamic_cast<LinuxDrive*>(&channel->drive()) : nullptr;
    return drive ? drive->deviceNode() : QString();
}

} // namespace

// Runs only inside the QEMU guest of scripts/qemu-drives.sh: reads the
// emulated SATA and NVMe drives through the linux backend and checks every
// value against smartctl and nvme-cli.
class QemuGuestDrivesTest : public QObject {
    Q_OBJECT
    LinuxBackend m_backend;
    // Filled once in initTestCase(). diskOnBus() returns pointers into this list, so it must not
    // change while a test runs.
    QList<DiskInfo> m_disks;

    // Returns the first drive on the bus, or null, so tests verify the pointer before they use it.
    const DiskInfo* diskOnBus(int bus) const
    {
        for (const DiskInfo& d : m_disks)
            if (d.busType == bus)
                return &d;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Skipped in init(): a skip here would carry over into the next test class.
        if (qEnvironmentVariableIsEmpty("KESTROVA_QEMU_GUEST"))
            return;
        // Enumeration has to come first, since readSmart() works on the DiskInfo entries it
        // produces. The loop takes them by reference so that the values read stay in the list.
        m_disks = enumeratePhysicalDisks(m_backend.storage());
        for (DiskInfo& d : m_disks)
            readSmart(m_backend.storage(), d);
    }
    void init()
    {
        if (qEnvironmentVariableIsEmpty("KESTROVA_QEMU_GUEST"))
            QSKIP("runs inside the QEMU guest of scripts/qemu-drives.sh");
    }

    void sataDriveMatchesSmartctl()
    {
        const DiskInfo* disk = diskOnBus(BusSata);
        QVERIFY(disk);
        const QJsonObject s = toolJson(QStringLiteral("smartctl"), {"-j", "-a", nodeOf(m_backend, disk->index)});
        QVERIFY(!s.isEmpty());
        QCOMPARE(disk->model, s.value("model_name").toString());
        QCOMPARE(disk->serial, s.value("serial_number").toString());
        QCOMPARE(disk->rotationRpm, s.value("rotation_rate").toInt());
        QCOMPARE(disk->mediaType, int(MediaHdd));
        QVERIFY(disk->smartSupported && disk->smartEnabled);
        // smartctl reports a pass and DiskInfo a predicted failure, hence the negation. A missing
        // smart_status counts as not passed.
        QCOMPARE(disk->predictFailure, !s.value("smart_status").toObject().value("passed").toBool());
        const QJsonArray table = s.value("ata_smart_attributes").toObject().value("table").toArray();
        // A size mismatch ends the test here, which keeps at(i) below within both tables. Rows are
        // matched by position, so their order is checked too.
        QCOMPARE(disk->attributes.size(), table.size());
        for (int i = 0; i < table.size(); ++i) {
            const QJsonObject row = table.at(i).toObject();
            const SmartAttribute& a = disk->attributes.at(i);
            QCOMPARE(a.id, row.value("id").toInt());
            QCOMPARE(a.current, row.value("value").toInt());
            QCOMPARE(a.worst, row.value("worst").toInt());
            QCOMPARE(a.threshold, row.value("thresh").toInt());
            // Raw values are 48 bits wide, so the trip through double loses nothing.
            QCOMPARE(a.raw, quint64(row.value("raw").toObject().value("value").toDouble()));
            QCOMPARE(a.type == QLatin1String("Pre-fail"), row.value("flags").toObject().value("prefailure").toBool());
        }
        if (s.contains("temperature"))
            QCOMPARE(disk->temperatureC, s.value("temperature").toObject().value("current").toInt());
        if (s.contains("power_on_time"))
            QCOMPARE(disk->powerOnHours, s.value("power_on_time").toObject().value("hours").toInt());
    }

    void nvmeDriveMatchesNvmeCli()
    {
        const DiskInfo* disk = diskOnBus(BusNvme);
        QVERIFY(disk);
        const QString node = nodeOf(m_backend, disk->index);
        const QJsonObject log = toolJson(QStringLiteral("nvme"), {"smart-log", node, "-o", "json"});
        const QJsonObject id = toolJson(QStringLiteral("nvme"), {"id-ctrl", node, "-o", "json"});
        QVERIFY(!log.isEmpty() && !id.isEmpty());
        QVERIFY(disk->smartSupported);
        QCOMPARE(disk->criticalWarning, log.value("critical_warning").toInt());
        // The log gives kelvin. Results outside 1 to 120 °C are expected as -1: 323 gives 50,
        // while 0 would give -273 and so becomes -1.
        const int kelvin = log.value("temperature").toInt();
        QCOMPARE(disk->temperatureC, kelvin - 273 >= 1 && kelvin - 273 <= 120 ? kelvin - 273 : -1);
        QCOMPARE(disk->availableSparePercent, log.value("avail_spare").toInt());
        QCOMPARE(disk->percentageUsed, log.value("percent_used").toInt());
        const int cycles = int(counter(log, "power_cycles")); // 0 counts as unknown
        QCOMPARE(disk->powerCycles, cycles > 0 ? cycles : -1);
        const int hours = int(counter(log, "power_on_hours"));
        QCOMPARE(disk->powerOnHours, hours > 0 ? hours : -1);
        QCOMPARE(disk->hostReadCommands, counter(log, "host_read_commands"));
        QCOMPARE(disk->unsafeShutdowns, counter(log, "unsafe_shutdowns"));
        QCOMPARE(disk->mediaErrors, counter(log, "media_errors"));
        const int vid = id.value("vid").toInt();
        const int ieee = id.value("ieee").toInt();
        // toUpper() covers the whole text, prefix included: 6966 becomes "PCI VID 0X1B36".
        QString vendor = QStringLiteral("PCI VID 0x%1").arg(vid, 4, 16, QLatin1Char('0')).toUpper();
        // The OUI is split into three bytes, highest first: 9528 is 0x002538 and gives " (OUI
        // 00-25-38)". A zero OUI adds nothing.
        if (ieee != 0)
            vendor += QStringLiteral(" (OUI %1-%2-%3)")
                          .arg((ieee >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                          .arg((ieee >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                          .arg(ieee & 0xFF, 2, 16, QLatin1Char('0'))
                          .toUpper();
        QCOMPARE(disk->controllerVendor, vendor);
        const int wctemp = id.value("wctemp").toInt();
        // The threshold is in kelvin as well, with 0 meaning none: 343 gives 70, and 0 gives -1.
        QCOMPARE(disk->temperatureThresholdC, wctemp > 0 ? wctemp - 273 : -1);
    }
};

// Also inside the guest: the disk jobs on the emulated drives. The SATA disk
// fails reads of the sectors in KESTROVA_QEMU_BAD_SECTORS; QEMU runs an ATA
// short self-test at once and refuses the abort (7Fh); its NVMe controller has
// no Device Self-test; neither drive has a FARM log.
class QemuGuestJobsTest : public QObject {
    Q_OBJECT
    std::shared_ptr<LinuxBackend> m_backend;
    QList<DiskInfo> m_disks;

    // Returns a copy. With no drive on the bus it is a default DiskInfo, so tests check for index
    // >= 0 where the other class checks a pointer.
    DiskInfo diskOnBus(int bus) const
    {
        for (const DiskInfo& d : m_disks)
            if (d.busType == bus)
                return d;
        return {};
    }

    // No event loop runs here, so testFinished must have been emitted by the time startTest()
    // returns. No signal, or more than one, yields a default result, which then fails the message
    // comparisons in the tests.
    static SmartSelfTestResult runSelfTest(const DiskInfo& disk, SmartSelfTestMode mode)
    {
        SmartSelfTestWorker worker;
        QSignalSpy finished(&worker, &SmartSelfTestWorker::testFinished);
        worker.startTest(disk, mode);
        return finished.size() == 1 ? finished.first().first().value<SmartSelfTestResult>() : SmartSelfTestResult();
    }

    // Missing JSON levels read as empty objects, so a failed smartctl call counts as 0 entries.
    int selfTestLogCount(const DiskInfo& disk)
    {
        const QJsonObject s = toolJson(QStringLiteral("smartctl"), {"-j", "-l", "selftest", nodeOf(*m_backend, disk.index)});
        return s.value("ata_smart_self_test_log").toObject().value("standard").toObject().value("count").toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("KESTROVA_QEMU_GUEST"))
            return; // each test skips itself (a skip here would skip the classes after this one)
        // The pointer also serves as the flag that init() tests: while it is null, each test is
        // skipped.
        m_backend = std::make_shared<LinuxBackend>();
        platform::installBackend(m_backend);
        m_disks = enumeratePhysicalDisks(m_backend->storage());
        for (DiskInfo& d : m_disks)
            readSmart(m_backend->storage(), d);
    }

    void init()
    {
        if (!m_backend)
            QSKIP("runs inside the QEMU guest of scripts/qemu-drives.sh");
    }

    void surfaceScanFindsTheInjectedErrors()
    {
        const DiskInfo disk = diskOnBus(BusSata);
        QVERIFY(disk.index >= 0);
        // The lists are compared element by element, so the variable must name the sectors in the
        // order in which the scan reports them.
        QList<quint64> expected;
        for (const QString& lba : qEnvironmentVariable("KESTROVA_QEMU_BAD_SECTORS").split(',', Qt::SkipEmptyParts))
            expected << lba.toULongLong();
        // With an empty list, a scan that found no errors would pass without proving anything.
        QVERIFY(!expected.isEmpty());
        const BadSectorScanResult r = runSurfaceScan(disk, BadSectorScanDeep, nullptr, {});
        QList<quint64> found;
        // Issues of other kinds are left out of the comparison.
        for (const SectorIssue& issue : r.issues)
            if (issue.kind == QLatin1String("Read Error"))
                found << issue.lba;
        QCOMPARE(found, expected);
        QCOMPARE(r.readErrors, quint64(expected.size()));
        // Unreadable sectors count as checked too, so the total is the whole drive in units of 512
        // bytes.
        QCOMPARE(r.sectorsChecked, disk.sizeBytes / 512);
    }

    void shortSelfTestPassesAndIsLogged()
    {
        const DiskInfo disk = diskOnBus(BusSata);
        // Earlier runs may have left entries in the log, so the test looks at the increase and not
        // at the total.
        const int before = selfTestLogCount(disk);
        const SmartSelfTestResult r = runSelfTest(disk, SmartSelfTestShort);
        QVERIFY(r.started);
        QVERIFY(r.status.passed);
        QCOMPARE(r.message, QStringLiteral("Self-test completed without error."));
        QCOMPARE(selfTestLogCount(disk), before + 1);
    }

    void refusedAbortIsAFailure()
    {
        const SmartSelfTestResult r = runSelfTest(diskOnBus(BusSata), SmartSelfTestAbort);
        QVERIFY(!r.started);
        QCOMPARE(r.message, QStringLiteral("SMART self-test command failed (error 1117)."));
    }

    void nvmeWithoutDeviceSelfTestNeverPasses()
    {
        const DiskInfo disk = diskOnBus(BusNvme);
        QVERIFY(disk.index >= 0);
        const SmartSelfTestResult r = runSelfTest(disk, SmartSelfTestShort);
        QVERIFY(!r.started);
        QCOMPARE(r.message, QStringLiteral("NVMe self-test rejected by driver (status 2)."));
        // Asks for the status directly, without the worker. A status that could not be read must
        // not look like a finished or passed test.
        const SelfTestStatus status = SmartSelfTest::queryStatus(disk);
        QCOMPARE(status.text, QStringLiteral("Failed to read NVMe log page 0x06."));
        QVERIFY(!status.passed && !status.completed);
    }

    void noFarmLog()
    {
        const FarmLog log = readFarmLog(diskOnBus(BusSata));
        QVERIFY(!log.readOk);
        // Two outcomes are accepted: the read of the log header fails, or it returns data without
        // the FARM signature. Any other error text is printed.
        QVERIFY2(log.error == QLatin1String("READ LOG EXT 0xA6 (header) failed.")
                     || log.error == QLatin1String("Not a FARM log (signature mismatch)."),
                 qPrintable(log.error));
    }

    // Runs even when the tests were skipped. It uninstalls the backend because further test
    // classes follow in the same process.
    void cleanupTestCase() { platform::installBackend(nullptr); }
};

KESTROVA_TEST_CLASS(QemuGuestDrivesTest)
KESTROVA_TEST_CLASS(QemuGuestJobsTest)
#include "test_qemuguest.moc"
