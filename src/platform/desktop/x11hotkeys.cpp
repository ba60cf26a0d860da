/*
 * Grabs key combinations on the X11 root window and reports their presses as hot-key activations.
 * Registering translates Qt keys and modifiers into an X keycode and mask, grabs them and stores
 * the binding under its id; the native event filter later compares incoming key events with those
 * stored bindings. The factory needs a running QGuiApplication on X11, and otherwise hands out an
 * implementation that refuses every registration.
 */
#include "platform/desktop/globalhotkeys.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>

#include <cstdlib>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace platform {

namespace {

// Lock modifiers that must not stop a hot key: Caps Lock, Num Lock (Mod2).
constexpr quint16 kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Only these bits of an event's state are compared with a binding. With Num Lock on, Ctrl plus a
// key arrives as 0x14; masked with 0x4D it becomes 0x04, which equals a binding for Ctrl alone.
constexpr quint16 kRelevantMasks = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_4;

quint16 xModifiers(Qt::KeyboardModifiers modifiers)
{
    quint16 mask = 0;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

KeySym keySymOf(int key)
{
    // Both ranges are contiguous in Qt and in X, so an offset is enough: Key_C is Key_A + 2 and
    // becomes XK_a + 2, the keysym of "c".
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return KeySym(XK_a + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return KeySym(XK_0 + (key - Qt::Key_0));
    return NoSymbol;
}

class NoGlobalHotKeys : public GlobalHotKeys {
public:
    bool registerHotKey(int, Qt::KeyboardModifiers, int) override { return false; }
    void unregisterHotKey(int) override {}
};

class X11GlobalHotKeys : public GlobalHotKeys, public QAbstractNativeEventFilter {
public:
    X11GlobalHotKeys(Display* display, xcb_connection_t* connection)
        : m_display(display)
        , m_connection(connection)
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
    {
        QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
    }

    ~X11GlobalHotKeys() override
    {
        // The dispatcher may already be gone when the application shuts down, so it is looked up
        // again here.
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->removeNativeEventFilter(this);
        for (auto it = m_bindings.cbegin(); it != m_bindings.cend(); ++it)
            ungrab(it.value());
        xcb_flush(m_connection);
    }

    bool registerHotKey(int id, Qt::KeyboardModifiers modifiers, int key) override
    {
        // The old binding is dropped before the new one is tried, so a failed re-registration
        // leaves the id unbound.
        unregisterHotKey(id);
        const KeySym sym = keySymOf(key);
        if (sym == NoSymbol)
            return false;
        const Binding binding{XKeysymToKeycode(m_display, sym), xModifiers(modifiers)};
        // Keycode 0 means that the current keyboard layout has no key for this symbol. It must not
        // reach the grab, where 0 stands for any key.
        if (binding.keycode == 0)
            return false;
        bool failed = false;
        // The server matches a grab's modifiers exactly, so the combination is grabbed once for
        // each state of the two locks. The checked request waits for the server's reply, which
        // makes a refusal known before this method returns.
        for (quint16 lock : kLockMasks) {
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(m_connection, 1, m_root, binding.modifiers | lock,
                                                                  binding.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
                failed = true; // BadAccess: another client holds the combination
                free(error);
            }
        }
        if (failed) {
            // Some of the grabs may have succeeded before or after the refused one; releasing them
            // all keeps a failed registration from holding part of the combination.
            ungrab(binding);
            xcb_flush(m_connection);
            return false;
        }
        m_bindings.insert(id, binding);
        return true;
    }

    void unregisterHotKey(int id) override
    {
        const auto it = m_bindings.constFind(id);
        if (it == m_bindings.cend())
            return;
        ungrab(it.value());
        m_bindings.erase(it);
        xcb_flush(m_connection);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<xcb_generic_event_t*>(message);
        // The top bit only marks events sent by another client through SendEvent; the event type
        // is in the lower seven.
        const quint8 type = event->response_type & 0x7f;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (key->event != m_root)
            return false;
        for (auto it = m_bindings.begin(); it != m_bindings.end(); ++it) {
            Binding& binding = it.value();
            if (binding.keycode != key->detail || binding.modifiers != (key->state & kRelevantMasks))
                continue;
            if (type == XCB_KEY_RELEASE) {
                // Kept for comparison with the next press: after a release at 5000, a press at
                // 5000 is a repeat and is swallowed, while one at 5040 activates again.
                binding.lastRelease = key->time;
                return true;
            }
            // Auto-repeat sends a release and a press with one time stamp: no repeat.
            if (binding.lastRelease != 0 && binding.lastRelease == key->time)
                return true;
            // The id is copied and the loop left right after the signal, because a slot may
            // register or unregister keys and so invalidate the iterator.
            const int id = it.key();
            Q_EMIT activated(id);
            return true;
        }
        return false;
    }

private:
    struct Binding {
        xcb_keycode_t keycode = 0;
        quint16 modifiers = 0;
        xcb_timestamp_t lastRelease = 0;
    };

    void ungrab(const Binding& binding)
    {
        for (quint16 lock : kLockMasks)
            xcb_ungrab_key(m_connection, binding.keycode, m_root, binding.modifiers | lock);
    }

    Display* m_display;
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    QHash<int, Binding> m_bindings;
};

} // namespace

std::unique_ptr<GlobalHotKeys> createGlobalHotKeys()
{
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (x11->display() && x11->connection() && QAbstractEventDispatcher::instance())
            return std::make_unique<X11GlobalHotKeys>(x11->display(), x11->connection());
    }
    return std::make_unique<NoGlobalHotKeys>();
}

} // namespace platform
