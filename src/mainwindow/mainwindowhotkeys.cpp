// Global hot keys (Ctrl+Alt+H/R/S/L) and disk arrivals and removals.
#include "mainwindow/kestrova.h"

#include "mainwindow/windowports.h"
#include "platform/desktop/globalhotkeys.h"

namespace {

// A disk that appears or disappears is looked at once the system has settled.
constexpr int kDeviceChangeDelayMs = 2500;

struct HotKeyBinding {
    Kestrova::HotKeyId id;
    int key;
    bool AppSettings::*enabled;
};

constexpr HotKeyBinding kHotKeys[] = {
    {Kestrova::HotKeyShowWindow, Qt::Key_H, &AppSettings::hotkeyShowWindowEnabled},
    {Kestrova::HotKeyRefresh, Qt::Key_R, &AppSettings::hotkeyRefreshEnabled},
    {Kestrova::HotKeyStatusWindow, Qt::Key_S, &AppSettings::hotkeyStatusWindowEnabled},
    {Kestrova::HotKeyMessageLog, Qt::Key_L, &AppSettings::hotkeyMessageLogEnabled},
};

} // namespace

// Re-binds the enabled keys; a combination another program holds is skipped silently.
void Kestrova::registerHotKeys()
{
    unregisterHotKeys();
    if (!hotKeys)
        return;
    for (const HotKeyBinding& binding : kHotKeys) {
        if (settings.*binding.enabled
            && hotKeys->registerHotKey(binding.id, Qt::ControlModifier | Qt::AltModifier, binding.key))
            hotkeysRegistered = true;
    }
}

void Kestrova::unregisterHotKeys()
{
    if (hotKeys) {
        for (const HotKeyBinding& binding : kHotKeys)
            hotKeys->unregisterHotKey(binding.id);
    }
    hotkeysRegistered = false;
}

// Ids without an action are taken and ignored.
void Kestrova::runHotKey(int id)
{
    switch (id) {
    case HotKeyShowWindow:
        onShowWindowTriggered();
        break;
    case HotKeyRefresh:
        onRefreshTriggered();
        break;
    case HotKeyStatusWindow:
        onShowStatusWindowTriggered();
        break;
    case HotKeyMessageLog:
        onShowAlertLogTriggered();
        break;
    default:
        break;
    }
}

// Every arrival or removal arms a refresh of its own; nothing is coalesced.
void Kestrova::onDeviceChanged()
{
    windowPorts().singleShot(kDeviceChangeDelayMs, this, [this] { onRefreshTriggered(); });
}
