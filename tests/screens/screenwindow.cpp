/*
 * Brings up the main window in a known state for a screen. The theme and language of the context
 * are saved as settings first, then the window is constructed, shown if asked for, and held in a
 * local event loop until its first scan has filled the disk list. windowOnTab builds on that and
 * switches to a detail page, through the tab bar or the View menu.
 */
#include "screens/screenwindow.h"

#include "app/settings/appsettings.h"
#include "mainwindow/kestrova.h"
#include "mainwindow/windowports.h"
#include "support/alertmatrixrows.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMenu>
#include <QTabBar>
#include <QTimer>

namespace screens {

namespace {

std::unique_ptr<Kestrova> constructedWindow(const ScreenContext& c, bool withTray)
{
    AppSettings settings = AppSettings::load();
    settings.darkTheme = c.dark; // the window applies the stored theme itself
    settings.language = c.language; // dates in the language of the texts
    settings.checkUpdatesOnStartup = false;
    // The simulated drives raise alerts at the first scan: no modal alert boxes here.
    for (AlertMatrixEntry* row : testsupport::alertMatrixRows(settings.alertMatrix))
        row->popup = false;
    // Saved before the window is constructed, because the window reads the stored settings and not
    // this object.
    settings.save();
    WindowPorts ports;
    // The ports answer for the tray only while the constructor runs; they are reset right after
    // it, so the choice does not leak into the next window.
    ports.systemTrayAvailable = [withTray] { return withTray; };
    installWindowPorts(std::move(ports));
    auto window = std::make_unique<Kestrova>();
    resetWindowPorts();
    return window;
}

// The first scan fills the disk list and selects its first row.
void waitForFirstScan(Kestrova& window)
{
    auto* list = window.findChild<QListWidget*>(QStringLiteral("diskListWidget"));
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Rows alone are not enough: the list must also be enabled before the wait ends.
        if (list->count() > 0 && list->isEnabled())
            loop.quit();
    });
    poll.start(20);
    // Gives up after 20 seconds so that a scan that never finishes cannot hang the run. Selecting
    // row 0 of an empty list then does nothing.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    list->setCurrentRow(0);
}

// The View menu entry that reveals each hidden tool page.
const char* viewEntryOf(const QString& page)
{
    // The entries are source texts; windowOnTab translates them before comparing, so one table
    // serves both languages.
    const struct {
        const char* page;
        const char* entry;
    } entries[] = {{"selfTestTab", "Self-Test"},
                   {"trendsTab", "Trends"},
                   {"sectorScanTab", "Bad Sectors"},
                   {"storageTab", "Storage Analysis"},
                   {"vendorTab", "Vendor / FARM"}};
    for (const auto& e : entries) {
        if (page == QLatin1String(e.page))
            return e.entry;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<Kestrova> scannedWindow(const ScreenContext& c, bool withTray)
{
    std::unique_ptr<Kestrova> window = constructedWindow(c, withTray);
    waitForFirstScan(*window);
    return window;
}

std::unique_ptr<Kestrova> openedWindow(const ScreenContext& c)
{
    std::unique_ptr<Kestrova> window = constructedWindow(c, false);
    window->showOnStartup();
    waitForFirstScan(*window);
    return window;
}

std::unique_ptr<Kestrova> windowOnTab(const ScreenContext& c, const char* page)
{
    std::unique_ptr<Kestrova> window = openedWindow(c);
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("detailTabs"));
    const int index = tabs->indexOf(window->findChild<QWidget*>(QLatin1String(page)));
    // A hidden tab cannot simply be made current; its page is opened through the menu action
    // below.
    if (tabs->tabBar()->isTabVisible(index)) {
        tabs->setCurrentIndex(index);
        return window;
    }
    // The comparison is exact, so the translated text must equal the action's text, including any
    // mnemonic ampersand, or nothing is triggered.
    const QString entry = QCoreApplication::translate("Kestrova", viewEntryOf(QLatin1String(page)));
    for (QAction* action : window->findChild<QMenu*>(QStringLiteral("menuView"))->actions()) {
        if (action->text() == entry)
            action->trigger();
    }
    return window;
}

} // namespace screens
