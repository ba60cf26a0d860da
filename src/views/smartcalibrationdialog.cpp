#include "views/smartcalibrationdialog.h"

#include "disk/localizedstrings.h"
#include "views/plaintext.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kOffsetLimit = 1000000000;

enum Column { IdColumn, AttributeColumn, RawColumn, OffsetColumn };

QTableWidgetItem* textItem(const QString& text)
{
    return new QTableWidgetItem(text);
}

} // namespace

SmartCalibrationDialog::SmartCalibrationDialog(const DiskInfo& disk, const DiskPrefs& prefs, QWidget* parent)
    : QDialog(parent), m_prefs(prefs)
{
    setWindowTitle(tr("SMART Raw Value Calibration"));
    setModal(true);
    resize(560, 420);

    auto* layout = new QVBoxLayout(this);
    const QString model = disk.model.trimmed();
    auto* caption = new QLabel(tr("%1 — %2\nAdjust display offsets for SMART raw values. "
                                  "This does not change hardware data; it only affects how raw values are shown.")
                                   .arg(LocalizedStrings::diskName(disk), model.isEmpty() ? tr("Unknown drive") : model),
                               this);
    caption->setWordWrap(true);
    layout->addWidget(caption);

    table = new QTableWidget(int(disk.attributes.size()), 4, this);
    table->setObjectName(QStringLiteral("calibrationTable"));
    table->setHorizontalHeaderLabels({tr("ID"), tr("Attribute"), tr("Raw"), tr("Offset")});
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionResizeMode(AttributeColumn, QHeaderView::Stretch);
    // Id and raw value take what their digits need, leaving the names the room.
    table->horizontalHeader()->setSectionResizeMode(IdColumn, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(RawColumn, QHeaderView::ResizeToContents);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    for (int row = 0; row < disk.attributes.size(); ++row) {
        const SmartAttribute& attribute = disk.attributes.at(row);
        table->setItem(row, IdColumn, textItem(QString::number(attribute.id)));
        table->setItem(row, AttributeColumn, textItem(LocalizedStrings::attributeName(attribute.id, attribute.name)));
        table->setItem(row, RawColumn, textItem(QString::number(attribute.raw)));
        auto* offset = new QSpinBox(table);
        offset->setRange(-kOffsetLimit, kOffsetLimit);
        // A stored offset beyond the box's range shows (and is saved) at the limit.
        offset->setValue(int(qBound(qint64(-kOffsetLimit), prefs.smartRawOffsets.value(attribute.id, 0), qint64(kOffsetLimit))));
        table->setCellWidget(row, OffsetColumn, offset);
    }
    layout->addWidget(table, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SmartCalibrationDialog::onAccepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    showLabelsAsPlainText(this);   // the caption names the disk's model
}

SmartCalibrationDialog::~SmartCalibrationDialog() = default;

void SmartCalibrationDialog::onAccepted()
{
    // Offsets of attributes the disk no longer reports go; zero offsets are not kept.
    m_prefs.smartRawOffsets.clear();
    for (int row = 0; row < table->rowCount(); ++row) {
        const auto* offset = qobject_cast<QSpinBox*>(table->cellWidget(row, OffsetColumn));
        const QTableWidgetItem* idItem = table->item(row, IdColumn);
        const int id = idItem ? idItem->text().toInt() : 0;
        if (offset && id > 0 && offset->value() != 0)
            m_prefs.smartRawOffsets.insert(id, offset->value());
    }
    accept();
}
