/*
 * Draws a check box whose caption wraps within the width the layout grants. The size hint offers
 * the caption on one line, the minimum hint permits a narrower box, and heightForWidth tells the
 * layout how tall the wrapped text then becomes. Measuring and painting both call
 * layOutWrappedText with the same text, font and remaining width, so the painted lines fit the
 * height that was asked for.
 */
#include "settings/wrappingcheckbox.h"

#include "settings/wrappedtext.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <cmath>

namespace {

constexpr int kMinimumTextWidth = 120;

} // namespace

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingCheckBox::textLeft() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).left();
}

int WrappingCheckBox::indicatorHeight() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this).height();
}

QSize WrappingCheckBox::sizeHint() const
{
    return QCheckBox::sizeHint(); // the caption on one line
}

QSize WrappingCheckBox::minimumSizeHint() const
{
    const QSize oneLine = QCheckBox::sizeHint();
    // The width may shrink until 120 pixels remain for text, but a short caption asks for no more
    // than it needs. With the text starting at 20, a 300 pixel one-line hint gives 140, while a 90
    // pixel hint stays 90.
    return {qMin(oneLine.width(), textLeft() + kMinimumTextWidth), oneLine.height()};
}

bool WrappingCheckBox::hasHeightForWidth() const
{
    return true;
}

int WrappingCheckBox::heightForWidth(int width) const
{
    QTextLayout layout;
    // At least one pixel is passed on, since a width below textLeft() would otherwise make the
    // line width negative.
    layOutWrappedText(layout, text(), font(), qMax(1, width - textLeft()));
    const int textHeight = int(std::ceil(layout.boundingRect().height()));
    return qMax(QCheckBox::sizeHint().height(), qMax(textHeight, indicatorHeight()) + 2);
}

void WrappingCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const int left = textLeft();
    QTextLayout layout;
    layOutWrappedText(layout, text(), font(), qMax(1, width() - left));
    const QRectF block = layout.boundingRect();
    const QPointF origin(left, std::floor((height() - block.height()) / 2));

    // The indicator sits beside the first line.
    QStyleOptionButton indicator = option;
    QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    const qreal firstLine = layout.lineCount() > 0 ? layout.lineAt(0).height() : block.height();
    box.moveTop(int(origin.y() + (firstLine - box.height()) / 2));
    indicator.rect = box;
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

    painter.setPen(option.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    layout.draw(&painter, origin);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = block.translated(origin).toAlignedRect().adjusted(-1, 0, 1, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrappingCheckBox::hitButton(const QPoint& pos) const
{
    // The whole widget counts as the button, so clicks beside the later lines toggle it too.
    return rect().contains(pos);
}
