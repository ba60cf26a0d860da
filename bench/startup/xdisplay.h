#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <sys/types.h>

struct xcb_connection_t;

// A virtual X server of the benchmark's own (Xvfb on a free display number), the
// same for every program measured.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts Xvfb with one screen of the given size; false when it does not come up.
    bool start(int width, int height);
    QByteArray name() const { return m_name; } // ":N"

private:
    pid_t m_pid = -1;
    QByteArray m_name;
};

// Watches a display for the first paint of a program's top-level window: every
// window created on the root gets a damage object, and the first damage of one that
// is not a dialog of another window (no WM_TRANSIENT_FOR) is that first paint. The
// server reports damage once it has drawn what the program sent, so the moment is
// the same for every toolkit, without touching the programs.
class FirstPaintWatch {
public:
    FirstPaintWatch() = default;
    ~FirstPaintWatch();
    FirstPaintWatch(const FirstPaintWatch&) = delete;
    FirstPaintWatch& operator=(const FirstPaintWatch&) = delete;

    bool connectTo(const QByteArray& display);

    // Drops what the windows of earlier programs reported; call before a start.
    void forgetEarlierWindows();

    // Waits up to `timeoutMs` for a first paint; `atPaint` runs the moment it is seen
    // (to sample the program's processor time). Returns the monotonic time of the
    // paint in nanoseconds, or -1.
    std::int64_t waitForFirstPaint(int timeoutMs, const std::function<void()>& atPaint);

private:
    void watchNewWindow(std::uint32_t window);
    bool isDialog(std::uint32_t window);

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_transientForAtom = 0;
    std::uint8_t m_damageEventBase = 0;
};

std::int64_t monotonicNs();
