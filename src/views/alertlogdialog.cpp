/*
 * Shows stored alerts in a read-only table and turns the user's actions into signals. setEntries
 * rebuilds the rows and keeps each alert's id in its time cell, from where a double-click reads it
 * back. Copying and saving both take their text from the table through exportText, so they deliver
 * what is on display at that moment. Acknowledging or clearing leaves the rows as they are until
 * setEntries is called again.
 */
#include "views/alertlogdialog.h"

#include "disk/localizedstrings.h"
#include "views/alertlogexport.h"
#include "views/prompter.h"
#include "views/tablesupport.h"
#include "views/themedstyle.h"
#include "views/plaintext.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// The order must match the header labels given to the table in the constructor and the header line
// written by alertLogExportText. ColumnCount stays last, as it bounds the export loop.
enum Column { TimeColumn, DriveColumn, SeverityColumn, TypeColumn, MessageColumn, ColumnCount };

// The drive label keeps to one line, cut with "…" when the column is narrower.
class SingleLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The table has word wrap switched on for its cells, so the flag is removed for this column,
    // after the base class has filled in the option.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features &= ~QStyleOptionViewItem::WrapText;
    }
};

// The drive column gets at most this many average characters, so that the message
// keeps the width; the full label is in the cell's tool tip.
constexpr int kDriveColumnChars = 16;

// The object name gives tests and style sheets a handle that does not change with the translated
// caption.
QPushButton* addButton(QHBoxLayout* row, const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    row->addWidget(button);
    return button;
}

} // namespace

AlertLogDialog::AlertLogDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Message Log"));
    setMinimumSize(640, 360);
    resize(820, 440);
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    alertsTable = makeReadOnlyTable({tr("Time"), tr("Drive"), tr("Severity"), tr("Type"), tr("Message")},
                                    MessageColumn, this);
    alertsTable->setObjectName(QStringLiteral("alertsTable"));
    // A long message wraps and its row grows, instead of being cut after its first word.
    alertsTable->setWordWrap(true);
    alertsTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Interactive mode keeps a width set from code, which fitDriveColumn depends on; a column
    // sized by its contents or stretched would override it. The user can still drag the edge.
    alertsTable->horizontalHeader()->setSectionResizeMode(DriveColumn, QHeaderView::Interactive);
    // A view does not take ownership of its delegate, so the table is made its parent and deletes
    // it.
    alertsTable->setItemDelegateForColumn(DriveColumn, new SingleLineDelegate(alertsTable));
    layout->addWidget(alertsTable, 1);

    auto* hint = new QLabel(tr("Double-click a row to mark the message as acknowledged."), this);
    setThemedStyle(hint, QColor(100, 116, 139));
    layout->addWidget(hint);

    auto* buttonRow = new QHBoxLayout;
    refreshButton = addButton(buttonRow, tr("Refresh"), QStringLiteral("refreshButton"), this);
    QPushButton* copyButton = addButton(buttonRow, tr("Copy All"), QStringLiteral("copyAllButton"), this);
    QPushButton* acknowledgeAllButton =
        addButton(buttonRow, tr("Acknowledge All"), QStringLiteral("acknowledgeAllButton"), this);
    QPushButton* saveButton = addButton(buttonRow, tr("Save to File..."), QStringLiteral("saveButton"), this);
    QPushButton* clearButton = addButton(buttonRow, tr("Clear Log"), QStringLiteral("clearLogButton"), this);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The column is dropped: a double-click anywhere in the row acknowledges it.
    connect(alertsTable, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { acknowledgeRow(row); });
    connect(refreshButton, &QPushButton::clicked, this, &AlertLogDialog::refreshRequested);
    connect(copyButton, &QPushButton::clicked, this, &AlertLogDialog::copyAll);
    connect(acknowledgeAllButton, &QPushButton::clicked, this, &AlertLogDialog::acknowledgeAllRequested);
    connect(saveButton, &QPushButton::clicked, this, &AlertLogDialog::saveToFile);
    connect(clearButton, &QPushButton::clicked, this, &AlertLogDialog::confirmClear);
}

AlertLogDialog::~AlertLogDialog() = default;

// Replaces the whole table content. Clearing the contents deletes the old items but keeps the
// headers, and an empty list leaves a table without rows.
void AlertLogDialog::setEntries(const QList<AlertRecord>& alerts, const QHash<QString, QString>& diskLabels)
{
    alertsTable->clearContents();
    alertsTable->setRowCount(int(alerts.size()));
    for (int row = 0; row < alerts.size(); ++row) {
        const AlertRecord& alert = alerts.at(row);
        auto* time = new QTableWidgetItem(alert.alertAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        // The id travels with the row as hidden data. The export reads the cell text alone, so the
        // id does not appear there.
        time->setData(Qt::UserRole, QVariant::fromValue<qint64>(alert.id));
        if (alert.acknowledged)
            time->setForeground(QColor(100, 116, 139));
        alertsTable->setItem(row, TimeColumn, time);

        // An alert without a disk key shows a dash, and a key without a known label shows the key
        // itself, so the cell is not left blank for a disk that is no longer listed.
        const QString drive = alert.diskKey.isEmpty() ? tr("—") : diskLabels.value(alert.diskKey, alert.diskKey);
        auto* driveItem = new QTableWidgetItem(drive);
        driveItem->setToolTip(plainToolTip(drive));
        alertsTable->setItem(row, DriveColumn, driveItem);

        auto* severity = new QTableWidgetItem(LocalizedStrings::severityText(alert.severity));
        // Compares the stored severity value, not the translated text in the cell, so the colours
        // work in every language.
        if (alert.severity == QLatin1String("critical"))
            severity->setForeground(QColor(200, 40, 40));
        else if (alert.severity == QLatin1String("warning"))
            severity->setForeground(QColor(200, 120, 0));
        alertsTable->setItem(row, SeverityColumn, severity);

        alertsTable->setItem(row, TypeColumn, new QTableWidgetItem(LocalizedStrings::alertTypeText(alert.alertType)));
        auto* message = new QTableWidgetItem(alert.message);
        message->setToolTip(plainToolTip(alert.message));
        alertsTable->setItem(row, MessageColumn, message);
    }
    // Comes after the loop because the column is measured from the cells just filled in.
    fitDriveColumn();
}

// Sizes the column to its contents first and then caps it. With an average character 7 pixels wide
// the cap is 112: a column of 200 is cut to 112, one of 80 stays at 80.
void AlertLogDialog::fitDriveColumn()
{
    alertsTable->resizeColumnToContents(DriveColumn);
    const int widest = alertsTable->fontMetrics().averageCharWidth() * kDriveColumnChars;
    if (alertsTable->columnWidth(DriveColumn) > widest)
        alertsTable->setColumnWidth(DriveColumn, widest);
}

QString AlertLogDialog::exportText() const
{
    QList<QStringList> rows;
    for (int row = 0; row < alertsTable->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < ColumnCount; ++column) {
            const QTableWidgetItem* item = alertsTable->item(row, column);
            // A missing item still adds an empty field, so the later columns keep their place.
            cells << (item ? item->text() : QString());
        }
        rows << cells;
    }
    return alertLogExportText(rows);
}

void AlertLogDialog::copyAll()
{
    QGuiApplication::clipboard()->setText(exportText());
}

void AlertLogDialog::saveToFile()
{
    const QString title = tr("Save Message Log");
    const QString path = prompts::getSaveFileName(this, title, QDir::current().filePath(QStringLiteral("kestrova-message-log.txt")),
                                                  tr("Text files (*.txt);;All files (*.*)"));
    // An empty path means that the dialog was cancelled, which needs no message.
    if (path.isEmpty())
        return;
    QFile file(path);
    // Truncate replaces an existing file's content, and Text turns line feeds into the platform's
    // own line ends, so the saved bytes can differ from the copied text.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        prompts::warning(this, title, tr("Unable to write file."));
        return;
    }
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out << exportText();
    // The stream buffers its text, so it has to be flushed while the file is still open. The
    // status is checked after that, because a full disk, for one, may only show up when the buffer
    // is written.
    out.flush();
    file.close();
    if (out.status() != QTextStream::Ok || file.error() != QFileDevice::NoError)
        prompts::warning(this, title, tr("Unable to write file."));
}

void AlertLogDialog::confirmClear()
{
    // No is the default button, so pressing Enter at once deletes nothing, and any answer other
    // than Yes leaves the log alone.
    const QMessageBox::StandardButton answer =
        prompts::question(this, tr("Clear Message Log"), tr("Delete all stored alert messages? This cannot be undone."),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        Q_EMIT clearLogRequested();
}

void AlertLogDialog::acknowledgeRow(int row)
{
    const QTableWidgetItem* time = alertsTable->item(row, TimeColumn);
    if (!time)
        return;
    const qint64 id = time->data(Qt::UserRole).toLongLong();
    // Data that holds no number converts to 0, so a row without a usable id sends no request.
    if (id >= 1)
        Q_EMIT acknowledgeRequested(id);
}
