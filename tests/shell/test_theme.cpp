/*
 * Checks the look and the language of the application by reading palettes and style sheets and by
 * measuring pixels of widgets drawn off screen. applyTheme changes state shared by the whole
 * process: style, palette, style sheet, currentThemeMode and currentThemePalette. For that reason
 * cleanup returns to light and English and empties the settings after each test. initTestCase has
 * to run first, as it sends QSettings to a temporary folder. The pixel tests draw a widget with
 * grab() and compare lightness through largestContrast, partly by way of inkOf.
 */
#include "app/shell/admincheck.h"
#include "app/shell/language.h"
#include "app/shell/theme.h"
#include "support/testregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <QTemporaryDir>

namespace {

// The largest lightness step between any pixel of the area and the given background pixel.
int largestContrast(const QImage& image, const QRect& area, const QPoint& background)
{
    // Lightness is the HSL value from 0 to 255, the mean of the largest and smallest channel. For
    // #f8fafc that is (252 + 248) / 2 = 250 and for #94a3b8 it is 166, a step of 84. The area and
    // the background point must lie inside the image.
    const int reference = image.pixelColor(background).lightness();
    int largest = 0;
    // QRect::bottom() and right() name the last row and column inside the area, hence <= in both
    // loops. An empty area is not entered and gives 0.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            largest = std::max(largest, std::abs(image.pixelColor(x, y).lightness() - reference));
    return largest;
}

// A frame this much lighter or darker than its surroundings is plainly visible.
constexpr int kVisibleContrast = 40;

// The sheet the application carries: the theme's rules, then those for disabled controls.
QString applicationSheet(bool dark)
{
    // The order counts: where two rules are equally specific, a Qt style sheet lets the later one
    // win. The tests compare this text with the whole application sheet, so it must match to the
    // character.
    return themeStyleSheet(dark) + themeDisabledStyleRules(dark);
}

// How strongly the widget's text stands out from its own background, and that
// background: the colour at the left end of its middle row (inside frame and padding).
struct Ink {
    int contrast = 0;
    QColor background;
};

// grab() draws the widget without showing it. The area and the point are given in widget
// coordinates and used as image pixels, which agree at a device pixel ratio of 1.
Ink inkOf(QWidget& widget, const QRect& textArea, const QPoint& backgroundAt)
{
    const QImage image = widget.grab().toImage();
    return {largestContrast(image, textArea, backgroundAt), image.pixelColor(backgroundAt)};
}

// One row per theme, for tests that must hold on light and dark alike.
void addBothThemes()
{
    // Call this only from a _data function, where Qt Test accepts columns and rows; the test
    // itself fetches "dark".
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

} // namespace

class ThemeLanguageTest : public QObject {
    Q_OBJECT

private:
    // Holds the settings files of this run, so that clearing the settings in cleanup cannot touch
    // those of the user.
    QTemporaryDir m_store;

private Q_SLOTS:
    void initTestCase()
    {
        // Both formats are redirected before the first QSettings object is made; a path set later
        // does not affect objects that already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_store.path());
        // A QSettings object built without arguments finds its file through these two names, and
        // the tests and cleanup build it that way.
        QCoreApplication::setOrganizationName(QStringLiteral("Tolvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Tolvane"));
    }
    void cleanup()
    {
        // Qt Test calls this after each test and each data row, also after a failed one.
        // setThemeModeSavesOnlyOnChange relies on it, since it expects the light theme and no
        // stored key at its start.
        applyTheme(qApp, false);
        installTranslator(qApp, QStringLiteral("en"));
        QSettings().clear();
    }

    void paletteSlots_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("light");
        QTest::addColumn<QString>("dark");
        // The position in the table is the slot number, light colour first, dark colour second.
        // Slot 0 is the window background and slot 7 the text colour, which other tests here read
        // by the same index. A new slot needs a row here and a higher loop limit below.
        const char* const table[][2] = {
            {"#f8fafc", "#0f172a"}, {"#ffffff", "#1e293b"}, {"#ffffff", "#111827"}, {"#f8fafc", "#1a2332"},
            {"#cbd5e1", "#334155"}, {"#e2e8f0", "#475569"}, {"#f1f5f9", "#0b1220"}, {"#0f172a", "#e2e8f0"},
            {"#64748b", "#94a3b8"}, {"#94a3b8", "#64748b"}, {"#1d4ed8", "#60a5fa"}, {"#16a34a", "#4ad08c"},
            {"#ea580c", "#fb923c"}, {"#dc2626", "#f87171"}, {"#94a3b8", "#64748b"}, {"#e5e7eb", "#374151"},
            {"#2563eb", "#60a5fa"}, {"#22c55e", "#4ad08c"}, {"#dc2626", "#f87171"}, {"#1e293b", "#cbd5e1"},
        };
        for (int slot = 0; slot < 20; ++slot)
            QTest::addRow("slot %d", slot) << slot << QString::fromLatin1(table[slot][0]) << QString::fromLatin1(table[slot][1]);
    }
    void paletteSlots()
    {
        QFETCH(int, slot);
        QFETCH(QString, light);
        QFETCH(QString, dark);
        QCOMPARE(lightThemePalette()[slot], QColor(light));
        QCOMPARE(darkThemePalette()[slot], QColor(dark));
        QCOMPARE(lightThemePalette()[slot].alpha(), 255);
    }

    void styleSheetsHaveTheSameRulesAndLength()
    {
        // Colours written as #rrggbb take seven characters in either theme, so changing the
        // palette must leave the length alone. Adding or editing a rule means updating these
        // figures. The rules for disabled controls are a separate text and are not counted here.
        QCOMPARE(themeStyleSheetRuleCount(), 37);
        QCOMPARE(themeStyleSheet(false).size(), 3159);
        QCOMPARE(themeStyleSheet(true).size(), 3159);
        QVERIFY(themeStyleSheet(false).startsWith(QStringLiteral(
            "QWidget { background: #f8fafc; color: #0f172a; font-family: Segoe UI, Arial, sans-serif; font-size: 10pt; }"
            "QLabel#healthStatusLabel { padding: 8px;")));
        QVERIFY(themeStyleSheet(true).endsWith(QStringLiteral("QSplitter::handle:vertical { height: 2px; }")));
        // The selected menu item has #1d4ed8 in the dark sheet too. That is the light colour of
        // slot 10, whose dark value is #60a5fa.
        QVERIFY(themeStyleSheet(true).contains(QStringLiteral("QMenu::item:selected { background: #1d4ed8; color: #ffffff; }")));
    }

    void darkThenLightRestoresTheStandardLook()
    {
        // This style only supplies the reference palette and is never installed, so the test keeps
        // ownership and deletes it.
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        const QPalette standard = fusion->standardPalette();
        applyTheme(qApp, true);
        QCOMPARE(currentThemeMode, 1);
        // The palette and the style sheet are two layers with their own colours: the dark palette
        // window is (30, 30, 30), while the sheet paints slot 0, #0f172a.
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(30, 30, 30));
        QCOMPARE(QApplication::palette().color(QPalette::Highlight), QColor(45, 125, 210));
        QCOMPARE(qApp->styleSheet(), applicationSheet(true));
        QCOMPARE(currentThemePalette[0], QColor("#0f172a"));

        applyTheme(qApp, false);
        QCOMPARE(currentThemeMode, 0);
        // Going back to light must bring back the standard Fusion colours; a role left over from
        // the dark palette would show up here.
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                               QPalette::Button, QPalette::Highlight, QPalette::ToolTipBase})
            QCOMPARE(QApplication::palette().color(role), standard.color(role));
        QCOMPARE(qApp->styleSheet(), applicationSheet(false));
        QCOMPARE(currentThemePalette[0], QColor("#f8fafc"));
    }

    // Applying the theme the application already carries is skipped, so whatever else
    // changed the look since must not make that skip keep the wrong look.
    void reapplyingRestoresALookChangedElsewhere()
    {
        // Each round disturbs one layer at a time, first the sheet, then the palette, then the
        // style, and applies the same theme again. A skip that looked only at the stored mode
        // would pass none of them.
        for (const bool dark : {false, true}) {
            applyTheme(qApp, dark);
            qApp->setStyleSheet(QString());
            applyTheme(qApp, dark);
            QCOMPARE(qApp->styleSheet(), applicationSheet(dark));

            QApplication::setPalette(QPalette(Qt::magenta));
            applyTheme(qApp, dark);
            // Light has no fixed window colour to expect; it takes the standard palette of the
            // style in use, whereas dark sets its own.
            QCOMPARE(QApplication::palette().color(QPalette::Window),
                     dark ? QColor(30, 30, 30) : QApplication::style()->standardPalette().color(QPalette::Window));
            QCOMPARE(qApp->styleSheet(), applicationSheet(dark));

            // QApplication takes ownership of the new style, so nothing is deleted here.
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
            applyTheme(qApp, dark);
            QCOMPARE(qApp->styleSheet(), applicationSheet(dark));
            // The right sheet text alone is not enough, it must also act on widgets. A label that
            // is never shown gets its sheet colours only through ensurePolished(), and then
            // carries the text colour of slot 7.
            QLabel label(QStringLiteral("x"));
            label.ensurePolished();
            QCOMPARE(label.palette().color(QPalette::WindowText), QColor(dark ? "#e2e8f0" : "#0f172a"));
        }
    }

    // An unchecked box must be seen on both themes, alone and inside a table.
    void uncheckedBoxesStayVisible_data()
    {
        addBothThemes();
    }
    void uncheckedBoxesStayVisible()
    {
        QFETCH(bool, dark);
        applyTheme(qApp, dark);

        QCheckBox box(QStringLiteral("Enable periodic disk scan"));
        // The extra 40 by 10 pixels leave empty space beside the text, so the point near the top
        // right corner used below shows plain background.
        box.resize(box.sizeHint() + QSize(40, 10));
        QStyleOptionButton option;
        option.initFrom(&box);
        // The style is asked where it draws the box, so the measurement leaves out the label text,
        // which would give strong contrast even with an invisible frame.
        const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
        QVERIFY(indicator.isValid());
        const QImage boxImage = box.grab().toImage();
        QVERIFY2(largestContrast(boxImage, indicator, QPoint(box.width() - 2, 1)) >= kVisibleContrast,
                 "check box frame blends into the background");

        QTableWidget table(1, 1);
        table.resize(200, 120);
        auto* item = new QTableWidgetItem;
        // The item has no text and cannot be selected, so contrast inside the cell has to come
        // from the check box.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        table.setItem(0, 0, item);
        // visualItemRect() answers in viewport coordinates, so the viewport is drawn and not the
        // table with its headers. The cell is shrunk by one pixel on each side below to keep its
        // edges out of the measurement.
        const QRect cell = table.visualItemRect(item);
        const QImage tableImage = table.viewport()->grab().toImage();
        QVERIFY2(largestContrast(tableImage, cell.adjusted(1, 1, -1, -1), cell.topRight() + QPoint(-2, 2))
                     >= kVisibleContrast,
                 "table check box frame blends into the background");
    }

    // Alert boxes and tray balloons ask the style for their icons each time they are
    // shown: each time the same image must come back, not a new one that stays in the
    // process-wide pixmap cache.
    void standardIconsAreTheSameImageEachTime_data()
    {
        // The enum value travels as an int, a type that Qt Test columns take without registration,
        // and is cast back in the test.
        QTest::addColumn<int>("icon");
        QTest::newRow("warning") << int(QStyle::SP_MessageBoxWarning);
        QTest::newRow("critical") << int(QStyle::SP_MessageBoxCritical);
        QTest::newRow("information") << int(QStyle::SP_MessageBoxInformation);
        QTest::newRow("balloon close button") << int(QStyle::SP_TitleBarCloseButton);
    }
    void standardIconsAreTheSameImageEachTime()
    {
        QFETCH(int, icon);
        applyTheme(qApp, false);
        QWidget widget;
        const auto kind = QStyle::StandardPixmap(icon);
        // The first pixmap is kept while the second is fetched. Equal cache keys then mean that
        // both share the same image data; a freshly painted copy would have a key of its own, even
        // with the same pixels.
        const QPixmap first = widget.style()->standardIcon(kind, nullptr, &widget).pixmap(32);
        QVERIFY(!first.isNull());
        QCOMPARE(widget.style()->standardIcon(kind, nullptr, &widget).pixmap(32).cacheKey(), first.cacheKey());

        // After a change of theme the image may differ, so only its presence is checked.
        applyTheme(qApp, true);
        QVERIFY(!widget.style()->standardIcon(kind, nullptr, &widget).pixmap(32).isNull());
    }

    // The Cancel buttons of the jobs, a spin box turned off by its mode and the like
    // must be seen to be off: their text fades, and a button loses its raised face.
    void disabledControlsLookDisabled_data()
    {
        addBothThemes();
    }
    void disabledControlsLookDisabled()
    {
        QFETCH(bool, dark);
        applyTheme(qApp, dark);

        // Each pair has the same text and the same size rule, so a difference in contrast comes
        // from the enabled state.
        QPushButton enabledButton(QStringLiteral("Cancel"));
        QPushButton disabledButton(QStringLiteral("Cancel"));
        disabledButton.setEnabled(false);
        QSpinBox enabledSpin;
        QSpinBox disabledSpin;
        disabledSpin.setEnabled(false);
        QLabel enabledLabel(QStringLiteral("Min size (MB):"));
        QLabel disabledLabel(QStringLiteral("Min size (MB):"));
        disabledLabel.setEnabled(false);
        for (QSpinBox* spin : {&enabledSpin, &disabledSpin}) {
            // The range must come first: a new spin box goes up to 99 and would cut 8888 down to
            // that.
            spin->setRange(1, 10240);
            spin->setValue(8888);
        }
        QList<QWidget*> all = {&enabledButton, &disabledButton, &enabledSpin, &disabledSpin, &enabledLabel, &disabledLabel};
        for (QWidget* widget : all) {
            // Polishing applies the font and padding of the sheet, which sizeHint() needs for the
            // right size.
            widget->ensurePolished();
            widget->resize(widget->sizeHint());
        }
        const auto buttonInk = [](QPushButton& button) {
            // Three pixels on each side are cut off so that the frame does not count as text. On a
            // button of 80 by 24 the face covers x 3 to 76 and y 3 to 20, and the background is
            // read at (3, 11).
            const QRect face = button.rect().adjusted(3, 3, -3, -3);
            return inkOf(button, face, QPoint(face.left(), face.center().y()));
        };
        const auto spinInk = [](QSpinBox& spin) {
            // On a spin box of 80 by 24 this leaves x 4 to 55 and y 4 to 19. The background is
            // read at the top left corner of that field.
            const QRect field = spin.rect().adjusted(4, 4, -24, -4); // the arrows stay out
            return inkOf(spin, field, QPoint(field.left(), field.top()));
        };
        const auto labelInk = [](QLabel& label) { return inkOf(label, label.rect(), QPoint(0, 0)); };

        // The enabled control comes first in each pair, and the order of the pairs must match the
        // names below, which are used only in failure messages.
        const QList<QPair<Ink, Ink>> pairs = {{buttonInk(enabledButton), buttonInk(disabledButton)},
                                              {spinInk(enabledSpin), spinInk(disabledSpin)},
                                              {labelInk(enabledLabel), labelInk(disabledLabel)}};
        const QStringList names = {QStringLiteral("button"), QStringLiteral("spin box"), QStringLiteral("label")};
        for (int i = 0; i < pairs.size(); ++i) {
            const Ink enabled = pairs.at(i).first;
            const Ink disabled = pairs.at(i).second;
            // The enabled text sets the scale. With a contrast of 200 the disabled text may reach
            // 200 * 2 / 3 = 133 and must keep at least 25. Without the lower bound, text that
            // vanished completely would pass as disabled.
            QVERIFY2(enabled.contrast >= 100, qPrintable(names.at(i) + QStringLiteral(" enabled: %1").arg(enabled.contrast)));
            // Plainly fainter, yet still legible.
            QVERIFY2(disabled.contrast <= enabled.contrast * 2 / 3,
                     qPrintable(names.at(i) + QStringLiteral(": %1 vs %2").arg(disabled.contrast).arg(enabled.contrast)));
            QVERIFY2(disabled.contrast >= 25, qPrintable(names.at(i) + QStringLiteral(": %1").arg(disabled.contrast)));
        }
        // The disabled button sits flat on the window: its face is not the raised one.
        QVERIFY(pairs.at(0).first.background != pairs.at(0).second.background);
    }

    void setThemeModeSavesOnlyOnChange()
    {
        // Choosing the mode already in use must not write the key, yet the application still has
        // to carry the light sheet.
        setThemeMode(0); // already light
        QVERIFY(!QSettings().contains(QStringLiteral("ui/darkTheme")));
        QCOMPARE(qApp->styleSheet(), applicationSheet(false));
        // A real change does both: it stores the choice and applies the dark theme, including the
        // shared palette.
        setThemeMode(1);
        QCOMPARE(QSettings().value(QStringLiteral("ui/darkTheme")).toBool(), true);
        QCOMPARE(qApp->styleSheet(), applicationSheet(true));
        QCOMPARE(currentThemePalette[7], QColor("#e2e8f0"));
    }

    void themedAssetPaths_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("dark smart") << true << "tab-smart" << ":/assets/tab-smart-dark.png";
        QTest::newRow("light smart") << false << "tab-smart" << ":/assets/tab-smart-light.png";
        QTest::newRow("light log") << false << "tab-log" << ":/assets/tab-log-light.png";
    }
    void themedAssetPaths()
    {
        QFETCH(bool, dark);
        QFETCH(QString, name);
        QFETCH(QString, path);
        applyTheme(qApp, dark);
        QCOMPARE(themedAssetPath(name), path);
        // An image that cannot be loaded has size 0 by 0, so this also proves that the path exists
        // among the compiled-in resources.
        QVERIFY2(QImage(path).size() == QSize(32, 32), qPrintable(path));
    }

    void compiledInIcons_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("size");
        QTest::newRow("app") << ":/assets/app-icon.png" << 256;
        for (const char* name : {"refresh", "export", "settings", "screenshot"})
            QTest::addRow("toolbar %s", name) << QStringLiteral(":/assets/toolbar-%1.png").arg(QLatin1String(name)) << 32;
        for (const char* level : {"excellent", "good", "warning", "critical", "unknown"})
            QTest::addRow("health %s", level) << QStringLiteral(":/assets/health-%1.png").arg(QLatin1String(level)) << 32;
        // Twelve tabs in two themes give 24 rows. A tab added to the program needs its name here,
        // or its icons go unchecked.
        for (const char* tab : {"info", "smart", "trends", "temp", "benchmark", "sector", "selftest", "storage", "summary", "alerts", "log", "vendor"}) {
            for (const char* theme : {"light", "dark"})
                QTest::addRow("tab %s %s", tab, theme) << QStringLiteral(":/assets/tab-%1-%2.png").arg(QLatin1String(tab), QLatin1String(theme)) << 32;
        }
    }
    void compiledInIcons()
    {
        QFETCH(QString, path);
        QFETCH(int, size);
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), QSize(size, size));
        // The alpha channel is checked first, because an image without one reports each pixel as
        // opaque.
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // transparent corner, painted glyph
    }

    void normalizeLanguageCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("zh_CN") << "zh_CN" << "zh_CN";
        QTest::newRow("zh") << "zh" << "zh_CN";
        QTest::newRow("en") << "en" << "en";
        // Only the exact codes "zh" and "zh_CN" lead to Chinese. Another region, other letter case
        // or a hyphen falls back to "en", as does the empty code.
        QTest::newRow("zh_TW") << "zh_TW" << "en";
        QTest::newRow("fr") << "fr" << "en";
        QTest::newRow("upper case") << "ZH_CN" << "en";
        QTest::newRow("zh-CN") << "zh-CN" << "en";
        QTest::newRow("empty") << "" << "en";
    }
    void normalizeLanguageCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, normalized);
        QCOMPARE(normalizeLanguageCode(code), normalized);
    }

    void languageListAndNames()
    {
        QCOMPARE(supportedLanguages(), QStringList({QStringLiteral("en"), QStringLiteral("zh_CN")}));
        // The display name goes by the same fallback as the code: "zh" gets the name of zh_CN, and
        // the unsupported "de" gets that of English.
        QCOMPARE(languageDisplayName(QStringLiteral("zh")), QStringLiteral("简体中文"));
        QCOMPARE(languageDisplayName(QStringLiteral("de")), QStringLiteral("English"));
    }

    void translatorSwitchesAndIsRemoved()
    {
        // The message serves as a probe: it is fetched anew after each switch, since a string
        // already returned does not change with the translator. The first fetch counts on English
        // being active, as cleanup leaves it.
        const QString english = AdminCheck::requirementMessage();
        QVERIFY(installTranslator(qApp, QStringLiteral("zh_CN")));
        const QString chinese = AdminCheck::requirementMessage();
        QVERIFY2(chinese != english, qPrintable(chinese));
        // Going back to English must also report success and bring back the very first text, so no
        // Chinese translator may remain installed.
        QVERIFY(installTranslator(qApp, QStringLiteral("en")));
        QCOMPARE(AdminCheck::requirementMessage(), english);
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same translation unit.
KESTROVA_TEST_CLASS(ThemeLanguageTest)
#include "test_theme.moc"
