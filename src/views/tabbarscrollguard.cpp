#include "views/tabbarscrollguard.h"

#include <QEvent>
#include <QTabBar>
#include <QTimer>

namespace {

class TabBarScrollGuard : public QObject {
public:
    explicit TabBarScrollGuard(QTabBar* bar) : QObject(bar), m_bar(bar)
    {
        bar->installEventFilter(this);
        connect(bar, &QTabBar::currentChanged, this, &TabBarScrollGuard::checkLater);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_bar && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            checkLater(); // the bar lays its tabs out after this filter
        return false;
    }

private:
    void checkLater() { QTimer::singleShot(0, this, &TabBarScrollGuard::check); }

    void check()
    {
        int first = -1;
        int last = -1;
        for (int i = 0; i < m_bar->count(); ++i) {
            if (m_bar->isTabVisible(i)) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        const int hiddenLast = m_bar->count() - 1;
        if (first < 0 || last == hiddenLast || m_bar->tabRect(first).left() <= 0)
            return;
        // Showing and hiding the last tab again lays the bar out from its start.
        const QSignalBlocker quiet(m_bar);
        m_bar->setTabVisible(hiddenLast, true);
        m_bar->setTabVisible(hiddenLast, false);
    }

    QTabBar* m_bar;
};

} // namespace

void guardTabBarScrolling(QTabBar* bar)
{
    if (bar)
        new TabBarScrollGuard(bar);
}
