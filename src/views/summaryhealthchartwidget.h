#pragma once

#include <QWidget>

class HistoryDatabase;
class QChart;
class QChartView;

// The compact health line of the overview page: the last 120 samples of a disk.
class SummaryHealthChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit SummaryHealthChartWidget(QWidget* parent = nullptr);

    void loadHistory(const QString& diskKey);
    // Removes every series and axis; the title becomes "Health (%)" again.
    void clear();

    void setHistoryDatabase(HistoryDatabase* database) { m_history = database; }
    QChart* chart() const;

private:
    HistoryDatabase& history() const;

    HistoryDatabase* m_history = nullptr;
    QChartView* m_view = nullptr;
};
