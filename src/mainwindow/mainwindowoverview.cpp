// The left pane's disk and volume lists, the recent-alerts table, the tray tool tip
// and the one-time warning about scheduled work that would not run unattended.
#include "mainwindow/kestrova.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "app/shell/unattended.h"
#include "disk/displaynames.h"
#include "disk/localizedstrings.h"
#include "disk/volumes/volumes.h"
#include "mainwindow/documents/hoststatus.h"
#include "mainwindow/overview/overviewtexts.h"
#include "mainwindow/windowports.h"
#include "views/disklistitemwidget.h"
#include "views/disktraytemperatureicons.h"
#include "views/prompter.h"
#include "views/plaintext.h"

#include <QProgressBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

// Rebuilds the rows from the list. Disks hidden by their preferences are skipped, so a row number
// is not a disk index, and each item keeps the index under Qt::UserRole. Of three disks with the
// second hidden, rows 0 and 1 hold 0 and 2. selectedDiskIndex() looks that index up in disks, so
// the list passed in must have the same order.
void Kestrova::populateDiskList(const QList<DiskInfo>& list, bool selectFirstRow)
{
    // Holds back the list widget's signals until the return, so neither clearing nor choosing row
    // 0 reaches the selection's slots. What depends on the selection has to be refreshed
    // separately.
    const QSignalBlocker blocker(ui.diskListWidget);
    ui.diskListWidget->clear();
    for (int i = 0; i < list.size(); ++i) {
        const DiskInfo& disk = list.at(i);
        if (!loadDiskPrefs(HistoryDatabase::diskKey(disk)).showInMainWindow)
            continue;
        auto* item = new QListWidgetItem;
        item->setData(Qt::UserRole, i);
        auto* row = new DiskListItemWidget;
        row->setDisk(diskListTitle(disk), formatBytes(disk.sizeBytes), LocalizedStrings::diskName(disk), disk.healthScore, disk.temperatureC,
                     disk.healthLevel + 1);
        // The item does not take its size from the widget set on it; without this hint the row
        // would be laid out as an empty text item.
        item->setSizeHint(row->sizeHint());
        ui.diskListWidget->addItem(item);
        // The item must already be in the list for this to work, and the list then owns the row
        // widget.
        ui.diskListWidget->setItemWidget(item, row);
    }
    if (selectFirstRow && ui.diskListWidget->count() > 0)
        ui.diskListWidget->setCurrentRow(0);
    // The scan buttons exist only after the page's form is set up; a page built later sets their
    // state in its own fill step.
    if (ui.sectorScanTab->isBuilt()) {
        const bool canScan = selectedDiskIndex() >= 0 && !sectorScanRunning;
        ui.btnQuickScan->setEnabled(canScan);
        ui.btnDeepScan->setEnabled(canScan);
    }
}

// Turns the current row into a position in disks, or -1 when nothing usable is selected. A result
// of 0 or more can therefore go straight to disks.at().
int Kestrova::selectedDiskIndex() const
{
    const int row = ui.diskListWidget->currentRow();
    if (row < 0 || row >= ui.diskListWidget->count())
        return -1;
    const QListWidgetItem* item = ui.diskListWidget->item(row);
    if (!item)
        return -1;
    const int index = item->data(Qt::UserRole).toInt();
    // The row may have been filled from a longer list: a stored index of 3 with only three disks
    // left gives -1.
    return index >= 0 && index < disks.size() ? index : -1;
}

// The reverse of selectedDiskIndex(). It searches the stored indexes because hidden disks shift
// the rows; a disk without a row gives -1.
int Kestrova::diskListRowOf(int diskIndex) const
{
    for (int row = 0; row < ui.diskListWidget->count(); ++row) {
        if (ui.diskListWidget->item(row)->data(Qt::UserRole).toInt() == diskIndex)
            return row;
    }
    return -1;
}

void Kestrova::populateVolumeList()
{
    ui.volumeListWidget->clear();
    for (const VolumeInfo& volume : enumerateVolumes(-1)) {
        if (!volumeGetsCard(volume))
            continue;
        const VolumeCardTexts texts = volumeCardTexts(volume, disks);
        auto* card = new QWidget;
        auto* layout = new QVBoxLayout(card);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(2);
        auto* title = new QLabel(texts.title, card);
        title->setTextFormat(Qt::PlainText);   // the volume's own label
        title->setStyleSheet(QStringLiteral("font-size: 11px;"));
        auto* bar = new QProgressBar(card);
        bar->setRange(0, 100);
        bar->setValue(texts.usedPercent);
        bar->setFormat(texts.barFormat);
        bar->setFixedHeight(16);
        layout->addWidget(title);
        layout->addWidget(bar);
        auto* item = new QListWidgetItem;
        // This is matched with DiskInfo::index when tinting, not with the disk's position in
        // disks.
        item->setData(Qt::UserRole, volume.diskNumber);
        // Cards are at least 44 pixels high: a hint of 38 becomes 44, while 60 stays 60.
        item->setSizeHint(QSize(card->sizeHint().width(), qMax(44, card->sizeHint().height())));
        ui.volumeListWidget->addItem(item);
        ui.volumeListWidget->setItemWidget(item, card);
    }
    // The new cards carry no tint yet, so the current selection has to be applied again.
    highlightSelectedDiskVolumes();
}

// Goes over every card, not just the matching ones, so that the tint of the previous selection is
// removed as well.
void Kestrova::highlightSelectedDiskVolumes()
{
    const int selected = selectedDiskIndex();
    // Position and disk number can differ: the disk at position 0 may have index 2, and the
    // volumes are matched on the 2.
    const int diskNumber = selected >= 0 ? disks.at(selected).index : -1;
    for (int row = 0; row < ui.volumeListWidget->count(); ++row) {
        QListWidgetItem* item = ui.volumeListWidget->item(row);
        QWidget* card = ui.volumeListWidget->itemWidget(item);
        if (!card)
            continue;
        // Without the first test, having no selection (-1) would tint a volume whose own disk
        // number is -1.
        const bool tinted = diskNumber >= 0 && item->data(Qt::UserRole).toInt() == diskNumber;
        card->setStyleSheet(tinted ? QStringLiteral("background-color: rgba(45, 125, 210, 0.14);border-radius: 4px;")
                                   : QString());
    }
}

// Shows the selected disk's alerts, or those of all disks when none is selected. Calls before the
// page is built do nothing, since building it runs this method to fill the table.
void Kestrova::refreshRecentAlertsTable()
{
    if (!ui.alertsTab->isBuilt())
        return;
    // Dropping to zero rows deletes the old items before the new count is set.
    ui.alertsTable->setRowCount(0);
    const int selected = selectedDiskIndex();
    HistoryDatabase& database = HistoryDatabase::instance();
    const QList<AlertRecord> alerts = selected >= 0
        ? database.loadAlerts(HistoryDatabase::diskKey(disks.at(selected)), 100)
        : database.loadAllAlerts(100);
    ui.alertsTable->setRowCount(int(alerts.size()));
    for (int row = 0; row < alerts.size(); ++row) {
        const AlertRecord& alert = alerts.at(row);
        auto* severity = new QTableWidgetItem(LocalizedStrings::severityText(alert.severity));
        const QColor colour = severityColour(alert.severity);
        // An invalid colour leaves the severity in the table's normal text colour.
        if (colour.isValid())
            severity->setForeground(colour);
        ui.alertsTable->setItem(row, 0, new QTableWidgetItem(alert.alertAt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
        ui.alertsTable->setItem(row, 1, severity);
        ui.alertsTable->setItem(row, 2, new QTableWidgetItem(LocalizedStrings::alertTypeText(alert.alertType)));
        ui.alertsTable->setItem(row, 3, new QTableWidgetItem(alert.message));
    }
    ui.alertsTable->resizeColumnsToContents();
}

// The unattended set-up is looked up (child processes) at most every 300 seconds.
bool Kestrova::cachedUnattendedReady()
{
    const QDateTime now = windowPorts().localNow();
    if (unattendedReadinessStale(unattendedCheckedAt, now)) {
        unattendedReadyCached = queryUnattendedStatus().isReady();
        // Stamped with the time taken before the query, so the query's own duration counts towards
        // the age of the answer.
        unattendedCheckedAt = now;
    }
    return unattendedReadyCached;
}

// The temperature icons are synced before the check for the main tray icon, so they are kept up to
// date without it.
void Kestrova::updateTitleAndTray()
{
    if (trayTemperatureIcons)
        trayTemperatureIcons->sync(disks, TempThresholds{settings.alerts.temperatureWarningC,
                                                         settings.alerts.temperatureCriticalC, false});
    if (!trayIcon)
        return;
    TrayToolTipInput input;
    input.unattendedReady = cachedUnattendedReady();
    input.backgroundMonitorEnabled = settings.monitorEnabled;
    input.monitorOnly = monitorOnly;
    input.adminElevated = adminElevated;
    input.showDiskStatus = settings.showDiskStatusInTooltip;
    // The preferences are loaded per disk, so this is done only when the tool tip is to show disk
    // status.
    if (input.showDiskStatus) {
        for (const DiskInfo& disk : std::as_const(disks)) {
            if (loadDiskPrefs(HistoryDatabase::diskKey(disk)).showInMainWindow)
                input.shownDisks << disk;
        }
    }
    input.remoteEnabled = settings.remoteEnabled;
    input.remoteSnapshots = remoteSnapshots;
    trayIcon->setToolTip(plainToolTip(trayToolTip(input)));
}

// Queries the set-up afresh instead of using cachedUnattendedReady(). The conditions that need no
// query come first, as the query starts child processes.
void Kestrova::warnScheduledTasksReadiness()
{
    if (scheduledTasksWarned || !trayIcon || !settings.trayNotifications || !scheduledWorkConfigured(settings))
        return;
    const QString text = scheduledTasksWarningText(queryUnattendedStatus().isReady(), settings.monitorEnabled);
    if (text.isEmpty())
        return;
    // Set only once there is something to say. An empty text leaves the flag false, so a later
    // call checks again.
    scheduledTasksWarned = true;
    prompts::trayMessage(trayIcon, tr("Scheduled tasks"), text, QSystemTrayIcon::Warning, 12000);
}

// Lets the message log name the drive of an alert by its disk key. Disks no longer in the list
// have no entry, and if two share a key the later label replaces the earlier.
QHash<QString, QString> Kestrova::driveLabelsByDiskKey() const
{
    QHash<QString, QString> labels;
    for (const DiskInfo& disk : disks)
        labels.insert(HistoryDatabase::diskKey(disk), LocalizedStrings::diskLabel(disk));
    return labels;
}
