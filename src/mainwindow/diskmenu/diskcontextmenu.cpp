/*
 * Fills a menu for one disk and returns its actions, so that the caller can tell which entry was
 * chosen. No action is connected to a slot here. The secure-erase entry depends on an eligibility
 * check made while the menu is filled, so the menu reflects the disk's state at that moment.
 */
#include "mainwindow/diskmenu/diskcontextmenu.h"

#include "disk/control/secureerase.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

namespace {

// Gives the free functions below a tr() that looks texts up in the "Kestrova" context.
class KestrovaText {
    Q_DECLARE_TR_FUNCTIONS(Kestrova)
};

// Wide enough for the entries' own texts; a longer reason wraps instead of
// stretching the menu.
constexpr int NoteWidth = 300;

// A grey note under a disabled entry, as the controls without a counterpart show theirs.
QAction* addNote(QMenu* menu, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("secureEraseNote"));
    label->setWordWrap(true);
    label->setFixedWidth(NoteWidth);
    label->setContentsMargins(24, 0, 8, 4);
    label->setStyleSheet(QStringLiteral("color: #64748b; background: transparent;"));
    // The action takes ownership of the label and the menu owns the action, so both go with the
    // menu.
    auto* note = new QWidgetAction(menu);
    note->setDefaultWidget(label);
    // Disabled so that the note can be read but not chosen.
    note->setEnabled(false);
    menu->addAction(note);
    return note;
}

} // namespace

DiskContextMenuActions fillDiskContextMenu(QMenu* menu, const DiskInfo& disk)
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
    // Checked after the entry is added: an ineligible disk keeps the entry, greyed out, and the
    // user sees why.
    const SecureEraseEligibility erase = DiskSecureErase::checkEligibility(disk);
    if (!erase.eligible) {
        actions.secureErase->setEnabled(false);
        actions.secureErase->setToolTip(erase.reason);
        actions.secureErase->setStatusTip(erase.reason);
        // A QMenu shows no tool tips of its actions unless told to.
        menu->setToolTipsVisible(true);
        // The note is appended at the end, so it lands under secure erase only while that is the
        // last entry added. A new entry belongs above secure erase or after this block.
        actions.secureEraseNote = addNote(menu, erase.reason);
    }
    return actions;
}
