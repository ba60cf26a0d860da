// "Thresholds / Tray Icon": tray notifications, the tray colour legend, the
// tray-click actions and the two global temperature thresholds.
#include "settings/settingsdialog.h"

#include "settings/settingspagekit.h"

#include <QCheckBox>
#include <QColor>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds the page for tray behaviour and temperature limits and reads it back into the settings.
// Its legend is a fixed table of three rows, filled by addTrayColourLegendRow with colours and an
// example temperature worked out from the two limits. The spin boxes must exist before the legend,
// because their values go into its captions and examples. The rows must exist before the columns
// are sized, because the widths are measured from the cells. The legend only displays and is not
// read back.
const char kSwatchStyle[] = "QPushButton { background: %1; color: %2; border: 1px solid #cbd5e1; padding: 2px 8px; }";
// As in the swatch style, %1 is the background and %2 the text colour, so both templates take
// their arguments in the same order.
const char kExampleStyle[] =
    "QLabel { background: %1; color: %2; border: 1px solid #94a3b8; border-radius: 3px; font-weight: bold; }";

// One legend row: the condition, two colour swatches (connected to nothing) and an
// example temperature; the example depends on the thresholds as the row shows.
void addTrayColourLegendRow(QTableWidget* table, int row, const QString& condition, const QColor& background,
                            const QColor& foreground, int warningC, int criticalC)
{
    // name() gives the colour as #rrggbb, which a style sheet accepts directly.
    const QString back = background.name();
    const QString fore = foreground.name();
    // The table takes ownership of this item and of the cell widgets set below, so none of them
    // needs a parent or a delete.
    table->setItem(row, 0, new QTableWidgetItem(condition));

    auto* backgroundSwatch = new QPushButton(SettingsDialog::tr("Background"));
    backgroundSwatch->setStyleSheet(QString::fromLatin1(kSwatchStyle).arg(back, fore));
    table->setCellWidget(row, 1, backgroundSwatch);
    auto* foregroundSwatch = new QPushButton(SettingsDialog::tr("Foreground"));
    // The two colours change places here, so this button is filled with the text colour. In the
    // first row that is a white button with green writing.
    foregroundSwatch->setStyleSheet(QString::fromLatin1(kSwatchStyle).arg(fore, back));
    table->setCellWidget(row, 2, foregroundSwatch);

    // Each example lies in the range its row describes. With limits of 50 and 60 the rows show 49,
    // 55 and 61. The middle value is a whole-number division, so 50 and 55 give 52.
    int example = criticalC + 1;
    if (row == 0)
        example = warningC - 1;
    else if (row == 1)
        example = (warningC + criticalC) / 2;
    auto* sample = new QLabel(QStringLiteral("  %1 °C  ").arg(example));
    sample->setAlignment(Qt::AlignCenter);
    sample->setStyleSheet(QString::fromLatin1(kExampleStyle).arg(back, fore));
    table->setCellWidget(row, 3, sample);
}

} // namespace

void SettingsDialog::createThresholdsControls()
{
    ThresholdsPageControls& c = thresholds_;
    c.trayNotifications =
        createCheckBox(tr("Show tray notifications"), stored_.trayNotifications, "trayNotificationsCheck", this);
    c.singleClickOpensStatus = createCheckBox(tr("Single-click tray icon to open status window"),
                                              stored_.singleClickOpensStatus, "singleClickCheck", this);
    c.doubleClickTogglesWindow = createCheckBox(tr("Double-click tray icon toggles main window show/hide"),
                                                stored_.doubleClickToggleMainWindow, "doubleClickCheck", this);
    c.middleClickOpensStatus = createCheckBox(tr("Middle-click tray icon to open status window"),
                                              stored_.middleClickOpensStatus, "middleClickCheck", this);
    c.balloonAfterFirstScan = createCheckBox(tr("Show tray balloon after the first disk scan"),
                                             stored_.balloonAfterFirstScan, "balloonAfterFirstScanCheck", this);
    // The spin box holds its value within its range, so a stored 30 appears as 40, and 40 is what
    // read-back then records.
    c.warningC = createSpinBox(40, 90, stored_.alerts.temperatureWarningC, tr(" °C"), "warningThresholdSpin", this);
    // This range starts and ends ten degrees above that of the warning, but the two overlap from
    // 50 to 90. No connection made here ties one box to the other.
    c.criticalC = createSpinBox(50, 100, stored_.alerts.temperatureCriticalC, tr(" °C"), "criticalThresholdSpin", this);

    // The legend shows the thresholds of this moment; it is not rebuilt when they change.
    auto* legend = new QTableWidget(3, 4, this);
    legend->setObjectName(QStringLiteral("trayColourLegend"));
    legend->setHorizontalHeaderLabels({tr("Condition"), tr("Background"), tr("Foreground"), tr("Example")});
    legend->verticalHeader()->hide();
    legend->setSelectionMode(QAbstractItemView::NoSelection);
    legend->setEditTriggers(QAbstractItemView::NoEditTriggers);
    legend->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Read from the spin boxes and not from stored_, so the legend agrees with the fields even
    // where a stored value had to be moved into range.
    const int w = c.warningC->value();
    const int cr = c.criticalC->value();
    addTrayColourLegendRow(legend, 0, tr("Below %1 °C").arg(w), QColor("#22C55E"), QColor("#FFFFFF"), w, cr);
    addTrayColourLegendRow(legend, 1, tr("Between %1 °C and %2 °C").arg(w).arg(cr), QColor("#EAB308"),
                           QColor("#000000"), w, cr);
    addTrayColourLegendRow(legend, 2, tr("Above %1 °C").arg(cr), QColor("#EF4444"), QColor("#FFFFFF"), w, cr);
    // The swatch columns are 90 pixels wide, or what their captions need; the
    // condition takes the rest and wraps on a narrow page, and the table grows
    // with its rows (at least 110 pixels), so nothing hides behind a scroll bar.
    QHeaderView* header = legend->horizontalHeader();
    // The first column takes whatever width the others leave. With the horizontal scroll bar
    // switched off, the columns have to share the width available.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column : {1, 2}) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        // The widest of three values wins: 90, the button's size hint and the header's. A button
        // needing 104 pixels beside a header needing 70 gives 104. Row 0 can stand for all rows
        // because their captions in a column are the same.
        legend->setColumnWidth(column, std::max({90, legend->cellWidget(0, column)->sizeHint().width(),
                                                 header->sectionSizeHint(column)}));
    }
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    // Comes last, because the height of a wrapped condition depends on the column widths set
    // above.
    fitTableHeightToRows(legend, 110);
    c.legend = legend;
}

void SettingsDialog::layoutThresholdsPage(QWidget* page, QVBoxLayout* layout)
{
    const ThresholdsPageControls& c = thresholds_;
    // addGroupBox puts the new group into the page's layout and returns the inner layout, so only
    // the contents are added here.
    QVBoxLayout* trayLayout = addGroupBox(layout, tr("Temperature in tray icon"), page);
    trayLayout->addWidget(c.trayNotifications);
    trayLayout->addWidget(c.legend);

    QVBoxLayout* actionsLayout = addGroupBox(layout, tr("Tray icon actions"), page);
    actionsLayout->addWidget(c.singleClickOpensStatus);
    actionsLayout->addWidget(c.doubleClickTogglesWindow);
    actionsLayout->addWidget(c.middleClickOpensStatus);
    actionsLayout->addWidget(c.balloonAfterFirstScan);

    // Built by hand because the two limits need a form with captions beside the fields, while
    // addGroupBox returns a vertical layout.
    auto* thresholdsGroup = new QGroupBox(tr("Temperature alert thresholds"), page);
    auto* thresholdsForm = new QFormLayout(thresholdsGroup);
    thresholdsForm->addRow(tr("Warning temperature:"), c.warningC);
    thresholdsForm->addRow(tr("Critical temperature:"), c.criticalC);
    layout->addWidget(thresholdsGroup);
}

// Sets the fields this page owns and leaves the rest of the record alone, including the other
// members of alerts. The controls are used without a test, so the page must have been created.
void SettingsDialog::readBackThresholds(AppSettings& record) const
{
    const ThresholdsPageControls& c = thresholds_;
    record.trayNotifications = c.trayNotifications->isChecked();
    record.singleClickOpensStatus = c.singleClickOpensStatus->isChecked();
    record.doubleClickToggleMainWindow = c.doubleClickTogglesWindow->isChecked();
    record.middleClickOpensStatus = c.middleClickOpensStatus->isChecked();
    record.balloonAfterFirstScan = c.balloonAfterFirstScan->isChecked();
    record.alerts.temperatureWarningC = c.warningC->value();
    record.alerts.temperatureCriticalC = c.criticalC->value();
}
