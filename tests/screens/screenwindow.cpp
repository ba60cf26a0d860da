#include "screens/screenwindow.h"

#include "app/settings/appsettings.h"
#include "mainwindow/kestrova.h"
#include "mainwindow/windowports.h"
#include "support/alertmatrixrows.h"

#include <QEventLoop>
#include <QTabBar>
#include <QTimer>

namespace screens {

std::unique_ptr<Kestrova> scannedWindow(const ScreenContext& c, bool withTray)
{
    AppSettings settings = AppSettings::load();
    settings.darkTheme = c.dark; // the window applies the stored theme itself
    settings.language = c.language; // dates in the language of the texts
    settings.checkUpdatesOnStartup = false;
    // The simulated drives raise alerts at the first scan: no modal alert boxes here.
    for (AlertMatrixEntry* row : testsupport::alertMatrixRows(settings.alertMatrix))
        row->popup = false;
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

std::unique_ptr<Kestrova> windowOnTab(const ScreenContext& c, const char* page)
{
    std::unique_ptr<Kestrova> window = scannedWindow(c);
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("detailTabs"));
    const int index = tabs->indexOf(window->findChild<QWidget*>(QLatin1String(page)));
    tabs->tabBar()->setTabVisible(index, true);
    tabs->setCurrentIndex(index);
    return window;
}

} // namespace screens
