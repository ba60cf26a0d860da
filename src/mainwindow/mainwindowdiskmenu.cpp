// The disk list's context menu, the per-disk dialogs and the two destructive
// actions (the wipefs script and the ATA enhanced secure erase).
#include "mainwindow/kestrova.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "app/shell/admincheck.h"
#include "disk/control/secureerase.h"
#include "mainwindow/diskmenu/diskactionrules.h"
#include "mainwindow/diskmenu/diskcontextmenu.h"
#include "views/disktempthresholddialog.h"
#include "views/prompter.h"
#include "views/smartcalibrationdialog.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

namespace {

// The drive is busy for the whole erase: the wait cursor stays until it returns.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

void Kestrova::onDiskListContextMenu(const QPoint& pos)
{
    const QListWidgetItem* item = ui.diskListWidget->itemAt(pos);
    if (!item)
        return;
    int diskIndex = item->data(Qt::UserRole).toInt();
    if (diskIndex < 0 || diskIndex >= disks.size())
        return;
    const QString diskKey = HistoryDatabase::diskKey(disks.at(diskIndex));

    QMenu menu(this);
    const DiskContextMenuActions actions = fillDiskContextMenu(&menu, disks.at(diskIndex));
    const QAction* chosen = menu.exec(ui.diskListWidget->mapToGlobal(pos));
    // A scan may have replaced the list while the menu was open: act on the same
    // disk at its new position, or on nothing when it is gone.
    if (diskIndex >= disks.size() || HistoryDatabase::diskKey(disks.at(diskIndex)) != diskKey)
        diskIndex = indexOfDiskKey(diskKey);
    if (diskIndex < 0)
        return;

    if (chosen == actions.thresholds) {
        openDiskTempThresholdDialog(diskIndex);
        return;
    }
    if (chosen == actions.calibration) {
        openSmartCalibrationDialog(diskIndex);
        return;
    }
    // Everything else, a dismissed menu included, selects the right-clicked disk.
    const int row = diskListRowOf(diskIndex);
    if (row >= 0)
        ui.diskListWidget->setCurrentRow(row);
    if (chosen == actions.quickScan)
        onQuickSectorScan();
    else if (chosen == actions.deepScan)
        onDeepSectorScan();
    else if (chosen == actions.shortTest)
        onShortSelfTest();
    else if (chosen == actions.extendedTest)
        onExtendedSelfTest();
    else if (chosen == actions.reinitialize)
        reinitializeDiskStructure(diskIndex);
    else if (chosen == actions.secureErase)
        secureEraseDisk(diskIndex);
}

int Kestrova::indexOfDiskKey(const QString& diskKey) const
{
    for (int i = 0; i < disks.size(); ++i) {
        if (HistoryDatabase::diskKey(disks.at(i)) == diskKey)
            return i;
    }
    return -1;
}

void Kestrova::openDiskTempThresholdDialog(int diskIndex)
{
    if (diskIndex < 0 || diskIndex >= disks.size())
        return;
    // A copy: the list may be replaced while the dialog is open.
    const DiskInfo disk = disks.at(diskIndex);
    const QString diskKey = HistoryDatabase::diskKey(disk);
    DiskTempThresholdDialog dialog(disk, loadDiskPrefs(diskKey), settings.alerts, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    saveDiskPrefs(diskKey, dialog.prefs());
    const int listed = indexOfDiskKey(diskKey);
    populateDiskList(disks, false);
    const int row = listed >= 0 ? diskListRowOf(listed) : -1;
    if (row >= 0)
        ui.diskListWidget->setCurrentRow(row);
    if (listed >= 0 && selectedDiskIndex() == listed) {
        refreshTemperatureTab();
        renderDiskDetails(listed);
    }
}

void Kestrova::openSmartCalibrationDialog(int diskIndex)
{
    if (diskIndex < 0 || diskIndex >= disks.size())
        return;
    const DiskInfo disk = disks.at(diskIndex);
    if (disk.attributes.isEmpty()) {
        prompts::information(this, tr("SMART Calibration"), tr("No SMART attributes are available for this disk."));
        return;
    }
    const QString diskKey = HistoryDatabase::diskKey(disk);
    DiskPrefs prefs = loadDiskPrefs(diskKey);
    SmartCalibrationDialog dialog(disk, prefs, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    prefs = loadDiskPrefs(diskKey);
    prefs.smartRawOffsets = dialog.prefs().smartRawOffsets;
    saveDiskPrefs(diskKey, prefs);
    const int selected = selectedDiskIndex();
    if (selected >= 0 && HistoryDatabase::diskKey(disks.at(selected)) == diskKey)
        renderDiskDetails(selected);
}

void Kestrova::reinitializeDiskStructure(int diskIndex)
{
    if (diskIndex < 0 || diskIndex >= disks.size())
        return;
    const DiskInfo disk = disks.at(diskIndex);
    const QString title = tr("Reinitialize disk structure");
    if (!adminElevated) {
        prompts::warning(this, title, AdminCheck::requirementMessage());
        return;
    }
    if (DiskSecureErase::isSystemDisk(disk.index)) {
        prompts::critical(this, title,
                          tr("This disk holds the running system or a mounted volume. Kestrova will not generate "
                             "destructive scripts for it."));
        return;
    }
    if (disk.serial.trimmed().isEmpty()) {
        if (prompter().showMessageBox(this, reinitializeQuestionBox(disk)).button != QMessageBox::Yes)
            return;
    } else {
        const std::optional<QString> typed = prompter().getText(this, reinitializeSerialPrompt(disk));
        if (!typed || !confirmationMatches(*typed, disk.serial))
            return;
    }
    const QString script = reinitializeDiskScript(disk);
    QGuiApplication::clipboard()->setText(script, QClipboard::Clipboard);
    prompter().showMessageBox(this, reinitializeScriptCopiedBox(script));
}

void Kestrova::secureEraseDisk(int diskIndex)
{
    if (diskIndex < 0 || diskIndex >= disks.size())
        return;
    // A copy: the boxes below run event loops in which a scan may replace the list.
    const DiskInfo disk = disks.at(diskIndex);
    const QString title = tr("Secure erase");
    if (!adminElevated) {
        prompts::warning(this, title, AdminCheck::requirementMessage());
        return;
    }
    const SecureEraseEligibility eligibility = DiskSecureErase::checkEligibility(disk);
    if (!eligibility.eligible) {
        prompts::warning(this, title, eligibility.reason);
        return;
    }
    if (prompter().showMessageBox(this, secureEraseQuestionBox(disk)).button != QMessageBox::Yes)
        return;
    // The second confirmation: the serial number, or the shown name of a disk without one.
    const std::optional<QString> typed = prompter().getText(this, secureEraseConfirmationPrompt(disk));
    if (!typed || !confirmationMatches(*typed, secureEraseConfirmationText(disk)))
        return;
    // The drive needs a user password for the erase; it is asked for here, held only
    // for the erase and never stored or logged.
    const std::optional<QString> password = prompter().getText(this, secureErasePasswordPrompt(false));
    if (!password)
        return;
    const std::optional<QString> repeated = prompter().getText(this, secureErasePasswordPrompt(true));
    if (!repeated)
        return;
    const QString problem = temporaryErasePasswordProblem(*password, *repeated);
    if (!problem.isEmpty()) {
        prompts::warning(this, title, problem);
        return;
    }

    QString error;
    bool erased = false;
    {
        const WaitCursor wait;
        erased = DiskSecureErase::enhancedErase(disk, password->toUtf8(), &error);
    }
    if (!erased) {
        prompts::critical(this, tr("Secure erase failed"), error);
        return;
    }
    prompts::information(this, title,
                         tr("Enhanced secure erase completed (or was accepted by the drive). Rescan disks before reuse."));
    startDiskScan();
}
