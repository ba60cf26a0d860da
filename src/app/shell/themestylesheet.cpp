/*
 * Produces the light and dark application style sheets from one table of rules, so both themes
 * share selectors and sizes and differ only in colours. buildSheet picks one side of every colour
 * pair, and the public functions keep the finished strings for the life of the process. applyTheme
 * joins the main sheet and the disabled rules, in that order, and compares the result with the
 * sheet the application carries. The text for a theme must therefore be the same on every call, or
 * every widget would be polished again.
 */
#include "app/shell/theme.h"

#include <QRegularExpression>

namespace {

// One rule per line; "{light|dark}" marks a colour that differs between the themes.
// The sheets are built by picking one side of every pair.
const char* const kRules[][2] = {
    {"QWidget", "background: {#f8fafc|#0f172a}; color: {#0f172a|#e2e8f0}; font-family: Segoe UI, Arial, sans-serif; font-size: 10pt;"},
    {"QLabel#healthStatusLabel", "padding: 8px; border-radius: 6px; font-weight: bold;"},
    {"QGroupBox", "border: 1px solid {#cbd5e1|#334155}; border-radius: 6px; margin-top: 12px; padding-top: 10px;"},
    {"QGroupBox::title", "subcontrol-origin: margin; left: 10px; padding: 0 6px; color: {#1e293b|#cbd5e1}; font-weight: bold;"},
    {"QTreeWidget", "border: 1px solid {#cbd5e1|#334155}; border-radius: 4px; background: {#ffffff|#1e293b}; alternate-background-color: {#f8fafc|#1a2332}; color: {#0f172a|#e2e8f0};"},
    {"QTreeWidget::item", "padding: 3px 6px;"},
    {"QTreeWidget::item:has-children", "font-weight: bold; color: {#1e293b|#cbd5e1}; background: {#f1f5f9|#0b1220}; border-top: 1px solid {#e2e8f0|#334155};"},
    {"QListWidget", "border: 1px solid {#cbd5e1|#334155}; border-radius: 4px; background: {#f1f5f9|#111827}; color: {#0f172a|#e2e8f0}; outline: none;"},
    {"QListWidget::item", "padding: 2px; border-bottom: 1px solid {#e2e8f0|#1f2937}; background: {#f1f5f9|#111827};"},
    {"QListWidget::item:hover", "background: {#e2e8f0|#1e293b};"},
    {"QListWidget::item:selected", "background: #1d4ed8; color: #ffffff;"},
    {"QTableWidget", "border: 1px solid {#cbd5e1|#334155}; border-radius: 4px; background: {#ffffff|#1e293b}; alternate-background-color: {#f8fafc|#1a2332}; color: {#0f172a|#e2e8f0}; gridline-color: {#e2e8f0|#334155};"},
    {"QHeaderView::section", "background: {#f1f5f9|#0b1220}; border: none; border-bottom: 1px solid {#cbd5e1|#334155}; padding: 4px 8px; font-weight: bold; color: {#334155|#cbd5e1};"},
    {"QTabWidget::pane", "border: 1px solid {#cbd5e1|#334155}; border-radius: 4px; top: -1px; background: {#ffffff|#1e293b};"},
    {"QTabBar::tab", "background: {#f1f5f9|#0b1220}; border: 1px solid {#cbd5e1|#334155}; padding: 6px 14px; margin-right: 2px; border-top-left-radius: 4px; border-top-right-radius: 4px; color: {#334155|#94a3b8};"},
    {"QTabBar::tab:selected", "background: {#ffffff|#1e293b}; color: {#0f172a|#e2e8f0}; border-bottom-color: {#ffffff|#1e293b};"},
    {"QStatusBar", "background: {#f1f5f9|#0b1220}; border-top: 1px solid {#cbd5e1|#334155}; color: {#334155|#94a3b8};"},
    {"QPushButton", "background: {#ffffff|#1e293b}; border: 1px solid {#cbd5e1|#334155}; border-radius: 4px; padding: 6px 12px; color: {#0f172a|#e2e8f0};"},
    {"QPushButton:hover", "border-color: {#94a3b8|#60a5fa}; background: {#f8fafc|#243046};"},
    {"QPushButton:pressed", "background: {#f1f5f9|#0b1220};"},
    {"QMenuBar", "background: {#f8fafc|#0b1220}; border-bottom: 1px solid {#cbd5e1|#334155}; padding: 2px;"},
    {"QMenuBar::item", "padding: 4px 10px; border-radius: 4px; color: {#0f172a|#e2e8f0};"},
    {"QMenuBar::item:selected", "background: {#e2e8f0|#1e293b};"},
    {"QMenu", "background: {#ffffff|#1e293b}; border: 1px solid {#cbd5e1|#334155}; padding: 4px; color: {#0f172a|#e2e8f0};"},
    {"QMenu::item", "padding: 6px 24px; border-radius: 3px;"},
    {"QMenu::item:selected", "background: {#eff6ff|#1d4ed8}; color: {#1d4ed8|#ffffff};"},
    {"QScrollBar:vertical", "background: {#f1f5f9|#0b1220}; width: 10px; border-radius: 4px; margin: 0;"},
    {"QScrollBar::handle:vertical", "background: {#cbd5e1|#334155}; border-radius: 4px; min-height: 24px;"},
    {"QScrollBar::handle:vertical:hover", "background: {#94a3b8|#475569};"},
    {"QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical", "height: 0;"},
    {"QScrollBar:horizontal", "background: {#f1f5f9|#0b1220}; height: 10px; border-radius: 4px; margin: 0;"},
    {"QScrollBar::handle:horizontal", "background: {#cbd5e1|#334155}; border-radius: 4px; min-width: 24px;"},
    {"QScrollBar::handle:horizontal:hover", "background: {#94a3b8|#475569};"},
    {"QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal", "width: 0;"},
    {"QSplitter::handle", "background: {#cbd5e1|#334155};"},
    {"QSplitter::handle:horizontal", "width: 2px;"},
    {"QSplitter::handle:vertical", "height: 2px;"},
};

// The rules above colour every control the same whether it is enabled or not (a
// rule's colour wins over the palette's disabled colours), so a disabled button would
// look ready to press. These come after them: dimmed text for any disabled control,
// and a flat, faint button.
const char* const kDisabledRules[][2] = {
    {"QWidget:disabled", "color: {#94a3b8|#64748b};"},
    {"QPushButton:disabled", "background: {#f1f5f9|#111827}; border-color: {#e2e8f0|#1f2937};"},
};

// Taking the table by reference lets the compiler deduce its row count, so rows can be added
// without updating a number. Row order is kept because Qt lets the later of two equally specific
// rules win: a pressed button under the mouse matches both ":hover" and ":pressed", and gets its
// background from ":pressed", which stands later.
template <size_t N>
QString buildSheet(const char* const (&rules)[N][2], bool dark)
{
    // Group 1 is the light side, up to the bar, and group 2 the dark side, up to the closing
    // brace. A colour outside such a pair, like the "#1d4ed8" of a selected list item, stays the
    // same in both themes.
    static const QRegularExpression pair(QStringLiteral("\\{([^|}]*)\\|([^}]*)\\}"));
    QString sheet;
    for (const auto& rule : rules) {
        QString declarations = QString::fromLatin1(rule[1]);
        // Replaces every pair in the row: "color: {#94a3b8|#64748b};" becomes "color: #94a3b8;"
        // for light and "color: #64748b;" for dark.
        declarations.replace(pair, dark ? QStringLiteral("\\2") : QStringLiteral("\\1"));
        // The rule's own braces are added only after the pairs are resolved. Were they there
        // earlier, the pattern would start at the outer brace, and the light form of "{ color:
        // {#94a3b8|#64748b}; }" would come out as " color: {#94a3b8; }", which is no valid rule.
        // No separator is needed between rules, as the closing brace ends each one.
        sheet += QString::fromLatin1(rule[0]) + QStringLiteral(" { ") + declarations + QStringLiteral(" }");
    }
    return sheet;
}

} // namespace

// Counts rows of the main table, not selectors: a row with two selectors joined by a comma is one
// rule. The disabled rules are not included.
int themeStyleSheetRuleCount()
{
    return int(std::size(kRules));
}

QString themeStyleSheet(bool dark)
{
    // Both sheets are built on the first call, whichever theme it asks for; later calls return a
    // shared copy, so switching themes does not run the pattern again.
    static const QString light = buildSheet(kRules, false);
    static const QString darkSheet = buildSheet(kRules, true);
    return dark ? darkSheet : light;
}

// To be appended to themeStyleSheet, not used alone. The button rule sets only background and
// border colour: border width, radius and padding still come from the "QPushButton" rule, and the
// dimmed text from "QWidget:disabled".
QString themeDisabledStyleRules(bool dark)
{
    static const QString light = buildSheet(kDisabledRules, false);
    static const QString darkSheet = buildSheet(kDisabledRules, true);
    return dark ? darkSheet : light;
}
