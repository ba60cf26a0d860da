#include "app/shell/themestyle.h"

#include <QStyleFactory>
#include <QStyleOptionButton>

namespace {

// Below this lightness a background counts as dark.
constexpr int kDarkLightness = 100;

bool isDarkBackground(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < kDarkLightness;
}

// Fusion draws the frame in the window colour darkened by 40 %; this window colour
// makes that a mid slate (#758090 or so), and the fill one step above the background.
void brightenIndicator(QPalette& palette)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, QColor(0x94, 0xa3, 0xb8));
        palette.setColor(group, QPalette::Base, QColor(0x1e, 0x29, 0x3b));
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, QColor(0x64, 0x74, 0x8b));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0x11, 0x18, 0x27));
}

} // namespace

ThemeStyle::ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    const bool indicator = element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton;
    if (indicator && option && isDarkBackground(option->palette)) {
        // Item-view check boxes arrive here too: Fusion redraws them as a plain check box.
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QStyleOptionButton copy(*button);
            brightenIndicator(copy.palette);
            QProxyStyle::drawPrimitive(element, &copy, painter, widget);
            return;
        }
        QStyleOption copy(*option);
        brightenIndicator(copy.palette);
        QProxyStyle::drawPrimitive(element, &copy, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
