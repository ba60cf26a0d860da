#pragma once

#include <QString>
#include <QUrl>

// The answers of the agent commands of the local status server and whether the
// command's work is to be queued to the window (it runs after the answer is sent).
struct AgentAnswer {
    QString body;
    bool queueWork = false;
};

// "/agent/v1/refresh".
AgentAnswer agentRefreshAnswer(bool scanInProgress);

// What decides whether a monitored-disk self-test queue can start, tested in this
// order: elevation, a running scan, an empty disk list, a running self-test job or
// queue, and the number of eligible monitored disks.
struct SelfTestQueueInputs {
    bool adminElevated = false;
    bool scanInProgress = false;
    int listedDisks = 0;          // disks of the window's list
    bool selfTestBusy = false;    // a self-test job runs or a queue is active
    int eligibleDisks = 0;        // monitored disks that can run a self-test
};

// The queue's status code: "adminRequired", "scanInProgress", "noDisks",
// "selfTestAlreadyRunning", "noEligibleDisks" or "selfTestQueued".
QString selfTestQueueStatus(const SelfTestQueueInputs& inputs);

// "/agent/v1/selftest/short" (mode 0) and ".../extended" (mode 1).
AgentAnswer agentSelfTestAnswer(const SelfTestQueueInputs& inputs, int mode);

// The level of an acoustic request: the query item "level" as a decimal number, or
// the configured level when it is missing or not a number; below 1 gives 0, above
// 255 gives 255.
int agentAcousticLevel(const QUrl& requestUrl, int configuredLevel);

// "/agent/v1/acoustic" with the level already taken from the request.
AgentAnswer agentAcousticAnswer(bool adminElevated, int level);
