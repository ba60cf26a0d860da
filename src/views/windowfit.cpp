/*
 * Keeps a top-level window, frame included, inside the usable area of its screen. fitIntoScreen
 * places it at once and, if the native window is not yet exposed, leaves a one-shot event filter
 * that places it again at the first exposure. The arithmetic is in fittedWindowGeometry, which
 * treats width and height alike through fittedSpan and touches no widget.
 */
#include "views/windowfit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// One axis: the frame's start and length within [areaStart, areaStart + areaLength).
struct Span {
    int start;
    int length;
};

// In an area 0..1000 a frame of 300 starting at 900 moves to 700. With a minimum of 1100 and 16 of
// frame the length is 1116, the last start falls to -116, and the window begins at 0.
Span fittedSpan(int areaStart, int areaLength, int frameStart, int frameLength, int extra, int minimumLength)
{
    // `extra` is the frame's share of the length; the client keeps at least its minimum.
    const int length = qMax(qMin(frameLength, areaLength), minimumLength + extra);
    const int lastStart = areaStart + areaLength - length;
    const int start = lastStart < areaStart ? areaStart : qBound(areaStart, frameStart, lastStart);
    return {start, length};
}

QMargins frameMarginsOf(const QWidget* window)
{
    // All margins are 0 while the window has no frame yet, hence the second placing.
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void placeInsideScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    // The larger of the set minimum and the layout's own, per direction.
    const QSize minimum = window->minimumSize().expandedTo(window->minimumSizeHint());
    const QRect placed = fittedWindowGeometry(screen->availableGeometry(), frameMarginsOf(window), window->geometry(), minimum);
    if (placed != window->geometry())
        window->setGeometry(placed);
}

// Places the window once more at the first exposure of its native window: a window
// manager frames it before it shows it.
class FramedRefit : public QObject {
public:
    // As a child of the window it goes with it, even if no exposure ever comes.
    FramedRefit(QWidget* window, QWindow* native) : QObject(window), m_window(window) { native->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            // Removed first, so that placing the window cannot bring it back here; deleteLater
            // because its own handler is still running.
            watched->removeEventFilter(this);
            placeInsideScreen(m_window);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

QRect fittedWindowGeometry(const QRect& available, const QMargins& frame, const QRect& wanted, const QSize& minimum)
{
    const QRect frameRect = wanted.marginsAdded(frame);
    if (available.contains(frameRect))
        return wanted;
    const int extraWidth = frame.left() + frame.right();
    const int extraHeight = frame.top() + frame.bottom();
    const Span x = fittedSpan(available.left(), available.width(), frameRect.left(), frameRect.width(), extraWidth,
                              minimum.width());
    const Span y = fittedSpan(available.top(), available.height(), frameRect.top(), frameRect.height(), extraHeight,
                              minimum.height());
    return QRect(x.start, y.start, x.length, y.length).marginsRemoved(frame);
}

void fitIntoScreen(QWidget* window)
{
    placeInsideScreen(window);
    if (QWindow* native = window->windowHandle(); native && !native->isExposed())
        new FramedRefit(window, native);
}
