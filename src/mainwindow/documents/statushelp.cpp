// The fixed documents of the local status server: the features document and the
// API help page (not translated).
#include "mainwindow/documents/statusdocuments.h"

namespace {

// Flag values: 1 true, 0 false, 2 "partial".
struct FeatureFlag {
    // The name is written between JSON quotes without escaping, so it must hold no quote,
    // backslash or control character.
    const char* name;
    int value;
};

// The output keeps this order and nothing checks for duplicates, so a repeated name would give the
// JSON object the same key twice.
constexpr FeatureFlag Features[] = {
    {"smartMonitoring", 1},          {"webStatus", 1},
    {"statusXml", 1},                {"ebkProject", 1},
    {"panicBackup", 1},              {"scheduledBackupProject", 1},
    {"backupArchiveZip", 2},         {"ftpBackup", 1},
    {"ntpSync", 1},                  {"kestrovaService", 1},
    {"hotplugAlerts", 1},            {"windowsDiskEventLog", 1},
    {"scheduledSelfTest", 1},        {"acousticControl", 2},
    {"remoteAgentAcoustic", 1},      {"nativeWmiProvider", 0},
    {"wmiHttpBridge", 1},            {"backupEmailAttachment", 2},
    {"smartRawCalibration", 2},      {"nasSnmpProbe", 2},
    {"synologyStorageApi", 1},       {"qnapLoginProbe", 1},
    {"vendorFarmPage", 2},           {"seagateFarmLogDecode", 2},
    {"seagateFarmReliabilityPage", 2}, {"seagateFarmRawExport", 1},
    {"seagateFarmBinImport", 1},     {"scheduledSelfTestExtended", 1},
    {"autoSaveTestReport", 2},       {"explorerDriveIcons", 2},
    {"remoteAgent", 2},              {"remoteAgentRefresh", 1},
    {"remoteAgentSelfTestShort", 1}, {"remoteAgentSelfTestExtended", 1},
    {"remoteAgentSelfTestStatus", 1}, {"sendTestReportEmail", 1},
    {"autoEmailTestReport", 2},      {"statusJsonHostBlock", 1},
};

// Endpoint rows of the help page: the URL cell's paths (none: the label) and the description.
struct HelpRow {
    const char* firstPath;
    const char* secondPath;
    const char* description;
};

// Descriptions go into the page as raw HTML, which is what lets the scripts row carry code
// elements; a literal ampersand or less-than sign has to be written as an entity. They are read as
// Latin-1, so characters outside it need an entity too.
constexpr HelpRow HelpRows[] = {
    {"/", "/status", "HTML disk status + recent alerts"},
    {"/status.json", "/api/status", "JSON: summary, disks[], recentAlerts[]"},
    {"/status.xml", "/wmi/status.xml", "XML disk status (the same document on both paths)"},
    {"/features.json", nullptr, "Feature flags of this build: true, false or \"partial\""},
    {"/agent/v1/ping", nullptr, "Kestrova Agent v1 handshake (JSON)"},
    {"/agent/v1/info", nullptr, "Agent metadata + supported endpoints"},
    {"/agent/v1/refresh", nullptr, "Queue a disk detection refresh on this PC"},
    {"/agent/v1/selftest/short", nullptr, "Queue SMART short self-test on monitored disks"},
    {"/agent/v1/selftest/extended", nullptr, "Queue SMART extended self-test (hours)"},
    {"/agent/v1/acoustic?level=0-255", nullptr, "Queue ATA acoustic level on monitored HDDs"},
    {"/agent/v1/selftest/status", nullptr, "Monitored-disk self-test queue status (JSON)"},
    {nullptr, nullptr,
     "Any HTTP client (curl, wget, a script) reads <code>/status.json</code> or <code>/status.xml</code>; "
     "with a password, add <code>?key=PASSWORD</code> or use HTTP Basic auth"},
    {"/help.html", "/api", "This help page"},
};

struct JsonFieldNote {
    const char* name;
    const char* text;
};

// The names are shown as code and the texts follow as raw HTML. The list is written by hand, so a
// field changed in the JSON document must be changed here too.
constexpr JsonFieldNote JsonFields[] = {
    {"lastScanAt", "ISO timestamp of last detection"},
    {"host", "monitorOnly, adminElevated, webStatusEnabled, unattendedReady, backgroundMonitorEnabled, "
             "monitorIntervalMinutes, scheduled task flags"},
    {"selfTestBatch", "monitored-disk SMART self-test queue (JSON/XML)"},
    {"summary", "monitoredDisks, lowestHealthPercent, warningDisks, criticalDisks, highestTemperatureC"},
    {"disks[]", "index, model, healthScore, healthLevel, temperatureC, serial"},
    {"recentAlerts[]", "at, diskKey, drive, type, severity, message"},
};

// Wraps the text as it is, without HTML escaping, so it suits the constant paths and field names
// above but not arbitrary input.
QString code(const char* path)
{
    return QStringLiteral("<code>%1</code>").arg(QLatin1String(path));
}

QString urlCell(const HelpRow& row)
{
    // A row without a first path gets the label, whatever its second path holds. This test must
    // precede the next line, which hands firstPath to code().
    if (!row.firstPath)
        return QStringLiteral("Scripts");
    // For the first table row this gives / and /status as two code elements with a slash between
    // them; a null second path leaves just the first.
    return row.secondPath ? code(row.firstPath) + QStringLiteral(" / ") + code(row.secondPath) : code(row.firstPath);
}

} // namespace

QString featuresDocument()
{
    QString flags;
    for (const FeatureFlag& flag : Features) {
        // The comma goes before each entry but the first, since JSON allows no trailing comma.
        if (!flags.isEmpty())
            flags += QLatin1Char(',');
        // 2 is tested first because it would also count as true. The quotes are part of the value:
        // backupArchiveZip with 2 becomes the string "partial", while nativeWmiProvider with 0
        // becomes a bare false.
        const char* value = flag.value == 2 ? "\"partial\"" : flag.value ? "true" : "false";
        // Both markers are filled by one arg() call, so a percent sign in an inserted text is not
        // taken for a marker.
        flags += QStringLiteral("\"%1\":%2").arg(QLatin1String(flag.name), QLatin1String(value));
    }
    return QStringLiteral("{\"product\":\"Kestrova\",\"orqParityDoc\":\"/help.html\",\"features\":{%1}}")
        .arg(flags);
}

QString apiHelpPage(quint16 port)
{
    QString html = QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"/><title>Kestrova WebStatus API</title><style>"
        "body{font-family:Segoe UI,Arial,sans-serif;margin:16px;max-width:880px;}"
        "code{background:#f1f5f9;padding:2px 6px;border-radius:4px;}"
        "table{border-collapse:collapse;width:100%;margin-top:12px;}"
        "th,td{border:1px solid #cbd5e1;padding:8px;text-align:left;}th{background:#e2e8f0;}"
        "</style></head><body><h1>Kestrova WebStatus API</h1>");
    // The port is the only part of the page that varies, which is why StatusDocumentCache keys its
    // copy by it.
    html += QStringLiteral("<p>Local HTTP service while Kestrova is running (default port %1).</p>").arg(port);
    html += QStringLiteral("<p>Background monitoring without the main window: run Kestrova with "
                           "<code>--monitor-only</code> (tray + detection).</p>");
    html += QStringLiteral("<h2>Endpoints</h2><table><tr><th>URL</th><th>Description</th></tr>");
    for (const HelpRow& row : HelpRows)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(urlCell(row), QLatin1String(row.description));
    html += QStringLiteral("</table>");
    html += QStringLiteral("<h2>Authentication</h2><p>If a WebStatus password is set in Configuration, use HTTP "
                           "Basic auth or append <code>?key=PASSWORD</code> to the URL.</p>");
    html += QStringLiteral("<h2>JSON fields (overview)</h2><ul>");
    for (const JsonFieldNote& field : JsonFields)
        html += QStringLiteral("<li>%1 \u2014 %2</li>").arg(code(field.name), QLatin1String(field.text));
    html += QStringLiteral("</ul><p><a href=\"/\">Back to status</a></p></body></html>");
    return html;
}
