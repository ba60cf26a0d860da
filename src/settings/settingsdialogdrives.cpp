// "Hard Disk Drives": which disks the main window shows and which get a tray
// temperature icon, and the way into each disk's own temperature limits.
#include "settings/settingsdialog.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "disk/localizedstrings.h"
#include "settings/settingspagekit.h"
#include "views/disktempthresholddialog.h"
#include "views/plaintext.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The values are column indexes, so their order has to match the header captions set in
// createDrivesControls(). ColumnCount comes last and thereby equals 5, the number of columns.
enum DriveColumn { MonitorColumn = 0, NumberColumn, NameColumn, TemperatureColumn, TrayIconColumn, ColumnCount };

// The flags replace the defaults of a new item, so the cell can be ticked but not selected or
// edited. The item has no owner until setItem() hands it to the table.
QTableWidgetItem* checkItem(bool checked)
{
    auto* item = new QTableWidgetItem;
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    return item;
}

// A missing cell counts as unticked, which spares the callers a null check.
bool isChecked(const QTableWidgetItem* item)
{
    return item && item->checkState() == Qt::Checked;
}

} // namespace

// Fills one row per disk, with the row number equal to the disk's index in disks_.
// editDiskTempThresholds() relies on this, so letting the user sort the table would open the
// limits of the wrong disk.
void SettingsDialog::createDrivesControls()
{
    auto* table = new QTableWidget(this);
    table->setObjectName(QStringLiteral("diskTable"));
    table->setColumnCount(ColumnCount);
    table->setHorizontalHeaderLabels({tr("Monitor"), tr("Disk"), tr("Name (size)"), tr("Temperature"), tr("Tray icon")});
    // A name longer than its column wraps onto more lines of its row.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Has to come before the loop, since setItem() does not accept a row that does not exist yet.
    table->setRowCount(int(disks_.size()));

    for (int row = 0; row < disks_.size(); ++row) {
        const DiskInfo& disk = disks_.at(row);
        const QString key = HistoryDatabase::diskKey(disk);
        const DiskPrefs prefs = loadDiskPrefs(key);

        QTableWidgetItem* monitor = checkItem(prefs.showInMainWindow);
        // The key travels with the row, so applyDiskTablePreferences() can save the ticks from the
        // table alone, without the disk list.
        monitor->setData(Qt::UserRole, key);
        table->setItem(row, MonitorColumn, monitor);
        table->setItem(row, NumberColumn, new QTableWidgetItem(LocalizedStrings::diskName(disk)));

        QString name;
        // A model of blanks counts as missing too, and then no size is added. Otherwise a model
        // "ABC" with the size text "500 GB" becomes "ABC (500 GB)", or just "ABC" when the size
        // text is empty.
        if (disk.model.trimmed().isEmpty()) {
            name = tr("Unknown drive");
        } else {
            name = disk.model;
            const QString size = driveSizeText(disk.sizeBytes);
            if (!size.isEmpty())
                name += QStringLiteral(" (%1)").arg(size);
        }
        auto* nameItem = new QTableWidgetItem(name);
        nameItem->setToolTip(plainToolTip(name));
        table->setItem(row, NameColumn, nameItem);
        // A negative temperature stands for no reading. Zero is a real value and shows as "0 °C".
        table->setItem(row, TemperatureColumn,
                       new QTableWidgetItem(disk.temperatureC < 0 ? tr("N/A")
                                                                  : QStringLiteral("%1 °C").arg(disk.temperatureC)));

        // On a disk that is not monitored, a stored tick stays visible but cannot be changed.
        // applyDiskTablePreferences() later saves it as off, because it requires both ticks.
        QTableWidgetItem* tray = checkItem(prefs.showTrayTemperatureIcon);
        if (!prefs.showInMainWindow)
            tray->setFlags(tray->flags() & ~Qt::ItemIsEnabled);
        table->setItem(row, TrayIconColumn, tray);
    }

    // Connected only now, so filling the rows raised no handler call.
    connect(table, &QTableWidget::itemChanged, this, &SettingsDialog::onDiskTableItemChanged);
    table->resizeColumnsToContents();
    // The name column takes the spare width (a second stretching column would halve
    // it), down to what its caption needs.
    fillTableWidthWithColumn(table, NameColumn);
    connect(table, &QTableWidget::cellDoubleClicked, this, &SettingsDialog::onDiskTableCellDoubleClicked);
    drives_.table = table;
}

void SettingsDialog::layoutDrivesPage(QWidget* page, QVBoxLayout* layout)
{
    layout->addWidget(createHintLabel(
        tr("Select the disks to show in the main window. Monitoring applies to checked disks.\n"
           "Enable Tray icon to show a separate system tray icon with live temperature for that disk.\n"
           "Double-click a row here or in the main window disk list to set custom temperature limits."),
        false, page));
    // The stretch factor gives the table the height left over by the hint.
    layout->addWidget(drives_.table, 1);
}

// Keeps the tray cell in step with the monitor cell of its row. The column test also stops
// recursion: changing the tray cell's flags raises itemChanged again, this time for a column that
// is ignored here.
void SettingsDialog::onDiskTableItemChanged(QTableWidgetItem* item)
{
    if (!item || item->column() != MonitorColumn)
        return;
    QTableWidget* table = drives_.table;
    QTableWidgetItem* tray = table->item(item->row(), TrayIconColumn);
    if (!tray)
        return;
    if (isChecked(item)) {
        // Only the cell's usability comes back. With both cells ticked, unticking Monitor and
        // ticking it again leaves the tray cell enabled but unticked.
        tray->setFlags(tray->flags() | Qt::ItemIsEnabled);
        return;
    }
    {
        // Blocks the table's own signals, not those of its model, so the cell is still repainted
        // while no second itemChanged call arrives.
        const QSignalBlocker blocker(table);
        tray->setCheckState(Qt::Unchecked);
    }
    tray->setFlags(tray->flags() & ~Qt::ItemIsEnabled);
}

void SettingsDialog::onDiskTableCellDoubleClicked(int row, int /*column*/)
{
    editDiskTempThresholds(row);
}

// Edits the limits of one disk. Accepting writes them at once, independent of how the settings
// dialog is closed later.
void SettingsDialog::editDiskTempThresholds(int row)
{
    // Valid rows run from 0 to size - 1, so an empty disk list rejects every row.
    if (row < 0 || row >= disks_.size())
        return;
    const DiskInfo& disk = disks_.at(row);
    const QString key = HistoryDatabase::diskKey(disk);
    const DiskPrefs prefs = loadDiskPrefs(key);

    // The thresholds and alert switches as currently entered, saved or not.
    DiskTempThresholdDialog dialog(disk, prefs, settings().alerts, this);
    if (dialog.exec() == QDialog::Accepted)
        saveDiskPrefs(key, dialog.prefs());
}

// Saves the ticks of each row that carries a disk key. A null table or a row without a key is
// passed over.
void applyDiskTablePreferences(const QTableWidget* table)
{
    if (!table)
        return;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* monitor = table->item(row, MonitorColumn);
        const QString key = monitor ? monitor->data(Qt::UserRole).toString() : QString();
        if (key.isEmpty())
            continue;
        // Loaded afresh so that the other fields survive, among them temperature limits saved from
        // a double-click while the dialog was open.
        DiskPrefs prefs = loadDiskPrefs(key);
        prefs.showInMainWindow = isChecked(monitor);
        // A tray icon needs a monitored disk: Monitor off and Tray icon on is saved as off for
        // both. Without a tray cell the loaded value stays.
        if (const QTableWidgetItem* tray = table->item(row, TrayIconColumn))
            prefs.showTrayTemperatureIcon = isChecked(monitor) && isChecked(tray);
        saveDiskPrefs(key, prefs);
    }
}
