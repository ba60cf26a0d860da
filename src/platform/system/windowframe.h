#pragma once

#include <QtGlobal>

namespace platform {

// Asks the window system to draw the frame of a native window dark or light.
// X11 and Wayland decorations follow the desktop's own theme, so this does nothing here.
inline void setDarkWindowFrame(quintptr nativeWindow, bool dark)
{
    Q_UNUSED(nativeWindow);
    Q_UNUSED(dark);
}

} // namespace platform
