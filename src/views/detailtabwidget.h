#pragma once

#include <QTabWidget>

// The main window's detail tabs. Their bar has no scroll buttons, so every shown tab
// stays in reach; when more tabs are shown than the bar holds whole, the widest
// captions are cut with "…" (down to the icon) instead of the bar demanding a wider
// window.
class DetailTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit DetailTabWidget(QWidget* parent = nullptr);

    // The width a tab takes with its whole caption, and all shown tabs together.
    int wholeTabWidth(int index) const;
    int wholeTabsWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
