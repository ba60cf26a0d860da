#pragma once

#include <QWidget>

class GradientScaleBar;
class QLabel;

// One row of the main window's disk list: title, status symbol, health and
// temperature bars and a detail line. Built once per disk whenever the list is
// rebuilt; the list takes it over with QListWidget::setItemWidget.
class DiskListItemWidget : public QWidget {
public:
    explicit DiskListItemWidget(QWidget* parent = nullptr);

    // diskName: the name people know the disk by ("sda"), shown on the detail line
    // and as the title when the title is empty. status: 0 no assessment, 1..4 the
    // health level + 1; a negative temperature means no reading.
    void setDisk(const QString& title, const QString& detail, const QString& diskName, int healthScore,
                 int temperatureC, int status);

    QLabel* titleLabel() const { return m_title; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* detailLabel() const { return m_detail; }
    GradientScaleBar* healthBar() const { return m_healthBar; }
    GradientScaleBar* temperatureBar() const { return m_temperatureBar; }

private:
    QLabel* m_title = nullptr;
    QLabel* m_status = nullptr;
    GradientScaleBar* m_healthBar = nullptr;
    GradientScaleBar* m_temperatureBar = nullptr;
    QLabel* m_detail = nullptr;
};

// The status symbol and its colour for a status 0..4. The symbol follows the level,
// so that a tick never stands for a failing disk: ✔ Excellent and Good, ⚠ Warning,
// ✖ Critical, • no assessment.
QString diskStatusSymbol(int status);
QColor diskStatusColor(int status);
