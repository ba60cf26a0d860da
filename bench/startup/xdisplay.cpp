/*
 * Brings up a virtual X server and measures when a program's first window that is not a dialog is
 * drawn on it. start() must succeed before name() is usable; connectTo() then opens the xcb
 * connection that the other watch methods share. For each measured program, forgetEarlierWindows()
 * empties the event queue, and waitForFirstPaint() turns window creations into damage objects and
 * the first fitting damage event into a time. Times are CLOCK_MONOTONIC nanoseconds, so they
 * compare across processes on the machine.
 */
#include "xdisplay.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

bool VirtualDisplay::start(int width, int height)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    // Only the write end may pass to Xvfb; the read end closes on exec.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const QByteArray fd = QByteArray::number(fds[1]);
    const QByteArray screen = QByteArray::number(width) + 'x' + QByteArray::number(height) + "x24";
    const char* argv[] = {"Xvfb", "-displayfd", fd.constData(), "-screen", "0", screen.constData(),
                          "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, read() returns 0 if Xvfb exits early, instead of waiting out
    // the poll.
    close(fds[1]);
    if (spawned != 0) {
        m_pid = -1;
        close(fds[0]);
        return false;
    }
    // Xvfb writes the display number once it accepts connections.
    QByteArray number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    // No digits came, through timeout or exit. m_pid stays set, so the destructor still ends and
    // reaps the process.
    if (number.isEmpty())
        return false;
    m_name = ':' + number;
    return true;
}

FirstPaintWatch::~FirstPaintWatch()
{
    // xcb_connect returns a connection object even on failure, so this also frees one that
    // connectTo() rejected.
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool FirstPaintWatch::connectTo(const QByteArray& display)
{
    m_connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(m_connection))
        return false;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;

    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
    if (!damage || !damage->present)
        return false;
    m_damageEventBase = damage->first_event;
    free(xcb_damage_query_version_reply(m_connection,
                                        xcb_damage_query_version(m_connection, XCB_DAMAGE_MAJOR_VERSION,
                                                                 XCB_DAMAGE_MINOR_VERSION),
                                        nullptr));

    static const char atomName[] = "WM_TRANSIENT_FOR";
    if (xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, sizeof atomName - 1, atomName), nullptr)) {
        m_transientForAtom = atom->atom;
        free(atom);
    }
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
    return true;
}

// The non-empty level reports when damage goes from none to some. Nothing here clears it, so each
// window reports once.
void FirstPaintWatch::watchNewWindow(std::uint32_t window)
{
    // Input-only windows refuse a damage object; the error is read and dropped.
    xcb_damage_create(m_connection, xcb_generate_id(m_connection), window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(m_connection);
}

void FirstPaintWatch::forgetEarlierWindows()
{
    // A round trip: everything the server sent before it has arrived.
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    // Creation events go too, so windows made before this call get no damage object.
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
        free(event);
}

bool FirstPaintWatch::isDialog(std::uint32_t window)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, m_transientForAtom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool dialog = reply && xcb_get_property_value_length(reply) > 0;
    free(reply);
    return dialog;
}

std::int64_t FirstPaintWatch::waitForFirstPaint(int timeoutMs, const std::function<void()>& atPaint)
{
    const std::int64_t deadline = monotonicNs() + std::int64_t(timeoutMs) * 1000000;
    pollfd p{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    for (;;) {
        // Drain the queue before polling: the round trip in isDialog() can leave events in xcb's
        // memory, where the socket no longer shows them.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // The top bit only marks events sent by another client.
            const std::uint8_t type = event->response_type & 0x7f;
            std::int64_t paintedNs = -1;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                // Override-redirect windows, such as menus and tooltips, are not main windows.
                if (created->parent == m_root && !created->override_redirect)
                    watchNewWindow(created->window);
            } else if (type == m_damageEventBase + XCB_DAMAGE_NOTIFY) {
                // Taken before the callback and the property request, so their cost stays out of
                // the result.
                const std::int64_t now = monotonicNs();
                const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                // Runs ahead of the dialog check, hence for a dialog's damage too; the last call
                // belongs to the returned paint.
                if (atPaint)
                    atPaint();
                if (!isDialog(damaged->drawable))
                    paintedNs = now;
            }
            free(event);
            if (paintedNs >= 0)
                return paintedNs;
        }
        if (xcb_connection_has_error(m_connection))
            return -1;
        const std::int64_t left = deadline - monotonicNs();
        if (left <= 0)
            return -1;
        // The extra millisecond keeps a short remainder from spinning: 400000 ns left gives a wait
        // of 1 ms, not 0.
        poll(&p, 1, int(left / 1000000) + 1);
    }
}
