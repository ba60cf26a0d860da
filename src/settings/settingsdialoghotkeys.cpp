// "Hot Keys": the four global hot keys and the status window at start-up.
#include "settings/settingsdialog.h"

#include "settings/settingspagekit.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

// Sets up five on/off switches from the stored settings. The key combinations are fixed words in
// the captions, so changing a shortcut means changing its caption here as well.
void SettingsDialog::createHotKeysControls()
{
    HotKeysPageControls& c = hotKeys_;
    const AppSettings& s = stored_;
    c.showWindow = createCheckBox(tr("Global hotkey: Ctrl+Alt+H to show / hide main window"),
                                  s.hotkeyShowWindowEnabled, "hotkeyShowWindowCheck", this);
    c.refresh = createCheckBox(tr("Global hotkey: Ctrl+Alt+R to refresh disk detection"), s.hotkeyRefreshEnabled,
                               "hotkeyRefreshCheck", this);
    c.statusWindow = createCheckBox(tr("Global hotkey: Ctrl+Alt+S to open status window"),
                                    s.hotkeyStatusWindowEnabled, "hotkeyStatusWindowCheck", this);
    c.messageLog = createCheckBox(tr("Global hotkey: Ctrl+Alt+L to open message log"), s.hotkeyMessageLogEnabled,
                                  "hotkeyMessageLogCheck", this);
    // Independent of the hot keys: it concerns the first disk scan, not a key press.
    c.statusWindowOnStartup = createCheckBox(tr("Show status window automatically after the first disk scan"),
                                             s.statusWindowShowOnStartup, "statusWindowOnStartupCheck", this);
}

void SettingsDialog::layoutHotKeysPage(QWidget* page, QVBoxLayout* layout)
{
    const HotKeysPageControls& c = hotKeys_;
    // The order in the braces is the order on the page. A new check box has to be added here as
    // well as in the create and read-back methods, or it will not be placed.
    for (QCheckBox* box : {c.showWindow, c.refresh, c.statusWindow, c.messageLog, c.statusWindowOnStartup})
        layout->addWidget(box);
    layout->addWidget(createHintLabel(
        tr("Hotkeys work while Kestrova is running. The main window must have been shown at least once."), true, page));
}

// Copies the switches into the record and does nothing else; no hot key is registered or released
// at this point.
void SettingsDialog::readBackHotKeys(AppSettings& record) const
{
    const HotKeysPageControls& c = hotKeys_;
    record.hotkeyShowWindowEnabled = c.showWindow->isChecked();
    record.hotkeyRefreshEnabled = c.refresh->isChecked();
    record.hotkeyStatusWindowEnabled = c.statusWindow->isChecked();
    record.hotkeyMessageLogEnabled = c.messageLog->isChecked();
    record.statusWindowShowOnStartup = c.statusWindowOnStartup->isChecked();
}
