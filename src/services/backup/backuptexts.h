#pragma once

#include <QCoreApplication>
#include <QString>

// The translated texts of the backup jobs.
inline QString backupText(const char* text)
{
    return QCoreApplication::translate("Backup", text);
}
