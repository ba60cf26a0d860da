/*
 * Draws a push button in one of two ways, chosen by its width. At the one-line hint or wider the
 * style paints the whole button; below it the style paints an empty frame and the wrapped caption
 * is drawn on top. heightForWidth and paintEvent share that threshold and the same padding, so
 * they must change together.
 */
#include "settings/wrappingpushbutton.h"

#include "settings/wrappedtext.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <cmath>

namespace {

constexpr int kMinimumTextWidth = 160;

} // namespace

WrappingPushButton::WrappingPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    // Maximum lets a layout shrink the button but not stretch it beyond its one-line width.
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingPushButton::horizontalPadding() const
{
    // Whatever the style adds around the caption: a hint of 120 with a caption 80 wide leaves 40.
    return QPushButton::sizeHint().width() - fontMetrics().horizontalAdvance(text());
}

QSize WrappingPushButton::minimumSizeHint() const
{
    const QSize oneLine = QPushButton::sizeHint();
    return {qMin(oneLine.width(), horizontalPadding() + kMinimumTextWidth), oneLine.height()};
}

bool WrappingPushButton::hasHeightForWidth() const
{
    return true;
}

int WrappingPushButton::heightForWidth(int width) const
{
    const QSize oneLine = QPushButton::sizeHint();
    if (width >= oneLine.width())
        return oneLine.height();
    QTextLayout layout;
    layOutWrappedText(layout, text(), font(), qMax(1, width - horizontalPadding()), Qt::AlignHCenter);
    // The one-line height already holds one text line, so only the surplus is added: 48 pixels of
    // wrapped text at a font height of 16 add 32.
    const int extra = int(std::ceil(layout.boundingRect().height())) - fontMetrics().height();
    return oneLine.height() + qMax(0, extra);
}

void WrappingPushButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (width() >= QPushButton::sizeHint().width()) {
        painter.drawControl(QStyle::CE_PushButton, option);
        return;
    }
    // Too narrow for one line: the frame, then the caption in wrapped lines.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const int padding = horizontalPadding();
    QTextLayout layout;
    layOutWrappedText(layout, text(), font(), qMax(1, width() - padding), Qt::AlignHCenter);
    const QRectF block = layout.boundingRect();
    const QPointF origin(padding / 2, std::floor((height() - block.height()) / 2));
    painter.setPen(option.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    layout.draw(&painter, origin);
}
