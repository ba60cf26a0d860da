/*
 * Paints a rounded bar whose filled width is the value's share of the maximum. The setters only
 * store a field and ask for a repaint, so several calls in a row need no fixed order; paintEvent
 * then reads all the fields together. It draws in layers, each over the last: track, clipped fill,
 * outline, text. The two free functions pick the fill colour and the text font from their
 * arguments alone, so they work without a widget.
 */
#include "views/gradientscalebar.h"

#include "app/shell/theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kRed(239, 68, 68);
const QColor kOrange(249, 115, 22);
const QColor kYellow(234, 179, 8);
const QColor kLime(132, 204, 22);
const QColor kGreen(34, 197, 94);

constexpr double kCornerRadius = 6;

} // namespace

// On a low bar a 10 point font becomes 8 and an 8 point font stops at 7. A font sized in pixels
// reports a point size of -1, so it also ends at 7 points.
QFont gradientScaleBarTextFont(const QFont& widgetFont, int barHeight)
{
    QFont font = widgetFont;
    font.setBold(true);
    if (barHeight <= 18)
        font.setPointSizeF(qMax(font.pointSizeF() - 2, 7.0));
    return font;
}

QColor gradientScaleBarFillColor(double fraction, double threshold)
{
    // With a threshold, a high share is bad: at 0.8, a fraction of 0.79 is green and 0.8 is red.
    // Without one, a high share is good, and 0.8 gives lime.
    if (threshold > 0)
        return fraction >= threshold ? kRed : kGreen;
    if (fraction >= 0.9)
        return kGreen;
    if (fraction >= 0.75)
        return kLime;
    if (fraction >= 0.55)
        return kYellow;
    if (fraction >= 0.35)
        return kOrange;
    return kRed;
}

GradientScaleBar::GradientScaleBar(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(26);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GradientScaleBar::setMaximum(int maximum)
{
    m_maximum = maximum;
    update();
}

void GradientScaleBar::setValue(double value)
{
    m_value = value;
    update();
}

void GradientScaleBar::setText(const QString& text)
{
    m_text = text;
    update();
}

void GradientScaleBar::setThreshold(double fraction)
{
    m_threshold = fraction;
    update();
}

void GradientScaleBar::setGradientFill(bool enabled)
{
    m_gradientFill = enabled;
    update();
}

QSize GradientScaleBar::minimumSizeHint() const
{
    return {120, 26};
}

void GradientScaleBar::paintEvent(QPaintEvent*)
{
    const ThemePalette& palette = currentThemePalette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The half-pixel inset puts the centre of the 1-pixel outline on pixel centres, so the
    // widget's edge does not cut it.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath track;
    track.addRoundedRect(bounds, kCornerRadius, kCornerRadius);

    painter.setPen(Qt::NoPen);
    painter.fillPath(track, palette[5]);

    // A negative value, such as the initial -1, means no value: only the empty track is drawn. The
    // check on the maximum also prevents a division by zero.
    if (m_value >= 0 && m_maximum > 0) {
        // A value above the maximum fills the whole bar: 150 of 100 gives 1.0.
        const double fraction = qBound(0.0, qMin(1.0, m_value / m_maximum), 1.0);
        QRectF filled = bounds;
        filled.setRight(bounds.left() + bounds.width() * fraction);
        painter.save();
        // The fill is a plain rectangle, so the track's path must clip it to the rounded corners.
        // The surrounding save and restore keep the clip away from the outline and the text.
        painter.setClipPath(track, Qt::ReplaceClip);
        if (m_gradientFill) {
            // The gradient spans the filled part, not the whole track, so a short fill also runs
            // from red to green. The threshold plays no part here.
            QLinearGradient gradient(filled.topLeft(), filled.topRight());
            gradient.setColorAt(0, kRed);
            gradient.setColorAt(0.33, kOrange);
            gradient.setColorAt(0.66, kYellow);
            gradient.setColorAt(1, kGreen);
            painter.fillRect(filled, gradient);
        } else {
            painter.fillRect(filled, gradientScaleBarFillColor(fraction, m_threshold));
        }
        painter.restore();
    }

    painter.setPen(QPen(palette[4], 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(track);

    if (m_text.isEmpty())
        return;
    painter.setFont(gradientScaleBarTextFont(font(), height()));
    // A halo in the background's tone keeps the text readable over any fill.
    const QColor halo = currentThemeMode == 1 ? QColor(2, 6, 23) : QColor(255, 255, 255);
    painter.setPen(halo);
    // Four copies, each one pixel off diagonally, form the halo; the real text must come last to
    // lie on top.
    for (const QPointF offset : {QPointF(-1, -1), QPointF(-1, 1), QPointF(1, -1), QPointF(1, 1)})
        painter.drawText(bounds.translated(offset), Qt::AlignCenter, m_text);
    painter.setPen(palette[7]);
    painter.drawText(bounds, Qt::AlignCenter, m_text);
}
