#include "app/shell/themestyle.h"

#include <QGuiApplication>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Below this lightness a background counts as dark.
constexpr int kDarkLightness = 100;

bool isDarkBackground(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < kDarkLightness;
}

// Fusion draws a frame in the window colour darkened by 40 %; this window colour
// makes that a mid slate (#6a7483 or so).
void brightenOutline(QPalette& palette)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Window, QColor(0x94, 0xa3, 0xb8));
    palette.setColor(QPalette::Disabled, QPalette::Window, QColor(0x64, 0x74, 0x8b));
}

// The outline above, and the fill one step above the background.
void brightenIndicator(QPalette& palette)
{
    brightenOutline(palette);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Base, QColor(0x1e, 0x29, 0x3b));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0x11, 0x18, 0x27));
}

// Draws with a copy of the option whose palette `brighten` changed.
template <typename Option, typename Draw>
void drawBrightened(const Option& option, void (*brighten)(QPalette&), Draw draw)
{
    Option copy(option);
    brighten(copy.palette);
    draw(&copy);
}

} // namespace

ThemeStyle::ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

// Qt makes a standard icon anew on every call, with images of its own, and every
// image drawn from an icon stays in the process-wide pixmap cache under a key of
// that icon's image. Message boxes and tray balloons ask for their icons each time
// they are shown, so an alert shown every cycle would add cache entries every cycle
// (and Qt keeps their keys even after the cache has dropped the images). One icon per
// kind and layout direction keeps those keys the same; an option may change the
// icon, so a call with one is passed on as it is.
QIcon ThemeStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (option)
        return QProxyStyle::standardIcon(icon, option, widget);
    const QPair<int, int> key(int(icon), int(QGuiApplication::layoutDirection()));
    auto found = m_standardIcons.constFind(key);
    if (found == m_standardIcons.cend())
        found = m_standardIcons.insert(key, QProxyStyle::standardIcon(icon, nullptr, widget));
    return *found;
}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    const auto draw = [&](const QStyleOption* brightened) {
        QProxyStyle::drawPrimitive(element, brightened, painter, widget);
    };
    if (!option || !isDarkBackground(option->palette)) {
        draw(option);
        return;
    }
    switch (element) {
    case PE_IndicatorCheckBox:
    case PE_IndicatorRadioButton:
        // Item-view check boxes arrive here too: Fusion redraws them as a plain check box.
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option))
            drawBrightened(*button, brightenIndicator, draw);
        else
            drawBrightened(*option, brightenIndicator, draw);
        return;
    case PE_Frame: // plain-text and list editors
    case PE_FrameLineEdit:
    case PE_PanelLineEdit:
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option))
            drawBrightened(*frame, brightenOutline, draw);
        else
            drawBrightened(*option, brightenOutline, draw);
        return;
    default:
        draw(option);
    }
}

void ThemeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const
{
    const auto draw = [&](const QStyleOptionComplex* brightened) {
        QProxyStyle::drawComplexControl(control, brightened, painter, widget);
    };
    const bool dark = option && isDarkBackground(option->palette);
    if (dark && control == CC_SpinBox) {
        if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option)) {
            drawBrightened(*spin, brightenOutline, draw);
            return;
        }
    }
    if (dark && control == CC_ComboBox) {
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            drawBrightened(*combo, brightenOutline, draw);
            return;
        }
    }
    draw(option);
}
