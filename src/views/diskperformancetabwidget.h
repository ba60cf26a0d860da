#pragma once

#include "disk/perf/diskperfsampler.h"

#include <QWidget>
#include <functional>

struct DiskInfo;
class LiveSparklineWidget;
class QLabel;
class QTimer;

// The live performance tab: while bound to a disk it reads the disk's throughput
// and activity twice a second, shows totals, current, average and peak values in
// seven rows and the last minute in two sparklines.
class DiskPerformanceTabWidget : public QWidget {
    Q_OBJECT
public:
    explicit DiskPerformanceTabWidget(QWidget* parent = nullptr);
    ~DiskPerformanceTabWidget() override;

    // Binds the sampler to the disk and starts sampling; false when no counter
    // source could be opened (the hint then shows the sampler's error).
    bool setDisk(const DiskInfo& disk);
    // Unbinds and shows the prompt for choosing a disk.
    void clearDisk();
    // Stops the timer, closes the sampler and forgets the disk; values and curves stay.
    void stopMonitoring();

    int boundDrive() const { return m_boundDrive; }
    QString description() const { return m_description; }
    bool isSampling() const;
    const DiskPerfSampler& sampler() const { return m_sampler; }
    LiveSparklineWidget* activityChart() const { return m_activityChart; }
    LiveSparklineWidget* speedChart() const { return m_speedChart; }
    // The time stamp of each reading, milliseconds since the epoch (the wall clock
    // unless replaced).
    void setClock(std::function<qint64()> now) { m_now = std::move(now); }

Q_SIGNALS:
    void liveMonitoringRequested();

public Q_SLOTS:
    void onSampleTick();

protected:
    void showEvent(QShowEvent* event) override;
    // A new look: the fixed text colours take their counterparts.
    void changeEvent(QEvent* event) override;

private:
    enum ValueRow { ReadTotal, WriteTotal, CurrentSpeed, AverageSpeed, PeakSpeed, CurrentActivity, AverageActivity, RowCount };

    void setAllValues(const QString& text);
    void showDescription(const QString& text);
    bool takeReading(PerfSample& sample, QString& error);

    DiskPerfSampler m_sampler;
    QTimer* m_timer = nullptr;
    int m_boundDrive = -1;
    QString m_description;
    QLabel* m_values[RowCount] = {};
    QLabel* m_hint = nullptr;
    LiveSparklineWidget* m_activityChart = nullptr;
    LiveSparklineWidget* m_speedChart = nullptr;
    std::function<qint64()> m_now;
};
