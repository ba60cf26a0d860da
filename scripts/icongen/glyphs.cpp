/*
 * Paints the application, toolbar, health and tab icons as square images on a transparent ground.
 * Each public function makes a blank image, opens a painter on it and calls begin, after which all
 * coordinates and pen widths are in 32-unit grid terms; it then draws in place or picks a helper
 * by comparing the name. The helpers share the painter and leave their pen and brush set, so
 * whatever is drawn next must choose its own. drawArrowHead is the exception that relies on the
 * caller's pen and brush. An unknown toolbar or tab name yields an empty transparent image, while
 * an unknown health level yields a grey question mark.
 */
#include "glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

QImage blank(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage of a given size holds uninitialised pixels, so without the fill the uncovered
    // parts of an icon would show garbage.
    image.fill(Qt::transparent);
    return image;
}

// All glyphs are drawn on a 32-unit grid and scaled to the requested size.
void begin(QPainter& p, int size)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The divisor is a floating-point number because integer division would give 0 for sizes below
    // 32. Pen widths scale too: at size 64 the factor is 2 and a 2.2-unit stroke is 4.4 pixels
    // wide.
    p.scale(size / 32.0, size / 32.0);
}

QPen strokePen(const QColor& color, qreal width = 2.2)
{
    QPen pen(color, width);
    // Round caps extend a line by half its width past both end points, which counts when placing
    // shapes close together.
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void drawCheck(QPainter& p, const QColor& color)
{
    p.setPen(strokePen(color, 3.2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(9.5, 16.5), QPointF(14, 21), QPointF(22.5, 11.5)}));
}

void drawCross(QPainter& p, const QColor& color)
{
    p.setPen(strokePen(color, 3.2));
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(21, 11), QPointF(11, 21));
}

void drawExclamation(QPainter& p, const QColor& color, qreal top, qreal bottom)
{
    p.setPen(strokePen(color, 3.2));
    p.drawLine(QPointF(16, top), QPointF(16, bottom));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(16, bottom + 4.5), 1.8, 1.8);
}

void drawQuestion(QPainter& p, const QColor& color)
{
    QPainterPath path;
    path.moveTo(12, 12.5);
    // The first curve arches from left to right and the second brings the stroke back to the
    // centre line. Control points directly above and below the joint at (20, 12.5) keep it smooth.
    path.cubicTo(12, 8, 20, 8, 20, 12.5);
    path.cubicTo(20, 15.5, 16, 15.5, 16, 19);
    p.setPen(strokePen(color, 3.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(16, 23.5), 1.8, 1.8);
}

// A hard-disk body: rounded case, platter and head arm.
void drawDisk(QPainter& p, const QColor& ink, const QColor& fill)
{
    p.setPen(strokePen(ink, 2.0));
    // The case alone takes the caller's fill; a transparent one lets the background show through.
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(6, 4, 20, 24), 3, 3);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 14), 6.5, 6.5);
    p.drawEllipse(QPointF(16, 14), 1.2, 1.2);
    p.drawLine(QPointF(20, 24), QPointF(17.5, 16));
}

void drawGear(QPainter& p, const QColor& ink)
{
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        // Sixteen steps of 22.5 degrees alternate between tooth (radius 12.5) and gap (9.5). Each
        // step adds two points, 0.18 radians to either side of its angle. That offset must stay
        // below half a step, about 0.196, or neighbouring points would change order and the
        // outline would cross itself.
        const qreal angle = i * M_PI / teeth;
        const qreal radius = (i % 2 == 0) ? 12.5 : 9.5;
        const QPointF a(16 + radius * qCos(angle - 0.18), 16 + radius * qSin(angle - 0.18));
        const QPointF b(16 + radius * qCos(angle + 0.18), 16 + radius * qSin(angle + 0.18));
        if (i == 0)
            gear.moveTo(a);
        else
            gear.lineTo(a);
        gear.lineTo(b);
    }
    gear.closeSubpath();
    // The path keeps its default odd-even fill rule, so this inner circle becomes a hole and not a
    // second filled shape.
    gear.addEllipse(QPointF(16, 16), 4.2, 4.2);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(gear);
}

// Fills a triangle with the pen and brush already set. The angle is the direction the head points
// in; since y grows downwards, -90 points up. The sides open 0.5 radians to each side of it: a tip
// at (16, 3) with length 8 puts the other corners near (19.8, 10) and (12.2, 10).
void drawArrowHead(QPainter& p, QPointF tip, qreal angleDegrees, qreal length)
{
    const qreal a = qDegreesToRadians(angleDegrees);
    const QPointF left = tip - QPointF(length * qCos(a - 0.5), length * qSin(a - 0.5));
    const QPointF right = tip - QPointF(length * qCos(a + 0.5), length * qSin(a + 0.5));
    p.drawPolygon(QPolygonF({tip, left, right}));
}

void drawLineChart(QPainter& p, const QColor& ink, const QColor& accent)
{
    p.setPen(strokePen(ink, 2.0));
    p.drawPolyline(QPolygonF({QPointF(5, 5), QPointF(5, 27), QPointF(27, 27)}));
    p.setPen(strokePen(accent, 2.4));
    p.drawPolyline(QPolygonF({QPointF(8, 22), QPointF(13, 15), QPointF(18, 19), QPointF(25, 8)}));
}

void drawThermometer(QPainter& p, const QColor& ink, const QColor& accent)
{
    p.setPen(strokePen(ink, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(13, 3, 6, 19), 3, 3);
    p.setBrush(accent);
    // The bulb is drawn after the tube to cover its lower end at y 22.
    p.drawEllipse(QPointF(16, 24), 5, 5);
    p.setPen(strokePen(accent, 2.6));
    // The column starts inside the bulb, whose top is at y 19, so the two join without a visible
    // outline between them.
    p.drawLine(QPointF(16, 20), QPointF(16, 10));
}

void drawGauge(QPainter& p, const QColor& ink, const QColor& accent)
{
    p.setPen(strokePen(ink, 2.2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this is
    // the upper half circle. The rectangle's centre is (16, 18), where the needle turns.
    p.drawArc(QRectF(4, 6, 24, 24), 0, 180 * 16);
    p.setPen(strokePen(accent, 2.6));
    p.drawLine(QPointF(16, 18), QPointF(23, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(16, 18), 2.2, 2.2);
}

void drawSectorGrid(QPainter& p, const QColor& ink, const QColor& accent)
{
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const bool bad = (row == 1 && col == 2) || (row == 3 && col == 0);
            p.setPen(Qt::NoPen);
            p.setBrush(bad ? accent : ink);
            // A step of 6.2 with cells 5 wide leaves gaps of 1.2; the last cell ends at 4.5 + 3 *
            // 6.2 + 5 = 28.1, inside the grid.
            p.drawRoundedRect(QRectF(4.5 + col * 6.2, 4.5 + row * 6.2, 5, 5), 1, 1);
        }
    }
}

void drawStopwatch(QPainter& p, const QColor& ink, const QColor& accent)
{
    p.setPen(strokePen(ink, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 18), 10, 10);
    p.drawLine(QPointF(13, 4), QPointF(19, 4));
    // The stem ends at y 8, the top of the dial (18 - 10).
    p.drawLine(QPointF(16, 4), QPointF(16, 8));
    p.setPen(strokePen(accent, 2.4));
    p.drawLine(QPointF(16, 18), QPointF(16, 11.5));
    p.drawLine(QPointF(16, 18), QPointF(20.5, 20.5));
}

void drawPie(QPainter& p, const QColor& ink, const QColor& accent)
{
    p.setPen(strokePen(ink, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 16), 11, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    // The slice starts at twelve o'clock, and the negative span runs it clockwise through 120
    // degrees, a third of the circle.
    p.drawPie(QRectF(5, 5, 22, 22), 90 * 16, -120 * 16);
}

void drawBars(QPainter& p, const QColor& ink, const QColor& accent)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // All three bars stand on y 27, so a change of height needs the opposite change of top: 16 +
    // 11, 12 + 15 and 6 + 21.
    p.drawRoundedRect(QRectF(5, 16, 5, 11), 1, 1);
    p.drawRoundedRect(QRectF(19.5, 12, 5, 15), 1, 1);
    p.setBrush(accent);
    p.drawRoundedRect(QRectF(12.2, 6, 5, 21), 1, 1);
}

void drawBell(QPainter& p, const QColor& ink, const QColor& accent)
{
    QPainterPath bell;
    // The outline runs along the rim, up the right side and down the left, ending where it began.
    // The left control points mirror the right ones about x 16 (22.5 becomes 9.5), so a change to
    // one side needs its counterpart.
    bell.moveTo(7, 23);
    bell.lineTo(25, 23);
    bell.cubicTo(22, 20, 23, 16, 22.5, 12);
    bell.cubicTo(22, 7, 19, 5, 16, 5);
    bell.cubicTo(13, 5, 10, 7, 9.5, 12);
    bell.cubicTo(9, 16, 10, 20, 7, 23);
    p.setPen(strokePen(ink, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bell);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QPointF(16, 26.5), 2.6, 2.6);
}

void drawLog(QPainter& p, const QColor& ink, const QColor& accent)
{
    p.setPen(strokePen(ink, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 3, 20, 26), 2.5, 2.5);
    p.setPen(strokePen(accent, 2.0));
    // Rows are 5 units apart; the odd ones stop at x 18 instead of 22 to look like uneven text.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(10, 9 + i * 5), QPointF(i % 2 ? 18 : 22, 9 + i * 5));
}

void drawChip(QPainter& p, const QColor& ink, const QColor& accent)
{
    p.setPen(strokePen(ink, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 8, 16, 16), 2, 2);
    for (int i = 0; i < 3; ++i) {
        // The body is centred and square, so the offsets 12, 16 and 20 serve the pins on all four
        // sides.
        const qreal at = 12 + i * 4;
        p.drawLine(QPointF(at, 3.5), QPointF(at, 8));
        p.drawLine(QPointF(at, 24), QPointF(at, 28.5));
        p.drawLine(QPointF(3.5, at), QPointF(8, at));
        p.drawLine(QPointF(24, at), QPointF(28.5, at));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRect(QRectF(12.5, 12.5, 7, 7));
}

void drawInfo(QPainter& p, const QColor& ink, const QColor& accent)
{
    p.setPen(strokePen(ink, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 16), 12, 12);
    p.setPen(strokePen(accent, 3.0));
    p.drawLine(QPointF(16, 14), QPointF(16, 23));
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QPointF(16, 9.5), 1.9, 1.9);
}

} // namespace

QImage paintAppIcon(int size)
{
    QImage image = blank(size);
    QPainter p(&image);
    begin(p, size);
    // The gradient is given in grid units, so it scales with the painter.
    QLinearGradient body(0, 0, 0, 32);
    body.setColorAt(0, QColor("#2563eb"));
    body.setColorAt(1, QColor("#1e3a8a"));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6.5, 6.5);
    // The platter with its hub.
    p.setBrush(QColor("#e2e8f0"));
    p.drawEllipse(QPointF(16, 14.5), 10, 10);
    p.setBrush(QColor("#94a3b8"));
    p.drawEllipse(QPointF(16, 14.5), 2.2, 2.2);
    // A heartbeat across it: the disk being watched.
    p.setPen(strokePen(QColor("#16a34a"), 2.0));
    p.setBrush(Qt::NoBrush);
    // The trace rests at y 26, just below the platter's edge at 24.5, and its peaks rise over it.
    // Its lowest point, 29 plus half the pen width, stays within the body, which ends at 30.5.
    p.drawPolyline(QPolygonF({QPointF(4, 26), QPointF(11, 26), QPointF(13.5, 21.5), QPointF(16.5, 29),
                              QPointF(19, 23.5), QPointF(21, 26), QPointF(28, 26)}));
    return image;
}

QImage paintToolbarIcon(const QString& name, int size)
{
    QImage image = blank(size);
    QPainter p(&image);
    begin(p, size);
    const QColor ink("#1d4ed8");
    if (name == QLatin1String("refresh")) {
        p.setPen(strokePen(ink, 3.0));
        p.setBrush(Qt::NoBrush);
        // The arc begins at 60 degrees and runs 280 anticlockwise, leaving an 80-degree opening on
        // the right; the arrow head sits at its starting end.
        p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        drawArrowHead(p, QPointF(22.5, 5.5), -20, 8);
    } else if (name == QLatin1String("export")) {
        p.setPen(strokePen(QColor("#334155"), 2.4));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(6, 27), QPointF(26, 27), QPointF(26, 17)}));
        p.setPen(strokePen(ink, 3.0));
        // The shaft stops 3 units short of the arrow's tip, so its wide round end does not blunt
        // the point.
        p.drawLine(QPointF(16, 21), QPointF(16, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        drawArrowHead(p, QPointF(16, 3), -90, 8);
    } else if (name == QLatin1String("settings")) {
        drawGear(p, QColor("#475569"));
    } else if (name == QLatin1String("screenshot")) {
        p.setPen(strokePen(QColor("#334155"), 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(3.5, 9, 25, 17), 3, 3);
        p.drawPolyline(QPolygonF({QPointF(11, 9), QPointF(13, 5.5), QPointF(19, 5.5), QPointF(21, 9)}));
        p.setPen(strokePen(ink, 2.6));
        p.drawEllipse(QPointF(16, 17.5), 5, 5);
    }
    return image;
}

QImage paintHealthIcon(const QString& level, int size)
{
    QImage image = blank(size);
    QPainter p(&image);
    begin(p, size);
    const QColor white(Qt::white);
    p.setPen(Qt::NoPen);
    // This level has a triangle instead of a disc, so it returns before the shared disc is
    // painted.
    if (level == QLatin1String("warning")) {
        QPainterPath triangle;
        triangle.moveTo(16, 2.5);
        triangle.lineTo(30, 28);
        triangle.lineTo(2, 28);
        triangle.closeSubpath();
        p.setBrush(QColor("#ea580c"));
        p.drawPath(triangle);
        drawExclamation(p, white, 10, 19);
        return image;
    }
    // The level is tested here for the colour and again below for the symbol. A new level needs
    // both branches: with a colour alone it would still get the question mark.
    const QColor fill = level == QLatin1String("excellent") ? QColor("#16a34a")
        : level == QLatin1String("good")                    ? QColor("#2563eb")
        : level == QLatin1String("critical")                ? QColor("#dc2626")
                                                            : QColor("#94a3b8");
    p.setBrush(fill);
    p.drawEllipse(QPointF(16, 16), 14, 14);
    if (level == QLatin1String("excellent") || level == QLatin1String("good"))
        drawCheck(p, white);
    else if (level == QLatin1String("critical"))
        drawCross(p, white);
    else
        drawQuestion(p, white);
    return image;
}

QImage paintTabIcon(const QString& name, bool dark, int size)
{
    QImage image = blank(size);
    QPainter p(&image);
    begin(p, size);
    const QColor ink = dark ? QColor("#cbd5e1") : QColor("#334155");
    const QColor accent = dark ? QColor("#60a5fa") : QColor("#1d4ed8");
    // This red takes the place of the accent for the temperature, sector and alert tabs.
    const QColor alarm = dark ? QColor("#f87171") : QColor("#dc2626");
    if (name == QLatin1String("info"))
        drawInfo(p, ink, accent);
    else if (name == QLatin1String("smart"))
        drawDisk(p, ink, Qt::transparent);
    else if (name == QLatin1String("trends"))
        drawLineChart(p, ink, accent);
    else if (name == QLatin1String("temp"))
        drawThermometer(p, ink, alarm);
    else if (name == QLatin1String("benchmark"))
        drawGauge(p, ink, accent);
    else if (name == QLatin1String("sector"))
        drawSectorGrid(p, ink, alarm);
    else if (name == QLatin1String("selftest"))
        drawStopwatch(p, ink, accent);
    else if (name == QLatin1String("storage"))
        drawPie(p, ink, accent);
    else if (name == QLatin1String("summary"))
        drawBars(p, ink, accent);
    else if (name == QLatin1String("alerts"))
        drawBell(p, ink, alarm);
    else if (name == QLatin1String("log"))
        drawLog(p, ink, accent);
    else if (name == QLatin1String("vendor"))
        drawChip(p, ink, accent);
    return image;
}
