/*
 * Gives a test a handle on a live window, holding only a reference to it and no state of its own.
 * Accessors that return a reference, such as ui(), settings() and sectorScanJob(), let a test
 * change the window itself. The window must outlive the wrapper.
 */
#pragma once

#include "mainwindow/kestrova.h"
#include "mainwindow/volumepiewidget.h"
#include "views/alertlogdialog.h"
#include "views/statuswindowdialog.h"

#include <QChart>
#include <QLabel>
#include <QMenu>

class GradientScaleBar;

// The window's private members, for the tests of this folder.
class KestrovaTestAccess {
public:
    explicit KestrovaTestAccess(Kestrova& window) : w(window) {}
    KestrovaForm& ui() { return w.ui; }
    AppSettings& settings() { return w.settings; }
    QSystemTrayIcon* tray() { return w.trayIcon; }
    // Null without a tray icon, so a test can ask for the menu without checking tray() first.
    QMenu* trayMenu() { return w.trayIcon ? w.trayIcon->contextMenu() : nullptr; }
    bool scanInProgress() { return w.scanInProgress; }
    bool passwordUnlocked() { return w.passwordUnlocked; }
    int benchmarkTabIndex() { return w.benchmarkTabIndex; }
    bool checkStartupPassword() { return w.checkStartupPassword(); }
    // Returned by value, so a list taken before a rescan still holds the earlier disks.
    QList<DiskInfo> disks() { return w.disks; }
    JobRunner& sectorScanJob() { return w.sectorScanJob; }
    bool hotkeysRegistered() { return w.hotkeysRegistered; }
    void registerHotKeys() { w.registerHotKeys(); }
    QWidget* statusWindow() { return w.statusWindow; }
    QWidget* alertLog() { return w.alertLogDialog; }
    QWidget* volumePieWidget() { return w.volumePieWidget; }
    QChart* smartChart() { return w.smartChart; }
    QLabel* lastUpdatedLabel() { return w.lastUpdatedLabel; }
    QList<GradientScaleBar*> gauges() { return {w.performanceGauge, w.healthGauge}; }
    QTimer* schedulerTimer() { return w.schedulerTimer; }
    DetailPage* vendorTab() { return w.vendorTab; }
    QList<DetailPage*> detailPages() { return w.detailPages(); }
    // Shows a page as its View menu entry does (revealing a hidden tool tab).
    void showPage(QWidget* page) { w.onShowTabRequested(page); }
    // Looks at the View menu's entries and one level of submenus, and the first match in menu
    // order wins. The text must match exactly, including any & that marks a shortcut letter. Null
    // when nothing matches.
    QAction* viewMenuAction(const QString& text)
    {
        for (QAction* action : w.ui.menuView->actions()) {
            if (action->text() == text)
                return action;
            if (action->menu()) {
                for (QAction* sub : action->menu()->actions()) {
                    if (sub->text() == text)
                        return sub;
                }
            }
        }
        return nullptr;
    }

private:
    Kestrova& w;
};
