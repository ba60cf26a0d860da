#include "app/history/historydatabase.h"
#include "disk/diskscanworker.h"
#include "mainwindow/documents/statusdocuments.h"
#include "mainwindow/documents/statussummary.h"
#include "platform/linux/linuxbackend.h"
#include "platform/linux/linuxdrive.h"
#include "platform/linux/sysfsblock.h"
#include "support/testregistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <unistd.h>

using namespace platform;

namespace {

// The serials scripts/qemu-drives.sh gives the drives of its "devices" guest.
const QString UsbSerial = QStringLiteral("KQEMUUSB0001");
const QString DockSerial = QStringLiteral("KQEMUDOCK0001"); // the USB device's; its two disks have none
const QString SasSerial = QStringLiteral("KQEMUSAS0001");
const QString VirtioSerial = QStringLiteral("KQEMUVIRTIO01");
const QString NvmeSerial = QStringLiteral("KQEMUNVME0002");
const QString SsdSerial = QStringLiteral("KQEMUSSD0001");
const QString Emulated512eSerial = QStringLiteral("KQEMU512E0001");
const QString UasLun0Serial = QStringLiteral("FIDUAS-0010"); // the disks' own, behind a UAS device with a serial of its own
const QString UasLun1Serial = QStringLiteral("FIDUAS-0011");

QJsonObject toolJson(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000))
        return {};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QString nodeOf(LinuxBackend& backend, int index)
{
    const auto channel = backend.storage().openDrive(index, DriveAccess::ReadOnly);
    const auto* drive = channel ? dynamic_cast<LinuxDrive*>(&channel->drive()) : nullptr;
    return drive ? drive->deviceNode() : QString();
}

quint64 sysfsNumber(const QString& node, const QString& attribute)
{
    return linuxsys::readAttribute(QStringLiteral("/sys/block/%1/%2").arg(node.mid(5), attribute)).toULongLong();
}

QString resolvedBlockFolder(const QString& node)
{
    return QFileInfo(QStringLiteral("/sys/block/") + node.mid(5)).canonicalFilePath();
}

QStringList sortedKeys(const QList<DiskInfo>& disks)
{
    QStringList keys;
    for (const DiskInfo& d : disks)
        keys << HistoryDatabase::diskKey(d);
    keys.sort();
    return keys;
}

// Every disk of the guest, probed, read and scored by the disk scan.
QList<DiskInfo> scanAndScore(LinuxBackend& backend) { return scanDisks(backend); }

// Inside the "devices" guest, as root or as an unprivileged user.
bool inDevicesGuest(bool asRoot)
{
    return qEnvironmentVariable("KESTROVA_QEMU_CONFIG") == QLatin1String("devices") && (geteuid() == 0) == asRoot;
}

} // namespace

// Runs only inside the "devices" guest of scripts/qemu-drives.sh: a usb-storage
// disk, a USB device with two LUNs (a dual-bay dock), a UAS device whose two LUNs
// report serials of their own, a virtio-blk disk, a SCSI
// disk at 15,000 rpm on virtio-scsi, one NVMe controller with two namespaces (the
// second with 4096-byte sectors), an AHCI SSD and a 512e AHCI disk. Each disk's
// identity, size, sector sizes, bus, media type and health are compared with
// smartctl, nvme-cli and sysfs in the guest.
class QemuGuestDevicesTest : public QObject {
    Q_OBJECT
    LinuxBackend m_backend;
    QList<DiskInfo> m_disks;

    QList<DiskInfo> withSerial(const QString& serial) const
    {
        QList<DiskInfo> found;
        for (const DiskInfo& d : m_disks)
            if (d.serial == serial)
                found << d;
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (inDevicesGuest(true)) // each test skips itself: a skip here would skip later classes
            m_disks = scanAndScore(m_backend);
    }
    void init()
    {
        if (!inDevicesGuest(true))
            QSKIP("runs inside the \"devices\" QEMU guest of scripts/qemu-drives.sh");
    }

    void everyDiskMatchesSysfs()
    {
        QCOMPARE(m_disks.size(), 11);
        for (const DiskInfo& d : m_disks) {
            const QString node = nodeOf(m_backend, d.index);
            QVERIFY(!node.isEmpty());
            QCOMPARE(d.sizeBytes, sysfsNumber(node, "size") * 512);
            QCOMPARE(quint64(d.logicalSectorSize), sysfsNumber(node, "queue/logical_block_size"));
            QCOMPARE(quint64(d.physicalSectorSize), sysfsNumber(node, "queue/physical_block_size"));
            QVERIFY2(!d.serial.isEmpty(), qPrintable(node));
        }
    }

    void ahciDisksMatchSmartctl_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("mediaType");
        QTest::addColumn<uint>("physicalSectorSize");
        QTest::newRow("SSD (rotation rate 1)") << SsdSerial << int(MediaSsd) << 512u;
        QTest::newRow("512e disk") << Emulated512eSerial << int(MediaHdd) << 4096u;
    }
    void ahciDisksMatchSmartctl()
    {
        QFETCH(QString, serial);
        const QList<DiskInfo> found = withSerial(serial);
        QCOMPARE(found.size(), 1);
        const DiskInfo& d = found.first();
        const QJsonObject s = toolJson(QStringLiteral("smartctl"), {"-j", "-a", nodeOf(m_backend, d.index)});
        QVERIFY(!s.isEmpty());
        QCOMPARE(d.busType, int(BusSata));
        QCOMPARE(d.model, s.value("model_name").toString());
        QCOMPARE(d.serial, s.value("serial_number").toString());
        QCOMPARE(d.firmware, s.value("firmware_version").toString());
        QCOMPARE(d.sizeBytes, quint64(s.value("user_capacity").toObject().value("bytes").toDouble()));
        QCOMPARE(int(d.logicalSectorSize), s.value("logical_block_size").toInt());
        QCOMPARE(int(d.physicalSectorSize), s.value("physical_block_size").toInt());
        QTEST(d.physicalSectorSize, "physicalSectorSize");
        QTEST(d.mediaType, "mediaType");
        // smartctl's 0 means "solid state"; a rotating disk without a known speed reads -1 here.
        const int rpm = s.value("rotation_rate").toInt();
        QCOMPARE(d.rotationRpm, rpm);
        QVERIFY(d.smartSupported && d.smartEnabled);
        QCOMPARE(d.predictFailure, !s.value("smart_status").toObject().value("passed").toBool());
        QCOMPARE(d.attributes.size(), s.value("ata_smart_attributes").toObject().value("table").toArray().size());
        QVERIFY(d.healthLevel != HealthUnknown && d.healthScore >= 0);
    }

    // usb-storage without SAT pass-through: the identity is there (serial from
    // the USB device), the health cannot be read.
    void usbDiskMatchesSmartctl()
    {
        const QList<DiskInfo> found = withSerial(UsbSerial);
        QCOMPARE(found.size(), 1);
        const DiskInfo& d = found.first();
        const QJsonObject s = toolJson(QStringLiteral("smartctl"), {"-j", "-i", "-d", "scsi", nodeOf(m_backend, d.index)});
        QVERIFY(!s.isEmpty());
        QCOMPARE(d.busType, int(BusUsb));
        QCOMPARE(d.serial, s.value("serial_number").toString());
        QCOMPARE(d.model, s.value("scsi_product").toString().trimmed());
        QCOMPARE(d.firmware, s.value("scsi_revision").toString().trimmed());
        QCOMPARE(d.sizeBytes, quint64(s.value("user_capacity").toObject().value("bytes").toDouble()));
        QCOMPARE(int(d.logicalSectorSize), s.value("logical_block_size").toInt());
        QVERIFY(!d.location.isEmpty());
        QVERIFY(!hasHealthData(d));
        QCOMPARE(d.healthLevel, int(HealthUnknown));
        QCOMPARE(d.healthScore, -1);
    }

    // Two disks behind one USB device that only the device's serial names: two
    // keys, LUN 0 keeping the serial alone.
    void dualBayDockHasOneKeyPerLun()
    {
        const QList<DiskInfo> found = withSerial(DockSerial);
        QCOMPARE(found.size(), 2);
        for (const DiskInfo& d : found) {
            const QString block = resolvedBlockFolder(nodeOf(m_backend, d.index));
            QCOMPARE(QString::fromLatin1(linuxsys::readAttribute(linuxsys::usbDeviceFolder(block) + "/serial")), DockSerial);
            QVERIFY2(block.contains(QStringLiteral(":%1/block/").arg(d.bridgeLun)), qPrintable(block));
            QCOMPARE(d.busType, int(BusUsb));
            QCOMPARE(d.healthLevel, int(HealthUnknown));
        }
        QCOMPARE(sortedKeys(found), (QStringList{DockSerial, DockSerial + "_lun1"}));
    }

    // Two disks behind one UAS device, each reporting a serial of its own: each
    // keyed by its serial alone, whatever its LUN.
    void uasDockKeysEachDiskBySerial()
    {
        for (const QString& serial : {UasLun0Serial, UasLun1Serial}) {
            const QList<DiskInfo> found = withSerial(serial);
            QCOMPARE(found.size(), 1);
            const DiskInfo& d = found.first();
            const QString block = resolvedBlockFolder(nodeOf(m_backend, d.index));
            QCOMPARE(QString::fromLatin1(linuxsys::readAttribute(linuxsys::usbDeviceFolder(block) + "/serial")),
                     QStringLiteral("KQEMUUAS0001"));
            QVERIFY2(block.contains(QStringLiteral(":%1/block/").arg(serial == UasLun1Serial ? 1 : 0)), qPrintable(block));
            QCOMPARE(d.busType, int(BusUsb));
            QCOMPARE(HistoryDatabase::diskKey(d), serial);
        }
    }

    // A SCSI disk reports its rotation rate in the Block Device Characteristics page.
    void scsiDiskRotationMatchesSmartctl()
    {
        const QList<DiskInfo> found = withSerial(SasSerial);
        QCOMPARE(found.size(), 1);
        const DiskInfo& d = found.first();
        const QJsonObject s = toolJson(QStringLiteral("smartctl"), {"-j", "-i", "-d", "scsi", nodeOf(m_backend, d.index)});
        QVERIFY(!s.isEmpty());
        QCOMPARE(s.value("rotation_rate").toInt(), 15000);
        QCOMPARE(d.rotationRpm, 15000);
        QCOMPARE(d.mediaType, int(MediaHdd));
        QCOMPARE(d.serial, s.value("serial_number").toString());
    }

    void virtioDiskMatchesSysfs()
    {
        const QList<DiskInfo> found = withSerial(VirtioSerial);
        QCOMPARE(found.size(), 1);
        const DiskInfo& d = found.first();
        const QString node = nodeOf(m_backend, d.index);
        QCOMPARE(d.serial, QString::fromLatin1(linuxsys::readAttribute(QStringLiteral("/sys/block/%1/serial").arg(node.mid(5)))));
        QCOMPARE(d.busType, int(BusOther));
        QCOMPARE(d.healthLevel, int(HealthUnknown));
        QCOMPARE(d.healthSummary,
                 QStringLiteral("No health data could be read from this disk (no SMART data, NVMe health log or failure prediction)."));
    }

    // Two namespaces, one controller, one serial: two disks with two keys; the
    // first namespace keeps the key a single-namespace controller has.
    void nvmeNamespacesMatchNvmeCli()
    {
        const QList<DiskInfo> found = withSerial(NvmeSerial);
        QCOMPARE(found.size(), 2);
        QStringList keys;
        for (const DiskInfo& d : found) {
            const QString node = nodeOf(m_backend, d.index);
            const QJsonObject ctrl = toolJson(QStringLiteral("nvme"), {"id-ctrl", node, "-o", "json"});
            const QJsonObject ns = toolJson(QStringLiteral("nvme"), {"id-ns", node, "-o", "json"});
            const QJsonObject log = toolJson(QStringLiteral("nvme"), {"smart-log", node, "-o", "json"});
            QVERIFY(!ctrl.isEmpty() && !ns.isEmpty() && !log.isEmpty());
            QCOMPARE(d.busType, int(BusNvme));
            QCOMPARE(d.mediaType, int(MediaSsd));
            QCOMPARE(d.serial, ctrl.value("sn").toString().trimmed());
            QCOMPARE(d.model, ctrl.value("mn").toString().trimmed());
            QCOMPARE(d.firmware, ctrl.value("fr").toString().trimmed());
            const int format = ns.value("flbas").toInt() & 0xF;
            const int shift = ns.value("lbafs").toArray().at(format).toObject().value("ds").toInt();
            QCOMPARE(d.logicalSectorSize, 1u << shift);
            QCOMPARE(d.sizeBytes, quint64(ns.value("nsze").toDouble()) << shift);
            QVERIFY(d.smartSupported);
            QCOMPARE(d.criticalWarning, log.value("critical_warning").toInt());
            QCOMPARE(d.availableSparePercent, log.value("avail_spare").toInt());
            QVERIFY(d.healthLevel != HealthUnknown);
            keys << HistoryDatabase::diskKey(d);
            if (d.nvmeNamespace == 2)
                QCOMPARE(d.logicalSectorSize, 4096u);
        }
        keys.sort();
        QCOMPARE(keys, (QStringList{NvmeSerial, NvmeSerial + "_ns2"}));
    }
};

// The same guest, the same disks, read by an unprivileged user: the identities
// (and keys) are there, the health of every disk is "Unknown" with the hint that
// root is needed, and the status documents say the lowest health is unknown.
class QemuGuestUnprivilegedTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (!inDevicesGuest(false))
            QSKIP("runs unprivileged inside the \"devices\" QEMU guest of scripts/qemu-drives.sh");
    }

    void everyDiskIsUnknownWithTheHint()
    {
        LinuxBackend backend;
        const QList<DiskInfo> disks = scanAndScore(backend);
        QCOMPARE(disks.size(), 11);
        QStringList serials;
        for (const DiskInfo& d : disks) {
            serials << d.serial;
            QCOMPARE(d.healthLevel, int(HealthUnknown));
            QCOMPARE(d.healthScore, -1);
            QCOMPARE(d.healthSummary,
                     QStringLiteral("No health data could be read: Kestrova needs to run as root to read SMART data."));
        }
        serials.sort();
        QCOMPARE(serials, (QStringList{UasLun0Serial, UasLun1Serial, Emulated512eSerial, DockSerial, DockSerial, NvmeSerial,
                                       NvmeSerial, SasSerial, SsdSerial, UsbSerial, VirtioSerial}));
        QStringList keys = sortedKeys(disks);
        keys.removeDuplicates();
        QCOMPARE(keys.size(), 11);
    }

    // Unread disks are no dead disks: no "0 %" in any status document.
    void statusDocumentsShowNoZeroHealth()
    {
        LinuxBackend backend;
        StatusSnapshot snapshot;
        snapshot.monitoredDisks = scanAndScore(backend);
        snapshot.hostName = QStringLiteral("guest");
        QCOMPARE(computeStatusSummary(snapshot.monitoredDisks, [](const DiskInfo&) { return true; }).lowestHealthPercent, -1);
        const QJsonObject json = QJsonDocument::fromJson(buildStatusJson(snapshot).toUtf8()).object();
        QCOMPARE(json.value("summary").toObject().value("monitoredDisks").toInt(), 11);
        QCOMPARE(json.value("summary").toObject().value("lowestHealthPercent").toInt(0), -1);
        const QString xml = buildStatusXml(snapshot);
        QVERIFY(xml.contains(QStringLiteral("lowestHealthPercent=\"-1\"")));
        QVERIFY(!xml.contains(QStringLiteral("healthScore=\"0\"")));
        const QString html = buildStatusHtml(snapshot);
        QVERIFY(html.contains(QStringLiteral("Lowest health: -")));
        static const QRegularExpression zeroPercent(QStringLiteral("(^|[^0-9])0 ?%"));
        QVERIFY2(!html.contains(zeroPercent), qPrintable(html));
    }
};

KESTROVA_TEST_CLASS(QemuGuestDevicesTest)
KESTROVA_TEST_CLASS(QemuGuestUnprivilegedTest)
#include "test_qemudevices.moc"
