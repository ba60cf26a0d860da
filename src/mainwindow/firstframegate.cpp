#include "mainwindow/firstframegate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

FirstFrameGate::FirstFrameGate(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

void FirstFrameGate::whenPainted(std::function<void()> work)
{
    if (!framePending() && m_waiting.empty()) {
        work();
        return;
    }
    m_waiting.push_back(std::move(work));
}

bool FirstFrameGate::framePending() const
{
    return !m_painted && m_window->isVisible();
}

bool FirstFrameGate::eventFilter(QObject* watched, QEvent* event)
{
    if (m_painted || !watched->isWidgetType())
        return false;
    QCoreApplication* application = QCoreApplication::instance();
    switch (event->type()) {
    case QEvent::Show:
        // While shown, the paint events of all the window's widgets are watched: the
        // window itself may be covered by opaque children and get none.
        if (watched == m_window)
            application->installEventFilter(this);
        break;
    case QEvent::Hide:
        if (watched == m_window) {
            application->removeEventFilter(this);
            postRun(); // hidden before its first frame: nothing waits for it any more
        }
        break;
    case QEvent::Paint:
        if (static_cast<QWidget*>(watched)->window() == m_window) {
            m_painted = true;
            application->removeEventFilter(this);
            m_window->removeEventFilter(this);
            postRun(); // the frame is on the screen once this paint and its flush are done
        }
        break;
    default:
        break;
    }
    return false;
}

void FirstFrameGate::postRun()
{
    if (m_runPosted || m_waiting.empty())
        return;
    m_runPosted = true;
    QTimer::singleShot(0, this, [this] { runWaiting(); });
}

void FirstFrameGate::runWaiting()
{
    m_runPosted = false;
    // Work may ask for more work; it runs after what waited before it.
    while (!m_waiting.empty()) {
        std::function<void()> work = std::move(m_waiting.front());
        m_waiting.erase(m_waiting.begin());
        work();
    }
}
