/*
 * Keeps a rolling list of timed samples and paints it as a filled line chart under a title strip.
 * addSample stores a sample, drops the oldest ones beyond the limit and derives the scale from
 * what remains; paintEvent only reads that state. The unit steers the scale, the value text, the
 * grid and the caption, so it is best set before the first sample. The scale functions come from
 * sparklinescale.h, and the scale kept here is passed back in with each new sample.
 */
#include "views/livesparklinewidget.h"

#include "views/sparklinescale.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double kLonePointRadius = 4;

bool isPercent(const QString& unit)
{
    return unit == QLatin1String("%");
}

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

} // namespace

LiveSparklineWidget::LiveSparklineWidget(const QString& title, const QColor& lineColor, QWidget* parent)
    : QWidget(parent), m_title(title), m_lineColor(lineColor)
{
    setMinimumHeight(180);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The scale restarts only while there are no samples. With samples present, the current scale
// stays until the next addSample works it out for the new unit.
void LiveSparklineWidget::setUnit(const QString& unit)
{
    m_unit = unit;
    if (m_samples.isEmpty())
        m_scaleMaximum = sparklineStartScale(m_unit);
}

void LiveSparklineWidget::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void LiveSparklineWidget::setTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

void LiveSparklineWidget::setGridColor(const QColor& color)
{
    m_gridColor = color;
    update();
}

// Samples are kept in the order of the calls, and paintEvent takes the first and last times as the
// ends of the time axis, so times must not go backwards.
void LiveSparklineWidget::addSample(qint64 timeMs, double value)
{
    m_lastValue = value;
    m_samples.append({timeMs, value});
    while (m_samples.size() > kMaxSamples)
        m_samples.removeFirst();
    // The maximum is searched anew among the kept samples, so a peak that has dropped out of the
    // list no longer counts towards the target.
    double largest = value;
    for (const auto& sample : m_samples)
        largest = std::max(largest, sample.second);
    m_scaleMaximum = nextSparklineScale(m_scaleMaximum, sparklineScaleTarget(m_unit, largest));
    update();
}

void LiveSparklineWidget::reset()
{
    m_samples.clear();
    m_lastValue = 0;
    m_scaleMaximum = sparklineStartScale(m_unit);
    update();
}

// Any unit other than "%" is treated as MB/s, and from 1024 on it is shown in GB/s: 1536 gives
// "1.50 GB/s".
QString LiveSparklineWidget::currentValueText() const
{
    if (isPercent(m_unit))
        return QStringLiteral("%1%").arg(m_lastValue, 0, 'f', 1);
    if (m_lastValue >= 1024)
        return QStringLiteral("%1 GB/s").arg(m_lastValue / 1024, 0, 'f', 2);
    return QStringLiteral("%1 MB/s").arg(m_lastValue, 0, 'f', 1);
}

// A percent scale below 10 keeps one decimal, so 7.5 is not rounded: "0-7.5% scale". A rate scale
// of 2048 gives "2.0 GB/s".
QString LiveSparklineWidget::scaleCaption(double high) const
{
    if (isPercent(m_unit))
        return tr("0-%1% scale").arg(high, 0, 'f', high < 10 ? 1 : 0);
    if (high >= 1024)
        return QStringLiteral("%1 GB/s").arg(high / 1024, 0, 'f', 1);
    return QStringLiteral("%1 MB/s").arg(high, 0, 'f', 0);
}

void LiveSparklineWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), m_backgroundColor);

    const QRect titleStrip(8, 4, width() - 16, 22);
    painter.setPen(m_textColor);
    painter.drawText(titleStrip, Qt::AlignLeft | Qt::AlignVCenter, m_title);
    const QFont baseFont = painter.font();
    QFont valueFont = baseFont;
    valueFont.setBold(true);
    // A font sized in pixels has no positive point size, so its pixel size is enlarged instead.
    if (baseFont.pointSizeF() > 0)
        valueFont.setPointSizeF(baseFont.pointSizeF() + 2);
    else
        valueFont.setPixelSize(baseFont.pixelSize() + 3);
    painter.setFont(valueFont);
    painter.setPen(m_lineColor);
    painter.drawText(titleStrip, Qt::AlignRight | Qt::AlignVCenter, currentValueText());
    painter.setFont(baseFont);

    const QRect frame = rect().adjusted(8, 28, -8, -8);
    painter.setPen(withAlpha(m_textColor, 120));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);

    // Returning here also protects the code below, which takes the first and last sample and needs
    // a non-empty list.
    if (m_samples.isEmpty()) {
        painter.setPen(withAlpha(m_textColor, 140));
        painter.drawText(frame, Qt::AlignCenter, tr("Waiting for samples…"));
        return;
    }

    const bool percent = isPercent(m_unit);
    const double low = 0;
    // The lower limits keep the scale height above zero, so the divisions by the span below are
    // sound.
    const double high = std::max(m_scaleMaximum, percent ? 1.0 : 10.0);
    const QRect plot = frame.adjusted(4, 4, -4, -4);
    const double span = std::max(1e-9, high - low);

    // Screen y grows downwards, so a value's height is subtracted from the bottom: on a plot 200
    // high with a scale of 100, the value 25 lies 50 pixels up.
    auto gridY = [&](double v) { return plot.bottom() - int(std::floor(plot.height() * (v - low) / span)); };
    QList<double> lines;
    QString caption;
    // A full percent scale gets fixed lines and no caption; the small tolerance accepts a scale
    // that rounding left just short of 100. A smaller one is split in quarters: 40 gives lines at
    // 10, 20 and 30.
    if (percent && high >= 99.999999) {
        lines = {25, 50, 75};
    } else if (percent) {
        lines = {high / 4, high / 2, high * 3 / 4};
        caption = scaleCaption(high);
    } else {
        // A scale of 50 is split in fifths, with lines at 10, 20, 30 and 40; one of 200 in
        // quarters, at 50, 100 and 150. The loop stops before the last part, so no line falls on
        // the top edge.
        const int parts = high <= 50 ? 5 : 4;
        for (int i = 1; i < parts; ++i)
            lines << high * i / parts;
        caption = scaleCaption(high);
    }
    painter.setPen(m_gridColor);
    for (double v : lines)
        painter.drawLine(plot.left(), gridY(v), plot.right(), gridY(v));
    if (!caption.isEmpty()) {
        QFont captionFont = baseFont;
        if (baseFont.pointSizeF() > 0)
            captionFont.setPointSizeF(std::max(baseFont.pointSizeF() - 1, 7.0));
        painter.setFont(captionFont);
        painter.setPen(withAlpha(m_textColor, 140));
        painter.drawText(QRect(plot.left(), plot.top() - 2, plot.width(), 14), Qt::AlignRight | Qt::AlignBottom,
                         caption);
        painter.setFont(baseFont);
    }

    const qint64 x0 = m_samples.first().first;
    const qint64 x1 = m_samples.last().first;
    // At least 1 ms, so a single sample or equal times do not divide by zero; such points lie at
    // the left edge.
    const double timeSpan = double(std::max<qint64>(1, x1 - x0));
    QPainterPath line;
    for (int i = 0; i < m_samples.size(); ++i) {
        const auto& [t, v] = m_samples.at(i);
        // Points are spaced by time, not by index: with times 0, 100 and 400, the middle one lies
        // a quarter of the way across.
        const QPointF point(plot.left() + double(t - x0) / timeSpan * plot.width(),
                            plot.bottom() - (v - low) / span * plot.height());
        if (i == 0)
            line.moveTo(point);
        else
            line.lineTo(point);
    }
    // The area is the line extended down to the baseline under its last point, back to below its
    // first point, and closed.
    QPainterPath area = line;
    area.lineTo(line.currentPosition().x(), plot.bottom());
    area.lineTo(line.elementAt(0).x, plot.bottom());
    area.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.fillPath(area, withAlpha(m_lineColor, 55));
    painter.setPen(QPen(m_lineColor, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
    // A single sample has no line yet: its point is a dot.
    if (m_samples.size() == 1) {
        painter.setBrush(m_lineColor);
        painter.drawEllipse(line.elementAt(0), kLonePointRadius, kLonePointRadius);
    }
}
