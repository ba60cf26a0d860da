/*
 * Forwards each timeout of a repeating timer as monitorTick; nothing fires until configure()
 * enables it.
 */
#include "services/alerts/monitorservice.h"

#include <QTimer>

MonitorService::MonitorService(QObject* parent) : QObject(parent), timer(new QTimer(this))
{
    timer->setSingleShot(false);
    connect(timer, &QTimer::timeout, this, &MonitorService::monitorTick);
}

void MonitorService::configure(bool enabled, int intervalMinutes)
{
    // Minutes become milliseconds: 5 gives 300000.
    timer->setInterval(intervalMinutes * 60000);
    if (!enabled)
        timer->stop();
    else if (!timer->isActive())
        timer->start();
}
