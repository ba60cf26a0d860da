// Adjustments of the form after it is built: tool-bar icons, the compact Summary
// tab with its gauges, tab stretches, the scrolling benchmark tools and the SMART
// attribute chart.
#include "mainwindow/kestrova.h"

#include "app/shell/integration.h"
#include "app/shell/theme.h"
#include "views/axisticks.h"
#include "views/chartsupport.h"
#include "views/themedstyle.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QValueAxis>

namespace {

// The tool-bar images draw dark slate outlines (saturation about 100 of 255) and deep
// blue accents (about 220) that both fade on the dark theme: outlines take the theme's
// text colour and accents its accent blue, each pixel keeping its opacity.
QIcon inkedToolBarIcon(const QIcon& icon, const QColor& outline, const QColor& accent)
{
    QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            if (qAlpha(pixel) == 0)
                continue;
            // HSV saturation as QColor gives it, 0..255: (max - min) / max, rounded.
            const int high = qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel)));
            const int low = qMin(qRed(pixel), qMin(qGreen(pixel), qBlue(pixel)));
            const int saturation = high == 0 ? 0 : ((high - low) * 510 + high) / (2 * high);
            const QColor& ink = saturation < 160 ? outline : accent;
            line[x] = qRgba(ink.red(), ink.green(), ink.blue(), qAlpha(pixel));
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

void Kestrova::setupToolBarIcons()
{
    applyToolBarIcons();
    ui.mainToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ui.mainToolBar->setMovable(false);
}

void Kestrova::applyToolBarIcons()
{
    const struct {
        QAction* action;
        const char* file;
        QStyle::StandardPixmap fallback;
    } icons[] = {
        {ui.actionRefresh, "toolbar-refresh.png", QStyle::SP_BrowserReload},
        {ui.actionExportReport, "toolbar-export.png", QStyle::SP_FileDialogDetailedView},
        {ui.actionSettings, "toolbar-settings.png", QStyle::SP_FileDialogContentsView},
        {ui.actionCaptureScreenshot, "toolbar-screenshot.png", QStyle::SP_DialogSaveButton},
    };
    for (const auto& entry : icons) {
        const QIcon icon = loadAssetIcon(QLatin1String(entry.file));
        entry.action->setIcon(icon.isNull() ? style()->standardIcon(entry.fallback)
                                            : inkedToolBarIcon(icon, currentThemePalette[7], currentThemePalette[16]));
    }
}

// The dark green text becomes the dark look's green status colour there, so it stays readable.
void Kestrova::styleSummaryStatusText()
{
    ui.summaryStatusText->setStyleSheet(
        QStringLiteral("QPlainTextEdit {   background-color: rgba(34, 150, 70, 0.12);   border: 1px solid rgba(34, 150, 70, 0.35);"
                       "   border-radius: 4px;   padding: 8px 10px;   color: %1;   font-size: 12px; }")
            .arg(themedTextColor(QColor(0x14, 0x53, 0x2d)).name()));
}

void Kestrova::styleSummaryRow(QLayout* row)
{
    auto* box = qobject_cast<QBoxLayout*>(row);
    if (!box)
        return;
    box->setContentsMargins(0, 2, 0, 2);
    box->setSpacing(8);
    if (box->count() == 0)
        return;
    if (auto* first = qobject_cast<QLabel*>(box->itemAt(0)->widget()))
        first->setMinimumWidth(92);
    if (auto* last = qobject_cast<QLabel*>(box->itemAt(box->count() - 1)->widget())) {
        last->setMinimumWidth(60);
        last->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void Kestrova::compactSummaryTab()
{
    // The form hides these labels already, so that nothing measures or styles them
    // (their fonts alone would be four more to load before the first paint).
    for (QWidget* label : {static_cast<QWidget*>(ui.healthScoreLabel), static_cast<QWidget*>(ui.healthLevelLabel),
                           static_cast<QWidget*>(ui.summaryTemperatureLabel), static_cast<QWidget*>(ui.healthLifespanLabel),
                           static_cast<QWidget*>(ui.healthLifespanDetailLabel)})
        label->hide();
    ui.healthSpacer->changeSize(0, 0);
    const QString flatGroup = QStringLiteral(
        "QGroupBox { border: none; padding: 0px; margin: 0px; } QGroupBox::title { subcontrol-origin: none; }");
    // The form gives the two groups this sheet already, before anything polishes them:
    // setting it again would style the whole tab a second time.
    for (QGroupBox* group : {ui.healthGroup, ui.summaryStatsGroup}) {
        group->setTitle(QString());
        if (group->styleSheet() != flatGroup)
            group->setStyleSheet(flatGroup);
    }
    ui.summaryStatsForm->setVerticalSpacing(4);
    ui.summaryStatsForm->setHorizontalSpacing(12);
    ui.summaryStatsForm->setContentsMargins(0, 0, 0, 4);
    styleSummaryRow(ui.performanceRowLayout);
    styleSummaryRow(ui.healthRowLayout);
    ui.summaryStatusText->setMinimumHeight(88);
    ui.summaryStatusText->setMaximumHeight(120);
    styleSummaryStatusText();

    // Rebuild the tab's column: the status text leaves its group and sits between the
    // two groups; the chart takes the rest.
    ui.healthGroupLayout->removeWidget(ui.summaryStatusText);
    QVBoxLayout* layout = ui.healthLayout;
    while (QLayoutItem* item = layout->takeAt(0)) {
        QWidget* widget = item->widget();
        const bool kept = widget == ui.healthGroup || widget == ui.summaryStatusText || widget == ui.summaryStatsGroup
            || widget == ui.summaryHealthChartHost;
        if (!kept && widget)
            widget->deleteLater();
        delete item;
    }
    ui.healthSpacer = nullptr; // deleted with its layout item
    layout->addWidget(ui.healthGroup);
    layout->addWidget(ui.summaryStatusText);
    layout->addWidget(ui.summaryStatsGroup);
    layout->addWidget(ui.summaryHealthChartHost, 1);
    ui.summaryHealthChartHost->setMinimumHeight(220);
}

// The pages built later get their stretches with their contents (mainwindowpages.cpp).
void Kestrova::adjustTabLayouts()
{
    for (int index = 0; index < ui.detailTabs->count(); ++index)
        ui.detailTabs->widget(index)->setMinimumSize(0, 0);
    ui.healthLayout->setStretchFactor(ui.summaryHealthChartHost, 1);
}

// The live performance view keeps its place; the benchmark tools scroll below it.
void Kestrova::wrapBenchmarkTabInScrollArea()
{
    auto* scrollArea = new QScrollArea(ui.benchmarkTab);
    scrollArea->setObjectName(QStringLiteral("benchmarkTabScrollArea"));
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The content goes into the scroll area while still empty: reparenting a widget
    // re-styles its whole subtree, so the tools below are moved only once.
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(ui.benchmarkLayout->spacing());
    scrollArea->setWidget(content);

    QList<QWidget*> moved;
    for (int i = 0; i < ui.benchmarkLayout->count(); ++i) {
        QWidget* widget = ui.benchmarkLayout->itemAt(i)->widget();
        if (widget && widget != ui.performanceMonitorContainer)
            moved << widget;
    }
    for (QWidget* widget : moved) {
        ui.benchmarkLayout->removeWidget(widget);
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        contentLayout->addWidget(widget);
    }
    ui.benchmarkLayout->removeWidget(ui.performanceMonitorContainer);
    ui.benchmarkLayout->setContentsMargins(0, 0, 0, 0);
    ui.benchmarkLayout->addWidget(ui.performanceMonitorContainer, 2);
    ui.benchmarkLayout->addWidget(scrollArea, 1);
}

// The SMART attribute history chart on the window's background colour; its view
// recolours it when the theme changes. The legend below names the three lines.
void Kestrova::setupSmartChart()
{
    smartChart = new QChart;
    smartChart->legend()->setAlignment(Qt::AlignBottom);
    smartChart->legend()->show();
    smartChart->setMargins(QMargins(8, 8, 8, 8));
    auto* valueAxis = new QValueAxis;
    valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    valueAxis->setRange(0, 255);
    applyWholeNumberTicks(valueAxis);
    smartChart->addAxis(valueAxis, Qt::AlignLeft);
    auto* timeAxis = new QDateTimeAxis;
    timeAxis->setFormat(QStringLiteral("MM-dd HH:mm"));
    timeAxis->setTickCount(5);
    // A range from the start: an axis first laid out with an empty range is never
    // drawn again, whatever range it gets later.
    const QDateTime now = QDateTime::currentDateTime();
    timeAxis->setRange(now.addDays(-1), now);
    smartChart->addAxis(timeAxis, Qt::AlignBottom);
    QChartView* view = makeThemedChartView(smartChart, 0);
    auto* layout = new QVBoxLayout(ui.smartChartHost);
    layout->addWidget(view);
}
