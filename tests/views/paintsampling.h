#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// Pictures of widgets for tests that sample colours where colour is the behaviour.
namespace testsupport {

// The widget painted at the given size into an opaque image.
inline QImage paintWidget(QWidget& widget, const QSize& size)
{
    widget.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

inline QColor pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// Columns holding at least one pixel of exactly that colour: {first, last}, or {-1, -1}.
inline std::pair<int, int> columnsWithColor(const QImage& image, const QColor& color)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y).rgb() == color.rgb()) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// Whether two colours differ by at most `tolerance` in each channel (antialiasing).
inline bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace testsupport

#define QCOMPARE_COLOR(actual, expected)                                                                           \
    QVERIFY2(testsupport::near((actual), (expected)),                                                              \
             qPrintable(QStringLiteral("%1 != %2").arg((actual).name(), (expected).name())))
