#pragma once

#include <QObject>
#include <memory>

namespace platform {

// System-wide hot keys bound to one window: a key with modifiers that reaches the
// program whichever window has the focus. Registration fails when the window
// system has no such facility or another program holds the combination.
class GlobalHotKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Binds id to the combination (modifiers: Qt::ControlModifier, Qt::AltModifier,
    // Qt::ShiftModifier, Qt::MetaModifier; key: Qt::Key_A .. Qt::Key_Z, Qt::Key_0 ..
    // Qt::Key_9). Held keys do not repeat. Re-registering an id replaces its binding.
    virtual bool registerHotKey(int id, Qt::KeyboardModifiers modifiers, int key) = 0;
    // Unbinding an id that is not bound does nothing.
    virtual void unregisterHotKey(int id) = 0;

Q_SIGNALS:
    void activated(int id);
};

// X11 key grabs on the root window where the program runs on X11 (Xorg, Xvfb,
// XWayland); elsewhere a hot-key set whose registrations always fail.
std::unique_ptr<GlobalHotKeys> createGlobalHotKeys();

} // namespace platform
