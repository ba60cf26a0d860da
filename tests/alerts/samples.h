/*
 * Builds disks and alert records with sensible defaults, so that a test names only the fields it
 * is about.
 */
#pragma once

#include "services/alerts/alerttypes.h"
#include "support/diskbuilder.h"

#include <QDateTime>

// Small records shared by the alert, e-mail and webhook tests.
namespace alertsamples {

inline DiskInfo disk(const QString& serial, const QString& model, int score, int temperature, int index = 0)
{
    return testsupport::DiskBuilder(index).serial(serial).model(model).smart(true, true).score(score).temperature(temperature);
}

// The disk key is fixed and the time is the moment of the call, so compare alertAt only with the
// record's own value.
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
