// Preloaded (LD_PRELOAD) into a Qt Widgets program by bench_startup. Once the first
// main window has been painted and the paint handed to the window system, it writes
// the monotonic clock (8 bytes, nanoseconds) to the file descriptor named in
// KESTROVA_BENCH_PAINT_FD. The program itself is not changed.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(int fd) : m_fd(fd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_fd < 0 || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        if (!qobject_cast<QMainWindow*>(static_cast<QWidget*>(watched)->window()))
            return false;
        // Painting of the window has begun; the queued call runs once this paint
        // and its flush are done.
        const int fd = m_fd;
        m_fd = -1;
        QTimer::singleShot(0, qApp, [fd] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const std::int64_t ns = std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
            [[maybe_unused]] const ssize_t written = ::write(fd, &ns, sizeof ns);
            ::close(fd);
        });
        return false;
    }

private:
    int m_fd;
};

void installProbe()
{
    const char* fd = std::getenv("KESTROVA_BENCH_PAINT_FD");
    if (fd && *fd)
        qApp->installEventFilter(new FirstPaintProbe(std::atoi(fd)));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
