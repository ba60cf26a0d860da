#include "views/detailtabwidget.h"

#include <QHelpEvent>
#include <QTabBar>
#include <QToolTip>

namespace {

class DetailTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    using QTabBar::tabSizeHint;

protected:
    // QTabBar keeps three characters of a caption and never shortens one of three or
    // fewer (most Chinese captions): too wide once the tool tabs are shown too. Here
    // a tab may shrink to its icon, its caption cut to "…" or less.
    QSize minimumTabSizeHint(int index) const override
    {
        const QSize whole = tabSizeHint(index);
        return QSize(whole.width() - fontMetrics().horizontalAdvance(tabText(index)), whole.height());
    }

    // A shortened caption is shown whole in a tool tip.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            const int index = tabAt(help->pos());
            if (index >= 0 && tabToolTip(index).isEmpty() && tabRect(index).width() < tabSizeHint(index).width()) {
                QToolTip::showText(help->globalPos(), tabText(index), this, tabRect(index));
                return true;
            }
        }
        return QTabBar::event(event);
    }
};

} // namespace

DetailTabWidget::DetailTabWidget(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new DetailTabBar(this));
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
}

int DetailTabWidget::wholeTabsWidth() const
{
    const auto* bar = static_cast<const DetailTabBar*>(tabBar());
    int width = 0;
    for (int index = 0; index < bar->count(); ++index) {
        if (bar->isTabVisible(index))
            width += bar->tabSizeHint(index).width();
    }
    return width;
}
