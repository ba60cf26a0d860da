// Screens of the disk menu, the destructive actions' boxes, the update dialog and
// the status server's pages.
#include "screens/screenregistry.h"

#include "app/history/historydatabase.h"
#include "disk/localizedstrings.h"
#include "mainwindow/diskmenu/diskactionrules.h"
#include "mainwindow/diskmenu/diskcontextmenu.h"
#include "mainwindow/documents/hoststatus.h"
#include "mainwindow/documents/statusdocuments.h"
#include "mainwindow/overview/overviewtexts.h"
#include "mainwindow/update/updateoutcome.h"
#include "views/widgetprompter.h"

#include <QInputDialog>
#include <QMenu>
#include <QTextBrowser>

using screens::ScreenContext;

namespace {

// The pages go to web browsers, which draw them black on white whatever the
// program's theme: so does the picture.
std::unique_ptr<QWidget> page(const QString& html)
{
    auto browser = std::make_unique<QTextBrowser>();
    browser->setStyleSheet(QStringLiteral("QTextBrowser { background: white; color: black; }"));
    // Scripts in the HTML do not run here, as QTextBrowser shows rich text with a subset of HTML
    // and CSS; the picture can therefore differ from a real browser's.
    browser->setHtml(html);
    return browser;
}

// Gathers the data for the status page from the simulated drives and the screens' history. The
// scan time is the present moment, so that part of the snapshot differs from run to run.
StatusSnapshot snapshotOf(const ScreenContext& c)
{
    StatusSnapshot snapshot;
    snapshot.monitoredDisks = c.disks;
    snapshot.lastScanAt = QDateTime::currentDateTime();
    snapshot.recentAlerts = c.history->loadAllAlerts(StatusHtmlAlertRows);
    // Labels are stored under the key the history uses for a disk, not under its index, so a
    // lookup has to build the key the same way.
    for (const DiskInfo& disk : c.disks)
        snapshot.driveLabels.insert(HistoryDatabase::diskKey(disk), LocalizedStrings::diskLabel(disk));
    snapshot.selfTestBatch = buildSelfTestBatchObject({});
    // A fixed name keeps the picture independent of the machine that draws it.
    snapshot.hostName = QStringLiteral("workstation");
    return snapshot;
}

} // namespace

KESTROVA_SCREEN("documents-disk-context-menu", QSize(), [](const ScreenContext& c) {
    // The menu is filled through a plain pointer while the unique_ptr keeps ownership, which then
    // passes to the caller.
    auto menu = std::make_unique<QMenu>();
    fillDiskContextMenu(menu.get(), c.disk(1)); // a SATA disk without mounted volumes
    return menu;
});

// An NVMe drive: secure erase disabled, with its reason.
KESTROVA_SCREEN("documents-disk-context-menu-nvme", QSize(), [](const ScreenContext& c) {
    auto menu = std::make_unique<QMenu>();
    fillDiskContextMenu(menu.get(), c.disk(2));
    return menu;
});

KESTROVA_SCREEN("documents-secure-erase-question", QSize(), [](const ScreenContext& c) {
    // The box is only built and handed back for its picture. No answer is read here, so no erase
    // follows from it; the same goes for the other questions and prompts below.
    return buildMessageBox(nullptr, secureEraseQuestionBox(c.disk(0)));
});

KESTROVA_SCREEN("documents-secure-erase-serial", QSize(), [](const ScreenContext& c) {
    return buildTextInputDialog(nullptr, secureEraseConfirmationPrompt(c.disk(0)));
});

KESTROVA_SCREEN("documents-secure-erase-serialless", QSize(), [](const ScreenContext& c) {
    // Works on a copy, so that clearing the serial does not reach the drive list shared with the
    // other screens. The prompt then has no serial to ask for.
    DiskInfo disk = c.disk(0);
    disk.serial.clear();
    return buildTextInputDialog(nullptr, secureEraseConfirmationPrompt(disk));
});

KESTROVA_SCREEN("documents-secure-erase-password", QSize(), [](const ScreenContext&) {
    return buildTextInputDialog(nullptr, secureErasePasswordPrompt(false));
});

KESTROVA_SCREEN("documents-reinitialize-serial", QSize(), [](const ScreenContext& c) {
    return buildTextInputDialog(nullptr, reinitializeSerialPrompt(c.disk(0)));
});

KESTROVA_SCREEN("documents-reinitialize-question", QSize(), [](const ScreenContext& c) {
    return buildMessageBox(nullptr, reinitializeQuestionBox(c.disk(0)));
});

KESTROVA_SCREEN("documents-reinitialize-script", QSize(), [](const ScreenContext& c) {
    // The script is made as text for drive 0 and passed to the box; this screen does not run it.
    return buildMessageBox(nullptr, reinitializeScriptCopiedBox(reinitializeDiskScript(c.disk(0))));
});

KESTROVA_SCREEN("documents-update-available", QSize(), [](const ScreenContext&) {
    // The result is filled in by hand, so the box can be drawn without asking a server, and its
    // versions and date stay the same in every run.
    UpdateCheckResult result;
    result.ok = true;
    result.updateAvailable = true;
    result.currentVersion = QStringLiteral("2.14.0-mvp");
    result.latestVersion = QStringLiteral("2.15.0");
    result.releaseDate = QStringLiteral("2026-12-01");
    return buildMessageBox(nullptr, updateAvailableBox(result));
});

KESTROVA_SCREEN("documents-status-page", QSize(1000, 700), [](const ScreenContext& c) {
    return page(buildStatusHtml(snapshotOf(c)));
});

KESTROVA_SCREEN("documents-api-help", QSize(1000, 900), [](const ScreenContext&) {
    // Unlike the status page, this one needs no snapshot: its content depends on the number passed
    // in and not on the drives.
    return page(apiHelpPage(7630));
});
