#pragma once

#include <QWidget>

class HistoryDatabase;
class QChartView;

// Sequential and 4K random throughput of a disk's last 100 benchmark runs.
class BenchmarkChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit BenchmarkChartWidget(QWidget* parent = nullptr);

    void loadHistory(const QString& diskKey);
    // Removes every series and axis from both charts; the titles stay.
    void clear();

    void setHistoryDatabase(HistoryDatabase* database) { m_history = database; }
    QChartView* sequentialView() const { return m_sequentialView; }
    QChartView* randomView() const { return m_randomView; }

private:
    HistoryDatabase& history() const;

    HistoryDatabase* m_history = nullptr;
    QChartView* m_sequentialView = nullptr;
    QChartView* m_randomView = nullptr;
};
