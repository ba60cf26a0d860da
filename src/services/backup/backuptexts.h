#pragma once

#include <QCoreApplication>

// The translation context of the backup jobs' texts.
class BackupJobs {
    Q_DECLARE_TR_FUNCTIONS(BackupJobs)
};

// Stores the failure text when asked for it; false.
inline bool backupFailure(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}
