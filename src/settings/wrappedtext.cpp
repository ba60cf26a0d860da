/*
 * Breaks a caption into lines and leaves them in the caller's QTextLayout, ready to be measured or
 * drawn.
 */
#include "settings/wrappedtext.h"

#include <QTextLayout>

void layOutWrappedText(QTextLayout& layout, const QString& text, const QFont& font, int width, Qt::Alignment alignment)
{
    layout.setText(text);
    layout.setFont(font);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width comes first: the line is filled by it, and only then is its height known.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}
