#include "app/control/spindownsettings.h"
#include "app/prefs/diskprefs.h"
#include "app/settings/appsettings.h"
#include "platform/backend.h"
#include "platform/sim/simdrive.h"
#include "support/simdrives.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"


using testsupport::simDrive;

namespace {

DiskInfo hdd(int index, const QString& serial, int bus = BusSata)
{
    DiskInfo d;
    d.index = index;
    d.serial = serial;
    d.devicePath = QStringLiteral("\\\\.\\PhysicalDrive%1").arg(index);
    d.busType = bus;
    d.mediaType = MediaHdd;
    return d;
}

int standbyCount(int driveNumber)
{
    auto channel = platform::currentBackend().storage().openDrive(driveNumber, platform::DriveAccess::ReadOnly);
    return static_cast<platform::SimDrive&>(channel->drive()).state().control.standbyCommands;
}

} // namespace

// Spin-down under the program's settings and per-disk preferences, on simulated drives.
class SpinDownSettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TempStore> m_store;
private Q_SLOTS:
    void init()
    {
        m_store = std::make_unique<testsupport::TempStore>();
        DiskPrefs hidden;
        hidden.showInMainWindow = false;
        saveDiskPrefs(QStringLiteral("HIDDEN"), hidden);
        const char* ataDrive = R"({"driveNumber": %1, "descriptor": {"busType": "sata"}, "sizeBytes": 1000, "ata": {"identify": {}}})";
        QList<platform::SimDriveSpec> drives;
        for (int n = 0; n < 3; ++n)
            drives << simDrive(QString::fromLatin1(ataDrive).arg(n).toLatin1().constData());
        platform::installBackend(testsupport::simBackend(drives));
    }
    void cleanup()
    {
        platform::installBackend(nullptr);
        m_store.reset();
    }

    void hiddenAndUsbDisksFollowTheSettings()
    {
        AppSettings settings;
        settings.spinDownSkipUsbDrives = true;
        const QList<DiskInfo> disks{hdd(0, "SHOWN"), hdd(1, "HIDDEN"), hdd(2, "STICK", BusUsb)};
        QString summary;
        QCOMPARE(spinDownDisks(disks, settings, &summary), 1);
        QCOMPARE(summary, QStringLiteral("Spin-down sent to 1 drive(s)."));
        QCOMPARE(standbyCount(0), 1);
        QCOMPARE(standbyCount(1), 0);
        QCOMPARE(standbyCount(2), 0);

        settings.spinDownSkipUsbDrives = false;
        QCOMPARE(spinDownDisks(disks, settings, &summary), 2);
        QCOMPARE(standbyCount(1), 0);
        QCOMPARE(standbyCount(2), 1);
    }
};

KESTROVA_TEST_CLASS(SpinDownSettingsTest)
#include "test_spindownsettings.moc"
