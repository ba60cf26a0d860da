#include "mainwindow/diskmenu/diskcontextmenu.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

class KestrovaText {
    Q_DECLARE_TR_FUNCTIONS(Kestrova)
};

} // namespace

DiskContextMenuActions fillDiskContextMenu(QMenu* menu)
{
    DiskContextMenuActions actions;
    actions.thresholds = menu->addAction(KestrovaText::tr("Temperature thresholds for this disk..."));
    actions.calibration = menu->addAction(KestrovaText::tr("SMART raw value calibration..."));
    menu->addSeparator();
    QMenu* surface = menu->addMenu(KestrovaText::tr("Surface test (this disk)"));
    actions.quickScan = surface->addAction(KestrovaText::tr("Quick scan"));
    actions.deepScan = surface->addAction(KestrovaText::tr("Deep scan"));
    QMenu* selfTest = menu->addMenu(KestrovaText::tr("SMART self-test (this disk)"));
    actions.shortTest = selfTest->addAction(KestrovaText::tr("Short test"));
    actions.extendedTest = selfTest->addAction(KestrovaText::tr("Extended test"));
    menu->addSeparator();
    actions.reinitialize = menu->addAction(KestrovaText::tr("Reinitialize disk structure..."));
    actions.secureErase = menu->addAction(KestrovaText::tr("Secure erase / destroy data..."));
    return actions;
}
