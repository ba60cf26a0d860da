#pragma once

#include "services/nas/nashosts.h"
#include "services/remote/remoteagenthost.h"

#include <QList>
#include <QString>

struct AppSettings;

// When remote agents and NAS boxes are polled, and which tray notices a poll gives.

// Remote polling is on with "remote/enabled" and a host list; NAS polling with
// "nas/snmpEnabled" and a host list.
bool remotePollingOn(const AppSettings& settings);
bool nasPollingOn(const AppSettings& settings);
// The poll timer's interval: the larger of 1 and "remote/pollMinutes" minutes.
int remotePollIntervalMs(int pollMinutes);

// One tray notice about a remote host.
struct RemoteNotice {
    enum Icon { Information, Warning, Critical };
    QString title;
    QString text;
    Icon icon = Information;
    int durationMs = 0;
};

// The notices of one poll (at most one per host), comparing each new snapshot with
// the previous one of the same label (the later of equal labels counts). None on the
// first poll (no previous list) or when notices are off (notifyEnabled: the tray
// icon exists and both "remote/notifyTray" and "alerts/trayNotifications" are set).
QList<RemoteNotice> remotePollNotices(const QList<RemoteAgentSnapshot>& previous,
                                      const QList<RemoteAgentSnapshot>& current, bool notifyEnabled);

// One poll of every host and box in list order, blocking (each request within its own
// limit): run off the window's thread. A failed poll keeps the host's label and URL
// (a box's name and host), the time it was asked and the failure text.
QList<RemoteAgentSnapshot> pollRemoteHosts(const QList<RemoteAgentHost>& hosts);
QList<NasSnapshot> pollNasBoxes(const QList<NasHostEntry>& boxes);
