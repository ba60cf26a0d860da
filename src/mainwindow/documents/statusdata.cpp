// The machine-read status documents: "/status.json", "/status.xml", the agent info
// and self-test status answers, and the fixed features document.
#include "mainwindow/documents/statusdocuments.h"

#include "app/history/historydatabase.h"
#include "disk/displaynames.h"
#include "mainwindow/documents/isotime.h"
#include "mainwindow/documents/statussummary.h"
#include "services/common/escapexml.h"
#include "services/remote/agentdocuments.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Writes an object as JSON on a single line. Keys come out sorted, whatever the order of the
// inserts.
QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject summaryObject(const StatusSummary& summary)
{
    QJsonObject object;
    object.insert(QStringLiteral("criticalDisks"), summary.criticalDisks);
    // -1 stands for no known temperature. The key is then left out, so that no reader takes it for
    // a reading.
    if (summary.highestTemperatureC != -1)
        object.insert(QStringLiteral("highestTemperatureC"), summary.highestTemperatureC);
    object.insert(QStringLiteral("lowestHealthPercent"), summary.lowestHealthPercent);
    object.insert(QStringLiteral("monitoredDisks"), summary.monitoredDisks);
    object.insert(QStringLiteral("warningDisks"), summary.warningDisks);
    return object;
}

QJsonObject diskObject(const DiskInfo& disk)
{
    QJsonObject object;
    object.insert(QStringLiteral("healthLevel"), healthLevelName(disk.healthLevel));
    object.insert(QStringLiteral("healthScore"), disk.healthScore);
    object.insert(QStringLiteral("index"), disk.index);
    object.insert(QStringLiteral("model"), disk.model);
    object.insert(QStringLiteral("serial"), disk.serial);
    // Written as the disk record holds it, negative values included; only the summary leaves a
    // temperature out.
    object.insert(QStringLiteral("temperatureC"), disk.temperatureC);
    return object;
}

QJsonObject alertObject(const AlertRecord& alert, const QHash<QString, QString>& driveLabels)
{
    QJsonObject object;
    object.insert(QStringLiteral("at"), isoLocalTime(alert.alertAt));
    object.insert(QStringLiteral("diskKey"), alert.diskKey);
    // A disk without an entry in the labels is named by its key, so "drive" is filled even for an
    // alert whose disk has no label.
    object.insert(QStringLiteral("drive"), driveLabels.value(alert.diskKey, alert.diskKey));
    object.insert(QStringLiteral("message"), alert.message);
    object.insert(QStringLiteral("severity"), alert.severity);
    object.insert(QStringLiteral("type"), alert.alertType);
    return object;
}

// Reads a number from the batch object for an XML attribute. A missing key, or a value that is not
// a number, gives "0". The result holds only digits and perhaps a sign, so it needs no escaping.
QString xmlNumber(const QJsonObject& object, const char* key)
{
    return QString::number(object.value(QLatin1String(key)).toInt());
}

} // namespace

// Puts the snapshot into one JSON object. The host and self-test parts arrive as finished objects
// and are embedded unchanged; the disks, alerts and summary are built here.
QString buildStatusJson(const StatusSnapshot& snapshot)
{
    QJsonArray disks;
    for (const DiskInfo& disk : snapshot.monitoredDisks)
        disks.append(diskObject(disk));
    QJsonArray alerts;
    // Takes the rows from the front of the list, or the whole list when it is shorter. The
    // snapshot's order therefore decides which alerts appear.
    for (const AlertRecord& alert : snapshot.recentAlerts.mid(0, StatusJsonAlertRows))
        alerts.append(alertObject(alert, snapshot.driveLabels));

    QJsonObject status;
    status.insert(QStringLiteral("disks"), disks);
    status.insert(QStringLiteral("host"), snapshot.host);
    // Left out until there is a valid scan time, as in the XML document.
    if (snapshot.lastScanAt.isValid())
        status.insert(QStringLiteral("lastScanAt"), isoLocalTime(snapshot.lastScanAt));
    status.insert(QStringLiteral("recentAlerts"), alerts);
    status.insert(QStringLiteral("selfTestBatch"), snapshot.selfTestBatch);
    // Counted from the same list as the "disks" array, so the totals and the rows describe the
    // same disks.
    status.insert(QStringLiteral("summary"), summaryObject(summarizeMonitoredDisks(snapshot.monitoredDisks)));
    return compact(status);
}

// Writes the snapshot as XML by joining strings. Nothing checks the result, so each text taken
// from the snapshot has to pass through escapeXml; a bare "&" in a model name would make the
// document unreadable to a parser. Numbers go in directly. Unlike the JSON document, this one has
// no host settings and no alerts, but it gives each disk's key.
QString buildStatusXml(const StatusSnapshot& snapshot)
{
    const StatusSummary summary = summarizeMonitoredDisks(snapshot.monitoredDisks);
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<KestrovaStatus xmlns=\"urn:kestrova:webstatus:1\">\n");
    xml += QStringLiteral("  <Computer name=\"%1\"/>\n").arg(escapeXml(snapshot.hostName));
    if (snapshot.lastScanAt.isValid())
        xml += QStringLiteral("  <LastScanAt>%1</LastScanAt>\n").arg(escapeXml(isoLocalTime(snapshot.lastScanAt)));
    // The tag stays open here so that the temperature attribute can still be added; the "/>" below
    // closes it in both cases.
    xml += QStringLiteral("  <Summary monitoredDisks=\"%1\" lowestHealthPercent=\"%2\" warningDisks=\"%3\" "
                          "criticalDisks=\"%4\"")
               .arg(summary.monitoredDisks)
               .arg(summary.lowestHealthPercent)
               .arg(summary.warningDisks)
               .arg(summary.criticalDisks);
    // With no known temperature the attribute is missing, as the key is in the JSON summary.
    if (summary.highestTemperatureC >= 0)
        xml += QStringLiteral(" highestTemperatureC=\"%1\"").arg(summary.highestTemperatureC);
    xml += QStringLiteral("/>\n");

    // Read from the finished JSON object, so both documents report the same batch. A missing
    // "active" reads as false.
    const QJsonObject& batch = snapshot.selfTestBatch;
    const bool active = batch.value(QLatin1String("active")).toBool();
    xml += QStringLiteral("  <SelfTestBatch active=\"%1\"").arg(active ? QStringLiteral("true") : QStringLiteral("false"));
    // The idle batch object has no mode or counts, and reading them anyway would show zeros as if
    // they were real figures.
    if (active)
        xml += QStringLiteral(" mode=\"%1\" queueTotal=\"%2\" queueCompleted=\"%3\" queueRemaining=\"%4\"")
                   .arg(escapeXml(batch.value(QLatin1String("mode")).toString()), xmlNumber(batch, "queueTotal"),
                        xmlNumber(batch, "queueCompleted"), xmlNumber(batch, "queueRemaining"));
    xml += QStringLiteral("/>\n  <Disks>\n");
    for (const DiskInfo& disk : snapshot.monitoredDisks) {
        // All seven values are passed to one arg() call, which fills the markers in a single pass.
        // With chained calls, a model name containing "%5" would have that part replaced by a
        // later value. This form takes only strings, hence the QString::number calls.
        xml += QStringLiteral("    <Disk index=\"%1\" diskKey=\"%2\" model=\"%3\" healthScore=\"%4\" healthLevel=\"%5\" "
                              "temperatureC=\"%6\" serial=\"%7\"/>\n")
                   .arg(QString::number(disk.index), escapeXml(HistoryDatabase::diskKey(disk)), escapeXml(disk.model),
                        QString::number(disk.healthScore), escapeXml(healthLevelName(disk.healthLevel)),
                        QString::number(disk.temperatureC), escapeXml(disk.serial));
    }
    xml += QStringLiteral("  </Disks>\n</KestrovaStatus>\n");
    return xml;
}

QString buildAgentInfoWithHost(const QString& hostName, const QString& version, const QJsonObject& host)
{
    // The agent info comes as finished text, so it is parsed back into an object before the host
    // part is added. Text that does not parse would give an empty object, and the answer would
    // then hold only "host".
    QJsonObject info = QJsonDocument::fromJson(buildAgentInfoJson(hostName, version).toUtf8()).object();
    info.insert(QStringLiteral("host"), host);
    return compact(info);
}

QString buildSelfTestStatusJson(const QJsonObject& selfTestBatch)
{
    QJsonObject status;
    // The request itself succeeded, so this is true whether or not a self-test runs; "active"
    // inside the batch tells that.
    status.insert(QStringLiteral("ok"), true);
    status.insert(QStringLiteral("selfTestBatch"), selfTestBatch);
    return compact(status);
}
