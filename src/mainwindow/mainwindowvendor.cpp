// The "Vendor / FARM" tab: vendor notes of the selected disk (the decoded Seagate
// FARM log or a vendor SMART summary, then a digest of reliability attributes),
// saved as text, the raw FARM log dumped and imported, and its JSON summary.
#include "mainwindow/kestrova.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "app/shell/admincheck.h"
#include "app/shell/theme.h"
#include "disk/farm/farmlog.h"
#include "mainwindow/windowports.h"
#include "services/jobs/exportnames.h"
#include "services/jobs/vendornotes.h"
#include "services/reports/reportfile.h"
#include "views/prompter.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Runs a call whenever the watched widget is shown (its tab made current, or the
// window shown with that tab current).
class ShowWatcher : public QObject {
public:
    ShowWatcher(QWidget* watched, std::function<void()> onShow)
        : QObject(watched)
        , m_onShow(std::move(onShow))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            m_onShow();
        return false;
    }

private:
    std::function<void()> m_onShow;
};

} // namespace

// The page and its tab; the contents come when the page is first shown.
void Kestrova::buildVendorTab()
{
    if (vendorTab)
        return;
    vendorTab = new DetailPage;
    vendorTab->setObjectName(QStringLiteral("vendorTab"));
    vendorTab->setContents([this] { buildVendorPage(); });
    vendorTab->setProperty("iconBase", QStringLiteral("tab-vendor"));
    const int index = ui.detailTabs->addTab(vendorTab, QIcon(themedAssetPath(QStringLiteral("tab-vendor"))),
                                            tr("Vendor / FARM"));
    ui.detailTabs->tabBar()->setTabVisible(index, false); // revealed through the View menu
    applyTabOrder();
    benchmarkTabIndex = ui.detailTabs->indexOf(ui.benchmarkTab);
    new ShowWatcher(vendorTab, [this] { refreshVendorNotes(); });
}

void Kestrova::buildVendorPage()
{
    auto* layout = new QVBoxLayout(vendorTab);
    auto* intro = new QLabel(tr("Vendor-specific diagnostics (FARM log and manufacturer pages). Seagate drives: partial "
                                "FARM log 0xA6 decode when the disk is selected. Other vendors: related SMART summary."),
                             vendorTab);
    intro->setObjectName(QStringLiteral("vendorIntroLabel"));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    vendorNotesEdit = new QPlainTextEdit(vendorTab);
    vendorNotesEdit->setObjectName(QStringLiteral("vendorNotesEdit"));
    vendorNotesEdit->setReadOnly(true);
    vendorNotesEdit->setPlaceholderText(tr("Select a disk to view vendor notes."));
    layout->addWidget(vendorNotesEdit, 1);

    // Two rows of two: four long captions in one row would make the window wider
    // than its 1100 pixels.
    auto* buttons = new QGridLayout;
    const QList<QPair<QString, void (Kestrova::*)()>> actions = {
        {tr("Save vendor / FARM report…"), &Kestrova::saveVendorReport},
        {tr("Export raw Seagate FARM log (96 KB)…"), &Kestrova::exportRawFarmLog},
        {tr("Import FARM .bin…"), &Kestrova::importFarmBinary},
        {tr("Export FARM summary JSON…"), &Kestrova::exportFarmSummaryJson},
    };
    const QStringList names = {QStringLiteral("btnSaveVendorReport"), QStringLiteral("btnExportRawFarm"),
                               QStringLiteral("btnImportFarm"), QStringLiteral("btnExportFarmJson")};
    for (int i = 0; i < actions.size(); ++i) {
        auto* button = new QPushButton(actions.at(i).first, vendorTab);
        button->setObjectName(names.at(i));
        connect(button, &QPushButton::clicked, this, actions.at(i).second);
        buttons->addWidget(button, i / 2, i % 2);
    }
    buttons->setColumnStretch(2, 1);
    layout->addLayout(buttons);
}

// The notes are built only while the tab is shown (it is refreshed when it shows
// again): the FARM part reads the drive, up to 20 s per command, and would wake a
// disk that was spun down.
void Kestrova::refreshVendorNotes()
{
    if (!vendorTab || !vendorTab->isBuilt() || !vendorTab->isVisible())
        return;
    const std::optional<DiskInfo> disk = selectedDisk();
    if (!disk) {
        vendorNotesEdit->clear();
        return;
    }
    VendorNoteSources sources;
    sources.elevated = adminElevated;
    sources.farmLines = [this, disk] { return farmNoteLines(*disk); };
    sources.rawOffsets = loadDiskPrefs(HistoryDatabase::diskKey(*disk)).smartRawOffsets;
    vendorNotesEdit->setPlainText(vendorNoteLines(*disk, sources).join(QLatin1Char('\n')));
}

// At most one FARM read per disk and scan.
QStringList Kestrova::farmNoteLines(const DiskInfo& disk)
{
    if (farmNotesScanAt != lastScanAt) {
        farmNotesByDisk.clear();
        farmNotesScanAt = lastScanAt;
    }
    const QString key = HistoryDatabase::diskKey(disk);
    auto found = farmNotesByDisk.constFind(key);
    if (found == farmNotesByDisk.constEnd())
        found = farmNotesByDisk.insert(key, farmLogReportLines(readFarmLog(disk)));
    return *found;
}

void Kestrova::saveVendorReport()
{
    const QString text = vendorNotesEdit ? vendorNotesEdit->toPlainText() : QString();
    if (text.trimmed().isEmpty()) {
        prompts::information(this, tr("Vendor / FARM"), tr("Nothing to save. Select a disk first."));
        return;
    }
    const std::optional<DiskInfo> disk = selectedDisk();
    const QString path = prompts::getSaveFileName(
        this, tr("Save Vendor / FARM Report"),
        vendorNotesFileName(disk ? disk->serial.trimmed() : QString(), windowPorts().localNow()),
        tr("Text files (*.txt);;All files (*.*)"));
    if (path.isEmpty())
        return;
    // Success only once every byte is on disk (a full disk fails after the open).
    if (writeReportFile(path, text.toUtf8(), nullptr))
        statusBar()->showMessage(tr("Vendor report saved: %1").arg(path), 8000);
    else
        prompts::warning(this, tr("Vendor / FARM"), tr("Unable to write file."));
}

// The dump runs on the copy of the disk taken first: the status message's paint
// pass (and the save dialog) may let a new scan replace the disk list.
void Kestrova::exportRawFarmLog()
{
    const std::optional<DiskInfo> disk = selectedDisk();
    if (!disk) {
        prompts::information(this, tr("Vendor / FARM"), tr("Select a disk first."));
        return;
    }
    if (!adminElevated) {
        prompts::warning(this, tr("Vendor / FARM"), AdminCheck::requirementMessage());
        return;
    }
    if (!isSeagateDrive(*disk)) {
        prompts::information(this, tr("Vendor / FARM"), tr("Raw FARM export is supported for Seagate ATA drives only."));
        return;
    }
    const QString path = prompts::getSaveFileName(this, tr("Export Raw FARM Log"), farmDumpFileName(*disk),
                                                  tr("Binary (*.bin);;All files (*.*)"));
    if (path.isEmpty())
        return;
    statusBar()->showMessage(tr("Reading FARM log (192 sectors)…"));
    QCoreApplication::processEvents(); // paint the message before the window blocks
    QString error;
    if (dumpFarmLog(*disk, path, &error)) {
        statusBar()->showMessage(tr("Raw FARM log saved: %1").arg(path), 10000);
    } else {
        statusBar()->clearMessage();
        prompts::warning(this, tr("Vendor / FARM"), error);
    }
}

// Needs no disk, no Seagate drive and no elevation. Only the first 98304 bytes
// (one whole dump, all the decoder uses) are read, whatever the file's size.
void Kestrova::importFarmBinary()
{
    const QString path = prompts::getOpenFileName(this, tr("Import FARM Binary Log"), QString(),
                                                  tr("FARM dump (*.bin);;All files (*.*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        prompts::warning(this, tr("Vendor / FARM"), tr("Unable to read file."));
        return;
    }
    const QByteArray data = file.read(farm::DumpBytes);
    file.close();
    QString error;
    const FarmLog log = decodeFarmDump(data, &error);
    if (!log.readOk) {
        prompts::warning(this, tr("Vendor / FARM"), error.isEmpty() ? log.error : error);
        return;
    }
    const QString block =
        (QStringList{tr("--- Imported FARM file ---"), path} + farmLogReportLines(log)).join(QLatin1Char('\n'));
    const QString current = vendorNotesEdit->toPlainText().trimmed();
    vendorNotesEdit->setPlainText(current.isEmpty() ? block : current + QLatin1Char('\n') + block);
    statusBar()->showMessage(tr("FARM file decoded (%1 bytes).").arg(QFileInfo(path).size()), 8000);
}

void Kestrova::exportFarmSummaryJson()
{
    const std::optional<DiskInfo> disk = selectedDisk();
    if (!disk) {
        prompts::information(this, tr("Vendor / FARM"), tr("Select a disk first."));
        return;
    }
    FarmLog log;
    if (isSeagateDrive(*disk) && adminElevated && disk->busType != BusNvme)
        log = readFarmLog(*disk);
    if (!log.readOk) {
        prompts::warning(this, tr("Vendor / FARM"),
                         log.error.isEmpty() ? tr("Could not read FARM summary for JSON export.") : log.error);
        return;
    }
    const QString path = prompts::getSaveFileName(this, tr("Export FARM Summary JSON"), farmJsonFileName(*disk),
                                                  tr("JSON (*.json);;All files (*.*)"));
    if (path.isEmpty())
        return;
    if (writeReportFile(path, farmLogToJson(log).toUtf8(), nullptr))
        statusBar()->showMessage(tr("FARM JSON saved: %1").arg(path), 8000);
    else
        prompts::warning(this, tr("Vendor / FARM"), tr("Unable to write file."));
}
