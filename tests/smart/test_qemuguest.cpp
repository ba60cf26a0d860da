#include "disk/diskprobe.h"
#include "disk/smartreader.h"
#include "platform/linux/linuxbackend.h"
#include "platform/linux/linuxdrive.h"
#include "support/testregistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace platform;

namespace {

// The JSON a drive tool prints for one device.
QJsonObject toolJson(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000))
        return {};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// nvme-cli prints 128-bit counters as numbers or, when large, as text.
quint64 counter(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString().toULongLong() : quint64(v.toDouble());
}

QString nodeOf(LinuxBackend& backend, int index)
{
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
    QList<DiskInfo> m_disks;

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
        QCOMPARE(disk->predictFailure, !s.value("smart_status").toObject().value("passed").toBool());
        const QJsonArray table = s.value("ata_smart_attributes").toObject().value("table").toArray();
        QCOMPARE(disk->attributes.size(), table.size());
        for (int i = 0; i < table.size(); ++i) {
            const QJsonObject row = table.at(i).toObject();
            const SmartAttribute& a = disk->attributes.at(i);
            QCOMPARE(a.id, row.value("id").toInt());
            QCOMPARE(a.current, row.value("value").toInt());
            QCOMPARE(a.worst, row.value("worst").toInt());
            QCOMPARE(a.threshold, row.value("thresh").toInt());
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
        QString vendor = QStringLiteral("PCI VID 0x%1").arg(vid, 4, 16, QLatin1Char('0')).toUpper();
        if (ieee != 0)
            vendor += QStringLiteral(" (OUI %1-%2-%3)")
                          .arg((ieee >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                          .arg((ieee >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                          .arg(ieee & 0xFF, 2, 16, QLatin1Char('0'))
                          .toUpper();
        QCOMPARE(disk->controllerVendor, vendor);
        const int wctemp = id.value("wctemp").toInt();
        QCOMPARE(disk->temperatureThresholdC, wctemp > 0 ? wctemp - 273 : -1);
    }
};

KESTROVA_TEST_CLASS(QemuGuestDrivesTest)
#include "test_qemuguest.moc"
