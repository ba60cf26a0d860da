#pragma once

#include "app/settings/alertconfig.h"

#include <QWidget>

struct DiskInfo;
class GradientScaleBar;
class HistoryDatabase;
class QChart;
class QChartView;
class QLabel;

// The temperature tab of the selected disk: current, today's average, today's
// maximum and lifetime maximum with bars, an advice sentence measured against the
// disk's effective thresholds, and the stored temperature history as a chart.
class TemperatureTabWidget : public QWidget {
    Q_OBJECT
public:
    explicit TemperatureTabWidget(QWidget* parent = nullptr);

    void setDisk(const DiskInfo& disk, const QString& diskKey);
    void clear();

    // The global temperature pair, the fallback of the per-disk thresholds; the
    // main window copies its own in after construction and after settings change.
    AlertConfig alertConfig;

    void setHistoryDatabase(HistoryDatabase* database) { m_history = database; }
    QLabel* valueLabel(int row) const { return m_values[row]; }
    GradientScaleBar* bar(int row) const { return m_bars[row]; }
    QLabel* adviceLabel() const { return m_advice; }
    QChart* chart() const;

    enum Row { Current, TodayAverage, TodayMaximum, LifetimeMaximum, RowCount };

protected:
    // A new look: the fixed text colours take their counterparts.
    void changeEvent(QEvent* event) override;

private:
    HistoryDatabase& history() const;
    void rebuildChart(const QString& diskKey);

    HistoryDatabase* m_history = nullptr;
    QLabel* m_values[RowCount] = {};
    GradientScaleBar* m_bars[RowCount] = {};
    QLabel* m_advice = nullptr;
    QChartView* m_chartView = nullptr;
};
