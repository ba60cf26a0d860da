#pragma once

#include "disk/diskinfo.h"
#include "disk/volumes/volumeinfo.h"
#include "services/remote/remoteagenthost.h"

#include <QColor>
#include <QList>
#include <QString>

struct AppSettings;

// The texts of the overview panels around the detail tabs.

// The disk list row's title: the model, else the device file ("/dev/sdb"), else "Disk %1".
QString diskListTitle(const DiskInfo& disk);

// One card of the volume list. A volume that is not valid, or has neither a root nor
// a size, gets no card.
bool volumeGetsCard(const VolumeInfo& volume);
struct VolumeCardTexts {
    QString title;
    int usedPercent = 0;
    QString barFormat;
};
// disks: the listed disks, whose names the cards give for their disk numbers.
VolumeCardTexts volumeCardTexts(const VolumeInfo& volume, const QList<DiskInfo>& disks);

// The text colour of a severity in the recent-alerts table (invalid: the default).
QColor severityColour(const QString& severity);

// What the main tray icon's tool tip is made of.
struct TrayToolTipInput {
    bool unattendedReady = false;
    bool backgroundMonitorEnabled = false;
    bool monitorOnly = false;
    bool adminElevated = false;
    bool showDiskStatus = false; // "tray/showDiskStatusInTooltip"
    QList<DiskInfo> shownDisks; // the disks shown in the main window, in list order
    bool remoteEnabled = false;
    QList<RemoteAgentSnapshot> remoteSnapshots;
};
QString trayToolTip(const TrayToolTipInput& input);

// Whether any scheduled work is configured (scheduled self-test, status e-mail or
// backup, or the automatic report after a scheduled self-test).
bool scheduledWorkConfigured(const AppSettings& settings);
// The one-time tray warning about scheduled work that would not run unattended;
// empty when everything is ready (the check then runs again after the next scan).
QString scheduledTasksWarningText(bool unattendedReady, bool monitorEnabled);
