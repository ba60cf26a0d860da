#pragma once

#include <QWidget>
#include <functional>

// A page of the main window's detail tabs whose contents are built the first time it
// is shown, or earlier when something needs them (a job started from the disk list's
// menu writes to its page). Until then it is an empty widget: a start builds, styles
// and fills only the page it shows.
class DetailPage : public QWidget {
public:
    explicit DetailPage(QWidget* parent = nullptr);

    // `build` makes the contents; `retranslate` sets their texts again after a
    // language change (nothing happens for a page not built yet).
    void setContents(std::function<void()> build, std::function<void()> retranslate = {});
    bool isBuilt() const { return m_built; }
    void build();
    void retranslate();

    void setVisible(bool visible) override;

private:
    std::function<void()> m_build;
    std::function<void()> m_retranslate;
    bool m_built = false;
};
