/*
 * Passes the value runUpdateCheck returns straight into the checkFinished signal.
 */
#include "services/update/updatecheckworker.h"

UpdateCheckWorker::~UpdateCheckWorker() = default;

void UpdateCheckWorker::checkForUpdates(QString currentVersion)
{
    Q_EMIT checkFinished(runUpdateCheck(currentVersion));
}
