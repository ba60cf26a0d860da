#include "services/email/emailtemplatebuilder.h"

#include "disk/displaynames.h"
#include "disk/localizedstrings.h"
#include "services/common/escapexml.h"

#include <QStringList>

namespace {

const QString timeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

const char* const documentTemplate =
    "<!DOCTYPE html><html><head><meta charset=\"UTF-8\"><title>%1</title></head>"
    "<body style=\"margin:0;padding:0;background:#f4f6f8;font-family:Segoe UI,Arial,sans-serif;color:#1f2933;\">"
    "%2</body></html>";

const char* const cardTemplate =
    "<table role=\"presentation\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" style=\"padding:24px 0;\">"
    "<tr><td align=\"center\"><table role=\"presentation\" width=\"600\" cellpadding=\"0\" cellspacing=\"0\" "
    "style=\"background:#ffffff;border:1px solid #d9e2ec;border-radius:10px;overflow:hidden;\">"
    "<tr><td style=\"background:#0b3d91;color:#ffffff;padding:20px 24px;\">"
    "<div style=\"font-size:22px;font-weight:700;\">Kestrova</div>"
    "<div style=\"font-size:13px;opacity:0.9;margin-top:4px;\">%1</div></td></tr>"
    "<tr><td style=\"padding:24px;\"><div style=\"font-size:18px;font-weight:600;margin-bottom:12px;\">%2</div>"
    "<span style=\"display:inline-block;padding:4px 10px;border-radius:999px;background:%3;color:#ffffff;"
    "font-size:12px;font-weight:700;letter-spacing:0.4px;\">%4</span>"
    "<table role=\"presentation\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" "
    "style=\"margin-top:18px;border-collapse:collapse;\">%5</table></td></tr>"
    "<tr><td style=\"padding:16px 24px;background:#f8fafc;border-top:1px solid #e4e7eb;font-size:12px;"
    "color:#627d98;\">%6</td></tr></table></td></tr></table>";

const char* const infoRowTemplate =
    "<tr><td style=\"padding:8px 0;width:120px;font-size:13px;color:#627d98;vertical-align:top;\">%1</td>"
    "<td style=\"padding:8px 0;font-size:14px;color:#102a43;vertical-align:top;\">%2</td></tr>";

const char* const messageBlockTemplate =
    "<tr><td colspan=\"2\" style=\"padding:14px 0 0;font-size:14px;color:#102a43;line-height:1.5;\">"
    "<div style=\"padding:12px 14px;background:#f8fafc;border:1px solid #e4e7eb;border-radius:8px;\">%1</div>"
    "</td></tr>";

const char* const diskTableTemplate =
    "<tr><td colspan=\"2\" style=\"padding-top:16px;\"><table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" "
    "style=\"border-collapse:collapse;font-size:13px;\"><tr style=\"background:#f8fafc;\">"
    "<th align=\"left\" style=\"padding:8px;\">#</th><th align=\"left\" style=\"padding:8px;\">%1</th>"
    "<th align=\"left\" style=\"padding:8px;\">%2</th><th align=\"left\" style=\"padding:8px;\">%3</th>"
    "<th align=\"left\" style=\"padding:8px;\">%4</th></tr>%5</table></td></tr>";

const char* const diskRowTemplate =
    "<tr><td style=\"padding:6px 8px;border-bottom:1px solid #e4e7eb;\">%1</td>"
    "<td style=\"padding:6px 8px;border-bottom:1px solid #e4e7eb;\">%2</td>"
    "<td style=\"padding:6px 8px;border-bottom:1px solid #e4e7eb;\">%3</td>"
    "<td style=\"padding:6px 8px;border-bottom:1px solid #e4e7eb;\">%4</td>"
    "<td style=\"padding:6px 8px;border-bottom:1px solid #e4e7eb;\">%5</td></tr>";

QString fromTemplate(const char* text) { return QString::fromUtf8(text); }

} // namespace

QString EmailTemplateBuilder::severityColor(const QString& severity)
{
    if (severity == AlertSeverities::critical)
        return QStringLiteral("#C62828");
    if (severity == AlertSeverities::warning)
        return QStringLiteral("#EF6C00");
    return QStringLiteral("#1565C0");
}

QString EmailTemplateBuilder::infoRow(const QString& label, const QString& value)
{
    return fromTemplate(infoRowTemplate).arg(escapeXml(label), escapeXml(value));
}

QString EmailTemplateBuilder::messageBlock(const QString& text)
{
    QString escaped = escapeXml(text);
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return fromTemplate(messageBlockTemplate).arg(escaped);
}

QString EmailTemplateBuilder::wrapCard(const QString& heading, const QString& severity, const QString& rows,
                                       const QString& footer)
{
    QString badge;
    if (severity == AlertSeverities::critical)
        badge = tr("Critical");
    else if (severity == AlertSeverities::warning)
        badge = tr("Warning");
    else
        badge = tr("Info");
    return fromTemplate(cardTemplate)
        .arg(tr("Disk health monitoring alert"), escapeXml(heading), severityColor(severity), escapeXml(badge),
             rows, escapeXml(footer));
}

QString EmailTemplateBuilder::document(const QString& title, const QString& card)
{
    return fromTemplate(documentTemplate).arg(escapeXml(title), card);
}

EmailBody EmailTemplateBuilder::buildAlertEmail(const AlertRecord& alert)
{
    const QString time = alert.alertAt.toString(timeFormat);
    EmailBody body;
    body.plainText = QStringLiteral("Kestrova Alert\n\nDisk: %1\nTime: %2\nSeverity: %3\nType: %4\n\n%5")
                         .arg(alert.diskKey, time, alert.severity, alert.alertType, alert.message);
    const QString rows = infoRow(tr("Disk"), alert.diskKey) + infoRow(tr("Time"), time)
                         + infoRow(tr("Type"), LocalizedStrings::alertTypeText(alert.alertType))
                         + messageBlock(alert.message);
    const QString card = wrapCard(tr("Disk health alert detected"), alert.severity, rows,
                                  tr("Sent automatically by Kestrova background monitor."));
    body.html = document(tr("Kestrova Alert"), card);
    return body;
}

EmailBody EmailTemplateBuilder::buildTestEmail(const QDateTime& now)
{
    const QString time = now.toString(timeFormat);
    EmailBody body;
    body.plainText =
        QStringLiteral("Kestrova Test Email\n\nYour SMTP settings are configured correctly.\nTime: %1").arg(time);
    const QString rows = infoRow(tr("Status"), tr("Email delivery configured successfully"))
                         + infoRow(tr("Time"), time)
                         + messageBlock(tr("This is a test message from Kestrova email alerts."));
    const QString card = wrapCard(tr("Test email"), QStringLiteral("info"), rows,
                                  tr("You can safely ignore this message."));
    body.html = document(tr("Kestrova Test Email"), card);
    return body;
}

QString EmailTemplateBuilder::diskTable(const QList<DiskInfo>& disks)
{
    QString rows;
    for (const DiskInfo& disk : disks) {
        const QString model = disk.model.isEmpty() ? tr("Unknown") : disk.model;
        const QString temperature = disk.temperatureC < 0 ? QStringLiteral("N/A")
                                                          : QStringLiteral("%1 °C").arg(disk.temperatureC);
        const QString device = deviceName(disk.deviceNode);
        rows += fromTemplate(diskRowTemplate)
                    .arg(device.isEmpty() ? QString::number(disk.index) : escapeXml(device), escapeXml(model), formatValueOrNa(disk.healthScore, QStringLiteral("%")),
                         escapeXml(temperature), escapeXml(LocalizedStrings::healthLevelText(disk.healthLevel)));
    }
    return fromTemplate(diskTableTemplate).arg(tr("Model"), tr("Health"), tr("Temp"), tr("Level"), rows);
}

EmailBody EmailTemplateBuilder::buildStatusReportEmail(const QList<DiskInfo>& disks, bool detailedHtml,
                                                       const QDateTime& lastScanAt)
{
    const QString lastScan = lastScanAt.isValid() ? lastScanAt.toString(timeFormat) : tr("Unknown");

    QStringList lines{QStringLiteral("Kestrova Scheduled Status Report"),
                      QStringLiteral("Last scan: %1").arg(lastScan), QString()};
    for (const DiskInfo& disk : disks) {
        const QString model = disk.model.trimmed().isEmpty() ? tr("Unknown") : disk.model;
        const QString temperature = disk.temperatureC < 0 ? QStringLiteral("N/A")
                                                          : QStringLiteral("%1 C").arg(disk.temperatureC);
        // All values in one substitution, so a "%1" inside a model name stays text.
        lines << QStringLiteral("%1  %2  Health:%3  Temp:%4")
                     .arg(diskTag(disk), model, formatValueOrNa(disk.healthScore, QStringLiteral("%")), temperature);
    }
    if (disks.isEmpty())
        lines << tr("No drives matched the report criteria.");

    EmailBody body;
    body.plainText = lines.join(QLatin1Char('\n'));
    if (!detailedHtml)
        return body;

    QString rows = infoRow(tr("Last scan"), lastScan) + infoRow(tr("Drives in report"), QString::number(disks.size()));
    rows += disks.isEmpty() ? messageBlock(tr("No drives matched the report criteria.")) : diskTable(disks);
    const QString card = wrapCard(tr("Scheduled disk status report"), QStringLiteral("info"), rows,
                                  tr("Sent automatically after background disk detection."));
    body.html = document(tr("Kestrova Status Report"), card);
    return body;
}
