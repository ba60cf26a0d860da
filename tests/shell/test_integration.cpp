/*
 * Tests how the program meets the desktop and the system: machine id, icons, privilege checks,
 * power requests and Explorer drive icons. System access is replaced through systemPorts() and
 * installBackend(), so a test sets the answers and then reads the recorded requests or the
 * registry file. For drive icons, each disk's health becomes a level per disk number, volumes link
 * those numbers to drive letters, and the letters end up as registry entries that driveIconValue()
 * reads back. ScriptedPorts must exist before code that uses the ports is called.
 */
#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "app/shell/admincheck.h"
#include "app/shell/explorericons.h"
#include "app/shell/integration.h"
#include "platform/backend.h"
#include "shelltestsupport.h"
#include "support/diskbuilder.h"
#include "support/simdrives.h"
#include "support/testregistry.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The registry is represented by an INI file, so the registry path serves as a group path. For
// letter D the full key ends in DriveIcons/D/DefaultIcon/Default, where Default is the name
// QSettings uses for a registry key's unnamed value.
const QString kDriveIcons = QStringLiteral("HKEY_CURRENT_USER/Software/Microsoft/Windows/CurrentVersion/Explorer/DriveIcons/");

// The index is what a volume refers to, and the serial is what disk preferences are stored under,
// so both must match the other test data.
DiskInfo disk(int index, const char* serial, int level)
{
    return testsupport::DiskBuilder(index).serial(QLatin1String(serial)).model(QStringLiteral("Model")).level(level);
}

// Looks up the registry file path at each call and opens it anew, so it follows whichever ports
// are installed. A letter without an entry gives an empty string, which the tests take as "no
// icon".
QString driveIconValue(const QString& letter)
{
    return QSettings(platform::systemPorts().userRegistryFile, QSettings::IniFormat)
        .value(kDriveIcons + letter + QStringLiteral("/DefaultIcon/Default"))
        .toString();
}

} // namespace

class IntegrationTest : public QObject {
    Q_OBJECT

private:
    // Receives the settings that saveDiskPrefs() writes, and keeps them out of the user's own
    // configuration.
    QTemporaryDir m_store;

private Q_SLOTS:
    // Test mode moves the standard data and cache locations to separate test folders, so files
    // written there do not mix with the user's. The settings path and names must be set before the
    // first QSettings object is created.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
        QCoreApplication::setOrganizationName(QStringLiteral("Tolvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Tolvane"));
    }
    // Test mode applies to the whole process, so it is switched off for whatever runs after this
    // class.
    void cleanupTestCase() { QStandardPaths::setTestModeEnabled(false); }

    // The id must be exactly 16 hex digits in upper case, and a second call must return the same
    // one.
    void machineIdIsStableHex()
    {
        const QString id = machineId();
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{16}$")).match(id).hasMatch());
        QCOMPARE(machineId(), id);
    }

    // A file that does not exist and an empty name both give a null icon, so callers can test for
    // isNull() and need not expect a substitute image.
    void assetIcons()
    {
        QVERIFY(!loadAssetIcon(QStringLiteral("app-icon.png")).isNull());
        QVERIFY(loadAssetIcon(QStringLiteral("no-such-icon.png")).isNull());
        QVERIFY(loadAssetIcon(QString()).isNull());
    }

    // The port is swapped between two calls and the answer must change at once. Caching the first
    // result in AdminCheck would break this.
    void adminCheckFollowsThePort()
    {
        shelltest::ScriptedPorts ports;
        platform::systemPorts().privileges = std::make_shared<platform::FixedPrivilegeCheck>(false);
        QVERIFY(!AdminCheck::isRunningAsAdmin());
        platform::systemPorts().privileges = std::make_shared<platform::FixedPrivilegeCheck>(true);
        QVERIFY(AdminCheck::isRunningAsAdmin());
        // How to get SMART data on Linux without running the window as root: the
        // capabilities and device access the program's own checks and commands need
        // (with its own path), or the root service.
        QCOMPARE(AdminCheck::requirementMessage(),
                 "Kestrova reads SMART and NVMe health data with raw disk commands, which Linux allows only to root or to "
                 "a program with the raw-I/O capability. Without them every disk shows its identity and the health "
                 "\"Unknown\".\n\nTo read SMART data without running this window as root, give the program the "
                 "capabilities and your user read access to the disks, then log in again:\n\n"
                 "sudo setcap cap_sys_rawio,cap_sys_admin+ep '" + QCoreApplication::applicationFilePath() + "'\n"
                 "sudo usermod -aG disk $USER\n\ncap_sys_admin is needed for NVMe health data only.\n\n"
                 "Or let the Kestrova systemd service (Configuration → Integration) monitor the disks as root in the "
                 "background. It keeps root's own settings and history; this window shows its status under Remote "
                 "monitoring once WebStatus is enabled in those settings.");
    }

    void rawIoCapability_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("elevated");
        QTest::newRow("none") << QByteArray("Name:\tx\nCapEff:\t0000000000000000\n") << false;
        // CapEff is a hexadecimal bit mask. 0x20000 is bit 17, which Linux assigns to
        // CAP_SYS_RAWIO; the "other caps" row has 0x400, bit 10, and must not count. The full set
        // has bits 0 to 40, which include 17.
        QTest::newRow("raw io only") << QByteArray("CapEff:\t0000000000020000\n") << true;
        QTest::newRow("full set") << QByteArray("CapEff:\t000001ffffffffff\n") << true;
        QTest::newRow("other caps") << QByteArray("CapEff:\t0000000000000400\n") << false;
        // All capabilities are listed here, but on the CapPrm line. Permitted capabilities are not
        // in effect, so only CapEff may decide.
        QTest::newRow("missing line") << QByteArray("CapPrm:\t000001ffffffffff\n") << false;
    }
    void rawIoCapability()
    {
        QFETCH(QByteArray, status);
        QFETCH(bool, elevated);
        QCOMPARE(platform::capEffHasRawIo(status), elevated);
    }

    void powerActions_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("request"); // -1: nothing requested
        QTest::addColumn<QString>("failure");
        // Action 0 and an unknown number both succeed without doing anything; neither is treated
        // as an error.
        QTest::newRow("none") << 0 << -1 << "";
        QTest::newRow("unknown 7") << 7 << -1 << "";
        QTest::newRow("shutdown") << 1 << int(platform::PowerRequest::Shutdown) << "Shutdown request failed.";
        QTest::newRow("restart") << 2 << int(platform::PowerRequest::Restart) << "Restart request failed.";
        // Sleep and hibernate send different requests but share one failure text, so the text
        // alone does not tell which was asked for.
        QTest::newRow("sleep") << 3 << int(platform::PowerRequest::Sleep) << "Sleep/hibernate request failed.";
        QTest::newRow("hibernate") << 4 << int(platform::PowerRequest::Hibernate) << "Sleep/hibernate request failed.";
    }
    void powerActions()
    {
        QFETCH(int, action);
        QFETCH(int, request);
        QFETCH(QString, failure);
        shelltest::ScriptedPorts ports;
        // Being refused the privilege must not stop the action: the call below is still expected
        // to succeed and to send its request.
        ports.power->privilegeGranted = false; // the request goes out all the same
        QString error;
        QVERIFY(performPowerAction(action, &error));
        // Rows without a request end here, because nothing was sent that could be rejected. Not
        // even the privilege may have been asked for.
        if (request < 0) {
            QVERIFY(ports.power->requests.isEmpty());
            QCOMPARE(ports.power->privilegeRequests, 0);
            return;
        }
        QCOMPARE(ports.power->requests, QList<platform::PowerRequest>{platform::PowerRequest(request)});
        // Counted before the second call, which would otherwise blur the result: one action asks
        // for the privilege once.
        QCOMPARE(ports.power->privilegeRequests, 1);
        // The same action is repeated with the port rejecting it, which must turn into a false
        // return and the message for that row.
        ports.power->accept = false;
        QVERIFY(!performPowerAction(action, &error));
        QCOMPARE(error, failure);
    }

    void explorerDriveIcons()
    {
        shelltest::ScriptedPorts ports;
        DiskPrefs hidden;
        hidden.showInMainWindow = false;
        // The preference is found through the serial, so it must be saved under the same text that
        // the third disk is given below.
        saveDiskPrefs(QStringLiteral("HIDDEN"), hidden);
        const QList<DiskInfo> disks = {disk(0, "GOOD", HealthGood), disk(1, "BAD", HealthCritical), disk(2, "HIDDEN", HealthWarning)};
        // The hidden disk is left out altogether, even though its level is a warning. Disk numbers
        // 0 and 1 remain, and only volumes on those can get an icon.
        QCOMPARE(explorerIconLevels(disks), (QHash<int, int>{{0, HealthGood}, {1, HealthCritical}}));

        // Six volumes of which two qualify. The lower-case "d:" must come out as the letter D; the
        // other four each fail for the reason given beside them.
        const QList<DriveIconVolume> volumes = {
            {QStringLiteral("C:\\"), 0, true},
            {QStringLiteral("d:\\"), 1, true},
            {QStringLiteral("E:\\"), 2, true},                  // hidden disk
            {QStringLiteral("\\\\?\\Volume{1234}\\"), 1, true}, // no letter
            {QStringLiteral("F:\\"), 1, false},                 // not valid
            {QStringLiteral("G:\\"), 9, true},                  // unknown disk
        };
        updateExplorerDriveIcons(disks, true, volumes);
        QCOMPARE(writtenDriveIconLetters(), QStringList({"C", "D"}));
        const QString critical = explorerIconFolder() + QStringLiteral("/critical.png");
        QVERIFY(QFileInfo::exists(critical));
        // The entry is the native file path followed by ",0", the index of the icon within that
        // file.
        QCOMPARE(driveIconValue(QStringLiteral("D")), QDir::toNativeSeparators(critical) + QStringLiteral(",0"));
        QVERIFY(driveIconValue(QStringLiteral("C")).endsWith(QStringLiteral("/good.png,0")));
        QVERIFY(driveIconValue(QStringLiteral("E")).isEmpty());

        // Passing false removes the entries written before, for both C and D, although the disks
        // and volumes are the same as in the first call.
        updateExplorerDriveIcons(disks, false, volumes);
        QVERIFY(writtenDriveIconLetters().isEmpty());
        QVERIFY(driveIconValue(QStringLiteral("D")).isEmpty());
        QVERIFY(driveIconValue(QStringLiteral("C")).isEmpty());
    }

    void explorerDriveIconsFromTheMachinesVolumes()
    {
        // Unlike the ports, the backend is installed by a plain call, so the last line of this
        // test has to take it out again.
        shelltest::ScriptedPorts ports;
        // A machine with a drive letter on drive 4.
        platform::installBackend(testsupport::simBackend({testsupport::simDrive(R"({
          "driveNumber": 4, "sizeBytes": "2000398934016",
          "layout": {"style": "mbr", "partitions": [{"offset": 1048576, "length": "2000397795328"}]},
          "volumes": [{"name": "\\\\?\\Volume{9d2e}\\", "mountPaths": ["D:\\"], "label": "Archive",
                       "fileSystem": "NTFS", "totalBytes": "2000397795328", "freeBytes": "300000000000", "partition": 0}]
        })")}));
        // No volumes are passed, so they come from the installed backend. Its volume mounted at D:
        // lies on drive 4, the number of the critical disk, and so D gets the critical icon.
        updateExplorerDriveIcons({disk(4, "FAILING", HealthCritical)}, true);
        QCOMPARE(writtenDriveIconLetters(), QStringList({"D"}));
        QVERIFY(driveIconValue(QStringLiteral("D")).endsWith(QStringLiteral("/critical.png,0")));
        // The feature stays on but the disk list is empty. The icon for D must then go too, or it
        // would keep showing the state of a disk that is no longer listed.
        updateExplorerDriveIcons({}, true);
        QVERIFY(writtenDriveIconLetters().isEmpty());
        QVERIFY(driveIconValue(QStringLiteral("D")).isEmpty());

        // The simulated Linux machine mounts folders (/srv/archive on drive 4): no letter gets an icon.
        platform::installBackend(platform::SimBackend::fromFolder(testsupport::driveFixtureDir()));
        updateExplorerDriveIcons({disk(0, "SYSTEM", HealthGood), disk(4, "FAILING", HealthCritical)}, true);
        QVERIFY(writtenDriveIconLetters().isEmpty());
        platform::installBackend(nullptr);
    }
};

KESTROVA_TEST_CLASS(IntegrationTest)
#include "test_integration.moc"
