#pragma once

#include "disk/diskinfo.h"
#include "services/alerts/alerttypes.h"

#include <QDateTime>

// Small records shared by the alert, e-mail and webhook tests.
namespace alertsamples {

inline DiskInfo disk(const QString& serial, const QString& model, int score, int temperature, int index = 0)
{
    DiskInfo d;
    d.index = index;
    d.serial = serial;
    d.model = model;
    d.healthScore = score;
    d.temperatureC = temperature;
    return d;
}

inline AlertRecord alert(const QString& severity, const QString& message, const QString& type = "temperature")
{
    AlertRecord a;
    a.diskKey = "WD-1";
    a.alertAt = QDateTime::currentDateTime();
    a.alertType = type;
    a.severity = severity;
    a.message = message;
    return a;
}

} // namespace alertsamples
