// The detail tabs' fixed order and visibility, the View menu's entries and the
// theme switch that re-colours and re-icons the window.
#include "mainwindow/kestrova.h"

#include "app/history/historydatabase.h"
#include "app/shell/theme.h"

#include <QActionGroup>
#include <QMenu>
#include <QTabBar>

namespace {

struct DetailTab {
    QWidget* page;
    bool visibleAtStart;
};

} // namespace

// Positions 0..11 of the detail tabs; a page that does not exist yet (null) keeps
// its position counted.
static QList<DetailTab> detailTabTable(const Ui_KestrovaClass& ui, QWidget* vendorTab)
{
    return {{ui.healthTab, true},      {ui.temperatureTab, true}, {ui.smartTab, true},     {ui.overviewTab, true},
            {ui.logTab, true},         {ui.benchmarkTab, true},   {ui.alertsTab, true},    {ui.selfTestTab, false},
            {ui.trendsTab, false},     {ui.sectorScanTab, false}, {ui.storageTab, false},  {vendorTab, false}};
}

void Kestrova::applyTabOrder()
{
    const QList<DetailTab> table = detailTabTable(ui, vendorTab);
    for (int position = 0; position < table.size(); ++position) {
        if (!table.at(position).page)
            continue;
        const int index = ui.detailTabs->indexOf(table.at(position).page);
        if (index >= 0 && index != position)
            ui.detailTabs->tabBar()->moveTab(index, position);
    }
}

void Kestrova::setupDetailTabs()
{
    applyTabOrder();
    const QList<DetailTab> table = detailTabTable(ui, vendorTab);
    for (int index = 0; index < ui.detailTabs->count(); ++index) {
        bool visible = true;
        for (const DetailTab& tab : table) {
            if (tab.page && tab.page == ui.detailTabs->widget(index))
                visible = tab.visibleAtStart;
        }
        ui.detailTabs->tabBar()->setTabVisible(index, visible);
    }
    // The bar has no scroll buttons (DetailTabWidget): the window opens wide enough for
    // the seven tabs of a fresh start; each tool tab shown later makes the captions
    // share the bar (cut with "…" when they must) rather than widening the window.
    ui.detailTabs->setCurrentWidget(ui.healthTab);
    benchmarkTabIndex = ui.detailTabs->indexOf(ui.benchmarkTab);
}

// The window opens at 1100 pixels, or wider when the captions of the tabs shown at
// start (longer in some languages and fonts) would not fit whole. Only the captions
// count: a page is built when first shown, and each fits the width the seven tabs
// need (the tab widget asks only its built pages for room).
void Kestrova::fitOpeningWidthToTabs()
{
    const int missing = ui.detailTabs->wholeTabsWidth() - ui.detailTabs->width();
    if (missing <= 0)
        return;
    // All of the added width goes to the tabs; the disk list keeps its width.
    QList<int> sizes = ui.mainSplitter->sizes();
    resize(width() + missing, height());
    if (sizes.size() == 2) {
        sizes[1] = ui.mainSplitter->width() - ui.mainSplitter->handleWidth() - sizes.at(0);
        ui.mainSplitter->setSizes(sizes);
    }
}

void Kestrova::setupViewMenu()
{
    QMenu* themeMenu = ui.menuView->addMenu(tr("Theme"));
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    themeLightAction = themeMenu->addAction(tr("Light"));
    themeDarkAction = themeMenu->addAction(tr("Dark"));
    for (QAction* action : {themeLightAction, themeDarkAction}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    themeDarkAction->setChecked(currentThemeMode == 1);
    themeLightAction->setChecked(currentThemeMode != 1);
    connect(themeLightAction, &QAction::triggered, this, [this] { onThemeRequested(0); });
    connect(themeDarkAction, &QAction::triggered, this, [this] { onThemeRequested(1); });

    ui.menuView->addSeparator();
    connect(ui.menuView->addAction(tr("Status Window")), &QAction::triggered, this, &Kestrova::onShowStatusWindowTriggered);
    connect(ui.menuView->addAction(tr("Message Log")), &QAction::triggered, this, &Kestrova::onShowAlertLogTriggered);

    const QList<QPair<QString, QWidget*>> tabEntries = {
        {tr("Log"), ui.logTab},           {tr("Alerts"), ui.alertsTab},       {tr("Trends"), ui.trendsTab},
        {tr("Self-Test"), ui.selfTestTab}, {tr("Bad Sectors"), ui.sectorScanTab}, {tr("Disk Performance"), ui.benchmarkTab},
        {tr("Storage Analysis"), ui.storageTab}, {tr("Vendor / FARM"), vendorTab}};
    for (const auto& [caption, page] : tabEntries) {
        if (!page)
            continue;
        connect(ui.menuView->addAction(caption), &QAction::triggered, this, [this, page = page] { onShowTabRequested(page); });
    }
}

// A shown tab stays visible for the rest of the run.
void Kestrova::onShowTabRequested(QWidget* page)
{
    const int index = ui.detailTabs->indexOf(page);
    if (index < 0)
        return;
    ui.detailTabs->tabBar()->setTabVisible(index, true);
    ui.detailTabs->setCurrentIndex(index);
}

// View > Theme > Light / Dark. The window's own record follows, so that a later
// save of the settings keeps the chosen theme.
void Kestrova::onThemeRequested(int mode)
{
    setThemeMode(mode);
    darkTheme = currentThemeMode == 1;
    settings.darkTheme = darkTheme;
    themeLightAction->setChecked(currentThemeMode != 1);
    themeDarkAction->setChecked(currentThemeMode == 1);
    propagateThemeChange();
}

static void updateWidgetTree(QWidget* widget)
{
    widget->update();
    for (QObject* child : widget->children()) {
        if (auto* childWidget = qobject_cast<QWidget*>(child))
            updateWidgetTree(childWidget);
    }
}

void Kestrova::propagateThemeChange()
{
    styleSummaryStatusText();
    updateWidgetTree(this);
    const int selected = selectedDiskIndex();
    if (selected >= 0 && selected < disks.size()) {
        const QString key = HistoryDatabase::diskKey(disks.at(selected));
        reloadSelectedDiskCharts(key);
        refreshTemperatureTab(); // its line takes the theme's blue
        renderDiskDetails(selected);
    }
    applyTabIcons();
    applyToolBarIcons();
}

// Each page's "iconBase" names its light and dark images.
void Kestrova::applyTabIcons()
{
    for (int index = 0; index < ui.detailTabs->count(); ++index) {
        const QString base = ui.detailTabs->widget(index)->property("iconBase").toString();
        if (!base.isEmpty())
            ui.detailTabs->setTabIcon(index, QIcon(themedAssetPath(base)));
    }
}
