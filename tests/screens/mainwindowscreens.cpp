// Screens of the main window: the whole window, each detail tab, the tray menu and
// the About box. The window keeps the size it opens with, as it does for a user.
#include "screens/screenregistry.h"
#include "screens/screenwindow.h"

#include "mainwindow/kestrova.h"
#include "support/scriptedprompter.h"
#include "views/widgetprompter.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

using screens::ScreenContext;
using screens::scannedWindow;
using screens::windowOnTab;

namespace {

// At the size the window opens with.
KESTROVA_SCREEN("mainwindow", QSize(), [](const ScreenContext& c) -> std::unique_ptr<QWidget> {
    return screens::openedWindow(c);
});

#define MAINWINDOW_TAB_SCREEN(name, page) \
    KESTROVA_SCREEN("mainwindow-tab-" name, QSize(), \
                    [](const ScreenContext& c) { return windowOnTab(c, page); });

MAINWINDOW_TAB_SCREEN("summary", "healthTab")
MAINWINDOW_TAB_SCREEN("temperature", "temperatureTab")
MAINWINDOW_TAB_SCREEN("smart", "smartTab")
MAINWINDOW_TAB_SCREEN("information", "overviewTab")
MAINWINDOW_TAB_SCREEN("log", "logTab")
MAINWINDOW_TAB_SCREEN("disk-performance", "benchmarkTab")
MAINWINDOW_TAB_SCREEN("alerts", "alertsTab")
MAINWINDOW_TAB_SCREEN("self-test", "selfTestTab")
MAINWINDOW_TAB_SCREEN("trends", "trendsTab")
MAINWINDOW_TAB_SCREEN("bad-sectors", "sectorScanTab")
MAINWINDOW_TAB_SCREEN("storage", "storageTab")

// The Summary of a disk whose health could not be read (drive 5, behind a USB bridge
// without SMART): no figure, bar or estimate.
KESTROVA_SCREEN("mainwindow-tab-summary-unread", QSize(), [](const ScreenContext& c) -> std::unique_ptr<QWidget> {
    std::unique_ptr<Kestrova> window = windowOnTab(c, "healthTab");
    auto* list = window->findChild<QListWidget*>(QStringLiteral("diskListWidget"));
    for (int row = 0; row < list->count(); ++row) {
        const int position = list->item(row)->data(Qt::UserRole).toInt();
        if (position < c.disks.size() && c.disks.at(position).index == 5)
            list->setCurrentRow(row);
    }
    return window;
});

// The tray icon's menu, drawn as a plain widget; the window it belongs to stays
// hidden inside the holder, which owns it.
KESTROVA_SCREEN("mainwindow-tray-menu", QSize(), [](const ScreenContext& c) -> std::unique_ptr<QWidget> {
    auto holder = std::make_unique<QWidget>();
    Kestrova* window = scannedWindow(c, true).release();
    window->setParent(holder.get(), Qt::Window);
    auto* menu = window->findChild<QMenu*>(QStringLiteral("trayMenu"));
    menu->setParent(holder.get(), Qt::Widget);
    auto* layout = new QVBoxLayout(holder.get());
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(menu);
    menu->show();
    return holder;
});

// The About box as the window asks for it, drawn as the message box it becomes.
KESTROVA_SCREEN("mainwindow-about", QSize(), [](const ScreenContext& c) -> std::unique_ptr<QWidget> {
    ScriptedPrompter prompter; // takes the window's box instead of showing it
    scannedWindow(c)->findChild<QAction*>(QStringLiteral("actionAbout"))->trigger();
    auto box = buildMessageBox(nullptr, prompter.boxes.constLast());
    box->setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    return box;
});

} // namespace
