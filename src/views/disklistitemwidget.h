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

    // status: 0 no assessment, 1..4 the health level + 1; a negative temperature
    // means no reading.
    void setDisk(const QString& title, const QString& detail, int driveIndex, int healthScore, int temperatureC,
                 int status);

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

// The colour of the status symbol for a status 0..4.
QColor diskStatusColor(int status);
