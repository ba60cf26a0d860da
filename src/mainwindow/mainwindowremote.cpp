// Periodic polling of remote agents and NAS boxes, with tray notices on changes.
#include "mainwindow/kestrova.h"

#include "mainwindow/remote/remotepolling.h"
#include "mainwindow/windowports.h"
#include "services/nas/nasclient.h"
#include "services/nas/nashosts.h"
#include "services/remote/agenthttp.h"
#include "services/remote/remoteagentclient.h"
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
    // A poll started from the event loop of a request that still waits (an agent
    // command of the status window, a dialog's test) would find every host "busy"
    // and report them all offline: the next tick polls instead.
    if (isAgentRequestRunning())
        return;
    pollRemoteAgents();
    pollNasHosts();
}

void Kestrova::pollRemoteAgents()
{
    if (!settings.remoteEnabled) {
        remoteSnapshots.clear();
        refreshStatusWindow();
        return;
    }
    const QList<RemoteAgentSnapshot> previous = remoteSnapshots;
    QList<RemoteAgentSnapshot> current;
    for (const RemoteAgentHost& host : parseRemoteAgentHosts(settings.remoteHosts)) {
        RemoteAgentSnapshot snapshot;
        QString error;
        if (!fetchRemoteAgentSnapshot(host, &snapshot, &error)) {
            snapshot.label = host.label;
            snapshot.url = host.url;
            snapshot.polledAt = QDateTime::currentDateTime();
            snapshot.error = error;
        }
        current.append(snapshot);
    }
    const bool notify = settings.remoteNotifyTray && settings.trayNotifications && trayIcon;
    for (const RemoteNotice& notice : remotePollNotices(previous, current, notify))
        prompts::trayMessage(trayIcon, notice.title, notice.text, trayIconOf(notice.icon), notice.durationMs);
    remoteSnapshots = current;
    refreshStatusWindow();
    updateTitleAndTray();
}

void Kestrova::pollNasHosts()
{
    if (!settings.nasSnmpEnabled)
        return;
    QList<NasSnapshot> current;
    for (const NasHostEntry& entry : parseNasHosts(settings.nasSnmpHosts)) {
        NasSnapshot snapshot;
        QString error;
        if (!pollNasHost(entry, &snapshot, &error)) {
            snapshot.name = entry.name;
            snapshot.host = entry.host;
            snapshot.polledAt = QDateTime::currentDateTime();
            snapshot.error = error;
        }
        current.append(snapshot);
    }
    nasSnapshots = current;
    refreshStatusWindow();
}
