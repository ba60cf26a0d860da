// Periodic polling of remote agents and NAS boxes, with tray notices on changes. The
// requests run off the window's thread, one poll at a time.
#include "mainwindow/kestrova.h"

#include "mainwindow/remote/remotepolling.h"
#include "mainwindow/windowports.h"
#include "services/common/backgroundcall.h"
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

struct PollResults {
    QList<RemoteAgentSnapshot> agents;
    QList<NasSnapshot> boxes;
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
    remotePollRunning = true;
    runInBackground(
        this, [hosts, boxes] { return PollResults{pollRemoteHosts(hosts), pollNasBoxes(boxes)}; },
        [this](const PollResults& results) {
            remotePollRunning = false;
            // Polling switched off meanwhile keeps what that switch left.
            if (settings.remoteEnabled)
                applyRemoteSnapshots(results.agents);
            if (settings.nasSnmpEnabled)
                applyNasSnapshots(results.boxes);
        });
}

void Kestrova::applyRemoteSnapshots(const QList<RemoteAgentSnapshot>& current)
{
    const bool notify = settings.remoteNotifyTray && settings.trayNotifications && trayIcon;
    for (const RemoteNotice& notice : remotePollNotices(remoteSnapshots, current, notify))
        prompts::trayMessage(trayIcon, notice.title, notice.text, trayIconOf(notice.icon), notice.durationMs);
    remoteSnapshots = current;
    refreshStatusWindow();
    updateTitleAndTray();
}

void Kestrova::applyNasSnapshots(const QList<NasSnapshot>& current)
{
    nasSnapshots = current;
    refreshStatusWindow();
}
