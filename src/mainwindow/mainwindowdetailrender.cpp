// The selected disk's detail tabs: the drive labels, the SMART table and chart, the
// Summary tab, the Information tree; and their empty state without a selection.
#include "mainwindow/kestrova.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "app/shell/theme.h"
#include "disk/lifespan/shownestimate.h"
#include "disk/localizedstrings.h"
#include "disk/volumes/volumes.h"
#include "mainwindow/details/diskdetailtexts.h"
#include "mainwindow/details/infotreerows.h"
#include "mainwindow/details/smartchart.h"
#include "views/gradientscalebar.h"

#include <QChart>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

// A value below 0 leaves the gauge without fill (the bar reset): nothing to show.
void setGauge(GradientScaleBar* gauge, QProgressBar* bar, int value, const QString& text)
{
    // The custom gauge wins when there is one and receives the value unchanged, even below 0. The
    // plain bar is the fallback: it ignores the text, and it needs the separate reset because
    // QProgressBar disregards a value outside its range and would keep showing the old one.
    if (gauge) {
        gauge->setValue(value);
        gauge->setText(text);
    } else if (bar && value >= 0) {
        bar->setValue(value);
    } else if (bar) {
        bar->reset();
    }
}

// The new item has no owner until setItem hands it to the table, which then deletes it when the
// row goes or the cell is replaced.
QTableWidgetItem* cell(const QString& text)
{
    return new QTableWidgetItem(text);
}

} // namespace

// Without a selected disk: the Summary and the built pages show their placeholders.
void Kestrova::resetDetailViews()
{
    for (QLabel* label : {ui.performanceGradeLabel, ui.healthGradeLabel, ui.summaryPowerOnLabel,
                          ui.summaryRemainingLifeLabel, ui.summaryLifetimeWriteLabel, ui.summaryPowerCycleLabel,
                          ui.healthLifespanDetailLabel})
        label->setText(QStringLiteral("-"));
    // -1 fails the range check of both page renderers, so each takes its branch without a disk; a
    // page that is not built yet is left alone.
    renderInformationPage(-1);
    renderSmartPage(-1);
    ui.healthScoreLabel->setText(tr("Score: -"));
    // 0 rather than a negative value: the plain bar then shows an empty scale instead of being
    // reset.
    setGauge(healthGauge, ui.healthScoreBar, 0, QStringLiteral("0%"));
    ui.healthLevelLabel->setText(tr("Level: -"));
    ui.healthLevelLabel->setStyleSheet(healthLevelStyleSheet(-1));
    ui.summaryTemperatureLabel->setText(tr("Temperature: -"));
    ui.healthLifespanLabel->setText(tr("Estimated remaining life: -"));
    ui.summaryStatusText->clear();
    setGauge(performanceGauge, ui.performanceBar, 0, QStringLiteral("0%"));
    renderVolumes(-1); // "Volume: -", no rows, an empty donut
    resetStorageResults();
}

// An index outside the list changes nothing here, so the previous disk stays on show; blanking the
// views is the job of resetDetailViews.
void Kestrova::renderDiskDetails(int diskIndex)
{
    if (diskIndex < 0 || diskIndex >= disks.size())
        return;
    // A copy, so the summary and the window title work from the same data whatever happens to the
    // list meanwhile. The page renderers take the index and read the list themselves.
    const DiskInfo disk = disks.at(diskIndex);
    renderInformationPage(diskIndex);
    renderSmartPage(diskIndex);
    renderSummary(disk);
    renderVolumes(diskIndex);
    setWindowTitle(diskWindowTitle(disk));
    refreshVendorNotes();
}

// The drive's labels and the Information tree; "-" and no rows without a disk.
void Kestrova::renderInformationPage(int diskIndex)
{
    // The labels and the tree of this page get their contents only when it is first shown, so
    // nothing below may touch them earlier.
    if (!ui.overviewTab->isBuilt())
        return;
    const bool known = diskIndex >= 0 && diskIndex < disks.size();
    // Without a disk the default-constructed texts only fill the table of pairs; the loop below
    // writes "-" in their place.
    const DriveLabelTexts texts = known ? driveLabelTexts(disks.at(diskIndex)) : DriveLabelTexts();
    const QList<QPair<QLabel*, QString>> labels = {
        {ui.valueModel, texts.model},         {ui.valueSerial, texts.serial},
        {ui.valueFirmware, texts.firmware},   {ui.valueCapacity, texts.capacity},
        {ui.valueBusType, texts.busType},     {ui.valueMediaType, texts.mediaType},
        {ui.valueRotation, texts.rotation},   {ui.valueSectorSize, texts.sectorSize},
        {ui.valueCache, texts.cache},         {ui.valueTransfer, texts.transfer},
        {ui.valuePowerOn, texts.powerOn},     {ui.valueTemperature, texts.temperature},
        {ui.valueDevicePath, texts.devicePath}};
    for (const auto& [label, text] : labels)
        label->setText(known ? text : QStringLiteral("-"));
    if (known)
        populateInfoTree(disks.at(diskIndex));
    else
        ui.infoTree->clear();
}

// The SMART status, table and attribute chart; without a disk the chart keeps what
// it shows.
void Kestrova::renderSmartPage(int diskIndex)
{
    // As on the Information page, the widgets may be used only once the page is built.
    if (!ui.smartTab->isBuilt())
        return;
    if (diskIndex < 0 || diskIndex >= disks.size()) {
        ui.smartStatusLabel->setText(tr("SMART status: -"));
        ui.smartTable->setRowCount(0);
        return;
    }
    const DiskInfo& disk = disks.at(diskIndex);
    // One key serves both the stored raw offsets and the history samples, so table and chart refer
    // to the same disk.
    const QString key = HistoryDatabase::diskKey(disk);
    ui.smartStatusLabel->setText(smartStatusText(disk));
    renderSmartTable(disk, key);
    refreshSmartChart(disk, key);
}

void Kestrova::renderSmartTable(const DiskInfo& disk, const QString& diskKey)
{
    const DiskPrefs prefs = loadDiskPrefs(diskKey);
    const ThemePalette& palette = currentThemePalette;
    // Going through zero rows deletes all old items first, so nothing of the previous disk
    // survives in the new rows.
    ui.smartTable->setRowCount(0);
    ui.smartTable->setRowCount(int(disk.attributes.size()));
    for (int row = 0; row < disk.attributes.size(); ++row) {
        const SmartAttribute& attribute = disk.attributes.at(row);
        // An attribute without a stored offset gets 0.
        const SmartRowTexts texts = smartRowTexts(attribute, prefs.smartRawOffsets.value(attribute.id, 0));
        ui.smartTable->setItem(row, 0, cell(texts.id));
        ui.smartTable->setItem(row, 1, cell(texts.name));
        ui.smartTable->setItem(row, 2, cell(texts.threshold));
        ui.smartTable->setItem(row, 3, cell(texts.current));
        ui.smartTable->setItem(row, 4, cell(texts.worst));
        auto* status = cell(texts.status);
        // font() returns a copy, so the bold version has to be set back on the item.
        QFont bold = status->font();
        bold.setBold(true);
        status->setFont(bold);
        status->setForeground(palette[texts.statusSlot]);
        ui.smartTable->setItem(row, 5, status);
        ui.smartTable->setItem(row, 6, cell(texts.raw));
        ui.smartTable->setItem(row, 7, cell(QStringLiteral("-")));
        auto* enabled = cell(QStringLiteral("\u2713"));
        enabled->setForeground(palette[11]);
        enabled->setTextAlignment(Qt::AlignCenter);
        ui.smartTable->setItem(row, 8, enabled);
    }
    // Only after the loop, because the widths are measured from the cells' contents.
    ui.smartTable->resizeColumnsToContents();
}

// The SMART tab's chart: the history of the disk's first attribute.
void Kestrova::refreshSmartChart(const DiskInfo& disk, const QString& diskKey)
{
    if (!smartChart)
        return;
    // This check must come before first(), which needs a non-empty list. Series and title are
    // removed so that the curve of the disk shown before does not remain.
    if (disk.attributes.isEmpty()) {
        smartChart->removeAllSeries();
        smartChart->setTitle(QString());
        return;
    }
    const SmartAttribute& attribute = disk.attributes.first();
    showAttributeChart(smartChart, attributeChartData(attribute,
                                                      HistoryDatabase::instance().loadSmartAttrSamples(diskKey, attribute.id),
                                                      QDateTime::currentDateTime()));
}

void Kestrova::renderSummary(const DiskInfo& disk)
{
    const SummaryFigures figures = summaryFigures(disk);
    ui.healthScoreLabel->setText(figures.scoreText);
    setGauge(healthGauge, ui.healthScoreBar, figures.score, figures.healthGaugeText);
    ui.healthGradeLabel->setText(figures.healthGrade);
    setGauge(performanceGauge, ui.performanceBar, figures.performance, figures.performanceGaugeText);
    ui.performanceGradeLabel->setText(figures.performanceGrade);
    ui.healthLevelLabel->setText(tr("Level: %1").arg(LocalizedStrings::healthLevelText(disk.healthLevel)));
    ui.healthLevelLabel->setStyleSheet(healthLevelStyleSheet(disk.healthLevel));
    ui.summaryTemperatureLabel->setText(summaryTemperatureText(disk.temperatureC));
    // Worked out once for three labels, so the Summary shows the same estimate in each place.
    const LifespanEstimate estimate = shownLifespanEstimate(disk);
    ui.healthLifespanLabel->setText(estimate.summary);
    ui.summaryRemainingLifeLabel->setText(estimate.summary);
    ui.healthLifespanDetailLabel->setText(estimate.basis + QLatin1Char('\n')
                                          + tr("Failure risk: %1").arg(estimate.riskLabel));
    // Set as plain text, so that any markup characters in the summary appear literally.
    ui.summaryStatusText->setPlainText(disk.healthSummary.isEmpty() ? tr("No summary available.")
                                                                    : disk.healthSummary);
    ui.summaryPowerOnLabel->setText(powerOnDurationText(disk.powerOnHours));
    ui.summaryLifetimeWriteLabel->setText(lifetimeWritesText(disk.bytesWritten));
    ui.summaryPowerCycleLabel->setText(powerCyclesText(disk.powerCycles));
}

// Rebuilds the whole tree: clear() deletes the old items, then each group is added before its
// rows, which need it as their parent. The volumes are enumerated once per rebuild, when the
// loop's list is made.
void Kestrova::populateInfoTree(const DiskInfo& disk)
{
    ui.infoTree->clear();
    const ThemePalette& palette = currentThemePalette;
    for (const InfoTreeGroup& group : infoTreeGroups(disk, enumerateVolumes(disk.index))) {
        QTreeWidgetItem* item = addInfoTreeGroup(group.title);
        // The row carries a palette slot, not a colour, so the colour follows the theme current at
        // the time of the rebuild.
        for (const InfoTreeRow& row : group.rows)
            addInfoTreeRow(item, row.label, row.value, palette[row.colourSlot]);
    }
    ui.infoTree->resizeColumnToContents(0);
    // The value column is widened to at least 220 pixels and never narrowed: a width of 150
    // becomes 220, while 300 stays 300.
    ui.infoTree->setColumnWidth(1, qMax(ui.infoTree->columnWidth(1), 220));
}

// Passing the tree to the constructor appends the item at top level and makes the tree its owner.
QTreeWidgetItem* Kestrova::addInfoTreeGroup(const QString& title)
{
    auto* item = new QTreeWidgetItem(ui.infoTree, {title, QString()});
    // Clears only the selectable bit and keeps the other default flags, so the item stays enabled.
    item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    // Works only because the item already belongs to the tree; on a detached item the call has no
    // effect.
    item->setExpanded(true);
    return item;
}

// The row is appended under its group and owned by it, so rows appear in the order of the calls.
void Kestrova::addInfoTreeRow(QTreeWidgetItem* group, const QString& label, const QString& value,
                              const QColor& valueColour)
{
    auto* item = new QTreeWidgetItem(group, {label, value});
    item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    item->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    item->setTextAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    item->setForeground(0, currentThemePalette[8]);
    // An invalid colour means the row asks for none of its own, and the value falls back to
    // palette slot 7.
    item->setForeground(1, valueColour.isValid() ? valueColour : currentThemePalette[7]);
}
