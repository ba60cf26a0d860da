#pragma once

#include <QWidget>

class HistoryDatabase;
class QChart;
class QChartView;
class QLabel;

// The trend tab: temperature, health score and reallocated sectors of the selected
// disk over its last 500 samples, each in its own chart, coloured from the theme.
class TrendChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit TrendChartWidget(QWidget* parent = nullptr);

    void loadHistory(const QString& diskKey);
    // Removes every series and axis; titles and colours stay.
    void clear();

    // The history read by loadHistory (the process-wide database unless set).
    void setHistoryDatabase(HistoryDatabase* database) { m_history = database; }
    QChart* temperatureChart() const;
    QChart* healthChart() const;
    QChart* reallocatedChart() const;

private:
    HistoryDatabase& history() const;

    HistoryDatabase* m_history = nullptr;
    QLabel* m_hint = nullptr;
    QChartView* m_temperatureView = nullptr;
    QChartView* m_healthView = nullptr;
    QChartView* m_reallocatedView = nullptr;
};
