#include "app/shell/theme.h"

#include "app/shell/themestyle.h"
#include "platform/system/windowframe.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace {

ThemePalette paletteFromHex(const std::array<const char*, ThemePalette::kSlotCount>& hex)
{
    ThemePalette palette;
    for (int i = 0; i < ThemePalette::kSlotCount; ++i)
        palette.colors[size_t(i)] = QColor(QLatin1String(hex[size_t(i)]));
    return palette;
}

QPalette darkApplicationPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(30, 30, 30));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(24, 24, 24));
    p.setColor(QPalette::AlternateBase, QColor(36, 36, 36));
    p.setColor(QPalette::ToolTipBase, QColor(230, 230, 230));
    p.setColor(QPalette::ToolTipText, QColor(30, 30, 30));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(45, 45, 45));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::BrightText, QColor(255, 80, 80));
    p.setColor(QPalette::Link, QColor(90, 160, 240));
    p.setColor(QPalette::Highlight, QColor(45, 125, 210));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    return p;
}

// The application palette of a theme: the style's own for light.
QPalette applicationPalette(bool dark, const QStyle* style)
{
    return dark ? darkApplicationPalette() : style->standardPalette();
}

// What applyTheme set last; the style pointer goes null once another style replaces it.
// Light or dark is told by the sheet, which differs between the two.
struct AppliedTheme {
    QPointer<QApplication> application;
    QPointer<QStyle> style;
};
AppliedTheme appliedTheme;

bool carriesTheme(const QApplication* application, bool dark, const QString& sheet)
{
    return appliedTheme.application == application && appliedTheme.style && application->styleSheet() == sheet &&
           QApplication::palette() == applicationPalette(dark, appliedTheme.style);
}

} // namespace

ThemePalette lightThemePalette()
{
    return paletteFromHex({"#f8fafc", "#ffffff", "#ffffff", "#f8fafc", "#cbd5e1", "#e2e8f0", "#f1f5f9",
                           "#0f172a", "#64748b", "#94a3b8", "#1d4ed8", "#16a34a", "#ea580c", "#dc2626",
                           "#94a3b8", "#e5e7eb", "#2563eb", "#22c55e", "#dc2626", "#1e293b"});
}

ThemePalette darkThemePalette()
{
    return paletteFromHex({"#0f172a", "#1e293b", "#111827", "#1a2332", "#334155", "#475569", "#0b1220",
                           "#e2e8f0", "#94a3b8", "#64748b", "#60a5fa", "#4ad08c", "#fb923c", "#f87171",
                           "#64748b", "#374151", "#60a5fa", "#4ad08c", "#f87171", "#cbd5e1"});
}

int currentThemeMode = 0;
ThemePalette currentThemePalette = lightThemePalette();

void applyTheme(QApplication* application, bool dark)
{
    currentThemeMode = dark ? 1 : 0;
    currentThemePalette = dark ? darkThemePalette() : lightThemePalette();
    if (!application)
        return;
    const QString sheet = themeStyleSheet(dark) + themeDisabledStyleRules(dark);
    // Setting the style, palette and sheet again unpolishes and re-polishes every
    // widget; when the application carries this very theme already (the window
    // applies it twice while it is built) that work would change nothing.
    if (!carriesTheme(application, dark, sheet)) {
        auto* style = new ThemeStyle;
        QApplication::setStyle(style);
        QApplication::setPalette(applicationPalette(dark, style));
        application->setStyleSheet(sheet);
        appliedTheme = {application, style};
    }
    applyDarkTitleBars(dark);
    // Windows created later in this event-loop turn get their frames too.
    QTimer::singleShot(0, [dark] { applyDarkTitleBars(dark); });
}

void setThemeMode(int mode)
{
    if (mode == currentThemeMode)
        return;
    currentThemeMode = mode;
    currentThemePalette = mode == 1 ? darkThemePalette() : lightThemePalette();
    saveDarkThemeSetting(mode == 1);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        applyTheme(app, mode == 1);
}

void applyDarkTitleBars(bool dark)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle())
            platform::setDarkWindowFrame(quintptr(widget->winId()), dark);
    }
}

void saveDarkThemeSetting(bool dark)
{
    QSettings().setValue(QStringLiteral("ui/darkTheme"), dark);
}

QString themedAssetPath(const QString& name)
{
    return QStringLiteral(":/assets/%1-%2.png").arg(name, currentThemeMode == 1 ? QStringLiteral("dark") : QStringLiteral("light"));
}
