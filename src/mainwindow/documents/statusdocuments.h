#pragma once

#include "app/history/alertrecord.h"
#include "disk/diskinfo.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

// What the status documents of the local status server show, gathered by the main
// window at each request. The builders below are pure functions of it.
struct StatusSnapshot {
    QList<DiskInfo> monitoredDisks;      // the monitored disks, in disk-list order
    QDateTime lastScanAt;                // local time of the last finished scan; invalid before it
    QList<AlertRecord> recentAlerts;     // newest first
    QHash<QString, QString> driveLabels; // disk key -> "Disk %1: %2" of the listed disks
    QJsonObject host;                    // the host status object
    QJsonObject selfTestBatch;           // the self-test batch object
    QString hostName;                    // the machine's host name
};

// Alert rows each document shows (the window loads the larger count).
constexpr int StatusHtmlAlertRows = 25;
constexpr int StatusJsonAlertRows = 50;

QString buildStatusHtml(const StatusSnapshot& snapshot);
QString buildStatusJson(const StatusSnapshot& snapshot);
QString buildStatusXml(const StatusSnapshot& snapshot);

// "/agent/v1/info": the agent info document with the host object added.
QString buildAgentInfoWithHost(const QString& hostName, const QString& version, const QJsonObject& host);
// "/agent/v1/selftest/status".
QString buildSelfTestStatusJson(const QJsonObject& selfTestBatch);

// "/features.json", a fixed text.
QString featuresDocument();
// "/help.html", a fixed page showing the given port.
QString apiHelpPage(quint16 port);
