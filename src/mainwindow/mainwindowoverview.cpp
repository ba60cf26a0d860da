// The disk list and the status window and message log entry points.
#include "mainwindow/kestrova.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "disk/displaynames.h"
#include "views/disklistitemwidget.h"

#include <QSignalBlocker>

void Kestrova::populateDiskList(const QList<DiskInfo>& list, bool selectFirstRow)
{
    const QSignalBlocker blocker(ui.diskListWidget);
    ui.diskListWidget->clear();
    for (int i = 0; i < list.size(); ++i) {
        const DiskInfo& disk = list.at(i);
        if (!loadDiskPrefs(HistoryDatabase::diskKey(disk)).showInMainWindow)
            continue;
        const QString title = disk.model.isEmpty() ? tr("PhysicalDrive%1").arg(disk.index) : disk.model;
        auto* item = new QListWidgetItem;
        item->setData(Qt::UserRole, i);
        auto* row = new DiskListItemWidget;
        row->setDisk(title, formatBytes(disk.sizeBytes), disk.index, disk.healthScore, disk.temperatureC,
                     disk.healthLevel + 1);
        item->setSizeHint(row->sizeHint());
        ui.diskListWidget->addItem(item);
        ui.diskListWidget->setItemWidget(item, row);
    }
    if (selectFirstRow && ui.diskListWidget->count() > 0)
        ui.diskListWidget->setCurrentRow(0);
    const bool canScan = selectedDiskIndex() >= 0 && !sectorScanRunning;
    ui.btnQuickScan->setEnabled(canScan);
    ui.btnDeepScan->setEnabled(canScan);
}

int Kestrova::selectedDiskIndex() const
{
    const int row = ui.diskListWidget->currentRow();
    if (row < 0 || row >= ui.diskListWidget->count())
        return -1;
    const QListWidgetItem* item = ui.diskListWidget->item(row);
    if (!item)
        return -1;
    const int index = item->data(Qt::UserRole).toInt();
    return index >= 0 && index < disks.size() ? index : -1;
}

int Kestrova::diskListRowOf(int diskIndex) const
{
    for (int row = 0; row < ui.diskListWidget->count(); ++row) {
        if (ui.diskListWidget->item(row)->data(Qt::UserRole).toInt() == diskIndex)
            return row;
    }
    return -1;
}

void Kestrova::onShowStatusWindowTriggered()
{
}

void Kestrova::onShowAlertLogTriggered()
{
}

void Kestrova::refreshRecentAlertsTable()
{
}
