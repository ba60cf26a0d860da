#pragma once

#include <QDateTime>
#include <QJsonObject>

struct AppSettings;

// The host status object: how this installation runs and what it runs unattended.
// Served as "host" in "/status.json" and "/agent/v1/info"; the status window and
// the tray tool tip read it too.
struct HostStatusInput {
    bool adminElevated = false;
    bool monitorOnly = false;
    bool unattendedReady = false;
};
QJsonObject buildHostStatusObject(const AppSettings& settings, const HostStatusInput& input);

// Unattended readiness runs external tools, so the host object evaluates it at most
// once every 300 seconds: true when it was never evaluated or more than 300 s ago.
constexpr int UnattendedReadinessCacheSeconds = 300;
bool unattendedReadinessStale(const QDateTime& checkedAt, const QDateTime& now);

// The self-test batch object: whether the monitored-disk self-test queue (or a
// self-test started by hand) runs, and how far the queue is.
struct SelfTestBatchState {
    bool queueActive = false;
    bool selfTestRunning = false;
    int mode = 0;       // of the last queue: 0 short, 1 extended
    int completed = 0;
    int queueLength = 0;
};
QJsonObject buildSelfTestBatchObject(const SelfTestBatchState& state);
