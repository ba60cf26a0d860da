#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QWidget;

// Holds work that is not part of a window's first frame until that frame is on the
// screen, so that showing the window is not delayed by it. Work asked for while the
// window is hidden, or once its first frame is painted, runs at once; work asked for
// between showing and painting runs, in order, right after the paint (or when the
// window is hidden again first).
class FirstFrameGate : public QObject {
public:
    explicit FirstFrameGate(QWidget* window);

    void whenPainted(std::function<void()> work);
    // Shown, and the first frame not painted yet.
    bool framePending() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void postRun();
    void runWaiting();

    QWidget* m_window;
    bool m_painted = false;
    bool m_runPosted = false;
    std::vector<std::function<void()>> m_waiting;
};
