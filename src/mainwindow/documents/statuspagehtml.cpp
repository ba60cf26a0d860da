// The HTML status page of the local status server.
#include "mainwindow/documents/statusdocuments.h"

#include "disk/localizedstrings.h"
#include "mainwindow/documents/statussummary.h"

#include <QCoreApplication>

namespace {

// Gives the free functions below a tr() with the context Kestrova. Translations are looked up
// under that name, so changing it would make the lookups miss.
class KestrovaText {
    Q_DECLARE_TR_FUNCTIONS(Kestrova)
};

const char PageHead[] =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"/><title>Kestrova WebStatus</title><style>"
    "body{font-family:Segoe UI,Arial,sans-serif;margin:16px;background:#f8fafc;color:#0f172a;}"
    "h1{font-size:1.25rem;margin-bottom:4px;} .meta{color:#64748b;margin-bottom:16px;}"
    "table{border-collapse:collapse;width:100%;max-width:960px;background:#fff;}"
    "th,td{border:1px solid #cbd5e1;padding:8px;text-align:left;font-size:14px;}th{background:#e2e8f0;}"
    "</style></head><body><h1>Kestrova WebStatus</h1>";

const char LinkLine[] = "<p class=\"meta\"><a href=\"/status.json\">JSON status</a> | <a href=\"/status.xml\">XML "
                        "status (WMI-style)</a> | <a href=\"/help.html\">API help</a></p>";

QString meta(const QString& text)
{
    return QStringLiteral("<p class=\"meta\">%1</p>").arg(text.toHtmlEscaped());
}

// The values go in unescaped, so callers escape them first. The tag name fills both %1 markers: th
// gives heading cells, td data cells.
QString cells(const QStringList& values, const char* cell)
{
    QString row = QStringLiteral("<tr>");
    for (const QString& value : values)
        row += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(cell), value);
    return row + QStringLiteral("</tr>");
}

QString fullWidthRow(int columns, const QString& text)
{
    // The text is put in by the last arg() call, so a percent sign in it can't be taken for a
    // marker.
    return QStringLiteral("<tr><td colspan=\"%1\">%2</td></tr>").arg(columns).arg(text.toHtmlEscaped());
}

QString diskRows(const QList<DiskInfo>& disks)
{
    QString rows;
    for (const DiskInfo& disk : disks) {
        const QString model = disk.model.isEmpty() ? KestrovaText::tr("Unknown") : disk.model;
        // Zero is a valid reading: 0 is shown with its unit, a negative value as a dash.
        const QString temperature =
            disk.temperatureC < 0 ? QStringLiteral("-") : QStringLiteral("%1 \u00B0C").arg(disk.temperatureC);
        const QString serial = disk.serial.isEmpty() ? QStringLiteral("-") : disk.serial;
        // -1: the health could not be read.
        const QString health = disk.healthScore < 0 ? QStringLiteral("-") : QStringLiteral("%1%").arg(disk.healthScore);
        // Name, model and serial can hold markup characters and are escaped; health and
        // temperature are built above from numbers and fixed text.
        rows += cells({LocalizedStrings::diskName(disk).toHtmlEscaped(), model.toHtmlEscaped(), health,
                       temperature, serial.toHtmlEscaped()},
                      "td");
    }
    // Each disk adds a row, so empty rows mean an empty list. The 5 must match the number of
    // headings in buildStatusHtml().
    if (rows.isEmpty())
        rows = fullWidthRow(5, KestrovaText::tr("No monitored disks (check Configuration)."));
    return rows;
}

QString alertRows(const StatusSnapshot& snapshot)
{
    QString rows;
    // The list is newest first, so mid() takes the newest 25 of, say, 50 alerts; a shorter list is
    // taken whole.
    for (const AlertRecord& alert : snapshot.recentAlerts.mid(0, StatusHtmlAlertRows)) {
        const QString drive = snapshot.driveLabels.value(alert.diskKey, alert.diskKey);
        rows += cells({alert.alertAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toHtmlEscaped(),
                       drive.toHtmlEscaped(), alert.severity.toHtmlEscaped(), alert.message.toHtmlEscaped()},
                      "td");
    }
    if (rows.isEmpty())
        rows = fullWidthRow(4, KestrovaText::tr("No alerts recorded."));
    return rows;
}

} // namespace

QString buildStatusHtml(const StatusSnapshot& snapshot)
{
    QString html = QString::fromUtf8(PageHead);
    // The snapshot holds this as local time, so it is formatted without the conversion alertRows()
    // makes. Before the first finished scan the line is left out.
    if (snapshot.lastScanAt.isValid())
        html += meta(KestrovaText::tr("Last scan: %1")
                         .arg(snapshot.lastScanAt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    const StatusSummary summary = summarizeMonitoredDisks(snapshot.monitoredDisks);
    // This case needs its own text because a dash replaces both the number and its percent sign,
    // which shifts the later markers. In the other branch, three disks with a lowest score of 82
    // and one warning give "Monitored: 3 | Lowest health: 82% | Warning: 1 | Critical: 0".
    if (summary.lowestHealthPercent < 0) // no monitored disk with a score
        html += meta(KestrovaText::tr("Monitored: %1 | Lowest health: - | Warning: %2 | Critical: %3")
                         .arg(summary.monitoredDisks)
                         .arg(summary.warningDisks)
                         .arg(summary.criticalDisks));
    else
        html += meta(KestrovaText::tr("Monitored: %1 | Lowest health: %2% | Warning: %3 | Critical: %4")
                         .arg(summary.monitoredDisks)
                         .arg(summary.lowestHealthPercent)
                         .arg(summary.warningDisks)
                         .arg(summary.criticalDisks));
    if (summary.highestTemperatureC >= 0)
        html += meta(KestrovaText::tr("Highest temperature: %1 °C").arg(summary.highestTemperatureC));
    html += QString::fromUtf8(LinkLine);
    html += QStringLiteral("<table><tr><th>Disk</th><th>Model</th><th>Health</th><th>Temp</th><th>Serial</th></tr>");
    html += diskRows(snapshot.monitoredDisks);
    html += QStringLiteral("</table>");
    html += QStringLiteral("<h2 style=\"font-size:1rem;margin-top:20px;\">%1</h2>")
                .arg(KestrovaText::tr("Recent alerts").toHtmlEscaped());
    // Four headings, matching the four values of each row and the column span in alertRows().
    html += QStringLiteral("<table>")
        + cells({KestrovaText::tr("Time").toHtmlEscaped(), KestrovaText::tr("Drive").toHtmlEscaped(),
                 KestrovaText::tr("Severity").toHtmlEscaped(), KestrovaText::tr("Message").toHtmlEscaped()},
                "th");
    html += alertRows(snapshot);
    html += QStringLiteral("</table></body></html>");
    return html;
}
