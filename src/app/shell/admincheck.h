#pragma once

#include <QCoreApplication>
#include <QString>

// Whether the process may read the physical disks, and the message shown when it may not.
class AdminCheck {
    Q_DECLARE_TR_FUNCTIONS(AdminCheck)
public:
    static bool isRunningAsAdmin();
    static QString requirementMessage();
};
