#pragma once

#include <QColor>
#include <QString>
#include <array>

class QApplication;

// The 20 colours that charts and self-painted views draw with; slot numbers are
// fixed (0 window background, 1 chart background, 7 primary text, 15 grid lines ...).
struct ThemePalette {
    static constexpr int kSlotCount = 20;
    std::array<QColor, kSlotCount> colors;

    const QColor& operator[](int slot) const { return colors.at(size_t(slot)); }
};

ThemePalette lightThemePalette();
ThemePalette darkThemePalette();

// Process-wide theme state, GUI thread only: 0 light, 1 dark.
extern int currentThemeMode;
extern ThemePalette currentThemePalette;

// Fusion style, the application palette and style sheet of the mode, title bars.
void applyTheme(QApplication* application, bool dark);
// Switches only when the mode differs from the current one; saves "ui/darkTheme".
void setThemeMode(int mode);
void applyDarkTitleBars(bool dark);
void saveDarkThemeSetting(bool dark);

// ":/assets/<name>-dark.png" in dark mode, ":/assets/<name>-light.png" otherwise.
QString themedAssetPath(const QString& name);

// The application style sheet of a theme (same rules, colours differ).
QString themeStyleSheet(bool dark);
int themeStyleSheetRuleCount();
// Rules for disabled controls, which the application sheet carries after those above.
QString themeDisabledStyleRules(bool dark);
