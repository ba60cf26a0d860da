#include "views/themedstyle.h"

#include "app/shell/theme.h"

#include <QLabel>
#include <QVariant>

namespace {

constexpr char kColorProperty[] = "themedLightColor";
constexpr char kExtraProperty[] = "themedExtraStyle";

// Light colour -> its dark-look counterpart (slate and blue text after the theme's
// own text slots, signal colours after their lighter shades).
QColor darkCounterpart(const QColor& light)
{
    static const QHash<QRgb, QColor> counterparts{
        {qRgb(15, 23, 42), darkThemePalette()[7]},   // primary text
        {qRgb(51, 65, 85), QColor(203, 213, 225)},   // dark slate names
        {qRgb(100, 116, 139), darkThemePalette()[8]}, // secondary text
        {qRgb(29, 78, 216), darkThemePalette()[10]},  // blue hints
        {qRgb(180, 83, 9), QColor(251, 191, 36)},     // amber notes
        {qRgb(202, 138, 4), QColor(250, 204, 21)},    // amber values
        {qRgb(220, 38, 38), darkThemePalette()[13]},  // red values
        {qRgb(46, 125, 50), darkThemePalette()[11]},  // green status
        {qRgb(20, 83, 45), darkThemePalette()[11]},   // dark green summary text
        {qRgb(198, 40, 40), QColor(248, 113, 113)},   // red status
    };
    return counterparts.value(light.rgb(), light);
}

void apply(QLabel* label)
{
    const QColor light = label->property(kColorProperty).value<QColor>();
    const QString extra = label->property(kExtraProperty).toString();
    QString style = QStringLiteral("color: %1;").arg(themedTextColor(light).name());
    if (!extra.isEmpty())
        style += QLatin1Char(' ') + extra;
    label->setStyleSheet(style);
}

} // namespace

QColor themedTextColor(const QColor& lightColor)
{
    return currentThemeMode == 1 ? darkCounterpart(lightColor) : lightColor;
}

void setThemedStyle(QLabel* label, const QColor& lightColor, const QString& extraDeclarations)
{
    label->setProperty(kColorProperty, lightColor);
    label->setProperty(kExtraProperty, extraDeclarations);
    apply(label);
}

void clearThemedStyle(QLabel* label)
{
    label->setProperty(kColorProperty, QVariant());
    label->setProperty(kExtraProperty, QVariant());
    label->setStyleSheet(QString());
}

void refreshThemedStyles(QWidget* root)
{
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->property(kColorProperty).isValid())
            apply(label);
    }
}
