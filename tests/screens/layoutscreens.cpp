// Screens of layout states: the message log full of long messages, and controls side
// by side enabled and disabled. (The window at the size it opens with is the screen
// "mainwindow".)
#include "screens/screenregistry.h"

#include "app/history/historydatabase.h"
#include "services/alerts/alerttypes.h"
#include "views/alertlogdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

using screens::ScreenContext;

namespace {

// Alerts as the alert rules word them: the model first, so a narrow message column
// would show little more than the model.
KESTROVA_SCREEN("views-message-log-long-messages", QSize(), [](const ScreenContext& c) -> std::unique_ptr<QWidget> {
    const auto text = [](const char* source) { return QCoreApplication::translate("AlertManager", source); };
    QList<AlertRecord> alerts;
    QHash<QString, QString> labels;
    const QDateTime now = QDateTime::currentDateTime();
    qint64 id = 1;
    for (const DiskInfo& disk : c.disks) {
        const QString key = HistoryDatabase::diskKey(disk);
        const QString model = disk.model.trimmed();
        labels.insert(key, QStringLiteral("Disk %1: %2").arg(disk.index).arg(model));
        // Each message with the alert type and severity the rules give it.
        const struct {
            QString type;
            QString severity;
            QString message;
        } records[] = {
            {AlertTypes::temperature, AlertSeverities::warning, text("%1: High temperature %2 C.").arg(model).arg(58)},
            {AlertTypes::healthDrop, AlertSeverities::warning,
             text("%1: Health score dropped by %2 points (%3 -> %4).").arg(model).arg(12).arg(91).arg(79)},
            {AlertTypes::uncorrectableSectors, AlertSeverities::critical,
             text("%1: Uncorrectable sectors increased (%2 -> %3).").arg(model).arg(0).arg(24)},
        };
        for (const auto& [type, severity, message] : records) {
            AlertRecord alert;
            alert.id = id++;
            alert.diskKey = key;
            alert.alertAt = now.addSecs(-id * 3600);
            alert.alertType = type;
            alert.severity = severity;
            alert.message = message;
            alerts << alert;
        }
    }
    auto dialog = std::make_unique<AlertLogDialog>();
    dialog->setEntries(alerts, labels);
    return dialog;
});

// The same controls enabled (left) and disabled (right), as the job tabs show them
// before a job starts.
KESTROVA_SCREEN("views-enabled-and-disabled-controls", QSize(), [](const ScreenContext&) -> std::unique_ptr<QWidget> {
    auto panel = std::make_unique<QWidget>();
    auto* grid = new QGridLayout(panel.get());
    for (int column = 0; column < 2; ++column) {
        const bool enabled = column == 0;
        const auto add = [&](QWidget* widget, int row) {
            widget->setEnabled(enabled);
            grid->addWidget(widget, row, column);
        };
        add(new QPushButton(QCoreApplication::translate("KestrovaClass", "Cancel")), 0);
        add(new QPushButton(QCoreApplication::translate("KestrovaClass", "Start Benchmark")), 1);
        add(new QLabel(QCoreApplication::translate("KestrovaClass", "Min size (MB):")), 2);
        auto* spin = new QSpinBox;
        spin->setRange(1, 10240);
        spin->setValue(100);
        add(spin, 3);
        auto* combo = new QComboBox;
        combo->addItem(QCoreApplication::translate("KestrovaClass", "Top-level folders"));
        add(combo, 4);
        add(new QCheckBox(QCoreApplication::translate("KestrovaClass", "Deep Scan (HDD)")), 5);
    }
    return panel;
});

} // namespace
