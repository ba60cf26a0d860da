// The selected disk's volumes and their used/free donut, and the Log tab.
#include "mainwindow/kestrova.h"

#include "app/history/historydatabase.h"
#include "disk/displaynames.h"
#include "disk/volumes/volumes.h"
#include "mainwindow/details/monitorlog.h"
#include "mainwindow/volumepiewidget.h"
#include "services/jobs/jobtexts.h"

// Takes a position in the disk list, not a disk number. It empties the table and donut first, then
// fills both from one enumeration of the disk's volumes.
void Kestrova::renderVolumes(int diskIndex)
{
    if (!ui.storageTab->isBuilt())
        return;
    // Clearing comes before the range check, so an invalid index leaves an empty table and a
    // zeroed donut instead of the previous disk's figures.
    ui.volumeInfoTable->setRowCount(0);
    if (volumePieWidget) {
        volumePieWidget->usedBytes = 0;
        volumePieWidget->freeBytes = 0;
        volumePieWidget->caption = tr("Select a physical disk");
        volumePieWidget->update();
    }
    // With two disks listed, -1 and 2 stop here while 0 and 1 go on.
    if (diskIndex < 0 || diskIndex >= disks.size()) {
        ui.storageVolumeLabel->setText(tr("Volume: -"));
        return;
    }
    // The volume functions take the disk's own number, which may differ from its position in the
    // list.
    const int diskNumber = disks.at(diskIndex).index;
    const QString root = firstFixedVolumeRoot(diskNumber);
    const QList<VolumeInfo> volumes = enumerateVolumes(diskNumber);
    // The rows must exist before the loop, as setItem() places items only inside the table's
    // current size.
    ui.volumeInfoTable->setRowCount(int(volumes.size()));
    for (int row = 0; row < volumes.size(); ++row) {
        const VolumeInfo& volume = volumes.at(row);
        // The order of this list is the column order of the table, so a new cell must match the
        // table's headers.
        const QStringList cells = {volume.root.isEmpty() ? tr("(not mounted)") : mountPointText(volume.root),
                                   volume.label.isEmpty() ? QStringLiteral("-") : volume.label,
                                   volume.fileSystem,
                                   displayedVolumeText(volume.driveTypeText),
                                   displayedVolumeText(volume.partitionStyle),
                                   displayedVolumeText(volume.diskKind),
                                   volume.bootIndicator,
                                   displayedVolumeText(volume.alignmentText),
                                   formatBytes(volume.partitionOffset),
                                   formatBytes(volume.partitionLength)};
        for (int column = 0; column < cells.size(); ++column)
            ui.volumeInfoTable->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    ui.volumeInfoTable->resizeColumnsToContents();

    // The root serves only this label; unmounted volumes still get their rows in the table.
    ui.storageVolumeLabel->setText(root.isEmpty() ? tr("Volume: none mounted") : tr("Volume: %1").arg(mountPointText(root)));
    if (volumePieWidget) {
        const TolvaneDetail::VolumeChartTotals totals = TolvaneDetail::volumeChartTotals(volumes);
        // Plain fields, so the donut shows the new totals only once update() has asked for a
        // repaint.
        volumePieWidget->usedBytes = totals.used;
        volumePieWidget->freeBytes = totals.free;
        volumePieWidget->caption = tr("Used vs Free (all volumes)");
        volumePieWidget->update();
    }
}

// The selected disk's alerts and samples, newest first.
void Kestrova::refreshMonitorLog()
{
    if (!ui.logTab->isBuilt())
        return;
    // Emptied before the selection is checked, so that without a selected disk the log is blank.
    ui.logTable->setRowCount(0);
    const int selected = selectedDiskIndex();
    if (selected < 0)
        return;
    const QString key = HistoryDatabase::diskKey(disks.at(selected));
    HistoryDatabase& database = HistoryDatabase::instance();
    // Alerts and samples are read separately and joined here; the loop below keeps the resulting
    // order, entry 0 becoming the top row.
    const QList<MonitorLogEntry> entries = monitorLogEntries(database.loadAlerts(key, 200), database.loadSamples(key, 200));
    ui.logTable->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        const MonitorLogEntry& entry = entries.at(row);
        // Hours run from 00 to 23, so five past nine in the evening reads 21:05:00.
        ui.logTable->setItem(row, 0, new QTableWidgetItem(entry.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
        ui.logTable->setItem(row, 1, new QTableWidgetItem(entry.category));
        ui.logTable->setItem(row, 2, new QTableWidgetItem(entry.details));
    }
    // Done after filling, because the widths are measured from the cells' contents.
    ui.logTable->resizeColumnsToContents();
}
