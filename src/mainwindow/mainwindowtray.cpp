// The main tray icon and its menu.
#include "mainwindow/kestrova.h"

#include "app/shell/integration.h"
#include "mainwindow/windowports.h"
#include "views/prompter.h"

#include <QMenu>

// Does nothing without a system tray, so the icon, the menu and its actions come into being only
// when one is available.
void Kestrova::setupTrayIcon()
{
    if (windowPorts().systemTrayAvailable()) {
        trayIcon = new QSystemTrayIcon(this);
        QIcon icon = loadAssetIcon(QStringLiteral("app-icon.png"));
        // A tray icon needs a picture to be seen, so the style's drive icon stands in when the
        // asset does not load.
        if (icon.isNull())
            icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
        trayIcon->setIcon(icon);
        trayIcon->setToolTip(tr("Tolvane - Disk Health Monitor"));

        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("trayMenu"));
        // The actions start with empty texts; retranslateTrayMenu() fills them in below, which
        // keeps the captions in one place.
        trayShowAction = menu->addAction(QString(), this, &Kestrova::onShowWindowTriggered);
        trayRefreshAction = menu->addAction(QString(), this, &Kestrova::onRefreshTriggered);
        traySettingsAction = menu->addAction(QString(), this, &Kestrova::onSettingsTriggered);
        trayStatusWindowAction = menu->addAction(QString(), this, &Kestrova::onShowStatusWindowTriggered);
        trayMessageLogAction = menu->addAction(QString(), this, &Kestrova::onShowAlertLogTriggered);
        menu->addSeparator();
        trayQuitAction = menu->addAction(QString(), this, &Kestrova::onQuitTriggered);
        retranslateTrayMenu();
        connect(trayIcon, &QSystemTrayIcon::activated, this, &Kestrova::onTrayActivated);
        // The tray icon does not take ownership of the menu; the window given as its parent
        // deletes it.
        trayIcon->setContextMenu(menu);
        trayIcon->show();
    }

}

// Sets the captions on the existing actions, so it can run again after a language change without
// rebuilding the menu. An entry whose action is null is skipped.
void Kestrova::retranslateTrayMenu()
{
    const QList<QPair<QAction*, QString>> texts = {
        {trayShowAction, tr("Show Window")},           {trayRefreshAction, tr("Refresh Now")},
        {traySettingsAction, tr("Configuration...")},  {trayStatusWindowAction, tr("Status Window")},
        {trayMessageLogAction, tr("Message Log")},     {trayQuitAction, tr("Quit")}};
    for (const auto& [action, text] : texts) {
        if (action)
            action->setText(text);
    }
}
