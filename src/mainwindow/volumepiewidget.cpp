/*
 * Paints a used/free donut with a legend and prepares its numbers and size texts.
 * volumeChartTotals sums the volumes, the results go into the widget's public members, and each
 * paint works from those members alone. The ring is built in layers: a full circle for free, a pie
 * for used over it, then a disc in the window's colour that leaves the hole for the texts.
 */
#include "mainwindow/volumepiewidget.h"

#include <QCoreApplication>
#include <QPainter>

namespace TolvaneDetail {

namespace {

const QColor kUsedColour(220, 90, 90);
const QColor kFreeColour(90, 160, 230);

} // namespace

VolumePieWidget::~VolumePieWidget() = default;

void VolumePieWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The legend gets its own band under the ring, so neither is cut off.
    constexpr int kLegendHeight = 24;
    const int w = width();
    const int h = height() - kLegendHeight;
    const int cx = w / 2;
    const int cy = h / 2;
    const int R = qMin(w, h) / 2;
    const quint64 total = usedBytes + freeBytes;
    // Without any bytes the division is skipped; the centre then shows a dash.
    const double fraction = total == 0 ? 0.0 : double(usedBytes) / double(total);

    painter.setPen(Qt::NoPen);
    const QRect ring(cx - R + 8, cy - R + 8, 2 * R - 16, 2 * R - 16);
    painter.setBrush(kFreeColour);
    painter.drawEllipse(ring);
    if (fraction > 0) {
        painter.setBrush(kUsedColour);
        // Qt counts pie angles in sixteenths of a degree, counter-clockwise from three o'clock: a
        // fraction of 0.25 gives 1440, a quarter turn.
        painter.drawPie(ring, 0, int(fraction * 360 * 16));
    }

    // Three fifths of the ring's radius R - 8: R = 108 gives a ring of 100 and a hole of 60.
    const int r = (3 * R - 24) / 5;
    painter.setBrush(palette().brush(QPalette::Window));
    painter.drawEllipse(QPoint(cx, cy), r, r);

    QFont font(painter.font().family());
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    const QString centre = total == 0 ? QStringLiteral("-") : QStringLiteral("%1 %").arg(fraction * 100.0, 0, 'f', 1);
    painter.drawText(QRect(cx - r, cy - r - 6, 2 * r, r), Qt::AlignCenter, centre);

    // The caption stays inside the hole (wrapped), clear of the ring.
    font.setPointSize(8);
    painter.setFont(font);
    painter.setPen(Qt::darkGray);
    painter.drawText(QRect(cx - r + 8, cy + 4, 2 * r - 16, r - 12), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     caption);

    // The legend's text ends at cy + R + 20, which fits the 24 pixels kept free below h.
    const int y0 = cy + R + 6;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kUsedColour);
    painter.drawRect(cx - 115, y0 - 2, 12, 14);
    painter.setBrush(kFreeColour);
    painter.drawRect(cx + 5, y0 - 2, 12, 14);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(cx - 100, y0 - 4, 100, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     QCoreApplication::translate("QWidget", "Used %1").arg(formatVolumeBytes(usedBytes)));
    painter.drawText(QRect(cx + 20, y0 - 4, 100, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     QCoreApplication::translate("QWidget", "Free %1").arg(formatVolumeBytes(freeBytes)));
}

QString formatVolumeBytes(quint64 bytes)
{
    static const char* const units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    double x = double(bytes);
    int divisions = 0;
    // The limit of four keeps the index inside units; 2048 TiB stays in TiB.
    while (x >= 1024 && divisions < 4) {
        x /= 1024;
        ++divisions;
    }
    // The choice uses the unrounded value, so 9.999 prints as 10.00.
    const int decimals = x < 10 ? 2 : (x < 100 ? 1 : 0);
    return QStringLiteral("%1 %2").arg(x, 0, 'f', decimals).arg(QLatin1String(units[divisions]));
}

VolumeChartTotals volumeChartTotals(const QList<VolumeInfo>& volumes)
{
    quint64 total = 0;
    VolumeChartTotals totals;
    for (const VolumeInfo& volume : volumes) {
        // A volume without a root is left out of both sums, so they cover the same volumes.
        if (volume.root.isEmpty())
            continue;
        total += volume.totalBytes;
        totals.free += volume.freeBytes;
    }
    // Unsigned subtraction would wrap round: a total of 100 with 120 free gives 0 used.
    totals.used = total < totals.free ? 0 : total - totals.free;
    return totals;
}

} // namespace TolvaneDetail
