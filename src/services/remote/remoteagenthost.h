#pragma once

#include <QDateTime>
#include <QString>

// One entry of the remote host list: label | URL | key.
struct RemoteAgentHost {
    QString label; // the URL when the line gives none
    QString url;   // trimmed, without trailing "/", with scheme and port as written
    QString key;   // the agent's password; may be empty
};

// The state of one polled agent, as read from its ping and "/status.json".
struct RemoteAgentSnapshot {
    QString label;
    QString url;
    bool online = false; // ping and status document were both read
    QString error;       // failure text of the last poll
    QDateTime lastScanAt;
    int monitoredDisks = 0;
    int lowestHealthPercent = 100; // -1: the agent's monitored disks have no score (unknown)
    int warningDisks = 0;
    int criticalDisks = 0;
    bool selfTestActive = false;
    QString selfTestMode;
    int selfTestQueueRemaining = -1; // -1 when no queue runs
    bool hasHostInfo = false;        // older agents send no "host" object
    bool unattendedReady = false;
    bool backgroundMonitorEnabled = false;
    QDateTime polledAt; // local time at which the poll began
};
