// The status server's content: the listener restarted from the settings, the twelve
// callbacks, the documents built from a snapshot of the window once per change of
// what they show, and the agent's refresh and self-test commands (their work queued
// until the answer is sent).
#include "mainwindow/kestrova.h"

#include "app/history/historydatabase.h"
#include "disk/localizedstrings.h"
#include "mainwindow/documents/agentanswers.h"
#include "mainwindow/documents/hoststatus.h"
#include "mainwindow/documents/statusdocuments.h"
#include "mainwindow/documents/statussummary.h"
#include "mainwindow/firstframegate.h"
#include "mainwindow/windowports.h"
#include "mainwindow/overview/overviewtexts.h"
#include "services/remote/agentdocuments.h"
#include "services/webstatus/webstatusserver.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QStatusBar>
#include <QSysInfo>
#include <QTimer>

void Kestrova::setWebStatusCallbacks()
{
    // The documents are served as the last change left them (statusChanged).
    WebStatusServer* server = webStatusServer;
    server->statusHtmlCallback = [this] { return statusDocuments.current().html; };
    server->statusJsonCallback = [this] { return statusDocuments.current().json; };
    server->apiHelpCallback = [this] {
        return statusDocuments.helpPage(webStatusServer->isListening() ? webStatusServer->port()
                                                                       : quint16(settings.webStatusPort));
    };
    server->featuresCallback = [] {
        static const QString features = featuresDocument();
        return features;
    };
    server->statusXmlCallback = [this] { return statusDocuments.current().xml; };
    server->agentPingCallback = [] {
        static const QString ping = buildAgentPingJson();
        return ping;
    };
    server->agentInfoCallback = [this] { return statusDocuments.current().agentInfo; };
    server->agentRefreshCallback = [this] { return handleAgentRefreshRequest(); };
    server->agentShortSelfTestCallback = [this] { return handleAgentSelfTestRequest(0); };
    server->agentExtendedSelfTestCallback = [this] { return handleAgentSelfTestRequest(1); };
    server->agentAcousticCallback = [this](const QUrl& url) { return handleAgentAcousticRequest(url); };
    server->agentSelfTestStatusCallback = [this] { return statusDocuments.current().selfTestStatus; };
}

void Kestrova::restartWebStatus()
{
    webStatusServer->stop();
    webStatusServer->setPassword(settings.webStatusPassword);
    if (!settings.webStatusEnabled)
        return;
    QString error;
    if (!webStatusServer->start(settings.webStatusLocalhostOnly, quint16(settings.webStatusPort), &error)) {
        statusBar()->showMessage(tr("WebStatus could not start: %1").arg(error), 8000);
        return;
    }
    if (webStatusServer->port() != settings.webStatusPort)
        statusBar()->showMessage(tr("WebStatus listening on port %1").arg(webStatusServer->port()), 4000);
    statusChanged(); // with what the settings now say, built before the first request comes
}

void Kestrova::statusChanged()
{
    statusDocuments.invalidate();
    if (statusRebuildPosted || !webStatusServer || !webStatusServer->isListening())
        return;
    statusRebuildPosted = true;
    // In the event loop, once for all the changes of this turn, and not before the
    // window's first frame (the constructor starts the listener before the window shows).
    QMetaObject::invokeMethod(
        this,
        [this] {
            firstFrame->whenPainted([this] {
                statusRebuildPosted = false;
                if (webStatusServer->isListening())
                    statusDocuments.current();
            });
        },
        Qt::QueuedConnection);
}

// The settings and the disks' preferences, the alerts and the local time are read
// here, once per change, never while a request is answered.
StatusDocumentSet Kestrova::collectStatusDocuments()
{
    StatusSnapshot snapshot = statusSnapshot(StatusJsonAlertRows);
    snapshot.host = buildHostStatusJson();
    scheduleReadinessExpiry();
    return buildStatusDocumentSet(snapshot, QCoreApplication::applicationVersion());
}

// The host object shows the unattended readiness as looked up at most 300 s ago:
// when that look-up is due again, the documents are built again.
void Kestrova::scheduleReadinessExpiry()
{
    if (!statusReadinessTimer) {
        statusReadinessTimer = new QTimer(this);
        statusReadinessTimer->setSingleShot(true);
        connect(statusReadinessTimer, &QTimer::timeout, this, &Kestrova::statusChanged);
    }
    const qint64 age = unattendedCheckedAt.isValid() ? unattendedCheckedAt.secsTo(windowPorts().localNow()) : 0;
    const qint64 fresh = UnattendedReadinessCacheSeconds + 1;
    const qint64 left = qBound(qint64(1), fresh - age, fresh);
    statusReadinessTimer->start(std::chrono::seconds(left));
}

StatusSnapshot Kestrova::statusSnapshot(int alertRows)
{
    StatusSnapshot snapshot;
    snapshot.monitoredDisks = monitoredDisks(disks);
    snapshot.lastScanAt = lastScanAt;
    if (alertRows > 0)
        snapshot.recentAlerts = HistoryDatabase::instance().loadAllAlerts(alertRows);
    for (const DiskInfo& disk : disks)
        snapshot.driveLabels.insert(HistoryDatabase::diskKey(disk), LocalizedStrings::diskLabel(disk));
    snapshot.selfTestBatch = buildSelfTestBatchJson();
    snapshot.hostName = QSysInfo::machineHostName();
    return snapshot;
}

QString Kestrova::buildStatusHtml()
{
    return ::buildStatusHtml(statusSnapshot(StatusHtmlAlertRows));
}

QString Kestrova::buildStatusJson()
{
    StatusSnapshot snapshot = statusSnapshot(StatusJsonAlertRows);
    snapshot.host = buildHostStatusJson();
    return ::buildStatusJson(snapshot);
}

QString Kestrova::buildStatusXml()
{
    return ::buildStatusXml(statusSnapshot(0));
}

QJsonObject Kestrova::buildHostStatusJson()
{
    return buildHostStatusObject(settings, {adminElevated, monitorOnly, cachedUnattendedReady()});
}

QJsonObject Kestrova::buildSelfTestBatchJson() const
{
    SelfTestBatchState state;
    state.queueActive = selfTestQueueActive;
    state.selfTestRunning = selfTestRunning;
    state.mode = selfTestQueueMode;
    state.completed = selfTestQueueCompleted;
    state.queueLength = int(selfTestQueue.size());
    return buildSelfTestBatchObject(state);
}

QString Kestrova::buildAgentInfoWithHost()
{
    return ::buildAgentInfoWithHost(QSysInfo::machineHostName(), QCoreApplication::applicationVersion(),
                                    buildHostStatusJson());
}

QString Kestrova::buildSelfTestStatusJson() const
{
    return ::buildSelfTestStatusJson(buildSelfTestBatchJson());
}

QString Kestrova::handleAgentRefreshRequest()
{
    const AgentAnswer answer = agentRefreshAnswer(scanInProgress);
    if (answer.queueWork)
        QMetaObject::invokeMethod(this, &Kestrova::onRefreshTriggered, Qt::QueuedConnection);
    return answer.body;
}

QString Kestrova::handleAgentSelfTestRequest(int mode)
{
    const SelfTestQueueState state{adminElevated, scanInProgress, !disks.isEmpty(), selfTestRunning,
                                   selfTestQueueActive};
    const AgentAnswer answer = agentSelfTestAnswer(state, statusDocuments.current().selfTestEligibleDisks, mode);
    // The queue is built again when the call runs: it may not start after all.
    if (answer.queueWork)
        QMetaObject::invokeMethod(this, [this, mode] { onQueuedSelfTestRequest(mode); }, Qt::QueuedConnection);
    return answer.body;
}
