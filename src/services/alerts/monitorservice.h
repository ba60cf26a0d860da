#pragma once

#include <QObject>

class QTimer;

// The repeating timer whose every expiry starts one background monitoring cycle.
class MonitorService : public QObject {
    Q_OBJECT
public:
    explicit MonitorService(QObject* parent = nullptr);

    // Applies "monitor/intervalMinutes" and "monitor/enabled": the interval is set every
    // time; an enabled timer is started unless it already runs, a disabled one stopped.
    void configure(bool enabled, int intervalMinutes);

    QTimer* timer;   // child of the service, repeating

Q_SIGNALS:
    void monitorTick();
};
