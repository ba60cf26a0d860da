// Periodic polling of remote agents and NAS boxes, with tray notices on changes. The
// requests run off the window's thread, a few hosts side by side, and each host's row
// is shown as its answer comes; one round of polls at a time.
#include "mainwindow/kestrova.h"

#include "mainwindow/remote/remotepolling.h"
#include "mainwindow/windowports.h"
#include "services/common/backgroundqueue.h"
#include "services/nas/nashosts.h"
#include "services/remote/remoteagenthosts.h"
#include "views/prompter.h"

#include <QTimer>

namespace {

QSystemTrayIcon::MessageIcon trayIconOf(RemoteNotice::Icon icon)
{
    switch (icon) {
    case RemoteNotice::Warning:
        return QSystemTrayIcon::Warning;
    case RemoteNotice::Critical:
        return QSystemTrayIcon::Critical;
    case RemoteNotice::Information:
        break;
    }
    return QSystemTrayIcon::Information;
}

// One round: the hosts and boxes asked, the answers so far and the rows before it.
struct PollRound {
    QList<RemoteAgentHost> hosts;
    QList<std::optional<RemoteAgentSnapshot>> agents;
    QList<RemoteAgentSnapshot> previousAgents;
    QList<NasHostEntry> boxes;
    QList<std::optional<NasSnapshot>> nas;
    QList<NasSnapshot> previousBoxes;
    qsizetype pending = 0;
};

} // namespace

void Kestrova::configureRemotePolling()
{
    if (!remotePollTimer) {
        remotePollTimer = new QTimer(this);
        connect(remotePollTimer, &QTimer::timeout, this, &Kestrova::onRemotePollTimer);
    }
    remotePollTimer->stop();
    if (remotePollingOn(settings) || nasPollingOn(settings)) {
        remotePollTimer->start(remotePollIntervalMs(settings.remotePollMinutes));
        windowPorts().singleShot(800, this, [this] { onRemotePollTimer(); });
        return;
    }
    remoteSnapshots.clear();
    nasSnapshots.clear();
    refreshStatusWindow();
}

void Kestrova::onRemotePollTimer()
{
    // A tick while hosts are still being asked (slow or dead ones take their whole
    // limits) leaves that poll to finish.
    if (remotePollRunning)
        return;
    if (!settings.remoteEnabled) {
        remoteSnapshots.clear();
        refreshStatusWindow();
    }
    const QList<RemoteAgentHost> hosts =
        settings.remoteEnabled ? parseRemoteAgentHosts(settings.remoteHosts) : QList<RemoteAgentHost>();
    const QList<NasHostEntry> boxes =
        settings.nasSnmpEnabled ? parseNasHosts(settings.nasSnmpHosts) : QList<NasHostEntry>();
    if (!settings.remoteEnabled && !settings.nasSnmpEnabled)
        return;
    auto round = std::make_shared<PollRound>();
    round->hosts = hosts;
    round->agents.resize(hosts.size());
    round->previousAgents = remoteSnapshots;
    round->boxes = boxes;
    round->nas.resize(boxes.size());
    round->previousBoxes = nasSnapshots;
    round->pending = hosts.size() + boxes.size();
    // An empty list is shown at once; polling switched off meanwhile keeps what that
    // switch left.
    if (settings.remoteEnabled && hosts.isEmpty())
        applyRemoteSnapshots({});
    if (settings.nasSnmpEnabled && boxes.isEmpty())
        applyNasSnapshots({});
    if (round->pending == 0)
        return;
    remotePollRunning = true;
    if (!remotePollQueue)
        remotePollQueue = new BackgroundQueue(remotePollsAtOnce, this);
    const auto answered = [this, round] {
        if (--round->pending == 0)
            remotePollRunning = false;
    };
    for (qsizetype i = 0; i < hosts.size(); ++i) {
        remotePollQueue->add([host = hosts.at(i)] { return pollRemoteHost(host); },
                             [this, round, i, answered](const RemoteAgentSnapshot& snapshot) {
                                 round->agents[i] = snapshot;
                                 if (settings.remoteEnabled) {
                                     const bool notify = settings.remoteNotifyTray && settings.trayNotifications && trayIcon;
                                     for (const RemoteNotice& notice : remotePollNotices(round->previousAgents, {snapshot}, notify))
                                         prompts::trayMessage(trayIcon, notice.title, notice.text, trayIconOf(notice.icon),
                                                              notice.durationMs);
                                     applyRemoteSnapshots(remoteRowsSoFar(round->hosts, round->agents, round->previousAgents));
                                 }
                                 answered();
                             });
    }
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        remotePollQueue->add([box = boxes.at(i)] { return pollNasBox(box); },
                             [this, round, i, answered](const NasSnapshot& snapshot) {
                                 round->nas[i] = snapshot;
                                 if (settings.nasSnmpEnabled)
                                     applyNasSnapshots(nasRowsSoFar(round->boxes, round->nas, round->previousBoxes));
                                 answered();
                             });
    }
}

void Kestrova::applyRemoteSnapshots(const QList<RemoteAgentSnapshot>& current)
{
    remoteSnapshots = current;
    refreshStatusWindow();
    updateTitleAndTray();
}

void Kestrova::applyNasSnapshots(const QList<NasSnapshot>& current)
{
    nasSnapshots = current;
    refreshStatusWindow();
}
