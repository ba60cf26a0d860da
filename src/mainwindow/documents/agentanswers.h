#pragma once

#include "services/jobs/selftestqueue.h"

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

// "/agent/v1/selftest/short" (mode 0) and ".../extended" (mode 1): the queue's
// refusal when there is one (selfTestQueueRefusal), else "noEligibleDisks" or
// "selfTestQueued" with the mode and the number of eligible monitored disks.
AgentAnswer agentSelfTestAnswer(const SelfTestQueueState& state, int eligibleDisks, int mode);

// The level of an acoustic request: the query item "level" as a decimal number, or
// the configured level when it is missing or not a number; below 1 gives 0, above
// 255 gives 255.
int agentAcousticLevel(const QUrl& requestUrl, int configuredLevel);

// "/agent/v1/acoustic" with the level already taken from the request.
AgentAnswer agentAcousticAnswer(bool adminElevated, int level);
