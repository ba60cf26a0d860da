/*
 * Decides whether and how often remote agents and NAS boxes are polled, fetches a snapshot of one
 * host, and works out what a finished or half-finished round means for the user. No state is kept
 * here: the caller holds the previous snapshots and passes them in. A snapshot is matched with its
 * earlier one by label for agents and by name for NAS boxes. For this reason a failed poll also
 * returns a snapshot with that key filled in.
 */
#include "mainwindow/remote/remotepolling.h"

#include "app/settings/appsettings.h"
#include "services/nas/nasclient.h"
#include "services/remote/remoteagentclient.h"

#include <QCoreApplication>
#include <QHash>

namespace {

class KestrovaText {
    Q_DECLARE_TR_FUNCTIONS(Kestrova)
};

} // namespace

// An empty host list counts as off even when the option is on.
bool remotePollingOn(const AppSettings& settings)
{
    return settings.remoteEnabled && !settings.remoteHosts.isEmpty();
}

bool nasPollingOn(const AppSettings& settings)
{
    return settings.nasSnmpEnabled && !settings.nasSnmpHosts.isEmpty();
}

// Zero or negative minutes become one minute, so a timer can never spin: 0 gives 60000 ms and 5
// gives 300000. The result fits a 32-bit int up to 35791 minutes.
int remotePollIntervalMs(int pollMinutes)
{
    return qMax(1, pollMinutes) * 60000;
}

// Compares two rounds and reports changes, not states, so a host that stays offline is not
// announced again. The first round has nothing to compare with and gives no notices.
QList<RemoteNotice> remotePollNotices(const QList<RemoteAgentSnapshot>& previous,
                                      const QList<RemoteAgentSnapshot>& current, bool notifyEnabled)
{
    QList<RemoteNotice> notices;
    if (!notifyEnabled || previous.isEmpty())
        return notices;
    QHash<QString, RemoteAgentSnapshot> before;
    // When two hosts share a label, the later snapshot replaces the earlier one, and both current
    // rows are then compared with it.
    for (const RemoteAgentSnapshot& snapshot : previous)
        before.insert(snapshot.label, snapshot);
    for (const RemoteAgentSnapshot& now : current) {
        const auto it = before.constFind(now.label);
        // A host seen for the first time has no earlier state and stays silent until the next
        // round.
        if (it == before.constEnd() || it->label.isEmpty())
            continue;
        const RemoteAgentSnapshot& then = *it;
        // The chain gives one notice per host at most: going offline comes before a rise in
        // critical disks, and that before a finished self-test. A rise from 1 to 3 critical disks
        // reports 3, while a fall reports nothing. The last two need the host online now, as
        // silence does not prove that a test has ended.
        if (then.online && !now.online)
            notices.append({KestrovaText::tr("Remote host offline"),
                            KestrovaText::tr("%1 is not responding.").arg(now.label), RemoteNotice::Warning, 10000});
        else if (now.online && then.criticalDisks < now.criticalDisks)
            notices.append({KestrovaText::tr("Remote disk critical"),
                            KestrovaText::tr("%1 reports %2 critical disk(s).").arg(now.label, QString::number(now.criticalDisks)),
                            RemoteNotice::Critical, 12000});
        else if (then.selfTestActive && !now.selfTestActive && now.online)
            notices.append({KestrovaText::tr("Remote self-test finished"),
                            KestrovaText::tr("%1 completed its SMART self-test queue.").arg(now.label),
                            RemoteNotice::Information, 10000});
    }
    return notices;
}

RemoteAgentSnapshot pollRemoteHost(const RemoteAgentHost& host)
{
    RemoteAgentSnapshot snapshot;
    QString error;
    // A failure is returned as a snapshot with its error text, not as a missing result. The label
    // must be set, or the later comparison and the row list could not find the host.
    if (!fetchRemoteAgentSnapshot(host, &snapshot, &error)) {
        snapshot.label = host.label;
        snapshot.url = host.url;
        snapshot.polledAt = QDateTime::currentDateTime();
        snapshot.error = error;
    }
    return snapshot;
}

NasSnapshot pollNasBox(const NasHostEntry& box)
{
    NasSnapshot snapshot;
    QString error;
    // Failure is handled as for an agent; here the name is the key that nasRowsSoFar() looks up.
    if (!pollNasHost(box, &snapshot, &error)) {
        snapshot.name = box.name;
        snapshot.host = box.host;
        snapshot.polledAt = QDateTime::currentDateTime();
        snapshot.error = error;
    }
    return snapshot;
}

namespace {

// Gives the table rows while a round is still running: the new answer where there is one, else the
// host's row from the last round, else no row. With hosts A, B and C, an answer from A and old
// rows for A and B, the result is the new A and the old B.
template <class Entry, class Snapshot, class KeyOfEntry, class KeyOfSnapshot>
QList<Snapshot> rowsSoFar(const QList<Entry>& entries, const QList<std::optional<Snapshot>>& answers,
                          const QList<Snapshot>& previous, KeyOfEntry keyOfEntry, KeyOfSnapshot keyOfSnapshot)
{
    QHash<QString, Snapshot> before;
    for (const Snapshot& snapshot : previous)
        before.insert(keyOfSnapshot(snapshot), snapshot);
    QList<Snapshot> rows;
    // Going through the configured entries keeps their order and drops old rows of hosts that were
    // removed.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Answers are paired with entries by position, so both lists must have the same order; an
        // answer list that is shorter counts as not answered yet.
        if (i < answers.size() && answers.at(i))
            rows.append(*answers.at(i));
        else if (const auto it = before.constFind(keyOfEntry(entries.at(i))); it != before.constEnd())
            rows.append(*it);
    }
    return rows;
}

} // namespace

QList<RemoteAgentSnapshot> remoteRowsSoFar(const QList<RemoteAgentHost>& hosts,
                                           const QList<std::optional<RemoteAgentSnapshot>>& answers,
                                           const QList<RemoteAgentSnapshot>& previous)
{
    return rowsSoFar(hosts, answers, previous, [](const RemoteAgentHost& h) { return h.label; },
                     [](const RemoteAgentSnapshot& s) { return s.label; });
}

QList<NasSnapshot> nasRowsSoFar(const QList<NasHostEntry>& boxes, const QList<std::optional<NasSnapshot>>& answers,
                                const QList<NasSnapshot>& previous)
{
    return rowsSoFar(boxes, answers, previous, [](const NasHostEntry& b) { return b.name; },
                     [](const NasSnapshot& s) { return s.name; });
}
