#pragma once

#include "screens/screenregistry.h"

#include <memory>

class Kestrova;

// The main window for the screens: on the simulated drives, its first scan done and
// the first disk selected.
namespace screens {

std::unique_ptr<Kestrova> scannedWindow(const ScreenContext& c, bool withTray = false);

// The window with one detail page shown (a hidden tool tab is revealed as its View
// menu entry would); `page` is the page's object name.
std::unique_ptr<Kestrova> windowOnTab(const ScreenContext& c, const char* page);

} // namespace screens
