#pragma once

#include <Qt>

class QFont;
class QString;
class QTextLayout;

// Lays text out in word-wrapped lines of at most width pixels, one under the other
// from y = 0 (fallback fonts included, so a line of CJK text gets its real height):
// the caption layout of the wrapping check box and push button.
void layOutWrappedText(QTextLayout& layout, const QString& text, const QFont& font, int width,
                       Qt::Alignment alignment = Qt::AlignLeft);
