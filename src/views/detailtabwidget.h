#pragma once

#include <QTabWidget>

// The main window's detail tabs. Their bar has no scroll buttons, so every shown tab
// stays in reach; when more tabs are shown than the bar holds whole, the captions
// share the width and are cut with "…" (down to the icon), instead of
// the bar demanding a wider window.
class DetailTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit DetailTabWidget(QWidget* parent = nullptr);

    // The width the shown tabs take with their whole captions.
    int wholeTabsWidth() const;
};
