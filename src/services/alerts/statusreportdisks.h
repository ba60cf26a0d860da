#pragma once

#include "app/settings/appsettings.h"
#include "disk/diskinfo.h"

#include <QList>

// The disks a status report lists, in list order: those shown in the main window and,
// with "email/alertsOnlyProblemDisks", only those at Warning or Critical level or
// with the drive's own failure prediction.
QList<DiskInfo> selectStatusReportDisks(const QList<DiskInfo>& disks, const AppSettings& settings);
