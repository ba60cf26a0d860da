// Update, Advanced Options, Hard Disk Control, Hot Keys, Operations and Integration:
// what they show and read back, and "Spin down eligible HDDs now".
#include "app/shell/admincheck.h"
#include "platform/backend.h"
#include "platform/sim/simdrive.h"
#include "platform/system/privilegecheck.h"
#include "settingsfixture.h"
#include "support/simdrives.h"
#include "support/testregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

using namespace settingstest;
using settingskeys::BoolField;

namespace {

// Every field of the six pages away from its default, within the controls' ranges.
AppSettings everyFieldOfTheSixPages()
{
    // A field that equals its default would pass the round trip even if a page dropped it, so a
    // setting added to one of these pages needs a differing value here. The values also have to
    // lie within the controls' limits, or the dialog would clamp them and the comparison would
    // report a difference.
    AppSettings s;
    s.checkUpdatesOnStartup = false;
    s.panicBackupEnabled = true;
    // The blanks around the second path are deliberate: lines of a path list are not trimmed,
    // while the destination fields are.
    s.panicBackupPaths = {"/home/ann/Documents", " /srv/with blanks "};
    s.panicBackupDestination = "/mnt/panic";
    s.ftpEnabled = true;
    s.ftpHost = "ftp.example.test";
    s.scheduledBackupEnabled = true;
    s.scheduledBackupPaths = {"/etc/kestrova", "/home/ann/Pictures"};
    s.scheduledBackupDestination = "/mnt/scheduled";
    s.scheduledBackupHour = 22;
    // 168 hours is the top of the range; the clamping test brings 500 down to this same number.
    s.scheduledBackupMinIntervalHours = 168;
    s.scheduledBackupDayOfWeek = 6;
    s.scheduledBackupOnlyOnProblemDisks = true;
    s.scheduledBackupUploadFtp = true;
    s.archiveAfterCopy = true;
    s.archiveCommand = "zip -r {archive} {dest}";
    s.backupEmailAttachmentEnabled = true;
    s.backupEmailAttachmentMaxMb = 512;
    s.monitorEnabled = false;
    s.intervalMinutes = 45;
    s.ntpSyncOnStartup = true;
    s.ntpServer = "time.example.test";
    s.portableDataFolder = "/media/usb/kestrova";
    s.scheduledSelfTestEnabled = true;
    s.scheduledSelfTestExtended = true;
    // Hour 0 and day 0 have to survive as values in their own right and not be taken for a missing
    // setting.
    s.scheduledSelfTestHour = 0;
    s.scheduledSelfTestDayOfWeek = 0;
    s.usbDrives = false;
    s.raidDrives = false;
    s.showDiskStatusInTooltip = false;
    s.driveHealthIcons = true;
    s.spinDownAfterBackgroundDetection = true;
    s.spinDownSkipUsbDrives = false;
    s.spinDownIdleMinutes = 1440;
    s.acousticEnabled = true;
    // One below the upper limit of 255, so a control that jumps to its maximum would be noticed.
    s.acousticLevel = 254;
    s.hotkeyShowWindowEnabled = true;
    s.hotkeyRefreshEnabled = true;
    s.hotkeyStatusWindowEnabled = true;
    s.hotkeyMessageLogEnabled = true;
    s.statusWindowShowOnStartup = true;
    s.runExternalOnCritical = true;
    s.externalProgramPath = "/usr/local/bin/on-critical";
    // Program arguments keep their outer blanks, unlike the program path above, which is trimmed
    // when read back.
    s.externalProgramArguments = " %MESSAGE% %DISKKEY% ";
    s.criticalPowerAction = 4;
    s.criticalPowerActionConfirm = false;
    s.webStatusEnabled = true;
    s.webStatusPort = 8080;
    s.webStatusLocalhostOnly = false;
    s.webStatusPassword = " pw with blanks ";
    s.remoteEnabled = true;
    s.remoteNotifyTray = false;
    s.remotePollMinutes = 1440;
    // Comment lines are kept as list entries beside the real hosts, so "# office" has to come back
    // too.
    s.remoteHosts = {"# office", "PC1|http://10.1.1.1:7630|k"};
    s.nasSnmpEnabled = true;
    s.nasSnmpHosts = {"NAS|10.1.1.2|public"};
    return s;
}

// Opens the drive anew through the installed backend, so a call after a click sees the current
// counters. The channel ends with this function while the reference lives on, so it relies on the
// drive being held by the backend; don't keep it past cleanup().
const platform::SimAtaControlState& controlState(int driveNumber)
{
    auto channel = platform::currentBackend().storage().openDrive(driveNumber, platform::DriveAccess::ReadOnly);
    // The cast is unchecked: a simulated backend holding this drive number must be installed
    // before the call.
    return static_cast<platform::SimDrive&>(channel->drive()).state().control;
}

// Describes a drive as the dialog gets it. The number goes into the device path too, so driveOf(1,
// ...) yields \\.\PhysicalDrive1 and has to match the "driveNumber" of the simulated drive whose
// counters are checked.
DiskInfo driveOf(int number, int bus, int media, int rpm, const char* serial)
{
    DiskInfo d = testsupport::DiskBuilder(number).serial(QLatin1String(serial));
    d.devicePath = QStringLiteral("\\\\.\\PhysicalDrive%1").arg(number);
    d.busType = bus;
    d.mediaType = media;
    d.rotationRpm = rpm;
    return d;
}

} // namespace

// The tests build a SettingsDialog from given settings and drives, work its controls by object
// name and then look at dialog.settings(), at the message boxes recorded by env->prompter, or at
// the commands the simulated drives counted. The dialog is a local of the test, so it is gone
// before cleanup() takes away the environment and the backend.
class SettingsMorePagesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DialogEnvironment> env;

private Q_SLOTS:
    // QtTest calls this before each test function and data row, so the recorded boxes start empty
    // and counts such as boxes.size() == 1 hold.
    void init() { env = std::make_unique<DialogEnvironment>(); }
    void cleanup()
    {
        // Runs after a failed test as well, so a backend installed by one spin-down test does not
        // reach the next.
        env.reset();
        platform::installBackend(nullptr);
    }

    void everySettingOfTheSixPagesRoundTrips()
    {
        // The settings pass through the store twice: saved and loaded, shown and read by the
        // dialog, then saved and loaded again. Comparing the two loaded copies means that whatever
        // storing itself changes affects both sides alike, and a difference points to the dialog.
        everyFieldOfTheSixPages().save();
        const AppSettings loaded = AppSettings::load();
        // Guards the last comparison: if saving or loading lost the values, both sides would be
        // defaults and match without proving anything.
        QVERIFY(differingKeys(loaded, AppSettings()).size() > 50);
        AppSettings read;
        {
            // The inner scope destroys the dialog before the save, so the settings read from it
            // have to stand on their own.
            SettingsDialog dialog(loaded, {});
            read = dialog.settings();
        }
        read.save();
        // Comparing key lists instead of a bool makes a failure name the settings that got lost.
        QCOMPARE(differingKeys(AppSettings::load(), loaded), QStringList());
    }

    // Values typed into the pages come back the way each control reads them.
    void typedValuesReadBack()
    {
        AppSettings stored;
        stored.criticalPowerAction = 7; // no such action
        stored.monitorEnabled = true;
        stored.intervalMinutes = 5;
        SettingsDialog dialog(stored, {});
        // An unknown stored action is shown as "No action" and therefore reads back as 0, not as
        // the stored 7.
        QCOMPARE(child<QComboBox>(&dialog, "powerActionCombo")->currentText(), QStringLiteral("No action"));

        // Empty lines are dropped but blanks are kept: this text gives "/a" and "  /b c  ". In the
        // next one the line holding a single blank is not empty, so it stays as an entry of its
        // own.
        child<QPlainTextEdit>(&dialog, "panicPathsEdit")->setPlainText("/a\n\n  /b c  \n\n");
        child<QPlainTextEdit>(&dialog, "scheduledPathsEdit")->setPlainText("\n/x\n \n/y");
        child<QLineEdit>(&dialog, "panicDestinationEdit")->setText("  /mnt/p  ");
        child<QLineEdit>(&dialog, "scheduledDestinationEdit")->setText(" /mnt/s ");
        child<QLineEdit>(&dialog, "externalProgramEdit")->setText("  /usr/bin/notify  ");
        child<QLineEdit>(&dialog, "externalArgumentsEdit")->setText("  --quiet  ");
        child<QLineEdit>(&dialog, "ntpServerEdit")->setText(" ntp.test ");
        // The CR LF line ends must leave no CR in the entries, and the empty line between the
        // hosts disappears. The blanks around the PC2 line stay.
        child<QPlainTextEdit>(&dialog, "remoteHostsEdit")->setPlainText("# office\r\nPC|http://h:1|k\r\n\r\n PC2|http://g:2 ");
        child<QPlainTextEdit>(&dialog, "nasHostsEdit")->setPlainText("N|1.2.3.4|public\r\n# c\r\n");

        auto* label = child<QLabel>(&dialog, "detectionIntervalLabel");
        QCOMPARE(label->text(), QStringLiteral("5 min (default)"));
        auto* slider = child<QSlider>(&dialog, "detectionIntervalSlider");
        QCOMPARE(slider->minimum(), 1);
        QCOMPARE(slider->maximum(), 120);
        // One step off the default is enough to show that the label follows the slider and that
        // the "(default)" suffix belongs to 5 alone.
        slider->setValue(6);
        QCOMPARE(label->text(), QStringLiteral("6 min"));
        slider->setValue(33);
        child<QCheckBox>(&dialog, "monitorEnabledCheck")->setChecked(false);
        QVERIFY(!slider->isEnabled());
        QCOMPARE(slider->value(), 33);

        const AppSettings read = dialog.settings();
        QCOMPARE(read.criticalPowerAction, 0);
        QCOMPARE(read.panicBackupPaths, QStringList({"/a", "  /b c  "}));
        QCOMPARE(read.scheduledBackupPaths, QStringList({"/x", " ", "/y"}));
        QCOMPARE(read.panicBackupDestination, QStringLiteral("/mnt/p"));
        QCOMPARE(read.scheduledBackupDestination, QStringLiteral("/mnt/s"));
        QCOMPARE(read.externalProgramPath, QStringLiteral("/usr/bin/notify"));
        QCOMPARE(read.externalProgramArguments, QStringLiteral("  --quiet  "));
        QCOMPARE(read.ntpServer, QStringLiteral("ntp.test"));
        QCOMPARE(read.remoteHosts, QStringList({"# office", "PC|http://h:1|k", " PC2|http://g:2 "}));
        QCOMPARE(read.nasSnmpHosts, QStringList({"N|1.2.3.4|public", "# c"}));
        QVERIFY(!read.monitorEnabled);
        QCOMPARE(read.intervalMinutes, 33); // the greyed-out slider's value still counts
    }

    // The Hot Keys page: each box names its key combination and drives its own setting.
    void hotKeyBoxes_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        // A row gives the object name of the box, its exact caption and the key its setting is
        // stored under.
        QTest::newRow("show window") << "hotkeyShowWindowCheck"
                                     << "Global hotkey: Ctrl+Alt+H to show / hide main window"
                                     << "hotkey/showWindowEnabled";
        QTest::newRow("refresh") << "hotkeyRefreshCheck" << "Global hotkey: Ctrl+Alt+R to refresh disk detection"
                                 << "hotkey/refreshEnabled";
        QTest::newRow("status window") << "hotkeyStatusWindowCheck" << "Global hotkey: Ctrl+Alt+S to open status window"
                                       << "hotkey/statusWindowEnabled";
        QTest::newRow("message log") << "hotkeyMessageLogCheck" << "Global hotkey: Ctrl+Alt+L to open message log"
                                     << "hotkey/messageLogEnabled";
        // No key combination this time: a start-up option that takes the same steps as the hot
        // keys.
        QTest::newRow("status window on start-up") << "statusWindowOnStartupCheck"
                                                   << "Show status window automatically after the first disk scan"
                                                   << "ui/statusWindowShowOnStartup";
    }
    void hotKeyBoxes()
    {
        QFETCH(QString, control);
        QFETCH(QString, caption);
        QFETCH(QString, key);
        SettingsDialog dialog(AppSettings(), {});
        auto* box = child<QCheckBox>(&dialog, qPrintable(control));
        QCOMPARE(box->text(), caption);
        // Looks the setting up by its storage key, so a box wired to another box's setting fails
        // here.
        const BoolField field = fieldOf<BoolField>(key);
        // Two flips show both states whatever the default is. A setting stuck at one value could
        // pass a single flip but not the second.
        for (int flip = 0; flip < 2; ++flip) {
            box->setChecked(!box->isChecked());
            AppSettings read = dialog.settings();
            QCOMPARE(field(read), box->isChecked());
        }
    }

    void storedValuesOutsideTheRangesAreClamped()
    {
        AppSettings stored;
        // The values lie on both sides of the ranges: 80 is raised to 1024 and 0 to 1, while 5000
        // falls to 1440, 300 to 255 and 500 to 168. The control clamps on being filled, and
        // settings() reads the control.
        stored.webStatusPort = 80;
        stored.remotePollMinutes = 5000;
        stored.acousticLevel = 300;
        stored.backupEmailAttachmentMaxMb = 0;
        stored.scheduledBackupMinIntervalHours = 500;
        SettingsDialog dialog(stored, {});
        const AppSettings read = dialog.settings();
        QCOMPARE(read.webStatusPort, 1024);
        QCOMPARE(read.remotePollMinutes, 1440);
        QCOMPARE(read.acousticLevel, 255);
        QCOMPARE(read.backupEmailAttachmentMaxMb, 1);
        QCOMPARE(read.scheduledBackupMinIntervalHours, 168);
    }

    void spinDownNeedsAdministratorRights()
    {
        platform::installBackend(testsupport::simBackend({testsupport::simDrive(
            R"({"driveNumber": 0, "descriptor": {"busType": "sata"}, "sizeBytes": 1000, "ata": {"identify": {}}})")}));
        // A fixed answer keeps the result independent of the account that runs the tests.
        platform::systemPorts().privileges = std::make_shared<platform::FixedPrivilegeCheck>(false);
        // A spinning SATA disk would be eligible, so the refusal can come from the missing rights
        // alone.
        SettingsDialog dialog(AppSettings(), {driveOf(0, BusSata, MediaHdd, 7200, "HDD0")});
        child<QPushButton>(&dialog, "spinDownNowButton")->click();
        QCOMPARE(env->prompter.boxes.size(), 1);
        QCOMPARE(env->prompter.boxes.at(0).icon, QMessageBox::Warning);
        QCOMPARE(env->prompter.boxes.at(0).title, QStringLiteral("Hard Disk Control"));
        QCOMPARE(env->prompter.boxes.at(0).text, AdminCheck::requirementMessage());
        // The refusal has to come before the drive gets a standby command, not after.
        QCOMPARE(controlState(0).standbyCommands, 0);
    }

    // The draft's "Do not spin down USB / removable HDDs" decides, not the stored one.
    void spinDownFollowsTheDraftUsbBox()
    {
        platform::installBackend(testsupport::simBackend({
            testsupport::simDrive(
                R"({"driveNumber": 0, "descriptor": {"busType": "sata"}, "sizeBytes": 1000, "ata": {"identify": {}}})"),
            testsupport::simDrive(
                R"({"driveNumber": 1, "descriptor": {"busType": "usb"}, "sizeBytes": 1000, "ata": {"identify": {}}})"),
        }));
        platform::systemPorts().privileges = std::make_shared<platform::FixedPrivilegeCheck>(true);
        AppSettings stored;
        // Stored and draft values disagree on purpose: had the stored one decided, the first click
        // would report 1 drive instead of 2.
        stored.spinDownSkipUsbDrives = true;
        SettingsDialog dialog(stored, {driveOf(0, BusSata, MediaHdd, 7200, "HDD0"),
                                       driveOf(1, BusUsb, MediaHdd, 5400, "USB1")});
        child<QCheckBox>(&dialog, "spinDownSkipUsbCheck")->setChecked(false);
        child<QPushButton>(&dialog, "spinDownNowButton")->click();
        QCOMPARE(env->prompter.boxTexts(), QStringList({"Spin-down sent to 2 drive(s)."}));
        QCOMPARE(controlState(0).standbyCommands, 1);
        QCOMPARE(controlState(1).standbyCommands, 1);

        // The counters add up over both clicks: the SATA drive goes from 1 to 2, while the skipped
        // USB drive stays at 1.
        child<QCheckBox>(&dialog, "spinDownSkipUsbCheck")->setChecked(true);
        child<QPushButton>(&dialog, "spinDownNowButton")->click();
        QCOMPARE(env->prompter.boxTexts().last(), QStringLiteral("Spin-down sent to 1 drive(s)."));
        QCOMPARE(env->prompter.boxes.last().title, QStringLiteral("Hard Disk Control"));
        QCOMPARE(controlState(0).standbyCommands, 2);
        QCOMPARE(controlState(1).standbyCommands, 1);
    }

    void spinDownWithOnlySolidStateDrives()
    {
        // Rights are granted so that the box speaks of eligibility and not of the administrator.
        // No simulated drives are installed, as none should be reached.
        platform::systemPorts().privileges = std::make_shared<platform::FixedPrivilegeCheck>(true);
        // The second drive sits on SATA like an eligible HDD, so the bus cannot be what rules it
        // out. A rotation rate of 1 is how ATA marks a non-rotating medium, not a speed.
        SettingsDialog dialog(AppSettings(), {driveOf(0, BusNvme, MediaSsd, 0, "NVME0"),
                                              driveOf(1, BusSata, MediaSsd, 1, "SSD1")});
        child<QPushButton>(&dialog, "spinDownNowButton")->click();
        QCOMPARE(env->prompter.boxTexts(), QStringList({"No eligible HDDs for spin-down."}));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output is included below, after
// the full definition.
KESTROVA_TEST_CLASS(SettingsMorePagesTest)
#include "test_settingsmorepages.moc"
