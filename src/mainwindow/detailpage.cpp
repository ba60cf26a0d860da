#include "mainwindow/detailpage.h"
#include "views/plaintext.h"

DetailPage::DetailPage(QWidget* parent) : QWidget(parent) {}

void DetailPage::setContents(std::function<void()> build, std::function<void()> retranslate)
{
    m_build = std::move(build);
    m_retranslate = std::move(retranslate);
}

void DetailPage::build()
{
    if (m_built || !m_build)
        return;
    m_built = true; // the contents may ask whether their page is built while they fill it
    m_build();
    showLabelsAsPlainText(this);
}

void DetailPage::retranslate()
{
    if (m_built && m_retranslate)
        m_retranslate();
}

// Built while still hidden, so the new contents show with the page, never after it.
void DetailPage::setVisible(bool visible)
{
    if (visible)
        build();
    QWidget::setVisible(visible);
}
