/*
 * Turns disk, volume, remote host and settings data into the titles, colours, tool tip and
 * warnings that the main window displays. The functions keep no state and touch no widgets: the
 * result depends on the arguments and the current translation, so a caller has to ask again after
 * either changes. Volume cards and the tool tip are put together from several parts, with "N/A" or
 * "?" where a value is unknown. The translated texts share the main window's context, so moving
 * one to another context would lose its translation.
 */
#include "mainwindow/overview/overviewtexts.h"

#include "app/settings/appsettings.h"
#include "disk/localizedstrings.h"

#include <QCoreApplication>

namespace {
// The main window's translation context for the texts built here.
class KestrovaText {
    Q_DECLARE_TR_FUNCTIONS(Kestrova)
};
} // namespace

QString diskListTitle(const DiskInfo& disk)
{
    if (!disk.model.isEmpty())
        return disk.model;
    return disk.deviceNode.isEmpty() ? KestrovaText::tr("Disk %1").arg(disk.index) : disk.deviceNode;
}

// A partition with a size but no root still gets a card, titled "Not mounted"; a mounted volume of
// size 0 gets one too.
bool volumeGetsCard(const VolumeInfo& volume)
{
    return volume.valid && !(volume.root.isEmpty() && volume.totalBytes == 0);
}

namespace {

// The name of the disk that holds a volume: the listed disk's, or "Disk %1" when that
// disk is not listed, "Disk ?" when the volume's disk is not known.
QString volumeDiskText(int diskNumber, const QList<DiskInfo>& disks)
{
    // A negative number means the disk is unknown. It is tested first so that it never shows up as
    // "Disk -1".
    if (diskNumber < 0)
        return KestrovaText::tr("Disk ?");
    for (const DiskInfo& disk : disks)
        if (disk.index == diskNumber)
            return LocalizedStrings::diskName(disk);
    return KestrovaText::tr("Disk %1").arg(diskNumber);
}

} // namespace

VolumeCardTexts volumeCardTexts(const VolumeInfo& volume, const QList<DiskInfo>& disks)
{
    // usedPercent keeps its default 0 when the usage is unknown, so the bar is empty and only
    // barFormat tells this apart from an empty volume.
    VolumeCardTexts card;
    // A partition that is not mounted has a size but no file system to ask for its
    // free space: it reads as 0 bytes free, which is not a full volume.
    const bool usageKnown = volume.totalBytes != 0 && !(volume.root.isEmpty() && volume.freeBytes == 0);
    if (usageKnown) {
        // The values are unsigned, so free space at or above the total must give 0 instead of
        // wrapping to a huge number. With a total of 500 and 120 free, 380 are used, and 380 × 100
        // / 500 gives 76 percent.
        const quint64 used = volume.freeBytes < volume.totalBytes ? volume.totalBytes - volume.freeBytes : 0;
        // used × 100 cannot overflow for any real volume (below 2^57 bytes).
        card.usedPercent = int(used * 100 / volume.totalBytes);
    }
    if (!volume.root.isEmpty()) {
        const QString mountPoint = mountPointText(volume.root);
        // Both values go into one arg() call, so a "%1" or "%2" inside a mount point or label
        // stays as it is and is not replaced in a second pass.
        card.title = volume.label.isEmpty() ? mountPoint : QStringLiteral("%1  %2").arg(mountPoint, volume.label);
    } else {
        card.title = volume.label.isEmpty() ? KestrovaText::tr("Not mounted")
                                            : KestrovaText::tr("Not mounted · %1").arg(volume.label);
    }
    const QString diskText = volumeDiskText(volume.diskNumber, disks);
    card.barFormat = usageKnown ? QStringLiteral("%1% · %2").arg(card.usedPercent).arg(diskText)
                                            : KestrovaText::tr("N/A · %1").arg(diskText);
    return card;
}

// The comparison is exact and case-sensitive: "Critical" or an unknown word gives the invalid
// colour.
QColor severityColour(const QString& severity)
{
    if (severity == QLatin1String("critical"))
        return QColor(200, 40, 40);
    if (severity == QLatin1String("warning"))
        return QColor(200, 120, 0);
    return {};
}

// Builds the tool tip line by line, in a fixed order: the title, the state of this machine, then
// the disks and the remote hosts if wanted.
QString trayToolTip(const TrayToolTipInput& input)
{
    QStringList lines{KestrovaText::tr("Kestrova - Disk Health Monitor")};
    if (input.monitorOnly)
        lines << KestrovaText::tr("Background monitor mode");
    // Setup that is not ready comes first and hides the state of the background scan; the other
    // two lines appear only when setup is ready.
    if (!input.unattendedReady)
        lines << KestrovaText::tr("Local ops: unattended not ready");
    else if (input.backgroundMonitorEnabled)
        lines << KestrovaText::tr("Local ops: unattended ready · background scan on");
    else
        lines << KestrovaText::tr("Local ops: background scan off");
    if (!input.adminElevated)
        lines << KestrovaText::tr("Not running as root (no raw disk access)");
    if (input.showDiskStatus) {
        // At most three disks are listed, with names cut to 28 characters, to keep the tool tip
        // short. Five disks give three lines and "… and 2 more"; mid() copes with a shorter list.
        for (const DiskInfo& disk : input.shownDisks.mid(0, 3)) {
            const QString name = LocalizedStrings::diskLabel(disk).left(28);
            // Only a negative temperature means no reading; 0 is shown as 0 °C.
            const QString temperature
                = disk.temperatureC < 0 ? KestrovaText::tr("N/A") : KestrovaText::tr("%1 °C").arg(disk.temperatureC);
            // A disk whose health could not be read has no score to show.
            lines << (disk.healthScore >= 0 ? KestrovaText::tr("%1 — %2% · %3").arg(name).arg(disk.healthScore).arg(temperature)
                                          : KestrovaText::tr("%1 — N/A · %2").arg(name, temperature));
        }
        if (input.shownDisks.size() > 3)
            lines << KestrovaText::tr("… and %1 more").arg(input.shownDisks.size() - 3);
        else if (input.shownDisks.isEmpty())
            lines << KestrovaText::tr("No disks selected for monitoring.");
        // The remote lines belong to the disk status block, so switching that off hides them as
        // well.
        if (input.remoteEnabled && !input.remoteSnapshots.isEmpty()) {
            int online = 0, critical = 0, withHostInfo = 0, ready = 0;
            for (const RemoteAgentSnapshot& snapshot : input.remoteSnapshots) {
                // Critical disks are added up before the online test, so a count kept in an
                // offline snapshot is included. The readiness figures come from online hosts
                // alone.
                critical += snapshot.criticalDisks;
                if (!snapshot.online)
                    continue;
                ++online;
                if (snapshot.hasHostInfo) {
                    ++withHostInfo;
                    ready += snapshot.unattendedReady ? 1 : 0;
                }
            }
            lines << KestrovaText::tr("Remote: %1/%2 online, %3 critical disk(s)")
                         .arg(online)
                         .arg(input.remoteSnapshots.size())
                         .arg(critical);
            // The total here is the online hosts that sent host information, not all of them: with
            // three hosts, two online and one of these reporting ready, the lines read "2/3
            // online" and "1/1".
            if (withHostInfo > 0)
                lines << KestrovaText::tr("Remote unattended ready: %1/%2").arg(ready).arg(withHostInfo);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

bool scheduledWorkConfigured(const AppSettings& settings)
{
    // Saving reports automatically is not enough by itself; it counts only together with the
    // option to do so after a scheduled self-test.
    return settings.scheduledSelfTestEnabled || settings.scheduledStatusReport || settings.scheduledBackupEnabled
        || (settings.autoSaveReportEnabled && settings.autoSaveReportAfterScheduledSelfTest);
}

QString scheduledTasksWarningText(bool unattendedReady, bool monitorEnabled)
{
    // With the all-ready case gone, each test below leaves one meaning: first only the monitor is
    // off, then only the setup is not ready, and at the end both.
    if (unattendedReady && monitorEnabled)
        return {};
    if (unattendedReady)
        return KestrovaText::tr(
            "Background disk scan is disabled. Enable it under Advanced Options for scheduled tasks to run.");
    if (monitorEnabled)
        return KestrovaText::tr(
            "Integration unattended setup is not ready. Scheduled tasks may not run when the main window is closed.");
    return KestrovaText::tr("Integration unattended setup is not ready and background disk scan is off. Scheduled "
                            "e-mails, backups, and self-tests may not run.");
}
