// Screens of the main window: the whole window, each detail tab and the tray menu.
#include "screens/screenregistry.h"

#include "app/settings/appsettings.h"
#include "mainwindow/kestrova.h"
#include "mainwindow/windowports.h"

#include <QEventLoop>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

using screens::ScreenContext;

namespace {

// The window on the simulated drives, its first scan done and the first disk selected.
std::unique_ptr<Kestrova> scannedWindow(const ScreenContext& c, bool withTray = false)
{
    AppSettings settings = AppSettings::load();
    settings.darkTheme = c.dark; // the window applies the stored theme itself
    settings.language = c.language; // dates in the language of the texts
    settings.checkUpdatesOnStartup = false;
    settings.save();
    WindowPorts ports;
    ports.systemTrayAvailable = [withTray] { return withTray; };
    installWindowPorts(std::move(ports));
    auto window = std::make_unique<Kestrova>();
    resetWindowPorts();
    auto* list = window->findChild<QListWidget*>(QStringLiteral("diskListWidget"));
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (list->count() > 0 && list->isEnabled())
            loop.quit();
    });
    poll.start(20);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    list->setCurrentRow(0);
    return window;
}

// The window with one detail page shown (hidden tool tabs are revealed as the View
// menu would).
std::unique_ptr<QWidget> windowOnTab(const ScreenContext& c, const char* page)
{
    std::unique_ptr<Kestrova> window = scannedWindow(c);
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("detailTabs"));
    const int index = tabs->indexOf(window->findChild<QWidget*>(QLatin1String(page)));
    tabs->tabBar()->setTabVisible(index, true);
    tabs->setCurrentIndex(index);
    return window;
}

KESTROVA_SCREEN("mainwindow", QSize(1100, 800), [](const ScreenContext& c) -> std::unique_ptr<QWidget> {
    return scannedWindow(c);
});

#define MAINWINDOW_TAB_SCREEN(name, page) \
    KESTROVA_SCREEN("mainwindow-tab-" name, QSize(1100, 800), \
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

} // namespace
