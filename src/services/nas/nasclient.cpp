/*
 * Resets the snapshot's basic fields and then hands the box to the client for its kind. The web
 * kinds return their client's result directly; SNMP is finished here and yields only a
 * description, no disks.
 */
#include "services/nas/nasclient.h"

#include "services/nas/nashttp.h"

bool pollNasHost(const NasHostEntry& entry, NasSnapshot* snapshot, QString* error)
{
    if (!snapshot) {
        if (error)
            *error = NasClient::tr("Missing snapshot output.");
        return false;
    }
    snapshot->name = entry.name;
    snapshot->host = entry.host;
    snapshot->polledAt = QDateTime::currentDateTime();
    // Offline until a poll succeeds, so an early failure needs no clean-up. A disk count of -1
    // means unknown and stays that way for SNMP.
    snapshot->online = false;
    snapshot->diskCount = -1;
    snapshot->problemCount = 0;
    switch (entry.kind) {
    case NasHostKind::Synology:
        return pollSynology(entry.url, entry.user, entry.password, snapshot, error);
    case NasHostKind::Qnap:
        return pollQnap(entry.url, entry.user, entry.password, snapshot, error);
    case NasHostKind::Snmp:
        // SNMP leaves the switch and goes on below.
        break;
    }
    snapshot->sourceLabel = QStringLiteral("SNMP v2c");
    QString description;
    QString failure;
    if (!snmpGetSysDescr(entry.host, entry.community, &description, &failure)) {
        snapshot->error = failure;
        if (error)
            *error = failure;
        return false;
    }
    snapshot->summary = description;
    snapshot->online = true;
    return true;
}
