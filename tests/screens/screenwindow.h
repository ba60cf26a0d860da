#pragma once

#include "screens/screenregistry.h"

#include <memory>

class Kestrova;

// The main window for the screens, on the simulated drives, its first scan done and
// the first disk selected.
namespace screens {

// Built but not shown (the tray menu's screen shows only its menu).
std::unique_ptr<Kestrova> scannedWindow(const ScreenContext& c, bool withTray = false);

// Opened as the program opens it: shown by Kestrova::showOnStartup at the size it
// chooses, then scanned. Screens of it are registered without a size of their own.
std::unique_ptr<Kestrova> openedWindow(const ScreenContext& c);

// The opened window with one detail page shown as a user shows it: a tab of the bar
// clicked, or a hidden tool tab revealed through its View menu entry; `page` is the
// page's object name.
std::unique_ptr<Kestrova> windowOnTab(const ScreenContext& c, const char* page);

} // namespace screens
