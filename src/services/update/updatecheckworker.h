#pragma once

#include "services/update/updatecheck.h"

#include <QObject>

// Runs one update check on the thread it lives on and reports it once.
class UpdateCheckWorker : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~UpdateCheckWorker() override;

Q_SIGNALS:
    void checkFinished(UpdateCheckResult result);

public Q_SLOTS:
    // Returns when the check is over, after emitting checkFinished exactly once.
    void checkForUpdates(QString currentVersion);
};
