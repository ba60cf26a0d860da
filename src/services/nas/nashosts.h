#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// How a network storage box is polled.
enum class NasHostKind { Snmp = 0, Synology = 1, Qnap = 2 };

// One parsed line of "nas/snmpHosts".
struct NasHostEntry {
    QString name;
    NasHostKind kind = NasHostKind::Snmp;
    QString host;      // SNMP: the address literal; web kinds: the URL's host
    QString community; // SNMP only
    QUrl url;          // web kinds: base URL of the web interface
    QString user;
    QString password;
};

// One disk as the box reports it.
struct NasDiskEntry {
    QString slot;
    QString model;
    QString status;        // as sent; "unknown" when the box sent none
    int temperatureC = -1; // -1 when the box gives none
};

// The state of one polled box.
struct NasSnapshot {
    QString name;
    QString host;
    QString sourceLabel; // "Synology DSM", "QNAP QTS" or "SNMP v2c"
    bool online = false;
    QString summary;
    int diskCount = -1;
    int problemCount = 0;
    QList<NasDiskEntry> disks;
    QString error;
    QDateTime polledAt;
};

// The read community used when a line names none.
inline QString defaultSnmpCommunity()
{
    return QStringLiteral("public");
}

// Lines "name|synology|URL|user|password", "name|qnap|URL|user|password" and
// "name|host[|community]"; comments, blank and unusable lines are skipped.
QList<NasHostEntry> parseNasHosts(const QStringList& lines);
