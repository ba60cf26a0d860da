// "Alerts": the alert matrix (which events are monitored and through which
// channels) and the health-drop threshold.
#include "settings/settingsdialog.h"

#include "app/settings/settingskeytable.h"
#include "settings/settingspagekit.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The event captions of the matrix rows, in the order of the record's rows.
const char* const kMatrixEvents[] = {
    QT_TRANSLATE_NOOP("SettingsDialog", "Temperature"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Predict failure"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Health score"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Health score drop"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Bad / reallocated sectors"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Drive connected"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Drive disconnected"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Kernel disk event"),
};

// Columns 1..4: the monitor, popup, tray and email switches of a row.
bool AlertMatrixEntry::*const kMatrixColumns[] = {&AlertMatrixEntry::monitor, &AlertMatrixEntry::popup,
                                                  &AlertMatrixEntry::tray, &AlertMatrixEntry::email};

} // namespace

// Builds the matrix and the drop threshold from stored_. The table must be set up in this order:
// columns, the alerts_ pointer, the rows, then the height.
void SettingsDialog::createAlertsControls()
{
    auto* matrix = new QTableWidget(this);
    matrix->setObjectName(QStringLiteral("alertMatrix"));
    matrix->setColumnCount(5);
    matrix->setHorizontalHeaderLabels({tr("Event"), tr("Monitor"), tr("Popup"), tr("Tray"), tr("E-mail")});
    matrix->verticalHeader()->hide();
    // The event column takes the spare width; the four switch columns fit their
    // captions, so no second stretching column halves the event names.
    matrix->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column <= 4; ++column)
        matrix->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    matrix->setSelectionMode(QAbstractItemView::NoSelection);
    // This blocks text editing only; the check boxes still react to clicks, because that depends
    // on the item flags set in populateAlertMatrix().
    matrix->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Must be set before the next call, which finds the table through this member.
    alerts_.matrix = matrix;
    populateAlertMatrix(stored_);
    matrix->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Has to follow the filling, as the table has no rows to measure before it.
    fitTableHeightToRows(matrix);

    alerts_.healthScoreDrop =
        createSpinBox(1, 50, stored_.alerts.healthScoreDropWarning, QString(), "healthScoreDropSpin", this);
}

void SettingsDialog::layoutAlertsPage(QWidget* page, QVBoxLayout* layout)
{
    layout->addWidget(createHintLabel(tr("Configure which events are monitored and how they are delivered "
                                         "below. Log/history entries are created whenever an event is monitored."),
                                      false, page));
    layout->addWidget(alerts_.matrix);
    addLabelledRow(layout, tr("Health score drop warning:"), alerts_.healthScoreDrop);
}

// Fills one table row per entry of settingskeys::matrixRows(). Captions are matched by position
// without a bounds check, so a row added there needs its caption at the same index of
// kMatrixEvents. setItem() deletes the item it replaces, so the table can be filled again.
void SettingsDialog::populateAlertMatrix(const AppSettings& record)
{
    QTableWidget* matrix = alerts_.matrix;
    const auto& rows = settingskeys::matrixRows();
    matrix->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        // The array merely marks its captions for translation; the lookup happens here, in the
        // same "SettingsDialog" context.
        auto* event = new QTableWidgetItem(tr(kMatrixEvents[row]));
        event->setFlags(Qt::ItemIsEnabled);
        matrix->setItem(row, 0, event);
        // The table entry holds a pointer to a member of AlertMatrix, which selects this event's
        // switches. readAlertMatrix() uses the same pointer, so both directions agree on the row
        // order.
        const AlertMatrixEntry& entry = record.alertMatrix.*rows.at(size_t(row)).row;
        for (int column = 1; column <= 4; ++column) {
            auto* item = new QTableWidgetItem;
            // Column 0 holds the caption, so the switch index is one less: column 3 reads
            // kMatrixColumns[2], the tray switch.
            item->setCheckState(entry.*kMatrixColumns[column - 1] ? Qt::Checked : Qt::Unchecked);
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setTextAlignment(Qt::AlignCenter);
            matrix->setItem(row, column, item);
        }
    }
}

// Reverse of populateAlertMatrix(). Without a table the defaults are returned with the switches
// on, whereas a single missing cell counts as off.
AlertMatrix SettingsDialog::readAlertMatrix() const
{
    AlertMatrix result; // every switch on
    const QTableWidget* matrix = alerts_.matrix;
    if (!matrix)
        return result;
    const auto& rows = settingskeys::matrixRows();
    for (int row = 0; row < int(rows.size()); ++row) {
        // A reference, so the assignments below land in the result itself.
        AlertMatrixEntry& entry = result.*rows.at(size_t(row)).row;
        for (int column = 1; column <= 4; ++column) {
            const QTableWidgetItem* item = matrix->item(row, column);
            entry.*kMatrixColumns[column - 1] = item && item->checkState() == Qt::Checked;
        }
    }
    return result;
}

// The matrix must be read first, because the enable flags are derived from the record's new
// matrix. Clearing "Monitor" for an event with such a flag therefore clears the flag too.
void SettingsDialog::readBackAlerts(AppSettings& record) const
{
    record.alertMatrix = readAlertMatrix();
    // The five alert enable flags follow the "Monitor" column.
    copyAlertMatrixToFlags(record.alertMatrix, record.alerts);
    record.alerts.healthScoreDropWarning = alerts_.healthScoreDrop->value();
}
