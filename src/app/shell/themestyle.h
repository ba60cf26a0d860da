#pragma once

#include <QProxyStyle>

// Fusion, with check-box and radio-button frames that stay visible on a dark
// background. Fusion outlines an indicator in the window colour made darker and fills
// it with the base colour; on the dark theme's near-black window both nearly vanish,
// so there an unchecked box gets a slate frame on a slightly lighter fill.
class ThemeStyle : public QProxyStyle {
public:
    ThemeStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
