#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

// Fusion, with frames that stay visible on a dark background. Fusion outlines check
// boxes, radio buttons, text editors, spin boxes and combo boxes in the window colour
// made darker; on the dark theme's near-black window those outlines nearly vanish, so
// there they are drawn in a mid slate (and an unchecked box gets a slightly lighter fill).
// Its standard icons are made once per kind (see standardIcon).
class ThemeStyle : public QProxyStyle {
public:
    ThemeStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    mutable QHash<QPair<int, int>, QIcon> m_standardIcons;
};
