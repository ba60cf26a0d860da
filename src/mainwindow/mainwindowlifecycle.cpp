// First appearance, the start-up password, showing and hiding, quitting and the
// destructor.
#include "mainwindow/kestrova.h"

#include "app/history/historydatabase.h"
#include "app/shell/autostart.h"
#include "app/shell/explorericons.h"
#include "app/shell/version.h"
#include "disk/healthscorer.h"
#include "disk/lifespan/onnxlifespanpredictor.h"
#include "mainwindow/firstframegate.h"
#include "services/alerts/monitorservice.h"
#include "services/webstatus/webstatusserver.h"
#include "views/prompter.h"
#include "views/windowfit.h"

#include <QCloseEvent>
#include <QTimer>

Kestrova::~Kestrova()
{
    // Cancel, then wait a bounded time; a job still running is left to finish on its
    // own (its thread is never destroyed while it runs).
    for (JobRunner* job : {&sectorScanJob, &benchmarkJob, &storageScanJob, &selfTestJob, &updateJob, &scanJob})
        job->shutdown();
    unregisterHotKeys();
}

void Kestrova::showOnStartup()
{
    chooseFirstAppearance();
    showStartupWarnings();
}

void Kestrova::chooseFirstAppearance()
{
    // The password is asked before anything of the window is shown; where nobody can
    // answer, the window stays locked and hidden.
    if (!settings.startupPassword.isEmpty() && (!attended() || !checkStartupPassword())) {
        syncStartupEntry();
        registerHotKeys(); // "Show Window" (hot key or tray) can still unlock it
        if (trayIcon && trayIcon->isVisible())
            prompts::trayMessage(trayIcon, QStringLiteral("Kestrova"),
                                 tr("Password required. Use Show Window from the tray menu to unlock."),
                                 QSystemTrayIcon::Information, 6000);
        return;
    }
    if ((settings.startMinimizedToTray || startMinimized || monitorOnly) && trayIcon) {
        syncStartupEntry();
        registerHotKeys();
        if (!settings.balloonAfterFirstScan && trayIcon->isVisible())
            prompts::trayMessage(trayIcon, QStringLiteral("Kestrova"),
                                 monitorOnly ? tr("Background monitor active in the tray. Use Show Window to open the UI.")
                                             : tr("Running in the system tray. Double-click to restore."),
                                 QSystemTrayIcon::Information, 5000);
        return;
    }
    showAndActivate();
}

bool Kestrova::checkStartupPassword()
{
    if (settings.startupPassword.isEmpty() || passwordUnlocked)
        return true;
    const std::optional<QString> typed =
        prompts::getText(this, tr("Password Required"), tr("Enter the Kestrova password:"), QLineEdit::Password);
    if (!typed)
        return false;
    if (*typed == settings.startupPassword) {
        passwordUnlocked = true;
        return true;
    }
    prompts::warning(this, tr("Password Required"), tr("Incorrect password."));
    return false;
}

void Kestrova::showAndActivate()
{
    showNormal();
    raise();
    activateWindow();
}

void Kestrova::onShowWindowTriggered()
{
    if (isVisible() && !isMinimized() && isActiveWindow()) {
        hide();
        return;
    }
    if (checkStartupPassword())
        showAndActivate();
}

void Kestrova::onSecondaryInstanceRequested(const QByteArray& message)
{
    if (message == "noop")
        return;
    if ((message == "show" || message.isEmpty()) && checkStartupPassword())
        showAndActivate();
}

void Kestrova::onTrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        if (settings.singleClickOpensStatus)
            onShowStatusWindowTriggered();
        break;
    case QSystemTrayIcon::MiddleClick:
        if (settings.middleClickOpensStatus)
            onShowStatusWindowTriggered();
        break;
    case QSystemTrayIcon::DoubleClick:
        if (settings.doubleClickToggleMainWindow)
            onShowWindowTriggered();
        else if (checkStartupPassword())
            showAndActivate();
        break;
    default:
        break;
    }
}

void Kestrova::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (firstFrame->framePending()) {
        // Boxes of a cycle that ends before the window is on the screen open after it.
        alertBoxes.hold();
        firstFrame->whenPainted([this] { alertBoxes.release(); });
    }
    if (!openingWidthFitted) {
        openingWidthFitted = true;
        fitOpeningWidthToTabs(); // laid out, not yet on the screen
        fitIntoScreen(this);     // then inside the screen it opens on, frame included
    }
    syncStartupEntry();
    ui.actionStartWithWindows->setChecked(settings.startWithWindows);
    registerHotKeys();
}

void Kestrova::closeEvent(QCloseEvent* event)
{
    // Quitting closes the visible windows too: this one then simply closes.
    const bool trayCanBringItBack = !quitting && trayIcon && trayIcon->isVisible();
    if (settings.minimizeToTrayOnClose && trayCanBringItBack) {
        hide();
        event->ignore();
        prompts::trayMessage(trayIcon, QStringLiteral("Kestrova"), tr("Running in the system tray. Double-click to restore."),
                             QSystemTrayIcon::Information, 3000);
        return;
    }
    unregisterHotKeys();
    QMainWindow::closeEvent(event);
    // Without a tray icon nothing could bring the window back, and a process left
    // running unseen would still raise its boxes on an empty desktop: closing ends
    // the program as File > Exit does.
    if (event->isAccepted() && !trayCanBringItBack && !quitting)
        onQuitTriggered();
}

// Window-system messages: disk arrivals and hot keys reach the window through the
// platform's own channels (onDeviceChanged, runHotKey) instead.
bool Kestrova::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    return QMainWindow::nativeEvent(eventType, message, result);
}

void Kestrova::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        const int selected = selectedDiskIndex();
        ui.Ui_KestrovaClass::retranslateUi(this);
        for (DetailPage* page : detailPages())
            page->retranslate(); // a page not built yet gets its texts when it is
        retranslateTrayMenu();
        for (DiskInfo& disk : disks)
            HealthScorer::evaluate(disk); // summaries in the new language
        populateDiskList(disks, selected < 0);
        const int row = diskListRowOf(selected);
        if (selected >= 0 && row >= 0) {
            ui.diskListWidget->setCurrentRow(row);
            renderDiskDetails(selected);
        }
        refreshRecentAlertsTable();
        populateVolumeList(); // the cards' own texts ("Not mounted", "Disk %1")
        updateTitleAndTray();
        showStatusBarLastUpdated();
        statusChanged(); // the status page's texts
    }
    QMainWindow::changeEvent(event);
}

void Kestrova::onAboutTriggered()
{
    // The version as "--version" prints it.
    const QString text = tr("<b>%1</b><br>Disk health monitoring tool for Linux, by Tolvane.<br><br>Features: SMART & NVMe "
                            "self-test, enhanced reports, trends, benchmark, storage analysis, auto-update checker, ")
                             .arg(programVersionText().toHtmlEscaped())
        + tr("HTML email alerts, ONNX AI lifespan")
        // The model file's own words and the folder's name are shown as they are, not as markup.
        + tr("<br>%1<br>Database: %2")
              .arg(OnnxLifespanPredictor::modelInfoText().toHtmlEscaped(),
                   HistoryDatabase::instance().databasePath().toHtmlEscaped());
    prompts::about(this, tr("About Kestrova"), text);
}

// Runs only when the user picks the entry (triggered), never when code sets the
// check state.
void Kestrova::onToggleStartup()
{
    const bool enable = ui.actionStartWithWindows->isChecked();
    QString error;
    if (setStartupEntry(enable, settings.startWithWindowsMonitorOnly, &error)) {
        settings.startWithWindows = enable;
        settings.save();
        return;
    }
    ui.actionStartWithWindows->setChecked(!enable);
    prompts::warning(this, tr("Startup Setting"), error);
}

void Kestrova::onQuitTriggered()
{
    quitting = true;
    if (webStatusServer && webStatusServer->isListening())
        webStatusServer->stop();
    removeExplorerDriveIcons();
    unregisterHotKeys();
    removeTrayTemperatureIcons();
    if (trayIcon)
        trayIcon->hide();
    if (monitorService)
        monitorService->timer->stop();
    QCoreApplication::quit();
}
