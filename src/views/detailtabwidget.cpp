#include "views/detailtabwidget.h"

#include <QHelpEvent>
#include <QTabBar>
#include <QToolTip>
#include <algorithm>
#include <climits>

namespace {

class DetailTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

    int wholeWidth(int index) const { return QTabBar::tabSizeHint(index).width(); }

protected:
    // When the shown tabs do not fit whole, the widest give way first: every tab is
    // held to one common width, chosen so that together they fill the bar, and
    // captions that do not fit it are cut with "…". (QTabBar alone takes the same
    // number of pixels from each tab, cutting "Log" to "L…" beside a whole "Disk
    // Performance".)
    // A bar not shown has no room to share: while the window is built its tabs are
    // laid out whole, and the bar lays them out again for its room when shown.
    QSize tabSizeHint(int index) const override
    {
        const QSize whole = QTabBar::tabSizeHint(index);
        if (!isVisible())
            return whole;
        const int width = qMin(whole.width(), qMax(commonWidth(), minimumTabSizeHint(index).width()));
        return QSize(width, whole.height());
    }

    void showEvent(QShowEvent* event) override
    {
        QTabBar::showEvent(event);
        setElideMode(elideMode()); // lays the tabs out again, now for the room they have
    }

    // QTabBar keeps three characters of a caption and never shortens one of three or
    // fewer (most Chinese captions): too wide once the tool tabs are shown too. Here
    // a tab may shrink to its icon, its caption cut to "…" or less.
    QSize minimumTabSizeHint(int index) const override
    {
        const QSize whole = QTabBar::tabSizeHint(index);
        return QSize(whole.width() - fontMetrics().horizontalAdvance(tabText(index)), whole.height());
    }

    // A shortened caption is shown whole in a tool tip.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            const int index = tabAt(help->pos());
            if (index >= 0 && tabToolTip(index).isEmpty() && tabRect(index).width() < wholeWidth(index)) {
                QToolTip::showText(help->globalPos(), tabText(index), this, tabRect(index));
                return true;
            }
        }
        return QTabBar::event(event);
    }

private:
    // The largest width w with sum(min(whole, w)) within the room of the tab widget;
    // no limit when every tab fits whole.
    int commonWidth() const
    {
        const int room = parentWidget() ? parentWidget()->width() : width();
        QList<int> widths;
        for (int index = 0; index < count(); ++index) {
            if (isTabVisible(index))
                widths << wholeWidth(index);
        }
        std::sort(widths.begin(), widths.end());
        int left = room;
        for (int i = 0; i < widths.size(); ++i) {
            const int remaining = int(widths.size()) - i;
            if (widths.at(i) * remaining > left)
                return left / remaining;
            left -= widths.at(i);
        }
        return INT_MAX;
    }
};

} // namespace

DetailTabWidget::DetailTabWidget(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new DetailTabBar(this));
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
}

int DetailTabWidget::wholeTabWidth(int index) const
{
    return static_cast<const DetailTabBar*>(tabBar())->wholeWidth(index);
}

int DetailTabWidget::wholeTabsWidth() const
{
    int width = 0;
    for (int index = 0; index < count(); ++index) {
        if (tabBar()->isTabVisible(index))
            width += wholeTabWidth(index);
    }
    return width;
}

void DetailTabWidget::resizeEvent(QResizeEvent* event)
{
    // The tabs' widths depend on this widget's width: lay the bar out again before
    // this widget places it.
    tabBar()->setElideMode(tabBar()->elideMode());
    QTabWidget::resizeEvent(event);
}
