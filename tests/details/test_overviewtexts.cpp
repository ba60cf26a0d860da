/*
 * Checks the texts and colours of the disk overview, the tray tooltip and the volume chart. Small
 * VolumeInfo, DiskInfo and settings records go into free functions, and the returned strings,
 * percentages and totals are compared exactly. The chart widget is also painted into an image, and
 * single pixels are compared with the expected colours. Two rules recur: a disk is named by its
 * device file when it has one and by its number otherwise, and figures that cannot be known are
 * shown as N/A or left out.
 */
#include "app/settings/appsettings.h"
#include "disk/displaynames.h"
#include "disk/localizedstrings.h"
#include "mainwindow/overview/overviewtexts.h"
#include "mainwindow/volumepiewidget.h"
#include "support/diskbuilder.h"
#include "support/testregistry.h"

#include <QImage>

using testsupport::DiskBuilder;

namespace {

// Builds a volume already marked valid, since an invalid one gets no card. An empty root stands
// for a volume that is not mounted, and sizes are in bytes. Total comes before free, and swapping
// the two still compiles.
VolumeInfo volume(const QString& root, const QString& label, quint64 total, quint64 free, int disk)
{
    VolumeInfo v;
    v.root = root;
    v.label = label;
    v.totalBytes = total;
    v.freeBytes = free;
    v.diskNumber = disk;
    v.valid = true;
    return v;
}

} // namespace

class OverviewTextsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void volumeCards_data()
    {
        QTest::addColumn<VolumeInfo>("volume");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("format");
        QTest::newRow("root and label") << volume("C:\\", "System", 1000, 250, 0) << "C:\\  System" << 75
                                        << "75% · Disk 0";
        // Disk 1 is listed with its device file: the card names it so.
        QTest::newRow("mount point alone, truncated percentage")
            << volume("/home/", "", 3000, 1001, 1) << "/home" << 66 << "66% · sdb";
        QTest::newRow("mount point and label") << volume("/srv/data/", "Data", 1000, 500, 2) << "/srv/data  Data" << 50
                                               << "50% · Disk 2";
        // Without a total there is nothing to divide by, so the bar stays at 0 and its text says
        // N/A. The letter alone is still enough for a title.
        QTest::newRow("size 0 with a letter") << volume("E:\\", "", 0, 0, 3) << "E:\\" << 0 << "N/A · Disk 3";
        // More free than total would make the used part negative, and in unsigned numbers
        // enormous. It has to come out as 0 percent.
        QTest::newRow("free above total") << volume("F:\\", "", 100, 200, 2) << "F:\\" << 0 << "0% · Disk 2";
        QTest::newRow("not mounted, no label")
            << volume("", "", 500, 100, -1) << "Not mounted" << 80 << "80% · Disk ?";
        QTest::newRow("not mounted, label")
            << volume("", "EFI", 500, 500, 0) << "Not mounted · EFI" << 0 << "0% · Disk 0";
        // Not mounted, nothing reads its free space: unknown, not full.
        QTest::newRow("not mounted, free space unknown")
            << volume("", "EFI", 500, 0, 0) << "Not mounted · EFI" << 0 << "N/A · Disk 0";
    }

    void volumeCards()
    {
        // This local hides the helper function volume() for the rest of the slot.
        QFETCH(VolumeInfo, volume);
        QFETCH(QString, title);
        QFETCH(int, percent);
        QFETCH(QString, format);
        // Disk 0 is listed without a device file, disk 1 with one; the others are not listed.
        const QList<DiskInfo> listed = {DiskBuilder(0).model("ST4000"), DiskBuilder(1).deviceNode("/dev/sdb")};
        const VolumeCardTexts card = volumeCardTexts(volume, listed);
        QCOMPARE(card.title, title);
        QCOMPARE(card.usedPercent, percent);
        QCOMPARE(card.barFormat, format);
    }

    void whichVolumesGetCards()
    {
        QVERIFY(volumeGetsCard(volume("C:\\", "", 0, 0, 0)));
        QVERIFY(volumeGetsCard(volume("", "", 10, 0, 0)));
        // A card needs either a mount point or a size. A volume with neither is skipped, and one
        // that is not valid gets none whatever else it holds.
        QVERIFY(!volumeGetsCard(volume("", "", 0, 0, 0)));
        VolumeInfo invalid = volume("C:\\", "", 10, 0, 0);
        invalid.valid = false;
        QVERIFY(!volumeGetsCard(invalid));
    }

    // A disk as people know it: by its device name on Linux, by its number elsewhere.
    void diskNames_data()
    {
        QTest::addColumn<DiskInfo>("disk");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tag");
        // build() is needed in these rows: the stream operator stores the type it is given, and a
        // DiskBuilder would not match the DiskInfo column. Elsewhere the builder converts by
        // itself, because the target type is known.
        QTest::newRow("SATA disk") << DiskBuilder(0).deviceNode("/dev/sda").model(" ST4000DM004 ").build() << "sda"
                                   << "sda: ST4000DM004" << "sda";
        QTest::newRow("NVMe namespace") << DiskBuilder(2).deviceNode("/dev/nvme0n1").model("Samsung 980").build()
                                        << "nvme0n1" << "nvme0n1: Samsung 980" << "nvme0n1";
        QTest::newRow("no model") << DiskBuilder(5).deviceNode("/dev/sdd").build() << "sdd" << "sdd" << "sdd";
        // Without a device file the three texts take different forms: the name is "Disk 3", the
        // label adds the model, and the tag shortens to "#3".
        QTest::newRow("no device file") << DiskBuilder(3).model("WDC").build() << "Disk 3" << "Disk 3: WDC" << "#3";
    }
    void diskNames()
    {
        QFETCH(DiskInfo, disk);
        QTEST(LocalizedStrings::diskName(disk), "name");
        QTEST(LocalizedStrings::diskLabel(disk), "label");
        QTEST(diskTag(disk), "tag");
    }

    void labelsAndColours()
    {
        QCOMPARE(diskListTitle(DiskBuilder(4)), QStringLiteral("Disk 4"));
        // The list title shows the full device path, unlike the label, which uses only its last
        // part. A model takes the place of the number altogether.
        QCOMPARE(diskListTitle(DiskBuilder(4).deviceNode("/dev/sdc")), QStringLiteral("/dev/sdc"));
        QCOMPARE(diskListTitle(DiskBuilder(4).model("WDC")), QStringLiteral("WDC"));
        QCOMPARE(LocalizedStrings::diskLabel(DiskBuilder(2).model("  Samsung 870  ")), QStringLiteral("Disk 2: Samsung 870"));
        // A model of nothing but spaces counts as none, so no colon is left hanging after the
        // number.
        QCOMPARE(LocalizedStrings::diskLabel(DiskBuilder(2).model("   ")), QStringLiteral("Disk 2"));
        QCOMPARE(severityColour("critical"), QColor(200, 40, 40));
        QCOMPARE(severityColour("warning"), QColor(200, 120, 0));
        // An unlisted severity gives an invalid QColor, which callers can test before they apply
        // it.
        QVERIFY(!severityColour("info").isValid());
    }

    void trayToolTipLines()
    {
        TrayToolTipInput input;
        input.unattendedReady = true;
        input.backgroundMonitorEnabled = true;
        input.adminElevated = true;
        QCOMPARE(trayToolTip(input),
                 QStringLiteral("Kestrova - Disk Health Monitor\nLocal ops: unattended ready · background scan on"));

        // The same input is changed step by step, so flags not set again keep their value. Here
        // unattendedReady is still true, and the line about local operations therefore reports
        // only the scan that is off.
        input.backgroundMonitorEnabled = false;
        input.monitorOnly = true;
        input.adminElevated = false;
        input.showDiskStatus = true;
        QCOMPARE(
            trayToolTip(input).split('\n'),
            QStringList({"Kestrova - Disk Health Monitor", "Background monitor mode", "Local ops: background scan off",
                         "Not running as root (no raw disk access)", "No disks selected for monitoring."}));

        // With unattendedReady false the local line says only that, although the background scan
        // is still off from the step before.
        input.unattendedReady = false;
        input.monitorOnly = false;
        input.adminElevated = true;
        // Four disks are passed but three are listed, and the rest are counted in the "and 1 more"
        // line. The first label is trimmed and cut to 28 characters including its prefix: "sda: "
        // takes 5 and leaves 23 for the model.
        input.shownDisks = {
            DiskBuilder(0).deviceNode("/dev/sda").model("  A model name that is longer than 28 characters ").score(97).temperature(35),
            DiskBuilder(1).deviceNode("/dev/sdb").score(60), DiskBuilder(2).model("C").score(10).temperature(51),
            DiskBuilder(3).model("D")};
        input.remoteEnabled = true;
        // The three snapshots are counted in different ways. Online is 2 of 3; critical disks add
        // up to 2 + 0 + 1 = 3, with the offline host included; and unattended readiness is 1 of 1,
        // since only the first has host information.
        RemoteAgentSnapshot online;
        online.online = true;
        online.hasHostInfo = true;
        online.unattendedReady = true;
        online.criticalDisks = 2;
        RemoteAgentSnapshot onlineOld;
        onlineOld.online = true;
        RemoteAgentSnapshot offline;
        offline.criticalDisks = 1;
        input.remoteSnapshots = {online, onlineOld, offline};
        QCOMPARE(
            trayToolTip(input).split('\n'),
            QStringList({"Kestrova - Disk Health Monitor", "Local ops: unattended not ready",
                         "sda: A model name that is lo — 97% · 35 °C", "sdb — 60% · N/A", "Disk 2: C — 10% · 51 °C",
                         "… and 1 more", "Remote: 2/3 online, 3 critical disk(s)", "Remote unattended ready: 1/1"}));

        // A disk whose health could not be read shows no score.
        input.remoteEnabled = false;
        input.shownDisks = {DiskBuilder(4).model("USB stick").score(-1).level(HealthUnknown).temperature(30)};
        QCOMPARE(trayToolTip(input).split('\n').last(), QStringLiteral("Disk 4: USB stick — N/A · 30 °C"));
        input.remoteEnabled = true;

        // This host is online but has no host information, so the readiness line disappears
        // instead of reading 0/0.
        input.remoteSnapshots = {onlineOld};
        QVERIFY(!trayToolTip(input).contains("Remote unattended"));
        input.remoteEnabled = false;
        QVERIFY(!trayToolTip(input).contains("Remote:"));
    }

    void scheduledTasksWarning()
    {
        AppSettings settings;
        settings.autoSaveReportAfterScheduledSelfTest = true;
        // The option to save after a self-test does not count as scheduled work by itself; either
        // the automatic report or the backup has to be on.
        QVERIFY(!scheduledWorkConfigured(settings));
        settings.autoSaveReportEnabled = true;
        QVERIFY(scheduledWorkConfigured(settings));
        settings.autoSaveReportEnabled = false;
        settings.scheduledBackupEnabled = true;
        QVERIFY(scheduledWorkConfigured(settings));

        // The first argument is unattended readiness and the second the background scan. Each has
        // its own warning when it alone is missing, and a combined text covers both.
        QVERIFY(scheduledTasksWarningText(true, true).isEmpty());
        QCOMPARE(scheduledTasksWarningText(true, false),
                 QStringLiteral(
                     "Background disk scan is disabled. Enable it under Advanced Options for scheduled tasks to run."));
        QCOMPARE(scheduledTasksWarningText(false, true),
                 QStringLiteral("Integration unattended setup is not ready. Scheduled tasks may not run when the main "
                                "window is closed."));
        QCOMPARE(scheduledTasksWarningText(false, false),
                 QStringLiteral("Integration unattended setup is not ready and background disk scan is off. Scheduled "
                                "e-mails, backups, and self-tests may not run."));
    }

    void volumeBytes_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");
        // Sizes keep three significant digits: two decimals below 10, one below 100 and none from
        // there on. Zero follows the same rule and reads 0.00 B.
        QTest::newRow("0") << quint64(0) << "0.00 B";
        QTest::newRow("150 B") << quint64(150) << "150 B";
        QTest::newRow("1536") << quint64(1536) << "1.50 KiB";
        QTest::newRow("15 MiB") << quint64(15) * 1024 * 1024 << "15.0 MiB";
        QTest::newRow("250 GiB") << (quint64(250) << 30) << "250 GiB";
        // 2^50 bytes would be 1 of the next unit, but TiB is the largest used, so the number grows
        // to 1024 instead.
        QTest::newRow("stays in TiB") << (quint64(1) << 50) << "1024 TiB";
    }

    void volumeBytes()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(TolvaneDetail::formatVolumeBytes(bytes), text);
    }

    void donutTotals()
    {
        // Only mounted volumes count. C: uses 600 and D: uses 400, which makes 1000 used, and
        // their free space is 400 + 100 = 500; the unmounted EFI volume adds to neither.
        const auto totals = TolvaneDetail::volumeChartTotals(
            {volume("C:\\", "", 1000, 400, 0), volume("", "EFI", 300, 100, 0), volume("D:\\", "", 500, 100, 0)});
        QCOMPARE(totals.used, quint64(1000));
        QCOMPARE(totals.free, quint64(500));
        // Free space above the total adds 0 to the used sum and must not wrap around.
        QCOMPARE(TolvaneDetail::volumeChartTotals({volume("C:\\", "", 100, 300, 0)}).used, quint64(0));
        QCOMPARE(TolvaneDetail::volumeChartTotals({volume("", "x", 100, 30, 0)}).free, quint64(0));
    }

    // Used is drawn counter-clockwise from three o'clock; the rest of the ring is free.
    void donutColours()
    {
        TolvaneDetail::VolumePieWidget pie;
        pie.resize(240, 240);
        // One part used to three parts free gives a quarter ring, so used covers 0 to 90 degrees.
        // The sample at 45 falls inside it, and those at 135 and 300 lie in the free part.
        pie.usedBytes = 1;
        pie.freeBytes = 3;
        pie.caption = "Used vs Free (all volumes)";
        const QImage image = pie.grab().toImage();
        // The legend has a 24 px band under the ring (drawn at the widget's bottom edge it
        // was cut off): cy = (240 - 24) / 2 = 108, R = 108, ring radius 100, hole radius
        // (324 - 24) / 5 = 60; sample at radius 80.
        const auto at = [&](double degrees) {
            const double rad = qDegreesToRadians(degrees);
            // Image rows grow downwards, so the sine is subtracted to make angles run
            // counter-clockwise. At 45 degrees the offset is 80 x 0.707, cut to 56, which gives
            // the pixel (176, 52).
            return image.pixelColor(120 + int(80 * std::cos(rad)), 108 - int(80 * std::sin(rad)));
        };
        QCOMPARE(at(45), QColor(220, 90, 90));
        QCOMPARE(at(135), QColor(90, 160, 230));
        QCOMPARE(at(300), QColor(90, 160, 230));
        // 18 pixels above the centre is well within the hole's radius of 60, so the window colour
        // has to show through.
        QCOMPARE(image.pixelColor(120, 90), pie.palette().color(QPalette::Window));
        QCOMPARE(image.pixelColor(10, 226), QColor(220, 90, 90)); // the legend's used square is inside

        pie.usedBytes = 0;
        pie.freeBytes = 0;
        const QImage empty = pie.grab().toImage();
        // With both sums at 0 there is no ratio to draw, and the ring is painted wholly in the
        // free colour. The sample sits at three o'clock, where the used part would begin.
        QCOMPARE(empty.pixelColor(120 + 80, 108), QColor(90, 160, 230));
    }
};

KESTROVA_TEST_CLASS(OverviewTextsTest)
#include "test_overviewtexts.moc"
