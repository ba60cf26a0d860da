#pragma once

#include "services/nas/nashosts.h"
#include "services/remote/remoteagenthost.h"

#include <QList>
#include <QString>
#include <optional>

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

// How many hosts and boxes are asked at once: a round with dead hosts among them
// takes their limits side by side instead of one after another.
constexpr int remotePollsAtOnce = 8;

// One poll of one host or box, blocking (within the client's own limits): run off the
// window's thread. A failed poll keeps the host's label and URL (a box's name and
// host), the time it was asked and the failure text.
RemoteAgentSnapshot pollRemoteHost(const RemoteAgentHost& host);
NasSnapshot pollNasBox(const NasHostEntry& box);

// The rows to show while a round goes on: for each host of the round, in list order,
// its answer when it has come, else the previous round's row of the same label (name
// for a box; the later of equal ones), else none yet.
QList<RemoteAgentSnapshot> remoteRowsSoFar(const QList<RemoteAgentHost>& hosts,
                                           const QList<std::optional<RemoteAgentSnapshot>>& answers,
                                           const QList<RemoteAgentSnapshot>& previous);
QList<NasSnapshot> nasRowsSoFar(const QList<NasHostEntry>& boxes, const QList<std::optional<NasSnapshot>>& answers,
                                const QList<NasSnapshot>& previous);
