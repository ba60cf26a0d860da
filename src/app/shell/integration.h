#pragma once

#include <QIcon>
#include <QString>

// The value of "operations/criticalPowerAction".
enum CriticalPowerAction {
    CriticalPowerNone = 0,
    CriticalPowerShutdown = 1,
    CriticalPowerRestart = 2,
    CriticalPowerSleep = 3,
    CriticalPowerHibernate = 4,
};

// The compiled-in icon ":/assets/<fileName>", or an empty icon when there is none.
// GUI thread only.
QIcon loadAssetIcon(const QString& fileName);

// 16 upper-case hexadecimal digits, stable for this machine.
QString machineId();

bool enableShutdownPrivilege();
// Carries out a CriticalPowerAction; 0 and unknown values do nothing and succeed.
bool performPowerAction(int action, QString* error = nullptr);
